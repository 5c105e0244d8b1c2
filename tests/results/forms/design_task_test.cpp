// The design data through the main program's session: values set in the
// Design Parameters task are saved with its confirmations and come back when
// the task is entered again; a model save gives a split element the member
// design values of its parent.
#include <gtest/gtest.h>

#include "app/results/design_data.h"
#include "app/session/controls.h"
#include "app/session/operations.h"
#include "app/shell/design_menus.h"
#include "app/shell/file_commands.h"
#include "design_fixture.h"

namespace designtest {
namespace {

using DesignTask = DesignFixture;

TEST_F(DesignTask, SavedValuesComeBackInTheTask)
{
    session->AcceptFlag = 1;
    session->PickAction = 0;
    session->GenTask = results::kTaskStoreMemberDesign;
    results::ApplyDesignOperation(*session, 2, {0, 0, 0, 0, 0, 2.5f});
    session->GenTask = results::kTaskStoreCanData;
    results::ApplyDesignOperation(*session, 1, {0, 0, 0, 0.02f, 0.3f});
    ASSERT_EQ(session->MemberDesignDirty, 1);
    ASSERT_EQ(session->JointDesignDirty, 1);

    EXPECT_EQ(shell::FileSave(*session), shell::SaveOutcome::Saved);
    EXPECT_TRUE(Asked("Any Existing Member Data will be OverWritten"));
    EXPECT_TRUE(Asked("Any Existing Can Data will be OverWritten"));
    EXPECT_EQ(session->MemberDesignDirty, 0);
    EXPECT_EQ(session->JointDesignDirty, 0);
    EXPECT_EQ(store.ModelModified, 0);

    ASSERT_TRUE(shell::SwitchTask(*session, shell::kTaskPrimary));
    EXPECT_TRUE(store.MemEffLx.Empty());
    ASSERT_TRUE(shell::SwitchTask(*session, shell::kTaskDesignParameters));
    EXPECT_FLOAT_EQ(store.MemLlb[2], 2.5f);
    EXPECT_FLOAT_EQ(store.MemEffLx[2], 4.0f);  // completed from nodes 2 and 3, 4 apart
    EXPECT_FLOAT_EQ(store.MemKy[2], 1.0f);
    EXPECT_FLOAT_EQ(store.JointCanData(2, 1), 0.02f);  // end 2 of element 1
    EXPECT_FLOAT_EQ(store.JointCanData(4, 1), 0.3f);
    EXPECT_EQ(store.JointCanFlag[1], 1);
}

TEST_F(DesignTask, AFailedWriteKeepsTheDataMarkedUnsaved)
{
    session->MemberDesignDirty = 1;
    store.MemLlb[1] = 2;
    std::filesystem::create_directories(model + ".ELN");  // a folder in the file's place
    EXPECT_EQ(shell::FileSave(*session), shell::SaveOutcome::Failed);
    EXPECT_EQ(session->MemberDesignDirty, 1);
    EXPECT_TRUE(Asked("The member design file could not be written"));
}

TEST_F(DesignTask, ASplitElementTakesItsParentsMemberValuesAtModelSave)
{
    store.MemEffLx[2] = 6;
    store.MemKx[2] = 0.8f;
    store.MemLlb[2] = 3;
    session->MemberDesignDirty = 1;
    ASSERT_EQ(shell::FileSave(*session), shell::SaveOutcome::Saved);
    ASSERT_TRUE(shell::SwitchTask(*session, shell::kTaskModelDefinition));
    session->ElemOrigin[3] = 2;  // element 3 marked as split from element 2
    ASSERT_TRUE(shell::SaveCurrentModel(*session));

    store.AllocDesignArrays();
    ASSERT_TRUE(results::ReadMemberDesignFile(store, prompter));
    EXPECT_FLOAT_EQ(store.MemEffLx[3], 6.0f);
    EXPECT_FLOAT_EQ(store.MemKx[3], 0.8f);
    EXPECT_FLOAT_EQ(store.MemLlb[3], 3.0f);
    EXPECT_EQ(store.MemberDesignFlag[3], 1);
}

TEST_F(DesignTask, MenuRemovalRunsOverTheChosenElements)
{
    for (int e = 1; e <= 3; ++e) {
        store.MemLlb[e] = 2;
        store.MemberDesignFlag[e] = 1;
    }
    store.input.SelectMode = 6;
    ASSERT_TRUE(shell::RunDesignMenuItem(*session, shell::Indexed("mnuMemD", 1)));
    EXPECT_TRUE(Asked("Accept Changes"));
    for (int e = 1; e <= 3; ++e) {
        EXPECT_EQ(store.MemLlb[e], 0.0f) << e;
        EXPECT_EQ(store.MemberDesignFlag[e], 0) << e;
    }
    // A label range from the range dialog: elements 2 and 3 only; the
    // displayed elements: those shown.
    for (int e = 1; e <= 3; ++e) {
        store.MemLlb[e] = 2;
    }
    session->services.Forms["frmSELRANGE"] = [this] { shell::TakeRange(*session, 2, 3, 1, 0); };
    store.input.SelectMode = 3;
    shell::RunDesignMenuItem(*session, shell::Indexed("mnuMemD", 1));
    EXPECT_EQ(store.MemLlb[1], 2.0f);
    EXPECT_EQ(store.MemLlb[2], 0.0f);
    EXPECT_EQ(store.MemLlb[3], 0.0f);
    store.MemLlb[3] = 2;
    store.ElemVisible[1] = 0;
    store.ElemVisible[3] = 1;
    store.input.SelectMode = 5;
    shell::RunDesignMenuItem(*session, shell::Indexed("mnuMemD", 1));
    EXPECT_EQ(store.MemLlb[1], 2.0f);
    EXPECT_EQ(store.MemLlb[3], 0.0f);

    // The pick method waits for the pick in a view: nothing is removed yet.
    store.MemLlb[1] = 2;
    store.input.SelectMode = 1;
    shell::RunDesignMenuItem(*session, shell::Indexed("mnuMemD", 1));
    EXPECT_EQ(session->PickState[0], 14);
    EXPECT_EQ(store.MemLlb[1], 2.0f);
}

}  // namespace
}  // namespace designtest
