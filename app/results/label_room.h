// The room a plot's value labels may take, kept as a grid over the plot
// window so that placing a label costs a few cell look-ups whatever the
// size of the model: the boxes taken (labels placed, the caption strip, the
// triads, the symbols and the legend), the lines drawn (each member's axis
// and diagram, the element marks, the contour pieces in their width) and,
// for each line, the member it belongs to.
//
// Coordinates are the plot's logical pixels (y downward).
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/canvas.h"

namespace results {

class LabelRoom {
public:
    // Forgets everything; the window is area (right and bottom exclusive).
    void Reset(const gfx::Rect& area, int cellSize);
    const gfx::Rect& Area() const { return area_; }

    // ---- boxes
    // A box no later label may cover.
    void Take(const gfx::Rect& box);
    // True when box covers no box taken, kept apart from each by gapX
    // pixels across and gapY down.
    bool Free(const gfx::Rect& box, int gapX, int gapY) const;

    // ---- lines
    // A line drawn from a to b, width pixels wide, of member owner (0: of
    // no member). Lines are gathered as the plot is drawn and read after
    // Freeze.
    void AddLine(gfx::Point a, gfx::Point b, int width, std::int32_t owner);
    // Makes the lines gathered since the last call readable.
    void Freeze();
    // True when a line passes within margin pixels of box.
    bool CrossesLine(const gfx::Rect& box, int margin) const;
    // True when point p is nearer a line of member owner than any line of
    // another member (lines of no member do not count).
    bool NearestIs(gfx::Point p, std::int32_t owner) const;

private:
    struct Line {
        gfx::Point a, b;
        int width = 1;
        std::int32_t owner = 0;
    };
    // Cell ranges over area_ of a box, clamped; false when it lies outside.
    bool Cells(const gfx::Rect& box, int& c0, int& r0, int& c1, int& r1) const;

    gfx::Rect area_;
    int cell_ = 16, cols_ = 0, rows_ = 0;
    std::vector<gfx::Rect> boxes_;
    std::vector<std::vector<std::int32_t>> boxCells_;  // by cell: indices into boxes_

    std::vector<Line> lines_;
    bool frozen_ = true;
    // The pixels the lines cover, counted by summed areas over a raster of
    // scale_ x scale_ pixel cells: a box is tested in four look-ups.
    int scale_ = 1, rasterW_ = 0, rasterH_ = 0;
    std::vector<std::uint32_t> sums_;                   // (rasterW_ + 1) x (rasterH_ + 1)
    std::vector<std::vector<std::int32_t>> lineCells_;  // by cell: indices into lines_ of a member
    std::vector<std::vector<std::int32_t>> ownLines_;   // by member: indices into lines_
};

}  // namespace results
