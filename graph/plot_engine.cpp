#include "graph/plot_engine.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/text.h"

namespace graph {

namespace {

// Colour 8 of the 16-colour palette, the grid's grey.
constexpr gfx::Colour kGridGrey = gfx::Rgb(128, 128, 128);
constexpr gfx::Colour kCurveRed = gfx::Rgb(255, 0, 0);
constexpr double kTickLength = 50;
constexpr double kPointRadius = 30;

// Whole decades around a value: the exponent at or below it and at or above
// it. An exact power of ten gives its own exponent both ways, even where the
// logarithm comes out a hair off the whole number.
int DecadeAtOrBelow(double v)
{
    const double e = std::log10(v);
    const double r = std::round(e);
    return std::abs(e - r) < 1e-9 ? static_cast<int>(r) : static_cast<int>(std::floor(e));
}

int DecadeAtOrAbove(double v)
{
    const double e = std::log10(v);
    const double r = std::round(e);
    return std::abs(e - r) < 1e-9 ? static_cast<int>(r) : static_cast<int>(std::ceil(e));
}

float Sign(float v)
{
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

// Log fitting of one axis; the decades are taken from the limits as they
// stand (raw data at a plot start, powers of ten after an earlier fit).
void FitLogAxis(float& max, float& min, float& logBase, std::int32_t& divisions)
{
    if (min == 0) {
        min = 1;
    }
    const int c = max != 0 ? DecadeAtOrAbove(std::fabs(max)) : 0;
    max = Sign(max) * static_cast<float>(std::pow(10.0, c));
    const int d = DecadeAtOrBelow(std::fabs(min));
    min = Sign(min) * static_cast<float>(std::pow(10.0, d));
    logBase = static_cast<float>(d);
    divisions = std::abs(c - d);
}

void FitLinearAxis(float max, float min, std::int32_t& divisions)
{
    const float r = max - min;
    const int e = r != 0 ? DecadeExponent(std::fabs(r)) : 0;
    const double k = common::RoundHalfEven(r / std::pow(10.0, e));
    if (k < 3) {
        divisions = 4;
    } else if (k == 3) {
        divisions = 6;
    } else {
        divisions = static_cast<std::int32_t>(k);
    }
}

// The label pattern of a linear axis: fixed, or the exponent form for large
// or very small limits.
std::string LinearLabelPattern(float max, float min, const char* fixed)
{
    if (max > 1000 || (max > 0 && max < 0.01f) || min < -1000 || (min > -0.01f && min < 0)) {
        return "0.00E-00";
    }
    return fixed;
}

struct AxisValues {
    float lower = 0;
    float upper = 0;
};

AxisValues AxisEnds(bool log, float min, float max)
{
    if (!log) {
        return {min, max};
    }
    return {min != 0 ? static_cast<float>(DecadeExponent(std::fabs(min))) : 0.0f,
            max != 0 ? static_cast<float>(DecadeExponent(std::fabs(max))) : 0.0f};
}

std::int32_t TickSpacing(float length, std::int32_t divisions)
{
    if (divisions == 0) {
        throw std::domain_error("no axis divisions");
    }
    return common::CLng(static_cast<double>(length) / divisions);
}

std::string AxisLabel(bool log, int i, float logBase, float min, float max, std::int32_t divisions,
                      const std::string& pattern)
{
    if (log) {
        return common::Format(i + static_cast<double>(logBase), "1E0");
    }
    const float value = min + static_cast<float>(i) * (max - min) / static_cast<float>(divisions);
    return common::FormatSingle(value, pattern);
}

// The label pattern of a linear axis with as many digits as its ticks need to
// differ (at most the digits a Single holds).
std::string DistinctLabelPattern(float min, float max, std::int32_t divisions, std::string pattern)
{
    if (!(max != min) || divisions < 1) {
        return pattern;
    }
    std::vector<float> ticks;
    for (int i = 0; i <= divisions; ++i) {
        ticks.push_back(min + static_cast<float>(i) * (max - min) / static_cast<float>(divisions));
    }
    return common::DistinctDigitsPattern(ticks, std::move(pattern));
}

// The plot frame in twips (y downward), and the part of a line inside it.
struct Frame {
    double left, right, top, bottom;
    bool Holds(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Cuts the line (x1, y1)-(x2, y2) to the frame; false when none of it lies
// inside (Liang-Barsky).
bool ClipToFrame(const Frame& f, double& x1, double& y1, double& x2, double& y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - f.left, f.right - x1, y1 - f.top, f.bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;  // parallel to this edge and outside it
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) {
            return false;
        }
    }
    const double ax = x1, ay = y1;
    x1 = ax + t0 * dx;
    y1 = ay + t0 * dy;
    x2 = ax + t1 * dx;
    y2 = ay + t1 * dy;
    return true;
}

void MeasureTextCell(PlotState& st, const PlotSurface& surface)
{
    st.TextCellWidth = static_cast<std::int32_t>(std::lround(surface.TextWidth("1")));
    st.TextCellHeight = static_cast<std::int32_t>(std::lround(surface.TextHeight("1")));
}

std::string DateTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return common::ShortDateText(local) + "  " + common::LongTimeText(local).substr(0, 5);
}

}  // namespace

std::int16_t DecadeExponent(float value)
{
    if (!(value > 0)) {
        throw common::OverflowError("decade of a value that is not positive");
    }
    return common::CInt(std::log10(static_cast<double>(value)));
}

void DrawPlotFrame(PlotState& st, PlotSurface& surface)
{
    const double W = surface.Width();
    const double H = surface.Height();
    const double L = st.PrintOrientation == 2 ? 0.15 : 0.2;
    const double T = st.PrintOrientation == 2 ? 0.2 : 0.1;
    if (st.PrintingPlot != 1) {
        surface.Clear();
    }
    st.OriginX = static_cast<std::int32_t>(common::RoundHalfEven(W * L));
    st.OriginY = static_cast<std::int32_t>(common::RoundHalfEven(H * 0.78));
    st.PlotWidth = static_cast<float>((1 - L - 0.1) * W);
    st.PlotHeight = static_cast<float>((1 - T - 0.22) * H);

    surface.SetDotted(false);
    surface.SetColour(gfx::kBlack);
    surface.SetLineWidth(2);
    surface.Line(st.OriginX, st.OriginY, 0.9 * W, st.OriginY);
    surface.Line(st.OriginX, st.OriginY, st.OriginX, T * H);
    surface.SetLineWidth(1);
    surface.Line(st.OriginX, st.OriginY, 0.9 * W, st.OriginY);
    surface.Line(0.9 * W, st.OriginY, 0.9 * W, T * H);
    surface.Line(0.9 * W, T * H, st.OriginX, T * H);
    surface.Line(st.OriginX, T * H, st.OriginX, st.OriginY);

    MeasureTextCell(st, surface);
    const double h1 = st.TextCellHeight;

    surface.SetFontPoints(10);
    surface.Print((W - surface.TextWidth(st.HeadTitle)) / 2, st.OriginY - st.PlotHeight - 3 * h1,
                  st.HeadTitle);
    surface.SetFontPoints(8);
    surface.Print((W - surface.TextWidth(st.BottomTitle)) / 2, st.OriginY + 4 * h1, st.BottomTitle);

    std::string summary;
    if (st.ShowMaxMins == 1) {
        summary = "Max=" + common::FormatSingle(st.MaxY, "0.00E-00  ") +
                  common::FormatSingle(st.XAtMaxY, "0.00s") +
                  "  Min=" + common::FormatSingle(st.MinY, "0.00E-00  ") +
                  common::FormatSingle(st.XAtMinY, "0.00s");
    } else if (st.ShowStatistics == 1) {
        summary = "Mn=" + common::FormatSingle(st.MeanY, "0.00E-00 ") +
                  " StDev=" + common::FormatSingle(st.StdDevY, "0.00E-00 ");
    }
    if (!summary.empty()) {
        surface.SetFontPoints(6);
        surface.Print(W / 5, st.OriginY - st.PlotHeight - h1, summary);
    }
    surface.SetFontPoints(7);
    surface.Print(W / 1.3, st.OriginY + 5 * h1, DateTimeText());
    surface.SetFontPoints(8);
}

void AutoScaleLimits(PlotState& st)
{
    // The limits of a log axis come from the values it can show (above 0);
    // the extremes of Y in the statistics line are those of every value.
    st.XMax = st.YMax = -1e12f;
    st.XMin = st.YMin = 1e12f;
    st.MaxY = -1e12f;
    st.MinY = 1e12f;
    const bool logX = st.LogX == 1;
    const bool logY = st.LogY == 1;
    for (int c = 0; c < st.CurveCount; ++c) {
        for (int j = 1; j <= st.PointCount; ++j) {
            if (!st.PlotData.Holds(j, c)) {
                break;
            }
            const float x = st.PlotData.X(j, c);
            const float y = st.PlotData.Y(j, c);
            if (!logX || x > 0) {
                st.XMax = std::max(st.XMax, x);
                st.XMin = std::min(st.XMin, x);
            }
            if (!logY || y > 0) {
                st.YMax = std::max(st.YMax, y);
                st.YMin = std::min(st.YMin, y);
            }
            if (y > st.MaxY) {
                st.MaxY = y;
                st.XAtMaxY = x;
            }
            if (y < st.MinY) {
                st.MinY = y;
                st.XAtMinY = x;
            }
        }
    }
    // A log axis with no value to show keeps a decade of its own; the plot
    // is refused before it is drawn on it.
    if (logX && st.XMax < st.XMin) {
        st.XMin = 1;
        st.XMax = 10;
    }
    if (logY && st.YMax < st.YMin) {
        st.YMin = 1;
        st.YMax = 10;
    }
    // A flat curve or a single point has no range on that axis: it is
    // widened about the value, so that the curve stands inside the frame
    // and the axis has labels that differ.
    auto widen = [](float& lower, float& upper) {
        if (lower == upper) {
            const float half = lower != 0 ? std::fabs(lower) / 2 : 1.0f;
            lower -= half;
            upper += half;
        }
    };
    if (st.PointCount > 0) {
        widen(st.XMin, st.XMax);
        widen(st.YMin, st.YMax);
    }
}

void FitAxisLimits(PlotState& st, int mode)
{
    // Each axis on its own: a failure leaves the other fitted.
    try {
        if (st.LogX == 1) {
            FitLogAxis(st.XMax, st.XMin, st.XLogBase, st.XDivisions);
        } else if (mode == 0) {
            FitLinearAxis(st.XMax, st.XMin, st.XDivisions);
        }
    } catch (const std::exception&) {
    }
    try {
        if (st.LogY == 1) {
            FitLogAxis(st.YMax, st.YMin, st.YLogBase, st.YDivisions);
        } else if (mode == 0) {
            FitLinearAxis(st.YMax, st.YMin, st.YDivisions);
        }
    } catch (const std::exception&) {
    }
}

std::optional<double> AxisPosition(bool log, float value)
{
    if (!log) {
        return static_cast<double>(value);
    }
    if (!(value > 0)) {
        return std::nullopt;
    }
    return std::log10(static_cast<double>(value));
}

std::string LogScaleRefusal(const PlotState& st, bool logX, bool logY)
{
    bool xFound = false, yFound = false;
    for (int c = 0; c < st.CurveCount && c < st.PlotData.Curves(); ++c) {
        const int last = std::min<std::int32_t>(st.PointCount, st.PlotData.LastPoint());
        for (int j = 1; j <= last; ++j) {
            xFound = xFound || st.PlotData.X(j, c) > 0;
            yFound = yFound || st.PlotData.Y(j, c) > 0;
        }
    }
    const auto refusal = [](const char* axis) {
        return std::string("No ") + axis + " value of the plot is above 0: " + axis +
               " values of 0 or below have no logarithm, so the log scale cannot be drawn";
    };
    if (logX && !xFound) {
        return refusal("X");
    }
    if (logY && !yFound) {
        return refusal("Y");
    }
    return {};
}

std::string LeftOffLogScale(const PlotState& st)
{
    std::string note;
    for (int c = 0; c < st.CurveCount && c < st.PlotData.Curves(); ++c) {
        const int last = std::min<std::int32_t>(st.PointCount, st.PlotData.LastPoint());
        int left = 0;
        for (int j = 1; j <= last; ++j) {
            if (!AxisPosition(st.LogX == 1, st.PlotData.X(j, c)) ||
                !AxisPosition(st.LogY == 1, st.PlotData.Y(j, c))) {
                ++left;
            }
        }
        if (left > 0) {
            if (!note.empty()) {
                note += "\n";
            }
            note += std::to_string(left) + (left == 1 ? " point" : " points") + " of curve " +
                    std::to_string(c + 1) + " left out of the plot: a value of 0 or below has no logarithm" +
                    " to stand on a log scale";
        }
    }
    return note;
}

void DrawXAxis(PlotState& st, PlotSurface& surface)
{
    try {
        const bool log = st.LogX == 1;
        const AxisValues ends = AxisEnds(log, st.XMin, st.XMax);
        st.XLower = ends.lower;
        st.XUpper = ends.upper;
        const std::string title = log ? st.XTitle + " Log Scale" : st.XTitle;
        if (st.XMax - st.XMin != 0 && ends.upper - ends.lower != 0) {
            st.ScaleX = st.PlotWidth / (ends.upper - ends.lower);
        }
        const std::int32_t s = TickSpacing(st.PlotWidth, st.XDivisions);

        surface.SetDotted(true);
        surface.SetColour(kGridGrey);
        for (int i = 1; i <= st.XDivisions - 1; ++i) {
            const double x = st.OriginX + static_cast<double>(s) * i;
            surface.Line(x, st.OriginY, x, st.OriginY - st.PlotHeight);
        }
        surface.SetDotted(false);
        surface.SetColour(gfx::kBlack);

        MeasureTextCell(st, surface);
        const double w1 = st.TextCellWidth;
        const double h1 = st.TextCellHeight;
        surface.SetLineWidth(2);
        const std::string pattern = DistinctLabelPattern(st.XMin, st.XMax, st.XDivisions,
                                                         LinearLabelPattern(st.XMax, st.XMin, "##0.000"));
        for (int i = 0; i <= st.XDivisions; ++i) {
            const double x = st.OriginX + static_cast<double>(s) * i;
            surface.Line(x, st.OriginY + kTickLength, x, st.OriginY);
            surface.Print(x - 2 * w1, st.OriginY + h1,
                          AxisLabel(log, i, st.XLogBase, st.XMin, st.XMax, st.XDivisions, pattern));
        }
        surface.Print(st.OriginX + (st.PlotWidth - surface.TextWidth(title)) / 2, st.OriginY + 2 * h1, title);
    } catch (const std::exception&) {
        // This axis stays as far as it was drawn; the sequence goes on.
    }
    surface.SetDotted(false);
    surface.SetColour(gfx::kBlack);
    surface.SetLineWidth(1);
}

void DrawYAxis(PlotState& st, PlotSurface& surface)
{
    try {
        const bool log = st.LogY == 1;
        const AxisValues ends = AxisEnds(log, st.YMin, st.YMax);
        st.YLower = ends.lower;
        st.YUpper = ends.upper;
        const std::string title = log ? st.YTitle + " Log Scale" : st.YTitle;
        if (st.YMax - st.YMin != 0 && ends.upper - ends.lower != 0) {
            st.ScaleY = st.PlotHeight / (ends.upper - ends.lower);
        }
        const std::int32_t s = TickSpacing(st.PlotHeight, st.YDivisions);

        surface.SetDotted(true);
        surface.SetColour(kGridGrey);
        for (int i = 1; i <= st.YDivisions - 1; ++i) {
            const double y = st.OriginY - static_cast<double>(s) * i;
            surface.Line(st.OriginX, y, st.OriginX + st.PlotWidth, y);
        }
        surface.SetDotted(false);
        surface.SetColour(gfx::kBlack);

        MeasureTextCell(st, surface);
        const double h1 = st.TextCellHeight;
        surface.SetLineWidth(2);
        const std::string pattern = DistinctLabelPattern(st.YMin, st.YMax, st.YDivisions,
                                                         LinearLabelPattern(st.YMax, st.YMin, "##0.0000"));
        std::string topLabel;
        for (int i = 0; i <= st.YDivisions; ++i) {
            const double y = st.OriginY - static_cast<double>(s) * i;
            surface.Line(st.OriginX - kTickLength, y, st.OriginX, y);
            topLabel = AxisLabel(log, i, st.YLogBase, st.YMin, st.YMax, st.YDivisions, pattern);
            surface.Print(st.OriginX - surface.TextWidth(topLabel + "  "), y - h1 / 2, topLabel);
        }
        // The title stands one character a line, left of the widest labels.
        const double n = static_cast<double>(title.size());
        const double x = st.OriginX - surface.TextWidth(topLabel + std::string(10, ' '));
        double y = (st.OriginY - st.PlotHeight / 2) - n * h1 / 2 + h1;
        for (char ch : title) {
            surface.Print(x, y, std::string(1, ch));
            y += h1;
        }
    } catch (const std::exception&) {
    }
    surface.SetDotted(false);
    surface.SetColour(gfx::kBlack);
    surface.SetLineWidth(1);
}

void DrawCurves(PlotState& st, PlotSurface& surface)
{
    // A point stands at the axis value of its data: the logarithm on a log
    // axis. A point without one (0 or below there) is left out, and the
    // curve is broken on either side of it rather than joined across.
    const bool logX = st.LogX == 1;
    const bool logY = st.LogY == 1;
    const auto mapX = [&](float x) -> std::optional<double> {
        const std::optional<double> v = AxisPosition(logX, x);
        if (!v) {
            return std::nullopt;
        }
        return common::RoundHalfEven((*v - st.XLower) * st.ScaleX + st.OriginX);
    };
    const auto mapY = [&](float y) -> std::optional<double> {
        const std::optional<double> v = AxisPosition(logY, y);
        if (!v) {
            return std::nullopt;
        }
        return common::RoundHalfEven(st.OriginY - (*v - st.YLower) * st.ScaleY);
    };
    // The curves are drawn inside the plot frame alone: limits set narrower
    // than the data leave the rest of a curve out.
    const Frame frame{static_cast<double>(st.OriginX), st.OriginX + static_cast<double>(st.PlotWidth),
                      st.OriginY - static_cast<double>(st.PlotHeight), static_cast<double>(st.OriginY)};
    const auto line = [&](double x1, double y1, double x2, double y2) {
        if (ClipToFrame(frame, x1, y1, x2, y2)) {
            surface.Line(x1, y1, x2, y2);
        }
    };
    const auto marker = [&](double x, double y) {
        if (frame.Holds(x, y)) {
            surface.Circle(x, y, kPointRadius);
        }
    };
    struct Place {
        bool shown = false;
        double x = 0, y = 0;
    };
    for (int c = 0; c < st.CurveCount; ++c) {
        const gfx::Colour colour = (c == 1 || c == 2) ? kCurveRed : gfx::kBlack;
        const int last = std::min<std::int32_t>(st.PointCount, st.PlotData.LastPoint());
        if (c >= st.PlotData.Curves()) {
            break;
        }
        const auto place = [&](int j) {
            const std::optional<double> x = mapX(st.PlotData.X(j, c));
            const std::optional<double> y = mapY(st.PlotData.Y(j, c));
            return x && y ? Place{true, *x, *y} : Place{};
        };
        if (st.Histogram(c) == 0) {
            surface.SetColour(colour);
            for (int j = 1; j <= last - 1; ++j) {
                const Place p1 = place(j);
                const Place p2 = place(j + 1);
                if (p1.shown && p2.shown) {
                    line(p1.x, p1.y, p2.x, p2.y);
                }
                if (st.ShowDataPoints == 1) {
                    if (p1.shown) {
                        marker(p1.x, p1.y);
                    }
                    if (p2.shown) {
                        marker(p2.x, p2.y);
                    }
                }
            }
            // A point with no line to either side (a curve of one point, or
            // one between points left out) is shown by its marker.
            for (int j = 1; j <= last; ++j) {
                const Place p = place(j);
                if (p.shown && (j == 1 || !place(j - 1).shown) && (j == last || !place(j + 1).shown) &&
                    (st.ShowDataPoints == 0 || last == 1)) {
                    marker(p.x, p.y);
                }
            }
        } else {
            surface.SetLineWidth(2);
            surface.SetColour(gfx::kBlack);
            for (int j = 1; j <= last; ++j) {
                const Place p = place(j);
                if (!p.shown) {
                    continue;
                }
                line(p.x, st.OriginY, p.x, p.y);
                if (st.ShowDataPoints == 1) {
                    marker(p.x, st.OriginY);
                    marker(p.x, p.y);
                }
            }
            surface.SetLineWidth(1);
        }
    }
    surface.SetColour(gfx::kBlack);
}

void ComputeStatistics(PlotState& st)
{
    if (st.PointCount <= 0) {
        return;
    }
    for (int c = 0; c < st.CurveCount && c < st.PlotData.Curves(); ++c) {
        const int last = std::min<std::int32_t>(st.PointCount, st.PlotData.LastPoint());
        float sum = 0;
        for (int j = 1; j <= last; ++j) {
            sum += st.PlotData.Y(j, c);
        }
        st.MeanY = sum / static_cast<float>(st.PointCount);
        float squares = 0;
        for (int j = 1; j <= last; ++j) {
            const float d = st.MeanY - st.PlotData.Y(j, c);
            squares += d * d;
        }
        st.StdDevY = std::sqrt(squares / static_cast<float>(st.PointCount));
    }
}

namespace {

// The axes and curves of a frame already drawn, or, where a log axis has no
// value to show, nothing more: the frame's titles and the refusal.
std::string DrawAxesAndCurves(PlotState& st, PlotSurface& surface)
{
    if (std::string refusal = LogScaleRefusal(st, st.LogX == 1, st.LogY == 1); !refusal.empty()) {
        return refusal;
    }
    DrawXAxis(st, surface);
    DrawYAxis(st, surface);
    DrawCurves(st, surface);
    return LeftOffLogScale(st);
}

}  // namespace

std::string PlotStartSequence(PlotState& st, PlotSurface& surface)
{
    DrawPlotFrame(st, surface);
    if (st.DisableAutoScale == 0) {
        AutoScaleLimits(st);
        FitAxisLimits(st, 0);
    }
    return DrawAxesAndCurves(st, surface);
}

std::string RePlotSequence(PlotState& st, PlotSurface& surface)
{
    DrawPlotFrame(st, surface);
    return DrawAxesAndCurves(st, surface);
}

std::string SettingsRePlotSequence(PlotState& st, PlotSurface& surface)
{
    ComputeStatistics(st);
    DrawPlotFrame(st, surface);
    FitAxisLimits(st, 2);
    return DrawAxesAndCurves(st, surface);
}

}  // namespace graph
