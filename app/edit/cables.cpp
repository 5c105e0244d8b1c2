/*
 * Solves an elastic cable hanging between two nodes and derives end forces, curve points,
 * curvature and stiffness from it. SolveCatenary iterates on the force at one end, with Curve
 * giving the closing error, and writes its results into the CableState. NewPoints has to size the
 * arrays before a solve that is to store a curve, and CablePointGlobal and CatenaryCurvature read
 * those stored points afterwards. EvaluateCableStiffness repeats the solve on copies with shifted
 * spans. LayCatenary uses no CableState: it integrates a cable upwards from a horizontal bottom
 * end.
 */
#include "app/edit/cables.h"

#include <algorithm>
#include <cmath>

namespace edit {

namespace {

// Forces at the start end of the solve and the closing relations of the
// elastic catenary (all in double: the Newton steps difference values that
// agree to many digits).
struct Curve {
    double fx, fy0, w, ea;

    // State at one arc length: offset from the start end, tension, its vertical component, and the
    // logarithm's argument, which the Newton derivatives use again.
    struct At {
        double x, y, t, v, r;
    };
    // Takes s as unstretched length from the start end. At s = 0, v is -fy0 and t equals t0, so r
    // is 1 and both offsets are 0.
    At Eval(double s) const
    {
        const double v = w * s - fy0;
        const double t0 = std::sqrt(fx * fx + fy0 * fy0);
        const double t = std::sqrt(fx * fx + v * v);
        double d = t0 - fy0;
        // With hardly any horizontal force and fy0 positive, t0 - fy0 tends to 0; the floors here
        // and on r keep the division and the logarithm finite.
        if (!(d > 0.0001)) {
            d = 0.0001;
        }
        double r = (t + v) / d;
        if (!(r > 0.0001)) {
            r = 0.0001;
        }
        const double x = -fx * (s / ea + std::log(r) / w);
        const double y = (t * t - t0 * t0) / (2 * ea * w) + (t - t0) / w;
        return {x, y, t, v, r};
    }
    double T0() const { return std::sqrt(fx * fx + fy0 * fy0); }
};

}  // namespace

// Entries run from 1 to points and index 0 stays unused, hence the extra element.
void CableState::NewPoints(std::int32_t points)
{
    CablePointCount = points;
    CablePoints.assign(std::size_t(std::max(points, 0)) + 1, {0.0f, 0.0f});
    CableTensions.assign(std::size_t(std::max(points, 0)) + 1, 0.0f);
}

bool SolveCatenary(CableState& c, std::int16_t mode)
{
    // Without a span or a weight there is no catenary: the state, including its Converged flag, is
    // returned as it came.
    if ((c.CableSpanH == 0 && c.CableSpanV == 0) || c.CableWeight == 0) {
        return c.Converged;
    }
    // Mode 1 makes the cable practically inextensible by overwriting the modulus in the caller's
    // state, where it remains after the solve.
    if (mode == 1) {
        c.CableModulus = 1e30f;
    }
    const double w = c.CableWeight, L = c.CableLength;
    const double ea = double(c.CableModulus) * double(c.CableArea);
    // The solve starts at the higher end, so h is never positive. When node 2 is higher, both
    // spans change sign and the results are mapped back below.
    const bool reversed = c.CableSpanV > 0;
    double l = reversed ? -double(c.CableSpanH) : double(c.CableSpanH);
    const double h = reversed ? -double(c.CableSpanV) : double(c.CableSpanV);
    const double chord = std::sqrt(l * l + h * h);
    const bool noSpan = l == 0;
    if (noSpan) {
        l = 1e-6;
    }
    // Starting guess. For l = 100, h = 0 and L = 110, lambda is sqrt(3 * 0.21) = 0.794, which
    // makes fx about -63 w. A length not above the chord would put zero or a negative number under
    // the root, so it keeps 0.2; the cap of 200 keeps the exponentials finite.
    double lambda = 0.2;
    if (noSpan) {
        lambda = 200;
    } else if (L > chord) {
        lambda = std::min(200.0, std::sqrt(3 * ((L * L - h * h) / (l * l) - 1)));
    }
    const double coth = (std::exp(lambda) + std::exp(-lambda)) / (std::exp(lambda) - std::exp(-lambda));
    Curve k{-w * l / (2 * lambda), (w / 2) * (L - h * coth), w, ea};

    double dFx = 0, dFy = 0;
    bool converged = false;
    Curve::At end{};
    // The first pass tests the guess itself, so at most ten corrections are made. The last pass
    // leaves before computing another, which keeps the forces and `end` belonging to the same
    // curve.
    for (int pass = 1; pass <= 11; ++pass) {
        k.fx += dFx;
        k.fy0 += dFy;
        end = k.Eval(L);
        const double rx = l - end.x, ry = h - end.y;
        if (std::fabs(rx) / chord < 0.00001 && std::fabs(ry) / chord < 0.00001) {
            converged = true;
            break;
        }
        if (pass == 11) {
            break;
        }
        const double t1 = std::max(end.t, 0.0001);
        const double t0 = k.T0();
        // Derivatives of the end offset by the start force: fxx is x by fx, fyy is y by fy0, and
        // fxy serves for both cross terms because the matrix is symmetric.
        const double fyy = -(end.v / t1 + k.fy0 / t0) / w - L / ea;
        const double fxx = -L / ea - std::log(end.r) / w + (end.v / t1 + k.fy0 / t0) / w;
        const double fxy = (1 / t1 - 1 / t0) * k.fx / w;
        const double det = fyy * fxx - fxy * fxy;
        if (det == 0 || !std::isfinite(det)) {
            break;
        }
        dFx = (fyy * rx - fxy * ry) / det;
        dFy = (fxx * ry - fxy * rx) / det;
    }
    c.Converged = converged;

    // The first pair always belongs to node 1 and the second to node 2, whichever end the solve
    // started from.
    if (!reversed) {
        c.CableEndForces = {float(k.fx), float(k.fy0), float(-k.fx), float(end.v)};
    } else {
        c.CableEndForces = {float(-k.fx), float(end.v), float(k.fx), float(k.fy0)};
    }

    const std::int32_t n = c.CablePointCount;
    // Callers that need only the forces set the point count to 0 and stop here. Otherwise points
    // are stored even when the solve did not converge, so the flag must be checked before using
    // them.
    if (n < 2 || c.CablePoints.size() < std::size_t(n) + 1) {
        return converged;
    }
    const double ds = L / double(n - 1);
    const int first = reversed ? n : 1;
    c.CablePoints[std::size_t(first)] =
        reversed ? std::array<float, 2>{c.CableSpanH, c.CableSpanV} : std::array<float, 2>{0.0f, 0.0f};
    c.CableTensions[std::size_t(first)] = float(k.T0());
    double s = 0;
    for (int j = 2; j <= n; ++j) {
        s += ds;
        const Curve::At p = k.Eval(s);
        // A reversed solve walks from node 2 back to node 1: with n = 5, j = 2 fills entry 4.
        const std::size_t at = std::size_t(reversed ? n + 1 - j : j);
        if (reversed) {
            c.CablePoints[at] = {float(c.CableSpanH + p.x), float(c.CableSpanV + p.y)};
        } else {
            c.CablePoints[at] = {float(p.x), float(p.y)};
        }
        c.CableTensions[at] = float(p.t);
    }
    return converged;
}

// Forward differences of the force at node 2, from one solve at the given spans and one with each
// span enlarged. Only the stiffness of `c` changes.
void EvaluateCableStiffness(CableState& c)
{
    const float delta = std::max(0.0001f * c.CableSpanH, 0.0001f * c.CableSpanV);
    auto solve = [&c](float spanH, float spanV) {
        CableState t = c;
        t.CableSpanH = spanH;
        t.CableSpanV = spanV;
        t.CablePoints.clear();
        t.CableTensions.clear();
        t.CablePointCount = 0;
        SolveCatenary(t, 0);
        return std::array<double, 2>{t.CableEndForces[2], t.CableEndForces[3]};
    };
    const auto a = solve(c.CableSpanH, c.CableSpanV);
    const auto b = solve(c.CableSpanH + delta, c.CableSpanV);
    const auto v = solve(c.CableSpanH, c.CableSpanV + delta);
    const double k11 = (b[0] - a[0]) / delta, k12 = (v[0] - a[0]) / delta;
    const double k21 = (b[1] - a[1]) / delta, k22 = (v[1] - a[1]) / delta;
    // Averaging the two cross terms removes the differencing error between them and keeps the
    // matrix symmetric.
    const float mixed = float((k12 + k21) / 2);
    const float k[2][2] = {{float(k11), mixed}, {mixed, float(k22)}};
    auto& K = c.CableStiffness;
    K = {};
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            K[std::size_t(1 + i)][std::size_t(1 + j)] = k[i][j];
            // Indices 1 and 2 are node 1's, 7 and 8 node 2's; the opposite signs between the
            // blocks make equal movements of both nodes produce no force.
            K[std::size_t(7 + i)][std::size_t(7 + j)] = k[i][j];
            K[std::size_t(1 + i)][std::size_t(7 + j)] = -k[i][j];
            K[std::size_t(7 + i)][std::size_t(1 + j)] = -k[i][j];
        }
    }
}

// Turns the distance in the cable's vertical plane into X and Z: with cosines 0.6 and 0.8, a point
// {10, -2} lies 6 along X, 2 down and 8 along Z from node 1.
std::array<float, 3> CablePointGlobal(const CableState& c, const std::array<float, 3>& node1, int j)
{
    const auto& p = c.CablePoints[std::size_t(j)];
    return {node1[0] + p[0] * c.PlanCosX, node1[1] + p[1], node1[2] + p[0] * c.PlanCosZ};
}

float CatenaryCurvature(const CableState& c, const std::array<float, 3>& node1)
{
    // This floor is also the result for a straight curve or too few points, so a caller may divide
    // by it; the radius then is at most 10000.
    double kMax = 0.0001;
    const int n = c.CablePointCount;
    for (int b = 3; b <= n - 1; ++b) {
        const auto pm = CablePointGlobal(c, node1, b - 1);
        const auto p0 = CablePointGlobal(c, node1, b);
        const auto pp = CablePointGlobal(c, node1, b + 1);
        double d[3], r2[3];
        double len = 0;
        for (int i = 0; i < 3; ++i) {
            d[i] = double(pp[std::size_t(i)]) - pm[std::size_t(i)];
            len += d[i] * d[i];
        }
        const double h = std::sqrt(len) / 2;
        if (h == 0) {
            continue;
        }
        double r1[3];
        for (int i = 0; i < 3; ++i) {
            r1[i] = d[i] / (2 * h);
            // Central second difference. Neighbours 20 apart with the middle point 0.1 below them
            // give h = 10 and 0.2 / 100 = 0.002, a radius of 500.
            r2[i] = (double(pm[std::size_t(i)]) + pp[std::size_t(i)] - 2.0 * p0[std::size_t(i)]) / (h * h);
        }
        const double cx = r1[1] * r2[2] - r1[2] * r2[1];
        const double cy = r1[2] * r2[0] - r1[0] * r2[2];
        const double cz = r1[0] * r2[1] - r1[1] * r2[0];
        const double n1 = std::sqrt(r1[0] * r1[0] + r1[1] * r1[1] + r1[2] * r1[2]);
        kMax = std::max(kMax, std::sqrt(cx * cx + cy * cy + cz * cz) / (n1 * n1 * n1));
    }
    return float(kMax);
}

// Runge-Kutta steps along the arc, with the angle growing by w cos(theta) / t and the tension by w
// sin(theta) per unit length. Only the size of dY counts, not its sign.
LayResult LayCatenary(float bottomTension, float w, float dY)
{
    LayResult r;
    if (!(w > 0)) {
        r.message = "The cable cannot rise to the height of its upper node: its weight is not above 0.";
        return r;
    }
    // Zero tension would divide by zero in dTheta, so the weight of one unit of length stands in
    // for it.
    double t = bottomTension == 0 ? double(w) : double(bottomTension);
    const double height = std::fabs(double(dY));
    // A height of 100 gives steps of 0.1, so the end overshoots the height by at most a thousandth
    // of it.
    const double h = height / 1000;
    double theta = 0, offset = 0, length = 0, gained = 0;
    // A cable with weight always turns upwards and reaches any height; the
    // limit only stops one that cannot rise (no weight or no tension).
    const long limit = 100000000L;
    long steps = 0;
    auto dTheta = [w](double th, double tt) { return w * std::cos(th) / tt; };
    while (!(gained > height)) {
        if (++steps > limit || !(t > 0) || !std::isfinite(theta)) {
            r.message =
                "The cable cannot rise to the height of its upper node: check its weight and tension.";
            return r;
        }
        const double k1 = h * dTheta(theta, t), m1 = h * w * std::sin(theta);
        const double k2 = h * dTheta(theta + k1 / 2, t + m1 / 2), m2 = h * w * std::sin(theta + k1 / 2);
        const double k3 = h * dTheta(theta + k2 / 2, t + m2 / 2), m3 = h * w * std::sin(theta + k2 / 2);
        const double k4 = h * dTheta(theta + k3, t + m3), m4 = h * w * std::sin(theta + k3);
        theta += (k1 + 2 * k2 + 2 * k3 + k4) / 6;
        t += (m1 + 2 * m2 + 2 * m3 + m4) / 6;
        gained += h * std::sin(theta);
        offset += h * std::cos(theta);
        length += h;
        // With no height the step is 0 and nothing would ever be gained; one pass leaves offset,
        // length and angle at 0 and counts as reached.
        if (height == 0) {
            break;
        }
    }
    r.reached = true;
    r.offset = float(offset);
    r.length = float(length);
    r.topTension = float(t);
    r.topAngle = float(theta);
    return r;
}

}  // namespace edit
