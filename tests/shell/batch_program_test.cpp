// Pelgrave's batch mode "I" run as its own program, without a display: the
// example becomes a saved model set and the exit status is 0; a broken
// definition text names its line, exits non-zero and writes nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "app/model/store/model_lock.h"
#include "app/session/model_commands.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

class BatchProgram : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The real program in the test's own program folder, beside its install.ini.
        fs::remove(program / "Pelgrave");
        const fs::path built = fs::path(KESTRAV_PROGRAM_DIR) / "Pelgrave";
        ASSERT_TRUE(fs::exists(built)) << built;
        std::error_code ec;
        fs::create_hard_link(built, program / "Pelgrave", ec);
        if (ec) {
            fs::copy_file(built, program / "Pelgrave");
        }
    }

    // Runs "Pelgrave <args>" in the user folder with no display at all;
    // returns the exit status and leaves standard error in `err`.
    int Run(const std::string& args)
    {
        const std::string command =
            "cd '" + user.string() +
            "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM KESTRAV_CONFIG_HOME='" +
            config.string() + "' '" + (program / "Pelgrave").string() + "' " + args + " 2> '" +
            (root / "stderr.txt").string() + "' > /dev/null";
        const int status = std::system(command.c_str());
        err = ReadText(root / "stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void Batch(const std::string& name)
    {
        common::WriteNameFile(user / "BATCH.NAM", {(user / name).string(), name, user.string()});
    }

    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(user)) {
            out[e.path().filename().string()] = ReadText(e.path());
        }
        return out;
    }

    // The example's definition text with its elements, as frame.mdl.
    void WriteFrameText() const
    {
        std::string text;
        for (const char* part : {"frame.mdl", "frame_elements.mdl"}) {
            const fs::path f = fs::path(KESTRAV_SOURCE_DIR) / "examples" / part;
            if (fs::exists(f)) {
                text += ReadText(f);
            }
        }
        WriteText(user / "frame.mdl", text);
    }

    std::string err;
};

TEST_F(BatchProgram, ExampleBecomesAModelSet)
{
    fs::copy_file(fs::path(KESTRAV_SOURCE_DIR) / "examples" / "frame.mdl", user / "frame.mdl");
    Batch("frame");
    EXPECT_EQ(Run("I"), 0) << err;
    for (const char* ext : {".XYZ", ".XSZ", ".XEC", ".XEL", ".MDL", ".MLA"}) {
        EXPECT_TRUE(fs::exists(user / (std::string("frame") + ext))) << ext;
    }
    EXPECT_FALSE(fs::exists(user / "frame.~US"));
    // The saved set reads back.
    Start();
    store.ModelPath = (user / "frame").string();
    store.InitModelStore();
    ASSERT_TRUE(shell::ReadCurrentModel(*session, model::kLockQuiet));
    EXPECT_EQ(store.NodeCount, 13);
    model::LockModel(store, model::kLockRelease, prompter);
}

TEST_F(BatchProgram, BrokenTextNamesItsLineAndWritesNothing)
{
    std::string text = ReadText(fs::path(KESTRAV_SOURCE_DIR) / "tests/shell/fixtures/portal.mdl");
    text.insert(text.find("E,2,2,3"), "XYZZY,7\r\n");  // becomes line 18
    WriteText(user / "portal.mdl", text);
    WriteText(user / "portal.XEP", std::string(48, '\1'));
    Batch("portal");
    const auto before = Files();
    EXPECT_NE(Run(" i "), 0);
    EXPECT_NE(err.find("line 18"), std::string::npos) << err;
    EXPECT_NE(err.find("XYZZY"), std::string::npos) << err;
    EXPECT_EQ(Files(), before);
}

TEST_F(BatchProgram, ATextThatDefinesNothingSavesNothing)
{
    for (const char* text : {"", "\r\n\r\n", "END OF DATA\r\n"}) {
        SCOPED_TRACE(text);
        WriteText(user / "empty.mdl", text);
        Batch("empty");
        const auto before = Files();
        EXPECT_NE(Run("I"), 0);
        EXPECT_NE(err.find("defines nothing"), std::string::npos) << err;
        EXPECT_EQ(Files(), before);
    }
}

// The user's text is saved and kept as .MLA; written again under the user's
// spelling beside the saved .MDL, the newer text is the one read and kept.
TEST_F(BatchProgram, TheTextWrittenLastIsReadAndKept)
{
    const std::string first = ReadText(fs::path(KESTRAV_SOURCE_DIR) / "examples/portal_frame.mdl");
    WriteText(user / "pf.mdl", first);
    Batch("pf");
    ASSERT_EQ(Run("I"), 0) << err;
    EXPECT_EQ(ReadText(user / "pf.MLA"), first);
    ASSERT_TRUE(fs::exists(user / "pf.MDL"));

    std::string second = first;
    second.replace(second.find("N,3,6,4,0"), 9, "N,3,9,4,0");
    WriteText(user / "pf.mdl", second);
    fs::last_write_time(user / "pf.mdl", fs::last_write_time(user / "pf.MDL") + std::chrono::seconds(5));
    ASSERT_EQ(Run("I"), 0) << err;
    EXPECT_NE(err.find("pf.mdl is newer than pf.MDL"), std::string::npos) << err;
    EXPECT_EQ(ReadText(user / "pf.MLA"), second);
    Start();
    store.ModelPath = (user / "pf").string();
    store.InitModelStore();
    ASSERT_TRUE(shell::ReadCurrentModel(*session, model::kLockQuiet));
    EXPECT_EQ(store.NodeX[3], 9.0f);
    model::LockModel(store, model::kLockRelease, prompter);
}

// Two spellings written at the same moment cannot be told apart: both are
// named, nothing is written. A hand-written spelling older than the saved
// text is not read, and the save leaves it as it stands.
TEST_F(BatchProgram, SpellingsThatCannotBeToldApartAreRefused)
{
    const std::string text = ReadText(fs::path(KESTRAV_SOURCE_DIR) / "examples/portal_frame.mdl");
    for (int newerCanonical : {1, 0}) {
        SCOPED_TRACE(newerCanonical);
        WriteText(user / "pf.mdl", text);
        WriteText(user / "pf.MDL", text);
        fs::last_write_time(user / "pf.MDL",
                            fs::last_write_time(user / "pf.mdl") + std::chrono::seconds(newerCanonical));
        Batch("pf");
        const auto before = Files();
        if (newerCanonical == 1) {
            EXPECT_EQ(Run("I"), 0) << err;
            EXPECT_NE(err.find("pf.MDL is newer than pf.mdl: pf.MDL was read."), std::string::npos) << err;
            EXPECT_EQ(ReadText(user / "pf.mdl"), text);
            continue;
        }
        EXPECT_EQ(Run("I"), 1);
        EXPECT_NE(err.find("pf.MDL and pf.mdl"), std::string::npos) << err;
        EXPECT_EQ(Files(), before);
    }
}

// The batch reads the model's own text by the name the save writes it under:
// never another model's text whose name differs only in letter case, nor a
// user's copy of another spelling beside it, and a user's edit that no save
// has read is read or refused naming both, never passed over. Each row is
// judged from the folder: the node the saved set holds, the files of the
// other spellings byte for byte.
TEST_F(BatchProgram, ReadsItsOwnModelsTextByTheNameItWrites)
{
    const std::string first = ReadText(fs::path(KESTRAV_SOURCE_DIR) / "examples/portal_frame.mdl");
    std::string second = first;
    second.replace(second.find("N,3,6,4,0"), 9, "N,3,9,4,0");
    // Saves `name` from a text of its own spelling, then gives `later` a
    // time after every file the save wrote.
    auto saved = [&](const std::string& name, const std::string& text) {
        WriteText(user / (name + ".mdl"), text);
        Batch(name);
        ASSERT_EQ(Run("I"), 0) << err;
    };
    auto later = [&](const std::string& file, const std::string& than, int seconds) {
        fs::last_write_time(user / file, fs::last_write_time(user / than) + std::chrono::seconds(seconds));
    };
    struct Row {
        const char* what;
        std::string model;
        std::function<void()> beside;     // the folder as the user leaves it
        std::vector<std::string> others;  // files the run leaves byte for byte
        int status;
        float x3;  // node 3's x in the set the run leaves
        std::string said;
    };
    const Row rows[] = {
        {"another model whose name differs in letter case, saved since",
         "PF",
         [&] {
             saved("PF", second);
             saved("pf", first);
             later("pf.MDL", "PF.MDL", 5);
         },
         {"pf.MDL", "pf.mdl", "pf.MLA", "pf.XYZ"},
         0,
         9.0f,
         ""},
        {"a user's newer copy under the model's name in capitals",
         "frame",
         [&] {
             saved("frame", first);
             WriteText(user / "FRAME.MDL", second);
             later("FRAME.MDL", "frame.MDL", 5);
         },
         {"FRAME.MDL"},
         0,
         6.0f,
         ""},
        {"a user's edit that kept an older time",
         "pe",
         [&] {
             saved("pe", first);
             WriteText(user / "pe.mdl", second);
             later("pe.mdl", "pe.MDL", -5);
         },
         {"pe.mdl", "pe.MDL", "pe.MLA", "pe.XYZ"},
         1,
         6.0f,
         "The definition texts pe.MDL and pe.mdl differ"},
        {"a user's text the last save read, older than the saved one",
         "pd",
         [&] {
             saved("pd", second);
             later("pd.mdl", "pd.MDL", -5);
         },
         {"pd.mdl"},
         0,
         9.0f,
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.beside();
        std::map<std::string, std::string> before;
        for (const std::string& f : row.others) {
            before[f] = ReadText(user / f);
        }
        Batch(row.model);
        EXPECT_EQ(Run("I"), row.status) << err;
        EXPECT_NE(err.find(row.said), std::string::npos) << err;
        for (const auto& [f, bytes] : before) {
            EXPECT_EQ(ReadText(user / f), bytes) << f;
        }
        // Node 3's record of .XYZ: a 14-byte record a node, its flag and
        // then X.
        const std::string xyz = ReadText(user / (row.model + ".XYZ"));
        ASSERT_GE(xyz.size(), 3u * 14);
        float x3 = 0;
        std::memcpy(&x3, xyz.data() + 2 * 14 + 2, sizeof x3);
        EXPECT_EQ(x3, row.x3);
    }
}

// A text of properties alone is a model whose geometry is still to be drawn.
TEST_F(BatchProgram, ATextOfPropertiesAloneIsSaved)
{
    WriteText(user / "props.mdl",
              "UNIT,S.I. (m_kg_N_s)\r\nGTAB1,1,1,UB,254146,I, 0, 0\r\n"
              "GTAB2,1,0,0,.00374,5.54E-05,6.77E-06,9.6E-08\r\n"
              "MTAB,1,2.1E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\nEND OF DATA\r\n");
    Batch("props");
    ASSERT_EQ(Run("I"), 0) << err;
    Start();
    store.ModelPath = (user / "props").string();
    store.InitModelStore();
    ASSERT_TRUE(shell::ReadCurrentModel(*session, model::kLockQuiet));
    EXPECT_EQ(store.NodeCount, 0);
    EXPECT_EQ(store.GeomCount, 1);
    EXPECT_NEAR(store.MatE[1], 2.1e11f, 1e5);
    model::LockModel(store, model::kLockRelease, prompter);
}

TEST_F(BatchProgram, SectionRecordsReadTheLibraryOfTheUserFolder)
{
    // An I section of 300 x 150 with a 7 mm web and 11 mm flanges: area 57.64 cm2.
    WriteText(user / "UB.PRI",
              "Metric sections\r\nDesig  D  B  t  T ...\r\n"
              "  305  300 150 7 11 0 8500 620 567 82.7 15.3 57.64 0\r\n");
    std::string text = ReadText(fs::path(KESTRAV_SOURCE_DIR) / "tests/shell/fixtures/portal.mdl");
    const std::size_t at = text.find("E,2,2,3");
    WriteText(user / "portal.mdl", text.substr(0, at) + "SECT,UB,305,5\r\n" + text.substr(at));
    Batch("portal");
    ASSERT_EQ(Run("I"), 0) << err;
    Start();
    store.ModelPath = (user / "portal").string();
    store.InitModelStore();
    ASSERT_TRUE(shell::ReadCurrentModel(*session, model::kLockQuiet));
    EXPECT_EQ(store.GeomDesig[5], 305);
    EXPECT_EQ(store.GeomKind[5], "UB ");
    EXPECT_EQ(store.GeomShape[5], 'I');
    EXPECT_NEAR(store.GeomArea[5], 57.64e-4, 1e-8);
    EXPECT_NEAR(store.GeomIz[5], 8500e-8, 1e-10);
    EXPECT_NEAR(store.GeomShearAreaY[5], 300 * 7e-6, 1e-9);
    EXPECT_NEAR(store.GeomTorsionStressMod[5], 15.3e-8 / 0.011, 1e-10);
    EXPECT_EQ(store.GeomType[5], 4);
    model::LockModel(store, model::kLockRelease, prompter);
}

// A section of the starter library that the installation hands to a new
// user folder, taken into a model and saved, reads back with modeldump.
TEST_F(BatchProgram, StarterLibrarySectionIsSavedWithTheModel)
{
    fs::copy_file(fs::path(KESTRAV_PROGRAM_DIR).parent_path() / "kestrav" / "IPE.PRI", user / "IPE.PRI");
    std::string text = ReadText(fs::path(KESTRAV_SOURCE_DIR) / "tests/shell/fixtures/portal.mdl");
    const std::size_t at = text.find("E,2,2,3");
    WriteText(user / "portal.mdl", text.substr(0, at) + "SECT,IPE,200,5\r\n" + text.substr(at));
    Batch("portal");
    ASSERT_EQ(Run("I"), 0) << err;
    const fs::path dump = root / "dump.txt";
    const std::string command = "'" + (fs::path(KESTRAV_PROGRAM_DIR) / "modeldump").string() + "' '" +
                                (user / "portal").string() + "' > '" + dump.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string out = ReadText(dump);
    const std::size_t line = out.find("\nGeom 5: ");
    ASSERT_NE(line, std::string::npos) << out;
    const std::string geom = out.substr(line + 1, out.find('\n', line + 1) - line - 1);
    for (const char* expected :
         {"kind \"IPE\"", "desig 200", "area 0.0028484", "iy 1.4237E-06", "iz 1.9432E-05"}) {
        EXPECT_NE(geom.find(expected), std::string::npos) << expected << " in " << geom;
    }
}

TEST_F(BatchProgram, SectionMissingFromTheLibraryFailsTheRun)
{
    WriteText(user / "UB.PRI",
              "Metric sections\r\nDesig  D  B  t  T ...\r\n"
              "  305  300 150 7 11 0 8500 620 567 82.7 15.3 57.64 0\r\n");
    std::string text = ReadText(fs::path(KESTRAV_SOURCE_DIR) / "tests/shell/fixtures/portal.mdl");
    const std::size_t at = text.find("E,2,2,3");
    WriteText(user / "portal.mdl", text.substr(0, at) + "SECT,UB,999,5\r\n" + text.substr(at));
    WriteText(user / "portal.XEP", std::string(48, '\1'));
    Batch("portal");
    const auto before = Files();
    EXPECT_NE(Run("I"), 0);
    EXPECT_NE(err.find("999"), std::string::npos) << err;
    EXPECT_EQ(Files(), before);
}

TEST_F(BatchProgram, NameRecordDoesNotRedirectTheSave)
{
    // The text calls itself "portal"; BATCH.NAM names "target".
    fs::copy_file(fs::path(KESTRAV_SOURCE_DIR) / "tests/shell/fixtures/portal.mdl", user / "target.mdl");
    Batch("target");
    EXPECT_EQ(Run("I"), 0) << err;
    EXPECT_TRUE(fs::exists(user / "target.XYZ"));
    EXPECT_FALSE(fs::exists(user / "portal.XYZ"));
    EXPECT_EQ(common::ReadNameFile(user / "MODEL.NAM").ModelName, "target");
}

// While another program writes the model, the run waits for it before it
// touches a file of the model, and then goes on.
TEST_F(BatchProgram, WaitsForAnotherWriterOfTheModel)
{
    fs::copy_file(fs::path(KESTRAV_SOURCE_DIR) / "tests/shell/fixtures/portal.mdl", user / "portal.mdl");
    Batch("portal");
    auto other = std::make_unique<model::ModelWriteLock>((user / "portal").string());
    std::atomic<int> status{-2};
    std::thread run([&] { status = Run("I"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(status, -2);
    EXPECT_FALSE(fs::exists(user / "portal.XYZ"));
    EXPECT_FALSE(fs::exists(user / "portal.~OF"));
    other.reset();
    run.join();
    EXPECT_EQ(status, 0) << err;
    EXPECT_TRUE(fs::exists(user / "portal.XYZ"));
    EXPECT_FALSE(fs::exists(user / "portal.~WL"));
}

TEST_F(BatchProgram, LoadCombinationWritesTheMergedCase)
{
    // The example with its elements, and its load case 1 taken 1.5 times by
    // combination 3.
    WriteFrameText();
    fs::copy_file(fs::path(KESTRAV_SOURCE_DIR) / "examples" / "frame.L1", user / "frame.L1");
    WriteText(user / "frame.C3", "1\r\n1             1.5 \r\nFactored\r\n");
    Batch("frame");
    ASSERT_EQ(Run("I"), 0) << err;

    EXPECT_EQ(Run("L/3/12/Factored/"), 0) << err;
    const std::string merged = ReadText(user / "frame.L12");
    EXPECT_NE(merged.find("LCASE,12\r\n"), std::string::npos) << merged;
    EXPECT_NE(merged.find("ACCEL,0,-14.715,0\r\n"), std::string::npos) << merged;
    EXPECT_FALSE(fs::exists(user / "frame.~US"));

    // A combination that does not exist leaves the case as it was.
    EXPECT_NE(Run("L/4/12/Missing/"), 0);
    EXPECT_EQ(ReadText(user / "frame.L12"), merged);
}

// A merge refused by a line of one of its cases says what to do, naming the
// file and the line, and leaves the folder as it was: no case written and no
// working file of the model left behind; a merge done leaves none either.
TEST_F(BatchProgram, ARefusedLoadCombinationSaysWhatToDoAndLeavesTheFolderAsItWas)
{
    WriteFrameText();
    WriteText(user / "frame.L1", "LCASE,1\r\nNF,2,0,-10,0,0,0,0,0\r\nUDL,2,0,-5000,0,one\r\nEND OF FILE\r\n");
    WriteText(user / "frame.L2", "LCASE,2\r\nNF,2,0,-10,0,0,0,0,0\r\nEND OF FILE\r\n");
    WriteText(user / "frame.C3", "1\r\n1             1.5 \r\nFactored\r\n");
    WriteText(user / "frame.C4", "1\r\n2             1.5 \r\nFactored\r\n");
    Batch("frame");
    ASSERT_EQ(Run("I"), 0) << err;
    fs::remove(user / "frame.~OF");
    const auto before = Files();

    EXPECT_NE(Run("L/3/12/Factored/"), 0);
    EXPECT_NE(err.find("Load Case 1 not read - mend frame.L1 at the line named and run the merge again:\n"
                       "frame.L1 line 3: field 5 is not a number: \"one\""),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("open it again"), std::string::npos) << err;
    EXPECT_EQ(Files(), before);

    EXPECT_EQ(Run("L/4/12/Factored/"), 0) << err;
    EXPECT_TRUE(fs::exists(user / "frame.L12"));
    EXPECT_FALSE(fs::exists(user / "frame.~OF"));
}

TEST_F(BatchProgram, FailuresExitNonZero)
{
    EXPECT_NE(Run("I"), 0);  // no BATCH.NAM
    EXPECT_NE(err.find("BATCH.NAM"), std::string::npos) << err;
    Batch("absent");
    EXPECT_NE(Run("I"), 0);
    EXPECT_NE(err.find("absent.MDL"), std::string::npos) << err;
    EXPECT_NE(Run("L/3/12/Storm/"), 0);
    WriteText(program / "install.ini", "[Setup]\n");
    EXPECT_NE(Run("I"), 0);
    EXPECT_NE(err.find("Kestrav not registered"), std::string::npos) << err;
}

// Ended by a signal, the program leaves no lock behind: the next start does
// not find the model locked.
TEST_F(BatchProgram, EndedBySignalTheModelIsNotLeftLocked)
{
    Start();
    const std::string model = BuildPortal();
    const fs::path lock = model + ".~US";
    for (int sig : {SIGTERM, SIGINT}) {
        ASSERT_FALSE(fs::exists(lock));
        const fs::path pidFile = root / "pid.txt";
        const std::string command =
            "cd '" + user.string() + "' && env QT_QPA_PLATFORM=offscreen KESTRAV_CONFIG_HOME='" +
            config.string() + "' '" + (program / "Pelgrave").string() + "' '" + model +
            "' > /dev/null 2>&1 < /dev/null & echo $! > '" + pidFile.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const pid_t pid = pid_t(std::stol(ReadText(pidFile)));
        for (int i = 0; i < 2000 && !fs::exists(lock); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!fs::exists(lock)) {
            ::kill(pid, SIGKILL);
            FAIL() << "the program did not lock the model";
        }
        ::kill(pid, sig);
        for (int i = 0; i < 1000 && fs::exists(lock); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(fs::exists(lock)) << sig;
        ::kill(pid, SIGKILL);
    }
}

}  // namespace
}  // namespace shelltest
