// The listings of the results dump, run as a program on the saved model set
// of the generator's listing model: the station forces of the simply
// supported UDL beam (element 1, 4 m, -5000 N/m) and the profile of the
// shells with its plot file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/model/store/capacities.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/shell/batch.h"
#include "app/shell/main_session.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/process.h"
#include "common/prompter.h"
#include "program_run.h"
#include "results_fixture.h"

namespace {

namespace fs = std::filesystem;

class ResdumpListing : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gen = new results_testing::Generated({{1, "--listing"}});
        interpreted = results_testing::InterpretModel(*gen).status;
    }
    static void TearDownTestSuite()
    {
        delete gen;
        gen = nullptr;
    }

    int Run(const std::string& args, std::vector<std::string>& lines) const
    {
        const results_testing::ProgramOutput r =
            results_testing::RunProgram("resdump", "'" + gen->ModelPath() + "' " + args, gen->folder_);
        lines = r.Lines();
        return r.status;
    }

    static inline results_testing::Generated* gen = nullptr;
    static inline int interpreted = -1;
};

TEST_F(ResdumpListing, StationForcesGolden)
{
    ASSERT_EQ(gen->status, 0);
    ASSERT_EQ(interpreted, 0);
    std::vector<std::string> lines;
    ASSERT_EQ(Run("1 --list forces 1 --locations 3 --eng", lines), 0);
    // End 1 holds the reaction w L / 2 = 10 kN (negated), mid-span w L^2 / 8
    // = 10 kN m without shear, end 2 the other reaction as stored; then the
    // blank line.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "1        14       0.00     -10.00       0.00       0.00       0.00       0.00  1",
                         "        .50       0.00       0.00       0.00       0.00       0.00      10.00",
                         "         15       0.00      10.00       0.00       0.00       0.00       0.00",
                         " ",
                     }));
    // Without "Engineers Units" the values stand as stored.
    ASSERT_EQ(Run("1 --list forces 1 --locations 3", lines), 0);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].substr(66), "  1.000E+04");

    EXPECT_EQ(Run("1 --list moments 1", lines), 2);
    EXPECT_EQ(Run("1 --list forces 1 --locations 30", lines), 2);
}

TEST_F(ResdumpListing, ProfileAndItsFile)
{
    ASSERT_EQ(interpreted, 0);
    std::vector<std::string> lines;
    const fs::path file = gen->ModelPath() + ".~LProf";
    fs::remove(file);
    ASSERT_EQ(Run("1 --profile --elements 2 5 --eng", lines), 0);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "9");
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(Run("1 --profile --elements 2 5 --all-elem --write", lines), 0);
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "16");
    std::string want;
    for (const std::string& l : lines) {
        want += l + "\r";
    }
    EXPECT_EQ(testing_support::TempFolder::Read(file), want + "\r\r\n");
}

}  // namespace
