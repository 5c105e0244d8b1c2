#include "app/loads/load_case_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "app/loads/load_interpreter.h"
#include "app/model/files/named_sets.h"
#include "app/model/save/save_stage.h"
#include "common/errors.h"
#include "common/load_case_lines.h"
#include "load_fixture.h"
#include "tests/common/refused_fields.h"

namespace {

namespace fs = std::filesystem;
using loads_test::Golden;
using loads_test::LoadFixture;

// Entries put straight into the lists, so that the writer is tested by itself.
void AddND(model::ModelStore& s, int node, std::initializer_list<float> v)
{
    const int i = ++s.NodeDispCount;
    s.NodeDispNode[i] = std::int16_t(node);
    int j = 1;
    for (float x : v) {
        s.NodeDispValue(j++, i) = x;
    }
}

void AddNF(model::ModelStore& s, int node, std::initializer_list<float> v)
{
    const int i = ++s.NodeForceCount;
    s.NodeForceNode[i] = std::int16_t(node);
    int j = 1;
    for (float x : v) {
        s.NodeForceValue(j++, i) = x;
    }
}

void AddDist(model::ModelStore& s, int e, int code, float a, float b, std::initializer_list<float> v)
{
    const int i = ++s.DistLoadCount;
    s.DistLoadElem[i] = std::int16_t(e);
    s.DistLoadCode[i] = std::int16_t(code);
    s.DistLoadStartEnd(1, i) = a;
    s.DistLoadStartEnd(2, i) = b;
    int j = 1;
    for (float x : v) {
        s.DistLoadValue(j++, i) = x;
    }
}

class LoadCaseFileTest : public LoadFixture {
protected:
    // Every record kind of the file, with the totals requested.
    void FillEveryKind()
    {
        store.LoadCaseText = "3";
        store.LoadDesc = "Dead and live";
        store.AccelY = -9.81f;
        AddND(store, 1, {0, 0, 0.001f, 0, 0, 0});
        AddNF(store, 2, {10, -2.5f, 0, 0, 0, 1.5f, 0});
        AddNF(store, 5, {0, -10, 0, 0, 0, 0, 0});
        const int p = ++store.PointLoadCount;
        store.PointLoadElems[p] = 1;
        store.PointLoadCode[p] = 2;
        store.PointLoadDist[p] = 1.5f;
        store.PointLoadComp(2, p) = -5;
        AddDist(store, 2, 1, 0, 0, {0, 0, -3, -3, 0, 0});          // uniform, global: UDL
        AddDist(store, 3, 2, 0, 0, {0, 0, -2, -2, 0, 0});          // uniform but local: ED
        AddDist(store, 4, 1, 0.5f, 2, {0, 0, -1, -4, 0, 0});       // partial, varying: ED
        AddDist(store, 2, 3, 0, 0, {1E-05f, 1E-05f, 0, 0, 0, 0});  // projected: UDL code 3
        const int f = ++store.FacePressCount;
        store.FacePressElem[f] = 5;
        store.FacePressFace[f] = 1;
        store.FacePressDir[f] = 1;
        for (int j = 1; j <= 4; ++j) {
            store.FacePressValue(j, f) = 100;
        }
        store.ElemTemp[1] = 40;
        store.ElemTempOpp[1] = 40;
        store.ElemTempCount = 1;
        store.PropTemp[1] = 30;
        store.PropUDL(4, 2) = -2.5f;  // projected Y
        store.PropPressIn[2] = 1.5f;
        store.NodeTempCount = 1;
        store.NodeTempNode[1] = 3;
        store.NodeTempValue[1] = 20;
        store.AmbientTemp = 15;
        store.ElemStrain[2] = 0.0002f;
        store.ElemForce[3] = 1500;
        store.HPlotItemCount = 1;
        store.CDispNode[1] = 1;
        store.CDispValue(0, 1) = 3;
        store.CDispValue(1, 1) = 0.01f;
        store.CFactCount = 1;
        store.CFactValue(0, 1) = 2;
        store.CFactValue(1, 1) = 4;
        session.DialogResult = 1;
        session.Totals.LoadSumFy = -123.4f;
        session.Totals.LoadSumFz = 0.5f;
        session.Totals.LoadCentreFyX = 2.5f;
        session.Totals.LoadCentreFyZ = -0.25f;
        session.Totals.LoadCentreFzX = 1;
        session.Totals.LoadCentreFzY = 3;
    }
};

TEST_F(LoadCaseFileTest, FirstSaveWritesEveryRecordInFullOrder)
{
    FillEveryKind();
    session.CurNamedSet.DateTime = "25/03/2004 14:05:09";
    store.ModelModified = 1;
    for (const char* ext : {".R3", ".$N3", ".ULDATA3", ".R4"}) {
        folder.Write(std::string("frame") + ext, "old results");
    }

    loads::WriteLoadCase(store, session);

    EXPECT_EQ(Read(File(".L3")), Golden("first_save.L"));
    EXPECT_EQ(session.LoadFilePath, File(".L3"));
    EXPECT_EQ(store.ModelModified, 0);
    EXPECT_FALSE(fs::exists(File(".BAK.L3")));  // nothing to back up yet

    const auto rec = loads::ReadNamedSet(store.ModelPath, ".NSL", 3);
    EXPECT_TRUE(rec.InUse());
    EXPECT_EQ(rec.Description, "Dead and live" + std::string(37, ' '));
    EXPECT_EQ(rec.DateTime, "25/03/2004 14:05:09 ");
    EXPECT_EQ(Read(File(".NSL")).size(), 4u * 86);

    // The results of this case went; those of another case stay.
    EXPECT_FALSE(fs::exists(File(".R3")));
    EXPECT_FALSE(fs::exists(File(".$N3")));
    EXPECT_FALSE(fs::exists(File(".ULDATA3")));
    EXPECT_TRUE(fs::exists(File(".R4")));
    // The lists are as they were: a save marks nothing for good.
    EXPECT_EQ(store.NodeForceNode[1], 2);
    EXPECT_EQ(store.DistLoadElem[3], 4);
}

TEST_F(LoadCaseFileTest, WriteReadBackWriteGivesTheSameFile)
{
    FillEveryKind();
    loads::WriteLoadCase(store, session);
    const std::string first = Read(File(".L3"));

    store.EraseLoadTables();
    store.AllocLoadTables();
    store.LoadCaseText = "3";
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), loads::OpenResult::Opened);
    EXPECT_EQ(store.LoadDesc, "Dead and live");
    EXPECT_EQ(store.DistLoadCount, 4);

    loads::WriteLoadCase(store, session);
    EXPECT_EQ(Read(File(".L3")), first);  // "REFORMAT" keeps it a full rewrite
    EXPECT_EQ(Read(File(".BAK.L3")), first);
    // The opening names the records the solver never reads, and only them.
    ASSERT_EQ(prompter.Messages().size(), 1u);
    for (const char* record : {"SEFO", "CDISP", "CFACT"}) {
        EXPECT_NE(prompter.Messages()[0].find(std::string(record) + " is not read by the solver"),
                  std::string::npos)
            << prompter.Messages()[0];
    }
}

TEST_F(LoadCaseFileTest, AmendmentKeepsTheUsersLayoutAndDropsDeletedLoads)
{
    WriteLines(".L3", {
                          "MODEL,frame",
                          "TITLE,Test frame",
                          "LCASE,3",
                          "LDESC,Old description",
                          "LDATE,01/01/2004",
                          "LTIME,09:00:00",
                          "ACCEL,0,0,0",
                          "com my own note about the wind",
                          "NF,5,0,-8,0,0,0,0,0",
                          "nf,5,1,0,0,0,0,0,0",
                          "NF,7,0,-1,0,0,0,0,0",
                          "COM, -------------------------  Load Amendments  01/02/2004  10:00:00",
                          "UDL,2,0,-3,0,1",
                          "TEPR,1, 40, 0, 40, 0",
                          "PUDL,2, -2, -2.5",
                          "AMBT,15",
                          "END OF FILE",
                      });
    const std::string old = Read(File(".L3"));
    store.LoadCaseText = "3";
    store.LoadDesc = "Dead and live";
    AddNF(store, 5, {0, -10, 0, 0, 0, 0, 0});
    AddNF(store, 2, {10, -2.5f, 0, 0, 0, 1.5f, 0});  // added since the last save
    AddNF(store, 5, {2, 0, 0, 0, 0, 0, 0});
    AddDist(store, 2, 1, 0, 0, {0, 0, -3, -3, 0, 0});
    AddDist(store, 4, 1, 0.5f, 2, {0, 0, -1, -4, 0, 0});
    store.ElemTemp[1] = 40;
    store.ElemTempOpp[1] = 40;
    store.PropUDL(4, 2) = -2.5f;  // projected Y
    store.AmbientTemp = 15;

    loads::WriteLoadCase(store, session);
    EXPECT_EQ(Read(File(".L3")), Golden("amended.L"));
    EXPECT_EQ(Read(File(".BAK.L3")), old);

    // A second save without changes replays every line in place and adds one
    // more amendment line after the earlier ones.
    loads::WriteLoadCase(store, session);
    std::string again = Golden("amended.L");
    const std::string tail = "PUDL,2, -2, -2.5\r\n";
    again.insert(again.find(tail),
                 "COM, -------------------------  Load Amendments  25/03/2004  14:05:09\r\n");
    EXPECT_EQ(Read(File(".L3")), again);
}

TEST_F(LoadCaseFileTest, AmendmentReplacesOrDropsOldLinesByTheirShape)
{
    WriteLines(".L3", {"LCASE,3", "UDL,2,0,-3,0,1", "UDL,3,0,-1,0,1", "ED,4,1,0,0,0,0,-1,-1,0,0",
                       "TEPR,2, 5, 0, 5, 0", "ND,99999,1,0,0,0,0,0", "END OF FILE"});
    store.LoadCaseText = "3";
    AddDist(store, 2, 2, 0, 0, {0, 0, -3, -3, 0, 0});  // now local: the old UDL line cannot take it
    AddDist(store, 4, 1, 0, 0, {0, 0, -1, -1, 0, 0});  // uniform, but an old ED line keeps its form
    // Element 2 has no thermal values any more: its line goes, but it still
    // counts as thermal data for the ambient temperature.
    store.AmbientTemp = 12;

    loads::WriteLoadCase(store, session);
    const std::string text = Read(File(".L3"));
    const std::string body = text.substr(text.find("ACCEL,0,0,0\r\n") + 13);
    EXPECT_EQ(body,
              "ED,4,1,0,0,0,0,-1,-1,0,0\r\n"
              "COM, -------------------------  Load Amendments  25/03/2004  14:05:09\r\n"
              "ED,2,2,0,0,0,0,-3,-3,0,0\r\n"
              "AMBT,12\r\n"
              "END OF FILE\r\n");
}

// Open Loads and Save keep a freedom held at 0 and a free one apart: a field
// given as 0 holds its freedom, a field not given leaves it free, and the save
// writes each as it was given, in a full rewrite and in an amendment.
TEST_F(LoadCaseFileTest, APrescribedZeroStaysHeldAndAFieldNotGivenStaysFree)
{
    struct Form {
        const char* what;
        std::initializer_list<const char*> lines;
    };
    const Form forms[] = {
        {"full rewrite", {"REFORMAT", "LCASE,3", "ND,2,0", "ND,3,,-0.01", "ND,4,0,,0.5,,,0", "END OF FILE"}},
        {"amendment", {"LCASE,3", "ND,2,0", "ND,3,,-0.01", "ND,4,0,,0.5,,,0", "END OF FILE"}},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.what);
        store.EraseLoadTables();
        store.AllocLoadTables();
        WriteLines(".L3", f.lines);
        store.LoadCaseText = "3";
        auto ctx = Ctx();
        ASSERT_EQ(loads::OpenLoadCase(ctx, 0), loads::OpenResult::Opened);
        ASSERT_EQ(store.NodeDispCount, 3);
        EXPECT_EQ(store.NodeDispValue(1, 1), common::kHeldAtZero);  // node 2: X held at 0
        EXPECT_EQ(store.NodeDispValue(2, 1), 0.0f);                 // Y free
        EXPECT_EQ(store.NodeDispValue(1, 2), 0.0f);                 // node 3: X free
        EXPECT_EQ(store.NodeDispValue(2, 2), -0.01f);

        loads::WriteLoadCase(store, session);
        const std::string text = Read(File(".L3"));
        for (const char* line : {"\r\nND,2,0\r\n", "\r\nND,3,,-0.01\r\n", "\r\nND,4,0,,0.5,,,0\r\n"}) {
            EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
        }
    }
}

// Save Loads and Save Loads and Add Comment give a file the same layout;
// neither save, nor any later one, loses a comment line.
TEST_F(LoadCaseFileTest, ACommentWriteKeepsTheLayoutOfTheFileAndEveryComment)
{
    WriteLines(".L3", {"REFORMAT", "MODEL,frame", "LCASE,3", "com my own note", "NF,2,1,0,0,0,0,0,0",
                       "END OF FILE"});
    store.LoadCaseText = "3";
    AddNF(store, 2, {1, 0, 0, 0, 0, 0, 0});
    AddNF(store, 5, {0, -2, 0, 0, 0, 0, 0});
    session.MergeWriteMode = 1;
    session.LoadComment = "L5  LF=2  Wind";
    loads::WriteLoadCase(store, session);
    const std::string whole = Read(File(".L3"));
    const std::string loads = "NF,2,1,0,0,0,0,0,0\r\nNF,5,0,-2,0,0,0,0,0\r\nEND OF FILE\r\n";
    EXPECT_EQ(whole.substr(0, 10), "REFORMAT\r\n");
    EXPECT_EQ(whole.substr(whole.find("ACCEL,")),
              "ACCEL,0,0,0\r\ncom my own note\r\nCOM, L5  LF=2  Wind\r\n" + loads);

    // The next Save Loads writes the same file again: the comments stay.
    session.MergeWriteMode = 0;
    loads::WriteLoadCase(store, session);
    EXPECT_EQ(Read(File(".L3")), whole);

    // A new case saved with a comment starts as one saved without.
    store.LoadCaseText = "4";
    session.MergeWriteMode = 1;
    loads::WriteLoadCase(store, session);
    const std::string fresh = Read(File(".L4"));
    EXPECT_EQ(fresh.substr(0, 10), "REFORMAT\r\n");
    EXPECT_EQ(fresh.substr(fresh.find("ACCEL,")), "ACCEL,0,0,0\r\nCOM, L5  LF=2  Wind\r\n" + loads);

    // An amended file stays amended: the comment takes the amendment line's place.
    WriteLines(".L3", {"MODEL,frame", "LCASE,3", "NF,2,1,0,0,0,0,0,0", "END OF FILE"});
    store.LoadCaseText = "3";
    loads::WriteLoadCase(store, session);
    const std::string amended = Read(File(".L3"));
    EXPECT_EQ(amended.substr(0, 12), "MODEL,frame\r");
    EXPECT_EQ(
        amended.substr(amended.find("ACCEL,")),
        "ACCEL,0,0,0\r\nNF,2,1,0,0,0,0,0,0\r\nCOM, L5  LF=2  Wind\r\nNF,5,0,-2,0,0,0,0,0\r\nEND OF FILE\r\n");
}

TEST_F(LoadCaseFileTest, FailedWriteChangesNothingElse)
{
    store.LoadCaseText = "3";
    store.ModelModified = 1;
    AddNF(store, 2, {1, 0, 0, 0, 0, 0, 0});
    folder.Write("frame.R3", "results");
    fs::create_directory(File(".L3"));  // a folder where the file must go: the rename fails

    EXPECT_THROW(loads::WriteLoadCase(store, session), common::FileError);
    EXPECT_EQ(store.ModelModified, 1);
    EXPECT_FALSE(fs::exists(File(".NSL")));
    EXPECT_TRUE(fs::exists(File(".R3")));
}

// The case file, its backup, its index record and the removal of the results
// of its previous loads are one commit: killed at any move, the next open
// finds the old case with its results, or the new one without them, and no
// staged or set-aside file.
TEST_F(LoadCaseFileTest, ASaveKilledAtAnyMoveLeavesTheCaseAndItsResultsOfOneSave)
{
    store.LoadCaseText = "2";
    store.LoadDesc = "Old loads";
    AddNF(store, 2, {1, 0, 0, 0, 0, 0, 0});
    loads::WriteLoadCase(store, session);
    const std::string oldCase = Read(File(".L2"));
    const auto setOld = [&] {
        folder.Write("frame.L2", oldCase);
        folder.Write("frame.BAK.L2", "older");
        folder.Write("frame.R2", "results");
        folder.Write("frame.22", "analysis");
        loads::NamedSetRecord listed = loads::FreeNamedSet();
        listed.Flags[1] = 1;
        listed.Description = "Old loads";
        loads::WriteNamedSet(store.ModelPath, ".NSL", 2, listed);
    };
    const auto files = [&] {
        std::string out;
        for (const char* ext : {".L2", ".BAK.L2", ".R2", ".22", ".NSL"}) {
            out += std::string(ext) + "=" + (fs::exists(File(ext)) ? Read(File(ext)) : "none") + "|";
        }
        return out;
    };
    setOld();
    const std::string old = files();
    store.LoadDesc = "New loads";
    AddNF(store, 3, {0, 5, 0, 0, 0, 0, 0});
    for (int kill = 1;; ++kill) {
        SCOPED_TRACE("killed at move " + std::to_string(kill));
        const pid_t pid = ::fork();
        if (pid == 0) {
            int moves = 0;
            session.hooks.AfterCommitMove = [&] {
                if (++moves == kill) {
                    ::raise(SIGKILL);
                }
            };
            loads::WriteLoadCase(store, session);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_NO_THROW(model::FinishUnfinishedSave(store.ModelPath));
        EXPECT_FALSE(model::CommitLeftOver(store.ModelPath));
        for (const std::string& name : folder.Names()) {
            for (const char* mark : {"~SV", "~BK", "~CM"}) {
                EXPECT_EQ(name.find(mark), std::string::npos) << name;
            }
        }
        const std::string now = files();
        const std::string description =
            common::RTrim(loads::ReadNamedSet(store.ModelPath, ".NSL", 2).Description);
        if (now != old) {
            // The new case, the old one as its backup, and no results.
            EXPECT_NE(Read(File(".L2")).find("LDESC,New loads"), std::string::npos);
            EXPECT_EQ(Read(File(".BAK.L2")), oldCase);
            EXPECT_EQ(description, "New loads");
            EXPECT_FALSE(fs::exists(File(".R2")));
            EXPECT_FALSE(fs::exists(File(".22")));
        } else {
            EXPECT_EQ(description, "Old loads");
        }
        if (!WIFSIGNALED(status)) {
            EXPECT_NE(now, old);
            EXPECT_GT(kill, 1);
            break;
        }
        setOld();
        ASSERT_EQ(files(), old);
    }
}

TEST_F(LoadCaseFileTest, ADescriptionCannotAddRecords)
{
    store.LoadCaseText = "3";
    store.LoadDesc = "Dead\r\nNF,2,99";
    loads::WriteLoadCase(store, session);
    const std::string text = Read(File(".L3"));
    EXPECT_NE(text.find("\r\nLDESC,Dead  NF,2,99\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\nNF,"), std::string::npos);
}

TEST_F(LoadCaseFileTest, BadCaseNumbersNameNoFile)
{
    for (const char* text : {"-1", "3.5", "11", "../x", ""}) {
        store.LoadCaseText = text;
        EXPECT_THROW(loads::WriteLoadCase(store, session), std::invalid_argument) << text;
    }
    EXPECT_EQ(folder.Names().size(), 0u);
}

TEST_F(LoadCaseFileTest, DeleteKeepsTheBackup)
{
    store.LoadCaseText = "3";
    AddNF(store, 2, {1, 0, 0, 0, 0, 0, 0});
    loads::WriteLoadCase(store, session);
    loads::WriteLoadCase(store, session);
    folder.Write("frame.23", "results");  // the ".2" file of case 3
    folder.Write("frame.W3", "results");
    folder.Write("frame.R13", "results");  // another case's

    session.CurNamedSet.Flags[1] = 0;
    loads::DeleteLoadCase(store, session);
    EXPECT_FALSE(fs::exists(File(".L3")));
    EXPECT_FALSE(fs::exists(File(".W3")));
    EXPECT_TRUE(fs::exists(File(".BAK.L3")));
    EXPECT_FALSE(fs::exists(File(".23")));
    EXPECT_TRUE(fs::exists(File(".R13")));
    EXPECT_FALSE(loads::ReadNamedSet(store.ModelPath, ".NSL", 3).InUse());
}

TEST(SplitKeyAndNumber, TakesTheSecondFieldOnlyWhenACommaEndsIt)
{
    struct Case {
        const char* line;
        bool ok;
        const char* keyword;
        int number;
    } cases[] = {
        {"NF,5,1,2", true, "NF", 5},     {"NF,5", false, "NF", 0},       {"NF", false, "", 0},
        {"TEPR, 7 ,1", true, "TEPR", 7}, {"ND,40000,1", false, "ND", 0}, {"EP,2.5,1", false, "EP", 0},
    };
    for (const auto& c : cases) {
        std::string kw;
        std::int16_t n = 0;
        EXPECT_EQ(loads::SplitKeyAndNumber(c.line, kw, n), c.ok) << c.line;
        EXPECT_EQ(kw, c.keyword) << c.line;
        if (c.ok) {
            EXPECT_EQ(n, c.number) << c.line;
        }
    }
    // The label is read by the field reader: no row of the shared table
    // names an item to amend.
    for (const testing_support::RefusedField& f : testing_support::kRefusedFields) {
        std::string kw;
        std::int16_t n = 0;
        EXPECT_FALSE(loads::SplitKeyAndNumber("NF," + std::string(f.text) + ",1", kw, n)) << f.text;
    }
}

}  // namespace
