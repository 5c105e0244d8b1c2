// The element query listing: whole listings compared as text with a fixed
// clock on one small model, the lines that carry computed values, the file
// written beside the model and what the window is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/loads/load_lists.h"
#include "app/model/store/element_offsets.h"
#include "app/session/session.h"
#include "app/views/element_query.h"
#include "common/files.h"
#include "tests/common/temp_folder.h"
#include "tests/draw/draw_fixture.h"

namespace {

using Texts = std::vector<std::string>;

// The listing's lines (CR LF ends taken off).
Texts ListingLines(const std::string& text)
{
    // An unended last piece is kept as a line, while a closing CR LF adds no empty one:
    // "a\r\n\r\nb\r\n" gives "a", "" and "b". Blank lines inside a listing therefore count in the
    // comparisons, and an empty text gives no lines.
    Texts out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            out.push_back(text.substr(at));
            // Without an end mark there is nothing to step over, and `at` would stay where it is,
            // so the loop has to stop here.
            break;
        }
        out.push_back(text.substr(at, end - at));
        // Steps over both the CR and the LF; a step of one would leave the LF at the head of the
        // next line.
        at = end + 2;
    }
    return out;
}

// The lines from the first that equals `first` to the end.
Texts From(const Texts& lines, const std::string& first)
{
    // The whole line must match, trailing blanks included. When it is missing, both iterators are
    // the end and the result is empty, so the caller's comparison fails instead of reading past
    // the vector.
    const auto at = std::find(lines.begin(), lines.end(), first);
    return Texts(at, lines.end());
}

// The start of a line element's or shell's first line under the fixed clock, for a listing that
// ends there. Date and time stand with no blank between them. Day and month are both 12, so this
// text does not show which comes first.
const char* kHeader = "Model Name:frame  Date:12/12/202609:05:07       ";

// A small model in the store of DrawFixture, with the clock held in `when` so that whole listings
// can be compared as text. Tests add the elements, sections and couples they need and then call
// List, which reads the session as it stands at that moment.
class ElementQueryTest : public drawtest::DrawFixture {
protected:
    // The base fixture and the members below are built before this body runs, so the store and the
    // folder's path can be used here.
    ElementQueryTest()
    {
        store.ModelName = "frame";
        store.ModelPath = (folder.Path() / "frame").string();
        // Element 1 along X, 2000 long, on a tube of outside diameter 100 and
        // wall 5 whose section values are round numbers.
        Node(1, 0, 0, 0);
        // The distances between the nodes match the lengths the tests hand to List: 2000 from node
        // 1 to 2 along X, and 1000 from node 1 to 3 along Y.
        Node(2, 2000, 0, 0);
        Node(3, 0, 1000, 0);
        Element(1, 1, 2);
        // The area is stored, not worked out from diameter and wall: a real 100 x 5 tube has about
        // 1492, yet the listings show 1.000E+03. Whoever changes one of these figures must rework
        // the stiffness, mass and weight values expected below.
        Geom(1, 1000, 1.0e6f);
        // Diameter and wall feed the hoop stress factors. Sections 2 and 3 of the taper test are
        // given neither, and the listing expected there has no hoop stress lines.
        store.GeomOD[1] = 100;
        store.GeomWall[1] = 5;
        store.MatName[1] = "STEEL";
        store.MatE[1] = 200000;
        store.MatG[1] = 80000;
        store.MatDensity[1] = 7.85e-9f;
        store.MatNu[1] = 0.3f;
        store.MatAlpha[1] = 1.2e-5f;
        store.MatYield[1] = 355;
        store.MatUltimate[1] = 490;
        store.MatCount = 1;
        // Base constructors run first, so this is in place when the loads fixture below calls
        // AllocLoadTables.
        store.MaxLoadEntries = 10;
        // std::tm counts years from 1900 and months from 0, so 126 and 11 stand for December 2026.
        when.tm_year = 2026 - 1900, when.tm_mon = 11, when.tm_mday = 12;
        when.tm_hour = 9, when.tm_min = 5, when.tm_sec = 7;
    }
    // Fills section g with equal inertias about both axes and J as their sum, as for a round
    // section: i = 1.0E6 lists J as 2.000E+06. The major and minor axis stiffnesses therefore come
    // out equal in the listings.
    void Geom(int g, float area, float i)
    {
        store.GeomArea[g] = area;
        store.GeomIz[g] = i;
        store.GeomIy[g] = i;
        store.GeomJ[g] = 2 * i;
        // The count is only raised, so sections may be set in any order. The cast gives std::max
        // two arguments of one type.
        store.GeomCount = std::max<std::int16_t>(store.GeomCount, std::int16_t(g));
    }
    // Lists one item at the fixed time. Kind 1 is a line element, 2 a shell and 3 a couple, each
    // with labels of its own. The length comes from the caller, as it does for a query from the
    // view; the shell and couple tests leave it at 0.
    Texts List(std::int32_t kind, int label, float length = 0)
    {
        return ListingLines(views::ElementListing(session, {kind, std::int16_t(label), length, when}));
    }
    // Couple property p with stiffnesses k1..k6 and its flag.
    void Stab(int p, std::int16_t flag, std::vector<float> k)
    {
        // In the tests below, flag 4 lists as a non-linear spring and flag 10 as a compressive
        // gap.
        store.StabFlag[p] = flag;
        // Only the stiffnesses given are written, so {-2.5f} sets K1 and leaves K2 to K6 as they
        // were. The table counts them from 1, the vector from 0. More than six values would run
        // beyond K6.
        for (std::size_t i = 0; i < k.size(); ++i) {
            store.StabStiff(int(i) + 1, p) = k[i];
        }
    }

    // Holds the files a test writes beside the model, so tests do not meet each other's listings
    // or offset records.
    testing_support::TempFolder folder;
    // Zeroed first, so the fields the constructor does not set, such as the daylight flag, have a
    // known value.
    std::tm when{};
};

// The whole listing is compared, blank lines included, so a line added, dropped or moved fails
// here, and so does a shifted column.
TEST_F(ElementQueryTest, TubeListingWithStiffnessAndHoopFactors)
{
    // Stiffnesses: E A / L = 200000 x 1000 / 2000 = 1.0E5 and 3 E I / L^3 =
    // 3 x 200000 x 1E6 / 8E9 = 75. Hoop factors of OD 100, wall 5 (ro 50,
    // ri 45): 50 / 5 = 10, 47.5 / 5 = 9.5, (2500 + 2025) / 475 = 9.526,
    // 2 x 2025 / 475 = 8.526. A tube lists its stress points even when zero.
    const Texts expected{
        "Model Name:frame  Date:12/12/202609:05:07       ELEMENT NUMBER  1 ",
        "    Connectivity                           Length    Geom      Mat   Release  Type   CO",
        "Node-1     Node-2    Node-3       Rot                Codes     Code    Z  Y",
        "1         2          0           0.000   2000.0000   1   0      1      0  0    0    0 ",
        "GEOMETRIC PROPERTIES",
        "Code   Type   Area         Iy         J          S          Diam     Wall",
        "1     PIPE  1.000E+03  1.000E+06  2.000E+06  0.000E+00   100.0000    5.00000",
        "GEOMETRIC STRESS POINTS",
        "Code          Lz         Lz         Lz         Lz        Az         Zt",
        "No            Ly         Ly         Ly         Ly        Ay",
        "1          0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        "           0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        "MATERIAL PROPERTIES",
        "Code    Name      E         G        Dens      Poiss   Co.Exp  Yield Stress  Ultimate",
        "1    STEEL     2.000E+05  8.000E+04  7.850E-09 0.300  1.200E-05  3.550E+02  4.900E+02",
        "",
        "Plastic Moments  Z Axis =  0.000E+00 Y Axis =  0.000E+00",
        "",
        "Stiffness   Axial 1.000E+05    Flexural Cantilever (Major Axis)  7.500E+01",
        "                               Flexural Cantilever (Minor Axis)  7.500E+01",
        "",
        "Hoop Stress             PD/2t        PDm/2t       Lame-i        Lame-o",
        "(Unit P)               1.000E+01    9.500E+00    9.526E+00    8.526E+00",
    };
    EXPECT_EQ(List(1, 1, 2000), expected);

    // "Show Loads Only" outside the load task leaves the header line alone.
    session.EQOptions[1] = 1;
    // Comparing with a vector of one line also shows that no blank line or load heading follows
    // the header.
    EXPECT_EQ(List(1, 1, 2000), Texts{std::string(kHeader) + "ELEMENT NUMBER  1 "});
}

// The stiffness lines are worked from the first code alone: 200000 x 500 / 1000 = 1.0E5 and 3 x
// 200000 x 2.0E5 / 1E9 = 120. Code 3 would give 8.0E4 and 60.
TEST_F(ElementQueryTest, TaperedGeneralSectionListsBothCodes)
{
    // Code 2 (user defined, compression only) tapers to code 3 (a catalogue
    // section); the taper code's stress points cancel to a zero sum and are
    // passed over. Masses: 1000 x 7.85E-9 x 500 and x 400.
    Element(2, 1, 3);
    store.ElemGeom[2] = 2;
    store.ElemTaper[2] = 3;
    Geom(2, 500, 2.0e5f);
    Geom(3, 400, 1.0e5f);
    // Type 10 on the first code brings the "Compression Only" line and the 10 in its Type column.
    // Code 3 keeps type 0.
    store.GeomType[2] = 10;
    // A section with a kind lists that kind and its designation, here "UB  254"; code 2 has no
    // kind set and lists as "USER DEF".
    store.GeomKind[3] = "UB ";
    store.GeomDesig[3] = 254;
    // The first index is the stress point and so the column: 50 lands in the first Lz column and
    // -25 in the second Ly column. Their sum is 25, not zero, so code 2 is listed.
    store.GeomStressPtZ(1, 2) = 50;
    store.GeomStressPtY(2, 2) = -25;
    store.GeomStressPtZ(1, 3) = 10;
    store.GeomStressPtZ(2, 3) = -10;
    const Texts expected{
        "Model Name:frame  Date:12/12/202609:05:07       ELEMENT NUMBER  2 ",
        "    Connectivity                           Length    Geom      Mat   Release  Type   CO",
        "Node-1     Node-2    Node-3       Rot                Codes     Code    Z  Y",
        "1         3          0           0.000   1000.0000   2   3      1      0  0    0    0 ",
        "Compression Only",
        "GEOMETRIC PROPERTIES",
        "Code   Designation       Iz         Iy         J        Diam     Wall",
        "     Type    Area        Sz         Sy        Sx      Tot.Mass  Tot.Length",
        "2     USER DEF        2.000E+05  2.000E+05  4.000E+05",
        "      10   5.000E+02  0.000E+00  0.000E+00  0.000E+00     0.0039   1000.000",
        "3     UB  254         1.000E+05  1.000E+05  2.000E+05",
        "      0    4.000E+02  0.000E+00  0.000E+00  0.000E+00     0.0031   1000.000",
        "GEOMETRIC STRESS POINTS",
        "Code          Lz         Lz         Lz         Lz        Az         Zt",
        "No            Ly         Ly         Ly         Ly        Ay",
        "2          5.000E+01  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        "           0.000E+00 -2.500E+01  0.000E+00  0.000E+00  0.000E+00",
        "MATERIAL PROPERTIES",
        "Code    Name      E         G        Dens      Poiss   Co.Exp  Yield Stress  Ultimate",
        "1    STEEL     2.000E+05  8.000E+04  7.850E-09 0.300  1.200E-05  3.550E+02  4.900E+02",
        "",
        "Plastic Moments  Z Axis =  0.000E+00 Y Axis =  0.000E+00",
        "",
        "Stiffness   Axial 1.000E+05    Flexural Cantilever (Major Axis)  1.200E+02",
        "                               Flexural Cantilever (Minor Axis)  1.200E+02",
    };
    EXPECT_EQ(List(1, 2, 1000), expected);
}

// One constant set is read in two ways. Under beam type 7 its second value names a couple
// property, whose stiffness row and curve are listed; under type 8 the same value is listed as the
// first of six RC constants.
TEST_F(ElementQueryTest, FoundationsNameTheirCouplePropertyAndCurve)
{
    // Type 7 on constant set 1 (system 2, couple property 3): K1 = -2.5 names
    // curve set 2 (halves to the even neighbour).
    Element(3, 1, 3);
    store.BeamType[3] = 7;
    store.ElemCon[3] = 1;
    // Entry 0 of the set is the coordinate system and entry 1 the couple property; both show in
    // the lines expected below.
    store.IntConstTab(0, 1) = 2;
    store.IntConstTab(1, 1) = 3;
    // The sign stays in the K1 column, while the curve number is taken without it. Rounding 2.5 up
    // would name set 3, whose rows are all zero, and the values set next would not appear.
    Stab(3, 4, {-2.5f});
    // The curve rows start at index 0, so index 1 is the second of the seven columns. RealConstTab
    // holds the X row and RealConstTab2 the Y row of the same set.
    store.RealConstTab(1, 2) = 1.5f;
    store.RealConstTab2(1, 2) = 300;
    const Texts type7{
        "FOUNDATION PROPERTIES",
        "IC Constant = 1   Coordinate Sys = 2   Foundation Constants (Couple) Non-Linear Spring",
        "Prop  Type    CO        K1        K2         K3         K4         K5         K6",
        "3      4      0   -2.500E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        "Non-Linear Normal Stiffness",
        "2     X   0.000E+00  1.500E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        "      Y   0.000E+00  3.000E+02  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
    };
    Texts listed = From(List(1, 3, 1000), "FOUNDATION PROPERTIES");
    // Only the foundation block is compared; what follows it is cut off. The minimum keeps resize
    // from lengthening a listing that is too short, so a missing line still shows as a difference.
    listed.resize(std::min(listed.size(), type7.size()));
    EXPECT_EQ(listed, type7);

    store.BeamType[3] = 8;
    const Texts type8{
        "FOUNDATION PROPERTIES",
        "IC Constant = 1   Coordinate Sys = 2 ",
        "RC Constants  3  0  0  0  0  0 ",
        "",
    };
    listed = From(List(1, 3, 1000), "FOUNDATION PROPERTIES");
    // The minimum matters here: type8 ends in an empty line, and a plain resize of a listing one
    // line short would add just such a line and let the test pass.
    listed.resize(std::min(listed.size(), type8.size()));
    EXPECT_EQ(listed, type8);
}

TEST_F(ElementQueryTest, CouplesListTheirCurves)
{
    // Only curve set 2 is given values, so its rows can be told from those of set 5, which list as
    // zeros.
    store.RealConstTab(1, 2) = 1.5f;
    store.RealConstTab2(1, 2) = 300;
    // A non-linear spring with curves 2, 2, 5, 0, 0, 2 lists 2, 5 and 2: a
    // curve is listed again only when it differs from the one before.
    Couple(1, 2, 3);
    // K2 repeats the 2 before it and brings no new rows. The two zeros name no curve, but they
    // part the last 2 from the 5, and set 2 is listed once more.
    Stab(1, 4, {2, 2, 5, 0, 0, 2});
    const Texts spring{
        "Model Name:frame  Date:12/12/202609:05:07       COUPLE ELEMENT NUMBER  1    ",
        "Non-Linear Spring",
        "Node to Node",
        "   Connectivity                             Ref.Ele.    Coord Sys    Prop Code",
        "Node-1      Node-2     Rot",
        "2         3           0.000                   0              0              1 ",
        "COUPLE CONSTANTS",
        "Prop  Type    CO        K1        K2         K3         K4         K5         K6",
        "1      4      0    2.000E+00  2.000E+00  5.000E+00  0.000E+00  0.000E+00  2.000E+00",
        "Non-Linear Stiffness",
        "2     X   0.000E+00  1.500E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        "      Y   0.000E+00  3.000E+02  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        "Non-Linear Stiffness",
        "5     X   0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        "      Y   0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        "Non-Linear Stiffness",
        "2     X   0.000E+00  1.500E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        "      Y   0.000E+00  3.000E+02  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
    };
    EXPECT_EQ(List(3, 1), spring);

    // A gap to ground with K1 = -3 and the node table.
    Couple(2, 3, 3);
    store.CoupleProp[2] = 2;
    // The curve is set 3, the size of K1 without its sign, while the K1 column keeps -3.
    Stab(2, 10, {-3});
    // Option 0 adds the node table. Its first columns show the coordinates held in the node's
    // definition system, which are zero here although node 3 stands at Y = 1000. The global
    // columns stay blank for a node of system 0, and a node used at both ends is listed twice.
    session.EQOptions[0] = 1;
    const Texts gap{
        "Model Name:frame  Date:12/12/202609:05:07       COUPLE ELEMENT NUMBER  2    ",
        "Compressive Gap",
        "Node to Ground",
        "   Connectivity                             Ref.Ele.    Coord Sys    Prop Code",
        "Node-1      Node-2     Rot",
        "3         3           0.000                   0              0              2 ",
        "Nodes                    Definition System                          Global Cartesian ",
        "    CSys           X            Y            Z            X            Y            Z",
        "3     0         0.0000       0.0000       0.0000",
        "3     0         0.0000       0.0000       0.0000",
        "COUPLE CONSTANTS",
        "Prop  Type    CO        K1        K2         K3         K4         K5         K6",
        "2      10     0   -3.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        "Non-linear Normal Stiffness",
        "3     X   0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        "      Y   0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
    };
    EXPECT_EQ(List(3, 2), gap);
}

// Node 1 is in system 0 and has no global columns. Node 2 is in system 2, so its stored 2000, 90,
// 0 are followed by the global position 2000, 0, 0 that the fixture gave it.
TEST_F(ElementQueryTest, NodeTableSkipsLabelZeroAndGivesGlobalsOfLocalNodes)
{
    session.EQOptions[0] = 1;
    store.NodeCsys[2] = 2;
    store.NodeLocal(1, 2) = 2000, store.NodeLocal(2, 2) = 90, store.NodeLocal(3, 2) = 0;
    const Texts table{
        "Nodes                    Definition System                          Global Cartesian ",
        "    CSys           X            Y            Z            X            Y            Z",
        "1     0         0.0000       0.0000       0.0000",
        "2     2      2000.0000      90.0000       0.0000    2000.0000       0.0000       0.0000",
    };
    Texts listed = From(List(1, 1, 2000), table[0]);
    // Cut to the table's own four lines, since the section and material lines follow it in the
    // listing.
    listed.resize(std::min(listed.size(), table.size()));
    EXPECT_EQ(listed, table);
}

// The same model in the load definition task, where the load blocks are listed. It adds a sloping
// line element, 4, and a shell, 5; the load tables are allocated, but each test fills in its own
// loads and counts.
class ElementQueryLoadsTest : public ElementQueryTest {
protected:
    ElementQueryLoadsTest()
    {
        session.TaskMode = shell::kTaskLoadDefinition;
        // Element 4 runs from node 6 to node 7, by 1000 in both X and Y at a constant Z, so it is
        // 1000 sqrt 2 = 1414.2 long.
        Node(6, 0, 0, 500);
        Node(7, 1000, 1000, 500);
        Node(8, 0, 0, 1000);
        Element(4, 6, 7);
        Fe(5, 50, {1, 2, 8, 3});
        // The tests write straight into the load tables, from entry 1 on, so these must exist
        // before a test body runs.
        store.AllocLoadTables();
    }
};

// The same loads are listed twice, and only the unit switch changes between the two. Both texts
// run to the end of the listing, with its two closing blank lines.
TEST_F(ElementQueryLoadsTest, LineElementLoadsInBothUnits)
{
    // A point load; a local load over 0..1000 (total 2 x 1000); a global
    // load from 500 to the end of the span, shown at 2000 (total (1 + 3) / 2 x 1500); a
    // projected global load of 10 along X on an element along X (total 0);
    // an external pressure of 0.4 alone shows the thermal and pressure line.
    store.PointLoadCount = 1;
    // Code 1 lists as "Gl", global. Component 2 is Fy, so -5000 shows as -5.00 kN, or as
    // -5.000E+03 in plain units.
    store.PointLoadElems[1] = 1, store.PointLoadCode[1] = 1, store.PointLoadDist[1] = 500;
    store.PointLoadComp(2, 1) = -5000;
    store.DistLoadCount = 3;
    // Code 2 lists as "Lo", local. The start is left at 0 and the end is 1000. Values come in
    // pairs of start and end intensity: 1 and 2 for X, 3 and 4 for Y, 5 and 6 for Z.
    store.DistLoadElem[1] = 1, store.DistLoadCode[1] = 2;
    store.DistLoadStartEnd(2, 1) = 1000;
    store.DistLoadValue(3, 1) = 2, store.DistLoadValue(4, 1) = 2;
    store.DistLoadElem[2] = 1, store.DistLoadCode[2] = 1;
    // Only the start is given. The end distance of 0 stands for the far end at 2000, so the loaded
    // length is 1500 and the total 2 x 1500 = 3000 along Z.
    store.DistLoadStartEnd(1, 2) = 500;
    store.DistLoadValue(5, 2) = 1, store.DistLoadValue(6, 2) = 3;
    // Code 3 lists as "PG". Neither distance is set, which shows as FullSpan. The element lies
    // along the load and has no length across it, so the row keeps its 10 while the total is 0.
    store.DistLoadElem[3] = 1, store.DistLoadCode[3] = 3;
    store.DistLoadValue(1, 3) = 10, store.DistLoadValue(2, 3) = 10;
    // Pressures are not scaled by the unit switch: both listings show 4.000E-01.
    store.ElemPressOut[1] = 0.4f;
    const Texts engineers{
        "ELEMENT LOAD DATA",
        "POINT LOADS",
        "Elem    Coord   Length    Fx         Fy         Fz         Mx         My         Mz",
        "                          kN         kN         kN         kNm        kNm        kNm",
        "1          Gl   500.       0.00      -5.00       0.00       0.00       0.00       0.00",
        "DISTRIBUTED LOADS",
        "Elem    Coord  SLen  FLen       Fx1        Fx2        Fy1        Fy2        Fz1        Fz2",
        "                                kN/m       kN/m       kN/m       kN/m       kN/m       kN/m",
        "1    Lo       0.0   1000.0       0.00       0.00       0.00       0.00       0.00       0.00",
        "                                              Fx         Fy         Fz",
        "Total Distibuted Loads (Local)      kN         0.000      2.000      0.000",
        "1    Gl     500.0   2000.0       0.00       0.00       0.00       0.00       0.00       0.00",
        "                                              Fx         Fy         Fz",
        "Total Distibuted Loads (Local)      kN         0.000      0.000      3.000",
        "1    PG       0.0 FullSpan       0.01       0.01       0.00       0.00       0.00       0.00",
        "                                              Fx         Fy         Fz",
        "Total Distibuted Loads (Local)      kN         0.000      0.000      0.000",
        "Total Self Generated Loads (Global) kN         0.000      0.000      0.000",
        "Thermal & Pressure   Upper Temp    Press Po        Press Pi      Lower Temp   Amb Temp = 0 ",
        "                        0.00       4.000E-01       0.000E+00          0.00",
        "",
        "",
    };
    EXPECT_EQ(From(List(1, 1, 2000), "ELEMENT LOAD DATA"), engineers);

    // The unit rows go and figures are no longer divided by 1000. The first listing rounds an
    // intensity of 2 to 0.00 in its two decimals, so it is this one that checks the Y and Z
    // intensities.
    store.view.LoadEngUnits = 0;
    const Texts plain{
        "ELEMENT LOAD DATA",
        "POINT LOADS",
        "Elem    Coord   Length    Fx         Fy         Fz         Mx         My         Mz",
        "1          Gl   500.  0.000E+00 -5.000E+03  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        "DISTRIBUTED LOADS",
        "Elem    Coord  SLen  FLen       Fx1        Fx2        Fy1        Fy2        Fz1        Fz2",
        "1    Lo       0.0   1000.0  0.000E+00  0.000E+00  2.000E+00  2.000E+00  0.000E+00  0.000E+00",
        "                                              Fx         Fy         Fz",
        "Total Distibuted Loads (Local)        0.000E+00  2.000E+03  0.000E+00",
        "1    Gl     500.0   2000.0  0.000E+00  0.000E+00  0.000E+00  0.000E+00  1.000E+00  3.000E+00",
        "                                              Fx         Fy         Fz",
        "Total Distibuted Loads (Local)        0.000E+00  0.000E+00  3.000E+03",
        "1    PG       0.0 FullSpan  1.000E+01  1.000E+01  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        "                                              Fx         Fy         Fz",
        "Total Distibuted Loads (Local)        0.000E+00  0.000E+00  0.000E+00",
        "Total Self Generated Loads (Global)   0.000E+00  0.000E+00  0.000E+00",
        "Thermal & Pressure   Upper Temp    Press Po        Press Pi      Lower Temp   Amb Temp = 0 ",
        "                        0.00       4.000E-01       0.000E+00          0.00",
        "",
        "",
    };
    EXPECT_EQ(From(List(1, 1, 2000), "ELEMENT LOAD DATA"), plain);
}

// A distributed load's distance of 0 is an end of its member, as every
// reader of a case takes it: El.Dl List/Edit and the element query show the
// piece where it acts and total it over that length. Element 1 (2000 along
// X), with and without an end-1 offset of 300 beyond node 1 (clear span
// 2300, places from -300 to 2000); a local load of 2 N/mm.
TEST_F(ElementQueryLoadsTest, ADistanceOfZeroIsShownAsTheMembersEnd)
{
    // One case: the offset and distances put into the store, and the text both listings must show
    // for them.
    struct Row {
        float offset;       // end-1 offset along X
        float a, b;         // the distances held
        const char* shown;  // start and end columns, as "SLen FLen"
        const char* total;  // Fy total, kN
    };
    // With 2 N/mm the totals are twice the loaded length: 2 x (2000 - 500) = 3000 N with or
    // without the offset, since a distance given counts from node 1. A start of 0 moves to -300
    // with the offset: 2 x (1000 + 300) = 2600 N, and 2 x 2300 = 4600 N over the full span.
    const Row rows[] = {
        {0, 500, 0, "    500.0   2000.0", "3.000"},     {0, 0, 0, "      0.0 FullSpan", "4.000"},
        {0, 500, 1000, "    500.0   1000.0", "1.000"},  {-300, 500, 0, "    500.0   2000.0", "3.000"},
        {-300, 0, 1000, "   -300.0   1000.0", "2.600"}, {-300, 0, 0, "      0.0 FullSpan", "4.600"},
    };
    // The offsets are kept in a record file beside the model, not in the store's arrays, so it has
    // to be open before the first record is accessed below.
    store.OffsetFile = common::RecordFile(folder.Path() / "frame.~OF", model::kElemOffsetRecordLength,
                                          common::OpenMode::Truncate);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.offset) + ": " + std::to_string(r.a) + ", " + std::to_string(r.b));
        model::ElemOffsetRecord values;
        values.End1DX = r.offset;
        // The store is shared by all rows, so the record and the code are set anew in each pass; a
        // row without offset would otherwise meet the -300 of an earlier one.
        model::AccessElemOffsets(store, 1, 1, 1, values);
        store.ElemOffsetCode[1] = r.offset != 0 ? 1 : 0;
        store.DistLoadCount = 1;
        store.DistLoadElem[1] = 1, store.DistLoadCode[1] = 2;
        store.DistLoadStartEnd(1, 1) = r.a, store.DistLoadStartEnd(2, 1) = r.b;
        store.DistLoadValue(3, 1) = 2, store.DistLoadValue(4, 1) = 2;
        // The first 26 characters are the label, the coordinate system and the two distances. This
        // list writes the system as "L", the element query as "Lo", both within eight characters,
        // so one expected text serves the two.
        EXPECT_EQ(loads::ListLine(store, loads::LoadListKind::DistLoad, 1, false).substr(0, 26),
                  std::string("1      L") + r.shown);
        const Texts listed = From(List(1, 1, 2000), "DISTRIBUTED LOADS");
        // Stops this test before the indexing below if the block is shorter than that.
        ASSERT_GE(listed.size(), 6U);
        EXPECT_EQ(listed[3].substr(0, 26), std::string("1    Lo ") + r.shown);
        EXPECT_EQ(listed[5], "Total Distibuted Loads (Local)      kN         0.000      " +
                                 std::string(r.total) + "      0.000");
    }
}

TEST_F(ElementQueryLoadsTest, BendSelfWeightTakesTheArcAndShellsListFacePressures)
{
    // A right-angle bend of radius 1000: chord 1414.2, arc 1570.8; with
    // density x area = 1 and an acceleration of -10 along Z the weight is
    // -10 x 1570.8.
    store.view.LoadEngUnits = 0;
    // Beam type 2 is a bend. Its arc follows from chord and radius: 2 asin(1414.2 / 2000) is 90
    // degrees, and 1000 x pi / 2 = 1570.8. Taking the chord as the length would list -1.414E+04
    // instead of -1.571E+04.
    store.BeamType[4] = 2;
    store.ElemBendRadius[4] = 1000;
    // With the section area of 1000 this makes the mass per length 1. It stays for the shell
    // below, whose material line therefore shows 1.000E-03.
    store.MatDensity[1] = 0.001f;
    store.AccelZ = -10;
    // Inside the load task this option keeps the header and the loads and drops connectivity,
    // section and material.
    session.EQOptions[1] = 1;
    const Texts bend{
        "Model Name:frame  Date:12/12/202609:05:07       ELEMENT NUMBER  4 ",
        "",
        "ELEMENT LOAD DATA",
        "                                              Fx         Fy         Fz",
        "Total Self Generated Loads (Global)   0.000E+00  0.000E+00 -1.571E+04",
        "",
        "",
    };
    // The length handed over is the chord between the nodes; the listing has to find the arc
    // itself.
    EXPECT_EQ(List(1, 4, std::sqrt(2.0f) * 1000), bend);

    store.view.LoadEngUnits = 1;
    store.ElemMat[5] = 1;
    store.FacePressCount = 2;
    // Face -1 lists as 1, without its sign, and the second column is the direction. The values
    // count from 1 and are divided by 1000: 2000 shows as 2.00 and 500 as 0.50.
    store.FacePressElem[1] = 5, store.FacePressFace[1] = -1, store.FacePressDir[1] = 3;
    store.FacePressValue(1, 1) = 2000, store.FacePressValue(2, 1) = 2000;
    store.FacePressElem[2] = 5, store.FacePressFace[2] = 2, store.FacePressDir[2] = 1;
    store.FacePressValue(1, 2) = 500;
    const Texts loadsOnly{
        "Model Name:frame  Date:12/12/202609:05:07       ELEMENT NUMBER  5 ",
        "SOLID FACE/EDGE LOADS",
        "Face Type               P1         P2         P3         P4",
        "                        kN/        kN/        kN/        kN/",
        "1     3                   2.00       2.00       0.00       0.00",
        "2     1                   0.50       0.00       0.00       0.00",
    };
    EXPECT_EQ(List(2, 5), loadsOnly);
    // The load block stays the same; the shell's own data come back before it. The thickness
    // listed, 1000, equals the value held as the area of section 1.
    session.EQOptions[1] = 0;
    const Texts full{
        "Model Name:frame  Date:12/12/202609:05:07       ELEMENT NUMBER  5 ",
        "Thin Shell  Thickness =  1000 ",
        "Type   Geom Mat    Rotation          Node Connectivity",
        "50-0   1    1       0.00          1        2        8        3",
        "Offset = 0 ",
        "CO Constant = 0 ",
        "ELEMENT MATERIAL PROPERTIES",
        "Code    Name      E         G        Dens      Poiss   Co.Exp  Yield Stress  Ultimate",
        "1    STEEL     2.000E+05  8.000E+04  1.000E-03 0.300  1.200E-05  3.550E+02  4.900E+02",
        "SOLID FACE/EDGE LOADS",
        "Face Type               P1         P2         P3         P4",
        "                        kN/        kN/        kN/        kN/",
        "1     3                   2.00       2.00       0.00       0.00",
        "2     1                   0.50       0.00       0.00       0.00",
    };
    EXPECT_EQ(List(2, 5), full);
}

// Each figure that divides by a length or a radius, or looks up a code, meets a value here that it
// cannot use, and the listing must still be complete.
TEST_F(ElementQueryLoadsTest, CodesOutsideTheTablesAndZeroLengthsListZeros)
{
    // A rigid link's material -1, a section code beyond the arrays, a bend
    // of zero radius and an element of zero length: zeros, never "nan" or
    // "inf".
    Element(6, 1, 1);
    // Material -1 and section 900 have no entry to read, so a lookup must check the code before it
    // indexes.
    store.ElemMat[6] = -1;
    store.ElemGeom[6] = 900;
    // The radius is left unset, so the arc cannot be had from chord / radius; the acceleration
    // below makes the self weight ask for it.
    store.BeamType[6] = 2;
    store.AccelZ = -10;
    store.DistLoadCount = 1;
    // A projected load needs the direction of the element, which two ends at the same node do not
    // give.
    store.DistLoadElem[1] = 6, store.DistLoadCode[1] = 3;
    store.DistLoadValue(1, 1) = 10;
    session.EQOptions[0] = 1;
    const std::string text = views::ElementListing(session, {1, 6, 0, when});
    // The raw text is searched for each spelling, so a bad figure is found in whatever column it
    // stands.
    for (const char* bad : {"nan", "NaN", "inf", "Inf"}) {
        EXPECT_EQ(text.find(bad), std::string::npos) << bad;
    }
    const Texts lines = ListingLines(text);
    // Two lines are checked whole, to show that the zeros are printed and the lines not left out.
    // Both stiffnesses divide by the length, which is 0 here.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Stiffness   Axial 0.000E+00    Flexural Cantilever (Major Axis)  0.000E+00"),
              lines.end());
    // The code is listed as given, -1, followed by a blank name of eight characters and zeros for
    // the values.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "-1   " + std::string(8, ' ') +
                            "  0.000E+00  0.000E+00  0.000E+00 0.000  0.000E+00  0.000E+00  0.000E+00"),
              lines.end());
}

// The uniform loads of the element's code of both kinds add into one total:
// element 4 runs at 45 degrees in X-Y, 1000 sqrt 2 long and 1000 projected
// normal to X or Y. X as given 1 per length: 1414.2; Y projected -3 per
// projected length: -3000.
TEST_F(ElementQueryLoadsTest, PropertyLoadsOfBothKindsAddIntoTheTotal)
{
    store.view.LoadEngUnits = 0;
    // Read from the element, so the loads go to the code it really uses.
    const int code = store.ElemGeom[4];
    // The table must reach the projected values before one is written; a failed check ends the
    // test here.
    ASSERT_TRUE(store.PropUDL.InRange(4, code));
    store.PropUDL(0, code) = 1;
    // Index 0 acts in X per true length and index 4 in Y per projected length. Had Y been taken
    // over the true length as well, the total would be -4243 and not -3000.
    store.PropUDL(4, code) = -3;
    const Texts lines = List(1, 4, std::sqrt(2.0f) * 1000);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Total UDL by Prop Code Ref (Global)   1.414E+03 -3.000E+03  0.000E+00"),
              lines.end());
}

// A temperature given is listed, 0 degrees included: the element's own and
// its code's; one not given is not.
TEST_F(ElementQueryLoadsTest, ATemperatureOfZeroGivenIsListed)
{
    // An ambient temperature other than 0 keeps a given 0 apart from it.
    store.AmbientTemp = 20;
    // Builds the listing anew at each call, so it sees the flags as they stand then.
    const auto listed = [&](const std::string& start) {
        const std::string text = views::ElementListing(session, {1, 1, 2000, when});
        return text.find(start) != std::string::npos;
    };
    // With no flag set, neither line may appear; this shows that the flags alone bring them in
    // below.
    EXPECT_FALSE(listed("Thermal & Pressure"));
    EXPECT_FALSE(listed("Temperature by Prop Code Ref"));
    // Only the flag is set and the temperature stays 0, so a test of the value against 0 would
    // miss it.
    store.ElemTempGiven[1] = 1;
    EXPECT_TRUE(listed("Thermal & Pressure"));
    // Looked up by the element's section code and independent of the element's own flag above.
    store.PropTempGiven[store.ElemGeom[1]] = 1;
    EXPECT_TRUE(listed("Temperature by Prop Code Ref"));
}

// Goes through the whole query, which takes no time from the caller. The header then carries the
// current date, so only parts of the text are compared.
TEST_F(ElementQueryTest, QueryWritesTheFileAndShowsItLessItsLastCharacter)
{
    std::string shown;
    // Stands in for the window and keeps the last text it was given. The lambda holds a reference,
    // so `shown` must outlive the queries.
    session.services.ShowQueryText = [&](const std::string& t) { shown = t; };
    views::ElementQuery(session, 3, 1, 0);
    const std::string path = store.ModelPath + shell::kQueryListExt;
    ASSERT_TRUE(std::filesystem::exists(path));
    // Read as bytes, so the CR LF ends reach the comparison unchanged.
    const std::vector<std::uint8_t> bytes = common::ReadAllBytes(path);
    const std::string file(bytes.begin(), bytes.end());
    // Keeps size() - 2 below from wrapping round on an empty file.
    ASSERT_GE(file.size(), 2u);
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
    // The window gets the text without its final LF, so it still ends in a CR.
    EXPECT_EQ(shown, file.substr(0, file.size() - 1));
    EXPECT_NE(shown.find("COUPLE ELEMENT NUMBER  1 "), std::string::npos);

    // A second query replaces the listing.
    views::ElementQuery(session, 1, 1, 2000);
    EXPECT_NE(shown.find("ELEMENT NUMBER  1 \r\n    Connectivity"), std::string::npos);
    // The couple's text is gone, so the second listing was not added to the first.
    EXPECT_EQ(shown.find("COUPLE"), std::string::npos);
    // A query that could write its file tells the user nothing.
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(ElementQueryTest, AListingThatCannotBeWrittenIsStillShownAndTheUserTold)
{
    std::string shown;
    session.services.ShowQueryText = [&](const std::string& t) { shown = t; };
    // The folder "missing" is never made, so the listing has no place to be written.
    store.ModelPath = (folder.Path() / "missing" / "frame").string();
    views::ElementQuery(session, 1, 1, 2000);
    // One message, not one for each line or attempt; the check also guards the index below.
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find("could not be written"), std::string::npos);
    // The hoop stress lines close the listing of a tube, so finding them shows that the text did
    // not stop at the failed write.
    EXPECT_NE(shown.find("Hoop Stress"), std::string::npos);
    // The query must not make the folder on its own.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
}

}  // namespace
