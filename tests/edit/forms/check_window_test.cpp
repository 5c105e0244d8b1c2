// The model check dialog in the main window: TASK > "Model Checking" on a
// portal frame with a zero-length member and a doubled beam, "Run Check" with
// a group, the findings listed and drawn over the view, the groups set.
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTest>

#include <string>
#include <vector>

#include "app/edit/forms/frm_checkmod.h"
#include "app/session/colour_scheme.h"
#include "app/session/controls.h"
#include "app/shell/model_menus.h"
#include "app/views/forms/view_window.h"
#include "tests/shell/window_fixture.h"
#include "ui/cp1252.h"

namespace {

using shelltest::PixelsOf;

class CheckWindow : public shelltest::WindowFixture {};

TEST_F(CheckWindow, MenuRunsTheChecksOverTheActiveView)
{
    const std::string model = BuildModel(
        std::string(KESTRAV_SOURCE_DIR) + "/tests/edit/forms/fixtures/check_frame.mdl", "check_frame");
    ASSERT_TRUE(mdi->StartUp(model + ".XYZ", Paths()));
    Trigger(shell::Indexed("mnuTASK", 1));
    mdi->resize(900, 700);
    mdi->show();
    QApplication::processEvents();
    shellforms::ViewWindow* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);

    const shell::Colour highlight = mdi->session().colours.PenHighlight.Value;
    const QRgb pen = qRgb(highlight & 0xFF, (highlight >> 8) & 0xFF, (highlight >> 16) & 0xFF);
    const int before = PixelsOf(view->grab().toImage(), pen);

    mdiStore.ModelModified = 0;
    Trigger(shell::kModelCheckItem);
    editforms::FrmCheckMod* d = editforms::CheckForm();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    d->Check1[1]->setChecked(true);
    d->Check1[3]->setChecked(true);
    d->txtNODE->selectAll();
    QTest::keyClicks(d->txtNODE, QStringLiteral("4"));
    d->runButton->click();
    QApplication::processEvents();

    std::vector<std::string> listed;
    for (int i = 0; i < d->List1->count(); ++i) {
        listed.push_back(ui::ToWindows1252(d->List1->item(i)->text()));
    }
    EXPECT_EQ(listed,
              (std::vector<std::string>{"Element Zero Length Check", "** E 4 has zero length",
                                        "Element Zero Length Check Completed", " ",
                                        "Coincident Element Check", "** E2 is coincident",
                                        "** E5 is coincident", "Coincident Element Check Completed", " "}));
    EXPECT_EQ(mdiStore.ElemGroup[2], 4);
    EXPECT_EQ(mdiStore.ElemGroup[5], 4);
    EXPECT_EQ(mdiStore.ElemGroup[4], 0);
    EXPECT_EQ(mdiStore.ModelModified, 0);

    // The coincident pair drawn in the highlight pen over the picture (white
    // on the black background of the screen scheme).
    const QImage shown = view->grab().toImage();
    EXPECT_GT(PixelsOf(shown, pen), before + 20);

    // The group changes are one step of the journal: "Undo" puts both back,
    // "Re-do" sets them again.
    auto press = [this](int index) {
        auto* b = qobject_cast<QAbstractButton*>(mdi->Control(shell::Indexed("cmdTOOLe", index)));
        ASSERT_NE(b, nullptr);
        b->click();
    };
    press(1);
    EXPECT_EQ(mdiStore.ElemGroup[2], 0);
    EXPECT_EQ(mdiStore.ElemGroup[5], 0);
    press(0);
    EXPECT_EQ(mdiStore.ElemGroup[2], 4);
    EXPECT_EQ(mdiStore.ElemGroup[5], 4);

    // Written with the group set and read back from it.
    shell::Session& s = mdi->session();
    s.CurGroupSet = 1;
    ASSERT_TRUE(s.services.GroupSetFile(1));
    mdiStore.ElemGroup[2] = mdiStore.ElemGroup[5] = 0;
    ASSERT_TRUE(s.services.GroupSetFile(0));
    EXPECT_EQ(mdiStore.ElemGroup[2], 4);
    EXPECT_EQ(mdiStore.ElemGroup[5], 4);
    EXPECT_EQ(mdiStore.ElemGroup[4], 0);

    // One instance; the unloading of all forms closes it.
    Trigger(shell::kModelCheckItem);
    EXPECT_EQ(editforms::CheckForm(), d);
    mdi->UnloadForms();
    EXPECT_EQ(editforms::CheckForm(), nullptr);
}

}  // namespace
