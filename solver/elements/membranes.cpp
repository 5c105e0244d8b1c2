#include "solver/elements/membranes.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/text.h"
#include "solver/elements/condensation_records.h"
#include "solver/elements/element_routines.h"

namespace solver {

namespace {

// Freedoms of the largest in-plane matrix: the 8-node parent (16), and the
// incompatible-mode quadrilateral with its modes (12).
constexpr int kOrder = 16;
using Matrix = Fixed2<kOrder, kOrder>;

struct Work : PointWork {
    Matrix K;
    ElementCoords parent;
};

Work& W()
{
    static Work w;
    return w;
}

// The volume factor of the thickness: t in plane stress, 1 in plane strain
// and for the axisymmetric ring (whose 2 pi r is applied per point).
double ThicknessFactor(int kind, const SurfaceProps& props)
{
    return kind != 2 && props.Thickness != 0.0f ? double(props.Thickness) : 1.0;
}

// One point of a quadrilateral (SHPQUAD at (xi, eta) = (a, b)) or triangle
// (SHPTRI at (L1, L2) = (a, b)) of n nodes on X: B over n functions into w.B
// (cleared first) and the volume element w det f (times 1/2 for triangles,
// times 2 pi r for kind 2).
double PointMatrix(const ElementState& s, int p, int point, const ElementCoords& X, int n, bool triangle,
                   double a, double b, double weight, int kind, double factor, Work& w)
{
    if (triangle) {
        SHPTRI(a, b, w.dN, w.N, n);
    } else {
        SHPQUAD(b, a, w.dN, w.N, n);
    }
    double det = 0.0;
    Jac2(s, p, point, n, w.P, X, w.C, w.dN, w.N, det);
    w.B.Clear();
    double dV = det * weight * factor * (triangle ? 0.5 : 1.0);
    if (kind == 2) {
        const double r = w.P(1, point);
        BMATAX(n, w.B, w.C, w.N, r);
        dV *= kTwoPi * r;
    } else {
        BMATPL(n, w.B, w.C);
    }
    return dV;
}

// K(i, j) += dV B(r, i) D B(r, j) over strain rows r1..r2 (D's band r1..r2),
// upper triangle of order m.
void AddUpper(Work& w, int r1, int r2, int m, double dV)
{
    DBMULT(r1, r2, m, w.DB, w.B, w.D);
    for (int i = 1; i <= m; ++i) {
        for (int j = i; j <= m; ++j) {
            double sum = 0.0;
            for (int r = r1; r <= r2; ++r) {
                sum += w.B(r, i) * w.DB(r, j);
            }
            w.K(i, j) += dV * sum;
        }
    }
}

void MirrorUpper(Matrix& K, int m)
{
    for (int i = 1; i <= m; ++i) {
        for (int j = i + 1; j <= m; ++j) {
            K(j, i) = K(i, j);
        }
    }
}

// Sets the u, v block of the n nodes into ESTIF (rows 6 (k - 1) + 1, 2).
void SetTranslations(ElementState& s, const Matrix& K, int n)
{
    auto row = [](int i) { return 6 * ((i - 1) / 2) + (i - 1) % 2 + 1; };
    for (int i = 1; i <= 2 * n; ++i) {
        for (int j = 1; j <= 2 * n; ++j) {
            s.ESTIF(row(i), row(j)) = K(i, j);
        }
    }
}

// The parent matrix of the drilling elements over the quadratic element of
// 2 nc nodes on the corners' sides, then K = T^T Kp T into u, v, theta-z.
void DrillingElement(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, int kind,
                     int nc)
{
    Work& w = W();
    if (kind != 0) {
        GlobalPlaneCoords(s, p, n, c);
    }
    for (int k = 1; k <= nc; ++k) {
        const int next = k % nc + 1;
        for (int i = 1; i <= 3; ++i) {
            w.parent(i, 2 * k - 1) = c(i, k);
            w.parent(i, 2 * k) = (c(i, k) + c(i, next)) / 2.0;
        }
    }
    const int size = InPlaneElasticity(s, kind, props, w.D);
    const double f = ThicknessFactor(kind, props);
    const int np = 2 * nc;
    const int m = 2 * np;
    w.K.Clear();
    if (nc == 4) {
        const double a = 1.0 / std::sqrt(3.0);
        const double x[2] = {-a, a};
        int point = 0;
        for (double eta : x) {
            for (double xi : x) {
                AddUpper(w, 1, size, m,
                         PointMatrix(s, p, ++point, w.parent, np, false, xi, eta, 1.0, kind, f, w));
            }
        }
    } else {
        Fixed2<3, 2> pt;
        Fixed1<3> wt;
        GSTRI(3, pt, wt);
        for (int g = 1; g <= 3; ++g) {
            AddUpper(w, 1, size, m,
                     PointMatrix(s, p, g, w.parent, np, true, pt(g, 1), pt(g, 2), wt(g), kind, f, w));
        }
    }
    MirrorUpper(w.K, m);

    // T: parent freedom (u, v of parent node) from corner freedoms (u, v,
    // theta of each corner); the side rule with the factor 1/8.
    const int mc = 3 * nc;
    Fixed2<kOrder, 12> T;
    for (int k = 1; k <= nc; ++k) {
        const int j = k % nc + 1;
        const int pc = 2 * k - 1;
        const int pm = 2 * k;
        T(2 * pc - 1, 3 * k - 2) = 1.0;
        T(2 * pc, 3 * k - 1) = 1.0;
        const double dy = (c(2, k) - c(2, j)) / 8.0;
        const double dx = (c(1, j) - c(1, k)) / 8.0;
        T(2 * pm - 1, 3 * k - 2) = 0.5;
        T(2 * pm - 1, 3 * j - 2) = 0.5;
        T(2 * pm - 1, 3 * k) = dy;
        T(2 * pm - 1, 3 * j) = -dy;
        T(2 * pm, 3 * k - 1) = 0.5;
        T(2 * pm, 3 * j - 1) = 0.5;
        T(2 * pm, 3 * k) = dx;
        T(2 * pm, 3 * j) = -dx;
    }
    Fixed2<kOrder, 12> KT;
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= mc; ++j) {
            double sum = 0.0;
            for (int k = 1; k <= m; ++k) {
                sum += w.K(i, k) * T(k, j);
            }
            KT(i, j) = sum;
        }
    }
    auto row = [](int i) { return 6 * ((i - 1) / 3) + ((i - 1) % 3 == 2 ? 6 : (i - 1) % 3 + 1); };
    for (int i = 1; i <= mc; ++i) {
        for (int j = 1; j <= mc; ++j) {
            double sum = 0.0;
            for (int k = 1; k <= m; ++k) {
                sum += T(k, i) * KT(k, j);
            }
            s.ESTIF(row(i), row(j)) = sum;
        }
    }
}

// The start of every isoparametric in-plane element: the global co-ordinates
// for kinds 1 and 2, D, and a cleared matrix; returns the number of strains.
int Begin(const ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, int kind, Work& w)
{
    if (kind != 0) {
        GlobalPlaneCoords(s, p, n, c);
    }
    w.K.Clear();
    return InPlaneElasticity(s, kind, props, w.D);
}

// QM6 and Q6: the bilinear quadrilateral with the modes 1 - xi^2 and 1 - eta^2,
// condensed; `centre` takes the modes' derivatives from the centre Jacobian
// scaled by det0/det, otherwise from each point's own.
void IncompatibleQuad(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, int kind,
                      bool centre)
{
    Work& w = W();
    const int size = Begin(s, p, c, n, props, kind, w);
    const double f = ThicknessFactor(kind, props);

    double det0 = 0.0, xx = 0.0, xy = 0.0, yx = 0.0, yy = 0.0;
    if (centre) {
        SHPQUAD(0.0, 0.0, w.dN, w.N, 4);
        double a = 0, b = 0, cc = 0, d = 0;
        for (int k = 1; k <= 4; ++k) {
            a += c(1, k) * w.dN(1, k);
            b += c(1, k) * w.dN(2, k);
            cc += c(2, k) * w.dN(1, k);
            d += c(2, k) * w.dN(2, k);
        }
        det0 = a * d - b * cc;
        if (!(det0 > 0.0)) {
            ElementFatal(s, " Fatal Error 2QM6:Node Connectivity");
        }
        xx = d / det0;    // dxi/dx
        xy = -b / det0;   // dxi/dy
        yx = -cc / det0;  // deta/dx
        yy = a / det0;    // deta/dy
    }
    const double g1 = 1.0 / std::sqrt(3.0);
    const double x[2] = {-g1, g1};
    int point = 0;
    for (double eta : x) {
        for (double xi : x) {
            SHPQUAD(eta, xi, w.dN, w.N, 4);
            w.N(5) = 1.0 - xi * xi;
            w.N(6) = 1.0 - eta * eta;
            w.dN(1, 5) = -2.0 * xi;
            w.dN(2, 5) = 0.0;
            w.dN(1, 6) = 0.0;
            w.dN(2, 6) = -2.0 * eta;
            double det = 0.0;
            ++point;
            if (centre) {
                Jac2(s, p, point, 4, w.P, c, w.C, w.dN, w.N, det);
                const double dV0 = det * f;
                const double g = det0 * f / dV0;
                w.C(1, 5) = g * (-2.0 * xi) * xx;
                w.C(2, 5) = g * (-2.0 * xi) * xy;
                w.C(1, 6) = g * (-2.0 * eta) * yx;
                w.C(2, 6) = g * (-2.0 * eta) * yy;
            } else {
                // The modes join the geometry as functions 5 and 6 of nodes
                // at the origin, which adds nothing to it.
                ElementCoords corners = c;
                for (int i = 1; i <= 3; ++i) {
                    corners(i, 5) = 0.0;
                    corners(i, 6) = 0.0;
                }
                Jac2P(s, p, point, 6, w.P, corners, w.C, w.dN, w.N, det);
            }
            double dV = det * f;
            w.B.Clear();
            if (kind == 2) {
                const double r = w.P(1, point);
                BMATAX(6, w.B, w.C, w.N, r);
                dV *= kTwoPi * r;
            } else {
                BMATPL(6, w.B, w.C);
            }
            AddUpper(w, 1, size, 12, dV);
        }
    }
    MirrorUpper(w.K, 12);
    // Condensation of the modes, the last first; the lower triangle holds
    // the rows the recovery solves backwards.
    for (int piv = 12; piv >= 9; --piv) {
        for (int j = 1; j < piv; ++j) {
            const double factor = w.K(piv, j) / w.K(piv, piv);
            for (int i = 1; i <= j; ++i) {
                w.K(j, i) -= factor * w.K(piv, i);
            }
        }
    }
    double rows[48];
    int v = 0;
    for (int r = 9; r <= 12; ++r) {
        for (int col = 1; col <= 12; ++col) {
            rows[v++] = col <= r ? w.K(r, col) : 0.0;
        }
    }
    WriteCondensation(s, CondensationKind::IncompatibleQuad, rows);
    for (int i = 1; i <= 8; ++i) {
        for (int j = i + 1; j <= 8; ++j) {
            w.K(i, j) = w.K(j, i);
        }
    }
    SetTranslations(s, w.K, 4);
}

}  // namespace

int InPlaneElasticity(const ElementState& s, int kind, const SurfaceProps& props, Elasticity& D)
{
    const double E = double(props.Modulus);
    const double nu = double(props.Poisson);
    if (kind == 2) {
        DMAT(s, 5, 4, D, E, nu, 0.0);
        return 4;
    }
    if (props.Thickness != 0.0f) {
        DMAT(s, 1, 3, D, E, nu, double(props.Thickness));
    } else {
        DMAT(s, 2, 3, D, E, nu, 0.0);
    }
    return 3;
}

void GlobalPlaneCoords(const ElementState& s, int p, int n, ElementCoords& c)
{
    for (int k = 1; k <= n; ++k) {
        const int node = std::abs(s.ELNODE(p, k));
        c(1, k) = double(s.XYZ(node, 1));
        c(2, k) = double(s.XYZ(node, 2));
    }
}

void MEMBQ(ElementState& s, int p, int option, ElementCoords& c, int n, const SurfaceProps& props, int mode,
           double&)
{
    if (n == 4 && (option < 1 || option > 3)) {
        ElementFatal(s, common::ListDirectedOutput()
                            .Text(" Fatal Error MEMBQ:Element Option")
                            .Integer(option)
                            .Text(" (the shear rule of a 4-node element is 1 to 3)")
                            .Str()
                            .substr(1));
    }
    Work& w = W();
    const int size = Begin(s, p, c, n, props, mode, w);
    const double f = ThicknessFactor(mode, props);
    const int m = 2 * n;
    // Normal strains (4 nodes), or every strain (8 nodes), at 2 x 2 points.
    const int normal = n == 4 ? size - 1 : size;
    auto pass = [&](int order, int r1, int r2) {
        Fixed1<3> x, wt;
        GAUSS(order, x, wt);
        int point = 0;
        for (int j = 1; j <= order; ++j) {
            for (int i = 1; i <= order; ++i) {
                AddUpper(w, r1, r2, m,
                         PointMatrix(s, p, ++point, c, n, false, x(i), x(j), wt(i) * wt(j), mode, f, w));
            }
        }
    };
    pass(2, 1, normal);
    if (n == 4) {
        pass(option, size, size);  // the shear strain on the option's rule
    }
    MirrorUpper(w.K, m);
    SetTranslations(s, w.K, n);
}

void MEMBT(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, int mode, double&)
{
    Work& w = W();
    const int size = Begin(s, p, c, n, props, mode, w);
    const double f = ThicknessFactor(mode, props);
    const int m = 2 * n;
    Fixed2<3, 2> pt;
    Fixed1<3> wt;
    const int count = n == 6 ? 3 : 1;
    GSTRI(count, pt, wt);
    for (int g = 1; g <= count; ++g) {
        AddUpper(w, 1, size, m, PointMatrix(s, p, g, c, n, true, pt(g, 1), pt(g, 2), wt(g), mode, f, w));
    }
    MirrorUpper(w.K, m);
    SetTranslations(s, w.K, n);
}

void QM6(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, int mode, double&)
{
    IncompatibleQuad(s, p, c, n, props, mode, true);
}

void Q6(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, int mode, double&)
{
    IncompatibleQuad(s, p, c, n, props, mode, false);
}

void MEMBQ3(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, int mode, double&)
{
    DrillingElement(s, p, c, n, props, mode, 4);
}

void MEMBT2(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, int mode, double&)
{
    DrillingElement(s, p, c, n, props, mode, 3);
}

}  // namespace solver
