#include "app/shell/batch.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/model/files/model_read.h"
#include "app/model/language/mdl_interpreter.h"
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

// A file's bytes before the run, so that a failed run leaves it as it was.
struct FileSnapshot {
    fs::path Path;
    std::optional<std::string> Bytes;  // nullopt: the file did not exist

    static FileSnapshot Take(const fs::path& path)
    {
        FileSnapshot snap{common::ResolveNoCase(path), std::nullopt};
        if (common::FileExistsNoCase(path)) {
            std::ifstream in(snap.Path, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            snap.Bytes = bytes.str();
        }
        return snap;
    }
    void Restore() const
    {
        try {
            if (Bytes) {
                common::WriteFileAtomic(Path, *Bytes);
            } else {
                common::DeleteFileNoCase(Path);
            }
        } catch (const common::FileError& e) {
            std::cerr << e.what() << '\n';
        }
    }
};

int Fail(Session& s, const std::string& text)
{
    s.prompter.Message(text, kProduct);
    return 1;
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
    const fs::path mdl = common::ModelFile(st.ModelPath, ".MDL");
    if (st.ModelPath.empty() || !common::FileExistsNoCase(mdl)) {
        return Fail(s, "Model definition file not found: " + mdl.string());
    }

    // From here to the last file of the save no other program writes the
    // model: the offsets that the text puts in the scratch file .~OF and its
    // pipe parameters in .XEP reach this save and no other.
    std::optional<model::ModelWriteLock> writing;
    try {
        writing.emplace(st.ModelPath);
    } catch (const common::FileError& e) {
        return Fail(s, std::string(e.what()) + "; the model was not saved.");
    }

    // A definition text that fails leaves the model's files as they were.
    const FileSnapshot offsets = FileSnapshot::Take(common::ModelFile(st.ModelPath, ".~OF"));
    const FileSnapshot pipes = FileSnapshot::Take(common::ModelFile(st.ModelPath, ".XEP"));
    auto undo = [&] {
        CloseModelFiles(s);
        offsets.Restore();
        pipes.Restore();
        // Only this run's hold goes: a window that holds the model keeps it.
        model::LockModel(st, model::kLockRelease, s.prompter);
    };

    if (!model::LockModel(st, model::kLockQuiet, s.prompter)) {
        undo();
        return 1;
    }
    std::vector<model::MdlError> errors;
    try {
        errors = InterpretDefinitionText(s, mdl);
    } catch (const std::exception& e) {
        undo();
        return Fail(s, e.what());
    }

    if (!errors.empty()) {
        for (const model::MdlError& e : errors) {
            s.prompter.Message(e.Message(), kProduct);
        }
        undo();
        return Fail(s, std::to_string(errors.size()) + " line(s) of " +
                           common::ResolveNoCase(mdl).filename().string() +
                           " could not be interpreted; the model was not saved.");
    }
    if (st.NodeCount == 0 && st.ElementCount == 0 && st.CoupleCount == 0) {
        // An empty model saved would be "solved" to nothing by the analysis.
        undo();
        return Fail(s, common::ResolveNoCase(mdl).filename().string() +
                           " defines no node and no element; the model was not saved.");
    }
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
    if (!ReadCurrentModel(s, model::kLockQuiet)) {
        return Fail(s, "The model " + st.ModelPath + " could not be read.");
    }
    const int status = runner(st, s.prompter, commandLine);
    model::LockModel(st, model::kLockRelease, s.prompter);
    CloseModelFiles(s);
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
