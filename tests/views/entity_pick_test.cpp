// The hit tests of a click: float click positions against the 5-pixel
// square, label order and the ten-item limit, mid-points and centroids in
// plain and deformed views, the elements-then-couples order, the origin of
// the active system, the choice list's results and the lines it shows.
#include <gtest/gtest.h>

#include <map>

#include "tests/views/pick_fixture.h"

namespace viewstest {
namespace {

using views::PickCandidate;

TEST_F(EntityPickTest, ClickPositionsAgainstTheSquareTolerance)
{
    Node(1, 0, 0, 0);
    Ranges();
    struct Row {
        float x, y;
        std::int16_t want;
    };
    const Row rows[] = {
        {4.99f, 0, 1}, {-4.99f, 0, 1}, {0, 4.99f, 1}, {0, -4.99f, 1}, {4.99f, 4.99f, 1},
        {5.0f, 0, 0},  {-5.0f, 0, 0},  {0, 5.0f, 0},  {0, -5.0f, 0},  {4.99f, 5.0f, 0},
    };
    for (const Row& r : rows) {
        pickWindow.beeps = 0;
        EXPECT_EQ(PickNodeAt(r.x, r.y), r.want) << r.x << ", " << r.y;
        EXPECT_EQ(pickSession.PickedNode, r.want);
        EXPECT_EQ(pickWindow.beeps, r.want);
        EXPECT_EQ(pickWindow.clipboard, "KestravN" + std::to_string(r.want));
    }
}

TEST_F(EntityPickTest, ElevenCoincidentNodesOfferTheFirstTenInLabelOrder)
{
    for (int n = 1; n <= 11; ++n) {
        Node(n, 30, 40, 0);
    }
    Node(12, 0, 0, 0);
    Ranges();
    std::vector<std::string> shown;
    pick.ShowList = [&](const std::vector<std::string>& lines) {
        shown = lines;
        return std::int16_t(2);
    };
    EXPECT_EQ(PickNodeAt(31, 41), 2);
    EXPECT_EQ(pickSession.PickedNode, 2);
    EXPECT_EQ(Labels(), (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(shown.size(), 10u);
    EXPECT_EQ(pickWindow.beeps, 10);
    // The anchor of the rubber line is the chosen node's pixel.
    EXPECT_EQ(machine.PickPixelX, 30);
    EXPECT_EQ(machine.PickPixelY, 40);

    // Cancelled (or closed): nothing; with the list switched off the first, unasked.
    pick.ShowList = [](const std::vector<std::string>&) { return std::int16_t(0); };
    EXPECT_EQ(PickNodeAt(30, 40), 0);
    EXPECT_EQ(pickSession.PickedNode, 0);
    pickSession.MultiPickOff = 1;
    pick.ShowList = [](const std::vector<std::string>&) -> std::int16_t {
        ADD_FAILURE() << "no list while multiple selection is off";
        return 0;
    };
    EXPECT_EQ(PickNodeAt(30, 40), 1);
}

TEST_F(EntityPickTest, ElementsAreHitAtTheirMidPointsAndCentroids)
{
    Node(1, 0, 0, 0);
    Node(2, 200, 0, 0);
    Element(1, 1, 2);  // a long beam: mid-point (100, 0)
    Node(3, 300, 0, 0);
    Node(4, 320, 0, 0);
    Node(5, 320, 20, 0);
    Node(6, 300, 20, 0);
    Fe(2, 45, {3, 4, 5, 6});  // centroid (310, 10)
    Element(3, 7, 7);         // equal end nodes: no element
    Node(7, 500, 0, 0);
    Ranges();
    EXPECT_EQ(PickElementAt(20, 0), std::make_pair(std::int16_t(0), std::int16_t(0))) << "on the line";
    EXPECT_EQ(PickElementAt(102, -3), std::make_pair(std::int16_t(1), std::int16_t(1)));
    EXPECT_EQ(pickSession.PickedElem, 1);
    EXPECT_EQ(pickWindow.clipboard, "KestravE1");
    EXPECT_EQ(PickElementAt(310, 10).first, 2);
    EXPECT_EQ(PickElementAt(300, 0).first, 0) << "a corner of the shell";
    EXPECT_EQ(PickElementAt(500, 0).first, 0);
    EXPECT_EQ(pickWindow.clipboard, "KestravE0");
}

TEST_F(EntityPickTest, DeformedViewsMoveNodesAndBeamsButNotCentroids)
{
    Node(1, 0, 0, 0);
    Node(2, 100, 0, 0);
    Element(1, 1, 2);  // mid-point (50, 0)
    Node(3, 200, 0, 0);
    Node(4, 220, 0, 0);
    Node(5, 220, 20, 0);
    Fe(2, 40, {3, 4, 5});  // centroid (213.33, 6.67)
    Ranges();
    // Node 2 and the shell's nodes move by 10 up (scaled by 2 to 20); node 1 not.
    const std::map<int, float> up{{2, 10}, {3, 10}, {4, 10}, {5, 10}};
    pg.hooks.GetNodeDisplacement = [&](std::int32_t n) {
        const auto it = up.find(n);
        return std::array<float, 6>{0, it != up.end() ? it->second : 0, 0, 0, 0, 0};
    };
    pg.results.DeflectionScale = 2;
    pickSession.DeformedGeomActive = 1;

    EXPECT_EQ(PickNodeAt(100, 0), 0);
    EXPECT_EQ(PickNodeAt(100, 20), 2);
    // The anchor stays at the undeformed node.
    EXPECT_EQ(machine.PickPixelY, 0);
    EXPECT_EQ(PickElementAt(50, 0).first, 0);
    EXPECT_EQ(PickElementAt(50, 10).first, 1) << "half of node 2's displacement";
    EXPECT_EQ(PickElementAt(213, 7).first, 2) << "the centroid stays undeformed";
    EXPECT_EQ(PickElementAt(213, 27).first, 0);

    // Without deformed drawing the displacements are not read.
    pickSession.DeformedGeomActive = 0;
    EXPECT_EQ(PickNodeAt(100, 0), 2);
}

TEST_F(EntityPickTest, CouplesComeAfterElementsAndOnlyWhenTheListIsNotFull)
{
    Node(1, 0, 0, 0);
    Node(2, 8, 0, 0);
    for (int e = 1; e <= 10; ++e) {
        Element(e, 1, 2);  // mid-points at (4, 0)
    }
    Couple(1, 1, 1);  // to ground at node 1: nearer the click than the elements
    Couple(2, 2, 0);  // no second node: tested at node 2, (8, 0)
    Ranges();
    pick.ShowList = [](const std::vector<std::string>&) { return std::int16_t(1); };
    PickElementAt(0, 0);
    EXPECT_EQ(pick.Candidates().size(), 10u);
    for (const PickCandidate& c : pick.Candidates()) {
        EXPECT_EQ(c.Kind, 1);
    }

    // Nine elements: the couples follow.
    store.ElemVisible[10] = 0;
    PickElementAt(0, 0);
    ASSERT_EQ(pick.Candidates().size(), 10u);
    EXPECT_EQ(pick.Candidates().back().Kind, 2);
    EXPECT_EQ(pick.Candidates().back().Label, 1);

    // Element display off: couples only, kind 2. Couple 2 is hit at node 2,
    // not half way to node slot 0 at (4, 0).
    pickSession.views[0].ElementDisplay = 0;
    EXPECT_EQ(PickElementAt(10, 0), std::make_pair(std::int16_t(2), std::int16_t(2)));
    EXPECT_EQ(pickSession.PickedElem, 2);
    EXPECT_EQ(pickWindow.clipboard, "KestravE2");

    // A cancelled list leaves the kind as the caller passed it.
    pick.ShowList = [](const std::vector<std::string>&) { return std::int16_t(0); };
    EXPECT_EQ(PickElementAt(4, 0, 7), std::make_pair(std::int16_t(0), std::int16_t(7)));
    EXPECT_EQ(Labels(), (std::vector<std::int16_t>{1, 2}));
    EXPECT_EQ(pickSession.PickedElem, 0);
}

TEST_F(EntityPickTest, TheActiveSystemOriginIsPickedWhenNoNodeIs)
{
    Node(1, 50, 50, 0);
    Ranges();
    pickSession.PickedNode = 9;
    auto& v = pickSession.views[0];
    v.CsysTriadDisplay = 1;
    EXPECT_EQ(PickNodeAt(1, 1), store.MaxNodes + 1);
    EXPECT_EQ(pickSession.PickedNode, 0);
    EXPECT_EQ(pickWindow.clipboard, "KestravN0");
    // A node hit wins over the origin; a hidden triad is not picked.
    EXPECT_EQ(PickNodeAt(50, 50), 1);
    v.CsysTriadDisplay = 0;
    EXPECT_EQ(PickNodeAt(1, 1), 0);
    // No node display: nothing at all, the last results stay.
    v.CsysTriadDisplay = 1;
    v.NodeDisplay = 0;
    pickSession.PickedNode = 1;
    EXPECT_EQ(PickNodeAt(50, 50), 0);
    EXPECT_EQ(pickSession.PickedNode, 1);
}

TEST_F(EntityPickTest, ChoiceListLines)
{
    store.NodeCsys[12] = 1;
    store.NodeLocal(1, 12) = 1.5f;
    store.NodeLocal(2, 12) = 0;
    store.NodeLocal(3, 12) = -2.25f;
    EXPECT_EQ(views::NodePickLine(store, 12), "12    C1     1.5000    0.0000   -2.2500");

    store.GeomKind[2] = "TUB";
    store.MatName[1] = "STEEL   ";
    store.ElemGeom[7] = 2;
    store.ElemMat[7] = 1;
    EXPECT_EQ(views::ElementPickLine(store, 7, 1), "E7       2 TUB    1 STEEL   ");
    store.ElemType[8] = 45;
    store.ElemGeom[8] = 2;
    store.ElemMat[8] = 1;
    EXPECT_EQ(views::ElementPickLine(store, 8, 1), "E8       2 TUB    1 STEEL   Type 45");
    store.CoupleProp[3] = 4;
    store.CoupleF1[3] = 12;
    store.CoupleF2[3] = 1;
    EXPECT_EQ(views::ElementPickLine(store, 3, 2), "SC3       4 RefEle 12 CSys 1 ");
}

TEST_F(EntityPickTest, NodeQueryPromptNamesTheActiveSystem)
{
    store.input.ActCsys = 3;
    pickSession.EditNode[0] = 5;
    pickSession.GenTask = 8;
    pick.PickNodePrompt();
    EXPECT_EQ(pickSession.PickState[0], 3);
    EXPECT_EQ(pickSession.EditNode[0], 0);
    EXPECT_EQ(pickSession.GenTask, 0);
    EXPECT_EQ(pickSession.StatusPrompt, "Node List - Pick Node     Coord Sys=3");
}

}  // namespace
}  // namespace viewstest
