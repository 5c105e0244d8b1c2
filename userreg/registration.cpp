#include "userreg/registration.h"

#include <algorithm>
#include <system_error>

#include "common/settings.h"
#include "common/text.h"

namespace userreg {

namespace {

constexpr const char* kSetup = "Setup";

bool EndsWithSeparator(const std::string& s)
{
    return !s.empty() && (s.back() == '/' || s.back() == '\\');
}

std::string WithSeparator(const std::string& s)
{
    return EndsWithSeparator(s) ? s : s + "/";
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
    const std::size_t cut = programFolder.find_last_of("/\\");
    return cut == std::string::npos ? programFolder : programFolder.substr(0, cut);
}

bool LoadRegistration(const RegistrationEnv& env, RegistrationForm& form)
{
    form.newUserFolder = ReadMachineSetting(env.installFile, "Files1");
    const std::string program = ReadMachineSetting(env.installFile, "Files2");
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
    return true;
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
        if (!it->is_directory(kind)) {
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

int Create(const RegistrationEnv& env, const RegistrationForm& form)
{
    const std::string& folder = form.newUserFolder;
    bool made = false;
    try {
        std::error_code ec;
        if (folder.empty()) {
            throw std::runtime_error("no folder");
        }
        // The settings are read and filled before the folder is made, so an
        // unreadable settings file leaves nothing behind.
        common::IniFile user(env.userFile);
        user.Set(kSetup, "Files1", folder);
        user.Set(kSetup, "Files2", form.programFolder);
        if (!fs::is_directory(folder, ec)) {
            made = fs::create_directory(folder, ec);
            if (ec || !fs::is_directory(folder)) {
                throw std::runtime_error("not made");
            }
        }
        user.Save();
    } catch (const std::exception&) {
        if (made) {
            // The settings could not be written: the folder made for them goes
            // again (it is still empty), so a failed run changes nothing.
            std::error_code ignored;
            fs::remove(folder, ignored);
        }
        env.prompter->Message("Cannot create directory");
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
