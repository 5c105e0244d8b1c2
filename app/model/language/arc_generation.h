// Nodes on a circular arc between two nodes: the NARC record of the
// definition language and the interactive arc generation place their nodes
// through these routines.
//
// The arc lies in the local x-y plane of a line element from the first end
// node to the second and bulges towards that element's local +y. The plane is
// fixed by a rotation angle or, when the angle is 0, by an alignment node (the
// third-node rule of the element axes); with neither, it is the default plane
// of a line element without third node and rotation.
#pragma once

#include <cstdint>
#include <vector>

#include "app/model/store/element_axes.h"

namespace model {

class ModelStore;
class MdlInterpreter;

// What an arc is to be built from.
struct ArcRequest {
    std::int16_t Node1 = 0, Node2 = 0;  // end nodes, 0..the top of the node arrays
    std::int16_t First = 0;             // label of the first new node
    std::int16_t Last = 0;              // label of the last new node, First or above
    std::int16_t Step = 1;              // label increment, 1 or above
    float Radius = 0;                   // arc radius, model units, above 0
    std::int16_t AlignNode = 0;         // alignment node, 0 none
    float RotationDeg = 0;              // plane rotation, degrees; 0: from the alignment node
};

// Outcome of an arc computation; anything but Ok places no node.
enum class ArcStatus {
    Ok,
    BadRequest,      // labels out of order, a step below 1, or a node outside the node arrays
    NoRadius,        // the radius is not above 0
    CoincidentEnds,  // the two end nodes lie on one point
    RadiusTooSmall,  // no arc of this radius joins the two end nodes
};

// One new node of an arc: its label and global position.
struct ArcPoint {
    std::int16_t Label = 0;
    Vec3 Position;
};

// The new nodes of the arc, labelled First, First + Step, ... up to Last,
// evenly spaced in angle: the arc is divided into n = (Last - First) / Step + 2
// equal angles (a real division), so that when the step lands on Last the
// points lie between the two end nodes with equal spacing. Each point lies at
// the radius from the arc's centre. A radius equal to half the distance of the
// end nodes (within a relative 1E-5) gives a half circle. `work.DirCosMatrix`
// receives the axes of the arc's plane. Nothing in the store changes.
ArcStatus ArcNodePoints(const ModelStore& store, AxisWork& work, const ArcRequest& request,
                        std::vector<ArcPoint>& points);

// The message text of a status other than Ok.
const char* ArcStatusText(ArcStatus status);

// Places the arc described by the interpreter's shared generation parameters
// (GenNode1, GenNode2, DialogInts(0..1), DialogInts2, ArcRadius, GenAlignNode,
// GenRotation) as accepted nodes, without a preview: each new node is
// described in system 0 (local coordinates equal to its global ones), exists,
// is visible, takes the active node group and raises NodeCount; the redraw
// hook is told of each. Returns the status; anything but Ok changes nothing.
// Refuses the interpreter's line (MdlLineError) when a new label lies outside
// 1..MaxNodes, also before anything changes.
ArcStatus GenerateArcNodes(MdlInterpreter& in);

}  // namespace model
