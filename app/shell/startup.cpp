#include "app/shell/startup.h"

#include <chrono>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/loads/group_set_open.h"
#include "app/model/save/model_save.h"
#include "app/model/save/save_stage.h"
#include "app/model/store/capacities.h"
#include "app/model/store/model_lock.h"
#include "app/session/companions.h"
#include "app/session/model_commands.h"
#include "app/session/session.h"
#include "app/shell/file_commands.h"
#include "app/shell/recent_models.h"
#include "app/shell/shell_settings.h"
#include "app/shell/tasks.h"
#include "common/errors.h"
#include "common/file_hold.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/process.h"
#include "common/settings.h"
#include "common/text.h"

namespace shell {

namespace fs = std::filesystem;
using common::Answer;
using common::Buttons;
using common::Icon;

CommandLineMode ClassifyCommandLine(std::string_view commandLine)
{
    if (commandLine.empty()) {
        return CommandLineMode::Interactive;
    }
    if (common::UCase(common::Trim(commandLine)) == "I") {
        return CommandLineMode::BatchInterpret;
    }
    if (commandLine[0] == 'L' || commandLine[0] == 'l') {
        return CommandLineMode::BatchLoadCombination;
    }
    return CommandLineMode::OpenModel;
}

std::string JoinArguments(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            line += ' ';
        }
        line += argv[i];
    }
    return line;
}

SettingsPaths DefaultSettingsPaths()
{
    const fs::path own = common::ProgramFolderOfSelf();
    return {common::InstallSettingsFile(own), common::UserSettingsFile(), own};
}

std::string SplashVersionText()
{
    return "Version " + common::Str(std::int32_t(model::kVersionMajor)) + " -" +
           common::Str(std::int32_t(model::kVersionMinor)) + " -" +
           common::Str(std::int32_t(model::kVersionRevision));
}

std::string AboutVersionText()
{
    return "Version  Rev " + common::Str(std::int32_t(model::kVersionMajor)) + " -" +
           common::Str(std::int32_t(model::kVersionMinor)) + " -" +
           common::Str(std::int32_t(model::kVersionRevision));
}

namespace {

bool FolderExists(const std::string& folder)
{
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder, ec);
}

StartupStatus EndWith(Session& s, const std::string& text, const std::string& title = kProduct,
                      Icon icon = Icon::None)
{
    s.prompter.Message(text, title, icon);
    return StartupStatus::End;
}

// Steps of group 1: the settings and the folders they name.
StartupStatus ReadFolders(Session& s, const SettingsPaths& paths)
{
    const common::IniFile install(paths.InstallFile);
    const std::string installUser = install.Get(kSetupSection, "Files1", "");
    const std::string installProgram = install.Get(kSetupSection, "Files2", "");
    if (installProgram.empty()) {
        return EndWith(s, "Kestrav not registered - Re-intall Kestrav");
    }
    s.settings = common::IniFile(paths.UserFile);
    s.UserFolder = s.settings.Get(kSetupSection, "Files1", "");
    s.ProgramFolder = s.settings.Get(kSetupSection, "Files2", "");
    if (s.UserFolder.empty()) {
        s.prompter.Message(
            "Kestrav Directory for Current User not registered or does not exist - Original Setup will "
            "registered ",
            kProduct);
        // The utility registers the installation's user folder and gives it
        // every template file it lacks ("1"), whether the folder exists or
        // not: the copy never replaces a file already there.
        const fs::path utility = fs::path(installProgram) / kRegistration;
        const bool started = common::ProgramPresent(utility) && StartAwaited(s, {utility, {"1"}});
        std::optional<int> ended;
        if (started) {
            // The next step looks for the folder the utility makes: wait for
            // it to end (it may ask the user to acknowledge the copy), keeping
            // this program's windows alive, then take the settings it wrote.
            while (!(ended = PollAwaited(s))) {
                s.window.ProcessEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            s.settings = common::IniFile(paths.UserFile);
        }
        // What the utility did is read from the settings it writes: its exit
        // status is lost when another part of the program reaped it.
        if (s.settings.Get(kSetupSection, "Files1", "").empty()) {
            std::string what = "The registration utility " + utility.string();
            if (!started) {
                what += " could not be started.";
            } else if (*ended >= 0) {
                what +=
                    " ended without registering a user folder (exit status " + std::to_string(*ended) + ").";
            } else {
                what += " ended without registering a user folder.";
            }
            s.prompter.Message(
                what + "\n\nThis session uses the user folder " + installUser + " named by " +
                    paths.InstallFile.string() + ".\n\nTo register your own user folder, run " +
                    utility.string() +
                    " and press \"Create and Register New Kestrav Folder (HKCU)\", or name the folder as "
                    "Files1 in the section [Setup] of " +
                    paths.UserFile.string() + ".",
                kProduct, Icon::Exclamation);
        }
        // The folders the utility registered are used as it wrote them (it
        // expands "~" and relative folders); without them, the installation's
        // own, expanded the same way.
        s.UserFolder = s.settings.Get(kSetupSection, "Files1", "");
        s.ProgramFolder = s.settings.Get(kSetupSection, "Files2", "");
        std::string why;
        if (s.UserFolder.empty()) {
            s.UserFolder =
                common::InstallationFolder(paths.InstallFile, installUser, why).value_or(installUser);
        }
        if (s.ProgramFolder.empty()) {
            s.ProgramFolder =
                common::InstallationFolder(paths.InstallFile, installProgram, why).value_or(installProgram);
        }
    }
    return StartupStatus::Go;
}

}  // namespace

StartupStatus StartupSettings(Session& s, const SettingsPaths& paths)
{
    int group = 1;
    try {
        if (StartupStatus st = ReadFolders(s, paths); st != StartupStatus::Go) {
            return st;
        }
        s.window.ProcessEvents();

        group = 2;
        s.HelpFile = (fs::path(s.ProgramFolder) / "Kestrav.chm").string();
        if (!FolderExists(s.UserFolder)) {
            return EndWith(s, "Kestrav User Folder does not exist - Run Sollane");
        }
        group = 19;
        if (!common::ProgramPresent(s.ProgramFile(kOwnProgram))) {
            return EndWith(
                s,
                "Setup Error - Unable to locate directories\n\nRun Sollane (in the Kestrav program folder)",
                "Kestrav Not Registered Correctly", Icon::Critical);
        }

        // A registered folder that cannot be written is said at once: the
        // session goes on, but every save and run there will be refused.
        if (const int err = common::FolderWriteError(s.UserFolder); err != 0) {
            s.prompter.Message(common::FolderNotWritableText(s.UserFolder, err) +
                                   ".\n\nTo work in a folder you can write, run Sollane and register it.",
                               kProduct, Icon::Exclamation);
        }

        // A missing, short or faulty config.ini gives all six defaults; one
        // that is there and not used is said, naming its line.
        group = 21;
        std::string capacityProblem;
        const model::Capacities caps = model::ReadCapacities(s.UserFile("config.ini"), &capacityProblem);
        if (!capacityProblem.empty() && common::FileExistsNoCase(s.UserFile("config.ini"))) {
            s.prompter.Message(model::CapacityDefaultsText(capacityProblem), kProduct, Icon::Exclamation);
        }
        group = 23;
        s.store.SetCapacities(caps);
        s.store.InitModelStore();
        s.views.assign(1, ViewSlot{});
        if (const std::string unread = ReadStartUpValues(s); !unread.empty()) {
            s.prompter.Message(unread, kProduct, Icon::Exclamation);
        }
        return StartupStatus::Go;
    } catch (const std::bad_alloc&) {
        return EndWith(s, "Initialisation Error  7 at " + common::Str(std::int32_t(group)));
    } catch (const common::FileError&) {
        if (group == 1) {
            return EndWith(s, "Set-up Error - Re-intall Kestrav");
        }
        return StartupStatus::Stop;
    } catch (const std::exception&) {
        if (group == 1) {
            return EndWith(s, "Set-up Error - Re-intall Kestrav");
        }
        return EndWith(s, "Initialisation Error  5 at " + common::Str(std::int32_t(group)));
    }
}

void StartupRecentAndFonts(Session& s)
{
    GetRecentFiles(s);
    ApplyFontDefaults(s);
}

void StartupPalettes(Session& s)
{
    ReadToolbarFlags(s);
    for (int i = 0; i <= 1; ++i) {
        const bool show = s.ToolbarFlags[std::size_t(i)] != "N";
        s.controls.Show(i == 0 ? kGeneralPalette : kPipePalette, show);
        s.controls.Check(Indexed("mnuToolBars", i), show);
    }
    s.CoincidentTolerance = 0.001f;
    s.ControlsChanged();
}

void OpenStartupModel(Session& s, const std::string& commandLine)
{
    model::ModelStore& st = s.store;
    if (!commandLine.empty()) {
        st.ModelPath = commandLine;
        NamPrep(s, 1);
    } else {
        try {
            ReadNam(s, 0);
        } catch (const common::FileError&) {
            return;  // no MODEL.NAM: no model is offered
        }
        if (s.prompter.Ask("Read Default Model: " + st.ModelPath, "Kestrav Start Up", Buttons::YesNo) !=
            Answer::Yes) {
            // ModelName and ModelDir stay, so the file dialogs start in that folder.
            st.ModelPath.clear();
            return;
        }
    }
    // A set that a killed save left torn is finished by the read.
    if (!common::FileExistsNoCase(common::ModelFile(st.ModelPath, ".XYZ")) &&
        !model::CommitLeftOver(st.ModelPath)) {
        if (!commandLine.empty()) {
            s.prompter.Message("Model does not Exist: " + st.ModelPath, kProduct, Icon::Exclamation);
        }
        return;
    }
    if (!ReadCurrentModel(s, model::kLockWarn)) {
        return;
    }
    s.DialogResult = 1;
    Menabe(s);
    s.SetVisibility(0);
    s.ViewCommand(2);
}

bool QueryExit(Session& s, const std::optional<ViewWindowGeometry>& geometry)
{
    if (geometry) {
        WriteViewGeometry(s, *geometry);
    }
    // In Design Parameters what is not saved is the design data the task
    // changed, as its own exit counts it.
    if (s.TaskMode == kTaskDesignParameters) {
        s.store.ModelModified = (s.MemberDesignDirty == 1 || s.JointDesignDirty == 1) ? 1 : 0;
    }
    if (s.store.ModelModified != 1) {
        // Group work alone: the question names the groups, and Yes returns
        // to the program, where Group > Save Group SET keeps them.
        if (s.store.GroupsModified != 1) {
            return true;
        }
        return s.prompter.Ask("You are About to Exit\n" + loads::UnsavedGroupsText(s.CurGroupSet) +
                                  "\nDo you wish to return to save the groups",
                              "Exit Kestrav", Buttons::YesNo, Icon::Exclamation, Answer::Yes) == Answer::No;
    }
    const Answer a = s.prompter.Ask(
        "You are About to Exit\nCurrent data NOT saved in TASK will be lost\nDo you wish to return to save "
        "data",
        "Exit Kestrav", Buttons::YesNoCancel, Icon::Exclamation, Answer::Yes);
    if (a == Answer::Cancel) {
        return false;
    }
    if (a == Answer::Yes) {
        // The edits are kept, and the program with them, unless they were
        // written: a save that wrote nothing returns to the program as the
        // question says.
        return FileSave(s) == SaveOutcome::Saved;
    }
    return true;
}

void Shutdown(Session& s)
{
    UnloadForms(s);
    s.ToolbarFlags[0] = s.controls.Visible(kGeneralPalette) ? "V" : "N";
    s.ToolbarFlags[1] = s.controls.Visible(kPipePalette) ? "V" : "N";
    s.controls.Show(kGeneralPalette, false);
    s.controls.Show(kPipePalette, false);
    s.store.PipeParamFile.Close();
    WriteExitSettings(s);
    model::LockModel(s.store, model::kLockRelease, s.prompter);
    CloseModelFiles(s);
    DeleteGdiObjects(s.colours);
}

}  // namespace shell
