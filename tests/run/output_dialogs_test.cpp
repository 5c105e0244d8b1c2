// The control dialogs of the formatters, the ratio sort and the definition
// listing offscreen: set the widgets, press the buttons, check the control
// file, the batch file, the program started and the hand-over to the viewer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "app/run/forms/option_dialogs.h"
#include "app/run/forms/output_dialogs.h"
#include "app/session/load_session.h"
#include "app/session/model_commands.h"
#include "tests/shell/shell_fixture.h"
#include "ui/painter_canvas.h"

namespace {

namespace fs = std::filesystem;
using namespace runforms;

class OutputDialogs : public shelltest::ShellFixture {
protected:
    static void SetUpTestSuite() { ui::EnsureApplication(); }
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        store.ModelPath = (user / "frame").string();
        store.MaxNamedSets = 20;
        session->services.Forms["frmOUTVIEW"] = [this] {
            viewed = session->DialogFileName + " " + std::to_string(session->OutSelKind) + " " +
                     std::to_string(session->OutSelNumber);
        };
    }
    // A stand-in that writes its argument count and working folder.
    void Stub(const std::string& name)
    {
        WriteProgram(name, "#!/bin/sh\necho \"$# $(pwd)\" > '" + (root / (name + ".ran")).string() + "'\n");
    }
    std::string Ran(const std::string& name)
    {
        const fs::path f = root / (name + ".ran");
        for (int i = 0; i < 500 && (!fs::exists(f) || fs::file_size(f) == 0); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return fs::exists(f) ? ReadText(f) : "";
    }
    std::string Control(const char* file) { return fs::exists(user / file) ? ReadText(user / file) : ""; }
    // The single-case formatter's dialog (mode 8) and the stress ratio sort's (mode 4).
    std::unique_ptr<FrmFERRIXF> Formatter()
    {
        session->DialogMode = 8;
        return std::make_unique<FrmFERRIXF>(*session, ctx, nullptr);
    }
    std::unique_ptr<FrmCLAVENT> RatioSort()
    {
        session->DialogMode = 4;
        return std::make_unique<FrmCLAVENT>(*session, ctx, nullptr);
    }
    static void Type(ui::NumberBox* box, const char* text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        box->Commit();
    }

    loads::LoadSession loadSession;
    loads::LoadContext ctx{store, loadSession, prompter};
    std::string viewed;
};

TEST_F(OutputDialogs, FormatterWritesItsFileAndStartsWithoutArguments)
{
    Stub("Ferrix");
    session->DialogMode = 8;
    FrmFERRIXF d(*session, ctx, nullptr);
    d.txtRESULTS->setText("12");
    const fs::path cwd = fs::current_path();
    d.EXE[0]->click();
    EXPECT_EQ(Control("OUT.CNT"),
              "-12\r\nNone\r\n 1 \r\n 1 \r\n 3 \r\n 1 \r\n 1 \r\n 1 \r\n 3 \r\n.4\r\n0\r\n0\r\n 0 \r\n");
    EXPECT_EQ(Ran("Ferrix"), "0 " + cwd.string() + "\n");
    EXPECT_EQ(fs::current_path(), cwd);
    EXPECT_EQ(session->DialogMode, 8);

    // Cancel in the batch box: the control file as it stood, no batch file.
    d.REACT->setChecked(false);
    prompter.QueueAnswer(common::Answer::Cancel);
    d.Command1->click();
    EXPECT_EQ(Control("OUT.CNT"),
              "-12\r\nNone\r\n 1 \r\n 1 \r\n 3 \r\n 1 \r\n 1 \r\n 1 \r\n 3 \r\n.4\r\n0\r\n0\r\n 0 \r\n");
    EXPECT_FALSE(fs::exists(store.ModelPath + ".BRM"));
    prompter.QueueAnswer(common::Answer::Ok);
    d.Command1->click();
    EXPECT_EQ(ReadText(store.ModelPath + ".BRM"), "FERRIX -12/1/1/3/1/0/1/3/.4/0/0/0/\r\n");

    d.EXE[1]->click();
    EXPECT_EQ(viewed, "STD 0 12");
}

// The clean-up at Open/New removes only the control files the session made:
// a user's own file that stood before stays, whatever the session wrote in it.
TEST_F(OutputDialogs, TheCleanUpKeepsAControlFileThatStoodBeforeTheSession)
{
    const std::string written =
        "-12\r\nNone\r\n 1 \r\n 1 \r\n 3 \r\n 1 \r\n 1 \r\n 1 \r\n 3 \r\n.4\r\n0\r\n0\r\n 0 \r\n";
    struct Row {
        const char* name;
        const char* before;  // nullptr: no file before the run
        bool kept;
    };
    const Row rows[] = {
        {"made by the session", nullptr, false},
        {"the user's, the same bytes", written.c_str(), true},
        {"the user's, other values",
         "-3\r\nNone\r\n 1 \r\n 1 \r\n 3 \r\n 1 \r\n 1 \r\n 1 \r\n 3 \r\n.4\r\n0\r\n0\r\n 0 \r\n", true},
    };
    Stub("Ferrix");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove(user / "OUT.CNT");
        if (row.before != nullptr) {
            WriteText(user / "OUT.CNT", row.before);
        }
        {
            auto d = Formatter();
            d->txtRESULTS->setText("12");
            d->EXE[0]->click();
        }
        ASSERT_EQ(Control("OUT.CNT"), written);
        shell::DeleteControlFiles(*session);
        EXPECT_EQ(fs::exists(user / "OUT.CNT"), row.kept);
    }
}

// View hands the typed case to the viewer only when it is a whole number: a
// fraction or a typo is refused naming the box, and nothing is viewed.
TEST_F(OutputDialogs, ViewRefusesACaseThatIsNoWholeNumber)
{
    session->DialogMode = 8;
    FrmFERRIXF d(*session, ctx, nullptr);
    for (const char* typed : {"2.5", "3.5x"}) {
        const std::size_t before = prompter.Messages().size();
        d.txtRESULTS->setText(typed);
        d.EXE[1]->click();
        EXPECT_EQ(viewed, "") << typed;
        ASSERT_EQ(prompter.Messages().size(), before + 1) << typed;
        EXPECT_EQ(prompter.Messages().back(),
                  std::string("Results Case: \"") + typed + "\" is not a whole number");
    }
    d.txtRESULTS->setText("7");
    d.EXE[1]->click();
    EXPECT_EQ(viewed, "STD 0 7");
}

TEST_F(OutputDialogs, FormatterFieldRulesChecksAndReadback)
{
    session->DialogMode = 9;
    {
        FrmFERRIXF d(*session, ctx, nullptr);
        EXPECT_EQ(d.LBLRESULTS->text(), "Results SET");
        EXPECT_TRUE(d.Check1[0]->isVisibleTo(&d));
        const struct {
            ui::NumberBox* box;
            const char* typed;
            const char* kept;
        } rules[] = {{d.AFORCELOC, "0", "2"},
                     {d.ASTRESLOC, "0", "1"},
                     {d.AFORCELOC, "30", "21"},
                     {d.ASTRESLOC, "30", "21"}};
        for (const auto& r : rules) {
            Type(r.box, r.typed);
            EXPECT_EQ(r.box->text(), r.kept) << r.typed;
        }
        d.ASTRESLIM->setText("x");
        d.EXE[0]->click();
        EXPECT_TRUE(Asked("Stress Ratio Limit"));
        EXPECT_FALSE(fs::exists(user / "OUT.CNT"));
        d.ASTRESLIM->setText("0.4");
        d.txtRESULTS->setText("2");
        d.chkUNITS->setChecked(false);
        d.Sort->Click(1);
        EXPECT_EQ(d.Sort->txtGRNO->text(), "20");
        d.Sort->txtGRNO->setText("4");
        d.EXE[0]->click();  // no program: told, the file written all the same
        EXPECT_TRUE(Asked("Application NOT Found\n\n" + (program / "Galdor").string()));
    }
    const std::string written = Control("OUT.CNT");
    EXPECT_NE(written.find("\r\n-4\r\n 1 \r\n"), std::string::npos);
    FrmFERRIXF again(*session, ctx, nullptr);
    EXPECT_TRUE(again.Sort->optALLGRP[1]->isChecked());
    EXPECT_EQ(again.Sort->txtGRNO->text(), "4");
    EXPECT_FALSE(again.chkUNITS->isChecked());
    again.txtRESULTS->setText("2");
    again.EXE[0]->click();
    EXPECT_EQ(Control("OUT.CNT"), written);
}

TEST_F(OutputDialogs, RatioSortFilesLinesAndHandOver)
{
    Stub("Clavent");
    session->DialogMode = 4;
    {
        FrmCLAVENT d(*session, ctx, nullptr);
        EXPECT_TRUE(d.optMR->isHidden());
        d.txtGU->setText("3");
        d.cndCONT[0]->click();
        EXPECT_EQ(Control("Clavent.CNT"), "VM\r\nS3\r\n 1 \r\n .4\r\n\r\n\r\n\r\n");
        EXPECT_EQ(Ran("Clavent"), "0 " + fs::current_path().string() + "\n");
        prompter.QueueAnswer(common::Answer::Ok);
        d.cndCONT[1]->click();
        EXPECT_EQ(ReadText(store.ModelPath + ".BRM"), "CLAVENT VM/S3/1/.4///\r\n");
        d.optVM->click();
        EXPECT_EQ(session->store.view.CurResults, 3);
        d.Command1->click();
        EXPECT_EQ(viewed, "STD 3 3");
    }
    EXPECT_EQ(session->store.view.CurResults, 1);

    session->DialogMode = 5;
    {
        FrmCLAVENT d(*session, ctx, nullptr);
        EXPECT_TRUE(d.optMR->isChecked());
        EXPECT_TRUE(d.optVM->isHidden());
        d.optJR->setChecked(true);
        d.optCASE[0]->setChecked(true);
        d.txtGU->setText("12");
        d.optUSORT[2]->setChecked(true);
        EXPECT_TRUE(d.Check1->isVisibleTo(&d));
        d.Check1->setChecked(true);
        d.txtGROUP->setText("2");
        // The empty tag lines of the last file emptied both tag boxes.
        EXPECT_TRUE(d.txtSubCase[0]->text().isEmpty());
        d.chkSubCase[0]->setChecked(true);
        d.txtSubCase[0]->setText("Grp");
        d.chkSubCase[1]->setChecked(true);
        d.txtSubCase[1]->setText("EC3");
        // A decimal comma is a decimal point, and no digit is rounded away.
        Type(d.txtLIMIT, "0.45678");
        EXPECT_EQ(d.txtLIMIT->text(), "0.45678");
        Type(d.txtLIMIT, "0,5");
        EXPECT_EQ(d.txtLIMIT->text(), "0.5");
        d.cndCONT[0]->click();
        EXPECT_EQ(Control("Clavent.CNT"), "JR\r\n12\r\n 3 \r\n .5\r\n2\r\nGrp\r\nEC3\r\n");
        d.txtGROUP->setText("/");
        d.cndCONT[0]->click();
        EXPECT_TRUE(Asked("Identification Group SET"));
        d.txtGROUP->setText("2");
        d.Command1->click();
        EXPECT_EQ(viewed, "JR 2 12");
    }
    FrmCLAVENT back(*session, ctx, nullptr);
    EXPECT_TRUE(back.optUSORT[2]->isChecked());
    EXPECT_TRUE(back.Check1->isChecked());
    EXPECT_TRUE(back.Check1->isVisibleTo(&back));
    EXPECT_TRUE(back.optCASE[0]->isChecked());
}

TEST_F(OutputDialogs, DefinitionListingFileLinesAndView)
{
    Stub("Pravel");
    FrmINPUT d(*session, ctx, nullptr);
    d.EXE[0]->click();
    EXPECT_EQ(Control("PRAVEL.CNT"),
              "None\r\n-1\r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n "
              "1 \r\n0\r\n0\r\n 0 \r\n\r\n\r\n");
    EXPECT_EQ(Ran("Pravel"), "0 " + fs::current_path().string() + "\n");
    d.Check1->click();
    EXPECT_EQ(d.Sort->txtGRFILE->text(), "-");
    d.Command1[0]->click();  // De-Select All Options
    d.DISP[10]->setChecked(true);
    prompter.QueueAnswer(common::Answer::Ok);
    d.EXE[2]->click();
    EXPECT_EQ(ReadText(store.ModelPath + ".BRM"), "PRAVEL -0/0/0/0/0/0/0/0/0/0/1/-/0/0////\r\n");
    FrmINPUT back(*session, ctx, nullptr);
    EXPECT_TRUE(back.Check1->isChecked());
    EXPECT_FALSE(back.DISP[0]->isChecked());
    EXPECT_TRUE(back.DISP[10]->isChecked());
    back.EXE[1]->click();
    EXPECT_EQ(viewed.substr(0, 7), "PRAVEL ");
}

// Each dialog opened over its control file with a line it cannot read says
// so, naming the file and line, before any run writes the file from the
// boxes; the lines around it are read.
TEST_F(OutputDialogs, ALineOfTheControlFileNotReadIsSaid)
{
    const struct {
        const char* file;
        std::string bytes;
        std::int16_t mode;
        std::function<void()> open;
        const char* said;
    } rows[] = {
        {"OUT.CNT", "-12\r\nNone\r\n 1 \r\n 1 \r\n3x\r\n", 8,
         [this] { FrmFERRIXF d(*session, ctx, nullptr); }, "OUT.CNT line 5: not read: \"3x\""},
        {"Clavent.CNT", "MR\r\nS2\r\n7\r\n", 4, [this] { FrmCLAVENT d(*session, ctx, nullptr); },
         "Clavent.CNT line 3: not read: \"7\""},
        {"PRAVEL.CNT", "None\r\n-1\r\nyes\r\n", 0, [this] { FrmINPUT d(*session, ctx, nullptr); },
         "PRAVEL.CNT line 3: not read: \"yes\""},
        {"codes.CNT", "3\r\n 1 \r\n3\r\n1,5x\r\n", 1, [this] { FrmCODECHK d(*session, ctx, nullptr); },
         "codes.CNT line 4: not read: \"1,5x\""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        WriteText(user / r.file, r.bytes);
        session->DialogMode = r.mode;
        const std::size_t before = prompter.Messages().size();
        r.open();
        ASSERT_EQ(prompter.Messages().size(), before + 1);
        EXPECT_NE(prompter.Messages().back().find(r.said), std::string::npos) << prompter.Messages().back();
    }
}

// A control file read only in part is never written over without a Yes: a
// run asks, naming the lines not read; No writes nothing and appends no run
// line, Yes writes the values shown, and the next run asks nothing.
TEST_F(OutputDialogs, ARunAsksBeforeItWritesOverALineNotRead)
{
    session->views[0].ViewResultCase = 3;
    const struct {
        const char* file;
        std::string bytes;
        std::int16_t mode;
        std::function<std::unique_ptr<OutputControlDialog>()> open;
        std::function<bool(OutputControlDialog&)> batch;
        const char* named;
    } rows[] = {
        {"OUT.CNT", "-12\r\nNone\r\n 1 \r\n 1 \r\n3x\r\n", 8,
         [this] { return std::make_unique<FrmFERRIXF>(*session, ctx, nullptr); },
         [](OutputControlDialog& d) { return static_cast<FrmFERRIXF&>(d).Run(2); },
         "OUT.CNT line 5: not read: \"3x\""},
        {"Clavent.CNT", "MR\r\nS2\r\n7\r\n", 4,
         [this] { return std::make_unique<FrmCLAVENT>(*session, ctx, nullptr); },
         [](OutputControlDialog& d) { return static_cast<FrmCLAVENT&>(d).Run(1); },
         "Clavent.CNT line 3: not read: \"7\""},
        {"PRAVEL.CNT", "None\r\n-1\r\nyes\r\n", 0,
         [this] { return std::make_unique<FrmINPUT>(*session, ctx, nullptr); },
         [](OutputControlDialog& d) { return static_cast<FrmINPUT&>(d).Run(2); },
         "PRAVEL.CNT line 3: not read: \"yes\""},
        {"codes.CNT", "3\r\n 1 \r\n3\r\n1,5x\r\n", 1,
         [this] { return std::make_unique<FrmCODECHK>(*session, ctx, nullptr); },
         [](OutputControlDialog& d) { return static_cast<FrmCODECHK&>(d).Batch(); },
         "codes.CNT line 4: not read: \"1,5x\""},
    };
    const fs::path batchFile = store.ModelPath + ".BRM";
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        fs::remove(batchFile);
        WriteText(user / r.file, r.bytes);
        session->DialogMode = r.mode;
        const std::unique_ptr<OutputControlDialog> d = r.open();

        prompter.QueueAnswer(common::Answer::No);
        const std::size_t atNo = prompter.Log().size();
        EXPECT_FALSE(r.batch(*d));
        EXPECT_EQ(Control(r.file), r.bytes);
        EXPECT_FALSE(fs::exists(batchFile));
        ASSERT_EQ(prompter.Log().size(), atNo + 1);
        const std::string question = prompter.Log().back().text;
        EXPECT_NE(question.find((user / r.file).string() + " was read only in part"), std::string::npos)
            << question;
        EXPECT_NE(question.find(r.named), std::string::npos) << question;

        // Yes writes what the boxes show, and the run line follows.
        prompter.QueueAnswer(common::Answer::Yes);
        prompter.QueueAnswer(common::Answer::Ok);
        EXPECT_TRUE(r.batch(*d));
        EXPECT_NE(Control(r.file), r.bytes);
        EXPECT_TRUE(fs::exists(batchFile));
        const std::string written = Control(r.file);

        // Written whole: the next run asks only for its run line.
        prompter.QueueAnswer(common::Answer::Ok);
        const std::size_t atAgain = prompter.Log().size();
        EXPECT_TRUE(r.batch(*d));
        ASSERT_EQ(prompter.Log().size(), atAgain + 1);
        EXPECT_EQ(prompter.Log().back().title, "Append Command Line to Batch File");
        EXPECT_EQ(Control(r.file), written);
    }
}

// A control file or a batch file the user made read-only is not written by a
// run: the run says so and stops, both files as they were, no run line
// appended. A control file that is a link is written through the link, which
// stays.
TEST_F(OutputDialogs, ARunLeavesAReadOnlyControlFileAndWritesThroughALink)
{
    const std::string before =
        "-12\r\nNone\r\n 1 \r\n 1 \r\n 3 \r\n 1 \r\n 1 \r\n 1 \r\n 3 \r\n.4\r\n0\r\n0\r\n 0 \r\n";
    const std::string after =
        "-7\r\nNone\r\n 1 \r\n 1 \r\n 3 \r\n 1 \r\n 1 \r\n 1 \r\n 3 \r\n.4\r\n0\r\n0\r\n 0 \r\n";
    const fs::path control = user / "OUT.CNT";
    const fs::path shared = root / "shared" / "OUT.CNT";
    const fs::path batchFile = store.ModelPath + ".BRM";
    const std::string oldBatch = "FERRIX -12/1/1/3/1/1/1/3/.4/0/0/0/\r\n";
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    enum class Case { ReadOnlyControl, Link, ReadOnlyBatch };
    for (const Case c : {Case::ReadOnlyControl, Case::Link, Case::ReadOnlyBatch}) {
        SCOPED_TRACE(int(c));
        fs::remove(control);
        fs::remove(batchFile);
        if (c == Case::Link) {
            fs::create_directories(shared.parent_path());
            WriteText(shared, before);
            fs::create_symlink(shared, control);
        } else {
            WriteText(control, before);
        }
        if (c == Case::ReadOnlyControl) {
            fs::permissions(control, readOnly);
        }
        if (c == Case::ReadOnlyBatch) {
            WriteText(batchFile, oldBatch);
            fs::permissions(batchFile, readOnly);
        }
        const std::unique_ptr<FrmFERRIXF> d = Formatter();
        d->txtRESULTS->setText("7");
        prompter.QueueAnswer(common::Answer::Ok);
        const std::size_t shown = prompter.Log().size();
        d->Command1->click();
        if (c == Case::Link) {
            EXPECT_TRUE(fs::is_symlink(control));
            EXPECT_EQ(ReadText(shared), after);
            EXPECT_EQ(ReadText(batchFile), "FERRIX -7/1/1/3/1/1/1/3/.4/0/0/0/\r\n");
            continue;
        }
        // The run asks about its batch line first, then finds the file
        // cannot be written and writes nothing.
        const fs::path refused = c == Case::ReadOnlyControl ? control : batchFile;
        ASSERT_EQ(prompter.Log().size(), shown + 2);
        EXPECT_EQ(prompter.Log()[shown].title, "Append Command Line to Batch File");
        EXPECT_EQ(prompter.Log().back().text, "Cannot write " + refused.string() + ": Permission denied");
        EXPECT_EQ(ReadText(control), before);
        EXPECT_EQ(fs::status(refused).permissions() & fs::perms::all, readOnly);
        if (c == Case::ReadOnlyBatch) {
            EXPECT_EQ(ReadText(batchFile), oldBatch);
        } else {
            EXPECT_FALSE(fs::exists(batchFile));
        }
        prompter.Forget();
    }
}

TEST_F(OutputDialogs, CodeCheckerRunsInteractiveBatchAndView)
{
    Stub("Zembra");
    session->views[0].ViewResultCase = 3;
    session->DialogMode = 1;
    {
        FrmCODECHK d(*session, ctx, nullptr);
        EXPECT_EQ(d.windowTitle(), "API/AISC WSD Member CodeCheck");
        EXPECT_EQ(d.txtRESULTS->text(), "3");
        EXPECT_FALSE(d.ASTRESLIM[2]->isHidden());
        d.EXE[0]->click();
        EXPECT_EQ(Control("codes.CNT"), "3\r\n 1 \r\n3\r\n 1\r\n .4\r\n0\r\n0\r\n 0 \r\nNone\r\n0\r\n");
        EXPECT_EQ(Ran("Zembra"), "0 " + fs::current_path().string() + "\n");
        EXPECT_EQ(d.result(), 0);  // still open
        prompter.QueueAnswer(common::Answer::Cancel);
        d.Option1[1]->setChecked(true);
        d.Command1->click();
        EXPECT_EQ(Control("codes.CNT").substr(0, 9), "3\r\n 1 \r\n3");
        EXPECT_FALSE(fs::exists(store.ModelPath + ".BRM"));
        d.EXE[1]->click();
        EXPECT_EQ(Control("codes.CNT").substr(0, 9), "3\r\n 3 \r\n3");
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
    }
    // The file of the interactive run reloads with "Summary Output".
    FrmCODECHK again(*session, ctx, nullptr);
    EXPECT_TRUE(again.Option1[0]->isChecked());
    again.EXE[2]->click();
    EXPECT_EQ(viewed, "MR 0 3");

    session->DialogMode = 11;
    FrmCODECHK joint(*session, ctx, nullptr);
    EXPECT_FALSE(joint.Frame3->isHidden());
    EXPECT_FALSE(joint.ASTRESLIM[1]->isEnabled());
    EXPECT_TRUE(joint.FORCEFRAME->isHidden());
    joint.optOPERAT[1]->setChecked(true);
    joint.Option1[1]->setChecked(true);
    prompter.QueueAnswer(common::Answer::Ok);
    joint.Command1->click();
    EXPECT_EQ(Control("Dorrent.CNT"),
              "3\r\nSpare\r\n 1 \r\n .4\r\n 1\r\nDOE\r\nE\r\n0\r\n0\r\n 0 \r\nNone\r\n");
    EXPECT_EQ(ReadText(store.ModelPath + ".BRM"), "DORRENT 3/1/.4/1/DOE/E/0/0/0/\r\n");
    EXPECT_TRUE(Asked("Application NOT Found") == false);
    joint.EXE[0]->click();  // no joint program: told
    EXPECT_TRUE(Asked("Application NOT Found\n\n" + (program / "Dorrent").string()));
    joint.EXE[2]->click();
    EXPECT_EQ(viewed, "JR 1 3");
}

TEST_F(OutputDialogs, CodeCheckerPictures)
{
    for (int mode : {3, 11}) {
        session->DialogMode = std::int16_t(mode);
        FrmCODECHK d(*session, ctx, nullptr);
        d.show();
        if (const char* dir = std::getenv("KESTRAV_SCREENSHOTS")) {
            d.grab().save(QString::fromLocal8Bit(dir) + "/codecheck_" + QString::number(mode) + ".png");
        }
        EXPECT_EQ(d.Check3->isVisible(), mode == 3);
        d.close();
    }
}

// The tag boxes' texts go into the run lines in the code page: a character it
// lacks is refused as it is typed, one it holds is taken.
TEST_F(OutputDialogs, TagBoxesTakeOnlyWhatTheCodePageHolds)
{
    const auto formatter = Formatter();
    const auto sort = RatioSort();
    session->DialogMode = 1;
    FrmCODECHK checker(*session, ctx, nullptr);
    for (QLineEdit* box :
         {formatter->txtSubCase, sort->txtSubCase[0], sort->txtSubCase[1], checker.txtSubCase}) {
        box->setEnabled(true);
        box->setText("Grp");
        box->setFocus();
        box->end(false);
        for (const char* typed : {"\u0141", "\u4E2D", "\u00E9"}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(typed));
            QApplication::sendEvent(box, &press);
        }
        EXPECT_EQ(box->text(), QString::fromUtf8("Grp\u00E9")) << box->accessibleName().toStdString();
    }
}

// Every number box of Results Output Options, Sorted Unity Ratios and the
// non-linear options is named in its refusal, and no two boxes of a dialog
// share a name (the two "No of Locations on Span" are told apart by their
// frames).
TEST_F(OutputDialogs, EveryBoxIsNamedInItsRefusal)
{
    const auto results = Formatter();
    const auto ratios = RatioSort();
    session->DialogMode = 0;
    runforms::FrmNONLIN1 nonLinear(*session, nullptr);
    for (QWidget* d : {static_cast<QWidget*>(results.get()), static_cast<QWidget*>(ratios.get()),
                       static_cast<QWidget*>(&nonLinear)}) {
        SCOPED_TRACE(d->windowTitle().toStdString());
        std::set<QString> names;
        for (ui::NumberBox* b : d->findChildren<ui::NumberBox*>()) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_FALSE(b->Caption().isEmpty());
            EXPECT_TRUE(names.insert(b->Caption()).second) << b->Caption().toStdString();
        }
    }
}

}  // namespace

namespace {

using OutputDialogsKeep = OutputDialogs;

// A settings file in the program's own form, passed through its window
// with nothing touched, is written back byte for byte: values the window
// hides, a figure finer than the box's form, a limit and its flag in the
// other of their two spellings.
TEST_F(OutputDialogsKeep, AWindowPassedThroughUntouchedWritesTheFileBackAsItWasRead)
{
    session->views[0].ViewResultCase = 12;
    const std::string twelve0 = "0\r\n0\r\n0\r\n0\r\n";
    const struct {
        const char* file;
        std::string bytes;
        std::function<void()> pass;
    } rows[] = {
        // Max-and-mins of forces and stresses, set in the multiple-case
        // window, and a limit of 5 with its restriction flag.
        {"OUT.CNT", "-12\r\nNone\r\n 1 \r\n 1 \r\n-5 \r\n 1 \r\n 1 \r\n 1 \r\n-3 \r\n.4\r\n\r\n5\r\n 1 \r\n",
         [this] { Formatter()->EXE[0]->click(); }},
        // The 3-D non-linear options: a stiffness in three figures, method 0.
        {"frame.UPI", " 0 \r\n 1 \r\n0.005\r\n100\r\n5\r\n 0 \r\n 0 \r\n1.25E-6\r\n" + twelve0,
         [this] {
             session->AnalysisType = run::kNonLinear3D;
             FrmNONLIN1 d(*session, nullptr);
             EXPECT_EQ(common::ParseSingle(d.txtCONVERGE[1]->Bytes()), 1.25e-6f);
             d.cmdACCEPT->click();
         }},
        // The standard options: lines 5 to 8 are hidden.
        {"frame.UPT", " 1 \r\n 0 \r\n0.005\r\n20\r\n7\r\n 0 \r\n 1 \r\n1.25E-6\r\n" + twelve0,
         [this] {
             session->AnalysisType = run::kStandard3D;
             FrmNONLIN1 d(*session, nullptr);
             d.cmdACCEPT->click();
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        WriteText(user / r.file, r.bytes);
        const std::size_t before = prompter.Log().size();
        r.pass();
        EXPECT_EQ(Control(r.file), r.bytes);
        for (std::size_t i = before; i < prompter.Log().size(); ++i) {
            EXPECT_EQ(prompter.Log()[i].text.find(r.file), std::string::npos) << prompter.Log()[i].text;
        }
    }
}

// Cancel at "Append Command Line to Batch File" leaves the control file as
// it stood (here: not there) and the batch file unwritten.
TEST_F(OutputDialogsKeep, CancelAtTheBatchQuestionWritesNothing)
{
    session->views[0].ViewResultCase = 3;
    const struct {
        const char* file;
        std::int16_t mode;
        std::function<bool()> batch;
    } rows[] = {
        {"OUT.CNT", 8,
         [this] {
             FrmFERRIXF d(*session, ctx, nullptr);
             d.txtRESULTS->setText(QStringLiteral("3"));
             return d.Run(2);
         }},
        {"Clavent.CNT", 4,
         [this] {
             FrmCLAVENT d(*session, ctx, nullptr);
             d.txtGU->setText(QStringLiteral("3"));
             return d.Run(1);
         }},
        {"PRAVEL.CNT", 0,
         [this] {
             FrmINPUT d(*session, ctx, nullptr);
             return d.Run(2);
         }},
        {"codes.CNT", 1,
         [this] {
             FrmCODECHK d(*session, ctx, nullptr);
             d.txtRESULTS->setText(QStringLiteral("3"));
             return d.Batch();
         }},
    };
    const fs::path batchFile = store.ModelPath + ".BRM";
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        fs::remove(user / r.file);
        session->DialogMode = r.mode;
        prompter.QueueAnswer(common::Answer::Cancel);
        const std::size_t before = prompter.Log().size();
        EXPECT_FALSE(r.batch());
        ASSERT_GT(prompter.Log().size(), before);
        EXPECT_EQ(prompter.Log()[before].title, "Append Command Line to Batch File");
        EXPECT_FALSE(fs::exists(user / r.file));
        EXPECT_FALSE(fs::exists(batchFile));
    }
}

// A number with text after it is taken, and the line is named: OK asks
// before a save drops the text, and No keeps every byte.
TEST_F(OutputDialogsKeep, TextAfterAnOptionIsNamedBeforeItIsWrittenOver)
{
    session->AnalysisType = run::kNonLinear3D;
    const std::string rest = "100\r\n5\r\n 3 \r\n 0 \r\n1E-6\r\n0\r\n0\r\n0\r\n0\r\n";
    const struct {
        std::string bytes;
        const char* named;
    } rows[] = {
        {" 1 ! P-delta\r\n 0 \r\n0.005\r\n" + rest, "frame.UPI line 1"},
        {" 0 \r\n 0 \r\n0.01 tol\r\n" + rest, "frame.UPI line 3"},
        {" 0 \r\n 0 \r\n0.005\r\n100\r\n5\r\n 3 \r\n 0 \r\n1E-6 soft\r\n0\r\n0\r\n0\r\n0\r\n",
         "frame.UPI line 8"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.named);
        WriteText(user / "frame.UPI", r.bytes);
        FrmNONLIN1 d(*session, nullptr);
        ASSERT_FALSE(prompter.Log().empty());
        EXPECT_NE(prompter.Log().back().text.find(r.named), std::string::npos) << prompter.Log().back().text;
        prompter.QueueAnswer(common::Answer::No);
        const std::size_t before = prompter.Log().size();
        d.cmdACCEPT->click();
        ASSERT_EQ(prompter.Log().size(), before + 1);
        EXPECT_NE(prompter.Log().back().text.find(r.named), std::string::npos) << prompter.Log().back().text;
        EXPECT_EQ(Control("frame.UPI"), r.bytes);
    }
}

}  // namespace

namespace {

using ControlFileRoundTrip = OutputDialogs;

// A line that the run itself sets, not a box, is written as the run gives
// it, whatever the file held: the output kind of a batch run over a file of
// an interactive one, the ratio kind of the menu over a file of another.
TEST_F(ControlFileRoundTrip, ALineTheRunSetsIsWrittenAsTheRunGivesIt)
{
    session->views[0].ViewResultCase = 3;
    const struct {
        const char* file;
        std::string bytes;
        std::function<bool()> batch;
        std::string written;
    } rows[] = {
        {"codes.CNT", "3\n3\n3\n 1\n .4\n0\n0\n 0 \nNone\n0\n",
         [this] {
             session->DialogMode = 1;
             return FrmCODECHK(*session, ctx, nullptr).Batch();
         },
         "3\n 1 \n3\n 1\n .4\n0\n0\n 0 \nNone\n0\n"},
        {"Clavent.CNT", "MR\nS3\n 1 \n .4\n\n\n\n",
         [this] {
             session->DialogMode = 4;
             return FrmCLAVENT(*session, ctx, nullptr).Run(1);
         },
         "VM\nS3\n 1 \n .4\n\n\n\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        WriteText(user / r.file, r.bytes);
        prompter.QueueAnswer(common::Answer::Ok);
        EXPECT_TRUE(r.batch());
        EXPECT_EQ(Control(r.file), r.written);
    }
}

// A line another program adds past the window's lines while the window is
// open stays; one it changes among the window's lines is named before the
// run, as one the window changes too: what is stored and what is run are
// one thing. No writes nothing and appends no run line; Yes writes what the
// window shows.
TEST_F(ControlFileRoundTrip, ALineChangedByAnotherProgramWhileTheWindowIsOpenIsKeptOrNamed)
{
    session->views[0].ViewResultCase = 12;
    const fs::path batchFile = store.ModelPath + ".BRM";
    WriteText(user / "OUT.CNT", "-12\nNone\n 1 \n 1 \n 3 \n 1 \n 1 \n 1 \n 3 \n.4\n0\n0\n 0 \n");
    const std::unique_ptr<FrmFERRIXF> d = Formatter();
    WriteText(user / "OUT.CNT", "-12\nGrp\n 1 \n 1 \n 3 \n 1 \n 1 \n 1 \n 3 \n.4\n0\n0\n 0 \nmore\n");
    d->ASTRESLIM->setText(QStringLiteral("0.5"));
    prompter.QueueAnswer(common::Answer::Ok);
    prompter.QueueAnswer(common::Answer::Yes);
    EXPECT_TRUE(d->Run(2));
    ASSERT_FALSE(prompter.Log().empty());
    EXPECT_NE(prompter.Log().back().text.find("line 2: \"Grp\" by \"None\""), std::string::npos)
        << prompter.Log().back().text;
    EXPECT_EQ(Control("OUT.CNT"), "-12\nNone\n 1 \n 1 \n 3 \n 1 \n 1 \n 1 \n 3 \n.5\n0\n0\n 0 \nmore\n");

    const std::string changed = "-12\nNone\n 1 \n 1 \n 3 \n 1 \n 1 \n 1 \n 3 \n.6\n0\n0\n 0 \nmore\n";
    WriteText(user / "OUT.CNT", changed);
    const std::string batch = ReadText(batchFile);
    d->ASTRESLIM->setText(QStringLiteral("0.7"));
    prompter.QueueAnswer(common::Answer::Ok);
    prompter.QueueAnswer(common::Answer::No);
    EXPECT_FALSE(d->Run(2));
    ASSERT_FALSE(prompter.Log().empty());
    EXPECT_NE(prompter.Log().back().text.find("line 10: \".6\" by \".7\""), std::string::npos)
        << prompter.Log().back().text;
    EXPECT_EQ(Control("OUT.CNT"), changed);
    EXPECT_EQ(ReadText(batchFile), batch);

    prompter.QueueAnswer(common::Answer::Ok);
    prompter.QueueAnswer(common::Answer::Yes);
    EXPECT_TRUE(d->Run(2));
    EXPECT_EQ(Control("OUT.CNT"), "-12\nNone\n 1 \n 1 \n 3 \n 1 \n 1 \n 1 \n 3 \n.7\n0\n0\n 0 \nmore\n");
}

}  // namespace
