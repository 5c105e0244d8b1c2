// The figures a result plot shows against the values they stand for: the
// value labels of each member against its true extreme (the closed-form
// internal forces sampled densely by the generator), the caption's value
// among the labels, labels clear of each other and inside the window; and
// after a change of what a plot is worked out from (the results file, the
// case, a section, a fitting's factor, the number of points, the view), the
// next draw shows the new figures alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/model/store/pipe_params.h"
#include "app/results/line_diagrams.h"
#include "app/session/colour_scheme.h"
#include "common/model_names.h"
#include "result_redraw.h"

namespace {

using namespace results;
namespace fs = std::filesystem;
using results_testing::Generated;
using results_testing::GrowingLegendHost;
using results_testing::ResultRedraw;

// A value label as drawn: its text, number and box (logical pixels).
struct Label {
    std::string text;
    double value = 0;
    double unit = 0;  // one unit of the last digit shown
    gfx::Rect box;
    gfx::Point origin;  // the surface's top left corner in the box's pixels
    bool seen = true;   // wholly inside the clip region it was drawn in
};

// The number a label or caption shows at the start of `text`, and one unit
// of its last digit; false when it does not start with a number.
bool ReadFigure(const std::string& text, double& value, double& unit)
{
    const char* start = text.c_str();
    char* end = nullptr;
    value = std::strtod(start, &end);
    if (end == start) {
        return false;
    }
    const std::string number(start, std::size_t(end - start));
    const std::size_t e = number.find_first_of("Ee");
    const std::string mantissa = number.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : int(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::atoi(number.c_str() + e + 1);
    unit = std::pow(10.0, exponent - decimals);
    return true;
}

// The value labels of the picture: texts in the label colour that are a
// number and its unit (the caption line names its plot first); a number
// with its unit on the line under it reads as one label of the two lines.
std::vector<Label> Labels(const gfx::Recorder& canvas, gfx::Colour colour)
{
    std::vector<Label> out;
    const std::vector<gfx::Recorder::Entry> texts = canvas.OfKind("text");
    for (std::size_t k = 0; k < texts.size(); ++k) {
        gfx::Recorder::Entry e = texts[k];
        Label l;
        if (e.state.textColour != colour || !ReadFigure(e.text, l.value, l.unit)) {
            continue;
        }
        if (k + 1 < texts.size()) {
            const gfx::Recorder::Entry& under = texts[k + 1];
            double value = 0, unit = 0;
            const std::int32_t left = std::min(e.points[0].x, under.points[0].x);
            const std::int32_t right =
                std::max(e.points[0].x + e.extent.cx, under.points[0].x + under.extent.cx);
            if (under.state.textColour == colour && !ReadFigure(under.text, value, unit) &&
                under.points[0].y == e.points[0].y + e.extent.cy &&
                std::abs(2 * under.points[0].x + under.extent.cx - 2 * e.points[0].x - e.extent.cx) <= 2) {
                e.text += " " + under.text;
                e.points[0].x = left;
                e.extent = {right - left, e.extent.cy + under.extent.cy};
                ++k;
            }
        }
        // A redraw drawn twice over (the contours at the levels of their own
        // range) writes each label again in its place.
        if (std::any_of(out.begin(), out.end(), [&](const Label& o) {
                return o.text == e.text && o.box.left == e.points[0].x && o.box.top == e.points[0].y;
            })) {
            continue;
        }
        // The box the text covers as the canvas measured it when drawn.
        const gfx::Size size = e.extent;
        l.text = e.text;
        l.box = {e.points[0].x, e.points[0].y, e.points[0].x + size.cx, e.points[0].y + size.cy};
        l.origin = e.state.origin;
        if (const gfx::Canvas::Clip& c = e.state.clip; c.active) {
            const gfx::Point o = e.state.origin;
            const gfx::Rect d{l.box.left - o.x, l.box.top - o.y, l.box.right - o.x, l.box.bottom - o.y};
            l.seen = d.left >= c.base.left && d.right <= c.base.right && d.top >= c.base.top &&
                     d.bottom <= c.base.bottom &&
                     std::none_of(c.excluded.begin(), c.excluded.end(), [&](const gfx::Rect& x) {
                         return d.left < x.right && x.left < d.right && d.top < x.bottom && x.top < d.bottom;
                     });
        }
        out.push_back(l);
    }
    return out;
}

std::vector<Label> Labels(const gfx::Recorder& canvas, const shell::Session& s)
{
    return Labels(canvas, draw::DeviceColour(s.colours.LabelTextColour));
}

// The caption's value ("... Max =344.95 MPa in Elem 1"), as text; a narrow
// view writes it on a line of its own below the plot's name.
std::string CaptionValue(const gfx::Recorder& canvas)
{
    const std::vector<gfx::Recorder::Entry> texts = canvas.OfKind("text");
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const gfx::Recorder::Entry& e = texts[k];
        const std::size_t at = e.text.find("Max =");
        const bool named = e.text.find(" Sc ") != std::string::npos ||
                           (at == 0 && k > 0 && texts[k - 1].text.find(" Sc ") != std::string::npos);
        if (at != std::string::npos && named) {
            const std::string rest = e.text.substr(at + 5);
            return rest.substr(0, rest.find(" in "));
        }
    }
    return {};
}

std::string Unsigned(const std::string& text)
{
    return !text.empty() && text[0] == '-' ? text.substr(1) : text;
}

// What every picture must hold: the caption's value labelled, no two labels
// over each other, every label inside the window (clear of the caption strip).
void ExpectReadable(ResultRedraw& m, const std::string& where, bool captionLabelled = true)
{
    const std::vector<Label> labels = Labels(m.canvas, m.session);
    const std::string caption = CaptionValue(m.canvas);
    ASSERT_FALSE(caption.empty()) << where;
    if (captionLabelled && caption.find_first_of("123456789") != std::string::npos) {
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                [&](const Label& l) { return Unsigned(l.text) == caption; }))
            << where << ": the caption's " << caption << " is not labelled";
    }
    const views::ViewRecord& v = m.session.views[0];
    const std::int32_t ch = m.g.CharHeight;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const gfx::Rect& a = labels[i].box;
        EXPECT_TRUE(a.left >= v.PlotLeft && a.right <= v.PlotRight && a.top >= -v.PlotTop &&
                    a.bottom <= -v.PlotBottom - 2 * ch)
            << where << ": " << labels[i].text << " at " << a.left << "," << a.top << " leaves the window";
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const gfx::Rect& b = labels[j].box;
            const bool over = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
            EXPECT_FALSE(over) << where << ": " << labels[i].text << " at " << a.left << "," << a.top
                               << " over " << labels[j].text << " at " << b.left << "," << b.top;
        }
    }
}

// The straight pieces of the lines and polylines of a picture.
struct Segment {
    gfx::Point a, b;
};
std::vector<Segment> Segments(const gfx::Recorder& canvas)
{
    std::vector<Segment> out;
    for (const gfx::Recorder::Entry& e : canvas.Entries()) {
        if (e.kind == "line" || e.kind == "polyline") {
            for (std::size_t i = 0; i + 1 < e.points.size(); ++i) {
                out.push_back({e.points[i], e.points[i + 1]});
            }
        }
    }
    return out;
}

double Distance(double x, double y, const Segment& s)
{
    const double dx = double(s.b.x) - s.a.x, dy = double(s.b.y) - s.a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((x - s.a.x) * dx + (y - s.a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(s.a.x + t * dx - x, s.a.y + t * dy - y);
}

// True when the segment passes through a pixel inside the box.
bool Crosses(const Segment& s, const gfx::Rect& box)
{
    double t0 = 0, t1 = 1;
    const double dx = double(s.b.x) - s.a.x, dy = double(s.b.y) - s.a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.a.x - double(box.left), double(box.right - 1) - s.a.x, s.a.y - double(box.top),
                         double(box.bottom - 1) - s.a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
        } else if (p[i] < 0) {
            t0 = std::max(t0, q[i] / p[i]);
        } else {
            t1 = std::min(t1, q[i] / p[i]);
        }
    }
    return t0 <= t1;
}

// Every label of a picture is clear of every line it draws (diagrams,
// member lines, element marks, borders), so that none reads as another
// figure or is cut.
void ExpectClearOfLines(const std::vector<Segment>& lines, const std::vector<Label>& labels,
                        const std::string& where)
{
    for (const Label& l : labels) {
        EXPECT_TRUE(l.seen) << where << ": " << l.text << " is drawn where the clip hides it";
        for (const Segment& s : lines) {
            if (Crosses(s, l.box)) {
                ADD_FAILURE() << where << ": " << l.text << " at " << l.box.left << "," << l.box.top
                              << " crosses the line " << s.a.x << "," << s.a.y << " " << s.b.x << ","
                              << s.b.y;
                break;
            }
        }
    }
}

// The distance from a point to the nearest pixel of a box.
double Distance(const gfx::Point& p, const gfx::Rect& box)
{
    const double dx = std::max({double(box.left) - p.x, 0.0, double(p.x) - (box.right - 1)});
    const double dy = std::max({double(box.top) - p.y, 0.0, double(p.y) - (box.bottom - 1)});
    return std::hypot(dx, dy);
}

// The distance from a segment to the nearest pixel of a box (0 when it
// crosses the box).
double Distance(const Segment& s, const gfx::Rect& box)
{
    if (Crosses(s, box)) {
        return 0;
    }
    double d = std::min(Distance(s.a, box), Distance(s.b, box));
    for (const double x : {double(box.left), double(box.right - 1)}) {
        for (const double y : {double(box.top), double(box.bottom - 1)}) {
            d = std::min(d, Distance(x, y, s));
        }
    }
    return d;
}

// The labels of one member's diagram drawn alone, its own extreme the
// largest value met (so that it is labelled whatever it covers).
std::vector<Label> MemberLabels(ResultRedraw& m, std::int16_t e, std::vector<Segment>* lines = nullptr)
{
    m.canvas.Clear();
    m.plot.Diagrams().ClearLabels();
    m.g.results.PlotMaxValue = 0;
    m.g.results.PlotMaxLabel = 0;
    m.g.TargetActiveView();
    if (!m.g.BeginDraw(0)) {
        return {};
    }
    const views::ViewRecord& v = m.session.views[0];
    m.g.EngUnitFormat(v.ViewPlotKind, v.ViewPlotItem);
    m.plot.painters.DrawForceDiagrams(e);
    m.g.EndDraw();
    if (lines != nullptr) {
        *lines = Segments(m.canvas);
        // The member's own line, which the element pass draws.
        float length = 0;
        if (m.plot.Diagrams().ElementEndsAndAxes(e, 0, length)) {
            const auto& d = m.plot.Diagrams().DiagramEnds;
            gfx::Point a{}, b{};
            if (m.g.ProjectToPixel(d[0], d[1], d[2], a.x, a.y) &&
                m.g.ProjectToPixel(d[3], d[4], d[5], b.x, b.y)) {
                lines->push_back({a, b});
            }
        }
    }
    return Labels(m.canvas, m.session);
}

// One member as the test knows it: the figures it may be labelled with
// (its ends and extremes, in the unit shown) and its extreme.
struct MemberFigures {
    std::vector<double> figures;
    double extreme = 0;
};

// The picture drawn last against its members: every label is nearer (by
// its box's centre) to the lines of a member whose figure it reads than to
// those of any other, and nearer to a point of that member (an end of one
// of its lines: a node, a point of its diagram) than to a point of any
// other, within three lines of its diagram (or two of the support or
// triad its point lies under); clear of the lines and borders;
// and every member
// whose extreme is more than a trace keeps a label of it beside itself
// (with `extremes`). The
// members' lines are those each draws alone (its diagram and its own line).
// What the picture showed of each member: whether a label of its extreme
// stands beside it, the labels read beside it, its lines (its diagram and
// its own line) and whether any of them lies inside the window.
struct MembersRead {
    std::vector<bool> kept;
    std::vector<std::vector<Label>> read;
    std::vector<std::vector<Segment>> lines;
    std::vector<bool> shown, whole;  // some point inside the window; every point
};

MembersRead ExpectBesideOwnMember(ResultRedraw& m, const std::vector<Label>& labels,
                                  const std::vector<Segment>& drawn,
                                  const std::vector<MemberFigures>& members, const std::string& where,
                                  bool extremes = true)
{
    ExpectClearOfLines(drawn, labels, where);
    const views::ViewRecord& v = m.session.views[0];
    for (const Label& l : labels) {
        EXPECT_TRUE(l.box.left > v.PlotLeft && l.box.right < v.PlotRight && l.box.top > -v.PlotTop &&
                    l.box.bottom < -v.PlotBottom)
            << where << ": " << l.text << " on or past a border";
    }
    std::vector<std::vector<Segment>> lines(members.size());
    double largest = 0;
    for (std::size_t e = 0; e < members.size(); ++e) {
        MemberLabels(m, std::int16_t(e + 1), &lines[e]);
        largest = std::max(largest, std::fabs(members[e].extreme));
    }
    std::vector<bool> kept(members.size(), false);
    std::vector<std::vector<Label>> read(members.size());
    // The symbols' lines (the supports' arrow heads, the triads): the short
    // lines of the picture that are no member's.
    std::vector<Segment> symbols;
    for (const Segment& s : drawn) {
        const bool members = std::any_of(lines.begin(), lines.end(), [&](const std::vector<Segment>& own) {
            return std::any_of(own.begin(), own.end(), [&](const Segment& o) {
                return (o.a == s.a && o.b == s.b) || (o.a == s.b && o.b == s.a);
            });
        });
        if (!members && std::hypot(s.b.x - s.a.x, s.b.y - s.a.y) < 3.0 * m.g.CharHeight) {
            symbols.push_back(s);
        }
    }
    for (const Label& l : labels) {
        const double cx = (l.box.left + l.box.right) / 2.0, cy = (l.box.top + l.box.bottom) / 2.0;
        std::size_t nearest = 0;
        double best = 1E300;
        for (std::size_t e = 0; e < members.size(); ++e) {
            for (const Segment& s : lines[e]) {
                const double d = Distance(cx, cy, s);
                if (d < best) {
                    best = d;
                    nearest = e;
                }
            }
        }
        // The member points nearest the box: a label that stands by
        // another member's joint or diagram reads as that member's.
        std::vector<double> pointDistance(members.size(), 1E300);
        double nearestPoint = 1E300;
        for (std::size_t e = 0; e < members.size(); ++e) {
            for (const Segment& s : lines[e]) {
                pointDistance[e] = std::min({pointDistance[e], Distance(s.a, l.box), Distance(s.b, l.box)});
            }
            nearestPoint = std::min(nearestPoint, pointDistance[e]);
        }
        // Within three lines of its diagram, or, for a point under a
        // support or triad, within two lines of the symbol.
        const double reach = 3.0 * m.g.CharHeight + 3;
        double bySymbol = 1E300;
        for (const Segment& s : symbols) {
            bySymbol = std::min(bySymbol, Distance(s, l.box));
        }
        const bool besideSymbol = bySymbol <= 2.0 * m.g.CharHeight + 3;
        // Of the members equally near (a joint), one reads the figure.
        bool reads = false;
        for (std::size_t e = 0; e < members.size(); ++e) {
            double d = 1E300, out = 1E300;
            for (const Segment& s : lines[e]) {
                d = std::min(d, Distance(cx, cy, s));
                out = std::min(out, Distance(s, l.box));
            }
            // Another member's point counts unless it lies on this one's
            // lines (a joint they share).
            double otherPoint = 1E300;
            for (std::size_t f = 0; f < members.size() && pointDistance[e] > nearestPoint + 1.0; ++f) {
                for (std::size_t k = 0; k < lines[f].size() && f != e; ++k) {
                    for (const gfx::Point& p : {lines[f][k].a, lines[f][k].b}) {
                        const bool onOwn =
                            std::any_of(lines[e].begin(), lines[e].end(),
                                        [&](const Segment& s) { return Distance(p.x, p.y, s) < 1.0; });
                        otherPoint = onOwn ? otherPoint : std::min(otherPoint, Distance(p, l.box));
                    }
                }
            }
            const bool nearestByPoint = pointDistance[e] <= otherPoint + 1.0;
            if (d > best + 1.0 || !nearestByPoint || (out > reach && !besideSymbol)) {
                continue;  // (a pixel's rounding of the box's centre)
            }
            for (const double f : members[e].figures) {
                if (std::fabs(l.value - f) <= l.unit + 1E-5 * std::fabs(f)) {
                    reads = true;
                    if (std::fabs(f - members[e].extreme) <= 1E-9 * std::fabs(f)) {
                        kept[e] = true;
                    }
                }
            }
            if (reads) {
                read[e].push_back(l);
            }
        }
        std::size_t nearestByPoint = 0;
        for (std::size_t e = 0; e < members.size(); ++e) {
            nearestByPoint = pointDistance[e] < pointDistance[nearestByPoint] ? e : nearestByPoint;
        }
        // How far it stands from the diagrams of the members whose figure it reads.
        std::string readers;
        for (std::size_t e = 0; e < members.size(); ++e) {
            for (const double f : members[e].figures) {
                if (std::fabs(l.value - f) <= l.unit + 1E-5 * std::fabs(f)) {
                    double out = 1E300;
                    for (const Segment& s : lines[e]) {
                        out = std::min(out, Distance(s, l.box));
                    }
                    readers += " member " + std::to_string(e + 1) + " " + std::to_string(int(out)) + " px;";
                    break;
                }
            }
        }
        // By the gap from its box's edge as well, a label stands nearer a
        // member whose figure it reads than any member apart from that
        // one, and no nearer one that meets it.
        std::vector<double> gap(members.size(), 1E300);
        for (std::size_t e = 0; e < members.size(); ++e) {
            for (const Segment& s : lines[e]) {
                gap[e] = std::min(gap[e], Distance(s, l.box));
            }
        }
        auto meet = [&](std::size_t e, std::size_t f) {
            return std::any_of(lines[f].begin(), lines[f].end(), [&](const Segment& o) {
                return std::any_of(lines[e].begin(), lines[e].end(), [&](const Segment& s) {
                    return Distance(o.a.x, o.a.y, s) < 1.5 || Distance(o.b.x, o.b.y, s) < 1.5;
                });
            });
        };
        bool edgeNearest = false;
        std::string gaps;
        for (std::size_t e = 0; e < members.size(); ++e) {
            gaps += " member " + std::to_string(e + 1) + " " + std::to_string(gap[e]) + " px;";
            const bool figure =
                std::any_of(members[e].figures.begin(), members[e].figures.end(),
                            [&](double f) { return std::fabs(l.value - f) <= l.unit + 1E-5 * std::fabs(f); });
            bool nearer = figure;
            for (std::size_t f = 0; f < members.size() && nearer; ++f) {
                nearer = f == e || !(gap[f] < gap[e] || (gap[f] <= gap[e] && !meet(e, f)));
            }
            edgeNearest = edgeNearest || nearer;
        }
        EXPECT_TRUE(edgeNearest) << where << ": " << l.text << " at " << l.box.left << "," << l.box.top
                                 << " stands by its box's edge as near another member as one it reads:"
                                 << gaps;
        EXPECT_TRUE(reads) << where << ": " << l.text << " at " << l.box.left << "," << l.box.top
                           << " stands beside member " << nearest + 1 << " (the nearest point of member "
                           << nearestByPoint + 1 << ", " << int(nearestPoint)
                           << " px), not a figure of it, or more than three lines (" << m.g.CharHeight
                           << " px each) out; it reads" << readers;
    }
    for (std::size_t e = 0; e < members.size(); ++e) {
        // A member whose diagram leaves the window, short on screen (under
        // eight lines: its joints' labels and its neighbours' crowd it, or
        // it is seen end on), whose extreme is a trace beside the plot's
        // largest, or whose extreme stands at a joint with another member
        // (whose figure there may take the one place beside it), may go
        // without.
        const Segment& axis = lines[e].empty() ? Segment{} : lines[e].back();
        const bool endOn = std::hypot(axis.b.x - axis.a.x, axis.b.y - axis.a.y) < 8.0 * m.g.CharHeight;
        bool atJoint = false;
        for (int end = 0; end < 2 && !lines[e].empty(); ++end) {
            const double f = members[e].figures[std::size_t(end)];
            const gfx::Point at = end == 0 ? axis.a : axis.b;
            // (An extreme within a hundredth of the end's figure lies by
            // the end.)
            if (std::fabs(f - members[e].extreme) > 0.01 * std::fabs(members[e].extreme)) {
                continue;
            }
            for (std::size_t o = 0; o < members.size(); ++o) {
                if (o != e && !lines[o].empty()) {
                    const Segment& other = lines[o].back();
                    atJoint = atJoint || std::hypot(other.a.x - at.x, other.a.y - at.y) < 1.5 ||
                              std::hypot(other.b.x - at.x, other.b.y - at.y) < 1.5;
                }
            }
        }
        if (extremes && std::fabs(members[e].extreme) > 0.02 * largest && !kept[e] && !endOn && !atJoint) {
            bool inside = true;
            for (const Segment& s : lines[e]) {
                for (const gfx::Point& p : {s.a, s.b}) {
                    inside = inside && p.x >= v.PlotLeft && p.x <= v.PlotRight && p.y >= -v.PlotTop &&
                             p.y <= -v.PlotBottom;
                }
            }
            EXPECT_FALSE(inside) << where << ": member " << e + 1 << " has no label of its extreme "
                                 << members[e].extreme;
        }
    }
    MembersRead out{kept, read, lines, {}, {}};
    for (const std::vector<Segment>& own : lines) {
        bool some = false, every = !own.empty();
        for (const Segment& s : own) {
            for (const gfx::Point& p : {s.a, s.b}) {
                const bool in = p.x >= v.PlotLeft && p.x <= v.PlotRight && p.y >= -v.PlotTop &&
                                p.y <= -v.PlotBottom - 2 * m.g.CharHeight;
                some = some || in;
                every = every && in;
            }
        }
        out.shown.push_back(some);
        out.whole.push_back(every);
    }
    return out;
}

// A member's labels against its values at the ends and its largest and
// smallest (in the unit shown): the label read largest is the extreme of
// the member to the digits shown, and no label lies outside the two.
void ExpectMemberLabels(const std::vector<Label>& labels, double hi, double lo, const std::string& where,
                        bool atEdge = false)
{
    const double extreme = std::fabs(hi) >= std::fabs(lo) ? hi : lo;
    auto near = [](const Label& l, double want) {
        return std::fabs(l.value - want) <= l.unit + 1E-5 * std::fabs(want);
    };
    if (labels.empty() && atEdge) {
        return;  // no room beside it within the part of the window seen
    }
    if (labels.empty()) {
        EXPECT_LT(std::fabs(extreme), 1E-6 * 1000) << where << ": no label for " << extreme;
        return;
    }
    const Label& largest = *std::max_element(
        labels.begin(), labels.end(),
        [](const Label& a, const Label& b) { return std::fabs(a.value) < std::fabs(b.value); });
    EXPECT_TRUE(near(largest, extreme)) << where << ": labelled " << largest.text << ", extreme " << extreme;
    for (const Label& l : labels) {
        EXPECT_TRUE(l.value <= hi + l.unit + 1E-5 * std::fabs(hi) &&
                    l.value >= lo - l.unit - 1E-5 * std::fabs(lo))
            << where << ": " << l.text << " outside " << lo << " .. " << hi;
    }
}

// The value labels of a printed page (the contour legend's levels, bare
// numbers, left out).
std::vector<Label> PageLabels(const gfx::Recorder& page)
{
    shell::ColourScheme printer;
    shell::SetColourScheme(printer, 1, shell::kPrinterDevice, nullptr);
    std::vector<Label> out;
    for (const Label& l : Labels(page, draw::DeviceColour(printer.LabelTextColour))) {
        if (l.text.find(' ') != std::string::npos) {
            out.push_back(l);
        }
    }
    return out;
}

// A printed page against the screen's draw of the same state and the
// figures of what it shows now (each member's ends and extremes, in the unit
// shown): the title block's caption line is the one the screen wrote, its
// value is labelled, and every label reads one of those figures (the page,
// of another shape, may leave out or keep other labels than the screen where
// they would stand over each other).
void ExpectPrintedAsDrawn(const gfx::Recorder& page, const std::string& caption,
                          const std::vector<Label>& screen, const std::vector<double>& figures,
                          const gfx::Recorder& screenLegend, const std::string& where,
                          bool captionShown = true)
{
    const std::vector<std::string> texts = drawtest::RecordedTexts(page);
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), caption) != texts.end())
        << where << ": the page has no caption line " << caption;
    // The contour legend on the page has the levels of the legend on screen.
    for (const gfx::Recorder::Entry& e : screenLegend.OfKind("text")) {
        EXPECT_TRUE(std::find(texts.begin(), texts.end(), e.text) != texts.end())
            << where << ": the page's legend has no " << e.text;
    }
    shell::ColourScheme printer;
    shell::SetColourScheme(printer, 1, shell::kPrinterDevice, nullptr);
    std::vector<Label> printed;
    for (const Label& l : Labels(page, draw::DeviceColour(printer.LabelTextColour))) {
        // The contour legend's levels, on the page too, are bare numbers.
        if (l.text.find(' ') != std::string::npos) {
            printed.push_back(l);
        }
    }
    for (const Label& l : printed) {
        const bool shown =
            std::any_of(screen.begin(), screen.end(), [&](const Label& o) { return o.text == l.text; });
        const bool figure = std::any_of(figures.begin(), figures.end(), [&](double f) {
            return std::fabs(l.value - f) <= l.unit + 1E-5 * std::fabs(f);
        });
        EXPECT_TRUE(shown || figure) << where << ": the page's " << l.text << " is no figure of the plot";
    }
    const std::string value = CaptionValue(page);
    if (captionShown && value.find_first_of("123456789") != std::string::npos) {
        EXPECT_TRUE(std::any_of(printed.begin(), printed.end(),
                                [&](const Label& l) { return Unsigned(l.text) == value; }))
            << where << ": the page's caption value " << value << " is not labelled";
    }
}

// ---- one span, each plot kind against each change ----------------------------------------------

// The simply supported span of 10 m under 12 kN/m (mid-span 150 kN m,
// 344.95 MPa), case 2 the same at twice the load.
struct SpanPlot {
    const char* name;
    std::int16_t kind, item, contours;
};
constexpr SpanPlot kSpanPlots[] = {{"moment diagram", 3, 1, 0},
                                   {"bending stress diagram", 3, 2, 0},
                                   {"bending stress contours", 3, 2, 1},
                                   {"von Mises stress contours", 6, 2, 1}};

enum class Change { ResultsFile, Points, Section, FittingFactor };
struct SpanChange {
    const char* name;
    Change change;
    // What the figures become, times the first ones: of the moment, the
    // bending stress and the von Mises stress (a fitting's factors count at
    // the ends alone there, where the span has no moment).
    double moment, bending, vonMises;
};
constexpr SpanChange kSpanChanges[] = {
    {"results file rewritten at twice the load", Change::ResultsFile, 2, 2, 2},
    {"number of points 3 to 11", Change::Points, 1, 1, 1},
    {"section's Iz halved", Change::Section, 1, 2, 2},
    {"fitting's factors 1 to 2", Change::FittingFactor, 1, 2, 1}};

TEST(PlotFigures, EachPlotKindShowsTheTrueExtremeBeforeAndAfterEachChange)
{
    Generated gen({{1, "--span"}, {2, "--span --factor 2"}});
    ASSERT_EQ(gen.status, 0);
    const fs::path f1 = gen.ModelPath() + ".F1", first = f1.string() + ".first";
    fs::copy_file(f1, first);
    for (const SpanChange& change : kSpanChanges) {
        for (const SpanPlot& plot : kSpanPlots) {
            const std::string where = std::string(plot.name) + ", " + change.name;
            fs::copy_file(first, f1, fs::copy_options::overwrite_existing);
            ResultRedraw m(gen, 16);
            model::ModelStore& st = m.store;
            const fs::path xep = common::ModelFile(st.ModelPath, model::kPipeParamExt);
            auto fitting = [&](float sif) {
                common::RecordFile file = model::OpenPipeParamFile(xep, common::OpenMode::ReadWrite);
                model::PipeParamRecord r;
                r.Type = 1;
                r.End = 3;
                r.SifIn = sif;
                r.SifOut = sif;
                model::WritePipeParams(file, 1, r);
            };
            if (change.change == Change::FittingFactor) {
                fitting(1);
                st.ElemHasPipeParams[1] = 1;
            }
            m.session.plot.ShowMagnitudes = 1;
            m.session.plot.DiagramPoints = 3;  // mid-span between two stations
            m.g.results.BeamStressContours = plot.contours;
            const double moment = gen.Of(1).Real("MidMoment") / 1000;
            const double stress = gen.Of(1).Real("MidStress") / 1E6;
            const bool isStress = plot.item == 2;
            // The member's largest label and the caption's value, each the
            // true extreme times factor.
            auto check = [&](double factor, const std::string& when) {
                m.Draw(plot.kind, plot.item);
                ExpectReadable(m, when);
                double value = 0, unit = 0;
                ASSERT_TRUE(ReadFigure(CaptionValue(m.canvas), value, unit)) << when;
                const double want = (isStress ? stress : moment) * factor;
                EXPECT_NEAR(value, want, unit + 1E-5 * want) << when << ": caption";
                double largest = 0;
                for (const Label& l : MemberLabels(m, 1)) {
                    largest = std::max(largest, std::fabs(l.value));
                }
                EXPECT_NEAR(largest, want, unit + 1E-5 * want) << when << ": the member's label";
            };
            check(1, where + ", before");
            switch (change.change) {
                case Change::ResultsFile:
                    fs::copy_file(gen.ModelPath() + ".F2", gen.ModelPath() + ".F1",
                                  fs::copy_options::overwrite_existing);
                    break;
                case Change::Points:
                    m.session.plot.DiagramPoints = 11;
                    break;
                case Change::Section:
                    st.GeomIz[1] /= 2;
                    break;
                case Change::FittingFactor:
                    fitting(2);
                    break;
            }
            check(plot.kind == 6 ? change.vonMises
                  : isStress     ? change.bending
                                 : change.moment,
                  where + ", after");
        }
    }
}

// ---- crowded views -----------------------------------------------------------------------------

// The figures of each member of a generated frame in the plot of kind and
// item (stresses of the sections the members have), in the unit shown.
std::vector<MemberFigures> FramePlotFigures(const ResultRedraw& m, const results_testing::Expected& want,
                                            int members, std::int16_t kind, std::int16_t item)
{
    const float divisor = m.store.view.LabelUnitDivisor;
    std::vector<MemberFigures> own(static_cast<std::size_t>(members));
    for (int e = 1; e <= members; ++e) {
        const int g1 = m.store.ElemGeom[e], taper = m.store.ElemTaper[e];
        std::istringstream in(
            want.Text(item == 2 ? results_testing::Key("Stress", e, kind, 10 * g1 + (taper > 0 ? taper : g1))
                                : results_testing::Key("Diagram", e, kind)));
        double end1 = 0, end2 = 0, hi = 0, lo = 0;
        in >> end1 >> end2 >> hi >> lo;
        MemberFigures& f = own[std::size_t(e - 1)];
        for (const double v : {end1, end2, hi, lo}) {
            f.figures.push_back(v / divisor);
        }
        f.extreme = (std::fabs(hi) >= std::fabs(lo) ? hi : lo) / divisor;
    }
    return own;
}

// Values labelled at 4 points, and the page printed to `page`.
void LabelledAndPrintable(ResultRedraw& m, std::unique_ptr<gfx::Recorder>& page)
{
    m.session.plot.ShowMagnitudes = 1;
    m.session.plot.DiagramPoints = 4;
    m.g.OpenPrinter = drawtest::RecorderPrinter(page);
    drawtest::WriteSaveStamp(m.store.ModelPath);
    m.session.TaskMode = shell::kTaskOutputResults;
}

// Views where room runs short (a window a quarter wide, a tall strip, one
// of four tiled views, a small square, and a frame of many members at full
// size) against every kind of diagram: each label stands beside the member
// whose figure it reads, clear of every line and border, and each member
// keeps the label of its extreme; the printed page of each keeps its labels
// clear of its lines, the title block's borders among them.
TEST(PlotFigures, CrowdedViewsLabelEachMemberBesideItself)
{
    struct View {
        const char* name;
        int members;
        gfx::Size size;
        bool extremes;  // every member keeps the label of its extreme
    };
    const View views[] = {{"a window a quarter wide", 7, {289, 600}, true},
                          {"a tall strip", 7, {285, 920}, true},
                          {"one of four tiled views", 7, {400, 300}, true},
                          {"a small square", 7, {240, 240}, true},
                          {"many members", 20, {800, 600}, false}};
    const SpanPlot plots[] = {{"axial force", 1, 1, 0},
                              {"shear force", 2, 1, 0},
                              {"moment", 3, 1, 0},
                              {"bending stress", 3, 2, 0},
                              {"bending stress contours", 3, 2, 1}};
    for (const View& view : views) {
        const std::string option = "--random 21 --members " + std::to_string(view.members);
        Generated gen({{1, option}});
        ASSERT_EQ(gen.status, 0) << view.name;
        ResultRedraw m(gen, 15, view.size);
        std::unique_ptr<gfx::Recorder> page;
        LabelledAndPrintable(m, page);
        for (const SpanPlot& plot : plots) {
            const std::string where = std::string(view.name) + ", " + plot.name;
            m.g.results.BeamStressContours = plot.contours;
            m.Draw(plot.kind, plot.item);
            ExpectReadable(m, where, view.extremes);
            ExpectBesideOwnMember(m, Labels(m.canvas, m.session), Segments(m.canvas),
                                  FramePlotFigures(m, gen.Of(1), view.members, plot.kind, plot.item), where,
                                  view.extremes);
            m.Draw(plot.kind, plot.item);
            m.g.PrintGraphics();
            ASSERT_TRUE(page) << where;
            const std::vector<Label> printed = PageLabels(*page);
            EXPECT_FALSE(printed.empty()) << where << ", printed";
            ExpectClearOfLines(Segments(*page), printed, where + ", printed");
            page.reset();
        }
    }
}

// The boxes overlap.
bool Overlap(const gfx::Rect& a, const gfx::Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A long heading makes the legend larger than its standard box. After a
// zoom, or a zoom and pans, brings members to the corner it stands in, no
// value label stands under the box as the view shows it, nor under the
// legend written on the printed page, in crowded views of every stress
// plotted as contours.
TEST(PlotFigures, NoLabelStandsUnderTheLegend)
{
    struct View {
        const char* name;
        gfx::Size size;
    };
    const View views[] = {{"a tall strip", {285, 920}},
                          {"a window a quarter wide", {289, 600}},
                          {"one of four tiled views", {400, 300}},
                          {"a small square", {240, 240}}};
    struct Plot {
        const char* name;
        std::int16_t kind, item;
        const char* heading;
    };
    const Plot plots[] = {{"axial stress", 1, 2, "Axial Stress"},
                          {"bending stress", 3, 2, "Bending Stress: Sbz"},
                          {"von Mises stress", 6, 2, "Von-Mises Stress"}};
    struct Move {
        const char* name;
        std::vector<std::int16_t> codes;  // view commands after the X-Y view's fit
    };
    const Move moves[] = {{"zoomed in", {3}},
                          {"zoomed in and panned", {3, 13, 11}},
                          {"panned", {13, 11}},
                          {"zoomed in and panned up and left", {3, 10, 12}},
                          {"panned up and left", {10, 12, 10}}};
    Generated gen({{1, "--random 21 --members 7"}});
    ASSERT_EQ(gen.status, 0);
    int screenLabels = 0, pageLabels = 0;
    for (const View& view : views) {
        ResultRedraw m(gen, 15, view.size);
        GrowingLegendHost host(&m.canvas);
        m.g.host = &host;
        m.g.results.BeamStressContours = 1;
        std::unique_ptr<gfx::Recorder> page;
        LabelledAndPrintable(m, page);
        views::ViewRecord& v = m.session.views[0];
        for (const Plot& plot : plots) {
            for (const Move& move : moves) {
                const std::string where = std::string(view.name) + ", " + plot.name + ", " + move.name;
                v.ViewPlotKind = plot.kind;
                v.ViewPlotItem = plot.item;
                m.store.view.ResultsShown = 2;
                m.session.ContourOnDeformed = 0;
                m.session.plot.PlotCaption = plot.heading;
                m.session.plot.LegendView = 0;
                m.g.ViewCommand(15);
                for (const std::int16_t code : move.codes) {
                    m.canvas.Clear();
                    m.g.ViewCommand(code);
                }
                ASSERT_TRUE(host.box) << where;
                const gfx::Size box = host.box->SurfaceSize();
                ASSERT_GT(box.cx, draw::kContourLegendBox.cx) << where << ": the heading widens the box";
                for (const Label& l : Labels(m.canvas, m.session)) {
                    ++screenLabels;
                    const gfx::Point at{l.origin.x + draw::kContourLegendCorner.x,
                                        l.origin.y + draw::kContourLegendCorner.y};
                    const gfx::Rect legend{at.x, at.y, at.x + box.cx, at.y + box.cy};
                    EXPECT_FALSE(Overlap(l.box, legend))
                        << where << ": " << l.text << " at " << l.box.left - l.origin.x << ","
                        << l.box.top - l.origin.y << " under the legend box " << box.cx << "x" << box.cy;
                }
                // The page's legend: its heading and the n + 3 texts written
                // after it (the levels and the extremes met).
                m.g.PrintGraphics();
                ASSERT_TRUE(page) << where;
                const int lines = std::clamp(int(m.session.colours.ContourCount), 1, 20) + 4;
                std::optional<gfx::Rect> legend;
                int read = 0;
                for (const gfx::Recorder::Entry& e : page->OfKind("text")) {
                    const gfx::Rect r{e.points[0].x, e.points[0].y, e.points[0].x + e.extent.cx,
                                      e.points[0].y + e.extent.cy};
                    if (!legend && e.text == plot.heading) {
                        legend = r;
                        read = 1;
                    } else if (legend && read < lines) {
                        legend =
                            gfx::Rect{std::min(legend->left, r.left), std::min(legend->top, r.top),
                                      std::max(legend->right, r.right), std::max(legend->bottom, r.bottom)};
                        ++read;
                    }
                }
                ASSERT_TRUE(legend) << where << ": the page has no legend headed " << plot.heading;
                for (const Label& l : PageLabels(*page)) {
                    ++pageLabels;
                    EXPECT_FALSE(Overlap(l.box, *legend))
                        << where << ", printed: " << l.text << " at " << l.box.left << "," << l.box.top
                        << " under the legend " << legend->left << "," << legend->top << " " << legend->right
                        << "," << legend->bottom;
                }
                page.reset();
            }
        }
    }
    EXPECT_GT(screenLabels, 0);
    EXPECT_GT(pageLabels, 0);
}

// The printed page writes the legend inside the picture's frame, whole: its
// heading and every line of its levels, on a portrait page as on a landscape
// one, also for a narrow view.
TEST(PlotFigures, ThePagesLegendStandsInsideThePicturesFrame)
{
    Generated gen({{1, "--random 21 --members 7"}});
    ASSERT_EQ(gen.status, 0);
    const gfx::Size sizes[] = {{283, 900}, {289, 600}, {400, 300}, {800, 600}};
    for (const gfx::Size& size : sizes) {
        ResultRedraw m(gen, 15, size);
        m.g.results.BeamStressContours = 1;
        std::unique_ptr<gfx::Recorder> page;
        LabelledAndPrintable(m, page);
        for (const std::uint8_t orientation : {std::uint8_t(1), std::uint8_t(2)}) {
            const std::string where = std::to_string(size.cx) + "x" + std::to_string(size.cy) +
                                      (orientation == 1 ? ", portrait" : ", landscape");
            m.g.PrinterOrientation = orientation;
            m.Draw(3, 2);
            m.session.plot.PlotCaption = "Bending Stress";
            m.g.PrintGraphics();
            ASSERT_TRUE(page) << where;
            const int lines = std::clamp(int(m.session.colours.ContourCount), 1, 20) + 4;
            int read = 0;
            for (const gfx::Recorder::Entry& e : page->OfKind("text")) {
                if (read == 0 && e.text != "Bending Stress") {
                    continue;
                }
                if (read++ >= lines) {
                    break;
                }
                const gfx::Point o = e.state.origin;
                const gfx::Rect& frame = e.state.clip.base;
                const gfx::Rect box{e.points[0].x - o.x, e.points[0].y - o.y,
                                    e.points[0].x - o.x + e.extent.cx, e.points[0].y - o.y + e.extent.cy};
                EXPECT_TRUE(e.state.clip.active && box.left >= frame.left && box.top >= frame.top &&
                            box.right <= frame.right && box.bottom <= frame.bottom)
                    << where << ": the legend's \"" << e.text << "\" at " << box.left << "," << box.top
                    << " outside the picture's frame " << frame.left << "," << frame.top << " " << frame.right
                    << "," << frame.bottom;
            }
            EXPECT_GT(read, 0) << where << ": no legend on the page";
            page.reset();
        }
    }
}

// What a view with no room for the caption's value writes in its place.
const std::string kTooSmall = "View too small to label Max";

bool IsWhyUnlabelled(const std::string& t)
{
    return t == kTooSmall || (t.rfind("Max not labelled: Elem ", 0) == 0 && t.ends_with(" seen end-on"));
}

// The words a view writes where the caption's value is not labelled (that
// it is too small, or that the member holding it is seen end-on), joined
// from the lines a narrow view writes them on, and the box they cover.
struct WhyUnlabelled {
    std::string words;
    gfx::Rect box;
    std::size_t lines = 1;
};
std::optional<WhyUnlabelled> WhyUnlabelledOf(const gfx::Recorder& canvas)
{
    const std::vector<gfx::Recorder::Entry> texts = canvas.OfKind("text");
    for (std::size_t k = 0; k < texts.size(); ++k) {
        WhyUnlabelled why{texts[k].text, {}, 1};
        for (std::size_t j = k; j < std::min(texts.size(), k + 4); ++j) {
            const gfx::Recorder::Entry& e = texts[j];
            if (j > k) {
                why.words += " " + e.text;
            }
            const gfx::Rect box{e.points[0].x, e.points[0].y, e.points[0].x + e.extent.cx,
                                e.points[0].y + e.extent.cy};
            why.box =
                j == k ? box
                       : gfx::Rect{std::min(why.box.left, box.left), std::min(why.box.top, box.top),
                                   std::max(why.box.right, box.right), std::max(why.box.bottom, box.bottom)};
            if (IsWhyUnlabelled(why.words)) {
                why.lines = j - k + 1;
                return why;
            }
        }
    }
    return std::nullopt;
}

// True when the view says why the caption's value is not labelled: it is too
// small, or the member holding the value is seen end-on.
bool SaysWhyUnlabelled(const gfx::Recorder& canvas)
{
    return WhyUnlabelledOf(canvas).has_value();
}

// The caption's figure in narrow and short, wide views of a frame of
// twelve members and of seven: the axial force and moments as diagrams in
// the plane and iso views at 3, 4 and 9 points, and the bending and Von
// Mises stress contours: the value the caption names is labelled, or the
// view says it is too small to show it.
TEST(PlotFigures, TheCaptionsFigureIsLabelledInNarrowAndShortWideViews)
{
    const struct {
        const char* fixture;
        gfx::Size size;
    } frames[] = {{"--random 30 --members 12", {280, 920}},
                  {"--random 30 --members 12", {289, 600}},
                  {"--random 21 --members 7", {1140, 220}},
                  {"--random 21 --members 7", {280, 920}}};
    const struct {
        std::int16_t kind, item, contours;
    } plots[] = {{1, 1, 0}, {3, 1, 0}, {3, 2, 1}, {6, 2, 1}};
    for (const auto& frame : frames) {
        Generated gen({{1, frame.fixture}});
        ASSERT_EQ(gen.status, 0);
        for (const std::int16_t view : {15, 14, 17}) {
            ResultRedraw m(gen, view, frame.size);
            m.session.plot.ShowMagnitudes = 1;
            for (const std::int16_t points : {3, 4, 9}) {
                m.session.plot.DiagramPoints = points;
                for (const auto& plot : plots) {
                    const std::string where =
                        std::string(frame.fixture) + " at " + std::to_string(frame.size.cx) + "x" +
                        std::to_string(frame.size.cy) + ", view " + std::to_string(view) + ", " +
                        std::to_string(points) + " points, kind " + std::to_string(plot.kind) + " item " +
                        std::to_string(plot.item);
                    m.g.results.BeamStressContours = plot.contours;
                    m.Draw(plot.kind, plot.item);
                    ExpectReadable(m, where, !SaysWhyUnlabelled(m.canvas));
                }
            }
        }
    }
}

// A tall narrow view of a wide frame of twelve members leaves hundreds of
// pixels empty above and below the model while every place within four
// lines of the caption's member is crossed by a line, or nearer another
// member or its joint: the caption's figure stands in the nearest open
// room nearer its member than any other, inside the view and over no other
// label, never "too small".
TEST(PlotFigures, TheCaptionsFigureTakesOpenRoomFarFromACrowdedMember)
{
    const struct {
        std::int16_t view, kind, item;
    } plots[] = {{14, 1, 1}, {14, 1, 2}, {14, 3, 1}, {14, 2, 2}};
    Generated gen({{1, "--random 5 --members 12"}});
    ASSERT_EQ(gen.status, 0);
    for (const auto& plot : plots) {
        ResultRedraw m(gen, plot.view, {280, 920});
        m.session.plot.ShowMagnitudes = 1;
        for (const std::int16_t points : {3, 4, 9}) {
            m.session.plot.DiagramPoints = points;
            const std::string where = "view " + std::to_string(plot.view) + ", " + std::to_string(points) +
                                      " points, kind " + std::to_string(plot.kind) + " item " +
                                      std::to_string(plot.item);
            m.Draw(plot.kind, plot.item);
            EXPECT_FALSE(SaysWhyUnlabelled(m.canvas)) << where;
            ExpectReadable(m, where);
        }
    }
}

// Looking straight down on the twelve members of a plane frame, every
// member lies on one screen line and each one's shear diagram stands on it,
// overlapping the next: the caption's member (12, the last and a short one,
// ending a few pixels from the window's edge) leaves no room for a box of
// one line that is not as near member 10, which it does not meet. Its
// figure is labelled, the number over its unit, in the narrow views; in
// the smallest the view says why where it is not.
TEST(PlotFigures, TheCaptionsFigureIsLabelledWhereMembersOverlapOnOneLine)
{
    const struct {
        gfx::Size size;
        bool labelled;
    } views[] = {{{280, 920}, true}, {{289, 600}, true}, {{240, 240}, false}, {{200, 333}, false}};
    Generated gen({{1, "--random 5 --members 12"}});
    ASSERT_EQ(gen.status, 0);
    for (const auto& view : views) {
        ResultRedraw m(gen, 17, view.size);
        m.session.plot.ShowMagnitudes = 1;
        for (const std::int16_t points : {3, 4, 9}) {
            m.session.plot.DiagramPoints = points;
            const std::string where = std::to_string(view.size.cx) + "x" + std::to_string(view.size.cy) +
                                      ", " + std::to_string(points) + " points";
            m.Draw(2, 1);
            const bool said = SaysWhyUnlabelled(m.canvas);
            if (view.labelled) {
                EXPECT_FALSE(said) << where << ": " << m.session.plot.LastPlotCaption;
            }
            ExpectReadable(m, where, !said);
        }
    }
}

// A view of 600x600 is no small view: where the caption's value is not
// labelled there, the member holding it is seen end-on (the frame's columns
// in the X-Z view), and the view names that member and that cause, as the
// caption names it, never its size.
TEST(PlotFigures, AnUnlabelledMaxOfAMemberSeenEndOnSaysSo)
{
    const struct {
        std::int16_t kind, item;
    } plots[] = {{1, 1}, {3, 1}, {3, 2}, {2, 1}};
    int endOn = 0;
    for (const char* fixture : {"--frame", "--random 21 --members 7"}) {
        Generated gen({{1, fixture}});
        ASSERT_EQ(gen.status, 0);
        for (const std::int16_t view : {14, 15, 16, 17}) {
            ResultRedraw m(gen, view, {600, 600});
            m.session.plot.ShowMagnitudes = 1;
            for (const auto& plot : plots) {
                const std::string where = std::string(fixture) + ", view " + std::to_string(view) +
                                          ", kind " + std::to_string(plot.kind) + " item " +
                                          std::to_string(plot.item);
                m.Draw(plot.kind, plot.item);
                const std::vector<std::string> texts = drawtest::RecordedTexts(m.canvas);
                EXPECT_TRUE(std::find(texts.begin(), texts.end(), kTooSmall) == texts.end()) << where;
                const std::string& caption = m.session.plot.LastPlotCaption;
                for (const std::string& t : texts) {
                    if (t.find("seen end-on") == std::string::npos) {
                        continue;
                    }
                    ++endOn;
                    const std::string element = caption.substr(caption.rfind(" in Elem ") + 9);
                    EXPECT_EQ(t, "Max not labelled: Elem " + element + " seen end-on")
                        << where << ": " << caption;
                }
            }
        }
    }
    EXPECT_GT(endOn, 0) << "no view met a member seen end-on";
}

// Small views (200 to 333 pixels) of frames whose caption's member is seen
// end-on or crowded: the words saying why the caption's value is not
// labelled stand whole inside the view, on as many lines as it takes, and
// over no value label.
TEST(PlotFigures, TheWordsWhyMaxIsUnlabelledFitSmallViewsOverNoLabel)
{
    const struct {
        std::int16_t kind, item;
    } plots[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {3, 2}, {4, 2}};
    int said = 0, wrapped = 0;
    for (const char* fixture : {"--frame", "--random 21 --members 7", "--random 30 --members 12"}) {
        Generated gen({{1, fixture}});
        ASSERT_EQ(gen.status, 0);
        for (const gfx::Size size : {gfx::Size{200, 200}, gfx::Size{333, 333}, gfx::Size{200, 333}}) {
            for (const std::int16_t view : {14, 15, 16, 17}) {
                ResultRedraw m(gen, view, size);
                m.session.plot.ShowMagnitudes = 1;
                m.session.plot.DiagramPoints = 3;
                for (const auto& plot : plots) {
                    const std::string where = std::string(fixture) + " at " + std::to_string(size.cx) + "x" +
                                              std::to_string(size.cy) + ", view " + std::to_string(view) +
                                              ", kind " + std::to_string(plot.kind) + " item " +
                                              std::to_string(plot.item);
                    m.Draw(plot.kind, plot.item);
                    const std::optional<WhyUnlabelled> why = WhyUnlabelledOf(m.canvas);
                    if (!why) {
                        continue;
                    }
                    ++said;
                    wrapped += why->lines > 1 ? 1 : 0;
                    const views::ViewRecord& v = m.session.views[0];
                    const gfx::Rect& b = why->box;
                    EXPECT_TRUE(b.left >= v.PlotLeft && b.right <= v.PlotRight && b.top >= -v.PlotTop &&
                                b.bottom <= -v.PlotBottom)
                        << where << ": \"" << why->words << "\" at " << b.left << "," << b.top << " to "
                        << b.right << "," << b.bottom << " leaves the view";
                    for (const Label& l : Labels(m.canvas, m.session)) {
                        EXPECT_FALSE(Overlap(l.box, b))
                            << where << ": \"" << why->words << "\" over the label " << l.text << " at "
                            << l.box.left << "," << l.box.top;
                    }
                }
            }
        }
    }
    EXPECT_GT(said, 0) << "no small view said why its Max is unlabelled";
    EXPECT_GT(wrapped, 0) << "no small view took the words on more than one line";
}

// A view holding fewer lines than its caption needs says it is too small
// rather than losing the caption's first lines above its top edge; one that
// holds them writes the caption whole, inside the view.
TEST(PlotFigures, AViewTooShortForItsCaptionSaysSo)
{
    const struct {
        gfx::Size size;
        bool tooSmall;
    } views[] = {{{120, 25}, true},  {{160, 20}, true},   {{160, 30}, false},
                 {{120, 40}, false}, {{160, 400}, false}, {{900, 20}, false}};
    Generated gen({{1, "--portal"}});
    ASSERT_EQ(gen.status, 0);
    for (const auto& view : views) {
        const std::string where = std::to_string(view.size.cx) + "x" + std::to_string(view.size.cy);
        ResultRedraw m(gen, 15, view.size);
        m.Draw(3, 1);
        bool said = false, named = false;
        for (const gfx::Recorder::Entry& e : m.canvas.OfKind("text")) {
            const gfx::Point o = e.state.origin;
            const std::int32_t top = e.points[0].y - o.y;
            if (e.text == kCaptionTooSmall) {
                said = true;
                EXPECT_GE(top, 0) << where;
            }
            if (e.text.rfind("Moment", 0) == 0) {
                named = true;
                EXPECT_GE(top, 0) << where << ": the caption's first line \"" << e.text
                                  << "\" above the view";
            }
        }
        EXPECT_EQ(said, view.tooSmall) << where;
        EXPECT_EQ(named, !view.tooSmall) << where;
    }
}

// ---- random frames --------------------------------------------------------------------------------

// A run of the random test: the seed, the members of the frame (0: two to
// five, as the generator draws them) and the view's size in pixels.
struct FrameRun {
    unsigned seed;
    int members;
    gfx::Size size;
};

// The runs of the suite: wide views of small frames, and narrow ones (a
// window a quarter wide, a quarter of the screen, a tall strip) of frames
// of many members, where room runs short (seed 26: the caption's member
// between two supports over the axes triad, its label's room only between
// the usual places; seed 30 in a short wide band: a member's end under the
// axes triad at the window's edge, whose label may not stand above the
// whole triad, far from its member). KESTRAV_SEEDS adds more ("11,12,13"),
// each wide and then narrow with nine members.
std::vector<FrameRun> Runs()
{
    std::vector<FrameRun> runs = {{1, 0, {800, 600}},  {2, 0, {800, 600}},   {3, 0, {800, 600}},
                                  {4, 0, {800, 600}},  {5, 7, {289, 600}},   {6, 9, {400, 300}},
                                  {7, 12, {285, 920}}, {8, 16, {600, 400}},  {9, 8, {240, 240}},
                                  {26, 9, {285, 500}}, {30, 12, {280, 920}}, {31, 0, {1140, 220}},
                                  {30, 0, {1140, 220}}};
    if (const char* more = std::getenv("KESTRAV_SEEDS")) {
        std::stringstream in(more);
        std::string item;
        while (std::getline(in, item, ',')) {
            if (!item.empty()) {
                runs.push_back({unsigned(std::stoul(item)), 0, {800, 600}});
                runs.push_back({unsigned(std::stoul(item)), 9, {285, 500}});
            }
        }
    }
    return runs;
}

// Random frames of two to five members of a UB or a tube (the generator's
// --random), each of two cases: every force and stress plot of kinds 1 to 4,
// as diagrams and as contours, at random numbers of points and views, after
// random changes of the case, the results file, a member's section and the
// plot. Each member's labels must read its extreme (a stress by the
// section's closed form), the caption's value must be labelled (or the view
// say it is too small to show it), and the
// labels must be clear of each other and inside the window; a page printed
// straight after the change must carry the next draw's caption line and no
// figure but the plot's own.
TEST(PlotFigures, RandomFramesLabelEachMemberWithItsExtreme)
{
    for (const FrameRun& run : Runs()) {
        const unsigned seed = run.seed;
        const std::string option = "--random " + std::to_string(seed) +
                                   (run.members > 0 ? " --members " + std::to_string(run.members) : "");
        Generated gen({{1, option}, {2, option}});
        ASSERT_EQ(gen.status, 0) << "seed " << seed;
        const fs::path f1 = gen.ModelPath() + ".F1", f2 = gen.ModelPath() + ".F2";
        fs::copy_file(f1, f1.string() + ".first");
        fs::copy_file(f2, f2.string() + ".first");
        ResultRedraw m(gen, 16, run.size);
        for (const std::string& said : m.prompter.Messages()) {
            ADD_FAILURE() << "seed " << seed << ": " << said;
        }
        const int members = int(gen.Of(1).Whole("Members"));
        // The program's stress divisors of each section are those worked
        // by hand from its properties (for the tube, from its diameter and
        // wall alone).
        for (int code = 1; code <= 2; ++code) {
            std::istringstream in(gen.Of(1).Text(results_testing::Key("StressDivisors", code)));
            const ResultPlotState& p = m.session.plot;
            for (const std::vector<float>* d :
                 {&p.StressDivAxial, &p.StressDivFy, &p.StressDivMz, &p.StressDivMx}) {
                double want = 0;
                in >> want;
                EXPECT_NEAR((*d)[std::size_t(code)], want, 2E-6 * std::fabs(want))
                    << "seed " << seed << " section " << code;
            }
        }
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        int shownCase = 1;
        int heldBy[3] = {0, 1, 2};  // the generated case whose values each file holds
        std::int16_t kind = 3, item = 1, contours = 0;
        m.session.plot.ShowMagnitudes = 1;
        std::unique_ptr<gfx::Recorder> page;
        m.g.OpenPrinter = drawtest::RecorderPrinter(page);
        drawtest::WriteSaveStamp(m.store.ModelPath);
        m.session.TaskMode = shell::kTaskOutputResults;
        for (int step = 1; step <= 12; ++step) {
            std::string what;
            std::int16_t view = 0;
            switch (pick(0, 5)) {
                case 0:
                    shownCase = 3 - shownCase;
                    ASSERT_TRUE(m.plot.OpenCase(std::int16_t(shownCase)));
                    m.session.views[0].ViewResultCase = std::int16_t(shownCase);
                    what = "case " + std::to_string(shownCase);
                    break;
                case 1: {
                    // The shown case's file replaced on disc by the other's values.
                    const int other = 3 - heldBy[shownCase];
                    const fs::path from = (other == 1 ? f1 : f2).string() + ".first";
                    fs::copy_file(from, shownCase == 1 ? f1 : f2, fs::copy_options::overwrite_existing);
                    heldBy[shownCase] = other;
                    what = "file of case " + std::to_string(shownCase) + " now of " + std::to_string(other);
                    break;
                }
                case 2:
                    view = std::int16_t(std::array{14, 15, 16, 17, 3, 4, 6, 2}[std::size_t(pick(0, 7))]);
                    what = "view " + std::to_string(view);
                    break;
                case 5: {
                    // A member to the other section, the UB or the tube.
                    const int e = pick(1, members);
                    m.store.ElemGeom[e] = std::int16_t(3 - m.store.ElemGeom[e]);
                    what =
                        "member " + std::to_string(e) + " of section " + std::to_string(m.store.ElemGeom[e]);
                    break;
                }
                case 3:
                    m.session.plot.DiagramPoints = std::int16_t(pick(1, 12));
                    what = "points " + std::to_string(m.session.plot.DiagramPoints);
                    break;
                default:
                    kind = std::int16_t(pick(1, 4));
                    item = std::int16_t(pick(1, 2));
                    contours = std::int16_t(item == 2 ? pick(0, 1) : 0);
                    what = "plot " + std::to_string(kind) + "/" + std::to_string(item) +
                           (contours != 0 ? " contours" : "");
                    break;
            }
            const std::string where = "seed " + std::to_string(seed) + " (" + std::to_string(members) +
                                      " members, " + std::to_string(run.size.cx) + "x" +
                                      std::to_string(run.size.cy) + ") step " + std::to_string(step) + " (" +
                                      what + ", plot " + std::to_string(kind) + "/" + std::to_string(item) +
                                      (contours != 0 ? " contours" : "") + ", points " +
                                      std::to_string(m.session.plot.DiagramPoints) + ")";
            m.g.results.BeamStressContours = contours;
            views::ViewRecord& v = m.session.views[0];
            v.ViewPlotKind = kind;
            v.ViewPlotItem = item;
            m.store.view.ResultsShown = 2;
            // A print straight after the change, before the screen shows it
            // (a view command is itself a draw: after that draw).
            if (view == 0) {
                m.g.PrintGraphics();
                ASSERT_TRUE(page) << where;
            }
            m.canvas.Clear();
            m.legend.Clear();
            m.g.ViewCommand(view);
            // (In a random view the caption's member may stand where the
            // surface leaves no room beside it; its labels are judged below.)
            ExpectReadable(m, where, false);
            const std::string caption = m.session.plot.LastPlotCaption;
            const std::vector<Label> drawn = Labels(m.canvas, m.session);
            const std::vector<Segment> lines = Segments(m.canvas);
            const std::vector<std::string> texts = drawtest::RecordedTexts(m.canvas);
            const bool tooSmall = SaysWhyUnlabelled(m.canvas);
            const std::string captionValue = CaptionValue(m.canvas);
            const bool named = std::any_of(drawn.begin(), drawn.end(),
                                           [&](const Label& l) { return Unsigned(l.text) == captionValue; });
            const results_testing::Expected& want = gen.Of(heldBy[shownCase]);
            std::vector<double> figures;
            // A stress is that of the member's sections now, at its ends
            // (the second the taper's, or the first again).
            const std::vector<MemberFigures> own = FramePlotFigures(m, want, members, kind, item);
            for (const MemberFigures& f : own) {
                figures.insert(figures.end(), f.figures.begin(), f.figures.end());
            }
            // The picture whole, as drawn: each label beside its own member;
            // the page's labels clear of its lines (its borders among them).
            // (A member's extreme may find no room beside it at a crowded
            // joint of a random frame; the table of crowded views holds
            // each member to its extreme.)
            const MembersRead seen = ExpectBesideOwnMember(m, drawn, lines, own, where, false);
            // The value the caption names (its Max, the plot's largest value
            // of either sign), worked out here from the members' figures, is
            // labelled beside a member that holds it wherever such a member
            // is drawn.
            double most = 0, least = 0, largest = 0;
            for (const MemberFigures& f : own) {
                most = std::max(most, f.figures[2]);
                least = std::min(least, f.figures[3]);
                largest = std::max(largest, std::fabs(f.extreme));
            }
            bool held = false, heldWhole = false;
            {
                const double extreme = most >= -least ? most : least;
                bool labelled = extreme == 0;
                std::string holders;
                for (std::size_t e = 0; e < own.size(); ++e) {
                    const double f = extreme > 0 ? own[e].figures[2] : own[e].figures[3];
                    // (A member under two lines long on screen, seen end on or
                    // between the supports of a crowded view, or one the window
                    // cuts, may go without.)
                    const Segment axis = seen.lines[e].empty() ? Segment{} : seen.lines[e].back();
                    const double length = std::hypot(axis.b.x - axis.a.x, axis.b.y - axis.a.y);
                    if (std::fabs(f - extreme) > 1E-6 * std::fabs(extreme) || !seen.whole[e] ||
                        length < 2.0 * m.g.CharHeight) {
                        continue;
                    }
                    held = true;
                    heldWhole = heldWhole || seen.whole[e];
                    holders += " " + std::to_string(e + 1);
                    labelled = labelled ||
                               std::any_of(seen.read[e].begin(), seen.read[e].end(), [&](const Label& l) {
                                   return std::fabs(l.value - extreme) <= l.unit + 1E-5 * std::fabs(extreme);
                               });
                }
                // Where none is, the view says why: it is too small to show
                // it, or the member holding it is seen end-on.
                EXPECT_TRUE((held && labelled) || (!held && named) || extreme == 0 || tooSmall)
                    << where << ": the plot's " << (extreme > 0 ? "largest " : "smallest ") << extreme
                    << " is labelled beside no member that holds it (members" << holders
                    << ") and the view does not say it is too small";
                EXPECT_FALSE(tooSmall && ((held && labelled) || named))
                    << where << ": the view says it is too small though the caption's value is labelled";
            }
            // The members drawn whole and at least eight lines long on
            // screen whose own extreme (beyond a trace) has no label beside
            // them: none, where a place along the member is free (the
            // shorter ones share their room with their joints' figures).
            int unlabelled = 0;
            std::string which;
            for (std::size_t e = 0; e < own.size(); ++e) {
                const Segment axis = seen.lines[e].empty() ? Segment{} : seen.lines[e].back();
                const double length = std::hypot(axis.b.x - axis.a.x, axis.b.y - axis.a.y);
                if (seen.whole[e] && std::fabs(own[e].extreme) > 0.02 * largest &&
                    length >= 8.0 * m.g.CharHeight && !seen.kept[e]) {
                    ++unlabelled;
                    which += " " + std::to_string(e + 1);
                }
            }
            EXPECT_LE(unlabelled, 0) << where << ": members whose own extreme is unlabelled:" << which;
            // Then each member alone.
            for (int e = 1; e <= members; ++e) {
                const MemberFigures& f = own[std::size_t(e - 1)];
                std::vector<Segment> alone;
                const std::vector<Label> labels = MemberLabels(m, std::int16_t(e), &alone);
                // A member within three lines of the edge of what the
                // surface shows of the window may find no room.
                bool atEdge = false;
                if (!m.canvas.Entries().empty()) {
                    const gfx::Canvas::State& st = m.canvas.Entries().back().state;
                    const gfx::Size surface = m.canvas.SurfaceSize();
                    const int reach = 3 * m.g.CharHeight;
                    for (const Segment& sg : alone) {
                        for (const gfx::Point& p : {sg.a, sg.b}) {
                            const int dx = p.x - st.origin.x, dy = p.y - st.origin.y;
                            // (The caption's two lines along the bottom count as edge.)
                            atEdge = atEdge || dx < reach || dy < reach || dx > surface.cx - reach ||
                                     dy > surface.cy - reach - 2 * m.g.CharHeight;
                        }
                    }
                }
                // (A narrow view may leave a member's extreme no room while
                // a smaller figure of it finds some: judged above.)
                if (run.members == 0) {
                    ExpectMemberLabels(labels, f.figures[2], f.figures[3],
                                       where + " member " + std::to_string(e), atEdge);
                }
            }
            if (view != 0) {
                // The page printed after the draw: the screen drawn again
                // first, as the members alone left it.
                m.canvas.Clear();
                m.g.ViewCommand(0);
                m.g.PrintGraphics();
                ASSERT_TRUE(page) << where;
            }
            ExpectClearOfLines(Segments(*page), PageLabels(*page), where + ", printed");
            ExpectPrintedAsDrawn(
                *page, caption, drawn, figures, m.legend,
                where + (view == 0 ? ", printed before the draw" : ", printed after the draw"), heldWhole);
            page.reset();
            if (::testing::Test::HasFailure()) {
                return;  // the first failing step is the one to read
            }
        }
    }
}

}  // namespace
