// Generation and copy records of the model definition language: NARC (nodes
// on an arc), EGEN (a chain of line elements), ECOPY and ENCOPY (copies of
// line elements, the second with new nodes), SCOPY and SNCOPY (the same for
// elements with a node list) and SCCOPY (copies of couples).
//
// These records take their labels as written, also while a paste buffer is
// interpreted. A record whose new labels would pass a capacity is refused as
// a whole: labels are never cut back to the capacity, which would pile every
// further copy onto the last label.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/model/language/arc_generation.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/language/mdl_record_checks.h"
#include "app/model/language/mdl_records.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/model_store.h"
#include "common/errors.h"
#include "common/text.h"

namespace model {

using mdlcheck::NeedCode;
using mdlcheck::NeedNodeRef;
using mdlcheck::NeedReleaseCodes;

namespace {

constexpr std::int16_t kFirstGenerationListType = 30;
constexpr int kMaxGenerationListNodes = 10;

// Refuses the line unless the active defaults that a generated line element
// takes are usable, as an E line would require of them.
void NeedActiveLineDefaults(const MdlInterpreter& in)
{
    const InputState& a = in.store.input;
    NeedNodeRef(in, a.ActN3, "third node");
    NeedCode(in, a.ActGeom, -1, "geometric code");
    NeedCode(in, a.ActMat, 0, "material code");
    NeedCode(in, a.ActCon, 0, "CO value");
}

// What the copy records read from and write to an element label.
struct ElemItem {
    std::int16_t Node1 = 0, Node2 = 0, Type = 0, NodeCount = 0;
    std::array<std::int16_t, kMaxGenerationListNodes + 1> Nodes{};
    std::int16_t Geom = 0, Mat = 0, Taper = 0, RelZ = 0, RelY = 0;
    float Rot = 0;
};

struct NodeItem {
    MdlInterpreter::NodePlace Place;
    std::int16_t Group = 0;
};

struct CoupleItem {
    std::int16_t Node1 = 0, Node2 = 0, F1 = 0, Prop = 0, F2 = 0;
    float Rot = 0;
};

// The changes of one copy record, worked out label by label before any is
// made. Reads go through the plan, so a source label that an earlier copy of
// the same record has already overwritten reads as overwritten, exactly as
// copying straight into the store would; but a refused record changes nothing.
class CopyPlan {
public:
    explicit CopyPlan(const ModelStore& s) : s_(s) {}

    ElemItem Elem(int e) const
    {
        if (auto it = elems_.find(e); it != elems_.end()) {
            return it->second;
        }
        ElemItem r;
        r.Node1 = s_.ElemNode1[e];
        r.Node2 = s_.ElemNode2[e];
        r.Type = s_.ElemType[e];
        r.NodeCount = s_.ElemNodeCount[e];
        for (int j = 1; j <= kMaxGenerationListNodes; ++j) {
            r.Nodes[std::size_t(j)] = s_.ElemNodes(j, e);
        }
        r.Geom = s_.ElemGeom[e];
        r.Mat = s_.ElemMat[e];
        r.Taper = s_.ElemTaper[e];
        r.RelZ = s_.ElemRelZ[e];
        r.RelY = s_.ElemRelY[e];
        r.Rot = s_.ElemRot[e];
        return r;
    }
    void SetElem(int e, const ElemItem& item) { elems_[e] = item; }

    std::array<float, 3> Local(int n) const
    {
        if (auto it = nodes_.find(n); it != nodes_.end()) {
            const auto& l = it->second.Place.Local;
            return {l[0], l[1], l[2]};
        }
        return {s_.NodeLocal(1, n), s_.NodeLocal(2, n), s_.NodeLocal(3, n)};
    }
    std::int16_t NodeGroup(int n) const
    {
        if (auto it = nodes_.find(n); it != nodes_.end()) {
            return it->second.Group;
        }
        return s_.NodeGroup[n];
    }
    void SetNode(int n, const NodeItem& item) { nodes_[n] = item; }

    CoupleItem Couple(int c) const
    {
        if (auto it = couples_.find(c); it != couples_.end()) {
            return it->second;
        }
        return {s_.CoupleNode1[c], s_.CoupleNode2[c], s_.CoupleF1[c],
                s_.CoupleProp[c],  s_.CoupleF2[c],    s_.CoupleRot[c]};
    }
    void SetCouple(int c, const CoupleItem& item) { couples_[c] = item; }

    // Makes the planned changes: every item written is visible and takes the
    // active group; new nodes raise NodeCount.
    void Apply(MdlInterpreter& in) const
    {
        ModelStore& s = in.store;
        for (const auto& [e, r] : elems_) {
            // Another element standing on the label goes first; the fields
            // a copy leaves stay those of the label.
            in.TakeReplaced(
                LabelKind::Element, e,
                ElementPrintOf(r.Type, r.Node1, r.Node2,
                               std::vector<int>(r.Nodes.begin() + 1,
                                                r.Nodes.begin() + 1 + std::clamp<int>(r.NodeCount, 0, 10))),
                true);
            s.ElemNode1[e] = r.Node1;
            s.ElemNode2[e] = r.Node2;
            s.ElemCleared[e] = 0;
            s.ElemType[e] = r.Type;
            s.ElemNodeCount[e] = r.NodeCount;
            for (int j = 1; j <= kMaxGenerationListNodes; ++j) {
                s.ElemNodes(j, e) = r.Nodes[std::size_t(j)];
            }
            s.ElemGeom[e] = r.Geom;
            s.ElemMat[e] = r.Mat;
            s.ElemTaper[e] = r.Taper;
            s.ElemRelZ[e] = r.RelZ;
            s.ElemRelY[e] = r.RelY;
            s.ElemRot[e] = r.Rot;
            s.ElemGroup[e] = in.ActEGroup;
            s.ElemVisible[e] = 1;
        }
        for (const auto& [c, r] : couples_) {
            in.TakeReplaced(
                LabelKind::Couple, c,
                r.Node1 == 0 && r.Node2 == 0 ? ItemPrint{0} : ItemPrint{1.0f, float(r.Node1), float(r.Node2)},
                true);
            s.CoupleNode1[c] = r.Node1;
            s.CoupleNode2[c] = r.Node2;
            s.CoupleF1[c] = r.F1;
            s.CoupleProp[c] = r.Prop;
            s.CoupleF2[c] = r.F2;
            s.CoupleRot[c] = r.Rot;
            s.CoupleVisible[c] = 1;
            s.CoupleGroup[c] = in.ActEGroup;
        }
        for (const auto& [n, r] : nodes_) {
            in.StoreNode(std::int16_t(n), r.Place, r.Group);
        }
    }

private:
    const ModelStore& s_;
    std::map<int, ElemItem> elems_;
    std::map<int, NodeItem> nodes_;
    std::map<int, CoupleItem> couples_;
};

// Fields of ECOPY, ENCOPY, SCCOPY, SCOPY and SNCOPY after their defaults.
struct CopyFields {
    std::int32_t First = 1, Last = 1, Step = 1, Copies = 1, FirstNew = 1, NodeField = 1;
    float Inc[3] = {0, 0, 0};
};

CopyFields ReadCopyFields(const MdlInterpreter& in, bool couples, bool newNodes)
{
    const ModelStore& s = in.store;
    const int capacity = couples ? s.MaxCouples : s.MaxElems;
    const char* kind = couples ? "couple" : "element";
    CopyFields f;
    f.First = in.Whole(1);
    if (f.First < 1) {
        f.First = 1;
    }
    f.Last = in.Whole(2);
    if (f.Last > capacity) {
        in.Fail(std::string("last ") + kind + " " + std::to_string(f.Last) + " is above the " + kind +
                " capacity " + std::to_string(capacity));
    }
    if (f.Last < 1) {
        f.Last = f.First;
    }
    if (f.Last >= f.First && f.Last > capacity) {
        in.Fail(std::string("source ") + kind + " " + std::to_string(f.Last) + " is above the " + kind +
                " capacity " + std::to_string(capacity));
    }
    f.Step = in.Whole(3);
    if (f.Step < 1) {
        f.Step = 1;
    }
    f.Copies = in.Whole(4);
    if (f.Copies < 0) {
        f.Copies = 1;
    }
    f.FirstNew = in.Whole(5);
    if (f.FirstNew < 1) {
        f.FirstNew = std::int32_t(couples ? s.CoupleCount : s.ElementCount) + 1;
    }
    if (f.FirstNew > capacity) {
        in.Fail(std::string("first new ") + kind + " " + std::to_string(f.FirstNew) + " is above the " +
                kind + " capacity " + std::to_string(capacity));
    }
    f.NodeField = in.Whole(6);
    if (f.NodeField < 1) {
        f.NodeField = newNodes ? std::int32_t(s.NodeCount) + 1 : 1;
    }
    if (newNodes) {
        for (int k = 0; k < 3; ++k) {
            f.Inc[k] = in.Given(k + 7) ? in.Field(k + 7) : 0.0f;
        }
    }
    return f;
}

// The lowest node label the source range uses, from NodeCount down: the end
// nodes of its line elements (lists false) or the list nodes of its elements
// with a node list (lists true). Labels below 1 name no node and do not count.
std::int32_t LowestSourceNode(const ModelStore& s, const CopyFields& f, bool lists)
{
    std::int32_t lowest = s.NodeCount;
    for (std::int32_t i = f.First; i <= f.Last; i += f.Step) {
        if (lists) {
            if (s.ElemType[i] < kFirstGenerationListType) {
                continue;
            }
            const int count = std::clamp<int>(s.ElemNodeCount[i], 0, kMaxGenerationListNodes);
            for (int j = 1; j <= count; ++j) {
                if (s.ElemNodes(j, i) >= 1) {
                    lowest = std::min<std::int32_t>(lowest, s.ElemNodes(j, i));
                }
            }
        } else if (s.ElemNode1[i] != s.ElemNode2[i]) {
            for (const std::int32_t n : {std::int32_t(s.ElemNode1[i]), std::int32_t(s.ElemNode2[i])}) {
                if (n >= 1) {
                    lowest = std::min(lowest, n);
                }
            }
        }
    }
    return lowest;
}

// Node m of the source moved on by `shift` labels. Labels below 1 name no
// node and stay. A new node gets the source node's local coordinates plus
// the copy's increments, read in the active system, and the source's group.
std::int16_t CopyNode(MdlInterpreter& in, CopyPlan& plan, std::int32_t m, std::int32_t shift, bool newNodes,
                      const CopyFields& f, int copy)
{
    if (m < 1) {
        return std::int16_t(m);
    }
    const std::int32_t target = m + shift;
    if (!newNodes) {
        NeedNodeRef(in, target);
        return std::int16_t(target);
    }
    in.NeedNewNode(target);
    const std::array<float, 3> l = plan.Local(m);
    NodeItem item;
    item.Place = in.PlaceNode(in.store.input.ActCsys, l[0] + f.Inc[0] * float(copy),
                              l[1] + f.Inc[1] * float(copy), l[2] + f.Inc[2] * float(copy));
    item.Group = plan.NodeGroup(m);
    plan.SetNode(target, item);
    return std::int16_t(target);
}

enum class CopyKind { LineElements, ListElements, Couples };

// The copy loop shared by the five copy records: copy k of source label i
// goes to label t with node labels shifted by k * delta; every source label,
// also an empty one, uses up its target label.
void RunCopies(MdlInterpreter& in, CopyKind kind, bool newNodes)
{
    ModelStore& s = in.store;
    const bool couples = kind == CopyKind::Couples;
    const CopyFields f = ReadCopyFields(in, couples, newNodes);

    std::int32_t delta = f.NodeField;
    if (newNodes) {
        delta = f.NodeField - LowestSourceNode(s, f, kind == CopyKind::ListElements);
        if (delta == 0) {
            in.Fail("the first new node is the lowest source node: the copies would move the source nodes");
        }
    }

    CopyPlan plan(s);
    std::int32_t t = f.FirstNew;
    for (int k = 1; k <= f.Copies; ++k) {
        const std::int32_t shift = std::int32_t(k) * delta;
        for (std::int32_t i = f.First; i <= f.Last; i += f.Step) {
            if (couples) {
                in.NeedNewCouple(t);
                if (!s.CoupleGroup.InRange(t)) {
                    in.Fail("couple " + std::to_string(t) + " is beyond the couple group table");
                }
            } else {
                in.NeedNewElem(t);
            }

            if (kind == CopyKind::Couples) {
                const CoupleItem src = plan.Couple(i);
                // A label without a couple gives no copy.
                if (src.Node1 != 0 || src.Node2 != 0) {
                    CoupleItem c = src;
                    c.Node1 = CopyNode(in, plan, src.Node1, shift, false, f, k);
                    c.Node2 = CopyNode(in, plan, src.Node2, shift, false, f, k);
                    plan.SetCouple(t, c);
                }
            } else if (kind == CopyKind::LineElements) {
                const ElemItem src = plan.Elem(i);
                if (src.Node1 != src.Node2) {
                    // Third node, line type, CO value, bend radius, offsets and
                    // pipe parameters are the target label's own.
                    ElemItem e = plan.Elem(t);
                    e.Type = 0;
                    e.Node1 = CopyNode(in, plan, src.Node1, shift, newNodes, f, k);
                    e.Node2 = CopyNode(in, plan, src.Node2, shift, newNodes, f, k);
                    e.Geom = src.Geom;
                    e.Mat = src.Mat;
                    e.Taper = src.Taper;
                    e.Rot = src.Rot;
                    e.RelZ = src.RelZ;
                    e.RelY = src.RelY;
                    // A cable's or a rigid link's codes, copied onto a label
                    // of another type, may be ones its member cannot take.
                    NeedReleaseCodes(in, t, s.BeamType[t], e.Geom, e.RelZ, e.RelY);
                    plan.SetElem(t, e);
                }
            } else {
                const ElemItem src = plan.Elem(i);
                if (src.Type >= kFirstGenerationListType) {
                    if (src.NodeCount < 0 || src.NodeCount > kMaxGenerationListNodes) {
                        in.Fail("element " + std::to_string(i) + " has " + std::to_string(src.NodeCount) +
                                " nodes");
                    }
                    // The real value and CO value stay the target label's own.
                    ElemItem e = plan.Elem(t);
                    e.Type = src.Type;
                    e.NodeCount = src.NodeCount;
                    e.Nodes = {};
                    for (int j = 1; j <= src.NodeCount; ++j) {
                        e.Nodes[std::size_t(j)] =
                            CopyNode(in, plan, src.Nodes[std::size_t(j)], shift, newNodes, f, k);
                    }
                    e.Node1 = 0;
                    e.Node2 = 0;
                    e.Geom = src.Geom;
                    e.Mat = src.Mat;
                    e.Taper = src.Taper;
                    e.Rot = src.Rot;
                    e.RelZ = src.RelZ;
                    e.RelY = src.RelY;
                    plan.SetElem(t, e);
                }
            }
            ++t;
        }
    }

    plan.Apply(in);
    const auto highest = std::int16_t(t - 1);
    if (couples) {
        in.RaiseCoupleCount(highest);
    } else {
        in.RaiseElemCount(highest);
    }
    in.shared.CopyCount = std::int16_t(f.Copies);
    in.shared.ItemNo = std::int16_t(std::min<std::int32_t>(t, 32767));
    if (newNodes) {
        in.shared.CopyIncX = f.Inc[0];
        in.shared.CopyIncY = f.Inc[1];
        in.shared.CopyIncZ = f.Inc[2];
    }
}

}  // namespace

void CmdNARC(MdlInterpreter& in)
{
    const ModelStore& s = in.store;
    const std::int16_t node1 = in.Whole(1);
    if (node1 < 1) {
        in.Skip("the arc has no first end node");
    }
    const std::int16_t node2 = in.Whole(2);
    if (node2 == node1) {
        in.Skip("the two end nodes of the arc are the same");
    }
    if (node2 < 1) {
        in.Fail("the arc has no second end node");
    }
    std::int16_t first = in.Whole(3);
    std::int16_t last = in.Whole(4);
    if (last > s.MaxNodes) {
        in.Skip("last new node " + std::to_string(last) + " is above the node capacity " +
                std::to_string(s.MaxNodes));
    }
    std::int16_t step = in.Whole(5);
    if (!in.Given(6)) {
        in.Fail("the arc has no radius");
    }
    const float radius = in.Field(6);
    std::int16_t align = in.Whole(7);
    if (align < 1) {
        align = 0;
    }
    // A written angle, negative ones included, fixes the plane; only a field
    // left out leaves the plane to the alignment node.
    const float rotation = in.Given(8) ? in.Field(8) : 0.0f;

    if (first < 1) {
        if (s.NodeCount >= s.MaxNodes) {
            in.Fail("the node table is full");
        }
        first = std::int16_t(s.NodeCount + 1);
    }
    if (last < 1) {
        last = first;
    }
    if (step < 1) {
        step = 1;
    }
    in.NeedNewNode(first);
    if (last < first) {
        in.Fail("last new node " + std::to_string(last) + " is below the first " + std::to_string(first));
    }
    NeedNodeRef(in, node1, "first end node");
    NeedNodeRef(in, node2, "second end node");
    NeedNodeRef(in, align, "alignment node");

    const MdlSharedParams before = in.shared;
    MdlSharedParams& p = in.shared;
    p.GenNode1 = node1;
    p.GenNode2 = node2;
    p.DialogInts[0] = first;
    p.DialogInts[1] = last;
    p.DialogInts2 = step;
    p.ArcRadius = radius;
    p.GenAlignNode = align;
    p.GenRotation = rotation;
    ArcStatus status = ArcStatus::Ok;
    try {
        status = GenerateArcNodes(in);
    } catch (...) {
        in.shared = before;
        throw;
    }
    if (status != ArcStatus::Ok) {
        in.shared = before;
        in.Fail(ArcStatusText(status));
    }
    in.RaiseNodeCount(last);
}

void CmdEGEN(MdlInterpreter& in)
{
    ModelStore& s = in.store;
    const InputState& a = s.input;
    const std::int32_t nodeA = in.Whole(1);
    if (nodeA < 1) {
        in.Skip("the chain has no first node");
    }
    const std::int32_t nodeB = in.Whole(2);
    if (nodeB < 1 || nodeB == nodeA) {
        in.Skip("the chain has no last node apart from its first");
    }
    std::int32_t nodeStep = in.Whole(3);
    if (nodeStep < 1) {
        nodeStep = 1;
    }
    std::int32_t e0 = in.Whole(4);
    if (e0 < 1) {
        e0 = std::int32_t(s.ElementCount) + 1;
    }
    std::int32_t elemStep = in.Whole(5);
    if (elemStep < 1) {
        elemStep = 1;
    }

    // The last label follows from the chain's length, rounded halves to
    // even, so the chain may stop short of the last node or pass it.
    const double lastExact =
        ((double(nodeB) - double(nodeA)) / double(nodeStep) - 1.0) * double(elemStep) + double(e0);
    std::int32_t eL = 0;
    try {
        eL = common::CLng(lastExact);
    } catch (const common::OverflowError&) {
        in.Fail("the chain's last element is beyond the element capacity");
    }
    if (eL > s.MaxElems) {
        in.Fail("last element " + std::to_string(eL) + " is above the element capacity " +
                std::to_string(s.MaxElems));
    }
    if (eL < e0) {
        in.Fail("the chain from node " + std::to_string(nodeA) + " to node " + std::to_string(nodeB) +
                " holds no element");
    }
    in.NeedNewElem(e0);
    const std::int32_t elements = (eL - e0) / elemStep + 1;
    NeedNodeRef(in, nodeA, "first node");
    const std::int64_t lastNode = std::int64_t(nodeA) + std::int64_t(elements) * nodeStep;
    if (lastNode > s.MaxNodes) {
        in.Fail("the chain's last node " + std::to_string(lastNode) + " is above the node capacity " +
                std::to_string(s.MaxNodes));
    }
    NeedActiveLineDefaults(in);
    NeedReleaseCodes(in, e0, a.ActType, a.ActGeom, a.ActRelZ, a.ActRelY);

    std::int32_t m = nodeA;
    for (std::int32_t e = e0; e <= eL; e += elemStep) {
        in.TakeReplaced(LabelKind::Element, e, ElementPrintOf(0, m, m + nodeStep), true);
        s.ElemNode1[e] = std::int16_t(m);
        s.ElemNode2[e] = std::int16_t(m + nodeStep);
        s.ElemCleared[e] = 0;
        s.ElemNode3[e] = a.ActN3;
        s.ElemType[e] = 0;
        s.BeamType[e] = a.ActType;
        s.ElemCon[e] = a.ActCon;
        s.ElemGeom[e] = a.ActGeom;
        s.ElemTaper[e] = 0;
        s.ElemMat[e] = a.ActMat;
        s.ElemRot[e] = a.ActRot;
        s.ElemRelY[e] = a.ActRelY;
        s.ElemRelZ[e] = a.ActRelZ;
        s.ElemGroup[e] = in.ActEGroup;
        s.ElemVisible[e] = 1;
        m += nodeStep;
    }
    in.RaiseElemCount(std::int16_t(eL));
}

void CmdECOPY(MdlInterpreter& in, int couples, int newNodes)
{
    RunCopies(in, couples == 1 ? CopyKind::Couples : CopyKind::LineElements, couples != 1 && newNodes == 1);
}

void CmdSCOPY(MdlInterpreter& in, int newNodes)
{
    RunCopies(in, CopyKind::ListElements, newNodes == 1);
}

}  // namespace model
