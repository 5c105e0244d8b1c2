// Generation and copy records of the definition language: label arithmetic
// of the copies and chains, new nodes of the copies, nodes on an arc, and
// refusal of records that would pass a capacity.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/model/language/arc_generation.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/store_records.h"
#include "common/records.h"
#include "tests/common/temp_folder.h"
#include "tests/model/mdl_test_support.h"

namespace {

using testing_support::Fingerprint;
using testing_support::TempFolder;

class MdlGenerationTest : public testing_support::MdlTest {
protected:
    MdlGenerationTest()
    {
        store.OffsetFile = common::RecordFile(folder / "rack.~OF", model::kElemOffsetRecordLength,
                                              common::OpenMode::Truncate);
        store.PipeParamFile = common::RecordFile(folder / "rack.XEP", model::kPipeParamRecordLength,
                                                 common::OpenMode::Truncate);
    }

    void Node(int n, float x, float y, float z, std::int16_t csys = 0)
    {
        in.StoreNode(std::int16_t(n), in.PlaceNode(csys, x, y, z), 0);
    }

    model::Vec3 Point(int n) const { return {store.NodeX[n], store.NodeY[n], store.NodeZ[n]}; }

    void ExpectRefused(std::string_view line)
    {
        const std::string before = Fingerprint(store);
        EXPECT_FALSE(Run(line)) << line;
        EXPECT_FALSE(LastReason().empty()) << line;
        EXPECT_EQ(Fingerprint(store), before) << line;
    }

    TempFolder folder;
};

float Distance(model::Vec3 a, model::Vec3 b)
{
    const float dx = a.X - b.X, dy = a.Y - b.Y, dz = a.Z - b.Z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Radius of the circle through three points: abc / (4 area).
double Circumradius(model::Vec3 p, model::Vec3 q, model::Vec3 r)
{
    const double a = Distance(q, r), b = Distance(p, r), c = Distance(p, q);
    const double ux = q.X - p.X, uy = q.Y - p.Y, uz = q.Z - p.Z;
    const double vx = r.X - p.X, vy = r.Y - p.Y, vz = r.Z - p.Z;
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    const double area = 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
    return a * b * c / (4 * area);
}

using Ends = std::pair<int, int>;

// Line elements of labels first.. as node pairs; (0, 0) where a label holds none.
struct CopyCase {
    const char* name;
    std::vector<std::string> setup;
    std::string record;
    int firstLabel;
    std::vector<Ends> elements;
    int elementCount;
};

TEST_F(MdlGenerationTest, CopyAndChainLabelTables)
{
    const std::vector<std::string> chain = {"E,1,1,2", "E,2,2,3", "E,3,3,4"};
    const CopyCase cases[] = {
        {"two copies, node offset 5",
         chain,
         "ECOPY,1,3,1,2,11,5",
         11,
         {{6, 7}, {7, 8}, {8, 9}, {11, 12}, {12, 13}, {13, 14}},
         16},
        {"a gap in the source stays a gap",
         {"E,1,1,2", "E,5,5,6"},
         "ECOPY,1,5,2,1,11,10",
         11,
         {{11, 12}, {0, 0}, {15, 16}},
         13},
        {"no copies still raise the count", chain, "ECOPY,1,3,1,0,20", 18, {{0, 0}, {0, 0}}, 19},
        {"new nodes after the highest", chain, "ENCOPY,1,3,1,1,,,2,0,0", 4, {{5, 6}, {6, 7}, {7, 8}}, 6},
        {"chain of five", {}, "EGEN,1,11,2", 1, {{1, 3}, {3, 5}, {5, 7}, {7, 9}, {9, 11}}, 5},
        {"last label 4.5 rounds to 4", {}, "EGEN,1,10,2,1", 1, {{1, 3}, {3, 5}, {5, 7}, {7, 9}, {0, 0}}, 4},
        {"last label 5.5 rounds to 6",
         {},
         "EGEN,1,10,2,2",
         1,
         {{0, 0}, {1, 3}, {3, 5}, {5, 7}, {7, 9}, {9, 11}},
         6},
        {"element step 2", {}, "EGEN,1,4,1,1,2", 1, {{1, 2}, {0, 0}, {2, 3}, {0, 0}, {3, 4}}, 5},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        store.InitModelStore();
        for (int n = 1; n <= 4; ++n) {
            Node(n, float(n - 1), 0, 0);
        }
        for (const std::string& line : c.setup) {
            RunAll({line});
        }
        RunAll({c.record});
        for (std::size_t k = 0; k < c.elements.size(); ++k) {
            const int e = c.firstLabel + int(k);
            EXPECT_EQ(Ends(store.ElemNode1[e], store.ElemNode2[e]), c.elements[k]) << "element " << e;
        }
        EXPECT_EQ(store.ElementCount, c.elementCount);
    }
}

TEST_F(MdlGenerationTest, LineCopiesTakeTheirOwnAttributes)
{
    for (int n = 1; n <= 4; ++n) {
        Node(n, float(n - 1), 0, 0);
    }
    RunAll({"EGROUP,3", "E,1,1,2,4,30,2,3,1,2,5,2,1,.5", "EGROUP,7", "E,9,8,9,0,0,1,1,0,0,0,6,4,.8",
            "ECOPY,1,1,1,1,9,10"});
    // Section, material, taper, rotation and releases come with the copy; the
    // third node, line type, CO value and bend radius stay those of the label.
    EXPECT_EQ(store.ElemNode1[9], 11);
    EXPECT_EQ(store.ElemNode2[9], 12);
    EXPECT_EQ(store.ElemGeom[9], 2);
    EXPECT_EQ(store.ElemMat[9], 3);
    EXPECT_EQ(store.ElemTaper[9], 5);
    EXPECT_EQ(store.ElemRot[9], 30.0f);
    EXPECT_EQ(store.ElemRelZ[9], 1);
    EXPECT_EQ(store.ElemRelY[9], 2);
    EXPECT_EQ(store.ElemNode3[9], 0);
    EXPECT_EQ(store.BeamType[9], 6);
    EXPECT_EQ(store.ElemCon[9], 4);
    EXPECT_EQ(store.ElemBendRadius[9], 0.8f);
    EXPECT_EQ(store.ElemGroup[9], 7);
    EXPECT_EQ(in.shared.CopyCount, 1);
    EXPECT_EQ(in.shared.ItemNo, 10);
}

TEST_F(MdlGenerationTest, NewNodesOfCopies)
{
    for (int n = 1; n <= 4; ++n) {
        Node(n, float(n - 1), 0, 0);
    }
    store.NodeGroup[2] = 5;
    RunAll({"E,1,1,2", "E,2,2,3", "E,3,3,4", "ENCOPY,1,3,1,2,,,2,0,1"});
    // First new node 5: shift 4 per copy, coordinates (2, 0, 1) per copy.
    EXPECT_EQ(store.NodeCount, 12);
    EXPECT_EQ(store.NodeX[5], 2.0f);
    EXPECT_EQ(store.NodeZ[5], 1.0f);
    EXPECT_EQ(store.NodeX[12], 7.0f);
    EXPECT_EQ(store.NodeZ[12], 2.0f);
    EXPECT_EQ(store.NodeDefined[9], -1);
    EXPECT_EQ(store.NodeGroup[6], 5);  // the group of the node it was made from
    EXPECT_EQ(store.ElemNode1[7], 9);
    EXPECT_EQ(store.ElemNode2[9], 12);
    EXPECT_EQ(in.shared.CopyIncZ, 1.0f);

    // A first new node at the end of the chain continues it: the shared end
    // node is written with its own position.
    RunAll({"ENCOPY,1,3,1,1,20,4,3"});
    EXPECT_EQ(store.ElemNode1[20], 4);
    EXPECT_EQ(store.ElemNode2[22], 7);
    EXPECT_EQ(store.NodeX[4], 3.0f);
    EXPECT_EQ(store.NodeX[5], 4.0f);
    EXPECT_EQ(store.NodeX[7], 6.0f);
    EXPECT_EQ(store.NodeZ[5], 0.0f);
}

TEST_F(MdlGenerationTest, CopiesInTheActiveSystemTurnAboutItsAxis)
{
    // Source nodes described in the global cylindrical system, copies by
    // +30 degrees of their second coordinate.
    Node(1, 2, 0, 0, 1);
    Node(2, 2, 10, 0, 1);
    RunAll({"E,1,1,2", "ACTCSYS,1", "ENCOPY,1,1,1,1,,,0,30,0"});
    EXPECT_EQ(store.NodeCsys[3], 1);
    EXPECT_EQ(store.NodeLocal(2, 3), 30.0f);
    EXPECT_EQ(store.NodeLocal(2, 4), 40.0f);
    for (const auto& [source, copy] : {std::pair{1, 3}, std::pair{2, 4}}) {
        const model::Vec3 a = Point(source), b = Point(copy);
        EXPECT_NEAR(Distance(b, {0, 0, b.Z}), 2.0f, 1e-5f);
        const float cosine = (a.X * b.X + a.Y * b.Y) / 4.0f;
        EXPECT_NEAR(cosine, std::cos(30.0 * M_PI / 180.0), 1e-5);
    }
}

TEST_F(MdlGenerationTest, NodeListElementCopies)
{
    Node(1, 0, 0, 0);
    Node(2, 1, 0, 0);
    Node(3, 1, 1, 0);
    Node(4, 0, 1, 0);
    store.input.ActCon = 0;
    RunAll({"S,1,50,4,1,2,3,4,2,3,10,6,.5,1", "SNCOPY,1,1,1,2,,,0,0,1"});
    EXPECT_EQ(store.ElementCount, 3);
    EXPECT_EQ(store.NodeCount, 12);
    for (int e : {2, 3}) {
        EXPECT_EQ(store.ElemType[e], 50);
        EXPECT_EQ(store.ElemNodeCount[e], 4);
        EXPECT_EQ(store.ElemGeom[e], 2);
        EXPECT_EQ(store.ElemMat[e], 3);
        EXPECT_EQ(store.ElemRot[e], 10.0f);
        EXPECT_EQ(store.ElemRelZ[e], 6);    // the integer value comes along
        EXPECT_EQ(store.ElemF14[e], 0.0f);  // the real value and CO value do not
        EXPECT_EQ(store.ElemCon[e], 0);
    }
    EXPECT_EQ(store.ElemNodes(1, 2), 5);
    EXPECT_EQ(store.ElemNodes(4, 3), 12);
    EXPECT_EQ(store.NodeY[8], 1.0f);
    EXPECT_EQ(store.NodeZ[8], 1.0f);
    EXPECT_EQ(store.NodeZ[12], 2.0f);

    // SCOPY shifts the node labels only; line elements are not copied but
    // use up their labels.
    RunAll({"E,5,1,2", "SCOPY,1,5,4,1,20,50"});
    EXPECT_EQ(store.ElemNodes(3, 20), 53);
    EXPECT_EQ(store.ElemNode1[21], 0);
    EXPECT_EQ(store.ElemType[21], 0);
    EXPECT_EQ(store.ElementCount, 21);
}

TEST_F(MdlGenerationTest, CoupleCopiesSkipEmptyLabels)
{
    RunAll({"EGROUP,4", "SC,1,1,2,15,3,2,6", "SC,3,4,4,0,0,1", "SCCOPY,1,3,1,1,5,20"});
    EXPECT_EQ(store.CoupleNode1[5], 21);
    EXPECT_EQ(store.CoupleNode2[5], 22);
    EXPECT_EQ(store.CoupleRot[5], 15.0f);
    EXPECT_EQ(store.CoupleF1[5], 3);
    EXPECT_EQ(store.CoupleProp[5], 2);
    EXPECT_EQ(store.CoupleF2[5], 6);
    EXPECT_EQ(store.CoupleGroup[5], 4);
    EXPECT_EQ(store.CoupleNode1[6], 0);  // label 2 holds no couple
    EXPECT_EQ(store.CoupleNode2[6], 0);
    EXPECT_EQ(store.CoupleNode1[7], 24);
    EXPECT_EQ(store.CoupleNode2[7], 24);
    EXPECT_EQ(store.CoupleCount, 7);
    EXPECT_EQ(store.ElementCount, 0);
}

TEST_F(MdlGenerationTest, RecordsBeyondTheCapacitiesAreRefusedWhole)
{
    for (int n = 1; n <= 4; ++n) {
        Node(n, float(n - 1), 0, 0);
    }
    RunAll({"E,1,1,2", "E,2,2,3", "E,3,3,4", "SC,1,1,2", "SC,2,2,3"});
    ExpectRefused("ECOPY,1,3,1,20");                                 // copies pass the element capacity
    ExpectRefused("ECOPY,1,3,1,1,11,70");                            // node labels pass the node capacity
    ExpectRefused("ECOPY,1," + std::to_string(store.MaxElems + 1));  // source beyond the table
    ExpectRefused("ECOPY,41");                                       // first label beyond the table
    ExpectRefused("ECOPY,1,3,1,1," + std::to_string(store.MaxElems + 1));  // first new label beyond it
    ExpectRefused("ENCOPY,1,1,1,16,,,1");                                  // new nodes pass the node capacity
    ExpectRefused("ENCOPY,1,3,1,1,,1,1");                                  // copies onto the source nodes
    ExpectRefused("SCCOPY,1,2,1,5");                                       // couples pass their capacity
    ExpectRefused("EGEN,1,60,1");                                          // elements pass the capacity
    ExpectRefused("EGEN,55,70,1,1");                                       // nodes pass the capacity
    ExpectRefused("EGEN,5,1");                                             // a chain that runs backwards
    EXPECT_EQ(store.ElementCount, 3);
    EXPECT_EQ(store.NodeCount, 4);
}

struct ArcCase {
    const char* name;
    std::string record;
    float radius;
    model::Vec3 bulge;  // direction from the chord towards the arc
};

TEST_F(MdlGenerationTest, ArcNodesLieOnTheArcBetweenTheEndNodes)
{
    const ArcCase cases[] = {
        {"half circle", "NARC,1,2,10,12,1,5", 5, {0, 1, 0}},
        {"shallow arc", "NARC,1,2,10,14,1,10", 10, {0, 1, 0}},
        {"turned by 90", "NARC,1,2,10,12,1,7,,90", 7, {0, 0, 1}},
        {"negative angle is an angle", "NARC,1,2,10,12,1,7,,-90", 7, {0, 0, -1}},
        {"towards the alignment node", "NARC,1,2,10,13,1,50,3", 50, {0, 0, -1}},
        {"rotation wins over the alignment node", "NARC,1,2,10,13,1,50,3,90", 50, {0, 0, 1}},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        store.InitModelStore();
        Node(1, 0, 0, 0);
        Node(2, 10, 0, 0);
        Node(3, 5, 0, -3);
        RunAll({c.record});
        const int last = in.shared.DialogInts[1];
        std::vector<model::Vec3> pts = {Point(1)};
        for (int n = 10; n <= last; ++n) {
            pts.push_back(Point(n));
        }
        pts.push_back(Point(2));
        const float chord = Distance(pts[0], pts[1]);
        for (std::size_t k = 1; k + 1 < pts.size(); ++k) {
            // On a circle of the radius through both end nodes...
            EXPECT_NEAR(Circumradius(pts.front(), pts[k], pts.back()), c.radius, 1e-3 * c.radius) << k;
            // ...on the side the plane says, and evenly spaced from end to end.
            const model::Vec3 mid{5, 0, 0};
            const float side = (pts[k].X - mid.X) * c.bulge.X + (pts[k].Y - mid.Y) * c.bulge.Y +
                               (pts[k].Z - mid.Z) * c.bulge.Z;
            EXPECT_GT(side, 0.0f) << k;
            EXPECT_NEAR(Distance(pts[k], pts[k + 1]), chord, 1e-4f) << k;
            EXPECT_EQ(store.NodeCsys[10 + int(k) - 1], 0);
        }
    }
    // The half circle: the middle node straight above the centre.
    store.InitModelStore();
    Node(1, 0, 0, 0);
    Node(2, 10, 0, 0);
    RunAll({"NARC,1,2,10,12,1,5"});
    EXPECT_NEAR(store.NodeX[11], 5.0f, 1e-5f);
    EXPECT_NEAR(store.NodeY[11], 5.0f, 1e-5f);
    EXPECT_NEAR(store.NodeX[10], 5.0f - 5.0f * std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(store.NodeCount, 12);
}

TEST_F(MdlGenerationTest, ArcNodesAreDescribedInGlobalAxes)
{
    Node(1, 0, 0, 0);
    Node(2, 0, 10, 0);
    Node(11, 3, 45, 0, 1);  // a node in the cylindrical system, about to be replaced
    RunAll({"NARC,1,2,11,11,,5"});
    EXPECT_EQ(store.NodeCsys[11], 0);
    EXPECT_EQ(store.NodeLocal(1, 11), store.NodeX[11]);
    EXPECT_EQ(store.NodeLocal(2, 11), store.NodeY[11]);
    EXPECT_NEAR(store.NodeY[11], 5.0f, 1e-5f);
    EXPECT_NEAR(Distance(Point(11), {0, 5, 0}), 5.0f, 1e-5f);
    EXPECT_EQ(in.shared.GenNode2, 2);
    EXPECT_EQ(in.shared.ArcRadius, 5.0f);

    ExpectRefused("NARC,1,2,20,22,1");    // no radius
    ExpectRefused("NARC,1,2,20,22,1,2");  // radius below half the chord
    ExpectRefused("NARC,1,2,20,22,1,-5");
    ExpectRefused("NARC,1,2,22,20,1,5");
    EXPECT_EQ(store.NodeCount, 11);
}

}  // namespace
