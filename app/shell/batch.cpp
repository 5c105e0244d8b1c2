#include "app/shell/batch.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <vector>

#include "app/model/files/model_read.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/save/model_save.h"
#include "app/model/save/save_stage.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/store_records.h"
#include "app/session/model_commands.h"
#include "app/session/session.h"
#include "app/shell/interp_commands.h"
#include "app/shell/main_session.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "common/records.h"

namespace shell {

namespace fs = std::filesystem;

namespace {

int Fail(Session& s, const std::string& text)
{
    s.prompter.Message(text, kProduct);
    return 1;
}

// The definition text to read when the folder holds it under more than one
// spelling (a user's pf.mdl beside the pf.MDL a save wrote): the one written
// last. The save replaces only pf.MDL and leaves the other spellings as they
// stand; two written at the same moment cannot be told apart, and such a
// folder is refused with `refusal` set.
std::optional<fs::path> DefinitionText(Session& s, const fs::path& mdl, std::string& refusal)
{
    const std::vector<fs::path> all = common::AllSpellings(mdl);
    if (all.size() < 2) {
        return common::FindFileNoCase(mdl);
    }
    const fs::path newest = *common::NewestSpelling(mdl);
    std::error_code ec;
    const auto newestTime = fs::last_write_time(newest, ec);
    std::vector<fs::path> older;
    bool clear = !ec;
    for (const fs::path& p : all) {
        if (p == newest) {
            continue;
        }
        older.push_back(p);
        const auto t = fs::last_write_time(p, ec);
        clear = clear && !ec && t < newestTime;
    }
    if (!clear) {
        refusal = "The definition text is held under " + std::to_string(all.size()) + " spellings, " +
                  model::FileNamesText(all) +
                  ", and which was written last cannot be told: keep one of them; the model was not saved.";
        return std::nullopt;
    }
    // The save writes the text under its own spelling and keeps the text it
    // read as .MLA: beside a text the save wrote, an older text of another
    // spelling that is neither of them is a user's edit that no save has
    // read (a copy that kept an older time), and reading the newer one would
    // pass it over. Two texts a user wrote are told apart by their times.
    const auto texts = model::ReadDefinitionTexts(s.store.ModelPath);
    const auto bytesOf = [&texts](const fs::path& p) -> std::optional<std::string> {
        for (const auto& [path, bytes] : texts) {
            if (fs::path(path).filename() == p.filename()) {
                return bytes;
            }
        }
        return std::nullopt;
    };
    const std::optional<std::string> newestText = bytesOf(newest);
    if (newest.filename() == mdl.filename() && newestText &&
        model::BearsSetStamp(s.store.ModelPath, *newestText)) {
        const std::optional<std::string> kept =
            common::FileSnapshot::Take(common::ModelFile(s.store.ModelPath, ".MLA")).Bytes;
        for (const fs::path& p : older) {
            const std::optional<std::string> text = bytesOf(p);
            if (text && *text != *newestText && *text != kept) {
                refusal =
                    "The definition texts " + model::FileNamesText({newest, p}) +
                    " differ: " + p.filename().string() +
                    ", the older, is no text the model was saved from, and which of them holds the model "
                    "cannot be told. Keep the one to read (remove or rename the other); the model was "
                    "not saved.";
                return std::nullopt;
            }
        }
    }
    s.prompter.Message(newest.filename().string() + " is newer than " + model::FileNamesText(older) + ": " +
                           newest.filename().string() + " was read.",
                       kProduct);
    return newest;
}

}  // namespace

int RunBatchInterpretation(Session& s)
{
    model::ModelStore& st = s.store;
    try {
        ReadNam(s, 1);
    } catch (const common::FileError& e) {
        return Fail(s, std::string("The batch model cannot be read from BATCH.NAM: ") + e.what());
    }
    // A save of this model killed inside its commit set the user's text aside
    // with the old set: it is finished before the text is looked for.
    if (!st.ModelPath.empty()) {
        try {
            if (const std::string done = model::FinishUnfinishedSave(st.ModelPath); !done.empty()) {
                s.prompter.Message(done, kProduct);
            }
        } catch (const std::exception& e) {
            return Fail(s, std::string(e.what()) + "; the model was not saved.");
        }
    }
    const fs::path canonical = common::ModelFile(st.ModelPath, ".MDL");
    if (st.ModelPath.empty() || !common::FileExistsNoCase(canonical)) {
        return Fail(s, "Model definition file not found: " + canonical.string());
    }
    // From the reading of the text to the last file of the save no run of
    // the model and no other batch save goes on, and no other program writes
    // the model: the offsets that the text puts in the scratch file .~OF and
    // its pipe parameters in .XEP reach this save and no other.
    std::optional<model::SaveRunHold> running;
    std::optional<model::ModelWriteLock> writing;
    try {
        running.emplace(st.ModelPath);
        writing.emplace(st.ModelPath);
    } catch (const common::FileError& e) {
        return Fail(s, std::string(e.what()) + "; the model was not saved.");
    }
    std::string refusal;
    std::optional<fs::path> chosen;
    try {
        chosen = DefinitionText(s, canonical, refusal);
    } catch (const common::FileError& e) {
        return Fail(s, std::string(e.what()) + "; the model was not saved.");
    }
    if (!chosen) {
        return Fail(s, refusal);
    }
    const fs::path mdl = *chosen;

    // A definition text that fails leaves the model's files as they were.
    std::vector<common::FileSnapshot> before;
    try {
        for (const char* ext : {".~OF", ".XEP"}) {
            before.push_back(common::FileSnapshot::Take(common::ModelFile(st.ModelPath, ext)));
        }
    } catch (const common::FileError& e) {
        return Fail(s, std::string(e.what()) + "; the model was not saved.");
    }
    auto undo = [&] {
        CloseModelFiles(s);
        for (const common::FileSnapshot& f : before) {
            try {
                f.Restore();
            } catch (const common::FileError& e) {
                std::cerr << e.what() << '\n';
            }
        }
        // Only this run's hold goes: a window that holds the model keeps it.
        model::LockModel(st, model::kLockRelease, s.prompter);
    };

    if (!model::LockModel(st, model::kLockQuiet, s.prompter)) {
        undo();
        return 1;
    }
    std::vector<model::MdlError> errors;
    int records = 0;
    try {
        errors = InterpretDefinitionText(s, mdl, &records);
    } catch (const std::exception& e) {
        undo();
        return Fail(s, e.what());
    }

    if (!errors.empty()) {
        for (const model::MdlError& e : errors) {
            s.prompter.Message(e.Message(), kProduct);
        }
        undo();
        return Fail(s, std::to_string(errors.size()) + " line(s) of " + mdl.filename().string() +
                           " could not be interpreted; the model was not saved.");
    }
    if (records == 0) {
        // A text of properties alone is a model whose geometry is yet to be
        // drawn; one of nothing at all is no model. (The analysis refuses a
        // model without stiffness itself.)
        undo();
        return Fail(s, mdl.filename().string() + " defines nothing; the model was not saved.");
    }
    // The interpretation noted the texts as it found them; one written while
    // it ran is not the text the model was built from.
    const auto byName = [&mdl](const auto& t) { return fs::path(t.first).filename() == mdl.filename(); };
    const auto now = model::ReadDefinitionTexts(st.ModelPath);
    const auto read = std::find_if(st.TextsOnDisc.begin(), st.TextsOnDisc.end(), byName);
    const auto still = std::find_if(now.begin(), now.end(), byName);
    if (read == st.TextsOnDisc.end() || still == now.end() || still->second != read->second) {
        undo();
        return Fail(s, mdl.filename().string() +
                           " was written or changed while it was read: it is left in place and the model "
                           "was not saved.");
    }
    // The text builds the model anew: an item it writes over or deletes
    // was never saved, and takes nothing from the files beside the model.
    // Only what the save itself clears (a one-node member, a node used by
    // nothing) takes its loads and entries with it.
    s.PendingLabelEdits.Clear();
    if (!SaveCurrentModel(s)) {
        undo();
        return Fail(s, "The model " + st.ModelPath + " could not be saved.");
    }
    model::LockModel(st, model::kLockRelease, s.prompter);
    CloseModelFiles(s);
    return 0;
}

int RunBatchLoadCombination(Session& s, const std::string& commandLine, const LoadCombinationRunner& runner)
{
    if (!runner) {
        return Fail(s, "The load combination batch mode (L) is not available in this version.");
    }
    model::ModelStore& st = s.store;
    try {
        ReadNam(s, 1);
    } catch (const common::FileError& e) {
        return Fail(s, std::string("The batch model cannot be read from BATCH.NAM: ") + e.what());
    }
    // The merge writes a load case and nothing of the model: the offset
    // scratch file that reading the model makes is this run's working file,
    // and the folder is left with it as it was found (none, or the one left
    // there before).
    const fs::path sharedScratch = common::ModelFile(st.ModelPath, ".~OF");
    std::optional<common::FileSnapshot> scratchBefore;
    try {
        scratchBefore = common::FileSnapshot::Take(sharedScratch);
    } catch (const common::FileError& e) {
        return Fail(s, std::string(e.what()) + "; nothing was merged.");
    }
    if (!ReadCurrentModel(s, model::kLockQuiet)) {
        return Fail(s, "The model " + st.ModelPath + " could not be read.");
    }
    const int status = runner(st, s.prompter, commandLine);
    // Another session's hold gives this run a scratch file of its own, which
    // the release removes; the shared one is then the other session's.
    const bool usedShared = common::SameNameNoCase(model::OffsetScratchFile(st).filename().string(),
                                                   sharedScratch.filename().string());
    model::LockModel(st, model::kLockRelease, s.prompter);
    CloseModelFiles(s);
    if (usedShared) {
        try {
            scratchBefore->Restore();
        } catch (const common::FileError& e) {
            std::cerr << e.what() << '\n';
        }
    }
    return status;
}

int RunBatchProgram(CommandLineMode mode, const std::string& commandLine, const SettingsPaths& paths,
                    const LoadCombinationRunner& runner)
{
    model::ModelStore store;
    common::ScriptedPrompter prompter;
    prompter.echoToStderr = true;
    NoWindow window;
    Session s(store, prompter, window);
    PrepareMainSession(s);
    const StartupStatus status = StartupSettings(s, paths);
    if (status != StartupStatus::Go) {
        if (status == StartupStatus::Stop) {
            std::cerr << "Kestrav: the start-up could not be completed.\n";
        }
        return 1;
    }
    if (mode == CommandLineMode::BatchInterpret) {
        return RunBatchInterpretation(s);
    }
    return RunBatchLoadCombination(s, commandLine, runner);
}

}  // namespace shell
