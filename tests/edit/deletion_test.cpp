// Deletion, restraints and the offset pick on a small model, with the undo
// journal open: what each changes, what undo and redo put back, and the
// journal's own rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/edit/deletion.h"
#include "app/edit/dispatchers.h"
#include "app/edit/renumber_maps.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/restraints.h"
#include "app/session/label_edits.h"
#include "common/old_labels.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"

namespace {

using edittest::EditFixture;

class Deletion : public EditFixture {
protected:
    void SetUp() override
    {
        store.ModelPath = (folder.Path() / "m").string();
        store.OffsetFile = common::RecordFile(folder.Path() / "m.~OF", 30, common::OpenMode::ReadWrite);
        ctx.journal.Open(folder.Path() / "m.XLog");
        for (int n = 1; n <= 6; ++n) {
            Node(n, float(n), 0, 0);
        }
        Element(1, 1, 2);
        Element(2, 2, 3);
        store.ElemNode3[2] = 6;
        Fe(3, 50, {3, 4, 5, 6});
        Couple(1, 1, 2);
        Couple(2, 4, 4);
        ShowAll();
        Plane();
    }
    void TearDown() override
    {
        store.OffsetFile.Close();
        ctx.journal.Close();
    }
    // One step around a routine on item `label`, real pass.
    void Step(std::int16_t label, void (*routine)(edit::EditContext&))
    {
        ctx.journal.OpenStep();
        session.AcceptFlag = 1;
        ctx.GenLoopI = label;
        routine(ctx);
    }
    void Restraint(std::int16_t node, std::array<std::int16_t, 7> codes)
    {
        session.Interpreter().shared.RestInput = codes;
        ctx.journal.OpenStep();
        edit::SetNodeRestraint(ctx, node);
    }
    std::vector<std::int16_t> RestNodes() const
    {
        std::vector<std::int16_t> out;
        for (int r = 1; r <= store.RestCount; ++r) {
            out.push_back(store.RestNode[r]);
        }
        return out;
    }

    testing_support::TempFolder folder;
};

TEST_F(Deletion, LineElementKeepsDeletedNodesDeletedAndUndoesWhole)
{
    store.ElemRot[2] = 30;
    store.ElemCon[2] = 1;
    store.ElemBendRadius[2] = 2.5f;
    store.ElemHasPipeParams[2] = 1;
    store.NodeDefined[3] = 0;  // a label its elements name without a node, as a text can leave it
    Step(2, edit::DeleteBeamElement);
    EXPECT_EQ(store.ElemNode1[2], 0);
    EXPECT_EQ(store.ElemRot[2], 0);
    EXPECT_EQ(store.ElemVisible[2], 0);
    EXPECT_EQ(store.NodeDefined[2], -1);
    EXPECT_EQ(store.NodeDefined[3], 0);  // not brought back at stale coordinates
    EXPECT_EQ(store.NodeDefined[6], -1);
    EXPECT_EQ(store.ElemGeom[2], 0);  // nothing of the element stays on its label
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElemGeom[2], 1);
    EXPECT_EQ(store.ElemNode1[2], 2);
    EXPECT_EQ(store.ElemNode3[2], 6);
    EXPECT_EQ(store.ElemRot[2], 30);
    EXPECT_EQ(store.ElemCon[2], 1);
    EXPECT_EQ(store.ElemBendRadius[2], 2.5f);
    EXPECT_EQ(store.ElemHasPipeParams[2], 1);
    EXPECT_EQ(store.ElemVisible[2], 1);
    EXPECT_EQ(store.NodeDefined[2], 1);
    EXPECT_EQ(store.NodeDefined[6], 1);
    EXPECT_EQ(store.NodeDefined[3], 0);
}

TEST_F(Deletion, NodesStillNamedAreKeptAndToldOnce)
{
    // Every node of the fixture is named by an element or a couple; node 8
    // by couple 3 only, node 9 by coordinate system 6 only, node 7 by none.
    for (int n = 7; n <= 9; ++n) {
        Node(n, float(n), 2, 0);
    }
    Couple(3, 8, 0);
    store.CoordSysTable(6, 9) = -1;
    store.CoordSysTable(6, 1) = 9, store.CoordSysTable(6, 2) = 8.6f, store.CoordSysTable(6, 3) = 0;
    Restraint(2, {0, 1, 1, 1, 0, 0, 0});
    ctx.journal.OpenStep();  // the single pick's own step holds nothing
    session.PickedLabel = 2;
    Arm(6, 1);
    edit::RunNodeTask(ctx);
    EXPECT_EQ(store.NodeDefined[2], 1);
    EXPECT_EQ(RestNodes(), (std::vector<std::int16_t>{2}));
    EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{"Node 2 not deleted - used by Element 1"}));

    // All nodes at once: the free one goes, the others stay, one message.
    const std::size_t records = ctx.journal.RecordCount();
    prompter.QueueAnswer(common::Answer::Ok);
    Arm(6, 6);
    edit::RunNodeTask(ctx);
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(store.NodeDefined[n], n == 7 ? 0 : 1) << n;
    }
    EXPECT_EQ(ctx.journal.RecordCount(), records + 1);
    ASSERT_EQ(prompter.Messages().size(), 2u);
    EXPECT_EQ(prompter.Messages()[1],
              "8 Nodes not deleted - still used: node 1 by Element 1, node 2 by Element 1, node 3 by "
              "Element 2, node 4 by Element 3, node 5 by Element 3, node 6 by Element 2, node 8 by "
              "Spring/Couple 3, node 9 by Coord System 6");
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.NodeDefined[7], 1);

    // Once its users are gone a node can go.
    Step(3, edit::DeleteSolidElement);
    Step(2, edit::DeleteBeamElement);
    Step(6, edit::DeleteNode);
    EXPECT_EQ(store.NodeDefined[6], 0);
    EXPECT_TRUE(ctx.NodesKept.empty());
}

TEST_F(Deletion, SolidElementAndPreviewPass)
{
    session.AcceptFlag = 0;
    ctx.GenLoopI = 3;
    edit::DeleteSolidElement(ctx);
    ctx.GenLoopI = 1;
    edit::DeleteNode(ctx);
    EXPECT_EQ(store.ElemType[3], 50);
    EXPECT_EQ(store.NodeDefined[1], 1);
    EXPECT_EQ(ctx.journal.RecordCount(), 0u);
    Step(3, edit::DeleteSolidElement);
    EXPECT_EQ(store.ElemType[3], 0);
    EXPECT_EQ(store.ElemVisible[3], 0);
    EXPECT_EQ(store.ElemNodeCount[3], 0);
    EXPECT_EQ(store.NodeDefined[5], -1);
    ctx.journal.UndoStep();
    EXPECT_EQ(store.ElemType[3], 50);
    EXPECT_EQ(store.ElemNodeCount[3], 4);
    EXPECT_EQ(store.NodeDefined[5], 1);
    // A line element handed to the solid deletion is left alone.
    Step(1, edit::DeleteSolidElement);
    EXPECT_EQ(store.ElemNode1[1], 1);
}

// Delete - SelectBy over a range: the deleted elements were drawn
// highlighted, so the command that deleted them redraws the view; a range
// that deletes nothing and a preview change nothing and redraw nothing.
TEST_F(Deletion, CommandThatChangedTheModelRedrawsTheView)
{
    std::vector<std::int16_t> redraws;
    session.services.ViewCommand = [&redraws](std::int16_t code) { redraws.push_back(code); };
    struct Row {
        const char* what;
        std::int16_t first, last;
        std::vector<std::int16_t> redraws;
    };
    const std::vector<Row> rows = {
        {"labels without elements", 7, 9, {}},
        {"elements 1 and 2", 1, 2, {0}},
    };
    for (const Row& r : rows) {
        redraws.clear();
        Arm(4, 3);
        Range(r.first, r.last, 1);
        edit::RunElementTask(ctx);
        EXPECT_EQ(redraws, r.redraws) << r.what;
    }
    EXPECT_EQ(store.ElemNode1[1], 0);
    EXPECT_EQ(store.ElemNode1[2], 0);
}

TEST_F(Deletion, HighestCoupleLowersTheCountAndUndoRaisesIt)
{
    ctx.journal.OpenStep();
    session.AcceptFlag = 1;
    edit::DeleteCouple(ctx, 1);
    edit::DeleteCouple(ctx, 2);
    EXPECT_EQ(store.CoupleCount, 1);
    ctx.journal.UndoStep();
    EXPECT_EQ(store.CoupleCount, 2);
    EXPECT_EQ(store.CoupleNode1[2], 4);
    EXPECT_EQ(store.CoupleVisible[1], 1);
    ctx.journal.RedoStep();
    EXPECT_EQ(store.CoupleCount, 1);
    EXPECT_EQ(store.CoupleNode1[1], 0);
}

TEST_F(Deletion, RestraintTableKeepsItsOrder)
{
    for (int n = 7; n <= 40; ++n) {
        Node(n, 0, float(n), 0);
    }
    for (std::int16_t n : {10, 20, 30, 40}) {
        Restraint(n, {0, 1, 1, 1, 0, 0, 0});
    }
    Step(20, edit::DeleteRestraint);
    EXPECT_EQ(RestNodes(), (std::vector<std::int16_t>{10, 30, 40}));
    Restraint(30, {0, 0, 0, 0, 1, 1, 1});
    EXPECT_EQ(RestNodes(), (std::vector<std::int16_t>{10, 30, 40}));
    EXPECT_EQ(store.RestCodes(1, 2), 0);
    EXPECT_EQ(store.RestCodes(6, 2), 1);
    session.PickedLabel = 40;
    edit::FindRestraint(ctx);
    EXPECT_EQ(session.DialogResult, 3);
    // Undoing the node deletion brings its entry back at its place.
    Step(30, edit::DeleteNode);
    EXPECT_EQ(RestNodes(), (std::vector<std::int16_t>{10, 40}));
    ctx.journal.UndoStep();
    EXPECT_EQ(RestNodes(), (std::vector<std::int16_t>{10, 30, 40}));
    ctx.journal.UndoStep();
    ctx.journal.UndoStep();
    EXPECT_EQ(RestNodes(), (std::vector<std::int16_t>{10, 20, 30, 40}));
    EXPECT_EQ(store.RestCodes(1, 3), 1);
}

TEST_F(Deletion, RestraintThatDoesNotFitIsRefusedWithAMessage)
{
    store.RestCount = model::RestraintBound(store);
    Restraint(2, {0, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(store.RestCount, model::RestraintBound(store));
    EXPECT_EQ(model::FindRestraintEntry(store, 2), 0);
    ASSERT_FALSE(prompter.Messages().empty());
    EXPECT_EQ(prompter.Messages().back().rfind("The restraint table is full", 0), 0u);
}

TEST_F(Deletion, OffsetPickAtEndTwoKeepsEndOne)
{
    model::ElemOffsetRecord end1;
    end1.End1DX = 0.5f;
    model::AccessElemOffsets(store, 1, 1, 1, end1);
    store.ElemOffsetCode[1] = 1;
    session.ItemNo = 1;
    pick.GenNode1 = 2;
    pick.GenNode2 = 0;
    session.ArmedReals[4] = 0.1f, session.ArmedReals[5] = 0.2f, session.ArmedReals[6] = 0.3f;
    edit::PickOffsetEnd(ctx);
    model::ElemOffsetRecord rec = model::ReadOffsetRecord(store, 1);
    EXPECT_EQ(rec.Code, 3);
    EXPECT_EQ(store.ElemOffsetCode[1], 3);
    EXPECT_EQ(rec.End1DX, 0.5f);
    EXPECT_EQ(rec.End2DZ, 0.3f);
    EXPECT_EQ(session.GenTask, 7);
    EXPECT_EQ(session.PickState[0], 14);
    ctx.journal.UndoStep();
    rec = model::ReadOffsetRecord(store, 1);
    EXPECT_EQ(rec.Code, 1);
    EXPECT_EQ(rec.End1DX, 0.5f);
    EXPECT_EQ(rec.End2DZ, 0.0f);
    EXPECT_EQ(store.ElemOffsetCode[1], 1);
    // A node that is neither end stores nothing.
    pick.GenNode1 = 5;
    session.GenTask = 27;
    edit::PickOffsetEnd(ctx);
    EXPECT_EQ(session.GenTask, 27);
}

// An end without offsets takes none of 0, 0, 0 (an offset record nobody
// typed), by the window's Enter and by a pick alike; an end that holds
// offsets may be set to 0, and a value given is stored.
TEST_F(Deletion, AnEndWithoutOffsetsTakesNoZeroOffsets)
{
    struct Row {
        std::int16_t held;  // the element's offset code before
        std::int16_t end;
        float dx;
        bool stored;
    };
    const Row rows[] = {{0, 1, 0, false}, {0, 2, 0, false}, {1, 2, 0, false},   {2, 1, 0, false},
                        {1, 1, 0, true},  {3, 2, 0, true},  {0, 1, 0.5f, true}, {2, 1, -0.5f, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "held " << row.held << " end " << row.end << " dx " << row.dx);
        model::AccessElemOffsets(store, 5, 1, 3, {});
        store.ElemOffsetCode[1] = 0;
        if (row.held != 0) {
            model::ElemOffsetRecord both;
            both.End1DX = both.End2DX = 0.25f;
            store.ElemOffsetCode[1] = model::AccessElemOffsets(store, 1, 1, row.held, both).Code;
        }
        model::ElemOffsetRecord given;
        (row.end == 1 ? given.End1DX : given.End2DX) = row.dx;
        const std::size_t told = prompter.Messages().size();
        const int steps = ctx.journal.JournalStep();
        EXPECT_EQ(edit::SetOffsetEnd(ctx, 1, row.end, given), row.stored);
        const std::int16_t code = store.ElemOffsetCode[1];
        EXPECT_EQ(code == 3 || code == row.end, row.stored || row.held == 3 || row.held == row.end);
        if (!row.stored) {
            EXPECT_EQ(code, row.held);
            EXPECT_EQ(ctx.journal.JournalStep(), steps);
            ASSERT_EQ(prompter.Messages().size(), told + 1);
            EXPECT_EQ(prompter.Messages().back(), "Element 1 has no offset at end " +
                                                      std::to_string(row.end) +
                                                      " and X, Y and Z are 0: nothing was stored");
        }
    }
    // The pick stores nothing either, and stays armed for the next element.
    model::AccessElemOffsets(store, 5, 1, 3, {});
    store.ElemOffsetCode[1] = 0;
    session.ItemNo = 1;
    pick.GenNode1 = 2;
    pick.GenNode2 = 0;
    session.ArmedReals[4] = session.ArmedReals[5] = session.ArmedReals[6] = 0;
    edit::PickOffsetEnd(ctx);
    EXPECT_EQ(store.ElemOffsetCode[1], 0);
    EXPECT_EQ(model::ReadOffsetRecord(store, 1).Code, 0);
}

TEST_F(Deletion, JournalStepsAndRedoRange)
{
    // Nodes 11 to 15 stand alone, so that each deletion goes through.
    for (int n = 11; n <= 15; ++n) {
        Node(n, float(n), 1, 0);
    }
    EXPECT_FALSE(ctx.journal.UndoStep());
    EXPECT_FALSE(ctx.journal.RedoStep());
    Step(11, edit::DeleteNode);
    Step(12, edit::DeleteNode);
    Step(14, edit::DeleteNode);
    store.ModelModified = 0;
    ctx.journal.UndoStep();
    EXPECT_EQ(store.ModelModified, 1);
    ctx.journal.UndoStep();
    EXPECT_EQ(ctx.journal.JournalTopStep(), 3);
    Step(15, edit::DeleteNode);
    EXPECT_EQ(ctx.journal.JournalTopStep(), 2);
    EXPECT_FALSE(ctx.journal.RedoStep());
    EXPECT_EQ(store.NodeDefined[12], 1);
    EXPECT_EQ(store.NodeDefined[14], 1);
    ctx.journal.UndoStep();
    ctx.journal.UndoStep();
    EXPECT_FALSE(ctx.journal.UndoStep());
    EXPECT_EQ(store.NodeDefined[11], 1);
    EXPECT_TRUE(ctx.journal.RedoStep());
    EXPECT_EQ(store.NodeDefined[11], 0);
    ctx.journal.Reset();
    EXPECT_FALSE(ctx.journal.UndoStep());
    EXPECT_FALSE(ctx.journal.RedoStep());
}

}  // namespace

namespace {

// The restraint window's picks take the directions ticked when the node is
// picked: with none ticked (the boxes cleared after Select was armed) the
// node is not restrained, its restraint if it had one stays as it was, and
// the user is told; the save never meets a restraint with no direction.
TEST_F(Deletion, ARestraintWithNoDirectionIsNeverStored)
{
    Restraint(2, {0, 1, 1, 1, 0, 0, 0});
    ASSERT_EQ(RestNodes(), (std::vector<std::int16_t>{2}));
    const std::size_t told = prompter.Messages().size();
    Restraint(2, {0, 0, 0, 0, 0, 0, 0});
    Restraint(3, {0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(RestNodes(), (std::vector<std::int16_t>{2}));
    EXPECT_EQ(store.RestCodes(1, 1), 1);
    EXPECT_EQ(store.RestCodes(3, 1), 1);
    ASSERT_EQ(prompter.Messages().size(), told + 2);
    EXPECT_EQ(prompter.Messages()[told],
              "No Restraint Defined: node 2 is not restrained (tick at least one direction)");
}

}  // namespace

namespace {

// A renumbering map waiting for the files, which a save changes (as one
// that leaves the renumbering out takes a deleted item out of it): Undo
// across the save puts back the map as it stood before, Re-do the map as
// the save left it. A map another command wrote since is left as it is.
struct MapRow {
    const char* ext;
    bool changedSince;
};

void PrintTo(const MapRow& row, std::ostream* os)
{
    *os << row.ext << (row.changedSince ? ", changed since the save" : "");
}

class MapGivenBack : public Deletion, public ::testing::WithParamInterface<MapRow> {
protected:
    std::string Map() const
    {
        std::ifstream in(folder.Path() / (std::string("m") + GetParam().ext), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteMap(const char* text) const
    {
        std::ofstream(folder.Path() / (std::string("m") + GetParam().ext), std::ios::binary) << text;
    }
};

TEST_P(MapGivenBack, ByUndoAndRedoAcrossTheSave)
{
    WriteMap(" 2  2 \r\n 1  1 \r\n 2  2 \r\n");
    Step(2, edit::DeleteBeamElement);
    ctx.journal.JournalSave([this] {
        WriteMap(" 2  2 \r\n 1  1 \r\n 2  0 \r\n");
        store.ModelModified = 0;
    });
    if (GetParam().changedSince) {
        WriteMap(" 2  2 \r\n 1  2 \r\n 2  0 \r\n");
    }
    const std::string left = Map();
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(Map(), GetParam().changedSince ? left : " 2  2 \r\n 1  1 \r\n 2  2 \r\n");
    ASSERT_TRUE(ctx.journal.RedoStep());
    EXPECT_EQ(Map(), left);
}

INSTANTIATE_TEST_SUITE_P(Maps, MapGivenBack,
                         ::testing::Values(MapRow{edit::kNodeMapExt, false},
                                           MapRow{edit::kElementMapExt, false},
                                           MapRow{edit::kNodeMapExt, true},
                                           MapRow{edit::kElementMapExt, true}));

}  // namespace

namespace {

// Undo gives back, across a save that brought them to the new labels, the
// files a renumbering had left on the labels before it, with the list that
// names them: each reads as on those labels afterwards, whether its name
// sorts before the list's or after it.
TEST(FilesGivenBack, StayOnTheLabelsTheirListNames)
{
    testing_support::TempFolder folder;
    const std::string model = (folder.Path() / "m").string();
    const std::vector<std::string> files = {model + ".ECI", model + ".L1", model + ".UJClass"};
    shell::FileRestores restores;
    std::string list;
    for (const std::string& f : files) {
        std::ofstream(f, std::ios::binary) << "JCH,1\r\n";
        restores[f] = shell::FileRestore{std::string("JCH,2\r\n"), std::string("JCH,1\r\n")};
        list += f + "\r\n";
    }
    restores[model + common::kOldLabelsExt] = shell::FileRestore{list, std::nullopt};
    EXPECT_TRUE(shell::ApplyFileRestores(restores, model).empty());
    EXPECT_EQ(common::FilesWithOldLabels(model), files);
}

}  // namespace
