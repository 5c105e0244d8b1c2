// The short-cut commands with a scripted input box: the filters, active
// groups, active coordinate system and rotations they set, and the answers
// they ignore.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/views/pick_machine.h"
#include "app/views/short_cut.h"
#include "app/views/view_windows.h"
#include "tests/draw/draw_fixture.h"

namespace {

// Scripts an input box for the short-cut commands and checks what each answer leaves in the view
// record, the store, the captions and the messages. A test queues an answer through Run, which
// calls ShortCutMenu, and then reads two separate records: x.log holds the entity routines called
// through the pick services, while calls holds the redraw and visibility requests made through the
// session. The remaining pick services do nothing. State carries over between the steps of one
// test, so later expectations often build on earlier answers.
class LoggedCalls : public views::PickServices {
public:
    std::vector<std::string> log;
    void Call(std::string_view name, std::initializer_list<int> args) override
    {
        // Name and arguments are joined with single spaces, so a call with -3 and 1 is logged as
        // "ShowElementInfo -3 1".
        std::string line(name);
        for (int a : args) {
            line += " " + std::to_string(a);
        }
        log.push_back(line);
    }
    void PickNode() override {}
    std::int16_t PickElement() override { return 0; }
    void PopupMenu(float, float) override {}
    void RubberBox(float, float, float, float) override {}
    void RubberLine(float, float, float, float) override {}
    void ClearRubber() override {}
    float ScaleWidth() override { return 0; }
    float ScaleHeight() override { return 0; }
};

class ShortCutTest : public drawtest::DrawFixture {
protected:
    ShortCutTest()
    {
        // These counts are the limits the tests probe: node 10 and geometric code 9 lie just above
        // them, and group 5000 is cut to 30.
        store.NodeCount = 9;
        store.ElementCount = 4;
        store.CoupleCount = 2;
        store.GeomCount = 8;
        store.MatCount = 2;
        store.MaxNamedSets = 30;
        ShowAll();
        // Both callbacks write to the same list, so a test can check their order as well as their
        // absence.
        session.services.ViewCommand = [this](std::int16_t c) {
            calls.push_back("view " + std::to_string(c));
        };
        session.services.SetVisibility = [this](std::int16_t m) {
            calls.push_back("visibility " + std::to_string(m));
        };
    }
    // Command `command` answered with `answer` (nullopt: cancelled).
    void Run(int command, std::optional<std::string> answer)
    {
        // The answer must be queued before the command runs. Passing 0 in v makes the command ask;
        // a negative value would be taken as the answer itself.
        prompter.QueueText(std::move(answer));
        std::int16_t c = std::int16_t(command), v = 0;
        cuts.ShortCutMenu(c, v);
    }
    std::string Caption(const std::string& name) const { return session.controls.Caption(name); }

    LoggedCalls x;
    // Must stay below x, because members are constructed in declaration order and x is handed over
    // here.
    views::ShortCuts cuts{session, g, x};
    std::vector<std::string> calls;
};

TEST_F(ShortCutTest, FiltersOfPropertyCodesAndGroups)
{
    views::ViewRecord& v = View();
    // The other filters start non-zero so that the zero sum below shows command 4 clearing them.
    v.ViewMatFilter = 2;
    v.ViewElemGroup = 4;
    v.ViewNodeGroup = 4;
    Run(4, "7");
    EXPECT_EQ(prompter.Log().front().text, "Enter Geometric Code");
    EXPECT_EQ(prompter.Log().front().title, "Short Cut Menu");
    EXPECT_EQ(v.ViewGeomFilter, 7);
    EXPECT_EQ(v.ViewMatFilter + v.ViewElemGroup + v.ViewNodeGroup, 0);
    EXPECT_EQ(session.EntityScrollValue, 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"visibility 0", "view 0"}));

    Run(4, "0");
    EXPECT_EQ(v.ViewGeomFilter, 0);

    // Above GeomCount: the filters are cleared, nothing is redrawn.
    calls.clear();
    // The previous step left the filter at 0, so it is set again to make the clearing visible.
    v.ViewGeomFilter = 3;
    Run(4, "9");
    EXPECT_EQ(v.ViewGeomFilter, 0);
    EXPECT_TRUE(calls.empty());

    // G keeps nodes shown by element association.
    v.ViewNodeGroup = -2;
    Run(6, "5");
    EXPECT_EQ(v.ViewElemGroup, 5);
    EXPECT_EQ(v.ViewNodeGroup, -2);
    // With no association in force, the node group follows the element group.
    v.ViewNodeGroup = 0;
    Run(6, "5");
    EXPECT_EQ(v.ViewNodeGroup, 5);
}

TEST_F(ShortCutTest, ActiveGroupIsCappedAtTheHighestGroup)
{
    const struct {
        const char* answer;
        int group;
        const char* label;
    } rows[] = {{"5000", 30, "E ActGr  30"}, {"3", 3, "E ActGr  3"}, {"0", 0, "E ActGr  0"}};
    for (const auto& row : rows) {
        Run(7, row.answer);
        EXPECT_EQ(session.viewShared.ActEGroup[0], row.group) << row.answer;
        EXPECT_EQ(session.viewShared.ActEGroup[1], row.group) << row.answer;
        EXPECT_EQ(Caption("labTOOL(1)"), row.label);
        // The node label differs from the element label only in its first letter, so "E ActGr  3"
        // becomes "N ActGr  3".
        EXPECT_EQ(Caption("labTOOL(0)"), "N" + std::string(row.label).substr(1));
    }
}

TEST_F(ShortCutTest, ActiveCoordinateSystem)
{
    session.controls.Declare(shell::kCsysLabel, "CSys=0");
    Run(8, "4");
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Coord system does not exist"});
    EXPECT_EQ(store.input.ActCsys, 0);
    // 25 is ignored silently: the message count stays at the one left by the first attempt.
    Run(8, "25");
    EXPECT_EQ(prompter.Messages().size(), 1u);
    // This entry is what makes system 4 count as existing, so the same answer is now accepted.
    store.CoordSysTable(4, 9) = 1;
    session.EditNode[0] = 6;
    Run(8, "4");
    EXPECT_EQ(store.input.ActCsys, 4);
    EXPECT_EQ(Caption(shell::kCsysLabel), "CSys= 4");
    // The active system is also stored in the slot one past MaxNodes.
    EXPECT_EQ(store.NodeCsys[store.MaxNodes + 1], 4);
    EXPECT_EQ(session.EditNode[0], 0);
    Run(8, "2");  // systems 0..2 always exist
    EXPECT_EQ(store.input.ActCsys, 2);
}

TEST_F(ShortCutTest, RotationsInDegrees)
{
    views::ViewRecord& v = View();
    const float h = v.ViewAngleH;
    Run(9, "200");
    EXPECT_EQ(v.ViewAngleH, h);
    EXPECT_TRUE(calls.empty());
    Run(9, "30");
    // The typed angle is subtracted after conversion to radians: 30 degrees lowers the angle by
    // pi/6, and -45 below raises the vertical one by pi/4.
    EXPECT_FLOAT_EQ(v.ViewAngleH, h - 3.1415927f / 6);
    EXPECT_EQ(calls, std::vector<std::string>{"view 0"});
    const float vert = v.ViewAngleV;
    Run(10, "-45");
    EXPECT_FLOAT_EQ(v.ViewAngleV, vert + 3.1415927f / 4);
    // A decimal comma is a decimal point, as in the dialogs' boxes.
    Run(10, "22,5");
    // Continues from the -45 step: 22.5 degrees takes off a further pi/8.
    EXPECT_FLOAT_EQ(v.ViewAngleV, vert + 3.1415927f / 4 - 3.1415927f / 8);
}

// An answer that is no number is refused by name, never read as the number
// it starts with.
TEST_F(ShortCutTest, AnAnswerThatIsNoNumberIsRefused)
{
    const float h = View().ViewAngleH;
    for (const auto& [command, answer, message] :
         {std::tuple{1, "4x", "\"Node Label\" must be a number"}, std::tuple{2, "3-1", "\"Element Label\" must be a number"},
          std::tuple{9, "30 deg", "\"Horizontal Rotation\" must be a number"}}) {
        Run(command, answer);
        EXPECT_EQ(prompter.Messages().back(), message);
    }
    // One message per refused answer, and neither an entity routine nor a redraw follows.
    EXPECT_EQ(prompter.Messages().size(), 3u);
    EXPECT_TRUE(x.log.empty());
    EXPECT_EQ(View().ViewAngleH, h);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ShortCutTest, LabelsAndIgnoredAnswers)
{
    Run(1, "4");
    Run(2, "3");
    Run(3, "2");
    Run(1, "10");  // above NodeCount
    Run(1, "-1");  // negative
    Run(4, "-2");
    Run(2, std::nullopt);
    Run(3, "");
    // 40000 is beyond the 32767 a std::int16_t can hold, and the answer is ignored.
    Run(5, "40000");
    Run(1, "0");  // 0: the entity routine picks under the pointer
    // Typed numbers arrive negated, and the second argument separates command 2 (1) from command 3
    // (2). The ignored answers leave no entry between them.
    EXPECT_EQ(x.log, (std::vector<std::string>{"ShowNodeInfo -4", "ShowElementInfo -3 1",
                                               "ShowElementInfo -2 2", "ShowNodeInfo 0"}));
    EXPECT_TRUE(calls.empty());

    // A caller's negative value is the answer: no input box.
    const std::size_t asked = prompter.Log().size();
    std::int16_t c = 6, value = -3;
    cuts.ShortCutMenu(c, value);
    EXPECT_EQ(prompter.Log().size(), asked);
    EXPECT_EQ(View().ViewElemGroup, 3);
    // When it asks, minus the number typed is left in value.
    prompter.QueueText("2");
    value = 0;
    cuts.ShortCutMenu(c, value);
    EXPECT_EQ(value, -2);
}

}  // namespace
