/*
 * Opens an archived model in two stages joined by a timer. The first empties the session, notes
 * the state of MODEL.NAM and starts the archive program; the second, on each tick, polls that
 * program and, once it has ended, checks its result, reads the model's name, interprets the
 * definition text, saves and redraws. The session carries the archive's path and the earlier
 * MODEL.NAM signature from one stage to the other. The failures that stop the opening share one
 * exit, which leaves an empty store.
 */
#include "app/shell/archive.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/store_records.h"
#include "app/session/companions.h"
#include "app/session/model_commands.h"
#include "app/session/session.h"
#include "app/shell/file_commands.h"
#include "app/shell/interp_commands.h"
#include "app/shell/recent_models.h"
#include "app/shell/tasks.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"

namespace shell {

namespace fs = std::filesystem;

namespace {

// MODEL.NAM's bytes and time of writing, to tell afterwards whether the
// archive program wrote it; nullopt when there is none.
std::optional<std::string> NameFileSignature(const Session& s)
{
    const std::optional<fs::path> file = common::FindFileNoCase(s.UserFile(common::kModelNameFile));
    if (!file) {
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::error_code ec;
    const auto time = fs::last_write_time(*file, ec);
    // The time is joined to the bytes so that writing the same name again still counts as a
    // change. If the time cannot be read, 0 stands in and the bytes alone decide.
    return bytes.str() + "\n@" + std::to_string(ec ? 0 : time.time_since_epoch().count());
}

// The unpack did not give a model: the user is told, no model is loaded.
void UnpackFailed(Session& s, const std::string& reason)
{
    s.prompter.Message("The archived model could not be opened:\n\n" + reason, kProduct,
                       common::Icon::Exclamation);
    // The lock is released while the store still describes the model; the steps below empty it.
    // This also runs for failures that come before any lock was taken.
    model::LockModel(s.store, model::kLockRelease, s.prompter);
    CloseModelFiles(s);
    s.store.InitModelStore();
    s.store.ModelPath.clear();
    s.DialogResult = 0;
    Menabe(s);
    s.SetCaption(kProduct);
}

// Each message starts with a line break, so the list follows straight on the caller's colon. At
// most ten are shown: 13 errors give ten lines and "... and 3 more".
std::string ErrorList(const std::vector<model::MdlError>& errors)
{
    std::string text;
    const std::size_t shown = std::min<std::size_t>(errors.size(), 10);
    for (std::size_t i = 0; i < shown; ++i) {
        text += "\n" + errors[i].Message();
    }
    if (errors.size() > shown) {
        text += "\n... and " + std::to_string(errors.size() - shown) + " more";
    }
    return text;
}

}  // namespace

void StartArchiveUnpack(Session& s, const std::string& archivePath)
{
    CloseModelFiles(s);
    s.store.InitModelStore();
    s.CurGroupSet = 0;
    // Taken before the program starts; taken later, it could already include the program's own
    // write, and the comparison after the unpack would find no change.
    s.NameFileBeforeUnpack = NameFileSignature(s);
    s.ArchiveBeingUnpacked = archivePath;
    const CommandLine line{s.ProgramFile(kArchiver), {UnpackArchiveArgument(archivePath)}};
    if (!StartAwaited(s, line)) {
        UnpackFailed(s, ProgramNotFoundMessage(line.Program));
        return;
    }
    s.window.SetArchiveTimer(true);
}

void ArchiveTimerTick(Session& s)
{
    const std::optional<int> code = PollAwaited(s);
    if (!code) {
        return;  // the archive program still runs
    }
    // Stopped before any message can appear, so that no further tick handles the same ended
    // program.
    s.window.SetArchiveTimer(false);
    const std::string archive = s.ArchiveBeingUnpacked;
    s.ArchiveBeingUnpacked.clear();

    // The archive program must have succeeded and named the unpacked model
    // in MODEL.NAM; a stale MODEL.NAM would rebuild, and overwrite, the wrong
    // model.
    if (*code != 0) {
        UnpackFailed(s,
                     "the archive program ended with code " + std::to_string(*code) + " (" + archive + ")");
        return;
    }
    const std::optional<std::string> after = NameFileSignature(s);
    if (!after || after == s.NameFileBeforeUnpack) {
        UnpackFailed(s, "the archive program did not name the unpacked model in MODEL.NAM (" + archive + ")");
        return;
    }
    try {
        // The 0 selects MODEL.NAM, where the batch runs pass 1 for BATCH.NAM. The path checked and
        // locked below comes from this read.
        ReadNam(s, 0);
    } catch (const common::FileError& e) {
        UnpackFailed(s, e.what());
        return;
    }
    model::ModelStore& st = s.store;
    const fs::path mdl = common::ModelFile(st.ModelPath, ".MDL");
    if (st.ModelPath.empty() || !common::FileExistsNoCase(mdl)) {
        UnpackFailed(s, "the unpacked model has no definition text " + mdl.string());
        return;
    }

    WriteRecentFiles(s);
    // The text is interpreted and saved with no other program writing the model.
    std::optional<model::ModelWriteLock> writing;
    try {
        // Held in an optional declared outside the try block, so the lock outlives it; an early
        // return releases it through the destructor.
        writing.emplace(st.ModelPath);
    } catch (const common::FileError& e) {
        UnpackFailed(s, e.what());
        return;
    }
    if (!model::LockModel(st, model::kLockQuiet, s.prompter)) {
        UnpackFailed(s, "the model " + st.ModelPath + " could not be locked");
        return;
    }
    std::vector<model::MdlError> errors;
    try {
        // Failure comes back in two ways: a file error is thrown, while lines that cannot be
        // interpreted are returned as a list. A single such line rejects the whole model.
        errors = InterpretDefinitionText(s, mdl);
    } catch (const common::FileError& e) {
        UnpackFailed(s, e.what());
        return;
    }
    if (!errors.empty()) {
        UnpackFailed(
            s, "lines of " + mdl.filename().string() + " could not be interpreted:" + ErrorList(errors));
        return;
    }

    // Set before Menabe runs, as the failure path does with 0.
    s.DialogResult = 1;
    s.window.SetWaitCursor(true);
    Menabe(s);
    // A save that fails has told the user and leaves the model marked modified.
    SaveCurrentModel(s);
    // Given up only after the save has finished. The lock taken by LockModel is not released here
    // and stays with the open model.
    writing.reset();
    CentreActiveView(s);
    // A non-empty result is the reason the palette was refused; it is shown and the opening goes
    // on.
    if (const std::string refusal = LoadUserPalette(s.colours, st); !refusal.empty()) {
        s.prompter.Message(refusal, kProduct, common::Icon::Exclamation);
    }
    s.SetVisibility(0);
    s.ViewCommand(2);
    s.SetCaption("Kestrav  Model:" + st.ModelName);
    s.UpdateStatusBar();
    s.window.SetWaitCursor(false);
}

}  // namespace shell
