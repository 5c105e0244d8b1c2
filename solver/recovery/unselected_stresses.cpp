/*
 * Forms plate bending resultants from the displacements in s.ELDISPL, which must be filled
 * beforehand, and adds thermal records to a stress table. Moments come either from the corners of
 * one or two triangles or from the slopes at a single point of a shear-flexible element.
 * Resultants overwrite six consecutive columns of S starting at `first`, whereas the thermal part
 * adds to what S holds.
 */
#include "solver/recovery/unselected_stresses.h"

#include "solver/recovery/plate_stresses.h"
#include "solver/recovery/stress_routines.h"

namespace solver {

namespace {

Elasticity UnselectedPlateElasticity(const ElementState& s, const SurfaceProps& props)
{
    Elasticity D;
    DMAT(s, 3, 5, D, double(props.Modulus), double(props.Poisson), double(props.Thickness));
    return D;
}

// The moments of corners i, j, k of c as one triangle.
void TriangleMoments(const ElementState& s, const ElementCoords& c, int i, int j, int k, const Elasticity& D,
                     Fixed2<3, 3>& M)
{
    ElementCoords t;
    double d[9];
    const int corner[3] = {i, j, k};
    for (int a = 0; a < 3; ++a) {
        t(1, a + 1) = c(1, corner[a]);
        t(2, a + 1) = c(2, corner[a]);
        for (int f = 0; f < 3; ++f) {
            // Three freedoms per corner, from displacement rows 3 to 5: the deflection and two
            // rotations. The second corner's last value, a = 1 and f = 2, lands in d[5].
            d[3 * a + f] = s.ELDISPL(3 + f, corner[a]);
        }
    }
    DktCornerMoments(s, t, d, D, M);
}

void SetMoments(ElementStresses& S, int row, int first, double mx, double my, double mxy)
{
    // The order follows the stress columns: with first = 7 the moments go to 7, 8 and 10, and 9,
    // 11 and 12 are cleared.
    const double v[6] = {mx, my, 0.0, mxy, 0.0, 0.0};
    for (int col = 0; col < 6; ++col) {
        S(row, first + col) = v[col];
    }
}

}  // namespace

void DktTriangleResultants(ElementState& s, const ElementCoords& c, const SurfaceProps& props, int first,
                           ElementStresses& S)
{
    Fixed2<3, 3> M;
    TriangleMoments(s, c, 1, 2, 3, UnselectedPlateElasticity(s, props), M);
    for (int k = 1; k <= 3; ++k) {
        SetMoments(S, k, first, M(1, k), M(2, k), M(3, k));
    }
}

void TwoTriangleResultants(ElementState& s, const ElementCoords& c, const SurfaceProps& props, int first,
                           ElementStresses& S)
{
    const Elasticity D = UnselectedPlateElasticity(s, props);
    Fixed2<3, 3> A, B;
    TriangleMoments(s, c, 1, 2, 3, D, A);
    // The quadrilateral is split along its diagonal 1-3, so corners 1, 2, 3 of B are nodes 1, 3,
    // 4.
    TriangleMoments(s, c, 1, 3, 4, D, B);
    auto mean = [&](int m, int a, int b) { return (A(m, a) + B(m, b)) / 2.0; };
    SetMoments(S, 1, first, mean(1, 1, 1), mean(2, 1, 1), mean(3, 1, 1));
    SetMoments(S, 2, first, A(1, 2), A(2, 2), A(3, 2));
    // Node 3 is corner 3 of A but corner 2 of B. Nodes 1 and 3 lie in both triangles and take the
    // mean; nodes 2 and 4 lie in one.
    SetMoments(S, 3, first, mean(1, 3, 2), mean(2, 3, 2), mean(3, 3, 2));
    SetMoments(S, 4, first, B(1, 3), B(2, 3), B(3, 3));
}

void MindlinSlopeResultants(ElementState& s, int p, const ElementCoords& c, int n, const Elasticity& D,
                            double a, double b, int row, int first, ElementStresses& S)
{
    PointWork w;
    if (n == 3 || n == 6) {
        SHPTRI(a, b, w.dN, w.N, n);
    } else {
        // The quadrilateral functions take the two natural co-ordinates in the opposite order to
        // the triangle ones.
        SHPQUAD(b, a, w.dN, w.N, n);
    }
    double det = 0.0;
    Jac2(s, p, 1, n, w.P, c, w.C, w.dN, w.N, det);
    double txx = 0, txy = 0, tyx = 0, tyy = 0, wx = 0, wy = 0, tx = 0, ty = 0;
    for (int k = 1; k <= n; ++k) {
        const double wk = s.ELDISPL(3, k), txk = s.ELDISPL(4, k), tyk = s.ELDISPL(5, k);
        txx += w.C(1, k) * txk;
        txy += w.C(2, k) * txk;
        tyx += w.C(1, k) * tyk;
        tyy += w.C(2, k) * tyk;
        wx += w.C(1, k) * wk;
        wy += w.C(2, k) * wk;
        tx += w.N(k) * txk;
        ty += w.N(k) * tyk;
    }
    // Moments are minus the elasticity times the rotation gradients. Shears come from slope less
    // rotation: wx = 0.010 with tx = 0.004 leaves 0.006 times D(4, 4), and equal values give none.
    // The yz shear precedes the zx shear.
    const double v[6] = {-D(1, 1) * txx - D(1, 2) * tyy,
                         -D(2, 1) * txx - D(2, 2) * tyy,
                         0.0,
                         -D(3, 3) * (tyx + txy),
                         D(5, 5) * (wy - ty),
                         D(4, 4) * (wx - tx)};
    for (int col = 0; col < 6; ++col) {
        S(row, first + col) = v[col];
    }
}

void PlaceThermalRecords(ElementState& s, SequentialFile& TT, ElementStresses& S, int n, int mode)
{
    ElementStresses T;
    double v[4];
    auto place = [&](int node) {
        ReadInitialStresses(s, TT, v, 4);
        for (int c = 1; c <= 4; ++c) {
            T(node, c) = v[c - 1];
        }
    };
    if (n == 3) {
        place(1);  // the one record, at node 1 alone
    } else if (n == 6 || n == 8) {
        const int corners = n / 2;
        for (int i = 0; i < corners; ++i) {
            place(2 * i + 1);
        }
        for (int i = 0; i < corners; ++i) {
            // The remainder closes the ring: for n = 6 and i = 2, next is 6 % 6 + 1 = 1, so node 6
            // is the mean of nodes 5 and 1.
            const int next = (2 * i + 2) % n + 1;
            for (int c = 1; c <= 4; ++c) {
                T(2 * i + 2, c) = (T(2 * i + 1, c) + T(next, c)) / 2.0;
            }
        }
    }
    for (int k = 1; k <= n; ++k) {
        // In mode 2 the record's second and third values change places, going to columns 3 and 2.
        // In other modes the third value is the shear for column 4 and the fourth is not used.
        if (mode == 2) {
            S(k, 1) += T(k, 1);
            S(k, 2) += T(k, 3);
            S(k, 3) += T(k, 2);
            S(k, 4) += T(k, 4);
        } else {
            S(k, 1) += T(k, 1);
            S(k, 2) += T(k, 2);
            S(k, 4) += T(k, 3);
        }
    }
}

}  // namespace solver
