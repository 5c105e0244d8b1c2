/*
 * Connects the session to the group set files and to the choice of nodes or elements for the
 * active group. Reading a set runs through loads::GroupSetFile on references into the session, so
 * the result lands there directly, while a callback journals each item before it changes.
 * Afterwards the modified flag of the groups is brought into line with the set.
 */
#include "app/shell/group_commands.h"

#include <set>
#include <utility>

#include "app/loads/group_sets.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "common/errors.h"

namespace shell {

namespace {

// An index outside the views is reset to 0 in the session itself, not only for this call. The
// caller gets a reference into the view's record; with no views at all, at() throws.
std::int16_t& ActiveViewGroupSet(Session& s)
{
    if (s.CurView < 0 || std::size_t(s.CurView) >= s.views.size()) {
        s.CurView = 0;
    }
    return s.views.at(std::size_t(s.CurView)).ViewGroupSet;
}

}  // namespace

bool GroupSetFile(Session& s, std::int16_t mode)
{
    loads::GroupSetContext c{s.store,
                             s.prompter,
                             s.CurGroupSet,
                             s.CurGroupSetTitle,
                             ActiveViewGroupSet(s),
                             s.GroupsFromGeomCodes,
                             s.loads.CurNamedSet};
    c.Loads = &s.loads;
    // Reading a set changes groups and colours of the model: one undo step,
    // opened at the first change, with each item recorded once.
    const Neighbours& n = s.services;
    bool stepOpen = false;
    std::set<std::pair<int, int>> recorded;
    // Only a read is journalled, and only when all four services are present; otherwise
    // BeforeItemChange is not set here.
    if (mode == 0 && n.OpenUndoStep && n.JournalNode && n.JournalElement && n.JournalCouple) {
        c.BeforeItemChange = [&](int kind, int item) {
            // The insert fails for a kind and item already seen, so a node changed twice is
            // journalled once, as it stood before its first change.
            if (!recorded.insert({kind, item}).second) {
                return;
            }
            // The step is opened late so that a read that changes nothing leaves no empty undo
            // step.
            if (!stepOpen) {
                n.OpenUndoStep();
                stepOpen = true;
            }
            JournalGroupItem(s,
                             kind == loads::kGroupNode     ? GroupItem::Node
                             : kind == loads::kGroupCouple ? GroupItem::Couple
                                                           : GroupItem::Element,
                             std::int16_t(item));
        };
    }
    const bool done = loads::GroupSetFile(c, mode);
    if (done && mode == 1) {
        s.store.GroupsModified = 0;  // the groups in force are kept in the set
    } else if (done && mode == 0) {
        // Opened over cleared groups they are the set's; merged into groups
        // in force they may be no set's.
        s.store.GroupsModified = loads::GroupsDifferFromSet(s.store, s.CurGroupSet) ? 1 : 0;
    }
    return done;
}

bool GroupSetInUse(Session& s, std::int16_t set)
{
    try {
        // A failure to read the entry counts as not in use, so callers need no handler for it.
        return loads::ReadNamedSet(s.store.ModelPath, loads::kGroupSetIndex, set).InUse();
    } catch (const std::exception&) {
        return false;
    }
}

void InstallGroupSetServices(Session& s)
{
    s.services.GroupSetFile = [&s](std::int16_t mode) { return GroupSetFile(s, mode); };
    s.services.GroupSetInUse = [&s](std::int16_t set) { return GroupSetInUse(s, set); };
}

void PromptGroupPick(Session& s)
{
    const std::int16_t method = s.store.input.SelectMode;
    const bool nodes = s.SelectEntity == 1;
    if (s.SelectEntity == 1 || s.SelectEntity == 2) {
        s.NewCommand();
        const char* noun = nodes ? "Nodes" : "Elements";
        if (method == kSelectPick) {
            s.SetStatus(std::string("Pick ") + noun + " for Active Group ");
            s.PickState[0] = nodes ? kPickGroupNode : kPickGroupElem;
        } else if (method == kSelectWindow) {
            s.SetStatus(std::string("Window ") + noun + " for Active Group ");
            s.PickState[0] = nodes ? kPickGroupNodeWindow : kPickGroupElemWindow;
        } else if (method >= kSelectLabel && method <= kSelectAll) {
            // The selection services number these methods two lower than SelectMode does.
            const std::int16_t how = std::int16_t(method - 2);
            const auto& select = nodes ? s.services.SelectNodes : s.services.SelectElements;
            if (select) {
                select(how);
            } else {
                s.NotAvailable(nodes ? "Selecting nodes" : "Selecting elements");
            }
        }
    }
    // Tested apart from SelectEntity: when both apply, this prompt replaces the one set above,
    // while the armed PickState stays.
    if (s.PickAction == 70) {
        if (method == kSelectPick) {
            s.SetStatus("Pick Elements to Plot");
        } else if (method == kSelectWindow) {
            s.SetStatus("Window Elements to Plot ");
        }
    }
}

}  // namespace shell
