// The bending resultants of the plates and shells (columns 7 to 12 of the
// stress table) and the element displacements of the previous pass for the
// geometric stiffness.
#include "solver/recovery/plate_stresses.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "solver/elements/condensation_records.h"
#include "solver/elements/element_routines.h"
#include "solver/elements/geometric_stiffness.h"
#include "solver/elements/plate_shells.h"
#include "solver/recovery/stress_routines.h"

namespace solver {

namespace {

// PlateStressWork holds the PointWork scratch (shape functions, derivatives, elasticity) that
// SIGPLQ and SIGPLT fill anew for their own points.
struct PlateStressWork : PointWork {};

// One static instance serves both SIGPLQ and SIGPLT, and its contents outlive the call. Two
// recoveries must therefore not run at the same time, and each routine has to refill D, N and C
// before it uses them.
PlateStressWork& PlateStressW()
{
    static PlateStressWork w;
    return w;
}

// The bending freedoms (w, theta-x, theta-y) of node slots 1..n of the
// element displacements, node-major.
void BendingFreedoms(const ElementState& s, int n, double* d)
{
    for (int k = 1; k <= n; ++k) {
        for (int i = 0; i < 3; ++i) {
            // Rows 3 to 5 of ELDISPL are taken and row 6, the rotation about the normal, is left
            // out. ELDISP must have filled the array for this element first, and d needs room for
            // 3n values.
            d[3 * (k - 1) + i] = s.ELDISPL(3 + i, k);
        }
    }
}

// v follows the order of MindlinResultants (Mx, My, 0, Mxy, Qy, Qx), which lands in columns 7 to
// 12 unchanged.
void SetResultants(ElementStresses& S, int row, const double v[6])
{
    for (int c = 0; c < 6; ++c) {
        S(row, 7 + c) = v[c];
    }
}

}  // namespace

void DktCornerMoments(const ElementState& s, const ElementCoords& c, const double d[9], const Elasticity& D,
                      Fixed2<3, 3>& M)
{
    DktMatrix Q;
    double DEN = 0.0;
    QQMAT(s, c, Q, DEN);
    double k[9];
    for (int i = 1; i <= 9; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= 9; ++j) {
            sum += Q(i, j) * d[j - 1];
        }
        // The factor equals 24 / DEN. The nine results are three triples, one per curvature, each
        // holding a constant, a xi and an eta coefficient.
        k[i - 1] = 0.5 / (DEN / 48.0) * sum;
    }
    for (int corner = 1; corner <= 3; ++corner) {
        // The curvatures are linear over the triangle, so corner 1 takes the constant alone,
        // corner 2 adds the xi coefficient and corner 3 the eta one. For corner 3, extra is 2 and
        // kap[1] = k[3] + k[5].
        const int extra = corner == 1 ? -1 : corner - 1;  // the xi or eta coefficient
        double kap[3];
        for (int m = 0; m < 3; ++m) {
            kap[m] = k[3 * m] + (extra > 0 ? k[3 * m + extra] : 0.0);
        }
        M(1, corner) = D(1, 1) * kap[0] + D(1, 2) * kap[1];
        M(2, corner) = D(2, 1) * kap[0] + D(2, 2) * kap[1];
        M(3, corner) = D(3, 3) * kap[2];
    }
}

void MindlinResultants(int n, bool bubble, const ShapeValues& N, const ShapeDerivatives& C, const double* d,
                       const Elasticity& D, double out[6])
{
    double kx = 0, ky = 0, kxy = 0, gxz = 0, gyz = 0;
    // With the bubble the loop runs to the ninth function whatever n is, so d must then hold 27
    // values and N and C nine functions.
    const int functions = bubble ? 9 : n;
    for (int k = 1; k <= functions; ++k) {
        const double w = d[3 * (k - 1)];
        const double tx = d[3 * (k - 1) + 1];
        const double ty = d[3 * (k - 1) + 2];
        kx += C(1, k) * ty;
        ky -= C(2, k) * tx;
        kxy += C(2, k) * ty - C(1, k) * tx;
        // Shear is the slope of w plus the rotation of the normal: theta-y enters gxz with a plus
        // sign and theta-x enters gyz with a minus sign, matching the signs of the curvatures
        // above.
        gxz += C(1, k) * w + N(k) * ty;
        gyz += C(2, k) * w - N(k) * tx;
    }
    out[0] = D(1, 1) * kx + D(1, 2) * ky;
    out[1] = D(2, 1) * kx + D(2, 2) * ky;
    out[2] = 0.0;
    out[3] = D(3, 3) * kxy;
    // Qy comes before Qx in the output, so row 5 of D is used ahead of row 4.
    out[4] = D(5, 5) * gyz;
    out[5] = D(4, 4) * gxz;
}

// Gathers the nodal displacements of the element, turns them into its own axes and leaves them in
// s.ELDISPL for the stress routines. Mode 0 takes the displacements of the previous pass, any
// other mode the current solution in SOLN.
void ELDISP(ElementState& s, int p, int mode, ElementCoords& c, int n, const ElementRecord& xe1)
{
    ELAXES(s, p, c, n, xe1, 1, 0);
    const int ndof = s.NDOF;
    if (mode != 0 && s.SOLN.size() < std::size_t(s.NNODE) * std::size_t(ndof)) {
        throw std::logic_error("the element displacements are asked for before the case is solved");
    }
    for (int k = 1; k <= n; ++k) {
        // The sign of a node number is dropped, since only its magnitude addresses the
        // displacements.
        const int node = std::abs(s.ELNODE(p, k));
        std::array<double, 6> g{};
        if (mode == 0) {
            g = PreviousDisplacements(s, node);
        } else {
            for (int i = 0; i < 6 && i < ndof; ++i) {
                // SOLN is node-major: with six freedoms per node, node 3 starts at index 12. With
                // fewer than six, the remaining entries of g stay zero.
                g[std::size_t(i)] = s.SOLN[std::size_t(node - 1) * std::size_t(ndof) + std::size_t(i)];
            }
        }
        for (int i = 1; i <= 3; ++i) {
            double t = 0.0, r = 0.0;
            for (int j = 1; j <= 3; ++j) {
                // Row i of the element axes is projected on the global vector. Translations sit in
                // g[0..2] and rotations in g[3..5], and both turn with the same axes.
                t += ElementAxis(xe1, i, j) * g[std::size_t(j - 1)];
                r += ElementAxis(xe1, i, j) * g[std::size_t(j + 2)];
            }
            s.ELDISPL(i, k) = t;
            s.ELDISPL(i + 3, k) = r;
        }
    }
    // The transfer works on components in element axes, so it has to follow the rotation of all n
    // nodes.
    OffsetTransfer(s.ELDISPL, n, double(xe1.Single(44)));
}

void SIGST3(ElementState& s, ElementCoords& c, const Elasticity& D, Fixed2<3, 3>& M)
{
    double d[9];
    BendingFreedoms(s, 3, d);
    DktCornerMoments(s, c, d, D, M);
}

void SIGBQ4(ElementState& s, int, ElementCoords& c, int, const SurfaceProps& props, const ElementRecord&,
            ElementStresses& S)
{
    double R[45];
    ReadCondensation(s, CondensationKind::ShellQuad, R);
    double y[15];
    BendingFreedoms(s, 4, y);
    // Recovers the three centre freedoms eliminated from the stiffness. Row r has its pivot in
    // column 12 + r and uses the freedoms before it, so the order matters: r = 1 needs y[12] from
    // r = 0 and divides by R[28].
    for (int r = 0; r < 3; ++r) {
        const int f = 12 + r;  // freedom 13 + r, 0-based
        double sum = 0.0;
        for (int col = 0; col < f; ++col) {
            sum += R[15 * r + col] * y[col];
        }
        y[f] = -sum / R[15 * r + f];
    }
    Elasticity D;
    DMAT(s, 3, 5, D, double(props.Modulus), double(props.Poisson), double(props.Thickness));
    const double xc = (c(1, 1) + c(1, 2) + c(1, 3) + c(1, 4)) / 4.0;
    const double yc = (c(2, 1) + c(2, 2) + c(2, 3) + c(2, 4)) / 4.0;
    double sum[4][3] = {};
    // Four Kirchhoff triangles share the centre as third corner; triangle 4 closes the ring with
    // corners 4 and 1.
    for (int j = 1; j <= 4; ++j) {
        const int a = j;
        const int b = j % 4 + 1;
        ElementCoords t;
        t(1, 1) = c(1, a);
        t(2, 1) = c(2, a);
        t(1, 2) = c(1, b);
        t(2, 2) = c(2, b);
        t(1, 3) = xc;
        t(2, 3) = yc;
        double d[9];
        for (int i = 0; i < 3; ++i) {
            d[i] = y[3 * (a - 1) + i];
            d[3 + i] = y[3 * (b - 1) + i];
            d[6 + i] = y[12 + i];
        }
        Fixed2<3, 3> M;
        DktCornerMoments(s, t, d, D, M);
        for (int m = 0; m < 3; ++m) {
            // Only the moments at the two outer corners are kept. Each quadrilateral corner
            // belongs to two triangles, for example corner 1 to triangles 1 and 4, hence the
            // division by 2 below.
            sum[a - 1][m] += M(m + 1, 1);
            sum[b - 1][m] += M(m + 1, 2);
        }
    }
    for (int k = 1; k <= 4; ++k) {
        const double v[6] = {sum[k - 1][0] / 2.0, sum[k - 1][1] / 2.0, 0.0, sum[k - 1][2] / 2.0, 0.0, 0.0};
        SetResultants(S, k, v);
    }
}

void SIGPLQ(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, const ElementRecord&,
            ElementStresses& S)
{
    PlateStressWork& w = PlateStressW();
    double y[27] = {};
    BendingFreedoms(s, n == 8 ? 8 : 4, y);
    const bool eight = n == 8;
    if (eight) {
        double R[81];
        ReadCondensation(s, CondensationKind::MindlinPlate8, R);
        // The same forward recovery as in SIGBQ4, on rows of 27: the first pass sums 24 nodal
        // freedoms and finds y[24], and the later passes use what the earlier ones found.
        for (int k = 1; k <= 3; ++k) {
            double sum = 0.0;
            for (int j = 1; j <= 23 + k; ++j) {
                sum += R[27 * (k - 1) + j - 1] * y[j - 1];
            }
            y[23 + k] = -sum / R[27 * (k - 1) + 23 + k];
        }
        y[24] = 0.0;  // the bubble's w is held at zero
    }
    DMAT(s, 3, 5, w.D, double(props.Modulus), double(props.Poisson), double(props.Thickness));
    const int nn = eight ? 8 : 4;
    Fixed1<3> x, wt;
    GAUSS(2, x, wt);
    ElementStresses G;
    int point = 0;
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 2; ++j) {
            SHPQUAD(x(i), x(j), w.dN, w.N, nn);
            double det = 0.0;
            Jac2(s, p, ++point, nn, w.P, c, w.C, w.dN, w.N, det);
            double v[6];
            MindlinResultants(nn, eight, w.N, w.C, y, w.D, v);
            for (int col = 0; col < 6; ++col) {
                G(point, 7 + col) = v[col];
            }
        }
    }
    if (!eight) {
        // The shear of the one-point rule, at the centre.
        SHPQUAD(0.0, 0.0, w.dN, w.N, 4);
        double det = 0.0;
        Jac2(s, p, 5, 4, w.P, c, w.C, w.dN, w.N, det);
        double v[6];
        MindlinResultants(4, false, w.N, w.C, y, w.D, v);
        // The centre shear replaces that of all four points before the extrapolation, while the
        // moments keep their 2 x 2 values.
        for (int k = 1; k <= 4; ++k) {
            G(k, 11) = v[4];
            G(k, 12) = v[5];
        }
    }
    ExtrapolateCorners(G, nn, 7, 12, S);
}

void SIGPLT(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, const ElementRecord&,
            ElementStresses& S)
{
    PlateStressWork& w = PlateStressW();
    double y[18] = {};
    BendingFreedoms(s, n, y);
    DMAT(s, 3, 5, w.D, double(props.Modulus), double(props.Poisson), double(props.Thickness));
    Fixed2<3, 2> points;
    Fixed1<3> weights;
    GSTRI(n == 3 ? 1 : 3, points, weights);
    const int count = n == 3 ? 1 : 3;
    for (int i = 1; i <= count; ++i) {
        SHPTRI(points(i, 1), points(i, 2), w.dN, w.N, n);
        double det = 0.0;
        Jac2(s, p, i, n, w.P, c, w.C, w.dN, w.N, det);
        double v[6];
        MindlinResultants(n, false, w.N, w.C, y, w.D, v);
        if (n == 3) {
            // The three-node triangle has a single point, so its resultants are constant and go to
            // each corner.
            for (int k = 1; k <= 3; ++k) {
                SetResultants(S, k, v);
            }
        } else {
            SetResultants(S, 2 * i - 1, v);
        }
    }
    if (n == 6) {
        // Point values stand at the corner rows 1, 3 and 5 without extrapolation; each mid-side
        // row is the mean of its two neighbours, with row 6 between 5 and 1.
        for (int col = 7; col <= 12; ++col) {
            S(2, col) = (S(1, col) + S(3, col)) / 2.0;
            S(4, col) = (S(3, col) + S(5, col)) / 2.0;
            S(6, col) = (S(5, col) + S(1, col)) / 2.0;
        }
    }
}

}  // namespace solver
