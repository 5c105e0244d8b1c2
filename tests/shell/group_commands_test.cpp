/*
 * Checks how a numbered group set moves between its text file and the groups held in the store,
 * and how a group command turns into a prompt or a selection. The build helper writes a model and
 * its set file, then runs the batch interpreter; the command window and save tests carry on from
 * the groups that run leaves in the store. The last test needs no model: it swaps the selection
 * services for recorders.
 */
#include "app/shell/group_commands.h"

#include "app/session/model_commands.h"
#include "app/session/operations.h"
#include "shell_fixture.h"

namespace {

namespace fs = std::filesystem;
using shelltest::ShellFixture;

class GroupCommands : public ShellFixture {
protected:
    // The portal frame with GRPSET,<set> as its last record, interpreted in
    // the batch mode; the exit code.
    int BuildWithGroupSet(int set)
    {
        std::string text = ReadText(fs::path(KESTRAV_SOURCE_DIR) / "tests/shell/fixtures/portal.mdl");
        // Placed before END OF DATA, so the nodes and elements the set refers to are already
        // defined when the record is read.
        text.insert(text.find("END OF DATA"), "GRPSET," + std::to_string(set) + "\r\n");
        WriteText(user / "portal.mdl", text);
        // After the title, a row is kind (1 element, 2 node), label, group: " 1  3  4 " puts
        // element 3 in group 4.
        WriteText(user / "portal.G1", "Legs, left and right\r\n 1  1  4 \r\n 1  3  4 \r\n 2  2  7 \r\n");
        common::WriteNameFile(user / "BATCH.NAM", {(user / "portal").string(), "portal", user.string()});
        return shell::RunBatchInterpretation(*session);
    }
};

TEST_F(GroupCommands, GroupSetRecordReadsTheSetInTheBatchMode)
{
    Start();
    ASSERT_EQ(BuildWithGroupSet(1), 0);
    EXPECT_EQ(store.ElemGroup[1], 4);
    // Element 2 has no row in the file, so it stays in group 0.
    EXPECT_EQ(store.ElemGroup[2], 0);
    EXPECT_EQ(store.ElemGroup[3], 4);
    EXPECT_EQ(store.NodeGroup[2], 7);
    EXPECT_EQ(session->CurGroupSet, 1);
    EXPECT_EQ(session->CurGroupSetTitle, "Legs, left and right");
    EXPECT_EQ(session->views[0].ViewGroupSet, 1);
}

// Only portal.G1 is on disc, so GRPSET,2 finds no file; the run fails and no set becomes current.
TEST_F(GroupCommands, MissingGroupSetFailsTheBatchRun)
{
    Start();
    EXPECT_NE(BuildWithGroupSet(2), 0);
    EXPECT_TRUE(Asked("Group DOES not Exist"));
    EXPECT_EQ(session->CurGroupSet, 0);
}

TEST_F(GroupCommands, GroupSetRecordReadsTheSetInTheCommandWindow)
{
    Start();
    ASSERT_EQ(BuildWithGroupSet(1), 0);
    WriteText(user / "portal.G3", "Beam\r\n 1  2  9 \r\n");
    store.ModelPath = (user / "portal").string();
    EXPECT_TRUE(session->Interpreter().InterpretModelCommand("GRPSET,3"));
    // Set 3 replaces the groups instead of merging: element 1 had group 4 from set 1 and has no
    // row here.
    EXPECT_EQ(store.ElemGroup[1], 0);
    EXPECT_EQ(store.ElemGroup[2], 9);
    EXPECT_EQ(session->CurGroupSet, 3);
    EXPECT_FALSE(session->Interpreter().InterpretModelCommand("GRPSET,5"));
    // The failed read of set 5 must leave both the groups and the current set as they were.
    EXPECT_EQ(store.ElemGroup[2], 9);
    EXPECT_EQ(session->CurGroupSet, 3);
}

TEST_F(GroupCommands, SaveServiceWritesTheSetWithItsIndexEntry)
{
    Start();
    ASSERT_EQ(BuildWithGroupSet(1), 0);
    store.ModelPath = (user / "portal").string();
    // Only the number and title change; the groups are still those of set 1, so portal.G6 gets the
    // rows of portal.G1 under a new title.
    session->CurGroupSet = 6;
    session->CurGroupSetTitle = "Six";
    session->loads.CurNamedSet.Flags[1] = 1;
    session->loads.CurNamedSet.Description = "Six";
    // The flag is so far set only in the session's record; the save is what puts it in the index.
    EXPECT_FALSE(session->services.GroupSetInUse(6));
    ASSERT_TRUE(session->services.GroupSetFile(1));
    EXPECT_TRUE(session->services.GroupSetInUse(6));
    EXPECT_EQ(ReadText(user / "portal.G6"), "Six\r\n 1  1  4 \r\n 1  3  4 \r\n 2  2  7 \r\n");
}

TEST_F(GroupCommands, GroupPickPromptsArmsOrSelects)
{
    struct Case {
        std::int16_t entity, method, action;
        const char* status;  // nullptr: the status line is left alone
        std::int16_t pick;
        const char* selected;  // "N<mode>" or "E<mode>" when a selection ran
    };
    // Methods 1 and 2 arm a pick, 4 + entity + 2 * (method - 1): windowing elements gives 4 + 2 +
    // 2 = 8. From 3 up the selection runs at once with mode method - 2, so 1/6 gives N4.
    const Case cases[] = {
        {1, 1, 0, "Pick Nodes for Active Group ", 5, ""},
        {1, 2, 0, "Window Nodes for Active Group ", 7, ""},
        {2, 1, 0, "Pick Elements for Active Group ", 6, ""},
        {2, 2, 0, "Window Elements for Active Group ", 8, ""},
        {1, 3, 0, nullptr, 0, "N1"},
        {1, 6, 0, nullptr, 0, "N4"},
        {2, 4, 0, nullptr, 0, "E2"},
        {2, 5, 0, nullptr, 0, "E3"},
        {2, 1, 70, "Pick Elements to Plot", 6, ""},
        {2, 2, 70, "Window Elements to Plot ", 8, ""},
        {0, 1, 70, "Pick Elements to Plot", 0, ""},
        {0, 1, 0, nullptr, 0, ""},
    };
    std::string selected;
    session->services.SelectNodes = [&selected](std::int16_t m) { selected = "N" + std::to_string(m); };
    session->services.SelectElements = [&selected](std::int16_t m) { selected = "E" + std::to_string(m); };
    for (const Case& c : cases) {
        // A marker text, so a row with a null status can show that the line was not touched.
        session->SetStatus("before");
        session->PickState[0] = 0;
        selected.clear();
        session->SelectEntity = c.entity;
        store.input.SelectMode = c.method;
        session->PickAction = c.action;
        shell::PromptGroupPick(*session);
        const std::string what = std::to_string(c.entity) + "/" + std::to_string(c.method);
        EXPECT_EQ(session->StatusPrompt, c.status != nullptr ? c.status : "before") << what;
        EXPECT_EQ(session->PickState[0], c.pick) << what;
        EXPECT_EQ(selected, c.selected) << what;
    }
    // With method 3 the selection would run directly; an unset service must give a message instead
    // of a call.
    session->services.SelectNodes = nullptr;
    store.input.SelectMode = 3;
    session->SelectEntity = 1;
    shell::PromptGroupPick(*session);
    EXPECT_TRUE(Asked("not available"));
}

}  // namespace
