// The natural-coordinate machinery of the continuum elements, shared by the
// element stiffness routines, the stress recovery and the driver's element
// load routines: Gauss-Legendre and area/volume point rules, the shape
// functions of the quadrilateral, triangle, tetrahedron and hexahedron, the
// Jacobian routines that turn natural derivatives into Cartesian ones, the
// isotropic elasticity matrices and the strain-displacement matrices.
//
// All reals are double precision; indices are 1-based as in the element
// formulations. The routines keep no state between calls.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "solver/elements/element_state.h"

namespace solver {

// A fixed R x C table of doubles with 1-based (row, column) access.
template <int R, int C>
class Fixed2 {
public:
    double& operator()(int i, int j) { return a_[Index(i, j)]; }
    double operator()(int i, int j) const { return a_[Index(i, j)]; }
    void Clear() { a_.fill(0.0); }
    static constexpr int Rows = R;
    static constexpr int Cols = C;

private:
    static std::size_t Index(int i, int j) { return std::size_t(i - 1) * C + std::size_t(j - 1); }
    std::array<double, std::size_t(R) * C> a_{};
};

// A fixed list of N doubles with 1-based access.
template <int N>
class Fixed1 {
public:
    double& operator()(int i) { return a_[std::size_t(i - 1)]; }
    double operator()(int i) const { return a_[std::size_t(i - 1)]; }
    void Clear() { a_.fill(0.0); }

private:
    std::array<double, N> a_{};
};

// Functions that one point evaluation can carry: ten nodes, or the eight
// corners of a hexahedron with its three incompatible modes.
inline constexpr int kMaxShapeFunctions = 11;
// Integration points of the largest rule in use (3 x 3 x 3).
inline constexpr int kMaxPoints = 27;
// Columns of a strain-displacement matrix: the element freedoms.
inline constexpr int kMaxBColumns = kMaxElementFreedoms;

using ShapeValues = Fixed1<kMaxShapeFunctions>;          // N(k)
using ShapeDerivatives = Fixed2<3, kMaxShapeFunctions>;  // dN(r, k): row r natural or Cartesian direction
using PointCoords = Fixed2<3, kMaxPoints>;               // column p: the co-ordinates of point p
using Elasticity = Fixed2<6, 6>;                         // D
using StrainMatrix = Fixed2<6, kMaxBColumns>;            // B, and DB

// Stops the run with an element report (SolverStop): one line with "Elem",
// s.ELEMNO and `text`, then the `extra` lines, then a line " "; the pause
// "Hit Enter to Continue" follows.
[[noreturn]] void ElementFatal(const ElementState& s, const std::string& text,
                               std::vector<std::string> extra = {});

// The report of a degenerate element: " Fatal Error <routine>:Node
// Connectivity" naming s.ELEMNO, then each of the n nodes with its
// co-ordinates in X; the run ends after the pause.
[[noreturn]] void ConnectivityFailure(const ElementState& s, const char* routine, int n,
                                      const ElementCoords& X);

// The work arrays of one point evaluation, kept in static storage by each
// element family (one element at a time).
struct PointWork {
    ShapeValues N;
    ShapeDerivatives dN;
    ShapeDerivatives C;
    PointCoords P;
    StrainMatrix B;
    StrainMatrix DB;
    Elasticity D;
};

// ---- integration rules ---------------------------------------------------------

// GAUSS: Gauss-Legendre rule of n points on [-1, 1], abscissae ascending in
// x(1..n), weights in w(1..n). n = 1: 0 and 2; n = 2: -+1/sqrt(3) and 1; n = 3:
// -+0.7745966807838732, 0 with 5/9, 8/9, 5/9. A request outside 1..3 is
// clamped to that range.
void GAUSS(int n, Fixed1<3>& x, Fixed1<3>& w);

// GSTRI: area co-ordinates of a triangle rule, row = point, columns L1, L2;
// weights summing to 1. n below 2: the centroid; otherwise the 3-point rule
// (2/3, 1/6), (1/6, 2/3), (1/6, 1/6).
void GSTRI(int n, Fixed2<3, 2>& points, Fixed1<3>& w);

// GSTET: volume co-ordinates of a tetrahedron rule, row = point, columns L1,
// L2, L3; weights summing to 1. n below 2: (1/4, 1/4, 1/4); otherwise the
// 4-point rule with a = 0.5854102 and b = 0.1381966 held in single precision.
void GSTET(int n, Fixed2<4, 3>& points, Fixed1<4>& w);

// ---- shape functions -------------------------------------------------------------

// SHPQUAD: quadrilateral at (xi, eta) -- note the argument order, eta first.
// Row 1 of dN is d/dxi, row 2 d/deta; row 3 is not touched. Node count 4:
// bilinear, nodes (-1,-1), (1,-1), (1,1), (-1,1) in (xi, eta), positions 5..9
// untouched. Any other count: the 8-node serendipity element, corners and
// mid-sides alternating anticlockwise from (-1,-1), plus the bubble
// (1 - xi^2)(1 - eta^2) in position 9.
void SHPQUAD(double eta, double xi, ShapeDerivatives& dN, ShapeValues& N, int n);

// SHPTRI: triangle in area co-ordinates L1, L2 (L3 = 1 - L1 - L2); rows 1, 2
// of dN are d/dL1, d/dL2. Node count 3 or 6 (corners at 1, 3, 5 for six);
// any other count leaves both arrays unchanged.
void SHPTRI(double L1, double L2, ShapeDerivatives& dN, ShapeValues& N, int n);

// SHPTET: tetrahedron in volume co-ordinates L1, L2, L3 (L4 = 1 - L1 - L2 -
// L3); dN holds the negated derivatives -dN_k/dL_i, which make the Jacobian
// determinant six times the volume for nodes 1, 2, 3 anticlockwise seen from
// node 4. Node count 4: linear; any other count: 10 nodes (mid-edges 5 = 1-2,
// 6 = 2-3, 7 = 1-3, 8 = 1-4, 9 = 2-4, 10 = 3-4).
void SHPTET(double L1, double L2, double L3, ShapeDerivatives& dN, ShapeValues& N, int n);
// SHPTET2: as SHPTET with the derivatives of their true sign.
void SHPTET2(double L1, double L2, double L3, ShapeDerivatives& dN, ShapeValues& N, int n);

// SHPHEX: 8-node hexahedron at (r, s, t), row i of dN with respect to
// argument i. Nodes 1..4 form the face s = -1 with (r, t) = (-1,-1), (-1,1),
// (1,1), (1,-1); node k + 4 lies opposite node k on s = +1. Any node count
// other than 8 leaves both arrays unchanged.
void SHPHEX(double r, double s, double t, ShapeDerivatives& dN, ShapeValues& N, int n);

// ---- Jacobians ---------------------------------------------------------------------

// Jac2: 2-D Jacobian of an element of n nodes at point `point`. Sets rows 1
// and 2 of column `point` of P to the point's co-ordinates, det to the
// Jacobian determinant and rows 1, 2 of C to the Cartesian derivatives of the
// n functions (nine when n is 8: the bubble of SHPQUAD is transformed too).
// X holds the node co-ordinates (rows 1, 2 used). Unless det > 0 the run
// stops with the report naming s.ELEMNO and listing the nodes (SolverStop).
// The first argument, the processing position, is not used.
void Jac2(const ElementState& s, int pos, int point, int n, PointCoords& P, const ElementCoords& X,
          ShapeDerivatives& C, const ShapeDerivatives& dN, const ShapeValues& N, double& det);
// Jac2P: Jac2 with the node count fixed at 6.
void Jac2P(const ElementState& s, int pos, int point, int n, PointCoords& P, const ElementCoords& X,
           ShapeDerivatives& C, const ShapeDerivatives& dN, const ShapeValues& N, double& det);

// Jac3: 3-D Jacobian of an element of n nodes at point `point`; the
// Cartesian derivatives are formed for the first m functions (m may exceed n
// for functions that take no part in the geometry). Stops the run like Jac2.
void Jac3(const ElementState& s, int pos, int point, int n, PointCoords& P, const ElementCoords& X,
          ShapeDerivatives& C, const ShapeDerivatives& dN, const ShapeValues& N, double& det, int m);
// Jac3B: the same routine, as the hexahedra call it.
void Jac3B(const ElementState& s, int pos, int point, int n, PointCoords& P, const ElementCoords& X,
           ShapeDerivatives& C, const ShapeDerivatives& dN, const ShapeValues& N, double& det, int m);

// NodalJac3: Jac3 without the stop, for the stress recovery at the nodes of
// a solid. A corner of a sound but distorted hexahedron may have a Jacobian
// that is not positive while every integration point's is; its derivatives
// are still the true ones. Returns false, leaving C, only when det is 0 or
// not a finite number.
bool NodalJac3(int point, int n, PointCoords& P, const ElementCoords& X, ShapeDerivatives& C,
               const ShapeDerivatives& dN, const ShapeValues& N, double& det, int m);

// ---- elasticity -------------------------------------------------------------------

// DMAT: clears D(1..size, 1..size) and fills the isotropic elasticity matrix
// of the stress state: 1 plane stress (ex, ey, gxy), 2 plane strain, 3 plate
// bending with transverse shear (kx, ky, kxy, gxz, gyz; shear factor
// E t / (2.4 (1 + nu)) with the single-precision 2.4), 4 solid (ex, ey, ez,
// gxy, gyz, gzx), 5 axisymmetric (er, etheta, ez, grz). Any other state
// leaves the cleared block. For states 1..5 a modulus that is not positive,
// and a Poisson's ratio outside -1 < nu < 0.5 (states 2, 4, 5) or |nu| < 1
// (states 1, 3), stop the run with a report naming s.ELEMNO and the value.
void DMAT(const ElementState& s, int state, int size, Elasticity& D, double E, double nu, double t);

// DBMULT: DB(i, j) = sum over k = I1..I2 of D(i, k) B(k, j) for rows
// i = I1..I2 and columns j = 1..c; other rows of DB keep their values.
void DBMULT(int I1, int I2, int c, StrainMatrix& DB, const StrainMatrix& B, const Elasticity& D);

// ---- strain-displacement matrices ----------------------------------------------

// BMAT3D: solid B for n derivative columns, freedoms u, v, w per function
// (columns 3k-2..3k); writes only the nine non-zero entries of each
// function, the caller keeps the others zero.
void BMAT3D(int n, StrainMatrix& B, const ShapeDerivatives& C);
// BMATAX: axisymmetric B (er, etheta, ez, grz) for freedoms u (radial) and w
// (axial) per node, at radius R.
void BMATAX(int n, StrainMatrix& B, const ShapeDerivatives& C, const ShapeValues& N, double R);
// BMATPL: plane B (ex, ey, gxy) for freedoms u, v per node.
void BMATPL(int n, StrainMatrix& B, const ShapeDerivatives& C);
// BMATPB: plate bending with transverse shear (kx, ky, kxy, gxz, gyz) for
// freedoms w, theta-x, theta-y per node; clears rows 1..r of columns 1..c
// first; with c = 27 a ninth node takes the bubble (column 9 of C, N(9)).
void BMATPB(int r, int c, int n, StrainMatrix& B, const ShapeValues& N, const ShapeDerivatives& C);

}  // namespace solver
