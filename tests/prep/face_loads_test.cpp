// The loaded edges and faces of the face-load writer and their values.
#include "prep/face_loads.h"

#include <gtest/gtest.h>

namespace {

// Checks which points a loaded edge or face takes, in what order, and which pressure lands on
// them. One test runs a table of element types, node counts and face numbers through
// prep::FaceLoadOf and compares the whole record; the other expects an empty result for faces or
// node counts that an element type does not have.
struct Case {
    const char* what;
    std::int16_t type;
    int nodes;
    int face;
    std::vector<float> p;  // P1..P4
    std::vector<std::int16_t> points;
    std::vector<float> values;
};

TEST(FaceLoadTest, EdgesAndFacesByElementKind)
{
    // On shells, faces 1 and 2 are the surface and edges start at 3, so edge 6 of a four-node
    // shell runs from point 4 to point 1. Edges take P1, P2 and, with three points, P3 in order.
    // Mid-side points of a surface take the mean of their neighbours, the last one wrapping round:
    // (3 + 1) / 2 = 2 on the six-node shell.
    const Case cases[] = {
        {"plane 3, edge 3", 30, 3, 3, {1, 2, 3, 4}, {3, 1}, {1, 2}},
        {"plane 4, face 1 is an edge: sign kept", 30, 4, 1, {5, 6, 0, 0}, {1, 2}, {5, 6}},
        {"axisymmetric 8, edge 4", 40, 8, 4, {1, 2, 3, 4}, {7, 8, 1}, {1, 2, 3}},
        {"plane 6, edge 2", 30, 6, 2, {1, 2, 3, 4}, {3, 4, 5}, {1, 2, 3}},
        {"shell 4, face 1 negated", 50, 4, 1, {10, 10, 10, 10}, {1, 2, 3, 4}, {-10, -10, -10, -10}},
        {"shell 4, face 2", 50, 4, 2, {10, 10, 10, 10}, {1, 2, 3, 4}, {10, 10, 10, 10}},
        {"shell 4, face -2 taken as 2", 50, 4, -2, {10, 10, 10, 10}, {1, 2, 3, 4}, {10, 10, 10, 10}},
        {"shell 4, face 0 unnegated", 53, 4, 0, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"shell 4, edge 6", 50, 4, 6, {1, 2, 3, 4}, {4, 1}, {1, 2}},
        {"shell 3, edge 4", 60, 3, 4, {1, 2, 3, 4}, {2, 3}, {1, 2}},
        {"shell 6, edge 3: no means", 52, 6, 3, {1, 2, 3, 0}, {1, 2, 3}, {1, 2, 3}},
        {"shell 6, face 1: means, negated",
         52,
         6,
         1,
         {1, 2, 3, 0},
         {1, 2, 3, 4, 5, 6},
         {-1, -1.5f, -2, -2.5f, -3, -2}},
        {"shell 8, surface",
         51,
         8,
         2,
         {1, 2, 3, 4},
         {1, 2, 3, 4, 5, 6, 7, 8},
         {1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 2.5f}},
        {"shell 8, edge 5", 51, 8, 5, {1, 2, 3, 4}, {5, 6, 7}, {1, 2, 3}},
        {"hexahedron face 3", 70, 8, 3, {1, 2, 3, 4}, {4, 1, 5, 8}, {1, 2, 3, 4}},
        {"hexahedron face 1 negated", 70, 8, 1, {1, 2, 3, 4}, {1, 2, 3, 4}, {-1, -2, -3, -4}},
        {"tetrahedron face 4", 71, 4, 4, {1, 2, 3, 4}, {3, 1, 4}, {1, 2, 3}},
        {"10-node tetrahedron face 2", 71, 10, 2, {1, 2, 3, 4}, {1, 5, 2, 9, 4, 8}, {1, 1.5f, 2, 3, 4, 2.5f}},
        {"10-node tetrahedron face 4",
         71,
         10,
         4,
         {1, 2, 3, 4},
         {3, 7, 1, 8, 4, 10},
         {3, 2, 1, 2.5f, 4, 3.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pressures are indexed from 1, so slot 0 is only a filler.
        const float p[5] = {0, c.p[0], c.p[1], c.p[2], c.p[3]};
        const auto r = prep::FaceLoadOf(9, c.type, c.nodes, c.face, 2, p);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->Element, 9);
        EXPECT_EQ(r->Direction, 2);
        EXPECT_EQ(r->Points, c.points);
        // The 10-node tetrahedron picks pressures by corner number: face 2 has corners 1, 2 and 4,
        // so point 9 gets (2 + 4) / 2 = 3. The 4-node one takes P1 to P3 in the order of its
        // points.
        EXPECT_EQ(r->Values, c.values);
    }
}

TEST(FaceLoadTest, FacesAnElementDoesNotHave)
{
    const float p[5] = {0, 1, 1, 1, 1};
    struct Missing {
        std::int16_t type;
        int nodes, face;
    };
    // Some entries have a face number out of range, such as 7 on a four-node shell whose last edge
    // is 6; the five-node shell and six-node tetrahedron fail on their node count, although face 1
    // is otherwise valid.
    for (const Missing m : {Missing{30, 3, 4}, Missing{30, 4, 0}, Missing{50, 4, 7}, Missing{50, 5, 1},
                            Missing{70, 8, 7}, Missing{71, 4, 5}, Missing{71, 6, 1}}) {
        EXPECT_FALSE(prep::FaceLoadOf(1, m.type, m.nodes, m.face, 1, p).has_value())
            << m.type << " " << m.nodes << " " << m.face;
    }
}

}  // namespace
