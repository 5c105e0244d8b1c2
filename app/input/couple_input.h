// The couple definition dialog's and the couple list's routines: the rows
// and pages of the list, the fields taken as the couple defaults, and one
// couple stored by "Enter" as one undo step.
#pragma once

#include <cstdint>
#include <string>

#include "app/input/element_input.h"

namespace model {
class ModelStore;
}
namespace edit {
class EditContext;
}

namespace input {

inline constexpr std::int16_t kCoupleListPage = 12;  // rows of a full page
inline constexpr std::int16_t kHighestCoordSys = 20;

// The row of couple label k: label, group (blank for 0), the two nodes, the
// rotation right-aligned to position 32, reference element, coordinate
// system and property code, starting at positions 1, 7, 13, 19, 25, 37, 43
// and 49. A label without a couple up to CoupleCount (and label 1 of a
// model without couples) shows the label alone; any other label is empty.
std::string CoupleRow(const model::ModelStore& store, std::int32_t k);

// " Max Label = " when the list opens, "Max Label =" after "Update",
// followed by CoupleCount as Str writes it.
std::string CoupleCountText(const model::ModelStore& store, bool afterUpdate);

// The three kinds of the dialog.
enum class CoupleKind : std::int16_t { NodeToNode = 0, NodeToGround = 1, CommonNode = 2 };

// What the dialog's fields hold, as numbers (leading-number rule; values
// beyond 16 bits are kept so that they can be refused).
struct CoupleFields {
    CoupleKind kind = CoupleKind::NodeToNode;
    double label = 0, node1 = 0, node2 = 0;
    float rotation = 0;
    double refElem = 0, csys = 0, prop = 0;
};

// DEFAULT: the label becomes pick.NextElemLabel, the other fields the couple
// defaults (ActCoupleRefElem, ActCoupleRot, the property code into the
// store's input.ActCoupleCsys, the coordinate system into ActCoupleProp).
// Values outside 16 bits are left out.
void TakeCoupleDefaults(edit::EditContext& c, const CoupleFields& f);

// The refusal of a Rotation the couple would not use, empty when there is
// none: a couple between two nodes with a reference element takes its
// rotation from that element, one with a coordinate system from the system,
// so a rotation other than 0 typed with either would be replaced unseen.
std::string CoupleRotationRefusal(const CoupleFields& f);

enum class CoupleEnterResult {
    Stored,        // the couple was written
    MissingNode,   // a node the kind needs is 0: nothing stored (the missing node told)
    LabelRefused,  // label 0 or above MaxCouples ("Label Out of Range" told)
    ValueRefused,  // a node, element, system or code beyond its bound, or a
                   // rotation the couple would not use (told)
    NodeRefused,   // a node that is not defined ("Node 99 is not defined" told)
    Declined,      // Cancel at "Accept Changes" for the couple it writes over:
                   // nothing stored
};

// "Enter": the couple of the label field from the fields, with the
// defaults, as one undo step (a couple to ground names its node once: its
// hidden second node 0 asks for none); the proposed nodes of the next couple follow
// (NextCoupleNode1, NextCoupleNode2) and NextElemLabel moves past the label.
CoupleEnterResult EnterCouple(edit::EditContext& c, const CoupleFields& f);

// Whether couple label k holds a couple (node 1 not 0; a label outside the
// table holds none).
bool CoupleExists(const model::ModelStore& store, std::int32_t k);

}  // namespace input
