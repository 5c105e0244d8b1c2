// One conversion run of the joint converter: from the per-user settings to
// the current model (MODEL.NAM of the user folder), its counts and model
// files, the conversion in the chosen direction, and the file written.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "common/prompter.h"
#include "jointconv/joint_store.h"

namespace jointconv {

struct RunEnvironment {
    std::filesystem::path userSettingsFile;  // the per-user settings (Files1 of Setup)
    common::Prompter* prompter = nullptr;    // warnings and the failure message
    std::function<void(bool)> busy;          // busy pointer on and off; may be empty
    std::function<std::tm()> clock;          // date and time of the listing; empty: now
    bool decimalComma = false;               // the user's numbers use a decimal comma
};

enum class RunOutcome {
    Written,         // the output file was written
    NothingWritten,  // no joint: nothing to write, the old file is left
    Failed,          // the failure message was shown
};

// The run for ConvertMode 0 (.ECI to .ECN) or 1 (.ECN to .ECI). A failure
// ends it with the message titled "Joint Data " and the model path:
// "Definition Data not Found" for a file to be read that is missing (MODEL.NAM,
// .XSZ, the definition file), otherwise " E", the code, " L 0" and
// " Unidentifiable Model/Data Error - Check Model & Re-Run". Nothing is
// written by a failed run. `store` receives the working store when given.
RunOutcome RunJointConversion(int convertMode, const RunEnvironment& env, JointStore* store = nullptr);

// The text of the failure message for a code.
std::string FailureText(int code);

}  // namespace jointconv
