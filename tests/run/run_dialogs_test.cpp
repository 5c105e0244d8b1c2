// The run dialogs offscreen: the layout of each analysis type, Browse with a
// cancelled chooser, Solve and Batch with a recording resequencing service and
// a recording launcher, the option dialogs and their file, the optimiser
// dialogs and the post-processing dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <fstream>

#include "app/run/forms/frm_anal1.h"
#include "app/run/forms/frm_post.h"
#include "app/run/forms/optimiser_dialogs.h"
#include "app/run/forms/option_dialogs.h"
#include "app/session/load_session.h"
#include "tests/common/refused_fields.h"
#include "tests/shell/shell_fixture.h"
#include "tests/ui/layout_check.h"
#include "ui/painter_canvas.h"

namespace {

namespace fs = std::filesystem;

using namespace runforms;

// Records every start and ends each program at once with the status queued
// for it (0 when none is).
class RecordingLauncher : public run::Launcher {
public:
    // Each entry joins the command line and the working directory with " @", so one string
    // comparison covers program, arguments and directory.
    std::vector<std::string> started;
    // An entry without a value means the program is still running at that poll. Tests queue such
    // entries to hold the chain open for as many polls as they need.
    std::deque<std::optional<int>> statuses;
    // This asks the disk, so the program files must exist even though Start runs none of them.
    bool Present(const fs::path& program) const override { return fs::exists(program); }
    void Start(const shell::CommandLine& line, const fs::path& workDir, const fs::path&) override
    {
        started.push_back(line.Text() + " @" + workDir.string());
    }
    std::optional<int> Poll() override
    {
        if (statuses.empty()) {
            return 0;
        }
        // The front is copied before the pop, since a reference to it would dangle afterwards.
        const std::optional<int> s = statuses.front();
        statuses.pop_front();
        return s;
    }
};

class RunDialogs : public shelltest::ShellFixture {
protected:
    // Qt needs an application object before the first widget is built, and one serves the whole
    // suite.
    static void SetUpTestSuite() { ui::EnsureApplication(); }
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        store.ModelPath = (user / "frame").string();
        store.NodeCount = 10;
        for (const char* p : {"Quenlap", "Brevost", "Calvery", "Stakmere", "Gorrand", "Tessaly"}) {
            WriteProgram(p, "#!/bin/sh\nexit 0\n");
        }
        // The sort reads its axis from DialogMode and its file choice from DialogInts[0], and
        // hands its figure back in DialogResult. The log line is made first so that it shows what
        // the dialog passed in.
        session->services.WavefrontSort = [this](std::int16_t& mode) {
            calls.push_back("wave " + std::to_string(mode) + " axis " + std::to_string(session->DialogMode) +
                            " file " + std::to_string(session->DialogInts[0]));
            session->DialogResult = 214;
        };
        // DialogResult works both ways here: it brings the start node in and takes the renumbered
        // bandwidth out. Logging after the assignment would record 12 instead of the node. The
        // original bandwidth goes back in DialogReal.
        session->services.BandwidthRenumber = [this](std::int16_t& mode) {
            calls.push_back("band " + std::to_string(mode) + " node " +
                            std::to_string(session->DialogResult) + " file " +
                            std::to_string(session->DialogInts[0]));
            session->DialogReal = 40;
            session->DialogResult = 12;
        };
    }

    // Solves and lets the chain run to its end.
    void SolveToEnd(FrmANAL1& d)
    {
        // A short interval keeps the polling quick; it is set before the click because the click
        // starts the chain.
        d.ChainTimer().setInterval(5);
        QTest::mouseClick(d.cmdRUN[0], Qt::LeftButton);
        // The wait runs the event loop, without which the chain's timer could not fire. The count
        // bounds it to about two seconds, so a chain that hangs fails the check below and does not
        // block the run.
        for (int i = 0; i < 400 && d.Chain().Running(); ++i) {
            QTest::qWait(5);
        }
        EXPECT_FALSE(d.Chain().Running());
    }

    // Declared before ctx, whose initialiser names it, because members are built in declaration
    // order.
    loads::LoadSession loadSession;
    loads::LoadContext ctx{store, loadSession, prompter};
    RecordingLauncher launcher;
    std::vector<std::string> calls;
};

TEST_F(RunDialogs, AnalysisDialogLayoutPerType)
{
    struct Case {
        std::int32_t type;
        bool combination, matrix, nonLin, wavefront;
        const char* soft;
    };
    // Type 5 is the one row with the matrix button and the wavefront frame; the other types show
    // the second frame in its place. Type 0 also changes the caption of the soft box.
    const Case cases[] = {
        {5, true, true, true, true, "Soft Spring Option"},
        {3, true, false, true, false, "Soft Spring Option"},
        {2, false, false, false, false, "Soft Spring Option"},
        {0, true, false, false, false, "Incremental Solution"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        session->AnalysisType = c.type;
        // A value other than 0 is planted first, so that the 0 checked below proves the dialog
        // resets it on opening.
        session->DialogInts[1] = 2;
        FrmANAL1 d(*session, ctx, nullptr, &launcher);
        // A child widget reports itself visible only once its window is shown, so the isVisible
        // checks depend on this.
        d.show();
        EXPECT_EQ(d.windowTitle(), "Analysis");
        EXPECT_EQ(session->DialogInts[1], 0);  // the matrix option starts at Delete
        EXPECT_EQ(d.optComb[0]->isEnabled(), c.combination);
        EXPECT_EQ(d.Command1->isEnabled(), c.matrix);
        EXPECT_EQ(d.Command3->isEnabled(), c.nonLin);
        EXPECT_EQ(d.Frame1[0]->isVisible(), c.wavefront);
        EXPECT_EQ(d.Frame1[1]->isVisible(), !c.wavefront);
        EXPECT_EQ(d.chkSOFT->text(), c.soft);
        EXPECT_TRUE(d.optComb[2]->isChecked());
        EXPECT_TRUE(d.optPOST[0]->isChecked());
        EXPECT_FALSE(d.Frame3->isVisible());
        EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});
    }
}

TEST_F(RunDialogs, BrowseFillsTheCaseAndACancelLeavesIt)
{
    // One answer for each Browse below, in order; the third is the cancel.
    std::deque<bool> answers{true, true, false, true};
    std::vector<std::int16_t> requests;
    // An accepted selection fills both the load case and the combination, so the dialog has to
    // pick the right one by the option ticked. A cancel sets DialogMode to -1 and leaves both
    // texts alone.
    session->services.SelectCase = [&](std::int16_t request) {
        requests.push_back(request);
        const bool ok = answers.front();
        answers.pop_front();
        session->DialogMode = ok ? request : std::int16_t(-1);
        if (ok) {
            store.LoadCaseText = "12";
            loadSession.CurComb = "4";
        }
        return ok;
    };
    FrmANAL1 d(*session, ctx, nullptr, &launcher);
    d.Browse();
    EXPECT_EQ(d.txtCASE->text(), "12");
    // Browse takes the case and then leaves "-1" in the store, so the text chosen lives on only in
    // the box.
    EXPECT_EQ(store.LoadCaseText, "-1");
    d.optComb[0]->setChecked(true);
    d.Browse();
    EXPECT_EQ(d.txtCASE->text(), "C4");
    d.Browse();  // cancelled: the box keeps its text
    EXPECT_EQ(d.txtCASE->text(), "C4");
    d.optComb[1]->setChecked(true);
    d.Browse();
    EXPECT_EQ(d.txtCASE->text(), "P4");
    // The plain case asks with request 2, and both kinds of combination ask with 5; the letter C
    // or P comes from the option and not from the selection. The cancelled call is counted too.
    EXPECT_EQ(requests, (std::vector<std::int16_t>{2, 5, 5, 5}));
}

TEST_F(RunDialogs, SolveResequencesThenRunsTheChain)
{
    FrmANAL1 d(*session, ctx, nullptr, &launcher);
    d.show();
    // No case (or blanks): Solve and Batch say that one is needed and run nothing.
    for (const char* box : {"", "  "}) {
        d.txtCASE->setText(QString::fromLatin1(box));
        QTest::mouseClick(d.cmdRUN[0], Qt::LeftButton);
        QTest::mouseClick(d.cmdRUN[1], Qt::LeftButton);
    }
    // Two box texts times two buttons make four messages.
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>(4, run::kCaseNeeded));
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_FALSE(fs::exists(user / "frame.BRM"));
    // Assigning a fresh prompter empties its log in place, so ctx still refers to the same object
    // and later counts start from zero.
    prompter = common::ScriptedPrompter();
    // A box that names no case from 1 is refused, naming the box.
    for (const char* box : {"2.5", "0", "C", "x1", "C0"}) {
        SCOPED_TRACE(box);
        d.txtCASE->setText(QString::fromLatin1(box));
        QTest::mouseClick(d.cmdRUN[0], Qt::LeftButton);
        QTest::mouseClick(d.cmdRUN[1], Qt::LeftButton);
        EXPECT_EQ(prompter.Messages(), std::vector<std::string>(2, run::CaseBoxRefusal(box)));
        EXPECT_NE(prompter.Messages().at(0).find("Load Case/Combination"), std::string::npos);
        prompter = common::ScriptedPrompter();
    }
    // The field reader's cause follows, as the preparation gives it.
    for (const testing_support::RefusedField& f : testing_support::kRefusedFields) {
        SCOPED_TRACE(f.text);
        d.txtCASE->setText(QString::fromLatin1(f.text));
        QTest::mouseClick(d.cmdRUN[0], Qt::LeftButton);
        ASSERT_EQ(prompter.Messages().size(), 1u);
        const std::string cause = std::string(" (field 1 is ") +
                                  (f.onlyAsLabel ? "a label and holds a fraction: \"" : "not a number: \"") +
                                  f.text + "\")";
        const std::string m = prompter.Messages()[0];
        // Only the tail is compared, as the text before it is the box refusal. The min keeps the
        // start from wrapping round when a message is shorter than the cause.
        EXPECT_EQ(m.substr(m.size() - std::min(m.size(), cause.size())), cause);
        prompter = common::ScriptedPrompter();
    }
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_FALSE(fs::exists(user / "frame.BRM"));

    d.txtCASE->setText("c4");
    d.chkWAVD[0]->setChecked(true);
    d.chkWAVD[2]->setChecked(true);
    SolveToEnd(d);
    // Boxes 0 and 2 are ticked and the last one wins, which gives axis 3. A sort started from
    // Solve passes -1 as its file choice, where the optimiser dialogs pass 0 or 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"wave 0 axis 3 file -1"}));
    const std::string at = " @" + user.string();
    // The case goes on as its number: "c4" names combination C4; the model
    // goes on the command lines.
    const std::string model = " --model=" + store.ModelPath;
    // The lower-case "c4" arrives as C4 in all three commands. Quenlap and Tessaly take an M
    // before the case and Brevost does not, and only the first two are given the model path.
    EXPECT_EQ(launcher.started,
              (std::vector<std::string>{(program / "Quenlap").string() + " MC4/0/0/" + model + at,
                                        (program / "Brevost").string() + " C4/0/0/" + model + at,
                                        (program / "Tessaly").string() + " MC4" + at}));
    // The combination's end says how its figures are formed.
    EXPECT_EQ(
        d.lblOutcome->text(),
        "Solution complete - Tessaly started - Combination C4: its load cases solved, each on its own.");
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find("formed from the processed results outside the system"),
              std::string::npos);
    prompter = common::ScriptedPrompter();
    EXPECT_TRUE(d.cmdRUN[0]->isEnabled());
    EXPECT_TRUE(d.cmdRUN[1]->isEnabled());

    // The post-processor takes the case of the Solve, not the box as it reads later.
    launcher.started.clear();
    d.txtCASE->setText(" 07");
    d.chkWAVD[0]->setChecked(false);
    d.chkWAVD[2]->setChecked(false);
    d.ChainTimer().setInterval(5);
    // Two polls without a status keep the first program running, so the checks that follow are
    // made while the chain is under way.
    launcher.statuses = {std::nullopt, std::nullopt};
    QTest::mouseClick(d.cmdRUN[0], Qt::LeftButton);
    // Neither a second chain nor a batch group while one runs.
    EXPECT_FALSE(d.cmdRUN[0]->isEnabled());
    EXPECT_FALSE(d.cmdRUN[1]->isEnabled());
    // An Ok is waiting, so a Batch that did ask would also write the file and be caught. Batch is
    // called directly because a click on the disabled button would not reach it.
    prompter.QueueAnswer(common::Answer::Ok);
    d.Batch();
    EXPECT_TRUE(prompter.Log().empty());
    EXPECT_FALSE(fs::exists(user / "frame.BRM"));
    d.txtCASE->setText("9");
    for (int i = 0; i < 400 && d.Chain().Running(); ++i) {
        QTest::qWait(5);
    }
    ASSERT_EQ(launcher.started.size(), 3u);
    // The box read " 07" at the Solve and "9" when Tessaly started; the command carries M7, the
    // number fixed at the Solve.
    EXPECT_EQ(launcher.started[2], (program / "Tessaly").string() + " M7" + at);
}

TEST_F(RunDialogs, StartNodeBeyondTheLabelsIsRefused)
{
    session->AnalysisType = 2;
    FrmANAL1 d(*session, ctx, nullptr, &launcher);
    d.show();
    d.txtCASE->setText("1");
    // The fixture sets NodeCount to 10, so 11 is the first label out of range. The node is checked
    // ahead of any renumbering, start or batch line.
    d.txtNode->setText("11");
    QTest::mouseClick(d.cmdRUN[0], Qt::LeftButton);
    QTest::mouseClick(d.cmdRUN[1], Qt::LeftButton);
    EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{"Label Out of Range", "Label Out of Range"}));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_FALSE(fs::exists(user / "frame.BRM"));

    // A node in range renumbers from it; the batch group starts with its line.
    d.txtNode->setText("10");
    SolveToEnd(d);
    EXPECT_EQ(calls, (std::vector<std::string>{"band 0 node 10 file -1"}));
    prompter.QueueAnswer(common::Answer::Ok);
    QTest::mouseClick(d.cmdRUN[1], Qt::LeftButton);
    EXPECT_EQ(ReadText(user / "frame.BRM"), "KERRITH 10\r\nQUENLAP 1/0/0/\r\nSTAKMERE \r\nTESSALY 1\r\n");
}

TEST_F(RunDialogs, WithoutTheOptimisersTheChainGoesOn)
{
    // An empty service stands for an optimiser that is not there. The dialog reports it once and
    // the solver programs still run, so a missing sort is no reason to stop.
    session->services.WavefrontSort = nullptr;
    FrmANAL1 d(*session, ctx, nullptr, &launcher);
    d.show();
    d.txtCASE->setText("1");
    d.chkWAVD[1]->setChecked(true);
    // This option leaves out the post-processor: two programs start instead of three, and the
    // outcome names Brevost as the last.
    d.optPOST[1]->setChecked(true);
    SolveToEnd(d);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find("not available in this version"), std::string::npos);
    EXPECT_EQ(launcher.started.size(), 2u);
    EXPECT_EQ(d.lblOutcome->text(), "Solution complete - Brevost ended normally");
}

TEST_F(RunDialogs, MatrixOptionReachesTheArgumentString)
{
    session->DialogInts[1] = 0;
    {
        FrmMATRIX m(*session, nullptr);
        EXPECT_TRUE(m.optMATRIX[0]->isChecked());
        m.optMATRIX[1]->setChecked(true);
        QTest::mouseClick(m.cmdOK, Qt::LeftButton);
    }
    EXPECT_EQ(session->DialogInts[1], 1);
    FrmMATRIX again(*session, nullptr);
    EXPECT_TRUE(again.optMATRIX[0]->isChecked());  // every opening starts at Delete
    QTest::mouseClick(again.cmdCancel, Qt::LeftButton);
    // The second dialog showed Delete, yet Cancel keeps the stored 1; the choice reaches
    // DialogInts[1] only through OK.
    EXPECT_EQ(session->DialogInts[1], 1);
}

TEST_F(RunDialogs, NonLinearOptionsAreCheckedAndWritten)
{
    session->AnalysisType = 3;
    {
        FrmNONLIN1 d(*session, nullptr);
        d.show();
        EXPECT_EQ(d.windowTitle(), "Non-Linear  Options ");
        EXPECT_EQ(d.chkONLY->text(), "Plasticity");
        // The default number of iterations depends on the type: 100 for type 3 here, and 20 for
        // type 5 further down.
        EXPECT_EQ(d.txtITER[0]->text(), "100");
        EXPECT_TRUE(d.Option1[3]->isChecked());
        EXPECT_TRUE(d.txtITER[1]->isVisible());
        // A letter the box does not take refuses the value whole.
        d.txtCONVERGE[0]->clear();
        d.txtCONVERGE[0]->setFocus();
        QTest::keyClicks(d.txtCONVERGE[0], "1e-3x");
        EXPECT_EQ(d.txtCONVERGE[0]->text(), "1e-3x");  // as typed
        EXPECT_FALSE(d.txtCONVERGE[0]->Commit());
        d.txtCONVERGE[0]->clear();
        QTest::keyClicks(d.txtCONVERGE[0], "1e-3");
        EXPECT_TRUE(d.txtCONVERGE[0]->Commit());
        EXPECT_EQ(d.txtCONVERGE[0]->text(), "1E-3");  // taken, in the file's form
        // Zero load steps are refused by name and no file is written. The dialog stays usable, so
        // the corrected value can be accepted with a second click.
        d.txtITER[1]->setText("0");
        QTest::mouseClick(d.cmdACCEPT, Qt::LeftButton);
        ASSERT_EQ(prompter.Messages().size(), 1u);
        EXPECT_NE(prompter.Messages()[0].find("Number of Load Steps"), std::string::npos);
        EXPECT_FALSE(fs::exists(user / "frame.UPI"));
        d.txtITER[1]->setText("8");
        QTest::mouseClick(d.cmdACCEPT, Qt::LeftButton);
    }
    // The file has twelve lines, and the order is what gives each its meaning. Switches and the
    // option number carry blanks, as in " 3 " from Option1[3], while box values stand bare: 1E-3,
    // 100 and 8 on lines three to five.
    EXPECT_EQ(ReadText(user / "frame.UPI"),
              " 0 \r\n 0 \r\n1E-3\r\n100\r\n8\r\n 3 \r\n 0 \r\n1E-6\r\n0\r\n0\r\n0\r\n0\r\n");
    FrmNONLIN1 again(*session, nullptr);
    EXPECT_EQ(again.txtCONVERGE[1]->text(), "1.0E-6");
    EXPECT_EQ(again.txtITER[1]->text(), "8");

    // Type 5 keeps its options in .UPT and type 3 in .UPI, so the values saved above do not show
    // up here.
    session->AnalysisType = 5;
    FrmNONLIN1 standard(*session, nullptr);
    standard.show();
    EXPECT_FALSE(standard.txtITER[1]->isVisible());
    EXPECT_EQ(standard.txtITER[0]->text(), "20");
    QTest::mouseClick(standard.cmdQUIT, Qt::LeftButton);
    EXPECT_FALSE(fs::exists(user / "frame.UPT"));

    // A decimal comma is read as in every real box, and written with a point.
    FrmNONLIN1 comma(*session, nullptr);
    comma.show();
    comma.txtCONVERGE[0]->clear();
    comma.txtCONVERGE[0]->setFocus();
    QTest::keyClicks(comma.txtCONVERGE[0], "0,01");
    // Messages from the first dialog are still in the log, so the check compares with this count
    // and not with zero.
    const std::size_t told = prompter.Messages().size();
    QTest::mouseClick(comma.cmdACCEPT, Qt::LeftButton);
    EXPECT_EQ(prompter.Messages().size(), told);
    // Seventeen characters are two switch lines of five, ".01" with its line end as five more, and
    // the "20" of the iterations.
    EXPECT_EQ(ReadText(user / "frame.UPT").substr(0, 17), " 0 \r\n 0 \r\n.01\r\n20");
}

// Values typed as an engineer types them reach the option file as the
// values typed: whole boxes "+30" and "4.", real boxes "2.5e-2", ".5E-6".
TEST_F(RunDialogs, TypedOptionValuesAreWrittenAsTyped)
{
    session->AnalysisType = 3;
    {
        FrmNONLIN1 d(*session, nullptr);
        d.show();
        const std::pair<ui::NumberBox*, const char*> typed[] = {{d.txtCONVERGE[0], "2.5e-2"},
                                                                {d.txtITER[0], "+30"},
                                                                {d.txtITER[1], "4."},
                                                                {d.txtCONVERGE[1], ".5E-6"}};
        for (const auto& [box, text] : typed) {
            box->setFocus();
            // Selecting everything first makes the keys replace the default text; otherwise they
            // would be added to it.
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(text));
            EXPECT_TRUE(box->Commit()) << text;
        }
        QTest::mouseClick(d.cmdACCEPT, Qt::LeftButton);
        // The streamed message is evaluated only when the check fails, and then the list holds at
        // least one entry, so front() is valid.
        EXPECT_TRUE(prompter.Messages().empty()) << prompter.Messages().front();
    }
    EXPECT_EQ(ReadText(user / "frame.UPI"),
              " 0 \r\n 0 \r\n2.5E-2\r\n30\r\n4\r\n 3 \r\n 0 \r\n.5E-6\r\n0\r\n0\r\n0\r\n0\r\n");
}

// An option file with a line the reader refuses: the dialog names the file
// and the line, and shows the user's values of the other lines.
TEST_F(RunDialogs, ARefusedOptionLineIsNamedAndTheOtherValuesShown)
{
    session->AnalysisType = 5;
    // Binary mode keeps the line ends exactly as given. The stream is a temporary that closes at
    // the end of this statement, so the file is complete before the dialog reads it.
    std::ofstream(user / "frame.UPT", std::ios::binary) << " 1 \r\n x \r\n.02\r\n 2.5 \r\n";
    const std::size_t before = prompter.Messages().size();
    FrmNONLIN1 d(*session, nullptr);
    // Both refused lines are gathered into a single message, so the user is told once for the
    // whole file.
    ASSERT_EQ(prompter.Messages().size(), before + 1);
    const std::string told = prompter.Messages().back();
    EXPECT_NE(told.find("frame.UPT line 2: a switch is 0 or 1: \"x\""), std::string::npos) << told;
    EXPECT_NE(told.find("frame.UPT line 4: not a whole number from 1 to 32767: \"2.5\""), std::string::npos)
        << told;
    EXPECT_TRUE(d.chkPDELTA->isChecked());
    EXPECT_EQ(d.txtCONVERGE[0]->text(), ".02");
    EXPECT_EQ(d.txtITER[0]->text(), "20");
}

TEST_F(RunDialogs, OptimiserDialogs)
{
    FrmWAVEFRONT w(*session, ctx, nullptr);
    w.show();
    EXPECT_EQ(layout_check::UnnamedControls(w), std::vector<std::string>{});
    w.Option1[1]->setChecked(true);
    w.Check1->setChecked(true);
    // Button 1 runs the optimiser and button 2 appends its batch line, in both dialogs. Option1[1]
    // stands for axis 2, which gives the letter Y in the file.
    QTest::mouseClick(w.Command1[1], Qt::LeftButton);
    EXPECT_EQ(w.Label1->text(), "Max Wave Front = 214");
    prompter.QueueAnswer(common::Answer::Ok);
    QTest::mouseClick(w.Command1[2], Qt::LeftButton);
    EXPECT_EQ(ReadText(user / "frame.BRM"), "FALLORN Y\r\n");

    FrmBAND b(*session, ctx, nullptr);
    b.show();
    EXPECT_EQ(layout_check::UnnamedControls(b), std::vector<std::string>{});
    EXPECT_EQ(b.txtNode->text(), "1");
    b.Check2->setChecked(true);
    QTest::mouseClick(b.Command1[1], Qt::LeftButton);
    EXPECT_EQ(b.Label1[0]->text(), "Max Original Bandwidth   = 40");
    EXPECT_EQ(b.Label1[1]->text(), "Max Renumbered Bandwidth = 12");
    prompter.QueueAnswer(common::Answer::Ok);
    QTest::mouseClick(b.Command1[2], Qt::LeftButton);
    EXPECT_EQ(ReadText(user / "frame.BRM"), "FALLORN Y\r\nKERRITH 1\r\n");

    // A node beyond the labels, left with Enter: refused, the box back at 1.
    b.txtNode->setFocus();
    b.txtNode->selectAll();
    QTest::keyClicks(b.txtNode, "99");
    QTest::keyClick(b.txtNode, Qt::Key_Return);
    EXPECT_EQ(prompter.Messages().back(), "Label Out of Range");
    EXPECT_EQ(b.txtNode->text(), "1");
    // Typed and pressed at once: the button does nothing more.
    b.txtNode->setFocus();
    b.txtNode->selectAll();
    QTest::keyClicks(b.txtNode, "77");
    const std::size_t before = calls.size();
    QTest::mouseClick(b.Command1[2], Qt::LeftButton);
    EXPECT_EQ(calls.size(), before);
    EXPECT_EQ(ReadText(user / "frame.BRM"), "FALLORN Y\r\nKERRITH 1\r\n");
    // Check1 reaches the wavefront sort as file 1. Check2 reaches the renumbering as mode 1 and
    // leaves its file at 0. Neither batch button calls an optimiser, so there are two entries.
    EXPECT_EQ(calls, (std::vector<std::string>{"wave 0 axis 2 file 1", "band 1 node 1 file 0"}));
}

TEST_F(RunDialogs, PostProcessingDialog)
{
    // No launcher is passed in this test, so OK starts a real process and the script in the
    // program folder has to run.
    FrmPOST d(*session, ctx, nullptr);
    d.show();
    EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});
    EXPECT_FALSE(d.Frame1[0]->isVisible());
    d.Text1[2]->setText("2");  // in the hidden frame: still counts
    d.txtCase->setText(" 7 ");
    prompter.QueueAnswer(common::Answer::Ok);
    QTest::mouseClick(d.cmdCONT[1], Qt::LeftButton);
    EXPECT_EQ(ReadText(user / "frame.BRM"), "TESSALY 7/0/2/1/1/0//\r\n");

    // click() emits the clicked signal as a user's press does, which setChecked() would not.
    d.chkCOMB->click();
    EXPECT_TRUE(d.lblC->isVisible());
    d.chkAveStress[0]->click();
    EXPECT_TRUE(d.Frame1[0]->isVisible());
    d.Text1[1]->setText("4/5");
    QTest::mouseClick(d.cmdCONT[1], Qt::LeftButton);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find("Group Range"), std::string::npos);
    EXPECT_EQ(ReadText(user / "frame.BRM"), "TESSALY 7/0/2/1/1/0//\r\n");

    // OK starts the post-processor, named when missing; Enter in the case box is OK.
    d.Text1[1]->setText("4");
    // The script writes its arguments to a file in its working directory, so finding that file
    // under user also proves where it was started.
    WriteProgram("Tessaly", "#!/bin/sh\necho \"$@\" > tessaly.args\n");
    d.txtCase->setFocus();
    QTest::keyClick(d.txtCase, Qt::Key_Return);
    for (int i = 0; i < 200 && !fs::exists(user / "tessaly.args"); ++i) {
        QTest::qWait(10);
    }
    // The shell creates the file before echo fills it, so the file may exist while still empty.
    // This pause gives the text time to arrive.
    QTest::qWait(50);
    // M comes first and C from the combination box, then averaging on, set 2, groups 1 to 4,
    // shells off and an empty shell set.
    EXPECT_EQ(ReadText(user / "tessaly.args"), "MC7/1/2/1/4/0//\n");
    fs::remove(program / "Tessaly");
    QTest::mouseClick(d.cmdCONT[0], Qt::LeftButton);
    EXPECT_EQ(prompter.Messages().back(), "Application NOT Found\n\n" + (program / "Tessaly").string());

    // Browse beside "Group SET" fills the box with the set chosen; the set is
    // not read into the groups in force and the current set stays.
    int reads = 0;
    session->services.GroupSetFile = [&reads](std::int16_t mode) {
        reads += mode == 0 ? 1 : 0;
        return true;
    };
    session->CurGroupSet = 1;
    session->services.SelectCase = [this](std::int16_t) {
        // The selection's OK on set 3, as Retrieve Group SET does it.
        const std::int16_t before = session->CurGroupSet;
        session->CurGroupSet = 3;
        if (!session->services.GroupSetFile(0)) {
            session->CurGroupSet = before;
        }
        return true;
    };
    QTest::mouseClick(d.Command1[0], Qt::LeftButton);
    EXPECT_EQ(d.Text1[2]->text(), "3");
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(session->CurGroupSet, 1);
    // Calling an empty std::function throws, so the test stops here if Browse did not put the
    // service back.
    ASSERT_TRUE(session->services.GroupSetFile);
    session->services.GroupSetFile(0);
    EXPECT_EQ(reads, 1);  // the read is put back after Browse
}

}  // namespace
