// The in-plane stresses of the surface elements: the preparation of an
// element's co-ordinates and displacements (STPREP), the thermal correction
// (STTEMP), the quadrilaterals (SIGMBQ, SIGQM6 with its point routine SIGQPT,
// the geometric-stiffness forms SIGQ1 and SIGQ2), the triangles (SIGMBT,
// SIGTRI) and the drilling elements completed to their quadratic parents
// (SIGMQ3, SIGMT2).
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/errors.h"
#include "solver/elements/condensation_records.h"
#include "solver/elements/element_routines.h"
#include "solver/elements/membranes.h"
#include "solver/elements/sequential_file.h"
#include "solver/recovery/stress_routines.h"

namespace solver {

namespace {

// The 2 x 2 extrapolation weights 1 + sqrt(3)/2 and 1 - sqrt(3)/2 as the
// single-precision constants of the recovery hold them.
constexpr double kNear = 1.866025447845459;
constexpr double kFar = 0.1339746117591858;
// Radii of points this close to the axis are taken as 0.0001 (single precision).
constexpr double kRadiusFloor = double(0.0001f);

using Displacements = InPlaneDisplacements;

struct MembraneStressWork : PointWork {
    ElementCoords parent;
    Displacements d;
};

MembraneStressWork& MembraneW()
{
    static MembraneStressWork w;
    return w;
}

// Steps 4 to 6 of a point evaluation, after the shape functions and their
// Cartesian derivatives are in w: B over m functions at point k (plane, or
// axisymmetric at the point's radius x), the stresses D B d, and row k of S
// laid out as (sigma-x, sigma-y, 0, tau-xy) or, axisymmetric, (radial,
// axial, hoop, shear), with columns 5 and 6 cleared.
void StressRow(PointWork& w, double x, const Elasticity& D, const Displacements& d, int m, int k, int size,
               ElementStresses& S)
{
    w.B.Clear();
    if (size == 4) {
        double r = x;
        if (std::fabs(r) <= kRadiusFloor) {
            r = kRadiusFloor;
        }
        BMATAX(m, w.B, w.C, w.N, r);
    } else {
        BMATPL(m, w.B, w.C);
    }
    DBMULT(1, size, 2 * m, w.DB, w.B, D);
    double sigma[5] = {};
    for (int r = 1; r <= size; ++r) {
        for (int j = 1; j <= 2 * m; ++j) {
            sigma[r] += w.DB(r, j) * d(j);
        }
    }
    if (size == 4) {
        S(k, 1) = sigma[1];
        S(k, 2) = sigma[3];
        S(k, 3) = sigma[2];
        S(k, 4) = sigma[4];
    } else {
        S(k, 1) = sigma[1];
        S(k, 2) = sigma[2];
        S(k, 3) = 0.0;
        S(k, 4) = sigma[3];
    }
    S(k, 5) = 0.0;
    S(k, 6) = 0.0;
}

// Plane strain: the out-of-plane normal stress of row k.
void PlaneStrainRow(int k, double nu, ElementStresses& S)
{
    S(k, 3) = nu * (S(k, 1) + S(k, 2));
}

// One point evaluation into row k of S: the shape functions of n geometric
// nodes (quadrilateral at (xi, eta) = (a, b) or triangle at (L1, L2) = (a,
// b)), then the stresses of StressRow over those n functions; in plane strain
// column 3 is nu (sigma-x + sigma-y).
void PointStresses(const ElementState& s, int p, const ElementCoords& X, int n, bool triangle, double a,
                   double b, int k, int size, bool planeStrain, double nu, ElementStresses& S, MembraneStressWork& w)
{
    if (triangle) {
        SHPTRI(a, b, w.dN, w.N, n);
    } else {
        SHPQUAD(b, a, w.dN, w.N, n);
    }
    double det = 0.0;
    Jac2(s, p, k, n, w.P, X, w.C, w.dN, w.N, det);
    StressRow(w, w.P(1, k), w.D, w.d, n, k, size, S);
    if (size == 3 && planeStrain) {
        PlaneStrainRow(k, nu, S);
    }
}

// The stress state of the switch (0 shells and membranes, 1 plane, 2
// axisymmetric); returns the stress size.
int State(const ElementState& s, int state, const SurfaceProps& props, Elasticity& D, bool& planeStrain)
{
    planeStrain = state != 2 && props.Thickness == 0.0f;
    return InPlaneElasticity(s, state, props, D);
}

// u, v of nodes 1..n from the element displacement array.
void NodeDisplacements(const ElementState& s, int n, Displacements& d)
{
    for (int k = 1; k <= n; ++k) {
        d(2 * k - 1) = s.ELDISPL(1, k);
        d(2 * k) = s.ELDISPL(2, k);
    }
}

// The four Gauss points, eta outer and xi inner, into rows 1..4 of G.
template <class Fn>
void GaussPoints(Fn&& fn)
{
    const double a = 1.0 / std::sqrt(3.0);
    const double x[2] = {-a, a};
    int k = 0;
    for (double eta : x) {
        for (double xi : x) {
            fn(++k, xi, eta);
        }
    }
}

// SIGMBQ's computation for 4 or 8 nodes (the 4-node shear the centre value)
// into the node rows of S.
void QuadStresses(const ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, int state,
                  ElementStresses& S)
{
    MembraneStressWork& w = MembraneW();
    bool planeStrain = false;
    const int size = State(s, state, props, w.D, planeStrain);
    const double nu = double(props.Poisson);
    NodeDisplacements(s, n, w.d);
    ElementStresses G;
    double centre = 0.0;
    if (n == 4) {
        PointStresses(s, p, c, 4, false, 0.0, 0.0, 1, size, planeStrain, nu, G, w);
        centre = G(1, 4);
    }
    GaussPoints([&](int k, double xi, double eta) {
        PointStresses(s, p, c, n, false, xi, eta, k, size, planeStrain, nu, G, w);
    });
    if (n == 4) {
        for (int k = 1; k <= 4; ++k) {
            G(k, 4) = centre;
        }
    }
    ExtrapolateCorners(G, n, 1, 4, S);
    for (int k = 1; k <= n; ++k) {
        S(k, 5) = 0.0;
        S(k, 6) = 0.0;
    }
}

// Element means of columns 1, 2 and 4 over four nodes as membrane forces.
void MembraneForces(const ElementStresses& S, int n, double t, ElementStresses& out)
{
    double m[3] = {};
    for (int k = 1; k <= n; ++k) {
        m[0] += S(k, 1);
        m[1] += S(k, 2);
        m[2] += S(k, 4);
    }
    for (int i = 0; i < 3; ++i) {
        out(1, i + 1) = -t * (m[i] / n);
    }
}

// The drilling elements' parent: corners and side mid-points, with the
// mid-side displacements of the side rule.
void DrillingParent(const ElementState& s, const ElementCoords& c, int nc, MembraneStressWork& w)
{
    for (int k = 1; k <= nc; ++k) {
        const int j = k % nc + 1;
        for (int i = 1; i <= 3; ++i) {
            w.parent(i, 2 * k - 1) = c(i, k);
            w.parent(i, 2 * k) = (c(i, k) + c(i, j)) / 2.0;
        }
        const double dt = s.ELDISPL(6, k) - s.ELDISPL(6, j);
        w.d(4 * k - 3) = s.ELDISPL(1, k);
        w.d(4 * k - 2) = s.ELDISPL(2, k);
        w.d(4 * k - 1) = (s.ELDISPL(1, k) + s.ELDISPL(1, j)) / 2.0 + (c(2, k) - c(2, j)) * dt * 0.125;
        w.d(4 * k) = (s.ELDISPL(2, k) + s.ELDISPL(2, j)) / 2.0 + (c(1, j) - c(1, k)) * dt * 0.125;
    }
}

}  // namespace

void ExtrapolateCorners(const ElementStresses& G, int n, int c1, int c2, ElementStresses& S)
{
    for (int c = c1; c <= c2; ++c) {
        const double g1 = G(1, c), g2 = G(2, c), g3 = G(3, c), g4 = G(4, c);
        const double corner[4] = {
            kNear * g1 + kFar * g4 - 0.5 * (g2 + g3), kNear * g2 + kFar * g3 - 0.5 * (g1 + g4),
            kNear * g4 + kFar * g1 - 0.5 * (g2 + g3), kNear * g3 + kFar * g2 - 0.5 * (g1 + g4)};
        if (n == 8) {
            for (int i = 0; i < 4; ++i) {
                S(2 * i + 1, c) = corner[i];
            }
            for (int i = 0; i < 4; ++i) {
                S(2 * i + 2, c) = (corner[i] + corner[(i + 1) % 4]) / 2.0;
            }
        } else {
            for (int i = 0; i < 4; ++i) {
                S(i + 1, c) = corner[i];
            }
        }
    }
}

void STPREP(ElementState& s, int p, int mode, ElementCoords& c, int n, const ElementRecord& xe1)
{
    const int ndof = s.NDOF;
    if (s.SOLN.size() < std::size_t(s.NNODE) * std::size_t(ndof)) {
        throw std::logic_error("the stress recovery has no solution of the case");
    }
    auto value = [&](int node, int k) {
        return k <= ndof ? s.SOLN[std::size_t(node - 1) * std::size_t(ndof) + std::size_t(k - 1)] : 0.0;
    };
    if (mode != 0) {
        GlobalPlaneCoords(s, p, n, c);
        for (int k = 1; k <= n; ++k) {
            const int node = std::abs(s.ELNODE(p, k));
            for (int i = 1; i <= 6; ++i) {
                s.ELDISPL(i, k) = value(node, i);
            }
        }
        return;
    }
    ELDISP(s, p, 1, c, n, xe1);
}

void STTEMP(ElementState& s, SequentialFile& TT, ElementStresses& S, int n, int mode, double nu)
{
    auto next = [&](double v[4]) { ReadInitialStresses(s, TT, v, 4); };
    ElementStresses T;
    double v[4];
    if (n == 3) {
        next(v);
        for (int k = 1; k <= 3; ++k) {
            for (int c = 1; c <= 4; ++c) {
                T(k, c) = v[c - 1];
            }
        }
    } else if (n == 6) {
        for (int k : {1, 3, 5}) {
            next(v);
            for (int c = 1; c <= 4; ++c) {
                T(k, c) = v[c - 1];
            }
        }
        for (int c = 1; c <= 4; ++c) {
            T(2, c) = (T(1, c) + T(3, c)) / 2.0;
            T(4, c) = (T(3, c) + T(5, c)) / 2.0;
            T(6, c) = (T(1, c) + T(5, c)) / 2.0;
        }
    } else {
        ElementStresses G;
        for (int k = 1; k <= 4; ++k) {
            next(v);
            for (int c = 1; c <= 4; ++c) {
                G(k, c) = v[c - 1];
            }
        }
        ExtrapolateCorners(G, n == 8 ? 8 : 4, 1, 4, T);
    }
    for (int k = 1; k <= n; ++k) {
        if (mode == 1) {
            S(k, 1) += T(k, 1);
            S(k, 2) += T(k, 2);
        } else if (mode == 5) {
            for (int c = 1; c <= 4; ++c) {
                S(k, c) += T(k, c);
            }
        } else {
            // Plane strain: the element's own Poisson's ratio.
            S(k, 1) += T(k, 1);
            S(k, 2) += T(k, 2);
            S(k, 3) = nu * (S(k, 1) + S(k, 2)) + T(k, 4);
        }
    }
}

void SIGMBQ(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, const ElementRecord&,
            int state, ElementStresses& S)
{
    QuadStresses(s, p, c, n, props, state, S);
}

void SIGQPT(const ElementState& s, int p, const ElementCoords& c, int m, const InPlaneDisplacements& d,
            double eta, double xi, int size, int k, const Elasticity& D, PointCoords& P, ElementStresses& S,
            double detJ0, const Fixed2<2, 2>& invJ0)
{
    PointWork w;
    SHPQUAD(eta, xi, w.dN, w.N, 4);
    double det = 0.0;
    Jac2(s, p, k, 4, P, c, w.C, w.dN, w.N, det);
    if (m == 6) {
        // The modes' derivatives come from the centre Jacobian, scaled by
        // det J0 / det J, so that a distorted element still passes the patch test.
        w.N(5) = 1.0 - xi * xi;
        w.N(6) = 1.0 - eta * eta;
        const double g = detJ0 / det;
        for (int i = 1; i <= 2; ++i) {
            w.C(i, 5) = g * invJ0(i, 1) * (-2.0 * xi);
            w.C(i, 6) = g * invJ0(i, 2) * (-2.0 * eta);
        }
    }
    StressRow(w, P(1, k), D, d, m, k, size, S);
}

void SIGQM6(ElementState& s, int p, ElementCoords& c, int, const SurfaceProps& props, const ElementRecord&,
            int state, ElementStresses& S)
{
    MembraneStressWork& w = MembraneW();
    double R[4][12];
    ReadCondensation(s, CondensationKind::IncompatibleQuad, std::span<double>(&R[0][0], 48));
    NodeDisplacements(s, 4, w.d);
    for (int i = 1; i <= 4; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= 7 + i; ++j) {
            sum += R[i - 1][j - 1] * w.d(j);
        }
        w.d(8 + i) = -sum / R[i - 1][8 + i - 1];
    }
    bool planeStrain = false;
    const int size = State(s, state, props, w.D, planeStrain);
    const double nu = double(props.Poisson);

    SHPQUAD(0.0, 0.0, w.dN, w.N, 4);
    double J[3][3] = {};
    for (int k = 1; k <= 4; ++k) {
        for (int i = 1; i <= 2; ++i) {
            for (int j = 1; j <= 2; ++j) {
                J[i][j] += w.dN(i, k) * c(j, k);
            }
        }
    }
    const double detJ0 = J[1][1] * J[2][2] - J[1][2] * J[2][1];
    Fixed2<2, 2> invJ0;  // invJ0(i, j) = d(natural j)/d(Cartesian i)
    invJ0(1, 1) = J[2][2] / detJ0;
    invJ0(1, 2) = -J[1][2] / detJ0;
    invJ0(2, 1) = -J[2][1] / detJ0;
    invJ0(2, 2) = J[1][1] / detJ0;

    ElementStresses G;
    auto point = [&](int k, double xi, double eta) {
        SIGQPT(s, p, c, 6, w.d, eta, xi, size, k, w.D, w.P, G, detJ0, invJ0);
        if (planeStrain) {
            PlaneStrainRow(k, nu, G);
        }
    };
    double centre = 0.0;
    if (size == 4 && s.ELCONT(s.ELEMNO) == -1) {
        point(1, 0.0, 0.0);
        centre = G(1, 4);
    }
    GaussPoints(point);
    if (centre != 0.0) {
        for (int k = 1; k <= 4; ++k) {
            G(k, 4) = centre;
        }
    }
    ExtrapolateCorners(G, 4, 1, 4, S);
    for (int k = 1; k <= 4; ++k) {
        S(k, 5) = 0.0;
        S(k, 6) = 0.0;
    }
}

void SIGQ1(ElementState& s, int p, ElementCoords& c, int, const SurfaceProps& props, const ElementRecord&,
           int, double&, ElementStresses& out)
{
    ElementStresses S;
    QuadStresses(s, p, c, 4, props, 0, S);
    MembraneForces(S, 4, double(props.Thickness), out);
}

void SIGQ2(ElementState& s, int p, ElementCoords& c, int, const SurfaceProps& props, const ElementRecord&,
           int, double&, ElementStresses& out)
{
    MembraneStressWork& w = MembraneW();
    bool planeStrain = false;
    const int size = State(s, 0, props, w.D, planeStrain);
    NodeDisplacements(s, 4, w.d);
    ElementStresses G, S;
    const Fixed2<2, 2> unused;  // no incompatible modes: J0 is not read
    GaussPoints([&](int k, double xi, double eta) {
        SIGQPT(s, p, c, 4, w.d, eta, xi, size, k, w.D, w.P, G, 0.0, unused);
        if (planeStrain) {
            PlaneStrainRow(k, double(props.Poisson), G);
        }
    });
    ExtrapolateCorners(G, 4, 1, 4, S);
    MembraneForces(S, 4, double(props.Thickness), out);
}

void SIGMBT(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, const ElementRecord&,
            int state, ElementStresses& S)
{
    MembraneStressWork& w = MembraneW();
    bool planeStrain = false;
    const int size = State(s, state, props, w.D, planeStrain);
    const double nu = double(props.Poisson);
    NodeDisplacements(s, n, w.d);
    if (n == 6) {
        const double corner[3][2] = {{1, 0}, {0, 1}, {0, 0}};
        for (int i = 0; i < 3; ++i) {
            PointStresses(s, p, c, 6, true, corner[i][0], corner[i][1], 2 * i + 1, size, planeStrain, nu, S,
                          w);
        }
        for (int col = 1; col <= 4; ++col) {
            S(2, col) = (S(1, col) + S(3, col)) / 2.0;
            S(4, col) = (S(3, col) + S(5, col)) / 2.0;
            S(6, col) = (S(5, col) + S(1, col)) / 2.0;
        }
        for (int k : {2, 4, 6}) {
            S(k, 5) = 0.0;
            S(k, 6) = 0.0;
        }
        return;
    }
    PointStresses(s, p, c, n, true, 1.0 / 3.0, 1.0 / 3.0, 1, size, planeStrain, nu, S, w);
    for (int k = 2; k <= n; ++k) {
        for (int col = 1; col <= 6; ++col) {
            S(k, col) = S(1, col);
        }
    }
}

void SIGTRI(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, const ElementRecord&,
            int, double&, ElementStresses& out)
{
    MembraneStressWork& w = MembraneW();
    DMAT(s, 1, 3, w.D, double(props.Modulus), double(props.Poisson), double(props.Thickness));
    NodeDisplacements(s, n, w.d);
    ElementStresses S;
    PointStresses(s, p, c, n, true, 1.0 / 3.0, 1.0 / 3.0, 1, 3, false, 0.0, S, w);
    const double t = double(props.Thickness);
    out(1, 1) = -t * S(1, 1);
    out(1, 2) = -t * S(1, 2);
    out(1, 3) = -t * S(1, 4);
}

void SIGMQ3(ElementState& s, int p, ElementCoords& c, int, const SurfaceProps& props, const ElementRecord&,
            int state, ElementStresses& S)
{
    MembraneStressWork& w = MembraneW();
    DrillingParent(s, c, 4, w);
    bool planeStrain = false;
    const int size = State(s, state, props, w.D, planeStrain);
    ElementStresses G;
    GaussPoints([&](int k, double xi, double eta) {
        PointStresses(s, p, w.parent, 8, false, xi, eta, k, size, planeStrain, double(props.Poisson), G, w);
    });
    ExtrapolateCorners(G, 4, 1, 4, S);
    for (int k = 1; k <= 4; ++k) {
        S(k, 5) = 0.0;
        S(k, 6) = 0.0;
    }
}

void SIGMT2(ElementState& s, int p, ElementCoords& c, int, const SurfaceProps& props, const ElementRecord&,
            int state, ElementStresses& S)
{
    MembraneStressWork& w = MembraneW();
    DrillingParent(s, c, 3, w);
    bool planeStrain = false;
    const int size = State(s, state, props, w.D, planeStrain);
    Fixed2<3, 2> pt;
    Fixed1<3> wt;
    GSTRI(3, pt, wt);
    ElementStresses G;
    for (int g = 1; g <= 3; ++g) {
        // The area co-ordinates exchanged: point 1 lies nearest corner 2.
        PointStresses(s, p, w.parent, 6, true, pt(g, 2), pt(g, 1), g, size, planeStrain,
                      double(props.Poisson), G, w);
    }
    static constexpr int kPointOfCorner[3] = {2, 1, 3};
    for (int k = 1; k <= 3; ++k) {
        for (int col = 1; col <= 6; ++col) {
            S(k, col) = G(kPointOfCorner[k - 1], col);
        }
    }
}

}  // namespace solver
