// The general line element LINEL: the stiffness terms of its two
// formulations against the textbook forms, the end releases, the stability
// functions of the beam-column, the geometric terms of released planes and
// its stops.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "line_test_state.h"
#include "solver/elements/line_element.h"
#include "solver/elements/solver_stop.h"

namespace {

using namespace line_testing;

struct Member {
    float len = 2;
    std::int16_t type = 0, kind = 0, relZ = 0, relY = 0;
    float ea = 1000, eiy = 30, eiz = 40, gj = 20, gay = 0, gaz = 0;
};

ElementRecord Xe1(const Member& m)
{
    ElementRecord r;
    r.SetSingle(0, m.len);
    r.SetSingle(4, 1.0f);  // along +X, angle 0: member axes are global axes
    return r;
}

ElementRecord Xe2(const Member& m)
{
    ElementRecord r;
    r.SetInteger(0, m.type);
    r.SetInteger(2, m.kind);
    r.SetSingle(4, m.ea);
    r.SetSingle(8, m.eiy);
    r.SetSingle(12, m.eiz);
    r.SetSingle(16, m.gj);
    r.SetInteger(20, m.relZ);
    r.SetInteger(22, m.relY);
    r.SetSingle(24, m.gay);
    r.SetSingle(28, m.gaz);
    return r;
}

ElementState Form(const Member& m, std::int32_t iter = 0, std::int32_t pdelta = 0,
                  PreviousPass* pass = nullptr)
{
    ElementState s = OneElement({{0, 0, 0}, {m.len, 0, 0}});
    if (pass != nullptr) {
        pass->Attach(s);
    }
    s.ESTIF.Clear(12);
    solver::LINEL(s, 1, Xe1(m), Xe2(m), iter, 0, pdelta, 0);
    return s;
}

// A previous pass in which node 2 moved by `stretch` along the member.
PreviousPass Stretched(double stretch)
{
    return PreviousPass({}, {stretch, 0, 0, 0, 0, 0});
}

TEST(LineElement, EdgeCases)
{
    struct Entry {
        int i, j;
        double value;
    };
    struct Row {
        const char* what;
        Member m;
        double stretch;  // of the previous pass; NaN: first pass
        std::int32_t pdelta;
        std::vector<Entry> expected;
    };
    const double nan = std::nan("");
    Member released;
    released.relZ = 1;
    Member tension;  // u = (L/2) sqrt(N/EI) = sqrt(5E+04) > 50
    tension.ea = 1e6f;
    tension.eiz = 1;
    Member small = tension;  // N = 1E-06, below 5E-05 EI / L^2
    Member sheared;
    sheared.gay = 1e5f;
    const double n = 0.1 * 1e6 / 2;     // tension
    const double ns = 2e-12 * 1e6 / 2;  // small
    const double nl = 0.01 * 1000 / 2;  // sheared
    const double phi = 12.0 * 40 / 1e5 / 4;
    const Row rows[] = {
        {"RelZ 1 with N = 0",
         released,
         nan,
         0,
         {{2, 2, 3 * 40 / 8.0}, {2, 12, 3 * 40 / 4.0}, {12, 12, 3 * 40 / 2.0}, {6, 6, 0}, {2, 6, 0}}},
        {"RelZ 1 with N = 0, beam-column",
         released,
         nan,
         1,
         {{2, 2, 3 * 40 / 8.0}, {2, 12, 3 * 40 / 4.0}, {12, 12, 3 * 40 / 2.0}, {6, 6, 0}, {2, 6, 0}}},
        {"tension with u above 50",
         tension,
         0.1,
         1,
         {{2, 2, 12.0 / 8 + n / 2}, {6, 6, 4.0 / 2}, {6, 12, 2.0 / 2}}},
        {"force below the threshold",
         small,
         2e-12,
         1,
         {{2, 2, 12.0 / 8 + ns / 2}, {6, 6, 4.0 / 2}, {6, 12, 2.0 / 2}, {2, 6, 6.0 / 4}}},
        {"shear rigidity given: linear with geometric terms",
         sheared,
         0.01,
         1,
         {{2, 2, 12 * 40 / (1 + phi) / 8 + 6 * nl / 10},
          {3, 3, 12 * 30 / 8.0 + 6 * nl / 10},
          {5, 5, 4 * 30 / 2.0 + 2 * nl * 2 / 15},
          {6, 6, (4 + phi) * 40 / (1 + phi) / 2 + 2 * nl * 2 / 15}}},
    };
    for (const Row& row : rows) {
        PreviousPass pass = Stretched(std::isnan(row.stretch) ? 0.0 : row.stretch);
        const ElementState s = Form(row.m, std::isnan(row.stretch) ? 1 : 2, row.pdelta, &pass);
        for (const Entry& e : row.expected) {
            EXPECT_NEAR(s.ESTIF(e.i, e.j), e.value, 1e-6 * std::max(1.0, std::fabs(e.value)))
                << row.what << " K(" << e.i << "," << e.j << ")";
            EXPECT_EQ(s.ESTIF(e.i, e.j), s.ESTIF(e.j, e.i)) << row.what;
        }
    }
    // The type codes that reach this element are all formed alike.
    Member base;
    base.relY = 2;
    base.gay = 500;
    const auto reference = Matrix(Form(base));
    for (std::int16_t type : {6, 7, 8, 16, 29}) {
        Member m = base;
        m.type = type;
        EXPECT_EQ(Matrix(Form(m)), reference) << type;
    }
    // A cable (15) is pin-jointed at both ends whatever its record's release
    // codes: formed as the same member released in both planes (code 3).
    Member cable = base;
    cable.type = 15;
    Member pinned = base;
    pinned.relZ = 3;
    pinned.relY = 3;
    EXPECT_EQ(Matrix(Form(cable)), Matrix(Form(pinned)));
}

TEST(LineElement, TextbookMatrixWithoutShearOrReleases)
{
    // Source: the stiffness matrix of a prismatic space frame member in its
    // own axes (Przemieniecki, Theory of Matrix Structural Analysis, 5.6).
    // Tolerance 1E-12 relative.
    Member m;
    const ElementState s = Form(m);
    const double L = 2, EA = 1000, EIy = 30, EIz = 40, GJ = 20;
    std::array<std::array<double, 12>, 12> k{};
    auto set = [&k](int i, int j, double v) {
        k[std::size_t(i - 1)][std::size_t(j - 1)] = v;
        k[std::size_t(j - 1)][std::size_t(i - 1)] = v;
    };
    set(1, 1, EA / L), set(7, 7, EA / L), set(1, 7, -EA / L);
    set(4, 4, GJ / L), set(10, 10, GJ / L), set(4, 10, -GJ / L);
    set(2, 2, 12 * EIz / (L * L * L)), set(8, 8, 12 * EIz / (L * L * L)), set(2, 8, -12 * EIz / (L * L * L));
    set(2, 6, 6 * EIz / (L * L)), set(2, 12, 6 * EIz / (L * L)), set(6, 8, -6 * EIz / (L * L));
    set(8, 12, -6 * EIz / (L * L)), set(6, 6, 4 * EIz / L), set(12, 12, 4 * EIz / L), set(6, 12, 2 * EIz / L);
    set(3, 3, 12 * EIy / (L * L * L)), set(9, 9, 12 * EIy / (L * L * L)), set(3, 9, -12 * EIy / (L * L * L));
    set(3, 5, -6 * EIy / (L * L)), set(3, 11, -6 * EIy / (L * L)), set(5, 9, 6 * EIy / (L * L));
    set(9, 11, 6 * EIy / (L * L)), set(5, 5, 4 * EIy / L), set(11, 11, 4 * EIy / L), set(5, 11, 2 * EIy / L);
    for (int i = 1; i <= 12; ++i) {
        for (int j = 1; j <= 12; ++j) {
            const double want = k[std::size_t(i - 1)][std::size_t(j - 1)];
            EXPECT_NEAR(s.ESTIF(i, j), want, 1e-12 * std::max(1.0, std::fabs(want))) << i << "," << j;
        }
    }
}

TEST(LineElement, StabilityFunctionsMatchTheStandardForms)
{
    // Source: the slope-deflection stability functions (Livesley and
    // Chandler; Horne and Merchant): with phi = L sqrt(|N| / EI),
    // compression s = phi (sin phi - phi cos phi) / (2 - 2 cos phi - phi sin
    // phi), c = (phi - sin phi) / (sin phi - phi cos phi); tension the
    // hyperbolic forms. Tolerance 1E-8 relative (the forms cancel near 0).
    const double ei = 40, len = 2;
    for (double phi = 0.2; phi < 6.2; phi += 0.37) {
        for (int sign : {-1, 1}) {
            const double n = sign * phi * phi * ei / (len * len);
            const solver::StabilityFunctions f = solver::Stability(n, ei, len);
            double s = 0, c = 0;
            if (sign < 0) {
                s = phi * (std::sin(phi) - phi * std::cos(phi)) /
                    (2 - 2 * std::cos(phi) - phi * std::sin(phi));
                c = (phi - std::sin(phi)) / (std::sin(phi) - phi * std::cos(phi));
            } else {
                s = phi * (phi * std::cosh(phi) - std::sinh(phi)) /
                    (2 - 2 * std::cosh(phi) + phi * std::sinh(phi));
                c = (std::sinh(phi) - phi) / (phi * std::cosh(phi) - std::sinh(phi));
            }
            EXPECT_NEAR(f.s, s, 1e-8 * std::fabs(s)) << "phi " << phi << " sign " << sign;
            EXPECT_NEAR(f.c, c, 1e-8 * std::fabs(c)) << "phi " << phi << " sign " << sign;
        }
    }
}

TEST(LineElement, SwayStiffnessVanishesAtTheEulerLoadOfTheSwayMode)
{
    // Source: a member held against rotation at both ends sways freely at
    // N = -pi^2 EI / L^2 (Timoshenko and Gere, Theory of Elastic Stability,
    // 2.2). K(2,2) of the beam-column falls through 0 there.
    const double ei = 40, len = 2, ea = 1e6;
    const double ncr = M_PI * M_PI * ei / (len * len);
    Member m;
    m.ea = float(ea);
    m.eiz = float(ei);
    double previous = 12 * ei / (len * len * len);
    for (double ratio : {0.2, 0.5, 0.9, 0.99, 0.999}) {
        PreviousPass pass = Stretched(-ratio * ncr * len / ea);
        const ElementState s = Form(m, 2, 1, &pass);
        EXPECT_LT(s.ESTIF(2, 2), previous) << ratio;
        EXPECT_GT(s.ESTIF(2, 2), 0) << ratio;
        previous = s.ESTIF(2, 2);
    }
    EXPECT_LT(previous, 0.01 * 12 * ei / (len * len * len));
    PreviousPass beyond = Stretched(-1.001 * ncr * len / ea);
    EXPECT_LT(Form(m, 2, 1, &beyond).ESTIF(2, 2), 0.0);
}

TEST(LineElement, ReleasedPlanesCarryNoGeometricMoment)
{
    // The consistent geometric terms of a released plane are condensed: a
    // pinned end carries no moment, and a plane released at both ends keeps
    // only the string terms +-N/L on its translations.
    const double stretch = -0.01, ea = 1000, len = 2;
    const double n = stretch * ea / len;
    Member m;
    m.gay = 1e5f;  // the linear formulation
    m.relZ = 3;
    m.relY = 1;
    PreviousPass pass = Stretched(stretch);
    const ElementState s = Form(m, 2, 1, &pass);
    EXPECT_EQ(s.ESTIF(2, 2), n / len);
    EXPECT_EQ(s.ESTIF(8, 8), n / len);
    EXPECT_EQ(s.ESTIF(2, 8), -n / len);
    for (int i = 1; i <= 12; ++i) {
        if (i != 1 && i != 7) {
            EXPECT_EQ(s.ESTIF(6, i), 0.0) << i;
            EXPECT_EQ(s.ESTIF(12, i), 0.0) << i;
            EXPECT_EQ(s.ESTIF(5, i), 0.0) << "end 1 of x-z pinned, " << i;
        }
    }
    // x-z plane pinned at end 1: the block of the held end less the coupling
    // through the condensed rotation theta-y of end 1.
    const double pivot = 2 * n * len / 15;
    EXPECT_NEAR(s.ESTIF(3, 3), 3 * 30 / (len * len * len) + 6 * n / (5 * len) - (n / 10) * (n / 10) / pivot,
                1e-12);
    EXPECT_NEAR(s.ESTIF(11, 11), 3 * 30 / len + pivot - (n * len / 30) * (n * len / 30) / pivot, 1e-12);
    // A plane with code 0 keeps the full terms.
    m.relY = 0;
    PreviousPass again = Stretched(stretch);
    EXPECT_NEAR(Form(m, 2, 1, &again).ESTIF(5, 5), 4 * 30 / len + pivot, 1e-12);
    // The member force record holds P = -N three times.
    const auto raf = again.Raf(1);
    for (double v : raf) {
        EXPECT_EQ(v, -n);
    }
}

TEST(LineElement, ZeroLengthStopsTheRun)
{
    Member m;
    m.len = 0;
    ElementState s = OneElement({{0, 0, 0}, {0, 0, 0}}, 7, 7);
    try {
        solver::LINEL(s, 1, Xe1(m), Xe2(m), 0, 0, 0, 0);
        FAIL() << "no stop";
    } catch (const solver::SolverStop& stop) {
        ASSERT_EQ(stop.Lines().size(), 2u);
        EXPECT_NE(stop.Lines()[0].find("zero length"), std::string::npos);
        EXPECT_NE(stop.Lines()[1].find("Element"), std::string::npos);
        EXPECT_NE(stop.Lines()[1].find("7"), std::string::npos);
    }
}

}  // namespace
