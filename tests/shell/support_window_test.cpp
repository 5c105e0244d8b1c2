// Restraints and couples in the real main window, offscreen: the portal frame
// open in the Model Definition task, a restraint entered from Rest >
// "&Define/Edit", an end couple inserted by clicks in the view, couples on
// coincident nodes from their menu and a couple to ground from the couple
// dialog; the lists opened from the Data menu, the model saved and its set
// read back by modeldump.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <string>

#include "app/input/forms/input_windows.h"
#include "app/input/forms/support_windows.h"
#include "app/session/operations.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/view_menus.h"
#include "tests/shell/window_fixture.h"
#include "ui/field_kit.h"

namespace shelltest {
namespace {

using shell::Indexed;

class SupportWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortalInView();
    }
    void Click(float x, float y) { ClickModelPoint(activeView, x, y, 0); }
};

TEST_F(SupportWindow, RestraintsAndCouplesFromTheirMenusAreSaved)
{
    // The portal: nodes 1 (0,0), 2 (0,3), 3 (4,3), 4 (4,0); elements 1-2,
    // 2-3, 4-3; nodes 1 and 4 restrained.
    inputforms::SupportWindows& w = mdi->supports();
    Trigger(Indexed("mnuRests", 0));
    ASSERT_NE(w.Restraints(), nullptr);
    Type(w.Restraints(), "txtNODE(0)", "2");
    Press(w.Restraints(), "Command2");
    ASSERT_EQ(mdiStore.RestCount, 3);
    PictureWithDialog(w.Restraints(), "restraints.png");
    Trigger(shell::kRestraintList);
    ASSERT_NE(w.RestraintList(), nullptr);
    EXPECT_EQ(w.RestraintList()->List()->Rows().size(), 3);

    // The end couple: element 2, then its end node 3.
    Trigger(Indexed("mnuElems2", 2));
    EXPECT_EQ(mdi->session().GenTask, 215);
    Click(2, 3);
    Click(4, 3);
    ASSERT_EQ(mdiStore.NodeCount, 5);
    EXPECT_EQ(mdiStore.ElemNode2[2], 5);
    EXPECT_EQ(mdiStore.CoupleNode1[1], 3);
    EXPECT_EQ(mdiStore.CoupleNode2[1], 5);
    EXPECT_EQ(mdi->session().PickState[0], shell::kPickElem);

    // A node on top of node 2, then couples on the displayed coincident nodes.
    Trigger(Indexed("mnuNodes", 0));
    QWidget* nodes = mdi->inputs().NodeInput();
    ASSERT_NE(nodes, nullptr);
    Type(nodes, "txtNODE(0)", "6");
    Type(nodes, "txtNODCORD(0)", "0");
    Type(nodes, "txtNODCORD(1)", "3");
    Type(nodes, "txtNODCORD(2)", "0");
    Press(nodes, "Command2");
    ASSERT_EQ(mdiStore.NodeCount, 6);
    mdiStore.input.SelectMode = shell::kSelectDisplayed;
    prompter.QueueText(std::string("0.001"));
    Trigger(Indexed("mnuSprings", 7));
    ASSERT_EQ(mdiStore.CoupleCount, 2);  // node 5 has its couple already
    EXPECT_EQ(mdiStore.CoupleNode1[2], 2);
    EXPECT_EQ(mdiStore.CoupleNode2[2], 6);

    // A couple to ground from the couple dialog.
    Trigger(Indexed("mnuSprings", 1));
    ASSERT_NE(w.CoupleInput(), nullptr);
    EXPECT_EQ(w.CoupleInput()->Kind(), 1);
    Type(w.CoupleInput(), "txtNODE(1)", "1");
    Press(w.CoupleInput(), "Command2(0)");
    ASSERT_EQ(mdiStore.CoupleCount, 3);
    PictureWithDialog(w.CoupleInput(), "couple_input.png");
    Trigger(shell::kCoupleList);
    ASSERT_NE(w.CoupleList(), nullptr);
    EXPECT_EQ(w.CoupleList()->List()->Rows().size(), 3);
    PictureWithDialog(w.CoupleList(), "couple_list.png");

    Trigger(shell::kSave);
    EXPECT_EQ(mdiStore.ModelModified, 0);
    const std::string dump = DumpSavedModel();
    for (const char* line : {"node 2 codes 1 1 1 0 0 0", "Couple 1: nodes 3 5 between rot 0 ref 2",
                             "Couple 2: nodes 2 6 between", "Couple 3: nodes 1 1 ground"}) {
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    }
}

}  // namespace
}  // namespace shelltest
