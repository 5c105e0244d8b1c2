#include "app/views/plot_settings.h"

#include <algorithm>
#include <cmath>

#include "app/draw/graphics.h"
#include "app/model/language/numeric_fields.h"
#include "app/session/session.h"
#include "common/text.h"
#include "common/value_range.h"

namespace views {

namespace {

std::optional<float> Value(const std::string& text)
{
    return model::ParseRealText(text);
}

// A whole number from a box (nearest, halves away from zero), or nothing
// when the box holds no number or one beyond 16 bits.
std::optional<std::int32_t> Whole(const std::string& text)
{
    const std::optional<float> v = Value(text);
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 2.0e9f) {
        return std::nullopt;
    }
    return std::int32_t(std::lround(*v));
}

std::int16_t Flag(bool on)
{
    return on ? 1 : 0;
}

std::string PlainSetting(float x)
{
    return common::Trim(common::ExactFormSingle(x));
}

}  // namespace

// ---- Line Plot Settings ------------------------------------------------------------

// A factor keeps its significant digits: a fixed count of decimals would
// turn a small factor into 0. The plain form, with the digits it drops where
// it drops any (1234567.8 is not "1234568"): OK keeps what the box shows.
std::string ScaleLoadText(float factor)
{
    return model::AllDigitsText(factor, std::string());
}

std::string ScaleLeaveText(float factor)
{
    return ScaleLoadText(factor);
}

LineSettingsForm LoadLineSettings(const shell::Session& s, const draw::ResultState& r)
{
    const results::ResultPlotState& p = s.plot;
    LineSettingsForm f;
    for (std::size_t i = 0; i < 6; ++i) {
        f.scale[i] = ScaleLoadText(p.PlotScaleFactors[i]);
    }
    // Before a case is opened no count is chosen yet: the dialog shows the
    // one the case's range scan would choose.
    const int segments = p.DiagramPoints != 0 ? p.DiagramPoints : (s.store.ElementCount > 20 ? 5 : 10);
    f.points = std::to_string(segments + 1);
    f.axis = std::clamp<std::int16_t>(p.DiagramAxis, 0, 2);
    f.geom = r.PlotOnDeformedGeom == 1;
    f.dispGeomOnly = s.ContourOnDeformed == 1;
    f.autoScale = s.store.view.DiagramAutoScale == 1;
    f.shearAsAxial = p.ShearAsAxial == 1;
    f.torsionAsMoment = p.TorsionAsMoment == 1;
    f.magnitudes = p.ShowMagnitudes == 1;
    f.engineers = s.store.view.ResultEngUnits == 1;
    f.node = std::to_string(s.DeflRefNode);
    f.eTable = std::to_string(s.store.view.ETableNumber);
    if (p.TrueScaleDeflections == 1) {
        f.trueScale = true;
        f.scale[0] = PlainSetting(r.DeflectionScale);
    }
    // "Geom" shows the fewest points and a displacement factor of 1.
    if (f.geom) {
        f.points = std::to_string(kFewestDiagramPoints);
        f.scale[0] = "1";
    }
    return f;
}

std::string TrueScaleClicked(const draw::ResultState& r, bool checked)
{
    if (checked) {
        return PlainSetting(r.DeflectionScale);
    }
    // The drawn scale stays: it becomes the base of a factor of 1 when the
    // settings are written, and not before (Close keeps the settings).
    return "1.00";
}

namespace {

common::ValueRange DiagramPoints()
{
    return common::Between(kFewestDiagramPoints, 100);
}

}  // namespace

std::string DiagramPointsRefusal()
{
    return "Number of Points must be a whole number " + common::RangeText(DiagramPoints());
}

std::string LineSettingsRefusal(const LineSettingsForm& f)
{
    static constexpr const char* kFactors[6] = {"Displacements", "Axial Force", "Torsion",
                                                "Shear Force",   "Moments",     "Stress"};
    for (std::size_t i = 0; i < 6; ++i) {
        if (const std::optional<float> v = Value(f.scale[i])) {
            if (std::string r = common::RangeRefusal(kFactors[i], *v, common::NotZero()); !r.empty()) {
                return r;
            }
        }
    }
    if (const std::optional<float> n = Value(f.points)) {
        // "2.5" is no count of points: it is refused, not rounded.
        if (!common::InRange(*n, DiagramPoints()) || std::trunc(*n) != *n) {
            return DiagramPointsRefusal();
        }
    }
    return {};
}

std::string LineSettingsOverrides(const LineSettingsForm& typed, const LineSettingsForm& inUse)
{
    static constexpr const char* kBoxes[7] = {
        "Displacements", "Axial Force", "Torsion", "Shear Force", "Moments", "Stress", "Number of Points"};
    std::string named;
    for (std::size_t i = 0; i < 7; ++i) {
        const std::string& t = i < 6 ? typed.scale[i] : typed.points;
        const std::string& u = i < 6 ? inUse.scale[i] : inUse.points;
        const std::optional<float> was = Value(t), is = Value(u);
        if (!was || !is || *was == *is) {
            continue;
        }
        named += (named.empty() ? "" : ", ") + std::string(kBoxes[i]) + " " + common::Trim(t) + " is " +
                 common::Trim(u);
    }
    if (named.empty()) {
        return {};
    }
    std::string switches;
    const std::pair<bool, const char*> on[] = {
        {typed.autoScale, "Auto-Scale"}, {typed.geom, "Geom"}, {typed.trueScale, "True scale deflections"}};
    for (const auto& [checked, name] : on) {
        if (checked) {
            switches += (switches.empty() ? "" : " and ") + std::string(name);
        }
    }
    return "Not used as typed: " + named + (switches.empty() ? "" : " (set by " + switches + ")");
}

std::string ApplyLineSettings(shell::Session& s, draw::ResultState& r, const LineSettingsForm& f)
{
    if (std::string refusal = LineSettingsRefusal(f); !refusal.empty()) {
        return refusal;
    }
    results::ResultPlotState& p = s.plot;
    if (f.deflectionBase) {
        p.PlotScales[0] = *f.deflectionBase;
    }
    for (std::size_t i = 0; i < 6; ++i) {
        if (const std::optional<float> v = Value(f.scale[i])) {
            p.PlotScaleFactors[i] = *v;
        }
    }
    // "Geom" draws with the fewest points and the displacements at a factor
    // of 1, as the dialog then shows: a typed value it overrides is named at
    // OK, and the plot must not draw with it all the same.
    if (f.geom) {
        p.PlotScaleFactors[0] = 1;
    }
    r.DeflectionScale = p.PlotScaleFactors[0] * p.PlotScales[0];
    p.TrueScaleDeflections = Flag(f.trueScale);
    if (f.trueScale) {
        r.DeflectionScale = p.PlotScaleFactors[0];
    }
    p.AxialForceScale = p.PlotScaleFactors[1] * p.PlotScales[1];
    p.TorsionScale = p.PlotScaleFactors[2] * p.PlotScales[2];
    p.ShearForceScale = p.PlotScaleFactors[3] * p.PlotScales[3];
    p.MomentScale = p.PlotScaleFactors[4] * p.PlotScales[4];
    p.StressDiagramScale = p.PlotScaleFactors[5] * p.PlotScales[5];
    if (const std::optional<std::int32_t> n =
            f.geom ? std::optional<std::int32_t>(kFewestDiagramPoints) : Whole(f.points)) {
        p.DiagramPoints = std::int16_t(std::clamp<std::int32_t>(*n - 1, 1, 32767));
    }
    p.DiagramAxis = std::clamp<std::int16_t>(f.axis, 0, 2);
    s.ContourOnDeformed = Flag(f.dispGeomOnly);
    r.PlotOnDeformedGeom = Flag(f.geom);
    s.DeformedGeomActive = Flag(f.geom);
    s.store.view.ResultEngUnits = Flag(f.engineers);
    s.store.view.DiagramAutoScale = Flag(f.autoScale);
    p.ShowMagnitudes = Flag(f.magnitudes);
    if (const std::optional<std::int32_t> n = Whole(f.node)) {
        s.DeflRefNode = std::int16_t(std::clamp<std::int32_t>(*n, 0, 32767));
    }
    p.ShearAsAxial = Flag(f.shearAsAxial);
    p.TorsionAsMoment = Flag(f.torsionAsMoment);
    p.FollowLinkedScales();
    if (const std::optional<std::int32_t> n = Whole(f.eTable)) {
        s.store.view.ETableNumber = std::int16_t(std::clamp<std::int32_t>(*n, -32768, 32767));
    }
    return {};
}

// ---- Contour Settings --------------------------------------------------------------

std::string ContourLeaveText(float x)
{
    const float a = std::fabs(x);
    return model::AllDigitsInPattern(x, a < 0.01f || a > 10000.0f ? "0.00E-00" : "####0.00");
}

ContourSettingsForm LoadContourSettings(shell::Session& s, const draw::ResultState& r)
{
    const results::ResultPlotState& p = s.plot;
    ContourSettingsForm f;
    // The boxes show the limits in use with every digit: what they show is
    // what OK keeps.
    f.upper = ContourLeaveText(p.LegendMax);
    f.lower = ContourLeaveText(p.LegendMin);
    if (s.colours.ContourCount == 0) {
        s.colours.ContourCount = 10;
    }
    f.autoScale = s.store.view.ContourAutoScale == 1;
    f.deflection = p.ContourKind == 1;
    f.shellForce = p.ContourKind == 2;
    f.engineers = s.store.view.ResultEngUnits == 1;
    f.filled = s.store.view.ContourFilled == 1;
    f.central = p.ContourCentralInterp == 1;
    f.onDeformed = s.ContourOnDeformed == 1;
    f.offsetLimits = p.ContourOffsetLimits != 0;
    // Setting a box runs its click rules: engineer's units never stay with
    // shell force contours.
    ContourBoxClicked(f, 0);
    f.count = std::to_string(s.colours.ContourCount);
    f.surface = std::clamp<std::int16_t>(p.ShellSurface, 0, 2);
    (void)r;
    return f;
}

void ContourBoxClicked(ContourSettingsForm& f, int clicked)
{
    if (clicked != 7 && f.shellForce) {
        f.deflection = false;
    }
    if (clicked != 1 && f.deflection) {
        f.shellForce = false;
    }
    if (f.shellForce) {
        f.engineers = false;
    }
}

std::string ContourSettingsRefusal(const shell::Session& s, const ContourSettingsForm& f)
{
    if (const std::optional<float> n = Value(f.count)) {
        // The pens exist for ten bands, and filled contours take no eleventh:
        // a count beyond them is refused, not cut back, as is "2.5".
        const common::ValueRange counts = common::Between(1, f.filled ? 10 : 11);
        if (!common::InRange(*n, counts) || std::trunc(*n) != *n) {
            return "No of Contours must be a whole number " + common::RangeText(counts);
        }
    }
    const float lower = Value(f.lower).value_or(s.plot.LegendMin);
    const float upper = Value(f.upper).value_or(s.plot.LegendMax);
    if (std::string r = common::RangeRefusal("Upper Limit", upper, common::AtLeast(lower)); !r.empty()) {
        return r + " (the Lower Limit)";
    }
    return {};
}

std::string ApplyContourSettings(shell::Session& s, const ContourSettingsForm& f, std::int16_t& rescale)
{
    if (std::string refusal = ContourSettingsRefusal(s, f); !refusal.empty()) {
        return refusal;
    }
    results::ResultPlotState& p = s.plot;
    if (const std::optional<float> v = Value(f.lower)) {
        p.LegendMin = *v;
    }
    if (const std::optional<float> v = Value(f.upper)) {
        p.LegendMax = *v;
    }
    shell::ColourScheme& c = s.colours;
    if (const std::optional<std::int32_t> n = Whole(f.count)) {
        c.ContourCount = std::int16_t(std::min<std::int32_t>(*n, 11));
    }
    p.ContourOffsetLimits = Flag(f.offsetLimits);
    // Offset limits take one step below the lower and one above the upper
    // limit: at least three contours, so the step never divides by zero.
    if (f.offsetLimits && c.ContourCount < 3) {
        c.ContourCount = 3;
    }
    s.store.view.ContourAutoScale = Flag(f.autoScale);
    p.ContourKind = f.shellForce ? 2 : f.deflection ? 1 : 0;
    s.store.view.ContourFilled = Flag(f.filled);
    p.ContourCentralInterp = Flag(f.central);
    s.store.view.ResultEngUnits = Flag(f.engineers);
    s.ContourOnDeformed = Flag(f.onDeformed);
    if (f.filled) {
        s.store.view.SolidFill = 0;
        if (c.ContourCount == 11) {
            c.ContourCount = 10;
        }
    } else {
        s.ContourOnDeformed = 0;
    }
    // The slot's brush renewed from its colour.
    const std::size_t slot = std::size_t(c.ContourCount);
    if (slot < c.ContourBrushes.size()) {
        c.ContourBrushes[slot] = c.ContourColours[slot];
    }
    p.ShellSurface = std::clamp<std::int16_t>(f.surface, 0, 2);
    rescale = rescale == 1 && s.store.view.ContourAutoScale == 1 ? 1 : 0;
    return {};
}

// ---- Entity Labels -----------------------------------------------------------------

namespace {

// The option sets: 0 every task but load and design, 1 load, 5 design.
std::array<std::string, 7> OptionSet(int kind)
{
    switch (kind) {
        case 1:
            return {"X Loads (Temp)", "Y Loads (Pressure)", "Z Loads",   "X Moment",
                    "Y Moment",       "Z Moment",           "Nodal Mass"};
        case 5:
            return {"Ly", "Ky", "Lz", "Kz", "Llb", "KL/ry", "KL/rz"};
        default:
            break;
    }
    return {"Group Number",
            "Property Desig.",
            "Material Name",
            "Prefix Property Code",
            "Pipe Coefficients",
            "CO Constants",
            ""};
}

}  // namespace

EntityLabelOptions EntityLabelSet(shell::Session& s, const std::array<std::string, 7>& current)
{
    EntityLabelOptions o;
    o.captions = current;
    if (s.TaskMode == shell::kTaskDesignParameters) {
        o.captions = OptionSet(5);
    } else if (s.TaskMode == shell::kTaskLoadDefinition) {
        o.loadSwitches = true;
        const ViewRecord& v = s.views.at(std::size_t(std::max<std::int16_t>(s.CurView, 0)));
        const std::pair<bool, const char*> kinds[] = {
            {v.NodalLoadDisplay == 1, "Nodal Loads"},
            {v.DistLoadDisplay == 1 || v.DistLoadDisplay == -1, "Elem Dist Loads"},
            {v.PointLoadDisplay == 1, "Elem Pt Loads"},
            {v.ThermalLoadDisplay == 1, "Temp/Pressure"},
        };
        int on = 0;
        for (const auto& [shown, title] : kinds) {
            if (shown) {
                o.captions = OptionSet(1);
                s.store.EntityLabelTitle = title;
                ++on;
            }
        }
        if (on > 1) {
            s.store.EntityLabelTitle = "Load Magnitudes";
        }
    } else {
        o.captions = OptionSet(0);
    }
    return o;
}

}  // namespace views
