// The pipework fitting coefficients: bends, mitres and socket welded elbows,
// tees and their three records, the connection and valve tables.
#include <gtest/gtest.h>

#include <cmath>

#include "app/props/pipe_fittings.h"
#include "common/text.h"
#include "props_fixture.h"

namespace {

using props::BendInput;
using props::BendKind;
using props::CoefficientText;

// The pipe of every table: OD 168.3, wall 7.11 (mm), or the same in metres.
BendInput Pipe(double scale, BendKind kind = BendKind::Elbow)
{
    BendInput in;
    in.Kind = kind;
    // The product is formed in double and rounded once to float, so the millimetre and metre pipes
    // differ by no more than single precision rounding. The modulus is not scaled.
    in.OD = float(168.3 * scale);
    in.Wall = float(7.11 * scale);
    in.Radius = float(228.6 * scale);
    in.Modulus = 2.05E11f;
    return in;
}

TEST(BendCoefficients, ClosedFormTable)
{
    struct Row {
        const char* what;
        BendInput in;
        std::int16_t type;
        const char *k, *sifi, *sifo;
    };
    auto flanged = [](bool f1, bool f2) {
        auto in = Pipe(1);
        in.Flange1 = f1;
        in.Flange2 = f2;
        return in;
    };
    // Pressure is weighed against the modulus, so this row takes the pipe in metres, where
    // lengths, pressure and 2.05E11 share one set of units.
    auto pressure = [] {
        auto in = Pipe(0.001);
        in.Pressure = 2000000;
        return in;
    };
    // Mitres start from the same pipe in metres, and the angle alone decides between close and
    // wide spacing.
    auto mitre = [](float angle) {
        auto in = Pipe(0.001, BendKind::Mitre);
        in.MitreAngle = angle;
        return in;
    };
    // For the plain elbow h = 7.11 * 228.6 / 80.595^2 = 0.2502, so k is 1.65 / h = 6.594 and the
    // factors are 0.9 and 0.75 over h^(2/3). One flange multiplies all three by h^(1/6), two
    // flanges by h^(1/3). The mitre at 45 degrees is widely spaced, as 2 R tan is 457 mm against a
    // limit of 161 mm; its h falls to 0.0882.
    const Row rows[] = {
        {"elbow", Pipe(1), 1, "6.594", "2.267", "1.889"},
        {"elbow in metres", Pipe(0.001), 1, "6.594", "2.267", "1.889"},
        {"first flange", flanged(true, false), 2, "5.234", "1.799", "1.499"},
        {"second flange", flanged(false, true), 2, "5.234", "1.799", "1.499"},
        {"both flanges", flanged(true, true), 3, "4.155", "1.428", "1.190"},
        {"pressure", pressure(), 1, "6.440", "2.206", "1.838"},
        {"socket welded", Pipe(1, BendKind::SocketWelded), 5, "6.594", "3.784", "3.153"},
        {"mitre closely spaced", mitre(11.25f), 4, "4.822", "2.267", "2.267"},
        {"mitre widely spaced", mitre(45), 4, "11.496", "4.542", "4.542"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto rec = props::EvaluateBend(row.in);
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->Type, row.type);
        // The end code is 3 for every kind of bend, unlike a tee, where it depends on the node.
        EXPECT_EQ(rec->End, 3);
        EXPECT_EQ(CoefficientText(rec->KFlex), row.k);
        EXPECT_EQ(CoefficientText(rec->SifIn), row.sifi);
        EXPECT_EQ(CoefficientText(rec->SifOut), row.sifo);
        // The radius and angle of the input travel into the record unchanged, in the units they
        // were given.
        EXPECT_FLOAT_EQ(rec->BendRadius, row.in.Radius);
        EXPECT_FLOAT_EQ(rec->MitreAngle, row.in.MitreAngle);
    }
}

TEST(BendCoefficients, SpacingAtTheLimitIsCloseAndNothingFallsBelowOne)
{
    // R chosen so that s = 2 R tan(theta) equals r (1 + tan(theta)) in single
    // precision: the closely spaced h is t R / r^2.
    auto in = Pipe(1, BendKind::Mitre);
    in.MitreAngle = 30;
    const float r = (in.OD - in.Wall) / 2.0f;
    // The angle is turned to radians in single precision and only then widened; another rounding
    // here could move the limit by a last digit and put the case on one side of it.
    const double tanT = std::tan(double(3.1415927f * 30.0f / 180.0f));
    const float limit = float(double(r) * (1.0 + tanT));
    // Solves 2 R tan(theta) = limit for R, about 110.1 mm for this pipe.
    in.Radius = float(double(limit) / (2.0 * tanT));
    // Confirms that rounding R to float has not moved the spacing off the limit; otherwise the
    // test would examine a neighbouring case.
    ASSERT_EQ(float(2.0 * double(in.Radius) * tanT), limit);
    const auto rec = props::EvaluateBend(in);
    ASSERT_TRUE(rec);
    const double h = double(in.Wall) * double(in.Radius) / (double(r) * double(r));
    // h is about 0.1205 here, which makes the factor about 3.69.
    EXPECT_NEAR(rec->SifOut, 0.9 / std::pow(h, 2.0 / 3.0), 1e-4);

    // A thick wall, a large radius and a high pressure: every result floors at 1.
    auto thick = Pipe(1);
    // With mean radius 54.15 the h is 60 * 5000 / 54.15^2, about 102, so 1.65 / h would be 0.016
    // without the floor.
    thick.Wall = 60;
    thick.Radius = 5000;
    thick.Pressure = 1E9;
    const auto floored = props::EvaluateBend(thick);
    ASSERT_TRUE(floored);
    EXPECT_EQ(floored->KFlex, 1.0f);
    EXPECT_EQ(floored->SifIn, 1.0f);
    EXPECT_EQ(floored->SifOut, 1.0f);
}

TEST(BendCoefficients, EveryFailureGivesNoRecord)
{
    struct Row {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*spoil)(BendInput&);
    };
    // The limits themselves are among the rows: a wall equal to the diameter fails like one above
    // it. The last row matters because a NaN makes every ordering comparison false, so a check
    // that only looks for values out of range would let it through.
    const Row rows[] = {
        {"wall 0", [](BendInput& in) { in.Wall = 0; }},
        {"diameter 0", [](BendInput& in) { in.OD = 0; }},
        {"modulus 0", [](BendInput& in) { in.Modulus = 0; }},
        {"wall at the diameter", [](BendInput& in) { in.Wall = in.OD; }},
        {"wall above the diameter", [](BendInput& in) { in.Wall = in.OD * 2; }},
        {"radius 0", [](BendInput& in) { in.Radius = 0; }},
        {"negative radius", [](BendInput& in) { in.Radius = -100; }},
        {"mitre angle 0",
         [](BendInput& in) {
             in.Kind = BendKind::Mitre;
             in.MitreAngle = 0;
         }},
        {"pressure not a number", [](BendInput& in) { in.Pressure = std::nan(""); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row spoils a fresh copy of a pipe that evaluates well, so the failure comes from
        // that one field.
        auto in = Pipe(1);
        row.spoil(in);
        EXPECT_FALSE(props::EvaluateBend(in));
    }
}

TEST(BendCoefficients, ElementLookupAndDefaultRadius)
{
    auto st = props_test::SmallStore();
    st->ElementCount = 2;
    // Section 3 and material 2 differ from each other and from the element number, so a lookup
    // through the wrong index would find other values.
    st->ElemGeom[1] = 3;
    st->ElemMat[1] = 2;
    st->GeomOD[3] = 168.3f;
    st->GeomWall[3] = 7.11f;
    st->MatE[2] = 2.05E5f;
    st->ElemGeom[2] = 3;
    st->ElemBendRadius[2] = 300;

    const auto in = props::ElementBendInput(*st, 1);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->OD, 168.3f);
    EXPECT_EQ(in->Wall, 7.11f);
    EXPECT_EQ(in->Modulus, 2.05E5f);
    // The model has two elements: 0 and -1 lie below the range, 3 just past it and 30000 far
    // beyond. Each gives no input and a default radius of 0 instead of reading outside the arrays.
    for (int e : {0, -1, 3, 30000}) {
        EXPECT_FALSE(props::ElementBendInput(*st, e)) << e;
        EXPECT_EQ(props::DefaultBendRadius(*st, e, true), 0.0f) << e;
    }
    // The flag picks between 1.5 and 1 diameters: 1.5 * 168.3 = 252.45, and 168.3 on the next
    // line.
    EXPECT_EQ(props::BendBoxText(props::DefaultBendRadius(*st, 1, true)), "252.45");
    EXPECT_EQ(props::BendBoxText(props::DefaultBendRadius(*st, 1, false)), "168.3");
    // A radius stored on the element wins over the diameter rule, so the flag has no effect on it.
    EXPECT_EQ(props::BendBoxText(props::DefaultBendRadius(*st, 2, false)), "300.0");
    EXPECT_EQ(props::BendBoxText(25000), "2.500E04");
}

TEST(BendCoefficients, ASelectionEvaluatesEachElementOnItsOwnPipe)
{
    // Elements 1 and 2 of one pipe (2 with a bend radius of its own), 3 of a
    // pipe twice the size, 4 without a section.
    auto st = props_test::SmallStore();
    st->ElementCount = 4;
    for (int e = 1; e <= 4; ++e) {
        st->ElemNode1[e] = std::int16_t(e);
        st->ElemNode2[e] = std::int16_t(e + 1);
        // Element 3 gets section 2, element 4 gets 0, which means no section, and elements 1 and 2
        // share section 1.
        st->ElemGeom[e] = std::int16_t(e == 3 ? 2 : e == 4 ? 0 : 1);
        st->ElemMat[e] = 1;
    }
    st->GeomOD[1] = 168.3f;
    st->GeomWall[1] = 7.11f;
    st->GeomOD[2] = 336.6f;
    st->GeomWall[2] = 14.22f;
    st->MatE[1] = 2.05E5f;
    st->ElemBendRadius[2] = 400;

    props::BendSelection sel;
    sel.Shown = *props::ElementBendInput(*st, 1);
    // This is 1.5 * 168.3, the default of element 1, so the shown radius agrees with a box that
    // still follows that element.
    sel.Shown.Radius = 252.45f;
    sel.DialogElem = 1;
    sel.RadiusFollows = true;
    struct Row {
        bool follows;
        std::int32_t e;
        float radius;
    };
    // Element 2 takes its own 400 in both halves. Element 3 shows the difference: following gives
    // 1.5 * 336.6 = 504.9, typed gives the 252.45 of the box.
    const Row rows[] = {
        // The box follows element 1's default: each element takes its own.
        {true, 1, 252.45f},
        {true, 2, 400},
        {true, 3, 1.5f * 336.6f},
        // A radius the user typed holds for every element without one of its own.
        {false, 1, 252.45f},
        {false, 2, 400},
        {false, 3, 252.45f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.e) + (row.follows ? " following" : " typed"));
        sel.RadiusFollows = row.follows;
        EXPECT_FLOAT_EQ(props::SelectionRadius(*st, sel, row.e), row.radius);
        std::string why;
        const auto rec = props::BendForElement(*st, sel, row.e, why);
        ASSERT_TRUE(rec) << why;
        // The expected record is evaluated from the element's own pipe with the radius of the row,
        // so comparing whole records also catches a diameter or wall taken from the dialog's
        // element.
        BendInput own = *props::ElementBendInput(*st, row.e);
        own.Radius = row.radius;
        EXPECT_EQ(*rec, *props::EvaluateBend(own));
    }
    // Element 3 as a mitre of the dialog's angle and pressure, on its own pipe.
    sel.Shown.Kind = BendKind::Mitre;
    sel.Shown.MitreAngle = 11.25f;
    sel.Shown.Pressure = 10;
    std::string why;
    const auto mitre = props::BendForElement(*st, sel, 3, why);
    ASSERT_TRUE(mitre);
    EXPECT_EQ(mitre->Type, 4);
    EXPECT_FLOAT_EQ(mitre->MitreAngle, 11.25f);
    // The pipe of element 1 in the typed radius of 100 is too tight for
    // element 3; element 4 has no pipe; 5 is not in the model.
    sel.Shown.Radius = 100;
    // The last row of the table left RadiusFollows false, so the 100 counts as typed. Half of
    // 336.6 is 168.3, the least radius for element 3. The refusals are worded for the element
    // concerned, since a selection can hold many.
    const std::pair<std::int32_t, const char*> refused[] = {
        {3, "Element 3: Bend Radius must be 168.3 or more (the pipe's outer radius)"},
        {4, "Element 4: Ensure diameter, wall and material properties are defined"},
        {5, "Element 5 is not in the model"},
    };
    for (const auto& [e, text] : refused) {
        EXPECT_FALSE(props::BendForElement(*st, sel, e, why)) << e;
        EXPECT_EQ(why, text);
    }
}

TEST(TeeCoefficients, KindTable)
{
    struct Row {
        int kind;
        float extra;
        const char *h, *sifo, *sifi;
        std::int16_t type;
    };
    // All rows start from t / r = 7.11 / 80.595 = 0.08822. Kind 6 uses it as it is, kind 4
    // multiplies it by 3.1 and kind 9 by 3.3, while kind 7 takes 1 + 25 / 80.595 = 1.310 times it.
    // The outer factor is 0.9 / h^(2/3); the inner one is 0.75 of that plus 0.25, except for kind
    // 9, where both are equal.
    const Row rows[] = {
        {4, 0, "0.2735", "2.136", "1.852", 6},     {8, 0, "0.2735", "2.136", "1.852", 10},
        {6, 0, "0.08822", "4.542", "3.656", 8},    {9, 0, "0.2911", "2.049", "2.049", 11},
        {5, 7.11f, "0.2431", "2.311", "1.983", 7}, {7, 25, "0.1156", "3.793", "3.095", 9},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        const auto c = props::EvaluateTee(row.kind, 168.3f, 7.11f, row.extra);
        ASSERT_TRUE(c);
        // The tolerance is just over half a unit of the fourth decimal, enough for the rounding of
        // the table's own figures.
        EXPECT_NEAR(c->H, std::stod(row.h), 0.00006);
        EXPECT_EQ(CoefficientText(c->SifOut), row.sifo);
        EXPECT_EQ(common::Format(c->SifIn, "#0.000"), row.sifi);
        EXPECT_EQ(c->KFlex, 1.0f);
        // The stored type is the kind plus 2 in each row, and also for the connection and valve
        // checked below.
        EXPECT_EQ(props::FittingTypeOfKind(row.kind), row.type);
    }
    // With mean radius 27.5 the h is 3.1 * 45 / 27.5 = 5.07 and the outer factor would be 0.30, so
    // it is raised to 1. The inner one then gives 0.75 + 0.25 = 1 as well.
    const auto thick = props::EvaluateTee(4, 100, 45, 0);
    ASSERT_TRUE(thick);
    EXPECT_EQ(thick->SifOut, 1.0f);
    EXPECT_EQ(thick->SifIn, 1.0);
    EXPECT_FALSE(props::EvaluateTee(4, 100, 0, 0));
    // A wall equal to the diameter gives no result, like a wall of 0.
    EXPECT_FALSE(props::EvaluateTee(4, 100, 100, 0));

    const auto corrugated = props::ConnectionCoefficients(15);
    EXPECT_EQ(corrugated, (std::array<float, 3>{5, 2.5f, 2.5f}));
    EXPECT_EQ(props::FittingTypeOfKind(15), 17);
    EXPECT_EQ(props::ConnectionCoefficients(props::kValveKind), (std::array<float, 3>{0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(props::FittingTypeOfKind(props::kValveKind), 19);
    EXPECT_EQ(props::TeeEntries().size(), 6u);
    EXPECT_EQ(props::ConnEntries().size(), 7u);
    EXPECT_EQ(props::TeeEntries()[0], "Welding Tee per ANSI B16.9  ");
}

// Run pipes 1 (1-2) and 2 (2-3), branch 3 (2-4), and 4 (5-6) off the run.
std::unique_ptr<model::ModelStore> TeeModel()
{
    auto st = props_test::SmallStore();
    st->ElementCount = 4;
    const std::int16_t ends[][2] = {{1, 2}, {2, 3}, {2, 4}, {5, 6}};
    for (int e = 1; e <= 4; ++e) {
        st->ElemNode1[e] = ends[e - 1][0];
        st->ElemNode2[e] = ends[e - 1][1];
    }
    return st;
}

TEST(TeeCoefficients, RecordsAndOrientationOfATee)
{
    auto st = TeeModel();
    EXPECT_EQ(props::TeeGeometryProblem(*st, 1, 2, 3), "");
    // The first run pipe meets the branch at node 2, which is its second node, hence end code 2.
    const std::int16_t end = props::TeeEndCode(*st, 1, 3);
    EXPECT_EQ(end, 2);
    model::PipeParamRecord rec;
    rec.Type = 6;
    rec.KFlex = 1;
    // The record passed in carries only the type and coefficients; the end code is set separately
    // for each element, as node 2 is the second node of pipe 1 but the first of pipes 2 and 3.
    const auto writes = props::TeeWrites(*st, 1, end, 2, 3, rec);
    ASSERT_EQ(writes.size(), 3u);
    const std::int32_t elements[] = {1, 2, 3};
    const std::int16_t ownEnds[] = {2, 1, 1};
    const std::int16_t orientation[] = {4, 4, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(writes[i].Element, elements[i]);
        EXPECT_EQ(writes[i].Record.End, ownEnds[i]);
        EXPECT_EQ(writes[i].Record.Type, 6);
        EXPECT_EQ(writes[i].OrientationNode, orientation[i]);
    }
    // A second run pipe or branch of 0 is skipped.
    EXPECT_EQ(props::TeeWrites(*st, 1, end, 0, 3, rec).size(), 2u);
    const auto alone = props::TeeWrites(*st, 1, end, 0, 0, rec);
    ASSERT_EQ(alone.size(), 1u);
    // Without a branch there is no far node to orient by, so the write carries the node the
    // element already has and storing it changes nothing.
    EXPECT_EQ(alone[0].OrientationNode, st->ElemNode3[1]);
}

TEST(TeeCoefficients, GeometryProblems)
{
    auto st = TeeModel();
    struct Row {
        std::int32_t p1, p2, b;
    };
    // In turn: a branch off the junction, a second run pipe off it, element 0, an element beyond
    // the four of the model, and one pipe given twice.
    const Row bad[] = {{1, 2, 4}, {1, 4, 3}, {0, 2, 3}, {1, 2, 9}, {1, 1, 3}};
    for (const auto& row : bad) {
        EXPECT_NE(props::TeeGeometryProblem(*st, row.p1, row.p2, row.b), "") << row.p1 << row.p2 << row.b;
    }
    // Elements 1 and 4 share no node, and 0 stands for that; a real junction gives the number of
    // the end.
    EXPECT_EQ(props::TeeEndCode(*st, 1, 4), 0);
}

TEST(TeeCoefficients, NumberBoxes)
{
    EXPECT_EQ(props::NumberBox(" 7.11 "), 7.11);
    EXPECT_EQ(props::NumberBox("1E3"), 1000.0);
    // The whole text has to be a number. "7,1x" and "1.2.3" both begin with one, and are refused
    // instead of being read as their leading part.
    for (const char* bad : {"", "abc", "7,1x", "1.2.3"}) {
        EXPECT_FALSE(props::NumberBox(bad)) << bad;
    }
}

}  // namespace
