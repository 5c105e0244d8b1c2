// The bend coefficients dialog, offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/props/forms/frm_bend.h"
#include "forms_fixture.h"

namespace {

using namespace props_test;
using propsforms::FrmBEND;

// The text goes straight into the box with setText, so Qt emits textChanged once per call and no
// key event reaches the box. The helper returns void because ASSERT_NE needs that; a box not found
// ends the helper only, and the test that called it runs on with a failure recorded.
void SetText(QWidget* w, const char* name, const char* text)
{
    auto* b = w->findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->setText(QString::fromLatin1(text));
}

// Edit boxes are searched first and labels second, so one helper reads both the radius box
// Text1(0) and the results in Label2.
std::string Shown(QWidget* w, const char* name)
{
    if (auto* b = w->findChild<QLineEdit*>(QString::fromLatin1(name))) {
        return b->text().toStdString();
    }
    return w->findChild<QLabel*>(QString::fromLatin1(name))->text().toStdString();
}

// Element 1 a pipe of OD 168.3 and wall 7.11 of steel; element 2 has no section.
void PipeModel(model::ModelStore& st)
{
    // The tables are read from index 1. Element 2 is counted but gets no ElemGeom or ElemMat,
    // which makes its label valid while its section is missing; the refusal tests depend on that
    // difference.
    st.ElementCount = 2;
    st.ElemGeom[1] = 1;
    st.ElemMat[1] = 1;
    st.GeomOD[1] = 168.3f;
    st.GeomWall[1] = 7.11f;
    st.MatE[1] = 2.05E5f;
}

// Both radius choices follow from the OD of element 1: 1.5 x 168.3 = 252.45, and 1.0 x 168.3 =
// 168.3. The test then types a third radius, 228.6, which matches neither, so the coefficients
// have to come from the box and not from the chosen button.
TEST(FrmBend, EvaluatesTheElementInItsBoxAndFillsTheRecord)
{
    SessionFixture f;
    PipeModel(*f.store);
    FrmBEND d(f.s, nullptr);
    EXPECT_EQ(Shown(&d, "Text1(0)"), "252.45");  // long radius 1.5 x D
    d.findChild<QRadioButton*>("Option2(1)")->click();
    EXPECT_EQ(Shown(&d, "Text1(0)"), "168.3");
    // The radius choice leaves the kind chosen.
    EXPECT_TRUE(d.findChild<QRadioButton*>("Option1(0)")->isChecked());
    SetText(&d, "Text1(0)", "228.6");
    // The dispatchers' work index does not choose the element.
    f.s.ItemNo = 2;
    ASSERT_TRUE(d.Evaluate());
    // Worked by hand: the mean radius is (168.3 - 7.11) / 2 = 80.595, so h = 7.11 x 228.6 /
    // 80.595² = 0.2502. Then 1.65 / h = 6.594, 0.9 / h^(2/3) = 2.267 and 0.75 / h^(2/3) = 1.889.
    EXPECT_EQ(Shown(&d, "Label2(0)"), "6.594");
    EXPECT_EQ(Shown(&d, "Label2(1)"), "2.267");
    EXPECT_EQ(Shown(&d, "Label2(2)"), "1.889");
    EXPECT_EQ(f.s.FittingRecord.Type, 1);
    EXPECT_EQ(f.s.FittingRecord.End, 3);
    EXPECT_FLOAT_EQ(f.s.FittingRecord.BendRadius, 228.6f);
}

TEST(FrmBend, RefusalsNameTheirCauseKeepTheRecordAndClearTheResults)
{
    SessionFixture f;
    PipeModel(*f.store);
    FrmBEND d(f.s, nullptr);
    SetText(&d, "Text1(0)", "228.6");
    ASSERT_TRUE(d.Evaluate());
    // This is a copy and not a reference, so a refusal that wrote to the session's record would
    // show up as a difference.
    const model::PipeParamRecord kept = f.s.FittingRecord;
    struct Row {
        const char *box, *text, *message;
    };
    // A row spoils one box and leaves the other two good, so the message can only come from that
    // box. The limit 84.15 is 168.3 / 2, and the 2 in "from 1 to 2" is ElementCount.
    const Row rows[] = {
        {"Text2", "2", "Ensure diameter, wall and material properties are defined"},  // no section
        {"Text2", "0", "Elem Number must be an element label from 1 to 2"},
        {"Text2", "3", "Elem Number must be an element label from 1 to 2"},
        {"Text2", "x", "Elem Number must be an element label from 1 to 2"},
        {"Text1(0)", "0", "Bend Radius must be 84.15 or more (the pipe's outer radius)"},
        {"Text1(0)", "abc", "Bend Radius must be a number"},
        {"txtNODCORD", "1-2", "Pressure must be a number"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.box) + " " + row.text);
        SetText(&d, "Text2", "1");
        SetText(&d, "Text1(0)", "228.6");
        SetText(&d, "txtNODCORD", "0.0");
        // A good evaluation before every row puts numbers back in the labels and the same record
        // in the session. Without it the label checks below would pass on the captions left by the
        // row before.
        ASSERT_TRUE(d.Evaluate());
        SetText(&d, row.box, row.text);
        // Counting from here shows that a refusal gives exactly one message, not a chain of them.
        const std::size_t before = f.prompter.Messages().size();
        EXPECT_FALSE(d.Evaluate());
        ASSERT_EQ(f.prompter.Messages().size(), before + 1);
        EXPECT_EQ(f.prompter.Messages().back(), row.message);
        EXPECT_EQ(f.s.FittingRecord, kept);
        // The results of the evaluation before are not these boxes' results.
        EXPECT_EQ(Shown(&d, "Label2(0)"), "FlexCoeff");
        EXPECT_EQ(Shown(&d, "Label2(1)"), "SIFi");
        EXPECT_EQ(Shown(&d, "Label2(2)"), "SIFo");
    }
    // A mitre of angle 0.
    SetText(&d, "Text2", "1");
    SetText(&d, "txtNODCORD", "0.0");
    SetText(&d, "Text1(0)", "228.6");
    d.findChild<QRadioButton*>("Option1(3)")->click();
    EXPECT_FALSE(d.Evaluate());
    EXPECT_EQ(f.prompter.Messages().back(), "Mitre Angle must be above 0 and below 90 degrees");
    EXPECT_EQ(f.s.FittingRecord, kept);
    SetText(&d, "Text1(1)", "11.25");
    ASSERT_TRUE(d.Evaluate());
    EXPECT_EQ(f.s.FittingRecord.Type, 4);
    // The radius is still 228.6, so h is 0.2502 as for the smooth bend, but a mitre takes 1.52 /
    // h^(5/6) = 4.822 in place of 1.65 / h.
    EXPECT_EQ(Shown(&d, "Label2(0)"), "4.822");
}

TEST(FrmBend, KindsEnableTheBoxesTheyUseAndTheFlangesNameTheirEnds)
{
    SessionFixture f;
    PipeModel(*f.store);
    FrmBEND d(f.s, nullptr);
    EXPECT_EQ(d.findChild<QCheckBox*>("Check1(0)")->text(), QStringLiteral("Flange at Node1"));
    EXPECT_EQ(d.findChild<QCheckBox*>("Check1(1)")->text(), QStringLiteral("Flange at Node2"));
    struct Row {
        const char* kind;
        bool flanges, radii, angle;
    };
    // The kind chosen at the start, Option1(0), comes last on purpose: its click then follows a
    // kind that disables everything, and has to enable the flanges and radii again.
    const Row rows[] = {
        {"Option1(3)", false, true, true},    // mitre
        {"Option1(4)", false, false, false},  // socket welded elbow
        {"Option1(0)", true, true, false},    // welded elbow or pipe bend
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        d.findChild<QRadioButton*>(row.kind)->click();
        EXPECT_EQ(d.findChild<QCheckBox*>("Check1(0)")->isEnabled(), row.flanges);
        EXPECT_EQ(d.findChild<QCheckBox*>("Check1(1)")->isEnabled(), row.flanges);
        EXPECT_EQ(d.findChild<QRadioButton*>("Option2(0)")->isEnabled(), row.radii);
        EXPECT_EQ(d.findChild<QRadioButton*>("Option2(1)")->isEnabled(), row.radii);
        EXPECT_EQ(d.findChild<QLineEdit*>("Text1(1)")->isEnabled(), row.angle);
    }
}

TEST(FrmBend, SelectArmsOnlyForTheCoefficientsShown)
{
    SessionFixture f;
    PipeModel(*f.store);
    FrmBEND d(f.s, nullptr);
    f.store->input.SelectMode = 1;
    // GenTask is cleared before each attempt, so the 0 checked afterwards belongs to this refusal.
    // A refused Select must leave no task and no armed fitting behind, or a later pick would act
    // on coefficients that the user was not shown.
    const auto refused = [&](const char* message) {
        f.s.GenTask = 0;
        EXPECT_FALSE(d.Select());
        EXPECT_EQ(f.prompter.Messages().back(), message);
        EXPECT_EQ(f.s.GenTask, 0);
        EXPECT_FALSE(f.s.ArmedFitting);
    };
    refused("Press Evaluate first: Select stores the coefficients that Evaluate shows");
    ASSERT_TRUE(d.Evaluate());
    d.findChild<QCheckBox*>("Check1(0)")->click();
    refused(
        "The boxes have changed since Evaluate: press Evaluate to show the coefficients that Select stores");
    // Boxes that make no bend are refused for what they are.
    SetText(&d, "Text1(0)", "50");
    refused("Bend Radius must be 84.15 or more (the pipe's outer radius)");
    d.findChild<QRadioButton*>("Option2(0)")->click();  // the long radius again
    ASSERT_TRUE(d.Evaluate());
    ASSERT_TRUE(d.Select());
    EXPECT_EQ(f.s.GenTask, 8);
    EXPECT_EQ(f.s.SelectEntity, 2);
    EXPECT_EQ(f.s.SelectionActive, 1);
    // The element chosen gets the flanged elbow evaluated on its own pipe.
    ASSERT_TRUE(f.s.ArmedFitting);
    std::string why;
    // The armed fitting is a function called with an element number. It returns a record for that
    // element, or an empty result with the reason in why, where the element's number is put before
    // the usual message.
    const auto rec = f.s.ArmedFitting(1, why);
    ASSERT_TRUE(rec);
    EXPECT_EQ(*rec, f.s.FittingRecord);
    // Type is 2 because the flange box ticked above is still ticked; the same elbow without a
    // flange gives 1 in the first test.
    EXPECT_EQ(rec->Type, 2);
    EXPECT_FALSE(f.s.ArmedFitting(2, why));
    EXPECT_EQ(why, "Element 2: Ensure diameter, wall and material properties are defined");
}

// An element typed one key at a time ("1", then "12"): element 1's radius
// is shown; a label that names no element, or an element with no section,
// gives back the radius the user had typed, never element 1's (or 0).
TEST(FrmBend, ALabelThatNamesNoSectionGivesBackTheRadiusTyped)
{
    SessionFixture f;
    PipeModel(*f.store);
    FrmBEND d(f.s, nullptr);
    SetText(&d, "Text2", "2");
    SetText(&d, "Text1(0)", "300");
    // Each SetText on Text2 stands for one keystroke. Label 12 is past the count of 2 and label 2
    // has no section, so the two ways of finding nothing are both tried, each straight after
    // element 1 has put its own 252.45 in the box.
    SetText(&d, "Text2", "1");
    EXPECT_EQ(Shown(&d, "Text1(0)"), "252.45");
    SetText(&d, "Text2", "12");
    EXPECT_EQ(Shown(&d, "Text1(0)"), "300");
    SetText(&d, "Text2", "1");
    SetText(&d, "Text2", "2");
    EXPECT_EQ(Shown(&d, "Text1(0)"), "300");
}

}  // namespace
