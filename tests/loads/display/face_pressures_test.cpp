// The faces and edges of finite elements and the face pressures drawn on
// them.
#include "app/loads/load_geometry.h"
#include "symbols_fixture.h"

namespace loadtest {
namespace {

using FacePressures = SymbolsFixture;

// The face and edge table of the element families, row by row: type code,
// node count, face, node list positions, p and q.
struct FaceRow {
    int type, nodes, face;
    std::vector<int> list;
    int p, q;
};

const std::vector<FaceRow>& FaceTable()
{
    static const std::vector<FaceRow> rows = {
        // plane elements: their faces are their edges
        {30, 3, 1, {1, 2}, 2, 2},
        {30, 3, 2, {2, 3}, 2, 2},
        {30, 3, 3, {3, 1}, 2, 2},
        {30, 4, 1, {1, 2}, 2, 2},
        {30, 4, 2, {2, 3}, 2, 2},
        {30, 4, 3, {3, 4}, 2, 2},
        {30, 4, 4, {4, 1}, 2, 2},
        {30, 6, 1, {1, 2, 3}, 3, 3},
        {30, 6, 2, {3, 4, 5}, 3, 3},
        {30, 6, 3, {5, 6, 1}, 3, 3},
        {30, 8, 1, {1, 2, 3}, 3, 3},
        {30, 8, 2, {3, 4, 5}, 3, 3},
        {30, 8, 3, {5, 6, 7}, 3, 3},
        {30, 8, 4, {7, 8, 1}, 3, 3},
        // shells: faces 2 or less the surface, 3 up the edges
        {50, 3, 1, {1, 2, 3, 1}, 3, 4},
        {50, 3, 2, {1, 2, 3, 1}, 3, 4},
        {50, 3, 3, {1, 2}, 2, 2},
        {50, 3, 4, {2, 3}, 2, 2},
        {50, 3, 5, {3, 1}, 2, 2},
        {50, 4, 2, {1, 2, 3, 4, 1}, 4, 5},
        {50, 4, 3, {1, 2}, 2, 2},
        {50, 4, 4, {2, 3}, 2, 2},
        {50, 4, 5, {3, 4}, 2, 2},
        {50, 4, 6, {4, 1}, 2, 2},
        {60, 6, 1, {1, 2, 3, 4, 5, 6, 1}, 6, 7},
        {60, 6, 3, {1, 2, 3}, 3, 3},
        {60, 6, 4, {3, 4, 5}, 3, 3},
        {60, 6, 5, {5, 6, 1}, 3, 3},
        {69, 8, 2, {1, 2, 3, 4, 5, 6, 7, 8, 1}, 8, 9},
        {69, 8, 3, {1, 2, 3}, 3, 3},
        {69, 8, 4, {3, 4, 5}, 3, 3},
        {69, 8, 5, {5, 6, 7}, 3, 3},
        {69, 8, 6, {7, 8, 1}, 3, 3},
        // solids: the brick, and any other node count as a tetrahedron
        {70, 8, 1, {1, 2, 3, 4, 1}, 4, 5},
        {70, 8, 2, {5, 6, 7, 8, 5}, 4, 5},
        {70, 8, 3, {1, 4, 8, 5, 1}, 4, 5},
        {70, 8, 4, {2, 3, 7, 6, 2}, 4, 5},
        {70, 8, 5, {1, 5, 6, 2, 1}, 4, 5},
        {70, 8, 6, {4, 8, 7, 3, 4}, 4, 5},
        {71, 4, 1, {1, 2, 3, 1}, 3, 4},
        {71, 4, 2, {1, 2, 4, 1}, 3, 4},
        {71, 4, 3, {2, 3, 4, 2}, 3, 4},
        {71, 10, 4, {3, 1, 4, 3}, 3, 4},
        // faces the element does not have, node counts without rows
        {30, 3, 4, {}, 0, 0},
        {30, 4, 0, {}, 0, 0},
        {50, 3, 6, {}, 0, 0},
        {50, 4, 7, {}, 0, 0},
        {30, 5, 1, {}, 0, 0},
        {50, 9, 1, {}, 0, 0},
        {70, 8, 7, {}, 0, 0},
        {71, 4, 5, {}, 0, 0},
    };
    return rows;
}

TEST_F(FacePressures, FaceNodeListFollowsTheTable)
{
    std::vector<int> ten;
    for (int k = 1; k <= 10; ++k) {
        ten.push_back(10 + k);
    }
    for (const FaceRow& r : FaceTable()) {
        Fe(2, r.type, std::vector<int>(ten.begin(), ten.begin() + r.nodes));
        const loads::FaceNodes f = loads::FaceNodeList(store, 2, r.face);
        std::vector<int> list;
        for (int i = 1; i <= f.q; ++i) {
            list.push_back(f.list[std::size_t(i)]);
        }
        EXPECT_EQ(list, r.list) << "type " << r.type << ", " << r.nodes << " nodes, face " << r.face;
        EXPECT_EQ(int(f.p), r.p) << "type " << r.type << ", " << r.nodes << " nodes, face " << r.face;
    }
    EXPECT_TRUE(loads::FaceNodeList(store, 99, 1).Empty());
}

// Face pressure entry 1 on element e: face and P1..P4.
class FaceDrawing : public FacePressures {
protected:
    void Pressure(int e, int face, std::vector<float> p)
    {
        store.FacePressElem[1] = std::int16_t(e);
        store.FacePressFace[1] = std::int16_t(face);
        store.FacePressDir[1] = 1;
        for (int j = 1; j <= 4; ++j) {
            store.FacePressValue(j, 1) = p[std::size_t(j - 1)];
        }
        store.FacePressCount = 1;
    }
    void Draw()
    {
        Open();
        sym.DrawFacePressure(1, 0, 0);
        g.EndDraw();
    }
};

TEST_F(FaceDrawing, SolidFaceOutlineAndCornerPressures)
{
    // Node 10 + k of the brick at (k, k mod 3): pixel (10k, -10 (k mod 3)).
    std::vector<int> nodes;
    for (int k = 1; k <= 8; ++k) {
        Node(10 + k, float(k), float(k % 3), float(-k));
        nodes.push_back(10 + k);
    }
    Fe(2, 70, nodes);
    Pressure(2, 3, {5000, 0, 2.5f, 0});
    Draw();
    // Face 3: nodes at positions 1, 4, 8, 5 and back to 1.
    EXPECT_EQ(Lines("line"), (Strings{"line 10,-10 40,-10", "line 40,-10 80,-20", "line 80,-20 50,-20",
                                      "line 50,-20 10,-10"}));
    EXPECT_EQ(Pens(), (Strings{PenLine(session.colours.PenFacePressure)}));
    // At the mean of the four nodes (4.5, 1.5), u to the right; only the
    // pressures that are not 0, with no prefix.
    EXPECT_EQ(Texts(), (Strings{"47,-15 5.000E03", "47,-4 2.500E00"}));
}

TEST_F(FaceDrawing, ShellSurfaceEdgesAndSigns)
{
    Node(21, 0, 0, 0);
    Node(22, 4, 0, 0);
    Node(23, 4, 2, 0);
    Node(24, 0, 2, 0);
    Fe(2, 50, {21, 22, 23, 24});
    Pressure(2, 1, {1, 1, 1, 1});
    Draw();
    const Strings outline{"line 0,0 40,0", "line 40,0 40,-20", "line 40,-20 0,-20", "line 0,-20 0,0"};
    EXPECT_EQ(Lines("line"), outline);
    // Face 4 is the edge from node 2 to node 3, labelled at its middle.
    Pressure(2, 4, {0, 7, 0, 9});
    Draw();
    EXPECT_EQ(Lines("line"), (Strings{"line 40,0 40,-20"}));
    EXPECT_EQ(Texts(), (Strings{"42,-10 7.000E00", "42,1 9.000E00"}));
    // The sign of the face number is not part of the face.
    Pressure(2, -1, {1, 1, 1, 1});
    Draw();
    EXPECT_EQ(Lines("line"), outline);
    // A face the element does not have draws and labels nothing.
    Pressure(2, 7, {1, 1, 1, 1});
    canvas.Clear();
    sym.DrawFacePressure(1, 0, 1);
    EXPECT_TRUE(canvas.Entries().empty());

    // The face numbers of the pick display: at the centre, 0.6 of a line lower.
    Open();
    sym.DrawFaceNumber(2, 1);
    sym.DrawFaceNumber(2, 4);
    sym.DrawFaceNumber(2, 7);
    g.EndDraw();
    EXPECT_EQ(Texts(), (Strings{"22,-3 1", "42,-3 4"}));
}

TEST_F(FaceDrawing, EdgeOfAnEightNodePlaneElement)
{
    std::vector<int> nodes;
    for (int k = 1; k <= 8; ++k) {
        Node(10 + k, float(k), float(k % 2), 0);
        nodes.push_back(10 + k);
    }
    Fe(2, 30, nodes);
    Pressure(2, 2, {3, 0, 0, 0});
    Draw();
    // Nodes 3 (3,1), 4 (4,0), 5 (5,1): two lines, labels at (4, 2/3).
    EXPECT_EQ(Lines("line"), (Strings{"line 30,-10 40,0", "line 40,0 50,-10"}));
    EXPECT_EQ(Texts(), (Strings{"42,-7 3.000E00"}));
}

}  // namespace
}  // namespace loadtest
