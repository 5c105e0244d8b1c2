// Projection: the view coefficients and their angle wrap, the point
// projector with and without perspective, the rotate-model matrix, the scale
// and plot area, the model extents and the depth order.
#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>

#include "draw_fixture.h"

namespace drawtest {
namespace {

class Projection : public DrawFixture {
protected:
    // Screen position of model point (x, y, z) in the active view.
    std::pair<float, float> Project(float x, float y, float z)
    {
        g.PointP1 = x;
        g.PointP2 = -z;
        g.PointP3 = y;
        g.ProjectPoint();
        return {g.ScreenX, g.ScreenY};
    }
};

TEST_F(Projection, NamedOrientationsShowTheirAxes)
{
    struct Case {
        float h, v;
        float x, y, z;  // model point
        float sx, sy;   // expected screen position
    };
    const Case cases[] = {
        {-kPi / 2, kPi / 2, 2, 3, 5, 2, 3},  // X-Y plane: X right, Y up
        {0, kPi / 2, 2, 3, 5, -5, 3},        // Z-Y plane: -Z right, Y up
        {-kPi / 2, 0, 2, 3, 5, 2, -5},       // plan from above: X right, -Z up
    };
    for (const Case& c : cases) {
        View().ViewAngleH = c.h;
        View().ViewAngleV = c.v;
        g.ViewCoefficients();
        const auto [sx, sy] = Project(c.x, c.y, c.z);
        EXPECT_NEAR(sx, c.sx, 1E-5) << c.h << "," << c.v;
        EXPECT_NEAR(sy, c.sy, 1E-5) << c.h << "," << c.v;
    }
    // The view origin is added before projecting.
    View().ViewAngleH = -kPi / 2;
    View().ViewAngleV = kPi / 2;
    View().ViewOriginP1 = -1;
    View().ViewOriginP3 = -1;
    g.ViewCoefficients();
    const auto [sx, sy] = Project(2, 3, 5);
    EXPECT_NEAR(sx, 1, 1E-5);
    EXPECT_NEAR(sy, 2, 1E-5);
}

TEST_F(Projection, CoefficientRowsAreOrthonormalAndAnglesWrapOnce)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(-kPi, kPi);
    for (int i = 0; i < 20; ++i) {
        View().ViewAngleH = angle(random);
        View().ViewAngleV = angle(random);
        g.ViewCoefficients();
        const Eigen::Vector3d x(g.ProjCoefX1, g.ProjCoefX2, 0);
        const Eigen::Vector3d y(g.ProjCoefY1, g.ProjCoefY2, g.ProjCoefY3);
        const Eigen::Vector3d d(g.DepthCoef1, g.DepthCoef2, g.DepthCoef3);
        EXPECT_NEAR(x.norm(), 1, 1E-6);
        EXPECT_NEAR(y.norm(), 1, 1E-6);
        EXPECT_NEAR(d.norm(), 1, 1E-6);
        EXPECT_NEAR(x.dot(y), 0, 1E-6);
        EXPECT_NEAR(x.dot(d), 0, 1E-6);
        EXPECT_NEAR(y.dot(d), 0, 1E-6);
    }
    struct Wrap {
        float in, out;
    };
    for (const Wrap w : {Wrap{3 * kPi / 2, -kPi / 2}, Wrap{kPi, kPi}, Wrap{-kPi, -kPi},
                         Wrap{4 * kPi, 2 * kPi}, Wrap{-3 * kPi / 2, kPi / 2}}) {
        View().ViewAngleH = w.in;
        View().ViewAngleV = w.in;
        g.ViewCoefficients();
        EXPECT_NEAR(View().ViewAngleH, w.out, 1E-5) << w.in;
        EXPECT_NEAR(View().ViewAngleV, w.out, 1E-5) << w.in;
    }
}

TEST_F(Projection, PerspectiveDividesByDepthAndRefusesPointsBehindTheEye)
{
    View().ViewAngleH = -kPi / 2;
    View().ViewAngleV = kPi / 2;
    g.ViewCoefficients();
    store.view.PerspectiveOn = 1;
    store.view.FocalDistance = 20;
    // Depth of (x, y, z) in the X-Y view is -z (DepthCoef2 = 1 on -z): z = -5
    // lies 5 behind the picture plane, 25 from the eye.
    auto [sx, sy] = Project(4, 2, -5);
    EXPECT_NEAR(g.PointDepth, 25, 1E-5);
    EXPECT_NEAR(sx, 10 * 4 / 25.0, 1E-6);
    EXPECT_NEAR(sy, 10 * 2 / 25.0, 1E-6);
    // On the eye plane and behind it: not drawable, nothing divided.
    for (float z : {20.0f, 30.0f}) {
        g.PointP1 = 4;
        g.PointP2 = -z;
        g.PointP3 = 2;
        EXPECT_FALSE(g.ProjectPoint()) << z;
        EXPECT_EQ(g.ScreenX, 0);
        std::int32_t px = 0, py = 0;
        EXPECT_FALSE(g.ProjectToPixel(4, 2, z, px, py));
    }
    // Without perspective the screen point is the orthographic one.
    store.view.PerspectiveOn = 0;
    std::tie(sx, sy) = Project(4, 2, 30);
    EXPECT_EQ(sx, g.ProjX);
    EXPECT_EQ(sy, g.ProjY);
    // A pixel beyond the 32-bit range is refused, never converted.
    View().ViewScale = 1E9f;
    std::int32_t px = 0, py = 0;
    EXPECT_FALSE(g.ProjectToPixel(40, 2, 0, px, py));
    View().ViewScale = 1;
    EXPECT_TRUE(g.ProjectToPixel(2.5f, -3.5f, 0, px, py));
    EXPECT_EQ(px, 2);  // halves to even
    EXPECT_EQ(py, 4);
}

TEST_F(Projection, RotationMatrixIsRyRzRxAndBuildsTheOutlineBox)
{
    auto matrix = [&] {
        Eigen::Matrix3d m;
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                m(i - 1, j - 1) = store.view.RotMatrix(i, j);
            }
        }
        return m;
    };
    g.ModelRotAngles = {0, 0, 0};
    g.SetRotationMatrix();
    EXPECT_TRUE(matrix().isApprox(Eigen::Matrix3d::Identity(), 1E-7));

    g.ModelRotAngles = {30, -50, 70};
    g.SetRotationMatrix();
    const double a = 30 * M_PI / 180, b = -50 * M_PI / 180, c = 70 * M_PI / 180;
    const Eigen::Matrix3d rx = Eigen::AngleAxisd(a, Eigen::Vector3d::UnitX()).toRotationMatrix();
    const Eigen::Matrix3d ry = Eigen::AngleAxisd(b, Eigen::Vector3d::UnitY()).toRotationMatrix();
    const Eigen::Matrix3d rz = Eigen::AngleAxisd(c, Eigen::Vector3d::UnitZ()).toRotationMatrix();
    EXPECT_TRUE(matrix().isApprox(ry * rz * rx, 1E-6)) << matrix() << "\n\n" << ry * rz * rx;

    // The eight corners of the extents in the slots above the last node.
    Node(1, 0, 0, 0);
    Node(2, 4, 2, 1);
    ShowAll();
    g.ModelExtents();
    g.SetRotationMatrix();
    EXPECT_EQ(store.ElemNodeCount[0], 8);
    EXPECT_EQ(store.ElemType[0], 70);
    EXPECT_EQ(store.ElemNodes(1, 0), 3 + 3);
    EXPECT_EQ(store.NodeX[2 + 4], g.ModelXMin);   // (XMin, YMin, ZMin)
    EXPECT_EQ(store.NodeX[2 + 5], g.ModelXMax);   // (XMax, YMin, ZMin)
    EXPECT_EQ(store.NodeY[2 + 11], g.ModelYMax);  // (XMin, YMax, ZMax)
    EXPECT_EQ(store.NodeZ[2 + 11], g.ModelZMax);
}

TEST_F(Projection, ViewScaleCentresTheModelInTheSurface)
{
    struct Case {
        float xmin, xmax, ymin, ymax;
        float scale;
        int left, bottom;
    };
    // The recorder is 640 x 480.
    const Case cases[] = {
        {0, 10, 0, 10, 48, -80, 0},                // wider window: centred horizontally
        {0, 20, 0, 5, 32, 0, -160},                // taller window: centred vertically
        {0, 0.00001f, 0, 0.00001f, 1, -320, 0},    // no extent either way
        {0, 0.00001f, -5, 5, 48, -320, -240},      // narrow in X: the height alone
        {-4, 4, 1, 1.00001f, 80, -320, 80 - 240},  // narrow in Y: the width alone
    };
    for (const Case& c : cases) {
        views::ViewRecord& v = View();
        v.ViewXMin = c.xmin;
        v.ViewXMax = c.xmax;
        v.ViewYMin = c.ymin;
        v.ViewYMax = c.ymax;
        g.DrawTarget = &canvas;
        g.SetViewScale();
        EXPECT_FLOAT_EQ(v.ViewScale, c.scale) << c.xmax;
        EXPECT_EQ(v.PlotLeft, c.left) << c.xmax;
        EXPECT_EQ(v.PlotBottom, c.bottom) << c.xmax;
        EXPECT_EQ(v.PlotRight, v.PlotLeft + 640);
        EXPECT_EQ(v.PlotTop, v.PlotBottom + 480);
        EXPECT_EQ(g.ScaleHeight(), -480);
    }
}

// A value beyond every surface rounds to the pixel limit, one that is not a
// number to 0; a plot area from extents no view holds stays within it, so
// that the sums the drawing makes of them stay within 32 bits.
TEST_F(Projection, PixelsAreHeldWithinThePixelLimit)
{
    const auto limit = std::int32_t(std::numeric_limits<std::int32_t>::max() / 4 + 1);  // rounded up
    const struct {
        double x;
        std::int32_t pixel;
    } rows[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {1e38, limit},
        {-1e38, -limit},
        {std::numeric_limits<double>::infinity(), limit},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(draw::RoundHalfEven(r.x), r.pixel) << r.x;
    }
    views::ViewRecord& v = View();
    for (const std::array<float, 4> e :
         {std::array<float, 4>{1e38f, 0, 5, -1e38f}, std::array<float, 4>{-1e38f, 3e38f, 5, 0},
          std::array<float, 4>{0, 1e-30f, -3e38f, 3e38f}}) {
        v.ViewXMin = e[0], v.ViewXMax = e[1], v.ViewYMin = e[2], v.ViewYMax = e[3];
        g.DrawTarget = &canvas;
        g.SetViewScale();
        for (const std::int32_t edge : {v.PlotLeft, v.PlotRight, v.PlotBottom, v.PlotTop}) {
            EXPECT_LE(std::abs(std::int64_t(edge)), std::int64_t(limit) + 640) << e[0] << " " << e[2];
        }
    }
}

TEST_F(Projection, ExtentsOfTheDisplayedNodes)
{
    Node(1, 0, 0, 2);
    Node(2, 10, 4, 2);  // flat in Z
    Node(3, 100, 100, 100);
    store.NodeVisible[3] = 0;  // hidden: not counted
    ShowAll();
    g.ModelExtents();
    EXPECT_FLOAT_EQ(g.ModelXMin, 0);
    EXPECT_FLOAT_EQ(g.ModelXMax, 10);
    EXPECT_FLOAT_EQ(g.ModelZMax, 2 + 10 * 0.01f);
    EXPECT_FLOAT_EQ(g.ModelZMin, 2 - 10 * 0.005f);
    EXPECT_FLOAT_EQ(g.ModelCentreY, 2);
    EXPECT_FLOAT_EQ(store.view.FocalDistance, 15);
    EXPECT_EQ(g.ExtentsDone, 1);

    // Nothing displayed: the extents and the focal distance stay.
    store.NodeVisible[1] = 0;
    store.NodeVisible[2] = 0;
    g.ExtentsDone = 0;
    g.ModelExtents();
    EXPECT_FLOAT_EQ(g.ModelXMax, 10);
    EXPECT_FLOAT_EQ(store.view.FocalDistance, 15);
}

TEST_F(Projection, DepthSortDrawsTheFarthestFirst)
{
    // Three members at z = 0, -6 and 3 seen in the X-Y view: depth is -z.
    for (int e = 1; e <= 3; ++e) {
        const float z[] = {0, -6, 3};
        Node(2 * e - 1, 0, 0, z[e - 1]);
        Node(2 * e, 1, 0, z[e - 1]);
        Element(e, 2 * e - 1, 2 * e);
    }
    ShowAll();
    View().ViewAngleH = -kPi / 2;
    View().ViewAngleV = kPi / 2;
    store.view.SolidFill = 1;  // filled faces ask for the painter's order
    g.ViewCoefficients();
    EXPECT_EQ(store.DrawOrder[1], 2);
    EXPECT_EQ(store.DrawOrder[2], 1);
    EXPECT_EQ(store.DrawOrder[3], 3);
    EXPECT_FLOAT_EQ(store.ElemDepth[2], 6);

    // Members of equal depth take the places the comb sort leaves them in, not
    // those of a stable sort (3 5 1 2 4): faces that tie overlap the same way
    // in every release.
    for (int e = 1; e <= 5; ++e) {
        const float z[] = {-1, -1, -2, -1, -2};
        Node(2 * e - 1, 0, 0, z[e - 1]);
        Node(2 * e, 1, 0, z[e - 1]);
        Element(e, 2 * e - 1, 2 * e);
    }
    g.ViewCoefficients();
    const int order[] = {3, 5, 1, 4, 2};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(store.DrawOrder[i], order[i - 1]) << "place " << i;
    }
}

}  // namespace
}  // namespace drawtest
