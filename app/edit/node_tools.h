// Node tools that reshape a model one node at a time: the move of a node
// along one of its own coordinates onto a coordinate surface of a target
// system, the developing (roll out) and wrapping (roll up) of nodes about a
// cylinder, and the placement of nodes on a global plane at the mouse.
//
// The surface and roll operations are steps of node task 16 (AlignNode
// chooses them by AlignOperation 1, 2, 3): with AcceptFlag 0 they only draw
// the new place as a marker, otherwise they journal the node and move it.
// The search of a surface works on points (CsysPoint), never on node slots,
// and leaves ActCsys and a conical target's kind entry as it found them,
// whatever way it ends.
//
// The plane tools read the plane chosen in the plane dialog (AlignPlane,
// AlignPlaneCoords) and the snap size (store.input.SnapSetting), and the
// pointer and click positions of the pick machine (MouseX/Y, PickPointX/Y,
// the view's mouse frame: a projected point (sx, sy) lies at sx and sy times
// ViewScale, y upwards). Each created or moved node is an undo step of its
// own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace model {
class ModelStore;
}

namespace edit {

class EditContext;

// How a search of a surface ended, and after how many trial points.
struct SurfaceSearch {
    enum class Outcome { Moved, Previewed, NotFound, Fault, NoNode };
    Outcome outcome = Outcome::NoNode;
    int trials = 0;
    float step = 0;  // the move along the node's own coordinate
};

// The move of node `node` along its own coordinate SurfaceMoveDir until the
// coordinate SurfaceCoordDir of system SurfaceCsys reaches SurfaceCoord. A
// conical target or a node in a conical system is handed to
// MoveNodeToCurvedSurface.
SurfaceSearch MoveNodeToSurface(EditContext& c, std::int16_t node);
// The same search where a cone takes part: a conical target is reached on
// its cone r = R0 + z tan(alpha) (SurfaceCoord becomes R0), a node in a
// conical system slides along its own cone.
SurfaceSearch MoveNodeToCurvedSurface(EditContext& c, std::int16_t node);
// The node's own coordinates taken as cylindrical (r, theta, z) become the
// developed place (r theta pi / 180, r, z) in system 0.
void RollOutNode(EditContext& c, std::int16_t node);
// The node's own coordinates (x, y, z) taken as a developed place become
// (y, x 180 / (y pi), z) in the active system; y = 0 does nothing.
void RollUpNode(EditContext& c, std::int16_t node);

// What keeps node n from being placed at `local` in system `csys`, or ""
// when nothing does: the local values and the global point they give must
// all be numbers within the coordinates a model holds
// (model::CoordinateHeld). The text names the node and the value, and says
// that nothing has been moved.
std::string PlaceProblem(const model::ModelStore& st, int n, std::int16_t csys,
                         const std::array<float, 3>& local);
// Whether node n may be placed there; when not, tells the PlaceProblem and
// the caller moves no node.
bool PlaceHeld(EditContext& c, int n, std::int16_t csys, const std::array<float, 3>& local);
// PlaceHeld for one node of a node walk: a refusal ends the walk whole
// (NodePlanRefused), and in the preview pass the question and the real pass
// with it (AcceptFlag 1).
bool PlaceHeldInWalk(EditContext& c, int n, std::int16_t csys, const std::array<float, 3>& local);

// x rounded to the grid of size g (positive), in single precision; half-way
// goes down.
float SnapToGrid(float x, float g);
// The pointer (node 0) or the click (node 1 or more) on the chosen plane,
// snapped, shown in the plane dialog's read-out; with a node label the
// point becomes that node's local coordinates in a new undo step. Returns
// the point's global coordinates.
std::array<float, 3> PlaneSnapCoords(EditContext& c, std::int16_t node);
// The click of "Create at Mouse" (GenTask 102) or "Move to Mouse" (101).
void NodeAtMouse(EditContext& c);
// The first of the last two different picked nodes onto the second.
void MoveNodeToNode(EditContext& c);

// The pick machine's calls "PlaneSnapCoords", "NodeAtMouse" and
// "MoveNodeToNode" (when the machine's services are the views').
void RegisterNodeTools(const std::shared_ptr<EditContext>& c);

}  // namespace edit
