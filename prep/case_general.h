// PrepareLoadCase, the preparation of one load case: a motion case is only
// checked, a wave-load case is completed from its wave files, and every other
// case takes the general path, which turns the element loads of the case into
// equivalent nodal loads element by element and writes the case's prepared
// load file .1<case>, its totals .#<case>, the element load listing
// .2<case>, the mass-line file .4<case> and, for a model with pipework
// tables, the pipe material file .3<case>.
#pragma once

#include "prep/prep_context.h"
#include "prep/prep_state.h"

namespace prep {

// PrepareLoadCase: the case step PrepMain runs for every case and component
// (see case_preparation.h for what it expects and how it fails).
void PrepareLoadCase(PrepState& s, PrepContext& ctx);

// The general path alone. Element labels not in use and continuum elements
// take no member loads (loads the case names for them are reported in the
// model's log); a member without length that carries a load fails the case
// (error 11) with a log line naming it.
void PrepareGeneralCase(PrepState& s, PrepContext& ctx);

}  // namespace prep
