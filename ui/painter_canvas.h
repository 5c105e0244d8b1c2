// The Canvas drawn with QPainter, shared by the Qt backends (image, view
// widget back buffer, printer page). A derived class owns the paint device,
// begins the painter on it and ends it.
//
// Needs a QGuiApplication (fonts); see EnsureApplication().
#pragma once

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <QFont>
#include <QPainter>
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
    void ApplyClip();
    // The painter's background mode, set only when it differs.
    void SetBackground(bool opaque);
    // The selected font changed (or the device): the metrics and the laid-out
    // texts of the old one are dropped.
    void FontChanged();
    // The ascent and descent of font_ on the device, measured once per font.
    void EnsureMetrics();
    // The text laid out once in font_ and kept, from its second drawing on:
    // labels repeat the same few texts many times, and Qt draws a laid-out
    // text with the same pixels as the plain text call without laying it out
    // again. Null for a text not drawn before (numbers that differ from item
    // to item are not worth keeping).
    const QStaticText* LaidOut(const QString& text);

    QPainter painter_;
    // The painter holds the pen and brush of the current state (with or
    // without the fill) until the state or a text or pixel call changes them:
    // a run of lines in one pen sets the painter once.
    bool penApplied_ = false;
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
    bool metricsKnown_ = false;
    int ascent_ = 0, descent_ = 0;
    std::unordered_map<QString, QStaticText> laidOut_;
    std::unordered_set<QString> seen_;  // texts drawn once in font_
};

// Creates the Qt application object when the process has none (tests,
// batch tools that draw); a program with its own keeps it. Without a display
// and without a chosen platform it draws offscreen.
void EnsureApplication();

// True when windows can be shown: a display is named (DISPLAY or
// WAYLAND_DISPLAY) and the offscreen platform was not chosen.
bool DisplayAvailable();

}  // namespace ui
