// The editing driver's sub-mesh command on a saved model: the dialog's
// values as Select hands them over, the selection of the method line, and
// the prompts and counts it prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/process.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

// Two beams along X (nodes 1-2-3) and a quadrilateral on nodes 4-7.
constexpr const char* kSubmeshModel =
    "REFORMAT\r\nNAME,subscript\r\nTITLE,Sub-mesh script\r\nUNIT,S.I. (m_kg_N_s)\r\n"
    "N,1,0,0,0\r\nN,2,2,0,0\r\nN,3,4,0,0\r\nN,4,0,2,0\r\nN,5,2,2,0\r\nN,6,2,4,0\r\nN,7,0,4,0\r\n"
    "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,1,1E-05,1E-05,2E-05\r\n"
    "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n"
    "E,1,1,2,0,0,1,1,0,0\r\nE,2,2,3\r\nS,3,50,4,4,5,6,7,1,1\r\nEND OF DATA\r\n";

// Saves the model text once per test. Run then turns it into a model set and drives the editor
// over it as a separate process, so a case is judged by exit status and printed text alone.
class SubMeshScript : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        // The override replaces the base SetUp, so it has to be called here explicitly.
        ShellFixture::SetUp();
        Start();
        WriteText(root / "subscript.mdl", kSubmeshModel);
    }
    // Standard error is kept apart from out, which is compared whole; err only explains a failure.
    struct Result {
        int status;
        std::string out, err;
    };
    // Builds the model from the same text on every call, so a case starts at 3 elements and 7
    // nodes even after one that meshed.
    Result Run(const std::string& script)
    {
        const std::string model = BuildModel((root / "subscript.mdl").string(), "subscript");
        WriteText(root / "script.txt", script);
        const fs::path out = root / "out.txt", err = root / "err.txt";
        // The shell is needed for the two redirections, and the quotes keep a path with spaces in
        // one argument. Without the display variables and with the offscreen platform, Qt needs no
        // display server.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen '" +
                                    (fs::path(KESTRAV_PROGRAM_DIR) / "modeledit").string() + "' '" + model +
                                    "' '" + (root / "script.txt").string() + "' > '" + out.string() +
                                    "' 2> '" + err.string() + "'";
        // The status is returned, not expected to be 0, because the unknown key must end with 2.
        const int status = common::ChildProcess::Start("/bin/sh", {"-c", command}, root.Path()).Wait();
        return {status, ReadText(out), ReadText(err)};
    }
};

// The closing line of a successful run. One geometric property and one material come from the
// model's GTAB and MTAB records. A replaced parent still counts: four pieces of one element give 3
// + 4 = 7.
std::string Counts(int elements, int nodes)
{
    return "Counts elements " + std::to_string(elements) + " couples 0 nodes " + std::to_string(nodes) +
           " restraints 0 geometric 1 materials 1 couple-props 0 int-const 0 real-const 0\n";
}

TEST_F(SubMeshScript, SelectionsPromptsAndCounts)
{
    struct Case {
        const char* what;
        const char* script;
        std::string out;
        int status = 0;
    };
    // The answer line comes before the line that raises the question: the pick in the first two
    // cases, submesh in the next two. With 51 divisions nothing is asked, so no answer is queued.
    // The unknown key ends the run before any counts are printed.
    const Case cases[] = {
        {"a picked member in four pieces (nodes 8-10 from the Start Node shown, 8)",
         "method pick\nsubmesh mode=2 nx=4\nanswer ok\npick element 1\n",
         "status\nstatus Sub Mesh - Pick Element\nask Accept Changes\n" + Counts(7, 10)},
        {"cancelled", "method pick\nsubmesh mode=2 nx=4\nanswer cancel\npick element 1\n",
         "status\nstatus Sub Mesh - Pick Element\nask Accept Changes\n" + Counts(3, 7)},
        {"the displayed elements: the quadrilateral 2 x 2 on its own corners and 5 new nodes, the members "
         "passed over",
         "method displayed\nanswer ok\nsubmesh nx=2 ny=2 type=50 nodes=4\n",
         "status\nstatus Sub Mesh\nask Accept Changes\n" + Counts(7, 12)},
        {"a transition over a range, undone",
         "method range\nrange 3 3 1\nanswer ok\nsubmesh mode=1 pattern=2\nundo\n",
         "status\nstatus Sub Mesh\nask Accept Changes\n" + Counts(3, 7)},
        {"51 divisions", "method displayed\nsubmesh nx=51 nodes=4\n",
         "status\nstatus Sub Mesh\nmessage Sub Mesh - elements left unchanged:\r\nthe divisions lie outside "
         "1 to 50: "
         "3\n" +
             Counts(3, 7)},
        {"an unknown key", "method pick\nsubmesh nx=2 colour=3\n", "status\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = Run(c.script);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out) << r.err;
    }
}

}  // namespace
