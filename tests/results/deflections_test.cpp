// Deflected shapes and mode shapes on the recorder of a plane view, whose
// pixels are worked by hand from the model points: the mode selection and
// its scale, the static shape relative to a reference node, the two element
// drivers, the element outlines and labels; and the export of the displaced
// geometry compared numerically with values worked from the fixture.
#include "app/results/deflections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/model/store/coord_systems.h"
#include "app/model/store/model_store.h"
#include "app/results/modal_results.h"
#include "app/results/result_plot.h"
#include "app/results/results_state.h"
#include "app/shell/batch.h"
#include "app/shell/main_session.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/process.h"
#include "program_run.h"
#include "results_fixture.h"
#include "tests/common/refused_fields.h"
#include "tests/draw/draw_fixture.h"

namespace {

using namespace results;
namespace fs = std::filesystem;

TEST(ModeSelection, TypedModeMustBeOneOfTheFile)
{
    const struct {
        const char* text;
        std::int32_t mode;  // 0: refused
    } rows[] = {
        {"0", 0},  {"x", 0}, {"", 0},  {"5", 0},   {"9", 0},   {"99999999999", 0}, {"-99999999999", 0},
        {"-2", 0}, {"4", 4}, {"1", 1}, {"2.6", 0}, {"2.5", 0}, {" 3", 3},          {"3 ", 3},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ModeFromText(r.text, 4).value_or(0), r.mode) << '"' << r.text << '"';
    }
    // A mode is counted: every row of the shared table names none.
    for (const testing_support::RefusedField& f : testing_support::kRefusedFields) {
        EXPECT_FALSE(ModeFromText(f.text, 4)) << f.text;
    }
}

// Three nodes along X, 10 apart, with two line elements, in a plane view at
// 10 pixels a unit on a surface 800 wide. Case 1 has static results and the
// modal file of case 7 has three modes.
class Shapes : public drawtest::DrawFixture {
protected:
    static constexpr float kTwoPi = 6.2831853f;

    Shapes()
        : gen(results_testing::Shared(
              {{1,
                "--elements 4 --nodes 9 --disp-of 1:0.1,0.2,0,0,0,0 --disp-of 2:0.3,0.2,0,0,0,0 "
                "--disp-of 3:0.1,0.6,0,0,0,0"},
               {7,
                "--elements 4 --nodes 9 --modal 3 --eigen-of 3:246.74011 "
                "--mode-of 2:1:0.02,0,0,1,1,1 --mode-of 2:2:0,-0.01,0,0,0,0 --mode-of 2:3:0,0.015,0,0,0,0 "
                "--mode-of 2:4:0.001,0.002,0,0,0,0 --mode-of 2:5:0.001,0.002,0,0,0,0 "
                "--mode-of 2:6:0.001,0.002,0,0,0,0 --mode-of 2:7:-0.001,0.003,0,0,0,0 "
                "--mode-of 2:8:0.001,0.002,0,0,0,0 --mode-of 2:9:0.001,0.002,0,0,0,0 "
                "--mode-of 3:1:0,0,0,0,0,0 --mode-of 3:2:0,0,0,5,5,5 --mode-of 3:3:0,0,0,0,0,0 "
                "--mode-of 3:4:0,0,0,0,0,0 --mode-of 3:5:0,0,0,0,0,0 --mode-of 3:6:0,0,0,0,0,0 "
                "--mode-of 3:7:0,0,0,0,0,0 --mode-of 3:8:0,0,0,0,0,0 --mode-of 3:9:0,0,0,0,0,0"},
               {8, "--elements 4 --nodes 9 --modal 1 --eigen-of 1:-4"}}))
    {
        host.canvas = &wide;
        plot.Wire();
        store.ModelPath = gen.ModelPath();
        store.view.ResultEngUnits = 1;
        Node(1, 0, 0, 0);
        Node(2, 10, 0, 0);
        Node(3, 20, 0, 0);
        for (int n = 4; n <= 9; ++n) {
            Node(n, float(n), 5, 0);
        }
        Element(1, 1, 2);
        Element(2, 2, 3);
        store.ElemGroup[1] = 1;
        store.ElemGroup[2] = 2;
        // A plane stress quadrilateral and a shell over nodes 4 to 7.
        Fe(3, 35, {4, 5, 6, 7});
        Fe(4, 50, {4, 5, 6, 7});
        store.ElemGroup[3] = store.ElemGroup[4] = 1;
        ShowAll();
        SetView(-kHalfPi, kHalfPi, 10);
        g.DrawTarget = &wide;
        g.results.DeflectionScale = 5;
    }
    // Case 1 brought into the view.
    void StaticCase()
    {
        ASSERT_TRUE(OpenResultCase(session, resultsState, 1)) << Joined();
        View().ViewResultCase = 1;
        View().ViewPlotKind = 8;
        store.view.ResultsShown = 1;
    }
    // The mode command answered with the case and the mode.
    void ModeCommand(const std::string& caseText, const std::string& mode)
    {
        prompter.QueueText(caseText);
        prompter.QueueText(mode);
        plot.painters.PlotDeflectedShape(0);
    }
    std::string Joined() const
    {
        std::string all;
        for (const std::string& m : prompter.Messages()) {
            all += m + "\n";
        }
        return all;
    }
    std::vector<gfx::Recorder::Entry> Of(const char* kind) const { return wide.OfKind(kind); }
    // The square of a node mark around pixel p.
    std::vector<gfx::Point> Square(gfx::Point p) const
    {
        const int h = g.DeflDrawFactor;
        return {{p.x - h, p.y - h}, {p.x + h, p.y + h}};
    }
    gfx::Point Pt(float x, float y) { return Px(x, y, 0); }

    results_testing::Generated& gen;
    gfx::Recorder wide{{800, 600}, 96};
    ResultsState resultsState;
    ResultPlot plot{session, g, resultsState};
};

TEST_F(Shapes, ModeCommandTakesCaseAndModeOrChangesNothing)
{
    // Cancel in either box: nothing changes, not even a zero scale.
    g.results.DeflectionScale = 0;
    session.ModalCaseText = "3";
    session.ModeNumber = 2;
    for (int cancelAt = 0; cancelAt < 2; ++cancelAt) {
        if (cancelAt == 1) {
            prompter.QueueText("7");
        }
        prompter.QueueText(std::nullopt);
        plot.painters.PlotDeflectedShape(0);
        EXPECT_EQ(View().ViewPlotKind, 0) << cancelAt;
        EXPECT_EQ(session.ModalCaseText, "3");
        EXPECT_EQ(session.ModeNumber, 2);
        EXPECT_EQ(g.results.DeflectionScale, 0);
    }
    EXPECT_TRUE(prompter.Messages().empty()) << Joined();

    // A case that is not digits, or has no file: the message, the plot kind
    // as it was, a zero scale made 1, and no file name formed from the text.
    for (const char* typed : {"7/../1", "x", "5", "-7"}) {
        g.results.DeflectionScale = 0;
        prompter = common::ScriptedPrompter();
        prompter.QueueText(typed);
        plot.painters.PlotDeflectedShape(0);
        ASSERT_EQ(prompter.Messages().size(), 1u) << typed;
        EXPECT_EQ(prompter.Messages()[0], "Case does not Exist");
        EXPECT_EQ(View().ViewPlotKind, 0) << typed;
        EXPECT_EQ(g.results.DeflectionScale, 1) << typed;
        EXPECT_EQ(session.ModalCaseText, "3");
    }

    // The question names the modes of the file; "2.6" is mode 3, whose
    // eigenvalue (2 pi 2.5)^2 gives 2.5 Hz; the label is the mode.
    prompter = common::ScriptedPrompter();
    ModeCommand(" 7", "3");
    ASSERT_EQ(prompter.Log().size(), 2u);
    EXPECT_EQ(prompter.Log()[0].text, "Enter Case Number");
    EXPECT_EQ(prompter.Log()[0].title, "Modal Displacement Plots");
    EXPECT_EQ(prompter.Log()[1].text, "Enter Mode Number (1-3)");
    EXPECT_EQ(prompter.Log()[1].title, "Modal Displacement - Mode Selection");
    EXPECT_EQ(View().ViewPlotKind, 10);
    EXPECT_EQ(session.ModalCaseText, " 7");
    EXPECT_EQ(session.ModeNumber, 3);
    EXPECT_NEAR(session.ScratchSingle, 2.5f, 1e-5f);
    EXPECT_EQ(g.results.PlotMaxLabel, 3);
    EXPECT_EQ(PlotCaptionText(plot.CurrentCaptionInputs()).Text,
              "Freq =      2.5Hz (      0.4 Secs) in Mode 3");

    // A mode the file does not hold is refused, naming the range; the view
    // keeps mode 3 (it was drawn as mode 3 before).
    // A fraction or a word is no mode either, and the box that takes whole
    // numbers is named.
    for (const char* typed : {"4", "0", "", "2.5", "2x"}) {
        prompter = common::ScriptedPrompter();
        wide.Clear();
        ModeCommand("7", typed);
        ASSERT_EQ(prompter.Messages().size(), 1u) << typed;
        const bool word = std::string(typed) == "2.5" || std::string(typed) == "2x";
        EXPECT_EQ(prompter.Messages()[0],
                  std::string("Case 7 holds modes 1 to 3: ") +
                      (*typed != 0 ? std::string("mode ") + typed + " is not one of them"
                                   : std::string("enter one of them")) +
                      (word ? " (the Mode Number box takes a whole number)" : ""));
        EXPECT_EQ(session.ModeNumber, 3) << typed;
        EXPECT_EQ(View().ViewPlotKind, 10);
        EXPECT_TRUE(Of("line").empty()) << typed;
    }
}

// The first plot of a mode clears the view of the plot it showed (its shape
// and caption), as the step to the next mode does; the mode and its caption
// are drawn on the cleared view.
TEST_F(Shapes, AModesFirstPlotClearsThePlotBefore)
{
    StaticCase();
    g.ViewCommand(0);
    const auto texts = [&](std::size_t from) {
        std::string all;
        for (std::size_t i = from; i < wide.Entries().size(); ++i) {
            if (wide.Entries()[i].kind == "text") {
                all += wide.Entries()[i].text + "\n";
            }
        }
        return all;
    };
    ASSERT_NE(texts(0).find("Deflections Sc"), std::string::npos) << texts(0);
    const std::size_t before = wide.Entries().size();
    ModeCommand("7", "2");
    EXPECT_EQ(View().ViewPlotKind, 10);
    std::optional<std::size_t> cleared;
    for (std::size_t i = before; i < wide.Entries().size(); ++i) {
        const gfx::Recorder::Entry& e = wide.Entries()[i];
        if (e.kind == "fillrect" && e.points[1].x - e.points[0].x >= 800 &&
            e.points[1].y - e.points[0].y >= 600) {
            cleared = i;  // the whole view
        }
    }
    ASSERT_TRUE(cleared) << "the view is not cleared";
    EXPECT_EQ(texts(*cleared).find("Deflections Sc"), std::string::npos) << texts(*cleared);
    EXPECT_NE(texts(*cleared).find("in Mode 2"), std::string::npos) << texts(*cleared);
}

TEST_F(Shapes, FivePercentScaleWorkedByHand)
{
    // Surface 800 wide at view scale 100; the largest translation of mode 2
    // is 0.02 (its rotations of 1 do not count): 800 x 0.05 / 0.02 / 100 = 20.
    View().ViewScale = 100;
    ASSERT_EQ(g.ScaleWidth(), 800);
    ModeCommand("7", "2");
    EXPECT_FLOAT_EQ(g.results.DeflectionScale, 20);
    EXPECT_FLOAT_EQ(session.plot.PlotScales[0], 20);
    EXPECT_FLOAT_EQ(session.plot.PlotScaleFactors[0], 1);

    // Mode 3 moves no node: the scale stays.
    g.results.DeflectionScale = 7;
    ModeCommand("7", "3");
    EXPECT_EQ(session.ModeNumber, 3);
    EXPECT_FLOAT_EQ(g.results.DeflectionScale, 7);
}

TEST_F(Shapes, ModalFileShorterThanItsHeaderDrawsNothing)
{
    const fs::path h = gen.ModelPath() + ".H7";
    const fs::path aside = gen.ModelPath() + ".H7.whole";
    fs::copy_file(h, aside, fs::copy_options::overwrite_existing);
    fs::resize_file(h, fs::file_size(h) - 8);
    wide.Clear();
    ModeCommand("7", "1");
    fs::rename(aside, h);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find("damaged or incomplete"), std::string::npos) << Joined();
    EXPECT_EQ(View().ViewPlotKind, 0);
    EXPECT_TRUE(Of("line").empty());
}

TEST_F(Shapes, NegativeEigenvalueStillDrawsTheMode)
{
    wide.Clear();
    ModeCommand("8", "1");
    EXPECT_EQ(View().ViewPlotKind, 10);
    EXPECT_EQ(Of("line").size(), 3u + 4u);  // two lines, the quadrilateral as a line, the shell
    EXPECT_EQ(PlotCaptionText(plot.CurrentCaptionInputs()).Text, "Freq =n/aHz (n/a Secs) in Mode 1");
    // A node beyond the file's nine reads no displacement.
    EXPECT_EQ(plot.Shapes().ModalDisplacement(10), (std::array<float, 6>{}));
    EXPECT_NE(plot.Shapes().ModalDisplacement(9), (std::array<float, 6>{}));
}

TEST_F(Shapes, StaticShapeRelativeToAReferenceNode)
{
    StaticCase();
    session.DeflRefNode = 1;
    // Scale 5, relative to node 1's (0.1, 0.2): node 1 stays, node 2 moves
    // (0.2, 0) x 5 = 1 along X, node 3 (0, 0.4) x 5 = 2 up.
    wide.Clear();
    plot.painters.DrawAnimationFrame(1);
    const auto squares = Of("rectangle");
    ASSERT_EQ(squares.size(), 4u);
    EXPECT_EQ(squares[0].points, Square(Pt(0, 0)));
    EXPECT_EQ(squares[1].points, Square(Pt(11, 0)));
    EXPECT_EQ(squares[2].points, Square(Pt(11, 0)));
    EXPECT_EQ(squares[3].points, Square(Pt(20, 2)));
    const auto lines = Of("line");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<gfx::Point>{Pt(0, 0), Pt(11, 0)}));
    EXPECT_EQ(lines[1].points, (std::vector<gfx::Point>{Pt(11, 0), Pt(20, 2)}));
    // The largest relative displacement, 0.4 at node 3, in millimetres.
    EXPECT_FLOAT_EQ(session.ScratchSingle, 0.4f);
    EXPECT_EQ(g.results.PlotMaxLabel, 3);
    const std::string caption = PlotCaptionText(plot.CurrentCaptionInputs()).Text;
    EXPECT_EQ(caption.rfind("Defls Rel to N1 Sc ", 0), 0u) << caption;
    EXPECT_NE(caption.find("Max =400.0mm at Node 3"), std::string::npos) << caption;
}

TEST_F(Shapes, TheTwoDriversDifferInGroupAndElementKinds)
{
    StaticCase();
    session.viewShared.ActEGroup[0] = 1;
    // Static: element 1 (two squares, one line), element 2 of group 2 left
    // out, the plane quadrilateral and the shell as outlines of four lines.
    wide.Clear();
    plot.painters.DrawAnimationFrame(1);
    EXPECT_EQ(Of("rectangle").size(), 2u);
    EXPECT_EQ(Of("line").size(), 1u + 4u + 4u);

    // Mode shape: every group, and the quadrilateral (type 35) as a line
    // element between its first two references (here both node 4).
    ModeCommand("7", "1");
    wide.Clear();
    plot.painters.PlotDeflectedShape(1);
    EXPECT_EQ(Of("rectangle").size(), 6u);
    EXPECT_EQ(Of("line").size(), 3u + 4u);
}

TEST_F(Shapes, SolidOutlinesByTheirCornerEdges)
{
    // A brick over nodes 1..8 and a ten-node tetrahedron over 1..10 (the
    // static shape of a view without results moves nothing).
    for (int n = 10; n <= 12; ++n) {
        Node(n, float(n), 9, 0);
    }
    Fe(5, 70, {1, 2, 3, 4, 5, 6, 7, 8});
    Fe(6, 74, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    Fe(7, 74, {1, 2, 3, 4, 5, 6, 7, 8, 9});  // no outline of its own
    const auto edges = [&](int e) {
        Open();
        wide.Clear();
        plot.Shapes().DrawSolidDeflection(std::int16_t(e), 2, 1);
        g.EndDraw();
        return Of("line").size();
    };
    EXPECT_EQ(edges(5), 12u);
    EXPECT_EQ(edges(6), 6u);
    EXPECT_EQ(edges(7), 0u);
    // The tetrahedron's edges join corners 1 to 4 only.
    Open();
    wide.Clear();
    plot.Shapes().DrawSolidDeflection(6, 2, 1);
    g.EndDraw();
    for (const auto& e : Of("line")) {
        for (const gfx::Point& p : e.points) {
            const bool corner = p == Pt(0, 0) || p == Pt(10, 0) || p == Pt(20, 0) || p == Pt(4, 5);
            EXPECT_TRUE(corner) << e.line;
        }
    }
}

TEST_F(Shapes, NodeLabelsOnlyOnTheDisplacedGeometryAlone)
{
    StaticCase();
    const struct {
        std::int16_t labels, only;
        std::size_t texts;
    } rows[] = {{1, 1, 4}, {1, 0, 0}, {0, 1, 0}};
    for (const auto& r : rows) {
        View().NodeLabelOn = r.labels;
        session.ContourOnDeformed = r.only;
        wide.Clear();
        plot.painters.DrawAnimationFrame(1);
        std::size_t n = 0;
        for (const auto& t : Of("text")) {
            n += t.text.rfind("N", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(n, r.texts) << r.labels << " " << r.only;
    }
    // "N" and the label at (x + h, y) of the displaced end.
    View().NodeLabelOn = 1;
    session.ContourOnDeformed = 1;
    session.DeflRefNode = 1;
    wide.Clear();
    plot.painters.DrawAnimationFrame(1);
    const auto texts = Of("text");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, "N3");
    EXPECT_EQ(texts.back().points[0], (gfx::Point{Pt(20, 2).x + g.DeflDrawFactor, Pt(20, 2).y}));
}

TEST_F(Shapes, FilledShellMovesWithTheModeAndKeepsTheCaption)
{
    // Mode 1 moves node n by 1 + n / 100 + c / 10000 in component c: more
    // than the mode's frequency, which the face fill must not replace.
    ModeCommand("7", "1");
    store.view.SolidFill = 1;
    session.DeflRefNode = 2;  // no reference node in a mode shape
    g.results.RefNodeDispl = {1, 1, 1};
    g.results.DeflectionScale = 0.1f;
    wide.Clear();
    plot.painters.PlotDeflectedShape(1);
    // The shell's face through nodes 4..7: node 4 moved by 0.1 x (1.0401, 1.0402).
    bool found = false;
    for (const auto& poly : Of("polygon")) {
        if (poly.points.size() == 4) {
            EXPECT_EQ(poly.points[0], Pt(4 + 0.10401f, 5 + 0.10402f));
            found = true;
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(g.results.PlotMaxLabel, 1);
    EXPECT_FLOAT_EQ(session.ScratchSingle, float(std::sqrt(12.5) / 2 / double(store.PiValue)));
}

// ---- the export ------------------------------------------------------------------------------

// The numbers of a text file's lines, split at the commas ("N" and
// "INIDISP" kept as text).
std::vector<std::vector<std::string>> Fields(const fs::path& p)
{
    std::vector<std::vector<std::string>> out;
    const auto bytes = common::ReadAllBytes(p);
    const std::string text(bytes.begin(), bytes.end());
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos) {
            break;
        }
        std::vector<std::string> f;
        std::stringstream line(text.substr(start, end - start));
        std::string item;
        while (std::getline(line, item, ',')) {
            f.push_back(item);
        }
        out.push_back(f);
        start = end + 2;
    }
    return out;
}

class Export : public Shapes {
protected:
    Export()
    {
        for (int n = 1; n <= 9; ++n) {
            for (int c = 1; c <= 3; ++c) {
                store.NodeLocal(c, n) = c == 1 ? store.NodeX[n] : c == 2 ? store.NodeY[n] : store.NodeZ[n];
            }
        }
        store.NodeDefined[5] = 0;  // a label without a node
        fs::remove(geometry);
        fs::remove(initial);
    }
    fs::path geometry = gen.ModelPath() + ".UDGEOM";
    fs::path initial = gen.ModelPath() + ".UINIDISP";
};

TEST_F(Export, StaticAtTrueScaleWhateverTheDeflectionScale)
{
    StaticCase();
    g.results.DeflectionScale = 50;
    ASSERT_TRUE(session.services.WriteDisplacedGeometry()) << Joined();
    EXPECT_EQ(prompter.Messages().back(), "Displaced Node locations written to UDGEOM file");
    EXPECT_FALSE(fs::exists(initial));
    const auto lines = Fields(geometry);
    ASSERT_EQ(lines.size(), 8u);  // nodes 1..9 less 5
    const float expected[][4] = {{1, 0.1f, 0.2f, 0}, {2, 10.3f, 0.2f, 0}, {3, 20.1f, 0.6f, 0}};
    for (const auto& e : expected) {
        const auto& f = lines[std::size_t(e[0]) - 1];
        ASSERT_EQ(f.size(), 6u);
        EXPECT_EQ(f[0], "N");
        EXPECT_EQ(std::stoi(f[1]), int(e[0]));
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(std::stod(f[std::size_t(2 + c)]), e[1 + c], 1e-5) << f[1];
        }
        EXPECT_EQ(f[5], "0");
    }
    for (const auto& f : lines) {
        EXPECT_NE(f[1], "5");
    }
    // The generator's displacement of node 4 is 0.004 + 0.00001 j.
    EXPECT_NEAR(std::stod(lines[3][2]), 4.00401, 1e-5);
}

TEST_F(Export, ModeAtThePlottedScaleWithTheUnscaledComponents)
{
    ModeCommand("7", "2");
    g.results.DeflectionScale = 10;
    ASSERT_TRUE(session.services.WriteDisplacedGeometry()) << Joined();
    EXPECT_EQ(prompter.Messages().back(),
              "Displaced Node locations written to UDGEOM file\nand\nDisplacements to UINIDISP file");
    const auto nodes = Fields(geometry);
    ASSERT_EQ(nodes.size(), 8u);
    EXPECT_NEAR(std::stod(nodes[0][2]), 0.2, 1e-6);   // 0 + 10 x 0.02
    EXPECT_NEAR(std::stod(nodes[1][3]), -0.1, 1e-6);  // 0 + 10 x -0.01
    EXPECT_NEAR(std::stod(nodes[2][3]), 0.15, 1e-6);  // 0 + 10 x 0.015
    const auto inidisp = Fields(initial);
    ASSERT_EQ(inidisp.size(), 6u * 8u);
    // Node 7 (the sixth defined): "INIDISP, 7 ,value,c" for c = 1..6.
    ModalResultsFile file(gen.ModelPath() + ".H7");
    const std::array<float, 6> d = file.GetModalDisplacement(7, 2);
    for (int c = 1; c <= 6; ++c) {
        const auto& f = inidisp[std::size_t(5 * 6 + c - 1)];
        ASSERT_EQ(f.size(), 4u);
        EXPECT_EQ(f[0], "INIDISP");
        EXPECT_EQ(f[1], " 7 ");
        EXPECT_FLOAT_EQ(std::stof(f[2]), d[std::size_t(c - 1)]);
        EXPECT_EQ(f[3], std::to_string(c));
    }
}

TEST_F(Export, NodeOfACylindricalSystemIsDescribedInIt)
{
    // Node 2 at (10, 0, 0) described in the global cylindrical system (1) as
    // R 10, theta 0, z 0 (about global Z). Displaced by (0.3, 0.2, 0) at true
    // scale it stands at (10.3, 0.2): R = sqrt(10.3^2 + 0.2^2), theta =
    // atan(0.2 / 10.3) in degrees.
    StaticCase();
    store.NodeCsys[2] = 1;
    model::AxisWork work;
    model::CsysTriadAxes(store, work, 1);
    model::CsysPoint p;
    p.X = 10;
    ASSERT_EQ(model::CoordToActive(store, work.AxisMatrix, 1, p), model::ConvertStatus::Converted);
    for (int c = 1; c <= 3; ++c) {
        store.NodeLocal(c, 2) = p.Local[std::size_t(c - 1)];
    }
    ASSERT_TRUE(session.services.WriteDisplacedGeometry()) << Joined();
    const auto f = Fields(geometry)[1];
    EXPECT_EQ(f[5], "1");
    const double r = std::hypot(10.3, 0.2);
    const double theta = std::atan2(0.2, 10.3) * 180 / 3.14159265358979;
    float a = std::stof(f[2]), b = std::stof(f[3]), c = std::stof(f[4]);
    EXPECT_NEAR(a, r, 1e-4);
    EXPECT_NEAR(b, theta, 1e-3);
    EXPECT_NEAR(c, 0, 1e-5);
    // And back: the system places it at the displaced global point.
    float x = 0, y = 0, z = 0;
    model::CoordToGlobal(store, 1, a, b, c, x, y, z);
    EXPECT_NEAR(x, 10.3, 1e-4);
    EXPECT_NEAR(y, 0.2, 1e-4);
    EXPECT_NEAR(z, 0, 1e-5);
}

TEST_F(Export, MissingFilesGiveAMessageAndNoFile)
{
    ModeCommand("7", "2");
    {
        results_testing::MovedAway gone(gen.ModelPath() + ".H7");
        EXPECT_FALSE(session.services.WriteDisplacedGeometry());
    }
    EXPECT_NE(prompter.Messages().back().find("does not exist"), std::string::npos) << Joined();
    EXPECT_FALSE(fs::exists(geometry));
    EXPECT_FALSE(fs::exists(initial));

    StaticCase();
    {
        results_testing::MovedAway gone(gen.ModelPath() + ".F1");
        EXPECT_FALSE(session.services.WriteDisplacedGeometry());
    }
    EXPECT_FALSE(fs::exists(geometry));
}

// ---- the plot program ------------------------------------------------------------------------

using Output = results_testing::ProgramOutput;

Output Resplot(const fs::path& folder, const std::string& args)
{
    return results_testing::RunProgram("resplot", args, folder);
}

TEST(ShapesProgram, ModeCaptionAndExports)
{
    // The frame's model set, its static case 1 and the modal file of case 1
    // (mode 3 at (2 pi 2.5)^2).
    results_testing::Generated gen({{1, "--frame --modal 3 --eigen-of 3:246.74011"}});
    {
        const results_testing::Interpretation built = results_testing::InterpretModel(gen);
        ASSERT_EQ(built.status, 0) << built.message;
    }
    const std::string model = "'" + gen.ModelPath() + "'";
    const fs::path geometry = gen.ModelPath() + ".UDGEOM";
    const fs::path initial = gen.ModelPath() + ".UINIDISP";

    // A picture goes to its path's own bytes, a folder not named in UTF-8 included.
    fs::create_directories(gen.folder_ / "Bilder \xF3");
    const fs::path modePng = gen.folder_ / "Bilder \xF3" / "mode \xE9.png";
    const fs::path reactionPng = gen.folder_ / "reactions.png";
    Output r =
        Resplot(gen.folder_, model + " 1 --kind 10 --mode 3 --view xy --png '" + modePng.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Freq =      2.5Hz (      0.4 Secs) in Mode 3\n");
    EXPECT_FALSE(fs::exists(geometry));
    EXPECT_TRUE(fs::exists(modePng));

    // The mode export: both files, the closing message after the caption.
    r = Resplot(gen.folder_, model + " 1 --kind 10 --mode 2 --view xy --export");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(
                  "\nDisplaced Node locations written to UDGEOM file\nand\nDisplacements to UINIDISP file\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(Fields(initial).size(), 6u * 7u);
    fs::remove(initial);

    // The static export: the geometry alone, at true scale (node 2 of the
    // frame at (0, 3, 0) moved by (0.003, 0, 0.0006)).
    r = Resplot(gen.folder_, model + " 1 --kind 8 --view xy --export");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nDisplaced Node locations written to UDGEOM file\n"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(initial));
    const auto lines = Fields(geometry);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_NEAR(std::stod(lines[1][2]), 0.003, 1e-6);
    EXPECT_NEAR(std::stod(lines[1][3]), 3.0, 1e-6);
    EXPECT_NEAR(std::stod(lines[1][4]), 0.0006, 1e-7);
    fs::remove(geometry);

    // A mode the file does not hold: refused with the range, status 1, no picture.
    const fs::path refusedPng = gen.folder_ / "refused.png";
    r = Resplot(gen.folder_, model + " 1 --kind 10 --mode 4 --view xy --png '" + refusedPng.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(results_testing::ToldOnce(r.err, "Case 1 holds modes 1 to 3: mode 4 is not one of them\n"))
        << r.err;
    EXPECT_EQ(r.err.find("could not be read"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(refusedPng));

    // No modal file for case 4: the message, status 1, no file.
    r = Resplot(gen.folder_, model + " 4 --kind 10 --export");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("Case does not Exist"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(geometry));

    // Reaction vectors with their labels.
    r = Resplot(gen.folder_, model + " 1 --kind 12 --component 7 --magnitudes --view xy --png '" +
                                 reactionPng.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(reactionPng));
    EXPECT_EQ(r.out.rfind("Reaction Sc 1.0  Max =", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(" at Node 1"), std::string::npos) << r.out;
}

}  // namespace
