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

}  // namespace
