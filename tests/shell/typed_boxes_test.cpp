// The dialogs of the main window as a user fills them: opened from their menu
// items, every text box typed with a text of letters, blanks and a comma,
// every number box with a number of its kind, the box being edited left by
// the click on the dialog's main button; the action runs and stores what
// was typed. A number box kit that took a text box for a number box would
// refuse the text and keep the dialog from acting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QTest>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "app/loads/forms/frm_selcase.h"
#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "common/model_names.h"
#include "tests/ui/when_shown.h"
#include "ui/cp1252.h"
#include "window_fixture.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;
using shell::Indexed;

constexpr const char* kTyped = "Bridge deck, span 2";
constexpr const char* kStored = "Bridge deck; span 2";  // the files list texts by commas

struct Row {
    const char* dialog;                          // its title
    int task;                                    // mnuTASK index
    const char* item;                            // the menu item that opens it
    std::map<std::string, const char*> numbers;  // a number box (by name) and its value
    const char* button;                          // the main button: its name or caption
    std::function<void(const model::ModelStore&)> check;
};

class TypedBoxes : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        OpenFrameExample();
        // The description dialog itself, as the user meets it.
        mdi->SetDescriptionHook(nullptr);
        // The totals shown after a load case is saved wait on no one here.
        mdi->session().services.Forms["frmTEMP"] = [] {};
    }

    // Types text into box as a user does: the box takes the focus, Ctrl+A
    // selects what it holds, the keys replace it.
    static void TypeInto(ui::NumberBox* box, const QString& text)
    {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }

    // Fills every box of dialog and clicks its main button.
    static void FillAndPress(QWidget& dialog, const Row& r)
    {
        QApplication::setActiveWindow(&dialog);
        for (ui::NumberBox* box : dialog.findChildren<ui::NumberBox*>()) {
            if (!box->isVisibleTo(&dialog) || !box->isEnabled() || box->isReadOnly()) {
                continue;
            }
            const auto n = r.numbers.find(box->objectName().toStdString());
            switch (box->Kind()) {
                case ui::BoxKind::Text:
                    TypeInto(box, QString::fromLatin1(kTyped));
                    break;
                case ui::BoxKind::Whole:
                    TypeInto(box, QString::fromLatin1(n != r.numbers.end() ? n->second : "1"));
                    break;
                case ui::BoxKind::Real:
                    TypeInto(box, QString::fromLatin1(n != r.numbers.end() ? n->second : "2.5"));
                    break;
            }
        }
        // The button by its name, or by its caption.
        QAbstractButton* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(r.button));
        for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
            if (button == nullptr && b->text() == QString::fromLatin1(r.button)) {
                button = b;
            }
        }
        ASSERT_NE(button, nullptr) << r.button;
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

TEST_F(TypedBoxes, EveryTextBoxTakesItsTextAndTheDialogActs)
{
    const Row rows[] = {
        {"Save Model  -  Description",
         1,
         shell::kSave,
         {},
         "Command1(0)",
         [](const model::ModelStore& st) {
             EXPECT_EQ(st.ModelTitle, kStored);
             EXPECT_EQ(st.ModelBy, kStored);
             EXPECT_EQ(st.ModelRef, kStored);
             EXPECT_EQ(st.ModelUnits, kStored);
         }},
        {"Save Load Case",
         2,
         shell::kSave,
         {{"txtCase", "1"}},
         "OK",
         [](const model::ModelStore& st) {
             EXPECT_EQ(st.LoadCaseNo, 1);
             EXPECT_EQ(st.LoadDesc, kStored);
             EXPECT_TRUE(fs::exists(st.ModelPath + ".L1"));
         }},
        {"Retrieve Load Case",
         2,
         shell::kOpen,
         {{"txtCase", "1"}},
         "OK",
         [](const model::ModelStore& st) {
             EXPECT_EQ(st.LoadCaseNo, 1);
             EXPECT_EQ(st.LoadDesc, kStored);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dialog);
        Trigger(Indexed("mnuTASK", r.task));
        std::string title;
        {
            const auto answer = when_shown::WhenModal<QDialog>([&](QDialog& d) {
                title = d.windowTitle().toStdString();
                FillAndPress(d, r);
                // A refused box keeps the dialog open: close it, so that
                // the next row is not stuck behind it.
                if (d.isVisible()) {
                    ADD_FAILURE() << "the dialog stayed open";
                    d.reject();
                }
            });
            Trigger(r.item);
        }
        EXPECT_EQ(title, r.dialog);
        r.check(mdiStore);
    }
}

// Nodes > Coord Systems: "System No" lists its systems as "1  Cylindrical";
// an entry chosen from the list, or completed from a typed "1", is system 1.
TEST_F(TypedBoxes, ACoordinateSystemChosenFromItsListIsActive)
{
    Trigger(Indexed("mnuTASK", 1));
    auto* label = qobject_cast<QLabel*>(mdi->Control(shell::kCsysLabel));
    ASSERT_NE(label, nullptr);
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed ? "completed" : "chosen");
        mdi->session().ShowForm("frmCoord", "Coord Systems");
        QWidget* coord = mdi->inputs().CoordSystems();
        ASSERT_NE(coord, nullptr);
        auto* number = coord->findChild<QComboBox*>(QStringLiteral("txtNode"));
        ASSERT_NE(number, nullptr);
        auto* box = qobject_cast<ui::NumberBox*>(number->lineEdit());
        ASSERT_NE(box, nullptr);
        const int entry = number->findText(QStringLiteral("1  Cylindrical"));
        ASSERT_GE(entry, 0);
        QApplication::setActiveWindow(coord);
        box->setFocus();
        if (completed) {
            // The completion the list offers for a typed "1", taken.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QStringLiteral("1"));
            number->setEditText(number->itemText(entry));
        } else {
            number->setCurrentIndex(entry);
            emit number->activated(entry);
        }
        auto* active = coord->findChild<QAbstractButton*>(QStringLiteral("Command3"));
        ASSERT_NE(active, nullptr);
        ASSERT_TRUE(active->isEnabled());
        QTest::mouseClick(active, Qt::LeftButton);
        EXPECT_EQ(mdiStore.input.ActCsys, 1);
        EXPECT_EQ(label->text(), QStringLiteral("CSys= 1"));
        EXPECT_EQ(box->Number(), 1.0);
        // Back to system 0 for the next pass.
        mdiStore.input.ActCsys = 0;
        coord->close();
    }
}

}  // namespace
}  // namespace shelltest
