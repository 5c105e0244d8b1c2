// Arming of operations: the prompts, the selection methods with recording
// dispatchers and range dialog, the load commands, and every item of the
// model definition menus.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/input/transform_input.h"
#include "app/model/store/model_lock.h"
#include "app/session/model_commands.h"
#include "app/session/operations.h"
#include "app/shell/model_menus.h"
#include "shell_fixture.h"
#include "tests/model/mdl_test_support.h"

namespace shelltest {
namespace {

using namespace shell;

// Every dialog and operation the menus may ask for.
const char* const kForms[] = {
    "frmNODEIN",  "frmBETWEEN",  "frmEANDN",     "frmAlign",    "frmCOPY",    "frmTRANS",      "frmREFLECT",
    "frmAlign3",  "frmAlign2",   "frmCoord",     "frmELEMIN",   "frmMESH",    "frmInsertBend", "frmOFFSETS",
    "frmCables",  "frmBEND",     "frmTee",       "frmSOLIDIN",  "frmSPRGIN",  "frmRESTRA",     "frmGEOMPROP",
    "frmMATPROP", "frmSPRGPROP", "frmCONSTPROP", "frmGenCurve", "frmCheckMod"};
// Each name gets a recorder in SetUp. A menu item whose operation is missing here would find no
// dispatcher, and the session would answer with its "not available in this version" message
// instead of leaving an entry in asked.
const char* const kOperations[] = {"RunNodeTask",      "RunElementTask",      "RunCoupleTask",
                                   "CopyElements",     "CopyCouples",         "ExtrudeElements",
                                   "ApplyNodeLoadSet", "ApplyElementLoadSet", "GenerateLineElements",
                                   "GenerateCouples",  "CompactCouples",      "DeleteUnusedProperties"};

// The session works on a portal model read from disk, but every dialog and operation is replaced
// by a function that only notes that it was called. A test sets the selection method, runs a menu
// item or command and then compares asked, in call order, with the state left in the session. As
// no operation really runs, whatever changed is the work of the arming code.
class Operations : public ShellFixture {
protected:
    void SetUp() override
    {
        // The base set-up and Start come first because the lines below already use the store and
        // the session. The model path must be in the store before the read, which is given no path
        // of its own.
        ShellFixture::SetUp();
        Start();
        store.ModelPath = BuildPortal();
        store.InitModelStore();
        // A failed read is fatal here, and GoogleTest then skips the test body, so no test
        // compares against an empty model.
        ASSERT_TRUE(ReadCurrentModel(*session, model::kLockQuiet));
        for (const char* f : kForms) {
            // The lambda keeps the pointer f by value. It points to a string literal, which lives
            // as long as the program, so it stays valid after the loop.
            session->services.Forms[f] = [this, f] { asked.push_back(std::string("form:") + f); };
        }
        for (const char* o : kOperations) {
            session->services.Operations[o] = [this, o] {
                // The entry holds the task and the selection flag as they stand at the moment of
                // the call, for example "op:RunNodeTask:6:1" for task 6 with an active selection.
                // A command that dispatched first and armed afterwards would therefore leave a
                // different text.
                asked.push_back(std::string("op:") + o + ":" + std::to_string(session->GenTask) + ":" +
                                std::to_string(session->SelectionActive));
            };
        }
        // The range dialog answers as the test says: OK with 2..5, or Cancel.
        session->services.Forms["frmSELRANGE"] = [this] {
            // The entry has no "form:" prefix, so a range question is easily told from the other
            // dialogs in the expected lists. The flag rangeOk is read when the dialog is asked
            // for, not when it is registered, so a test may switch between OK and Cancel at any
            // point.
            asked.push_back("range");
            if (rangeOk) {
                TakeRange(*session, 2, 5, 1, 0);
            } else {
                CancelRange(*session);
            }
        };
    }
    // Releases the lock on the model that SetUp read. GoogleTest calls this also after a failed
    // assertion in the test, so the lock does not outlast a failing test.
    void TearDown() override { model::LockModel(store, model::kLockRelease, prompter); }

    // Sets the selection method that the commands read when they arm. In these tests 1 waits for a
    // pick, 2 waits for a window, 3 and 4 open the range dialog, and 5 and 6 run the operation at
    // once; 6 is the "All" method.
    void Method(std::int16_t m) { store.input.SelectMode = m; }

    // Forms, ranges and operations share this one list, so their order relative to each other is
    // checked too. It is not emptied between commands; a test that runs several clears it itself.
    std::vector<std::string> asked;
    bool rangeOk = true;
};

// PromptSelection builds the status text from the task's name and, for the pick and window
// methods, a suffix for what is to be selected. Only those two methods set a pick state.
TEST_F(Operations, PromptSelectionTable)
{
    struct Row {
        std::int16_t entity, genTask, pickAction, method;
        std::string expected;
        std::int16_t pickState;  // 77: left as it was
    };
    // Pick gives state 10 for nodes and 14 for elements, window gives 9 and 13, and other methods
    // leave the 77. Task 174 has no name of its own here, so its suffix is added to the standing
    // text: "Before - Pick Element". For task 70 the pick action chooses the name: 0 gives "Defn"
    // and 2 gives "Remove". Tasks 999 and 22 leave the status untouched.
    const Row rows[] = {
        {1, 3, 0, 3, "Node Copy", 77},
        {0, 3, 0, 3, "Element Copy", 77},
        {0, 174, 0, 1, "Before - Pick Element", 14},
        {0, 70, 0, 3, "Ele Des Para Defn", 77},
        {0, 70, 2, 3, "Ele Des Para Remove", 77},
        {0, 72, 1, 3, "Ele Des Para Remove", 77},
        {1, 6, 0, 2, "Node Delete - Window Select", 9},
        {1, 6, 0, 1, "Node Delete - Pick Node", 10},
        {0, 4, 0, 2, "Element Delete - Window Select", 13},
        {2, 61, 0, 1, "Ele Point Load Del - Pick Element", 14},
        {1, 80, 0, 5, "Nodal Load Copy", 77},
        {1, 6, 0, 6, "Node Delete", 77},
        {1, 999, 0, 4, "Before", 77},
        {0, 22, 0, 3, "Before", 77},
    };
    for (const Row& r : rows) {
        // A known text and the 77 below are put in before each row, so a row that expects them
        // back shows that nothing was written, and not merely that an earlier row left the same
        // value.
        session->SetStatus("Before");
        session->SelectEntity = r.entity;
        session->GenTask = r.genTask;
        session->PickAction = r.pickAction;
        session->SelectionActive = 0;
        session->PickState[0] = 77;
        Method(r.method);
        PromptSelection(*session);
        EXPECT_EQ(session->StatusPrompt, r.expected) << r.genTask;
        EXPECT_EQ(session->PickState[0], r.pickState) << r.genTask;
        // The flag was 0 before the call, so this shows that prompting always activates the
        // selection, even for a task without a prompt text.
        EXPECT_EQ(session->SelectionActive, 1);
    }
}

// One menu item, node delete, is run under each selection method to show that the method alone
// decides whether the operation waits, asks for a range or runs directly.
TEST_F(Operations, ArmingRunsByTheSelectionMethod)
{
    struct Row {
        std::int16_t method;
        bool ok;
        std::vector<std::string> asked;
        std::int16_t pickState;
    };
    // The first two rows ask for nothing, because the operation has to wait for the mouse. With
    // methods 3 and 4 the range must come before the operation, which would otherwise run without
    // its labels.
    const Row rows[] = {
        {1, true, {}, 10},
        {2, true, {}, 9},
        {3, true, {"range", "op:RunNodeTask:6:1"}, 0},
        {4, true, {"range", "op:RunNodeTask:6:1"}, 0},
        {3, false, {"range"}, 0},  // Cancel runs nothing
        {5, true, {"op:RunNodeTask:6:1"}, 0},
        {6, true, {"op:RunNodeTask:6:1"}, 0},
    };
    for (const Row& r : rows) {
        asked.clear();
        // The pick and window rows leave 10 and 9 behind. Clearing the state keeps them from
        // reaching the rows that expect 0.
        session->PickState[0] = 0;
        Method(r.method);
        rangeOk = r.ok;
        RunModelMenuItem(*session, Indexed("mnuNodes", 5));  // "&Delete - SelectBy"
        EXPECT_EQ(asked, r.asked) << r.method;
        EXPECT_EQ(session->PickState[0], r.pickState) << r.method;
    }
    // OK hands the range over; Cancel drops the armed command.
    rangeOk = true;
    Method(3);
    RunModelMenuItem(*session, Indexed("mnuNodes", 5));
    // These are the labels 2 and 5 that the recorded range dialog passed to TakeRange.
    EXPECT_EQ(session->DialogInts, (std::array<std::int16_t, 2>{2, 5}));
    rangeOk = false;
    RunModelMenuItem(*session, Indexed("mnuNodes", 5));
    // The recorders never disarm, so the task would still be 6 after an OK. The zeros here come
    // from the Cancel alone.
    EXPECT_EQ(session->GenTask, 0);
    EXPECT_EQ(session->SelectEntity, 0);
    EXPECT_EQ(session->SelectionActive, 0);
    EXPECT_EQ(session->DialogInts2, 1);

    // Without its dispatcher an operation arms, prompts and says so.
    session->services.Operations.erase("RunNodeTask");
    // Method 6 goes straight to the dispatcher, so the missing entry is met without a range dialog
    // in between. The command stays armed with task 6, and the message is the prompt text with the
    // notice added.
    Method(6);
    RunModelMenuItem(*session, Indexed("mnuNodes", 5));
    EXPECT_EQ(session->GenTask, 6);
    EXPECT_EQ(session->StatusPrompt, "Node Delete");
    EXPECT_EQ(prompter.Messages().back(), "Node Delete - not available in this version");
}

TEST_F(Operations, LoadDeleteAndCopyArming)
{
    // An empty increment arms nothing.
    session->GenTask = 0;
    // With a question text ArmLoadCommand first asks for the label increment, which the queued
    // text answers; the shorter calls further down ask nothing. The method is "All", so a wrongly
    // accepted increment would show at once as an entry in asked.
    Method(6);
    prompter.QueueText(std::string());
    ArmLoadCommand(*session, 1, 80, "Enter Node Increment", "Nodal Load Copy");
    EXPECT_EQ(session->GenTask, 0);
    EXPECT_TRUE(asked.empty());
    // Nor does one that is not a number, which is told.
    prompter.QueueText(std::string("two"));
    ArmLoadCommand(*session, 1, 80, "Enter Node Increment", "Nodal Load Copy");
    EXPECT_EQ(session->GenTask, 0);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(prompter.Messages().back(), "The label increment must be a whole number");

    // "All" arms the applier itself, whatever an earlier command left.
    session->SelectionActive = 0;
    prompter.QueueText(std::string("3"));
    ArmLoadCommand(*session, 1, 80, "Enter Node Increment", "Nodal Load Copy");
    EXPECT_EQ(session->LoadCopyIncrement, 3);
    // The trailing 1 is the selection flag at the call. It was set to 0 just before, so the
    // command itself must have activated the selection.
    EXPECT_EQ(asked, (std::vector<std::string>{"op:ApplyNodeLoadSet:80:1"}));

    // Label method: the range dialog, no prompt before it; Cancel runs nothing.
    asked.clear();
    // The marker text shows whether a prompt was written. Under the range method it must still
    // stand after the dialog is cancelled.
    session->SetStatus("Before");
    Method(3);
    rangeOk = false;
    ArmLoadCommand(*session, 2, 61);
    EXPECT_EQ(asked, (std::vector<std::string>{"range"}));
    EXPECT_EQ(session->StatusPrompt, "Before");
    rangeOk = true;
    asked.clear();
    ArmLoadCommand(*session, 2, 61);
    EXPECT_EQ(asked, (std::vector<std::string>{"range", "op:ApplyElementLoadSet:61:1"}));

    // Pick method: prompt and pick state, nothing runs yet.
    asked.clear();
    Method(1);
    ArmLoadCommand(*session, 2, 64);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(session->StatusPrompt, "Ele Dist Load Del - Pick Element");
    EXPECT_EQ(session->PickState[0], 14);
    // Arming stores nothing: the applier marks the model when a pick stores.
    EXPECT_EQ(store.ModelModified, 0);
}

// Every item of the model definition menus with the "All" method: what it
// leaves and what it asks for. None marks the model modified: opening a
// dialog or arming an operation stores nothing (the operations are not run
// here); what stores an item marks it.
TEST_F(Operations, EveryModelMenuItem)
{
    // Serves twice: in a row it means that the value is not compared, and before each item it is
    // written into the session's dialog fields. Zero could not do this, as several items are
    // expected to leave a dialog mode of 0.
    constexpr std::int16_t kSkip = -99;
    struct Row {
        std::string name;
        std::string asked;  // the one form or operation asked for, empty for none
        std::int16_t genTask, entity, pickState, modified;
        std::int16_t dialogMode = kSkip, dialogResult = kSkip;
        // An extra check on the session for items that leave more than the common fields, such as
        // the direction of a reversal or the kind of merge. Null means there is nothing further to
        // check.
        std::function<bool(const Session&)> more = nullptr;
        bool tolerance = false;  // answers the tolerance question with 0.02
    };
    // The input dialogs are offered the first label after the present count: with 4 nodes, for
    // instance, the expected dialog result is 5. The counts are read before any item runs.
    const std::int16_t nodes1 = std::int16_t(store.NodeCount + 1);
    const std::int16_t elems1 = std::int16_t(store.ElementCount + 1);
    auto n = [](int i) { return Indexed("mnuNodes", i); };
    auto e = [](int i) { return Indexed("mnuElems", i); };
    auto f = [](int i) { return Indexed("mnuSolids", i); };
    auto c = [](int i) { return Indexed("mnuSprings", i); };
    auto p = [](int i) { return Indexed("mnuProps", i); };
    // An item that arms nothing must leave task 0 and entity -1, the values written before it
    // runs. Some items work by picking whatever the method, so they show a pick state and no
    // operation although the loop sets "All"; two of them also switch the method to 1, which their
    // extra check confirms. The renumbering rows get no queued Yes and so stop at the question.
    const Row rows[] = {
        {n(0), "form:frmNODEIN", 0, -1, 0, 1, kSkip, nodes1},
        {n(1), "form:frmBETWEEN", 0, -1, 0, 1},
        {n(2), "", 17, 2, 14, 1, kSkip, 1, [](const Session& s) { return s.store.input.SelectMode == 1; }},
        {n(3), "form:frmAlign", 0, -1, 0, 1, 5},
        {n(4), "form:frmCOPY", 0, -1, 0, 1, 1},
        {n(5), "op:RunNodeTask:6:1", 6, 1, 0, 1},
        {n(6), "", 0, -1, 0, 1, kSkip, 7},  // renumbering answered No
        {n(7), "form:frmTRANS", 0, -1, 0, 1, 0},
        {n(8), "form:frmREFLECT", 0, -1, 0, 1},  // closed without OK: nothing armed
        {n(9), "form:frmAlign3", 0, -1, 0, 1, 0},
        {n(10), "", 100, 1, 3, 1},
        {n(11), "form:frmAlign2", 0, -1, 0, 1, 1},
        {n(12), "op:RunNodeTask:16:1", 16, 1, 0, 0, kSkip, kSkip,
         [](const Session& s) { return s.AlignOperation == 2; }},
        {n(13), "op:RunNodeTask:16:1", 16, 1, 0, 0, kSkip, kSkip,
         [](const Session& s) { return s.AlignOperation == 3; }},
        {n(14), "form:frmCoord", 0, -1, 0, 1, 1},
        {n(15), "op:RunNodeTask:29:1", 29, 1, 0, 1},
        {e(0), "form:frmELEMIN", 0, -1, 0, 1, kSkip, elems1},  // its "Pick Nodes" arms
        {e(1), "op:GenerateLineElements:0:0", 0, -1, 0, 1},
        {e(2), "", 7, -1, 10, 1, kSkip, 3,
         [](const Session& s) { return s.BetweenFromMenu == 1 && s.store.input.SelectMode == 1; }},
        {e(3), "form:frmMESH", 0, -1, 0, 1, 2},
        {e(4), "op:CopyElements:3:1", 3, 0, 0, 1},
        {e(5), "op:RunElementTask:4:1", 4, 0, 0, 1},
        {e(6), "", 12, -1, 14, 1, kSkip, kSkip, [](const Session& s) { return !s.CoupleMode; }},
        {e(7), "op:RunElementTask:74:1", 74, 0, 0, 1, kSkip, kSkip,
         [](const Session& s) { return s.MergeNodesOnly == 0 && s.CoincidentTolerance == 0.02f; }, true},
        {e(8), "op:RunElementTask:74:1", 74, 0, 0, 1, kSkip, kSkip,
         [](const Session& s) { return s.MergeNodesOnly == 1; }, true},
        {e(9), "", 0, -1, 0, 1},
        {e(10), "op:RunElementTask:105:1", 105, 0, 0, 1, kSkip, kSkip,
         [](const Session& s) { return s.ReverseKind == 1; }},
        {Indexed("mnuElems2", 0), "", 78, 1, 14, 1},
        {Indexed("mnuElems2", 1), "form:frmInsertBend", 0, -1, 0, 1},
        {Indexed("mnuElems2", 2), "", 215, -1, 14, 1},
        {e(11), "", 25, -1, 14, 1},
        {e(12), "", 26, -1, 14, 1},
        {e(13), "form:frmOFFSETS", 0, -1, 0, 1},
        {e(14), "", 50, -1, 14, 1},
        {e(15), "form:frmCables", 0, -1, 0, 0},
        {Indexed("mnuPIPES", 0), "form:frmBEND", 0, -1, 0, 1},
        {Indexed("mnuPIPES", 2), "form:frmTee", 0, -1, 0, 1},
        {Indexed("mnuPIPES", 3), "", 9, -1, 14, 0},
        {Indexed("mnuPIPES", 4), "op:RunElementTask:8:1", 8, 2, 0, 1, kSkip, kSkip,
         [](const Session& s) { return s.FittingRecord.Type == 0 && s.FittingRecord.End == 0; }},
        {f(0), "form:frmSOLIDIN", 0, -1, 0, 1, kSkip, elems1},
        {f(1), "form:frmMESH", 0, -1, 0, 1, 0},
        {f(2), "form:frmMESH", 0, -1, 0, 1, 1},
        {f(3), "op:CopyElements:103:1", 103, 0, 0, 1},
        {f(4), "op:RunElementTask:104:1", 104, 0, 0, 1},
        {f(5), "", 112, -1, 14, 1},
        {f(6), "op:RunElementTask:174:1", 174, 0, 0, 1, kSkip, kSkip,
         [](const Session& s) { return s.MergeWarnings == 0; }, true},
        {f(7), "", 0, -1, 0, 1},
        {f(8), "op:ExtrudeElements:106:1", 106, 0, 0, 1},
        {f(9), "op:RunElementTask:105:1", 105, 0, 0, 1, kSkip, kSkip,
         [](const Session& s) { return s.ReverseKind == 0; }},
        {c(0), "form:frmSPRGIN", 0, -1, 0, 1, 0, std::int16_t(store.CoupleCount + 1)},
        {c(1), "form:frmSPRGIN", 0, -1, 0, 1, 1},
        {c(2), "op:GenerateCouples:0:0", 0, -1, 0, 1},
        {c(3), "op:CopyCouples:23:1", 23, 0, 0, 1},
        {c(4), "op:RunCoupleTask:24:1", 24, 0, 0, 1},
        {c(5), "", 0, -1, 0, 1, kSkip, 7},  // renumbering answered No
        {c(6), "", 12, -1, 14, 1, kSkip, kSkip, [](const Session& s) { return s.CoupleMode; }},
        {c(7), "op:RunNodeTask:38:1", 38, 1, 0, 1, kSkip, kSkip, nullptr, true},
        {c(8), "op:RunCoupleTask:115:1", 115, 0, 0, 1, kSkip, kSkip,
         [](const Session& s) { return s.ReverseKind == 2; }},
        {c(9), "", 718, 1, 14, 1},
        {Indexed("mnuRests", 0), "form:frmRESTRA", 0, -1, 0, 1, kSkip, 0},
        {Indexed("mnuRests", 1), "op:RunNodeTask:31:1", 31, 1, 0, 1},
        {p(0), "", 0, -1, 0, 0},  // "Delete Unused Properties" answered No
        {kModelCheckItem, "form:frmCheckMod", 0, -1, 0, 0},
    };
    // Ties the table to the menus: an item added to or removed from the menus fails here until its
    // row follows.
    ASSERT_EQ(std::size(rows), ModelMenuItems().size());
    for (const Row& r : rows) {
        asked.clear();
        session->GenTask = 0;
        // Entity 0 is a real choice, used by the element commands, so the untouched state has to
        // be -1.
        session->SelectEntity = -1;
        session->SelectionActive = 0;
        session->PickState = {0, 0};
        session->DialogMode = kSkip;
        session->DialogResult = kSkip;
        store.ModelModified = 0;
        // The method has to be set again for each row, because items such as the third node item
        // change it to 1. Without this the rows after them would wait for a pick instead of
        // running their operation.
        Method(6);
        if (r.tolerance) {
            // Queued only for the rows that ask for a tolerance, so that no unused answer is left
            // over for the question of a later row.
            prompter.QueueText(std::string("0.02"));
        }
        ASSERT_TRUE(RunModelMenuItem(*session, r.name)) << r.name;
        EXPECT_EQ(asked.size(), r.asked.empty() ? 0u : 1u) << r.name;
        // The count above is not a fatal check, so the list may still be empty here, and front on
        // an empty vector is undefined.
        if (!r.asked.empty() && !asked.empty()) {
            EXPECT_EQ(asked.front(), r.asked) << r.name;
        }
        EXPECT_EQ(session->GenTask, r.genTask) << r.name;
        EXPECT_EQ(session->SelectEntity, r.entity) << r.name;
        EXPECT_EQ(session->PickState[0], r.pickState) << r.name;
        EXPECT_EQ(store.ModelModified, 0) << r.name;
        if (r.dialogMode != kSkip) {
            EXPECT_EQ(session->DialogMode, r.dialogMode) << r.name;
        }
        if (r.dialogResult != kSkip) {
            EXPECT_EQ(session->DialogResult, r.dialogResult) << r.name;
        }
        if (r.more) {
            EXPECT_TRUE(r.more(*session)) << r.name;
        }
    }
}

// A command armed for its pick outlives the dialogs opened meanwhile that
// arm nothing of their own: the element input dialogs (their "Pick Nodes"
// arms), and a reflection closed without OK.
TEST_F(Operations, AnArmedCommandOutlivesDialogsThatArmNothing)
{
    // Under the pick method the delete stays armed and waits, which gives the dialogs below a
    // pending command they could disturb.
    Method(1);
    RunModelMenuItem(*session, Indexed("mnuNodes", 5));  // "&Delete - SelectBy"
    ASSERT_EQ(session->GenTask, 6);
    const std::int16_t pickState = session->PickState[0];
    const std::string status = session->StatusPrompt;
    // Comparing the pick state later proves something only if a pick is really pending, so a zero
    // stops the test here.
    ASSERT_NE(pickState, 0);
    const std::int16_t selection = session->SelectionActive;
    // Replaces the plain recorder, which would touch nothing. This one changes the selection flag
    // as the dialog does and then cancels, so the test shows that the flag is put back and not
    // just left alone.
    session->services.Forms["frmREFLECT"] = [this] {
        session->SelectionActive = 1;  // as the dialog's loading does
        session->FormCancelled = true;
        input::CancelReflection(*session);  // and its Cancel
    };
    // The items run one after another on the same armed command without re-arming, so a change
    // made by one would also show in those after it.
    for (const std::string& item :
         {Indexed("mnuElems", 0), Indexed("mnuSolids", 0), Indexed("mnuNodes", 8)}) {
        ASSERT_TRUE(RunModelMenuItem(*session, item)) << item;
        EXPECT_EQ(session->GenTask, 6) << item;
        EXPECT_EQ(session->SelectEntity, 1) << item;
        EXPECT_EQ(session->PickState[0], pickState) << item;
        EXPECT_EQ(session->SelectionActive, selection) << item;
        EXPECT_EQ(session->StatusPrompt, status) << item;
    }
}

TEST_F(Operations, RenumberingRunsOnlyOnARange)
{
    std::vector<std::string> calls;
    // Both recorders write their arguments in call order and report success. The text begins with
    // "nodes" or "elements", so one list shows which renumbering ran and with what.
    session->services.RenumberNodes = [&calls](std::int16_t mode, std::int16_t e1, std::int16_t e2,
                                               std::int16_t n1, std::int16_t n2) {
        calls.push_back("nodes " + std::to_string(mode) + " " + std::to_string(e1) + " " +
                        std::to_string(e2) + " " + std::to_string(n1) + " " + std::to_string(n2));
        return true;
    };
    session->services.RenumberElements = [&calls](std::int16_t first, std::int16_t last, std::int16_t keep) {
        calls.push_back("elements " + std::to_string(first) + " " + std::to_string(last) + " " +
                        std::to_string(keep));
        return true;
    };
    const std::string before = testing_support::Fingerprint(store);
    // Method 5 opens no range dialog for an ordinary command. Renumbering needs one all the same,
    // and the checks on SelectMode below make sure the user's own method is in place again
    // afterwards, on Cancel as well as on OK.
    Method(5);
    rangeOk = false;
    // The question is answered Yes and only the range dialog is cancelled, so the empty list shows
    // that the Yes alone is not enough to renumber.
    prompter.QueueAnswer(common::Answer::Yes);
    RunModelMenuItem(*session, Indexed("mnuNodes", 6));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(session->NodesRenumbered, 0);
    EXPECT_EQ(store.input.SelectMode, 5);
    // The fingerprint taken before the command must match, which covers the store beyond the few
    // fields checked by name.
    EXPECT_EQ(testing_support::Fingerprint(store), before);

    rangeOk = true;
    prompter.QueueAnswer(common::Answer::Yes);
    RunModelMenuItem(*session, Indexed("mnuNodes", 6));
    prompter.QueueAnswer(common::Answer::Yes);
    RunModelMenuItem(*session, Indexed("mnuSolids", 7));
    // For nodes the dialog's 2 to 5 arrives as the last two arguments, after mode 0 and the
    // elements 1 to 3. For elements the same 2 to 5 is the range itself, followed by a keep value
    // of 0.
    EXPECT_EQ(calls, (std::vector<std::string>{"nodes 0 1 3 2 5", "elements 2 5 0"}));
    EXPECT_EQ(session->NodesRenumbered, 1);
    EXPECT_EQ(session->ElementsRenumbered, 1);
    EXPECT_EQ(store.input.SelectMode, 5);
    EXPECT_TRUE(Asked("This will renumber all NODES in Range (see Help for details)\r"));
    EXPECT_TRUE(Asked("CONTINUE ?"));
}

TEST_F(Operations, ShowFormAnswersShownAndNotCancelled)
{
    // A form that is not there: false, and said.
    const std::size_t told = prompter.Messages().size();
    EXPECT_FALSE(session->ShowForm("frmNOSUCH", "No such form"));
    EXPECT_EQ(prompter.Messages().size(), told + 1);

    // A form that reports no outcome answers true, as its callers expect:
    // the reflection arms on the OK its dialog hands back.
    Method(6);
    // The flag set here is what the reflection command takes as the OK. With the plain recorder
    // from SetUp it stays 0, which is why the same item arms nothing in the table of all menu
    // items.
    session->services.Forms["frmREFLECT"] = [this] { session->SelectionActive = 1; };
    asked.clear();
    RunModelMenuItem(*session, Indexed("mnuNodes", 8));
    // Only the operation is listed, because the replacement form above makes no entry of its own.
    EXPECT_EQ(asked, std::vector<std::string>{"op:RunNodeTask:5:1"});

    // A form that reports itself cancelled answers false; the report goes
    // with that showing, and a cancelled form inside another leaves the
    // outer one's answer alone.
    session->services.Forms["frmCANCELLED"] = [this] { session->FormCancelled = true; };
    session->services.Forms["frmOUTER"] = [this] { session->ShowForm("frmCANCELLED", "Inner"); };
    EXPECT_FALSE(session->ShowForm("frmCANCELLED", "Cancelled"));
    // The flag must be cleared once it has been answered; left set, it would make the next form
    // shown look cancelled.
    EXPECT_FALSE(session->FormCancelled);
    // The inner form sets the cancelled flag while the outer one is still showing, yet the outer
    // form has reported nothing itself and so answers true.
    EXPECT_TRUE(session->ShowForm("frmOUTER", "Outer"));
    EXPECT_TRUE(session->ShowForm("frmREFLECT", "Node Reflection"));
}

TEST_F(Operations, ToleranceAnswersThatAreNoLengthArmNothing)
{
    Method(6);
    // A value that none of the answers gives, so an overwritten tolerance is noticed even when the
    // answer was refused.
    session->CoincidentTolerance = 0.5f;
    const std::size_t messages = prompter.Messages().size();
    for (const char* answer : {"", "abc", "-1"}) {
        asked.clear();
        session->GenTask = 0;
        prompter.QueueText(std::string(answer));
        RunModelMenuItem(*session, Indexed("mnuSprings", 7));
        EXPECT_TRUE(asked.empty()) << answer;
        EXPECT_EQ(session->GenTask, 0) << answer;
        EXPECT_EQ(session->CoincidentTolerance, 0.5f) << answer;
    }
    // Of the three answers "abc" and "-1" are each told once, which makes two messages.
    EXPECT_EQ(prompter.Messages().size(), messages + 2);  // the empty answer is no error
    prompter.QueueText(std::nullopt);                     // Cancel
    RunModelMenuItem(*session, Indexed("mnuSprings", 7));
    EXPECT_TRUE(asked.empty());
    // A decimal comma is read as a real box reads it.
    prompter.QueueText(std::string("0,01"));
    RunModelMenuItem(*session, Indexed("mnuSprings", 7));
    EXPECT_FLOAT_EQ(session->CoincidentTolerance, 0.01f);
    // The count has not moved since the refused answers, so neither the Cancel nor the comma
    // brought a message.
    EXPECT_EQ(prompter.Messages().size(), messages + 2);
}

TEST_F(Operations, DeleteUnusedPropertiesTellsOfTheCoefficientFiles)
{
    // The suffixes are added to the full model path and differ in case, .WAV and .win. Both files
    // must be noticed, as each has its own message below.
    WriteText(store.ModelPath + ".WAV", "x");
    WriteText(store.ModelPath + ".win", "x");
    const std::size_t before = prompter.Messages().size();
    prompter.QueueAnswer(common::Answer::Yes);
    DeleteUnusedPropertiesCommand(*session);
    const auto messages = prompter.Messages();
    // A fatal check, since the next lines index the two new messages. The order is fixed too:
    // hydrodynamic first, then aerodynamic.
    ASSERT_EQ(messages.size(), before + 2);
    EXPECT_NE(messages[before].find("Hydrodynamic Model File"), std::string::npos);
    EXPECT_NE(messages[before + 1].find("Aerodynamic Model File"), std::string::npos);
    // The zeros show that this command runs its operation directly, without arming a task or
    // activating a selection.
    EXPECT_EQ(asked, (std::vector<std::string>{"op:DeleteUnusedProperties:0:0"}));
    // The operation is not run here: nothing was removed, nothing is marked.
    EXPECT_EQ(store.ModelModified, 0);
}

}  // namespace
}  // namespace shelltest
