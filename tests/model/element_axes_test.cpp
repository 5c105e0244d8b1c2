/*
 * Pins down how members, finite elements and user coordinate systems get their local axes, mostly
 * through geometric properties such as right-handedness and dot products, with hand-worked vectors
 * where a convention has to be fixed. The fixtures fill a small store and call the model
 * functions, which leave their result in a shared AxisWork: DirCosMatrix for members, AxisMatrix
 * for finite elements and coordinate systems. A later call overwrites those matrices, so a test
 * reads or copies them first. Angles are in degrees in the store and in third-node results, while
 * rotations passed to the axis builder are in radians.
 */
#include "app/model/store/element_axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "common/prompter.h"
#include "tests/model/geometry_support.h"

namespace {

using geometry_support::AddLine;
using geometry_support::AddNode;
using geometry_support::Dot;
using geometry_support::IsRotation;
using geometry_support::Near;
using geometry_support::SameRows;
using model::AxesStatus;
using model::AxisMat;
using model::AxisWork;
using model::Vec3;

// Divides by the length without a check, so a zero vector would give NaN components.
Vec3 Unit(Vec3 v)
{
    const float l = std::sqrt(Dot(v, v));
    return {v.X / l, v.Y / l, v.Z / l};
}

// Line-element axes at an angle given in degrees, with the cosines rounded
// as the members' are.
AxisMat MemberAxes(Vec3 dir, float angleDeg)
{
    float cx = dir.X, cy = dir.Y, cz = dir.Z;
    model::SnapDirCos(cx, cz);
    // A named variable is needed because LineElementAxes writes the adjusted angle back for
    // vertical members; this helper drops that value.
    float rot = model::DegToRad(angleDeg);
    AxisMat m;
    model::LineElementAxes(cx, cy, cz, rot, m);
    return m;
}

// ---- line elements ----------------------------------------------------------

TEST(LineElementAxes, AreRightHandedAlongEveryAxisAndAtAnyAngle)
{
    // The two directions along Y go through the vertical rule, the others through the rule for
    // sloping members; the two skew ones make sure that no component is zero by luck.
    const std::vector<Vec3> dirs = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0},        {0, -1, 0},
                                    {0, 0, 1}, {0, 0, -1}, Unit({1, 2, -3}), Unit({-4, -1, 0.5f})};
    for (const Vec3& d : dirs) {
        for (float deg : {0.0f, 30.0f, -120.0f, 90.0f, 180.0f}) {
            SCOPED_TRACE("dir (" + std::to_string(d.X) + ", " + std::to_string(d.Y) + ", " +
                         std::to_string(d.Z) + ") at " + std::to_string(deg));
            const AxisMat m = MemberAxes(d, deg);
            EXPECT_TRUE(IsRotation(m));
            EXPECT_TRUE(Near(m.Row(1), d));
            // A positive angle turns y from its position at 0 towards z.
            const AxisMat m0 = MemberAxes(d, 0);
            // Expects y(t) = cos t y(0) + sin t z(0). At 90 degrees the products are 0 and 1, so y
            // has reached the old z; at -120 they are -0.5 and -0.866.
            const float t = model::DegToRad(deg);
            EXPECT_NEAR(Dot(m.Row(2), m0.Row(2)), std::cos(t), 2e-6);
            EXPECT_NEAR(Dot(m.Row(2), m0.Row(3)), std::sin(t), 2e-6);
        }
    }
}

TEST(LineElementAxes, KeepYUpwardsForSlopingMembersAndFollowTheVerticalRule)
{
    // Non-vertical at angle 0: y in the vertical plane, on the upper side; z horizontal.
    const AxisMat slope = MemberAxes(Unit({3, 1, 2}), 0);
    // Element (2, 2) is the global Y component of local y, and (3, 2) that of local z; a zero
    // there means that z is horizontal.
    EXPECT_GT(slope(2, 2), 0);
    EXPECT_FLOAT_EQ(slope(3, 2), 0);

    // Vertical members: y and z fixed by the rule, and the adjusted angle kept.
    struct Case {
        float cy;
        Vec3 y, z;
        float rotation;
    };
    // Local z is global +Z for both directions, so y has to change sign with x to keep the axes
    // right-handed: (0, 1, 0) x (-1, 0, 0) = (0, 0, 1).
    const Case cases[] = {{1, {-1, 0, 0}, {0, 0, 1}, -model::PiValue / 2},
                          {-1, {1, 0, 0}, {0, 0, 1}, model::PiValue / 2}};
    for (const Case& c : cases) {
        // Reset for each case, since the call takes the angle in and returns the adjusted one
        // through the same variable.
        float rot = 0;
        AxisMat m;
        model::LineElementAxes(0, c.cy, 0, rot, m);
        EXPECT_TRUE(Near(m.Row(2), c.y, 1e-6f));
        EXPECT_TRUE(Near(m.Row(3), c.z, 1e-6f));
        EXPECT_EQ(rot, c.rotation);
        EXPECT_TRUE(IsRotation(m));
    }
}

// Gives each test its own small store and work area, so nodes and axes do not carry over between
// tests, only between calls within one.
class MemberTest : public ::testing::Test {
protected:
    MemberTest() { geometry_support::InitSmallStore(store); }

    model::ModelStore store;
    AxisWork work;
};

TEST_F(MemberTest, NearlyVerticalMemberFollowsTheVerticalRule)
{
    AddNode(store, 1, 0, 0, 0);
    AddNode(store, 2, 0.0005f, 10, -0.0003f);  // components 5E-5 and 3E-5 of the length
    AddLine(store, 1, 1, 2);
    // kAxesOnly in the angle argument asks for axes at the given rotation instead of a third-node
    // angle. The last argument is then the member's own end 1, which could give no direction
    // anyway.
    float angle = model::kAxesOnly, rotation = 0, length = 0;
    model::ElemEndCoordinates(store, work, 1, angle, rotation, length, 1);
    // Exact zeros are expected, so the cosines must be rounded before the axes are built.
    // Unrounded, the sloping rule would put y in the vertical plane through the member, at about
    // (-0.86, 0, 0.51) instead of (-1, 0, 0).
    EXPECT_EQ(work.DirCosMatrix(1, 1), 0.0f);
    EXPECT_EQ(work.DirCosMatrix(1, 3), 0.0f);
    EXPECT_NEAR(work.DirCosMatrix(1, 2), 1.0f, 1e-7);
    EXPECT_TRUE(Near(work.DirCosMatrix.Row(2), {-1, 0, 0}));
    EXPECT_EQ(rotation, -model::PiValue / 2);
}

// ---- third node -----------------------------------------------------------

TEST_F(MemberTest, ThirdNodeAngleOfAHorizontalMember)
{
    struct Case {
        Vec3 node3;
        float angle, length;
    };
    // The member runs along X, so the angle is that of the node's (y, z) offset, and the length is
    // its distance from the axis: offset (-1, 1) gives 135 degrees and the root of 2. Without the
    // snap, offset (-4, -4E-7) would come out at about -180 instead of 180.
    const Case cases[] = {
        {{5, 3, 0}, 0, 3},          // straight above: y already points at it
        {{5, -3, 0}, 180, 3},       // local -y side
        {{5, 0, 2}, 90, 2},         // local +z
        {{5, 0, -2}, -90, 2},       // local -z
        {{7, 0, 0}, 0, 0},          // on the axis
        {{5, 5e-7f, 2}, 90, 2},     // within 1E-6 of the z axis: exactly 90
        {{5, -4, -4e-7f}, 180, 4},  // within 1E-6 of the -y axis: exactly 180
        {{5, -1, 1}, 135, std::sqrt(2.0f)},
        {{5, -1, -1}, -135, std::sqrt(2.0f)},
    };
    AddNode(store, 1, 0, 0, 0);
    AddNode(store, 2, 10, 0, 0);
    AddLine(store, 1, 1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.angle));
        AddNode(store, 3, c.node3.X, c.node3.Y, c.node3.Z);
        float angle = 0, rotation = 0, length = 0;
        model::ElemEndCoordinates(store, work, 1, angle, rotation, length, 3);
        // Angles on a local axis must be exact, since the snap is meant to leave no rounding
        // residue; the diagonal ones only have to be close.
        if (c.angle == 0 || std::fabs(c.angle) == 90 || c.angle == 180) {
            EXPECT_EQ(angle, c.angle);
        } else {
            EXPECT_NEAR(angle, c.angle, 1e-4);
        }
        EXPECT_NEAR(length, c.length, 1e-6);
    }
}

TEST_F(MemberTest, ThirdNodeAnglePointsLocalYAtTheNodeForAnyMember)
{
    // The two ends along Y matter most: there the vertical rule shifts the rotation, and the
    // returned angle has to allow for it.
    const std::vector<Vec3> ends = {{10, 0, 0}, {0, 10, 0}, {0, -10, 0}, {0, 0, 10}, {3, -4, 12}, {-2, 7, 1}};
    const std::vector<Vec3> thirds = {{1, 5, 2}, {-3, -1, 4}, {2, -6, -5}, {-4, 2, -1}};
    AddNode(store, 1, 0, 0, 0);
    for (const Vec3& e : ends) {
        AddNode(store, 2, e.X, e.Y, e.Z);
        AddLine(store, 1, 1, 2);
        for (const Vec3& t : thirds) {
            AddNode(store, 3, t.X, t.Y, t.Z);
            float angle = 0, rotation = 0, length = 0;
            model::ElemEndCoordinates(store, work, 1, angle, rotation, length, 3);
            // Axes at the returned angle, as the save then builds them.
            float rot2 = model::DegToRad(angle), len2 = 0, flag = model::kAxesOnly;
            model::ElemEndCoordinates(store, work, 1, flag, rot2, len2, 1);
            // End 1 is at the origin, so the node's coordinates are also the vector to it. Its
            // product with y must equal the distance from the axis and that with z must vanish; a
            // y pointing away from the node would give the negative distance.
            const Vec3 toNode{t.X, t.Y, t.Z};
            EXPECT_NEAR(Dot(work.DirCosMatrix.Row(2), toNode), length, 2e-5) << e.X << e.Y << e.Z;
            EXPECT_NEAR(Dot(work.DirCosMatrix.Row(3), toNode), 0, 2e-5) << e.X << e.Y << e.Z;
            EXPECT_GT(length, 0);
            // The range is open at -180 and closed at 180, so a node on the local -y side has a
            // single valid angle.
            EXPECT_GT(angle, -180.0f);
            EXPECT_LE(angle, 180.0f);
        }
    }
}

// ---- finite elements --------------------------------------------------------

class FEAxesTest : public MemberTest {
protected:
    // Node positions count from 1 in ElemNodes. Refilling a slot with fewer nodes leaves the old
    // labels behind them, so ElemNodeCount marks where the list ends. ElementCount only grows,
    // which lets a test reuse a low slot after a high one.
    void Element(int e, int type, std::vector<int> nodes, float rot = 0)
    {
        store.ElemType[e] = std::int16_t(type);
        store.ElemNodeCount[e] = std::int16_t(nodes.size());
        for (std::size_t j = 0; j < nodes.size(); ++j) {
            store.ElemNodes(int(j) + 1, e) = std::int16_t(nodes[j]);
        }
        store.ElemRot[e] = rot;
        store.ElementCount = std::int16_t(std::max<int>(store.ElementCount, e));
    }
    common::ScriptedPrompter prompter;
};

TEST_F(FEAxesTest, NumberingCheckOfPlaneElements)
{
    AddNode(store, 1, 0, 0, 0);
    AddNode(store, 2, 2, 0, 0);
    AddNode(store, 3, 2, 2, 0);
    AddNode(store, 4, 0, 2, 0);
    AddNode(store, 5, 0, 0, 2);
    struct Case {
        int type;
        std::vector<int> nodes;
        std::int16_t check;
        bool message;
    };
    // The verdict depends on the normal: nodes 1, 4, 3, 2 give -Z and nodes 1, 2, 5 give -Y, while
    // only +Z passes. A bad numbering is reported but does not fail the call: status and axes stay
    // valid.
    const Case cases[] = {
        {30, {1, 2, 3, 4}, 1, false},  // anticlockwise in X-Y
        {30, {1, 4, 3, 2}, 1, true},   // clockwise
        {40, {1, 2, 5}, 1, true},      // in the X-Z plane
        {30, {1, 4, 3, 2}, 0, false},  // no check asked
        {41, {1, 4, 3, 2}, 1, false},  // shells are not checked
    };
    for (const Case& c : cases) {
        // A fresh prompter for each case, because messages of an earlier case would otherwise
        // still be in the list.
        prompter = common::ScriptedPrompter();
        Element(10, c.type, c.nodes);  // the last element slot
        EXPECT_EQ(model::FEElementAxes(store, work, 10, c.check, &prompter), AxesStatus::Ok);
        EXPECT_TRUE(IsRotation(work.AxisMatrix));
        if (c.message) {
            EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Element 10 not correctly numbered"});
        } else {
            EXPECT_TRUE(prompter.Messages().empty());
        }
    }
}

TEST_F(FEAxesTest, InPlaneNodeByNodeCountAndType)
{
    // Node 3 lies in the X-Y plane, node 5 in the X-Z plane: the normal tells
    // which one was taken.
    AddNode(store, 1, 0, 0, 0);
    AddNode(store, 2, 1, 0, 0);
    AddNode(store, 3, 1, 1, 0);
    AddNode(store, 5, 1, 0, -1);
    // The filler nodes lie in neither plane. Taking one by mistake would give the tilted normal
    // (0, -0.71, 0.71), which matches no case.
    for (int n : {4, 6, 7, 8, 9, 10}) {
        AddNode(store, n, 0.5f, 0.5f, 0.5f);
    }
    struct Case {
        int type;
        std::vector<int> nodes;
        Vec3 normal;
    };
    // The second and third cases have the same nodes and differ in type alone, so the node count
    // by itself cannot decide which node is taken.
    const Case cases[] = {
        {50, {1, 2, 3, 4}, {0, 0, 1}},                     // four nodes: node 3
        {50, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 0}},         // eight nodes: node 5
        {70, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 1}},         // hexahedron: node 3
        {71, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 0, 1}},  // ten-node tetrahedron: node 3
    };
    for (const Case& c : cases) {
        Element(1, c.type, c.nodes);
        EXPECT_EQ(model::FEElementAxes(store, work, 1, 0), AxesStatus::Ok);
        EXPECT_TRUE(Near(work.AxisMatrix.Row(3), c.normal)) << c.type << " " << c.nodes.size();
    }
}

TEST_F(FEAxesTest, RotationTurnsTheInPlaneAxesAndKeepsTheNormal)
{
    AddNode(store, 1, 1, 1, 1);
    AddNode(store, 2, 3, 1, 1);
    AddNode(store, 3, 3, 1, -2);
    Element(1, 50, {1, 2, 3});
    model::FEElementAxes(store, work, 1, 0);
    // A copy, since the next call overwrites work.AxisMatrix.
    const AxisMat plain = work.AxisMatrix;
    Element(1, 50, {1, 2, 3}, 30);
    ASSERT_EQ(model::FEElementAxes(store, work, 1, 0), AxesStatus::Ok);
    const float c = std::cos(model::DegToRad(30)), s = std::sin(model::DegToRad(30));
    const Vec3 x = plain.Row(1), y = plain.Row(2);
    // Here a positive angle turns y towards x, which is opposite to the right-hand sense about the
    // normal. The plain axes are x = (1, 0, 0) and y = (0, 0, -1), so 30 degrees gives x = (0.866,
    // 0, 0.5).
    EXPECT_TRUE(Near(work.AxisMatrix.Row(1), {c * x.X - s * y.X, c * x.Y - s * y.Y, c * x.Z - s * y.Z}));
    EXPECT_TRUE(Near(work.AxisMatrix.Row(2), {c * y.X + s * x.X, c * y.Y + s * x.Y, c * y.Z + s * x.Z}));
    EXPECT_TRUE(Near(work.AxisMatrix.Row(3), plain.Row(3)));
    EXPECT_TRUE(IsRotation(work.AxisMatrix));
}

TEST_F(FEAxesTest, DegenerateElementsDoNotInheritThePreviousAxes)
{
    AddNode(store, 1, 0, 0, 0);
    AddNode(store, 2, 0, 0, 0);
    AddNode(store, 3, 1, 1, 0);
    AddNode(store, 4, 2, 0, 0);
    AddNode(store, 5, 4, 0, 0);

    // Sevens cannot occur in a rotation matrix, so any row the call fails to write shows up.
    const auto fillWithOldAxes = [&] {
        for (int i = 1; i <= 3; ++i) {
            work.AxisMatrix.SetRow(i, {7, 7, 7});
        }
    };
    fillWithOldAxes();
    Element(1, 30, {1, 2, 3});  // first two nodes coincide
    EXPECT_EQ(model::FEElementAxes(store, work, 1, 1, &prompter), AxesStatus::Coincident);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(Near(work.AxisMatrix.Row(i), {0, 0, 0}));
    }

    fillWithOldAxes();
    Element(2, 30, {1, 4, 5}, 45);  // three nodes in line
    EXPECT_EQ(model::FEElementAxes(store, work, 2, 1, &prompter), AxesStatus::Collinear);
    // The x axis is still known from the first two nodes and is kept unturned: the 45 degree
    // rotation is not applied when there is no y to turn it with.
    EXPECT_TRUE(Near(work.AxisMatrix.Row(1), {1, 0, 0}));
    EXPECT_TRUE(Near(work.AxisMatrix.Row(2), {0, 0, 0}));
    EXPECT_TRUE(Near(work.AxisMatrix.Row(3), {0, 0, 0}));
    EXPECT_TRUE(prompter.Messages().empty());  // no numbering verdict without a normal
}

TEST_F(FEAxesTest, LabelsOutsideTheTablesAreRefused)
{
    EXPECT_THROW(model::FEElementAxes(store, work, 11, 0), std::out_of_range);
    Element(1, 50, {1, 2, 3});
    // The element itself is in range this time; the bad label is in its node list and must be
    // caught before it is used to look up coordinates.
    store.ElemNodes(2, 1) = 200;
    EXPECT_THROW(model::FEElementAxes(store, work, 1, 0), std::out_of_range);
}

// ---- coordinate systems as members ---------------------------------------------

class CsysAxesTest : public MemberTest {
protected:
    // Columns 4 to 6 hold the angles in degrees about X, Y and Z, and 1 in column 9 marks a system
    // given by angles. The three-node test below uses -1 there, with node labels in columns 1 to
    // 3.
    void AngleSystem(int n, float a, float b, float g)
    {
        store.CoordSysTable(n, 4) = a;
        store.CoordSysTable(n, 5) = b;
        store.CoordSysTable(n, 6) = g;
        store.CoordSysTable(n, 9) = 1;
    }
};

TEST_F(CsysAxesTest, AngleSystemsAreRotationsAboutXThenZThenY)
{
    struct Case {
        float a, b, g;
        Vec3 x;  // expected local x axis
    };
    const Case cases[] = {
        {0, 0, 0, {1, 0, 0}},  {0, 0, 90, {0, 1, 0}},     {0, 90, 0, {0, 0, -1}},
        {90, 0, 0, {1, 0, 0}}, {30, -40, 125, {0, 0, 0}}, {-170, 65, -20, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        AngleSystem(7, c.a, c.b, c.g);
        ASSERT_EQ(model::CsysAxes(store, work, 7), AxesStatus::Ok);
        EXPECT_TRUE(IsRotation(work.AxisMatrix)) << c.a << " " << c.b << " " << c.g;
        // A zero vector in the table means that no x axis was worked out by hand, so that case
        // checks only for a rotation.
        if (Dot(c.x, c.x) > 0) {
            EXPECT_TRUE(Near(work.AxisMatrix.Row(1), c.x, 1e-6f));
        }
    }
    // A rotation about X alone turns y towards z.
    AngleSystem(7, 90, 0, 0);
    model::CsysAxes(store, work, 7);
    EXPECT_TRUE(Near(work.AxisMatrix.Row(2), {0, 0, 1}, 1e-6f));
}

TEST_F(CsysAxesTest, ThreeNodeSystemTakesItsAxesFromTheNodes)
{
    AddNode(store, 4, 1, 1, 1);
    AddNode(store, 5, 1, 1, 4);  // x along +Z
    AddNode(store, 6, 3, 1, 2);  // in the plane y = 1
    store.CoordSysTable(9, 1) = 4;
    store.CoordSysTable(9, 2) = 5;
    store.CoordSysTable(9, 3) = 6;
    store.CoordSysTable(9, 9) = -1;
    ASSERT_EQ(model::CsysAxes(store, work, 9), AxesStatus::Ok);
    // x runs from the first node to the second. The third lies at (2, 0, 1) from the first, so z =
    // x x (2, 0, 1) points along +Y, and y = z x x along +X.
    EXPECT_TRUE(Near(work.AxisMatrix.Row(1), {0, 0, 1}));
    EXPECT_TRUE(Near(work.AxisMatrix.Row(3), {0, 1, 0}));
    EXPECT_TRUE(Near(work.AxisMatrix.Row(2), {1, 0, 0}));
    EXPECT_THROW(model::CsysAxes(store, work, 21), std::out_of_range);
}

TEST_F(CsysAxesTest, BeamAngleReproducesTheSystemAxesInEveryQuadrant)
{
    struct Case {
        float a, b, g;
        float angle;  // NAN when only the reproduction is checked
    };
    // For x vertical upwards the member rule already puts y at -X, just where a 90 degree turn
    // about Z puts it, hence angle 0. At 89.99 degrees the horizontal cosine is about 1.7E-4, too
    // large to be rounded away.
    const Case cases[] = {
        {0, 0, 0, 0},
        {30, 0, 0, 30},
        {135, 0, 0, 135},  // beyond 90 degrees
        {180, 0, 0, 180},  // y pointing down
        {-150, 0, 0, -150},
        {89.5f, 0, 0, 89.5f},          // close to 90, no snap
        {0, 0, 90, 0},                 // x vertical upwards
        {40, 0, 90, 40},               // x vertical with a turn
        {-100, 0, -90, -100},          // x vertical downwards
        {89.8f, 0, 89.99f, 89.8f},     // x just off the vertical,
        {-90.3f, 0, -89.99f, -90.3f},  // beyond the cosine snap
        {25, 35, 50, NAN},
        {-160, -70, 20, NAN},
        {100, 200, -300, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.g));
        AngleSystem(8, c.a, c.b, c.g);
        float cx = 0, cy = 0, cz = 0, angle = 0;
        ASSERT_EQ(model::CsysBeamAngle(store, work, 8, cx, cy, cz, angle), AxesStatus::Ok);
        // Tolerance 0: the returned cosines must be the very x row left in work.AxisMatrix, not a
        // recomputed one.
        EXPECT_TRUE(Near({cx, cy, cz}, work.AxisMatrix.Row(1), 0));
        // NAN compares unequal even to itself, so the marker has to be tested with isnan.
        if (!std::isnan(c.angle)) {
            EXPECT_NEAR(angle, c.angle, 2e-4);
        }
        // MemberAxes builds into its own matrix, so work.AxisMatrix still holds the system's axes
        // for the comparison. Direction and angle together must rebuild all three rows.
        const AxisMat member = MemberAxes({cx, cy, cz}, angle);
        EXPECT_TRUE(SameRows(member, work.AxisMatrix, 1e-5f));
    }
}

}  // namespace
