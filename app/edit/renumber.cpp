/*
 * Closes up gaps in a model's node or element labels, changing the store in place and carrying the
 * references along. For nodes it marks the labels in use, counts the unused ones into a shift per
 * label and applies that shift to references and node data. For elements it builds tables from old
 * to new label and back, and also rebuilds the offset and pipe record files. Both check the range
 * and, where a label map is kept, read it before the store changes, so a refusal leaves the model
 * as it was. The composed map is written once the new labels stand, and the outcome carries
 * messages and the old-to-new table to the caller.
 */
#include "app/edit/renumber.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "app/edit/renumber_maps.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/store_records.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/text.h"

namespace edit {

namespace {

using model::ModelStore;

// The label of a node-defined coordinate system's defining value.
int RoundedLabel(float v)
{
    // Zero is no label, so the callers' range tests skip such a value; testing before the
    // conversion also keeps an infinite or huge float from reaching the cast to int.
    if (!std::isfinite(v) || std::fabs(v) > 40000.0f) {
        return 0;
    }
    // A half goes to the even neighbour: 12.5 gives 12, 13.5 gives 14.
    return int(common::RoundHalfEven(double(v)));
}

bool NodeDefinedSystem(const ModelStore& s, int system)
{
    // The marker is compared exactly; -1 is a value a float holds without rounding.
    return s.CoordSysTable(system, 9) == -1.0f;
}

// The existing map to compose with, read before anything changes so that a
// map that cannot be read stops the renumbering rather than losing the
// labels the dependent files hold.
struct PendingMap {
    std::string path;
    LabelMap base;
    // Whether the map file was there when OpenMap looked. WriteMap reports a newly started map
    // through mapStarted only when it was not.
    bool existed = false;
};

// An empty result has two meanings: no map is wanted (flag off, or merge mode -1), or the existing
// one could not be read. The second also sets out.refused, which the caller must test before it
// changes the store.
std::optional<PendingMap> OpenMap(const ModelStore& s, const RenumberEnv& env, bool flag, const char* ext,
                                  std::int32_t highest, RenumberOutcome& out)
{
    if (!flag || env.mergeMode == -1) {
        return std::nullopt;
    }
    PendingMap m;
    m.path = common::ModelFile(s.ModelPath, ext);
    m.existed = common::FileExistsNoCase(m.path);
    try {
        m.base = StartingMap(m.path, highest);
    } catch (const std::exception& e) {
        out.refused = true;
        out.messages.push_back(std::string(e.what()) +
                               "\r\rThe renumbering map cannot be read: nothing was renumbered.");
        return std::nullopt;
    }
    return m;
}

void WriteMap(const PendingMap& m, const std::function<int(int)>& step, std::int32_t count,
              const RenumberEnv& env, RenumberOutcome& out)
{
    // By now the store already holds the new labels, so a failure here is told in a message and
    // undoes nothing.
    try {
        WriteComposedMap(m.path, m.base, step, count);
        if (!m.existed && env.mapStarted) {
            env.mapStarted(m.path);
        }
    } catch (const std::exception& e) {
        out.messages.push_back(std::string(e.what()) +
                               "\r\rThe renumbering map could not be written: the load cases, groups and "
                               "design data cannot follow this renumbering at the next save.");
    }
}

// Labels are stored as 16-bit integers, hence the limit of 32767 beside the highest label in use.
// The order of first and last is not tested here; each caller deals with an empty range itself.
bool RangeRefused(int first, int last, int highest, RenumberOutcome& out)
{
    if (first < 1 || last > highest || first > 32767 || last > 32767) {
        out.refused = true;
        out.messages.push_back(kLabelOutOfRange);
        return true;
    }
    return false;
}

// ---- the record files of the element renumbering --------------------------------

// A record file rebuilt from its scratch copy: the copy is taken, the new
// contents are built in memory from it and written through a temporary
// name, and the store's handle is put back as it was found.
class RecordRebuild {
public:
    RecordRebuild(common::RecordFile& handle, std::string path, std::string scratch, std::size_t length)
        : handle_(handle), path_(std::move(path)), scratch_(std::move(scratch)), length_(length)
    {
        // The handle is closed before the file is copied and later replaced under its path; the
        // destructor opens it again, and only if it was open on entry.
        wasOpen_ = handle_.IsOpen();
        if (wasOpen_) {
            handlePath_ = handle_.Path();
            handle_.Close();
        }
        if (common::FileExistsNoCase(path_)) {
            common::CopyFileReplace(path_, scratch_);
            old_ = common::ReadAllBytes(common::ResolveNoCase(scratch_));
        }
        // bytes_ starts as the whole old file, so records that nobody puts or zeroes are written
        // back unchanged.
        bytes_ = old_;
    }
    ~RecordRebuild() { Reopen(); }

    // Reads from the untouched old contents, never from what Put has written, so records can move
    // in any order without one overwriting another still to be read. Records count from 1. One
    // beyond the end comes back as zeros, and a cut-off one is filled up: with length 100 and 250
    // bytes, record 3 gives 50 bytes read and 50 zeros.
    std::vector<std::uint8_t> Old(std::int64_t r) const
    {
        std::vector<std::uint8_t> rec(length_, 0);
        const std::size_t at = std::size_t(r - 1) * length_;
        if (r >= 1 && at < old_.size()) {
            std::memcpy(rec.data(), old_.data() + at, std::min(length_, old_.size() - at));
        }
        return rec;
    }
    void Put(std::int64_t r, const std::vector<std::uint8_t>& rec)
    {
        const std::size_t at = std::size_t(r - 1) * length_;
        // Putting a record past the end lengthens the file, and any records skipped in between
        // become zeros.
        if (bytes_.size() < at + length_) {
            bytes_.resize(at + length_, 0);
        }
        std::memcpy(bytes_.data() + at, rec.data(), length_);
    }
    void Zero(std::int64_t r)
    {
        // Past the end there is nothing to clear, so the file is not lengthened just to hold
        // zeros.
        if (std::size_t(r - 1) * length_ < bytes_.size()) {
            Put(r, std::vector<std::uint8_t>(length_, 0));
        }
    }
    // Until this is called the file at path_ keeps its old contents; if an exception leaves the
    // block earlier, the rebuilt bytes are dropped.
    void Commit(bool keepScratch)
    {
        common::WriteFileAtomic(path_, bytes_);
        if (!keepScratch) {
            common::DeleteFileExact(scratch_);
        }
    }

private:
    // Runs from the destructor, possibly while another exception is on its way, so a file error
    // must not leave it.
    void Reopen()
    {
        if (wasOpen_) {
            try {
                handle_ = common::RecordFile(handlePath_, length_, common::OpenMode::ReadWrite);
            } catch (const common::FileError&) {
                // The caller reports the failed rebuild; the handle stays closed.
            }
        }
    }
    common::RecordFile& handle_;
    std::string path_, scratch_;
    std::size_t length_;
    bool wasOpen_ = false;
    std::filesystem::path handlePath_;
    std::vector<std::uint8_t> old_, bytes_;
};

// A renumbering the user asked for that moves no label says so; the cut-out
// of a sub-model goes on quietly.
void NothingMoved(const RenumberEnv& env, RenumberOutcome& out, bool tell)
{
    if (tell && env.sayNothingMoved && env.mergeMode != -1) {
        out.messages.push_back(kNothingRenumbered);
    }
}

// A slot no member stands on (deleted, or cleared by the save) names no
// node, and a line element holds no node list. A line element written on
// one node is a member until the save removes it and names what goes with
// it: it keeps its node.
bool OneNodeMember(const ModelStore& s, int e)
{
    return s.ElemType[e] < 30 && s.ElemNode1[e] == s.ElemNode2[e] && model::Stands(model::ElementPrint(s, e));
}

// Which of the labels 0..NodeCount the elements elemFirst..elemLast (within
// the model), the couples, the node-defined coordinate systems and the
// restraints name: 1 for a label named.
std::vector<std::uint8_t> NamedNodes(const ModelStore& s, int elemFirst, int elemLast)
{
    const int top = s.NodeCount;
    std::vector<std::uint8_t> named(std::size_t(std::max(top, 0)) + 1, 0);
    // Labels outside 1..NodeCount are ignored, so empty references (0) and stray values need no
    // test by the callers of mark.
    auto mark = [&](int l) {
        if (l >= 1 && l <= top) {
            named[std::size_t(l)] = 1;
        }
    };
    elemFirst = std::max(elemFirst, 1);
    elemLast = std::min<int>(elemLast, s.ElementCount);
    for (int e = elemFirst; e <= elemLast; ++e) {
        // Equal end nodes mean an empty slot unless OneNodeMember says otherwise; counting the
        // leftovers of an empty slot would keep nodes alive that nothing uses.
        if (s.ElemNode1[e] != s.ElemNode2[e] || OneNodeMember(s, e)) {
            mark(s.ElemNode1[e]);
            mark(s.ElemNode2[e]);
            mark(s.ElemNode3[e]);
        }
        if (s.ElemType[e] >= 30) {
            // The list has ten places, so a count outside 0..10 is brought into that range before
            // it is used as a loop limit.
            for (int j = 1; j <= std::clamp<int>(s.ElemNodeCount[e], 0, 10); ++j) {
                mark(s.ElemNodes(j, e));
            }
        }
    }
    for (int c = 1; c <= s.CoupleCount; ++c) {
        mark(s.CoupleNode1[c]);
        mark(s.CoupleNode2[c]);
    }
    for (int sys = 6; sys <= 20; ++sys) {
        if (NodeDefinedSystem(s, sys)) {
            for (int j = 1; j <= 3; ++j) {
                mark(RoundedLabel(s.CoordSysTable(sys, j)));
            }
        }
    }
    for (int r = 1; r <= s.RestCount && s.RestNode.InRange(r); ++r) {
        mark(s.RestNode[r]);
    }
    return named;
}

}  // namespace

// Mode 0 removes the unnamed labels of first..last and closes up the rest. Mode 1 serves copying:
// the references already name provisional labels, and the nodes are made here at the closed-up
// ones. Elements outside elemFirst..elemLast are neither counted nor updated, so that range must
// take in every element naming a label in first..last.
RenumberOutcome RenumberNodes(ModelStore& store, RenumberEnv& env, std::int16_t mode, int elemFirst,
                              int elemLast, int first, int last)
{
    ModelStore& s = store;
    RenumberOutcome out;
    if (RangeRefused(first, last, s.NodeCount, out)) {
        return out;
    }
    // A range of one label or none ends here, in either mode, with the store unchanged.
    if (first >= last) {
        NothingMoved(env, out, mode == 0);
        return out;
    }
    const std::int32_t highestOnEntry = s.NodeCount;
    std::optional<PendingMap> map;
    if (mode == 0) {
        map = OpenMap(s, env, env.nodesRenumbered == 1, kNodeMapExt, highestOnEntry, out);
        if (out.refused) {
            return out;
        }
    }
    elemFirst = std::max(elemFirst, 1);
    elemLast = std::min<int>(elemLast, s.ElementCount);
    const int top = s.NodeCount;
    auto inNodes = [&](int l) { return l >= 1 && l <= top; };

    // Reference marks.
    const std::vector<std::uint8_t> named = NamedNodes(s, elemFirst, elemLast);
    const auto oneNodeMember = [&s](int e) { return OneNodeMember(s, e); };

    // Shifts: removed labels up to and including each label of the range.
    std::vector<std::int32_t> shift(std::size_t(top) + 1, 0);
    int removed = 0;
    for (int l = first; l <= last; ++l) {
        removed += named[std::size_t(l)] == 0;
        shift[std::size_t(l)] = removed;
    }
    const int newLast = last - removed;
    // Mode 1 goes on even when nothing is removed, since its nodes have yet to be made.
    if (removed == 0 && mode == 0) {
        // Every label of the range stays: the model, the undo history and
        // the files that name labels are left as they are.
        NothingMoved(env, out, true);
        return out;
    }
    // Slots no member stands on lose their nodes; line elements hold no list.
    for (int e = elemFirst; e <= elemLast; ++e) {
        // These nodes were not counted as named. Left in place they would be shifted too and then
        // point at another element's node: in the example above, a leftover 6 would become 5.
        if (s.ElemNode1[e] == s.ElemNode2[e] && !oneNodeMember(e)) {
            s.ElemNode1[e] = s.ElemNode2[e] = s.ElemNode3[e] = 0;
        }
        if (s.ElemType[e] < 30) {
            for (int j = 1; j <= std::clamp<int>(s.ElemNodeCount[e], 0, 10); ++j) {
                s.ElemNodes(j, e) = 0;
            }
        }
    }
    // Meant for references, whose labels have been counted as named; it does not tell a removed
    // label apart. The step function below does, giving 0 for it, and serves the map and the
    // outcome's table.
    auto moved = [&](int l) { return inNodes(l) ? l - shift[std::size_t(l)] : l; };
    auto step = [&](int l) {
        if (l >= first && l <= last) {
            return named[std::size_t(l)] ? l - shift[std::size_t(l)] : 0;
        }
        return l;
    };

    for (int e = elemFirst; e <= elemLast; ++e) {
        s.ElemNode1[e] = std::int16_t(moved(s.ElemNode1[e]));
        s.ElemNode2[e] = std::int16_t(moved(s.ElemNode2[e]));
        s.ElemNode3[e] = std::int16_t(moved(s.ElemNode3[e]));
        for (int j = 1; j <= 10; ++j) {
            s.ElemNodes(j, e) = std::int16_t(moved(s.ElemNodes(j, e)));
        }
    }
    for (int c = 1; c <= s.CoupleCount; ++c) {
        s.CoupleNode1[c] = std::int16_t(moved(s.CoupleNode1[c]));
        s.CoupleNode2[c] = std::int16_t(moved(s.CoupleNode2[c]));
    }
    s.ModelModified = 1;
    out.changed = true;

    if (mode == 1) {
        // The new nodes of the copies, with the consecutive labels that the
        // shifted references already carry.
        int next = first;
        // NodeMark[j] holds the node to copy for the provisional label j, and ElemMark[j] how many
        // times the increment is applied. Unmarked labels use up no new label: with 101, 102 and
        // 104 marked and first at 101, the nodes are made at 101, 102 and 103. This agrees with
        // the shifted references only if the marked labels are the named ones.
        for (int j = first; j <= last; ++j) {
            if (!s.NodeMark.InRange(j) || s.NodeMark[j] == 0 || !s.ElemMark.InRange(j)) {
                continue;
            }
            const int src = s.NodeMark[j];
            const float k = float(s.ElemMark[j]);
            // The journal is called before anything is written at this label, so that it can still
            // see the former state.
            if (env.journalNode) {
                env.journalNode(std::int16_t(next));
            }
            float c1 = 0, c2 = 0, c3 = 0;
            // The increments apply in the node's own coordinate system, so the local values are
            // the base; a node in system 0 is taken from its global coordinates. With k = 2 and an
            // increment of 3, a first coordinate of 1.5 becomes 7.5.
            if (s.NodeCsys[src] != 0) {
                c1 = s.NodeLocal(1, src);
                c2 = s.NodeLocal(2, src);
                c3 = s.NodeLocal(3, src);
            } else {
                c1 = s.NodeX[src];
                c2 = s.NodeY[src];
                c3 = s.NodeZ[src];
            }
            c1 += k * env.copyIncrement[0];
            c2 += k * env.copyIncrement[1];
            c3 += k * env.copyIncrement[2];
            s.NodeCsys[next] = s.NodeCsys[src];
            s.NodeLocal(1, next) = c1;
            s.NodeLocal(2, next) = c2;
            s.NodeLocal(3, next) = c3;
            float x = c1, y = c2, z = c3;
            // If the conversion finds the system out of range, the node still gets a place: its
            // local values are used as global ones.
            try {
                model::CoordToGlobal(s, s.NodeCsys[next], c1, c2, c3, x, y, z);
            } catch (const std::out_of_range&) {
                x = c1;
                y = c2;
                z = c3;
            }
            s.NodeX[next] = x;
            s.NodeY[next] = y;
            s.NodeZ[next] = z;
            s.NodeGroup[next] = env.activeNodeGroup != 0 ? env.activeNodeGroup : s.NodeGroup[src];
            s.NodeVisible[next] = 1;
            s.NodeDefined[next] = -1;
            ++next;
        }
        // The view limit is first raised to take in the new nodes, then lowered below if the node
        // count drops, so it does not end above the count.
        if (env.viewNodeTo != nullptr && *env.viewNodeTo < s.NodeCount) {
            *env.viewNodeTo = s.NodeCount;
        }
        if (last == s.NodeCount && newLast < s.NodeCount) {
            s.NodeCount = std::int16_t(newLast);
            if (env.viewNodeTo != nullptr && newLast < *env.viewNodeTo) {
                *env.viewNodeTo = std::int16_t(newLast);
            }
        }
        return out;
    }

    // Node data close up in ascending order (no label moves up). A label that
    // is still named but held no node stays undefined at its new label.
    for (int l = first; l <= last; ++l) {
        if (!named[std::size_t(l)]) {
            continue;
        }
        const int to = l - shift[std::size_t(l)];
        // Read before the writes below, because source and target are the same label wherever the
        // shift is 0.
        const bool defined = s.NodeDefined[l] != 0;
        for (int k = 1; k <= 3; ++k) {
            s.NodeLocal(k, to) = s.NodeLocal(k, l);
        }
        s.NodeX[to] = s.NodeX[l];
        s.NodeY[to] = s.NodeY[l];
        s.NodeZ[to] = s.NodeZ[l];
        s.NodeCsys[to] = s.NodeCsys[l];
        s.NodeGroup[to] = s.NodeGroup[l];
        s.NodeVisible[to] = defined ? 1 : s.NodeVisible[l];
        s.NodeDefined[to] = defined ? -1 : 0;
    }
    // The restraints and coordinate systems must use the same shifts as the node data, or they
    // would go on naming the old labels.
    for (int r = 1; r <= s.RestCount && s.RestNode.InRange(r); ++r) {
        s.RestNode[r] = std::int16_t(moved(s.RestNode[r]));
    }
    for (int sys = 6; sys <= 20; ++sys) {
        if (NodeDefinedSystem(s, sys)) {
            for (int j = 1; j <= 3; ++j) {
                const int l = RoundedLabel(s.CoordSysTable(sys, j));
                if (inNodes(l)) {
                    // Subtracting the shift, rather than storing the rounded label, leaves any
                    // fraction in the value as it was.
                    s.CoordSysTable(sys, j) -= float(shift[std::size_t(l)]);
                }
            }
        }
    }
    // The count can drop only when the range reaches the highest label. Otherwise the freed labels
    // stay within the count as undefined ones, because the nodes above last keep their labels.
    if (last == s.NodeCount && newLast < s.NodeCount) {
        s.NodeCount = std::int16_t(newLast);
        if (env.viewNodeTo != nullptr && newLast < *env.viewNodeTo) {
            *env.viewNodeTo = std::int16_t(newLast);
        }
    }
    for (int l = newLast + 1; l <= last; ++l) {
        s.NodeCsys[l] = 0;
        s.NodeGroup[l] = 0;
        s.NodeDefined[l] = 0;
        for (int k = 1; k <= 3; ++k) {
            s.NodeLocal(k, l) = 0;
        }
    }
    // Indexed by old label, so it is sized by the count on entry: the entry is the new label, or 0
    // for one that was removed. Mode 1 returns earlier and leaves the table empty.
    out.step.assign(std::size_t(top) + 1, 0);
    for (int l = 1; l <= top; ++l) {
        out.step[std::size_t(l)] = std::int16_t(step(l));
    }
    if (map) {
        WriteMap(*map, step, s.NodeCount, env, out);
    }
    return out;
}

// A look ahead that changes nothing: it uses the same marks as RenumberNodes and lists the labels
// that hold a node nobody names. Unnamed labels without a node are left out, though they close up
// too. It has to be asked before the renumbering, while the old labels still stand.
std::vector<std::int16_t> NodesRenumberingRemoves(const ModelStore& store, int elemFirst, int elemLast,
                                                  int first, int last)
{
    std::vector<std::int16_t> gone;
    if (first < 1 || last > store.NodeCount || first >= last) {
        return gone;
    }
    const std::vector<std::uint8_t> named = NamedNodes(store, elemFirst, elemLast);
    for (int l = first; l <= last; ++l) {
        if (named[std::size_t(l)] == 0 && store.NodeDefined[l] != 0) {
            gone.push_back(std::int16_t(l));
        }
    }
    return gone;
}

// Removes the empty slots of first..last and moves the elements that stay down to close the gaps.
// In merge mode -1 the elements outside the active group are removed as well. Unlike the node
// version it accepts a range of a single label.
RenumberOutcome RenumberElements(ModelStore& store, RenumberEnv& env, int first, int last,
                                 std::int16_t keepPipeScratch)
{
    ModelStore& s = store;
    RenumberOutcome out;
    if (RangeRefused(first, last, s.ElementCount, out) || first > last) {
        return out;
    }
    const int oldCount = s.ElementCount;
    std::optional<PendingMap> map =
        OpenMap(s, env, env.elementsRenumbered == 1, kElementMapExt, oldCount, out);
    if (out.refused) {
        return out;
    }

    // The whole model is looked through, not just the range, because an offset on an element
    // outside it may refer to an element that moves. A file whose codes are all 0 is left alone.
    bool offsets = false, pipes = false;
    for (int e = 1; e <= oldCount; ++e) {
        offsets = offsets || s.ElemOffsetCode[e] != 0;
        pipes = pipes || s.ElemHasPipeParams[e] != 0;
    }
    // The couples' offset codes follow those of the elements in the same array, couple c at
    // ElementCount + c, so they have to move when the element count drops.
    for (int c = 1; c <= s.CoupleCount && s.ElemOffsetCode.InRange(oldCount + c); ++c) {
        offsets = offsets || s.ElemOffsetCode[oldCount + c] != 0;
    }

    // The elements that stay, in ascending order: position g of the work list
    // holds the old label of the element that will bear label g.
    std::vector<std::int32_t> from(std::size_t(oldCount) + 1, 0);
    std::vector<std::int32_t> to(std::size_t(oldCount) + 1, 0);
    for (int e = 1; e <= oldCount; ++e) {
        to[std::size_t(e)] = e;
    }
    // n is the last new label given out. With first 3, last 6 and element 4 deleted, from[3..5]
    // becomes 3, 5, 6, to[5] is 4, to[4] is 0 and n ends at 5. If n reaches last, nothing was
    // removed.
    int n = first - 1;
    for (int f = first; f <= last; ++f) {
        // A line element written on one node stands until the save removes
        // it (and names it): it takes a label as a member does.
        const bool deleted = !model::Stands(model::ElementPrint(s, f));
        const bool outsideGroup = env.mergeMode == -1 && s.ElemGroup[f] != env.activeElemGroup;
        if (deleted || outsideGroup) {
            to[std::size_t(f)] = 0;
        } else {
            from[std::size_t(++n)] = f;
            to[std::size_t(f)] = n;
        }
    }
    if (n == last) {
        NothingMoved(env, out, true);
        return out;
    }
    // Gives the new label of an old one, 0 if it was removed; values outside 1..oldCount pass
    // unchanged.
    auto M = [&](int x) { return x >= 1 && x <= oldCount ? to[std::size_t(x)] : x; };

    // An element comes from its own label or a higher one, so going upwards reads each source
    // before it is overwritten. The offset codes and pipe flags are not copied here: they move
    // below, together with their records.
    for (int g = first; g <= n; ++g) {
        const int e = from[std::size_t(g)];
        if (e == g) {
            continue;
        }
        s.ElemNode1[g] = s.ElemNode1[e];
        s.ElemNode2[g] = s.ElemNode2[e];
        s.ElemCleared[g] = s.ElemCleared[e];
        s.ElemNode3[g] = s.ElemNode3[e];
        s.ElemNodeCount[g] = s.ElemNodeCount[e];
        s.ElemType[g] = s.ElemType[e];
        for (int j = 1; j <= 10; ++j) {
            s.ElemNodes(j, g) = s.ElemNodes(j, e);
        }
        s.ElemGeom[g] = s.ElemGeom[e];
        s.ElemMat[g] = s.ElemMat[e];
        s.ElemTaper[g] = s.ElemTaper[e];
        s.ElemRot[g] = s.ElemRot[e];
        s.ElemRelZ[g] = s.ElemRelZ[e];
        s.ElemRelY[g] = s.ElemRelY[e];
        s.ElemGroup[g] = s.ElemGroup[e];
        s.BeamType[g] = s.BeamType[e];
        s.ElemCon[g] = s.ElemCon[e];
        s.ElemBendRadius[g] = s.ElemBendRadius[e];
        s.ElemF14[g] = s.ElemF14[e];
        s.ElemColour[g] = s.ElemColour[e];
        s.ElemVisible[g] = s.ElemVisible[e];
        if (env.elemOrigin != nullptr && env.elemOrigin->InRange(g) && env.elemOrigin->InRange(e)) {
            (*env.elemOrigin)[g] = (*env.elemOrigin)[e];
        }
    }
    s.ModelModified = 1;
    out.changed = true;
    const int newCount = last == oldCount ? n : oldCount;

    try {
        if (offsets) {
            RecordRebuild rb(s.OffsetFile, model::OffsetScratchFile(s).string(),
                             common::ModelFile(s.ModelPath, ".~~OF"), model::kElemOffsetRecordLength);
            auto mapped = [&](std::int64_t r, int newItem) {
                model::ElemOffsetRecord rec = model::UnpackOffsetRecord(rb.Old(r));
                bool lost = false;
                // Reference elements are themselves labels and must follow the renumbering. A
                // removed one becomes 0, and the item is listed under its new label for the
                // message.
                for (std::int16_t* ref : {&rec.End1RefElem, &rec.End2RefElem}) {
                    if (*ref > 0) {
                        const int m = M(*ref);
                        lost = lost || m == 0;
                        *ref = std::int16_t(m);
                    }
                }
                if (lost) {
                    out.offsetsToGlobal.push_back(std::int16_t(newItem));
                }
                const auto bytes = model::PackOffsetRecord(rec);
                rb.Put(newItem, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            };
            // A copy of the codes is needed because the loops below overwrite the array while
            // codes further up are still to be read.
            std::vector<std::int16_t> codes(std::size_t(oldCount + s.CoupleCount) + 1, 0);
            for (int i = 1; i < int(codes.size()) && s.ElemOffsetCode.InRange(i); ++i) {
                codes[std::size_t(i)] = s.ElemOffsetCode[i];
            }
            // Runs over the elements outside the range as well: their records stay in place, but
            // the references inside them may have changed.
            for (int l = 1; l <= newCount; ++l) {
                const int src = l >= first && l <= n ? from[std::size_t(l)] : (l > last ? l : l);
                const bool inside = l >= first && l <= last;
                const int code = inside && l > n ? 0 : codes[std::size_t(src)];
                s.ElemOffsetCode[l] = std::int16_t(code);
                if (code != 0) {
                    mapped(src, l);
                } else if (inside) {
                    rb.Zero(l);
                }
            }
            // Couples' records follow ElementCount.
            for (int c = 1; c <= s.CoupleCount; ++c) {
                const int code = codes[std::size_t(oldCount + c)];
                if (s.ElemOffsetCode.InRange(newCount + c)) {
                    s.ElemOffsetCode[newCount + c] = std::int16_t(code);
                }
                if (code != 0) {
                    mapped(oldCount + c, newCount + c);
                } else {
                    rb.Zero(newCount + c);
                }
            }
            for (int i = newCount + s.CoupleCount + 1; i <= oldCount + s.CoupleCount; ++i) {
                if (s.ElemOffsetCode.InRange(i)) {
                    s.ElemOffsetCode[i] = 0;
                }
                rb.Zero(i);
            }
            rb.Commit(false);
        }
        // The first rebuild has gone out of scope by now, so the offset file's handle is open
        // again if it was before. Pipe records hold no labels that are mapped here, so they are
        // moved whole.
        if (pipes) {
            RecordRebuild rb(s.PipeParamFile, common::ModelFile(s.ModelPath, ".XEP"),
                             common::ModelFile(s.ModelPath, ".~XEP"), model::kPipeParamRecordLength);
            for (int l = first; l <= n; ++l) {
                const int e = from[std::size_t(l)];
                s.ElemHasPipeParams[l] = s.ElemHasPipeParams[e];
                // The flag decides whether the record counts; without it the target is zeroed, so
                // that the former element's parameters do not stay there.
                if (s.ElemHasPipeParams[l] >= 1) {
                    rb.Put(l, rb.Old(e));
                } else {
                    rb.Zero(l);
                }
            }
            for (int l = n + 1; l <= last; ++l) {
                rb.Zero(l);
            }
            rb.Commit(keepPipeScratch != 0);
        }
    } catch (const std::exception& e) {
        out.messages.push_back(
            std::string(e.what()) +
            "\r\rThe element offsets or pipe parameters could not be renumbered with their "
            "elements: check them before the model is saved.");
    }

    for (int l = n + 1; l <= last; ++l) {
        s.ElemNode1[l] = s.ElemNode2[l] = s.ElemNode3[l] = 0;
        s.ElemCleared[l] = 0;
        s.BeamType[l] = 0;
        s.ElemType[l] = 0;
        s.ElemNodeCount[l] = 0;
        s.ElemHasPipeParams[l] = 0;
        // When offsets were rebuilt, these places may already hold the couples' codes: in the case
        // of 10 elements reduced to 8, couple 1 now stands at 9. Clearing them here would lose
        // those codes.
        if (!offsets) {
            s.ElemOffsetCode[l] = 0;
        }
        if (env.elemOrigin != nullptr && env.elemOrigin->InRange(l)) {
            (*env.elemOrigin)[l] = 0;
        }
    }
    if (last == oldCount) {
        s.ElementCount = std::int16_t(n);
        if (env.viewElemTo != nullptr) {
            *env.viewElemTo = s.ElementCount;
        }
    }
    // A value above 0 is an element label and is mapped; 0 and below are left as they are. Couples
    // whose element was removed get 0 and are listed for the message.
    for (int c = 1; c <= s.CoupleCount; ++c) {
        if (s.CoupleF1[c] > 0) {
            const int m = M(s.CoupleF1[c]);
            if (m == 0) {
                out.couplesUnreferenced.push_back(std::int16_t(c));
            }
            s.CoupleF1[c] = std::int16_t(m);
        }
    }
    // The loop further up moved the entries to their new places; here the labels stored in them
    // are mapped. Each must be mapped just once, as a second pass would take a new label for an
    // old one.
    if (env.elemOrigin != nullptr) {
        for (int e = 1; e <= s.ElementCount && env.elemOrigin->InRange(e); ++e) {
            std::int16_t& o = (*env.elemOrigin)[e];
            if (o > 0) {
                o = std::int16_t(M(o));
            }
        }
    }
    out.step.assign(std::size_t(oldCount) + 1, 0);
    for (int l = 1; l <= oldCount; ++l) {
        out.step[std::size_t(l)] = std::int16_t(M(l));
    }
    if (map) {
        WriteMap(*map, M, s.ElementCount, env, out);
    }
    // Asked for last, when both lists of lost references are complete.
    const std::string lost = LostReferencesMessage(out);
    if (!lost.empty()) {
        out.messages.push_back(lost);
    }
    return out;
}

// Gives an empty text when no reference was lost, which the caller takes as nothing to tell.
// Otherwise there is a line for each list that is not empty, its labels joined as in "4, 7", and a
// closing request to check them.
std::string LostReferencesMessage(const RenumberOutcome& outcome)
{
    auto list = [](const std::vector<std::int16_t>& v) {
        std::string t;
        for (std::size_t i = 0; i < v.size(); ++i) {
            t += (i ? ", " : "") + std::to_string(v[i]);
        }
        return t;
    };
    std::string text;
    if (!outcome.offsetsToGlobal.empty()) {
        text += "Offsets of elements " + list(outcome.offsetsToGlobal) +
                ": their reference element was removed, they now use global axes\r";
    }
    if (!outcome.couplesUnreferenced.empty()) {
        text += "Couples " + list(outcome.couplesUnreferenced) + ": their reference element was removed\r";
    }
    return text.empty() ? text : text + "\rCheck them before the model is used.";
}

}  // namespace edit
