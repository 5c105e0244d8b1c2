// The editing driver's surface and roll commands on a saved model: the
// values the dialog and the menu items hand over, the selection of the
// method and range lines, the moved nodes printed, and the saved set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/edit/modeledit_run.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;
using edittest::ProgramRun;

// Two nodes of the global cartesian system.
constexpr const char* kModel =
    "REFORMAT\r\nNAME,tools\r\nTITLE,Node tools\r\nUNIT,S.I. (m_kg_N_s)\r\n"
    "N,1,3,4,0\r\nN,2,2,0,0\r\nEND OF DATA\r\n";

// Each test gets its model built in SetUp from kModel, and `model` holds the path that both the
// driver and the dump are run on. A test that builds a second model has to assign it to this
// member, or Dump would go on reading the first one.
class NodeToolsScript : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        WriteText(root / "tools.mdl", kModel);
        model = BuildModel((root / "tools.mdl").string(), "tools");
    }
    std::string Dump()
    {
        // The dump program reads the saved model from disk, so it shows what the driver saved and
        // not what the driver printed. A failed run is reported with its error text, but its
        // output is still returned.
        const ProgramRun dump = edittest::RunProgram(root.Path(), "modeldump", "'" + model + "'");
        EXPECT_EQ(dump.status, 0) << dump.err;
        return dump.out;
    }
    // Cuts the driver's output ahead of its closing counts. Without that word `find` gives npos
    // and the whole output comes back.
    static std::string Before(const std::string& out) { return out.substr(0, out.find("Counts")); }

    std::string model;
};

// The answer has to stand before the surface line, because that line is the one that asks. Nothing
// is saved here, so a test appends its own "save" or "undo" and "save".
constexpr const char* kSurface =
    "method range\nrange 1 2 1\nanswer ok\nsurface system=1 dir=1 target=10 translate=x\n";

TEST_F(NodeToolsScript, SurfaceOverARangeIsSavedOrUndone)
{
    const ProgramRun r = edittest::RunModeledit(root.Path(), model, std::string(kSurface) + "save\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Node 1 slides along X with Y held at 4 until its radius is 10, so X = sqrt(100 - 16) =
    // 9.165. Node 2 has Y = 0 and lands on X = 10.
    EXPECT_EQ(Before(r.out),
              "status\nstatus Node Align\nask Accept Changes\n"
              "node 1 system 0 local 9.1651 4.0 0.0 global 9.1651 4.0 0.0\n"
              "node 2 system 0 local 10.0 0.0 0.0 global 10.0 0.0 0.0\n");
    const std::string dump = Dump();
    EXPECT_NE(dump.find("Node 1: defined -1 xyz 9.1651"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Node 2: defined -1 xyz 10 0 0 csys 0 local 10 0 0\n"), std::string::npos) << dump;

    // Afresh: undone before the save, the nodes stay where they were.
    model = BuildModel((root / "tools.mdl").string(), "tools2");
    const ProgramRun undone =
        edittest::RunModeledit(root.Path(), model, std::string(kSurface) + "undo\nsave\n");
    ASSERT_EQ(undone.status, 0) << undone.err;
    const std::string after = Dump();
    EXPECT_NE(after.find("Node 1: defined -1 xyz 3 4 0 csys 0 local 3 4 0\n"), std::string::npos) << after;
    EXPECT_NE(after.find("Node 2: defined -1 xyz 2 0 0 csys 0 local 2 0 0\n"), std::string::npos) << after;
}

TEST_F(NodeToolsScript, RollUpThenOutByPick)
{
    const ProgramRun r = edittest::RunModeledit(root.Path(), model,
                                                "set ActCsys=1\nmethod pick\nroll up\npick node 1\n"
                                                "roll out\npick node 1\nsave\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = Before(r.out);
    // (3, 4) wrapped: radius 4, angle 3 x 180 / (4 pi); developed again.
    EXPECT_NE(out.find("status Node Align"), std::string::npos) << out;
    const std::string dump = Dump();
    EXPECT_NE(dump.find("Node 1: defined -1 xyz 3 4 0 csys 0 local 3 4 0\n"), std::string::npos) << dump;
}

TEST_F(NodeToolsScript, BadSurfaceLines)
{
    // In turn: no translate direction, a system number of 21, a fourth coordinate direction, and
    // an unknown roll word. Each line must end the driver with status 2.
    for (const char* line :
         {"surface system=1 dir=1 target=10\n", "surface system=21 dir=1 target=1 translate=x\n",
          "surface system=1 dir=4 target=1 translate=x\n", "roll sideways\n"}) {
        const ProgramRun r = edittest::RunModeledit(root.Path(), model, line);
        EXPECT_EQ(r.status, 2) << line;
    }
}

}  // namespace
