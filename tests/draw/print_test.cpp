// The graphics print on the recorder at 600 dots per inch: the frame and the
// title block, the columns by task and caption, the legend line, the caption
// prompt, and the screen state after one print and after several.
#include <fstream>

#include "common/model_names.h"
#include "draw_fixture.h"
#include "gfx/page_job.h"
#include "tests/common/temp_folder.h"

namespace drawtest {
namespace {

using Strings = std::vector<std::string>;

// A page of the recorder: the sheet of an A4 page at 600 dpi.
class RecorderJob : public gfx::PageJob {
public:
    RecorderJob(gfx::Recorder& page, int& finished) : page_(page), finished_(finished) {}
    gfx::Canvas& Page() override { return page_; }
    bool Finish(std::string&) override
    {
        ++finished_;
        return true;
    }
    void Abort() override {}

private:
    gfx::Recorder& page_;
    int& finished_;
};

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
        g.OpenPrinter = [this](bool landscape, std::string&) {
            page = std::make_unique<gfx::Recorder>(landscape ? gfx::Size{7016, 4960} : gfx::Size{4960, 7016},
                                                   600);
            return std::make_unique<RecorderJob>(*page, finished);
        };
        g.ViewCommand(2);
    }
    Strings PageTexts() const
    {
        Strings out;
        for (const auto& t : page->OfKind("text")) {
            out.push_back(t.text);
        }
        return out;
    }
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
    // its lines and columns (u = 12).
    const auto lines = page->OfKind("line");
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
    // Three rectangles of the landscape frame, in the blue pen 2 wide.
    const auto rects = page->OfKind("rectangle");
    ASSERT_GE(rects.size(), 3u);
    EXPECT_EQ(rects[0].state.pen, (gfx::Pen{gfx::PenStyle::Solid, 2, gfx::Rgb(0, 0, 255)}));
    EXPECT_EQ(rects[0].points[0].x, l - 120);
    EXPECT_EQ(rects[1].points[1].x, r - 120);
    // The model itself is on the page.
    EXPECT_GE(lines.size(), 3u + 2u);

    // Portrait: the frame from L + 24u, its foot 10u below the bottom edge.
    g.PrinterOrientation = 1;
    g.PrintGraphics();
    const auto prects = page->OfKind("rectangle");
    ASSERT_GE(prects.size(), 3u);
    const auto plines = page->OfKind("line");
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

TEST_F(Print, LegendLines)
{
    session.TaskMode = shell::kTaskOutputResults;
    View().ViewResultCase = 2;
    View().ViewCaseTitle = "Dead load  ";
    struct Row {
        const char* what;
        std::int16_t kind, item;
        std::string want;
    };
    g.results.PlotMaxValue = 12500;
    g.results.PlotMaxLabel = 7;
    g.legend.PlotScaleFactors = {2, 1.5f, 1, 1, 3, 1};
    g.EngUnitFormat(3, 1);  // kNm, divisor 1000
    const Row diagram{"a moment diagram", 3, 1, "Moment Sc 3.0  Max =12.50 kNm in Elem 7"};
    View().ViewPlotKind = diagram.kind;
    View().ViewPlotItem = diagram.item;
    EXPECT_EQ(g.LegendLine(), diagram.want);
    g.PrintGraphics();
    EXPECT_TRUE(HasText("Results Case  2 Dead load"));
    EXPECT_TRUE(HasText(diagram.want));

    // Deflections, a mode frequency right-aligned, a buckling factor, a mode of no frequency.
    View().ViewPlotItem = 0;
    View().ViewPlotKind = 8;
    session.ScratchSingle = 0.025f;
    g.LabelFormat = "0.00 mm";
    store.view.LabelUnitDivisor = 1000;
    EXPECT_EQ(g.LegendLine(), "Deflections Sc 2.0  Max =25.00 mm at Node 7");
    View().ViewPlotKind = 10;
    session.ScratchSingle = 2.5f;
    EXPECT_EQ(g.LegendLine(), "Freq =      2.5Hz (      0.4 Secs) in Mode 7");
    session.ScratchSingle = 0;
    EXPECT_EQ(g.LegendLine(), "Freq =      0.0Hz  in Mode 7");
    g.legend.ModePlotKind = 1;
    session.ScratchSingle = 1;
    EXPECT_EQ(g.LegendLine(), "Buckling Load Factor =   39.476 in Mode 7");
    // A contour whose minimum is the larger: "Max =" in front of the minimum
    // and its element (kept in PlotMaxValue).
    View().ViewPlotKind = 20;
    g.legend.PlotCaption = "SX";
    g.results.ContourMax = 2E6f;
    g.results.ContourMin = -3E6f;
    g.results.PlotMaxValue = 11;
    EXPECT_EQ(g.LegendLine(), "Stress:SX Top  Max =-3.0MPa (E11)");
    g.results.ContourMin = -1E6f;
    EXPECT_EQ(g.LegendLine(), "Stress:SX Top   Max =2.0MPa (E7)");
    // An element left out for a value that is not a number is named on the
    // page as on the screen's caption.
    g.results.NotANumberLabel = 5;
    page.reset();
    g.PrintGraphics();
    EXPECT_TRUE(HasText("Stress:SX Top   Max =2.0MPa (E7)  Not a number in Elem 5"));
    g.results.NotANumberLabel = 0;

    // A plot that met no value names neither value nor item: contours still
    // at the redraw's reversed range, diagrams and deflections without an item.
    g.results.ContourMax = -1E12f;
    g.results.ContourMin = 1E12f;
    EXPECT_EQ(g.LegendLine(), "Stress:SX Top   Max =n/a");
    g.results.PlotMaxLabel = 0;
    View().ViewPlotKind = 8;
    EXPECT_EQ(g.LegendLine(), "Deflections Sc 2.0  Max =n/a");
    View().ViewPlotKind = 3;
    View().ViewPlotItem = 1;
    EXPECT_EQ(g.LegendLine(), "Moment Sc 3.0  Max =n/a");

    // The X displacement diagram is named with the deflection factor; a small
    // factor keeps its digits.
    g.results.PlotMaxLabel = 7;
    g.results.PlotMaxValue = 12500;
    g.LabelFormat = "0.00 mm";
    store.view.LabelUnitDivisor = 1000;
    g.legend.PlotScaleFactors = {2E-05f, 0.125f, 1, 1, 3, 1};
    View().ViewPlotKind = 5;
    EXPECT_EQ(g.LegendLine(), "X Displacements Sc 2E-05  Max =12.50 mm in Elem 7");
    View().ViewPlotKind = 1;
    EXPECT_EQ(g.LegendLine(), "Axial Force Sc 0.125  Max =12.50 mm in Elem 7");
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
