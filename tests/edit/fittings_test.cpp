// Pipe fittings, reversal, springs and the coordinate-system triad, run
// through the dispatchers as the views and menus run them: what each leaves
// in the store and the pipe parameter file, and that a command over a
// selection is one undo step that puts everything back.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/edit/dispatchers.h"
#include "app/edit/fittings.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/pipe_params.h"
#include "app/views/pick_machine.h"
#include "common/model_names.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"

namespace {

using edittest::EditFixture;
using model::PipeParamRecord;

class Fittings : public EditFixture {
protected:
    Fittings()
    {
        edit::RegisterFittings(ctx);
        store.ModelPath = (folder.Path() / "m").string();
        ctx.journal.Open(folder.Path() / "m.XLog");
    }
    ~Fittings() override { ctx.journal.Close(); }

    PipeParamRecord Xep(int e) const
    {
        const common::RecordFile f = model::OpenPipeParamFile(
            common::ModelFile(store.ModelPath, model::kPipeParamExt), common::OpenMode::Read);
        return model::ReadPipeParams(f, e);
    }
    void WriteXep(int e, const PipeParamRecord& r)
    {
        common::RecordFile f = model::OpenPipeParamFile(
            common::ModelFile(store.ModelPath, model::kPipeParamExt), common::OpenMode::ReadWrite);
        model::WritePipeParams(f, e, r);
        store.ElemHasPipeParams[e] = r.Type;
    }
    // A pick of node, element (kind 1) or couple (kind 2) `label` under `code`.
    void Pick(std::int16_t code, std::int16_t label, std::int16_t kind)
    {
        Arm(code, 1);
        session.PickedLabel = label;
        session.PickedNode = kind == 0 ? label : 0;
        pick.PickedKind = kind;
        if (kind == 0) {
            edit::RunNodeTask(ctx);
        } else if (kind == 1) {
            edit::RunElementTask(ctx);
        } else {
            edit::RunCoupleTask(ctx);
        }
    }
    std::vector<int> NodeList(int e) const
    {
        std::vector<int> out;
        for (int p = 1; p <= 10; ++p) {
            out.push_back(store.ElemNodes(p, e));
        }
        return out;
    }
    int Told(const char* text) const
    {
        int n = 0;
        for (const auto& entry : prompter.Log()) {
            n += entry.kind == "message" && entry.text == text ? 1 : 0;
        }
        return n;
    }

    testing_support::TempFolder folder;
};

TEST_F(Fittings, NodeFittingsTakeTheEndAtTheNodeAndSpareBends)
{
    // A run 9-10-11-12-13: elements 3 (9-10), 4 (10-11), 5 (11-12) with a
    // bend record, 6 (12-13).
    for (int n = 9; n <= 13; ++n) {
        Node(n, float(n), 0, 0);
    }
    Element(3, 9, 10), Element(4, 10, 11), Element(5, 11, 12), Element(6, 12, 13);
    const PipeParamRecord bend{2, 3, 6.5f, 2.2f, 1.8f, 0.23f, 0};
    WriteXep(5, bend);
    const PipeParamRecord tee{7, 0, 1, 1.9f, 2.3f, 0, 0}, flange{12, 0, 1.2f, 1.1f, 1.1f, 0, 0};

    session.FittingRecord = tee;
    Pick(9, 10, 0);
    EXPECT_EQ(Xep(3), (PipeParamRecord{7, 2, 1, 1.9f, 2.3f, 0, 0}));
    EXPECT_EQ(Xep(4), (PipeParamRecord{7, 1, 1, 1.9f, 2.3f, 0, 0}));
    EXPECT_EQ(store.ElemHasPipeParams[3], 7);
    EXPECT_EQ(store.ElemHasPipeParams[4], 7);

    // The flange at node 11 meets the tee at the other end of element 4: both
    // ends, with the flange's values. Element 5's bend stays.
    session.FittingRecord = flange;
    Pick(9, 11, 0);
    EXPECT_EQ(Xep(4), (PipeParamRecord{12, 3, 1.2f, 1.1f, 1.1f, 0, 0}));
    EXPECT_EQ(Xep(5), bend);
    EXPECT_EQ(store.ElemHasPipeParams[4], 12);
    EXPECT_EQ(store.ElemHasPipeParams[5], 2);

    // A tee at node 12 keeps the bend on element 5 and fits element 6 only.
    session.FittingRecord = tee;
    Pick(9, 12, 0);
    EXPECT_EQ(Xep(5), bend);
    EXPECT_EQ(Xep(6), (PipeParamRecord{7, 1, 1, 1.9f, 2.3f, 0, 0}));

    // Each pick is one step; undoing the flange gives the tee back at end 1.
    ASSERT_EQ(ctx.journal.JournalStep(), 3);
    ASSERT_TRUE(ctx.journal.UndoStep());
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(Xep(4), (PipeParamRecord{7, 1, 1, 1.9f, 2.3f, 0, 0}));
    EXPECT_EQ(store.ElemHasPipeParams[4], 7);
    EXPECT_EQ(Xep(6), PipeParamRecord{});
    EXPECT_EQ(store.ElemHasPipeParams[6], 0);
}

TEST_F(Fittings, ElementFittingsOverASelectionAreOneStep)
{
    for (int n = 1; n <= 4; ++n) {
        Node(n, float(n), 0, 0);
    }
    Element(6, 1, 2), Element(7, 2, 3), Element(8, 3, 4);
    Fe(9, 50, {1, 2, 3, 4});
    const PipeParamRecord valve{8, 3, 1, 1, 1, 0, 0};
    WriteXep(7, valve);

    // "Delete Coefficients": type 0 and end 0 over elements 6 to 9.
    session.FittingRecord = {0, 0, 0, 0, 0, 0, 0};
    Arm(8, 3);
    Range(6, 9, 1);
    prompter.QueueAnswer(common::Answer::Ok);
    edit::RunElementTask(ctx);
    EXPECT_EQ(Asked(), 1);
    EXPECT_EQ(Xep(7), PipeParamRecord{});
    EXPECT_EQ(store.ElemHasPipeParams[7], 0);

    // A valve on the same selection; the shell element is not a pipe.
    session.FittingRecord = valve;
    prompter.QueueAnswer(common::Answer::Ok);
    edit::RunElementTask(ctx);
    for (int e = 6; e <= 8; ++e) {
        EXPECT_EQ(Xep(e), valve) << e;
        EXPECT_EQ(store.ElemHasPipeParams[e], 8) << e;
    }
    EXPECT_EQ(store.ElemHasPipeParams[9], 0);

    // Cancel changes nothing; one undo takes the whole valve command back.
    session.FittingRecord = {0, 0, 0, 0, 0, 0, 0};
    prompter.QueueAnswer(common::Answer::Cancel);
    edit::RunElementTask(ctx);
    EXPECT_EQ(Xep(6), valve);
    ASSERT_EQ(ctx.journal.JournalStep(), 2);
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(Xep(6), PipeParamRecord{});
    EXPECT_EQ(Xep(7), PipeParamRecord{});
    EXPECT_EQ(store.ElemHasPipeParams[6], 0);
}

TEST_F(Fittings, AnArmedSelectionStoresEachElementItsOwnRecordAndTellsARefusalOnce)
{
    for (int n = 1; n <= 5; ++n) {
        Node(n, float(n), 0, 0);
    }
    Element(6, 1, 2), Element(7, 2, 3), Element(8, 3, 4), Element(9, 4, 5);
    const PipeParamRecord kept{1, 3, 2.5f, 1.8f, 1.5f, 2, 0};
    WriteXep(8, kept);
    // The dialog's record for each element carries the element in its radius;
    // elements 8 and 9 are refused.
    session.FittingRecord = {0, 0, 0, 0, 0, 0, 0};
    session.ArmedFitting = [](std::int32_t e, std::string& why) -> std::optional<PipeParamRecord> {
        if (e >= 8) {
            why = "Element " + std::to_string(e) + ": refused";
            return std::nullopt;
        }
        return PipeParamRecord{1, 3, 1, 1, 1, float(e), 0};
    };
    Arm(8, 3);
    Range(6, 9, 1);
    prompter.QueueAnswer(common::Answer::Ok);
    edit::RunElementTask(ctx);
    EXPECT_EQ(Xep(6), (PipeParamRecord{1, 3, 1, 1, 1, 6, 0}));
    EXPECT_EQ(Xep(7), (PipeParamRecord{1, 3, 1, 1, 1, 7, 0}));
    EXPECT_EQ(Xep(8), kept);
    EXPECT_EQ(store.ElemHasPipeParams[8], 1);
    EXPECT_EQ(store.ElemHasPipeParams[9], 0);
    EXPECT_EQ(Told("Element 8: refused"), 1);
    EXPECT_EQ(Told("Element 9: refused"), 0);

    // Another task (the insertion of a bend) stores FittingRecord as it is.
    session.GenTask = 77;
    session.FittingRecord = {2, 3, 4, 4, 4, 0, 0};
    ctx.GenLoopI = 9;
    session.AcceptFlag = 1;
    edit::PutElementFitting(ctx);
    EXPECT_EQ(Xep(9), session.FittingRecord);
}

TEST_F(Fittings, ReversalTurnsOnceAndBackTwice)
{
    for (int n = 1; n <= 13; ++n) {
        Node(n, float(n), float(n % 3), 0);
    }
    Element(8, 12, 13);
    store.ElemNode3[8] = 5;
    Fe(1, 50, {1, 2, 3, 4});
    Fe(2, 51, {1, 2, 3, 4, 5, 6, 7, 8});
    Fe(3, 70, {1, 2, 3, 4, 5, 6, 7, 8});
    Fe(4, 71, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    Fe(5, 52, {1, 2, 3});
    Fe(6, 53, {1, 2, 3, 4, 5, 6});
    Fe(7, 54, {1, 2, 3, 4, 5});
    Couple(2, 3, 4);
    Couple(3, 6, 6);
    Couple(4, 7, 0);

    struct Row {
        const char* what;
        std::int16_t kind, label;
        std::vector<int> after;
    };
    const std::vector<Row> rows = {
        {"4-node plate", 0, 1, {2, 1, 4, 3, 0, 0, 0, 0, 0, 0}},
        {"8-node plate", 0, 2, {3, 2, 1, 8, 7, 6, 5, 4, 0, 0}},
        {"hexahedron", 0, 3, {5, 6, 7, 8, 1, 2, 3, 4, 0, 0}},
        {"10-node tetrahedron", 0, 4, {3, 2, 1, 4, 6, 5, 7, 10, 9, 8}},
        {"3-node triangle", 0, 5, {2, 1, 3, 0, 0, 0, 0, 0, 0, 0}},
        {"6-node triangle", 0, 6, {3, 2, 1, 6, 5, 4, 0, 0, 0, 0}},
        {"a node count without a rule", 0, 7, {1, 2, 3, 4, 5, 0, 0, 0, 0, 0}},
        {"line element", 1, 8, {13, 12}},
        {"couple", 2, 2, {4, 3}},
        {"couple to ground", 2, 3, {6, 6}},
        {"couple without a second node", 2, 4, {7, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        session.ReverseKind = r.kind;
        const std::int16_t code = r.kind == 2 ? 115 : 105;
        const std::int16_t pickKind = r.kind == 2 ? 2 : 1;
        auto now = [&] {
            if (r.kind == 0) {
                return NodeList(r.label);
            }
            if (r.kind == 1) {
                return std::vector<int>{store.ElemNode1[r.label], store.ElemNode2[r.label]};
            }
            return std::vector<int>{store.CoupleNode1[r.label], store.CoupleNode2[r.label]};
        };
        const std::vector<int> before = now();
        Pick(code, r.label, pickKind);
        EXPECT_EQ(now(), r.after);
        Pick(code, r.label, pickKind);
        EXPECT_EQ(now(), before);
    }
    // The orientation node stays.
    EXPECT_EQ(store.ElemNode3[8], 5);

    // A reversal over a selection is one step.
    const int step = ctx.journal.JournalStep();
    session.ReverseKind = 0;
    Arm(105, 3);
    Range(1, 3, 1);
    prompter.QueueAnswer(common::Answer::Ok);
    edit::RunElementTask(ctx);
    EXPECT_EQ(NodeList(3), (std::vector<int>{5, 6, 7, 8, 1, 2, 3, 4, 0, 0}));
    EXPECT_EQ(ctx.journal.JournalStep(), step + 1);
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(NodeList(1), (std::vector<int>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(NodeList(3), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0, 0}));
}

// A member reversed turns its axes round: the offsets of other elements
// given in them keep their place in space (they go to global axes), over a
// selection, where "Accept Changes" names them and the couples on its axes
// before it acts, and by a single pick, which asks the same before it acts.
TEST_F(Fittings, ReversalKeepsOffsetsOnTheMembersAxesInPlace)
{
    store.OffsetFile = common::RecordFile(folder.Path() / "m.~OF", 30, common::OpenMode::ReadWrite);
    Node(1, 0, 0, 0), Node(2, 3, 0, 0), Node(3, 0, 2, 0), Node(4, 3, 2, 1);
    Element(3, 1, 2);
    Element(4, 3, 4);
    Couple(2, 3, 4);
    store.CoupleF1[2] = 3;  // the couple's axes are those of element 3
    // A gap on them too: along its x axis, which turns round, it would
    // close the other way.
    Couple(5, 3, 4);
    store.CoupleF1[5] = 3;
    store.CoupleProp[5] = 2;
    store.StabFlag[2] = 10;
    model::ElemOffsetRecord given;
    given.End1RefElem = 3, given.End1DX = 0.5f, given.End1DY = 0.25f, given.End1DZ = -0.125f;
    given.End2RefElem = 3, given.End2DX = 0, given.End2DY = 0.75f, given.End2DZ = 0.5f;
    store.ElemOffsetCode[4] = model::AccessElemOffsets(store, 1, 4, 3, given).Code;
    const auto global = [this] {
        model::ElemOffsetRecord r = model::ReadOffsetRecord(store, 4);
        model::AxisWork work;
        model::ElemOffsetGeometry(store, work, 1, 4, r);
        return std::vector<float>{r.End1DX, r.End1DY, r.End1DZ, r.End2DX, r.End2DY, r.End2DZ};
    };
    const std::vector<float> before = global();
    session.ReverseKind = 1;
    for (const bool picked : {false, true}) {
        SCOPED_TRACE(picked ? "single pick" : "selection");
        const std::size_t asked = prompter.Log().size();
        if (picked) {
            prompter.QueueAnswer(common::Answer::Ok);
            Pick(105, 3, 1);
        } else {
            Arm(105, 3);
            Range(3, 3, 1);
            prompter.QueueAnswer(common::Answer::Ok);
            edit::RunElementTask(ctx);
        }
        ASSERT_EQ(store.ElemNode1[3], 2);
        const std::vector<float> after = global();
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_NEAR(after[i], before[i], 1e-6f) << i;
        }
        {
            ASSERT_EQ(prompter.Log().size(), asked + 1);
            const std::string text = prompter.Log().back().text;
            EXPECT_EQ(prompter.Log().back().kind, "ask");
            EXPECT_NE(text.find(model::OffsetText(store, 4, 1, 3)), std::string::npos) << text;
            EXPECT_NE(text.find(model::OffsetText(store, 4, 2, 3)), std::string::npos) << text;
            // The spring acts as before on the turned axes; the gap does not.
            EXPECT_EQ(text.find(model::CoupleAxesText(2, 3)), std::string::npos) << text;
            EXPECT_NE(text.find(model::CoupleAxesText(5, 3)), std::string::npos) << text;
        }
        // Both stay on the member's axes, and a displacement given in them
        // turns with them at the save: x and z run the other way.
        EXPECT_EQ(store.CoupleF1[2], 3);
        const std::vector<shell::LabelEdits::CoupleTurned> turned =
            session.PendingLabelEdits.StillTurnedCouples(store);
        ASSERT_EQ(turned.size(), 2u);
        EXPECT_EQ(turned[0].label, 2);
        EXPECT_EQ(turned[0].turn, (std::array<double, 9>{-1, 0, 0, 0, 1, 0, 0, 0, -1}));
        // One Undo puts the member and the offsets back.
        ASSERT_TRUE(ctx.journal.UndoStep());
        EXPECT_EQ(store.ElemNode1[3], 1);
        const model::ElemOffsetRecord back = model::ReadOffsetRecord(store, 4);
        EXPECT_EQ(back.End1RefElem, 3);
        EXPECT_EQ(back.End2RefElem, 3);
        EXPECT_FLOAT_EQ(back.End1DY, 0.25f);
        EXPECT_TRUE(session.PendingLabelEdits.StillTurnedCouples(store).empty());
    }
}

TEST_F(Fittings, SpringsToGroundAndFromACommonNode)
{
    Node(3, 0, 0, 0), Node(4, 1, 0, 0), Node(9, 2, 0, 0);
    ctx.ActCoupleRot = 30;
    store.input.ActCoupleCsys = 2;
    ctx.ActCoupleRefElem = 5;
    ctx.ActCoupleProp = 4;
    session.viewShared.ActEGroup[0] = 3;
    struct Row {
        std::int16_t common;
        std::array<int, 4> couples;  // 5: node 1, node 2; 6: node 1, node 2
    };
    for (const Row& r : {Row{0, {3, 3, 4, 4}}, Row{9, {9, 3, 9, 4}}}) {
        SCOPED_TRACE(r.common);
        ctx.NextCoupleNode2 = r.common;
        pick.NextElemLabel = 5;
        Arm(110, 3);
        Range(3, 4, 1);
        const int step = ctx.journal.JournalStep();
        edit::RunNodeTask(ctx);
        EXPECT_EQ(Asked(), 0);
        EXPECT_EQ(ctx.journal.JournalStep(), step + 1);
        EXPECT_EQ((std::array<int, 4>{store.CoupleNode1[5], store.CoupleNode2[5], store.CoupleNode1[6],
                                      store.CoupleNode2[6]}),
                  r.couples);
        EXPECT_EQ(store.CoupleCount, 6);
        EXPECT_EQ(pick.NextElemLabel, 7);
        EXPECT_EQ(ctx.CoupleInputLabelText, " 7");
        EXPECT_EQ(store.CoupleRot[6], 30.0f);
        EXPECT_EQ(store.CoupleProp[6], 2);
        EXPECT_EQ(store.CoupleF1[6], 5);
        EXPECT_EQ(store.CoupleF2[6], 4);
        EXPECT_EQ(store.CoupleGroup[6], 3);
        EXPECT_EQ(store.CoupleVisible[6], 1);
        // One undo takes both couples back.
        ASSERT_TRUE(ctx.journal.UndoStep());
        EXPECT_EQ(store.CoupleCount, 0);
        EXPECT_EQ(store.CoupleNode1[5], 0);
        EXPECT_EQ(store.CoupleNode1[6], 0);
    }
}

TEST_F(Fittings, SpringsStopAtTheCoupleCapacity)
{
    Node(3, 0, 0, 0), Node(4, 1, 0, 0), Node(5, 2, 0, 0);
    ASSERT_EQ(store.MaxCouples, 10);
    pick.NextElemLabel = 10;
    Arm(110, 3);
    Range(3, 5, 1);
    edit::RunNodeTask(ctx);
    // Couple 10 is made at node 3; labels 11 and on are refused, told once.
    EXPECT_EQ(store.CoupleNode1[10], 3);
    EXPECT_EQ(store.CoupleCount, 10);
    EXPECT_EQ(pick.NextElemLabel, 11);
    EXPECT_EQ(Told(edit::kCoupleLabelOutOfRange), 1);
    for (int k = 11; k <= store.CoupleNode1.Hi(); ++k) {
        EXPECT_EQ(store.CoupleNode1[k], 0) << k;
    }
    // A pick at the refused label is told again and changes nothing.
    Pick(110, 4, 0);
    EXPECT_EQ(Told(edit::kCoupleLabelOutOfRange), 2);
    EXPECT_EQ(store.CoupleCount, 10);
}

TEST_F(Fittings, TriadLoadsTheSystemAxes)
{
    // System 6 by three nodes: origin (10, 0, 0), X along global Y, the X-Y
    // plane through a point on the global -X side.
    Node(1, 10, 0, 0), Node(2, 10, 2, 0), Node(3, 8, 2, 0);
    store.CoordSysTable(6, 0) = 0;
    store.CoordSysTable(6, 1) = 1, store.CoordSysTable(6, 2) = 2, store.CoordSysTable(6, 3) = 3;
    store.CoordSysTable(6, 9) = -1;
    edit::CoordSysTriad(ctx, 6);
    const model::AxisMat& m = g.axes.AxisMatrix;
    const float expect[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_NEAR(m(i, j), expect[i - 1][j - 1], 1e-6f) << i << "," << j;
        }
    }
    // The node arrays keep no scratch points of it.
    EXPECT_EQ(store.NodeDefined[4], 0);
    EXPECT_EQ(store.NodeX[4], 0.0f);
}

}  // namespace
