// Drawing of line elements, nodes and couples on the recorder: pens by
// active group, release circles, the mid-point mark, the perspective cull,
// design overlays, couples, the highlight services and the hand-over to the
// result plots; and a model at full node capacity drawn in perspective.
#include <algorithm>
#include <map>

#include "draw_fixture.h"

namespace drawtest {
namespace {

class Drawing : public DrawFixture {
protected:
    void SetUp() override
    {
        // Two members in the X-Y plane: 1-2 along X, 2-3 up Y.
        Node(1, 0, 0, 0);
        Node(2, 10, 0, 0);
        Node(3, 10, 10, 0);
        Element(1, 1, 2);
        Element(2, 2, 3);
        ShowAll();
        View().ViewAngleH = -kPi / 2;
        View().ViewAngleV = kPi / 2;
        View().ViewXMin = -5;
        View().ViewXMax = 15;
        View().ViewYMin = -5;
        View().ViewYMax = 15;
        g.ViewCoefficients();
        g.DrawTarget = &canvas;
        g.SetViewScale();  // 24 pixels a unit
    }
    // Draws the elements alone in a pass of their own.
    void DrawElementsOnly()
    {
        canvas.Clear();
        ASSERT_TRUE(g.BeginDraw(0));
        g.DrawElements();
        g.EndDraw();
    }
    // The pen in force at each recorded line.
    std::vector<std::string> LinePens() const
    {
        std::vector<std::string> out;
        for (const gfx::Recorder::Entry& e : canvas.OfKind("line")) {
            out.push_back("pen " + gfx::PenText(e.state.pen));
        }
        return out;
    }
};

TEST_F(Drawing, PensByActiveGroupAndWhatGreyedElementsLose)
{
    View().ReleaseDisplay = 1;
    store.ElemRelY[1] = 3;
    store.ElemRelZ[1] = 1;
    store.ElemRelY[2] = 2;
    DrawElementsOnly();
    EXPECT_EQ(LinePens(),
              (std::vector<std::string>{PenLine(session.colours.PenFore), PenLine(session.colours.PenFore)}));
    // Element 1 (0,0)-(240,0): circles at 0.1 and 0.9 for RelY 3, again at
    // 0.1 for RelZ 1; element 2 at 0.9 of (240,0)-(240,-240).
    EXPECT_EQ(Lines("ellipse"),
              (std::vector<std::string>{"ellipse 21,-3 27,3", "ellipse 213,-3 219,3", "ellipse 21,-3 27,3",
                                        "ellipse 237,-219 243,-213"}));
    // The mid-point marks, in the line pen, come before each element's line.
    const std::vector<std::string> rects = Lines("rectangle");
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], "rectangle 119,-1 121,1");
    const auto& entries = canvas.Entries();
    const auto firstOf = [&](const char* kind) {
        return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.kind == kind; });
    };
    EXPECT_LT(firstOf("rectangle"), firstOf("line"));

    // An active group greys the others: grey line, no release circles.
    store.ElemGroup[2] = 4;
    session.viewShared.ActEGroup[0] = 4;
    DrawElementsOnly();
    EXPECT_EQ(LinePens(),
              (std::vector<std::string>{PenLine(session.colours.PenGrey), PenLine(session.colours.PenFore)}));
    EXPECT_EQ(Lines("ellipse"), (std::vector<std::string>{"ellipse 237,-219 243,-213"}));
    session.viewShared.ActEGroup[0] = -1;  // below 0: everything grey
    DrawElementsOnly();
    EXPECT_TRUE(Lines("ellipse").empty());

    // A hidden element draws nothing, not even its mark.
    session.viewShared.ActEGroup[0] = 0;
    store.ElemVisible[1] = 0;
    DrawElementsOnly();
    EXPECT_EQ(Lines("rectangle").size(), 1u);
    EXPECT_EQ(Lines("line").size(), 1u);
}

TEST_F(Drawing, PerspectiveCullsOnlyElementsBeyondOneEdge)
{
    store.view.PerspectiveOn = 1;
    store.view.FocalDistance = 100;
    // Element 1 runs far out on both sides: it crosses the view and is drawn.
    store.NodeX[1] = -1000;
    store.NodeX[2] = 1000;
    // Element 2 lies wholly beyond the right edge: dropped, its mark is drawn.
    Node(4, 900, 0, 0);
    Node(5, 900, 10, 0);
    store.ElemNode1[2] = 4;
    store.ElemNode2[2] = 5;
    DrawElementsOnly();
    EXPECT_EQ(Lines("line").size(), 1u);
    EXPECT_EQ(Lines("rectangle").size(), 2u);
    // An end behind the eye ends the element; nothing is divided by zero.
    store.NodeZ[5] = 150;
    store.NodeX[5] = 10;
    store.ElemNode1[2] = 3;
    DrawElementsOnly();
    EXPECT_EQ(Lines("line").size(), 1u);
}

TEST_F(Drawing, DesignOverlaysInTheDesignTask)
{
    store.AllocDesignArrays();
    store.MemberDesignFlag[2] = 1;
    session.TaskMode = shell::kTaskDesignParameters;
    DrawElementsOnly();
    EXPECT_EQ(LinePens().back(), PenLine(session.colours.PenRed));
    EXPECT_EQ(Lines("line").size(), 3u);

    session.CanDesignActive = 1;
    store.JointCanFlag[1] = 1;
    store.JointCanData(4, 1) = 0.5f;  // end 2 only
    DrawElementsOnly();
    EXPECT_EQ(Lines("rectangle")[1], "rectangle 237,-3 243,3");
    EXPECT_EQ(Lines("line")[1], "line 240,0 120,0");
    EXPECT_EQ(canvas.OfKind("line")[1].state.pen, draw::CanvasPen(session.colours.PenMagenta));
}

TEST_F(Drawing, ResultHandOversByPlotKind)
{
    std::map<std::string, int> calls;
    auto count = [&](const char* name) { return [&calls, name](auto...) { ++calls[name]; }; };
    g.hooks.DrawForceDiagrams = count("force");
    g.hooks.DrawMemberUnityRatios = count("member");
    g.hooks.DrawPipeUnityRatios = count("pipe");
    g.hooks.DrawAnimationFrame = count("animation");
    g.hooks.PlotDeflectedShape = count("mode");
    g.hooks.DrawElementTemperatures = count("temperature");
    g.hooks.OpenCaseResults = count("open");
    struct Case {
        std::int16_t kind, caseNo, urContours, contourOnDeformed, toolTemp;
        std::map<std::string, int> expected;
    };
    const Case cases[] = {
        {3, 2, 0, 0, 0, {{"force", 2}, {"open", 1}}},
        {3, -1, 0, 0, 0, {{"open", 1}}},
        {8, 2, 0, 0, 0, {{"animation", 1}, {"open", 1}}},
        {9, 2, 1, 0, 0, {{"member", 2}, {"open", 1}}},
        {9, 2, 0, 0, 0, {{"pipe", 2}, {"open", 1}}},
        {10, 2, 0, 0, 0, {{"mode", 1}, {"open", 1}}},
        {3, 2, 0, 1, 0, {{"open", 1}}},  // contours on the deformed shape: no members
        {0, 2, 0, 0, 1, {{"temperature", 2}, {"open", 1}}},
    };
    store.view.ResultsShown = 1;
    for (const Case& c : cases) {
        calls.clear();
        View().ViewPlotKind = c.kind;
        View().ViewResultCase = c.caseNo;
        g.results.URContours = c.urContours;
        session.ContourOnDeformed = c.contourOnDeformed;
        session.ToolPlotTemp = c.toolTemp;
        DrawElementsOnly();
        EXPECT_EQ(calls, c.expected) << "kind " << c.kind;
    }
    // A greyed element gets no results.
    calls.clear();
    session.ContourOnDeformed = 0;
    session.ToolPlotTemp = 0;
    View().ViewPlotKind = 3;
    session.viewShared.ActEGroup[0] = 7;
    store.ElemGroup[2] = 7;
    DrawElementsOnly();
    EXPECT_EQ(calls["force"], 1);
}

TEST_F(Drawing, NodesCouplesAndHighlights)
{
    Node(4, 0, 10, 0);
    Couple(1, 1, 4);
    Couple(2, 3, 3);  // a couple to ground: its symbol only
    Couple(3, 2, 5);
    Node(5, 10, 0, 0);  // at the same point as node 2: its symbol only
    store.NodeGroup[4] = 2;
    session.services.ResetView0();
    session.viewShared.ActEGroup[1] = 2;
    canvas.Clear();
    ASSERT_TRUE(g.BeginDraw(0));
    g.DeflDrawFactor = g.SymbolUnit;
    g.DrawNodes();
    g.DrawCouples();
    g.EndDraw();
    // Nodes: grey outside the active node group, still drawn; squares 2 each side.
    const std::vector<gfx::Recorder::Entry> rects = canvas.OfKind("rectangle");
    ASSERT_GE(rects.size(), 5u);
    EXPECT_EQ(rects[0].line, "rectangle -2,-2 2,2");
    EXPECT_EQ(rects[0].state.pen, draw::CanvasPen(session.colours.PenGrey));
    EXPECT_EQ(rects[3].state.pen, draw::CanvasPen(session.colours.NegValuePen));
    // Only couple 1 is drawn as a line, from node 2 to node 1, with squares;
    // couples 2 and 3 show their symbols (six strokes of no length, as their
    // property has no stiffness) at node 3 and at node 2.
    const std::vector<std::string> lines = Lines("line");
    ASSERT_EQ(lines.size(), 1u + 6u + 6u);
    EXPECT_EQ(lines[0], "line 0,-240 0,0");
    EXPECT_EQ(lines[1], "line 240,-240 240,-240");
    EXPECT_EQ(lines[7], "line 240,0 240,0");
    EXPECT_EQ(canvas.OfKind("line")[0].state.pen, draw::CanvasPen(session.colours.PenRed));
    EXPECT_EQ(rects.size(), 5u + 3u + 2u * 7u);

    // The highlight services open their own pass and close it again.
    canvas.Clear();
    g.DrawNode(3);
    EXPECT_EQ(Lines("ellipse"), (std::vector<std::string>{"ellipse 237,-243 243,-237"}));
    EXPECT_EQ(g.PixelX1, 240);
    EXPECT_EQ(canvas.SavedLevels(), 0);
    canvas.Clear();
    g.DrawElement(1, 2, 0);
    EXPECT_EQ(Lines("line"), (std::vector<std::string>{"line 240,0 240,-240"}));
    EXPECT_EQ(canvas.OfKind("line")[0].state.pen, draw::CanvasPen(session.colours.PenHighlight));
    // A couple with second node 0 is shown at its first node.
    store.CoupleNode2[2] = 0;
    canvas.Clear();
    g.DrawElement(2, 2, 0);
    EXPECT_EQ(Lines("rectangle"),
              (std::vector<std::string>{"rectangle 238,-242 242,-238", "rectangle 238,-242 242,-238"}));
    EXPECT_EQ(g.CurNode2, 3);
    EXPECT_EQ(canvas.SavedLevels(), 0);
}

TEST(DrawingAtCapacity, OutlineBoxAndPerspectiveStayInsideTheArrays)
{
    model::Capacities caps;
    caps.MaxNodes = 30;
    caps.MaxElems = 40;
    model::ModelStore store(caps);
    store.InitModelStore();
    common::ScriptedPrompter prompter;
    shell::NoWindow window;
    shell::Session session(store, prompter, window);
    shell::SetColourScheme(session.colours, 0, shell::kScreenDevice, &store);
    gfx::Recorder canvas({300, 200}, 96);
    draw::SurfaceHost host(&canvas);
    draw::Graphics g(session, &host);
    draw::WireServices(session, g);
    // Every node the capacity allows, on a helix, chained by members.
    for (int n = 1; n <= store.MaxNodes; ++n) {
        store.NodeX[n] = float(n % 7);
        store.NodeY[n] = float(n) * 0.3f;
        store.NodeZ[n] = float(n % 5) - 20;
        store.NodeDefined[n] = 1;
    }
    store.NodeCount = store.MaxNodes;
    for (int e = 1; e < store.MaxNodes && e <= store.MaxElems; ++e) {
        store.ElemNode1[e] = std::int16_t(e);
        store.ElemNode2[e] = std::int16_t(e + 1);
        store.ElementCount = std::int16_t(e);
    }
    session.services.IniView(0);
    session.services.SetVisibility(0);
    g.ModelExtents();
    g.ModelRotAngles = {10, 20, 30};
    g.SetRotationMatrix();
    EXPECT_EQ(store.ElemNodes(8, 0), store.MaxNodes + 11);
    EXPECT_EQ(store.NodeX[store.MaxNodes + 11], g.ModelXMin);
    session.views[0].RotMatrixOn = 1;
    store.view.PerspectiveOn = 1;
    store.view.SolidFill = 1;
    g.BaseFocalDistance = 5;  // the eye inside the model: many points behind it
    for (std::int16_t code : {std::int16_t(14), std::int16_t(6), std::int16_t(4), std::int16_t(4)}) {
        g.ViewCommand(code);
        EXPECT_EQ(g.Drawing, 0);
    }
}

}  // namespace
}  // namespace drawtest
