// The life of the main program without its windows: what the command line
// asks for, the start-up steps that read the installation and per-user
// settings, the folders and the capacities, the offer of the default model,
// and the exit prompt and shut-down.
#pragma once

#include <optional>

#include <filesystem>
#include <string>
#include <string_view>

namespace shell {

class Session;
struct ViewWindowGeometry;

// What the command line asks for.
enum class CommandLineMode {
    Interactive,           // empty: the splash window, then the default model is offered
    OpenModel,             // anything else: the path of the model to open
    BatchInterpret,        // "I" (blanks around and letter case ignored)
    BatchLoadCombination,  // begins with "L" or "l"
};
CommandLineMode ClassifyCommandLine(std::string_view commandLine);

// The program's command line from its arguments: argv[1..] joined by blanks.
std::string JoinArguments(int argc, const char* const* argv);

// Where the settings are read.
struct SettingsPaths {
    std::filesystem::path InstallFile;  // install.ini of the program folder
    std::filesystem::path UserFile;     // user.ini of the per-user settings folder
    std::filesystem::path OwnFolder;    // the folder of the running program
};
// install.ini beside the running program, user.ini of the per-user folder.
// Throws common::FileError when either folder cannot be found.
SettingsPaths DefaultSettingsPaths();

// This program's own file: its presence in the program folder shows that the
// program folder setting points at the installation.
inline constexpr const char* kOwnProgram = "Pelgrave";

enum class StartupStatus {
    Go,    // go on with the next step
    Stop,  // start-up ends here; the main window stays open
    End,   // the program ends (a message has been shown)
};

// The start-up steps up to the batch modes: installation settings, per-user
// folders (starting the registration utility when the per-user folder is not
// registered), the checks of the folders, the capacities of config.ini (their
// defaults when it cannot be read whole), InitModelStore and the "StartUp"
// values. Errors take the start-up's own messages.
StartupStatus StartupSettings(Session& s, const SettingsPaths& paths);

// The recent models and the font defaults (after the batch modes).
void StartupRecentAndFonts(Session& s);

// The palettes the settings ask for ("N" = hidden) and their check marks.
void StartupPalettes(Session& s);

// The model of the command line (opened without a question), or the default
// model of MODEL.NAM after a Yes to "Read Default Model: ".
void OpenStartupModel(Session& s, const std::string& commandLine);

// The close of the main window (whatever closes it): the view window's
// geometry is written, then unsaved changes are asked about. Yes saves in the
// current task and closes only when the save went through; No closes; Cancel
// keeps the program. Returns whether the window may close. `geometry` is
// nullopt when several view windows are open: their places share the working
// area among them and are no layout for the one view a model reopens with,
// so the geometry Add View kept of the single view stands.
bool QueryExit(Session& s, const std::optional<ViewWindowGeometry>& geometry);

// The window is going: dialogs closed, palette flags taken from the palettes,
// files closed, settings written, the model lock released.
void Shutdown(Session& s);

// The About box's texts.
std::string SplashVersionText();  // "Version  1 - 0 - 0"
std::string AboutVersionText();   // "Version  Rev  1 - 0 - 0"

}  // namespace shell
