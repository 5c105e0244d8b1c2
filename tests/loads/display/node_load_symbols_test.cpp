// Nodal forces, masses, prescribed displacements and nodal temperatures on
// the recorder. Node 3 lies at (2, 3): pixel (20, -30); labels start at
// x = 20 + 2u = 24, one line (11 pixels) above the node.
#include "symbols_fixture.h"

namespace loadtest {
namespace {

using NodeLoads = SymbolsFixture;

TEST_F(NodeLoads, ForceArrowWithItsTipOnTheNode)
{
    Force(1, 3, {0, -10, 0, 0, 0, 0, 0});
    Open();
    sym.DrawNodeForce(1, 0);
    g.EndDraw();
    // One head pointing down (-Y), its base 16 pixels above the node, and
    // the shaft 3 x 16 pixels long on the side the force comes from.
    EXPECT_EQ(Lines("line"), Join({HeadY(20, -30, -16, 5), {"line 20,-30 20,-78"}}));
    const shell::ColourScheme& cs = session.colours;
    EXPECT_EQ(Pens(), (Strings{PenLine(cs.NegValuePen), PenLine(cs.PenAccent)}));
    EXPECT_EQ(Texts(), (Strings{"24,-41 Fy-1.000E01"}));
    EXPECT_TRUE(canvas.OfKind("ellipse").empty());

    store.view.LoadEngUnits = 1;
    Open();
    sym.DrawNodeForce(1, 0);
    g.EndDraw();
    EXPECT_EQ(Texts(), (Strings{"24,-41 Fy-0.01kN"}));
}

TEST_F(NodeLoads, ZeroValuesDrawNothingAndLaterLabelsMoveUp)
{
    Force(1, 3, {0, -10, 5, 0, 0, 0, 0});
    Open();
    sym.DrawNodeForce(1, 0);
    g.EndDraw();
    EXPECT_EQ(Lines("line").size(), 14u);  // two arrows of seven lines
    EXPECT_EQ(Texts(), (Strings{"24,-41 Fy-1.000E01", "24,-30 Fz5.000E00"}));
    // An unticked value keeps its line for the next one.
    store.view.EntityLabelFlags[1] = 0;
    Open();
    sym.DrawNodeForce(1, 0);
    g.EndDraw();
    EXPECT_EQ(Texts(), (Strings{"24,-41 Fz5.000E00"}));
}

TEST_F(NodeLoads, MassAloneDrawsTheCircleInTheAccentPen)
{
    Force(1, 3, {0, 0, 0, 0, 0, 0, 2000});
    struct Row {
        int eng, inch;
        const char* text;
    };
    const Row rows[] = {{0, 0, "24,-41 Mn2.000E03"}, {1, 0, "24,-41 Mn2.0t"}, {1, 1, "24,-41 Mn2.0kips"}};
    for (const Row& r : rows) {
        store.view.LoadEngUnits = std::int16_t(r.eng);
        store.InchUnits = r.inch;
        Open();
        sym.DrawNodeForce(1, 0);
        g.EndDraw();
        EXPECT_TRUE(canvas.OfKind("line").empty());
        const std::vector<gfx::Recorder::Entry> circles = canvas.OfKind("ellipse");
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_EQ(circles[0].line, "ellipse 16,-34 24,-26");
        EXPECT_EQ(circles[0].state.pen, draw::CanvasPen(session.colours.PenAccent));
        EXPECT_EQ(Texts(), (Strings{r.text}));
    }
}

TEST_F(NodeLoads, DisplacementsKeepTheExponentForm)
{
    store.NodeDispNode[1] = 3;
    store.NodeDispValue(2, 1) = -0.0025f;
    store.NodeDispValue(6, 1) = 0.001f;
    store.NodeDispCount = 1;
    store.view.LoadEngUnits = 1;
    Open();
    sym.DrawNodeDisp(1, 0);
    g.EndDraw();
    EXPECT_EQ(Texts(), (Strings{"24,-41 Dy-2.500E-03", "24,-30 Rz1.000E-03"}));
    const shell::ColourScheme& cs = session.colours;
    EXPECT_EQ(Pens(), (Strings{PenLine(cs.PenLightBlue), PenLine(cs.PenNodeDisp)}));
    // Ty: one head with its shaft; Rz: two heads, each with the shaft.
    const Strings lines = Lines("line");
    ASSERT_EQ(lines.size(), 7u + 14u);
    EXPECT_EQ(Strings(lines.begin(), lines.begin() + 7),
              Join({HeadY(20, -30, -16, 5), {"line 20,-30 20,-78"}}));
}

TEST_F(NodeLoads, TemperatureSquareInItsOwnPenLabelledWhateverTheFlags)
{
    // The black scheme, where the node colour and the accent differ.
    shell::SetColourScheme(session.colours, 2, shell::kScreenDevice, &store);
    Force(1, 3, {0, 0, 0, 0, 0, 0, 2000});
    store.NodeTempNode[1] = 3;
    store.NodeTempValue[1] = 25;
    store.NodeTempCount = 1;
    for (int k = 0; k <= 6; ++k) {
        store.view.EntityLabelFlags[k] = 0;
    }
    Open();
    sym.DrawNodeForce(1, 0);  // leaves the accent pen selected
    sym.DrawNodeTemp(1, 0);
    g.EndDraw();
    const std::vector<gfx::Recorder::Entry> squares = canvas.OfKind("rectangle");
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(squares[0].line, "rectangle 16,-34 24,-26");
    EXPECT_EQ(squares[0].state.pen, draw::CanvasPen(session.colours.NegValuePen));
    EXPECT_EQ(Texts(), (Strings{"24,-41 2.500E01"}));
    EXPECT_EQ(Lines("textcolour").back(), "textcolour #FFFFFF");

    // No labels unless the view shows entity labels.
    View().ElementLabelKind = 1;
    Open();
    sym.DrawNodeTemp(1, 0);
    g.EndDraw();
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(canvas.OfKind("rectangle").size(), 1u);
}

TEST_F(NodeLoads, HalfArrowSizeHalvesArrowsOnly)
{
    store.view.ArrowSizePct = 50;
    Force(1, 3, {0, -10, 0, 0, 0, 0, 2000});
    store.NodeTempNode[1] = 3;
    store.NodeTempValue[1] = 25;
    Open();
    sym.DrawNodeForce(1, 0);
    sym.DrawNodeTemp(1, 0);
    g.EndDraw();
    // Head 8 pixels, half-width 8 / 3 = 3, shaft 24.
    EXPECT_EQ(Lines("line"), Join({HeadY(20, -30, -8, 3), {"line 20,-30 20,-54"}}));
    EXPECT_EQ(Lines("ellipse"), (Strings{"ellipse 16,-34 24,-26"}));
    EXPECT_EQ(Lines("rectangle"), (Strings{"rectangle 16,-34 24,-26"}));
}

TEST_F(NodeLoads, HiddenItemsDrawNothingAndOpenNoPass)
{
    Force(1, 3, {0, -10, 0, 0, 0, 0, 2000});
    store.NodeDispNode[1] = 3;
    store.NodeDispValue(1, 1) = 1;
    store.NodeTempNode[1] = 3;
    store.NodeTempValue[1] = 25;
    store.PointLoadElems[1] = 1;
    store.PointLoadComp(1, 1) = 1;
    Dist(1, 1, 1, 0, 0, {0, 0, -5, -5, 0, 0});
    store.ElemTemp[1] = 20;
    Fe(2, 50, {1, 2, 3, 1});
    store.FacePressElem[1] = 2;
    store.FacePressFace[1] = 1;
    store.FacePressValue(1, 1) = 5;
    store.NodeVisible[3] = 0;
    store.ElemVisible[1] = 0;
    store.ElemVisible[2] = 0;
    canvas.Clear();
    sym.DrawNodeForce(1, 1);
    sym.DrawNodeDisp(1, 1);
    sym.DrawNodeTemp(1, 1);
    sym.DrawPointLoad(1, 1);
    sym.DrawDistLoad(1, 1);
    sym.DrawElemTemp(1, 1);
    sym.DrawFacePressure(1, 0, 1);
    EXPECT_TRUE(canvas.Entries().empty());

    // Shown, the same call opens a pass of its own and gives the surface
    // its state back.
    store.NodeVisible[3] = 1;
    const gfx::Canvas::State before = canvas.Current();
    sym.DrawNodeForce(1, 1);
    EXPECT_EQ(canvas.OfKind("save").size(), 1u);
    EXPECT_EQ(canvas.OfKind("restore").size(), 1u);
    EXPECT_FALSE(canvas.OfKind("line").empty());
    EXPECT_EQ(canvas.Current().pen, before.pen);
    EXPECT_EQ(canvas.SavedLevels(), 0);
}

}  // namespace
}  // namespace loadtest
