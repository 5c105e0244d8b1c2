#include "ui/painter_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPolygon>
#include <QRegion>

#include "ui/cp1252.h"

namespace ui {

namespace {

// The points into poly, whose storage is kept from shape to shape.
const QPolygon& ToPolygon(const std::vector<gfx::Point>& points, QPolygon& poly)
{
    poly.resize(static_cast<qsizetype>(points.size()));
    QPoint* q = poly.data();
    for (const gfx::Point& p : points) {
        *q++ = QPoint(p.x, p.y);
    }
    return poly;
}

// The box whose outline runs on the edge pixels of a rectangle with right and
// bottom exclusive: Qt strokes a QRect one pixel larger than its size.
QRect OutlineBox(const gfx::Rect& r)
{
    return QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1);
}

// The text as drawn and measured: the no-break, thin and other fixed-width
// spaces (a figure's thousands written "12 345", a unit kept with its
// number) as the plain space. Many faces hold no glyph for them, and the
// face a drawing falls back on then lays the whole run out in another font
// or leaves it blank; the text itself is not changed.
QString DrawnText(std::string_view text)
{
    QString qs = FromShownText(text);
    for (QChar& c : qs) {
        const char16_t u = c.unicode();
        if (u == 0x00A0 || (u >= 0x2000 && u <= 0x200A) || u == 0x202F || u == 0x205F) {
            c = QChar(u' ');
        }
    }
    return qs;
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
    fonts_.clear();  // what was kept belongs to the device before
    rasterPainter_ =
        painter_.paintEngine() != nullptr && painter_.paintEngine()->type() == QPaintEngine::Raster;
    target_ = nullptr;
    if (rasterPainter_ && device->devType() == QInternal::Image) {
        // Images of 32-bit pixels, as the view windows and pictures use, can
        // take runs of pixels directly.
        QImage* image = static_cast<QImage*>(device);
        const QImage::Format f = image->format();
        if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
            f == QImage::Format_ARGB32_Premultiplied) {
            // The painter holds the image's pixels from here to End: an image
            // being painted on is never shared, so they stay where they are.
            target_ = image;
            targetBits_ = image->bits();
            targetStride_ = image->bytesPerLine();
        }
    }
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
    PutBackHoles();
    holes_.clear();
    if (painter_.isActive()) {
        painter_.end();
    }
    target_ = nullptr;
}

void PainterCanvas::PutBackHoles() const
{
    for (const Hole& h : holes_) {
        for (int y = 0; y < h.rect.height(); ++y) {
            std::memcpy(
                reinterpret_cast<QRgb*>(targetBits_ + std::ptrdiff_t(h.rect.top() + y) * targetStride_) +
                    h.rect.left(),
                h.kept.constScanLine(y), std::size_t(h.rect.width()) * sizeof(QRgb));
        }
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
    // What the last region kept out gets its pixels back first.
    PutBackHoles();
    holes_.clear();
    const Clip& c = Current().clip;
    clipBox_ = {0, 0, size_.cx, size_.cy};
    if (!c.active) {
        painter_.setClipping(false);
        return;
    }
    const gfx::Rect& b = c.base;
    QRegion region(QRect(b.left, b.top, b.right - b.left, b.bottom - b.top));
    for (const gfx::Rect& r : c.excluded) {
        region = region.subtracted(QRegion(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top)));
    }
    const QRect bounds = region.boundingRect().intersected(QRect(0, 0, size_.cx, size_.cy));
    clipBox_ = bounds.isEmpty()
                   ? gfx::Rect{}
                   : gfx::Rect{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1};
    if (target_ != nullptr && region.rectCount() > 1 && !bounds.isEmpty()) {
        // A region of several rectangles (the view's caption strip and triad
        // box cut out of it) makes the painter test every run of pixels
        // against it. The painter clips to the region's box instead, and
        // the holes of the box keep their pixels aside and get them back
        // before the picture is read or the clip changes: every pixel ends
        // as the region would have left it, for the painter rasterises
        // alike under both clips (it cuts lines by the surface, not the
        // clip).
        for (const QRect& hole : QRegion(bounds).subtracted(region)) {
            holes_.push_back({hole, target_->copy(hole)});
        }
        painter_.setClipRect(bounds);
    } else {
        // An empty region still clips: nothing is drawn.
        painter_.setClipRegion(region);
    }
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
            // A pass of drawing ended: the next one lays out texts afresh.
            for (FontStore& f : fonts_) {
                f.laidThisTurn = 0;
            }
            break;
        default:
            break;
    }
}

void PainterCanvas::FontChanged()
{
    // Two stores: the surface's font and the one its labels are drawn in.
    constexpr std::size_t kFonts = 2;
    font_ = QtFont(Current().font);
    if (painter_.isActive()) {
        painter_.setFont(font_);
    }
    const auto kept =
        std::find_if(fonts_.begin(), fonts_.end(), [&](const FontStore& f) { return f.font == font_; });
    if (kept != fonts_.end()) {
        fonts_.splice(fonts_.begin(), fonts_, kept);
    } else {
        fonts_.emplace_front();
        fonts_.front().font = font_;
        if (fonts_.size() > kFonts) {
            fonts_.pop_back();
        }
    }
}

void PainterCanvas::EnsureMetrics()
{
    FontStore& f = fonts_.front();
    if (f.metricsKnown) {
        return;
    }
    const QFontMetrics fm(font_, painter_.device());
    f.ascent = fm.ascent();
    f.descent = fm.descent();
    f.metricsKnown = true;
}

const QStaticText* PainterCanvas::LaidOut(const QString& text)
{
    // Bounded, at the labels of a model of the largest size: a drawing of
    // more different texts starts the store afresh. Laying a text out costs
    // more than drawing it plain, so one pass of drawing (up to a restored
    // state) lays out a share of its texts, and the next passes the rest.
    constexpr std::size_t kKept = 1 << 15;
    constexpr std::size_t kPerTurn = 4096;
    FontStore& f = fonts_.front();
    if (const auto it = f.laidOut.find(text); it != f.laidOut.end()) {
        return &it->second;
    }
    if (f.seen.size() >= kKept) {
        f.seen.clear();
    }
    if (f.seen.insert(text).second) {
        return nullptr;
    }
    if (f.laidThisTurn >= kPerTurn) {
        return nullptr;
    }
    ++f.laidThisTurn;
    if (f.laidOut.size() >= kKept) {
        f.laidOut.clear();
    }
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.prepare(painter_.transform(), font_);
    return &f.laidOut.emplace(text, std::move(laid)).first->second;
}

void PainterCanvas::DrawLine(gfx::Point from, gfx::Point to)
{
    if (!painter_.isActive() || OutsideClip(std::min(from.x, to.x), std::min(from.y, to.y),
                                            std::max(from.x, to.x), std::max(from.y, to.y))) {
        return;
    }
    if (FillWideLine(from, to)) {
        return;
    }
    ApplyPenAndBrush(false);
    painter_.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
}

bool PainterCanvas::FillWideLine(gfx::Point from, gfx::Point to)
{
    // Beam stress contours draw every member as many short pieces of a wide
    // pen, and the painter strokes each piece's round ends and joins anew:
    // on a large model that is most of a redraw. The pixels of such a line
    // depend only on the pen's width and the step from end to end, so the
    // painter strokes each kind once, on a scratch image, and its runs of
    // pixels are written wherever the line is drawn. Lines that reach past
    // the clip's box, long lines and broken pens go the painter's own way.
    constexpr int kLongest = 32;  // pixels along either axis
    constexpr int kWidest = 16;
    const State& s = Current();
    const int w = s.pen.width;
    const int dx = to.x - from.x, dy = to.y - from.y;
    if (target_ == nullptr || s.pen.style != gfx::PenStyle::Solid || w < 2 || w > kWidest ||
        std::abs(dx) > kLongest || std::abs(dy) > kLongest || !painter_.deviceTransform().isIdentity() ||
        painter_.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return false;
    }
    // A round end reaches half the width past the ends; a pixel more is allowed for.
    const int reach = w + 1;
    const gfx::Rect& k = clipBox_;
    if (std::min(from.x, to.x) - reach < k.left || std::min(from.y, to.y) - reach < k.top ||
        std::max(from.x, to.x) + reach >= k.right || std::max(from.y, to.y) + reach >= k.bottom) {
        return false;
    }
    const std::uint64_t key =
        (std::uint64_t(w) << 32) | (std::uint64_t(dx + kLongest) << 16) | std::uint64_t(dy + kLongest);
    auto found = wideLines_.find(key);
    if (found == wideLines_.end()) {
        const int width = std::abs(dx) + 2 * reach + 1, height = std::abs(dy) + 2 * reach + 1;
        const QPoint start(reach + std::max(0, -dx), reach + std::max(0, -dy));
        QImage scratch(width, height, QImage::Format_RGB32);
        scratch.fill(Qt::black);
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(Qt::white);
        pen.setWidth(w);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawLine(start, start + QPoint(dx, dy));
        painter.end();
        std::vector<PixelRun> runs;
        for (int y = 0; y < height; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
            for (int x = 0; x < width;) {
                if ((row[x] & 0xFFFFFFu) == 0) {
                    ++x;
                    continue;
                }
                const int first = x;
                while (x < width && (row[x] & 0xFFFFFFu) != 0) {
                    ++x;
                }
                runs.push_back({y - start.y(), first - start.x(), x - start.x()});
            }
        }
        found = wideLines_.emplace(key, std::move(runs)).first;
    }
    const QRgb value =
        qRgb(int(gfx::RedOf(s.pen.colour)), int(gfx::GreenOf(s.pen.colour)), int(gfx::BlueOf(s.pen.colour)));
    for (const PixelRun& r : found->second) {
        QRgb* row = reinterpret_cast<QRgb*>(targetBits_ + std::ptrdiff_t(from.y + r.dy) * targetStride_);
        std::fill(row + from.x + r.x0, row + from.x + r.x1, value);
    }
    return true;
}

bool PainterCanvas::OutsideClip(std::int64_t minX, std::int64_t minY, std::int64_t maxX,
                                std::int64_t maxY) const
{
    // A shape whose corners lie wholly beyond the clip's box leaves no pixel:
    // the painter is not asked to find that out shape by shape (most of a
    // model lies outside the window when the view is close). A wide pen
    // reaches half its width past the corners; a pixel more is allowed for.
    if (!rasterPainter_ || !painter_.transform().isIdentity()) {
        return false;
    }
    const std::int64_t reach = std::int64_t(Current().pen.width) + 1;
    const gfx::Rect& k = clipBox_;
    return maxX + reach < k.left || maxY + reach < k.top || minX - reach >= k.right ||
           minY - reach >= k.bottom;
}

void PainterCanvas::DrawPolyline(const std::vector<gfx::Point>& points)
{
    if (!painter_.isActive()) {
        return;
    }
    ApplyPenAndBrush(false);
    painter_.drawPolyline(ToPolygon(points, polygon_));
}

void PainterCanvas::DrawPolygon(const std::vector<gfx::Point>& points)
{
    if (!painter_.isActive() || points.empty()) {
        return;
    }
    int minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
    for (const gfx::Point& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    if (OutsideClip(minX, minY, maxX, maxY)) {
        return;
    }
    ApplyPenAndBrush(true);
    painter_.drawPolygon(ToPolygon(points, polygon_),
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
    if (FillRectangle(box)) {
        return;
    }
    ApplyPenAndBrush(true);
    painter_.drawRect(OutlineBox(box));
}

bool PainterCanvas::FillRectangle(const gfx::Rect& box)
{
    // The node squares and mid-point marks of a model are many small boxes
    // in a pen of their own between lines of another. Stroking each through
    // the painter makes it change pens twice per box; filled as runs of
    // pixels they leave the painter's pen alone. The pixels are those the
    // painter strokes and fills: the edge pixels in the pen's colour, the
    // inside in the brush's. The painter's stroke loses pixels of its own
    // choosing where it crosses the edge of the clip, so a box across that
    // edge, a wide or broken pen and a box one pixel across go the painter's
    // own way.
    const State& s = Current();
    if (!rasterPainter_ || s.pen.style != gfx::PenStyle::Solid || s.pen.width > 1 ||
        box.right - box.left < 2 || box.bottom - box.top < 2 || !painter_.transform().isIdentity() ||
        painter_.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return false;
    }
    const int l = box.left, t = box.top, r = box.right, b = box.bottom;
    const gfx::Rect& k = clipBox_;
    if (r <= k.left || b <= k.top || l >= k.right || t >= k.bottom) {
        return true;  // wholly clipped off: nothing to draw
    }
    if (l < k.left || t < k.top || r > k.right || b > k.bottom) {
        return false;
    }
    if (!s.brush.hollow && r - l > 2 && b - t > 2) {
        FillPixels(QRect(l + 1, t + 1, r - l - 2, b - t - 2), s.brush.colour);
    }
    if (r - l == 2 || b - t == 2) {
        FillPixels(QRect(l, t, r - l, b - t), s.pen.colour);  // all edge, no inside
        return true;
    }
    FillPixels(QRect(l, t, r - l, 1), s.pen.colour);
    FillPixels(QRect(l, b - 1, r - l, 1), s.pen.colour);
    FillPixels(QRect(l, t + 1, 1, b - t - 2), s.pen.colour);
    FillPixels(QRect(r - 1, t + 1, 1, b - t - 2), s.pen.colour);
    return true;
}

void PainterCanvas::FillPixels(const QRect& r, gfx::Colour c)
{
    // r lies within the clip's box, which on an image is all the painter
    // clips to: its pixels are written directly, with the value the painter
    // gives an opaque colour.
    if (target_ == nullptr) {
        painter_.fillRect(r, QtColour(c));
        return;
    }
    const QRgb value = qRgb(int(gfx::RedOf(c)), int(gfx::GreenOf(c)), int(gfx::BlueOf(c)));
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(targetBits_ + std::ptrdiff_t(y) * targetStride_) + r.left();
        std::fill(row, row + r.width(), value);
    }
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
    // A drawn text may join the code page's text with a path in the file
    // system's bytes (the model row of a printed sheet): read as a caption is.
    const QString qs = DrawnText(text);
    EnsureMetrics();
    const int ascent = fonts_.front().ascent, descent = fonts_.front().descent;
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
        baseline += ascent;
    } else if (s.align.v == gfx::VAlign::Bottom) {
        baseline -= descent;
    }
    penApplied_ = false;
    painterPen_.reset();
    SetBackground(false);
    if (opaque) {
        painter_.fillRect(QRect(x, baseline - ascent, width, ascent + descent), QtColour(s.bkColour));
    }
    painter_.setPen(QtColour(s.textColour));
    // A printer lays its texts out itself. A laid-out text is placed by its
    // top-left corner, one ascent above the baseline.
    const QStaticText* laid = painter_.paintEngine()->type() == QPaintEngine::Raster ? LaidOut(qs) : nullptr;
    if (laid != nullptr) {
        painter_.drawStaticText(QPoint(x, baseline - ascent), *laid);
    } else {
        painter_.drawText(QPoint(x, baseline), qs);
    }
}

gfx::Size PainterCanvas::MeasureText(std::string_view text, const gfx::Font& font) const
{
    const QFont f = font == Current().font ? font_ : QtFont(font);
    const QFontMetrics fm = painter_.isActive() ? QFontMetrics(f, painter_.device()) : QFontMetrics(f);
    return {fm.horizontalAdvance(DrawnText(text)), fm.ascent() + fm.descent()};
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
