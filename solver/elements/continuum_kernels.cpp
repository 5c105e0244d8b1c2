// Jacobians, elasticity and strain-displacement matrices of the continuum
// elements.
#include "solver/elements/continuum_kernels.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/text.h"
#include "solver/elements/solver_stop.h"

namespace solver {

namespace {

// The shear correction of the plate state, 5/6 applied as a divisor 2.4 held
// in single precision (2.4000000953674316).
constexpr double kShearDivisor = double(2.4f);

// Maps point `point` and the natural derivatives to Cartesian ones. J[i][j] is the derivative of
// co-ordinate j along natural direction i, summed over the n nodes; index 0 of J is unused so that
// the subscripts match the formulas.
void Jacobian2(const ElementState& s, const char* routine, int point, int n, PointCoords& P,
               const ElementCoords& X, ShapeDerivatives& C, const ShapeDerivatives& dN, const ShapeValues& N,
               double& det)
{
    P(1, point) = 0.0;
    P(2, point) = 0.0;
    double J[3][3] = {};
    for (int k = 1; k <= n; ++k) {
        P(1, point) += N(k) * X(1, k);
        P(2, point) += N(k) * X(2, k);
        for (int i = 1; i <= 2; ++i) {
            for (int j = 1; j <= 2; ++j) {
                J[i][j] += dN(i, k) * X(j, k);
            }
        }
    }
    det = J[1][1] * J[2][2] - J[1][2] * J[2][1];
    // Written as a negation so that a NaN determinant stops the run too. Node order sets the sign:
    // a 2 x 2 square numbered anticlockwise from (-1,-1) gives det = 1, and the same square with
    // nodes 2 and 4 exchanged gives -1. The call does not return, so the divisions below have a
    // positive det.
    if (!(det > 0.0)) {
        ConnectivityFailure(s, routine, n, X);
    }
    const double i11 = J[2][2] / det;
    const double i12 = -J[1][2] / det;
    const double i21 = -J[2][1] / det;
    const double i22 = J[1][1] / det;
    // The ninth function is transformed but took no part in the sums above, so the bubble does not
    // alter the geometry.
    const int columns = n == 8 ? 9 : n;
    for (int k = 1; k <= columns; ++k) {
        const double a = dN(1, k);
        const double b = dN(2, k);
        C(1, k) = i11 * a + i12 * b;
        C(2, k) = i21 * a + i22 * b;
    }
}

// The 3-D Jacobian at a point: P, det and, when det is a finite number other
// than 0, the Cartesian derivatives of the first m functions. Returns whether
// the derivatives were formed.
bool Jacobian3(int point, int n, PointCoords& P, const ElementCoords& X, ShapeDerivatives& C,
               const ShapeDerivatives& dN, const ShapeValues& N, double& det, int m)
{
    double J[4][4] = {};
    for (int i = 1; i <= 3; ++i) {
        P(i, point) = 0.0;
    }
    for (int k = 1; k <= n; ++k) {
        for (int i = 1; i <= 3; ++i) {
            P(i, point) += N(k) * X(i, k);
            for (int j = 1; j <= 3; ++j) {
                J[i][j] += dN(i, k) * X(j, k);
            }
        }
    }
    det = J[1][1] * (J[2][2] * J[3][3] - J[3][2] * J[2][3]) -
          J[1][2] * (J[2][1] * J[3][3] - J[3][1] * J[2][3]) +
          J[1][3] * (J[2][1] * J[3][2] - J[3][1] * J[2][2]);
    // P and det are already set here, but C keeps its former contents. A negative det passes,
    // which NodalJac3 needs; the callers that must refuse it test the sign themselves.
    if (det == 0.0 || !std::isfinite(det)) {
        return false;
    }
    double I[4][4];
    // The inverse is formed as cofactors over det. Because rows of J are natural directions,
    // multiplying it by the column of natural derivatives gives the Cartesian ones.
    I[1][1] = (J[2][2] * J[3][3] - J[3][2] * J[2][3]) / det;
    I[1][2] = (J[1][3] * J[3][2] - J[1][2] * J[3][3]) / det;
    I[1][3] = (J[1][2] * J[2][3] - J[1][3] * J[2][2]) / det;
    I[2][1] = -(J[2][1] * J[3][3] - J[3][1] * J[2][3]) / det;
    I[2][2] = (J[1][1] * J[3][3] - J[3][1] * J[1][3]) / det;
    I[2][3] = (J[1][3] * J[2][1] - J[2][3] * J[1][1]) / det;
    I[3][1] = (J[2][1] * J[3][2] - J[3][1] * J[2][2]) / det;
    I[3][2] = (J[3][1] * J[1][2] - J[3][2] * J[1][1]) / det;
    I[3][3] = (J[1][1] * J[2][2] - J[2][1] * J[1][2]) / det;
    for (int k = 1; k <= m; ++k) {
        for (int i = 1; i <= 3; ++i) {
            C(i, k) = I[i][1] * dN(1, k) + I[i][2] * dN(2, k) + I[i][3] * dN(3, k);
        }
    }
    return true;
}

// Adds the sign test to Jacobian3. A negative det has its derivatives formed first and is then
// refused, and the report says Jac3 whether Jac3 or Jac3B was called.
void CheckedJacobian3(const ElementState& s, int point, int n, PointCoords& P, const ElementCoords& X,
                      ShapeDerivatives& C, const ShapeDerivatives& dN, const ShapeValues& N, double& det,
                      int m)
{
    Jacobian3(point, n, P, X, C, dN, N, det, m);
    if (!(det > 0.0)) {
        ConnectivityFailure(s, "Jac3", n, X);
    }
}

}  // namespace

// `text` is expected to bring its own leading blank, since the short message joins it straight to
// the colon after the element number. The lines and the message travel in the exception; nothing
// is printed here.
void ElementFatal(const ElementState& s, const std::string& text, std::vector<std::string> extra)
{
    std::vector<std::string> lines{
        common::ListDirectedOutput().Text("Elem").Integer(s.ELEMNO).Text(text).Str()};
    lines.insert(lines.end(), std::make_move_iterator(extra.begin()), std::make_move_iterator(extra.end()));
    lines.push_back(common::ListDirectedOutput().Text(" ").Str());
    throw SolverStop(std::move(lines), "element " + std::to_string(s.ELEMNO) + ":" + text,
                     "Hit Enter to Continue");
}

// Lists all three co-ordinates for plane elements as well, where the third is whatever row 3 of X
// holds.
void ConnectivityFailure(const ElementState& s, const char* routine, int n, const ElementCoords& X)
{
    std::vector<std::string> nodes;
    for (int k = 1; k <= n; ++k) {
        nodes.push_back(
            common::ListDirectedOutput().Integer(k).Double(X(1, k)).Double(X(2, k)).Double(X(3, k)).Str());
    }
    ElementFatal(s, std::string(" Fatal Error ") + routine + ":Node Connectivity", std::move(nodes));
}

void Jac2(const ElementState& s, int, int point, int n, PointCoords& P, const ElementCoords& X,
          ShapeDerivatives& C, const ShapeDerivatives& dN, const ShapeValues& N, double& det)
{
    Jacobian2(s, "Jac2", point, n, P, X, C, dN, N, det);
}

// The caller's node count is ignored: six nodes and six derivative columns are used, and a failure
// is reported under the name Jac2.
void Jac2P(const ElementState& s, int, int point, int, PointCoords& P, const ElementCoords& X,
           ShapeDerivatives& C, const ShapeDerivatives& dN, const ShapeValues& N, double& det)
{
    Jacobian2(s, "Jac2", point, 6, P, X, C, dN, N, det);
}

// With n = 8 and m = 11, eight corners shape the Jacobian while the three incompatible modes also
// get Cartesian derivatives.
void Jac3(const ElementState& s, int, int point, int n, PointCoords& P, const ElementCoords& X,
          ShapeDerivatives& C, const ShapeDerivatives& dN, const ShapeValues& N, double& det, int m)
{
    CheckedJacobian3(s, point, n, P, X, C, dN, N, det, m);
}

void Jac3B(const ElementState& s, int, int point, int n, PointCoords& P, const ElementCoords& X,
           ShapeDerivatives& C, const ShapeDerivatives& dN, const ShapeValues& N, double& det, int m)
{
    CheckedJacobian3(s, point, n, P, X, C, dN, N, det, m);
}

bool NodalJac3(int point, int n, PointCoords& P, const ElementCoords& X, ShapeDerivatives& C,
               const ShapeDerivatives& dN, const ShapeValues& N, double& det, int m)
{
    return Jacobian3(point, n, P, X, C, dN, N, det, m);
}

// The entries of a state are written whatever `size` is, so `size` should cover the state's order
// (3, 3, 5, 6 and 4 for states 1 to 5); otherwise old values outside the cleared block stay beside
// the new ones.
void DMAT(const ElementState& s, int state, int size, Elasticity& D, double E, double nu, double t)
{
    for (int i = 1; i <= size; ++i) {
        for (int j = 1; j <= size; ++j) {
            D(i, j) = 0.0;
        }
    }
    // Leaves before the material checks, so an unknown state yields a zero block whatever E and nu
    // are.
    if (state < 1 || state > 5) {
        return;
    }
    // A material the state cannot describe would put infinities or a matrix
    // that is not positive definite into the equations.
    if (!(E > 0.0)) {
        ElementFatal(s, common::ListDirectedOutput()
                            .Text(" Fatal Error DMAT:Modulus not positive")
                            .Real(float(E))
                            .Str()
                            .substr(1));
    }
    const bool plane = state == 1 || state == 3;
    // The limits are where the divisors below vanish: 1 - nu * nu for the plane states, (1 + nu)(1
    // - 2 nu) for the others. So nu = 0.5 is accepted in plane stress but refused in a solid. The
    // negated form also refuses NaN.
    if (plane ? !(nu > -1.0 && nu < 1.0) : !(nu > -1.0 && nu < 0.5)) {
        ElementFatal(s, common::ListDirectedOutput()
                            .Text(" Fatal Error DMAT:Poisson's Ratio out of range")
                            .Real(float(nu))
                            .Str()
                            .substr(1));
    }
    switch (state) {
        case 1: {
            // With E = 200 and nu = 0.25, b = 200 / 0.9375 = 213.33 and the shear term is 0.5 *
            // 213.33 * 0.75 = 80, which equals E / (2 (1 + nu)).
            const double b = E / (1.0 - nu * nu);
            D(1, 1) = b;
            D(2, 2) = b;
            D(1, 2) = nu * b;
            D(2, 1) = nu * b;
            D(3, 3) = 0.5 * b * (1.0 - nu);
            break;
        }
        case 2: {
            // With E = 200 and nu = 0.25, c = 150 / 0.625 = 240, and both the coupling and the
            // shear term come to 80.
            const double c = E * (1.0 - nu) / ((1.0 + nu) * (1.0 - 2.0 * nu));
            D(1, 1) = c;
            D(2, 2) = c;
            D(1, 2) = nu * c / (1.0 - nu);
            D(2, 1) = D(1, 2);
            D(3, 3) = c * (1.0 - 2.0 * nu) / (2.0 * (1.0 - nu));
            break;
        }
        case 3: {
            // The thickness t enters in this state alone: cubed in the bending terms, to the first
            // power in the shear terms.
            const double d = E * t * t * t / (12.0 * (1.0 - nu * nu));
            D(1, 1) = d;
            D(2, 2) = d;
            D(1, 2) = nu * d;
            D(2, 1) = nu * d;
            D(3, 3) = 0.5 * d * (1.0 - nu);
            // The shear modulus E / (2 (1 + nu)) times 5/6 and t gives the divisor 2.4.
            D(4, 4) = E * t / (kShearDivisor * (1.0 + nu));
            D(5, 5) = D(4, 4);
            break;
        }
        case 4:
        case 5: {
            const double b = E * (1.0 - nu) / ((1.0 + nu) * (1.0 - 2.0 * nu));
            const double off = b * nu / (1.0 - nu);
            for (int i = 1; i <= 3; ++i) {
                for (int j = 1; j <= 3; ++j) {
                    D(i, j) = i == j ? b : off;
                }
            }
            const double g = b * (1.0 - 2.0 * nu) / (2.0 * (1.0 - nu));
            D(4, 4) = g;
            // The axisymmetric state has a single shear strain, in row 4, so rows 5 and 6 are
            // filled for the solid alone.
            if (state == 4) {
                D(5, 5) = g;
                D(6, 6) = g;
            }
            break;
        }
        default:
            break;
    }
}

// I1..I2 bounds the sum as well as the rows, so a call uses just that diagonal block of D. For the
// plate state, rows 1..3 give the bending part and 4..5 the shear part, which D does not couple.
// DB must be a different matrix from B, whose entries are still being read while DB is written.
void DBMULT(int I1, int I2, int c, StrainMatrix& DB, const StrainMatrix& B, const Elasticity& D)
{
    for (int i = I1; i <= I2; ++i) {
        for (int j = 1; j <= c; ++j) {
            double sum = 0.0;
            for (int k = I1; k <= I2; ++k) {
                sum += D(i, k) * B(k, j);
            }
            DB(i, j) = sum;
        }
    }
}

// Function 2 takes columns 4, 5 and 6. The shear rows run xy, yz, zx, and entries left from a
// different use of B would enter the product unnoticed.
void BMAT3D(int n, StrainMatrix& B, const ShapeDerivatives& C)
{
    for (int k = 1; k <= n; ++k) {
        const int u = 3 * k - 2;
        const int v = 3 * k - 1;
        const int w = 3 * k;
        const double cx = C(1, k);
        const double cy = C(2, k);
        const double cz = C(3, k);
        B(1, u) = cx;
        B(2, v) = cy;
        B(3, w) = cz;
        B(4, u) = cy;
        B(4, v) = cx;
        B(5, v) = cz;
        B(5, w) = cy;
        B(6, u) = cz;
        B(6, w) = cx;
    }
}

void BMATAX(int n, StrainMatrix& B, const ShapeDerivatives& C, const ShapeValues& N, double R)
{
    for (int k = 1; k <= n; ++k) {
        const int u = 2 * k - 1;
        const int w = 2 * k;
        B(1, u) = C(1, k);
        B(1, w) = 0.0;
        // The hoop strain is the radial displacement over the radius, hence the shape function
        // itself and not a derivative. R is used as given, so the caller must pass a non-zero
        // radius.
        B(2, u) = N(k) / R;
        B(2, w) = 0.0;
        B(3, u) = 0.0;
        B(3, w) = C(2, k);
        B(4, u) = C(2, k);
        B(4, w) = C(1, k);
    }
}

// Writes all six entries of each node, zeros included, so the first 2n columns of rows 1..3 need
// no clearing beforehand.
void BMATPL(int n, StrainMatrix& B, const ShapeDerivatives& C)
{
    for (int k = 1; k <= n; ++k) {
        const int u = 2 * k - 1;
        const int v = 2 * k;
        B(1, u) = C(1, k);
        B(1, v) = 0.0;
        B(2, u) = 0.0;
        B(2, v) = C(2, k);
        B(3, u) = C(2, k);
        B(3, v) = C(1, k);
    }
}

void BMATPB(int r, int c, int n, StrainMatrix& B, const ShapeValues& N, const ShapeDerivatives& C)
{
    // Needed because each node sets 8 of the 15 entries in its three columns and leaves the rest
    // to this clearing.
    for (int i = 1; i <= r; ++i) {
        for (int j = 1; j <= c; ++j) {
            B(i, j) = 0.0;
        }
    }
    // Curvatures come from derivatives of the rotations. The shear rows add the slope of w to the
    // rotation itself, so N(k) appears there undifferentiated, positive for theta-y and negative
    // for theta-x.
    auto node = [&](int k) {
        const int w = 3 * k - 2;
        const int tx = 3 * k - 1;
        const int ty = 3 * k;
        B(1, ty) = C(1, k);
        B(2, tx) = -C(2, k);
        B(3, tx) = -C(1, k);
        B(3, ty) = C(2, k);
        B(4, w) = C(1, k);
        B(4, ty) = N(k);
        B(5, w) = C(2, k);
        B(5, tx) = -N(k);
    };
    for (int k = 1; k <= n; ++k) {
        node(k);
    }
    // Fills columns 25..27 from function 9, so N(9) and column 9 of C must be current; Jac2 forms
    // that column when called with n = 8.
    if (c == 27) {
        node(9);
    }
}

}  // namespace solver
