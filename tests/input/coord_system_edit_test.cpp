/*
 * Drives the coordinate system input routines with fields as a user would type them, then checks
 * the store's table, the nodes, the journal and the status caption. The tests share one fixture,
 * whose session holds the store, the journal and a scripted prompter. Answers have to be queued
 * before the call that asks, in the order of its questions. Row n of the table describes system n,
 * and its column 9 tells whether and how the system is defined. Redefining or deleting a system
 * that nodes use also restarts the journal, which the counter resets records.
 */
#include <string>
#include <vector>

#include "app/input/coord_system_edit.h"
#include "app/input/node_input.h"
#include "app/session/controls.h"
#include "app/session/status_line.h"
#include "tests/common/refused_fields.h"
#include "tests/input/input_fixture.h"

namespace inputtest {
namespace {

using common::Answer;
using input::CreateCoordSystem;
using input::CreateResult;
using input::CsysFields;

// The number stays text so that refused spellings can be passed through. The first three values
// are the origin, which ends up in table columns 1 to 3, and the sixth is the rotation about Z.
// Tests that need another kind change the returned fields.
CsysFields Cartesian(const char* number, float x, float y, float z, float rotZ = 0)
{
    CsysFields f;
    f.number = number;
    f.type = "0 Cartesian";
    f.values = {x, y, z, 0, 0, rotZ, 0, 0};
    return f;
}

class CoordSystemTest : public InputFixture {
protected:
    // Starts the caption at system 0, so a test reads through CsysLabel() what activating or
    // deleting wrote there.
    CoordSystemTest() { s.controls.Declare(shell::kCsysLabel, shell::CsysLabelText(0)); }
    std::string CsysLabel() const { return s.controls.Caption(shell::kCsysLabel); }
};

TEST_F(CoordSystemTest, ListEntries)
{
    ASSERT_EQ(CreateCoordSystem(s, Cartesian("6", 1, 2, 3, 90)), CreateResult::Created);
    CsysFields three = Cartesian("7", 10, 11, 12);
    three.type = "1 Cylindrical";
    three.threeNode = true;
    ASSERT_EQ(CreateCoordSystem(s, three), CreateResult::Created);
    CsysFields cone = Cartesian("9", 0, 0, 0);
    cone.type = "3 Conical";
    ASSERT_EQ(CreateCoordSystem(s, cone), CreateResult::Created);
    // Systems 0 to 2 are listed although the test created none of them, and the unused number 8
    // gets no entry. The trailing blanks are part of the compared text.
    const std::vector<std::string> golden = {"0  Cartesian", "1  Cylindrical",           "2  Spherical ",
                                             "6  Cartesian", "7  Cylindrical  3-Node 1", "9  Conical "};
    EXPECT_EQ(input::CsysListEntries(store), golden);
    // The sign in column 9 separates the two ways of defining a system: -1 for three nodes, 1 for
    // typed values.
    EXPECT_EQ(store.CoordSysTable(7, 9), -1.0f);
    EXPECT_EQ(store.CoordSysTable(6, 9), 1.0f);
    EXPECT_EQ(input::ListedSystemNumber("7  Cylindrical  3-Node 1"), 7);
    EXPECT_EQ(input::ListedSystemNumber("12"), 12);
    EXPECT_TRUE(prompter.Log().empty());
    // A chosen list entry creates the system of its number.
    prompter.QueueAnswer(Answer::Yes);
    // Yes accepts redefining system 6; No then answers the second question, whether its nodes are
    // repositioned.
    prompter.QueueAnswer(Answer::No);
    EXPECT_EQ(CreateCoordSystem(s, Cartesian("6  Cartesian", 0, 0, 0)), CreateResult::Redefined);
}

TEST_F(CoordSystemTest, CreateRefusesBadNumbersAndTypes)
{
    struct Case {
        const char* number;
        const char* type;
        const char* message;
    };
    // Numbers too large for 16 or even 32 bits must get the same message as 21 instead of wrapping
    // round to a permitted one. Text without a number and values below 6 get the range message.
    const std::vector<Case> cases = {
        {"21", "0 Cartesian", "Max Coord Sys No is 20"},
        {"40000", "0 Cartesian", "Max Coord Sys No is 20"},
        {"99999999999", "0 Cartesian", "Max Coord Sys No is 20"},
        {"abc", "0 Cartesian", "Coord System number outwith range (6-20)"},
        {"5", "0 Cartesian", "Coord System number outwith range (6-20)"},
        {"-3", "0 Cartesian", "Coord System number outwith range (6-20)"},
        {"8", "4 Other", "Coord Type must begin with 0, 1, 2 or 3"},
        {"8", "", "Coord Type must begin with 0, 1, 2 or 3"},
    };
    std::vector<Case> refused = cases;
    // A code typed with a typo or a fraction names no kind.
    for (const testing_support::RefusedField& f : testing_support::kRefusedFields) {
        // Number 8 is permitted, so the type is what gets refused.
        refused.push_back({"8", f.text, "Coord Type must begin with 0, 1, 2 or 3"});
    }
    // Kept from before the refused calls, to prove cell by cell that none of them wrote part of a
    // system.
    const auto before = store.CoordSysTable;
    for (const Case& c : refused) {
        CsysFields f = Cartesian(c.number, 1, 1, 1);
        f.type = c.type;
        EXPECT_EQ(CreateCoordSystem(s, f), CreateResult::Refused) << c.number << " " << c.type;
        ASSERT_FALSE(prompter.Messages().empty());
        EXPECT_EQ(prompter.Messages().back(), c.message) << c.number << " " << c.type;
    }
    for (int n = 0; n <= 20; ++n) {
        for (int j = 0; j <= 9; ++j) {
            EXPECT_EQ(store.CoordSysTable(n, j), before(n, j));
        }
    }
}

// A "System No" typed in any whole form the boxes take names that system,
// in the list's reading and in Create alike; a fraction names none.
TEST_F(CoordSystemTest, ASystemNumberInEveryWholeFormNamesItsSystem)
{
    // An expected 0 means that no system is named. 1.2E1 is 12, a whole number, and is taken,
    // while 2.5 and 1x must not be cut down to 2 or 1.
    const std::pair<const char*, int> rows[] = {
        {"12", 12},
        {"+12", 12},
        {"12.", 12},
        {"1.2E1", 12},
        {" 12 ", 12},
        {"+7", 7},
        {"7  Cylindrical  3-Node 1", 7},
        {"12  Conical ", 12},
        {"2.5", 0},
        {"1x", 0},
        {"", 0},
    };
    for (const auto& [text, number] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(input::ListedSystemNumber(text), number);
        if (number >= 6) {
            // Several rows name system 12. Without a fresh store the second of them would be a
            // redefinition and not return Created.
            store.InitModelStore();
            ASSERT_EQ(CreateCoordSystem(s, Cartesian(text, 1, 2, 3)), CreateResult::Created);
            EXPECT_EQ(store.CoordSysTable(number, 9), 1.0f);
        }
    }
}

TEST_F(CoordSystemTest, RedefineRepositionsOrKeepsNodesInSpace)
{
    for (Answer reposition : {Answer::Yes, Answer::No}) {
        store.InitModelStore();
        journal.Reset();
        resets = 0;
        ASSERT_EQ(CreateCoordSystem(s, Cartesian("6", 1, 0, 0)), CreateResult::Created);
        // Node 1 is entered in the active system, so its terms (1, 2, 3) are local to system 6.
        // With the origin at (1, 0, 0) its X in space is 1 + 1 = 2.
        store.input.ActCsys = 6;
        ASSERT_EQ(input::EnterNode(s, input::NodeEntry{1, {1, 2, 3}}), input::EnterResult::Stored);
        Node(2, 0, 5, 5, 5, 5, 5, 5);
        ASSERT_FLOAT_EQ(store.NodeX[1], 2.0f);
        ASSERT_EQ(journal.JournalTopStep(), 1);

        // Answered No to redefining: nothing changes.
        prompter.QueueAnswer(Answer::No);
        EXPECT_EQ(CreateCoordSystem(s, Cartesian("6", 0, 10, 0)), CreateResult::NotRedefined);
        EXPECT_EQ(store.CoordSysTable(6, 2), 0.0f);

        prompter.QueueAnswer(Answer::Yes);
        prompter.QueueAnswer(reposition);
        EXPECT_EQ(CreateCoordSystem(s, Cartesian("6", 0, 10, 0)), CreateResult::Redefined);
        EXPECT_EQ(store.CoordSysTable(6, 2), 10.0f);
        if (reposition == Answer::Yes) {
            // Same local terms, moved in space.
            EXPECT_FLOAT_EQ(store.NodeLocal(1, 1), 1.0f);
            // The local terms (1, 2, 3) are added to the new origin (0, 10, 0), which puts the
            // node at (1, 12, 3).
            EXPECT_FLOAT_EQ(store.NodeX[1], 1.0f);
            EXPECT_FLOAT_EQ(store.NodeY[1], 12.0f);
        } else {
            // Same place, re-expressed about the new origin.
            EXPECT_FLOAT_EQ(store.NodeX[1], 2.0f);
            EXPECT_FLOAT_EQ(store.NodeY[1], 2.0f);
            // The node stays at (2, 2, 3) in space. Taking off the new origin (0, 10, 0) leaves
            // the local terms (2, -8, 3).
            EXPECT_NEAR(store.NodeLocal(1, 1), 2.0f, 1e-6);
            EXPECT_NEAR(store.NodeLocal(2, 1), -8.0f, 1e-6);
            EXPECT_NEAR(store.NodeLocal(3, 1), 3.0f, 1e-6);
        }
        EXPECT_EQ(store.NodeCsys[1], 6);
        // A node of another system is left alone.
        EXPECT_FLOAT_EQ(store.NodeY[2], 5.0f);
        // The journal's records hold the old terms: it starts again.
        EXPECT_EQ(resets, 1);
        EXPECT_EQ(journal.JournalTopStep(), 0);
    }
}

TEST_F(CoordSystemTest, RedefiningAnUnusedSystemKeepsTheJournal)
{
    // Node 1 is not entered in system 8, so redefining that system leaves the journal's records
    // valid and its one step is kept.
    ASSERT_EQ(CreateCoordSystem(s, Cartesian("8", 1, 0, 0)), CreateResult::Created);
    ASSERT_EQ(input::EnterNode(s, input::NodeEntry{1, {1, 2, 3}}), input::EnterResult::Stored);
    prompter.QueueAnswer(Answer::Yes);
    prompter.QueueAnswer(Answer::Yes);
    EXPECT_EQ(CreateCoordSystem(s, Cartesian("8", 2, 0, 0)), CreateResult::Redefined);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(journal.JournalTopStep(), 1);
}

TEST_F(CoordSystemTest, ActivateSetsLabelSpareSlotAndAttachNode)
{
    ASSERT_EQ(CreateCoordSystem(s, Cartesian("8", 1, 0, 0)), CreateResult::Created);
    for (std::int16_t n : {1, 8}) {
        // Set to a nonzero value first, so that the clearing done by activation can be seen.
        s.EditNode[0] = 3;
        input::ActivateCoordSystem(s, n);
        EXPECT_EQ(store.input.ActCsys, n);
        // The slot after the last node carries the active system's number and has to follow each
        // change of it.
        EXPECT_EQ(store.NodeCsys[store.MaxNodes + 1], n);
        EXPECT_EQ(s.EditNode[0], 0);
        EXPECT_EQ(CsysLabel(), "CSys= " + std::to_string(n));
    }
}

TEST_F(CoordSystemTest, DeleteAsksWithTheUsersAndLeavesSystemZeroActive)
{
    ASSERT_EQ(CreateCoordSystem(s, Cartesian("8", 1, 0, 0)), CreateResult::Created);
    input::ActivateCoordSystem(s, 8);
    // Systems outside 6..20 are not deleted, and no question is asked.
    EXPECT_FALSE(input::DeleteCoordSystem(s, 2));
    EXPECT_FALSE(input::DeleteCoordSystem(s, 21));
    EXPECT_TRUE(prompter.Log().empty());

    // An unused system: the plain question.
    prompter.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(input::DeleteCoordSystem(s, 8));
    EXPECT_EQ(prompter.Log().back().text, "Delete Selected Coord System");
    EXPECT_EQ(store.CoordSysTable(8, 9), 0.0f);
    // Deleting clears the mark in column 9, but the origin in column 1 is still there. Column 9 is
    // therefore what tells a defined system from a deleted one.
    EXPECT_EQ(store.CoordSysTable(8, 1), 1.0f);
    EXPECT_EQ(store.input.ActCsys, 0);
    EXPECT_EQ(CsysLabel(), "CSys= 0");
    EXPECT_EQ(resets, 0);

    // A used one: the question counts its nodes and couples; No keeps it.
    ASSERT_EQ(CreateCoordSystem(s, Cartesian("9", 1, 0, 0)), CreateResult::Created);
    Node(1, 9, 0, 0, 0, 1, 0, 0);
    Node(2, 9, 1, 0, 0, 2, 0, 0);
    store.CoupleNode1[1] = 1;
    store.CoupleNode2[1] = 2;
    // Ties couple 1 to system 9; with the two nodes above this gives the counts in the question.
    store.CoupleF2[1] = 9;
    store.CoupleCount = 1;
    prompter.QueueAnswer(Answer::No);
    EXPECT_FALSE(input::DeleteCoordSystem(s, 9));
    EXPECT_EQ(prompter.Log().back().text,
              "Delete Selected Coord System\r\rIt is used by 2 nodes and 1 couple.");
    EXPECT_EQ(store.CoordSysTable(9, 9), 1.0f);
    prompter.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(input::DeleteCoordSystem(s, 9));
    EXPECT_EQ(store.CoordSysTable(9, 9), 0.0f);
    // The node keeps the number of the deleted system. Because the system was in use the journal
    // restarts, unlike after the deletion of system 8.
    EXPECT_EQ(store.NodeCsys[1], 9);
    EXPECT_EQ(resets, 1);
}

}  // namespace
}  // namespace inputtest
