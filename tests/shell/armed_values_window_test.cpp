// Armed commands in the real main window, offscreen, on the portal frame: a
// load or model pick armed by its window's Select (or Pick) with distinct
// values stores those values, whatever other window is opened, typed into
// (every box, an option) and left meanwhile by its Close button, Escape or
// its close box. One table: every armed command x every other window of its
// task x the pick in the view. A seeded walk then does the same with random
// windows between random armings.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/loads/load_lists.h"
#include "app/loads/node_load_fields.h"
#include "app/model/store/element_offsets.h"
#include "app/session/controls.h"
#include "app/shell/model_menus.h"
#include "tests/shell/window_fixture.h"
#include "ui/field_kit.h"

namespace shelltest {
namespace {

using loads::ElemLoadKind;
using loads::NodeLoadKind;
using shell::Indexed;

enum class Leave { CloseButton, Escape, CloseBox };

// A window of a task: the menu item that opens it and its control name.
struct Window {
    std::string item;
    const char* form;
};

const std::vector<Window>& LoadWindows()
{
    static const std::vector<Window> w = {
        {Indexed("mnuNLOADSI", 0), "frmNODELOAD"},    {Indexed("mnuNODDISPI", 0), "frmNODEPRESC"},
        {Indexed("mnuPRTI", 4), "frmNoTemp"},         {Indexed("mnuEPTLDI", 0), "frmPOINTLD"},
        {Indexed("mnuELDISTI", 0), "frmUDL"},         {Indexed("mnuELDISTI", 1), "frmDISTLDS"},
        {Indexed("mnuPRTI", 0), "frmPRESS"},          {Indexed("mnuFEPressMI", 0), "frmFEPress"},
        {Indexed("mnuFEPressMI", 1), "frmPressDist"},
    };
    return w;
}

const std::vector<Window>& ModelWindows()
{
    static const std::vector<Window> w = {
        {ModelItem("mnuNodes", "Align"), "frmAlign3"},
        {ModelItem("mnuNodes", "Move to Surface"), "frmAlign2"},
        {ModelItem("mnuElems", "&Offsets"), "frmOFFSETS"},
        {ModelItem("mnuNodes", "&Translate"), "frmTRANS"},
    };
    return w;
}

// An armed command: the task, its window, the boxes given (nullptr: the box
// keeps what the window shows; a fixed text where the value is bounded, as a
// distance along the element), the button that arms it, the pick made in
// the view, and what the store holds after it. `v` holds the numbers typed.
struct Armed {
    const char* name;
    std::int16_t task;
    Window window;
    std::vector<const char*> fixed;  // per box: fixed text, or nullptr for a distinct number
    const char* arm;
    std::function<void(WindowFixture&)> pick;
    std::function<std::vector<float>(model::ModelStore&)> stored;
};

class ArmedValuesWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortalInView();
    }

    void Task(std::int16_t task) { SwitchTask(task); }

    QWidget* Open(const Window& w)
    {
        Trigger(w.item);
        QApplication::processEvents();
        for (QWidget* top : QApplication::allWidgets()) {
            if (top->objectName() == QString::fromLatin1(w.form) && top->isVisible()) {
                return top;
            }
        }
        ADD_FAILURE() << w.form << " did not open";
        return nullptr;
    }

    // The value boxes of a window, in their order (txtNODCORD(0), (1), ...).
    static std::vector<ui::NumberBox*> ValueBoxes(QWidget* w)
    {
        std::vector<ui::NumberBox*> out;
        for (int k = 0;; ++k) {
            auto* b = w->findChild<ui::NumberBox*>(QStringLiteral("txtNODCORD(%1)").arg(k));
            if (b == nullptr) {
                return out;
            }
            out.push_back(b);
        }
    }

    static void TypeInto(ui::NumberBox* box, const std::string& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromStdString(text));
        box->Commit();
        QApplication::processEvents();
    }

    // Every box of a window typed into and left (labels 1, values `value`),
    // and its first option not chosen clicked.
    static void TypeEverywhere(QWidget* w, float value)
    {
        for (ui::NumberBox* box : w->findChildren<ui::NumberBox*>()) {
            if (!box->isVisible() || !box->isEnabled()) {
                continue;
            }
            const bool label = box->objectName().startsWith(QStringLiteral("txtNODE("));
            std::ostringstream text;
            text << value;
            TypeInto(box, label ? "1" : text.str());
        }
        for (QRadioButton* r : w->findChildren<QRadioButton*>()) {
            if (r->isVisible() && r->isEnabled() && !r->isChecked()) {
                r->click();
                break;
            }
        }
        for (QCheckBox* c : w->findChildren<QCheckBox*>()) {
            if (c->isVisible() && c->isEnabled()) {
                c->click();
            }
        }
    }

    static void LeaveWindow(QWidget* w, Leave how)
    {
        switch (how) {
            case Leave::CloseButton:
                for (auto* b : w->findChildren<QAbstractButton*>()) {
                    const QString caption = b->text().remove(QLatin1Char('&'));
                    if (caption == QStringLiteral("Close") || caption == QStringLiteral("Cancel")) {
                        b->click();
                        QApplication::processEvents();
                        return;
                    }
                }
                ADD_FAILURE() << "no Close button";
                return;
            case Leave::Escape:
                QTest::keyClick(w, Qt::Key_Escape);
                QApplication::processEvents();
                return;
            case Leave::CloseBox:
                w->close();
                QApplication::processEvents();
                return;
        }
    }

    // Arms `a` with distinct values from `base`; returns the numbers its
    // boxes hold as armed.
    std::vector<float> Arm(const Armed& a, float base)
    {
        Task(a.task);
        QWidget* w = Open(a.window);
        if (w == nullptr) {
            return {};
        }
        std::vector<ui::NumberBox*> boxes = ValueBoxes(w);
        std::vector<float> typed;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const char* fixed = i < a.fixed.size() ? a.fixed[i] : nullptr;
            std::ostringstream text;
            text << (fixed != nullptr ? std::stof(fixed) : base + 0.25f * float(i + 1));
            TypeInto(boxes[i], text.str());
            typed.push_back(std::stof(text.str()));
        }
        if (std::string(a.window.form) == "frmAlign3") {
            // X and Y are set, Z is left.
            w->findChild<QAbstractButton*>(QStringLiteral("Check1(0)"))->click();
            w->findChild<QAbstractButton*>(QStringLiteral("Check1(1)"))->click();
        }
        Press(w, a.arm);
        armedWindow = w;
        return typed;
    }

    std::vector<Armed> Commands()
    {
        const auto node = [](int n) {
            return [n](WindowFixture& f) {
                auto& self = static_cast<ArmedValuesWindow&>(f);
                const model::ModelStore& st = self.mdiStore;
                self.ClickModelPoint(self.activeView, st.NodeX[n], st.NodeY[n], st.NodeZ[n]);
            };
        };
        const auto element = [](int e) {
            return [e](WindowFixture& f) {
                auto& self = static_cast<ArmedValuesWindow&>(f);
                const model::ModelStore& st = self.mdiStore;
                const int a = st.ElemNode1[e], b = st.ElemNode2[e];
                self.ClickModelPoint(self.activeView, (st.NodeX[a] + st.NodeX[b]) / 2,
                                     (st.NodeY[a] + st.NodeY[b]) / 2, (st.NodeZ[a] + st.NodeZ[b]) / 2);
            };
        };
        const auto nodeLoad = [](NodeLoadKind kind, int n) {
            return [kind, n](model::ModelStore& st) {
                const int count = kind == NodeLoadKind::Force  ? st.NodeForceCount
                                  : kind == NodeLoadKind::Temp ? st.NodeTempCount
                                                               : st.NodeDispCount;
                for (int k = count; k >= 1; --k) {
                    const auto f = loads::StoredNodeLoad(st, kind, k);
                    if (f && f->node == n) {
                        return f->values;
                    }
                }
                return std::vector<float>{};
            };
        };
        const auto elemLoad = [](ElemLoadKind kind, int e) {
            return [kind, e](model::ModelStore& st) {
                if (kind == ElemLoadKind::Thermal) {
                    const auto f = loads::StoredElemLoad(st, kind, e);
                    return f ? f->values : std::vector<float>{};
                }
                const int count = kind == ElemLoadKind::Point ? st.PointLoadCount : st.DistLoadCount;
                for (int k = count; k >= 1; --k) {
                    const auto f = loads::StoredElemLoad(st, kind, k);
                    if (f && f->element == e) {
                        return f->values;
                    }
                }
                return std::vector<float>{};
            };
        };
        const std::int16_t load = shell::kTaskLoadDefinition, model = shell::kTaskModelDefinition;
        const std::vector<Window>& lw = LoadWindows();
        return {
            {"nodal force", load, lw[0], {}, "Command3", node(2), nodeLoad(NodeLoadKind::Force, 2)},
            {"prescribed displacement",
             load,
             lw[1],
             {},
             "Command3",
             node(3),
             nodeLoad(NodeLoadKind::Disp, 3)},
            {"nodal temperature", load, lw[2], {}, "Command3", node(4), nodeLoad(NodeLoadKind::Temp, 4)},
            {"point load",
             load,
             lw[3],
             {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "1.25"},
             "Command3",
             element(1),
             elemLoad(ElemLoadKind::Point, 1)},
            {"uniform load", load, lw[4], {}, "Command3", element(2), elemLoad(ElemLoadKind::Uniform, 2)},
            {"distributed load",
             load,
             lw[5],
             {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "0.5", "3.5"},
             "Command3",
             element(2),
             elemLoad(ElemLoadKind::Dist, 2)},
            {"thermal and pressure",
             load,
             lw[6],
             {},
             "Command3",
             element(3),
             elemLoad(ElemLoadKind::Thermal, 3)},
            {"node align",
             model,
             ModelWindows()[0],
             {},
             "Command2",
             node(3),
             [](model::ModelStore& st) {
                 return std::vector<float>{st.NodeX[3], st.NodeY[3], 0};
             }},
            {"offsets",
             model,
             ModelWindows()[2],
             {},
             "Command3",
             [element, node](WindowFixture& f) {
                 element(2)(f);
                 node(2)(f);
             },
             [](model::ModelStore& st) {
                 const model::ElemOffsetRecord r = model::ReadOffsetRecord(st, 2);
                 return std::vector<float>{r.End1DX, r.End1DY, r.End1DZ};
             }},
        };
    }

    // What the store should hold for the numbers typed when `a` was armed.
    static std::vector<float> Expected(const Armed& a, std::vector<float> typed)
    {
        if (std::string(a.name) == "node align") {
            typed[2] = 0;  // Z was not set: node 3 keeps its own
        }
        return typed;
    }

    // The pick; where its item already holds a load of the kind from an
    // earlier row, the question before adding another is answered Yes, so
    // the newest load on the item is the one the armed values made. Answers
    // queued for questions that were never asked (a task switch's save) are
    // dropped first.
    void PickAddingBeside(const Armed& a)
    {
        const std::optional<bool> was = prompter.goOn;
        if (a.task == shell::kTaskLoadDefinition) {
            prompter.Forget();
            prompter.goOn = true;
        }
        a.pick(*this);
        prompter.goOn = was;
    }

    QWidget* armedWindow = nullptr;
};

TEST_F(ArmedValuesWindow, EveryArmedCommandStoresItsOwnValuesWhateverWindowsDoMeanwhile)
{
    shell::Session& s = mdi->session();
    const std::vector<Armed> commands = Commands();
    int row = 0;
    for (const Armed& a : commands) {
        const std::vector<Window>& others =
            a.task == shell::kTaskLoadDefinition ? LoadWindows() : ModelWindows();
        for (std::size_t k = 0; k < others.size(); ++k) {
            const Window& other = others[k];
            if (std::string(other.form) == a.window.form) {
                continue;
            }
            SCOPED_TRACE(std::string(a.name) + " armed, " + other.form + " opened");
            ++row;
            // The aligned node stays within the view that the picks click in.
            const float base =
                a.task == shell::kTaskModelDefinition && a.window.form == ModelWindows()[0].form
                    ? 1 + 0.01f * float(row)
                    : float(row * 10);
            const std::vector<float> typed = Arm(a, base);
            ASSERT_FALSE(typed.empty());
            const std::int16_t task = s.GenTask;
            const std::string prompt = s.StatusPrompt;
            ASSERT_NE(task, 0);
            QWidget* w = Open(other);
            ASSERT_NE(w, nullptr);
            TypeEverywhere(w, -float(row) - 0.5f);
            LeaveWindow(w, Leave(k % 3));
            // The window ended nothing it did not arm.
            EXPECT_EQ(s.GenTask, task);
            EXPECT_EQ(s.StatusPrompt, prompt);
            PickAddingBeside(a);
            EXPECT_EQ(a.stored(mdiStore), Expected(a, typed));
            // The armed window is closed again before the next row.
            LeaveWindow(armedWindow, Leave::CloseBox);
        }
    }
}

// The seeds of the walk: a fixed list, and more from KESTRAV_SEEDS (numbers
// separated by commas or blanks).
std::vector<unsigned> Seeds()
{
    std::vector<unsigned> seeds = {1, 2, 3};
    if (const char* more = std::getenv("KESTRAV_SEEDS")) {
        std::string text(more);
        for (char& ch : text) {
            ch = ch == ',' ? ' ' : ch;
        }
        std::istringstream in(text);
        for (unsigned seed = 0; in >> seed;) {
            seeds.push_back(seed);
        }
    }
    return seeds;
}

// A seeded walk: a random command armed with random values, then a random
// run of other windows of its task opened, typed into with random values and
// left in a random way, now and then a node query from the tool bar (which
// takes the place of the armed command, so the armed window's Select arms it
// again with what its boxes still show), then the pick. After each window
// the armed command is still the one armed, and the pick stores the values
// the armed window's boxes held at arming.
TEST_F(ArmedValuesWindow, RandomWindowsBetweenArmingAndPickLeaveTheArmedValues)
{
    shell::Session& s = mdi->session();
    const std::vector<Armed> commands = Commands();
    for (const unsigned seed : Seeds()) {
        std::mt19937 rng(seed);
        auto below = [&rng](int n) { return int(rng() % unsigned(n)); };
        for (int step = 1; step <= 6; ++step) {
            const Armed& a = commands[std::size_t(below(int(commands.size())))];
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) + ": " + a.name);
            const bool align = a.window.form == ModelWindows()[0].form;
            const float base = align ? 0.5f + 0.25f * float(below(8)) : float(below(2000) - 1000) / 8;
            const std::vector<float> typed = Arm(a, base);
            ASSERT_FALSE(typed.empty());
            QWidget* armed = armedWindow;
            const std::int16_t task = s.GenTask;
            const std::string prompt = s.StatusPrompt;
            const std::vector<Window>& others =
                a.task == shell::kTaskLoadDefinition ? LoadWindows() : ModelWindows();
            const int run = 1 + below(4);
            for (int k = 0; k < run; ++k) {
                if (below(5) == 0) {
                    mdi->cmdTool_Click(0);  // "Node Query"
                    EXPECT_EQ(s.GenTask, 0) << "the query is the command now";
                    Press(armed, a.arm);
                    continue;
                }
                const Window& other = others[std::size_t(below(int(others.size())))];
                if (std::string(other.form) == a.window.form) {
                    continue;
                }
                QWidget* w = Open(other);
                ASSERT_NE(w, nullptr);
                TypeEverywhere(w, float(below(4000) - 2000) / 16);
                LeaveWindow(w, Leave(below(3)));
                EXPECT_EQ(s.GenTask, task) << other.form << " left";
                EXPECT_EQ(s.StatusPrompt, prompt) << other.form << " left";
            }
            PickAddingBeside(a);
            EXPECT_EQ(a.stored(mdiStore), Expected(a, typed));
            LeaveWindow(armed, Leave::CloseBox);
            if (HasFailure()) {
                return;
            }
        }
    }
}

}  // namespace
}  // namespace shelltest
