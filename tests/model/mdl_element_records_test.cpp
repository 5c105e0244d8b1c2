// Element, couple, offset and pipe parameter records of the definition
// language: the chain of active defaults, labels and capacities, merge
// offsets, and the records written to the offset and pipe parameter files.
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/pipe_params.h"
#include "app/model/store/store_records.h"
#include "common/prompter.h"
#include "common/records.h"
#include "tests/common/temp_folder.h"
#include "tests/model/mdl_test_support.h"

namespace {

using testing_support::Fingerprint;
using testing_support::TempFolder;

// The interpreter over a small store, with the offset scratch file and the
// pipe parameter file open as they are while a text is interpreted.
class MdlElementTest : public testing_support::MdlTest {
protected:
    MdlElementTest()
    {
        store.OffsetFile = common::RecordFile(folder / "rack.~OF", model::kElemOffsetRecordLength,
                                              common::OpenMode::Truncate);
        store.PipeParamFile = common::RecordFile(folder / "rack.XEP", model::kPipeParamRecordLength,
                                                 common::OpenMode::Truncate);
    }

    void Node(int n, float x, float y, float z)
    {
        in.StoreNode(std::int16_t(n), in.PlaceNode(0, x, y, z), 0);
    }

    // The line must be refused, with a reason, and leave the model as it was.
    void ExpectRefused(std::string_view line)
    {
        const std::string before = Fingerprint(store);
        const std::size_t errors = in.Errors().size();
        EXPECT_FALSE(Run(line)) << line;
        ASSERT_EQ(in.Errors().size(), errors + 1) << line;
        EXPECT_FALSE(LastReason().empty());
        EXPECT_EQ(Fingerprint(store), before) << line;
    }

    // Element 1 on nodes 1 and 2 (node 5 stands apart), with geometric and
    // material code 1 defined.
    void OneElement()
    {
        for (const int n : {1, 2, 5}) {
            Node(n, float(n), 0, 0);
        }
        store.GeomCount = 1;
        store.MatCount = 1;
        RunAll({"E,1,1,2,0,0,1,1"});
    }

    // A typed line is refused at once for `reason` (`unchanged` then checks
    // what it must leave); a line of a text is taken and named once the
    // text has been read.
    void ExpectJudgedAsEntry(std::string_view line, const std::string& reason,
                             const std::function<void()>& unchanged = {})
    {
        in.TypedEntry = true;
        ExpectRefused(line);
        EXPECT_NE(LastReason().find(reason), std::string::npos) << LastReason();
        if (unchanged) {
            unchanged();
        }
        in.TypedEntry = false;

        in.TextEntry = true;
        const std::size_t errors = in.Errors().size();
        EXPECT_TRUE(Run(line));
        EXPECT_EQ(in.CheckNamedNodes(), 1);
        EXPECT_EQ(in.Errors().size(), errors + 1);
        EXPECT_NE(LastReason().find(reason), std::string::npos) << LastReason();
        in.TextEntry = false;
    }

    TempFolder folder;
};

TEST_F(MdlElementTest, LineElementTakesAndSetsTheActiveDefaults)
{
    RunAll({"E,1,1,2,0,90,5,2", "E,2,2,3", "E"});
    // The second element inherits section, material and rotation.
    EXPECT_EQ(store.ElemGeom[2], 5);
    EXPECT_EQ(store.ElemMat[2], 2);
    EXPECT_EQ(store.ElemRot[2], 90.0f);
    // Without nodes an element joins the current node to the next label.
    EXPECT_EQ(store.ElemNode1[3], 3);
    EXPECT_EQ(store.ElemNode2[3], 4);
    EXPECT_EQ(in.CurNode, 4);
    EXPECT_EQ(store.ElementCount, 3);
    EXPECT_EQ(store.ElemType[3], 0);
    EXPECT_EQ(store.ElemVisible[3], 1);

    // Geometric code 0 means "the active one"; a release or rotation of 0 is a value.
    store.input.ActRelZ = 2;
    RunAll({"E,4,4,5,0,0,0,2,0,1"});
    EXPECT_EQ(store.ElemGeom[4], 5);
    EXPECT_EQ(store.ElemRot[4], 0.0f);
    EXPECT_EQ(store.ElemRelZ[4], 0);
    EXPECT_EQ(store.ElemRelY[4], 1);
    EXPECT_EQ(store.input.ActRelY, 1);

    // Label 0 twice makes two elements after the highest in use.
    RunAll({"E,0,6,7", "E,0,7,8"});
    EXPECT_EQ(store.ElemNode1[5], 6);
    EXPECT_EQ(store.ElemNode1[6], 7);
    EXPECT_EQ(store.ElementCount, 6);
    EXPECT_EQ(in.ActiveView->ElemTo, 6);

    // Every field given: a bend with its type, CO value, radius and taper.
    RunAll({"E,7,8,9,3,15,4,3,1,2,6,2,1,.5"});
    EXPECT_EQ(store.ElemNode3[7], 3);
    EXPECT_EQ(store.ElemTaper[7], 6);
    EXPECT_EQ(store.BeamType[7], 2);
    EXPECT_EQ(store.ElemCon[7], 1);
    EXPECT_EQ(store.ElemBendRadius[7], 0.5f);
    EXPECT_EQ(store.input.ActType, 2);
    EXPECT_EQ(store.input.ActF13, 0.5f);
    // The taper code has no default of its own.
    RunAll({"E,8,9,10"});
    EXPECT_EQ(store.ElemTaper[8], 0);
    EXPECT_EQ(store.BeamType[8], 2);
    EXPECT_EQ(store.ElemBendRadius[8], 0.5f);
}

TEST_F(MdlElementTest, ElementLinesBeyondTheTablesAreRefused)
{
    const std::string cap = std::to_string(store.MaxElems);
    ExpectRefused("E," + std::to_string(store.MaxElems + 1) + ",1,2");
    ExpectRefused("E,1,1," + std::to_string(store.MaxNodes + 1));
    ExpectRefused("E,1,1,2,0,0," + std::to_string(store.MaxProps + 1));
    ExpectRefused("E,1,1,2,0,0,1,1,0,0,0,0,99");  // CO value beyond the constant tables
    ExpectRefused("S,1,50,11,1,2,3,4,5,6,7,8,9,10,11");
    ExpectRefused("S,1,50,0");
    ExpectRefused("S,1,20,3,1,2,3");  // not a type with a node list
    ExpectRefused("EN,1,3,0,0," + std::to_string(store.MaxNodes + 1));

    // At the capacity an automatic label is refused and the counter stays.
    RunAll({"E," + cap + ",1,2", "SC," + std::to_string(store.MaxCouples) + ",1,2"});
    ExpectRefused("E,0,2,3");
    ExpectRefused("SC,0,1,2,0,0,1");
    EXPECT_EQ(store.ElementCount, store.MaxElems);
    EXPECT_EQ(store.CoupleCount, store.MaxCouples);
}

TEST_F(MdlElementTest, ElementsOfATypeTheLibraryDoesNotFormAreRefused)
{
    // Such an element would get no stiffness, and the solver would then blame
    // a node or another element.
    RunAll({"E,1,1,2,0,0,1,1"});
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"E,2,2,5,0,0,1,1,0,0,0,99", "element type 99 is no line element type"},
        {"E,2,2,5,0,0,1,1,0,0,0,50", "element type 50 is no line element type"},
        {"S,3,45,3,1,2,5", "element type 45 is not one the element library forms"},
        {"EMOD,1,1,1,3,99", "element type 99 is no line element type"},
    };
    for (const Case& c : cases) {
        ExpectRefused(c.line);
        EXPECT_NE(LastReason().find(c.reason), std::string::npos) << LastReason();
    }
    RunAll({"E,2,2,5,0,0,1,1,0,0,0,3", "S,3,40,3,1,2,5", "EMOD,1,1,1,3,2"});
    EXPECT_EQ(store.BeamType[2], 3);
    EXPECT_EQ(store.ElemType[3], 40);
    EXPECT_EQ(store.BeamType[1], 2);
}

// A CO value names a set of the integer constant table, by one rule for every
// record that writes one (E, S and EMOD 4): a typed line naming a set the
// model does not define is refused at once and changes nothing; a line of a
// text is refused once the text is read; a defined set is taken.
TEST_F(MdlElementTest, EveryRecordWritingACoValueTakesOnlyADefinedSet)
{
    OneElement();
    const struct {
        const char* line;
        int element;  // the one given the value
        int actCon;   // the default CO value (ACTCON) the line may take
    } rows[] = {
        {"E,3,1,2,0,0,1,1,0,0,0,0,7", 3, 0},
        {"S,3,40,3,1,2,5,1,1,0,0,0,7", 3, 0},
        {"EMOD,1,1,1,4,7", 1, 0},
        {"E,3,1,2", 3, 7},
        {"E,3,1,2,0,0,1,1,0,0,0,0,-1", 3, 7},
        {"S,3,40,3,1,2,5", 3, 7},
    };
    const std::string reason = "CO value 7 names no integer constant set: the model has none";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        store.input.ActCon = std::int16_t(row.actCon);
        store.IntConstCount = 0;
        ExpectJudgedAsEntry(row.line, reason);
        store.ElemCon[row.element] = 0;

        store.IntConstCount = 7;
        in.TypedEntry = true;
        EXPECT_TRUE(Run(row.line)) << LastReason();
        in.TypedEntry = false;
        EXPECT_EQ(store.ElemCon[row.element], 7);
        store.ElemCon[row.element] = 0;
    }
    store.input.ActCon = 0;
}

// The default CO value and the codes EMOD gives name what the model defines,
// as those an E line writes do: a typed line is refused, a line of a text
// named once the text is read.
TEST_F(MdlElementTest, DefaultsAndModifiedCodesNameWhatTheModelDefines)
{
    OneElement();
    const struct {
        const char* line;
        const char* reason;
    } rows[] = {
        {"ACTCON,9", "CO value 9 names no integer constant set: the model has none"},
        {"EMOD,1,1,1,1,9", "geometric code 9 is not defined: the model has codes 1 to 1"},
        {"EMOD,1,1,1,2,9", "material code 9 is not defined: the model has codes 1 to 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        ExpectJudgedAsEntry(row.line, row.reason, [&] {
            EXPECT_EQ(store.input.ActCon, 0);
            EXPECT_EQ(store.ElemGeom[1], 1);
            EXPECT_EQ(store.ElemMat[1], 1);
        });
        store.input.ActCon = 0;
        store.ElemGeom[1] = 1;
        store.ElemMat[1] = 1;
    }
}

TEST_F(MdlElementTest, NewNodeElementsFromCoordinatesAndIncrements)
{
    Node(1, 0, 0, 0);
    RunAll({"ACTN,1", "ACTGEOM,3", "ACTROT,30", "EN,,3,0,0", "ENR,,3"});
    EXPECT_EQ(store.NodeCount, 3);
    EXPECT_EQ(store.NodeX[2], 3.0f);
    EXPECT_EQ(store.NodeX[3], 6.0f);
    EXPECT_EQ(store.NodeDefined[3], -1);
    EXPECT_EQ(store.ElemNode1[1], 1);
    EXPECT_EQ(store.ElemNode2[1], 2);
    EXPECT_EQ(store.ElemNode1[2], 2);
    EXPECT_EQ(store.ElemNode2[2], 3);
    EXPECT_EQ(store.ElemGeom[2], 3);
    EXPECT_EQ(store.ElemRot[2], 30.0f);
    EXPECT_EQ(in.CurNode, 3);
    EXPECT_EQ(store.input.CmdInputX, 6.0f);

    // EN takes the current point's coordinate for a field it leaves out.
    RunAll({"EN,10,,4,,20"});
    EXPECT_EQ(store.NodeX[20], 6.0f);
    EXPECT_EQ(store.NodeY[20], 4.0f);
    EXPECT_EQ(store.ElemNode1[10], 3);
    EXPECT_EQ(store.ElementCount, 10);
}

TEST_F(MdlElementTest, NodeListElementsKeepTheirWrittenValues)
{
    RunAll({"S,5,50,4,1,2,3,4,3,1"});
    EXPECT_EQ(store.ElemType[5], 50);
    EXPECT_EQ(store.ElemNodeCount[5], 4);
    EXPECT_EQ(store.ElemNodes(4, 5), 4);
    EXPECT_EQ(store.ElemNode1[5], 0);
    EXPECT_EQ(store.ElemNode2[5], 0);
    EXPECT_EQ(store.ElemGeom[5], 3);
    EXPECT_EQ(store.input.ActGeom, 3);

    // With other active defaults, a record as the writer puts it (every
    // field written, some 0, one a fraction, one negative) reads back as written.
    store.input.ActRot = 30;
    store.input.ActFENodeVal = 4;
    store.input.ActFEVal2 = 2.5f;
    store.input.ActCon = 3;
    RunAll({"S, 6 ,40,3,1,2,3,3,1,0,0,.5,0", "S,7,40,3,1,2,3,3,1,-15,-2,-.25,0"});
    EXPECT_EQ(store.ElemRot[6], 0.0f);
    EXPECT_EQ(store.ElemRelZ[6], 0);
    EXPECT_EQ(store.ElemF14[6], 0.5f);
    EXPECT_EQ(store.ElemCon[6], 0);
    EXPECT_EQ(store.ElemRot[7], -15.0f);
    EXPECT_EQ(store.ElemRelZ[7], -2);
    EXPECT_EQ(store.ElemF14[7], -0.25f);

    // Fields left out take the active defaults, which the last S line set.
    RunAll({"S,8,,2,7,8"});
    EXPECT_EQ(store.ElemType[8], 40);
    EXPECT_EQ(store.ElemRot[8], -15.0f);
    EXPECT_EQ(store.ElemRelZ[8], -2);
    EXPECT_EQ(store.ElemF14[8], -0.25f);
    EXPECT_EQ(store.ElemGeom[8], 3);
    EXPECT_EQ(store.ElemNodes(3, 8), 0);
    EXPECT_EQ(in.CurNode, 0);  // S leaves the current node alone
}

TEST_F(MdlElementTest, CouplesTakeNoDefaultsFromWrittenValues)
{
    in.CurNode = 4;
    store.input.ActRot = 45;
    RunAll({"SC,1,7,7,0,0,2", "SC", "SC,3,1,2,-30"});
    // Equal nodes: a couple to ground.
    EXPECT_EQ(store.CoupleNode1[1], 7);
    EXPECT_EQ(store.CoupleNode2[1], 7);
    EXPECT_EQ(store.CoupleRot[1], 0.0f);
    EXPECT_EQ(store.CoupleProp[1], 2);
    // No nodes: the current node (node 2 of the last couple) to the next.
    EXPECT_EQ(store.CoupleNode1[2], 7);
    EXPECT_EQ(store.CoupleNode2[2], 8);
    EXPECT_EQ(store.CoupleRot[2], 45.0f);
    // A couple without a reference element has none; a negative rotation is a value.
    EXPECT_EQ(store.CoupleF1[2], 0);
    EXPECT_EQ(store.CoupleF2[2], 0);
    EXPECT_EQ(store.CoupleRot[3], -30.0f);
    EXPECT_EQ(store.CoupleCount, 3);
    EXPECT_EQ(store.input.ActRot, 45.0f);
    EXPECT_EQ(in.CurNode, 2);

    ExpectRefused("SC,4,1,2,0," + std::to_string(store.MaxElems + 1));
    ExpectRefused("SC,4,1,2,0,0,1,21");
}

TEST_F(MdlElementTest, PasteShiftsLabelsOnceAndKeepsTheBuffersOwnNumbers)
{
    RunAll({"E,1,1,2", "E,2,2,3", "SC,1,1,1,0,0,1", "SC,2,2,2,0,0,1"});
    in.MergeMode = 1;
    in.MergeNodeOffset = 3;
    in.MergeElemOffset = 2;
    in.MergeCoupleOffset = 2;
    in.MergeGeomOffset = 4;
    in.MergeStabOffset = 1;
    RunAll({"E,1,1,2,0,0,2,1", "E,0,0,0,0,0,-1,1", "SC,1,1,2,0,1,1", "SC,0,2,2,0,0,1"});

    EXPECT_EQ(store.ElemNode1[3], 4);
    EXPECT_EQ(store.ElemNode2[3], 5);
    EXPECT_EQ(store.ElemGeom[3], 6);
    // A free label follows the elements pasted so far; a rigid link stays rigid.
    EXPECT_EQ(store.ElementCount, 4);
    EXPECT_EQ(store.ElemNode1[4], 5);
    EXPECT_EQ(store.ElemNode2[4], 6);
    EXPECT_EQ(store.ElemGeom[4], -1);
    EXPECT_EQ(store.CoupleF1[3], 3);
    EXPECT_EQ(store.CoupleProp[3], 2);
    // The automatic couple label is the next free one, not shifted again.
    EXPECT_EQ(store.CoupleCount, 4);
    EXPECT_EQ(store.CoupleNode1[4], 5);
    // The current node and defaults stay in the buffer's numbering.
    EXPECT_EQ(in.CurNode, 2);
    EXPECT_EQ(store.input.ActGeom, -1);

    // A pasted deletion acts on the pasted items, by label or by group,
    // never on the model's own.
    RunAll({"EDEL,1", "SCDEL,1,2"});
    EXPECT_EQ(store.ElemNode1[3], 0);
    EXPECT_EQ(store.ElemNode1[1], 1);
    EXPECT_EQ(store.CoupleNode1[3], 0);
    EXPECT_EQ(store.CoupleNode1[4], 0);
    EXPECT_EQ(store.CoupleNode1[1], 1);
    EXPECT_EQ(store.CoupleNode1[2], 2);
    RunAll({"EDEL,0"});
    EXPECT_EQ(store.ElemNode1[4], 0);
    EXPECT_EQ(store.ElemNode1[2], 2);
}

TEST_F(MdlElementTest, DeleteAndModifyByRangeOrGroup)
{
    RunAll({"E,1,1,2", "E,2,2,3", "E,3,3,4", "EGROUP,2", "E,4,4,5", "E,5,5,6", "SC,1,1,2", "SC,2,3,4"});
    RunAll({"EDEL,1,3,2", "EDEL,-2"});
    for (int e : {1, 3, 4, 5}) {
        EXPECT_EQ(store.ElemNode1[e], 0) << e;
        EXPECT_EQ(store.ElemNode2[e], 0) << e;
        EXPECT_EQ(store.ElemVisible[e], 0) << e;
    }
    EXPECT_EQ(store.ElemNode1[2], 2);
    EXPECT_EQ(store.ElemGeom[1], 0);  // nothing of a deleted element stays on its label
    EXPECT_EQ(store.ElementCount, 5);

    // No fields select group 10101, which holds nothing.
    RunAll({"EDEL"});
    EXPECT_EQ(store.ElemNode1[2], 2);
    RunAll({"EGROUP,0", "E,6,6,7", "EDEL,0"});
    EXPECT_EQ(store.ElemNode1[2], 0);
    EXPECT_EQ(store.ElemNode1[6], 0);

    RunAll({"SCDEL,2"});
    EXPECT_EQ(store.CoupleNode1[2], 0);
    EXPECT_EQ(store.CoupleVisible[2], 0);
    EXPECT_EQ(store.CoupleNode1[1], 1);

    struct Case {
        std::string line;
        int geom, mat, type, con;
    };
    // The deleted element 1 left nothing on its label: both labels take the
    // same codes first.
    RunAll({"EMOD,1,2,1,1,1", "EMOD,1,2,1,2,1"});
    const Case cases[] = {
        {"EMOD,1,2,1,1,4", 4, 1, 0, 0},
        {"EMOD,1,2,1,2,3", 4, 3, 0, 0},
        {"EMOD,1,2,1,3,2", 4, 3, 2, 0},
        {"EMOD,1,2,1,4,5", 4, 3, 2, 5},
    };
    for (const Case& c : cases) {
        RunAll({c.line});
        for (int e : {1, 2}) {  // labels without an element change all the same
            EXPECT_EQ(store.ElemGeom[e], c.geom) << c.line;
            EXPECT_EQ(store.ElemMat[e], c.mat) << c.line;
            EXPECT_EQ(store.BeamType[e], c.type) << c.line;
            EXPECT_EQ(store.ElemCon[e], c.con) << c.line;
        }
    }
    ExpectRefused("EMOD,1,2,1,1");  // no value: nothing is stored
    ExpectRefused("EMOD,1,2,1,1," + std::to_string(store.MaxProps + 1));
    ExpectRefused("EDEL,1," + std::to_string(store.MaxElems + 1));
    ExpectRefused("SCDEL,1," + std::to_string(store.MaxCouples + 1));

    // A couple has a reference element or a system, never both.
    RunAll({"SCMOD,1,1,1,2,3", "SCMOD,1,1,1,3,7"});
    EXPECT_EQ(store.CoupleF1[1], 0);
    EXPECT_EQ(store.CoupleF2[1], 7);
    RunAll({"SCMOD,1,1,1,2,3", "SCMOD,1,1,1,1,4"});
    EXPECT_EQ(store.CoupleF1[1], 3);
    EXPECT_EQ(store.CoupleF2[1], 0);
    EXPECT_EQ(store.CoupleProp[1], 4);
    const std::string before = Fingerprint(store);
    EXPECT_TRUE(Run("SCMOD,1,1,1,4,1"));  // no such attribute: changes nothing
    EXPECT_EQ(Fingerprint(store), before);
    ExpectRefused("SCMOD,1,1,1,3,21");
}

TEST_F(MdlElementTest, OffsetsAreWrittenToTheScratchFile)
{
    RunAll({"E,1,1,2", "E,2,2,3", "EOF,1,3,0,.1,-.2,.3,2,0,0,.5", "EOF,,2,,,,,1,1"});
    const model::ElemOffsetRecord r1 = model::AccessElemOffsets(store, 0, 1);
    EXPECT_EQ(r1.Code, 3);
    EXPECT_EQ(r1.End1RefElem, 0);
    EXPECT_EQ(r1.End1DX, 0.1f);
    EXPECT_EQ(r1.End1DY, -0.2f);
    EXPECT_EQ(r1.End1DZ, 0.3f);
    EXPECT_EQ(r1.End2RefElem, 2);
    EXPECT_EQ(r1.End2DZ, 0.5f);
    EXPECT_EQ(store.ElemOffsetCode[1], 3);
    // Without an element number the offsets go to the highest element.
    const model::ElemOffsetRecord r2 = model::AccessElemOffsets(store, 0, 2);
    EXPECT_EQ(r2.Code, 2);
    EXPECT_EQ(r2.End1DX, 0.0f);
    EXPECT_EQ(r2.End2RefElem, 1);
    EXPECT_EQ(r2.End2DX, 1.0f);
    EXPECT_EQ(store.ElemOffsetCode[2], 2);

    // Pasted offsets follow their elements and reference elements.
    in.MergeMode = 1;
    in.MergeElemOffset = 2;
    RunAll({"EOF,1,1,2,0,1"});
    const model::ElemOffsetRecord r3 = model::AccessElemOffsets(store, 0, 3);
    EXPECT_EQ(r3.Code, 1);
    EXPECT_EQ(r3.End1RefElem, 4);
    // A written 0 names no element: it is not shifted onto element 2 of the open model.
    ExpectRefused("EOF,0,1");
    EXPECT_EQ(store.ElemOffsetCode[2], 2);
    in.MergeMode = 0;

    ExpectRefused("EOF,0,1");
    ExpectRefused("EOF,1,-3");
    ExpectRefused("EOF,1,1," + std::to_string(store.MaxElems + 1));
    // Without its file the record says so and sets no code.
    store.OffsetFile.Close();
    EXPECT_FALSE(Run("EOF,5,1,0,1"));
    EXPECT_EQ(store.ElemOffsetCode[5], 0);
}

// Element 2 runs from (0,0) to (4,3); element 3 has an end offset of 0.5
// along element 2's axis, couple 1 takes element 2's axes and element 2 has
// an offset of its own. Each way of taking the label away leaves the offset
// of element 3 where it stood, in global axes (0.4, 0.3, 0), the couple in
// global axes and nothing of element 2 for the element that takes the label.
TEST_F(MdlElementTest, ARemovedElementReleasesItsAxesAndLeavesNothingOnItsLabel)
{
    const std::vector<std::vector<std::string_view>> ways = {
        {"EDEL,2"},
        {"E,2,2,3"},
        {"EDEL,2,2,1", "E,2,1,3,0,0,1,1"},
    };
    for (const auto& way : ways) {
        store.InitModelStore();
        store.OffsetFile = common::RecordFile(folder / "rack.~OF", model::kElemOffsetRecordLength,
                                              common::OpenMode::Truncate);
        RunAll({"N,1,0,0,0", "N,2,0,3,0", "N,3,4,3,0", "N,4,4,0,0", "E,1,1,2,0,0,1,1", "E,2,1,3,0,0,1,1",
                "E,3,4,3,0,0,1,1", "EOF,2,1,0,0,.1,0", "EOF,3,2,0,0,0,0,2,.5,0,0", "SC,1,2,3,0,2,1"});
        for (std::string_view line : way) {
            RunAll({line});
        }
        const std::string text = std::string(way.front()) + (way.size() > 1 ? " ..." : "");
        const model::ElemOffsetRecord r = model::AccessElemOffsets(store, 0, 3);
        EXPECT_EQ(r.End2RefElem, 0) << text;
        EXPECT_NEAR(r.End2DX, 0.4f, 1e-6) << text;
        EXPECT_NEAR(r.End2DY, 0.3f, 1e-6) << text;
        EXPECT_NEAR(r.End2DZ, 0.0f, 1e-6) << text;
        EXPECT_EQ(store.CoupleF1[1], 0) << text;
        EXPECT_EQ(store.ElemOffsetCode[2], 0) << text;
    }
}

TEST_F(MdlElementTest, PipeParametersAreWrittenToTheirFile)
{
    RunAll({"E,1,4,7", "E,2,7,9", "PPARAM,1,1,3,2.5,1.8,1.5,.6,0", "PDATA,2,12,0", "PDATA,3,6,9"});
    const model::PipeParamRecord p1 = model::ReadPipeParams(store.PipeParamFile, 1);
    EXPECT_EQ(p1.Type, 1);
    EXPECT_EQ(p1.End, 3);
    EXPECT_EQ(p1.KFlex, 2.5f);
    EXPECT_EQ(p1.SifIn, 1.8f);
    EXPECT_EQ(p1.SifOut, 1.5f);
    EXPECT_EQ(p1.BendRadius, 0.6f);
    EXPECT_EQ(store.ElemHasPipeParams[1], 1);
    // PDATA: node 0 stands for both ends; factors left out are 1.
    const model::PipeParamRecord p2 = model::ReadPipeParams(store.PipeParamFile, 2);
    EXPECT_EQ(p2.Type, 12);
    EXPECT_EQ(p2.End, 3);
    EXPECT_EQ(p2.KFlex, 1.0f);
    EXPECT_EQ(p2.SifOut, 1.0f);
    EXPECT_EQ(p2.MitreAngle, 0.0f);
    // A node that is no end of the element is kept as written.
    EXPECT_EQ(model::ReadPipeParams(store.PipeParamFile, 3).End, 9);

    struct Case {
        std::string node;
        int end;
    };
    for (const Case& c : {Case{"4", 1}, Case{"7", 2}, Case{"0", 3}}) {
        RunAll({"PDATA,1,5," + c.node});
        EXPECT_EQ(model::ReadPipeParams(store.PipeParamFile, 1).End, c.end) << c.node;
    }
    EXPECT_EQ(store.ElemHasPipeParams[1], 5);
    ExpectRefused("PPARAM,0,1");
    ExpectRefused("PPARAM,,1");
    ExpectRefused("PPARAM," + std::to_string(store.MaxElems + 1) + ",1");
}

// ---- the example model ----------------------------------------------------------

TEST(MdlExampleElements, InterpretAfterTheExampleNodesAndProperties)
{
    TempFolder folder;
    common::ScriptedPrompter prompter;
    model::ModelStore store;
    std::vector<model::MdlError> errors;
    const std::string examples = std::string(KESTRAV_SOURCE_DIR) + "/examples/";
    model::InterpretModelFile(store, examples + "frame.mdl", folder.Path(), prompter, &errors);
    model::MdlInterpreter in(store, prompter);
    in.InterpretCommandFile(examples + "frame_elements.mdl");
    errors.insert(errors.end(), in.Errors().begin(), in.Errors().end());
    for (const model::MdlError& e : errors) {
        ADD_FAILURE() << e.Message();
    }

    EXPECT_EQ(store.ElementCount, 12);
    EXPECT_EQ(store.CoupleCount, 3);
    struct Line {
        int e, n1, n2, geom, relZ, relY, type;
    };
    const Line lines[] = {
        {1, 1, 2, 1, 0, 0, 0}, {2, 2, 9, 1, 0, 0, 0},    {3, 9, 3, 1, 0, 0, 0},    {4, 4, 3, 1, 0, 0, 0},
        {5, 5, 6, 1, 0, 0, 0}, {6, 8, 7, 1, 0, 0, 0},    {7, 6, 7, 1, 0, 0, 0},    {8, 2, 6, 1, 3, 3, 0},
        {9, 3, 7, 1, 3, 3, 0}, {10, 11, 12, 2, 0, 0, 0}, {11, 12, 13, 2, 0, 0, 3},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.e);
        EXPECT_EQ(store.ElemNode1[l.e], l.n1);
        EXPECT_EQ(store.ElemNode2[l.e], l.n2);
        EXPECT_EQ(store.ElemGeom[l.e], l.geom);
        EXPECT_EQ(store.ElemMat[l.e], 1);
        EXPECT_EQ(store.ElemRelZ[l.e], l.relZ);
        EXPECT_EQ(store.ElemRelY[l.e], l.relY);
        EXPECT_EQ(store.BeamType[l.e], l.type);
        EXPECT_EQ(store.ElemType[l.e], 0);
    }
    EXPECT_EQ(store.ElemBendRadius[11], 2.0f);
    // The bend's plane is fixed by the centre of the ring.
    EXPECT_EQ(store.ElemNode3[11], 14);
    EXPECT_EQ(store.NodeX[14], 5.0f);
    EXPECT_EQ(store.NodeY[14], 3.0f);

    // The bend's coefficients.
    EXPECT_EQ(store.ElemHasPipeParams[11], 1);
    EXPECT_EQ(store.ElemHasPipeParams[10], 0);
    const model::PipeParamRecord bend = model::ReadPipeParams(store.PipeParamFile, 11);
    EXPECT_EQ(bend.End, 3);
    EXPECT_EQ(bend.KFlex, 2.5f);
    EXPECT_EQ(bend.SifOut, 1.5f);
    EXPECT_EQ(bend.BendRadius, 2.0f);

    // The slab keeps its written zeros (no drawn offset) and takes its 0.2 m
    // thickness from a section of its own, area 0.2, of concrete.
    EXPECT_EQ(store.ElemType[12], 50);
    EXPECT_EQ(store.ElemNodeCount[12], 4);
    EXPECT_EQ(store.ElemNodes(3, 12), 8);
    EXPECT_EQ(store.ElemF14[12], 0.0f);
    EXPECT_EQ(store.ElemRot[12], 0.0f);
    ASSERT_EQ(store.ElemGeom[12], 3);
    ASSERT_EQ(store.ElemMat[12], 2);
    EXPECT_EQ(store.GeomArea[3], 0.2f);
    EXPECT_EQ(store.GeomKind[3], "USD");
    EXPECT_EQ(store.GeomDesig[3], -3);  // as a save gives a user's own section
    EXPECT_EQ(store.MatE[2], 3.0E10f);
    EXPECT_EQ(store.MatNu[2], 0.2f);
    EXPECT_EQ(store.MatDensity[2], 2400.0f);
    EXPECT_EQ(store.MatName[2], "CONCRETE");

    // Offsets: the beam halves in global axes, the tie in its own axes, which
    // shortens it from 3 to 2.8.
    EXPECT_EQ(store.ElemOffsetCode[2], 3);
    EXPECT_EQ(store.ElemOffsetCode[3], 3);
    EXPECT_EQ(store.ElemOffsetCode[8], 1);
    EXPECT_EQ(model::AccessElemOffsets(store, 0, 3).End2DY, -0.127f);
    model::AxisWork work;
    float angle = model::kAxesOnly, rotation = 0, length = 0;
    model::ElemEndCoordinates(store, work, 8, angle, rotation, length, 1);
    EXPECT_NEAR(length, 2.8f, 1e-6f);

    // Supports: no couple stores the not-given value as its reference element.
    EXPECT_EQ(store.CoupleNode1[1], 13);
    EXPECT_EQ(store.CoupleNode2[1], 13);
    EXPECT_EQ(store.CoupleF1[1], 0);
    EXPECT_EQ(store.CoupleNode1[2], 11);
    EXPECT_EQ(store.CoupleNode2[2], 3);
    EXPECT_EQ(store.CoupleF1[2], 10);
    EXPECT_EQ(store.CoupleF1[3], 0);
    EXPECT_EQ(store.CoupleRot[3], 0.0f);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(store.CoupleProp[c], 1) << c;
        EXPECT_EQ(store.CoupleVisible[c], 1) << c;
    }
}

}  // namespace
