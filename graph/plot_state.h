// The plot state of the graph program: the curves, their counts, the axis
// limits and divisions, the display switches, the titles and the layout the
// last drawing computed. One object lives for the whole program; the file
// reading, the settings dialog, the linearisation and the time histories fill
// it and the plot engine draws from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace graph {

// The curves: PlotData(point, component, curve) with point 0..Points(),
// component 0 (X) or 1 (Y), curve 0..Curves()-1. Point 0 is never drawn.
class PlotArray {
public:
    // Discards the contents: every value starts at 0.
    void Resize(int lastPoint, int curves);
    int LastPoint() const { return lastPoint_; }
    int Curves() const { return curves_; }
    bool Holds(int point, int curve) const
    {
        return point >= 0 && point <= lastPoint_ && curve >= 0 && curve < curves_;
    }
    // Unchecked beyond an assertion: callers keep to Holds().
    float& X(int point, int curve) { return data_[Index(point, 0, curve)]; }
    float& Y(int point, int curve) { return data_[Index(point, 1, curve)]; }
    float X(int point, int curve) const { return data_[Index(point, 0, curve)]; }
    float Y(int point, int curve) const { return data_[Index(point, 1, curve)]; }

private:
    std::size_t Index(int point, int component, int curve) const;
    int lastPoint_ = -1;
    int curves_ = 0;
    std::vector<float> data_;
};

struct PlotState {
    PlotArray PlotData;
    std::int16_t CurveCount = 0;
    std::int32_t PointCount = 0;
    // Maximum number of data points plus one.
    std::int32_t PointCapacity = 1001;

    // Axis limits in data units (powers of ten on a log axis).
    float XMax = 0, XMin = 0, YMax = 0, YMin = 0;
    std::int32_t XDivisions = 0, YDivisions = 0;
    std::int32_t LogX = 0, LogY = 0;
    // Decade exponent of the lower limit of a log axis.
    float XLogBase = 0, YLogBase = 0;
    std::int32_t DisableAutoScale = 0;

    std::int16_t ShowDataPoints = 0;
    std::int16_t ShowStatistics = 0;
    std::int16_t ShowMaxMins = 0;
    // By curve: 0 polyline, 1 vertical bars from the X axis.
    std::vector<std::int32_t> HistogramMode;

    // 1 portrait, 2 landscape.
    std::int16_t PrintOrientation = 1;
    // 1 while the drawing goes to the printer page (the page is not cleared).
    std::int16_t PrintingPlot = 0;

    std::string HeadTitle, XTitle, YTitle, BottomTitle;
    // Area under the curve of the last file read.
    float PlotArea = 0;

    // Layout of the last frame, in twips of the surface drawn on.
    std::int32_t OriginX = 0, OriginY = 0;
    float PlotWidth = 0, PlotHeight = 0;
    // Twips per data unit (per decade on a log axis).
    float ScaleX = 0, ScaleY = 0;
    // The axis values at the ends of each axis: the limits on a linear axis,
    // their decade exponents on a log axis.
    float XLower = 0, XUpper = 0, YLower = 0, YUpper = 0;

    float MeanY = 0, StdDevY = 0;
    float MaxY = 0, MinY = 0, XAtMaxY = 0, XAtMinY = 0;

    // Width and height of the text "1" in the font last measured, in twips.
    std::int32_t TextCellWidth = 0, TextCellHeight = 0;

    // Histogram flags for curves 0..curves-1, all off.
    void ResetHistogram(int curves) { HistogramMode.assign(static_cast<std::size_t>(curves), 0); }
    std::int32_t Histogram(int curve) const
    {
        return curve >= 0 && curve < static_cast<int>(HistogramMode.size()) ? HistogramMode[curve] : 0;
    }
};

}  // namespace graph
