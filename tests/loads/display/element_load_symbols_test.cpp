// Distributed loads, point loads and element temperatures on the recorder,
// against primitives worked out by hand for the front view at 10 pixels a
// unit (u = 2: boxes and heads 16 pixels, head half-width 16 / 3 = 5 pixels,
// text lines 11 pixels).
#include "app/model/store/element_offsets.h"
#include "common/records.h"
#include "symbols_fixture.h"
#include "tests/common/temp_folder.h"

namespace loadtest {
namespace {

using ElementLoads = SymbolsFixture;

TEST_F(ElementLoads, UniformLoadBoxHeadsAndLabel)
{
    Dist(1, 1, 1, 0, 0, {0, 0, -5000, -5000, 0, 0});
    Open();
    sym.DrawDistLoad(1, 0);
    g.EndDraw();
    // A red box 16 pixels above the element from node 1 (0,0) to node 2
    // (100,0), then three downward heads with their tips at node 1, node 2
    // and mid-span.
    EXPECT_EQ(Lines("line"), Join({{"line 0,0 0,-16", "line 0,-16 100,-16", "line 100,-16 100,0"},
                                   HeadY(0, 0, -16, 5),
                                   HeadY(100, 0, -16, 5),
                                   HeadY(50, 0, -16, 5)}));
    const shell::ColourScheme& cs = session.colours;
    EXPECT_EQ(Pens(), (Strings{PenLine(cs.PenRed), PenLine(cs.PenRed)}));
    // The label at the middle of the loaded part: x = 50 + u, plus u.
    EXPECT_EQ(Texts(), (Strings{"54,0 Dy-5.000E03"}));

    store.view.LoadEngUnits = 1;
    Open();
    sym.DrawDistLoad(1, 0);
    g.EndDraw();
    EXPECT_EQ(Texts(), (Strings{"54,0 Dy-5.0kN/m"}));
    store.InchUnits = 1;
    Open();
    sym.DrawDistLoad(1, 0);
    g.EndDraw();
    EXPECT_EQ(Texts(), (Strings{"54,0 Dy-5000.0lbs/in"}));
}

TEST_F(ElementLoads, PartialAndTrapezoidalLoads)
{
    // From a = 2 to b = 4 on the element 10 long: 20 to 40 pixels, the
    // middle head and the label at 30.
    Dist(1, 1, 1, 2, 4, {0, 0, -5, -10, 0, 0});
    Open();
    sym.DrawDistLoad(1, 0);
    g.EndDraw();
    EXPECT_EQ(Lines("line"), Join({{"line 20,0 20,-16", "line 20,-16 40,-16", "line 40,-16 40,0"},
                                   HeadY(20, 0, -16, 5),
                                   HeadY(40, 0, -16, 5),
                                   HeadY(30, 0, -16, 5)}));
    // Both intensities, two blanks apart; the box does not grow with them.
    EXPECT_EQ(Texts(), (Strings{"34,0 Dy-5.000E00  -1.000E01"}));
    store.view.LoadEngUnits = 1;
    Open();
    sym.DrawDistLoad(1, 0);
    g.EndDraw();
    EXPECT_EQ(Texts(), (Strings{"34,0 Dy-0.01  -0.01kN/m"}));
}

TEST_F(ElementLoads, SideOfTheBoxFollowsTheSignAtAOrB)
{
    struct Row {
        float wa, wb;
        const char* corner;  // the box's corner above node 1
    };
    const Row rows[] = {
        {0, -10, "line 0,0 0,-16"},  // a is 0: the sign of b, a downward load, box above
        {5, -5, "line 0,0 0,16"},    // the sign of a: an upward load, box below
        {-5, 5, "line 0,0 0,-16"},
    };
    for (const Row& r : rows) {
        Dist(1, 1, 1, 0, 0, {0, 0, r.wa, r.wb, 0, 0});
        Open();
        sym.DrawDistLoad(1, 0);
        g.EndDraw();
        ASSERT_FALSE(Lines("line").empty());
        EXPECT_EQ(Lines("line")[0], r.corner) << r.wa << " " << r.wb;
    }
}

TEST_F(ElementLoads, LocalProjectedAndGlobalLoads)
{
    // Rotated 90 degrees, the local z axis of a member along +X is global -Y:
    // a wz of -5000 in local axes acts along +Y (heads pointing up) and its
    // box hangs below, in the z pen.
    store.ElemRot[1] = 90;
    Dist(1, 1, 2, 0, 0, {0, 0, 0, 0, -5000, -5000});
    Open();
    sym.DrawDistLoad(1, 0);
    g.EndDraw();
    // Each head along local z: its first pair of barbs lies along local y
    // (global Z, seen edge on), its second along local x (global X).
    auto head = [](int x) {
        const std::string tip = std::to_string(x) + ",0", c = std::to_string(x) + ",16";
        const std::string l = std::to_string(x - 5) + ",16", r = std::to_string(x + 5) + ",16";
        return Strings{"line " + c + " " + tip, "line " + c + " " + c, "line " + c + " " + tip,
                       "line " + r + " " + tip, "line " + l + " " + r, "line " + l + " " + tip};
    };
    EXPECT_EQ(
        Lines("line"),
        Join({{"line 0,0 0,16", "line 0,16 100,16", "line 100,16 100,0"}, head(0), head(100), head(50)}));
    EXPECT_EQ(Pens().back(), PenLine(session.colours.NegValuePen));
    EXPECT_EQ(Texts(), (Strings{"54,0 Dz-5.000E03"}));

    // A projected load (code 3) is drawn exactly as a global one (code 1).
    Dist(1, 1, 1, 0, 0, {0, 0, -5000, -5000, 0, 0});
    Open();
    sym.DrawDistLoad(1, 0);
    g.EndDraw();
    const Strings global = canvas.Lines();
    store.DistLoadCode[1] = 3;
    Open();
    sym.DrawDistLoad(1, 0);
    g.EndDraw();
    EXPECT_EQ(canvas.Lines(), global);
}

TEST_F(ElementLoads, TotalsOverTheLoadedAndTheOffsetLength)
{
    View().DistLoadDisplay = -1;
    Dist(1, 1, 1, 0, 0, {0, 0, -5, -5, 0, 0});
    Open();
    sym.DrawDistLoad(1, 0);
    g.EndDraw();
    EXPECT_EQ(Texts(), (Strings{"54,0 Dy-5.000E01"}));
    // In engineer's units a total is a force, in both unit systems.
    store.view.LoadEngUnits = 1;
    store.InchUnits = 1;
    Open();
    sym.DrawDistLoad(1, 0);
    g.EndDraw();
    EXPECT_EQ(Texts(), (Strings{"54,0 Dy-50.0lbs"}));
    store.view.LoadEngUnits = 0;

    // With an offset of 2 along X at end 1 the member acts over 8.
    testing_support::TempFolder folder;
    store.OffsetFile =
        common::RecordFile(folder / "m.~OF", model::kElemOffsetRecordLength, common::OpenMode::Truncate);
    model::ElemOffsetRecord rec;
    rec.End1DX = 2;
    model::AccessElemOffsets(store, 1, 1, 1, rec);
    store.ElemOffsetCode[1] = 1;
    Open();
    sym.DrawDistLoad(1, 0);
    g.EndDraw();
    EXPECT_EQ(Texts(), (Strings{"54,0 Dy-4.000E01"}));
    // The drawing keeps the node-to-node span.
    EXPECT_EQ(Lines("line")[1], "line 0,-16 100,-16");
}

TEST_F(ElementLoads, NothingForAnElementWithoutLengthOrPlace)
{
    Dist(1, 1, 1, 0, 0, {0, 0, -5000, -5000, 0, 0});
    store.ElemLength[1] = 0;
    canvas.Clear();
    sym.DrawDistLoad(1, 1);
    EXPECT_TRUE(canvas.Entries().empty());  // no pass either

    // Coincident nodes: no load in local axes, no point load.
    Node(4, 10, 0, 0);
    Beam(2, 2, 4);
    store.ElemLength[2] = 1;  // a stored length that disagrees with the nodes
    Dist(1, 2, 2, 0, 0, {0, 0, -5000, -5000, 0, 0});
    store.PointLoadElems[1] = 2;
    store.PointLoadComp(2, 1) = -10;
    store.PointLoadCount = 1;
    canvas.Clear();
    sym.DrawDistLoad(1, 1);
    sym.DrawPointLoad(1, 1);
    EXPECT_TRUE(canvas.Entries().empty());
}

TEST_F(ElementLoads, PointLoadArrowsAndLabels)
{
    store.PointLoadElems[1] = 1;
    store.PointLoadDist[1] = 3;
    store.PointLoadCode[1] = 1;
    store.PointLoadComp(2, 1) = -10000;
    store.PointLoadComp(6, 1) = 200;
    store.PointLoadCount = 1;
    Open();
    sym.DrawPointLoad(1, 0);
    g.EndDraw();
    // Fy: one head with its tip at 3 along the element, shaft 48 pixels up;
    // Mz: two heads of 12 pixels along +Z, seen end on in the front view.
    const Strings lines = Lines("line");
    ASSERT_EQ(lines.size(), 7u + 14u);
    const Strings fy(lines.begin(), lines.begin() + 7);
    EXPECT_EQ(fy, Join({HeadY(30, 0, -16, 5), {"line 30,0 30,-48"}}));
    const shell::ColourScheme& cs = session.colours;
    EXPECT_EQ(Pens(), (Strings{PenLine(cs.NegValuePen), PenLine(cs.PenAccent)}));
    EXPECT_EQ(Texts(), (Strings{"34,-11 Fy-1.000E04", "34,0 Mz2.000E02"}));
    store.view.LoadEngUnits = 1;
    store.InchUnits = 1;
    Open();
    sym.DrawPointLoad(1, 0);
    g.EndDraw();
    EXPECT_EQ(Texts(), (Strings{"34,-11 Fy-10.0kips", "34,0 Mz0.2kip-ins"}));

    // In local axes at rotation 90 the local y axis is global +Z: a local Fy
    // points at the viewer, its head seen end on as a cross (barbs along
    // local x = global X and local z = global -Y), its shaft a point.
    store.view.LoadEngUnits = 0;
    store.ElemRot[1] = 90;
    store.PointLoadCode[1] = 2;
    store.PointLoadComp(6, 1) = 0;
    store.PointLoadComp(2, 1) = 10;
    Open();
    sym.DrawPointLoad(1, 0);
    g.EndDraw();
    EXPECT_EQ(Lines("line"), (Strings{"line 25,0 30,0", "line 35,0 25,0", "line 35,0 30,0", "line 30,-5 30,0",
                                      "line 30,5 30,-5", "line 30,5 30,0", "line 30,0 30,0"}));
}

TEST_F(ElementLoads, TemperatureLinesAndLabels)
{
    store.ElemTemp[1] = 0;
    store.ElemTempOpp[1] = 20;
    Open();
    sym.DrawElemTemp(1, 0);
    g.EndDraw();
    EXPECT_EQ(Lines("line"), (Strings{"line 100,0 0,0"}));
    EXPECT_EQ(Pens(), (Strings{PenLine(session.colours.PenElemTemp)}));
    EXPECT_EQ(Texts(), (Strings{"54,0 Te0.0  20.00"}));

    struct Row {
        float pi, po;
        Strings texts;
    };
    const Row rows[] = {
        {0, 3, {"54,0 Te12.5"}},
        {2, 3, {"54,0 Pri2.000E00", "54,11 Pro3.000E00", "54,22 Te12.5"}},
        {2, 0, {"54,0 Pri2.000E00", "54,11 Te12.5"}},
    };
    store.ElemTemp[1] = 12.5f;
    store.ElemTempOpp[1] = 12.5f;
    for (const Row& r : rows) {
        store.ElemPressIn[1] = r.pi;
        store.ElemPressOut[1] = r.po;
        Open();
        sym.DrawElemTemp(1, 0);
        g.EndDraw();
        EXPECT_EQ(Texts(), r.texts) << r.pi << " " << r.po;
    }
}

}  // namespace
}  // namespace loadtest
