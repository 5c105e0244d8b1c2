// The label of a stored item typed into every window that takes one, in the
// real main window (offscreen) on the portal frame: the window shows the
// item's stored values as soon as the label is typed, and Enter on what it
// shows stores nothing new. A window whose Enter adds an entry asks first
// when the item already holds one, and No adds nothing. After all of them
// the model is unmarked and its files are byte for byte what they were. One
// table: window, label typed, the boxes and the values they must show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/loads/load_entries.h"
#include "app/loads/load_lists.h"
#include "app/loads/node_load_fields.h"
#include "app/loads/property_load_lines.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "app/model/store/restraints.h"
#include "app/session/session.h"
#include "app/shell/interp_commands.h"
#include "tests/shell/kit_windows.h"
#include "ui/field_kit.h"

namespace shelltest {
namespace {

using common::Answer;
using loads::ElemLoadKind;
using loads::NodeLoadKind;
using Values = std::vector<float>;

// The loads of the case in hand: one of each kind the windows enter.
constexpr const char* kLoads =
    "NF,2,1000,-2000,0,0,0,0,0\n"
    "ND,3,0.01,-0.02,0,0,0,0\n"
    "NT,4,25\n"
    "EP,2,1,2,0,-1000,0,0,0,0\n"
    "UDL,2,0,-3000,0,1\n"
    "ED,3,1,0.5,1.5,0,0,-400,-400,0,0\n"
    "TEPR,1,30,5,20,0\n";

// The values of node load entry 1 of kind, then the count of its list.
std::function<Values(const shell::Session&)> NodeLoadOf(NodeLoadKind kind)
{
    return [kind](const shell::Session& s) {
        Values out;
        if (const auto f = loads::StoredNodeLoad(s.store, kind, 1)) {
            out = f->values;
        }
        int n = 0;
        while (loads::StoredNodeLoad(s.store, kind, n + 1)) {
            ++n;
        }
        out.push_back(float(n));
        return out;
    };
}

// The values of element load entry `entry` of kind (the thermal row: of
// element `entry`), then how many entries the list holds.
std::function<Values(const shell::Session&)> ElemLoadOf(ElemLoadKind kind, int entry = 1)
{
    return [kind, entry](const shell::Session& s) {
        Values out;
        if (const auto f = loads::StoredElemLoad(s.store, kind, entry)) {
            out = f->values;
        }
        int n = 0;
        while (kind != ElemLoadKind::Thermal && loads::StoredElemLoad(s.store, kind, n + 1)) {
            ++n;
        }
        out.push_back(float(n));
        return out;
    };
}

struct LabelRow {
    KitWindow window;
    const char* label;  // the label box
    const char* typed;  // a stored item's label
    // The boxes (number boxes or check boxes) that show the item's values.
    std::vector<const char*> boxes;
    // The item's values in the order of the boxes, then what else Enter must
    // leave as it is.
    std::function<Values(const shell::Session&)> stored;
    const char* enter = "Command2";
    // The answer to Enter's question whether to add another entry beside
    // the one the item holds; none for a window that stores in place.
    std::vector<Answer> answers = {};
    const char* close = "Command1";
    // Set before the window opens (the command kind of a shared window).
    std::function<void(shell::Session&)> before = {};
};

class TypedLabelsWindow : public KitWindowFixture {
protected:
    shell::Session& s() { return mdi->session(); }
    void GoToTask(std::int16_t task)
    {
        if (s().TaskMode != task) {
            Trigger(shell::Indexed("mnuTASK", task));
            QApplication::processEvents();
        }
        ASSERT_EQ(s().TaskMode, task);
    }
    // The files of the model's folder, by name, with their bytes.
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> out;
        for (const auto& f :
             std::filesystem::directory_iterator(std::filesystem::path(mdiStore.ModelPath).parent_path())) {
            if (f.is_regular_file()) {
                out[f.path().filename().string()] = ReadText(f.path());
            }
        }
        return out;
    }
    static double Shows(QWidget* w, const char* name)
    {
        if (auto* box = w->findChild<ui::NumberBox*>(QString::fromLatin1(name))) {
            return box->Number();
        }
        if (auto* tick = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
            tick && tick->isCheckable()) {
            return tick->isChecked() ? 1 : 0;
        }
        ADD_FAILURE() << "no box " << name;
        return -1;
    }
    // Something else than the stored value into each box, so that only a
    // window that shows the item's values passes.
    static void Disguise(QWidget* w, const char* name, float stored)
    {
        if (auto* box = w->findChild<ui::NumberBox*>(QString::fromLatin1(name))) {
            box->setText(QString::number(double(stored) + 7.25));
        } else if (auto* tick = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
                   tick && tick->isCheckable()) {
            tick->setChecked(stored == 0);
        }
    }
    static void TypeLabel(QWidget* w, const char* name, const char* text)
    {
        auto* box = w->findChild<ui::NumberBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(text));
        QApplication::processEvents();
    }
    // A button by its control name, or else by its caption.
    static QAbstractButton* Button(QWidget* w, const char* name)
    {
        if (auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name))) {
            return b;
        }
        for (auto* b : w->findChildren<QAbstractButton*>()) {
            if (b->text().remove(QLatin1Char('&')) == QString::fromLatin1(name)) {
                return b;
            }
        }
        return nullptr;
    }
    void Run(const LabelRow& r)
    {
        SCOPED_TRACE(r.window.form);
        GoToTask(r.window.task);
        if (r.before) {
            r.before(s());
        }
        mdiStore.ModelModified = 0;
        const Values before = r.stored(s());
        const std::size_t asked = prompter.Log().size();
        WithWindow(r.window, [&](QWidget* w) {
            for (std::size_t i = 0; i < r.boxes.size(); ++i) {
                Disguise(w, r.boxes[i], before[i]);
            }
            TypeLabel(w, r.label, r.typed);
            for (std::size_t i = 0; i < r.boxes.size(); ++i) {
                EXPECT_FLOAT_EQ(float(Shows(w, r.boxes[i])), before[i])
                    << r.boxes[i] << " as the label is typed";
            }
            QTest::keyClick(w->findChild<QWidget*>(QString::fromLatin1(r.label)), Qt::Key_Tab);
            for (const Answer a : r.answers) {
                prompter.QueueAnswer(a);
            }
            QAbstractButton* enter = Button(w, r.enter);
            ASSERT_NE(enter, nullptr) << r.enter;
            enter->click();
            QApplication::processEvents();
            QAbstractButton* close = Button(w, r.close);
            ASSERT_NE(close, nullptr) << r.close;
            close->click();
            QApplication::processEvents();
        });
        EXPECT_EQ(r.stored(s()), before) << "Enter stored something new";
        EXPECT_EQ(mdiStore.ModelModified, 0) << "the model is marked";
        // The question whether to add beside the entry there (a window's
        // own questions, such as the element window's overwrite, aside).
        std::size_t questions = 0;
        for (std::size_t i = asked; i < prompter.Log().size(); ++i) {
            const std::string& text = prompter.Log()[i].text;
            if (prompter.Log()[i].kind == "ask" && text.find("already holds") != std::string::npos) {
                ++questions;
                EXPECT_NE(text.find("No adds nothing: the load there is changed through List/Edit"),
                          std::string::npos)
                    << text;
            }
        }
        EXPECT_EQ(questions, r.answers.size());
    }
};

TEST_F(TypedLabelsWindow, AStoredLabelShowsItsValuesAndEnterStoresNothingNew)
{
    const std::int16_t model = shell::kTaskModelDefinition, load = shell::kTaskLoadDefinition,
                       design = shell::kTaskDesignParameters;
    const std::map<std::string, std::string> files = Files();
    const std::vector<LabelRow> modelRows = {
        {{model, ModelItem("mnuNodes", "&Input"), "frmNODEIN"},
         "txtNODE(0)",
         "3",
         {"txtNODCORD(0)", "txtNODCORD(1)", "txtNODCORD(2)"},
         [](const shell::Session& s) {
             return Values{s.store.NodeX[3], s.store.NodeY[3], s.store.NodeZ[3], float(s.store.NodeCount)};
         }},
        // A coordinate stored as -0 is shown with its sign and Enter on it
        // is no change.
        {{model, ModelItem("mnuNodes", "&Input"), "frmNODEIN"},
         "txtNODE(0)",
         "2",
         {"txtNODCORD(0)", "txtNODCORD(1)", "txtNODCORD(2)"},
         [](const shell::Session& s) {
             return Values{s.store.NodeX[2], s.store.NodeY[2], s.store.NodeZ[2], float(s.store.NodeCount)};
         },
         "Command2",
         {},
         "Command1",
         [](shell::Session& s) { s.store.NodeZ[2] = s.store.NodeLocal(3, 2) = -0.0f; }},
        // A node held in cylindrical system 1 while the cartesian system 0
        // is active: shown in system 0, as the window says, and Enter keeps
        // it in its own system.
        {{model, ModelItem("mnuNodes", "&Input"), "frmNODEIN"},
         "txtNODE(0)",
         "3",
         {"txtNODCORD(0)", "txtNODCORD(1)", "txtNODCORD(2)"},
         [](const shell::Session& s) {
             const model::ModelStore& st = s.store;
             return Values{
                 st.NodeX[3],        st.NodeY[3],        st.NodeZ[3],           st.NodeLocal(1, 3),
                 st.NodeLocal(2, 3), st.NodeLocal(3, 3), float(st.NodeCsys[3]), float(st.input.ActCsys),
                 float(st.NodeCount)};
         },
         "Command2",
         {},
         "Command1",
         [](shell::Session& s) {
             model::ModelStore& st = s.store;
             st.input.ActCsys = 0;
             model::CsysPoint p;
             p.X = st.NodeX[3], p.Y = st.NodeY[3], p.Z = st.NodeZ[3];
             p.Local = {p.X, p.Y, p.Z};
             const auto cylindrical = model::DescribedIn(st, 1, p);
             ASSERT_TRUE(cylindrical.has_value());
             ASSERT_NE(*cylindrical, p.Local) << "the two systems describe node 3 alike";
             for (int k = 1; k <= 3; ++k) {
                 st.NodeLocal(k, 3) = (*cylindrical)[std::size_t(k - 1)];
             }
             st.NodeCsys[3] = 1;
         }},
        {{model, ModelItem("mnuElems", "&Input/Modify"), "frmELEMIN"},
         "txtNODE(0)",
         "3",
         {"txtNODE(1)", "txtNODE(2)", "txtNODE(4)", "txtNODE(5)"},
         [](const shell::Session& s) {
             const model::ModelStore& st = s.store;
             return Values{float(st.ElemNode1[3]), float(st.ElemNode2[3]), float(st.ElemGeom[3]),
                           float(st.ElemMat[3]), float(st.ElementCount)};
         },
         "Command2(0)"},
        {{model, ModelItem("mnuRests", "&Define/Edit"), "frmRESTRA"},
         "txtNODE(0)",
         "1",
         {"chkREST(0)", "chkREST(1)", "chkREST(2)", "chkREST(3)", "chkREST(4)", "chkREST(5)"},
         [](const shell::Session& s) {
             const model::ModelStore& st = s.store;
             const int r = model::FindRestraintEntry(st, 1);
             Values out;
             for (int k = 1; k <= 6; ++k) {
                 out.push_back(float(st.RestCodes(k, r)));
             }
             out.push_back(float(st.RestCount));
             return out;
         }},
        {{model, shell::kGeomProps, "frmGEOMPROP"},
         "txtCODE(0)",
         "1",
         {"txtPROP(0)", "txtPROP(1)", "txtPROP(2)", "txtPROP(3)"},
         [](const shell::Session& s) {
             const model::ModelStore& st = s.store;
             return Values{st.GeomArea[1], st.GeomIz[1], st.GeomIy[1], st.GeomJ[1]};
         }},
        {{model, shell::kMatProps, "frmMATPROP"},
         "txtCODE(0)",
         "1",
         {"txtPROP(0)", "txtPROP(1)", "txtPROP(4)"},
         [](const shell::Session& s) {
             const model::ModelStore& st = s.store;
             return Values{st.MatE[1], st.MatNu[1], st.MatDensity[1]};
         }},
    };
    for (const LabelRow& r : modelRows) {
        Run(r);
    }

    GoToTask(load);
    ASSERT_TRUE(shell::InterpretTypedLines(s(), kLoads, false).empty());
    model::ModelStore& st = mdiStore;
    // A face pressure on element 2, and the non-linear effects of elements
    // and couples, held as the store holds them.
    ASSERT_TRUE(st.FacePressElem.InRange(1) && st.FacePressValue.InRange(4, 1));
    st.FacePressCount = 1;
    st.FacePressElem[1] = 2, st.FacePressFace[1] = 3, st.FacePressDir[1] = 2;
    for (int j = 1; j <= 4; ++j) {
        st.FacePressValue(j, 1) = 1.5f * float(j);
    }
    ASSERT_TRUE(st.ElemForce.InRange(2) && st.ElemStrain.InRange(3) && st.CDispNode.InRange(1) &&
                st.CDispValue.InRange(1, 1));
    st.ElemForce[2] = 1234.5f;
    st.ElemStrain[3] = 0.0025f;
    st.HPlotItemCount = 1;
    st.CDispNode[1] = 2;
    st.CDispValue(0, 1) = 3;
    st.CDispValue(1, 1) = 0.125f;
    ASSERT_TRUE(st.PropUDL.InRange(2, 1) && st.PropTemp.InRange(1));
    st.PropUDL(0, 1) = 1.5f, st.PropUDL(1, 1) = -2.25f, st.PropUDL(2, 1) = 0;
    st.PropTemp[1] = 20;
    loads::MarkPropTempGiven(st, 1, true);
    st.PropPressIn[1] = 3, st.PropPressOut[1] = 0.5f;
    const auto nonLinear = [](std::int16_t kind) {
        return [kind](shell::Session& s) { s.DialogResult = kind; };
    };
    const std::vector<LabelRow> loadRows = {
        {{load, shell::Indexed("mnuNLOADSI", 0), "frmNODELOAD"},
         "txtNODE(0)",
         "2",
         {"txtNODCORD(0)", "txtNODCORD(1)", "txtNODCORD(2)"},
         NodeLoadOf(NodeLoadKind::Force),
         "Command2",
         {Answer::No}},
        {{load, shell::Indexed("mnuNODDISPI", 0), "frmNODEPRESC"},
         "txtNODE(0)",
         "3",
         {"txtNODCORD(0)", "txtNODCORD(1)"},
         NodeLoadOf(NodeLoadKind::Disp)},
        {{load, shell::Indexed("mnuPRTI", 4), "frmNoTemp"},
         "txtNODE(0)",
         "4",
         {"txtNODCORD(0)"},
         NodeLoadOf(NodeLoadKind::Temp)},
        {{load, shell::Indexed("mnuEPTLDI", 0), "frmPOINTLD"},
         "txtNODE(0)",
         "2",
         {"txtNODCORD(0)", "txtNODCORD(1)", "txtNODCORD(2)", "txtNODCORD(3)", "txtNODCORD(4)",
          "txtNODCORD(5)", "txtNODCORD(6)"},
         ElemLoadOf(ElemLoadKind::Point),
         "Command2",
         {Answer::No}},
        {{load, shell::Indexed("mnuELDISTI", 0), "frmUDL"},
         "txtNODE(0)",
         "2",
         {"txtNODCORD(0)", "txtNODCORD(1)", "txtNODCORD(2)"},
         ElemLoadOf(ElemLoadKind::Uniform),
         "Command2",
         {Answer::No}},
        {{load, shell::Indexed("mnuELDISTI", 1), "frmDISTLDS"},
         "txtNODE(0)",
         "3",
         {"txtNODCORD(0)", "txtNODCORD(1)", "txtNODCORD(2)", "txtNODCORD(3)", "txtNODCORD(4)",
          "txtNODCORD(5)", "txtNODCORD(6)", "txtNODCORD(7)"},
         ElemLoadOf(ElemLoadKind::Dist, 2),
         "Command2",
         {Answer::No}},
        {{load, shell::Indexed("mnuPRTI", 0), "frmPRESS"},
         "txtNODE(0)",
         "1",
         {"txtNODCORD(0)", "txtNODCORD(1)", "txtNODCORD(2)", "txtNODCORD(3)"},
         ElemLoadOf(ElemLoadKind::Thermal, 1)},
        {{load, shell::Indexed("mnuFEPressMI", 0), "frmFEPress"},
         "txtNODE(0)",
         "2",
         {"txtNODE(1)", "txtNODCORD(0)", "txtNODCORD(1)", "txtNODCORD(2)", "txtNODCORD(3)", "Option1(2)"},
         [](const shell::Session& s) {
             const model::ModelStore& st = s.store;
             return Values{float(st.FacePressFace[1]), st.FacePressValue(1, 1),
                           st.FacePressValue(2, 1),    st.FacePressValue(3, 1),
                           st.FacePressValue(4, 1),    float(st.FacePressDir[1] == 2),
                           float(st.FacePressCount)};
         },
         "Command2",
         {Answer::No}},
        {{load, "", "frmPROPLOADS"},
         "txtCODE(0)",
         "1",
         {"txtPROP(0)", "txtPROP(1)", "txtPROP(2)", "txtPROP(3)", "txtPROP(4)", "txtPROP(5)"},
         [](const shell::Session& s) {
             const std::array<float, 6> v = loads::ReadPropLoads(s.store, 1).Values;
             return Values(v.begin(), v.end());
         },
         "Enter/Add to Table",
         {},
         "Close",
         [](shell::Session& s) { s.DialogResult = 2; }},
        {{load, "", "frmNL_LoadEFF"},
         "txtINTEG(0)",
         "2",
         {"txtREAL(0)"},
         [](const shell::Session& s) { return Values{s.store.ElemForce[2]}; },
         "Define",
         {},
         "Close",
         nonLinear(2)},
        {{load, "", "frmNL_LoadEFF"},
         "txtINTEG(0)",
         "3",
         {"txtREAL(0)"},
         [](const shell::Session& s) { return Values{s.store.ElemStrain[3]}; },
         "Define",
         {},
         "Close",
         nonLinear(1)},
        {{load, "", "frmNL_LoadEFF"},
         "txtINTEG(0)",
         "2",
         {"txtINTEG(1)", "txtREAL(0)"},
         [](const shell::Session& s) {
             const model::ModelStore& st = s.store;
             return Values{st.CDispValue(0, 1), st.CDispValue(1, 1), float(st.CDispNode[1]),
                           float(st.HPlotItemCount)};
         },
         "Define",
         {},
         "Close",
         nonLinear(3)},
    };
    for (const LabelRow& r : loadRows) {
        Run(r);
    }

    GoToTask(design);
    st.MemEffLx[2] = 4, st.MemKx[2] = 0.7f, st.MemEffLy[2] = 2, st.MemKy[2] = 0.85f, st.MemLlb[2] = 1.5f;
    st.MemberDesignFlag[2] = 1;
    for (int k = 1; k <= 4; ++k) {
        st.JointCanData(k, 3) = 0.01f * float(k);
    }
    st.JointCanFlag[3] = 1;
    const std::vector<LabelRow> designRows = {
        {{design, shell::Indexed("mnuMemD", 0), "frmDesPara"},
         "txtNODE(0)",
         "2",
         {"txtNODCORD(0)", "txtNODCORD(1)", "txtNODCORD(2)", "txtNODCORD(3)", "txtNODCORD(4)"},
         [](const shell::Session& s) {
             const model::ModelStore& st = s.store;
             return Values{st.MemEffLx[2], st.MemKx[2], st.MemEffLy[2], st.MemKy[2], st.MemLlb[2]};
         }},
        {{design, shell::Indexed("mnuCanD", 0), "frmJTPara"},
         "txtNODE(0)",
         "3",
         {"txtNODCORD(0)", "txtNODCORD(1)", "txtNODCORD(2)", "txtNODCORD(3)"},
         [](const shell::Session& s) {
             const model::ModelStore& st = s.store;
             return Values{st.JointCanData(1, 3), st.JointCanData(3, 3), st.JointCanData(2, 3),
                           st.JointCanData(4, 3)};
         }},
    };
    for (const LabelRow& r : designRows) {
        Run(r);
    }
    EXPECT_EQ(s().MemberDesignDirty, 0);
    EXPECT_EQ(s().JointDesignDirty, 0);
    EXPECT_EQ(Files(), files);
}

// Values typed first, then the label of an item that holds nothing of the
// window's kind: what was typed stays on show (never the item's zeros), and
// the window is closed without Enter.
TEST_F(TypedLabelsWindow, ALabelWithNothingStoredKeepsWhatWasTyped)
{
    struct KeptRow {
        KitWindow window;
        const char* typed;                                        // a label with nothing stored
        std::vector<std::pair<const char*, const char*>> values;  // box, text typed before the label
    };
    const std::int16_t model = shell::kTaskModelDefinition, load = shell::kTaskLoadDefinition,
                       design = shell::kTaskDesignParameters;
    const KeptRow rows[] = {
        {{model, ModelItem("mnuRests", "&Define/Edit"), "frmRESTRA"}, "2", {}},
        {{load, shell::Indexed("mnuNLOADSI", 0), "frmNODELOAD"}, "3", {{"txtNODCORD(0)", "12.5"}}},
        {{load, shell::Indexed("mnuEPTLDI", 0), "frmPOINTLD"}, "3", {{"txtNODCORD(1)", "-2.5"}}},
        {{load, shell::Indexed("mnuPRTI", 0), "frmPRESS"},
         "3",
         {{"txtNODCORD(0)", "12.5"}, {"txtNODCORD(1)", "3.5"}}},
        {{design, shell::Indexed("mnuMemD", 0), "frmDesPara"}, "2", {{"txtNODCORD(0)", "4.5"}}},
        {{design, shell::Indexed("mnuCanD", 0), "frmJTPara"}, "3", {{"txtNODCORD(1)", "0.6"}}},
    };
    for (const KeptRow& r : rows) {
        SCOPED_TRACE(r.window.form);
        GoToTask(r.window.task);
        WithWindow(r.window, [&](QWidget* w) {
            // The restraint window's rotation about X ticked by hand.
            auto* tick = w->findChild<QCheckBox*>(QStringLiteral("chkREST(3)"));
            if (tick != nullptr) {
                tick->click();
            }
            const bool ticked = tick != nullptr && tick->isChecked();
            for (const auto& [name, text] : r.values) {
                TypeLabel(w, name, text);
            }
            TypeLabel(w, "txtNODE(0)", r.typed);
            for (const auto& [name, text] : r.values) {
                EXPECT_EQ(w->findChild<ui::NumberBox*>(QString::fromLatin1(name))->text(),
                          QString::fromLatin1(text))
                    << name;
            }
            if (tick != nullptr) {
                EXPECT_EQ(tick->isChecked(), ticked);
            }
            w->close();
        });
    }
}

// A label typed one key at a time: its first digits name an item that holds
// values ("1", "2"), which the window shows; the whole label holds nothing,
// and the window gives back what the user had typed, never the first item's
// values for the user to store.
TEST_F(TypedLabelsWindow, ALabelTypedKeyByKeyGivesBackWhatWasTypedWhereTheWholeLabelHoldsNothing)
{
    struct KeyRow {
        KitWindow window;
        const char* typed;                                        // key by key; its first digit holds values
        std::vector<std::pair<const char*, const char*>> values;  // box, text typed before the label
        const char* untick = nullptr;                             // a box the user unticks first
        // A box that must show, once the whole label is typed, what the
        // item of that label gives it (the end node of the typed element).
        std::pair<const char*, const char*> follows = {nullptr, nullptr};
        const char* label = "txtNODE(0)";  // the label box (a list box's text box)
        // Set before the window opens (the command kind of a shared window,
        // the item of the first digits' stored values).
        std::function<void(shell::Session&)> before = {};
    };
    const std::int16_t model = shell::kTaskModelDefinition, load = shell::kTaskLoadDefinition,
                       design = shell::kTaskDesignParameters;
    const KeyRow rows[] = {
        {{model, ModelItem("mnuRests", "&Define/Edit"), "frmRESTRA"}, "199", {}, "chkREST(1)"},
        {{model, ModelItem("mnuNodes", "&Input"), "frmNODEIN"},
         "399",
         {{"txtNODCORD(0)", "50"}, {"txtNODCORD(1)", "7"}}},
        {{model, ModelItem("mnuElems", "&Input/Modify"), "frmELEMIN"}, "399", {{"txtNODE(1)", "5"}}},
        // Element 1 holds offsets; element 12 is none of the model's: the
        // end node box follows it.
        {{model, ModelItem("mnuElems", "&Offsets"), "frmOFFSETS"},
         "12",
         {{"txtNODCORD(0)", "0.5"}, {"txtNODCORD(2)", "-0.75"}},
         nullptr,
         {"txtNODE(1)", "0"}},
        // Couple 1 stands; label 19 is free.
        {{model, ModelItem("mnuSprings", "&Input/Modify - Node to Node"), "frmSPRGIN"},
         "19",
         {{"txtNODE(1)", "4"}, {"txtNODE(2)", "5"}}},
        // Coordinate system 1 is one of the three built in (its values all
        // 0); system 17 is not defined.
        {{model, ModelItem("mnuNodes", "Coord Systems"), "frmCoord"},
         "17",
         {{"txtNODCORD(0)", "2.5"}, {"txtNODCORD(6)", "1.5"}},
         nullptr,
         {nullptr, nullptr},
         "txtNode"},
        {{load, shell::Indexed("mnuNLOADSI", 0), "frmNODELOAD"}, "299", {{"txtNODCORD(0)", "500"}}},
        {{load, shell::Indexed("mnuEPTLDI", 0), "frmPOINTLD"}, "299", {{"txtNODCORD(1)", "-2.5"}}},
        {{load, shell::Indexed("mnuPRTI", 0), "frmPRESS"}, "199", {{"txtNODCORD(0)", "12.5"}}},
        {{design, shell::Indexed("mnuMemD", 0), "frmDesPara"}, "299", {{"txtNODCORD(0)", "4.5"}}},
        {{design, shell::Indexed("mnuCanD", 0), "frmJTPara"}, "399", {{"txtNODCORD(1)", "0.6"}}},
        // Element 1's force, then element 12 holding none.
        {{load, "", "frmNL_LoadEFF"},
         "12",
         {{"txtREAL(0)", "777"}},
         nullptr,
         {nullptr, nullptr},
         "txtINTEG(0)",
         [](shell::Session& s) {
             s.DialogResult = 2;
             s.store.ElemForce[1] = 500;
         }},
        // Code 1's loads, then a code that holds none (in range or not).
        {{load, "", "frmPROPLOADS"},
         "10",
         {{"txtPROP(0)", "5"}, {"txtPROP(1)", "-7"}},
         nullptr,
         {nullptr, nullptr},
         "txtCODE(0)",
         [](shell::Session& s) {
             s.DialogResult = 2;
             s.store.PropUDL(1, 1) = -1000;
             s.store.PropTemp[1] = 20;
             loads::MarkPropTempGiven(s.store, 1, true);
         }},
        {{load, "", "frmPROPLOADS"},
         "199",
         {{"txtPROP(0)", "5"}, {"txtPROP(1)", "-7"}},
         nullptr,
         {nullptr, nullptr},
         "txtCODE(0)",
         [](shell::Session& s) { s.DialogResult = 2; }},
    };
    model::ModelStore& st = mdiStore;
    // Offsets at end 1 of element 1, and a couple, as read from the model.
    {
        model::ElemOffsetRecord offsets;
        offsets.End1DX = 0.25f, offsets.End1DY = -0.125f, offsets.End1DZ = 0.5f;
        st.ElemOffsetCode[1] = model::AccessElemOffsets(st, 1, 1, 1, offsets).Code;
        ASSERT_TRUE(st.CoupleNode1.InRange(1));
        st.CoupleCount = 1;
        st.CoupleNode1[1] = 2, st.CoupleNode2[1] = 3, st.CoupleProp[1] = 1;
        st.ModelModified = 0;
    }
    for (const KeyRow& r : rows) {
        SCOPED_TRACE(r.window.form);
        GoToTask(r.window.task);
        if (r.window.task == load && loads::StoredNodeLoad(st, NodeLoadKind::Force, 1) == std::nullopt) {
            ASSERT_TRUE(shell::InterpretTypedLines(s(), kLoads, false).empty());
            // Held as if read from the case: leaving the task asks nothing.
            st.ModelModified = 0;
        }
        if (r.window.task == design) {
            st.MemEffLx[2] = 4, st.MemberDesignFlag[2] = 1;
            st.JointCanData(2, 3) = 0.25f, st.JointCanFlag[3] = 1;
        }
        if (r.before) {
            r.before(s());
        }
        WithWindow(r.window, [&](QWidget* w) {
            QAbstractButton* tick = nullptr;
            if (r.untick != nullptr) {
                tick = w->findChild<QAbstractButton*>(QString::fromLatin1(r.untick));
                ASSERT_NE(tick, nullptr);
                if (tick->isChecked()) {
                    tick->click();
                }
            }
            for (const auto& [name, text] : r.values) {
                TypeLabel(w, name, text);
            }
            QWidget* label = w->findChild<QWidget*>(QString::fromLatin1(r.label));
            ASSERT_NE(label, nullptr);
            if (auto* list = qobject_cast<QComboBox*>(label)) {
                label = list->lineEdit();
            }
            label->setFocus(Qt::TabFocusReason);
            QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
            QApplication::processEvents();
            // What the user typed, as the boxes hold it once left.
            std::vector<QString> typed;
            for (const auto& [name, text] : r.values) {
                typed.push_back(w->findChild<ui::NumberBox*>(QString::fromLatin1(name))->text());
            }
            const auto asTyped = [&] {
                bool same = tick == nullptr || !tick->isChecked();
                for (std::size_t i = 0; i < typed.size(); ++i) {
                    same = same &&
                           w->findChild<ui::NumberBox*>(QString::fromLatin1(r.values[i].first))->text() ==
                               typed[i];
                }
                return same;
            };
            for (const char* key = r.typed; *key != 0; ++key) {
                QTest::keyClicks(label, QString(QLatin1Char(*key)));
                QApplication::processEvents();
                if (key == r.typed) {
                    EXPECT_FALSE(asTyped()) << "the first digits' item was not shown";
                }
            }
            for (std::size_t i = 0; i < typed.size(); ++i) {
                EXPECT_EQ(w->findChild<ui::NumberBox*>(QString::fromLatin1(r.values[i].first))->text(),
                          typed[i])
                    << r.values[i].first;
            }
            if (tick != nullptr) {
                EXPECT_FALSE(tick->isChecked()) << "the box the user unticked";
            }
            if (r.follows.first != nullptr) {
                EXPECT_EQ(w->findChild<ui::NumberBox*>(QString::fromLatin1(r.follows.first))->text(),
                          QString::fromLatin1(r.follows.second))
                    << r.follows.first;
            }
            w->close();
        });
    }
}

}  // namespace
}  // namespace shelltest
