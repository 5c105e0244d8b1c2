// The member end-load steps: fixed-end forces against their closed forms,
// point-load coefficients integrated over a trapezoidal load against the
// piece formulas, the member axes (the vertical-member rule) and the offsets.
#include "prep/member_loads.h"

#include <gtest/gtest.h>

#include <cmath>

#include "prep/line_loads.h"
#include "prep/prep_errors.h"

namespace {

using prep::kFx;
using prep::kFy;
using prep::kFz;
using prep::kMx;
using prep::kMy;
using prep::kMz;
using prep::Six;

// A member of length L along global X (member axes = global axes).
prep::MemberWork AlongX(float L)
{
    prep::MemberWork w;
    w.Member.Length = L;
    w.Member.Cx = 1.0f;
    prep::MemberTransform(w);
    return w;
}

void ExpectSix(const Six& actual, const Six& expected, double tol, const char* what)
{
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tol) << what << " component " << i;
    }
}

TEST(MemberLoadsTest, FixedEndForcesMatchTheClosedForms)
{
    const float L = 4.0f, q = 3.0f, P = 10.0f;
    const float half = q * L / 2, fem = q * L * L / 12, propped = q * L * L / 8;
    enum Kind { Udl, Point };
    struct Case {
        const char* what;
        Kind kind;
        int direction;  // kFx, kFy or kFz
        int code;
        Six end1, end2;
    };
    const Case cases[] = {
        {"udl y, fixed-fixed", Udl, kFy, 0, {0, half, 0, 0, 0, fem}, {0, half, 0, 0, 0, -fem}},
        {"udl y, end 1 pinned",
         Udl,
         kFy,
         1,
         {0, 3 * q * L / 8, 0, 0, 0, 0},
         {0, 5 * q * L / 8, 0, 0, 0, -propped}},
        {"udl y, end 2 pinned",
         Udl,
         kFy,
         2,
         {0, 5 * q * L / 8, 0, 0, 0, propped},
         {0, 3 * q * L / 8, 0, 0, 0, 0}},
        {"udl y, both pinned", Udl, kFy, 3, {0, half, 0, 0, 0, 0}, {0, half, 0, 0, 0, 0}},
        {"udl z, fixed-fixed: moments of the other sign",
         Udl,
         kFz,
         0,
         {0, 0, half, 0, -fem, 0},
         {0, 0, half, 0, fem, 0}},
        {"udl z, end 1 pinned",
         Udl,
         kFz,
         1,
         {0, 0, 3 * q * L / 8, 0, 0, 0},
         {0, 0, 5 * q * L / 8, 0, propped, 0}},
        {"udl z, end 2 pinned",
         Udl,
         kFz,
         2,
         {0, 0, 5 * q * L / 8, 0, -propped, 0},
         {0, 0, 3 * q * L / 8, 0, 0, 0}},
        {"axial udl, whatever the releases", Udl, kFx, 1, {half, 0, 0, 0, 0, 0}, {half, 0, 0, 0, 0, 0}},
        {"point y at mid-span, fixed-fixed",
         Point,
         kFy,
         0,
         {0, P / 2, 0, 0, 0, P * L / 8},
         {0, P / 2, 0, 0, 0, -P * L / 8}},
        {"point y at mid-span, both pinned", Point, kFy, 3, {0, P / 2, 0, 0, 0, 0}, {0, P / 2, 0, 0, 0, 0}},
        {"point y at mid-span, end 1 pinned",
         Point,
         kFy,
         1,
         {0, 5 * P / 16, 0, 0, 0, 0},
         {0, 11 * P / 16, 0, 0, 0, -3 * P * L / 16}},
        {"point z at mid-span, fixed-fixed",
         Point,
         kFz,
         0,
         {0, 0, P / 2, 0, -P * L / 8, 0},
         {0, 0, P / 2, 0, P * L / 8, 0}},
        {"axial point at mid-span", Point, kFx, 0, {P / 2, 0, 0, 0, 0, 0}, {P / 2, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prep::MemberWork w = AlongX(L);
        const int relZ = c.direction == kFy ? c.code : 0;
        const int relY = c.direction == kFz ? c.code : 0;
        if (c.kind == Udl) {
            w.StartIntensity[std::size_t(c.direction)] = q;
            w.EndIntensity[std::size_t(c.direction)] = q;
            prep::PartialLoadEndForces(w, 0.0f, L, relZ, relY);
        } else {
            Six p{};
            p[std::size_t(c.direction)] = P;
            prep::PointLoadEndForces(w, p, L / 2, relZ, relY);
        }
        ExpectSix(w.EndLoad1, c.end1, 1e-4, "end 1");
        ExpectSix(w.EndLoad2, c.end2, 1e-4, "end 2");
        // Without offsets the end loads of a member along X reach its nodes as they are.
        prep::EndLoadsToNodes(w);
        ExpectSix(w.NodeLoad1, c.end1, 1e-4, "node 1");
        ExpectSix(w.NodeLoad2, c.end2, 1e-4, "node 2");
    }
}

// The trapezoidal piece against the point-load coefficients integrated over
// it: two independent forms of the same end forces. Three Gauss points are
// exact for the cubic coefficients times a linear load.
TEST(MemberLoadsTest, PointLoadCoefficientsIntegrateToThePieceForces)
{
    const float L = 4.0f;
    struct Piece {
        float x1, x2, q1, q2;
    };
    const Piece pieces[] = {{0.0f, 4.0f, 2.0f, 2.0f},
                            {0.7f, 3.1f, 2.0f, -5.0f},
                            {0.0f, 1.5f, 0.0f, 6.0f},
                            {2.5f, 4.0f, 4.0f, 1.0f}};
    const double g = std::sqrt(0.6);
    const double gx[3] = {-g, 0.0, g};
    const double gw[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    for (int code = 0; code <= 3; ++code) {
        for (const Piece& p : pieces) {
            SCOPED_TRACE("release code " + std::to_string(code) + ", piece " + std::to_string(p.x1) + " to " +
                         std::to_string(p.x2));
            prep::MemberWork piece = AlongX(L);
            for (int d : {kFx, kFy, kFz}) {
                piece.StartIntensity[std::size_t(d)] = p.q1;
                piece.EndIntensity[std::size_t(d)] = p.q2;
            }
            prep::PartialLoadEndForces(piece, p.x1, p.x2, code, code);

            prep::MemberWork points = AlongX(L);
            const double mid = (p.x1 + p.x2) / 2.0, halfLength = (p.x2 - p.x1) / 2.0;
            for (int i = 0; i < 3; ++i) {
                const double a = mid + halfLength * gx[i];
                const double q = p.q1 + (p.q2 - p.q1) * (a - p.x1) / (p.x2 - p.x1);
                const float load = float(q * gw[i] * halfLength);
                prep::PointLoadEndForces(points, {load, load, load, 0, 0, 0}, float(a), code, code);
            }
            ExpectSix(piece.EndLoad1, points.EndLoad1, 2e-4, "end 1");
            ExpectSix(piece.EndLoad2, points.EndLoad2, 2e-4, "end 2");
        }
    }
}

// The end loads of a point load or point moment, for every release code, are
// statically equivalent to it: the same resultant force and the same moment
// about end 1.
TEST(MemberLoadsTest, PointLoadEndForcesAreStaticallyEquivalent)
{
    const float L = 5.0f, a = 1.5f;
    for (int code = 0; code <= 3; ++code) {
        SCOPED_TRACE("release code " + std::to_string(code));
        prep::MemberWork w = AlongX(L);
        const Six p = {0, 7.0f, -3.0f, 0, 2.0f, 4.0f};  // Fy, Fz, My, Mz
        prep::PointLoadEndForces(w, p, a, code, code);
        EXPECT_NEAR(w.EndLoad1[kFy] + w.EndLoad2[kFy], p[kFy], 1e-5);
        EXPECT_NEAR(w.EndLoad1[kFz] + w.EndLoad2[kFz], p[kFz], 1e-5);
        // Moments about end 1: Mz + x Fy, My - x Fz.
        EXPECT_NEAR(w.EndLoad1[kMz] + w.EndLoad2[kMz] + L * w.EndLoad2[kFy], p[kMz] + a * p[kFy], 1e-4);
        EXPECT_NEAR(w.EndLoad1[kMy] + w.EndLoad2[kMy] - L * w.EndLoad2[kFz], p[kMy] - a * p[kFz], 1e-4);
    }
}

TEST(MemberLoadsTest, MemberAxesAndTheVerticalMemberRule)
{
    struct Case {
        const char* what;
        float cx, cy, cz, angle;
        float rows[3][3];
    };
    const Case cases[] = {
        {"along X", 1, 0, 0, 0, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"along Y, up", 0, 1, 0, 0, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}},
        {"along Y, down", 0, -1, 0, 0, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {"along Y, up, turned 90", 0, 1, 0, 90, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
        {"along Z", 0, 0, 1, 0, {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prep::MemberWork w;
        w.Member = {1.0f, c.cx, c.cy, c.cz, c.angle, 0, 0, {}};
        prep::MemberTransform(w);
        for (int k : {0, 3}) {
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    EXPECT_NEAR(w.MemberRot[std::size_t(k + i)][std::size_t(k + j)], c.rows[i][j], 1e-6)
                        << "row " << k + i << " column " << k + j;
                }
            }
        }
        for (int i = 0; i < 3; ++i) {  // no coupling of forces and moments
            for (int j = 3; j < 6; ++j) {
                EXPECT_EQ(w.MemberRot[std::size_t(i)][std::size_t(j)], 0.0f);
                EXPECT_EQ(w.MemberRot[std::size_t(j)][std::size_t(i)], 0.0f);
            }
        }
    }

    // Any other direction and angle: row 1 the axis, the rows orthonormal and
    // right-handed.
    prep::MemberWork w;
    w.Member = {1.0f, 0.48f, 0.6f, 0.64f, 35.0f, 0, 0, {}};
    prep::MemberTransform(w);
    const auto& r = w.MemberRot;
    EXPECT_NEAR(r[0][0], 0.48f, 1e-7);
    EXPECT_NEAR(r[0][1], 0.6f, 1e-7);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double dot = 0;
            for (int k = 0; k < 3; ++k) {
                dot += double(r[std::size_t(i)][std::size_t(k)]) * r[std::size_t(j)][std::size_t(k)];
            }
            EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-6) << i << " " << j;
        }
    }
    const double z0 = double(r[0][1]) * r[1][2] - double(r[0][2]) * r[1][1];
    EXPECT_NEAR(z0, r[2][0], 1e-6);
}

// The offsets carry the end forces from the offset end points to the nodes: a
// force F at an end whose offset d leads back to the node gives the node the
// moment -d x F.
TEST(MemberLoadsTest, OffsetsTransferEndForcesToTheNodes)
{
    const std::array<float, 3> d1 = {0.5f, -0.2f, 0.3f}, d2 = {-0.4f, 0.1f, 0.25f};
    const Six load = {1.0f, 2.0f, -3.0f, 0.5f, 0.0f, 1.5f};
    auto moved = [&load](const std::array<float, 3>& d) {
        Six out = load;
        out[kMx] -= d[1] * load[kFz] - d[2] * load[kFy];
        out[kMy] -= d[2] * load[kFx] - d[0] * load[kFz];
        out[kMz] -= d[0] * load[kFy] - d[1] * load[kFx];
        return out;
    };
    struct Case {
        std::int16_t code;
        bool end1, end2;
    };
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true},
                         Case{3, true, true}, Case{-2, true, true}}) {
        SCOPED_TRACE("offset code " + std::to_string(c.code));
        prep::MemberWork w;
        w.Member = {2.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, c.code, {d1[0], d1[1], d1[2], d2[0], d2[1], d2[2]}};
        prep::MemberTransform(w);
        w.EndLoad1 = load;
        w.EndLoad2 = load;
        prep::EndLoadsToNodes(w);
        ExpectSix(w.NodeLoad1, c.end1 ? moved(d1) : load, 1e-6, "node 1");
        ExpectSix(w.NodeLoad2, c.end2 ? moved(d2) : load, 1e-6, "node 2");
    }
}

TEST(MemberLoadsTest, EmptyPiecesAndMembersWithoutLength)
{
    prep::MemberWork w = AlongX(4.0f);
    w.StartIntensity[kFy] = w.EndIntensity[kFy] = 5.0f;
    prep::PartialLoadEndForces(w, 2.0f, 2.0f, 0, 0);  // no length of load
    EXPECT_EQ(w.EndLoad1, Six{});
    EXPECT_EQ(w.EndLoad2, Six{});
    EXPECT_EQ(prep::PieceForces(0, 4.0f, 1.0f, 1.0f, 3.0f, 7.0f).R1, 0.0f);

    // A release code outside 0..3 adds no bending; the axial part still goes in.
    w.StartIntensity[kFx] = w.EndIntensity[kFx] = 2.0f;
    prep::PartialLoadEndForces(w, 0.0f, 4.0f, 7, 0);
    EXPECT_EQ(w.EndLoad1[kFy], 0.0f);
    EXPECT_FLOAT_EQ(w.EndLoad1[kFx], 4.0f);

    prep::MemberWork none;
    none.Member.Cx = 1.0f;
    prep::MemberTransform(none);
    prep::PartialLoadEndForces(none, 0.0f, 0.0f, 0, 0);  // nothing to spread: fine
    none.StartIntensity[kFy] = 1.0f;
    EXPECT_THROW(prep::PartialLoadEndForces(none, 0.0f, 1.0f, 0, 0), prep::PrepError);
}

}  // namespace
