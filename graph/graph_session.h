// The state of one run of the graph program: the plot state, the current
// model, what the File menu remembers, the section of the last
// linearisation, and the prompter through which the user is told and asked.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/prompter.h"
#include "graph/beam_scan.h"
#include "graph/history_selection.h"
#include "graph/plot_state.h"

namespace graph {

// Largest number of points a section profile may hold.
inline constexpr int kMaxProfilePoints = 100;

// A section stress profile and its linearisation.
struct LinearSection {
    std::int16_t PointCount = 0;          // n; 0 when no profile is held
    std::vector<std::int16_t> NodeLabel;  // index 1..n (0 unused)
    std::vector<float> X, Y, Z;
    // Stress components 1..6 (Sx, Sy, Sz, Sxy, Syz, Szx) at point i: S[c - 1][i].
    std::array<std::vector<float>, 6> S;
    std::vector<float> Distance;  // along the polyline from point 1
    std::int16_t SurfaceNode1 = 0, SurfaceNode2 = 0;

    std::array<float, 6> Mean{};
    std::array<float, 6> Bend{};
    // Row 0 membrane, row 1 linearised at surface 1, row 2 at surface 2.
    std::array<std::array<float, 6>, 3> Row{};
    // Per row: S1, S2, S3 (S1 largest), stress intensity, von Mises stress.
    std::array<std::array<float, 5>, 3> Derived{};
};

struct GraphSession {
    explicit GraphSession(common::Prompter& p) : prompter(p) {}

    common::Prompter& prompter;
    PlotState plot;

    // Folder and name without extension, and the name: of the file the
    // command line names whole, else from MODEL.NAM.
    std::string ModelPath;
    std::string ModelName;
    // True when the command line named its model's file: MODEL.NAM, which
    // another window may have changed since, is not read.
    bool ModelFromCommand = false;

    std::string LastPlotFile;
    std::int16_t LastCaseNumber = 0;
    // 1 while a stress linearisation is shown.
    std::int32_t LinearisationMode = 0;
    // The caption of the window, extended with the model name by the
    // solution-monitor prompt.
    std::string Caption = "X-Y Plots";

    LinearSection section;

    // Time histories: the selection, the dialog's kept values, and the beam
    // sections read at the dialog's first opening.
    HistorySelection history;
    HistoryDialogState historyDialog;
    BeamModel beams;
};

// The per-user folder: Files1 of section Setup of the per-user settings.
std::filesystem::path UserFolder();
// Reads MODEL.NAM of the user folder into ModelPath and ModelName, unless
// the command line named the model (ModelFromCommand). Throws
// common::FileError naming the file when it is missing or unreadable.
void ReadModelNames(GraphSession& s);
// The message given when MODEL.NAM cannot be read.
std::string ModelNameFileMessage(const std::string& reason);
// Tells the user what a plot sequence left out or could not draw (the note
// it returns); nothing when the note is empty.
void TellOfDrawing(GraphSession& s, const std::string& note);

}  // namespace graph
