#include "userreg/registration.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "common/process.h"
#include "common/settings.h"
#include "common/text.h"

namespace userreg {

namespace {

constexpr const char* kSetup = "Setup";

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool EndsWithSeparator(const std::string& s)
{
    return !s.empty() && IsSeparator(s.back());
}

std::string WithSeparator(const std::string& s)
{
    return EndsWithSeparator(s) ? s : s + "/";
}

// The six programs a program folder holds.
constexpr const char* kPrograms[] = {"Pelgrave", "Quenlap", "Brevost", "Vintrel", "Marrowick", "Sollane"};

// The template files a new user folder receives: the starter section
// libraries (*.PRI, *.PRC, *.PRB, *.PRL and the other *.PR? kinds) and the
// material libraries (*.prm, *.pre), named so in any letter case. Nothing
// else of the installation folder (its programs, install.ini, logs, scripts)
// is a template.
bool IsStarterLibrary(const fs::path& file)
{
    const std::string ext = common::UCase(file.extension().string());
    return ext.size() == 4 && ext.compare(0, 3, ".PR") == 0 && file.stem().string().size() > 0;
}

void Busy(const RegistrationEnv& env, bool on)
{
    if (env.busy) {
        env.busy(on);
    }
}

// Copies one file that the target does not have; false when it failed (a
// partial copy is removed).
bool CopyMissing(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    if (fs::copy_file(from, to, fs::copy_options::none, ec)) {
        return true;
    }
    if (ec != std::errc::file_exists) {
        std::error_code ignored;
        fs::remove(to, ignored);
    }
    return false;
}

}  // namespace

std::string ReadMachineSetting(const fs::path& installFile, const std::string& name)
{
    try {
        return common::Trim(common::IniFile(installFile).Get(kSetup, name, ""));
    } catch (const std::exception&) {
        return {};
    }
}

std::string CopySourceOf(const std::string& programFolder)
{
    // The program folder however it is written: separators that end it,
    // doubled separators and a "." step at its end name the same folder.
    std::string folder = programFolder;
    for (;;) {
        while (folder.size() > 1 && IsSeparator(folder.back())) {
            folder.pop_back();
        }
        if (folder.size() >= 2 && folder.back() == '.' && IsSeparator(folder[folder.size() - 2])) {
            folder.resize(folder.size() - 2);
            continue;
        }
        break;
    }
    const std::size_t cut = folder.find_last_of("/\\");
    if (cut == std::string::npos) {
        return folder;
    }
    std::string parent = folder.substr(0, cut);
    while (parent.size() > 1 && IsSeparator(parent.back())) {
        parent.pop_back();
    }
    return parent.empty() ? folder.substr(0, 1) : parent;
}

std::optional<std::string> InstallationFolder(const fs::path& installFile, const std::string& text,
                                              std::string& why)
{
    return common::InstallationFolder(installFile, text, why);
}

bool LoadRegistration(const RegistrationEnv& env, RegistrationForm& form)
{
    std::string why;
    const std::optional<std::string> newUser =
        InstallationFolder(env.installFile, ReadMachineSetting(env.installFile, "Files1"), why);
    const std::optional<std::string> programFolder =
        newUser ? InstallationFolder(env.installFile, ReadMachineSetting(env.installFile, "Files2"), why)
                : std::nullopt;
    if (!newUser || !programFolder) {
        env.prompter->Message("The installation file " + env.installFile.string() +
                              " cannot be used: " + why);
        return false;
    }
    form.newUserFolder = *newUser;
    const std::string program = *programFolder;
    form.copySource = CopySourceOf(program);
    if (!program.empty()) {
        form.programFolder = program;
    }
    try {
        const common::IniFile user(env.userFile);
        form.userFolder = user.Get(kSetup, "Files1", "");
        form.userProgramFolder = user.Get(kSetup, "Files2", "");
    } catch (const std::exception&) {
        form.userFolder.clear();
        form.userProgramFolder.clear();
    }
    if (program.empty()) {
        env.prompter->Message("Installation Registry entries do not exist - Re-install Kestrav");
        return false;
    }
    // A program folder that is not there would be recorded for every program
    // to start from, and the folder above it taken for the templates.
    if (const std::string fault = ProgramFolderFault(program); !fault.empty()) {
        env.prompter->Message("The installation file " + env.installFile.string() +
                              " cannot be used: " + fault);
        return false;
    }
    return true;
}

std::string ProgramFolderFault(const std::string& folder)
{
    if (!fs::path(folder).is_absolute()) {
        return "the program folder \"" + folder + "\" is not a full path: give the folder from its root";
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return "the program folder " + folder + " does not exist";
    }
    // A folder one level off (the installation folder above the programs)
    // would be recorded for every program to start from, and the folder
    // above it taken for the templates.
    std::vector<std::string> missing;
    for (const char* p : kPrograms) {
        if (!common::ProgramPresent(fs::path(folder) / p)) {
            missing.push_back(p);
        }
    }
    if (!missing.empty()) {
        std::string names;
        for (std::size_t i = 0; i < missing.size(); ++i) {
            names += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
        }
        return "the program folder " + folder + " does not hold the Kestrav programs (" + names +
               (missing.size() == 1 ? " is missing)" : " are missing)");
    }
    return {};
}

CopyReport CopyUserTree(const std::string& source, const std::string& target)
{
    CopyReport report;
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        const fs::path to =
            EndsWithSeparator(target) ? fs::path(target) / fs::path(source).filename() : fs::path(target);
        if (fs::exists(fs::symlink_status(to, ec))) {
            return report;
        }
        if (CopyMissing(source, to)) {
            report.copied = 1;
        } else {
            report.failed.push_back(fs::path(source).filename().string());
        }
        return report;
    }
    fs::create_directory(target, ec);
    std::vector<fs::path> files;
    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (!it->is_directory(kind) && IsStarterLibrary(it->path())) {
            files.push_back(it->path());
        }
    }
    if (ec) {
        report.failed.push_back(source);
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& from : files) {
        const fs::path to = fs::path(target) / from.filename();
        std::error_code there;
        if (fs::exists(fs::symlink_status(to, there))) {
            continue;  // the user's own file stays
        }
        if (CopyMissing(from, to)) {
            ++report.copied;
        } else {
            report.failed.push_back(from.filename().string());
        }
    }
    return report;
}

namespace {

// The user folder as it is recorded: a full path without a closing separator,
// so that it names the same folder from any current folder.
fs::path FullFolder(const std::string& typed)
{
    // A path pasted with blanks around it names the folder without them.
    const std::size_t first = typed.find_first_not_of(" \t\r\n");
    const std::string text = first == std::string::npos
                                 ? std::string()
                                 : typed.substr(first, typed.find_last_not_of(" \t\r\n") - first + 1);
    if (text.empty()) {
        throw std::runtime_error("No folder is given: type the full path of the new user folder");
    }
    std::error_code ec;
    // "~" is the home folder here too, never a folder of that name.
    fs::path full = fs::absolute(fs::path(text), ec);
    if (!text.empty() && text.front() == '~') {
        std::string why;
        const std::optional<std::string> home = InstallationFolder({}, text, why);
        if (!home) {
            throw std::runtime_error(why);
        }
        full = *home;
    }
    if (ec) {
        throw std::runtime_error(text + ": " + ec.message());
    }
    full = full.lexically_normal();
    if (!full.has_filename() && full.has_parent_path() && full != full.root_path()) {
        full = full.parent_path();
    }
    return full;
}

// Makes folder and every missing folder above it, as "mkdir -p" does; the
// folders made are added to `made`, outermost first. Throws with the folder
// that could not be made and why.
void MakeFolders(const fs::path& folder, std::vector<fs::path>& made)
{
    fs::path step;
    for (const fs::path& part : folder) {
        step /= part;
        std::error_code ec;
        const fs::file_status st = fs::status(step, ec);
        if (fs::is_directory(st)) {
            continue;
        }
        if (fs::exists(st)) {
            throw std::runtime_error(step.string() + " is a file, not a folder");
        }
        if (!fs::create_directory(step, ec) || ec) {
            throw std::runtime_error(step.string() + " cannot be made: " +
                                     (ec ? ec.message() : std::string("it is not there afterwards")));
        }
        made.push_back(step);
    }
}

// Throws naming the folder and the reason when no file can be made in it:
// a user folder holds every model the user saves.
void RequireWritable(const fs::path& folder)
{
    const fs::path probe = folder / (".kestrav-write-check-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        throw std::runtime_error(folder.string() + " cannot be written: " + std::strerror(err));
    }
    ::close(fd);
    std::error_code ignored;
    fs::remove(probe, ignored);
}

}  // namespace

int Create(const RegistrationEnv& env, const RegistrationForm& form)
{
    std::vector<fs::path> made;
    std::string folder;
    std::string stage = "Cannot create directory\n";
    if (const std::string fault = ProgramFolderFault(form.programFolder); !fault.empty()) {
        env.prompter->Message("Cannot register the user folder: " + fault);
        return 1;
    }
    try {
        folder = FullFolder(form.newUserFolder).string();
        std::error_code ec;
        if (fs::is_directory(env.userFile, ec)) {
            throw std::runtime_error(env.userFile.string() + " is a folder, not a settings file");
        }
        // The settings are read and filled before the folder is made, so an
        // unreadable settings file leaves nothing behind.
        common::IniFile user(env.userFile);
        user.Set(kSetup, "Files1", folder);
        user.Set(kSetup, "Files2", form.programFolder);
        MakeFolders(folder, made);
        stage = "Cannot register the user folder\n";
        RequireWritable(folder);
        stage = "Cannot create directory\n";
        user.Save();
    } catch (const std::exception& e) {
        // The settings could not be written: the folders made for them go
        // again (they are still empty), so a failed run changes nothing.
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            std::error_code ignored;
            fs::remove(*it, ignored);
        }
        env.prompter->Message(stage + e.what());
        return 1;
    }
    if (form.copyFiles) {
        Busy(env, true);
        const CopyReport report = CopyUserTree(WithSeparator(form.copySource), WithSeparator(folder));
        Busy(env, false);
        std::string text = "Copied " + std::to_string(report.copied) + " files.";
        if (!report.failed.empty()) {
            text += "\nThese files could not be copied:";
            for (const std::string& name : report.failed) {
                text += "\n" + name;
            }
        }
        env.prompter->Message(text);
    }
    return 0;
}

bool UnattendedCommand(const std::string& commandLine)
{
    const std::string c = common::Trim(commandLine);
    return c == "0" || c == "1";
}

int RunUnattended(const std::string& commandLine, const RegistrationEnv& env)
{
    if (!UnattendedCommand(commandLine)) {
        env.prompter->Message("Unknown command line \"" + commandLine +
                              "\": use 0 to register the user folder, or 1 to register it and copy the "
                              "template files into it");
        return 1;
    }
    RegistrationForm form;
    if (!LoadRegistration(env, form)) {
        return 1;
    }
    form.copyFiles = common::Trim(commandLine) == "1";
    return Create(env, form);
}

}  // namespace userreg
