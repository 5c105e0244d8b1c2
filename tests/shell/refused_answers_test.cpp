// Answers typed into the boxes of the model dialogs, offscreen: a word, a
// typo or a fraction where a node label stands is refused naming the box,
// the dialog stays open with the text kept in the box to be mended, and
// nothing reaches the model; a decimal comma is read as in every real box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "app/edit/forms/frm_checkmod.h"
#include "app/input/forms/element_windows.h"
#include "app/input/forms/frm_solidin.h"
#include "app/input/forms/input_windows.h"
#include "app/input/forms/model_tool_windows.h"
#include "app/input/forms/support_windows.h"
#include "app/shell/forms/frm_mdi.h"
#include "tests/common/refused_fields.h"
#include "tests/shell/window_fixture.h"
#include "ui/field_kit.h"

namespace shelltest {
namespace {

using shell::Indexed;

class RefusedAnswers : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortalInView();
    }

    // Types text into the box `name` of dialog as a user does.
    static QLineEdit* TypeInto(QWidget* dialog, const char* name, const QString& text)
    {
        auto* box = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
        if (auto* combo = dialog->findChild<QComboBox*>(QString::fromLatin1(name)); box == nullptr && combo) {
            box = combo->lineEdit();
        }
        if (box == nullptr) {
            ADD_FAILURE() << name;
            return nullptr;
        }
        QApplication::setActiveWindow(dialog);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        return box;
    }

    // What the model holds of nodes, elements, restraints and couples.
    std::string Model() const
    {
        std::string out = std::to_string(mdiStore.NodeCount) + "/" + std::to_string(mdiStore.ElementCount) +
                          "/" + std::to_string(mdiStore.RestCount) + "/" +
                          std::to_string(mdiStore.CoupleCount) + "/" +
                          std::to_string(mdiStore.CoordSysTable(8, 9)) + ":";
        for (int e = 1; e <= mdiStore.ElementCount; ++e) {
            out += " " + std::to_string(mdiStore.ElemType[e]) + "," + std::to_string(mdiStore.ElemNode1[e]) +
                   "," + std::to_string(mdiStore.ElemNode2[e]);
        }
        return out;
    }
};

// One row a dialog: how it opens, the box that gets the refused field (typed
// within `pattern` at its "%1"), the good answers of its other boxes, the
// button that acts, and the name its refusal must give.
struct Row {
    const char* dialog;
    std::function<QWidget*()> open;
    const char* box;
    const char* pattern;
    std::vector<std::pair<const char*, const char*>> others;
    const char* button;
    const char* named;
    bool picture;  // a picture of the dialog with its refused box is taken
};

TEST_F(RefusedAnswers, AFieldThatIsNoLabelIsRefusedNamingItsBox)
{
    const std::vector<Row> rows = {
        {"Solid Element Definition",
         [this] {
             Trigger(Indexed("mnuSolids", 0));
             return mdi->elements().SolidInput();
         },
         "txtConn",
         "1 %1 3 4",
         {},
         "Command2(0)",
         "\"Nodal Connectivity\"",
         true},
        {"Restraints",
         [this] {
             Trigger(Indexed("mnuRests", 0));
             return mdi->supports().Restraints();
         },
         "txtNODE(0)",
         "%1",
         {},
         "Command2",
         "Node",
         false},
        {"Couple Input/Modify",
         [this] {
             Trigger(Indexed("mnuSprings", 0));
             return mdi->supports().CoupleInput();
         },
         "txtNODE(1)",
         "%1",
         {{"txtNODE(2)", "3"}},
         "Command2(0)",
         "Node1",
         false},
        {"Cables/Catenary Definition",
         [this] {
             Trigger(Indexed("mnuElems", 15));
             return mdi->modelTools().Cables();
         },
         "txtNODE(1)",
         "%1",
         {{"txtNODE(0)", "2"}, {"txtNODCORD(0)", "4.4"}, {"txtNODCORD(1)", "10"}},
         "Command1(1)",
         "No of Sub Elems",
         false},
        {"Coord Systems",
         [this] {
             mdi->session().ShowForm("frmCoord", "Coord Systems");
             return mdi->inputs().CoordSystems();
         },
         "Combo1",
         "%1",
         {{"txtNode", "8"}},
         "Command2",
         "Coord Type",
         true},
        {"Model Checks",
         [this] {
             mdi->session().ShowForm("frmCheckMod", "Model Checking");
             return editforms::CheckForm();
         },
         "txtNODE(0)",
         "%1",
         {},
         "Command1(0)",
         "Add to Group No",
         false},
    };
    mdiStore.BeamType[2] = 15;  // a cable, so that a sub-element count is all the generation waits for
    for (const Row& r : rows) {
        for (const testing_support::RefusedField& f : testing_support::kRefusedFields) {
            SCOPED_TRACE(std::string(r.dialog) + " | " + f.text);
            QWidget* dialog = r.open();
            ASSERT_NE(dialog, nullptr);
            for (const auto& [name, text] : r.others) {
                TypeInto(dialog, name, QString::fromLatin1(text));
            }
            QString told;
            for (ui::NumberBox* b : dialog->findChildren<ui::NumberBox*>()) {
                QObject::connect(b, &ui::NumberBox::Refused, dialog, [&told](const QString& m) { told = m; });
            }
            const std::size_t messages = prompter.Messages().size();
            const std::string before = Model();
            const QString typed = QString::fromLatin1(r.pattern).arg(QString::fromLatin1(f.text));
            QLineEdit* box = TypeInto(dialog, r.box, typed);
            ASSERT_NE(box, nullptr);
            Press(dialog, r.button);
            if (prompter.Messages().size() > messages) {
                told = QString::fromStdString(prompter.Messages().back());
            }
            EXPECT_TRUE(told.contains(QString::fromLatin1(r.named))) << told.toStdString();
            EXPECT_EQ(Model(), before);
            EXPECT_TRUE(dialog->isVisible());
            // Every box keeps the refused text to mend.
            EXPECT_EQ(box->text(), typed);
            if (r.picture) {
                PictureWithDialog(dialog, "refused_connectivity.png");
            }
            // The refusal of the box, disconnected for the next row.
            for (ui::NumberBox* b : dialog->findChildren<ui::NumberBox*>()) {
                QObject::disconnect(b, &ui::NumberBox::Refused, dialog, nullptr);
            }
        }
    }
}

// The same boxes with answers they take: the dialogs act. A decimal comma in
// a real box is read as a decimal point.
TEST_F(RefusedAnswers, GoodAnswersAndADecimalCommaAreTaken)
{
    const int elements = mdiStore.ElementCount;
    Trigger(Indexed("mnuSolids", 0));
    QWidget* solid = mdi->elements().SolidInput();
    ASSERT_NE(solid, nullptr);
    TypeInto(solid, "txtConn", QStringLiteral("1 4 3 2"));
    Press(solid, "Command2(0)");
    ASSERT_EQ(mdiStore.ElementCount, elements + 1);
    EXPECT_EQ(mdiStore.ElemNodes(2, elements + 1), 4);

    Trigger(Indexed("mnuRests", 0));
    QWidget* restraints = mdi->supports().Restraints();
    ASSERT_NE(restraints, nullptr);
    const int rests = mdiStore.RestCount;
    TypeInto(restraints, "txtNODE(0)", QStringLiteral("2"));
    Press(restraints, "Command2");
    EXPECT_EQ(mdiStore.RestCount, rests + 1);

    mdiStore.BeamType[2] = 15;
    Trigger(Indexed("mnuElems", 15));
    QWidget* cables = mdi->modelTools().Cables();
    ASSERT_NE(cables, nullptr);
    const int before = mdiStore.ElementCount;
    TypeInto(cables, "txtNODE(0)", QStringLiteral("2"));
    TypeInto(cables, "txtNODCORD(0)", QStringLiteral("4,4"));
    TypeInto(cables, "txtNODCORD(1)", QStringLiteral("10"));
    TypeInto(cables, "txtNODE(1)", QStringLiteral("10"));
    Press(cables, "Command1(1)");
    EXPECT_GT(mdiStore.ElementCount, before);  // the chain of sub-elements

    Trigger(Indexed("mnuNodes", 0));
    QWidget* nodes = mdi->inputs().NodeInput();
    ASSERT_NE(nodes, nullptr);
    const int count = mdiStore.NodeCount;
    TypeInto(nodes, "txtNODE(0)", QString::number(count + 1));
    TypeInto(nodes, "txtNODCORD(0)", QStringLiteral("2,5"));
    TypeInto(nodes, "txtNODCORD(1)", QStringLiteral("0,01"));
    TypeInto(nodes, "txtNODCORD(2)", QStringLiteral("0"));
    Press(nodes, "Command2");
    ASSERT_EQ(mdiStore.NodeCount, count + 1);
    EXPECT_EQ(mdiStore.NodeX[count + 1], 2.5f);
    EXPECT_EQ(mdiStore.NodeY[count + 1], 0.01f);
}

}  // namespace
}  // namespace shelltest
