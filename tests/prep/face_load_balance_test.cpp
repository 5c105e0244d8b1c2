// A uniform pressure over every face of a closed solid is in balance: the
// face-load records of the six faces of a hexahedron, or the four of a
// tetrahedron, with the sign that face 1 takes, give forces (pressure times
// the face's vector area by the order of its load points) that sum to zero.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "prep/face_loads.h"

namespace {

using Point = std::array<double, 3>;

Point Minus(const Point& a, const Point& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Point Cross(const Point& a, const Point& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The vector area of a face through its corners in order (a quadrilateral:
// half the cross product of its diagonals, also when it is warped).
Point VectorArea(const std::vector<Point>& c)
{
    const Point v = c.size() == 4 ? Cross(Minus(c[2], c[0]), Minus(c[3], c[1]))
                                  : Cross(Minus(c[1], c[0]), Minus(c[2], c[0]));
    return {v[0] / 2, v[1] / 2, v[2] / 2};
}

// The net force of a uniform pressure on every face of the element.
Point NetForce(std::int16_t type, const std::vector<Point>& nodes, int faces, int cornerStep)
{
    const float p[5] = {0, 250, 250, 250, 250};
    Point sum{};
    for (int f = 1; f <= faces; ++f) {
        const auto r = prep::FaceLoadOf(1, type, int(nodes.size()), f, 1, p);
        EXPECT_TRUE(r.has_value()) << "face " << f;
        if (!r) {
            continue;
        }
        std::vector<Point> corners;
        for (std::size_t i = 0; i < r->Points.size(); i += std::size_t(cornerStep)) {
            corners.push_back(nodes[std::size_t(r->Points[i] - 1)]);
        }
        const Point a = VectorArea(corners);
        for (int k = 0; k < 3; ++k) {
            sum[std::size_t(k)] += r->Values[0] * a[std::size_t(k)];
        }
    }
    return sum;
}

TEST(FaceLoadBalanceTest, ClosedSolidsUnderUniformPressure)
{
    // A skewed, warped hexahedron.
    const std::vector<Point> hexa = {{0, 0, 0},     {2, 0.1, 0},   {2.2, 1.5, 0.2}, {-0.1, 1.2, 0},
                                     {0.1, 0, 1.8}, {2, 0.2, 2.1}, {2.1, 1.4, 2},   {0, 1.3, 1.9}};
    const std::vector<Point> tetra = {{0, 0, 0}, {1.5, 0.2, 0}, {0.3, 1.1, 0.1}, {0.4, 0.3, 1.7}};
    std::vector<Point> tetra10 = tetra;
    const int edges[6][2] = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}};  // mid-side nodes 5..10
    for (const auto& e : edges) {
        const Point& a = tetra[std::size_t(e[0] - 1)];
        const Point& b = tetra[std::size_t(e[1] - 1)];
        tetra10.push_back({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
    }
    struct Case {
        const char* what;
        std::int16_t type;
        const std::vector<Point>* nodes;
        int faces, cornerStep;
    };
    for (const Case& c : {Case{"hexahedron", 70, &hexa, 6, 1}, Case{"tetrahedron", 71, &tetra, 4, 1},
                          Case{"10-node tetrahedron", 71, &tetra10, 4, 2}}) {
        SCOPED_TRACE(c.what);
        const Point net = NetForce(c.type, *c.nodes, c.faces, c.cornerStep);
        for (double v : net) {
            EXPECT_NEAR(v, 0.0, 1e-9);
        }
    }
    // Without the sign of face 1 the pressures would not balance.
    const float p[5] = {0, 250, 250, 250, 250};
    EXPECT_LT(prep::FaceLoadOf(1, 70, 8, 1, 1, p)->Values[0], 0.0f);
}

}  // namespace
