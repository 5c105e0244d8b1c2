// Real values typed into every number box of the windows built on the field
// kit, in the forms an engineer types them ("12.5", "2.", "1.5e3", "+3"), in
// the real main window, offscreen, on the portal frame: the window's main
// button stores each value as typed, never a default or a rounded value, and
// no box refuses it. One table: window, texts typed, the values stored.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/loads/load_lists.h"
#include "app/loads/node_load_fields.h"
#include "app/loads/property_load_lines.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "tests/shell/kit_windows.h"
#include "ui/field_kit.h"

namespace shelltest {
namespace {

using StoredValues = std::vector<float>;

// One window's case. The texts are typed in the order of `typed`, and `expected` is compared entry
// by entry with what `stored` returns, so those two must agree in order and length. `untyped`
// comes last with a default, so a row that excuses no box simply leaves it out.
struct TypedRow {
    const char* form;
    // Box name and the text typed into it, in turn.
    std::vector<std::pair<const char*, const char*>> typed;
    const char* button;  // the main button, by name or caption
    // In the order of the reader `stored`, not of typing: in the frmGEOMPROP row 0.2191 is typed
    // second but expected eighth, where the reader returns GeomOD.
    StoredValues expected;
    // Called once the typing and the click are done. An empty result means the entry was not
    // found, and the test reports that as a difference in size.
    std::function<StoredValues(const shell::Session&)> stored;
    // Boxes of the window whose value is not stored by the main button (the
    // count of codes; the element attached, read only when ticked).
    std::set<std::string> untyped = {};
};

// The last entry of a node load list: the node, then its values.
std::function<StoredValues(const shell::Session&)> LastStoredNodeLoad(loads::NodeLoadKind kind)
{
    // `kind` is captured by value because the returned function is kept in the table and runs long
    // after this call has ended.
    return [kind](const shell::Session& s) {
        const model::ModelStore& st = s.store;
        StoredValues out;
        // Entries count from 1 and the walk stops at the first k with no entry. `out` is
        // overwritten on each pass, so the last entry is left; an empty list leaves it empty. For
        // the frmNODELOAD row that gives node 3 followed by its seven values.
        for (int k = 1; auto f = loads::StoredNodeLoad(st, kind, k); ++k) {
            out = {float(f->node)};
            out.insert(out.end(), f->values.begin(), f->values.end());
        }
        return out;
    };
}

// The last entry of an element load list (for the thermal row, element
// `element`): the element, its values, its option.
std::function<StoredValues(const shell::Session&)> LastStoredElemLoad(loads::ElemLoadKind kind,
                                                                      int element = 0)
{
    // An `element` above 0 asks for that one entry directly; the default 0 walks the whole list
    // and keeps its last entry.
    return [kind, element](const shell::Session& s) {
        const model::ModelStore& st = s.store;
        StoredValues out;
        // Assigning `out` first drops the entry read before, so repeated calls do not pile up. The
        // option goes last: it is the closing 0 in the frmUDL row's {2, 12.5, -2, 1500, 0}, which
        // no typed box supplies.
        const auto put = [&out](const loads::ElemLoadFields& f) {
            out = {float(f.element)};
            out.insert(out.end(), f.values.begin(), f.values.end());
            out.push_back(float(f.option));
        };
        if (element > 0) {
            // Here the third argument is the element number, not a place in a list. With no entry
            // for it `out` stays empty and the size check fails the row.
            if (auto f = loads::StoredElemLoad(st, kind, element)) {
                put(*f);
            }
            return out;
        }
        for (int k = 1; auto f = loads::StoredElemLoad(st, kind, k); ++k) {
            put(*f);
        }
        return out;
    };
}

class TypedValuesWindow : public KitWindowFixture {
protected:
    // Finds the window's entry by its form name, comparing the characters and not the pointers,
    // and returns a copy.
    static KitWindow WindowOf(const char* form)
    {
        for (const KitWindow& w : KitWindows()) {
            if (std::string(w.form) == form) {
                return w;
            }
        }
        // ADD_FAILURE records the name and goes on, as a fatal ASSERT cannot be used in a function
        // that returns a value. The caller then receives an entry with default contents.
        ADD_FAILURE() << form;
        return {};
    }
};

TEST_F(TypedValuesWindow, EveryBoxTypedIsStoredAsTyped)
{
    using loads::ElemLoadKind;
    using loads::NodeLoadKind;
    // The rows run in turn on the same session, so what one row stores is still in the model for
    // the rows after it. Keep that in mind when reordering them or changing a node, element or
    // code number.
    const TypedRow rows[] = {
        {"frmNODEIN",
         {{"txtNODE(0)", "+5"},
          {"txtNODCORD(0)", "12.5"},
          {"txtNODCORD(1)", "2."},
          {"txtNODCORD(2)", "1.5e3"}},
         "Command2",
         {1, 12.5f, 2, 1500},
         [](const shell::Session& s) {
             const model::ModelStore& st = s.store;
             // The count is checked before slot 5 is read, so a node that was not added shows as a
             // missing result. The leading 1 expected is the defined flag, not the node number;
             // the typed "+5" is proved by reading at index 5.
             return st.NodeCount >= 5
                        ? StoredValues{float(st.NodeDefined[5] != 0), st.NodeX[5], st.NodeY[5], st.NodeZ[5]}
                        : StoredValues{};
         },
         {"txtNODE(2)"}},
        {"frmELEMIN",
         {{"txtNODE(0)", "+4"},
          {"txtNODE(1)", "1"},
          {"txtNODE(2)", "4."},
          {"txtNODE(3)", "+3"},
          {"txtNODCORD(0)", "12.5"},
          {"txtNODE(4)", "1."},
          {"txtNODE(5)", "+1"},
          {"txtNODE(6)", "0"},
          {"txtNODE(7)", "+1"},
          {"txtNODE(8)", "1."},
          {"txtNODE(11)", "0"},
          {"txtNODE(9)", "0"},
          {"txtNODE(10)", "0"}},
         "Command2(0)",
         {1, 4, 3, 12.5f, 1, 1, 1, 1},
         [](const shell::Session& s) {
             const model::ModelStore& st = s.store;
             // The element number 4 is checked through the index, not as a value. The node,
             // geometry and material numbers and the releases are turned into floats to share one
             // list with the rotation; whole numbers this small convert exactly.
             return st.ElementCount >= 4
                        ? StoredValues{float(st.ElemNode1[4]), float(st.ElemNode2[4]), float(st.ElemNode3[4]),
                                       st.ElemRot[4],          float(st.ElemGeom[4]),  float(st.ElemMat[4]),
                                       float(st.ElemRelZ[4]),  float(st.ElemRelY[4])}
                        : StoredValues{};
         }},
        {"frmMATPROP",
         {{"txtCODE(0)", "+1"},
          {"txtPROP(0)", "2.1e11"},
          {"txtPROP(1)", "0.25"},
          {"txtPROP(2)", "8.5e10"},
          {"txtPROP(3)", "1.15e-5"},
          {"txtPROP(4)", "7.8e3"},
          {"txtPROP(5)", "355."},
          {"txtPROP(15)", "512.5"}},
         "Command2",
         {2.1e11f, 0.25f, 8.5e10f, 1.15e-5f, 7800, 355, 512.5f},
         [](const shell::Session& s) {
             const model::ModelStore& st = s.store;
             // Index 1 is the code typed in txtCODE(0). The seven values come back in the order
             // they were typed.
             return StoredValues{st.MatE[1],       st.MatNu[1],    st.MatG[1],       st.MatAlpha[1],
                                 st.MatDensity[1], st.MatYield[1], st.MatUltimate[1]};
         },
         {"txtCODE(1)"}},
        {"frmGEOMPROP",
         {{"txtCODE(0)", "+1"},
          {"txtPROPD(0)", "0.2191"},
          {"txtPROPD(1)", "8.2e-3"},
          {"txtPROP(0)", "5.42e-3"},
          {"txtPROP(1)", "2.96e-5"},
          {"txtPROP(2)", "3.5e-5"},
          {"txtPROP(3)", "5.92e-5"},
          {"txtPROP(6)", "12.5"},
          {"txtPROP(4)", "2.5e-3"},
          {"txtPROP(5)", "2."},
          {"txtPROPD(2)", "0.1"},
          {"txtPROPD(3)", "-0.05"},
          {"txtPROPD(4)", ".125"},
          {"txtPROPD(5)", "0.05"},
          {"txtPROPD(6)", "-0.1"},
          {"txtPROPD(7)", "2.5e-2"},
          {"txtPROPD(8)", "-0.125"},
          {"txtPROPD(9)", "-.05"},
          // "Desig" opens once a value is typed.
          {"txtCODE(1)", "254."}},
         "Command2",
         {5.42e-3f, 2.96e-5f, 3.5e-5f, 5.92e-5f, 2.5e-3f, 2, 12.5f, 0.2191f, 8.2e-3f, 0.1f, -0.05f, 0.125f,
          0.05f, -0.1f, 0.025f, -0.125f, -0.05f, 254},
         [](const shell::Session& s) {
             const model::ModelStore& st = s.store;
             StoredValues out{st.GeomArea[1],
                              st.GeomIz[1],
                              st.GeomIy[1],
                              st.GeomJ[1],
                              st.GeomShearAreaY[1],
                              st.GeomShearAreaZ[1],
                              st.GeomTorsionStressMod[1],
                              st.GeomOD[1],
                              st.GeomWall[1]};
             // Points count from 1 and each gives Y, then Z, so txtPROPD(2) to txtPROPD(9) are
             // read as four pairs: point 1 is (0.1, -0.05) and point 4 is (-0.125, -0.05). The
             // differing values make a swapped axis or point show up.
             for (int k = 1; k <= 4; ++k) {
                 out.insert(out.end(), {st.GeomStressPtY(k, 1), st.GeomStressPtZ(k, 1)});
             }
             out.push_back(float(st.GeomDesig[1]));
             return out;
         },
         {"txtCODE(2)"}},
        {"frmSPRGPROP",
         {{"txtCODE(0)", "1"},
          {"txtPROP(0)", "12.5"},
          {"txtPROP(1)", "2."},
          {"txtPROP(2)", "1.5e3"},
          {"txtPROP(3)", "2.5e7"},
          {"txtPROP(4)", "0.5"},
          {"txtPROP(5)", "3"},
          {"txtCODE(2)", "+3"},
          {"txtCODE(3)", "2."}},
         "Command2",
         {12.5f, 2, 1500, 2.5e7f, 0.5f, 3, 3, 2},
         [](const shell::Session& s) {
             const model::ModelStore& st = s.store;
             StoredValues out;
             // Without a stored property the list stays empty and the size check reports it.
             // Otherwise the six stiffnesses come first, then the flag and the code, which are the
             // last 3 and 2 expected.
             if (st.CouplePropCount >= 1) {
                 for (int j = 1; j <= 6; ++j) {
                     out.push_back(st.StabStiff(j, 1));
                 }
                 out.push_back(st.StabFlag[1]);
                 out.push_back(st.StabCode[1]);
             }
             return out;
         },
         {"txtCODE(1)"}},
        {"frmNODELOAD",
         {{"txtNODE(0)", "+3"},
          {"txtNODCORD(0)", "12.5"},
          {"txtNODCORD(1)", "2."},
          {"txtNODCORD(2)", "1.5e3"},
          {"txtNODCORD(3)", "-4.25"},
          {"txtNODCORD(4)", "0.5"},
          {"txtNODCORD(5)", "3"},
          {"txtNODCORD(6)", "2.5E2"}},
         "Command2",
         {3, 12.5f, 2, 1500, -4.25f, 0.5f, 3, 250},
         LastStoredNodeLoad(NodeLoadKind::Force)},
        {"frmNODEPRESC",
         {{"txtNODE(0)", "2"},
          {"txtNODCORD(0)", "12.5"},
          {"txtNODCORD(1)", "2."},
          {"txtNODCORD(2)", "1.5e-3"},
          {"txtNODCORD(3)", "-0.25"},
          {"txtNODCORD(4)", ".5"},
          {"txtNODCORD(5)", "1e-2"}},
         "Command2",
         {2, 12.5f, 2, 1.5e-3f, -0.25f, 0.5f, 0.01f},
         LastStoredNodeLoad(NodeLoadKind::Disp)},
        {"frmNoTemp",
         {{"txtNODE(0)", "+4"}, {"txtNODCORD(0)", "12.5"}},
         "Command2",
         {4, 12.5f},
         LastStoredNodeLoad(NodeLoadKind::Temp)},
        {"frmPOINTLD",
         {{"txtNODE(0)", "+2"},
          {"txtNODCORD(0)", "12.5"},
          {"txtNODCORD(1)", "-2."},
          {"txtNODCORD(2)", "1.5e3"},
          {"txtNODCORD(3)", "4.25"},
          {"txtNODCORD(4)", "-0.5"},
          {"txtNODCORD(5)", "3"},
          {"txtNODCORD(6)", "2."}},
         "Command2",
         {2, 12.5f, -2, 1500, 4.25f, -0.5f, 3, 2, 0},
         LastStoredElemLoad(ElemLoadKind::Point)},
        {"frmUDL",
         {{"txtNODE(0)", "+2"},
          {"txtNODCORD(0)", "12.5"},
          {"txtNODCORD(1)", "-2."},
          {"txtNODCORD(2)", "1.5e3"}},
         "Command2",
         {2, 12.5f, -2, 1500, 0},
         LastStoredElemLoad(ElemLoadKind::Uniform)},
        {"frmDISTLDS",
         {{"txtNODE(0)", "+3"},
          {"txtNODCORD(0)", "12.5"},
          {"txtNODCORD(1)", "2."},
          {"txtNODCORD(2)", "-1.5e3"},
          {"txtNODCORD(3)", "-2.5e2"},
          {"txtNODCORD(4)", "0.5"},
          {"txtNODCORD(5)", "3"},
          {"txtNODCORD(6)", ".5"},
          {"txtNODCORD(7)", "2.25"}},
         "Command2",
         {3, 12.5f, 2, -1500, -250, 0.5f, 3, 0.5f, 2.25f, 0},
         LastStoredElemLoad(ElemLoadKind::Dist)},
        {"frmPRESS",
         {{"txtNODE(0)", "+1"},
          {"txtNODCORD(0)", "12.5"},
          {"txtNODCORD(1)", "2.e5"},
          {"txtNODCORD(2)", "-4."},
          {"txtNODCORD(3)", "1.5e3"}},
         "Command2",
         {1, 12.5f, 2e5f, -4, 1500, 0},
         LastStoredElemLoad(ElemLoadKind::Thermal, 1)},
        {"frmPROPLOADS",
         {{"txtCODE(0)", "+1"},
          {"txtPROP(0)", "12.5"},
          {"txtPROP(1)", "-2."},
          {"txtPROP(2)", "1.5e3"},
          {"txtPROP(3)", "2.5E1"},
          {"txtPROP(4)", "3.5e5"},
          {"txtPROP(5)", ".5"}},
         "Enter/Add to Table",
         {12.5f, -2, 1500, 25, 3.5e5f, 0.5f},
         [](const shell::Session& s) {
             // The array is copied into `v` so that both iterators below come from one object; two
             // separate calls could give iterators into two different arrays.
             const std::array<float, 6> v = loads::ReadPropLoads(s.store, 1).Values;
             return StoredValues(v.begin(), v.end());
         }},
        {"frmSCALE",
         {{"txtSCALE(0)", "12.5"},
          {"txtSCALE(1)", "2."},
          {"txtSCALE(2)", "1.5e3"},
          {"txtSCALE(3)", "0.25"},
          {"txtSCALE(4)", "+3"},
          {"txtSCALE(5)", "2.5E-2"},
          {"txtSCALE(6)", "+21"},
          {"txtSCALE(7)", "3."},
          {"txtRelN", "+3"}},
         "Command1(1)",
         {12.5f, 2, 1500, 0.25f, 3, 0.025f, 21, 3, 3},
         [](const shell::Session& s) {
             const results::ResultPlotState& p = s.plot;
             // Only the first six factors belong to boxes of this row, so the rest of the array is
             // left out.
             StoredValues out(p.PlotScaleFactors.begin(), p.PlotScaleFactors.begin() + 6);
             out.insert(out.end(),
                        {float(p.DiagramPoints + 1), float(s.store.view.ETableNumber), float(s.DeflRefNode)});
             return out;
         }},
        {"frmContour",
         {{"txtSCALE(0)", "1.5e3"}, {"txtSCALE(1)", "-12.5"}, {"txtSCALE(2)", "+9"}},
         "Command1(1)",
         {1500, -12.5f, 9},
         [](const shell::Session& s) {
             return StoredValues{s.plot.LegendMax, s.plot.LegendMin, float(s.colours.ContourCount)};
         }},
    };
    for (const TypedRow& r : rows) {
        SCOPED_TRACE(r.form);
        // An ASSERT that fails inside the lambda leaves only the lambda. The comparison below
        // still runs for this row, and the rows after it are still tried.
        WithWindow(WindowOf(r.form), [&](QWidget* w) {
            std::set<std::string> typed;
            for (const auto& [name, text] : r.typed) {
                SCOPED_TRACE(name);
                auto* box = w->findChild<ui::NumberBox*>(QString::fromLatin1(name));
                ASSERT_NE(box, nullptr);
                // The box needs the focus first, so that the Tab at the end really leaves it.
                box->setFocus(Qt::TabFocusReason);
                // Selects the text already shown, so that the typing replaces it; otherwise the
                // new digits would join the old value.
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(box, QString::fromLatin1(text));
                QTest::keyClick(box, Qt::Key_Tab);
                // Checked after the Tab because a box judges its text as it is left. An empty
                // refusal means the text was accepted; otherwise its message is printed.
                EXPECT_TRUE(box->HeldRefusal().isEmpty()) << box->HeldRefusal().toStdString();
                typed.insert(name);
            }
            // Every box the user can type into was typed.
            for (ui::NumberBox* box : w->findChildren<ui::NumberBox*>()) {
                const std::string name = box->objectName().toStdString();
                // This sweep runs after the typing because a value can open another box, as
                // "Desig" does in frmGEOMPROP. Hidden, disabled, read-only and text boxes are
                // passed over, so a number box newly added to a window fails here until its row
                // types it or lists it in `untyped`.
                if (box->isVisible() && box->isEnabled() && !box->isReadOnly() &&
                    box->Kind() != ui::BoxKind::Text && typed.count(name) == 0 &&
                    r.untyped.count(name) == 0) {
                    ADD_FAILURE() << "box " << name << " not typed";
                }
            }
            // The object name is tried first, as for "Command2". Only if that finds nothing does
            // the loop compare captions, as for "Enter/Add to Table", and the first match is kept.
            auto* button = w->findChild<QAbstractButton*>(QString::fromLatin1(r.button));
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                if (button == nullptr && b->text() == QString::fromLatin1(r.button)) {
                    button = b;
                }
            }
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
            // Lets events posted by the click be handled before the session is read.
            QApplication::processEvents();
        });
        const StoredValues stored = r.stored(mdi->session());
        // Skipping the row here also keeps the loop below from indexing past the end of
        // `expected`.
        if (stored.size() != r.expected.size()) {
            ADD_FAILURE() << stored.size() << " values stored, " << r.expected.size() << " typed";
            continue;
        }
        for (std::size_t i = 0; i < stored.size(); ++i) {
            // Allows the few units of float rounding that EXPECT_FLOAT_EQ accepts. The index
            // counts from 0 in the reader's order, so "value 1" in the frmNODEIN row is NodeX.
            EXPECT_FLOAT_EQ(stored[i], r.expected[i]) << "value " << i;
        }
    }
}

// A box whose setting is a whole number refuses a fraction as it is left,
// and the main button stores nothing of it (never the number rounded).
TEST_F(TypedValuesWindow, AFractionInAWholeSettingIsRefusedNotRounded)
{
    struct Refused {
        const char* form;
        const char* box;
        const char* text;
        const char* button;
        std::function<float(const shell::Session&)> stored;
    };
    // Both rows aim at the same setting. The second writes 1.5 with an exponent, so a fraction
    // must be noticed from the value and not only from the plain decimal form.
    const Refused rows[] = {
        {"frmSCALE", "txtSCALE(7)", "2.5", "Command1(1)",
         [](const shell::Session& s) { return float(s.store.view.ETableNumber); }},
        {"frmSCALE", "txtSCALE(7)", "1.5e0", "Command1(1)",
         [](const shell::Session& s) { return float(s.store.view.ETableNumber); }},
    };
    for (const Refused& r : rows) {
        SCOPED_TRACE(std::string(r.form) + " " + r.box + " " + r.text);
        // Taken before the window opens, so the test does not depend on which default the setting
        // has.
        const float before = r.stored(mdi->session());
        WithWindow(WindowOf(r.form), [&](QWidget* w) {
            auto* box = w->findChild<ui::NumberBox*>(QString::fromLatin1(r.box));
            ASSERT_NE(box, nullptr);
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QString::fromLatin1(r.text));
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_FALSE(box->HeldRefusal().isEmpty());
            // The button is clicked although the box holds a refusal, since the point is that the
            // click must not store the number. It is looked up by object name only, so a row here
            // cannot give a caption.
            QTest::mouseClick(w->findChild<QAbstractButton*>(QString::fromLatin1(r.button)), Qt::LeftButton);
            QApplication::processEvents();
        });
        // Exact equality is right here: the same whole number is converted to float both times.
        EXPECT_EQ(r.stored(mdi->session()), before);
        // The window closed is deleted before the next row opens it again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
}  // namespace shelltest
