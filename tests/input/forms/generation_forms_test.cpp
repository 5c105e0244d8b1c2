// The generation dialogs offscreen: the boxes set and the buttons pressed on
// the real dialogs, shown by the real generation routines through the
// session's forms; the store checked, with one Undo taking back each
// generation and Re-do restoring it.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/edit/generation.h"
#include "app/input/forms/generation_windows.h"
#include "app/model/language/arc_generation.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/language/numeric_fields.h"
#include "app/session/operations.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/generation_fixture.h"
#include "tests/props/forms/forms_fixture.h"

namespace inputtest {
namespace {

using common::Answer;
using edittest::Piece;
using inputforms::FrmELEGEN;
using inputforms::FrmNODEGEN;
using inputforms::FrmNODON;
using props_test::Press;
using props_test::TextOf;
using props_test::TypeAndLeave;
using props_test::WhenModal;

// The tests share one pattern: arm a handler for the dialog to come, start an operation through
// the session or a direct edit call, then read the store, the prompter and the session's exchange
// fields. The constructor builds an empty store, an open journal and the registered operations, so
// a test only has to add its nodes and elements.
class GenerationForms : public edittest::GenerationFixture {
protected:
    GenerationForms()
    {
        ui::EnsureApplication();
        // Room for element labels beyond 100.
        model::Capacities caps = drawtest::SmallCapacities();
        // These limits are worked numbers for the tests: labels 121 and 201 are the first past the
        // node and element tables, and the refusal texts quote 120 and 200. Changing a limit
        // shifts the cases that build on it.
        caps.MaxNodes = 120;
        caps.MaxElems = 200;
        caps.MaxCouples = 8;
        // Capacities go in before the store is initialised, and ElemOrigin takes its upper bound
        // from ElemNode1 afterwards, so these three steps cannot change places.
        store.SetCapacities(caps);
        store.InitModelStore();
        session.ElemOrigin = common::Array1<std::int16_t>(0, store.ElemNode1.Hi());
        store.ModelPath = (folder / "m").string();
        ctx.journal.Open(folder / "m.XLog");
        session.TaskMode = shell::kTaskModelDefinition;
        session.UpdateGroupSets = 7;
        // The context belongs to the fixture, so the shared pointer gets a deleter that does
        // nothing. With the default deleter, the last copy held by the registered operations or
        // the windows would delete an object that was never allocated on its own.
        auto shared = std::shared_ptr<edit::EditContext>(&ctx, [](edit::EditContext*) {});
        edit::RegisterGeneration(shared);
        windows = std::make_unique<inputforms::GenerationWindows>(shared, nullptr);
    }
    // The windows go first because they work on the shared context, and the journal is closed
    // while the temporary folder holding its file still exists. The folder is a member, so it is
    // destroyed only after this body has run.
    ~GenerationForms() override
    {
        windows.reset();
        ctx.journal.Close();
    }
    bool Undo() { return ctx.journal.UndoStep(); }
    bool Redo() { return ctx.journal.RedoStep(); }
    // A click toggles a check box, so a second call on the same box unticks it; on a radio button
    // it selects. A missing button ends only this helper, not the calling test, because ASSERT_NE
    // returns from the function it stands in.
    static void Check(QWidget* w, const char* name)
    {
        auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    std::string LastStatus() const
    {
        // The log is walked from its end, so the newest status text wins. An empty string comes
        // back when no status has been logged.
        for (auto it = prompter.Log().rbegin(); it != prompter.Log().rend(); ++it) {
            if (it->kind == "status") {
                return it->text;
            }
        }
        return {};
    }
    static bool Enabled(QWidget* w, const char* name) { return props_test::Box(w, name)->isEnabled(); }
    // Counts exact matches over the messages of the whole test so far, not since the last step. A
    // test that provokes the same text twice must therefore expect 2.
    int Told(const std::string& text) const
    {
        int n = 0;
        for (const std::string& m : prompter.Messages()) {
            n += m == text ? 1 : 0;
        }
        return n;
    }

    testing_support::TempFolder folder;
    std::unique_ptr<inputforms::GenerationWindows> windows;
};

// ---- "Element Generation" ------------------------------------------------------

TEST_F(GenerationForms, ElementGenerationOnAPatternWithUndoAndRedo)
{
    Row(1, 9);
    store.input.ActGeom = 2, store.input.ActMat = 3;
    struct Case {
        const char* incre;
        std::vector<int> labels;
    };
    // Both cases use nodes 1 to 9 with node step 2, which gives the four elements 1-3, 3-5, 5-7
    // and 7-9. Only the label increment differs: from 100 it gives 100 to 103 with 1, and 100,
    // 102, 104, 106 with 2.
    for (const Case& k : {Case{"1", {100, 101, 102, 103}}, Case{"2", {100, 102, 104, 106}}}) {
        SCOPED_TRACE(k.incre);
        // The handler has to be armed before the operation starts, because the dialog is modal and
        // RunOperation does not return until it has been answered.
        const auto answer = WhenModal<FrmELEGEN>([&](FrmELEGEN& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Element Generation");
            // The proposal comes from ActGeom and carries the leading space of a formatted
            // positive number. A value typed into a box is read back without it.
            EXPECT_EQ(TextOf(&d, "txtRANGE(5)"), " 2");
            TypeAndLeave(&d, "txtRANGE(0)", "1");
            TypeAndLeave(&d, "txtRANGE(1)", "9");
            TypeAndLeave(&d, "txtRANGE(2)", "2");
            TypeAndLeave(&d, "txtRANGE(3)", "100");
            TypeAndLeave(&d, "txtRANGE(4)", k.incre);
            Press(&d, "Command2(0)");
        });
        session.RunOperation("GenerateLineElements", "");
        for (std::size_t i = 0; i < k.labels.size(); ++i) {
            // The end nodes follow from the index: i = 0 gives 1 and 3, i = 3 gives 7 and 9.
            EXPECT_EQ(Of(k.labels[i]), Piece(k.labels[i], 1 + 2 * int(i), 3 + 2 * int(i)));
            EXPECT_EQ(store.ElemGeom[k.labels[i]], 2);
        }
        // ElementCount is the highest label in use, not the number of elements: 103 or 106 here,
        // although four elements were made.
        EXPECT_EQ(store.ElementCount, k.labels.back());
        ASSERT_TRUE(Undo());
        EXPECT_EQ(store.ElemNode1[100], 0);
        EXPECT_EQ(store.ElementCount, 0);
        ASSERT_TRUE(Redo());
        EXPECT_EQ(Of(k.labels.back()), Piece(k.labels.back(), 7, 9));
        // This last Undo empties the element table again, so the second case can use label 100 and
        // start from the same state as the first.
        ASSERT_TRUE(Undo());
    }
}

TEST_F(GenerationForms, ElementGenerationFieldRulesAndCancel)
{
    Row(1, 9);
    store.input.ActGeom = 2, store.input.ActMat = 3;
    // Codes above MaxProps become MaxProps; a series past MaxElems is refused
    // by the generation before anything is made; a letter refuses the value.
    const auto answer = WhenModal<FrmELEGEN>([&](FrmELEGEN& d) {
        TypeAndLeave(&d, "txtRANGE(5)", "500");
        EXPECT_EQ(TextOf(&d, "txtRANGE(5)"), common::Str(std::int32_t(store.MaxProps)));
        TypeAndLeave(&d, "txtRANGE(3)", "201");  // above MaxElems 200
        EXPECT_EQ(TextOf(&d, "txtRANGE(3)"), "0");
        // The text is kept because the box already holds a proposal; refusing "4x" must bring that
        // back, not a zero as an out-of-range label does.
        const std::string before = TextOf(&d, "txtRANGE(6)");
        TypeAndLeave(&d, "txtRANGE(6)", "4x");
        EXPECT_EQ(TextOf(&d, "txtRANGE(6)"), before);
        TypeAndLeave(&d, "txtRANGE(6)", "4");
        EXPECT_EQ(TextOf(&d, "txtRANGE(6)"), "4");
        // A whole-number increment: a fraction is refused, not taken.
        TypeAndLeave(&d, "txtRANGE(4)", "3");
        TypeAndLeave(&d, "txtRANGE(4)", "2.5");
        EXPECT_EQ(TextOf(&d, "txtRANGE(4)"), "3");
        TypeAndLeave(&d, "txtRANGE(0)", "1");
        TypeAndLeave(&d, "txtRANGE(1)", "9");
        TypeAndLeave(&d, "txtRANGE(3)", "198");
        // An empty field is refused by name and the dialog stays open.
        props_test::Box(&d, "txtRANGE(4)")->setText(QString());
        Press(&d, "Command2(0)");
        EXPECT_TRUE(d.isVisible());
        TypeAndLeave(&d, "txtRANGE(4)", "1");
        Press(&d, "Command2(0)");
    });
    session.RunOperation("GenerateLineElements", "");
    EXPECT_EQ(Told("Label Out of Range"), 2);
    EXPECT_EQ(Told("\"Incre\" holds no number"), 1);
    // From 198 with increment 1 the labels run 198, 199, 200, 201, and the fourth is past the
    // table. The zero ElementCount below shows that the labels that would still fit are not used
    // either.
    EXPECT_EQ(Told("Element label 201 lies outside the Element table (1 to 200)"), 1);
    EXPECT_EQ(store.ElementCount, 0);
    // Cancel makes nothing and changes no default.
    store.input.ActGeom = 2, store.input.ActMat = 3;
    const auto answer2 = WhenModal<FrmELEGEN>([&](FrmELEGEN& d) {
        // The typed 7 differs from the active code 2, so a cancel that stored the box's value
        // would show in ActGeom.
        TypeAndLeave(&d, "txtRANGE(5)", "7");
        Press(&d, "Command2(1)");
    });
    session.RunOperation("GenerateLineElements", "");
    // A cancelled dialog is reported to its caller as 0 in the first of the DialogInts.
    EXPECT_EQ(session.DialogInts[0], 0);
    EXPECT_EQ(store.input.ActGeom, 2);
    EXPECT_EQ(store.ElementCount, 0);
}

TEST_F(GenerationForms, CoupleModeIsAFreeGenerationKeepingTheElementDefaults)
{
    Row(1, 5);
    store.input.ActGeom = 2, store.input.ActMat = 3;
    session.DialogResult = 5;
    const auto answer = WhenModal<FrmELEGEN>([&](FrmELEGEN& d) {
        // These two boxes are locked when the same dialog completes an element split; for couples
        // they must stay open, since the user chooses the nodes and codes here.
        EXPECT_TRUE(Enabled(&d, "txtRANGE(0)"));
        EXPECT_TRUE(Enabled(&d, "txtRANGE(5)"));
        EXPECT_EQ(TextOf(&d, "txtRANGE(0)"), " 1");
        EXPECT_EQ(props_test::Box(&d, "txtRANGE(5)")->accessibleName().toStdString(), "Stiff Code");
        EXPECT_EQ(TextOf(&d, "txtRANGE(3)"), " 1");
        // With the first node left at 1, nodes 1 to 5 give the pairs 1-2, 2-3, 3-4 and 4-5, so
        // there are four couples and the fourth starts at node 4.
        TypeAndLeave(&d, "txtRANGE(1)", "5");
        TypeAndLeave(&d, "txtRANGE(5)", "4");
        TypeAndLeave(&d, "txtRANGE(6)", "7");
        Press(&d, "Command2(0)");
    });
    session.RunOperation("GenerateCouples", "");
    EXPECT_EQ(store.CoupleCount, 4);
    EXPECT_EQ(store.CoupleNode1[4], 4);
    // The two code boxes land crossed: the 7 from box 6 goes to CoupleF1 and the 4 from box 5, the
    // stiffness code, goes to CoupleF2.
    EXPECT_EQ(store.CoupleF1[1], 7);
    EXPECT_EQ(store.CoupleF2[1], 4);
    // The dialog is shared with element generation, so the codes typed for couples must not flow
    // back into the active element codes.
    EXPECT_EQ(store.input.ActGeom, 2);
    EXPECT_EQ(store.input.ActMat, 3);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(store.CoupleCount, 0);
}

// ---- "Node Generation" and the split ------------------------------------------------

TEST_F(GenerationForms, NodeGenerationProposalsLabelsAndDistanceRules)
{
    Node(1, 0, 0, 0);
    Node(2, 10, 0, 0);
    pick.GenNode1 = 1, pick.GenNode2 = 2;
    session.ItemNo = 0, session.ScratchSingle = 0;
    const auto answer = WhenModal<FrmNODEGEN>([&](FrmNODEGEN& d) {
        // The nodes are 10 apart, so half of that, 5.0, is proposed both as the distance and as
        // the arc radius.
        EXPECT_EQ(TextOf(&d, "txtNODCORD(0)"), "5.0");
        EXPECT_EQ(TextOf(&d, "txtNODCORD(2)"), "5.0");
        Check(&d, "chkARC");
        EXPECT_TRUE(d.ArcStripShown());
        // The radius is typed while the arc strip is shown, and the arc is switched off again
        // right after. The checks below expect ArcGeneration 0 while the radius 7.5 is still
        // handed over.
        TypeAndLeave(&d, "txtNODCORD(2)", "7.5");
        Check(&d, "chkARC");
        EXPECT_FALSE(d.ArcStripShown());
        TypeAndLeave(&d, "txtRANGE(0)", "50");
        TypeAndLeave(&d, "txtRANGE(1)", "4");
        TypeAndLeave(&d, "txtRANGE(2)", "2");
        // With more than one node the spacing follows from the count, so the distance box is
        // locked. Going back to one node does not open it again in this dialog.
        EXPECT_FALSE(Enabled(&d, "txtNODCORD(0)"));
        TypeAndLeave(&d, "txtRANGE(1)", "1");
        EXPECT_FALSE(Enabled(&d, "txtNODCORD(0)"));
        TypeAndLeave(&d, "txtRANGE(1)", "4");
        Press(&d, "Command2(0)");
    });
    // The answer is queued ahead because the generation runs to its end inside RunOperation,
    // leaving no point in the test at which to answer a prompt.
    prompter.QueueAnswer(Answer::Ok);
    session.RunOperation("GenerateNodesBetween", "");
    EXPECT_EQ(session.DialogInts[0], 50);
    // Start 50, count 4 and increment 2 give the labels 50, 52, 54 and 56; the caller receives the
    // first label, the last label and the increment.
    EXPECT_EQ(session.DialogInts[1], 56);
    EXPECT_EQ(session.DialogInts2, 2);
    EXPECT_EQ(ctx.ArcGeneration, 0);
    EXPECT_FLOAT_EQ(session.Interpreter().shared.ArcRadius, 7.5f);
    // Four nodes divide the line into five parts.
    for (int k = 0; k < 4; ++k) {
        // The parts are 10 / 5 = 2 long, so labels 50, 52, 54 and 56 lie at X = 2, 4, 6 and 8.
        EXPECT_NEAR(store.NodeX[50 + 2 * k], 2.0 * (k + 1), 1E-5) << k;
    }
    EXPECT_EQ(store.NodeCount, 56);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(store.NodeDefined[50], 0);
    EXPECT_EQ(store.NodeCount, 2);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(store.NodeCount, 56);
}

// The distance offered is half the pair's own: not what a deflection plot
// left in the session's work value, nor the distance given to the pair
// before.
TEST_F(GenerationForms, NodeGenerationDefaultsBelongToThePairPicked)
{
    Node(1, 0, 0, 0);
    Node(4, 6, 0, 0);
    Node(7, 0, 5, 0);
    Node(8, 5, 5, 0);
    session.ItemNo = 0;
    session.ScratchSingle = 0.016875f;  // the largest deflection of a plot
    struct Pair {
        std::int16_t a, b;
        const char *half, *typed;
        float x, y;
    };
    // Pair 1-4 is 6 long and must offer 3.0; pair 7-8 is 5 long and must offer 2.5. The 1.0 typed
    // for the first pair differs from its proposal, so a distance carried over to the second pair
    // would be noticed.
    for (const Pair& p : {Pair{1, 4, "3.0", "1.0", 1, 0}, Pair{7, 8, "2.5", "2.5", 2.5f, 5}}) {
        pick.GenNode1 = p.a, pick.GenNode2 = p.b;
        session.DialogReal = 0;  // no remote reference picked
        const auto answer = WhenModal<FrmNODEGEN>([&](FrmNODEGEN& d) {
            EXPECT_EQ(TextOf(&d, "txtNODCORD(0)"), p.half);
            EXPECT_EQ(TextOf(&d, "txtNODCORD(2)"), p.half);
            TypeAndLeave(&d, "txtNODCORD(0)", p.typed);
            Press(&d, "Command2(0)");
        });
        // The proposed label is one past the highest in use, and it is read before the run because
        // the run raises NodeCount. Node 8 is the highest at first, so the new nodes are 9 and
        // then 10.
        const int node = store.NodeCount + 1;
        session.RunOperation("GenerateNodesBetween", "");
        EXPECT_NEAR(store.NodeX[node], p.x, 1E-5) << p.a;
        EXPECT_NEAR(store.NodeY[node], p.y, 1E-5) << p.a;
    }
}

// Line Gen between two Nodes: the elements are asked for before any node is
// made. A code that names no property is refused by its box's name and
// range, and a cancel then leaves the model and the active codes as they were.
TEST_F(GenerationForms, LineGenerationAsksForItsElementsBeforeAnyNodeIsMade)
{
    Node(1, 0, 0, 0);
    Node(4, 6, 0, 0);
    store.input.ActGeom = 2, store.input.ActMat = 3;
    pick.GenNode1 = 1, pick.GenNode2 = 4;
    session.ItemNo = 0;
    // Two handlers are armed here, since the one generation call below shows the node dialog and
    // then the element dialog before it returns.
    const auto nodes = WhenModal<FrmNODEGEN>([&](FrmNODEGEN& d) {
        TypeAndLeave(&d, "txtRANGE(1)", "2");
        Press(&d, "Command2(0)");
    });
    // The model holds geometric codes 1 and 2 and material codes 1 to 3.
    store.GeomCount = 2, store.MatCount = 3;
    const auto elements = WhenModal<FrmELEGEN>([&](FrmELEGEN& d) {
        // 0 lies below the lowest possible code and 3 lies just past the two geometric codes
        // defined. They are refused by different rules, hence the two different messages checked
        // below.
        for (const char* code : {"0", "3"}) {
            TypeAndLeave(&d, "txtRANGE(5)", code);
            Press(&d, "Command2(0)");
            EXPECT_TRUE(d.isVisible()) << code;
        }
        // The geometric code is made valid first, so that the next OK gets as far as the material
        // code, where 4 is just past the three defined.
        TypeAndLeave(&d, "txtRANGE(5)", "2");
        TypeAndLeave(&d, "txtRANGE(6)", "4");
        Press(&d, "Command2(0)");
        EXPECT_TRUE(d.isVisible());
        Press(&d, "Command2(1)");
    });
    // The last argument asks for elements along with the nodes; calls that leave it out show no
    // element dialog.
    edit::GenerateNodesBetween(ctx, 0, true);
    EXPECT_EQ(Told("\"Geom. Code\" must be a whole number from 1 to " + std::to_string(store.MaxProps)), 1);
    EXPECT_EQ(Told("\"Geom. Code\" 3 has no property: the geometric codes defined are 1 to 2"), 1);
    EXPECT_EQ(Told("\"Material Code\" 4 has no property: the material codes defined are 1 to 3"), 1);
    // Leaving the box raises no range message for these codes; they are judged only when OK is
    // pressed.
    EXPECT_EQ(Told("Label Out of Range"), 0);
    EXPECT_EQ(store.NodeCount, 4);
    // Label 5 would have been the first new node, one past the highest label 4.
    EXPECT_EQ(store.NodeDefined[5], 0);
    EXPECT_EQ(store.ElementCount, 0);
    EXPECT_EQ(store.input.ActGeom, 2);
}

TEST_F(GenerationForms, NodeGenerationRefusalsCancelAndZeroDistance)
{
    Node(1, 0, 0, 0);
    Node(2, 10, 0, 0);
    pick.GenNode1 = 1, pick.GenNode2 = 2;
    // A value that none of the cases types, so the check further down can tell whether the first
    // OK stored its distance of 0 and whether the later cancels left that alone.
    ctx.GenDistance = 1.5f;
    struct Case {
        const char* what;
        const char* start;
        const char* count;
        const char* distance;
        const char* button;
        const char* message;
    };
    // With 120 nodes allowed the start is 118, and four labels at increment 1 run 118, 119, 120,
    // 121, one past the table.
    const std::string top = std::to_string(store.MaxNodes - 2);
    const std::string pastTop = "The last node label " + std::to_string(store.MaxNodes + 1) +
                                " lies outside the node table (1 to " + std::to_string(store.MaxNodes) + ")";
    const Case cases[] = {
        {"distance 0 cancels", "3", "1", "0", "Command2(0)", nullptr},
        {"cancel", "50", "1", "2", "Command2(1)", nullptr},
        {"last label past MaxNodes", top.c_str(), "4", "2", "Command2(0)", pastTop.c_str()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Leftover labels from an earlier dialog: a cancel must not let the generation go on with
        // them.
        session.DialogInts = {9, 9};
        const std::size_t before = prompter.Messages().size();
        const auto answer = WhenModal<FrmNODEGEN>([&](FrmNODEGEN& d) {
            TypeAndLeave(&d, "txtRANGE(0)", k.start);
            TypeAndLeave(&d, "txtRANGE(1)", k.count);
            // The text is set directly because in the last case the count of 4 has already locked
            // this box, and a disabled box takes no typing.
            props_test::Box(&d, "txtNODCORD(0)")->setText(QString::fromLatin1(k.distance));
            Press(&d, k.button);
            // A refused OK leaves the dialog open, and the modal call would then never return; the
            // cancel ends it.
            if (d.isVisible()) {
                Press(&d, "Command2(1)");
            }
        });
        Between();
        EXPECT_EQ(store.NodeCount, 2);
        if (k.message != nullptr) {
            // The size is asserted before the message is indexed, so a missing refusal fails the
            // test instead of reading past the end. The index picks the first message raised by
            // this case.
            ASSERT_GT(prompter.Messages().size(), before);
            EXPECT_EQ(prompter.Messages()[before], k.message);
        }
    }
    // A lone sign or a fraction is no whole number: the box refuses it and
    // its value stays the earlier one (the refused text stays on show).
    const auto refusals = WhenModal<FrmNODEGEN>([&](FrmNODEGEN& d) {
        for (const char* box : {"txtRANGE(0)", "txtRANGE(2)"}) {
            // A valid 5 goes in first, so that a refused entry has a known earlier value to fall
            // back to.
            TypeAndLeave(&d, box, "5");
            for (const char* typed : {"-", "1.5", "5-3"}) {
                TypeAndLeave(&d, box, typed);
                EXPECT_EQ(TextOf(&d, box), "5") << box << " " << typed;
            }
        }
        Press(&d, "Command2(1)");
    });
    Between();
    EXPECT_EQ(store.NodeCount, 2);
    // The cancels and refusals left the distance of the first OK (0).
    EXPECT_FLOAT_EQ(ctx.GenDistance, 0.0f);
    // A label above MaxNodes is refused as the field is left.
    const auto answer2 = WhenModal<FrmNODEGEN>([&](FrmNODEGEN& d) {
        TypeAndLeave(&d, "txtRANGE(0)", "20000");
        EXPECT_EQ(TextOf(&d, "txtRANGE(0)"), "0");
        Press(&d, "Command2(1)");
    });
    Between();
}

TEST_F(GenerationForms, NodesOnAnArcThroughTheDialog)
{
    Node(1, 0, 0, 0);
    Node(2, 2, 0, 0);
    pick.GenNode1 = 1, pick.GenNode2 = 2;
    // A half circle when R = L/2: three nodes at equal angle steps.
    const auto answer = WhenModal<FrmNODEGEN>([&](FrmNODEGEN& d) {
        Check(&d, "chkARC");
        TypeAndLeave(&d, "txtRANGE(0)", "10");
        TypeAndLeave(&d, "txtRANGE(1)", "3");
        TypeAndLeave(&d, "txtNODCORD(2)", "1");
        Press(&d, "Command2(0)");
    });
    prompter.QueueAnswer(Answer::Ok);
    Between();
    ASSERT_EQ(store.NodeCount, 12);
    for (int k = 0; k < 3; ++k) {
        const model::Vec3 p = model::NodePoint(store, 10 + k);
        // Distance from the centre: a node on the arc must be exactly one radius away from X = 1.
        EXPECT_NEAR(std::hypot(p.X - 1, p.Y, p.Z), 1, 1E-5) << k;
        // The angle at the centre, counted from node 1. Y and Z are combined, so the test does not
        // depend on the plane in which the arc bulges. The first node, at 45 degrees, has X = 1 -
        // 0.7071 = 0.2929.
        const double angle = std::atan2(std::hypot(p.Y, p.Z), 1 - p.X);
        EXPECT_NEAR(angle, M_PI / 4 * (k + 1), 1E-5) << k;
    }
    // A radius below half the distance is refused with the arc's text.
    const auto answer2 = WhenModal<FrmNODEGEN>([&](FrmNODEGEN& d) {
        Check(&d, "chkARC");
        TypeAndLeave(&d, "txtRANGE(0)", "20");
        // No circle of radius 0.9 can pass through two points 2 apart, since its diameter is only
        // 1.8.
        TypeAndLeave(&d, "txtNODCORD(2)", "0.9");
        Press(&d, "Command2(0)");
    });
    Between();
    EXPECT_EQ(prompter.Messages().back(), model::ArcStatusText(model::ArcStatus::RadiusTooSmall));
    EXPECT_EQ(store.NodeDefined[20], 0);
}

TEST_F(GenerationForms, UseElementDefaultsSplitsWithoutTheElementDialog)
{
    Row(3, 4);
    Element(7, 3, 4);
    const auto answer = WhenModal<FrmNODEGEN>([&](FrmNODEGEN& d) {
        auto* ok = d.findChild<QAbstractButton*>(QStringLiteral("Command2(0)"));
        // During a split the plain OK leads on to the element dialog, as its caption says; the
        // third button takes the element defaults instead.
        EXPECT_EQ(ok->text().toStdString(), "OK Show El Def");
        TypeAndLeave(&d, "txtNODCORD(0)", "0.25");
        Press(&d, "Command2(2)");
    });
    // Armed before the run, so that an element dialog opening during the split counts as a
    // failure.
    const auto noElementDialog = props_test::NeverModal<FrmELEGEN>();
    session.ItemNo = 7;
    session.DialogReal = 4;  // measured from node 4
    session.RunOperation("GenerateNodeOnElement", "");
    EXPECT_TRUE(ctx.UseElemDefaults);
    // Node 4 lies at X = 1 and the distance runs from it towards node 3, so 1 - 0.25 = 0.75.
    EXPECT_NEAR(store.NodeX[5], 0.75, 1E-5);
    // The split gives the part at the element's first node to the new label 8, while element 7
    // keeps its label and its second node and now starts at the new node.
    EXPECT_EQ(Of(8), Piece(8, 3, 5));
    EXPECT_EQ(Of(7), Piece(7, 5, 4));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Of(7), Piece(7, 3, 4));
    EXPECT_EQ(store.NodeCount, 4);
}

// ---- "Node Between - Remote Ref" ---------------------------------------------------

TEST_F(GenerationForms, RemoteReferenceDistancesAndRanges)
{
    Node(1, 0, 0, 0);
    Node(2, 10, 0, 0);
    Node(3, 2, 0, 0);
    Node(4, 12, 0, 0);
    struct Case {
        int reference;
        const char* d;
        float distance;
        const char* xRange;
    };
    // The ranges are the pair's X values seen from the reference. From node 3 at X = 2 they are 0
    // - 2 = -2 and 10 - 2 = 8, and 3 from there is X = 5. From node 4 at X = 12 they are -12 and
    // -2, and -4 gives X = 8.
    const Case cases[] = {{3, "3", 5, "X Range -2 to  8"}, {4, "-4", 8, "X Range -12 to -2"}};
    int label = 5;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reference);
        ctx.ArcGeneration = 1;  // an earlier arc generation
        pick.GenNode1 = 1, pick.GenNode2 = 2;
        // DialogReal goes in as the label of the reference node and comes back as 10, the length
        // of the pair, so it must be set again before another run.
        session.DialogReal = float(k.reference);
        const auto answer = WhenModal<FrmNODON>([&](FrmNODON& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Node Between - Remote Ref");
            EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label1(0)"))->text().toStdString(), k.xRange);
            EXPECT_EQ(TextOf(&d, "txtRANGE(0)"), common::Str(std::int32_t(label)));
            // No direction, then a direction without extent: the dialog stays.
            TypeAndLeave(&d, "txtNODCORD(0)", k.d);
            Press(&d, "Command2(0)");
            EXPECT_TRUE(d.isVisible());
            // Both nodes have Y = 0, so the pair has no extent in this direction and the offset
            // cannot fix a point on the line.
            Check(&d, "Option1(1)");
            Press(&d, "Command2(0)");
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.State().reference, k.reference);
            Check(&d, "Option1(0)");
            Press(&d, "Command2(0)");
        });
        edit::GenerateNodesBetween(ctx, 0);
        EXPECT_FLOAT_EQ(ctx.GenDistance, k.distance);
        EXPECT_FLOAT_EQ(session.DialogReal, 10);
        EXPECT_EQ(ctx.ArcGeneration, 0);
        EXPECT_NEAR(store.NodeX[label], k.distance, 1E-5);
        EXPECT_EQ(store.NodeCount, label);
        ++label;
    }
    // Each case was journaled as its own step, so one Undo removes only node 6 and leaves node 5
    // from the first case.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(store.NodeCount, 5);
}

TEST_F(GenerationForms, RemoteReferencePointLoadMode)
{
    Node(1, 0, 0, 0);
    Node(2, 10, 0, 0);
    Node(3, 2, 0, 0);
    pick.GenNode1 = 1, pick.GenNode2 = 2;
    for (const char* button : {"Command2(0)", "Command2(1)"}) {
        SCOPED_TRACE(button);
        // The -1 is the caller's sign for the point load mode; it changes the title and hides the
        // label box, as checked below.
        session.DialogInts[0] = -1;
        session.DialogReal = 3;
        const auto answer = WhenModal<FrmNODON>([&](FrmNODON& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Ele Point Load - Remote Ref");
            EXPECT_TRUE(props_test::Box(&d, "txtRANGE(0)")->isHidden());
            Check(&d, "Option1(0)");
            TypeAndLeave(&d, "txtNODCORD(0)", "1");
            Press(&d, button);
        });
        session.ShowForm("frmNODON", "");
        if (std::string(button) == "Command2(0)") {
            // On OK the field holds 4, one past the highest node label, yet no node is made: this
            // mode only reports the position. Reference node 3 at X = 2 plus the offset 1 gives
            // the distance 3 from node 1.
            EXPECT_EQ(session.DialogInts[0], 4);
            EXPECT_FLOAT_EQ(ctx.GenDistance, 3);
        } else {
            EXPECT_EQ(session.DialogInts[0], 0);
            EXPECT_FLOAT_EQ(ctx.GenDistance, 0);
        }
    }
    EXPECT_EQ(store.NodeCount, 3);
}

// ---- "Define Between Nodes" and "Nodes on Elements" -------------------------------------

TEST_F(GenerationForms, BetweenNodesArmsEntersAndRefuses)
{
    Row(1, 12);
    session.EditNode[0] = 12;
    session.DialogResult = 3;  // left by the element chain command
    session.ShowForm("frmBETWEEN", "");
    // ShowForm returns while this window stays open, so the test works on it directly instead of
    // through a modal handler.
    inputforms::FrmBETWEEN* d = windows->Between();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(session.GenTask, 7);
    EXPECT_EQ(session.PickState[0], shell::kPickNode);
    EXPECT_EQ(LastStatus(), "Between Node - Pick two Node");
    EXPECT_EQ(TextOf(d, "txtNODE(2)"), " 12");
    EXPECT_FALSE(Enabled(d, "txtNODE(2)"));
    // A label above NodeCount is refused as the field is left.
    TypeAndLeave(d, "txtNODE(1)", "120");
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "0");
    // Equal labels are refused.
    TypeAndLeave(d, "txtNODE(0)", "5");
    TypeAndLeave(d, "txtNODE(1)", "5");
    Press(d, "Command2(0)");
    EXPECT_EQ(Told("The first and the second node must differ"), 1);
    EXPECT_EQ(store.NodeCount, 12);
    // Without "Remote Ref": the node generation dialog; DialogResult 3 left
    // over makes no elements.
    session.DialogResult = 3;
    TypeAndLeave(d, "txtNODE(1)", "9");
    const auto answer = WhenModal<FrmNODEGEN>([&](FrmNODEGEN& g) {
        // The first box still holds 5, so the pair is 5 and 9. Node 5 lies at X = 4, and a
        // distance of 1 puts the new node 13 at X = 5.
        TypeAndLeave(&g, "txtNODCORD(0)", "1");
        Press(&g, "Command2(0)");
    });
    Press(d, "Command2(0)");
    EXPECT_EQ(store.input.SelectMode, shell::kSelectLabel);
    EXPECT_NEAR(store.NodeX[13], 5.0, 1E-5);
    EXPECT_EQ(store.ElementCount, 0);
    // With "Remote Ref" 12: the remote reference dialog.
    Check(d, "Check1");
    EXPECT_TRUE(Enabled(d, "txtNODE(2)"));
    // The flag is set only inside the handler, so it also proves that the remote reference dialog
    // was really shown.
    bool remote = false;
    const auto answer2 = WhenModal<FrmNODON>([&](FrmNODON& r) {
        remote = r.State().reference == 12;
        Press(&r, "Command2(1)");
    });
    Press(d, "Command2(0)");
    EXPECT_TRUE(remote);
    // "Pick Nodes" hands the reference over; unticked it hands 0.
    Press(d, "Command3");
    EXPECT_FLOAT_EQ(session.DialogReal, 12);
    Check(d, "Check1");
    Press(d, "Command3");
    EXPECT_FLOAT_EQ(session.DialogReal, 0);
}

TEST_F(GenerationForms, NodesOnElementsEnterPickAndChecks)
{
    Row(1, 12);
    Element(7, 3, 4);
    session.PickedLabel = 22;
    store.input.SelectMode = shell::kSelectLabel;
    session.ShowForm("frmEANDN", "");
    inputforms::FrmEANDN* d = windows->NodesOnElement();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(session.SelectionActive, 1);
    // Leaving either field tests both.
    props_test::Box(d, "txtNODE(1)")->setText(QStringLiteral("500"));
    TypeAndLeave(d, "txtNODE(0)", "9");
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "0");
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "0");
    EXPECT_EQ(Told("Label Out of Range"), 2);
    // A double click copies PickedLabel into the box. Copying is not leaving the field, so 22
    // stays although it is above the element labels in use.
    QTest::mouseDClick(props_test::Box(d, "txtNODE(0)"), Qt::LeftButton);
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), " 22");
    // Reference 0: closed, nothing generated.
    TypeAndLeave(d, "txtNODE(0)", "7");
    Press(d, "Command2(0)");
    // Pending events are run before the window is looked for, so that closing it can finish.
    QApplication::processEvents();
    EXPECT_EQ(session.SelectionActive, 0);
    EXPECT_EQ(windows->NodesOnElement(), nullptr);
    EXPECT_EQ(store.NodeCount, 12);
    // Reference 12, not an end node: the remote reference dialog, then the
    // split in the element dialog's split mode.
    session.ShowForm("frmEANDN", "");
    // The earlier window is gone, so the pointer has to be fetched again after the form is
    // reopened.
    d = windows->NodesOnElement();
    TypeAndLeave(d, "txtNODE(0)", "7");
    TypeAndLeave(d, "txtNODE(1)", "12");
    const auto answer = WhenModal<FrmNODON>([&](FrmNODON& r) {
        EXPECT_EQ(r.State().reference, 12);
        Check(&r, "Option1(0)");
        TypeAndLeave(&r, "txtNODCORD(0)", "-8.5");  // node 12 at X = 11: X = 2.5
        Press(&r, "Command2(0)");
    });
    // The element dialog follows once the reference dialog has closed.
    const auto split = WhenModal<FrmELEGEN>([&](FrmELEGEN& e) {
        // In split mode the element's nodes and codes are already settled, so those boxes are
        // locked and only the new element's label may be changed. The locked node box shows 13,
        // the node just made.
        EXPECT_FALSE(Enabled(&e, "txtRANGE(0)"));
        EXPECT_FALSE(Enabled(&e, "txtRANGE(5)"));
        EXPECT_TRUE(Enabled(&e, "txtRANGE(3)"));
        EXPECT_EQ(TextOf(&e, "txtRANGE(0)"), " 13");
        Press(&e, "Command2(0)");
    });
    Press(d, "Command2(0)");
    EXPECT_NEAR(store.NodeX[13], 2.5, 1E-5);
    EXPECT_EQ(Of(8), Piece(8, 3, 13));
    EXPECT_EQ(Of(7), Piece(7, 13, 4));
    // The new node and both changed elements belong to one journal step, so a single Undo brings
    // element 7 back to its full length.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Of(7), Piece(7, 3, 4));
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Of(7), Piece(7, 13, 4));
    // "Pick Elem" arms the element-then-node pick and closes.
    session.ShowForm("frmEANDN", "");
    Press(windows->NodesOnElement(), "Command3");
    QApplication::processEvents();
    EXPECT_EQ(session.GenTask, 17);
    EXPECT_EQ(session.PickState[0], shell::kPickElem);
    EXPECT_EQ(store.input.SelectMode, shell::kSelectPick);
}

TEST(GenerationKeys, LabelBoxesDropEveryKeyAboveNine)
{
    // The filter's limit is an upper one: ':' comes directly after '9' in the character codes and
    // is dropped, while '-' and '.' come before the digits and pass.
    for (const auto& [key, passes] : std::vector<std::pair<char, bool>>{
             {'5', true}, {'-', true}, {'.', true}, {'a', false}, {'E', false}, {':', false}}) {
        // The filter changes its argument in place and sets a dropped key to 0, so the constant
        // table entry is copied into a variable first.
        std::int16_t k = key;
        model::KeyFilterNoLetters(k);
        EXPECT_EQ(k != 0, passes) << key;
    }
}

}  // namespace
}  // namespace inputtest
