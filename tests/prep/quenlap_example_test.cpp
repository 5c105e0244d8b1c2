// The built Quenlap program preparing whole cases with element loads: the
// RACK fixture with a uniform load, self weight, a point load and two bends,
// and the bundled example once the main program has saved it as a model set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "common/prepared_loads.h"
#include "common/process.h"
#include "prep_test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs a program of the build's program folder in `folder`, headless, with
// the per-user settings of the test; -1 when the program has not been built.
int RunBuilt(const std::string& name, const std::string& args, const fs::path& folder)
{
    const fs::path program = fs::path(KESTRAV_PROGRAM_DIR) / name;
    if (!common::ProgramPresent(program)) {
        return -1;
    }
    return common::ChildProcess::Start(program, {args}, folder).Wait();
}

class QuenlapRackTest : public prep_testing::PrepFixture {
protected:
    QuenlapRackTest() : PrepFixture("rack", "RACK") {}
    void SetUp() override
    {
        PrepFixture::SetUp();
        fs::create_directories(tmp.Path() / "config");
        tmp.Write("config/user.ini",
                  "[Setup]\nFiles1=" + User().string() + "\nFiles2=" KESTRAV_PROGRAM_DIR "\n");
        ::setenv("KESTRAV_CONFIG_HOME", (tmp.Path() / "config").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
};

TEST_F(QuenlapRackTest, UniformLoadSelfWeightPointLoadAndBends)
{
    WriteModelText(".L1", {"LDESC,Rack", "ACCEL,0,-9.81,0", "UDL,1,0,-1000,0", "EP,3,1,0.5,0,-400"});
    const int status = RunBuilt("Quenlap", "M1/0/0/", tmp.Path());
    ASSERT_NE(status, -1) << "build the Quenlap target first";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(User() / "ANAL.CNT"));
    for (const char* ext : {".11", ".1F1", ".21", ".41", ".#1"}) {
        EXPECT_TRUE(ModelFileExists(ext)) << ext;
    }
    // Every load is vertical; the total is the weight of the members and of
    // both bends (a quarter and a half circle of radius 1) and the loads.
    const double g = -9.81, w1 = 8000 * 0.01 * g, w2 = 8000 * 0.005 * g;
    const double weight = w1 * (4 + 3 + 4.5) + w2 * (2 + 3.141592654 / 2 + 3.141592654);
    const auto totals = common::ReadCaseTotals(ModelFile(".#1")).Total;
    EXPECT_EQ(totals[0], 0.0f);
    EXPECT_NEAR(totals[1], weight - 4000 - 400, 1e-2);
    EXPECT_EQ(totals[2], 0.0f);
    EXPECT_FALSE(ModelFileExists(".LOG"));
}

// The bundled example: examples/frame.mdl continued by frame_elements.mdl,
// interpreted and saved by the main program's batch mode, then its case
// examples/frame.L1 prepared. Needs the Pelgrave program of this build.
TEST(QuenlapExampleTest, PreparesTheBundledExample)
{
    const fs::path pelgrave = fs::path(KESTRAV_PROGRAM_DIR) / "Pelgrave";
    if (!common::ProgramPresent(pelgrave)) {
        GTEST_SKIP() << "the main program is not built: " << pelgrave;
    }
    testing_support::TempFolder tmp;
    const fs::path bin = tmp / "bin", user = tmp / "user", config = tmp / "config";
    for (const fs::path& p : {bin, user, config}) {
        fs::create_directories(p);
    }
    std::error_code ec;
    fs::create_hard_link(pelgrave, bin / "Pelgrave", ec);
    if (ec) {
        fs::copy_file(pelgrave, bin / "Pelgrave");
    }
    const std::string setup = "[Setup]\nFiles1=" + user.string() + "\nFiles2=" + bin.string() + "\n";
    tmp.Write("bin/install.ini", setup);
    tmp.Write("config/user.ini", setup);
    const fs::path examples = fs::path(KESTRAV_SOURCE_DIR) / "examples";
    std::string text = testing_support::TempFolder::Read(examples / "frame.mdl");
    text.erase(text.rfind("END OF DATA"));
    text += testing_support::TempFolder::Read(examples / "frame_elements.mdl");
    tmp.Write("user/frame.mdl", text);
    const std::string names = (user / "frame").string() + "\r\nframe\r\n" + user.string() + "\r\n";
    tmp.Write("user/BATCH.NAM", names);
    ::setenv("KESTRAV_CONFIG_HOME", config.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ASSERT_EQ(common::ChildProcess::Start(bin / "Pelgrave", {"I"}, user).Wait(), 0);
    ASSERT_TRUE(fs::exists(user / "frame.XE1"));

    fs::copy_file(examples / "frame.L1", user / "frame.L1");
    tmp.Write("user/MODEL.NAM", names);
    prep::PrepEnvironment env;
    common::ScriptedPrompter prompter;
    env.prompter = &prompter;
    env.userFolder = user.string();
    env.programFolder = bin.string();
    ASSERT_EQ(prep::PrepMain("M1/0/0/", env), 0);
    EXPECT_TRUE(prompter.Log().empty());
    EXPECT_FALSE(fs::exists(user / "frame.LOG")) << testing_support::TempFolder::Read(user / "frame.LOG");
    const std::string model = (user / "frame").string();
    EXPECT_EQ(testing_support::TempFolder::Read(user / "ANAL.CNT"),
              model + "\r\n" + model + ".CR\r\n 0 \r\n 0 \r\n 0 \r\n0\r\n");
    EXPECT_EQ(testing_support::TempFolder::Read(user / "frame.CR"),
              " 1 \r\n1" + std::string(13, ' ') + " 1 \r\nTemporary Run Comb\r\n");

    // Every load of the case is vertical. The explicit ones: nodal forces
    // with the weight of a lumped mass, a point load, three uniform loads, a
    // distributed load and the projected load on the two ring pipes; the
    // members' own weight comes on top.
    const double ringChord = 2 * 2 * std::sin(3.141592654 / 8);
    const double explicitLoads =
        -20000 - 5000 - 500 * 9.81 - 10000 - 5000 * (2 + 2 + 4) - 1000 * 2 - 300 * 2 * ringChord;
    const auto totals = common::ReadCaseTotals(user / "frame.#1").Total;
    EXPECT_NEAR(totals[0], 0.0f, 1e-2);
    EXPECT_NEAR(totals[2], 0.0f, 1e-2);
    EXPECT_LT(totals[1], explicitLoads);
    EXPECT_GT(totals[1], explicitLoads * 1.15);
    // The pipe bend of the ring, without a temperature, has its two records in
    // the pipe material file.
    EXPECT_EQ(testing_support::TempFolder::Read(user / "frame.31").size(), 2u * 22);
    // The shell's face pressure goes to the face-load file.
    const auto faces = common::ReadFaceLoadFileBytes(user / "frame.1F1");
    ASSERT_EQ(faces.Faces.size(), 1u);
    EXPECT_EQ(faces.Faces[0].Element, 12);
}

}  // namespace
