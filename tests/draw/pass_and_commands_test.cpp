// The drawing pass (origin, symbol unit, clip regions on screen and paper)
// and the view commands as a table of code against extents, angles, scale
// and pick state.
#include <cmath>

#include "draw_fixture.h"

namespace drawtest {
namespace {

class Pass : public DrawFixture {};

TEST_F(Pass, SymbolUnitFollowsTheSurfaceResolution)
{
    struct Case {
        int dpi, unit;
    };
    for (const Case c : {Case{96, 2}, Case{120, 2}, Case{144, 3}, Case{600, 12}}) {
        gfx::Recorder r({640, 480}, c.dpi);
        g.DrawTarget = &r;
        ASSERT_TRUE(g.BeginDraw(0));
        EXPECT_EQ(g.SymbolUnit, c.unit) << c.dpi;
        g.EndDraw();
    }
}

TEST_F(Pass, ScreenPassPlacesThePlotAreaAndCutsTheCaptionAndTriad)
{
    views::ViewRecord& v = View();
    v.PlotLeft = -100;
    v.PlotRight = 540;
    v.PlotBottom = -50;
    v.PlotTop = 430;
    g.DrawTarget = &canvas;
    const gfx::Canvas::State before = canvas.Current();

    v.OrientTriadDisplay = 1;
    ASSERT_TRUE(g.BeginDraw(0));
    EXPECT_EQ(canvas.Current().origin, (gfx::Point{-100, -430}));
    EXPECT_EQ(g.CharHeight, 11);
    const gfx::Canvas::Clip clip = canvas.Current().clip;
    ASSERT_TRUE(clip.active);
    EXPECT_EQ(clip.base, (gfx::Rect{0, 0, 640, 480}));
    // Device pixels: the 80-pixel triad box in the bottom-left corner, then
    // the caption strip CharHeight + 2 high along the bottom edge.
    ASSERT_EQ(clip.excluded.size(), 2u);
    EXPECT_EQ(clip.excluded[0], (gfx::Rect{0, 400, 80, 480}));
    EXPECT_EQ(clip.excluded[1], (gfx::Rect{0, 480 - 13, 640, 480}));
    g.EndDraw();
    // Closing gives back exactly the state that was saved.
    EXPECT_EQ(canvas.Current().origin, before.origin);
    EXPECT_FALSE(canvas.Current().clip.active);
    EXPECT_EQ(canvas.SavedLevels(), 0);

    v.OrientTriadDisplay = 0;
    ASSERT_TRUE(g.BeginDraw(0));
    EXPECT_EQ(canvas.Current().clip.excluded.size(), 1u);
    g.EndDraw();
}

TEST_F(Pass, PrinterPassMovesThePictureAndClipsToTheMargins)
{
    struct Case {
        std::uint8_t orientation;
        gfx::Point origin;
        gfx::Rect clip;
        int right, top;  // plot area afterwards
    };
    // A page of 6600 x 5100 pixels at 600 dpi (u = 12).
    const Case cases[] = {
        {2, {-240, -5100}, {362, 290, 6600 - 122, 5100 - 482}, 6600 - 240, 5100},
        {1, {-72, 240 - 5100}, {362, 122, 6600 - 50, 5100 - 722}, 6600, 5100 - 240},
    };
    for (const Case& c : cases) {
        gfx::Recorder page({6600, 5100}, 600);
        views::ViewRecord& v = View();
        v.PlotLeft = 0;
        v.PlotRight = 6600;
        v.PlotBottom = 0;
        v.PlotTop = 5100;
        g.PrinterOrientation = c.orientation;
        g.SymbolUnit = 12;  // set from the printer by the printing
        g.DrawTarget = &page;
        ASSERT_TRUE(g.BeginDraw(1));
        EXPECT_EQ(page.Current().origin, c.origin) << int(c.orientation);
        EXPECT_EQ(page.Current().clip.base, c.clip) << int(c.orientation);
        EXPECT_TRUE(page.Current().clip.excluded.empty());
        EXPECT_EQ(v.PlotRight, c.right);
        EXPECT_EQ(v.PlotTop, c.top);
        g.EndDraw();
    }
}

class Commands : public DrawFixture {
protected:
    void SetUp() override
    {
        // A frame 10 wide and 4 high in the X-Y plane.
        Node(1, 0, 0, 0);
        Node(2, 0, 4, 0);
        Node(3, 10, 4, 0);
        Node(4, 10, 0, 0);
        Element(1, 1, 2);
        Element(2, 2, 3);
        Element(3, 4, 3);
        ShowAll();
    }
    struct Extents {
        float xmin, xmax, ymin, ymax;
    };
    Extents Now() { return {View().ViewXMin, View().ViewXMax, View().ViewYMin, View().ViewYMax}; }
};

TEST_F(Commands, FitZoomPanAndPlaneViews)
{
    g.ViewCommand(15);  // X-Y plane, fitted
    EXPECT_EQ(g.PlaneView, 1);
    Extents e = Now();
    EXPECT_FLOAT_EQ(e.xmin, -10.0f / 30);
    EXPECT_FLOAT_EQ(e.xmax, 10 + 10.0f / 30);
    EXPECT_FLOAT_EQ(e.ymin, -0.4f);
    EXPECT_FLOAT_EQ(e.ymax, 4.4f);
    const float scale = View().ViewScale;
    EXPECT_FLOAT_EQ(scale, 640 / (10 + 20.0f / 30));
    EXPECT_EQ(g.Drawing, 0);
    EXPECT_EQ(g.DeflDrawFactor, 2);

    // Zoom out, then back to the saved extents: the focal distance keeps x1.2.
    store.view.FocalDistance = 10;
    g.ViewCommand(3);
    EXPECT_FLOAT_EQ(Now().xmin, e.xmin - (e.xmax - e.xmin) / 10);
    EXPECT_LT(View().ViewScale, scale);
    g.ZoomStep(0, 1);
    EXPECT_FLOAT_EQ(Now().xmin, e.xmin);
    EXPECT_FLOAT_EQ(store.view.FocalDistance, 12);
    g.ViewCommand(4);
    EXPECT_FLOAT_EQ(Now().xmax, e.xmax - (e.xmax - e.xmin) / 10);

    // Pan by a quarter window: right, and up (the scale height is negative).
    g.ViewCommand(2);
    e = Now();
    g.ViewCommand(10);
    EXPECT_NEAR(Now().xmin - e.xmin, 640 / View().ViewScale / 4, 1E-4);
    g.ViewCommand(11);
    EXPECT_NEAR(Now().ymin - e.ymin, -480 / View().ViewScale / 4, 1E-4);

    struct Plane {
        std::int16_t code;
        std::int32_t reverse;
        float h, v;
        int plane;
    };
    const Plane planes[] = {
        {15, 0, -kPi / 2, kPi / 2, 1},  {15, 1, kPi / 2, kPi / 2, 0},
        {16, 0, 0, kPi / 2, 1},         {16, 1, kPi, kPi / 2, 0},
        {17, 0, -kPi / 2, 0, 1},        {17, 1, -kPi / 2, kPi, 0},
        {14, 0, -1.0471f, 1.22174f, 0}, {14, 1, -1.0471f + kPi, 1.22174f, 0},
    };
    for (const Plane& p : planes) {
        session.ReverseView = p.reverse;
        g.ViewCommand(p.code);
        EXPECT_NEAR(View().ViewAngleH, p.h, 1E-6) << p.code << "/" << p.reverse;
        EXPECT_NEAR(View().ViewAngleV, p.v, 1E-6) << p.code << "/" << p.reverse;
        EXPECT_EQ(g.PlaneView, p.plane) << p.code << "/" << p.reverse;
    }
}

TEST_F(Commands, RotationRescalesOnlyUnderAClipBox)
{
    g.ViewCommand(14);
    const Extents e = Now();
    const float h = View().ViewAngleH;
    g.ViewCommand(6);
    EXPECT_NEAR(View().ViewAngleH, h + kPi * 3.75f / 180, 1E-6);
    EXPECT_EQ(Now().xmin, e.xmin);  // no fit
    View().PlotLeft = 12345;
    g.ViewCommand(7);
    EXPECT_EQ(View().PlotLeft, 12345);  // no rescale either
    View().ClipActive = 1;
    g.ViewCommand(8);
    EXPECT_NE(View().PlotLeft, 12345);
}

TEST_F(Commands, ZoomWindowArmsWithoutRedrawAndOtherCodesRedrawOnly)
{
    session.SetStatus("Ready");
    g.ViewCommand(2);
    canvas.Clear();
    g.ViewCommand(1);
    EXPECT_EQ(session.PickState[0], 1);
    EXPECT_EQ(session.StatusPrompt, "Zoom Window - Select Window");
    EXPECT_EQ(session.SavedStatusText, "Ready");
    EXPECT_EQ(g.Drawing, 1);
    g.ViewCommand(1);
    EXPECT_EQ(session.PickState[0], 0);
    EXPECT_EQ(session.PickState[1], 1);
    EXPECT_TRUE(canvas.OfKind("line").empty());  // nothing drawn

    View().PlotLeft = 777;
    for (std::int16_t code : {std::int16_t(5), std::int16_t(19), std::int16_t(-3)}) {
        canvas.Clear();
        g.ViewCommand(code);
        EXPECT_EQ(View().PlotLeft, 777) << code;
        // The three members and the axes of both triads.
        EXPECT_EQ(canvas.OfKind("line").size(), 3u + 3u + 3u) << code;
        EXPECT_EQ(g.Drawing, 0);
    }
}

TEST_F(Commands, FitOfOneNodeCentresItAndNothingToFitKeepsTheView)
{
    // One node 4 above the origin: a box 20 high about it.
    View().NodeFrom = 2;
    View().NodeTo = 3;
    store.NodeVisible[3] = 0;
    View().ViewAngleH = -kPi / 2;
    View().ViewAngleV = kPi / 2;
    g.ViewCoefficients();
    g.ZoomFit();
    EXPECT_FLOAT_EQ(View().ViewYMin, 4 - 12);
    EXPECT_FLOAT_EQ(View().ViewYMax, 4 + 12);
    EXPECT_FLOAT_EQ(View().ViewXMin, 0);
    g.ViewCommand(0);
    std::int32_t px = 0, py = 0;
    ASSERT_TRUE(g.NodePixel(2, px, py));
    EXPECT_EQ(px - View().PlotLeft, 320);  // in the middle of the 640 x 480 surface
    EXPECT_EQ(py + View().PlotTop, 240);

    // Nothing displayed at all: the extents stay, the focal distance is reset.
    for (int n = 1; n <= 4; ++n) {
        store.NodeVisible[n] = 0;
    }
    for (int e = 1; e <= 3; ++e) {
        store.ElemVisible[e] = 0;
    }
    View().NodeFrom = 1;
    View().NodeTo = 4;
    g.BaseFocalDistance = 33;
    g.ZoomFit();
    EXPECT_FLOAT_EQ(View().ViewYMin, -8);
    EXPECT_FLOAT_EQ(store.view.FocalDistance, 33);

    // With the nodes hidden the elements' mid-points are fitted.
    store.ElemVisible[2] = 1;
    g.ZoomFit();
    EXPECT_FLOAT_EQ(View().ViewXMin, 5);
    EXPECT_FLOAT_EQ(View().ViewYMax, 4 + 12);
}

TEST_F(Commands, GridOnPlaneViewsOnly)
{
    std::int16_t grid = 1;
    g.hooks.GridOn = [&] { return grid; };
    store.input.GridSize = 1;
    g.ViewCommand(15);
    EXPECT_FALSE(canvas.OfKind("pixel").empty());
    canvas.Clear();
    g.ViewCommand(14);
    EXPECT_TRUE(canvas.OfKind("pixel").empty());
    // 1000 pixels at scale 10 with a 0.25 grid: 400 columns, no grid.
    View().PlotLeft = 0;
    View().PlotRight = 1000;
    View().PlotBottom = 0;
    View().PlotTop = 100;
    View().ViewScale = 10;
    store.input.GridSize = 0.25f;
    g.DrawTarget = &canvas;
    canvas.Clear();
    ASSERT_TRUE(g.BeginDraw(0));
    g.PlaneGrid();
    g.EndDraw();
    EXPECT_TRUE(canvas.OfKind("pixel").empty());
    store.input.GridSize = 2.5f;  // 40 x 4 steps
    ASSERT_TRUE(g.BeginDraw(0));
    g.PlaneGrid();
    g.EndDraw();
    EXPECT_EQ(canvas.OfKind("pixel").size(), 41u * 5u);
}

TEST_F(Commands, ClipResetRemovesTheBoxAndTogglesAxes)
{
    View().ClipActive = 1;
    View().ClipXMax = 5;
    g.ExtentsFocalDistance = 9;
    g.ClipReset(1);
    EXPECT_EQ(View().ClipActive, 0);
    EXPECT_FLOAT_EQ(View().ClipXMax, 1E8f);
    EXPECT_FLOAT_EQ(store.view.FocalDistance, 9);
    EXPECT_EQ(store.NodeVisible[4], 1);  // visibility recomputed
    g.ClipReset(0);
    EXPECT_EQ(session.PickState[0], 2);
    g.ClipReset(0);
    EXPECT_EQ(session.PickState[0], 0);
    g.ClipReset(2);
    EXPECT_EQ(View().LocalRotationDisplay, 1);
}

}  // namespace
}  // namespace drawtest
