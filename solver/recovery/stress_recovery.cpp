/*
 * Turns each element's displacements into nodal stresses and appends them to the result stream.
 * The driver walks the processing positions, reads the two records of each element and hands it to
 * the shell, solid or in-plane branch by type code. Each branch fills the stress table s.ELSTRS,
 * adds the thermal records where ELCONT is -1, then writes label, node count and values. The
 * branches share s.ELEMNO, s.ELSTRS and s.ELDISPL, which are set or cleared before the dispatch.
 * TT is read sequentially, so the order of elements and of reads must match the order in which its
 * records were written.
 */
#include "solver/recovery/stress_recovery.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/errors.h"
#include "solver/elements/solids.h"
#include "solver/recovery/solid_stresses.h"
#include "solver/recovery/stress_routines.h"

namespace solver {

namespace {

// The in-plane routine of a surface element. The shell and membrane types
// (state 0) carry the drilling elements: option 3 the quadrilateral, option
// 3 or more the triangle, as the stiffness chooses them. Plane and
// axisymmetric elements have neither.
StressRoutines::InPlaneFn InPlaneRoutine(const StressRoutines& r, int state, int n, int option)
{
    switch (n) {
        case 8:
            return r.SIGMBQ;
        case 4:
            // Option 0 is tested before the state, so plane and axisymmetric quadrilaterals take
            // this routine as well as shells and membranes.
            if (option == 0) {
                return r.SIGQM6;
            }
            return state == 0 && option == 3 ? r.SIGMQ3 : r.SIGMBQ;
        case 3:
            return state == 0 && option >= 3 ? r.SIGMT2 : r.SIGMBT;
        case 6:
            return r.SIGMBT;
        default:
            // Both callers test for null and skip the in-plane step; the element's block is still
            // written.
            return nullptr;
    }
}

void WriteNodeValues(ResultStream& out, const ElementStresses& S, int n)
{
    for (int k = 1; k <= n; ++k) {
        for (int c = 1; c <= 6; ++c) {
            // The table holds doubles and is narrowed only here, after all corrections have been
            // added.
            out.Single(float(S(k, c)));
        }
    }
}

// Shells and plates (types 50 to 53): in-plane and bending parts, the
// thermal and foundation corrections, the surface stresses and, with the
// member-force file open, the mean membrane forces.
void ShellStresses(ElementState& s, const StressRoutines& r, SequentialFile& TT, int p, int type,
                   const ElementRecord& xe1, const ElementRecord& xe2, ResultStream& out)
{
    const int e = s.ELEMNO;
    const int n = xe2.Integer(2);
    const int option = xe2.Integer(20);
    const SurfaceProps props{xe2.Single(4), xe2.Single(8), xe2.Single(12)};
    ElementCoords& c = s.ELCOORD;
    ElementStresses& S = s.ELSTRS;

    // Must come first: it fills the co-ordinates c that the routines below take and s.ELDISPL,
    // which the foundation pressure reads.
    r.STPREP(s, p, 0, c, n, xe1);
    // The type-52 shell has routines for 4 nodes only.
    if (type != 52 || n == 4) {
        if (const StressRoutines::InPlaneFn inPlane = InPlaneRoutine(r, 0, n, option)) {
            inPlane(s, p, c, n, props, xe1, 0, S);
        }
    }
    if (type == 52) {
        if (n == 4) {
            double scalar = 0.0;
            r.SHELL52(s, 2, p, c, n, props, scalar, S);
        }
    } else if (type == 51) {
        if (n == 4 || n == 8) {
            r.SIGPLQ(s, p, c, n, props, xe1, S);
        } else if (n == 3 || n == 6) {
            r.SIGPLT(s, p, c, n, props, xe1, S);
        }
    } else if (n == 8) {
        // Types 50 and 53 from here on. With 8 and 6 nodes they share the routines of type 51, but
        // 4 nodes go to SIGBQ4 and 3 nodes to the corner moments of SIGST3.
        r.SIGPLQ(s, p, c, n, props, xe1, S);
    } else if (n == 4) {
        r.SIGBQ4(s, p, c, n, props, xe1, S);
    } else if (n == 6) {
        r.SIGPLT(s, p, c, n, props, xe1, S);
    } else if (n == 3) {
        Elasticity D;
        DMAT(s, 3, 5, D, double(props.Modulus), double(props.Poisson), double(props.Thickness));
        Fixed2<3, 3> M;
        r.SIGST3(s, c, D, M);
        for (int k = 1; k <= 3; ++k) {
            // The moments go to columns 7, 8 and 10 because the surface stresses below pair these
            // with the in-plane columns 1, 2 and 4. Columns 9, 11 and 12 are zero, so this
            // triangle adds no transverse shear.
            S(k, 7) = M(1, k);
            S(k, 8) = M(2, k);
            S(k, 10) = M(3, k);
            S(k, 9) = 0.0;
            S(k, 11) = 0.0;
            S(k, 12) = 0.0;
        }
    }

    // The correction adds to the in-plane columns, so it has to follow the in-plane routine and
    // precede the surface stresses and the mean forces.
    if (s.ELCONT(e) == -1) {
        r.STTEMP(s, TT, S, n, 1, double(props.Poisson));
    }
    const float support = xe1.Single(40);
    if (support != 0.0f) {
        // The contact pressure of the elastic foundation.
        for (int k = 1; k <= n; ++k) {
            // Column 3 is replaced, not added to. Only the stiffness loses its sign: a support of
            // -200 with a displacement of -0.01 gives -2.
            S(k, 3) = std::fabs(double(support)) * s.ELDISPL(3, k);
        }
    }

    out.Integer(std::int16_t(e));
    out.Integer(std::int16_t(n));
    const float tf = props.Thickness;
    // A moment per unit length M gives the surface stress 6M/t². For t = 2 the factor is 1.5, so a
    // membrane stress of 10 with a moment of 4 becomes 16 on top and 4 on the bottom.
    const double b = double(6.0f / (tf * tf));
    const double t = double(tf);
    for (int k = 1; k <= n; ++k) {
        // Columns 11 and 12 hold shear forces per unit length; dividing by t gives the mean stress
        // over the thickness, the same on both surfaces.
        const double shearYZ = S(k, 5) + S(k, 11) / t;
        const double shearZX = S(k, 6) + S(k, 12) / t;
        const double top[6] = {S(k, 1) + b * S(k, 7),
                               S(k, 2) + b * S(k, 8),
                               S(k, 3) + S(k, 9),
                               S(k, 4) + b * S(k, 10),
                               shearYZ,
                               shearZX};
        const double bottom[6] = {S(k, 1) - b * S(k, 7),
                                  S(k, 2) - b * S(k, 8),
                                  S(k, 3) - S(k, 9),
                                  S(k, 4) - b * S(k, 10),
                                  shearYZ,
                                  shearZX};
        for (double v : top) {
            out.Single(float(v));
        }
        for (double v : bottom) {
            out.Single(float(v));
        }
    }

    // The sums below use the table after the thermal correction. The record is keyed by the
    // element label e, not by the processing position p.
    if (s.IFORCE == 1 && type != 51 && s.RAF != nullptr) {
        double mean[3] = {};
        for (int k = 1; k <= n; ++k) {
            mean[0] += S(k, 1);
            mean[1] += S(k, 2);
            mean[2] += S(k, 4);
        }
        std::vector<std::uint8_t> record;
        common::RecordWriter w(record);
        for (double m : mean) {
            // Here m is still the sum over the nodes. Nodal stresses 10, 20, 30 and 40 with t =
            // 0.5 give 0.5 * 100 / 4 = 12.5, a force per unit length.
            w.F64(t * (m / n));
        }
        s.RAF->Write(e, record);
    }
}

// Membranes (60), plane (30) and axisymmetric (40) elements: six values per
// node from the in-plane routine.
void InPlaneStresses(ElementState& s, const StressRoutines& r, SequentialFile& TT, int p, int type,
                     const ElementRecord& xe1, const ElementRecord& xe2, ResultStream& out)
{
    const int e = s.ELEMNO;
    const int n = xe2.Integer(2);
    const int option = xe2.Integer(20);
    const SurfaceProps props{xe2.Single(4), xe2.Single(8), xe2.Single(12)};
    // State 0 is a membrane, 1 a plane and 2 an axisymmetric element; the same code steers both
    // the preparation and the in-plane routine.
    const int state = type == 60 ? 0 : (type == 30 ? 1 : 2);
    ElementCoords& c = s.ELCOORD;
    ElementStresses& S = s.ELSTRS;

    r.STPREP(s, p, state, c, n, xe1);
    if (const StressRoutines::InPlaneFn inPlane = InPlaneRoutine(r, state, n, option)) {
        inPlane(s, p, c, n, props, xe1, state, S);
    }
    if (s.ELCONT(e) == -1) {
        // A plane element of zero thickness is taken as plane strain (mode 2), where the
        // correction also forms sigma-z. Axisymmetric elements correct four columns (mode 5), the
        // rest two.
        const int mode = type == 40 ? 5 : (type == 30 && props.Thickness == 0.0f ? 2 : 1);
        r.STTEMP(s, TT, S, n, mode, double(props.Poisson));
    }
    out.Integer(std::int16_t(e));
    out.Integer(std::int16_t(n));
    WriteNodeValues(out, S, n);
}

void SolidStresses(ElementState& s, SequentialFile& TT, int p, int type, const ElementRecord& xe2,
                   ResultStream& out)
{
    const int e = s.ELEMNO;
    const int n = xe2.Integer(2);
    const int option = xe2.Integer(20);
    // The shape is checked before anything is written, so a refused solid leaves no partial block
    // in the result stream.
    NeedSolidShape(s, type, n, option);
    ElementStresses& S = s.ELSTRS;
    if (type == 70) {
        HexahedronStresses(s, p, option, double(xe2.Single(8)), double(xe2.Single(12)), S);
    } else {
        TetrahedronStresses(s, p, n, double(xe2.Single(8)), double(xe2.Single(12)), S);
    }
    out.Integer(std::int16_t(e));
    out.Integer(std::int16_t(n));
    if (s.ELCONT(e) == -1) {
        // Adds to the table in place, hence before the node values are written.
        AddSolidThermalStresses(s, TT, type, n, S);
    }
    WriteNodeValues(out, S, n);
}

}  // namespace

void ReadInitialStresses(const ElementState& s, SequentialFile& TT, double* v, int count)
{
    std::vector<std::uint8_t> payload;
    const std::string owner = "Element " + std::to_string(s.ELEMNO) + ": " + TT.Path().string();
    if (!TT.ReadRecord(payload)) {
        throw common::FormatError(owner + " holds no further initial-stress records");
    }
    // The exact size is required before the copy, which takes its length from the payload: six
    // doubles must be 48 bytes. The caller's v must have room for `count` doubles.
    if (payload.size() != 8 * std::size_t(count)) {
        throw common::FormatError(owner + " holds an initial-stress record of " +
                                  std::to_string(payload.size()) + " bytes where one of " +
                                  std::to_string(count) + " doubles is expected");
    }
    std::memcpy(v, payload.data(), payload.size());
}

const StressRoutines& StandardStressRoutines()
{
    // Built once, on the first call, and kept for the life of the program, so callers may hold the
    // reference.
    static const StressRoutines routines = [] {
        StressRoutines r;
        r.STPREP = STPREP;
        r.STTEMP = STTEMP;
        r.SIGMBQ = SIGMBQ;
        r.SIGQM6 = SIGQM6;
        r.SIGMQ3 = SIGMQ3;
        r.SIGMT2 = SIGMT2;
        r.SIGMBT = SIGMBT;
        r.SIGPLQ = SIGPLQ;
        r.SIGBQ4 = SIGBQ4;
        r.SIGPLT = SIGPLT;
        r.SIGST3 = SIGST3;
        r.SHELL52 = SHELL52;
        return r;
    }();
    return routines;
}

void STRESS(ElementState& s, const StressRoutines& routines, ResultStream& out, SequentialFile& TT,
            const common::RecordFile& XE1, const common::RecordFile& XE2, std::int32_t NELEM, std::int32_t)
{
    for (std::int32_t p = 1; p <= NELEM; ++p) {
        // p is the processing position and e the element label; records and ELCONT go by e, while
        // the routines take p.
        const std::int32_t e = s.ELORD(p, 2);
        // A position the assembly passed over has no stiffness and left no
        // scratch records: it reads none of another element's.
        if (s.ELCONT(e) == 0 || !TakesPart(s, p)) {
            continue;
        }
        // Set before any branch runs, since the branches and the errors on initial-stress records
        // take the label from here.
        s.ELEMNO = e;
        const ElementRecord xe1(XE1.Read(e));
        const ElementRecord xe2(XE2.Read(e));
        const int type = xe2.Integer(0);
        const int n = xe2.Integer(2);
        const bool known =
            type == 30 || type == 40 || (type >= 50 && type <= 53) || type == 60 || type == 70 || type == 71;
        // Other types are passed over before their node count is judged, and nothing is written
        // for them.
        if (!known) {
            continue;
        }
        // The count bounds the node loops over the stress table, so it is checked before the
        // dispatch.
        if (n < 1 || n > kMaxElementNodes) {
            throw common::FormatError(XE2.Path().string() + ": element " + std::to_string(e) + " gives " +
                                      std::to_string(n) + " nodes; an element has 1 to " +
                                      std::to_string(kMaxElementNodes));
        }
        // Columns that no routine fills must be written as zero, not as the previous element's
        // values; a type-52 shell without 4 nodes gets neither in-plane nor bending stresses.
        s.ELSTRS = ElementStresses{};
        s.ELDISPL.Clear();
        if (type >= 50 && type <= 53) {
            ShellStresses(s, routines, TT, p, type, xe1, xe2, out);
        } else if (type == 70 || type == 71) {
            SolidStresses(s, TT, p, type, xe2, out);
        } else {
            InPlaneStresses(s, routines, TT, p, type, xe1, xe2, out);
        }
    }
}

}  // namespace solver
