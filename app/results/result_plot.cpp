#include "app/results/result_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/draw/graphics.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/results/deflections.h"
#include "app/results/fe_contours.h"
#include "app/results/label_room.h"
#include "app/results/line_diagrams.h"
#include "app/results/plot_commands.h"
#include "app/results/plot_motion.h"
#include "app/results/results_state.h"
#include "app/results/station_values.h"
#include "app/results/unity_ratios.h"
#include "app/results/vectors.h"
#include "app/session/session.h"
#include "common/prompter.h"
#include "common/text.h"

namespace results {

namespace {

constexpr const char* kNotAvailable = "n/a";

// A number of the caption or legend in a pattern; "n/a" when it is not finite.
std::string Num(double x, std::string_view pattern)
{
    if (!std::isfinite(x)) {
        return kNotAvailable;
    }
    return common::FormatSingle(float(x), pattern);
}

// A scale factor in its pattern, with every significant digit it has: a
// small factor (2E-05) must not read as 0.0.
std::string Factor(double x, std::string_view pattern)
{
    if (!std::isfinite(x)) {
        return kNotAvailable;
    }
    return model::AllDigitsInPattern(float(x), pattern);
}

// A number right-aligned in 9 characters with "####0.0##".
std::string Right9(double x)
{
    if (!std::isfinite(x) || !std::isfinite(float(x))) {
        return kNotAvailable;
    }
    return model::FormatRight(float(x), "####0.0##", 9);
}

std::string Whole(double x)
{
    if (!std::isfinite(x)) {
        return kNotAvailable;
    }
    return std::to_string(static_cast<long long>(x));
}

// The value of a maximum and the item it was met at ("3.1E02 in Elem 4");
// the value `zero` alone when the plot met no item above 0 (label 0): every
// value it met was 0, or it had none to draw (the couples of a model
// without couples).
std::string MaxAt(const std::string& value, const char* at, std::int16_t label, const std::string& zero)
{
    if (label < 1) {
        return zero;
    }
    return value + at + std::to_string(label);
}

// The scale text of the item and kind.
std::string ScaleText(const CaptionInputs& in)
{
    const auto& f = in.Factors;
    const int factor = PlotFactorIndex(in.Kind, in.Item);
    if (in.Item == 1) {
        static constexpr const char* kForce[] = {"Axial Force Sc ", "Shear Force Sc ", "Moment Sc ",
                                                 "Torsion Sc ",
                                                 // The axial displacement of the end nodes, drawn
                                                 // at the deflection scale.
                                                 "X Displacements Sc "};
        if (in.Kind >= 1 && in.Kind <= 5) {
            const std::size_t at = std::size_t(factor);
            return kForce[in.Kind - 1] + Factor(f[at], in.Kind == 4 ? "###0.0" : "###0.0#");
        }
        if (in.Kind == 11) {
            return "Couple Sc " + Factor(in.VectorFactor, "###0.0");
        }
        if (in.Kind == 12) {
            return "Reaction Sc " + Factor(in.VectorFactor, "###0.0");
        }
        return {};
    }
    if (in.Item == 2) {
        static constexpr const char* kStress[] = {"Axial Stress Sc ",   "Shear Stress Sc ",
                                                  "Bending Stress Sc ", "Torsion Stress Sc ",
                                                  "Hoop Stress Sc ",    "Von-Mises Stress Sc "};
        if (in.Kind >= 1 && in.Kind <= 6) {
            return kStress[in.Kind - 1] + Factor(f[std::size_t(factor)], "###0.0");
        }
        return {};
    }
    // Items 3 and 4 show the stress factor, unless the table draws them at
    // another (the element tables of kind 5, at the displacement scale).
    const std::size_t shown = factor < 0 ? 5 : std::size_t(factor);
    if (in.Item == 3) {
        return "Plast Stress Sc " + Factor(f[shown], "###0.0");
    }
    if (in.Item == 4) {
        return "% Total Strain Sc " + Factor(f[shown], "###0.0");
    }
    if (in.Item == 5) {
        return "ETableX X=" + std::to_string(in.ETableNumber);
    }
    return {};
}

// The projection of the view as it stands, held for the many stations of
// one pass (ResultPlot::StationRoom) and let go at its end.
class HeldProjection {
public:
    HeldProjection(std::optional<draw::PixelProjection>& held, const draw::PixelProjection& now) : held_(held)
    {
        held_ = now;
    }
    ~HeldProjection() { held_.reset(); }
    HeldProjection(const HeldProjection&) = delete;
    HeldProjection& operator=(const HeldProjection&) = delete;

private:
    std::optional<draw::PixelProjection>& held_;
};

}  // namespace

// ---- caption ------------------------------------------------------------------------

int PlotFactorIndex(std::int16_t kind, std::int16_t item)
{
    if (kind == 8) {
        return 0;
    }
    if (kind < 1 || kind > 6) {
        return -1;
    }
    if (item == 2) {
        return 5;
    }
    if (kind == 5 && (item == 1 || (item >= 3 && item <= 5))) {
        return 0;
    }
    if (item == 1) {
        static constexpr int kForce[] = {1, 3, 4, 2};
        return kind <= 4 ? kForce[kind - 1] : -1;
    }
    return -1;
}

Caption PlotCaptionText(const CaptionInputs& in)
{
    Caption c;
    std::string s = ScaleText(in);
    // A value shows its digits: a small stress never reads as 0.
    auto number = [](double x, const std::string& pattern) {
        return std::isfinite(float(x)) ? draw::CaptionNumber(float(x), pattern) : Num(x, pattern);
    };
    auto v = [&](double x) { return number(x, in.LabelFormat); };
    const int kind = in.Kind;
    if (kind == 9) {
        if (in.URPlotButton == 3) {
            s = "Design Checked Elements/Joints";
        } else {
            s = in.DialogFileName + " : " + in.LoadDesc + " : Max =" + Num(in.PlotMaxValue, "#0.0##") + "(E" +
                std::to_string(in.PlotMaxLabel) + " RC" + std::to_string(in.PlotMaxCase) +
                ") Range=" + Num(in.URPlotLowerLimit, "#0.0##") + "-" + Num(in.URPlotUpperLimit, "#0.0##");
        }
    } else if (kind >= 1 && kind <= 6) {
        s += "  Max =" +
             MaxAt(v(double(in.PlotMaxValue / in.LabelUnitDivisor)), " in Elem ", in.PlotMaxLabel, v(0));
    } else if (kind == 8) {
        s = in.DeflRefNode < 1 ? std::string("Deflections Sc ")
                               : "Defls Rel to N" + std::to_string(in.DeflRefNode) + " Sc ";
        s += Factor(std::fabs(in.Factors[0]), "###0.0#") + "  Max =" +
             MaxAt(v(double(in.ScratchSingle * in.LabelUnitDivisor)), " at Node ", in.PlotMaxLabel, v(0));
        if (in.TrueScaleDeflections == 1) {
            s += "  TrueScale";
        }
    } else if (kind == 10) {
        const float f = in.ScratchSingle;
        if (in.ModePlotKind == 0) {
            // A frequency of 0 has no period: 1 / f is not finite and shows "n/a".
            s = "Freq =" + Right9(f) + "Hz (" + Right9(1.0 / double(f)) + " Secs) in Mode " +
                std::to_string(in.PlotMaxLabel);
        } else {
            const double w = double(f) * 6.283;
            s = "Buckling Load Factor =" + Right9(float(w * w)) + " in Mode " +
                std::to_string(in.PlotMaxLabel);
        }
    } else if (kind == 11) {
        s += "  Max =" +
             MaxAt(v(double(in.PlotMaxValue / in.LabelUnitDivisor)), " in Couple ", in.PlotMaxLabel, v(0));
    } else if (kind == 12) {
        s += "  Max =" +
             MaxAt(v(double(in.PlotMaxValue / in.LabelUnitDivisor)), " at Node ", in.PlotMaxLabel, v(0));
    } else if (kind >= 20) {
        s = in.ContourKind == 1 ? "Disp:" : (in.ContourKind == 2 ? "Force:" : "Stress");
        s += in.PlotCaption;
        static constexpr const char* kSurface[] = {" Top", " Bot", " Mid"};
        if (in.ShellSurface >= 0 && in.ShellSurface <= 2) {
            s += kSurface[in.ShellSurface];
        }
        c.SetsFormat = true;
        if (in.ResultEngUnits != 1) {
            c.LabelUnitDivisor = 1;
            c.LabelFormat = "0.00E-00";
        } else if (in.InchUnits != 0) {
            c.LabelFormat = "0.00 ksi";
            c.LabelUnitDivisor = 1000;
        } else {
            c.LabelFormat = "0.00 MPa";
            c.LabelUnitDivisor = 1000000;
        }
        auto cv = [&](float x) { return number(double(x / c.LabelUnitDivisor), c.LabelFormat); };
        // An element is named only when the plot met one.
        auto element = [](double label) {
            return label >= 1 && label <= 32767 ? " (E" + Whole(label) + ")" : std::string();
        };
        if (in.ContourMin > in.ContourMax) {
            s += "   Max =" + std::string(kNotAvailable);  // no contour value was met
        } else if (std::fabs(in.ContourMin) >= std::fabs(in.ContourMax)) {
            // The element of the minimum is held in PlotMaxValue.
            s += "  Min =" + cv(in.ContourMin) + element(double(in.PlotMaxValue));
        } else {
            s += "   Max =" + cv(in.ContourMax) + element(in.PlotMaxLabel);
        }
        if (in.ContourKind == 0) {
            const auto& t = in.Trailer;
            if (t[0] == 1) {
                s += " Ave";
            }
            if (t[1] >= 0) {
                s += " AS" + std::to_string(t[1]) + " " + std::to_string(t[2]) + "-" + std::to_string(t[3]);
            }
            if (t[4] == 1) {
                s += " GSh";
            }
            if (t[5] >= 0) {
                s += " CS" + std::to_string(t[5]);
            }
        }
    }
    s += draw::ResultState::NotANumberNote(in.NotANumberLabel);
    c.Text = s;
    return c;
}

// ---- contour scale ----------------------------------------------------------------------

void ComputeContourLevels(float legendMin, float legendMax, int count, bool offset,
                          std::array<float, 21>& levels, float& tolerance)
{
    const int n = count < 1 ? 1 : (count > 20 ? 20 : count);
    const float range = legendMax - legendMin;
    float step = range / float(n);
    levels[0] = legendMin;
    if (offset && n > 2) {
        step = range / float(n - 2);
        levels[0] = legendMin - step;
    }
    for (int i = 1; i <= n; ++i) {
        levels[std::size_t(i)] = levels[std::size_t(i - 1)] + step;
    }
    tolerance = range * 0.0001f;
}

int FilledBand(float value, const std::array<float, 21>& levels, int count)
{
    const int n = count < 1 ? 1 : (count > 20 ? 20 : count);
    for (int i = 1; i < n; ++i) {
        if (value <= levels[std::size_t(i)]) {
            return i;
        }
    }
    return n;
}

int PenBand(float value, const std::array<float, 21>& levels, int count)
{
    const int n = count < 1 ? 1 : (count > 20 ? 20 : count);
    for (int i = 1; i < n; ++i) {
        if (value < levels[std::size_t(i)]) {
            return i;
        }
    }
    return n;
}

// ---- the plot ------------------------------------------------------------------------------

ResultPlot::ResultPlot(shell::Session& session, draw::Graphics& graphics, ResultsState& results)
    : s(session),
      g(graphics),
      r(results),
      p(session.plot),
      shapes_(std::make_unique<DeflectedShapes>(*this)),
      vectors_(std::make_unique<ForceVectors>(*this)),
      diagrams_(std::make_unique<LineDiagrams>(*this)),
      ratios_(std::make_unique<UnityRatios>(*this)),
      commands_(std::make_unique<PlotCommands>(*this)),
      motion_(std::make_unique<PlotMotion>(*this)),
      contours_(std::make_unique<FeContours>(*this))
{
}

ResultPlot::~ResultPlot() = default;

void ResultPlot::Wire()
{
    draw::Hooks& h = g.hooks;
    painters.PlotDeflectedShape = [this](std::int16_t flag) { shapes_->PlotDeflectedShape(flag); };
    painters.DrawAnimationFrame = [this](std::int32_t ownPass) { shapes_->DrawAnimationFrame(ownPass); };
    painters.DrawReactionVectors = [this](std::int16_t entry) { vectors_->DrawReactionVectors(entry); };
    painters.DrawCoupleForceVectors = [this](std::int16_t c) { vectors_->DrawCoupleForceVectors(c); };
    painters.DrawForceDiagrams = [this](std::int16_t e) { diagrams_->DrawForceDiagrams(e); };
    painters.DrawElementTemperatures = [this](std::int16_t e) { diagrams_->DrawElementTemperatures(e); };
    painters.DrawUnityRatioBands = [this](std::int16_t e) { ratios_->DrawUnityRatioBands(e); };
    painters.DrawUnityRatioLimits = [this](std::int16_t e) { ratios_->DrawUnityRatioLimits(e); };
    painters.DrawJointUnityRatios = [this](std::int16_t e) { ratios_->DrawFEUnityRatio(e); };
    painters.DrawStressContours = [this](std::int16_t e, std::int16_t mode) {
        contours_->DrawStressContours(e, mode);
    };
    for (int i = 0; i <= kLastContourKind - kFirstContourKind; ++i) {
        s.services.Operations[FeContourOperation(i)] = [this, i] { contours_->SetUpPlot(i); };
    }
    s.services.Operations[kStressContourSwitchOperation] = [this] { contours_->StressContourSwitch(); };
    s.services.CloseResultFiles = [this] { diagrams_->CloseResultFiles(); };
    // The face fill and the rendered sections move their nodes by the mode
    // of the held modal file while a mode shape draws.
    h.GetModalDisplacement = [this](std::int32_t node) { return shapes_->ModalDisplacement(node); };
    s.services.WriteDisplacedGeometry = [this] { return shapes_->WriteDisplacedGeometry(); };
    s.services.ScaleForceVectors = [this] { vectors_->ScaleForceVectors(); };
    for (const std::int16_t kind : {kCoupleVectorKind, kReactionVectorKind}) {
        for (int i = 0; i <= 7; ++i) {
            s.services.Operations[VectorPlotOperation(kind, i)] = [this, kind, i] {
                vectors_->SetUpPlot(kind, i);
            };
        }
    }
    // Painters that read the case's results draw nothing while its file is gone
    // (the file stays readable after the element pass for couples and restraints).
    h.DrawForceDiagrams = [this](std::int16_t e) {
        if (!missing_ && painters.DrawForceDiagrams) {
            painters.DrawForceDiagrams(e);
        }
    };
    h.DrawMemberUnityRatios = [this](std::int16_t e) {
        if (painters.DrawUnityRatioBands) {
            painters.DrawUnityRatioBands(e);
        }
    };
    h.DrawPipeUnityRatios = [this](std::int16_t e) {
        if (painters.DrawUnityRatioLimits) {
            painters.DrawUnityRatioLimits(e);
        }
    };
    h.DrawElementTemperatures = [this](std::int16_t e) {
        if (painters.DrawElementTemperatures) {
            painters.DrawElementTemperatures(e);
        }
    };
    h.DrawAnimationFrame = [this](std::int32_t flag) {
        if (!missing_ && painters.DrawAnimationFrame) {
            painters.DrawAnimationFrame(flag);
        }
    };
    h.PlotDeflectedShape = [this](std::int16_t flag) {
        if (painters.PlotDeflectedShape) {
            painters.PlotDeflectedShape(flag);
        }
    };
    h.DrawCoupleForceVectors = [this](std::int16_t c) {
        if (!missing_ && painters.DrawCoupleForceVectors) {
            painters.DrawCoupleForceVectors(c);
        }
    };
    h.DrawReactionVectors = [this](std::int16_t entry) {
        if (!missing_ && painters.DrawReactionVectors) {
            painters.DrawReactionVectors(entry);
        }
    };
    h.DrawStressContours = [this](std::int16_t e, std::int16_t mode) {
        if (!missing_ && painters.DrawStressContours) {
            painters.DrawStressContours(e, mode);
        }
    };
    h.DrawJointUnityRatios = [this](std::int16_t e) {
        if (painters.DrawJointUnityRatios) {
            painters.DrawJointUnityRatios(e);
        }
    };
    h.DrawPlotCaption = [this] { DrawPlotCaption(); };
    h.DrawContourLegend = [this](std::int32_t mode, float x, float y) { DrawContourLegend(mode, x, y); };
    h.ContourLegendExtent = [this](gfx::Canvas& dc, std::int32_t room) {
        return ContourLegendExtent(dc, room);
    };
    h.OpenCaseResults = [this](std::int16_t resultCase) { OpenCaseResults(resultCase); };
    h.CloseCaseResults = [] {};
    h.GetNodeDisplacement = [this](std::int32_t node) -> std::array<float, 6> {
        // A node beyond the file's block is drawn where it stands.
        return missing_ ? std::array<float, 6>{} : diagrams_->NodeDisplacement(node);
    };
    s.services.OpenResultCase = [this](std::int16_t resultCase) { return OpenCase(resultCase); };
    // The plot commands, the case stepping and the model in motion; the
    // printed page's title block takes the caption line.
    commands_->Wire();
    motion_->Wire();
    h.PlotCaptionLine = [this] { return PlotCaptionText(CurrentCaptionInputs()).Text; };
    h.ForEachPlotPoint = [this](const std::function<void(float, float, float)>& visit) {
        ForEachPlotPoint(visit);
    };
    h.RefitPlotScales = [this](bool keep) { RefitPlotScales(keep); };
    h.HoldViewPlot = [this] { HoldViewPlot(); };
    h.ForgetViewPlot = [this](std::int16_t view) { ForgetViewPlot(view); };
    h.FitsAnotherPlot = [this] { return FitsAnotherPlot(); };
    h.BeginPlotLabels = [this] { diagrams_->ClearLabels(); };
    h.EndPlotLabels = [this] { diagrams_->PlacePendingLabels(); };
    h.TakeOwnContourRange = [this] { return TakeOwnContourRange(); };
}

bool ResultPlot::OpenCaseResults(std::int16_t resultCase)
{
    missing_ = false;
    ResultsFile& f = r.Active(s);
    if (resultCase < 0 || !f.HasHeader()) {
        return false;
    }
    try {
        f.Reopen();
        // The divisors follow the sections as they now stand, and what the
        // diagrams kept holds while the model and divisors do.
        FormStressDivisors();
        diagrams_->BeginPass();
        return true;
    } catch (const ResultsError& e) {
        // The plot cannot be drawn: the model is drawn without it, and the
        // message comes once, since the plot is no longer shown.
        if (s.store.view.ResultsShown > 0) {
            s.store.view.ResultsShown = 0;
            s.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        }
        missing_ = true;
    }
    return false;
}

bool ResultPlot::OpenCase(std::int16_t resultCase)
{
    if (!OpenResultCase(s, r, resultCase)) {
        return false;
    }
    diagrams_->OpenDeformedAxesFile(resultCase);
    if (!ScanResultRanges()) {
        return false;
    }
    // What a step past the last case said no longer holds.
    commands_->Told();
    return true;
}

void ResultPlot::FormStressDivisors()
{
    const model::ModelStore& st = s.store;
    const int geomCount = st.GeomCount;
    if (p.StressDivAxial.size() < std::size_t(geomCount) + 1) {
        p.DimensionStressDivisors(geomCount);
    }
    for (int code = 1; code <= geomCount && st.GeomArea.InRange(code); ++code) {
        float zmax = 0, ymax = 0, zmin = 0, ymin = 0;
        const std::size_t g = std::size_t(code);
        p.StressDivAxial[g] = st.GeomArea[code] == 0 ? kNoStress : st.GeomArea[code];
        for (int k = 1; k <= 4; ++k) {
            const float z = st.GeomStressPtZ(k, code);
            const float y = st.GeomStressPtY(k, code);
            if (z > zmax) {
                zmax = z;
            }
            if (y > ymax) {
                ymax = y;
            }
            if (z < zmin) {
                zmin = z;
            }
            if (y < ymin) {
                ymin = y;
            }
        }
        // The extreme fibre keeps its sign.
        const float zext = std::fabs(zmin) > zmax ? zmin : zmax;
        const float yext = std::fabs(ymin) > ymax ? ymin : ymax;
        const float tiny = 1E-20f;
        p.StressDivMz[g] = (yext != 0 && st.GeomIz[code] != tiny) ? -st.GeomIz[code] / yext : kNoStress;
        p.StressDivMy[g] = (zext != 0 && st.GeomIy[code] != tiny) ? -st.GeomIy[code] / zext : kNoStress;
        p.StressDivFz[g] = st.GeomShearAreaZ[code] == 0 ? kNoStress : st.GeomShearAreaZ[code];
        p.StressDivFy[g] = st.GeomShearAreaY[code] == 0 ? kNoStress : st.GeomShearAreaY[code];
        p.StressDivMx[g] = st.GeomTorsionStressMod[code] == 0 ? kNoStress : st.GeomTorsionStressMod[code];
        if (p.StressDivMz[g] == 0) {
            p.StressDivMz[g] = kNoStress;
        }
        if (p.StressDivMy[g] == 0) {
            p.StressDivMy[g] = kNoStress;
        }
    }
}

bool ResultPlot::ScanResultRanges()
{
    HoldViewPlot();
    model::ModelStore& st = s.store;
    ResultsFile& file = r.Active(s);
    const int geomCount = st.GeomCount;
    FormStressDivisors();

    g.results.DeflectionScale = 1;
    p.AxialForceScale = 1;
    p.MomentScale = 1;
    p.TorsionScale = 1;
    float maxDisp = 0, maxAxial = 0, maxShear = 0, maxMoment = 0, maxTorsion = 0, maxStress = 0;
    // A value that is not a number (a damaged record) widens nothing.
    auto widen = [](float& max, float value) {
        if (std::isfinite(value) && value > max) {
            max = value;
        }
    };
    // The maxima are taken along each element at the stations its diagrams
    // draw, not at its ends alone: a simply supported span has no end
    // moment, and its mid-span moment must still fit the surface.
    const int segments =
        std::max<int>(1, p.DiagramPoints != 0 ? p.DiagramPoints : (st.ElementCount > 20 ? 5 : 10));
    StationValues stations(st, file);
    std::vector<std::array<float, 6>> inner;  // internal forces at the inner stations
    try {
        file.Reopen();
        // The block read whole; one cut short is read node by node, as far
        // as the model's nodes reach.
        std::vector<std::array<float, 6>> displacements;
        try {
            displacements = file.GetNodeDisplacements();
        } catch (const ResultsError&) {
            displacements.clear();
        }
        for (int n = 1; n <= st.NodeCount; ++n) {
            const std::array<float, 6> d = std::size_t(n) < displacements.size()
                                               ? displacements[std::size_t(n)]
                                               : file.GetNodeDisplacement(n);
            for (int k = 0; k < 3; ++k) {
                widen(maxDisp, std::fabs(d[std::size_t(k)]));
            }
        }
        for (int e = 1; e <= st.ElementCount; ++e) {
            if (!st.ElemNode1.InRange(e) || st.ElemNode1[e] == st.ElemNode2[e]) {
                continue;
            }
            stations.GetElementForces(e);
            std::array<float, 12> f = stations.Forces.EndForces;
            // The internal forces between the ends (a bend's diagram has none).
            inner.clear();
            const float length = stations.Length(e);
            const std::int16_t beamType = st.BeamType.InRange(e) ? st.BeamType[e] : std::int16_t(0);
            if (length > 0 && beamType != 2 && beamType != 3) {
                std::vector<float> places;
                for (int k = 1; k < segments; ++k) {
                    places.push_back(length * float(k) / float(segments));
                }
                // And wherever a force or moment is largest between them,
                // where its derivative is 0.
                const std::vector<float> turning =
                    stations.PolynomialTurningPlaces(e, [](const std::array<Polynomial, 7>& R) {
                        std::vector<Polynomial> d;
                        for (std::size_t c = 1; c <= 6; ++c) {
                            d.push_back(R[c].Derivative());
                        }
                        return d;
                    });
                places.insert(places.end(), turning.begin(), turning.end());
                for (const float x : places) {
                    stations.StationX = x;
                    stations.StationForces(e);
                    const std::array<float, 7>& R = stations.StationResult;
                    inner.push_back({R[1], R[2], R[3], R[4], R[5], R[6]});
                }
            }
            // Six forces in the order of an end: Fx, Fy, Fz, Mx, My, Mz.
            // The size of each stress: a bending divisor carries the sign of
            // its extreme fibre and is negative for most sections, whose
            // bending stresses must count all the same.
            auto stress = [&](const float* v, std::size_t gi) {
                auto of = [&](float force, const std::vector<float>& divisor) {
                    widen(maxStress, std::fabs(SectionStress(force, divisor[gi])));
                };
                of(v[0], p.StressDivAxial);
                of(v[1], p.StressDivFy);
                of(v[2], p.StressDivFz);
                of(v[5], p.StressDivMz);
                of(v[4], p.StressDivMy);
                of(v[3], p.StressDivMx);
            };
            auto forces = [&](const float* v, float axial) {
                widen(maxAxial, std::fabs(axial));
                widen(maxShear, std::fabs(v[1]));
                widen(maxShear, std::fabs(v[2]));
                widen(maxMoment, std::fabs(v[5]));
                widen(maxMoment, std::fabs(v[4]));
                widen(maxTorsion, std::fabs(v[3]));
            };
            // A code outside the table adds nothing to the stress maximum, like code 0.
            const int code = st.ElemGeom[e];
            if (code > 0 && code <= geomCount && std::size_t(code) < p.StressDivAxial.size()) {
                const std::size_t gi = std::size_t(code);
                stress(&f[0], gi);
                stress(&f[6], gi);
                for (const std::array<float, 6>& v : inner) {
                    stress(v.data(), gi);
                }
            }
            // The force plots take the pressure end force into the axial force.
            const float pressure = file.GetElementPressures(e).EndForce;
            CorrectedEndForces(f, pressure);
            forces(&f[0], f[0]);
            forces(&f[6], f[6]);
            for (const std::array<float, 6>& v : inner) {
                forces(v.data(), v[0] + pressure);
            }
        }
    } catch (const ResultsError& e) {
        s.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        return false;
    }

    maxima_ = {maxDisp, maxAxial, maxTorsion, maxShear, maxMoment, maxStress > 1E-8f ? maxStress : 0.0f};
    if (st.view.ContourAutoScale == 0) {
        return true;
    }
    // Stresses of either sign are drawn (a sagging span's bending stress is
    // negative): the legend runs from -max to max.
    g.results.ContourMax = maxStress;
    g.results.ContourMin = -maxStress;
    UpdateContourScale();

    segments_ = segments;
    // A maximum of 0 (or a surface without width or scale) leaves the scale
    // as it was: no scale becomes infinite or not a number.
    const std::array<double, 6> fitted = AutomaticScales();
    float* const drawn[6] = {&g.results.DeflectionScale, &p.AxialForceScale, &p.TorsionScale,
                             &p.ShearForceScale,         &p.MomentScale,     &p.StressDiagramScale};
    for (std::size_t i = 0; i < 6; ++i) {
        if (std::isfinite(fitted[i])) {
            *drawn[i] = float(fitted[i]);
        }
    }
    p.PlotScales = {g.results.DeflectionScale, p.AxialForceScale, p.TorsionScale,
                    p.ShearForceScale,         p.MomentScale,     p.StressDiagramScale};
    p.PlotScaleFactors = {1, 1, 1, 1, 1, 1};
    p.FollowLinkedScales();
    if (p.TrueScaleDeflections == 1) {
        if (g.results.PlotOnDeformedGeom == 1) {
            g.results.DeflectionScale = 1;
        }
        p.PlotScaleFactors[0] = g.results.DeflectionScale;
        p.PlotScales[0] = 1;
    }
    if (p.DiagramPoints == 0) {
        p.DiagramPoints = st.ElementCount > 20 ? 5 : 10;
    }
    fitted_ = FitOfView();
    kept_.clear();
    return true;
}

double ResultPlot::ScaleInsideWindow(std::int16_t kind, std::int16_t item, int segments)
{
    // A vector may be drawn either way from its node (ending at the node when
    // it would leave the window the other way): it takes the roomier side.
    const bool isVector = kind == kCoupleVectorKind || kind == kReactionVectorKind;
    double fit = std::numeric_limits<double>::infinity();
    const HeldProjection held(projection_, g.Projection());
    ForEachPlotStation(kind, item, segments, false, [&](const DiagramStation& d) {
        double room = StationRoom(d, isVector);
        if (isVector) {
            DiagramStation back = d;
            for (float& o : back.PerScale) {
                o = -o;
            }
            room = std::max(room, StationRoom(back, true));
        }
        fit = std::min(fit, room);
    });
    return fit;
}

double ResultPlot::StationRoom(const DiagramStation& d, bool vector)
{
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const views::ViewRecord& v = g.View();
    const double vs = v.ViewScale;
    const double u = g.SymbolUnit;
    // The plot area in pixels, y upward, less the margin and the caption
    // strip, and at the top a line for the label that stands above an
    // ordinate's end (beside it, the label may go either way).
    double left = v.PlotLeft + 2 * u, right = v.PlotRight - 2 * u;
    double bottom = v.PlotBottom + g.CharHeight + 3 * u, top = v.PlotTop - 2 * u - g.CharHeight;
    if (!(vs > 0) || !(v.PlotRight > v.PlotLeft) || !(v.PlotTop > v.PlotBottom)) {
        return kNone;  // no view laid out yet: nothing to keep inside
    }
    // A short step along each ordinate gives its direction on the screen
    // (exact in parallel projection, the tangent under perspective).
    const double extent = std::max({double(g.ModelXMax - g.ModelXMin), double(g.ModelYMax - g.ModelYMin),
                                    double(g.ModelZMax - g.ModelZMin), 1E-3});
    // The projection of the view as it stands, formed once for the many
    // stations of a fit.
    if (!projection_) {
        projection_ = g.Projection();
    }
    const draw::PixelProjection& view = *projection_;
    auto pixel = [&](double x, double y, double z, double& px, double& py) {
        float p1 = float(x), p2 = float(-z), p3 = float(y);
        view.Shift(p1, p2, p3);
        float projX = 0, projY = 0, depth = 0, sx = 0, sy = 0;
        if (!view.Screen(p1, p2, p3, projX, projY, depth, sx, sy)) {
            return false;
        }
        px = double(sx) * vs;
        py = double(sy) * vs;
        return std::isfinite(px) && std::isfinite(py);
    };
    const auto& b = d.Base;
    const auto& o = d.PerScale;
    const double size = std::sqrt(double(o[0]) * o[0] + double(o[1]) * o[1] + double(o[2]) * o[2]);
    double bx = 0, by = 0, ox = 0, oy = 0;
    if (!(size > 0) || !pixel(b[0], b[1], b[2], bx, by)) {
        return kNone;
    }
    // A vector at a node within the margins (the model fitted to a tile
    // lower or narrower than they are) is kept inside the window that way,
    // a symbol unit from its edges where the node stands farther in (the
    // head is wider than the line): drawn as long as in a larger view it
    // would leave the tile.
    if (vector && bx > v.PlotLeft && bx < v.PlotRight && by > v.PlotBottom && by < v.PlotTop) {
        auto edges = [u](double at, double from, double to, double& lo, double& hi) {
            if (!(at > lo && at < hi)) {
                lo = at > from + u ? from + u : from;
                hi = at < to - u ? to - u : to;
            }
        };
        edges(bx, v.PlotLeft, v.PlotRight, left, right);
        edges(by, v.PlotBottom, v.PlotTop, bottom, top);
    }
    if (!(bx > left && bx < right && by > bottom && by < top)) {
        return kNone;  // drawn where the window does not show it anyway
    }
    const double t = extent * 0.01 / size;
    if (!pixel(b[0] + o[0] * t, b[1] + o[1] * t, b[2] + o[2] * t, ox, oy)) {
        return kNone;
    }
    // Pixels per unit of scale, each way.
    const double dx = (ox - bx) / t, dy = (oy - by) / t;
    double fit = kNone;
    if (dx > 0) {
        fit = std::min(fit, (right - bx) / dx);
    } else if (dx < 0) {
        fit = std::min(fit, (left - bx) / dx);
    }
    if (dy > 0) {
        fit = std::min(fit, (top - by) / dy);
    } else if (dy < 0) {
        fit = std::min(fit, (bottom - by) / dy);
    }
    if (vector && (v.CsysTriadDisplay == 1 || v.OrientTriadDisplay == 1)) {
        // The corner the triad takes, below left, as the labels keep it.
        const double cl = v.PlotLeft, cr = v.PlotLeft + 45 * u;
        const double cb = v.PlotBottom, ct = v.PlotBottom + 45 * u;
        const bool inCorner = bx >= cl && bx <= cr && by >= cb && by <= ct;
        // Where the ray from the base enters the corner (slabs), if it does.
        double enter = 0, leave = kNone;
        auto slab = [&](double from, double step, double lo, double hi) {
            if (step == 0) {
                if (from < lo || from > hi) {
                    leave = -1;  // never within this slab
                }
                return;
            }
            const double t1 = (lo - from) / step, t2 = (hi - from) / step;
            enter = std::max(enter, std::min(t1, t2));
            leave = std::min(leave, std::max(t1, t2));
        };
        slab(bx, dx, cl, cr);
        slab(by, dy, cb, ct);
        if (!inCorner && enter <= leave && leave >= 0) {
            fit = std::min(fit, enter);
        }
    }
    return fit;
}

std::array<double, 6> ResultPlot::AutomaticScales()
{
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    std::array<double, 6> out{kNone, kNone, kNone, kNone, kNone, kNone};
    const double w = g.ScaleWidth();
    const double vs = g.View().ViewScale;
    if (vs == 0) {
        return out;
    }
    // A value at its scale spans 8 % of the surface's width, unless the
    // plot would then leave the window: the fitted view leaves only so much
    // room around the model, in the direction each is drawn.
    const double span = (w * 0.08) / vs;
    using Plot = std::pair<std::int16_t, std::int16_t>;
    auto inside = [&](std::initializer_list<Plot> plots) {
        double room = std::numeric_limits<double>::infinity();
        for (const auto& [kind, item] : plots) {
            room = std::min(room, ScaleInsideWindow(kind, item, segments_));
        }
        return room;
    };
    // Index order of the factors: displacements, axial force, torsion,
    // shear force, moments, stress; each with the plots drawn at it.
    const std::array<std::initializer_list<Plot>, 6> plots = {
        std::initializer_list<Plot>{{5, 1}, {8, 0}},     {{1, 1}}, {{4, 1}}, {{2, 1}}, {{3, 1}},
        {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}};
    for (std::size_t i = 0; i < 6; ++i) {
        if (maxima_[i] > 0) {
            const double value = std::min(span / maxima_[i], inside(plots[i]));
            if (std::isfinite(value) && std::isfinite(float(value)) && value != 0) {
                out[i] = value;
            }
        }
    }
    return out;
}

float ResultPlot::ScannedMaximum(std::int16_t kind, std::int16_t item) const
{
    const int factor = PlotFactorIndex(kind, item);
    return factor < 0 ? 0.0f : maxima_[std::size_t(factor)];
}

ResultPlot::ViewFit ResultPlot::FitOfView() const
{
    const views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    const model::ModelStore& st = s.store;
    return {float(s.CurView),
            v.ViewAngleH,
            v.ViewAngleV,
            v.ViewXMin,
            v.ViewXMax,
            v.ViewYMin,
            v.ViewYMax,
            v.ViewOriginP1,
            v.ViewOriginP2,
            v.ViewOriginP3,
            v.ViewScale,
            float(v.PlotLeft),
            float(v.PlotRight),
            float(v.PlotBottom),
            float(v.PlotTop),
            float(v.RotMatrixOn),
            float(g.ModelRotAngles[0]),
            float(g.ModelRotAngles[1]),
            float(g.ModelRotAngles[2]),
            st.view.FocalDistance,
            float(st.view.PerspectiveOn)};
}

void ResultPlot::HoldViewPlot()
{
    const std::int16_t view = s.CurView;
    if (view == held_) {
        return;
    }
    if (held_ >= 0) {
        viewPlots_[held_] = {fitted_,
                             p.PlotScales,
                             maxima_,
                             segments_,
                             p.PlotCaption,
                             g.results.ContourMax,
                             g.results.ContourMin,
                             p.LegendMin,
                             p.LegendMax,
                             p.ContourTolerance,
                             p.ContourLevels,
                             p.LegendView};
    }
    held_ = view;
    const auto own = viewPlots_.find(view);
    if (own == viewPlots_.end()) {
        // Nothing fitted to this view yet: its next plot is.
        fitted_ = {};
        return;
    }
    const ViewPlot& v = own->second;
    fitted_ = v.fit;
    maxima_ = v.maxima;
    segments_ = v.segments;
    p.PlotCaption = v.caption;
    g.results.ContourMax = v.contourMax;
    g.results.ContourMin = v.contourMin;
    p.LegendMin = v.legendMin;
    p.LegendMax = v.legendMax;
    p.ContourTolerance = v.tolerance;
    p.ContourLevels = v.levels;
    p.LegendView = v.legendView;
    float* const drawn[6] = {&g.results.DeflectionScale, &p.AxialForceScale, &p.TorsionScale,
                             &p.ShearForceScale,         &p.MomentScale,     &p.StressDiagramScale};
    for (std::size_t i = 0; i < 6; ++i) {
        p.PlotScales[i] = v.scales[i];
        *drawn[i] = p.PlotScaleFactors[i] * p.PlotScales[i];
    }
    p.FollowLinkedScales();
}

void ResultPlot::ForgetViewPlot(std::int16_t view)
{
    viewPlots_.erase(view);
    kept_.erase(view);
    full_.erase(view);
    if (held_ == view) {
        held_ = -1;
    }
}

bool ResultPlot::FitsAnotherPlot() const
{
    const views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    const auto full = full_.find(s.CurView);
    return v.ViewPlotKind != 0 && v.ViewResultCase >= 0 && full != full_.end() &&
           (full->second.kind != v.ViewPlotKind || full->second.item != v.ViewPlotItem) &&
           full->second.fit == FitOfView();
}

void ResultPlot::RefitPlotScales(bool keep)
{
    HoldViewPlot();
    const views::ViewRecord& v = g.View();
    const std::int16_t kind = v.ViewPlotKind;
    const ViewFit now = FitOfView();
    if (keep && s.store.view.ResultsShown <= 0) {
        // Full (or Tile) with no plot shown: the view is fitted for none, and
        // a plot chosen in it is fitted as Full fits it.
        full_[s.CurView] = {now, 0, 0};
        return;
    }
    if (keep) {
        full_[s.CurView] = {now, kind, v.ViewPlotItem};
    }
    // Full fits the view to the plot at the scale fitted to the model alone.
    // Under a factor above 1 the plot reaches beyond what that scale's fit
    // would hold, and the scale stays. At 1 or below, the scale fitted to
    // the view as it now stands holds the plot inside the window too, and
    // is taken: it is the scale a later refit of this view, or the same plot
    // chosen fresh in another view of this size and extent, draws at.
    if (keep) {
        const int factor = PlotFactorIndex(kind, v.ViewPlotItem);
        const float f = kind == kCoupleVectorKind || kind == kReactionVectorKind ? vectors_->Factor()
                        : factor >= 0 ? p.PlotScaleFactors[std::size_t(factor)]
                                      : 1.0f;
        if (!(f <= 1)) {
            fitted_ = now;
            // The view keeps that scale while it stands as fitted, whatever
            // other views draw meanwhile.
            if (kind >= 1 && kind <= 8) {
                kept_[s.CurView] = {now, p.PlotScales};
            }
            return;
        }
    } else if (now == fitted_) {
        // A redraw of the view as it was fitted costs nothing more.
        return;
    } else if (const auto held = kept_.find(s.CurView); held != kept_.end() && held->second.fit == now) {
        fitted_ = now;
        float* const drawn[6] = {&g.results.DeflectionScale, &p.AxialForceScale, &p.TorsionScale,
                                 &p.ShearForceScale,         &p.MomentScale,     &p.StressDiagramScale};
        for (std::size_t i = 0; i < 6; ++i) {
            if (i == 0 && p.TrueScaleDeflections == 1) {
                continue;
            }
            p.PlotScales[i] = held->second.scales[i];
            *drawn[i] = p.PlotScaleFactors[i] * p.PlotScales[i];
        }
        p.FollowLinkedScales();
        return;
    }
    // The persistent plot of chosen items is drawn with no plot shown on
    // the view: its next item fits the view as it now stands all the same.
    const bool shown = s.store.view.ResultsShown > 0 || p.PersistPlot != 0;
    if (s.store.view.DiagramAutoScale == 0 || !shown || v.ViewResultCase < 0) {
        return;
    }
    fitted_ = now;
    kept_.erase(s.CurView);
    // The user's factors stay: the automatic scale under them is fitted to
    // the view as it now stands.
    if (kind == 10) {
        if (shapes_->HoldsModalFile()) {
            const double fitted = shapes_->AutomaticModeScale();
            if (std::isfinite(fitted) && fitted != 0) {
                p.PlotScales[0] = float(fitted);
                g.results.DeflectionScale = p.PlotScaleFactors[0] * p.PlotScales[0];
            }
        }
        return;
    }
    if (!OpenCaseResults(v.ViewResultCase)) {
        return;
    }
    if (kind == kCoupleVectorKind || kind == kReactionVectorKind) {
        vectors_->RefitVectorScale();
    }
    // Every quantity's scale, not only that of the plot on show: the next
    // plot chosen from the menu is drawn at its scale without a new scan.
    const std::array<double, 6> fitted = AutomaticScales();
    float* const drawn[6] = {&g.results.DeflectionScale, &p.AxialForceScale, &p.TorsionScale,
                             &p.ShearForceScale,         &p.MomentScale,     &p.StressDiagramScale};
    for (std::size_t i = 0; i < 6; ++i) {
        if (!std::isfinite(fitted[i]) || (i == 0 && p.TrueScaleDeflections == 1)) {
            continue;  // a true-scale deflection is the scale the user typed
        }
        p.PlotScales[i] = float(fitted[i]);
        *drawn[i] = p.PlotScaleFactors[i] * p.PlotScales[i];
    }
    p.FollowLinkedScales();
}

void ResultPlot::ForEachPlotStation(std::int16_t kind, std::int16_t item, int segments, bool asDrawn,
                                    const std::function<void(const DiagramStation&)>& visit)
{
    if (kind >= 1 && kind <= 6) {
        diagrams_->ForEachDiagramStation(kind, item, segments, asDrawn, visit);
    } else if (kind == 8) {
        shapes_->ForEachShapeStation(false, asDrawn, visit);
    } else if (kind == 10) {
        if (shapes_->HoldsModalFile()) {
            shapes_->ForEachShapeStation(true, asDrawn, visit);
        }
    } else if (kind == kCoupleVectorKind || kind == kReactionVectorKind) {
        vectors_->ForEachVectorStation(kind, asDrawn, visit);
    }
}

void ResultPlot::ForEachPlotPoint(const std::function<void(float x, float y, float z)>& visit)
{
    const views::ViewRecord& v = g.View();
    const std::int16_t kind = v.ViewPlotKind;
    const bool diagram = kind >= 1 && kind <= 6;
    if (v.ViewResultCase < 0 || (diagram && s.ContourOnDeformed == 1)) {
        return;
    }
    // A mode shape reads its modal file alone.
    if (kind != 10 && !OpenCaseResults(v.ViewResultCase)) {
        return;
    }
    float scale = 0;
    if (diagram) {
        scale = DiagramScale(kind, v.ViewPlotItem, p.AxialForceScale, p.ShearForceScale, p.MomentScale,
                             p.TorsionScale, p.StressDiagramScale, g.results.DeflectionScale);
    } else if (kind == 8 || kind == 10) {
        scale = g.results.DeflectionScale;
    } else if (kind == kCoupleVectorKind || kind == kReactionVectorKind) {
        scale = p.VectorScale;
    }
    if (scale == 0 || !std::isfinite(scale)) {
        return;
    }
    // A vector's side is chosen in the view as it now stands.
    const HeldProjection held(projection_, g.Projection());
    ForEachPlotStation(kind, v.ViewPlotItem, p.DiagramPoints, true, [&](const DiagramStation& d) {
        const float x = d.Base[0] + scale * d.PerScale[0];
        const float y = d.Base[1] + scale * d.PerScale[1];
        const float z = d.Base[2] + scale * d.PerScale[2];
        if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) {
            visit(x, y, z);
        }
    });
}

// ---- caption line ----------------------------------------------------------------------

CaptionInputs ResultPlot::CurrentCaptionInputs() const
{
    const views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    const model::ModelStore& st = s.store;
    CaptionInputs in;
    in.Kind = v.ViewPlotKind;
    in.Item = v.ViewPlotItem;
    in.Factors = p.PlotScaleFactors;
    in.VectorFactor = vectors_->Factor();
    in.PlotMaxValue = g.results.PlotMaxValue;
    in.PlotMaxLabel = g.results.PlotMaxLabel;
    in.NotANumberLabel = g.results.NotANumberLabel;
    in.PlotMaxCase = p.PlotMaxCase;
    in.ScratchSingle = s.ScratchSingle;
    in.LabelFormat = g.LabelFormat;
    in.LabelUnitDivisor = st.view.LabelUnitDivisor;
    in.DeflRefNode = s.DeflRefNode;
    in.TrueScaleDeflections = p.TrueScaleDeflections;
    in.ModePlotKind = p.ModePlotKind;
    in.ContourKind = p.ContourKind;
    in.ShellSurface = p.ShellSurface;
    in.PlotCaption = p.PlotCaption;
    in.ResultEngUnits = st.view.ResultEngUnits;
    in.InchUnits = st.InchUnits;
    in.ContourMax = g.results.ContourMax;
    in.ContourMin = g.results.ContourMin;
    in.URPlotButton = p.URPlotButton;
    in.DialogFileName = s.DialogFileName;
    // A unity ratio plot names its case or SET from the plot's own texts, so
    // that the store's load description is never changed by a plot.
    in.LoadDesc = in.Kind == 9 ? p.URCaseText : st.LoadDesc;
    in.URPlotLowerLimit = p.URPlotLowerLimit;
    in.URPlotUpperLimit = p.URPlotUpperLimit;
    in.ETableNumber = st.view.ETableNumber;
    ResultsFile& f = r.OfView(s.CurView);
    if (f.HasHeader()) {
        in.Trailer = f.Trailer;
    }
    return in;
}

void ResultPlot::PlotElementAlone(std::int16_t e)
{
    const views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    const draw::Hooks& h = g.hooks;
    if (!s.store.ElemType.InRange(e)) {
        return;
    }
    RefitPlotScales();
    if (s.store.ElemType[e] < 30) {
        if (!g.BeginDraw(0)) {
            return;
        }
        if (v.ViewPlotKind == 9) {
            const auto& draw = g.results.URContours == 1 ? h.DrawMemberUnityRatios : h.DrawPipeUnityRatios;
            if (draw) {
                draw(e);
            }
        } else {
            g.EngUnitFormat(v.ViewPlotKind, v.ViewPlotItem);
            if (h.DrawForceDiagrams) {
                h.DrawForceDiagrams(e);
            }
        }
    } else {
        if (v.ViewPlotKind == 9) {
            if (painters.DrawJointUnityRatios) {
                painters.DrawJointUnityRatios(e);
            }
        } else if (painters.DrawStressContours) {
            painters.DrawStressContours(e, 1);
        }
        if (!g.BeginDraw(0)) {
            return;
        }
    }
    DrawPlotCaption();
    g.EndDraw();
}

void ResultPlot::PlotCoupleAlone(std::int16_t c)
{
    RefitPlotScales();
    if (!g.BeginDraw(0)) {
        return;
    }
    if (painters.DrawCoupleForceVectors) {
        painters.DrawCoupleForceVectors(c);
    }
    DrawPlotCaption();
    g.EndDraw();
}

std::vector<std::string> CaptionLines(gfx::Canvas& dc, const std::string& text, std::int32_t width)
{
    if (text.empty()) {
        return {};
    }
    const auto fits = [&](const std::string& t) { return dc.TextExtent(t).cx <= width; };
    // A window too narrow for a few letters takes the line as it is.
    if (fits(text) || !fits("MMM")) {
        return {text};
    }
    // Pieces joined as wide as a line holds, each line starting a new piece
    // when the next does not fit after it.
    std::vector<std::string> lines;
    const auto join = [&](const std::vector<std::string>& pieces, const std::string& gap) {
        std::string line;
        for (const std::string& piece : pieces) {
            if (!line.empty() && fits(line + gap + piece)) {
                line += gap + piece;
                continue;
            }
            if (!line.empty()) {
                lines.push_back(line);
            }
            line = piece;
        }
        return line;
    };
    const auto split = [](const std::string& t, std::size_t least) {
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at < t.size()) {
            std::size_t gap = t.find(' ', at);
            while (gap != std::string::npos) {
                const std::size_t end = t.find_first_not_of(' ', gap);
                if ((end == std::string::npos ? t.size() : end) - gap >= least) {
                    break;
                }
                gap = t.find(' ', end);
            }
            if (gap == std::string::npos) {
                out.push_back(t.substr(at));
                break;
            }
            if (gap > at) {
                out.push_back(t.substr(at, gap - at));
            }
            at = t.find_first_not_of(' ', gap);
            at = at == std::string::npos ? t.size() : at;
        }
        return out;
    };
    // The parts in turn: a part that fits stands whole, a wider one is
    // broken at its spaces, a word wider than a line at its characters.
    std::string open;
    for (const std::string& part : split(text, 2)) {
        std::vector<std::string> words;
        for (const std::string& word : fits(part) ? std::vector<std::string>{part} : split(part, 1)) {
            if (fits(word)) {
                words.push_back(word);
                continue;
            }
            std::string piece;
            for (const char c : word) {
                if (!piece.empty() && !fits(piece + c)) {
                    words.push_back(piece);
                    piece.clear();
                }
                piece += c;
            }
            words.push_back(piece);
        }
        if (!open.empty()) {
            lines.push_back(open);
        }
        open = join(words, " ");
    }
    if (!open.empty()) {
        lines.push_back(open);
    }
    return lines;
}

std::int32_t ResultPlot::CaptionLineCount()
{
    if (g.DrawDC == nullptr || g.PassKind != 0) {
        return 1;
    }
    gfx::Canvas& dc = *g.DrawDC;
    // The figures met so far with room for the widest it may still name.
    const std::string text = PlotCaptionText(CurrentCaptionInputs()).Text + "-88888 in Elem 32767";
    return std::max<std::int32_t>(1, std::int32_t(PlaceCaption(dc, text).lines.size()));
}

ResultPlot::CaptionPlace ResultPlot::PlaceCaption(gfx::Canvas& dc, const std::string& text)
{
    const views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    const std::int32_t w = g.ScaleWidth();
    const std::int32_t ch = g.CharHeight;
    CaptionPlace at{v.PlotLeft, CaptionLines(dc, text, w)};
    // The legend box stands over the window, not on a page.
    const gfx::Rect legend = g.PassKind == 0 ? g.ContourLegendArea() : gfx::Rect{};
    const auto band = [&](const CaptionPlace& c) {
        const std::int32_t count = std::max<std::int32_t>(1, std::int32_t(c.lines.size()));
        const std::int32_t top = -(v.PlotBottom + count * ch + g.SymbolUnit);
        return gfx::Rect{c.x, top, v.PlotLeft + w, top + count * ch};
    };
    if (!legend.Empty() && Overlap(band(at), legend)) {
        // Beside the box, a letter's gap from it, to the same right edge.
        const std::int32_t x = legend.right + dc.TextExtent("M").cx;
        at = {x, CaptionLines(dc, text, v.PlotLeft + w - x)};
    }
    // A caption of more lines than the view holds would lose its first
    // lines above the view's top: the view says, on one line, that it is
    // too small instead.
    if (std::int32_t(at.lines.size()) * ch + g.SymbolUnit > std::abs(g.ScaleHeight())) {
        at.lines = {kCaptionTooSmall};
    }
    return at;
}

void ResultPlot::DrawPlotCaption()
{
    if (g.DrawDC == nullptr) {
        return;
    }
    gfx::Canvas& dc = *g.DrawDC;
    const std::int32_t w = g.ScaleWidth();
    const std::int32_t h = g.ScaleHeight();
    const std::int32_t ch = g.CharHeight;

    const Caption c = PlotCaptionText(CurrentCaptionInputs());
    if (c.SetsFormat) {
        g.LabelFormat = c.LabelFormat;
        s.store.view.LabelUnitDivisor = c.LabelUnitDivisor;
    }
    const views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    // A caption wider than the window is written on as many lines as it
    // needs, the last on the bottom line.
    const CaptionPlace place = PlaceCaption(dc, c.Text);
    const std::int32_t x = place.x;
    const std::vector<std::string>& lines = place.lines;
    const std::int32_t count = std::max<std::int32_t>(1, std::int32_t(lines.size()));
    // The band of a text height more than the lines along the bottom edge
    // of the surface.
    dc.SetClipRect(gfx::Rect{0, -h - (count + 1) * ch, w, -h}.Normalised());
    const std::int32_t y = -(v.PlotBottom + count * ch + g.SymbolUnit);
    // The lines' place is cleared to the right edge before they are written:
    // a line written over in the background colour leaves the edges of its
    // letters, and one drawn in another view may have been longer.
    const gfx::Size last = dc.TextExtent(p.LastPlotCaption);
    const gfx::Size next = dc.TextExtent(c.Text);
    const std::int32_t wide = std::max({last.cx, next.cx, w - x});
    // From the plot's left edge: a caption drawn before beside no legend.
    dc.FillRect({v.PlotLeft, y, x + wide, y + (count - 1) * ch + std::max(last.cy, next.cy)},
                gfx::Brush::Solid(draw::DeviceColour(s.colours.BackColour)));
    captionBox_ = {x, y, x, y + (count - 1) * ch + next.cy};
    for (const std::string& line : lines) {
        captionBox_.right = std::max(captionBox_.right, x + dc.TextExtent(line).cx);
    }
    p.LastPlotCaption = c.Text;
    dc.SetTextColour(draw::DeviceColour(s.colours.LabelTextColour));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        dc.TextOut(x, y + std::int32_t(k) * ch, lines[k]);
    }
}

// ---- contour scale and legend ------------------------------------------------------------

void ResultPlot::ComputeLevels()
{
    ComputeContourLevels(p.LegendMin, p.LegendMax, s.colours.ContourCount, p.ContourOffsetLimits != 0,
                         p.ContourLevels, p.ContourTolerance);
}

void ResultPlot::RefreshContourPlot(std::int16_t rescan)
{
    if (rescan == 1) {
        // The range pass: the contour painter gathers the case's extremes and
        // paints nothing; the redraw clears the switch when it ends.
        g.results.ContourKeepRange = 1;
        g.ViewCommand(0);
        g.results.ContourKeepRange = 0;
        // A pass that met no value keeps the range in use.
        if (g.results.ContourRangeMet()) {
            p.LegendMin = g.results.ContourMin;
            p.LegendMax = g.results.ContourMax;
            if (painters.UpdateContourDialog) {
                painters.UpdateContourDialog();
            }
        }
    }
    ComputeLevels();
}

void ResultPlot::UpdateContourScale()
{
    p.LegendMax = g.results.ContourMax;
    p.LegendMin = g.results.ContourMin;
    if (painters.UpdateContourDialog) {
        painters.UpdateContourDialog();
    }
    ComputeLevels();
}

ResultPlot::LegendForm ResultPlot::LegendFormOf(bool exponent) const
{
    const views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    // The unit's divisor and pattern; the pattern takes the digits the
    // levels need to read apart (a range of small stresses in MPa).
    LegendForm form{1, "0.00E-00"};
    if (v.ViewPlotKind == 9) {
        form.Pattern = "####0.0##";
    } else if (s.store.view.ResultEngUnits == 1) {
        form.Divisor = s.store.InchUnits == 1 ? 1000.0f : 1000000.0f;
        form.Pattern = s.store.InchUnits == 1 ? "####0.0##" : "####0.0";
    }
    if (exponent) {
        form.Pattern = "0.0E-00";
    }
    const int n = std::max<int>(1, std::min<int>(20, s.colours.ContourCount));
    std::vector<float> levels;
    for (int i = 0; i <= n; ++i) {
        const float level = p.ContourLevels[std::size_t(i)] / form.Divisor;
        if (std::isfinite(level)) {
            levels.push_back(level);
        }
    }
    form.Pattern = common::DistinctDigitsPattern(levels, form.Pattern);
    return form;
}

std::string ResultPlot::LegendForm::Label(float value) const
{
    return Num(double(value / Divisor), Pattern);
}

std::string ResultPlot::LegendLabel(float value) const
{
    return LegendFormOf(false).Label(value);
}

bool ResultPlot::TakeOwnContourRange()
{
    const views::ViewRecord& v = g.View();
    const draw::ResultState& met = g.results;
    // Beam stresses drawn as contours, with the range found automatically:
    // the levels span the values of the stress on show, not the largest
    // stress of any kind that the scan of the case found.
    const bool beamContours = v.ViewPlotKind >= 1 && v.ViewPlotKind < 7 && v.ViewPlotItem > 1 &&
                              met.BeamStressContours == 1 && met.ContourKeepRange == 0;
    if (!beamContours || s.store.view.ContourAutoScale != 1 || !met.ContourRangeMet() ||
        !std::isfinite(met.ContourMin) || !std::isfinite(met.ContourMax) ||
        (p.LegendMin == met.ContourMin && p.LegendMax == met.ContourMax)) {
        return false;
    }
    UpdateContourScale();
    return true;
}

ResultPlot::LegendLayout ResultPlot::BoxLegendLayout(gfx::Canvas& dc, std::int32_t room) const
{
    const shell::ColourScheme& cs = s.colours;
    const std::int32_t u = g.SymbolUnit;
    const std::int32_t x = 2 * u;
    const int n = std::max<int>(1, std::min<int>(20, cs.ContourCount));
    const std::int32_t h = dc.TextExtent("N").cy;
    const bool filled = s.store.view.ContourFilled != 0;
    // Every text is read whole: where the digits the levels need run past
    // the box, the levels are written in the exponent form.
    const bool met = g.results.ContourRangeMet();
    auto widest = [&](const LegendForm& form) {
        std::int32_t w = 0;
        for (int i = 0; i <= n; ++i) {
            const std::string text = form.Label(p.ContourLevels[std::size_t(i)]);
            w = std::max(w, dc.TextExtent(filled ? text : "Max " + text).cx + (filled ? 12 * u : 0));
        }
        const std::string none = "Max " + std::string(kNotAvailable);
        w = std::max(w, dc.TextExtent(none).cx);
        if (met) {
            for (const float value : {g.results.ContourMax, g.results.ContourMin}) {
                w = std::max(w, dc.TextExtent("Max " + form.Label(value)).cx);
            }
        }
        return w;
    };
    // The heading is read whole: the box is as wide as it needs.
    const std::int32_t heading = dc.TextExtent(p.PlotCaption).cx;
    const std::int32_t wide = std::max(draw::kContourLegendBox.cx, x + heading + u);
    LegendForm form = LegendFormOf(false);
    if (x + widest(form) > wide) {
        const LegendForm shorter = LegendFormOf(true);
        if (widest(shorter) < widest(form)) {
            form = shorter;
        }
    }
    const std::int32_t width = std::max(wide, x + widest(form) + u);
    // The heading, the levels and the two extremes below them.
    LegendLayout layout{form, {width, 0}, h, {}};
    const auto every = [&](std::vector<int>& levels) {
        for (int i = n; i >= 0; --i) {
            levels.push_back(i);
        }
    };
    if (filled) {
        // Each band a line high; in a shorter room the bands close up (two
        // pixels each at the least), and a level is labelled where its text
        // stands clear of the one above it, the lowest level always.
        if (room > 0 && 4 * h + n * h + u > room) {
            layout.Step = std::max<std::int32_t>(2, (room - 4 * h - u) / n);
        }
        const std::int32_t apart = (h + layout.Step - 1) / layout.Step;
        for (int k = 0; k <= n; k += apart) {
            layout.Levels.push_back(n - k);
        }
        if (layout.Levels.back() != 0) {
            if (layout.Levels.back() < apart && layout.Levels.size() > 1) {
                layout.Levels.pop_back();
            }
            layout.Levels.push_back(0);
        }
        layout.Size.cy = 4 * h + n * layout.Step + u;
        return layout;
    }
    // A line a level; in a shorter room fewer levels, evenly spread, the top
    // and bottom ones always.
    const std::int32_t gap = draw::RoundHalfEven(1.25 * h);
    const int lines = room > 0 ? int((room - gap - 2 * h - u) / h) : n + 1;
    if (lines >= n + 1) {
        every(layout.Levels);
    } else {
        const int m = std::max(2, lines);
        for (int j = 0; j < m; ++j) {
            layout.Levels.push_back(n - draw::RoundHalfEven(double(j) * n / (m - 1)));
        }
    }
    layout.Size.cy = gap + (std::int32_t(layout.Levels.size()) + 2) * h + u;
    return layout;
}

gfx::Size ResultPlot::ContourLegendExtent(gfx::Canvas& dc, std::int32_t room) const
{
    return BoxLegendLayout(dc, room).Size;
}

void ResultPlot::DrawContourLegend(std::int32_t mode, float x0, float y0)
{
    HoldViewPlot();
    if (s.CurView != p.LegendView) {
        s.prompter.Message(
            "Current range and legend not applicable to view\n\nRe-select plot from Plots menu",
            shell::kProduct);
        return;
    }
    gfx::Canvas* surface = nullptr;
    std::int32_t x = 0, y = 0;
    const std::int32_t u = g.SymbolUnit;
    LegendForm form = LegendFormOf(false);
    // The legend stands inside the view or the page's frame: in a shorter
    // room its rows close up.
    const std::int32_t room = g.ContourLegendHeightRoom();
    LegendLayout layout;
    if (mode == 1) {
        surface = g.host != nullptr ? g.host->ContourLegendCanvas(s.CurView) : nullptr;
        if (surface == nullptr) {
            return;
        }
        // A heading or level wider (a legend longer) than the standard box
        // makes the box larger, so that it is read whole; a view shorter
        // than the box makes it shorter.
        layout = BoxLegendLayout(*surface, room);
        form = layout.Form;
        const gfx::Size box = draw::ContourLegendBoxSize(layout.Size, room);
        const gfx::Size standard = surface->SurfaceSize();
        if (box.cx != standard.cx || box.cy != standard.cy) {
            surface = g.host->FitContourLegend(s.CurView, box);
            if (surface == nullptr) {
                return;
            }
        }
        const gfx::Size size = surface->SurfaceSize();
        surface->FillRect({0, 0, size.cx, size.cy}, gfx::Brush::Solid(gfx::kBlack));
        surface->SaveState();
        x = 2 * u;
    } else {
        surface = g.DrawDC;
        if (surface == nullptr) {
            return;
        }
        x = draw::RoundHalfEven(x0);
        y = -draw::RoundHalfEven(y0);
        surface->SetFont(g.PageLegendFont(*surface));
        layout = BoxLegendLayout(*surface, room);
    }
    gfx::Canvas& dc = *surface;
    const shell::ColourScheme& cs = s.colours;
    const int n = std::max<int>(1, std::min<int>(20, cs.ContourCount));
    const std::int32_t h = dc.TextExtent("N").cy;
    const bool filled = s.store.view.ContourFilled != 0;
    const bool met = g.results.ContourRangeMet();
    auto label = [&](float value) { return form.Label(value); };
    auto colour = [&](int band) {
        return draw::DeviceColour(cs.ContourColours[std::size_t(ColourIndex(band))]);
    };

    dc.SetTextColour(draw::DeviceColour(cs.TextColour));
    dc.TextOut(x, y, p.PlotCaption);
    const auto labelled = [&](int i) {
        return std::find(layout.Levels.begin(), layout.Levels.end(), i) != layout.Levels.end();
    };
    if (filled && layout.Step >= h) {
        const std::int32_t c = draw::RoundHalfEven(h / 2.0);
        dc.SetPen(draw::CanvasPen(cs.PenFore));
        y += h;
        for (int i = n; i >= 1; --i) {
            y += h;
            const auto& brush = cs.ContourBrushes[std::size_t(ColourIndex(i))];
            dc.SetBrush(brush ? gfx::Brush::Solid(draw::DeviceColour(*brush)) : gfx::Brush::Solid(colour(i)));
            dc.Rectangle(x + 8 * u - 2 * c, y - c, x + 8 * u + c, y + c);
            dc.TextOut(x + 12 * u, y - h, label(p.ContourLevels[std::size_t(i)]));
        }
        dc.TextOut(x + 12 * u, y, label(p.ContourLevels[0]));
        y += h;
    } else if (filled) {
        // The bands closed up, each Step high from the top level down; a
        // labelled level's text stands centred on its edge.
        const std::int32_t c = draw::RoundHalfEven(h / 2.0);
        const std::int32_t s0 = layout.Step;
        const std::int32_t top = y + h + c;
        dc.SetPen(draw::CanvasPen(cs.PenFore));
        for (int i = n; i >= 1; --i) {
            const std::int32_t edge = top + (n - i) * s0;
            const auto& brush = cs.ContourBrushes[std::size_t(ColourIndex(i))];
            dc.SetBrush(brush ? gfx::Brush::Solid(draw::DeviceColour(*brush)) : gfx::Brush::Solid(colour(i)));
            dc.Rectangle(x + 8 * u - 2 * c, edge, x + 8 * u + c, edge + s0 + 1);
        }
        for (int i = n; i >= 0; --i) {
            if (labelled(i)) {
                dc.TextOut(x + 12 * u, top + (n - i) * s0 - c, label(p.ContourLevels[std::size_t(i)]));
            }
        }
        y = top + n * s0 - c + h;
    } else {
        y = draw::RoundHalfEven(y + 1.25 * h);
        dc.SetTextColour(colour(n - 1));
        dc.TextOut(x, y, "Max " + label(p.ContourLevels[std::size_t(n)]));
        y += h;
        char letter = 'A';
        for (int i = n - 1; i >= 1; --i) {
            dc.SetTextColour(colour(i));
            if (labelled(i)) {
                dc.TextOut(x, y, std::string(1, letter) + "  " + label(p.ContourLevels[std::size_t(i)]));
                y += h;
            }
            ++letter;
        }
        dc.TextOut(x, y, "Min " + label(p.ContourLevels[0]));
        y += h;
    }
    // The extremes the plot met: none when the range is still reversed.
    dc.SetTextColour(draw::DeviceColour(cs.NodeColour));
    dc.TextOut(x, y, "Max " + (met ? label(g.results.ContourMax) : kNotAvailable));
    dc.TextOut(x, y + h, "Min " + (met ? label(g.results.ContourMin) : kNotAvailable));
    if (mode == 1) {
        dc.RestoreState();
        if (g.host != nullptr) {
            g.host->ViewDrawn(s.CurView);
        }
    }
    p.LegendView = s.CurView;
}

}  // namespace results
