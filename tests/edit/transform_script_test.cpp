// The node translation and reflection run by the editing driver on the
// bundled example, as the dialogs hand their values over: the saved set
// decoded by the dump program, and a picture of the reflected frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/edit/modeledit_run.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;
using edittest::ProgramRun;

class TransformScript : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        model = BuildExample();
    }
    // The script run on the example and the model saved; what the dump
    // program lists of the saved set.
    std::string EditAndDump(const std::string& script)
    {
        const ProgramRun r = edittest::RunModeledit(root.Path(), model, script + "save\n");
        EXPECT_EQ(r.status, 0) << r.err;
        printed = r.out;
        const ProgramRun dump = edittest::RunProgram(root.Path(), "modeldump", "'" + model + "'");
        EXPECT_EQ(dump.status, 0) << dump.err;
        return dump.out;
    }
    static bool Lists(const std::string& dump, const std::string& line)
    {
        return dump.find(line + "\n") != std::string::npos;
    }

    std::string model, printed;
};

// Frame 1 (nodes 1 to 4 and 9) turned 90 degrees about Z and moved 1 along X:
// (x, y) becomes (1 - y, x); the second frame stays.
TEST_F(TransformScript, TranslationOfALabelRange)
{
    const std::string dump = EditAndDump(
        "method range\nrange 1 4 1\n"
        "form frmTRANS TranslateX=1 TranslateY=0 TranslateZ=0 RotateX=0 RotateY=0 RotateZ=90 "
        "ScratchSingle=0 ScaleFactors(0)=1 ScaleFactors(1)=1 ScaleFactors(2)=1\n"
        "answer ok\nmenu mnuNodes(7)\n");
    EXPECT_EQ(printed.substr(0, printed.find("Counts")),
              "status\nstatus Node Translation\nask Accept Changes\n");
    for (const char* line : {"Node 1: defined 1 xyz 1 0 0 csys 0 local 1 0 0",
                             "Node 2: defined 2 xyz -2 0 0 csys 0 local -2 0 0",
                             "Node 3: defined 3 xyz -2 4 0 csys 0 local -2 4 0",
                             "Node 4: defined 4 xyz 1 4 0 csys 0 local 1 4 0",
                             "Node 5: defined 5 xyz 0 0 3 csys 0 local 0 0 3"}) {
        EXPECT_TRUE(Lists(dump, line)) << line << "\n" << dump;
    }
}

// The nodes of both frames mirrored in the plane X = 6 onto new nodes that
// keep their label pattern from 21 (node n becomes n + 20), frame 1's members
// copied onto them, and the mirrored frame drawn.
TEST_F(TransformScript, ReflectionOntoNewNodesAndItsPicture)
{
    const std::string dump = EditAndDump(
        "method range\nrange 1 9 1\n"
        "form frmREFLECT CopyCount=1 TranslateX=12 TranslateY=0 TranslateZ=0 PreserveSequence=1 "
        "CopyStartLabel=21 ReflectGlobalAxes=0\n"
        "answer ok\nmenu mnuNodes(8)\n"
        "set CopyNewNodes=0 CopyNodeInc=20\nrange 1 4 1\nform frmELECOPY CopyCount=1 ItemNo=13\n"
        "answer ok\nmenu mnuElems(4)\n");
    EXPECT_EQ(
        printed.substr(0, printed.find("Counts")),
        "status\nstatus Node Reflection\nask Accept Changes\nstatus Element Copy\nask Accept Changes\n");
    for (const char* line : {"Node 1: defined 1 xyz 0 0 0 csys 0 local 0 0 0",
                             "Node 21: defined 21 xyz 12 0 0 csys 0 local 12 0 0",
                             "Node 22: defined 22 xyz 12 3 0 csys 0 local 12 3 0",
                             "Node 23: defined 23 xyz 8 3 0 csys 0 local 8 3 0",
                             "Node 24: defined 24 xyz 8 0 0 csys 0 local 8 0 0",
                             "Node 28: defined -1 xyz 8 0 3 csys 0 local 8 0 3",
                             "Node 29: defined 29 xyz 10 3 0 csys 0 local 10 3 0"}) {
        EXPECT_TRUE(Lists(dump, line)) << line << "\n" << dump;
    }
    EXPECT_EQ(dump.find("Node 30:"), std::string::npos);
    for (const char* line : {"Element 13: line nodes 21 22 0", "Element 16: line nodes 24 23 0"}) {
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    }
    const fs::path png = root / "reflected.png";
    const ProgramRun view =
        edittest::RunProgram(root.Path(), "modelview", "'" + model + "' '" + png.string() + "' 900 600 15");
    ASSERT_EQ(view.status, 0) << view.err;
    const std::string bytes = testing_support::TempFolder::Read(png);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    if (const char* keep = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        fs::copy_file(png, fs::path(keep) / "reflected_frame.png", fs::copy_options::overwrite_existing);
    }
}

}  // namespace
