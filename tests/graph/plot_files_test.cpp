#include "graph/plot_files.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/code_page.h"
#include "tests/common/refused_fields.h"
#include "tests/graph/graph_fixture.h"

namespace {

using graph_test::UserFolder;

std::string Pairs(int n)
{
    std::string t;
    for (int i = 1; i <= n; ++i) {
        t += std::to_string(i) + "," + std::to_string(2 * i) + "\r\n";
    }
    return t;
}

const std::string kTitles = "Head\r\nX axis\r\nY axis\r\nBottom\r\n";
const std::string kMark(common::kUtf8Mark);

TEST(PlotFiles, ReadsTitlesPairsAndTheCap)
{
    struct Case {
        const char* what;
        std::string text;
        int points;
        float area;
        std::string head, xTitle, bottom;
        std::vector<std::string> messages;
        float lastY = 0;  // Y of the last point loaded
    };
    const std::vector<Case> cases = {
        {"titles only", kTitles, 0, 0, "Head", "X axis", "Bottom", {}},
        {"one pair a line", kTitles + "1,1\r\n2,3\r\n", 2, 3.5f, "Head", "X axis", "Bottom", {}, 3},
        {"several a line", kTitles + "1,1,2,3\r\n", 2, 3.5f, "Head", "X axis", "Bottom", {}, 3},
        {"blanks between", kTitles + "1 1\n2   3\n", 2, 3.5f, "Head", "X axis", "Bottom", {}, 3},
        {"comma in a title", "Stress, MPa\r\nX\r\nY\r\n1,1\r\n", 1, 0.5f, "Stress", "MPa", "Y", {}, 1},
        // What stands after the fourth title on its line is no data.
        {"more after the fourth title",
         "Head\r\nX axis\r\nY axis\r\nSpan 2, 10, 20\r\n1,1\r\n",
         1,
         0.5f,
         "Head",
         "X axis",
         "Span 2",
         {},
         1},
        {"a quoted title",
         "\"Stress, MPa\"\r\nX\r\nY\r\nB\r\n1,1\r\n",
         1,
         0.5f,
         "Stress, MPa",
         "X",
         "B",
         {},
         1},
        {"a DOS end-of-file mark",
         kTitles + "1,1\r\n2,3\r\n\x1a",
         2,
         3.5f,
         "Head",
         "X axis",
         "Bottom",
         {},
         3},
        {"1000 pairs", kTitles + Pairs(1000), 1000, 0, "Head", "X axis", "Bottom", {}, 2000},
        {"1001 pairs",
         kTitles + Pairs(1001),
         1001,
         0,
         "Head",
         "X axis",
         "Bottom",
         {"Data points > 1000\nGo to Settings and increase the\nMaximum Number of Data Points"},
         2002},
        {"5000 pairs",
         kTitles + Pairs(5000),
         1001,
         0,
         "Head",
         "X axis",
         "Bottom",
         {"Data points > 1000\nGo to Settings and increase the\nMaximum Number of Data Points"},
         2002},
        // A refused file plots nothing: no pair and no title of it stays loaded.
        {"a letter",
         kTitles + "1,1\r\n2,3\r\n3,x\r\n4,4\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 7: field 2 is not a number: \"x\""},
         3},
        // Each line is read as the values it holds: a line of other than
        // X, Y pairs is refused, naming it, and no point is made of values
        // from two lines; nor do the points of the lines before it stay.
        {"no last Y",
         kTitles + "1,1\r\n2\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 6 holds 1 value (\"2\"), not X, Y pairs"},
         1},
        // A line that shows nothing is passed over, whatever blank it holds.
        {"lines of a tab and of no-break spaces",
         kTitles + "1,1\r\n\t\r\n\xC2\xA0\r\n \xA0 \r\n2,3\r\n",
         2,
         3.5f,
         "Head",
         "X axis",
         "Bottom",
         {},
         3},
        // A comma that ends a line ends it: it adds no value.
        {"pairs each ended by a comma",
         kTitles + "1,1,\r\n2,3, \r\n",
         2,
         3.5f,
         "Head",
         "X axis",
         "Bottom",
         {},
         3},
        {"a comma ending a line of one value",
         kTitles + "1,\r\n2,3\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 5 holds 1 value (\"1,\"), not X, Y pairs"}},
        {"three columns each ended by a comma",
         kTitles + "0,0,5,\r\n1,2,6,\r\n2,4,7,\r\n3,3,8,\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 5 holds 3 values (\"0,0,5,\"), not X, Y pairs"}},
        {"one column, even count",
         kTitles + "1\r\n2\r\n3\r\n4\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 5 holds 1 value (\"1\"), not X, Y pairs"}},
        {"one column, odd count",
         kTitles + "1\r\n2\r\n3\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 5 holds 1 value (\"1\"), not X, Y pairs"}},
        {"three columns",
         kTitles + "0,0,5\r\n1,2,6\r\n2,4,7\r\n3,3,8\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 5 holds 3 values (\"0,0,5\"), not X, Y pairs"}},
        {"a line of three after pairs",
         kTitles + "1,1\r\n2 3\r\n4 5 6\r\n7,8\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 7 holds 3 values (\"4 5 6\"), not X, Y pairs"}},
        // A file of fewer than four title lines would give its first pairs
        // as titles and read the rest shifted: it is refused, naming the line
        // and the title it stands for.
        {"three title lines",
         "Head\r\nX axis\r\nY axis\r\n1,1\r\n2,3\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 4 holds X, Y pairs (\"1,1\") where the bottom title "
          "stands: the file has fewer than four title lines"}},
        {"two title lines, pairs by blanks",
         "Head\r\nX axis\r\n1 1\r\n2 3\r\n4 5\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 3 holds X, Y pairs (\"1 1\") where the Y-axis title "
          "stands: the file has fewer than four title lines"}},
        // A line the pairs would read as pairs, an empty field as 0, is no
        // title either.
        {"an empty X where the bottom title stands",
         "Head\r\nX axis\r\nY axis\r\n,2\r\n3,4\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 4 holds X, Y pairs (\",2\") where the bottom title "
          "stands: the file has fewer than four title lines"}},
        {"a blank X where the bottom title stands",
         "Head\r\nX axis\r\nY axis\r\n , 2\r\n3,4\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 4 holds X, Y pairs (\", 2\") where the bottom title "
          "stands: the file has fewer than four title lines"}},
        {"an empty Y where the bottom title stands",
         "Head\r\nX axis\r\nY axis\r\n0,,\r\n3,4\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 4 holds X, Y pairs (\"0,,\") where the bottom title "
          "stands: the file has fewer than four title lines"}},
        // A number alone, or a number among words, is a title.
        {"titles that are numbers",
         "2024\r\nX axis\r\nY axis\r\nCase 3, 4\r\n1,1\r\n",
         1,
         0.5f,
         "2024",
         "X axis",
         "Case 3",
         {},
         1},
        // An editor's byte-order mark is no part of the head title, nor of the
        // copy file's.
        {"a UTF-8 byte-order mark",
         "\xEF\xBB\xBFHead\r\nX axis\r\nY axis\r\nBottom\r\n1,1\r\n2,3\r\n",
         2,
         3.5f,
         "Head",
         "X axis",
         "Bottom",
         {},
         3},
        // Nor are the marks of files joined end to end, wherever they stand.
        {"two byte-order marks before the head title",
         "\xEF\xBB\xBF\xEF\xBB\xBFHead\r\nX axis\r\nY axis\r\nBottom\r\n1,1\r\n",
         1,
         0.5f,
         "Head",
         "X axis",
         "Bottom",
         {},
         1},
        {"byte-order marks at later title lines and a line of pairs",
         "Head\r\n\xEF\xBB\xBFX axis\r\nY axis\r\n\xEF\xBB\xBF\xEF\xBB\xBF"
         "Bottom\r\n1,1\r\n\xEF\xBB\xBF"
         "2,3\r\n",
         2,
         3.5f,
         "Head",
         "X axis",
         "Bottom",
         {},
         3},
        // A mark at the edge of a title or value is passed over: alone as a
        // title or a line, at either end of a title or a pair, between the
        // fields, repeated, between CR and LF; one inside a title shows
        // nothing.
        {"byte-order marks at the edges of titles and values",
         "Head" + kMark + "\r\n" + kMark + "\r\nY" + kMark + kMark + "axis\r\nBot" + kMark + "tom\r\n" +
             kMark + "1,1" + kMark + "\r\n" + kMark + "\r\n2" + kMark + "," + kMark + "3\r" + kMark + "\n" +
             kMark + kMark + "\r\n",
         2,
         3.5f,
         "Head",
         "",
         "Bottom",
         {},
         3},
        // A mark inside a number joins nothing: the value is refused, the
        // mark shown.
        {"a byte-order mark between digits",
         kTitles + "0,0\r\n1" + kMark + "2,3\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 6: field 1 is not a number: \"1<U+FEFF>2\""}},
        {"a byte-order mark in an exponent",
         kTitles + "0,0\r\n1E" + kMark + "3,2\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 6: field 1 is not a number: \"1E<U+FEFF>3\""}},
        {"a byte-order mark before a decimal point",
         kTitles + "0,0\r\n1" + kMark + ".5,2\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 6: field 1 is not a number: \"1<U+FEFF>.5\""}},
        {"a byte-order mark after a sign",
         kTitles + "0,0\r\n-" + kMark + "1,2\r\n",
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: line 6: field 1 is not a number: \"-<U+FEFF>1\""}},
        // A UTF-16 file, of either byte order, is refused whole.
        {"a UTF-16 file, low byte first",
         std::string("\xFF\xFEH\0\r\0\n\0", 8),
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: a UTF-16 file: save it in the code page or UTF-8"}},
        {"a UTF-16 file, high byte first",
         std::string("\xFE\xFF\0H\0\r\0\n", 8),
         0,
         0,
         "",
         "",
         "",
         {"Data Error - Check format\nFILE: a UTF-16 file: save it in the code page or UTF-8"}},
    };
    UserFolder folder("files");
    for (const Case& c : cases) {
        common::ScriptedPrompter prompter;
        graph::GraphSession s(prompter);
        s.ModelPath = folder.ModelPath();
        s.plot.HistogramMode = {1, 1, 1, 1, 1};
        const std::string path = folder.File(".~plot");
        UserFolder::Write(path, c.text);
        const graph::PlotReadResult r = graph::ReadPlotData(s, path);
        EXPECT_TRUE(r.found) << c.what;
        EXPECT_EQ(s.plot.PointCount, c.points) << c.what;
        EXPECT_EQ(s.plot.CurveCount, 1) << c.what;
        if (c.area != 0 || c.points == 0) {
            EXPECT_FLOAT_EQ(s.plot.PlotArea, c.area) << c.what;
        }
        EXPECT_EQ(s.plot.HeadTitle, c.head) << c.what;
        EXPECT_EQ(s.plot.XTitle, c.xTitle) << c.what;
        EXPECT_EQ(s.plot.BottomTitle, c.bottom) << c.what;
        std::vector<std::string> messages = c.messages;
        for (std::string& m : messages) {
            if (const auto at = m.find("FILE"); at != std::string::npos) {
                m.replace(at, 4, path);
            }
        }
        EXPECT_EQ(prompter.Messages(), messages) << c.what;
        // After a data error no copy file is left to copy an earlier curve from.
        const bool dataError = !c.messages.empty() && c.messages[0].rfind("Data Error", 0) == 0;
        EXPECT_NE(std::filesystem::exists(folder.File(".~plotscr")), dataError) << c.what;
        if (!dataError) {
            const std::string copy = UserFolder::Read(folder.File(".~plotscr"));
            EXPECT_EQ(copy.substr(0, copy.find("\r\n")), c.head) << c.what;
        }
        EXPECT_EQ(s.plot.Histogram(0), 0) << c.what;
        if (c.points > 0) {
            EXPECT_FLOAT_EQ(s.plot.PlotData.Y(c.points, 0), c.lastY) << c.what;
        }
    }
}

// The copy file holds its titles in the code page of the files, whether the
// plot file was written in UTF-8 or in the code page: read back as a plot
// file it gives the same titles and the same copy. A title holding a
// character the code page lacks is plotted, and no copy file is left.
TEST(PlotFiles, TitlesReachTheCopyFileInTheCodePage)
{
    struct Case {
        const char* what;
        std::string titles;   // the plot file's four title lines
        std::string copied;   // the copy file's, or empty for none
        std::string message;  // the message the read gives
    };
    const std::string cp1252 =
        "Gr\xF6\xDF"
        "e\r\nL\xE4nge mm\r\nSpannung \x80\r\nPi\xF1"
        "a\r\n";
    const Case cases[] = {
        {"UTF-8 letters beyond ASCII",
         "Gr\xC3\xB6\xC3\x9F"
         "e\r\nL\xC3\xA4nge mm\r\nSpannung \xE2\x82\xAC\r\nPi\xC3\xB1"
         "a\r\n",
         cp1252, ""},
        {"the code page's own letters", cp1252, cp1252, ""},
        {"a UTF-8 file with its mark",
         "\xEF\xBB\xBFGr\xC3\xB6\xC3\x9F"
         "e\r\nL\xC3\xA4nge mm\r\nSpannung \xE2\x82\xAC\r\nPi\xC3\xB1"
         "a\r\n",
         cp1252, ""},
        {"a letter the code page lacks", "Head\r\nX\r\nStress \xCF\x83\r\nBottom\r\n", "",
         std::string(graph::kCopyFileRefused) + "\nthe Y-axis title: the code page holds no \"\xCF\x83\""},
    };
    UserFolder folder("codepage");
    const std::string pairs = "1,1\r\n2,3\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common::ScriptedPrompter prompter;
        graph::GraphSession s(prompter);
        s.ModelPath = folder.ModelPath();
        const std::string path = folder.File(".~plot");
        UserFolder::Write(path, c.titles + pairs);
        EXPECT_FALSE(graph::ReadPlotData(s, path).failed);
        EXPECT_EQ(s.plot.PointCount, 2);
        EXPECT_EQ(prompter.Messages(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        if (c.copied.empty()) {
            EXPECT_FALSE(std::filesystem::exists(folder.File(".~plotscr")));
            continue;
        }
        const std::string copy = UserFolder::Read(folder.File(".~plotscr"));
        EXPECT_EQ(copy.substr(0, c.copied.size()), c.copied);
        const std::string heldTitles[] = {s.plot.HeadTitle, s.plot.XTitle, s.plot.YTitle, s.plot.BottomTitle};

        // The copy read back as a plot file: the same titles, the same copy.
        UserFolder::Write(path, copy);
        EXPECT_FALSE(graph::ReadPlotData(s, path).failed);
        EXPECT_EQ(UserFolder::Read(folder.File(".~plotscr")), copy);
        const std::string readBack[] = {s.plot.HeadTitle, s.plot.XTitle, s.plot.YTitle, s.plot.BottomTitle};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(common::InCodePage(heldTitles[i]).Text, readBack[i]) << i;
        }
    }
}

// A missing file makes up no curve: the read fails naming the file, and
// nothing of the plot before it stays to be drawn or copied.
TEST(PlotFiles, AMissingFileIsNamedAndLoadsNothing)
{
    UserFolder folder("missing");
    common::ScriptedPrompter prompter;
    graph::GraphSession s(prompter);
    s.ModelPath = folder.ModelPath();
    UserFolder::Write(folder.File(".~plot"), kTitles + "1,1\r\n2,3\r\n");
    ASSERT_FALSE(graph::ReadPlotData(s, folder.File(".~plot")).failed);
    ASSERT_TRUE(std::filesystem::exists(folder.File(".~plotscr")));

    const std::string missing = folder.File(".nothing");
    const graph::PlotReadResult r = graph::ReadPlotData(s, missing);
    EXPECT_FALSE(r.found);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(s.plot.PointCount, 0);
    EXPECT_EQ(s.plot.PlotArea, 0);
    for (const std::string* title :
         {&s.plot.HeadTitle, &s.plot.XTitle, &s.plot.YTitle, &s.plot.BottomTitle}) {
        EXPECT_EQ(*title, "");
    }
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Plot File not found\n" + missing});
    EXPECT_FALSE(std::filesystem::exists(folder.File(".~plotscr")));
}

TEST(PlotFiles, CopyFileInPrintZones)
{
    UserFolder folder("copy");
    common::ScriptedPrompter prompter;
    graph::GraphSession s(prompter);
    s.ModelPath = folder.ModelPath();
    UserFolder::Write(folder.File(".~URCPlot"), "Ratios\r\nElement\r\nUR\r\nCase 1\r\n1,0.5\r\n12,-1.25\r\n");
    graph::ReadPlotData(s, folder.File(".~URCPlot"));
    const std::string expected =
        "Ratios\r\nElement\r\nUR\r\nCase 1\r\n"
        // Column 15 starts the second zone: the sign position of .5, the minus of -1.25.
        " 1" +
        std::string(13, ' ') + ".5 \r\n" + " 12" + std::string(11, ' ') + "-1.25 \r\n";
    EXPECT_EQ(UserFolder::Read(folder.File(".~plotscr")), expected);
}

TEST(PlotFiles, OpenPlotFileAsksByKind)
{
    UserFolder folder("open");
    UserFolder::Write(folder.File(".~plot0"), kTitles + "1,1\r\n");
    UserFolder::Write(folder.File(".~plot7"), kTitles + "1,1\r\n2,2\r\n");
    common::ScriptedPrompter prompter;
    graph::GraphSession s(prompter);

    prompter.QueueText(std::string("7"));
    EXPECT_EQ(graph::OpenPlotFile(s, 2), 1);
    EXPECT_EQ(s.plot.PointCount, 2);
    EXPECT_EQ(s.LastCaseNumber, 7);
    EXPECT_EQ(s.Caption, "X-Y Plots: frame");

    prompter.QueueText(std::string());  // nothing entered: the file of case 0
    EXPECT_EQ(graph::OpenPlotFile(s, 2), 1);
    EXPECT_EQ(s.plot.PointCount, 1);

    prompter.QueueText(std::nullopt);  // cancelled: nothing read
    bool loaded = true;
    EXPECT_EQ(graph::OpenPlotFile(s, 0, &loaded), 0);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(s.LastPlotFile, folder.File(".~plot0"));

    prompter.QueueText(folder.File(".~plot7"));
    EXPECT_EQ(graph::OpenPlotFile(s, 0, &loaded), 1);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(s.plot.PointCount, 2);

    // The case number is read by the field reader: a word, a typo or a
    // fraction is refused naming the box, and no file is read, neither that
    // of the number it starts with (".~plot0", ".~plot2") nor the test curves.
    UserFolder::Write(folder.File(".~plot2"), kTitles + "1,1\r\n");
    for (const testing_support::RefusedField& row : testing_support::kRefusedFields) {
        SCOPED_TRACE(row.text);
        prompter.QueueText(std::string(row.text));
        EXPECT_EQ(graph::OpenPlotFile(s, 2, &loaded), 0);
        EXPECT_FALSE(loaded);
        ASSERT_FALSE(prompter.Messages().empty());
        EXPECT_EQ(prompter.Messages().back(), std::string(graph::kDataErrorMessage) +
                                                  "\nCase Number: " + testing_support::RefusalOf(1, row));
        EXPECT_EQ(s.LastCaseNumber, 0);
        EXPECT_EQ(s.plot.PointCount, 2);
    }
}

}  // namespace
