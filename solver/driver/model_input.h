// Model input of the solver: the processing order (.XRE), the connectivity
// (.XEC), the element types and continuum node lists (.XEN), the node
// co-ordinates and restraints (.XYZ), and the freedoms per node.
#pragma once

#include <cstdint>
#include <string>

#include "solver/driver/solver_run.h"

namespace solver {

// Step 1: ELORD from <model>.XRE (line j: a value not used, the element
// processed at position j, that position again), or the identity when the
// file is missing. Throws common::FormatError when a line names an element
// outside 1..NELEM, a position other than its own line, or an element twice.
void ReadProcessingOrder(SolverRun& run);

// RDMODEL: steps 2 to 6 with the counts of `run` (NELEM, NNODE, NE,
// RestCount): ELNODE, ELCODE, ELCONT, XYZ, the restraint list (NREST,
// RESTND, RESTCD, MRESTND), NDOF, NDOFN, MAXNN (NELNOD) and NEVMAX (NELDOF).
// Prints "READING CONNECTIVITY", "READING RESTRAINTS" and "NDOFN" with NDOF.
// Throws common::FileError for a missing file and common::FormatError for a
// short one or a value outside the model: a node outside 1..NNODE (0 is an
// empty slot; a line element's two ends must both be given or both be 0, an
// unused label), a continuum node count outside 1..10.
void RDMODEL(SolverRun& run, Console& con);

// The whole model input: ReadProcessingOrder, then RDMODEL.
void ReadModel(SolverRun& run, Console& con);

}  // namespace solver
