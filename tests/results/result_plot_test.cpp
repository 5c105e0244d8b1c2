// The result plot state in use: the caption line as a table of plot states
// and texts, the contour levels and bands, the legend and the caption on the
// recorder, and the order in which a redraw hands the model to the painters
// of each plot kind.
#include "app/results/result_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/results/results_state.h"
#include "results_fixture.h"
#include "tests/draw/draw_fixture.h"

namespace {

using namespace results;

// ---- caption text ------------------------------------------------------------------

struct CaptionRow {
    // Printed when a row fails: one loop checks the whole table, so the source line of the failure
    // does not tell the rows apart.
    const char* what;
    CaptionInputs in;
    // The whole line as it would be shown, compared exactly, so the runs of blanks in it count
    // too.
    const char* text;
};

// Sets kind and item and leaves the rest at the defaults, which the expected texts lean on: "Sc
// 1.0" where a row sets no factor, "Top" where it sets no surface. A changed default in
// CaptionInputs shows up here as wrong captions.
CaptionInputs Plot(std::int16_t kind, std::int16_t item)
{
    CaptionInputs in;
    in.Kind = kind;
    in.Item = item;
    return in;
}

// The inputs are built in chains, a row copying an earlier one and changing a few fields. A field
// changed in axial therefore reaches the stress, factor and couple rows taken from it, and their
// texts have to be worked out again.
TEST(PlotCaption, TextOfEveryKind)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<CaptionRow> rows;
    // The inputs come in by value, so a row keeps its state at the time of the call and the same
    // variable can be altered for the next row.
    auto add = [&](const char* what, CaptionInputs in, const char* text) {
        rows.push_back({what, in, text});
    };

    // The value is stored in base units and divided for display: 500 / 1000 gives 0.50 in the two
    // decimals of the format. The unit text is taken from the format as well.
    CaptionInputs axial = Plot(1, 1);
    axial.PlotMaxValue = 500;
    axial.PlotMaxLabel = 17;
    axial.LabelFormat = "0.00 kN";
    axial.LabelUnitDivisor = 1000;
    add("axial force", axial, "Axial Force Sc 1.0  Max =0.50 kN in Elem 17");
    // Factors is indexed by what is plotted: the stress rows of kinds 4, 5 and 6 read entry 5, the
    // axial force entry 1 and the displacements entry 0. Setting only entry 5 here proves that the
    // caption picks the right one.
    CaptionInputs torsionStress = axial;
    torsionStress.Kind = 4;
    torsionStress.Item = 2;
    torsionStress.Factors[5] = 2.46f;
    add("torsion stress keeps the factor's digits", torsionStress,
        "Torsion Stress Sc 2.46  Max =0.50 kN in Elem 17");
    CaptionInputs hoop = torsionStress;
    hoop.Kind = 5;
    hoop.Factors[5] = 2.5f;
    add("hoop stress: a blank before the factor", hoop, "Hoop Stress Sc 2.5  Max =0.50 kN in Elem 17");
    CaptionInputs vonMises = hoop;
    vonMises.Kind = 6;
    add("von Mises stress: a blank before the factor", vonMises,
        "Von-Mises Stress Sc 2.5  Max =0.50 kN in Elem 17");
    // 4200 / 1000000 is 0.0042, which the format's two decimals would show as 0.00. The caption
    // adds decimals until two significant digits stand.
    CaptionInputs shearStress = axial;
    shearStress.Kind = 2;
    shearStress.Item = 2;
    shearStress.PlotMaxValue = 4200;  // 0.0042 MPa
    shearStress.PlotMaxLabel = 2;
    shearStress.LabelFormat = "0.00 MPa";
    shearStress.LabelUnitDivisor = 1000000;
    add("a small stress shows two digits", shearStress, "Shear Stress Sc 1.0  Max =0.0042 MPa in Elem 2");
    CaptionInputs portalStress = shearStress;
    portalStress.PlotMaxValue = 15000;  // 0.015 MPa, never 0.02
    add("a stress of one decimal place shows two digits", portalStress,
        "Shear Stress Sc 1.0  Max =0.015 MPa in Elem 2");
    // Rounding first to 1074.435 and then to two decimals would end in 1074.44, which is why the
    // expected text has 1074.43.
    CaptionInputs moment = Plot(3, 1);
    moment.PlotMaxValue = 1074434.75f;  // 1074.4347 kNm: rounded once, never by way of 1074.435
    moment.PlotMaxLabel = 6;
    moment.LabelFormat = "0.00 kNm";
    moment.LabelUnitDivisor = 1000;
    add("a moment rounded once to the places shown", moment, "Moment Sc 1.0  Max =1074.43 kNm in Elem 6");
    // 0.015 / 1000000 is 1.5E-08. Eight decimals leave room for a single digit of it, so the
    // caption changes to the exponent form instead of showing a rounded 1 or 2.
    CaptionInputs nearlyTiny = shearStress;
    nearlyTiny.PlotMaxValue = 0.015f;  // one digit at six more decimals
    add("a stress with one digit at the last decimal in the exponent form", nearlyTiny,
        "Shear Stress Sc 1.0  Max =1.50E-08 MPa in Elem 2");
    // No format or divisor is set: for contours the caption finds both itself from the unit flags.
    // The extremes come from ContourMax and ContourMin, and 4200 is shown because its magnitude is
    // larger than that of -100.
    CaptionInputs smallContour = Plot(20, 0);
    smallContour.PlotCaption = "Sx-Direct";
    smallContour.ContourMax = 4200;
    smallContour.ContourMin = -100;
    smallContour.PlotMaxLabel = 7;
    add("a small contour stress shows its digits", smallContour,
        "StressSx-Direct Top   Max =0.0042 MPa (E7)");
    CaptionInputs tinyStress = shearStress;
    tinyStress.PlotMaxValue = 1.5E-11f;
    add("a stress too small for the decimals in the exponent form", tinyStress,
        "Shear Stress Sc 1.0  Max =1.50E-17 MPa in Elem 2");
    // Factors are written with the digits they need and at least one decimal: 1 gives 1.0, 0.125
    // stays whole and 0.00002 goes to the exponent form, where one fixed decimal would show 0.0.
    CaptionInputs small = axial;
    small.Factors[1] = 2E-05f;
    add("a small factor is not 0.0", small, "Axial Force Sc 2E-05  Max =0.50 kN in Elem 17");
    small.Factors[1] = 0.125f;
    add("a factor with three decimals", small, "Axial Force Sc 0.125  Max =0.50 kN in Elem 17");
    // 0.01 / 0.001 gives 10.00 mm. Kind 5 is shared: item 1 names a displacement, item 2 above the
    // hoop stress and item 5 below an element table, so the name depends on kind and item
    // together.
    CaptionInputs xDisp = Plot(5, 1);
    xDisp.Factors[0] = 2;
    xDisp.PlotMaxValue = 0.01f;
    xDisp.PlotMaxLabel = 1;
    xDisp.LabelFormat = "0.00 mm";
    xDisp.LabelUnitDivisor = 0.001f;
    add("X displacements are named with the deflection factor", xDisp,
        "X Displacements Sc 2.0  Max =10.00 mm in Elem 1");
    CaptionInputs eTable = xDisp;
    eTable.Item = 5;
    eTable.ETableNumber = 3;
    add("an element table is named with its column", eTable, "ETableX X=3  Max =10.00 mm in Elem 1");
    // 500 / 0 is infinite in floating point. The caption has to catch that after the division and
    // write n/a, with no unit behind it.
    CaptionInputs noDivisor = axial;
    noDivisor.LabelUnitDivisor = 0;
    add("a value that is not finite", noDivisor, "Axial Force Sc 1.0  Max =n/a in Elem 17");

    // The label 17 is the same in both rows, but the kind decides what it numbers: a couple for
    // kind 11, a node for kind 12.
    CaptionInputs couple = axial;
    couple.Kind = 11;
    couple.VectorFactor = 2;
    couple.Factors[2] = 3;  // the torsion factor is not the vectors'
    add("couple vectors", couple, "Couple Sc 2.0  Max =0.50 kN in Couple 17");
    couple.Kind = 12;
    add("reaction vectors", couple, "Reaction Sc 2.0  Max =0.50 kN at Node 17");

    // ScratchSingle is the frequency and PlotMaxLabel the mode number; the period is its inverse,
    // 1 / 2.5 = 0.4. The numbers are padded to a fixed width, n/a is not.
    CaptionInputs freq = Plot(10, 0);
    freq.ScratchSingle = 2.5f;
    freq.PlotMaxLabel = 3;
    add("vibration mode", freq, "Freq =      2.5Hz (      0.4 Secs) in Mode 3");
    freq.ScratchSingle = 0;
    add("a frequency of 0 has no period", freq, "Freq =      0.0Hz (n/a Secs) in Mode 3");
    // A NaN input stands for the frequency that could not be formed; both the frequency and the
    // period must then read n/a.
    freq.ScratchSingle = nan;
    add("a negative eigenvalue has no frequency", freq, "Freq =n/aHz (n/a Secs) in Mode 3");
    // The same ScratchSingle field is read as a buckling result when ModePlotKind is 1: it is
    // converted to a load factor, 0.5 giving 9.869, close to (2 pi x 0.5)^2, and not printed as it
    // stands.
    CaptionInputs buckling = Plot(10, 0);
    buckling.ModePlotKind = 1;
    buckling.ScratchSingle = 0.5f;
    buckling.PlotMaxLabel = 2;
    add("buckling mode", buckling, "Buckling Load Factor =    9.869 in Mode 2");

    // The factor is shown without its sign, -2.5 as 2.5, and the maximum in exponent form without
    // a unit. A reference node of 0 means none, which changes the opening words in the row after
    // this one.
    CaptionInputs defl = Plot(8, 0);
    defl.DeflRefNode = 12;
    defl.Factors[0] = -2.5f;
    defl.ScratchSingle = 0.0123f;
    defl.PlotMaxLabel = 4;
    add("relative deflections", defl, "Defls Rel to N12 Sc 2.5  Max =1.23E-02 at Node 4");
    defl.DeflRefNode = 0;
    defl.TrueScaleDeflections = 1;
    add("true scale deflections", defl, "Deflections Sc 2.5  Max =1.23E-02 at Node 4  TrueScale");

    // A contour caption shows one extreme, the one of larger magnitude: 2.5e6 against -1e6 gives
    // the maximum, 2.50 MPa. Its element is in PlotMaxLabel, while PlotMaxValue is borrowed to
    // carry the element of the minimum, hence E7 here and E3 in the next row.
    CaptionInputs contour = Plot(20, 0);
    contour.PlotCaption = "Sx-Direct";
    contour.ContourMax = 2.5e6f;
    contour.PlotMaxLabel = 7;
    contour.ContourMin = -1e6f;
    contour.PlotMaxValue = 3;  // the element of the minimum
    add("contour maximum", contour, "StressSx-Direct Top   Max =2.50 MPa (E7)");
    contour.ContourMin = -2.5e6f;
    contour.ShellSurface = 1;
    add("equal magnitudes give the minimum", contour, "StressSx-Direct Bot  Min =-2.50 MPa (E3)");
    // The entries print in order: 1 gives Ave, 2 gives AS2, 3 and 4 the pair 3-4, 1 gives GSh and
    // 5 gives CS5. They stay set for the rows below, which show that the other contour kinds leave
    // them out.
    contour.Trailer = {1, 2, 3, 4, 1, 5};
    add("the trailer", contour, "StressSx-Direct Bot  Min =-2.50 MPa (E3) Ave AS2 3-4 GSh CS5");
    contour.ContourKind = 1;
    contour.ShellSurface = 2;
    // Without engineers' units the value is neither divided nor given a unit, and it is written in
    // exponent form.
    contour.ResultEngUnits = 0;
    add("deflection contours carry no trailer", contour, "Disp:Sx-Direct Mid  Min =-2.50E06 (E3)");
    contour.ContourKind = 2;
    contour.ResultEngUnits = 1;
    // In inch units the divisor is 1000, so the unchanged maximum of 2.5e6 reads 2500.00 ksi. The
    // minimum is lowered to -2500 so that the maximum wins again.
    contour.InchUnits = 1;
    contour.ContourMin = -2500;
    add("inch units", contour, "Force:Sx-Direct Mid   Max =2500.00 ksi (E7)");
    contour.PlotMaxLabel = 0;
    add("an extreme met at no element names none", contour, "Force:Sx-Direct Mid   Max =2500.00 ksi");

    // The limits print as a range with at least one decimal, 0.5-1.0, and the maximum names both
    // its element and the result case that governs it. With URPlotButton 3 a fixed text replaces
    // the whole line.
    CaptionInputs ur = Plot(9, 0);
    ur.DialogFileName = "m.V1";
    ur.LoadDesc = "Result Case 1";
    ur.PlotMaxValue = 0.85f;
    ur.PlotMaxLabel = 12;
    ur.PlotMaxCase = 3;
    ur.URPlotLowerLimit = 0.5f;
    ur.URPlotUpperLimit = 1;
    add("unity ratios", ur, "m.V1 : Result Case 1 : Max =0.85(E12 RC3) Range=0.5-1.0");
    ur.URPlotButton = 3;
    add("designed elements", ur, "Design Checked Elements/Joints");

    // With kind 0 only the item decides: 3 and 4 have a name, and item 1 gives an empty caption.
    add("kind 0, pipe stresses: a blank before the factor", Plot(0, 3), "Plast Stress Sc 1.0");
    add("kind 0, pipe strains: a blank before the factor", Plot(0, 4), "% Total Strain Sc 1.0");
    add("kind 0, other items", Plot(0, 1), "");

    for (const CaptionRow& row : rows) {
        EXPECT_EQ(PlotCaptionText(row.in).Text, row.text) << row.what;
    }
    // These read contour as the last change left it, in inch units. A contour caption also hands
    // back the format and divisor it chose; an axial force caption uses the ones it was given and
    // reports that it sets none.
    EXPECT_EQ(PlotCaptionText(contour).LabelFormat, "0.00 ksi");
    EXPECT_EQ(PlotCaptionText(contour).LabelUnitDivisor, 1000);
    EXPECT_FALSE(PlotCaptionText(axial).SetsFormat);
}

// ---- contour levels and bands --------------------------------------------------------------

TEST(ContourScale, Levels)
{
    // A row gives count + 1 levels, since the bands lie between them; the loop checks just the
    // entries listed.
    struct Row {
        const char* what;
        float min, max;
        int count;
        bool offset;
        std::vector<float> levels;
        float tolerance;
    };
    // With offset the step is the range over count - 2, and the levels start one step below the
    // minimum: 100 / 8 = 12.5, from -12.5 to 112.5. Counts of 2 and 1 would make that divisor zero
    // or negative, so they fall back to the plain scale. The tolerance follows the range and not
    // the step: 0.01 for a range of 100 at 10, 2 and 1 contours.
    const std::vector<Row> rows = {
        {"plain", 0, 100, 10, false, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 0.01f},
        {"offset", 0, 100, 10, true, {-12.5f, 0, 12.5f, 25, 37.5f, 50, 62.5f, 75, 87.5f, 100, 112.5f}, 0.01f},
        {"offset with two contours is plain", 0, 100, 2, true, {0, 50, 100}, 0.01f},
        {"offset with one contour is plain", 0, 100, 1, true, {0, 100}, 0.01f},
        {"equal limits", 5, 5, 4, false, {5, 5, 5, 5, 5}, 0},
    };
    for (const Row& r : rows) {
        // Room for 21 levels, which limits a scale to 20 bands.
        std::array<float, 21> levels{};
        // Starts at a value no row expects, so a tolerance that is not written fails the check,
        // also for equal limits where 0 is right.
        float tolerance = -1;
        ComputeContourLevels(r.min, r.max, r.count, r.offset, levels, tolerance);
        for (std::size_t i = 0; i < r.levels.size(); ++i) {
            EXPECT_FLOAT_EQ(levels[i], r.levels[i]) << r.what << " L(" << i << ")";
            // Equal limits are the case to watch: a step formed by dividing by the range would
            // give NaN or infinity here.
            EXPECT_TRUE(std::isfinite(levels[i])) << r.what;
        }
        EXPECT_FLOAT_EQ(tolerance, r.tolerance) << r.what;
    }
}

// Bands count from 1, band k lying between levels k - 1 and k. With steps of 10 the value 10
// belongs to bands 1 and 2 alike, and the two lookups settle that tie in opposite ways.
TEST(ContourScale, BandsAtSharedBoundaries)
{
    std::array<float, 21> levels{};
    float tolerance = 0;
    ComputeContourLevels(0, 100, 10, false, levels, tolerance);
    // A filled band takes the lower band at a level, a pen the upper one.
    EXPECT_EQ(FilledBand(10, levels, 10), 1);
    EXPECT_EQ(PenBand(10, levels, 10), 2);
    EXPECT_EQ(FilledBand(10.5f, levels, 10), 2);
    // Values outside the scale are held to the first or last band, so the result can be used as an
    // index without a check.
    EXPECT_EQ(FilledBand(-50, levels, 10), 1);
    EXPECT_EQ(PenBand(-50, levels, 10), 1);
    EXPECT_EQ(FilledBand(500, levels, 10), 10);
    // At the top level there is no upper band to take, so the pen stays in band 10.
    EXPECT_EQ(PenBand(100, levels, 10), 10);
    // Eleven contour lines still look up the ten colours only.
    ComputeContourLevels(0, 110, 11, false, levels, tolerance);
    // FilledBand can return 11 here, one past the last colour; ColourIndex brings it back to 10,
    // and raises 0 to 1 because the colours count from 1.
    EXPECT_EQ(ColourIndex(FilledBand(500, levels, 11)), 10);
    EXPECT_EQ(ColourIndex(0), 1);
}

// ---- drawing on the recorder ------------------------------------------------------------------

// Gives the contour legend box a recorder of its own.
class LegendHost : public draw::SurfaceHost {
public:
    using draw::SurfaceHost::SurfaceHost;
    // Returns the same recorder whatever view is asked for. Legend texts therefore stay apart from
    // those on the main canvas, and a test can tell which of the two was drawn on.
    gfx::Canvas* ContourLegendCanvas(int) override { return &legend; }
    gfx::Recorder legend{{77, 187}, 96};
};

// Two nodes joined by one line element, with the plot wired into the graphics object's hooks.
// Tests set the view's plot kind and then either redraw through ViewCommand or call the plot
// directly, and read what the recorders hold.
class PlotFixture : public drawtest::DrawFixture {
protected:
    PlotFixture()
    {
        // The host is replaced before anything is drawn, so that requests for the legend box reach
        // the recorder above from the first view command on.
        g.host = &legendHost;
        plot.Wire();
        Node(1, 0, 0, 0);
        Node(2, 10, 0, 0);
        Element(1, 1, 2);
        ShowAll();
        g.ViewCommand(2);
    }
    // The texts written on a recorder, with their colours.
    static std::vector<std::pair<std::string, gfx::Colour>> Texts(const gfx::Recorder& r)
    {
        std::vector<std::pair<std::string, gfx::Colour>> out;
        for (const gfx::Recorder::Entry& e : r.OfKind("text")) {
            out.emplace_back(e.text, e.state.textColour);
        }
        return out;
    }
    // Drops the top byte of a shell colour and keeps the 24 colour bits, the form in which the
    // recorder's entries can be compared.
    static gfx::Colour Dev(shell::Colour c) { return gfx::Colour(std::uint32_t(c) & 0xFFFFFFu); }

    LegendHost legendHost{&canvas};
    // Declared before plot, whose constructor is handed it; members are built in this order.
    ResultsState resultsState;
    ResultPlot plot{session, g, resultsState};
};

TEST_F(PlotFixture, ChosenItemsArePlottedOneByOneWithTheCaption)
{
    // The persistent plot of chosen items: each element or couple in a pass of
    // its own, by the painter of the view's plot kind, then the caption.
    std::vector<std::string> calls;
    // The painters are replaced by functions that only note their call, so the test sees the
    // choice of painter and its arguments without any result files.
    plot.painters.DrawForceDiagrams = [&](std::int16_t e) {
        calls.push_back("diagram " + std::to_string(e));
    };
    plot.painters.DrawUnityRatioBands = [&](std::int16_t e) {
        calls.push_back("bands " + std::to_string(e));
    };
    plot.painters.DrawUnityRatioLimits = [&](std::int16_t e) {
        calls.push_back("limits " + std::to_string(e));
    };
    plot.painters.DrawStressContours = [&](std::int16_t e, std::int16_t m) {
        calls.push_back("contours " + std::to_string(e) + " " + std::to_string(m));
    };
    plot.painters.DrawCoupleForceVectors = [&](std::int16_t c) {
        calls.push_back("vectors " + std::to_string(c));
    };
    // Element 2 becomes a shell beside the line element 1. Under the same plot kind the first goes
    // to the contour painter and the second to the force diagrams.
    Fe(2, 50, {1, 2, 2, 1});
    View().ViewPlotKind = 3;
    View().ViewPlotItem = 1;
    canvas.Clear();
    plot.PlotElementAlone(1);
    plot.PlotElementAlone(2);
    View().ViewPlotKind = 9;
    // With URContours off, kind 9 draws limits in place of bands. The couple after it goes to the
    // vector painter although the view's kind is still 9.
    g.results.URContours = 0;
    plot.PlotElementAlone(1);
    plot.PlotCoupleAlone(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"diagram 1", "contours 2 1", "limits 1", "vectors 1"}));
    // The replaced painters draw nothing, so text on the canvas has to come from the caption.
    EXPECT_FALSE(canvas.OfKind("text").empty());
}

TEST_F(PlotFixture, CaptionClearsItsPlaceInTheBandBeforeItIsWritten)
{
    store.view.ResultsShown = 2;
    View().ViewPlotKind = 1;
    View().ViewPlotItem = 1;
    // The expected line ends in kN, which this format does not contain: the redraw has to choose
    // the format for the plot kind and not keep one left over from before.
    plot.g.LabelFormat = "0.00E-00";
    View().OrientTriadDisplay = 0;  // its axis letters are the only other texts
    View().CsysTriadDisplay = 0;
    canvas.Clear();
    g.ViewCommand(0);
    // The first line has nothing to erase.
    auto texts = Texts(canvas);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].first, "Axial Force Sc 1.0  Max =0.00 kN");
    EXPECT_EQ(texts[0].second, Dev(session.colours.LabelTextColour));

    // Another view drew its line last, a longer one: the line's place is
    // cleared to the right edge (a line written over in the background
    // colour would leave the edges of its letters), then written.
    plot.p.LastPlotCaption = "Moment Sc 1.0  Max =2.00E00 in Elem 3";
    canvas.Clear();
    g.ViewCommand(0);
    texts = Texts(canvas);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].first, "Axial Force Sc 1.0  Max =0.00 kN");
    // Plot coordinates run upwards and the canvas downwards, hence the change of sign. The same
    // point is the corner of both the cleared area and the text.
    const gfx::Point at{View().PlotLeft, -(View().PlotBottom + g.CharHeight + g.SymbolUnit)};
    const gfx::Recorder::Entry cleared = canvas.OfKind("fillrect").back();
    ASSERT_EQ(cleared.points.size(), 2u);
    EXPECT_EQ(cleared.points[0], at);
    EXPECT_GE(cleared.points[1].x, g.ScaleWidth());
    EXPECT_GT(cleared.points[1].y, at.y);
    EXPECT_NE(cleared.line.find(gfx::ColourText(Dev(session.colours.BackColour))), std::string::npos)
        << cleared.line;

    // The line is written at the left of the plot area, below it, inside the
    // band of two text heights along the bottom edge.
    const gfx::Recorder::Entry caption = canvas.OfKind("text").back();
    // ScaleHeight is negative for the same reason; h is the bottom edge in canvas coordinates.
    const std::int32_t h = -g.ScaleHeight();
    EXPECT_EQ(caption.points[0], at);
    EXPECT_EQ(caption.state.clip.base, (gfx::Rect{0, h - 2 * g.CharHeight, g.ScaleWidth(), h}));
    EXPECT_TRUE(caption.state.clip.excluded.empty());
    EXPECT_EQ(plot.p.LastPlotCaption, "Axial Force Sc 1.0  Max =0.00 kN");
}

// Engineers' units divide by 1000000, or by 1000 in inch units, so 2.5e6 and 2500 both read 2.5.
// Unity ratios of kind 9 have no unit and are not divided, and a value that is not finite becomes
// n/a. The unit itself is not part of a legend label.
TEST_F(PlotFixture, LegendLabelsByUnits)
{
    struct Row {
        std::int16_t engUnits, inch, kind;
        float value;
        const char* text;
    };
    for (const Row& r : std::vector<Row>{{1, 0, 20, 2.5e6f, "2.5"},
                                         {1, 1, 20, 2500, "2.5"},
                                         {0, 0, 20, 2.5e6f, "2.50E06"},
                                         {1, 0, 9, 0.85f, "0.85"},
                                         {1, 0, 20, std::numeric_limits<float>::infinity(), "n/a"}}) {
        store.view.ResultEngUnits = r.engUnits;
        store.InchUnits = r.inch;
        View().ViewPlotKind = r.kind;
        EXPECT_EQ(plot.LegendLabel(r.value), r.text) << r.value;
    }
}

TEST_F(PlotFixture, FilledLegendInTheBox)
{
    store.view.ContourFilled = 1;
    store.view.ResultEngUnits = 0;
    session.colours.ContourCount = 10;
    plot.p.PlotCaption = "Sx-Direct";
    plot.p.LegendMin = 0;
    plot.p.LegendMax = 100;
    // Forms the levels from LegendMin, LegendMax and ContourCount, so those three have to be set
    // first.
    plot.ComputeLevels();
    // Chosen to differ from the legend range of 0 to 100: the level labels must follow the range,
    // the closing Max and Min lines the extremes found.
    g.results.ContourMax = 95;
    g.results.ContourMin = 3;
    plot.p.LegendView = 0;
    plot.DrawContourLegend(1, 0, 0);

    const gfx::Recorder& r = legendHost.legend;
    const auto boxes = r.OfKind("rectangle");
    ASSERT_EQ(boxes.size(), 10u);
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        // The boxes run from the highest band down: box 0 has colour 10 and box 9 colour 1.
        EXPECT_EQ(boxes[k].state.brush, gfx::Brush::Solid(Dev(session.colours.ContourColours[10 - k]))) << k;
    }
    const auto texts = Texts(r);
    // The caption, eleven levels for ten bands, and the two extremes.
    ASSERT_EQ(texts.size(), 1u + 11u + 2u);
    EXPECT_EQ(texts[0].first, "Sx-Direct");
    EXPECT_EQ(texts[1].first, "1.00E02");
    EXPECT_EQ(texts[11].first, "0.00E00");
    EXPECT_EQ(texts[12], std::make_pair(std::string("Max 9.50E01"), Dev(session.colours.NodeColour)));
    EXPECT_EQ(texts[13], std::make_pair(std::string("Min 3.00E00"), Dev(session.colours.NodeColour)));
    // Each level label sits on the boundary of the two boxes it separates.
    const auto labels = r.OfKind("text");
    EXPECT_EQ(
        labels[1].points[0].y,
        boxes[0].points[0].y + (boxes[0].points[1].y - boxes[0].points[0].y) / 2 - r.TextExtent("N").cy);
    EXPECT_EQ(r.OfKind("fillrect").size(), 1u);  // the box is cleared first
    // Each saved drawing state has been restored; one left over would carry its font or clip into
    // the next drawing.
    EXPECT_EQ(r.SavedLevels(), 0);
}

TEST_F(PlotFixture, LineLegendNamesTheLinesFromTheTop)
{
    store.view.ContourFilled = 0;
    // Eleven steps from 0 to 110 make twelve levels: the two ends are labelled Max and Min, and
    // the ten between them take the letters A to J.
    session.colours.ContourCount = 11;
    plot.p.PlotCaption = "Von-Mises";
    plot.p.LegendMin = 0;
    plot.p.LegendMax = 110;
    plot.ComputeLevels();
    plot.DrawContourLegend(1, 0, 0);
    const auto texts = Texts(legendHost.legend);
    ASSERT_EQ(texts.size(), 1u + 1u + 10u + 1u + 2u);
    EXPECT_EQ(texts[1].first.substr(0, 4), "Max ");
    // Twelve labels share ten colours: Max and A both have colour 10, J and Min both colour 1.
    EXPECT_EQ(texts[1].second, Dev(session.colours.ContourColours[10]));
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(texts[std::size_t(2 + k)].first.substr(0, 3), std::string(1, char('A' + k)) + "  ");
        EXPECT_EQ(texts[std::size_t(2 + k)].second, Dev(session.colours.ContourColours[std::size_t(10 - k)]));
    }
    EXPECT_EQ(texts[12].first.substr(0, 4), "Min ");
    EXPECT_EQ(texts[12].second, Dev(session.colours.ContourColours[1]));
}

// The legend belongs to the view whose range was gathered. Drawn for another view its numbers
// would be wrong, so the user is told and the box stays untouched.
TEST_F(PlotFixture, LegendOfAnotherViewIsRefused)
{
    plot.p.LegendView = 1;
    plot.DrawContourLegend(1, 0, 0);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0],
              "Current range and legend not applicable to view\n\nRe-select plot from Plots menu");
    EXPECT_TRUE(legendHost.legend.Entries().empty());
}

TEST_F(PlotFixture, PrintedLegendUsesFontSize8OnThePass)
{
    gfx::Recorder page({2400, 3300}, 300);
    // Mode 2 draws on this context instead of the legend box. The page is a local, so nothing may
    // draw through g after the test body ends.
    g.DrawDC = &page;
    plot.p.PlotCaption = "Sx-Direct";
    plot.DrawContourLegend(2, 100.4f, 200.6f);
    EXPECT_TRUE(legendHost.legend.Entries().empty());
    const auto texts = page.OfKind("text");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].state.font.height, gfx::FontHeightForPoints(8, 300));
    // The position is rounded to whole pixels and y changes sign: 100.4 gives 100 and 200.6 gives
    // -201.
    EXPECT_EQ(texts[0].points[0], (gfx::Point{100, -201}));
}

// ---- the redraw's order --------------------------------------------------------------------------

class RedrawOrder : public PlotFixture {
protected:
    // The generated files are shared with other tests and must be left as they were found. The
    // counts asked for have to match the model built below, since the results are read by element,
    // node, restraint and couple number.
    RedrawOrder() : gen(results_testing::Shared({{1, "--elements 2 --nodes 6 --restraints 1 --couples 1"}}))
    {
        Node(3, 0, 5, 0);
        Node(4, 5, 5, 0);
        Node(5, 5, 8, 0);
        Node(6, 0, 8, 0);
        Element(2, 3, 3);
        store.ElemType[2] = 50;
        store.ElemNodeCount[2] = 4;
        for (int k = 1; k <= 4; ++k) {
            store.ElemNodes(k, 2) = std::int16_t(k + 2);
        }
        Couple(1, 1, 2);
        store.RestCount = 1;
        store.RestNode[1] = 1;
        ShowAll();
        View().CoupleDisplay = 1;
        View().RestraintDisplay = 1;
        store.ModelPath = gen.ModelPath();
        // Needs ModelPath from the line above. EXPECT is used because the ASSERT macros return
        // from the function and cannot stand in a constructor.
        EXPECT_TRUE(OpenResultCase(session, resultsState, 1));
        View().ViewResultCase = 1;

        Painters& p = plot.painters;
        p.DrawForceDiagrams = [this](std::int16_t e) { Log("diagram", e); };
        p.DrawUnityRatioBands = [this](std::int16_t e) { Log("bands", e); };
        p.DrawUnityRatioLimits = [this](std::int16_t e) { Log("limits", e); };
        p.DrawAnimationFrame = [this](std::int32_t f) { Log("frame", f); };
        p.PlotDeflectedShape = [this](std::int16_t f) { Log("shape", f); };
        p.DrawCoupleForceVectors = [this](std::int16_t c) { Log("couple", c); };
        p.DrawReactionVectors = [this](std::int16_t r) { Log("reaction", r); };
        p.DrawStressContours = [this](std::int16_t e, std::int16_t mode) {
            Log(g.results.ContourKeepRange == 1 ? "range" : "contours", e * 10 + mode);
            if (g.results.ContourKeepRange == 1) {
                g.results.ContourMax = 80;
                g.results.ContourMin = -20;
            }
        };
        p.DrawJointUnityRatios = [this](std::int16_t e) { Log("fe-ur", e); };
        // A copy of the wired hook, taken before it is replaced; calling g.hooks.DrawPlotCaption
        // from inside the replacement would call itself without end.
        auto caption = g.hooks.DrawPlotCaption;
        g.hooks.DrawPlotCaption = [this, caption] {
            calls.push_back("caption");
            caption();
        };
        g.hooks.DrawContourLegend = [this](std::int32_t mode, float, float) { Log("legend", mode); };
    }
    void Log(const char* what, int n) { calls.push_back(std::string(what) + " " + std::to_string(n)); }

    results_testing::Generated& gen;
    std::vector<std::string> calls;
};

TEST_F(RedrawOrder, EachKindHandsTheModelToItsPainters)
{
    struct Row {
        const char* what;
        std::int16_t kind, item, shown, urContours, beamContours, onDeformed;
        std::vector<std::string> calls;
    };
    // Element 1 is the line element and element 2 the shell, so diagrams, bands and limits name 1,
    // while contours and joint ratios name 2. The caption follows the painters, and the legend
    // comes last, only for plots coloured by bands.
    const std::vector<Row> rows = {
        {"force diagram", 1, 1, 2, 0, 0, 0, {"diagram 1", "caption"}},
        {"stress diagram with beam contours", 1, 2, 2, 0, 1, 0, {"diagram 1", "caption", "legend 1"}},
        {"deflected shape", 8, 0, 1, 0, 0, 0, {"frame 0", "caption"}},
        {"unity ratio bands", 9, 0, 3, 1, 0, 0, {"bands 1", "fe-ur 2", "caption", "legend 1"}},
        {"unity ratio limits", 9, 0, 3, 0, 0, 0, {"limits 1", "fe-ur 2", "caption"}},
        {"mode shape", 10, 0, 1, 0, 0, 0, {"shape 1", "caption"}},
        {"couple vectors", 11, 1, 2, 0, 0, 0, {"couple 1", "caption"}},
        {"reaction vectors", 12, 1, 2, 0, 0, 0, {"reaction 1", "caption"}},
        {"contours", 20, 0, 2, 0, 0, 0, {"contours 20", "caption", "legend 1"}},
        {"displaced geometry only: no elements", 1, 1, 2, 0, 0, 1, {"caption"}},
        {"displaced geometry only: no couples", 11, 1, 2, 0, 0, 1, {"caption"}},
        {"displaced geometry only: the shape", 8, 0, 1, 0, 0, 1, {"frame 0", "caption"}},
        {"contours on the displaced geometry", 20, 0, 2, 0, 0, 1, {"contours 20", "caption", "legend 1"}},
        {"no results shown", 1, 1, 0, 0, 0, 0, {}},
    };
    for (const Row& r : rows) {
        // All the state a row depends on is set again each time, so no row inherits a setting from
        // the one before.
        View().ViewPlotKind = r.kind;
        View().ViewPlotItem = r.item;
        store.view.ResultsShown = r.shown;
        g.results.URContours = r.urContours;
        g.results.BeamStressContours = r.beamContours;
        session.ContourOnDeformed = r.onDeformed;
        calls.clear();
        g.ViewCommand(0);
        EXPECT_EQ(calls, r.calls) << r.what;
    }
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(RedrawOrder, RangePassGathersWithoutPainting)
{
    View().ViewPlotKind = 20;
    store.view.ResultsShown = 2;
    session.colours.ContourCount = 10;
    int dialogUpdates = 0;
    plot.painters.UpdateContourDialog = [&] { ++dialogUpdates; };
    // A rescan runs a redraw with ContourKeepRange at 1, so the painter gathers extremes, then
    // resets the flag, takes -20 and 80 as the legend range and forms the levels. With ten
    // contours, level 10 is the top of that range.
    plot.RefreshContourPlot(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"range 20", "caption", "legend 1"}));
    EXPECT_EQ(g.results.ContourKeepRange, 0);
    EXPECT_EQ(plot.p.LegendMin, -20);
    EXPECT_EQ(plot.p.LegendMax, 80);
    EXPECT_FLOAT_EQ(plot.p.ContourLevels[10], 80);
    EXPECT_EQ(dialogUpdates, 1);
    // Without a rescan only the levels follow the range in use.
    calls.clear();
    plot.p.LegendMax = 180;
    plot.RefreshContourPlot(0);
    EXPECT_TRUE(calls.empty());
    EXPECT_FLOAT_EQ(plot.p.ContourLevels[10], 180);
}

TEST_F(RedrawOrder, AResultsFileThatIsGoneDrawsTheModelWithoutResults)
{
    View().ViewPlotKind = 1;
    View().ViewPlotItem = 1;
    store.view.ResultsShown = 2;
    const auto file = std::filesystem::path(gen.ModelPath() + ".F1");
    // Held to the end of the test, so the file is also missing for the second redraw.
    const results_testing::MovedAway gone(file);
    canvas.Clear();
    g.ViewCommand(0);
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find(file.string()), std::string::npos);
    // The redraw switches the results off itself, which is what keeps the next one from trying the
    // file and reporting it again.
    EXPECT_EQ(store.view.ResultsShown, 0);
    // The failed read must not have created an empty file in its place.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(canvas.OfKind("line").empty());  // the model itself is drawn
    // The next redraw says nothing more.
    g.ViewCommand(0);
    EXPECT_EQ(prompter.Messages().size(), 1u);
}

}  // namespace
