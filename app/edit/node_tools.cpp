#include "app/edit/node_tools.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/draw/graphics.h"
#include "app/edit/edit_context.h"
#include "app/edit/edit_labels.h"
#include "app/model/store/coord_systems.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "app/views/pick_services.h"
#include "common/text.h"

namespace edit {

namespace {

constexpr const char* kSurfaceFault = "On surface or error with Node";
constexpr const char* kNotFound = "Unable to locate surface";
constexpr float kStopError = 0.0001f, kFoundError = 0.001f;
constexpr int kTrials = 20;

// An arithmetic fault of the search: division by zero, overflow, a system
// or coordinate number out of range.
struct SearchFault {};

bool Exists(const model::ModelStore& st, int n)
{
    return NodeLabel(st, n) && n <= st.NodeCount && st.NodeDefined[n] != 0;
}

float Checked(float v)
{
    if (!std::isfinite(v)) {
        throw SearchFault{};
    }
    return v;
}

float Divide(float a, float b)
{
    if (b == 0) {
        throw SearchFault{};
    }
    return Checked(a / b);
}

// Puts back what the search changes for its conversions: the active system
// and, for a conical target, its kind entry.
class SurfaceGuard {
public:
    explicit SurfaceGuard(model::ModelStore& st) : st_(st), actCsys_(st.input.ActCsys) {}
    SurfaceGuard(const SurfaceGuard&) = delete;
    SurfaceGuard& operator=(const SurfaceGuard&) = delete;
    ~SurfaceGuard()
    {
        st_.input.ActCsys = actCsys_;
        if (cone_ >= 0) {
            st_.CoordSysTable(cone_, 0) = coneKind_;
        }
    }
    // The cone `s` converts as cylindrical until the guard ends.
    void TakeConeAsCylinder(std::int16_t s)
    {
        cone_ = s;
        coneKind_ = st_.CoordSysTable(s, 0);
        st_.CoordSysTable(s, 0) = 1;
    }

private:
    model::ModelStore& st_;
    std::int16_t actCsys_;
    int cone_ = -1;
    float coneKind_ = 0;
};

struct SearchSetup {
    std::int16_t target = 0;  // SurfaceCsys
    int dir = 1;              // SurfaceCoordDir
    int move = 3;             // SurfaceMoveDir
    bool coneTarget = false, coneNode = false;
    float tanAlpha = 0;
};

// The node's own coordinates moved by s along coordinate m; a node in a
// conical system has the coordinate tied to the moved one cleared first, so
// that the conversion puts the point back on its cone. `local` is left as
// the conversion rewrote it.
model::CsysPoint Trial(const model::ModelStore& st, int n, const SearchSetup& u, float s,
                       std::array<float, 3>& local)
{
    local = {st.NodeLocal(1, n), st.NodeLocal(2, n), st.NodeLocal(3, n)};
    if (u.coneNode) {
        if (u.move == 3) {
            local[0] = 0;
        } else if (u.move == 1) {
            local[2] = 0;
        }
    }
    local[std::size_t(u.move - 1)] = Checked(local[std::size_t(u.move - 1)] + s);
    model::CsysPoint p;
    try {
        model::CoordToGlobal(st, st.NodeCsys[n], local[0], local[1], local[2], p.X, p.Y, p.Z);
    } catch (const std::exception&) {
        throw SearchFault{};
    }
    Checked(p.X), Checked(p.Y), Checked(p.Z);
    return p;
}

// The target quantity at global point p: the chosen coordinate in the
// target system, or the cone function r - z tan(alpha).
float TargetValue(const model::ModelStore& st, const model::AxisWork& work, const SearchSetup& u,
                  model::CsysPoint p)
{
    if (model::CoordToActive(st, work.AxisMatrix, u.target, p) != model::ConvertStatus::Converted) {
        throw SearchFault{};
    }
    if (u.coneTarget) {
        return Checked(p.Local[0] - p.Local[2] * u.tanAlpha);
    }
    return p.Local[std::size_t(u.dir - 1)];
}

SurfaceSearch Search(EditContext& c, std::int16_t node, bool curved)
{
    model::ModelStore& st = c.st;
    shell::Session& s = c.s;
    SurfaceSearch out;
    if (!Exists(st, node)) {
        return out;
    }
    SurfaceGuard guard(st);
    const auto fault = [&] {
        s.prompter.Message(kSurfaceFault + std::to_string(node), shell::kProduct);
        out.outcome = SurfaceSearch::Outcome::Fault;
        return out;
    };
    SearchSetup u;
    u.target = s.SurfaceCsys;
    u.dir = s.SurfaceCoordDir;
    u.move = s.SurfaceMoveDir;
    if (u.target < 0 || u.target > model::kMaxCoordSys || u.dir < 1 || u.dir > 3 || u.move < 1 ||
        u.move > 3 || st.NodeCsys[node] < 0 || st.NodeCsys[node] > model::kMaxCoordSys) {
        return fault();
    }
    float target = s.SurfaceCoord;
    try {
        if (curved) {
            u.coneTarget = model::CsysKind(st, u.target) == 3;
            u.coneNode = model::CsysKind(st, st.NodeCsys[node]) == 3;
            if (u.coneTarget) {
                target = st.CoordSysTable(u.target, 7);
                s.SurfaceCoord = target;
                u.tanAlpha = Checked(std::tan(st.PiValue * st.CoordSysTable(u.target, 8) / 180.0f));
                guard.TakeConeAsCylinder(u.target);
            }
        }
        st.input.ActCsys = u.target;
        model::AxisWork work;
        model::CsysTriadAxes(st, work, u.target);
        model::CsysPoint start;
        start.X = st.NodeX[node], start.Y = st.NodeY[node], start.Z = st.NodeZ[node];
        const float c0 = TargetValue(st, work, u, start);
        // The error is measured against the size of the target, and against
        // 1 near 0, so that a plane through the origin or a negative value
        // is reached like any other.
        const float scale = std::max(std::fabs(target), 1.0f);
        float step = 1, error = 0;
        std::array<float, 3> local{};
        model::CsysPoint last;
        for (int k = 1; k <= kTrials; ++k) {
            last = Trial(st, node, u, step, local);
            const float value = TargetValue(st, work, u, last);
            step = Checked(step * Divide(target - c0, value - c0));
            error = Divide(std::fabs(target - value), scale);
            out.trials = k;
            if (error < kStopError) {
                break;
            }
        }
        out.step = step;
        if (!(error < kFoundError)) {
            s.prompter.Message(kNotFound, shell::kProduct);
            out.outcome = SurfaceSearch::Outcome::NotFound;
            return out;
        }
        const model::CsysPoint moved = Trial(st, node, u, step, local);
        if (!PlaceHeldInWalk(c, node, st.NodeCsys[node], local)) {
            out.outcome = SurfaceSearch::Outcome::Fault;
            return out;
        }
        if (s.AcceptFlag == 0) {
            c.g.DrawPreviewPoints({{last.X, last.Y, last.Z}});
            out.outcome = SurfaceSearch::Outcome::Previewed;
            return out;
        }
        c.journal.JournalNode(node);
        for (int j = 1; j <= 3; ++j) {
            st.NodeLocal(j, node) = local[std::size_t(j - 1)];
        }
        st.NodeX[node] = moved.X, st.NodeY[node] = moved.Y, st.NodeZ[node] = moved.Z;
        st.ModelModified = 1;
        c.DrawNode(node);
        out.outcome = SurfaceSearch::Outcome::Moved;
        return out;
    } catch (const SearchFault&) {
        return fault();
    } catch (const std::out_of_range&) {
        return fault();
    }
}

void ToolMarker(EditContext& c, float x, float y, float z)
{
    c.g.DrawPreviewPoints({{x, y, z}});
}

}  // namespace

SurfaceSearch MoveNodeToSurface(EditContext& c, std::int16_t node)
{
    const model::ModelStore& st = c.st;
    const std::int16_t target = c.s.SurfaceCsys;
    if (Exists(st, node) && target >= 0 && target <= model::kMaxCoordSys &&
        (model::CsysKind(st, target) == 3 ||
         (st.NodeCsys[node] >= 0 && st.NodeCsys[node] <= model::kMaxCoordSys &&
          model::CsysKind(st, st.NodeCsys[node]) == 3))) {
        return MoveNodeToCurvedSurface(c, node);
    }
    return Search(c, node, false);
}

SurfaceSearch MoveNodeToCurvedSurface(EditContext& c, std::int16_t node)
{
    return Search(c, node, true);
}

void RollOutNode(EditContext& c, std::int16_t node)
{
    model::ModelStore& st = c.st;
    if (!Exists(st, node)) {
        return;
    }
    const float r = st.NodeLocal(1, node), theta = st.NodeLocal(2, node), z = st.NodeLocal(3, node);
    const float x = r * theta * st.PiValue / 180.0f;
    if (!PlaceHeldInWalk(c, node, 0, {x, r, z})) {
        return;
    }
    if (c.s.AcceptFlag == 0) {
        ToolMarker(c, x, r, z);
        return;
    }
    c.journal.JournalNode(node);
    st.NodeLocal(1, node) = x, st.NodeLocal(2, node) = r, st.NodeLocal(3, node) = z;
    st.NodeX[node] = x, st.NodeY[node] = r, st.NodeZ[node] = z;
    st.NodeCsys[node] = 0;
    st.ModelModified = 1;
    c.DrawNode(node);
}

void RollUpNode(EditContext& c, std::int16_t node)
{
    model::ModelStore& st = c.st;
    if (!Exists(st, node)) {
        return;
    }
    const float x = st.NodeLocal(1, node), y = st.NodeLocal(2, node), z = st.NodeLocal(3, node);
    if (y == 0) {
        return;
    }
    std::array<float, 3> local{y, x * 180.0f / (y * st.PiValue), z};
    const std::int16_t active = st.input.ActCsys;
    float gx = 0, gy = 0, gz = 0;
    try {
        model::CoordToGlobal(st, active, local[0], local[1], local[2], gx, gy, gz);
    } catch (const std::out_of_range&) {
        return;
    }
    if (!PlaceHeldInWalk(c, node, active, local)) {
        return;
    }
    if (c.s.AcceptFlag == 0) {
        ToolMarker(c, gx, gy, gz);
        return;
    }
    c.journal.JournalNode(node);
    for (int j = 1; j <= 3; ++j) {
        st.NodeLocal(j, node) = local[std::size_t(j - 1)];
    }
    st.NodeX[node] = gx, st.NodeY[node] = gy, st.NodeZ[node] = gz;
    st.NodeCsys[node] = active;
    st.ModelModified = 1;
    c.DrawNode(node);
}

std::string PlaceProblem(const model::ModelStore& st, int n, std::int16_t csys,
                         const std::array<float, 3>& local)
{
    std::array<float, 3> global = local, given = local;
    try {
        model::CoordToGlobal(st, csys, given[0], given[1], given[2], global[0], global[1], global[2]);
    } catch (const std::out_of_range&) {
        // A system that cannot place the point: the caller's own rule refuses it.
    }
    const auto problem = [&](const std::string& which, float v) {
        const std::string limit = common::PlainFormSingle(model::kCoordinateLimit);
        return "Node " + std::to_string(n) + " would be placed at " + which + " = " +
               common::PlainFormSingle(v) + ": a node coordinate must be a number from -" + limit + " to " +
               limit + ". Nothing has been moved.";
    };
    for (std::size_t k = 0; k < 3; ++k) {
        if (!model::CoordinateHeld(global[k])) {
            return problem(std::string(1, "XYZ"[k]), global[k]);
        }
    }
    for (std::size_t k = 0; k < 3; ++k) {
        if (!model::CoordinateHeld(local[k])) {
            return problem("local coordinate " + std::to_string(k + 1), local[k]);
        }
    }
    return {};
}

bool PlaceHeld(EditContext& c, int n, std::int16_t csys, const std::array<float, 3>& local)
{
    const std::string problem = PlaceProblem(c.st, n, csys, local);
    if (!problem.empty()) {
        c.s.prompter.Message(problem, shell::kProduct, common::Icon::Exclamation);
    }
    return problem.empty();
}

bool PlaceHeldInWalk(EditContext& c, int n, std::int16_t csys, const std::array<float, 3>& local)
{
    if (PlaceHeld(c, n, csys, local)) {
        return true;
    }
    c.NodePlanRefused = 1;
    c.s.AcceptFlag = 1;
    return false;
}

float SnapToGrid(float x, float g)
{
    const float f = std::floor(x / g) * g;
    const float r = x - f;
    return r > g / 2.0f ? f + g : f;
}

std::array<float, 3> PlaneSnapCoords(EditContext& c, std::int16_t node)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    draw::Graphics& g = c.g;
    views::PickMachine& m = c.pick;
    g.PointP1 = g.PointP2 = g.PointP3 = 0;
    g.ProjectPoint();
    const float k = g.View().ViewScale;
    const float u0 = g.ScreenX * k, w0 = g.ScreenY * k;
    if (node != 0) {
        m.MouseX = m.PickPointX, m.MouseY = m.PickPointY;
    }
    std::array<float, 3> p{};
    std::string horiz, vert;
    if (k != 0) {
        const float a = (m.MouseX - u0) / k, b = (m.MouseY - w0) / k;
        const float gs = st.input.SnapSetting;
        const auto snap = [gs](float v) { return gs > 0 ? SnapToGrid(v, gs) : v; };
        const auto show = [](float v) { return common::FormatSingle(v, "####0.0###"); };
        switch (s.AlignPlane) {
            case 2:
                p = {snap(a), snap(b), s.AlignPlaneCoords[2]};
                horiz = show(p[0]), vert = show(p[1]);
                break;
            case 1:
                p = {snap(a), s.AlignPlaneCoords[1], snap(-b)};
                horiz = show(p[0]), vert = show(p[2]);
                break;
            case 0:
                p = {s.AlignPlaneCoords[0], snap(b), snap(-a)};
                horiz = show(p[2]), vert = show(p[1]);
                break;
            default:
                break;
        }
    }
    if (s.PlaneSnapReadout) {
        s.PlaneSnapReadout(horiz, vert);
    }
    if (node >= 1 && NodeLabel(st, node) && PlaceHeld(c, node, 0, p)) {
        c.journal.OpenStep();
        c.journal.JournalNode(node);
        for (int j = 1; j <= 3; ++j) {
            st.NodeLocal(j, node) = p[std::size_t(j - 1)];
        }
    }
    return p;
}

void NodeAtMouse(EditContext& c)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    if (c.g.View().RotMatrixOn == 1 || c.g.PlaneView == 0) {
        s.prompter.Message("View must be orthogonal to global axis\r\rand Model View rotation must be Off",
                           shell::kProduct);
        return;
    }
    const bool create = s.GenTask == 102;
    std::int16_t n = 0;
    if (create) {
        // A new node needs a free label below the table's end.
        const int capacity = std::min<int>(st.MaxNodes, st.NodeDefined.Hi());
        if (st.NodeCount >= capacity) {
            s.prompter.Message(
                "The node table is full (" + std::to_string(capacity) + " nodes): no node was created",
                shell::kProduct);
            return;
        }
        n = std::int16_t(st.NodeCount + 1);
    } else if (s.GenTask == 101) {
        n = s.EditNode[0];
    }
    if (n < 1 || !NodeLabel(st, n)) {
        return;
    }
    // The step opens (and the label's state is recorded) before the new
    // label is counted, so that undo takes the count back as well.
    const std::array<float, 3> p = PlaneSnapCoords(c, n);
    if (!std::all_of(p.begin(), p.end(), model::CoordinateHeld)) {
        return;  // told by the snap
    }
    if (create) {
        st.NodeCount = n;
        views::ViewRecord& v = ActiveView(c);
        v.NodeTo = std::max(v.NodeTo, n);
        st.NodeGroup[n] = s.viewShared.ActEGroup[1];
        st.NodeVisible[n] = 1;
    }
    st.NodeCsys[n] = 0;
    st.NodeDefined[n] = -1;
    st.NodeX[n] = st.NodeLocal(1, n), st.NodeY[n] = st.NodeLocal(2, n), st.NodeZ[n] = st.NodeLocal(3, n);
    st.ModelModified = 1;
    c.DrawNode(n);
    if (!create) {
        c.g.ViewCommand(0);
    }
}

void MoveNodeToNode(EditContext& c)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    const std::int16_t from = s.EditNode[1], to = s.EditNode[0];
    if (from < 1 || !NodeLabel(st, from) || !NodeLabel(st, to)) {
        return;
    }
    c.journal.OpenStep();
    c.journal.JournalNode(from);
    st.NodeCsys[from] = st.NodeCsys[to];
    st.NodeX[from] = st.NodeX[to], st.NodeY[from] = st.NodeY[to], st.NodeZ[from] = st.NodeZ[to];
    for (int j = 1; j <= 3; ++j) {
        st.NodeLocal(j, from) = st.NodeLocal(j, to);
    }
    st.ModelModified = 1;
    s.EditNode = {0, 0};
    c.g.ViewCommand(0);
}

void RegisterNodeTools(const std::shared_ptr<EditContext>& c)
{
    auto* view = dynamic_cast<views::ViewPickServices*>(&c->pick.Services());
    if (view == nullptr) {
        return;
    }
    view->Calls["PlaneSnapCoords"] = [c](const std::vector<int>& a) {
        PlaneSnapCoords(*c, std::int16_t(a.empty() ? 0 : a[0]));
    };
    view->Calls["NodeAtMouse"] = [c](const std::vector<int>&) { NodeAtMouse(*c); };
    view->Calls["MoveNodeToNode"] = [c](const std::vector<int>&) { MoveNodeToNode(*c); };
}

}  // namespace edit
