// Time-history extraction from run files written by an independent generator.
#include "graph/time_history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "graph/plot_files.h"
#include "tests/graph/history_fixture.h"
#include "ui/image_canvas.h"

namespace {

using graph_test::Split;
using graph_test::UserFolder;

// A force of the generated history: item k, value j, step m.
float Force(int k, int j, int m)
{
    return static_cast<float>(100 * k + j) + 0.25f * static_cast<float>(m);
}

// A node motion: node, value c (0..17), step m.
float Motion(int node, int c, int m)
{
    return static_cast<float>(node * 1000 + c * 10 + m);
}

class TimeHistory : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new UserFolder("history");
        ASSERT_TRUE(folder->SaveModel(graph_test::kBeamModel));
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override
    {
        session.ModelPath = folder->ModelPath();
        session.ModelName = "frame";
        session.history.HistoryCase = 1;
        session.history.OptionCase = 1;
        std::filesystem::remove(folder->File(".~RSTT"));
        Unl(1000, 0.001, 0, 10);
        ElementSteps(100, Force);
    }
    void Unl(int n, double dt, int restart, int k)
    {
        UserFolder::Write(folder->File(".UNL1"), graph_test::UnlText(n, dt, restart, k));
    }
    void ElementSteps(int steps, const std::function<float(int, int, int)>& f)
    {
        UserFolder::Write(folder->File(".~fhplot1"), graph_test::ElementHistoryBytes(6, steps, f));
    }
    // Runs the extraction the selection asks for; the plot state then holds
    // the plot file read back.
    bool Run() { return graph::RunTimeHistory(session, nullptr); }
    float X(int j) const { return session.plot.PlotData.X(j, 0); }
    float Y(int j) const { return session.plot.PlotData.Y(j, 0); }

    static UserFolder* folder;
    common::ScriptedPrompter prompter;
    graph::GraphSession session{prompter};
};

UserFolder* TimeHistory::folder = nullptr;

TEST_F(TimeHistory, TimesAndSteps)
{
    struct Case {
        const char* what;
        int n;
        double dt;
        int restart;
        int k;
        const char* rstt;  // nullptr: no restart file
        int stepsInFile;
        int points;
        float first, last;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"100 steps", 1000, 0.001, 0, 10, nullptr, 100, 100, 0.01f, 1.0f, {}},
        {"2.5 rounds to 2", 25, 0.1, 0, 10, nullptr, 3, 2, 1, 2, {}},
        {"3.5 rounds to 4", 35, 0.1, 0, 10, nullptr, 4, 4, 1, 4, {}},
        {"restart", 30, 0.01, 2, 10, "5.0\r\n", 3, 3, 5.1f, 5.3f, {}},
        {"restart without file", 30, 0.01, 2, 10, nullptr, 3, 3, 0.1f, 0.3f, {}},
        {"file short",
         40,
         0.1,
         0,
         10,
         nullptr,
         3,
         3,
         1,
         3,
         {"The history file holds 3 output steps where the run parameters announce 4; 3 are plotted"}},
    };
    session.history.HistoryElement = 1;
    session.history.HistoryComponent = 9;
    for (const Case& c : cases) {
        common::ScriptedPrompter p;
        graph::GraphSession s(p);
        s.ModelPath = session.ModelPath;
        s.history = session.history;
        Unl(c.n, c.dt, c.restart, c.k);
        if (c.rstt != nullptr) {
            UserFolder::Write(folder->File(".~RSTT"), c.rstt);
        } else {
            std::filesystem::remove(folder->File(".~RSTT"));
        }
        ElementSteps(c.stepsInFile, Force);
        ASSERT_TRUE(graph::RunTimeHistory(s, nullptr)) << c.what;
        EXPECT_EQ(s.plot.PointCount, c.points) << c.what;
        EXPECT_NEAR(s.plot.PlotData.X(1, 0), c.first, 1e-6) << c.what;
        EXPECT_NEAR(s.plot.PlotData.X(c.points, 0), c.last, 1e-5) << c.what;
        EXPECT_EQ(p.Messages(), c.messages) << c.what;
    }
    // An output interval of 0 is refused naming the file; the copy file of
    // the plot before is gone with it.
    ASSERT_TRUE(std::filesystem::exists(folder->File(".~plotscr")));
    Unl(100, 0.1, 0, 0);
    EXPECT_FALSE(Run());
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Error plotting data\n" + folder->File(".UNL1") +
                                                            ": the output interval is 0"});
    EXPECT_FALSE(std::filesystem::exists(folder->File(".~plotscr")));
}

TEST_F(TimeHistory, NodeMotions)
{
    Unl(30, 0.1, 0, 10);
    // Node 5 is missing from step 2.
    UserFolder::Write(folder->File(".~HPLOT1"),
                      graph_test::MotionHistoryBytes(
                          3, 3,
                          [](int m) {
                              return m == 2 ? std::vector<int>{2, 7} : std::vector<int>{2, 5, 7};
                          },
                          Motion));
    session.history.HistoryNode = 5;
    struct Case {
        int motion, component, value;  // value: the generator's c
    };
    for (const Case& c : {Case{0, 2, 1}, Case{1, 2, 7}, Case{2, 6, 17}}) {
        session.history.MotionType = static_cast<std::int16_t>(c.motion);
        session.history.HistoryComponent = c.component;
        ASSERT_TRUE(Run());
        ASSERT_EQ(session.plot.PointCount, 3);
        EXPECT_FLOAT_EQ(Y(1), Motion(5, c.value, 1));
        EXPECT_FLOAT_EQ(Y(2), Motion(5, c.value, 1));  // repeated
        EXPECT_FLOAT_EQ(Y(3), Motion(5, c.value, 3));
    }
    EXPECT_EQ(session.plot.HeadTitle, "Kestrav Wendrath  Model:frame");
    // Titles as read back (the reader drops the trailing blank of each).
    EXPECT_EQ(session.plot.YTitle, "Freedom  6");
    EXPECT_EQ(session.plot.BottomTitle, "Acceleration Result Case: 1   OptNo: 1   Node: 5   Comp: 6");

    // A node whose motions the run did not keep has no history: refused
    // naming it, never plotted as a line of zeros.
    std::filesystem::remove(folder->File(".~plotscr"));
    session.history.HistoryNode = 4;
    EXPECT_FALSE(Run());
    EXPECT_EQ(prompter.Messages().back(), "Error plotting data\nNode 4 is not in " + folder->ModelPath() +
                                              ".~HPLOT1: the run kept no motions of it");
    EXPECT_FALSE(std::filesystem::exists(folder->File(".~plotscr")));
    session.history.HistoryNode = 5;
    ASSERT_TRUE(Run());
    EXPECT_EQ(session.plot.BottomTitle, "Acceleration Result Case: 1   OptNo: 1   Node: 5   Comp: 6");
}

TEST_F(TimeHistory, ForcesOfElementsAndCouples)
{
    session.history.HistoryElement = 4;
    session.history.HistoryComponent = 3;
    ASSERT_TRUE(Run());
    EXPECT_FLOAT_EQ(Y(7), -Force(4, 3, 7));  // end 1: sign reversed
    EXPECT_EQ(session.plot.YTitle, "Shear Z Fore");
    session.history.HistoryComponent = 9;
    ASSERT_TRUE(Run());
    EXPECT_FLOAT_EQ(Y(7), Force(4, 9, 7));  // end 2 as stored
    EXPECT_EQ(session.plot.BottomTitle, "Force Result Case: 1   OptNo: 1   Element: 4   Comp: 9");

    // A model with two couples whose title holds a comma: the counts are
    // lines 7 and 8 all the same; couple 2 is the eighth record of a step.
    UserFolder other("couples");
    UserFolder::Write(other.File(".XSZ"),
                      "V8.10.140\r\ncouples\r\nFrame, with couples\r\nS.I.\r\n01/01/2026\r\n"
                      "10:00:00\r\n 6  2  7  0 \r\n 8  2  0 \r\n");
    UserFolder::Write(other.File(".UNL1"), graph_test::UnlText(30, 0.1, 0, 10));
    UserFolder::Write(other.File(".~fhplot1"), graph_test::ElementHistoryBytes(8, 3, Force));
    session.ModelPath = other.ModelPath();
    session.history.HistoryElement = 0;
    session.history.HistoryCouple = 2;
    session.history.HistoryComponent = 2;
    ASSERT_TRUE(Run());
    EXPECT_FLOAT_EQ(Y(3), -Force(8, 2, 3));
    EXPECT_EQ(session.plot.YTitle, "Component 2");
    EXPECT_EQ(session.plot.BottomTitle, "Forces Result Case: 1   OptNo: 1   Couple: 2   Comp: 2");
}

TEST_F(TimeHistory, ElementStressesNameMissingValues)
{
    // Element 5 (yield 0): its unity ratio, with a message naming it.
    session.history.HistoryElement = -5;
    session.history.HistoryComponent = 14;
    ElementSteps(100, [](int, int j, int) { return j == 1 ? -600.0f : 0.0f; });
    ASSERT_TRUE(Run());
    EXPECT_NEAR(Y(1), 1e5 / 1e12, 1e-12);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find("element 5 "), std::string::npos) << prompter.Messages()[0];
    EXPECT_EQ(session.plot.YTitle, "VM Unity Ratio Fore");
    EXPECT_EQ(session.history.HistoryElement, -5);  // the selection keeps its sign
}

// Numbers in a text replaced by "#", and the numbers themselves.
TEST_F(TimeHistory, AllElementScan)
{
    Unl(30, 0.1, 0, 10);
    // Axial force growing with the element and the step; a negative pressure.
    ElementSteps(3, [](int k, int j, int m) {
        if (j == 7) {
            return static_cast<float>(60 * k * m);
        }
        return j == 14 ? -1e6f : 0.0f;
    });
    session.history.HistoryElement = -1;
    session.history.HistoryComponent = 2;
    session.history.ScanAllElements = 1;
    session.history.WriteUnityFile = 1;
    ASSERT_TRUE(Run());
    EXPECT_EQ(session.plot.PointCount, 6);
    EXPECT_EQ(session.plot.YTitle, "VM Stress Fore");
    // Element 1: axial 180 / .006 at end 2 in the last step with the hoop
    // stress of -1e7 at both ends.
    const double ax = 180 / 0.006, hs = -0.2 * 1e6 / 2 / 0.01;
    const double vm1 = std::sqrt(ax * ax - ax * hs + hs * hs);
    EXPECT_NEAR(Y(1), vm1, 1e-5 * vm1);
    const std::string plot = UserFolder::Read(folder->File(".~plotf1"));
    const auto [layout, numbers] = Split(plot);
    std::string expected =
        "Kestrav Wendrath Model:frame\r\nElement Number\r\nVM Stress Fore\r\n"
        "Max Stress - History Case: 1   OptNo: 1  All Elements:  Comp: 23 \r\n";
    for (int e = 1; e <= 6; ++e) {
        // The element number, then the maximum in the second print zone.
        expected += " " + std::to_string(e) + std::string(13, ' ') + "#" + " \r\n";
    }
    EXPECT_EQ(layout, std::regex_replace(expected, std::regex(R"(\d+)"), "#")) << plot;
    ASSERT_EQ(numbers.size(), 3u + 12u);
    EXPECT_NEAR(numbers[4], vm1, 1e-5 * vm1);

    // The unity file: three header lines and one line per element.
    const std::string unity = UserFolder::Read(folder->File(".V1"));
    EXPECT_EQ(unity.rfind("Von-Mises Stress - Time History\r\n" + folder->ModelPath() + "\r\n1\r\n", 0), 0u);
    EXPECT_EQ(std::count(unity.begin(), unity.end(), '\n'), 3 + 6);

    // The hoop stress under a negative pressure keeps its sign.
    session.history.HistoryComponent = 16;
    ASSERT_TRUE(Run());
    EXPECT_NEAR(Y(1), hs, 1e-3 * std::fabs(hs));
    EXPECT_EQ(session.plot.YTitle, "Hoop Stress Fore");

    // A force scan under "Element Forces" takes the force itself.
    session.history.HistoryElement = 3;
    session.history.HistoryComponent = 7;
    ASSERT_TRUE(Run());
    EXPECT_FLOAT_EQ(Y(3), 60 * 3 * 3);
    EXPECT_EQ(session.plot.YTitle, "Axial Aft");
}

}  // namespace

namespace {

TEST_F(TimeHistory, PicturesOfAHistoryAndAScan)
{
    ui::EnsureApplication();
    Unl(400, 0.005, 0, 4);
    ElementSteps(100, [](int k, int j, int m) {
        const double t = m * 0.02;
        if (j == 1) {
            return static_cast<float>(-300 * k * std::sin(6 * t) * std::exp(-t));
        }
        if (j == 6) {
            return static_cast<float>(20 * std::cos(9 * t));
        }
        return j == 14 ? 1e6f : 0.0f;
    });
    // The curve: red or black inside the plot frame, away from its edges.
    auto ink = [this](const ui::ImageCanvas& canvas, graph::PlotSurface& surface) {
        const auto& st = session.plot;
        int n = 0;
        for (int y = surface.Pixel(st.OriginY - st.PlotHeight) + 3; y < surface.Pixel(st.OriginY) - 3; ++y) {
            for (int x = surface.Pixel(st.OriginX) + 3; x < surface.Pixel(st.OriginX + st.PlotWidth) - 3;
                 ++x) {
                const gfx::Colour c = canvas.PixelAt(x, y);
                n += c == gfx::kBlack || c == gfx::Rgb(255, 0, 0) ? 1 : 0;
            }
        }
        return n;
    };
    session.history.HistoryElement = -2;
    session.history.HistoryComponent = 13;
    ui::ImageCanvas history(438, 600);
    graph::PlotSurface historySurface(history);
    ASSERT_TRUE(graph::RunTimeHistory(session, &historySurface));
    EXPECT_EQ(session.plot.PointCount, 100);
    EXPECT_GT(ink(history, historySurface), 100) << "a curve through 100 points";
    session.history.ScanAllElements = 1;
    ui::ImageCanvas scan(438, 600);
    graph::PlotSurface scanSurface(scan);
    ASSERT_TRUE(graph::RunTimeHistory(session, &scanSurface));
    EXPECT_EQ(session.plot.PointCount, 6);
    EXPECT_GT(ink(scan, scanSurface), 30) << "a curve through 6 points";
    if (const char* dir = std::getenv("KESTRAV_PICTURES")) {
        history.SavePng(std::string(dir) + "/time-history.png");
        scan.SavePng(std::string(dir) + "/element-scan.png");
    }
}

}  // namespace
