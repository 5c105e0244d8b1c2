// The command lines, batch lines and post-processor strings of the run
// dialogs, as tables of cases.
#include "app/run/run_commands.h"

#include <gtest/gtest.h>

#include "app/session/load_session.h"
#include "tests/common/refused_fields.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

using namespace run;

// Three functions are fed from one table, so a row shows side by side how the same box text reads
// in the argument string, in the started post-processor and in the batch line.
TEST(RunCommands, ArgumentStringsAndPostProcessorCases)
{
    struct Case {
        std::int32_t type;
        const char* caseText;
        bool soft;
        std::int16_t matrix;
        const char* arguments;
        const char* started;  // the post-processor case as started
        const char* batch;    // and in the batch line
    };
    // The string is the case text, the soft flag and the matrix number, each closed by a slash;
    // type 3 adds "0/1/", so "C4" with soft gives C4/1/0/0/1/. The post-processor keeps the letter
    // C for types 5 and 2 but drops it for type 3, and P is dropped for types 0 and 5. Only the
    // batch form raises "c4" to "C4".
    const Case cases[] = {
        {5, "12", false, 0, "12/0/0/", "12", "12"},
        {3, "C4", true, 0, "C4/1/0/0/1/", "4", "4"},
        {3, "12", false, 0, "12/0/0/0/1/", "12", "12"},
        {0, "P2", false, 0, "P2/0/0/", "2", "2"},
        {5, "C2", false, 0, "C2/0/0/", "C2", "C2"},
        {5, "c4", false, 1, "c4/0/1/", "c4", "C4"},
        {5, "p4", false, 2, "p4/0/2/", "4", "4"},
        {3, "c4", false, 0, "c4/0/0/0/1/", "4", "4"},
        {2, "C7", true, 0, "C7/1/0/", "C7", "C7"},
        {5, " 12 ", false, 0, " 12 /0/0/", " 12 ", " 12 "},  // as typed, never trimmed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caseText) + " type " + std::to_string(c.type));
        EXPECT_EQ(AnalysisArgumentString(c.caseText, c.soft, c.matrix, c.type), c.arguments);
        EXPECT_EQ(PostProcessorCase(c.caseText, c.type, false), c.started);
        EXPECT_EQ(PostProcessorCase(c.caseText, c.type, true), c.batch);
    }
}

TEST(RunCommands, SortAxisAndStartNode)
{
    EXPECT_EQ(SortAxis({false, false, false}), 0);
    EXPECT_EQ(SortAxis({true, false, true}), 3);  // the last ticked wins
    EXPECT_EQ(SortAxis({true, true, false}), 2);
    EXPECT_EQ(AxisLetter(3), 'Z');

    // An empty box is a valid answer, 0, while a refused one gives no value, so a caller has to
    // tell the two apart. The limit itself is still a label: 10 of 10 passes and 11 does not.
    EXPECT_EQ(StartNodeOf("", 10), 0);
    EXPECT_EQ(StartNodeOf("7", 10), 7);
    EXPECT_EQ(StartNodeOf("10", 10), 10);
    EXPECT_EQ(StartNodeOf("11", 10), std::nullopt);
    // Twenty digits do not fit in 64 bits, so this text must be refused and not wrapped into some
    // node in range.
    EXPECT_EQ(StartNodeOf("99999999999999999999", 10), std::nullopt);
    EXPECT_EQ(StartNodeOf("-3", 10), std::nullopt);
    EXPECT_EQ(StartNodeOf(" 4 ", 10), 4);
    // A node is a label: every row of the shared table names none.
    for (const testing_support::RefusedField& f : testing_support::kRefusedFields) {
        EXPECT_EQ(StartNodeOf(f.text, 10), std::nullopt) << f.text;
    }
}

TEST(RunCommands, BatchLineGroups)
{
    struct Case {
        std::int32_t type;
        std::array<bool, 3> directions;
        const char* node;
        bool post;
        // There are four places in a fixed order, and an empty string marks a line that is absent.
        std::array<const char*, 4> lines;
    };
    // The first place holds FALLORN with the axis letter for types 5 and 3, or KERRITH with the
    // node for types 0 and 2. Node "0" gives no line, just like an empty box. Types 5 and 0 share
    // the same argument string but differ in the third line.
    const Case cases[] = {
        {5, {false, false, false}, "", true, {"", "QUENLAP c4/0/0/", "BREVOST ", "TESSALY C4"}},
        {5, {true, false, true}, "", false, {"FALLORN Z", "QUENLAP c4/0/0/", "BREVOST ", ""}},
        {3, {true, false, false}, "", true, {"", "QUENLAP c4/0/0/0/1/", "GORRAND ", "TESSALY 4"}},
        {0, {}, "0", true, {"", "QUENLAP c4/0/0/", "CALVERY ", "TESSALY 4"}},
        {2, {}, "12", false, {"KERRITH 12", "QUENLAP c4/0/0/", "STAKMERE ", ""}},
    };
    for (const Case& c : cases) {
        AnalysisChoices a;
        a.type = c.type;
        a.caseText = "c4";
        a.directions = c.directions;
        a.nodeText = c.node;
        a.postProcessing = c.post;
        const auto lines = AnalysisBatchLines(a);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(lines[k], c.lines[k]) << "type " << c.type << " line " << k;
        }
    }
}

TEST(RunCommands, PostProcessorArgumentStrings)
{
    PostChoices plain;
    plain.caseText = "  12  ";
    // The blanks around 12 are trimmed here, unlike in the analysis string. An empty group set
    // keeps its slash, which leaves "//" so that later fields hold their positions; the group
    // range defaults to 1 and 1.
    EXPECT_EQ(PostArgumentString(plain), "12/0//1/1/0//");

    PostChoices full;
    full.caseText = "3";
    full.combination = true;
    full.averageSolids = true;
    full.averageGroupSet = "2";
    full.firstGroup = "1";
    full.lastGroup = " 4";
    full.shellsToGlobal = true;
    full.shellGroupSet = "5";
    EXPECT_EQ(PostArgumentString(full), "C3/1/2/1/4/1/5/");

    // The box of a hidden frame still counts.
    PostChoices hidden;
    hidden.caseText = "7";
    hidden.averageGroupSet = "2";
    EXPECT_EQ(PostArgumentString(hidden), "7/0/2/1/1/0//");

    // The slash separates the fields, so one typed inside a field would shift those after it. The
    // answer is the name of the offending field, or no value when none has one.
    EXPECT_EQ(PostFieldWithSlash(full), std::nullopt);
    full.lastGroup = "4/5";
    EXPECT_EQ(PostFieldWithSlash(full), "Group Range");
}

class RunBatchFile : public shelltest::ShellFixture {};

TEST_F(RunBatchFile, GroupIsConfirmedOnceAndAppended)
{
    Start();
    store.ModelPath = (user / "frame").string();
    loads::LoadSession loadSession;
    loads::LoadContext ctx{store, loadSession, prompter};
    AnalysisChoices a;
    a.caseText = "12";
    const auto lines = AnalysisBatchLines(a);

    // Cancel writes nothing.
    prompter.QueueAnswer(common::Answer::Cancel);
    EXPECT_FALSE(AppendAnalysisBatch(ctx, lines));
    EXPECT_FALSE(fs::exists(user / "frame.BRM"));
    ASSERT_EQ(prompter.Log().size(), 1u);
    // The box shows all four lines, the absent first one as an empty line.
    EXPECT_EQ(prompter.Log()[0].text, "\nQUENLAP 12/0/0/\nBREVOST \nTESSALY 12");
    EXPECT_EQ(prompter.Log()[0].title, "Append Command Lines to Batch File");

    // Three lines for type 5 without a direction, after what the file held;
    // the extension comes from .XBT when the model has one.
    WriteText(user / "frame.XBT", " BTX , other\r\n");
    // The extension is the first entry of the .XBT line with its blanks trimmed: " BTX , other"
    // gives BTX. The file already has a line, so overwriting instead of appending would show.
    WriteText(user / "frame.BTX", "EARLIER\r\n");
    prompter.QueueAnswer(common::Answer::Ok);
    EXPECT_TRUE(AppendAnalysisBatch(ctx, lines));
    EXPECT_EQ(ReadText(user / "frame.BTX"), "EARLIER\r\nQUENLAP 12/0/0/\r\nBREVOST \r\nTESSALY 12\r\n");
}

}  // namespace
