/*
 * Builds bending stiffness for plate and shell elements by two routes and writes it to the third
 * to fifth freedoms of each node in ESTIF. The thin route expresses curvature as a linear function
 * over a triangle, integrates it exactly, and joins two or four such triangles into a
 * quadrilateral. The thick route sums B' D B over integration points, bending and shear in
 * separate passes, in one static work area, so calls of the thick routines must not overlap. Where
 * an element has internal freedoms, they are eliminated first and their rows saved as condensation
 * records.
 */
#include "solver/elements/plate_shells.h"

#include <array>
#include <cmath>
#include <vector>

#include "solver/elements/condensation_records.h"
#include "solver/elements/element_routines.h"

namespace solver {

namespace {

using Row9 = std::array<double, 9>;

// 24 times the integral of (1, xi, eta)' (1, xi, eta) over the unit triangle.
constexpr double kR[3][3] = {{12, 4, 4}, {4, 2, 1}, {4, 1, 2}};

// The thin elements read just rows 1 to 3 of this D (bending); the Mindlin plates also use rows 4
// and 5 (transverse shear).
Elasticity PlateElasticity(const ElementState& s, const SurfaceProps& props)
{
    Elasticity D;
    DMAT(s, 3, 5, D, double(props.Modulus), double(props.Poisson), double(props.Thickness));
    return D;
}

// The three curvature rows (times 2A) of the triangle at (xi, eta), from the
// derivatives of the rotation fields.
struct DktSides {
    // Sides are numbered 4 (corners 2-3), 5 (3-1) and 6 (1-2). Seven entries let these numbers
    // index the arrays directly; entries 0 to 3 stay zero.
    double P[7], q[7], r[7], t[7];
    double x31, x12, y31, y12;
};

void CurvatureRows(const DktSides& k, double xi, double eta, Row9& c1, Row9& c2, Row9& c3)
{
    const double *P = k.P, *q = k.q, *r = k.r, *t = k.t;
    const double a = 1.0 - 2.0 * xi;
    const double b = 1.0 - 2.0 * eta;
    // In each of these four arrays the w entries (0, 3 and 6) add up to zero, so a uniform
    // deflection gives no curvature.
    const Row9 hxXi = {P[6] * a + (P[5] - P[6]) * eta,
                       q[6] * a - (q[5] + q[6]) * eta,
                       -4.0 + 6.0 * (xi + eta) + r[6] * a - (r[5] + r[6]) * eta,
                       -P[6] * a + (P[4] + P[6]) * eta,
                       q[6] * a - (q[6] - q[4]) * eta,
                       -2.0 + 6.0 * xi + r[6] * a + (r[4] - r[6]) * eta,
                       -(P[4] + P[5]) * eta,
                       (q[4] - q[5]) * eta,
                       -(r[5] - r[4]) * eta};
    const Row9 hyXi = {t[6] * a + (t[5] - t[6]) * eta,
                       1.0 + r[6] * a - (r[5] + r[6]) * eta,
                       -q[6] * a + (q[5] + q[6]) * eta,
                       -t[6] * a + (t[4] + t[6]) * eta,
                       -1.0 + r[6] * a + (r[4] - r[6]) * eta,
                       -q[6] * a - (q[4] - q[6]) * eta,
                       -(t[4] + t[5]) * eta,
                       (r[4] - r[5]) * eta,
                       -(q[4] - q[5]) * eta};
    const Row9 hxEta = {-P[5] * b - (P[6] - P[5]) * xi,
                        q[5] * b - (q[5] + q[6]) * xi,
                        -4.0 + 6.0 * (xi + eta) + r[5] * b - (r[5] + r[6]) * xi,
                        (P[4] + P[6]) * xi,
                        (q[4] - q[6]) * xi,
                        -(r[6] - r[4]) * xi,
                        P[5] * b - (P[4] + P[5]) * xi,
                        q[5] * b + (q[4] - q[5]) * xi,
                        -2.0 + 6.0 * eta + r[5] * b + (r[4] - r[5]) * xi};
    const Row9 hyEta = {-t[5] * b - (t[6] - t[5]) * xi,
                        1.0 + r[5] * b - (r[5] + r[6]) * xi,
                        -q[5] * b + (q[5] + q[6]) * xi,
                        (t[4] + t[6]) * xi,
                        (r[4] - r[6]) * xi,
                        -(q[4] - q[6]) * xi,
                        t[5] * b - (t[4] + t[5]) * xi,
                        -1.0 + r[5] * b + (r[4] - r[5]) * xi,
                        -q[5] * b - (q[4] - q[5]) * xi};
    for (std::size_t i = 0; i < 9; ++i) {
        // Chain rule without its factor 1 / 2A: d/dx is y31 d/dxi + y12 d/deta, and d/dy is -x31
        // d/dxi - x12 d/deta. DktStiffness makes up for the factor through DEN.
        c1[i] = k.y31 * hxXi[i] + k.y12 * hxEta[i];
        c2[i] = -k.x31 * hyXi[i] - k.x12 * hyEta[i];
        c3[i] = -k.x31 * hxXi[i] - k.x12 * hxEta[i] + k.y31 * hyXi[i] + k.y12 * hyEta[i];
    }
}

// The four triangles of a quadrilateral round its centre: corners (j, j + 1,
// centre) in columns 1..3.
ElementCoords SubTriangle(const ElementCoords& c, int j, double xc, double yc)
{
    ElementCoords t;
    const int a = j;
    // Wraps after the last corner: j = 4 pairs corner 4 with corner 1. This keeps the
    // quadrilateral's direction, on which the sign of the area in QQMAT depends.
    const int b = j % 4 + 1;
    t(1, 1) = c(1, a);
    t(2, 1) = c(2, a);
    t(1, 2) = c(1, b);
    t(2, 2) = c(2, b);
    t(1, 3) = xc;
    t(2, 3) = yc;
    return t;
}

// Mindlin plate matrix of order m accumulated over the rule: rows r1..r2 of B
// with the same band of D.
template <int M>
void AddPlatePoint(PointWork& w, Fixed2<M, M>& K, int r1, int r2, int m, double dV)
{
    DBMULT(r1, r2, m, w.DB, w.B, w.D);
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= m; ++j) {
            double sum = 0.0;
            for (int r = r1; r <= r2; ++r) {
                sum += w.B(r, i) * w.DB(r, j);
            }
            K(i, j) += dV * sum;
        }
    }
}

struct PlateWork : PointWork {
    Fixed2<27, 27> K;
};

// The one instance still holds the previous element's values, so D has to be set and K cleared
// before any point is added.
PlateWork& PlateW()
{
    static PlateWork w;
    return w;
}

// The Mindlin quadrilateral of n nodes with `order` freedoms (27: the bubble
// as a ninth rotation field): bending by the Gauss rule of nb points a
// direction, shear by ns, into w.K.
void QuadPlate(ElementState& s, int p, const ElementCoords& c, int n, int order, int nb, int ns, PlateWork& w)
{
    w.K.Clear();
    for (int pass = 0; pass < 2; ++pass) {
        // Shear gets the coarser rule: the callers pass 2 and 1 for 4 nodes (4 bending points, 1
        // shear point), 3 and 2 for 8 nodes (9 and 4). Integrating shear as finely as bending
        // would make thin plates far too stiff (shear locking).
        const int rule = pass == 0 ? nb : ns;
        Fixed1<3> x, wt;
        GAUSS(rule, x, wt);
        int point = 0;
        for (int i = 1; i <= rule; ++i) {
            for (int j = 1; j <= rule; ++j) {
                SHPQUAD(x(i), x(j), w.dN, w.N, n);
                double det = 0.0;
                Jac2(s, p, ++point, n, w.P, c, w.C, w.dN, w.N, det);
                BMATPB(5, order, n, w.B, w.N, w.C);
                const double dV = wt(i) * wt(j) * det;
                if (pass == 0) {
                    AddPlatePoint(w, w.K, 1, 3, order, dV);
                } else {
                    AddPlatePoint(w, w.K, 4, 5, order, dV);
                }
            }
        }
    }
}

}  // namespace

void QQMAT(const ElementState& s, const ElementCoords& c, DktMatrix& alpha, double& DEN)
{
    const double x1 = c(1, 1), x2 = c(1, 2), x3 = c(1, 3);
    const double y1 = c(2, 1), y2 = c(2, 2), y3 = c(2, 3);
    DktSides k{};
    const double x23 = x2 - x3, y23 = y2 - y3;
    k.x31 = x3 - x1;
    k.y31 = y3 - y1;
    k.x12 = x1 - x2;
    k.y12 = y1 - y2;
    DEN = 24.0 * (x23 * k.y31 - k.x31 * y23);
    // The negated test also catches a NaN from bad coordinates. It has to come before the
    // divisions by l2: two coinciding corners give zero area and are stopped here.
    if (!(DEN > 0.0)) {
        ElementFatal(s, " Fatal Error QQMAT:Node Connectivity");
    }
    const double xs[7] = {0, 0, 0, 0, x23, k.x31, k.x12};
    const double ys[7] = {0, 0, 0, 0, y23, k.y31, k.y12};
    for (int i = 4; i <= 6; ++i) {
        const double l2 = xs[i] * xs[i] + ys[i] * ys[i];
        k.P[i] = -6.0 * xs[i] / l2;
        k.q[i] = 3.0 * xs[i] * ys[i] / l2;
        k.r[i] = 3.0 * ys[i] * ys[i] / l2;
        k.t[i] = -6.0 * ys[i] / l2;
    }
    // The curvatures are linear in xi and eta, so the values at (0, 0), (1, 0) and (0, 1) fix the
    // three coefficients. For corners (0, 0), (1, 0), (0, 1), w of corner 1 gives 6, -6 and 0 in
    // the first curvature, hence the coefficients 6, -12 and -6.
    Row9 at0[3], atXi[3], atEta[3];
    CurvatureRows(k, 0, 0, at0[0], at0[1], at0[2]);
    CurvatureRows(k, 1, 0, atXi[0], atXi[1], atXi[2]);
    CurvatureRows(k, 0, 1, atEta[0], atEta[1], atEta[2]);
    for (int m = 0; m < 3; ++m) {
        for (int j = 0; j < 9; ++j) {
            alpha(3 * m + 1, j + 1) = at0[m][std::size_t(j)];
            alpha(3 * m + 2, j + 1) = atXi[m][std::size_t(j)] - at0[m][std::size_t(j)];
            alpha(3 * m + 3, j + 1) = atEta[m][std::size_t(j)] - at0[m][std::size_t(j)];
        }
    }
}

void DktStiffness(const Elasticity& D, const DktMatrix& alpha, double DEN, DktMatrix& K)
{
    // DQ consists of 3 x 3 blocks D(m, n) kR / DEN. B carries 1 / 2A twice and the area element 2A
    // once, so one 2A remains in the denominator; the 24 in DEN cancels the one in kR.
    DktMatrix DQ;
    for (int m = 1; m <= 3; ++m) {
        for (int n = 1; n <= 3; ++n) {
            for (int a = 1; a <= 3; ++a) {
                for (int b = 1; b <= 3; ++b) {
                    DQ(3 * (m - 1) + a, 3 * (n - 1) + b) = D(m, n) * kR[a - 1][b - 1] / DEN;
                }
            }
        }
    }
    DktMatrix DQa;
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            double sum = 0.0;
            for (int l = 1; l <= 9; ++l) {
                sum += DQ(i, l) * alpha(l, j);
            }
            DQa(i, j) = sum;
        }
    }
    // K has to be a different matrix from alpha, which is still being read while K is filled.
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            double sum = 0.0;
            for (int l = 1; l <= 9; ++l) {
                sum += alpha(l, i) * DQa(l, j);
            }
            K(i, j) = sum;
        }
    }
}

void SHELLTD(const ElementState& s, const Elasticity& D, const ElementCoords& c, DktMatrix& K)
{
    DktMatrix alpha;
    double DEN = 0.0;
    QQMAT(s, c, alpha, DEN);
    DktStiffness(D, alpha, DEN, K);
}

void SHELLT(ElementState& s, ElementCoords& c, const SurfaceProps& props, double&)
{
    DktMatrix K;
    SHELLTD(s, PlateElasticity(s, props), c, K);
    SetBendingBlock(s, K, 3);
}

void SHELLQ2(ElementState& s, const ElementCoords& c, const SurfaceProps& props)
{
    const Elasticity D = PlateElasticity(s, props);
    Fixed2<12, 12> S;
    // The split runs along the diagonal 1-3 whatever the shape, so corners 1 and 3 collect from
    // both triangles and the result depends on which corner is numbered first.
    const int tri[2][3] = {{1, 2, 3}, {1, 3, 4}};
    for (const auto& t : tri) {
        ElementCoords tc;
        for (int k = 0; k < 3; ++k) {
            tc(1, k + 1) = c(1, t[k]);
            tc(2, k + 1) = c(2, t[k]);
        }
        DktMatrix K;
        SHELLTD(s, D, tc, K);
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                for (int i = 1; i <= 3; ++i) {
                    for (int j = 1; j <= 3; ++j) {
                        S(3 * (t[a] - 1) + i, 3 * (t[b] - 1) + j) += K(3 * a + i, 3 * b + j);
                    }
                }
            }
        }
    }
    SetBendingBlock(s, S, 4);
}

void SHELLQ(ElementState& s, ElementCoords& c, const SurfaceProps& props)
{
    const Elasticity D = PlateElasticity(s, props);
    Fixed2<15, 15> S;
    const double xc = (c(1, 1) + c(1, 2) + c(1, 3) + c(1, 4)) * 0.25;
    const double yc = (c(2, 1) + c(2, 2) + c(2, 3) + c(2, 4)) * 0.25;
    // Every sub-triangle is checked before anything is assembled or written.
    DktMatrix alpha[4];
    double DEN[4];
    for (int j = 1; j <= 4; ++j) {
        QQMAT(s, SubTriangle(c, j, xc, yc), alpha[j - 1], DEN[j - 1]);
    }
    for (int j = 1; j <= 4; ++j) {
        DktMatrix K;
        DktStiffness(D, alpha[j - 1], DEN[j - 1], K);
        // Offsets of the triangle's corners in S, the centre taking freedoms 13 to 15. For j = 4
        // they are 9, 0 and 12, which closes the ring from corner 4 to corner 1.
        const int rows[3] = {3 * (j - 1), 3 * (j % 4), 12};
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                for (int i = 1; i <= 3; ++i) {
                    for (int k = 1; k <= 3; ++k) {
                        S(rows[a] + i, rows[b] + k) += K(3 * a + i, 3 * b + k);
                    }
                }
            }
        }
    }
    // Condensation of the centre on the lower triangle, freedoms 15, 14, 13.
    for (int p = 15; p >= 13; --p) {
        // Each step reduces the rows above p and leaves row p as it is. Rows 13 to 15 therefore
        // give each centre freedom in terms of lower-numbered ones, and with no load on the centre
        // they can be solved in the order 13, 14, 15 once the corners are known.
        for (int r = 1; r < p; ++r) {
            const double f = S(p, r) / S(p, p);
            for (int col = 1; col <= r; ++col) {
                S(r, col) -= f * S(p, col);
            }
        }
    }
    // Three whole rows of 15. Right of the diagonal, rows 13 and 14 still hold the assembled
    // values, because the elimination changed only the lower triangle.
    std::vector<double> rows;
    rows.reserve(45);
    for (int r = 13; r <= 15; ++r) {
        for (int col = 1; col <= 15; ++col) {
            rows.push_back(S(r, col));
        }
    }
    WriteCondensation(s, CondensationKind::ShellQuad, rows);
    Fixed2<12, 12> K;
    for (int r = 1; r <= 12; ++r) {
        for (int col = 1; col <= 12; ++col) {
            // The upper triangle was not reduced, so both halves are taken from the lower one.
            K(r, col) = S(std::max(r, col), std::min(r, col));
        }
    }
    SetBendingBlock(s, K, 4);
}

void PLATEQ(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, double&)
{
    PlateWork& w = PlateW();
    w.D = PlateElasticity(s, props);
    // Any n other than 8 is handled as the 4-node plate, whose 12 x 12 matrix is the leading part
    // of w.K.
    if (n != 8) {
        QuadPlate(s, p, c, n, 12, 2, 1, w);
        SetBendingBlock(s, w.K, 4);
        return;
    }
    QuadPlate(s, p, c, n, 27, 3, 2, w);
    // Only the lower triangle takes part from here on; the rows written for
    // the recovery hold zeros right of the diagonal.
    for (int i = 1; i <= 27; ++i) {
        for (int j = i + 1; j <= 27; ++j) {
            w.K(i, j) = 0.0;
        }
    }
    // The bubble's w is tied to zero; its two rotations stay.
    w.K(25, 25) += 1.0e20;
    // Freedoms 27 and 26 are eliminated in the ordinary way. For 25 the huge diagonal makes f
    // negligible: with row entries of 1e6, f is about 1e-14 and the correction about 1e-8, so the
    // other freedoms hardly notice it.
    for (int piv = 27; piv >= 25; --piv) {
        for (int j = 1; j < piv; ++j) {
            const double f = w.K(piv, j) / w.K(piv, piv);
            for (int r = 1; r <= j; ++r) {
                w.K(j, r) -= f * w.K(piv, r);
            }
        }
    }
    // Copied after the elimination, since recovery needs the reduced coefficients: 3 rows of 27,
    // including the enlarged diagonal of row 25.
    std::vector<double> rows;
    rows.reserve(81);
    for (int i = 25; i <= 27; ++i) {
        for (int j = 1; j <= 27; ++j) {
            rows.push_back(w.K(i, j));
        }
    }
    WriteCondensation(s, CondensationKind::MindlinPlate8, rows);
    Fixed2<24, 24> K;
    for (int i = 1; i <= 24; ++i) {
        for (int j = 1; j <= 24; ++j) {
            K(i, j) = w.K(std::max(i, j), std::min(i, j));
        }
    }
    SetBendingBlock(s, K, 8);
}

void PLATEQS(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, double&)
{
    PlateWork& w = PlateW();
    w.D = PlateElasticity(s, props);
    if (n != 8) {
        QuadPlate(s, p, c, n, 12, 2, 1, w);
        SetBendingBlock(s, w.K, 4);
        return;
    }
    // With order 24 there is no bubble to condense, so the integrated matrix goes to ESTIF
    // directly.
    QuadPlate(s, p, c, n, 24, 3, 2, w);
    SetBendingBlock(s, w.K, 8);
}

void PLATET(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, double&)
{
    PlateWork& w = PlateW();
    w.D = PlateElasticity(s, props);
    Fixed2<3, 2> points;
    Fixed1<3> weights;
    GSTRI(n == 3 ? 1 : 3, points, weights);
    // Unlike the quadrilaterals, bending and shear use the same points here: one for 3 nodes,
    // three for any other n.
    const int count = n == 3 ? 1 : 3;
    const int order = 3 * n;
    w.K.Clear();
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i <= count; ++i) {
            SHPTRI(points(i, 1), points(i, 2), w.dN, w.N, n);
            double det = 0.0;
            Jac2(s, p, i, n, w.P, c, w.C, w.dN, w.N, det);
            BMATPB(5, order, n, w.B, w.N, w.C);
            // The 0.5 is the area of the unit triangle, so the weights have to sum to 1 for the dV
            // to add up to the element's area.
            const double dV = 0.5 * weights(i) * det;
            if (pass == 0) {
                AddPlatePoint(w, w.K, 1, 3, order, dV);
            } else {
                AddPlatePoint(w, w.K, 4, 5, order, dV);
            }
        }
    }
    SetBendingBlock(s, w.K, n);
}

}  // namespace solver
