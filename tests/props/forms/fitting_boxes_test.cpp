// The boxes of the bend and tee dialogs as a user meets them: what a key
// typed leaves, what a box shows once it is left, the label checks and the
// double click that takes the label picked last.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include "app/props/forms/frm_bend.h"
#include "app/props/forms/frm_tee.h"
#include "forms_fixture.h"
#include "tests/ui/layout_check.h"

namespace {

using namespace props_test;

// Element 1 a pipe of OD 168.3 and wall 7.11 of steel; four elements in all.
struct FittingFixture : SessionFixture {
    FittingFixture()
    {
        store->ElementCount = 4;
        store->ElemGeom[1] = 1;
        store->ElemMat[1] = 1;
        store->GeomOD[1] = 168.3f;
        store->GeomWall[1] = 7.11f;
        store->MatE[1] = 2.05E5f;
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
        // Bend radius, mitre angle and pressure take a real number only (the
        // letters are refused as they are typed); a box left with no number
        // reads 0; values are written again in their format.
        {false, "Text1(0)", "228.60", "228.6", ""},
        {false, "Text1(0)", "abc", "228.6", ""},
        {false, "Text1(0)", "25000", "2.500E04", ""},
        {false, "Text1(1)", "4e-1", "0.4", ""},
        {false, "Text1(1)", "1.5.2", "0.0", ""},
        {false, "txtNODCORD", "2000000", "2.000E06", ""},
        {false, "txtNODCORD", "1.5x", "1.5", ""},
        {false, "txtNODCORD", "-", "0.0", ""},
        // The element number: no letters; above the element count it is refused.
        {false, "Text2", "5", "0", "Label Out of Range"},
        {false, "Text2", "a4", "4", ""},
        // The tee's element boxes: the same label check.
        {true, "Text2(0)", "5", "0", "Label Out of Range"},
        {true, "Text2(1)", "x3", "3", ""},
        {true, "Text2(2)", "40000", "0", "Label Out of Range"},
        // Its value boxes: three decimals; a text that is no number stays, for
        // Enter and Select to refuse by name.
        {true, "Text1(0)", "7.11", "7.110", ""},
        {true, "Text1(1)", "1.5", "1.500", ""},
        {true, "Text1(2)", "2e-1", "0.200", ""},
        {true, "Text1(3)", "abc", "abc", ""},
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
    // The tee's extra value goes into the shared record as soon as it is left.
    EXPECT_FLOAT_EQ(f.s.FittingRecord.BendRadius, 7.11f);
    // Every box and button can be named by a screen reader.
    EXPECT_EQ(layout_check::UnnamedControls(*bend), std::vector<std::string>{});
    EXPECT_EQ(layout_check::UnnamedControls(*tee), std::vector<std::string>{});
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
    // no radius.
    Type(radius, "-");
    Press(bend.get(), "Command1(2)");
    EXPECT_EQ(TextOf(bend.get(), "Text1(0)"), "0.0");
    EXPECT_EQ(f.LastMessage(), "Ensure diameter, wall and material properties are defined");
    Type(radius, "228.6");
    Press(bend.get(), "Command1(2)");
    EXPECT_FLOAT_EQ(f.s.FittingRecord.BendRadius, 228.6f);
    EXPECT_NEAR(f.s.FittingRecord.KFlex, 6.594, 5e-4);

    // The tee refuses a coefficient that is no number, naming it.
    const std::unique_ptr<QWidget> tee = f.Tee();
    Press(tee.get(), "Option1(1)");
    Press(tee.get(), "Check2");
    TypeAndLeave(tee.get(), "Text1(2)", "abc");
    f.s.FittingRecord = {};
    Press(tee.get(), "Command2(0)");
    EXPECT_EQ(f.LastMessage(), "SIFi: enter a number");
    EXPECT_EQ(f.s.FittingRecord, model::PipeParamRecord{});
}

}  // namespace
