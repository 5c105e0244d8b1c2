// The element files of the model set: connectivity and offsets .XEC,
// constants and per-element extras .XCO, element types and node lists .XEN.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "app/model/files/model_files.h"
#include "app/model/files/model_files_io.h"
#include "app/model/store/element_offsets.h"
#include "common/model_set_records.h"

namespace model {

using namespace files_detail;

namespace {

// One record length serves both sections of .XEC: elements and couples fill the same 28 bytes, a
// couple writing zeros where it has no value. The field reads and writes below must add up to this
// length, because ReadXecOffsets finds the offset section by multiplying it.
constexpr std::size_t kConnRecord = common::kConnectivityRecordBytes;
// The int16 element number in front of the packed offset record.
constexpr std::size_t kOffsetEntry = 2 + kElemOffsetRecordLength;
constexpr std::size_t kIntConstSet = 7 * 2;
// Seven floats of RealConstTab followed by the seven of RealConstTab2, 56 bytes per set.
constexpr std::size_t kRealConstSet = 14 * 4;
// BeamType and ElemCon as int16, then ElemBendRadius and ElemF14 as float: 2 + 2 + 4 + 4.
constexpr std::size_t kElemExtras = 12;
constexpr int kMaxListNodes = 10;
// Node-list elements have a type above this.
constexpr std::int16_t kLastLineType = 29;

// The solver's node for an end: |NodeDefined| of the node, 0 for a node
// outside the tables (the save reports such elements).
std::int16_t SolverNode(const ModelStore& store, std::int16_t node)
{
    if (!store.NodeDefined.InRange(node)) {
        return 0;
    }
    // The sign of NodeDefined is dropped: a node holding -12 is written as 12.
    return std::int16_t(std::abs(int(store.NodeDefined[node])));
}

// Reads entries from the current position to the end of the file, so the caller must already stand
// behind the last couple record. The section has no count of its own; its length alone decides how
// many entries there are, and an empty section gives an empty list. Entries keep file order, and
// an element named twice appears twice.
std::vector<XecOffsetEntry> ReadOffsetSection(BinaryIn& in, std::int16_t elementCount)
{
    std::vector<XecOffsetEntry> entries;
    // Checked once for the whole section, so the loop can read each entry without a length check
    // of its own and ends exactly at the end of the file.
    if (in.Remaining() % kOffsetEntry != 0) {
        Damaged(in.Path(), "the offset section ends inside an entry");
    }
    while (in.Remaining() > 0) {
        const std::string what = Item("offset entry", long(entries.size()) + 1);
        XecOffsetEntry entry;
        entry.Element = in.I16();
        in.CheckRange(entry.Element, 1, elementCount, what, "element");
        entry.Record = UnpackOffsetRecord(in.Bytes(kElemOffsetRecordLength));
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace

// ---- .XEC -------------------------------------------------------------------

std::vector<XecOffsetEntry> ReadXecFile(const fs::path& path, ModelStore& store)
{
    BinaryIn in(path);
    CheckFits(path, store.ElementCount, store.ElemNode1.Hi(), "element");
    CheckFits(path, store.CoupleCount, store.CoupleNode1.Hi(), "couple");
    // ElemOffsetCode is checked for elements and couples together, although this reader sets codes
    // for elements only.
    CheckFits(path, long(store.ElementCount) + store.CoupleCount, store.ElemOffsetCode.Hi(), "offset");
    const long maxNode = store.MaxNodes;
    // One limit covers geometric, material, taper and couple property codes. It is the capacity of
    // the tables, not GeomCount or MatCount, so a code above the current count passes here.
    const long maxProp = store.MaxProps;
    const long maxElem = store.MaxElems;
    const long lastSystem = store.CoordSysTable.Hi1();

    for (int e = 1; e <= store.ElementCount; ++e) {
        const std::string what = Item("element", e);
        in.Need(kConnRecord, what);
        const std::int16_t n1 = in.I16();
        const std::int16_t n2 = in.I16();
        const std::int16_t n3 = in.I16();
        in.CheckRange(n1, 0, maxNode, what, "node");
        in.CheckRange(n2, 0, maxNode, what, "node");
        in.CheckRange(n3, 0, maxNode, what, "node");
        in.I16();  // the solver's end nodes, rebuilt at every save
        in.I16();
        store.ElemNode1[e] = n1;
        store.ElemNode2[e] = n2;
        store.ElemNode3[e] = n3;
        store.ElemRot[e] = in.F32();
        const std::int16_t geom = in.I16();
        in.CheckRange(geom, -1, maxProp, what, "geometric code");  // -1: rigid link
        const std::int16_t mat = in.I16();
        in.CheckRange(mat, 0, maxProp, what, "material code");
        store.ElemGeom[e] = geom;
        store.ElemMat[e] = mat;
        store.ElemRelZ[e] = in.I16();
        store.ElemRelY[e] = in.I16();
        const std::int16_t taper = in.I16();
        // The sign of a taper code is kept in the store and only its size is checked: -3 passes as
        // 3. Taking the absolute value as long turns -32768 into 32768 instead of overflowing
        // int16.
        in.CheckRange(std::abs(long(taper)), 0, maxProp, what, "taper code");
        store.ElemTaper[e] = taper;
        store.ElemHasPipeParams[e] = in.I16();
        in.I16();  // the line element type; BeamType comes from .XCO
        // This holds for line elements. ReadXenFile sets ElemVisible to 1 for node-list elements
        // whatever their end nodes are, so it has to run after this reader.
        store.ElemVisible[e] = n1 != n2 ? 1 : 0;
        // The save writes a line slot it cleared on one node.
        store.ElemCleared[e] = n1 == n2 ? 1 : 0;
    }

    for (int c = 1; c <= store.CoupleCount; ++c) {
        const std::string what = Item("couple", c);
        in.Need(kConnRecord, what);
        std::int16_t n1 = in.I16();
        std::int16_t n2 = in.I16();
        in.CheckRange(n1, 0, maxNode, what, "node");
        in.CheckRange(n2, 0, maxNode, what, "node");
        // Skipped: the third node slot, which a couple writes as 0, and the two solver nodes,
        // which WriteXecFile works out again from NodeDefined.
        in.I16();
        in.I16();
        in.I16();
        store.CoupleRot[c] = in.F32();
        const std::int16_t refElem = in.I16();
        // A negative reference element is kept as given; it names no element.
        in.CheckRange(refElem, std::numeric_limits<std::int16_t>::min(), maxElem, what, "reference element");
        const std::int16_t prop = in.I16();
        in.CheckRange(prop, 0, maxProp, what, "property code");
        const std::int16_t csys = in.I16();
        in.CheckRange(csys, 0, lastSystem, what, "coordinate system");
        const std::int16_t groundNode = in.I16();
        // Three filler fields, written as 0, that bring the couple record to the length of an
        // element record.
        in.I16();
        in.I16();
        in.I16();
        // Equal nodes without a ground node mark a couple that was removed.
        if (n1 == n2 && groundNode == 0) {
            n1 = 0;
            n2 = 0;
        }
        store.CoupleNode1[c] = n1;
        store.CoupleNode2[c] = n2;
        store.CoupleF1[c] = refElem;
        store.CoupleProp[c] = prop;
        store.CoupleF2[c] = csys;
        store.CoupleVisible[c] = n1 != 0 ? 1 : 0;
    }

    std::vector<XecOffsetEntry> entries = ReadOffsetSection(in, store.ElementCount);
    // Only elements named in the section get a code; the others keep what the store held before
    // the read. If an element is named twice, the last entry decides its code.
    for (const XecOffsetEntry& entry : entries) {
        store.ElemOffsetCode[entry.Element] = entry.Record.Code;
    }
    return entries;
}

// Takes the counts as arguments and leaves the store alone, so the offsets can be fetched without
// reading the model again. With 3 elements and 2 couples the section starts at byte 5 x 28 = 140.
// A negative count is taken as 0.
std::vector<XecOffsetEntry> ReadXecOffsets(const fs::path& path, std::int16_t elementCount,
                                           std::int16_t coupleCount)
{
    BinaryIn in(path);
    const std::size_t start =
        (std::size_t(std::max<int>(elementCount, 0)) + std::max<int>(coupleCount, 0)) * kConnRecord;
    // Asked for before skipping, so that a file too short for its records is reported as such.
    in.Need(start, "the element and couple records");
    in.Bytes(start);
    return ReadOffsetSection(in, elementCount);
}

std::vector<XecOffsetEntry> CollectOffsetEntries(ModelStore& store)
{
    std::vector<XecOffsetEntry> entries;
    // Bounded by the table as well as by the counter, so a counter beyond the table cannot index
    // past its end.
    const int last = std::min<int>(store.ElementCount, store.ElemOffsetCode.Hi());
    for (int e = 1; e <= last; ++e) {
        if (store.ElemOffsetCode[e] > 0) {
            entries.push_back({std::int16_t(e), ReadOffsetRecord(store, e)});
        }
    }
    return entries;
}

void WriteXecFile(const fs::path& path, const ModelStore& store, const std::vector<XecOffsetEntry>& offsets,
                  const common::Array1<std::int16_t>* groundNodes)
{
    // Both counts are checked before anything is assembled, and the file is replaced only by
    // Commit at the end, so a count beyond its table leaves the old file as it was.
    RequireCount(path, store.ElementCount, store.ElemNode1.Hi(), "element");
    RequireCount(path, store.CoupleCount, store.CoupleNode1.Hi(), "couple");
    BinaryOut out;
    auto& w = out.W();
    for (int e = 1; e <= store.ElementCount; ++e) {
        w.I16(store.ElemNode1[e]).I16(store.ElemNode2[e]).I16(store.ElemNode3[e]);
        w.I16(SolverNode(store, store.ElemNode1[e])).I16(SolverNode(store, store.ElemNode2[e]));
        w.F32(store.ElemRot[e]);
        w.I16(store.ElemGeom[e]).I16(store.ElemMat[e]).I16(store.ElemRelZ[e]).I16(store.ElemRelY[e]);
        w.I16(store.ElemTaper[e]).I16(store.ElemHasPipeParams[e]).I16(store.BeamType[e]);
    }
    for (int c = 1; c <= store.CoupleCount; ++c) {
        const std::int16_t n1 = store.CoupleNode1[c];
        const std::int16_t n2 = store.CoupleNode2[c];
        std::int16_t ground = 0;
        // When a table is given it alone decides, even for a couple with equal nodes: a 0 in it,
        // or a couple outside it, writes ground node 0, and ReadXecFile then takes equal nodes as
        // a removed couple. Without a table, nodes 12 and 12 write 12.
        if (groundNodes != nullptr) {
            ground = groundNodes->InRange(c) ? (*groundNodes)[c] : std::int16_t(0);
        } else if (n1 == n2 && n1 > 0) {
            ground = n1;
        }
        // A couple in a coordinate system takes its direction from the system.
        const float rot = store.CoupleF2[c] < 1 ? store.CoupleRot[c] : 0.0f;
        w.I16(n1).I16(n2).I16(0);
        w.I16(SolverNode(store, n1)).I16(SolverNode(store, n2));
        w.F32(rot).I16(store.CoupleF1[c]).I16(store.CoupleProp[c]).I16(store.CoupleF2[c]).I16(ground);
        w.I16(0).I16(0).I16(0);
    }
    for (const XecOffsetEntry& entry : offsets) {
        w.I16(entry.Element).Bytes(PackOffsetRecord(entry.Record));
    }
    out.Commit(path);
}

// ---- .XCO -------------------------------------------------------------------

void ReadXcoFile(const fs::path& path, ModelStore& store)
{
    BinaryIn in(path);
    CheckFits(path, store.ElementCount, store.BeamType.Hi(), "element");
    CheckFits(path, store.CouplePropCount, store.StabCode.Hi(), "couple property");

    in.Need(2, "the integer constant count");
    const std::int16_t intCount = in.I16();
    // Each set count is checked against its table before it is stored or used as a loop limit. The
    // sections have no markers, so each count also fixes where the next section starts: with 2
    // integer sets the real constant count lies at byte 2 + 2 x 14 = 30.
    CheckFits(path, intCount, store.IntConstTab.Hi2(), "integer constant set");
    store.IntConstCount = intCount;
    for (int s = 1; s <= intCount; ++s) {
        in.Need(kIntConstSet, Item("integer constant set", s));
        for (int j = 0; j <= 6; ++j) {
            store.IntConstTab(j, s) = in.I16();
        }
    }
    in.Need(2, "the real constant count");
    const std::int16_t realCount = in.I16();
    CheckFits(path, realCount, store.RealConstTab.Hi2(), "real constant set");
    store.RealConstCount = realCount;
    for (int s = 1; s <= realCount; ++s) {
        in.Need(kRealConstSet, Item("real constant set", s));
        // The first index runs from 0 to 6, while sets count from 1.
        for (int j = 0; j <= 6; ++j) {
            store.RealConstTab(j, s) = in.F32();
        }
        for (int j = 0; j <= 6; ++j) {
            store.RealConstTab2(j, s) = in.F32();
        }
    }
    for (int e = 1; e <= store.ElementCount; ++e) {
        in.Need(kElemExtras, Item("element", e));
        // This is the value the store keeps for the line element type; ReadXecFile skips the copy
        // in its own records.
        store.BeamType[e] = in.I16();
        store.ElemCon[e] = in.I16();
        store.ElemBendRadius[e] = in.F32();
        store.ElemF14[e] = in.F32();
    }
    for (int p = 1; p <= store.CouplePropCount; ++p) {
        in.Need(2, Item("couple property", p));
        store.StabCode[p] = in.I16();
    }
}

void WriteXcoFile(const fs::path& path, const ModelStore& store)
{
    RequireCount(path, store.IntConstCount, store.IntConstTab.Hi2(), "integer constant set");
    RequireCount(path, store.RealConstCount, store.RealConstTab.Hi2(), "real constant set");
    RequireCount(path, store.ElementCount, store.BeamType.Hi(), "element");
    RequireCount(path, store.CouplePropCount, store.StabCode.Hi(), "couple property");
    BinaryOut out;
    auto& w = out.W();
    w.I16(store.IntConstCount);
    for (int s = 1; s <= store.IntConstCount; ++s) {
        for (int j = 0; j <= 6; ++j) {
            w.I16(store.IntConstTab(j, s));
        }
    }
    w.I16(store.RealConstCount);
    for (int s = 1; s <= store.RealConstCount; ++s) {
        for (int j = 0; j <= 6; ++j) {
            w.F32(store.RealConstTab(j, s));
        }
        for (int j = 0; j <= 6; ++j) {
            w.F32(store.RealConstTab2(j, s));
        }
    }
    for (int e = 1; e <= store.ElementCount; ++e) {
        w.I16(store.BeamType[e]).I16(store.ElemCon[e]).F32(store.ElemBendRadius[e]).F32(store.ElemF14[e]);
    }
    for (int p = 1; p <= store.CouplePropCount; ++p) {
        w.I16(store.StabCode[p]);
    }
    out.Commit(path);
}

// ---- .XEN -------------------------------------------------------------------

void ReadXenFile(const fs::path& path, ModelStore& store)
{
    BinaryIn in(path);
    CheckFits(path, store.ElementCount, store.ElemType.Hi(), "element");
    const long maxNode = store.MaxNodes;
    // The smaller of the format's limit and the node-list table, so an accepted count fits both.
    const long maxListNodes = std::min(kMaxListNodes, store.ElemNodes.Hi1());

    for (int e = 1; e <= store.ElementCount; ++e) {
        const std::string what = Item("element", e);
        in.Need(2, what);
        const std::int16_t type = in.I16();
        store.ElemType[e] = type;
        // A line element has its type and nothing more, 2 bytes; a node-list element with 4 nodes
        // takes 2 + 2 + 8 = 12. Records vary in length, so they can only be read in order from the
        // first. ElemNodeCount of a line element is left untouched.
        if (type <= kLastLineType) {
            continue;
        }
        store.ElemVisible[e] = 1;
        in.Need(2, what);
        const std::int16_t count = in.I16();
        in.CheckRange(count, 0, maxListNodes, what, "node count");
        store.ElemNodeCount[e] = count;
        in.Need(std::size_t(count) * 2, what);
        for (int j = 1; j <= count; ++j) {
            const std::int16_t node = in.I16();
            in.CheckRange(node, 0, maxNode, what, "node");
            store.ElemNodes(j, e) = node;
        }
    }
}

void WriteXenFile(const fs::path& path, const ModelStore& store)
{
    RequireCount(path, store.ElementCount, store.ElemType.Hi(), "element");
    BinaryOut out;
    auto& w = out.W();
    for (int e = 1; e <= store.ElementCount; ++e) {
        const std::int16_t type = store.ElemType[e];
        w.I16(type);
        if (type <= kLastLineType) {
            continue;
        }
        const std::int16_t count = store.ElemNodeCount[e];
        // Refused here because ReadXenFile would reject such a count. The throw comes before
        // Commit, so the old file stays in place.
        if (count < 0 || count > kMaxListNodes) {
            throw std::out_of_range("Cannot write " + path.filename().string() + ": element " +
                                    std::to_string(e) + " has " + std::to_string(count) + " nodes");
        }
        w.I16(count);
        for (int j = 1; j <= count; ++j) {
            w.I16(store.ElemNodes(j, e));
        }
    }
    out.Commit(path);
}

}  // namespace model
