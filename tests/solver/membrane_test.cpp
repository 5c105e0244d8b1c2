// The element plane axes and area integrals, and the in-plane stress
// routines by direct calls: the foundation shares, the offset of ELAXES, the
// placement of the thermal records, the relations between the
// geometric-stiffness forms and the recovery forms, and the point stresses of
// the quadrilateral with incompatible modes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "solver/elements/element_routines.h"
#include "solver/elements/sequential_file.h"
#include "solver/recovery/stress_routines.h"
#include "tests/common/temp_folder.h"

namespace {

using namespace solver;

ElementCoords Coords(const std::vector<std::array<double, 2>>& xy)
{
    ElementCoords c;
    for (std::size_t k = 0; k < xy.size(); ++k) {
        c(1, int(k + 1)) = xy[k][0];
        c(2, int(k + 1)) = xy[k][1];
    }
    return c;
}

TEST(PlaneAxes, FoundationSharesOfTheCheckShapes)
{
    ElementState s;
    std::array<double, kMaxElementNodes> shares{};
    double area = 0;
    ElementCoords q4 = Coords({{0, 0}, {2, 0}, {2, 3}, {0, 3}});
    AREAQ(s, 1, q4, 4, 1.0, shares, area);
    EXPECT_NEAR(area, 6.0, 1e-14);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(shares[std::size_t(k)], 1.5, 1e-14);
    }
    ElementCoords q8 = Coords({{0, 0}, {1, 0}, {2, 0}, {2, 1.5}, {2, 3}, {1, 3}, {0, 3}, {0, 1.5}});
    AREAQ(s, 1, q8, 8, 1.0, shares, area);
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(shares[std::size_t(k)], k % 2 == 0 ? -0.5 : 2.0, 1e-13) << k;
    }
    ElementCoords t3 = Coords({{0, 0}, {1, 0}, {0, 1}});
    AREAT(s, 1, t3, 3, 1.0, shares, area);
    EXPECT_NEAR(area, 0.5, 1e-15);
    EXPECT_NEAR(shares[0], 1.0 / 6, 1e-15);
    ElementCoords t6 = Coords({{0, 0}, {0.5, 0}, {1, 0}, {0.5, 0.5}, {0, 1}, {0, 0.5}});
    AREAT(s, 1, t6, 6, 1.0, shares, area);
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(shares[std::size_t(k)], k % 2 == 0 ? 0.0 : 1.0 / 6, 1e-15) << k;
    }
}

TEST(PlaneAxes, RotationAndMidSurfaceOffset)
{
    ElementState s;
    s.NEVMAX = 12;
    ElementRecord xe1;
    xe1.SetSingle(4, 1);
    xe1.SetSingle(20, 1);
    xe1.SetSingle(36, 1);
    // A symmetric matrix over two nodes.
    auto fill = [&] {
        for (int i = 1; i <= 12; ++i) {
            for (int j = 1; j <= 12; ++j) {
                s.ESTIF(i, j) = i == j ? 10.0 + i : 1.0 / (i + j);
            }
        }
    };
    fill();
    ELAXES(s, 1, s.ELCOORD, 2, xe1, 2, 12);
    EXPECT_EQ(s.ESTIF(3, 7), 1.0 / 10);
    EXPECT_EQ(s.ESTIF(5, 5), 15.0);
    // With an offset e the energy of node displacements d is that of the
    // mid-surface displacements u + e theta-y, v - e theta-x.
    const double e = 0.25;
    xe1.SetSingle(44, float(e));
    fill();
    ElementMatrix K = s.ESTIF;
    ELAXES(s, 1, s.ELCOORD, 2, xe1, 2, 12);
    double d[13], m[13];
    for (int i = 1; i <= 12; ++i) {
        d[i] = m[i] = 0.1 * i - 0.3 * (i % 4);
    }
    for (int k = 0; k < 2; ++k) {
        m[6 * k + 1] += e * d[6 * k + 5];
        m[6 * k + 2] -= e * d[6 * k + 4];
    }
    double a = 0, b = 0;
    for (int i = 1; i <= 12; ++i) {
        for (int j = 1; j <= 12; ++j) {
            a += d[i] * s.ESTIF(i, j) * d[j];
            b += m[i] * K(i, j) * m[j];
        }
    }
    EXPECT_NEAR(a, b, 1e-12 * std::fabs(b));
}

TEST(MembraneStresses, ThermalRecordsToTheNodes)
{
    // Records G1..G4 of c + 10 r in component c: at the 2 x 2 points of a
    // linear field, so the corners get the field's corner values.
    testing_support::TempFolder tmp;
    SequentialFile tt(tmp.Path() / "m.~TT", SequentialFile::Open::Truncate);
    ElementState s;
    struct Case {
        int n, mode, records;
    };
    for (const Case& c : {Case{3, 1, 1}, Case{6, 5, 3}, Case{4, 1, 4}, Case{8, 2, 4}, Case{4, 5, 4}}) {
        SCOPED_TRACE("nodes " + std::to_string(c.n) + " mode " + std::to_string(c.mode));
        tt.OpenFile(tmp.Path() / "m.~TT", SequentialFile::Open::Truncate);
        // A field linear in (xi, eta): f = 1 + 2 xi + 3 eta, at G1..G4 (eta
        // outer, xi inner, -+1/sqrt(3)); per component scaled by c.
        const double a = 1 / std::sqrt(3.0);
        const double pt[4][2] = {{-a, -a}, {a, -a}, {-a, a}, {a, a}};
        for (int r = 0; r < c.records; ++r) {
            double v[4];
            for (int comp = 0; comp < 4; ++comp) {
                v[comp] =
                    c.records == 4 ? (comp + 1) * (1 + 2 * pt[r][0] + 3 * pt[r][1]) : (comp + 1) * (r + 1);
            }
            tt.WriteRecord({RecordBytes(v, 4)});
        }
        tt.Rewind();
        ElementStresses S;
        for (int k = 1; k <= c.n; ++k) {
            S(k, 1) = 100;
            S(k, 2) = 200;
            S(k, 3) = 300;
        }
        STTEMP(s, tt, S, c.n, c.mode, 0.25);
        for (int k = 1; k <= c.n; ++k) {
            double t[5];
            for (int comp = 1; comp <= 4; ++comp) {
                if (c.records == 4) {
                    // Corners (-1,-1), (1,-1), (1,1), (-1,1); 8 nodes with mid-sides.
                    static constexpr double kXi[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
                    static constexpr double kEta[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
                    static constexpr double kXi4[4] = {-1, 1, 1, -1};
                    static constexpr double kEta4[4] = {-1, -1, 1, 1};
                    const double xi = c.n == 8 ? kXi[k - 1] : kXi4[k - 1];
                    const double eta = c.n == 8 ? kEta[k - 1] : kEta4[k - 1];
                    t[comp] = comp * (1 + 2 * xi + 3 * eta);
                } else if (c.n == 3) {
                    t[comp] = comp;
                } else {
                    const int corner = (k + 1) / 2;  // 1, 3, 5 -> records 1, 2, 3
                    t[comp] = k % 2 == 1 ? comp * corner : comp * (k == 6 ? 2.0 : (k / 2 + k / 2 + 1) / 2.0);
                }
            }
            const double tol = 1e-6;
            if (c.mode == 1) {
                EXPECT_NEAR(S(k, 1), 100 + t[1], tol) << k;
                EXPECT_NEAR(S(k, 2), 200 + t[2], tol) << k;
                EXPECT_EQ(S(k, 3), 300) << k;
            } else if (c.mode == 5) {
                EXPECT_NEAR(S(k, 3), 300 + t[3], tol) << k;
                EXPECT_NEAR(S(k, 4), t[4], tol) << k;
            } else {
                // Plane strain with the element's Poisson's ratio 0.25.
                EXPECT_NEAR(S(k, 3), 0.25 * (S(k, 1) + S(k, 2)) + t[4], tol) << k;
                EXPECT_NEAR(S(k, 1), 100 + t[1], tol) << k;
            }
        }
    }
}

TEST(MembraneStresses, GeometricStiffnessFormsAgreeWithTheRecovery)
{
    ElementState s;
    s.ELCONT.Resize(1);
    s.ELCONT(1) = 1;
    s.ELEMNO = 1;
    ElementCoords tri = Coords({{0, 0}, {2, 0.3}, {0.4, 1.5}});
    ElementCoords quad = Coords({{0, 0}, {2, 0.2}, {2.3, 1.5}, {-0.2, 1.1}});
    for (int k = 1; k <= 4; ++k) {
        s.ELDISPL(1, k) = 1e-3 * (k * k - 2);
        s.ELDISPL(2, k) = 2e-3 * (k % 3);
    }
    for (float t : {0.1f, 0.0f}) {
        const SurfaceProps props{t, 2e5f, 0.3f};
        double scalar = 0;
        ElementStresses S, F;
        SIGMBT(s, 1, tri, 3, props, ElementRecord{}, 0, S);
        SIGTRI(s, 1, tri, 3, props, ElementRecord{}, 0, scalar, F);
        for (int k = 2; k <= 3; ++k) {
            EXPECT_EQ(S(k, 1), S(1, 1));
        }
        if (t != 0.0f) {
            EXPECT_NEAR(F(1, 1), -double(t) * S(1, 1), 1e-12 * std::fabs(S(1, 1)));
            EXPECT_NEAR(F(1, 2), -double(t) * S(1, 2), 1e-12 * std::fabs(S(1, 2)));
            EXPECT_NEAR(F(1, 3), -double(t) * S(1, 4), 1e-12 * std::fabs(S(1, 4)));
        } else {
            EXPECT_EQ(F(1, 1), 0.0);
            EXPECT_EQ(F(1, 3), 0.0);
        }
        ElementStresses F1, F2;
        SIGQ1(s, 1, quad, 4, props, ElementRecord{}, 0, scalar, F1);
        SIGQ2(s, 1, quad, 4, props, ElementRecord{}, 0, scalar, F2);
        EXPECT_NEAR(F1(1, 1), F2(1, 1), 1e-12 * std::fabs(F2(1, 1)) + 1e-300);
        EXPECT_NEAR(F1(1, 2), F2(1, 2), 1e-12 * std::fabs(F2(1, 2)) + 1e-300);
        if (t == 0.0f) {
            EXPECT_EQ(F1(1, 1), 0.0);
            EXPECT_EQ(F2(1, 2), 0.0);
        } else {
            EXPECT_NE(F1(1, 3), F2(1, 3));  // centre shear against the point mean
        }
    }
}

TEST(MembraneStresses, QuadPointStressesWithIncompatibleModes)
{
    // A linear field u = e1 x, v = e2 y + g x on the corners of a 4 x 2
    // rectangle, with amplitudes of the modes 1 - xi^2 (u, v) and 1 - eta^2
    // (v). At (xi, eta) each mode adds its amplitude times its slope, -2 xi /
    // a or -2 eta / b, times detJ0 / det J to the strains (a = 2, b = 1 the
    // half sides, det J = a b), and in the axisymmetric state the u amplitude
    // times 1 - xi^2 to the hoop strain u / r. Source: the closed forms of
    // plane stress and of isotropic elasticity; tolerance 1e-12 relative.
    const double E = 2e5, nu = 0.3, e1 = 1e-3, e2 = -4e-4, g = 6e-4, alpha = 2e-3, delta = -1e-3, beta = 5e-4;
    const double xi = 0.5, eta = -0.25, a = 2, b = 1;
    struct Case {
        const char* name;
        int m, size;
        double x0;     // the rectangle's left side (the axis at 0)
        double scale;  // detJ0 / det J handed in
    };
    const Case cases[] = {
        {"plane, modes", 6, 3, 0, 1},
        {"plane, modes with det J0 twice det J", 6, 3, 0, 2},
        {"plane, corners alone", 4, 3, 0, 1},
        {"axisymmetric, modes", 6, 4, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementState s;
        const ElementCoords quad = Coords({{c.x0, 0}, {c.x0 + 4, 0}, {c.x0 + 4, 2}, {c.x0, 2}});
        InPlaneDisplacements d;
        for (int k = 1; k <= 4; ++k) {
            d(2 * k - 1) = e1 * quad(1, k);
            d(2 * k) = e2 * quad(2, k) + g * quad(1, k);
        }
        d(9) = alpha;
        d(10) = delta;
        d(11) = 0.0;
        d(12) = beta;
        Fixed2<2, 2> invJ0;
        invJ0(1, 1) = 1 / a;
        invJ0(2, 2) = 1 / b;
        Elasticity D;
        DMAT(s, c.size == 4 ? 5 : 1, c.size, D, E, nu, 0.1);
        PointCoords P;
        ElementStresses S;
        S(3, 5) = S(3, 6) = 99;
        SIGQPT(s, 1, quad, c.m, d, eta, xi, c.size, 3, D, P, S, c.scale * a * b, invJ0);

        const double x = c.x0 + a * (1 + xi), y = b * (1 + eta);
        EXPECT_NEAR(P(1, 3), x, 1e-14);
        EXPECT_NEAR(P(2, 3), y, 1e-14);
        const double modes = c.m == 6 ? c.scale : 0.0;
        const double ex = e1 + modes * alpha * (-2 * xi / a);
        const double ey = e2 + modes * beta * (-2 * eta / b);
        const double gxy = g + modes * delta * (-2 * xi / a);
        double expected[4];
        if (c.size == 3) {
            const double k = E / (1 - nu * nu);
            expected[0] = k * (ex + nu * ey);
            expected[1] = k * (nu * ex + ey);
            expected[2] = 0;
            expected[3] = k * (1 - nu) / 2 * gxy;
        } else {
            const double hoop = (e1 * x + alpha * (1 - xi * xi)) / x;
            const double lambda = E * nu / ((1 + nu) * (1 - 2 * nu)), mu = E / (2 * (1 + nu));
            const double trace = ex + ey + hoop;
            expected[0] = lambda * trace + 2 * mu * ex;    // radial
            expected[1] = lambda * trace + 2 * mu * ey;    // axial
            expected[2] = lambda * trace + 2 * mu * hoop;  // hoop
            expected[3] = mu * gxy;
        }
        for (int col = 1; col <= 4; ++col) {
            EXPECT_NEAR(S(3, col), expected[col - 1], 1e-12 * std::fabs(expected[0])) << col;
        }
        EXPECT_EQ(S(3, 5), 0.0);
        EXPECT_EQ(S(3, 6), 0.0);
    }
}

}  // namespace
