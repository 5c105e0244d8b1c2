#include "app/edit/element_copy.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/draw/graphics.h"
#include "app/edit/dispatchers.h"
#include "app/edit/edit_context.h"
#include "app/edit/edit_labels.h"
#include "app/edit/element_picking.h"
#include "app/edit/entry_checks.h"
#include "app/edit/label_carry.h"
#include "app/edit/node_tools.h"
#include "app/edit/renumber.h"
#include "app/loads/load_maintenance.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/element_blank.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/pipe_params.h"
#include "app/session/session.h"
#include "app/session/wait_cursor.h"
#include "app/views/pick_machine.h"
#include "common/model_names.h"
#include "common/text.h"

namespace edit {

namespace {

constexpr std::int16_t kLowestNodeCode = 13;
constexpr std::int16_t kCoupleCopyCode = 23;
constexpr std::int16_t kNodeDefinitionMode = 11;

using Point = std::array<float, 3>;

// A label a copy may give a new element or couple, or name as a node.
bool FitsElement(const model::ModelStore& st, long e)
{
    return e >= 1 && e <= st.MaxElems;
}
bool FitsCouple(const model::ModelStore& st, long k)
{
    return k >= 1 && k <= st.MaxCouples;
}
bool FitsNode(const model::ModelStore& st, long n)
{
    return n >= 1 && n <= st.MaxNodes;
}

long Shifted(const EditContext& c, int node, int k)
{
    return long(node) + long(k) * long(c.CopyNodeInc);
}

bool IsLineElement(const model::ModelStore& st, int e)
{
    return st.ElemNode1[e] != st.ElemNode2[e];
}

bool IsNodeListElement(const model::ModelStore& st, int e)
{
    return st.ElemType[e] > 29;
}

int NodeListCount(const model::ModelStore& st, int e)
{
    return std::clamp<int>(st.ElemNodeCount[e], 0, 10);
}

// The nodes a line element's copy shifts: both ends, and the third node of
// a bend.
std::vector<int> LineNodes(const model::ModelStore& st, int e)
{
    std::vector<int> nodes{st.ElemNode1[e], st.ElemNode2[e]};
    if (st.BeamType[e] == 2 || st.BeamType[e] == 3) {
        nodes.push_back(st.ElemNode3[e]);
    }
    return nodes;
}

// ---- placing new nodes --------------------------------------------------------

struct Placed {
    std::int16_t csys = 0;
    Point local{}, global{};
};

// Node `src` moved by k spatial increments in its own coordinate system.
Placed PlaceCopy(EditContext& c, int src, int k)
{
    const model::ModelStore& st = c.st;
    const model::MdlSharedParams& sh = c.s.Interpreter().shared;
    Placed p;
    p.csys = st.NodeCsys[src];
    if (p.csys != 0) {
        p.local = {st.NodeLocal(1, src), st.NodeLocal(2, src), st.NodeLocal(3, src)};
    } else {
        p.local = {st.NodeX[src], st.NodeY[src], st.NodeZ[src]};
    }
    const float fk = float(k);
    p.local[0] += fk * sh.CopyIncX;
    p.local[1] += fk * sh.CopyIncY;
    p.local[2] += fk * sh.CopyIncZ;
    float c1 = p.local[0], c2 = p.local[1], c3 = p.local[2];
    p.global = p.local;
    try {
        model::CoordToGlobal(st, p.csys, c1, c2, c3, p.global[0], p.global[1], p.global[2]);
    } catch (const std::out_of_range&) {
        p.global = p.local;
    }
    return p;
}

// Makes node n the copy k of node src, journalled: group the active node
// group, or the source's; defined by editing and displayed.
void MakeNode(EditContext& c, int n, int src, int k, bool sourceGroup = false)
{
    model::ModelStore& st = c.st;
    if (n < 1 || n > st.NodeDefined.Hi() || src < 1 || src > st.NodeDefined.Hi()) {
        return;
    }
    const Placed p = PlaceCopy(c, src, k);
    c.journal.JournalNode(std::int16_t(n));
    st.NodeCsys[n] = p.csys;
    for (int j = 0; j < 3; ++j) {
        st.NodeLocal(j + 1, n) = p.local[std::size_t(j)];
    }
    st.NodeX[n] = p.global[0];
    st.NodeY[n] = p.global[1];
    st.NodeZ[n] = p.global[2];
    const std::int16_t active = std::max<std::int16_t>(c.s.viewShared.ActEGroup[1], 0);
    st.NodeGroup[n] = sourceGroup || active == 0 ? st.NodeGroup[src] : active;
    st.NodeVisible[n] = 1;
    st.NodeDefined[n] = -1;
}

// Notes that copy k names new node m, a copy of node src.
void MarkNewNode(EditContext& c, long m, int src, int k)
{
    model::ModelStore& st = c.st;
    if (!st.NodeMark.InRange(int(m)) || !st.ElemMark.InRange(int(m))) {
        return;
    }
    st.NodeMark[int(m)] = std::int16_t(src);
    st.ElemMark[int(m)] = std::int16_t(k);
    st.NodeCount = std::max<std::int16_t>(st.NodeCount, std::int16_t(m));
}

// The mark arrays of a copy, one slot per node label; released on every exit.
struct MarkArrays {
    explicit MarkArrays(model::ModelStore& st) : st_(st)
    {
        st_.NodeMark.Resize(0, st_.NodeDefined.Hi());
        st_.ElemMark.Resize(0, st_.NodeDefined.Hi());
    }
    ~MarkArrays()
    {
        st_.NodeMark.Resize(0, 1);
        st_.ElemMark.Resize(0, 1);
    }
    MarkArrays(const MarkArrays&) = delete;
    MarkArrays& operator=(const MarkArrays&) = delete;

private:
    model::ModelStore& st_;
};

// Element t emptied to take a copy, its old state journalled first. An
// offset record that could not be emptied leaves the copy the source's
// offsets, copied later, or none.
void StartElementCopy(EditContext& c, std::int16_t t)
{
    c.journal.JournalElement(t);
    try {
        model::BlankElement(c.st, t);
    } catch (const std::exception&) {
    }
}

// The section, material and orientation of element `src` given to copy t.
void CopySectionFields(model::ModelStore& st, std::int16_t src, std::int16_t t)
{
    st.ElemGeom[t] = st.ElemGeom[src];
    st.ElemTaper[t] = st.ElemTaper[src];
    st.ElemMat[t] = st.ElemMat[src];
    st.ElemNode3[t] = st.ElemNode3[src];
    st.ElemRot[t] = st.ElemRot[src];
    st.ElemRelZ[t] = st.ElemRelZ[src];
    st.ElemRelY[t] = st.ElemRelY[src];
}

// ---- preview drawing ----------------------------------------------------------

Point Where(const model::ModelStore& st, int n)
{
    return {st.NodeX[n], st.NodeY[n], st.NodeZ[n]};
}

// Where copy k of node n lies: the shifted existing node, or the source moved
// by k increments (copy 0 is the source itself); false when there is
// nothing to draw.
bool CopyPoint(EditContext& c, int n, int k, Point& p)
{
    const model::ModelStore& st = c.st;
    if (c.CopyNewNodes != 0) {
        if (n < 1 || n > st.NodeDefined.Hi()) {
            return false;
        }
        p = k == 0 ? Where(st, n) : PlaceCopy(c, n, k).global;
        return true;
    }
    const long m = Shifted(c, n, k);
    if (!FitsNode(st, m) || st.NodeDefined[int(m)] == 0) {
        return false;
    }
    p = Where(st, int(m));
    return true;
}

// ---- the checks before anything changes ------------------------------------------

// Notes the first reason a copy cannot be made: 1 a label beyond a capacity,
// 2 a label that holds an item already (told by CopyRefusal).
void Refuse(EditContext& c, std::int16_t flag, const std::string& text = {})
{
    if (c.LabelLimitFlag == 0) {
        c.LabelLimitFlag = flag;
        c.CopyRefusal = text;
    }
}

std::string InUse(const char* kind, long label, const char* need)
{
    return std::string(kind) + " label " + std::to_string(label) + " is in use: " + need;
}

// A copy label that would overwrite a live element or couple.
bool ElementInUse(const model::ModelStore& st, long e)
{
    return e <= st.ElementCount && ElementStands(st, int(e));
}
bool CoupleInUse(const model::ModelStore& st, long k)
{
    return k <= st.CoupleCount && st.CoupleNode1[int(k)] != 0;
}

// The label of a copied element or couple: within the capacity and free.
void CheckItemLabel(EditContext& c, long e, bool couple)
{
    const model::ModelStore& st = c.st;
    if (couple ? !FitsCouple(st, e) : !FitsElement(st, e)) {
        Refuse(c, 1);
    } else if (couple ? CoupleInUse(st, e) : ElementInUse(st, e)) {
        Refuse(c, 2, InUse(couple ? "Couple" : "Element", e, "the copies need free labels"));
    }
}

// A node label a copy names: within the capacity, and, when the copy makes
// the node under that label, free (a new node never replaces one in use).
void CheckNodeLabel(EditContext& c, long m, bool made)
{
    const model::ModelStore& st = c.st;
    if (!FitsNode(st, m)) {
        Refuse(c, 1);
    } else if (made && m <= st.NodeCount && st.NodeDefined[int(m)] != 0) {
        Refuse(c, 2, InUse("Node", m, "the new nodes need free labels"));
    }
}

// A node label a copy onto existing nodes names: a node must stand there, as
// the entry dialogs ask of an element's nodes.
void CheckNodeStands(EditContext& c, long m)
{
    if (c.CopyNewNodes == 0 && FitsNode(c.st, m) && !NodeDefinedAt(c.st, std::int32_t(m))) {
        Refuse(c, 2, NodeNotDefinedText(std::int32_t(m)));
    }
}

// Copy k of node src, when the copy makes it, must lie within the
// coordinates a model holds.
void CheckNodePlace(EditContext& c, int src, int k)
{
    if (c.CopyNewNodes == 0 || src < 1 || src > c.st.NodeDefined.Hi()) {
        return;
    }
    const Placed p = PlaceCopy(c, src, k);
    if (const std::string problem = PlaceProblem(c.st, int(Shifted(c, src, k)), p.csys, p.local);
        !problem.empty()) {
        Refuse(c, 2, problem);
    }
}

// Whether the new nodes keep the labels a copy names (otherwise they are
// labelled one after another from CopyStartLabel after the copy).
bool KeepsProvisionalLabels(const EditContext& c)
{
    // Connecting elements need the labels kept (the copy sets
    // PreserveSequence for them).
    return c.PreserveSequence == 1 || c.CopyAttach == 1;
}

// Whether copy k of element i is made (and so counted), with its labels
// checked: the copy's label e and every shifted node.
bool PlanElement(EditContext& c, int i, int k, long e, bool solid)
{
    model::ModelStore& st = c.st;
    std::vector<int> nodes;
    if (solid) {
        if (!IsNodeListElement(st, i)) {
            return false;
        }
        for (int p = 1; p <= NodeListCount(st, i); ++p) {
            if (st.ElemNodes(p, i) != 0) {
                nodes.push_back(st.ElemNodes(p, i));
            }
        }
    } else {
        if (!IsLineElement(st, i)) {
            return false;
        }
        nodes = LineNodes(st, i);
    }
    CheckItemLabel(c, e, false);
    const bool made = c.CopyNewNodes != 0 && KeepsProvisionalLabels(c);
    for (int n : nodes) {
        CheckNodeLabel(c, Shifted(c, n, k), made);
        CheckNodeStands(c, Shifted(c, n, k));
        CheckNodePlace(c, n, k);
    }
    return true;
}

// Plane element e as its face loads lie on the solid its extrusion makes:
// one piece, the element itself, whose first face (its nodes as they are)
// lies on the element's surface at zeta 0 and whose new nodes stand off it
// at zeta 1, so that a pressure on the surface goes to that face wherever
// the solid numbers it, and a load on an edge, which no face can take, is
// named. None for an element whose places the carry does not know.
std::optional<shell::ElementReplacement> ExtrudedFaces(const model::ModelStore& st, std::int16_t e)
{
    shell::ElementReplacement r;
    r.parent = e;
    r.kind = shell::ReplacedKind::Surface;
    r.parentType = st.ElemType[e];
    r.parentNodes = st.ElemNodeCount[e];
    // The element keeps its label, its group and design entries: only its
    // face loads move, as for a reversal.
    r.reversal = true;
    shell::ElementPiece& piece = r.pieces.emplace_back();
    piece.label = e;
    piece.type = 70;
    std::vector<std::array<float, 3>> face;
    for (int p = 1; p <= 4; ++p) {
        // A triangle's solid repeats its third node on each face.
        const std::optional<std::array<float, 3>> at =
            loads::NodeNatural(r.parentType, r.parentNodes, std::min<int>(p, r.parentNodes));
        if (!at || r.parentNodes < 3 || r.parentNodes > 4) {
            return std::nullopt;
        }
        face.push_back(*at);
    }
    for (const float zeta : {0.0f, 1.0f}) {
        for (std::array<float, 3> at : face) {
            at[2] = zeta;
            piece.natural.push_back(at);
        }
    }
    return r;
}

// Whether element i is extruded, with its new node labels checked.
bool PlanExtrusion(EditContext& c, int i)
{
    model::ModelStore& st = c.st;
    if (!IsNodeListElement(st, i) || st.ElemNodeCount[i] > 4) {
        return false;
    }
    for (int p = 1; p <= NodeListCount(st, i); ++p) {
        CheckNodeLabel(c, Shifted(c, st.ElemNodes(p, i), 1), true);
        CheckNodePlace(c, st.ElemNodes(p, i), 1);
    }
    return true;
}

// Whether couple i is copied; its labels are checked for every copy number
// at once (`planned` copies of earlier couples take the labels before).
bool PlanCouple(EditContext& c, int i, long firstLabel, long planned)
{
    model::ModelStore& st = c.st;
    const int n1 = st.CoupleNode1[i], n2 = st.CoupleNode2[i];
    if (n1 == 0) {
        return false;
    }
    const bool made = c.CopyNewNodes != 0;
    for (int k = 1; k <= c.CopyCount; ++k) {
        CheckItemLabel(c, firstLabel + planned * c.CopyCount + k - 1, true);
        CheckNodeLabel(c, Shifted(c, n1, k), made);
        CheckNodeStands(c, Shifted(c, n1, k));
        CheckNodePlace(c, n1, k);
        if (n2 != 0) {
            CheckNodeLabel(c, Shifted(c, n2, k), made);
            CheckNodeStands(c, Shifted(c, n2, k));
            CheckNodePlace(c, n2, k);
        }
    }
    return true;
}

// The first label of the elements that attach copies to each other: above
// both ElementCount and the last copy label.
std::int16_t FirstAttachLabel(const EditContext& c, long lastCopy)
{
    return std::int16_t(std::min<long>(32767, std::max<long>(c.st.ElementCount, lastCopy) + 1));
}

// Attaching elements, two per copied line element, must fit too.
void PlanAttachments(EditContext& c, long firstCopy, bool solid)
{
    if (solid || c.CopyAttach != 1 || c.CopyNewNodes == 0 || c.CopyPlanned == 0) {
        return;
    }
    const long first = FirstAttachLabel(c, firstCopy + c.CopyPlanned - 1);
    if (!FitsElement(c.st, first + 2L * c.CopyPlanned - 1)) {
        Refuse(c, 1);
    }
}

// New nodes numbered one after another from CopyStartLabel close up the
// labels from there to the highest: none of them may hold a node.
void PlanConsecutiveLabels(EditContext& c)
{
    const model::ModelStore& st = c.st;
    if (c.CopyNewNodes == 0 || KeepsProvisionalLabels(c)) {
        return;
    }
    if (c.CopyStartLabel < 1) {
        Refuse(c, 1);
        return;
    }
    for (int n = c.CopyStartLabel; n <= st.NodeCount; ++n) {
        if (st.NodeDefined[n] != 0) {
            Refuse(c, 2, InUse("Node", n, "the new nodes need free labels"));
            return;
        }
    }
}

// Tells why nothing was copied.
void RefuseLabels(EditContext& c)
{
    if (c.LabelLimitFlag == 2) {
        c.s.prompter.Message(c.CopyRefusal, shell::kProduct, common::Icon::Exclamation);
    } else {
        c.s.prompter.Message(kLabelExceedsConfig, "");
    }
    c.LabelLimitFlag = 0;
    c.CopyRefusal.clear();
}

std::int16_t AskAcceptChanges(EditContext& c, const std::string& notice = {})
{
    const common::Answer a = c.s.prompter.Ask(AcceptQuestion(notice), kAcceptTitle, common::Buttons::OkCancel,
                                              common::Icon::None, common::Answer::Ok);
    c.pick.PickBusy = 0;
    return a == common::Answer::Ok ? 1 : 2;
}

// Shows a modal copy dialog; false when it is not there or was cancelled
// (SelectionActive 0, or DialogResult -1).
bool ShowCopyForm(EditContext& c, const char* form, const char* what)
{
    shell::Session& s = c.s;
    s.DialogResult = 0;
    return s.ShowForm(form, what) && s.SelectionActive != 0 && s.DialogResult != -1;
}

// The node placement of a copy with new nodes: the node copy dialog in its
// node definition mode, loaded afresh.
bool AskNodePlacement(EditContext& c)
{
    shell::Session& s = c.s;
    s.DialogMode = kNodeDefinitionMode;
    if (s.services.UnloadForm) {
        s.services.UnloadForm("frmCOPY");
    }
    return ShowCopyForm(c, "frmCOPY", "Node Copy");
}

// The lowest node of the selected couples. A couple to ground whose second
// node is 0 counts its first node only: its copies keep 0 there.
std::int16_t LowestCoupleNode(EditContext& c)
{
    shell::Session& s = c.s;
    const model::ModelStore& st = c.st;
    const std::int16_t method = st.input.SelectMode;
    int lowest = st.NodeCount;
    auto take = [&](int k) {
        if (!CoupleLabel(st, k)) {
            return;
        }
        for (const int n : {int(st.CoupleNode1[k]), int(st.CoupleNode2[k])}) {
            if (n >= 1 && n < lowest) {
                lowest = n;
            }
        }
    };
    if (method == 1) {
        if (c.pick.PickedKind != 1) {
            take(s.PickedLabel);
        }
        return std::int16_t(lowest);
    }
    const views::ViewRecord& v = ActiveView(c);
    WalkMethod(c, method, v.CoupleFrom, v.CoupleTo, v.CoupleStep, st.CoupleCount, [&](int k) {
        if (!CoupleLabel(st, k)) {
            return;
        }
        if (CoupleChosen(c, v, method, k)) {
            take(k);
        }
    });
    return std::int16_t(lowest);
}

// CopyNodeInc from the lowest node of the selection, so that the lowest
// node's copy 1 takes CopyStartLabel.
void NodeIncrementFromStart(EditContext& c, bool couples)
{
    shell::Session& s = c.s;
    if (couples) {
        s.DialogResult = LowestCoupleNode(c);
    } else {
        const std::int16_t code = s.GenTask;
        s.GenTask = kLowestNodeCode;
        s.DialogResult = c.st.NodeCount;
        RunElementTask(c);
        s.GenTask = code;
    }
    c.CopyAcceptFlag = 0;
    c.CopyNodeInc = std::int16_t(c.CopyStartLabel - s.DialogResult);
}

// ---- the routines ----------------------------------------------------------------

void DrawNew(EditContext& c, int e)
{
    if (IsNodeListElement(c.st, e)) {
        c.DrawSolidElement(std::int16_t(e));
    } else {
        c.DrawElement(1, std::int16_t(e));
    }
}

std::int16_t CopyGroup(EditContext& c, std::int16_t sourceGroup)
{
    const std::int16_t active = c.s.viewShared.ActEGroup[0];
    return active != 0 ? active : sourceGroup;
}

// A new element NextElemLabel from copy k - 1 of node n to copy k, with the
// active element defaults, as creation by picking completes it.
void AttachElement(EditContext& c, int n, int k)
{
    model::ModelStore& st = c.st;
    const std::int16_t e = c.pick.NextElemLabel;
    if (!FitsElement(st, e)) {
        Refuse(c, 1);
        return;
    }
    c.s.CoupleMode = false;
    if (ActiveCodesRefused(c, e)) {
        return;
    }
    c.journal.JournalElement(e);
    try {
        model::BlankElement(st, e);
    } catch (const std::exception&) {
        // An offset record that could not be emptied: the element has none.
    }
    st.ElemNode1[e] = std::int16_t(Shifted(c, n, k - 1));
    st.ElemNode2[e] = std::int16_t(Shifted(c, n, k));
    st.ElemCleared[e] = 0;
    // Not a node pick: the creation takes both ends as they stand.
    const std::int16_t state = c.s.PickState[0];
    c.s.PickState[0] = 0;
    PickBeamElement(c, 1);
    c.s.PickState[0] = state;
}

}  // namespace

void CopyElementNodes(EditContext& c, std::int16_t kind)
{
    const model::ModelStore& st = c.st;
    const int i = c.GenLoopI, k = c.GenLoopL;
    int a = 0, b = 0;
    if (kind == 0) {
        if (!ElementLabel(st, i) || !IsLineElement(st, i)) {
            return;
        }
        a = st.ElemNode1[i];
        b = st.ElemNode2[i];
    } else {
        if (!CoupleLabel(st, i)) {
            return;
        }
        a = st.CoupleNode1[i];
        b = st.CoupleNode2[i];
    }
    Point pa{}, pb{};
    const bool hasA = CopyPoint(c, a, k, pa);
    const bool hasB = b != 0 && CopyPoint(c, b, k, pb);
    std::vector<Point> marks, lines;
    if (c.CopyNewNodes != 0) {
        if (hasA) {
            marks.push_back(pa);
        }
        if (hasB && b != a) {
            marks.push_back(pb);
        }
        c.CopyPreviewCount = std::int16_t(c.CopyPreviewCount + 1);
        // The elements that will join this copy to the one before.
        if (kind == 0 && c.CopyAttach == 1) {
            Point fa{}, fb{};
            if (hasA && CopyPoint(c, a, k - 1, fa)) {
                lines.insert(lines.end(), {fa, pa});
            }
            if (hasB && CopyPoint(c, b, k - 1, fb)) {
                lines.insert(lines.end(), {fb, pb});
            }
        }
    }
    if (hasA && hasB && a != b) {
        lines.insert(lines.end(), {pa, pb});
    }
    c.g.DrawPreviewPoints(marks);
    c.g.DrawPreviewPolygon(lines, 2);
}

void CopySolidNodes(EditContext& c)
{
    const model::ModelStore& st = c.st;
    const int i = c.GenLoopI;
    if (!ElementLabel(st, i) || !IsNodeListElement(st, i)) {
        return;
    }
    const bool extrude = c.CopyAttach == 1 && c.CopyNewNodes != 0;
    const int k = extrude ? 1 : c.GenLoopL;
    const int count = NodeListCount(st, i);
    std::vector<Point> pts;
    for (int p = 1; p <= count; ++p) {
        Point q{};
        if (!CopyPoint(c, st.ElemNodes(p, i), k, q)) {
            return;
        }
        pts.push_back(q);
    }
    if (c.CopyNewNodes != 0) {
        c.g.DrawPreviewPoints(pts);
        c.CopyPreviewCount = std::int16_t(c.CopyPreviewCount + 1);
    }
    if (extrude && count == 4) {
        // The solid the extrusion makes: the element's face and the new one.
        std::vector<Point> box;
        for (int p = 1; p <= count; ++p) {
            box.push_back(Where(st, st.ElemNodes(p, i)));
        }
        box.insert(box.end(), pts.begin(), pts.end());
        c.g.DrawPreviewPolygon(box, 8, true);
        return;
    }
    c.g.DrawPreviewPolygon(pts, count, count == 8 && st.ElemType[i] > 69);
    if (extrude) {
        std::vector<Point> edges;
        for (int p = 1; p <= count; ++p) {
            edges.insert(edges.end(), {Where(st, st.ElemNodes(p, i)), pts[std::size_t(p - 1)]});
        }
        c.g.DrawPreviewPolygon(edges, 2);
    }
}

void CopyElementOffsets(EditContext& c, std::int16_t source, std::int16_t target)
{
    model::ModelStore& st = c.st;
    if (!ElementLabel(st, source) || !ElementLabel(st, target)) {
        return;
    }
    try {
        model::ElemOffsetRecord rec = model::AccessElemOffsets(st, 0, source);
        if (rec.End1RefElem == source) {
            rec.End1RefElem = target;
        }
        if (rec.End2RefElem == source) {
            rec.End2RefElem = target;
        }
        rec.Code = st.ElemOffsetCode[source];
        model::WriteOffsetRecord(st, target, rec);
        st.ElemOffsetCode[target] = st.ElemOffsetCode[source];
    } catch (const std::exception&) {
        // Without the offset file the copy has no offsets.
        st.ElemOffsetCode[target] = 0;
        return;
    }
    c.g.TargetActiveView();
    if (c.g.BeginDraw(0)) {
        c.g.DrawOffsets(target);
        c.g.EndDraw();
    }
}

void CopyBeamElement(EditContext& c)
{
    model::ModelStore& st = c.st;
    shell::Session& s = c.s;
    const int i = c.GenLoopI, k = c.GenLoopL;
    if (c.LabelLimitFlag != 0 || !ElementLabel(st, i) || !IsLineElement(st, i)) {
        return;
    }
    if (c.CopyAcceptFlag == 0) {
        if (PlanElement(c, i, k, long(s.ItemNo) + c.CopyPlanned, false)) {
            ++c.CopyPlanned;
        }
        CopyElementNodes(c, 0);
        return;
    }
    // With connecting elements, a copy number copies as many elements as
    // the preview showed for it, not the ones it has just made.
    if (double(c.CopyPreviewCount) / double(std::max<std::int16_t>(c.CopyCount, 1)) <= c.CopyNumberCount) {
        return;
    }
    const long e = s.ItemNo;
    const std::vector<int> nodes = LineNodes(st, i);
    bool fits = FitsElement(st, e);
    for (int n : nodes) {
        fits = fits && FitsNode(st, Shifted(c, n, k));
    }
    if (!fits) {
        Refuse(c, 1);
        return;
    }
    const auto t = std::int16_t(e);
    const auto src = std::int16_t(i);
    StartElementCopy(c, t);
    st.ElemGroup[t] = CopyGroup(c, st.ElemGroup[src]);
    st.ElemNode1[t] = std::int16_t(Shifted(c, st.ElemNode1[src], k));
    st.ElemNode2[t] = std::int16_t(Shifted(c, st.ElemNode2[src], k));
    st.ElemCleared[t] = 0;
    st.ElemType[t] = 0;
    st.ElemVisible[t] = 1;
    CopySectionFields(st, src, t);
    st.ElemCon[t] = st.ElemCon[src];
    st.BeamType[t] = st.BeamType[src];
    if (s.ElemOrigin.InRange(t) && s.ElemOrigin.InRange(src)) {
        s.ElemOrigin[t] = s.ElemOrigin[src] != 0 ? s.ElemOrigin[src] : src;
    }
    if (st.ElemOffsetCode[src] > 0) {
        CopyElementOffsets(c, src, t);
    }
    if (st.ElemHasPipeParams[src] > 0) {
        try {
            common::RecordFile xep = model::OpenPipeParamFile(
                common::ModelFile(st.ModelPath, model::kPipeParamExt), common::OpenMode::ReadWrite);
            model::WritePipeParams(xep, t, model::ReadPipeParams(xep, src));
            st.ElemHasPipeParams[t] = st.ElemHasPipeParams[src];
        } catch (const std::exception&) {
            // No pipe parameter file to copy from: the copy has no fitting.
        }
    }
    if (st.BeamType[src] == 2 || st.BeamType[src] == 3) {
        st.ElemNode3[t] = std::int16_t(Shifted(c, st.ElemNode3[src], k));
        st.ElemBendRadius[t] = st.ElemBendRadius[src];
    }
    st.ModelModified = 1;
    s.ItemNo = std::int16_t(s.ItemNo + 1);
    if (c.CopyNewNodes == 0) {
        return;
    }
    for (int n : nodes) {
        MarkNewNode(c, Shifted(c, n, k), n, k);
    }
    if (c.CopyAttach == 1) {
        c.CopyNumberCount = std::int16_t(c.CopyNumberCount + 1);
        c.PreserveSequence = 1;
        AttachElement(c, st.ElemNode1[src], k);
        AttachElement(c, st.ElemNode2[src], k);
    }
}

void CopySolidElement(EditContext& c)
{
    model::ModelStore& st = c.st;
    shell::Session& s = c.s;
    const int i = c.GenLoopI, k = c.GenLoopL;
    if (c.LabelLimitFlag != 0 || !ElementLabel(st, i) || !IsNodeListElement(st, i)) {
        return;
    }
    const bool extrude = c.CopyAttach == 1 && c.CopyNewNodes != 0;
    if (c.CopyAcceptFlag == 0) {
        const bool counted =
            extrude ? PlanExtrusion(c, i) : PlanElement(c, i, k, long(s.ItemNo) + c.CopyPlanned, true);
        if (counted) {
            ++c.CopyPlanned;
            if (extrude) {
                if (std::optional<shell::ElementReplacement> faces = ExtrudedFaces(st, std::int16_t(i))) {
                    c.PreviewExtruded.push_back(std::move(*faces));
                }
            }
            CopySolidNodes(c);
        }
        return;
    }
    const int count = NodeListCount(st, i);
    if (extrude) {
        if (count > 4) {
            return;
        }
        for (int p = 1; p <= count; ++p) {
            if (!FitsNode(st, Shifted(c, st.ElemNodes(p, i), 1))) {
                Refuse(c, 1);
                return;
            }
        }
        c.journal.JournalElement(std::int16_t(i));
        // Its faces are the solid's now: each face load is held on the
        // place it loaded, and placed there when the model is saved.
        const auto e = std::int16_t(i);
        shell::LabelEdits::Replaced extrusion;
        extrusion.before = shell::ElementPrint(st, e);
        extrusion.fileParent = FileLabel(s, false, e);
        std::optional<shell::ElementReplacement> faces = ExtrudedFaces(st, e);
        // The solver's solid of type 70 is the eight-node hexahedron: a
        // triangle becomes a wedge written as a hexahedron whose last node of
        // each face repeats its third (1, 2, 3, 3 and 4, 5, 6, 6).
        const int face = count == 3 ? 4 : count;
        if (count == 3) {
            st.ElemNodes(4, i) = st.ElemNodes(3, i);
        }
        for (int p = 1; p <= count; ++p) {
            const int old = st.ElemNodes(p, i);
            const int m = int(Shifted(c, old, 1));
            st.ElemNodes(face + p, i) = std::int16_t(m);
            MakeNode(c, m, old, 1, true);
            st.NodeCount = std::max<std::int16_t>(st.NodeCount, std::int16_t(m));
        }
        if (count == 3) {
            st.ElemNodes(8, i) = st.ElemNodes(7, i);
        }
        st.ElemType[i] = 70;
        st.ElemNodeCount[i] = std::int16_t(2 * face);
        st.ModelModified = 1;
        if (faces) {
            extrusion.carry = std::move(*faces);
            extrusion.after = shell::ElementPrint(st, e);
            s.PendingLabelEdits.replaced.push_back(std::move(extrusion));
        }
        ActiveView(c).NodeTo = st.NodeCount;
        c.DrawSolidElement(std::int16_t(i));
        return;
    }
    const long e = s.ItemNo;
    bool fits = FitsElement(st, e);
    for (int p = 1; p <= count; ++p) {
        const int n = st.ElemNodes(p, i);
        fits = fits && (n == 0 || FitsNode(st, Shifted(c, n, k)));
    }
    if (!fits) {
        Refuse(c, 1);
        return;
    }
    const auto t = std::int16_t(e);
    const auto src = std::int16_t(i);
    StartElementCopy(c, t);
    st.ElemType[t] = st.ElemType[src];
    st.ElemNodeCount[t] = st.ElemNodeCount[src];
    for (int p = 1; p <= count; ++p) {
        const int n = st.ElemNodes(p, src);
        st.ElemNodes(p, t) = n == 0 ? std::int16_t(0) : std::int16_t(Shifted(c, n, k));
    }
    CopySectionFields(st, src, t);
    st.ElemF14[t] = st.ElemF14[src];
    st.ElemNode1[t] = st.ElemNode2[t] = 0;
    st.ElemCleared[t] = 0;
    st.ElemVisible[t] = 1;
    st.ElemGroup[t] = CopyGroup(c, st.ElemGroup[src]);
    st.ModelModified = 1;
    if (c.CopyNewNodes != 0) {
        for (int p = 1; p <= count; ++p) {
            const int n = st.ElemNodes(p, src);
            if (n != 0) {
                MarkNewNode(c, Shifted(c, n, k), n, k);
            }
        }
    }
    s.ItemNo = std::int16_t(s.ItemNo + 1);
}

void CopyCouple(EditContext& c)
{
    model::ModelStore& st = c.st;
    shell::Session& s = c.s;
    const int i = c.GenLoopI, k = c.GenLoopL;
    if (c.LabelLimitFlag != 0 || !CoupleLabel(st, i)) {
        return;
    }
    if (s.AcceptFlag == 0) {
        // The first preview checks the labels of every copy number.
        if (k == 1 && PlanCouple(c, i, s.ItemNo, c.CopyPlanned)) {
            ++c.CopyPlanned;
        }
        if (c.LabelLimitFlag != 0) {
            // No question and no real pass: the driver tells.
            s.AcceptFlag = 1;
            return;
        }
        CopyElementNodes(c, 1);
        return;
    }
    const int n1 = st.CoupleNode1[i], n2 = st.CoupleNode2[i];
    if (n1 == 0) {
        return;
    }
    const long e = s.ItemNo;
    const long m1 = Shifted(c, n1, k), m2 = n2 == 0 ? 0 : Shifted(c, n2, k);
    if (!FitsCouple(st, e) || !FitsNode(st, m1) || (n2 != 0 && !FitsNode(st, m2))) {
        Refuse(c, 1);
        return;
    }
    const auto t = std::int16_t(e);
    c.journal.JournalCouple(t);
    st.CoupleGroup[t] = s.viewShared.ActEGroup[0];
    st.CoupleVisible[t] = 1;
    st.CoupleNode1[t] = std::int16_t(m1);
    st.CoupleNode2[t] = std::int16_t(m2);
    st.CoupleProp[t] = st.CoupleProp[i];
    st.CoupleF1[t] = st.CoupleF1[i];
    st.CoupleF2[t] = c.ActCoupleProp;
    st.CoupleRot[t] = st.CoupleRot[i];
    st.ModelModified = 1;
    if (c.CopyNewNodes != 0) {
        MarkNewNode(c, m1, n1, k);
        if (n2 != 0) {
            MarkNewNode(c, m2, n2, k);
        }
    }
    s.ItemNo = std::int16_t(s.ItemNo + 1);
}

namespace {

// The element dispatcher once per copy number.
void EachCopyNumber(EditContext& c)
{
    for (int k = 1; k <= c.CopyCount; ++k) {
        c.GenLoopL = std::int16_t(k);
        c.CopyNumberCount = 0;
        RunElementTask(c);
    }
}

// The connecting elements of a copy with "Attach Element": those that meet
// at a shared node are merged into one, and their labels closed up.
void CloseUpAttachments(EditContext& c, views::ViewRecord& v)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    const int first = c.FirstAttachElem, last = st.ElementCount;
    if (first > last) {
        return;
    }
    s.MergeNodesOnly = 0;
    const Routine* merge = c.Find(Target::Element, 74);
    if (merge != nullptr) {
        const std::int16_t accept = s.AcceptFlag;
        for (int e = first; e <= last; ++e) {
            c.GenLoopI = std::int16_t(e);
            s.AcceptFlag = 1;
            (*merge)(c);
        }
        s.AcceptFlag = accept;
    }
    RenumberEnv env;
    env.mergeMode = s.MergeMode;
    env.activeElemGroup = s.viewShared.ActEGroup[0];
    env.viewNodeTo = &v.NodeTo;
    env.viewElemTo = &v.ElemTo;
    env.elemOrigin = &s.ElemOrigin;
    const RenumberOutcome r = RenumberElements(st, env, first, last, 0);
    for (const std::string& m : r.messages) {
        s.prompter.Message(m, shell::kProduct);
    }
}

// The new nodes, the counts and ranges after the commit pass.
void FinishElementCopy(EditContext& c, std::int16_t firstCopy, std::int16_t method)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    views::ViewRecord& v = ActiveView(c);
    const std::int16_t lastCopy = std::int16_t(s.ItemNo - 1);
    // The count first, so that the renumbering of the new nodes reaches the
    // new elements.
    if (lastCopy > st.ElementCount) {
        st.ElementCount = lastCopy;
    }
    if (v.ElemTo < lastCopy) {
        v.ElemTo = lastCopy;
    }
    c.LeaveElemInputLabel(std::int32_t(st.ElementCount) + 1);
    if (c.CopyNewNodes != 0) {
        const int first = c.CopyStartLabel, last = st.NodeCount;
        if (KeepsProvisionalLabels(c) || first >= last) {
            for (int n = 1; n <= st.NodeMark.Hi(); ++n) {
                if (st.NodeMark[n] != 0) {
                    MakeNode(c, n, st.NodeMark[n], st.ElemMark[n]);
                }
            }
            if (v.NodeTo < st.NodeCount) {
                v.NodeTo = st.NodeCount;
            }
        } else {
            RenumberEnv env;
            env.mergeMode = s.MergeMode;
            env.activeElemGroup = s.viewShared.ActEGroup[0];
            env.activeNodeGroup = std::max<std::int16_t>(s.viewShared.ActEGroup[1], 0);
            env.viewNodeTo = &v.NodeTo;
            env.viewElemTo = &v.ElemTo;
            const model::MdlSharedParams& sh = s.Interpreter().shared;
            env.copyIncrement = {sh.CopyIncX, sh.CopyIncY, sh.CopyIncZ};
            env.journalNode = [&c](std::int16_t n) { c.journal.JournalNode(n); };
            const RenumberOutcome r = RenumberNodes(st, env, 1, firstCopy, lastCopy, first, last);
            for (const std::string& m : r.messages) {
                s.prompter.Message(m, shell::kProduct);
            }
        }
    }
    if (c.CopyNewNodes != 0 && c.CopyAttach == 1) {
        CloseUpAttachments(c, v);
    }
    if (method == 1) {
        for (int e = firstCopy; e <= lastCopy; ++e) {
            DrawNew(c, e);
        }
    }
}

}  // namespace

void CopyElements(EditContext& c)
{
    const CommandScope command(c);
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    const std::int16_t code = s.GenTask;
    const std::int16_t method = st.input.SelectMode;
    const bool solid = code > 100;
    c.LabelLimitFlag = 0;
    c.CopyRefusal.clear();
    if (!ShowCopyForm(c, "frmELECOPY", "Element Copy") || c.CopyCount < 1) {
        return;
    }
    c.CopyAcceptFlag = 0;
    c.CopyPreviewCount = 1;
    const std::int16_t firstCopy = s.ItemNo;
    if (c.CopyNewNodes == 0) {
        c.PreserveSequence = 1;
        c.CopyAttach = 0;
    } else {
        const bool placed = AskNodePlacement(c);
        s.GenTask = code;
        if (!placed) {
            return;
        }
        if (solid) {
            c.CopyAttach = 0;
            c.PreserveSequence = 0;
        }
    }
    shell::WaitCursor wait(s);
    if (c.CopyNewNodes != 0) {
        NodeIncrementFromStart(c, false);
        c.CopyPreviewCount = 0;
    }
    MarkArrays marks(st);
    c.CopyPlanned = 0;
    PlanConsecutiveLabels(c);

    if (method == 1) {
        // A picked element is copied at once, without a preview; its copies
        // and their new nodes are one undo step.
        const int i = s.PickedLabel;
        if (c.pick.PickedKind == 2 || !ElementLabel(st, i)) {
            return;
        }
        for (int k = 1; k <= c.CopyCount; ++k) {
            if (PlanElement(c, i, k, long(firstCopy) + c.CopyPlanned, solid)) {
                ++c.CopyPlanned;
            }
        }
        PlanAttachments(c, firstCopy, solid);
        if (c.LabelLimitFlag != 0) {
            RefuseLabels(c);
            return;
        }
        if (c.CopyPlanned == 0) {
            return;
        }
        c.journal.OpenElementJournalStep();
        DrawNew(c, i);
        s.AcceptFlag = 1;
        c.CopyAcceptFlag = 1;
        c.CopyPreviewCount = 1;
        c.FirstAttachElem = FirstAttachLabel(c, long(firstCopy) + c.CopyCount - 1);
        c.pick.NextElemLabel = c.FirstAttachElem;
        for (int k = 1; k <= c.CopyCount; ++k) {
            c.GenLoopI = std::int16_t(i);
            c.GenLoopL = std::int16_t(k);
            c.CopyNumberCount = 0;
            if (solid) {
                CopySolidElement(c);
            } else {
                CopyBeamElement(c);
            }
        }
    } else {
        const std::int32_t chosenBefore = c.WalkChosen;
        if (c.LabelLimitFlag == 0) {
            EachCopyNumber(c);
            PlanAttachments(c, firstCopy, solid);
        }
        if (c.LabelLimitFlag != 0) {
            c.pick.PickBusy = 0;
            RefuseLabels(c);
            return;
        }
        if (c.WalkChosen == chosenBefore) {
            c.pick.PickBusy = 0;  // nothing chosen: nothing to accept
            return;
        }
        c.CopyAcceptFlag = AskAcceptChanges(c);
        if (c.CopyAcceptFlag != 1) {
            return;
        }
        c.FirstAttachElem = FirstAttachLabel(c, long(firstCopy) + c.CopyPlanned - 1);
        c.pick.NextElemLabel = c.FirstAttachElem;
        c.journal.OpenElementJournalStep();
        EachCopyNumber(c);
    }
    if (c.LabelLimitFlag != 0) {
        // Checked before anything changed; told all the same.
        RefuseLabels(c);
    }
    FinishElementCopy(c, firstCopy, method);
}

void CopyCouples(EditContext& c)
{
    const CommandScope command(c);
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    const std::int16_t method = st.input.SelectMode;
    c.LabelLimitFlag = 0;
    c.CopyRefusal.clear();
    s.CoupleMode = true;
    const bool shown = ShowCopyForm(c, "frmELECOPY", "Element Copy");
    s.CoupleMode = false;
    if (!shown || c.CopyCount < 1) {
        return;
    }
    const std::int16_t firstCopy = s.ItemNo;
    if (c.CopyNewNodes != 0) {
        const bool placed = AskNodePlacement(c);
        s.GenTask = kCoupleCopyCode;
        if (!placed) {
            return;
        }
    }
    shell::WaitCursor wait(s);
    if (c.CopyNewNodes != 0) {
        NodeIncrementFromStart(c, true);
    }
    s.GenTask = 3;
    MarkArrays marks(st);
    c.CopyPlanned = 0;
    if (method == 1) {
        const int i = s.PickedLabel;
        if (c.pick.PickedKind != 1 && CoupleLabel(st, i)) {
            PlanCouple(c, i, firstCopy, 0);
        }
    }
    for (int k = 1; k <= c.CopyCount && c.LabelLimitFlag == 0; ++k) {
        c.GenLoopL = std::int16_t(k);
        RunCoupleTask(c);
        if (c.LabelLimitFlag != 0) {
            break;
        }
        // The new nodes and the count of this copy number join its undo
        // step, so that undoing a later copy number leaves this one whole.
        for (int n = 1; n <= st.NodeMark.Hi(); ++n) {
            if (st.NodeMark[n] != 0 && st.ElemMark[n] == k) {
                MakeNode(c, n, st.NodeMark[n], k);
                st.NodeMark[n] = 0;
            }
        }
        st.CoupleCount = std::max<std::int16_t>(st.CoupleCount, std::int16_t(s.ItemNo - 1));
    }
    s.GenTask = kCoupleCopyCode;
    if (c.LabelLimitFlag != 0) {
        c.pick.PickBusy = 0;
        RefuseLabels(c);
        return;
    }
    views::ViewRecord& v = ActiveView(c);
    if (v.NodeTo < st.NodeCount) {
        v.NodeTo = st.NodeCount;
    }
    const std::int16_t lastCopy = std::int16_t(s.ItemNo - 1);
    if (st.CoupleCount < lastCopy) {
        st.CoupleCount = lastCopy;
    }
    if (v.CoupleTo < lastCopy) {
        v.CoupleTo = lastCopy;
    }
    if (method == 1) {
        for (int k = firstCopy; k <= lastCopy; ++k) {
            c.DrawElement(2, std::int16_t(k));
        }
    }
}

void ExtrudeElements(EditContext& c)
{
    const CommandScope command(c);
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    const std::int16_t method = st.input.SelectMode;
    const bool placed = AskNodePlacement(c);
    s.GenTask = kExtrudeCode;
    if (!placed) {
        return;
    }
    const model::MdlSharedParams& sh = s.Interpreter().shared;
    if (sh.CopyIncX == 0 && sh.CopyIncY == 0 && sh.CopyIncZ == 0) {
        s.prompter.Message(kNoThickness);
        return;
    }
    shell::WaitCursor wait(s);
    c.LabelLimitFlag = 0;
    c.CopyRefusal.clear();
    c.CopyAttach = 1;
    NodeIncrementFromStart(c, false);
    c.CopyNewNodes = 1;
    s.GenTask = 103;
    c.CopyAcceptFlag = 0;
    c.GenLoopL = 1;
    c.CopyPlanned = 0;
    c.PreviewExtruded.clear();
    if (method == 1) {
        // Only a plane element of up to four nodes is extruded; anything
        // else picked leaves no empty undo step behind.
        const int i = s.PickedLabel;
        const bool extrudable = c.pick.PickedKind != 2 && ElementLabel(st, i) && PlanExtrusion(c, i);
        if (c.LabelLimitFlag != 0) {
            RefuseLabels(c);
        } else if (extrudable) {
            RunElementTask(c);
        }
    } else {
        const std::int32_t chosenBefore = c.WalkChosen;
        RunElementTask(c);
        if (c.LabelLimitFlag != 0) {
            c.pick.PickBusy = 0;
            RefuseLabels(c);
        } else if (c.WalkChosen == chosenBefore || c.CopyPlanned == 0) {
            // Nothing chosen, or nothing chosen that can be extruded (solids,
            // line elements): nothing to accept, and nothing changes.
            c.pick.PickBusy = 0;
        } else if ((c.CopyAcceptFlag = AskAcceptChanges(c, ExtrusionNotice(s, c.PreviewExtruded))) == 1) {
            c.journal.OpenStep();
            RunElementTask(c);
        }
    }
    c.PreviewExtruded.clear();
    c.CopyAttach = 0;
    s.GenTask = kExtrudeCode;
}

void RegisterElementCopy(EditContext& c)
{
    c.Register(Target::Element, 3, CopyBeamElement);
    c.Register(Target::Element, 103, CopySolidElement);
    c.Register(Target::Couple, 3, CopyCouple);
}

}  // namespace edit
