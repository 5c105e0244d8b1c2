/*
 * Converts points between global coordinates and the numbered coordinate systems held as rows of
 * the store's CoordSysTable, and derives axis directions from them. Going to global, the system's
 * kind turns three coordinates into cartesian ones, then the row's axes and origin place them;
 * going back runs the same steps in reverse. The axis matrix given to CoordToActive must already
 * hold the axes of the target system, as CsysTriadAxes produces them. Axis failures come back as a
 * status and bad rows or labels throw, except that CoordToActive reports exceptions as Fault.
 */
#include "app/model/store/coord_systems.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "app/model/store/model_store.h"
#include "common/text.h"

namespace model {

// The limit itself is accepted on both sides; NaN and infinities are refused.
bool CoordinateHeld(float x)
{
    return std::isfinite(x) && std::fabs(x) <= kCoordinateLimit;
}

namespace {

// Below this a converted coordinate is taken as exactly 0, so that points on
// a system's axes and planes do not carry rounding dust.
constexpr float kSmallValue = 1E-6f;

float Small(float v)
{
    return std::fabs(v) < kSmallValue ? 0.0f : v;
}

float Cos(float a)
{
    return float(std::cos(double(a)));
}

float Sin(float a)
{
    return float(std::sin(double(a)));
}

float RadToDeg(double radians)
{
    return float(radians * 180.0 / double(PiValue));
}

// The conversion a kind value stands for: 1, 2 and 3 as they are, anything
// else cartesian.
int EffectiveKind(double value)
{
    const double k = common::RoundHalfEven(value);
    return (k == 1 || k == 2 || k == 3) ? int(k) : 0;
}

// Negative numbers are refused here, so callers that use the sign as a flag must pass the row
// number itself. Testing column 9 covers the lower columns read elsewhere.
void CheckRow(const ModelStore& store, int n)
{
    if (n < 0 || n > kMaxCoordSys || !store.CoordSysTable.InRange(n, 9)) {
        throw std::out_of_range("Coordinate system number out of range: " + std::to_string(n));
    }
}

int DefiningNode(const ModelStore& store, int n, int j)
{
    const double label = common::RoundHalfEven(double(store.CoordSysTable(n, j)));
    // Written as a negated range test so that NaN, which fails both comparisons, is refused before
    // the cast to int.
    if (!(label >= 0 && label <= 32767)) {
        throw std::out_of_range("Node label out of range in coordinate system " + std::to_string(n));
    }
    return int(label);
}

// tan alpha of a conical system; an angle of 0 stands for 0.001 degree.
float ConeTan(const ModelStore& store, int s)
{
    // The replacement keeps the tangent away from zero, because the cone height is found by
    // dividing by it.
    float alpha = store.CoordSysTable(s, 8);
    if (alpha == 0) {
        alpha = 0.001f;
    }
    return float(std::tan(double(DegToRad(alpha))));
}

// CoordToGlobal with the kind given by the caller.
AxesStatus ToGlobalKind(const ModelStore& store, int s, int kind, float& c1, float& c2, float& c3, float& X,
                        float& Y, float& Z)
{
    // Checked before anything else so that the narrowing casts of s and -s below cannot change the
    // number.
    if (s < -kMaxCoordSys || s > kMaxCoordSys) {
        throw std::out_of_range("Coordinate system number out of range: " + std::to_string(s));
    }
    switch (kind) {
        case 3: {
            CheckRow(store, s);
            const float r0 = store.CoordSysTable(s, 7);
            const float t = ConeTan(store, s);
            // The cone ties radius to height, so one of them is recomputed and handed back to the
            // caller. A height of 0 counts as not given and the radius then decides. With r0 = 10
            // and a 45 degree cone, height 5 gives radius 15, and radius 15 with height 0 gives
            // height 5.
            if (c3 != 0) {
                c1 = r0 + c3 * t;
            } else {
                c3 = (c1 - r0) / t;
            }
            [[fallthrough]];
        }
        case 1: {
            const float th = DegToRad(c2);
            X = c1 * Cos(th);
            Y = c1 * Sin(th);
            Z = c3;
            break;
        }
        // The third coordinate is the elevation above the xy plane, not the angle from the z axis:
        // (5, 0, 90) gives the point (0, 0, 5), apart from rounding.
        case 2: {
            const float th = DegToRad(c2);
            const float ph = DegToRad(c3);
            X = c1 * Cos(ph) * Cos(th);
            Y = c1 * Cos(ph) * Sin(th);
            Z = c1 * Sin(ph);
            break;
        }
        default:
            X = c1;
            Y = c2;
            Z = c3;
            break;
    }
    // X, Y and Z are rewritten in place from the system's own frame to the global one. Systems 1
    // to 5 skip this step, as their cartesian values are already global.
    if (s > 5) {
        return UserCoordToGlobal(store, std::int16_t(s), X, Y, Z);
    }
    // Zero and negative numbers use the frame of row -s.
    if (s <= 0) {
        return UserCoordToGlobal(store, std::int16_t(-s), X, Y, Z);
    }
    return AxesStatus::Ok;
}

// The angle of (x, y) in radians, from 0 to 2 pi, quadrant by quadrant so
// that points on the axes give exact quarter turns.
double PlaneAngle(float x, float y)
{
    const double pi = double(PiValue);
    if (x == 0) {
        if (y > 0) {
            return pi / 2;
        }
        if (y < 0) {
            return 3 * pi / 2;
        }
        return 0;
    }
    if (y == 0) {
        return x > 0 ? 0.0 : pi;
    }
    // The arctangent only covers -90 to 90 degrees, so the quadrant is restored from the signs.
    // (1, -1) gives -45 and becomes 315 degrees; (-1, -1) gives 45 and becomes 225 degrees.
    const double a = std::atan(double(y) / double(x));
    if (x > 0) {
        return y > 0 ? a : 2 * pi + a;
    }
    return pi + a;
}

// CoordToActive with the kind given by the caller; throws on a bad row or label.
void ToActiveKind(const ModelStore& store, const AxisMat& axes, int active, int kind, CsysPoint& q)
{
    CheckRow(store, active);
    // System 0 takes the global coordinates unchanged, so neither its row's origin nor the axis
    // matrix is used.
    if (active == 0) {
        q.Local = {q.X, q.Y, q.Z};
        q.Csys = 0;
        return;
    }
    const Vec3 o = CsysOrigin(store, std::int16_t(active));
    const Vec3 d{q.X - o.X, q.Y - o.Y, q.Z - o.Z};
    float l[3];
    for (int i = 1; i <= 3; ++i) {
        // The rows of the matrix are the system's axes, so each product is the component along one
        // axis. Rounding dust must go before the angle is formed: at x = 1, a y of -1E-8 would
        // otherwise give almost 360 degrees instead of 0.
        l[i - 1] = Small(axes(i, 1) * d.X + axes(i, 2) * d.Y + axes(i, 3) * d.Z);
    }
    if (kind > 0) {
        const float x = l[0];
        const float y = l[1];
        const float r = std::sqrt(x * x + y * y);
        l[0] = r;
        l[1] = RadToDeg(PlaneAngle(x, y));
        if (kind == 2) {
            const float z = l[2];
            const float rho = std::sqrt(z * z + r * r);
            float phi = 0;
            // At the origin the elevation stays 0, which also avoids a division by zero. On the
            // axis it is set to exactly 90 or -90. The local point (3, 0, 4) gives radius 5 and an
            // elevation of about 53.13 degrees.
            if (rho != 0) {
                if (r == 0) {
                    phi = z > 0 ? 90.0f : -90.0f;
                } else {
                    phi = RadToDeg(std::asin(double(z) / double(rho)));
                }
            }
            l[0] = rho;
            l[2] = phi;
        } else if (kind == 3) {
            // The point keeps its radius and angle and moves along the axis
            // onto the cone.
            l[2] = (r - store.CoordSysTable(active, 7)) / ConeTan(store, active);
            // The global point is recomputed as well, so that q.X, q.Y and q.Z agree with the new
            // height. A conical conversion can therefore move the point in space.
            ToGlobalKind(store, active, 3, l[0], l[1], l[2], q.X, q.Y, q.Z);
        }
    }
    q.Local = {l[0], l[1], l[2]};
    q.Csys = std::int16_t(active);
}

bool Finite(const CsysPoint& p)
{
    return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z) && std::isfinite(p.Local[0]) &&
           std::isfinite(p.Local[1]) && std::isfinite(p.Local[2]);
}

// Keeps the first failure, so a later Ok cannot hide it.
AxesStatus Worse(AxesStatus a, AxesStatus b)
{
    return a != AxesStatus::Ok ? a : b;
}

}  // namespace

int CsysKind(const ModelStore& store, std::int16_t s)
{
    if (s < -kMaxCoordSys || s > kMaxCoordSys) {
        throw std::out_of_range("Coordinate system number out of range: " + std::to_string(s));
    }
    // From 6 upwards the kind is read from column 0 of the row. Below that the number is itself
    // the kind: 1, 2 and 3 are cylindrical, spherical and conical, while 0, 4, 5 and negative
    // numbers are cartesian.
    if (s >= 6) {
        CheckRow(store, s);
        return EffectiveKind(double(store.CoordSysTable(s, 0)));
    }
    return EffectiveKind(double(s));
}

std::array<const char*, 3> CoordinateNames(const ModelStore& store, std::int16_t s)
{
    switch (CsysKind(store, s)) {
        case 1:
        case 3:
            return {"R", "Theta", "Z"};
        case 2:
            return {"Rho", "Theta", "Phi"};
        default:
            return {"X", "Y", "Z"};
    }
}

Vec3 CsysOrigin(const ModelStore& store, std::int16_t n)
{
    CheckRow(store, n);
    // A -1 in column 9 marks a system defined by nodes: columns 1 to 3 then hold node labels, the
    // first being the origin. The origin thus follows that node when it moves. Otherwise the same
    // columns hold the origin's coordinates.
    if (store.CoordSysTable(n, 9) == -1.0f) {
        return NodePoint(store, DefiningNode(store, n, 1));
    }
    return {store.CoordSysTable(n, 1), store.CoordSysTable(n, 2), store.CoordSysTable(n, 3)};
}

AxesStatus UserCoordToGlobal(const ModelStore& store, std::int16_t n, float& x, float& y, float& z)
{
    AxisMat ax;
    const AxesStatus st = CsysAxes(store, n, ax);
    const Vec3 o = CsysOrigin(store, n);
    // The axes are the rows of the matrix, so going to global multiplies by its transpose. All
    // three sums are formed before x, y and z are overwritten, since each sum needs the old
    // values.
    const float gx = o.X + x * ax(1, 1) + y * ax(2, 1) + z * ax(3, 1);
    const float gy = o.Y + x * ax(1, 2) + y * ax(2, 2) + z * ax(3, 2);
    const float gz = o.Z + x * ax(1, 3) + y * ax(2, 3) + z * ax(3, 3);
    x = Small(gx);
    y = Small(gy);
    z = Small(gz);
    return st;
}

AxesStatus CoordToGlobal(const ModelStore& store, std::int16_t s, float& c1, float& c2, float& c3, float& X,
                         float& Y, float& Z)
{
    // The sign of s selects the reading of a row: 7 uses the kind stored in row 7, while -7 treats
    // the coordinates as cartesian in the same frame.
    return ToGlobalKind(store, s, CsysKind(store, s), c1, c2, c3, X, Y, Z);
}

AxesStatus CsysTriadAxes(const ModelStore& store, AxisWork& work, std::int16_t s)
{
    CheckRow(store, s);
    // The negative number makes the three points below cartesian whatever the system's kind, so
    // they give its origin, a point on its x axis and one in its xy plane.
    const auto neg = std::int16_t(-s);
    Vec3 p[3];
    const float pts[3][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    AxesStatus st = AxesStatus::Ok;
    for (int i = 0; i < 3; ++i) {
        float c1 = pts[i][0], c2 = pts[i][1], c3 = pts[i][2];
        st = Worse(st, CoordToGlobal(store, neg, c1, c2, c3, p[i].X, p[i].Y, p[i].Z));
    }
    const AxesStatus plane = PlaneAxes(p[0], p[1], p[2], 0, work.AxisMatrix);
    // A failed conversion leaves points that mean nothing, so the axes built from them are cleared
    // and the earlier status is returned.
    if (st != AxesStatus::Ok) {
        work.AxisMatrix.Clear();
        return st;
    }
    return plane;
}

ConvertStatus CoordToActive(const ModelStore& store, const AxisMat& axes, std::int16_t active, CsysPoint& p)
{
    try {
        CheckRow(store, active);
        // Work is done on a copy, so p keeps its old description when the conversion throws or
        // gives a value that is not finite.
        CsysPoint q = p;
        const int kind = active == 0 ? 0 : EffectiveKind(double(store.CoordSysTable(active, 0)));
        ToActiveKind(store, axes, active, kind, q);
        if (!Finite(q)) {
            return ConvertStatus::Fault;
        }
        p = q;
        return ConvertStatus::Converted;
    } catch (const std::exception&) {
        return ConvertStatus::Fault;
    }
}

std::optional<std::array<float, 3>> DescribedIn(const ModelStore& store, std::int16_t csys,
                                                const CsysPoint& p)
{
    // A point already described in this system returns its stored values, free of the rounding of
    // a trip through global coordinates.
    if (p.Csys == csys) {
        return p.Local;
    }
    CsysPoint q = p;
    AxisWork work;
    if (CsysTriadAxes(store, work, csys) != AxesStatus::Ok ||
        CoordToActive(store, work.AxisMatrix, csys, q) != ConvertStatus::Converted) {
        return std::nullopt;
    }
    return q.Local;
}

ConvertStatus CoordToActive(ModelStore& store, const AxisWork& work, std::int16_t node)
{
    try {
        if (!store.NodeLocal.InRange(3, node) || !store.NodeCsys.InRange(node)) {
            return ConvertStatus::Fault;
        }
        const std::int16_t active = store.input.ActCsys;
        CheckRow(store, active);
        // A node that defines the active system is left alone: a conical conversion could move it,
        // and the system would then move with it.
        if (active != 0 && store.CoordSysTable(active, 9) == -1.0f) {
            for (int j = 1; j <= 3; ++j) {
                if (DefiningNode(store, active, j) == node) {
                    return ConvertStatus::DefiningNode;
                }
            }
        }
        const Vec3 g = NodePoint(store, node);
        CsysPoint p;
        p.X = g.X;
        p.Y = g.Y;
        p.Z = g.Z;
        p.Local = {store.NodeLocal(1, node), store.NodeLocal(2, node), store.NodeLocal(3, node)};
        p.Csys = store.NodeCsys[node];
        const ConvertStatus st = CoordToActive(store, work.AxisMatrix, active, p);
        if (st != ConvertStatus::Converted) {
            return st;
        }
        // Description, system number and global position are stored together, and only after
        // success. NodeCsysAxes relies on NodeLocal whenever NodeCsys names its system.
        for (int k = 1; k <= 3; ++k) {
            store.NodeLocal(k, node) = p.Local[std::size_t(k - 1)];
        }
        store.NodeCsys[node] = p.Csys;
        store.NodeX[node] = p.X;
        store.NodeY[node] = p.Y;
        store.NodeZ[node] = p.Z;
        return ConvertStatus::Converted;
    } catch (const std::exception&) {
        return ConvertStatus::Fault;
    }
}

AxesStatus NodeCsysAxes(const ModelStore& store, AxisWork& work, std::int16_t node, std::int16_t s)
{
    CheckRow(store, s);
    const Vec3 b = NodePoint(store, node);
    int kind = CsysKind(store, s);
    // The cone's own directions at a point are those of the cylinder through
    // it; converting as a cone would pull the first point back onto the node.
    if (kind == 3) {
        kind = 1;
    }

    AxesStatus st = AxesStatus::Ok;
    std::array<float, 3> desc{};
    // The stored description is used directly when it belongs to this system. That also works for
    // a cone, whose radius, angle and height are laid out as for a cylinder.
    if (store.NodeCsys.InRange(node) && store.NodeCsys[node] == s) {
        desc = {store.NodeLocal(1, node), store.NodeLocal(2, node), store.NodeLocal(3, node)};
    } else {
        AxisWork triad;
        st = CsysTriadAxes(store, triad, s);
        CsysPoint q;
        q.X = b.X;
        q.Y = b.Y;
        q.Z = b.Z;
        ToActiveKind(store, triad.AxisMatrix, s, kind, q);
        desc = q.Local;
    }

    // A: just off the system's axis (or origin) on the node's own ray.
    Vec3 a;
    // Only the first coordinate shrinks. For a cylinder at radius 200 this point lies at radius
    // 0.002 with the same angle and height, so the line from it to the node runs outwards.
    float a1 = desc[0] / 100000.0f, a2 = desc[1], a3 = desc[2];
    st = Worse(st, ToGlobalKind(store, s, kind, a1, a2, a3, a.X, a.Y, a.Z));
    // C: five degrees further round.
    Vec3 c;
    // This point fixes the side of the plane towards which the angle grows. In a cartesian system
    // the 5 is a length along y.
    float c1 = desc[0], c2 = desc[1] + 5.0f, c3 = desc[2];
    st = Worse(st, ToGlobalKind(store, s, kind, c1, c2, c3, c.X, c.Y, c.Z));

    const AxesStatus plane = PlaneAxes(a, b, c, 0, work.AxisMatrix);
    if (st != AxesStatus::Ok) {
        work.AxisMatrix.Clear();
        return st;
    }
    return plane;
}

}  // namespace model
