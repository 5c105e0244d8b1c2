// Generation from existing nodes: line elements and couples on node
// patterns, the split of an element, the chain between two nodes, nodes on
// the straight line, on an element and on an arc; the dialogs answered by
// stand-in forms.
#include "app/edit/generation.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>
#include <vector>

#include "app/model/files/named_sets.h"
#include "app/model/language/arc_generation.h"
#include "app/model/language/mdl_interpreter.h"
#include "tests/edit/generation_fixture.h"

namespace {

namespace fs = std::filesystem;
using common::Answer;
using edittest::Piece;

using Generation = edittest::GenerationFixture;

TEST_F(Generation, LineElementsOnPatternsSplitsAndChains)
{
    struct Case {
        const char* what;
        std::int16_t mode;
        int split, node1, node2;       // the element split, GenNode1, GenNode2
        int first, last, step, start;  // the pattern and the start label
        std::vector<Piece> pieces;
        int count;  // ElementCount afterwards
    };
    const std::vector<Case> cases = {
        {"pattern 1, 9, 2 from 20",
         0,
         0,
         0,
         0,
         1,
         9,
         2,
         20,
         {{20, 1, 3}, {21, 3, 5}, {22, 5, 7}, {23, 7, 9}},
         23},
        {"element 7 split at 51 and 52 from 30",
         1,
         7,
         3,
         4,
         51,
         52,
         1,
         30,
         {{30, 3, 51}, {31, 51, 52}, {7, 52, 4}},
         31},
        {"chain 1, 10, 11, 12, 2 from 40",
         3,
         0,
         1,
         2,
         10,
         12,
         1,
         40,
         {{40, 1, 10}, {41, 10, 11}, {42, 11, 12}, {43, 12, 2}},
         43},
        {"one new node 10 from 40", 3, 0, 1, 2, 10, 10, 1, 40, {{40, 1, 10}, {41, 10, 2}}, 41},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        store.InitModelStore();
        View().ElemTo = 0;
        shown.clear();
        Row(1, 12);
        Node(51, 3.3f, 0, 0), Node(52, 3.6f, 0, 0);
        Element(7, 3, 4);
        store.ElemBendRadius[7] = 2.5f;
        store.input.ActGeom = 4, store.input.ActMat = 5;
        session.ItemNo = std::int16_t(k.split);
        pick.GenNode1 = std::int16_t(k.node1), pick.GenNode2 = std::int16_t(k.node2);
        session.DialogInts = {std::int16_t(k.first), std::int16_t(k.last)};
        session.DialogInts2 = std::int16_t(k.step);
        ElementDialog(k.first, k.last, k.step, k.start, 1);
        ASSERT_TRUE(edit::GenerateLineElements(ctx, k.mode));
        EXPECT_EQ(shown, (std::vector<std::pair<int, bool>>{{k.mode, false}}));
        EXPECT_EQ(session.DialogResult, 0);
        for (const Piece& p : k.pieces) {
            EXPECT_EQ(Of(std::get<0>(p)), p);
            EXPECT_EQ(store.ElemVisible[std::get<0>(p)], 1);
            // A split keeps the element's codes, the others take the defaults.
            EXPECT_EQ(store.ElemGeom[std::get<0>(p)], k.mode == 1 ? 1 : 4);
        }
        EXPECT_EQ(store.ElementCount, k.count);
        EXPECT_EQ(View().ElemTo, k.count);
        EXPECT_EQ(ctx.ElemInputLabelText, common::Str(std::int32_t(k.count) + 1));
        if (k.mode == 1) {
            // The first piece knows where it came from and keeps the bend radius.
            EXPECT_EQ(session.ElemOrigin[30], 7);
            EXPECT_EQ(store.ElemBendRadius[30], 2.5f);
        }
        if (k.mode == 3) {
            EXPECT_EQ(session.ItemNo, k.count);
            EXPECT_EQ(ctx.DialogInts3[0], k.count);
        }
    }
}

TEST_F(Generation, SplitTellsWhatCannotFollowAndUsesDefaultsWithoutDialog)
{
    Row(1, 4);
    Node(20, 2.5f, 0, 0);
    Element(7, 3, 4);
    Element(9, 1, 2);
    store.ElemRelY[7] = 12, store.ElemRelZ[7] = 3;
    store.ElemOffsetCode[7] = 1;
    store.ElemHasPipeParams[7] = 8;
    session.ItemNo = 7;
    pick.GenNode1 = 3, pick.GenNode2 = 4;
    session.DialogInts = {20, 20};
    session.DialogInts2 = 1;
    ctx.UseElemDefaults = true;  // no dialog is registered: none may be shown
    prompter.QueueAnswer(Answer::No);
    ASSERT_TRUE(edit::GenerateLineElements(ctx, 1));
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Releases on Element Removed - Re-define after generation",
                                        "Offsets Defined on this Element - Check after generation",
                                        "Pipe Coeff Defined on this Element - Check after generation"}));
    for (const auto& m : prompter.Log()) {
        EXPECT_EQ(m.title, shell::kProduct);
    }
    EXPECT_EQ(Of(10), (Piece{10, 3, 20}));
    EXPECT_EQ(Of(7), (Piece{7, 20, 4}));
    for (int e : {7, 10}) {
        EXPECT_EQ(store.ElemRelY[e] + store.ElemRelZ[e], 0) << e;
    }
    // The offsets and pipe record stay with the element, now the last piece.
    EXPECT_EQ(store.ElemOffsetCode[7], 1);
    EXPECT_EQ(store.ElemHasPipeParams[7], 8);
    EXPECT_EQ(session.UpdateGroupSets, 7);
}

TEST_F(Generation, BadPatternsAndLabelsAreRefusedBeforeAnythingIsMade)
{
    struct Case {
        const char* what;
        bool couples;
        int first, last, step, start, increment;
        const char* message;
    };
    const std::string nodeMessage = "Node label " + std::to_string(store.MaxNodes + 1) +
                                    " lies outside the Node table (1 to " + std::to_string(store.MaxNodes) +
                                    ")";
    const std::vector<Case> cases = {
        {"node step 0", false, 1, 5, 0, 20, 1, "The label increment must not be 0"},
        {"label step 0", false, 1, 5, 1, 20, 0, "The label increment must not be 0"},
        {"span not whole", false, 1, 8, 2, 20, 1,
         "The labels from 1 to 8 are not a whole number of increments of 2"},
        {"backwards", false, 5, 1, 1, 20, 1, "The node pattern from 5 to 1 holds no element"},
        {"last element above the table", false, 1, 5, 1, 58, 1,
         "Element label 61 lies outside the Element table (1 to 60)"},
        {"pattern node above the table", false, store.MaxNodes - 2, store.MaxNodes + 2, 1, 20, 1,
         nodeMessage.c_str()},
        {"last couple above the table", true, 1, 5, 1, 6, 1,
         "Couple label 9 lies outside the Couple table (1 to 8)"},
    };
    Row(1, 9);
    Element(1, 1, 2);
    Couple(1, 1, 2);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Mark();
        ElementDialog(k.first, k.last, k.step, k.start, k.increment);
        EXPECT_FALSE(k.couples ? edit::GenerateCouples(ctx) : edit::GenerateLineElements(ctx, 0));
        EXPECT_EQ(Messages(), std::vector<std::string>{k.message});
        EXPECT_EQ(store.ElementCount, 1);
        EXPECT_EQ(store.CoupleCount, 1);
        EXPECT_EQ(store.ElemNode1[20] + store.ElemNode1[58] + store.CoupleNode1[6], 0);
    }
    // Without its dialog the generation is not available and changes nothing.
    session.services.Forms.erase("frmELEGEN");
    Mark();
    EXPECT_FALSE(edit::GenerateLineElements(ctx, 0));
    EXPECT_EQ(Shown(), 1u);
    EXPECT_EQ(store.ElementCount, 1);
}

// Nodes 1 to 10 without node 7: a generation over the pattern is refused as
// the entry dialogs refuse an element on a label without a node, and so is a
// generation of new elements while a property code is 0; nothing is made.
TEST_F(Generation, PatternsOverMissingNodesOrWithoutCodesAreRefused)
{
    Row(1, 6);
    Row(8, 10, 7);
    ASSERT_EQ(store.NodeCount, 10);
    struct Case {
        const char* what;
        bool couples;
        std::int16_t geom, mat;
        const char* message;
    };
    const Case cases[] = {
        {"line elements over node 7", false, 1, 1, "Node 7 is not defined"},
        {"couples over node 7", true, 1, 1, "Node 7 is not defined"},
        {"geometric code 0", false, 0, 1, "Label Out of Range"},
        {"material code 0", false, 1, 0, "Label Out of Range"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        store.input.ActGeom = k.geom, store.input.ActMat = k.mat;
        // The codes are refused on nodes that all stand.
        const bool codes = k.geom == 0 || k.mat == 0;
        ElementDialog(k.couples ? 5 : 1, codes ? 6 : 10, 1, k.couples ? 1 : 20, 1);
        Mark();
        EXPECT_FALSE(k.couples ? edit::GenerateCouples(ctx) : edit::GenerateLineElements(ctx, 0));
        EXPECT_EQ(Messages(), std::vector<std::string>{k.message});
        EXPECT_EQ(store.ElementCount, 0);
        EXPECT_EQ(store.CoupleCount, 0);
        EXPECT_EQ(store.ElemNode1[20] + store.CoupleNode1[1], 0);
    }
    // The control: the same pattern with node 7 in place.
    Node(7, 6, 0, 0);
    store.input.ActGeom = store.input.ActMat = 1;
    ElementDialog(1, 10, 1, 20, 1);
    EXPECT_TRUE(edit::GenerateLineElements(ctx, 0));
    EXPECT_EQ(Of(25), (Piece{25, 6, 7}));
}

TEST_F(Generation, CouplesOnAPatternTakeTheCoupleDefaults)
{
    Row(1, 9);
    ctx.ActCoupleRot = 30, ctx.ActCoupleRefElem = 2, ctx.ActCoupleProp = 6;
    store.input.ActCoupleCsys = 3;
    session.viewShared.ActEGroup[0] = 4;
    ElementDialog(5, 8, 1, 3, 1);
    ASSERT_TRUE(edit::GenerateCouples(ctx));
    EXPECT_EQ(shown, (std::vector<std::pair<int, bool>>{{0, true}}));
    EXPECT_FALSE(session.CoupleMode);
    for (int k = 3; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(store.CoupleNode1[k], k + 2);
        EXPECT_EQ(store.CoupleNode2[k], k + 3);
        EXPECT_EQ(store.CoupleProp[k], 3);
        EXPECT_EQ(store.CoupleF1[k], 2);
        EXPECT_EQ(store.CoupleF2[k], 6);
        EXPECT_EQ(store.CoupleRot[k], 30);
        EXPECT_EQ(store.CoupleGroup[k], 4);
    }
    EXPECT_EQ(store.CoupleCount, 5);
    EXPECT_EQ(View().CoupleTo, 5);
    EXPECT_EQ(ctx.DialogInts3[0], 5);
}

// The entries are the save's: the set file stays as it is until then, and
// the new elements are held as taking the split member's groups.
TEST_F(Generation, SplitHoldsTheNewElementsForTheSavedGroupSetsOnYes)
{
    const fs::path folder = fs::temp_directory_path() / ("kestrav_generation_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    store.ModelPath = (folder / "frame").string();
    {
        std::ofstream(folder / "frame.G1", std::ios::binary) << "Frame\r\n 1  7  4 \r\n 2  3  6 \r\n";
    }
    loads::NamedSetRecord used = loads::FreeNamedSet();
    used.Flags[1] = 1;
    loads::WriteNamedSet(store.ModelPath, loads::kGroupSetIndex, 1, used);

    Row(1, 4);
    Node(51, 3.3f, 0, 0), Node(52, 3.6f, 0, 0);
    Element(7, 3, 4);
    session.ItemNo = 7;
    pick.GenNode1 = 3, pick.GenNode2 = 4;
    session.DialogInts = {51, 52};
    session.DialogInts2 = 1;
    ElementDialog(51, 52, 1, 30, 1);
    prompter.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(edit::GenerateLineElements(ctx, 1));
    std::ifstream in(folder / "frame.G1", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "Frame\r\n 1  7  4 \r\n 2  3  6 \r\n");
    const auto& taken = session.PendingLabelEdits.taken;
    ASSERT_EQ(taken.size(), 2u);
    for (std::size_t k = 0; k < taken.size(); ++k) {
        EXPECT_FALSE(taken[k].node);
        EXPECT_EQ(taken[k].from, 7);
        EXPECT_EQ(taken[k].label, k == 0 ? 31 : 30);
    }
    // Asked once until the task is entered again.
    EXPECT_EQ(Shown(), 1u);
    EXPECT_EQ(prompter.Log()[0].text, "Update Group SETs");
    EXPECT_EQ(session.UpdateGroupSets, 6);
    session.ItemNo = 7;
    session.DialogInts = {52, 52};
    ElementDialog(52, 52, 1, 32, 1);
    ASSERT_TRUE(edit::GenerateLineElements(ctx, 1));
    EXPECT_EQ(Shown(), 1u);
    fs::remove_all(folder);
}

TEST_F(Generation, NodesOnTheStraightLine)
{
    Node(1, 0, 0, 0);
    Node(2, 4, 0, 0);
    pick.GenNode1 = 1, pick.GenNode2 = 2;

    // Three nodes between X = 0 and X = 4, previewed, then accepted.
    NodeDialog(10, 3, 1, 2);
    prompter.QueueAnswer(Answer::Ok);
    Between();
    EXPECT_EQ(Asked(), 1);
    for (int n = 10; n <= 12; ++n) {
        EXPECT_EQ(store.NodeX[n], float(n - 9)) << n;
        EXPECT_EQ(store.NodeDefined[n], -1);
        EXPECT_EQ(store.NodeVisible[n], 1);
    }
    EXPECT_EQ(store.NodeCount, 12);
    EXPECT_EQ(View().NodeTo, 12);
    EXPECT_EQ(ctx.NodeInputLabelText, " 13");

    // A Cancel leaves the model and the counter.
    NodeDialog(20, 3, 1, 2);
    prompter.QueueAnswer(Answer::Cancel);
    Between();
    EXPECT_EQ(store.NodeDefined[20], 0);
    EXPECT_EQ(store.NodeCount, 12);
    EXPECT_EQ(session.DialogInts[0], 0);

    // One node at 1 from the first node, without a question.
    NodeDialog(13, 1, 1, 1);
    Between();
    EXPECT_EQ(store.NodeX[13], 1);
    EXPECT_EQ(Asked(), 2);

    // A negative increment: 16, 15, 14; the counter covers the highest.
    NodeDialog(16, 3, -1, 2);
    prompter.QueueAnswer(Answer::Ok);
    Between();
    EXPECT_EQ(store.NodeX[16], 1);
    EXPECT_EQ(store.NodeX[14], 3);
    EXPECT_EQ(store.NodeCount, 16);
    EXPECT_EQ(View().NodeTo, 16);

    // An increment of 0 or a last label beyond the table makes nothing.
    Mark();
    session.services.Forms["frmNODEGEN"] = [this] {
        session.DialogReal = 4;
        session.DialogInts = {30, 32};
        session.DialogInts2 = 0;
    };
    Between();
    NodeDialog(store.MaxNodes - 2, 4, 1, 2);
    Between();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"The label increment must not be 0",
                                                    "Node label " + std::to_string(store.MaxNodes + 1) +
                                                        " lies outside the Node table (1 to " +
                                                        std::to_string(store.MaxNodes) + ")"}));
    EXPECT_EQ(store.NodeCount, 16);
    EXPECT_EQ(store.NodeDefined[store.MaxNodes], 0);
    EXPECT_EQ(store.NodeDefined[30], 0);
}

TEST_F(Generation, NodeInACylindricalSystemFollowsRadiusAngleAndHeight)
{
    for (int n : {1, 2}) {
        store.NodeCsys[n] = 1;
        store.NodeDefined[n] = 1;
    }
    store.NodeLocal(1, 1) = 2, store.NodeLocal(2, 1) = 0, store.NodeLocal(3, 1) = 0;
    store.NodeX[1] = 2;
    store.NodeLocal(1, 2) = 2, store.NodeLocal(2, 2) = 90, store.NodeLocal(3, 2) = 4;
    store.NodeY[2] = 2, store.NodeZ[2] = 4;
    store.NodeCount = 2;
    pick.GenNode1 = 1, pick.GenNode2 = 2;
    session.DialogReal = 0;
    NodeDialog(3, 1, 1, 0);
    session.services.Forms["frmNODEGEN"] = [this] {
        session.DialogReal = 6, ctx.GenDistance = 3;
        session.DialogInts = {3, 3};
        session.DialogInts2 = 1;
    };
    edit::GenerateNodesBetween(ctx, 0);
    EXPECT_EQ(store.NodeCsys[3], 1);
    EXPECT_FLOAT_EQ(store.NodeLocal(2, 3), 45);
    EXPECT_FLOAT_EQ(store.NodeLocal(3, 3), 2);
    EXPECT_NEAR(store.NodeX[3], std::sqrt(2.0f), 1E-5);
    EXPECT_NEAR(store.NodeY[3], std::sqrt(2.0f), 1E-5);
    EXPECT_NEAR(store.NodeZ[3], 2, 1E-6);

    // A second node described globally is first described in the first
    // node's system: the same node again.
    store.NodeCsys[2] = 0;
    store.NodeLocal(1, 2) = 0, store.NodeLocal(2, 2) = 2;
    session.services.Forms["frmNODEGEN"] = [this] {
        session.DialogReal = 6, ctx.GenDistance = 3;
        session.DialogInts = {4, 4};
    };
    session.DialogReal = 0;
    edit::GenerateNodesBetween(ctx, 0);
    EXPECT_NEAR(store.NodeLocal(2, 4), 45, 1E-4);
    EXPECT_NEAR(store.NodeX[4], store.NodeX[3], 1E-5);
    EXPECT_NEAR(store.NodeY[4], store.NodeY[3], 1E-5);
}

TEST_F(Generation, NodeOnAnElementThenTheSplit)
{
    Node(1, 0, 0, 0);
    Node(2, 4, 0, 0);
    Element(1, 1, 2);
    Fe(2, 50, {1, 2, 1, 2});
    // Refused before any dialog: no element, a finite element, one beyond
    // the count, no reference node.
    for (auto [e, ref] : {std::pair{0, 1}, {2, 1}, {5, 1}, {1, 0}}) {
        session.ItemNo = std::int16_t(e);
        session.DialogReal = float(ref);
        edit::GenerateNodeOnElement(ctx);
    }
    EXPECT_EQ(nodeDialogs, 0);
    EXPECT_EQ(Messages().size(), 4u);
    EXPECT_EQ(Messages()[3], "No reference node is given for the new nodes");

    // From the element's second node: 1 from X = 4; "OK  Use El Def" then
    // splits without the element dialog.
    session.ItemNo = 1;
    session.DialogReal = 2;
    NodeDialog(3, 1, 1, 1, true);
    prompter.QueueAnswer(Answer::No);
    edit::GenerateNodeOnElement(ctx);
    EXPECT_EQ(nodeDialogs, 1);
    EXPECT_EQ(store.NodeX[3], 3);
    EXPECT_EQ(Of(3), (Piece{3, 1, 3}));
    EXPECT_EQ(Of(1), (Piece{1, 3, 2}));
    EXPECT_EQ(store.ElementCount, 3);
}

// The member a split divides was drawn whole, and highlighted when picked:
// once the pieces stand, the views are drawn again so that it goes, with
// the node on the member's line and on an arc off it alike.
TEST_F(Generation, NodeOnAnElementRedrawsTheViewsOnceThePiecesStand)
{
    Node(1, 0, 0, 0);
    Node(2, 2, 0, 0);
    Element(1, 1, 2);
    Node(3, 0, 5, 0);
    Node(4, 2, 5, 0);
    Element(2, 3, 4);
    session.UpdateGroupSets = 7;
    session.Interpreter().shared.ArcRadius = 2;
    std::vector<std::int16_t> drawnWith;  // the element count at each redraw
    session.services.ViewCommand = [this, &drawnWith](std::int16_t code) {
        if (code == 0) {
            drawnWith.push_back(store.ElementCount);
        }
    };
    struct Row {
        const char* what;
        std::int16_t element, arc, node;
    };
    for (const Row& r : {Row{"on the line", 1, 0, 5}, Row{"on an arc", 2, 1, 6}}) {
        SCOPED_TRACE(r.what);
        drawnWith.clear();
        session.ItemNo = r.element;
        session.DialogReal = float(store.ElemNode1[r.element]);
        ctx.ArcGeneration = r.arc;
        NodeDialog(r.node, 1, 1, 1, true);
        if (r.arc != 0) {
            prompter.QueueAnswer(Answer::Ok);
        }
        const std::int16_t before = store.ElementCount;
        edit::GenerateNodeOnElement(ctx);
        ASSERT_EQ(store.ElementCount, before + 1);
        EXPECT_EQ(store.ElemNode1[r.element], r.node);
        EXPECT_EQ(drawnWith, std::vector<std::int16_t>{store.ElementCount});
    }
}

// New nodes given a label where a node stands would be written over it,
// moving it and every element on it. Between two nodes (straight, or with
// labels stepping onto it), on an arc, and on an element with its split,
// the generation is refused with the words a copy uses, before anything is
// asked or changed.
TEST_F(Generation, NewNodesOnALabelInUseAreRefused)
{
    Node(1, 0, 0, 0);
    Node(2, 4, 0, 0);
    Node(3, 9, 9, 0);
    Element(1, 1, 2);
    Element(2, 2, 3);
    auto& shared = session.Interpreter().shared;
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const auto between = [this](bool arc) {
        pick.GenNode1 = 1, pick.GenNode2 = 2;
        ctx.ArcGeneration = arc ? 1 : 0;
        Between();
    };
    const Case cases[] = {
        {"between two nodes",
         [&] {
             NodeDialog(3, 1, 1, 2);
             between(false);
         }},
        {"labels stepping onto a node",
         [&] {
             NodeDialog(5, 3, -1, 1);
             between(false);
         }},
        {"on an arc",
         [&] {
             shared.ArcRadius = 2;
             NodeDialog(3, 1, 1, 1);
             between(true);
         }},
        {"on an element, then its split",
         [&] {
             ctx.ArcGeneration = 0;
             session.ItemNo = 1;
             session.DialogReal = 1;
             NodeDialog(3, 1, 1, 1, true);
             edit::GenerateNodeOnElement(ctx);
             session.ItemNo = 0;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Mark();
        const int steps = ctx.journal.JournalStep();
        k.run();
        EXPECT_EQ(Messages(),
                  std::vector<std::string>{"Node label 3 is in use: the new nodes need free labels"});
        EXPECT_EQ(Shown(), 1u);
        EXPECT_EQ(model::NodePoint(store, 3).X, 9);
        EXPECT_EQ(model::NodePoint(store, 3).Y, 9);
        EXPECT_EQ(Of(1), (Piece{1, 1, 2}));
        EXPECT_EQ(Of(2), (Piece{2, 2, 3}));
        EXPECT_EQ(store.ElementCount, 2);
        EXPECT_EQ(store.NodeCount, 3);
        EXPECT_EQ(store.NodeDefined[4], 0);
        EXPECT_EQ(ctx.journal.JournalStep(), steps);
    }
}

TEST_F(Generation, NodesOnAnArc)
{
    Node(1, 0, 0, 0);
    Node(2, 2, 0, 0);
    pick.GenNode1 = 1, pick.GenNode2 = 2;
    auto& shared = session.Interpreter().shared;
    ctx.ArcGeneration = 1;
    struct Case {
        float radius;
        double fromMidpoint;
    };
    std::int16_t label = 3;
    for (const Case& k : {Case{1, 1}, Case{2, 2 - std::sqrt(3.0)}}) {
        SCOPED_TRACE(k.radius);
        shared.ArcRadius = k.radius;
        NodeDialog(label, 1, 1, 1);
        prompter.QueueAnswer(Answer::Ok);
        Between();
        const model::Vec3 p = model::NodePoint(store, label);
        EXPECT_NEAR(std::hypot(p.X - 1, p.Y, p.Z), k.fromMidpoint, 1E-5);
        EXPECT_NEAR(p.X, 1, 1E-5);
        EXPECT_EQ(store.NodeCsys[label], 0);
        EXPECT_EQ(store.NodeCount, label);
        ++label;
    }
    Mark();
    shared.ArcRadius = 0.9f;
    NodeDialog(label, 1, 1, 1);
    Between();
    EXPECT_EQ(Messages(), std::vector<std::string>{model::ArcStatusText(model::ArcStatus::RadiusTooSmall)});
    EXPECT_EQ(store.NodeDefined[label], 0);
    EXPECT_EQ(store.NodeCount, label - 1);
}

}  // namespace
