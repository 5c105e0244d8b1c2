// Verification models of general line elements and couples through the whole
// chain, from the definition text to the result file, against closed-form
// answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "chain_fixture.h"

namespace {

using namespace chain_testing;

#define EXPECT_REL(actual, expected, rel) EXPECT_NEAR((actual), (expected), (rel)*std::fabs(expected))

// E = 2E+11 and Iz = 1E-05 give EI = 2E+06 for bending in the member's x-y
// plane; G = 8E+10 with shear area 1E-05 gives GA = 8E+05.
constexpr double kLineEI = 2e6;
constexpr double kLineGA = 8e5;

// The definition text of a model: header, the node records, one section with
// shear areas `shear` in both directions, one material, then the element
// records.
std::string Model(const std::string& name, const std::vector<std::string>& nodes, const std::string& shear,
                  const std::vector<std::string>& elements)
{
    std::string t = Text({"REFORMAT"});
    t += "NAME," + name + "\r\n" + Text({"TITLE,Verification model", "UNIT,S.I. (m_kg_N_s)"});
    for (const std::string& n : nodes) {
        t += n + "\r\n";
    }
    t += Text({"GTAB1,1,1,USD,-1,I, 0, 0", "GTAB2,1,0,0,.01,1E-05,1E-05,2E-05"});
    t += "GTAB3,1," + shear + "," + shear + ",0,0,0\r\n";
    t += Text({"MTAB,1,2.0E+11,8.0E+10,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08"});
    for (const std::string& e : elements) {
        t += e + "\r\n";
    }
    return t + Text({"END OF DATA"});
}

// Nodes 1..n + 1 evenly from (0, 0, 0) to (x, y, 0).
std::vector<std::string> Line(int n, double x, double y)
{
    std::vector<std::string> out;
    for (int i = 0; i <= n; ++i) {
        out.push_back("N," + std::to_string(i + 1) + "," + Decimal(x * i / n) + "," + Decimal(y * i / n) +
                      ",0");
    }
    return out;
}

// Line elements of type 0 joining the nodes 1..n + 1 in turn.
std::vector<std::string> Members(int n)
{
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) {
        out.push_back("E," + std::to_string(i) + "," + std::to_string(i) + "," + std::to_string(i + 1) +
                      ",0,0,1,1,0,0,0,0");
    }
    return out;
}

TEST(LineElementChain, CantileverWithShearDeformation)
{
    // Source: the Timoshenko cantilever under a tip load P (Timoshenko and
    // Gere, Mechanics of Materials): tip deflection PL^3/3EI + PL/GAs and
    // section rotation PL^2/2EI; the shear-deformable beam element is exact
    // at its nodes, for one element and for several. Tolerance 1E-4 relative.
    const double p = 1000, len = 4;
    for (int n : {1, 4}) {
        Chain chain("shearbeam");
        std::vector<std::string> nodes = Line(n, len, 0);
        nodes.push_back("REST,1,1,1,1,1,1,1");
        ASSERT_NO_FATAL_FAILURE(
            Analyse(chain, Model("shearbeam", nodes, "1E-05", Members(n)),
                    TextOf({std::string("LCASE,1"), "NF," + std::to_string(n + 1) + ",0,-1000,0,0,0,0,0",
                            std::string("END OF FILE")})));
        const result_testing::ResultFile r = chain.Result("1");
        EXPECT_REL(r.Disp(n + 1, 2), -(p * len * len * len / (3 * kLineEI) + p * len / kLineGA), 1e-4) << n;
        EXPECT_REL(r.Disp(n + 1, 6), -p * len * len / (2 * kLineEI), 1e-4) << n;
        EXPECT_REL(r.reactions.at(0).value[5], p * len, 1e-4) << n;
    }
}

TEST(LineElementChain, BuiltInBeamWithAHingeAtMidSpan)
{
    // Source: statics of a beam built in at both ends, span L, hinged at
    // mid-span and loaded there by P: each half is a cantilever carrying
    // P/2, so the hinge deflects (P/2)(L/2)^3/3EI = PL^3/48EI and the end
    // moments are PL/4; the hinge carries no moment. The second half's first
    // element has its theta-z released at end 1 (RelZ 1). Tolerance 1E-4.
    const double p = 1000, len = 4;
    Chain chain("hinged");
    std::vector<std::string> nodes = Line(4, len, 0);
    nodes.push_back("REST,1,1,1,1,1,1,1");
    nodes.push_back("REST,5,1,1,1,1,1,1");
    std::vector<std::string> members = Members(4);
    members[2] = "E,3,3,4,0,0,1,1,1,0,0,0";
    members[3] = "E,4,4,5,0,0,1,1,0,0,0,0";
    ASSERT_NO_FATAL_FAILURE(Analyse(chain, Model("hinged", nodes, "0", members),
                                    Text({"LCASE,1", "NF,3,0,-1000,0,0,0,0,0", "END OF FILE"})));
    const result_testing::ResultFile r = chain.Result("1");
    EXPECT_REL(r.Disp(3, 2), -p * len * len * len / (48 * kLineEI), 1e-4);
    ASSERT_EQ(r.reactions.size(), 2u);
    EXPECT_REL(r.reactions[0].value[1], p / 2, 1e-4);
    EXPECT_REL(r.reactions[0].value[5], p * len / 4, 1e-4);
    EXPECT_REL(r.reactions[1].value[1], p / 2, 1e-4);
    EXPECT_REL(r.reactions[1].value[5], -p * len / 4, 1e-4);
    EXPECT_NEAR(r.Force(3, 6), 0.0, 1e-4 * p * len);
    EXPECT_NEAR(r.Force(2, 12), 0.0, 1e-4 * p * len);
}

TEST(LineElementChain, BeamColumnUnderAxialAndSideLoad)
{
    // A column L = 4 m along +Y, fixed at its foot, EI = 2E+06, under P = 90
    // kN and a side load H = 1 kN at its top, P-delta on; one element and
    // eight. Source: the beam-column of Timoshenko and Gere (Theory of Elastic
    // Stability, 1.11): top sway 3 (tan u - u)/u^3 x HL^3/3EI, u = L
    // sqrt(P/EI); the foot moment HL + P delta. The stability functions make
    // each element exact. Tolerance 0.2%.
    const double p = 90000, h = 1000, len = 4;
    const double u = len * std::sqrt(p / kLineEI);
    const double sway = 3 * (std::tan(u) - u) / (u * u * u) * h * len * len * len / (3 * kLineEI);
    for (int n : {1, 8}) {
        Chain chain("column");
        std::vector<std::string> nodes = Line(n, 0, len);
        nodes.push_back("REST,1,1,1,1,1,1,1");
        ProgramOutput solved;
        ASSERT_NO_FATAL_FAILURE(
            Analyse(chain, Model("column", nodes, "0", Members(n)),
                    TextOf({std::string("LCASE,1"), "NF," + std::to_string(n + 1) + ",1000,-90000,0,0,0,0,0",
                            std::string("END OF FILE")}),
                    "1\r\n0\r\n1E-05\r\n30\r\n", &solved));
        EXPECT_NE(solved.out.find("  Iteration No ="), std::string::npos) << solved.out;
        const result_testing::ResultFile r = chain.Result("1");
        const double top = r.Disp(n + 1, 1);
        EXPECT_REL(top, sway, 2e-3) << n;
        EXPECT_REL(r.reactions.at(0).value[5], h * len + p * top, 2e-3) << n;
        // The member-force file: P three times for every element.
        const std::string raf = testing_support::TempFolder::Read(chain.ModelFile(".RAF1"));
        ASSERT_EQ(raf.size(), std::size_t(n) * 24u) << n;
        for (std::size_t i = 0; i < raf.size() / 8; ++i) {
            double v = 0;
            std::memcpy(&v, raf.data() + 8 * i, 8);
            EXPECT_REL(v, p, 1e-3) << n << " value " << i;
        }
    }
}

TEST(LineElementChain, CantileverOnAGapCouple)
{
    // A cantilever L = 2 m along +Y, EI = 2E+06, its tip resting on a
    // grounded couple along global X (k = 1E+06) with a gap; tension/
    // compression-only on. A grounded couple's elongation is the node's
    // movement along the couple's axis: type 10 carries while the node moves
    // toward -X, type 11 while it moves toward +X. Source: statics of a
    // cantilever on a spring: tip P/(k + 3EI/L^3) with the spring carrying k
    // times the tip movement; with the gap open PL^3/3EI and no spring
    // force. Tolerance 1E-4 relative.
    const double p = 1000, len = 2, k = 1e6;
    const double stiff = 3 * kLineEI / (len * len * len);
    struct Row {
        int type;
        double load;
        bool closed;
    };
    for (const Row& row : {Row{10, -p, true}, Row{10, p, false}, Row{11, p, true}, Row{11, -p, false}}) {
        Chain chain("gap");
        std::vector<std::string> nodes = Line(1, 0, len);
        nodes.push_back("REST,1,1,1,1,1,1,1");
        std::vector<std::string> elements = Members(1);
        elements.push_back("STAB,1,1E+06,0,0,0,0,0," + std::to_string(row.type) + ",0");
        elements.push_back("SC,1,2,2,0,0,1,0");
        ProgramOutput solved;
        ASSERT_NO_FATAL_FAILURE(
            Analyse(chain, Model("gap", nodes, "0", elements),
                    TextOf({std::string("LCASE,1"), "NF,2," + Decimal(row.load) + ",0,0,0,0,0,0",
                            std::string("END OF FILE")}),
                    "0\r\n1\r\n1E-05\r\n30\r\n", &solved));
        const std::string what = "type " + std::to_string(row.type) + " load " + std::to_string(row.load);
        EXPECT_NE(solved.out.find("  Iteration No ="), std::string::npos) << what << "\n" << solved.out;
        const result_testing::ResultFile r = chain.Result("1");
        const double tip = r.Disp(2, 1);
        EXPECT_REL(tip, row.closed ? row.load / (k + stiff) : row.load / stiff, 1e-4) << what;
        // The couple's end force follows the element (number 2 in the file).
        EXPECT_NEAR(r.Force(2, 1), row.closed ? k * tip : 0.0, 1e-4 * p) << what;
    }
}

}  // namespace
