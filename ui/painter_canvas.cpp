#include "ui/painter_canvas.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPolygon>
#include <QRegion>

#include "ui/cp1252.h"

namespace ui {

namespace {

QPolygon ToPolygon(const std::vector<gfx::Point>& points)
{
    QPolygon poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const gfx::Point& p : points) {
        poly.append(QPoint(p.x, p.y));
    }
    return poly;
}

// The box whose outline runs on the edge pixels of a rectangle with right and
// bottom exclusive: Qt strokes a QRect one pixel larger than its size.
QRect OutlineBox(const gfx::Rect& r)
{
    return QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1);
}

}  // namespace

PainterCanvas::PainterCanvas(gfx::Size size, int dpiY) : size_(size), dpiY_(dpiY > 0 ? dpiY : 96)
{
    font_ = QtFont(Current().font);
}

PainterCanvas::~PainterCanvas()
{
    End();
}

QColor PainterCanvas::QtColour(gfx::Colour c)
{
    return QColor(static_cast<int>(gfx::RedOf(c)), static_cast<int>(gfx::GreenOf(c)),
                  static_cast<int>(gfx::BlueOf(c)));
}

QFont PainterCanvas::QtFont(const gfx::Font& font)
{
    const std::string face = gfx::FaceFor(font.face);
    QFont f;  // the application's default family
    if (!face.empty()) {
        const QString family = QString::fromStdString(face);
        if (QFontDatabase::hasFamily(family)) {
            f = QFont(family);
        }
    }
    f.setPixelSize(font.height > 0 ? font.height : gfx::kDefaultFontHeight);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

bool PainterCanvas::Begin(QPaintDevice* device)
{
    if (!painter_.begin(device)) {
        return false;
    }
    // Crisp single-pixel lines and fills, as the pictures were designed;
    // text keeps Qt's smoothing for legibility.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    FontChanged();
    penApplied_ = false;
    painterPen_.reset();
    painterBrush_.reset();
    painterOpaque_.reset();
    painterBkColour_.reset();
    ApplyClip();
    return true;
}

void PainterCanvas::End()
{
    if (painter_.isActive()) {
        painter_.end();
    }
}

void PainterCanvas::ApplyPenAndBrush(bool fill)
{
    if (penApplied_ && fillApplied_ == fill) {
        return;
    }
    penApplied_ = true;
    fillApplied_ = fill;
    const State& s = Current();
    // The painter is told only what differs from what it holds: a drawing that
    // switches between a few pens for every item sets no pen twice in a row.
    if (!painterPen_ || !(*painterPen_ == s.pen)) {
        painterPen_ = s.pen;
        if (s.pen.style == gfx::PenStyle::Null) {
            painter_.setPen(Qt::NoPen);
        } else {
            QPen pen(QtColour(s.pen.colour));
            pen.setWidth(s.pen.width);
            switch (s.pen.style) {
                case gfx::PenStyle::Dash:
                    pen.setStyle(Qt::DashLine);
                    break;
                case gfx::PenStyle::Dot:
                    pen.setStyle(Qt::DotLine);
                    break;
                case gfx::PenStyle::DashDot:
                    pen.setStyle(Qt::DashDotLine);
                    break;
                default:
                    pen.setStyle(Qt::SolidLine);
                    break;
            }
            // A thin line stops short of its end pixel so that joined lines meet
            // without overdrawing; wide lines get round ends and joins.
            if (s.pen.width <= 1) {
                pen.setCapStyle(Qt::FlatCap);
                pen.setJoinStyle(Qt::MiterJoin);
            } else {
                pen.setCapStyle(Qt::RoundCap);
                pen.setJoinStyle(Qt::RoundJoin);
            }
            painter_.setPen(pen);
        }
    }
    const gfx::Brush brush = fill && !s.brush.hollow ? s.brush : gfx::Brush::Hollow();
    if (!painterBrush_ || !(*painterBrush_ == brush)) {
        painterBrush_ = brush;
        if (!brush.hollow) {
            painter_.setBrush(QBrush(QtColour(brush.colour)));
        } else {
            painter_.setBrush(Qt::NoBrush);
        }
    }
    // The gaps of broken lines take the background colour in opaque mode.
    if (s.bkMode == gfx::BkMode::Opaque) {
        SetBackground(true);
        if (!painterBkColour_ || *painterBkColour_ != s.bkColour) {
            painterBkColour_ = s.bkColour;
            painter_.setBackground(QBrush(QtColour(s.bkColour)));
        }
    } else {
        SetBackground(false);
    }
}

void PainterCanvas::SetBackground(bool opaque)
{
    if (!painterOpaque_ || *painterOpaque_ != opaque) {
        painterOpaque_ = opaque;
        painter_.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    }
}

void PainterCanvas::ApplyClip()
{
    if (!painter_.isActive()) {
        return;
    }
    const Clip& c = Current().clip;
    if (!c.active) {
        painter_.setClipping(false);
        return;
    }
    const gfx::Rect& b = c.base;
    QRegion region(QRect(b.left, b.top, b.right - b.left, b.bottom - b.top));
    for (const gfx::Rect& r : c.excluded) {
        region = region.subtracted(QRegion(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top)));
    }
    // An empty region still clips: nothing is drawn.
    painter_.setClipRegion(region);
    painter_.setClipping(true);
}

void PainterCanvas::Changed(Change what)
{
    switch (what) {
        case Change::Pen:
        case Change::Brush:
        case Change::BkColour:
        case Change::BkMode:
            penApplied_ = false;
            break;
        case Change::Font:
            FontChanged();
            break;
        case Change::Clip:
            ApplyClip();
            break;
        case Change::Restored:
            penApplied_ = false;
            if (!(QtFont(Current().font) == font_)) {
                FontChanged();
            }
            ApplyClip();
            break;
        default:
            break;
    }
}

void PainterCanvas::FontChanged()
{
    font_ = QtFont(Current().font);
    if (painter_.isActive()) {
        painter_.setFont(font_);
    }
    metricsKnown_ = false;
    laidOut_.clear();
    seen_.clear();
}

void PainterCanvas::EnsureMetrics()
{
    if (metricsKnown_) {
        return;
    }
    const QFontMetrics fm(font_, painter_.device());
    ascent_ = fm.ascent();
    descent_ = fm.descent();
    metricsKnown_ = true;
}

const QStaticText* PainterCanvas::LaidOut(const QString& text)
{
    // Bounded: a drawing of many different texts starts the stores afresh.
    constexpr std::size_t kKept = 4096;
    if (const auto it = laidOut_.find(text); it != laidOut_.end()) {
        return &it->second;
    }
    if (seen_.size() >= kKept) {
        seen_.clear();
    }
    if (seen_.insert(text).second) {
        return nullptr;
    }
    if (laidOut_.size() >= kKept) {
        laidOut_.clear();
    }
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.prepare(painter_.transform(), font_);
    return &laidOut_.emplace(text, std::move(laid)).first->second;
}

void PainterCanvas::DrawLine(gfx::Point from, gfx::Point to)
{
    if (!painter_.isActive()) {
        return;
    }
    ApplyPenAndBrush(false);
    painter_.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
}

void PainterCanvas::DrawPolyline(const std::vector<gfx::Point>& points)
{
    if (!painter_.isActive()) {
        return;
    }
    ApplyPenAndBrush(false);
    painter_.drawPolyline(ToPolygon(points));
}

void PainterCanvas::DrawPolygon(const std::vector<gfx::Point>& points)
{
    if (!painter_.isActive()) {
        return;
    }
    ApplyPenAndBrush(true);
    painter_.drawPolygon(ToPolygon(points),
                         Current().fillMode == gfx::FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
}

void PainterCanvas::DrawEllipse(const gfx::Rect& box)
{
    if (!painter_.isActive() || box.Empty()) {
        return;
    }
    ApplyPenAndBrush(true);
    painter_.drawEllipse(OutlineBox(box));
}

void PainterCanvas::DrawRectangle(const gfx::Rect& box)
{
    if (!painter_.isActive() || box.Empty()) {
        return;
    }
    ApplyPenAndBrush(true);
    painter_.drawRect(OutlineBox(box));
}

void PainterCanvas::DrawFillRect(const gfx::Rect& r, const gfx::Brush& brush)
{
    if (!painter_.isActive()) {
        return;
    }
    painter_.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), QtColour(brush.colour));
}

void PainterCanvas::DrawPixel(gfx::Point p, gfx::Colour c)
{
    if (!painter_.isActive()) {
        return;
    }
    penApplied_ = false;
    painterPen_.reset();
    SetBackground(false);
    painter_.setPen(QPen(QtColour(c), 1));
    painter_.drawPoint(p.x, p.y);
}

void PainterCanvas::DrawText(gfx::Point p, std::string_view text)
{
    if (!painter_.isActive()) {
        return;
    }
    const State& s = Current();
    const QString qs = FromWindows1252(text);
    EnsureMetrics();
    // The width is measured only where the placing or the background needs it.
    const bool opaque = s.bkMode == gfx::BkMode::Opaque;
    const int width = s.align.h != gfx::HAlign::Left || opaque
                          ? QFontMetrics(font_, painter_.device()).horizontalAdvance(qs)
                          : 0;
    int x = p.x;
    if (s.align.h == gfx::HAlign::Centre) {
        x -= width / 2;
    } else if (s.align.h == gfx::HAlign::Right) {
        x -= width;
    }
    int baseline = p.y;
    if (s.align.v == gfx::VAlign::Top) {
        baseline += ascent_;
    } else if (s.align.v == gfx::VAlign::Bottom) {
        baseline -= descent_;
    }
    penApplied_ = false;
    painterPen_.reset();
    SetBackground(false);
    if (opaque) {
        painter_.fillRect(QRect(x, baseline - ascent_, width, ascent_ + descent_), QtColour(s.bkColour));
    }
    painter_.setPen(QtColour(s.textColour));
    // A printer lays its texts out itself. A laid-out text is placed by its
    // top-left corner, one ascent above the baseline.
    const QStaticText* laid = painter_.paintEngine()->type() == QPaintEngine::Raster ? LaidOut(qs) : nullptr;
    if (laid != nullptr) {
        painter_.drawStaticText(QPoint(x, baseline - ascent_), *laid);
    } else {
        painter_.drawText(QPoint(x, baseline), qs);
    }
}

gfx::Size PainterCanvas::MeasureText(std::string_view text, const gfx::Font& font) const
{
    const QFont f = font == Current().font ? font_ : QtFont(font);
    const QFontMetrics fm = painter_.isActive() ? QFontMetrics(f, painter_.device()) : QFontMetrics(f);
    return {fm.horizontalAdvance(FromWindows1252(text)), fm.ascent() + fm.descent()};
}

void EnsureApplication()
{
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    // A process without a display (a batch run, a test under CTest) still
    // draws images; a chosen platform is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "Kestrav";
    static char* argv[] = {name, nullptr};
    // Lives for the rest of the process, as a program's own would.
    new QApplication(argc, argv);
}

bool DisplayAvailable()
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("offscreen")) {
        return false;
    }
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace ui
