#include "app/model/store/coord_systems.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/model/store/model_store.h"
#include "tests/model/geometry_support.h"

namespace {

using geometry_support::AddNode;
using geometry_support::Dot;
using geometry_support::IsRotation;
using geometry_support::Near;
using model::AxesStatus;
using model::AxisWork;
using model::ConvertStatus;
using model::CsysPoint;
using model::Vec3;

class CoordSystemsTest : public ::testing::Test {
protected:
    CoordSystemsTest()
    {
        geometry_support::InitSmallStore(store);
        // Three nodes that define system 9: origin (2, -1, 3), x along
        // (1, 1, 0), the plane through (2, -1, 5) holding x and global Z.
        AddNode(store, 11, 2, -1, 3);
        AddNode(store, 12, 3, 0, 3);
        AddNode(store, 13, 2, -1, 5);
        Define(6, 0, {0, 0, 0}, {0, 0, 0});           // cartesian, global placement
        Define(7, 0, {10, -4, 2.5f}, {30, -45, 60});  // cartesian, placed and rotated
        Define(8, 1, {1, 2, 3}, {-20, 70, 15});       // cylindrical, placed and rotated
        Define(10, 2, {-3, 0, 1}, {90, 0, 0});        // spherical, axis along global -Y
        Define(14, 1, {0, 0, 0}, {0, 0, 0});          // cylindrical, no placement
        Define(15, 3, {0, 1, 0}, {0, 0, 90}, 2, 30);  // conical: R0 2, half-angle 30
        Define(16, 3, {0, 0, 0}, {0, 0, 0}, 1, 0);    // conical with angle 0
        store.CoordSysTable(9, 0) = 1;                // cylindrical on three nodes
        store.CoordSysTable(9, 1) = 11;
        store.CoordSysTable(9, 2) = 12;
        store.CoordSysTable(9, 3) = 13;
        store.CoordSysTable(9, 9) = -1;
    }

    void Define(int n, float kind, Vec3 origin, Vec3 angles, float r0 = 0, float alpha = 0)
    {
        store.CoordSysTable(n, 0) = kind;
        store.CoordSysTable(n, 1) = origin.X;
        store.CoordSysTable(n, 2) = origin.Y;
        store.CoordSysTable(n, 3) = origin.Z;
        store.CoordSysTable(n, 4) = angles.X;
        store.CoordSysTable(n, 5) = angles.Y;
        store.CoordSysTable(n, 6) = angles.Z;
        store.CoordSysTable(n, 7) = r0;
        store.CoordSysTable(n, 8) = alpha;
        store.CoordSysTable(n, 9) = 1;
    }

    Vec3 ToGlobal(int s, std::array<float, 3> c)
    {
        Vec3 g;
        EXPECT_EQ(model::CoordToGlobal(store, std::int16_t(s), c[0], c[1], c[2], g.X, g.Y, g.Z),
                  AxesStatus::Ok);
        return g;
    }

    // The point described in system s as CoordToActive gives it.
    CsysPoint ToActive(int s, Vec3 g)
    {
        AxisWork triad;
        EXPECT_EQ(model::CsysTriadAxes(store, triad, std::int16_t(s)), AxesStatus::Ok);
        CsysPoint p;
        p.X = g.X;
        p.Y = g.Y;
        p.Z = g.Z;
        EXPECT_EQ(model::CoordToActive(store, triad.AxisMatrix, std::int16_t(s), p),
                  ConvertStatus::Converted);
        EXPECT_EQ(p.Csys, s);
        return p;
    }

    model::ModelStore store;
    AxisWork work;
};

// ---- round trips ----------------------------------------------------------------

TEST_F(CoordSystemsTest, ConversionsRoundTripInEverySystemType)
{
    struct Case {
        int system;
        std::array<float, 3> local;
        std::array<float, 3> back;  // the description the conversion gives back
    };
    const Case cases[] = {
        {0, {1.5f, -2, 3}, {1.5f, -2, 3}},   {6, {4, 5, -6}, {4, 5, -6}},
        {7, {1, 2, 3}, {1, 2, 3}},           {7, {0, 0, 0}, {0, 0, 0}},  // the system's origin
        {1, {5, 30, 2}, {5, 30, 2}},         {1, {5, 250, -2}, {5, 250, -2}},
        {8, {2, 135, -1}, {2, 135, -1}},     {8, {3, 300, 4}, {3, 300, 4}},
        {8, {0, 77, 4}, {0, 0, 4}},   // on the axis: the angle is lost
        {9, {2, 45, 1}, {2, 45, 1}},  // three-node system
        {2, {4, 60, 30}, {4, 60, 30}},       {2, {4, 200, -75}, {4, 200, -75}},
        {10, {3, 315, 10}, {3, 315, 10}},    {10, {3, 40, 90}, {3, 0, 90}},  // north pole
        {10, {3, 40, -90}, {3, 0, -90}},                                     // south pole
        {10, {0, 40, 20}, {0, 0, 0}},                                        // the origin
        {15, {0, 60, 1}, {2.57735f, 60, 1}},                                 // conical: the radius follows z
        {15, {2, 210, 0}, {2, 210, 0}},                                      // on the cone's base circle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("system " + std::to_string(c.system) + " point " + std::to_string(c.local[0]) + ", " +
                     std::to_string(c.local[1]) + ", " + std::to_string(c.local[2]));
        const Vec3 g = ToGlobal(c.system, c.local);
        const CsysPoint p = ToActive(c.system, g);
        for (int k = 0; k < 3; ++k) {
            const float tol = k == 0 ? 2e-5f : 3e-3f;  // angles are in degrees
            EXPECT_NEAR(p.Local[std::size_t(k)], c.back[std::size_t(k)], tol) << "coordinate " << k + 1;
        }
        // Only a cone moves a point, and a point on the cone by rounding only.
        EXPECT_TRUE(Near({p.X, p.Y, p.Z}, g, c.system == 15 ? 1e-6f : 0.0f));
        EXPECT_TRUE(Near(ToGlobal(c.system, p.Local), g, 3e-5f));
    }
}

TEST_F(CoordSystemsTest, PlacedSystemsPutTheirAxesWhereTheAnglesSay)
{
    // System 7 (origin, angles 30, -45, 60): its unit points are origin + axis.
    AxisWork axes;
    model::CsysAxes(store, axes, 7);
    ASSERT_TRUE(IsRotation(axes.AxisMatrix));
    const Vec3 o{10, -4, 2.5f};
    for (int i = 1; i <= 3; ++i) {
        std::array<float, 3> unit{0, 0, 0};
        unit[std::size_t(i - 1)] = 1;
        const Vec3 e = axes.AxisMatrix.Row(i);
        EXPECT_TRUE(Near(ToGlobal(7, unit), {o.X + e.X, o.Y + e.Y, o.Z + e.Z}, 2e-6f)) << "axis " << i;
    }
    // The three-node system: x towards node 12, z normal to the three nodes.
    const Vec3 g = ToGlobal(-9, {std::sqrt(2.0f), 0, 0});
    EXPECT_TRUE(Near(g, {3, 0, 3}, 2e-6f));
    EXPECT_TRUE(Near(ToGlobal(-9, {0, 0, 1}), {2.0f + std::sqrt(0.5f), -1.0f - std::sqrt(0.5f), 3}, 2e-6f));
    EXPECT_TRUE(Near(ToGlobal(-9, {0, 1, 0}), {2, -1, 4}, 2e-6f));
}

TEST_F(CoordSystemsTest, NegativeSystemNumberTakesCartesianValuesAlongTheSystemAxes)
{
    // System 8 is cylindrical; -8 still places (1, 0, 0) at the tip of its x axis.
    AxisWork axes;
    model::CsysAxes(store, axes, 8);
    const Vec3 e = axes.AxisMatrix.Row(1);
    EXPECT_TRUE(Near(ToGlobal(-8, {1, 0, 0}), {1 + e.X, 2 + e.Y, 3 + e.Z}, 2e-6f));
}

// ---- rules of the single-precision conversion ------------------------------------

TEST_F(CoordSystemsTest, SmallValuesBecomeZeroOnlyInPlacedSystems)
{
    const Vec3 global = ToGlobal(1, {1, 90, 0});
    EXPECT_NE(global.X, 0.0f);  // the float32 cosine of 90 degrees
    EXPECT_LT(std::fabs(global.X), 1e-6f);
    const Vec3 user = ToGlobal(14, {1, 90, 0});
    EXPECT_EQ(user.X, 0.0f);
    EXPECT_EQ(user.Y, 1.0f);
}

TEST_F(CoordSystemsTest, ConicalSystemsTieRadiusAndHeight)
{
    // z given: the radius is rewritten to R0 + z tan(alpha), whatever was passed.
    float c1 = 99, c2 = 0, c3 = 3, x = 0, y = 0, z = 0;
    model::CoordToGlobal(store, 15, c1, c2, c3, x, y, z);
    EXPECT_NEAR(c1, 2 + 3 * std::tan(30 * M_PI / 180), 1e-5);
    // z = 0: z becomes (R - R0) / tan(alpha); an angle of 0 counts as 0.001 degree.
    c1 = 1.5f;
    c2 = 0;
    c3 = 0;
    model::CoordToGlobal(store, 16, c1, c2, c3, x, y, z);
    EXPECT_NEAR(c3, 0.5 / std::tan(0.001 * M_PI / 180), 1.0);
    EXPECT_EQ(c1, 1.5f);
    EXPECT_FLOAT_EQ(z, c3);

    // Converting into a cone keeps radius and angle and moves the point along
    // the axis onto the cone. System 15 lies at (0, 1, 0) turned 90 degrees
    // about Z: x along global Y, y along -X, the cone's axis along Z.
    const float r = 4 * float(std::sqrt(0.5));
    const CsysPoint p = ToActive(15, ToGlobal(-15, {r, r, 7}));
    const float h = float(2 / std::tan(30 * M_PI / 180));  // where the radius is 4
    EXPECT_NEAR(p.Local[0], 4, 1e-5);
    EXPECT_NEAR(p.Local[1], 45, 1e-3);
    EXPECT_NEAR(p.Local[2], h, 1e-4);
    EXPECT_TRUE(Near({p.X, p.Y, p.Z}, {-r, 1 + r, h}, 1e-4f));
}

TEST_F(CoordSystemsTest, AnglesOnTheAxesAreExact)
{
    struct Case {
        int system;
        Vec3 global;
        std::array<float, 3> local;
    };
    const Case cases[] = {
        {14, {0, 0, 4}, {0, 0, 4}},     // on the axis: R 0, angle 0
        {14, {0, -3, 1}, {3, 270, 1}},  // negative y
        {14, {-2, 0, 0}, {2, 180, 0}},  // negative x
        {14, {0, 5, 0}, {5, 90, 0}},   {2, {0, 0, 5}, {5, 0, 90}},
        {2, {0, 0, -5}, {5, 0, -90}},  {2, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const CsysPoint p = ToActive(c.system, c.global);
        EXPECT_EQ(p.Local, c.local) << c.system << ": " << c.global.X << ", " << c.global.Y << ", "
                                    << c.global.Z;
    }
}

// ---- nodes ---------------------------------------------------------------------

TEST_F(CoordSystemsTest, NodesAreRedescribedAndDefiningNodesKept)
{
    AddNode(store, 1, 5, 6, 7);
    AddNode(store, 2, 2, -1, 8);
    store.input.ActCsys = 9;
    model::CsysTriadAxes(store, work, 9);
    for (int n : {1, 2, 11, 12, 13}) {
        store.NodeLocal(1, n) = 0.125f;
        store.NodeCsys[n] = 0;
    }
    for (int n = 1; n <= store.NodeCount; ++n) {
        const ConvertStatus st = model::CoordToActive(store, work, std::int16_t(n));
        const bool defining = n >= 11 && n <= 13;
        EXPECT_EQ(st, defining ? ConvertStatus::DefiningNode : ConvertStatus::Converted) << n;
    }
    for (int n : {11, 12, 13}) {
        EXPECT_EQ(store.NodeLocal(1, n), 0.125f);
        EXPECT_EQ(store.NodeCsys[n], 0);
    }
    // Node 2 lies 5 along the system's local y axis (global Z).
    EXPECT_EQ(store.NodeCsys[2], 9);
    EXPECT_NEAR(store.NodeLocal(1, 2), 5, 1e-6);
    EXPECT_EQ(store.NodeLocal(2, 2), 90.0f);
    EXPECT_EQ(store.NodeLocal(3, 2), 0.0f);
    EXPECT_EQ(store.NodeX[2], 2.0f);

    // Back to global: the node keeps its position.
    float c1 = store.NodeLocal(1, 1), c2 = store.NodeLocal(2, 1), c3 = store.NodeLocal(3, 1), x, y, z;
    model::CoordToGlobal(store, 9, c1, c2, c3, x, y, z);
    EXPECT_TRUE(Near({x, y, z}, {5, 6, 7}, 1e-5f));

    // Active system 0: a plain copy.
    store.input.ActCsys = 0;
    EXPECT_EQ(model::CoordToActive(store, work, 1), ConvertStatus::Converted);
    EXPECT_EQ(store.NodeLocal(2, 1), 6.0f);
    EXPECT_EQ(store.NodeCsys[1], 0);
}

TEST_F(CoordSystemsTest, BadSystemsAndLabelsAreRefused)
{
    AddNode(store, 1, 5, 6, 7);
    store.NodeLocal(1, 1) = 42;
    store.input.ActCsys = 25;
    EXPECT_EQ(model::CoordToActive(store, work, 1), ConvertStatus::Fault);
    EXPECT_EQ(store.NodeLocal(1, 1), 42.0f);
    store.input.ActCsys = 7;
    EXPECT_EQ(model::CoordToActive(store, work, 500), ConvertStatus::Fault);

    float c1 = 1, c2 = 2, c3 = 3, x, y, z;
    EXPECT_THROW(model::CoordToGlobal(store, 21, c1, c2, c3, x, y, z), std::out_of_range);
    EXPECT_THROW(model::CoordToGlobal(store, -21, c1, c2, c3, x, y, z), std::out_of_range);
    store.CoordSysTable(9, 2) = 4000;  // a defining node beyond the node arrays
    EXPECT_THROW(model::CoordToGlobal(store, 9, c1, c2, c3, x, y, z), std::out_of_range);
    store.CoordSysTable(9, 1) = 4000;  // the origin node too
    store.input.ActCsys = 9;
    EXPECT_EQ(model::CoordToActive(store, work, 1), ConvertStatus::Fault);
    EXPECT_EQ(store.NodeLocal(1, 1), 42.0f);
}

TEST_F(CoordSystemsTest, DegenerateThreeNodeSystemIsReported)
{
    AddNode(store, 14, 4, 1, 3);  // on the line of nodes 11 and 12
    store.CoordSysTable(9, 3) = 14;
    float c1 = 1, c2 = 0, c3 = 0, x, y, z;
    EXPECT_EQ(model::CoordToGlobal(store, 9, c1, c2, c3, x, y, z), AxesStatus::Collinear);
    store.CoordSysTable(9, 2) = 11;
    EXPECT_EQ(model::CoordToGlobal(store, 9, c1, c2, c3, x, y, z), AxesStatus::Coincident);
    EXPECT_TRUE(Near({x, y, z}, {2, -1, 3}, 0));  // nothing but the origin
}

TEST_F(CoordSystemsTest, ConversionsLeaveTheNodeArraysAlone)
{
    // A model filled up to the end of the node arrays: no slot may serve as
    // working storage, not slot 0 and none above NodeCount.
    const int top = store.NodeX.Hi();
    for (int n = 0; n <= top; ++n) {
        store.NodeX[n] = float(n);
        store.NodeY[n] = -float(n);
        store.NodeZ[n] = 0.5f * float(n);
    }
    AddNode(store, 11, 2, -1, 3);
    AddNode(store, 12, 3, 0, 3);
    AddNode(store, 13, 2, -1, 5);
    store.NodeCount = std::int16_t(top);
    const auto before = [&] {
        std::vector<float> v;
        for (int n = 0; n <= top; ++n) {
            v.insert(v.end(), {store.NodeX[n], store.NodeY[n], store.NodeZ[n]});
        }
        return v;
    };
    const std::vector<float> saved = before();

    ToGlobal(9, {1, 2, 3});
    ToActive(9, {4, 5, 6});
    for (int s : {8, 9, 10, 15}) {
        EXPECT_NE(model::NodeCsysAxes(store, work, 20, std::int16_t(s)), AxesStatus::Coincident);
    }
    EXPECT_EQ(before(), saved);
}

// ---- axes at a node ------------------------------------------------------------

TEST_F(CoordSystemsTest, NodeCsysAxesGiveTheCurvilinearDirections)
{
    // Node at R 2, theta 30, z 1 in system 14 (cylindrical about global Z).
    const Vec3 g = ToGlobal(14, {2, 30, 1});
    AddNode(store, 1, g.X, g.Y, g.Z);
    const float t = float(30 * M_PI / 180);
    ASSERT_EQ(model::NodeCsysAxes(store, work, 1, 14), AxesStatus::Ok);
    EXPECT_TRUE(IsRotation(work.AxisMatrix, 1e-5f));
    EXPECT_TRUE(Near(work.AxisMatrix.Row(1), {std::cos(t), std::sin(t), 0}, 1e-5f));   // radial
    EXPECT_TRUE(Near(work.AxisMatrix.Row(2), {-std::sin(t), std::cos(t), 0}, 1e-5f));  // tangential
    EXPECT_TRUE(Near(work.AxisMatrix.Row(3), {0, 0, 1}, 1e-5f));                       // axial

    // The same node described in the system gives the same axes.
    store.NodeCsys[1] = 14;
    store.NodeLocal(1, 1) = 2;
    store.NodeLocal(2, 1) = 30;
    store.NodeLocal(3, 1) = 1;
    AxisWork again;
    model::NodeCsysAxes(store, again, 1, 14);
    EXPECT_TRUE(geometry_support::SameRows(again.AxisMatrix, work.AxisMatrix, 1e-5f));

    // Spherical system 2 at (rho 3, theta 0, phi 0): radial X, theta Y, phi Z.
    AddNode(store, 2, 3, 0, 0);
    ASSERT_EQ(model::NodeCsysAxes(store, work, 2, 2), AxesStatus::Ok);
    EXPECT_TRUE(Near(work.AxisMatrix.Row(1), {1, 0, 0}, 1e-5f));
    EXPECT_TRUE(Near(work.AxisMatrix.Row(2), {0, 1, 0}, 1e-5f));
    EXPECT_TRUE(Near(work.AxisMatrix.Row(3), {0, 0, 1}, 1e-5f));

    // A cone at a node: the directions of the cylinder through it.
    const Vec3 c = ToGlobal(15, {0, 90, 2});
    AddNode(store, 3, c.X, c.Y, c.Z);
    ASSERT_EQ(model::NodeCsysAxes(store, work, 3, 15), AxesStatus::Ok);
    EXPECT_TRUE(IsRotation(work.AxisMatrix, 1e-5f));
    EXPECT_TRUE(Near(work.AxisMatrix.Row(3), {0, 0, 1}, 1e-5f));   // along the cone's axis
    EXPECT_TRUE(Near(work.AxisMatrix.Row(1), {-1, 0, 0}, 1e-5f));  // radial at theta 90: local y

    // On the axis there is no radial direction: zeroed and reported.
    work.AxisMatrix.SetRow(2, {9, 9, 9});
    AddNode(store, 4, 0, 0, 7);
    EXPECT_EQ(model::NodeCsysAxes(store, work, 4, 14), AxesStatus::Coincident);
    EXPECT_TRUE(Near(work.AxisMatrix.Row(2), {0, 0, 0}, 0));
}

}  // namespace
