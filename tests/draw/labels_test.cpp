// Entity labels on the recorder: texts by kind, entity, task and flags,
// placement, colours, the switches, and the unit formats of result labels.
#include "app/model/store/pipe_params.h"
#include "common/model_names.h"
#include "draw_fixture.h"
#include "tests/common/temp_folder.h"

namespace drawtest {
namespace {

using Strings = std::vector<std::string>;

class Labels : public DrawFixture {
protected:
    void SetUp() override
    {
        Node(1, 0, 0, 0);
        Node(2, 5, 0, 0);
        Node(5, 0, 3, 0);
        Element(12, 1, 2);
        store.ElemGeom[12] = 3;
        Couple(4, 1, 5);
        store.CoupleF1[4] = 10;
        ShowAll();
        PlaneXY(10);
        store.ModelPath = (folder / "m").string();
    }
    // The texts of the element (or couple) labels of the whole range.
    Strings ElementTexts(int kind, int entity = 1)
    {
        View().ElementLabelKind = std::int16_t(kind);
        Open();
        if (entity == 1) {
            g.DrawElementLabels(1, 1, 40, 1, 0);
        } else {
            g.DrawCoupleLabels(1, 10, 1, 0);
        }
        g.EndDraw();
        Strings out;
        for (const auto& t : canvas.OfKind("text")) {
            out.push_back(t.text);
        }
        return out;
    }
    void Flags(std::initializer_list<int> on)
    {
        for (int i = 0; i <= 6; ++i) {
            store.view.EntityLabelFlags[i] = 0;
        }
        for (const int i : on) {
            store.view.EntityLabelFlags[i] = 1;
        }
    }
    testing_support::TempFolder folder;
};

TEST_F(Labels, TextsByKindEntityTaskAndFlags)
{
    store.ElemMat[12] = 1;
    store.CoupleGroup[4] = 7;
    store.ElemGroup[12] = 7;
    store.GeomKind[3] = "PIP";
    store.GeomOD[3] = 60.3f;
    store.GeomWall[3] = 3.91f;
    struct Row {
        const char* what;
        int kind, entity;
        std::int16_t task;
        std::initializer_list<int> flags;
        Strings texts;
    };
    const Row rows[] = {
        {"element numbers", 1, 1, shell::kTaskPrimary, {}, {"E12"}},
        {"kind 4 as kind 1", 4, 1, shell::kTaskPrimary, {}, {"E12"}},
        {"geometric codes", 2, 1, shell::kTaskPrimary, {}, {"P3"}},
        {"material codes", 3, 1, shell::kTaskPrimary, {}, {"M1"}},
        {"couple numbers", 1, 2, shell::kTaskPrimary, {}, {"S4"}},
        {"couple reference elements", 3, 2, shell::kTaskPrimary, {}, {"R10"}},
        {"couple property codes", 2, 2, shell::kTaskPrimary, {}, {"P1"}},
        {"element group", 5, 1, shell::kTaskModelDefinition, {0, 1}, {"G7"}},
        {"couple group", 5, 2, shell::kTaskModelDefinition, {0}, {"G7"}},
        {"couple group, not in Load Definition", 5, 2, shell::kTaskLoadDefinition, {0}, {}},
        {"section with its code", 5, 1, shell::kTaskPrimary, {1, 3}, {"3-PIP60.3 3.91"}},
        {"section", 5, 1, shell::kTaskPrimary, {1}, {"PIP60.3 3.91"}},
        {"Load Definition: nothing", 5, 1, shell::kTaskLoadDefinition, {0, 1, 2}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        session.TaskMode = r.task;
        Flags(r.flags);
        EXPECT_EQ(ElementTexts(r.kind, r.entity), r.texts);
    }
    // A whole-number wall keeps its decimal point; a material name its code.
    session.TaskMode = shell::kTaskPrimary;
    store.GeomWall[3] = 4;
    Flags({1, 3});
    EXPECT_EQ(ElementTexts(5), (Strings{"3-PIP60.3 4."}));
    store.MatName[1] = "  S275";
    Flags({2, 3});
    EXPECT_EQ(ElementTexts(5), (Strings{"1-S275"}));
    store.ElemCon[12] = 2;
    Flags({5});
    EXPECT_EQ(ElementTexts(5), (Strings{"C2"}));

    // Pipe coefficients from the element's .XEP record: the upper line first.
    {
        common::RecordFile f = model::OpenPipeParamFile(
            common::ModelFile(store.ModelPath, model::kPipeParamExt), common::OpenMode::ReadWrite);
        model::PipeParamRecord rec;
        rec.Type = 1;
        rec.KFlex = 1.25f;
        rec.SifIn = 1.5f;
        rec.SifOut = 2.125f;
        model::WritePipeParams(f, 12, rec);
    }
    store.ElemHasPipeParams[12] = 1;
    Flags({4});
    EXPECT_EQ(ElementTexts(5), (Strings{"Si1.5 So2.125", "Flex1.25"}));
}

TEST_F(Labels, SlendernessInTheDesignTask)
{
    session.TaskMode = shell::kTaskDesignParameters;
    store.AllocDesignArrays();
    store.GeomArea[3] = 1;
    store.GeomIy[3] = 0.0025f;  // ry = 0.05
    store.GeomIz[3] = 0.01f;    // rz = 0.1
    Flags({5, 6});
    EXPECT_EQ(ElementTexts(5), (Strings{"KL/ry100", "KL/rz50"}));
    // A ratio below one half shows the prefix alone; so does a section without area.
    store.NodeX[2] = 0.01f;
    EXPECT_EQ(ElementTexts(5), (Strings{"KL/ry", "KL/rz"}));
    store.NodeX[2] = 5;
    store.GeomArea[3] = 0;
    EXPECT_EQ(ElementTexts(5), (Strings{"KL/ry", "KL/rz"}));
    // Designed members: the effective lengths and factors, slenderness from them.
    store.GeomArea[3] = 1;
    store.MemberDesignFlag[12] = 1;
    store.MemEffLy[12] = 2.5f;
    store.MemKy[12] = 0.5f;
    store.MemEffLx[12] = 4;
    store.MemKx[12] = 1;
    Flags({0, 1, 2, 3});
    EXPECT_EQ(ElementTexts(5), (Strings{"Ly2.5 Ky0.5", "Lz4 Kz1"}));
    Flags({0, 5});
    EXPECT_EQ(ElementTexts(5), (Strings{"Ly2.5", "KL/ry25"}));
}

TEST_F(Labels, PlacementColoursAndSwitches)
{
    const shell::ColourScheme& cs = session.colours;
    auto colour = [](shell::Colour c) { return gfx::Colour(std::uint32_t(c) & 0xFFFFFFu); };
    // Node 5 at (0, 3): pixel (0, -30); the text at (px + u, py).
    Open();
    g.DrawNodeLabels(1, 5, 1, 0);
    const auto nodes = canvas.OfKind("text");
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[2].text, "N5");
    EXPECT_EQ(nodes[2].points[0], (gfx::Point{2, -30}));
    EXPECT_EQ(nodes[2].state.textColour, colour(cs.NodeColour));
    canvas.Clear();
    g.DrawNodeLabels(5, 5, 1, 0);
    EXPECT_EQ(canvas.OfKind("text")[0].state.textColour, colour(cs.NodeLabelColour));
    // A negative step runs downwards.
    canvas.Clear();
    g.DrawNodeLabels(5, 1, -4, 0);
    ASSERT_EQ(canvas.OfKind("text").size(), 2u);
    EXPECT_EQ(canvas.OfKind("text")[0].text, "N5");
    g.EndDraw();

    // The upper line one character height above the lower.
    session.TaskMode = shell::kTaskDesignParameters;
    store.GeomArea[3] = 1;
    store.GeomIy[3] = store.GeomIz[3] = 0.0025f;
    Flags({5, 6});
    ElementTexts(5);
    const auto lines = canvas.OfKind("text");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].points[0], (gfx::Point{27, 0}));  // the middle of 1-2 is (2.5, 0)
    EXPECT_EQ(lines[0].points[0], (gfx::Point{27, -g.CharHeight}));

    // A finite element at its centroid, never displaced, and not under kind 5.
    session.TaskMode = shell::kTaskPrimary;
    Fe(20, 50, {1, 2, 5});
    session.DeformedGeomActive = 1;
    g.hooks.GetNodeDisplacement = [](std::int32_t) { return std::array<float, 6>{1, 1, 0, 0, 0, 0}; };
    g.results.DeflectionScale = 1;
    ShowAll();
    PlaneXY(10);
    const Strings fe = ElementTexts(1);
    ASSERT_EQ(fe.size(), 2u);
    EXPECT_EQ(fe[1], "E20");
    const auto feText = canvas.OfKind("text")[1];
    EXPECT_EQ(feText.points[0], (gfx::Point{19, -10}));                    // centroid (5/3, 1)
    EXPECT_EQ(canvas.OfKind("text")[0].points[0], (gfx::Point{37, -10}));  // the member is displaced
    Flags({});
    EXPECT_TRUE(ElementTexts(5).empty());
    session.DeformedGeomActive = 0;
    // Don't Label hides element and finite-element labels only.
    g.DontLabel = 1;
    EXPECT_TRUE(ElementTexts(1).empty());
    EXPECT_EQ(ElementTexts(1, 2), (Strings{"S4"}));
    g.DontLabel = 0;
    // A couple whose second node is 0 is labelled at its first node.
    store.CoupleNode2[4] = 0;
    ElementTexts(1, 2);
    EXPECT_EQ(canvas.OfKind("text")[0].points[0], (gfx::Point{2, 0}));
    // One entity in a pass of its own in the highlight colour.
    View().ElementLabelKind = 1;
    canvas.Clear();
    g.DrawElementLabels(1, 12, 12, 1, 1);
    ASSERT_EQ(canvas.OfKind("text").size(), 1u);
    EXPECT_EQ(canvas.OfKind("text")[0].state.textColour, colour(cs.HighlightColour));
    EXPECT_EQ(canvas.SavedLevels(), 0);
}

TEST_F(Labels, ToggleLabelsAndUnitFormats)
{
    struct Toggle {
        std::int16_t code;
        std::int16_t kindBefore, kindAfter;
    };
    for (const Toggle& t :
         {Toggle{0, 2, 1}, Toggle{0, 1, 0}, Toggle{0, 0, 1}, Toggle{2, 0, 2}, Toggle{2, 2, 0},
          Toggle{3, 1, 3}, Toggle{3, 3, 0}, Toggle{5, 5, 0}, Toggle{7, 3, 3}}) {
        View().ElementLabelKind = t.kindBefore;
        g.ToggleLabels(t.code);
        EXPECT_EQ(View().ElementLabelKind, t.kindAfter) << t.code << " from " << t.kindBefore;
    }
    View().NodeLabelOn = 0;
    g.ToggleLabels(1);
    EXPECT_EQ(View().NodeLabelOn, 1);
    g.ToggleLabels(1);
    EXPECT_EQ(View().NodeLabelOn, 0);
    // Entity labels in Load Definition tick the caption prompt switch.
    session.TaskMode = shell::kTaskLoadDefinition;
    View().ElementLabelKind = 0;
    g.ToggleLabels(5);
    EXPECT_EQ(View().ElementLabelKind, 5);
    EXPECT_TRUE(session.controls.Checked(shell::kCaptionPromptSwitch));

    struct Unit {
        std::int32_t inch;
        std::int16_t item, kind;
        const char* format;
        float divisor;
    };
    const Unit units[] = {
        {0, 1, 2, "0.00 kN", 1000},
        {0, 1, 3, "0.00 kNm", 1000},
        {0, 4, 1, "0.00 PSt", 1000000},
        {0, 2, 1, "0.00 MPa", 1000000},
        {1, 1, 1, "0.00 kips", 1000},
        {1, 1, 4, "0.00 kip-ft", 12000},
        {1, 4, 1, "0.00 PSt", 1000},
        {1, 3, 1, "0.00 ksi", 1000},
        // X displacements are lengths, whatever the kind number says; a
        // user's element table has no unit.
        {0, 1, 5, "0.00 mm", 0.001f},
        {1, 1, 5, "0.00 in", 1},
        {0, 5, 5, "0.00E-00", 1},
        {0, 2, 5, "0.00 MPa", 1000000},
        {0, 3, 5, "0.00 MPa", 1000000},
        {0, 1, 4, "0.00 kNm", 1000},
    };
    for (const Unit& u : units) {
        store.InchUnits = u.inch;
        EXPECT_EQ(g.EngUnitFormat(u.kind, u.item), u.format);
        EXPECT_FLOAT_EQ(store.view.LabelUnitDivisor, u.divisor);
    }
    store.view.ResultEngUnits = 0;
    EXPECT_EQ(g.EngUnitFormat(3, 1), "0.00E-00");
    EXPECT_FLOAT_EQ(store.view.LabelUnitDivisor, 1);
}

}  // namespace
}  // namespace drawtest
