// The choice list of a click on two coincident nodes, offscreen and modal as
// the pick shows it: "Select" on the second line, Escape, the close box and
// "Disable Multiple Selection" each leave their pick and switch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "app/views/forms/frm_multipick.h"
#include "app/views/view_windows.h"
#include "tests/ui/when_shown.h"
#include "tests/views/pick_fixture.h"
#include "ui/painter_canvas.h"

namespace viewstest {
namespace {

// Fixture that puts nodes 3 and 4 on the same point, so one click finds both, and answers the
// pick's list request with the real dialog instead of a stub.
class MultiPickList : public EntityPickTest {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is built.
        ui::EnsureApplication();
        Node(3, 20, 10, 0);
        Node(4, 20, 10, 0);
        store.NodeLocal(1, 3) = 20;
        store.NodeLocal(2, 3) = 10;
        Ranges();
        pick.ShowList = [this](const std::vector<std::string>& lines) {
            return viewforms::ShowMultiPick(pickSession, lines, nullptr);
        };
    }
    // Picks at the nodes while `act` works the list once it is shown.
    std::int16_t PickWith(std::function<void(viewforms::FrmMultiPick&)> act)
    {
        // The watcher has to be in place before the pick, which does not return until the list
        // closes. Being a named local, it lives through the return, and so does the `act` it
        // refers to.
        const auto watch = when_shown::WhenModal<viewforms::FrmMultiPick>([&](viewforms::FrmMultiPick& list) {
            EXPECT_EQ(list.List()->currentRow(), 0) << "the first line is highlighted";
            act(list);
        });
        return PickNodeAt(21, 11);
    }
};

TEST_F(MultiPickList, EachWayOfClosingGivesItsPick)
{
    struct Row {
        const char* what;
        std::function<void(viewforms::FrmMultiPick&)> act;
        std::int16_t want, multiPickOff;
    };
    // The rows share one session, so the disabling row must stay last: after it no list opens and
    // a later row's `act` would never run.
    const Row rows[] = {
        {"Select on line 2",
         [](viewforms::FrmMultiPick& d) {
             // Down moves from the first line, checked in PickWith, to the second, so Select gives
             // node 4.
             QTest::keyClick(d.List(), Qt::Key_Down);
             QTest::mouseClick(d.SelectButton(), Qt::LeftButton);
         },
         4, 0},
        {"Escape in the list", [](viewforms::FrmMultiPick& d) { QTest::keyClick(d.List(), Qt::Key_Escape); },
         3, 0},
        {"a letter on line 2",
         [](viewforms::FrmMultiPick& d) {
             d.List()->setCurrentRow(1);
             QTest::keyClick(d.List(), Qt::Key_Q);
         },
         4, 0},
        {"Cancel", [](viewforms::FrmMultiPick& d) { QTest::mouseClick(d.CancelButton(), Qt::LeftButton); }, 0,
         0},
        {"close box", [](viewforms::FrmMultiPick& d) { d.close(); }, 0, 0},
        {"Disable Multiple Selection",
         [](viewforms::FrmMultiPick& d) {
             d.DisableBox()->setChecked(true);
             QTest::mouseClick(d.SelectButton(), Qt::LeftButton);
         },
         3, 1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PickWith(r.act), r.want) << r.what;
        // Cancel follows a row that picked 4, so its 0 also shows that the earlier pick is
        // overwritten.
        EXPECT_EQ(pickSession.PickedNode, r.want) << r.what;
        EXPECT_EQ(pickSession.MultiPickOff, r.multiPickOff) << r.what;
        // The menu check is the inverse of the switch: checked at 0, unchecked at 1.
        EXPECT_EQ(pickSession.controls.Checked(views::kMultiPick), r.multiPickOff == 0) << r.what;
    }
    // Switched off: the next pick takes the first node without a list.
    EXPECT_EQ(PickNodeAt(21, 11), 3);
    // That pick had no watcher to close a list, so nothing modal may be open now.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MultiPickList, ShowsItsListAndButtons)
{
    // Built directly and shown without a modal loop, so the test can inspect it while it is open.
    viewforms::FrmMultiPick d(pickSession, {views::NodePickLine(store, 3), views::NodePickLine(store, 4)},
                              nullptr);
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Multiple Selection"));
    EXPECT_TRUE(d.windowFlags() & Qt::Tool);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Equal minimum and maximum sizes keep a Qt window from being resized.
    EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "fixed size";
    EXPECT_EQ(d.List()->font().family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(d.List()->font().pointSize(), 9);
    EXPECT_EQ(d.List()->count(), 2);
    EXPECT_EQ(d.List()->item(0)->text(), QStringLiteral("3     C0    20.0000   10.0000    0.0000"));
    EXPECT_FALSE(d.DisableBox()->isChecked());
    // The picture is saved only when the variable is set; an ordinary run writes no file.
    if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        d.grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/multipick.png"));
    }
    d.close();
}

}  // namespace
}  // namespace viewstest
