// The verification matrix of the element library: one row per cell of element
// type x end condition x load kind x option, each taken through the whole
// chain (definition, load case, preparation, solver) and held against its
// closed form with the tolerance the row states, or against the refusal
// that names the combination the chain cannot take.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "chain_fixture.h"
#include "common/prepared_loads.h"
#include "common/result_header.h"
#include "solver/driver/solver_main.h"

namespace verification_matrix {
namespace {

using namespace chain_testing;
using result_testing::ResultFile;

// One section and one material for the beams: E = 2E+11, A = 0.01, Iy = Iz
// = 1E-05, J = 2E-05, so EI = 2E+06 in both planes and EA = 2E+09; the
// expansion coefficient is 1.2E-05. The pipe: outside diameter D = 0.3,
// A = 0.009, I = 1E-04 (EI = 2E+07).
constexpr double kEI = 2e6, kEA = 2e9, kAlpha = 1.2e-5;
constexpr double kPipeD = 0.3, kPipeEI = 2e7;
const char* const kBeamSection = "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,.01,1E-05,1E-05,2E-05\r\n";
const char* const kPipeSection = "GTAB1,1,1,USD,-1,O, 0, 0\r\nGTAB2,1,.3,.01,.009,1E-04,1E-04,2E-04\r\n";
// The non-linear options: P-delta on, 30 iterations.
const char* const kPDelta = "1\r\n0\r\n1E-05\r\n30\r\n";
const char* const kMaterial = "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n";

std::string Model(const std::string& section, const std::vector<std::string>& records)
{
    std::string t = Text({"REFORMAT", "NAME,matrix", "TITLE,Verification matrix", "UNIT,S.I. (m_kg_N_s)"});
    t += section;
    t += kMaterial;
    for (const std::string& r : records) {
        t += r + "\r\n";
    }
    return t + Text({"END OF DATA"});
}

// A line element record: label, nodes, section and material 1, the release
// codes about local z and y, the type.
std::string Element(int e, int a, int b, int relZ, int relY, int type)
{
    return "E," + std::to_string(e) + "," + std::to_string(a) + "," + std::to_string(b) + ",0,0,1,1," +
           std::to_string(relZ) + "," + std::to_string(relY) + ",0," + std::to_string(type);
}

// A span of 4 m along X in two elements, nodes 1 (0), 2 (2), 3 (4), both end
// nodes held in all six freedoms; `released` releases both bending
// rotations of the elements at the supports (element 1 at end 1, element 2
// at end 2), so that the span is simply supported.
std::string Span(const std::string& section, int type, bool released)
{
    const int r1 = released ? 1 : 0, r2 = released ? 2 : 0;
    return Model(section, {"N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "REST,1,1,1,1,1,1,1", "REST,3,1,1,1,1,1,1",
                           Element(1, 1, 2, r1, r1, type), Element(2, 2, 3, r2, r2, type)});
}

// The span of Span, released at its supports, with node 3 free along X so
// that an axial load acts on it.
std::string RollerSpan(int type)
{
    return Model(kBeamSection,
                 {"N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "REST,1,1,1,1,1,1,1", "REST,3,0,1,1,1,1,1",
                  Element(1, 1, 2, 1, 1, type), Element(2, 2, 3, 2, 2, type)});
}

// A cantilever of 2 m along X in two elements from node 1 (held) to node 3.
std::string Cantilever(const std::string& section, int type)
{
    return Model(section, {"N,1,0,0,0", "N,2,1,0,0", "N,3,2,0,0", "REST,1,1,1,1,1,1,1",
                           Element(1, 1, 2, 0, 0, type), Element(2, 2, 3, 0, 0, type)});
}

// A quarter bend of radius 2 (type 3, about its centre node 3) from node 1
// (held) to node 2.
std::string QuarterBend()
{
    return Model(kPipeSection, {"N,1,0,0,0", "N,2,2,2,0", "N,3,0,2,0", "REST,1,1,1,1,1,1,1",
                                "E,1,1,2,3,0,1,1,0,0,0,3,0,2"});
}

// One element with a node list of `type` on the corners of the unit cube
// (nodes 1 to 8, z = 0 then z = 1), the first `count` of them.
std::string Block(int type, int count)
{
    std::vector<std::string> records = {"N,1,0,0,0", "N,2,1,0,0", "N,3,1,1,0", "N,4,0,1,0",
                                        "N,5,0,0,1", "N,6,1,0,1", "N,7,1,1,1", "N,8,0,1,1"};
    std::string s = "S,1," + std::to_string(type) + "," + std::to_string(count);
    for (int n = 1; n <= count; ++n) {
        s += "," + std::to_string(n);
    }
    records.push_back(s + ",1,1");
    return Model(kBeamSection, records);
}

// A column of 2 m along Y in two elements from node 1 (held) to node 3.
std::string Column(int type)
{
    return Model(kBeamSection, {"N,1,0,0,0", "N,2,0,1,0", "N,3,0,2,0", "REST,1,1,1,1,1,1,1",
                                Element(1, 1, 2, 0, 0, type), Element(2, 2, 3, 0, 0, type)});
}

// The portal of one bay: columns 1-2 and 4-3, h = 4 m, fixed at their feet;
// the beam 2-5-3, L = 6 m, in two halves, pinned to both columns when
// `released`.
std::string Portal(int type, bool released)
{
    const int r1 = released ? 1 : 0, r2 = released ? 2 : 0;
    return Model(kBeamSection,
                 {"N,1,0,0,0", "N,2,0,4,0", "N,3,6,4,0", "N,4,6,0,0", "N,5,3,4,0", "REST,1,1,1,1,1,1,1",
                  "REST,4,1,1,1,1,1,1", Element(1, 1, 2, 0, 0, type), Element(2, 2, 5, r1, 0, type),
                  Element(3, 5, 3, r2, 0, type), Element(4, 4, 3, 0, 0, type)});
}

// What a row expects: a figure of the result file, or that a program of the
// chain ends with `status` and names every text of `names` in its output.
// Rerun: the case prepared and solved linear first, then solved again with
// the row's options, which leave it without a solution: the second run ends
// with `status` and no results file stands under the case's name.
enum class Stage { Result, Define, Prepare, Rerun };

struct Cell {
    std::string id;      // the test's name
    std::string cell;    // element type | end condition | load kind | option
    std::string source;  // the closed form and where it comes from
    std::string mdl;
    std::vector<std::string> loads;  // the records of load case 1
    std::string options;             // <model>.UPT; empty: linear
    Stage stage = Stage::Result;
    std::function<double(const ResultFile&)> observed;
    double expected = 0;
    double tolerance = 0;  // absolute
    int status = 0;
    std::vector<std::string> names;
};

// A cell names itself in the test's output by its place in the matrix.
void PrintTo(const Cell& c, std::ostream* os)
{
    *os << c.cell;
}

// Reaction component k (1..6) of the restraint entry i (0-based).
std::function<double(const ResultFile&)> Reaction(std::size_t i, int k)
{
    return [=](const ResultFile& r) { return double(r.reactions.at(i).value[std::size_t(k - 1)]); };
}
std::function<double(const ResultFile&)> Force(int element, int i)
{
    return [=](const ResultFile& r) { return double(r.Force(element, i)); };
}
std::function<double(const ResultFile&)> Disp(int node, int k)
{
    return [=](const ResultFile& r) { return double(r.Disp(node, k)); };
}

// A cell held against a figure of the result file of a linear run.
Cell Figure(std::string id, std::string cell, std::string source, std::string mdl,
            std::vector<std::string> loads, std::function<double(const ResultFile&)> observed,
            double expected, double tolerance)
{
    Cell c{std::move(id), std::move(cell), std::move(source), std::move(mdl), std::move(loads)};
    c.observed = std::move(observed);
    c.expected = expected;
    c.tolerance = tolerance;
    return c;
}

// A cell refused by a program of the chain: it ends with `status` and names
// every text of `names` (a load line as the case file holds it after the
// merge, its fields after a comma and a blank).
Cell Refusal(std::string id, std::string cell, std::string source, Stage stage, std::string mdl,
             std::vector<std::string> loads, int status, std::vector<std::string> names)
{
    Cell c{std::move(id), std::move(cell), std::move(source), std::move(mdl), std::move(loads)};
    c.stage = stage;
    c.status = status;
    c.names = std::move(names);
    return c;
}

std::vector<Cell> Cells()
{
    const double q = 1000, span = 4;
    const double simple = 5 * q * std::pow(span, 4) / (384 * kEI);  // 1.6667E-03
    const double h = 4, hh = 10000;
    std::vector<Cell> cells;

    // ---- end releases ---------------------------------------------------------------
    const std::vector<std::string> udlY = {"UDL,1,0,-1000,0,1", "UDL,2,0,-1000,0,1"};
    const std::vector<std::string> udlZ = {"UDL,1,0,0,-1000,1", "UDL,2,0,0,-1000,1"};
    struct SpanFigure {
        const char* id;
        const char* load;
        const std::vector<std::string>* loads;
        std::function<double(const ResultFile&)> observed;
        double expected, tolerance;
    };
    const SpanFigure spanFigures[] = {
        {"UdlYMidSpan", "UDL local y", &udlY, Disp(2, 2), -simple, 1e-4 * simple},
        {"UdlYSupportMoment", "UDL local y", &udlY, Reaction(0, 6), 0, 1e-4 * q * span * span / 8},
        {"UdlYSupportShear", "UDL local y", &udlY, Reaction(0, 2), q * span / 2, 1e-4 * q * span / 2},
        {"UdlZMidSpan", "UDL local z", &udlZ, Disp(2, 3), -simple, 1e-4 * simple},
    };
    // The portal's beam is a link of stiffness EA / L between the column tops,
    // each column a cantilever of stiffness k = 3 EI / h^3: the far column
    // carries F = H / (2 + k L / EA) and sways F / k.
    const double k = 3 * kEI / (h * h * h), len = 6;
    const double far = hh / (2 + k * len / kEA) / k;  // 5.33258E-02
    for (int type : {0, 1}) {
        const std::string t = std::to_string(type);
        for (const SpanFigure& f : spanFigures) {
            cells.push_back(Figure(
                "Type" + t + "PinnedByReleases" + f.id,
                "type " + t + " | ends pinned by releases | " + f.load + " | linear",
                "simply supported beam under a uniform load q, span L: mid-span 5 q L^4 / (384 EI), end "
                "moments 0, end shears q L / 2 (any table of beam formulas); tolerance 1E-4 relative",
                Span(kBeamSection, type, true), *f.loads, f.observed, f.expected, f.tolerance));
        }
        cells.push_back(Figure(
            "Type" + t + "PortalBeamPinnedSideLoadSway",
            "type " + t + " | portal, beam pinned to both columns | nodal side load | linear",
            "each column a cantilever of stiffness k = 3 EI / h^3 (the tip deflection of a cantilever) "
            "joined "
            "by the pinned beam, a link of stiffness EA / L: the far column takes F = H / (2 + k L / EA) and "
            "sways F / k (statics); tolerance 1E-4 relative",
            Portal(type, true), {"NF,2,10000,0,0,0,0,0,0"}, Disp(3, 1), far, 1e-4 * far));
    }

    // ---- end releases under an axial force ---------------------------------------------
    {
        // Timoshenko and Gere, Theory of Elastic Stability 1.12: a simply
        // supported beam-column under q and P deflects at mid-span by
        // 5 q L^4 / (384 EI) x 12 (2 sec u - 2 - u^2) / (5 u^4), u = (L/2)
        // sqrt(P / EI).
        const double pcr = M_PI * M_PI * kEI / (span * span), p = 0.3 * pcr;
        const double u = span / 2 * std::sqrt(p / kEI);
        const double column = simple * 12 * (2 / std::cos(u) - 2 - u * u) / (5 * std::pow(u, 4));
        for (int type : {0, 1}) {
            const std::string t = std::to_string(type);
            Cell c =
                Figure("Type" + t + "PinnedByReleasesUdlAndAxialPDeltaMidSpan",
                       "type " + t +
                           " | ends pinned by releases | UDL local y and axial load 0.3 Pcr | "
                           "P-delta",
                       "beam-column of Timoshenko and Gere (1.12): mid-span 5 q L^4 / (384 EI) x 12 (2 sec "
                       "u - 2 - u^2) / (5 u^4); tolerance 1 % (two elements, the member loads' fixed-end "
                       "forces without the axial force's share)",
                       RollerSpan(type),
                       {"UDL,1,0,-1000,0,1", "UDL,2,0,-1000,0,1", "NF,3," + Decimal(-p) + ",0,0,0,0,0,0"},
                       Disp(2, 2), -column, 0.01 * column);
            c.options = kPDelta;
            cells.push_back(c);
        }
    }

    // ---- temperature difference across the member -------------------------------------
    // 30 on the surface on local +y, 10 on the other, about the ambient 20.
    const double dT = 20;
    const std::vector<std::string> gradient = {"AMBT,20", "TEPR,1,30,0,10,0", "TEPR,2,30,0,10,0"};
    const double rotation = kAlpha * dT * 2 / kPipeD;      // 1.6E-03
    const double moment = kPipeEI * kAlpha * dT / kPipeD;  // 16,000
    cells.push_back(Figure("Type0PipeCantileverGradientTipRotation",
                           "type 0 pipe | cantilever | TEPR temperature difference | linear",
                           "free curvature -alpha dT / D of a difference dT across the outside diameter D, "
                           "the hotter surface on local +y: tip rotation -alpha dT L / D (curvature times "
                           "length); tolerance 1E-4 relative",
                           Cantilever(kPipeSection, 0), gradient, Disp(3, 6), -rotation, 1e-4 * rotation));
    cells.push_back(Figure("Type0PipeBuiltInGradientEndMoment",
                           "type 0 pipe | built in at both ends | TEPR temperature difference | linear",
                           "the free curvature -alpha dT / D fully restrained by a constant sagging moment "
                           "EI alpha dT / D: the support at end 1 gives -EI alpha dT / D, nothing moves; "
                           "tolerance 1E-4 relative",
                           Span(kPipeSection, 0, false), gradient, Reaction(0, 6), -moment, 1e-4 * moment));
    const double own = kEI * kAlpha * dT / 0.2;
    cells.push_back(Figure("Type0StressPointSectionBuiltInGradientEndMoment",
                           "type 0 own section, stress points at y = +-0.1 | built in at both ends | TEPR "
                           "temperature difference | linear",
                           "as the pipe with the depth d = 0.2 the stress points span: -EI alpha dT / d at "
                           "the support of end 1; tolerance 1E-4 relative",
                           Span(std::string(kBeamSection) + "GTAB4,1,.1,0,-.1,0\r\n", 0, false), gradient,
                           Reaction(0, 6), -own, 1e-4 * own));
    cells.push_back(Refusal("Type0SectionWithoutDepthGradientNamedNotApplied",
                            "type 0 own section without stress points | built in at both ends | TEPR "
                            "temperature difference | linear",
                            "a section that gives no depth turns no difference into a curvature: the "
                            "preparation names the line not applied (the case's other load is applied)",
                            Stage::Prepare, Span(kBeamSection, 0, false),
                            {"AMBT,20", "TEPR,1,30,0,10,0", "NF,2,0,-1000,0,0,0,0,0"},
                            common::kLoadsNotAppliedStatus, {"TEPR,1, 30, 0, 10, 0 Not Applied"}));
    cells.push_back(Refusal("Type3BendGradientNamedNotApplied",
                            "type 3 pipe bend | one end held | TEPR temperature difference | linear",
                            "the bend takes its mean temperature and pressure but no difference across it: "
                            "the preparation names the line not applied (the case's other load is applied)",
                            Stage::Prepare, QuarterBend(),
                            {"AMBT,20", "TEPR,1,30,0,10,0", "NF,2,0,-1000,0,0,0,0,0"},
                            common::kLoadsNotAppliedStatus, {"TEPR,1, 30, 0, 10, 0 Not Applied"}));

    // ---- initial strain ------------------------------------------------------------
    const double eps = 1e-4, pressed = kEA * eps;  // 2E+05
    for (int type : {0, 1}) {
        const std::string t = std::to_string(type);
        Cell c = Figure("Type" + t + "BuiltInInitialStrainPDeltaEndForce",
                        "type " + t + " | built in at both ends | ESTR | P-delta",
                        "a member held at both ends with the initial strain eps: N = -EA eps, so the "
                        "force on the member at end 1 is +EA eps along x (statics); tolerance 1E-4 relative",
                        Span(kBeamSection, type, false), {"ESTR,1,1E-04", "ESTR,2,1E-04"}, Force(1, 1),
                        pressed, 1e-4 * pressed);
        c.options = kPDelta;
        cells.push_back(c);
    }

    // ---- results of a case without a converged solution -------------------------------
    {
        // A cantilever column under 4 Pcr: P-delta finds no solution.
        const double pcr = M_PI * M_PI * kEI / (4 * 2 * 2);  // 1.2337E+06
        Cell unstable = Refusal(
            "Type0ColumnAboveBucklingPDeltaLeavesNoResults",
            "type 0 | cantilever column | axial load 4 Pcr | P-delta after a linear run",
            "Euler: a cantilever buckles at Pcr = pi^2 EI / (4 L^2); above it the P-delta case has no "
            "solution, is named not solved, and the linear run's results of the case are removed",
            Stage::Rerun, Column(0), {"NF,3,1000," + Decimal(-4 * pcr) + ",0,0,0,0,0"},
            common::kCaseNotSolvedStatus,
            {"No results of the case are written; those of an earlier run are removed"});
        unstable.options = kPDelta;
        cells.push_back(unstable);
        // The least limit, two passes: the second changes the sway, so the case
        // stops at its limit unconverged, and its header says so.
        Cell limit = Figure(
            "Type0CantileverPDeltaIterationLimitHeader",
            "type 0 | cantilever | nodal side and axial load | P-delta, iteration limit 1 (two passes)",
            "the second pass adds the axial force's sway to the linear first, so it cannot meet the "
            "tolerance: stopped at its limit, the results file's header marks it (sixth value -3, 3 "
            "when converged)",
            Column(0), {"NF,3,1000,-1000,0,0,0,0,0"}, [](const ResultFile& r) { return double(r.header[5]); },
            common::kNotConvergedHeaderValue, 0);
        limit.options = "1\r\n0\r\n1E-05\r\n1\r\n";
        limit.status = solver::kNotConverged;
        cells.push_back(limit);
    }

    // ---- elements with a node list: node counts -----------------------------------------
    cells.push_back(Refusal("Type70With6NodesRefusedAtItsLine",
                            "type 70 with 6 nodes | - | - | definition language",
                            "the hexahedron's routine forms 8 nodes alone: the definition refuses the S "
                            "record naming the element and the count the type takes",
                            Stage::Define, Block(70, 6), {}, 1,
                            {"S,1,70,6", "element 1 of type 70 has 6 nodes: type 70 takes 8"}));
    return cells;
}

class VerificationMatrix : public testing::TestWithParam<Cell> {};

TEST_P(VerificationMatrix, SolvesToItsClosedFormOrIsRefusedNamingIt)
{
    const Cell& c = GetParam();
    SCOPED_TRACE(c.cell + ": " + c.source);
    Chain chain("matrix");
    const ProgramOutput defined = chain.Define(c.mdl);
    if (c.stage == Stage::Define) {
        EXPECT_EQ(defined.status, c.status) << defined.out << defined.err;
        for (const std::string& n : c.names) {
            EXPECT_NE((defined.out + defined.err).find(n), std::string::npos) << defined.out << defined.err;
        }
        return;
    }
    ASSERT_EQ(defined.status, 0) << defined.out << defined.err;
    ASSERT_EQ(chain.AddCase(1, CaseText(1, c.loads), "Verification load").status, 0);
    const bool rerun = c.stage == Stage::Rerun;
    if (!c.options.empty() && !rerun) {
        Chain::WriteText(chain.ModelFile(".UPT"), c.options);
    }
    const ProgramOutput prepared = chain.Prepare("1");
    if (c.stage == Stage::Prepare) {
        EXPECT_EQ(prepared.status, c.status) << prepared.out << prepared.err;
        for (const std::string& n : c.names) {
            EXPECT_NE((prepared.out + prepared.err).find(n), std::string::npos)
                << prepared.out << prepared.err;
        }
        return;
    }
    ASSERT_EQ(prepared.status, 0) << prepared.out << prepared.err;
    if (rerun) {
        ASSERT_EQ(chain.Solve().status, 0);
        ASSERT_TRUE(fs::exists(chain.ModelFile(".R1")));
        Chain::WriteText(chain.ModelFile(".UPT"), c.options);
    }
    const ProgramOutput solved = chain.Solve();
    if (rerun) {
        EXPECT_EQ(solved.status, c.status) << solved.out << solved.err;
        for (const std::string& n : c.names) {
            EXPECT_NE((solved.out + solved.err).find(n), std::string::npos) << solved.out << solved.err;
        }
        EXPECT_FALSE(fs::exists(chain.ModelFile(".R1"))) << "the linear run's results stand under case 1";
        return;
    }
    ASSERT_EQ(solved.status, c.status) << solved.out << solved.err;
    const double value = c.observed(chain.Result("1"));
    RecordProperty("obtained", Decimal(value));
    EXPECT_NEAR(value, c.expected, c.tolerance) << "expected " << c.expected << ", obtained " << value;
}

INSTANTIATE_TEST_SUITE_P(Cells, VerificationMatrix, testing::ValuesIn(Cells()),
                         [](const testing::TestParamInfo<Cell>& info) { return info.param.id; });

}  // namespace
}  // namespace verification_matrix
