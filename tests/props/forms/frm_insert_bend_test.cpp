// The insert bend dialog, offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <tuple>

#include "app/props/forms/frm_insert_bend.h"
#include "app/session/operations.h"
#include "forms_fixture.h"

namespace {

using namespace props_test;
using propsforms::FrmInsertBend;

// This finds the box as a plain QLineEdit, for reading it or for setting its text without keys.
// Text1 is also a ui::NumberBox, so tests of what typing and leaving do to it go through
// TypeAndLeave and TextOf instead. The result is null when no such box exists.
QLineEdit* Line(QWidget* w, const char* name)
{
    return w->findChild<QLineEdit*>(QString::fromLatin1(name));
}

TEST(FrmInsertBend, LoadValuesAndSegmentBoxPerOption)
{
    SessionFixture f;
    f.store->NodeCount = 7;
    // A new model proposes no radius, whatever a generation or another
    // model's bend left behind.
    f.s.Interpreter().shared.ArcRadius = 50;
    // The flag is set on purpose, to show that opening the dialog clears it: coefficients ticked
    // for an earlier bend must not carry over to the next.
    f.s.ApplyBendCoeffs = 1;
    {
        FrmInsertBend fresh(f.s, nullptr);
        EXPECT_EQ(Line(&fresh, "Text1")->text().toStdString(), "");
    }
    // The model's last bend radius is proposed again.
    f.store->input.InsertBendRadius = 228.6f;
    FrmInsertBend d(f.s, nullptr);
    EXPECT_EQ(Line(&d, "Text1")->text().toStdString(), "228.6");
    // The node number proposed is the one after the last node, 7 + 1.
    EXPECT_EQ(Line(&d, "Text2(1)")->text().toStdString(), "8");
    EXPECT_EQ(f.s.ApplyBendCoeffs, 0);
    // A new store chooses type 2 bend elements: one segment, not editable.
    EXPECT_TRUE(d.findChild<QRadioButton*>("Option1(1)")->isChecked());
    EXPECT_FALSE(Line(&d, "Text2(0)")->isEnabled());
    struct Row {
        int option;
        const char* segments;
        bool editable;
    };
    // Option 1 is already chosen when the dialog opens, so it comes last: the box must go back
    // from editable to fixed, and to one segment, after the other options have changed it.
    for (const Row& row : {Row{0, "4", true}, Row{2, "1", true}, Row{1, "1", false}}) {
        d.ChooseOption(row.option);
        EXPECT_EQ(Line(&d, "Text2(0)")->text().toStdString(), row.segments) << row.option;
        EXPECT_EQ(Line(&d, "Text2(0)")->isEnabled(), row.editable) << row.option;
    }
}

TEST(FrmInsertBend, ChecksInOrderAndNothingArmedUntilTheyPass)
{
    SessionFixture f;
    f.store->input.InsertBendRadius = 100;
    struct Row {
        std::int16_t csys;
        const char *radius, *segments, *message;
    };
    // The first row is wrong in all three values and the second in two, so their messages fix the
    // order of the checks: coordinate system, then radius, then segments.
    const Row rows[] = {
        {2, "0", "0", "Global Coord System must be active"},
        {0, "0", "0", "No Radius defined"},
        {0, "-5", "4", "No Radius defined"},
        {0, "x", "4", "No Radius defined"},
        {0, "100", "0", "Number of segments cannot be < 1"},
        {0, "100", "2.5", "Number of segments: enter a whole number from 1 to 32767"},
        {0, "100", "40000", "Number of segments: enter a whole number from 1 to 32767"},
    };
    FrmInsertBend d(f.s, nullptr);
    // Only an option with an editable segment box makes sense here, as the rows put their own
    // number of segments in it.
    d.ChooseOption(0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        // The coordinate system changes while the dialog is open, so it has to be read when the
        // elements are picked and not when the dialog is built.
        f.store->input.ActCsys = row.csys;
        Line(&d, "Text1")->setText(QString::fromLatin1(row.radius));
        Line(&d, "Text2(0)")->setText(QString::fromLatin1(row.segments));
        EXPECT_FALSE(d.PickElements());
        EXPECT_EQ(f.prompter.Messages().back(), row.message);
        EXPECT_EQ(f.s.GenTask, 0);
        EXPECT_EQ(f.s.PickState[0], 0);
        // The radius in the store is what the next dialog proposes, so a refused one must not
        // replace the 100 that was there.
        EXPECT_FLOAT_EQ(f.store->input.InsertBendRadius, 100);
    }
    f.store->input.ActCsys = 0;
    // 150 and 3 differ from the stored 100 and from the 4 segments that option 0 proposes, so the
    // values checked below can only come from the boxes.
    Line(&d, "Text1")->setText("150");
    Line(&d, "Text2(0)")->setText("3");
    ASSERT_TRUE(d.PickElements());
    EXPECT_EQ(f.s.GenTask, 76);
    EXPECT_EQ(f.s.PickState[0], shell::kPickElem);
    EXPECT_EQ(f.s.BendSegments, 3);
    EXPECT_EQ(f.store->input.InsertBendMode, 0);
    EXPECT_FLOAT_EQ(f.store->input.InsertBendRadius, 150);
    EXPECT_EQ(f.s.StatusPrompt, "Insert Bend - Pick first Element");
}

// The radius is stored as typed: a decimal comma is a decimal point, and no
// digit of a large radius is lost to the box's display.
TEST(FrmInsertBend, TheRadiusIsStoredAsTyped)
{
    SessionFixture f;
    f.store->input.InsertBendRadius = 100;
    for (const auto& [typed, shown, stored] :
         {std::tuple{"1,5", "1.5", 1.5f}, std::tuple{"12345.6", "12345.6", 12345.6f},
          std::tuple{"2e3", "2000.0", 2000.0f}}) {
        SCOPED_TRACE(typed);
        // Every pass opens a new dialog on the same session, so the box starts with the radius of
        // the pass before, and the typed text has to replace it.
        FrmInsertBend d(f.s, nullptr);
        TypeAndLeave(&d, "Text1", typed);
        EXPECT_EQ(TextOf(&d, "Text1"), shown);
        ASSERT_TRUE(d.PickElements());
        EXPECT_FLOAT_EQ(f.store->input.InsertBendRadius, stored);
    }
    // A letter refuses the radius whole; the box keeps the one before.
    FrmInsertBend d(f.s, nullptr);
    TypeAndLeave(&d, "Text1", "1x5");
    // Reading 1x5 as 1 or as 15 would store a radius that nobody typed. The 2000 is the radius of
    // the last pass, 2e3, proposed again from the store.
    EXPECT_EQ(TextOf(&d, "Text1"), "2000");
}

TEST(FrmInsertBend, TheTickNeedsBendCoefficients)
{
    SessionFixture f;
    {
        FrmInsertBend d(f.s, nullptr);
        EXPECT_FALSE(d.findChild<QCheckBox*>("Check1(0)")->isEnabled());
    }
    // These are the values that the bend dialog's own test gets for a radius of 228.6. The record
    // is set before the dialog is built, and a new dialog is built for each record.
    f.s.FittingRecord = {1, 3, 6.594f, 2.267f, 1.889f, 228.6f, 0};
    {
        FrmInsertBend d(f.s, nullptr);
        auto* tick = d.findChild<QCheckBox*>("Check1(0)");
        EXPECT_TRUE(tick->isEnabled());
        EXPECT_EQ(d.findChild<QLabel*>("Label2(0)")->text().toStdString(), "6.594");
        tick->setChecked(true);
        // A new model proposes no radius, so without this line the pick would be refused before
        // the tick could take effect.
        Line(&d, "Text1")->setText("228.6");
        ASSERT_TRUE(d.PickElements());
        EXPECT_EQ(f.s.ApplyBendCoeffs, 1);
    }
    // A tee record (its reinforcement in BendRadius) is not a bend's.
    f.s.FittingRecord = {7, 2, 1, 1.983f, 2.311f, 7.11f, 0};
    FrmInsertBend d(f.s, nullptr);
    EXPECT_FALSE(d.findChild<QCheckBox*>("Check1(0)")->isEnabled());
}

}  // namespace
