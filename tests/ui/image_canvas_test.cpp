#include "ui/image_canvas.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "gfx/recorder.h"
#include "tests/gfx/sample_scene.h"

namespace {

using gfx::kBlack;
using gfx::kWhite;
using ui::ImageCanvas;

class ImageCanvasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui::EnsureApplication(); }
};

// Bounding box of the pixels that differ from the background; empty when none.
gfx::Rect Ink(const ImageCanvas& c, gfx::Colour background = kWhite)
{
    const QImage& img = c.Image();
    gfx::Rect box{img.width(), img.height(), 0, 0};
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (c.PixelAt(x, y) != background) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box.Empty() ? gfx::Rect{} : box;
}

TEST_F(ImageCanvasTest, DrawsTheSampleSceneAndSavesIt)
{
    ImageCanvas c(200, 150);
    gfx::Recorder r({200, 150});
    kestrav_test::DrawSampleScene(c);
    kestrav_test::DrawSampleScene(r);
    ASSERT_EQ(r.OfKind("line").size(), 4u);  // the recorder saw the same calls

    EXPECT_EQ(c.PixelAt(100, 10), kestrav_test::kSceneBlue);    // first pen
    EXPECT_EQ(c.PixelAt(190, 20), kestrav_test::kSceneBlue);    // the line went on from there
    EXPECT_EQ(c.PixelAt(20, 70), kBlack);                       // polygon outline, second pen
    EXPECT_EQ(c.PixelAt(50, 70), kestrav_test::kSceneGreen);    // polygon inside, brush
    EXPECT_EQ(c.PixelAt(130, 70), kestrav_test::kSceneYellow);  // ellipse inside
    EXPECT_EQ(c.PixelAt(102, 42), kWhite);                      // corner of its box, outside the curve
    EXPECT_EQ(c.PixelAt(50, 140), kestrav_test::kSceneRed);     // inside the clip
    EXPECT_EQ(c.PixelAt(150, 140), kWhite);                     // clipped off
    EXPECT_EQ(c.PixelAt(150, 120), kBlack);                     // restored pen, no clip

    // The text left ink in its band and nowhere near the lines.
    bool ink = false;
    for (int y = 110; y < 126 && !ink; ++y) {
        for (int x = 10; x < 80 && !ink; ++x) {
            ink = c.PixelAt(x, y) != kWhite;
        }
    }
    EXPECT_TRUE(ink);

    // Written to the temporary folder, never beside the sources.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("image_canvas_scene_" + std::to_string(::getpid()) + ".png"))
                                 .string();
    ASSERT_TRUE(c.SavePng(path));
    QImage back(QString::fromStdString(path));
    std::filesystem::remove(path);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(200, 150));
    EXPECT_EQ(back.pixel(50, 70), c.Image().pixel(50, 70));
}

TEST_F(ImageCanvasTest, ShapesCoverTheirEdgesLessRightAndBottom)
{
    ImageCanvas c(60, 40);
    c.SetPen({gfx::PenStyle::Solid, 1, kBlack});
    c.SetBrush(gfx::Brush::Hollow());
    c.Rectangle(10, 10, 20, 15);
    EXPECT_EQ(Ink(c), (gfx::Rect{10, 10, 20, 15}));
    EXPECT_EQ(c.PixelAt(15, 12), kWhite);  // hollow brush

    ImageCanvas f(60, 40);
    f.FillRect({5, 6, 9, 8}, gfx::Brush::Solid(kBlack));
    EXPECT_EQ(Ink(f), (gfx::Rect{5, 6, 9, 8}));

    ImageCanvas e(60, 40);
    e.SetBrush(gfx::Brush::Solid(kBlack));
    e.Ellipse(30, 5, 40, 25);
    EXPECT_EQ(Ink(e), (gfx::Rect{30, 5, 40, 25}));

    // A thin line stops short of its end pixel.
    ImageCanvas l(60, 40);
    l.MoveTo(10, 30);
    l.LineTo(20, 30);
    EXPECT_EQ(Ink(l), (gfx::Rect{10, 30, 20, 31}));

    ImageCanvas p(60, 40);
    p.SetPixel(7, 9, gfx::Rgb(1, 2, 3));
    EXPECT_EQ(Ink(p), (gfx::Rect{7, 9, 8, 10}));
    EXPECT_EQ(p.PixelAt(7, 9), gfx::Rgb(1, 2, 3));
}

TEST_F(ImageCanvasTest, OriginAndClipRegionWithHoles)
{
    ImageCanvas c(100, 100);
    c.SetOrigin({-10, -20});  // logical (0, 0) is device (10, 20)
    c.FillRect({0, 0, 5, 5}, gfx::Brush::Solid(kBlack));
    EXPECT_EQ(Ink(c), (gfx::Rect{10, 20, 15, 25}));

    ImageCanvas h(100, 100);
    h.SetOrigin({-10, 0});
    h.SetClipRect({0, 0, 50, 50});                             // device
    h.ExcludeClipRect({0, 0, 10, 10});                         // logical: device 10..20
    h.FillRect({-10, 0, 90, 100}, gfx::Brush::Solid(kBlack));  // the whole surface
    EXPECT_EQ(h.PixelAt(5, 5), kBlack);
    EXPECT_EQ(h.PixelAt(15, 5), kWhite);  // the hole
    EXPECT_EQ(h.PixelAt(25, 5), kBlack);
    EXPECT_EQ(h.PixelAt(60, 5), kWhite);  // outside the clip
    h.ClearClip();
    h.SetPixel(50, 60, kBlack);  // logical 50 is device 60
    EXPECT_EQ(h.PixelAt(60, 60), kBlack);
}

TEST_F(ImageCanvasTest, FillModeDecidesTheCentreOfAStar)
{
    const std::vector<gfx::Point> star = {{50, 5}, {78, 90}, {5, 37}, {95, 37}, {22, 90}};
    for (const auto mode : {gfx::FillMode::Alternate, gfx::FillMode::Winding}) {
        ImageCanvas c(100, 100);
        c.SetPen({gfx::PenStyle::Null, 1, kBlack});
        c.SetBrush(gfx::Brush::Solid(kBlack));
        c.SetFillMode(mode);
        c.Polygon(star);
        EXPECT_EQ(c.PixelAt(50, 25), kBlack);  // a point of the star
        EXPECT_EQ(c.PixelAt(50, 50), mode == gfx::FillMode::Winding ? kBlack : kWhite);
    }
}

TEST_F(ImageCanvasTest, TextIsPlacedByItsAlignment)
{
    const struct {
        gfx::TextAlign align;
        bool inkLeftOfX, inkRightOfX, inkAboveY, inkBelowY;
    } cases[] = {
        {{gfx::HAlign::Left, gfx::VAlign::Top}, false, true, false, true},
        {{gfx::HAlign::Right, gfx::VAlign::Bottom}, true, false, true, false},
        {{gfx::HAlign::Centre, gfx::VAlign::Baseline}, true, true, true, true},  // descenders
    };
    for (const auto& k : cases) {
        ImageCanvas c(200, 100);
        c.SetFont({gfx::kFaceSans, 20});
        c.SetTextAlign(k.align);
        c.TextOut(100, 50, "Hgy");
        const gfx::Rect ink = Ink(c);
        ASSERT_FALSE(ink.Empty());
        EXPECT_EQ(ink.left < 100, k.inkLeftOfX);
        EXPECT_EQ(ink.right > 101, k.inkRightOfX);
        EXPECT_EQ(ink.top < 50, k.inkAboveY);
        EXPECT_EQ(ink.bottom > 51, k.inkBelowY);
    }

    // Opaque text paints its cell in the background colour; the extent is
    // that cell.
    ImageCanvas o(200, 100);
    o.SetFont({gfx::kFaceMono, 16});
    o.SetBkMode(gfx::BkMode::Opaque);
    o.SetBkColour(gfx::Rgb(0, 0, 255));
    o.SetTextColour(kWhite);
    const gfx::Size ext = o.TextExtent("A B");
    o.TextOut(10, 10, "A B");
    EXPECT_EQ(Ink(o), (gfx::Rect{10, 10, 10 + ext.cx, 10 + ext.cy}));
}

TEST_F(ImageCanvasTest, FontsAreTheLiberationFacesWhenInstalled)
{
    if (!QFontDatabase::hasFamily("Liberation Sans") || !QFontDatabase::hasFamily("Liberation Mono")) {
        GTEST_SKIP() << "Liberation fonts not installed";
    }
    EXPECT_EQ(QFontInfo(ui::PainterCanvas::QtFont({"Arial", 12})).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(ui::PainterCanvas::QtFont({"Courier New", 12})).family(), "Liberation Mono");
    const QFont unknown = ui::PainterCanvas::QtFont({"No Such Face", 12});
    EXPECT_NE(unknown.family(), "No Such Face");
    EXPECT_EQ(unknown.pixelSize(), 12);

    ImageCanvas c(100, 100);
    c.SetFont({gfx::kFaceMono, 12, true, true});
    EXPECT_EQ(c.TextExtent("iii").cx, c.TextExtent("WWW").cx);  // fixed pitch
    EXPECT_GT(c.TextExtent("\x80").cx, 0);                      // the euro sign, not a control
    c.SetFont({gfx::kFaceSans, 12});
    EXPECT_LT(c.TextExtent("iii").cx, c.TextExtent("WWW").cx);
    EXPECT_EQ(c.TextExtent("").cx, 0);
    EXPECT_GT(c.TextExtent("").cy, 12);
}

// A text holding a no-break, thin or narrow no-break space (as UTF-8, or the
// code page's no-break space) draws and measures as the same text with a
// plain space in every face, the first time it is drawn and again (a text
// met again is drawn from its layout kept).
TEST_F(ImageCanvasTest, FixedWidthSpacesDrawAsPlainSpaces)
{
    const std::string plain = "Elem 12 seen end-on";
    const char* spaces[] = {"\xC2\xA0", "\xA0", "\xE2\x80\x89", "\xE2\x80\xAF", "\xE2\x80\x87"};
    const gfx::Font faces[] = {
        {gfx::kFaceDefault, 13}, {gfx::kFaceSans, 13}, {gfx::kFaceMono, 13}, {gfx::kFaceMono, 13, true}};
    auto draw = [](const gfx::Font& font, const std::string& text, gfx::Size& extent) {
        auto c = std::make_unique<ImageCanvas>(300, 60);
        c->SetFont(font);
        extent = c->TextExtent(text);
        for (const int y : {5, 30}) {
            c->TextOut(5, y, text);
        }
        return c;
    };
    for (const gfx::Font& font : faces) {
        gfx::Size want{};
        const std::unique_ptr<ImageCanvas> expected = draw(font, plain, want);
        ASSERT_FALSE(Ink(*expected).Empty());
        for (const char* space : spaces) {
            std::string text = plain;
            text.replace(text.find(' '), 1, space);
            const std::string where = "face \"" + font.face + "\" bold " + std::to_string(font.bold) +
                                      ", space " + std::to_string(std::strlen(space)) + " bytes";
            gfx::Size got{};
            const std::unique_ptr<ImageCanvas> drawn = draw(font, text, got);
            EXPECT_EQ(got.cx, want.cx) << where;
            EXPECT_TRUE(drawn->Image() == expected->Image())
                << where << ": drawn otherwise than a plain space";
        }
    }
}

TEST_F(ImageCanvasTest, SavePngFailsCleanlyWhereItCannotWrite)
{
    ImageCanvas c(10, 10);
    EXPECT_FALSE(c.SavePng("no-such-folder/picture.png"));
    EXPECT_FALSE(std::filesystem::exists("no-such-folder"));
}

}  // namespace
