#include "app/loads/batch_merge.h"

#include <exception>

#include "app/loads/load_maintenance.h"
#include "app/model/store/model_store.h"
#include "common/prompter.h"

namespace loads {

BatchMergeOutcome RunBatchMerge(model::ModelStore& store, LoadSession& session, std::string_view commandLine)
{
    // No window: every message is collected for the caller to pass on.
    common::ScriptedPrompter prompter;
    LoadContext ctx{store, session, prompter};
    bool ok = false;
    try {
        // The lists start empty whatever ran before in this store.
        store.EraseLoadTables();
        store.AllocLoadTables();
        session.LoadMergeMode = 2;
        ok = MergeCombinationCase(ctx, commandLine);
    } catch (const std::exception& e) {
        prompter.Message(e.what());
        ok = false;
    }
    BatchMergeOutcome out;
    out.ExitStatus = ok ? 0 : 1;
    out.Messages = prompter.Messages();
    return out;
}

}  // namespace loads
