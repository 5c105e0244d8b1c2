// The image canvas draws some shapes its own way: boxes of a thin solid pen
// and short lines of a wide one as runs of pixels, shapes that lie wholly beyond the clip not at all, and,
// under a clip region of several rectangles, everything clipped to the
// region's box with the cut-out parts given their pixels back. The pictures
// must be the ones the painter itself draws: every case is drawn through the
// canvas and through a bare painter set up as the canvas sets it up, and the
// two images are compared pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <functional>
#include <string>
#include <vector>

#include "ui/image_canvas.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;
constexpr gfx::Colour kInk = gfx::Rgb(200, 30, 40);
constexpr gfx::Colour kFill = gfx::Rgb(20, 60, 220);

// The painter as the canvas sets it up, on an image as the canvas makes one.
struct Reference {
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    QPainter p;
    Reference()
    {
        image.fill(Qt::white);
        p.begin(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    void Pen(gfx::Colour c, Qt::PenStyle style = Qt::SolidLine)
    {
        QPen pen(ui::PainterCanvas::QtColour(c));
        pen.setWidth(1);
        pen.setStyle(style);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
    }
    void Clip(const QRegion& region)
    {
        p.setClipRegion(region);
        p.setClipping(true);
    }
};

// The clips of the cases, each as the canvas is told it (a base rectangle
// and the rectangles left out) and as the painter takes it.
struct ClipCase {
    std::string name;
    bool active;
    gfx::Rect base;
    std::vector<gfx::Rect> excluded;
};

QRegion RegionOf(const ClipCase& c)
{
    QRegion r(QRect(c.base.left, c.base.top, c.base.right - c.base.left, c.base.bottom - c.base.top));
    for (const gfx::Rect& e : c.excluded) {
        r = r.subtracted(QRegion(QRect(e.left, e.top, e.right - e.left, e.bottom - e.top)));
    }
    return r;
}

const std::vector<ClipCase>& Clips()
{
    static const std::vector<ClipCase> clips = {
        {"no clip", false, {}, {}},
        {"rectangle", true, {6, 5, 50, 40}, {}},
        // As a view clips its picture: a strip along the bottom and a corner
        // box cut away, and a hole in the middle.
        {"region",
         true,
         {0, 0, kWidth, kHeight},
         {{0, 40, kWidth, kHeight}, {0, 28, 14, kHeight}, {26, 12, 38, 22}}},
    };
    return clips;
}

void ExpectSame(const ui::ImageCanvas& canvas, const Reference& ref, const std::string& what)
{
    const QImage& got = canvas.Image();
    int differ = 0;
    std::string first;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (got.pixel(x, y) != ref.image.pixel(x, y)) {
                if (differ++ == 0) {
                    first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
    }
    EXPECT_EQ(differ, 0) << what << first;
}

// Draws one case both ways under every clip and compares.
void Compare(const std::string& what, const std::function<void(gfx::Canvas&)>& drawCanvas,
             const std::function<void(Reference&)>& drawRef)
{
    for (const ClipCase& clip : Clips()) {
        ui::ImageCanvas canvas(kWidth, kHeight);
        Reference ref;
        if (clip.active) {
            canvas.SetClipRect(clip.base);
            for (const gfx::Rect& e : clip.excluded) {
                canvas.ExcludeClipRect(e);
            }
            ref.Clip(RegionOf(clip));
        }
        drawCanvas(canvas);
        drawRef(ref);
        ExpectSame(canvas, ref, what + ", " + clip.name);
    }
}

class PainterAgreement : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui::EnsureApplication(); }
};

TEST_F(PainterAgreement, BoxesOfAThinPenAcrossEveryEdge)
{
    // Every size from two pixels up (one pixel across is the painter's
    // alone) at every place across the edges of the surface, of the clip
    // rectangle and of the region's cut-outs; hollow and filled.
    const int places[] = {-5, -3, -2, -1, 0,  1,  3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 20, 21, 22, 25,
                          26, 27, 28, 36, 37, 38, 39, 40, 41, 45, 46, 47, 48, 49, 50, 51, 60, 61, 62, 63};
    for (const int size : {2, 3, 4, 7}) {
        for (const bool filled : {false, true}) {
            for (const int at : places) {
                const int l = at, t = at * kHeight / kWidth, r = l + size, b = t + size + 1;
                const std::string what = "box " + std::to_string(size) + " at " + std::to_string(at) +
                                         (filled ? " filled" : " hollow");
                Compare(
                    what,
                    [&](gfx::Canvas& c) {
                        c.SetPen({gfx::PenStyle::Solid, 1, kInk});
                        c.SetBrush(filled ? gfx::Brush::Solid(kFill) : gfx::Brush::Hollow());
                        c.Rectangle(l, t, r, b);
                        c.Rectangle(l, kHeight - b, r, kHeight - t);  // the other diagonal
                    },
                    [&](Reference& ref) {
                        ref.Pen(kInk);
                        ref.p.setBrush(filled ? QBrush(ui::PainterCanvas::QtColour(kFill)) : QBrush());
                        ref.p.drawRect(QRect(l, t, r - l - 1, b - t - 1));
                        ref.p.drawRect(QRect(l, kHeight - b, r - l - 1, b - t - 1));
                    });
            }
        }
    }
    // A broken pen keeps the painter's own strokes.
    Compare(
        "dotted box",
        [](gfx::Canvas& c) {
            c.SetPen({gfx::PenStyle::Dot, 1, kInk});
            c.Rectangle(8, 8, 30, 20);
        },
        [](Reference& ref) {
            ref.Pen(kInk, Qt::DotLine);
            ref.p.drawRect(QRect(8, 8, 21, 11));
        });
}

TEST_F(PainterAgreement, LinesAndFacesInsideAcrossAndBeyondTheClip)
{
    // Each shape is moved from well inside to well beyond every edge.
    const std::vector<gfx::Point> face = {{0, 0}, {9, 2}, {6, 9}, {-3, 7}};
    for (int dx = -14; dx <= kWidth + 4; dx += 3) {
        for (const int dy : {-12, -2, 0, 17, 38, 46, 52}) {
            const std::string what = "shapes moved " + std::to_string(dx) + ", " + std::to_string(dy);
            Compare(
                what,
                [&](gfx::Canvas& c) {
                    c.SetPen({gfx::PenStyle::Solid, 1, kInk});
                    c.MoveTo(dx, dy);
                    c.LineTo(dx + 11, dy + 4);
                    c.MoveTo(dx + 2, dy - 6);
                    c.LineTo(dx + 2, dy + 8);
                    c.SetBrush(gfx::Brush::Solid(kFill));
                    c.SetFillMode(gfx::FillMode::Winding);
                    std::vector<gfx::Point> moved;
                    for (const gfx::Point& p : face) {
                        moved.push_back({p.x + dx, p.y + dy + 3});
                    }
                    c.Polygon(moved);
                    c.SetPen({gfx::PenStyle::Solid, 3, kInk});  // a wide pen reaches past the corners
                    c.MoveTo(dx - 1, dy - 1);
                    c.LineTo(dx - 1, dy - 8);
                },
                [&](Reference& ref) {
                    ref.Pen(kInk);
                    ref.p.drawLine(QPoint(dx, dy), QPoint(dx + 11, dy + 4));
                    ref.p.drawLine(QPoint(dx + 2, dy - 6), QPoint(dx + 2, dy + 8));
                    ref.p.setBrush(QBrush(ui::PainterCanvas::QtColour(kFill)));
                    QPolygon moved;
                    for (const gfx::Point& p : face) {
                        moved << QPoint(p.x + dx, p.y + dy + 3);
                    }
                    ref.p.drawPolygon(moved, Qt::WindingFill);
                    QPen wide(ui::PainterCanvas::QtColour(kInk), 3);
                    wide.setCapStyle(Qt::RoundCap);
                    wide.setJoinStyle(Qt::RoundJoin);
                    ref.p.setPen(wide);
                    ref.p.drawLine(QPoint(dx - 1, dy - 1), QPoint(dx - 1, dy - 8));
                });
        }
    }
}

TEST_F(PainterAgreement, ShortLinesOfAWidePenInEveryDirection)
{
    // Every step from end to end up to 34 pixels either way (the longest
    // beyond what the canvas keeps), from places inside, across and beyond
    // the clip, in three colours drawn over each other in turn.
    const gfx::Colour inks[] = {kInk, kFill, gfx::Rgb(10, 160, 20)};
    for (const int width : {2, 3, 5, 12}) {
        for (int dx = -34; dx <= 34; ++dx) {
            const std::string what = "width " + std::to_string(width) + ", step " + std::to_string(dx);
            auto start = [dx](int dy) { return QPoint(30 + (dy % 7) - dx / 4, 22 + (dx % 5) - dy / 4); };
            Compare(
                what,
                [&](gfx::Canvas& c) {
                    for (int dy = -34; dy <= 34; ++dy) {
                        c.SetPen({gfx::PenStyle::Solid, width, inks[(dy + 34) % 3]});
                        const QPoint a = start(dy);
                        c.MoveTo(a.x(), a.y());
                        c.LineTo(a.x() + dx, a.y() + dy);
                    }
                },
                [&](Reference& ref) {
                    for (int dy = -34; dy <= 34; ++dy) {
                        QPen wide(ui::PainterCanvas::QtColour(inks[(dy + 34) % 3]), width);
                        wide.setCapStyle(Qt::RoundCap);
                        wide.setJoinStyle(Qt::RoundJoin);
                        ref.p.setPen(wide);
                        const QPoint a = start(dy);
                        ref.p.drawLine(a, a + QPoint(dx, dy));
                    }
                });
        }
    }
}

TEST_F(PainterAgreement, ThePictureReadMidwayAndAfterAClipChange)
{
    // Under the region the picture is read between two shapes, a saved state
    // draws into a cut-out under a clip of its own, and drawing goes on
    // under the region restored.
    const ClipCase& region = Clips()[2];
    ui::ImageCanvas canvas(kWidth, kHeight);
    Reference ref;
    canvas.SetClipRect(region.base);
    for (const gfx::Rect& e : region.excluded) {
        canvas.ExcludeClipRect(e);
    }
    ref.Clip(RegionOf(region));

    canvas.SetPen({gfx::PenStyle::Solid, 1, kInk});
    canvas.SetBrush(gfx::Brush::Solid(kFill));
    canvas.Polygon({{2, 2}, {60, 4}, {58, 46}, {4, 44}});
    ref.Pen(kInk);
    ref.p.setBrush(QBrush(ui::PainterCanvas::QtColour(kFill)));
    ref.p.drawPolygon(QPolygon({QPoint(2, 2), QPoint(60, 4), QPoint(58, 46), QPoint(4, 44)}),
                      Qt::OddEvenFill);
    ExpectSame(canvas, ref, "read midway");

    canvas.Rectangle(20, 8, 44, 30);
    ref.p.drawRect(QRect(20, 8, 23, 21));

    const int level = canvas.SaveState();
    canvas.SetClipRect({26, 12, 38, 22});  // the hole in the middle
    canvas.SetPen({gfx::PenStyle::Solid, 1, gfx::kBlack});
    canvas.MoveTo(0, 0);
    canvas.LineTo(63, 47);
    ref.p.save();
    ref.p.setClipRect(QRect(26, 12, 12, 10));
    ref.Pen(gfx::kBlack);
    ref.p.drawLine(QPoint(0, 0), QPoint(63, 47));
    ref.p.restore();
    canvas.RestoreState(level);

    canvas.MoveTo(0, 47);
    canvas.LineTo(63, 0);
    ref.p.drawLine(QPoint(0, 47), QPoint(63, 0));
    ExpectSame(canvas, ref, "after the clip came back");
}

}  // namespace
