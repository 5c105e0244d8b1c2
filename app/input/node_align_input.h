// The hand-over of the node alignment dialogs to node task 16 and the plane
// tools: "Align Nodes" (align kind 0), "Move to Surface" (kind 1) and
// "Create/Move Nodes" (nodes placed on a global plane at the mouse). Each
// dialog's fields are read as typed; the functions write the session values
// the operations read and arm the selection.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace edit {
class EditContext;
}
namespace shell {
class Session;
class WindowCommand;
}  // namespace shell

namespace input {

// A coordinate field left: a text that is not a number becomes "0", then
// "0.000E-00" above a magnitude of 10000 and "####0.0000" otherwise, never
// with fewer digits than the value has.
std::string AlignFieldText(std::string text);

// Unloading of the align and surface dialogs: the command the dialog armed
// (armed) ends; one armed since by a menu or another window goes on.
void CloseNodeAlign(shell::Session& s, shell::WindowCommand& armed);

// ---- "Align Nodes" --------------------------------------------------------------

struct AlignFields {
    std::array<bool, 3> set{};  // "X- Coord", "Y-Coord", "Z-Coord"
    std::array<std::string, 3> values{"0.0", "0.0", "0.0"};
    bool toActive = false;  // "Convert to Act CSys"
};

// ArmedReals 1..3 the values, 4..6 the flags (1 set, 0 left alone), and
// AlignToActCsys.
void SetAlignDef(edit::EditContext& c, const AlignFields& f);
// "Select": align kind 0, the values handed over, task 16 armed.
void SelectAlign(edit::EditContext& c, const AlignFields& f);
// "Node Query": the node query pick; the queried node fills the values.
void QueryAlignNode(shell::Session& s);

// ---- "Move to Surface" ----------------------------------------------------------

struct SurfaceFields {
    std::string csys = "1";      // "Target Coord Sys"
    std::string dir = "1";       // "Target Coord Dir'n"
    std::string coord = "1.00";  // "Target Coordinate"
    std::int32_t moveDir = 3;    // 1..3: "Translate in X", "Y", "Z"
};

// The checks of the three target fields, each with its message (false
// after telling the user): a defined system 0..20, a direction 1..3, a
// target value that is a number.
bool CheckSurfaceCsys(edit::EditContext& c, const std::string& text);
bool CheckSurfaceDir(edit::EditContext& c, const std::string& text);
bool CheckSurfaceCoord(edit::EditContext& c, const std::string& text);
// All three checks, then SurfaceCsys, SurfaceCoordDir, SurfaceCoord and
// SurfaceMoveDir; false (nothing written) when a field is refused.
bool SetSurfaceDef(edit::EditContext& c, const SurfaceFields& f);
// "Select": the values handed over, align kind 1, task 16 armed; false
// when a field is refused.
bool SelectSurface(edit::EditContext& c, const SurfaceFields& f);

// ---- "Create/Move Nodes" --------------------------------------------------------

// The plane options in their order; -1 none chosen.
enum PlaneOption : std::int16_t { kNoPlane = -1, kXPlane = 0, kYPlane = 1, kZPlane = 2 };

struct PlaneFields {
    std::int16_t plane = kNoPlane;
    std::array<std::string, 3> coords{"0.0", "0.0", "0.0"};  // X of the X-plane, ...
    bool showGrid = true;
    std::string gridSize;
    std::string snap;
};

// The message of the mouse and select buttons while no plane is chosen.
inline constexpr const char* kChoosePlane = "Choose the X, Y or Z plane first";

// Loading: the selection active, the align mode on (the view keeps its
// origin offsets at 0), the active view projected about the model origin
// and fitted, the grid on. Returns the fields as the dialog opens.
PlaneFields LoadPlane(edit::EditContext& c);
// The plane and its coordinates (AlignPlaneCoords), the grid switch,
// SnapSetting and GridSize. A spacing not above 0 (or none) is refused with
// a message naming its field, keeps the setting in use and is written back
// into the field as that setting; false then.
bool SetPlaneDef(edit::EditContext& c, PlaneFields& f);
// "Select": align kind 0 setting only the chosen plane's constant
// coordinate; task 16 armed. False (a message) with no plane chosen.
bool SelectPlane(edit::EditContext& c, PlaneFields& f);
// "Create at Mouse" (task 102, pick state 10) and "Move to Mouse" (task
// 101, node query first). False (a message) with no plane chosen.
bool CreateAtMouse(edit::EditContext& c, PlaneFields& f);
bool MoveToMouse(edit::EditContext& c, PlaneFields& f);
// Unloading: the grid and the align mode off (the views drawn again when
// the grid was shown, so it goes), and the command the dialog armed (armed)
// ended; one armed since by a menu or another window goes on.
void UnloadPlane(edit::EditContext& c, shell::WindowCommand& armed);

}  // namespace input
