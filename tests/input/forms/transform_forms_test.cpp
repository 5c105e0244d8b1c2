// The node translation, reflection and copy dialogs and the element copy
// dialog offscreen: set the boxes, press the buttons, check the values handed
// over, then the same through the real operations, checking the store and
// the undo journal.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/edit/dispatchers.h"
#include "app/edit/element_copy.h"
#include "app/edit/node_transform.h"
#include "app/input/forms/frm_copy.h"
#include "app/input/forms/frm_elecopy.h"
#include "app/input/forms/frm_reflect.h"
#include "app/input/forms/frm_trans.h"
#include "app/input/forms/transform_windows.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/session/operations.h"
#include "app/views/entity_info.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"
#include "tests/props/forms/forms_fixture.h"
#include "tests/ui/layout_check.h"

namespace inputtest {
namespace {

using common::Answer;
using props_test::Press;
using props_test::TextOf;
using props_test::TypeAndLeave;

constexpr const char* kNodeOutOfRange = "Node Label Out of Range";

ui::NumberBox* Field(QWidget* w, const char* name)
{
    return props_test::Box(w, name);
}

// Runs act on the next modal dialog of type Dialog once it shows (waiting
// for it while an earlier one closes).
template <class Dialog>
void OnModal(std::function<void(Dialog&)> act, int tries = 200)
{
    // Each look is 5 ms after the last, so with 200 tries the wait gives up after about a second.
    // The timer must be queued before the call that opens the dialog, since a modal dialog blocks
    // there and the look then runs inside its event loop. act is captured by value because this
    // function has returned by the time the timer fires.
    QTimer::singleShot(5, [act, tries] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // The cast gives null both when no modal widget is up and when the one on top is of
        // another type. A dialog already handled counts as absent too, so two waits for the same
        // type do not act twice on one that is still closing.
        if (d == nullptr || d->property("answered").toBool()) {
            if (tries > 0) {
                // This queues a fresh timer and returns, so the tries do not nest on the stack and
                // the event loop runs between them.
                OnModal<Dialog>(act, tries - 1);
            } else {
                ADD_FAILURE() << "the expected dialog did not open";
            }
            return;
        }
        // The mark is set before act runs, because act may press the button that closes the dialog
        // and another wait could look at it while it goes down.
        d->setProperty("answered", true);
        act(*d);
    });
}

// Fixture that joins the edit operations, the journal and the dialog windows as a running session
// would. Buttons reach the operations by name through the session's services, those work on the
// fixture's store, and what they tell or ask lands in the prompter's log. Tests queue the answers
// and set first and last before the press, then read the store, the context and the journal.
class TransformForms : public edittest::EditFixture {
protected:
    TransformForms()
    {
        // Qt needs an application object before the first widget is built, so this comes ahead of
        // anything that can open a dialog.
        ui::EnsureApplication();
        edit::RegisterNodeTransforms(ctx);
        edit::RegisterElementCopy(ctx);
        // The model path and the journal share the stem "m" in a temporary folder, so the files of
        // one test do not meet those of another.
        store.ModelPath = (folder.Path() / "m").string();
        ctx.journal.Open(folder.Path() / "m.XLog");
        // Starting from 0 lets the tests tell that a dialog set the flag to 1 when it opened.
        session.SelectionActive = 0;
        // The keys are the names the operations are armed under, as in the reflection test, which
        // arms "RunNodeTask" itself. The closures hold this and so work on the context as it
        // stands when they are called.
        auto& ops = session.services.Operations;
        ops["RunNodeTask"] = [this] { edit::RunNodeTask(ctx); };
        ops["RunNodeCopy"] = [this] { edit::RunNodeCopy(ctx); };
        ops["CopyElements"] = [this] { edit::CopyElements(ctx); };
        // Stands in for the range dialog. first and last are read when the form is asked for, not
        // here, so a test may set them at any time before the press that needs them.
        session.services.Forms["frmSELRANGE"] = [this] { shell::TakeRange(session, first, last, 1, 0); };
        // Loads nothing and just records the number of the coordinate system asked for, which lets
        // a test check both that a triad was requested and how often.
        session.services.CoordSysTriad = [this](std::int16_t system) { triads.push_back(system); };
        windows = std::make_unique<inputforms::TransformWindows>(session, context, nullptr);
    }
    ~TransformForms() override
    {
        // The dialogs hold the session and the context, so they go before the journal is closed
        // and before the base class takes its members down.
        windows.reset();
        ctx.journal.Close();
    }

    // Hands out a reference to the interpreter's own values, so a test can plant a value here for
    // a dialog to read as well as check what a dialog wrote.
    model::MdlSharedParams& Shared() { return session.Interpreter().shared; }
    std::array<float, 3> Global(int n) const { return {store.NodeX[n], store.NodeY[n], store.NodeZ[n]}; }
    std::array<float, 3> Local(int n) const
    {
        // NodeLocal takes the component first, counted from 1, and the node second; the array
        // returned counts from 0.
        return {store.NodeLocal(1, n), store.NodeLocal(2, n), store.NodeLocal(3, n)};
    }
    // Node n at (x, y, z) of the global system.
    void At(int n, float x, float y, float z)
    {
        // With system 0 and the local coordinates set equal to the global ones, a moved node can
        // be checked through either and the two must still agree afterwards.
        Node(n, x, y, z);
        store.NodeCsys[n] = 0;
        store.NodeLocal(1, n) = x, store.NodeLocal(2, n) = y, store.NodeLocal(3, n) = z;
    }
    // A click on node n in the view, as the pick handler runs the armed operation.
    void PickNode(std::int16_t n, bool copy = false)
    {
        // The operation is called whether or not anything is armed. That is what lets a test show
        // that a closed dialog has disarmed it: the same call must then leave the store alone.
        session.PickedLabel = session.PickedNode = n;
        copy ? edit::RunNodeCopy(ctx) : edit::RunNodeTask(ctx);
    }
    int Told(const std::string& text) const
    {
        // Counts over the whole log since the test began and matches the full text. A test that
        // repeats a case must therefore take the count before and compare the difference.
        int n = 0;
        for (const auto& e : prompter.Log()) {
            n += e.kind == "message" && e.text == text ? 1 : 0;
        }
        return n;
    }
    int Questions() const
    {
        // Counts the confirmations asked so far, whatever the answer was.
        int n = 0;
        for (const auto& e : prompter.Log()) {
            n += e.kind == "ask" && e.text == "Accept Changes" ? 1 : 0;
        }
        return n;
    }
    static void Paste(QWidget* w, const char* name, const char* text)
    {
        // Goes through the clipboard so that the whole text arrives in one go instead of key by
        // key. Selecting everything first makes the paste replace the old content, and Commit then
        // has the box check it as when it is left.
        ui::NumberBox* box = Field(w, name);
        QApplication::clipboard()->setText(QString::fromLatin1(text));
        box->selectAll();
        box->paste();
        box->Commit();
    }

    testing_support::TempFolder folder;
    std::int16_t first = 0, last = 0;  // the "Select By" dialog's answer
    // The systems requested through CoordSysTriad, in the order of the requests.
    std::vector<std::int16_t> triads;
    // The windows work on the fixture's context, which outlives them.
    std::shared_ptr<edit::EditContext> context{&ctx, [](edit::EditContext*) {}};
    std::unique_ptr<inputforms::TransformWindows> windows;
};

// Every caption whole, every box wide enough, nothing over anything else, and
// every box and button named for the screen readers.
TEST_F(TransformForms, DialogsAreLaidOutAndNamed)
{
    // The copy dialog shows fewer boxes for some tasks, such as 103 further down, so the task is
    // set before the dialogs are built to have the full form measured.
    session.GenTask = 3;
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.push_back(std::make_unique<inputforms::FrmTRANS>(session, nullptr));
    dialogs.push_back(std::make_unique<inputforms::FrmREFLECT>(ctx, nullptr));
    // The flag picks the variant: false gives "Node Copy", true "Node Definition". Both are
    // measured because their enabled boxes differ.
    dialogs.push_back(std::make_unique<inputforms::FrmCOPY>(ctx, false, nullptr));
    dialogs.push_back(std::make_unique<inputforms::FrmCOPY>(ctx, true, nullptr));
    dialogs.push_back(std::make_unique<inputforms::FrmELECOPY>(ctx, nullptr));
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d->windowTitle().toStdString());
        // Sizes are settled once the dialog is shown and its events have run; measured earlier,
        // the geometry would not be the one on screen.
        d->show();
        QApplication::processEvents();
        // Comparing with an empty list instead of testing for emptiness makes a failure print the
        // faults found.
        EXPECT_EQ(layout_check::LayoutFaults(*d), std::vector<std::string>{});
        for (QWidget* w : d->findChildren<QWidget*>()) {
            if (qobject_cast<ui::NumberBox*>(w) || qobject_cast<QAbstractButton*>(w)) {
                EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
            }
        }
    }
}

// ---- "Node Translation" ------------------------------------------------------

TEST_F(TransformForms, TranslationFieldsHandOverTheirValues)
{
    // Three nodes set NodeCount to 3, which makes 4 the first label to be refused below.
    for (int n = 1; n <= 3; ++n) {
        At(n, float(n), 0, 0);
    }
    session.ShowForm("frmTRANS", "");
    inputforms::FrmTRANS* d = windows->Translation();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Node Translation"));
    // The texts are compared to the character. The box opens with a leading blank, while after a
    // refusal it reads "0" without one, so the two states can be told apart.
    EXPECT_EQ(TextOf(d, "txtNODE"), " 0");
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(TextOf(d, ("txtNODCORD(" + std::to_string(i) + ")").c_str()), "0");
    }
    EXPECT_EQ(TextOf(d, "txtNODCORD(6)"), " 1");
    EXPECT_EQ(session.SelectionActive, 1);

    // Before Select the values stay in the dialog: they are shared with the
    // interpreter and other commands, which must not read a box left here.
    TypeAndLeave(d, "txtNODCORD(3)", "45");
    EXPECT_EQ(Shared().RotateX, 0.0f);
    TypeAndLeave(d, "txtNODCORD(3)", "0");
    // Once the translation is armed, a box left hands its value over.
    Press(d, "Command2");
    // The checks that follow rely on values being handed over on leaving, which happens once the
    // translation is armed, so the test stops here if it is not.
    ASSERT_EQ(session.GenTask, 4);

    // The scale applies to the ticked axes only.
    TypeAndLeave(d, "txtNODCORD(6)", "2");
    // The three axes open ticked, so this press unticks Y. The check boxes count from 0 and
    // ScaleFactors from 1: box 1 is factor 2, which stays at 1 while X and Z take the scale of 2.
    Press(d, "Check1(1)");
    TypeAndLeave(d, "txtNODCORD(3)", "30");
    EXPECT_EQ(Shared().DialogReal, 2.0f);
    EXPECT_EQ(Shared().RotateX, 30.0f);
    EXPECT_EQ(store.input.ScaleFactors[1], 2.0f);
    EXPECT_EQ(store.input.ScaleFactors[2], 1.0f);
    EXPECT_EQ(store.input.ScaleFactors[3], 2.0f);

    // The formats on leaving; a pasted text that is no number is refused.
    const std::vector<std::pair<const char*, const char*>> formats = {{"25000", "2.500E04"},
                                                                      {"12.5", "12.5"},
                                                                      {"0", "0.0"},
                                                                      {"-10000", "-10000.0"},
                                                                      {"12345.6", "12345.6"}};
    // 12345.6 still shows plain while 25000 turns to exponent form, and a whole number gains ".0".
    for (const auto& [typed, shown] : formats) {
        TypeAndLeave(d, "txtNODCORD(0)", typed);
        EXPECT_EQ(TextOf(d, "txtNODCORD(0)"), shown) << typed;
    }
    // A refused text leaves "0", whereas a typed 0 is formatted to "0.0", so this result cannot
    // come from the text having been read as zero.
    Paste(d, "txtNODCORD(1)", "1..5");
    EXPECT_EQ(TextOf(d, "txtNODCORD(1)"), "0");
    // A rotation keeps every digit typed.
    TypeAndLeave(d, "txtNODCORD(3)", "-1.25E-3");
    // The translation boxes shorten a large value to four digits; a rotation is shown in full, and
    // the float handed over must equal the typed one to the last bit.
    EXPECT_EQ(TextOf(d, "txtNODCORD(3)"), "-0.00125");
    EXPECT_EQ(Shared().RotateX, -1.25E-3f);

    // The origin: a label above NodeCount is refused, a node taken.
    TypeAndLeave(d, "txtNODE", "4");
    EXPECT_EQ(Told(kNodeOutOfRange), 1);
    EXPECT_EQ(TextOf(d, "txtNODE"), "0");
    TypeAndLeave(d, "txtNODE", "2");
    // The origin's label travels as a float in ScratchSingle.
    EXPECT_EQ(Shared().ScratchSingle, 2.0f);
    // The count is still 1, so the accepted label 2 brought no second message.
    EXPECT_EQ(Told(kNodeOutOfRange), 1);

    // A double click brings back the last translation and rotations, and
    // leaves the scale.
    Shared().TranslateX = 1.5f, Shared().TranslateY = -2, Shared().TranslateZ = 20000;
    Shared().RotateX = 0, Shared().RotateY = 90, Shared().RotateZ = 0.25f;
    // One box is clicked and the six translation and rotation boxes are filled, through the same
    // format as typed values: 20000 comes back as 2.000E04.
    QTest::mouseDClick(Field(d, "txtNODCORD(4)"), Qt::LeftButton);
    const char* back[6] = {"1.5", "-2.0", "2.000E04", "0.0", "90.0", "0.25"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(TextOf(d, ("txtNODCORD(" + std::to_string(i) + ")").c_str()), back[i]) << i;
    }
    EXPECT_EQ(TextOf(d, "txtNODCORD(6)"), "2.0");
}

// Each row through the dialog and a pick, against the rotation matrices of
// the rule built here in double precision: the node is scaled about the
// origin, turned about X, then Z, then Y, and shifted.
TEST_F(TransformForms, TranslationOfAPickedNodeAgainstRotationMatrices)
{
    // One run through the dialog. The index in fields is the index of the txtNODCORD box: 0 to 2
    // translation, 3 to 5 rotations in degrees, 6 the scale.
    struct Row {
        const char* what;
        std::array<float, 3> from;
        std::array<const char*, 7> fields;  // translation, rotations, scale
        std::array<bool, 3> axes;
        const char* origin;
        bool exact;  // the expected point to the last bit
    };
    // "X before Y" depends on the order: (0, 1, 0) turned 90 about X is (0, 0, 1) and then about Y
    // (1, 0, 0), while Y first would leave it to end at (0, 0, 1). In "all at once", (1, 2, 3)
    // scales to (2, 2, 3), turns to (2, -3, 2) and (2, -3, -2), and shifts to (3, -3, -2). In
    // "origin node", 6 lies 1 beyond 5 and ends at 4.
    const Row rows[] = {
        {"design values", {1.5f, -2, 3}, {"0", "0", "0", "0", "0", "0", "1"}, {true, true, true}, "0", true},
        {"scale 2 on X", {1.5f, -2, 3}, {"0", "0", "0", "0", "0", "0", "2"}, {true, false, false}, "0", true},
        {"90 about Z", {1, 0, 0}, {"0", "0", "0", "0", "0", "90", "1"}, {true, true, true}, "0", true},
        {"X before Y", {0, 1, 0}, {"0", "0", "0", "90", "90", "0", "1"}, {true, true, true}, "0", false},
        {"all at once", {1, 2, 3}, {"1", "0", "0", "90", "90", "0", "2"}, {true, false, false}, "0", false},
        {"origin node", {6, 0, 0}, {"0", "0", "0", "0", "0", "180", "1"}, {true, true, true}, "10", false},
        {"a general turn",
         {1, 2, 3},
         {"0.5", "1", "-1", "15", "30", "45", "1.5"},
         {true, true, false},
         "10",
         false},
    };
    // The origin node is placed once, outside the loop, since no row moves it.
    At(10, 5, 0, 0);
    // In pick mode "Select" arms the operation and waits for a node; in label mode it would ask
    // for a range at once.
    store.input.SelectMode = shell::kSelectPick;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        At(5, row.from[0], row.from[1], row.from[2]);
        session.ShowForm("frmTRANS", "");
        inputforms::FrmTRANS* d = windows->Translation();
        for (int i = 0; i < 7; ++i) {
            TypeAndLeave(d, ("txtNODCORD(" + std::to_string(i) + ")").c_str(), row.fields[std::size_t(i)]);
        }
        for (int k = 0; k < 3; ++k) {
            // A press toggles the box, so this counts on the dialog opening with the three axes
            // ticked.
            if (!row.axes[std::size_t(k)]) {
                Press(d, ("Check1(" + std::to_string(k) + ")").c_str());
            }
        }
        TypeAndLeave(d, "txtNODE", row.origin);
        Press(d, "Command2");
        EXPECT_EQ(session.GenTask, 4);
        EXPECT_EQ(session.PickState[0], shell::kPickNode);

        // The rule in double precision.
        const double rad = 3.14159265358979 / 180;
        double v[7];
        for (int i = 0; i < 7; ++i) {
            v[i] = std::stod(row.fields[std::size_t(i)]);
        }
        // The first character stands for the whole label: "10" is the one origin in the rows that
        // begins with 1, and its X of 5 is repeated here. A row with another origin, or a moved
        // node 10, needs this line changed too.
        const double o[3] = {row.origin[0] == '1' ? 5.0 : 0.0, 0, 0};
        double p[3];
        for (int k = 0; k < 3; ++k) {
            // Distances from the origin node are scaled, and an axis left unticked keeps its own
            // distance.
            p[k] = (row.from[std::size_t(k)] - o[k]) * (row.axes[std::size_t(k)] ? v[6] : 1.0);
        }
        const double cx = std::cos(v[3] * rad), sx = std::sin(v[3] * rad);
        const double cy = std::cos(v[4] * rad), sy = std::sin(v[4] * rad);
        const double cz = std::cos(v[5] * rad), sz = std::sin(v[5] * rad);
        const double a[3] = {p[0], cx * p[1] - sx * p[2], sx * p[1] + cx * p[2]};   // Rx
        const double b[3] = {cz * a[0] - sz * a[1], sz * a[0] + cz * a[1], a[2]};   // Rz
        const double r[3] = {cy * b[0] + sy * b[2], b[1], -sy * b[0] + cy * b[2]};  // Ry
        std::array<float, 3> expected{};
        for (int k = 0; k < 3; ++k) {
            // The first three values are the translation. The origin's position goes back on here
            // because it was taken off before the scaling.
            const double e = v[k] + r[k] + o[k];
            // In double precision the cosine of 90 degrees is about 6e-17, not 0. Without this cut
            // the exact row "90 about Z" would compare a true 0 with that residue and fail.
            expected[std::size_t(k)] = std::fabs(e) < 1e-6 ? 0.0f : float(e);
        }

        // The journal keeps the steps of the earlier rows, so the count is taken before the pick
        // and compared as a difference.
        const int step = ctx.journal.JournalStep();
        PickNode(5);
        EXPECT_EQ(ctx.journal.JournalStep(), step + 1);
        for (int k = 0; k < 3; ++k) {
            if (row.exact) {
                EXPECT_EQ(Local(5)[std::size_t(k)], expected[std::size_t(k)]) << k;
            } else {
                // The rows with several turns gather rounding in single precision, so they are
                // allowed 1e-5.
                EXPECT_NEAR(Local(5)[std::size_t(k)], expected[std::size_t(k)], 1e-5) << k;
            }
        }
        EXPECT_EQ(Global(5), Local(5));
        // The moved point is kept as computed, so the redo is held to the very same floats and not
        // to a tolerance. Undo is likewise compared exactly with the starting point.
        const std::array<float, 3> moved = Local(5);
        ASSERT_TRUE(ctx.journal.UndoStep());
        EXPECT_EQ(Local(5), row.from);
        ASSERT_TRUE(ctx.journal.RedoStep());
        EXPECT_EQ(Local(5), moved);
        // Closed at the end of the row so that the next one starts from freshly opened boxes and
        // ticks.
        Press(d, "Command1");
    }
}

TEST_F(TransformForms, TranslationOfARangeWaitsForAcceptChanges)
{
    At(5, 1, 0, 0);
    At(6, 2, 0, 0);
    store.input.SelectMode = shell::kSelectLabel;
    // The range must be set before "Select" is pressed, since the press itself asks for it and
    // then for the confirmation.
    first = 5, last = 6;
    session.ShowForm("frmTRANS", "");
    inputforms::FrmTRANS* d = windows->Translation();
    TypeAndLeave(d, "txtNODCORD(1)", "3");
    // Cancel: previewed, unchanged, no step.
    prompter.QueueAnswer(Answer::Cancel);
    // The answer is queued beforehand because the question comes up inside this press.
    Press(d, "Command2");
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(Global(5), (std::array<float, 3>{1, 0, 0}));
    // The top step is still 0, so the cancelled run wrote nothing to the journal rather than
    // writing a step and taking it back.
    EXPECT_EQ(ctx.journal.JournalTopStep(), 0);
    // OK: both nodes in one step.
    prompter.QueueAnswer(Answer::Ok);
    // The same dialog is pressed again without retyping: it stays open after a cancel and keeps
    // its translation of 3 in Y.
    Press(d, "Command2");
    EXPECT_EQ(Global(5), (std::array<float, 3>{1, 3, 0}));
    EXPECT_EQ(Global(6), (std::array<float, 3>{2, 3, 0}));
    EXPECT_EQ(ctx.journal.JournalStep(), 1);
    // One undo has to bring back both nodes; the second one is checked, as it would be left behind
    // if each node had its own step.
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(Global(6), (std::array<float, 3>{2, 0, 0}));
    ASSERT_TRUE(ctx.journal.RedoStep());
    EXPECT_EQ(Global(6), (std::array<float, 3>{2, 3, 0}));
}

// Two node queries and a double click give B - A; "Close" disarms the pick.
TEST_F(TransformForms, QueriedVectorAndClose)
{
    At(5, 1, 2, 3);
    At(7, 4, 0, -1);
    views::EntityInfo info(session, g, picks);
    // The order matters: the vector runs from the first node queried to the second, here (4 - 1, 0
    // - 2, -1 - 3) = (3, -2, -4). The other order would turn the signs.
    for (std::int16_t n : {-5, -7}) {
        info.ShowNodeInfo(n);
    }
    session.ShowForm("frmTRANS", "");
    inputforms::FrmTRANS* d = windows->Translation();
    QTest::mouseDClick(Field(d, "txtNODCORD(0)"), Qt::LeftButton);
    EXPECT_EQ(TextOf(d, "txtNODCORD(0)"), "3.0");
    EXPECT_EQ(TextOf(d, "txtNODCORD(1)"), "-2.0");
    EXPECT_EQ(TextOf(d, "txtNODCORD(2)"), "-4.0");

    store.input.SelectMode = shell::kSelectPick;
    Press(d, "Command2");
    EXPECT_EQ(session.SelectionActive, 1);
    Press(d, "Command1");
    // The window is gone only after the pending events have run, so the pointer is checked after
    // this call.
    QApplication::processEvents();
    EXPECT_EQ(windows->Translation(), nullptr);
    EXPECT_EQ(session.SelectionActive, 0);
    // The same pick that moved a node in the tests above must now do nothing, neither to the node
    // nor to the journal.
    PickNode(5);
    EXPECT_EQ(Global(5), (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(ctx.journal.JournalTopStep(), 0);
}

// ---- "Node Reflect" ------------------------------------------------------------

TEST_F(TransformForms, ReflectionThroughAPivotNode)
{
    // The pivot (2, 5, -1) makes the boxes show its double, (4, 10, -2), because a coordinate c
    // mirrored through p lands at 2p - c.
    At(2, 2, 5, -1);
    At(3, 1, 7, 0);
    inputforms::FrmREFLECT d(ctx, nullptr);
    EXPECT_EQ(session.SelectionActive, 1);
    EXPECT_FALSE(Field(&d, "txtNODE(0)")->isEnabled());
    // The highest node is 3, so 4 is proposed as the start label, though the box stays off until
    // new nodes are asked for.
    EXPECT_EQ(TextOf(&d, "txtNODE(0)"), "4");
    TypeAndLeave(&d, "txtNODE(1)", "2");
    EXPECT_EQ(TextOf(&d, "txtNODCORD(0)"), "4");
    EXPECT_EQ(TextOf(&d, "txtNODCORD(1)"), "10");
    EXPECT_EQ(TextOf(&d, "txtNODCORD(2)"), "-2");
    Press(&d, "optGROUP(1)");
    Press(&d, "Command1(0)");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // CopyCount carries the mirrored axis here, counted from 1, while the buttons count from 0:
    // optGROUP(1) is Y and gives 2.
    EXPECT_EQ(ctx.CopyCount, 2);
    EXPECT_EQ(ctx.PreserveSequence, 0);
    EXPECT_EQ(Shared().TranslateY, 10.0f);
    EXPECT_EQ(session.SelectionActive, 1);
    // Armed as the menu arms it, then a pick: Y = 7 goes to 3, in place.
    store.input.SelectMode = shell::kSelectPick;
    session.SelectEntity = 1;
    // The dialog leaves the values only, so the test sets the entity and the task itself before
    // arming.
    session.GenTask = 5;
    shell::ArmModelOperation(session, "RunNodeTask", "Node Reflection");
    PickNode(3);
    // Y becomes 10 - 7 = 3 while X and Z keep their values, although the boxes hold 4 and -2 for
    // them: one axis is mirrored.
    EXPECT_EQ(Global(3), (std::array<float, 3>{1, 3, 0}));
    EXPECT_EQ(store.NodeCount, 3);
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(Global(3), (std::array<float, 3>{1, 7, 0}));
}

TEST_F(TransformForms, PivotTypedDigitByDigitFollowsOnlyNodes)
{
    At(1, 1, 1, 1);
    At(12, 3, -3, 0.5f);
    inputforms::FrmREFLECT d(ctx, nullptr);
    ui::NumberBox* pivot = Field(&d, "txtNODE(1)");
    pivot->setFocus();
    // After "1" the pivot is node 1 and after "12" node 12, whose (3, -3, 0.5) doubles to (6, -6,
    // 1). "123" names nothing, and the boxes keep the values of node 12 instead of being cleared.
    const std::vector<std::pair<const char*, std::array<const char*, 3>>> steps = {
        {"1", {"2", "2", "2"}}, {"2", {"6", "-6", "1"}}, {"3", {"6", "-6", "1"}}};
    for (const auto& [key, shown] : steps) {
        QTest::keyClicks(pivot, QString::fromLatin1(key));
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(TextOf(&d, ("txtNODCORD(" + std::to_string(k) + ")").c_str()), shown[std::size_t(k)])
                << pivot->text().toStdString();
        }
    }
    // 123 names no node: refused when left, and so are 0 and one typed
    // without leaving when "Select" is pressed.
    pivot->Commit();
    EXPECT_EQ(Told(kNodeOutOfRange), 1);
    // A refused pivot empties the box, and an empty pivot is accepted at "Select", as the last
    // part of this test shows.
    EXPECT_EQ(TextOf(&d, "txtNODE(1)"), "");
    // setText puts the label in without the box being left, so "Select" has to make the check on
    // its own.
    pivot->setText(QStringLiteral("0"));
    Press(&d, "Command1(0)");
    EXPECT_EQ(Told(kNodeOutOfRange), 2);
    EXPECT_NE(d.result(), QDialog::Accepted);
    // A translation that holds no number is taken as 0 at Select.
    pivot->setText(QString());
    Field(&d, "txtNODCORD(0)")->setText(QStringLiteral("-"));
    Press(&d, "Command1(0)");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(TextOf(&d, "txtNODCORD(0)"), "0");
    EXPECT_EQ(Shared().TranslateX, 0.0f);
}

TEST_F(TransformForms, ReflectionLabellingCodesAndThePickMessage)
{
    At(1, 1, 0, 0);
    // preserve and createNew are the ticks as they stand at "Select"; code, start and messages are
    // what must come out.
    struct Row {
        bool createNew, preserve;
        std::int16_t method;
        std::int16_t code, start;
        int messages;
    };
    // With new nodes and no kept sequence the label handed over is one below the typed one, 30
    // giving 29. With the sequence kept, or for a move in place, it stays 30. The warning about
    // the picking order comes in pick mode alone, and a window selection with the same ticks
    // brings none.
    const Row rows[] = {
        {false, true, shell::kSelectPick, 0, 30, 0},  // moved in place, whatever "Preserve Sequence" shows
        {true, false, shell::kSelectPick, 2, 29, 0},
        {true, true, shell::kSelectPick, 1, 30, 1},
        {true, true, shell::kSelectWindow, 1, 30, 0},
    };
    const std::string message =
        "Multiple Selection- Node Increment\nEnsure that the node with the lowest labal is selected first";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code * 10 + row.method);
        store.input.SelectMode = row.method;
        const int before = Told(message);
        // Any value but 0 would do: it shows that "Select" resets the offset.
        ctx.ReflectLabelOffset = 7;
        inputforms::FrmREFLECT d(ctx, nullptr);
        // Pressed for every row, because the start label and "Preserve Sequence" are disabled
        // without it.
        Press(&d, "Check1(0)");
        EXPECT_TRUE(Field(&d, "txtNODE(0)")->isEnabled());
        EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("Check1(1)"))->isEnabled());
        TypeAndLeave(&d, "txtNODE(0)", "30");
        if (row.preserve) {
            Press(&d, "Check1(1)");
        }
        if (!row.createNew) {
            // A second press unticks it after the other boxes were set, leaving "Preserve
            // Sequence" ticked on a move in place; the code must be 0 all the same.
            Press(&d, "Check1(0)");
        }
        Press(&d, "Command1(0)");
        EXPECT_EQ(ctx.PreserveSequence, row.code);
        EXPECT_EQ(ctx.CopyStartLabel, row.start);
        EXPECT_EQ(ctx.ReflectLabelOffset, 0);
        EXPECT_EQ(Told(message) - before, row.messages);
    }
    // "Use Global Axis" loads the global triad.
    inputforms::FrmREFLECT d(ctx, nullptr);
    Press(&d, "Check1(2)");
    Press(&d, "Command1(0)");
    EXPECT_EQ(ctx.ReflectGlobalAxes, 1);
    // Exactly one entry: the four dialogs before, accepted without the global axes, requested no
    // triad.
    EXPECT_EQ(triads, std::vector<std::int16_t>{0});
}

TEST_F(TransformForms, ReflectionCancelAndRefusedStartLabel)
{
    At(2, 2, 5, -1);
    // Values that differ from what the dialog is about to show, so that anything written on Cancel
    // would be noticed. The pivot, for one, puts 4 and -2 into the X and Z boxes, against the 1
    // and 3 planted here.
    ctx.CopyCount = 3, ctx.CopyStartLabel = 11, ctx.PreserveSequence = 2, ctx.ReflectGlobalAxes = 0;
    Shared().TranslateX = 1, Shared().TranslateY = 2, Shared().TranslateZ = 3;
    {
        inputforms::FrmREFLECT d(ctx, nullptr);
        TypeAndLeave(&d, "txtNODE(1)", "2");
        Press(&d, "optGROUP(2)");
        Press(&d, "Check1(2)");
        Press(&d, "Command1(1)");
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(session.SelectionActive, 0);
    EXPECT_EQ(ctx.CopyCount, 3);
    EXPECT_EQ(ctx.CopyStartLabel, 11);
    EXPECT_EQ(ctx.PreserveSequence, 2);
    EXPECT_EQ(ctx.ReflectGlobalAxes, 0);
    EXPECT_EQ(Shared().TranslateX, 1.0f);
    EXPECT_EQ(Shared().TranslateZ, 3.0f);
    EXPECT_TRUE(triads.empty());

    // A start label past the node capacity is not taken.
    inputforms::FrmREFLECT d(ctx, nullptr);
    Press(&d, "Check1(0)");
    // One past the capacity is the smallest label that must be refused.
    const std::string over = std::to_string(store.MaxNodes + 1);
    // Set without leaving the box, so the message is expected once, from "Select" alone.
    Field(&d, "txtNODE(0)")->setText(QString::fromStdString(over));
    Press(&d, "Command1(0)");
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(Told("Start Node must be a whole number from 1 to " + std::to_string(store.MaxNodes)), 1);
    EXPECT_EQ(ctx.CopyStartLabel, 11);
}

// ---- "Node Copy" ----------------------------------------------------------------

TEST_F(TransformForms, NodeCopySetDefCases)
{
    // definition chooses the dialog variant; count is not typed for it. The values after the ticks
    // are those expected in the context once the button is pressed.
    struct Row {
        const char* what;
        bool definition;
        const char* count;
        bool element, couple, preserve;
        std::int16_t attach, sequence, start;
        bool ticked;  // "Preserve Sequence" after the button
    };
    // An attached element wins over a couple when both are ticked. It also forces the sequence on
    // as soon as there is more than one copy, and the box is then shown ticked. The start goes
    // over as 21 - 1 = 20 when the sequence is not kept, but as 21 when it is kept or when the
    // dialog only defines nodes.
    const Row rows[] = {
        {"attached element, 3 copies", false, "3", true, false, false, 1, 1, 21, true},
        {"attached element, 1 copy", false, "1", true, false, false, 1, 0, 20, false},
        {"both boxes", false, "1", true, true, false, 1, 0, 20, false},
        {"couple", false, "2", false, true, false, 2, 0, 20, false},
        {"start 21", false, "1", false, false, false, 0, 0, 20, false},
        {"start 21 kept in sequence", false, "1", false, false, true, 0, 1, 21, true},
        {"node definition, start 21", true, "", false, false, false, 0, 0, 21, false},
        {"node definition, start 21 kept in sequence", true, "", false, false, true, 0, 1, 21, true},
    };
    store.input.SelectMode = shell::kSelectPick;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Set before the dialog is built, since the definition variant shows this count in its
        // disabled box.
        ctx.CopyCount = 2;
        inputforms::FrmCOPY d(ctx, row.definition, nullptr);
        // The row before may have left 1 or 2 here; opening the dialog has to clear it.
        EXPECT_EQ(ctx.CopyAttach, 0);
        if (!row.definition) {
            TypeAndLeave(&d, "txtNODE(0)", row.count);
        } else {
            EXPECT_FALSE(Field(&d, "txtNODE(0)")->isEnabled());
            EXPECT_EQ(TextOf(&d, "txtNODE(0)"), "2");
        }
        TypeAndLeave(&d, "txtNODE(1)", "21");
        if (row.element) {
            Press(&d, "Check1(0)");
        }
        if (row.couple) {
            Press(&d, "Check1(1)");
        }
        if (row.preserve) {
            Press(&d, "Check2");
        }
        Press(&d, "Command2");
        EXPECT_EQ(ctx.CopyAttach, row.attach);
        EXPECT_EQ(ctx.PreserveSequence, row.sequence);
        EXPECT_EQ(ctx.CopyStartLabel, row.start);
        EXPECT_EQ(d.findChild<QCheckBox*>(QStringLiteral("Check2"))->isChecked(), row.ticked);
        EXPECT_EQ(session.GenTask, 3);
        EXPECT_EQ(session.SelectEntity, 1);
        // "Node Copy" stays open for further copies, so its result is still the initial Rejected,
        // while the definition closes with Accepted.
        EXPECT_EQ(d.result(), row.definition ? QDialog::Accepted : QDialog::Rejected);
        // Cleared so that the 3 expected in the next row has to come from its own press.
        session.GenTask = 0;
    }
}

TEST_F(TransformForms, NodeCopyIncrementsAndRefusals)
{
    store.input.SelectMode = shell::kSelectPick;
    inputforms::FrmCOPY d(ctx, false, nullptr);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Node Copy"));
    const std::vector<std::pair<const char*, const char*>> formats = {
        {"25000", "2.500E04"}, {"12.5", "12.5"}, {"0", "0.0"}};
    for (const auto& [typed, shown] : formats) {
        TypeAndLeave(&d, "txtNODCORD(2)", typed);
        EXPECT_EQ(TextOf(&d, "txtNODCORD(2)"), shown) << typed;
    }
    EXPECT_EQ(Shared().CopyIncZ, 0.0f);
    Paste(&d, "txtNODCORD(0)", "abc");
    EXPECT_EQ(TextOf(&d, "txtNODCORD(0)"), "0");
    // A double click takes the last translation into the three increments.
    Shared().TranslateX = 1, Shared().TranslateY = 2.5f, Shared().TranslateZ = -3;
    QTest::mouseDClick(Field(&d, "txtNODCORD(1)"), Qt::LeftButton);
    EXPECT_EQ(TextOf(&d, "txtNODCORD(1)"), "2.5");
    EXPECT_EQ(TextOf(&d, "txtNODCORD(2)"), "-3.0");

    // What cannot be copied is told when left and again at Select; nothing is armed.
    const std::string maxNodes = std::to_string(store.MaxNodes);
    struct Bad {
        const char* box;
        std::string text, told;
    };
    // Both ends of the range are tried, and 32767 is the largest value a signed 16-bit count can
    // hold.
    const Bad bad[] = {
        {"txtNODE(0)", "0", "No of Copies must be a whole number from 1 to 32767"},
        {"txtNODE(0)", "40000", "No of Copies must be a whole number from 1 to 32767"},
        {"txtNODE(1)", "0", "Start Label must be a whole number from 1 to " + maxNodes},
        {"txtNODE(1)", std::to_string(store.MaxNodes + 1),
         "Start Label must be a whole number from 1 to " + maxNodes},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        // Both boxes get good values first, so the one set below is the sole reason for the
        // refusal and nothing is left over from the row before.
        TypeAndLeave(&d, "txtNODE(0)", "2");
        TypeAndLeave(&d, "txtNODE(1)", "5");
        // Planted after the typing; unchanged values at the end then show that the refused
        // "Select" wrote nothing.
        ctx.CopyCount = 2, ctx.CopyStartLabel = 4;
        const int told = Told(b.told);
        TypeAndLeave(&d, b.box, b.text.c_str());
        Press(&d, "Command2");
        // One message comes from leaving the box and a second from the button, so a refused value
        // cannot slip through by pressing "Select" straight away.
        EXPECT_EQ(Told(b.told), told + 2);
        EXPECT_EQ(session.GenTask, 0);
        EXPECT_EQ(session.PickState[0], 0);
        EXPECT_EQ(ctx.CopyCount, 2);
        EXPECT_EQ(ctx.CopyStartLabel, 4);
    }
}

TEST_F(TransformForms, NodeCopyRunsAndShowsTheNextStartLabel)
{
    // Five nodes, so the dialog proposes 6 as the start label.
    for (int n = 1; n <= 5; ++n) {
        At(n, float(n), 0, 0);
    }
    session.DialogMode = 1;
    session.ShowForm("frmCOPY", "");
    inputforms::FrmCOPY* d = windows->NodeCopy();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), " 1");
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "6");
    TypeAndLeave(d, "txtNODE(1)", "21");
    TypeAndLeave(d, "txtNODCORD(1)", "4");
    store.input.SelectMode = shell::kSelectLabel;
    first = 1, last = 5;
    prompter.QueueAnswer(Answer::Ok);
    Press(d, "Command2");
    // Labels 21 to 25 were used, and the open dialog moves on to the next one by itself.
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "26");
    for (int n = 21; n <= 25; ++n) {
        EXPECT_EQ(Global(n), (std::array<float, 3>{float(n - 20), 4, 0})) << n;
    }
    // NodeCount is the highest label in use and not the number of nodes: 6 to 20 are not defined.
    EXPECT_EQ(store.NodeCount, 25);
    EXPECT_EQ(ctx.journal.JournalStep(), 1);
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.NodeDefined[21], 0);
    ASSERT_TRUE(ctx.journal.RedoStep());
    EXPECT_NE(store.NodeDefined[25], 0);

    // A pick copies at once; Close disarms the next pick.
    store.input.SelectMode = shell::kSelectPick;
    Press(d, "Command2");
    // No confirmation is queued here, as a pick goes through without one. The increment of 4 in Y
    // still applies, so node 3 is copied to (3, 4, 0) under label 26.
    PickNode(3, true);
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "27");
    EXPECT_EQ(Global(26), (std::array<float, 3>{3, 4, 0}));
    Press(d, "Command1");
    QApplication::processEvents();
    EXPECT_EQ(windows->NodeCopy(), nullptr);
    PickNode(3, true);
    // The label that would have come next is still free, and the journal stays at two steps, one
    // for the range and one for the pick.
    EXPECT_EQ(store.NodeDefined[27], 0);
    EXPECT_EQ(ctx.journal.JournalStep(), 2);
}

TEST_F(TransformForms, NodeDefinitionForAnElementCopyShowsThePlacementOnly)
{
    // The task is read when the dialog is built, so it must be set first.
    session.GenTask = 103;
    inputforms::FrmCOPY d(ctx, true, nullptr);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Node Definition"));
    std::set<std::string> shown;
    for (QWidget* w : d.findChildren<QWidget*>()) {
        // Visibility counts only for a dialog that has been shown, and comparing the whole set
        // catches an extra box as well as a lost one.
        if (w->isVisible() && (qobject_cast<ui::NumberBox*>(w) || qobject_cast<QAbstractButton*>(w))) {
            shown.insert(w->objectName().toStdString());
        }
    }
    EXPECT_EQ(shown, (std::set<std::string>{"txtNODE(1)", "Command3", "txtNODCORD(0)", "txtNODCORD(1)",
                                            "txtNODCORD(2)", "Command2", "Command1"}));
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("Command2"))->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("Command1"))->text(), QStringLiteral("Cancel"));
    Press(&d, "Command1");
    EXPECT_EQ(session.SelectionActive, 0);
}

// The extrusion's node definition refuses a thickness of 0 (every
// increment 0, as it opens on a new model) and stays open; one increment
// off 0 is taken.
TEST_F(TransformForms, ExtrusionNodeDefinitionRefusesNoThickness)
{
    session.GenTask = 106;
    // Cleared before the dialog is built, so that it opens with the three increments at 0.
    Shared().CopyIncX = Shared().CopyIncY = Shared().CopyIncZ = 0;
    inputforms::FrmCOPY d(ctx, true, nullptr);
    d.show();
    const int told = Told(edit::kNoThickness);
    Press(&d, "Command2");
    EXPECT_EQ(Told(edit::kNoThickness), told + 1);
    EXPECT_TRUE(d.isVisible());
    // A dialog that was not accepted still has its initial result, Rejected, so the visibility
    // check above is what shows that it stayed open.
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
    TypeAndLeave(&d, "txtNODCORD(2)", "0.5");
    Press(&d, "Command2");
    // The count has not moved, so the second press passed without the message.
    EXPECT_EQ(Told(edit::kNoThickness), told + 1);
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(Shared().CopyIncZ, 0.5f);
}

// ---- "Element Copy" ------------------------------------------------------------

TEST_F(TransformForms, ElementCopyOkAndCancelWriteTheirValues)
{
    Element(1, 1, 2);
    Couple(1, 1, 1);
    Couple(2, 2, 2);
    // Both buttons write the typed values into the context; what differs is the result and
    // SelectionActive, which is 0 after Cancel and so tells the caller to stop.
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        inputforms::FrmELECOPY d(ctx, nullptr);
        EXPECT_EQ(TextOf(&d, "txtNODE(0)"), "1");
        EXPECT_EQ(TextOf(&d, "txtNODE(1)"), "2");
        EXPECT_FALSE(Field(&d, "txtNODE(2)")->isEnabled());
        // This choice puts the copies on existing nodes and enables the node increment, which is
        // why it is pressed before that box is typed in.
        Press(&d, "optPRESN(0)");
        EXPECT_TRUE(Field(&d, "txtNODE(2)")->isEnabled());
        TypeAndLeave(&d, "txtNODE(0)", "2");
        TypeAndLeave(&d, "txtNODE(1)", "9");
        TypeAndLeave(&d, "txtNODE(2)", "10");
        Press(&d, cancel ? "Command2(1)" : "Command2(0)");
        EXPECT_EQ(d.result(), cancel ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_EQ(session.SelectionActive, cancel ? 0 : 1);
        EXPECT_EQ(ctx.CopyCount, 2);
        EXPECT_EQ(session.ItemNo, 9);
        EXPECT_EQ(ctx.CopyNodeInc, 10);
        EXPECT_EQ(ctx.CopyNewNodes, 0);
        // Set to values that the next pass must overwrite, or its checks would be met by what this
        // pass wrote.
        ctx.CopyCount = 0, session.ItemNo = 0, ctx.CopyNodeInc = 0, ctx.CopyNewNodes = 1;
    }
    // The couple mode proposes the next couple; a count of 0 is refused at OK.
    session.CoupleMode = true;
    // Built after the mode is set: with couples 1 and 2 present it proposes 3, where the element
    // mode proposed 2.
    inputforms::FrmELECOPY d(ctx, nullptr);
    EXPECT_EQ(TextOf(&d, "txtNODE(1)"), "3");
    TypeAndLeave(&d, "txtNODE(0)", "0");
    Press(&d, "Command2(0)");
    EXPECT_NE(d.result(), QDialog::Accepted);
    // Two messages, one on leaving the box and one at OK.
    EXPECT_EQ(Told("No of Copies must be a whole number from 1 to 32767"), 2);
    EXPECT_EQ(ctx.CopyCount, 0);
}

TEST_F(TransformForms, ElementCopyOnExistingNodes)
{
    for (int n = 1; n <= 25; ++n) {
        At(n, float(n), 0, 0);
    }
    Element(1, 1, 2);
    Element(2, 2, 3);
    // The node placement is not asked for.
    int placements = 0;
    // Replaces the placement dialog by a counter. Clearing SelectionActive makes it look
    // cancelled, so a call by mistake would not go on to place nodes.
    session.services.Forms["frmCOPY"] = [&] {
        ++placements;
        session.SelectionActive = 0;
    };
    // Queued before CopyElements, which does not return until its dialog has been answered.
    OnModal<inputforms::FrmELECOPY>([](inputforms::FrmELECOPY& d) {
        Press(&d, "optPRESN(0)");
        TypeAndLeave(&d, "txtNODE(2)", "10");
        TypeAndLeave(&d, "txtNODE(0)", "2");
        Press(&d, "Command2(0)");
    });
    Arm(3, shell::kSelectLabel);
    Range(1, 2, 1);
    prompter.QueueAnswer(Answer::Ok);
    edit::CopyElements(ctx);
    EXPECT_EQ(placements, 0);
    // Two elements copied twice give four new ones on top of the two.
    EXPECT_EQ(store.ElementCount, 6);
    // The increment of 10 is added once per copy: element 1 on nodes 1 and 2 goes to 11 and 12,
    // then to 21 and 22. Within a copy the elements keep their order, so element 3 comes from 1
    // and element 4 from 2.
    const std::array<std::array<int, 3>, 4> copies = {{{3, 11, 12}, {4, 12, 13}, {5, 21, 22}, {6, 22, 23}}};
    for (const auto& [e, n1, n2] : copies) {
        EXPECT_EQ(store.ElemNode1[e], n1) << e;
        EXPECT_EQ(store.ElemNode2[e], n2) << e;
    }
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElemNode1[3], 0);
    ASSERT_TRUE(ctx.journal.RedoStep());
    EXPECT_EQ(store.ElemNode1[6], 22);
}

// New nodes are placed by the node definition dialog: the first new node
// takes the start label typed, with and without "Preserve Sequence".
TEST_F(TransformForms, ElementCopyOnNewNodesTakesTheTypedStartLabel)
{
    for (bool preserve : {false, true}) {
        SCOPED_TRACE(preserve);
        // The store is emptied by hand between the passes, so that the second one finds the same
        // free labels as the first.
        for (int n = 1; n <= store.MaxNodes; ++n) {
            store.NodeDefined[n] = 0;
        }
        for (int e = 1; e <= store.MaxElems; ++e) {
            store.ElemNode1[e] = store.ElemNode2[e] = 0;
        }
        store.NodeCount = store.ElementCount = 0;
        At(5, 5, 0, 0);
        At(6, 6, 0, 0);
        Element(1, 5, 6);
        OnModal<inputforms::FrmELECOPY>([](inputforms::FrmELECOPY& d) {
            TypeAndLeave(&d, "txtNODE(0)", "2");
            Press(&d, "Command2(0)");
        });
        // Both waits are queued up front. This one passes over the element copy dialog, which is
        // of another type, until the node definition opens, and its tries run down meanwhile.
        OnModal<inputforms::FrmCOPY>([preserve](inputforms::FrmCOPY& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Node Definition"));
            // The count typed in the element copy dialog is carried over and cannot be changed
            // here.
            EXPECT_EQ(TextOf(&d, "txtNODE(0)"), "2");
            EXPECT_FALSE(Field(&d, "txtNODE(0)")->isEnabled());
            TypeAndLeave(&d, "txtNODE(1)", "21");
            TypeAndLeave(&d, "txtNODCORD(1)", "1.5");
            if (preserve) {
                Press(&d, "Check2");
            }
            Press(&d, "Command2");
        });
        Arm(3, shell::kSelectLabel);
        Range(1, 1, 1);
        prompter.QueueAnswer(Answer::Ok);
        edit::CopyElements(ctx);
        // Lowest node 5, first new node 21.
        EXPECT_EQ(ctx.CopyNodeInc, 16);
        EXPECT_EQ(store.ElemNode1[2], 21);
        EXPECT_EQ(store.ElemNode2[2], 22);
        EXPECT_EQ(Global(21), (std::array<float, 3>{5, 1.5f, 0}));
        EXPECT_EQ(Global(22), (std::array<float, 3>{6, 1.5f, 0}));
        // The second copy is shifted twice, so its Y is 2 * 1.5 = 3.
        EXPECT_EQ(Global(store.ElemNode1[3]), (std::array<float, 3>{5, 3, 0}));
        // With the sequence kept, the increment is applied again, 21 + 16 = 37. Otherwise the
        // second copy takes the next label after 21 and 22, which is 23.
        EXPECT_EQ(store.ElemNode1[3], preserve ? 37 : 23);
    }
}

}  // namespace
}  // namespace inputtest
