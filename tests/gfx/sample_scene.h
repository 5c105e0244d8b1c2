// A small picture drawn the same way through every canvas backend: two pens,
// a filled polygon, an ellipse, a text, and a clipped line inside a saved
// state. Surface: 200 x 150 pixels, white.
#pragma once

#include "gfx/canvas.h"

namespace kestrav_test {

inline constexpr gfx::Colour kSceneBlue = gfx::Rgb(0, 0, 255);
inline constexpr gfx::Colour kSceneRed = gfx::Rgb(255, 0, 0);
inline constexpr gfx::Colour kSceneGreen = gfx::Rgb(0, 160, 0);
inline constexpr gfx::Colour kSceneYellow = gfx::Rgb(255, 255, 0);

inline void DrawSampleScene(gfx::Canvas& c)
{
    c.SetPen({gfx::PenStyle::Solid, 1, kSceneBlue});
    c.MoveTo(10, 10);
    c.LineTo(190, 10);
    c.LineTo(190, 30);

    c.SetPen({gfx::PenStyle::Solid, 1, gfx::kBlack});
    c.SetBrush(gfx::Brush::Solid(kSceneGreen));
    c.Polygon({{20, 40}, {80, 40}, {80, 100}, {20, 100}});

    c.SetBrush(gfx::Brush::Solid(kSceneYellow));
    c.Ellipse(100, 40, 160, 100);

    c.SetFont({gfx::kFaceSans, 14, true, false});
    c.SetTextColour(gfx::kBlack);
    c.TextOut(10, 110, "Node 1");

    const int level = c.SaveState();
    c.SetClipRect({0, 0, 100, 150});
    c.SetPen({gfx::PenStyle::Solid, 3, kSceneRed});
    c.MoveTo(10, 140);
    c.LineTo(190, 140);
    c.RestoreState(level);

    // Back to the black pen, and no clip.
    c.MoveTo(110, 120);
    c.LineTo(190, 120);
}

}  // namespace kestrav_test
