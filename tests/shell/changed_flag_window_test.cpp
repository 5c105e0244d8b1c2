// The model and the loads are marked changed when something is stored in
// them, and only then, in the real main window offscreen on the portal
// frame: a window opened and closed, a command armed and given up, a pick on
// an item without loads, a refused typed line mark nothing; a stored node,
// load or alignment marks. The exit's question follows the mark.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/session/controls.h"
#include "app/session/operations.h"
#include "app/shell/interp_commands.h"
#include "app/shell/startup.h"
#include "app/shell/view_menus.h"
#include "tests/shell/window_fixture.h"
#include "ui/field_kit.h"

namespace shelltest {
namespace {

using shell::Indexed;

class ChangedFlagWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortalInView();
    }
    shell::Session& s() { return mdi->session(); }
    void Task(std::int16_t task)
    {
        if (s().TaskMode == task) {
            return;
        }
        mdiStore.ModelModified = 0;
        Trigger(Indexed("mnuTASK", task));
        ASSERT_EQ(s().TaskMode, task);
        activeView = mdi->ActiveView();
        QApplication::processEvents();
    }
    QWidget* Shown(const char* form)
    {
        for (QWidget* w : QApplication::allWidgets()) {
            if (w->objectName() == QString::fromLatin1(form) && w->isVisible()) {
                return w;
            }
        }
        return nullptr;
    }
    void OpenAndClose(const std::string& item, const char* form)
    {
        Trigger(item);
        QApplication::processEvents();
        QWidget* w = Shown(form);
        ASSERT_NE(w, nullptr) << form;
        w->close();
        QApplication::processEvents();
    }
    void ClickNode(int n) { ClickModelPoint(activeView, mdiStore.NodeX[n], mdiStore.NodeY[n], 0); }

    // Every item the menu bar offers in the task, in menu order: the items of
    // the task's menus, of "Data", "Display", "Group", the label menu and the
    // commands of "TASK" (the task items and the programs started beside
    // this one apart). File, View, Window and Help act on the files, the
    // views and the windows. "Assign Elem Geom Codes - All" re-defines the
    // groups once its question is answered No: it is a store, not a window.
    std::vector<QAction*> TaskItems()
    {
        const std::set<std::string> others = {"mnuFILE",           "mnuView",
                                              "mnuWINDOW",         "mnuHELP",
                                              shell::kFrameWizard, shell::kLoadGenerators,
                                              shell::kGeomCodesAll};
        std::vector<QAction*> items;
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                const std::string name = a->objectName().toStdString();
                if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || others.count(name) != 0 ||
                    name.rfind("mnuTASK(", 0) == 0 || name.rfind("mnuLGen(", 0) == 0 ||
                    a == mdi->Action(shell::kLoadGenerators)) {
                    continue;
                }
                if (a->menu() != nullptr) {
                    walk(a->menu());
                } else if (!name.empty()) {
                    items.push_back(a);
                }
            }
        };
        for (const char* menu : shell::kMenuBar) {
            QAction* a = mdi->Action(menu);
            if (a == nullptr || !a->isVisible() || !a->isEnabled() || others.count(menu) != 0) {
                continue;
            }
            if (a->menu() != nullptr) {
                walk(a->menu());
            } else {
                items.push_back(a);  // a menu that runs its command itself
            }
        }
        return items;
    }

    // An item triggered and everything it opened left as a user leaves it
    // unchanged: a modal window by Escape, any other by its close box, a
    // question by No, a request for text by Cancel, an armed pick by Escape
    // in the view.
    void OpenAndLeave(QAction* item)
    {
        ActAndLeave([item] { item->trigger(); });
    }
    // The same for any act (a button pressed).
    void ActAndLeave(const std::function<void()>& act)
    {
        std::set<QWidget*> shownBefore;
        for (QWidget* w : QApplication::allWidgets()) {
            if (w->isVisible()) {
                shownBefore.insert(w);
            }
        }
        QTimer leaver;
        QObject::connect(&leaver, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                d->reject();
            }
        });
        leaver.start(0);
        for (int k = 0; k < 8; ++k) {
            prompter.QueueAnswer(common::Answer::No);
        }
        act();
        QApplication::processEvents();
        leaver.stop();
        for (QWidget* w : QApplication::allWidgets()) {
            if (qobject_cast<QDialog*>(w) != nullptr && w->isVisible() && shownBefore.count(w) == 0) {
                w->close();
            }
        }
        QApplication::processEvents();
        if (QWidget* view = mdi->ActiveView()) {
            QTest::keyClick(view, Qt::Key_Escape);
        }
        QApplication::processEvents();
    }

    // Every item of every task's menus, taken from the menu bar itself,
    // opened and left unchanged, marks nothing; the switch to the Primary
    // task then asks nothing about saving.
    void EveryItemOpenedAndLeft()
    {
        shell::Session& session = s();
        for (const std::int16_t task :
             {shell::kTaskModelDefinition, shell::kTaskLoadDefinition, shell::kTaskDesignParameters,
              shell::kTaskAnalysis, shell::kTaskOutputResults}) {
            Task(task);
            activeView = mdi->ActiveView();
            const std::vector<QAction*> items = TaskItems();
            ASSERT_GT(items.size(), 5u) << task;
            for (QAction* item : items) {
                const std::string name = item->objectName().toStdString();
                SCOPED_TRACE(name + " " + item->text().toStdString());
                ASSERT_EQ(session.TaskMode, task);
                mdiStore.ModelModified = 0;
                session.MemberDesignDirty = session.JointDesignDirty = 0;
                OpenAndLeave(item);
                EXPECT_EQ(mdiStore.ModelModified, 0);
                EXPECT_EQ(session.MemberDesignDirty, 0);
                EXPECT_EQ(session.JointDesignDirty, 0);
            }
            SCOPED_TRACE(task);
            LeaveTaskAskingNothing();
        }
    }

    // The switch to the Primary task asks nothing about saving.
    void LeaveTaskAskingNothing()
    {
        const std::size_t asked = prompter.Log().size();
        Trigger(Indexed("mnuTASK", shell::kTaskPrimary));
        QApplication::processEvents();
        EXPECT_EQ(s().TaskMode, shell::kTaskPrimary);
        for (std::size_t i = asked; i < prompter.Log().size(); ++i) {
            EXPECT_NE(prompter.Log()[i].title.rfind("Task Exit", 0), 0u) << prompter.Log()[i].text;
        }
    }
};

TEST_F(ChangedFlagWindow, OnlyAStoredChangeMarksTheModel)
{
    EveryItemOpenedAndLeft();
    if (HasFatalFailure()) {
        return;
    }
    struct Row {
        const char* what;
        std::int16_t task;
        std::function<void()> act;
        int marked;
    };
    const std::vector<Row> rows = {
        {"Nodes > Input opened and closed", shell::kTaskModelDefinition,
         [this] { OpenAndClose(Indexed("mnuNodes", 0), "frmNODEIN"); }, 0},
        {"Beam element input opened and closed", shell::kTaskModelDefinition,
         [this] {
             Trigger(Indexed("mnuElems", 0));
             QWidget* w = Shown("frmELEMIN");
             ASSERT_NE(w, nullptr);
             w->close();
         },
         0},
        {"Nodes > Delete armed, then another selection method", shell::kTaskModelDefinition,
         [this] {
             mdiStore.input.SelectMode = shell::kSelectPick;
             Trigger(Indexed("mnuNodes", 5));  // "Delete - SelectBy"
             EXPECT_EQ(s().GenTask, 6);
             shell::SelectMethod(s(), shell::kSelectPick);
         },
         0},
        {"a node typed at Nodes > Input", shell::kTaskModelDefinition,
         [this] {
             Trigger(Indexed("mnuNodes", 0));
             QWidget* w = Shown("frmNODEIN");
             ASSERT_NE(w, nullptr);
             Type(w, "txtNODE(0)", "9");
             Type(w, "txtNODCORD(0)", "2");
             Press(w, "Command2");
             w->close();
         },
         1},
        {"Nodal Loads opened and closed", shell::kTaskLoadDefinition,
         [this] { OpenAndClose(Indexed("mnuNLOADSI", 0), "frmNODELOAD"); }, 0},
        {"Nodal Load Delete picking a node without loads", shell::kTaskLoadDefinition,
         [this] {
             mdiStore.input.SelectMode = shell::kSelectPick;
             Trigger(Indexed("mnuNLOADSI", 1));
             ClickNode(1);
         },
         0},
        {"a refused line at Interp Command", shell::kTaskLoadDefinition,
         [this] { shell::InterpretTypedLines(s(), "NF,99,1", false); }, 0},
        {"a nodal load stored by Select and a pick", shell::kTaskLoadDefinition,
         [this] {
             mdiStore.input.SelectMode = shell::kSelectPick;
             Trigger(Indexed("mnuNLOADSI", 0));
             QWidget* w = Shown("frmNODELOAD");
             ASSERT_NE(w, nullptr);
             Type(w, "txtNODCORD(0)", "5");
             Press(w, "Command3");
             ClickNode(2);
             w->close();
         },
         1},
        {"the same load deleted by a pick", shell::kTaskLoadDefinition,
         [this] {
             Trigger(Indexed("mnuNLOADSI", 1));
             ClickNode(2);
         },
         1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Task(r.task);
        prompter.QueueAnswer(common::Answer::No);  // any task-exit question
        mdiStore.ModelModified = 0;
        r.act();
        QApplication::processEvents();
        EXPECT_EQ(mdiStore.ModelModified, r.marked);
    }
}

// Every button of every list and table window of Model Definition (UpDate,
// Edit, Add to Table, Apply, Delete) pressed on what the window shows, with
// no row chosen, stores nothing and marks nothing; whatever it opens is left
// as a user leaves it unchanged. The switch to the Primary task then asks
// nothing, and a save there purges no result.
TEST_F(ChangedFlagWindow, ListAndTableButtonsOnWhatIsShownMarkNothing)
{
    Task(shell::kTaskModelDefinition);
    const std::vector<std::pair<std::string, const char*>> windows = {
        {shell::kNodeList, "frmVLIST"},
        {shell::kElementList, "frmEVLIST"},
        {shell::kCoupleList, "frmSPRCPL"},
        {shell::kRestraintList, "frmRESList"},
        {Indexed(shell::kPropertyList, 0), "frmGEOMLIST"},
        {Indexed(shell::kPropertyList, 1), "frmMATLIST"},
        {Indexed(shell::kPropertyList, 2), "frmSPRGLIST"},
        {Indexed(shell::kPropertyList, 3), "frmCONSTLIST"},
    };
    const std::set<QString> pressed = {"UpDate", "Edit", "Add to Table", "Delete"};
    int buttons = 0;
    for (const auto& [item, form] : windows) {
        SCOPED_TRACE(form);
        Trigger(item);
        QApplication::processEvents();
        QWidget* w = Shown(form);
        ASSERT_NE(w, nullptr);
        std::vector<QAbstractButton*> all;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            // The table's Apply arms a modification: pressed too, then given up.
            if (pressed.count(b->text()) != 0 || b->objectName().startsWith("Command1") ||
                b->text().startsWith("Apply")) {
                if (!b->text().contains("Close") && b->isEnabled() && b->isVisible()) {
                    all.push_back(b);
                }
            }
        }
        ASSERT_FALSE(all.empty());
        for (QAbstractButton* b : all) {
            SCOPED_TRACE(b->text().toStdString());
            for (QAbstractItemView* list : w->findChildren<QAbstractItemView*>()) {
                list->clearSelection();
                list->setCurrentIndex(QModelIndex());
            }
            mdiStore.ModelModified = 0;
            ActAndLeave([b] { b->click(); });
            EXPECT_EQ(mdiStore.ModelModified, 0);
            ++buttons;
        }
        w->close();
        QApplication::processEvents();
    }
    EXPECT_GE(buttons, 8 * 2);
    LeaveTaskAskingNothing();
}

// Lines typed at Interp Command in Model Definition cannot be undone: when
// they end an Undo history the user is told; a refused line ends nothing.
TEST_F(ChangedFlagWindow, TypedLinesThatEndTheUndoHistorySaySo)
{
    shell::Session& session = s();
    ASSERT_TRUE(session.services.UndoHistory);
    const auto told = [this] {
        int n = 0;
        for (const auto& shown : prompter.Log()) {
            n += shown.text == shell::kInterpretEndsUndo ? 1 : 0;
        }
        return n;
    };
    shell::InterpretTypedLines(session, "N,9,1,1,0", false);
    EXPECT_EQ(told(), 0) << "no history to end";
    Trigger(Indexed("mnuNodes", 0));
    QWidget* w = Shown("frmNODEIN");
    ASSERT_NE(w, nullptr);
    Type(w, "txtNODE(0)", "10");
    Press(w, "Command2");
    ASSERT_TRUE(session.services.UndoHistory());
    shell::InterpretTypedLines(session, "NOT A LINE", false);
    EXPECT_EQ(told(), 0) << "a refused line stores nothing";
    EXPECT_TRUE(session.services.UndoHistory());
    shell::InterpretTypedLines(session, "N,11,2,2,0", false);
    EXPECT_EQ(told(), 1);
    EXPECT_FALSE(session.services.UndoHistory());
    EXPECT_NE(mdiStore.NodeDefined[11], 0);
}

// The exit asks only about data that a save would write, and a Yes whose save
// writes nothing returns to the program.
TEST_F(ChangedFlagWindow, TheExitQuestionReturnsToSave)
{
    shell::Session& session = s();
    // Design Parameters with nothing changed: no question, the exit goes on.
    session.TaskMode = shell::kTaskDesignParameters;
    session.MemberDesignDirty = session.JointDesignDirty = 0;
    mdiStore.ModelModified = 1;
    const std::size_t asked = prompter.Log().size();
    EXPECT_TRUE(shell::QueryExit(session, std::nullopt));
    EXPECT_EQ(prompter.Log().size(), asked);
    // A task whose save writes nothing: Yes returns.
    session.TaskMode = shell::kTaskOutputResults;
    mdiStore.ModelModified = 1;
    prompter.QueueAnswer(common::Answer::Yes);
    EXPECT_FALSE(shell::QueryExit(session, std::nullopt));
    session.TaskMode = shell::kTaskModelDefinition;
    mdiStore.ModelModified = 0;
}

}  // namespace
}  // namespace shelltest
