// The distributed face pressure window offscreen: the fields in their order
// into the values it arms, Select and Node Group under the distribution's task, the
// picked node's coordinate taken by a double click.
#include <gtest/gtest.h>

#include "form_test_support.h"
#include "load_window_fixture.h"

namespace {

using loadsforms::FrmPressDist;

class PressDistWindow : public loads_test::LoadWindowFixture {
protected:
    FrmPressDist* Show()
    {
        EXPECT_TRUE(s.ShowForm("frmPressDist", "entry"));
        return windows->PressDist();
    }
};

TEST_F(PressDistWindow, FieldsSelectAndNodeGroup)
{
    int applied = 0, grouped = 0;
    s.services.Operations["ApplyElementLoadSet"] = [&] {
        ++applied;
        EXPECT_EQ(s.GenTask, 185);
        EXPECT_EQ(s.SelectEntity, 2);
    };
    s.services.Operations["ApplyFaceLoadsByGroup"] = [&] {
        ++grouped;
        EXPECT_EQ(s.GenTask, 185);
    };
    FrmPressDist* w = Show();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Distributed - Face & Edge Loads (Solids)");
    EXPECT_EQ(s.SelectionActive, 1);
    EXPECT_TRUE(w->Option2[1]->isChecked());
    EXPECT_TRUE(w->Option1[0]->isChecked());

    // Equal coordinates: Select does nothing at all.
    store.input.SelectMode = 6;
    Press(w->Command3);
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(s.GenTask, 0);

    Type(w->txtNODCORD[0], "10");     // Coord 1
    Type(w->txtNODCORD[1], "20000");  // Value 1
    Type(w->txtNODCORD[2], "0");      // Coord 2
    Type(w->txtNODCORD[3], "0.5");    // Value 2
    Type(w->txtFace, "2");
    w->Option1[1]->setChecked(true);
    w->Option2[2]->setChecked(true);
    EXPECT_EQ(Text(w->txtNODCORD[1]), "2.000E04");
    const float expected[] = {2, 10, 20000, 0, 0.5f, 2, 3};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(w->Reals()[i], expected[i]) << i;
    }
    Press(w->Command3);
    EXPECT_EQ(applied, 1);
    loads_test::GrabDialog(*w, "frmPressDist.png");
    store.input.SelectMode = 1;
    Press(w->Command3);
    EXPECT_EQ(s.StatusPrompt, "Ele Press Distribution - Pick Element");

    s.GenTask = 0;
    Press(w->NodeGroup);
    EXPECT_EQ(grouped, 1);
    EXPECT_EQ(s.GenTask, 0);

    // A double click takes the last picked node's coordinate on the chosen axis.
    w->Option2[0]->setChecked(true);
    s.PickedNode = 3;  // at (4, 3, 0)
    emit w->txtNODCORD[2]->DoubleClicked();
    EXPECT_EQ(Text(w->txtNODCORD[2]), "4");

    // Closing drops a pick it armed.
    store.input.SelectMode = 1;
    Press(w->Command3);
    Press(w->Command1);
    EXPECT_EQ(s.GenTask, 0);
    EXPECT_EQ(s.PickState[0], 0);
    EXPECT_EQ(s.StatusPrompt, "");
}

}  // namespace
