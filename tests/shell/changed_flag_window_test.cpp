// The model, the loads and the groups are marked changed when something is
// stored in them, and only then, in the real main window offscreen on the
// portal frame: a window opened and closed, a command armed and given up, a
// pick on an item without loads, a refused typed line, a button or Enter on
// what a window shows mark nothing; a stored node, load or alignment marks;
// a group step marks the groups alone. The exit's question follows the mark.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/loads/case_selection.h"
#include "app/loads/forms/frm_elem_loads.h"
#include "app/loads/forms/frm_node_loads.h"
#include "app/loads/load_entries.h"
#include "app/loads/load_lists.h"
#include "app/loads/property_load_lines.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/pipe_params.h"
#include "app/props/forms/prop_dialogs.h"
#include "app/results/design_data.h"
#include "app/session/controls.h"
#include "app/session/model_commands.h"
#include "app/session/operations.h"
#include "app/shell/interp_commands.h"
#include "app/shell/load_commands.h"
#include "app/shell/load_menus.h"
#include "app/shell/model_menus.h"
#include "app/shell/startup.h"
#include "app/shell/view_menus.h"
#include "tests/shell/window_fixture.h"
#include "ui/field_kit.h"

namespace shelltest {
namespace {

using shell::Indexed;

// The significant digits of the shortest text that reads back to v (the
// standard library's own conversion, not the program's).
int ShortestDigits(float v)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
    int digits = 0;
    for (const char* p = buffer; p != r.ptr && *p != 'e'; ++p) {
        digits += (*p >= '0' && *p <= '9') ? 1 : 0;
    }
    return digits;
}

// The first float from `from` upwards whose shortest exact text has nine
// significant digits: seven or eight would lose it.
float NineDigits(float from)
{
    float v = from;
    while (ShortestDigits(v) < 9) {
        v = std::nextafter(v, 2 * std::fabs(v) + 1);
    }
    return v;
}

bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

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
    QWidget* ShownTitled(const char* title)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowTitle() == QString::fromLatin1(title) && w->isVisible()) {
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

    // The loads of property code g as stored, the temperature's given mark last.
    std::vector<float> PropLoadsOf(int g)
    {
        model::ModelStore& st = mdiStore;
        return {st.PropUDL(0, g),   st.PropUDL(1, g),
                st.PropUDL(2, g),   st.PropUDL(3, g),
                st.PropUDL(4, g),   st.PropUDL(5, g),
                st.PropTemp[g],     st.PropPressIn[g],
                st.PropPressOut[g], float(loads::PropTempGiven(st, g))};
    }
    // The pipe fitting record of element e as its file holds it.
    std::vector<float> FittingOf(int e)
    {
        shell::ReopenPipeParamFile(s());
        const model::PipeParamRecord r = model::ReadPipeParams(mdiStore.PipeParamFile, e);
        return {float(r.Type), float(r.End), r.KFlex,      r.SifIn,
                r.SifOut,      r.BendRadius, r.MitreAngle, float(mdiStore.ElemHasPipeParams[e])};
    }
    // Tee/Flanges/Conn's on Flanges/Conn's, Select, node n picked.
    void FlangePickedAt(int n)
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // a window closed before is gone
        s().ShowForm("frmTee", "frmTee");
        QApplication::processEvents();
        QWidget* w = Shown("frmTee");
        ASSERT_NE(w, nullptr);
        auto* flanges = w->findChild<QAbstractButton*>(QStringLiteral("Option1(1)"));
        ASSERT_NE(flanges, nullptr);
        flanges->click();
        mdiStore.input.SelectMode = shell::kSelectPick;
        Click(w, "Select");
        ClickNode(n);
        QTest::keyClick(mdi->ActiveView(), Qt::Key_Escape);
        w->close();
        QApplication::processEvents();
    }
    // The window `form` shown for stored item `result` (its DialogResult).
    QWidget* ShowFor(const std::string& form, int result)
    {
        s().DialogResult = std::int16_t(result);
        EXPECT_TRUE(s().ShowForm(form, form));
        QApplication::processEvents();
        return Shown(form.c_str());
    }
    // Entry window `form` opened, the label typed into its first box so that
    // it shows that item as stored, and Enter pressed.
    void EnterOnLabel(const std::string& form, int result, const std::string& label)
    {
        QWidget* w = ShowFor(form, result);
        ASSERT_NE(w, nullptr) << form;
        Type(w, "txtNODE(0)", label.c_str());
        QApplication::processEvents();
        Click(w, "Enter");
        w->close();
    }
    // A click on the button whose caption, without its "&", is `caption`.
    static void Click(QWidget* w, const char* caption)
    {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (b->text().remove(QLatin1Char('&')) == QString::fromLatin1(caption) && b->isVisible()) {
                b->click();
                QApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption;
    }
    // A modal window opened by `open`, its button `caption` pressed once it
    // shows, then the window closed.
    void Modal(const std::function<void()>& open, const char* caption,
               const std::function<void(QWidget*)>& first = {})
    {
        bool pressed = false;
        QTimer presser;
        QObject::connect(&presser, &QTimer::timeout, [&pressed, caption, &first] {
            QWidget* d = QApplication::activeModalWidget();
            if (d == nullptr || pressed) {
                return;
            }
            pressed = true;
            if (first) {
                first(d);
            }
            Click(d, caption);
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->reject();
            }
        });
        presser.start(0);
        open();
        presser.stop();
        EXPECT_TRUE(pressed) << caption;
    }
    // An input box answered with the text it offers: asked once to see the
    // offer (cancelled), then again answered with it.
    void AnswerAsOffered(const std::function<void()>& ask)
    {
        prompter.QueueText(std::nullopt);
        ask();
        ASSERT_FALSE(prompter.Log().empty());
        const std::string offered = prompter.Log().back().offered;
        prompter.QueueText(offered);
        ask();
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
    // The model saved as File > Save in Model Definition saves it, in Load
    // Definition the loads in memory as load case 9 as File > Save there
    // saves them (without the totals dialog), and both design files, all at
    // one fixed moment; then every file of the model's folder with its bytes,
    // the undo journal (.XLog) among them.
    std::map<std::string, std::string> SavedFiles()
    {
        std::tm moment{};
        moment.tm_year = 126;
        moment.tm_mon = 5;
        moment.tm_mday = 1;
        moment.tm_hour = 12;
        s().loads.hooks.Now = [moment] { return moment; };
        // The save keeps the date and time the model holds, as it does for
        // a model read from an archive: its stamp would differ by the second.
        mdiStore.SaveDate = "01/06/2026";
        mdiStore.SaveTime = "12:00:00";
        s().KeepSaveDate = 1;
        EXPECT_TRUE(shell::SaveCurrentModel(s()));
        if (s().TaskMode == shell::kTaskLoadDefinition) {
            loads::SelectionEnv env = shell::SelectionEnvOf(s());
            env.DialogMode = 3;
            env.ShowTotals = {};
            EXPECT_EQ(loads::SelectionOk(env, "9", "Enter on stored values"), loads::SelectionOutcome::Close);
        }
        results::WriteMemberDesignFile(mdiStore, moment);
        results::WriteJointDesignFile(mdiStore, moment);
        std::map<std::string, std::string> files;
        const std::filesystem::path folder = std::filesystem::path(mdiStore.ModelPath).parent_path();
        for (const auto& f : std::filesystem::directory_iterator(folder)) {
            // A backup holds the file the save replaced, the bytes of the
            // save before: compared there.
            if (f.is_regular_file() && f.path().filename().string().find(".BAK.") == std::string::npos) {
                files[f.path().filename().string()] = ReadText(f.path());
            }
        }
        return files;
    }
    // Saved again, each file of the folder has the bytes it had before.
    void ExpectSavedAsBefore(const std::map<std::string, std::string>& before)
    {
        const std::map<std::string, std::string> after = SavedFiles();
        for (const auto& [name, bytes] : before) {
            const auto now = after.find(name);
            EXPECT_TRUE(now != after.end() && now->second == bytes) << name << " differs";
        }
        for (const auto& [name, bytes] : after) {
            EXPECT_TRUE(before.contains(name)) << name << " is new";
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
         [this] { shell::InterpretTypedLines(s(), "NF,2,ten", false); }, 0},
        // A load on a node the model does not hold is kept in the case,
        // not applied: the case's save writes it.
        {"a line not applied at Interp Command", shell::kTaskLoadDefinition,
         [this] { shell::InterpretTypedLines(s(), "NF,99,1", false); }, 1},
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
// no row chosen, stores nothing and marks nothing (saved before and after,
// the files keep their bytes); whatever it opens is left as a user leaves it
// unchanged. The switch to the Primary task then asks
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
            const std::map<std::string, std::string> filesBefore = SavedFiles();
            mdiStore.ModelModified = 0;
            ActAndLeave([b] { b->click(); });
            EXPECT_EQ(mdiStore.ModelModified, 0);
            ExpectSavedAsBefore(filesBefore);
            ++buttons;
        }
        w->close();
        QApplication::processEvents();
    }
    EXPECT_GE(buttons, 8 * 2);
    LeaveTaskAskingNothing();
}

// A group step marks the groups and never the model or the loads: in Load
// Definition and in Model Definition every Group item that assigns groups,
// pressed on the whole model, marks the groups exactly when an item's group
// changed, and the same press again assigns nothing new and marks nothing
// (nor does it remove the descriptions of the view's set). The task switch
// then asks nothing; the exit asks about the groups, not about loads, until
// a Group SET keeps them.
TEST_F(ChangedFlagWindow, GroupStepsMarkTheGroupsOnly)
{
    shell::Session& session = s();
    const auto groups = [this] {
        std::string t;
        for (int e = 1; e <= mdiStore.ElementCount; ++e) {
            t += std::to_string(mdiStore.ElemGroup[e]) + " ";
        }
        for (int n = 1; n <= mdiStore.NodeCount; ++n) {
            t += std::to_string(mdiStore.NodeGroup[n]) + " ";
        }
        for (int c = 1; c <= mdiStore.CoupleCount; ++c) {
            t += std::to_string(mdiStore.CoupleGroup[c]) + " ";
        }
        return t;
    };
    struct Row {
        std::string item;
        std::vector<common::Answer> answers;
    };
    const std::vector<Row> rows = {
        {shell::kGeomCodesAll, {common::Answer::No}},
        {Indexed(shell::kGroupItem, 0), {}},
        {Indexed(shell::kGroupItem, 1), {}},
        {Indexed(shell::kGroupItem, 2), {}},
        {Indexed(shell::kGroupItem, 3), {}},
        {Indexed(shell::kGroupItem, 4), {}},
        {Indexed(shell::kGroupItem, 6), {}},
        {Indexed(shell::kGroupItem, 7), {}},
        {Indexed(shell::kGroupItem, 8), {}},
        {shell::kGeomCodesSelect, {}},
        {shell::kCoordSystemsAll, {common::Answer::Ok}},
        {Indexed(shell::kGroupInitialise, 0), {common::Answer::Ok}},
    };
    for (const std::int16_t task : {shell::kTaskLoadDefinition, shell::kTaskModelDefinition}) {
        SCOPED_TRACE(task);
        Task(task);
        session.viewShared.ActEGroup = {3, 2};
        int changed = 0;
        for (const Row& r : rows) {
            SCOPED_TRACE(r.item);
            for (int press = 1; press <= 2; ++press) {
                SCOPED_TRACE(press);
                mdiStore.input.SelectMode = shell::kSelectAll;
                mdiStore.ModelModified = 0;
                mdiStore.GroupsModified = 0;
                const std::string descriptions =
                    mdiStore.ModelPath + ".BG" + std::to_string(session.views.at(0).ViewGroupSet);
                WriteText(descriptions, "kept\r\n");
                const std::string before = groups();
                for (common::Answer a : r.answers) {
                    prompter.QueueAnswer(a);
                }
                Trigger(r.item);
                QApplication::processEvents();
                const bool assigned = groups() != before;
                changed += assigned ? 1 : 0;
                EXPECT_EQ(mdiStore.GroupsModified, assigned ? 1 : 0);
                EXPECT_EQ(mdiStore.ModelModified, 0);
                if (press == 2) {
                    EXPECT_FALSE(assigned);
                    EXPECT_TRUE(fs::exists(descriptions));
                }
            }
        }
        EXPECT_GE(changed, 6);
        if (task == shell::kTaskModelDefinition) {
            // Undo and Re-do of a group step give the groups back and mark
            // them, never the model; the last Undo leaves the groups as the
            // rows left them.
            mdiStore.input.SelectMode = shell::kSelectAll;
            const std::string before = groups();
            Trigger(Indexed(shell::kGroupItem, 0));
            QApplication::processEvents();
            const std::string after = groups();
            ASSERT_NE(after, before);
            for (const bool undo : {true, false, true}) {
                SCOPED_TRACE(undo ? "Undo" : "Re-do");
                mdiStore.ModelModified = 0;
                mdiStore.GroupsModified = 0;
                ASSERT_TRUE(session.RunOperation(undo ? "UndoStep" : "RedoStep", undo ? "Undo" : "Re-do"));
                EXPECT_EQ(groups(), undo ? before : after);
                EXPECT_EQ(mdiStore.GroupsModified, 1);
                EXPECT_EQ(mdiStore.ModelModified, 0);
            }
        }
        mdiStore.GroupsModified = 1;
        LeaveTaskAskingNothing();
        EXPECT_EQ(mdiStore.GroupsModified, 1) << "the groups stay in force across tasks";
    }
    // The exit names the groups; Yes returns to the program, No leaves.
    Task(shell::kTaskLoadDefinition);
    mdiStore.ModelModified = 0;
    mdiStore.GroupsModified = 1;
    session.CurGroupSet = 0;
    std::size_t asked = prompter.Log().size();
    prompter.QueueAnswer(common::Answer::Yes);
    EXPECT_FALSE(shell::QueryExit(session, std::nullopt));
    ASSERT_EQ(prompter.Log().size(), asked + 1);
    EXPECT_NE(prompter.Log().back().text.find("The groups in force are not saved in a Group SET"),
              std::string::npos)
        << prompter.Log().back().text;
    EXPECT_EQ(prompter.Log().back().text.find("load"), std::string::npos);
    prompter.QueueAnswer(common::Answer::No);
    EXPECT_TRUE(shell::QueryExit(session, std::nullopt));
    // A Group SET that keeps them ends the question.
    session.CurGroupSet = 7;
    session.CurGroupSetTitle = "Kept";
    ASSERT_TRUE(session.services.GroupSetFile(1));
    EXPECT_EQ(mdiStore.GroupsModified, 0);
    asked = prompter.Log().size();
    EXPECT_TRUE(shell::QueryExit(session, std::nullopt));
    EXPECT_EQ(prompter.Log().size(), asked);
    // Opened again over cleared groups they are the set's own; merged into
    // other groups they are no set's.
    ASSERT_TRUE(session.services.GroupSetFile(0));
    EXPECT_EQ(mdiStore.GroupsModified, 0);
    mdiStore.ElemGroup[1] = mdiStore.ElemGroup[1] == 8 ? 9 : 8;
    ASSERT_TRUE(session.services.GroupSetFile(0));
    EXPECT_EQ(mdiStore.GroupsModified, 1);
    EXPECT_EQ(mdiStore.ModelModified, 0);
}

// Enter on what a window shows from the store stores what is stored, to the
// bit: each entry window and input box that shows a stored real is opened on
// a value that needs nine significant digits in single precision, and its
// Enter, OK or answer pressed with nothing changed. The value stays as it was
// and nothing is marked; saved before and after the press, the model, its
// load case and design files and the undo journal keep their bytes (a solid
// entered again after a save marked the model and journalled itself).
TEST_F(ChangedFlagWindow, EnterOnStoredValuesStoresThemToTheBit)
{
    model::ModelStore& st = mdiStore;
    // Just above 1000, where a float may need nine digits and a display of
    // four decimals reads as the seven-digit form does.
    const float v = NineDigits(1000.1234f);
    ASSERT_EQ(ShortestDigits(v), 9);
    const float small = NineDigits(10.12345f);
    std::int16_t solid = 0;
    struct Row {
        const char* what;
        std::int16_t task;
        std::function<void()> put;    // the value into the store
        std::function<void()> enter;  // the window opened on it and entered
        std::function<std::vector<float>()> stored;
    };
    const std::vector<Row> rows = {
        {"Nodes > Input on node 1", shell::kTaskModelDefinition,
         [&] {
             st.NodeCsys[1] = 0;
             st.NodeX[1] = st.NodeLocal(1, 1) = v;
             st.NodeZ[1] = st.NodeLocal(3, 1) = small;
         },
         [&] {
             QWidget* w = ShowFor("frmNODEIN", 1);
             ASSERT_NE(w, nullptr);
             Click(w, "Enter");
             w->close();
         },
         [&] {
             return std::vector<float>{st.NodeX[1], st.NodeLocal(1, 1), st.NodeZ[1], st.NodeLocal(3, 1)};
         }},
        {"Element Data, Edit on element 1", shell::kTaskModelDefinition, [&] { st.ElemRot[1] = small; },
         [&] {
             QWidget* list = ShowFor("frmEVLIST", 0);
             ASSERT_NE(list, nullptr);
             auto* rows = list->findChild<QAbstractItemView*>();
             ASSERT_NE(rows, nullptr);
             rows->setCurrentIndex(rows->model()->index(0, 0));
             Click(list, "Edit");
             QWidget* w = Shown("frmELEMIN");
             ASSERT_NE(w, nullptr);
             Click(w, "Enter");
             w->close();
             list->close();
         },
         [&] { return std::vector<float>{st.ElemRot[1]}; }},
        {"End releases of element 1, a box ticked and cleared, OK", shell::kTaskModelDefinition,
         [&] {
             st.ElemRelZ[1] = 1;
             st.ElemRelY[1] = 2;
             s().ItemNo = 1;
         },
         [&] {
             // A box ticked and cleared again enables OK over the releases as they stand.
             Modal([&] { s().ShowForm("frmRELEASE", "frmRELEASE"); }, "OK",
                   [](QWidget* d) {
                       auto* box = d->findChild<QAbstractButton*>(QStringLiteral("chkRELEASE(0)"));
                       ASSERT_NE(box, nullptr);
                       QTest::mouseClick(box, Qt::LeftButton);
                       QTest::mouseClick(box, Qt::LeftButton);
                   });
         },
         [&] {
             return std::vector<float>{float(st.ElemRelZ[1]), float(st.ElemRelY[1])};
         }},
        {"Geom property of code 1", shell::kTaskModelDefinition,
         [&] {
             st.GeomOD[1] = v;
             st.GeomWall[1] = small;
         },
         [&] { Modal([&] { propsforms::ShowGeomProp(s(), mdi.get(), 1); }, "Enter/Add to Table"); },
         [&] {
             return std::vector<float>{st.GeomOD[1], st.GeomWall[1]};
         }},
        {"Thermal & Pressure of element 2", shell::kTaskLoadDefinition,
         [&] {
             st.ElemTemp[2] = v;
             st.ElemTempOpp[2] = v;
             st.ElemPressIn[2] = small;
             st.ElemPressOut[2] = v;
             loads::MarkElemTempGiven(st, 2, true);
             loads::RecountElemTemp(st);
         },
         [&] {
             QWidget* w = ShowFor(loadsforms::FrmElemLoad::FormName(loads::ElemLoadKind::Thermal), 2);
             ASSERT_NE(w, nullptr);
             Click(w, "Enter");
             w->close();
         },
         [&] {
             return std::vector<float>{st.ElemTemp[2], st.ElemTempOpp[2], st.ElemPressIn[2],
                                       st.ElemPressOut[2]};
         }},
        {"Mat property of code 1", shell::kTaskModelDefinition,
         [&] {
             st.MatDensity[1] = v;
             st.MatAlpha[1] = small;
         },
         [&] { Modal([&] { propsforms::ShowMatProp(s(), mdi.get(), 1); }, "Enter/Add to Table"); },
         [&] {
             return std::vector<float>{st.MatDensity[1], st.MatAlpha[1], st.MatE[1], st.MatG[1]};
         }},
        {"Nodal force entry 1", shell::kTaskLoadDefinition,
         [&] {
             st.NodeForceCount = 1;
             st.NodeForceNode[1] = 2;
             for (int j = 1; j <= 6; ++j) {
                 st.NodeForceValue(j, 1) = j % 2 == 0 ? v : small;
             }
         },
         [&] {
             QWidget* w = ShowFor(loadsforms::FrmNodeLoad::FormName(loads::NodeLoadKind::Force), 1);
             ASSERT_NE(w, nullptr);
             Click(w, "Enter");
             w->close();
         },
         [&] {
             std::vector<float> out;
             for (int j = 1; j <= 6; ++j) {
                 out.push_back(st.NodeForceValue(j, 1));
             }
             return out;
         }},
        {"Point load entry 1", shell::kTaskLoadDefinition,
         [&] {
             st.PointLoadCount = 1;
             st.PointLoadElems[1] = 1;
             st.PointLoadCode[1] = 1;
             st.PointLoadDist[1] = small;
             for (int j = 1; j <= 6; ++j) {
                 st.PointLoadComp(j, 1) = j % 2 == 0 ? v : small;
             }
         },
         [&] {
             QWidget* w = ShowFor(loadsforms::FrmElemLoad::FormName(loads::ElemLoadKind::Point), 1);
             ASSERT_NE(w, nullptr);
             Click(w, "Enter");
             w->close();
         },
         [&] {
             std::vector<float> out{st.PointLoadDist[1]};
             for (int j = 1; j <= 6; ++j) {
                 out.push_back(st.PointLoadComp(j, 1));
             }
             return out;
         }},
        {"Accelerations", shell::kTaskLoadDefinition,
         [&] {
             st.AccelX = v;
             st.AccelZ = small;
         },
         [&] { Modal([&] { s().ShowForm("frmGRAV", "frmGRAV"); }, "OK"); },
         [&] {
             return std::vector<float>{st.AccelX, st.AccelY, st.AccelZ};
         }},
        {"Ambient Temp", shell::kTaskLoadDefinition, [&] { st.AmbientTemp = v; },
         [&] { AnswerAsOffered([&] { shell::AskAmbientTemp(s()); }); },
         [&] { return std::vector<float>{st.AmbientTemp}; }},
        {"Coincident Node Tolerence", shell::kTaskModelDefinition, [&] { s().CoincidentTolerance = small; },
         [&] { AnswerAsOffered([&] { shell::AskCoincidentTolerance(s()); }); },
         [&] { return std::vector<float>{s().CoincidentTolerance}; }},
        {"Solid element after the frame", shell::kTaskModelDefinition,
         [&] {
             solid = std::int16_t(st.ElementCount + 1);
             st.ElementCount = solid;
             st.ElemType[solid] = 50;
             st.ElemNodeCount[solid] = 4;
             for (int k = 1; k <= 4; ++k) {
                 st.ElemNodes(k, solid) = std::int16_t(k);
             }
             st.ElemNode1[solid] = st.ElemNode2[solid] = 0;
             st.ElemGeom[solid] = st.ElemMat[solid] = 1;
             st.ElemRot[solid] = small;
             st.ElemRelZ[solid] = st.ElemCon[solid] = 0;
             st.ElemF14[solid] = 0;
             st.ElemGroup[solid] = 1;
             st.ElemVisible[solid] = 1;
         },
         [&] { EnterOnLabel("frmSOLIDIN", solid, std::to_string(solid)); },
         [&] {
             std::vector<float> out{st.ElemRot[solid], float(st.ElemType[solid]),
                                    float(st.ElemNodeCount[solid])};
             for (int k = 1; k <= 4; ++k) {
                 out.push_back(float(st.ElemNodes(k, solid)));
             }
             return out;
         }},
        {"Couple 1", shell::kTaskModelDefinition,
         [&] {
             st.CoupleCount = 1;
             st.CoupleNode1[1] = 1;
             st.CoupleNode2[1] = 2;
             st.CoupleRot[1] = small;
             st.CoupleF1[1] = st.CoupleF2[1] = 0;
             st.CoupleProp[1] = 1;
             st.CoupleGroup[1] = 1;
             st.CoupleVisible[1] = 1;
         },
         [&] {
             s().DialogMode = 0;
             EnterOnLabel("frmSPRGIN", 1, "1");
         },
         [&] {
             return std::vector<float>{st.CoupleRot[1], float(st.CoupleNode1[1]), float(st.CoupleNode2[1]),
                                       float(st.CoupleProp[1])};
         }},
        {"Offset at end 1 of element 1", shell::kTaskModelDefinition,
         [&] {
             model::ElemOffsetRecord rec;
             rec.End1DX = v;
             rec.End1DY = small;
             st.ElemOffsetCode[1] = model::AccessElemOffsets(st, 1, 1, 1, rec).Code;
         },
         [&] { EnterOnLabel("frmOFFSETS", 0, "1"); },
         [&] {
             const model::ElemOffsetRecord rec = model::AccessElemOffsets(st, 0, 1);
             return std::vector<float>{rec.End1DX, rec.End1DY, rec.End1DZ, float(rec.End1RefElem),
                                       float(st.ElemOffsetCode[1])};
         }},
        {"Coordinate system 6, Create", shell::kTaskModelDefinition,
         [&] {
             for (int j = 0; j <= 9; ++j) {
                 st.CoordSysTable(6, j) = j == 1 ? v : j == 5 ? small : j == 9 ? 1.0f : 0.0f;
             }
         },
         [&] {
             const std::size_t asked = prompter.Log().size();
             QWidget* w = ShowFor("frmCoord", 0);
             ASSERT_NE(w, nullptr);
             auto* number = w->findChild<QComboBox*>(QStringLiteral("txtNode"));
             ASSERT_NE(number, nullptr);
             number->setEditText(QStringLiteral("6"));
             QApplication::processEvents();
             Click(w, "Create");
             EXPECT_EQ(prompter.Log().size(), asked) << "nothing to re-define";
             w->close();
         },
         [&] {
             std::vector<float> out;
             for (int j = 0; j <= 9; ++j) {
                 out.push_back(st.CoordSysTable(6, j));
             }
             return out;
         }},
        {"Face pressure entry 1 on the solid", shell::kTaskLoadDefinition,
         [&] {
             ASSERT_TRUE(st.FacePressElem.InRange(1) && st.FacePressValue.InRange(4, 1));
             st.FacePressCount = 1;
             st.FacePressElem[1] = solid;
             st.FacePressFace[1] = 1;
             st.FacePressDir[1] = 2;
             for (int j = 1; j <= 4; ++j) {
                 st.FacePressValue(j, 1) = j == 1 ? v : j == 2 ? small : j == 3 ? 0.7f : 1234568.0f;
             }
         },
         [&] {
             QWidget* w = ShowFor("frmFEPress", 1);
             ASSERT_NE(w, nullptr);
             Click(w, "Enter");
             w->close();
         },
         [&] {
             std::vector<float> out{float(st.FacePressCount), float(st.FacePressElem[1]),
                                    float(st.FacePressFace[1]), float(st.FacePressDir[1])};
             for (int j = 1; j <= 4; ++j) {
                 out.push_back(st.FacePressValue(j, 1));
             }
             return out;
         }},
        {"Loads of property code 1, Enter/Add to Table", shell::kTaskLoadDefinition,
         [&] {
             ASSERT_TRUE(st.PropUDL.InRange(5, 1) && st.PropTemp.InRange(1));
             // As positive directions read: loads as given, none projected.
             for (int k = 0; k < 3; ++k) {
                 st.PropUDL(k, 1) = k == 1 ? v : small;
             }
             st.PropTemp[1] = 0.7f;
             loads::MarkPropTempGiven(st, 1, true);
             st.PropPressIn[1] = 1234568.0f;
             st.PropPressOut[1] = small;
         },
         [&] {
             s().DialogResult = 1;
             Modal([&] { s().ShowForm("frmPROPLOADS", "frmPROPLOADS"); }, "Enter/Add to Table");
         },
         [&] { return PropLoadsOf(1); }},
        {"Delete Loads of property code 1 that holds none", shell::kTaskLoadDefinition,
         [&] { loads::StorePropLoads(st, 1, loads::PropLoads{}); },
         [&] {
             s().DialogResult = 1;
             Modal([&] { s().ShowForm("frmPROPLOADS", "frmPROPLOADS"); }, "Delete Loads");
         },
         [&] { return PropLoadsOf(1); }},
        {"Non-linear effects: Query, then Define, for SEFO of element 1 and CDISP of couple 1",
         shell::kTaskLoadDefinition,
         [&] {
             ASSERT_TRUE(st.ElemForce.InRange(1) && st.CDispNode.InRange(1) && st.CDispValue.InRange(1, 1));
             st.ElemForce[1] = v;
             st.HPlotItemCount = 1;
             st.CDispNode[1] = 1;
             st.CDispValue(0, 1) = 3;
             st.CDispValue(1, 1) = small;
         },
         [&] {
             for (const int kind : {2, 3}) {
                 s().DialogResult = std::int16_t(kind);
                 Modal([&] { s().ShowForm("frmNL_LoadEFF", "frmNL_LoadEFF"); }, "Define",
                       [](QWidget* d) {
                           Type(d, "txtINTEG(0)", "1");
                           Click(d, "Query");
                       });
             }
         },
         [&] {
             return std::vector<float>{st.ElemForce[1], float(st.HPlotItemCount), float(st.CDispNode[1]),
                                       st.CDispValue(0, 1), st.CDispValue(1, 1)};
         }},
        {"Load Share, End Select with nothing chosen", shell::kTaskLoadDefinition, [] {},
         [&] {
             s().DialogMode = 1;
             QWidget* w = ShowFor("frmSHLoad", 0);
             ASSERT_NE(w, nullptr);
             Type(w, "txtNODCORD(0)", "5");
             Click(w, "Select");
             Click(w, "End Select");
             Click(w, "Close");
         },
         [&] {
             return std::vector<float>{float(st.NodeForceCount), float(st.DistLoadCount)};
         }},
        {"Pressure Distribution, Select given up", shell::kTaskLoadDefinition, [] {},
         [&] {
             ActAndLeave([&] {
                 QWidget* w = ShowFor("frmPressDist", 0);
                 ASSERT_NE(w, nullptr);
                 Type(w, "txtNODCORD(2)", "1");
                 Click(w, "Select");
             });
             if (QWidget* w = Shown("frmPressDist")) {
                 w->close();
             }
         },
         [&] { return std::vector<float>{float(st.FacePressCount)}; }},
        {"Insert Bend on the radius of the last one, Pick Elements given up", shell::kTaskModelDefinition,
         [&] { st.input.InsertBendRadius = v; },
         [&] {
             Modal([&] { s().ShowForm("frmInsertBend", "frmInsertBend"); }, "Pick Elements");
             QTest::keyClick(mdi->ActiveView(), Qt::Key_Escape);
         },
         [&] {
             return std::vector<float>{st.input.InsertBendRadius, float(st.ElementCount),
                                       float(st.NodeCount)};
         }},
        {"Node Copy on the increments in use, Select given up", shell::kTaskModelDefinition,
         [&] {
             model::MdlSharedParams& sh = s().Interpreter().shared;
             sh.CopyIncX = v;
             sh.CopyIncY = small;
             sh.CopyIncZ = 0.7f;
         },
         [&] {
             s().DialogMode = 1;
             QWidget* w = ShowFor("frmCOPY", 0);
             ASSERT_NE(w, nullptr);
             Click(w, "Select");
             QTest::keyClick(mdi->ActiveView(), Qt::Key_Escape);
             w->close();
         },
         [&] {
             const model::MdlSharedParams& sh = s().Interpreter().shared;
             return std::vector<float>{sh.CopyIncX, sh.CopyIncY, sh.CopyIncZ, float(st.NodeCount)};
         }},
        {"Create/Move on plane on the grid and snap in use, X-plane Select given up",
         shell::kTaskModelDefinition,
         [&] {
             st.input.GridSize = small;
             st.input.SnapSetting = 0.7f;
         },
         [&] {
             s().DialogMode = 5;
             QWidget* w = ShowFor("frmAlign", 0);
             ASSERT_NE(w, nullptr);
             auto* plane = w->findChild<QAbstractButton*>(QStringLiteral("Option2(0)"));
             ASSERT_NE(plane, nullptr);
             plane->click();
             Click(w, "Select");
             QTest::keyClick(mdi->ActiveView(), Qt::Key_Escape);
             w->close();
         },
         [&] {
             return std::vector<float>{st.input.GridSize, st.input.SnapSetting};
         }},
        {"Align Nodes: node 1 to the co-ordinates it shows", shell::kTaskModelDefinition,
         [&] {
             st.NodeCsys[1] = 0;
             st.NodeX[1] = st.NodeLocal(1, 1) = v;
             st.NodeY[1] = st.NodeLocal(2, 1) = 0.7f;
         },
         [&] {
             s().DialogMode = 0;
             QWidget* w = ShowFor("frmAlign3", 0);
             ASSERT_NE(w, nullptr);
             s().PickedNode = 1;
             auto* box = w->findChild<ui::NumberBox*>(QStringLiteral("txtNODCORD(0)"));
             ASSERT_NE(box, nullptr);
             emit box->DoubleClicked();
             for (int k = 0; k < 3; ++k) {
                 auto* set = w->findChild<QAbstractButton*>(QStringLiteral("Check1(%1)").arg(k));
                 ASSERT_NE(set, nullptr);
                 set->click();
             }
             mdiStore.input.SelectMode = shell::kSelectPick;
             Click(w, "Select");
             ClickNode(1);
             QTest::keyClick(mdi->ActiveView(), Qt::Key_Escape);
             w->close();
         },
         [&] {
             return std::vector<float>{st.NodeX[1],        st.NodeY[1],        st.NodeZ[1],
                                       st.NodeLocal(1, 1), st.NodeLocal(2, 1), st.NodeLocal(3, 1)};
         }},
        {"Flange on element 1 entered again as it stands", shell::kTaskModelDefinition,
         [&] {
             QWidget* w = Shown("frmTee");
             if (w == nullptr) {
                 s().ShowForm("frmTee", "frmTee");
                 QApplication::processEvents();
                 w = Shown("frmTee");
             }
             ASSERT_NE(w, nullptr);
             auto* flanges = w->findChild<QAbstractButton*>(QStringLiteral("Option1(1)"));
             ASSERT_NE(flanges, nullptr);
             flanges->click();
             Type(w, "Text2(0)", "1");
             Type(w, "Text1(0)", "3");
             Click(w, "Enter");
         },
         [&] {
             QWidget* w = Shown("frmTee");
             ASSERT_NE(w, nullptr);
             Click(w, "Enter");
         },
         [&] { return FittingOf(1); }},
        {"Flanges/Conn's Select given up", shell::kTaskModelDefinition, [] {},
         [&] {
             QWidget* w = Shown("frmTee");
             ASSERT_NE(w, nullptr);
             Click(w, "Select");
             QTest::keyClick(mdi->ActiveView(), Qt::Key_Escape);
             w->close();
         },
         [&] { return FittingOf(1); }},
        {"Flanges/Conn's Select, node 1 picked again", shell::kTaskModelDefinition,
         [&] { FlangePickedAt(1); }, [&] { FlangePickedAt(1); },
         [&] {
             std::vector<float> out;
             for (int e = 1; e <= 3; ++e) {
                 const std::vector<float> f = FittingOf(e);
                 out.insert(out.end(), f.begin(), f.end());
             }
             return out;
         }},
        {"Member design parameters of element 1", shell::kTaskDesignParameters,
         [&] {
             st.MemEffLx[1] = 45.12346f;
             st.MemKx[1] = 0.7f;
             st.MemEffLy[1] = 1234568.0f;
             st.MemKy[1] = 0.85f;
             st.MemLlb[1] = v;
             st.MemberDesignFlag[1] = 1;
         },
         [&] {
             ShowFor("frmDesPara", 1);
             QWidget* w = ShownTitled("Member Design Parameters");
             ASSERT_NE(w, nullptr);
             Click(w, "Enter");
             w->close();
         },
         [&] {
             return std::vector<float>{st.MemEffLx[1], st.MemKx[1],  st.MemEffLy[1],
                                       st.MemKy[1],    st.MemLlb[1], float(st.MemberDesignFlag[1])};
         }},
        {"Joint design data of element 1", shell::kTaskDesignParameters,
         [&] {
             for (int k = 1; k <= 4; ++k) {
                 st.JointCanData(k, 1) = k == 1 ? 45.12346f : k == 2 ? 0.7f : k == 3 ? small : v;
             }
             st.JointCanFlag[1] = 1;
         },
         [&] {
             ShowFor("frmJTPara", 1);
             QWidget* w = ShownTitled("Tubular Joint Can Data");
             ASSERT_NE(w, nullptr);
             Click(w, "Enter");
             w->close();
         },
         [&] {
             std::vector<float> out{float(st.JointCanFlag[1])};
             for (int k = 0; k <= 4; ++k) {
                 out.push_back(st.JointCanData(k, 1));
             }
             return out;
         }},
        {"Line Plot Settings and Contour Settings, OK(Refresh) on the settings in use",
         shell::kTaskOutputResults,
         [&] {
             results::ResultPlotState& p = s().plot;
             p.PlotScaleFactors = {1, v, small, 0.7f, 45.12346f, 1234568.0f};
             st.view.DiagramAutoScale = 0;
             st.view.ContourAutoScale = 0;
             p.LegendMax = v;
             p.LegendMin = -small;
         },
         [&] {
             for (const char* form : {"frmSCALE", "frmContour"}) {
                 QWidget* w = ShowFor(form, 0);
                 ASSERT_NE(w, nullptr) << form;
                 Click(w, "OK(Refresh)");
                 w->close();
             }
         },
         [&] {
             const results::ResultPlotState& p = s().plot;
             std::vector<float> out(p.PlotScaleFactors.begin(), p.PlotScaleFactors.end());
             out.push_back(p.LegendMax);
             out.push_back(p.LegendMin);
             return out;
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Task(r.task);
        r.put();
        const std::map<std::string, std::string> filesBefore = SavedFiles();
        const std::vector<float> before = r.stored();
        mdiStore.ModelModified = 0;
        mdiStore.GroupsModified = 0;
        s().MemberDesignDirty = s().JointDesignDirty = 0;
        r.enter();
        const std::vector<float> after = r.stored();
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_TRUE(SameBits(after[i], before[i]))
                << "value " << i << ": " << before[i] << " became " << after[i];
        }
        EXPECT_EQ(mdiStore.ModelModified, 0);
        EXPECT_EQ(mdiStore.GroupsModified, 0);
        EXPECT_EQ(s().MemberDesignDirty, 0);
        EXPECT_EQ(s().JointDesignDirty, 0);
        // Saved again, the model, its cases and design files are the same bytes.
        ExpectSavedAsBefore(filesBefore);
    }
    // A new system is stored with the model: it marks it.
    Task(shell::kTaskModelDefinition);
    QWidget* w = Shown("frmCoord");
    if (w == nullptr) {
        w = ShowFor("frmCoord", 0);
    }
    ASSERT_NE(w, nullptr);
    auto* number = w->findChild<QComboBox*>(QStringLiteral("txtNode"));
    ASSERT_NE(number, nullptr);
    number->setEditText(QStringLiteral("7"));
    QApplication::processEvents();
    mdiStore.ModelModified = 0;
    Click(w, "Create");
    EXPECT_NE(st.CoordSysTable(7, 9), 0.0f);
    EXPECT_EQ(mdiStore.ModelModified, 1);
    w->close();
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
