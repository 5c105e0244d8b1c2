// Verification models of straight beams through the whole chain, from the
// definition text to the result file, against closed-form answers.
#include <gtest/gtest.h>

#include <cmath>

#include "chain_fixture.h"

namespace {

using namespace chain_testing;

// The section and material of the models below: E = 2E+11 N/m2 and
// Iz = 1E-05 m4 give EI = 2E+06 N m2 for bending in the X-Y plane.
constexpr double kEI = 2e6;

// Relative closeness: the solver works in single precision on file and its
// beams join their nodes through springs of 1E+12, which soften them by
// about 4 EI / (1E+12 L), far below this.
constexpr double kRel = 1e-4;

#define EXPECT_REL(actual, expected, rel) EXPECT_NEAR((actual), (expected), (rel)*std::fabs(expected))

TEST(BeamChain, CantileverTipLoad)
{
    // Source: Euler-Bernoulli cantilever under a tip load P (any strength of
    // materials text): v(x) = P x^2 (3L - x) / (6 EI), theta(x) = P x (2L -
    // x) / (2 EI), tip PL^3/3EI and PL^2/2EI; support reactions P and PL;
    // bending moment P (L - x). Tolerance 1E-4 relative.
    Chain chain("cantilever");
    Analyse(chain, CantileverDefinition(),
            Text({"LCASE,1", "LDESC,Tip load", "NF,5,0,-1000,0,0,0,0,0", "END OF FILE"}));
    const double p = 1000, len = 4;
    const result_testing::ResultFile r = chain.Result("1");
    for (int n = 1; n <= 5; ++n) {
        const double x = n - 1;
        EXPECT_NEAR(r.Disp(n, 2), -p * x * x * (3 * len - x) / (6 * kEI), kRel * 0.0107) << n;
        EXPECT_NEAR(r.Disp(n, 6), -p * x * (2 * len - x) / (2 * kEI), kRel * 0.004) << n;
        EXPECT_EQ(r.Disp(n, 1), 0.0f) << n;
    }
    EXPECT_REL(r.Disp(5, 2), -p * len * len * len / (3 * kEI), kRel);
    EXPECT_REL(r.Disp(5, 6), -p * len * len / (2 * kEI), kRel);
    ASSERT_EQ(r.reactions.size(), 1u);
    EXPECT_EQ(r.reactions[0].node, 1);
    EXPECT_REL(r.reactions[0].value[1], p, kRel);
    EXPECT_REL(r.reactions[0].value[5], p * len, kRel);
    // Element e spans x = e - 1 .. e: end 1 carries the shear P and the
    // moment P (L - x), end 2 their opposites.
    for (int e = 1; e <= 4; ++e) {
        EXPECT_REL(r.Force(e, 2), p, kRel) << e;
        EXPECT_REL(r.Force(e, 6), p * (len - (e - 1)), kRel) << e;
        EXPECT_REL(r.Force(e, 8), -p, kRel) << e;
        EXPECT_NEAR(r.Force(e, 12), -p * (len - e), kRel * p * len) << e;
    }
}

TEST(BeamChain, FixedFixedBeamUnderUniformLoad)
{
    // Source: the beam built in at both ends under a uniform load q (any
    // table of beam formulas): end moments qL^2/12, end shears qL/2,
    // mid-span deflection qL^4/(384 EI). The member load reaches the solver
    // as equivalent nodal loads, so the end forces of an element hold K u
    // alone: at the support the first element's moment is qL^2/12 less its
    // own fixed-end moment qh^2/12 (h its length), its shear qL/2 less qh/2.
    // Tolerance 1E-4 relative.
    Chain chain("fixedbeam");
    Analyse(
        chain,
        Text({"REFORMAT",
              "NAME,fixedbeam",
              "TITLE,Beam built in at both ends",
              "UNIT,S.I. (m_kg_N_s)",
              "N,1,0,0,0",
              "N,2,1,0,0",
              "N,3,2,0,0",
              "N,4,3,0,0",
              "N,5,4,0,0",
              "N,6,5,0,0",
              "N,7,6,0,0",
              "REST,1,1,1,1,1,1,1",
              "REST,7,1,1,1,1,1,1",
              "GTAB1,1,1,USD,-1,I, 0, 0",
              "GTAB2,1,0,0,.01,1E-05,2E-05,3E-05",
              "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08",
              "E,1,1,2,0,0,1,1,0,0,0,1",
              "E,2,2,3",
              "E,3,3,4",
              "E,4,4,5",
              "E,5,5,6",
              "E,6,6,7",
              "END OF DATA"}),
        Text({"LCASE,1", "LDESC,Uniform load", "UDL,1,0,-1000,0,1", "UDL,2,0,-1000,0,1", "UDL,3,0,-1000,0,1",
              "UDL,4,0,-1000,0,1", "UDL,5,0,-1000,0,1", "UDL,6,0,-1000,0,1", "END OF FILE"}));
    const double q = 1000, len = 6, h = 1;
    const result_testing::ResultFile r = chain.Result("1");
    EXPECT_REL(r.Disp(4, 2), -q * std::pow(len, 4) / (384 * kEI), kRel);
    EXPECT_NEAR(r.Disp(4, 6), 0.0, 1e-9);
    ASSERT_EQ(r.reactions.size(), 2u);
    EXPECT_REL(r.reactions[0].value[1], q * len / 2, kRel);
    EXPECT_REL(r.reactions[0].value[5], q * len * len / 12, kRel);
    EXPECT_REL(r.reactions[1].value[1], q * len / 2, kRel);
    EXPECT_REL(r.reactions[1].value[5], -q * len * len / 12, kRel);
    EXPECT_REL(r.Force(1, 6) + q * h * h / 12, q * len * len / 12, kRel);
    EXPECT_REL(r.Force(1, 2) + q * h / 2, q * len / 2, kRel);
    EXPECT_REL(r.Force(6, 12) - q * h * h / 12, -q * len * len / 12, kRel);
}

TEST(BeamChain, PortalFrameUnderSideLoad)
{
    // The bundled verification portal (examples/portal_frame.*): columns
    // h = 4 m fixed at their feet, beam L = 6 m, one section, EI = 2E+06,
    // the side load H = 10 kN at the top of column 1-2.
    // Hand calculation by slope-deflection, axial shortening neglected, the
    // joints turning alike (antisymmetry), k = (EI/L) / (EI/h):
    //   sway        D = H h^3 (2 + 3k) / (12 EI (1 + 6k));
    //   foot moment Ma = H h (1 + 3k) / (2 (1 + 6k)); top moment Mb = 3k H h / (2 (1 + 6k));
    //   horizontal reactions H/2, vertical reactions (H h - 2 Ma) / L.
    // Tolerance 1E-3 relative (the neglected axial shortening is below 1E-5).
    Chain chain("portal_frame");
    Analyse(chain, ReadSource("examples/portal_frame.mdl"), ReadSource("examples/portal_frame.L1"));
    const double hh = 10000, h = 4, len = 6, k = h / len;
    const double sway = hh * h * h * h * (2 + 3 * k) / (12 * kEI * (1 + 6 * k));
    const double foot = hh * h * (1 + 3 * k) / (2 * (1 + 6 * k));
    const double top = 3 * k * hh * h / (2 * (1 + 6 * k));
    const double rise = (hh * h - 2 * foot) / len;
    const result_testing::ResultFile r = chain.Result("1");
    EXPECT_REL(r.Disp(2, 1), sway, 1e-3);
    EXPECT_REL(r.Disp(3, 1), sway, 1e-3);
    ASSERT_EQ(r.reactions.size(), 2u);
    EXPECT_EQ(r.reactions[0].node, 1);
    EXPECT_EQ(r.reactions[1].node, 4);
    for (const auto& g : r.reactions) {
        EXPECT_REL(g.value[0], -hh / 2, 1e-3) << g.node;
        EXPECT_REL(g.value[5], foot, 1e-3) << g.node;
    }
    EXPECT_REL(r.reactions[0].value[1], -rise, 1e-3);
    EXPECT_REL(r.reactions[1].value[1], rise, 1e-3);
    // Column 1-2 (element 1) and column 4-3 (element 4): the foot moment at
    // end 1, the top moment at end 2; the beam meets column 1-2 with it.
    for (int e : {1, 4}) {
        EXPECT_REL(r.Force(e, 6), foot, 1e-3) << e;
        EXPECT_REL(std::fabs(r.Force(e, 12)), top, 1e-3) << e;
    }
    EXPECT_REL(std::fabs(r.Force(2, 6)), top, 1e-3);
}

}  // namespace
