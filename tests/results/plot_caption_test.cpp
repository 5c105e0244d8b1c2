// The caption along the bottom of a plot in a narrow view: read whole
// within the window, on as many lines as it needs, its text as it stands,
// and no value label over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/results/line_diagrams.h"
#include "result_redraw.h"

namespace {

using results_testing::Generated;
using results_testing::ResultRedraw;

std::string WithoutSpaces(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

bool Overlap(const gfx::Rect& a, const gfx::Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Views from a narrow one to a wide one, every kind of diagram and the
// deflected shape: the caption's lines are the last texts of the picture;
// each lies wholly inside the view, above the one below it, and together
// they read the caption (the spaces at a break aside); no value label
// stands on them. At full width the caption is one line, as before.
TEST(PlotCaption, ANarrowViewWritesTheCaptionWholeOnMoreLines)
{
    Generated gen({{1, "--random 21 --members 7"}});
    ASSERT_EQ(gen.status, 0);
    struct Plot {
        const char* name;
        std::int16_t kind, item;
    };
    const Plot plots[] = {{"axial force", 1, 1}, {"shear force", 2, 1},    {"moment", 3, 1},
                          {"torsion", 4, 1},     {"bending stress", 3, 2}, {"deflections", 8, 0}};
    int wrapped = 0;
    for (const int width : {200, 240, 289, 800}) {
        ResultRedraw m(gen, 15, {width, 500});
        m.session.plot.ShowMagnitudes = 1;
        m.session.plot.DiagramPoints = 4;
        for (const Plot& plot : plots) {
            const std::string where = std::to_string(width) + " px, " + plot.name;
            m.Draw(plot.kind, plot.item);
            const std::string caption = m.session.plot.LastPlotCaption;
            ASSERT_FALSE(caption.empty()) << where;
            const std::vector<gfx::Recorder::Entry> texts = m.canvas.OfKind("text");
            // The last texts, back to the first line of the caption.
            std::vector<gfx::Recorder::Entry> lines;
            std::string read;
            for (auto e = texts.rbegin(); e != texts.rend() && read.size() < WithoutSpaces(caption).size();
                 ++e) {
                lines.insert(lines.begin(), *e);
                read = WithoutSpaces(e->text) + read;
            }
            ASSERT_EQ(read, WithoutSpaces(caption)) << where;
            wrapped += lines.size() > 1 ? 1 : 0;
            if (width == 800) {
                EXPECT_EQ(lines.size(), 1u) << where;
            }
            for (std::size_t k = 0; k < lines.size(); ++k) {
                const gfx::Recorder::Entry& e = lines[k];
                const gfx::Point o = e.state.origin;
                const gfx::Rect box{e.points[0].x - o.x, e.points[0].y - o.y,
                                    e.points[0].x - o.x + e.extent.cx, e.points[0].y - o.y + e.extent.cy};
                EXPECT_TRUE(box.left >= 0 && box.right <= width && box.top >= 0 && box.bottom <= 500)
                    << where << ": caption line \"" << e.text << "\" at " << box.left << "," << box.top
                    << " to " << box.right << "," << box.bottom;
                if (k > 0) {
                    EXPECT_GE(e.points[0].y, lines[k - 1].points[0].y + lines[k - 1].extent.cy) << where;
                }
                for (const auto& l : m.plot.Diagrams().PlacedLabels()) {
                    const gfx::Rect at{e.points[0].x, e.points[0].y, e.points[0].x + e.extent.cx,
                                       e.points[0].y + e.extent.cy};
                    EXPECT_FALSE(Overlap(l.box, at)) << where << ": " << l.text << " on the caption";
                }
            }
        }
    }
    EXPECT_GT(wrapped, 0) << "no caption needed a second line";
}

// The caption's breaks: where its parts meet first, then at spaces, a word
// wider than the line at its characters; a caption that fits is one line.
TEST(PlotCaption, LinesBreakWherePartsMeetThenAtSpaces)
{
    gfx::Recorder dc({400, 300}, 96);
    const std::int32_t letter = dc.TextExtent("M").cx;
    const std::string text = "Shear Force Sc 1.00  Max =-60.00 kN in Elem 5";
    EXPECT_EQ(results::CaptionLines(dc, text, dc.TextExtent(text).cx), std::vector<std::string>{text});
    EXPECT_TRUE(results::CaptionLines(dc, "", 100).empty());
    const std::vector<std::string> two =
        results::CaptionLines(dc, text, dc.TextExtent("Max =-60.00 kN in Elem 5").cx);
    EXPECT_EQ(two, (std::vector<std::string>{"Shear Force Sc 1.00", "Max =-60.00 kN in Elem 5"}));
    const std::vector<std::string> more = results::CaptionLines(dc, text, dc.TextExtent("Max =-60.00").cx);
    EXPECT_EQ(more, (std::vector<std::string>{"Shear Force", "Sc 1.00", "Max =-60.00", "kN in Elem", "5"}));
    for (const std::string& line :
         results::CaptionLines(dc, "Stress:Von-Mises-Equivalent  Max =1.00", 6 * letter)) {
        EXPECT_LE(dc.TextExtent(line).cx, 6 * letter) << line;
    }
}

}  // namespace
