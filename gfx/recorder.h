// A canvas that draws nothing and keeps a list of what it was asked to draw,
// one readable line per call, so that tests can check a picture primitive by
// primitive. Lines read, for example:
//   pen solid 1 #0000FF          brush solid #FF0000        brush hollow
//   font "Liberation Sans" 11 bold                          textcolour #000000
//   line 10,10 100,10            polygon 0,0 10,0 10,10     ellipse 0,0 8,8
//   rectangle 0,0 8,8            fillrect 0,0 8,8 #00FF00   pixel 3,4 #0000FF
//   text 5,5 "Node 1"            clip 0,0 640,480 less 0,470 640,480
//   save 1                       restore 1
// Coordinates are the logical ones the caller passed; clip rectangles are in
// device pixels. Colours are "#RRGGBB".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gfx/canvas.h"

namespace gfx {

class Recorder : public Canvas {
public:
    // One call as it was received.
    struct Entry {
        // "pen", "brush", "font", "textcolour", "bkcolour", "bkmode", "align",
        // "fillmode", "origin", "clip", "save", "restore", "line", "polyline",
        // "polygon", "ellipse", "rectangle", "fillrect", "pixel", "text".
        std::string kind;
        // Logical points: the two ends of a line, the points of a polyline or
        // polygon, the two corners of an ellipse, rectangle or fill, the
        // position of a pixel or text.
        std::vector<Point> points;
        std::string text;   // text of a "text" entry
        Colour colour = 0;  // colour of a "pixel" or "fillrect" entry
        State state;        // the state in force after the call
        std::string line;   // the readable line
        Size extent;        // of a "text" entry: its size as the canvas measured it
    };

    // surface: size of the pretended surface in pixels; dpiY its vertical
    // pixels per inch.
    explicit Recorder(Size surface = {640, 480}, int dpiY = 96) : surface_(surface), dpiY_(dpiY) {}
    // A recorder in front of another canvas: every call is recorded and
    // drawn on `through` in the same pass, and texts are measured by it, so
    // that the record is the picture drawn there. Of its size and
    // resolution; it must outlive the recorder.
    explicit Recorder(Canvas& through);
    // Gives the canvas behind the whole state in force again, after it was
    // drawn on by itself.
    void Resync();

    Size SurfaceSize() const override { return surface_; }
    int DpiY() const override { return dpiY_; }

    const std::vector<Entry>& Entries() const { return entries_; }
    // The readable lines, in order.
    std::vector<std::string> Lines() const;
    // Entries of one kind, in order.
    std::vector<Entry> OfKind(std::string_view kind) const;
    // Forgets the entries; the state stays.
    void Clear() { entries_.clear(); }

    // Without a canvas behind it, the width of a text is its byte count times
    // (height + 1) / 2 of the selected font, its height the font height, so
    // tests can rely on it.
    static Size Estimate(std::string_view text, const Font& font);

protected:
    void DrawLine(Point from, Point to) override;
    void DrawPolyline(const std::vector<Point>& points) override;
    void DrawPolygon(const std::vector<Point>& points) override;
    void DrawEllipse(const Rect& box) override;
    void DrawRectangle(const Rect& box) override;
    void DrawFillRect(const Rect& r, const Brush& brush) override;
    void DrawPixel(Point p, Colour c) override;
    void DrawText(Point p, std::string_view text) override;
    Size MeasureText(std::string_view text, const Font& font) const override;
    void Changed(Change what) override;

private:
    Point Logical(Point device) const;
    void Add(std::string kind, std::vector<Point> points, std::string line, std::string text = {},
             Colour colour = 0);
    void AddShape(const char* kind, const std::vector<Point>& devicePoints);

    // Gives `through_` the state in force (its origin stays at 0, 0: points
    // reach it in device pixels).
    void Pass(Change what);

    Size surface_;
    int dpiY_;
    Canvas* through_ = nullptr;
    std::vector<Entry> entries_;
};

// Readable forms shared with the tests: "solid 1 #0000FF" or "null" for a
// pen, "solid #FF0000" or "hollow" for a brush, "x,y" for a point.
std::string PenText(const Pen& pen);
std::string BrushText(const Brush& brush);
std::string PointText(Point p);

}  // namespace gfx
