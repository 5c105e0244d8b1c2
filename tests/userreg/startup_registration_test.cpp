// The main program's start-up with a user who has no registered folder: it
// starts the built registration utility from the program folder, which makes
// and registers the installation's user folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/settings.h"
#include "tests/shell/shell_fixture.h"

namespace {

using shelltest::ShellFixture;
namespace fs = std::filesystem;

using StartupRegistration = ShellFixture;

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

}  // namespace
