// The editing driver run as a developer runs it: a saved model, a script of
// commands, and what it prints (the prompts and messages in order, then the
// counts line). Each family of editing adds its scripts to the table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/model/files/named_sets.h"
#include "common/files.h"
#include "common/old_labels.h"
#include "common/process.h"
#include "common/records.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

// Eight nodes in two rows in the X-Y plane (1-4 at Y = 2, 5-8 at Y = 5, X =
// 2, 4, 6, 8), a ninth at (-2, -2); three beams 1-2, 2-3 and 5-6 (the last
// with releases) and a couple to ground at node 8.
constexpr const char* kFrame =
    "REFORMAT\r\nNAME,edframe\r\nTITLE,Editing driver\r\nUNIT,S.I. (m_kg_N_s)\r\n"
    "N,1,2,2,0\r\nN,2,4,2,0\r\nN,3,6,2,0\r\nN,4,8,2,0\r\n"
    "N,5,2,5,0\r\nN,6,4,5,0\r\nN,7,6,5,0\r\nN,8,8,5,0\r\nN,9,-2,-2,0\r\n"
    "REST,1,1,1,1,1,1,1\r\n"
    "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,1,1E-05,1E-05,2E-05\r\n"
    "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n"
    "STAB,1,1E+06,1E+06,1E+06,0,0,0,1,0\r\n"
    "E,1,1,2,0,0,1,1,0,0\r\nE,2,2,3\r\nE,3,5,6,0,0,1,1,3,3\r\n"
    "SC,1,8,8,0,,1,0\r\nEND OF DATA\r\n";

// The counts line of the frame as read.
constexpr const char* kFrameCounts =
    "Counts elements 3 couples 1 nodes 9 restraints 1 geometric 1 materials 1 couple-props 1 int-const 0 "
    "real-const 0\n";

// One run: the script, what standard output must be, and the exit status.
struct ScriptCase {
    const char* what;
    const char* script;
    std::string out;
    int status = 0;
};

class ModeleditProgram : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        WriteText(root / "edframe.mdl", kFrame);
    }

    struct Result {
        int status;
        std::string out, err;
    };
    // A fresh copy of the frame, edited by `script`.
    Result Run(const std::string& script, const std::string& extra = {})
    {
        model = BuildModel((root / "edframe.mdl").string(), "edframe");
        return RunOn(model, script, extra);
    }
    Result RunOn(const std::string& modelPath, const std::string& script, const std::string& extra = {})
    {
        WriteText(root / "script.txt", script);
        const fs::path out = root / "out.txt", err = root / "err.txt";
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen '" +
                                    (fs::path(KESTRAV_PROGRAM_DIR) / "modeledit").string() + "' '" +
                                    modelPath + "' '" + (root / "script.txt").string() + "' " + extra +
                                    " > '" + out.string() + "' 2> '" + err.string() + "'";
        const int status = common::ChildProcess::Start("/bin/sh", {"-c", command}, root.Path()).Wait();
        return {status, ReadText(out), ReadText(err)};
    }

    std::string model;
};

TEST_F(ModeleditProgram, ScriptsPrintTheirPromptsAndTheCounts)
{
    const std::string counts = kFrameCounts;
    const std::vector<ScriptCase> cases = {
        {"nothing to do", "# only a comment\r\n\r\n", counts},
        {"a line element by two picks",
         "set NextElemLabel=20 PickState(0)=11 ActGeom=1 ActMat=1\n"
         "pick node 3\npick node 7\n",
         "status Pick Second Node for Ele  20\nstatus Pick First Node for Ele 21\n"
         "Counts elements 20 couples 1 nodes 9 restraints 1 geometric 1 materials 1 couple-props 1 int-const "
         "0 "
         "real-const 0\n"},
        {"undone", "set NextElemLabel=20 PickState(0)=11\npick node 3\npick node 7\nkey esc\nundo\n",
         "status Pick Second Node for Ele  20\nstatus Pick First Node for Ele 21\nstatus\n" + counts},
        {"a label above the capacity", "set NextElemLabel=401 PickState(0)=11\npick node 3\n",
         "status Pick Second Node for Ele  401\nmessage Label out of range\nstatus\n" + counts},
        {"a four-node element",
         "set NextElemLabel=30 PickState(0)=15 PickNodeIndex=1 ActFEType=30 ActFENodes=4\n"
         "pick node 1\npick node 2\npick node 6\npick node 5\n",
         "status Pick Node2 for Ele 30\nstatus Pick Node3 for Ele 30\nstatus Pick Node4 for Ele 30\n"
         "status Pick Node5 for Ele 30\nstatus Pick Node 1 for Ele 31\n"
         "Counts elements 30 couples 1 nodes 9 restraints 1 geometric 1 materials 1 couple-props 1 int-const "
         "0 "
         "real-const 0\n"},
        {"an element moved", "menu mnuElems(6)\npick element 3\npick node 6\npick node 7\n",
         "status Element Move,  Pick Element\nstatus Pick First Node for Ele   3\n"
         "status Pick Second Node for Ele  3\nstatus Element Move,  Pick Element\n" +
             counts},
        {"a couple to ground moved with one pick", "menu mnuSprings(6)\npick couple 1\npick node 4\n",
         "status Couple Move,  Pick Element\nstatus Pick First Node for Ele   1\n"
         "status Pick Second Node for Ele  1\nstatus Couple Move,  Pick Element\n" +
             counts},
        {"a window deletes the element inside it",
         "method window\nanswer ok\nmenu mnuElems(5)\nwindow 1,1,0 5,3,0\n",
         "status\nstatus Element Delete - Window Select\nask Accept Changes\n" + counts},
        {"a range deleted, undone and done again",
         "method range\nrange 1 2 1\nanswer ok\nmenu mnuElems(5)\nundo\nredo\nview 16\n",
         "status\nstatus Element Delete\nask Accept Changes\n" + counts},
        {"queries of a node, a second node and a beam", "query node 2\nquery node 6\nquery element 3\n",
         " Node   CSYS   Group           X             Y            Z\n"
         " 2       0 - 0    0      4.0000    2.0000    0.0000    \n"
         " Node   CSYS   Group           X             Y            Z\n"
         "                                                          Prev Node       DistFrom        DX       "
         "   DY"
         "         DZ\n"
         " 6       0 - 0    0      4.0000    5.0000    0.0000            2        3.0000       0.0000    "
         "3.0000    "
         "0.0000    \n"
         "Elem  Group   Nod1    Nod2   Nod3      Rot       Length      Geom            Tapered    Mat   RelZ "
         " RelY  "
         "Type    CO\n"
         " 3       0    5      6             0.0       2.000       1   USD  -1                      1      3 "
         "    3 "
         "       0 (1)      0 \n" +
             counts},
        {"elements copied onto new nodes",
         "method range\nrange 1 2 1\nform frmELECOPY CopyCount=2 ItemNo=4\n"
         "form frmCOPY CopyStartLabel=20 CopyIncY=3\nanswer ok\nmenu mnuElems(4)\n",
         "status\nstatus Element Copy\nask Accept Changes\n"
         "Counts elements 7 couples 1 nodes 25 restraints 1 geometric 1 materials 1 couple-props 1 int-const "
         "0 "
         "real-const 0\n"},
        {"elements copied onto existing nodes",
         "set CopyNewNodes=0 CopyNodeInc=4\nmethod range\nrange 1 2 1\nform frmELECOPY CopyCount=1 ItemNo=4\n"
         "answer ok\nmenu mnuElems(4)\n",
         "status\nstatus Element Copy\nask Accept Changes\n"
         "Counts elements 5 couples 1 nodes 9 restraints 1 geometric 1 materials 1 couple-props 1 int-const "
         "0 "
         "real-const 0\n"},
        {"a caption that stands in several menus", "# Move is in three menus\nmenu Move\n", "", 2},
        {"an unknown command", "set NextElemLabel=20\nfrobnicate\n", "", 2},
        {"a field that does not exist", "# fields are named as in the code\nset NoSuchField=1\n", "", 2},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = Run(c.script);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out) << r.err;
        if (c.status == 2) {
            EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
        }
    }
}

TEST_F(ModeleditProgram, SavedEditsAreReadBackAndAnUnreadableModelEndsWithOne)
{
    const Result made = Run("set NextElemLabel=20 PickState(0)=11\npick node 3\npick node 7\nsave\n");
    ASSERT_EQ(made.status, 0) << made.err;
    const Result again = RunOn(model, "");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out,
              "Counts elements 20 couples 1 nodes 9 restraints 1 geometric 1 materials 1 couple-props 1 "
              "int-const 0 real-const 0\n");
    EXPECT_FALSE(fs::exists(model + ".~US")) << "the lock is given back";

    EXPECT_EQ(RunOn((root / "nothing").string(), "").status, 1);
}

TEST_F(ModeleditProgram, DrawsTheEditedModelIntoAPicture)
{
    const fs::path png = root / "edited.png";
    const Result r =
        Run("set NextElemLabel=20 PickState(0)=11\npick node 3\npick node 7\npick node 8\npick node 1\n"
            "set NextElemLabel=30 PickState(0)=15 PickNodeIndex=1 ActFEType=50 ActFENodes=4\n"
            "pick node 2\npick node 3\npick node 7\npick node 6\nview 15\n",
            "--png '" + png.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto bytes = common::ReadAllBytes(png);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    if (const char* keep = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        fs::copy_file(png, fs::path(keep) / "modeledit.png", fs::copy_options::overwrite_existing);
    }
}

}  // namespace

namespace {

// The crossing of two new diagonals split at a new node, and a bend in place
// of the corner at node 3 between beam 2 and a new column 3-7, each decoded
// by the dump; the bend is saved and drawn.
TEST_F(ModeleditProgram, BendAndIntersectionAreDecodedByTheDump)
{
    const Result crossing =
        Run("set NextElemLabel=20 PickState(0)=11\npick node 1\npick node 6\nkey esc\n"
            "set NextElemLabel=21 PickState(0)=11\npick node 5\npick node 2\nkey esc\n"
            "answer no\nmenu Connect Intersecting\npick element 20\npick element 21\ndump\n");
    EXPECT_EQ(crossing.status, 0) << crossing.err;
    for (const char* line : {"ask Update Group SETs\nstatus Intersect - Pick first Element\nName",
                             "Node 10: defined -1 xyz 3 3.5 0 ", "Element 20: line nodes 10 6 0 ",
                             "Element 21: line nodes 10 2 0 ", "Element 22: line nodes 1 10 0 ",
                             "Element 23: line nodes 5 10 0 ", "Counts elements 23 couples 1 nodes 10 "}) {
        EXPECT_NE(crossing.out.find(line), std::string::npos) << line << "\n" << crossing.out;
    }
    const Result bend = Run(
        "set NextElemLabel=20 PickState(0)=11\npick node 3\npick node 7\nkey esc\n"
        "menu Insert Bend\n"
        "set GenTask=76 PickState(0)=14 InsertBendRadius=1 BendSegments=3 InsertBendMode=1 BendStartNode=10\n"
        "pick element 2\npick element 20\ndump\nsave\n");
    EXPECT_EQ(bend.status, 0) << bend.err;
    // The saved bend as the model viewer draws it in the X-Y plane.
    const fs::path png = root / "bend.png";
    const std::string view = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen '" +
                             (fs::path(KESTRAV_PROGRAM_DIR) / "modelview").string() + "' '" + model + "' '" +
                             png.string() + "' 800 600 15 > /dev/null 2>&1";
    EXPECT_EQ(common::ChildProcess::Start("/bin/sh", {"-c", view}, root.Path()).Wait(), 0);
    EXPECT_TRUE(fs::exists(png));
    if (const char* keep = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        fs::copy_file(png, fs::path(keep) / "bend.png", fs::copy_options::overwrite_existing);
    }
    // The tangent nodes 10 and 11 at 1 from the corner, the arc nodes about
    // the centre (5, 3), three type 2 bends oriented by the corner, the
    // picked elements ending at the tangent nodes; the command stays armed.
    for (const char* line :
         {"status Insert Bend - Pick second Element\nstatus Insert Bend - Pick first Element\nName",
          "Node 10: defined -1 xyz 5 2 0 csys 0", "Node 11: defined -1 xyz 6 3 0 csys 0",
          "Node 12: defined -1 xyz 5.5 2.133975 ", "Node 13: defined -1 xyz 5.866025 2.5 ",
          "Element 2: line nodes 2 10 0 ", "Element 20: line nodes 11 7 0 ",
          "Element 21: line nodes 10 12 3 rot 0 geom 1 mat 1 relz 0 rely 0 taper 0 type 2 con 0 radius 1 ",
          "Element 22: line nodes 12 13 3 ", "Element 23: line nodes 13 11 3 ",
          "Counts elements 23 couples 1 nodes 13 "}) {
        EXPECT_NE(bend.out.find(line), std::string::npos) << line << "\n" << bend.out;
    }
}

// The portal `ld` with its load case in use: the beam (element 3) deleted,
// the elements renumbered (the second beam takes label 3, the plate 4),
// then the driver's `save`, or the copy of a sub-model that saves first:
// each asks "The model has been renumbered" as File > Save does, answered
// by the script. Yes carries the case to the new labels, No leaves it and
// lists it on the old labels for the analysis.
TEST_F(ModeleditProgram, EverySaveAsksAboutTheRenumbering)
{
    const std::string edits =
        "method pick\nmenu mnuElems(5)\nanswer ok\npick element 3\nanswer yes\nrange 1 5 1\nmenu "
        "mnuElems(9)\n";
    const struct {
        const char* what;
        std::string script;
        bool yes;
    } rows[] = {
        {"save, yes", edits + "answer yes\nsave\n", true},
        {"save, no", edits + "answer no\nsave\n", false},
        {"copy sub model, yes", edits + "answer yes\nanswer yes\nanswer no\nmenu mnuCUT(0)\n", true},
        {"copy sub model, no", edits + "answer yes\nanswer no\nanswer no\nmenu mnuCUT(0)\n", false},
    };
    const std::string kCase =
        "LCASE,1\r\nUDL,3,0,-3000,0,1\r\nUDL,4,0,-1000,0,1\r\nFP,5,1,2000\r\nEND OF FILE\r\n";
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string ld = BuildModel("ld.mdl", "ld" + std::to_string(++n));
        loads::NamedSetRecord used = loads::FreeNamedSet();
        used.Flags[1] = 1;
        loads::WriteNamedSet(ld, ".NSL", 1, used);
        WriteText(ld + ".L1", kCase);
        const Result r = RunOn(ld, row.script);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("ask The model has been renumbered"), std::string::npos) << r.out;
        EXPECT_NE(ReadText(common::ResolveNoCase(ld + ".MDL")).find("E,3,3,5"), std::string::npos);
        EXPECT_EQ(ReadText(ld + ".L1"),
                  row.yes ? "LCASE,1\r\nUDL,3,0,-1000,0,1\r\nFP,4,1,2000\r\nEND OF FILE\r\n" : kCase);
        EXPECT_EQ(common::CasesWithOldLabels(ld).size(), row.yes ? 0u : 1u);
    }
}

}  // namespace
