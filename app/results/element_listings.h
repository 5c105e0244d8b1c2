// The listings of line and FE element results into the inspection windows:
// the forces at stations along a line element, the section stresses of beams
// and pipes at stations, the stresses of an FE element at its nodes, the
// plate moments of a shell element, and the profile plot list of the active
// groups with its file for the graph program.
//
// Every listing reads the results file of the view's case (element lengths
// and loads come from its header, not from the model store) and returns its
// lines; none for a label that names no element of the kind listed. A record
// that cannot be read throws ResultsError naming the file, and nothing is
// listed then.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/results/result_listings.h"
#include "app/results/wood_armer.h"

namespace model {
class ModelStore;
}

namespace results {

// The forces of line element e at `locations` stations evenly from end 1 to
// end 2 (2..21; a bend has its two ends only): the end-1 line with the case,
// the station lines, the end-2 line and a line holding one blank. The
// pressure end force is taken into the axial end forces. With "Engineers
// Units" forces x 0.001 and moments x 0.001 (/ 12 more in an inch model) in
// "#####0.00", else as stored in "0.000E+00". `store` is in.store, whose
// station arrays the station routines use.
std::vector<std::string> ListStationForces(model::ModelStore& store, const ListingInput& in,
                                           std::int16_t element, int locations);

// The section stresses of line element e at `locations` stations (2..21; a
// bend has two): per station its axial, shear, torsional and hoop stress,
// then the point line of the largest combined stress ("Max Points") or of
// each of the four stress points ("All Points"), or for a tube the resultant
// bending stress and the largest wall von Mises stress; the unity ratio
// against the yield stress of its material when there is one; a closing
// line holding one blank. Stresses x 1e-6 (0.001 in an inch model) in
// "#####0.00" with "Engineers Units", else as stored in "0.000E+00". Nothing
// for an element of geometric code -1 or without length.
std::vector<std::string> ListBeamStresses(model::ModelStore& store, const ListingInput& in,
                                          std::int16_t element, int locations, bool allPoints);

// The stresses of FE element e at one node (0: every node): for a shell the
// mean line with the case and its "T" and "B" lines; for other families one
// line a node. The six components, or with `derived` the five values of
// PrincipalStresses. With "Engineers Units" x 1e-6 (0.001 in an inch model)
// in "#####0.00".
std::vector<std::string> ListFeStresses(const ListingInput& in, std::int16_t element, std::int16_t node,
                                        bool derived);

// The plate moments of shell element e (types 50..59) at one node (0: every
// node): a top line with the case and a bottom line, Mx, My, Mxy and the
// Wood-Armer moments of the surface, in "0.000E+00" without unit factor.
std::vector<std::string> ListPlateForces(const ListingInput& in, std::int16_t element, std::int16_t node);

// What the profile plot list is made of.
struct ProfileSettings {
    std::int16_t contourKind = 0;   // 2: shell forces (plate moments), else stresses
    std::int16_t shellSurface = 0;  // 0 top, 1 bottom, 2 mid
    std::int16_t elementGroup = 0;  // the active element group (0 or below: none)
    std::int16_t nodeGroup = 0;     // the active node group (0 or below: none)
    bool allPairs = false;          // "All Elem": every element-node pair, else each node once
};

// One 13-field profile line of the plate moments of shell element e at node
// n: element, node, the node's three coordinates, Mx, My, Mxy, Mx-WA, My-WA,
// My-WA again, the surface and the case. None for an element outside types
// 50..59 or a node not on it.
std::optional<std::string> PlateMomentLine(const ListingInput& in, std::int16_t element, std::int16_t node,
                                           std::int16_t shellSurface);

// One 13-field profile line of the stresses of FE element e at node n, the
// surface's stresses for a shell (the mean of both for the mid surface),
// the first surface's for other families. The factor is applied once: 1e-6
// (0.001 in an inch model) with "Engineers Units", else 1.
std::optional<std::string> FeStressLine(const ListingInput& in, std::int16_t element, std::int16_t node,
                                        std::int16_t shellSurface);

// The profile plot list of the active groups: the count line (the number of
// data lines that follow; left out when there are none), one data line per
// node of the groups in the order of the coordinate with the largest extent
// (or per element-node pair), and the column header. Nothing when the view
// shows no case. The store's NodeMark and ElemMark hold the marks and the
// node list while it works and are released at the end.
std::vector<std::string> ListPlateMoments(model::ModelStore& store, const ListingInput& in,
                                          const ProfileSettings& p);

// The axis (1 X, 2 Y, 3 Z) of the largest of three coordinate extents; X
// and Y win ties.
int ProfileSortAxis(float extentX, float extentY, float extentZ);

// The extension of the profile plot file.
inline constexpr const char* kProfilePlotExt = ".~LProf";

// The bytes of the profile plot file of a list: each line followed by a
// carriage return, one more carriage return, then a carriage return and a
// line feed.
std::string ProfilePlotText(const std::vector<std::string>& lines);
// Writes <model path>.~LProf whole (through a temporary name). Throws
// common::FileError when it cannot be written.
void WriteProfilePlotFile(const std::string& modelPath, const std::vector<std::string>& lines);

}  // namespace results
