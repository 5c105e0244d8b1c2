// "Load Share" offscreen: the kind from DialogMode, the field format, and the
// refusals of End Select told to the user with nothing stored.
#include <gtest/gtest.h>

#include "app/loads/forms/frm_shload.h"
#include "app/loads/load_entries.h"
#include "app/session/operations.h"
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

// A load copy armed by its menu goes on after Load Share is opened and
// closed, or its collection ended: the share ends only what it armed.
TEST_F(ShareWindow, CloseLeavesACommandArmedElsewhere)
{
    for (int button : {1, 2}) {
        SCOPED_TRACE(button);
        store.input.SelectMode = shell::kSelectPick;
        s.SelectEntity = 1;
        s.GenTask = 58;
        s.SetStatus("Load Copy");
        shell::PromptSelection(s);
        const std::string armed = s.StatusPrompt;
        FrmSHLoad* w = Share(1);
        ASSERT_NE(w, nullptr);
        Press(w->Command3[std::size_t(button)]);
        EXPECT_EQ(s.GenTask, 58);
        EXPECT_EQ(s.PickState[0], shell::kPickNode);
        EXPECT_EQ(s.StatusPrompt, armed);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
