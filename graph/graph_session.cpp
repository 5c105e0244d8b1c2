/*
 * Finds out which model the session works on and passes notes to its prompter. A model taken from
 * the command line wins over the name file, and in both cases an interrupted save is finished
 * before the caller goes on to the model's files.
 */
#include "graph/graph_session.h"

#include "app/model/save/save_stage.h"
#include "common/errors.h"
#include "common/model_names.h"
#include "common/settings.h"

namespace graph {

std::filesystem::path UserFolder()
{
    return common::IniFile(common::UserSettingsFile()).Get("Setup", "Files1", "");
}

void ReadModelNames(GraphSession& s)
{
    if (s.ModelFromCommand) {
        if (const std::string done = model::FinishUnfinishedSave(s.ModelPath); !done.empty()) {
            s.prompter.Message(done, s.ModelName);
        }
        return;
    }
    const std::filesystem::path folder = UserFolder();
    // Without this test an empty folder would make the name file a relative path, looked up in the
    // working directory.
    if (folder.empty()) {
        throw common::FileError("the per-user setting Files1 names no user folder");
    }
    const common::ModelNames names = common::ReadNameFile(folder / common::kModelNameFile);
    s.ModelPath = names.ModelPath;
    s.ModelName = names.ModelName;
    // A save or a filing of results killed inside its commit is finished
    // before a file of the model is read.
    if (const std::string done = model::FinishUnfinishedSave(s.ModelPath); !done.empty()) {
        s.prompter.Message(done, s.ModelName);
    }
}

std::string ModelNameFileMessage(const std::string& reason)
{
    return "The current model could not be found: " + reason;
}

void TellOfDrawing(GraphSession& s, const std::string& note)
{
    if (!note.empty()) {
        s.prompter.Message(note);
    }
}

}  // namespace graph
