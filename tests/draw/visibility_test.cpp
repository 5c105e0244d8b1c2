// Visibility of nodes, elements and couples: group filters, the inclusive
// clip box, property filters, association mode, the append switch, nodes made
// by meshing, and the couple rules; labels outside the ranges are untouched.
#include "draw_fixture.h"

namespace drawtest {
namespace {

class Visibility : public DrawFixture {
protected:
    void SetUp() override
    {
        // Nodes 1..6 along X at x = 0..5; members 1-2 .. 5-6; couple 1 on 1-2.
        for (int n = 1; n <= 6; ++n) {
            Node(n, float(n - 1), 0, 0);
            store.NodeVisible[n] = 0;
        }
        for (int e = 1; e <= 5; ++e) {
            Element(e, e, e + 1);
            store.ElemVisible[e] = 0;
        }
        Couple(1, 1, 2);
        store.CoupleVisible[1] = 0;
        ShowAll();
    }
    std::string Flags(const common::Array1<std::uint8_t>& a, int last)
    {
        std::string out;
        for (int i = 1; i <= last; ++i) {
            out += char('0' + a[i]);
        }
        return out;
    }
};

TEST_F(Visibility, GroupTestAsATable)
{
    struct Case {
        std::int16_t group, filter;
        bool element, shown;
    };
    const Case cases[] = {
        {3, 3, true, true},      {2, 3, true, false},   {0, 3, true, false},   {3, 0, true, true},
        {0, 0, true, true},      {-1, 0, true, true},   {3, -1, true, false},  {0, -1, true, true},
        {-4, -1, true, true},    {1000, 5, true, true}, {1000, 0, true, true}, {1000, -1, true, false},
        {1000, 5, false, false}, {2, 3, false, false},  {4, 4, false, true},
    };
    for (const Case& c : cases) {
        if (c.element) {
            store.ElemGroup[1] = c.group;
            View().ViewElemGroup = c.filter;
            g.SetVisibility(1);
            EXPECT_EQ(store.ElemVisible[1], c.shown ? 1 : 0) << c.group << " in " << c.filter;
        } else {
            store.NodeGroup[1] = c.group;
            View().ViewNodeGroup = c.filter;
            g.SetVisibility(2);
            EXPECT_EQ(store.NodeVisible[1], c.shown ? 1 : 0) << c.group << " in " << c.filter;
        }
    }
}

TEST_F(Visibility, ClipBoxPropertyFiltersAndRanges)
{
    // The clip box includes its faces: x from 1 to 3 keeps nodes 2..4 and
    // the members wholly inside it (2-3, 3-4).
    View().ClipXMin = 1;
    View().ClipXMax = 3;
    g.SetVisibility(0);
    EXPECT_EQ(Flags(store.NodeVisible, 6), "011100");
    EXPECT_EQ(Flags(store.ElemVisible, 5), "01100");

    View().ClipXMin = -1E8f;
    View().ClipXMax = 1E8f;
    store.ElemGeom[2] = 2;
    store.ElemMat[4] = 3;
    View().ViewGeomFilter = 1;
    g.SetVisibility(1);
    EXPECT_EQ(Flags(store.ElemVisible, 5), "10111");
    View().ViewGeomFilter = 0;
    View().ViewMatFilter = 3;
    g.SetVisibility(0);
    EXPECT_EQ(Flags(store.ElemVisible, 5), "00010");
    EXPECT_EQ(store.CoupleVisible[1], 0);  // no couple under a material filter

    // A narrower range leaves the flags beyond it as they were.
    View().ViewMatFilter = 0;
    g.SetVisibility(0);
    View().ElemTo = 2;
    store.ElemGroup[1] = 5;
    store.ElemGroup[5] = 5;
    View().ViewElemGroup = 7;
    g.SetVisibility(1);
    EXPECT_EQ(Flags(store.ElemVisible, 5), "00111");
    // An element whose two nodes are one is never shown.
    View().ElemTo = 5;
    View().ViewElemGroup = 0;
    store.ElemNode2[3] = 3;
    g.SetVisibility(1);
    EXPECT_EQ(store.ElemVisible[3], 0);
}

TEST_F(Visibility, AssociationModeAppendAndMeshedNodes)
{
    // Nodes by element association: only the nodes of shown members (with
    // their third node) and couples, whatever their own group.
    store.ElemNode3[4] = 1;
    store.NodeGroup[5] = 9;
    View().ViewElemGroup = 4;
    store.ElemGroup[4] = 4;
    View().ViewNodeGroup = -2;
    View().CoupleDisplay = 0;
    g.SetVisibility(0);
    EXPECT_EQ(Flags(store.NodeVisible, 6), "100110");

    // Append: a second filter adds to what is shown.
    View().ViewNodeGroup = 0;
    View().ViewElemGroup = 0;
    g.SetVisibility(0);
    View().ElemFrom = 1;
    View().ElemTo = 1;
    store.ElemGroup[1] = 2;
    View().ViewElemGroup = 3;
    session.viewShared.AppendDisplay = 1;
    g.SetVisibility(1);
    EXPECT_EQ(store.ElemVisible[1], 1);
    session.viewShared.AppendDisplay = 0;
    g.SetVisibility(1);
    EXPECT_EQ(store.ElemVisible[1], 0);

    // A node made by meshing is hidden outside Model Definition.
    store.NodeDefined[6] = -1;
    session.TaskMode = shell::kTaskPrimary;
    g.SetVisibility(2);
    EXPECT_EQ(store.NodeVisible[6], 0);
    session.TaskMode = shell::kTaskModelDefinition;
    g.SetVisibility(2);
    EXPECT_EQ(store.NodeVisible[6], 1);
}

TEST_F(Visibility, CouplesNeedASecondNodeAndTheirSwitch)
{
    g.SetVisibility(3);
    EXPECT_EQ(store.CoupleVisible[1], 1);
    session.viewShared.CoupleStiffFilter = 2;
    g.SetVisibility(3);
    EXPECT_EQ(store.CoupleVisible[1], 0);
    session.viewShared.CoupleStiffFilter = 1;
    store.CoupleNode2[1] = 0;
    g.SetVisibility(3);
    EXPECT_EQ(store.CoupleVisible[1], 0);
    // With couples switched off the flags keep their values.
    store.CoupleNode2[1] = 2;
    store.CoupleVisible[1] = 1;
    View().CoupleDisplay = 0;
    store.CoupleNode2[1] = 0;
    g.SetVisibility(0);
    EXPECT_EQ(store.CoupleVisible[1], 1);
}

}  // namespace
}  // namespace drawtest
