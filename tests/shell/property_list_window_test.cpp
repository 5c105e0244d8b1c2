// A property code list in the real main window, offscreen: Data > "Geom
// Property Table" in the Model Definition task, a code chosen and applied to
// every element, then "Undo" and "Re-do" of the side bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QToolButton>

#include "app/props/forms/frm_proplist.h"
#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/view_menus.h"
#include "tests/shell/window_fixture.h"

namespace shelltest {
namespace {

using shell::Indexed;

class PropertyListWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortalDefining();
    }
    std::vector<int> Codes() const
    {
        std::vector<int> out;
        for (int e = 1; e <= mdiStore.ElementCount; ++e) {
            out.push_back(mdiStore.ElemGeom[e]);
        }
        return out;
    }
};

TEST_F(PropertyListWindow, AppliedCodeReachesEveryElementAsOneUndoStep)
{
    // A second section to apply.
    mdiStore.GeomArea[2] = 0.01f;
    mdiStore.GeomCount = 2;
    const std::vector<int> before = Codes();
    ASSERT_EQ(before, std::vector<int>(before.size(), 1));

    Trigger(Indexed(shell::kPropertyList, 0));
    propsforms::FrmPropList* list = mdi->propLists().Window(props::PropList::Geometric);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->ApplyButton()->isEnabled());
    list->List()->List()->setCurrentRow(1);
    mdiStore.input.SelectMode = 6;             // all
    prompter.QueueAnswer(common::Answer::Ok);  // "Accept Changes"
    list->ApplyButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(Codes(), std::vector<int>(before.size(), 2));
    EXPECT_EQ(mdiStore.input.ActGeom, 2);

    PressToolButton(Indexed("cmdTOOLe", 1));
    EXPECT_EQ(Codes(), before);
    PressToolButton(Indexed("cmdTOOLe", 0));
    EXPECT_EQ(Codes(), std::vector<int>(before.size(), 2));
}

}  // namespace
}  // namespace shelltest
