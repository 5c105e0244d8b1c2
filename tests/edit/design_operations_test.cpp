// Design data removed through the element dispatcher by window and by pick:
// only the chosen line elements lose their member parameters or can data.
#include <gtest/gtest.h>

#include "app/edit/design_operations.h"
#include "app/edit/dispatchers.h"
#include "app/edit/edit_services.h"
#include "tests/edit/edit_fixture.h"

namespace {

class DesignOperations : public edittest::EditFixture {
protected:
    // Nodes 1..5 at (n, 1); line elements 1..4 from node e to e + 1, each
    // with member design parameters and can data.
    DesignOperations()
    {
        edit::RegisterDesignOperations(ctx);
        for (int n = 1; n <= 5; ++n) {
            Node(n, float(n), 1, 0);
        }
        for (int e = 1; e <= 4; ++e) {
            Element(e, e, e + 1);
        }
        store.AllocDesignArrays();
        for (int e = 1; e <= 4; ++e) {
            store.MemEffLx[e] = store.MemKx[e] = store.MemEffLy[e] = store.MemKy[e] = store.MemLlb[e] = 2;
            store.MemberDesignFlag[e] = 1;
            for (int k = 1; k <= 4; ++k) {
                store.JointCanData(k, e) = 3;
            }
            store.JointCanFlag[e] = 1;
        }
        ShowAll();
        Plane();
    }
    // Arms the removal of `code` (70 member data, 72 can data) with `method`.
    void ArmRemoval(std::int16_t code, std::int16_t method)
    {
        Arm(code, method);
        session.PickAction = 2;
    }
    std::vector<int> WithMemberData() const
    {
        std::vector<int> out;
        for (int e = 1; e <= 4; ++e) {
            const bool values = store.MemEffLx[e] != 0 && store.MemKx[e] != 0 && store.MemEffLy[e] != 0 &&
                                store.MemKy[e] != 0 && store.MemLlb[e] != 0;
            if (store.MemberDesignFlag[e] == 1 && values) {
                out.push_back(e);
            }
        }
        return out;
    }
    std::vector<int> WithCanData() const
    {
        std::vector<int> out;
        for (int e = 1; e <= 4; ++e) {
            bool values = true;
            for (int k = 1; k <= 4; ++k) {
                values = values && store.JointCanData(k, e) != 0;
            }
            if (store.JointCanFlag[e] == 1 && values) {
                out.push_back(e);
            }
        }
        return out;
    }
};

TEST_F(DesignOperations, WindowRemovesMemberDataOfTheElementsInsideOnly)
{
    // 0 < x < 3.5 holds elements 1 and 2; element 3 ends at x = 4.
    Box(0, 3.5f, 0, 2);
    prompter.QueueAnswer(common::Answer::Ok);
    ArmRemoval(70, 2);
    edit::RunElementTask(ctx);
    EXPECT_EQ(Asked(), 1);
    EXPECT_TRUE(prompter.Messages().empty());  // no "not available"
    EXPECT_EQ(WithMemberData(), (std::vector<int>{3, 4}));
    EXPECT_EQ(WithCanData(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(session.MemberDesignDirty, 1);
}

TEST_F(DesignOperations, CancelledWindowKeepsEverything)
{
    Box(0, 3.5f, 0, 2);
    prompter.QueueAnswer(common::Answer::Cancel);
    ArmRemoval(70, 2);
    edit::RunElementTask(ctx);
    EXPECT_EQ(WithMemberData(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(DesignOperations, PicksRemoveCanDataOfThePickedElementsOnly)
{
    ArmRemoval(72, 1);
    for (std::int16_t e : {2, 4}) {
        session.PickedLabel = e;
        edit::RunElementTask(ctx);
    }
    EXPECT_EQ(Asked(), 0);
    EXPECT_TRUE(prompter.Messages().empty());
    EXPECT_EQ(WithCanData(), (std::vector<int>{1, 3}));
    EXPECT_EQ(WithMemberData(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(session.JointDesignDirty, 1);
}

// The program's editing context has the design operations from the start.
TEST_F(DesignOperations, InstalledWithTheEditing)
{
    const std::shared_ptr<edit::EditContext> installed = edit::InstallEditing(session, g, pick);
    for (const std::int16_t code : {70, 72}) {
        EXPECT_NE(installed->Find(edit::Target::Element, code), nullptr) << code;
    }
}

}  // namespace
