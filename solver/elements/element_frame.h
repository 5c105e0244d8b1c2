// The element library frame: the table of element routines and the rule by
// which the assembly chooses them for an element (type code, node count and
// element option), with the work the frame does around the routines of the
// shell family (element axes, drilling and foundation springs, geometric
// stiffness) and the guards on empty diagonals.
//
// The assembly reaches every routine through an ElementRoutines table, so a
// family is added by giving its routine in StandardRoutines() and a test can
// watch the calls the frame makes.
#pragma once

#include <array>
#include <cstdint>

#include "solver/elements/element_state.h"

namespace solver {

struct ElementRoutines {
    // BEAM, LINEL(p, .XE1, .XE2, iteration, tension/compression-only switch,
    // P-delta switch, seventh argument: 0 from the assembly, the element
    // number from the member-force recovery).
    using LineFn = void (*)(ElementState&, int p, const ElementRecord& xe1, const ElementRecord& xe2,
                            std::int32_t iter, std::int32_t tconly, std::int32_t pdelta, std::int32_t extra);
    // LINEX(p, .XE1, .XE2, iteration, tension/compression-only switch).
    using CoupleFn = void (*)(ElementState&, int p, const ElementRecord& xe1, const ElementRecord& xe2,
                              std::int32_t iter, std::int32_t tconly);
    // BENDST(mode 1 load, 2 stiffness, 3 member forces; p; .XE1; .XE2; bend case record).
    using BendFn = void (*)(ElementState&, int mode, int p, const ElementRecord& xe1,
                            const ElementRecord& xe2, CaseVector& work);
    // ELAXES(p, co-ordinates, node count, .XE1, mode 1 local co-ordinates / 2 ESTIF to global, NEVMAX).
    using AxesFn = void (*)(ElementState&, int p, ElementCoords& c, int n, const ElementRecord& xe1, int mode,
                            std::int32_t nevmax);
    // MEMBQ(p, option, co-ordinates, node count, props, mode, scalar).
    using QuadMembraneFn = void (*)(ElementState&, int p, int option, ElementCoords& c, int n,
                                    const SurfaceProps& props, int mode, double& scalar);
    // QM6, MEMBQ3, MEMBT, MEMBT2(p, co-ordinates, node count, props, mode, scalar).
    using MembraneFn = void (*)(ElementState&, int p, ElementCoords& c, int n, const SurfaceProps& props,
                                int mode, double& scalar);
    // PLATEQ, PLATET(p, co-ordinates, node count, props, scalar).
    using PlateFn = void (*)(ElementState&, int p, ElementCoords& c, int n, const SurfaceProps& props,
                             double& scalar);
    // SHELLQ(co-ordinates, props).
    using ShellQuadFn = void (*)(ElementState&, ElementCoords& c, const SurfaceProps& props);
    // SHELLT(co-ordinates, props, scalar).
    using ShellTriFn = void (*)(ElementState&, ElementCoords& c, const SurfaceProps& props, double& scalar);
    // SHELL52(mode 1 stiffness / 2 stresses, p, co-ordinates, node count, props, scalar, result array).
    using Shell52Fn = void (*)(ElementState&, int mode, int p, ElementCoords& c, int n,
                               const SurfaceProps& props, double& scalar, ElementStresses& result);
    // CKQM(p, node count, modulus, Poisson's ratio).
    using SolidFn = void (*)(ElementState&, int p, int n, float modulus, float poisson);
    // HEXA, TETRA(p, option, node count, modulus, Poisson's ratio).
    using SolidOptionFn = void (*)(ElementState&, int p, int option, int n, float modulus, float poisson);
    // AREAQ, AREAT(p, co-ordinates, node count, value, shares out, result out).
    using AreaFn = void (*)(ElementState&, int p, ElementCoords& c, int n, double value,
                            std::array<double, kMaxElementNodes>& shares, double& result);
    // ELDISP(p, mode, co-ordinates, node count, .XE1).
    using DisplacementFn = void (*)(ElementState&, int p, int mode, ElementCoords& c, int n,
                                    const ElementRecord& xe1);
    // SIGQ1, SIGQ2, SIGTRI(p, co-ordinates, node count, props, .XE1, mode, scalar, stresses out).
    using StressFn = void (*)(ElementState&, int p, ElementCoords& c, int n, const SurfaceProps& props,
                              const ElementRecord& xe1, int mode, double& scalar, ElementStresses& out);
    // GEOSTQ, GEOSTT(stresses, co-ordinates, mode).
    using GeometricFn = void (*)(ElementState&, ElementStresses& stresses, ElementCoords& c, int mode);

    LineFn BEAM = nullptr;
    LineFn LINEL = nullptr;
    CoupleFn LINEX = nullptr;
    BendFn BENDST = nullptr;
    AxesFn ELAXES = nullptr;
    QuadMembraneFn MEMBQ = nullptr;
    MembraneFn QM6 = nullptr;
    MembraneFn MEMBQ3 = nullptr;
    MembraneFn MEMBT = nullptr;
    MembraneFn MEMBT2 = nullptr;
    PlateFn PLATEQ = nullptr;
    PlateFn PLATET = nullptr;
    ShellQuadFn SHELLQ = nullptr;
    ShellTriFn SHELLT = nullptr;
    Shell52Fn SHELL52 = nullptr;
    SolidFn CKQM = nullptr;
    SolidOptionFn HEXA = nullptr;
    SolidOptionFn TETRA = nullptr;
    AreaFn AREAQ = nullptr;
    AreaFn AREAT = nullptr;
    DisplacementFn ELDISP = nullptr;
    StressFn SIGQ1 = nullptr;
    StressFn SIGQ2 = nullptr;
    StressFn SIGTRI = nullptr;
    GeometricFn GEOSTQ = nullptr;
    GeometricFn GEOSTT = nullptr;
};

// The routines of this build of the solver. A family not yet in the build is
// represented by routines that throw ElementUnavailable naming the element.
const ElementRoutines& StandardRoutines();

// Forms the element matrix of processing position p in s.ESTIF (global axes),
// after the assembly has set s.ELEMNO, read the element's records and cleared
// ESTIF over NEVMAX rows and columns. The element number is ELORD(p, 2);
// numbers above s.NE are couples. The type code, node count and option are
// those of the .XE2 record (bytes 0, 2 and 20). A type code the library does
// not know leaves ESTIF zero. Throws common::FormatError when the node count
// of a continuum element's record does not fit the element matrix (1..MAXNN),
// and whatever the routines throw.
void FormElementStiffness(ElementState& s, const ElementRoutines& routines, int p, const ElementRecord& xe1,
                          const ElementRecord& xe2, std::int32_t ITER, std::int32_t TCONLY,
                          std::int32_t PDELTA);

// Whether a P-delta run forms the geometric stiffness of an element of this
// type code and node count (.XE2 bytes 0 and 2): the line elements but the
// pipe bends (types 2 and 3), whatever their byte 2, and the shells of types
// 50 and 53 with 3 or 4 nodes and of type 52 with 4 nodes. Every other
// element takes its linear stiffness in every pass of such a run.
bool FormsGeometricStiffness(int type, int nodes);

// The soft springs of the line elements: with SOFTSP on, every diagonal entry
// ESTIF(i, i), i = 1..n, that is exactly zero becomes 1e-10 (held in single
// precision).
void SoftSpringDiagonals(ElementState& s, int n);

// The guard of the continuum types: every diagonal entry ESTIF(i, i),
// i = 1..NEVMAX, that is exactly zero becomes 1e-15.
void ZeroDiagonalFill(ElementState& s);

}  // namespace solver
