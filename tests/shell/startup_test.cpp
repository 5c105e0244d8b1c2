// Start-up without a window: the command line, the settings and folders with
// their failure messages, the capacities, the fonts, the offer of the default
// model, and the exit prompt.
#include <gtest/gtest.h>

#include "app/model/store/model_lock.h"
#include "app/shell/shell_settings.h"
#include "app/shell/tasks.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using shell::CommandLineMode;
using shell::StartupStatus;

TEST(CommandLine, ChoosesTheMode)
{
    struct Case {
        const char* line;
        CommandLineMode mode;
    };
    const Case cases[] = {
        {"", CommandLineMode::Interactive},
        {"I", CommandLineMode::BatchInterpret},
        {" i ", CommandLineMode::BatchInterpret},
        {"Ixyz", CommandLineMode::OpenModel},
        {"l/2/5//", CommandLineMode::BatchLoadCombination},
        {"L/3/12/Storm envelope/", CommandLineMode::BatchLoadCombination},
        {" L/3/12/", CommandLineMode::OpenModel},  // only the first character counts
        {"/m/BEAM.XYZ", CommandLineMode::OpenModel},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::ClassifyCommandLine(c.line), c.mode) << '"' << c.line << '"';
    }
    const char* argv[] = {"Pelgrave", "/m/My", "Model.XYZ"};
    EXPECT_EQ(shell::JoinArguments(3, argv), "/m/My Model.XYZ");
}

using Startup = ShellFixture;

TEST_F(Startup, ReadsFoldersCapacitiesAndValues)
{
    WriteText(config / "user.ini",
              "[Setup]\nFiles1=" + user.string() + "\nFiles2=" + program.string() +
                  "\n[StartUp]\nUser=Dunmorrow Ltd\nFontS=9.5\nPFontN=Courier\nPFontS=0\n"
                  "FFontN=Mono\nFFontS=10\n");
    Start();
    EXPECT_EQ(session->UserFolder, user.string());
    EXPECT_EQ(session->ProgramFolder, program.string());
    EXPECT_EQ(session->HelpFile, (program / "Kestrav.chm").string());
    EXPECT_EQ(store.MaxElems, 400);
    EXPECT_EQ(store.MaxNodes, 412);  // raised by 12
    EXPECT_EQ(session->UserName, "Dunmorrow Ltd");
    EXPECT_FLOAT_EQ(session->LabelFontSize, 9.5f);
    shell::ApplyFontDefaults(*session);
    // A printer font size of 0 takes "Arial" at 5 whatever the stored name.
    EXPECT_EQ(session->PrinterFontName, "Arial");
    EXPECT_FLOAT_EQ(session->PrinterFontSize, 5);
    EXPECT_EQ(session->ListFontName, "Mono");
}

TEST_F(Startup, ShortConfigGivesEveryDefault)
{
    WriteText(user / "config.ini", "MaxLoadEntries,500\r\nMaxElems,400\r\nMaxNodes,400\r\n");
    Start();
    EXPECT_EQ(store.MaxElems, 15000);
    EXPECT_EQ(store.MaxNamedSets, 500);
}

// A config.ini that is there and not used is said at the start, naming its
// line and the capacities taken; a fraction is not rounded into a capacity.
TEST_F(Startup, AConfigThatIsNotUsedIsSaid)
{
    const std::string defaults =
        ": every capacity takes its default (5000 load entries, 15000 elements, 15000 "
        "nodes, 300 property codes, 5000 couples, 500 named sets)";
    const struct {
        const char* text;
        std::string said;
    } rows[] = {
        {"a,500\r\nb,400.5\r\nc,400\r\nd,40\r\ne,50\r\nf,20\r\n",
         "config.ini line 2: \"400.5\" is not a whole number" + defaults},
        {"a,500\r\nb,400\r\nc,400\r\n", "config.ini ends before line 4" + defaults},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        prompter = common::ScriptedPrompter();
        WriteText(user / "config.ini", r.text);
        Start();
        EXPECT_EQ(store.MaxElems, 15000);
        EXPECT_EQ(prompter.Messages(), std::vector<std::string>{r.said});
    }
}

// A registered user folder this program cannot write is said at the start,
// naming the folder and why; the session goes on there.
TEST_F(Startup, AUserFolderThatCannotBeWrittenIsSaid)
{
    const std::string folder = "/proc/1";  // no one may make files there
    WriteText(config / "user.ini", "[Setup]\nFiles1=" + folder + "\nFiles2=" + program.string() + "\n");
    Start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(session->UserFolder, folder);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    const std::string said = prompter.Messages()[0];
    EXPECT_EQ(said.rfind("The folder /proc/1 cannot be written (", 0), 0u) << said;
    EXPECT_NE(said.find("run Sollane and register it"), std::string::npos) << said;
}

TEST_F(Startup, EndsWithItsMessages)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"no program folder in the installation",
         [&] { WriteText(program / "install.ini", "[Setup]\nFiles1=" + user.string() + "\n"); },
         "Kestrav not registered - Re-intall Kestrav"},
        {"user folder missing",
         [&] {
             WriteText(config / "user.ini",
                       "[Setup]\nFiles1=" + (root / "gone").string() + "\nFiles2=" + program.string() + "\n");
         },
         "Kestrav User Folder does not exist - Run Sollane"},
        {"program folder without the program",
         [&] {
             WriteText(config / "user.ini", "[Setup]\nFiles1=" + user.string() +
                                                "\nFiles2=" + (root / "elsewhere").string() + "\n");
         },
         "Setup Error - Unable to locate directories\n\nRun Sollane (in the Kestrav program folder)"},
    };
    for (const Case& c : cases) {
        SetUp();
        prompter = common::ScriptedPrompter();
        c.arrange();
        EXPECT_EQ(shell::StartupSettings(*session, Paths()), StartupStatus::End) << c.name;
        ASSERT_FALSE(prompter.Messages().empty()) << c.name;
        EXPECT_EQ(prompter.Messages().back(), c.message) << c.name;
    }
}

TEST_F(Startup, UnregisteredUserStartsRegistrationAndGoesOn)
{
    // The registration utility records its argument, makes the user folder
    // and registers it; it is asked to copy the template files ("1"). The
    // start goes on in the folder it made, with the settings it wrote.
    const fs::path installUser = root / "newuser";
    WriteProgram("Sollane",
                 "#!/bin/sh\nsleep 0.2\necho \"$1\" > \"" + (root / "sollane.arg").string() + "\"\nmkdir \"" +
                     installUser.string() + "\"\nprintf '[Setup]\\nFiles1=" + installUser.string() +
                     "\\nFiles2=" + program.string() + "\\n' > \"" + (config / "user.ini").string() + "\"\n");
    WriteText(program / "install.ini",
              "[Setup]\nFiles1=" + installUser.string() + "\nFiles2=" + program.string() + "\n");
    WriteText(config / "user.ini", "[StartUp]\nUser=A\n");
    EXPECT_EQ(shell::StartupSettings(*session, Paths()), StartupStatus::Go);
    EXPECT_TRUE(Asked("Kestrav Directory for Current User not registered"));
    EXPECT_EQ(ReadText(root / "sollane.arg"), "1\n");
    EXPECT_EQ(session->UserFolder, installUser.string());
    EXPECT_EQ(session->settings.Get("Setup", "Files1", ""), installUser.string());

    // The installation's user folder exists already: the utility is still
    // asked to give it the template files it lacks.
    fs::remove(root / "sollane.arg");
    WriteText(config / "user.ini", "[StartUp]\nUser=A\n");
    EXPECT_EQ(shell::StartupSettings(*session, Paths()), StartupStatus::Go);
    EXPECT_EQ(ReadText(root / "sollane.arg"), "1\n");
}

// A user folder under the home folder or relative to the installation file:
// the start takes the folder as the utility registered it, expanded, or
// (without a utility) expands the installation's own the same way, and goes
// on in it at the first start.
TEST_F(Startup, FirstStartTakesTheExpandedUserFolder)
{
    const fs::path home = root / "home";
    fs::create_directories(home / "kestrav");
    fs::create_directories(root / "u4");
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome != nullptr ? oldHome : "";
    ::setenv("HOME", home.c_str(), 1);
    struct Case {
        const char* files1;
        bool utility;
        fs::path expected;
    };
    const Case cases[] = {
        {"~/kestrav", true, home / "kestrav"},
        {"../u4", true, root / "u4"},
        {"~/kestrav", false, home / "kestrav"},
        {"../u4", false, root / "u4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.files1) + (c.utility ? " registered" : " unregistered"));
        fs::remove(program / "Sollane");
        if (c.utility) {
            WriteProgram("Sollane", "#!/bin/sh\nprintf '[Setup]\\nFiles1=" + c.expected.string() +
                                        "\\nFiles2=" + program.string() + "\\n' > \"" +
                                        (config / "user.ini").string() + "\"\n");
        }
        WriteText(program / "install.ini",
                  std::string("[Setup]\nFiles1=") + c.files1 + "\nFiles2=" + program.string() + "\n");
        WriteText(config / "user.ini", "[StartUp]\nUser=A\n");
        prompter = common::ScriptedPrompter();
        EXPECT_EQ(shell::StartupSettings(*session, Paths()), StartupStatus::Go);
        EXPECT_EQ(session->UserFolder, c.expected.string());
        EXPECT_EQ(session->ProgramFolder, program.string());
    }
    ::setenv("HOME", keptHome.c_str(), 1);
}

// A utility that fails, or that is missing, leaves the user without a
// registered folder: the user is told which folder this session uses and
// how to register one, and the start goes on in the installation's folder.
TEST_F(Startup, FailedOrMissingRegistrationUtilityIsExplained)
{
    const std::string advice =
        "\n\nThis session uses the user folder " + user.string() + " named by " +
        (program / "install.ini").string() + ".\n\nTo register your own user folder, run " +
        (program / "Sollane").string() +
        " and press \"Create and Register New Kestrav Folder (HKCU)\", or name the folder "
        "as Files1 in the section [Setup] of " +
        (config / "user.ini").string() + ".";
    struct Case {
        const char* what;
        const char* script;  // empty: no utility
        std::string message;
    };
    const Case cases[] = {
        {"fails", "#!/bin/sh\nsleep 0.2\nexit 1\n",
         "The registration utility " + (program / "Sollane").string() +
             " ended without registering a user folder (exit status 1)." + advice},
        {"missing", "",
         "The registration utility " + (program / "Sollane").string() + " could not be started." + advice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(program / "Sollane");
        if (*c.script != '\0') {
            WriteProgram("Sollane", c.script);
        }
        WriteText(config / "user.ini", "[StartUp]\nUser=A\n");
        WriteText(program / "install.ini",
                  "[Setup]\nFiles1=" + user.string() + "\nFiles2=" + program.string() + "\n");
        prompter = common::ScriptedPrompter();
        EXPECT_EQ(shell::StartupSettings(*session, Paths()), StartupStatus::Go);
        ASSERT_FALSE(prompter.Messages().empty());
        EXPECT_EQ(prompter.Messages().back(), c.message);
        EXPECT_EQ(session->UserFolder, user.string());
    }
}

TEST_F(Startup, DefaultModelIsOfferedAndCommandLineModelOpened)
{
    Start();
    // No MODEL.NAM: nothing is asked.
    shell::OpenStartupModel(*session, "");
    EXPECT_TRUE(prompter.Log().empty());

    const std::string model = BuildPortal();
    const std::string nameFile = ReadText(user / "MODEL.NAM");

    // No to the question: no model, MODEL.NAM as it was.
    store.InitModelStore();
    prompter.QueueAnswer(common::Answer::No);
    shell::OpenStartupModel(*session, "");
    EXPECT_TRUE(Asked("Read Default Model: " + model));
    EXPECT_EQ(store.ModelPath, "");
    EXPECT_EQ(store.NodeCount, 0);
    EXPECT_EQ(ReadText(user / "MODEL.NAM"), nameFile);

    // A model file on the command line opens without a question.
    fs::remove(user / "MODEL.NAM");
    store.InitModelStore();
    const std::size_t asked = prompter.Log().size();
    shell::OpenStartupModel(*session, model + ".XYZ");
    EXPECT_EQ(prompter.Log().size(), asked);
    EXPECT_EQ(store.ModelPath, model);
    EXPECT_GT(store.NodeCount, 0);
    EXPECT_EQ(session->DialogResult, 1);
    EXPECT_TRUE(session->controls.Enabled("mnuTSK"));
    EXPECT_EQ(common::ReadNameFile(user / "MODEL.NAM").ModelPath, model);
    model::LockModel(store, model::kLockRelease, prompter);

    // A model on the command line that does not exist is told, not passed over.
    store.InitModelStore();
    shell::OpenStartupModel(*session, (user / "nowhere").string() + ".XYZ");
    EXPECT_TRUE(Asked("Model does not Exist: " + (user / "nowhere").string()));
}

TEST_F(Startup, ExitPromptKeepsEditsUnlessSaved)
{
    Start();
    const std::string model = BuildPortal();
    store.InitModelStore();
    store.ModelPath = model;
    shell::OpenStartupModel(*session, model + ".XYZ");
    ASSERT_TRUE(shell::SwitchTask(*session, shell::kTaskModelDefinition));

    shell::ViewWindowGeometry g{100, 200, 3000, 4000, 0};
    store.ModelModified = 1;
    prompter.QueueAnswer(common::Answer::Cancel);
    EXPECT_FALSE(shell::QueryExit(*session, g));
    // The geometry is written whatever the answer.
    EXPECT_EQ(session->settings.GetInt("Forms", "ViewW", 0), 4000);

    // Yes, but the description dialog is cancelled: nothing saved, the program stays.
    prompter.QueueAnswer(common::Answer::Yes);
    window.descriptions.push_back(0);
    EXPECT_FALSE(shell::QueryExit(*session, g));
    EXPECT_EQ(store.ModelModified, 1);

    // Yes and a save that goes through: the window may close.
    prompter.QueueAnswer(common::Answer::Yes);
    window.descriptions.push_back(1);
    EXPECT_TRUE(shell::QueryExit(*session, g));
    EXPECT_EQ(store.ModelModified, 0);

    // A maximised view window writes only its state.
    store.ModelModified = 1;
    prompter.QueueAnswer(common::Answer::No);
    EXPECT_TRUE(shell::QueryExit(*session, shell::ViewWindowGeometry{1, 2, 3, 5, 2}));
    EXPECT_EQ(session->settings.GetInt("Forms", "ViewW", 0), 4000);
    EXPECT_EQ(session->settings.GetInt("Forms", "ViewState", 0), 2);
    // Several view windows open: nothing of their places is written.
    store.ModelModified = 1;
    prompter.QueueAnswer(common::Answer::No);
    EXPECT_TRUE(shell::QueryExit(*session, std::nullopt));
    EXPECT_EQ(session->settings.GetInt("Forms", "ViewW", 0), 4000);
    EXPECT_EQ(session->settings.GetInt("Forms", "ViewState", 0), 2);

    shell::Shutdown(*session);
    EXPECT_FALSE(fs::exists(model + ".~US"));
    const common::IniFile saved(config / "user.ini");
    EXPECT_EQ(saved.Get("StartUp", "ToolB0", ""), "N");
    EXPECT_EQ(saved.Get("ViewEnts", "Snap", ""), "1E-05");
}

// At exit a setting the session did not change keeps the text user.ini
// holds for it, one the program could not read or read in part included;
// a setting changed is written, and so is one the file lacks.
TEST_F(Startup, AnExitKeepsEverySettingTheSessionDidNotChange)
{
    WriteText(config / "user.ini", "[Setup]\nFiles1=" + user.string() + "\nFiles2=" + program.string() +
                                       "\n[StartUp]\nFontS=abc\nPFontN=Courier\nPFontS=abc\nFFontN=Mono\n"
                                       "FFontS=9.0\nToolB0=Nope\n[ViewEnts]\nSnap=1E-5x\n");
    Start();
    shell::ApplyFontDefaults(*session);
    EXPECT_EQ(session->PrinterFontName, "Arial");
    session->ListFontSize = 11;
    shell::Shutdown(*session);
    const common::IniFile saved(config / "user.ini");
    const struct {
        const char* section;
        const char* key;
        const char* text;
    } rows[] = {
        {"StartUp", "FontS", "abc"},   {"StartUp", "PFontN", "Courier"}, {"StartUp", "PFontS", "abc"},
        {"StartUp", "FFontN", "Mono"}, {"StartUp", "FFontS", "11"},      {"StartUp", "ToolB0", "Nope"},
        {"ViewEnts", "Snap", "1E-5x"}, {"StartUp", "ToolB1", "N"},       {"StartUp", "FontN", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(saved.Get(r.section, r.key), r.text) << r.key;
    }
}

// The exit rewrites no line of user.ini whose setting it leaves: its line
// end and the blanks around its value stay.
TEST_F(Startup, AnExitKeepsTheBytesOfTheLinesItLeaves)
{
    const std::string startUp = "[StartUp]\r\nFontS=9\r\nFFontS= 9 \r\nPFontN=Courier New \r\nPFontS=8\r\n";
    WriteText(config / "user.ini",
              "[Setup]\r\nFiles1=" + user.string() + "\r\nFiles2=" + program.string() + "\r\n" + startUp);
    Start();
    shell::Shutdown(*session);
    const std::string saved = ReadText(config / "user.ini");
    EXPECT_NE(saved.find(startUp), std::string::npos) << saved;
    for (std::size_t at = saved.find('\n'); at != std::string::npos; at = saved.find('\n', at + 1)) {
        EXPECT_TRUE(at > 0 && saved[at - 1] == '\r')
            << "a line end other than CR LF at " << at << ": " << saved;
    }
}

}  // namespace
}  // namespace shelltest
