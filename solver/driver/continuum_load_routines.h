// The element routines of the continuum loads: the body forces of an
// acceleration (BODYQ, BODYT, BODYH, BODYTE) and the edge and face pressures
// (FLQUAD, FLTRI and the solid faces), each giving one element's equivalent
// nodal loads in the entry layout of its .~T7 record.
#pragma once

#include <array>

#include "common/records.h"
#include "solver/elements/continuum_kernels.h"
#include "solver/elements/element_state.h"

namespace solver {

// One element's load vector: entry (slot - 1) x stride + freedom.
using ElementLoads = std::array<double, kMaxElementFreedoms>;

// The acceleration and density of a body-force evaluation.
struct BodyLoad {
    double G[3] = {0, 0, 0};
    double rho = 0;
};

// BODYQ (4 and 8 nodes, 2 x 2 Gauss) and BODYT (3 nodes one point, 6 nodes
// the 3-point rule): mode 0 a shell or membrane with c already in its plane,
// 1 a plane element, 2 an axisymmetric element (c gathered from XYZ in modes
// 1 and 2). Global terms at 6 (n - 1) + c. Thickness 0 is taken as 1; the
// axisymmetric ring carries no thickness; in mode 2 G1 is the angular
// velocity about the axis and G2 the axial acceleration.
void BODYQ(const ElementState& s, int p, ElementCoords& c, int n, double thickness, int mode,
           const BodyLoad& b, ElementLoads& F);
void BODYT(const ElementState& s, int p, ElementCoords& c, int n, double thickness, int mode,
           const BodyLoad& b, ElementLoads& F);
// BODYH (8-node hexahedron, 2 x 2 x 2) and BODYTE (tetrahedron of 4 or 10
// nodes, one or four points): terms at stride x (n - 1) + c.
void BODYH(const ElementState& s, int p, int n, int stride, const BodyLoad& b, ElementLoads& F);
void BODYTE(const ElementState& s, int p, int n, int stride, const BodyLoad& b, ElementLoads& F);

// One face record after its element label: direction code, load points (node
// slots of the element, 1-based) and their values.
struct FaceRecord {
    int code = 1;
    int count = 0;
    std::array<int, 8> point{};
    std::array<float, 8> value{};
};

// FLQUAD (4 and 8 nodes) and FLTRI (3 and 6 nodes): the loads of a face
// record on the element at position p, six entries per node slot into F
// (cleared first). Mode 0 a shell or membrane (c in its plane; a record of n
// points is the whole surface, loads along local z), 1 a plane element, 2 an
// axisymmetric one (c gathered from XYZ; values times 6.283183 x radius).
// A record of fewer points is an edge: 2 points of a 3- or 4-node element, 3
// of a 6- or 8-node one.
void FLQUAD(const ElementState& s, int p, ElementCoords& c, int n, int mode, const FaceRecord& r,
            ElementLoads& F);
void FLTRI(const ElementState& s, int p, ElementCoords& c, int n, int mode, const FaceRecord& r,
           ElementLoads& F);

// The pressure of a face record on a hexahedron face of four points (2 x 2
// Gauss) or a tetrahedron face of three or six points (one or three points),
// along the inward normal of (P2 - P1) x (P3 - P1), in global axes at
// stride x (slot - 1) + c.
void HexahedronFace(const ElementState& s, int p, const FaceRecord& r, int stride, ElementLoads& F);
void TetrahedronFace(const ElementState& s, int p, int n, const FaceRecord& r, int stride, ElementLoads& F);

// The stand-alone form of the hexahedron face: the rest of the record read
// from `in`, the result in 48 entries (eight nodes of six) cleared first.
void HexahedronFaceLoads(const ElementState& s, int p, common::ByteFile& in, std::array<double, 48>& out);

// Reads the rest of a face record (after its label) from `in`; throws
// common::FormatError naming `what` when it holds more than eight points.
FaceRecord ReadFaceRecord(common::ByteFile& in, const std::string& what);

}  // namespace solver

namespace solver {

class SequentialFile;

// The material of a thermal element: thickness (plane, axisymmetric and
// shell kinds; 0 selects plane strain with unit thickness), E, nu and the
// coefficient of thermal expansion.
struct ThermalMaterial {
    double t = 0, E = 0, nu = 0, alpha = 0;
};

// The thermal routines take dT, each node's temperature above the case's
// ambient temperature (the strain is alpha dT), and write the initial
// stresses D eps0 of their stress points to TT as they go, in the order the
// stress recovery reads them; V (cleared first) receives the loads, the
// integral of B' D (alpha dT), six entries per node slot for the surface
// kinds (mode 0 in the element's axes, 1 plane, 2 axisymmetric with no
// thickness factor) and `stride` for the solids.
//
// TSIGT: a triangle's records, four values each: 6 nodes at the corners 1, 3,
// 5; 3 nodes one record at the centroid temperature, the one its loads use.
void TSIGT(const ElementState& s, int p, ElementCoords& c, int n, const ThermalMaterial& m, int mode,
           const double* dT, SequentialFile& TT);
// TEMPT: a triangle's loads, one point (3 nodes) or three (6 nodes).
void TEMPT(const ElementState& s, int p, ElementCoords& c, int n, const ThermalMaterial& m, int mode,
           const double* dT, ElementLoads& V);
// TEMPQ: a quadrilateral's loads and its four records at the 2 x 2 points,
// (xi, eta) = (-,-), (+,-), (-,+), (+,+).
void TEMPQ(const ElementState& s, int p, ElementCoords& c, int n, const ThermalMaterial& m, int mode,
           const double* dT, ElementLoads& V, SequentialFile& TT);
// TEMPH: the hexahedron's loads and eight six-value records; TEMPTE the
// tetrahedron's with one or four.
void TEMPH(const ElementState& s, int p, int n, int stride, const ThermalMaterial& m, const double* dT,
           ElementLoads& V, SequentialFile& TT);
void TEMPTE(const ElementState& s, int p, int n, int stride, const ThermalMaterial& m, const double* dT,
            ElementLoads& V, SequentialFile& TT);

}  // namespace solver
