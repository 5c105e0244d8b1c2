// The program itself without a display, started as the main program starts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/graph/graph_fixture.h"

namespace {

using graph_test::UserFolder;

// Runs Vintrel with one argument; its exit status, standard error in *err.
int RunVintrel(const UserFolder& folder, const std::string& argument, std::string* err)
{
    const std::string errFile = (folder.User() / "stderr.txt").string();
    const std::string command = "QT_QPA_PLATFORM=offscreen '" KESTRAV_PROGRAM_DIR "/Vintrel' '" + argument +
                                "' 2>'" + errFile + "' </dev/null";
    const int status = std::system(command.c_str());
    *err = UserFolder::Read(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(VintrelProgram, WritesItsFilesWithoutAWindow)
{
    UserFolder folder("program");
    std::string err;

    UserFolder::Write(folder.File(".~LProf"),
                      "2\r 1 7 0 0 0 10 0 0 0 0 0 1 1\r 1 9 0 0 2 20 0 0 0 0 0 1 1\rElem\r");
    EXPECT_EQ(RunVintrel(folder, "~LProf/L/", &err), 0) << err;
    EXPECT_NE(UserFolder::Read(folder.File(".BLinear")).find("Surface 2 at Node 9 "), std::string::npos);

    std::filesystem::remove(folder.File(".~LProf"));
    EXPECT_EQ(RunVintrel(folder, "~LProf/L/", &err), 1);
    EXPECT_EQ(err, "File not found\n");

    UserFolder::Write(folder.File(".~URCPlot"), "Ratios\r\nElement\r\nUR\r\nCase 1\r\n1,0.5\r\n");
    EXPECT_EQ(RunVintrel(folder, "~URCPlot", &err), 0) << err;
    EXPECT_EQ(UserFolder::Read(folder.File(".~plotscr")),
              "Ratios\r\nElement\r\nUR\r\nCase 1\r\n 1" + std::string(13, ' ') + ".5 \r\n");

    EXPECT_EQ(RunVintrel(folder, "~nothing", &err), 1);
    EXPECT_EQ(err, "Plot File not found\n");
    EXPECT_EQ(RunVintrel(folder, "", &err), 1);
    EXPECT_FALSE(err.empty());

    std::filesystem::remove(folder.User() / "MODEL.NAM");
    EXPECT_EQ(RunVintrel(folder, "~URCPlot", &err), 1);
    EXPECT_NE(err.find("MODEL.NAM"), std::string::npos) << err;
}

// The file named whole on the command line is the one plotted, of its own
// model, whatever MODEL.NAM names since (another window opened another
// model): the plot file of each travels with its command.
TEST(VintrelProgram, PlotsTheFileItsCommandNames)
{
    UserFolder folder("whole");
    std::string err;
    const std::string other = (folder.User() / "hrb").string();
    common::WriteNameFile(folder.User() / common::kModelNameFile, common::SplitModelPath(other));
    UserFolder::Write(other + ".~URCPlot", "Other\r\nX\r\nY\r\nhrb\r\n1,-50\r\n2,-80\r\n");
    UserFolder::Write(folder.File(".~URCPlot"), "Portal\r\nX\r\nY\r\nportal\r\n1,10\r\n2,30\r\n");
    UserFolder::Write(other + ".~LProf", "1\r 1 7 0 0 0 99 0 0 0 0 0 1 1\rElem\r");
    UserFolder::Write(folder.File(".~LProf"),
                      "2\r 1 7 0 0 0 10 0 0 0 0 0 1 1\r 1 9 0 0 2 20 0 0 0 0 0 1 1\rElem\r");
    struct Row {
        const char* argument;
        const char* file;   // written by the run
        const char* holds;  // of the file named, not of MODEL.NAM's model
    };
    const Row rows[] = {{".~URCPlot", ".~plotscr", "portal"},
                        {".~LProf/L/", ".BLinear", "Surface 2 at Node 9 "}};
    for (const Row& r : rows) {
        EXPECT_EQ(RunVintrel(folder, folder.ModelPath() + r.argument, &err), 0) << r.argument << ": " << err;
        EXPECT_NE(UserFolder::Read(folder.File(r.file)).find(r.holds), std::string::npos) << r.argument;
        EXPECT_FALSE(std::filesystem::exists(other + r.file)) << r.argument;
    }
    // A file named whole that is not there is told, as a bare extension's.
    EXPECT_EQ(RunVintrel(folder, folder.ModelPath() + ".~nothing", &err), 1);
    EXPECT_EQ(err, "Plot File not found\n");
}

}  // namespace
