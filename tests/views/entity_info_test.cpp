// The entity information lines of the status bar: the node query with its
// distance and differences, the element, couple, offset and pipework lines,
// compared as the bar lays them out in character columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/pipe_params.h"
#include "app/views/entity_info.h"
#include "app/views/pick_services.h"
#include "common/model_names.h"
#include "tests/common/temp_folder.h"
#include "tests/draw/draw_fixture.h"
#include "tests/views/quiet_pick_services.h"

namespace {

using Texts = std::vector<std::string>;

const char* kNodeTitle = " Node   CSYS   Group           X             Y            Z";
// The title has passed column 58, so the previous-node titles go to that
// column of the next line.
const char* kPrevTitle =
    "                                                          Prev Node       DistFrom        DX          "
    "DY         DZ";
const char* kElemTitle =
    "Elem  Group   Nod1    Nod2   Nod3      Rot       Length      Geom            Tapered    Mat   RelZ  "
    "RelY  Type    "
    "CO";

class EntityInfoTest : public drawtest::DrawFixture {
protected:
    EntityInfoTest()
    {
        // Node 12 is given in system 2 (cylindrical), group 3.
        Node(12, 3, 4, 2);
        store.NodeCsys[12] = 2;
        store.NodeLocal(1, 12) = 5, store.NodeLocal(2, 12) = 30, store.NodeLocal(3, 12) = 2;
        store.NodeGroup[12] = 3;
        store.CoordSysTable(2, 0) = 1;
        Global(7, 6, 8, 2);
        Global(1, 0, 0, 0);
        Global(2, 3, 4, 0);
        Global(3, 3, 9, 0);
        Global(9, 6, 8, 0);
        store.ModelPath = (folder.Path() / "frame").string();
    }
    // A node in global coordinates (its own system 0).
    void Global(int n, float x, float y, float z)
    {
        Node(n, x, y, z);
        store.NodeLocal(1, n) = x, store.NodeLocal(2, n) = y, store.NodeLocal(3, n) = z;
    }
    Texts QueryNode(int label)
    {
        std::int16_t n = std::int16_t(-label);
        info.ShowNodeInfo(n);
        return views::StatusBarTexts(session.StatusBar);
    }
    Texts QueryElement(int label, std::int16_t kind = 1)
    {
        std::int16_t n = std::int16_t(-label);
        info.ShowElementInfo(n, kind);
        return views::StatusBarTexts(session.StatusBar);
    }
    model::MdlSharedParams& Shared() { return session.Interpreter().shared; }

    testing_support::TempFolder folder;
    viewstest::QuietPickServices none;
    views::EntityInfo info{session, g, none};
};

TEST_F(EntityInfoTest, NodeQueriesMeasureFromThePreviousNode)
{
    // First query: the node in its own system (12 in system 2 of kind 1,
    // group 3, the Part's column example), no previous node.
    const Texts first{kNodeTitle, " 12      2 - 1    3      5.0000    30.0000    2.0000    "};
    EXPECT_EQ(QueryNode(12), first);
    // The same node again keeps the bar and the previous node.
    EXPECT_EQ(QueryNode(12), first);
    EXPECT_EQ(session.EditNode[0], 12);
    // Node 7 against node 12 in global axes: distance 5 from (3, 4, 2) to
    // (6, 8, 2), differences 3, 4, 0.
    EXPECT_EQ(QueryNode(7),
              (Texts{kNodeTitle, kPrevTitle,
                     " 7       0 - 0    0      6.0000    8.0000    2.0000            12       5.0000       "
                     "3.0000    4.0000    0.0000    "}));
    EXPECT_FLOAT_EQ(session.NodeDistance, 5);
    EXPECT_EQ(session.EditNode[1], 12);
    // In a non-global active system the differences are taken in the nodes'
    // own coordinates (5, 30, 2 less 6, 8, 2), the distance stays global.
    store.input.ActCsys = 2;
    QueryNode(12);
    EXPECT_FLOAT_EQ(Shared().TranslateX, -1);
    EXPECT_FLOAT_EQ(Shared().TranslateY, 22);
    EXPECT_FLOAT_EQ(Shared().TranslateZ, 0);
    EXPECT_FLOAT_EQ(session.NodeDistance, 5);
    EXPECT_FLOAT_EQ(store.input.NodeInputY, 30);
}

TEST_F(EntityInfoTest, OriginQueryMeasuresFromTheOriginItself)
{
    QueryNode(7);
    // Node slot 0 holds something else (a marker of an earlier preview).
    store.NodeX[0] = 99, store.NodeY[0] = 99, store.NodeZ[0] = 99;
    store.input.ActCsys = 1;  // cylindrical about the global origin
    QueryNode(store.MaxNodes + 1);
    EXPECT_EQ(session.EditNode[0], 0);
    EXPECT_FLOAT_EQ(session.NodeDistance, std::sqrt(104.0f));  // (6, 8, 2) to (0, 0, 0)
    // The next node measures from the origin, not from the stale slot.
    store.input.ActCsys = 0;
    session.EditNode[0] = 0;  // as after the origin: no previous node label
    QueryNode(2);
    EXPECT_FLOAT_EQ(session.NodeDistance, 5);  // (3, 4, 0) from (0, 0, 0)
}

TEST_F(EntityInfoTest, ShortCutQueryFillsTheAlignmentValuesFromTheNodeShown)
{
    session.PickedNode = 12;  // the last pick in a view
    QueryNode(7);
    EXPECT_EQ(session.AlignNodeCoords, (std::array<float, 3>{6, 8, 2}));
}

TEST_F(EntityInfoTest, ElementAndCoupleLines)
{
    store.GeomKind[1] = "UB ";
    store.GeomDesig[1] = 305;
    Element(5, 1, 2);
    store.ElemGroup[5] = 2;
    Element(6, 2, 3);
    store.ElemGeom[6] = -1;  // a rigid link
    // Bends: one whose nodes lie on one line, one of a quarter circle.
    store.GeomKind[2] = "PIP";
    store.GeomOD[2] = 100, store.GeomWall[2] = 5, store.GeomType[2] = 10;
    Element(8, 1, 2);
    store.ElemNode3[8] = 9, store.ElemGeom[8] = 2, store.BeamType[8] = 2, store.ElemBendRadius[8] = 1.5f;
    Global(20, 1, 0, 0), Global(21, 0, 1, 0), Global(22, 1, 1, 0);
    Element(10, 20, 21);
    store.ElemNode3[10] = 22, store.BeamType[10] = 3;
    // A gap couple from node 2 to ground.
    Couple(3, 2, 2);
    store.CoupleGroup[3] = 4, store.CoupleF1[3] = 7;
    store.StabStiff(1, 1) = 1500, store.StabStiff(6, 1) = 0.25f, store.StabFlag[1] = 10;

    const struct {
        int label;
        std::int16_t kind;
        Texts lines;
    } cases[] = {
        // Node 3 of 0 leaves the Nod3 column empty.
        {5,
         1,
         {kElemTitle,
          " 5       2    1      2             0.0       5.000       1   UB    305                    1      "
          "0 "
          "    0        0           0 "}},
        {6, 1, {kElemTitle, " 6       0    2      3             0.0       5.000      -1   Rigid"}},
        {8,
         1,
         {kElemTitle,
          " 8       0    1      2      9      0.0       5.000       2   PIP  100.0 5.                1      "
          "0 "
          "    0        2 (10)      0    Bend Radius = 1.5    Angle = 0.00",
          "   Compression Only"}},
        {3,
         2,
         {"SpCp  Group   Nod1  Nod2   Rot      RefElem   CSys  StiffCode     K1           K2           K3    "
          "  "
          "     K4           K5           K6     Type  CO",
          " 3      4     2     2      0.0       7       0         1   1.50E03  0.00E00  0.00E00  0.00E00  "
          "0.00E00 "
          " 2.50E-01    10     0    Compressive Gap"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QueryElement(c.label, c.kind), c.lines) << c.label;
    }
    EXPECT_FLOAT_EQ(info.ElemQueryLength, 5);
    QueryElement(10);
    EXPECT_NE(views::StatusBarTexts(session.StatusBar)[1].find("Angle = 90.00"), std::string::npos);
}

TEST_F(EntityInfoTest, ElementQueryAsksForTheListingWhileTheWindowIsOpen)
{
    Element(5, 1, 2);
    Couple(3, 2, 2);
    std::vector<std::pair<int, int>> listed;
    info.ElementQuery = [&](std::int16_t kind, std::int16_t label) { listed.emplace_back(kind, label); };
    QueryElement(5);
    session.ElemQueryOpen = 1;
    QueryElement(5);
    QueryElement(3, 2);
    EXPECT_EQ(listed, (std::vector<std::pair<int, int>>{{1, 5}, {3, 3}}));
}

TEST_F(EntityInfoTest, OffsetLineShowsTheEndsThatHaveOffsets)
{
    store.OffsetFile =
        common::RecordFile(folder / "frame.~OF", model::kElemOffsetRecordLength, common::OpenMode::Truncate);
    Element(5, 1, 2);
    Element(6, 2, 3);
    model::ElemOffsetRecord r;
    r.End2DY = -1.5f, r.End2DZ = 250;
    model::AccessElemOffsets(store, 1, 5, 2, r);
    store.ElemOffsetCode[5] = 2;
    info.ShowOffsetInfo(5);
    EXPECT_EQ(views::StatusBarTexts(session.StatusBar)[1],
              " 5                                                        2                  0.0         -1.5 "
              "     250.0");
    // An element without offsets leaves the bar as it was.
    const auto before = session.StatusBar;
    info.ShowOffsetInfo(6);
    EXPECT_EQ(views::StatusBarTexts(session.StatusBar), views::StatusBarTexts(before));
    store.OffsetFile.Close();
}

TEST_F(EntityInfoTest, PipeworkLineNamesTheFitting)
{
    Element(5, 1, 2);
    Element(6, 2, 3);
    store.ElemHasPipeParams[5] = 1;
    store.ElemHasPipeParams[6] = 1;  // beyond the end of the file: zeros
    const struct {
        std::int16_t type, end;
        const char* line;
    } cases[] = {
        {4, 1,
         " 5     MITRE4    1(1)        1.0       2.25      0.0                 0.0                     22.5"},
        {7, 2,
         " 5     Tee 7     2(2)        1.0       2.25      0.0                 0.0                     22.5"},
        {18, 0,
         " 5     UserDef18 0           1.0       2.25      0.0                 0.0                     22.5"},
    };
    for (const auto& c : cases) {
        {
            common::RecordFile xep = model::OpenPipeParamFile(common::ModelFile(store.ModelPath, ".XEP"),
                                                              common::OpenMode::Truncate);
            model::WritePipeParams(xep, 5, {c.type, c.end, 1, 2.25f, 0, 0, 22.5f});
        }
        info.ShowPipeCoeffInfo(5);
        EXPECT_EQ(views::StatusBarTexts(session.StatusBar)[1], c.line) << c.type;
    }
    info.ShowPipeCoeffInfo(6);
    EXPECT_EQ(
        views::StatusBarTexts(session.StatusBar)[1],
        " 6     BEND0     0           0.0       0.0       0.0                 0.0                     0.0");
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(EntityInfoTest, ViewServicesRunTheQueriesByName)
{
    views::ViewPickServices x(session, g);
    views::InstallEntityInfo(session, g, x);
    Element(5, 1, 2);
    store.ElemHasPipeParams[5] = 1;
    {
        common::RecordFile xep =
            model::OpenPipeParamFile(common::ModelFile(store.ModelPath, ".XEP"), common::OpenMode::Truncate);
        model::WritePipeParams(xep, 5, {4, 1, 1, 2.25f, 0, 0, 22.5f});
    }
    // The short-cut commands pass minus the label; the element pick runs
    // the pipework line on the element it left in PickedLabel.
    x.Call("ShowNodeInfo", {-12});
    EXPECT_EQ(session.EditNode[0], 12);
    x.Call("ShowElementInfo", {-5, 1});
    EXPECT_EQ(views::StatusBarTexts(session.StatusBar)[0], kElemTitle);
    session.PickedLabel = 5;
    x.Call("ShowPipeCoeffInfo");
    EXPECT_NE(views::StatusBarTexts(session.StatusBar)[1].find("MITRE4"), std::string::npos);
    EXPECT_TRUE(prompter.Messages().empty());  // nothing "not available"
}

}  // namespace
