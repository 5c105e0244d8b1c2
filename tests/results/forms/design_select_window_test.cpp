// "Select" of the member design dialog in the main window, offscreen: the
// portal frame in the Design Parameters task, MemDesign > Define/Edit, a
// length typed, the selection method chosen on the side bar and "Select"
// pressed; the chosen members get the length in the saved member design file
// and no other member does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/results/forms/design_dialogs.h"
#include "app/session/controls.h"
#include "app/session/operations.h"
#include "app/shell/tasks.h"
#include "app/views/forms/frm_selrange.h"
#include "tests/shell/window_fixture.h"
#include "tests/ui/when_shown.h"

namespace designtest {
namespace {

using resultsforms::FrmDesignParams;
using shell::Indexed;

class DesignSelectWindow : public shelltest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortal();
        mdi->resize(900, 700);
        mdi->show();
        Trigger(Indexed("mnuTASK", 3));
        ASSERT_EQ(S().TaskMode, shell::kTaskDesignParameters);
        QApplication::processEvents();
    }
    shell::Session& S() { return mdi->session(); }

    // Define/Edit with Lz typed, the side bar's selection method `method`.
    FrmDesignParams* Define(const char* lz, std::int16_t method)
    {
        auto* option = qobject_cast<QAbstractButton*>(mdi->Control(Indexed("optGROUP", method)));
        EXPECT_NE(option, nullptr);
        if (option != nullptr) {
            option->click();
        }
        EXPECT_EQ(mdiStore.input.SelectMode, method);
        Trigger(Indexed("mnuMemD", 0));
        auto* d = mdi->findChild<FrmDesignParams*>();
        EXPECT_NE(d, nullptr);
        if (d != nullptr) {
            Enter(d->txtNODCORD[0], lz);
        }
        return d;
    }
    static void Enter(ui::NumberBox* box, const char* text)
    {
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
        box->Commit();
    }
    static void Select(FrmDesignParams* d)
    {
        d->Command3->click();
        QApplication::processEvents();
    }

    // Lz of every member in the saved member design file.
    std::map<int, float> SavedLz()
    {
        Trigger(shell::kSave);
        std::map<int, float> lz;
        std::ifstream in(mdiStore.ModelPath + ".ELN", std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("ME,", 0) == 0) {
                lz[std::stoi(line.substr(3, 8))] = std::stof(line.substr(11, 9));
            }
        }
        return lz;
    }
};

TEST_F(DesignSelectWindow, SelectStoresOnTheMembersOfTheRangeTheGroupAndThePick)
{
    // A label range: members 2 and 3, after "Accept Changes".
    FrmDesignParams* d = Define("5", shell::kSelectLabel);
    ASSERT_NE(d, nullptr);
    {
        const auto range = when_shown::WhenModal<viewforms::FrmSelRange>([](viewforms::FrmSelRange& r) {
            Enter(r.Box(0), "2");
            Enter(r.Box(1), "3");
            r.OkButton()->click();
        });
        Select(d);
    }
    EXPECT_TRUE(Asked("Accept Changes"));
    EXPECT_EQ(SavedLz(), (std::map<int, float>{{2, 5.0f}, {3, 5.0f}}));

    // A group: member 1 alone is in group 4.
    mdiStore.ElemGroup[1] = 4;
    d = Define("6", shell::kSelectGroup);
    ASSERT_NE(d, nullptr);
    {
        const auto group = when_shown::WhenModal<viewforms::FrmSelRange>([](viewforms::FrmSelRange& r) {
            Enter(r.Box(3), "4");
            r.OkButton()->click();
        });
        Select(d);
    }
    EXPECT_EQ(SavedLz(), (std::map<int, float>{{1, 6.0f}, {2, 5.0f}, {3, 5.0f}}));

    // "Visual": Select asks for a pick, and the beam picked in the view (member
    // 2, from (0, 3) to (4, 3)) takes the value at once.
    d = Define("7", shell::kSelectPick);
    ASSERT_NE(d, nullptr);
    Select(d);
    EXPECT_EQ(S().PickState[0], shell::kPickElem);
    EXPECT_EQ(S().StatusPrompt, "Ele Des Para Defn - Pick Element");
    PictureWithDialog(d, "design_select_pick.png");
    QWidget* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);
    ClickModelPoint(view, 2, 3, 0);
    EXPECT_FLOAT_EQ(mdiStore.MemEffLx[2], 7.0f);
    for (const std::string& m : prompter.Messages()) {
        EXPECT_EQ(m.find("not available"), std::string::npos) << m;
    }
    EXPECT_EQ(SavedLz(), (std::map<int, float>{{1, 6.0f}, {2, 7.0f}, {3, 5.0f}}));
}

TEST_F(DesignSelectWindow, TheMembersOfARangeShowWhileAcceptChangesAsks)
{
    // The view as the question is put, and the answers of the test.
    struct Watching : common::ScriptedPrompter {
        common::Answer Ask(const std::string& text, const std::string& title, common::Buttons buttons,
                           common::Icon icon, std::optional<common::Answer> answer) override
        {
            if (text == "Accept Changes" && asked) {
                asked();
            }
            return ScriptedPrompter::Ask(text, title, buttons, icon, answer);
        }
        std::function<void()> asked;
    } watching;
    mdi->SetPrompter(&watching);
    QWidget* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);
    const shell::Colour colour = S().colours.PenHighlight.Value;
    const QRgb pen = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    const int before = shelltest::PixelsOf(view->grab().toImage(), pen);
    int asking = -1;
    QImage shown;
    watching.asked = [&] {
        shown = view->grab().toImage();
        asking = shelltest::PixelsOf(shown, pen);
    };
    // All three members, declined and then accepted: shown while asked,
    // drawn plain again after either answer.
    for (const common::Answer answer : {common::Answer::Cancel, common::Answer::Ok}) {
        SCOPED_TRACE(answer == common::Answer::Ok ? "OK" : "Cancel");
        FrmDesignParams* d = Define("5", shell::kSelectAll);
        ASSERT_NE(d, nullptr);
        watching.QueueAnswer(answer);
        asking = -1;
        Select(d);
        EXPECT_GT(asking, before + 100) << "the members drawn in the highlight pen";
        EXPECT_LE(shelltest::PixelsOf(view->grab().toImage(), pen), before) << "the highlight cleared";
    }
    EXPECT_FLOAT_EQ(mdiStore.MemEffLx[1], 5.0f);
    EXPECT_FLOAT_EQ(mdiStore.MemEffLx[3], 5.0f);
    if (const char* dir = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        shown.save(QString::fromLocal8Bit(dir) + QStringLiteral("/design_range_asked.png"));
    }
}

}  // namespace
}  // namespace designtest
