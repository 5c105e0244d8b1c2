// The restraint and couple dialogs and lists offscreen: set the boxes, press
// the buttons, check the store, the journal and the rows.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "app/edit/couple_insertion.h"
#include "app/edit/dispatchers.h"
#include "app/edit/element_picking.h"
#include "app/edit/fittings.h"
#include "app/input/forms/frm_emod.h"
#include "app/input/forms/support_windows.h"
#include "app/model/store/restraints.h"
#include "app/session/operations.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"
#include "ui/field_kit.h"
#include "ui/painter_canvas.h"

namespace {

using Codes = std::array<std::int16_t, 7>;
using Pairs = std::vector<std::pair<int, int>>;

// A name that matches no box is reported without stopping the test, and the null still goes back
// to a caller that uses it at once. The name must therefore be the widget's exact object name,
// such as "txtNODE(0)".
ui::NumberBox* Field(QWidget* w, const char* name)
{
    auto* b = w->findChild<ui::NumberBox*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

std::string TextOf(QWidget* w, const char* name)
{
    return Field(w, name)->Bytes();
}

// Selecting the old text first makes the typed keys replace it instead of adding to it. The keys
// go in one by one, as a user's would, and Commit stands for leaving the field, the moment at
// which range checks and reformatting show in the tests below.
void TypeAndLeave(QWidget* w, const char* name, const char* text)
{
    ui::NumberBox* box = Field(w, name);
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(text));
    box->Commit();
}

// The lookup matches class and object name together, so a label or a check box needs its type
// given as T. Without one, any kind of button is found by its name.
template <class T = QAbstractButton>
T* Child(QWidget* w, const char* name)
{
    auto* b = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

// The assertion leaves only this helper when the button is missing; the calling test goes on.
// Since click() does nothing on a disabled button, a button must be enabled for a press to have an
// effect.
void Press(QWidget* w, const char* name)
{
    QAbstractButton* b = Child(w, name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// Wires the dialogs to a small model, so that one button press runs the whole way: the dialog sets
// the task in the session, a dispatcher runs the operation registered for it, and the store and
// the journal take the result. The helpers below read the store directly, so a check doesn't
// depend on what a dialog displays.
class SupportForms : public edittest::EditFixture {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        store.ModelPath = (folder.Path() / "m").string();
        store.OffsetFile = common::RecordFile(folder.Path() / "m.~OF", 30, common::OpenMode::ReadWrite);
        ctx.journal.Open(folder.Path() / "m.XLog");
        // The restrained node list enables its buttons in this task only;
        // RestrainedNodeListRowsPagesAndDelete switches to another task to show it.
        session.TaskMode = shell::kTaskModelDefinition;
        // Task 30 is the one the restraint dialog's "Select" leaves in GenTask. RunNodeTask finds
        // the operation by entity and task number, so both must agree with what the dialog sets.
        ctx.Register(edit::Target::Node, 30,
                     [](edit::EditContext& x) { edit::SetNodeRestraint(x, x.GenLoopI); });
        ctx.Register(edit::Target::Node, 110, [](edit::EditContext& x) { edit::SpringsOnNodes(x); });
        session.services.Operations["RunNodeTask"] = [this] { edit::RunNodeTask(ctx); };
        session.services.Operations["RunCoupleTask"] = [this] { edit::RunCoupleTask(ctx); };
        // Stands in for the label range window: whatever a test has put in `first` and `last` is
        // taken as the answer, with no window to operate. Both must be set before the button that
        // asks for the range is pressed.
        session.services.Forms["frmSELRANGE"] = [this] { shell::TakeRange(session, first, last, 1, 0); };
        // Labels 4 and 5 are left as gaps below the highest label, 12. Tests can thus tell a label
        // without a node (5) from one beyond the last node (13), which the restraint dialog treats
        // differently.
        for (int n = 1; n <= 12; ++n) {
            if (n != 4 && n != 5) {
                Node(n, float(n), 0, 0);
            }
        }
        ShowAll();
        windows = std::make_unique<inputforms::SupportWindows>(ctx, nullptr);
    }
    void TearDown() override
    {
        // The windows work on the store and the journal, so they go before either file is closed.
        // The folder is a member and outlives this function, so both files are closed while their
        // paths still exist.
        windows.reset();
        store.OffsetFile.Close();
        ctx.journal.Close();
    }
    // Writes the table directly and adds no journal step: in RestraintEnterRules the first Enter
    // after such an entry is still step 1.
    void Entry(std::int16_t node, Codes codes) { model::SetRestraintEntry(store, node, codes); }
    // Takes the position in the restraint table, not a node label; use FindRestraintEntry to get
    // from one to the other. Slot 0 stays 0 so that slots 1 to 6 line up with the store's code
    // numbers. Check box chkREST(i) belongs to slot i + 1.
    Codes CodesOf(int r) const
    {
        Codes c{};
        for (int k = 1; k <= 6; ++k) {
            c[std::size_t(k)] = store.RestCodes(k, r);
        }
        return c;
    }
    // Gives the nodes in table order, counted from 1, so a comparison checks the position of each
    // entry as well as its presence.
    std::vector<int> RestNodes() const
    {
        std::vector<int> out;
        for (int r = 1; r <= store.RestCount; ++r) {
            out.push_back(store.RestNode[r]);
        }
        return out;
    }
    // Couple label k lands at index k - 1, and a label without a couple gives {0, 0}. A model
    // whose only couple is label 3, from node 7 to ground, therefore reads {0, 0}, {0, 0}, {7, 7}.
    Pairs Couples() const
    {
        Pairs out;
        for (int k = 1; k <= store.CoupleCount; ++k) {
            out.emplace_back(store.CoupleNode1[k], store.CoupleNode2[k]);
        }
        return out;
    }
    inputforms::FrmRESTRA* OpenRestraints()
    {
        session.ShowForm("frmRESTRA", "Restraints");
        return windows->Restraints();
    }
    // The couple window takes its kind from DialogMode and its label from DialogResult as it
    // opens, so both are set before ShowForm. Kind 0 joins two nodes, and kind 1 ties one node to
    // ground.
    inputforms::FrmSPRGIN* OpenCouples(std::int16_t kind, std::int16_t label)
    {
        session.DialogMode = kind;
        session.DialogResult = label;
        session.ShowForm("frmSPRGIN", "Couple Input/Modify");
        return windows->CoupleInput();
    }

    testing_support::TempFolder folder;
    std::unique_ptr<inputforms::SupportWindows> windows;
    std::int16_t first = 0, last = 0;
};

// ---- restraints ---------------------------------------------------------------------

TEST_F(SupportForms, RestraintEnterRules)
{
    Entry(2, {0, 1, 1, 1, 1, 1, 1});
    inputforms::FrmRESTRA* d = OpenRestraints();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(session.SelectionActive, 1);
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "");
    EXPECT_EQ(Child<QCheckBox>(d, "chkREST(0)")->accessibleName(), QStringLiteral("Translation X"));

    struct Case {
        const char* what;
        const char* node;
        std::vector<int> nodes;
        Codes codesOfNode;
        int steps;
        // The node's own codes show as its label is typed: the rotations
        // are freed by hand before Enter.
        bool freeRotations = false;
    };
    // The boxes stay at X, Y and Z fixed.
    const Case cases[] = {
        {"a new node is appended", "6", {2, 6}, {0, 1, 1, 1, 0, 0, 0}, 1},
        {"an existing entry is rewritten in place", "2", {2, 6}, {0, 1, 1, 1, 0, 0, 0}, 2, true},
        {"node 0 stores nothing", "0", {2, 6}, {}, 2},
        {"an empty field stores nothing", "", {2, 6}, {}, 2},
        {"a label without a node stores nothing", "5", {2, 6}, {}, 2},
    };
    // The rows share one dialog and one store and must run in this order: `nodes` and `steps` are
    // running totals. Node 6 makes step 1, the rewrite of node 2 makes step 2, and the refused
    // rows leave both totals where they are.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeAndLeave(d, "txtNODE(0)", c.node);
        if (c.freeRotations) {
            // Typing label 2 has loaded its six fixed codes into the boxes. Boxes 3 to 5 are codes
            // 4 to 6, and clicking them off leaves 1, 1, 1, 0, 0, 0 to be stored.
            for (int i = 3; i < 6; ++i) {
                auto* box = Child<QCheckBox>(d, ("chkREST(" + std::to_string(i) + ")").c_str());
                EXPECT_TRUE(box->isChecked()) << "the node's rotation " << i << " shown";
                box->click();
            }
        }
        Press(d, "Command2");
        EXPECT_EQ(RestNodes(), c.nodes);
        // A zero X code marks the rows that store nothing. Skipping them also keeps std::stoi from
        // the empty text, on which it would throw.
        if (c.codesOfNode[1] != 0) {
            EXPECT_EQ(CodesOf(model::FindRestraintEntry(store, std::int16_t(std::stoi(c.node)))),
                      c.codesOfNode);
        }
        EXPECT_EQ(ctx.journal.JournalStep(), c.steps);
    }
    EXPECT_EQ(session.StatusPrompt, "Node 5 is not defined - no restraint stored");

    // Each Enter is a step of its own.
    ASSERT_TRUE(ctx.journal.UndoStep());
    // Undo runs backwards: the first one gives node 2 (entry 1) its six fixed codes again, and the
    // second removes the appended node 6. The two redos then bring both steps back in their first
    // order.
    EXPECT_EQ(CodesOf(1), (Codes{0, 1, 1, 1, 1, 1, 1}));
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(RestNodes(), (std::vector<int>{2}));
    ASSERT_TRUE(ctx.journal.RedoStep());
    ASSERT_TRUE(ctx.journal.RedoStep());
    EXPECT_EQ(RestNodes(), (std::vector<int>{2, 6}));
    EXPECT_EQ(CodesOf(1), (Codes{0, 1, 1, 1, 0, 0, 0}));

    // A label above NodeCount is refused when the field is left.
    TypeAndLeave(d, "txtNODE(0)", "13");
    EXPECT_EQ(prompter.Messages().back(), "Node Label Out of Range");
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "0");
    // A sign or a letter refuses the value whole: "5-3" is not node 53, nor "1e3x" node 13.
    const std::size_t said = prompter.Messages().size();
    for (const char* typed : {"5-3", "1e3x"}) {
        // A valid 2 goes in first, so that after the refused text the box can show that it fell
        // back to the last good value. The message count taken before the loop shows that this
        // refusal is silent, unlike the out-of-range one.
        TypeAndLeave(d, "txtNODE(0)", "2");
        TypeAndLeave(d, "txtNODE(0)", typed);
        EXPECT_EQ(TextOf(d, "txtNODE(0)"), "2") << typed;
    }
    EXPECT_EQ(prompter.Messages().size(), said);

    // A full table: the landed message, nothing stored.
    store.RestCount = model::RestraintBound(store);
    const int steps = ctx.journal.JournalTopStep();
    TypeAndLeave(d, "txtNODE(0)", "9");
    Press(d, "Command2");
    // rfind with position 0 tests for a prefix, so the message may go on after the fixed wording.
    EXPECT_EQ(prompter.Messages().back().rfind(edit::kRestraintTableFull, 0), 0u);
    EXPECT_EQ(store.RestCount, model::RestraintBound(store));
    EXPECT_EQ(model::FindRestraintEntry(store, 9), 0);
    EXPECT_EQ(ctx.journal.JournalTopStep(), steps);
}

TEST_F(SupportForms, RestraintSelectPicksRangesAndNoBoxTicked)
{
    inputforms::FrmRESTRA* d = OpenRestraints();
    // A label range with labels that bear no node: those are skipped and counted.
    store.input.SelectMode = shell::kSelectLabel;
    // Of labels 3 to 6 only 3 and 6 bear a node, which gives two entries and "2 labels without a
    // node skipped". The whole range counts as one journal step.
    first = 3, last = 6;
    Press(d, "Command3");
    EXPECT_EQ(RestNodes(), (std::vector<int>{3, 6}));
    EXPECT_NE(session.StatusPrompt.find("2 labels without a node skipped"), std::string::npos)
        << session.StatusPrompt;
    EXPECT_EQ(Asked(), 0);
    EXPECT_EQ(ctx.journal.JournalStep(), 1);

    // Pick mode: a box ticked between two picks applies to the next pick only.
    store.input.SelectMode = shell::kSelectPick;
    Press(d, "Command3");
    EXPECT_EQ(session.GenTask, 30);
    EXPECT_EQ(session.PickState[0], shell::kPickNode);
    // Plays the part of a click in a view: the picked label goes into the session, and the
    // dispatcher runs the task that "Select" armed. The task stays armed afterwards, so a second
    // pick needs no new press.
    auto pickNode = [this](std::int16_t n) {
        session.PickedLabel = session.PickedNode = n;
        edit::RunNodeTask(ctx);
    };
    pickNode(7);
    // The boxes are read at each pick, not when "Select" is pressed. Node 7 was stored before this
    // click and keeps 0 in slot 6, while node 8 gets 1 there.
    Child<QCheckBox>(d, "chkREST(5)")->click();
    pickNode(8);
    EXPECT_EQ(CodesOf(model::FindRestraintEntry(store, 7)), (Codes{0, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(CodesOf(model::FindRestraintEntry(store, 8)), (Codes{0, 1, 1, 1, 0, 0, 1}));

    // No box ticked: the message, and the armed pick ends.
    for (int i : {0, 1, 2, 5}) {
        Child<QCheckBox>(d, ("chkREST(" + std::to_string(i) + ")").c_str())->click();
    }
    const std::size_t entries = RestNodes().size();
    TypeAndLeave(d, "txtNODE(0)", "9");
    Press(d, "Command2");
    // The log is searched from its end because it also holds entries of other kinds. It is used
    // here in place of Messages() because the window title is checked as well as the text.
    const auto told = std::find_if(prompter.Log().rbegin(), prompter.Log().rend(),
                                   [](const auto& e) { return e.kind == "message"; });
    ASSERT_NE(told, prompter.Log().rend());
    EXPECT_EQ(told->text, "No Restraint Defined");
    EXPECT_EQ(told->title, "Restraints");
    EXPECT_EQ(session.GenTask, 0);
    EXPECT_EQ(session.PickState[0], 0);
    EXPECT_EQ(RestNodes().size(), entries);
}

TEST_F(SupportForms, RestraintListEditLoadsAPickedEntry)
{
    Entry(3, {0, 1, 0, 1, 0, 1, 0});
    Entry(7, {0, 0, 0, 1, 1, 1, 1});
    inputforms::FrmRESTRA* d = OpenRestraints();
    Press(d, "Command5");
    EXPECT_EQ(session.GenTask, 32);
    EXPECT_EQ(session.PickState[0], shell::kPickNode);
    EXPECT_EQ(session.StatusPrompt, "Node Restraint Edit/List - Pick Node");
    // The pick finds the entry and shows the dialog, which loads it.
    session.PickedLabel = 7;
    // SetUp registers no operation for task 32, so the search that follows a pick is called
    // directly. Its result is the table position, 2 for node 7, and not the node label; the dialog
    // loads its fields from that position.
    edit::FindRestraint(ctx);
    ASSERT_EQ(session.DialogResult, 2);
    session.ShowForm("frmRESTRA", "Restraints");
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "7");
    for (int i = 0; i < 6; ++i) {
        // Node 7 was entered with codes 0, 0, 1, 1, 1, 1, so the boxes from 2 upward are ticked.
        // Ticking box 0 as well gives the 1, 0, 1, 1, 1, 1 that Enter writes back into the same
        // entry.
        EXPECT_EQ(Child<QCheckBox>(d, ("chkREST(" + std::to_string(i) + ")").c_str())->isChecked(), i >= 2)
            << i;
    }
    Child<QCheckBox>(d, "chkREST(0)")->click();
    Press(d, "Command2");
    EXPECT_EQ(CodesOf(2), (Codes{0, 1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(store.RestCount, 2);

    // An unrelated DialogResult above RestCount leaves the fields.
    TypeAndLeave(d, "txtNODE(0)", "11");
    // DialogResult is shared by many windows, so a value may be left from another one. With two
    // entries stored, 9 cannot be a position in the table, and LoadEntry must leave node 11 and
    // the ticked X box alone.
    session.DialogResult = 9;
    d->LoadEntry();
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "11");
    EXPECT_TRUE(Child<QCheckBox>(d, "chkREST(0)")->isChecked());

    // Closing ends a pending pick.
    Press(d, "Command5");
    d->close();
    EXPECT_EQ(session.GenTask, 0);
    EXPECT_EQ(session.PickState[0], 0);
    EXPECT_EQ(session.StatusPrompt, "");

    // A command a menu armed since the dialog's own is not the dialog's to
    // end: it goes on after the close.
    d = OpenRestraints();
    Press(d, "Command5");
    // Arms another node command by hand after the dialog's own; PromptSelection sets the pick
    // state and the prompt for it. On closing, the dialog must see that the armed task is no
    // longer its own and leave task, pick state and prompt untouched.
    session.SelectEntity = 1;
    session.GenTask = 6;
    store.input.SelectMode = shell::kSelectPick;
    shell::PromptSelection(session);
    d->close();
    EXPECT_EQ(session.GenTask, 6);
    EXPECT_EQ(session.PickState[0], shell::kPickNode);
    EXPECT_EQ(session.StatusPrompt, "Node Delete - Pick Node");
}

TEST_F(SupportForms, RestrainedNodeListRowsPagesAndDelete)
{
    // No entries: the message, no list.
    session.ShowForm("frmRESList", "Restrained Nodes");
    EXPECT_EQ(prompter.Messages().back(), "No Restraints Exist");
    EXPECT_EQ(windows->RestraintList(), nullptr);

    Entry(12, {0, 1, 1, 1, 0, 0, 0});
    session.ShowForm("frmRESList", "Restrained Nodes");
    inputforms::FrmRESList* l = windows->RestraintList();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->List()->Rows(), QStringList{QStringLiteral(" 12   X     X     X     -     -     -")});
    EXPECT_EQ(Child<QLabel>(l, "Label2")->text(), QStringLiteral(" 1 Restrained Nodes"));
    // Delete of the only entry: the list closes at its next activation.
    l->List()->List()->setCurrentRow(0);
    Press(l, "Command1(2)");
    EXPECT_EQ(store.RestCount, 0);
    // The press has already emptied the table, but the list closes only when it is activated
    // again. Afterwards the window may be either gone or merely hidden, and the check below
    // accepts both.
    l->Activated();
    QApplication::processEvents();
    EXPECT_TRUE(windows->RestraintList() == nullptr || !windows->RestraintList()->isVisible());

    struct Paging {
        int entries, max, page;
    };
    // A page holds at most 12 rows, and the scroll value is the number of the first entry shown.
    // With 25 entries the last full page starts at 25 - 12 + 1 = 14. A list of 5 has pages of 5
    // rows and can scroll until entry 5 is on top.
    for (const Paging p : {Paging{5, 5, 5}, Paging{12, 1, 12}, Paging{25, 14, 12}}) {
        SCOPED_TRACE(p.entries);
        store.RestCount = 0;
        for (int n = 1; n <= p.entries; ++n) {
            Entry(std::int16_t(n), {0, 1, 0, 0, 0, 0, 0});
        }
        session.ShowForm("frmRESList", "Restrained Nodes");
        l = windows->RestraintList();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->List()->Bar()->maximum(), p.max);
        EXPECT_EQ(l->List()->PageLength(), p.page);
        l->List()->SetValue(p.max);
        EXPECT_EQ(l->List()->Rows().size(), p.page);
        // At the far end the last row shows entry 12 or 25. The list of 5 starts there with entry
        // 5, so its last row is blank, and toInt gives 0 for it.
        EXPECT_EQ(l->List()->Rows().back().trimmed().left(2).toInt(), p.entries == 5 ? 0 : p.entries);
        l->close();
    }

    // Delete entry 3 of 5: the later ones move down; undo puts it back in its place.
    store.RestCount = 0;
    for (int n : {6, 7, 8, 9, 10}) {
        Entry(std::int16_t(n), {0, 1, 0, 0, 0, 0, 0});
    }
    session.ShowForm("frmRESList", "Restrained Nodes");
    l = windows->RestraintList();
    // Rows count from 0, so row 2 is the third entry, node 8. Later, row 3 is node 9, because the
    // undo has put node 8 back before it.
    l->List()->List()->setCurrentRow(2);
    Press(l, "Command1(2)");
    EXPECT_EQ(RestNodes(), (std::vector<int>{6, 7, 9, 10}));
    EXPECT_EQ(Child<QLabel>(l, "Label2")->text(), QStringLiteral(" 4 Restrained Nodes"));
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(RestNodes(), (std::vector<int>{6, 7, 8, 9, 10}));

    // "Edit" opens the restraints dialog on the entry.
    l->List()->List()->setCurrentRow(3);
    Press(l, "Command1(1)");
    ASSERT_NE(windows->Restraints(), nullptr);
    EXPECT_EQ(TextOf(windows->Restraints(), "txtNODE(0)"), "9");
    l->close();

    // Outside the Model Definition task the buttons are disabled.
    session.TaskMode = shell::kTaskLoadDefinition;
    session.ShowForm("frmRESList", "Restrained Nodes");
    for (const char* b : {"Command1(0)", "Command1(1)", "Command1(2)"}) {
        EXPECT_FALSE(Child(windows->RestraintList(), b)->isEnabled()) << b;
    }
}

// ---- couples -------------------------------------------------------------------------

// The rotation shows and stores what was typed: a decimal comma is a
// decimal point, and no digit is rounded away.
TEST_F(SupportForms, CoupleRotationIsStoredAsTyped)
{
    inputforms::FrmSPRGIN* d = OpenCouples(1, 3);
    ASSERT_NE(d, nullptr);
    struct Typed {
        const char *typed, *shown;
        float stored;
    };
    for (const Typed& t : {Typed{"1,5", "1.5", 1.5f}, Typed{"0,5", "0.5", 0.5f},
                           Typed{"-1.25E-3", "-0.00125", -1.25E-3f}, Typed{"90", "90.0", 90.0f}}) {
        // Enter moves the label on to the next couple, so label 3 is put back on each round to
        // overwrite the same couple.
        Field(d, "txtNODE(0)")->setText(QStringLiteral("3"));
        TypeAndLeave(d, "txtNODE(1)", "7");
        TypeAndLeave(d, "txtNODCORD(0)", t.typed);
        EXPECT_EQ(TextOf(d, "txtNODCORD(0)"), t.shown) << t.typed;
        Press(d, "Command2(0)");
        // The comparison is exact on purpose: the stored value must be the very float that the
        // typed decimals stand for, with no loss on the way through the displayed text.
        EXPECT_EQ(store.CoupleRot[3], t.stored) << t.typed;
    }
}

// A stored couple's label typed key by key, left and entered as shown: the
// couple defaults stay what they were; a value typed over it becomes one.
TEST_F(SupportForms, AStoredCoupleEnteredAsShownLeavesTheCoupleDefaults)
{
    Couple(2, 6, 7);
    store.CoupleRot[2] = 30, store.CoupleF1[2] = 0, store.CoupleProp[2] = 3, store.CoupleF2[2] = 0;
    Couple(3, 8, 9);
    store.CoupleRot[3] = 0, store.CoupleF1[3] = 0, store.CoupleProp[3] = 2, store.CoupleF2[3] = 1;
    // The defaults differ from the attributes of both couples, so a value that leaks from a loaded
    // couple into them shows up. Couple 2 would bring rotation 30, for instance, and couple 3
    // system 1.
    ctx.ActCoupleRot = 0, ctx.ActCoupleRefElem = 0, ctx.ActCoupleProp = 0, store.input.ActCoupleCsys = 1;
    const auto defaults = [this] {
        return std::vector<float>{ctx.ActCoupleRot, float(ctx.ActCoupleRefElem), float(ctx.ActCoupleProp),
                                  float(store.input.ActCoupleCsys)};
    };
    const std::vector<float> before = defaults();
    inputforms::FrmSPRGIN* d = OpenCouples(0, 4);
    ASSERT_NE(d, nullptr);
    for (const char* label : {"2", "3"}) {
        SCOPED_TRACE(label);
        ui::NumberBox* box = Field(d, "txtNODE(0)");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(label));
        // The couple of a typed label is loaded when pending events are processed. They run here
        // between the last key and the commit, so the field is left with the couple already shown;
        // TypeAndLeave would commit first.
        QApplication::processEvents();
        box->Commit();
        EXPECT_EQ(defaults(), before) << "the label left";
        Press(d, "Command2(0)");
        EXPECT_EQ(defaults(), before) << "Enter";
    }
    EXPECT_EQ(store.CoupleProp[2], 3);
    EXPECT_EQ(store.CoupleF2[3], 1);
    // Entering a couple exactly as it is shown doesn't count as a change to the model.
    EXPECT_EQ(store.ModelModified, 0);
    Field(d, "txtNODE(0)")->setText(QStringLiteral("2"));
    // Text set from code doesn't load the couple, so UpDate is called to fetch the values of label
    // 2 before one of them is changed.
    d->UpDate();
    TypeAndLeave(d, "txtNODE(4)", "5");
    Press(d, "Command2(0)");
    EXPECT_EQ(store.CoupleProp[2], 5);
    // The default behind field txtNODE(4) is store.input.ActCoupleCsys, while the couple itself
    // keeps that value in CoupleProp. The default behind txtNODE(5) is ctx.ActCoupleProp, and the
    // couple keeps it in CoupleF2. Go by this pairing and not by the names.
    EXPECT_EQ(store.input.ActCoupleCsys, 5);
    EXPECT_EQ(ctx.ActCoupleRot, before[0]);
}

// A rotation the couple would not use (its Ref Elem or CSys gives it) is
// refused with the reason by Enter and by Pick Nodes, nothing stored or
// armed; one that is used is stored as typed.
TEST_F(SupportForms, CoupleRotationIsStoredOrRefusedNeverDropped)
{
    inputforms::FrmSPRGIN* d = OpenCouples(0, 1);
    ASSERT_NE(d, nullptr);
    struct Row {
        const char *refElem, *csys, *rotation, *button;
        bool stored;
    };
    const Row rows[] = {
        {"3", "0", "45.5", "Command2(0)", false}, {"0", "2", "45.5", "Command2(0)", false},
        {"3", "0", "45.5", "Command3", false},    {"0", "2", "-10", "Command3", false},
        {"3", "0", "0", "Command2(0)", true},     {"0", "0", "45.5", "Command2(0)", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.refElem) + " " + r.csys + " " + r.rotation + " " + r.button);
        // Couple 1 and the pick state are cleared before each row, so the zeros checked after a
        // refusal can't be left over from, or hidden by, an earlier row.
        store.CoupleNode1[1] = store.CoupleNode2[1] = 0;
        store.CoupleRot[1] = 0;
        store.CoupleCount = 0;
        session.PickState[0] = 0;
        session.GenTask = 0;
        Field(d, "txtNODE(0)")->setText(QStringLiteral("1"));
        TypeAndLeave(d, "txtNODE(1)", "1");
        TypeAndLeave(d, "txtNODE(2)", "2");
        TypeAndLeave(d, "txtNODE(3)", r.refElem);
        TypeAndLeave(d, "txtNODE(5)", r.csys);
        TypeAndLeave(d, "txtNODCORD(0)", r.rotation);
        const std::size_t told = prompter.Messages().size();
        Press(d, r.button);
        // A rotation counts as unused only if it isn't 0 and a reference element or a system is
        // given. So 0 passes with reference element 3, and 45.5 passes when both are 0.
        if (r.stored) {
            EXPECT_EQ(prompter.Messages().size(), told);
            EXPECT_EQ(store.CoupleNode1[1], 1);
            EXPECT_EQ(store.CoupleRot[1], std::stof(r.rotation));
            continue;
        }
        ASSERT_EQ(prompter.Messages().size(), told + 1);
        EXPECT_EQ(prompter.Messages().back().rfind(std::string("Rotation ") + r.rotation + " is not used", 0),
                  0u)
            << prompter.Messages().back();
        EXPECT_EQ(store.CoupleNode1[1], 0);
        EXPECT_EQ(session.PickState[0], 0);
        EXPECT_EQ(session.GenTask, 0);
    }
}

TEST_F(SupportForms, CoupleEnterByKind)
{
    inputforms::FrmSPRGIN* d = OpenCouples(1, 3);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Couple Element Definition - Node to Ground"));
    EXPECT_EQ(Child(d, "Command3")->text(), QStringLiteral("Select"));
    EXPECT_FALSE(Field(d, "txtNODE(2)")->isVisibleTo(d));
    TypeAndLeave(d, "txtNODE(1)", "7");
    Press(d, "Command2(0)");
    // A couple to ground stores its one node at both ends, and this is how its kind is recognised
    // later: loading label 3 with 7 and 7 brings back kind 1.
    EXPECT_EQ(Couples(), (Pairs{{0, 0}, {0, 0}, {7, 7}}));
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "4");
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.CoupleNode1[3], 0);
    ASSERT_TRUE(ctx.journal.RedoStep());
    EXPECT_EQ(store.CoupleNode1[3], 7);

    // Loading label 3 again selects "N to Grnd"; kind 0 shows the second node.
    Child(d, "Option1(0)")->click();
    EXPECT_TRUE(Field(d, "txtNODE(2)")->isVisibleTo(d));
    Field(d, "txtNODE(0)")->setText(QStringLiteral("3"));
    d->UpDate();
    EXPECT_EQ(d->Kind(), 1);
    EXPECT_TRUE(Child<QRadioButton>(d, "Option1(1)")->isChecked());

    // Kind 0 on a new label 10: the next label and the proposed nodes follow.
    Child(d, "Option1(0)")->click();
    TypeAndLeave(d, "txtNODE(0)", "10");
    TypeAndLeave(d, "txtNODE(1)", "6");
    TypeAndLeave(d, "txtNODE(2)", "7");
    TypeAndLeave(d, "txtNODE(4)", "2");
    TypeAndLeave(d, "txtNODE(5)", "6");
    TypeAndLeave(d, "txtNODCORD(0)", "30");
    EXPECT_EQ(TextOf(d, "txtNODCORD(0)"), "30.0");
    Press(d, "Command2(0)");  // the system gives the rotation: 30 is refused
    EXPECT_EQ(store.CoupleNode1[10], 0);
    TypeAndLeave(d, "txtNODCORD(0)", "0");
    Press(d, "Command2(0)");
    EXPECT_EQ(store.CoupleNode1[10], 6);
    EXPECT_EQ(store.CoupleNode2[10], 7);
    EXPECT_EQ(store.CoupleProp[10], 2);
    EXPECT_EQ(store.CoupleF2[10], 6);
    EXPECT_EQ(store.CoupleRot[10], 0.0f);
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "11");
    // After a couple between two nodes, both node fields move on by one, from 6 and 7 to 7 and 8,
    // ready for the next couple in a row.
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "7");
    EXPECT_EQ(TextOf(d, "txtNODE(2)"), "8");

    // "Enter" over an existing couple replaces its nodes and attributes.
    TypeAndLeave(d, "txtNODE(0)", "10");
    QApplication::processEvents();
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "6");  // the couple of a typed label is loaded
    TypeAndLeave(d, "txtNODE(1)", "8");
    TypeAndLeave(d, "txtNODE(2)", "9");
    TypeAndLeave(d, "txtNODE(3)", "2");
    TypeAndLeave(d, "txtNODE(4)", "3");
    Press(d, "Command2(0)");
    // The last element of the list is label 10, because CoupleCount is still 10: the entry was
    // replaced in its own place and not appended.
    EXPECT_EQ(Couples().back(), (std::pair<int, int>{8, 9}));
    EXPECT_EQ(store.CoupleF1[10], 2);
    EXPECT_EQ(store.CoupleProp[10], 3);
    EXPECT_EQ(store.CoupleCount, 10);
}

TEST_F(SupportForms, CoupleEnterRefusesANodeThatIsNotDefined)
{
    // Labels 4 and 5 hold no node; 13 lies beyond the last one.
    inputforms::FrmSPRGIN* d = OpenCouples(0, 1);
    struct Case {
        const char* option;
        const char *node1, *node2;
        const char* told;
    };
    for (const Case& k :
         {Case{"Option1(0)", "1", "4", "Node 4 is not defined"},
          Case{"Option1(0)", "13", "2", "Node 13 is not defined"},
          Case{"Option1(2)", "2", "5", "Node 5 is not defined"},
          Case{"Option1(1)", "5", "0", "Node 5 is not defined"},
          // A node left 0 is named too.
          Case{"Option1(0)", "2", "0", "Node2 is not given: enter the label of the couple's second node"},
          Case{"Option1(0)", "0", "2", "Node1 is not given: enter the label of the couple's first node"},
          Case{"Option1(1)", "0", "0", "Node1 is not given: enter the label of the couple's first node"}}) {
        SCOPED_TRACE(k.told);
        Child(d, k.option)->click();
        TypeAndLeave(d, "txtNODE(0)", "1");
        TypeAndLeave(d, "txtNODE(1)", k.node1);
        TypeAndLeave(d, "txtNODE(2)", k.node2);
        Press(d, "Command2(0)");
        ASSERT_FALSE(prompter.Messages().empty());
        EXPECT_EQ(prompter.Messages().back(), k.told);
        // The label moves on only after a couple is stored, so it still reads 1 after each
        // refusal.
        EXPECT_EQ(TextOf(d, "txtNODE(0)"), "1");
    }
    EXPECT_EQ(store.CoupleCount, 0);
    EXPECT_EQ(ctx.journal.JournalTopStep(), 0);
    // A couple to ground names its node once: the hidden second node is no
    // node of it, whatever its box still holds.
    TypeAndLeave(d, "txtNODE(2)", "4");
    TypeAndLeave(d, "txtNODE(1)", "7");
    Press(d, "Command2(0)");
    EXPECT_EQ(Couples(), (Pairs{{7, 7}}));
}

TEST_F(SupportForms, CouplePairsPickedInAViewAdvanceTheLabel)
{
    inputforms::FrmSPRGIN* d = OpenCouples(0, 5);
    Press(d, "Command3");
    EXPECT_EQ(session.PickState[0], 11);
    EXPECT_TRUE(session.CoupleMode);
    EXPECT_EQ(session.StatusPrompt, "Pick First Node for Ele  5");
    // One press of "Pick Nodes" serves both pairs. The call with 0 takes the first end, and the
    // call with 1 takes the second and stores the couple. The labels run on from 5 to 6, and each
    // pair is a journal step of its own.
    for (const auto& [from, to] : Pairs{{1, 2}, {2, 3}}) {
        session.PickedLabel = session.PickedNode = std::int16_t(from);
        edit::PickBeamElement(ctx, 0);
        session.PickedLabel = session.PickedNode = std::int16_t(to);
        edit::PickBeamElement(ctx, 1);
    }
    EXPECT_EQ(Couples(), (Pairs{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 2}, {2, 3}}));
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "7");
    EXPECT_EQ(ctx.journal.JournalStep(), 2);
}

TEST_F(SupportForms, CoupleFieldBoundsAndRefusals)
{
    inputforms::FrmSPRGIN* d = OpenCouples(0, 1);
    struct Case {
        const char* field;
        const char* typed;
    };
    // Above the capacities, a system beyond 20, values beyond 16 bits.
    for (const Case c : {Case{"txtNODE(0)", "11"}, Case{"txtNODE(1)", "60"}, Case{"txtNODE(3)", "41"},
                         Case{"txtNODE(4)", "11"}, Case{"txtNODE(5)", "21"}, Case{"txtNODE(2)", "40000"}}) {
        SCOPED_TRACE(c.field);
        const std::size_t before = prompter.Messages().size();
        TypeAndLeave(d, c.field, c.typed);
        // The count is asserted before the text is read, so an earlier identical message can't
        // pass for this one. A refused value leaves 0 in the field; 40000, for one, doesn't fit
        // the 16-bit labels, which end at 32767.
        ASSERT_EQ(prompter.Messages().size(), before + 1);
        EXPECT_EQ(prompter.Messages().back(), "Label Out of Range");
        EXPECT_EQ(TextOf(d, c.field), "0");
    }
    // Label 0 is refused by "Enter"; a missing node stores nothing and is named.
    TypeAndLeave(d, "txtNODE(1)", "1");
    TypeAndLeave(d, "txtNODE(2)", "2");
    TypeAndLeave(d, "txtNODE(0)", "0");
    Press(d, "Command2(0)");
    EXPECT_EQ(prompter.Messages().back(), "Label Out of Range");
    EXPECT_EQ(store.CoupleNode1[0], 0);
    const std::size_t messages = prompter.Messages().size();
    TypeAndLeave(d, "txtNODE(0)", "1");
    Field(d, "txtNODE(2)")->clear();
    Press(d, "Command2(0)");
    ASSERT_EQ(prompter.Messages().size(), messages + 1);
    EXPECT_EQ(prompter.Messages().back(), "Node2 is not given: enter the label of the couple's second node");
    EXPECT_EQ(store.CoupleCount, 0);
    EXPECT_EQ(ctx.journal.JournalTopStep(), 0);

    // "Browse" serves the Stiff Code field only; the chosen code lands there.
    QFocusEvent in(QEvent::FocusIn);
    // The focus event is sent by hand, so the result doesn't depend on which window the platform
    // makes active. The field that got the focus last decides whether "Browse" is enabled.
    QApplication::sendEvent(Field(d, "txtNODE(4)"), &in);
    EXPECT_TRUE(Child(d, "Command5")->isEnabled());
    QApplication::sendEvent(Field(d, "txtNODE(3)"), &in);
    EXPECT_FALSE(Child(d, "Command5")->isEnabled());
    // The focus was last on txtNODE(3), yet the chosen code goes to txtNODE(4): the target is
    // fixed by the list it comes from.
    session.services.CodeChosen("frmSPRGLIST", 3);
    EXPECT_EQ(TextOf(d, "txtNODE(4)"), "3");
    EXPECT_EQ(store.input.ActCoupleCsys, 3);

    // A right double click proposes the next free label; "N" too.
    Couple(4, 1, 2);
    QTest::mouseDClick(Field(d, "txtNODE(0)"), Qt::RightButton);
    // The proposal is one above the highest couple label, 4 + 1 = 5, although labels 1 to 3 are
    // unused. A left double click takes the picked element's label instead and loads that couple.
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "5");
    session.PickedElem = 4;
    QTest::mouseDClick(Field(d, "txtNODE(0)"), Qt::LeftButton);
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "4");
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "1");
}

TEST_F(SupportForms, CouplesFromACommonNodeOverALabelRangeAndModify)
{
    for (int n : {20, 30, 31, 32}) {
        Node(n, float(n), 0, 0);
    }
    ShowAll();
    inputforms::FrmSPRGIN* d = OpenCouples(0, 1);
    // In this kind Node1 stays the same for every couple, and the selection supplies the second
    // nodes. With 20 entered and the range 30 to 32, three couples are made under labels 1 to 3,
    // and the label field moves on to 4.
    Child(d, "Option1(2)")->click();
    TypeAndLeave(d, "txtNODE(1)", "20");
    store.input.SelectMode = shell::kSelectLabel;
    first = 30, last = 32;
    Press(d, "Command3");
    EXPECT_EQ(Couples(), (Pairs{{20, 30}, {20, 31}, {20, 32}}));
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "4");

    // Modify in couple mode: the three groups from the fields.
    session.services.Forms["frmEMOD"] = [this] {
        inputforms::FrmEMOD m(ctx, nullptr);
        for (int i = 0; i < 3; ++i) {
            m.Box(i)->setChecked(true);
        }
        m.Ok();
    };
    TypeAndLeave(d, "txtNODCORD(0)", "45");
    TypeAndLeave(d, "txtNODE(3)", "5");
    TypeAndLeave(d, "txtNODE(4)", "7");
    TypeAndLeave(d, "txtNODE(5)", "8");
    store.input.SelectMode = shell::kSelectAll;
    // The modification of all couples asks for confirmation, so the answer must be queued before
    // the button is pressed.
    prompter.QueueAnswer(common::Answer::Ok);
    Press(d, "Command4");
    EXPECT_EQ(session.GenTask, 22);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(store.CoupleRot[k], 45.0f) << k;
        EXPECT_EQ(store.CoupleF1[k], 5) << k;
        EXPECT_EQ(store.CoupleProp[k], 7) << k;
        EXPECT_EQ(store.CoupleF2[k], 8) << k;
    }
}

TEST_F(SupportForms, CoupleListRowsAndEdit)
{
    // A model without couples lists label 1 alone and keeps CoupleCount at 0.
    session.ShowForm("frmSPRCPL", "Couple Data");
    inputforms::FrmSPRCPL* l = windows->CoupleList();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->List()->Rows(), QStringList{QStringLiteral(" 1")});
    EXPECT_EQ(store.CoupleCount, 0);
    EXPECT_EQ(Child<QLabel>(l, "Label2")->text(), QStringLiteral(" Max Label =  0"));

    Couple(7, 12, 15);
    store.CoupleGroup[7] = 2;
    store.CoupleRot[7] = 30;
    store.CoupleF1[7] = 4;
    store.CoupleF2[7] = 6;
    store.CoupleProp[7] = 2;
    Couple(5, 9, 9);
    Press(l, "Command1(0)");
    EXPECT_EQ(Child<QLabel>(l, "Label2")->text(), QStringLiteral("Max Label = 7"));
    const QStringList rows = l->List()->Rows();
    // The list has a row for each label up to the highest, used or not. Its columns are label,
    // group, first node, second node, rotation, CoupleF1, CoupleF2 and CoupleProp; the last two
    // stand in the opposite order to the dialog's fields.
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[6], QStringLiteral(" 7    2     12    15        30.0    4     6     2"));
    EXPECT_EQ(rows[2], QStringLiteral(" 3"));  // a label without a couple

    // "Edit" reopens the couple dialog in the couple's kind with its values.
    l->List()->List()->setCurrentRow(4);
    Press(l, "Command1(1)");
    ASSERT_NE(windows->CoupleInput(), nullptr);
    EXPECT_EQ(windows->CoupleInput()->Kind(), 1);
    EXPECT_EQ(TextOf(windows->CoupleInput(), "txtNODE(1)"), "9");
    l->List()->List()->setCurrentRow(6);
    Press(l, "Command1(1)");
    inputforms::FrmSPRGIN* d = windows->CoupleInput();
    EXPECT_EQ(d->Kind(), 0);
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "7");
    EXPECT_EQ(TextOf(d, "txtNODE(2)"), "15");
    EXPECT_EQ(TextOf(d, "txtNODE(5)"), "6");
    EXPECT_EQ(TextOf(d, "txtNODCORD(0)"), " 30");
}

}  // namespace

// The window opens with every couple default, its coordinate system too:
// Enter on what it shows stores that system and leaves the default as set.
TEST_F(SupportForms, CoupleWindowOpensWithTheDefaultCoordinateSystem)
{
    struct Row {
        std::int16_t kind, csys;
    };
    for (const Row& row : {Row{0, 3}, Row{1, 3}, Row{0, 0}, Row{1, 12}}) {
        SCOPED_TRACE(std::to_string(row.kind) + " csys " + std::to_string(row.csys));
        // Despite its name, this default fills txtNODE(5), the system; the next one fills
        // txtNODE(4). After Enter they are found in CoupleF2 and CoupleProp.
        ctx.ActCoupleProp = row.csys;
        store.input.ActCoupleCsys = 2;
        // Each row stores one couple, so the count rises by one and the four rows use labels 1 to
        // 4. A fresh label matters, since that of a stored couple would load its values in place
        // of the defaults.
        const std::int16_t label = std::int16_t(store.CoupleCount + 1);
        inputforms::FrmSPRGIN* d = OpenCouples(row.kind, label);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(TextOf(d, "txtNODE(5)"), std::to_string(row.csys));
        EXPECT_EQ(TextOf(d, "txtNODE(4)"), "2");
        TypeAndLeave(d, "txtNODE(1)", "7");
        if (row.kind == 0) {
            TypeAndLeave(d, "txtNODE(2)", "8");
        }
        Press(d, "Command2(0)");
        EXPECT_EQ(store.CoupleNode1[label], 7);
        EXPECT_EQ(store.CoupleF2[label], row.csys);
        EXPECT_EQ(store.CoupleProp[label], 2);
        EXPECT_EQ(ctx.ActCoupleProp, row.csys);
        // The window is closed, and its pending events are run, so that the next row opens it anew
        // and reads the defaults just set.
        d->close();
        QApplication::processEvents();
    }
}
