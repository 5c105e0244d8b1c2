// Reading of the model files that the load preparation needs (.XSZ, .XYZ,
// .XEC, .XEN, .XEL), each named model path + extension and found in any
// letter case. Layouts: packed little-endian, Integer int16, Single float32.
#pragma once

#include "prep/prep_state.h"

namespace prep {

// Step 5 of the start-up: the counts of .XSZ lines 7 and 8 (element, couple,
// node and restraint counts; geometric, material and couple property counts)
// and the texts of lines 2 to 4 (model name, title, unit); ModelName keeps the
// name file's text until ReadModelFiles. Throws
// PrepError(53) when the file is missing and PrepError(62) when it ends early.
void ReadModelHeader(PrepState& s);

// ReadModelFiles: reads the header again (ModelName becomes the header's
// name) and fills the model tables (the tables must have been sized by
// AllocateTables from the same header). Rigid links (geometric code -1) take
// node 1 at both ends; other elements take their resolved end nodes; pipe
// bends (beam types 2, 3) and cables (15) get release codes 3 and 3, and so
// does every element in a pin-jointed run (RunOption4 1,
// model::PinJointedRun); taper codes are held as absolute values. Throws
// PrepError(53) for a missing file and common::FormatError for a file shorter
// than its counts require, a node list longer than 10 or a pin-jointed run of
// a model with pipe bends, which the solver cannot pin.
void ReadModelFiles(PrepState& s);

}  // namespace prep
