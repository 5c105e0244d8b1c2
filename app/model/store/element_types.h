// The element types the element library forms. A line element (E record,
// .XEC) carries its line type in field 11: 0 a plain beam, 2 and 3 bends, the
// others below 30. An element with a node list (S record, .XEN) is a plane
// element (30, 40), a plate or shell (50 to 53, 60) or a solid (70, 71). An
// element of any other type would get no stiffness, and the solver would then
// blame a node or another element: every reader refuses it where it is read.
#pragma once

#include <cstdint>

namespace model {

inline constexpr std::int16_t kLastLineType = 29;

inline bool KnownLineType(int type)
{
    return type >= 0 && type <= kLastLineType;
}

inline bool KnownListType(int type)
{
    switch (type) {
        case 30:
        case 40:
        case 50:
        case 51:
        case 52:
        case 53:
        case 60:
        case 70:
        case 71:
            return true;
        default:
            return false;
    }
}

// "30, 40, 50 to 53, 60, 70, 71": the list types for a message.
inline constexpr const char* kListTypesText = "30, 40, 50 to 53, 60, 70 or 71";

// The node counts of the list types whose routine forms one shape alone, for
// a message: the hexahedron (70) takes "8"; nullptr for a type whose routines
// choose by the count or refuse it themselves.
inline const char* FixedNodeCountsText(int type)
{
    switch (type) {
        case 70:
            return "8";
        default:
            return nullptr;
    }
}

// Whether an element of a list type with n nodes is one its routine forms.
inline bool TakesNodeCount(int type, int n)
{
    switch (type) {
        case 70:
            return n == 8;
        default:
            return true;
    }
}

}  // namespace model
