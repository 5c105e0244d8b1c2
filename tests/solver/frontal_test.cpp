// The frontal solution through the solver's own chain: model files, start-up,
// model input, case loads, then FRONT with its reduced-equation file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "solver/driver/solver_main.h"
#include "solver/elements/solver_stop.h"
#include "solver_test_model.h"

namespace {

using namespace solver_testing;

// A cantilever of one beam along +X, fixed at node 1, loaded at node 2.
TestModel Cantilever(float len, float ea, float eiy, float eiz, float gj)
{
    TestModel m;
    m.nodes = {{0, 0, 0}, {len, 0, 0}};
    m.restraints = {{1}};
    TestLine beam;
    beam.n1 = 1;
    beam.n2 = 2;
    beam.ea = ea;
    beam.eiy = eiy;
    beam.eiz = eiz;
    beam.gj = gj;
    m.lines = {beam};
    return m;
}

// A small plane frame: a row of five nodes with two posts, fixed at the feet.
TestModel Portal()
{
    TestModel m;
    m.nodes = {{0, 0, 0}, {0, 3, 0}, {2, 3, 0}, {4, 3, 0}, {4, 0, 0}, {2, 3, 2}};
    m.restraints = {{1}, {5}};
    for (auto [a, b] : {std::pair<std::int16_t, std::int16_t>{1, 2}, {2, 3}, {3, 4}, {4, 5}, {3, 6}}) {
        TestLine l;
        l.n1 = a;
        l.n2 = b;
        l.angle = 10.0f * float(a);
        m.lines.push_back(l);
    }
    return m;
}

TEST(FrontalSolution, CantileverTipMatchesClosedForms)
{
    // Tip loads P along -Y and along Z, an axial pull and a torque on a
    // cantilever of length L: v = -P L^3 / (3 EIz), w = P L^3 / (3 EIy),
    // u = F L / EA, theta-x = T L / GJ, theta-z = -P L^2 / (2 EIz). The
    // member's stiff end connection (1e12) adds 3 EI / (1e12 L) to the
    // deflections, below 1e-10 here.
    const float len = 2.0f, ea = 5000, eiy = 7, eiz = 9, gj = 300;
    const float p = 12, q = 7, f = 40, t = 3;
    SolverFolder folder;
    folder.WriteModel(Cantilever(len, ea, eiy, eiz, gj));
    TestCase c;
    c.loads = {{2, {f, -p, q, t, 0, 0}}};
    folder.WriteCase("1", c);
    folder.WriteRunControl({"1"});

    InProcessRun r;
    r.Start(folder);
    const solver::CaseSolution s = r.Solve(1);

    const double l = len;
    const std::vector<double>& d = s.Displacements;
    ASSERT_EQ(d.size(), 12u);
    EXPECT_NEAR(d[6], f * l / ea, 1e-9 * f * l / ea);
    EXPECT_NEAR(d[7], -p * l * l * l / (3 * eiz), 1e-9 * p * l * l * l / (3 * eiz));
    EXPECT_NEAR(d[8], q * l * l * l / (3 * eiy), 1e-9 * q * l * l * l / (3 * eiy));
    EXPECT_NEAR(d[9], t * l / gj, 1e-9 * t * l / gj);
    EXPECT_NEAR(d[11], -p * l * l / (2 * eiz), 1e-9 * p * l * l / (2 * eiz));
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(d[std::size_t(k)], 0.0);
    }

    // The support holds the loads: reactions equal and opposite, with the
    // moment P L about Z.
    ASSERT_EQ(s.Reactions.size(), 1u);
    EXPECT_EQ(s.Reactions[0].Node, 1);
    const std::array<double, 6> expected{-f, p, -q, -t, q * l, p * l};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(s.Reactions[0].Value[std::size_t(k)], expected[std::size_t(k)], 1e-9 * 100) << k;
    }
    EXPECT_EQ(s.MaxFrontWidth, 12);
    EXPECT_EQ(s.Eliminated, 12);
    EXPECT_TRUE(Contains(r.out.str(), solver::ConsoleText("MAXIMUM MODEL FRONT WIDTH=", 12)));

    // .~T3: one record per restrained node, Long node and NDOF singles.
    r.run->T3.Rewind();
    std::vector<std::uint8_t> rec;
    ASSERT_TRUE(r.run->T3.ReadRecord(rec));
    ASSERT_EQ(rec.size(), 4u + 6 * 4);
    std::int32_t node = 0;
    float fy = 0;
    std::memcpy(&node, rec.data(), 4);
    std::memcpy(&fy, rec.data() + 8, 4);
    EXPECT_EQ(node, 1);
    EXPECT_FLOAT_EQ(fy, p);
    EXPECT_FALSE(r.run->T3.ReadRecord(rec));
}

TEST(FrontalSolution, ResolutionEqualsFullSolution)
{
    SolverFolder folder;
    folder.WriteModel(Portal());
    TestCase first, second;
    first.loads = {{3, {0, -10, 0, 0, 0, 0}}, {6, {1, 0, 2, 0, 0, 0}}};
    second.loads = {{2, {5, 0, 0, 0, 0, 1}}, {6, {0, 0, -3, 0.5f, 0, 0}}};
    second.accel = {0.1f, -0.2f, 0};
    second.loads.push_back({4, {}, 2.0f});
    folder.WriteCase("1", first);
    folder.WriteCase("2", second);

    // Case 2 re-solved with the reduced equations of case 1 ...
    folder.WriteRunControl({"1", "2"});
    InProcessRun both;
    both.Start(folder);
    both.Solve(1);
    const solver::CaseSolution again = both.Solve(2);
    EXPECT_FALSE(again.Refactored);
    EXPECT_FALSE(Contains(both.out.str().substr(both.out.str().find("MAXIMUM") + 1), "MAXIMUM"))
        << "a re-solution reports no front width";

    // ... equals case 2 solved in full.
    folder.WriteRunControl({"2"});
    InProcessRun alone;
    alone.Start(folder);
    const solver::CaseSolution full = alone.Solve(1);
    EXPECT_EQ(again.Displacements, full.Displacements);
    ASSERT_EQ(again.Reactions.size(), full.Reactions.size());
    for (std::size_t i = 0; i < full.Reactions.size(); ++i) {
        EXPECT_EQ(again.Reactions[i].Node, full.Reactions[i].Node);
        EXPECT_EQ(again.Reactions[i].Value, full.Reactions[i].Value);
    }
    EXPECT_NE(full.Displacements[std::size_t(6 * 2 + 2)], 0.0);
}

TEST(FrontalSolution, ResolutionAgainstAnotherRestraintPatternRefactors)
{
    // Case 2 prescribes a displacement at a free node, which restrains it:
    // the reduced equations of case 1 no longer fit and case 2 is solved in
    // full, as a run of case 2 alone would solve it.
    SolverFolder folder;
    folder.WriteModel(Portal());
    TestCase first, second;
    first.loads = {{3, {0, -10, 0, 0, 0, 0}}};
    second.loads = {{3, {0, -10, 0, 0, 0, 0}}};
    second.prescribed = {{6, {0, 0, 0.01f, 0, 0, 0}}};
    folder.WriteCase("1", first);
    folder.WriteCase("2", second);
    folder.WriteRunControl({"1", "2"});
    InProcessRun both;
    both.Start(folder);
    both.Solve(1);
    const solver::CaseSolution second2 = both.Solve(2);
    EXPECT_TRUE(second2.Refactored);
    EXPECT_TRUE(Contains(both.out.str(), "REDUCED EQUATIONS DO NOT MATCH THIS MODEL"));
    EXPECT_DOUBLE_EQ(second2.Displacements[std::size_t(6 * 5 + 2)], double(0.01f));

    folder.WriteRunControl({"2"});
    InProcessRun alone;
    alone.Start(folder);
    const solver::CaseSolution full = alone.Solve(1);
    EXPECT_EQ(second2.Displacements, full.Displacements);
}

TEST(FrontalSolution, KeptReducedEquationsServeALaterRunOfTheSameModelOnly)
{
    SolverFolder folder;
    TestModel m = Portal();
    folder.WriteModel(m);
    TestCase c;
    c.loads = {{3, {0, -10, 0, 0, 0, 0}}};
    folder.WriteCase("1", c);
    folder.WriteRunControl({"1"}, 0, 1);
    solver::CaseSolution full;
    {
        InProcessRun first;
        first.Start(folder);
        full = first.Solve(1);
        solver::EndCaseScratch(*first.run);
        solver::EndRunFiles(*first.run);
    }
    ASSERT_TRUE(fs::exists(folder.ModelFile(".XF2")));

    // Re-solution mode with the kept .XF2: no matrix is formed.
    {
        InProcessRun later;
        later.Start(folder);
        const solver::CaseSolution s = later.Solve(2);
        EXPECT_FALSE(s.Refactored);
        EXPECT_EQ(s.Displacements, full.Displacements);
    }

    // The same file against a stiffer member: it is formed again.
    m.lines[2].eiz = 400;
    folder.WriteModel(m);
    {
        InProcessRun changed;
        changed.Start(folder);
        const solver::CaseSolution s = changed.Solve(2);
        EXPECT_TRUE(s.Refactored);
        EXPECT_NE(s.Displacements, full.Displacements);
    }

    // No .XF2 at all: formed too.
    fs::remove(folder.ModelFile(".XF2"));
    {
        InProcessRun none;
        none.Start(folder);
        EXPECT_TRUE(none.Solve(2).Refactored);
    }
}

TEST(FrontalSolution, FrontWiderThanTheLimitStopsWithStatus)
{
    // A beam brings 12 freedoms; with a width of 5 reaching slot 5 stops the
    // run at the first element.
    SolverFolder folder;
    folder.WriteModel(Cantilever(2, 100, 10, 10, 10));
    folder.WriteCase("1", {});
    folder.WriteRunControl({"1"});
    folder.WriteModuleLimits(5);

    std::ostringstream out, err;
    std::istringstream in;
    solver::Console con(out, err, in, false);
    solver::SolverEnvironment env;
    env.userFolder = folder.User().string();
    EXPECT_EQ(solver::SOLVMAIN(env, con), 1);
    EXPECT_TRUE(Contains(err.str(), "**** ERROR *****  Soln Terminated.\n"));
    EXPECT_TRUE(Contains(err.str(), "Model wavefront too large: Try Wavefront Optimiser\n"));
    EXPECT_TRUE(Contains(err.str(), solver::ConsoleText("Maximum width is ", 5)));
    EXPECT_FALSE(Contains(out.str(), "Hit Return")) << "no pause without a terminal";
    EXPECT_FALSE(fs::exists(folder.ModelFile(".R1")));

    // A person at the console is asked to acknowledge.
    std::ostringstream out2, err2;
    std::istringstream enter("\n");
    solver::Console person(out2, err2, enter, true);
    EXPECT_EQ(solver::SOLVMAIN(env, person), 1);
    EXPECT_TRUE(Contains(out2.str(), " Hit Return\n"));
}

TEST(FrontalSolution, MechanismsStopWithTheSingularMessage)
{
    struct Row {
        const char* what;
        TestModel model;
        std::int32_t element;  // element named after "Possibly El"
    };
    // Two members without torsional stiffness, processed in the order 2, 1:
    // the twist of node 2 has no stiffness and leaves the front with element 1.
    TestModel noTorsion;
    noTorsion.nodes = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
    noTorsion.restraints = {{1}, {3}};
    for (auto [a, b] : {std::pair<std::int16_t, std::int16_t>{1, 2}, {2, 3}}) {
        TestLine l;
        l.n1 = a;
        l.n2 = b;
        l.gj = 0;
        noTorsion.lines.push_back(l);
    }
    noTorsion.order = {2, 1};
    // A member of zero length has stiffness terms that are not numbers.
    TestModel zeroLength = Cantilever(2, 100, 10, 10, 10);
    zeroLength.nodes[1] = zeroLength.nodes[0];

    for (const Row& row : {Row{"no torsion", noTorsion, 1}, Row{"zero length", zeroLength, 1}}) {
        SolverFolder folder;
        folder.WriteModel(row.model);
        folder.WriteCase("1", {});
        folder.WriteRunControl({"1"});
        InProcessRun r;
        r.Start(folder);
        try {
            r.Solve(1);
            ADD_FAILURE() << row.what << ": solved";
        } catch (const solver::SolverStop& stop) {
            const std::vector<std::string>& lines = stop.Lines();
            ASSERT_GE(lines.size(), 5u);
            EXPECT_EQ(lines[1], " **** ERROR *****  Soln Terminated.   Model not completly") << row.what;
            EXPECT_EQ(lines[2], " connected or correctly restrained: Check Restraints ");
            EXPECT_EQ(lines[3], solver::ConsoleText("Possibly El ", row.element)) << row.what;
        }
        for (std::int32_t p = 1; p <= r.run->NELEM; ++p) {
            for (int s = 1; s <= 10; ++s) {
                EXPECT_GE(r.run->el.ELNODE(p, s), 0) << "marks left after the stop";
            }
        }
    }
}

TEST(FrontalSolution, RestraintsAndUnusedNodes)
{
    // Node 1 stands in two restraint entries; node 4 in an entry of zero
    // codes; node 3 belongs to no element and takes a prescribed value. The
    // member has no torsional stiffness and both twists are restrained (node
    // 2 by a prescribed rotation): a restrained zero pivot is no error.
    TestModel m = Cantilever(2, 100, 10, 10, 0);
    m.nodes.push_back({5, 5, 5});
    m.nodes.push_back({6, 6, 6});
    // Of two entries of one node the later one governs.
    m.restraints = {{1, {0, 0, 0, 0, 0, 1}}, {1, {1, 1, 1, 1, 1, 1}}, {4, {0, 0, 0, 0, 0, 0}}};
    SolverFolder folder;
    folder.WriteModel(m);
    TestCase c;
    c.loads = {{2, {0, -1, 0, 0, 0, 0}}};
    c.prescribed = {{3, {0.5f, 0, 0, 0, 0, 0}}, {2, {0, 0, 0, 0.25f, 0, 0}}};
    folder.WriteCase("1", c);
    folder.WriteRunControl({"1"});
    InProcessRun r;
    r.Start(folder);
    const solver::CaseSolution s = r.Solve(1);

    // One record per node with a positive code: 1, 2 and 3.
    ASSERT_EQ(s.Reactions.size(), 3u);
    EXPECT_EQ(s.Reactions[0].Node, 1);
    EXPECT_EQ(s.Reactions[1].Node, 2);
    EXPECT_EQ(s.Reactions[2].Node, 3);
    // Node 3: no element, so no displacement; its record holds the value.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(s.Displacements[std::size_t(12 + k)], 0.0);
    }
    EXPECT_EQ(s.Reactions[2].Value[0], 0.5);
    EXPECT_EQ(s.Displacements[9], 0.25);
    EXPECT_EQ(s.Reactions[1].Value[3], 0.0);
    EXPECT_EQ(s.Reactions[0].Value[3], 0.0);
    EXPECT_NEAR(s.Displacements[7], -8.0 / 30, 1e-9);
    EXPECT_NEAR(s.Reactions[0].Value[1], 1.0, 1e-12);
}

// A spring couple of this test: stiffness 50 along each translation between
// its two nodes (the couple routine proper comes with its own family).
void TestCoupleStiffness(solver::ElementState& s, int, const solver::ElementRecord&,
                         const solver::ElementRecord&, std::int32_t, std::int32_t)
{
    for (int k = 1; k <= 3; ++k) {
        s.ESTIF(k, k) = s.ESTIF(6 + k, 6 + k) = 50;
        s.ESTIF(k, 6 + k) = s.ESTIF(6 + k, k) = -50;
    }
    for (int k = 4; k <= 6; ++k) {
        s.ESTIF(k, k) = s.ESTIF(6 + k, 6 + k) = 1;
    }
}

TEST(FrontalSolution, LineElementsAndCouplesBringOnlyTheirEndsIntoTheFront)
{
    // Beams 1-2 and 2-3 name node 4 as their orientation node, a couple 3-5
    // names it too, and an element of three nodes (a type with no stiffness)
    // gives the model three node slots. Node 4 carries no stiffness: it must
    // neither widen the front nor stay in it.
    TestModel m;
    m.nodes = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {2, 5, 0}, {4, 0, 1}};
    m.restraints = {{1}};
    for (auto [a, b] : {std::pair<std::int16_t, std::int16_t>{1, 2}, {2, 3}}) {
        TestLine l;
        l.n1 = a;
        l.n2 = b;
        l.n3 = 4;
        m.lines.push_back(l);
    }
    m.continua = {{35, {1, 2, 3}}};
    m.couples = {{3, 5, 4, 0, {}}};
    m.restraints.push_back({5});
    SolverFolder folder;
    folder.WriteModel(m);
    TestCase c;
    c.loads = {{3, {0, -1, 0, 0, 0, 0}}};
    folder.WriteCase("1", c);
    folder.WriteRunControl({"1"});

    InProcessRun r;
    r.Start(folder);
    ASSERT_EQ(r.run->el.MAXNN, 3);
    solver::ElementRoutines routines = solver::StandardRoutines();
    routines.LINEX = TestCoupleStiffness;
    r.run->Routines = &routines;
    const solver::CaseSolution s = r.Solve(1);
    // Positions: beam 1-2 (12), beam 2-3 (18), the 3-node element (18), the
    // couple 3-5 (node 3 still in, node 5 joins: 18).
    EXPECT_EQ(s.MaxFrontWidth, 18);
    EXPECT_EQ(s.Eliminated, 24);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(s.Displacements[std::size_t(18 + k)], 0.0);
    }
    EXPECT_LT(s.Displacements[13], 0.0);
}

TEST(FrontalSolution, CoincidentEndsAreSkippedButGroundCouplesAreFormed)
{
    // Element 2 joins node 2 to itself: no stiffness, no load, no say in the
    // last appearances; the model solves as if it were not there. The couple
    // 2-2 is a spring to ground and is formed.
    TestModel without = Cantilever(2, 100, 10, 10, 10);
    without.couples = {{2, 2, 0, 0, {}}};
    TestModel with = without;
    TestLine self;
    self.n1 = 2;
    self.n2 = 2;
    with.lines.push_back(self);
    with.order = {2, 1, 3};

    static int calls = 0;
    solver::ElementRoutines routines = solver::StandardRoutines();
    routines.LINEX = [](solver::ElementState& s, int p, const solver::ElementRecord& a,
                        const solver::ElementRecord& b, std::int32_t i, std::int32_t t) {
        ++calls;
        TestCoupleStiffness(s, p, a, b, i, t);
    };
    std::vector<std::vector<double>> results;
    for (const TestModel& m : {with, without}) {
        SolverFolder folder;
        folder.WriteModel(m);
        TestCase c;
        c.loads = {{2, {0, -1, 0, 0, 0, 0}}};
        folder.WriteCase("1", c);
        folder.WriteRunControl({"1"});
        InProcessRun r;
        r.Start(folder);
        r.run->Routines = &routines;
        calls = 0;
        const solver::CaseSolution s = r.Solve(1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(s.Eliminated, 12);
        results.push_back(s.Displacements);
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_LT(results[0][7], 0.0);
}

}  // namespace
