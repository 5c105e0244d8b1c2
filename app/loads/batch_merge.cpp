#include "app/loads/batch_merge.h"

#include <exception>
#include <string>

#include "app/loads/load_maintenance.h"
#include "app/model/store/model_store.h"
#include "common/prepared_loads.h"
#include "common/prompter.h"

namespace loads {

BatchMergeOutcome RunBatchMerge(model::ModelStore& store, LoadSession& session, std::string_view commandLine)
{
    // No window: every message is collected for the caller to pass on.
    common::ScriptedPrompter prompter;
    LoadContext ctx{store, session, prompter};
    bool ok = false;
    bool notFactoredSum = false;
    try {
        // The lists start empty whatever ran before in this store.
        store.EraseLoadTables();
        store.AllocLoadTables();
        session.LoadMergeMode = 2;
        session.LinesNotActing.clear();
        ok = MergeCombinationCase(ctx, commandLine, &notFactoredSum);
    } catch (const std::exception& e) {
        prompter.Message(e.what());
        ok = false;
    }
    if (ok && !session.LinesNotActing.empty()) {
        prompter.Message("The merged case is written, but " + std::to_string(session.LinesNotActing.size()) +
                         " line(s) of its cases named above do not act: the run is not complete");
    }
    BatchMergeOutcome out;
    // A case written whole that holds a line named as not acting is not
    // what its files say line by line, nor is one that cannot be the
    // factored sum of its cases: the run says so by its status.
    out.ExitStatus = !ok                                                 ? 1
                     : session.LinesNotActing.empty() && !notFactoredSum ? 0
                                                                         : common::kLoadsNotAppliedStatus;
    out.Messages = prompter.Messages();
    return out;
}

}  // namespace loads
