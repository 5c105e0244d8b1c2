// The timed result runs on a session without a window, with a clock and a
// pause of the test's own: the frame time by speed, the steps the replay of
// a time history draws and their lines on the overlay, the node paths, the
// failures of the time-history file, the cancel signal, and the result scan.
// Node motion files come from the generator: node L at step s is displaced
// by (s, L / 2, -s / 4).
#include "app/results/plot_motion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/results/plot_commands.h"
#include "app/results/result_plot.h"
#include "app/results/results_state.h"
#include "results_fixture.h"
#include "tests/draw/draw_fixture.h"
#include "tests/results/program_run.h"

namespace {

using namespace results;
namespace fs = std::filesystem;

// Cases 1 and 3 are in the processed-results index. Motion files: 1 holds
// nodes 1, 2, 3 for 50 steps; 2 holds nodes 1 and 3 for 4 steps; 3 names
// node 9; 4 is cut short after 7 of its 10 records; 5 names node 0.
results_testing::Generated& MotionFiles()
{
    return results_testing::Shared(
        {{1,
          "--elements 2 --nodes 3 --nsp --hplot 1:50:1,2,3 --hplot 2:4:1,3 --hplot 3:2:1,9 "
          "--hplot 4:5:1,3:7 --hplot 5:2:1,0"},
         {3, "--elements 2 --nodes 3 --nsp"}});
}

// A view host with an overlay of its own.
class MotionHost : public draw::SurfaceHost {
public:
    using draw::SurfaceHost::SurfaceHost;
    gfx::Canvas* OverlayCanvas(int) override { return &overlay; }
    void ClearOverlay(int) override
    {
        overlay.Clear();
        ++clears;
    }
    gfx::Recorder overlay{{640, 480}, 96};
    int clears = 0;
};

class PlotMotionTest : public drawtest::DrawFixture {
protected:
    PlotMotionTest() : gen(MotionFiles())
    {
        host2.canvas = &canvas;
        g.host = &host2;
        plot.Wire();
        store.ModelPath = gen.ModelPath();
        Node(1, 0, 0, 0);
        Node(2, 10, 0, 0);
        Node(3, 10, 5, 0);
        Element(1, 1, 2);
        Element(2, 2, 3);
        ShowAll();
        PlaneXY(10);
        session.TaskMode = shell::kTaskOutputResults;
        session.services.Forms["frmTimePlot"] = [this] {
            dialogModes.push_back(session.DialogMode);
            session.plot.TimePlotSettings = settings;
        };
        const auto redraw = session.services.ViewCommand;
        session.services.ViewCommand = [this, redraw](std::int16_t code) {
            ++redraws;
            redraw(code);
        };
        motion().Clock = [this] { return now; };
        motion().Pause = [this](double) {
            now += 1;
            ++pauses;
            if (onPause) {
                onPause();
            }
        };
        motion().OnStep = [this](std::int32_t k) { steps.push_back(k); };
    }
    PlotMotion& motion() { return plot.Motion(); }
    std::vector<std::string> Messages() const { return prompter.Messages(); }
    // The pixel of a model point as the view's passes place it.
    gfx::Point At(float x, float y)
    {
        Open();
        const gfx::Point p = Px(x, y, 0);
        g.EndDraw();
        return p;
    }

    results_testing::Generated& gen;
    MotionHost host2;
    ResultsState resultsState;
    ResultPlot plot{session, g, resultsState};
    // History 1, 10 steps a frame, start 0 %, speed 100, end 100 %.
    std::array<std::int16_t, 5> settings{1, 10, 0, 100, 100};
    std::vector<std::int16_t> dialogModes;
    std::vector<std::int32_t> steps;
    std::int64_t now = 0;
    int pauses = 0, redraws = 0;
    std::function<void()> onPause;
};

TEST(FrameTimes, BySpeed)
{
    EXPECT_EQ(FrameTime(-100), 300);
    EXPECT_EQ(FrameTime(0), 150);
    EXPECT_EQ(FrameTime(100), 0);
    EXPECT_EQ(FrameTime(50), 75);
    const StepRange r = ReplaySteps({1, 10, 0, 0, 100}, 50);
    EXPECT_EQ(r.First, 1);
    EXPECT_EQ(r.Last, 50);
    EXPECT_EQ(r.Increment, 10);
    // Halves to even, and an increment below 1 counts as 1.
    const StepRange h = ReplaySteps({1, 0, 5, 0, 25}, 10);
    EXPECT_EQ(h.First, 2);  // 0.5 + 1 = 1.5 -> 2
    EXPECT_EQ(h.Last, 2);   // 2.5 -> 2
    EXPECT_EQ(h.Increment, 1);
}

TEST_F(PlotMotionTest, AFrameWaitsItsTimeWhileEventsRun)
{
    session.PickState[0] = 1;
    for (const auto& [speed, wait] : std::vector<std::pair<int, int>>{{-100, 300}, {0, 150}, {100, 0}}) {
        session.plot.TimePlotSettings[3] = std::int16_t(speed);
        const std::int64_t start = now;
        EXPECT_TRUE(motion().WaitFrame());
        EXPECT_GE(now - start, wait) << speed;
        EXPECT_LE(now - start, wait + 1) << speed;
    }
    // The right button or Esc in a view ends the wait at once.
    session.plot.TimePlotSettings[3] = -100;
    int left = 5;
    onPause = [&] {
        if (--left == 0) {
            session.PickState[0] = 0;
        }
    };
    pauses = 0;
    EXPECT_FALSE(motion().WaitFrame());
    EXPECT_EQ(pauses, 5);
}

TEST_F(PlotMotionTest, TheReplayDrawsEveryTenthStepInTenPasses)
{
    motion().TimeHistory(0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(dialogModes, std::vector<std::int16_t>{1});
    std::vector<std::int32_t> want;
    for (int pass = 0; pass < 10; ++pass) {
        for (int k : {1, 11, 21, 31, 41}) {
            want.push_back(k);
        }
    }
    EXPECT_EQ(steps, want);
    // The end: the overlay cleared, the view redrawn, the marks erased.
    EXPECT_TRUE(host2.overlay.Entries().empty());
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(store.NodeMark.Hi(), -1);
}

TEST_F(PlotMotionTest, EscInMidRunStopsTheReplayAndRedraws)
{
    int frames = 0;
    onPause = [&] {
        if (++frames == 3) {
            session.PickState[0] = 0;
        }
    };
    motion().TimeHistory(0);
    EXPECT_EQ(steps, (std::vector<std::int32_t>{1, 11, 21}));
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(host2.overlay.Entries().empty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PlotMotionTest, LeavingTheTaskOrStartingAgainEndsOrIsRefused)
{
    // A second start while the replay runs is refused; the scan likewise.
    onPause = [&] {
        if (steps.size() == 2) {
            motion().TimeHistory(0);
            motion().AnimateResults();
            session.TaskMode = shell::kTaskLoadDefinition;  // then the task is left
        }
    };
    motion().TimeHistory(0);
    EXPECT_EQ(steps, (std::vector<std::int32_t>{1, 11}));
    EXPECT_EQ(dialogModes.size(), 1u);
    EXPECT_FALSE(motion().Running());

    // Another model opened during the replay ends it too.
    session.TaskMode = shell::kTaskOutputResults;
    steps.clear();
    const std::string path = store.ModelPath;
    onPause = [&] {
        if (steps.size() == 3) {
            store.ModelPath = path + "x";
        }
    };
    motion().TimeHistory(0);
    store.ModelPath = path;
    EXPECT_EQ(steps, (std::vector<std::int32_t>{1, 11, 21}));
}

TEST_F(PlotMotionTest, AMissingNodeStaysInPlaceAndHasNoPath)
{
    // History 2 holds nodes 1 and 3 for 4 steps.
    settings = {2, 1, 0, 100, 100};
    int frames = 0;
    std::vector<std::vector<gfx::Recorder::Entry>> drawn;
    onPause = [&] {
        if (++frames == 1) {
            drawn.push_back(host2.overlay.OfKind("line"));
            session.PickState[0] = 0;
        }
    };
    // Element 1 from node 1 displaced by (1, 0.5) to node 2 where it stands;
    // element 2 from node 2 to node 3 displaced by (1, 1.5).
    const std::vector<gfx::Point> element1{At(1, 0.5f), At(10, 0)}, element2{At(10, 0), At(11, 6.5f)};
    motion().TimeHistory(0);
    ASSERT_EQ(steps, std::vector<std::int32_t>{1});
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].size(), 2u);
    EXPECT_EQ(drawn[0][0].points, element1);
    EXPECT_EQ(drawn[0][1].points, element2);

    // The paths: nodes 1 and 3 through steps 1 to 4, node 2 none.
    canvas.Clear();
    prompter = {};
    motion().TimeHistory(1);
    EXPECT_TRUE(Messages().empty());
    const auto lines = canvas.OfKind("line");
    std::vector<std::vector<gfx::Point>> paths;
    for (const auto& l : lines) {
        paths.push_back(l.points);
    }
    std::vector<std::vector<gfx::Point>> want;
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{{0, 0.5f}, {10, 6.5f}}) {
        for (int k = 1; k <= 4; ++k) {
            want.push_back({At(x + float(k == 1 ? 1 : k - 1), y), At(x + float(k), y)});
        }
    }
    EXPECT_EQ(paths, want);
    // The file stays open and the marks stay for the paths shown.
    EXPECT_EQ(store.NodeMark[1], 1);
    EXPECT_EQ(store.NodeMark[2], 0);
    EXPECT_EQ(store.NodeMark[3], 2);
}

TEST_F(PlotMotionTest, ABadFileTakesTheFailurePath)
{
    const struct {
        std::int16_t file;
        const char* why;
        std::string detail;  // what is wrong, told after the failure
    } rows[] = {
        {9, "missing", ""},
        {3, "a label beyond NodeCount", "m.~HPLOT3 is damaged: item 2 of step 1 names node 9, outside 1..3"},
        {5, "a label 0", "m.~HPLOT5 is damaged: item 2 of step 1 names node 0, outside 1..3"},
        {4, "shorter than N x S records", ""}};
    for (const auto& r : rows) {
        for (int index : {0, 1}) {
            prompter = {};
            steps.clear();
            redraws = 0;
            settings[0] = r.file;
            motion().TimeHistory(index);
            const std::string told =
                r.detail.empty() ? std::string(kTimeHistoryFailed)
                                 : std::string(kTimeHistoryFailed) + "\r\rThe time history file " + r.detail;
            EXPECT_EQ(Messages(), std::vector<std::string>{told}) << r.why;
            EXPECT_TRUE(steps.empty()) << r.why;
            EXPECT_EQ(redraws, 1) << r.why;
            EXPECT_EQ(store.NodeMark.Hi(), -1) << r.why;
        }
    }
}

TEST_F(PlotMotionTest, SettingsClosedWithoutContinueRunNothing)
{
    session.services.Forms["frmTimePlot"] = [this] {
        dialogModes.push_back(session.DialogMode);
        session.FormCancelled = true;
    };
    for (const int caseShown : {-1, 1}) {
        View().ViewResultCase = std::int16_t(caseShown);
        motion().TimeHistory(0);
        motion().TimeHistory(1);
        motion().AnimateResults();
        EXPECT_EQ(View().ViewResultCase, caseShown);
    }
    EXPECT_EQ(dialogModes, (std::vector<std::int16_t>{1, 1, 2, 1, 1, 2}));
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(store.NodeMark.Hi(), -1);
}

TEST_F(PlotMotionTest, TheResultScanStepsThePassesAndReturnsToTheFirstCase)
{
    session.DialogMode = 0;
    View().ViewResultCase = 1;
    session.plot.DimensionStressDivisors(store.GeomCount);
    store.AllocResultTables();
    std::vector<int> shown;
    onPause = [&] { shown.push_back(View().ViewResultCase); };
    // Two frames a pass, two passes; cases 1 and 3 are in the index.
    settings = {2, 2, 0, 100, 100};
    motion().AnimateResults();
    EXPECT_EQ(dialogModes, std::vector<std::int16_t>{2});
    // Each frame waits on the case before it: 0 (rewound), then 1; twice.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(View().ViewResultCase, 1);
    // No pass at all still returns to the first case from the start on.
    settings = {2, 0, 0, 100, 100};
    View().ViewResultCase = 3;
    motion().AnimateResults();
    EXPECT_EQ(View().ViewResultCase, 3);
    // Cancelled: the view keeps the case reached.
    settings = {2, 1, 0, 100, 100};
    View().ViewResultCase = 1;
    int frames = 0;
    onPause = [&] {
        if (++frames == 2) {
            session.PickState[0] = 0;
        }
    };
    motion().AnimateResults();
    EXPECT_EQ(View().ViewResultCase, 1);
}

}  // namespace

namespace {

// The motion options of the result plot program on the frame model: case 0
// and 2 in the index, case 1 not; a 20-step history of nodes 1 to 3.
TEST(PlotMotionProgram, StepsAnimatesAndReplays)
{
    results_testing::Generated gen(
        {{0, "--frame --nsp --hplot 1:20:1,2,3"}, {1, "--frame"}, {2, "--frame --nsp"}});
    {
        const results_testing::Interpretation built = results_testing::InterpretModel(gen);
        ASSERT_EQ(built.status, 0) << built.message;
    }
    const std::string model = "'" + gen.ModelPath() + "'";
    auto run = [&](const std::string& args) {
        return results_testing::RunProgram("resplot", model + args, gen.folder_);
    };

    // The next case in the index, with the caption of its plot.
    const results_testing::ProgramOutput up = run(" 0 --kind 3 --item 1 --view xy --step up");
    ASSERT_EQ(up.status, 0) << up.err;
    const std::vector<std::string> lines = up.Lines();
    ASSERT_EQ(lines.size(), 3u) << up.out;
    EXPECT_EQ(lines[0].rfind("Moment Sc ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "Case 2");
    EXPECT_EQ(lines[2].rfind("Moment Sc ", 0), 0u) << lines[2];
    // Past the last or the first case the view stays and the program says
    // so, with a status that is not 0.
    const results_testing::ProgramOutput end = run(" 2 --kind 3 --item 1 --step up --times 2");
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.Lines().size(), 1u) << end.out;
    EXPECT_NE(end.err.find("No result case above 2"), std::string::npos) << end.err;
    const results_testing::ProgramOutput first = run(" 0 --kind 3 --item 1 --step down");
    EXPECT_EQ(first.status, 1);
    EXPECT_NE(first.err.find("No result case below 1"), std::string::npos) << first.err;
    const results_testing::ProgramOutput upThenEnd = run(" 0 --kind 3 --item 1 --step up --times 2");
    EXPECT_EQ(upThenEnd.status, 1);
    ASSERT_EQ(upThenEnd.Lines().size(), 3u) << upThenEnd.out;
    EXPECT_EQ(upThenEnd.Lines()[1], "Case 2");
    // Case 1 has results but is not in the index; case 3 has none: stepping
    // down from it starts at the first case below that has results.
    const results_testing::ProgramOutput down = run(" 3 --kind 3 --item 1 --step down");
    ASSERT_EQ(down.status, 0) << down.err;
    ASSERT_EQ(down.Lines().size(), 3u) << down.out;
    EXPECT_EQ(down.Lines()[1], "Case 2");

    // The two pictures of the displacement animation differ, written at
    // their own bytes into a folder not named in UTF-8.
    const fs::path pictures = gen.folder_ / "Bilder \xF3";
    fs::create_directories(pictures);
    const fs::path a = pictures / "a \xE9.png", b = pictures / "b.png";
    const results_testing::ProgramOutput frames =
        run(" 0 --kind 8 --view xy --anim-frames '" + a.string() + "' '" + b.string() + "' --undeformed");
    ASSERT_EQ(frames.status, 0) << frames.err;
    ASSERT_TRUE(fs::exists(a));
    ASSERT_TRUE(fs::exists(b));
    EXPECT_NE(common::ReadAllBytes(a), common::ReadAllBytes(b));

    // The replay: every fifth step in ten passes, each step's lines after its mark.
    const fs::path record = gen.folder_ / "history.txt";
    const results_testing::ProgramOutput replay =
        run(" 0 --view xy --time-history 1 --inc 5 --record '" + record.string() + "'");
    ASSERT_EQ(replay.status, 0) << replay.err;
    std::vector<std::string> marks;
    int primitives = 0;
    {
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("step ", 0) == 0) {
                marks.push_back(line);
            } else if (line.rfind("line ", 0) == 0) {
                ++primitives;
            }
        }
    }
    ASSERT_EQ(marks.size(), 40u);
    EXPECT_EQ(std::vector<std::string>(marks.begin(), marks.begin() + 4),
              (std::vector<std::string>{"step 1", "step 6", "step 11", "step 16"}));
    EXPECT_GT(primitives, 0);

    // The paths, and a history that is not there.
    const results_testing::ProgramOutput paths =
        run(" 0 --view xy --disp-vectors 1 --record '" + record.string() + "'");
    ASSERT_EQ(paths.status, 0) << paths.err;
    const results_testing::ProgramOutput missing = run(" 0 --time-history 9");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(kTimeHistoryFailed), std::string::npos) << missing.err;
}

// Stepping from a case that has no results file, as from the start of the
// results: the first step lands on the first case of the index that has
// results, drawn at the scales of its own range scan.
TEST(PlotMotionProgram, SteppingStartsFromTheFirstCaseWithResults)
{
    results_testing::Generated gen({{1, "--frame --nsp"}, {2, "--frame --nsp"}});
    {
        const results_testing::Interpretation built = results_testing::InterpretModel(gen);
        ASSERT_EQ(built.status, 0) << built.message;
    }
    const results_testing::ProgramOutput up = results_testing::RunProgram(
        "resplot", "'" + gen.ModelPath() + "' 0 --kind 3 --item 1 --view xy --step up", gen.folder_);
    ASSERT_EQ(up.status, 0) << up.err;
    const std::vector<std::string> lines = up.Lines();
    ASSERT_EQ(lines.size(), 3u) << up.out;
    EXPECT_EQ(lines[1], "Case 1");
    EXPECT_EQ(lines[2].rfind("Moment Sc 1.0  Max =", 0), 0u) << lines[2];
    EXPECT_EQ(lines[2].find("n/a"), std::string::npos) << lines[2];
}

}  // namespace
