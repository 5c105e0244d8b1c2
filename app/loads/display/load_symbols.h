// The loads of the case in memory drawn as symbols in the active view: the
// driver that draws every kind by the view's load display switches, and one
// routine per load kind that draws one list entry.
//
// Every symbol has a fixed size on the surface: lengths along model axes are
// L = 8 u / ViewScale (u the symbol unit of the pass), marks drawn in pixels
// use u itself; only the direction (the sign of each component) and the
// position are drawn, magnitudes appear in the value labels, which are
// written only while the view shows entity labels (label kind 5).
//
// Calling convention of every routine: mode 1 opens a screen drawing pass of
// its own on the active view and closes it at the end (the surface gets its
// state back); any other mode draws into the pass the caller has open. An item
// not displayed in the active view (hidden node or element, a geometry that
// cannot carry the symbol) draws nothing and opens no pass. The routines
// select the pens of the colour scheme and leave the pen, the text colour
// and the current position of the pass changed.
#pragma once

#include <cstdint>

namespace draw {
class Graphics;
}

namespace loads {

class LoadSymbols {
public:
    explicit LoadSymbols(draw::Graphics& graphics) : g_(graphics) {}

    // Every load of the case by the active view's switches, in this order
    // (later kinds over earlier ones): distributed loads (switch 1 or -1, -1
    // labelling totals), nodal forces, prescribed displacements, point loads
    // and face pressures (both under the point-load switch), nodal and
    // element temperatures. A switch of any other value draws nothing of its
    // kind. The redraw and the print pass call it with mode 0 in the Load
    // Definition task.
    void DrawAllLoads(std::int32_t mode);

    // Nodal force entry `entry`: forces as arrows along the global axes with
    // their tips on the node, moments as double-headed arrows, a mass as a
    // circle of radius 2u; labels one line above the node stacking down.
    void DrawNodeForce(int entry, std::int32_t mode);
    // Prescribed displacement entry: translations one head, rotations two.
    void DrawNodeDisp(int entry, std::int32_t mode);
    // Nodal temperature entry: a square of half size 2u in the node colour.
    void DrawNodeTemp(int entry, std::int32_t mode);

    // Element point load entry at its distance along the element, in global
    // or (axis code 2) local axes. Nothing when the element's nodes coincide.
    void DrawPointLoad(int entry, std::int32_t mode);
    // Distributed load entry: the load box 8u high on the side away from the
    // load over the loaded part, three heads without shafts at its start,
    // middle and end. Nothing for an element of stored length 0, or a load in
    // local axes on an element whose nodes coincide.
    void DrawDistLoad(int entry, std::int32_t mode);
    // The temperature and pressure row of element `element`: a dotted red line
    // over the element with its labels.
    void DrawElemTemp(int element, std::int32_t mode);

    // Face pressure entry: the outline of its face or the line of its edge and
    // its non-zero corner pressures at the face centre. `other` is not used.
    // Nothing for a face the element does not have.
    void DrawFacePressure(int entry, int other, std::int32_t mode);
    // The number of face `face` of finite element `element` at the face's
    // centre, into the open pass.
    void DrawFaceNumber(int element, int face);

private:
    draw::Graphics& g_;
};

// Makes the drawing's load display hook draw the loads of the case.
void WireLoadSymbols(draw::Graphics& graphics);

}  // namespace loads
