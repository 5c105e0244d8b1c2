// "Load Share" offscreen: the kind from DialogMode, the field format, and the
// refusals of End Select told to the user with nothing stored.
#include <gtest/gtest.h>

#include "app/loads/forms/frm_shload.h"
#include "app/loads/load_entries.h"
#include "load_window_fixture.h"

namespace {

using loadsforms::FrmSHLoad;

class ShareWindow : public loads_test::LoadWindowFixture {
protected:
    FrmSHLoad* Share(int kind)
    {
        s.DialogMode = std::int16_t(kind);
        EXPECT_TRUE(s.ShowForm("frmSHLoad", "share"));
        return qobject_cast<FrmSHLoad*>(windows->Open("frmSHLoad"));
    }
};

TEST_F(ShareWindow, SelectAllCollectsAndEndSelectShares)
{
    // The selection loop stands in for the views: every line element.
    s.services.Operations["ApplyElementLoadSet"] = [&] {
        EXPECT_EQ(s.GenTask, 85);
        EXPECT_EQ(s.SelectEntity, 2);
        for (int e = 1; e <= 4; ++e) {
            loads::AddElementToPickList(store, e);
        }
    };
    store.input.SelectMode = 6;
    FrmSHLoad* w = Share(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Load Share");
    EXPECT_EQ(w->Kind(), loads::ShareKind::Elements);
    Type(w->txtNODCORD[1], "-15000");
    EXPECT_EQ(Text(w->txtNODCORD[1]), "-1.500E04");
    Type(w->txtNODCORD[2], "1");
    EXPECT_EQ(Text(w->txtNODCORD[2]), "1.0");
    Press(w->Command3[0]);
    EXPECT_EQ(store.PickListCount, 4);
    EXPECT_EQ(store.DistLoadCount, 0);
    Press(w->Command3[1]);
    // Lengths 3, 4, 3 and 5.
    ASSERT_EQ(store.DistLoadCount, 4);
    EXPECT_FLOAT_EQ(store.DistLoadValue(3, 4), -1000);
    EXPECT_FLOAT_EQ(store.DistLoadValue(5, 4), 1.0f / 15);
    EXPECT_EQ(s.PickState[0], 0);
    EXPECT_EQ(s.StatusPrompt, "");

    // Asked for nodes while open for elements: it opens afresh for nodes.
    FrmSHLoad* n = Share(1);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Kind(), loads::ShareKind::Nodes);
}

TEST_F(ShareWindow, RefusedShareIsToldAndStoresNothing)
{
    store.ElemLength[1] = 0;
    s.services.Operations["ApplyElementLoadSet"] = [&] { loads::AddElementToPickList(store, 1); };
    store.input.SelectMode = 6;
    FrmSHLoad* w = Share(2);
    Type(w->txtNODCORD[1], "-1");
    Press(w->Command3[0]);
    Press(w->Command3[1]);
    EXPECT_EQ(store.DistLoadCount, 0);
    ASSERT_FALSE(prompter.Messages().empty());
    EXPECT_NE(prompter.Messages().back().find("no length"), std::string::npos);
    EXPECT_EQ(store.PickListCount, 0);
}

}  // namespace
