// Load cases made by the wave-load and motion programs outside the system:
// a motion case (SCASE text "MOTIO...") comes with its prepared files and is
// only checked against the model; a wave-load case ("WLOAD...") comes with
// its distributed loads along the line elements (.W<case>), its nodal forces
// and pipe pressures (.WN<case>) and its listing (.2<case>), from which its
// prepared load file .1<case> and totals .#<case> are written.
#pragma once

#include <vector>

#include "common/prepared_loads.h"
#include "prep/prep_context.h"
#include "prep/prep_state.h"

namespace prep {

// More load segments per element than a wave-load file may hold.
inline constexpr int kMaxWaveSegments = 11;

// CheckMotionCase: the element count at the start of .W<case> (0 when the
// file or the case's .2<case> is missing) must equal the model's; otherwise
// the message "Data has changed - Regenerate Load Case " & case, and the run
// ends (PrepAbort). Nothing is read or written besides.
void CheckMotionCase(PrepState& s, PrepContext& ctx);

// The nodal forces of .WN<case> (node, Fx, Fy, Fz in global axes).
struct WaveNodeForce {
    float Node = 0;
    float F[3] = {};
};

// ReadWaveNodeFile: when .WN<case> exists, fills the internal and external
// pressures and pressure end forces of elements 1..its entry count and
// returns its nodal forces (nothing when the file is missing). Throws
// IndexError for more entries than elements, common::FormatError for a damaged
// file.
std::vector<WaveNodeForce> ReadWaveNodeFile(PrepState& s);

// PrepareWaveCase: .1<case> from .W<case> (the segment loads of each loaded
// element through the member end-load steps, the pressure end force as an
// axial pair or, with RunOption5, as an initial strain), the nodal forces of
// .WN<case>, and with RunOption5 the restrained freedoms of the last general
// case (.~SCDW) held at 1E-12; then .#<case> with the totals of the file's
// loads, and the scratch files .~SCF and .~SCD are deleted. A wrong element
// count or a missing .2<case> ends the run as for a motion case; more than
// kMaxWaveSegments segments or a label beyond the model throw IndexError;
// labels that do not ascend throw common::FormatError.
void PrepareWaveCase(PrepState& s, PrepContext& ctx);

}  // namespace prep
