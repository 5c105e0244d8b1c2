/*
 * Lists, creates, redefines, activates and deletes coordinate systems in the model store, asking
 * the user before a defined one is replaced or removed. Dialog text is first reduced to a system
 * number and a kind, and the table is written only once the checks and questions are through.
 * Column 9 of CoordSysTable is the shared mark of a defined system: the list and the create code
 * read it, and deletion clears it. Nodes hold coordinates both in space and in their own system,
 * so a redefinition works out one set from the other and then empties the undo journal.
 */
#include "app/input/coord_system_edit.h"

#include <algorithm>
#include <cmath>

#include "app/edit/entry_checks.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/element_axes.h"
#include "app/session/controls.h"
#include "app/session/session.h"
#include "app/session/status_line.h"
#include "common/field_reader.h"
#include "common/text.h"

namespace input {

namespace {

// Systems below this number can be listed and made active, but creating and deleting refuse them.
constexpr std::int16_t kFirstUserSystem = 6;

// Column 9 is 0 for an undefined system, 1 for an ordinary one and -1 for a three-node one, so the
// test is for non-zero, not for positive.
bool Defined(const model::ModelStore& store, int n)
{
    return store.CoordSysTable(n, 9) != 0.0f;
}

// The whole number a "System No" text names: its first field, up to a blank
// as the list's entries are written ("6  Cartesian" is 6), read as the field
// reader reads a whole number ("+12", "12." and "1.2E1" are 12); nullopt for
// a blank, a word or a fraction. A number beyond nine digits is taken as
// 999999999 (its sign kept).
std::optional<std::int32_t> WholeNumber(std::string_view text)
{
    // For "  7  Cylindrical" start is 2 and end is 3, which leaves "7" for the field reader.
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t end = text.find(' ', start);
    const std::optional<double> v =
        common::ReadNumberField(text.substr(start, end == std::string_view::npos ? end : end - start));
    // Truncation changes 2.5 to 2, so a fraction is turned away here.
    if (!v || std::trunc(*v) != *v) {
        return std::nullopt;
    }
    // The clamp comes before the cast because converting a double outside the int32 range is
    // undefined. A huge number stays huge, so CreateCoordSystem still refuses it as above the
    // maximum.
    return std::int32_t(std::clamp(*v, -999999999.0, 999999999.0));
}

// Shared by activation and by deletion of the active system, so that ActCsys, the spare node slot
// and the label cannot drift apart. The label step is skipped where that control does not exist.
void SetActive(shell::Session& s, std::int16_t n)
{
    model::ModelStore& store = s.store;
    store.input.ActCsys = n;
    store.NodeCsys[store.MaxNodes + 1] = n;
    if (s.controls.Has(shell::kCsysLabel)) {
        s.controls.SetCaption(shell::kCsysLabel, shell::CsysLabelText(n));
        // The tool bar's label is what the user reads: it follows at once,
        // not at the next command of the main window.
        s.ControlsChanged();
    }
}

std::string Count(std::int32_t k, const char* one, const char* many)
{
    return std::to_string(k) + " " + (k == 1 ? one : many);
}

}  // namespace

// The number stands first and is followed by blanks, which lets ListedSystemNumber read a chosen
// entry back. A kind other than 0 to 3 gets no word.
std::vector<std::string> CsysListEntries(const model::ModelStore& store)
{
    static const char* const kWords[] = {"Cartesian", "Cylindrical", "Spherical ", "Conical "};
    std::vector<std::string> entries;
    for (int i = 0; i <= model::kMaxCoordSys; ++i) {
        if (!Defined(store, i)) {
            continue;
        }
        const float kind = store.CoordSysTable(i, 0);
        std::string e = std::to_string(i) + "  ";
        for (int k = 0; k <= 3; ++k) {
            if (kind == float(k)) {
                e += kWords[k];
            }
        }
        // A three-node system 7 of kind 1 reads "7  Cylindrical  3-Node 1": the one-digit kind is
        // padded to two places.
        if (i > 3 && store.CoordSysTable(i, 9) == -1.0f) {
            std::string k = common::FormatSingle(kind, "#");
            if (k.size() < 2) {
                k.insert(0, 2 - k.size(), ' ');
            }
            e += "  3-Node" + k;
        }
        entries.push_back(e);
    }
    return entries;
}

// Values beyond 16 bits are held at the limits instead of wrapping, so "40000" gives 32767. A
// result of 0 can mean system 0 or a text without a number.
std::int16_t ListedSystemNumber(std::string_view text)
{
    const auto v = WholeNumber(text);
    return v ? std::int16_t(std::clamp<std::int32_t>(*v, -32768, 32767)) : std::int16_t(0);
}

std::optional<std::int16_t> CoordTypeKind(std::string_view text)
{
    // The code is the first field, up to a blank, as the list's entries are
    // written ("2 Spherical"): "2.5", "1e4x" or "3E" names no kind, never the
    // kind of its first character.
    const std::string_view code = text.substr(0, text.find(' '));
    // The size test must come first, since an empty text or one with a leading blank gives an
    // empty code that has no first character.
    if (code.size() != 1 || code[0] < '0' || code[0] > '3') {
        return std::nullopt;
    }
    return std::int16_t(code[0] - '0');
}

// Refusals and both questions come before the first write to the table, so each early return
// leaves the system as it was.
CreateResult CreateCoordSystem(shell::Session& s, const CsysFields& fields)
{
    model::ModelStore& store = s.store;
    const std::int32_t number = WholeNumber(fields.number).value_or(0);
    if (number > model::kMaxCoordSys) {
        s.prompter.Message("Max Coord Sys No is 20");
        return CreateResult::Refused;
    }
    // A text without a whole number has become 0 and is refused by this test.
    if (number < kFirstUserSystem) {
        s.prompter.Message("Coord System number outwith range (6-20)");
        return CreateResult::Refused;
    }
    const auto kind = CoordTypeKind(fields.type);
    if (!kind) {
        s.prompter.Message("Coord Type must begin with 0, 1, 2 or 3");
        return CreateResult::Refused;
    }
    const auto n = std::int16_t(number);
    const bool redefine = Defined(store, n);
    if (redefine) {
        // The system as it stands, entered again: nothing is asked, stored
        // or marked.
        bool unchanged = store.CoordSysTable(n, 0) == float(*kind) &&
                         store.CoordSysTable(n, 9) == (fields.threeNode ? -1.0f : 1.0f);
        // Table columns 1 to 8 match array indexes 0 to 7, hence j - 1. The loop stops at the
        // first value that differs.
        for (int j = 1; unchanged && j <= 8; ++j) {
            unchanged = edit::SameStored(store.CoordSysTable(n, j), fields.values[std::size_t(j - 1)]);
        }
        if (unchanged) {
            return CreateResult::Redefined;
        }
    }
    bool reposition = false;
    if (redefine) {
        if (s.prompter.Ask("Coordinate System already Defined\r\rDo you wish to Re-define", {},
                           common::Buttons::YesNo, common::Icon::Critical) != common::Answer::Yes) {
            return CreateResult::NotRedefined;
        }
        // Answering No here does not cancel: the new definition is stored all the same, and the
        // nodes keep their place in space.
        reposition = s.prompter.Ask("Do you wish to Re-postion nodes defined by this coord system", {},
                                    common::Buttons::YesNo, common::Icon::Critical,
                                    common::Answer::No) == common::Answer::Yes;
    }
    // The new definition has to be in the table before the node loop, because the conversions
    // there work from the store and the system number.
    for (int j = 1; j <= 8; ++j) {
        store.CoordSysTable(n, j) = fields.values[std::size_t(j - 1)];
    }
    store.CoordSysTable(n, 0) = float(*kind);
    store.CoordSysTable(n, 9) = fields.threeNode ? -1.0f : 1.0f;
    // The systems are saved with the model.
    store.ModelModified = 1;
    if (!redefine) {
        return CreateResult::Created;
    }

    const CsysUsers users = CoordSystemUsers(store, n);
    if (users.nodes > 0) {
        model::AxisWork work;
        // Repositioning does not use this triad, so it is not built in that case. When it is
        // needed and cannot be built, axes is false and the loop leaves the nodes' coordinates
        // alone.
        const bool axes = reposition || model::CsysTriadAxes(store, work, n) == model::AxesStatus::Ok;
        for (int i = 1; i <= store.NodeCount; ++i) {
            if (store.NodeDefined[i] == 0 || store.NodeCsys[i] != n) {
                continue;
            }
            if (reposition) {
                // Local coordinates are the input here and the position in space is the output;
                // the branch below works the other way round.
                float c1 = store.NodeLocal(1, i), c2 = store.NodeLocal(2, i), c3 = store.NodeLocal(3, i);
                model::CoordToGlobal(store, n, c1, c2, c3, store.NodeX[i], store.NodeY[i], store.NodeZ[i]);
            } else if (axes) {
                model::CsysPoint p;
                p.X = store.NodeX[i];
                p.Y = store.NodeY[i];
                p.Z = store.NodeZ[i];
                // Results are copied back only after a successful conversion, so a node that fails
                // keeps its previous coordinates.
                if (model::CoordToActive(store, work.AxisMatrix, n, p) == model::ConvertStatus::Converted) {
                    for (int k = 1; k <= 3; ++k) {
                        store.NodeLocal(k, i) = p.Local[std::size_t(k - 1)];
                    }
                    store.NodeX[i] = p.X;
                    store.NodeY[i] = p.Y;
                    store.NodeZ[i] = p.Z;
                }
            }
        }
        // This service is optional, so it is tested before the call.
        if (s.services.ResetUndoJournal) {
            s.services.ResetUndoJournal();
        }
        store.ModelModified = 1;
    }
    return CreateResult::Redefined;
}

void ActivateCoordSystem(shell::Session& s, std::int16_t n)
{
    SetActive(s, n);
    s.EditNode[0] = 0;
}

// Slots of undefined nodes, and couples with both nodes 0, are passed over so that leftover values
// in them do not count. CoupleF2 is the couple's system number.
CsysUsers CoordSystemUsers(const model::ModelStore& store, std::int16_t n)
{
    CsysUsers u;
    for (int i = 1; i <= store.NodeCount; ++i) {
        if (store.NodeDefined[i] != 0 && store.NodeCsys[i] == n) {
            ++u.nodes;
        }
    }
    for (int c = 1; c <= store.CoupleCount; ++c) {
        if ((store.CoupleNode1[c] != 0 || store.CoupleNode2[c] != 0) && store.CoupleF2[c] == n) {
            ++u.couples;
        }
    }
    return u;
}

// Users are counted before the question so that its text can name them; they do not prevent the
// deletion.
bool DeleteCoordSystem(shell::Session& s, std::int16_t n)
{
    model::ModelStore& store = s.store;
    if (n < kFirstUserSystem || n > model::kMaxCoordSys) {
        return false;
    }
    const CsysUsers users = CoordSystemUsers(store, n);
    std::string question = "Delete Selected Coord System";
    if (users.nodes > 0 || users.couples > 0) {
        question += "\r\rIt is used by " + Count(users.nodes, "node", "nodes") + " and " +
                    Count(users.couples, "couple", "couples") + ".";
    }
    if (s.prompter.Ask(question, {}, common::Buttons::YesNo) != common::Answer::Yes) {
        return false;
    }
    // Clearing column 9 is enough to delete the system: Defined then reports false, and the other
    // columns can stay as they are.
    store.CoordSysTable(n, 9) = 0.0f;
    if (store.input.ActCsys == n) {
        SetActive(s, 0);
    }
    if (users.nodes > 0 && s.services.ResetUndoJournal) {
        s.services.ResetUndoJournal();
    }
    store.ModelModified = 1;
    return true;
}

}  // namespace input
