// The graphics print on the recorder at 600 dots per inch: the frame and the
// title block, the columns by task and caption, the legend line, the caption
// prompt, and the screen state after one print and after several.
#include <fstream>

#include "common/model_names.h"
#include "draw_fixture.h"
#include "tests/common/temp_folder.h"

namespace drawtest {
namespace {

using Strings = std::vector<std::string>;

class Print : public DrawFixture {
protected:
    void SetUp() override
    {
        Node(1, 0, 0, 0);
        Node(2, 6, 0, 0);
        Node(3, 6, 4, 0);
        Element(1, 1, 2);
        Element(2, 2, 3);
        ShowAll();
        store.ModelPath = (folder / "frame").string();
        store.ModelName = "frame";
        store.ModelRef = "R-7";
        store.ModelTitle = "Portal";
        session.UserName = "Dunmorrow Ltd";
        std::ofstream xsz(common::ModelFile(store.ModelPath, ".XSZ"), std::ios::binary);
        xsz << "1\r\n2\r\n3\r\n4\r\n12/12/2026\r\n10:20:30\r\n";
        xsz.close();
        g.OpenPrinter = RecorderPrinter(page, &finished);
        g.ViewCommand(2);
    }
    Strings PageTexts() const { return RecordedTexts(*page); }
    bool HasText(const std::string& text) const
    {
        const Strings t = PageTexts();
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    testing_support::TempFolder folder;
    std::unique_ptr<gfx::Recorder> page;
    int finished = 0;
};

TEST_F(Print, TitleBlockLinesAndColumnsAtSixHundredDpi)
{
    g.PrinterOrientation = 2;
    g.PrintGraphics();
    ASSERT_TRUE(page);
    EXPECT_EQ(finished, 1);
    // The plot area of the page after the title block's reduction: L and R of
    // its lines and columns (u = 12). The block is drawn in the blue pen 2
    // wide, after the picture.
    const gfx::Pen blue{gfx::PenStyle::Solid, 2, gfx::Rgb(0, 0, 255)};
    const auto inBlue = [&](const char* kind) {
        std::vector<gfx::Recorder::Entry> out;
        for (const auto& e : page->OfKind(kind)) {
            if (e.state.pen == blue) {
                out.push_back(e);
            }
        }
        return out;
    };
    const auto lines = inBlue("line");
    ASSERT_GE(lines.size(), 3u);
    const int l = lines[0].points[0].x - 600;
    const int r = lines[1].points[0].x + 1020;
    EXPECT_EQ(lines[2].points[0].x, l + 1056);
    // The band from 120 to 480 above the bottom edge.
    const int bottom = -lines[0].points[0].y - 120;
    EXPECT_EQ(lines[0].points[1].y, -(bottom + 480));
    const auto texts = page->OfKind("text");
    auto at = [&](const std::string& t) {
        for (const auto& e : texts) {
            if (e.text == t) {
                return e.points[0];
            }
        }
        ADD_FAILURE() << "no text " << t;
        return gfx::Point{};
    };
    EXPECT_EQ(at("Kestrav").x, l + 624);
    EXPECT_EQ(at("Kestrav").y, -(bottom + 480));
    EXPECT_EQ(at("Dunmorrow Ltd").x, l + 624);
    EXPECT_EQ(at("Model:frame    Date:12/12/2026 10:20:30").x, l + 1080);
    EXPECT_EQ(at("View Control Parameters").x, r - 996);
    EXPECT_TRUE(HasText("Advanced") && HasText("Structural") && HasText("Analysis"));
    // Three rectangles of the landscape frame, hollow over the picture.
    const auto rects = inBlue("rectangle");
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].state.brush, gfx::Brush::Hollow());
    EXPECT_EQ(rects[0].points[0].x, l - 120);
    EXPECT_EQ(rects[1].points[1].x, r - 120);
    // The model itself is on the page.
    EXPECT_GE(page->OfKind("line").size(), lines.size() + 2u);

    // Portrait: the frame from L + 24u, its foot 10u below the bottom edge.
    g.PrinterOrientation = 1;
    g.PrintGraphics();
    const auto prects = inBlue("rectangle");
    ASSERT_EQ(prects.size(), 3u);
    const auto plines = inBlue("line");
    const int pl = plines[0].points[0].x - 600;
    const int pb = -plines[0].points[0].y - 120;
    EXPECT_EQ(prects[0].points[0].x, pl + 288);
    EXPECT_EQ(prects[0].points[1].y, -(pb - 120));
}

TEST_F(Print, ModelAndParameterColumns)
{
    struct Row {
        const char* what;
        std::int16_t task;
        std::string caption;
        Strings present, absent;
    };
    const Row rows[] = {
        {"no caption: company and reference first",
         shell::kTaskModelDefinition,
         "",
         {"Dunmorrow Ltd       Ref:R-7", "Desc.:Portal"},
         {}},
        {"a caption ends the column",
         shell::kTaskModelDefinition,
         "Frame A",
         {"Frame A", "Desc.:Portal"},
         {"Dunmorrow Ltd       Ref:R-7"}},
        {"load definition", shell::kTaskLoadDefinition, "", {"Load Case : -1   "}, {"Desc.:Portal"}},
        {"design parameters", shell::kTaskDesignParameters, "", {"Design Parameters"}, {"Desc.:Portal"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        session.TaskMode = r.task;
        store.EntityLabelTitle = r.caption;
        g.PrintGraphics();
        for (const std::string& t : r.present) {
            EXPECT_TRUE(HasText(t)) << t;
        }
        for (const std::string& t : r.absent) {
            EXPECT_FALSE(HasText(t)) << t;
        }
    }
    // The parameter column: its heading alone, then every row.
    const Strings params = {"Clip Plane Active",
                            "Geometric Property Code : 3",
                            "Material Property Code : 4",
                            "Element Group: 5",
                            "Node Group: 6",
                            "ActGrp: E7 N8",
                            "Group Set: 9"};
    for (const std::string& t : params) {
        EXPECT_FALSE(HasText(t)) << t;
    }
    View().ClipActive = 1;
    View().ViewGeomFilter = 3;
    View().ViewMatFilter = 4;
    View().ViewElemGroup = 5;
    View().ViewNodeGroup = 6;
    session.viewShared.ActEGroup = {7, 8};
    session.CurGroupSet = 9;
    g.PrintGraphics();
    for (const std::string& t : params) {
        EXPECT_TRUE(HasText(t)) << t;
    }
}

TEST_F(Print, ResultsHeadingAndCaptionLine)
{
    session.TaskMode = shell::kTaskOutputResults;
    View().ViewResultCase = 2;
    View().ViewCaseTitle = "Dead load  ";
    session.ModalCaseText = " 7 ";
    session.ModalCaseTitle = "Modes of the frame ";
    // The caption line is the result graphics' own, asked after the page's
    // picture is drawn.
    int drawnBefore = -1;
    g.hooks.PlotCaptionLine = [&] {
        drawnBefore = int(page->OfKind("line").size());
        return std::string("Moment Sc 3.0  Max =12.50 kNm in Elem 7");
    };
    struct Row {
        const char* what;
        std::int16_t kind;
        Strings present, absent;
    };
    const Row rows[] = {
        {"a diagram names the view's case",
         3,
         {"Results Case  2 Dead load"},
         {"Results Case  7 Modes of the frame"}},
        {"a mode shape names its modal case, as the window's title does",
         10,
         {"Results Case  7 Modes of the frame"},
         {"Results Case  2 Dead load"}},
        {"unity ratios name no case",
         9,
         {},
         {"Results Case  2 Dead load", "Results Case  7 Modes of the frame"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        View().ViewPlotKind = r.kind;
        drawnBefore = -1;
        g.PrintGraphics();
        EXPECT_TRUE(HasText("Moment Sc 3.0  Max =12.50 kNm in Elem 7"));
        // The model's lines were on the page when the caption was asked.
        EXPECT_GE(drawnBefore, 2);
        for (const std::string& t : r.present) {
            EXPECT_TRUE(HasText(t)) << t;
        }
        for (const std::string& t : r.absent) {
            EXPECT_FALSE(HasText(t)) << t;
        }
    }
    // Without result graphics the block has no caption line.
    g.hooks.PlotCaptionLine = nullptr;
    View().ViewPlotKind = 3;
    g.PrintGraphics();
    EXPECT_TRUE(HasText("Results Case  2 Dead load"));
    EXPECT_FALSE(HasText("Moment Sc 3.0  Max =12.50 kNm in Elem 7"));
}

TEST_F(Print, CaptionPromptAndTheScreenStateAfterward)
{
    // Cancel: no caption, and the prompt is switched off.
    store.EntityLabelTitle = "Old";
    session.controls.Check(shell::kCaptionPromptSwitch, true);
    prompter.QueueText(std::nullopt);
    g.PrintGraphics();
    EXPECT_EQ(store.EntityLabelTitle, "");
    EXPECT_FALSE(session.controls.Checked(shell::kCaptionPromptSwitch));
    ASSERT_FALSE(prompter.Log().empty());
    EXPECT_EQ(prompter.Log()[0].text.substr(0, 30), "Enter Printer Graphics Caption");
    EXPECT_FALSE(HasText("Old"));

    // Several prints in a row leave the screen as it was.
    store.view.PerspectiveOn = 1;
    g.ViewCommand(0);
    const views::ViewRecord before = View();
    const float focal = store.view.FocalDistance;
    const shell::Pen grey = session.colours.PenGrey;
    const auto background = session.colours.BackColour;
    for (int i = 0; i < 3; ++i) {
        g.PrintGraphics();
    }
    EXPECT_EQ(finished, 4);
    EXPECT_FLOAT_EQ(View().ViewXMin, before.ViewXMin);
    EXPECT_FLOAT_EQ(View().ViewYMax, before.ViewYMax);
    EXPECT_FLOAT_EQ(View().ViewScale, before.ViewScale);
    EXPECT_EQ(View().PlotLeft, before.PlotLeft);
    EXPECT_EQ(View().PlotTop, before.PlotTop);
    EXPECT_EQ(View().PlotRight, before.PlotRight);
    EXPECT_FLOAT_EQ(store.view.FocalDistance, focal);
    EXPECT_EQ(g.DrawTarget, &canvas);
    EXPECT_EQ(g.Drawing, 0);
    EXPECT_EQ(session.colours.PenGrey.Value, grey.Value);
    EXPECT_EQ(session.colours.BackColour, background);
    // The view draws as before.
    canvas.Clear();
    g.ViewCommand(0);
    EXPECT_FALSE(canvas.OfKind("line").empty());

    // No printer: the error is shown and nothing changes.
    g.OpenPrinter = [](bool, std::string& error) {
        error = "no printer here";
        return std::unique_ptr<gfx::PageJob>();
    };
    g.PrintGraphics();
    EXPECT_NE(prompter.Messages().back().find("no printer here"), std::string::npos);
    EXPECT_FLOAT_EQ(View().ViewXMin, before.ViewXMin);
    EXPECT_EQ(g.DrawTarget, &canvas);
}

}  // namespace
}  // namespace drawtest
