// The couple LINEX: its springs in the couple's axes, grounded or between two
// nodes, the rotation of the line elements, the gap test of the later passes
// and the soft springs.
#include <gtest/gtest.h>

#include <cmath>

#include "line_test_state.h"
#include "solver/elements/couple.h"

namespace {

using namespace line_testing;

struct Couple {
    std::array<float, 3> axis{1, 0, 0};
    std::int16_t type = 0;
    bool grounded = false;
    std::array<float, 6> k{1, 2, 3, 4, 5, 6};
    std::array<float, 3> offset1{};
};

// The couple is element 3 of a model of two elements: numbers above NE are
// couples.
ElementState Form(const Couple& c, std::int32_t iter, std::int32_t tconly, std::int16_t softsp,
                  const std::array<double, 6>& u1, const std::array<double, 6>& u2)
{
    ElementRecord xe1, xe2;
    for (int i = 0; i < 3; ++i) {
        xe1.SetSingle(std::size_t(4 + 4 * i), c.axis[std::size_t(i)]);
        xe1.SetSingle(std::size_t(24 + 4 * i), c.offset1[std::size_t(i)]);
    }
    xe1.SetInteger(22, c.offset1 == std::array<float, 3>{} ? 0 : 1);
    xe2.SetInteger(0, c.type);
    xe2.SetInteger(2, c.grounded ? 1 : 0);
    for (int i = 0; i < 6; ++i) {
        xe2.SetSingle(std::size_t(4 + 4 * i), c.k[std::size_t(i)]);
    }
    ElementState s = OneElement({{0, 0, 0}, {1, 0, 0}}, 3, 2);
    if (c.grounded) {
        s.ELNODE(1, 2) = 1;
    }
    PreviousPass pass(u1, u2);
    s.XDAT10 = &pass.xdat10;
    s.SOFTSP = softsp;
    s.ESTIF.Clear(12);
    solver::LINEX(s, 1, xe1, xe2, iter, tconly);
    s.XDAT10 = nullptr;
    return s;
}

TEST(Couple, SpringsAxesAndSoftSprings)
{
    const float soft = 1e-10f;
    struct Row {
        const char* what;
        Couple c;
        std::int16_t softsp;
        std::array<double, 12> diagonal;
        std::array<double, 6> across;  // ESTIF(i, i + 6)
    };
    Couple grounded;
    grounded.grounded = true;
    Couple allK6;
    allK6.type = 8;
    allK6.k = {1, 2, 3, 4, 5, 7};
    Couple up;
    up.axis = {0, 1, 0};
    Couple down;
    down.axis = {0, -1, 0};
    Couple holes;
    holes.k = {0, 2, 3, 4, 0, 6};
    Couple groundedHoles = holes;
    groundedHoles.grounded = true;
    const Row rows[] = {
        {"two nodes along +X", {}, 0, {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}, {-1, -2, -3, -4, -5, -6}},
        {"grounded", grounded, 0, {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}, {}},
        {"type 8: every spring K6", allK6, 0, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, {-7, -7, -7, -7, -7, -7}},
        // Local x along Y and local y along -X (+X pointing down), local z +Z.
        {"axis +Y", up, 0, {2, 1, 3, 5, 4, 6, 2, 1, 3, 5, 4, 6}, {-2, -1, -3, -5, -4, -6}},
        {"axis -Y", down, 0, {2, 1, 3, 5, 4, 6, 2, 1, 3, 5, 4, 6}, {-2, -1, -3, -5, -4, -6}},
        {"soft springs", holes, 1, {soft, 2, 3, 4, soft, 6, soft, 2, 3, 4, soft, 6}, {0, -2, -3, -4, 0, -6}},
        {"soft springs grounded",
         groundedHoles,
         1,
         {soft, 2, 3, 4, soft, 6, soft, soft, soft, soft, soft, soft},
         {}},
    };
    for (const Row& row : rows) {
        const ElementState s = Form(row.c, 0, 0, row.softsp, {}, {});
        for (int i = 1; i <= 12; ++i) {
            EXPECT_NEAR(s.ESTIF(i, i), row.diagonal[std::size_t(i - 1)], 1e-6) << row.what << " " << i;
            for (int j = 1; j <= 12; ++j) {
                const double want = j == i + 6   ? row.across[std::size_t(i - 1)]
                                    : i == j + 6 ? row.across[std::size_t(j - 1)]
                                    : i == j     ? s.ESTIF(i, i)
                                                 : 0.0;
                EXPECT_NEAR(s.ESTIF(i, j), want, 1e-6) << row.what << " (" << i << "," << j << ")";
            }
        }
    }
    EXPECT_EQ(Form(rows[5].c, 0, 0, 1, {}, {}).ESTIF(1, 1), double(soft));

    // The sense of local y shows through an end offset along local x: the
    // end moves as u + d x theta, so local v couples with -0.5 theta-z,
    // which is +0.5 K2 on (X, theta-Z) when local y is -X and -0.5 K2 when
    // it is +X.
    up.offset1 = {0.5f, 0, 0};
    down.offset1 = {0.5f, 0, 0};
    EXPECT_NEAR(Form(up, 0, 0, 0, {}, {}).ESTIF(1, 6), 0.5 * 2, 1e-6);
    EXPECT_NEAR(Form(down, 0, 0, 0, {}, {}).ESTIF(1, 6), -0.5 * 2, 1e-6);
}

TEST(Couple, GapsOpenOnlyInTheirOwnSense)
{
    struct Row {
        std::int16_t type;
        bool grounded;
        double move;  // of node 2 (grounded: node 1) along the axis
        std::int32_t iter, tconly;
        bool axial;
    };
    const Row rows[] = {
        {10, false, 0.01, 2, 1, false},  {10, false, -0.01, 2, 1, true},   {-10, false, 0.01, 2, 1, false},
        {12, false, 0.01, 2, 1, false},  {12, false, -0.01, 2, 1, true},   {11, false, 0.01, 2, 1, true},
        {11, false, -0.01, 2, 1, false}, {-11, false, -0.01, 2, 1, false}, {-12, false, 0.01, 2, 1, true},
        {-12, false, -0.01, 2, 1, true}, {0, false, 0.01, 2, 1, true},     {10, true, 0.01, 2, 1, false},
        {10, true, -0.01, 2, 1, true},   {11, true, -0.01, 2, 1, false},   {10, false, 0.01, 1, 1, true},
        {10, false, 0.01, 0, 1, true},   {10, false, 0.01, 2, 0, true},
    };
    for (const Row& row : rows) {
        Couple c;
        c.type = row.type;
        c.grounded = row.grounded;
        std::array<double, 6> u1{}, u2{};
        (row.grounded ? u1 : u2)[0] = row.move;
        const ElementState s = Form(c, row.iter, row.tconly, 0, u1, u2);
        const std::string what = "type " + std::to_string(row.type) + (row.grounded ? " grounded" : "") +
                                 " move " + std::to_string(row.move) + " pass " + std::to_string(row.iter) +
                                 " switch " + std::to_string(row.tconly);
        EXPECT_EQ(s.ESTIF(1, 1), row.axial ? 1.0 : 0.0) << what;
        EXPECT_EQ(s.ESTIF(7, 1), row.axial && !row.grounded ? -1.0 : 0.0) << what;
        // The other five springs stay.
        EXPECT_EQ(s.ESTIF(2, 2), 2.0) << what;
        EXPECT_EQ(s.ESTIF(6, 6), 6.0) << what;
    }
}

}  // namespace
