// The 2-D drawing surface that every picture of the system is drawn on: model
// views, result plots, printed pages. It keeps the vocabulary the drawing
// routines were written in: a selected pen, brush and font, a current
// position, text colour and alignment, a window origin, a clip region built
// from rectangles, and numbered saved states. Backends (the recorder for
// tests, an image, a view widget, the printer) only draw primitives; the state
// and its save/restore live here so every backend behaves the same.
//
// Coordinates are whole pixels. Drawing calls take logical coordinates; a
// logical point (x, y) lands on the device pixel (x - origin.x, y - origin.y),
// origin top-left, y downward. With the default origin (0, 0) the two agree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

// ---- colours ---------------------------------------------------------------

// A colour as the 32-bit value the model files and settings store:
// 0x00BBGGRR (red in the low byte). The top byte is ignored.
using Colour = std::uint32_t;

// Colour of red, green and blue, each 0..255 (higher bits are dropped).
constexpr Colour Rgb(unsigned r, unsigned g, unsigned b)
{
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr unsigned RedOf(Colour c)
{
    return c & 0xFFu;
}
constexpr unsigned GreenOf(Colour c)
{
    return (c >> 8) & 0xFFu;
}
constexpr unsigned BlueOf(Colour c)
{
    return (c >> 16) & 0xFFu;
}

// "#RRGGBB" in upper-case hexadecimal (red first, as people read colours).
std::string ColourText(Colour c);

constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);

// ---- geometry ----------------------------------------------------------------

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle by its edges; right and bottom lie just outside it, so a
// rectangle from (0, 0) to (10, 5) covers 10 x 5 pixels.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
    bool Empty() const { return right <= left || bottom <= top; }
    // The same rectangle with left <= right and top <= bottom.
    Rect Normalised() const;
};

// ---- drawing objects -----------------------------------------------------------

enum class PenStyle { Solid, Dash, Dot, DashDot, Null };

// Width in pixels; 0 draws as 1 (the thinnest line of the device).
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    Colour colour = kBlack;
    friend bool operator==(const Pen&, const Pen&) = default;
};

// A solid brush, or the hollow brush that fills nothing.
struct Brush {
    bool hollow = true;
    Colour colour = kWhite;
    friend bool operator==(const Brush&, const Brush&) = default;
    static Brush Solid(Colour c) { return Brush{false, c}; }
    static Brush Hollow() { return Brush{}; }
};

// The faces the system draws with. An empty face is the surface's default.
inline constexpr const char* kFaceSans = "Liberation Sans";
inline constexpr const char* kFaceMono = "Liberation Mono";
inline constexpr const char* kFaceDefault = "";

// Height of the default font in pixels (an 8-point face at 96 pixels per inch).
inline constexpr int kDefaultFontHeight = 11;

// height: the character height (em) in pixels; 0 or less selects
// kDefaultFontHeight.
struct Font {
    std::string face = kFaceDefault;
    int height = kDefaultFontHeight;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const Font&, const Font&) = default;
};

// The face drawn for a face name kept in settings and files: "Arial" and the
// other proportional faces give kFaceSans, "Courier New" and "Courier" give
// kFaceMono, "MS Sans Serif" and an empty name the default; the Liberation
// names stand as they are; any other name is kept for the backend to try.
// Compared without case.
std::string FaceFor(std::string_view name);

// Character height in pixels of a font size in points on a surface with
// dpiY pixels per inch: points x dpiY / 72, to the nearest whole pixel and at
// least 1.
int FontHeightForPoints(double points, int dpiY);

enum class BkMode { Transparent, Opaque };
enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Baseline, Bottom };

// Where the point given to TextOut lies on the text: by default its top-left.
struct TextAlign {
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
    friend bool operator==(const TextAlign&, const TextAlign&) = default;
};

// How polygons that cross themselves are filled: alternate (even-odd) or
// winding (non-zero).
enum class FillMode { Alternate, Winding };

// ---- the surface -----------------------------------------------------------------

class Canvas {
public:
    // What a backend is told has changed (see Changed()).
    enum class Change {
        Pen,
        Brush,
        Font,
        TextColour,
        BkColour,
        BkMode,
        TextAlign,
        FillMode,
        Origin,
        Clip,
        Saved,
        Restored
    };

    // The clip region in device pixels: the base rectangle less the excluded
    // rectangles. Inactive means the whole surface.
    struct Clip {
        bool active = false;
        Rect base;
        std::vector<Rect> excluded;
    };

    // Everything a saved state brings back. A new surface starts with a solid
    // black pen 1 pixel wide, the hollow brush, the default font, black text
    // on a transparent background (white when made opaque), text placed by its
    // top-left corner, alternate fill, origin (0, 0) and no clip.
    struct State {
        Pen pen;
        Brush brush;
        Font font;
        Colour textColour = kBlack;
        Colour bkColour = kWhite;
        BkMode bkMode = BkMode::Transparent;
        TextAlign align;
        FillMode fillMode = FillMode::Alternate;
        Point origin;
        Point position;  // current position, logical
        Clip clip;
    };

    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    virtual ~Canvas() = default;

    // Size of the drawing surface in device pixels.
    virtual Size SurfaceSize() const = 0;
    // Vertical pixels per inch of the surface (96 for a screen).
    virtual int DpiY() const = 0;

    // ---- selected objects and modes (each kept until changed or restored)
    void SetPen(const Pen& pen);
    void SetBrush(const Brush& brush);
    void SetFont(const Font& font);
    void SetTextColour(Colour c);
    // Colour behind opaque text.
    void SetBkColour(Colour c);
    void SetBkMode(BkMode m);
    void SetTextAlign(TextAlign a);
    void SetFillMode(FillMode m);
    // Window origin: the logical point drawn at device pixel (0, 0).
    void SetOrigin(Point logical);

    const State& Current() const { return state_; }
    Point CurrentPosition() const { return state_.position; }

    // ---- lines and shapes (logical coordinates)
    void MoveTo(int x, int y);
    // A line from the current position to (x, y), which becomes the current
    // position.
    void LineTo(int x, int y);
    // Open line through the points; the current position stays. Fewer than
    // two points draw nothing.
    void Polyline(const std::vector<Point>& points);
    // Closed shape through the points, filled with the brush by the fill mode
    // and outlined with the pen. Fewer than two points draw nothing.
    void Polygon(const std::vector<Point>& points);
    // Ellipse inside the bounding rectangle, filled and outlined.
    void Ellipse(int left, int top, int right, int bottom);
    // Rectangle filled with the brush and outlined with the pen; its outline
    // runs on its edge pixels (right and bottom exclusive).
    void Rectangle(int left, int top, int right, int bottom);
    // Fills the rectangle with the brush given (not the selected one), no
    // outline; an empty or hollow rectangle fills nothing.
    void FillRect(const Rect& r, const Brush& brush);
    // One pixel in colour c.
    void SetPixel(int x, int y, Colour c);

    // ---- text: bytes of Windows-1252, one line, no control characters
    // Writes text at (x, y) placed by the text alignment, in the text colour,
    // with the background colour behind it when the mode is opaque.
    void TextOut(int x, int y, std::string_view text);
    // Width and height in pixels of text in the selected font; the height is
    // the font's line height even for an empty text.
    Size TextExtent(std::string_view text) const;

    // ---- clip region
    // Clip to r, given in device pixels (the origin does not move it).
    void SetClipRect(const Rect& deviceRect);
    // Leave r, given in logical coordinates, out of the clip region; with no
    // clip region in force the region is first the whole surface.
    void ExcludeClipRect(const Rect& logicalRect);
    // No clip region: the whole surface can be drawn.
    void ClearClip();

    // ---- saved states
    // Saves the whole state; returns its level, 1 for the first save.
    int SaveState();
    // Brings back the state saved at level and drops it and every later
    // save; a negative level counts back from the last save (-1 the last).
    // False, with nothing changed, when no such save exists.
    bool RestoreState(int level = -1);
    // Number of saves held.
    int SavedLevels() const { return static_cast<int>(saved_.size()); }

protected:
    // The primitives a backend draws. Points are device pixels, already moved
    // by the origin; the pen, brush, font, colours, modes and clip are those
    // of Current().
    virtual void DrawLine(Point from, Point to) = 0;
    virtual void DrawPolyline(const std::vector<Point>& points) = 0;
    virtual void DrawPolygon(const std::vector<Point>& points) = 0;
    virtual void DrawEllipse(const Rect& box) = 0;
    virtual void DrawRectangle(const Rect& box) = 0;
    virtual void DrawFillRect(const Rect& r, const Brush& brush) = 0;
    virtual void DrawPixel(Point p, Colour c) = 0;
    virtual void DrawText(Point p, std::string_view text) = 0;
    virtual Size MeasureText(std::string_view text, const Font& font) const = 0;

    // Told after every change of state (Saved and Restored after the save or
    // restore took place); the default does nothing.
    virtual void Changed(Change /*what*/) {}

    Point ToDevice(int x, int y) const { return {x - state_.origin.x, y - state_.origin.y}; }

private:
    // points moved by the origin, in a buffer kept for the next shape.
    const std::vector<Point>& DevicePoints(const std::vector<Point>& points);

    State state_;
    std::vector<State> saved_;
    std::vector<Point> devicePoints_;
};

}  // namespace gfx
