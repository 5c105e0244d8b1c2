// Element and couple axes, offsets and dimension lines on the recorder.
#include "app/model/store/element_offsets.h"
#include "common/records.h"
#include "draw_fixture.h"
#include "tests/common/temp_folder.h"

namespace drawtest {
namespace {

using Strings = std::vector<std::string>;

class AxesAndDimensions : public DrawFixture {
protected:
    void SetUp() override
    {
        Node(1, 0, 0, 0);
        Node(2, 8, 0, 0);
        Element(1, 1, 2);
        ShowAll();
        View().ViewAngleH = -kPi / 2;  // the X-Y plane, 10 pixels a unit
        View().ViewAngleV = kPi / 2;
        g.ViewCoefficients();
        View().ViewScale = 10;
        g.DrawTarget = &canvas;
    }
    std::string PenOf(std::size_t line) const
    {
        return "pen " + gfx::PenText(canvas.OfKind("line")[line].state.pen);
    }
};

TEST_F(AxesAndDimensions, ElementAxisRectangleAndTheThirdNode)
{
    const shell::ColourScheme& cs = session.colours;
    Open();
    ASSERT_TRUE(g.ProjectEnd1(1));
    g.DrawElementAxes(1);
    // From 0.125 L to 0.875 L along x, 8 pixels either side along y; the +y
    // side accented, the far end and -y side grey, the near end in the axes pen.
    EXPECT_EQ(Lines("line"),
              (Strings{"line 10,-8 70,-8", "line 70,-8 70,8", "line 70,8 10,8", "line 10,8 10,-8"}));
    EXPECT_EQ(PenOf(0), PenLine(cs.PenAccentDot));
    EXPECT_EQ(PenOf(1), PenLine(cs.PenGreyDot));
    EXPECT_EQ(PenOf(2), PenLine(cs.PenGreyDot));
    EXPECT_EQ(PenOf(3), PenLine(cs.PenLocalAxes));

    // A third node sets the stored rotation at every drawing: towards +Z the
    // local y axis looks at the viewer and the rectangle lies flat.
    Node(3, 4, 0, 5);
    store.ElemNode3[1] = 3;
    store.ElemRot[1] = 45;
    canvas.Clear();
    g.DrawElementAxes(1);
    EXPECT_NEAR(std::fabs(store.ElemRot[1]), 90, 1E-3);
    EXPECT_EQ(Lines("line")[0], "line 10,0 70,0");
    store.NodeY[3] = 5;
    store.NodeZ[3] = 0;
    g.DrawElementAxes(1);
    EXPECT_NEAR(store.ElemRot[1], 0, 1E-3);

    // A couple: its near end accented too; with a reference element or a
    // system none at all.
    Couple(1, 1, 2);
    canvas.Clear();
    g.DrawCoupleAxes(1);
    EXPECT_EQ(Lines("line").size(), 4u);
    EXPECT_EQ(PenOf(3), PenLine(cs.PenAccentDot));
    store.CoupleF1[1] = 1;
    canvas.Clear();
    g.DrawCoupleAxes(1);
    EXPECT_TRUE(canvas.OfKind("line").empty());
    g.EndDraw();
}

TEST_F(AxesAndDimensions, OffsetsLinksSquaresAndTheActingMember)
{
    testing_support::TempFolder folder;
    store.OffsetFile =
        common::RecordFile(folder / "m.~OF", model::kElemOffsetRecordLength, common::OpenMode::Truncate);
    model::ElemOffsetRecord rec;
    rec.End2DY = 1;  // end 1 without offset, end 2 one unit up
    model::AccessElemOffsets(store, 1, 1, 2, rec);
    store.ElemOffsetCode[1] = 2;
    Open();
    g.DrawOffsets(1);
    g.EndDraw();
    const shell::ColourScheme& cs = session.colours;
    EXPECT_EQ(Lines("line"),
              (Strings{"line 80,0 0,0", "line 0,0 0,0", "line 0,0 80,-10", "line 80,-10 80,0"}));
    EXPECT_EQ(PenOf(0), PenLine(cs.PenGreyDot));
    EXPECT_EQ(PenOf(1), PenLine(cs.PenOffset));
    EXPECT_EQ(PenOf(2), PenLine(cs.PenAccent));
    EXPECT_EQ(PenOf(3), PenLine(cs.PenOffset));
    // The zero offset's square sits on node 1.
    EXPECT_EQ(Lines("rectangle"), (Strings{"rectangle -2,-2 2,2", "rectangle 78,-12 82,-8"}));
}

TEST_F(AxesAndDimensions, DimensionLinesPlacementAndText)
{
    // Nodes: 1 (0, 0, 0), 2 (8, 0, 0) from the fixture; 3 (0, 3, 0), 4 (10, 3, 0),
    // 5 (2.5, 3, 0), 6 (1.2345, 3, 0).
    Node(3, 0, 3, 0);
    Node(4, 10, 3, 0);
    Node(5, 2.5f, 3, 0);
    Node(6, 1.2345f, 3, 0);
    Node(7, 10, 0, 0);
    auto add = [&](int from, int to, std::array<float, 3> boxes) {
        session.EditNode[0] = std::int16_t(from);
        session.PickedLabel = std::int16_t(to);
        g.DimDirection = 1;
        g.DimBoxes = boxes;
        return g.FillDimensionList(1);
    };
    struct Row {
        const char* what;
        int from, to;
        std::array<float, 3> boxes;
        std::int16_t align;
        float y, z;  // placement across the axis
        const char* text;
    };
    const Row rows[] = {
        {"an X line from 0 to 10 at Y = Z = 2", 1, 7, {0.2f, 0, 0}, 0, 2, 2, "10.000"},
        {"picked the other way round: at -2", 7, 1, {0.2f, 0, 0}, 0, -2, -2, "10.000"},
        {"1.5 typed for a first node at Y 3 gives 4.5", 3, 4, {0.2f, 1.5f, 0}, 0, 4.5f, 2, "10.000"},
        {"-3 typed gives 0: the factor places it", 3, 4, {0.2f, -3, 0}, 0, 5, 2, "10.000"},
        {"aligned to the line before", 3, 5, {0.2f, 0, 0}, 1, 5, 2, "2.500"},
        {"equal coordinates", 3, 3, {0.2f, 0, 0}, 0, 3, 0, "0.000"},
        {"a fourth decimal when not 0", 3, 6, {0.2f, 0, 0}, 0, 3.2469f, 0.2469f, "1.2345"},
    };
    int d = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(add(r.from, r.to, r.boxes));
        ++d;
        Open();
        g.DrawDimensions(std::int16_t(d), r.align, 0);
        g.EndDraw();
        const draw::Graphics::DimensionLine& line = g.DimLines[std::size_t(d)];
        EXPECT_NEAR(line.Off[1], r.y, 1E-5);
        EXPECT_NEAR(line.Off[2], r.z, 1E-5);
        const auto texts = canvas.OfKind("text");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, r.text);
    }
    // The first line in the node colour: the line, two ticks from upper left
    // to lower right, the text right of the middle and one line higher.
    Open();
    g.DrawDimensions(1, 0, 0);
    g.EndDraw();
    EXPECT_EQ(Lines("line"), (Strings{"line 100,-20 0,-20", "line 98,-22 102,-18", "line -2,-22 2,-18"}));
    const auto text = canvas.OfKind("text")[0];
    EXPECT_EQ(text.points[0], (gfx::Point{52, -20 - g.CharHeight}));
    const gfx::Colour node = gfx::Colour(std::uint32_t(session.colours.NodeColour) & 0xFFFFFFu);
    EXPECT_EQ(text.state.textColour, node);
    EXPECT_EQ(canvas.OfKind("line")[0].state.pen, (gfx::Pen{gfx::PenStyle::Solid, 1, node}));
    // The first line aligned takes 0 on both other axes.
    g.DimLines[1].Off = {0.2f, 0, 0};
    Open();
    g.DrawDimensions(1, 1, 0);
    g.EndDraw();
    EXPECT_EQ(g.DimLines[1].Off, (std::array<float, 3>{0, 0, 0}));

    // The redraw draws every line after the nodes; undo removes the last,
    // remove-all every one.
    auto drawn = [&] {
        Open();
        g.DrawNodes();
        g.EndDraw();
        return canvas.OfKind("text").size();
    };
    EXPECT_EQ(drawn(), 7u);
    g.FillDimensionList(-1);
    EXPECT_EQ(g.DimCount, 6);
    EXPECT_EQ(drawn(), 6u);
    g.FillDimensionList(0);
    EXPECT_EQ(g.DimCount, 0);
    EXPECT_EQ(drawn(), 0u);
    g.FillDimensionList(-1);
    EXPECT_EQ(g.DimCount, 0);

    // A damaged line (kind 4, or a node gone) is skipped and the others drawn;
    // own pass with mode 1.
    ASSERT_TRUE(add(1, 7, {0.2f, 0, 0}));
    ASSERT_TRUE(add(1, 7, {0.2f, 0, 0}));
    ASSERT_TRUE(add(1, 7, {0.2f, 0, 0}));
    g.DimLines[1].Kind = 4;
    store.NodeDefined[7] = 0;
    g.DimLines[2].Node2 = 7;
    store.NodeDefined[7] = 0;
    EXPECT_EQ(drawn(), 0u);
    store.NodeDefined[7] = 1;
    canvas.Clear();
    g.DrawDimensions(3, 0, 1);
    EXPECT_EQ(canvas.OfKind("text").size(), 1u);
    EXPECT_EQ(canvas.SavedLevels(), 0);
    // An append beyond the 16-bit count, or naming a node beyond the arrays, is refused.
    EXPECT_FALSE(add(1, 30000, {0.2f, 0, 0}));
    g.DimCount = 32767;
    EXPECT_FALSE(add(1, 7, {0.2f, 0, 0}));
    EXPECT_EQ(g.DimCount, 32767);
}

}  // namespace
}  // namespace drawtest
