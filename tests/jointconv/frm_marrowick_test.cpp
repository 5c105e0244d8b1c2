// The converter's dialog offscreen: its controls at start, Cancel, Help, and
// OK running the conversion on a prepared user folder.
#include "jointconv/forms/frm_marrowick.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "joint_fixture.h"
#include "ui/painter_canvas.h"

namespace {

// Gives each test its own user folder and prompter. The dialogs are locals of the test bodies, so
// they are gone before the prompter that their environment points to.
class FrmMarrowickTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is constructed.
    static void SetUpTestSuite() { ui::EnsureApplication(); }

    jointtest::UserSetup user;
    common::ScriptedPrompter prompter;

    jointconv::RunEnvironment Env()
    {
        jointconv::RunEnvironment env;
        env.userSettingsFile = user.settings;
        env.prompter = &prompter;
        return env;
    }
    // Writes a chord of elements 1 and 2 through node 2 and a brace, element 3, ending there. Only
    // the brace has a can record, so the chord's sizes in a listing must come from its section,
    // 0.5 by 0.02.
    void PrepareKJoint()
    {
        jointtest::TubeModel m;
        const int a = m.Node(0, 0, 0), b = m.Node(5, 0, 0), c = m.Node(10, 0, 0), d = m.Node(2, 4, 0);
        const int chord = m.Geom(0.5f, 0.02f), brace = m.Geom(0.3f, 0.01f);
        m.Add(a, b, chord);
        m.Add(b, c, chord);
        m.Add(d, b, brace);
        m.Write(user.model);
        jointtest::TubeModel::Save(user.File(".ECI"), "CN, 3  2  .015  .35 \r\n");
    }
};

TEST_F(FrmMarrowickTest, StartsWithFocusOnCancelAndTheFirstDirection)
{
    jointforms::FrmMarrowick dlg(Env());
    dlg.show();
    // Keyboard focus belongs to the active window, so the focus and Tab checks wait for
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Tubular Joint -  Defn File Conversion"));
    EXPECT_EQ(dlg.focusWidget(), dlg.Command1[0]);
    EXPECT_EQ(dlg.Command1[0]->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(dlg.Option1[0]->isChecked());
    EXPECT_FALSE(dlg.Option1[1]->isChecked());
    // OK at 405, 1395 twips: 27, 93 pixels.
    EXPECT_EQ(dlg.Command1[1]->geometry(), QRect(27, 93, 85, 25));
    // Tab moves Cancel -> OK -> first direction.
    QTest::keyClick(&dlg, Qt::Key_Tab);
    EXPECT_EQ(dlg.focusWidget(), dlg.Command1[1]);
    QTest::keyClick(&dlg, Qt::Key_Tab);
    EXPECT_EQ(dlg.focusWidget(), dlg.Option1[0]);
}

TEST_F(FrmMarrowickTest, CancelEndsWithoutReading)
{
    std::filesystem::remove(user.user / "MODEL.NAM");  // OK would report it
    jointforms::FrmMarrowick dlg(Env());
    dlg.show();
    QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    // Exit status 0 also follows a successful run, so RunMade is what tells Cancel apart from it.
    EXPECT_FALSE(dlg.RunMade());
    EXPECT_EQ(dlg.ExitStatus(), 0);
    EXPECT_TRUE(prompter.Log().empty());
}

TEST_F(FrmMarrowickTest, HelpLeavesTheDialogOpenForARun)
{
    PrepareKJoint();
    jointforms::FrmMarrowick dlg(Env());
    dlg.show();
    QTest::mouseClick(dlg.Command2, Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Help is not available in this version"});
    QTest::mouseClick(dlg.Command1[1], Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    // The preparation writes no .ECN, so finding one shows that OK still ran the conversion after
    // Help.
    EXPECT_TRUE(std::filesystem::exists(user.File(".ECN")));
}

// The three runs build on each other: the first writes the .ECN that the second reads, and the
// third fails because that file has been removed. OK closes the dialog, so each run gets a new
// one.
TEST_F(FrmMarrowickTest, OkRunsTheChosenDirection)
{
    PrepareKJoint();
    {
        jointforms::FrmMarrowick dlg(Env());
        dlg.show();
        // No option is clicked first, so this runs the direction checked at start, from .ECI to
        // .ECN.
        QTest::mouseClick(dlg.Command1[1], Qt::LeftButton);
        EXPECT_TRUE(dlg.RunMade());
        EXPECT_EQ(dlg.ExitStatus(), 0);
        EXPECT_FALSE(dlg.isVisible());
    }
    const std::string ecn = testing_support::TempFolder::Read(user.File(".ECN"));
    EXPECT_NE(ecn.find("File:" + user.model), std::string::npos);
    // Back the other way: the listing gives the brace's can again.
    std::filesystem::remove(user.File(".ECI"));
    {
        jointforms::FrmMarrowick dlg(Env());
        dlg.show();
        QTest::mouseClick(dlg.Option1[1], Qt::LeftButton);
        QTest::mouseClick(dlg.Command1[1], Qt::LeftButton);
        EXPECT_EQ(dlg.ExitStatus(), 0);
    }
    // Element 1 had no can record before; its wall .02 and diameter .5 are the section sizes that
    // the listing carried. Element 3 returns with its can sizes unchanged.
    EXPECT_EQ(testing_support::TempFolder::Read(user.File(".ECI")),
              "CN, 1  2  .02  .5 \r\nCN, 3  2  .015  .35 \r\n");
    // A failed run ends with status 1.
    std::filesystem::remove(user.File(".ECN"));
    jointforms::FrmMarrowick dlg(Env());
    dlg.show();
    QTest::mouseClick(dlg.Option1[1], Qt::LeftButton);
    QTest::mouseClick(dlg.Command1[1], Qt::LeftButton);
    EXPECT_EQ(dlg.ExitStatus(), 1);
    // The prompter is shared by all three runs, so the last message is the one to look at. The
    // rfind from position 0 tests for a prefix, and the cause follows on the next line.
    EXPECT_EQ(prompter.Messages().back().rfind("Definition Data not Found\n", 0), 0u);
    EXPECT_NE(prompter.Messages().back().find(".ECN does not exist"), std::string::npos);
}

}  // namespace
