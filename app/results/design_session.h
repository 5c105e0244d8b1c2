// The design data in the main program's session: the services that the
// Design Parameters task and the model save call, and the element operations
// of the design dialogs and menus (codes 70 member data, 72 joint can data).
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>

#include "app/session/operations.h"
#include "app/session/session.h"

namespace results {

inline constexpr std::int16_t kTaskStoreMemberDesign = shell::kTaskMemberDesign;
inline constexpr std::int16_t kTaskEditMemberDesign = 71;
inline constexpr std::int16_t kTaskStoreCanData = shell::kTaskCanData;
inline constexpr std::int16_t kTaskEditCanData = 73;

// Fills the session's design services: the readers at the start of the
// task, the writers of its Save (which clear ModelModified and the dirty
// flag only once the file is written, and report a failure), the member
// design file access of the model save, and the design operation of the
// design menus (shell::kDesignElementTask, RunDesignElementTask below). clock gives the date and time of
// the file headers (now when empty); highlight draws an element highlighted in the active view while
// "Accept Changes" asks about a range of elements.
void InstallDesignServices(shell::Session& s, std::function<std::tm()> clock = {},
                           std::function<void(std::int16_t)> highlight = {});

// Whether element `e` can carry design data: a line element (two different
// end nodes).
bool IsDesignElement(const model::ModelStore& st, std::int16_t e);

// The design operation GenTask 70 or 72 on one element, with the session's
// AcceptFlag and PickAction and the values `reals` [1..5] (the armed
// operation's ArmedReals, or the values the dialog's Enter stores at once);
// highlight draws an element in the preview pass.
void ApplyDesignOperation(shell::Session& s, std::int16_t element, const std::array<float, 11>& reals,
                          const std::function<void(std::int16_t)>& highlight = {});

// Runs the armed design operation over the line elements that SelectMode
// names: the label range (3) or group (4) of the answered range dialog, the
// displayed (5) or all (6) elements get a preview pass, which draws each
// with highlight, and, after OK in "Accept Changes" (titled "Model
// Generation"), the apply pass; with a highlight, the view is redrawn after
// the answer, which clears the highlights. After a
// cancelled range dialog nothing runs. Picking and windows (1, 2) run through
// the element dispatcher of the editing library when the pick is made, which
// applies ApplyDesignOperation to each chosen element; here they do nothing.
void RunDesignElementTask(shell::Session& s, const std::function<void(std::int16_t)>& highlight = {});

}  // namespace results
