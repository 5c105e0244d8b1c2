// The element input routines without their dialogs: the connectivity text,
// the node count rules, the element list's rows and pages, the entry of
// beam and solid elements with the overwrite question and the undo step,
// the releases and the typed offsets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/input/element_input.h"
#include "tests/common/refused_fields.h"
#include "tests/input/element_fixture.h"

namespace inputtest {
namespace {

using input::ConnectivityStatus;
using input::EntryResult;

// ParseConnectivity takes the text, the number of nodes the element needs and the highest node
// label permitted, here 30. It returns a status with the nodes read, and for an unreadable field a
// refusal text.
TEST(ElementInputRules, ConnectivityTextAsTheFieldsReadIt)
{
    struct Case {
        const char* text;
        int nn;
        ConnectivityStatus status;
        std::vector<std::int16_t> nodes;
    };
    // Outer blanks are dropped, but each further blank between numbers makes an empty field that
    // reads as node 0. So "5  6 7 8" gives five nodes, 5 0 6 7 8, which is wrong for four and
    // right for five. Empty text is one field of 0. An eleventh field is refused as too many, and
    // 99999, beyond 16 bits, is out of range and not wrapped.
    const std::vector<Case> cases = {
        {"  5 6 7 8  ", 4, ConnectivityStatus::Ok, {5, 6, 7, 8}},
        {"5  6 7 8", 4, ConnectivityStatus::WrongCount, {5, 0, 6, 7, 8}},
        {"5  6 7 8", 5, ConnectivityStatus::Ok, {5, 0, 6, 7, 8}},
        {"1 2 3 4 5 6 7 8 9 10 11", 10, ConnectivityStatus::TooManyNodes, {}},
        {"1 2 3 4 5 6 7 8 9 10", 10, ConnectivityStatus::Ok, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"", 1, ConnectivityStatus::Ok, {0}},
        {"", 4, ConnectivityStatus::WrongCount, {0}},
        {"12,13 2 3", 3, ConnectivityStatus::NotALabel, {}},
        {"4.6 2 3", 3, ConnectivityStatus::NotALabel, {}},
        {"1E+01 2 3", 3, ConnectivityStatus::Ok, {10, 2, 3}},
        {"1 31 3", 3, ConnectivityStatus::NodeOutOfRange, {}},
        {"1 -2 3", 3, ConnectivityStatus::NodeOutOfRange, {}},
        {"1 99999 3", 3, ConnectivityStatus::NodeOutOfRange, {}},
    };
    for (const Case& k : cases) {
        const input::Connectivity c = input::ParseConnectivity(k.text, k.nn, 30);
        EXPECT_EQ(c.status, k.status) << k.text;
        // The node list is compared for these two statuses alone; the other rows leave it empty as
        // a placeholder.
        if (k.status == ConnectivityStatus::Ok || k.status == ConnectivityStatus::WrongCount) {
            EXPECT_EQ(c.nodes, k.nodes) << k.text;
        }
    }
    // Each field a user may type for a node: refused, naming the field.
    for (const testing_support::RefusedField& f : testing_support::kRefusedFields) {
        // The bad text sits between two good labels, so the refusal has to give both its position,
        // 2, and the text as typed.
        const input::Connectivity c = input::ParseConnectivity(std::string("1 ") + f.text + " 3", 3, 30);
        EXPECT_EQ(c.status, ConnectivityStatus::NotALabel) << f.text;
        EXPECT_NE(c.refusal.find(std::string("field 2 ")), std::string::npos) << c.refusal;
        EXPECT_NE(c.refusal.find(std::string("\"") + f.text + "\""), std::string::npos) << c.refusal;
    }
    EXPECT_STREQ(input::ConnectivityMessage(ConnectivityStatus::TooManyNodes), "Incorrect nodes");
    EXPECT_STREQ(input::ConnectivityMessage(ConnectivityStatus::WrongCount), "Incorrect number of nodes");
    EXPECT_STREQ(input::ConnectivityMessage(ConnectivityStatus::NodeOutOfRange), "Node Label Out of Range");
}

TEST(ElementInputRules, NodeCountAndFieldValues)
{
    // An empty expectation means the function returns no value, so the caller has no count to set.
    // Type 700 shows that the whole type is matched, not its first digits.
    const std::vector<std::pair<const char*, const char*>> byType = {
        {"50", "4"}, {"51", "4"}, {"70", "8"}, {"71", "4"}, {"30", ""}, {"53", ""}, {"700", ""}};
    for (const auto& [type, nn] : byType) {
        EXPECT_EQ(input::NodeCountForType(type).value_or(""), nn) << type;
    }
    // A count that is not accepted becomes 4, while 3 and 10 need no correction. An empty box is
    // left alone too.
    const std::vector<std::pair<const char*, const char*>> typed = {
        {"5", "4"}, {"7", "4"}, {"0", "4"}, {"12", "4"}, {"-", "4"}, {"3", ""}, {"10", ""}, {"", ""}};
    for (const auto& [nn, becomes] : typed) {
        EXPECT_EQ(input::CorrectedNodeCount(nn).value_or(""), becomes) << nn;
    }
    // A fraction or stray letters give no value, a blank gives 0, and the range is that of 16
    // bits: -32768 is taken and 32768 is not.
    EXPECT_FALSE(input::FieldInt16("2.5").has_value());
    EXPECT_FALSE(input::FieldInt16("3.5x").has_value());
    EXPECT_FALSE(input::FieldInt16("six").has_value());
    EXPECT_EQ(input::FieldInt16(" +7 "), 7);
    EXPECT_EQ(input::FieldInt16(""), 0);
    EXPECT_EQ(input::FieldInt16("-32768"), -32768);
    EXPECT_FALSE(input::FieldInt16("32768").has_value());
    EXPECT_FALSE(input::FieldInt16("1e9").has_value());
    // The two ends are bits: the first adds 1, the second 2. Both give 3, the second alone gives
    // 2, and Releases() tests whether the bit of the given end is set, so code 2 does not release
    // end 1.
    EXPECT_EQ(input::ReleaseCode(true, true), 3);
    EXPECT_EQ(input::ReleaseCode(false, true), 2);
    EXPECT_TRUE(input::Releases(3, 1));
    EXPECT_FALSE(input::Releases(2, 1));
}

class ElementInput : public ElementFixture {
protected:
    // The entry routine has no label argument. It reads the label from the pick state, so that is
    // set before each call.
    EntryResult Beam(std::int16_t label, std::int16_t n1, std::int16_t n2, bool check = true)
    {
        pick.NextElemLabel = label;
        return input::EnterBeamElement(ctx, n1, n2, check);
    }
    EntryResult Solid(std::int16_t label, const char* text, bool check = true)
    {
        pick.NextElemLabel = label;
        return input::EnterSolidElement(ctx, text, check);
    }
};

TEST_F(ElementInput, ListRowsOfEachKind)
{
    // Labels 1 and 2 stay empty below the highest label, 4, to show how gaps are listed.
    Element(3, 1, 2);
    store.ElemGroup[3] = 2;
    store.ElemRelZ[3] = 2;
    Fe(4, 50, {1, 2, 6, 5});
    store.ElemRot[4] = 12.5f;
    store.ElemGeom[4] = 2;
    store.ElemMat[4] = 3;
    EXPECT_EQ(input::ElementListRow(store, 3),
              "3     2     1     2     0          0.0  1   1    0    2   0   0   0");
    EXPECT_EQ(input::ElementListRow(store, 4),
              "4           FEType 50-4N        12.5   2    3                     0");
    // A gap below the highest label shows its number alone, so that it can be chosen for a new
    // element. A label past the highest gives an empty row.
    EXPECT_EQ(input::ElementListRow(store, 2), "2");
    EXPECT_EQ(input::ElementListRow(store, 5), "");
    EXPECT_EQ(input::ElementMaxLabelText(store, false), " Max Label =  4");
    EXPECT_EQ(input::ElementMaxLabelText(store, true), "Max Label = 4");
}

TEST_F(ElementInput, ListPagesAndTheEmptyModel)
{
    struct Case {
        std::int16_t count;
        std::int32_t max, page;
    };
    // From a full page of 14 rows on, the last top row is count - 14 + 1, so 30 elements give 17
    // and 14 give 1. A shorter list uses its count for both numbers, with at least 1 for an empty
    // model.
    for (const Case& k : {Case{0, 1, 1}, Case{5, 5, 5}, Case{14, 1, 14}, Case{30, 17, 14}}) {
        store.ElementCount = k.count;
        const input::NodeListPaging p = input::ElementListPages(store);
        EXPECT_EQ(p.Max, k.max) << k.count;
        EXPECT_EQ(p.LargeChange, k.page) << k.count;
    }
    // An empty model lists label 1 alone and keeps its count.
    store.ElementCount = 0;
    EXPECT_EQ(input::ElementListRow(store, 1), "1");
    EXPECT_EQ(input::ElementListRow(store, 2), "");
    EXPECT_EQ(store.ElementCount, 0);
}

TEST_F(ElementInput, BeamEnterStoresDefaultsAsOneStep)
{
    // These active settings are not passed to the call; the new element must pick them up from the
    // store.
    store.input.ActGeom = 3;
    store.input.ActMat = 2;
    store.input.ActType = 3;
    store.input.ActF13 = 1.5f;
    // A leftover operation code must not keep typed entry from creating an element.
    session.GenTask = 12;  // left by an element move
    ASSERT_EQ(Beam(1, 3, 7), EntryResult::Stored);
    EXPECT_EQ(store.ElemNode1[1], 3);
    EXPECT_EQ(store.ElemNode2[1], 7);
    EXPECT_EQ(store.ElemGeom[1], 3);
    EXPECT_EQ(store.ElemMat[1], 2);
    EXPECT_EQ(store.BeamType[1], 3);
    EXPECT_EQ(store.ElemBendRadius[1], 1.5f);
    EXPECT_EQ(store.ElementCount, 1);
    EXPECT_EQ(pick.NextElemLabel, 2);
    // The next beam is offered as a continuation: it starts at the end node just used, 7, and ends
    // at the following one, 8. The label moves on by one as well.
    EXPECT_EQ(ctx.NextElemNode1, 7);
    EXPECT_EQ(ctx.NextElemNode2, 8);
    EXPECT_EQ(ctx.journal.JournalStep(), 1);
    // Missing or repeated nodes: nothing, silently.
    EXPECT_EQ(Beam(2, 4, 4), EntryResult::Nothing);
    // Node 0 counts as missing. The result is Nothing and not Refused, and no journal step is
    // written.
    EXPECT_EQ(Beam(2, 0, 4), EntryResult::Nothing);
    EXPECT_EQ(ctx.journal.JournalStep(), 1);
    // Label 0 and labels beyond the table are refused.
    EXPECT_EQ(Beam(0, 1, 2), EntryResult::Refused);
    EXPECT_EQ(Beam(41, 1, 2), EntryResult::Refused);
    EXPECT_EQ(Told("Label out of range"), 2);
    // One undo takes back the nodes and the element count together, which shows that the entry was
    // a single step.
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElemNode1[1], 0);
    EXPECT_EQ(store.ElementCount, 0);
    ASSERT_TRUE(ctx.journal.RedoStep());
    EXPECT_EQ(store.ElemNode2[1], 7);
}

TEST_F(ElementInput, OverwriteQuestionOfEnterAndPick)
{
    struct Case {
        bool fe;       // an element with a node list at the label, else a line element
        bool check;    // "Overwrite Check"
        bool pickArm;  // "Pick Nodes", else "Enter"
        bool asked;
    };
    // For Enter the question follows the check box. For Pick it is also asked with the box off if
    // a line element holds the label, but not if an element with a node list does.
    const std::vector<Case> cases = {
        {false, true, false, true},  {false, false, false, false}, {true, true, false, true},
        {true, false, false, false}, {false, true, true, true},    {false, false, true, true},
        {true, true, true, true},    {true, false, true, false},
    };
    for (const Case& k : cases) {
        if (k.fe) {
            Fe(5, 50, {1, 2, 6, 5});
            // Clears the line element's end nodes so that the label is occupied by the node list
            // alone; the other branch clears the type for the opposite reason.
            store.ElemNode1[5] = store.ElemNode2[5] = 0;
        } else {
            Element(5, 9, 10);
            store.ElemType[5] = 0;
        }
        const int before = AskedText(input::kOverwriteText);
        if (k.asked) {
            // Queued just for rows that should ask, because an unused answer would be left over
            // for the next row's question.
            prompter.QueueAnswer(common::Answer::No);
        }
        if (k.pickArm) {
            EXPECT_EQ(input::ArmBeamPick(ctx, "5", k.check, {}), !k.asked);
        } else {
            EXPECT_EQ(Beam(5, 1, 2, k.check), k.asked ? EntryResult::Refused : EntryResult::Stored);
        }
        // The log grows through the whole loop, so the count from before the call is subtracted.
        EXPECT_EQ(AskedText(input::kOverwriteText) - before, k.asked ? 1 : 0) << k.fe << k.check << k.pickArm;
        // Empties the label of both kinds, so the next row starts with the occupant it sets up.
        store.ElemNode1[5] = store.ElemNode2[5] = 0;
        store.ElemType[5] = 0;
    }
}

TEST_F(ElementInput, SolidEnterChecksOrderAndReplacesLineElements)
{
    store.input.ActFEType = 30;
    store.input.ActFENodes = 4;
    // Anticlockwise seen from +Z: quiet; clockwise: stored and told.
    ASSERT_EQ(Solid(1, "1 2 6 5"), EntryResult::Stored);
    EXPECT_EQ(Told("Element 1 not correctly numbered"), 0);
    ASSERT_EQ(Solid(2, "1 5 6 2"), EntryResult::Stored);
    EXPECT_EQ(Told("Element 2 not correctly numbered"), 1);
    // The first index is the position in the node list, the second the element label. The
    // clockwise order is stored as typed, not turned round.
    EXPECT_EQ(store.ElemNodes(2, 2), 5);
    EXPECT_EQ(store.ElementCount, 2);
    // A shell is never told.
    store.input.ActFEType = 50;
    ASSERT_EQ(Solid(3, "1 5 6 2"), EntryResult::Stored);
    EXPECT_EQ(Told("Element 3 not correctly numbered"), 0);
    // Refusals leave the store and the journal alone.
    const int steps = ctx.journal.JournalStep();
    EXPECT_EQ(Solid(4, "1 2 3"), EntryResult::Refused);
    EXPECT_EQ(Told("Incorrect number of nodes"), 1);
    prompter.QueueAnswer(common::Answer::No);
    // Label 2 is taken, so the entry asks first. No must leave the old node list, checked below,
    // as it was.
    EXPECT_EQ(Solid(2, "3 4 8 7"), EntryResult::Refused);
    EXPECT_EQ(store.ElemNodes(1, 2), 1);
    EXPECT_EQ(store.ElemNodes(2, 2), 5);
    EXPECT_EQ(ctx.journal.JournalStep(), steps);
    // A line element with offsets and pipe data gives way to a shell only after the question.
    Element(6, 9, 10);
    model::ElemOffsetRecord values;
    values.End1DX = 0.5f;
    // The offset values go to the record file, while the returned code is kept in the store. Both
    // have to be set for the element to have an offset, and both are checked after the
    // replacement.
    store.ElemOffsetCode[6] = model::AccessElemOffsets(store, 1, 6, 1, values).Code;
    store.ElemHasPipeParams[6] = 2;
    prompter.QueueAnswer(common::Answer::Yes);
    ASSERT_EQ(Solid(6, "9 10 11 12"), EntryResult::Stored);
    // The question names the offset that goes with the line element.
    ASSERT_FALSE(prompter.Log().empty());
    EXPECT_EQ(prompter.Log().back().kind, "ask");
    EXPECT_EQ(prompter.Log().back().text,
              std::string(input::kOverwriteText) +
                  "\r\rThese go with the replaced items, and are removed from the model, its load cases, its "
                  "group sets and its design data when it is saved:\rOffset of element 6, end 1\r");
    EXPECT_EQ(store.ElemOffsetCode[6], 0);
    EXPECT_EQ(model::ReadOffsetRecord(store, 6).End1DX, 0.0f);
    EXPECT_EQ(store.ElemHasPipeParams[6], 0);
    // Equal end nodes mean that there is no line element at this label.
    EXPECT_EQ(store.ElemNode1[6], store.ElemNode2[6]);
    // One undo gives the line element back whole.
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElemNode1[6], 9);
    EXPECT_EQ(store.ElemOffsetCode[6], 1);
    // The offset lives in a file outside the store's arrays, so the undo step has to bring that
    // record back too.
    EXPECT_EQ(model::ReadOffsetRecord(store, 6).End1DX, 0.5f);
    EXPECT_EQ(store.ElemHasPipeParams[6], 2);
}

// An element on a label without a node is refused by name before anything
// is asked or stored: beyond the last node, a label the model has no node
// at, the active third node, any node of a node list (a 0 field names none).
TEST_F(ElementInput, EnterRefusesANodeThatIsNotDefined)
{
    // Gives the row "beam over element 1" something to overwrite.
    Element(1, 1, 2);
    // Label 7 is inside the range of 12 nodes but has no node, which a mere range check would let
    // through; 13 and 20 lie beyond the last one.
    store.NodeDefined[7] = 0;
    store.input.ActFENodes = 4;
    struct Case {
        const char* what;
        std::int16_t label;
        std::function<EntryResult()> enter;
        const char* told;
    };
    const Case cases[] = {
        {"beam end beyond the nodes", 5, [&] { return Beam(5, 4, 20); }, "Node 20 is not defined"},
        {"beam end without a node", 5, [&] { return Beam(5, 7, 3); }, "Node 7 is not defined"},
        {"beam over element 1", 1, [&] { return Beam(1, 4, 20); }, "Node 20 is not defined"},
        {"beam third node", 5,
         [&] {
             store.input.ActN3 = 13;
             const EntryResult r = Beam(5, 3, 4);
             // Put back at once, since the active third node would otherwise refuse the entries
             // that follow.
             store.input.ActN3 = 0;
             return r;
         },
         "Node 13 is not defined"},
        {"plane solid", 5,
         [&] {
             store.input.ActFEType = 30;
             return Solid(5, "1 2 20 5");
         },
         "Node 20 is not defined"},
        {"shell", 5,
         [&] {
             store.input.ActFEType = 50;
             return Solid(5, "1 2 6 7");
         },
         "Node 7 is not defined"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The node check has to come before the overwrite question. The row that hits element 1
        // would raise this count if the order were reversed.
        const int asked = AskedText(input::kOverwriteText);
        EXPECT_EQ(k.enter(), EntryResult::Refused);
        ASSERT_FALSE(prompter.Messages().empty());
        EXPECT_EQ(prompter.Messages().back(), k.told);
        EXPECT_EQ(AskedText(input::kOverwriteText), asked);
    }
    EXPECT_EQ(store.ElementCount, 1);
    EXPECT_EQ(store.ElemNode1[1], 1);
    EXPECT_EQ(store.ElemNode2[1], 2);
    EXPECT_FALSE(input::ElementDefined(store, 5));
    // No refused entry wrote a step or moved the suggested first node on.
    EXPECT_EQ(ctx.journal.JournalTopStep(), 0);
    EXPECT_EQ(ctx.NextElemNode1, 0);
    // A node list with an empty field (node 0) is taken.
    store.input.ActFEType = 50;
    store.input.ActFENodes = 4;
    // The double blank yields the four fields 1 2 0 6, so the count of 4 is met and the third node
    // is stored as 0.
    EXPECT_EQ(Solid(5, "1 2  6"), EntryResult::Stored);
    EXPECT_EQ(store.ElemNodes(3, 5), 0);
}

TEST_F(ElementInput, PickArmingSetsTheCreatingTask)
{
    // Starts from another operation's code, so arming has to replace it with the creating code 1;
    // otherwise the picks would go to the old operation.
    session.GenTask = 112;
    ASSERT_TRUE(input::ArmSolidPick(ctx, "7", true, {}));
    EXPECT_EQ(session.GenTask, 1);
    // Solid and beam picking use different pick states, 15 here and 11 below, though they share
    // the operation code.
    EXPECT_EQ(session.PickState[0], 15);
    EXPECT_EQ(pick.PickNodeIndex, 1);
    EXPECT_EQ(pick.NextElemLabel, 7);
    EXPECT_EQ(session.StatusPrompt, "Pick Node 1 for Ele  7");
    session.GenTask = 12;
    ASSERT_TRUE(input::ArmBeamPick(ctx, "8", true, {}));
    EXPECT_EQ(session.GenTask, 1);
    EXPECT_EQ(session.PickState[0], 11);
    EXPECT_EQ(session.StatusPrompt, "Pick First Node for Ele  8");
    EXPECT_FALSE(input::ArmSolidPick(ctx, "0", true, {}));
    EXPECT_EQ(Told("Label out of range"), 1);
}

TEST_F(ElementInput, TypedOffsetsAndReleasesAreSteps)
{
    Element(1, 1, 2);
    model::ElemOffsetRecord values;
    values.End1DX = 0.25f;
    // Sets up end 1 directly, without the journal, so the undo below has just the typed end 2 to
    // take back.
    store.ElemOffsetCode[1] = model::AccessElemOffsets(store, 1, 1, 1, values).Code;
    ASSERT_TRUE(input::EnterOffsetEnd(ctx, 1, 2, 7, {1, 2, 3}));
    model::ElemOffsetRecord rec = model::ReadOffsetRecord(store, 1);
    // The code adds 1 for an offset at end 1 and 2 for one at end 2. It goes from 1 to 3 here, and
    // the values of end 1 must survive the writing of end 2.
    EXPECT_EQ(rec.Code, 3);
    EXPECT_EQ(store.ElemOffsetCode[1], 3);
    EXPECT_EQ(rec.End1DX, 0.25f);
    EXPECT_EQ(rec.End2RefElem, 7);
    EXPECT_EQ(rec.End2DZ, 3.0f);
    // An end other than 1 or 2 and element label 0 are refused by returning false. Neither may add
    // a step, or the undo that follows would not reach the offset.
    EXPECT_FALSE(input::EnterOffsetEnd(ctx, 1, 5, 0, {1, 2, 3}));
    EXPECT_FALSE(input::EnterOffsetEnd(ctx, 0, 1, 0, {1, 2, 3}));
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(model::ReadOffsetRecord(store, 1).Code, 1);
    EXPECT_EQ(store.ElemOffsetCode[1], 1);

    store.ElemRelZ[1] = 2;
    // Both release codes are stored as one step, so the single undo restores 2 and 0 together.
    input::StoreReleases(ctx, 1, 3, 1);
    EXPECT_EQ(store.ElemRelZ[1], 3);
    EXPECT_EQ(store.ElemRelY[1], 1);
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElemRelZ[1], 2);
    EXPECT_EQ(store.ElemRelY[1], 0);
}

}  // namespace
}  // namespace inputtest
