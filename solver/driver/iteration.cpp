#include "solver/driver/iteration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "common/records.h"
#include "common/whole_number.h"
#include "solver/driver/frontal.h"
#include "solver/elements/beam.h"
#include "solver/elements/line_matrix.h"

namespace solver {

namespace {

std::string RightAligned(const std::string& s, int w)
{
    if (int(s.size()) >= w) {
        return s;
    }
    return std::string(std::size_t(w) - s.size(), ' ') + s;
}

}  // namespace

bool NonLinearRun(const SolverRun& run)
{
    return common::SolverOptions{run.PDELTA, run.TCONLY}.NonLinear();
}

std::string FortranE(double x, int w, int d)
{
    if (std::isnan(x)) {
        return RightAligned("NaN", w);
    }
    if (std::isinf(x)) {
        std::string t = w >= 8 ? "Infinity" : "Inf";
        if (x < 0) {
            t = "-" + t;
        }
        return int(t.size()) > w ? std::string(std::size_t(w), '*') : RightAligned(t, w);
    }
    d = std::max(d, 1);
    // d significant digits: the C form gives d.ddd e+xx, one place to the left
    // of the Fortran mantissa 0.dddd.
    std::vector<char> buf(std::size_t(d) + 32);
    std::snprintf(buf.data(), buf.size(), "%.*e", d - 1, std::fabs(x));
    const std::string c(buf.data());
    const std::size_t e = c.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (c[i] != '.') {
            digits += c[i];
        }
    }
    int exponent = std::atoi(c.c_str() + e + 1) + 1;
    if (x == 0.0) {
        exponent = 0;
    }
    std::string exp;
    const int mag = std::abs(exponent);
    char eb[16];
    if (mag <= 99) {
        std::snprintf(eb, sizeof eb, "E%c%02d", exponent < 0 ? '-' : '+', mag);
    } else {
        std::snprintf(eb, sizeof eb, "%c%03d", exponent < 0 ? '-' : '+', mag);
    }
    exp = eb;
    const std::string sign = std::signbit(x) && x != 0.0 ? "-" : "";
    std::string t = sign + "0." + digits + exp;
    if (int(t.size()) > w) {
        t = sign + "." + digits + exp;  // the optional zero goes first
    }
    if (int(t.size()) > w) {
        return std::string(std::size_t(w), '*');
    }
    return RightAligned(t, w);
}

ConvergenceCheck ConvergenceTest(SolverRun& run)
{
    const std::int32_t ndof = run.el.NDOF;
    double* a = run.FRONTA.Data();
    double* previous = a + run.NEQMAX;
    ConvergenceCheck c;
    for (std::int32_t n = 1; n <= run.NNODE; ++n) {
        const std::vector<std::uint8_t> rec = run.XDAT10.Read(n);
        common::RecordReader in(rec, run.XDAT10.Path().string());
        for (int k = 0; k < ndof; ++k) {
            const double v = in.F64();
            if (std::fabs(v) > double(c.MaxDisp)) {
                c.MaxDisp = float(std::fabs(v));
            }
            previous[std::size_t(n - 1) * std::size_t(ndof) + std::size_t(k)] = v;
        }
    }
    const std::size_t neq = std::size_t(run.NNODE) * std::size_t(ndof);
    bool converged = true;
    bool undefined = false;
    float largest = 0.0f;
    for (std::size_t i = 0; i < neq; ++i) {
        const double change = std::fabs(a[i] - previous[i]);
        float ratio = 0.0f;
        if (c.MaxDisp == 0.0f) {
            // Nothing moved in the pass before: only a pass that moves differs.
            ratio = change == 0.0 ? 0.0f : std::numeric_limits<float>::infinity();
        } else {
            ratio = float(change / double(c.MaxDisp));
        }
        if (!(ratio <= run.CONTOL)) {
            converged = false;
        }
        if (std::isnan(ratio)) {
            undefined = true;
        } else {
            largest = std::max(largest, ratio);
        }
    }
    c.ConTol = undefined ? std::numeric_limits<float>::quiet_NaN() : largest;
    c.Converged = converged;
    return c;
}

std::string IterationLine(std::int32_t ITER, const ConvergenceCheck& c)
{
    const std::string iter = ITER >= -99 && ITER <= 999 ? RightAligned(std::to_string(ITER), 3) : "***";
    return "  Iteration No =" + iter + "  MaxDisp=" + FortranE(c.MaxDisp, 10, 3) +
           "   ConTol=" + FortranE(c.ConTol, 8, 3) + "   " + (c.Converged ? "1" : "0");
}

void WritePreviousDisplacements(SolverRun& run)
{
    const std::int32_t ndof = run.el.NDOF;
    const double* a = run.FRONTA.Data();
    std::vector<std::uint8_t> rec;
    for (std::int32_t n = 1; n <= run.NNODE; ++n) {
        rec.clear();
        common::RecordWriter w(rec);
        for (int k = 0; k < ndof; ++k) {
            w.F64(a[std::size_t(n - 1) * std::size_t(ndof) + std::size_t(k)]);
        }
        run.XDAT10.Write(n, rec);
    }
    run.XDAT10.Flush();
}

namespace {

// The pass solved again without the geometric stiffness of the axial
// forces, with the members slack, kept taut and held out as they stand: the
// freedom that the elastic stiffness alone leaves without stiffness, or
// nothing. FRONTA and .~T3 hold that pass's solution afterwards.
std::optional<NoElasticStiffness> ElasticMechanism(SolverRun& run, Console& con, std::int32_t MODE,
                                                   std::int32_t iter)
{
    run.el.ElasticOnly = true;
    try {
        SolvePass(run, con, MODE, iter);
    } catch (const NoElasticStiffness& m) {
        run.el.ElasticOnly = false;
        return m;
    } catch (...) {
        run.el.ElasticOnly = false;
        throw;
    }
    run.el.ElasticOnly = false;
    return std::nullopt;
}

// One pass of a non-linear case. A tension-only pass whose slack members,
// all left out at once, leave a mechanism is solved again leaving out only
// the `leftOut` of them that were most in compression (or tension, for a
// compression-only member), the others taken as taut for this pass: the
// passes after it judge every member anew by its own elongation, so that an
// equilibrium with some of them taut is found where one exists. Returns
// what the pass left out first when it was solved so; when that too is a
// mechanism, is unstable under P-delta, or would keep none taut, the case
// ends naming the mechanism of the slack members.
std::optional<SlackMechanism> SolveOneWayPass(SolverRun& run, Console& con, std::int32_t MODE,
                                              std::int32_t iter, std::size_t leftOut)
{
    run.el.KeptTaut.clear();
    try {
        SolvePass(run, con, MODE, iter);
        return std::nullopt;
    } catch (const SlackMechanism& allOut) {
        const std::vector<std::int32_t>& order = allOut.BySlackness();
        // Under P-delta, a pass whose slack members, left out, leave the
        // elastic stiffness whole has lost its stiffness to the axial loads
        // of the members pressed there, a buckling load, which keeping the
        // slack members taut only hides: the case is named for those.
        const auto refuse = [&]() {
            run.el.KeptTaut.clear();
            if (run.PDELTA != 0 && !ElasticMechanism(run, con, MODE, iter)) {
                throw PDeltaInstability(allOut.what(), allOut.PressedAtNode());
            }
            throw allOut;
        };
        if (run.PDELTA != 0) {
            // Under P-delta the stiffness may be lost to buckling as well:
            // where the pass is unstable with every slack member kept taut
            // too, the one-way members are not what leaves it so.
            run.el.KeptTaut = order;
            std::sort(run.el.KeptTaut.begin(), run.el.KeptTaut.end());
            try {
                SolvePass(run, con, MODE, iter);
            } catch (const PDeltaInstability&) {
                run.el.KeptTaut.clear();
                throw;
            } catch (const SlackMechanism&) {
                run.el.KeptTaut.clear();
                throw allOut;
            }
        }
        if (order.size() <= leftOut) {
            refuse();
        }
        const std::vector<std::int32_t> out(order.begin(), order.begin() + std::ptrdiff_t(leftOut));
        run.el.KeptTaut.assign(order.begin() + std::ptrdiff_t(leftOut), order.end());
        std::sort(run.el.KeptTaut.begin(), run.el.KeptTaut.end());
        std::string named;
        for (const std::int32_t e : out) {
            named += (named.empty() ? "" : ", ") + std::to_string(e);
        }
        con.Line(" Pass " + std::to_string(iter) +
                 ": the slack members left out together leave a mechanism;" +
                 (out.size() == 1 ? " element " + named + ", the most slack, is left out alone"
                                  : " elements " + named + ", the most slack, are left out") +
                 " and the others are kept taut");
        try {
            SolvePass(run, con, MODE, iter);
        } catch (const SlackMechanism&) {
            run.el.KeptTaut.clear();
            throw allOut;
        } catch (const PDeltaInstability&) {
            // Stable with every slack member kept taut (above) and not with
            // the most slack left out: the members left out are what the
            // stiffness lacks, unless the elastic stiffness holds without
            // any of them.
            refuse();
        }
        return allOut;
    }
}

// The members the pass kept taut whose elongation on the pass before was of
// the wrong sign by more than `tolerance`: a state in which they carry a
// force they cannot.
std::vector<std::int32_t> KeptTautOfWrongSign(SolverRun& run, std::int32_t iter, double tolerance)
{
    std::vector<std::int32_t> wrong;
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        const std::int32_t e = run.el.ELORD(p, 2);
        if (!std::binary_search(run.el.KeptTaut.begin(), run.el.KeptTaut.end(), e)) {
            continue;
        }
        const ElementRecord xe1(run.XE1.Read(e));
        const ElementRecord xe2(run.XE2.Read(e));
        if (KeptTautWrongElongation(run.el, p, xe1, xe2, iter, run.TCONLY, run.PDELTA) > tolerance) {
            wrong.push_back(e);
        }
    }
    return wrong;
}

// The largest force component of the case's loads (.~T7, every node slot of
// every processing position).
double LargestLoadForce(SolverRun& run)
{
    double largest = 0.0;
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        const std::vector<std::uint8_t> rec = run.T7.Read(p);
        common::RecordReader in(rec, run.T7.Path().string());
        for (std::int32_t s = 1; s <= run.el.MAXNN; ++s) {
            for (std::int32_t k = 0; k < run.el.NDOF; ++k) {
                const double v = double(in.F32());
                if (k < 3) {
                    largest = std::max(largest, std::fabs(v));
                }
            }
        }
    }
    return largest;
}

// The case's load on `node` along axis `direction` (1-3): the components of
// .~T7 in every slot of every processing position that holds the node.
double LoadAlong(SolverRun& run, std::int32_t node, std::int32_t direction)
{
    double sum = 0.0;
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        const std::vector<std::uint8_t> rec = run.T7.Read(p);
        common::RecordReader in(rec, run.T7.Path().string());
        for (std::int32_t s = 1; s <= run.el.MAXNN; ++s) {
            const bool here = std::abs(run.el.ELNODE(p, s)) == node;
            for (std::int32_t k = 0; k < run.el.NDOF; ++k) {
                const double v = double(in.F32());
                if (here && k == direction - 1) {
                    sum += v;
                }
            }
        }
    }
    return sum;
}

// Whether the element at position p is a straight line element (not a
// couple, a bend or an element with a node list), meeting `node` when that
// is given; its records in xe1 and xe2 then.
bool StraightMember(SolverRun& run, std::int32_t p, ElementRecord& xe1, ElementRecord& xe2,
                    std::int32_t node = 0)
{
    const std::int32_t e = run.el.ELORD(p, 2);
    if (e > run.NE || run.el.ELCONT(e) != 0 ||
        (node != 0 && std::abs(run.el.ELNODE(p, 1)) != node && std::abs(run.el.ELNODE(p, 2)) != node)) {
        return false;
    }
    xe1 = ElementRecord(run.XE1.Read(e));
    xe2 = ElementRecord(run.XE2.Read(e));
    const std::int16_t type = xe2.Integer(0);
    return type != 2 && type != 3 && type < 30;
}

// The unit vector along the axis of the straight member at position p from
// `node`, one of its ends, towards the other.
std::array<double, 3> AxisFrom(const SolverRun& run, std::int32_t p, std::int32_t node,
                               const ElementRecord& xe1)
{
    const LineAxes r = BeamRotation(xe1);
    const double sign = std::abs(run.el.ELNODE(p, 1)) == node ? 1.0 : -1.0;
    return {sign * double(r[0][0]), sign * double(r[0][1]), sign * double(r[0][2])};
}

double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Whether `node` may move, by a translation of its own, along a way that
// stretches none of the one-way members `atFreeLength` meeting there (each a
// tension-only member it does not move away from, a compression-only one it
// does not move towards) and that the other straight members at the node,
// taken as bars, do not resist either: the members at their free length then
// hold the node together in none of its places but stay as they are, and
// its place is not unique. The ways tried are the edges of that cone: the
// global axes, the members' axes and the cross products of pairs of them,
// put into the node's unrestrained translations. Returns those of
// `atFreeLength` that meet the node when it may, nothing otherwise.
std::vector<std::int32_t> JointlyHeldAtFreeLength(SolverRun& run, std::int32_t node,
                                                  const std::vector<std::int32_t>& atFreeLength)
{
    struct Member {
        std::int32_t e;
        std::array<double, 3> t;
        int kind;  // 11 tension-only, 10 compression-only, 0 a bar that carries force
    };
    std::vector<Member> members;
    std::vector<std::int32_t> named;
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        ElementRecord xe1, xe2;
        if (!StraightMember(run, p, xe1, xe2, node)) {
            continue;
        }
        const std::int32_t e = run.el.ELORD(p, 2);
        const bool free = std::binary_search(atFreeLength.begin(), atFreeLength.end(), e);
        members.push_back({e, AxisFrom(run, p, node, xe1), free ? int(xe2.Integer(2)) : 0});
        if (free) {
            named.push_back(e);
        }
    }
    if (named.empty()) {
        return {};
    }
    const std::int32_t base = (node - 1) * run.el.NDOF;
    const auto held = [&](int k) { return k >= run.el.NDOF || run.EQCODE(base + k + 1) != 0; };
    std::vector<std::array<double, 3>> axes = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Member& m : members) {
        axes.push_back(m.t);
    }
    std::vector<std::array<double, 3>> ways = axes;
    for (std::size_t i = 0; i < axes.size(); ++i) {
        for (std::size_t j = i + 1; j < axes.size(); ++j) {
            const auto& a = axes[i];
            const auto& b = axes[j];
            ways.push_back({a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]});
        }
    }
    constexpr double kAlong = 1e-6;
    for (std::array<double, 3> u : ways) {
        for (int k = 0; k < 3; ++k) {
            if (held(k)) {
                u[std::size_t(k)] = 0.0;
            }
        }
        const double size = std::sqrt(Dot(u, u));
        if (!(size > kAlong)) {
            continue;
        }
        for (const double sign : {1.0, -1.0}) {
            const std::array<double, 3> v = {sign * u[0] / size, sign * u[1] / size, sign * u[2] / size};
            const bool stays = std::all_of(members.begin(), members.end(), [&](const Member& m) {
                const double towards = Dot(v, m.t);
                return m.kind == 11   ? towards >= -kAlong
                       : m.kind == 10 ? towards <= kAlong
                                      : std::fabs(towards) <= kAlong;
            });
            if (stays) {
                return named;
            }
        }
    }
    return {};
}

// A tension-only case whose passes agree is solved only where every node's
// place is fixed: a one-way member taut at its free length that alone holds
// a node against the members carrying force leaves that node free to move,
// slackening it. A member is at its free length when its axial force is
// zero to within CONTOL times the case's own force scale: the largest of
// its load components, of the forces its line members' strains put in them
// when held and of the one-way members' forces (never a
// displacement elsewhere, which a stiff member's stretch under a real force
// may lie far below). Each such member is left out of the last pass in turn
// (ElementState::HeldOut); the first whose absence is a mechanism ends the
// case naming the node and the direction. The last pass is then solved
// again as it was, so that FRONTA and .~T3 hold its solution.
void CheckPlacesHeld(SolverRun& run, Console& con, std::int32_t MODE, std::int32_t iter)
{
    if (run.TCONLY == 0) {
        return;
    }
    std::vector<std::pair<std::int32_t, double>> taut;
    double scale = LargestLoadForce(run);
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        ElementRecord xe1, xe2;
        if (!StraightMember(run, p, xe1, xe2)) {
            continue;
        }
        const std::int32_t e = run.el.ELORD(p, 2);
        // The forces the member's own strains put in it when held count
        // among the case's forces: a case loaded by strains alone has no
        // other scale.
        const double ea = std::fabs(double(xe2.Single(4)));
        scale = std::max({scale, ea * std::fabs(double(run.el.ELCASV(e, 1))),
                          ea * std::fabs(double(run.el.ELCASV(e, 3)))});
        const std::optional<double> n = TautOneWayForce(run.el, p, xe1, xe2, iter, run.TCONLY, run.PDELTA);
        if (n) {
            taut.emplace_back(e, *n);
            scale = std::max(scale, *n);
        }
    }
    const double tolerance = double(run.CONTOL) * scale;
    // A member whose absence leaves a node free along which the case loads
    // it is needed there however small its force: it is taut, and the
    // place is unique. Only a load beyond the round-off of single
    // precision loads counts.
    const auto loadsLostFreedom = [&](const SlackMechanism& unheld) {
        return unheld.LostNode() > 0 && unheld.LostDirection() <= 3 &&
               std::fabs(LoadAlong(run, unheld.LostNode(), unheld.LostDirection())) > 1e-7 * scale;
    };
    std::vector<std::int32_t> atFreeLength;
    for (const auto& [e, n] : taut) {
        if (n <= tolerance) {
            atFreeLength.push_back(e);
        }
    }
    if (atFreeLength.empty()) {
        return;
    }
    std::sort(atFreeLength.begin(), atFreeLength.end());
    // The members the pass leaves out already stay out.
    const std::vector<std::int32_t> heldOut = run.el.HeldOut;
    for (const std::int32_t e : atFreeLength) {
        run.el.HeldOut = heldOut;
        run.el.HeldOut.insert(std::upper_bound(run.el.HeldOut.begin(), run.el.HeldOut.end(), e), e);
        try {
            SolvePass(run, con, MODE, iter);
        } catch (const SlackMechanism& unheld) {
            if (!loadsLostFreedom(unheld)) {
                run.el.HeldOut.clear();
                run.el.KeptTaut.clear();
                throw PlaceNotUnique(unheld.what() + std::string(" without element ") + std::to_string(e), e);
            }
        } catch (const PDeltaInstability&) {
            // Not a place left free by the member: the next one is tried.
        }
    }
    if (atFreeLength.size() > 1) {
        // None alone, but several together may hold a node: all are left
        // out, and where that leaves a node free to move along a way that
        // stretches none of those meeting there, they are named together.
        run.el.HeldOut = heldOut;
        for (const std::int32_t e : atFreeLength) {
            if (!std::binary_search(run.el.HeldOut.begin(), run.el.HeldOut.end(), e)) {
                run.el.HeldOut.insert(std::upper_bound(run.el.HeldOut.begin(), run.el.HeldOut.end(), e), e);
            }
        }
        try {
            SolvePass(run, con, MODE, iter);
        } catch (const SlackMechanism& unheld) {
            const std::vector<std::int32_t> together =
                unheld.LostNode() > 0 && unheld.LostDirection() <= 3 && !loadsLostFreedom(unheld)
                    ? JointlyHeldAtFreeLength(run, unheld.LostNode(), atFreeLength)
                    : std::vector<std::int32_t>();
            if (!together.empty()) {
                run.el.HeldOut.clear();
                run.el.KeptTaut.clear();
                std::string named;
                for (const std::int32_t e : together) {
                    named += (named.empty() ? "" : ", ") + std::to_string(e);
                }
                throw PlaceNotUnique(unheld.what() + std::string(" without elements ") + named, together);
            }
        } catch (const PDeltaInstability&) {
            // Not a place left free by the members.
        }
    }
    run.el.HeldOut = heldOut;
    SolvePass(run, con, MODE, iter);
}

// The share of a node's elastic-only displacement at or below which its
// P-delta one shows the geometric stiffness of tension carrying most of
// what holds it.
constexpr double kGeometricShare = 0.6;

// How a node moves, for the run's texts: "in direction X" where its
// translation lies along an axis, else "in direction (x, y, z)" of unit
// components; `fallback` names the freedom the elimination found where the
// node does not move.
std::string DirectionOfMove(const std::array<double, 3>& u, const std::optional<NoElasticStiffness>& fallback,
                            std::int32_t node)
{
    static const char* const kAxes[] = {"X", "Y", "Z"};
    const double size = std::sqrt(Dot(u, u));
    if (!(size > 0.0)) {
        const int k = fallback && fallback->Node() == node ? fallback->Direction() : 1;
        return std::string("in direction ") + kAxes[std::clamp(k, 1, 3) - 1];
    }
    for (std::size_t k = 0; k < 3; ++k) {
        if (std::fabs(u[k]) >= (1.0 - 1e-6) * size) {
            return std::string("in direction ") + kAxes[k];
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "in direction (%.3f, %.3f, %.3f)", u[0] / size, u[1] / size,
                  u[2] / size);
    return text;
}

// The part of a node's translation u across the straight members that
// stay taut there (their axes taken out one by one): the way the axial
// forces alone hold it. u itself where nothing is left across them.
std::array<double, 3> AcrossMembers(SolverRun& run, std::int32_t node, std::int32_t iter,
                                    const std::array<double, 3>& u)
{
    std::array<double, 3> across = u;
    std::vector<std::array<double, 3>> basis;
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        ElementRecord xe1, xe2;
        if (!StraightMember(run, p, xe1, xe2, node) ||
            SlackOnPass(run.el, p, xe1, xe2, iter, run.TCONLY, run.PDELTA)) {
            continue;
        }
        std::array<double, 3> t = AxisFrom(run, p, std::abs(run.el.ELNODE(p, 1)), xe1);
        for (const auto& b : basis) {
            const double c = Dot(t, b);
            for (std::size_t k = 0; k < 3; ++k) {
                t[k] -= c * b[k];
            }
        }
        const double size = std::sqrt(Dot(t, t));
        if (!(size > 1e-6)) {
            continue;
        }
        for (double& v : t) {
            v /= size;
        }
        basis.push_back(t);
        const double c = Dot(across, t);
        for (std::size_t k = 0; k < 3; ++k) {
            across[k] -= c * t[k];
        }
    }
    return Dot(across, across) > 1e-12 * Dot(u, u) ? across : u;
}

// A P-delta case that converged is held by its stiffness as the last pass
// formed it, geometric stiffness and all. Where a translation has no
// elastic stiffness of its own (ElasticMechanism: a node between pinned
// members in line, one whose other members went slack), or where the
// geometric stiffness of tension carries a large share of a node's
// stiffness (a soft spring beside a taut string: the elastic-only solution
// moves the node more than kGeometricShare allows beside the P-delta one),
// the axial forces of its members hold it, and the figures are those of a
// stiffness formed on the members' first geometry: they stand while the
// members there turn little, and the run says so where nothing elastic
// holds the node; beyond kSmallTurn (as where a force near zero holds the
// node) they mean nothing, and the case is not solved. Every such node is
// judged, not only the first. The last pass is then solved again as it was.
// Returns what the run says of a node so held, or an empty text.
std::string CheckHeldByAxialForces(SolverRun& run, Console& con, std::int32_t MODE, std::int32_t iter)
{
    if (run.PDELTA == 0) {
        return {};
    }
    const std::optional<NoElasticStiffness> loose = ElasticMechanism(run, con, MODE, iter);
    const std::int32_t ndof = run.el.NDOF;
    const std::size_t count = std::size_t(run.NNODE) * std::size_t(ndof);
    std::vector<double> elastic;
    if (!loose) {
        elastic.assign(run.FRONTA.Data(), run.FRONTA.Data() + count);
    }
    SolvePass(run, con, MODE, iter);
    if (loose && loose->Direction() > 3) {
        // A rotation no elastic stiffness holds turns a pinned end, which
        // no axial force holds either: the pass before would have said so.
        return {};
    }
    const double* a = run.FRONTA.Data();
    const auto translation = [&](const double* u, std::int32_t n) {
        std::array<double, 3> t{};
        for (std::size_t k = 0; k < 3; ++k) {
            t[k] = u[std::size_t(n - 1) * std::size_t(ndof) + k];
        }
        return t;
    };
    // The nodes the axial forces hold: with an elastic mechanism, any node
    // of a stretched member may be one (the elimination names only the
    // first); otherwise those whose elastic-only displacement the geometric
    // stiffness of tension cuts to kGeometricShare of it or less.
    const auto heldByForces = [&](std::int32_t n) {
        if (loose) {
            return true;
        }
        const std::array<double, 3> p = translation(a, n), e = translation(elastic.data(), n);
        const double moved = std::sqrt(Dot(p, p));
        return moved > 0.0 && moved <= kGeometricShare * std::sqrt(Dot(e, e));
    };
    double turn = 0.0;
    std::int32_t turning = 0, node = loose ? loose->Node() : 0;
    bool members = false;
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        ElementRecord xe1, xe2;
        if (!StraightMember(run, p, xe1, xe2) || !(xe1.Single(0) > 0.0f) ||
            SlackOnPass(run.el, p, xe1, xe2, iter, run.TCONLY, run.PDELTA)) {
            continue;
        }
        const std::int32_t n1 = std::abs(run.el.ELNODE(p, 1)), n2 = std::abs(run.el.ELNODE(p, 2));
        const bool atLoose = loose && (n1 == loose->Node() || n2 == loose->Node());
        if (!atLoose && !heldByForces(n1) && !heldByForces(n2)) {
            continue;
        }
        const float len = xe1.Single(0);
        const std::array<double, 3> t = AxisFrom(run, p, n1, xe1);
        const std::array<double, 3> u1 = translation(a, n1), u2 = translation(a, n2);
        const std::array<double, 3> d = {u2[0] - u1[0], u2[1] - u1[1], u2[2] - u1[2]};
        const double along = Dot(d, t);
        if (!atLoose && along < 0.0) {
            // A member that shortens holds nothing by its axial force.
            continue;
        }
        members = members || atLoose || !loose;
        const double across = std::sqrt(std::max(0.0, Dot(d, d) - along * along)) / double(len);
        if (across > turn) {
            turn = across;
            turning = run.el.ELORD(p, 2);
            if (!atLoose) {
                node = Dot(u2, u2) >= Dot(u1, u1) ? n2 : n1;
            }
        }
    }
    if (!members || node == 0) {
        // No straight member holds the node by its axial force: what has no
        // elastic stiffness there (the out-of-plane freedom of a membrane,
        // say) is no member's to say.
        return {};
    }
    const std::string at = "Node " + std::to_string(node) + " " +
                           DirectionOfMove(AcrossMembers(run, node, iter, translation(a, node)), loose, node);
    std::string size = FortranE(turn, 10, 3);
    size.erase(0, size.find_first_not_of(' '));
    const std::string turned =
        turning == 0 ? std::string() : "element " + std::to_string(turning) + " turns by " + size + " rad";
    if (!(turn <= kSmallTurn)) {
        const bool alone = loose && node == loose->Node();
        throw HeldByAxialForcesAlone((alone ? "the elastic stiffness at " + at + " is nil; "
                                            : "the axial forces of its members mostly hold " + at + "; ") +
                                         turned,
                                     at, alone);
    }
    if (!loose) {
        return {};
    }
    const std::string looseAt =
        "Node " + std::to_string(loose->Node()) + " " +
        DirectionOfMove(AcrossMembers(run, loose->Node(), iter, translation(a, loose->Node())), loose,
                        loose->Node());
    return looseAt + " has no elastic stiffness and is held by the axial forces of its members alone" +
           (turned.empty() ? std::string() : " (" + turned + ")") +
           ": its figures hold while the members there turn little";
}

// Whether this pass's displacements (FRONTA(1 ...)) are those of `earlier`
// within `tolerance` each; false when there are none.
bool RepeatsPass(const SolverRun& run, const std::vector<double>& earlier, double tolerance)
{
    if (earlier.empty()) {
        return false;
    }
    const double* a = run.FRONTA.Data();
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        if (!(std::fabs(a[i] - earlier[i]) <= tolerance)) {
            return false;
        }
    }
    return true;
}

// The share of EA that the passes searching the taut members leave a slack
// member: small enough that the forces it leaves in slack members change
// the taut ones' by a millionth, large enough that no pass is a mechanism.
constexpr float kSearchSlackShare = 1e-6f;

// A tension-only or compression-only straight member of the model.
struct OneWayMember {
    std::int32_t position = 0;
    std::int32_t element = 0;
    double stiffness = 0;  // EA / L
};

std::vector<OneWayMember> OneWayMembers(SolverRun& run)
{
    std::vector<OneWayMember> members;
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        const std::int32_t e = run.el.ELORD(p, 2);
        ElementRecord xe1, xe2;
        if (!StraightMember(run, p, xe1, xe2)) {
            continue;
        }
        if (const std::optional<OneWayStretch> s =
                OneWayStretchOf(run.el, p, xe1, xe2, run.TCONLY, run.PDELTA)) {
            members.push_back({p, e, s->stiffness});
        }
    }
    return members;
}

// The members' elongations beyond their free ones, signed as the force each
// carries, of the pass's displacements (written to .XDAT10 for it).
std::vector<double> CarryingStretches(SolverRun& run, const std::vector<OneWayMember>& members)
{
    WritePreviousDisplacements(run);
    std::vector<double> t;
    for (const OneWayMember& m : members) {
        const ElementRecord xe1(run.XE1.Read(m.element));
        const ElementRecord xe2(run.XE2.Read(m.element));
        t.push_back(OneWayStretchOf(run.el, m.position, xe1, xe2, run.TCONLY, run.PDELTA)->carrying);
    }
    return t;
}

// A tension-only case without P-delta whose passes, each leaving out the
// members of the wrong sign, leave a mechanism: its equilibrium is the least
// of the potential energy in which each one-way member adds its strain
// energy only when it carries, one convex whole, and the set of taut members
// is sought for it one member at a time. Each step leaves slack the taut
// member most pressed; a pass of that set that stretches members left slack
// goes only so far towards its displacements that the first of them comes
// back to its free length, and that one is taken back taut (an active-set
// search of non-negative least squares, which lowers the energy at every
// step and so never returns to a set). The members left slack keep a small
// share of EA during the search, so that no set of it is a mechanism; the
// set found is solved with them left out entirely and taken only when every
// taut member carries and no slack one is stretched; otherwise, or when that
// pass is a mechanism, the case ends on `refused` or on that pass's
// mechanism. Leaves the solution, with the passes' members set for the
// member forces, as IterateCase does.
IterationOutcome SearchTautMembers(SolverRun& run, Console& con, std::int32_t MODE, std::int32_t iter,
                                   const std::vector<OneWayMember>& members,
                                   const std::optional<SlackMechanism>& refused)
{
    const std::size_t count = members.size();
    std::vector<bool> slack(count, false);
    std::int32_t pass = iter;
    const auto solve = [&](float share) {
        run.el.HeldOut.clear();
        run.el.KeptTaut.clear();
        for (std::size_t i = 0; i < count; ++i) {
            (slack[i] ? run.el.HeldOut : run.el.KeptTaut).push_back(members[i].element);
        }
        std::sort(run.el.HeldOut.begin(), run.el.HeldOut.end());
        std::sort(run.el.KeptTaut.begin(), run.el.KeptTaut.end());
        run.el.HeldOutShare = share;
        ++pass;
        try {
            SolvePass(run, con, MODE, pass);
        } catch (...) {
            run.el.HeldOutShare = 0.0f;
            throw;
        }
        run.el.HeldOutShare = 0.0f;
        return CarryingStretches(run, members);
    };
    const auto fail = [&]() {
        std::vector<std::int32_t> left = run.el.HeldOut;
        run.el.HeldOut.clear();
        run.el.KeptTaut.clear();
        if (refused) {
            throw *refused;
        }
        throw SlackMechanism("no set of taut members carries the loads", pass, left, left);
    };
    con.Line(" Pass " + std::to_string(iter) +
             (refused ? ": the members slack on it leave a mechanism" : ": the passes have not settled") +
             "; the taut members are sought one at a time");
    // Every member taut: the linear solution.
    std::vector<double> t = solve(kSearchSlackShare);
    double scale = LargestLoadForce(run);
    for (std::size_t i = 0; i < count; ++i) {
        scale = std::max(scale, members[i].stiffness * std::fabs(t[i]));
    }
    const double tolerance = double(run.CONTOL) * scale;
    // How far each slack member is shorter than its free length, as the
    // search's own variable (0 for a taut one).
    const double c = double(kSearchSlackShare) / (1.0 - double(kSearchSlackShare));
    std::vector<double> shorter(count, 0.0);
    const std::size_t steps = 10 * count + 10;
    std::size_t step = 0;
    for (;;) {
        std::size_t pressed = count;
        double least = -tolerance;
        for (std::size_t i = 0; i < count; ++i) {
            const double n = members[i].stiffness * t[i];
            if (!slack[i] && n < least) {
                least = n;
                pressed = i;
            }
        }
        if (pressed == count) {
            break;
        }
        slack[pressed] = true;
        shorter[pressed] = 0.0;
        for (;;) {
            if (++step > steps) {
                fail();
            }
            const std::vector<double> tc = solve(kSearchSlackShare);
            double alpha = 1.0;
            std::size_t back = count;
            for (std::size_t i = 0; i < count; ++i) {
                const double sc = -tc[i] / (1.0 + c);
                if (slack[i] && members[i].stiffness * tc[i] > tolerance) {
                    const double a = shorter[i] / (shorter[i] - sc);
                    if (a < alpha) {
                        alpha = a;
                        back = i;
                    }
                }
            }
            for (std::size_t i = 0; i < count; ++i) {
                t[i] += alpha * (tc[i] - t[i]);
                if (slack[i]) {
                    shorter[i] += alpha * (-tc[i] / (1.0 + c) - shorter[i]);
                }
            }
            if (back == count) {
                break;
            }
            slack[back] = false;
            shorter[back] = 0.0;
        }
    }
    // The set found, its slack members left out entirely: solved twice, so
    // that the second pass forms its members from the first one's
    // displacements as any pass does.
    IterationOutcome out;
    try {
        t = solve(0.0f);
    } catch (const SlackMechanism&) {
        fail();
    }
    for (std::size_t i = 0; i < count; ++i) {
        const double n = members[i].stiffness * t[i];
        if (slack[i] ? n > tolerance : n < -tolerance) {
            fail();
        }
    }
    ++pass;
    SolvePass(run, con, MODE, pass);
    const ConvergenceCheck check = ConvergenceTest(run);
    con.Print(IterationLine(pass, check));
    con.Line(" ");
    if (!check.Converged) {
        fail();
    }
    CheckPlacesHeld(run, con, MODE, pass);
    out.ITER = pass;
    out.Converged = true;
    return out;
}

// The passes of a non-linear case as IterateCase describes them, the
// number of the pass on in ITER. They start at pass `first`: 1, or a later
// one that goes on from the displacements .XDAT10 holds, with as many
// passes allowed as from the first.
IterationOutcome PassesLeavingSlack(SolverRun& run, Console& con, std::int32_t MODE, std::int32_t& ITER,
                                    std::int32_t first = 1)
{
    IterationOutcome out;
    // The first pass is linear and convergence is tested from the second:
    // a limit below 2 is taken as 2, so that a run can converge.
    const std::int32_t limit = std::max(run.MAXIT, 2) + first - 1;
    out.Converged = false;
    // How many of the slack members a pass whose slack members leave a
    // mechanism leaves out, the most slack first.
    std::size_t leftOut = 1;
    // The displacements of the pass before the previous one, and the
    // mechanism of the last pass that had its slack members retried.
    std::vector<double> twoBefore;
    std::optional<SlackMechanism> lastRetried;
    std::int32_t lastRetriedPass = 0;
    const std::size_t unknowns = std::size_t(run.NNODE) * std::size_t(run.el.NDOF);
    for (std::int32_t iter = first;; ++iter) {
        out.ITER = iter;
        ITER = iter;
        const std::optional<SlackMechanism> retried = SolveOneWayPass(run, con, MODE, iter, leftOut);
        if (retried) {
            lastRetried = retried;
            lastRetriedPass = iter;
        }
        std::vector<std::int32_t> wrong;
        bool cycle = false;
        if (iter > 1) {
            const ConvergenceCheck c = ConvergenceTest(run);
            out.Converged = c.Converged;
            con.Print(IterationLine(iter, c));
            con.Line(" ");
            if (out.Converged && retried) {
                // Displacements that repeat with members kept taut in
                // compression (or tension) are no solution of the case.
                wrong = KeptTautOfWrongSign(run, iter, double(run.CONTOL) * double(c.MaxDisp));
                out.Converged = wrong.empty();
            }
            // Passes that return to the displacements of two passes back,
            // one of them with members kept taut, go round between sets of
            // taut members none of which holds the case.
            cycle = !out.Converged && lastRetried && lastRetriedPass >= iter - 1 &&
                    RepeatsPass(run, twoBefore, double(run.CONTOL) * double(c.MaxDisp));
        }
        if (out.Converged) {
            // Converged, on the last pass allowed too: the limit was not
            // what ended the passes.
            CheckPlacesHeld(run, con, MODE, iter);
            out.HeldByAxialForces = CheckHeldByAxialForces(run, con, MODE, iter);
            break;
        }
        if (!wrong.empty() || cycle) {
            if (iter == limit || leftOut + 1 >= lastRetried->BySlackness().size()) {
                // No set of taut members is left to try: the case has no
                // equilibrium the one-way members can carry.
                run.el.KeptTaut.clear();
                throw *lastRetried;
            }
            ++leftOut;
            con.Line(" Pass " + std::to_string(iter) +
                     (cycle ? ": the passes repeat those of pass " + std::to_string(iter - 2)
                            : ": element " + std::to_string(wrong.front()) +
                                  ", kept taut, carries a force of the wrong sign") +
                     "; the next most slack member is left out as well");
        }
        if (iter > 1) {
            // What .XDAT10 holds (the pass before) becomes two passes back.
            twoBefore.assign(run.FRONTA.Data() + run.NEQMAX, run.FRONTA.Data() + run.NEQMAX + unknowns);
        }
        if (iter == limit) {
            out.LimitReached = true;
            break;
        }
        WritePreviousDisplacements(run);
    }
    return out;
}

// A tension-only case with P-delta whose passes leave a mechanism or reach
// their limit: its taut members are sought as without P-delta (the
// geometric terms left out of those passes alone), and the passes with
// P-delta go on from that solution, judging every member anew on each as
// before. Nothing where no set of taut members carries the loads without
// P-delta; otherwise the outcome of the passes that went on, which may
// reach their limit too or throw as PassesLeavingSlack does.
std::optional<IterationOutcome> PassesFromTautMembers(SolverRun& run, Console& con, std::int32_t MODE,
                                                      std::int32_t iter)
{
    const std::vector<OneWayMember> members = OneWayMembers(run);
    if (members.empty()) {
        return std::nullopt;
    }
    const std::int32_t pdelta = run.PDELTA;
    const auto restore = [&]() {
        run.PDELTA = pdelta;
        run.el.HeldOut.clear();
        run.el.KeptTaut.clear();
    };
    IterationOutcome found;
    run.PDELTA = 0;
    try {
        found = SearchTautMembers(run, con, MODE, iter, members, std::nullopt);
    } catch (const SlackMechanism&) {
        restore();
        return std::nullopt;
    } catch (const PlaceNotUnique&) {
        // The geometric stiffness of the taut members may hold the place.
        restore();
        return std::nullopt;
    } catch (...) {
        restore();
        throw;
    }
    restore();
    con.Line(" Pass " + std::to_string(found.ITER) + ": the passes with P-delta go on from its solution");
    WritePreviousDisplacements(run);
    std::int32_t pass = found.ITER + 1;
    return PassesLeavingSlack(run, con, MODE, pass, found.ITER + 1);
}

}  // namespace

HeldByAxialForcesAlone::HeldByAxialForcesAlone(const std::string& where, const std::string& node, bool alone)
    : CaseWithoutSolution(
          where,
          " was not solved: " + node +
              (alone ? " has no elastic stiffness, and the axial forces of its members alone, "
                     : " has little elastic stiffness, and the axial forces of its members, ") +
              "which hold it, let them turn beyond the small displacements the run's "
              "figures hold for (a mechanism)",
          "a mechanism, " + node + " held by the axial forces of its members" + (alone ? " alone" : ""))
{
}

IterationOutcome IterateCase(SolverRun& run, Console& con, std::int32_t MODE)
{
    IterationOutcome out;
    run.el.KeptTaut.clear();
    run.el.HeldOut.clear();
    if (!NonLinearRun(run)) {
        SolvePass(run, con, MODE, 0);
        // The single pass is the solution: nothing is iterated.
        return out;
    }
    // Where the passes of a tension-only case leave a mechanism, or go round
    // to their limit, the set of taut members is sought one member at a
    // time; with P-delta, the passes go on from the solution of that set.
    std::int32_t iter = 0;
    try {
        out = PassesLeavingSlack(run, con, MODE, iter);
    } catch (const SlackMechanism& refused) {
        if (run.PDELTA == 0) {
            return SearchTautMembers(run, con, MODE, iter, OneWayMembers(run), refused);
        }
        std::optional<IterationOutcome> again;
        try {
            again = PassesFromTautMembers(run, con, MODE, iter);
        } catch (const SlackMechanism&) {
            throw refused;
        } catch (const PDeltaInstability&) {
            throw refused;
        }
        if (!again || again->LimitReached) {
            throw refused;
        }
        return *again;
    }
    if (out.LimitReached && run.TCONLY != 0) {
        if (run.PDELTA == 0) {
            const std::vector<OneWayMember> members = OneWayMembers(run);
            if (!members.empty()) {
                return SearchTautMembers(run, con, MODE, iter, members, std::nullopt);
            }
            return out;
        }
        std::optional<IterationOutcome> again;
        try {
            again = PassesFromTautMembers(run, con, MODE, iter);
        } catch (const SlackMechanism&) {
        } catch (const PDeltaInstability&) {
        }
        if (again) {
            return *again;
        }
        // The solution left is no longer that of the passes' last: they
        // are solved again, to end at their limit as before.
        con.Line(" No set of taut members holds the case: the passes are solved again from the first");
        iter = 0;
        run.el.HeldOut.clear();
        run.el.KeptTaut.clear();
        return PassesLeavingSlack(run, con, MODE, iter);
    }
    return out;
}

}  // namespace solver
