#include "app/results/label_room.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace results {

bool Overlap(const gfx::Rect& a, const gfx::Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

namespace {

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
    cellStart_.clear();
    cellLines_.clear();
    ownStart_.clear();
    ownLines_.clear();
}

namespace {

// The side of the raster's cells in pixels for a window of w x h pixels: at
// most some four million cells, whatever the page.
int RasterScale(int w, int h)
{
    return std::max(1, int(std::ceil(std::sqrt(double(w) * double(h) / 4.0E6))));
}

// Room for at least n elements in v's memory, written through; what v holds
// stays.
template <class T>
void Touch(std::vector<T>& v, std::size_t n)
{
    if (v.capacity() >= n) {
        return;
    }
    std::vector<T> grown;
    grown.reserve(n);
    grown.resize(n);
    grown.assign(v.begin(), v.end());
    v.swap(grown);
}

}  // namespace

void LabelRoom::Prepare(gfx::Size size)
{
    if (size.cx == prepared_.cx && size.cy == prepared_.cy) {
        return;
    }
    prepared_ = size;
    const int w = std::max(1, size.cx), h = std::max(1, size.cy);
    const int scale = RasterScale(w, h);
    const std::size_t rw = std::size_t((w + scale - 1) / scale), rh = std::size_t((h + scale - 1) / scale);
    const std::size_t blocks = (rw / kBlock + 1) * (rh / kBlock + 1);
    Touch(taken_, (rw + 63) / 64 * rh);
    Touch(sums_, (rw + 1) * (rh + 1));
    Touch(freeSums_, blocks);
    Touch(clearRuns_, blocks);
}

void LabelRoom::Reserve(std::size_t lines)
{
    lines_.reserve(lines);
    cellOfLine_.reserve(2 * lines);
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

namespace {

// Lists by key of the (key, index) pairs that each(visit) gives, calling
// visit(key, index) for each, kept as one run of indices in the order given
// with the start of each key's list. each is called twice (to count, then to
// list), so that the pairs need not be kept.
template <class Each>
void ListsByKey(Each each, std::size_t keys, std::vector<std::int32_t>& start,
                std::vector<std::int32_t>& items)
{
    start.assign(keys + 1, 0);
    each([&](std::int32_t key, std::int32_t) { ++start[std::size_t(key) + 1]; });
    for (std::size_t k = 0; k < keys; ++k) {
        start[k + 1] += start[k];
    }
    items.resize(std::size_t(start[keys]));
    std::vector<std::int32_t> next(start.begin(), start.end() - 1);
    each([&](std::int32_t key, std::int32_t item) { items[std::size_t(next[std::size_t(key)]++)] = item; });
}

}  // namespace

void LabelRoom::Freeze()
{
    if (frozen_) {
        return;
    }
    frozen_ = true;
    const int w = std::max(1, area_.right - area_.left), h = std::max(1, area_.bottom - area_.top);
    // A raster of at most some four million cells, whatever the page.
    scale_ = RasterScale(w, h);
    rasterW_ = (w + scale_ - 1) / scale_;
    rasterH_ = (h + scale_ - 1) / scale_;
    // The pixels taken are marked in a bit raster (small enough to stay in
    // the processor's cache while lines cross it at random), then summed.
    const std::size_t words = (std::size_t(rasterW_) + 63) / 64;
    taken_.assign(words * std::size_t(rasterH_), 0);
    auto mark = [&](int rx, int ry) {
        taken_[std::size_t(ry) * words + std::size_t(rx) / 64] |= std::uint64_t(1) << (unsigned(rx) % 64);
    };
    // Cells rx0..rx1 of row ry, a word at a time.
    auto markRun = [&](int ry, int rx0, int rx1) {
        std::uint64_t* row = &taken_[std::size_t(ry) * words];
        for (int rx = rx0; rx <= rx1;) {
            const unsigned bit = unsigned(rx) % 64;
            const int n = std::min(rx1 - rx + 1, int(64 - bit));
            const std::uint64_t ones = n == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << unsigned(n)) - 1;
            row[unsigned(rx) / 64] |= ones << bit;
            rx += n;
        }
    };
    cellOfLine_.clear();
    // Each member's lines are listed after the pass straight from lines_: a
    // list of (member, line) pairs as long as the lines would be memory
    // written for nothing, and memory first written costs most in the first
    // labelled plot of a session.
    std::int32_t members = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        const int half = (l.width - 1) / 2;
        double x0 = l.a.x, y0 = l.a.y, x1 = l.b.x, y1 = l.b.y;
        if (l.owner > 0) {
            members = std::max(members, l.owner);
        }
        auto cover = [&](int px, int py) {
            px -= area_.left;
            py -= area_.top;
            if (scale_ == 1 && half == 0) {
                if (px >= 0 && px < rasterW_ && py >= 0 && py < rasterH_) {
                    mark(px, py);
                }
                return;
            }
            const int rx0 = std::max(0, (px - half) / scale_),
                      rx1 = std::min(rasterW_ - 1, (px + half) / scale_);
            const int ry0 = std::max(0, (py - half) / scale_),
                      ry1 = std::min(rasterH_ - 1, (py + half) / scale_);
            // A wide line's square, a run a row.
            for (int ry = ry0; ry <= ry1; ++ry) {
                markRun(ry, rx0, rx1);
            }
        };
        const int lo[2] = {area_.left - half, area_.top - half};
        const int hi[2] = {area_.right - 1 + half, area_.bottom - 1 + half};
        const bool inside = l.a.x >= lo[0] && l.a.x <= hi[0] && l.b.x >= lo[0] && l.b.x <= hi[0] &&
                            l.a.y >= lo[1] && l.a.y <= hi[1] && l.b.y >= lo[1] && l.b.y <= hi[1];
        if (inside) {
            // Wholly inside: the same pixels stepped in whole numbers. Each
            // coordinate is c0 + q + r / steps (0 <= r < steps), rounded half
            // away from zero.
            const int dx = l.b.x - l.a.x, dy = l.b.y - l.a.y;
            const int steps = std::max({std::abs(dx), std::abs(dy), 1});
            int qx = l.a.x, rx = 0, qy = l.a.y, ry = 0;
            // Without branches: a line's carries come at no pattern the
            // processor could guess.
            auto rounded = [steps](int q, int r) {
                return q + int((2 * r > steps) | ((2 * r == steps) & (q >= 0)));
            };
            auto advance = [steps](int& q, int& r, int d) {
                r += d;
                const int up = int(r >= steps), down = int(r < 0);
                r += (down - up) * steps;
                q += up - down;
            };
            // The pixels x0..x1, y0..y1 (of the plot) each with its square
            // of the line's width, in the raster.
            auto markRect = [&](int xa, int ya, int xb, int yb) {
                const int rx0 = std::max(0, xa - half - area_.left),
                          rx1 = std::min(rasterW_ - 1, xb + half - area_.left);
                const int ry0 = std::max(0, ya - half - area_.top),
                          ry1 = std::min(rasterH_ - 1, yb + half - area_.top);
                for (int r = ry0; r <= ry1; ++r) {
                    markRun(r, rx0, rx1);
                }
            };
            if (scale_ == 1 && std::abs(dx) >= std::abs(dy)) {
                // Across: x steps by one, and the pixels of each row are
                // marked as one run.
                const int sx = dx > 0 ? 1 : dx < 0 ? -1 : 0;
                int from = l.a.x, row = l.a.y;
                for (int k = 1; k <= steps; ++k) {
                    advance(qy, ry, dy);
                    const int y = rounded(qy, ry);
                    if (y != row) {
                        const int to = l.a.x + sx * (k - 1);
                        markRect(std::min(from, to), row, std::max(from, to), row);
                        from = to + sx;
                        row = y;
                    }
                }
                markRect(std::min(from, l.b.x), row, std::max(from, l.b.x), row);
            } else if (scale_ == 1 && half == 0) {
                // Down, one pixel wide: y steps by one.
                const int sy = dy > 0 ? 1 : -1;
                for (int k = 0; k <= steps; ++k) {
                    mark(rounded(qx, rx) - area_.left, l.a.y + sy * k - area_.top);
                    advance(qx, rx, dx);
                }
            } else if (scale_ == 1) {
                // Down and wide: the pixels of each column as one run.
                const int sy = dy > 0 ? 1 : -1;
                int from = l.a.y, col = l.a.x;
                for (int k = 1; k <= steps; ++k) {
                    advance(qx, rx, dx);
                    const int x = rounded(qx, rx);
                    if (x != col) {
                        const int to = l.a.y + sy * (k - 1);
                        markRect(col, std::min(from, to), col, std::max(from, to));
                        from = to + sy;
                        col = x;
                    }
                }
                markRect(col, std::min(from, l.b.y), col, std::max(from, l.b.y));
            } else {
                for (int k = 0; k <= steps; ++k) {
                    cover(rounded(qx, rx), rounded(qy, ry));
                    advance(qx, rx, dx);
                    advance(qy, ry, dy);
                }
            }
        } else if (ClipSegment(x0, y0, x1, y1, lo[0], lo[1], hi[0], hi[1])) {
            // The part within the window; a line wholly past it covers
            // nothing, but still counts for the nearest member below.
            const double steps = std::max({std::fabs(x1 - x0), std::fabs(y1 - y0), 1.0});
            const double dx = x1 - x0, dy = y1 - y0;
            for (double k = 0; k <= steps; k += 1) {
                cover(int(std::lround(x0 + dx * k / steps)), int(std::lround(y0 + dy * k / steps)));
            }
        }
        // The member's lines by cell, those beyond the window in its border
        // cells: a label near the edge may stand nearer a line past it.
        if (l.owner <= 0) {
            continue;
        }
        if (inside) {
            // A line within one cell is listed there alone.
            const int c = (l.a.x - area_.left) / cell_, r = (l.a.y - area_.top) / cell_;
            if ((l.b.x - area_.left) / cell_ == c && (l.b.y - area_.top) / cell_ == r) {
                cellOfLine_.emplace_back(std::min(r, rows_ - 1) * cols_ + std::min(c, cols_ - 1),
                                         std::int32_t(i));
                continue;
            }
        }
        double cx0 = l.a.x, cy0 = l.a.y, cx1 = l.b.x, cy1 = l.b.y;
        if (!inside && !ClipSegment(cx0, cy0, cx1, cy1, area_.left - w, area_.top - h, area_.right + w,
                                    area_.bottom + h)) {
            continue;
        }
        // Every cell the line passes through, column by column: the rows
        // between where it enters the column and where it leaves.
        const double x0r = cx0 - area_.left, y0r = cy0 - area_.top;
        const double x1r = cx1 - area_.left, y1r = cy1 - area_.top;
        const auto column = [&](double v) { return std::clamp(int(std::floor(v / cell_)), 0, cols_ - 1); };
        const auto row = [&](double v) { return std::clamp(int(std::floor(v / cell_)), 0, rows_ - 1); };
        const double xLo = std::min(x0r, x1r), xHi = std::max(x0r, x1r);
        for (int c = column(xLo), last = column(xHi); c <= last; ++c) {
            double ya = y0r, yb = y1r;
            if (x1r != x0r) {
                // The part within the column (the border columns reach past
                // the window).
                const double a = c == 0 ? xLo : std::max(xLo, double(c) * cell_);
                const double b = c == cols_ - 1 ? xHi : std::min(xHi, double(c + 1) * cell_);
                const double slope = (y1r - y0r) / (x1r - x0r);
                ya = y0r + (a - x0r) * slope;
                yb = y0r + (b - x0r) * slope;
            }
            for (int r = row(std::min(ya, yb)), end = row(std::max(ya, yb)); r <= end; ++r) {
                cellOfLine_.emplace_back(r * cols_ + c, std::int32_t(i));
            }
        }
    }
    ListsByKey(
        [this](auto visit) {
            for (const auto& [cell, line] : cellOfLine_) {
                visit(cell, line);
            }
        },
        std::size_t(cols_) * std::size_t(rows_), cellStart_, cellLines_);
    ListsByKey(
        [this](auto visit) {
            for (std::size_t i = 0; i < lines_.size(); ++i) {
                if (lines_[i].owner > 0) {
                    visit(lines_[i].owner, std::int32_t(i));
                }
            }
        },
        std::size_t(members) + 1, ownStart_, ownLines_);
    const std::size_t stride = std::size_t(rasterW_) + 1;
    sums_.resize(stride * (std::size_t(rasterH_) + 1));
    std::fill_n(sums_.begin(), stride, 0);
    for (int y = 0; y < rasterH_; ++y) {
        std::uint32_t run = 0;
        std::uint32_t* row = &sums_[(std::size_t(y) + 1) * stride];
        const std::uint32_t* above = &sums_[std::size_t(y) * stride];
        const std::uint64_t* bits = &taken_[std::size_t(y) * words];
        row[0] = 0;
        for (int x = 0; x < rasterW_; ++x) {
            run += std::uint32_t(bits[unsigned(x) / 64] >> (unsigned(x) % 64)) & 1u;
            row[x + 1] = above[x + 1] + run;
        }
    }
    // The squares of kBlock x kBlock raster cells that no line crosses,
    // counted by summed areas (a square past the raster's edge counts as
    // crossed).
    blocksW_ = rasterW_ / kBlock;
    blocksH_ = rasterH_ / kBlock;
    const std::size_t blockStride = std::size_t(blocksW_) + 1;
    freeSums_.assign(blockStride * (std::size_t(blocksH_) + 1), 0);
    clearRuns_.assign(std::size_t(blocksW_) * std::size_t(blocksH_), 0);
    shapes_.clear();
    for (int by = 0; by < blocksH_; ++by) {
        std::uint32_t run = 0;
        std::uint16_t clearRun = 0;
        const std::size_t y0 = std::size_t(by) * kBlock, y1 = y0 + kBlock;
        for (int bx = 0; bx < blocksW_; ++bx) {
            const std::size_t x0 = std::size_t(bx) * kBlock, x1 = x0 + kBlock;
            const std::uint32_t lines = sums_[y1 * stride + x1] - sums_[y0 * stride + x1] -
                                        sums_[y1 * stride + x0] + sums_[y0 * stride + x0];
            run += lines == 0 ? 1 : 0;
            clearRun = lines == 0 ? std::uint16_t(std::min(clearRun + 1, 0xFFFF)) : std::uint16_t(0);
            clearRuns_[std::size_t(by) * std::size_t(blocksW_) + std::size_t(bx)] = clearRun;
            freeSums_[(std::size_t(by) + 1) * blockStride + std::size_t(bx) + 1] =
                freeSums_[std::size_t(by) * blockStride + std::size_t(bx) + 1] + run;
        }
    }
}

bool LabelRoom::HasClearSquare(const gfx::Rect& region) const
{
    if (sums_.empty() || scale_ != 1) {
        return true;  // not counted: any box may be clear
    }
    // The squares wholly inside the region (and the window).
    const int left = std::max(region.left, area_.left) - area_.left;
    const int top = std::max(region.top, area_.top) - area_.top;
    const int right = std::min(region.right, area_.right) - area_.left;  // exclusive
    const int bottom = std::min(region.bottom, area_.bottom) - area_.top;
    const int bx0 = (left + kBlock - 1) / kBlock, by0 = (top + kBlock - 1) / kBlock;
    const int bx1 = std::min(blocksW_, right / kBlock), by1 = std::min(blocksH_, bottom / kBlock);
    if (bx1 <= bx0 || by1 <= by0) {
        return false;
    }
    const std::size_t stride = std::size_t(blocksW_) + 1;
    const auto at = [&](int bx, int by) { return freeSums_[std::size_t(by) * stride + std::size_t(bx)]; };
    return at(bx1, by1) - at(bx0, by1) - at(bx1, by0) + at(bx0, by0) > 0;
}

const LabelRoom::ClearShape& LabelRoom::ShapeOf(int across, int down) const
{
    for (const ClearShape& shape : shapes_) {
        if (shape.across == across && shape.down == down) {
            return shape;
        }
    }
    ClearShape shape{across, down, {}};
    const std::size_t stride = std::size_t(blocksW_) + 1;
    shape.sums.assign(stride * (std::size_t(blocksH_) + 1), 0);
    // Down each column, the rows in a run whose row of clear squares ending
    // there is `across` long.
    std::vector<int> rows(std::size_t(blocksW_), 0);
    for (int by = 0; by < blocksH_; ++by) {
        std::uint32_t run = 0;
        const std::uint16_t* runs = &clearRuns_[std::size_t(by) * std::size_t(blocksW_)];
        std::uint32_t* row = &shape.sums[(std::size_t(by) + 1) * stride];
        const std::uint32_t* above = &shape.sums[std::size_t(by) * stride];
        for (int bx = 0; bx < blocksW_; ++bx) {
            int& r = rows[std::size_t(bx)];
            r = runs[bx] >= across ? r + 1 : 0;
            run += r >= down ? 1 : 0;
            row[bx + 1] = above[bx + 1] + run;
        }
    }
    shapes_.push_back(std::move(shape));
    return shapes_.back();
}

bool LabelRoom::HasClearBox(const gfx::Rect& region, int width, int height) const
{
    // The squares a box holds whole, wherever it stands.
    const int across = (width + 1) / kBlock - 1, down = (height + 1) / kBlock - 1;
    if (sums_.empty() || scale_ != 1 || across < 1 || down < 1) {
        return true;  // not counted: any box may be clear
    }
    const int left = std::max(region.left, area_.left) - area_.left;
    const int top = std::max(region.top, area_.top) - area_.top;
    const int right = std::min(region.right, area_.right) - area_.left;  // exclusive
    const int bottom = std::min(region.bottom, area_.bottom) - area_.top;
    // The squares wholly inside the region; a rectangle of them ends at a
    // square `across` - 1 right of its first column and `down` - 1 below
    // its first row.
    const int bx0 = (left + kBlock - 1) / kBlock + across - 1, by0 = (top + kBlock - 1) / kBlock + down - 1;
    const int bx1 = std::min(blocksW_, right / kBlock), by1 = std::min(blocksH_, bottom / kBlock);
    if (bx1 <= bx0 || by1 <= by0) {
        return false;
    }
    const ClearShape& shape = ShapeOf(across, down);
    const std::size_t stride = std::size_t(blocksW_) + 1;
    const auto at = [&](int bx, int by) { return shape.sums[std::size_t(by) * stride + std::size_t(bx)]; };
    return at(bx1, by1) - at(bx0, by1) - at(bx1, by0) + at(bx0, by0) > 0;
}

namespace {

// The distance from p to the nearest pixel of box.
double Distance(gfx::Point p, const gfx::Rect& box)
{
    const double dx = std::max({double(box.left) - p.x, 0.0, double(p.x) - (box.right - 1)});
    const double dy = std::max({double(box.top) - p.y, 0.0, double(p.y) - (box.bottom - 1)});
    return std::sqrt(dx * dx + dy * dy);
}

// The distance from the segment a-b to the nearest pixel of box (0 where it
// passes through one).
double Distance(gfx::Point a, gfx::Point b, const gfx::Rect& box)
{
    const double left = box.left, top = box.top, right = box.right - 1, bottom = box.bottom - 1;
    double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
    if (ClipSegment(x0, y0, x1, y1, left, top, right, bottom)) {
        return 0;
    }
    double d2 = std::min(Distance(a, box), Distance(b, box));
    d2 *= d2;
    for (const double x : {left, right}) {
        for (const double y : {top, bottom}) {
            d2 = std::min(d2, Distance2(x, y, a, b));
        }
    }
    return std::sqrt(d2);
}

}  // namespace

std::span<const std::int32_t> LabelRoom::LinesOf(std::int32_t owner) const
{
    if (owner <= 0 || std::size_t(owner) + 1 >= ownStart_.size()) {
        return {};
    }
    const auto from = std::size_t(ownStart_[std::size_t(owner)]);
    const auto to = std::size_t(ownStart_[std::size_t(owner) + 1]);
    return std::span<const std::int32_t>(ownLines_).subspan(from, to - from);
}

bool LabelRoom::CornerNear(const gfx::Rect& box, std::int32_t owner, int distance) const
{
    const double d2 = double(distance) * distance;
    for (const gfx::Point corner :
         {gfx::Point{box.left, box.top}, gfx::Point{box.right - 1, box.top},
          gfx::Point{box.left, box.bottom - 1}, gfx::Point{box.right - 1, box.bottom - 1}}) {
        if (NearLineOf(corner, owner, d2)) {
            return true;
        }
    }
    return false;
}

bool LabelRoom::NearLineOf(gfx::Point p, std::int32_t owner, double distance2) const
{
    return std::ranges::any_of(LinesOf(owner), [&](std::int32_t k) {
        const Line& l = lines_[std::size_t(k)];
        return Distance2(p.x, p.y, l.a, l.b) < distance2;
    });
}

template <class Visit>
bool LabelRoom::EachOtherLineIn(const gfx::Rect& box, std::int32_t owner, Visit visit) const
{
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    if (cellStart_.empty() || !Cells(box, c0, r0, c1, r1)) {
        return true;
    }
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cell = std::size_t(r) * std::size_t(cols_) + std::size_t(c);
            for (std::int32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
                const Line& l = lines_[std::size_t(cellLines_[std::size_t(k)])];
                if (l.owner != owner && !visit(l)) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool LabelRoom::NoNearerPoint(const gfx::Rect& box, gfx::Point anchor, std::int32_t owner) const
{
    const double own = Distance(anchor, box);
    if (owner <= 0 || own < 1.0) {
        return true;
    }
    const int reach = int(std::ceil(own));
    return EachOtherLineIn({box.left - reach, box.top - reach, box.right + reach, box.bottom + reach}, owner,
                           [&](const Line& l) {
                               // Half a pixel for the rounding of the points.
                               return std::ranges::none_of(std::array{l.a, l.b}, [&](gfx::Point p) {
                                   return Distance(p, box) < own - 0.5 && !NearLineOf(p, owner, 1.0);
                               });
                           });
}

// Whether member `other` meets `owner` (an end of one of its lines lies on
// one of owner's): each member is asked once, though many of its lines pass
// near.
class LabelRoom::Meeting {
public:
    Meeting(const LabelRoom& room, std::int32_t owner) : room_(room), owner_(owner) {}
    bool operator()(std::int32_t other)
    {
        for (std::size_t i = 0; i < count_; ++i) {
            if (known_[i].first == other) {
                return known_[i].second;
            }
        }
        const bool met = std::ranges::any_of(room_.LinesOf(other), [&](std::int32_t k) {
            const Line& b = room_.lines_[std::size_t(k)];
            return room_.NearLineOf(b.a, owner_, 2.25) || room_.NearLineOf(b.b, owner_, 2.25);
        });
        known_[next_] = {other, met};
        next_ = (next_ + 1) % known_.size();
        count_ = std::min(count_ + 1, known_.size());
        return met;
    }

private:
    const LabelRoom& room_;
    std::int32_t owner_;
    std::array<std::pair<std::int32_t, bool>, 8> known_{};
    std::size_t count_ = 0, next_ = 0;
};

bool LabelRoom::NearestIs(gfx::Point p, std::int32_t owner) const
{
    const std::span<const std::int32_t> mine = LinesOf(owner);
    if (mine.empty()) {
        return true;
    }
    const double px = p.x, py = p.y;
    double own = 1E300;
    for (const std::int32_t k : mine) {
        const Line& l = lines_[std::size_t(k)];
        own = std::min(own, Distance2(px, py, l.a, l.b));
    }
    // A point as near (within kTie pixels) a line of a member that does not
    // meet this one as its own line reads as either member's; at a joint of
    // the two it reads as the joint's.
    // A line nearer than the member's own, looked for first in the cells
    // around the point alone: far from its member a point (a box in open
    // room) most often has one there, and the whole round need not be read.
    const gfx::Rect close{p.x - cell_, p.y - cell_, p.x + cell_ + 1, p.y + cell_ + 1};
    if (!EachOtherLineIn(close, owner,
                         [&](const Line& l) { return !(Distance2(px, py, l.a, l.b) < own - 1E-9); })) {
        return false;
    }
    const double reach = std::sqrt(own) + kTie;
    const double within = reach * reach;
    Meeting meets(*this, owner);
    const gfx::Rect round{int(std::floor(px - reach)), int(std::floor(py - reach)),
                          int(std::ceil(px + reach)) + 1, int(std::ceil(py + reach)) + 1};
    return EachOtherLineIn(round, owner, [&](const Line& l) {
        const double d = Distance2(px, py, l.a, l.b);
        return !(d < own - 1E-9 || (d < within && !meets(l.owner)));
    });
}

bool LabelRoom::NearestToBox(const gfx::Rect& box, std::int32_t owner) const
{
    const std::span<const std::int32_t> mine = LinesOf(owner);
    if (mine.empty()) {
        return true;
    }
    double own = 1E300;
    for (const std::int32_t k : mine) {
        const Line& l = lines_[std::size_t(k)];
        own = std::min(own, Distance(l.a, l.b, box));
    }
    Meeting meets(*this, owner);
    const int reach = int(std::ceil(own)) + 1;
    return EachOtherLineIn({box.left - reach, box.top - reach, box.right + reach, box.bottom + reach}, owner,
                           [&](const Line& l) {
                               if (l.owner <= 0) {
                                   return true;  // an element's mark, a symbol: no member's
                               }
                               const double d = Distance(l.a, l.b, box);
                               return !(d < own || (d <= own && !meets(l.owner)));
                           });
}

}  // namespace results
