// The plot engine: page layout, automatic limits, axis fitting, linear and
// logarithmic axes, curves, statistics, and the fixed sequences in which the
// program's commands run them. All positions are twips of the surface drawn
// on (origin top-left, y downward); W and H are the surface's width and
// height when the frame is drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "graph/plot_state.h"
#include "graph/plot_surface.h"

namespace graph {

// Base-10 logarithm of value rounded to the nearest whole number, halves to
// even. Throws common::OverflowError for a value that is not positive.
std::int16_t DecadeExponent(float value);

// Clears the surface (not a printer page), computes the layout by the page
// orientation (portrait: left 0.2, top 0.1 of the surface; landscape: 0.15
// and 0.2), draws the axes, the frame, the head and bottom titles, the
// statistics or max/min line, and the date and time.
void DrawPlotFrame(PlotState& st, PlotSurface& surface);
// Limits from the data of the curves in use; the extremes of Y with the X at
// which each is first met.
void AutoScaleLimits(PlotState& st);
// mode 0 at a plot start, 2 after the settings dialog: log axes to whole
// decades (the decade at or below the smallest value, at or above the
// largest), one division a decade; mode 0 also chooses the divisions of a
// linear axis (4 or 6 by the leading digit of the range).
void FitAxisLimits(PlotState& st, int mode);
// The place of a value along an axis: the value on a linear axis, its
// base-10 logarithm on a log axis, none for a value of 0 or below there.
// The curves' data stay as read; every drawing maps them through this.
std::optional<double> AxisPosition(bool log, float value);
// Empty when every axis to be drawn on a log scale (logX, logY) has a value
// above 0 among the curves in use; otherwise the message naming the axis.
std::string LogScaleRefusal(const PlotState& st, bool logX, bool logY);
// One line for each curve in use with points a log axis cannot show: how
// many are left out of the drawing and why. Empty when none is.
std::string LeftOffLogScale(const PlotState& st);
// Scale, grid, ticks, labels and title of one axis. A failure (no divisions,
// say) stops that axis only; equal limits keep the previous scale.
void DrawXAxis(PlotState& st, PlotSurface& surface);
void DrawYAxis(PlotState& st, PlotSurface& surface);
// Every curve in use: curves 1 and 2 red, the others black; polylines, or
// vertical bars from the X axis for a histogram curve; circles of radius 30
// at the points when they are shown.
void DrawCurves(PlotState& st, PlotSurface& surface);
// Mean and population standard deviation of Y (single precision); the
// values of the last curve stay. Unchanged when there are no points.
void ComputeStatistics(PlotState& st);

// The sequences return what the user is to be told of the drawing: the
// points a log axis left out (LeftOffLogScale), or, when a log axis has no
// value to show, its refusal (LogScaleRefusal) with only the frame drawn.
// Empty when the whole plot is drawn.
// After a file or a generated plot is loaded.
std::string PlotStartSequence(PlotState& st, PlotSurface& surface);
// Re-Plot, Orient and Print: limits and divisions as they are.
std::string RePlotSequence(PlotState& st, PlotSurface& surface);
// After the settings dialog's Re-Plot.
std::string SettingsRePlotSequence(PlotState& st, PlotSurface& surface);

}  // namespace graph
