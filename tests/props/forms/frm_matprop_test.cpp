// The material property dialog, offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include "app/props/forms/code_panel.h"
#include "app/props/forms/form_support.h"
#include "app/props/forms/frm_matprop.h"
#include "app/props/props_text.h"
#include "forms_fixture.h"
#include "tests/ui/layout_check.h"

namespace {

using namespace props_test;
using propsforms::FrmMATPROP;
using propsforms::Write;

TEST(FrmMatProp, ShearModulusFollowsTheNuBox)
{
    SessionFixture f;
    f.store->MatE[1] = 2.05E11f;
    f.store->MatNu[1] = 0.3f;
    f.store->MatG[1] = 7.9208123E10f;  // the user's own, apart from E and nu
    f.store->MatName[1] = "SUSER 9 ";
    f.store->MatCount = 1;
    f.s.DialogResult = 1;
    FrmMATPROP d(f.s, nullptr);
    EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});
    EXPECT_EQ(TextOf(&d, "txtPROP(6)"), "SUSER 9");
    // Shown and stored again as given: Enter on the unchanged code.
    EXPECT_EQ(props::BoxValue(TextOf(&d, "txtPROP(2)")), 7.9208123E10f) << TextOf(&d, "txtPROP(2)");
    Write(d.panel().code, "1");
    Press(&d, "Command2");
    EXPECT_EQ(f.store->MatG[1], 7.9208123E10f);
    EXPECT_EQ(f.store->MatName[1], "SUSER 9 ");
    // The ratio the box shows, typed again, keeps the user's own G.
    const std::string shownG = TextOf(&d, "txtPROP(2)");
    TypeAndLeave(&d, "txtPROP(1)", TextOf(&d, "txtPROP(1)").c_str());
    EXPECT_EQ(TextOf(&d, "txtPROP(2)"), shownG);
    Press(&d, "Command2");
    EXPECT_EQ(f.store->MatG[1], 7.9208123E10f);
    // A code without G proposes the derived one.
    f.store->MatE[2] = 2.05E11f;
    f.store->MatNu[2] = 0.3f;
    f.store->MatCount = 2;
    Write(d.panel().code, "2");
    EXPECT_EQ(TextOf(&d, "txtPROP(2)"), "7.885E10");
    Write(d.panel().code, "1");
    TypeAndLeave(&d, "txtPROP(1)", "0.25");
    EXPECT_EQ(TextOf(&d, "txtPROP(2)"), "8.200E10");
    Type(Box(&d, "txtPROP(6)"), "STEEL");
    Press(&d, "Command2");
    EXPECT_EQ(f.store->MatG[1], 8.2E10f);
    EXPECT_EQ(f.store->MatName[1], "STEEL   ");
    EXPECT_EQ(TextOf(&d, "txtCODE(0)"), "2");
}

// Enter on a code shown unchanged marks nothing; a box typed other than it
// was, or the count box changed, marks the model changed.
TEST(FrmMatProp, OnlyAStoredChangeMarksTheModel)
{
    SessionFixture f;
    for (std::int16_t c : {1, 2}) {
        f.store->MatE[c] = 2.0594E11f;
        f.store->MatNu[c] = 0.29876543f;
        f.store->MatG[c] = 7.9208123E10f;
        f.store->MatName[c] = "SUSER 9 ";
    }
    f.store->MatCount = 2;
    f.store->ModelModified = 0;
    f.s.DialogResult = 1;
    FrmMATPROP d(f.s, nullptr);
    Press(&d, "Command2");
    EXPECT_EQ(f.store->ModelModified, 0);
    Write(d.panel().code, "1");
    TypeAndLeave(&d, "txtPROP(4)", "7850");
    Press(&d, "Command2");
    EXPECT_EQ(f.store->ModelModified, 1);
    EXPECT_EQ(f.store->MatDensity[1], 7850.0f);
    f.store->ModelModified = 0;
    TypeAndLeave(&d, "txtCODE(1)", "1");
    EXPECT_EQ(f.store->MatCount, 1);
    EXPECT_EQ(f.store->ModelModified, 1);
}

TEST(FrmMatProp, TemperaturePointsLiveInTheBufferUntilStored)
{
    SessionFixture f;
    f.store->AllocPipeTables(0);
    f.store->MatTempTab4(1, 1) = 20.0f;
    f.store->MatCount = 2;
    f.s.DialogResult = 2;
    FrmMATPROP d(f.s, nullptr);
    auto* point = d.findChild<ui::UpDown*>("UpDown1");
    auto* label = d.findChild<QLabel*>("labPt");
    // Point 15 is stored and the selector stays there.
    point->SetValue(15);
    TypeAndLeave(&d, "txtPROP(11)", "300");
    Press(&d, "Command4");
    EXPECT_EQ(point->Value(), 15);
    EXPECT_EQ(label->text(), "15");
    EXPECT_EQ(f.store->MatTempBufT[15], 300.0f);
    // Moving to another code in use loses the typed point ...
    Write(d.panel().code, "1");
    EXPECT_EQ(f.store->MatTempBufT[15], 0.0f);
    EXPECT_EQ(TextOf(&d, "txtPROP(11)"), "20");
    // ... moving to the next free code keeps it.
    point->SetValue(15);
    TypeAndLeave(&d, "txtPROP(11)", "300");
    Press(&d, "Command4");
    Press(&d, "cmdNext");
    EXPECT_EQ(TextOf(&d, "txtCODE(0)"), "3");
    EXPECT_EQ(f.store->MatTempBufT[15], 300.0f);
    // With the panel hidden the buffer and the pipework boxes are still stored.
    d.findChild<QCheckBox*>("Check1")->setChecked(false);
    EXPECT_FALSE(d.ExtensionOpen());
    TypeAndLeave(&d, "txtPROP(7)", "1.3E8");
    Press(&d, "Command2");
    EXPECT_EQ(f.store->MatCount, 3);
    EXPECT_EQ(f.store->MatTempTab4(15, 3), 300.0f);
    EXPECT_EQ(f.store->MatTempTab4(1, 3), 20.0f);
    EXPECT_EQ(f.store->MatExt1[3], 1.3E8f);
    EXPECT_EQ(f.store->MatExt2[3], 0.0f);  // code 1's quality factor, shown and stored
}

}  // namespace
