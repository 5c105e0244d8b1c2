// The batch mode of the main program whose command line begins with "L":
// merge a load combination into one load case of the model named in
// BATCH.NAM and write that case, without a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/session/load_session.h"

namespace model {
class ModelStore;
}

namespace loads {

struct BatchMergeOutcome {
    // 0 when the case was written, 1 otherwise; common::kLoadsNotAppliedStatus
    // when it was written but a line of its cases was named as not acting, or
    // it is not the factored sum of its cases (a message says why).
    int ExitStatus = 0;
    std::vector<std::string> Messages;  // every message of the run, in order
};

// Runs "L/<combination>/<case>/<description>/" on the model the caller has
// read into the store (and locked): dimensions the load tables, merges the
// cases of the combination with their factors and writes the target case
// with its index record. A bad number, a missing combination or case, a case
// that cannot be read whole, or a failed write leaves the target case
// untouched and gives exit status 1.
BatchMergeOutcome RunBatchMerge(model::ModelStore& store, LoadSession& session, std::string_view commandLine);

}  // namespace loads
