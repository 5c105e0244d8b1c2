/*
 * Checks how a stress profile through a section is split into membrane and bending parts, from the
 * raw file to the report and the plot. ProfileText builds the file's text, a UserFolder holds it
 * under the model's name, and a GraphSession reads it into its section, whose results are compared
 * with known values. The principal stress tests fill a section row directly and need no folder. A
 * UserFolder must be built before the session and outlast it, since its constructor points the
 * settings at the folder and its destructor deletes the files.
 */
#include "graph/linearisation.h"

#include <gtest/gtest.h>

#include <Eigen/Eigenvalues>

#include <cmath>
#include <cstdlib>
#include <random>
#include <regex>

#include "common/prompter.h"
#include "gfx/recorder.h"
#include "tests/graph/graph_fixture.h"

namespace {

using graph::LinearSection;
using graph_test::Split;
using graph_test::UserFolder;

// One point of a profile; s holds the stresses in the order of the heading line: Sx, Sy, Sz, Sxy,
// Syz, Szx.
struct ProfilePoint {
    int node;
    float x, y, z;
    std::array<float, 6> s;
};

// The profile as the main program writes it: every line ends with a carriage
// return alone, fields separated by blanks, a heading line after the points.
std::string ProfileText(const std::vector<ProfilePoint>& points, int count = -1)
{
    // A negative count means the real number of points. Any other value is written as given, so 4
    // with three points makes a file that promises more than it holds.
    std::string t = std::to_string(count < 0 ? points.size() : count) + "\r";
    for (const ProfilePoint& p : points) {
        char line[256];
        // %g keeps six significant digits, so test values need to be short to reach the reader
        // unchanged.
        std::snprintf(line, sizeof line, "  12  %d  %g  %g  %g  %g  %g  %g  %g  %g  %g  1  3\r", p.node, p.x,
                      p.y, p.z, p.s[0], p.s[1], p.s[2], p.s[3], p.s[4], p.s[5]);
        t += line;
    }
    return t + "Elem  Node  X  Y  Z  Sx  Sy  Sz  Sxy  Syz  Szx  Loc  Case\r";
}

// Linearises a profile written to the model's ".~LProf".
LinearSection Linearise(UserFolder& folder, const std::vector<ProfilePoint>& points,
                        std::vector<std::string>* messages = nullptr)
{
    UserFolder::Write(folder.File(".~LProf"), ProfileText(points));
    common::ScriptedPrompter prompter;
    graph::GraphSession s(prompter);
    // False is the result expected for a good profile, whereas WriteLinearReport is expected to
    // return true on success. An ASSERT cannot stand in a function that returns a value, so after
    // a failed read the test still runs on.
    EXPECT_FALSE(graph::ReadLinearProfile(s, 1));
    graph::LineariseSection(s.section);
    if (messages != nullptr) {
        *messages = prompter.Messages();
    }
    return s.section;
}

// Sx equals the distance along X and Sy is constant, over a width of 2, so the expected results
// can be worked by hand.
const std::vector<ProfilePoint> kLinearProfile = {
    {101, 0, 0, 0, {0, 5, 0, 0, 0, 0}},
    {102, 1, 0, 0, {1, 5, 0, 0, 0, 0}},
    {103, 2, 0, 0, {2, 5, 0, 0, 0, 0}},
};

TEST(Linearisation, MembraneAndBendingOfSimpleProfiles)
{
    UserFolder folder("linear");
    // A linear profile is reproduced exactly: membrane 1, bending 1.
    LinearSection sec = Linearise(folder, kLinearProfile);
    // Sx runs from 0 to 2: the mean is 2 / 2 = 1, and bending adds 1 at one surface and takes 1
    // away at the other, giving 1 - 1 = 0 in row 1 and 1 + 1 = 2 in row 2.
    EXPECT_FLOAT_EQ(sec.Mean[0], 1);
    EXPECT_FLOAT_EQ(sec.Bend[0], 1);
    EXPECT_FLOAT_EQ(sec.Row[1][0], 0);
    EXPECT_FLOAT_EQ(sec.Row[2][0], 2);
    // The uniform component: three equal rows.
    EXPECT_FLOAT_EQ(sec.Bend[1], 0);
    for (int row = 0; row < 3; ++row) {
        EXPECT_FLOAT_EQ(sec.Row[row][1], 5);
    }
    // The surfaces take their node numbers from the first and last points, so the order in the
    // file decides which is surface 1.
    EXPECT_EQ(sec.SurfaceNode1, 101);
    EXPECT_EQ(sec.SurfaceNode2, 103);

    // Two points: the surfaces get the end values.
    sec = Linearise(folder, {{1, 0, 0, 0, {3, 0, 0, 0, 0, -4}}, {2, 0, 0, 4, {7, 0, 0, 0, 0, 8}}});
    // Component 0 has mean 5 and bending 2, hence 3 and 7; component 5 has mean 2 and bending 6,
    // hence -4 and 8. The points differ in Z alone, so the width cannot be taken from X.
    EXPECT_FLOAT_EQ(sec.Row[1][0], 3);
    EXPECT_FLOAT_EQ(sec.Row[2][0], 7);
    EXPECT_FLOAT_EQ(sec.Row[1][5], -4);
    EXPECT_FLOAT_EQ(sec.Row[2][5], 8);

    // A zig-zag: integrated along the polyline, its length the section width.
    sec = Linearise(folder, {{1, 0, 0, 0, {0, 0, 0, 0, 0, 0}},
                             {2, 3, 4, 0, {5, 0, 0, 0, 0, 0}},
                             {3, 6, 0, 0, {10, 0, 0, 0, 0, 0}}});
    // Distance counts points from 1. Each leg is a 3-4-5 triangle, so the third point lies at 5 +
    // 5 = 10, while the straight line between the ends is only 6.
    EXPECT_FLOAT_EQ(sec.Distance[3], 10);
    EXPECT_FLOAT_EQ(sec.Mean[0], 5);
    // An absolute tolerance, because EXPECT_FLOAT_EQ allows almost no rounding error around 0.
    EXPECT_NEAR(sec.Row[1][0], 0, 1e-5);
    EXPECT_NEAR(sec.Row[2][0], 10, 1e-5);
}

// Derived holds, for the row asked for, the principal stresses from largest to smallest, then the
// stress intensity (largest minus smallest), then the von Mises stress.
TEST(Linearisation, PrincipalStressesOfKnownTensors)
{
    LinearSection sec;
    // Pure shear of 10 gives principal stresses 10, 0 and -10, an intensity of 20 and a von Mises
    // stress of sqrt(3) * 10 = sqrt(300).
    sec.Row[1] = {0, 0, 0, 10, 0, 0};
    graph::SectionPrincipalStresses(sec, 1);
    EXPECT_NEAR(sec.Derived[1][0], 10, 1e-5);
    EXPECT_NEAR(sec.Derived[1][1], 0, 1e-5);
    EXPECT_NEAR(sec.Derived[1][2], -10, 1e-5);
    EXPECT_NEAR(sec.Derived[1][3], 20, 1e-5);
    EXPECT_NEAR(sec.Derived[1][4], std::sqrt(300.0), 1e-4);

    // Diagonal: sorted normal stresses.
    sec.Row[0] = {-3, 7, 1, 0, 0, 0};
    graph::SectionPrincipalStresses(sec, 0);
    // Compared exactly: without shear the normal stresses must come back sorted but otherwise
    // untouched, and the intensity is 7 - (-3) = 10.
    EXPECT_EQ(sec.Derived[0][0], 7);
    EXPECT_EQ(sec.Derived[0][1], 1);
    EXPECT_EQ(sec.Derived[0][2], -3);
    EXPECT_EQ(sec.Derived[0][3], 10);
}

TEST(Linearisation, PrincipalStressesAgreeWithAnEigenSolver)
{
    // A fixed seed, so a failing trial number leads back to the same tensor on the next run.
    std::mt19937 gen(20261212);
    std::uniform_real_distribution<float> u(-200, 200);
    for (int trial = 0; trial < 200; ++trial) {
        LinearSection sec;
        for (float& v : sec.Row[2]) {
            v = u(gen);
        }
        const auto& r = sec.Row[2];
        Eigen::Matrix3d m;
        // Components 3, 4 and 5 are the xy, yz and zx shears; swapping two of them here would
        // compare against a different tensor.
        m << r[0], r[3], r[5], r[3], r[1], r[4], r[5], r[4], r[2];
        Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(m, Eigen::EigenvaluesOnly);
        const Eigen::Vector3d e = solver.eigenvalues();  // ascending
        graph::SectionPrincipalStresses(sec, 2);
        // The tolerance grows with the largest principal stress and never falls below 1e-4. It is
        // doubled for values formed from differences, where two errors can add up.
        const double tol = 1e-4 * std::max(1.0, e.cwiseAbs().maxCoeff());
        EXPECT_NEAR(sec.Derived[2][0], e[2], tol) << trial;
        EXPECT_NEAR(sec.Derived[2][1], e[1], tol) << trial;
        EXPECT_NEAR(sec.Derived[2][2], e[0], tol) << trial;
        EXPECT_NEAR(sec.Derived[2][3], e[2] - e[0], 2 * tol) << trial;
        const double vm = std::sqrt(
            ((e[0] - e[1]) * (e[0] - e[1]) + (e[1] - e[2]) * (e[1] - e[2]) + (e[0] - e[2]) * (e[0] - e[2])) /
            2);
        EXPECT_NEAR(sec.Derived[2][4], vm, 2 * tol) << trial;
    }
}

TEST(Linearisation, RefusedProfiles)
{
    UserFolder folder("refused");
    std::vector<ProfilePoint> many(101, ProfilePoint{1, 0, 0, 0, {}});
    for (int i = 0; i < 101; ++i) {
        // Distinct positions leave the number of points as the only fault, so the message cannot
        // come from a zero width.
        many[i].x = static_cast<float>(i);
    }
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // Each text must give exactly its own message. In "short" the heading line stands where the
    // fourth point should be, and the shortage is still what gets reported. In "not a number" the
    // letter is in the X column of the first point, and it is reported although the second point
    // is absent too.
    const std::vector<Case> cases = {
        {"101 points", ProfileText(many), "The section profile holds more than 100 points"},
        {"one point", ProfileText({kLinearProfile[0]}), "The section profile needs at least two points"},
        {"no points", ProfileText({}), "The section profile needs at least two points"},
        {"coincident", ProfileText({kLinearProfile[0], kLinearProfile[0]}),
         "The section width is 0: the points of the profile coincide"},
        {"short", ProfileText(kLinearProfile, 4), "The section profile holds fewer points than its count"},
        {"not a number", "2\r1 2 a 0 0 0 0 0 0 0 0 1 1\r", "Data Error - Check format"},
    };
    for (const Case& c : cases) {
        UserFolder::Write(folder.File(".~LProf"), c.text);
        // Clears any earlier report, so the check below shows that this case wrote none.
        std::filesystem::remove(folder.File(".BLinear"));
        common::ScriptedPrompter prompter;
        graph::GraphSession s(prompter);
        EXPECT_FALSE(graph::WriteLinearReport(s, 1, nullptr)) << c.what;
        EXPECT_EQ(prompter.Messages(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_FALSE(std::filesystem::exists(folder.File(".BLinear"))) << c.what;
    }
    // Missing file; an empty name asked for says nothing.
    std::filesystem::remove(folder.File(".~LProf"));
    common::ScriptedPrompter prompter;
    graph::GraphSession s(prompter);
    EXPECT_FALSE(graph::WriteLinearReport(s, 1, nullptr));
    // The argument 0 makes the call ask for a name, so the answer has to be queued first. Both
    // calls share one prompter, and the single message expected belongs to the missing file.
    prompter.QueueText(std::string());
    EXPECT_FALSE(graph::WriteLinearReport(s, 0, nullptr));
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"File not found"});
}

// Numbers in a text replaced by "#", and the numbers themselves.
TEST(Linearisation, ReportLayout)
{
    UserFolder folder("report");
    std::vector<std::string> messages;
    const LinearSection sec = Linearise(folder, kLinearProfile, &messages);
    const std::string text = graph::LinearReportText(sec, "frame", "01/02/2026");
    const std::string t19(19, ' ');
    const std::string t29(29, ' ');
    const std::string heading = "Sx         Sy         Sz         Sxy         Syz        Szx";
    // The six decimals of std::to_string need not match the report's format, because Split
    // compares the numbers by value.
    const auto derived = [&](double s1, double s2, double s3, double si, double vm) {
        return t19 + "Principle  Stress  S1 = " + std::to_string(s1) + " \r\n" + t19 +
               "Principle  Stress  S2 = " + std::to_string(s2) + " \r\n" + t19 +
               "Principle  Stress  S3 = " + std::to_string(s3) + " \r\n" + t19 +
               "Stress Intensity      = " + std::to_string(si) + " \r\n" + t19 +
               "Von Mises Stress      = " + std::to_string(vm) + " \r\n";
    };
    // The profile is already linear, so the Peak and Linear rows agree. At the mean section the
    // principal stresses are 5, 1 and 0, and von Mises is sqrt((16 + 1 + 25) / 2) = sqrt(21); at
    // surface 2 they are 5, 2 and 0, giving sqrt((9 + 4 + 25) / 2) = sqrt(19).
    const std::string expected =
        "\r\n\r\n" + t19 + "Model:frame" + std::string(25, ' ') + "01/02/2026\r\n\r\n" + t19 +
        "LINEARISED STRESSES \r\n\r\n" + t19 + "Surface 1 at Node 101 \r\n" + t19 +
        "Surface 2 at Node 103 \r\n" + t19 +
        "Section width  2 \r\n"
        // surface 1
        "\r\n" +
        t19 + "Stresses at Surface 1 \r\n\r\n" + t29 + heading + "\r\n" + t19 + "Peak    " +
        "0.000    5.000    0.000    0.000    0.000    0.000    \r\n" + t19 + "Linear  " +
        "0.000    5.000    0.000    0.000    0.000    0.000    \r\n\r\n" + t19 +
        "Derived Stresses (Linearised Components) at Surface  1 \r\n" + derived(5, 0, 0, 5, 5) +
        // membrane
        "\r\n" + t19 + "Mean (Membrane) accross section\r\n\r\n" + t29 + heading + "\r\n" +
        std::string(27, ' ') + "1.000    5.000    0.000    0.000    0.000    0.000    \r\n\r\n" + t19 +
        "Derived Stresses at Mean Section\r\n" + derived(5, 1, 0, 5, std::sqrt(21.0)) +
        // surface 2
        "\r\n" + t19 + "Stresses at Surface 2 \r\n\r\n" + t29 + heading + "\r\n" + t19 + "Peak    " +
        "2.000    5.000    0.000    0.000    0.000    0.000    \r\n" + t19 + "Linear  " +
        "2.000    5.000    0.000    0.000    0.000    0.000    \r\n\r\n" + t19 +
        "Derived Stresses (Linearised Components) at Surface  2 \r\n" + derived(5, 2, 0, 5, std::sqrt(19.0));
    const auto [layout, numbers] = Split(text);
    const auto [expectedLayout, expectedNumbers] = Split(expected);
    EXPECT_EQ(layout, expectedLayout);
    // Stops the test on a mismatch, as the loop indexes both lists by the same i.
    ASSERT_EQ(numbers.size(), expectedNumbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_NEAR(numbers[i], expectedNumbers[i], 1e-5 * std::max(1.0, std::fabs(expectedNumbers[i]))) << i;
    }
}

TEST(Linearisation, ReportFileAndComponentPlot)
{
    UserFolder folder("plot");
    // A report already in place must not hinder the new one; its text lacks the heading searched
    // for below.
    UserFolder::Write(folder.File(".BLinear"), "an older report");
    UserFolder::Write(folder.File(".~LProf"), ProfileText(kLinearProfile));
    common::ScriptedPrompter prompter;
    graph::GraphSession s(prompter);
    ASSERT_TRUE(graph::WriteLinearReport(s, 1, nullptr));
    EXPECT_NE(UserFolder::Read(folder.File(".BLinear")).find("LINEARISED STRESSES"), std::string::npos);

    graph::FillLinearisedPlot(s, 1);
    // Components are numbered from 1 here, so 1 is Sx, held at index 0 in the section's arrays.
    EXPECT_EQ(s.plot.YTitle, "Stress (1)");
    EXPECT_EQ(s.plot.BottomTitle, "Model:frame             Section between Node101  &  Node103");
    EXPECT_EQ(s.plot.CurveCount, 2);
    // PlotData is indexed by point, then curve, both from 1. The linearised line has only its two
    // surface points, so its third repeats the last to match the three of the profile.
    EXPECT_EQ(s.plot.PointCount, 3);
    EXPECT_FLOAT_EQ(s.plot.PlotData.Y(1, 1), 0);  // linearised at surface 1
    EXPECT_FLOAT_EQ(s.plot.PlotData.X(3, 1), 2);  // padded with the surface 2 point
    EXPECT_FLOAT_EQ(s.plot.PlotData.Y(3, 1), 2);
    graph::FillLinearisedPlot(s, 6);
    EXPECT_EQ(s.plot.YTitle, "Stress (6)");
    // Checked before the prompter is reused, so that the message expected at the end can only come
    // from the last call.
    EXPECT_TRUE(prompter.Messages().empty());

    // This session has linearised nothing, and its plot is refused although the profile and the
    // report are still in the folder.
    graph::GraphSession none(prompter);
    gfx::Recorder r({12000, 16000}, 1440);
    graph::PlotSurface surface(r);
    graph::PlotLinearisedComponent(none, 1, surface);
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Plot File not Found, was it created ?"});
}

}  // namespace
