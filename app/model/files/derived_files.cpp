/*
 * Derives a set of files from the model store: element and couple records, coordinate system axes,
 * real constants, Y axis points, node flags and pipe weight factors. Each writer builds its whole
 * content in memory and hands it over for writing at the end, so an exception thrown on the way
 * leaves the file on disk as it was. Most records carry no number and are found by position, which
 * is why an element without data still gets a record of zeros. Doubtful bends and tapers are
 * written like the others and returned as lists for the caller to report.
 */
#include "app/model/files/derived_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/model/store/coord_systems.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "common/files.h"
#include "common/records.h"
#include "common/text.h"

namespace model {

namespace {

namespace fs = std::filesystem;

// Distance between two nodes from their plain coordinates, 0 when either
// label lies outside the node arrays.
float NodeDistance(const ModelStore& store, int a, int b)
{
    // Only the X array is tested, so the Y and Z arrays must have the same bounds.
    if (!store.NodeX.InRange(a) || !store.NodeX.InRange(b)) {
        return 0;
    }
    const float dx = store.NodeX[a] - store.NodeX[b];
    const float dy = store.NodeY[a] - store.NodeY[b];
    const float dz = store.NodeZ[a] - store.NodeZ[b];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The writers index the tables by element and couple number without further checks, so this must
// run before their loops. ElemNode1 and CoupleNode1 stand for the other tables, which must be at
// least as long.
void RequireCounts(const fs::path& path, const ModelStore& store)
{
    if (store.ElementCount < 0 || store.ElementCount > store.ElemNode1.Hi() || store.CoupleCount < 0 ||
        store.CoupleCount > store.CoupleNode1.Hi()) {
        throw std::out_of_range("Counts beyond the tables for " + path.filename().string());
    }
}

void Commit(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    common::WriteFileAtomic(path, bytes);
}

// Six floats, 24 bytes, end 1 before end 2; the record sizes below count on this.
void Offsets(common::RecordWriter& w, const ElemOffsetRecord& r)
{
    w.F32(r.End1DX).F32(r.End1DY).F32(r.End1DZ).F32(r.End2DX).F32(r.End2DY).F32(r.End2DZ);
}

}  // namespace

// Writes one record of 48 bytes per element, then one per couple. The branches fill it differently
// but must add the same number of bytes, or every later record shifts. Returned are the bends
// whose length is too great for their radius.
std::vector<std::int16_t> WriteXe1File(const fs::path& path, ModelStore& store, AxisWork& work,
                                       const RigidLinks& links)
{
    RequireCounts(path, store);
    std::vector<std::int16_t> badBends;
    std::vector<std::uint8_t> bytes;
    common::RecordWriter w(bytes);
    for (int e = 1; e <= store.ElementCount; ++e) {
        if (store.ElemType[e] > 29) {
            // This call fills work.AxisMatrix, so it has to come before the matrix is read.
            FEElementAxes(store, work, std::int16_t(e), 0);
            const AxisMat& a = work.AxisMatrix;
            w.F32(store.ElemLength[e]);
            // The first index runs fastest: a(1,1), a(2,1), a(3,1), then the next column.
            // WriteXctFile writes its matrices the other way round.
            for (int j = 1; j <= 3; ++j) {
                for (int i = 1; i <= 3; ++i) {
                    w.F32(a(i, j));
                }
            }
            w.F32(store.RealConstTab.At(0, store.ElemCon[e])).F32(store.ElemF14[e]);
            continue;
        }
        const RigidLinkOffset* link = links.Find(e);
        // A rigid link takes precedence over the offset code of the element itself.
        const std::int16_t code = link != nullptr ? link->Code : store.ElemOffsetCode[e];
        if (code != 0) {
            // The link's record is copied, so the work on rec leaves the links as they are.
            ElemOffsetRecord rec = link != nullptr ? link->Record : ReadOffsetRecord(store, e);
            ElemOffsetGeometry(store, work, 2, e, rec);
            w.F32(store.ElemLength[e]).F32(store.ElemCosX[e]).F32(store.ElemCosY[e]).F32(store.ElemCosZ[e]);
            w.F32(store.ElemRot[e]).I16(store.ElemCon[e]).I16(code);
            Offsets(w, rec);
            continue;
        }
        const int g = store.ElemGeom[e];
        const int m = store.ElemMat[e];
        const bool bend = store.BeamType[e] == 2 || store.BeamType[e] == 3;
        const float weight = store.PipeTablesPresent == 1 ? PipeWeightFactor(store, std::int16_t(e)) : 1.0f;
        // Type 15 puts its first real constant in the place where other elements have the bend
        // radius.
        const float first =
            store.BeamType[e] == 15 ? store.RealConstTab.At(0, store.ElemCon[e]) : store.ElemBendRadius[e];
        w.F32(store.ElemLength[e]).F32(store.ElemCosX[e]).F32(store.ElemCosY[e]).F32(store.ElemCosZ[e]);
        // The 0 stands where an offset element has its code; after it come section and material
        // values instead of six offsets.
        w.F32(store.ElemRot[e]).I16(store.ElemCon[e]).I16(0);
        w.F32(first).F32(store.GeomOD.At(g)).F32(store.MatNu.At(m)).F32(store.GeomWall.At(g));
        w.F32(store.GeomArea.At(g) * store.MatDensity.At(m) * weight).F32(store.MatE.At(m));
        // With a radius of 100, a length above 142 is reported. A quarter circle has a chord of
        // about 141.4 and still passes.
        if (bend && store.ElemLength[e] / 1.42f > store.ElemBendRadius[e]) {
            badBends.push_back(std::int16_t(e));
        }
    }
    for (int c = 1; c <= store.CoupleCount; ++c) {
        // Couples are numbered on after the elements among the links: with 200 elements, couple 3
        // is item 203. The sum is formed in 32 bits, so it may exceed the 16-bit range.
        const std::int32_t item = std::int32_t(store.ElementCount) + c;
        ElemOffsetRecord rec;
        std::int16_t code = 0;
        if (const RigidLinkOffset* link = links.Find(item)) {
            rec = link->Record;
            code = rec.Code;
            ElemOffsetGeometry(store, work, 2, item, rec);
        } else {
            rec = ElemOffsetRecord{};
        }
        const int p = store.CoupleProp[c];
        const std::int16_t type = store.StabFlag.At(p);
        if ((type == 0 || type == 7) && store.CoupleF1[c] == 0 && store.CoupleF2[c] == 0) {
            // A plain couple spans its two nodes along its own axis.
            code = 2;
            // The distance is added to an offset the rigid link may have set, while code 2
            // replaces the link's code. Nodes 3 apart in X and 4 in Y add 5.
            rec.End2DX += NodeDistance(store, store.CoupleNode1[c], store.CoupleNode2[c]);
        }
        w.F32(0.0f).F32(store.CoupleCosX[c]).F32(store.CoupleCosY[c]).F32(store.CoupleCosZ[c]);
        w.F32(store.CoupleRot[c]).I16(store.CoupleF1[c]).I16(code);
        Offsets(w, rec);
    }
    Commit(path, bytes);
    return badBends;
}

// Uses the same order as WriteXe1File, elements then couples, again with 48 bytes in every branch.
// Returned are the elements whose taper names a code beyond GeomCount.
std::vector<std::int16_t> WriteXe2File(const fs::path& path, ModelStore& store,
                                       const common::Array1<std::int16_t>& groundNodes,
                                       const PipeParamSource& pipeParams)
{
    RequireCounts(path, store);
    std::vector<std::int16_t> badTapers;
    std::vector<std::uint8_t> bytes;
    common::RecordWriter w(bytes);
    for (int e = 1; e <= store.ElementCount; ++e) {
        const int geom = store.ElemGeom[e];
        if (store.ElemType[e] < 30) {
            // A negative geometry code is read as entry 0 for line elements; the finite elements
            // further down use the code unchanged.
            const int g = geom < 0 ? 0 : geom;
            // The sign of the taper is ignored: with 12 codes, both 13 and -13 are reported.
            // Widening to int first keeps the absolute value valid for -32768 too.
            if (std::abs(int(store.ElemTaper[e])) > store.GeomCount) {
                badTapers.push_back(std::int16_t(e));
            }
            std::array<float, 10> out = SectionStiffness(store, std::int16_t(g), std::int16_t(e));
            if (store.ElemHasPipeParams[e] > 0 && pipeParams) {
                const float k = pipeParams(e).KFlex;
                // A factor of 0 leaves the stiffness alone and avoids a division by zero. A factor
                // of 4 cuts out[1] and out[2] to a quarter, and out[0] as well when the element's
                // code is 19.
                if (k != 0) {
                    out[1] /= k;
                    out[2] /= k;
                    if (store.ElemHasPipeParams[e] == 19) {
                        out[0] /= k;
                    }
                }
            }
            w.I16(store.BeamType[e]).I16(store.GeomType.At(g));
            w.F32(out[0]).F32(out[1]).F32(out[2]).F32(out[3]);
            w.I16(store.ElemRelZ[e]).I16(store.ElemRelY[e]);
            for (int k = 4; k < 10; ++k) {
                w.F32(out[std::size_t(k)]);
            }
            continue;
        }
        const int g = geom;
        const int m = store.ElemMat[e];
        const float z = store.GeomStressModZ.At(g);
        const float em = store.MatE.At(m);
        // Equal values would divide by zero, so they give 0. With em = 200 and z = 50 the result
        // is 10000 / 150, about 66.7.
        const float h = em == z ? 0.0f : z * em / (em - z);
        w.I16(store.ElemType[e]).I16(store.ElemNodeCount[e]);
        w.F32(store.GeomArea.At(g)).F32(em).F32(store.MatNu.At(m)).F32(store.MatG.At(m));
        w.I16(store.ElemRelZ[e]).I16(store.GeomType.At(g));
        w.F32(store.MatDensity.At(m)).F32(store.MatAlpha.At(m)).F32(store.MatYield.At(m));
        w.F32(store.GeomStressModY.At(g)).F32(h).F32(0.0f);
    }
    for (int c = 1; c <= store.CoupleCount; ++c) {
        const int p = store.CoupleProp[c];
        const std::int16_t type = store.StabFlag.At(p);
        const int s = store.StabCode.At(p);
        // A couple beyond the end of groundNodes gets node 0.
        w.I16(type).I16(groundNodes.InRange(c) ? groundNodes[c] : std::int16_t(0));
        for (int j = 1; j <= 6; ++j) {
            w.F32(store.StabStiff.At(j, p));
        }
        // The distance is given only when the fifth stiffness exceeds 10000; at exactly 10000 it
        // is 0.
        const float span = store.StabStiff.At(5, p) > 10000
                               ? NodeDistance(store, store.CoupleNode1[c], store.CoupleNode2[c])
                               : 0.0f;
        // Both conditions guard the lookup: the code must not be 0 and the type must be one that
        // uses constants. WriteXe5File has a similar list, but without type 15.
        const bool constants = s != 0 && (type == 10 || type == 11 || type == 12 || type == 15);
        w.F32(span).F32(float(s));
        w.F32(constants ? store.RealConstTab.At(0, s) : 0.0f)
            .F32(constants ? store.RealConstTab.At(1, s) : 0.0f);
        w.F32(0.0f);
    }
    Commit(path, bytes);
    return badTapers;
}

void WriteXctFile(const fs::path& path, const ModelStore& store)
{
    std::vector<std::uint8_t> bytes;
    common::RecordWriter w(bytes);
    AxisMat a;
    // All kMaxCoordSys systems are written, nine floats each, so a system is found by its number.
    // The exception is caught inside the loop so that one bad system does not stop the rest.
    for (int n = 1; n <= kMaxCoordSys; ++n) {
        try {
            CsysAxes(store, std::int16_t(n), a);
        } catch (const std::out_of_range&) {
            // A three-node system naming nodes outside the arrays has no axes.
            a.Clear();
        }
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                w.F32(a(i, j));
            }
        }
    }
    Commit(path, bytes);
}

void WriteXe5File(const fs::path& path, const ModelStore& store, AxisWork& work)
{
    RequireCounts(path, store);
    std::vector<std::uint8_t> bytes;
    common::RecordWriter w(bytes);
    for (int e = 1; e <= store.ElementCount; ++e) {
        const int m = store.ElemCon[e];
        // An element without constants, or with a number outside the table, gets 48 zero bytes,
        // which keeps the later elements in place.
        if (m == 0 || !store.IntConstTab.InRange(0, m)) {
            w.I16(0).I16(0);
            for (int k = 0; k < 11; ++k) {
                w.F32(0.0f);
            }
            continue;
        }
        const std::int16_t c0 = store.IntConstTab(0, m);
        if (store.BeamType[e] == 8) {
            // Type 8 is marked by -1 and carries six integer constants as floats; the single 0
            // after them fills the place of the real constant in the other branch.
            w.I16(-1).I16(c0);
            for (int j = 1; j <= 6; ++j) {
                w.F32(float(store.IntConstTab(j, m)));
            }
            w.F32(0.0f);
        } else {
            // For other types, row 1 of the constants is the index into the stabiliser tables, and
            // the stiffnesses come from there.
            const int s = store.IntConstTab(1, m);
            const std::int16_t type = store.StabFlag.At(s);
            const int code = store.StabCode.At(s);
            w.I16(type).I16(c0);
            for (int j = 1; j <= 6; ++j) {
                w.F32(store.StabStiff.At(j, s));
            }
            const bool constants = code != 0 && (type == 10 || type == 11 || type == 12);
            w.F32(constants ? store.RealConstTab.At(0, code) : 0.0f);
        }
        // c0 picks the direction: a coordinate system number gives that system's axis and angle,
        // anything else the element's own cosines with angle 0.
        if (c0 >= 1 && c0 <= kMaxCoordSys) {
            float cx = 0, cy = 0, cz = 0, angle = 0;
            try {
                CsysBeamAngle(store, work, c0, cx, cy, cz, angle);
            } catch (const std::out_of_range&) {
                // Clears whatever was set before the exception, so no half-computed direction is
                // written.
                cx = cy = cz = angle = 0;
            }
            w.F32(cx).F32(cy).F32(cz).F32(angle);
        } else {
            w.F32(store.ElemCosX[e]).F32(store.ElemCosY[e]).F32(store.ElemCosZ[e]).F32(0.0f);
        }
    }
    Commit(path, bytes);
}

void WriteXe4File(const fs::path& path, const ModelStore& store)
{
    std::vector<std::uint8_t> bytes;
    common::RecordWriter w(bytes);
    const int count = store.RealConstCount;
    if (count < 0 || count > store.RealConstTab.Hi2()) {
        throw std::out_of_range("Real constant count beyond the tables for " + path.filename().string());
    }
    // The records that follow vary in length, so a reader needs this count and the length in front
    // of each record.
    w.I16(std::int16_t(count));
    for (int i = 1; i <= count; ++i) {
        int n = 1;
        // Row 0 is written even when it is 0; after it the first zero ends the list. Constants 5,
        // 2, 0, 7 give n = 2 and the 7 is left out; with rows 1 to 6 all filled n is 7.
        while (n <= 6 && store.RealConstTab(n, i) != 0) {
            ++n;
        }
        w.I16(std::int16_t(n));
        for (int j = 0; j < n; ++j) {
            w.F32(store.RealConstTab(j, i)).F32(store.RealConstTab2(j, i));
        }
    }
    Commit(path, bytes);
}

void WriteXfnFile(const fs::path& path, ModelStore& store, AxisWork& work)
{
    RequireCounts(path, store);
    std::vector<std::uint8_t> bytes;
    common::RecordWriter w(bytes);
    for (int e = 1; e <= store.ElementCount; ++e) {
        // Elements are skipped here, so position says nothing and each record starts with its
        // element number.
        if (store.ElemType[e] >= 30 || store.ElemNode1[e] == store.ElemNode2[e] || store.BeamType[e] <= 5) {
            continue;
        }
        const Vec3 q = YAxisPoint(store, work, std::int16_t(e));
        w.I16(std::int16_t(e)).F32(q.X).F32(q.Y).F32(q.Z);
    }
    // Ends the list, as no count is written; element numbers start at 1 and cannot be mistaken for
    // it.
    w.I16(-1);
    Commit(path, bytes);
}

void WriteXrnFile(const fs::path& path, const ModelStore& store)
{
    std::string text;
    for (int n = 1; n <= store.NodeCount; ++n) {
        // A negative flag is written as 0. NodeCount must not exceed the NodeDefined array, as
        // nothing checks it here.
        const int d = store.NodeDefined[n] < 0 ? 0 : store.NodeDefined[n];
        text += common::PrintLine().Integer(n).Integer(d).Integer(n).Str();
        text += "\r\n";
    }
    common::WriteFileAtomic(path, text);
}

// Updates the factors of elements first to last in a file of 4-byte floats and keeps those of the
// other elements. On return, factor holds the value of the last element computed; an empty range
// leaves it unchanged.
void WritePipeWeights(const fs::path& path, const ModelStore& store, int first, int last, float& factor)
{
    const int top = std::min({int(store.ElementCount), store.ElemGeom.Hi(), store.ElemMat.Hi()});
    // An empty range, first above last, is allowed and computes nothing.
    if (first <= last && (first < 1 || last > top)) {
        throw std::out_of_range("Pipe weights of elements " + std::to_string(first) + ".." +
                                std::to_string(last) + " outside the model's 1.." + std::to_string(top));
    }
    const std::optional<fs::path> found = common::FindFileNoCase(path);
    std::vector<std::uint8_t> bytes;
    if (found) {
        bytes = common::ReadAllBytes(*found);
    }
    // The file only grows here, and the gap is filled with zeros: a file for 3 elements updated
    // for 5 to 6 becomes 24 bytes, with 0 for element 4.
    if (first <= last && bytes.size() < std::size_t(last) * 4) {
        bytes.resize(std::size_t(last) * 4);
    }
    for (int e = first; e <= last; ++e) {
        std::vector<std::uint8_t> value;
        factor = PipeWeightFactor(store, std::int16_t(e));
        common::RecordWriter(value).F32(factor);
        // Element 1 sits at byte 0, so element 5 starts at byte 16.
        std::copy(value.begin(), value.end(), bytes.begin() + std::ptrdiff_t(e - 1) * 4);
    }
    if (last >= store.ElementCount) {
        // The whole model written: nothing of elements beyond it stays.
        bytes.resize(std::size_t(std::max(0, int(store.ElementCount))) * 4);
    }
    // An existing file is replaced under the name it was found by, so a difference in case does
    // not create a second file.
    Commit(found.value_or(path), bytes);
}

void WriteXplFile(const fs::path& path, const ModelStore& store)
{
    RequireCounts(path, store);
    float factor = 1.0f;
    // A model without elements passes the empty range 1 to 0, which leaves a file of no bytes.
    WritePipeWeights(path, store, 1, store.ElementCount, factor);
}

}  // namespace model
