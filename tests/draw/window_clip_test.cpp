// Window zoom and window clip: the window from its corners in any order,
// strict window edges and inclusive clip faces, the clip box of one node,
// the two selections, the iso clip and the empty orthogonal clip.
#include "draw_fixture.h"

namespace drawtest {
namespace {

class WindowClip : public DrawFixture {
protected:
    void SetUp() override
    {
        // Nodes at x = 0, 2, 4, 6 on Y = 0, Z = 1; members between them.
        for (int n = 1; n <= 4; ++n) {
            Node(n, float(2 * (n - 1)), 0, 1);
        }
        for (int e = 1; e <= 3; ++e) {
            Element(e, e, e + 1);
        }
        Couple(1, 2, 0);  // to ground at node 2
        ShowAll();
        View().ViewAngleH = -kPi / 2;  // X-Y plane: screen = model x, y
        View().ViewAngleV = kPi / 2;
        View().ViewScale = 10;
        g.ViewCoefficients();
    }
    void Pick(float x1, float y1, float x2, float y2)
    {
        g.PickBoxX1 = x1 * 10;
        g.PickBoxY1 = y1 * 10;
        g.PickBoxX2 = x2 * 10;
        g.PickBoxY2 = y2 * 10;
    }
};

TEST_F(WindowClip, CornersInAnyOrderGiveOneWindowAndItBecomesTheExtents)
{
    const float corners[4][4] = {{1, -1, 5, 2}, {5, 2, 1, -1}, {1, 2, 5, -1}, {5, -1, 1, 2}};
    for (const auto& c : corners) {
        Pick(c[0], c[1], c[2], c[3]);
        g.NormaliseWindowBox();
        EXPECT_FLOAT_EQ(g.WinBoxXMin, 1);
        EXPECT_FLOAT_EQ(g.WinBoxXMax, 5);
        EXPECT_FLOAT_EQ(g.WinBoxYMin, -1);
        EXPECT_FLOAT_EQ(g.WinBoxYMax, 2);
    }
    g.ZoomWindowFinish();
    EXPECT_FLOAT_EQ(View().ViewXMin, 1);
    EXPECT_FLOAT_EQ(View().ViewYMax, 2);
}

TEST_F(WindowClip, WindowSelectionIsStrict)
{
    // x from 2 to 6: nodes 2 and 4 lie on the edges (outside), node 3 inside.
    Pick(2, -1, 6, 1);
    g.NormaliseWindowBox();
    g.WindowSelectFlags();
    EXPECT_EQ(store.NodeVisible[2], 0);
    EXPECT_EQ(store.NodeVisible[3], 1);
    EXPECT_EQ(store.NodeVisible[4], 0);
    EXPECT_EQ(store.ElemVisible[2], 0);  // one end inside only
    EXPECT_EQ(store.CoupleVisible[1], 0);
    // A wider window keeps the member between 2 and 4 and the couple at 2.
    for (int n = 1; n <= 4; ++n) {
        store.NodeVisible[n] = 1;
    }
    store.ElemVisible[2] = 1;
    store.CoupleVisible[1] = 1;
    Pick(1, -1, 7, 1);
    g.NormaliseWindowBox();
    g.WindowSelectFlags();
    EXPECT_EQ(store.ElemVisible[2], 1);
    EXPECT_EQ(store.ElemVisible[1], 0);
    EXPECT_EQ(store.CoupleVisible[1], 1);
}

TEST_F(WindowClip, OrthogonalClipAroundOneNode)
{
    Pick(3, -1, 5, 1);  // node 3 at x = 4 alone
    g.WindowClipMode = 0;
    g.ClipBoxByWindow();
    const views::ViewRecord& v = View();
    EXPECT_EQ(v.ClipActive, 1);
    EXPECT_NEAR(v.ClipXMin, 4 - 0.0005, 1E-6);
    EXPECT_NEAR(v.ClipXMax, 4 + 0.0005, 1E-6);
    EXPECT_NEAR(v.ClipZMax - v.ClipZMin, 0.001, 1E-6);
    EXPECT_FLOAT_EQ(v.ViewOriginP1, -4);
    EXPECT_FLOAT_EQ(v.ViewOriginP2, 1);
    EXPECT_NEAR(store.view.FocalDistance, 1.5 * 0.001, 1E-6);
    EXPECT_EQ(g.GraphicsOrigin, -1);
    // Only node 3 is left; the members each have an end outside the box.
    EXPECT_EQ(store.NodeVisible[3], 1);
    EXPECT_EQ(store.NodeVisible[2], 0);
    EXPECT_EQ(store.ElemVisible[2], 0);

    // A node on the face of the box is inside it.
    View().ClipXMin = 2;
    View().ClipXMax = 4;
    store.NodeVisible[2] = 1;
    store.ElemVisible[2] = 1;
    g.ClipSelectFlags();
    EXPECT_EQ(store.NodeVisible[2], 1);
    EXPECT_EQ(store.ElemVisible[2], 1);
}

TEST_F(WindowClip, EmptyOrthogonalWindowChangesNothing)
{
    const views::ViewRecord before = View();
    store.view.FocalDistance = 7;
    Pick(10, 10, 20, 20);
    g.WindowClipMode = 0;
    g.ClipBoxByWindow();
    EXPECT_EQ(View().ClipActive, before.ClipActive);
    EXPECT_EQ(View().ClipXMax, before.ClipXMax);
    EXPECT_EQ(View().ViewOriginP1, before.ViewOriginP1);
    EXPECT_FLOAT_EQ(store.view.FocalDistance, 7);
    EXPECT_EQ(store.NodeVisible[1], 1);
    EXPECT_EQ(session.StatusPrompt, "Window Clip - no displayed node lies in the window");
}

TEST_F(WindowClip, IsoClipKeepsTheClipBoxAndCentresTheRest)
{
    Pick(1, -1, 5, 1);  // nodes 2 and 3
    g.WindowClipMode = 5;
    g.ClipBoxByWindow();
    EXPECT_EQ(View().ClipActive, 0);
    EXPECT_FLOAT_EQ(View().ClipXMax, 1E8f);
    EXPECT_EQ(store.NodeVisible[1], 0);
    EXPECT_EQ(store.NodeVisible[2], 1);
    EXPECT_FLOAT_EQ(View().ViewOriginP1, -3);
}

}  // namespace
}  // namespace drawtest
