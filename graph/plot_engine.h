// The plot engine: page layout, automatic limits, axis fitting, linear and
// logarithmic axes, curves, statistics, and the fixed sequences in which the
// program's commands run them. All positions are twips of the surface drawn
// on (origin top-left, y downward); W and H are the surface's width and
// height when the frame is drawn.
#pragma once

#include <cstdint>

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
// Replaces the positive values of a log axis by their base-10 logarithm.
void ConvertLogValues(PlotState& st);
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

// After a file or a generated plot is loaded.
void PlotStartSequence(PlotState& st, PlotSurface& surface);
// Re-Plot, Orient and Print: limits and divisions as they are.
void RePlotSequence(PlotState& st, PlotSurface& surface);
// After the settings dialog's Re-Plot.
void SettingsRePlotSequence(PlotState& st, PlotSurface& surface);

}  // namespace graph
