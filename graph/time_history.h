// Time histories of a dynamic run made outside the system: the run
// parameters of its input file, the element and couple history file
// (".~fhplot" + case: 72-byte records of 18 singles, EC element records then
// CC couple records per output step) and the node motion file (".~HPLOT" +
// case: 76-byte records, a header holding P, then P node records per step).
// The writers turn the selection into a plot file ".~plotf" + case, which is
// read back and drawn like any plot file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "common/motion_history.h"
#include "common/records.h"
#include "graph/graph_session.h"
#include "graph/plot_surface.h"

namespace graph {

inline constexpr const char* kPlotErrorMessage = "Error plotting data";

// Thrown for what the extraction reports as "Error plotting data".
class HistoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RunParameters {
    std::int32_t N = 0;        // time steps of the run (field 4)
    double dt = 0;             // time step (field 5)
    std::int16_t Restart = 0;  // restart flag (field 23); 2 continues an earlier run
    std::int32_t K = 0;        // output interval in time steps (field 47)
    double t0 = 0;             // restart time from ".~RSTT" when the flag is 2
    std::int32_t M = 0;        // output steps: N / K rounded half to even
};

// Reads model path + ".UNL" + option case and, for a restart, ".~RSTT".
// Throws HistoryError for a missing or short file, a field that is not a
// number, or an output interval of 0.
RunParameters ReadRunParameters(const std::string& modelPath, std::int32_t optionCase);

// Time of output step m: t0 plus K dt added m times in double precision;
// singleDt takes dt in single precision first.
float OutputTime(const RunParameters& p, std::int32_t m, bool singleDt);

// The element and couple history file.
class ElementHistory {
public:
    // Throws HistoryError when the file is missing.
    ElementHistory(const std::string& path, std::int32_t elementCount, std::int32_t coupleCount);
    // Whole output steps the file holds.
    std::int32_t Steps() const;
    // The 18 singles of item k (element e: k = e; couple c: k = EC + c) at
    // output step m.
    std::array<float, 18> Record(std::int32_t k, std::int32_t m) const;

private:
    common::RecordFile file_;
    std::int32_t items_;
};

// The node motion file.
class MotionHistory {
public:
    explicit MotionHistory(const std::string& path);  // throws HistoryError
    std::int32_t NodesPerStep() const { return p_; }
    std::int32_t Steps() const;
    // Component 1..6 of the motion (0 displacement, 1 velocity, 2
    // acceleration) of node at step m; false when the node is not in the step.
    bool Value(std::int32_t node, std::int32_t m, std::int32_t component, std::int16_t motionType,
               float& value) const;

private:
    common::MotionHistoryFile file_;
    std::int32_t p_ = 0;
};

// The writers: each writes the plot file (through a temporary name) and
// returns its path. Failures throw (HistoryError, or the file errors of the
// model files); the messages of a completed extraction (fewer steps than
// announced, substituted properties) go to the prompter.
std::string WriteHistoryPlot(GraphSession& s);
std::string WriteItemHistoryPlot(GraphSession& s);
std::string WriteElementMaxPlot(GraphSession& s);

// The writer the selection asks for, then the plot file read back and the
// plot start sequence on surface (when given). A failure is told ("Error
// plotting data", or what is wrong with the model files) and nothing is
// plotted. True when the plot was made.
bool RunTimeHistory(GraphSession& s, PlotSurface* surface);

// The "Time History" command: the model names when not yet read (the
// caption extended by the model name), the dialog (showDialog returns false
// when it was closed without OK: no extraction), then RunTimeHistory.
bool StartTimeHistory(GraphSession& s, const std::function<bool()>& showDialog,
                      const std::function<PlotSurface*()>& newDrawing);

}  // namespace graph
