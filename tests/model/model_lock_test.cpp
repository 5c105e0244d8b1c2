/*
 * Tests the locking of a model through its .~US file and the removal of analysis results that lie
 * beside it. LockModel also prepares the offset scratch file, so the lock tests check its size and
 * contents too. DeleteAnalysisFiles picks files by the exact form of their names and resets the
 * two named-set index files. The tests share a fixture with a temporary folder, a store whose
 * model path points into it, and a prompter that collects the messages.
 */
#include "app/model/store/model_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/prompter.h"
#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using model::DeleteAnalysisFiles;
using model::LockModel;
using model::ModelStore;
using testing_support::TempFolder;

// The capacities are small so that the file sizes can be worked out by hand: 40 elements give 40 *
// 30 = 1200 bytes of offsets, and 9 named sets give 9 + 1 = 10 index records.
class ModelFilesTest : public ::testing::Test {
protected:
    ModelFilesTest()
    {
        model::Capacities caps;
        caps.MaxElems = 40;
        caps.MaxNamedSets = 9;
        store.SetCapacities(caps);
        store.InitModelStore();
        // The model path has no extension; the file names come from adding one, as in "frame.~US".
        // No model file needs to exist for these tests.
        store.ModelPath = (folder.Path() / "frame").string();
    }

    bool Exists(const std::string& name) const { return fs::exists(folder / name); }

    // Declared before the store and so destroyed after it: the store can give up its open offset
    // file before the folder goes.
    TempFolder folder;
    ModelStore store;
    common::ScriptedPrompter prompter;
};

using ModelLock = ModelFilesTest;

TEST_F(ModelLock, WarnsOnceWhenTheModelIsAlreadyLockedAndStillOpensIt)
{
    // A second store in the same process stands for the other session. It needs no more than the
    // same model path.
    ModelStore other;
    other.ModelPath = store.ModelPath;
    ASSERT_TRUE(LockModel(other, model::kLockQuiet, prompter));
    EXPECT_TRUE(LockModel(store, model::kLockWarn, prompter));
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"This model maybe opened by another Kestrav"});
    EXPECT_TRUE(Exists("frame.~US"));
    EXPECT_TRUE(store.OffsetFile.IsOpen());
    // Each keeps its offsets in a file of its own.
    EXPECT_NE(model::OffsetScratchFile(store), model::OffsetScratchFile(other));

    // Either one ending leaves the lock to the other; the last removes it.
    EXPECT_TRUE(LockModel(other, model::kLockRelease, prompter));
    EXPECT_TRUE(Exists("frame.~US"));
    EXPECT_TRUE(LockModel(store, model::kLockRelease, prompter));
    EXPECT_FALSE(Exists("frame.~US"));
}

TEST_F(ModelLock, ALockFileNobodyHoldsIsToldAsLeftByAnEndedSession)
{
    // The file exists but no store holds it, which is what tells a leftover lock from one in use;
    // the message differs from the one in the test before.
    folder.Write("frame.~US", "");
    EXPECT_TRUE(LockModel(store, model::kLockWarn, prompter));
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{model::kModelLeftLockedMessage});
    // Taken over: locking its own model again says nothing more.
    EXPECT_TRUE(LockModel(store, model::kLockWarn, prompter));
    // The count is still 1 from the first call, since the prompter keeps its messages across
    // calls.
    EXPECT_EQ(prompter.Messages().size(), 1u);
    EXPECT_TRUE(LockModel(store, model::kLockRelease, prompter));
    EXPECT_FALSE(Exists("frame.~US"));
}

TEST_F(ModelLock, ReleaseThenLockAgainGivesNoWarning)
{
    ASSERT_TRUE(LockModel(store, model::kLockQuiet, prompter));
    EXPECT_TRUE(Exists("frame.~US"));
    EXPECT_EQ(fs::file_size(folder / "frame.~US"), 0u);

    EXPECT_TRUE(LockModel(store, model::kLockRelease, prompter));
    EXPECT_FALSE(Exists("frame.~US"));
    EXPECT_TRUE(LockModel(store, model::kLockRelease, prompter));  // nothing to release: no failure

    EXPECT_TRUE(LockModel(store, model::kLockWarn, prompter));
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(ModelLock, QuietLockDoesNotWarn)
{
    // The same leftover file that brings a message under kLockWarn must pass without one here.
    folder.Write("frame.~US", "");
    EXPECT_TRUE(LockModel(store, model::kLockQuiet, prompter));
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(ModelLock, OffsetScratchFileHoldsMaxElemsZeroRecordsAndKeepsALongerTail)
{
    // Offset records are 30 bytes long, so this file has 5 records more than the capacity of 40.
    // The nonzero filler shows which bytes the lock overwrites.
    const std::string old((40 + 5) * 30, '\xAB');
    folder.Write("frame.~OF", old);
    // Filled with nonzero values to prove that locking resets the record held in the store along
    // with the file.
    store.OffsetRecord = model::ElemOffsetRecord{3, 2, 1, 1, 1, 2, 1, 1, 1};
    ASSERT_TRUE(LockModel(store, model::kLockQuiet, prompter));
    // Closed first, because the test then reads the file by its path and not through the store.
    store.OffsetFile.Close();

    EXPECT_EQ(store.OffsetRecord, model::ElemOffsetRecord{});
    const std::string bytes = TempFolder::Read(folder / "frame.~OF");
    ASSERT_EQ(bytes.size(), old.size());
    // The first 1200 bytes are zeroed and the last 150 keep their filler: the file is overwritten
    // in place and not cut to length.
    EXPECT_EQ(bytes.substr(0, 40 * 30), std::string(40 * 30, '\0'));
    EXPECT_EQ(bytes.substr(40 * 30), std::string(5 * 30, '\xAB'));
}

TEST_F(ModelLock, DefaultCapacityGivesFifteenThousandRecords)
{
    // No capacities are set here, so the defaults apply: 450000 / 30 = 15000 records.
    ModelStore big;
    big.InitModelStore();
    big.ModelPath = store.ModelPath;
    ASSERT_TRUE(LockModel(big, model::kLockQuiet, prompter));
    big.OffsetFile.Close();
    const std::string bytes = TempFolder::Read(folder / "frame.~OF");
    EXPECT_EQ(bytes.size(), 450000u);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; }));
}

TEST_F(ModelLock, FailureIsReported)
{
    // The parent folder does not exist, so the lock file cannot be created. The second half clears
    // the path altogether; that must fail as well, with one message more.
    store.ModelPath = (folder.Path() / "missing-folder" / "frame").string();
    EXPECT_FALSE(LockModel(store, model::kLockQuiet, prompter));
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find("could not be locked"), std::string::npos);

    store.ModelPath.clear();
    EXPECT_FALSE(LockModel(store, model::kLockWarn, prompter));
    EXPECT_EQ(prompter.Messages().size(), 2u);
}

using AnalysisPurge = ModelFilesTest;

TEST_F(AnalysisPurge, DeletesTheResultFilesAndKeepsTheModel)
{
    // Most names end in a case number, such as R12 or H1, and some have one more part in the
    // middle, as "frame.abc.O1" does. The user list below holds near misses: "frame.R" lacks the
    // number, "frame.a.b.O1" has two middle parts and "frame.x y.O1" has a blank in its middle
    // part.
    const std::vector<std::string> analysis = {
        "frame.R1",    "frame.R12",      "frame.RH3",     "frame.13",      "frame.1F2",  "frame.H1",
        "frame.$N1",   "frame.#4",       "frame.~plot",   "frame.~hplot1", "frame.F7",   "frame.FR2",
        "frame.O1",    "frame.MTM",      "frame.T3",      "frame.V1",      "frame.I1",   "frame.S2",
        "frame.^1",    "frame.^E1",      "frame.{1",      "frame.}1",      "frame.WSP1", "frame.Y1",
        "frame.Z9",    "frame.abc.O1",   "frame.x.M3",    "frame.q.}2",    "frame.RAF1", "frame.EC3.512",
        "frame.a.MTM", "frame.~plotscr", "frame.~plotf2",
    };
    const std::vector<std::string> kept = {
        "frame.MDL", "frame.mod", "frame.Mla", "frame.XYZ", "frame.XEC", "frame.XSZ", "frame.L1",
        "frame.NSL", "frame.~OF", "other.R1",  "framex.R1", "frame",     "frameR1",   "frame.OLDLAB",
    };
    // A user's own files beside the model: the exact form of a result's name
    // decides, never a pattern that happens to match.
    const std::vector<std::string> users = {
        "frame.txt",
        "frame.Report.txt",
        "frame.Sketch.pdf",
        "frame.old.mdl",
        "frame.Model photo.jpg",
        "frame.R1.bak",
        "frame.Rx",
        "frame.R",
        "frame.1",
        "frame.x y.O1",
        "frame.a.b.O1",
        "frame.Summary.T",
        "frame.~plotx",
        // The forms of result files in another letter case than the programs
        // write: on this system they are other files, a user's.
        "frame.z9",
        "FRAME.r5",
        "FRAME.R1",
        "frame.r1",
    };
    for (const std::string& n : analysis) {
        folder.Write(n, "x");
    }
    // The content carries the file's own name, so the check afterwards catches a file that was
    // emptied or overwritten as well as one that was deleted.
    for (const std::string& n : kept) {
        folder.Write(n, "keep " + n);
    }
    for (const std::string& n : users) {
        folder.Write(n, "keep " + n);
    }

    const model::PurgeResult r = DeleteAnalysisFiles(store, "*", prompter);
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(prompter.Messages().empty());
    for (const std::string& n : analysis) {
        EXPECT_FALSE(Exists(n)) << n;
    }
    for (const std::string& n : kept) {
        EXPECT_EQ(TempFolder::Read(folder / n), "keep " + n) << n;
    }
    for (const std::string& n : users) {
        EXPECT_EQ(TempFolder::Read(folder / n), "keep " + n) << n;
    }
    // Equal counts show that nothing beyond the list was reported as deleted.
    EXPECT_EQ(r.Deleted.size(), analysis.size());
}

TEST_F(AnalysisPurge, OneCaseSuffixLeavesTheOtherCases)
{
    for (const char* n :
         {"frame.R1", "frame.R12", "frame.F1", "frame.F2", "frame.x.O1", "frame.x.O12", "frame.MTM"}) {
        folder.Write(n, "x");
    }
    // The suffix must match the whole case number: "1" takes R1 and x.O1 but leaves R12 and x.O12,
    // which merely begin with it.
    EXPECT_TRUE(DeleteAnalysisFiles(store, "1", prompter).Ok());
    EXPECT_FALSE(Exists("frame.R1"));
    EXPECT_FALSE(Exists("frame.F1"));
    EXPECT_FALSE(Exists("frame.x.O1"));
    EXPECT_TRUE(Exists("frame.R12"));
    EXPECT_TRUE(Exists("frame.F2"));
    EXPECT_TRUE(Exists("frame.x.O12"));
    EXPECT_TRUE(Exists("frame.MTM"));  // of no case
}

TEST_F(AnalysisPurge, WildCardsInTheModelNameReachNoOtherModel)
{
    // The star belongs to the model's name and has to be taken literally. Read as a pattern, "fr*"
    // would also reach "frame.R1" and "frx.M1".
    store.ModelPath = (folder.Path() / "fr*").string();
    for (const char* n : {"fr*.R1", "frame.R1", "fr*.mdl", "frx.M1"}) {
        folder.Write(n, "x");
    }
    EXPECT_TRUE(DeleteAnalysisFiles(store, "*", prompter).Ok());
    EXPECT_FALSE(Exists("fr*.R1"));
    EXPECT_TRUE(Exists("frame.R1"));
    EXPECT_TRUE(Exists("fr*.mdl"));
    EXPECT_TRUE(Exists("frx.M1"));
}

TEST_F(AnalysisPurge, ClearsTheResultFlagsOfTheIndexes)
{
    // Records 1, 2 and one beyond MaxNamedSets + 1 with every byte set.
    const std::string full(86, '\xFF');
    // Index records are 86 bytes. Records 1 and 2 are full, 3 to 10 are zero and record 11 lies
    // beyond the 10 that this capacity covers.
    std::string nss = full + full + std::string(86 * 8, '\0') + full;
    folder.Write("frame.NSS", nss);
    folder.Write("frame.nsp", full + full);

    EXPECT_TRUE(DeleteAnalysisFiles(store, "*", prompter).Ok());

    const std::string after = TempFolder::Read(folder / "frame.NSS");
    ASSERT_EQ(after.size(), nss.size());
    // In .NSS the first 2 bytes stay, the next 9 are cleared and the other 75 stay: 2 + 9 + 75 =
    // 86. In .nsp the clearing starts at the first byte, so 11 bytes are zero there.
    const std::string cleared = std::string(2, '\xFF') + std::string(9, '\0') + std::string(75, '\xFF');
    EXPECT_EQ(after.substr(0, 86), cleared);
    EXPECT_EQ(after.substr(86, 86), cleared);
    EXPECT_EQ(after.substr(86 * 10), full);  // record 11: beyond MaxNamedSets + 1

    const std::string nsp = TempFolder::Read(folder / "frame.nsp");
    ASSERT_EQ(nsp.size(), 10u * 86);  // extended to MaxNamedSets + 1 records
    EXPECT_EQ(nsp.substr(0, 86), std::string(11, '\0') + std::string(75, '\xFF'));
    EXPECT_EQ(nsp.substr(2 * 86), std::string(8 * 86, '\0'));
    EXPECT_FALSE(Exists("frame.NSP"));  // the existing spelling is kept, no second copy
}

TEST_F(AnalysisPurge, CreatesMissingIndexesOfZeroRecords)
{
    ModelStore big;
    big.InitModelStore();
    big.ModelPath = store.ModelPath;
    EXPECT_TRUE(DeleteAnalysisFiles(big, "*", prompter).Ok());
    for (const char* n : {"frame.NSS", "frame.NSP"}) {
        const std::string bytes = TempFolder::Read(folder / n);
        // 43086 / 86 = 501 records, one more than the default number of named sets.
        EXPECT_EQ(bytes.size(), 43086u) << n;
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; })) << n;
    }
}

TEST_F(AnalysisPurge, FailuresAreReportedAndTheRestIsDone)
{
    // A folder under the index's name makes that single step fail. The result file must still go
    // and the other index must still be created, so one error does not end the purge.
    fs::create_directory(folder / "frame.NSS");  // cannot be opened as a record file
    folder.Write("frame.R1", "x");
    const model::PurgeResult r = DeleteAnalysisFiles(store, "*", prompter);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Errors.size(), 1u);
    EXPECT_EQ(prompter.Messages().size(), 1u);
    EXPECT_FALSE(Exists("frame.R1"));
    EXPECT_TRUE(Exists("frame.NSP"));
}

TEST_F(AnalysisPurge, WithoutAModelNothingIsDeleted)
{
    // With an empty model name the bare extension would have the form of a result file, so the
    // purge must refuse before it looks for names.
    folder.Write(".R1", "x");
    store.ModelPath.clear();
    EXPECT_FALSE(DeleteAnalysisFiles(store, "*", prompter).Ok());
    EXPECT_EQ(prompter.Messages().size(), 1u);
    EXPECT_TRUE(Exists(".R1"));
}

}  // namespace
