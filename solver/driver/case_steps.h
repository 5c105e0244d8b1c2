// The steps of one load case that lie between the case loads and the
// solution: the model's restraints restored, the loads of pipe bends, the load
// totals and the case title file .#<case>.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/driver/solver_run.h"

namespace solver {

// The MODE handed to FRONT for case k (1-based position in the run list): 1
// in a non-linear run (every pass forms the matrix); otherwise 2 with FACMODE
// 2 (every case re-solves with reduced equations kept from an earlier run);
// otherwise k (the first case factorises, the later ones re-solve).
std::int32_t CaseMode(const SolverRun& run, std::int32_t k);

// Puts the restraint list back to the model's own entries (NREST =
// RestCount, their nodes and codes, no prescribed values) and clears PDNODE,
// so that the prescribed displacements of one case do not restrain the
// freedoms of the next.
void RestoreModelRestraints(SolverRun& run);

// The bend pass: for every processing position whose element is a pipe bend
// (ELCODE 2 or 3), ACCVEC(4) and ACCVEC(5) take the bend's case values
// ELCASV(e, 1) and ELCASV(e, 2), BENDST mode 1 forms its twelve load terms
// and they are added (in double precision, each sum rounded to single) to the
// first twelve values of the element's .~T7 record. run.T7, run.XE1 and
// run.XE2 open. Throws what BENDST and the files throw.
void BendPass(SolverRun& run);

// The totals of the case's loads along X, Y and Z: over every .~T7 record and
// every node slot s = 1..NELNOD, the entries NDOF (s - 1) + 1..3, summed in
// single precision. Also sets ACCVEC(5..7) to them. run.T7 open.
std::array<float, 3> LoadTotals(SolverRun& run);

// Rewrites the case title file .#<case>: line 1 becomes the three totals (a
// list-directed line), lines 2 and 3 (the date and time of the preparation)
// are kept, each written as a list-directed record of its first 75
// characters; the preparation's mark (line 4) and its ESTR elements (line 5)
// stay. Returns the elements line 5 names (empty when there is none).
// Throws common::FileError when the file is missing and common::FormatError
// when it holds fewer than three lines.
std::vector<int> RewriteCaseTitle(const SolverRun& run, const std::string& CASELBL,
                                  const std::array<float, 3>& totals);

}  // namespace solver
