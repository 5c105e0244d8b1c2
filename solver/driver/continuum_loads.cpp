/*
 * Turns accelerations, face loads and nodal temperatures into equivalent nodal loads of surface
 * and solid elements and adds them to the elements' .~T7 records. The three public functions
 * choose an element routine by type and node count, collect its result in a local vector and pass
 * it to AddToRecord, so contributions from the separate calls accumulate. Processing position p
 * addresses .~T7, while element number e addresses .XE1 and .XE2; ELORD converts between them.
 * ELCOORD is shared working space, overwritten from element to element. TTLOAD also sets the
 * ELCONT marks and writes the initial stresses.
 */
#include "solver/driver/continuum_loads.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/errors.h"
#include "solver/driver/continuum_load_routines.h"
#include "solver/elements/element_routines.h"
#include "solver/elements/solver_stop.h"

namespace solver {

namespace {

// Reads a signed 16-bit value and moves the file on by two bytes, so counts, element numbers and
// node numbers read here cannot exceed 32767.
std::int16_t ReadInteger(common::ByteFile& f)
{
    const std::vector<std::uint8_t> b = f.Read(2);
    return common::RecordReader(b, f.Path().string()).I16();
}

float ReadSingle(common::ByteFile& f)
{
    const std::vector<std::uint8_t> b = f.Read(4);
    return common::RecordReader(b, f.Path().string()).F32();
}

// Adds an element's loads to its .~T7 record (position p), each sum rounded
// to single precision.
void AddToRecord(SolverRun& run, std::int32_t p, const ElementLoads& F)
{
    std::vector<std::uint8_t> rec = run.T7.Read(p);
    common::RecordReader in(rec, run.T7.Path().string());
    std::vector<std::uint8_t> updated;
    common::RecordWriter w(updated);
    // The shorter of NEVMAX and the record length limits the update; bytes after the updated
    // entries are written back unchanged.
    const int count = std::min<int>(run.el.NEVMAX, int(rec.size() / 4));
    for (int j = 0; j < count; ++j) {
        w.F32(float(double(in.F32()) + F[std::size_t(j)]));
    }
    std::copy(updated.begin(), updated.end(), rec.begin());
    run.T7.Write(p, rec);
}

// Shells and membranes in their own plane: the global form of the local
// terms (Lx, Ly, Lz) of each node slot, from the axes of .XE1.
void ToGlobal(const ElementRecord& xe1, int n, const ElementLoads& L, ElementLoads& F)
{
    // L and F must be different vectors, because F is cleared before L is read. Clearing also
    // leaves entries 4 to 6 of each slot zero, since only the three forces are turned.
    F.fill(0.0);
    for (int k = 0; k < n; ++k) {
        const std::size_t at = std::size_t(6 * k);
        for (int c = 1; c <= 3; ++c) {
            double sum = 0.0;
            for (int i = 1; i <= 3; ++i) {
                // Axis i contributes its global component c, which is the transposed rotation. A
                // local load (0, 0, 5) whose z axis lies along global Y becomes (0, 5, 0).
                sum += ElementAxis(xe1, i, c) * L[at + std::size_t(i - 1)];
            }
            F[at + std::size_t(c - 1)] = sum;
        }
    }
}

bool SurfaceType(int type)
{
    return type == 30 || type == 40 || (type >= 50 && type <= 69);
}

}  // namespace

void ELLOAD(SolverRun& run)
{
    ElementState& el = run.el;
    BodyLoad b;
    for (int c = 0; c < 3; ++c) {
        // For an axisymmetric element the first value acts as an angular velocity: 10 at radius 2
        // gives 10 x 10 x 2 = 200 per unit mass.
        b.G[c] = double(run.ACCVEC(c + 1));
    }
    ElementLoads F{};
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        const std::int32_t e = el.ELORD(p, 2);
        if (el.ELCONT(e) == 0 || !TakesPart(el, p)) {
            continue;
        }
        const ElementRecord xe1(run.XE1.Read(e));
        const ElementRecord xe2(run.XE2.Read(e));
        el.ELEMNO = e;
        const int type = xe2.Integer(0);
        const int n = xe2.Integer(2);
        // The count is checked before it drives loops over the fixed-size coordinate and shape
        // arrays.
        if (n < 1 || n > std::min(kMaxElementNodes, int(el.MAXNN))) {
            throw common::FormatError(run.XE2.Path().string() + ": element " + std::to_string(e) + " gives " +
                                      std::to_string(n) + " nodes");
        }
        b.rho = double(xe2.Single(24));
        const double t = double(xe2.Single(4));
        const bool quad = n == 4 || n == 8;
        ElementCoords& c = el.ELCOORD;
        if (type >= 50 && type <= 69) {
            // Mode 0 does not gather coordinates, so ELAXES must fill c first. The acceleration is
            // already in global axes and the plane coordinates only supply the area, so ToGlobal
            // is not needed here.
            ELAXES(el, p, c, n, xe1, 1, 0);
            (quad ? BODYQ : BODYT)(el, p, c, n, t, 0, b, F);
        } else if (type == 30 || type == 40) {
            (quad ? BODYQ : BODYT)(el, p, c, n, t, type == 30 ? 1 : 2, b, F);
        } else if (type == 70) {
            // Solids place their terms at stride NDOF: with NDOF = 3, the X term of slot 2 goes to
            // index 3.
            BODYH(el, p, n, el.NDOF, b, F);
        } else if (type == 71) {
            BODYTE(el, p, n, el.NDOF, b, F);
        } else {
            continue;
        }
        AddToRecord(run, p, F);
    }
}

void RDELOAD(SolverRun& run, common::ByteFile& faceLoads)
{
    ElementState& el = run.el;
    const std::int16_t m = ReadInteger(faceLoads);
    ElementLoads F{}, L{};
    for (int record = 1; record <= m; ++record) {
        // The sign is dropped, so -7 means element 7. Widening before abs keeps -32768
        // representable; the range check then precedes its use as an index.
        const std::int32_t e = std::abs(std::int32_t(ReadInteger(faceLoads)));
        const std::string what = faceLoads.Path().string() + ": face load record " + std::to_string(record) +
                                 " (element " + std::to_string(e) + ")";
        if (e < 1 || e > run.NE) {
            throw common::FormatError(what + " names no element of the model");
        }
        if (el.ELCONT(e) == 0) {
            throw common::FormatError(what + " names a line element, which takes no face loads");
        }
        const FaceRecord r = ReadFaceRecord(faceLoads, what);
        const std::int32_t p = el.ELORD(e, 1);
        const ElementRecord xe1(run.XE1.Read(e));
        const ElementRecord xe2(run.XE2.Read(e));
        const int type = xe2.Integer(0);
        const int n = xe2.Integer(2);
        // Slots index both the coordinates and the load vector, so each must lie in 1..n before a
        // face routine sees it.
        for (int j = 0; j < r.count; ++j) {
            const int slot = r.point[std::size_t(j)];
            if (slot < 1 || slot > n) {
                throw common::FormatError(what + " names load point " + std::to_string(slot) +
                                          ", outside the element's " + std::to_string(n) + " nodes");
            }
        }
        // The test comes after the whole record has been read, so that skipping an element leaves
        // the file at the next record.
        if (!TakesPart(el, p)) {
            continue;
        }
        el.ELEMNO = e;
        const bool quad = n == 4 || n == 8;
        const int edge = quad ? (n == 4 ? 2 : 3) : (n == 3 ? 2 : 3);
        ElementCoords& c = el.ELCOORD;
        if (SurfaceType(type)) {
            // FLQUAD and FLTRI tell a surface from an edge by the count alone: three points are
            // the surface of a 3-node triangle but an edge of an 8-node quadrilateral. Other
            // counts would overrun the edge functions, which hold at most three nodes.
            if (r.count != n && r.count != edge) {
                throw common::FormatError(what + " gives " + std::to_string(r.count) +
                                          " load points; the element takes " + std::to_string(n) +
                                          " (its surface) or " + std::to_string(edge) + " (an edge)");
            }
            if (type >= 50) {
                ELAXES(el, p, c, n, xe1, 1, 0);
                (quad ? FLQUAD : FLTRI)(el, p, c, n, 0, r, L);
                // The face loads come out in the element's own axes here, unlike modes 1 and 2,
                // which work on global coordinates and fill F directly.
                ToGlobal(xe1, n, L, F);
            } else {
                (quad ? FLQUAD : FLTRI)(el, p, c, n, type == 30 ? 1 : 2, r, F);
            }
        } else if (type == 70 || type == 71) {
            const int need = type == 70 ? 4 : (n == 4 ? 3 : 6);
            // Extra points are accepted but ignored, because the face routines reset the count to
            // the number needed; a hexahedron record of eight uses its first four.
            if (r.count < need) {
                throw common::FormatError(what + " gives " + std::to_string(r.count) +
                                          " load points; a face of this solid has " + std::to_string(need));
            }
            // The solid face routines add to F without clearing it, so without this the previous
            // record's loads would be applied again.
            F.fill(0.0);
            if (type == 70) {
                HexahedronFace(el, p, r, el.NDOF, F);
            } else {
                TetrahedronFace(el, p, n, r, el.NDOF, F);
            }
        } else {
            throw common::FormatError(what + ": the element's type " + std::to_string(type) +
                                      " takes no face loads");
        }
        AddToRecord(run, p, F);
    }
}

void TTLOAD(SolverRun& run, common::ByteFile& faceLoads, SequentialFile& tt)
{
    ElementState& el = run.el;
    const std::int16_t nt = ReadInteger(faceLoads);
    // With no temperatures the ambient value is not read either. Thermal marks left by an earlier
    // case are still removed, while line elements keep their 0.
    if (nt <= 0) {
        for (std::int32_t e = 1; e <= run.NELEM; ++e) {
            if (el.ELCONT(e) != 0) {
                el.ELCONT(e) = 1;
            }
        }
        return;
    }
    const float ambient = ReadSingle(faceLoads);
    // Nodes not listed below stay at ambient and so give no strain. A node listed twice keeps its
    // last temperature.
    run.NODTEMP.Fill(ambient);
    for (std::int32_t i = 1; i <= nt; ++i) {
        const std::int16_t node = ReadInteger(faceLoads);
        const float t = ReadSingle(faceLoads);
        if (node < 1 || node > run.NNODE) {
            throw common::FormatError(faceLoads.Path().string() + ": a nodal temperature names node " +
                                      std::to_string(node) + ", outside 1.." + std::to_string(run.NNODE));
        }
        run.NODTEMP(node) = t;
    }
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        const std::int32_t e = el.ELORD(p, 2);
        if (el.ELCONT(e) == 0) {
            continue;
        }
        const ElementRecord xe2(run.XE2.Read(e));
        const int n = xe2.Integer(2);
        if (n < 1 || n > kMaxElementNodes) {
            throw common::FormatError(run.XE2.Path().string() + ": element " + std::to_string(e) + " gives " +
                                      std::to_string(n) + " nodes");
        }
        // The strain is alpha (T - ambient), as the line elements' is: an
        // element is thermal when any of its nodes differs from the ambient
        // temperature.
        double dT[kMaxElementNodes] = {};
        bool thermal = false;
        for (int i = 1; i <= n; ++i) {
            const std::int32_t node = std::abs(el.ELNODE(p, i));
            if (node >= 1 && node <= run.NNODE) {
                dT[i - 1] = double(run.NODTEMP(node)) - double(ambient);
            }
            // The exact comparison works because an unlisted node holds the same single-precision
            // value as ambient. With ambient 20, one node at 50 gives dT = 30 and makes the whole
            // element thermal.
            thermal = thermal || dT[i - 1] != 0.0;
        }
        if (!thermal) {
            el.ELCONT(e) = 1;
            continue;
        }
        // The mark -1 goes with elements that write stress records to tt; the fallback for other
        // types below takes it back.
        el.ELCONT(e) = -1;
        el.ELEMNO = e;
        const ElementRecord xe1(run.XE1.Read(e));
        const int type = xe2.Integer(0);
        const ThermalMaterial m{double(xe2.Single(4)), double(xe2.Single(8)), double(xe2.Single(12)),
                                double(xe2.Single(28))};
        const bool quad = n == 4 || n == 8;
        ElementCoords& c = el.ELCOORD;
        ElementLoads F{}, L{};
        // TEMPQ writes its stress records while integrating, but TEMPT writes none, so triangles
        // need the separate TSIGT call.
        auto surface = [&](int mode, ElementLoads& out) {
            if (quad) {
                TEMPQ(el, p, c, n, m, mode, dT, out, tt);
            } else {
                TSIGT(el, p, c, n, m, mode, dT, tt);
                TEMPT(el, p, c, n, m, mode, dT, out);
            }
        };
        if (type >= 50 && type <= 69) {
            ELAXES(el, p, c, n, xe1, 1, 0);
            // Only the loads are turned to global axes afterwards; the stresses written to tt stay
            // in the element's axes.
            surface(0, L);
            ToGlobal(xe1, n, L, F);
        } else if (type == 30 || type == 40) {
            surface(type == 30 ? 1 : 2, F);
        } else if (type == 70) {
            TEMPH(el, p, n, el.NDOF, m, dT, F, tt);
        } else if (type == 71) {
            TEMPTE(el, p, n, el.NDOF, m, dT, F, tt);
        } else {
            el.ELCONT(e) = 1;  // a kind that takes no temperature
            continue;
        }
        AddToRecord(run, p, F);
    }
}

}  // namespace solver
