// Node translation in the real main window, offscreen: the portal frame open
// in the Model Definition task, Nodes > "Translate" applied to a label range
// and accepted, "Undo" and "Re-do" of the side bar, the model saved and the
// moved nodes read back from the saved set by the dump program; the node copy
// tool window opened from its menu beside it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <string>

#include "app/input/forms/frm_copy.h"
#include "app/input/forms/frm_trans.h"
#include "app/input/forms/transform_windows.h"
#include "app/session/controls.h"
#include "app/session/operations.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/views/forms/frm_selrange.h"
#include "tests/props/forms/forms_fixture.h"
#include "tests/shell/window_fixture.h"
#include "ui/field_kit.h"

namespace shelltest {
namespace {

using shell::Indexed;

class TransformWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortalDefining();
    }
    // The dialog alone, when pictures are asked for.
    static void Picture(QWidget* dialog, const char* name)
    {
        if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
            QApplication::processEvents();
            dialog->grab().save(QString::fromLocal8Bit(out) + QLatin1Char('/') + QString::fromLatin1(name));
        }
    }
};

TEST_F(TransformWindow, TranslateARangeFromTheMenuAndSave)
{
    shell::SelectMethod(mdi->session(), shell::kSelectLabel);
    Trigger(Indexed("mnuNodes", 7));
    inputforms::FrmTRANS* d = mdi->transforms().Translation();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    props_test::TypeAndLeave(d, "txtNODCORD(0)", "1.5");
    props_test::TypeAndLeave(d, "txtNODCORD(1)", "2");
    Picture(d, "node_translation.png");

    // "Select By" nodes 2 to 3, then "Accept Changes".
    QTimer::singleShot(0, [] {
        auto* r = qobject_cast<viewforms::FrmSelRange*>(QApplication::activeModalWidget());
        ASSERT_NE(r, nullptr);
        r->Box(0)->selectAll();
        QTest::keyClicks(r->Box(0), QStringLiteral("2"));
        r->Box(1)->selectAll();
        QTest::keyClicks(r->Box(1), QStringLiteral("3"));
        r->OkButton()->click();
    });
    prompter.QueueAnswer(common::Answer::Ok);
    d->findChild<QAbstractButton*>(QStringLiteral("Command2"))->click();
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(mdiStore.NodeX[2], 1.5f);
    EXPECT_FLOAT_EQ(mdiStore.NodeY[2], 5);
    EXPECT_FLOAT_EQ(mdiStore.NodeX[3], 5.5f);
    EXPECT_FLOAT_EQ(mdiStore.NodeX[1], 0);

    PressToolButton(Indexed("cmdTOOLe", 1));
    EXPECT_FLOAT_EQ(mdiStore.NodeX[3], 4);
    EXPECT_FLOAT_EQ(mdiStore.NodeY[2], 3);
    PressToolButton(Indexed("cmdTOOLe", 0));
    EXPECT_FLOAT_EQ(mdiStore.NodeX[3], 5.5f);

    // The node copy tool window beside it.
    Trigger(Indexed("mnuNodes", 4));
    inputforms::FrmCOPY* copy = mdi->transforms().NodeCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isVisible());
    Picture(copy, "node_copy.png");

    Trigger(shell::kSave);
    EXPECT_EQ(mdiStore.ModelModified, 0);
    const std::string dump = DumpSavedModel();
    EXPECT_NE(dump.find("Node 2: defined 2 xyz 1.5 5 0 csys 0 local 1.5 5 0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Node 3: defined 3 xyz 5.5 5 0 csys 0 local 5.5 5 0"), std::string::npos) << dump;
}

}  // namespace
}  // namespace shelltest
