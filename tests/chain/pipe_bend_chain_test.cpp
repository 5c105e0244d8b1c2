// Verification models of pipe bends through the whole chain, from the
// definition text to the result file: a quarter bend against the closed
// forms of a thin curved beam, the same arc built of straight elements, and
// heated and weighted pipe runs against calculations along their centre line.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "chain_fixture.h"
#include "common/prepared_loads.h"
#include "common/text.h"

namespace {

using namespace chain_testing;

#define EXPECT_REL(actual, expected, rel) EXPECT_NEAR((actual), (expected), (rel)*std::fabs(expected))

// The pipe: E = 2E+11, nu = 0.3 (G = E / 2.6), A = 0.009, I = 1E-04 about
// both axes, J = 2I, shear area 0.0045 both ways, density 7850, expansion
// 1.2E-05. Bend radius 2.
constexpr double kE = 2e11, kNu = 0.3, kA = 0.009, kI = 1e-4, kAs = 0.0045, kRho = 7850, kAlpha = 1.2e-5;
constexpr double kR = 2;
const double kBendEI = kE * kI, kBendEA = kE * kA, kBendGA = kE / (2 * (1 + kNu)) * kAs;

std::string PipeModel(const std::string& name, const std::vector<std::string>& records)
{
    std::string t = Text({"REFORMAT"});
    t += "NAME," + name + "\r\n";
    t += Text({"TITLE,Pipe verification model", "UNIT,S.I. (m_kg_N_s)", "GTAB1,1,1,USD,-1,O, 0, 0",
               "GTAB2,1,.3,.01,.009,1E-04,1E-04,2E-04", "GTAB3,1,.0045,.0045,0,0,0",
               "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08"});
    for (const std::string& r : records) {
        t += r + "\r\n";
    }
    return t + Text({"END OF DATA"});
}

std::string Node(int n, double x, double y)
{
    return "N," + std::to_string(n) + "," + Decimal(x) + "," + Decimal(y) + ",0";
}

// A bend element e from node a to node b about node c (type 2 corner, type 3
// centre), radius kR; a straight pipe of line type 0.
std::string BendRecord(int e, int a, int b, int c, int type)
{
    return "E," + std::to_string(e) + "," + std::to_string(a) + "," + std::to_string(b) + "," +
           std::to_string(c) + ",0,1,1,0,0,0," + std::to_string(type) + ",0," + Decimal(kR);
}
std::string PipeRecord(int e, int a, int b)
{
    return "E," + std::to_string(e) + "," + std::to_string(a) + "," + std::to_string(b) +
           ",0,0,1,1,0,0,0,0,0,0";
}

// The flexibility of the free end of a quarter bend clamped at the other, in
// the bend's frame (x the tangent at the clamp, y toward the centre), from
// the closed forms of the pipe bend: column 6 (in-plane moment) and column 3
// (out-of-plane force).
struct QuarterBend {
    double k = 1;  // flexibility factor dividing EI
    double ei() const { return kBendEI / k; }
    std::array<double, 3> Moment() const
    {
        return {-kR * kR / ei(), (M_PI / 2 - 1) * kR * kR / ei(), M_PI * kR / (2 * ei())};
    }
    std::array<double, 3> OutOfPlane() const
    {
        const double a = M_PI / 2, s = 1, c = 0, s2 = 0;
        const double g = (1 + kNu) * kR / ei(), bo = kR / ei(), sh = kR / kBendGA;
        return {g * kR * kR * (s2 - 8 * s + 6 * a) / 4 + bo * kR * kR * (2 * a - s2) / 4 + a * sh,
                (g + bo) * kR * (s - a * c) / 2, kR * (g * (2 - 2 * c - a * s) - bo * a * s) / 2};
    }
};

constexpr double kM = 1000, kFz = 500;
const char* const kEndLoad = "NF,2,0,0,500,0,0,1000,0";

void ExpectQuarterBend(const result_testing::ResultFile& r, int tip, const QuarterBend& b, double tol,
                       const std::string& what)
{
    const auto m = b.Moment();
    EXPECT_REL(r.Disp(tip, 1), m[0] * kM, tol) << what;
    EXPECT_REL(r.Disp(tip, 2), m[1] * kM, tol) << what;
    EXPECT_REL(r.Disp(tip, 6), m[2] * kM, tol) << what;
    const auto f = b.OutOfPlane();
    EXPECT_REL(r.Disp(tip, 3), f[0] * kFz, tol) << what;
    EXPECT_REL(r.Disp(tip, 4), f[1] * kFz, tol) << what;
    EXPECT_REL(r.Disp(tip, 5), f[2] * kFz, tol) << what;
}

TEST(PipeBendChain, QuarterBendUnderEndLoads)
{
    // A quarter bend of radius 2 from node 1 at the origin (tangent +X) to
    // node 2 at (2, 2, 0), clamped at node 1, under an in-plane end moment M
    // and an out-of-plane end force Fz. Source: Castigliano's theorem for a
    // quarter circle (Roark's Formulas for Stress and Strain, curved beams):
    // M gives (-R^2, (pi/2 - 1) R^2, pi R/2) M/EI exactly, no axial or shear
    // term entering; Fz gives the bend's out-of-plane flexibility column
    // (bending, torsion with GJ = EI/(1 + nu), shear). Corner node (type 2)
    // and centre node (type 3) alike; with a flexibility factor k on the
    // bend (PPARAM) the moment results grow k times. Tolerance 1E-5 relative.
    struct Row {
        int type;
        double k;
    };
    for (const Row& row : {Row{2, 1}, Row{3, 1}, Row{3, 2.5}}) {
        Chain chain("bend");
        std::vector<std::string> rec = {Node(1, 0, 0), Node(2, kR, kR),
                                        row.type == 2 ? Node(3, kR, 0) : Node(3, 0, kR), "REST,1,1,1,1,1,1,1",
                                        BendRecord(1, 1, 2, 3, row.type)};
        if (row.k != 1) {
            rec.push_back("PPARAM,1,1,3," + Decimal(row.k));
        }
        ASSERT_NO_FATAL_FAILURE(
            Analyse(chain, PipeModel("bend", rec), Text({"LCASE,1", kEndLoad, "END OF FILE"})));
        const result_testing::ResultFile r = chain.Result("1");
        const std::string what = "type " + std::to_string(row.type) + " k " + Decimal(row.k);
        const auto m = QuarterBend{row.k}.Moment();
        EXPECT_REL(r.Disp(2, 1), m[0] * kM, 1e-5) << what;
        EXPECT_REL(r.Disp(2, 2), m[1] * kM, 1e-5) << what;
        EXPECT_REL(r.Disp(2, 6), m[2] * kM, 1e-5) << what;
        if (row.k == 1) {
            ExpectQuarterBend(r, 2, QuarterBend{}, 1e-5, what);
        }
        // The clamp holds the end loads.
        EXPECT_REL(r.reactions.at(0).value[5], -(kM - kFz * 0), 1e-5) << what;
    }
}

TEST(PipeBendChain, ArcOfStraightElementsApproachesTheBend)
{
    // The same quarter arc built of 64 straight general line elements of the
    // same pipe, whose shear areas and GJ = G 2I = EI/(1 + nu) give them the
    // bend's section compliances: its tip follows the bend's closed forms
    // within 0.5%.
    const int n = 64;
    Chain chain("arc");
    std::vector<std::string> rec;
    for (int i = 0; i <= n; ++i) {
        const double t = M_PI / 2 * i / n;
        rec.push_back(Node(i + 1, kR * std::sin(t), kR * (1 - std::cos(t))));
    }
    rec.push_back("REST,1,1,1,1,1,1,1");
    for (int i = 1; i <= n; ++i) {
        rec.push_back(PipeRecord(i, i, i + 1));
    }
    const std::string load = "NF," + std::to_string(n + 1) + ",0,0,500,0,0,1000,0";
    ASSERT_NO_FATAL_FAILURE(Analyse(chain, PipeModel("arc", rec),
                                    TextOf({std::string("LCASE,1"), load, std::string("END OF FILE")})));
    ExpectQuarterBend(chain.Result("1"), n + 1, QuarterBend{}, 5e-3, "arc of line elements");
}

// The centre line of an L-shaped run anchored at both ends: a leg along +X
// from the origin to (a - R, 0), a quarter bend to (a, R), a leg along +Y to
// (a, b). Its in-plane flexibility at the far anchor with the near one
// clamped (x, y, theta-z), integrated by Simpson's rule along the legs and
// the arc from the axial, shear and bending compliances of the section.
struct LRun {
    double a = 6, b = 6;
    // Point, unit tangent and length element of parameter t in [0, 3): leg 1,
    // arc, leg 2.
    void At(double t, double& x, double& y, double& tx, double& ty, double& ds) const
    {
        if (t < 1) {
            x = (a - kR) * t, y = 0, tx = 1, ty = 0, ds = a - kR;
        } else if (t < 2) {
            const double th = M_PI / 2 * (t - 1);
            x = a - kR + kR * std::sin(th), y = kR * (1 - std::cos(th)), tx = std::cos(th), ty = std::sin(th);
            ds = kR * M_PI / 2;
        } else {
            x = a, y = kR + (b - kR) * (t - 2), tx = 0, ty = 1, ds = b - kR;
        }
    }
    std::array<std::array<double, 3>, 3> Flexibility() const
    {
        std::array<std::array<double, 3>, 3> f{};
        const int n = 600;  // per segment, even
        for (int seg = 0; seg < 3; ++seg) {
            for (int i = 0; i <= n; ++i) {
                const double t = seg + double(i) / n - (i == n ? 1e-12 : 0);
                const double w = (i == 0 || i == n) ? 1 : (i % 2 == 1 ? 4 : 2);
                double x, y, tx, ty, ds;
                At(t, x, y, tx, ty, ds);
                // Section forces (N, V, M) of unit loads Fx, Fy, Mz at (a, b).
                const std::array<std::array<double, 3>, 3> s = {
                    {{tx, -ty, -(b - y)}, {ty, tx, a - x}, {0, 0, 1}}};
                for (int p = 0; p < 3; ++p) {
                    for (int q = 0; q < 3; ++q) {
                        const double e = s[std::size_t(p)][0] * s[std::size_t(q)][0] / kBendEA +
                                         s[std::size_t(p)][1] * s[std::size_t(q)][1] / kBendGA +
                                         s[std::size_t(p)][2] * s[std::size_t(q)][2] / kBendEI;
                        f[std::size_t(p)][std::size_t(q)] += w * e * ds / (3.0 * n);
                    }
                }
            }
        }
        return f;
    }
    // The forces of the anchor at (a, b) on the run that undo the free
    // displacement d there: F r = -d.
    std::array<double, 3> AnchorForces(const std::array<double, 3>& d) const
    {
        auto f = Flexibility();
        // Gauss-Jordan on the 3 x 3 system.
        std::array<double, 3> r{-d[0], -d[1], -d[2]};
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < 3; ++i) {
                if (i == k) {
                    continue;
                }
                const double m = f[std::size_t(i)][std::size_t(k)] / f[std::size_t(k)][std::size_t(k)];
                for (int j = 0; j < 3; ++j) {
                    f[std::size_t(i)][std::size_t(j)] -= m * f[std::size_t(k)][std::size_t(j)];
                }
                r[std::size_t(i)] -= m * r[std::size_t(k)];
            }
        }
        for (int k = 0; k < 3; ++k) {
            r[std::size_t(k)] /= f[std::size_t(k)][std::size_t(k)];
        }
        return r;
    }
    // Nodes 1 (anchor), 2, 3 (bend ends), 4 (anchor), 5 (bend centre);
    // elements 1 (leg), 2 (bend), 3 (leg).
    std::vector<std::string> Records() const
    {
        return {Node(1, 0, 0),        Node(2, a - kR, 0),  Node(3, a, kR),
                Node(4, a, b),        Node(5, a - kR, kR), "REST,1,1,1,1,1,1,1",
                "REST,4,1,1,1,1,1,1", PipeRecord(1, 1, 2), BendRecord(2, 2, 3, 5, 3),
                PipeRecord(3, 3, 4)};
    }
};

TEST(PipeBendChain, HeatedLShapedRunAgainstTheElasticCentre)
{
    // The run heated by 100 degrees above ambient: its free expansion moves
    // the far anchor by alpha dT (a, b, 0); the anchors' forces undo it.
    // Source: the elastic-centre (flexibility) method of pipe stress
    // analysis, the flexibility integrated along the centre line in this
    // test. Tolerance 0.5%.
    const LRun run;
    Chain chain("lrun");
    ASSERT_NO_FATAL_FAILURE(Analyse(chain, PipeModel("lrun", run.Records()),
                                    Text({"LCASE,1", "TEPR,1, 120, 0, 120, 0", "TEPR,2, 120, 0, 120, 0",
                                          "TEPR,3, 120, 0, 120, 0", "AMBT,20", "END OF FILE"})));
    const double dt = 100;
    const auto f = run.AnchorForces({kAlpha * dt * run.a, kAlpha * dt * run.b, 0});
    const result_testing::ResultFile r = chain.Result("1");
    ASSERT_EQ(r.reactions.size(), 2u);
    const auto& far = r.reactions[1].value;
    const auto& near = r.reactions[0].value;
    const double scale = std::max(std::fabs(f[0]), std::fabs(f[1]));
    EXPECT_NEAR(far[0], f[0], 5e-3 * scale);
    EXPECT_NEAR(far[1], f[1], 5e-3 * scale);
    EXPECT_REL(far[5], f[2], 5e-3);
    // The near anchor balances the far one.
    EXPECT_NEAR(near[0], -f[0], 5e-3 * scale);
    EXPECT_NEAR(near[1], -f[1], 5e-3 * scale);
    EXPECT_REL(near[5], -f[2] - (run.a * f[1] - run.b * f[0]), 5e-3);
}

// An element whose temperature no record gives stands at the ambient: the
// run's legs given the ambient temperature, the bend given none, carry
// nothing and the anchors take no force.
TEST(PipeBendChain, ABendGivenNoTemperatureStandsAtTheAmbient)
{
    const LRun run;
    Chain chain("lrun");
    ASSERT_EQ(chain.Define(PipeModel("lrun", run.Records())).status, 0);
    ASSERT_EQ(chain
                  .AddCase(1,
                           Text({"LCASE,1", "AMBT,20", "TEPR,1, 20, 0, 20, 0", "TEPR,3, 20, 0, 20, 0",
                                 "END OF FILE"}),
                           "At the ambient")
                  .status,
              0);
    // The case applies no load, and the preparation says so.
    const ProgramOutput prepared = chain.Prepare("1");
    EXPECT_EQ(prepared.status, common::kCaseWithoutLoadStatus) << prepared.out << prepared.err;
    ASSERT_EQ(chain.Solve().status, 0);
    const result_testing::ResultFile r = chain.Result("1");
    ASSERT_EQ(r.reactions.size(), 2u);
    for (const auto& anchor : r.reactions) {
        for (float v : anchor.value) {
            EXPECT_NEAR(v, 0.0f, 1e-3f) << "node " << anchor.node;
        }
    }
}

TEST(PipeBendChain, WeightOfTheRunInTheCaseTotalsAndTheReactions)
{
    // The same run under an acceleration of -9.81 along Y: the case totals on
    // line 1 of .#<case> hold the weight of the legs and of the bend (m R
    // alpha g, m = A rho) and the two anchors carry it. Tolerance 1E-4.
    const LRun run;
    Chain chain("lrun");
    ASSERT_NO_FATAL_FAILURE(Analyse(chain, PipeModel("lrun", run.Records()),
                                    Text({"LCASE,1", "ACCEL,0,-9.81,0", "END OF FILE"})));
    const double length = (run.a - kR) + (run.b - kR) + kR * M_PI / 2;
    const double weight = kA * kRho * length * -9.81;
    const std::vector<double> totals =
        common::ListDirectedInput(testing_support::TempFolder::Read(chain.ModelFile(".#1"))).ReadNumbers(3);
    EXPECT_NEAR(totals[0], 0.0, 1e-4 * std::fabs(weight));
    EXPECT_REL(totals[1], weight, 1e-4);
    EXPECT_NEAR(totals[2], 0.0, 1e-4 * std::fabs(weight));
    const result_testing::ResultFile r = chain.Result("1");
    ASSERT_EQ(r.reactions.size(), 2u);
    EXPECT_REL(r.reactions[0].value[1] + r.reactions[1].value[1], -weight, 1e-4);
    EXPECT_NEAR(r.reactions[0].value[0] + r.reactions[1].value[0], 0.0, 1e-4 * std::fabs(weight));
}

}  // namespace
