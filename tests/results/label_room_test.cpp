// The room of a plot's labels: the pixels its lines cover and the member
// nearest a point, each against a plain count over the same lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/results/label_room.h"

namespace {

struct TestLine {
    gfx::Point a, b;
    int width;
};

// The pixels of a line as it is stepped: one a step along its longer side,
// each rounded half away from zero, each a square of the line's width.
std::set<std::pair<int, int>> Pixels(const TestLine& l)
{
    std::set<std::pair<int, int>> out;
    const double x0 = l.a.x, y0 = l.a.y, x1 = l.b.x, y1 = l.b.y;
    const double steps = std::max({std::fabs(x1 - x0), std::fabs(y1 - y0), 1.0});
    const int half = (l.width - 1) / 2;
    for (double k = 0; k <= steps; k += 1) {
        const int px = int(std::lround(x0 + (x1 - x0) * k / steps));
        const int py = int(std::lround(y0 + (y1 - y0) * k / steps));
        for (int dy = -half; dy <= half; ++dy) {
            for (int dx = -half; dx <= half; ++dx) {
                out.insert({px + dx, py + dy});
            }
        }
    }
    return out;
}

double Distance2(double px, double py, gfx::Point a, gfx::Point b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    const double ex = a.x + t * dx - px, ey = a.y + t * dy - py;
    return ex * ex + ey * ey;
}

// Members m1 and m2 meet where an end of a line of m2 lies on a line of m1
// (within a pixel and a half).
bool Meet(const std::vector<std::pair<TestLine, int>>& lines, int m1, int m2)
{
    for (const auto& [a, oa] : lines) {
        for (const auto& [b, ob] : lines) {
            if (oa == m1 && ob == m2 &&
                (Distance2(b.a.x, b.a.y, a.a, a.b) < 2.25 || Distance2(b.b.x, b.b.y, a.a, a.b) < 2.25)) {
                return true;
            }
        }
    }
    return false;
}

TEST(LabelRoom, EveryPixelALineSteppedThroughIsCrossedAndNoOther)
{
    // Lines wholly inside a window whose corner lies left of and above the
    // origin, as a plot's does.
    const gfx::Rect area{-120, -70, 121, 81};
    const struct {
        const char* name;
        TestLine line;
    } cases[] = {
        {"across", {{-100, 5}, {90, 5}, 1}},
        {"down", {{7, -60}, {7, 70}, 1}},
        {"shallow, to the right and up", {{-90, 40}, {100, -13}, 1}},
        {"shallow, to the left and down", {{50, -3}, {-77, 30}, 1}},
        {"steep", {{-3, -66}, {20, 75}, 1}},
        {"steep, to the left", {{33, 70}, {-8, -50}, 1}},
        {"diagonal through halves", {{-1, -1}, {-9, -4}, 1}},
        {"a point", {{11, 12}, {11, 12}, 1}},
        {"three wide", {{-50, -20}, {60, 9}, 3}},
        {"five wide, steep", {{0, -40}, {-9, 50}, 5}},
        {"two wide draws one", {{-20, 30}, {40, 31}, 2}},
        {"three wide, along the top border", {{-100, -71}, {100, -70}, 3}},
        {"five wide, down the right border", {{122, -60}, {119, 70}, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        results::LabelRoom room;
        room.Reset(area, 26);
        room.AddLine(c.line.a, c.line.b, c.line.width, 1);
        room.Freeze();
        const std::set<std::pair<int, int>> want = Pixels(c.line);
        int wrong = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const bool crossed = room.CrossesLine({x, y, x + 1, y + 1}, 0);
                if (crossed != (want.count({x, y}) != 0) && ++wrong <= 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y << (crossed ? " crossed" : " not crossed");
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(LabelRoom, TheNearestMemberIsTheOneWhoseLineIsNearest)
{
    // Many short lines of many members, some running past the window: at
    // every point the room names as its own member's, no other member's line
    // is nearer (nor within two pixels as near, for a member apart), and at
    // every other point one is.
    const gfx::Rect area{-200, -150, 200, 150};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(-260, 260), y(-200, 200), step(-40, 40), member(1, 30);
    std::vector<std::pair<TestLine, int>> lines;
    results::LabelRoom room;
    room.Reset(area, 26);
    for (int i = 0; i < 400; ++i) {
        const gfx::Point a{x(random), y(random)};
        const TestLine l{a, {a.x + step(random), a.y + step(random)}, 1};
        const int owner = member(random);
        lines.push_back({l, owner});
        room.AddLine(l.a, l.b, l.width, owner);
    }
    room.Freeze();
    // Members meet where an end of a line of one lies on a line of the other
    // (within a pixel and a half): there a point as near both reads as the
    // joint's; a point within two pixels as near a member apart reads as
    // either's.
    auto meet = [&](int m1, int m2) { return Meet(lines, m1, m2); };
    int wrong = 0;
    for (int py = area.top; py < area.bottom; py += 7) {
        for (int px = area.left; px < area.right; px += 5) {
            for (int owner = 1; owner <= 30; owner += 6) {
                double own = 1E300, other = 1E300;
                for (const auto& [l, o] : lines) {
                    if (o == owner) {
                        own = std::min(own, Distance2(px, py, l.a, l.b));
                    }
                }
                bool apartNear = false;
                for (const auto& [l, o] : lines) {
                    if (o == owner) {
                        continue;
                    }
                    const double d = Distance2(px, py, l.a, l.b);
                    other = std::min(other, d);
                    const double tie = std::sqrt(own) + results::LabelRoom::kTie;
                    apartNear = apartNear || (own < 1E300 && d < tie * tie - 1E-9 && !meet(owner, o));
                }
                const bool want = own == 1E300 || (!(other < own - 1E-9) && !apartNear);
                if (room.NearestIs({px, py}, owner) != want && ++wrong <= 3) {
                    ADD_FAILURE() << "point " << px << "," << py << " member " << owner << " want " << want
                                  << " own " << own << " other " << other;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The gap from segment a-b to the nearest pixel of box, 0 where it passes
// through one: the nearer of its ends to the box and the box's corners to it.
double Gap(gfx::Point a, gfx::Point b, const gfx::Rect& box)
{
    const double left = box.left, top = box.top, right = box.right - 1, bottom = box.bottom - 1;
    for (double k = 0; k <= 400; ++k) {
        const double x = a.x + (b.x - a.x) * k / 400, y = a.y + (b.y - a.y) * k / 400;
        if (x >= left && x <= right && y >= top && y <= bottom) {
            return 0;
        }
    }
    auto toBox = [&](gfx::Point p) {
        return std::hypot(std::max({left - p.x, 0.0, p.x - right}), std::max({top - p.y, 0.0, p.y - bottom}));
    };
    double d = std::min(toBox(a), toBox(b));
    for (const double x : {left, right}) {
        for (const double y : {top, bottom}) {
            d = std::min(d, std::sqrt(Distance2(x, y, a, b)));
        }
    }
    return d;
}

TEST(LabelRoom, ALabelsBoxIsNearerItsOwnMemberThanAnyOther)
{
    // Members of a few lines each, some meeting at joints: a box the room
    // gives member m stands nearer m's lines by its edge than any line of a
    // member apart, and no nearer the lines of a member meeting m; every
    // other box is refused.
    const gfx::Rect area{0, 0, 240, 180};
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(0, 240), y(0, 180), step(-50, 50), member(1, 8);
    std::vector<std::pair<TestLine, int>> lines;
    results::LabelRoom room;
    room.Reset(area, 24);
    gfx::Point joint{120, 90};
    for (int i = 0; i < 40; ++i) {
        // Every fourth line starts at the end of the line before: a joint.
        const gfx::Point a = i % 4 == 0 ? joint : gfx::Point{x(random), y(random)};
        const TestLine l{a, {a.x + step(random), a.y + step(random)}, 1};
        joint = l.b;
        const int owner = member(random);
        lines.push_back({l, owner});
        room.AddLine(l.a, l.b, l.width, owner);
    }
    room.Freeze();
    auto meet = [&](int m1, int m2) { return Meet(lines, m1, m2); };
    int wrong = 0, given = 0, refused = 0;
    for (const gfx::Size size : {gfx::Size{30, 12}, gfx::Size{9, 9}}) {
        for (int top = 0; top + size.cy <= area.bottom; top += 5) {
            for (int left = 0; left + size.cx <= area.right; left += 4) {
                const gfx::Rect box{left, top, left + size.cx, top + size.cy};
                // (A label never stands on a line.)
                if (std::any_of(lines.begin(), lines.end(),
                                [&](const auto& l) { return Gap(l.first.a, l.first.b, box) < 1.0; })) {
                    continue;
                }
                for (int owner = 1; owner <= 8; ++owner) {
                    double own = 1E300;
                    for (const auto& [l, o] : lines) {
                        own = o == owner ? std::min(own, Gap(l.a, l.b, box)) : own;
                    }
                    bool want = true;
                    for (const auto& [l, o] : lines) {
                        if (o != owner && own < 1E300) {
                            const double d = Gap(l.a, l.b, box);
                            want = want && !(d < own || (d <= own && !meet(owner, o)));
                        }
                    }
                    const bool got = room.NearestToBox(box, owner);
                    (got ? given : refused) += 1;
                    if (got != want && ++wrong <= 3) {
                        ADD_FAILURE() << "box " << left << "," << top << " " << size.cx << "x" << size.cy
                                      << " member " << owner << " want " << want << " own gap " << own;
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(given, 0);
    EXPECT_GT(refused, 0);
}

TEST(LabelRoom, ARegionWithoutAClearSquareHoldsNoClearLabel)
{
    // A label is given up at once when the region of all its places holds
    // no clear square, or no clear rectangle of squares that a box of its
    // size would hold whole: then no box of a label's size in it may be
    // clear.
    const gfx::Rect area{-150, -100, 150, 100};
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(-170, 170), y(-120, 120), step(-30, 30), size(11, 40);
    results::LabelRoom room;
    room.Reset(area, 26);
    for (int i = 0; i < 250; ++i) {
        const gfx::Point a{x(random), y(random)};
        room.AddLine(a, {a.x + step(random), a.y + step(random)}, 1 + i % 3, 1);
    }
    room.Freeze();
    int clear = 0, given = 0;
    for (int i = 0; i < 20000; ++i) {
        const gfx::Rect box{x(random), y(random), 0, 0};
        const gfx::Rect sized{box.left, box.top, box.left + size(random), box.top + size(random) / 2 + 6};
        if (sized.left < area.left || sized.top < area.top || sized.right > area.right ||
            sized.bottom > area.bottom || room.CrossesLine(sized, 0)) {
            continue;
        }
        ++clear;
        // The box itself, and a region round it.
        const int pad = i % 2 == 0 ? 0 : size(random);
        const gfx::Rect region{sized.left - pad, sized.top - pad, sized.right + pad, sized.bottom + pad};
        if (!room.HasClearSquare(region) && ++given <= 3) {
            ADD_FAILURE() << "box " << sized.left << "," << sized.top << " is clear";
        }
        // Nor is a box of its size given up in it, nor in the box alone.
        for (const gfx::Rect& in : {region, sized}) {
            if (!room.HasClearBox(in, sized.right - sized.left, sized.bottom - sized.top) && ++given <= 3) {
                ADD_FAILURE() << "box " << sized.left << "," << sized.top << " " << sized.right - sized.left
                              << "x" << sized.bottom - sized.top << " is clear";
            }
        }
    }
    EXPECT_GT(clear, 50);
    EXPECT_EQ(given, 0);

    // Two lines across a strip leave clear squares between them but no
    // box as tall as two squares: a label that tall is given up at once,
    // one a square tall is not.
    results::LabelRoom strip;
    strip.Reset({0, 0, 120, 40}, 26);
    strip.AddLine({0, 14}, {119, 14}, 1, 1);
    strip.AddLine({0, 26}, {119, 26}, 1, 2);
    strip.Freeze();
    const gfx::Rect region{10, 2, 110, 38};
    EXPECT_TRUE(strip.HasClearSquare(region));
    EXPECT_FALSE(strip.HasClearBox(region, 60, 20));
    EXPECT_TRUE(strip.HasClearBox(region, 60, 11));
}

}  // namespace

// Memory made ready for a larger window (a view enlarged)
// while a laid-out plot is still read: the room answers as before, and a
// plot laid out afterwards reads as in a room never made ready.
TEST(LabelRoom, MemoryMadeReadyKeepsWhatTheRoomHolds)
{
    const gfx::Rect area{0, 0, 300, 200};
    const std::vector<TestLine> lines = {{{10, 10}, {290, 190}, 1}, {{20, 180}, {280, 30}, 3}};
    const auto layOut = [&](results::LabelRoom& room) {
        room.Reset(area, 16);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            room.AddLine(lines[i].a, lines[i].b, lines[i].width, std::int32_t(i + 1));
        }
        room.Freeze();
    };
    const auto read = [&](const results::LabelRoom& room) {
        std::string out;
        for (int y = 0; y < 200; y += 7) {
            for (int x = 0; x < 300; x += 7) {
                const gfx::Rect box{x, y, x + 9, y + 5};
                out += room.CrossesLine(box, 1) ? 'x' : '.';
                out += room.NearestIs({x, y}, 1) ? '1' : '-';
                out += room.HasClearSquare(box) ? 's' : '_';
            }
        }
        return out;
    };
    results::LabelRoom plain, ready;
    layOut(plain);
    layOut(ready);
    const std::string before = read(plain);
    ready.Prepare({1600, 1000});
    EXPECT_EQ(read(ready), before) << "what the room held changed";
    layOut(ready);
    EXPECT_EQ(read(ready), before) << "a plot laid out afterwards";
}
