// The load display driver: the view's switches, the local axes of loads in
// member axes, and the loads in the redraw and the print of the Load
// Definition task.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/loads/load_geometry.h"
#include "app/model/store/element_offsets.h"
#include "common/model_names.h"
#include "gfx/page_job.h"
#include "symbols_fixture.h"
#include "tests/common/temp_folder.h"

namespace loadtest {
namespace {

class LoadDisplay : public SymbolsFixture {
protected:
    // One entry of every kind, each with a label of its own.
    void EveryKind()
    {
        Node(4, 4, 0, 0);
        Beam(2, 1, 4);  // temperatures all 0: never drawn
        Fe(3, 50, {1, 2, 3});
        store.AllocLoadTables();
        Force(1, 3, {0, -10, 0, 0, 0, 0, 0});
        store.NodeDispNode[1] = 3;
        store.NodeDispValue(2, 1) = -0.0025f;
        store.NodeDispCount = 1;
        Dist(1, 1, 1, 0, 0, {0, 0, -5, -5, 0, 0});
        store.PointLoadElems[1] = 1;
        store.PointLoadComp(1, 1) = 7;
        store.PointLoadCount = 1;
        store.FacePressElem[1] = 3;
        store.FacePressFace[1] = 1;
        store.FacePressValue(1, 1) = 9;
        store.FacePressCount = 1;
        store.NodeTempNode[1] = 3;
        store.NodeTempValue[1] = 25;
        store.NodeTempCount = 1;
        store.ElemTempOpp[1] = 20;  // temperature, pressures 0: still drawn
        store.ElemTempCount = 1;
    }
    // The label texts drawn, without their places, sorted.
    Strings Drawn() const
    {
        Strings out;
        for (const gfx::Recorder::Entry& e : canvas.OfKind("text")) {
            out.push_back(e.text);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(LoadDisplay, SwitchesOfTheView)
{
    EveryKind();
    struct Row {
        std::int16_t nodal, presc, dist, point, thermal;
        Strings texts;  // sorted
    };
    const Row rows[] = {
        {0, 0, 0, 0, 0, {}},
        {1,
         1,
         1,
         1,
         1,
         {"2.500E01", "9.000E00", "Dy-2.500E-03", "Dy-5.000E00", "Fx7.000E00", "Fy-1.000E01",
          "Te0.0  20.00"}},
        {1, 0, 0, 0, 0, {"Fy-1.000E01"}},
        {0, 1, 0, 0, 0, {"Dy-2.500E-03"}},
        {0, 0, 1, 0, 0, {"Dy-5.000E00"}},
        {0, 0, -1, 0, 0, {"Dy-5.000E01"}},  // as totals
        {0, 0, 2, 0, 0, {}},                // only exactly 1 (or -1) shows a kind
        {2, 2, 0, 2, 2, {}},
        {0, 0, 0, 1, 0, {"9.000E00", "Fx7.000E00"}},  // face pressures go with point loads
        {0, 0, 0, 0, 1, {"2.500E01", "Te0.0  20.00"}},
    };
    for (const Row& r : rows) {
        View().NodalLoadDisplay = r.nodal;
        View().PrescDispDisplay = r.presc;
        View().DistLoadDisplay = r.dist;
        View().PointLoadDisplay = r.point;
        View().ThermalLoadDisplay = r.thermal;
        Open();
        sym.DrawAllLoads(0);
        g.EndDraw();
        EXPECT_EQ(Drawn(), r.texts) << r.nodal << r.presc << r.dist << r.point << r.thermal;
        if (r.texts.empty()) {
            EXPECT_TRUE(Lines("line").empty());
            EXPECT_TRUE(Lines("rectangle").empty());
        }
    }
    // Thermal alone: one dotted line, over element 1 only.
    EXPECT_EQ(Lines("line"), (Strings{"line 100,0 0,0"}));

    // Mode 1 is a pass of its own; the surface gets its state back.
    canvas.Clear();
    sym.DrawAllLoads(1);
    EXPECT_EQ(canvas.Lines().front(), "save 1");
    EXPECT_EQ(canvas.SavedLevels(), 0);
}

// A temperature given is drawn, 0 degrees included; an element with no
// thermal line is not.
TEST_F(LoadDisplay, ATemperatureOfZeroGivenIsDrawn)
{
    EveryKind();
    View().NodalLoadDisplay = 0;
    View().PrescDispDisplay = 0;
    View().DistLoadDisplay = 0;
    View().PointLoadDisplay = 0;
    View().ThermalLoadDisplay = 1;
    store.ElemTempGiven[2] = 1;
    store.ElemTempCount = 2;
    Open();
    sym.DrawAllLoads(0);
    g.EndDraw();
    EXPECT_EQ(Drawn(), (Strings{"2.500E01", "Te0.0", "Te0.0  20.00"}));
}

TEST_F(LoadDisplay, LocalAxesOfLoadsInMemberAxes)
{
    struct Row {
        model::Vec3 d;
        float rotation;
    };
    const Row rows[] = {
        {{1, 0, 0}, 0}, {{1, 0, 0}, 90},  {{0, 5, 0}, 0},    {{0, -5, 0}, 30},
        {{3, 4, 0}, 0}, {{-2, 1, 3}, 45}, {{0, 0, -7}, -60}, {{1, 1e-6f, 0}, 10},
    };
    for (const Row& r : rows) {
        Node(5, 1, 1, 1);
        Node(6, 1 + r.d.X, 1 + r.d.Y, 1 + r.d.Z);
        Beam(3, 5, 6);
        store.ElemRot[3] = r.rotation;
        model::AxisMat m;
        ASSERT_TRUE(loads::LoadDirVectors(store, 3, r.d, m));
        const float len = std::sqrt(r.d.X * r.d.X + r.d.Y * r.d.Y + r.d.Z * r.d.Z);
        auto dot = [&](int i, int j) { return m(i, 1) * m(j, 1) + m(i, 2) * m(j, 2) + m(i, 3) * m(j, 3); };
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                EXPECT_NEAR(dot(i, j), i == j ? 1.0f : 0.0f, 1e-5f) << i << j;
            }
        }
        // Row 1 is the member's direction, and x cross y = z.
        EXPECT_NEAR(m(1, 1), r.d.X / len, 1e-6f);
        EXPECT_NEAR(m(1, 2), r.d.Y / len, 1e-6f);
        EXPECT_NEAR(m(1, 3), r.d.Z / len, 1e-6f);
        EXPECT_NEAR(m(1, 2) * m(2, 3) - m(1, 3) * m(2, 2), m(3, 1), 1e-5f);
        EXPECT_NEAR(m(1, 3) * m(2, 1) - m(1, 1) * m(2, 3), m(3, 2), 1e-5f);
        EXPECT_NEAR(m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1), m(3, 3), 1e-5f);
        // The same axes as the model gives the member (no orientation node).
        model::AxisWork work;
        float angle = 0, rotation = store.PiValue * r.rotation / 180, length = 0;
        model::ElemEndCoordinates(store, work, 3, angle, rotation, length, 0);
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                EXPECT_NEAR(m(i, j), work.DirCosMatrix(i, j), 1e-6f) << i << j;
            }
        }
    }
    // Node 2 straight above node 1, rotation 0: x +Y, y -X, z +Z.
    Node(6, 1, 4, 1);
    store.ElemRot[3] = 0;
    model::AxisMat m;
    ASSERT_TRUE(loads::LoadDirVectors(store, 3, {0, 3, 0}, m));
    const float expected[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_NEAR(m(i, j), expected[i - 1][j - 1], 1e-6f) << i << j;
        }
    }
    // Nothing to divide by: coincident nodes, or no stored length.
    model::AxisMat untouched;
    EXPECT_FALSE(loads::LoadDirVectors(store, 3, {0, 0, 0}, untouched));
    store.ElemLength[3] = 0;
    EXPECT_FALSE(loads::LoadDirVectors(store, 3, {0, 3, 0}, untouched));
    EXPECT_EQ(untouched(1, 1), 0.0f);
}

TEST_F(LoadDisplay, RedrawAndPrintOfTheLoadTask)
{
    loads::WireLoadSymbols(g);
    Force(1, 3, {0, -10, 0, 0, 0, 0, 0});
    ShowAll();
    auto has = [](const gfx::Recorder& r, const std::string& text) {
        const std::vector<gfx::Recorder::Entry> texts = r.OfKind("text");
        return std::any_of(texts.begin(), texts.end(), [&](const auto& e) { return e.text == text; });
    };
    session.TaskMode = shell::kTaskModelDefinition;
    canvas.Clear();
    g.ViewCommand(2);
    EXPECT_FALSE(has(canvas, "Fy-1.000E01"));
    session.TaskMode = shell::kTaskLoadDefinition;
    canvas.Clear();
    g.ViewCommand(2);
    EXPECT_TRUE(has(canvas, "Fy-1.000E01"));

    // The title block of the page reads the model's size file.
    testing_support::TempFolder folder;
    store.ModelPath = (folder / "frame").string();
    std::ofstream(common::ModelFile(store.ModelPath, ".XSZ"), std::ios::binary)
        << "1\r\n2\r\n3\r\n4\r\n12/12/2026\r\n10:20:30\r\n";

    // On paper: the printer's symbol unit (600 / 50 = 12) and the thicker
    // print pens; the shaft is 24u = 288 dots long whatever the scale.
    std::unique_ptr<gfx::Recorder> page;
    g.OpenPrinter = drawtest::RecorderPrinter(page);
    g.PrintGraphics();
    ASSERT_TRUE(page);
    EXPECT_TRUE(prompter.Messages().empty());
    EXPECT_TRUE(has(*page, "Fy-1.000E01"));
    bool shaft = false;
    for (const gfx::Recorder::Entry& e : page->OfKind("line")) {
        const int dx = e.points[1].x - e.points[0].x, dy = e.points[1].y - e.points[0].y;
        if (e.state.pen.width == 3 && e.state.pen.colour == gfx::Rgb(0, 0, 255) && dx == 0 &&
            std::abs(dy + 288) <= 1) {
            shaft = true;
        }
    }
    EXPECT_TRUE(shaft);
}

}  // namespace
}  // namespace loadtest
