// Elements and couples into the active element group by an attribute instead
// of by picking: every item whose attribute equals a value, or which carries
// a kind of data (releases, offsets, pipework coefficients, rigid links).
#pragma once

#include <cstdint>
#include <string>

namespace shell {
class Session;
}

namespace views {

// The attribute buttons, top to bottom.
enum class GroupAttribute {
    ElementType = 0,
    NodeCount = 1,
    Constant = 2,
    ThirdNode = 3,
    GeomProp = 4,
    MaterialProp = 5,
    MomentReleases = 6,
    Offsets = 7,
    PipeCoefficients = 8,
    RigidLinks = 9,
};

// The captions of the ten buttons ("Element Type" ... "Rigid Links").
const char* GroupAttributeCaption(int attribute);
// Attributes 0..5 are matched against a value; 6..9 ignore it.
inline bool AttributeNeedsValue(int attribute)
{
    return attribute >= 0 && attribute <= 5;
}

struct GroupAttachRequest {
    int Attribute = 0;  // 0..9 as GroupAttribute
    std::int32_t Value = 0;
    bool Elements = true;
    bool Couples = false;
};

// Every element 1..ElementCount (when Elements) and couple 1..CoupleCount
// (when Couples) that matches gets the active element group (ActEGroup(0));
// the changes are journalled while the undo journal is open. Nothing is
// redrawn. Returns how many items were matched.
int AddToActiveGroup(shell::Session& s, const GroupAttachRequest& r);

// The refusal of "Add to Act Group" when a value is needed and the box is
// empty or holds no whole number.
inline constexpr const char* kAttributeValueNeeded = "Enter the attribute value to match";

}  // namespace views
