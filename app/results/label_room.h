// The room a plot's value labels may take, kept as a grid over the plot
// window so that placing a label costs a few cell look-ups whatever the
// size of the model: the boxes taken (labels placed, the caption strip, the
// triads, the symbols and the legend), the lines drawn (each member's axis
// and diagram, the element marks, the contour pieces in their width) and,
// for each line, the member it belongs to.
//
// Coordinates are the plot's logical pixels (y downward).
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/canvas.h"

namespace results {

// True when boxes a and b (right and bottom exclusive) share a pixel.
bool Overlap(const gfx::Rect& a, const gfx::Rect& b);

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
    // Room made at once for about `lines` lines: a large plot's first pass
    // does not grow its lists step by step.
    void Reserve(std::size_t lines);
    // Makes ready, once for a window of `size` pixels, the memory the
    // raster takes (written through, so that the system has it in hand):
    // the first plot laid out at that size costs what a later one does.
    // What the room holds stays.
    void Prepare(gfx::Size size);
    // Makes the lines gathered since the last call readable.
    void Freeze();
    // True when a line passes within margin pixels of box.
    bool CrossesLine(const gfx::Rect& box, int margin) const;
    // True when point p is nearer a line of member owner than any line of
    // another member, and by kTie pixels or more than a line of a member
    // that does not meet it (lines of no member do not count): a label as
    // near two members apart reads as either's.
    static constexpr double kTie = 2.0;
    bool NearestIs(gfx::Point p, std::int32_t owner) const;
    // True when box lies nearer (by the gap from its nearest pixel) a line of
    // member owner than a line of any member that does not meet it, and no
    // nearer a line of one that does (at a joint of the two, as near both):
    // a label's edge as near another member's diagram as its own reads as
    // that member's.
    bool NearestToBox(const gfx::Rect& box, std::int32_t owner) const;
    // True when a corner of box lies within distance pixels of a line of
    // member owner.
    bool CornerNear(const gfx::Rect& box, std::int32_t owner, int distance) const;
    // True when no end of a line of another member (a node, a point of its
    // diagram) lies nearer box than the point the box labels, anchor: a
    // label that stands by another member's joint reads as that member's.
    // An end that lies on a line of owner (a joint the two share) does not
    // count.
    bool NoNearerPoint(const gfx::Rect& box, gfx::Point anchor, std::int32_t owner) const;
    // False when no square of kBlock x kBlock pixels wholly inside region
    // is clear of every line. A box at least 2 * kBlock - 1 pixels each way
    // holds such a square whole, so when this is false no box of that size
    // within region is clear of the lines: a label whose every place lies
    // in region is given up at once.
    static constexpr int kBlock = 6;
    bool HasClearSquare(const gfx::Rect& region) const;
    // False when no box of width x height pixels wholly inside region is
    // clear of every line: such a box holds whole a rectangle of squares
    // of kBlock x kBlock pixels, (width + 1) / kBlock - 1 across and
    // (height + 1) / kBlock - 1 down, each clear, and none is found in
    // region. (True when the box is too small to hold a square.) A label
    // whose every place with its line margin lies in region and has that
    // size is given up at once when this is false.
    bool HasClearBox(const gfx::Rect& region, int width, int height) const;

private:
    struct Line {
        gfx::Point a, b;
        int width = 1;
        std::int32_t owner = 0;
    };
    class Meeting;
    // Cell ranges over area_ of a box, clamped; false when it lies outside.
    bool Cells(const gfx::Rect& box, int& c0, int& r0, int& c1, int& r1) const;
    // The indices into lines_ of member owner's lines (none for no member).
    std::span<const std::int32_t> LinesOf(std::int32_t owner) const;
    // True when p lies within sqrt(distance2) pixels of a line of owner.
    bool NearLineOf(gfx::Point p, std::int32_t owner, double distance2) const;
    // Calls visit(line) for each line of a member other than owner listed in
    // the cells box covers, until it returns false; false then.
    template <class Visit>
    bool EachOtherLineIn(const gfx::Rect& box, std::int32_t owner, Visit visit) const;

    gfx::Rect area_;
    int cell_ = 16, cols_ = 0, rows_ = 0;
    std::vector<gfx::Rect> boxes_;
    std::vector<std::vector<std::int32_t>> boxCells_;  // by cell: indices into boxes_

    std::vector<Line> lines_;
    bool frozen_ = true;
    // The pixels the lines cover, counted by summed areas over a raster of
    // scale_ x scale_ pixel cells: a box is tested in four look-ups.
    int scale_ = 1, rasterW_ = 0, rasterH_ = 0;
    std::vector<std::uint32_t> sums_;   // (rasterW_ + 1) x (rasterH_ + 1)
    std::vector<std::uint64_t> taken_;  // a bit a raster cell, rows of whole words
    int blocksW_ = 0, blocksH_ = 0;
    std::vector<std::uint32_t> freeSums_;   // (blocksW_ + 1) x (blocksH_ + 1): squares clear of lines
    std::vector<std::uint16_t> clearRuns_;  // blocksW_ x blocksH_: clear squares in a row ending at each
    // For each shape of clear rectangle asked for since the last Freeze
    // (squares across and down): the rectangles of it that end at each
    // square, counted by summed areas ((blocksW_ + 1) x (blocksH_ + 1)).
    // The labels of a plot come in a few sizes.
    struct ClearShape {
        int across = 0, down = 0;
        std::vector<std::uint32_t> sums;
    };
    mutable std::vector<ClearShape> shapes_;
    const ClearShape& ShapeOf(int across, int down) const;
    // Lists by cell and by member, each kept as one run of indices into
    // lines_ with the start of every list (list k is [start[k], start[k + 1])):
    // a frame of many thousand members allocates nothing per list.
    std::vector<std::int32_t> cellStart_, cellLines_;                // by cell: lines of a member
    std::vector<std::int32_t> ownStart_, ownLines_;                  // by member: its lines
    std::vector<std::pair<std::int32_t, std::int32_t>> cellOfLine_;  // (cell, line) gathered by Freeze
    // The size the raster's memory was made ready for (Prepare).
    gfx::Size prepared_{0, 0};
};

// Inline: a plot of a large model draws some hundred thousand lines.
inline void LabelRoom::AddLine(gfx::Point a, gfx::Point b, int width, std::int32_t owner)
{
    lines_.push_back({a, b, std::max(1, width), owner});
    frozen_ = false;
}

// Inline: a label tries many places, and most fail here.
inline bool LabelRoom::CrossesLine(const gfx::Rect& box, int margin) const
{
    if (sums_.empty()) {
        return false;
    }
    const int left = std::max(box.left - margin, area_.left) - area_.left;
    const int top = std::max(box.top - margin, area_.top) - area_.top;
    const int right = std::min(box.right + margin, area_.right) - area_.left;  // exclusive
    const int bottom = std::min(box.bottom + margin, area_.bottom) - area_.top;
    if (right <= left || bottom <= top) {
        return false;
    }
    std::size_t x0 = std::size_t(left), y0 = std::size_t(top), x1 = std::size_t(right),
                y1 = std::size_t(bottom);
    if (scale_ != 1) {
        x0 = std::size_t(left / scale_);
        y0 = std::size_t(top / scale_);
        x1 = std::size_t(std::min(rasterW_, (right - 1) / scale_ + 1));
        y1 = std::size_t(std::min(rasterH_, (bottom - 1) / scale_ + 1));
    }
    const std::size_t stride = std::size_t(rasterW_) + 1;
    const std::uint32_t n =
        sums_[y1 * stride + x1] - sums_[y0 * stride + x1] - sums_[y1 * stride + x0] + sums_[y0 * stride + x0];
    return n > 0;
}

}  // namespace results
