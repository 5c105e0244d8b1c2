/*
 * Draws lines, circles and text on a canvas from positions in twips, which Pixel turns into device
 * pixels. Sizes and text extents go the other way, from the canvas's pixels back to twips. Width,
 * dotting and colour are kept here and sent to the canvas together by ApplyPen, so that changing
 * one keeps the other two.
 */
#include "graph/plot_surface.h"

#include <algorithm>
#include <cmath>

namespace graph {

namespace {

constexpr double kTwipsPerInch = 1440.0;
// Far beyond any page, well inside the range of device coordinates.
constexpr double kPixelLimit = 1.0e8;

}  // namespace

// A canvas that reports no positive resolution counts as 96 dpi, so dpi_ is never a zero divisor.
PlotSurface::PlotSurface(gfx::Canvas& canvas) : canvas_(canvas), dpi_(canvas.DpiY() > 0 ? canvas.DpiY() : 96)
{
    SetFontPoints(8);
    ApplyPen();
}

double PlotSurface::Width() const
{
    return canvas_.SurfaceSize().cx * kTwipsPerInch / dpi_;
}

double PlotSurface::Height() const
{
    return canvas_.SurfaceSize().cy * kTwipsPerInch / dpi_;
}

int PlotSurface::Pixel(double twips) const
{
    // At 96 dpi, 100 twips are 6.67 pixels and give 7. NaN is replaced first because the clamp
    // would let it through, and the clamp comes before the cast because converting a double
    // outside the range of int is undefined.
    double px = twips * dpi_ / kTwipsPerInch;
    if (std::isnan(px)) {
        px = 0;
    }
    return static_cast<int>(std::floor(std::clamp(px, -kPixelLimit, kPixelLimit) + 0.5));
}

void PlotSurface::Clear()
{
    const gfx::Size s = canvas_.SurfaceSize();
    // The fill is in device pixels from the device origin.
    const gfx::Point o = canvas_.Current().origin;
    canvas_.FillRect({o.x, o.y, o.x + s.cx, o.y + s.cy}, gfx::Brush::Solid(gfx::kWhite));
}

void PlotSurface::ApplyPen()
{
    canvas_.SetPen({dotted_ ? gfx::PenStyle::Dot : gfx::PenStyle::Solid, width_, colour_});
    canvas_.SetTextColour(colour_);
}

void PlotSurface::SetLineWidth(int pixels)
{
    // A width of 0 or less becomes 1 pixel.
    width_ = std::max(pixels, 1);
    ApplyPen();
}

void PlotSurface::SetDotted(bool dotted)
{
    dotted_ = dotted;
    ApplyPen();
}

void PlotSurface::SetColour(gfx::Colour c)
{
    colour_ = c;
    ApplyPen();
}

void PlotSurface::SetFontPoints(int points)
{
    gfx::Font f;
    f.face = gfx::kFaceSans;
    f.height = gfx::FontHeightForPoints(points, dpi_);
    canvas_.SetFont(f);
}

void PlotSurface::Line(double x1, double y1, double x2, double y2)
{
    canvas_.MoveTo(Pixel(x1), Pixel(y1));
    canvas_.LineTo(Pixel(x2), Pixel(y2));
}

void PlotSurface::Circle(double x, double y, double r)
{
    canvas_.SetBrush(gfx::Brush::Hollow());
    canvas_.Ellipse(Pixel(x - r), Pixel(y - r), Pixel(x + r), Pixel(y + r));
}

void PlotSurface::Print(double x, double y, std::string_view text)
{
    canvas_.TextOut(Pixel(x), Pixel(y), text);
}

double PlotSurface::TextWidth(std::string_view text) const
{
    return canvas_.TextExtent(text).cx * kTwipsPerInch / dpi_;
}

double PlotSurface::TextHeight(std::string_view text) const
{
    return canvas_.TextExtent(text).cy * kTwipsPerInch / dpi_;
}

}  // namespace graph
