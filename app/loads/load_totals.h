// Totals of the loads of the case in memory: the three global force totals
// and, for each, the line of action of its resultant. Every load on a line
// element is first reduced to two end forces (a simply supported span), so
// the totals and the moment sums are plain sums of forces and of forces times
// coordinates. Moments, prescribed displacements, temperatures, pressures and
// the loads on finite elements take no part.
#pragma once

#include <cstdint>
#include <string>

#include "app/session/load_session.h"

namespace loads {

inline constexpr const char* kDistLoadOffElement = "Distributed Loading not on element";
inline constexpr const char* kPointLoadOffElement = "Point Load not on element";

// Sums the loads into session.Totals, in single precision and in a fixed
// order: elements in ascending number (end 1 before end 2), then the nodal
// force entries in list order. Mode 1 counts only the elements and nodes
// displayed in the active view (ElemVisible, NodeVisible) and puts the totals
// text into store.EntityLabelTitle; any other mode counts all and leaves the
// caption. Self weight is density x area x the accelerations, scaled by the
// pipe weight factor of model path + ".XPL" (1 without the file or beyond its
// end) and, on a bend, by arc over chord. As side effects ElemLength holds the
// node-to-node length and ElemCosX/Y/Z the cosines of the clear element of
// every element counted. A load lying off its element is reported (OK only)
// and still counted. A distributed load whose two positions coincide adds
// nothing, and a bend whose radius is not positive has no self weight, so no
// total or line of action is infinite or NaN. Throws common::FileError when
// the offsets of an element cannot be read.
void SumVisibleLoads(LoadContext& ctx, std::int16_t mode);

// The self weight factor of a bend of radius `radius` over the chord `chord`
// between its end nodes: its arc length over the chord. 0 when the chord is not
// shorter than the diameter, or the radius or the chord is not positive (no
// arc joins the nodes), so no weight is infinite or NaN.
float BendArcOverChord(float radius, float chord);

// The totals text of mode 1: "Total Visible Loads Fx=..  Fy=..  Fz=..
// COGx=..  GOGz=..", the totals as "0.00E-00" and the line of action of the
// vertical total as "##0.0##".
std::string VisibleLoadsCaption(const LoadTotals& t);

}  // namespace loads
