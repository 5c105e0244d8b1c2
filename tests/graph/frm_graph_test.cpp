// The graph window and its settings dialog, offscreen.
#include "graph/forms/frm_graph.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "graph/forms/frm_settings.h"
#include "graph/plot_files.h"
#include "tests/graph/graph_fixture.h"
#include "ui/painter_canvas.h"
#include "ui/printer_canvas.h"

namespace {

using graph_test::UserFolder;

// Each test gets its own folder, prompter and session and makes its windows itself. The session
// keeps a reference to the prompter, so the prompter is declared first, and assigning a new value
// to it empties its messages without cutting that link.
class FrmGraphTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui::EnsureApplication(); }

    void SetUp() override
    {
        // Four title lines (head, X, Y, bottom) come before the points, one "x,y" pair to a line.
        // The command line names this file without the leading dot, as ~URCPlot.
        UserFolder::Write(folder.File(".~URCPlot"),
                          "Unity Ratios\r\nElement\r\nRatio\r\nCase 1\r\n1,0.5\r\n2,0.75\r\n"
                          "3,1.25\r\n4,0.25\r\n");
        // The profile read in linearisation mode. Its lines end in a carriage return alone, unlike
        // those of the plot file above.
        UserFolder::Write(folder.File(".~LProf"),
                          "3\r 1 101 0 0 0 0 5 0 0 0 0 1 1\r 1 102 1 0 0 1 5 0 0 0 0 1 1\r"
                          " 1 103 2 0 0 2 5 0 0 0 0 1 1\rElem Node\r");
    }

    bool StressItemsVisible(graph::FrmGraph& w)
    {
        // True only when all six items show. A false result therefore says that at least one is
        // hidden, not that all are.
        for (int i = 1; i <= 6; ++i) {
            if (!w.Action("mnuPlots(" + std::to_string(i) + ")")->isVisible()) {
                return false;
            }
        }
        return true;
    }

    // Re-Plot of the settings dialog with the boxes set by `set` is refused
    // with `message` alone: the dialog stays, nothing is accepted.
    void ExpectRefused(graph::FrmGraph& w, const std::function<void(graph::FrmSettings&)>& set,
                       const std::string& message)
    {
        // Messages of earlier steps are dropped here, since the comparison below wants the refusal
        // to be the one message given.
        prompter = common::ScriptedPrompter();
        graph::FrmSettings d(w);
        d.show();
        set(d);
        // The click is handled before mouseClick returns, so the outcome can be checked on the
        // next line.
        QTest::mouseClick(d.RePlotButton, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(prompter.Messages(), std::vector<std::string>{message});
        d.reject();
    }

    UserFolder folder{"window"};
    common::ScriptedPrompter prompter;
    graph::GraphSession session{prompter};
};

TEST_F(FrmGraphTest, CommandLines)
{
    struct Case {
        const char* line;
        // The expected return value of Start: false when the named plot file is missing, true for
        // an empty line.
        bool keepsRunning;
        int points;
        bool linearised;
        std::vector<std::string> messages;
    };
    // Spaces around the name are ignored. The switch is taken in either letter case but only at
    // the end of the line: in a/L/b it counts as part of a file name, which is then not found.
    const std::vector<Case> cases = {
        {"", true, 0, false, {}},
        {"~URCPlot", true, 4, false, {}},
        {"  ~URCPlot  ", true, 4, false, {}},
        {"~LProf/L/", true, 0, true, {}},
        {"x/l/", true, 0, true, {}},
        {"a/L/b", false, 0, false, {"Plot File not found"}},
    };
    for (const Case& c : cases) {
        // The file is left behind by a linearised case and would make the existence check of a
        // later plain case fail, so it is removed each time.
        std::filesystem::remove(folder.File(".BLinear"));
        common::ScriptedPrompter p;
        // A session of its own for each line, so that neither the mode nor the points of the last
        // line carry over.
        graph::GraphSession s(p);
        graph::FrmGraph w(s);
        EXPECT_EQ(w.windowTitle(), QString("X-Y Plots"));
        EXPECT_EQ(w.Start(c.line), c.keepsRunning) << c.line;
        EXPECT_EQ(s.plot.PointCount, c.points) << c.line;
        EXPECT_EQ(StressItemsVisible(w), c.linearised) << c.line;
        EXPECT_EQ(s.LinearisationMode, c.linearised ? 1 : 0) << c.line;
        EXPECT_EQ(std::filesystem::exists(folder.File(".BLinear")), c.linearised) << c.line;
        EXPECT_EQ(p.Messages(), c.messages) << c.line;
    }
}

// A refused plot file plots nothing: after the data error the window is
// blank, with no frame or axes drawn for no points, whether the file was
// named on the command line or through the File menu.
TEST_F(FrmGraphTest, ARefusedPlotFileLeavesTheWindowBlank)
{
    // The last line has three numbers and no comma. The file is refused as a whole: the two good
    // points before it are not drawn either.
    UserFolder::Write(folder.File(".~bad"), "Head\r\nX\r\nY\r\nBottom\r\n1,1\r\n2,3\r\n4 5 6\r\n");
    // Blank means that every pixel has the colour of the top left one. A null picture skips the
    // loops and counts as not blank, so a failed grab cannot pass for an empty window.
    const auto blank = [](const QImage& picture) {
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) != picture.pixel(0, 0)) {
                    return false;
                }
            }
        }
        return !picture.isNull();
    };
    {
        graph::FrmGraph w(session);
        w.Start("~bad");
        EXPECT_TRUE(blank(w.Picture())) << "from the command line";
    }
    graph::FrmGraph w(session);
    w.Start("~URCPlot");
    EXPECT_FALSE(blank(w.Picture()));
    // The queued text is the answer to the file question that DataPlot(0) asks.
    prompter.QueueText(folder.File(".~bad"));
    w.DataPlot(0);
    EXPECT_TRUE(blank(w.Picture())) << "from the File menu";
    // rfind from position 0 finds the text only at the very start, so the message must begin with
    // the data error and may go on with details.
    EXPECT_EQ(prompter.Messages().back().rfind(graph::kDataErrorMessage, 0), 0u);

    // Whatever follows draws no frame of the refused file, until a file is
    // read; a missing file is refused the same way, naming it.
    const std::string good = folder.File(".~URCPlot");
    struct Step {
        const char* what;
        std::function<void()> act;
        bool blank;
    };
    // The steps run in this order on one window, each starting from what the last one left. A
    // cancelled file question, for example, must keep the window blank only because the bad file
    // was refused before it.
    const std::vector<Step> steps = {
        {"Re-Plot", [&] { w.RePlot(0); }, true},
        {"Orient", [&] { w.Orient(); }, true},
        {"Data Plot cancelled",
         [&] {
             prompter.QueueText(std::nullopt);
             w.DataPlot(0);
         },
         true},
        {"Data Plot of a file",
         [&] {
             prompter.QueueText(good);
             w.DataPlot(0);
         },
         false},
        {"Data Plot of a missing file",
         [&] {
             prompter.QueueText(folder.File(".~none"));
             w.DataPlot(0);
         },
         true},
        {"Re-Plot after the missing file", [&] { w.RePlot(0); }, true},
        {"Data Plot of the file again",
         [&] {
             prompter.QueueText(good);
             w.DataPlot(0);
         },
         false},
        {"Solution Monitor of a case with no file",
         [&] {
             prompter.QueueText("9");
             w.DataPlot(2);
         },
         true},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(blank(w.Picture()), step.blank) << step.what;
    }
    const std::vector<std::string> said = prompter.Messages();
    // A count of exactly 1 shows that the Re-Plot after the missing file stays blank without
    // giving the message a second time.
    EXPECT_EQ(std::count(said.begin(), said.end(), "Plot File not found\n" + folder.File(".~none")), 1);
    EXPECT_EQ(std::count(said.begin(), said.end(), "Plot File not found\n" + folder.ModelPath() + ".~plot9"),
              1);
    // This is the file CopyData writes; none of the steps above may leave one.
    EXPECT_FALSE(std::filesystem::exists(folder.File(".~plotscr")));
}

TEST_F(FrmGraphTest, OrientTitlesAndCopy)
{
    graph::FrmGraph w(session);
    w.Start("~URCPlot");
    const int portrait = w.width();
    EXPECT_EQ(w.height(), 620);
    EXPECT_EQ(portrait, w.WidthForHeight(620));
    // Each call switches between portrait (1) and landscape (2), and the second must give back
    // exactly the first width.
    w.Orient();
    EXPECT_EQ(session.plot.PrintOrientation, 2);
    EXPECT_GT(w.width(), w.height());
    w.Orient();
    EXPECT_EQ(session.plot.PrintOrientation, 1);
    EXPECT_EQ(w.width(), portrait);

    // An empty answer keeps the old title, here the first line of the plot file.
    prompter.QueueText(std::string());
    w.EditTitle(0);
    EXPECT_EQ(session.plot.HeadTitle, "Unity Ratios");
    prompter.QueueText(std::string("Ratios of case 1"));
    // Title 0 is the head title and title 3 the bottom one.
    w.EditTitle(3);
    EXPECT_EQ(session.plot.BottomTitle, "Ratios of case 1");

    w.CopyData();
    // The titles and numbers are plain ASCII here, so the file bytes and the clipboard text can be
    // compared directly.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), UserFolder::Read(folder.File(".~plotscr")));
    EXPECT_EQ(prompter.Messages().back(), "Plot data copied to Windows Clipboard");
}

// Titles written in UTF-8 reach the clipboard as the letters they are, from
// a copy file in the code page.
TEST_F(FrmGraphTest, CopyDataGivesTitlesBeyondAsciiAsShown)
{
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows it: \x9Fe would be read as one number.
    UserFolder::Write(folder.File(".~URCPlot"),
                      "Gr\xC3\xB6\xC3\x9F"
                      "e\r\nL\xC3\xA4nge\r\nSpannung \xE2\x82\xAC\r\nFall 1\r\n1,0.5\r\n");
    graph::FrmGraph w(session);
    w.Start("~URCPlot");
    w.CopyData();
    const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{QString::fromUtf8("Gr\u00F6\u00DF"
                                                              "e"),
                                            QString::fromUtf8("L\u00E4nge"),
                                            QString::fromUtf8("Spannung \u20AC"), QStringLiteral("Fall 1")}));
    // In the code page each of the two special letters is one byte, F6 and DF, so the word has
    // five bytes and the sixth is the carriage return. In UTF-8 it would have seven.
    EXPECT_EQ(UserFolder::Read(folder.File(".~plotscr")).substr(0, 6),
              "Gr\xF6\xDF"
              "e\r");
}

TEST_F(FrmGraphTest, SettingsDialog)
{
    graph::FrmGraph w(session);
    ASSERT_TRUE(w.Start("~URCPlot"));
    // Kept to show that neither an untouched Re-Plot nor a Cancel moves the limit.
    const float xMax = session.plot.XMax;
    {
        graph::FrmSettings d(w);
        EXPECT_EQ(d.windowTitle(), QString("Graph - Scale Settings"));
        EXPECT_EQ(d.Text2[2]->text(), QString("1000"));
        EXPECT_EQ(d.Label2->text(), QString("Area =-1.625"));
        QTest::mouseClick(d.RePlotButton, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // The capacity is one more than the 1000 shown in the box.
    EXPECT_EQ(session.plot.PointCapacity, 1001);
    EXPECT_FLOAT_EQ(session.plot.XMax, xMax);
    EXPECT_TRUE(prompter.Messages().empty());

    {  // Divisions of a linear axis stand as entered.
        graph::FrmSettings d(w);
        d.Text2[0]->setText("7");
        d.Text2[1]->setText("");  // empty: the old value stays
        const int yDivisions = session.plot.YDivisions;
        QTest::mouseClick(d.RePlotButton, Qt::LeftButton);
        EXPECT_EQ(session.plot.XDivisions, 7);
        EXPECT_EQ(session.plot.YDivisions, yDivisions);
    }
    {  // Cancel changes nothing.
        graph::FrmSettings d(w);
        d.Text1[0]->setText("99");
        d.Check1[5]->setChecked(true);
        QTest::mouseClick(d.CancelButton, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FLOAT_EQ(session.plot.XMax, xMax);
        EXPECT_EQ(session.plot.ShowStatistics, 0);
    }
    {  // A limit box rewritten when left; a log switch and a point count out of reach.
        graph::FrmSettings d(w);
        d.Text1[0]->clear();
        // A comma is read as the decimal point, but the letter behind it makes Commit return
        // false; it does not fall back on the 1,5 in front.
        QTest::keyClicks(d.Text1[0], "1,5x");  // a letter refuses the value whole
        EXPECT_FALSE(d.Text1[0]->Commit());    // as when the box is left
        d.Text1[0]->clear();
        QTest::keyClicks(d.Text1[0], "1,5");
        d.Text1[0]->Commit();
        EXPECT_EQ(d.Text1[0]->text(), QString("1.5"));
        d.Check1[3]->setChecked(true);  // log Y: the X limit stays as entered
        // Above the largest count of 1000000. Unlike a count of 0, it does not hold up the other
        // boxes: the new X limit and the log axis are taken, the capacity stays at 1001 and one
        // message is given.
        d.Text2[2]->setText("2000000");
        QTest::mouseClick(d.RePlotButton, Qt::LeftButton);
        EXPECT_FLOAT_EQ(session.plot.XMax, 1.5f);
        EXPECT_EQ(session.plot.PointCapacity, 1001);
        // Every ratio has a logarithm: the log plot is drawn whole, unasked.
        EXPECT_EQ(session.plot.LogY, 1);
        ASSERT_EQ(prompter.Messages().size(), 1u);
    }
}

TEST_F(FrmGraphTest, SettingsThatCannotBeDrawnAreRefusedNamingTheBox)
{
    graph::FrmGraph w(session);
    ASSERT_TRUE(w.Start("~URCPlot"));
    // A copy of the whole plot state. A refused dialog must store nothing, not even the boxes that
    // were valid.
    const graph::PlotState before = session.plot;
    struct Case {
        const char* what;
        std::function<void(graph::FrmSettings&)> set;
        std::string message;
    };
    const Case cases[] = {
        {"no Y divisions", [](graph::FrmSettings& d) { d.Text2[1]->setText("0"); },
         "No Y Div: \"0\" cannot be drawn; give a whole number from 1 to 100"},
        {"too many X divisions", [](graph::FrmSettings& d) { d.Text2[0]->setText("101"); },
         "No X Div: \"101\" cannot be drawn; give a whole number from 1 to 100"},
        {"Y Max not a number", [](graph::FrmSettings& d) { d.Text1[2]->setText("abc"); },
         "Y Max: \"abc\" is not a number"},
        {"Y Min above Y Max",
         [](graph::FrmSettings& d) {
             d.Text1[2]->setText("1");
             d.Text1[3]->setText("2");
         },
         "Y Min (2) must be below Y Max (1)"},
        {"X Min equal to X Max",
         [](graph::FrmSettings& d) {
             d.Text1[0]->setText("3");
             d.Text1[1]->setText("3");
         },
         "X Min (3) must be below X Max (3)"},
        {"no data points", [](graph::FrmSettings& d) { d.Text2[2]->setText("0"); },
         "Maximum No of Data Points: \"0\" cannot be plotted; give a whole number from 1 to 1000000"},
        {"a log limit typed at 0, auto-scale off",
         [](graph::FrmSettings& d) {
             // Ticked together with the log scale so that the typed 0 is judged as a limit. In the
             // log scale test below this box is left alone and the axis is fitted to the values.
             d.Check1[4]->setChecked(true);
             d.Check1[3]->setChecked(true);
             d.Text1[3]->setText("0");
         },
         "Y Min (0) must be above 0 on a log scale"},
    };
    // All cases share one window and session, which works because a refusal leaves the settings as
    // they were for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(w, c.set, c.message);
        EXPECT_EQ(session.plot.LogY, 0);
        EXPECT_EQ(session.plot.YDivisions, before.YDivisions);
        EXPECT_EQ(session.plot.XDivisions, before.XDivisions);
        EXPECT_FLOAT_EQ(session.plot.YMax, before.YMax);
        EXPECT_FLOAT_EQ(session.plot.YMin, before.YMin);
        EXPECT_FLOAT_EQ(session.plot.XMin, before.XMin);
    }
}

// A number of divisions in any whole form the readers take is drawn.
TEST_F(FrmGraphTest, DivisionsInEveryWholeFormAreTaken)
{
    graph::FrmGraph w(session);
    ASSERT_TRUE(w.Start("~URCPlot"));
    // A plus sign, a trailing point, an exponent and spaces around the number are all accepted as
    // long as the value is whole: 1E1 is 10.
    const struct {
        const char* text;
        int divisions;
    } rows[] = {{"+4", 4}, {"4.", 4}, {"1E1", 10}, {" 6 ", 6}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        prompter = common::ScriptedPrompter();
        graph::FrmSettings d(w);
        d.show();
        d.Text2[0]->setText(r.text);
        QTest::mouseClick(d.RePlotButton, Qt::LeftButton);
        // The text after << is only evaluated when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(prompter.Messages().empty()) << prompter.Messages().front();
        EXPECT_EQ(session.plot.XDivisions, r.divisions);
    }
}

// Log Scale ticked and Re-Plot draws the values on their logarithms at once,
// fitted to whole decades, and names the points left out (0 and below have no
// logarithm), on the screen and on the printed page; unticked, the axis is
// fitted to the values again. A log scale with nothing to show is refused.
TEST_F(FrmGraphTest, TheLogScaleRedrawsTheValuesTrueAndNamesThoseLeftOut)
{
    // Two of the five values, -2 and 0, have no logarithm. The other three, 5, 50 and 500, span
    // the decades from 1 to 1000.
    UserFolder::Write(folder.File(".~URCPlot"),
                      "Spectrum\r\nHz\r\nAmplitude\r\nrun\r\n1,-2\r\n2,0\r\n3,5\r\n4,50\r\n5,500\r\n");
    const std::string leftOut =
        "2 points of curve 1 left out of the plot: a value of 0 or below has no "
        "logarithm to stand on a log scale";
    graph::FrmGraph w(session);
    ASSERT_TRUE(w.Start("~URCPlot"));
    EXPECT_FLOAT_EQ(session.plot.YMin, -2);
    {
        graph::FrmSettings d(w);
        d.Check1[3]->setChecked(true);
        QTest::mouseClick(d.RePlotButton, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(session.plot.LogY, 1);
    EXPECT_FLOAT_EQ(session.plot.YMin, 1);  // the decade below 5
    EXPECT_FLOAT_EQ(session.plot.YMax, 1000);
    // One division for each decade: 1 to 10, 10 to 100 and 100 to 1000.
    EXPECT_EQ(session.plot.YDivisions, 3);
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{leftOut});

    const std::string pdf = (folder.User() / "log.pdf").string();
    auto printer = ui::PdfPrinter(pdf, false);
    ASSERT_TRUE(w.PrintTo(*printer));
    // Printing draws the plot once more, so the points left out are named a second time.
    EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{leftOut, leftOut}));
    // A pipe returns the status of its last command, so 0 means that grep found the label of the
    // top decade, 1000, in the text of the page. The test needs pdftotext on the machine.
    EXPECT_EQ(std::system(("pdftotext '" + pdf + "' - | grep -q '1E3'").c_str()), 0);

    {
        graph::FrmSettings d(w);
        d.Check1[3]->setChecked(false);
        QTest::mouseClick(d.RePlotButton, Qt::LeftButton);
    }
    EXPECT_EQ(session.plot.LogY, 0);
    EXPECT_FLOAT_EQ(session.plot.YMin, -2);
    EXPECT_FLOAT_EQ(session.plot.YMax, 500);
    // Still the two from before: a linear axis leaves no point out, so there is nothing to tell.
    EXPECT_EQ(prompter.Messages().size(), 2u);

    // A log scale with nothing to show is refused naming the axis.
    UserFolder::Write(folder.File(".~URCPlot"), "Drop\r\nX\r\nY\r\nrun\r\n1,-2\r\n2,0\r\n");
    // Start reads the rewritten file into the same window, now with no value above 0.
    ASSERT_TRUE(w.Start("~URCPlot"));
    ExpectRefused(
        w, [](graph::FrmSettings& d) { d.Check1[3]->setChecked(true); },
        "No Y value of the plot is above 0: Y values of 0 or below have no logarithm, so the log "
        "scale cannot be drawn");
    EXPECT_EQ(session.plot.LogY, 0);
}

// The darkest long horizontal run of a rendered page: its row and first column.
std::pair<int, int> LongestDarkRun(const QImage& img)
{
    // A page with no dark pixel gives -1 for both row and column.
    int bestRow = -1, bestStart = -1, bestLength = 0;
    for (int y = 0; y < img.height(); ++y) {
        int start = -1;
        // x runs one step past the last column, where dark is false, so that a run reaching the
        // right edge is closed and measured too. The width test comes first to keep pixel() inside
        // the picture.
        for (int x = 0; x <= img.width(); ++x) {
            const bool dark = x < img.width() && qGray(img.pixel(x, y)) < 100;
            if (dark && start < 0) {
                start = x;
            } else if (!dark && start >= 0) {
                // Of runs equally long the first one found wins, which is the topmost.
                if (x - start > bestLength) {
                    bestLength = x - start;
                    bestRow = y;
                    bestStart = start;
                }
                start = -1;
            }
        }
    }
    return {bestRow, bestStart};
}

TEST_F(FrmGraphTest, PrintsToAPdfFile)
{
    for (int orientation : {1, 2}) {
        graph::FrmGraph w(session);
        ASSERT_TRUE(w.Start("~URCPlot"));
        // Set after Start and matched to the page direction given to PdfPrinter below, since the
        // plot and the paper have to agree.
        session.plot.PrintOrientation = static_cast<std::int16_t>(orientation);
        const std::string pdf = (folder.User() / "plot.pdf").string();
        auto printer = ui::PdfPrinter(pdf, orientation == 2);
        ASSERT_TRUE(w.PrintTo(*printer));
        // The mark for printing is down again afterwards, so later drawing goes by the screen
        // rules.
        EXPECT_EQ(session.plot.PrintingPlot, 0);
        const std::string png = (folder.User() / "page").string();
        // With -singlefile pdftoppm adds .png to the name but no page number, so the picture can
        // be opened under a known name.
        ASSERT_EQ(std::system(("pdftoppm -r 40 -png -singlefile '" + pdf + "' '" + png + "'").c_str()), 0);
        QImage page(QString::fromStdString(png + ".png"));
        ASSERT_FALSE(page.isNull());
        // The X axis is taken to be the longest dark line on the page. Its row gives the height of
        // the plot's foot and its first column the left edge.
        const auto [row, start] = LongestDarkRun(page);
        // The left edge stands at 15 % of the page width in landscape and at 20 % in portrait. The
        // checks below allow two pixels for rounding.
        const double left = orientation == 2 ? 0.15 : 0.2;
        EXPECT_NEAR(row, 0.78 * page.height(), 2) << orientation;  // the X axis
        EXPECT_NEAR(start, left * page.width(), 2) << orientation;
        ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' | grep -q '^Pages: *1$'").c_str()), 0);
    }
    // In linearisation mode the report follows on a second page.
    graph::FrmGraph w(session);
    ASSERT_TRUE(w.Start("~LProf/L/"));
    // Start leaves no curve points in this mode, as the command line test shows, so the plot is
    // drawn by this call before printing.
    w.RePlot(1);
    const std::string pdf = (folder.User() / "report.pdf").string();
    auto printer = ui::PdfPrinter(pdf, false);
    ASSERT_TRUE(w.PrintTo(*printer));
    EXPECT_EQ(std::system(("pdfinfo '" + pdf + "' | grep -q '^Pages: *2$'").c_str()), 0);
    // The printed file is kept only when the variable names a folder. The folder must exist,
    // because copy_file throws when it cannot write.
    if (const char* dir = std::getenv("KESTRAV_PICTURES")) {
        std::filesystem::copy_file(pdf, std::string(dir) + "/printed.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_EQ(std::system(("pdftotext '" + pdf + "' - | grep -q 'LINEARISED STRESSES'").c_str()), 0);

    // With nothing plotted no blank page is written: the user is told.
    graph::GraphSession empty(prompter);
    // Start is not called on this window, so its session holds no plot and PrintTo returns false.
    graph::FrmGraph nothing(empty);
    const std::string none = (folder.User() / "none.pdf").string();
    auto idle = ui::PdfPrinter(none, false);
    EXPECT_FALSE(nothing.PrintTo(*idle));
    EXPECT_EQ(prompter.Messages().back(), "Nothing is plotted: there is nothing to print");
}

}  // namespace
