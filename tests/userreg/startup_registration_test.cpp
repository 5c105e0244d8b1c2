// The main program's start-up with a user who has no registered folder: it
// starts the built registration utility from the program folder, which makes
// and registers the installation's user folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/shell/file_commands.h"
#include "app/shell/recent_models.h"
#include "common/process.h"
#include "common/settings.h"
#include "tests/shell/shell_fixture.h"

namespace {

using shelltest::ShellFixture;
namespace fs = std::filesystem;

// A program folder the utility takes: the six programs, stand-ins but for
// those a test copies from the build.
class StartupRegistration : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        for (const char* p : {"Quenlap", "Brevost", "Vintrel", "Marrowick"}) {
            WriteProgram(p, "#!/bin/sh\nexit 0\n");
        }
    }
};

TEST_F(StartupRegistration, UnregisteredUserIsRegisteredByTheBuiltUtility)
{
    fs::copy_file(fs::path(KESTRAV_PROGRAM_DIR) / "Sollane", program / "Sollane");
    const fs::path installUser = root / "newuser";
    WriteText(program / "install.ini",
              "[Setup]\nFiles1=" + installUser.string() + "\nFiles2=" + program.string() + "\n");
    WriteText(config / "user.ini", "[StartUp]\nUser=A\n");
    // The utility is a program of its own: it finds the user's settings as
    // every program does.
    const char* before = std::getenv("KESTRAV_CONFIG_HOME");
    const std::string saved = before != nullptr ? before : "";
    ::setenv("KESTRAV_CONFIG_HOME", config.c_str(), 1);
    shell::StartupSettings(*session, Paths());
    ::setenv("KESTRAV_CONFIG_HOME", saved.c_str(), 1);
    EXPECT_TRUE(Asked("Kestrav Directory for Current User not registered"));

    std::string registered;
    for (int i = 0; i < 500 && registered.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        registered = common::IniFile(config / "user.ini").Get("Setup", "Files1", "");
    }
    EXPECT_EQ(registered, installUser.string());
    EXPECT_EQ(common::IniFile(config / "user.ini").Get("Setup", "Files2", ""), program.string());
    EXPECT_EQ(common::IniFile(config / "user.ini").Get("StartUp", "User", ""), "A");
    EXPECT_TRUE(fs::is_directory(installUser));
}

// The registration is written by the utility while the main program goes on
// with the settings it read before: its first settings writes (File > New and
// the recent models) keep the registration, which the preparation program
// then reads.
TEST_F(StartupRegistration, RegistrationOutlivesTheFirstSettingsWrites)
{
    fs::copy_file(fs::path(KESTRAV_PROGRAM_DIR) / "Sollane", program / "Sollane");
    fs::copy_file(fs::path(KESTRAV_PROGRAM_DIR) / "Quenlap", program / "Quenlap",
                  fs::copy_options::overwrite_existing);
    WriteText(config / "user.ini", "");
    const char* before = std::getenv("KESTRAV_CONFIG_HOME");
    const std::string saved = before != nullptr ? before : "";
    ::setenv("KESTRAV_CONFIG_HOME", config.c_str(), 1);
    // The installation's user folder exists: the start goes on at once.
    ASSERT_EQ(shell::StartupSettings(*session, Paths()), shell::StartupStatus::Go);
    std::string registered;
    for (int i = 0; i < 500 && registered.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        registered = common::IniFile(config / "user.ini").Get("Setup", "Files1", "");
    }
    ASSERT_EQ(registered, user.string());

    window.files.push_back((user / "NEWMOD").string());
    shell::FileNew(*session);
    ASSERT_EQ(store.ModelPath, (user / "NEWMOD").string());
    shell::WriteRecentFiles(*session);

    const common::IniFile after(config / "user.ini");
    EXPECT_EQ(after.Get("Setup", "Files1", ""), user.string());
    EXPECT_EQ(after.Get("Setup", "Files2", ""), program.string());
    EXPECT_EQ(after.Get(shell::kLastModelsSection, "Recent1", ""), store.ModelPath);

    // The preparation program finds the user folder (it fails later, on the
    // load case the new model does not have).
    const fs::path out = root / "quenlap.txt";
    common::ChildProcess::Start(program / "Quenlap", {"1/0/0/"}, root.Path(), out).Wait();
    ::setenv("KESTRAV_CONFIG_HOME", saved.c_str(), 1);
    const std::string said = ReadText(out);
    EXPECT_EQ(said.find("names no user folder"), std::string::npos) << said;
}

}  // namespace
