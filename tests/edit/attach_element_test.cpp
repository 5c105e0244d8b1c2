// The element that the node input dialog attaches to each node entered: made
// with the active defaults in the node's own undo step.
#include <gtest/gtest.h>

#include <memory>

#include "app/edit/edit_services.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"

namespace edittest {
namespace {

class AttachElement : public EditFixture {
protected:
    AttachElement()
    {
        store.ModelPath = (folder.Path() / "frame").string();
        installed = edit::InstallEditing(session, g, pick);
        session.services.OpenUndoJournal();
        store.input.ActGeom = 2, store.input.ActMat = 3;
        store.ElementCount = 0;
    }
    // A node entry as the dialog makes it: one step, the node, the element.
    void Enter(std::int16_t n, float x, std::int16_t from)
    {
        session.services.OpenUndoStep();
        session.services.JournalNode(n);
        Node(n, x, 0, 0);
        session.services.AttachElement(from, n);
    }

    testing_support::TempFolder folder;
    std::shared_ptr<edit::EditContext> installed;
};

TEST_F(AttachElement, ChainOfNodesGivesOneElementPerNodeInItsStep)
{
    Enter(1, 0, 0);
    Enter(2, 1, 1);
    Enter(3, 2, 2);
    ASSERT_EQ(store.ElementCount, 2);
    EXPECT_EQ(store.ElemNode1[1], 1);
    EXPECT_EQ(store.ElemNode2[1], 2);
    EXPECT_EQ(store.ElemNode1[2], 2);
    EXPECT_EQ(store.ElemNode2[2], 3);
    EXPECT_EQ(store.ElemGeom[2], 2);
    EXPECT_EQ(store.ElemMat[2], 3);

    // One undo takes node 3 and element 2 together; redo brings both back.
    session.services.Operations.at("UndoStep")();
    EXPECT_EQ(store.ElementCount, 1);
    EXPECT_EQ(store.NodeDefined[3], 0);
    session.services.Operations.at("RedoStep")();
    EXPECT_EQ(store.ElementCount, 2);
    EXPECT_NE(store.NodeDefined[3], 0);

    // A node attached to itself makes none.
    Enter(3, 2, 3);
    EXPECT_EQ(store.ElementCount, 2);
}

TEST_F(AttachElement, AFullElementTableWritesNothing)
{
    store.ElementCount = store.MaxElems;
    Enter(1, 0, 0);
    Enter(2, 1, 1);
    EXPECT_EQ(store.ElementCount, store.MaxElems);
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Label out of range"});
    EXPECT_NE(store.NodeDefined[2], 0);
}

}  // namespace
}  // namespace edittest
