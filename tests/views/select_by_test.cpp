// "Select By" offscreen: what the boxes may hold at OK (whole numbers of 16
// bits, labels from 1, an increment other than 0; a refused box keeps the
// dialog open with a message) and the maximum label of couple commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "app/shell/batch.h"
#include "app/views/forms/frm_selrange.h"
#include "app/views/select_by.h"
#include "tests/views/views_fixture.h"
#include "ui/painter_canvas.h"

namespace viewstest {
namespace {

using viewforms::FrmSelRange;
using viewforms::RangeRequest;

// Drives the range dialog with simulated keys and clicks: a test builds a FrmSelRange from a
// RangeRequest, fills boxes by index, presses OK, then compares the prompter's messages with the
// dialog's Answer. The last test needs no input and checks how the session's entity and task, and
// the request's fields, decide whether couples are counted. The prompter belongs to the fixture,
// so messages add up across the dialogs of one test but start empty in the next.
class SelectBy : public ::testing::Test {
protected:
    void SetUp() override { ui::EnsureApplication(); }
    static void Type(FrmSelRange& d, int i, const QString& text)
    {
        d.Box(i)->setFocus();
        // Selecting everything first makes the typed keys replace the box's starting value instead
        // of adding to it.
        d.Box(i)->selectAll();
        // An empty string sends no keys, so the selected text has to be deleted with Backspace to
        // leave the box empty.
        if (text.isEmpty()) {
            QTest::keyClick(d.Box(i), Qt::Key_Backspace);
        }
        QTest::keyClicks(d.Box(i), text);
    }
    common::ScriptedPrompter prompter;
};

TEST_F(SelectBy, RefusedBoxesKeepTheDialogOpen)
{
    struct Row {
        int box;
        const char* text;
        bool paste;  // set as pasted text (the key filter does not see it)
        const char* message;
    };
    // The -40000 row needs a range check before narrowing: wrapped to 16 bits it would become
    // 25536, a valid increment.
    const Row rows[] = {
        {2, "0", false, "Increment must be a whole number from -32768 to 32767, not 0"},
        {2, "0.4", false, "Increment must be a whole number from -32768 to 32767, not 0"},
        {0, "0", false, "First Label must be a whole number from 1 to 32767"},
        {0, "-3", false, "First Label must be a whole number from 1 to 32767"},
        {0, "", false, "First Label must be a whole number from 1 to 32767"},
        {0, ".", false, "First Label must be a whole number from 1 to 32767"},
        {1, "", false, "Last Label must be a whole number from 1 to 32767"},
        {0, "4x", true, "First Label must be a whole number from 1 to 32767"},
        {2, "-40000", false, "Increment must be a whole number from -32768 to 32767, not 0"},
    };
    for (const Row& r : rows) {
        // A new dialog for each row keeps one row's refused text out of the next.
        FrmSelRange d(RangeRequest{3, 1, 20, 9}, prompter, nullptr);
        d.show();
        if (r.paste) {
            d.Box(r.box)->setText(QString::fromLatin1(r.text));
        } else {
            Type(d, r.box, QString::fromLatin1(r.text));
        }
        const std::size_t before = prompter.Messages().size();
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        // Exactly one new message is expected; the assert also stops the test before back() could
        // read an empty list.
        ASSERT_EQ(prompter.Messages().size(), before + 1) << r.text;
        EXPECT_EQ(prompter.Messages().back(), r.message) << r.text;
        EXPECT_TRUE(d.isVisible()) << r.text;
        EXPECT_FALSE(d.Answer().Ok) << r.text;
    }
}

TEST_F(SelectBy, ALabelAboveTheMaximumIsToldOnceAndRefused)
{
    FrmSelRange d(RangeRequest{3, 1, 20, 9}, prompter, nullptr);
    d.show();
    Type(d, 0, QStringLiteral("21"));
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{"Label Out of Range Max is 20"}));
    // The refused box now holds 0, itself below the lowest label, so a new value must be typed
    // before OK can succeed.
    EXPECT_EQ(d.Box(0)->text(), QStringLiteral("0"));
    EXPECT_TRUE(d.isVisible());
    // Put right, the range is taken.
    Type(d, 0, QStringLiteral("5"));
    // 20 equals the maximum, which shows that the limit is inclusive.
    Type(d, 1, QStringLiteral("20"));
    Type(d, 2, QStringLiteral("5"));
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(d.Answer().Ok);
    EXPECT_EQ(d.Answer().First, 5);
    EXPECT_EQ(d.Answer().Last, 20);
    EXPECT_EQ(d.Answer().Increment, 5);
}

TEST_F(SelectBy, CoupleCommandsCountCouples)
{
    viewstest::NoWindow window;
    model::ModelStore store(SmallCapacities());
    store.InitModelStore();
    shell::Session s(store, prompter, window);
    struct Row {
        std::int16_t entity, task;
        bool couples;
    };
    // Task 24 counts couples with entity 0 but not with entity 1, so the task alone does not
    // decide.
    const Row rows[] = {{0, 24, true}, {0, 23, true}, {2, 22, true}, {0, 115, true},
                        {0, 1, false}, {2, 8, false}, {1, 24, false}};
    for (const Row& r : rows) {
        s.SelectEntity = r.entity;
        s.GenTask = r.task;
        EXPECT_EQ(views::RangeOnCouples(s), r.couples) << r.task;
    }
    FrmSelRange d(RangeRequest{3, 0, 20, 9, true, 4}, prompter, nullptr);
    EXPECT_EQ(d.MaximumLabel(), 4);
    // Only the second field differs from the request above: 0 gives the maximum 4, 1 gives 20.
    FrmSelRange nodes(RangeRequest{3, 1, 20, 9, true, 4}, prompter, nullptr);
    EXPECT_EQ(nodes.MaximumLabel(), 20);
}

}  // namespace
}  // namespace viewstest
