// The preparation of one case, the step between reading a case into the load
// tables and writing its face loads: PrepMain calls a CaseStep once for every
// case and component it prepares, with the case read, the model tables loaded
// and CaseText naming the case. A step writes the case's prepared files
// .1<case> and .#<case> and its listings .2<case>, .4<case> (.3<case> with
// pipework tables), and deletes the scratch files .~SCF and .~SCD.
//
// A step reports a table too small for the data by throwing IndexError (the
// run then ends with "Fatal Error - Possible load size limit exceeded"), a
// message after which the run must end by throwing PrepAbort, and any other
// failure by throwing: the case is then not flagged as prepared and the run
// ends with the error report.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/prepared_loads.h"
#include "prep/prep_context.h"
#include "prep/prep_state.h"
#include "prep/scratch_files.h"

namespace prep {

using CaseStep = std::function<void(PrepState&, PrepContext&)>;

// ---- pieces of the case preparation ----------------------------------------

// Throws IndexError when a load list holds more entries than its table: its
// count went past MaxLoadEntries while the case was read.
void CheckLoadListCapacity(const PrepState& s);

// Step 5 of the general path: an element without its own temperature or
// pressures takes those of its geometric code (a rigid link's code -1
// included).
void ApplyPropertyDefaults(PrepState& s);

// True when the case has accelerations or uniform loads (self weight and UDL
// or PUDL on the line elements).
bool BodyLoadsPresent(const PrepState& s);

// The nodal forces and prescribed displacements of the scratch files, checked
// against NodeForceCount and NodeDispCount (common::FormatError when they
// differ).
std::vector<common::NodalForceItem> ScratchNodalForces(const PrepState& s);
std::vector<common::NodalDisplacementItem> ScratchDisplacements(const PrepState& s);

// Sections 2, 3, 4 and 6 to 9 of the load file from the tables and the
// scratch files.
void FillCaseSections(const PrepState& s, common::PreparedLoadFile& f);
// Sections 6 to 9 alone: the element forces, couple displacements and
// couple settings of the case, and the initial strains no end load carries.
void FillListSections(const PrepState& s, common::PreparedLoadFile& f);

// The added mass per element and direction from the model's .WMass file
// (row e, columns 1..3); empty when the file is absent.
struct WaveMassTable {
    bool Read = false;
    Tab2<float> Mass;
};
WaveMassTable ReadWaveMass(const PrepState& s);

// Messages for nodal forces at the first node of a rigid link e: "WARNING
// Nodal Force Applied to Fore end of a rigid link E" and the label, once per
// matching entry.
void WarnRigidLinkLoads(const PrepState& s, PrepContext& ctx, int e,
                        const std::vector<common::NodalForceItem>& forces);

// Step 11: deletes .~SCF and .~SCD; with RunOption5 the prescribed
// displacements are kept in .~SCDW with their count.
void FinishScratchFiles(PrepState& s);

}  // namespace prep
