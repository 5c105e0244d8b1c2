#include "solver/elements/solids.h"

#include <cstdlib>
#include <string>

#include "common/text.h"
#include "solver/elements/condensation_records.h"
#include "solver/elements/element_routines.h"

namespace solver {

namespace {

// Element freedoms of the largest solid: the hexahedron's 24 with the nine
// freedoms of its three incompatible modes.
constexpr int kSolidOrder = 33;
using SolidMatrix = Fixed2<kSolidOrder, kSolidOrder>;

// Static work of the routines: one element at a time.
struct SolidWork : PointWork {
    ElementCoords X;
    SolidMatrix S;
};

SolidWork& SolidWorkArea()
{
    static SolidWork w;
    return w;
}

// Places the element matrix S (order m, both triangles filled) in ESTIF: with
// three freedoms per node unchanged; with six, element freedom 3 (k - 1) + j
// goes to 6 (k - 1) + j, the translations of node k.
void Place(ElementState& s, const SolidMatrix& S, int m)
{
    auto row = [&](int i) { return s.NDOFN == 6 ? 6 * ((i - 1) / 3) + (i - 1) % 3 + 1 : i; };
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= m; ++j) {
            s.ESTIF(row(i), row(j)) = S(i, j);
        }
    }
}

// Upper triangle into the lower one over order m.
void MirrorSolidUpper(SolidMatrix& S, int m)
{
    for (int i = 1; i <= m; ++i) {
        for (int j = i + 1; j <= m; ++j) {
            S(j, i) = S(i, j);
        }
    }
}

// S(i, j) += dV sum over rows r = r1..r2 of B(r, i) DB(r, j) for j >= i.
void AddSolidUpper(SolidMatrix& S, const StrainMatrix& B, const StrainMatrix& DB, int r1, int r2, int m,
                   double dV)
{
    for (int i = 1; i <= m; ++i) {
        for (int j = i; j <= m; ++j) {
            double sum = 0.0;
            for (int r = r1; r <= r2; ++r) {
                sum += B(r, i) * DB(r, j);
            }
            S(i, j) += dV * sum;
        }
    }
}

// The hexahedron's Gauss loop in its order: the second natural co-ordinate
// outermost, then the first, then the third; `point` numbers the points.
template <class Fn>
void HexPoints(int n, Fn&& fn)
{
    Fixed1<3> x;
    Fixed1<3> w;
    GAUSS(n, x, w);
    int point = 0;
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= n; ++i) {
            for (int k = 1; k <= n; ++k) {
                fn(++point, x(i), x(j), x(k), w(i) * w(j) * w(k));
            }
        }
    }
}

}  // namespace

void NeedSolidShape(const ElementState& s, int type, int n, int option)
{
    if (type == 71 && n != 4 && n != 10) {
        ElementFatal(s, common::ListDirectedOutput()
                            .Text(" Fatal Error TETRA:Node Count")
                            .Integer(n)
                            .Text(" (a tetrahedron has 4 or 10 nodes)")
                            .Str()
                            .substr(1));
    }
    if (type == 70 && n != 8) {
        ElementFatal(s, common::ListDirectedOutput()
                            .Text(" Fatal Error HEXA:Node Count")
                            .Integer(n)
                            .Text(" (a hexahedron has 8 nodes)")
                            .Str()
                            .substr(1));
    }
    if (type == 70 && (option < 0 || option > 3)) {
        ElementFatal(s, common::ListDirectedOutput()
                            .Text(" Fatal Error HEXA:Element Option")
                            .Integer(option)
                            .Text(" (0 to 3)")
                            .Str()
                            .substr(1));
    }
}

void SolidCoords(const ElementState& s, int p, int n, ElementCoords& X)
{
    for (int k = 1; k <= n; ++k) {
        const int node = std::abs(s.ELNODE(p, k));
        for (int i = 1; i <= 3; ++i) {
            X(i, k) = double(s.XYZ(node, i));
        }
    }
}

void HexNode(int k, double& r, double& s, double& t)
{
    static constexpr double kR[8] = {-1, -1, 1, 1, -1, -1, 1, 1};
    static constexpr double kS[8] = {-1, -1, -1, -1, 1, 1, 1, 1};
    static constexpr double kT[8] = {-1, 1, 1, -1, -1, 1, 1, -1};
    r = kR[k - 1];
    s = kS[k - 1];
    t = kT[k - 1];
}

void TETRA(ElementState& s, int p, int, int n, float modulus, float poisson)
{
    NeedSolidShape(s, 71, n, 0);
    SolidWork& w = SolidWorkArea();
    SolidCoords(s, p, n, w.X);
    DMAT(s, 4, 6, w.D, double(modulus), double(poisson), 0.0);
    const int m = 3 * n;
    w.S.Clear();
    Fixed2<4, 3> points;
    Fixed1<4> weights;
    GSTET(n == 4 ? 1 : 4, points, weights);
    const int count = n == 4 ? 1 : 4;
    for (int g = 1; g <= count; ++g) {
        SHPTET(points(g, 1), points(g, 2), points(g, 3), w.dN, w.N, n);
        double det = 0.0;
        Jac3(s, p, g, n, w.P, w.X, w.C, w.dN, w.N, det, n);
        w.B.Clear();
        BMAT3D(n, w.B, w.C);
        DBMULT(1, 6, m, w.DB, w.B, w.D);
        AddSolidUpper(w.S, w.B, w.DB, 1, 6, m, det * weights(g) / 6.0);
    }
    MirrorSolidUpper(w.S, m);
    Place(s, w.S, m);
}

void HEXA(ElementState& s, int p, int option, int n, float modulus, float poisson)
{
    NeedSolidShape(s, 70, n, option);
    SolidWork& w = SolidWorkArea();
    SolidCoords(s, p, 8, w.X);
    DMAT(s, 4, 6, w.D, double(modulus), double(poisson), 0.0);
    w.S.Clear();
    // Normal strains at 2 x 2 x 2 points, shear strains at option^3 points:
    // D has no coupling between the two groups, so they integrate apart.
    auto pass = [&](int order, int r1, int r2) {
        HexPoints(order, [&](int point, double a, double b, double c, double weight) {
            SHPHEX(a, b, c, w.dN, w.N, 8);
            double det = 0.0;
            Jac3B(s, p, point, 8, w.P, w.X, w.C, w.dN, w.N, det, 8);
            w.B.Clear();
            BMAT3D(8, w.B, w.C);
            DBMULT(r1, r2, 24, w.DB, w.B, w.D);
            AddSolidUpper(w.S, w.B, w.DB, r1, r2, 24, det * weight);
        });
    };
    pass(2, 1, 3);
    pass(option, 4, 6);
    MirrorSolidUpper(w.S, 24);
    Place(s, w.S, 24);
}

void CKQM(ElementState& s, int p, int n, float modulus, float poisson)
{
    NeedSolidShape(s, 70, n, 0);
    SolidWork& w = SolidWorkArea();
    SolidCoords(s, p, 8, w.X);
    DMAT(s, 4, 6, w.D, double(modulus), double(poisson), 0.0);
    w.S.Clear();

    // The Jacobian of the centre: the incompatible modes take their
    // Cartesian derivatives from it, so that a constant strain leaves them
    // at rest (the element passes the patch test when distorted).
    SHPHEX(0.0, 0.0, 0.0, w.dN, w.N, 8);
    double J[4][4] = {};
    for (int k = 1; k <= 8; ++k) {
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                J[i][j] += w.dN(i, k) * w.X(j, k);
            }
        }
    }
    const double det0 = J[1][1] * (J[2][2] * J[3][3] - J[3][2] * J[2][3]) -
                        J[1][2] * (J[2][1] * J[3][3] - J[3][1] * J[2][3]) +
                        J[1][3] * (J[2][1] * J[3][2] - J[3][1] * J[2][2]);
    if (!(det0 > 0.0)) {
        ElementFatal(s, " Fatal Error CKQM:Node Connectivity");
    }
    double I[4][4];
    I[1][1] = (J[2][2] * J[3][3] - J[3][2] * J[2][3]) / det0;
    I[1][2] = (J[1][3] * J[3][2] - J[1][2] * J[3][3]) / det0;
    I[1][3] = (J[1][2] * J[2][3] - J[1][3] * J[2][2]) / det0;
    I[2][1] = -(J[2][1] * J[3][3] - J[3][1] * J[2][3]) / det0;
    I[2][2] = (J[1][1] * J[3][3] - J[3][1] * J[1][3]) / det0;
    I[2][3] = (J[1][3] * J[2][1] - J[2][3] * J[1][1]) / det0;
    I[3][1] = (J[2][1] * J[3][2] - J[3][1] * J[2][2]) / det0;
    I[3][2] = (J[3][1] * J[1][2] - J[3][2] * J[1][1]) / det0;
    I[3][3] = (J[1][1] * J[2][2] - J[2][1] * J[1][2]) / det0;

    HexPoints(2, [&](int point, double a, double b, double c, double weight) {
        SHPHEX(a, b, c, w.dN, w.N, 8);
        double det = 0.0;
        Jac3B(s, p, point, 8, w.P, w.X, w.C, w.dN, w.N, det, 8);
        const double dV = det * weight;
        const double xi[4] = {0.0, a, b, c};
        for (int mode = 1; mode <= 3; ++mode) {
            const double d = -2.0 * xi[mode];  // the mode's only natural derivative
            for (int i = 1; i <= 3; ++i) {
                w.C(i, 8 + mode) = (det0 / dV) * I[i][mode] * d;
            }
        }
        w.B.Clear();
        BMAT3D(11, w.B, w.C);
        DBMULT(1, 6, kSolidOrder, w.DB, w.B, w.D);
        for (int i = 1; i <= kSolidOrder; ++i) {
            for (int j = 1; j <= i; ++j) {
                double sum = 0.0;
                for (int r = 1; r <= 6; ++r) {
                    sum += w.B(r, j) * w.DB(r, i);
                }
                w.S(i, j) += dV * sum;
            }
        }
    });

    // Condensation of the internal freedoms, the last first; each pivot row
    // keeps the state it had as pivot, which the recovery solves backwards.
    for (int piv = kSolidOrder; piv >= 25; --piv) {
        for (int j = 1; j < piv; ++j) {
            const double f = w.S(piv, j) / w.S(piv, piv);
            for (int c = 1; c <= j; ++c) {
                w.S(j, c) -= f * w.S(piv, c);
            }
        }
    }
    double rows[297];
    int v = 0;
    for (int r = 25; r <= kSolidOrder; ++r) {
        for (int c = 1; c <= kSolidOrder; ++c) {
            rows[v++] = c <= r ? w.S(r, c) : 0.0;
        }
    }
    WriteCondensation(s, CondensationKind::IncompatibleHexa, rows);

    for (int i = 1; i <= 24; ++i) {
        for (int j = i + 1; j <= 24; ++j) {
            w.S(i, j) = w.S(j, i);
        }
    }
    Place(s, w.S, 24);
}

}  // namespace solver
