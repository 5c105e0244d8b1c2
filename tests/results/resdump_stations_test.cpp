// The station listing of the results dump, run as a program on the saved
// model set of the generator's frame: the beam 2-3 carries a UDL of -5000 N/m
// over 4 m with end moments from the rest of the frame, so its mid-span
// moment is the mean of its end moments plus w L^2 / 8.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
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

struct StationOutput {
    int status;
    std::vector<std::string> lines;
    std::string err;
};

class ResdumpStations : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gen = new results_testing::Generated({{1, "--frame"}});
        interpreted = results_testing::InterpretModel(*gen).status;
    }
    static void TearDownTestSuite()
    {
        delete gen;
        gen = nullptr;
    }

    StationOutput Run(const std::string& args) const
    {
        const results_testing::ProgramOutput r =
            results_testing::RunProgram("resdump", "'" + gen->ModelPath() + "' " + args, gen->folder_);
        return {r.status, r.Lines(), r.err};
    }
    // Field f (0 = x, 1..6 = R1..R6) of a station line: 14 characters each.
    static double Field(const std::string& line, int f)
    {
        return std::stod(line.substr(std::size_t(14 * f), 14));
    }

    static inline results_testing::Generated* gen = nullptr;
    static inline int interpreted = -1;
};

TEST_F(ResdumpStations, MidSpanMomentOfTheUdlBeam)
{
    ASSERT_EQ(interpreted, 0);
    const StationOutput o = Run("1 --stations 2 3");
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(o.lines.size(), 3u);
    const results_testing::Expected& x = gen->Of(1);
    for (const std::string& line : o.lines) {
        EXPECT_EQ(line.size(), 7u * 14u) << line;
    }
    EXPECT_EQ(Field(o.lines[0], 0), 0.0);
    EXPECT_EQ(Field(o.lines[1], 0), 2.0);
    EXPECT_EQ(Field(o.lines[2], 0), 4.0);
    // The middle line, to the 6 digits printed: the statics of the cut, and
    // the UDL's share w L^2 / 8 over the mean of the end moments (end 2's
    // is minus its record).
    for (int j = 1; j <= 6; ++j) {
        const double want = x.Real(results_testing::Key("FrameMid", 2, j));
        EXPECT_NEAR(Field(o.lines[1], j), want, 1e-6 * std::max(1.0, std::fabs(want))) << j;
    }
    const double mean = (Field(o.lines[0], 6) + Field(o.lines[2], 6)) / 2;
    EXPECT_NEAR(Field(o.lines[1], 6) - mean, x.Real("UdlMoment[2]"), 1e-6 * 1e5);
    EXPECT_NEAR(Field(o.lines[2], 6), -x.Real("Force[2,18]"), 0.1);

    // More stations than the arrays start with.
    const StationOutput many = Run("1 --stations 2 41 --stresses");
    ASSERT_EQ(many.status, 0) << many.err;
    ASSERT_GE(many.lines.size(), 42u);
    EXPECT_EQ(many.lines[41], "Stations 41");
    EXPECT_NEAR(Field(many.lines[20], 6), Field(o.lines[1], 6), 0.1);
}

TEST_F(ResdumpStations, StressesOfTheStations)
{
    ASSERT_EQ(interpreted, 0);
    const StationOutput o = Run("1 --stations 2 3 --stresses");
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_GT(o.lines.size(), 4u);
    EXPECT_EQ(o.lines[3], "Stations 3");
    // Facts by name: the axial stress of end 1 is -Fx1 / A (section 1,
    // A = 0.00374), the middle station lies at 0.5 and the beam's section
    // has four stress points with a maximum point.
    std::map<std::string, double> facts;
    for (std::size_t i = 4; i < o.lines.size(); ++i) {
        const std::size_t blank = o.lines[i].find(' ');
        ASSERT_NE(blank, std::string::npos) << o.lines[i];
        facts[o.lines[i].substr(0, blank)] = std::stod(o.lines[i].substr(blank + 1));
    }
    const results_testing::Expected& x = gen->Of(1);
    EXPECT_NEAR(facts.at("StationAxial[1]"), -x.Real("Force[2,7]") / 0.00374, 1.0);
    EXPECT_EQ(facts.at("StationPos[2]"), 0.5);
    EXPECT_EQ(facts.count("StationPos[3]"), 0u);
    EXPECT_EQ(facts.count("StationCombined[3,4]"), 1u);
    EXPECT_GE(facts.at("StationMaxPoint[2]"), 1.0);
}

TEST_F(ResdumpStations, RefusesWhatIsNoLineElement)
{
    ASSERT_EQ(interpreted, 0);
    EXPECT_EQ(Run("1 --stations 9 3").status, 1);
    EXPECT_EQ(Run("1 --stations 0 3").status, 2);
    EXPECT_EQ(Run("1 --stations 2").status, 2);
    EXPECT_EQ(Run("1 --stations 2 3 --other").status, 2);
    // The lock the read takes is given back.
    EXPECT_FALSE(common::FileExistsNoCase(common::ModelFile(gen->ModelPath(), ".~US")));
}

}  // namespace
