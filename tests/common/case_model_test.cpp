// A case's lines read once and judged against the model: the verdicts every
// reader of a case takes.
#include "common/case_model.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using common::CaseVerdict;
using common::NotActingCause;

// Nodes 1-5 (node 4 not in use), element 1 a beam whose section gives no
// depth, 2 a shell on nodes 1-3, 3 a pipe bend; property codes 1-2 (code 2
// the shell's alone); one couple.
common::CaseModelView SmallModel()
{
    common::CaseModelView v;
    v.NodeCount = 5;
    v.ElementCount = 3;
    v.GeomCount = 2;
    v.CoupleCount = 1;
    v.NodeHeld = [](int n) { return n != 4; };
    v.ElementHeld = [](int) { return true; };
    v.ElementType = [](int e) { return e == 1 ? 0 : e == 2 ? 40 : 2; };
    v.EndsDiffer = [](int) { return true; };
    v.FiniteNodes = [] { return std::vector<char>{0, 1, 1, 1}; };
    v.ElementDepth = [](int e) { return e == 1 ? 0.0 : 0.2; };
    v.LineElementCodes = [] { return std::vector<char>{0, 1}; };
    return v;
}

TEST(CaseModel, EachLineHasOneVerdictAgainstTheModel)
{
    struct Row {
        const char* line;
        CaseVerdict verdict;
        NotActingCause cause = NotActingCause::None;
        const char* why = "";
    };
    const Row rows[] = {
        {"NF,2,0,-1000", CaseVerdict::Taken},
        {"NF,4,0,-1000", CaseVerdict::Absent},  // a label not in use
        {"NF,6,0,-1000", CaseVerdict::Absent},
        {"NF,0,0,-1000", CaseVerdict::Absent},
        {"NF,2,0,ten", CaseVerdict::Refused, NotActingCause::None, "field 3 is not a number: \"ten\""},
        {"XX,1", CaseVerdict::Refused, NotActingCause::None, "unknown record \"XX\""},
        {"EP,1,3,.5,0,-1", CaseVerdict::CodeNotTaken, NotActingCause::None,
         "field 2 is outside 1 to 2: \"3\""},
        {"UDL,2,0,-1,0,1", CaseVerdict::Misfit, NotActingCause::None,
         "element 2 is a finite element (type 40): UDL loads line elements only"},
        {"ESTR,3,1E-04", CaseVerdict::Misfit, NotActingCause::None,
         "element 3 is a pipe bend (type 2): ESTR loads straight line elements only"},
        {"UDL,4,0,-1,0,1", CaseVerdict::Absent},
        {"NT,5,20", CaseVerdict::NotActing, NotActingCause::NodeNotOnShell,
         "node 5 is on no finite element: NT loads the nodes of finite elements (type 30 and above) only"},
        {"NT,3,20", CaseVerdict::Taken},
        // An ND line with no field after its node holds nothing.
        {"ND,5", CaseVerdict::NotActing, NotActingCause::HoldsNothing,
         "ND gives node 5 no displacement: every freedom is left free, nothing is held"},
        {"ND,5,,,,", CaseVerdict::NotActing, NotActingCause::HoldsNothing},
        {"ND,5,,0", CaseVerdict::Taken},
        {"ND,5,,,,,,0", CaseVerdict::Taken},
        // A property code's load on a code no line element uses (code 2: the
        // shell's alone) loads nothing.
        {"PTEMP,2,40", CaseVerdict::Misfit, NotActingCause::None,
         "property code 2 is used by no line element: PTEMP loads the line elements of its code only"},
        {"PPRESS,2,1E6", CaseVerdict::Misfit},
        {"PTEMP,1,40", CaseVerdict::Taken},
        {"SEFO,1,5", CaseVerdict::NotActing, NotActingCause::NotSolved},
        {"PUDL,3,1,5", CaseVerdict::Absent},
        {"PUDL,1,-2,5", CaseVerdict::Taken},
        {"PUDL,2,-2,5", CaseVerdict::Misfit},
        // A direction of 0 names none: a code not taken, the rest of the case kept.
        {"PUDL,2,0,5", CaseVerdict::CodeNotTaken, NotActingCause::None,
         "field 2 is 0, which it cannot be: \"0\""},
        {"CDISP,2,1,0.1", CaseVerdict::Absent},
        {"ETPR,1,1", CaseVerdict::Absent},  // no profile named
        {"ETPR,1,1,7", CaseVerdict::NotActing, NotActingCause::NotSolved},
        // A temperature difference across a member without depth, or a bend:
        // its mean temperature acts, its difference does not.
        {"TEPR,1,30,0,10", CaseVerdict::NotActing, NotActingCause::DifferenceNotApplied,
         "its section gives no depth (no outside diameter or stress points) for the temperature difference "
         "across it"},
        {"TEPR,1,,,10", CaseVerdict::NotActing, NotActingCause::DifferenceNotApplied},
        {"TEPR,3,30,0,10", CaseVerdict::NotActing, NotActingCause::DifferenceNotApplied,
         "a bend takes no temperature difference across it"},
        {"TEPR,1,30,5", CaseVerdict::Taken},
        {"TEPR,1,30,0,30", CaseVerdict::Taken},
        {"TEPR,3,30,2", CaseVerdict::Taken},
        // A distributed load on a piece of no length loads nothing; an end
        // of 0 is the far end.
        {"ED,1,1,2,2,0,0,-50,-50", CaseVerdict::NotActing, NotActingCause::EmptyPiece,
         "its piece ends where it starts: a piece of no length loads nothing"},
        // Ends apart only beyond single precision: as it acts, no length.
        {"ED,1,1,1,1.00000005,0,0,-50,-50", CaseVerdict::NotActing, NotActingCause::EmptyPiece,
         "its piece ends where it starts: a piece of no length loads nothing"},
        {"ED,1,1,,0.5,0,0,-50", CaseVerdict::Taken},
        {"ED,1,1,0.5,,0,0,-50", CaseVerdict::Taken},
        {"ED,1,1,0,0,0,0,-50", CaseVerdict::Taken},
        {"ED,1,1,0.5,1,0,0,-50", CaseVerdict::Taken},
        // A load line that gives none of its record's values loads nothing;
        // NF's mass is one, a blank at the end reads 0.
        {"ESTR,1", CaseVerdict::Misfit, NotActingCause::None, "ESTR gives no value: it loads nothing"},
        {"PUDL,1,1", CaseVerdict::Misfit, NotActingCause::None, "PUDL gives no value: it loads nothing"},
        {"PTEMP,1", CaseVerdict::Misfit},
        {"PPRESS,1", CaseVerdict::Misfit},
        {"TEPR,1", CaseVerdict::Misfit},
        {"ACCEL", CaseVerdict::Misfit, NotActingCause::None, "ACCEL gives no value: it loads nothing"},
        {"NF,2", CaseVerdict::Misfit},
        {"NF,2,,,,,,,5", CaseVerdict::Taken},
        {"ESTR,1,", CaseVerdict::Taken},
        {"NT,3", CaseVerdict::Taken},
        {"COM anything, 1,2,3", CaseVerdict::Text},
        {"AMBT,20", CaseVerdict::Ambient},
    };
    const common::CaseModelView model = SmallModel();
    // Pressures load a member through its section's outside diameter: on
    // element 1 and code 1 (no outside diameter) they act on nothing, the
    // TEPR line's temperatures still act.
    common::CaseModelView piped = model;
    piped.ElementOutside = [](int e) { return e == 1 ? 0.0 : 0.2; };
    piped.CodeOutside = [](int g) { return g == 1 ? 0.0 : 0.2; };
    const Row pressures[] = {
        {"TEPR,1,30,1E6", CaseVerdict::NotActing, NotActingCause::PressureNotApplied,
         "its section gives no outside diameter for the pressures on it"},
        {"TEPR,1,30,,30,-2E5", CaseVerdict::NotActing, NotActingCause::PressureNotApplied},
        {"TEPR,1,30,0,10,1E5", CaseVerdict::NotActing, NotActingCause::DifferenceNotApplied,
         "its section gives no depth (no outside diameter or stress points) for the temperature difference "
         "across it; its section gives no outside diameter for the pressures on it"},
        {"TEPR,1,30,0,30,0", CaseVerdict::Taken},
        {"TEPR,3,30,1E6", CaseVerdict::Taken},
        {"PPRESS,1,1E6", CaseVerdict::Misfit, NotActingCause::None,
         "the section of property code 1 gives no outside diameter for the pressures on it"},
        {"PPRESS,1,,2E5", CaseVerdict::Misfit},
        {"PPRESS,1,0,0", CaseVerdict::Taken},
    };
    // A wall more than half the outside diameter (element 3 and code 1), or
    // below 0 (element 1), leaves no bore for a pressure; a wall of half of
    // it is a solid bar.
    common::CaseModelView walled = model;
    walled.ElementOutside = [](int) { return 0.2; };
    walled.CodeOutside = [](int) { return 0.2; };
    walled.ElementWall = [](int e) { return e == 3 ? 0.15 : e == 1 ? -0.01 : 0.1; };
    walled.CodeWall = [](int g) { return g == 1 ? 0.15 : 0.01; };
    const Row walls[] = {
        {"TEPR,3,30,1E6", CaseVerdict::NotActing, NotActingCause::PressureNotApplied,
         "its section has a wall of 0.15 to an outside diameter of 0.2, which leaves no bore for the "
         "pressures "
         "on it"},
        {"TEPR,1,30,,,-2E5", CaseVerdict::NotActing, NotActingCause::PressureNotApplied,
         "its section has a wall of -0.01 to an outside diameter of 0.2, which leaves no bore for the "
         "pressures "
         "on it"},
        {"PPRESS,1,1E6", CaseVerdict::Misfit, NotActingCause::None,
         "the section of property code 1 has a wall of 0.15 to an outside diameter of 0.2, which leaves no "
         "bore "
         "for the pressures on it"},
        {"TEPR,3,30", CaseVerdict::Taken},
        {"TEPR,2,30,1E6", CaseVerdict::Misfit},  // a shell
    };
    // Nodes 1-3 held in the solver (node 5 by no element or couple): a node
    // record there acts on nothing. Element 1 spans 4 (no shift), element 3
    // spans 2 and shifts its places by 0.5: a piece placed at the far end
    // has no length.
    common::CaseModelView solved = model;
    solved.HeldNodes = [] { return std::vector<char>{0, 1, 1, 1}; };
    solved.MemberSpan = [](int e) {
        return e == 3 ? common::CaseModelView::Span{2, 0.5} : common::CaseModelView::Span{4, 0};
    };
    const char* unheld =
        "node 5 is held by no element or couple (as an orientation node, or the fore end of a rigid link, "
        "which "
        "moves with the link's other end): nothing acts there";
    const char* empty = "its piece ends where it starts: a piece of no length loads nothing";
    const Row placed[] = {
        {"NF,5,0,-1000", CaseVerdict::Misfit, NotActingCause::None, unheld},
        {"ND,5,0", CaseVerdict::Misfit, NotActingCause::None, unheld},
        {"ND,5", CaseVerdict::Misfit, NotActingCause::None, unheld},
        {"NT,5,20", CaseVerdict::NotActing, NotActingCause::NodeNotOnShell},
        {"NF,2,0,-1000", CaseVerdict::Taken},
        {"NT,3,20", CaseVerdict::Taken},
        {"ND,4,0", CaseVerdict::Absent},
        // From the far end (an end of 0 is the far end) the piece has no
        // length; a start typed at the end matches it within the slack of a
        // place.
        {"ED,1,1,4,0,0,0,-50,-50", CaseVerdict::NotActing, NotActingCause::EmptyPiece, empty},
        {"ED,1,1,4,,0,0,-50,-50", CaseVerdict::NotActing, NotActingCause::EmptyPiece, empty},
        {"ED,1,1,4.00002,0,0,0,-50,-50", CaseVerdict::NotActing, NotActingCause::EmptyPiece, empty},
        {"ED,1,1,3.99998,4,0,0,-50,-50", CaseVerdict::NotActing, NotActingCause::EmptyPiece, empty},
        {"ED,1,1,1.5,1.5000001,0,0,-50,-50", CaseVerdict::NotActing, NotActingCause::EmptyPiece, empty},
        {"ED,3,1,1.5,0,0,0,-50,-50", CaseVerdict::NotActing, NotActingCause::EmptyPiece, empty},
        {"ED,1,1,3.9,0,0,0,-50,-50", CaseVerdict::Taken},
        {"ED,1,1,0,4.00002,0,0,-50,-50", CaseVerdict::Taken},
        {"ED,3,1,1,0,0,0,-50,-50", CaseVerdict::Taken},
        // Placed off its member, a piece is refused by each reader, which
        // knows the member: its ends as given decide here.
        {"ED,1,1,5,0,0,0,-50,-50", CaseVerdict::Taken},
        {"ED,1,1,5,5,0,0,-50,-50", CaseVerdict::NotActing, NotActingCause::EmptyPiece, empty},
    };
    const std::pair<std::span<const Row>, const common::CaseModelView*> tables[] = {
        {rows, &model}, {pressures, &piped}, {placed, &solved}, {walls, &walled}};
    for (const auto& [table, view] : tables) {
        for (const Row& r : table) {
            SCOPED_TRACE(r.line);
            const common::CaseLine c = common::CaseLineVerdict(r.line, *view);
            EXPECT_EQ(c.Verdict, r.verdict);
            EXPECT_EQ(c.Cause, r.cause);
            if (*r.why != '\0') {
                EXPECT_EQ(c.Why, r.why);
            }
            EXPECT_EQ(c.Text, r.line);
        }
    }
    // A TEPR line whose pressures alone do not act still loads.
    for (const Row& r : pressures) {
        EXPECT_EQ(common::LineActs(common::CaseLineVerdict(r.line, piped)), r.verdict != CaseVerdict::Misfit)
            << r.line;
    }
    // The main program applies a temperature profile itself.
    common::CaseModelView main = model;
    main.MainProgram = true;
    EXPECT_EQ(common::CaseLineVerdict("ETPR,1,1,7", main).Verdict, CaseVerdict::Taken);
}

TEST(CaseModel, ACaseTextIsJudgedAsAWhole)
{
    const common::CaseModelView model = SmallModel();
    struct Row {
        std::vector<std::string> lines;
        std::vector<CaseVerdict> verdicts;  // one a line
        std::vector<NotActingCause> causes;
    };
    using V = CaseVerdict;
    using C = NotActingCause;
    const Row rows[] = {
        // The first ND line on a node holds; the last NT line.
        {{"ND,2,0.1", "ND,2,0.2", "NT,1,10", "NT,1,20"},
         {V::Taken, V::NotActing, V::NotActing, V::Taken},
         {C::None, C::PassedOver, C::PassedOver, C::None}},
        // A wave-load case applies initial strains and its own files; the
        // ACCEL line of zeros every written case holds loads nothing.
        {{"SCASE,WLOAD north", "ACCEL,0,0,0", "NF,2,0,-1", "ESTR,1,1E-04", "ND,2,0.1", "ND,2,0.2"},
         {V::Text, V::Taken, V::NotActing, V::Taken, V::NotActing, V::NotActing},
         {C::None, C::None, C::WaveCase, C::None, C::WaveCase, C::PassedOver}},
        // A motion case applies none of its text's loads.
        {{"SCASE,MOTIO heave", "ESTR,1,1E-04", "ACCEL,0,-9.81,0"},
         {V::Text, V::NotActing, V::NotActing},
         {C::None, C::WaveCase, C::WaveCase}},
        // The preparation takes a standard-case text as written: only the
        // capitals mark a wave-load case.
        {{"SCASE,wload north", "NF,2,0,-1"}, {V::Text, V::Taken}, {C::None, C::None}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lines[0]);
        const std::vector<common::CaseLine> read = common::ReadCaseLines(r.lines, model);
        ASSERT_EQ(read.size(), r.lines.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            SCOPED_TRACE(r.lines[i]);
            EXPECT_EQ(read[i].Number, int(i) + 1);
            EXPECT_EQ(read[i].Verdict, r.verdicts[i]);
            EXPECT_EQ(read[i].Cause, r.causes[i]);
        }
    }
}

}  // namespace

namespace {

// A face pressure in a direction its element has no freedom for, or does not
// read, is named as not applied; one it takes acts.
TEST(CaseModel, AFacePressureInADirectionItsElementDoesNotTakeIsNamed)
{
    struct Row {
        int type, nodes;
        const char* line;
        CaseVerdict verdict;
    };
    const Row rows[] = {
        {30, 4, "FP,1,2,1,1000", CaseVerdict::Taken},   // plane stress, normal to an edge
        {30, 4, "FP,1,2,2,1000", CaseVerdict::Taken},   // along the edge
        {30, 4, "FP,1,2,3,1000", CaseVerdict::Misfit},  // out of its plane
        {40, 4, "FP,1,2,3,1000", CaseVerdict::Misfit},  // axisymmetric, out of its plane
        {50, 4, "FP,1,3,3,1000", CaseVerdict::Taken},   // a shell's edge
        {70, 8, "FP,1,2,1,1000", CaseVerdict::Taken},   // a hexahedron's face, normal
        {70, 8, "FP,1,2,2,1000", CaseVerdict::Misfit}, {70, 8, "FP,1,2,3,1000", CaseVerdict::Misfit},
        {71, 4, "FP,1,1,3,1000", CaseVerdict::Misfit},  // a tetrahedron's face
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.type) + ": " + r.line);
        common::CaseModelView v = SmallModel();
        v.ElementType = [&r](int) { return r.type; };
        v.ElementNodeCount = [&r](int) { return r.nodes; };
        const common::CaseLine c = common::CaseLineVerdict(r.line, v);
        EXPECT_EQ(c.Verdict, r.verdict) << c.Why;
        if (r.verdict == CaseVerdict::Misfit) {
            EXPECT_NE(c.Why.find("FP"), std::string::npos) << c.Why;
        }
    }
}

}  // namespace

namespace {

// An empty field between two commas is a field not given, in every reader of
// a record line: each becomes one blank, however many stand in a row.
TEST(CaseModel, AnEmptyFieldBetweenTwoCommasIsOneBlank)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ND,2,,-0.01", "ND,2, ,-0.01"}, {"ND,2,,,0.5", "ND,2, , ,0.5"},
        {"ND,2,,,,", "ND,2, , , ,"},     {",,", ", ,"},
        {"NF,1,0,-1", "NF,1,0,-1"},
    };
    for (const auto& [line, blanked] : rows) {
        EXPECT_EQ(common::BlankEmptyFields(line), blanked) << line;
    }
}

}  // namespace
