// The boxes of the bend and tee dialogs as a user meets them: what a key
// typed leaves, what a box shows once it is left, the label checks and the
// double click that takes the label picked last.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <cstring>
#include <memory>

#include "app/props/forms/frm_bend.h"
#include "app/props/forms/frm_insert_bend.h"
#include "app/props/forms/frm_tee.h"
#include "forms_fixture.h"
#include "tests/ui/layout_check.h"

namespace {

using namespace props_test;

// Element 1 a pipe of OD 168.3 and wall 7.11 of steel; four elements in all.
// Elements 1 (1-2) and 2 (2-3) run through node 2, where 3 (2-4) branches off.
struct FittingFixture : SessionFixture {
    FittingFixture()
    {
        store->ElementCount = 4;
        store->ElemGeom[1] = 1;
        store->ElemMat[1] = 1;
        store->GeomOD[1] = 168.3f;
        store->GeomWall[1] = 7.11f;
        store->MatE[1] = 2.05E5f;
        const std::int16_t ends[][2] = {{1, 2}, {2, 3}, {2, 4}};
        for (int e = 1; e <= 3; ++e) {
            store->ElemNode1[e] = ends[e - 1][0];
            store->ElemNode2[e] = ends[e - 1][1];
        }
    }
    std::unique_ptr<QWidget> Bend()
    {
        auto d = std::make_unique<propsforms::FrmBEND>(s, nullptr);
        // A mitre, so that the angle box takes keys too.
        d->findChild<QRadioButton*>("Option1(3)")->click();
        d->show();
        return d;
    }
    std::unique_ptr<QWidget> Tee()
    {
        auto d = std::make_unique<propsforms::FrmTee>(s, nullptr);
        // A padded tee shows the extra value; "Active" opens the coefficients.
        emit d->findChild<QComboBox*>("cmbTee")->activated(1);
        Press(d.get(), "Check2");
        d->show();
        return d;
    }
    std::string LastMessage() const
    {
        return prompter.Messages().empty() ? std::string() : prompter.Messages().back();
    }
};

TEST(FittingBoxes, KeysAndLeavingFollowTheBoxRules)
{
    struct Row {
        bool tee;
        const char* box;
        const char* typed;
        const char* shown;  // once the box is left
        const char* message;
    };
    const Row rows[] = {
        // Bend radius, mitre angle and pressure take a real number only: a box
        // left with no number (a letter typed in it) keeps its earlier value;
        // values are written again in their format.
        {false, "Text1(0)", "228.60", "228.6", ""},
        {false, "Text1(0)", "abc", "228.6", ""},
        {false, "Text1(0)", "25000", "2.500E04", ""},
        {false, "Text1(1)", "4e-1", "0.4", ""},
        {false, "Text1(1)", "1.5.2", "0.4", ""},
        {false, "txtNODCORD", "2000000", "2.000E06", ""},
        {false, "txtNODCORD", "1.5x", "2.000E06", ""},
        {false, "txtNODCORD", "-", "2.000E06", ""},
        // The element number: a letter refuses the value; above the element
        // count it is refused.
        {false, "Text2", "5", "0", "Label Out of Range"},
        {false, "Text2", "a4", "0", ""},
        {false, "Text2", "4", "4", ""},
        // The tee's element boxes: the same label check.
        {true, "Text2(0)", "5", "0", "Label Out of Range"},
        {true, "Text2(1)", "x3", "1", ""},
        {true, "Text2(1)", "3", "3", ""},
        {true, "Text2(2)", "40000", "0", "Label Out of Range"},
        // Its value boxes: three decimals; a text that is no number is refused
        // and the box keeps its earlier value.
        {true, "Text1(0)", "7.11", "7.110", ""},
        {true, "Text1(1)", "1.5", "1.500", ""},
        {true, "Text1(2)", "2e-1", "0.200", ""},
        {true, "Text1(3)", "abc", "", ""},
    };
    FittingFixture f;
    const std::unique_ptr<QWidget> bend = f.Bend(), tee = f.Tee();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.tee ? "tee " : "bend ") + row.box + " \"" + row.typed + "\"");
        QWidget* d = row.tee ? tee.get() : bend.get();
        const std::size_t before = f.prompter.Messages().size();
        TypeAndLeave(d, row.box, row.typed);
        EXPECT_EQ(TextOf(d, row.box), row.shown);
        if (*row.message != '\0') {
            ASSERT_EQ(f.prompter.Messages().size(), before + 1);
            EXPECT_EQ(f.LastMessage(), row.message);
        } else {
            EXPECT_EQ(f.prompter.Messages().size(), before);
        }
    }
    // Leaving the tee's extra value box writes nothing to the shared record.
    EXPECT_EQ(f.s.FittingRecord, model::PipeParamRecord{});
    // Every box and button can be named by a screen reader.
    EXPECT_EQ(layout_check::UnnamedControls(*bend), std::vector<std::string>{});
    EXPECT_EQ(layout_check::UnnamedControls(*tee), std::vector<std::string>{});
}

TEST(FittingBoxes, TheTeesPadOrRadiusReachesTheSharedRecordOnlyThroughEvaluate)
{
    FittingFixture f;
    const std::unique_ptr<QWidget> bend = f.Bend(), tee = f.Tee();
    Press(bend.get(), "Option1(0)");
    TypeAndLeave(bend.get(), "Text1(0)", "228.6");
    Press(bend.get(), "Command1(2)");
    ASSERT_FLOAT_EQ(f.s.FittingRecord.BendRadius, 228.6f);
    TypeAndLeave(tee.get(), "Text2(0)", "1");
    TypeAndLeave(tee.get(), "Text2(2)", "2");
    TypeAndLeave(tee.get(), "Text2(1)", "3");
    // A pad typed and left, then refused by Evaluate: Insert Bend still
    // offers the bend's own radius.
    TypeAndLeave(tee.get(), "Text1(0)", "-300");
    EXPECT_FLOAT_EQ(f.s.FittingRecord.BendRadius, 228.6f);
    Press(tee.get(), "Command1");
    EXPECT_EQ(f.LastMessage(), "Reinforcement Thickness must be 0 or more");
    EXPECT_FLOAT_EQ(f.s.FittingRecord.BendRadius, 228.6f);
    EXPECT_TRUE(propsforms::HoldsBendCoefficients(f.s));
    TypeAndLeave(tee.get(), "Text1(0)", "12.7");
    Press(tee.get(), "Command1");
    EXPECT_FLOAT_EQ(f.s.FittingRecord.BendRadius, 12.7f);
}

TEST(FittingBoxes, DoubleClickTakesTheLabelPickedLast)
{
    FittingFixture f;
    const std::unique_ptr<QWidget> bend = f.Bend(), tee = f.Tee();
    f.s.PickedElem = 1;
    f.s.PickedLabel = 3;
    TypeAndLeave(bend.get(), "Text2", "2");
    QTest::mouseDClick(Box(bend.get(), "Text2"), Qt::LeftButton);
    EXPECT_EQ(TextOf(bend.get(), "Text2"), "1");
    // The element taken sets its default radius, 1.5 x D, as typing it does.
    EXPECT_EQ(TextOf(bend.get(), "Text1(0)"), "252.45");
    QTest::mouseDClick(Box(tee.get(), "Text2(1)"), Qt::LeftButton);
    EXPECT_EQ(TextOf(tee.get(), "Text2(1)"), "3");
}

TEST(FittingBoxes, ButtonsTakeTheBoxBeingEditedAndRefuseBadText)
{
    FittingFixture f;
    const std::unique_ptr<QWidget> bend = f.Bend();
    Press(bend.get(), "Option1(0)");
    bend->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(bend.get()));
    ui::NumberBox* radius = Box(bend.get(), "Text1(0)");
    radius->setFocus();
    // Typed but not left: Evaluate checks the box first, and a bare sign is
    // no number: the box keeps its earlier value and Evaluate does not act.
    Type(radius, "-");
    Press(bend.get(), "Command1(2)");
    EXPECT_EQ(TextOf(bend.get(), "Text1(0)"), "252.45");
    EXPECT_EQ(f.LastMessage(), "");
    Type(radius, "228.6");
    Press(bend.get(), "Command1(2)");
    EXPECT_FLOAT_EQ(f.s.FittingRecord.BendRadius, 228.6f);
    EXPECT_NEAR(f.s.FittingRecord.KFlex, 6.594, 5e-4);

    // The tee's box refuses a coefficient that is no number and keeps its
    // earlier value.
    const std::unique_ptr<QWidget> tee = f.Tee();
    Press(tee.get(), "Option1(1)");
    Press(tee.get(), "Check2");
    TypeAndLeave(tee.get(), "Text1(2)", "abc");
    f.s.FittingRecord = {};
    Press(tee.get(), "Command2(0)");
    EXPECT_EQ(TextOf(tee.get(), "Text1(2)"), "1");
    EXPECT_NE(f.LastMessage(), "SIFi: enter a number");
}

TEST(FittingBoxes, ValuesNoPipeCanHaveAreRefusedByNameAndStoreNothing)
{
    enum Dialog { Bend, Mitre, Tee, Flanges, Valves };
    struct Row {
        Dialog dialog;
        int kind;  // the list entry chosen (tee and flange modes)
        const char* box;
        const char* value;
        const char* button;
        const char* refusal;  // "" when the value is taken
    };
    // Outer radius 84.15; a hundredth of the modulus 2.05E5 is 2050.
    const char* radius = "Bend Radius must be 84.15 or more (the pipe's outer radius)";
    const char* angle = "Mitre Angle must be above 0 and below 90 degrees";
    const char* pressure = "Pressure must be from 0 to 2050 (a hundredth of the material's elastic modulus)";
    const Row rows[] = {
        {Bend, 0, "Text1(0)", "50", "Command1(2)", radius},
        {Bend, 0, "Text1(0)", "-300", "Command1(0)", radius},
        {Bend, 0, "Text1(0)", "84.15", "Command1(2)", ""},
        {Bend, 0, "txtNODCORD", "1E12", "Command1(2)", pressure},
        {Bend, 0, "txtNODCORD", "-5", "Command1(2)", pressure},
        {Bend, 0, "txtNODCORD", "2050", "Command1(2)", ""},
        {Bend, 0, "Text2", "0", "Command1(2)", "Elem Number must be an element label from 1 to 4"},
        {Mitre, 0, "Text1(1)", "-15", "Command1(2)", angle},
        {Mitre, 0, "Text1(1)", "90", "Command1(2)", angle},
        {Mitre, 0, "Text1(1)", "180", "Command1(0)", angle},
        {Mitre, 0, "Text1(1)", "0", "Command1(2)", angle},
        {Mitre, 0, "Text1(1)", "45", "Command1(2)", ""},
        // The tee's pad and radius: 0 is a tee without either.
        {Tee, 1, "Text1(0)", "-1", "Command1", "Reinforcement Thickness must be 0 or more"},
        {Tee, 1, "Text1(0)", "0", "Command1", ""},
        {Tee, 3, "Text1(0)", "-25", "Command1", "Tee Radius must be 0 or more"},
        {Tee, 3, "Text1(0)", "25", "Command1", ""},
        // Typed coefficients: each above 0 (a valve's 0.1 included).
        {Flanges, 6, "Text1(1)", "0", "Command2(0)", "KFlex must be above 0"},
        {Flanges, 6, "Text1(1)", "-5", "Command3", "KFlex must be above 0"},
        {Flanges, 6, "Text1(2)", "-2", "Command3", "SIFi must be above 0"},
        {Flanges, 5, "Text1(3)", "-2", "Command2(0)", "SIFo must be above 0"},
        {Flanges, 6, "Text1(1)", "3", "Command3", ""},
        {Valves, 0, "Text1(1)", "0", "Command3", "KFlex must be above 0"},
        {Valves, 0, "Text1(3)", "-2", "Command3", "SIFo must be above 0"},
        {Valves, 0, "Text1(2)", "0.1", "Command3", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.box) + " " + row.value + " " + row.button);
        FittingFixture f;
        f.store->input.SelectMode = 1;
        std::unique_ptr<QWidget> d;
        if (row.dialog == Bend || row.dialog == Mitre) {
            d = std::make_unique<propsforms::FrmBEND>(f.s, nullptr);
            Press(d.get(), row.dialog == Mitre ? "Option1(3)" : "Option1(0)");
            TypeAndLeave(d.get(), "Text1(1)", "11.25");
        } else {
            d = std::make_unique<propsforms::FrmTee>(f.s, nullptr);
            Press(d.get(), row.dialog == Tee       ? "Option1(0)"
                           : row.dialog == Flanges ? "Option1(1)"
                                                   : "Option1(2)");
            auto* kinds = d->findChild<QComboBox*>("cmbTee");
            kinds->setCurrentIndex(row.kind);
            emit kinds->activated(row.kind);
            if (!Box(d.get(), "Text1(1)")->isEnabled()) {
                Press(d.get(), "Check2");
            }
            TypeAndLeave(d.get(), "Text2(0)", "1");
            TypeAndLeave(d.get(), "Text2(2)", "2");
            TypeAndLeave(d.get(), "Text2(1)", "3");
        }
        d->show();
        if (std::strcmp(row.button, "Command1(0)") == 0) {
            // The bend's Select needs the coefficients shown; then the box changes.
            ASSERT_TRUE(static_cast<propsforms::FrmBEND*>(d.get())->Evaluate());
        }
        TypeAndLeave(d.get(), row.box, row.value);
        model::PipeParamRecord sentinel;
        sentinel.Type = 99;
        f.s.FittingRecord = sentinel;
        f.s.GenTask = 0;
        const std::size_t before = f.prompter.Messages().size();
        Press(d.get(), row.button);
        if (*row.refusal == '\0') {
            EXPECT_EQ(f.prompter.Messages().size(), before) << f.LastMessage();
            continue;
        }
        ASSERT_EQ(f.prompter.Messages().size(), before + 1);
        EXPECT_EQ(f.LastMessage(), row.refusal);
        EXPECT_EQ(f.s.FittingRecord, sentinel);
        EXPECT_EQ(f.s.GenTask, 0);
        for (int e = 1; e <= 4; ++e) {
            EXPECT_EQ(f.store->ElemHasPipeParams[e], 0) << e;
        }
    }
}

TEST(FittingBoxes, TeeCoefficientHeadingsStandEachOverItsBox)
{
    FittingFixture f;
    const std::unique_ptr<QWidget> tee = f.Tee();
    QApplication::processEvents();
    const char* names[] = {"KFlex", "SIFi", "SIFo"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const QLabel* heading = nullptr;
        for (const QLabel* l : tee->findChildren<QLabel*>()) {
            if (l->text() == QLatin1String(names[i]) && qobject_cast<ui::HeadingRow*>(l->parentWidget())) {
                heading = l;
            }
        }
        ASSERT_NE(heading, nullptr);
        const ui::NumberBox* box = Box(tee.get(), ("Text1(" + std::to_string(i + 1) + ")").c_str());
        const int centre = heading->mapTo(tee.get(), heading->rect().center()).x();
        const int left = box->mapTo(tee.get(), QPoint(0, 0)).x();
        EXPECT_GE(centre, left);
        EXPECT_LE(centre, left + box->width());
    }
    EXPECT_EQ(layout_check::LayoutFaults(*tee), std::vector<std::string>{});
}

}  // namespace
