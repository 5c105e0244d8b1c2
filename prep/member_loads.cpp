/*
 * Turns linearly varying loads on a line element into equivalent loads at its nodes in global
 * axes. MemberTransform builds the rotation and offset matrices from the element's .XE1 record,
 * and AddEntryIntensities gathers a piece's intensities in the shared MemberWork.
 * PartialLoadEndForces then adds that piece's end forces, found by PieceForces, to the end loads.
 * Intensities add up until zeroed, so an unrelated piece needs ZeroIntensities first.
 * EndLoadsToNodes comes last, once for each ZeroLoads, because it changes the end loads in place
 * and adds to the node loads.
 */
#include "prep/member_loads.h"

#include <cmath>

#include "common/errors.h"
#include "common/files.h"
#include "common/load_case_lines.h"
#include "prep/prep_errors.h"
#include "prep/prep_state.h"

namespace prep {

namespace {

// The values of a tail load: the load from x to the member end along the
// straight line through the piece, with intensity q at x and qL at the end.
struct Tail {
    float R1 = 0, M1 = 0, R2 = 0, M2 = 0;
};

// The end 1 values are closed forms for the release case, valid for x from 0 to L; end 2 follows
// from the balance of forces and moments. At x = L all values are zero, so a piece reaching the
// member end has nothing subtracted.
Tail TailForces(int code, double L, double x, double q, double qL)
{
    const double u = L - x;
    const double u3 = u * u * u;
    const double L2 = L * L;
    const double L3 = L2 * L;
    const double W = (q + qL) / 2.0 * u;
    // Moment of the tail load about end 2: the even part q acts u/2 away from it, the triangular
    // rest u/3. With q = qL = 2 and u = 8, W is 16 and S is 64.
    const double S = u * u * (q / 2.0 + (qL - q) / 6.0);
    Tail t;
    switch (code) {
        case 0: {
            const float r1 =
                float(q * u3 * (L + x) / (2.0 * L3) + (qL - q) * u3 * (3.0 * L + 2.0 * x) / (20.0 * L3));
            const float m1 = float(-q * u3 * (L + 3.0 * x) / (12.0 * L2) -
                                   (qL - q) * u3 * (2.0 * L + 3.0 * x) / (60.0 * L2));
            t.R1 = r1;
            t.M1 = m1;
            t.R2 = float(W - r1);
            // Moments about end 2. For q = 2 over a whole member of L = 10: 10 * 10 - 16.67 - 100
            // = -16.67, equal to M1 as symmetry asks.
            t.M2 = float(L * r1 + m1 - S);
            break;
        }
        case 1: {
            const float r1 =
                float(q * u3 * (3.0 * L + x) / (8.0 * L3) + (qL - q) * u3 * (4.0 * L + x) / (40.0 * L3));
            t.R1 = r1;
            t.R2 = float(W - r1);
            t.M2 = float(L * r1 - S);
            break;
        }
        default: {  // 3, and the axial split
            const float r1 = float(S / L);
            t.R1 = r1;
            t.R2 = float(W - r1);
            break;
        }
    }
    return t;
}

// Both tails follow the same intensity line to the member end, so they cancel beyond x2 and leave
// the piece between x1 and x2.
PieceEndForces Difference(const Tail& a, const Tail& b)
{
    return {a.R1 - b.R1, a.M1 - b.M1, a.R2 - b.R2, a.M2 - b.M2};
}

}  // namespace

// The reads follow the field order of the file and must add up to kMemberRecordBytes: five floats,
// two 16-bit integers and six floats make 48.
MemberRecord GetMemberRecord(common::RecordReader& r)
{
    MemberRecord m;
    m.Length = r.F32();
    m.Cx = r.F32();
    m.Cy = r.F32();
    m.Cz = r.F32();
    m.Angle = r.F32();
    m.Constant = r.I16();
    m.OffsetCode = r.I16();
    for (float& v : m.Values) {
        v = r.F32();
    }
    return m;
}

// The result counts from 0, so element label e is at index e - 1, unlike the model tables, which
// are indexed by the label itself.
std::vector<MemberRecord> ReadMemberRecords(const std::string& modelPath, int count)
{
    std::vector<MemberRecord> out;
    if (count <= 0) {
        return out;
    }
    const std::string path = modelPath + ".XE1";
    if (!common::FileExistsNoCase(path)) {
        throw PrepError(kErrBadData, path + ": the model's element file is missing; save the model again");
    }
    const std::vector<std::uint8_t> bytes = common::ReadAllBytes(path);
    // The division counts whole records only: 100 bytes hold 2, and the 4 left over do not count
    // as a third.
    if (bytes.size() / kMemberRecordBytes < std::size_t(count)) {
        throw common::FormatError(path + ": holds " + std::to_string(bytes.size() / kMemberRecordBytes) +
                                  " element records where the model has " + std::to_string(count));
    }
    common::RecordReader r(bytes, path);
    out.reserve(std::size_t(count));
    for (int e = 1; e <= count; ++e) {
        out.push_back(GetMemberRecord(r));
    }
    return out;
}

// A NaN length fails the first comparison; the second test is there for infinity.
bool HasLength(const MemberRecord& m)
{
    return m.Length > 0.0f && std::isfinite(m.Length);
}

void MemberWork::ZeroLoads()
{
    EndLoad1 = EndLoad2 = NodeLoad1 = NodeLoad2 = Six{};
    ZeroIntensities();
}

void MemberWork::ZeroIntensities()
{
    StartIntensity = EndIntensity = Six{};
}

void MemberTransform(MemberWork& w)
{
    const MemberRecord& m = w.Member;
    const double cx = m.Cx, cy = m.Cy, cz = m.Cz;
    // The test is exact because cxz is a divisor below: it must not be zero on the branch for
    // other members.
    const bool vertical = m.Cx == 0.0f && m.Cz == 0.0f;
    double beta = double(m.Angle) * kPrepPi / 180.0;
    if (vertical) {
        // A member along global Y has no horizontal projection to take its
        // local y from: the angle is measured from global X instead.
        if (cy > 0) {
            beta -= kPrepPi / 2.0;
        } else if (cy < 0) {
            beta += kPrepPi / 2.0;
        }
    }
    const double cxz = std::sqrt(cx * cx + cz * cz);
    const double s = std::sin(beta);
    const double c = std::cos(beta);
    double rows[3][3];
    if (!vertical) {
        rows[0][0] = cx;
        rows[0][1] = cy;
        rows[0][2] = cz;
        rows[1][0] = (-cx * cy * c - cz * s) / cxz;
        rows[1][1] = cxz * c;
        rows[1][2] = (-cy * cz * c + cx * s) / cxz;
        rows[2][0] = (cx * cy * s - cz * c) / cxz;
        rows[2][1] = -cxz * s;
        rows[2][2] = (cy * cz * s + cx * c) / cxz;
    } else {
        rows[0][0] = 0;
        rows[0][1] = cy;
        rows[0][2] = 0;
        rows[1][0] = s;
        rows[1][1] = 0;
        rows[1][2] = c * cy;
        rows[2][0] = c;
        rows[2][1] = 0;
        rows[2][2] = -s * cy;
    }
    // Forces and moments turn alike, so the same 3 x 3 block fills both diagonal places; the other
    // two blocks keep their initial zeros.
    for (int k : {0, 3}) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                w.MemberRot[std::size_t(k + i)][std::size_t(k + j)] = float(rows[i][j]);
            }
        }
    }

    Mat12& T = w.OffsetTransfer;
    for (std::size_t i = 0; i < 12; ++i) {
        T[i][i] = 1.0f;
    }
    // These are filled in whatever the offset code is, even when the values are section values;
    // EndLoadsToNodes uses a block only if the code names its end.
    const auto& d = m.Values;  // DX1, DY1, DZ1, DX2, DY2, DZ2
    // The moment at a node of a force at the offset end point (1-based
    // positions of the transfer terms: T(4,2), T(4,3), T(5,1), ...).
    auto set = [&T](int row, int col, float v) { T[std::size_t(row - 1)][std::size_t(col - 1)] = v; };
    set(4, 2, d[2]);
    set(4, 3, -d[1]);
    set(5, 1, -d[2]);
    set(5, 3, d[0]);
    set(6, 1, d[1]);
    set(6, 2, -d[0]);
    set(10, 8, d[5]);
    set(10, 9, -d[4]);
    set(11, 7, -d[5]);
    set(11, 9, d[3]);
    set(12, 7, d[4]);
    set(12, 8, -d[3]);
}

float MemberLoadShift(const MemberRecord& rec, const ModelTables& m, int e)
{
    // Without offsets the first value is a section value, not an offset.
    const float filed = rec.OffsetCode == 0 ? 0.0f : rec.Values[0];
    const int own = m.ElemOwnNode1[e], standIn = m.ElemNode1[e];
    // Node labels start at 1, so a label below that must not index the coordinate tables; with the
    // same node in both places there is nothing to correct.
    if (own == standIn || own < 1 || standIn < 1) {
        return filed;
    }
    return float(common::MemberPlaceShift({rec.Cx, rec.Cy, rec.Cz},
                                          {m.NodeX[own], m.NodeY[own], m.NodeZ[own]},
                                          {m.NodeX[standIn], m.NodeY[standIn], m.NodeZ[standIn]}, filed));
}

void AddEntryIntensities(MemberWork& w, const LoadPiece& p)
{
    w.StartIntensity[kFx] += p.V[0];
    w.StartIntensity[kFy] += p.V[2];
    w.StartIntensity[kFz] += p.V[4];
    w.EndIntensity[kFx] += p.V[1];
    w.EndIntensity[kFy] += p.V[3];
    w.EndIntensity[kFz] += p.V[5];
}

// Needs x1 below x2: swapped ends give the piece with its sign reversed. Example for code 3, L =
// 10, q1 = q2 = 2, from 2 to 6: the tails give R1 of 6.4 and 1.6, R2 of 9.6 and 6.4, so the piece
// has R1 = 4.8 and R2 = 3.2, together its load of 8.
PieceEndForces PieceForces(int code, float L, float x1, float x2, float q1, float q2)
{
    // Equal ends would divide by zero below, and an unknown code would fall into the default case
    // of TailForces and pass for 3.
    if (x1 == x2 || code < 0 || code > 3) {
        return {};
    }
    const double l = L;
    if (code != 2) {
        // The line's value at the member end.
        const float qL = float(double(q1) + (double(q2) - q1) / (double(x2) - x1) * (l - x1));
        return Difference(TailForces(code, l, x1, q1, qL), TailForces(code, l, x2, q2, qL));
    }
    // End 2 pinned: the end-1-pinned forms on the mirrored member, whose end 1
    // is the real end 2.
    const float q0 = float(double(q2) + double(x2) * (double(q1) - q2) / (double(x2) - x1));
    const PieceEndForces m = Difference(TailForces(1, l, l - x2, q2, q0), TailForces(1, l, l - x1, q1, q0));
    // The ends are swapped back. For q = 2 over all of L = 10 the mirrored member gives R1 = 7.5,
    // R2 = 12.5, M2 = -25, so the real end 1 takes 12.5 and -25 and the pinned end 2 takes 7.5.
    return {m.R2, m.M2, m.R1, 0.0f};
}

void PartialLoadEndForces(MemberWork& w, float x1, float x2, int releaseZ, int releaseY)
{
    if (x1 == x2) {
        return;  // an empty piece carries no load
    }
    bool loaded = false;
    for (int i = kFx; i <= kFz; ++i) {
        loaded = loaded || w.StartIntensity[std::size_t(i)] != 0.0f || w.EndIntensity[std::size_t(i)] != 0.0f;
    }
    if (!loaded) {
        return;
    }
    const float L = w.Member.Length;
    // Tested only after the early returns, so a member without length is accepted as long as no
    // load lies on it.
    if (!HasLength(w.Member)) {
        throw PrepError(kErrDivision, "a load piece on a member without length");
    }
    const PieceEndForces ax = PieceForces(3, L, x1, x2, w.StartIntensity[kFx], w.EndIntensity[kFx]);
    w.EndLoad1[kFx] += ax.R1;
    w.EndLoad2[kFx] += ax.R2;

    const PieceEndForces y = PieceForces(releaseZ, L, x1, x2, w.StartIntensity[kFy], w.EndIntensity[kFy]);
    w.EndLoad1[kFy] += y.R1;
    w.EndLoad2[kFy] += y.R2;
    // The moment signs here are opposite to those of the z direction below, because a positive
    // turn about member y carries z towards x, while one about z carries x towards y.
    w.EndLoad1[kMz] -= y.M1;
    w.EndLoad2[kMz] += y.M2;

    const PieceEndForces z = PieceForces(releaseY, L, x1, x2, w.StartIntensity[kFz], w.EndIntensity[kFz]);
    w.EndLoad1[kFz] += z.R1;
    w.EndLoad2[kFz] += z.R2;
    w.EndLoad1[kMy] += z.M1;
    w.EndLoad2[kMy] -= z.M2;
}

void EndLoadsToNodes(MemberWork& w)
{
    // A reference, so a negative code stays 3 in the member record after the call.
    std::int16_t& code = w.Member.OffsetCode;
    if (code < 0) {
        code = 3;
    }
    auto transfer = [&w](Six& load, std::size_t base) {
        // The sums go to a separate array because each row needs the load values as they were
        // before the transfer.
        Six out{};
        for (std::size_t i = 0; i < 6; ++i) {
            double sum = 0;
            for (std::size_t j = 0; j < 6; ++j) {
                sum += double(w.OffsetTransfer[base + i][base + j]) * load[j];
            }
            out[i] = float(sum);
        }
        load = out;
    };
    if (code == 1 || code == 3) {
        transfer(w.EndLoad1, 0);
    }
    if (code == 2 || code == 3) {
        transfer(w.EndLoad2, 6);
    }
    // MemberRot leads from global to member axes, so its transpose, indexed [j][i], leads back.
    // For a member straight up global Y, an axial end load of 5 becomes a global Fy of 5.
    for (std::size_t i = 0; i < 6; ++i) {
        double n1 = 0, n2 = 0;
        for (std::size_t j = 0; j < 6; ++j) {
            n1 += double(w.MemberRot[j][i]) * w.EndLoad1[j];
            n2 += double(w.MemberRot[j][i]) * w.EndLoad2[j];
        }
        w.NodeLoad1[i] += float(n1);
        w.NodeLoad2[i] += float(n2);
    }
}

}  // namespace prep
