// The Canvas drawn with QPainter, shared by the Qt backends (image, view
// widget back buffer, printer page). A derived class owns the paint device,
// begins the painter on it and ends it.
//
// Needs a QGuiApplication (fonts); see EnsureApplication().
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QStaticText>
#include <QString>

#include "gfx/canvas.h"

namespace ui {

class PainterCanvas : public gfx::Canvas {
public:
    ~PainterCanvas() override;

    gfx::Size SurfaceSize() const override { return size_; }
    int DpiY() const override { return dpiY_; }

    // The Qt font drawn for a canvas font: the face by gfx::FaceFor, Qt's
    // default family when that face is empty or not installed.
    static QFont QtFont(const gfx::Font& font);
    static QColor QtColour(gfx::Colour c);

protected:
    // size: the surface in device pixels; dpiY: its pixels per inch.
    PainterCanvas(gfx::Size size, int dpiY);

    // Starts drawing on device with the current state. False when Qt cannot
    // paint on it.
    bool Begin(QPaintDevice* device);
    void End();
    QPainter& Painter() { return painter_; }
    // Gives the parts of the surface that the clip region keeps out the
    // pixels they had when it was set, over whatever was drawn there since:
    // the picture is then as the region clipped it. Called before the
    // picture is read; drawing may go on afterwards.
    void PutBackHoles() const;

    void DrawLine(gfx::Point from, gfx::Point to) override;
    void DrawPolyline(const std::vector<gfx::Point>& points) override;
    void DrawPolygon(const std::vector<gfx::Point>& points) override;
    void DrawEllipse(const gfx::Rect& box) override;
    void DrawRectangle(const gfx::Rect& box) override;
    void DrawFillRect(const gfx::Rect& r, const gfx::Brush& brush) override;
    void DrawPixel(gfx::Point p, gfx::Colour c) override;
    void DrawText(gfx::Point p, std::string_view text) override;
    gfx::Size MeasureText(std::string_view text, const gfx::Font& font) const override;
    void Changed(Change what) override;

private:
    void ApplyPenAndBrush(bool fill);
    // Draws a rectangle of a thin solid pen as fills of its edge and inside
    // pixels, without the painter's pen; false when it is not such a one.
    bool FillRectangle(const gfx::Rect& box);
    // Draws a short line of a wide solid pen as the runs of pixels the
    // painter strokes for it; false when it is not such a one.
    bool FillWideLine(gfx::Point from, gfx::Point to);
    // True when a shape within the device box (minX, minY) .. (maxX, maxY),
    // edges included, cannot leave a pixel inside the clip.
    bool OutsideClip(std::int64_t minX, std::int64_t minY, std::int64_t maxX, std::int64_t maxY) const;
    // Fills device rectangle r, which lies within the clip's box, in colour c.
    void FillPixels(const QRect& r, gfx::Colour c);
    void ApplyClip();
    // The painter's background mode, set only when it differs.
    void SetBackground(bool opaque);
    // The selected font changed (or the device): the painter takes it, and
    // its store (below) comes first, kept from an earlier selection or new.
    void FontChanged();
    // The ascent and descent of font_ on the device, measured once per font.
    void EnsureMetrics();
    // The text laid out once in font_ and kept, from its second drawing on:
    // labels repeat the same texts many times, within a picture and from one
    // redraw to the next, and Qt draws a laid-out text with the same pixels
    // as the plain text call without laying it out again. Null for a text not
    // drawn before (a text drawn once only is not worth keeping).
    const QStaticText* LaidOut(const QString& text);

    QPainter painter_;
    // The painter holds the pen and brush of the current state (with or
    // without the fill) until the state or a text or pixel call changes them:
    // a run of lines in one pen sets the painter once.
    bool penApplied_ = false;
    // The painter draws into memory itself (not a printer or PDF file).
    bool rasterPainter_ = false;
    // The image of 32-bit pixels the painter draws into; null for any other
    // device.
    QImage* target_ = nullptr;
    uchar* targetBits_ = nullptr;  // its first row
    qsizetype targetStride_ = 0;   // bytes from row to row
    // The box of the clip region within the surface, in device pixels
    // (right and bottom exclusive): where the painter strokes whole lines.
    gfx::Rect clipBox_;
    // The parts of clipBox_ that the clip region leaves out, with the pixels
    // they held when it was set: on an image the painter clips to the box
    // alone (see ApplyClip).
    struct Hole {
        QRect rect;
        QImage kept;
    };
    std::vector<Hole> holes_;
    QPolygon polygon_;  // the points of the shape drawn last
    // A run of pixels of a wide line, from the line's first end: the row
    // below it, the first column and the column past the last.
    struct PixelRun {
        int dy, x0, x1;
    };
    // The runs the painter strokes for a line of each pen width and each
    // step from end to end, as met: the same for every place of the line.
    std::unordered_map<std::uint64_t, std::vector<PixelRun>> wideLines_;
    bool fillApplied_ = false;
    // The pen and brush the painter holds, when known.
    std::optional<gfx::Pen> painterPen_;
    std::optional<gfx::Brush> painterBrush_;
    // The background mode and colour the painter holds, when known.
    std::optional<bool> painterOpaque_;
    std::optional<gfx::Colour> painterBkColour_;
    gfx::Size size_;
    int dpiY_;
    QFont font_;
    // What is kept of one font on the device: its metrics and its texts.
    struct FontStore {
        QFont font;
        bool metricsKnown = false;
        int ascent = 0, descent = 0;
        std::unordered_map<QString, QStaticText> laidOut;
        std::unordered_set<QString> seen;  // texts drawn once in the font
        std::size_t laidThisTurn = 0;      // texts laid out in this pass
    };
    // The stores of the fonts selected last, font_'s first: a redraw selects
    // the label font and, at its end, the surface's own again, and the next
    // redraw finds the labels of this one laid out.
    std::list<FontStore> fonts_;
};

// Creates the Qt application object when the process has none (tests,
// batch tools that draw); a program with its own keeps it. Without a display
// and without a chosen platform it draws offscreen.
void EnsureApplication();

// True when windows can be shown: a display is named (DISPLAY or
// WAYLAND_DISPLAY) and the offscreen platform was not chosen.
bool DisplayAvailable();

}  // namespace ui
