// The hand-over of the sub-mesh dialog to element task 117: its integer
// and real fields as typed, the defaults of fields left at 0, the family
// switch of the element type, and the limits of the division counts.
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

// The three forms of the dialog (DialogMode).
enum SubMeshMode { kSubMeshFE = 0, kSubMeshTransition = 1, kSubMeshLine = 2 };

// The integer fields txtNODE(0..8) and the real fields txtNODCORD(0..5).
enum SubMeshInt {
    kDivX = 0,
    kDivY = 1,
    kFEType = 2,
    kFENodes = 3,
    kStartNode = 4,
    kStartElem = 5,
    kDivZ = 6,
    kPattern = 7,
    kOrientation = 8
};
struct SubMeshFields {
    std::array<std::string, 9> ints{"5", "5", "50", "4", "1", "1", "3", "1", "1"};
    std::array<std::string, 6> reals{"1.0", "1.0", "1.0", "1.0", "1.0", "1.0"};
};

// The family of hexahedral extrusions, which has a Z row.
inline constexpr std::int16_t kHexFamily = 70;

// Opening in `mode`: the start labels, the active family and node count
// (8 for family 70, 2 for line elements), TransitionMesh, the selection
// active.
SubMeshFields LoadSubMesh(edit::EditContext& c, int mode);
// An integer field left: a text whose value is 0 (empty, not a number)
// becomes the field's default ("50" type, "4" nodes, "1" any other).
std::string SubMeshIntLeft(int field, const std::string& text);
// The node count that goes with a typed family: 8 for 70, else 4.
std::string NodesForFamily(const std::string& type);
// The sub-mesh's own record: SubMeshReals 1..6, the biases EndForces 1..6,
// SubMeshDivZ, with TransitionMesh the pattern and orientation in
// SubMeshReals 0 and 1; then ActFEType and ActFENodes.
void SetSubMeshDef(edit::EditContext& c, const SubMeshFields& f);
// "Select": the counts checked (at most 50 per direction for finite
// elements, 500 for line elements; a message and nothing armed when above),
// the values handed over, task 117 armed.
bool SelectSubMesh(edit::EditContext& c, const SubMeshFields& f, int mode);
// "&Close": the pick the dialog armed (armed) ends, with its status line;
// a command armed since by a menu or another window goes on.
void CloseSubMesh(shell::Session& s, shell::WindowCommand& armed);

}  // namespace input
