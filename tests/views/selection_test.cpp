// Node and element selection: which items each method reaches, what each
// action changes, the highlights drawn and the closing visibility pass.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/views/pick_machine.h"
#include "app/views/selection.h"
#include "tests/common/temp_folder.h"
#include "tests/draw/draw_fixture.h"

namespace {

// Pick services whose picks return what the test sets, keeping the calls.
class ScriptedPicks : public views::PickServices {
public:
    explicit ScriptedPicks(shell::Session& s) : s_(s) {}
    std::int16_t label = 0, kind = 0;
    std::vector<std::string> log;
    void Call(std::string_view name, std::initializer_list<int> args) override
    {
        std::string line(name);
        for (int a : args) {
            line += " " + std::to_string(a);
        }
        log.push_back(line);
    }
    void PickNode() override { s_.PickedLabel = label; }
    std::int16_t PickElement() override
    {
        s_.PickedLabel = label;
        return kind;
    }
    void PopupMenu(float, float) override {}
    void RubberBox(float, float, float, float) override {}
    void RubberLine(float, float, float, float) override {}
    void ClearRubber() override {}
    float ScaleWidth() override { return 0; }
    float ScaleHeight() override { return 0; }

private:
    shell::Session& s_;
};

class SelectionTest : public drawtest::DrawFixture {
protected:
    SelectionTest()
    {
        // A square of beams 1-2-3-4 with orientation node 5 outside it, a
        // shell over nodes 6..9 and two couples.
        Node(1, 0, 0, 0);
        Node(2, 10, 0, 0);
        Node(3, 10, 10, 0);
        Node(4, 0, 10, 0);
        Node(5, 30, 30, 0);
        Node(6, 20, 0, 0);
        Node(7, 26, 0, 0);
        Node(8, 26, 6, 0);
        Node(9, 20, 6, 0);
        Element(1, 1, 2);
        store.ElemNode3[1] = 5;
        Element(2, 2, 3);
        Element(3, 3, 4);
        Element(4, 4, 1);
        Fe(5, 40, {6, 7, 8, 9});
        Couple(1, 1, 3);
        Couple(2, 0, 4);
        ShowAll();
        PlaneXY(1);
        View().ElementDisplay = View().NodeDisplay = View().CoupleDisplay = 1;
        session.viewShared.ActEGroup = {7, 8};
        session.services.SetVisibility = [this](std::int16_t m) {
            calls.push_back("visibility " + std::to_string(m));
        };
        canvas.Clear();
    }
    void Window(float x1, float y1, float x2, float y2)
    {
        g.WinBoxXMin = x1, g.WinBoxYMin = y1, g.WinBoxXMax = x2, g.WinBoxYMax = y2;
    }
    std::vector<int> NodeGroups(int last = 9) const
    {
        std::vector<int> out;
        for (int n = 1; n <= last; ++n) {
            out.push_back(store.NodeGroup[n]);
        }
        return out;
    }
    std::vector<int> ElemGroups() const
    {
        std::vector<int> out;
        for (int e = 1; e <= store.ElementCount; ++e) {
            out.push_back(store.ElemGroup[e]);
        }
        return out;
    }
    void Nodes(int method, int action)
    {
        session.PickAction = std::int16_t(action);
        std::int16_t m = std::int16_t(method);
        sel.SelectNodes(m);
    }
    void Elements(int method, int action)
    {
        session.PickAction = std::int16_t(action);
        std::int16_t m = std::int16_t(method);
        sel.SelectElements(m);
    }

    ScriptedPicks x{session};
    views::Selection sel{session, g, x};
    std::vector<std::string> calls;
};

TEST_F(SelectionTest, NodeRangeTakesEveryLabelAndDrawsACircleForEach)
{
    session.DialogInts = {1, 10};
    session.DialogInts2 = 3;
    Nodes(1, 0);
    EXPECT_EQ(NodeGroups(10), (std::vector<int>{8, 0, 0, 8, 0, 0, 8, 0, 0, 8}));
    EXPECT_EQ(canvas.OfKind("ellipse").size(), 4u);
    // A step of 0 takes nothing, and node selections never recompute the view.
    session.DialogInts2 = 0;
    Nodes(1, 1);
    EXPECT_EQ(store.NodeGroup[1], 8);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SelectionTest, NodeWindowIsStrictAndHonoursRangeVisibilityAndGroupFilter)
{
    // Nodes 1..4 lie in the box (-1, -1)..(10, 11); node 2 and 3 sit on its right edge.
    Window(-1, -1, 10, 11);
    Nodes(7, 0);
    EXPECT_EQ(NodeGroups(4), (std::vector<int>{8, 0, 0, 8}));

    const struct {
        const char* what;
        std::function<void()> hide;
    } rows[] = {
        {"range", [this] { View().NodeFrom = 2; }},
        {"hidden", [this] { store.NodeVisible[1] = 0; }},
        {"filter", [this] { View().ViewNodeGroup = 3; }},
        {"undefined", [this] { store.NodeDefined[1] = 0; }},
    };
    for (const auto& row : rows) {
        ShowAll();
        PlaneXY(1);
        store.NodeVisible[1] = 1;
        store.NodeDefined[1] = 1;
        store.NodeGroup[1] = 0;
        row.hide();
        Window(-1, -1, 5, 5);
        Nodes(7, 0);
        EXPECT_EQ(store.NodeGroup[1], 0) << row.what;
    }
    // A node of the filtered group passes.
    store.NodeDefined[1] = 1;
    View().ViewNodeGroup = 3;
    store.NodeGroup[1] = 3;
    Nodes(7, 1);
    EXPECT_EQ(store.NodeGroup[1], 0);
}

TEST_F(SelectionTest, ElementsByNodeAssociationSkipTheOrientationNode)
{
    // Node 2: beams 1 and 2 by their ends; node 5: only beam 1's orientation node.
    x.label = 5;
    Nodes(5, 2);
    EXPECT_EQ(ElemGroups(), (std::vector<int>{0, 0, 0, 0, 0}));
    x.label = 2;
    Nodes(5, 2);
    EXPECT_EQ(ElemGroups(), (std::vector<int>{7, 7, 0, 0, 0}));
    // A node listed by the shell, and a couple's end.
    x.label = 8;
    Nodes(5, 2);
    EXPECT_EQ(store.ElemGroup[5], 7);
    x.label = 4;
    Nodes(5, 2);
    EXPECT_EQ(store.CoupleGroup[2], 7);
    EXPECT_EQ(store.CoupleGroup[1], 0);
}

TEST_F(SelectionTest, PickWithNodeDisplayOffOrOnTheOriginChangesNothing)
{
    x.label = 0;  // the pick finds nothing while the view shows no nodes
    Nodes(5, 0);
    x.label = store.MaxNodes + 1;  // the origin marker of the active system
    Nodes(5, 0);
    EXPECT_EQ(NodeGroups(), std::vector<int>(9, 0));
    EXPECT_TRUE(canvas.OfKind("ellipse").empty());
    x.label = 3;
    Nodes(5, 50);
    store.NodeVisible[3] = 0;
    Nodes(5, 50);
    EXPECT_EQ(store.NodeVisible[3], 1);
}

TEST_F(SelectionTest, CoordinateSystemsBecomeNodeGroups)
{
    store.NodeCsys[3] = 3;
    store.NodeGroup[4] = 6;
    Nodes(8, 99);
    EXPECT_EQ(store.NodeGroup[3], 3);
    EXPECT_EQ(store.NodeGroup[4], 6);
    EXPECT_TRUE(canvas.OfKind("ellipse").empty());
}

TEST_F(SelectionTest, ElementWindowByEndsCentroidAndGroupFilter)
{
    // Beam 1 (0,0)-(10,0) inside with its orientation node (30,30) outside;
    // beam 2 (10,0)-(10,10) has an end outside; the shell's corners reach
    // x = 26 but its centroid (23, 3) lies inside.
    Window(-1, -1, 24, 5);
    Elements(8, 0);
    EXPECT_EQ(ElemGroups(), (std::vector<int>{7, 0, 0, 0, 7}));
    EXPECT_EQ(calls, std::vector<std::string>{"visibility 0"});

    // With the element group filter 3, only beams and couples of group 3.
    for (int e = 1; e <= 5; ++e) {
        store.ElemGroup[e] = 0;
    }
    store.ElemGroup[4] = 3;
    store.CoupleGroup[1] = 3;
    View().ViewElemGroup = 3;
    Window(-1, -1, 11, 11);
    Elements(8, 1);
    EXPECT_EQ(store.ElemGroup[4], 0);
    EXPECT_EQ(store.CoupleGroup[1], 0);
    session.PickAction = 0;
    Elements(8, 0);
    EXPECT_EQ(ElemGroups(), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(SelectionTest, CouplesToGroundAreNeverWindowed)
{
    // Couple 2 runs from node 0 to node 4; node slot 0 lies at the origin,
    // inside the window, and still the couple is not taken.
    Window(-1, -1, 11, 11);
    Elements(8, 0);
    EXPECT_EQ(store.CoupleGroup[1], 7);
    EXPECT_EQ(store.CoupleGroup[2], 0);
    store.CoupleNode1[2] = 4;
    store.CoupleNode2[2] = 0;
    Elements(8, 0);
    EXPECT_EQ(store.CoupleGroup[2], 0);
}

TEST_F(SelectionTest, AttachedNodesIncludeTheOrientationNode)
{
    x.label = 1, x.kind = 1;
    Elements(6, 2);
    EXPECT_EQ(store.ElemGroup[1], 7);
    EXPECT_EQ(NodeGroups(5), (std::vector<int>{8, 8, 0, 0, 8}));
    x.label = 1, x.kind = 2;
    Elements(6, 3);
    EXPECT_EQ(store.CoupleGroup[1], 0);
    EXPECT_EQ(NodeGroups(5), (std::vector<int>{0, 8, 0, 0, 8}));
    // Picks never recompute the visibility.
    EXPECT_TRUE(calls.empty());
}

TEST_F(SelectionTest, DisplayActionsSkipTheVisibilityPass)
{
    // On a couple, "Append Elems + Att Nodes to Display" changes nothing.
    store.CoupleVisible[1] = 0;
    store.NodeVisible[1] = 0;
    session.SelectGroup = 4;
    store.CoupleGroup[1] = 4;
    Elements(2, 52);
    EXPECT_EQ(store.CoupleVisible[1], 0);
    EXPECT_EQ(store.NodeVisible[1], 0);
    EXPECT_TRUE(calls.empty());
    // On the shell it shows the element and its listed nodes.
    store.ElemVisible[5] = 0;
    store.NodeVisible[7] = 0;
    session.DialogInts = {5, 5};
    session.DialogInts2 = 1;
    Elements(1, 52);
    EXPECT_EQ(store.ElemVisible[5], 1);
    EXPECT_EQ(store.NodeVisible[7], 1);
    EXPECT_TRUE(calls.empty());
    // A group action recomputes it.
    Elements(1, 0);
    EXPECT_EQ(calls, std::vector<std::string>{"visibility 0"});
}

TEST_F(SelectionTest, ElementDisplayOffSkipsElementsButNotCouples)
{
    View().ElementDisplay = 0;
    Elements(4, 0);
    EXPECT_EQ(ElemGroups(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(store.CoupleGroup[1], 7);
}

TEST_F(SelectionTest, GroupsFromCodesDeleteTheDescriptionsOfTheViewsSet)
{
    testing_support::TempFolder folder;
    store.ModelPath = (folder.Path() / "frame").string();
    std::ofstream(store.ModelPath + ".BG2") << "x";
    std::ofstream(store.ModelPath + ".BG1") << "x";
    View().ViewGroupSet = 2;
    store.ElemGeom[2] = 4;
    store.ElemGeom[3] = 0;
    store.ElemGroup[3] = 9;
    store.CoupleProp[1] = 2;
    Elements(9, 0);
    EXPECT_EQ(ElemGroups(), (std::vector<int>{1, 4, 9, 1, 1}));
    EXPECT_EQ(store.CoupleGroup[1], 2);
    EXPECT_FALSE(std::filesystem::exists(store.ModelPath + ".BG2"));
    EXPECT_TRUE(std::filesystem::exists(store.ModelPath + ".BG1"));
}

TEST_F(SelectionTest, ClearingAllGroupsKeepsTheViewOnlyWhenAsked)
{
    shell::Session& s = session;
    for (std::int16_t keep : {0, -100}) {
        store.ElemGroup[1] = store.NodeGroup[1] = store.CoupleGroup[1] = 5;
        View().ViewElemGroup = 5;
        View().ViewNodeGroup = -2;
        s.CurGroupSet = keep;
        s.controls.SetCaption("labTOOL(4)", "G5");
        calls.clear();
        Elements(10, 0);
        EXPECT_EQ(s.controls.Caption("labTOOL(4)"), "");
        EXPECT_EQ(store.ElemGroup[1] + store.NodeGroup[1] + store.CoupleGroup[1], 0);
        EXPECT_EQ(View().ViewElemGroup, 0);
        EXPECT_EQ(View().ViewNodeGroup, -2);
        EXPECT_EQ(s.CurGroupSet, 0);
        EXPECT_EQ(calls.size(), keep == 0 ? 1u : 0u) << keep;
    }
}

TEST_F(SelectionTest, PlotActionResetsTheAccumulatorsAndHandsOverVisibleItems)
{
    std::vector<int> plotted;
    sel.PlotElement = [&](std::int16_t e) { plotted.push_back(e); };
    sel.PlotCouple = [&](std::int16_t c) { plotted.push_back(-c); };
    g.results.PlotMaxValue = 5;
    store.ElemVisible[2] = 0;
    Elements(4, 70);
    EXPECT_EQ(plotted, (std::vector<int>{1, 3, 4, 5, -1, -2}));
    EXPECT_EQ(g.results.PlotMaxValue, 0.0f);
    EXPECT_EQ(g.results.ContourMax, -1E+12f);
    EXPECT_EQ(g.results.ContourMin, 1E+12f);
}

}  // namespace
