// Copying line elements, finite elements and couples, and extruding plane
// elements into solids, through the copy drivers as the menus and views run
// them, with the element and node copy dialogs answered by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "app/edit/dispatchers.h"
#include "app/edit/element_copy.h"
#include "app/edit/node_merge.h"
#include "app/model/store/model_store.h"
#include "app/model/store/pipe_params.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"

namespace {

using common::Answer;
using edittest::EditFixture;

template <class T>
std::vector<T> Values(const common::Array1<T>& a)
{
    std::vector<T> out;
    for (int i = a.Lo(); i <= a.Hi(); ++i) {
        out.push_back(a[i]);
    }
    return out;
}

class Copy : public EditFixture {
protected:
    // The answers of "Element Copy" and "Node Copy" (in its node definition
    // mode); an empty one cancels its dialog.
    struct ElementDialog {
        std::int16_t count = 1, start = 0, increment = 1, newNodes = 1;
    };
    struct NodeDialog {
        std::int16_t start = 0;
        float dx = 0, dy = 0, dz = 0;
        std::int16_t attach = 0, preserve = 1;
    };

    Copy()
    {
        edit::RegisterElementCopy(ctx);
        edit::RegisterNodeMerge(ctx);
        store.ModelPath = (folder.Path() / "m").string();
        ctx.journal.Open(folder.Path() / "m.XLog");
        session.services.Forms["frmELECOPY"] = [this] {
            ++elementDialogShown;
            couplesProposed = session.CoupleMode;
            session.SelectionActive = elementDialog ? 1 : 0;
            if (elementDialog) {
                ctx.CopyCount = elementDialog->count;
                session.ItemNo = elementDialog->start;
                ctx.CopyNodeInc = elementDialog->increment;
                ctx.CopyNewNodes = elementDialog->newNodes;
            }
        };
        session.services.Forms["frmCOPY"] = [this] {
            ++nodeDialogShown;
            nodeDialogMode = session.DialogMode;
            session.SelectionActive = nodeDialog ? 1 : 0;
            if (nodeDialog) {
                ctx.CopyStartLabel = nodeDialog->start;
                auto& shared = session.Interpreter().shared;
                shared.CopyIncX = nodeDialog->dx;
                shared.CopyIncY = nodeDialog->dy;
                shared.CopyIncZ = nodeDialog->dz;
                ctx.CopyAttach = nodeDialog->attach;
                ctx.PreserveSequence = nodeDialog->preserve;
                session.GenTask = 3;  // as the dialog leaves it
            }
        };
    }
    ~Copy() override { ctx.journal.Close(); }

    // Nodes first..last at (label, 0, 0).
    void Row(int first, int last)
    {
        for (int n = first; n <= last; ++n) {
            Node(n, float(n), 0, 0);
        }
    }
    // The copy of code `code` over the label range first..last, OK answered.
    void CopyRange(std::int16_t code, std::int16_t first, std::int16_t last)
    {
        Arm(code, 3);
        Range(first, last, 1);
        prompter.QueueAnswer(Answer::Ok);
        edit::CopyElements(ctx);
    }
    std::vector<int> NodesOf(int e) const
    {
        if (store.ElemType[e] > 29) {
            std::vector<int> out;
            for (int p = 1; p <= store.ElemNodeCount[e]; ++p) {
                out.push_back(store.ElemNodes(p, e));
            }
            return out;
        }
        return {store.ElemNode1[e], store.ElemNode2[e], store.ElemNode3[e]};
    }
    // Messages of this text, and questions "Accept Changes", shown since
    // log entry `from`.
    int Messages(const std::string& text, std::size_t from = 0) const
    {
        int n = 0;
        for (std::size_t i = from; i < prompter.Log().size(); ++i) {
            n += prompter.Log()[i].kind == "message" && prompter.Log()[i].text == text ? 1 : 0;
        }
        return n;
    }
    int AskedSince(std::size_t from) const
    {
        int n = 0;
        for (std::size_t i = from; i < prompter.Log().size(); ++i) {
            n += prompter.Log()[i].kind == "ask" && prompter.Log()[i].text == "Accept Changes" ? 1 : 0;
        }
        return n;
    }

    testing_support::TempFolder folder;
    std::optional<ElementDialog> elementDialog;
    std::optional<NodeDialog> nodeDialog;
    int elementDialogShown = 0, nodeDialogShown = 0;
    std::int16_t nodeDialogMode = 0;
    bool couplesProposed = false;
};

TEST_F(Copy, OnExistingNodesShiftsEndsAndBendNodesAndSkipsFiniteElements)
{
    for (int base : {0, 10, 20, 30}) {
        Row(base + 1, base + 4);
    }
    Element(1, 1, 2);
    store.ElemNode3[1] = 3;  // orientation node of a beam: kept
    Element(2, 2, 3);
    store.ElemNode3[2] = 4;  // centre node of a bend: shifted
    store.BeamType[2] = 2;
    store.ElemBendRadius[2] = 1.5f;
    store.ElemRot[2] = 30;
    Fe(3, 50, {1, 2, 12, 11});
    session.ElemOrigin.Resize(0, store.MaxElems);
    const model::PipeParamRecord bend{2, 3, 2.5f, 1.8f, 1.5f, 2, 0};
    {
        common::RecordFile xep =
            model::OpenPipeParamFile(store.ModelPath + ".XEP", common::OpenMode::ReadWrite);
        model::WritePipeParams(xep, 2, bend);
    }
    store.ElemHasPipeParams[2] = 2;
    elementDialog = ElementDialog{3, 4, 10, 0};
    const std::int16_t nodes = store.NodeCount;

    CopyRange(3, 1, 3);

    EXPECT_EQ(nodeDialogShown, 0);
    EXPECT_EQ(Asked(), 1);
    EXPECT_EQ(store.ElementCount, 9);
    EXPECT_EQ(store.NodeCount, nodes);
    const std::vector<std::vector<int>> expected = {{11, 12, 3},  {12, 13, 14}, {21, 22, 3},
                                                    {22, 23, 24}, {31, 32, 3},  {32, 33, 34}};
    for (int e = 4; e <= 9; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(NodesOf(e), expected[std::size_t(e - 4)]);
        EXPECT_EQ(store.ElemType[e], 0);
    }
    EXPECT_EQ(store.BeamType[5], 2);
    EXPECT_EQ(store.ElemBendRadius[5], 1.5f);
    EXPECT_EQ(store.ElemRot[5], 30);
    EXPECT_EQ(session.ElemOrigin[5], 2);
    {
        const common::RecordFile xep =
            model::OpenPipeParamFile(store.ModelPath + ".XEP", common::OpenMode::Read);
        EXPECT_EQ(model::ReadPipeParams(xep, 9), bend);
        EXPECT_EQ(model::ReadPipeParams(xep, 8), model::PipeParamRecord{});
    }
    EXPECT_EQ(store.ElemHasPipeParams[9], 2);
    EXPECT_EQ(store.ElemHasPipeParams[8], 0);
    EXPECT_EQ(store.ElemNode1[10], 0);  // the finite element is not copied
    EXPECT_EQ(View().ElemTo, 9);

    // One undo step takes every copy back.
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElementCount, 3);
    EXPECT_EQ(store.ElemNode1[4], 0);
}

TEST_F(Copy, NewNodesKeepTheirLabelsOrCloseUpFromTheStartLabel)
{
    struct Row {
        std::int16_t preserve;
        std::vector<std::vector<int>> copies;  // nodes of elements 3..6
        int nodeCount;
        int twiceCopiedSeven;  // the label of copy 2 of node 7
    };
    const Row rows[] = {
        {1, {{21, 22}, {22, 23}, {37, 38}, {38, 39}}, 39, 39},
        {0, {{21, 22}, {22, 23}, {24, 25}, {25, 26}}, 26, 26},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.preserve);
        store.InitModelStore();
        Node(5, 0, 0, 0);
        Node(6, 1, 0, 0);
        Node(7, 2, 0, 0);
        store.NodeGroup[7] = 4;
        Element(1, 5, 6);
        Element(2, 6, 7);
        elementDialog = ElementDialog{2, 3, 1, 1};
        nodeDialog = NodeDialog{21, 0.5f, 2, 0, 0, row.preserve};

        CopyRange(3, 1, 2);

        EXPECT_EQ(nodeDialogMode, 11);
        EXPECT_EQ(ctx.CopyNodeInc, 16);  // start 21 over the lowest node 5
        ASSERT_EQ(store.ElementCount, 6);
        for (int e = 3; e <= 6; ++e) {
            const std::vector<int> ends = {store.ElemNode1[e], store.ElemNode2[e]};
            EXPECT_EQ(ends, row.copies[std::size_t(e - 3)]) << e;
        }
        EXPECT_EQ(store.NodeCount, row.nodeCount);
        const int n = row.twiceCopiedSeven;
        EXPECT_NE(store.NodeDefined[n], 0);
        EXPECT_FLOAT_EQ(store.NodeX[n], 2 + 2 * 0.5f);
        EXPECT_FLOAT_EQ(store.NodeY[n], 4);
        EXPECT_EQ(store.NodeGroup[n], 4);
        // No gaps and nothing above: every label from 21 to the count is a node.
        int defined = 0;
        for (int m = 21; m <= store.NodeCount; ++m) {
            defined += store.NodeDefined[m] != 0 ? 1 : 0;
        }
        EXPECT_EQ(defined, 6);
        EXPECT_EQ(store.NodeDefined[store.NodeCount + 1], 0);
        EXPECT_EQ(View().NodeTo, store.NodeCount);
    }
}

TEST_F(Copy, ANodeInACylindricalSystemMovesInThatSystem)
{
    Node(1, 10, 0, 0);
    store.NodeCsys[1] = 1;
    store.NodeLocal(1, 1) = 10;
    Node(2, 20, 0, 0);
    Element(1, 1, 2);
    elementDialog = ElementDialog{1, 2, 1, 1};
    nodeDialog = NodeDialog{11, 0, 90, 0, 0, 1};

    CopyRange(3, 1, 1);

    EXPECT_EQ(store.NodeCsys[11], 1);
    EXPECT_FLOAT_EQ(store.NodeLocal(2, 11), 90);
    EXPECT_NEAR(store.NodeX[11], 0, 1e-4);
    EXPECT_NEAR(store.NodeY[11], 10, 1e-4);
    EXPECT_FLOAT_EQ(store.NodeX[12], 20);  // a global node: plain X, Y, Z
    EXPECT_FLOAT_EQ(store.NodeY[12], 90);
}

TEST_F(Copy, AttachedCopiesOfAChainShareTheirConnectingElements)
{
    Row(1, 4);
    Element(1, 1, 2);
    Element(2, 2, 3);
    Element(3, 3, 4);
    store.input.ActGeom = 1;
    store.input.ActMat = 1;
    elementDialog = ElementDialog{2, 4, 1, 1};
    nodeDialog = NodeDialog{11, 0, 1, 0, 1, 1};
    Arm(3, 6);  // every element: the copies made meanwhile are not copied again
    prompter.QueueAnswer(Answer::Ok);

    edit::CopyElements(ctx);

    ASSERT_EQ(store.ElementCount, 17);
    const std::vector<std::vector<int>> expected = {
        {11, 12}, {12, 13}, {13, 14}, {21, 22}, {22, 23}, {23, 24},                       // the copies 4..9
        {1, 11},  {2, 12},  {3, 13},  {4, 14},  {11, 21}, {12, 22}, {13, 23}, {14, 24}};  // 10..17
    for (int e = 4; e <= 17; ++e) {
        const std::vector<int> ends = {store.ElemNode1[e], store.ElemNode2[e]};
        EXPECT_EQ(ends, expected[std::size_t(e - 4)]) << e;
    }
    EXPECT_EQ(store.NodeCount, 24);
    EXPECT_FLOAT_EQ(store.NodeY[23], 2);
    // The whole copy is one undo step.
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElementCount, 3);
    EXPECT_EQ(store.NodeCount, 4);
    EXPECT_EQ(store.ElemNode1[10], 0);
    EXPECT_EQ(store.NodeDefined[11], 0);
}

// What a refused or cancelled copy must leave: the store as it was, no step.
TEST_F(Copy, RefusedOrCancelledCopiesChangeNothing)
{
    struct Case {
        const char* what;
        ElementDialog element;
        std::optional<NodeDialog> node;
        bool accept;
        const char* message;  // told instead of the question, or null
    };
    const std::int16_t maxNodes = store.MaxNodes;
    const Case cases[] = {
        {"a copy label past the element capacity",
         {3, std::int16_t(store.MaxElems - 1), 1, 1},
         NodeDialog{11, 1, 0, 0, 0, 1},
         true,
         edit::kLabelExceedsConfig},
        {"a node label past the node capacity", {1, 5, maxNodes, 0}, {}, true, edit::kLabelExceedsConfig},
        {"a copy onto existing nodes over a label without a node",
         {1, 5, 1, 0},
         {},
         true,
         "Node 5 is not defined"},
        {"new nodes past the node capacity",
         {3, 5, 1, 1},
         NodeDialog{std::int16_t(maxNodes - 4), 1, 0, 0, 0, 1},
         true,
         edit::kLabelExceedsConfig},
        {"a copy onto an element in use",
         {1, 2, 1, 0},
         {},
         true,
         "Element label 2 is in use: the copies need free labels"},
        {"new nodes onto nodes in use",
         {1, 5, 1, 1},
         NodeDialog{3, 1, 0, 0, 0, 1},
         true,
         "Node label 3 is in use: the new nodes need free labels"},
        {"numbered on from inside the nodes in use",
         {1, 5, 1, 1},
         NodeDialog{4, 1, 0, 0, 0, 0},
         true,
         "Node label 4 is in use: the new nodes need free labels"},
        {"Cancel at the question", {2, 5, 1, 1}, NodeDialog{11, 0, 1, 0, 0, 1}, false, nullptr},
    };
    Row(1, 4);
    Element(1, 1, 2);
    Element(2, 2, 3);
    Element(3, 3, 4);
    const auto nodesBefore = Values(store.NodeDefined);
    const auto xBefore = Values(store.NodeX);
    const auto endsBefore = Values(store.ElemNode1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t from = prompter.Log().size();
        canvas.Clear();
        elementDialog = c.element;
        nodeDialog = c.node;
        Arm(3, 3);
        Range(1, 3, 1);
        if (c.message == nullptr) {
            prompter.QueueAnswer(c.accept ? Answer::Ok : Answer::Cancel);
        }

        edit::CopyElements(ctx);

        if (c.message != nullptr) {
            EXPECT_EQ(Messages(c.message, from), 1);
            EXPECT_EQ(AskedSince(from), 0);
        } else {
            EXPECT_EQ(AskedSince(from), 1);
            EXPECT_FALSE(canvas.Entries().empty());  // the preview was drawn
        }
        EXPECT_EQ(ctx.journal.JournalStep(), 0);
        EXPECT_EQ(store.ElementCount, 3);
        EXPECT_EQ(store.NodeCount, 4);
        EXPECT_EQ(View().ElemTo, 0);
        EXPECT_TRUE(Values(store.NodeDefined) == nodesBefore);
        EXPECT_TRUE(Values(store.NodeX) == xBefore);  // no preview point in the arrays
        EXPECT_TRUE(Values(store.ElemNode1) == endsBefore);
        EXPECT_EQ(ctx.LabelLimitFlag, 0);
    }
    // The dialogs cancelled: no question, nothing made.
    const std::size_t from = prompter.Log().size();
    elementDialog.reset();
    edit::CopyElements(ctx);
    elementDialog = ElementDialog{1, 5, 1, 1};
    nodeDialog.reset();
    edit::CopyElements(ctx);
    EXPECT_EQ(AskedSince(from), 0);
    EXPECT_EQ(store.ElementCount, 3);
    EXPECT_EQ(session.GenTask, 3);  // the command stays armed
}

TEST_F(Copy, APickedElementIsCopiedAtOnceAsOneStep)
{
    Row(1, 2);
    Element(1, 1, 2);
    elementDialog = ElementDialog{2, 2, 1, 1};
    nodeDialog = NodeDialog{11, 0, 1, 0, 0, 1};
    Arm(3, 1);
    session.PickedLabel = 1;
    pick.PickedKind = 1;

    edit::CopyElements(ctx);

    EXPECT_EQ(Asked(), 0);
    EXPECT_EQ(store.ElementCount, 3);
    EXPECT_EQ(store.ElemNode1[3], 21);
    EXPECT_EQ(store.NodeCount, 22);
    EXPECT_EQ(ctx.journal.JournalStep(), 1);
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElementCount, 1);
    EXPECT_EQ(store.NodeCount, 2);
    EXPECT_EQ(store.NodeDefined[21], 0);
}

TEST_F(Copy, CouplesAskPerCopyNumberAndKeepAGroundedSecondNode)
{
    Row(1, 5);
    Couple(1, 3, 0);
    Couple(2, 4, 5);
    store.CoupleF1[2] = 7;
    ctx.ActCoupleProp = 2;
    session.viewShared.ActEGroup[0] = 6;
    elementDialog = ElementDialog{2, 3, 1, 1};
    nodeDialog = NodeDialog{11, 1, 0, 0, 0, 1};
    Arm(23, 3);
    Range(1, 2, 1);
    prompter.QueueAnswer(Answer::Ok);
    prompter.QueueAnswer(Answer::Ok);

    edit::CopyCouples(ctx);

    EXPECT_TRUE(couplesProposed);
    EXPECT_EQ(Asked(), 2);
    EXPECT_EQ(ctx.CopyNodeInc, 8);  // from node 3: the 0 of couple 1 does not count
    ASSERT_EQ(store.CoupleCount, 6);
    const std::vector<std::vector<int>> expected = {{11, 0}, {12, 13}, {19, 0}, {20, 21}};
    for (int k = 3; k <= 6; ++k) {
        const std::vector<int> ends = {store.CoupleNode1[k], store.CoupleNode2[k]};
        EXPECT_EQ(ends, expected[std::size_t(k - 3)]) << k;
        EXPECT_EQ(store.CoupleGroup[k], 6);
        EXPECT_EQ(store.CoupleF2[k], 2);
    }
    EXPECT_EQ(store.CoupleF1[4], 7);
    EXPECT_FLOAT_EQ(store.NodeX[20], 4 + 2);
    EXPECT_EQ(store.NodeDefined[0], 0);
    EXPECT_EQ(session.GenTask, 23);
    // One step per copy number, each with its new nodes.
    EXPECT_EQ(ctx.journal.JournalStep(), 2);
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.CoupleCount, 4);
    EXPECT_EQ(store.NodeDefined[20], 0);
    EXPECT_NE(store.NodeDefined[12], 0);
}

TEST_F(Copy, ExtrusionTurnsQuadrilateralsIntoSolidsOverNewNodes)
{
    Node(1, 0, 0, 0);
    Node(2, 1, 0, 0);
    Node(3, 1, 1, 0);
    Node(4, 0, 1, 0);
    Node(5, 2, 0, 0);
    Node(6, 2, 1, 0);
    Fe(1, 50, {1, 2, 3, 4});
    Fe(2, 50, {2, 5, 6, 3});
    Fe(3, 60, {1, 2, 5, 6, 3, 4});
    nodeDialog = NodeDialog{21, 0, 0, 2, 0, 0};  // start 21 over the lowest node 1: 20 on
    Arm(106, 3);
    Range(1, 3, 1);
    prompter.QueueAnswer(Answer::Ok);

    edit::ExtrudeElements(ctx);

    EXPECT_EQ(Asked(), 1);
    EXPECT_EQ(store.ElemType[1], 70);
    EXPECT_EQ(NodesOf(1), (std::vector<int>{1, 2, 3, 4, 21, 22, 23, 24}));
    EXPECT_EQ(NodesOf(2), (std::vector<int>{2, 5, 6, 3, 22, 25, 26, 23}));
    EXPECT_EQ(store.ElemType[3], 60);
    EXPECT_EQ(store.ElemNodeCount[3], 6);
    EXPECT_FLOAT_EQ(store.NodeZ[26], 2);
    EXPECT_FLOAT_EQ(store.NodeX[26], 2);
    EXPECT_EQ(store.NodeCount, 26);
    EXPECT_EQ(store.ElementCount, 3);
    EXPECT_EQ(ctx.CopyAttach, 0);
    EXPECT_EQ(session.GenTask, 106);
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElemType[1], 50);
    EXPECT_EQ(store.ElemNodeCount[2], 4);
    EXPECT_EQ(store.NodeCount, 6);

    // Cancelled at the question or at the dialog, or new nodes that would
    // land on nodes in use: nothing changes.
    prompter.QueueAnswer(Answer::Cancel);
    edit::ExtrudeElements(ctx);
    nodeDialog->start = 3;
    edit::ExtrudeElements(ctx);
    EXPECT_EQ(prompter.Log().back().text, "Node label 3 is in use: the new nodes need free labels");
    nodeDialog.reset();
    edit::ExtrudeElements(ctx);
    EXPECT_EQ(Asked(), 2);
    EXPECT_EQ(store.ElemType[1], 50);
    EXPECT_EQ(store.NodeCount, 6);
}

// An extrusion that would change nothing asks nothing and leaves the model
// as it was, unmarked: over no distance (its dialog refuses that too, and
// says why), or over a selection of nothing it can extrude.
TEST_F(Copy, ExtrusionThatCannotActAsksNothingAndMarksNothing)
{
    const float cube[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                              {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int n = 1; n <= 8; ++n) {
        Node(n, cube[n - 1][0], cube[n - 1][1], cube[n - 1][2]);
    }
    Node(9, 2, 0, 0);
    Fe(1, 70, {1, 2, 3, 4, 5, 6, 7, 8});
    Fe(2, 50, {2, 9, 6});
    struct Row {
        const char* what;
        int first, last;
        float dz;
    } rows[] = {
        {"a solid alone", 1, 1, 2},
        {"a plate over no distance", 2, 2, 0},
        {"both over no distance", 1, 2, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        store.ModelModified = 0;
        const std::size_t told = prompter.Log().size();
        nodeDialog = NodeDialog{21, 0, 0, r.dz, 0, 0};
        Arm(106, 3);
        Range(r.first, r.last, 1);
        edit::ExtrudeElements(ctx);
        for (std::size_t i = told; i < prompter.Log().size(); ++i) {
            EXPECT_NE(prompter.Log()[i].kind, "ask") << prompter.Log()[i].text;
        }
        EXPECT_EQ(store.ModelModified, 0);
        EXPECT_EQ(store.ElemType[2], 50);
        EXPECT_EQ(store.ElemNodeCount[1], 8);
        EXPECT_EQ(store.NodeCount, 9);
        EXPECT_EQ(ctx.journal.JournalStep(), 0);
        if (r.dz == 0) {
            ASSERT_GT(prompter.Log().size(), told);
            EXPECT_EQ(prompter.Log().back().text, edit::kNoThickness);
        }
    }
}

TEST_F(Copy, ExtrusionTurnsTrianglesIntoWedgesOfEightNodes)
{
    // The solver's solid of type 70 is the eight-node hexahedron: a triangle
    // becomes a wedge whose faces repeat their third node, a four-node
    // element that already repeats one keeps its repeat on both faces.
    Node(1, 0, 0, 0);
    Node(2, 1, 0, 0);
    Node(3, 1, 1, 0);
    Node(4, 0, 1, 0);
    Fe(1, 50, {1, 2, 3});
    Fe(2, 30, {1, 3, 4, 4});
    nodeDialog = NodeDialog{11, 0, 0, 1, 0, 0};
    Arm(106, 3);
    Range(1, 2, 1);
    prompter.QueueAnswer(Answer::Ok);

    edit::ExtrudeElements(ctx);

    EXPECT_EQ(store.ElemType[1], 70);
    EXPECT_EQ(store.ElemNodeCount[1], 8);
    EXPECT_EQ(NodesOf(1), (std::vector<int>{1, 2, 3, 3, 11, 12, 13, 13}));
    EXPECT_EQ(store.ElemType[2], 70);
    EXPECT_EQ(NodesOf(2), (std::vector<int>{1, 3, 4, 4, 11, 13, 14, 14}));
    EXPECT_FLOAT_EQ(store.NodeZ[13], 1);
    EXPECT_EQ(store.NodeCount, 14);
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElemType[1], 50);
    EXPECT_EQ(store.ElemNodeCount[1], 3);
    EXPECT_EQ(NodesOf(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(store.NodeCount, 4);
}

TEST_F(Copy, WithoutTheDialogsTheCommandIsNotAvailable)
{
    session.services.Forms.clear();
    Row(1, 2);
    Element(1, 1, 2);
    Arm(3, 6);
    edit::CopyElements(ctx);
    Arm(23, 6);
    edit::CopyCouples(ctx);
    ASSERT_FALSE(prompter.Log().empty());
    EXPECT_EQ(store.ElementCount, 1);
    EXPECT_EQ(store.CoupleCount, 0);
    EXPECT_EQ(Asked(), 0);
}

}  // namespace
