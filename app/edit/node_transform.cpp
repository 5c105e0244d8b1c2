#include "app/edit/node_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "app/draw/graphics.h"
#include "app/edit/edit_context.h"
#include "app/edit/edit_labels.h"
#include "app/edit/element_picking.h"
#include "app/edit/entry_checks.h"
#include "app/edit/node_tools.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/node_transform.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "common/text.h"

namespace edit {

namespace {

constexpr const char* kCapacityText = "Node or Element label Exceeds config.ini settings ";

std::array<float, 3> LocalOf(const model::ModelStore& st, int n)
{
    return {st.NodeLocal(1, n), st.NodeLocal(2, n), st.NodeLocal(3, n)};
}

// Stores local coordinates `local` in system `csys` at node slot n with the
// global coordinates derived from them. False, with the node unchanged, when
// the system cannot place the point.
bool PlaceLocal(model::ModelStore& st, int n, std::int16_t csys, std::array<float, 3> local)
{
    float x = 0, y = 0, z = 0;
    try {
        model::CoordToGlobal(st, csys, local[0], local[1], local[2], x, y, z);
    } catch (const std::out_of_range&) {
        return false;
    }
    for (int k = 1; k <= 3; ++k) {
        st.NodeLocal(k, n) = local[std::size_t(k - 1)];
    }
    st.NodeX[n] = x;
    st.NodeY[n] = y;
    st.NodeZ[n] = z;
    return true;
}

// The marker of a preview: the point in the scratch node, drawn, and the
// scratch node hidden again. NodeCsys(0) is left alone.
void Preview(EditContext& c, std::int16_t csys, const std::array<float, 3>& local)
{
    model::ModelStore& st = c.st;
    if (!PlaceLocal(st, 0, csys, local)) {
        return;
    }
    st.NodeVisible[0] = 1;
    c.DrawNode(0);
    st.NodeVisible[0] = 0;
}

void RaiseNodeTo(EditContext& c, std::int16_t n)
{
    views::ViewRecord& v = ActiveView(c);
    if (v.NodeTo < n) {
        v.NodeTo = n;
    }
}

std::int16_t NewNodeGroup(const EditContext& c, int source)
{
    const std::int16_t active = c.s.viewShared.ActEGroup[1];
    return active != 0 ? active : c.st.NodeGroup[source];
}

void RefuseTransform(EditContext& c)
{
    if (c.NodePlanRefused == 0) {
        c.NodePlanRefused = 1;
        c.s.prompter.Message(kCapacityText, shell::kProduct);
    }
}

// The label of copy k of node s by the copy rule; `start` and `offset` are
// the running label and the label offset of a preserved sequence (0 not yet
// known), advanced as the copy advances them.
int NextCopyLabel(const EditContext& c, int& start, int& offset, int k, int s)
{
    int n = 0;
    if (c.PreserveSequence == 1) {
        if (offset <= 0) {
            n = start;
        } else {
            n = offset * k + s;
            start = n;
        }
    } else {
        start += 1;
        n = start;
    }
    if (offset == 0) {
        offset = n - s;
    }
    return n;
}

bool Fits(const model::ModelStore& st, int n)
{
    return n >= 1 && n <= st.MaxNodes;
}

// The place of copy k of node s: increments in the node's own system, or
// on the global coordinates for a node of the global system.
std::array<float, 3> CopyPlace(EditContext& c, int s, int k)
{
    const model::ModelStore& st = c.st;
    const model::MdlSharedParams& sh = c.s.Interpreter().shared;
    const float inc[3] = {sh.CopyIncX, sh.CopyIncY, sh.CopyIncZ};
    std::array<float, 3> base =
        st.NodeCsys[s] != 0 ? LocalOf(st, s) : std::array<float, 3>{st.NodeX[s], st.NodeY[s], st.NodeZ[s]};
    for (int i = 0; i < 3; ++i) {
        base[std::size_t(i)] = base[std::size_t(i)] + float(k) * inc[i];
    }
    return base;
}

// Copy number k of node s joined to node p by an element or a couple with
// the active defaults.
void Attach(EditContext& c, int p, int n)
{
    model::ModelStore& st = c.st;
    shell::Session& s = c.s;
    const bool couple = c.CopyAttach == 2;
    const int label = couple ? st.CoupleCount + 1 : st.ElementCount + 1;
    if (label > (couple ? st.MaxCouples : st.MaxElems)) {
        RefuseTransform(c);
        return;
    }
    c.pick.NextElemLabel = std::int16_t(label);
    const bool mode = s.CoupleMode;
    s.CoupleMode = couple;
    if (couple) {
        c.journal.JournalCouple(std::int16_t(label));
        st.CoupleNode1[label] = std::int16_t(p);
        st.CoupleNode2[label] = std::int16_t(n);
    } else {
        c.journal.JournalElement(std::int16_t(label));
        st.ElemNode1[label] = std::int16_t(p);
        st.ElemNode2[label] = std::int16_t(n);
        st.ElemCleared[label] = 0;
    }
    // Not a node pick: the creation takes both ends as they stand.
    const std::int16_t state = s.PickState[0];
    s.PickState[0] = 0;
    PickBeamElement(c, 1);
    s.PickState[0] = state;
    s.CoupleMode = mode;
}

// The reflected local coordinates of node s in system `csys` (0 for the
// global system), direction d (1..3), mirror value t (twice the plane).
std::array<float, 3> Mirror(const model::ModelStore& st, int s, std::int16_t csys, int d, float t)
{
    const std::size_t i = std::size_t(d - 1);
    if (csys == 0) {
        std::array<float, 3> g{st.NodeX[s], st.NodeY[s], st.NodeZ[s]};
        g[i] = t - g[i];
        return g;
    }
    std::array<float, 3> local = LocalOf(st, s);
    if (model::CsysKind(st, csys) == 0) {
        local[i] = t - local[i];
        return local;
    }
    // A curvilinear node is mirrored along the cartesian axes of its own
    // system and described in that system again.
    model::AxisWork work;
    if (model::CsysTriadAxes(st, work, csys) != model::AxesStatus::Ok) {
        return local;
    }
    const model::Vec3 o = model::CsysOrigin(st, csys);
    const float p[3] = {st.NodeX[s] - o.X, st.NodeY[s] - o.Y, st.NodeZ[s] - o.Z};
    float cart[3];
    for (int a = 1; a <= 3; ++a) {
        const model::Vec3 axis = work.AxisMatrix.Row(a);
        cart[a - 1] = axis.X * p[0] + axis.Y * p[1] + axis.Z * p[2];
    }
    cart[i] = t - cart[i];
    model::CsysPoint q;
    model::CoordToGlobal(st, std::int16_t(-csys), cart[0], cart[1], cart[2], q.X, q.Y, q.Z);
    q.Csys = 0;
    q.Local = {q.X, q.Y, q.Z};
    if (model::CoordToActive(st, work.AxisMatrix, csys, q) != model::ConvertStatus::Converted) {
        return local;
    }
    return q.Local;
}

// Re-describes node n in system `system` (the active one).
void ToSystem(EditContext& c, int n, std::int16_t system)
{
    model::ModelStore& st = c.st;
    const std::int16_t kept = st.input.ActCsys;
    st.input.ActCsys = system;
    try {
        model::AxisWork work;
        if (model::CsysTriadAxes(st, work, system) == model::AxesStatus::Ok) {
            model::CoordToActive(st, work, std::int16_t(n));
        }
    } catch (const std::out_of_range&) {
        // A system defined by nodes outside the table: the node keeps its description.
    }
    st.input.ActCsys = kept;
}

// The status picture of a picked translation: the moved node described in
// the active coordinate system.
void ShowMovedNode(EditContext& c, int n)
{
    model::ModelStore& st = c.st;
    const std::int16_t active = st.input.ActCsys;
    model::CsysPoint p;
    p.X = st.NodeX[n], p.Y = st.NodeY[n], p.Z = st.NodeZ[n];
    p.Local = LocalOf(st, n);
    p.Csys = st.NodeCsys[n];
    try {
        model::AxisWork work;
        if (model::CsysTriadAxes(st, work, active) == model::AxesStatus::Ok &&
            model::CoordToActive(st, work.AxisMatrix, active, p) == model::ConvertStatus::Converted) {
            p.Csys = active;
        }
    } catch (const std::out_of_range&) {
        // The node is shown in its own system.
    }
    const float kind = p.Csys >= 0 && p.Csys <= model::kMaxCoordSys ? st.CoordSysTable(p.Csys, 0) : 0.0f;
    shell::StatusLine line{{1, common::Str(std::int32_t(n))},
                           {9, common::Str(std::int32_t(p.Csys)) + "-" + common::Str(double(kind))},
                           {28, common::Str(std::int32_t(st.NodeGroup[n]))}};
    for (std::size_t k = 0; k < 3; ++k) {
        line.push_back({k == 0 ? 36 : 0, common::FormatSingle(p.Local[k], "###0.0000    ")});
    }
    c.s.StatusBar = {{{1, " Node   Act Coord Sys      Group        X           Y            Z"}}, line};
    c.s.window.StatusChanged();
}

}  // namespace

namespace {

// The origin node of the translation (ScratchSingle), or none.
std::int16_t OriginLabel(EditContext& c)
{
    const float label = c.s.Interpreter().shared.ScratchSingle;
    if (label == 0) {
        return 0;
    }
    const double o = common::RoundHalfEven(double(label));
    return o >= 1 && o <= c.st.NodeCount ? std::int16_t(o) : std::int16_t(0);
}

}  // namespace

void ResetNodePlan(EditContext& c)
{
    c.NodePlanLabel = c.CopyStartLabel;
    c.NodePlanOffset = 0;
    c.NodePlanRefused = 0;
    // The origin node may itself be among the nodes moved: every node of the
    // walk turns about where it stood before.
    c.TranslateOrigin.clear();
    if (const std::int16_t o = OriginLabel(c); o != 0) {
        const model::ModelStore& st = c.st;
        c.TranslateOrigin = {st.NodeX[o],        st.NodeY[o],        st.NodeZ[o],          st.NodeLocal(1, o),
                             st.NodeLocal(2, o), st.NodeLocal(3, o), float(st.NodeCsys[o])};
    }
}

bool PickedCopyFits(EditContext& c, std::int16_t n)
{
    const model::ModelStore& st = c.st;
    if (c.NodePlanRefused != 0 || !NodeLabel(st, n) || st.NodeDefined[n] == 0) {
        return false;
    }
    // Every copy's label is looked at before the first is made.
    int start = c.CopyStartLabel, offset = c.CopyLabelOffset;
    for (int j = 1; j <= c.CopyCount; ++j) {
        const int label = NextCopyLabel(c, start, offset, j, n);
        if (!Fits(st, label)) {
            RefuseTransform(c);
            return false;
        }
        if (!PlaceHeldInWalk(c, label, st.NodeCsys[n], CopyPlace(c, n, j))) {
            return false;
        }
    }
    return true;
}

void TranslateNode(EditContext& c, std::int16_t n)
{
    model::ModelStore& st = c.st;
    // A label that holds no node has nothing to move.
    if (c.NodePlanRefused != 0 || !NodeLabel(st, n) || n > st.NodeCount || st.NodeDefined[n] == 0) {
        return;
    }
    const model::MdlSharedParams& sh = c.s.Interpreter().shared;
    model::NodeTransform t;
    t.Translate = {sh.TranslateX, sh.TranslateY, sh.TranslateZ};
    t.Rotate = {sh.RotateX, sh.RotateY, sh.RotateZ};
    for (int i = 0; i < 3; ++i) {
        t.Scale[std::size_t(i)] = st.input.ScaleFactors[i + 1];
    }
    if (c.TranslateOrigin.size() == 7) {
        const std::vector<float>& o = c.TranslateOrigin;
        t.HasOrigin = true;
        t.Origin.X = o[0], t.Origin.Y = o[1], t.Origin.Z = o[2];
        t.Origin.Local = {o[3], o[4], o[5]};
        t.Origin.Csys = std::int16_t(o[6]);
    } else if (const std::int16_t o = OriginLabel(c); o != 0) {
        model::TakeOrigin(st, t, o);
    }
    const std::array<float, 3> moved = model::TransformLocal(st, t, st.NodeCsys[n], LocalOf(st, n));
    if (!PlaceHeldInWalk(c, n, st.NodeCsys[n], moved)) {
        return;
    }
    if (c.s.AcceptFlag == 0) {
        Preview(c, st.NodeCsys[n], moved);
        return;
    }
    c.journal.JournalNode(n);
    if (PlaceLocal(st, n, st.NodeCsys[n], moved)) {
        st.ModelModified = 1;
    }
    c.DrawNode(n);
    if (st.input.SelectMode == 1) {
        ShowMovedNode(c, n);
    }
}

void CopyNodes(EditContext& c)
{
    model::ModelStore& st = c.st;
    const int s = c.GenLoopI, k = c.GenLoopL;
    if (c.NodePlanRefused != 0 || !NodeLabel(st, s) || st.NodeDefined[s] == 0) {
        return;
    }
    const std::array<float, 3> place = CopyPlace(c, s, k);
    if (c.CopyAcceptFlag == 0) {
        int start = c.NodePlanLabel, offset = c.NodePlanOffset;
        const int n = NextCopyLabel(c, start, offset, k, s);
        c.NodePlanLabel = std::int16_t(std::clamp(start, -32768, 32767));
        c.NodePlanOffset = std::int16_t(std::clamp(offset, -32768, 32767));
        if (!Fits(st, n)) {
            RefuseTransform(c);
            // No question and no real pass follow.
            c.CopyAcceptFlag = 2;
            return;
        }
        if (!PlaceHeldInWalk(c, n, st.NodeCsys[s], place)) {
            c.CopyAcceptFlag = 2;
            return;
        }
        Preview(c, st.NodeCsys[s], place);
        return;
    }
    if (st.input.SelectMode == 1 && k == 1 && !PickedCopyFits(c, std::int16_t(s))) {
        return;
    }
    int start = c.CopyStartLabel, offset = c.CopyLabelOffset;
    const int n = NextCopyLabel(c, start, offset, k, s);
    if (!Fits(st, n)) {
        RefuseTransform(c);
        return;
    }
    if (!PlaceHeldInWalk(c, n, st.NodeCsys[s], place)) {
        return;
    }
    c.CopyStartLabel = std::int16_t(start);
    c.CopyLabelOffset = std::int16_t(offset);
    c.journal.JournalNode(std::int16_t(n));
    st.NodeDefined[n] = -1;
    st.NodeGroup[n] = NewNodeGroup(c, s);
    st.NodeCsys[n] = st.NodeCsys[s];
    PlaceLocal(st, n, st.NodeCsys[s], place);
    st.ModelModified = 1;
    if (c.CopyAttach == 1 || c.CopyAttach == 2) {
        const int p = c.PreserveSequence != 0 ? (k - 1) * c.CopyLabelOffset + s : s;
        Attach(c, p, n);
    }
    st.NodeVisible[n] = 1;
    c.DrawNode(std::int16_t(n));
}

void ReflectNodes(EditContext& c)
{
    model::ModelStore& st = c.st;
    shell::Session& ses = c.s;
    const int s = c.GenLoopI;
    const int d = c.CopyCount;
    if (c.NodePlanRefused != 0 || !NodeLabel(st, s) || st.NodeDefined[s] == 0 || d < 1 || d > 3) {
        return;
    }
    const model::MdlSharedParams& sh = ses.Interpreter().shared;
    const float t[3] = {sh.TranslateX, sh.TranslateY, sh.TranslateZ};
    const bool real = ses.AcceptFlag != 0;

    // The label first, so that a refused node changes nothing.
    auto label = [&](int& start, int& offset) {
        int n = s;
        if (c.PreserveSequence == 1) {
            if (offset <= 0) {
                n = start;
            } else {
                n = offset + s;
                start = n;
            }
        } else if (c.PreserveSequence == 2) {
            start += 1;
            n = start;
        } else {
            start = s;
        }
        if (offset == 0) {
            offset = n - s;
        }
        return n;
    };
    int n = s;
    if (!real) {
        int start = c.NodePlanLabel, offset = c.NodePlanOffset;
        n = label(start, offset);
        c.NodePlanLabel = std::int16_t(std::clamp(start, -32768, 32767));
        c.NodePlanOffset = std::int16_t(std::clamp(offset, -32768, 32767));
        if (!Fits(st, n)) {
            RefuseTransform(c);
            // No question and no real pass follow.
            ses.AcceptFlag = 1;
            return;
        }
    } else {
        int start = c.CopyStartLabel, offset = c.ReflectLabelOffset;
        n = label(start, offset);
        if (!Fits(st, n)) {
            RefuseTransform(c);
            return;
        }
        c.CopyStartLabel = std::int16_t(start);
        c.ReflectLabelOffset = std::int16_t(offset);
    }

    const bool global = c.ReflectGlobalAxes == 1;
    if (real && global) {
        c.journal.JournalNode(std::int16_t(s));
        ToSystem(c, s, 0);
    }
    const std::int16_t csys = global ? std::int16_t(0) : st.NodeCsys[s];
    const std::array<float, 3> image = Mirror(st, s, csys, d, t[d - 1]);
    if (!PlaceHeldInWalk(c, n, csys, image)) {
        return;
    }
    if (!real) {
        Preview(c, csys, image);
        return;
    }
    c.journal.JournalNode(std::int16_t(n));
    st.NodeDefined[n] = -1;
    st.NodeGroup[n] = NewNodeGroup(c, s);
    st.NodeVisible[n] = 1;
    st.NodeCsys[n] = csys;
    PlaceLocal(st, n, csys, image);
    st.ModelModified = 1;
    c.DrawNode(std::int16_t(n));
    if (n > st.NodeCount) {
        st.NodeCount = std::int16_t(n);
    }
    RaiseNodeTo(c, std::int16_t(n));
}

void AlignNode(EditContext& c)
{
    model::ModelStore& st = c.st;
    shell::Session& s = c.s;
    const int n = c.GenLoopI;
    // A label that holds no node has nothing to move.
    if (c.NodePlanRefused != 0 || !NodeLabel(st, n) || n > st.NodeCount || st.NodeDefined[n] == 0) {
        return;
    }
    switch (s.AlignOperation) {
        case 0:
            break;
        case 1:
            MoveNodeToSurface(c, std::int16_t(n));
            return;
        case 2:
            RollOutNode(c, std::int16_t(n));
            return;
        case 3:
            RollUpNode(c, std::int16_t(n));
            return;
        default:
            if (c.NodePlanRefused == 0) {
                c.NodePlanRefused = 1;
                s.NotAvailable("Node Align");
            }
            return;
    }
    auto ticked = [&] {
        std::array<float, 3> local = LocalOf(st, n);
        for (int j = 1; j <= 3; ++j) {
            if (s.ArmedReals[std::size_t(j + 3)] == 1.0f) {
                local[std::size_t(j - 1)] = s.ArmedReals[std::size_t(j)];
            }
        }
        return local;
    };
    if (s.AcceptFlag == 0) {
        const std::array<float, 3> local = ticked();
        if (!PlaceHeldInWalk(c, n, st.NodeCsys[n], local)) {
            return;
        }
        Preview(c, st.NodeCsys[n], local);
        return;
    }
    // The place is checked as the node will be described: in the active
    // system when the node is converted first, and the node put back.
    std::int16_t csys = st.NodeCsys[n];
    std::array<float, 3> wanted = ticked();
    if (c.AlignToActCsys == 1) {
        const std::array<float, 4> kept = {st.NodeX[n], st.NodeY[n], st.NodeZ[n], float(st.NodeCsys[n])};
        const std::array<float, 3> keptLocal = LocalOf(st, n);
        ToSystem(c, n, st.input.ActCsys);
        csys = st.NodeCsys[n];
        wanted = ticked();
        st.NodeX[n] = kept[0], st.NodeY[n] = kept[1], st.NodeZ[n] = kept[2];
        st.NodeCsys[n] = std::int16_t(kept[3]);
        for (int k = 1; k <= 3; ++k) {
            st.NodeLocal(k, n) = keptLocal[std::size_t(k - 1)];
        }
    }
    // A node already where it is aligned to, in its own system, stays as it
    // is stored: nothing is journalled or marked.
    const std::array<float, 3> held = LocalOf(st, n);
    if (csys == st.NodeCsys[n] && SameStored(held[0], wanted[0]) && SameStored(held[1], wanted[1]) &&
        SameStored(held[2], wanted[2])) {
        return;
    }
    if (!PlaceHeldInWalk(c, n, csys, wanted)) {
        return;
    }
    c.journal.JournalNode(std::int16_t(n));
    if (c.AlignToActCsys == 1) {
        ToSystem(c, n, st.input.ActCsys);
    }
    const std::array<float, 3> local = ticked();
    PlaceLocal(st, n, st.NodeCsys[n], local);
    st.ModelModified = 1;
    c.DrawNode(std::int16_t(n));
}

void ConvertNode(EditContext& c)
{
    model::ModelStore& st = c.st;
    const int n = c.GenLoopI;
    if (!NodeLabel(st, n) || n > st.NodeCount || st.NodeDefined[n] == 0) {
        return;
    }
    if (c.s.AcceptFlag == 0) {
        c.DrawNode(std::int16_t(n));
        return;
    }
    c.journal.JournalNode(std::int16_t(n));
    if (model::CoordToActive(st, c.g.axes, std::int16_t(n)) == model::ConvertStatus::Converted) {
        st.ModelModified = 1;
    }
    c.DrawNode(std::int16_t(n));
}

void RegisterNodeTransforms(EditContext& c)
{
    c.Register(Target::Node, 3, CopyNodes, "Node Copy");
    c.Register(
        Target::Node, 4, [](EditContext& x) { TranslateNode(x, x.GenLoopI); }, "Node Translation");
    c.Register(Target::Node, 5, ReflectNodes, "Node Reflection");
    c.Register(Target::Node, 16, AlignNode, "Node Align");
    c.Register(Target::Node, 29, ConvertNode, "Node Coord System");
}

}  // namespace edit
