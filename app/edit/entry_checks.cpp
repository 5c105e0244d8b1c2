/*
 * Tests an entry against the model store before it is stored. The two checks that take the edit
 * context tell the user the reason themselves, so a caller that gets false only has to stop.
 */
#include "app/edit/entry_checks.h"

#include "app/edit/edit_context.h"
#include "app/edit/renumber.h"
#include "app/model/store/element_constant_set.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "common/text.h"

namespace edit {

bool NodeDefinedAt(const model::ModelStore& st, std::int32_t n)
{
    // The order matters: InRange guards the subscript, since NodeCount alone does not prove that
    // the array reaches n.
    return n >= 1 && n <= st.NodeCount && st.NodeDefined.InRange(n) && st.NodeDefined[n] != 0;
}

std::string NodeNotDefinedText(std::int32_t n)
{
    return "Node " + std::to_string(n) + " is not defined";
}

bool NamedNodesDefined(EditContext& c, const std::vector<std::int16_t>& nodes)
{
    for (const std::int16_t n : nodes) {
        // With {5, 0, 99} and only 5 defined, 0 passes and 99 is told; a negative label is refused
        // too.
        if (n != 0 && !NodeDefinedAt(c.st, n)) {
            c.s.prompter.Message(NodeNotDefinedText(n), shell::kProduct);
            return false;
        }
    }
    return true;
}

bool PropertyCodesGiven(EditContext& c, int label)
{
    const model::InputState& in = c.st.input;
    if (in.ActGeom == 0 || in.ActMat == 0) {
        c.s.prompter.Message(kLabelOutOfRange);
        return false;
    }
    // An empty text means the value fits; otherwise it opens the message.
    if (const std::string why = model::ElementConstantSetMisfit(c.st, label, in.ActCon); !why.empty()) {
        c.s.prompter.Message(why + ": nothing was entered", shell::kProduct, common::Icon::Exclamation);
        return false;
    }
    return true;
}

bool SameStored(float stored, float entered)
{
    return common::SameSingle(stored, entered);
}

}  // namespace edit
