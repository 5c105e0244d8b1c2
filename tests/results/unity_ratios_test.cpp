// Unity ratios: the loader on ratio files written beside a small model (pairs,
// triples, SETs, code tags, damaged files, missing flags), and the three
// plots on the recorder of the X-Y plane view at 10 pixels a unit.
#include "app/results/unity_ratios.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/model/files/named_sets.h"
#include "app/results/result_plot.h"
#include "app/results/results_state.h"
#include "app/shell/batch.h"
#include "app/shell/main_session.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/process.h"
#include "common/text.h"
#include "program_run.h"
#include "results_fixture.h"
#include "tests/common/refused_fields.h"
#include "tests/common/temp_folder.h"
#include "tests/draw/draw_fixture.h"

namespace {

using namespace results;
using testing_support::TempFolder;

class UnityRatioTest : public drawtest::DrawFixture {
protected:
    UnityRatioTest()
    {
        plot.Wire();
        store.ModelName = "DECK";
        store.ModelDir = folder.Path().string();
        store.ModelPath = (folder.Path() / "DECK").string();
        Node(1, 0, 0, 0);
        Node(2, 4, 0, 0);
        Node(3, 4, 2, 0);
        Node(5, 0, 2, 0);
        Element(1, 1, 2);
        Element(2, 2, 3);
        Element(3, 3, 5);
        Element(4, 5, 1);
        ShowAll();
        PlaneXY(10);
    }

    // A ratio file (lines joined with CR LF) and the case's index flag of its kind.
    void Ratios(const std::string& name, const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& l : lines) {
            text += l + "\r\n";
        }
        folder.Write(name, text);
    }
    void Flag(int resultCase, int kind)
    {
        loads::NamedSetRecord r = loads::ReadNamedSet(store.ModelPath, loads::kResultsIndex, resultCase);
        r.Flags[1] = 1;
        r.Flags[std::size_t(kind)] = 1;
        loads::WriteNamedSet(store.ModelPath, loads::kResultsIndex, resultCase, r);
    }
    void LoadCase(int resultCase, int kind)
    {
        View().ViewResultCase = std::int16_t(resultCase);
        p.DesignCodeType = std::int16_t(kind);
        ur.LoadUnityRatios(0);
    }
    void LoadSet(int set, int kind, int mode)
    {
        session.loads.CurComb = std::to_string(set);
        p.DesignCodeType = std::int16_t(kind);
        ur.LoadUnityRatios(std::int16_t(mode));
    }
    // Every element: label ratio case ratio2 case2, as the resplot tool prints them.
    std::string Tables() const
    {
        std::string out;
        for (int e = 1; e <= store.ElementCount; ++e) {
            out += std::to_string(e) + " " + common::ShortFormSingle(ur.Ratio(e)) + " " +
                   std::to_string(ur.Case(e)) + " " + common::ShortFormSingle(ur.RatioEnd2(e)) + " " +
                   std::to_string(ur.CaseEnd2(e)) + "\n";
        }
        return out;
    }

    TempFolder folder;
    ResultsState resultsState;
    ResultPlot plot{session, g, resultsState};
    ResultPlotState& p = session.plot;
    UnityRatios& ur = plot.Ratios();
};

// ---- loading ------------------------------------------------------------------------------

TEST_F(UnityRatioTest, PairsAndTriplesFillTheirEnds)
{
    Flag(12, 5);
    Ratios("DECK.512", {"\"EC3 Members\",x,y", "1,0.5", "2,.25", "3,-1", "4,0"});
    session.DialogFileName = "old";
    LoadCase(12, 5);
    EXPECT_EQ(Tables(), "1 .5 12 0 0\n2 .25 12 0 0\n3 0 0 0 0\n4 0 0 0 0\n");
    EXPECT_EQ(session.DialogFileName, "EC3 Members");
    EXPECT_EQ(session.URPlotSource, 0);
    // The legend runs from 0 to the largest ratio.
    EXPECT_FLOAT_EQ(p.LegendMin, 0);
    EXPECT_FLOAT_EQ(p.LegendMax, 0.5f);
    EXPECT_TRUE(prompter.Messages().empty());

    // Joint triples: the first node of the element is end 1, any other node end 2.
    Flag(12, 6);
    Ratios("DECK.612", {"Joints,x,JOINTS", "1,1,0.4", "2,1,0.6", "5,2,0.3", "3,3,0.2"});
    LoadCase(12, 6);
    EXPECT_EQ(Tables(), "1 .4 12 .6 12\n2 0 0 .3 12\n3 .2 12 0 0\n4 0 0 0 0\n");
    EXPECT_FLOAT_EQ(p.LegendMax, 0.6f);

    // "joints" in lower case is not a joint file: the fields are pairs.
    Ratios("DECK.612", {"Joints,x,joints", "1,0.7", "3,0.2"});
    LoadCase(12, 6);
    EXPECT_EQ(Tables(), "1 .7 12 0 0\n2 0 0 0 0\n3 .2 12 0 0\n4 0 0 0 0\n");
}

// A file with a field that is no label or ratio of this model ends the load:
// told naming the file and the fault, and nothing of the set is plotted.
TEST_F(UnityRatioTest, DamagedFilesEndTheLoadNamingFileAndFault)
{
    Flag(3, 5);
    Flag(4, 5);
    folder.Write("DECK.Q5", "\"Deck SET\",3,4\r\n");
    Ratios("DECK.53", {"T,x,y", "1,0.5", "2,0.6"});
    struct Row {
        std::vector<std::string> lines;
        const char* told;
    };
    const Row rows[] = {
        {{"\"EC3 Joints\",x,JOINTS", "0x2,1,0.3", "1,2,0.7"},
         "data line 1 holds \"0x2\" where a node label belongs"},
        {{"T,x,y", "3,0.9", "4,abc"}, "data line 2 holds \"abc\" where the ratio of element 4 belongs"},
        {{"T,x,y", "3,0.9", "99,0.7"}, "data line 2 names element label 99, outside 1..4"},
        {{"T,x,y", "0,0.9"}, "data line 1 names element label 0, outside 1..4"},
        {{"T,x,y", "-1,0.9"}, "data line 1 names element label -1, outside 1..4"},
        {{"T,x,y", "2,1E60"}, "data line 1 holds the ratio 1E60 for element 2, beyond single precision"},
        {{"T,x,y", "2,nan"}, "data line 1 holds \"nan\" where the ratio of element 2 belongs"},
        {{"T,x,JOINTS", "9,2,0.3"}, "data line 1 names node label 9, outside 1..5"},
        {{"T,x,JOINTS", "0,2,0.3"}, "data line 1 names node label 0, outside 1..5"},
        {{}, "it is empty"},
        {{"\"Title alone\""}, "it ends inside its first line"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.told);
        Ratios("DECK.54", row.lines);
        prompter = {};
        LoadSet(5, 5, 1);
        ASSERT_EQ(prompter.Messages().size(), 1u);
        EXPECT_EQ(prompter.Messages()[0],
                  std::string("The unity ratio file DECK.54 is damaged: ") + row.told);
        EXPECT_EQ(Tables(), "1 0 0 0 0\n2 0 0 0 0\n3 0 0 0 0\n4 0 0 0 0\n");
    }
}

// A SET list is a user's text: a case that is no number, or holds a
// fraction, ends the load naming the list, the line and the field, and
// nothing of the set is plotted, not even the cases listed before it.
TEST_F(UnityRatioTest, ASetCaseThatIsNoNumberPlotsNothing)
{
    Flag(2, 5);
    Flag(3, 5);
    Ratios("DECK.52", {"T,x,y", "1,0.4"});
    Ratios("DECK.53", {"T,x,y", "1,0.5", "2,0.6"});
    const auto lists = testing_support::PlacedRefusals({
        {"\"Deck SET\",3\r\n@\r\n", 2, 1, false},
        {"\"Deck SET\",3,@\r\n", 1, 3, false},
    });
    for (const auto& [list, cause] : lists) {
        SCOPED_TRACE(list);
        folder.Write("DECK.Q5", list);
        prompter = {};
        LoadSet(5, 5, 1);
        EXPECT_EQ(prompter.Messages(),
                  std::vector<std::string>{"Results SET 5 not read - mend its list:\nDECK.Q5 " + cause});
        EXPECT_EQ(Tables(), "1 0 0 0 0\n2 0 0 0 0\n3 0 0 0 0\n4 0 0 0 0\n");
    }
}

TEST_F(UnityRatioTest, SetKeepsTheCaseListedFirstOnEqualRatios)
{
    Flag(3, 5);
    Flag(4, 5);
    folder.Write("DECK.Q5", "\"Deck SET\",4,3\r\n");
    Ratios("DECK.53", {"T,x,y", "1,0.8", "2,0.9"});
    Ratios("DECK.54", {"T,x,y", "1,0.8", "2,0.3"});
    LoadSet(5, 5, 1);
    EXPECT_EQ(ur.Case(1), 4);
    EXPECT_EQ(ur.Case(2), 3);
    EXPECT_FLOAT_EQ(p.LegendMax, 0.9f);
}

TEST_F(UnityRatioTest, TaggedFilesWithoutUntaggedOneCountTitles)
{
    Flag(4, 5);
    folder.Write("DECK.Q2", "Two,4\r\n");
    Ratios("deck.ec3.54", {"EC3 Members,x,y", "1,0.5"});
    Ratios("DECK.BS.54", {"BS Members,x,y", "2,0.7"});
    Ratios("DECK.A.B.54", {"Not a tag,x,y", "3,0.7"});
    struct Row {
        std::string before, after;
    };
    for (const Row& row : {Row{"", "Mixed Design Codes"}, Row{"BS Members", "EC3 Members"}}) {
        SCOPED_TRACE(row.before);
        session.DialogFileName = row.before;
        LoadSet(2, 5, 1);
        EXPECT_EQ(Tables(), "1 .5 4 0 0\n2 .7 4 0 0\n3 0 0 0 0\n4 0 0 0 0\n");
        EXPECT_EQ(session.DialogFileName, row.after);
        EXPECT_TRUE(prompter.Messages().empty());
    }
}

TEST_F(UnityRatioTest, MissingFlagEndsTheLoadNamingItsCase)
{
    Flag(3, 5);
    folder.Write("DECK.Q7", "Seven,3,8,9\r\n");
    Ratios("DECK.53", {"T,x,y", "1,0.5"});
    Ratios("DECK.59", {"T,x,y", "2,0.7"});
    Flag(9, 5);
    p.LegendMax = 99;
    LoadSet(7, 5, 1);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0], "UR File Does NOT Exist for the Case 8\rRun Reports-Results to Create");
    EXPECT_EQ(Tables(), "1 .5 3 0 0\n2 0 0 0 0\n3 0 0 0 0\n4 0 0 0 0\n");
    EXPECT_FLOAT_EQ(p.LegendMax, 99);

    // The single case's file missing, its flag set: the same message.
    LoadCase(3, 3);
    ASSERT_EQ(prompter.Messages().size(), 2u);
    EXPECT_EQ(prompter.Messages()[1], "UR File Does NOT Exist for the Case 3\rRun Reports-Results to Create");
}

TEST_F(UnityRatioTest, SubCaseModeReadsOnlyItsTag)
{
    Flag(4, 5);  // case 3 has no flag and no EC3 file: passed over silently
    folder.Write("DECK.Q5", "Five,3,4\r\n");
    Ratios("DECK.EC3.54", {"EC3 Members,x,y", "1,0.5"});
    Ratios("DECK.BS.54", {"BS Members,x,y", "2,0.7"});
    Ratios("DECK.54", {"Plain,x,y", "3,0.7"});
    p.URSubCase = "ec3";
    LoadSet(5, 5, 2);
    EXPECT_EQ(Tables(), "1 .5 4 0 0\n2 0 0 0 0\n3 0 0 0 0\n4 0 0 0 0\n");
    EXPECT_EQ(session.DialogFileName, "EC3 Members");
    EXPECT_TRUE(prompter.Messages().empty());
    // A typed tag that is not a plain name matches nothing.
    for (const char* typed : {"*", "EC3.5", "../DECK", ""}) {
        p.URSubCase = typed;
        LoadSet(5, 5, 2);
        EXPECT_FLOAT_EQ(ur.Ratio(1), 0) << typed;
    }
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(UnityRatioTest, PickedTagIsKeptForStepping)
{
    Flag(12, 3);
    Flag(13, 3);
    Ratios("DECK.EC3.V12", {"EC3,x,y", "1,0.5"});
    Ratios("DECK.EC3.V13", {"EC3,x,y", "2,0.6"});
    Ratios("DECK.V13", {"Plain,x,y", "3,0.6"});
    p.URFileName = "DECK.EC3.V12";
    LoadCase(12, 3);
    EXPECT_EQ(p.ResultCodeText, ".EC3");
    EXPECT_TRUE(p.URFileName.empty());
    EXPECT_FLOAT_EQ(ur.Ratio(1), 0.5f);
    LoadCase(13, 3);
    EXPECT_EQ(Tables(), "1 0 0 0 0\n2 .6 13 0 0\n3 0 0 0 0\n4 0 0 0 0\n");
    // A picked untagged name reads the untagged file again.
    p.URFileName = "DECK.V13";
    LoadCase(13, 3);
    EXPECT_EQ(p.ResultCodeText, "");
    EXPECT_FLOAT_EQ(ur.Ratio(3), 0.6f);
}

TEST_F(UnityRatioTest, ModelNameWithAPointKeepsItsTag)
{
    store.ModelName = "DECK.A";
    store.ModelPath = (folder.Path() / "DECK.A").string();
    Flag(12, 5);
    Ratios("DECK.A.EC3.512", {"EC3,x,y", "1,0.5"});
    p.URFileName = "DECK.A.EC3.512";
    LoadCase(12, 5);
    EXPECT_EQ(p.ResultCodeText, ".EC3");
    EXPECT_FLOAT_EQ(ur.Ratio(1), 0.5f);
}

TEST(SubCaseTag, Table)
{
    struct Row {
        const char *model, *file, *tag;
    };
    for (const Row& r :
         {Row{"DECK", "DECK.EC3.V12", ".EC3"}, Row{"DECK", "DECK.V12", ""}, Row{"DECK", "deck.bs.512", ".bs"},
          Row{"DECK.A", "DECK.A.EC3.512", ".EC3"}, Row{"DECK.A", "DECK.A.512", ""},
          Row{"OTHER", "X.Y.Z", ".Y"}, Row{"DECK", "DECK", ""}}) {
        EXPECT_EQ(SubCaseTagOf(r.model, r.file), r.tag) << r.model << " " << r.file;
    }
    EXPECT_TRUE(SubCaseTagValid("EC3_a-1"));
    for (const char* bad : {"", "*", "EC?", "A.B", "a/b", "a b"}) {
        EXPECT_FALSE(SubCaseTagValid(bad)) << bad;
    }
}

TEST_F(UnityRatioTest, LookUpsBeyondTheTablesReadZero)
{
    EXPECT_FLOAT_EQ(ur.Ratio(1), 0);  // nothing loaded yet
    Flag(12, 5);
    Ratios("DECK.512", {"T,x,y", "4,0.5"});
    LoadCase(12, 5);
    Element(5, 1, 3);  // added after the load
    EXPECT_FLOAT_EQ(ur.Ratio(5), 0);
    EXPECT_EQ(ur.CaseEnd2(-1), 0);
    Open();
    p.URLabelOption = 1;
    ur.DrawUnityRatioBands(5);
    ur.DrawUnityRatioLimits(5);
    ur.DrawFEUnityRatio(5);
    EXPECT_TRUE(Lines("text").empty());
}

// ---- plots -----------------------------------------------------------------------------------

class UnityRatioPlot : public UnityRatioTest {
protected:
    UnityRatioPlot()
    {
        const std::size_t n = std::size_t(store.ElementCount) + 1;
        p.UnityRatio.assign(n, 0);
        p.UnityRatioEnd2.assign(n, 0);
        p.URCase.assign(n, 0);
        p.URCaseEnd2.assign(n, 0);
        for (int i = 0; i <= 20; ++i) {
            p.ContourLevels[std::size_t(i)] = 0.1f * float(i);
        }
        session.colours.ContourCount = 9;
        p.URDrawLowerLimit = 0.2f;
        p.URDrawUpperLimit = 0.8f;
        g.results.PlotMaxValue = 0;
        g.results.PlotMaxLabel = 0;
    }
    void Set(int e, float r, int c, float r2 = 0, int c2 = 0)
    {
        p.UnityRatio[std::size_t(e)] = r;
        p.URCase[std::size_t(e)] = std::int16_t(c);
        p.UnityRatioEnd2[std::size_t(e)] = r2;
        p.URCaseEnd2[std::size_t(e)] = std::int16_t(c2);
    }
    std::string LineText(gfx::Point a, gfx::Point b) const
    {
        return "line " + std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(b.x) + "," +
               std::to_string(b.y);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const gfx::Recorder::Entry& e : canvas.OfKind("text")) {
            out.push_back(e.text);
        }
        return out;
    }
};

TEST_F(UnityRatioPlot, BandPens)
{
    struct Row {
        float ratio;
        int pen;
    };
    for (const Row& row : {Row{0, 1}, Row{0.3f, 4}, Row{0.05f, 1}, Row{0.85f, 9}, Row{5, 9}}) {
        SCOPED_TRACE(row.ratio);
        Set(1, row.ratio, 1);
        Open();
        ur.DrawUnityRatioBands(1);
        ASSERT_FALSE(Lines("pen").empty());
        EXPECT_EQ(Lines("pen").back(), PenLine(session.colours.ColourPens[std::size_t(row.pen)]));
        EXPECT_EQ(Lines("line"), std::vector<std::string>{LineText(Px(0, 0, 0), Px(4, 0, 0))});
        g.EndDraw();
    }
}

TEST_F(UnityRatioPlot, GroupsFollowWhatIsDrawn)
{
    Set(1, 0.5f, 1);
    Set(2, 0.9f, 1);
    Set(3, 0, 0);
    Fe(6, 40, {1, 2, 3, 5});
    p.UnityRatio.resize(7, 0);
    p.URCase.resize(7, 0);
    p.UnityRatio[6] = 0.5f;
    p.URPlotLowerLimit = 0.6f;
    p.URPlotUpperLimit = 1;
    p.URGroupNumber = 4;
    Open();
    for (int e = 1; e <= 3; ++e) {
        ur.DrawUnityRatioBands(std::int16_t(e));
    }
    EXPECT_EQ(store.ElemGroup[1], 4);
    EXPECT_EQ(store.ElemGroup[2], 4);
    EXPECT_EQ(store.ElemGroup[3], 4);
    for (int e = 1; e <= 3; ++e) {
        store.ElemGroup[e] = 0;
        ur.DrawUnityRatioLimits(std::int16_t(e));
    }
    EXPECT_EQ(store.ElemGroup[1], 4);
    EXPECT_EQ(store.ElemGroup[2], 0);
    EXPECT_EQ(store.ElemGroup[3], 0);
    ur.DrawFEUnityRatio(6);  // 0.5 lies below the FE plot limits
    EXPECT_EQ(store.ElemGroup[6], 0);
    p.URPlotLowerLimit = 0.4f;
    ur.DrawFEUnityRatio(6);
    EXPECT_EQ(store.ElemGroup[6], 4);
}

TEST_F(UnityRatioPlot, LimitEdges)
{
    Set(1, 0.8f, 7);  // at the upper limit: neither drawn nor the maximum
    Set(2, 0.2f, 8);  // at the lower limit: not drawn, but the maximum
    Open();
    ur.DrawUnityRatioLimits(1);
    ur.DrawUnityRatioLimits(2);
    EXPECT_TRUE(Lines("line").empty());
    EXPECT_FLOAT_EQ(g.results.PlotMaxValue, 0.2f);
    EXPECT_EQ(g.results.PlotMaxLabel, 2);
    EXPECT_EQ(p.PlotMaxCase, 8);
    // "Show Designed Ele.": limits 0 and 900, no labels; the highlight pen.
    p.URDrawLowerLimit = 0;
    p.URDrawUpperLimit = 900;
    p.URLabelOption = 0;
    ur.DrawUnityRatioLimits(1);
    EXPECT_EQ(Lines("line"), std::vector<std::string>{LineText(Px(0, 0, 0), Px(4, 0, 0))});
    EXPECT_EQ(Lines("pen").back(), PenLine(session.colours.AltPen));
    EXPECT_TRUE(Lines("text").empty());
}

TEST_F(UnityRatioPlot, JointHalfLinesCirclesAndLabels)
{
    p.DesignCodeType = 6;
    p.URLabelOption = 1;
    p.URElemLabelOption = 1;
    p.URGroupNumber = 2;
    session.URPlotSource = 5;
    Set(1, 0.2f, 12, 0.5f, 13);  // end 1 at the lower limit still gets its label
    store.NodeGroup[1] = 7;
    store.NodeGroup[2] = 7;
    Open();
    g.SymbolUnit = 3;  // 4.5 pixels: halves round to even
    ur.DrawUnityRatioBands(1);
    const gfx::Point p1 = Px(0, 0, 0), p2 = Px(4, 0, 0);
    const gfx::Point m{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    EXPECT_EQ(Lines("line"), (std::vector<std::string>{LineText(m, p1), LineText(m, p2)}));
    auto box = [](gfx::Point c) {
        auto r = [](double v) { return std::to_string(draw::RoundHalfEven(v)); };
        return "ellipse " + r(c.x - 4.5) + "," + r(c.y - 4.5) + " " + r(c.x + 4.5) + "," + r(c.y + 4.5);
    };
    EXPECT_EQ(Lines("ellipse"), (std::vector<std::string>{box(p1), box(p2)}));
    // The element's name at the mid-point is read once for both ends (end
    // 2's node name, at the window's edge, has no room inside it). The
    // labels wait for the end of the pass: the ratios first, the larger
    // first, then the member's name, then the joints'.
    g.EndDraw();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"0.5(13)", "0.2(12)", "E1", "N1"}));
    EXPECT_EQ(store.NodeGroup[1], 7);  // only group 1 regroups nodes
    EXPECT_FLOAT_EQ(g.results.PlotMaxValue, 0.5f);
    EXPECT_EQ(p.PlotMaxCase, 13);
    p.URGroupNumber = 1;
    ur.DrawUnityRatioBands(1);
    EXPECT_EQ(store.NodeGroup[1], 1);
    EXPECT_EQ(store.NodeGroup[2], 1);
    // An end without a ratio draws nothing.
    Set(2, 0, 0, 0.5f, 3);
    canvas.Clear();
    ur.DrawUnityRatioLimits(2);
    EXPECT_EQ(Lines("ellipse").size(), 1u);
}

TEST_F(UnityRatioPlot, LabelTexts)
{
    p.URLabelOption = 1;
    p.URElemLabelOption = 1;
    Set(1, 0.5f, 12);
    struct Row {
        int source, life, geo;
        std::vector<std::string> texts;
    };
    store.GeomKind[1] = "PIP";
    store.GeomOD[1] = 0.5f;
    store.GeomWall[1] = 0.02f;
    for (const Row& row : {Row{5, 0, 0, {"0.5(12)", "E1"}}, Row{5, 1, 0, {"2.0", "E1"}},
                           Row{0, 0, 1, {"0.5", "PIP0.5 0.02"}}}) {
        session.URPlotSource = std::int16_t(row.source);
        p.URLifeOption = std::int16_t(row.life);
        p.URPlotOptions[1] = std::int16_t(row.geo);
        g.results.PlotMaxValue = 0;  // a new plot, whose labels start afresh
        Open();
        ur.DrawUnityRatioBands(1);
        g.EndDraw();
        EXPECT_EQ(Texts(), row.texts);
    }
}

TEST_F(UnityRatioPlot, FeOutlinesAtThreeQuarterSize)
{
    Node(6, 0, 0, 4);
    Node(7, 4, 0, 4);
    Node(8, 4, 2, 4);
    Node(9, 0, 2, 4);
    Fe(6, 40, {1, 2, 3, 5});
    Fe(7, 70, {1, 2, 3, 5, 6, 7, 8, 9});
    p.UnityRatio.resize(8, 0);
    p.URCase.resize(8, 0);
    p.UnityRatio[6] = 0.5f;
    p.UnityRatio[7] = 0.5f;
    p.URPlotLowerLimit = 0.1f;
    p.URPlotUpperLimit = 1;
    Open();
    ur.DrawFEUnityRatio(6);
    // Corners 0.75 of the way out from the centroid (2, 1): a closed quadrilateral.
    const gfx::Point a = Px(0.5f, 0.25f, 0), b = Px(3.5f, 0.25f, 0), c = Px(3.5f, 1.75f, 0),
                     d = Px(0.5f, 1.75f, 0);
    EXPECT_EQ(Lines("line"),
              (std::vector<std::string>{LineText(b, a), LineText(c, b), LineText(d, c), LineText(d, a)}));
    EXPECT_EQ(Lines("pen").back(), PenLine(session.colours.PenRed));
    canvas.Clear();
    ur.DrawFEUnityRatio(7);
    EXPECT_EQ(Lines("line").size(), 12u);
    // A hidden element draws nothing.
    store.ElemVisible[7] = 0;
    canvas.Clear();
    ur.DrawFEUnityRatio(7);
    EXPECT_TRUE(Lines("line").empty());
}

TEST_F(UnityRatioPlot, CaptionReadsThePlotTextsAndLeavesTheStoreAlone)
{
    store.LoadDesc = "Wind from north";
    p.URCaseText = "Result Case " + common::Str(12);
    session.DialogFileName = "EC3 Members";
    View().ViewPlotKind = 9;
    g.results.PlotMaxValue = 0.5f;
    g.results.PlotMaxLabel = 3;
    p.PlotMaxCase = 12;
    const Caption c = PlotCaptionText(plot.CurrentCaptionInputs());
    EXPECT_EQ(c.Text.rfind("EC3 Members : Result Case  12 : Max =0.5(E3 RC12)", 0), 0u) << c.Text;
    EXPECT_EQ(store.LoadDesc, "Wind from north");
}

// ---- the plot program ----------------------------------------------------------------------

TEST(UnityRatioProgram, PlotsASetAndPrintsItsTables)
{
    namespace fs = std::filesystem;
    // Case 3: member ratios, the SET list and a tagged joint file; case 4: member ratios.
    results_testing::Generated gen(
        {{3,
          "--frame --nsp --ur-flag 5 --ur-flag 6 --ur 5||EC3|1:0.5,2:0.25 --q 5|Frame|3,4 "
          "--ur 6|J|Joints|1/1:0.3,2/1:0.9,5/2:0.6|JOINTS"},
         {4, "--frame --nsp --ur-flag 5 --ur 5||EC3|2:0.75,4:1.5"}});
    ASSERT_EQ(gen.status, 0);
    ASSERT_EQ(results_testing::InterpretModel(gen).status, 0);
    auto run = [&](const std::string& args) {
        const results_testing::ProgramOutput r = results_testing::RunProgram(
            "resplot", "'" + gen.ModelPath() + "' 3 --kind 9 " + args + " --view xy --tables", gen.folder_);
        EXPECT_EQ(r.err.find("UR File"), std::string::npos) << r.err;
        return std::make_pair(r.status, r.out);
    };
    // Limit mode with limits 0.001 and 10: the maximum is element 4 of case 4.
    const auto set = run("--ur 5 --set 5 --labels");
    EXPECT_EQ(set.first, 0);
    EXPECT_EQ(set.second,
              "EC3 : Results SET 5 : Max =1.5(E4 RC4) Range=0.001-10.0\n"
              "1 .5 3 0 0\n2 .75 4 0 0\n3 0 0 0 0\n4 1.5 4 0 0\n");
    // The tagged joint file of the case: node 5 is neither end of element 2.
    const auto joints = run("--ur 6 --tag J --bands");
    EXPECT_EQ(joints.first, 0);
    EXPECT_EQ(joints.second,
              "Joints : Result Case  3 : Max =0.9(E1 RC3) Range=0.001-10.0\n"
              "1 .3 3 .9 3\n2 0 0 .6 3\n3 0 0 0 0\n4 0 0 0 0\n");

    // A tag whose file is missing: the two sentences on lines of their own
    // (no carriage return), and a failed run.
    const results_testing::ProgramOutput missing = results_testing::RunProgram(
        "resplot", "'" + gen.ModelPath() + "' 3 --kind 9 --ur 6 --tag K --view xy", gen.folder_);
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(results_testing::ToldOnce(
        missing.err, "UR File Does NOT Exist for the Case 3\nRun Reports-Results to Create\n"))
        << missing.err;
    EXPECT_EQ(missing.err.find('\r'), std::string::npos) << missing.err;
}

}  // namespace
