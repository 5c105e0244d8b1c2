// The user-folder registration of Sollane: the installation's settings and
// the user's own, making and registering the new user folder (per-user Files1
// and Files2) and filling it with the installation's template files. Runs
// without a window: the window and the unattended run both call it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/prompter.h"

namespace userreg {

namespace fs = std::filesystem;

struct RegistrationEnv {
    fs::path installFile;  // install.ini of the program folder (machine-wide, read only)
    fs::path userFile;     // the per-user settings file
    common::Prompter* prompter = nullptr;
    std::function<void(bool)> busy;  // busy pointer on and off; may be empty
};

// What the window shows and edits.
struct RegistrationForm {
    std::string newUserFolder;      // Text1(0): starts as the installation's Files1
    std::string programFolder;      // Text1(1): the installation's Files2
    std::string userFolder;         // Text1(2): the user's current Files1
    std::string userProgramFolder;  // Text1(3): the user's current Files2
    bool copyFiles = true;          // Check1
    std::string copySource;         // the installation folder that holds the templates
};

// The value `name` of section Setup of the installation file, trimmed; empty
// when the file or the value cannot be read.
std::string ReadMachineSetting(const fs::path& installFile, const std::string& name);

// A folder of the installation file as a full path: "~" and "~/..." start at
// the home folder ($HOME); another relative folder is taken from the folder
// of the installation file, so that it names the same folder whichever
// folder the registration runs in. nullopt, with `why` set, for "~" without
// a home folder or "~name" (another user's home, which is not looked up).
// An empty text stays empty.
std::optional<std::string> InstallationFolder(const fs::path& installFile, const std::string& text,
                                              std::string& why);

// The folder of the template files: the folder that holds programFolder,
// however programFolder is written (separators "/" or "\" that end it or
// stand doubled, a "." step at its end); programFolder itself when it names
// no folder above it.
std::string CopySourceOf(const std::string& programFolder);

// Why a program folder cannot be recorded (it is not a full path, no folder
// is there, or it lacks one of the six programs, which are named), or empty
// when it can.
std::string ProgramFolderFault(const std::string& folder);

// Fills the form from the two settings files. False, after the message
// "Installation Registry entries do not exist - Re-install Kestrav", when the
// installation names no program folder. Its folders are taken as
// InstallationFolder gives them; one that cannot be is refused (false) with a
// message naming it.
bool LoadRegistration(const RegistrationEnv& env, RegistrationForm& form);

struct CopyReport {
    long copied = 0;                  // files copied
    std::vector<std::string> failed;  // names that could not be copied
};

// Copies the starter libraries of folder `source` (the files named *.PR?, in
// any letter case: section libraries and *.prm, *.pre material libraries)
// into `target` (made when missing) that `target` does not hold yet; a file
// already there is never replaced, and other files and sub-folders are
// neither copied nor counted. A file that cannot be copied is named in the
// report and the others are still copied. A source that is a file is copied
// to target the same way.
CopyReport CopyUserTree(const std::string& source, const std::string& target);

// Makes the new user folder and any missing folder above it unless it
// exists, registers its full path (a relative one is taken from the current
// folder) as Files1 and the program folder as Files2 of the user's settings,
// then, with copyFiles, copies the missing template files and reports
// "Copied n files.". Returns 0 on success, 1 after the message "Cannot create
// directory" followed by a line naming the folder or file and the reason when
// no folder is given, the folder cannot be made or the settings cannot be
// read or written (nothing copied then, and the folders made by this call are
// removed again).
int Create(const RegistrationEnv& env, const RegistrationForm& form);

// Whether a command line asks for an unattended run: "0" or "1".
bool UnattendedCommand(const std::string& commandLine);

// The unattended run of command line "0" (register) or "1" (register and
// copy): Load, then Create. Any other command line is refused with a message
// naming the two accepted values. Returns the exit status: 0 after a
// registration, 1 after a failure message.
int RunUnattended(const std::string& commandLine, const RegistrationEnv& env);

}  // namespace userreg
