// The case loop run in this process on models written from the file layouts:
// the result file of each case, the case title file, restraints and
// prescribed displacements from case to case, the member-force files of
// P-delta cases, the iteration limit, the bend pass, and what a stopped case
// leaves behind.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <csignal>
#include <cstring>
#include <memory>

#include "app/model/save/save_stage.h"
#include "common/errors.h"
#include "common/text.h"
#include "result_file_reader.h"
#include "solver/driver/case_loop.h"
#include "solver/driver/iteration.h"
#include "solver/elements/element_routines.h"
#include "solver_test_model.h"

namespace {

using namespace solver_testing;
using result_testing::ReadResultFile;
using result_testing::ResultFile;

TestCase TipLoad(float p)
{
    TestCase c;
    c.loads = {{3, {0, -p, 0, 0, 0, 0}}};
    return c;
}

ResultFile Result(const SolverFolder& f, const std::string& label, int restraints = 1)
{
    return ReadResultFile(f.ModelFile(".R" + label), 3, 2, restraints);
}

std::vector<double> MemberForceRecords(const fs::path& path)
{
    const std::string b = testing_support::TempFolder::Read(path);
    std::vector<double> v(b.size() / 8);
    std::memcpy(v.data(), b.data(), v.size() * 8);
    return v;
}

TEST(CaseLoop, ResultFileFollowsTheLayoutInLabelOrder)
{
    SolverFolder f;
    TestModel m = Cantilever();
    m.order = {2, 1};  // element 2 processed first: the file still lists by label
    f.WriteModel(m);
    f.WriteCase("1", TipLoad(1));
    f.WriteRunControl({"1"});
    f.WriteText("FRAME.R1", std::string(5000, 'x'));  // a longer file of an earlier run
    InProcessRun r;
    EXPECT_FALSE(r.RunAll(f));

    // 24 header + 3 x 24 displacements + 2 x 48 end forces + 36 reactions of
    // node 1 + 2 prescribed count + 2 end marker, nothing of the old file.
    const ResultFile res = Result(f, "1");
    EXPECT_EQ(res.size, 232u);
    for (float h : res.header) {
        EXPECT_EQ(h, 3.0f);
    }
    // Tip load 1 at x = 4: element e's end-1 shear is 1 and its moment the
    // load's lever arm, 4 at element 1 and 2 at element 2 (K u, global axes).
    EXPECT_NEAR(res.Force(1, 2), 1.0f, 1e-5f);
    EXPECT_NEAR(res.Force(1, 6), 4.0f, 1e-4f);
    EXPECT_NEAR(res.Force(2, 6), 2.0f, 1e-4f);
    EXPECT_NEAR(res.Force(2, 12), 0.0f, 1e-4f);
    // v = -P L^3 / (3 EIz) at the tip.
    EXPECT_NEAR(res.Disp(3, 2), -64.0f / 120.0f, 1e-5f);
    ASSERT_EQ(res.reactions.size(), 1u);
    EXPECT_EQ(res.reactions[0].node, 1);
    EXPECT_NEAR(res.reactions[0].value[1], 1.0f, 1e-5f);
    EXPECT_NEAR(res.reactions[0].value[5], 4.0f, 1e-4f);
    EXPECT_EQ(res.prescribedCount, 0);

    // The title file: the solver's totals, then the kept texts as records of
    // 75 characters.
    const std::string title = testing_support::TempFolder::Read(f.ModelFile(".#1"));
    common::ListDirectedInput totals(title.substr(0, title.find('\n')));
    const std::vector<double> t = totals.ReadNumbers(3);
    EXPECT_EQ(t, (std::vector<double>{0, -1, 0}));
    EXPECT_TRUE(Contains(
        title, "\r\n 01/02/2024" + std::string(65, ' ') + "\r\n 10:11:12" + std::string(67, ' ') + "\r\n"))
        << title;

    // Scratch files of the case gone; .XF2 deleted with FACMODE 0.
    for (const char* ext : {".~R1", ".~T3", ".~T4", ".~T7", ".~TT", ".XF2", ".RAF1"}) {
        EXPECT_FALSE(fs::exists(f.ModelFile(ext))) << ext;
    }
}

TEST(CaseLoop, ASlavedNodeAnElementStillJoinsKeepsTheDisplacementItSolvedTo)
{
    // The cantilever's tip, node 3, slaved to node 2 by a rigid link whose
    // record names the tip unresolved, so that the link and element 2 still
    // join it: the tip solves to a displacement of its own, which the result
    // file lists, as it lists the same model without the link's mark.
    const auto tip = [](std::int16_t geom) {
        SolverFolder f;
        TestModel m = Cantilever();
        TestLine link;
        link.n1 = 3;
        link.n2 = 2;
        link.geom = geom;
        m.lines.push_back(link);
        f.WriteModel(m);
        f.WriteCase("1", TipLoad(1));
        f.WriteRunControl({"1"});
        InProcessRun r;
        EXPECT_FALSE(r.RunAll(f));
        const ResultFile res = ReadResultFile(f.ModelFile(".R1"), 3, 3, 1);
        return std::array<float, 6>{res.Disp(3, 1), res.Disp(3, 2), res.Disp(3, 3),
                                    res.Disp(3, 4), res.Disp(3, 5), res.Disp(3, 6)};
    };
    const std::array<float, 6> linked = tip(-1), plain = tip(1);
    ASSERT_LT(plain[1], -1e-4f);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(linked[k], plain[k]) << "freedom " << k + 1;
    }
}

TEST(CaseLoop, PrescribedDisplacementsStayWithTheirCase)
{
    SolverFolder f;
    f.WriteModel(Cantilever());
    TestCase settle = TipLoad(1);
    settle.prescribed = {{3, {0, 0.01f, 0, 0, 0, 0}}};  // node 3 is free in the model
    f.WriteCase("1", settle);
    f.WriteCase("2", TipLoad(1));
    TestCase empty = TipLoad(2);
    empty.prescribed = {{2, {0, 0, 0, 0, 0, 0}}};  // prescribes nothing
    f.WriteCase("3", empty);
    f.WriteRunControl({"1", "2", "3"});
    InProcessRun r;
    r.RunAll(f);

    const ResultFile one = Result(f, "1");
    EXPECT_EQ(one.Disp(3, 2), 0.01f);
    ASSERT_EQ(one.prescribedCount, 1);
    EXPECT_EQ(one.prescribed[0].node, 3);
    EXPECT_EQ(one.reactions.size(), 1u);  // the model's own entry only

    // Case 2 solves the model's own restraints: its tip moves freely, as in a
    // run of case 2 alone.
    const ResultFile two = Result(f, "2");
    EXPECT_EQ(two.prescribedCount, 0);
    EXPECT_NEAR(two.Disp(3, 2), -64.0f / 120.0f, 1e-5f);
    const ResultFile three = Result(f, "3");
    EXPECT_EQ(three.prescribedCount, 0);  // a record of zeros gives no group
    EXPECT_NEAR(three.Disp(3, 2), -128.0f / 120.0f, 2e-5f);
}

TEST(CaseLoop, DuplicateRestraintEntriesKeepTheReactionBlockAligned)
{
    SolverFolder f;
    TestModel m = Cantilever();
    m.restraints = {{1}, {1}, {3, {0, 0, 0, 0, 0, 0}}};  // node 1 twice; node 3 restrains nothing
    f.WriteModel(m);
    f.WriteCase("1", TipLoad(1));
    f.WriteRunControl({"1"});
    InProcessRun r;
    r.RunAll(f);
    // One group per model entry, in node order; the reader meets the end
    // marker exactly where the layout puts it.
    const ResultFile res = Result(f, "1", 3);
    ASSERT_EQ(res.reactions.size(), 3u);
    EXPECT_EQ(res.reactions[0].node, 1);
    EXPECT_EQ(res.reactions[1].node, 1);
    EXPECT_EQ(res.reactions[0].value, res.reactions[1].value);
    EXPECT_NEAR(res.reactions[0].value[1], 1.0f, 1e-5f);
    EXPECT_EQ(res.reactions[2].node, 3);
    EXPECT_EQ(res.reactions[2].value, (std::array<float, 6>{}));
}

TEST(CaseLoop, AStoppedCaseKeepsTheEarlierResultFilesAndLeavesNoTemporaryOnes)
{
    SolverFolder f;
    f.WriteModel(Cantilever());
    f.WriteCase("1", TipLoad(1));
    f.WriteCase("2", TipLoad(1));
    fs::remove(f.ModelFile(".1F2"));
    f.WriteRunControl({"1", "2"});
    f.WriteText("FRAME.R2", "results of an earlier run");
    f.WriteText("FRAME.RAF2", std::string(48, '\0'));
    InProcessRun r;
    EXPECT_THROW(r.RunAll(f), common::FileError);
    EXPECT_NO_THROW(Result(f, "1"));
    EXPECT_EQ(testing_support::TempFolder::Read(f.ModelFile(".R2")), "results of an earlier run");
    EXPECT_EQ(testing_support::TempFolder::Read(f.ModelFile(".RAF2")), std::string(48, '\0'));
    for (const char* ext : {".~R2", ".~RAF2"}) {
        EXPECT_FALSE(fs::exists(f.ModelFile(ext))) << ext;
    }
}

// A column along +Y of two beams, fixed at its foot, pushed down at its top
// by an axial load and sideways by a small one.
TestModel Column()
{
    TestModel m;
    m.nodes = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
    m.restraints = {{1}};
    for (auto [a, b] : {std::pair<std::int16_t, std::int16_t>{1, 2}, {2, 3}}) {
        TestLine l;
        l.n1 = a;
        l.n2 = b;
        l.ea = 1e6f;
        l.eiz = 1000;
        l.eiy = 1000;
        m.lines.push_back(l);
    }
    return m;
}

TestCase Push(float axial)
{
    TestCase c;
    c.loads = {{3, {1, -axial, 0, 0, 0, 0}}};
    return c;
}

TEST(CaseLoop, PDeltaCasesWriteTheirOwnMemberForceFiles)
{
    SolverFolder f;
    f.WriteModel(Column());
    f.WriteCase("1", Push(100));
    f.WriteCase("2", Push(200));
    f.WriteRunControl({"1", "2"});
    f.WriteText("FRAME.UPT", "1\r\n0\r\n1E-6\r\n20\r\n");
    InProcessRun r;
    EXPECT_FALSE(r.RunAll(f));
    EXPECT_TRUE(Contains(r.out.str(), "  Iteration No =  2  MaxDisp="));
    EXPECT_EQ(r.run->el.IFORCE, 0);

    // Each record holds -N three times: the compression of its own case.
    for (auto [label, p] : {std::pair<const char*, double>{"1", 100}, {"2", 200}}) {
        const std::vector<double> raf = MemberForceRecords(f.ModelFile(std::string(".RAF") + label));
        ASSERT_EQ(raf.size(), 6u) << label;
        for (double v : raf) {
            EXPECT_NEAR(v, p, 1e-3 * p) << label;
        }
    }
    // The lateral tip deflection grows beyond the linear H L^3 / (3 EI).
    const ResultFile two = ReadResultFile(f.ModelFile(".R2"), 3, 2, 1);
    EXPECT_GT(two.Disp(3, 1), 8.0f / 3000.0f * 1.05f);
}

TEST(CaseLoop, IterationLimitAndWarning)
{
    struct Limit {
        const char* upt;
        bool warned;
        int lines;  // iteration lines printed
    };
    const Limit limits[] = {
        {"0\r\n0\r\n0\r\n10\r\n", false, 0},     // linear: no iterations to converge
        {"0\r\n0\r\n0\r\n0\r\n", false, 0},      // linear with a limit of 0: nothing to iterate
        {"1\r\n0\r\n1E-3\r\n0\r\n", true, 1},    // a limit below 2 is two passes: one test,
        {"1\r\n0\r\n1E-3\r\n1\r\n", true, 1},    // here not met
        {"1\r\n0\r\n.5\r\n1\r\n", false, 1},     // and met: a limit of 1 can converge
        {"1\r\n0\r\n0\r\n2\r\n", true, 1},       // pass 2 still changes
        {"1\r\n0\r\n1E-6\r\n20\r\n", false, 2},  // converges at pass 3
        {"1\r\n0\r\n1E-6\r\n3\r\n", false, 2},   // converges on the last pass: converged
    };
    for (const Limit& l : limits) {
        SolverFolder f;
        f.WriteModel(Column());
        f.WriteCase("1", Push(100));
        f.WriteRunControl({"1"});
        f.WriteText("FRAME.UPT", l.upt);
        InProcessRun r;
        EXPECT_EQ(r.RunAll(f), l.warned) << l.upt;
        const std::string out = r.out.str();
        EXPECT_EQ(Contains(out, " ** Warning Soln not converged within MAXno of Iterations"), l.warned)
            << l.upt;
        int lines = 0;
        for (std::size_t at = out.find("Iteration No ="); at != std::string::npos;
             at = out.find("Iteration No =", at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, l.lines) << l.upt << out;
        EXPECT_NO_THROW(Result(f, "1")) << l.upt;
    }
}

TEST(CaseLoop, TensionOnlyMembersGoSlackInTheIteration)
{
    // A bar 1-2-3 along X, fixed at both ends, node 2 pushed along +X by F:
    // member 1-2 stretches, member 2-3 shortens. As a tension-only member
    // 2-3 goes slack from the second pass on, and member 1-2 alone carries F
    // (u = F L / EA, pass 3 confirms pass 2); ordinary or compression-only,
    // both share it (u = F L / 2 EA, pass 2 confirms pass 1).
    struct Row {
        std::int16_t kind;  // section kind of member 2-3
        float u;            // displacement of node 2 along X
        float reaction3;    // reaction of node 3 along X
        int lines;          // iteration lines printed
    };
    const float force = 10, ea = 1000;
    for (const Row& row : {Row{11, force / ea, 0, 2}, Row{10, force / (2 * ea), -force / 2, 1},
                           Row{0, force / (2 * ea), -force / 2, 1}}) {
        TestModel m = Cantilever();
        m.nodes = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
        m.restraints = {{1}, {3}};
        for (TestLine& l : m.lines) {
            l.ea = ea;
        }
        m.lines[1].kind = row.kind;
        SolverFolder f;
        f.WriteModel(m);
        TestCase c;
        c.loads = {{2, {force, 0, 0, 0, 0, 0}}};
        f.WriteCase("1", c);
        f.WriteRunControl({"1"});
        f.WriteText("FRAME.UPT", "0\r\n1\r\n1E-6\r\n10\r\n");
        InProcessRun r;
        EXPECT_FALSE(r.RunAll(f)) << row.kind;
        std::size_t lines = 0;
        const std::string out = r.out.str();
        for (std::size_t at = out.find("Iteration No ="); at != std::string::npos;
             at = out.find("Iteration No =", at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, std::size_t(row.lines)) << row.kind << out;

        const ResultFile res = Result(f, "1", 2);
        EXPECT_NEAR(res.Disp(2, 1), row.u, 1e-6f * row.u) << row.kind;
        ASSERT_EQ(res.reactions.size(), 2u);
        EXPECT_NEAR(res.reactions[0].value[0], -force - row.reaction3, 1e-4f) << row.kind;
        EXPECT_NEAR(res.reactions[1].value[0], row.reaction3, 1e-4f) << row.kind;
        // The end forces follow the last pass: a slack member carries nothing.
        EXPECT_NEAR(res.Force(2, 1), -row.reaction3, 1e-4f) << row.kind;
    }
}

TEST(CaseLoop, ATensionOnlyCaseThatLeavesAMechanismIsNamedAndTheCasesAfterItAreSolved)
{
    // A bar 1-2 along X, node 1 fixed, node 2 free along X alone, the bar
    // tension-only. Case 1 pulls node 2 by F, case 2 pushes it, case 3 pulls
    // by 2F. Pushed, the bar goes slack on the second pass and nothing holds
    // node 2: case 2 is named with the member the pass left slack, and the
    // run goes on. Cases 1 and 3
    // stretch the bar by F L / EA and 2 F L / EA.
    const float force = 10, ea = 1000;
    TestModel m;
    m.nodes = {{0, 0, 0}, {1, 0, 0}};
    m.restraints = {{1}, {2, {0, 1, 1, 1, 1, 1}}};
    TestLine bar;
    bar.n1 = 1;
    bar.n2 = 2;
    bar.ea = ea;
    bar.kind = 11;
    m.lines = {bar};
    SolverFolder f;
    f.WriteModel(m);
    for (const auto& [label, fx] : {std::pair{"1", force}, {"2", -force}, {"3", 2 * force}}) {
        TestCase c;
        c.loads = {{2, {fx, 0, 0, 0, 0, 0}}};
        f.WriteCase(label, c);
    }
    f.WriteRunControl({"1", "2", "3"});
    f.WriteText("FRAME.UPT", "0\r\n1\r\n1E-6\r\n10\r\n");
    InProcessRun r;
    r.Start(f);
    const solver::CaseLoopOutcome outcome = solver::RunCaseLoop(*r.run, r.con);
    ASSERT_EQ(outcome.NotSolved.size(), 1u) << r.out.str() << r.err.str();
    EXPECT_EQ(outcome.NotSolved[0].first, "2");
    const std::string err = r.err.str();
    EXPECT_TRUE(Contains(err,
                         "** Load case 2 was not solved: pass 2 leaves the tension-only or "
                         "compression-only element 1 slack"))
        << err;
    EXPECT_TRUE(Contains(err, "and without them the structure is a mechanism")) << err;
    // A member slack on one pass is taken back once its elongation turns:
    // the text claims no more than what this pass left out.
    EXPECT_FALSE(Contains(err, "take none back")) << err;
    EXPECT_TRUE(Contains(err, "Node 2 in direction X")) << err;
    EXPECT_TRUE(Contains(err, " Load cases 1 and 3 solved; load case 2 not solved: a mechanism")) << err;
    // Two nodes, one element, two restraint entries.
    EXPECT_NEAR(ReadResultFile(f.ModelFile(".R1"), 2, 1, 2).Disp(2, 1), force / ea, 1e-6f * force / ea);
    EXPECT_FALSE(fs::exists(f.ModelFile(".R2")));
    EXPECT_NEAR(ReadResultFile(f.ModelFile(".R3"), 2, 1, 2).Disp(2, 1), 2 * force / ea, 1e-6f * force / ea);
}

TEST(CaseLoop, ReducedEquationsOfANonLinearRunAreNotReplayedByALinearOne)
{
    // A P-delta run that keeps .XF2 (matrix option 1) leaves the matrix of its
    // last pass, stiffened by the axial load. A later linear run with matrix
    // option 2 must not re-solve with it: it forms the model's own matrix and
    // equals a linear run in full.
    SolverFolder f;
    f.WriteModel(Column());
    f.WriteCase("1", Push(100));
    f.WriteText("FRAME.UPT", "1\r\n0\r\n1E-6\r\n20\r\n");
    f.WriteRunControl({"1"}, 0, 1);
    {
        InProcessRun pdelta;
        pdelta.RunAll(f);
    }
    ASSERT_TRUE(fs::exists(f.ModelFile(".XF2")));
    const ResultFile amplified = Result(f, "1");

    fs::remove(f.ModelFile(".UPT"));
    f.WriteRunControl({"1"}, 0, 2);
    InProcessRun reuse;
    reuse.RunAll(f);
    EXPECT_TRUE(Contains(reuse.out.str(), "REDUCED EQUATIONS DO NOT MATCH THIS MODEL: FULL SOLUTION"));
    const ResultFile again = Result(f, "1");

    f.WriteRunControl({"1"}, 0, 0);
    InProcessRun full;
    full.RunAll(f);
    const ResultFile linear = Result(f, "1");
    for (int n = 1; n <= 3; ++n) {
        for (int k = 1; k <= 6; ++k) {
            EXPECT_EQ(again.Disp(n, k), linear.Disp(n, k)) << n << " " << k;
        }
    }
    EXPECT_GT(amplified.Disp(3, 1), 1.01f * linear.Disp(3, 1));
}

TEST(IterationLine, FortranEditForms)
{
    struct Form {
        double x;
        int w, d;
        const char* text;
    };
    const Form forms[] = {
        {1.23, 10, 3, " 0.123E+01"}, {0.00123, 8, 3, ".123E-02"},   {0, 10, 3, " 0.000E+00"},
        {-0.5, 10, 3, "-0.500E+00"}, {9.9996, 10, 3, " 0.100E+02"}, {1e120, 10, 3, " 0.100+121"},
        {NAN, 8, 3, "     NaN"},     {INFINITY, 8, 3, "Infinity"},  {-1e-3, 9, 3, "-.100E-02"},
        {-1e-3, 8, 3, "********"},
    };
    for (const Form& f : forms) {
        EXPECT_EQ(solver::FortranE(f.x, f.w, f.d), f.text) << f.x << " in " << f.w;
    }
    solver::ConvergenceCheck c;
    c.MaxDisp = 1.5f;
    c.ConTol = 0.00025f;
    c.Converged = true;
    EXPECT_EQ(solver::IterationLine(3, c), "  Iteration No =  3  MaxDisp= 0.150E+01   ConTol=.250E-03   1");
}

// A stand-in for the pipe bend: its stiffness is that of a beam; its load
// mode gives -5 along Y at each end, its force mode an end-load vector of 1.
std::vector<std::pair<float, float>> g_bendValues;
void FakeBend(solver::ElementState& s, int mode, int p, const solver::ElementRecord& xe1,
              const solver::ElementRecord& xe2, solver::CaseVector& work)
{
    if (mode == 1) {
        g_bendValues.push_back({work(4), work(5)});
        s.BENDRES = {0, -5, 0, 0, 0, 0, 0, -5, 0, 0, 0, 0};
        return;
    }
    solver::BEAM(s, p, xe1, xe2, 0, 0, 0, 0);
    if (mode == 3) {
        s.BENDRES.fill(1.0);
    }
}

TEST(CaseLoop, BendPassAndBendEndForces)
{
    static const solver::ElementRoutines routines = [] {
        solver::ElementRoutines r = solver::StandardRoutines();
        r.BENDST = FakeBend;
        return r;
    }();
    const auto solve = [](bool bend, const TestCase& c) {
        SolverFolder f;
        TestModel m = Cantilever();
        if (bend) {
            m.lines[1].type = 2;
        }
        f.WriteModel(m);
        f.WriteCase("1", c);
        f.WriteRunControl({"1"});
        InProcessRun r;
        r.Start(f);
        r.run->Routines = &routines;
        solver::RunCaseLoop(*r.run, r.con);
        return std::pair{Result(f, "1"), testing_support::TempFolder::Read(f.ModelFile(".#1"))};
    };
    g_bendValues.clear();
    TestCase withBend = TipLoad(1);
    withBend.terms = {{}, {0, 0.5f, 2.0f, 0, 0}};  // element 2: thermal strain 0.5, pressure 2
    const auto [bent, title] = solve(true, withBend);
    TestCase asLoads = TipLoad(6);
    asLoads.loads.push_back({2, {0, -5, 0, 0, 0, 0}});
    const auto [plain, unused] = solve(false, asLoads);

    ASSERT_EQ(g_bendValues.size(), 1u);
    EXPECT_EQ(g_bendValues[0], (std::pair{0.5f, 2.0f}));
    // The bend's loads reach the solution and the totals.
    for (int k = 1; k <= 6; ++k) {
        EXPECT_FLOAT_EQ(bent.Disp(3, k), plain.Disp(3, k)) << k;
    }
    EXPECT_EQ(common::ListDirectedInput(title).ReadNumbers(3), (std::vector<double>{0, -11, 0}));
    // Its end forces are K u plus the end-load vector.
    for (int i = 1; i <= 12; ++i) {
        EXPECT_NEAR(bent.Force(2, i), plain.Force(2, i) + 1.0f, 1e-3f) << i;
    }
}

}  // namespace

namespace {

// Killed at any move of the commit that files a case's results, the earlier
// pair or the new one is in place after the next program that opens the
// results finishes the commit, and that program says which; nothing else is
// left behind.
TEST(CaseLoop, ResultsFilingKilledAtAnyMoveIsFinishedAndTold)
{
    for (const bool forces : {false, true}) {
        for (int kill = 1;; ++kill) {
            SCOPED_TRACE((forces ? "with member forces, killed at move " : "killed at move ") +
                         std::to_string(kill));
            SolverFolder f;
            f.WriteText("FRAME.R1", "old results");
            f.WriteText("FRAME.RAF1", "old forces");
            const auto run = std::make_unique<solver::SolverRun>();
            run->MODELPATH = f.ModelPath();
            const pid_t pid = ::fork();
            if (pid == 0) {
                f.WriteText("FRAME.~R1", "new results");
                if (forces) {
                    f.WriteText("FRAME.~RAF1", "new forces");
                }
                int moves = 0;
                solver::CommitCaseFiles(*run, "1", forces, [&] {
                    if (++moves == kill) {
                        ::raise(SIGKILL);
                    }
                });
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            const std::string told = model::FinishUnfinishedSave(f.ModelPath());
            const std::string results = testing_support::TempFolder::Read(f.ModelFile(".R1"));
            const bool hasForces = fs::exists(f.ModelFile(".RAF1"));
            const std::string forcesText = testing_support::TempFolder::Read(f.ModelFile(".RAF1"));
            if (results == "old results") {
                EXPECT_EQ(forcesText, "old forces");
                EXPECT_EQ(told.empty(), !WIFSIGNALED(status));
                if (WIFSIGNALED(status)) {
                    EXPECT_NE(told.find("results of the model " + f.ModelPath() + " was undone"),
                              std::string::npos)
                        << told;
                }
            } else {
                ASSERT_EQ(results, "new results");
                EXPECT_EQ(hasForces, forces);
                if (forces) {
                    EXPECT_EQ(forcesText, "new forces");
                }
                if (WIFSIGNALED(status)) {
                    EXPECT_NE(told.find("was completed"), std::string::npos) << told;
                }
            }
            for (const auto& e : fs::directory_iterator(fs::path(f.ModelPath()).parent_path())) {
                const std::string name = e.path().filename().string();
                EXPECT_EQ(name.find(".~"), std::string::npos) << name;
            }
            if (!WIFSIGNALED(status)) {
                EXPECT_EQ(results, "new results");
                break;
            }
        }
    }
}

}  // namespace
