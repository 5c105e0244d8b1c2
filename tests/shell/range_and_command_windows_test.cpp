// The "Select By" range dialog and the command window, offscreen: the boxes
// are typed into, the buttons pressed, and the values handed back or the
// model built are checked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/shell/forms/frm_interp.h"
#include "app/views/forms/frm_selrange.h"
#include "common/prompter.h"
#include "shell_fixture.h"
#include "ui/painter_canvas.h"

namespace shelltest {
namespace {

using viewforms::FrmSelRange;
using viewforms::RangeRequest;

void App()
{
    ui::EnsureApplication();
}

class RangeDialog : public ::testing::Test {
protected:
    void SetUp() override { App(); }

    // Types into box i as the user would: focus, whole text selected, keys.
    static void Type(FrmSelRange& d, int i, const char* keys)
    {
        d.Box(i)->setFocus();
        d.Box(i)->selectAll();
        QTest::keyClicks(d.Box(i), QString::fromLatin1(keys));
    }

    common::ScriptedPrompter prompter;
};

TEST_F(RangeDialog, LabelRangeHandsBackWholeLabels)
{
    struct Row {
        const char* first;
        const char* last;  // nullptr: not typed
        std::int16_t wantFirst, wantLast;
        bool ok = true;
    };
    const Row rows[] = {
        {"12", nullptr, 12, 12},        // the first label is copied to the last
        {"7", "3", 7, 7},               // a last label below the first comes back as the first
        {"2.5", "3.5", 0, 0, false},    // a fraction is refused, never rounded to a label
        {"1a2", nullptr, 0, 0, false},  // a letter refuses the value, never read as 12
    };
    for (const Row& r : rows) {
        FrmSelRange d(RangeRequest{3, 1, 20, 9}, prompter, nullptr);
        d.show();
        EXPECT_TRUE(d.Box(2)->isEnabled());
        EXPECT_TRUE(d.RangeFrame()->isVisible());
        EXPECT_FALSE(d.GroupFrame()->isVisible());
        Type(d, 0, r.first);
        if (r.last != nullptr) {
            Type(d, 1, r.last);
        }
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        EXPECT_EQ(d.Answer().Ok, r.ok) << r.first;
        if (!r.ok) {
            EXPECT_TRUE(d.isVisible());
            // The last label, which followed the typing, does not keep the refused text.
            d.Box(0)->Commit();
            EXPECT_NE(d.Box(0)->text(), QString::fromLatin1(r.first));
            EXPECT_EQ(d.Box(1)->text(), d.Box(0)->text());
            continue;
        }
        EXPECT_EQ(d.Answer().First, r.wantFirst) << r.first;
        EXPECT_EQ(d.Answer().Last, r.wantLast) << r.first;
        EXPECT_EQ(d.Answer().Increment, 1);
        EXPECT_EQ(d.Answer().Group, 0);
    }
}

TEST_F(RangeDialog, LabelAboveTheMaximumIsRefused)
{
    FrmSelRange d(RangeRequest{3, 2, 20, 9}, prompter, nullptr);  // elements: the maximum is 9
    d.show();
    EXPECT_EQ(d.MaximumLabel(), 9);
    Type(d, 1, "25");
    d.Box(1)->Commit();
    EXPECT_EQ(prompter.Messages().back(), "Label Out of Range Max is 9");
    EXPECT_EQ(d.Box(1)->text(), QStringLiteral("0"));
    EXPECT_TRUE(d.isVisible());
}

TEST_F(RangeDialog, GroupRenumberingAndCancel)
{
    {
        FrmSelRange d(RangeRequest{4, 1, 20, 9}, prompter, nullptr);
        d.show();
        EXPECT_FALSE(d.RangeFrame()->isVisible());
        EXPECT_TRUE(d.GroupFrame()->isVisible());
        Type(d, 3, "6");
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        EXPECT_EQ(d.Answer().Group, 6);
        EXPECT_EQ(d.Answer().First, 1);  // the hidden boxes hand back their texts
        EXPECT_EQ(d.Answer().Last, 1);
    }
    {
        // A node renumbering proposes the highest node as the last label.
        FrmSelRange d(RangeRequest{0, 3, 20, 9}, prompter, nullptr);
        d.show();
        EXPECT_EQ(d.Box(1)->text(), QStringLiteral("20"));
        EXPECT_FALSE(d.Box(2)->isEnabled());
        Type(d, 1, "30");
        QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
        EXPECT_FALSE(d.Answer().Ok);
        EXPECT_EQ(d.Answer().First, 0);
        EXPECT_EQ(d.Answer().Last, 0);
        EXPECT_EQ(d.Answer().Increment, 1);
        EXPECT_EQ(d.Answer().Group, 0);
    }
}

class CommandWindow : public ShellFixture {
protected:
    void SetUp() override
    {
        App();
        ShellFixture::SetUp();
        Start();
        store.InitModelStore();
    }
};

TEST_F(CommandWindow, EnterInterpretsEveryLineOfTheBox)
{
    session->TaskMode = shell::kTaskModelDefinition;
    shellforms::FrmInterp w(*session, nullptr);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Command Interpreter"));
    EXPECT_EQ(w.AutoRedraw()->text(), QStringLiteral("Auto re-draw"));
    w.CommandBox()->setPlainText(QStringLiteral("N,1,0,0,0\nN,1,3,0,0\nN,2,1,0,0"));
    QTest::keyClick(w.CommandBox(), Qt::Key_Return);
    EXPECT_EQ(store.NodeCount, 2);
    EXPECT_EQ(store.NodeX[1], 3.0f);
    EXPECT_TRUE(w.CommandBox()->toPlainText().isEmpty());

    // In the Primary task the text is discarded.
    session->TaskMode = shell::kTaskPrimary;
    w.CommandBox()->setPlainText(QStringLiteral("N,3,0,0,0"));
    QTest::keyClick(w.CommandBox(), Qt::Key_Return);
    EXPECT_EQ(store.NodeCount, 2);
    EXPECT_TRUE(w.CommandBox()->toPlainText().isEmpty());
}

// A line holding a character the code page lacks is refused naming it and
// stays in the box; the other lines are read, the code page's own characters
// (u with umlaut) kept as they are.
TEST_F(CommandWindow, ALineOutsideTheCodePageIsRefusedNamedAndKept)
{
    session->TaskMode = shell::kTaskModelDefinition;
    shellforms::FrmInterp w(*session, nullptr);
    w.show();
    store.ModelTitle = "Frame";
    w.CommandBox()->setPlainText(QStringLiteral("TITLE,Most \u0141\u00F3d\u017A \u4E2D\nN,1,0,0,0"));
    const std::size_t before = prompter.Messages().size();
    QTest::keyClick(w.CommandBox(), Qt::Key_Return);
    EXPECT_EQ(store.ModelTitle, "Frame");
    EXPECT_EQ(store.NodeCount, 1);
    EXPECT_EQ(w.CommandBox()->toPlainText(), QStringLiteral("TITLE,Most \u0141\u00F3d\u017A \u4E2D"));
    ASSERT_EQ(prompter.Messages().size(), before + 1);
    EXPECT_NE(prompter.Messages().back().find("Line 1: the code page holds no \"\u0141\""), std::string::npos)
        << prompter.Messages().back();

    w.CommandBox()->setPlainText(QStringLiteral("TITLE,Br\u00FCcke"));
    QTest::keyClick(w.CommandBox(), Qt::Key_Return);
    EXPECT_EQ(store.ModelTitle,
              "Br\xFC"
              "cke");
    EXPECT_TRUE(w.CommandBox()->toPlainText().isEmpty());
}

}  // namespace
}  // namespace shelltest
