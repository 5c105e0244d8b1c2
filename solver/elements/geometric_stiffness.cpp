/*
 * Turns the membrane forces of a flat shell into stiffness of its transverse displacement w.
 * GEOSTT and GEOSTQ read row 1 of the stress table and add to ESTIF, so whatever ESTIF already
 * holds stays. Both triangles and general quadrilaterals rest on one triangle block, while a
 * near-rectangle takes the closed form of GEOREC with extra rotational terms. OffsetTransfer
 * stands apart and shifts displacements, not stiffness.
 */
#include "solver/elements/geometric_stiffness.h"

#include <cmath>

#include "solver/elements/element_routines.h"

namespace solver {

namespace {

// The w freedom of node k in ESTIF.
int WRow(int k)
{
    return 6 * k - 3;
}

// The rectangle test's tolerance, held in single precision.
const double kRectangleTolerance = double(0.005f);

// Corners run round the rectangle from (-a, -b) through (a, -b). Each row sums to zero, so that an
// equal w at all four corners meets no force.
constexpr int kAx[4][4] = {{2, -2, -1, 1}, {-2, 2, 1, -1}, {-1, 1, 2, -2}, {1, -1, -2, 2}};
constexpr int kAy[4][4] = {{2, 1, -1, -2}, {1, 2, -2, -1}, {-1, -2, 2, 1}, {-2, -1, 1, 2}};
constexpr int kAxy[4][4] = {{1, 0, -1, 0}, {0, -1, 0, 1}, {-1, 0, 1, 0}, {0, 1, 0, -1}};

// The triangle block on the corners (x[i], y[i]) under the forces N.
void TriangleBlock(const double N[3], const double x[3], const double y[3], double K[3][3])
{
    const double b[3] = {y[1] - y[2], y[2] - y[0], y[0] - y[1]};
    const double c[3] = {x[2] - x[1], x[0] - x[2], x[1] - x[0]};
    // D is four times the signed area, positive for corners numbered counter-clockwise, so the
    // three corners must not lie on one line. Corners (0,0), (2,0), (0,1) give D = 4 for an area
    // of 1.
    const double D = 2.0 * (x[1] - x[0]) * (y[2] - y[0]) - 2.0 * (x[2] - x[0]) * (y[1] - y[0]);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            K[i][j] = (N[0] * b[i] * b[j] + N[1] * c[i] * c[j] + N[2] * (b[i] * c[j] + c[i] * b[j])) / D;
        }
    }
}

void Forces(const ElementStresses& S, double N[3])
{
    for (int i = 0; i < 3; ++i) {
        // The table holds the negated forces, so the sign is turned back here: tension is positive
        // in N and stiffens w.
        N[i] = -S(1, i + 1);
    }
}

}  // namespace

void GEOTRI(const double S[3], const ElementCoords& c, Fixed2<3, 3>& K)
{
    const double N[3] = {-S[0], -S[1], -S[2]};
    const double x[3] = {c(1, 1), c(1, 2), c(1, 3)};
    const double y[3] = {c(2, 1), c(2, 2), c(2, 3)};
    double k[3][3];
    TriangleBlock(N, x, y, k);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            K(i + 1, j + 1) = k[i][j];
        }
    }
}

void GEOREC(const double S[3], double a, double b, Fixed2<4, 4>& G, double& nxab, double& nyab)
{
    const double N[3] = {-S[0], -S[1], -S[2]};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // With a = b, Nx = 6 and the other forces zero, G(1,1) is 6 / 6 x 2 = 2 and G(1,2) is
            // -2.
            G(i + 1, j + 1) =
                N[0] * b / (6.0 * a) * kAx[i][j] + N[1] * a / (6.0 * b) * kAy[i][j] + N[2] / 2.0 * kAxy[i][j];
        }
    }
    nxab = N[0] * a * b;
    nyab = N[1] * a * b;
}

void OffsetTransfer(ElementDisplacements& U, int n, double e)
{
    if (e == 0.0) {
        return;
    }
    for (int k = 1; k <= n; ++k) {
        // Only the translations change, so a second call would add the shift again. With e = 0.1
        // and theta-y = 0.02, u grows by 0.002.
        U(1, k) += e * U(5, k);
        U(2, k) -= e * U(4, k);
    }
}

void GEOSTT(ElementState& s, ElementStresses& stresses, ElementCoords& c, int)
{
    const double S[3] = {stresses(1, 1), stresses(1, 2), stresses(1, 3)};
    Fixed2<3, 3> K;
    GEOTRI(S, c, K);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            s.ESTIF(WRow(i), WRow(j)) += K(i, j);
        }
    }
}

void GEOSTQ(ElementState& s, ElementStresses& stresses, ElementCoords& c, int)
{
    const double S[3] = {stresses(1, 1), stresses(1, 2), stresses(1, 3)};
    const double x[4] = {c(1, 1), c(1, 2), c(1, 3), c(1, 4)};
    const double y[4] = {c(2, 1), c(2, 2), c(2, 3), c(2, 4)};
    // Relative difference between the x extents of opposite sides: 2.008 against 2.0 gives 0.004,
    // which is within the tolerance, while 2.02 gives 0.01 and leads to the triangles.
    const double qx = ((x[2] - x[3]) - (x[1] - x[0])) / (x[1] - x[0]);
    const double qy = ((y[2] - y[1]) - (y[3] - y[0])) / (y[3] - y[0]);
    if (std::fabs(qx) < kRectangleTolerance && std::fabs(qy) < kRectangleTolerance) {
        Fixed2<4, 4> G;
        double nxab = 0.0, nyab = 0.0;
        GEOREC(S, (x[1] - x[0]) / 2.0, (y[3] - y[0]) / 2.0, G, nxab, nyab);
        for (int i = 1; i <= 4; ++i) {
            for (int j = 1; j <= 4; ++j) {
                s.ESTIF(WRow(i), WRow(j)) += 0.5 * G(i, j);
            }
            // Rotation about x is the slope of w along y, so theta-x takes the Ny term and theta-y
            // the Nx term.
            s.ESTIF(WRow(i) + 1, WRow(i) + 1) += nyab / 2.0;
            s.ESTIF(WRow(i) + 2, WRow(i) + 2) += nxab / 2.0;
        }
        return;
    }
    double N[3];
    Forces(stresses, N);
    const double xc = (x[0] + x[1] + x[2] + x[3]) / 4.0;
    const double yc = (y[0] + y[1] + y[2] + y[3]) / 4.0;
    // The centre goes into column 5 of the caller's co-ordinates, on this path alone.
    c(1, 5) = xc;
    c(2, 5) = yc;
    double K5[5][5] = {};
    for (int j = 0; j < 4; ++j) {
        const int a = j;
        const int b = (j + 1) % 4;
        const double tx[3] = {x[a], x[b], xc};
        const double ty[3] = {y[a], y[b], yc};
        double k[3][3];
        TriangleBlock(N, tx, ty, k);
        const int at[3] = {a, b, 4};
        for (int i = 0; i < 3; ++i) {
            for (int l = 0; l < 3; ++l) {
                K5[at[i]][at[l]] += k[i][l];
            }
        }
    }
    // Without membrane forces the centre has no stiffness to condense, and
    // the corners receive none either.
    const double centre = K5[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Eliminates the centre's w, which carries no load, so that only the four corners
            // reach ESTIF.
            const double condensed = centre != 0.0 ? K5[i][4] * K5[4][j] / centre : 0.0;
            s.ESTIF(WRow(i + 1), WRow(j + 1)) += K5[i][j] - condensed;
        }
    }
}

}  // namespace solver
