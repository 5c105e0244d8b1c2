#include "solver/driver/continuum_load_routines.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/errors.h"
#include "solver/elements/sequential_file.h"

namespace solver {

namespace {

// 2 pi as the body forces of the axisymmetric ring hold it (single precision).
constexpr double kTwoPiSingle = 6.2831854820251465;
// 2 pi as the axisymmetric face loads hold it.
constexpr double kTwoPiFace = 6.283183;

struct Work : PointWork {
    ElementCoords X;
};

Work& W()
{
    static Work w;
    return w;
}

// Global X and Y of the element's nodes into c (plane and axisymmetric modes).
void GlobalXY(const ElementState& s, int p, int n, ElementCoords& c)
{
    for (int k = 1; k <= n; ++k) {
        const int node = std::abs(s.ELNODE(p, k));
        c(1, k) = double(s.XYZ(node, 1));
        c(2, k) = double(s.XYZ(node, 2));
    }
}

void GlobalXYZ(const ElementState& s, int p, int n, ElementCoords& c)
{
    for (int k = 1; k <= n; ++k) {
        const int node = std::abs(s.ELNODE(p, k));
        for (int j = 1; j <= 3; ++j) {
            c(j, k) = double(s.XYZ(node, j));
        }
    }
}

// The body-force terms of one point with weight h (w t detJ rho).
void BodyPoint(int n, int mode, const BodyLoad& b, const ShapeValues& N, double r, double h, ElementLoads& F)
{
    for (int k = 1; k <= n; ++k) {
        const std::size_t at = std::size_t(6 * (k - 1));
        if (mode == 2) {
            const double ring = kTwoPiSingle * r * h * N(k);
            F[at] += ring * b.G[0] * b.G[0] * r;
            F[at + 1] += ring * b.G[1];
        } else {
            for (std::size_t c = 0; c < 3; ++c) {
                F[at + c] += b.G[c] * N(k) * h;
            }
        }
    }
}

// Edge functions along a side, in load-point order from the first point
// (eta = -1) to the last (eta = +1): two linear or three quadratic.
void EdgeFunctions(int count, double eta, double N[3], double dN[3])
{
    if (count == 2) {
        N[0] = (1 - eta) / 2;
        N[1] = (1 + eta) / 2;
        dN[0] = -0.5;
        dN[1] = 0.5;
    } else {
        N[0] = eta * (eta - 1) / 2;
        N[1] = 1 - eta * eta;
        N[2] = eta * (eta + 1) / 2;
        dN[0] = eta - 0.5;
        dN[1] = -2 * eta;
        dN[2] = eta + 0.5;
    }
}

// The edge part of FLQUAD and FLTRI: fx, fy in the plane (p1 along the
// left-hand normal, p2 along the edge), or with code 3 a line load across
// the plane.
void EdgeLoads(const ElementCoords& c, const FaceRecord& r, const double V[8][2], ElementLoads& F)
{
    Fixed1<3> x, w;
    GAUSS(2, x, w);
    for (int g = 1; g <= 2; ++g) {
        double N[3], dN[3];
        EdgeFunctions(r.count, x(g), N, dN);
        double tx = 0, ty = 0, p1 = 0, p2 = 0;
        for (int j = 0; j < r.count; ++j) {
            const int slot = r.point[std::size_t(j)];
            tx += dN[j] * c(1, slot);
            ty += dN[j] * c(2, slot);
            p1 += N[j] * V[j][0];
            p2 += N[j] * V[j][1];
        }
        double fx = tx * p2 - ty * p1;
        double fy = ty * p2 + tx * p1;
        double fz = 0;
        if (r.code == 3) {
            fz = std::sqrt(fx * fx + fy * fy) * (V[0][0] >= 0 ? -1.0 : 1.0);
            fx = fy = 0;
        }
        for (int j = 0; j < r.count; ++j) {
            const std::size_t at = std::size_t(6 * (r.point[std::size_t(j)] - 1));
            F[at] += fx * N[j] * w(g);
            F[at + 1] += fy * N[j] * w(g);
            F[at + 2] += fz * N[j] * w(g);
        }
    }
}

// The values of a record by row (1 pressure, 2 traction), scaled for the
// axisymmetric ring.
void Values(const ElementCoords& c, int mode, const FaceRecord& r, double V[8][2])
{
    const int row = r.code == 2 ? 1 : 0;
    for (int j = 0; j < 8; ++j) {
        V[j][0] = V[j][1] = 0;
    }
    for (int j = 0; j < r.count; ++j) {
        double v = double(r.value[std::size_t(j)]);
        if (mode == 2) {
            v *= kTwoPiFace * c(1, r.point[std::size_t(j)]);
        }
        V[j][row] = v;
    }
}

// A surface point of a face of `functions` nodes at (a, b) (area
// co-ordinates of a triangle, or (xi, eta)): N, the Cartesian derivatives on
// the co-ordinates X and the area element, weight x det (x 1/2 for a
// triangle).
double FacePoint(const ElementState& s, int p, const ElementCoords& X, int functions, bool triangle, double a,
                 double b, double weight, int ip, Work& w)
{
    if (triangle) {
        SHPTRI(a, b, w.dN, w.N, functions);
    } else {
        SHPQUAD(b, a, w.dN, w.N, functions);
    }
    double det = 0;
    Jac2(s, p, ip, functions, w.P, X, w.C, w.dN, w.N, det);
    return (triangle ? 0.5 : 1.0) * weight * det;
}

// Calls fn(a, b, weight, ip) at every point of a face rule: the triangle rule
// of one point (3 functions) or three (6), or the 2 x 2 Gauss rule.
template <class Fn>
void FaceRule(bool triangle, int functions, Fn&& fn)
{
    if (triangle) {
        Fixed2<3, 2> pts;
        Fixed1<3> wt;
        const int rule = functions == 3 ? 1 : 3;
        GSTRI(rule, pts, wt);
        for (int i = 1; i <= rule; ++i) {
            fn(pts(i, 1), pts(i, 2), wt(i), i);
        }
        return;
    }
    Fixed1<3> x, wt;
    GAUSS(2, x, wt);
    int ip = 0;
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 2; ++j) {
            fn(x(i), x(j), wt(i) * wt(j), ++ip);
        }
    }
}

// The whole-surface or edge loads of a surface element.
void SurfaceLoads(const ElementState& s, int p, ElementCoords& c, int n, int mode, const FaceRecord& r,
                  bool triangle, ElementLoads& F)
{
    F.fill(0.0);
    if (mode != 0) {
        GlobalXY(s, p, n, c);
    }
    double V[8][2];
    Values(c, mode, r, V);
    if (r.count != n) {
        EdgeLoads(c, r, V, F);
        return;
    }
    Work& w = W();
    FaceRule(triangle, n, [&](double a, double b, double weight, int ip) {
        const double f = FacePoint(s, p, c, n, triangle, a, b, weight, ip, w);
        for (int u = 1; u <= n; ++u) {
            F[std::size_t(6 * (u - 1) + 2)] += V[u - 1][0] * f * w.N(u);
        }
    });
}

// Face axes from three points: x along P2 - P1, z the normal of (P2 - P1) x
// (P3 - P1), y = z x x; rows of A.
void FaceAxes(const double P[3][3], double A[3][3])
{
    double x[3], v[3], z[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = P[1][i] - P[0][i];
        v[i] = P[2][i] - P[0][i];
    }
    z[0] = x[1] * v[2] - x[2] * v[1];
    z[1] = x[2] * v[0] - x[0] * v[2];
    z[2] = x[0] * v[1] - x[1] * v[0];
    const double lx = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    const double lz = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
    for (int i = 0; i < 3; ++i) {
        A[0][i] = x[i] / lx;
        A[2][i] = z[i] / lz;
    }
    A[1][0] = A[2][1] * A[0][2] - A[2][2] * A[0][1];
    A[1][1] = A[2][2] * A[0][0] - A[2][0] * A[0][2];
    A[1][2] = A[2][0] * A[0][1] - A[2][1] * A[0][0];
}

// A solid face of `count` points (node slots of the element at p): plane
// co-ordinates in the face axes, the rule of the face, the local z loads
// turned to global at each point's slot.
void SolidFace(const ElementState& s, int p, const FaceRecord& r, bool triangle, int stride, ElementLoads& F)
{
    Work& w = W();
    const int count = r.count;
    double X[8][3];
    for (int j = 0; j < count; ++j) {
        const int node = std::abs(s.ELNODE(p, r.point[std::size_t(j)]));
        for (int i = 0; i < 3; ++i) {
            X[j][i] = double(s.XYZ(node, i + 1));
        }
    }
    const int corner[3] = {0, triangle && count == 6 ? 2 : 1, triangle && count == 6 ? 4 : 2};
    double P[3][3], A[3][3];
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 3; ++i) {
            P[k][i] = X[corner[k]][i];
        }
    }
    FaceAxes(P, A);
    ElementCoords c;
    for (int j = 0; j < count; ++j) {
        for (int a = 0; a < 2; ++a) {
            double sum = 0;
            for (int i = 0; i < 3; ++i) {
                sum += A[a][i] * (X[j][i] - X[0][i]);
            }
            c(a + 1, j + 1) = sum;
        }
    }
    double load[8] = {};
    const int functions = triangle ? count : 4;
    FaceRule(triangle, functions, [&](double a, double b, double weight, int ip) {
        const double f = FacePoint(s, p, c, functions, triangle, a, b, weight, ip, w);
        for (int i = 0; i < count; ++i) {
            load[i] -= double(r.value[std::size_t(i)]) * f * w.N(i + 1);
        }
    });
    for (int j = 0; j < count; ++j) {
        const std::size_t at = std::size_t(stride * (r.point[std::size_t(j)] - 1));
        for (int i = 0; i < 3; ++i) {
            F[at + std::size_t(i)] += A[2][i] * load[j];
        }
    }
}

// The body forces of a surface element (BODYQ on 2 x 2 points, BODYT on the
// triangle rule). The 6-node triangle takes the 3-point rule: at the centroid
// its corner functions are -1/9 each and would push the corners against the
// load.
void BodySurface(const ElementState& s, int p, ElementCoords& c, int n, double thickness, int mode,
                 const BodyLoad& b, bool triangle, ElementLoads& F)
{
    if (mode != 0) {
        GlobalXY(s, p, n, c);
    }
    const double t = mode == 2 ? 1.0 : (thickness == 0.0 ? 1.0 : thickness);
    Work& w = W();
    F.fill(0.0);
    FaceRule(triangle, n == 6 ? 6 : 3, [&](double a, double q, double weight, int ip) {
        const double f = FacePoint(s, p, c, n, triangle, a, q, weight, ip, w);
        BodyPoint(n, mode, b, w.N, w.P(1, ip), f * t * b.rho, F);
    });
}

}  // namespace

void BODYQ(const ElementState& s, int p, ElementCoords& c, int n, double thickness, int mode,
           const BodyLoad& b, ElementLoads& F)
{
    BodySurface(s, p, c, n, thickness, mode, b, false, F);
}

void BODYT(const ElementState& s, int p, ElementCoords& c, int n, double thickness, int mode,
           const BodyLoad& b, ElementLoads& F)
{
    BodySurface(s, p, c, n, thickness, mode, b, true, F);
}

void BODYH(const ElementState& s, int p, int n, int stride, const BodyLoad& b, ElementLoads& F)
{
    Work& w = W();
    GlobalXYZ(s, p, n, w.X);
    Fixed1<3> x, wt;
    GAUSS(2, x, wt);
    F.fill(0.0);
    int ip = 0;
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 2; ++j) {
            for (int k = 1; k <= 2; ++k) {
                SHPHEX(x(i), x(j), x(k), w.dN, w.N, 8);
                double det = 0;
                Jac3(s, p, ++ip, n, w.P, w.X, w.C, w.dN, w.N, det, 8);
                const double h = wt(i) * wt(j) * wt(k) * b.rho * det;
                for (int m = 1; m <= n; ++m) {
                    for (int c = 0; c < 3; ++c) {
                        F[std::size_t(stride * (m - 1) + c)] += b.G[c] * w.N(m) * h;
                    }
                }
            }
        }
    }
}

void BODYTE(const ElementState& s, int p, int n, int stride, const BodyLoad& b, ElementLoads& F)
{
    Work& w = W();
    GlobalXYZ(s, p, n, w.X);
    Fixed2<4, 3> pts;
    Fixed1<4> wt;
    const int rule = n == 4 ? 1 : 4;
    GSTET(rule, pts, wt);
    F.fill(0.0);
    for (int i = 1; i <= rule; ++i) {
        SHPTET(pts(i, 1), pts(i, 2), pts(i, 3), w.dN, w.N, n);
        double det = 0;
        Jac3(s, p, i, n, w.P, w.X, w.C, w.dN, w.N, det, n);
        const double h = det * wt(i) / 6.0 * b.rho;
        for (int m = 1; m <= n; ++m) {
            for (int c = 0; c < 3; ++c) {
                F[std::size_t(stride * (m - 1) + c)] += b.G[c] * w.N(m) * h;
            }
        }
    }
}

void FLQUAD(const ElementState& s, int p, ElementCoords& c, int n, int mode, const FaceRecord& r,
            ElementLoads& F)
{
    SurfaceLoads(s, p, c, n, mode, r, false, F);
}

void FLTRI(const ElementState& s, int p, ElementCoords& c, int n, int mode, const FaceRecord& r,
           ElementLoads& F)
{
    SurfaceLoads(s, p, c, n, mode, r, true, F);
}

void HexahedronFace(const ElementState& s, int p, const FaceRecord& r, int stride, ElementLoads& F)
{
    FaceRecord four = r;
    four.count = 4;
    SolidFace(s, p, four, false, stride, F);
}

void TetrahedronFace(const ElementState& s, int p, int n, const FaceRecord& r, int stride, ElementLoads& F)
{
    FaceRecord face = r;
    face.count = n == 4 ? 3 : 6;
    SolidFace(s, p, face, true, stride, F);
}

FaceRecord ReadFaceRecord(common::ByteFile& in, const std::string& what)
{
    auto integer = [&] {
        const std::vector<std::uint8_t> b = in.Read(2);
        return common::RecordReader(b, in.Path().string()).I16();
    };
    FaceRecord r;
    r.code = integer();
    r.count = integer();
    if (r.count < 1 || r.count > 8) {
        throw common::FormatError(what + " gives " + std::to_string(r.count) +
                                  " load points; a face has 1 to 8");
    }
    for (int j = 0; j < r.count; ++j) {
        r.point[std::size_t(j)] = integer();
    }
    for (int j = 0; j < r.count; ++j) {
        const std::vector<std::uint8_t> b = in.Read(4);
        r.value[std::size_t(j)] = common::RecordReader(b, in.Path().string()).F32();
    }
    return r;
}

void HexahedronFaceLoads(const ElementState& s, int p, common::ByteFile& in, std::array<double, 48>& out)
{
    const FaceRecord r = ReadFaceRecord(in, "A face record");
    ElementLoads F{};
    HexahedronFace(s, p, r, 6, F);
    for (std::size_t i = 0; i < 48; ++i) {
        out[i] = F[i];
    }
}

}  // namespace solver

namespace solver {

namespace {

// The in-plane stress state of a thermal element: DMAT's state and size, and
// its initial stress at a temperature rise h = alpha dT (four values).
struct PlaneState {
    int state = 1;
    int size = 3;
    Elasticity D;
    double E = 0, nu = 0;

    PlaneState(const ElementState& s, const ThermalMaterial& m, int mode) : E(m.E), nu(m.nu)
    {
        state = mode == 2 ? 5 : (m.t == 0.0 ? 2 : 1);
        size = mode == 2 ? 4 : 3;
        DMAT(s, state, size, D, m.E, m.nu, m.t);
    }

    void Stress(double h, double out[4]) const
    {
        double eps[4] = {-h, -h, 0, 0};
        if (state == 2) {
            eps[0] = eps[1] = -(1 + nu) * h;
        } else if (state == 5) {
            eps[2] = -h;
        }
        for (int i = 0; i < 4; ++i) {
            out[i] = 0;
        }
        for (int i = 0; i < size; ++i) {
            for (int j = 0; j < size; ++j) {
                out[i] += D(i + 1, j + 1) * eps[j];
            }
        }
        if (state == 2) {
            out[3] = -E * h;
        }
    }
};

double Temperature(int n, const ShapeValues& N, const double* dT)
{
    double T = 0;
    for (int k = 1; k <= n; ++k) {
        T += N(k) * dT[k - 1];
    }
    return T;
}

// The surface load terms of one point with weight W (in-plane or
// axisymmetric at radius r).
void SurfaceThermalTerms(const PlaneState& st, int n, const PointWork& w, double r, const double sg[4],
                         double W, ElementLoads& V)
{
    for (int k = 1; k <= n; ++k) {
        const std::size_t at = std::size_t(6 * (k - 1));
        const double nx = w.C(1, k), ny = w.C(2, k);
        if (st.state == 5) {
            // (sigma-r, sigma-theta, sigma-z, tau-rz)
            V[at] -= (sg[0] * nx + sg[1] * w.N(k) / r + sg[3] * ny) * W;
            V[at + 1] -= (sg[3] * nx + sg[2] * ny) * W;
        } else {
            V[at] -= (sg[0] * nx + sg[2] * ny) * W;
            V[at + 1] -= (sg[2] * nx + sg[1] * ny) * W;
        }
    }
}

void WriteValues(SequentialFile& TT, const double* v, int count)
{
    TT.WriteRecord({RecordBytes(v, std::size_t(count))});
}

// The thermal loads of a surface element over its rule, and for a
// quadrilateral its four records. The quadrilateral's points run eta outer
// and xi inner, so that the records come in the order the recovery reads
// them, (-,-), (+,-), (-,+), (+,+).
void SurfaceThermal(const ElementState& s, int p, ElementCoords& c, int n, const ThermalMaterial& m, int mode,
                    const double* dT, bool triangle, ElementLoads& V, SequentialFile* TT)
{
    if (mode != 0) {
        GlobalXY(s, p, n, c);
    }
    const PlaneState st(s, m, mode);
    const double t = m.t == 0.0 ? 1.0 : m.t;
    Work& w = W();
    V.fill(0.0);
    FaceRule(triangle, triangle && n == 6 ? 6 : 3, [&](double u, double v, double weight, int ip) {
        const double a = triangle ? u : v;
        const double b = triangle ? v : u;
        double W = FacePoint(s, p, c, n, triangle, a, b, weight, ip, w);
        const double r = w.P(1, ip);
        W *= mode == 2 ? kTwoPiSingle * r : t;
        double sg[4];
        st.Stress(m.alpha * Temperature(n, w.N, dT), sg);
        if (TT != nullptr) {
            WriteValues(*TT, sg, 4);
        }
        SurfaceThermalTerms(st, n, w, r, sg, W, V);
    });
}

void SolidThermal(const ElementState& s, int p, int n, int stride, const ThermalMaterial& m, const double* dT,
                  bool hexahedron, ElementLoads& V, SequentialFile& TT)
{
    Work& w = W();
    GlobalXYZ(s, p, n, w.X);
    DMAT(s, 4, 6, w.D, m.E, m.nu, 0.0);
    V.fill(0.0);
    auto point = [&](int ip, double weight) {
        double det = 0;
        Jac3(s, p, ip, n, w.P, w.X, w.C, w.dN, w.N, det, n);
        const double W = weight * det;
        const double h = m.alpha * Temperature(n, w.N, dT);
        double sg[6] = {};
        for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 3; ++j) {
                sg[i] -= w.D(i + 1, j + 1) * h;
            }
        }
        WriteValues(TT, sg, 6);
        // (sx, sy, sz, txy, tyz, tzx)
        for (int k = 1; k <= n; ++k) {
            const std::size_t at = std::size_t(stride * (k - 1));
            const double nx = w.C(1, k), ny = w.C(2, k), nz = w.C(3, k);
            V[at] -= (sg[0] * nx + sg[3] * ny + sg[5] * nz) * W;
            V[at + 1] -= (sg[3] * nx + sg[1] * ny + sg[4] * nz) * W;
            V[at + 2] -= (sg[5] * nx + sg[4] * ny + sg[2] * nz) * W;
        }
    };
    if (hexahedron) {
        Fixed1<3> g, wt;
        GAUSS(2, g, wt);
        int ip = 0;
        for (int a = 1; a <= 2; ++a) {
            for (int b = 1; b <= 2; ++b) {
                for (int c = 1; c <= 2; ++c) {
                    SHPHEX(g(b), g(a), g(c), w.dN, w.N, 8);
                    point(++ip, wt(a) * wt(b) * wt(c));
                }
            }
        }
        return;
    }
    Fixed2<4, 3> pts;
    Fixed1<4> wt;
    const int rule = n == 4 ? 1 : 4;
    GSTET(rule, pts, wt);
    for (int i = 1; i <= rule; ++i) {
        SHPTET(pts(i, 1), pts(i, 2), pts(i, 3), w.dN, w.N, n);
        point(i, wt(i) / 6.0);
    }
}

}  // namespace

void TSIGT(const ElementState& s, int p, ElementCoords& c, int n, const ThermalMaterial& m, int mode,
           const double* dT, SequentialFile& TT)
{
    if (mode != 0) {
        GlobalXY(s, p, n, c);
    }
    const PlaneState st(s, m, mode);
    Work& w = W();
    if (n == 6) {
        const double corner[3][2] = {{1, 0}, {0, 1}, {0, 0}};
        for (const auto& at : corner) {
            SHPTRI(at[0], at[1], w.dN, w.N, n);
            double sg[4];
            st.Stress(m.alpha * Temperature(n, w.N, dT), sg);
            WriteValues(TT, sg, 4);
        }
        return;
    }
    // The 3-node triangle's one record at its centroid temperature: the
    // temperature its loads use, whatever corner is node 1.
    double mean = 0;
    for (int k = 0; k < n; ++k) {
        mean += dT[k];
    }
    double sg[4];
    st.Stress(m.alpha * mean / n, sg);
    WriteValues(TT, sg, 4);
}

void TEMPT(const ElementState& s, int p, ElementCoords& c, int n, const ThermalMaterial& m, int mode,
           const double* dT, ElementLoads& V)
{
    SurfaceThermal(s, p, c, n, m, mode, dT, true, V, nullptr);
}

void TEMPQ(const ElementState& s, int p, ElementCoords& c, int n, const ThermalMaterial& m, int mode,
           const double* dT, ElementLoads& V, SequentialFile& TT)
{
    SurfaceThermal(s, p, c, n, m, mode, dT, false, V, &TT);
}

void TEMPH(const ElementState& s, int p, int n, int stride, const ThermalMaterial& m, const double* dT,
           ElementLoads& V, SequentialFile& TT)
{
    SolidThermal(s, p, n, stride, m, dT, true, V, TT);
}

void TEMPTE(const ElementState& s, int p, int n, int stride, const ThermalMaterial& m, const double* dT,
            ElementLoads& V, SequentialFile& TT)
{
    SolidThermal(s, p, n, stride, m, dT, false, V, TT);
}

}  // namespace solver
