/*
 * Loads the model's elements and sections into a JointStore and sorts out which tubes meet at each
 * node. ReadJointModel has to run first, since FindJointMembers relies on its end nodes, section
 * codes, diameters and cosines. FindJointMembers fills the slots of each node, has ChooseChord
 * pick the chord and the tube that runs on from it, and then empties the chord's own slot. What
 * remains are the braces, still at their first slot numbers, while JointMemberCount keeps the full
 * number of tubes.
 */
#include "jointconv/joint_members.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"

namespace jointconv {

namespace {

// Cosines closer than this in each component point the same way.
constexpr float kCollinear = 0.268f;

// The records of a binary model file; a missing file gives none.
std::vector<std::uint8_t> ModelFileBytes(const JointStore& s, const char* ext)
{
    const common::fs::path path = common::ModelFile(s.ModelPath, ext);
    if (!common::FileExistsNoCase(path)) {
        return {};
    }
    try {
        return common::ReadAllBytes(path);
    } catch (const std::exception& e) {
        throw JointRunError(kErrFileAccess, e.what());
    }
}

// Field of record n (from 1) at a byte offset; zero beyond the end of the
// data, as a short file reads.
template <class T>
T FieldAt(const std::vector<std::uint8_t>& bytes, std::size_t recordLength, int n, std::size_t offset)
{
    // Records count from 1 and follow each other without a header: record 3 of 28 bytes at offset
    // 14 starts at 2 * 28 + 14 = 70.
    const std::size_t at = std::size_t(n - 1) * recordLength + offset;
    if (at + sizeof(T) > bytes.size()) {
        return T{};
    }
    common::RecordReader r(std::span<const std::uint8_t>(bytes.data() + at, sizeof(T)));
    if constexpr (std::is_same_v<T, float>) {
        return r.F32();
    } else {
        return r.I16();
    }
}

bool SameDirection(const float d[3], const float c[3], float sign)
{
    for (int k = 0; k < 3; ++k) {
        // Sign -1 tests the difference and 1 the sum: (1, 0, 0) and (-0.98, 0.2, 0) pass with 1,
        // the sums being 0.02, 0.2 and 0. A unit vector has a component of at least 0.577, so a
        // zero direction does not match it. The negated < makes a NaN fail.
        if (!(std::fabs(d[k] + sign * c[k]) < kCollinear)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void ReadJointModel(JointStore& s)
{
    const std::vector<std::uint8_t> xe1 = ModelFileBytes(s, ".XE1");
    for (int e = 1; e <= s.ElementCount; ++e) {
        s.ElemCosX[e] = FieldAt<float>(xe1, 48, e, 4);
        s.ElemCosY[e] = FieldAt<float>(xe1, 48, e, 8);
        s.ElemCosZ[e] = FieldAt<float>(xe1, 48, e, 12);
    }
    // The sections are read before .XEC because the taper choice below compares their diameters.
    const std::vector<std::uint8_t> xel = ModelFileBytes(s, ".XEL");
    for (int g = 1; g <= s.GeomCount; ++g) {
        s.GeomOD[g] = FieldAt<float>(xel, 89, g, 23);
        s.GeomWall[g] = FieldAt<float>(xel, 89, g, 27);
    }
    const std::vector<std::uint8_t> xec = ModelFileBytes(s, ".XEC");
    for (int e = 1; e <= s.ElementCount; ++e) {
        s.ElemNode1[e] = FieldAt<std::int16_t>(xec, 28, e, 0);
        s.ElemNode2[e] = FieldAt<std::int16_t>(xec, 28, e, 2);
        s.ElemGeom[e] = FieldAt<std::int16_t>(xec, 28, e, 14);
        const int taper = FieldAt<std::int16_t>(xec, 28, e, 22);
        if (taper != 0) {
            // Only the size of the taper code counts, not its sign. With own code 3 of diameter 20
            // and taper code -5, whose section 5 has diameter 16, the element takes code 5.
            const int t = std::abs(taper);
            if (At(s.GeomOD, t) < At(s.GeomOD, s.ElemGeom[e])) {
                s.ElemGeom[e] = std::int16_t(t);
            }
        }
    }
}

bool IsTubularMember(JointStore& s, int e)
{
    const int geom = At(s.ElemGeom, e);
    // The sign of the code is tested before it is used as an index, so a negative code makes the
    // element no member. Elements that read as zeros have equal end nodes and drop out at the
    // first test.
    return s.ElemNode1[e] != s.ElemNode2[e] && geom >= 0 && At(s.GeomOD, geom) != 0.0f;
}

void FindJointMembers(JointStore& s)
{
    // First pass: ascending elements give each node its members in the
    // order of a node-by-node scan. End nodes outside 1..NodeCount are no
    // joint nodes, as that scan never meets them.
    for (int e = 1; e <= s.ElementCount; ++e) {
        if (!IsTubularMember(s, e)) {
            continue;
        }
        for (const int j : {int(s.ElemNode1[e]), int(s.ElemNode2[e])}) {
            if (j < 1 || j > s.NodeCount) {
                continue;
            }
            // The slots continue from the count in the store, which is not cleared here, so the
            // counts have to be zero on entry. The end nodes of a tubular member differ, so it
            // cannot enter one node twice.
            const int slot = s.JointMemberCount[j] + 1;
            if (slot > kMaxJointMembers) {
                throw JointRunError(kErrIndex, "node " + std::to_string(j) + " has more than " +
                                                   std::to_string(kMaxJointMembers) + " tubular members");
            }
            s.JointMembers(j, slot) = std::int16_t(e);
            s.JointMemberCount[j] = std::int16_t(slot);
        }
    }
    // Needs the slots of the node complete, as the largest diameter is taken over all of them.
    for (int i = 1; i <= s.NodeCount; ++i) {
        ChooseChord(s, i);
    }
    // Third pass: what is left in the slots are the braces.
    for (int j = 1; j <= s.NodeCount; ++j) {
        s.JointClass[j] = 'D';
        for (int k = 1; k <= s.JointMemberCount[j]; ++k) {
            if (s.JointMembers(j, k) == s.JointChord[j]) {
                // The slot is set to 0 and not closed up: the listing prints slot numbers, and
                // reading it back compares members slot by slot. ChooseChord has already emptied
                // the slot of the continuing tube.
                s.JointMembers(j, k) = 0;
            }
        }
    }
}

void ChooseChord(JointStore& s, int i)
{
    const int n = s.JointMemberCount[i];
    auto od = [&s](int e) { return s.GeomOD[s.ElemGeom[e]]; };
    float largest = 0.0f;
    for (int k = 1; k <= n; ++k) {
        largest = std::max(largest, od(s.JointMembers(i, k)));
    }
    for (int k = 1;; ++k) {
        s.JointChord2[i] = 0;
        // An emptied slot holds element 0: no section, no direction.
        const int candidate = s.JointMembers(i, k);
        // Only tubes of the largest diameter can be the chord. The value was copied from one of
        // these same diameters, so the exact comparison of floats holds.
        if (od(candidate) == largest) {
            s.JointChord[i] = std::int16_t(candidate);
            const float c[3] = {s.ElemCosX[candidate], s.ElemCosY[candidate], s.ElemCosZ[candidate]};
            for (int l = 1; l <= n; ++l) {
                const int m = s.JointMembers(i, l);
                const float d[3] = {s.ElemCosX[m], s.ElemCosY[m], s.ElemCosZ[m]};
                // Cosines run from an element's first end to its second, so two tubes in one line
                // can have equal or opposite ones; the two tests cover both. The diameter of the
                // continuing tube is not compared.
                if (SameDirection(d, c, -1.0f) && m != s.JointChord[i]) {
                    s.JointChord2[i] = std::int16_t(m);
                    s.JointMembers(i, l) = 0;
                }
                if (SameDirection(d, c, 1.0f) && s.JointMembers(i, l) != s.JointChord[i]) {
                    s.JointChord2[i] = s.JointMembers(i, l);
                    s.JointMembers(i, l) = 0;
                }
            }
        }
        // The first largest tube with a continuation ends the search. If there is none, the last
        // of the largest stays the chord: with diameters 10, 20 and 20 and none in line, slot 3
        // gives it. A node without members leaves after one turn, as k is 1 and n is 0.
        if (s.JointChord2[i] != 0 || k >= n) {
            break;
        }
    }
}

}  // namespace jointconv
