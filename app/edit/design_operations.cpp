/*
 * Gives both design codes one routine, which the element dispatcher calls per element with the
 * label in GenLoopI.
 */
#include "app/edit/design_operations.h"

#include "app/edit/edit_context.h"
#include "app/results/design_session.h"

namespace edit {

bool IsDesignOperation(std::int16_t code)
{
    // A code registered below but missing here would make the dispatcher open an undo step.
    return code == results::kTaskStoreMemberDesign || code == results::kTaskStoreCanData;
}

void RegisterDesignOperations(EditContext& c)
{
    const Routine design = [](EditContext& x) {
        const std::int16_t e = x.GenLoopI;
        if (!results::IsDesignElement(x.st, e)) {
            return;
        }
        // The callback lets the results code highlight an element without knowing the editing
        // context.
        results::ApplyDesignOperation(x.s, e, x.s.ArmedReals,
                                      [&x](std::int16_t label) { x.DrawElement(1, label); });
    };
    c.Register(Target::Element, results::kTaskStoreMemberDesign, design);
    c.Register(Target::Element, results::kTaskStoreCanData, design);
}

}  // namespace edit
