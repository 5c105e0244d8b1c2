// The batch modes of the main program's command line, run without any
// window: "I" builds the model named in BATCH.NAM from its definition text
// and saves its model set; "L..." merges a load combination into a load case
// of that model. Messages go to standard error; the exit status is 0 on
// success and non-zero on failure.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/session/session.h"
#include "app/shell/startup.h"

namespace model {
class ModelStore;
}
namespace common {
class Prompter;
}

namespace shell {

// The load-case part of the "L" mode: merges the combination of the command
// line into the load case it names and writes that case, on the model the
// caller has read into the store and locked. Returns the exit status.
using LoadCombinationRunner =
    std::function<int(model::ModelStore& store, common::Prompter& prompter, const std::string& commandLine)>;

// "I": BATCH.NAM names the model; its .MDL is interpreted into the store,
// prepared and saved as the model set under the name BATCH.NAM gives (a NAME
// record of the text does not change it). When a line of the text cannot be
// interpreted, every such line is reported with its number and nothing of
// the model is written. Returns the exit status.
int RunBatchInterpretation(Session& s);

// "L...": BATCH.NAM names the model, which is read and locked; `runner` does
// the merge. Without a runner the mode reports that it is not available.
int RunBatchLoadCombination(Session& s, const std::string& commandLine, const LoadCombinationRunner& runner);

// The whole program in a batch mode: the start-up steps up to the batch
// modes with their messages on standard error, then the mode. Creates no
// window and needs no display.
int RunBatchProgram(CommandLineMode mode, const std::string& commandLine, const SettingsPaths& paths,
                    const LoadCombinationRunner& runner);

}  // namespace shell
