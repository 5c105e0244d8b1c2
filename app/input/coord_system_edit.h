// The coordinate systems dialog's routines: the list of defined systems,
// creating or redefining, making active and deleting a system.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {
class ModelStore;
}
namespace shell {
class Session;
}

namespace input {

// The entries of the "System No" list: one per defined system 0..20, its
// number, two blanks and the kind word; a three-node system above 3 adds
// "  3-Node" and its kind right-aligned in two.
std::vector<std::string> CsysListEntries(const model::ModelStore& store);

// The number of a "System No" text: its first field, as the list entries
// give it ("7  Cylindrical"), or a whole number typed in any form the boxes
// take ("+12", "12.", "1.2E1"); 0 when it holds none.
std::int16_t ListedSystemNumber(std::string_view text);

// The kind that a "Coord Type" text names: its first field (up to a blank),
// one digit 0..3 as the list's entries begin ("1 Cylindrical", "1"), else
// nullopt.
std::optional<std::int16_t> CoordTypeKind(std::string_view text);

// What the fields hold when "Create" is pressed.
struct CsysFields {
    std::string number;             // the "System No" text: its leading number
    std::string type;               // the "Coord Type" text
    std::array<float, 8> values{};  // values 1..8: origin or nodes, rotations, Par1, Par2
    bool threeNode = false;         // "3 Node Definition"
};

enum class CreateResult {
    Refused,       // a message said why; the table is unchanged
    NotRedefined,  // the redefinition question answered No
    Created,       // a system that was not defined
    Redefined,     // a defined system stored afresh
};

// Stores the fields as system n (6..20), the number at the start of the
// "System No" text; a text without one, a number above 20 or a type text
// that names no kind is refused with a message. Redefining asks twice: whether to
// redefine, then whether to re-position the nodes given in it. Re-positioned
// nodes keep their local coordinates and move; otherwise they keep their
// place in space and their local coordinates are re-expressed in the new
// definition. A redefinition of a system that nodes use empties the undo
// journal, whose records hold coordinates in the old terms.
CreateResult CreateCoordSystem(shell::Session& s, const CsysFields& fields);

// Makes system n active: ActCsys, the spare node slot that stands for the
// active origin, the tool bar's label; the attach node becomes 0.
void ActivateCoordSystem(shell::Session& s, std::int16_t n);

// Nodes and couples given in system n.
struct CsysUsers {
    std::int32_t nodes = 0, couples = 0;
};
CsysUsers CoordSystemUsers(const model::ModelStore& store, std::int16_t n);

// Deletes system n (6..20) after the question, which names the nodes and
// couples that use it; false when nothing was deleted. The active system
// deleted leaves system 0 active.
bool DeleteCoordSystem(shell::Session& s, std::int16_t n);

}  // namespace input
