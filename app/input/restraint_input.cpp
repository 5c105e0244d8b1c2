/*
 * Writes the restraint table out as list rows and changes it for one node or one entry at a time.
 * The editing functions settle the refusals they can foresee before opening the journal step, so
 * these leave no empty undo step. The codes to enter are no parameter: they wait in RestInput of
 * the interpreter's shared parameters.
 */
#include "app/input/restraint_input.h"

#include "app/edit/deletion.h"
#include "app/edit/edit_context.h"
#include "app/input/node_list.h"
#include "app/model/store/model_store.h"
#include "app/model/store/restraints.h"
#include "app/session/session.h"
#include "common/text.h"

namespace input {

std::string RestraintRow(const model::ModelStore& store, std::int32_t r)
{
    if (r < 1 || r > store.RestCount || r > store.RestNode.Hi() || store.RestNode[r] < 1) {
        return {};
    }
    std::string row = common::FormatSingle(float(store.RestNode[r]), " ####");
    for (int k = 1; k <= 6; ++k) {
        // Padding to 6 * k characters puts direction 1 at position 7 and direction 6 at position
        // 37, however short the label is.
        PadTo(row, std::size_t(6 * k));
        row += store.RestCodes(k, r) == 1 ? "X" : "-";
    }
    return row;
}

std::string RestraintCountText(const model::ModelStore& store)
{
    return common::Str(std::int32_t(store.RestCount)) + " Restrained Nodes";
}

RestraintResult EnterRestraint(edit::EditContext& c, std::int16_t node)
{
    model::ModelStore& st = c.st;
    if (node < 1) {
        return RestraintResult::NoLabel;
    }
    if (node > st.NodeCount || node > st.NodeDefined.Hi() || st.NodeDefined[node] == 0) {
        return RestraintResult::NoNode;
    }
    // A full table refuses a new entry (and says so) before any step opens.
    if (model::FindRestraintEntry(st, node) == 0 && st.RestCount >= model::RestraintBound(st)) {
        edit::SetNodeRestraint(c, node);
        return RestraintResult::Refused;
    }
    if (model::RestraintHolds(st, node, c.s.Interpreter().shared.RestInput)) {
        return RestraintResult::Stored;  // entered as it stands: no step, no change
    }
    c.journal.OpenStep();
    return edit::SetNodeRestraint(c, node) ? RestraintResult::Stored : RestraintResult::Refused;
}

bool RemoveRestraintRecord(edit::EditContext& c, std::int32_t r)
{
    model::ModelStore& st = c.st;
    if (r < 1 || r > st.RestCount || r > st.RestNode.Hi()) {
        return false;
    }
    c.journal.OpenStep();
    // DeleteRestraint is given no entry number: the node of entry r reaches it through GenLoopI,
    // which must be set before the call.
    c.GenLoopI = st.RestNode[r];
    edit::DeleteRestraint(c);
    return true;
}

}  // namespace input
