// The load-case commands of the main window: the selection of cases and named
// sets with the main program's values, the merge of loads, the totals of the
// visible loads and the stepping of the open case.
#pragma once

#include <cstdint>
#include <string>

#include "app/loads/case_selection.h"

namespace shell {

class Session;

// The selection's view of the session: its values, the group SET and view
// services, the redraw, and the totals dialog (form "frmTEMP").
loads::SelectionEnv SelectionEnvOf(Session& s);

// File > Merge Loads: method 0 by selection, 1 by combination, 2 by
// combination with save and comment ("Use Save Loads command first" before
// any case was saved or opened).
void MergeLoads(Session& s, std::int16_t method);

// Sum > "All Visible (Excl FE)": the totals of the displayed loads into the
// caption, then the totals dialog.
void SumVisible(Session& s);

// The case arrows: direction 1 the next case in use, 0 the previous one; in
// the Output/Results task the next or previous result case (or mode) of
// the active view.
void StepCase(Session& s, int direction);

}  // namespace shell
