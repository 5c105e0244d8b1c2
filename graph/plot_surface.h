// The surface the plot engine draws on, in twips (1/1440 inch), over any
// gfx::Canvas: a window's back buffer, a printer page, an image or the
// recorder of the tests. Twips become device pixels by the canvas's
// resolution (pixels = twips x dpi / 1440), so a canvas of 1440 dots per inch
// records twips unchanged. Line widths stay in device pixels, as the drawing
// was designed. Text is placed by its top-left corner in the foreground
// colour, in Liberation Sans of the point size chosen.
#pragma once

#include <string>
#include <string_view>

#include "gfx/canvas.h"

namespace graph {

class PlotSurface {
public:
    explicit PlotSurface(gfx::Canvas& canvas);

    // Size of the surface in twips.
    double Width() const;
    double Height() const;
    gfx::Canvas& Canvas() { return canvas_; }

    // Fills the whole surface with white.
    void Clear();

    void SetLineWidth(int pixels);
    void SetDotted(bool dotted);
    // Colour of lines and text alike.
    void SetColour(gfx::Colour c);
    void SetFontPoints(int points);

    void Line(double x1, double y1, double x2, double y2);
    // A circle of radius r around (x, y), outline only.
    void Circle(double x, double y, double r);
    // Text with its top-left corner at (x, y).
    void Print(double x, double y, std::string_view text);
    double TextWidth(std::string_view text) const;
    double TextHeight(std::string_view text) const;

    // The device pixel of a position in twips (kept inside the range a
    // device can take).
    int Pixel(double twips) const;

private:
    void ApplyPen();
    gfx::Canvas& canvas_;
    int dpi_;
    int width_ = 1;
    bool dotted_ = false;
    gfx::Colour colour_ = gfx::kBlack;
};

}  // namespace graph
