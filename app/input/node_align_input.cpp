/*
 * Turns the fields of the align, surface and plane dialogs into session values, then arms the node
 * selection or mouse pick that uses them. Aligning and plane selection share one ArmedReals layout
 * and AlignOperation 0, while the surface move has its own fields and AlignOperation 1; all three
 * finish in ArmAlign. The mouse tools set a task number and a pick state instead. LoadPlane
 * installs view hooks that refer to the edit context, so UnloadPlane has to follow it.
 */
#include "app/input/node_align_input.h"

#include <cmath>

#include "app/draw/graphics.h"
#include "app/edit/edit_context.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/model_store.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "common/text.h"
#include "common/value_range.h"

namespace input {

namespace {

constexpr std::int16_t kAlignTask = 16;
constexpr std::int16_t kMoveOnPlane = 101;
constexpr std::int16_t kCreateOnPlane = 102;

void Say(edit::EditContext& c, const std::string& text)
{
    c.s.prompter.Message(text, shell::kProduct);
}

// Text that is no number silently counts as 0. Where that must not pass, the text is checked
// beforehand, as SetSurfaceDef does.
float Value(const std::string& text)
{
    return model::ParseRealText(text).value_or(0.0f);
}

// A whole number as typed, or nullopt.
std::optional<long> WholeAlign(const std::string& text)
{
    // Unlike StrictWhole, this refuses a fraction instead of rounding it: 3 passes, 3.5 does not.
    // The limit of 32767 lets the result fit the 16-bit SurfaceCsys.
    const std::optional<float> v = model::ParseRealText(text);
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 32767) {
        return std::nullopt;
    }
    return long(*v);
}

// Callers write their values and AlignOperation first and arm last, so the task does not start
// from the settings of another dialog.
void ArmAlign(shell::Session& s)
{
    s.SelectEntity = 1;
    s.GenTask = kAlignTask;
    shell::ArmModelOperation(s, "RunNodeTask", "Node Align");
}

}  // namespace

std::string AlignFieldText(std::string text)
{
    const float v = Value(text);
    // The sign does not matter and the limit itself stays in fixed form: 10000 is shown with four
    // decimals, -12000 with an exponent.
    return model::RealBoxText(text, std::fabs(v) > 10000 ? "0.000E-00" : "####0.0000");
}

void CloseNodeAlign(shell::Session& s, shell::WindowCommand& armed)
{
    armed.End(s);
}

// ---- "Align Nodes" --------------------------------------------------------------

void SetAlignDef(edit::EditContext& c, const AlignFields& f)
{
    for (std::size_t k = 0; k < 3; ++k) {
        // Entry 0 is left alone. Setting only Y to 2.5 gives ArmedReals[2] = 2.5 and ArmedReals[5]
        // = 1, with 0 in the flags at 4 and 6.
        c.s.ArmedReals[k + 1] = Value(f.values[k]);
        c.s.ArmedReals[k + 4] = f.set[k] ? 1.0f : 0.0f;
    }
    c.AlignToActCsys = f.toActive ? 1 : 0;
}

void SelectAlign(edit::EditContext& c, const AlignFields& f)
{
    c.s.AlignOperation = 0;
    SetAlignDef(c, f);
    ArmAlign(c.s);
}

void QueryAlignNode(shell::Session& s)
{
    s.NodePickPurpose = 0;
    s.PickState[0] = shell::kPickNodeQuery;
    s.EditNode[0] = 0;
    // With no task number set, the pick is a plain query and does not count as part of an align or
    // plane task.
    s.GenTask = 0;
    s.SetStatus("Node List - Pick Node     Coord Sys=" + std::to_string(s.store.input.ActCsys));
}

// ---- "Move to Surface" ----------------------------------------------------------

bool CheckSurfaceCsys(edit::EditContext& c, const std::string& text)
{
    const std::optional<long> n = WholeAlign(text);
    // The order matters: the range tests stop the expression before CoordSysTable is read with an
    // index outside the table. A 0 in column 9 marks a system that is not defined.
    if (!n || *n < 0 || *n > model::kMaxCoordSys || c.st.CoordSysTable(int(*n), 9) == 0) {
        Say(c, "The target coordinate system must be a defined system from 0 to 20.");
        return false;
    }
    return true;
}

bool CheckSurfaceDir(edit::EditContext& c, const std::string& text)
{
    const std::optional<long> n = WholeAlign(text);
    if (!n || *n < 1 || *n > 3) {
        Say(c, "The target coordinate direction must be 1, 2 or 3.");
        return false;
    }
    return true;
}

bool CheckSurfaceCoord(edit::EditContext& c, const std::string& text)
{
    if (!model::ParseRealText(text)) {
        Say(c, "The target coordinate must be a number.");
        return false;
    }
    return true;
}

bool SetSurfaceDef(edit::EditContext& c, const SurfaceFields& f)
{
    // The checks come before the first write and end at the first refusal. They also guarantee
    // that both WholeAlign results dereferenced below hold a value.
    if (!CheckSurfaceCsys(c, f.csys) || !CheckSurfaceDir(c, f.dir) || !CheckSurfaceCoord(c, f.coord)) {
        return false;
    }
    c.s.SurfaceCsys = std::int16_t(*WholeAlign(f.csys));
    c.s.SurfaceCoordDir = std::int32_t(*WholeAlign(f.dir));
    c.s.SurfaceCoord = Value(f.coord);
    c.s.SurfaceMoveDir = f.moveDir;
    return true;
}

bool SelectSurface(edit::EditContext& c, const SurfaceFields& f)
{
    if (!SetSurfaceDef(c, f)) {
        return false;
    }
    c.s.AlignOperation = 1;
    ArmAlign(c.s);
    return true;
}

// ---- "Create/Move Nodes" --------------------------------------------------------

PlaneFields LoadPlane(edit::EditContext& c)
{
    c.s.SelectionActive = 1;
    c.AlignMode = 1;
    c.GridOn = 1;
    // The hooks hold the context by reference and read it at each call, so a later change of
    // GridOn in SetPlaneDef is seen without installing them again.
    c.g.hooks.AlignMode = [&c] { return c.AlignMode; };
    c.g.hooks.GridOn = [&c] { return c.GridOn; };
    c.s.AlignPlane = kNoPlane;
    // The view projects about the model origin, so the plane coordinates
    // under the mouse are model coordinates.
    c.g.PointP1 = c.g.PointP2 = c.g.PointP3 = 0;
    views::ViewRecord& v = c.g.View();
    v.ViewOriginP1 = v.ViewOriginP2 = v.ViewOriginP3 = 0;
    // The points and the view origin must already be zero here, and the view command follows so
    // that it works on the new projection.
    c.g.ProjectPoint();
    c.g.ViewCommand(2);
    PlaneFields f;
    f.snap = AlignFieldText(common::ExactStrSingle(c.st.input.SnapSetting));
    f.gridSize = AlignFieldText(common::ExactStrSingle(c.st.input.GridSize));
    return f;
}

bool SetPlaneDef(edit::EditContext& c, PlaneFields& f)
{
    for (std::size_t k = 0; k < 3; ++k) {
        c.s.AlignPlaneCoords[k] = Value(f.coords[k]);
    }
    // The plane, its coordinates and the grid switch are stored before the spacings are checked,
    // so a result of false does not undo them.
    c.s.AlignPlane = f.plane;
    c.GridOn = f.showGrid ? 1 : 0;
    // A spacing must be above 0: another one (or none) is refused by name,
    // and the field shows the spacing in use again.
    bool taken = true;
    const auto spacing = [&](const char* name, std::string& text, float& setting) {
        const std::optional<float> v = model::ParseRealText(text);
        // A text without a number is tested as 0, which is not above 0 and so is refused; *v is
        // therefore read only when it exists.
        const std::string refusal = common::RangeRefusal(name, v.value_or(0.0f), common::Above(0));
        if (refusal.empty()) {
            setting = *v;
        } else if (taken) {
            taken = false;
            Say(c, refusal);
        }
        // An accepted value is rewritten as well, so the field shows what was stored in the common
        // format.
        text = AlignFieldText(common::ExactStrSingle(setting));
    };
    // Both spacings are tried even if the first is refused, but only the first refusal is told.
    spacing("Grid Size", f.gridSize, c.st.input.GridSize);
    spacing("SnapTol", f.snap, c.st.input.SnapSetting);
    return taken;
}

namespace {

bool PlaneChosen(edit::EditContext& c, PlaneFields& f)
{
    // The settings are stored before the plane is looked at, so typed values survive the message
    // that asks for a plane.
    if (!SetPlaneDef(c, f)) {
        return false;
    }
    if (f.plane == kNoPlane) {
        Say(c, kChoosePlane);
        return false;
    }
    return true;
}

}  // namespace

bool SelectPlane(edit::EditContext& c, PlaneFields& f)
{
    if (!PlaneChosen(c, f)) {
        return false;
    }
    // Only the plane's constant coordinate is set (X of the X-plane, ...).
    c.s.AlignOperation = 0;
    // All three coordinates are copied, but one flag is set: the Z plane at 5 gives ArmedReals[3]
    // = 5 and ArmedReals[6] = 1, and X and Y stay as they are.
    for (std::size_t k = 0; k < 3; ++k) {
        c.s.ArmedReals[k + 1] = c.s.AlignPlaneCoords[k];
        c.s.ArmedReals[k + 4] = int(k) == f.plane ? 1.0f : 0.0f;
    }
    // The plane's coordinate is taken as it is shown, whatever the align
    // dialog's "Convert to Act CSys" was left at.
    c.AlignToActCsys = 0;
    ArmAlign(c.s);
    return true;
}

bool CreateAtMouse(edit::EditContext& c, PlaneFields& f)
{
    if (!PlaneChosen(c, f)) {
        return false;
    }
    // Clears the nodes of an earlier edit before the new task starts.
    c.s.EditNode = {0, 0};
    c.s.SelectEntity = 1;
    c.s.GenTask = kCreateOnPlane;
    c.s.PickState[0] = shell::kPickNode;
    c.s.SetStatus("Create Nodes on Plane");
    return true;
}

bool MoveToMouse(edit::EditContext& c, PlaneFields& f)
{
    if (!PlaneChosen(c, f)) {
        return false;
    }
    c.s.EditNode = {0, 0};
    c.s.SelectEntity = 1;
    c.s.GenTask = kMoveOnPlane;
    c.s.SetStatus("Move Nodes on Plane");
    // Moving needs an existing node first, so it begins with the query pick where creating uses
    // the plain node pick.
    c.s.PickState[0] = shell::kPickNodeQuery;
    return true;
}

void UnloadPlane(edit::EditContext& c, shell::WindowCommand& armed)
{
    // Read before the switch is cleared, because the redraw at the end depends on it.
    const bool gridShown = c.GridOn != 0;
    c.GridOn = 0;
    c.AlignMode = 0;
    // The views read no mode of a dialog that is gone.
    c.g.hooks.AlignMode = nullptr;
    c.g.hooks.GridOn = nullptr;
    c.s.PlaneSnapReadout = nullptr;
    armed.End(c.s);
    if (gridShown) {
        // The dotted grid goes with the dialog, not at the next Refresh.
        c.g.ViewCommand(0);
    }
}

}  // namespace input
