// The element types the element library forms. A line element (E record,
// .XEC) carries its line type in field 11: 0 a plain beam, 2 and 3 bends, the
// others below 30. An element with a node list (S record, .XEN) is a plane
// element (30, 40), a plate or shell (50 to 53, 60) or a solid (70, 71). An
// element of any other type would get no stiffness, and the solver would then
// blame a node or another element: every reader refuses it where it is read.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace model {

inline constexpr std::int16_t kLastLineType = 29;

inline bool KnownLineType(int type)
{
    return type >= 0 && type <= kLastLineType;
}

// The release codes of a line element's E record, about its local z and y:
// 0 none, 1 end 1, 2 end 2, 3 both ends.
inline bool KnownReleaseCode(int code)
{
    return code >= 0 && code <= 3;
}

// A cable (line type 15) is a spar: pin-jointed at both ends, it carries no
// bending moment in either plane, whatever release codes its record holds.
// The preparation forms its fixed-end forces so and the solver its stiffness.
inline constexpr std::int16_t kCableType = 15;

inline bool PinJointedLineType(int type)
{
    return type == kCableType;
}

// Whether a line element of line type `type` and release code `relZ` about
// its local z (0 none, 1 end 1, 2 end 2, 3 both) turns free about z at both
// ends: a cable, or a member released at both ends. A temperature difference
// across such a member bows it free and moves no node.
inline bool PinnedAboutZAtBothEnds(int type, int relZ)
{
    return PinJointedLineType(type) || relZ == 3;
}

// Run option 4 of the preparation's command line: 1 makes the run
// pin-jointed, every member pinned at both ends in both planes. The
// preparation hands it to the solver in the run's control file, so that the
// end loads it prepares and the stiffness the solver forms agree.
inline bool PinJointedRun(int runOption4)
{
    return runOption4 == 1;
}

// The release codes (about local z, about local y: 0 none, 1 end 1, 2 end 2,
// 3 both ends) that a line element of line type `type` whose record holds
// relZ and relY is formed with: 3 and 3, no bending moment at either end in
// either plane, for a cable and, in a pin-jointed run, for every member; the
// record's own otherwise. Bends are formed from their own flexibility and
// read no release codes.
inline std::pair<std::int16_t, std::int16_t> MemberReleases(int type, std::int16_t relZ, std::int16_t relY,
                                                            bool pinJointedRun)
{
    if (pinJointedRun || PinJointedLineType(type)) {
        return {std::int16_t(3), std::int16_t(3)};
    }
    return {relZ, relY};
}

// Pipe bends (line types 2 and 3), which the solver forms with stiff ends
// whatever their release codes: a pin-jointed run cannot pin them.
inline bool IsBendLineType(int type)
{
    return type == 2 || type == 3;
}

// Why the release codes of line element `element` (line type `type`,
// geometric code `geom`, codes relZ and relY about its local z and y) cannot
// be formed: a code outside 0 to 3 on a member formed with its record's
// codes, which the end loads and the stiffness would each take as something
// else. A cable and a bend, formed pinned or stiff whatever their record
// holds, and a rigid link (geometric code -1), which forms no member, take
// any. Empty when they can.
inline std::string ReleaseCodeMisfit(int element, int type, int geom, int relZ, int relY)
{
    if (PinJointedLineType(type) || IsBendLineType(type) || geom == -1) {
        return {};
    }
    const std::pair<int, const char*> codes[] = {{relZ, "z"}, {relY, "y"}};
    for (const auto& [code, axis] : codes) {
        if (!KnownReleaseCode(code)) {
            return "element " + std::to_string(element) + " has release code " + std::to_string(code) +
                   " about its local " + axis + ", no release code (0 none, 1 end 1, 2 end 2, 3 both ends)";
        }
    }
    return {};
}

// Why an element cannot take CO value `con` (its integer constant set) in a
// model of `setCount` sets: a set the model does not define, which the save
// would write as a reference to nothing. 0 (no set) and a defined set are
// taken: empty then.
inline std::string UndefinedConstantSet(int con, int setCount)
{
    if (con < 1 || con <= setCount) {
        return {};
    }
    return "CO value " + std::to_string(con) + " names no integer constant set: the model has " +
           (setCount < 1 ? std::string("none") : "sets 1 to " + std::to_string(setCount)) +
           " (define it under Prop > IC (Constants))";
}

// What the readers of a model add to ReleaseCodeMisfit.
inline constexpr const char* kMendReleaseCodeText = ": mend its E record and save the model again";

// The line types that the model names for a behaviour the solver does not
// model: the element library forms each of them as a plain beam (type 0),
// without what sets the type apart, so the preparation refuses them. What
// the type is, for a message; nullptr for any other type.
inline const char* UnmodelledLineTypeText(int type)
{
    switch (type) {
        case 6:
            return "a general non-linear beam";
        case 7:
            return "a beam on ground supports";
        case 8:
            return "a beam on non-linear supports";
        case 16:
            return "a large-displacement beam";
        default:
            return nullptr;
    }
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
