/*
 * Draws on a Recorder and compares what it kept, either as text lines from Lines() or as entries
 * from Entries() and OfKind(), whose points, text and drawing state can be read one by one. Each
 * test builds its own Recorder, so no state passes between them and they can run in any order. The
 * sample picture comes from DrawSampleScene, so a change to that scene has to be matched in the
 * list expected here. The last test needs no Recorder: it checks the helper functions for colours,
 * font faces and font heights.
 */
#include "gfx/recorder.h"

#include <gtest/gtest.h>

#include "tests/gfx/sample_scene.h"

namespace {

using gfx::Point;
using gfx::Recorder;

TEST(Recorder, ListsTheSampleScene)
{
    Recorder r({200, 150});
    kestrav_test::DrawSampleScene(r);
    const std::vector<std::string> expected = {
        "pen solid 1 #0000FF", "line 10,10 190,10",      "line 190,10 190,30",
        "pen solid 1 #000000", "brush solid #00A000",    "polygon 20,40 80,40 80,100 20,100",
        "brush solid #FFFF00", "ellipse 100,40 160,100", "font \"Liberation Sans\" 14 bold",
        "textcolour #000000",  "text 10,110 \"Node 1\"", "save 1",
        "clip 0,0 100,150",    "pen solid 3 #FF0000",    "line 10,140 190,140",
        "restore 1",           "line 110,120 190,120",
    };
    // MoveTo leaves no line of its own: a LineTo is listed with both ends, so 190,10 ends the
    // first line and starts the second. The restore is one line and does not list the black pen
    // again.
    EXPECT_EQ(r.Lines(), expected);

    // Each drawing entry carries the state it was drawn with.
    const auto lines = r.OfKind("line");
    // The scene calls LineTo four times: two blue lines, the red one inside the clip (index 2) and
    // the black one after the restore (index 3).
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].state.pen.colour, kestrav_test::kSceneRed);
    EXPECT_TRUE(lines[2].state.clip.active);
    EXPECT_EQ(lines[3].state.pen.colour, gfx::kBlack);
    EXPECT_FALSE(lines[3].state.clip.active);
    EXPECT_EQ(lines[3].points, (std::vector<Point>{{110, 120}, {190, 120}}));
    const auto text = r.OfKind("text");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text, "Node 1");
    EXPECT_EQ(text[0].state.font.height, 14);
}

TEST(Recorder, SavedStatesNestAndRestoreByLevel)
{
    Recorder r;
    EXPECT_FALSE(r.RestoreState());  // nothing saved: no change, no entry
    EXPECT_TRUE(r.Entries().empty());

    r.SetPen({gfx::PenStyle::Dot, 1, kestrav_test::kSceneBlue});
    r.MoveTo(5, 6);
    // The level returned counts from 1 and is what RestoreState takes. Pen, origin, clip and
    // position are all changed after this save, so that the checks below can see each of them come
    // back.
    const int first = r.SaveState();
    r.SetOrigin({-10, -20});
    r.SetPen({gfx::PenStyle::Solid, 2, gfx::kWhite});
    r.SetClipRect({1, 2, 3, 4});
    r.MoveTo(50, 60);
    const int second = r.SaveState();
    r.SetFillMode(gfx::FillMode::Winding);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    // Restoring the first level drops the second as well.
    ASSERT_TRUE(r.RestoreState(first));
    EXPECT_EQ(r.SavedLevels(), 0);
    EXPECT_FALSE(r.RestoreState(second));
    const auto& s = r.Current();
    EXPECT_EQ(s.pen.style, gfx::PenStyle::Dot);
    EXPECT_EQ(s.origin, (Point{0, 0}));
    EXPECT_FALSE(s.clip.active);
    EXPECT_EQ(s.fillMode, gfx::FillMode::Alternate);
    EXPECT_EQ(r.CurrentPosition(), (Point{5, 6}));

    // -2 counts back from the last save.
    r.SaveState();
    r.SetBkMode(gfx::BkMode::Opaque);
    r.SaveState();
    // The two saves stand at levels 1 and 2, so -2 means level 1, taken before the background mode
    // became opaque. Both levels are used up.
    ASSERT_TRUE(r.RestoreState(-2));
    EXPECT_EQ(r.Current().bkMode, gfx::BkMode::Transparent);
    EXPECT_EQ(r.SavedLevels(), 0);
}

TEST(Recorder, OriginMovesDrawingAndExcludedClipRectangles)
{
    Recorder r({300, 200});
    r.SetOrigin({-20, 40});  // logical (x, y) lands on device (x + 20, y - 40)
    r.MoveTo(0, 40);
    r.LineTo(10, 50);
    // Excluding with no clip in force starts from the whole surface; the
    // rectangle is logical and stored in device pixels.
    r.ExcludeClipRect({0, 40, 30, 60});
    r.ExcludeClipRect({5, 5, 5, 9});  // empty: nothing to leave out
    const auto lines = r.Lines();
    EXPECT_EQ(lines[1], "line 0,40 10,50");  // logical, as the caller gave it
    // Entry 0 is the origin change. The excluded corners (0,40) and (30,60) become (20,0) and
    // (50,20) by the same shift of +20, -40.
    EXPECT_EQ(lines[2], "clip 0,0 300,200 less 20,0 50,20");
    EXPECT_EQ(r.Current().clip.excluded.size(), 1u);

    // A clip rectangle is device pixels: the origin does not move it.
    r.SetClipRect({30, 20, 10, 5});
    // The corners were given as 30,20 then 10,5 and are put in rising order.
    EXPECT_EQ(r.Lines().back(), "clip 10,5 30,20");
    r.ClearClip();
    EXPECT_EQ(r.Lines().back(), "clip none");
}

TEST(Recorder, DegenerateCallsDrawNothing)
{
    Recorder r;
    r.Polyline({{1, 1}});
    r.Polygon({});
    // An inverted FillRect is dropped, not put right as Rectangle and Ellipse are below.
    r.FillRect({10, 10, 5, 20}, gfx::Brush::Solid(gfx::kBlack));  // inverted
    r.FillRect({0, 0, 10, 10}, gfx::Brush::Hollow());
    r.TextOut(3, 3, "");
    EXPECT_TRUE(r.Entries().empty());

    // Inverted shapes are put right, as the drawing routines pass corners in
    // either order.
    r.Rectangle(10, 20, 0, 5);
    r.Ellipse(8, 8, 2, 2);
    EXPECT_EQ(r.Lines(), (std::vector<std::string>{"rectangle 0,5 10,20", "ellipse 2,2 8,8"}));
}

TEST(Recorder, PenWidthZeroAndFontHeightZeroTakeTheThinnestAndDefault)
{
    Recorder r;
    r.SetPen({gfx::PenStyle::Solid, 0, gfx::kBlack});
    r.SetPen({gfx::PenStyle::Null, 4, gfx::kBlack});
    r.SetFont({"", 0, false, true});
    EXPECT_EQ(r.Lines(),
              (std::vector<std::string>{"pen solid 1 #000000", "pen null", "font default 11 italic"}));
    // The default height of 11 also sets the line height, which an empty text keeps although its
    // width is 0.
    EXPECT_EQ(r.TextExtent("N"), (gfx::Size{6, 11}));
    EXPECT_EQ(r.TextExtent(""), (gfx::Size{0, 11}));
}

TEST(Recorder, TextIsQuotedWithEscapes)
{
    Recorder r;
    r.TextOut(1, 2, "say \"hi\" \\ \x80");
    // Only the quote and the backslash get a backslash in the listing; the byte 0x80 passes
    // unchanged, and the entry itself holds the text without escapes.
    EXPECT_EQ(r.Lines().back(), "text 1,2 \"say \\\"hi\\\" \\\\ \x80\"");
    EXPECT_EQ(r.OfKind("text")[0].text, "say \"hi\" \\ \x80");
}

TEST(CanvasValues, ColoursFacesAndPointSizes)
{
    EXPECT_EQ(gfx::Rgb(255, 0, 0), 0x0000FFu);  // red in the low byte
    EXPECT_EQ(gfx::Rgb(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(gfx::ColourText(0x563412u), "#123456");
    EXPECT_EQ(gfx::ColourText(0xFF00FF00u), "#00FF00");  // top byte ignored
    EXPECT_EQ(gfx::RedOf(0x563412u), 0x12u);
    EXPECT_EQ(gfx::GreenOf(0x563412u), 0x34u);
    EXPECT_EQ(gfx::BlueOf(0x563412u), 0x56u);

    // Known names match in upper or lower case, one known name gives an empty face, and a name not
    // known is handed back as it is.
    const struct {
        const char* name;
        const char* face;
    } faces[] = {
        {"Arial", gfx::kFaceSans},
        {"ARIAL", gfx::kFaceSans},
        {"Courier New", gfx::kFaceMono},
        {"courier", gfx::kFaceMono},
        {"MS Sans Serif", ""},
        {"", ""},
        {"Liberation Mono", "Liberation Mono"},
        {"Some Face", "Some Face"},
    };
    for (const auto& f : faces) {
        EXPECT_EQ(gfx::FaceFor(f.name), f.face) << f.name;
    }

    // The height is points times dots per inch over 72, rounded to the nearest pixel: 8 * 96 / 72
    // = 10.67 gives 11. Zero and negative sizes are held at 1.
    EXPECT_EQ(gfx::FontHeightForPoints(8, 96), 11);  // 10.67
    EXPECT_EQ(gfx::FontHeightForPoints(6, 600), 50);
    EXPECT_EQ(gfx::FontHeightForPoints(14, 600), 117);  // 116.67
    EXPECT_EQ(gfx::FontHeightForPoints(0, 96), 1);
    EXPECT_EQ(gfx::FontHeightForPoints(-5, 96), 1);
}

}  // namespace
