#include "common/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "common/errors.h"
#include "tests/common/temp_folder.h"

namespace {

using common::IniFile;
using testing_support::TempFolder;
namespace fs = std::filesystem;
using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(IniFileTest, ReadsSectionsAndKeysWithoutRegardToCase)
{
    TempFolder dir;
    const auto path = dir.Write("user.ini",
                                "; per-user settings\r\n"
                                "[Setup]\r\n"
                                "Files1=/home/u/kestrav\r\n"
                                "  Files2 =  /opt/kestrav/bin  \r\n"
                                "\r\n"
                                "[StartUp]\n"
                                "# fonts\n"
                                "Run=prog a=b\n"
                                "FontS=\n"
                                "not a setting\n"
                                "[LastModels]\r"
                                "Recent2=/m/B\r"
                                "Recent1=/m/A\r"
                                "[startup]\n"
                                "User=Dunmorrow Ltd\n");
    IniFile ini(path);
    EXPECT_EQ(ini.Get("SETUP", "files1"), "/home/u/kestrav");
    EXPECT_EQ(ini.Get("Setup", "Files2"), "/opt/kestrav/bin");
    EXPECT_EQ(ini.Get("Startup", "Run"), "prog a=b");  // the value runs from the first "="
    EXPECT_EQ(ini.Get("StartUp", "FontS"), "");
    EXPECT_EQ(ini.Get("StartUp", "User"), "Dunmorrow Ltd");  // a repeated section is the same one
    EXPECT_EQ(ini.Get("StartUp", "FontN"), std::nullopt);
    EXPECT_EQ(ini.Get("Forms", "ViewT"), std::nullopt);
    EXPECT_EQ(ini.Get("Forms", "ViewT", "dflt"), "dflt");
    EXPECT_EQ(ini.Section("lastmodels"), (Pairs{{"Recent2", "/m/B"}, {"Recent1", "/m/A"}}));
    EXPECT_TRUE(ini.Section("none").empty());
}

TEST(IniFileTest, MissingFileIsEmptyAndSaveCreatesItsFolder)
{
    TempFolder dir;
    const auto path = dir / "cfg" / "Kestrav" / "user.ini";
    IniFile ini(path);
    EXPECT_TRUE(ini.Section("Setup").empty());
    ini.Set("Setup", "Files1", "/u");
    ini.Save();
    EXPECT_EQ(TempFolder::Read(path), "[Setup]\nFiles1=/u\n");
    EXPECT_EQ(ini.Path(), path);
}

TEST(IniFileTest, ChangesKeepOrderSpellingAndComments)
{
    TempFolder dir;
    const auto path = dir.Write("user.ini",
                                "top=1\n"
                                "[LastModels]\n"
                                "; newest first\n"
                                "Recent1=/m/A\n"
                                "Recent2=/m/B\n"
                                "odd line\n"
                                "[Forms]\n"
                                "ViewT=10\n");
    IniFile ini(path);
    ini.Set("lastmodels", "RECENT1", "/m/C");  // replaced where it stands
    ini.Set("LastModels", "Recent3", "/m/A");  // appended to its section
    ini.SetInt("ViewEnts", "Snap", -5);        // new section at the end
    ini.Delete("Forms", "viewt");
    ini.Delete("Forms", "missing");
    EXPECT_EQ(ini.Section("LastModels"),
              (Pairs{{"Recent1", "/m/C"}, {"Recent2", "/m/B"}, {"Recent3", "/m/A"}}));
    ini.Save();
    EXPECT_EQ(TempFolder::Read(path),
              "top=1\n"
              "[LastModels]\n; newest first\nRecent1=/m/C\nRecent2=/m/B\nodd line\nRecent3=/m/A\n"
              "[Forms]\n"
              "\n[ViewEnts]\nSnap=-5\n");

    IniFile back(path);
    EXPECT_EQ(back.Section("LastModels"), ini.Section("LastModels"));
    EXPECT_EQ(back.GetInt("viewents", "snap", 0), -5);
    back.DeleteSection("LASTMODELS");
    EXPECT_TRUE(back.Section("LastModels").empty());
    EXPECT_EQ(back.Get("", "top"), "1");
}

// A save rewrites only the lines it changes: every other line keeps its
// bytes, blanks around a value and line end included; a new line takes the
// file's own end.
TEST(IniFileTest, LinesNotChangedKeepTheirBytes)
{
    TempFolder dir;
    const std::string head =
        "\xEF\xBB\xBF[StartUp]\r\n"
        "FFontS= 9 \r\n"
        "PFontN=Courier New \r\n"
        "Run=old\r\n"
        "\r\n"
        "  [ViewEnts] \r\n";
    const auto path = dir.Write("user.ini", head + "Snap=0.001");
    IniFile ini(path);
    ini.Set("StartUp", "FFontS", "9");     // the value it holds: the line stays
    ini.Set("StartUp", "Run", "new");      // changed where it stands
    ini.Set("StartUp", "FontN", "Arial");  // before the blank line ending the section
    ini.Set("ViewEnts", "SHE", "1");       // after a last line without an end
    ini.Set("Forms", "ViewT", "10");       // a new section
    ini.Save();
    EXPECT_EQ(TempFolder::Read(path),
              "\xEF\xBB\xBF[StartUp]\r\nFFontS= 9 \r\nPFontN=Courier New \r\nRun=new\r\nFontN=Arial\r\n\r\n"
              "  [ViewEnts] \r\nSnap=0.001\r\nSHE=1\r\n\r\n[Forms]\r\nViewT=10\r\n");

    // Saved with nothing changed: not a byte moves.
    const auto same = dir.Write("same.ini", head + "Snap=0.001");
    IniFile untouched(same);
    untouched.Set("ViewEnts", "Snap", " 0.001 ");
    untouched.Save();
    EXPECT_EQ(TempFolder::Read(same), head + "Snap=0.001");
}

// Another program writes the shared file between this object's read and its
// save: the save keeps what the other wrote unless this object changed it.
TEST(IniFileTest, SaveMergesIntoTheFileAsItIsNow)
{
    TempFolder dir;
    const auto path = dir.Write("user.ini",
                                "[StartUp]\nUser=A\nFontS=8\n"
                                "[Forms]\nViewT=10\nViewL=20\n"
                                "[ViewEnts]\nSnap=1\n");
    IniFile ours(path);
    {
        IniFile other(path);
        other.Set("Setup", "Files1", "/u");
        other.Set("Setup", "Files2", "/bin");
        other.Set("Forms", "ViewT", "11");  // untouched by ours: the other's value holds
        other.Set("StartUp", "User", "B");  // changed by both: ours wins
        other.Set("ViewEnts", "SHE", "1");  // in a section ours deletes
        other.Delete("StartUp", "FontS");   // deleted there, untouched here: stays deleted
        other.Save();
    }
    ours.Set("StartUp", "User", "C");
    ours.Set("LastModels", "Recent1", "/m/A");
    ours.Delete("Forms", "ViewL");
    ours.DeleteSection("ViewEnts");
    ours.Set("ViewEnts", "Snap", "2");                     // a key set after its section went
    EXPECT_EQ(ours.Get("Setup", "Files1"), std::nullopt);  // not seen before the save
    ours.Save();

    const IniFile onDisk(path);
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"Setup", "Files1", "/u"},         {"Setup", "Files2", "/bin"}, {"Forms", "ViewT", "11"},
        {"Forms", "ViewL", std::nullopt},  {"StartUp", "User", "C"},    {"StartUp", "FontS", std::nullopt},
        {"ViewEnts", "SHE", std::nullopt}, {"ViewEnts", "Snap", "2"},   {"LastModels", "Recent1", "/m/A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(onDisk.Get(c.section, c.key), c.value) << c.section << " " << c.key;
        EXPECT_EQ(ours.Get(c.section, c.key), c.value)
            << "held after the save: " << c.section << " " << c.key;
    }

    // A later save applies only what changed since: the other program's
    // newer value is not overwritten by ours from the first save.
    {
        IniFile other(path);
        other.Set("StartUp", "User", "D");
        other.Save();
    }
    ours.Set("LastModels", "Recent2", "/m/B");
    ours.Save();
    EXPECT_EQ(IniFile(path).Get("StartUp", "User"), "D");
    EXPECT_EQ(IniFile(path).Get("LastModels", "Recent2"), "/m/B");
}

TEST(IniFileTest, GetIntTakesTheLeadingWholeNumber)
{
    IniFile ini;
    const std::pair<const char*, int> cases[] = {
        {"12", 12},
        {" -7", -7},
        {"+3", 3},
        {"12.7", 12},
        {"5 cm", 5},
        {"", 0},
        {"abc", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"99999999999", 42},  // does not fit: the default
    };
    for (const auto& [text, expected] : cases) {
        ini.Set("S", "K", text);
        EXPECT_EQ(ini.GetInt("S", "K", 42), expected) << "value: " << text;
    }
    EXPECT_EQ(ini.GetInt("S", "missing", 42), 42);
}

TEST(IniFileTest, ValuesThatCannotBeStoredAreRefused)
{
    IniFile ini;
    EXPECT_THROW(ini.Set("", "K", "v"), std::invalid_argument);
    EXPECT_THROW(ini.Set("A]B", "K", "v"), std::invalid_argument);
    EXPECT_THROW(ini.Set("S", "", "v"), std::invalid_argument);
    EXPECT_THROW(ini.Set("S", "a=b", "v"), std::invalid_argument);
    EXPECT_THROW(ini.Set("S", ";K", "v"), std::invalid_argument);
    EXPECT_THROW(ini.Set("S", " K", "v"), std::invalid_argument);
    EXPECT_THROW(ini.Set("S", "K", "two\nlines"), std::invalid_argument);
    EXPECT_TRUE(ini.Section("S").empty());
    EXPECT_THROW(ini.Save(), common::FileError);  // no file name
}

TEST(IniFileTest, FailedSaveKeepsTheOldFile)
{
    TempFolder dir;
    fs::create_directory(dir / "user.ini");  // a folder stands where the file should be
    IniFile ini(dir / "user.ini");
    ini.Set("Setup", "Files1", "/u");
    EXPECT_THROW(ini.Save(), common::FileError);
    EXPECT_TRUE(fs::is_directory(dir / "user.ini"));
}

class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name)
    {
        if (const char* v = std::getenv(name)) {
            old_ = v;
        }
    }
    ~EnvGuard()
    {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsFolders, UserFolderFromTheEnvironment)
{
    EnvGuard own("KESTRAV_CONFIG_HOME"), xdg("XDG_CONFIG_HOME"), home("HOME");
    setenv("KESTRAV_CONFIG_HOME", "/tmp/own", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    setenv("HOME", "/tmp/home", 1);
    EXPECT_EQ(common::UserSettingsFolder(), fs::path("/tmp/own"));
    EXPECT_EQ(common::UserSettingsFile(), fs::path("/tmp/own/user.ini"));
    unsetenv("KESTRAV_CONFIG_HOME");
    EXPECT_EQ(common::UserSettingsFolder(), fs::path("/tmp/xdg/Kestrav"));
    setenv("XDG_CONFIG_HOME", "relative", 1);  // ignored, as the base-folder rules say
    EXPECT_EQ(common::UserSettingsFolder(), fs::path("/tmp/home/.config/Kestrav"));
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(common::UserSettingsFolder(), fs::path("/tmp/home/.config/Kestrav"));
}

TEST(SettingsFolders, ProgramFolderHoldsTheRunningProgram)
{
    const fs::path folder = common::ProgramFolderOfSelf();
    EXPECT_TRUE(folder.is_absolute());
    EXPECT_TRUE(fs::exists(folder / "common_tests"));
    EXPECT_EQ(common::InstallSettingsFile(folder), folder / "install.ini");
}

}  // namespace
