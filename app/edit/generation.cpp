#include "app/edit/generation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/edit/edit_context.h"
#include "app/edit/edit_labels.h"
#include "app/edit/entry_checks.h"
#include "app/edit/label_carry.h"
#include "app/edit/node_tools.h"
#include "app/edit/submesh.h"
#include "app/model/language/arc_generation.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/element_types.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "app/views/pick_services.h"
#include "common/text.h"

namespace edit {

namespace {

constexpr const char* kUpdateGroupSets = "Update Group SETs";
constexpr const char* kAcceptText = "Accept Changes";
constexpr const char* kAcceptTitle = "Model Generation";

void Tell(EditContext& c, const std::string& text)
{
    c.s.prompter.Message(text, shell::kProduct);
}

bool GenerationLine(const model::ModelStore& st, int e)
{
    return ElementLabel(st, e) && st.ElemType[e] < 30;
}

// "Update Group SETs" is asked once until the modelling task is entered
// again: 6 Yes, 7 No.
void AskGroupSets(EditContext& c)
{
    if (c.s.UpdateGroupSets != 0) {
        return;
    }
    const common::Answer a = c.s.prompter.Ask(kUpdateGroupSets, shell::kProduct, common::Buttons::YesNo,
                                              common::Icon::Question, common::Answer::Yes);
    c.s.UpdateGroupSets = a == common::Answer::Yes ? 6 : 7;
}

// The generated items that take the group of the item they come from in
// every saved set, when the user asked for it: held with the model in hand
// until it is saved, so that Undo takes them back with the items.
class GroupSetUpdate {
public:
    explicit GroupSetUpdate(EditContext& c) : c_(c) {}
    // A new item of `kind` (1 element, 2 node) takes the group of `item`.
    void Add(int item, int kind, int newItem)
    {
        if (c_.s.UpdateGroupSets != 6) {
            return;
        }
        c_.s.PendingLabelEdits.taken.push_back({kind == 2, std::int16_t(item), std::int16_t(newItem)});
    }

private:
    EditContext& c_;
};

std::string Range(int hi)
{
    return " (1 to " + std::to_string(hi) + ")";
}

// Every label lies in its table: else the first one outside is told.
bool LabelsFit(EditContext& c, const std::vector<std::int64_t>& labels, const char* kind, int max, int hi)
{
    const int top = std::min(max, hi);
    for (std::int64_t l : labels) {
        if (l < 1 || l > top) {
            Tell(c, std::string(kind) + " label " + std::to_string(l) + " lies outside the " + kind +
                        " table" + Range(top));
            return false;
        }
    }
    return true;
}

bool NodesFit(EditContext& c, const std::vector<std::int64_t>& labels)
{
    return LabelsFit(c, labels, "Node", c.st.MaxNodes, c.st.NodeDefined.Hi());
}

// No node stands at the labels the user gave new nodes: written there, one
// would move it and every element on it. Else it is refused before anything
// changes, as a copy refuses a node label in use.
bool NodesFree(EditContext& c, const std::vector<std::int64_t>& labels)
{
    if (const std::int16_t taken = StandingNode(c.st, labels); taken != 0) {
        Tell(c, NodeInUse(taken));
        return false;
    }
    return true;
}

// Every label lies in the node table and bears a node, as the entry dialogs
// ask of an element's nodes; else the first one that does not is told.
bool NodesStand(EditContext& c, const std::vector<std::int64_t>& labels)
{
    if (!NodesFit(c, labels)) {
        return false;
    }
    return NamedNodesDefined(c, std::vector<std::int16_t>(labels.begin(), labels.end()));
}

// The number of steps of `step` from first to last, or nothing after a
// message when the step is 0 or does not divide the span.
bool StepsOf(EditContext& c, int first, int last, int step, int& n)
{
    if (step == 0) {
        Tell(c, "The label increment must not be 0");
        return false;
    }
    if ((last - first) % step != 0) {
        Tell(c, "The labels from " + std::to_string(first) + " to " + std::to_string(last) +
                    " are not a whole number of increments of " + std::to_string(step));
        return false;
    }
    n = (last - first) / step;
    return true;
}

// The pattern of a generation as the element generation dialog leaves it:
// nodes a step i to b, n items labelled from start in steps of v.
struct Pattern {
    int a = 0, b = 0, i = 0, start = 0, v = 0, n = 0;
};

// The pattern, or nothing after a message when a step is 0, the span is not
// whole or it holds fewer than `fewest` items (of the `item` kind).
bool PatternOf(EditContext& c, int fewest, const char* item, Pattern& p)
{
    const shell::Session& s = c.s;
    p.a = s.DialogInts[0], p.b = s.DialogInts[1], p.i = s.DialogInts2;
    p.start = s.DialogInts2Start, p.v = c.DialogInts3[1];
    if (!StepsOf(c, p.a, p.b, p.i, p.n)) {
        return false;
    }
    if (p.v == 0) {
        Tell(c, "The label increment must not be 0");
        return false;
    }
    if (p.n < fewest) {
        Tell(c, "The node pattern from " + std::to_string(p.a) + " to " + std::to_string(p.b) + " holds no " +
                    item);
        return false;
    }
    return true;
}

// The attributes a generated line element takes.
struct Attributes {
    std::int16_t group = 0, geom = 0, mat = 0, relY = 0, relZ = 0, con = 0, type = 0, n3 = 0;
    float rot = 0, bend = 0;
};

Attributes Defaults(const EditContext& c)
{
    const model::InputState& in = c.st.input;
    Attributes a;
    a.group = c.s.viewShared.ActEGroup[0];
    a.geom = in.ActGeom, a.mat = in.ActMat, a.rot = in.ActRot;
    a.relY = in.ActRelY, a.relZ = in.ActRelZ, a.n3 = in.ActN3;
    a.con = in.ActCon, a.type = in.ActType, a.bend = in.ActF13;
    return a;
}

Attributes Of(const model::ModelStore& st, int e)
{
    Attributes a;
    a.group = st.ElemGroup[e];
    a.geom = st.ElemGeom[e], a.mat = st.ElemMat[e], a.rot = st.ElemRot[e];
    a.relY = st.ElemRelY[e], a.relZ = st.ElemRelZ[e], a.n3 = st.ElemNode3[e];
    a.con = st.ElemCon[e], a.type = st.BeamType[e], a.bend = st.ElemBendRadius[e];
    return a;
}

// Line element e from n1 to n2 with the attributes; its releases as given.
void PutElement(EditContext& c, int e, int n1, int n2, const Attributes& a, std::int16_t relY,
                std::int16_t relZ)
{
    model::ModelStore& st = c.st;
    st.ElemNode1[e] = std::int16_t(n1);
    st.ElemNode2[e] = std::int16_t(n2);
    st.ElemCleared[e] = 0;
    st.ElemType[e] = 0;
    st.ElemGeom[e] = a.geom, st.ElemMat[e] = a.mat, st.ElemRot[e] = a.rot;
    st.ElemNode3[e] = a.n3, st.ElemCon[e] = a.con, st.BeamType[e] = a.type;
    st.ElemGroup[e] = a.group;
    st.ElemRelY[e] = relY, st.ElemRelZ[e] = relZ;
    st.ElemVisible[e] = 1;
    c.DrawElement(1, std::int16_t(e));
}

void SetOrigin(EditContext& c, int e, std::int16_t origin)
{
    if (c.s.ElemOrigin.InRange(e)) {
        c.s.ElemOrigin[e] = origin;
    }
}

void RaiseElementCount(EditContext& c, int highest)
{
    model::ModelStore& st = c.st;
    if (highest > st.ElementCount) {
        st.ElementCount = std::int16_t(highest);
        c.LeaveElemInputLabel(std::int32_t(st.ElementCount) + 1);
    }
    std::int16_t& to = ActiveView(c).ElemTo;
    to = std::max(to, std::int16_t(highest));
    st.ModelModified = 1;
}

void RaiseNodeCount(EditContext& c, int highest)
{
    model::ModelStore& st = c.st;
    if (highest > st.NodeCount) {
        st.NodeCount = std::int16_t(highest);
        c.NodeInputLabelText = common::Str(std::int32_t(st.NodeCount) + 1);
    }
    std::int16_t& to = ActiveView(c).NodeTo;
    to = std::max(to, std::int16_t(highest));
    st.ModelModified = 1;
}

// Global coordinates of local point p in system `csys`; false when the
// system cannot place it.
bool ToGlobal(const model::ModelStore& st, std::int16_t csys, std::array<float, 3>& p, model::Vec3& g)
{
    try {
        model::CoordToGlobal(st, csys, p[0], p[1], p[2], g.X, g.Y, g.Z);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The node generation: returns true when nodes were made.
// chain: the new nodes are joined by line elements from GenNode1 to GenNode2.
bool NodesBetween(EditContext& c, std::int16_t mode, bool openStep, bool global = false, bool chain = false);

}  // namespace

namespace {

// The Element Generation dialog of a generation in mode (or, after a node
// generation that asked for them, the element defaults): false when it was
// cancelled or refused, and then nothing is to be made.
bool AskElementGeneration(EditContext& c, std::int16_t mode)
{
    shell::Session& s = c.s;
    s.DialogResult = mode;
    if (mode != 0 && c.UseElemDefaults) {
        s.DialogInts2Start = std::int16_t(c.st.ElementCount + 1);
        c.DialogInts3[1] = 1;
    } else if (!s.ShowForm("frmELEGEN", "Element Generation")) {
        s.DialogResult = 0;
        return false;
    }
    s.DialogResult = 0;
    return s.DialogInts[0] != 0;
}

// The elements of a generation in mode, once its dialog was answered.
bool MakeLineElements(EditContext& c, std::int16_t mode);

}  // namespace

bool GenerateLineElements(EditContext& c, std::int16_t mode)
{
    return AskElementGeneration(c, mode) && MakeLineElements(c, mode);
}

namespace {

// The split member `split` held, as a sub-mesh of a beam holds it, until the
// model is saved: its pieces, from GenNode1 to GenNode2, are `start`, the
// pattern's elements (the first n of `elems`) and `split` itself on the last
// part, each spanning the part of the member between its own ends, so that
// the save gives each its share of the member's loads with their totals and
// places, its group entries and its design entry; a piece on an arc takes a
// load in the member's `axes` (as they stood before the split) in global axes.
void HoldSplit(EditContext& c, shell::LabelEdits::Replaced& divided, int split, int start,
               const std::vector<std::int64_t>& elems, const std::optional<std::array<double, 9>>& axes)
{
    divided.carry.parent = std::int16_t(split);
    divided.carry.kind = shell::ReplacedKind::Line;
    std::vector<int> pieces{start};
    for (std::size_t k = 0; k + 1 < elems.size(); ++k) {
        pieces.push_back(int(elems[k]));
    }
    pieces.push_back(split);
    PlaceLinePieces(c.st, c.pick.GenNode1, c.pick.GenNode2, pieces, divided.carry, axes);
    c.s.PendingLabelEdits.replaced.push_back(divided);
}

bool MakeLineElements(EditContext& c, std::int16_t mode)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    // Mode 3 may run backwards by one step: then only GenNode1 to GenNode2.
    Pattern pattern;
    if (!PatternOf(c, mode == 0 ? 1 : mode == 1 ? 0 : -1, "element", pattern)) {
        return false;
    }
    const int a = pattern.a, b = pattern.b, i = pattern.i, start = pattern.start, v = pattern.v,
              n = pattern.n;
    const int split = s.ItemNo;
    if (mode == 1 && !GenerationLine(st, split)) {
        Tell(c, "Element " + std::to_string(split) + " is not a line element of the model");
        return false;
    }
    // Every label is checked before anything is written.
    std::vector<std::int64_t> elems, nodes;
    const int firstPattern = mode == 0 ? start : start + v;
    for (int k = 0; k < n; ++k) {
        elems.push_back(std::int64_t(firstPattern) + std::int64_t(k) * v);
    }
    if (mode != 0) {
        elems.push_back(start);
    }
    if (mode == 3) {
        elems.push_back(std::int64_t(start) + std::int64_t(n + 1) * v);
    }
    for (int k = 0; k <= std::max(n, 0); ++k) {
        nodes.push_back(std::int64_t(a) + std::int64_t(k) * i);
    }
    nodes.push_back(b);
    if (mode != 0) {
        nodes.push_back(c.pick.GenNode1);
        nodes.push_back(c.pick.GenNode2);
    }
    if (!ElementLabelsFit(c, elems) || !NodesStand(c, nodes)) {
        return false;
    }
    // The pieces of a split keep the element's codes; new elements take the
    // active ones, which must name properties.
    if (mode != 1 && !PropertyCodesGiven(c)) {
        return false;
    }
    // Their release codes too must be ones their members can be formed with.
    if (const model::InputState& in = st.input; mode != 1 && !elems.empty()) {
        if (const std::string why =
                model::ReleaseCodeMisfit(int(elems.front()), in.ActType, in.ActGeom, in.ActRelZ, in.ActRelY);
            !why.empty()) {
            Tell(c, why);
            return false;
        }
    }
    // An element standing at a label the generation writes is replaced as a
    // line written over its label replaces it: what goes with it is named
    // first, and declined, nothing changes.
    const std::vector<std::int16_t> standing = StandingElements(st, elems, mode == 1 ? split : 0);
    if (!ReplacementAccepted(
            c, !standing.empty(),
            ReplacedNotice(s, standing, {}, std::vector<std::int16_t>(nodes.begin(), nodes.end())))) {
        return false;
    }

    GroupSetUpdate sets(c);
    Attributes attr = Defaults(c);
    std::int16_t origin = 0;
    shell::LabelEdits::Replaced divided;
    std::optional<std::array<double, 9>> axes;  // the split member's, before it is divided
    DividedOffsets offsets;
    if (mode == 0) {
        c.journal.OpenStep();
    } else if (mode == 1) {
        AskGroupSets(c);
        // The member as it stood, by which the save tells it divided and
        // carries its loads, group and design entries to the pieces.
        divided.before = shell::ElementPrint(st, split);
        divided.fileParent = FileLabel(s, false, std::int16_t(split));
        c.journal.JournalElement(std::int16_t(split));
        axes = MemberAxisRows(st, std::int16_t(split));
        // The pieces on an arc run another way than the member, the one on
        // its label too: an offset or couple on its axes is put into global
        // axes, as "Accept Changes" named it.
        std::vector<model::Vec3> placed;
        for (std::size_t k = 0; k + 2 < nodes.size(); ++k) {
            placed.push_back({st.NodeX[int(nodes[k])], st.NodeY[int(nodes[k])], st.NodeZ[int(nodes[k])]});
        }
        if (OffMemberLine(st, c.pick.GenNode1, c.pick.GenNode2, placed)) {
            ReleaseOffsetAxes(c, std::int16_t(split));
            ReleaseCoupleAxes(c, std::int16_t(split));
        }
        attr = Of(st, split);
        origin = s.ElemOrigin.InRange(split) && s.ElemOrigin[split] != 0 ? s.ElemOrigin[split]
                                                                         : std::int16_t(split);
        st.ElemRelY[split] = 0;
        st.ElemRelZ[split] = 0;
        if (attr.relY + attr.relZ != 0) {
            Tell(c, "Releases on Element Removed - Re-define after generation");
        }
        if (st.ElemOffsetCode[split] != 0) {
            Tell(c, "Offsets Defined on this Element - Check after generation");
        }
        // The pieces keep the member's rigid ends where they stood.
        offsets = DividedOffsets::Of(st, std::int16_t(split));
        if (st.ElemHasPipeParams[split] > 0) {
            Tell(c, "Pipe Coeff Defined on this Element - Check after generation");
        }
    }

    RemoveReplaced(c, standing);
    int highest = 0;
    for (std::size_t k = 0; k < std::size_t(std::max(n, 0)); ++k) {
        const auto label = std::int16_t(elems[k]);
        c.journal.JournalElement(label);
        PutElement(c, label, s.DialogInts[0], s.DialogInts[0] + i, attr, attr.relY, attr.relZ);
        s.DialogInts[0] = std::int16_t(s.DialogInts[0] + i);
        if (mode == 1) {
            sets.Add(split, 1, label);
        }
        highest = std::max(highest, int(label));
    }
    c.DialogInts3[0] = std::int16_t(mode == 0 ? start + (n - 1) * v : start + n * v);

    if (mode != 0) {
        // The last piece, from the last new node to GenNode2, then the first.
        int last = split;
        if (mode == 3) {
            last = start + (n + 1) * v;
            c.journal.JournalElement(std::int16_t(last));
            s.ItemNo = std::int16_t(last);
            c.DialogInts3[0] = std::int16_t(last);
        }
        PutElement(c, last, b, c.pick.GenNode2, attr, 0, 0);
        highest = std::max(highest, last);
        c.journal.JournalElement(std::int16_t(start));
        PutElement(c, start, c.pick.GenNode1, a, attr, 0, 0);
        SetOrigin(c, start, origin);
        st.ElemBendRadius[start] = attr.bend;
        if (mode == 1) {
            sets.Add(split, 1, start);
            offsets.Give(st, std::int16_t(start));
            for (std::size_t k = 0; k + 1 < elems.size(); ++k) {
                offsets.Give(st, std::int16_t(elems[k]));
            }
            offsets.Give(st, std::int16_t(split));
            HoldSplit(c, divided, split, start, elems, axes);
        }
        highest = std::max(highest, start);
    }
    RaiseElementCount(c, std::max(highest, int(c.DialogInts3[0])));
    if (mode == 1) {
        // The divided member was drawn whole, highlighted when picked, and
        // off the pieces' line when they run on an arc: the views are drawn
        // again so that only the pieces stand, not at the next Refresh.
        s.ViewCommand(0);
    }
    return true;
}

}  // namespace

bool GenerateCouples(EditContext& c)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    s.CoupleMode = true;
    const bool shown = s.ShowForm("frmELEGEN", "Element Generation");
    s.CoupleMode = false;
    if (!shown || s.DialogInts[0] == 0) {
        return false;
    }
    Pattern pattern;
    if (!PatternOf(c, 1, "couple", pattern)) {
        return false;
    }
    const int a = pattern.a, b = pattern.b, i = pattern.i, start = pattern.start, v = pattern.v,
              n = pattern.n;
    std::vector<std::int64_t> couples, nodes;
    for (int k = 0; k < n; ++k) {
        couples.push_back(std::int64_t(start) + std::int64_t(k) * v);
        nodes.push_back(std::int64_t(a) + std::int64_t(k) * i);
    }
    nodes.push_back(b);
    if (!LabelsFit(c, couples, "Couple", st.MaxCouples, st.CoupleNode1.Hi()) || !NodesStand(c, nodes)) {
        return false;
    }
    // A couple standing on other nodes at a label the generation writes is
    // replaced as an SC line over its label replaces it: its loads and group
    // entries are named first, and declined, nothing changes.
    std::vector<CoupleWritten> written;
    for (int k = 0; k < n; ++k) {
        const auto node1 = std::int16_t(a + k * i);
        written.push_back({std::int16_t(couples[std::size_t(k)]), node1, std::int16_t(node1 + i)});
    }
    const std::vector<std::int16_t> standing = StandingCouples(st, written);
    std::vector<std::int16_t> joining;
    for (const CoupleWritten& w : written) {
        joining.insert(joining.end(), {w.node1, w.node2});
    }
    if (!ReplacementAccepted(c, !standing.empty(), ReplacedNotice(s, {}, standing, joining))) {
        return false;
    }
    c.journal.OpenStep();
    RemoveReplaced(c, {}, standing);
    int highest = 0;
    for (std::int64_t l : couples) {
        const auto k = std::int16_t(l);
        c.journal.JournalCouple(k);
        st.CoupleNode1[k] = s.DialogInts[0];
        st.CoupleNode2[k] = std::int16_t(s.DialogInts[0] + i);
        st.CoupleProp[k] = st.input.ActCoupleCsys;
        st.CoupleF1[k] = c.ActCoupleRefElem;
        st.CoupleF2[k] = c.ActCoupleProp;
        st.CoupleRot[k] = c.ActCoupleRot;
        st.CoupleGroup[k] = s.viewShared.ActEGroup[0];
        st.CoupleVisible[k] = 1;
        s.DialogInts[0] = std::int16_t(s.DialogInts[0] + i);
        c.DrawElement(2, k);
        highest = std::max(highest, int(k));
    }
    c.DialogInts3[0] = std::int16_t(start + (n - 1) * v);
    if (highest > st.CoupleCount) {
        st.CoupleCount = std::int16_t(highest);
    }
    std::int16_t& to = ActiveView(c).CoupleTo;
    to = std::max(to, std::int16_t(highest));
    st.ModelModified = 1;
    return true;
}

namespace {

// Node slot 0 at global point p, drawn as a marker.
void Marker(EditContext& c, const model::Vec3& p)
{
    model::ModelStore& st = c.st;
    st.NodeX[0] = p.X, st.NodeY[0] = p.Y, st.NodeZ[0] = p.Z;
    st.NodeVisible[0] = 1;
    c.DrawNode(0);
    st.NodeVisible[0] = 0;
}

// The nodes of an arc between GenNode1 and GenNode2; with `member`, the
// line element they are about to divide, whose loads its pieces on the arc
// cannot take are named at "Accept Changes", and whose first node gives the
// new nodes their group and group set entries.
bool ArcNodes(EditContext& c, std::int16_t firstAccept, std::int16_t centreMode, bool openStep,
              std::int16_t member = 0)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    const model::MdlSharedParams& sh = s.Interpreter().shared;
    const std::int16_t g1 = c.pick.GenNode1, g2 = c.pick.GenNode2;
    if (st.ElemNode1.InRange(0)) {
        st.ElemNode1[0] = g1;
        st.ElemNode2[0] = g2;
    }
    model::ArcRequest r;
    r.Node1 = g1, r.Node2 = g2;
    r.First = s.DialogInts[0], r.Last = s.DialogInts[1], r.Step = s.DialogInts2;
    r.Radius = sh.ArcRadius, r.AlignNode = sh.GenAlignNode, r.RotationDeg = sh.GenRotation;
    if (centreMode == 2) {
        // Only the centre: one point stands in for the labels.
        r.First = r.Last = 1, r.Step = 1;
    } else if (!NodesFit(c, {r.First, r.Last})) {
        return false;
    }
    model::AxisWork work;
    std::vector<model::ArcPoint> points;
    const model::ArcStatus status = model::ArcNodePoints(st, work, r, points);
    if (status != model::ArcStatus::Ok) {
        Tell(c, model::ArcStatusText(status));
        return false;
    }
    if (centreMode != 2) {
        std::vector<std::int64_t> labels;
        for (const model::ArcPoint& p : points) {
            labels.push_back(p.Label);
        }
        if (!NodesFree(c, labels)) {
            return false;
        }
    }
    for (const model::ArcPoint& p : points) {
        if (!PlaceHeld(c, p.Label, 0, {p.Position.X, p.Position.Y, p.Position.Z})) {
            return false;
        }
    }
    if (centreMode > 0) {
        const model::Vec3 p1 = model::NodePoint(st, g1), p2 = model::NodePoint(st, g2);
        const double dx = double(p2.X) - p1.X, dy = double(p2.Y) - p1.Y, dz = double(p2.Z) - p1.Z;
        const double half = std::sqrt(dx * dx + dy * dy + dz * dz) / 2;
        const double radius = r.Radius;
        const double d = half < radius ? std::sqrt(radius * radius - half * half) : 0.0;
        const model::Vec3 ex = work.DirCosMatrix.Row(1), ey = work.DirCosMatrix.Row(2);
        Marker(c, {float(p1.X + half * ex.X - d * ey.X), float(p1.Y + half * ex.Y - d * ey.Y),
                   float(p1.Z + half * ex.Z - d * ey.Z)});
        if (centreMode == 2) {
            return true;
        }
    }
    if (firstAccept == 0) {
        const model::Vec3 centre{st.NodeX[0], st.NodeY[0], st.NodeZ[0]};
        std::vector<model::Vec3> placed;
        for (const model::ArcPoint& p : points) {
            Marker(c, p.Position);
            placed.push_back(p.Position);
        }
        const std::string notice = member != 0 ? ArcSplitNotice(s, member, placed) : std::string();
        const common::Answer a =
            s.prompter.Ask(AcceptQuestion(notice), kAcceptTitle, common::Buttons::OkCancel,
                           common::Icon::None, common::Answer::Ok);
        c.pick.PickBusy = 0;
        if (centreMode > 0) {
            st.NodeX[0] = centre.X, st.NodeY[0] = centre.Y, st.NodeZ[0] = centre.Z;
        }
        if (a != common::Answer::Ok) {
            s.DialogInts[0] = 0;
            return false;
        }
        if (openStep) {
            c.journal.OpenStep();
        }
    }
    // Nodes that divide a member take its first node's group, and with
    // "Update Group SETs" its group set entries, as on the member's line.
    if (member != 0) {
        AskGroupSets(c);
    }
    GroupSetUpdate sets(c);
    const std::int16_t group =
        member != 0 ? st.NodeGroup[g1] : std::max<std::int16_t>(s.viewShared.ActEGroup[1], 0);
    for (const model::ArcPoint& p : points) {
        const std::int16_t l = p.Label;
        c.journal.JournalNode(l);
        st.NodeDefined[l] = -1;
        st.NodeGroup[l] = group;
        if (member != 0) {
            sets.Add(g1, 2, l);
        }
        st.NodeX[l] = p.Position.X, st.NodeY[l] = p.Position.Y, st.NodeZ[l] = p.Position.Z;
        st.NodeLocal(1, l) = p.Position.X, st.NodeLocal(2, l) = p.Position.Y,
                        st.NodeLocal(3, l) = p.Position.Z;
        st.NodeCsys[l] = 0;
        st.NodeVisible[l] = 1;
        c.DrawNode(l);
    }
    st.ModelModified = 1;
    return true;
}

bool NodesBetween(EditContext& c, std::int16_t mode, bool openStep, bool global, bool chain)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    std::int16_t& g1 = c.pick.GenNode1;
    std::int16_t& g2 = c.pick.GenNode2;
    c.UseElemDefaults = false;
    bool fromSecond = false, remote = false;
    const bool onElement = s.ItemNo > 0;
    if (!onElement) {
        if (g1 == g2 || !NodeLabel(st, g1) || !NodeLabel(st, g2)) {
            return false;
        }
        if (mode == 0) {
            remote = s.DialogReal != 0;
            if (!(remote ? s.ShowForm("frmNODON", "Node Between - Remote Ref")
                         : s.ShowForm("frmNODEGEN", "Node Generation"))) {
                return false;
            }
        } else {
            s.DialogReal = s.ScratchSingle;
        }
    } else {
        const int e = s.ItemNo;
        if (!GenerationLine(st, e)) {
            Tell(c, "Element " + std::to_string(e) + " is not a line element of the model");
            return false;
        }
        const std::int16_t n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
        const auto ref = std::int16_t(s.DialogReal);
        g1 = n1, g2 = n2;
        bool shown = true;
        if (ref == n1 || ref == n2) {
            fromSecond = ref == n2 && ref != n1;
            if (mode == 0) {
                shown = s.ShowForm("frmNODEGEN", "Node Generation");
            } else {
                s.DialogReal = s.ScratchSingle;
            }
        } else {
            remote = true;
            shown = s.ShowForm("frmNODON", "Node Between - Remote Ref");
        }
        if (!shown) {
            return false;
        }
        g1 = n1, g2 = n2;
    }
    if (s.DialogInts[0] == 0 || s.DialogReal == 0) {
        return false;
    }
    // The elements that chain the new nodes are asked for before any node is
    // made: a cancelled or refused element dialog leaves the model as it was.
    if (chain && !AskElementGeneration(c, 3)) {
        return false;
    }
    if (fromSecond) {
        c.GenDistance = s.DialogReal - c.GenDistance;
    }
    const float t = c.GenDistance / s.DialogReal;
    const int a = s.DialogInts[0], b = s.DialogInts[1], step = s.DialogInts2;
    int highest = std::max(a, b);
    if (c.ArcGeneration == 1 && !remote) {
        if (!ArcNodes(c, 0, 0, openStep, onElement ? std::int16_t(s.ItemNo) : std::int16_t(0)) ||
            s.DialogInts[0] == 0) {
            return false;
        }
    } else {
        int n = 0;
        if (a != b && (!StepsOf(c, a, b, step, n) || n < 0)) {
            if (n < 0) {
                Tell(c, "The increment " + std::to_string(step) + " does not lead from " + std::to_string(a) +
                            " to " + std::to_string(b));
            }
            return false;
        }
        std::vector<std::int64_t> labels;
        for (int k = 0; k <= n; ++k) {
            labels.push_back(std::int64_t(a) + std::int64_t(k) * (a == b ? 0 : step));
        }
        if (!NodesFit(c, labels) || !NodesFree(c, labels)) {
            return false;
        }
        // Interpolation runs in the first node's system; the points that must
        // lie on the straight line between the nodes are found globally.
        const std::int16_t csys = global ? std::int16_t(0) : st.NodeCsys[g1];
        auto endPoint = [&](std::int16_t node) {
            if (csys == 0) {
                return std::array<float, 3>{st.NodeX[node], st.NodeY[node], st.NodeZ[node]};
            }
            if (st.NodeCsys[node] == csys) {
                return std::array<float, 3>{st.NodeLocal(1, node), st.NodeLocal(2, node),
                                            st.NodeLocal(3, node)};
            }
            // A node described in another system is described in this one.
            model::AxisWork work;
            model::CsysPoint q{st.NodeX[node], st.NodeY[node], st.NodeZ[node], {}, 0};
            try {
                model::CsysTriadAxes(st, work, csys);
            } catch (const std::exception&) {
            }
            model::CoordToActive(st, work.AxisMatrix, csys, q);
            return q.Local;
        };
        const std::array<float, 3> p1 = endPoint(g1), p2 = endPoint(g2);
        const auto m = float(a == b ? 2.0 : double(b - a) / double(step) + 2.0);
        std::array<float, 3> delta{};
        for (std::size_t k = 0; k < 3; ++k) {
            delta[k] = (p2[k] - p1[k]) / m;
        }
        // Asked once the labels are known to be free (on an arc, the split
        // asks it).
        if (onElement) {
            AskGroupSets(c);
        }
        GroupSetUpdate sets(c);
        const std::int16_t group =
            onElement ? st.NodeGroup[g1] : std::max<std::int16_t>(s.viewShared.ActEGroup[1], 0);
        auto place = [&](std::int16_t l, std::array<float, 3> local) {
            model::Vec3 g;
            if (!ToGlobal(st, csys, local, g)) {
                g = {local[0], local[1], local[2]};
            }
            c.journal.JournalNode(l);
            st.NodeDefined[l] = -1;
            st.NodeGroup[l] = group;
            if (onElement) {
                sets.Add(g1, 2, l);
            }
            for (int k = 0; k < 3; ++k) {
                st.NodeLocal(k + 1, l) = local[std::size_t(k)];
            }
            st.NodeX[l] = g.X, st.NodeY[l] = g.Y, st.NodeZ[l] = g.Z;
            st.NodeCsys[l] = csys;
            st.NodeVisible[l] = 1;
            c.DrawNode(l);
        };
        auto point = [&](float f) {
            std::array<float, 3> q{};
            for (std::size_t k = 0; k < 3; ++k) {
                q[k] = p1[k] + f * delta[k];
            }
            return q;
        };
        // Every place is looked at before the first node is made (a distance
        // along the line may reach beyond the coordinates a model holds).
        if (a == b && !PlaceHeld(c, a, csys, point(t * 2))) {
            return false;
        }
        for (std::size_t k = 0; a != b && k < labels.size(); ++k) {
            if (!PlaceHeld(c, int(labels[k]), csys, point(float(k + 1)))) {
                return false;
            }
        }
        if (a == b) {
            if (openStep) {
                c.journal.OpenStep();
            }
            place(std::int16_t(a), point(t * 2));
        } else {
            for (std::size_t k = 0; k < labels.size(); ++k) {
                std::array<float, 3> q = point(float(k + 1));
                model::Vec3 g;
                if (!ToGlobal(st, csys, q, g)) {
                    g = {q[0], q[1], q[2]};
                }
                Marker(c, g);
            }
            const common::Answer answer = s.prompter.Ask(kAcceptText, kAcceptTitle, common::Buttons::OkCancel,
                                                         common::Icon::None, common::Answer::Ok);
            c.pick.PickBusy = 0;
            if (answer != common::Answer::Ok) {
                s.DialogInts[0] = 0;
                return false;
            }
            if (openStep) {
                c.journal.OpenStep();
            }
            for (std::size_t k = 0; k < labels.size(); ++k) {
                place(std::int16_t(labels[k]), point(float(k + 1)));
            }
        }
        st.ModelModified = 1;
    }
    RaiseNodeCount(c, highest);
    if (chain) {
        MakeLineElements(c, 3);
    }
    return true;
}

}  // namespace

void GenerateNodesBetween(EditContext& c, std::int16_t mode, bool chain)
{
    NodesBetween(c, mode, true, false, chain);
}

bool GenerateNodesInStep(EditContext& c, std::int16_t mode)
{
    return NodesBetween(c, mode, false, true);
}

bool NodeLabelsFit(EditContext& c, const std::vector<std::int64_t>& labels)
{
    return NodesFit(c, labels);
}

bool ElementLabelsFit(EditContext& c, const std::vector<std::int64_t>& labels)
{
    return LabelsFit(c, labels, "Element", c.st.MaxElems, c.st.ElemNode1.Hi());
}

bool GenerateArcNodes(EditContext& c, std::int16_t firstAccept, std::int16_t centreMode)
{
    return ArcNodes(c, firstAccept, centreMode, true);
}

bool GenerateArcNodesInStep(EditContext& c, std::int16_t firstAccept, std::int16_t centreMode)
{
    return ArcNodes(c, firstAccept, centreMode, false);
}

void GenerateNodeOnElement(EditContext& c)
{
    shell::Session& s = c.s;
    const model::ModelStore& st = c.st;
    const int e = s.ItemNo;
    if (e < 1 || e > st.ElementCount || !GenerationLine(st, e) || st.ElemNode1[e] == st.ElemNode2[e]) {
        Tell(c, "Element " + std::to_string(e) + " is not a line element of the model");
        return;
    }
    const int ref = int(s.DialogReal);
    if (ref < 1 || ref > st.NodeCount) {
        Tell(c, "No reference node is given for the new nodes");
        return;
    }
    c.pick.GenNode1 = st.ElemNode1[e];
    c.pick.GenNode2 = st.ElemNode2[e];
    if (NodesBetween(c, 0, true) && s.DialogInts[0] != 0) {
        GenerateLineElements(c, 1);
    }
}

void RegisterGeneration(const std::shared_ptr<EditContext>& c)
{
    shell::Neighbours& n = c->s.services;
    n.Operations["GenerateLineElements"] = [c] { GenerateLineElements(*c, 0); };
    n.Operations["GenerateCouples"] = [c] { GenerateCouples(*c); };
    n.Operations["GenerateNodesBetween"] = [c] { GenerateNodesBetween(*c, 0); };
    n.Operations["GenerateNodeOnElement"] = [c] { GenerateNodeOnElement(*c); };
    auto* view = dynamic_cast<views::ViewPickServices*>(&c->pick.Services());
    if (view == nullptr) {
        return;
    }
    view->Calls["GenerateNodesBetween"] = [c](const std::vector<int>& a) {
        GenerateNodesBetween(*c, std::int16_t(a.empty() ? 0 : a[0]), a.size() > 1 && a[1] != 0);
    };
    view->Calls["GenerateNodeOnElement"] = [c](const std::vector<int>&) { GenerateNodeOnElement(*c); };
}

}  // namespace edit
