// The member arithmetic of the load preparation, shared by the general case
// path and the wave-load path: the rotation of a line element into its member
// axes and its rigid end offsets, the equivalent end forces of a linearly
// varying load piece by the element's end releases, and the carrying of the
// end loads through the offsets to the nodes in global axes.
//
// Vectors of six values are Fx, Fy, Fz, Mx, My, Mz (index kFx..kMz). Values
// are single precision; products and powers are formed in double precision
// and stored back as single precision.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/records.h"

namespace prep {

inline constexpr int kFx = 0, kFy = 1, kFz = 2, kMx = 3, kMy = 4, kMz = 5;

using Six = std::array<float, 6>;
using Mat6 = std::array<std::array<float, 6>, 6>;
using Mat12 = std::array<std::array<float, 12>, 12>;

// One record of the model's .XE1 file as the load preparation reads it.
inline constexpr std::size_t kMemberRecordBytes = 48;
struct MemberRecord {
    float Length = 0;              // L, length units
    float Cx = 0, Cy = 0, Cz = 0;  // axis from end 1 to end 2; an exact 0 marks a vanished component
    float Angle = 0;               // rotation about the member axis, degrees
    std::int16_t Constant = 0;     // element constant code (not used here)
    std::int16_t OffsetCode = 0;   // 0 none, 1 end 1, 2 end 2, 3 both; negative acts as 3
    // The end offsets DX1, DY1, DZ1, DX2, DY2, DZ2 in member axes when the
    // offset code is not 0; otherwise section values, the first of them the
    // bend radius of a pipe bend.
    std::array<float, 6> Values{};
};
MemberRecord GetMemberRecord(common::RecordReader& r);
// The records of element labels 1..count from the model's .XE1 (found in any
// letter case; the couple records after them are not read). Throws
// PrepError(kErrBadData) when the file is missing and common::FormatError
// when it ends early. A model without elements needs no file.
std::vector<MemberRecord> ReadMemberRecords(const std::string& modelPath, int count);
// True when the member has a length that loads can be spread over.
bool HasLength(const MemberRecord& m);

struct ModelTables;
// The shift of element e's member load places (common::MemberPlaceShift):
// its end-1 offset, measured from the element's own node 1 (the master of a
// rigid link that slaves node 1 gives the clear start from itself). `rec` is
// the element's record of .XE1.
float MemberLoadShift(const MemberRecord& rec, const ModelTables& m, int e);

// The working values of one element.
struct MemberWork {
    MemberRecord Member;
    Mat6 MemberRot{};                      // global to member axes: rows 1-3 forces, rows 4-6 moments
    Mat12 OffsetTransfer{};                // rigid-offset transfer of both ends
    Six EndLoad1{}, EndLoad2{};            // equivalent loads at the member ends, member axes
    Six NodeLoad1{}, NodeLoad2{};          // the same at the nodes, global axes
    Six StartIntensity{}, EndIntensity{};  // current piece, per unit length, member axes
    // Zeroes the end loads, node loads and intensities.
    void ZeroLoads();
    void ZeroIntensities();
};

// MemberTransform: MemberRot and OffsetTransfer of the current member. A
// member along global Y (cx and cz exactly 0) takes its local axes by the
// vertical-member rule: the rotation angle is turned by 90 degrees.
void MemberTransform(MemberWork& w);

// One linearly varying load piece from Start to End (distances from end 1),
// intensities per unit length: start x, end x, start y, end y, start z, end z.
struct LoadPiece {
    float Start = 0, End = 0;
    std::array<float, 6> V{};
};

// AddEntryIntensities: adds the piece's intensities, taken in member axes, to
// StartIntensity and EndIntensity.
void AddEntryIntensities(MemberWork& w, const LoadPiece& p);

// The end forces of one direction of a piece of intensity q1 at x1 varying
// linearly to q2 at x2 on a member of length L (> 0) with the release code
// of that direction: 0 both ends fixed, 1 end 1 pinned, 2 end 2 pinned, 3
// both pinned (3 is also the axial split). R1, R2 are the end forces; M1 and
// M2 the end moments in the sense of the member x-y plane (EndLoad1(Mz) gets
// -M1, EndLoad2(Mz) gets +M2). x1 = x2 gives zeros. A code outside 0..3
// gives zeros.
struct PieceEndForces {
    float R1 = 0, M1 = 0, R2 = 0, M2 = 0;
};
PieceEndForces PieceForces(int code, float L, float x1, float x2, float q1, float q2);

// PartialLoadEndForces: adds the end forces of the piece from x1 to x2 with
// the current StartIntensity and EndIntensity to EndLoad1 and EndLoad2: axial
// always by the lever rule, member y by releaseZ, member z by releaseY; no
// torsion. An empty piece (x1 = x2) or a piece without intensity adds
// nothing. Throws PrepError(kErrDivision) for a loaded piece on a member
// whose length is not above 0.
void PartialLoadEndForces(MemberWork& w, float x1, float x2, int releaseZ, int releaseY);

// EndLoadsToNodes: carries EndLoad1 and EndLoad2 through the end offsets of
// the offset code and rotates them into global axes, adding them to NodeLoad1
// and NodeLoad2.
void EndLoadsToNodes(MemberWork& w);

}  // namespace prep
