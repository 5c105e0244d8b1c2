// Coordinate systems 0..20 of CoordSysTable and the conversion of points
// between them and the global cartesian axes.
//
// Systems: 0 global cartesian, 1 global cylindrical and 2 global spherical
// (both about global Z), 3..5 reserved, 6..20 user systems placed by an origin
// and three angles or by three nodes. Values of a row: 0 kind (0 cartesian,
// 1 cylindrical (R, theta, z), 2 spherical (rho, theta, phi), 3 conical
// (R, theta, z) with R = R0 + z tan alpha), 1..3 origin or defining node
// labels, 4..6 angles about global X, Y, Z in degrees, 7 R0, 8 alpha in
// degrees (0 taken as 0.001), 9 flag (0 undefined, 1 origin and angles,
// -1 three nodes). Angles of local coordinates are in degrees.
//
// None of these routines writes into the node arrays as working storage:
// intermediate points are held in CsysPoint values and local matrices, so
// the node slots above NodeCount stay free for the callers that fill them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "app/model/store/element_axes.h"

namespace model {

class ModelStore;

inline constexpr std::int16_t kMaxCoordSys = 20;  // highest system number

// The largest magnitude of a node coordinate a model holds. The clip box that
// stands for "no clip" spans -1E8 to 1E8, so no view can show a node beyond
// it, and single precision keeps no engineering detail there.
inline constexpr float kCoordinateLimit = 1E8f;

// Whether x is a coordinate a node may be given: finite and within
// kCoordinateLimit.
bool CoordinateHeld(float x);

// A point described both in global coordinates and in a coordinate system,
// for conversions of points that are not nodes (previews, markers, the
// points from which axes are built).
struct CsysPoint {
    float X = 0, Y = 0, Z = 0;     // global coordinates, model units
    std::array<float, 3> Local{};  // coordinates 1..3 in system Csys
    std::int16_t Csys = 0;         // 0..20
};

// The kind by which a system converts: for s >= 6 value 0 of its row rounded
// half to even, for s < 6 s itself; a kind below 1 or above 3 converts as
// cartesian (0). s must lie in -20..20.
int CsysKind(const ModelStore& store, std::int16_t s);

// The names of the three coordinates of system s as captions show them:
// X, Y, Z (cartesian); R, Theta, Z (cylindrical, conical); Rho, Theta, Phi
// (spherical). s must lie in -20..20.
std::array<const char*, 3> CoordinateNames(const ModelStore& store, std::int16_t s);

// The origin of system n (0..20) in global coordinates: its first defining
// node when it is defined by three nodes (flag -1), else values 1..3.
// Throws std::out_of_range for n outside 0..20 or a node label outside the
// node arrays.
Vec3 CsysOrigin(const ModelStore& store, std::int16_t n);

// Replaces local cartesian coordinates (x, y, z) about system n (0..20) by
// global ones: origin + x ex + y ey + z ez with the system's axes (CsysAxes);
// every result below 1E-6 in magnitude becomes exactly 0. A three-node system
// whose nodes coincide or lie on one line has no axes: the point lands on the
// origin and the status says so. Throws std::out_of_range as CsysOrigin.
AxesStatus UserCoordToGlobal(const ModelStore& store, std::int16_t n, float& x, float& y, float& z);

// Global coordinates X, Y, Z of the point (c1, c2, c3) given in system s
// (-20..20). A negative s takes the three values as cartesian coordinates
// along the axes of system -s from its origin, whatever its kind. For a
// conical system the tied coordinate is rewritten: with c3 not 0, c1 becomes
// R0 + c3 tan alpha; with c3 = 0, c3 becomes (c1 - R0) / tan alpha. Systems
// 6..20 and 0 or below are placed by UserCoordToGlobal; 1..5 lie about the
// global origin and axes. Throws std::out_of_range for s outside -20..20 or
// a defining node label outside the node arrays.
AxesStatus CoordToGlobal(const ModelStore& store, std::int16_t s, float& c1, float& c2, float& c3, float& X,
                         float& Y, float& Z);

// The axes of system s (0..20) as its triad: the points (0, 0, 0),
// (1, 0, 0) and (1, 1, 0) along its axes (CoordToGlobal with -s) and the
// plane axes through them, into work.AxisMatrix. This is what CoordToActive
// expects to find loaded for the active system. Throws as CoordToGlobal.
AxesStatus CsysTriadAxes(const ModelStore& store, AxisWork& work, std::int16_t s);

// Outcome of CoordToActive.
enum class ConvertStatus {
    Converted,     // the point or node is described in the active system
    DefiningNode,  // a defining node of the active three-node system: left unchanged
    Fault,         // bad system or label, or a result out of range: left unchanged
};

// Describes the point in system `active` (0..20) from its global
// coordinates, using the axes in `axes` (load them with CsysTriadAxes of the
// same system). Local coordinates below 1E-6 become 0. Curvilinear systems
// give (R, theta, z), spherical (rho, theta, phi) with theta from 0 to 360
// and phi from -90 to 90; a conical system also moves the point along its z axis
// onto the cone (the only conversion that moves a point). Guards itself: a
// fault leaves the point unchanged and is only reported in the status.
ConvertStatus CoordToActive(const ModelStore& store, const AxisMat& axes, std::int16_t active, CsysPoint& p);

// Re-describes node `node` in the active system store.input.ActCsys with the
// axes in work.AxisMatrix: NodeLocal(1..3) and NodeCsys change (and the
// global coordinates on a conical system). A defining node of the active
// three-node system keeps its description. The preview of the interactive
// command (a marker at the node, no change) is the caller's: it does not call
// this then. Guards itself as the point form.
ConvertStatus CoordToActive(ModelStore& store, const AxisWork& work, std::int16_t node);

// The point p described in system `csys` (0..20): its own description when p
// is held in that system, else the conversion of its global coordinates
// (CsysTriadAxes, then CoordToActive). Nothing where the system has no axes
// or the conversion faults.
std::optional<std::array<float, 3>> DescribedIn(const ModelStore& store, std::int16_t csys,
                                                const CsysPoint& p);

// Local axis directions of system s (0..20) at node `node` into
// work.AxisMatrix: x the direction of increasing first coordinate, y of
// increasing second, z normal to both (cylindrical: radial, tangential,
// axial; spherical: radial, increasing theta, increasing phi; conical as
// cylindrical). A node on the system's axis or at its origin has no such
// directions: the matrix is zeroed and the status says so. Throws
// std::out_of_range for a label or system outside the tables.
AxesStatus NodeCsysAxes(const ModelStore& store, AxisWork& work, std::int16_t node, std::int16_t s);

}  // namespace model
