// The model checks: consistency checks of the model in memory run before an
// analysis. Each check writes its heading, its findings, its closing line
// and a line holding one blank to a findings sink, draws the offending items
// over the active view through the graphics module and, when a group number
// above 0 is given, puts them into that group (one undo step per run).
//
// The checks read the store through checked access: a code, node or
// reference element beyond the store's tables stops the whole run with the
// message kCheckDataError, leaving what was written, drawn and grouped so
// far. The connected-model check stops silently and the run goes on.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/store/element_axes.h"

namespace shell {
class Session;
}
namespace draw {
class Graphics;
}

namespace edit {

inline constexpr int kCheckOptionCount = 7;
inline constexpr const char* kCheckDataError =
    "Error checking data - not detected - Check by model by another method";
inline constexpr const char* kCheckGroupRange = "Group number must lie between 0 and 32767";

// The captions of the options, by index: the order in which they run.
extern const std::array<const char*, kCheckOptionCount> kCheckCaptions;

// Receives each list line as it is written (Windows-1252 bytes).
using FindingSink = std::function<void(const std::string& line)>;

// What one run does: each option runs when its flag is exactly 1 (0 not
// ticked, 1 ticked, 2 greyed); CheckGroupNo above 0 groups the findings.
struct CheckRun {
    std::array<std::int32_t, kCheckOptionCount> CheckOptions{};
    std::int16_t CheckGroupNo = 0;
};

// The group number of the group field: its text read whole by the reader of
// typed texts, 0 when blank. False when it is no whole number or lies beyond
// the 16-bit range; groupNo is then unchanged.
bool ReadCheckGroupNo(std::string_view text, std::int16_t& groupNo);

// Runs the ticked checks in index order. On a data error it shows
// kCheckDataError (OK only, the program's title) and returns false without
// running the later checks.
bool RunModelChecks(shell::Session& s, draw::Graphics& g, const CheckRun& run, const FindingSink& sink);

// The checks one by one, for the driver and for tests. Each may throw on a
// value beyond the store's tables (the driver's error stop).
class ModelChecker {
public:
    ModelChecker(shell::Session& s, draw::Graphics& g, std::int16_t groupNo, FindingSink sink);
    ModelChecker(const ModelChecker&) = delete;
    ModelChecker& operator=(const ModelChecker&) = delete;

    // Option 0: the property tables and the assignment of properties.
    void CheckGeomProps();
    void CheckMatProps();
    void CheckCoupleProps();
    void CheckPropAssignment();
    // Options 1 to 4.
    void CheckZeroLength();
    void CheckRestraints();
    void CheckCoincident();
    void CheckConnected();
    // Option 5: the free-edge display of the views on or off, as its tool
    // button switches it.
    void FreeEdgeSwitch();
    // Option 6: the node numbering of FE elements.
    void CheckSolidNumbering();

private:
    void Write(std::string line);
    // Puts an item into the check group (when above 0), recorded in the
    // run's undo step first.
    void GroupElement(int e);
    void GroupCouple(int c);
    void GroupNode(int n);
    void BeforeChange(int kind, int label);
    // The flexibility factor of element e's pipe parameter record; 0 when
    // the file or the record is missing.
    float PipeFlexibility(int e);

    shell::Session& s_;
    draw::Graphics& g_;
    std::int16_t groupNo_;
    FindingSink sink_;
    bool stepOpen_ = false;
    std::vector<std::uint8_t> recorded_[3];
    model::AxisWork axes_;
    // The pipe parameter file as the assignment check found it.
    bool pipeLooked_ = false, pipeOpened_ = false, pipeMissing_ = false;
};

}  // namespace edit
