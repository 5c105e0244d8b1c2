// The unity ratio plot dialog and the time plot settings offscreen: the
// limit boxes, the sub-case file list and its wait, the processed-results
// flag, the plot buttons against a recording loader, redraw and pick, and
// the time plot settings' load rules and refusals.
#include "app/results/forms/result_plot_dialogs.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "app/model/files/named_sets.h"
#include "app/session/operations.h"
#include "app/shell/group_commands.h"
#include "app/views/view_windows.h"
#include "tests/shell/shell_fixture.h"
#include "tests/ui/when_shown.h"
#include "ui/painter_canvas.h"

namespace {

namespace fs = std::filesystem;
using resultsforms::FrmTimePlot;
using resultsforms::FrmURPLOT;

// Saves a picture of w when KESTRAV_SCREENSHOT_DIR names a folder.
void Shot(QWidget* w, const char* name)
{
    // An unset variable and an empty one both skip the picture, so an ordinary run writes nothing.
    // The result of save is not looked at, so a picture that cannot be written does not fail the
    // test.
    if (const char* dir = std::getenv("KESTRAV_SCREENSHOT_DIR"); dir != nullptr && *dir != 0) {
        w->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/") + QString::fromLatin1(name));
    }
}

// Each test starts with the model DECK in the folder "models" and a current view that holds result
// case 3. The hooks record calls instead of doing the work, so an empty loads means that no plot
// got as far as loading its ratios.
class URPlotDialog : public shelltest::ShellFixture {
protected:
    // Qt needs an application object before the first widget is constructed, and each test builds
    // at least one dialog.
    static void SetUpTestSuite() { ui::EnsureApplication(); }
    void SetUp() override
    {
        // The base fixture goes first, because the lines below write into the root, store and
        // session it provides.
        ShellFixture::SetUp();
        folder = root / "models";
        fs::create_directories(folder);
        UseModel("DECK");
        store.MaxElems = 50;
        store.SaveDate = "01-02-2026";
        store.LoadDesc = "Dead load";
        // The case number comes back in the file names the tests create: case 3 gives DECK.53 and
        // DECK.V3.
        View().ViewResultCase = 3;
        // The trailing blanks are deliberate: the tests expect the plot state and the view title
        // to carry "Storm case" without them.
        View().ViewCaseTitle = "Storm case   ";
        // The counter rises for any view command, whatever its number, so a count of 0 proves that
        // no command was sent at all.
        session->services.ViewCommand = [this](std::int16_t) { ++redraws; };
        // The modes expected later are 0 for a plot of the current case, 1 for a results SET and 2
        // for a SET with the sub-cases-only box checked.
        hooks.LoadUnityRatios = [this](std::int16_t mode) { loads.push_back(mode); };
        hooks.OpenResults = [this] { ++opens; };
        hooks.PromptGroupPick = [this] { shell::PromptGroupPick(*session); };
        // This stores the address of a fixture member, so a dialog given these hooks must not
        // outlive the fixture. The dialogs here are locals of their tests.
        hooks.URContours = &contours;
    }

    // The three fields have to agree. ModelPath is folder and name joined without an extension,
    // and Flag writes its record by that path, so call this again whenever folder or the model
    // name changes.
    void UseModel(const std::string& name)
    {
        store.ModelName = name;
        store.ModelDir = folder.string();
        store.ModelPath = (folder / name).string();
    }
    views::ViewRecord& View() { return session->views.at(std::size_t(session->CurView)); }
    // The folder is read at the time of the call, so a test that moves folder gets its files in
    // the new place. The loader hook just records its mode and does not parse this line.
    void Touch(const std::string& name) { WriteText(folder / name, "1 0.5\n"); }
    // The processed-results record of case c with the flag of ratio kind `kind`.
    void Flag(int c, int kind)
    {
        // Starts from a free record and sets two flags, so Flag(3, 5) marks Flags[1] and Flags[5]
        // for case 3. The tests pair 5 with URRatioKind 1; kind must be a valid index into Flags.
        loads::NamedSetRecord r = loads::FreeNamedSet();
        r.Flags[1] = 1;
        r.Flags[std::size_t(kind)] = 1;
        loads::WriteNamedSet(store.ModelPath, loads::kResultsIndex, c, r);
    }
    // Clicks the list row reading `name` once the wait has begun (while the
    // returned watch lasts).
    [[nodiscard]] when_shown::Watch ClickLaterOn(FrmURPLOT& dlg, const QString& name)
    {
        // Plot does not return until the wait ends, so the click has to be arranged before Plot is
        // called. Dropping the returned watch would leave nobody to click. The callback holds dlg
        // by reference, so the watch must go before the dialog does.
        return when_shown::WhenShown(dlg.File1, [this, &dlg, name] {
            // Caption and waiting state are copied here because they exist during the wait, while
            // the test can compare them only after Plot has returned.
            captionDuringWait = dlg.windowTitle();
            waited = dlg.Waiting() && dlg.File1->isVisible();
            const auto found = dlg.File1->findItems(name, Qt::MatchExactly);
            // The check guards found.front() below, which is undefined on an empty list. ASSERT_EQ
            // leaves just this callback, not the test, and then no click is sent.
            ASSERT_EQ(found.size(), 1);
            Shot(&dlg, "urplot_subcases.png");
            // Item views take mouse events on their viewport, and visualItemRect gives the row in
            // viewport coordinates, so the two belong together.
            QTest::mouseClick(dlg.File1->viewport(), Qt::LeftButton, {},
                              dlg.File1->visualItemRect(found.front()).center());
        });
    }

    fs::path folder;
    resultsforms::URPlotHooks hooks;
    std::int16_t contours = 0;
    std::vector<std::int16_t> loads;
    int opens = 0, redraws = 0;
    QString captionDuringWait;
    // Set from the callback in ClickLaterOn, so it stays false when no list appears. A test that
    // plots repeatedly must reset it.
    bool waited = false;
};

TEST_F(URPlotDialog, LimitBoxesAtLoadAndOnLeaving)
{
    struct Case {
        std::int16_t shown;
        const char* lower;
        const char* upper;
    };
    // With ResultsShown 0 the boxes open at 0.001 and 10.0 although 0.75 and 2 are stored. With 3
    // the stored limits are shown, and the whole number 2 reads "2.0".
    for (const Case& c : {Case{0, "0.001", "10.0"}, Case{3, "0.75", "2.0"}}) {
        // The stored limits are put back for each case, so the second does not depend on what the
        // first dialog left behind.
        session->plot.URPlotLowerLimit = 0.75f;
        session->plot.URPlotUpperLimit = 2;
        store.view.ResultsShown = c.shown;
        FrmURPLOT dlg(*session, hooks, nullptr);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Unity Ratio Plots"));
        EXPECT_EQ(dlg.txtLIMIT[0]->text(), QString::fromLatin1(c.lower)) << c.shown;
        EXPECT_EQ(dlg.txtLIMIT[1]->text(), QString::fromLatin1(c.upper)) << c.shown;
    }
    FrmURPLOT dlg(*session, hooks, nullptr);
    // Committing a box rewrites its text as a number: text that is no number becomes 0.0, a whole
    // number gains a decimal, and 1.234567 is rounded to six significant digits, 1.23457.
    for (auto [typed, shown] :
         {std::pair{"abc", "0.0"}, std::pair{"7", "7.0"}, std::pair{"1.234567", "1.23457"}}) {
        dlg.txtLIMIT[0]->SetProgramText(QString::fromLatin1(typed));
        dlg.txtLIMIT[0]->Commit();
        EXPECT_EQ(dlg.txtLIMIT[0]->text(), QString::fromLatin1(shown)) << typed;
    }
}

TEST_F(URPlotDialog, ClickedSubCaseFileSetsTheTagAndEndsTheWait)
{
    struct Case {
        const char* model;
        std::vector<std::string> files;
        const char* click;  // UTF-8, as the list shows it; empty: no list is shown
        const char* tag;
        const char* file;
        const char* folder = "models";
    };
    // A file counts for case 3 when it ends in .53, so DECK.ABC.63 and DECK.54 stay off the list.
    // The plain DECK.53 alone brings up no list. The tag is what remains between model name and
    // ending: for model DECK.A, the file DECK.A.X.53 gives X, so splitting at the first dot would
    // be wrong.
    const Case cases[] = {
        {"DECK", {"DECK.53", "DECK.ABC.53", "DECK.ABC.63", "DECK.54"}, "DECK.ABC.53", "ABC", "DECK.ABC.53"},
        {"DECK", {"DECK.53", "deck.abc.53"}, "DECK.53", "", "DECK.53"},
        {"DECK", {"DECK.53", "DECK.ABC.63"}, "", "", ""},
        {"DECK.A", {"DECK.A.53", "DECK.A.X.53"}, "DECK.A.X.53", "X", "DECK.A.X.53"},
        // A folder and a tag not named in UTF-8, a model name beyond the code page.
        {"Rama \xC5\x81",
         {"Rama \xC5\x81.53", "Rama \xC5\x81.Gr\xFC.53"},
         "Rama \u0141.Gr\u00FC.53",
         "Gr\xFC",
         "Rama \xC5\x81.Gr\xFC.53",
         "Altes Pr\xF3jekt"},
    };
    for (const Case& c : cases) {
        // Files of the previous case would otherwise add rows to this one's list. The folder is
        // removed before it is renamed, since afterwards its old path is lost.
        fs::remove_all(folder);
        folder = root / c.folder;
        fs::create_directories(folder);
        UseModel(c.model);
        // Must follow UseModel, because the record is written under the current ModelPath.
        Flag(3, 5);
        for (const std::string& f : c.files) {
            Touch(f);
        }
        loads.clear();
        waited = false;
        session->plot.URRatioKind = 1;
        // An old tag is planted so that clicking the plain DECK.53 has to clear it; with an empty
        // start, a tag that was never written would pass unnoticed.
        session->plot.URSubCase = "old";
        FrmURPLOT dlg(*session, hooks, nullptr);
        dlg.show();
        // Optional, because a click is armed just for the cases that show a list. Declared after
        // dlg, it lives through Plot and is destroyed before the dialog it refers to.
        std::optional<when_shown::Watch> click;
        if (*c.click != 0) {
            click.emplace(ClickLaterOn(dlg, QString::fromUtf8(c.click)));
        }
        dlg.Plot(0);
        EXPECT_EQ(waited, *c.click != 0) << c.click;
        if (waited) {
            EXPECT_EQ(captionDuringWait, QStringLiteral("Unity Ratio Plots     Click on Sub Case"));
            EXPECT_EQ(dlg.File1->count(), 2);  // the plain file and the sub-case file of case 3
        }
        // The name is recorded when a file was clicked. In the case without a list it is expected
        // to be empty, and the plot still loads with mode 0.
        EXPECT_EQ(session->plot.URFileName, c.file) << c.click;
        if (*c.click != 0) {
            EXPECT_EQ(session->plot.URSubCase, c.tag) << c.click;
        }
        EXPECT_EQ(loads, std::vector<std::int16_t>{0}) << c.click;
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(session->plot.URCaseText, "Result Case  3");
        EXPECT_EQ(session->plot.URCaseDescription, "Storm case");
    }
    // The model's save date and load description are left alone.
    EXPECT_EQ(store.SaveDate, "01-02-2026");
    EXPECT_EQ(store.LoadDesc, "Dead load");
}

TEST_F(URPlotDialog, ClosingDuringTheWaitEndsItWithoutAPlot)
{
    Flag(3, 5);
    Touch("DECK.53");
    Touch("DECK.ABC.53");
    session->plot.URRatioKind = 1;
    FrmURPLOT dlg(*session, hooks, nullptr);
    dlg.show();
    // The watch is named so that it lasts through Plot; an unnamed temporary would end at once and
    // Plot would go on waiting.
    const auto close = when_shown::WhenShown(dlg.File1, [&dlg] { dlg.close(); });
    // With both a plain and a sub-case file present Plot waits here, and the close makes it
    // return.
    dlg.Plot(3);
    EXPECT_FALSE(dlg.Waiting());
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(redraws, 0);
}

TEST_F(URPlotDialog, UnflaggedCaseIsToldAndTheDialogStays)
{
    // DECK.53 exists and ratio kind 1 is chosen, yet the plot is refused: the flag in the case's
    // record decides, not the presence of the file.
    Flag(3, 6);  // joint ratios only
    Touch("DECK.53");
    session->plot.URRatioKind = 1;
    FrmURPLOT dlg(*session, hooks, nullptr);
    dlg.show();
    // A real click on the button, so its connection to the plot is tested along with the refusal.
    QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    EXPECT_TRUE(
        Asked("UR File Does NOT Exist for the Current Case\nRun Individual Results or Design to Create"));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(loads.empty());
}

TEST_F(URPlotDialog, NoCaseOpensResultsAndStopsWhenNoneIsChosen)
{
    // A case of -1 means the view holds none. The OpenResults hook counts the call but chooses no
    // case, so the plot asks once and then stops.
    View().ViewResultCase = -1;
    FrmURPLOT dlg(*session, hooks, nullptr);
    dlg.show();
    dlg.Plot(0);
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(loads.empty());
}

// Every way a plot of the current case stops before it is drawn leaves the
// view and the plot state as they were: no "UR Plot" of a plot never made.
TEST_F(URPlotDialog, APlotThatStopsEarlyLeavesTheViewAsItWas)
{
    struct Stop {
        const char* what;
        std::function<void()> put;             // the case as it stands
        std::function<void(FrmURPLOT&)> plot;  // the plot asked for
    };
    // The sub-case files last: a plot of the case waits for one of them.
    const Stop stops[] = {
        {"no result case, none opened", [this] { View().ViewResultCase = -1; },
         [](FrmURPLOT& dlg) { dlg.Plot(0); }},
        {"no ratio file for the case",
         [this] {
             Flag(3, 6);
             Touch("DECK.53");
         },
         [](FrmURPLOT& dlg) { dlg.Plot(0); }},
        {"closed while waiting for a sub-case",
         [this] {
             Flag(3, 5);
             Touch("DECK.53");
             Touch("DECK.ABC.53");
         },
         [](FrmURPLOT& dlg) {
             // The watch is local to this function and so lasts exactly as long as the Plot call
             // it has to interrupt.
             const auto close = when_shown::WhenShown(dlg.File1, [&dlg] { dlg.close(); });
             dlg.Plot(3);
         }},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.what);
        // The starting state is set before stop.put(), so that a stop can override it, as the
        // first one does with case -1. The values differ from what a finished plot would leave,
        // such as view kind 9 and the number of the button, so an early write would show.
        View().ViewResultCase = 3;
        View().ViewPlotKind = 3;
        session->plot.PlotCaption = "Stresses";
        session->plot.URPlotButton = 2;
        session->URPlotSource = 2;
        session->plot.URRatioKind = 1;
        stop.put();
        FrmURPLOT dlg(*session, hooks, nullptr);
        dlg.show();
        stop.plot(dlg);
        // The list is not cleared between stops, so this also holds for the stops before it.
        EXPECT_TRUE(loads.empty());
        EXPECT_EQ(View().ViewPlotKind, 3);
        EXPECT_EQ(session->plot.PlotCaption, "Stresses");
        EXPECT_EQ(session->plot.URPlotButton, 2);
        EXPECT_EQ(session->URPlotSource, 2);
        dlg.close();
    }
}

TEST_F(URPlotDialog, DesignedElementsDrawFixedLimitsWithoutLabels)
{
    Flag(3, 5);
    Touch("DECK.53");
    session->plot.URRatioKind = 1;
    // Labels are switched on so that the zero label options below show this button turning them
    // off.
    session->plot.URShowLabels = 1;
    FrmURPLOT dlg(*session, hooks, nullptr);
    // The typed limits are kept as the plot limits, as the 0.5 below shows, but button 3 draws
    // with the fixed range 0 to 900 instead.
    dlg.txtLIMIT[0]->setText("0.5");
    dlg.txtLIMIT[1]->setText("3");
    dlg.Plot(3);
    const results::ResultPlotState& p = session->plot;
    EXPECT_EQ(p.URPlotButton, 3);
    EXPECT_FLOAT_EQ(p.URDrawLowerLimit, 0);
    EXPECT_FLOAT_EQ(p.URDrawUpperLimit, 900);
    EXPECT_EQ(p.URLabelOption, 0);
    EXPECT_EQ(p.URElemLabelOption, 0);
    EXPECT_FLOAT_EQ(p.URPlotLowerLimit, 0.5f);
    EXPECT_EQ(p.DesignCodeType, 5);
    EXPECT_EQ(View().ViewPlotKind, 9);
    EXPECT_EQ(loads, std::vector<std::int16_t>{0});
}

TEST_F(URPlotDialog, ResultsSetWithSubCasesOnlyLoadsTheSubCase)
{
    // Stands for the user's choice of a SET: the dialog asks with request 9, then takes the number
    // from CurComb and the description, without its trailing blanks, from DialogFileName.
    session->services.SelectCase = [this](std::int16_t request) {
        EXPECT_EQ(request, 9);
        session->loads.CurComb = "5";
        session->DialogFileName = "Wind envelope   ";
        return true;
    };
    FrmURPLOT dlg(*session, hooks, nullptr);
    // This box turns the loader mode from 1 to 2 and is kept as SubCasesOnly, from which the next
    // dialog restores it.
    dlg.chkURLIST[4]->setChecked(true);
    // The blanks around the tag are dropped, so " EC3 " is stored as "EC3".
    dlg.txtSubCase->setText(" EC3 ");
    dlg.Plot(1);
    EXPECT_EQ(loads, std::vector<std::int16_t>{2});
    EXPECT_EQ(session->plot.URCaseText, "Results SET 5");
    EXPECT_EQ(session->plot.URCaseDescription, "Wind envelope");
    EXPECT_EQ(session->plot.URSubCase, "EC3");
    EXPECT_EQ(session->plot.SubCasesOnly, 1);
    EXPECT_EQ(store.SaveDate, "01-02-2026");
    EXPECT_EQ(store.LoadDesc, "Dead load");
    // The next showing restores the check box.
    FrmURPLOT again(*session, hooks, nullptr);
    EXPECT_TRUE(again.chkURLIST[4]->isChecked());
}

// A SET plot whose selection offers nothing ("No Files Exist") or is given
// up, with no SET standing, is refused: nothing is loaded or drawn, and the
// view keeps the plot it showed, so neither the view nor its printed page
// carries the caption of a plot that was not made.
TEST_F(URPlotDialog, ASetPlotWithNoSetIsRefusedAndLeavesTheViewAsItWas)
{
    // Both runs are refused: with "" no SET stands, and with "7" one stands but its list file
    // DECK.Q7 has not been written yet.
    for (const char* standing : {"", "7"}) {
        session->loads.CurComb = standing;
        session->services.SelectCase = [](std::int16_t) { return false; };
        View().ViewPlotKind = 3;
        session->plot.URPlotButton = 0;
        session->URPlotSource = 0;
        loads.clear();
        redraws = 0;
        FrmURPLOT dlg(*session, hooks, nullptr);
        dlg.Plot(1);
        EXPECT_TRUE(loads.empty()) << standing;
        EXPECT_EQ(redraws, 0) << standing;
        EXPECT_EQ(View().ViewPlotKind, 3) << standing;
        EXPECT_EQ(session->plot.URPlotButton, 0) << standing;
        EXPECT_EQ(session->URPlotSource, 0) << standing;
        EXPECT_NE(dlg.result(), QDialog::Accepted) << standing;
    }
    // A SET standing with its list is plotted as before.
    WriteText(folder / "DECK.Q7", "Wind\r\n3\r\n");
    // CurComb is still "7" from the last pass of the loop and SelectCase still returns false, so
    // the newly written DECK.Q7 is what makes this plot go through.
    FrmURPLOT dlg(*session, hooks, nullptr);
    dlg.Plot(1);
    EXPECT_EQ(loads, std::vector<std::int16_t>{1});
    EXPECT_EQ(View().ViewPlotKind, 9);
}

// The view's title names what its unity ratios are of: the results SET, or
// the case the view holds, whichever plot was made last.
TEST_F(URPlotDialog, TheViewTitleNamesTheSetOrTheCaseOfTheRatios)
{
    Flag(3, 5);
    Touch("DECK.53");
    session->plot.URRatioKind = 1;
    session->services.SelectCase = [this](std::int16_t) {
        session->loads.CurComb = "5";
        session->DialogFileName = "Wind envelope";
        return true;
    };
    struct Case {
        int button;
        const char* names;
        const char* notNamed;
    };
    // The SET comes back after the case plot, so the title has to change in both directions. The
    // view holds case 3 throughout, which alone must not bring "Case:" into the title of a SET
    // plot.
    const Case cases[] = {
        {1, " - SET:5 Wind envelope", "Case:"},
        {0, " - Case:3 Storm case", "SET:"},
        {1, " - SET:5 Wind envelope", "Case:"},
    };
    for (const Case& c : cases) {
        FrmURPLOT dlg(*session, hooks, nullptr);
        dlg.Plot(c.button);
        const std::string title = views::ViewCaptionText(*session, session->CurView);
        EXPECT_TRUE(title.ends_with(c.names)) << c.button << ": " << title;
        EXPECT_EQ(title.find(c.notNamed), std::string::npos) << c.button << ": " << title;
    }
}

TEST_F(URPlotDialog, PersistentPlotArmsThePickElseRedraws)
{
    // URRatioKind keeps its starting value here, which goes with flag 3 and the file DECK.V3,
    // unlike the flag 5 and DECK.53 of kind 1.
    Flag(3, 3);
    Touch("DECK.V3");
    store.input.SelectMode = shell::kSelectPick;
    // With PersistPlot set, the plot ends by arming a pick of elements and sends no redraw. The
    // hook calls the real PromptGroupPick, so the pick action and prompt below come from the
    // shell.
    session->plot.PersistPlot = 1;
    {
        FrmURPLOT dlg(*session, hooks, nullptr);
        dlg.Plot(0);
    }
    EXPECT_EQ(session->PickAction, 70);
    EXPECT_EQ(session->SelectEntity, 2);
    EXPECT_EQ(session->StatusPrompt, "Pick Elements to Plot");
    EXPECT_EQ(redraws, 0);
    // The second plot starts with the pick of the first still armed. It has to clear the action
    // and the prompt as well as redraw once.
    session->plot.PersistPlot = 0;
    {
        FrmURPLOT dlg(*session, hooks, nullptr);
        dlg.Plot(0);
    }
    EXPECT_EQ(session->PickAction, 0);
    EXPECT_EQ(session->StatusPrompt, "");
    EXPECT_EQ(redraws, 1);
}

TEST_F(URPlotDialog, LifeAndGeoPropRules)
{
    // Opening and clicking follow different rules for box 3: a dialog opened with kind 1 or 2
    // shows it, while after a click it stays visible for option 2 alone. Opened with kind 1 it is
    // there, and clicking option 1 hides it.
    for (std::int16_t kind : {0, 1, 2}) {
        session->plot.URRatioKind = kind;
        session->plot.URLifeOption = 1;
        FrmURPLOT dlg(*session, hooks, nullptr);
        // isVisibleTo answers for the box relative to the dialog, so it works before the dialog is
        // shown.
        EXPECT_EQ(dlg.chkURLIST[3]->isVisibleTo(&dlg), kind != 0) << kind;
        dlg.show();
        for (int k : {1, 2, 0}) {
            // Checked again before every click, so that each option is seen to clear it, even
            // option 2, which leaves it visible.
            dlg.chkURLIST[3]->setChecked(true);
            dlg.Option1[k]->click();
            EXPECT_EQ(dlg.chkURLIST[3]->isVisibleTo(&dlg), k == 2) << k;
            EXPECT_FALSE(dlg.chkURLIST[3]->isChecked()) << k;
            EXPECT_EQ(session->plot.URRatioKind, k);
        }
    }
    session->plot.URShowLabels = 0;
    // A stored 1 while labels are off is a mismatch. Constructing the dialog is enough to set it
    // back to 0, with box 2 disabled and unchecked until box 1 is clicked.
    session->plot.URPlotOptions[1] = 1;
    FrmURPLOT dlg(*session, hooks, nullptr);
    EXPECT_FALSE(dlg.chkURLIST[2]->isEnabled());
    EXPECT_FALSE(dlg.chkURLIST[2]->isChecked());
    EXPECT_EQ(session->plot.URPlotOptions[1], 0);
    dlg.show();
    QTest::mouseClick(dlg.chkURLIST[1], Qt::LeftButton);
    EXPECT_TRUE(dlg.chkURLIST[2]->isEnabled());
}

TEST_F(URPlotDialog, GroupTextThatIsNotAGroupIsRefusedBeforeAnyStep)
{
    Flag(3, 3);
    Touch("DECK.V3");
    for (const char* text : {"-1", "x", "", "51", "2.5"}) {
        // The 7 is a marker. Plot(0) would replace it with its own button number, so its survival
        // shows that the group text is checked before the plot state is touched.
        session->plot.URPlotButton = 7;
        FrmURPLOT dlg(*session, hooks, nullptr);
        dlg.show();
        dlg.txtURGroup->setText(QString::fromLatin1(text));
        dlg.Plot(0);
        EXPECT_TRUE(Asked("Add to Group must be a whole number from 0 to 50")) << text;
        EXPECT_EQ(session->plot.URPlotButton, 7) << text;
        EXPECT_TRUE(dlg.isVisible()) << text;
    }
    EXPECT_TRUE(loads.empty());
    // A whole number in every form the readers take is the group.
    const struct {
        const char* text;
        int group;
    } taken[] = {{"50", 50}, {"+2", 2}, {"2.", 2}, {"2E1", 20}, {" 7 ", 7}};
    // The text is read as a number and must come out whole: "2E1" is 20 and "2." is 2, whereas
    // "2.5" was refused above. Blanks around the number do no harm.
    for (const auto& t : taken) {
        FrmURPLOT dlg(*session, hooks, nullptr);
        dlg.txtURGroup->setText(QString::fromLatin1(t.text));
        dlg.Plot(0);
        EXPECT_EQ(session->plot.URGroupNumber, t.group) << t.text;
    }
    // One load for each accepted text; the refused ones added none.
    EXPECT_EQ(loads.size(), std::size(taken));
}

// ---- time plot settings ------------------------------------------------------------------

class TimePlotDialog : public shelltest::ShellFixture {
protected:
    static void SetUpTestSuite() { ui::EnsureApplication(); }
    // Returns a reference, so assigning to T() changes the session directly. In order the five
    // values are the two text boxes, then start, speed and end, as the stored rows and expected
    // values below show.
    std::array<std::int16_t, 5>& T() { return session->plot.TimePlotSettings; }
    struct Shown {
        QString box0, box1;
        int start, speed, end;
    };
    static Shown Read(const FrmTimePlot& d)
    {
        return {d.txtCase[0]->text(), d.txtCase[1]->text(), d.Slider1[0]->value(), d.Slider1[1]->value(),
                d.Slider1[2]->value()};
    }
};

TEST_F(TimePlotDialog, LoadRulesLayoutsAndContinue)
{
    struct Case {
        const char* what;
        std::array<std::int16_t, 5> stored;
        std::int16_t mode;
        const char* box0;
        const char* box1;
        int start, speed, end;
    };
    // All zeros open with 10 in the second box and an end of 100. An end of 40 is not above a
    // start of 60, so it becomes 100 as well. With 20 and 80 the order is right and both are kept.
    const Case cases[] = {
        {"first showing", {0, 0, 0, 0, 0}, 1, "0", "10", 0, 0, 100},
        {"end not above start", {4, 3, 60, -20, 40}, 1, "4", "3", 60, -20, 100},
        {"scan keeps start and end", {7, 2, 20, 50, 80}, 2, "7", "2", 20, 50, 80},
    };
    for (const Case& c : cases) {
        session->DialogMode = c.mode;
        T() = c.stored;
        FrmTimePlot dlg(*session, nullptr);
        const Shown s = Read(dlg);
        EXPECT_EQ(s.box0, QString::fromLatin1(c.box0)) << c.what;
        EXPECT_EQ(s.box1, QString::fromLatin1(c.box1)) << c.what;
        EXPECT_EQ(s.start, c.start) << c.what;
        EXPECT_EQ(s.speed, c.speed) << c.what;
        EXPECT_EQ(s.end, c.end) << c.what;
        const bool scan = c.mode == 2;
        EXPECT_EQ(dlg.windowTitle(),
                  scan ? QStringLiteral("Animate Results") : QStringLiteral("Wendrath Time Hist Plots"));
        EXPECT_EQ(dlg.Label1[0]->text(), scan ? QStringLiteral("Result Case Scan Range")
                                              : QStringLiteral("Time History Case Number"));
        // The scan layout hides the start and end sliders, but they still hold their values, and
        // the button below must write these back unchanged.
        EXPECT_EQ(dlg.Slider1[0]->isVisibleTo(&dlg), !scan) << c.what;
        EXPECT_EQ(dlg.Slider1[2]->isVisibleTo(&dlg), !scan) << c.what;
        dlg.show();
        Shot(&dlg, scan ? "timeplot_scan.png" : "timeplot_history.png");
        QTest::mouseClick(dlg.Command1, Qt::LeftButton);
        EXPECT_EQ(T()[2], c.start) << c.what;
        EXPECT_EQ(T()[4], c.end) << c.what;
    }
    // The scan kept start 20 and end 80; the time-history layout shows them.
    session->DialogMode = 1;
    // The settings still come from the last case, stored by its button click, so this dialog shows
    // what the scan layout handed on.
    FrmTimePlot dlg(*session, nullptr);
    EXPECT_EQ(dlg.Slider1[0]->value(), 20);
    EXPECT_EQ(dlg.Slider1[2]->value(), 80);
    EXPECT_EQ(dlg.Slider1[1]->minimum(), -100);
    EXPECT_EQ(dlg.Slider1[1]->pageStep(), 10);
    EXPECT_EQ(dlg.Slider1[1]->tickInterval(), 20);
    EXPECT_EQ(dlg.Slider1[2]->pageStep(), 5);
}

TEST_F(TimePlotDialog, EmptiedIncrementStoresZeroAndCloseBoxKeepsAll)
{
    session->DialogMode = 1;
    T() = {3, 5, 10, 30, 90};
    {
        FrmTimePlot dlg(*session, nullptr);
        dlg.show();
        // Both a text box and a slider are changed, so the unchanged array below shows that
        // closing drops edits of either sort.
        dlg.txtCase[1]->SetProgramText({});
        dlg.Slider1[1]->setValue(70);
        dlg.close();  // the close box
    }
    EXPECT_EQ(T(), (std::array<std::int16_t, 5>{3, 5, 10, 30, 90}));
    FrmTimePlot dlg(*session, nullptr);
    dlg.show();
    // The box is emptied without a Commit, so the button itself has to read empty text as 0. Speed
    // stays at 30, because the slider move in the closed dialog was not stored.
    dlg.txtCase[1]->SetProgramText({});
    QTest::mouseClick(dlg.Command1, Qt::LeftButton);
    EXPECT_EQ(T(), (std::array<std::int16_t, 5>{3, 0, 10, 30, 90}));
}

TEST_F(TimePlotDialog, NumberAboveTheSettingRangeIsRefused)
{
    session->DialogMode = 1;
    T() = {12, 4, 0, 0, 100};
    FrmTimePlot dlg(*session, nullptr);
    dlg.show();
    // The settings are 16-bit signed numbers, so 40000 would not fit. It is refused with a message
    // and the box goes back to 12, while 32767, the largest that fits, is accepted.
    dlg.txtCase[0]->SetProgramText("40000");
    dlg.txtCase[0]->Commit();
    EXPECT_TRUE(Asked("Enter a whole number from 0 to 32767"));
    EXPECT_EQ(dlg.txtCase[0]->text(), QStringLiteral("12"));
    dlg.txtCase[0]->SetProgramText("32767");
    dlg.txtCase[0]->Commit();
    // A whole number in another form the readers take is no refusal.
    dlg.txtCase[1]->SetProgramText("+2");
    dlg.txtCase[1]->Commit();
    // The single message is the refusal of 40000; neither 32767 nor "+2" added another.
    EXPECT_EQ(prompter.Messages().size(), 1u);
    QTest::mouseClick(dlg.Command1, Qt::LeftButton);
    EXPECT_EQ(T()[0], 32767);
    EXPECT_EQ(T()[1], 2);
}

}  // namespace
