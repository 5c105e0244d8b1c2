// Where element loads act: the nodes of a face or edge of a finite element,
// the length of a line element between its offset ends, and the local axes in
// which a load given in member axes is drawn. The load display, the face load
// application and the element report read them; nothing here draws.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "app/model/store/element_axes.h"

namespace model {
class ModelStore;
}

namespace loads {

// The nodes of one face or edge: positions (1..10) in the element's node
// list, list[1..q]. A closed face repeats its first position at the end.
struct FaceNodes {
    std::int16_t p = 0;  // distinct nodes of the face (its centre is their mean)
    std::int16_t q = 0;  // list entries joined by lines, one after the other
    std::array<std::int16_t, 10> list{};

    bool Empty() const { return q == 0; }
};

// Face or edge `face` of finite element `element`, by its family (type below
// 50 plane elements, whose faces are their edges; 50 to 69 shells and plates,
// faces 2 or less the surface and 3 up the edges; 70 up solids) and node count
// (plane and shell 3, 4, 6 or 8, where six and eight nodes run corner,
// mid-side node, corner; solids 8, any other count a tetrahedron). Empty for a
// face number the element does not have, a node count without a row in its
// family, or a label outside the element arrays.
FaceNodes FaceNodeList(const model::ModelStore& store, int element, int face);

// The distance between the end points of line element `element` after its
// end offsets (read from the offset scratch file) are applied, model units.
// Nothing when the label lies outside the tables or the offsets cannot be read.
std::optional<float> OffsetElementLength(model::ModelStore& store, int element);

// The axes in which a load on line element `element` given in local axes is
// drawn: d is the vector from its first to its second node (global); its
// direction d / |d| and the element's rotation ElemRot (degrees; the third
// node is not consulted) give the rows of `out` by the line element axis
// rule (row i = global components of local axis i). False, with `out`
// unchanged, when the nodes coincide, the stored length ElemLength is 0 or the
// label lies outside the element arrays.
bool LoadDirVectors(const model::ModelStore& store, int element, const model::Vec3& d, model::AxisMat& out);

}  // namespace loads
