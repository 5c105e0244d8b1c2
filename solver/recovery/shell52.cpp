/*
 * Builds the bending stiffness of a four-node thick shell or recovers its resultants, with one
 * point loop for both. At each point Jac2S gives the determinant and inverse, BBEND4 and BSHEAR4
 * fill separate rows of B, and DBMUL5 multiplies by the elasticity. KACC12 then sums the
 * stiffness, or PLTRES applies the element displacements, which must already be in ELDISPL for
 * recovery. SHELL52 and SHELL52B differ only in the point coordinate they pass.
 */
#include "solver/recovery/shell52.h"

#include <cmath>

#include "solver/recovery/stress_routines.h"

namespace solver {

namespace {

constexpr double kNodeR[4] = {1, -1, -1, 1};
constexpr double kNodeS[4] = {1, 1, -1, -1};

// Natural derivatives of the four bilinear functions at (r, s).
void Derivatives(double r, double st, double dr[4], double ds[4])
{
    for (int k = 0; k < 4; ++k) {
        dr[k] = kNodeR[k] * (1.0 + kNodeS[k] * st) / 4.0;
        ds[k] = kNodeS[k] * (1.0 + kNodeR[k] * r) / 4.0;
    }
}

// The covariant shear of one side pair, times `f`: the mean slope of the
// side from i to j, (w_i - w_j)/2 + (x_i - x_j)(theta-y_i + theta-y_j)/4 -
// (y_i - y_j)(theta-x_i + theta-x_j)/4, added to the coefficients g.
void SideShear(const ElementCoords& c, int i, int j, double f, double g[12])
{
    // Node i must be the end with the larger natural coordinate, so that the slope is positive
    // along +r or +s.
    const double dx = c(1, i) - c(1, j);
    const double dy = c(2, i) - c(2, j);
    g[3 * (i - 1)] += f / 2.0;
    g[3 * (j - 1)] -= f / 2.0;
    for (int k : {i, j}) {
        g[3 * (k - 1) + 1] -= f * dy / 4.0;
        g[3 * (k - 1) + 2] += f * dx / 4.0;
    }
}

// Both forms: the points +-g, s outer and r inner; mode 1 the stiffness into
// ESTIF, mode 2 the resultants of the points nearest nodes 1..4 into rows
// 1..4, columns 7..12 of the result.
void Shell52Form(ElementState& s, int mode, int p, const ElementCoords& c, const SurfaceProps& props,
                 double g, ElementStresses& result)
{
    Elasticity D;
    DMAT(s, 3, 5, D, double(props.Modulus), double(props.Poisson), double(props.Thickness));
    Shell52Matrix K;
    double U[12];
    for (int a = 0; a < 4; ++a) {
        for (int i = 0; i < 3; ++i) {
            U[3 * a + i] = s.ELDISPL(3 + i, a + 1);
        }
    }
    const double pts[2] = {-g, g};
    for (double st : pts) {
        for (double r : pts) {
            double det = 0.0;
            Fixed2<2, 2> inv;
            Jac2S(s, p, c, r, st, det, inv);
            Shell52Strains B, DB;
            BBEND4(r, st, inv, B);
            BSHEAR4(r, st, c, det, B);
            DBMUL5(1, 5, 12, DB, B, D);
            if (mode == 1) {
                // The weights of the two-point rule are 1, so the determinant alone is the factor.
                KACC12(B, DB, det, K);
            } else {
                // The row of the node nearest the point.
                const int row = r > 0 ? (st > 0 ? 1 : 4) : (st > 0 ? 2 : 3);
                double out[6];
                PLTRES(DB, U, out);
                for (int k = 0; k < 6; ++k) {
                    // Point values are stored at the nearest node as they are, with no
                    // extrapolation to the corner.
                    result(row, 7 + k) = out[k];
                }
            }
        }
    }
    if (mode != 1) {
        return;
    }
    // KACC12 fills only the upper triangle, so the lower one is mirrored before the copy to ESTIF.
    for (int i = 1; i <= 12; ++i) {
        for (int j = 1; j < i; ++j) {
            K(i, j) = K(j, i);
        }
    }
    for (int a = 1; a <= 4; ++a) {
        for (int b = 1; b <= 4; ++b) {
            for (int i = 1; i <= 3; ++i) {
                for (int j = 1; j <= 3; ++j) {
                    // Each node has six rows in ESTIF and bending uses the third to fifth: w of
                    // node 2 (a = 2, i = 1) goes to row 9. The other entries are left as they
                    // were.
                    s.ESTIF(6 * (a - 1) + 2 + i, 6 * (b - 1) + 2 + j) = K(3 * (a - 1) + i, 3 * (b - 1) + j);
                }
            }
        }
    }
}

}  // namespace

void Jac2S(const ElementState& s, int, const ElementCoords& c, double r, double st, double& det,
           Fixed2<2, 2>& inv)
{
    double dr[4], ds[4];
    Derivatives(r, st, dr, ds);
    double J11 = 0, J12 = 0, J21 = 0, J22 = 0;
    for (int k = 0; k < 4; ++k) {
        J11 += dr[k] * c(1, k + 1);
        J12 += dr[k] * c(2, k + 1);
        J21 += ds[k] * c(1, k + 1);
        J22 += ds[k] * c(2, k + 1);
    }
    det = J11 * J22 - J12 * J21;
    // Written as a negation so that a NaN determinant also stops the run. Corners numbered
    // clockwise give a negative determinant and stop here too.
    if (!(det > 0.0)) {
        ConnectivityFailure(s, "Jac2", 4, c);
    }
    inv(1, 1) = J22 / det;
    inv(2, 1) = -J21 / det;
    inv(1, 2) = -J12 / det;
    inv(2, 2) = J11 / det;
}

void BSHEAR4(double r, double st, const ElementCoords& c, double det, Shell52Strains& B)
{
    const double x1 = c(1, 1), x2 = c(1, 2), x3 = c(1, 3), x4 = c(1, 4);
    const double y1 = c(2, 1), y2 = c(2, 2), y3 = c(2, 3), y4 = c(2, 4);
    const double Ax = x1 - x2 - x3 + x4, Bx = x1 - x2 + x3 - x4, Cx = x1 + x2 - x3 - x4;
    const double Ay = y1 - y2 - y3 + y4, By = y1 - y2 + y3 - y4, Cy = y1 + y2 - y3 - y4;
    // Ls and Lr are the lengths of the s and r base vectors over twice the determinant. For a
    // square with corners at +-1, Cy = 4 and det = 1, so Ls = 0.5.
    const double Ls = std::hypot(Cx + r * Bx, Cy + r * By) / (8.0 * det);
    const double Lr = std::hypot(Ax + st * Bx, Ay + st * By) / (8.0 * det);
    double grz[12] = {}, gsz[12] = {};
    // The r shear is sampled on sides 1-2 and 4-3 and varies linearly in s; the s shear is sampled
    // on sides 1-4 and 2-3 and varies linearly in r. At s = 1 only side 1-2 counts.
    SideShear(c, 1, 2, Ls * (1.0 + st), grz);
    SideShear(c, 4, 3, Ls * (1.0 - st), grz);
    SideShear(c, 1, 4, Lr * (1.0 + r), gsz);
    SideShear(c, 2, 3, Lr * (1.0 - r), gsz);
    // The directions of the natural axes r and s in the element plane, in
    // their true quadrants: every numbering of the corners then gives the
    // same element.
    const double alpha = std::atan2(Ay, Ax);
    const double beta = std::atan2(Cy, Cx);
    for (int j = 0; j < 12; ++j) {
        // Turns the natural shears into Cartesian ones. On the same square alpha is 0 and beta is
        // 90 degrees, so gxz = grz and gyz = gsz; with w = x both r sides give 0.5 and gxz = 1.
        B(4, j + 1) = grz[j] * std::sin(beta) - gsz[j] * std::sin(alpha);
        B(5, j + 1) = -grz[j] * std::cos(beta) + gsz[j] * std::cos(alpha);
    }
}

void BBEND4(double r, double st, const Fixed2<2, 2>& inv, Shell52Strains& B)
{
    double dr[4], ds[4];
    Derivatives(r, st, dr, ds);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 12; ++j) {
            B(i, j) = 0.0;
        }
    }
    for (int k = 0; k < 4; ++k) {
        const double dx = inv(1, 1) * dr[k] + inv(1, 2) * ds[k];
        const double dy = inv(2, 1) * dr[k] + inv(2, 2) * ds[k];
        const int tx = 3 * k + 2;
        const int ty = 3 * k + 3;
        // The w columns of these rows stay zero, since curvature comes from the rotations alone.
        B(1, ty) = dx;
        B(2, tx) = -dy;
        B(3, ty) = dy;
        B(3, tx) = -dx;
    }
}

void DBMUL5(int i1, int i2, int cols, Shell52Strains& DB, const Shell52Strains& B, const Elasticity& D)
{
    for (int i = i1; i <= i2; ++i) {
        for (int k = 1; k <= cols; ++k) {
            double sum = 0.0;
            for (int l = i1; l <= i2; ++l) {
                sum += D(i, l) * B(l, k);
            }
            DB(i, k) = sum;
        }
    }
}

void KACC12(const Shell52Strains& B, const Shell52Strains& DB, double factor, Shell52Matrix& K)
{
    for (int i = 1; i <= 12; ++i) {
        for (int j = i; j <= 12; ++j) {
            double sum = 0.0;
            for (int l = 1; l <= 5; ++l) {
                sum += B(l, i) * DB(l, j);
            }
            K(i, j) += factor * sum;
        }
    }
}

void PLTRES(const Shell52Strains& DB, const double U[12], double out[6])
{
    // Indexed from 1 to match the strain rows; m[0] is not used. Rows 4 and 5 are swapped on
    // output to put Qy before Qx.
    double m[6] = {};
    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; j <= 12; ++j) {
            m[i] += DB(i, j) * U[j - 1];
        }
    }
    out[0] = m[1];
    out[1] = m[2];
    out[2] = 0.0;
    out[3] = m[3];
    out[4] = m[5];
    out[5] = m[4];
}

void SHELL52(ElementState& s, int mode, int p, ElementCoords& c, int, const SurfaceProps& props, double&,
             ElementStresses& result)
{
    Fixed1<3> x, w;
    GAUSS(2, x, w);
    // x(2) is the positive point of the rule; Shell52Form mirrors it to get all four points.
    Shell52Form(s, mode, p, c, props, x(2), result);
}

void SHELL52B(ElementState& s, int mode, int p, ElementCoords& c, int, const SurfaceProps& props, double&,
              ElementStresses& result)
{
    Shell52Form(s, mode, p, c, props, double(0.5773503184318542f), result);
}

}  // namespace solver
