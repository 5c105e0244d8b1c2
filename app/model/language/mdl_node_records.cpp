// Node, coordinate-system and restraint records of the model definition
// language: N, NR, NGEN, NCOPY, NTRANS, NCORDCON, CSYS, REST, RESTCOPY.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/model/language/mdl_interpreter.h"
#include "app/model/language/mdl_records.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/node_transform.h"
#include "app/model/store/restraints.h"
#include "common/errors.h"
#include "common/text.h"

namespace model {

namespace {

// The nodes a range or group record acts on: with `first` below `groupBelow`
// every existing node of group -first, otherwise the existing nodes first,
// first + step, ... up to last. Labels that hold no node are passed over, so
// that no empty slot is given coordinates.
std::vector<std::int16_t> SelectNodes(const ModelStore& store, int first, int last, int step, int groupBelow)
{
    std::vector<std::int16_t> nodes;
    if (first < groupBelow) {
        const int group = -first;
        for (int n = 1; n <= store.NodeCount; ++n) {
            if (store.NodeDefined[n] != 0 && store.NodeGroup[n] == group) {
                nodes.push_back(std::int16_t(n));
            }
        }
        return nodes;
    }
    const int top = std::min<int>(last, store.NodeCount);
    for (int n = std::max(first, 1); n <= top; n += step) {
        if (store.NodeDefined[n] != 0) {
            nodes.push_back(std::int16_t(n));
        }
    }
    return nodes;
}

// Refuses the line unless points can be placed in system s: a valid number
// and, for a system defined by three nodes, defining nodes inside the table.
void NeedPlaceable(MdlInterpreter& in, std::int16_t s)
{
    (void)in.PlaceNode(s, 0, 0, 0);
}

}  // namespace

// ---- N, NR ----------------------------------------------------------------------

void CmdN(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    InputState& a = store.input;
    int n = in.MergeLabel(in.LabelField(1), in.MergeNodeOffset);
    // A typed label below 0 is a slip, never the next free label (0 is).
    if ((in.TypedEntry || in.TextEntry) && in.Given(1) && n < 0) {
        in.Fail("label " + in.WrittenFieldText(1) + " is below 0");
    }
    if (n < 1) {
        n = store.NodeCount + 1;
    }
    in.NeedNewNode(n);
    const float c1 = in.Given(2) ? in.Field(2) : a.CmdInputX;
    const float c2 = in.Given(3) ? in.Field(3) : a.CmdInputY;
    const float c3 = in.Given(4) ? in.Field(4) : a.CmdInputZ;
    const std::int16_t s = in.Given(5) ? in.Whole(5) : a.ActCsys;
    const MdlInterpreter::NodePlace p = in.PlaceNode(s, c1, c2, c3);

    in.StoreNode(std::int16_t(n), p, in.ActNGroup);
    a.CmdInputX = p.Local[0];
    a.CmdInputY = p.Local[1];
    a.CmdInputZ = p.Local[2];
    // A node given in a system makes that system active for what follows.
    a.ActCsys = s;
    in.CurNode = std::int16_t(n);
}

void CmdNR(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    InputState& a = store.input;
    int n = in.MergeLabel(in.Whole(1), in.MergeNodeOffset);
    if (n > store.MaxNodes) {
        in.NeedNewNode(n);
    }
    if (n < 1) {
        n = store.NodeCount + 1;
    }
    in.NeedNewNode(n);
    const float c1 = a.CmdInputX + (in.Given(2) ? in.Field(2) : 0.0f);
    const float c2 = a.CmdInputY + (in.Given(3) ? in.Field(3) : 0.0f);
    const float c3 = a.CmdInputZ + (in.Given(4) ? in.Field(4) : 0.0f);
    const MdlInterpreter::NodePlace p = in.PlaceNode(a.ActCsys, c1, c2, c3);

    in.StoreNode(std::int16_t(n), p, in.ActNGroup);
    a.CmdInputX = p.Local[0];
    a.CmdInputY = p.Local[1];
    a.CmdInputZ = p.Local[2];
    in.CurNode = std::int16_t(n);
}

// ---- NGEN -------------------------------------------------------------------------

void CmdNGEN(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    const std::int16_t p = in.Whole(1);
    if (p < 1) {
        return;
    }
    const std::int16_t q = in.Whole(2);
    if (q == p) {
        return;
    }
    int last = in.Whole(4);
    if (last > store.MaxNodes) {
        in.NeedNewNode(last);
    }
    int first = in.Whole(3);
    if (first < 1) {
        first = store.NodeCount + 1;
    }
    if (last < 1) {
        last = first;
    }
    int step = in.Whole(5);
    if (step < 1) {
        step = 1;
    }
    in.NeedNodeIndex(p, "end node");
    in.NeedNodeIndex(q, "end node");
    in.NeedNewNode(last);
    const std::int16_t csys = store.input.ActCsys;
    NeedPlaceable(in, csys);

    // q intervals: the new nodes and one more; steps from the two end nodes'
    // stored local coordinates, whatever their systems.
    const double intervals = double(last - first) / double(step) + 2.0;
    float d[3] = {0, 0, 0};
    for (int k = 1; k <= 3; ++k) {
        const float span = store.NodeLocal(k, q) - store.NodeLocal(k, p);
        d[k - 1] = intervals != 0 ? float(double(span) / intervals) : 0.0f;
    }
    int j = 1;
    for (int m = first; m <= last; m += step, ++j) {
        const float c1 = store.NodeLocal(1, p) + float(j) * d[0];
        const float c2 = store.NodeLocal(2, p) + float(j) * d[1];
        const float c3 = store.NodeLocal(3, p) + float(j) * d[2];
        in.StoreNode(std::int16_t(m), in.PlaceNode(csys, c1, c2, c3), in.ActNGroup);
    }
    in.RaiseNodeCount(std::int16_t(last));

    MdlSharedParams& sh = in.shared;
    sh.GenNode1 = p;
    sh.GenNode2 = q;
    sh.DialogInts = {std::int16_t(first), std::int16_t(last)};
    sh.DialogInts2 = std::int16_t(step);
    sh.CopyIncX = d[0];
    sh.CopyIncY = d[1];
    sh.CopyIncZ = d[2];
}

// ---- NCOPY ------------------------------------------------------------------------

void CmdNCOPY(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    int a = in.Whole(1);
    if (a < 1) {
        a = in.CurNode;
    }
    int b = in.Whole(2);
    if (b < 1) {
        b = a;
    }
    int step = in.Whole(3);
    if (step < 1) {
        step = 1;
    }
    int copies = in.Whole(4);
    if (copies < 1) {
        copies = 1;
    }
    int first = in.Whole(5);
    if (first < 1) {
        first = store.NodeCount + 1;
    }
    const float d[3] = {in.Given(6) ? in.Field(6) : 0.0f, in.Given(7) ? in.Field(7) : 0.0f,
                        in.Given(8) ? in.Field(8) : 0.0f};
    in.NeedNodeIndex(a, "first node");
    in.NeedNodeIndex(b, "last node");

    // Only the nodes that exist are copied: an empty label of the source
    // range makes no node in any copy.
    std::vector<int> sources;
    for (int s = a; s <= b; s += step) {
        if (s >= 1 && store.NodeDefined[s] != 0) {
            sources.push_back(s);
        }
    }
    const int shift = first - a;  // label shift per copy
    if (sources.empty()) {
        return;
    }
    // Labels move linearly with the copy number: the extremes lie in the
    // first or the last copy.
    for (int i : {1, copies}) {
        const int lo = sources.front() + i * shift;
        const int hi = sources.back() + i * shift;
        if (lo < 1 || hi > store.MaxNodes) {
            in.Fail("copy " + std::to_string(i) + " would take node labels " + std::to_string(lo) + " to " +
                    std::to_string(hi) + ", outside 1 to the node capacity " +
                    std::to_string(store.MaxNodes));
        }
    }
    const std::int16_t csys = store.input.ActCsys;
    NeedPlaceable(in, csys);

    // Each copy takes the copy just made as its source.
    int highest = 0;
    for (int i = 1; i <= copies; ++i) {
        for (int s : sources) {
            const int from = s + (i - 1) * shift;
            const int to = s + i * shift;
            const float c1 = store.NodeLocal(1, from) + d[0];
            const float c2 = store.NodeLocal(2, from) + d[1];
            const float c3 = store.NodeLocal(3, from) + d[2];
            in.StoreNode(std::int16_t(to), in.PlaceNode(csys, c1, c2, c3), in.ActNGroup);
            highest = std::max(highest, to);
        }
    }
    in.RaiseNodeCount(std::int16_t(highest));

    auto clamp16 = [](int v) { return std::int16_t(std::clamp(v, -32768, 32767)); };
    MdlSharedParams& sh = in.shared;
    sh.GenNode1 = clamp16(a + copies * shift);
    sh.GenNode2 = clamp16(b + copies * shift);
    sh.CopyCount = std::int16_t(copies);
    sh.CopyIncX = d[0];
    sh.CopyIncY = d[1];
    sh.CopyIncZ = d[2];
}

// ---- NTRANS -----------------------------------------------------------------------

void CmdNTRANS(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    const int first = in.Whole(1);
    int last = in.Whole(2);
    if (last < 1) {
        last = first;
    }
    int step = in.Whole(3);
    if (step < 1) {
        step = 1;
    }
    auto value = [&](int k) { return in.Given(k) ? in.Field(k) : 0.0f; };
    const float t[3] = {value(4), value(5), value(6)};
    const float rot[3] = {value(7), value(8), value(9)};
    const float centre = value(10);

    // The centre is taken once, before any node moves, so that a centre node
    // inside the range does not shift the centre for the nodes after it.
    NodeTransform rule;
    rule.Translate = {t[0], t[1], t[2]};
    rule.Rotate = {rot[0], rot[1], rot[2]};
    for (int i = 0; i < 3; ++i) {
        rule.Scale[std::size_t(i)] = store.input.ScaleFactors[i + 1];
    }
    if (centre != 0) {
        std::int16_t c = 0;
        try {
            c = common::CInt(double(centre));
        } catch (const common::OverflowError&) {
            in.Fail("field 10 is outside the whole-number range");
        }
        in.NeedNodeIndex(c, "centre node");
        TakeOrigin(store, rule, c);
    }

    const std::vector<std::int16_t> nodes = SelectNodes(store, first, last, step, 0);
    for (std::int16_t n : nodes) {
        NeedPlaceable(in, store.NodeCsys[n]);
    }

    MdlSharedParams& sh = in.shared;
    sh.TranslateX = t[0];
    sh.TranslateY = t[1];
    sh.TranslateZ = t[2];
    sh.RotateX = rot[0];
    sh.RotateY = rot[1];
    sh.RotateZ = rot[2];
    sh.ScratchSingle = centre;
    sh.DialogReal = 1.0f;
    sh.AcceptFlag = 1;

    // The moves are not recorded in the undo journal.
    for (std::int16_t n : nodes) {
        const std::array<float, 3> moved =
            TransformLocal(store, rule, store.NodeCsys[n],
                           {store.NodeLocal(1, n), store.NodeLocal(2, n), store.NodeLocal(3, n)});
        const MdlInterpreter::NodePlace p = in.PlaceNode(store.NodeCsys[n], moved[0], moved[1], moved[2]);
        for (int k = 1; k <= 3; ++k) {
            store.NodeLocal(k, n) = p.Local[k - 1];
        }
        store.NodeX[n] = p.X;
        store.NodeY[n] = p.Y;
        store.NodeZ[n] = p.Z;
        in.RedrawItem(MdlRedraw::Node, n);
    }
}

// ---- NCORDCON ---------------------------------------------------------------------

void CmdNCORDCON(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    const int first = in.Whole(1);
    std::vector<std::int16_t> nodes;
    if (first < 1) {
        nodes = SelectNodes(store, first, 0, 1, 1);
    } else {
        int last = in.Whole(2);
        if (last < 1) {
            last = first;
        }
        int step = in.Whole(3);
        if (step < 1) {
            step = 1;
        }
        nodes = SelectNodes(store, first, last, step, 1);
    }
    const std::int16_t s = store.input.ActCsys;
    in.NeedCsys(s);
    in.shared.AcceptFlag = 1;

    AxesStatus axes = AxesStatus::Ok;
    try {
        axes = CsysTriadAxes(store, in.axes, s);
    } catch (const std::out_of_range&) {
        in.Fail("coordinate system " + std::to_string(s) + " is defined by nodes outside the node table");
    }
    if (axes != AxesStatus::Ok) {
        in.Fail("coordinate system " + std::to_string(s) +
                " has no axes: its defining nodes coincide or lie on a line");
    }

    // A node that cannot be described leaves every node of the line as it was.
    struct Saved {
        std::int16_t n, csys;
        float local[3], x, y, z;
    };
    std::vector<Saved> saved;
    saved.reserve(nodes.size());
    for (std::int16_t n : nodes) {
        saved.push_back({n,
                         store.NodeCsys[n],
                         {store.NodeLocal(1, n), store.NodeLocal(2, n), store.NodeLocal(3, n)},
                         store.NodeX[n],
                         store.NodeY[n],
                         store.NodeZ[n]});
    }
    for (std::int16_t n : nodes) {
        if (CoordToActive(store, in.axes, n) == ConvertStatus::Fault) {
            for (const Saved& v : saved) {
                store.NodeCsys[v.n] = v.csys;
                for (int k = 1; k <= 3; ++k) {
                    store.NodeLocal(k, v.n) = v.local[k - 1];
                }
                store.NodeX[v.n] = v.x;
                store.NodeY[v.n] = v.y;
                store.NodeZ[v.n] = v.z;
            }
            in.Fail("node " + std::to_string(n) + " cannot be described in coordinate system " +
                    std::to_string(s));
        }
    }
}

// ---- CSYS -------------------------------------------------------------------------

void CmdCSYS(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    const std::int16_t n = in.Whole(1);
    in.NeedCsys(n);
    // The kind is stored as written.
    store.CoordSysTable(n, 0) = in.Field(2);
    for (int j = 1; j <= 9; ++j) {
        store.CoordSysTable(n, j) = in.Given(j + 2) ? in.Field(j + 2) : 0.0f;
    }
    if (store.CoordSysTable(n, 9) != -1.0f) {
        store.CoordSysTable(n, 9) = 1.0f;
    }
}

// ---- REST, RESTCOPY ---------------------------------------------------------------

void CmdREST(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    // A restraint on no node is no restraint: refused, never passed over.
    if (in.Whole(1) < 1) {
        in.Fail("field 1 names no node: a restraint is on a node from 1");
    }
    const std::int16_t node = in.MergeLabel(in.Whole(1), in.MergeNodeOffset);
    in.NeedNewNode(node);
    // Each code is 0 or 1 (the record's table refuses any other).
    std::array<std::int16_t, 7> codes{};
    for (int k = 1; k <= 6; ++k) {
        codes[std::size_t(k)] = in.Given(k + 1) ? in.Whole(k + 1) : std::int16_t(0);
    }
    // A restraint holds at least one direction: one with none would be
    // saved as a fault of the model.
    if (!HoldsADirection(codes)) {
        in.Fail("fields 2 to 7 give no direction: a restraint holds at least one");
    }

    const std::int16_t entry = SetRestraintEntry(store, node, codes);
    if (entry == 0) {
        in.Fail("the restraint table is full (" + std::to_string(RestraintBound(store)) + " entries)");
    }
    if (store.NodeDefined[node] == 0) {
        in.NameNodeDefinedLater(node);
    }
    in.shared.RestInput = codes;
    in.RedrawItem(MdlRedraw::Restraint, entry);
}

void CmdRESTCOPY(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    const std::int16_t source = in.Whole(1);
    const int first = in.Whole(2);
    if (first < 1) {
        return;
    }
    int last = in.Whole(3);
    if (last < 1) {
        last = first;
    }
    int step = in.Whole(4);
    if (step < 1) {
        step = 1;
    }
    // Of several entries of the source node, the last one is copied.
    int from = 0;
    for (int r = 1; r <= store.RestCount; ++r) {
        if (store.RestNode[r] == source) {
            from = r;
        }
    }
    if (from == 0 || last < first) {
        return;
    }
    const int targets = (last - first) / step + 1;
    const int lastTarget = first + (targets - 1) * step;
    in.NeedNewNode(lastTarget);
    if (store.RestCount + targets > RestraintBound(store)) {
        in.Fail("the restraint table is full (" + std::to_string(RestraintBound(store)) + " entries)");
    }
    for (int p = first; p <= last; p += step) {
        const int r = store.RestCount + 1;
        store.RestNode[r] = std::int16_t(p);
        for (int k = 1; k <= 6; ++k) {
            store.RestCodes(k, r) = store.RestCodes(k, from);
        }
        store.RestCount = std::int16_t(r);
        in.RedrawItem(MdlRedraw::Restraint, std::int16_t(r));
    }
}

}  // namespace model
