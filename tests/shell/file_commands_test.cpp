// The File menu: name checks, New, Open (also of an archive), Save As, Delete
// Model, the recent models and the companion programs' command lines.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "app/model/store/model_lock.h"
#include "app/session/companions.h"
#include "app/session/model_commands.h"
#include "app/shell/file_commands.h"
#include "app/shell/interp_commands.h"
#include "app/shell/recent_models.h"
#include "app/shell/tasks.h"
#include "common/files.h"
#include "common/records.h"
#include "common/text.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace shell;

TEST(ModelNames, TitleCheckAndExtension)
{
    struct Case {
        const char* title;
        bool legal;
    };
    const Case titles[] = {
        {"BEAM.XYZ", true}, {"MY.BEAM.XYZ", false}, {"ABC", true}, {"NEWMOD", true},
        {"BEAM.X", true},   {".XYZ", false},        {"", false},   {"A.B.C", false},
    };
    for (const Case& c : titles) {
        EXPECT_EQ(LegalModelTitle(c.title), c.legal) << c.title;
    }
    EXPECT_EQ(StripModelExtension("/m/BEAM2.XYZ"), "/m/BEAM2");
    EXPECT_EQ(StripModelExtension("/m.v2/BEAM2"), "/m.v2/BEAM2");  // a dotted folder is no extension
    EXPECT_EQ(StripModelExtension("/m.v2/BEAM2.XYZ"), "/m.v2/BEAM2");
    EXPECT_EQ(FileTitle("/m/BEAM.XYZ"), "BEAM.XYZ");
}

TEST(RecentModels, NewestFirstAndEightAtMost)
{
    using L = std::vector<std::string>;
    EXPECT_EQ(PutFirst({"B", "C", "A"}, "A"), (L{"A", "B", "C"}));
    EXPECT_EQ(PutFirst({"B", "C", "A"}, "D"), (L{"D", "B", "C", "A"}));
    EXPECT_EQ(PutFirst({"B", "C", "A"}, "C"), (L{"C", "B", "A"}));
    EXPECT_EQ(PutFirst({"B", "C", "A"}, "a"), (L{"a", "B", "C", "A"}));  // letter case counts
    EXPECT_EQ(PutFirst({"1", "2", "3", "4", "5", "6", "7", "8"}, "9"),
              (L{"9", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(PutFirst({}, "A"), (L{"A"}));
}

TEST(Companions, CommandLines)
{
    EXPECT_EQ(UnpackArchiveArgument("/a/JACKET.MOD"), "2//a/JACKET.MOD//");
    EXPECT_EQ(PackArchiveArgument("/a/JACKET.MOD"), "1///a/JACKET.MOD/");
    EXPECT_EQ(ModelCopyArgument("/m/BEAM", "/m/BEAM2"), "/m/BEAM//m/BEAM2/");
    EXPECT_EQ(ReportPrinterArgument("/u/FRAME", "3"), "/u/FRAME.L3/Section 1/1/1/");
    using W = std::vector<std::string>;
    EXPECT_EQ(SplitCommandWords(R"(edit "my file.txt"  -x)"), (W{"edit", "my file.txt", "-x"}));
    EXPECT_EQ(SplitCommandWords("   "), W{});
}

class FileCommands : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
    }
    void TearDown() override { model::LockModel(store, model::kLockRelease, prompter); }

    // Opens a model through File > Open.
    void Open(const std::string& file)
    {
        window.files.push_back(file);
        FileOpen(*session);
    }
    bool Locked(const std::string& modelPath) const { return common::FileExistsNoCase(modelPath + ".~US"); }
};

TEST_F(FileCommands, OpenReadsAndLocksAndRecordsRecent)
{
    const std::string a = BuildPortal("A");
    const std::string b = BuildPortal("B");
    Open(a + ".XYZ");
    EXPECT_EQ(store.ModelPath, a);
    EXPECT_EQ(store.NodeCount, 4);
    EXPECT_TRUE(Locked(a));
    EXPECT_EQ(session->DialogResult, 1);
    // MODEL.NAM: path, name and folder, then three empty lines.
    EXPECT_EQ(ReadText(user / "MODEL.NAM"), a + "\r\nA\r\n" + user.string() + "\r\n\r\n\r\n\r\n");

    Open(b + ".xyz");  // the extension in any letter case
    EXPECT_EQ(store.ModelPath, b);
    EXPECT_FALSE(Locked(a));
    EXPECT_TRUE(Locked(b));
    EXPECT_EQ(RecentModels(session->settings), (std::vector<std::string>{b, a}));
    EXPECT_EQ(session->controls.Caption(Indexed("mnuRecent", 2)), AbbreviatePath(0, a));

    // The recent list is kept in the per-user settings for the next run.
    EXPECT_EQ(common::IniFile(config / "user.ini").Get("LastModels", "Recent1", ""), b);

    // Item 2 opens A again, which moves to the front.
    OpenRecent(*session, 2);
    EXPECT_EQ(store.ModelPath, a);
    EXPECT_EQ(RecentModels(session->settings), (std::vector<std::string>{a, b}));
}

TEST_F(FileCommands, RefusedChoicesLeaveTheCurrentModel)
{
    const std::string a = BuildPortal("A");
    Open(a + ".XYZ");
    prompter = common::ScriptedPrompter();

    Open((user / "nothing.XYZ").string());
    EXPECT_EQ(prompter.Messages().back(), "Model does not Exist");
    EXPECT_EQ(store.ModelPath, a);
    EXPECT_TRUE(Locked(a));

    // A recent model that was deleted: the current model stays locked.
    session->settings.Set(kLastModelsSection, "Recent2", (user / "gone").string());
    OpenRecent(*session, 2);
    EXPECT_EQ(prompter.Messages().back(), "Model does not Exist");
    EXPECT_TRUE(Locked(a));
    EXPECT_EQ(store.ModelPath, a);

    // New with a name holding a "." is refused before anything changes.
    window.files.push_back((user / "MY.BEAM.XYZ").string());
    FileNew(*session);
    EXPECT_EQ(prompter.Messages().back(), kIllegalNameMessage);
    EXPECT_EQ(store.ModelPath, a);
    EXPECT_TRUE(Locked(a));

    // New onto an existing model, named with or without its extension.
    for (const std::string& name : {a + ".XYZ", a}) {
        window.files.push_back(name);
        FileNew(*session);
        EXPECT_EQ(prompter.Messages().back(), "Model Already Exists - Choose a different Name");
        EXPECT_EQ(store.NodeCount, 4);
    }
    EXPECT_TRUE(Locked(a));

    // New and Save As into a folder that is not there name the folder.
    const fs::path missing = user /
                             "Projekt Br\xC3\xBC"
                             "cke";
    for (auto command : {+[](Session& s) { FileNew(s); }, +[](Session& s) { FileSaveAs(s, 1); }}) {
        window.files.push_back((missing / "Tr\xC3\xA4ger 1").string());
        command(*session);
        EXPECT_EQ(prompter.Messages().back(), "Directory not Found\n\n" + missing.string());
        EXPECT_EQ(store.ModelPath, a);
        EXPECT_FALSE(fs::exists(missing));
    }
}

TEST_F(FileCommands, NewAcceptsItsOwnProposal)
{
    const std::string a = BuildPortal("A");
    Open(a + ".XYZ");
    // A cancelled description cancels the New: nothing is made, and the
    // model before it is in hand again.
    window.files.push_back((user / "NEWMOD").string());
    window.descriptions.push_back(0);
    FileNew(*session);
    ASSERT_EQ(window.dialogs.back(), "save|" + user.string() + "|NEWMOD|Standard Models |*.XYZ");
    const std::string made = (user / "NEWMOD").string();
    EXPECT_EQ(store.ModelPath, a);
    EXPECT_EQ(store.NodeCount, 4);
    EXPECT_TRUE(Locked(a));
    EXPECT_FALSE(fs::exists(made + ".XYZ"));
    EXPECT_EQ(RecentModels(session->settings).front(), a);

    window.files.push_back((user / "NEWMOD").string());
    window.descriptions.push_back(1);
    FileNew(*session);
    EXPECT_EQ(store.ModelPath, made);
    EXPECT_TRUE(fs::exists(made + ".XYZ"));
    EXPECT_TRUE(fs::exists(made + ".MDL"));
    EXPECT_EQ(store.NodeCount, 0);
    EXPECT_EQ(store.InchUnits, 0);  // not the "not chosen" mark
    EXPECT_FALSE(Locked(a));
    EXPECT_TRUE(Locked(made));
    EXPECT_EQ(RecentModels(session->settings).front(), made);
}

// A new user has no model yet: the dialogs of New and Open start in the user
// folder, as they do when the last model's folder has gone.
TEST_F(FileCommands, DialogsStartInTheUserFolderWithoutAModelFolder)
{
    for (const std::string& modelDir : {std::string(), (root / "gone").string()}) {
        store.ModelDir = modelDir;
        window.dialogs.clear();
        FileOpen(*session);
        FileNew(*session);
        EXPECT_EQ(window.dialogs, (std::vector<std::string>{
                                      "open|" + user.string() + "||" + kOpenFilter,
                                      "save|" + user.string() + "|NEWMOD|" + kModelFilter,
                                  }))
            << modelDir;
    }
}

// New and Save As onto a name whose files are not those of the model in
// memory (another model's load case and results, a definition text written
// by hand) ask first, naming every file: No writes nothing, Yes removes them
// before the new set is written, so the new model takes over none of them.
// Save As asks before its description dialog.
TEST_F(FileCommands, NewAndSaveAsReplaceAnotherSetsFilesOnlyWithYes)
{
    const std::string old = "from another model\r\n";
    const std::vector<std::string> results = {"frame.L1", "frame.NSL", "frame.R1"};
    const std::string three =
        "3 files of this name exist and are not part of the model in memory:\n\n"
        "frame.L1\nframe.NSL\nframe.R1\n\n"
        "Replace them? They are removed as the model is saved.";
    struct Case {
        const char* what;
        std::vector<std::string> files;  // in the way, in the user folder
        std::string asked;
        bool saveAs;
    };
    const Case cases[] = {
        {"New over another model's load case and results", results, three, false},
        {"New over a definition text",
         {"frame.MDL"},
         "frame.MDL exists and is not part of the model in memory. Replace it?",
         false},
        {"Save As over another model's load case and results", results, three, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string a = BuildPortal("A");
        Open(a + ".XYZ");
        for (const std::string& f : c.files) {
            WriteText(user / f, old);
        }
        const auto run = [&] {
            window.files.push_back((user / "frame").string());
            if (c.saveAs) {
                FileSaveAs(*session, 1);
            } else {
                FileNew(*session);
            }
        };

        prompter = common::ScriptedPrompter();
        prompter.QueueAnswer(common::Answer::No);
        window.descriptionsShown = 0;
        run();
        ASSERT_FALSE(prompter.Log().empty());
        EXPECT_EQ(prompter.Log().back().text, c.asked);
        EXPECT_EQ(window.descriptionsShown, 0);
        for (const std::string& f : c.files) {
            EXPECT_EQ(ReadText(user / f), old) << f;
        }
        EXPECT_FALSE(common::FileExistsNoCase(user / "frame.XYZ"));
        EXPECT_EQ(store.ModelPath, a);
        EXPECT_TRUE(Locked(a));

        prompter.QueueAnswer(common::Answer::Yes);
        run();
        EXPECT_EQ(store.ModelPath, (user / "frame").string());
        EXPECT_TRUE(fs::exists(user / "frame.XYZ"));
        EXPECT_TRUE(common::FileExistsNoCase(user / "frame.MDL"));
        for (const std::string& f : c.files) {
            const std::optional<fs::path> left = common::FindFileNoCase(user / f);
            EXPECT_TRUE(!left || ReadText(*left) != old) << f;
        }
        EXPECT_FALSE(common::FileExistsNoCase(user / "frame.L1"));
        EXPECT_FALSE(common::FileExistsNoCase(user / "frame.R1"));
        model::LockModel(store, model::kLockRelease, prompter);
        std::vector<fs::path> set;
        for (const fs::path& f : fs::directory_iterator(user)) {
            if (common::UCase(f.filename().string()).rfind("FRAME.", 0) == 0) {
                set.push_back(f);
            }
        }
        for (const fs::path& f : set) {
            fs::remove(f);
        }
    }
}

// New and Save As over many files of the name: the question names every
// entry a user made there (load cases, their backups, group sets, design
// data, the kept text, options) however many results stand beside them, and
// after Yes the message of the save names each one it removed: those the new
// model's own replace are named by the question alone.
TEST_F(FileCommands, NewAndSaveAsNameEveryEntryTheyRemove)
{
    const std::vector<std::string> entries = {"frame.BAK.L1", "frame.G1",  "frame.L1",
                                              "frame.L2",     "frame.L3",  "frame.MLA",
                                              "frame.UPT",    "frame.dm1", "frame.win"};
    for (const bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs ? "Save As" : "New");
        const std::string a = BuildPortal("A");
        Open(a + ".XYZ");
        for (const std::string& f : entries) {
            WriteText(user / f, "entered\r\n");
        }
        for (int n = 1; n <= 12; ++n) {
            WriteText(user / ("frame.R" + std::to_string(n)), "results");
        }
        prompter = common::ScriptedPrompter();
        prompter.QueueAnswer(common::Answer::Yes);
        window.files.push_back((user / "frame").string());
        if (saveAs) {
            FileSaveAs(*session, 1);
        } else {
            FileNew(*session);
        }
        const auto& log = prompter.Log();
        ASSERT_GE(log.size(), 2u);
        for (const std::string& f : entries) {
            EXPECT_NE(log.front().text.find("\n" + f + "\n"), std::string::npos) << f << "\n"
                                                                                 << log.front().text;
            // Gone, it is named; or the new model's own stands in its place.
            if (!fs::exists(user / f)) {
                EXPECT_NE(log.back().text.find("\n" + f), std::string::npos) << f << "\n" << log.back().text;
            } else {
                EXPECT_NE(ReadText(user / f), "entered\r\n") << f;
            }
        }
        model::LockModel(store, model::kLockRelease, prompter);
        for (const fs::path& f : std::vector<fs::path>(fs::directory_iterator(user), {})) {
            if (f.filename().string().rfind("frame.", 0) == 0) {
                fs::remove(f);
            }
        }
    }
}

// The user folder's name files belong to no set: a model called BATCH neither
// asks about BATCH.NAM nor removes it, by New or by Save As over it.
TEST_F(FileCommands, NameFilesAreNoFilesOfASet)
{
    const std::string a = BuildPortal("A");
    Open(a + ".XYZ");
    const std::string names = ReadText(user / "MODEL.NAM");
    WriteText(user / "BATCH.NAM", names);
    prompter = common::ScriptedPrompter();
    window.files.push_back((user / "batch").string());
    FileNew(*session);
    EXPECT_TRUE(prompter.Log().empty());
    EXPECT_EQ(store.ModelPath, (user / "batch").string());

    Open(a + ".XYZ");
    prompter = common::ScriptedPrompter();
    prompter.QueueAnswer(common::Answer::Yes);
    window.files.push_back((user / "batch").string());
    FileSaveAs(*session, 1);
    EXPECT_EQ(prompter.Log().front().text, "Model Already Exists - Overwrite Existing Model");
    EXPECT_EQ(store.ModelPath, (user / "batch").string());
    EXPECT_EQ(ReadText(user / "BATCH.NAM"), names);
}

TEST_F(FileCommands, SaveAsCopiesWithOrWithoutTheCopyProgram)
{
    const fs::path other = root / "other.v2";
    fs::create_directories(other);
    const std::string a = BuildPortal("A");
    Open(a + ".XYZ");
    ASSERT_TRUE(SwitchTask(*session, kTaskModelDefinition));
    WriteText(user / "A.L1", "loads\r\n");
    WriteText(user / "A.R1", "results\r\n");

    // Without the copy program the model is saved under the new name with
    // the load case, and the message names the files that stay with the old
    // model.
    window.files.push_back((other / "B.XYZ").string());
    FileSaveAs(*session, 1);
    const std::string b = (other / "B").string();
    EXPECT_EQ(store.ModelPath, b);
    EXPECT_TRUE(fs::exists(b + ".XYZ"));
    EXPECT_EQ(ReadText(other / "B.L1"), "loads\r\n");
    EXPECT_TRUE(Locked(b));
    EXPECT_FALSE(Locked(a));
    EXPECT_EQ(window.descriptionsShown, 1);
    const std::string told = prompter.Messages().back();
    EXPECT_EQ(told.rfind("The model is saved as B with the load cases", 0), 0u) << told;
    EXPECT_NE(told.find("the model copy program " + (program / "Havlin").string()), std::string::npos)
        << told;
    EXPECT_EQ(told.find("\nA.L1"), std::string::npos) << told;
    EXPECT_NE(told.find("\nA.R1"), std::string::npos) << told;
    EXPECT_EQ(told.find(".XYZ"), std::string::npos) << told;

    // The copy program records its argument and copies the load case.
    WriteProgram("Havlin", "#!/bin/sh\necho \"$1\" > \"" + (root / "havlin.arg").string() + "\"\ncp \"" + a +
                               ".L1\" \"" + (other / "C.L1").string() + "\"\n");
    const std::size_t said = prompter.Messages().size();
    window.files.push_back((other / "C").string());  // no extension, in a folder with a "."
    FileSaveAs(*session, 1);
    const std::string c = (other / "C").string();
    EXPECT_EQ(ReadText(root / "havlin.arg"), b + "/" + c + "/\n");
    EXPECT_EQ(store.ModelPath, c);
    EXPECT_TRUE(fs::exists(c + ".XYZ"));
    EXPECT_TRUE(fs::exists(other / "C.L1"));
    EXPECT_TRUE(Locked(c));
    EXPECT_EQ(session->Caption, "Kestrav  Model:C");
    EXPECT_EQ(common::ReadNameFile(user / "MODEL.NAM").ModelPath, c);
    EXPECT_EQ(prompter.Messages().size(), said);

    // Onto the current model's own name, in any letter case.
    window.files.push_back(common::UCase(c) + ".xyz");
    FileSaveAs(*session, 1);
    EXPECT_EQ(prompter.Messages().back(), "Use Save in Definition TASK to save Current Model");
    EXPECT_EQ(store.ModelPath, c);
}

// Save As without the copy program carries the model's own files, and its
// message names every file it leaves, by why it is left.
TEST_F(FileCommands, SaveAsCarriesTheModelsOwnFilesAndNamesEveryFileLeft)
{
    const fs::path other = root / "other";
    fs::create_directories(other);
    const std::string a = BuildPortal("A");
    Open(a + ".XYZ");
    ASSERT_TRUE(SwitchTask(*session, kTaskModelDefinition));
    const std::vector<std::string> carried = {".UCOP",    ".DC1",    ".DC2", ".win", ".wav", ".BAK.L1",
                                              ".BAK.ECI", ".UDGEOM", ".XIS", ".pdf", ".L1"};
    for (const std::string& ext : carried) {
        WriteText(a + ext, "own " + ext + "\r\n");
    }
    std::vector<std::string> results;
    for (int c = 1; c <= 12; ++c) {
        results.push_back("A.R" + std::to_string(c));
        WriteText(user / results.back(), "results\r\n");
    }
    WriteText(a + ".MOD", "archive");
    WriteText(a + ".XLog", "history");

    window.files.push_back((other / "B.XYZ").string());
    FileSaveAs(*session, 1);
    const std::string b = (other / "B").string();
    ASSERT_EQ(store.ModelPath, b);
    for (const std::string& ext : carried) {
        EXPECT_EQ(ReadText(b + ext), "own " + ext + "\r\n") << ext;
    }
    const std::string told = prompter.Messages().back();
    const std::size_t analysis = told.find("These files of A were not copied");
    const std::size_t own = told.find("These files of A stay with it alone");
    ASSERT_NE(analysis, std::string::npos) << told;
    ASSERT_NE(own, std::string::npos) << told;
    EXPECT_EQ(told.find("more"), std::string::npos) << told;
    // Every name, one a line: those that stay with the old model alone, then
    // the prepared and result files.
    EXPECT_LT(own, analysis) << told;
    for (const std::string& name : results) {
        const std::size_t at = told.find("\n" + name);
        EXPECT_TRUE(at != std::string::npos && at > analysis) << name << ": " << told;
    }
    for (const char* name : {"\nA.MOD", "\nA.XLog"}) {
        const std::size_t at = told.find(name);
        EXPECT_TRUE(at > own && at < analysis) << name << ": " << told;
    }
    EXPECT_EQ(told.find("could not be copied"), std::string::npos) << told;
    for (const std::string& ext : carried) {
        EXPECT_EQ(told.find("A" + ext), std::string::npos) << ext << ": " << told;
    }
}

// The files of a model set under `modelPath` (ext -> bytes), its working
// files (".~") left out. In the texts the model's name and its save date and
// time read as "<name>" and "<when>": they are the save's, not the model's.
std::map<std::string, std::string> SetFiles(const std::string& modelPath)
{
    std::map<std::string, std::string> files;
    const std::string model = fs::path(modelPath).filename().string();
    const std::regex when("(DATE,|TIME,)?[0-9]{2}[/:][0-9]{2}[/:][0-9]{2,4}");
    for (const auto& f : fs::directory_iterator(fs::path(modelPath).parent_path())) {
        const std::string file = f.path().filename().string();
        if (file.rfind(model + ".", 0) != 0 || file.rfind(model + ".~", 0) == 0) {
            continue;
        }
        std::string bytes = testing_support::TempFolder::Read(f.path());
        const std::string ext = file.substr(model.size());
        if (ext == ".MDL" || ext == ".XSZ") {
            std::string text;
            common::TextReader lines = common::TextReader::FromString(bytes);
            while (const std::optional<std::string> line = lines.ReadLine()) {
                text += *line == model || *line == "NAME," + model ? std::string("<name>")
                        : std::regex_match(*line, when)            ? std::string("<when>")
                                                                   : *line;
                text += "\n";
            }
            bytes = text;
        }
        files[ext] = bytes;
    }
    return files;
}

// Save As carries every file of the model in hand: a Save with no edit after
// it, or a close and reopen and a Save, writes the records the model's own
// Save wrote under its old name, its pipework tables (GTABP, MTABP, MTABT in
// the text, the pipe's mass per metre in .XE1, .XPM and .XPL), its fittings,
// offsets and couples, and the user's entries with the rest.
TEST_F(FileCommands, SaveAsThenSaveOrReopenKeepsEveryRecord)
{
    const std::string a = BuildExample("A");
    // With a load case, member design data and a joint listing of the user's.
    fs::copy_file(fs::path(KESTRAV_SOURCE_DIR) / "examples/frame.L1", a + ".L1");
    WriteText(a + ".ELN",
              "Member design data\r\nME, 1         3.000 1.000    3.000 1.000    3.000\r\n"
              "ME, 7         4.000 0.700    4.000 1.000    2.000\r\n");
    WriteText(a + ".ECI", "CN, 3  2  .025  .6 \r\n");
    Open(a + ".XYZ");
    ASSERT_TRUE(SwitchTask(*session, kTaskModelDefinition));
    ASSERT_EQ(FileSave(*session), SaveOutcome::Saved);
    const std::map<std::string, std::string> before = SetFiles(a);
    ASSERT_TRUE(SwitchTask(*session, kTaskPrimary));

    struct Row {
        const char* name;
        std::int16_t task;  // the task Save As is given in
        bool reopen;        // closed and opened again before the Save
    };
    const Row rows[] = {
        {"S1", kTaskModelDefinition, false},
        {"S2", kTaskModelDefinition, true},
        {"S3", kTaskPrimary, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Open(a + ".XYZ");
        if (row.task != kTaskPrimary) {
            ASSERT_TRUE(SwitchTask(*session, row.task));
        }
        const std::string b = (user / row.name).string();
        window.files.push_back(b + ".XYZ");
        FileSaveAs(*session, 1);
        ASSERT_EQ(store.ModelPath, b);
        if (row.reopen) {
            ASSERT_TRUE(SwitchTask(*session, kTaskPrimary));
            Open(b + ".XYZ");
            ASSERT_TRUE(SwitchTask(*session, kTaskModelDefinition));
        }
        ASSERT_EQ(FileSave(*session), SaveOutcome::Saved);
        const std::map<std::string, std::string> after = SetFiles(b);
        for (const auto& [ext, bytes] : before) {
            const auto it = after.find(ext);
            ASSERT_NE(it, after.end()) << ext;
            EXPECT_EQ(it->second, bytes) << ext;
        }
        // Save As gives the new model result indexes that name no result.
        for (const auto& [ext, bytes] : after) {
            EXPECT_TRUE(before.count(ext) == 1 || bytes.find_first_not_of('\0') == std::string::npos) << ext;
        }
        ASSERT_TRUE(SwitchTask(*session, kTaskPrimary));
    }

    // Pipework values edited in hand before the Save As are the new model's,
    // not those of the old model's file.
    Open(a + ".XYZ");
    ASSERT_TRUE(SwitchTask(*session, kTaskModelDefinition));
    const std::string edited = "GTABP,2,.003,12.5,1200,.05,120,0,0";
    EXPECT_TRUE(InterpretTypedLines(*session, edited, false).empty());
    const std::string c = (user / "S4").string();
    window.files.push_back(c + ".XYZ");
    FileSaveAs(*session, 1);
    ASSERT_EQ(store.ModelPath, c);
    EXPECT_NE(ReadText(c + ".MDL").find("\r\n" + edited + "\r\n"), std::string::npos) << ReadText(c + ".MDL");
    ASSERT_EQ(FileSave(*session), SaveOutcome::Saved);
    EXPECT_NE(ReadText(c + ".MDL").find("\r\n" + edited + "\r\n"), std::string::npos) << ReadText(c + ".MDL");
}

TEST_F(FileCommands, ArchiveOpenChecksWhatTheArchiverDid)
{
    const std::string a = BuildPortal("A");
    Open(a + ".XYZ");
    const fs::path archive = root / "JACKET.MOD";
    WriteText(archive, "archive");
    const fs::path unpacked = root / "unpacked";
    fs::create_directories(unpacked);

    // Without the archiver the current model stays as it is.
    Open(archive.string());
    EXPECT_EQ(prompter.Messages().back(), ProgramNotFoundMessage(program / "Tallamar"));
    EXPECT_EQ(store.ModelPath, a);
    EXPECT_TRUE(Locked(a));

    // An archiver that fails: nothing is rebuilt or saved.
    WriteProgram("Tallamar", "#!/bin/sh\nexit 3\n");
    Open(archive.string());
    EXPECT_TRUE(window.archiveTimer);
    WaitForArchive();
    EXPECT_NE(prompter.Messages().back().find("ended with code 3"), std::string::npos);
    EXPECT_EQ(session->DialogResult, 0);

    // One that ends without naming the model in MODEL.NAM.
    WriteProgram("Tallamar", "#!/bin/sh\nexit 0\n");
    Open(archive.string());
    WaitForArchive();
    EXPECT_NE(prompter.Messages().back().find("did not name the unpacked model"), std::string::npos);

    // One that unpacks: the text is interpreted and saved under MODEL.NAM's
    // name, whatever its NAME record says.
    const fs::path source = fs::path(KESTRAV_SOURCE_DIR) / "tests/shell/fixtures/portal.mdl";
    const std::string jacket = (unpacked / "JACKET").string();
    WriteProgram("Tallamar", "#!/bin/sh\necho \"$1\" > \"" + (root / "tallamar.arg").string() + "\"\ncp \"" +
                                 source.string() + "\" \"" + jacket + ".MDL\"\nprintf '" + jacket +
                                 "\\r\\nJACKET\\r\\n" + unpacked.string() + "\\r\\n\\r\\n\\r\\n\\r\\n' > \"" +
                                 (user / "MODEL.NAM").string() + "\"\n");
    Open(archive.string());
    WaitForArchive();
    EXPECT_EQ(ReadText(root / "tallamar.arg"), "2/" + archive.string() + "//\n");
    EXPECT_EQ(store.ModelPath, jacket);
    EXPECT_EQ(store.NodeCount, 4);
    EXPECT_TRUE(fs::exists(jacket + ".XYZ"));
    EXPECT_FALSE(fs::exists(unpacked / "portal.XYZ"));
    EXPECT_EQ(session->DialogResult, 1);
    EXPECT_EQ(RecentModels(session->settings).front(), jacket);
}

TEST_F(FileCommands, DeleteModelKeepsTheArchive)
{
    const std::string a = BuildPortal("A");
    const std::string b = BuildPortal("AB");
    WriteText(a + ".MOD", "archive");
    Open(a + ".XYZ");

    // Purge Results deletes the analysis files only after a Yes.
    WriteText(a + ".R1", "results");
    prompter.QueueAnswer(common::Answer::No);
    PurgeResults(*session);
    EXPECT_TRUE(fs::exists(a + ".R1"));
    prompter.QueueAnswer(common::Answer::Yes);
    PurgeResults(*session);
    EXPECT_FALSE(fs::exists(a + ".R1"));
    EXPECT_TRUE(fs::exists(a + ".XYZ"));

    prompter.QueueAnswer(common::Answer::No);
    DeleteModel(*session);
    EXPECT_TRUE(fs::exists(a + ".XYZ"));

    prompter.QueueAnswer(common::Answer::Yes);
    DeleteModel(*session);
    EXPECT_FALSE(fs::exists(a + ".XYZ"));
    EXPECT_FALSE(fs::exists(a + ".MDL"));
    EXPECT_TRUE(fs::exists(a + ".MOD"));
    EXPECT_TRUE(fs::exists(b + ".XYZ"));  // another model whose name starts alike
    EXPECT_FALSE(common::FileExistsNoCase(user / "MODEL.NAM"));
    EXPECT_FALSE(session->controls.Enabled("mnuTSK"));
    EXPECT_EQ(store.ModelPath, a);
}

// A companion stand-in that writes what it was given to `file`. The text goes
// to a scratch name first and is renamed, so a reader never sees the file
// created but not yet written.
std::string ArgumentWriter(const fs::path& file, const std::string& what)
{
    const std::string part = file.string() + ".part";
    return "#!/bin/sh\necho \"" + what + "\" > \"" + part + "\"\nmv \"" + part + "\" \"" + file.string() +
           "\"\n";
}

// The text of a file that a program not awaited writes; empty when it has not
// appeared within ten seconds (a loaded machine may start programs slowly).
std::string AwaitText(const fs::path& file)
{
    for (int i = 0; i < 1000 && !fs::exists(file); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fs::exists(file) ? testing_support::TempFolder::Read(file) : std::string();
}

TEST_F(FileCommands, MissingCompanionsAreToldAndNothingElse)
{
    struct Case {
        Companion c;
        std::string message;
    };
    const Case cases[] = {
        {Companion::Tuvenn, "Module not available\n\n" + (program / "Tuvenn").string()},
        {Companion::Pendral, "Application NOT Found"},
        {Companion::Vintrel, "Application NOT Found"},
        {Companion::Roskel, ProgramNotFoundMessage(program / "Roskel")},
        {Companion::Sendrik, ProgramNotFoundMessage(program / "Sendrik")},
        {Companion::Ockenby, ProgramNotFoundMessage(program / "Ockenby")},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(StartCompanion(*session, c.c));
        EXPECT_EQ(prompter.Messages().back(), c.message);
    }

    // A present program gets its command line.
    store.ModelPath = "/u/FRAME";
    store.LoadCaseText = "3";
    WriteProgram("Keswal", ArgumentWriter(root / "keswal.arg", "$1"));
    EXPECT_TRUE(StartCompanion(*session, Companion::Keswal));
    EXPECT_EQ(AwaitText(root / "keswal.arg"), "/u/FRAME.L3/Section 1/1/1/\n");

    // The graph program takes the file extension as one argument.
    EXPECT_FALSE(StartGraphProgram(*session, "~URCPlot"));
    EXPECT_EQ(prompter.Messages().back(), "Application NOT Found");
    WriteProgram("Vintrel", ArgumentWriter(root / "vintrel.arg", "$#:$1"));
    EXPECT_TRUE(StartGraphProgram(*session, "~LProf/L/"));
    EXPECT_EQ(AwaitText(root / "vintrel.arg"), "1:~LProf/L/\n");
    store.ModelPath.clear();
}

TEST_F(FileCommands, RunApplicationRemembersOnlyWhatStarted)
{
    session->RunCommandLine = "old";
    prompter.QueueText(std::string());
    RunApplication(*session);
    EXPECT_EQ(session->RunCommandLine, "old");

    prompter.QueueText(std::string("no-such-program-here --x"));
    RunApplication(*session);
    EXPECT_EQ(prompter.Messages().back(), "Application NOT Found");
    EXPECT_EQ(session->RunCommandLine, "old");

    prompter.QueueText(std::string("true a b"));  // found on the PATH
    RunApplication(*session);
    EXPECT_EQ(session->RunCommandLine, "true a b");
}

}  // namespace
}  // namespace shelltest
