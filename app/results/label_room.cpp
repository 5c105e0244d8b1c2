#include "app/results/label_room.h"

#include <algorithm>
#include <cmath>

namespace results {

namespace {

bool Overlap(const gfx::Rect& a, const gfx::Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The square of the distance from p to the segment a-b.
double Distance2(double px, double py, gfx::Point a, gfx::Point b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - px, ey = a.y + t * dy - py;
    return ex * ex + ey * ey;
}

// The part of segment (x0, y0)-(x1, y1) within [left, right] x [top,
// bottom]; false when none of it is.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double left, double top, double right,
                 double bottom)
{
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
        if (t0 > t1) {
            return false;
        }
    }
    const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = ax;
    y0 = ay;
    return true;
}

}  // namespace

void LabelRoom::Reset(const gfx::Rect& area, int cellSize)
{
    area_ = area.Normalised();
    cell_ = std::max(4, cellSize);
    cols_ = std::max(1, (area_.right - area_.left + cell_ - 1) / cell_);
    rows_ = std::max(1, (area_.bottom - area_.top + cell_ - 1) / cell_);
    boxes_.clear();
    boxCells_.assign(std::size_t(cols_) * std::size_t(rows_), {});
    lines_.clear();
    frozen_ = false;
    sums_.clear();
    lineCells_.clear();
    ownLines_.clear();
}

bool LabelRoom::Cells(const gfx::Rect& box, int& c0, int& r0, int& c1, int& r1) const
{
    if (box.right <= area_.left || box.left >= area_.right || box.bottom <= area_.top ||
        box.top >= area_.bottom || box.Empty()) {
        return false;
    }
    c0 = std::max(0, (box.left - area_.left) / cell_);
    r0 = std::max(0, (box.top - area_.top) / cell_);
    c1 = std::min(cols_ - 1, (box.right - 1 - area_.left) / cell_);
    r1 = std::min(rows_ - 1, (box.bottom - 1 - area_.top) / cell_);
    return true;
}

void LabelRoom::Take(const gfx::Rect& box)
{
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    if (!Cells(box, c0, r0, c1, r1)) {
        return;
    }
    const auto index = std::int32_t(boxes_.size());
    boxes_.push_back(box);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            boxCells_[std::size_t(r) * std::size_t(cols_) + std::size_t(c)].push_back(index);
        }
    }
}

bool LabelRoom::Free(const gfx::Rect& box, int gapX, int gapY) const
{
    const gfx::Rect wide{box.left - gapX, box.top - gapY, box.right + gapX, box.bottom + gapY};
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    if (!Cells(wide, c0, r0, c1, r1)) {
        return true;
    }
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            for (const std::int32_t i : boxCells_[std::size_t(r) * std::size_t(cols_) + std::size_t(c)]) {
                if (Overlap(wide, boxes_[std::size_t(i)])) {
                    return false;
                }
            }
        }
    }
    return true;
}

void LabelRoom::AddLine(gfx::Point a, gfx::Point b, int width, std::int32_t owner)
{
    lines_.push_back({a, b, std::max(1, width), owner});
    frozen_ = false;
}

void LabelRoom::Freeze()
{
    if (frozen_) {
        return;
    }
    frozen_ = true;
    const int w = std::max(1, area_.right - area_.left), h = std::max(1, area_.bottom - area_.top);
    // A raster of at most some four million cells, whatever the page.
    scale_ = std::max(1, int(std::ceil(std::sqrt(double(w) * double(h) / 4.0E6))));
    rasterW_ = (w + scale_ - 1) / scale_;
    rasterH_ = (h + scale_ - 1) / scale_;
    std::vector<std::uint8_t> taken(std::size_t(rasterW_) * std::size_t(rasterH_), 0);
    lineCells_.assign(std::size_t(cols_) * std::size_t(rows_), {});
    ownLines_.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        const int half = (l.width - 1) / 2;
        double x0 = l.a.x, y0 = l.a.y, x1 = l.b.x, y1 = l.b.y;
        if (l.owner > 0) {
            if (std::size_t(l.owner) >= ownLines_.size()) {
                ownLines_.resize(std::size_t(l.owner) + 1);
            }
            ownLines_[std::size_t(l.owner)].push_back(std::int32_t(i));
        }
        if (!ClipSegment(x0, y0, x1, y1, area_.left - half, area_.top - half, area_.right - 1 + half,
                         area_.bottom - 1 + half)) {
            continue;
        }
        const double steps = std::max({std::fabs(x1 - x0), std::fabs(y1 - y0), 1.0});
        for (double k = 0; k <= steps; k += 1) {
            const int px = int(std::lround(x0 + (x1 - x0) * k / steps)) - area_.left;
            const int py = int(std::lround(y0 + (y1 - y0) * k / steps)) - area_.top;
            const int rx0 = std::max(0, (px - half) / scale_),
                      rx1 = std::min(rasterW_ - 1, (px + half) / scale_);
            const int ry0 = std::max(0, (py - half) / scale_),
                      ry1 = std::min(rasterH_ - 1, (py + half) / scale_);
            for (int ry = ry0; ry <= ry1; ++ry) {
                for (int rx = rx0; rx <= rx1; ++rx) {
                    taken[std::size_t(ry) * std::size_t(rasterW_) + std::size_t(rx)] = 1;
                }
            }
        }
        // The member's lines by cell, those beyond the window in its border
        // cells: a label near the edge may stand nearer a line past it.
        if (l.owner <= 0) {
            continue;
        }
        double cx0 = l.a.x, cy0 = l.a.y, cx1 = l.b.x, cy1 = l.b.y;
        if (!ClipSegment(cx0, cy0, cx1, cy1, area_.left - w, area_.top - h, area_.right + w,
                         area_.bottom + h)) {
            continue;
        }
        const double span = std::max({std::fabs(cx1 - cx0), std::fabs(cy1 - cy0), 1.0});
        const double step = std::max(1.0, cell_ / 2.0);
        int lastCell = -1;
        for (double k = 0; k <= span + step; k += step) {
            const double t = std::min(k, span) / span;
            const int px = int(std::floor(cx0 + (cx1 - cx0) * t)) - area_.left;
            const int py = int(std::floor(cy0 + (cy1 - cy0) * t)) - area_.top;
            const int c = std::clamp(px / cell_ - (px < 0 ? 1 : 0), 0, cols_ - 1);
            const int r = std::clamp(py / cell_ - (py < 0 ? 1 : 0), 0, rows_ - 1);
            const int cell = r * cols_ + c;
            if (cell != lastCell) {
                std::vector<std::int32_t>& list = lineCells_[std::size_t(cell)];
                if (list.empty() || list.back() != std::int32_t(i)) {
                    list.push_back(std::int32_t(i));
                }
                lastCell = cell;
            }
        }
    }
    const std::size_t stride = std::size_t(rasterW_) + 1;
    sums_.assign(stride * (std::size_t(rasterH_) + 1), 0);
    for (int y = 0; y < rasterH_; ++y) {
        std::uint32_t run = 0;
        for (int x = 0; x < rasterW_; ++x) {
            run += taken[std::size_t(y) * std::size_t(rasterW_) + std::size_t(x)];
            sums_[(std::size_t(y) + 1) * stride + std::size_t(x) + 1] =
                sums_[std::size_t(y) * stride + std::size_t(x) + 1] + run;
        }
    }
}

bool LabelRoom::CrossesLine(const gfx::Rect& box, int margin) const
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
    const std::size_t x0 = std::size_t(left / scale_), y0 = std::size_t(top / scale_);
    const std::size_t x1 = std::size_t(std::min(rasterW_, (right - 1) / scale_ + 1));
    const std::size_t y1 = std::size_t(std::min(rasterH_, (bottom - 1) / scale_ + 1));
    const std::size_t stride = std::size_t(rasterW_) + 1;
    const std::uint32_t n =
        sums_[y1 * stride + x1] - sums_[y0 * stride + x1] - sums_[y1 * stride + x0] + sums_[y0 * stride + x0];
    return n > 0;
}

bool LabelRoom::NearestIs(gfx::Point p, std::int32_t owner) const
{
    if (owner <= 0 || std::size_t(owner) >= ownLines_.size() || ownLines_[std::size_t(owner)].empty()) {
        return true;
    }
    const double px = p.x, py = p.y;
    double own = 1E300;
    for (const std::int32_t i : ownLines_[std::size_t(owner)]) {
        own = std::min(own, Distance2(px, py, lines_[std::size_t(i)].a, lines_[std::size_t(i)].b));
    }
    const double reach = std::sqrt(own);
    const gfx::Rect round{int(std::floor(px - reach)), int(std::floor(py - reach)),
                          int(std::ceil(px + reach)) + 1, int(std::ceil(py + reach)) + 1};
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    if (!Cells(round, c0, r0, c1, r1)) {
        return true;
    }
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            for (const std::int32_t i : lineCells_[std::size_t(r) * std::size_t(cols_) + std::size_t(c)]) {
                const Line& l = lines_[std::size_t(i)];
                if (l.owner != owner && Distance2(px, py, l.a, l.b) < own - 1E-9) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace results
