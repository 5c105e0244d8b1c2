// Values no engineer could mean, handed to the editing driver on a saved
// model: a translation past the coordinates a model holds, sub-mesh weights
// that are not positive numbers, "nan" and "inf" typed where the dialogs'
// boxes take numbers. Each is refused with a message naming the value, and
// the saved set is left byte for byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/edit/modeledit_run.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

// Two beams along X (nodes 1-2-3) and a quadrilateral on nodes 4-7.
constexpr const char* kModel =
    "REFORMAT\r\nNAME,hostile\r\nTITLE,Hostile values\r\nUNIT,S.I. (m_kg_N_s)\r\n"
    "N,1,0,0,0\r\nN,2,2,0,0\r\nN,3,4,0,0\r\nN,4,0,2,0\r\nN,5,2,2,0\r\nN,6,2,4,0\r\nN,7,0,4,0\r\n"
    "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,1,1E-05,1E-05,2E-05\r\n"
    "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n"
    "E,1,1,2,0,0,1,1,0,0\r\nE,2,2,3\r\nS,3,50,4,4,5,6,7,1,1\r\nEND OF DATA\r\n";

class HostileValues : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        WriteText(root / "hostile.mdl", kModel);
        model = BuildModel((root / "hostile.mdl").string(), "hostile");
    }
    edittest::ProgramRun Run(const std::string& script)
    {
        return edittest::RunModeledit(root.Path(), model, script);
    }
    // Every file of the saved set, by name (not the working files an open
    // model keeps beside it: the journal, offsets and lock).
    std::map<std::string, std::string> SetFiles() const
    {
        std::map<std::string, std::string> files;
        const fs::path folder = fs::path(model).parent_path();
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            const bool working = name.find('~') != std::string::npos || name.ends_with(".XLog");
            if (e.is_regular_file() && name.rfind("hostile.", 0) == 0 && !working) {
                files[name] = ReadText(e.path());
            }
        }
        return files;
    }

    std::string model;
};

TEST_F(HostileValues, RefusedAndTheSetUnchanged)
{
    struct Case {
        const char* what;
        const char* script;
        const char* told;  // in what the driver prints or its error
    };
    const Case cases[] = {
        {"a translation far past the coordinates a model holds, twice",
         "method all\nform frmTRANS TranslateX=3e38\nmenu mnuNodes(7)\nform frmTRANS TranslateX=3e38\n"
         "menu mnuNodes(7)\n",
         "message Node 1 would be placed at X = 3E+38: a node coordinate must be a number from -1E+08 to "
         "1E+08. Nothing has been moved.\n"},
        {"a translation just past the limit",
         "method all\nform frmTRANS TranslateX=1.5e8\nmenu mnuNodes(7)\n",
         "message Node 1 would be placed at X = 1.5E+08"},
        {"a copy past the limit", "method all\nform frmCOPY CopyCount=2 CopyIncY=6e7\nmenu mnuNodes(4)\n",
         "would be placed at Y = 1.2E+08"},
        {"negative sub-mesh weights",
         "method displayed\nanswer ok\nsubmesh nx=2 ny=1 type=50 nodes=4 b1=-1 b2=3\n",
         "the X first bias -1 is not a positive number: 3"},
        {"sub-mesh weights too far apart",
         "method displayed\nanswer ok\nsubmesh nx=2 ny=2 type=50 nodes=4 b1=1e38\n",
         "the X bias weights 1E+38 and 1 differ by more than 10000 times: 3"},
        {"a weight typed as nan", "method displayed\nanswer ok\nsubmesh nx=2 ny=2 type=50 nodes=4 b1=nan\n",
         "not a number a dialog box takes: nan"},
        {"a translation typed as inf", "method all\nform frmTRANS TranslateX=inf\nmenu mnuNodes(7)\n",
         "not a number a dialog box takes: inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::map<std::string, std::string> before = SetFiles();
        // The model as it stands after the command.
        const edittest::ProgramRun r = Run(std::string(c.script) + "dump\n");
        const std::string all = r.out + r.err;
        EXPECT_NE(all.find(c.told), std::string::npos) << all;
        if (r.status == 0) {
            // Nothing moved, nothing made.
            EXPECT_NE(all.find("Node 3: defined 3 xyz 4 0 0"), std::string::npos) << all;
            EXPECT_NE(all.find(" nodes 7 "), std::string::npos) << all;
        }
        // The saved set as it was (the working files of an open model aside).
        const std::map<std::string, std::string> after = SetFiles();
        for (const auto& [name, bytes] : before) {
            const auto it = after.find(name);
            EXPECT_TRUE(it != after.end() && it->second == bytes) << name << " changed";
        }
    }
}

}  // namespace
