// What the time-history dialog chooses and keeps between its openings.
#pragma once

#include <cstdint>
#include <string>

namespace graph {

// The choice the extraction runs with, kept for the program's run.
struct HistorySelection {
    std::int32_t HistoryCase = 0;  // result case: suffix of the history and plot files
    std::int32_t OptionCase = 0;   // analysis option case: suffix of the run's input file
    std::int32_t HistoryNode = 0;  // node of a motion history, else 0
    // Element of an element history: positive for forces, negative for
    // stresses; else 0.
    std::int32_t HistoryElement = 0;
    std::int32_t HistoryCouple = 0;  // couple of a couple force history, else 0
    std::int32_t HistoryComponent = 0;
    std::int16_t MotionType = 0;  // 0 displacement, 1 velocity, 2 acceleration
    std::int16_t AftEnd = 0;      // 1 when "Aft" is chosen
    std::int32_t ScanAllElements = 0;
    std::int32_t WriteUnityFile = 0;
};

// The dialog's own values, kept between openings.
struct HistoryDialogState {
    std::int16_t PlotType = 0;         // 0 motion, 1 element forces, 2 element stresses, 3 couple forces
    std::int16_t End = 0;              // 0 Fore, 1 Aft
    std::int16_t ComponentOption = 0;  // 1..6, 13..16
    std::int32_t ElementLabel = 0, CoupleLabel = 0, NodeLabel = 0;
    bool ModelRead = false;
    float InternalPressure = 0, ExternalPressure = 0;
};

}  // namespace graph
