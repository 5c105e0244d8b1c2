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
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/input/forms/input_windows.h"
#include "app/loads/forms/frm_selcase.h"
#include "app/model/files/named_sets.h"
#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "common/model_names.h"
#include "common/text.h"
#include "tests/ui/when_shown.h"
#include "ui/cp1252.h"
#include "window_fixture.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;
using shell::Indexed;

constexpr const char* kTyped = "Bridge deck, span 2";
constexpr const char* kStored = "Bridge deck; span 2";  // the files list texts by commas

// A dialog of a row: its title, the values of its number boxes (by name;
// the others take a number of their kind) and the buttons clicked in turn
// once every box is filled. The last button acts, or opens the next dialog
// of the row; a dialog that stays open after the one it opened has acted is
// closed with `close`.
struct Dialog {
    const char* title;
    std::map<std::string, const char*> numbers;
    std::vector<const char*> buttons;  // by name or caption
    const char* close = nullptr;
};

struct Row {
    int task;                     // mnuTASK index
    std::string item;             // the menu item that opens the first dialog
    std::vector<Dialog> dialogs;  // each opened from the one before
    std::function<void(const model::ModelStore&)> check;
};

// The lines of text file path, without their line ends.
std::vector<std::string> LinesOf(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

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

    // Fills every box of dialog.
    static void Fill(QWidget& dialog, const Dialog& r)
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
    }

    // A click on the button of dialog named, or captioned, name.
    static void Click(QWidget& dialog, const char* name)
    {
        QAbstractButton* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
        for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
            if (button == nullptr && b->text() == QString::fromLatin1(name)) {
                button = b;
            }
        }
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Answers dialog `at` of row r and, from its last button, the ones after
    // it; the title of each dialog answered is added to titles.
    [[nodiscard]] static when_shown::Watch Answer(const Row& r, std::size_t at,
                                                  std::vector<std::string>& titles)
    {
        return when_shown::WhenModal<QDialog>([&r, at, &titles](QDialog& d) {
            const Dialog& step = r.dialogs[at];
            titles.push_back(d.windowTitle().toStdString());
            Fill(d, step);
            for (std::size_t b = 0; b + 1 < step.buttons.size(); ++b) {
                Click(d, step.buttons[b]);
            }
            if (at + 1 < r.dialogs.size()) {
                const auto next = Answer(r, at + 1, titles);
                Click(d, step.buttons.back());
            } else {
                Click(d, step.buttons.back());
            }
            if (d.isVisible() && step.close != nullptr) {
                Click(d, step.close);
            }
            // A refused box keeps the dialog open: close it, so that the
            // next row is not stuck behind it.
            if (d.isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                d.reject();
            }
        });
    }
};

TEST_F(TypedBoxes, EveryTextBoxTakesItsTextAndTheDialogActs)
{
    const Row rows[] = {
        {1,
         shell::kSave,
         {{"Save Model  -  Description", {}, {"Command1(0)"}}},
         [](const model::ModelStore& st) {
             EXPECT_EQ(st.ModelTitle, kStored);
             EXPECT_EQ(st.ModelBy, kStored);
             EXPECT_EQ(st.ModelRef, kStored);
             EXPECT_EQ(st.ModelUnits, kStored);
         }},
        {2,
         shell::kSave,
         {{"Save Load Case", {{"txtCase", "1"}}, {"OK"}}},
         [](const model::ModelStore& st) {
             EXPECT_EQ(st.LoadCaseNo, 1);
             EXPECT_EQ(st.LoadDesc, kStored);
             EXPECT_TRUE(fs::exists(st.ModelPath + ".L1"));
         }},
        {2,
         shell::kOpen,
         {{"Retrieve Load Case", {{"txtCase", "1"}}, {"OK"}}},
         [](const model::ModelStore& st) {
             EXPECT_EQ(st.LoadCaseNo, 1);
             EXPECT_EQ(st.LoadDesc, kStored);
         }},
        // Comb > Create Case Comb: case 1 added with its factor, then saved
        // as combination 2 under the typed title.
        {2,
         Indexed(shell::kCombItem, 0),
         {{"Load Case Combination", {{"txtCase", "1"}}, {"Add to Comb", "Save"}, "Command3"},
          {"Save Load Case Combination", {{"txtCase", "2"}}, {"OK"}}},
         [](const model::ModelStore& st) {
             EXPECT_EQ(
                 common::Trim(loads::ReadNamedSet(st.ModelPath, loads::kCombinationIndex, 2).Description),
                 kStored);
             // The count, case 1 with its factor, the title.
             const std::vector<std::string> lines = LinesOf(st.ModelPath + ".C2");
             ASSERT_EQ(lines.size(), 3u);
             EXPECT_EQ(lines.back(), kStored);
         }},
        // Comb > Create Results SET: results case 1 added, then saved as
        // SET 3 under the typed title.
        {5,
         Indexed(shell::kCombItem, 2),
         {{"Processed Results SETs", {{"txtCASE", "1"}}, {"Add to SET", "Save"}, "Command3"},
          {"Save Results SET", {{"txtCase", "3"}}, {"OK"}}},
         [](const model::ModelStore& st) {
             EXPECT_EQ(common::Trim(loads::ReadNamedSet(st.ModelPath, loads::kResultSetIndex, 3).Description),
                       kStored);
             // The title, then case 1.
             EXPECT_EQ(LinesOf(st.ModelPath + ".Q3"), (std::vector<std::string>{kStored, "1"}));
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dialogs.front().title);
        Trigger(Indexed("mnuTASK", r.task));
        std::vector<std::string> titles;
        {
            const auto answer = Answer(r, 0, titles);
            Trigger(r.item);
        }
        std::vector<std::string> expected;
        for (const Dialog& d : r.dialogs) {
            expected.emplace_back(d.title);
        }
        EXPECT_EQ(titles, expected);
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
