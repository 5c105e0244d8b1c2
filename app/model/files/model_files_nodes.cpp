// The node files of the model set: nodes and restraints .XYZ, coordinate
// systems and node definitions .XZY.
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/model/files/model_files.h"
#include "app/model/files/model_files_io.h"
#include "app/model/store/restraints.h"
#include "common/model_set_records.h"
#include "common/text.h"

namespace model {

using namespace files_detail;

namespace {

// A node is read as one I16 and three F32, a restraint as seven I16; both come to 14 bytes, which
// is why they share one constant.
constexpr std::size_t kNodeRecord = common::kNodeRecordBytes;
constexpr std::size_t kRestraintRecord = common::kNodeRecordBytes;
// One I16 for the system and three F32 for the local coordinates: 2 + 3 * 4 = 14.
constexpr std::size_t kNodeDefRecord = 14;
constexpr int kStoredSystems = 20;  // systems 1..20; system 0 is the global one
constexpr int kSystemValues = 10;   // values 0..9 of a system
// 20 systems of 10 four-byte values make 800 bytes, the fixed part ahead of the node records in
// .XZY.
constexpr std::size_t kSystemTableBytes = std::size_t(kStoredSystems) * kSystemValues * 4;

}  // namespace

// ---- .XYZ -------------------------------------------------------------------

std::vector<std::int16_t> ReadXyzFile(const fs::path& path, ModelStore& store)
{
    // NodeCount and RestCount must already be set from the .XSZ file. The result lists the node of
    // each restraint that was left out, in file order, so a node can occur more than once.
    BinaryIn in(path);
    CheckFits(path, store.NodeCount, store.NodeX.Hi(), "node");
    CheckFits(path, store.RestCount, store.RestNode.Hi(), "restraint");
    const long maxNode = store.MaxNodes;

    for (int n = 1; n <= store.NodeCount; ++n) {
        const std::string what = Item("node", n);
        in.Need(kNodeRecord, what);
        // The label is widened to long before abs(), because -32768 has no positive counterpart in
        // 16 bits. A label of -7 is checked as 7 but stored with its sign.
        const std::int16_t defined = in.I16();
        // NodeDefined is a label (negative for orientation and slaved nodes);
        // the solver files and the offset geometry index the node tables by it.
        in.CheckRange(std::abs(long(defined)), 0, maxNode, what, "defined label");
        store.NodeDefined[n] = defined;
        store.NodeX[n] = in.F32();
        store.NodeY[n] = in.F32();
        store.NodeZ[n] = in.F32();
        // No editing command places a node at a value that is not a number;
        // one read here would leave the meshed properties and every view wrong.
        const char* axes = "XYZ";
        const float xyz[3] = {store.NodeX[n], store.NodeY[n], store.NodeZ[n]};
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(xyz[k])) {
                Damaged(path, what + " holds " + std::string(1, axes[k]) + " = " +
                                  common::PlainFormSingle(xyz[k]) + ", which is not a coordinate");
            }
        }
        // Undefined nodes (0) and those with a negative label start hidden.
        store.NodeVisible[n] = defined > 0 ? 1 : 0;
    }
    std::vector<std::int16_t> leftOut;
    // Restraints are packed as they are read: if the second of three holds no direction, the third
    // goes to slot 2 and RestCount ends as 2.
    int kept = 0;
    for (int r = 1; r <= store.RestCount; ++r) {
        const std::string what = Item("restraint", r);
        in.Need(kRestraintRecord, what);
        const std::int16_t node = in.I16();
        in.CheckRange(node, 0, maxNode, what, "node");
        // Index 0 stays unused so that j runs 1..6 here as it does in RestCodes.
        std::array<std::int16_t, 7> codes{};
        for (int j = 1; j <= 6; ++j) {
            codes[std::size_t(j)] = in.I16();
        }
        if (!HoldsADirection(codes)) {
            leftOut.push_back(node);
            continue;
        }
        ++kept;
        store.RestNode[kept] = node;
        for (int j = 1; j <= 6; ++j) {
            store.RestCodes(j, kept) = codes[std::size_t(j)];
        }
    }
    // The count may shrink only after the loop, which uses it as its end; lowering it earlier
    // would leave the last records unread.
    store.RestCount = std::int16_t(kept);
    return leftOut;
}

void WriteXyzFile(const fs::path& path, const ModelStore& store)
{
    // The file gets no counts of its own, so the .XSZ file must be written from the same counters
    // or the reader would split the records at the wrong place.
    RequireCount(path, store.NodeCount, store.NodeX.Hi(), "node");
    RequireCount(path, store.RestCount, store.RestNode.Hi(), "restraint");
    BinaryOut out;
    auto& w = out.W();
    for (int n = 1; n <= store.NodeCount; ++n) {
        w.I16(store.NodeDefined[n]).F32(store.NodeX[n]).F32(store.NodeY[n]).F32(store.NodeZ[n]);
    }
    for (int r = 1; r <= store.RestCount; ++r) {
        w.I16(store.RestNode[r]);
        for (int j = 1; j <= 6; ++j) {
            w.I16(store.RestCodes(j, r));
        }
    }
    out.Commit(path);
}

// ---- .XZY -------------------------------------------------------------------

void ReadXzyFile(const fs::path& path, ModelStore& store)
{
    // ReadXyzFile must have run first: NodeDefined decides below which nodes have a record, and
    // NodeX, NodeY and NodeZ supply the local coordinates of nodes in system 0.
    BinaryIn in(path);
    CheckFits(path, store.NodeCount, store.NodeCsys.Hi(), "node");
    const int lastSystem = store.CoordSysTable.Hi1();

    in.Need(kSystemTableBytes, "the coordinate system table");
    for (int n = 1; n <= kStoredSystems; ++n) {
        for (int j = 0; j < kSystemValues; ++j) {
            store.CoordSysTable(n, j) = in.F32();
        }
    }
    // The three global systems are fixed, whatever an older file held.
    for (int n = 0; n <= 2; ++n) {
        // System 0 is not in the file and gets its values here alone; for systems 1 and 2 this
        // replaces what was just read, so it has to follow the table loop.
        store.CoordSysTable(n, 0) = float(n);
        store.CoordSysTable(n, 9) = 1;
    }

    for (int n = 1; n <= store.NodeCount; ++n) {
        // An undefined node has no record. This test must match the one in WriteXzyFile, or the
        // records after it would be read 14 bytes off. With nodes 1 and 3 defined and 2 not, the
        // file is 800 + 2 * 14 = 828 bytes.
        if (store.NodeDefined[n] == 0) {
            continue;
        }
        const std::string what = Item("node", n);
        in.Need(kNodeDefRecord, what);
        const std::int16_t csys = in.I16();
        in.CheckRange(csys, 0, lastSystem, what, "coordinate system");
        store.NodeCsys[n] = csys;
        for (int k = 1; k <= 3; ++k) {
            store.NodeLocal(k, n) = in.F32();
        }
    }
    for (int n = 1; n <= store.NodeCount; ++n) {
        // In the global system local and global coordinates are the same, so the .XYZ values win
        // over the ones read above. The loop also covers undefined nodes, whose NodeCsys was not
        // read here.
        if (store.NodeCsys[n] == 0) {
            store.NodeLocal(1, n) = store.NodeX[n];
            store.NodeLocal(2, n) = store.NodeY[n];
            store.NodeLocal(3, n) = store.NodeZ[n];
        }
    }
}

void WriteXzyFile(const fs::path& path, const ModelStore& store)
{
    RequireCount(path, store.NodeCount, store.NodeCsys.Hi(), "node");
    BinaryOut out;
    auto& w = out.W();
    // Starts at 1 to match the reader; system 0 is not stored.
    for (int n = 1; n <= kStoredSystems; ++n) {
        for (int j = 0; j < kSystemValues; ++j) {
            w.F32(store.CoordSysTable(n, j));
        }
    }
    for (int n = 1; n <= store.NodeCount; ++n) {
        if (store.NodeDefined[n] == 0) {
            continue;
        }
        w.I16(store.NodeCsys[n]);
        for (int k = 1; k <= 3; ++k) {
            w.F32(store.NodeLocal(k, n));
        }
    }
    out.Commit(path);
}

}  // namespace model
