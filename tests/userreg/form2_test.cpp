// The registration window offscreen: what it shows after loading, the system
// folder box unlocked by Check2, and Create with a failure and a success.
#include "userreg/forms/form2.h"

#include <gtest/gtest.h>

#include <QTest>

#include "../common/temp_folder.h"
#include "common/settings.h"
#include "ui/painter_canvas.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary installation. Its user.ini already names /old/user and
// /old/bin, so a value read from install.ini, one read from user.ini and one newly registered can
// be told apart.
class Form2Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui::EnsureApplication(); }
    void SetUp() override
    {
        fs::create_directories(root / "inst" / "bin");
        // Registration refuses a program folder that lacks any of these six names, so empty
        // scripts stand there under each of them.
        for (const char* p : {"Pelgrave", "Quenlap", "Brevost", "Vintrel", "Marrowick", "Sollane"}) {
            std::ofstream(root / "inst" / "bin" / p) << "#!/bin/sh\n";
            fs::permissions(root / "inst" / "bin" / p, fs::perms::owner_exec, fs::perm_options::add);
        }
        // This is the only file directly in the folder above bin, the folder the templates are
        // taken from, hence "Copied 1 files." after a successful Create.
        std::ofstream(root / "inst" / "t.prm") << "template";
        std::ofstream(install) << "[Setup]\nFiles1=" << (root / "u").string()
                               << "\nFiles2=" << (root / "inst" / "bin").string() << "\n";
        std::ofstream(user) << "[Setup]\nFiles1=/old/user\nFiles2=/old/bin\n";
    }
    // The environment holds the address of prompter, so messages from all clicks of a test collect
    // in one list.
    userreg::RegistrationEnv Env() { return {install, user, &prompter, {}}; }

    // root has to stay declared before install and user: members are initialised in declaration
    // order, and both paths are built from it.
    testing_support::TempFolder root;
    fs::path install = root / "inst" / "bin" / "install.ini";
    fs::path user = root / "user.ini";
    common::ScriptedPrompter prompter;
};

TEST_F(Form2Test, LoadsTheFoldersAndUnlocksTheSystemFolderBox)
{
    userforms::Form2 w(Env());
    ASSERT_TRUE(w.Load());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kestrav - Local User Registration Utility"));
    EXPECT_EQ(w.Text1[0]->text().toStdString(), (root / "u").string());
    EXPECT_EQ(w.Text1[1]->text().toStdString(), (root / "inst" / "bin").string());
    EXPECT_EQ(w.Text1[2]->text(), QStringLiteral("/old/user"));
    EXPECT_EQ(w.Text1[3]->text(), QStringLiteral("/old/bin"));
    EXPECT_TRUE(w.Text1[0]->font().bold());
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_FALSE(w.Text1[1]->isEnabled());
    EXPECT_FALSE(w.Text1[2]->isEnabled());

    // A check box reacts to clicks on its mark and label, not on empty space to their right. The
    // point near the left edge hits the mark however wide the widget is.
    QTest::mouseClick(w.Check2, Qt::LeftButton, {}, QPoint(5, w.Check2->height() / 2));
    EXPECT_TRUE(w.Text1[1]->isEnabled());
    w.Text1[1]->setText(QStringLiteral("/other/bin"));
    QTest::mouseClick(w.Check2, Qt::LeftButton, {}, QPoint(5, w.Check2->height() / 2));
    EXPECT_FALSE(w.Text1[1]->isEnabled());
    // Locking the box again keeps the typed text; it does not go back to the folder that was
    // loaded.
    EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("/other/bin"));
}

TEST_F(Form2Test, CreateStaysOpenAfterAFailureAndRegistersAfterACorrection)
{
    userforms::Form2 w(Env());
    ASSERT_TRUE(w.Load());
    w.show();
    // An empty box and a folder under a file: each message names the cause.
    w.Text1[0]->clear();
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.ExitStatus(), 1);
    // The folder's parent is the file t.prm, and the message names that file, not the u below it.
    w.Text1[0]->setText(QString::fromStdString((root / "inst" / "t.prm" / "u").string()));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.ExitStatus(), 1);
    EXPECT_EQ(
        prompter.Messages(),
        (std::vector<std::string>{
            "Cannot create directory\nNo folder is given: type the full path of the new user folder",
            "Cannot create directory\n" + (root / "inst" / "t.prm").string() + " is a file, not a folder"}));

    w.Text1[0]->setText(QString::fromStdString((root / "u").string()));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.ExitStatus(), 0);
    EXPECT_EQ(prompter.Messages().back(), "Copied 1 files.");
    EXPECT_EQ(common::IniFile(user).Get("Setup", "Files1", ""), (root / "u").string());
    EXPECT_TRUE(fs::exists(root / "u" / "t.prm"));
}

TEST_F(Form2Test, CancelChangesNothing)
{
    userforms::Form2 w(Env());
    ASSERT_TRUE(w.Load());
    w.show();
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.ExitStatus(), 0);
    // The folder named in install.ini was shown in the window but must not be made before Create
    // is clicked.
    EXPECT_FALSE(fs::exists(root / "u"));
    EXPECT_EQ(common::IniFile(user).Get("Setup", "Files1", ""), "/old/user");
}

}  // namespace
