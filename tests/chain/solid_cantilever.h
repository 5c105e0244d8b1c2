// The tip-shear cantilever of the solid chain tests: a bar of solids along
// X, L long with a 1 x 1 section, clamped at x = 0, the tip shear P in Y
// shared equally by the nodes of the end face x = L. Source for the
// expected tip: Timoshenko beam, v(L) = P L^3 / (3 E I) + P L / (k G A)
// with k = 10 (1 + nu) / (12 + 11 nu) for a rectangle (Cowper, "The shear
// coefficient in Timoshenko's beam theory", 1966).
#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "chain_fixture.h"
#include "solid_mesh.h"

namespace chain_testing {

struct TipShearCantilever {
    double L = 10, E = 1e6, nu = 0.3, P = 1;

    // The tip deflection of the unit square section by beam theory.
    double BeamTheoryTip() const
    {
        const double I = 1.0 / 12, G = E / (2 * (1 + nu)), k = 10 * (1 + nu) / (12 + 11 * nu);
        return P * L * L * L / (3 * E * I) + P * L / (k * G * 1.0);
    }

    // Defines, loads, prepares and solves the mesh; the mean Y deflection
    // of the end face's nodes, or NaN (with a failed expectation naming
    // the run's output) when the chain does not end 0.
    double MeanTipDeflection(const SolidMesh& m) const
    {
        std::vector<std::string> rest;
        std::vector<int> end;
        for (std::size_t i = 0; i < m.node.size(); ++i) {
            if (m.node[i][0] < 1e-9) {
                rest.push_back("REST," + std::to_string(i + 1) + ",1,1,1,1,1,1");
            } else if (m.node[i][0] > L - 1e-9) {
                end.push_back(int(i + 1));
            }
        }
        std::vector<std::string> loads{"LCASE,1", "LDESC,Tip shear"};
        for (int node : end) {
            loads.push_back("NF," + std::to_string(node) + ",0," + Num(P / double(end.size())) +
                            ",0,0,0,0,0");
        }
        loads.push_back("END OF FILE");
        Chain chain("cantilever");
        const ProgramOutput solved = chain.RunModel(m.Definition("cantilever", E, nu, rest), TextOf(loads));
        EXPECT_EQ(solved.status, 0) << solved.out << solved.err;
        if (solved.status != 0) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        const result_testing::ResultFile r = chain.Result("1");
        double mean = 0;
        for (int node : end) {
            mean += r.Disp(node, 2) / double(end.size());
        }
        return mean;
    }
};

}  // namespace chain_testing
