// The design data operations of the element dispatcher: member design
// parameters (code 70) and joint can data (code 72), stored or removed on
// each picked or windowed line element by the design session's own routine,
// the one its range, group and displayed selections use. Design data is not
// model data: these operations take no undo step.
#pragma once

#include <cstdint>

namespace edit {

class EditContext;

// Whether operation `code` on elements changes design data rather than the model.
bool IsDesignOperation(std::int16_t code);

// Registers the routine of codes 70 and 72 in the editing context.
void RegisterDesignOperations(EditContext& c);

}  // namespace edit
