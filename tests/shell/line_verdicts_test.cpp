// One verdict for one line of a load case in every reader. Each row's lines
// are read by Open Loads (then Save Loads), the merge by selection (factor 2,
// then Save Loads), the batch merge (factor 2), Interp Command, Interpret
// File and the preparation, and each reader gives them the row's verdict:
// taken as written (shown by the line the saved or merged case holds, or by
// the preparation's totals), refused naming the line, or named as not
// applied with the line, the rest of the case read, and the line kept in
// every case written from it (as written, or carried times the merge's
// factor). The model: a plate of four shells on nodes 1-9 and member 5 along
// its edge from node 3 to node 6.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/loads/batch_merge.h"
#include "app/loads/case_selection.h"
#include "app/loads/load_case_file.h"
#include "app/loads/load_interpreter.h"
#include "app/loads/load_totals.h"
#include "app/model/store/model_lock.h"
#include "app/session/model_commands.h"
#include "app/shell/interp_commands.h"
#include "app/shell/load_commands.h"
#include "common/case_model.h"
#include "common/prepared_loads.h"
#include "prep/prep_main.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace shell;
using loads::OpenResult;

enum class Verdict { Taken, Refused, NotApplied };

struct Row {
    const char* what;
    std::vector<std::string> lines;
    Verdict verdict;
    // Refused: the refusal. Not applied: why, as the main program names it
    // (none for an item the model does not hold).
    std::string why;
    // Taken: a line of the case as Save Loads writes it. Not applied: the
    // line as kept.
    std::string written;
    // The line the merge at factor 2 writes or carries; none when the merge
    // refuses the record (mergeWhy).
    std::string merged;
    std::string mergeWhy = {};
    // A line of the row's text that another line on its item overrides: a
    // case read names it (common::LinesPassedOver) besides the row's verdict.
    const char* passedOver = nullptr;
};

// What was told, without the notice of lines that do not act, which names
// the row's line passed over where a case text is read.
std::string WithoutPassedOver(const std::string& told)
{
    std::string out;
    std::size_t at = 0;
    while (at < told.size()) {
        // Messages are joined by "\n"; a notice spans lines up to the next
        // message, which begins without a file name.
        const std::size_t end = told.find('\n', at);
        const std::string line = told.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        at = end == std::string::npos ? told.size() : end + 1;
        if (line.starts_with("Lines that do not act") ||
            line.starts_with("The merged case is written, but") ||
            line.find(" takes its temperature from line ") != std::string::npos) {
            continue;
        }
        out += line;
    }
    return out;
}

const Row kRows[] = {
    // The last line on a node holds: ten lines on nine nodes fill no list.
    {"ten node temperatures on nine nodes, node 1 twice",
     {"NT,1,10", "NT,2,11", "NT,3,12", "NT,4,13", "NT,5,14", "NT,6,15", "NT,7,16", "NT,8,17", "NT,9,18",
      "NT,1,20"},
     Verdict::Taken,
     "",
     "NT,1, 20",
     "NT,1, 40",
     {},
     "NT,1,10 - node 1 takes its temperature from line "},
    {"a nodal force",
     {"NF,2,0,-1000,0,0,0,0,0"},
     Verdict::Taken,
     "",
     "NF,2,0,-1000,0,0,0,0,0",
     "NF,2,0,-2000,0,0,0,0,0"},
    // A point of a face pressure written 0 takes point 1's pressure: every
    // reader keeps the 0, and the preparation loads the face evenly.
    {"a face pressure with its points after the first at 0",
     {"FP,1,1,1,-500,0,0,0"},
     Verdict::Taken,
     "",
     "FP,1,1,1,-500,0,0,0",
     "FP,1,1,1,-1000,0,0,0"},
    {"a field that is no number",
     {"NF,2,0,ten"},
     Verdict::Refused,
     "field 3 is not a number: \"ten\"",
     "",
     ""},
    {"a uniform load on an element the model does not hold",
     {"UDL,7,0,-1000,0,1"},
     Verdict::NotApplied,
     "",
     "UDL,7,0,-1000,0,1",
     "UDL,7,0,-2000,0,1"},
    {"a point load an older build wrote with code 3",
     {"EP,5,3,.5,0,-1000"},
     Verdict::NotApplied,
     "field 2 is outside 1 to 2: \"3\"",
     "EP,5,3,.5,0,-1000",
     "EP,5,3,.5,0,-2000"},
    {"a distributed load an older build wrote with code 0",
     {"ED,5,0,0,0,0,0,-100,-100,0,0"},
     Verdict::NotApplied,
     "field 2 is outside 1 to 3: \"0\"",
     "ED,5,0,0,0,0,0,-100,-100,0,0",
     "ED,5,0,0,0,0,0,-200,-200,0,0"},
    // A line that gives none of its record's values is kept as written,
    // never read as a 0 nor dropped.
    {"an initial strain with no value",
     {"ESTR,5"},
     Verdict::NotApplied,
     "ESTR gives no value: it loads nothing",
     "ESTR,5",
     "ESTR,5"},
    {"a property code's uniform load with a direction and no value",
     {"PUDL,1,1"},
     Verdict::NotApplied,
     "PUDL gives no value: it loads nothing",
     "PUDL,1,1",
     "PUDL,1,1"},
    {"a member temperature with no value",
     {"TEPR,5"},
     Verdict::NotApplied,
     "TEPR gives no value: it loads nothing",
     "TEPR,5",
     "TEPR,5"},
    {"an acceleration with no value",
     {"ACCEL"},
     Verdict::NotApplied,
     "ACCEL gives no value: it loads nothing",
     "ACCEL",
     "ACCEL"},
    {"a face pressure on a member",
     {"FP,5,1,1,-500"},
     Verdict::NotApplied,
     "element 5 is a line element: FP loads finite elements (type 30 and above) only",
     "FP,5,1,1,-500",
     "FP,5,1,1,-1000"},
    // A line that gives a value of 0 is a line the user wrote: every case
    // written from it holds it, never dropped.
    {"a property code's uniform load of 0",
     {"PUDL,1,1,"},
     Verdict::Taken,
     "",
     "PUDL,1, 1, 0",
     "PUDL,1, 1, 0"},
    {"a code pressure of 0", {"PPRESS,1,0"}, Verdict::Taken, "", "PPRESS,1, 0, 0", "PPRESS,1, 0, 0"},
    {"an acceleration of 0", {"ACCEL,0,0,0"}, Verdict::Taken, "", "ACCEL,0,0,0", "ACCEL,0,0,0"},
    // A case's ambient is written as the case gave it, whether or not the
    // case holds a temperature (a bare AMBT gives an ambient of 0).
    {"an ambient in a case with no temperature", {"AMBT,20"}, Verdict::Taken, "", "AMBT,20", "AMBT,20"},
    {"a bare ambient", {"AMBT"}, Verdict::Taken, "", "AMBT,0", "AMBT,0"},
    // Its start needs eight digits to read back as the same Single: written
    // in seven, the piece would start elsewhere.
    {"a distributed load starting at a place seven digits do not give",
     {"ED,5,1,0.10000001,0.5,0,0,-100,-100"},
     Verdict::Taken,
     "",
     "ED,5,1,0.10000001,0.5,0,0,-100,-100,0,0",
     "ED,5,1,0.10000001,0.5,0,0,-200,-200,0,0"},
    // A profile cannot be combined whatever its file: the merge refuses it
    // as it refuses every ETPR line.
    {"a temperature profile whose file does not exist",
     {"ETPR,1,1,7"},
     Verdict::NotApplied,
     "Temp Dist File does not exist: plate.UTP7",
     "ETPR,1,1,7",
     "",
     "ETPR cannot be combined"},
};

class LineVerdicts : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        store.ModelPath = BuildModel("plate_member.mdl", "plate");
        store.InitModelStore();
        ASSERT_TRUE(ReadCurrentModel(*session, model::kLockQuiet));
        ASSERT_EQ(store.NodeCount, 9);
        ASSERT_EQ(store.ElementCount, 5);
        session->TaskMode = kTaskLoadDefinition;
        session->loads.hooks.Now = [] { return std::tm{}; };
    }
    void TearDown() override { model::LockModel(store, model::kLockRelease, prompter); }

    loads::LoadContext Ctx() { return {store, session->loads, prompter}; }
    // The model the definition `source` makes, as `name`, in place of the
    // plate, with load definition in hand.
    void OpenModel(const std::string& source, const std::string& name)
    {
        TearDown();
        store.ModelPath = BuildModel(source, name);
        store.InitModelStore();
        ASSERT_TRUE(ReadCurrentModel(*session, model::kLockQuiet));
        session->TaskMode = kTaskLoadDefinition;
    }
    // The preparation of case n as the analysis starts it: its status, and
    // in `log` what it added to the model's log.
    int Prepare(int n, std::string& log) const
    {
        common::ScriptedPrompter told;
        prep::PrepEnvironment env;
        env.userFolder = user.string();
        env.programFolder = program.string();
        env.modelPath = store.ModelPath;
        env.prompter = &told;
        const std::string logFile = store.ModelPath + ".LOG";
        const std::size_t before = fs::exists(logFile) ? ReadText(logFile).size() : 0;
        const int status = prep::PrepMain("M" + std::to_string(n) + "/0/0/", env);
        log = ReadText(logFile).substr(before);
        return status;
    }
    std::string Case(int n) const { return ReadText(store.ModelPath + ".L" + std::to_string(n)); }
    void WriteCase(int n, const std::vector<std::string>& lines) const
    {
        std::string text = "LCASE," + std::to_string(n) + "\r\n";
        for (const std::string& l : lines) {
            text += l + "\r\n";
        }
        WriteText(store.ModelPath + ".L" + std::to_string(n), text + "END OF FILE\r\n");
    }
    // Opens case n, empty, as the case in hand.
    void OpenEmpty(int n)
    {
        WriteCase(n, {});
        store.LoadCaseText = std::to_string(n);
        auto ctx = Ctx();
        ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
    }
    void Save()
    {
        session->loads.DialogResult = 0;
        session->loads.MergeWriteMode = 0;
        loads::WriteLoadCase(store, session->loads);
    }
    // The messages since `from`, one after the other.
    std::string Told(std::size_t from) const
    {
        std::string all;
        const auto m = prompter.Messages();
        for (std::size_t i = from; i < m.size(); ++i) {
            all += m[i] + "\n";
        }
        return all;
    }
    static bool Holds(const std::string& text, const std::string& line)
    {
        return text.find("\r\n" + line + "\r\n") != std::string::npos;
    }
    // The line as the main program's readers name it after its file and line.
    static std::string Named(const Row& r, const std::string& where)
    {
        return where + r.lines[0] + (r.why.empty() ? std::string() : " (" + r.why + ")");
    }
};

TEST_F(LineVerdicts, EveryReaderGivesALineOneVerdict)
{
    // Cases 1-5 for every row: the row's case, the cases in hand and the
    // batch merge's target.
    const int c = 1;
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.what);
        fs::remove(store.ModelPath + ".L" + std::to_string(c + 2));
        WriteCase(c, r.lines);
        const std::string file = "plate.L" + std::to_string(c);

        {  // Open Loads, then Save Loads.
            SCOPED_TRACE("Open Loads");
            const std::size_t from = prompter.Messages().size();
            store.LoadCaseText = std::to_string(c);
            auto ctx = Ctx();
            const OpenResult opened = loads::OpenLoadCase(ctx, 0);
            const std::string told = Told(from);
            if (r.verdict == Verdict::Refused) {
                EXPECT_EQ(opened, OpenResult::Refused);
                EXPECT_NE(told.find(file + " line 2: " + r.why), std::string::npos) << told;
            } else {
                EXPECT_EQ(opened, OpenResult::Opened);
                if (r.verdict == Verdict::Taken) {
                    EXPECT_EQ(WithoutPassedOver(told), "");
                    if (r.passedOver != nullptr) {
                        EXPECT_NE(told.find(r.passedOver), std::string::npos) << told;
                    }
                    EXPECT_TRUE(store.KeptLoadLines.empty());
                } else {
                    EXPECT_NE(told.find(Named(r, file + " line 2: ")), std::string::npos) << told;
                    EXPECT_EQ(store.KeptLoadLines, std::vector<std::string>{r.written});
                }
                Save();
                EXPECT_TRUE(Holds(Case(c), r.written)) << Case(c);
            }
        }

        {  // Merge by selection at factor 2 into a case in hand, then Save Loads.
            SCOPED_TRACE("Merge by selection");
            WriteCase(c, r.lines);  // as written, whatever the save before wrote
            OpenEmpty(c + 1);
            const std::size_t from = prompter.Messages().size();
            store.LoadCaseText = std::to_string(c);
            prompter.QueueText("2");
            auto ctx = Ctx();
            const OpenResult merged = loads::OpenLoadCase(ctx, 1);
            const std::string told = Told(from);
            EXPECT_EQ(store.LoadCaseText, std::to_string(c + 1));
            if (r.verdict == Verdict::Refused || r.merged.empty()) {
                EXPECT_EQ(merged, OpenResult::Refused);
                EXPECT_NE(
                    told.find(file + " line 2: " + (r.verdict == Verdict::Refused ? r.why : r.mergeWhy)),
                    std::string::npos)
                    << told;
            } else {
                EXPECT_EQ(merged, OpenResult::Opened);
                if (r.verdict == Verdict::NotApplied) {
                    EXPECT_NE(told.find(Named(r, file + " line 2: ")), std::string::npos) << told;
                    EXPECT_NE(told.find("carried into the merged case times its factor"), std::string::npos)
                        << told;
                }
                Save();
                EXPECT_TRUE(Holds(Case(c + 1), r.merged)) << Case(c + 1);
            }
        }

        {  // The batch merge at factor 2.
            SCOPED_TRACE("Batch merge");
            WriteCase(c, r.lines);
            const std::string t = std::to_string(c + 2);
            WriteText(store.ModelPath + ".C" + t,
                      "1\r\n" + std::to_string(c) + std::string(12, ' ') + "2 \r\nTwice\r\n");
            const auto out = loads::RunBatchMerge(store, session->loads, "L/" + t + "/" + t + "/Twice/");
            std::string told;
            for (const std::string& m : out.Messages) {
                told += m + "\n";
            }
            if (r.verdict == Verdict::Refused || r.merged.empty()) {
                EXPECT_NE(out.ExitStatus, 0);
                EXPECT_NE(
                    told.find(file + " line 2: " + (r.verdict == Verdict::Refused ? r.why : r.mergeWhy)),
                    std::string::npos)
                    << told;
                EXPECT_FALSE(fs::exists(store.ModelPath + ".L" + t));
            } else {
                // A line named as not acting, or as not applied, makes the
                // batch merge's run not complete, which its status says.
                const bool complete = r.passedOver == nullptr && r.verdict != Verdict::NotApplied;
                EXPECT_EQ(out.ExitStatus, complete ? 0 : common::kLoadsNotAppliedStatus) << told;
                if (r.verdict == Verdict::NotApplied) {
                    EXPECT_NE(told.find(Named(r, file + " line 2: ")), std::string::npos) << told;
                } else {
                    EXPECT_EQ(WithoutPassedOver(told), "");
                    if (r.passedOver != nullptr) {
                        EXPECT_NE(told.find(r.passedOver), std::string::npos) << told;
                    }
                }
                EXPECT_TRUE(Holds(Case(c + 2), r.merged)) << Case(c + 2);
            }
        }

        // Interp Command and Interpret File, into an empty case in hand.
        const std::string typedWhy = r.why.empty() && r.verdict == Verdict::NotApplied
                                         ? "its label or code names nothing the model holds"
                                         : r.why;
        for (const bool fromFile : {false, true}) {
            SCOPED_TRACE(fromFile ? "Interpret File" : "Interp Command");
            OpenEmpty(c + 3);
            const std::size_t from = prompter.Messages().size();
            std::string text;
            for (const std::string& l : r.lines) {
                text += l + "\r\n";
            }
            std::vector<std::string> handedBack;
            if (fromFile) {
                WriteText(user / "lines.txt", text);
                window.files.push_back((user / "lines.txt").string());
                InterpretFile(*session);
            } else {
                handedBack = InterpretTypedLines(*session, text, false);
            }
            const std::string told = Told(from);
            const std::string where = fromFile ? "lines.txt line 1: " : "";
            if (r.verdict == Verdict::Refused) {
                EXPECT_NE(told.find(where + r.why + ": " + r.lines[0]), std::string::npos) << told;
                if (!fromFile) {
                    EXPECT_EQ(handedBack, r.lines);
                }
                continue;
            }
            EXPECT_TRUE(handedBack.empty());
            if (r.verdict == Verdict::NotApplied) {
                EXPECT_NE(told.find("Loads not applied, kept in the case:"), std::string::npos) << told;
                EXPECT_NE(told.find(where + typedWhy + ": " + r.lines[0]), std::string::npos) << told;
                EXPECT_EQ(store.KeptLoadLines, std::vector<std::string>{r.written});
            } else {
                EXPECT_EQ(WithoutPassedOver(told), "");
            }
            Save();
            EXPECT_TRUE(Holds(Case(c + 3), r.written)) << Case(c + 3);
        }

        {  // The preparation of the case as written.
            SCOPED_TRACE("Quenlap");
            WriteCase(c + 4, r.lines);
            std::string log;
            const int status = Prepare(c + 4, log);
            const std::string caseFile = "plate.L" + std::to_string(c + 4);
            switch (r.verdict) {
                case Verdict::Refused:
                    EXPECT_NE(status, 0);
                    EXPECT_NE(log.find(caseFile + " line 2: " + r.why), std::string::npos) << log;
                    break;
                case Verdict::NotApplied:
                    EXPECT_TRUE(log.find("Line 2 Not Applied: " + r.lines[0]) != std::string::npos ||
                                log.find("Line 2 Label Out of Range: " + r.lines[0]) != std::string::npos)
                        << log;
                    break;
                case Verdict::Taken:
                    if (r.passedOver != nullptr) {
                        // The line another line on its item overrides is the
                        // one the preparation names.
                        EXPECT_NE(log.find("Line 2 Not Applied: " + std::string(r.passedOver)),
                                  std::string::npos)
                            << log;
                        EXPECT_NE(log.find("1 Record(s) Dropped: 1 Not Applied"), std::string::npos) << log;
                        break;
                    }
                    EXPECT_EQ(log.find("Not Applied"), std::string::npos) << log;
                    EXPECT_EQ(log.find("Dropped"), std::string::npos) << log;
                    break;
            }
            if (r.verdict == Verdict::Taken && r.lines[0].starts_with("NF")) {
                const auto totals = common::ReadCaseTotals(store.ModelPath + ".#" + std::to_string(c + 4));
                EXPECT_EQ(totals.Total[1], -1000.0f);
            }
            if (r.verdict == Verdict::Taken && r.lines[0].starts_with("FP")) {
                const common::FaceLoadFile faces =
                    common::ReadFaceLoadFileBytes(store.ModelPath + ".1F" + std::to_string(c + 4));
                ASSERT_EQ(faces.Faces.size(), 1u);
                for (const float v : faces.Faces[0].Values) {
                    EXPECT_EQ(std::fabs(v), 500.0f);
                }
            }
        }
    }
}

// A node's temperature on a node of no shell or solid (node 10, at the end
// of a hanger from the plate's corner) acts on nothing: every reader takes
// the line, names it with why, and keeps it in the case as written; the
// batch merge and the preparation end with the status of a run that did not
// apply every load.
TEST_F(LineVerdicts, ANodeTemperatureOnNoShellIsNamedByEveryReader)
{
    OpenModel("plate_hanger.mdl", "hanger");
    ASSERT_EQ(store.NodeCount, 10);
    const std::string why =
        "node 10 is on no finite element: NT loads the nodes of finite elements (type 30 and above) only";
    const std::string line = "NT,10,40";
    struct Reader {
        const char* name;
        std::string named;  // how the reader names the line
    };
    for (const Reader& r : {Reader{"Open Loads", "hanger.L1 line 2: NT,10,40 - " + why},
                            Reader{"Interp Command", why + ": NT,10,40"},
                            Reader{"Interpret File", "lines.txt line 1: " + why + ": NT,10,40"}}) {
        SCOPED_TRACE(r.name);
        const std::string reader = r.name;
        const std::size_t from = prompter.Messages().size();
        if (reader == "Open Loads") {
            WriteCase(1, {line});
            store.LoadCaseText = "1";
            auto ctx = Ctx();
            ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
        } else {
            OpenEmpty(1);
            if (reader == "Interpret File") {
                WriteText(user / "lines.txt", line + "\r\n");
                window.files.push_back((user / "lines.txt").string());
                InterpretFile(*session);
            } else {
                EXPECT_TRUE(InterpretTypedLines(*session, line + "\r\n", false).empty());
            }
        }
        const std::string told = Told(from);
        EXPECT_NE(told.find(r.named), std::string::npos) << told;
        Save();
        EXPECT_TRUE(Holds(Case(1), "NT,10, 40")) << Case(1);
        EXPECT_FALSE(Holds(Case(1), "NT,10,40")) << Case(1);
    }
    WriteCase(1, {"NF,2,0,-1000", line});
    WriteText(store.ModelPath + ".C3", "1\r\n1            2 \r\nTwice\r\n");
    const auto out = loads::RunBatchMerge(store, session->loads, "L/3/3/Twice/");
    EXPECT_EQ(out.ExitStatus, common::kLoadsNotAppliedStatus);
    EXPECT_TRUE(Holds(Case(3), "NT,10, 80")) << Case(3);
}

// A node no element or couple holds in the analysis takes no load: the
// fore end of a rigid link (which moves with the link's other end, as no
// element holds it) and an orientation node. Open Loads, Interp Command and
// the preparation name a node record there with the same words, and the
// preparation passes it to no prepared file; a node held by a member, the
// node a rigid link moves with, either end of a spring, a spring to the
// ground or a shell takes it.
TEST_F(LineVerdicts, ANodeNothingHoldsIsNamedByEveryReader)
{
    OpenModel("held_nodes.mdl", "held");
    ASSERT_EQ(store.NodeCount, 11);
    struct Row {
        const char* what;
        int node;
        bool held;
    };
    const Row rows[] = {
        {"an end of a member", 1, true},
        {"the node a rigid link moves its fore end with", 2, true},
        {"the fore end of a rigid link", 3, false},
        {"a member's end a spring holds too", 4, true},
        {"the far end of a spring", 5, true},
        {"a spring to the ground", 6, true},
        {"a corner of a shell", 8, true},
        {"an orientation node", 9, false},
    };
    std::vector<std::string> lines;
    for (const Row& r : rows) {
        lines.push_back("NF," + std::to_string(r.node) + ",0,-1000");
        lines.push_back("ND," + std::to_string(r.node) + ",,,0.001");
    }
    const auto why = [](int node) {
        return "node " + std::to_string(node) +
               " is held by no element or couple (as an orientation node, or the fore end of a rigid link, "
               "which moves with the link's other end): nothing acts there";
    };

    const std::size_t from = prompter.Messages().size();
    WriteCase(1, lines);
    store.LoadCaseText = "1";
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
    const std::string opened = Told(from);

    WriteCase(5, lines);
    std::string log;
    EXPECT_EQ(Prepare(5, log), common::kLoadsNotAppliedStatus) << log;
    const std::vector<common::NodalForceItem> forces =
        common::ReadPreparedLoadFile(store.ModelPath + ".15", 4, common::PreparedSections::Solver)
            .NodalForces;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Row& r = rows[i / 2];
        const std::string& line = lines[i];
        SCOPED_TRACE(std::string(r.what) + ": " + line);
        // Line i of the case file is its line i + 2, after LCASE.
        const std::string at = "line " + std::to_string(i + 2) + ": " + line;
        EXPECT_EQ(opened.find("held.L1 " + at + " (" + why(r.node) + ")") != std::string::npos, !r.held)
            << opened;
        EXPECT_EQ(log.find("Line " + std::to_string(i + 2) + " Not Applied: " + line + " - " + why(r.node)) !=
                      std::string::npos,
                  !r.held)
            << log;
        OpenEmpty(2);
        const std::size_t typed = prompter.Messages().size();
        EXPECT_TRUE(InterpretTypedLines(*session, line + "\r\n", false).empty());
        EXPECT_EQ(Told(typed).find(why(r.node) + ": " + line) != std::string::npos, !r.held) << Told(typed);
    }
    for (const Row& r : rows) {
        const bool prepared =
            std::any_of(forces.begin(), forces.end(),
                        [&r](const common::NodalForceItem& f) { return f.Node == float(r.node); });
        EXPECT_EQ(prepared, r.held) << r.what;
    }
}

// A member load's place is measured from the member's own node 1 and acts
// on its clear length between its offset ends, by one rule in every reader:
// a place on the member is kept as written (never moved to mid-span nor cut
// to the member's end), a piece of no length there is named, and a place off
// it is refused naming the field. The model: a cantilever along x from node
// 1, member 2 with its ends 0.3 outside its nodes 2 and 3 (clear length 2.6,
// a place p at p + 0.3 on it), member 3 of 3 without offsets, member 4 with
// its ends 0.1 and 0.3 inside its nodes 4 and 5 (clear length 1.6, a place p
// at p - 0.1 on it), and member 6 from node 6, which rigid link 5 moves with
// node 5 a metre away, to node 7, 3 from node 6, its end 1 0.5 inside node 6
// (clear length 2.5, a place p at p - 0.5 on it, whatever node stands for
// node 6 in the solver files). Each reader's case is prepared and its load
// totalled, and the main program's load totals of the case it opens sum
// it: the row's total, worked out by hand, whichever reader wrote the case.
TEST_F(LineVerdicts, AMemberLoadIsPlacedByOneRuleInEveryReader)
{
    OpenModel("offset_members.mdl", "offsets");
    ASSERT_EQ(store.ElementCount, 6);
    const char* empty = "its piece ends where it starts: a piece of no length loads nothing";
    struct Row {
        std::string line;
        Verdict verdict;      // Taken, Refused, or NotApplied for a piece named as loading nothing
        std::string written;  // as Save Loads writes it (Taken, NotApplied)
        float fy;             // the load on the model in y
        std::string why = {};
    };
    const Row rows[] = {
        // 2.4 to 2.6 on the clear length: 0.2 x 1000.
        {"ED,2,1,2.1,0,0,0,-1000,-1000", Verdict::Taken, "ED,2,1,2.1,0,0,0,-1000,-1000,0,0", -200},
        // At 2.5 on the clear length, beyond the nodes' 2 m.
        {"EP,2,1,2.2,0,-1000", Verdict::Taken, "EP,2,1,2.2,0,-1000,0,0,0,0", -1000},
        // 0 to 2.6, the end typed at the clear end.
        {"ED,2,1,0,2.3,0,0,-1000,-1000", Verdict::Taken, "ED,2,1,0,2.3,0,0,-1000,-1000,0,0", -2600},
        // 0.01 to 0.4 on member 4: 0.39 x 1000.
        {"ED,4,1,0.11,0.5,0,0,-1000,-1000", Verdict::Taken, "ED,4,1,0.11,0.5,0,0,-1000,-1000,0,0", -390},
        {"EP,4,1,0.11,0,-1000", Verdict::Taken, "EP,4,1,0.11,0,-1000,0,0,0,0", -1000},
        // From the clear end 2.6 to the clear end; from 3.00001 to the end
        // of member 3, within the slack of a place.
        {"ED,2,1,2.3,0,0,0,-1000,-1000", Verdict::NotApplied, "ED,2,1,2.3,0,0,0,-1000,-1000,0,0", 0, empty},
        {"ED,3,1,3.00001,0,0,0,-1000,-1000", Verdict::NotApplied, "ED,3,1,3.00001,0,0,0,-1000,-1000,0,0", 0,
         empty},
        // Off the clear length once measured from node 1, on it only as if
        // measured from the clear end.
        {"EP,2,1,2.5,0,-1000", Verdict::Refused, "", 0,
         "field 3 (distance 2.5) lies beyond the element's length of 2.6 measured from -.3"},
        {"ED,2,1,1,2.5,0,0,-1000,-1000", Verdict::Refused, "", 0,
         "field 4 (end 2.5) lies beyond the element's length of 2.6 measured from -.3"},
        {"ED,2,1,0,2.4,0,0,-1000,-1000", Verdict::Refused, "", 0,
         "field 4 (end 2.4) lies beyond the element's length of 2.6 measured from -.3"},
        {"EP,4,1,0.09,0,-1000", Verdict::Refused, "", 0,
         "field 3 (distance .09) lies before the element's start at .1"},
        {"ED,4,1,0.09,0.5,0,0,-1000,-1000", Verdict::Refused, "", 0,
         "field 3 (start .09) lies before the element's start at .1"},
        // A start or end of 0 is the clear start or end: from the clear start
        // (at -0.3 from node 1) to 1, 1.3 x 1000; along all of the clear
        // length, 2.6 x 2000 (a uniform one is written as a UDL line); from
        // the clear start typed as a place.
        {"ED,2,1,0,1,0,0,-1000,-1000", Verdict::Taken, "ED,2,1,0,1,0,0,-1000,-1000,0,0", -1300},
        {"ED,2,1,0,0,0,0,-1000,-3000", Verdict::Taken, "ED,2,1,0,0,0,0,-1000,-3000,0,0", -5200},
        {"ED,2,1,-0.3,1,0,0,-1000,-1000", Verdict::Taken, "ED,2,1,-0.3,1,0,0,-1000,-1000,0,0", -1300},
        // Before the clear start; a start beyond the clear end, with an end
        // of 0 (the clear end) and of no length beyond it.
        {"ED,2,1,-0.4,1,0,0,-1000,-1000", Verdict::Refused, "", 0,
         "field 3 (start -.4) lies before the element's start at -.3"},
        {"ED,2,1,2.4,0,0,0,-1000,-1000", Verdict::Refused, "", 0,
         "field 3 (start 2.4) lies beyond the element's length of 2.6 measured from -.3"},
        {"ED,2,1,2.4,2.4,0,0,-1000,-1000", Verdict::Refused, "", 0,
         "field 3 (start 2.4) lies beyond the element's length of 2.6 measured from -.3"},
        // Member 6, its node 1 carried by the rigid link: 0.5 to 2.5 on the
        // clear length, 2 x 1000; at 2.4 on it; beyond it and before it.
        {"ED,6,1,1,0,0,0,-1000,-1000", Verdict::Taken, "ED,6,1,1,0,0,0,-1000,-1000,0,0", -2000},
        {"EP,6,1,2.9,0,-1000", Verdict::Taken, "EP,6,1,2.9,0,-1000,0,0,0,0", -1000},
        {"EP,6,1,3.1,0,-1000", Verdict::Refused, "", 0,
         "field 3 (distance 3.1) lies beyond the element's length of 2.5 measured from .5"},
        {"EP,6,1,0.4,0,-1000", Verdict::Refused, "", 0,
         "field 3 (distance .4) lies before the element's start at .5"},
    };
    const auto caseFile = [this](int n) { return store.ModelPath + ".L" + std::to_string(n); };
    // The load in y that the preparation applies of `text` as case 9.
    const auto preparedFy = [&](const std::string& text) {
        WriteText(caseFile(9), text);
        std::string log;
        Prepare(9, log);
        return common::ReadCaseTotals(store.ModelPath + ".#9").Total[1];
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::string file = "offsets.L1";
        const bool refused = r.verdict == Verdict::Refused;
        // A case a reader wrote: the row's line as written, and its load.
        const auto expectWritten = [&](int n) {
            const std::string text = Case(n);
            EXPECT_TRUE(Holds(text, r.written)) << text;
            EXPECT_NEAR(preparedFy(text), r.fy, 1e-2);
        };
        const auto expectNamed = [&](const std::string& told) {
            if (r.verdict == Verdict::Taken) {
                EXPECT_EQ(told.find("Not on Element"), std::string::npos) << told;
                EXPECT_EQ(told.find(empty), std::string::npos) << told;
            } else {
                EXPECT_NE(told.find(r.why), std::string::npos) << told;
            }
        };

        {  // Open Loads, then Save Loads.
            SCOPED_TRACE("Open Loads");
            WriteCase(1, {r.line});
            const std::size_t from = prompter.Messages().size();
            store.LoadCaseText = "1";
            auto ctx = Ctx();
            const OpenResult opened = loads::OpenLoadCase(ctx, 0);
            const std::string told = Told(from);
            if (refused) {
                EXPECT_EQ(opened, OpenResult::Refused);
                EXPECT_NE(told.find(file + " line 2: " + r.why), std::string::npos) << told;
            } else {
                EXPECT_EQ(opened, OpenResult::Opened);
                expectNamed(told);
                // The load totals of the case in hand place it as the readers do.
                const std::size_t summed = prompter.Messages().size();
                auto totals = Ctx();
                loads::SumVisibleLoads(totals, 0);
                EXPECT_NEAR(session->loads.Totals.LoadSumFy, r.fy, 1e-2);
                EXPECT_EQ(Told(summed), "");
                Save();
                expectWritten(1);
            }
        }

        {  // Merge by selection at factor 1 into a case in hand, then Save Loads.
            SCOPED_TRACE("Merge by selection");
            WriteCase(1, {r.line});
            OpenEmpty(2);
            const std::size_t from = prompter.Messages().size();
            store.LoadCaseText = "1";
            prompter.QueueText("1");
            auto ctx = Ctx();
            const OpenResult merged = loads::OpenLoadCase(ctx, 1);
            const std::string told = Told(from);
            if (refused) {
                EXPECT_EQ(merged, OpenResult::Refused);
                EXPECT_NE(told.find(file + " line 2: " + r.why), std::string::npos) << told;
            } else {
                EXPECT_EQ(merged, OpenResult::Opened);
                expectNamed(told);
                Save();
                expectWritten(2);
            }
        }

        {  // The batch merge at factor 1.
            SCOPED_TRACE("Batch merge");
            WriteCase(1, {r.line});
            fs::remove(caseFile(3));
            WriteText(store.ModelPath + ".C3", "1\r\n1            1 \r\nOnce\r\n");
            const auto out = loads::RunBatchMerge(store, session->loads, "L/3/3/Once/");
            std::string told;
            for (const std::string& m : out.Messages) {
                told += m + "\n";
            }
            if (refused) {
                EXPECT_NE(out.ExitStatus, 0);
                EXPECT_NE(told.find(file + " line 2: " + r.why), std::string::npos) << told;
                EXPECT_FALSE(fs::exists(caseFile(3)));
            } else {
                EXPECT_EQ(out.ExitStatus, r.verdict == Verdict::Taken ? 0 : common::kLoadsNotAppliedStatus)
                    << told;
                expectNamed(told);
                expectWritten(3);
            }
        }

        {  // Merge Loads > By Combination (case 1 at factor 1) into a case in hand, then Save Loads.
            SCOPED_TRACE("Merge by combination");
            WriteCase(1, {r.line});
            WriteText(store.ModelPath + ".C7", "1\r\n1            1 \r\nOnce\r\n");
            OpenEmpty(6);
            const std::size_t from = prompter.Messages().size();
            loads::SelectionEnv env = shell::SelectionEnvOf(*session);
            env.DialogMode = 11;
            session->loads.MergeLoadsMethod = 1;
            loads::SelectionOk(env, "7", "");
            const std::string told = Told(from);
            if (refused) {
                EXPECT_EQ(store.DistLoadCount + store.PointLoadCount, 0);
                EXPECT_NE(told.find(file + " line 2: " + r.why), std::string::npos) << told;
            } else {
                expectNamed(told);
                store.LoadCaseText = "6";
                Save();
                expectWritten(6);
            }
        }

        // Interp Command and Interpret File into an empty case in hand, then Save Loads.
        for (const bool fromFile : {false, true}) {
            SCOPED_TRACE(fromFile ? "Interpret File" : "Interp Command");
            OpenEmpty(4);
            const std::size_t from = prompter.Messages().size();
            std::vector<std::string> handedBack;
            if (fromFile) {
                WriteText(user / "lines.txt", r.line + "\r\n");
                window.files.push_back((user / "lines.txt").string());
                InterpretFile(*session);
            } else {
                handedBack = InterpretTypedLines(*session, r.line + "\r\n", false);
            }
            const std::string told = Told(from);
            if (refused) {
                EXPECT_NE(told.find((fromFile ? "lines.txt line 1: " : "") + r.why + ": " + r.line),
                          std::string::npos)
                    << told;
                EXPECT_EQ(handedBack,
                          fromFile ? std::vector<std::string>{} : std::vector<std::string>{r.line});
            } else {
                EXPECT_TRUE(handedBack.empty());
                expectNamed(told);
                Save();
                expectWritten(4);
            }
        }

        {  // The preparation of the case as written.
            SCOPED_TRACE("Quenlap");
            WriteCase(5, {r.line});
            std::string log;
            const int status = Prepare(5, log);
            if (refused) {
                EXPECT_NE(status, 0);
                EXPECT_NE(log.find(r.line + ": " + r.why), std::string::npos) << log;
            } else {
                EXPECT_EQ(status, r.verdict == Verdict::Taken ? 0 : common::kCaseWithoutLoadStatus) << log;
                expectNamed(log);
                EXPECT_NEAR(common::ReadCaseTotals(store.ModelPath + ".#5").Total[1], r.fy, 1e-2);
            }
        }
    }
}

// A line typed or interpreted into the case in hand that does not act where
// it stands is named as a case file's line is: a record the solver never
// reads, and a load a wave-load case's text does not apply.
TEST_F(LineVerdicts, ATypedLineThatDoesNotActIsNamedAsAFilesLineIs)
{
    struct Row {
        std::vector<std::string> caseLines;  // the case in hand
        std::string line;                    // typed, then interpreted from a file
        std::string why;
    };
    const Row rows[] = {
        {{}, "SEFO,5,5", common::NotSolvedText("SEFO")},
        {{"SCASE,WLOAD north"}, "NF,2,0,-1000", common::kNotAppliedByWaveCase},
        {{}, "ND,5", "ND gives node 5 no displacement: every freedom is left free, nothing is held"},
        {{},
         "TEPR,5,30,0,10",
         "its section gives no depth (no outside diameter or stress points) for the temperature difference "
         "across it"},
        {{}, "PUDL,1,0,5", "field 2 is 0, which it cannot be: \"0\""},
        // Member 5's section gives no outside diameter for a pressure.
        {{}, "TEPR,5,30,1E6", "its section gives no outside diameter for the pressures on it"},
        {{},
         "PPRESS,1,1E6",
         "the section of property code 1 gives no outside diameter for the pressures on it"},
        {{},
         "ED,5,1,0.5,0.5,0,0,-50,-50",
         "its piece ends where it starts: a piece of no length loads nothing"},
        // From member 5's far end (its length is 1; an end of 0 is the far
        // end), a piece has no length either.
        {{}, "ED,5,1,1,0,0,0,-50,-50", "its piece ends where it starts: a piece of no length loads nothing"},
        {{},
         "ED,5,1,1.000005,,0,0,-50",
         "its piece ends where it starts: a piece of no length loads nothing"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const bool fromFile : {false, true}) {
            SCOPED_TRACE(fromFile ? "Interpret File" : "Interp Command");
            WriteCase(1, r.caseLines);
            store.LoadCaseText = "1";
            auto ctx = Ctx();
            ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
            const std::size_t from = prompter.Messages().size();
            if (fromFile) {
                WriteText(user / "lines.txt", r.line + "\r\n");
                window.files.push_back((user / "lines.txt").string());
                InterpretFile(*session);
            } else {
                EXPECT_TRUE(InterpretTypedLines(*session, r.line + "\r\n", false).empty());
            }
            const std::string told = Told(from);
            EXPECT_NE(told.find((fromFile ? "lines.txt line 1: " : "") + r.why + ": " + r.line),
                      std::string::npos)
                << told;
        }
    }
}

// A typed or interpreted ND line gives its node the values it holds: the
// line the case held on the node before is named as replaced.
TEST_F(LineVerdicts, ATypedPrescribedDisplacementNamesTheLineItReplaces)
{
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "Interpret File" : "Interp Command");
        WriteCase(1, {"ND,5,,-0.01"});
        store.LoadCaseText = "1";
        auto ctx = Ctx();
        ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
        const std::size_t from = prompter.Messages().size();
        if (fromFile) {
            WriteText(user / "lines.txt", "ND,5,0.02\r\n");
            window.files.push_back((user / "lines.txt").string());
            InterpretFile(*session);
        } else {
            EXPECT_TRUE(InterpretTypedLines(*session, "ND,5,0.02\r\n", false).empty());
        }
        const std::string told = Told(from);
        EXPECT_NE(
            told.find(std::string(fromFile ? "lines.txt line 1: " : "") + "replaces ND,5,,-0.01: ND,5,0.02"),
            std::string::npos)
            << told;
    }
}

// A typed or interpreted PPRESS, ESTR or SEFO line gives its code or
// element the values it holds, as ND does its node: the line the case held
// on the item before is named as replaced, and the case is saved with the
// typed line (a 0 typed is a value, written as such).
TEST_F(LineVerdicts, ATypedLineNamesTheLineItReplacesOnItsItem)
{
    struct Row {
        const char* held;
        const char* typed;
        const char* replaced;  // as the case writer writes the held line
        const char* written;   // the typed line as the saved case holds it
    };
    const Row rows[] = {
        {"PPRESS,1,1E6", "PPRESS,1,2E6", "PPRESS,1, 1000000, 0", "PPRESS,1, 2000000, 0"},
        {"ESTR,5,1E-04", "ESTR,5,2E-04", "ESTR,5, 0.0001", "ESTR,5, 0.0002"},
        {"PPRESS,1,1E6", "PPRESS,1,0", "PPRESS,1, 1000000, 0", "PPRESS,1, 0, 0"},
        {"ESTR,5,1E-04", "ESTR,5,0", "ESTR,5, 0.0001", "ESTR,5, 0"},
        {"SEFO,5,5", "SEFO,5,0", "SEFO,5, 5", "SEFO,5, 0"},
    };
    for (const Row& r : rows) {
        for (const bool fromFile : {false, true}) {
            SCOPED_TRACE(std::string(r.typed) + (fromFile ? " by Interpret File" : " by Interp Command"));
            // The member's section as a tube, which takes a pressure.
            store.GeomOD[1] = 0.2f;
            WriteCase(1, {r.held});
            store.LoadCaseText = "1";
            auto ctx = Ctx();
            ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
            const std::size_t from = prompter.Messages().size();
            const std::string typed = std::string(r.typed) + "\r\n";
            if (fromFile) {
                WriteText(user / "lines.txt", typed);
                window.files.push_back((user / "lines.txt").string());
                InterpretFile(*session);
            } else {
                EXPECT_TRUE(InterpretTypedLines(*session, typed, false).empty());
            }
            const std::string told = Told(from);
            const std::string named =
                std::string(fromFile ? "lines.txt line 1: " : "") + "replaces " + r.replaced + ": " + r.typed;
            EXPECT_NE(told.find(named), std::string::npos) << told;
            Save();
            EXPECT_TRUE(Holds(Case(1), r.written)) << Case(1);
            EXPECT_FALSE(Holds(Case(1), r.replaced)) << Case(1);
        }
    }
}

}  // namespace
}  // namespace shelltest
