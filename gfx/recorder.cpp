/*
 * Records the primitives and announced state changes of a canvas as entries, each with a line of
 * text and a copy of the state at that moment. With another canvas behind it (through_) it repeats
 * them there as well; without one it only records, and estimates text sizes. Changed sends a new
 * value through Pass and then records it with Add, while the Draw methods record first and forward
 * afterwards. Forwarded points are device pixels, so the other canvas must keep its origin at (0,
 * 0), and Resync is needed after anything else has altered its state.
 */
#include "gfx/recorder.h"

#include <utility>

namespace gfx {

// A null pen gives the word alone, whatever its width and colour; others read like "dash 2
// #FF0000".
std::string PenText(const Pen& pen)
{
    const char* style = "solid";
    switch (pen.style) {
        case PenStyle::Solid:
            style = "solid";
            break;
        case PenStyle::Dash:
            style = "dash";
            break;
        case PenStyle::Dot:
            style = "dot";
            break;
        case PenStyle::DashDot:
            style = "dashdot";
            break;
        case PenStyle::Null:
            return "null";
    }
    return std::string(style) + " " + std::to_string(pen.width) + " " + ColourText(pen.colour);
}

std::string BrushText(const Brush& brush)
{
    return brush.hollow ? std::string("hollow") : "solid " + ColourText(brush.colour);
}

std::string PointText(Point p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

namespace {

std::string RectText(const Rect& r)
{
    return PointText({r.left, r.top}) + " " + PointText({r.right, r.bottom});
}

// Inner quotes and backslashes get a backslash before them, so an inner quote cannot be taken for
// the closing one.
std::string Quoted(std::string_view s)
{
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
        }
        out += ch;
    }
    out += '"';
    return out;
}

std::string FontText(const Font& f)
{
    std::string s = f.face.empty() ? std::string("default") : Quoted(f.face);
    s += " " + std::to_string(f.height);
    if (f.bold) {
        s += " bold";
    }
    if (f.italic) {
        s += " italic";
    }
    return s;
}

std::string AlignText(TextAlign a)
{
    std::string s;
    switch (a.h) {
        case HAlign::Left:
            s = "left";
            break;
        case HAlign::Centre:
            s = "centre";
            break;
        case HAlign::Right:
            s = "right";
            break;
    }
    switch (a.v) {
        case VAlign::Top:
            s += " top";
            break;
        case VAlign::Baseline:
            s += " baseline";
            break;
        case VAlign::Bottom:
            s += " bottom";
            break;
    }
    return s;
}

// The figures are device pixels, as the clip is stored, whereas shapes are written in logical
// coordinates. A base with one exclusion reads "0,0 100,50 less 10,10 20,20".
std::string ClipText(const Canvas::Clip& c)
{
    if (!c.active) {
        return "none";
    }
    std::string s = RectText(c.base);
    for (const Rect& r : c.excluded) {
        s += " less " + RectText(r);
    }
    return s;
}

}  // namespace

// The other canvas is kept by pointer and must outlive the recorder. Resync gives it the starting
// state by way of Pass, not Changed, so no entry is recorded.
Recorder::Recorder(Canvas& through)
    : surface_(through.SurfaceSize()), dpiY_(through.DpiY()), through_(&through)
{
    Resync();
}

void Recorder::Resync()
{
    if (through_ == nullptr) {
        return;
    }
    // Points arrive there already moved by the recorder's origin; an origin left on that canvas
    // would move them again.
    through_->SetOrigin({0, 0});
    Pass(Change::Restored);
}

Size Recorder::MeasureText(std::string_view text, const Font& font) const
{
    if (through_ == nullptr) {
        return Estimate(text, font);
    }
    // TextExtent measures with the font selected on that canvas, so the right one must be in place
    // first; the comparison saves a needless change.
    if (!(through_->Current().font == font)) {
        through_->SetFont(font);
    }
    return through_->TextExtent(text);
}

void Recorder::Pass(Change what)
{
    if (through_ == nullptr) {
        return;
    }
    const State& s = Current();
    switch (what) {
        case Change::Pen:
            through_->SetPen(s.pen);
            break;
        case Change::Brush:
            through_->SetBrush(s.brush);
            break;
        case Change::Font:
            through_->SetFont(s.font);
            break;
        case Change::TextColour:
            through_->SetTextColour(s.textColour);
            break;
        case Change::BkColour:
            through_->SetBkColour(s.bkColour);
            break;
        case Change::BkMode:
            through_->SetBkMode(s.bkMode);
            break;
        case Change::TextAlign:
            through_->SetTextAlign(s.align);
            break;
        case Change::FillMode:
            through_->SetFillMode(s.fillMode);
            break;
        // Not passed on, as the points already include it: under origin (5, 0) logical x 12
        // arrives as 7, and passing the origin too would draw it at 2.
        case Change::Origin:
            break;
        case Change::Clip:
            if (!s.clip.active) {
                through_->ClearClip();
            } else {
                // SetClipRect clears the exclusions, so they must follow it. ExcludeClipRect takes
                // logical rectangles, which equal these device ones while that canvas has its
                // origin at (0, 0).
                through_->SetClipRect(s.clip.base);
                for (const Rect& r : s.clip.excluded) {
                    through_->ExcludeClipRect(r);
                }
            }
            break;
        // No save is made on the other canvas; a later restore sends it the values themselves
        // instead.
        case Change::Saved:
            break;
        case Change::Restored:
            // A restore may bring back any part of the state.
            for (const Change c :
                 {Change::Pen, Change::Brush, Change::Font, Change::TextColour, Change::BkColour,
                  Change::BkMode, Change::TextAlign, Change::FillMode, Change::Clip}) {
                Pass(c);
            }
            break;
    }
}

// Each byte counts as half the height, rounded up: three bytes at height 11 give 3 x 6 = 18 by 11.
// An empty text is 0 wide but keeps its height.
Size Recorder::Estimate(std::string_view text, const Font& font)
{
    const int h = font.height < 1 ? kDefaultFontHeight : font.height;
    return {static_cast<int>(text.size()) * ((h + 1) / 2), h};
}

std::vector<std::string> Recorder::Lines() const
{
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) {
        out.push_back(e.line);
    }
    return out;
}

std::vector<Recorder::Entry> Recorder::OfKind(std::string_view kind) const
{
    std::vector<Entry> out;
    for (const Entry& e : entries_) {
        if (e.kind == kind) {
            out.push_back(e);
        }
    }
    return out;
}

// Undoes ToDevice, so the origin must still be the one the point was moved by. Under (10, 20),
// device (5, 5) gives (15, 25).
Point Recorder::Logical(Point device) const
{
    return {device.x + Current().origin.x, device.y + Current().origin.y};
}

void Recorder::Add(std::string kind, std::vector<Point> points, std::string line, std::string text,
                   Colour colour)
{
    Entry e;
    e.kind = std::move(kind);
    e.points = std::move(points);
    e.text = std::move(text);
    e.colour = colour;
    // The state is stored before Changed or a Draw method runs, so this copy holds the new value;
    // for a line its position is already the end point.
    e.state = Current();
    // Built from e.kind, because kind has been moved from by now.
    e.line = e.kind + (line.empty() ? std::string() : " " + line);
    entries_.push_back(std::move(e));
}

void Recorder::AddShape(const char* kind, const std::vector<Point>& devicePoints)
{
    std::vector<Point> pts;
    std::string line;
    for (const Point& p : devicePoints) {
        pts.push_back(Logical(p));
        line += (line.empty() ? "" : " ") + PointText(pts.back());
    }
    Add(kind, std::move(pts), std::move(line));
}

void Recorder::DrawLine(Point from, Point to)
{
    AddShape("line", {from, to});
    if (through_ != nullptr) {
        // The position of the other canvas does not follow the recorder's MoveTo, so each line
        // sets its own start.
        through_->MoveTo(from.x, from.y);
        through_->LineTo(to.x, to.y);
    }
}

void Recorder::DrawPolyline(const std::vector<Point>& points)
{
    AddShape("polyline", points);
    if (through_ != nullptr) {
        through_->Polyline(points);
    }
}

void Recorder::DrawPolygon(const std::vector<Point>& points)
{
    AddShape("polygon", points);
    if (through_ != nullptr) {
        through_->Polygon(points);
    }
}

void Recorder::DrawEllipse(const Rect& box)
{
    AddShape("ellipse", {{box.left, box.top}, {box.right, box.bottom}});
    if (through_ != nullptr) {
        through_->Ellipse(box.left, box.top, box.right, box.bottom);
    }
}

void Recorder::DrawRectangle(const Rect& box)
{
    AddShape("rectangle", {{box.left, box.top}, {box.right, box.bottom}});
    if (through_ != nullptr) {
        through_->Rectangle(box.left, box.top, box.right, box.bottom);
    }
}

void Recorder::DrawFillRect(const Rect& r, const Brush& brush)
{
    const Point a = Logical({r.left, r.top});
    const Point b = Logical({r.right, r.bottom});
    // The entry carries the colour itself because its state copy holds the selected brush, not the
    // one given here. A hollow brush does not get this far, as FillRect returns first.
    Add("fillrect", {a, b}, PointText(a) + " " + PointText(b) + " " + ColourText(brush.colour), {},
        brush.colour);
    if (through_ != nullptr) {
        through_->FillRect(r, brush);
    }
}

void Recorder::DrawPixel(Point p, Colour c)
{
    const Point q = Logical(p);
    Add("pixel", {q}, PointText(q) + " " + ColourText(c), {}, c);
    if (through_ != nullptr) {
        through_->SetPixel(p.x, p.y, c);
    }
}

void Recorder::DrawText(Point p, std::string_view text)
{
    const Point q = Logical(p);
    Add("text", {q}, PointText(q) + " " + Quoted(text), std::string(text));
    // MeasureText adds no entry to this recorder, so back() is still the text entry just added.
    entries_.back().extent = MeasureText(text, Current().font);
    if (through_ != nullptr) {
        through_->TextOut(p.x, p.y, text);
    }
}

void Recorder::Changed(Change what)
{
    Pass(what);
    const State& s = Current();
    switch (what) {
        case Change::Pen:
            Add("pen", {}, PenText(s.pen));
            break;
        case Change::Brush:
            Add("brush", {}, BrushText(s.brush));
            break;
        case Change::Font:
            Add("font", {}, FontText(s.font));
            break;
        case Change::TextColour:
            Add("textcolour", {}, ColourText(s.textColour));
            break;
        case Change::BkColour:
            Add("bkcolour", {}, ColourText(s.bkColour));
            break;
        case Change::BkMode:
            Add("bkmode", {}, s.bkMode == BkMode::Opaque ? "opaque" : "transparent");
            break;
        case Change::TextAlign:
            Add("align", {}, AlignText(s.align));
            break;
        case Change::FillMode:
            Add("fillmode", {}, s.fillMode == FillMode::Winding ? "winding" : "alternate");
            break;
        case Change::Origin:
            Add("origin", {s.origin}, PointText(s.origin));
            break;
        case Change::Clip:
            Add("clip", {}, ClipText(s.clip));
            break;
        case Change::Saved:
            Add("save", {}, std::to_string(SavedLevels()));
            break;
        case Change::Restored:
            // The save is already dropped here, so one is added to name the level restored:
            // RestoreState(2) with three saves leaves one and writes "restore 2", matching the
            // earlier "save 2".
            Add("restore", {}, std::to_string(SavedLevels() + 1));
            break;
    }
}

}  // namespace gfx
