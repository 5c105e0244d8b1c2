// Reaction and couple force vectors on the recorder of a plane view: the
// automatic scale worked by hand, the direction and colour by sign, the
// labels by units, the couple to ground; and the two vector sub-menus.
#include "app/results/vectors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/results/result_plot.h"
#include "app/results/results_state.h"
#include "app/shell/result_menus.h"
#include "results_fixture.h"
#include "tests/draw/draw_fixture.h"

namespace {

using namespace results;

TEST(VectorLabels, ByUnitsAndFirstComponent)
{
    const struct {
        int first;
        bool eng, inch;
        const char* format;
        float divisor;
    } rows[] = {
        {1, false, false, "0.00E-00", 1},   {5, false, true, "0.00E-00", 1},
        {2, true, false, "0.00 kN", 1000},  {4, true, false, "0.00 kNm", 1000},
        {3, true, true, "0.00 kips", 1000}, {6, true, true, "0.00 kip ft", 12000},
    };
    for (const auto& r : rows) {
        const VectorLabelFormat f = VectorLabels(r.first, r.eng, r.inch);
        EXPECT_EQ(f.Format, r.format) << r.first << r.eng << r.inch;
        EXPECT_EQ(f.Divisor, r.divisor) << r.first << r.eng << r.inch;
    }
    EXPECT_EQ(VectorComponents(7), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(VectorComponents(8), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(VectorComponents(5), (std::vector<int>{5}));
    EXPECT_TRUE(VectorComponents(0).empty());
}

// Node 1 at the origin and node 4 at (0, 5) restrained; couple 1 between the
// coincident nodes 2 and 3 at (10, 0) (global axes), couple 2 from node 4 to
// ground. A plane view at 10 pixels a unit on a surface 800 wide.
class Vectors : public drawtest::DrawFixture {
protected:
    Vectors()
        : gen(results_testing::Shared(
              {{1,
                "--elements 1 --nodes 4 --restraints 2 --couples 2 "
                "--reaction-of 1:2000,-300,0,10,-40,25 --reaction-of 2:-1000,0,0,5,0,0 --reaction-nodes 1,4 "
                "--couple-of 1:-5000,0,0,100,-200,300,0,0,0,900,400,-500 "
                "--couple-of 2:-0.000005,0,0,0,0,0,0,0,0,0,0,0"}}))
    {
        host.canvas = &wide;
        plot.Wire();
        store.ModelPath = gen.ModelPath();
        store.view.ResultEngUnits = 1;
        Node(1, 0, 0, 0);
        Node(2, 10, 0, 0);
        Node(3, 10, 0, 0);
        Node(4, 0, 5, 0);
        Element(1, 1, 2);
        store.RestNode[1] = 1;
        store.RestNode[2] = 4;
        store.RestCount = 2;
        Couple(1, 2, 3);
        Couple(2, 4, 0);
        store.AllocLoadTables();
        ShowAll();
        SetView(-kHalfPi, kHalfPi, 10);
        g.DrawTarget = &wide;
        EXPECT_TRUE(OpenResultCase(session, resultsState, 1));
        View().ViewResultCase = 1;
        store.view.ResultsShown = 2;
    }
    // The view's plot of `kind` with component k, scaled as the menu does.
    void Plot(std::int16_t kind, std::int16_t k)
    {
        View().ViewPlotKind = kind;
        session.plot.VectorComponent = k;
        plot.Vectors().ScaleForceVectors();
    }
    // Reaction r at its node, or couple c, drawn into a fresh pass.
    std::vector<gfx::Recorder::Entry> Reaction(int r)
    {
        Open();
        wide.Clear();
        g.CurNode2 = store.RestNode[r];
        plot.painters.DrawReactionVectors(std::int16_t(r));
        g.EndDraw();
        return wide.OfKind("line");
    }
    std::vector<gfx::Recorder::Entry> CoupleVectors(int c)
    {
        Open();
        wide.Clear();
        plot.painters.DrawCoupleForceVectors(std::int16_t(c));
        g.EndDraw();
        return wide.OfKind("line");
    }
    gfx::Colour PenColour(int i) const
    {
        return draw::CanvasPen(session.colours.ContourPens[std::size_t(i)]).colour;
    }
    std::vector<gfx::Point> Seg(float x0, float y0, float x1, float y1)
    {
        return {Px(x0, y0, 0), Px(x1, y1, 0)};
    }

    results_testing::Generated& gen;
    gfx::Recorder wide{{800, 600}, 96};
    ResultsState resultsState;
    ResultPlot plot{session, g, resultsState};
};

TEST_F(Vectors, AutomaticScaleDrawsTheLargestAtEightPercent)
{
    // X forces: the largest is 2000, so 800 x 0.08 / 10 / 2000 = 0.0032, and
    // the vector of 2000 is 64 pixels (8 % of 800) long.
    Plot(kReactionVectorKind, 1);
    EXPECT_FLOAT_EQ(session.plot.VectorScale, 0.0032f);
    const auto lines = Reaction(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, Seg(0, 0, 6.4f, 0));
    EXPECT_EQ(lines[0].points[1].x - lines[0].points[0].x, 64);

    // "X, Y, Z Moment" takes the largest of the three moments of every
    // entry, 40; the element temperatures join while their diagram is on.
    Plot(kReactionVectorKind, 8);
    EXPECT_FLOAT_EQ(session.plot.VectorScale, 6.4f / 40);
    store.ElemTemp[1] = 80;
    session.ToolPlotTemp = 1;
    Plot(kReactionVectorKind, 8);
    EXPECT_FLOAT_EQ(session.plot.VectorScale, 6.4f / 80);
    session.ToolPlotTemp = 0;

    // Couples, "X, Y, Z Moment": components 4, 5, 6, 11 and 12 (500), not
    // 10 (900).
    Plot(kCoupleVectorKind, 8);
    EXPECT_FLOAT_EQ(session.plot.VectorScale, 6.4f / 500);

    // With "Auto-Scale" of the line plot settings off a doubled scale is kept.
    store.view.DiagramAutoScale = 0;
    session.plot.VectorScale = 2 * 0.0032f;
    Plot(kReactionVectorKind, 1);
    EXPECT_FLOAT_EQ(session.plot.VectorScale, 0.0064f);
}

TEST_F(Vectors, ReactionsPointAlongTheirAxisColouredBySign)
{
    Plot(kReactionVectorKind, 1);
    const auto positive = Reaction(1);  // +2000 at node 1
    ASSERT_EQ(positive.size(), 1u);
    EXPECT_EQ(positive[0].state.pen.colour, PenColour(1));
    EXPECT_EQ(positive[0].points, Seg(0, 0, 6.4f, 0));
    const auto negative = Reaction(2);  // -1000 at node 4
    ASSERT_EQ(negative.size(), 1u);
    EXPECT_EQ(negative[0].state.pen.colour, PenColour(9));
    EXPECT_EQ(negative[0].points, Seg(0, 5, -3.2f, 5));
    EXPECT_NE(PenColour(1), PenColour(9));
    // The maximum of the pass and its node reach the caption.
    EXPECT_FLOAT_EQ(g.results.PlotMaxValue, 2000);
    EXPECT_EQ(g.results.PlotMaxLabel, 1);
    // Three forces: one line along each axis (Z along the view's depth).
    Plot(kReactionVectorKind, 7);
    EXPECT_EQ(Reaction(1).size(), 3u);
}

TEST_F(Vectors, CoupleForcesAreLabelledByUnits)
{
    // End-1 force -5 kN along local x: drawn +5000, blue, along +x from the
    // couple's middle, labelled beside its end.
    session.plot.ShowMagnitudes = 1;
    Plot(kCoupleVectorKind, 1);
    const auto lines = CoupleVectors(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].state.pen.colour, PenColour(1));
    EXPECT_EQ(lines[0].points, Seg(10, 0, 10 + 6.4f, 0));
    const auto texts = wide.OfKind("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "5.00 kN");
    // Beside the end, clear of the head there: right of it, within a few
    // lines.
    const gfx::Point end = lines[0].points[1];
    EXPECT_GE(texts[0].points[0].x, end.x + g.SymbolUnit);
    EXPECT_LE(texts[0].points[0].x, end.x + g.SymbolUnit + 5 * g.CharHeight);
    EXPECT_LE(std::abs(texts[0].points[0].y - end.y), 5 * g.CharHeight);
    EXPECT_EQ(g.results.PlotMaxLabel, 1);

    // Engineer's units off: the exponent form, divisor 1.
    store.view.ResultEngUnits = 0;
    CoupleVectors(1);
    ASSERT_EQ(wide.OfKind("text").size(), 1u);
    EXPECT_EQ(wide.OfKind("text")[0].text, "5.00E03");

    // "X, Y, Z Moment": about x at end 1, about y and z at both ends.
    Plot(kCoupleVectorKind, 8);
    EXPECT_EQ(CoupleVectors(1).size(), 5u);
}

TEST_F(Vectors, ACoupleToGroundStartsAtItsNodeAndTinyValuesHaveNoLabel)
{
    session.plot.ShowMagnitudes = 1;
    Plot(kCoupleVectorKind, 1);
    const auto lines = CoupleVectors(2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points[0], Px(0, 5, 0));
    EXPECT_TRUE(wide.OfKind("text").empty());
}

TEST_F(Vectors, MenuItemsSetUpThePlot)
{
    const auto& items = shell::ResultMenuItems();
    ASSERT_GE(items.size(), 17u);
    EXPECT_STREQ(items[0].caption, "X Force");
    EXPECT_STREQ(items[7].caption, "X, Y, Z Moment");
    EXPECT_STREQ(items[0].submenu, "Reaction Forces & Moments");
    EXPECT_STREQ(items[8].submenu, "Couple Forces & Moments");
    EXPECT_EQ(items[6].name, "mnuReactDraw(6)");
    EXPECT_EQ(items[15].name, "mnuSFDir(7)");
    EXPECT_EQ(items[16].name, "mnuPLOTUR");

    // "UR (Unity Ratios)": its dialog asked for; without it the view keeps
    // the plot it had.
    View().ViewPlotKind = 0;
    store.view.ResultsShown = 0;
    ASSERT_TRUE(shell::RunResultMenuItem(session, "mnuPLOTUR"));
    EXPECT_EQ(View().ViewPlotKind, 0);
    EXPECT_EQ(store.view.ResultsShown, 0);
    EXPECT_EQ(prompter.Messages().back(), "The unity ratio plot dialog - not available in this version");
    prompter = {};

    session.DialogMode = 3;
    session.ContourOnDeformed = 1;
    store.view.ResultsShown = 1;
    ASSERT_TRUE(shell::RunResultMenuItem(session, "mnuSFDir(3)"));
    EXPECT_EQ(View().ViewPlotKind, kCoupleVectorKind);
    EXPECT_EQ(View().ViewPlotItem, 1);
    EXPECT_EQ(session.plot.VectorComponent, 4);
    EXPECT_EQ(session.DialogMode, 0);
    EXPECT_EQ(session.ContourOnDeformed, 0);
    EXPECT_EQ(store.view.ResultsShown, 2);
    // A single component of couples is scaled by both ends: 4 and 10 (900),
    // the largest 8 % of the width long in the view as it is drawn.
    EXPECT_FLOAT_EQ(session.plot.VectorScale, 0.08f * float(g.ScaleWidth()) / View().ViewScale / 900);
    EXPECT_TRUE(prompter.Messages().empty());

    // A case selection cancelled earlier (by any dialog) does not stop the
    // command: it plots the case the view shows.
    session.DialogMode = -1;
    View().ViewPlotKind = 0;
    ASSERT_TRUE(shell::RunResultMenuItem(session, "mnuReactDraw(6)"));
    EXPECT_EQ(View().ViewPlotKind, kReactionVectorKind);
}

}  // namespace
