/*
 * Turns drawing calls in logical coordinates into device-pixel primitives for a backend, and holds
 * the state they are drawn with. A setter stores its value in state_ and then calls Changed, so a
 * backend reads the new value from Current(). Shapes are moved by the origin and handed to the
 * matching virtual Draw method. Saves are whole copies of state_ in a stack, which a restore cuts
 * back to below the level it took.
 */
#include "gfx/canvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace gfx {

// Red sits in the low byte but is written first: Rgb(255, 128, 0), stored as 0x000080FF, gives
// "#FF8000".
std::string ColourText(Colour c)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string s = "#";
    for (unsigned v : {RedOf(c), GreenOf(c), BlueOf(c)}) {
        s += kHex[v >> 4];
        s += kHex[v & 0xF];
    }
    return s;
}

Rect Rect::Normalised() const
{
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

namespace {

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& ch : out) {
        // tolower is undefined for the negative values a signed char gives for bytes above 127,
        // hence the cast.
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return out;
}

}  // namespace

// The whole name must match: "Arial Narrow" matches no list and comes back as written, not in
// lower case.
std::string FaceFor(std::string_view name)
{
    // Settings written on the old platform name its faces; draw each with the
    // metric-compatible face that is installed here.
    const std::string key = Lower(name);
    if (key.empty() || key == "ms sans serif" || key == "ms shell dlg" || key == "system") {
        return kFaceDefault;
    }
    if (key == "arial" || key == "helvetica" || key == "tahoma" || key == "verdana" || key == "lucida sans") {
        return kFaceSans;
    }
    if (key == "courier new" || key == "courier" || key == "lucida console" || key == "fixedsys") {
        return kFaceMono;
    }
    return std::string(name);
}

int FontHeightForPoints(double points, int dpiY)
{
    const double px = std::round(points * dpiY / 72.0);
    // Written as a negation so that not-a-number ends here too; the upper limit below keeps the
    // conversion to int from overflowing. 8 points at 96 per inch are 10.67, which rounds to 11.
    if (!(px >= 1.0)) {
        return 1;
    }
    return px > 10000.0 ? 10000 : static_cast<int>(px);
}

// ---- state -----------------------------------------------------------------------

void Canvas::SetPen(const Pen& pen)
{
    state_.pen = pen;
    if (state_.pen.width < 1) {
        state_.pen.width = 1;
    }
    Changed(Change::Pen);
}

void Canvas::SetBrush(const Brush& brush)
{
    state_.brush = brush;
    Changed(Change::Brush);
}

void Canvas::SetFont(const Font& font)
{
    state_.font = font;
    if (state_.font.height < 1) {
        state_.font.height = kDefaultFontHeight;
    }
    Changed(Change::Font);
}

void Canvas::SetTextColour(Colour c)
{
    state_.textColour = c & 0xFFFFFFu;
    Changed(Change::TextColour);
}

void Canvas::SetBkColour(Colour c)
{
    state_.bkColour = c & 0xFFFFFFu;
    Changed(Change::BkColour);
}

void Canvas::SetBkMode(BkMode m)
{
    state_.bkMode = m;
    Changed(Change::BkMode);
}

void Canvas::SetTextAlign(TextAlign a)
{
    state_.align = a;
    Changed(Change::TextAlign);
}

void Canvas::SetFillMode(FillMode m)
{
    state_.fillMode = m;
    Changed(Change::FillMode);
}

// The clip is held in device pixels and stays where it is, while the current position is logical:
// (10, 10) under a new origin (5, 0) starts the next line at device (5, 10).
void Canvas::SetOrigin(Point logical)
{
    state_.origin = logical;
    Changed(Change::Origin);
}

// ---- primitives ------------------------------------------------------------------

void Canvas::MoveTo(int x, int y)
{
    state_.position = {x, y};
}

void Canvas::LineTo(int x, int y)
{
    // The start must be taken before the position is overwritten. DrawLine runs after that, so a
    // backend already finds the end point in Current().
    const Point from = ToDevice(state_.position.x, state_.position.y);
    state_.position = {x, y};
    DrawLine(from, ToDevice(x, y));
}

void Canvas::Polyline(const std::vector<Point>& points)
{
    if (points.size() < 2) {
        return;
    }
    DrawPolyline(DevicePoints(points));
}

void Canvas::Polygon(const std::vector<Point>& points)
{
    if (points.size() < 2) {
        return;
    }
    DrawPolygon(DevicePoints(points));
}

// The reference holds these points only until the next polyline or polygon on this canvas; a
// backend that keeps them must copy them.
const std::vector<Point>& Canvas::DevicePoints(const std::vector<Point>& points)
{
    // One buffer for every shape: a model of many faces draws without an
    // allocation per face.
    devicePoints_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        devicePoints_[i] = ToDevice(points[i].x, points[i].y);
    }
    return devicePoints_;
}

void Canvas::Ellipse(int left, int top, int right, int bottom)
{
    const Point a = ToDevice(left, top);
    const Point b = ToDevice(right, bottom);
    DrawEllipse(Rect{a.x, a.y, b.x, b.y}.Normalised());
}

void Canvas::Rectangle(int left, int top, int right, int bottom)
{
    const Point a = ToDevice(left, top);
    const Point b = ToDevice(right, bottom);
    DrawRectangle(Rect{a.x, a.y, b.x, b.y}.Normalised());
}

void Canvas::FillRect(const Rect& r, const Brush& brush)
{
    const Point a = ToDevice(r.left, r.top);
    const Point b = ToDevice(r.right, r.bottom);
    // Left unnormalised, unlike in Rectangle, or the test below could not tell an inverted
    // rectangle.
    const Rect dev{a.x, a.y, b.x, b.y};
    // An inverted rectangle fills nothing, as an empty one.
    if (dev.Empty() || brush.hollow) {
        return;
    }
    DrawFillRect(dev, brush);
}

void Canvas::SetPixel(int x, int y, Colour c)
{
    DrawPixel(ToDevice(x, y), c & 0xFFFFFFu);
}

void Canvas::TextOut(int x, int y, std::string_view text)
{
    if (text.empty()) {
        return;
    }
    DrawText(ToDevice(x, y), text);
}

Size Canvas::TextExtent(std::string_view text) const
{
    return MeasureText(text, state_.font);
}

// ---- clip ------------------------------------------------------------------------

void Canvas::SetClipRect(const Rect& deviceRect)
{
    state_.clip.active = true;
    state_.clip.base = deviceRect.Normalised();
    // A new clip replaces the old region, exclusions included; the two are not intersected.
    state_.clip.excluded.clear();
    Changed(Change::Clip);
}

void Canvas::ExcludeClipRect(const Rect& logicalRect)
{
    if (!state_.clip.active) {
        const Size s = SurfaceSize();
        state_.clip.active = true;
        state_.clip.base = Rect{0, 0, s.cx, s.cy};
        state_.clip.excluded.clear();
    }
    // The excluded part is stored in device pixels, so a later SetOrigin does not shift it.
    const Point a = ToDevice(logicalRect.left, logicalRect.top);
    const Point b = ToDevice(logicalRect.right, logicalRect.bottom);
    const Rect dev = Rect{a.x, a.y, b.x, b.y}.Normalised();
    if (!dev.Empty()) {
        state_.clip.excluded.push_back(dev);
    }
    Changed(Change::Clip);
}

void Canvas::ClearClip()
{
    state_.clip = Clip{};
    Changed(Change::Clip);
}

// ---- saved states ------------------------------------------------------------------

int Canvas::SaveState()
{
    saved_.push_back(state_);
    Changed(Change::Saved);
    return static_cast<int>(saved_.size());
}

// With three saves, -1 becomes 3 and -3 becomes 1; -4 becomes 0 and is refused, as a level of 0
// itself is.
bool Canvas::RestoreState(int level)
{
    const int count = static_cast<int>(saved_.size());
    if (level < 0) {
        level = count + 1 + level;  // -1 is the last save, -2 the one before
    }
    if (level < 1 || level > count) {
        return false;
    }
    // Copied before the resize, which destroys the saved entry. Restoring level 2 of 3 leaves one
    // save.
    state_ = saved_[static_cast<std::size_t>(level - 1)];
    saved_.resize(static_cast<std::size_t>(level - 1));
    Changed(Change::Restored);
    return true;
}

}  // namespace gfx
