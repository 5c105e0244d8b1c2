// The result file of a case, <model>.R<case>, as one writer: the header, the
// displacements, the end forces of the line elements and couples, the
// reactions of the model's restraints and of the case's prescribed
// displacements (the case loop), the element stresses (the stress recovery),
// and the end marker.
//
// Layout, packed little-endian, Integer = 2 bytes, Single = 4 bytes:
//   1 header: six Single 3.0;
//   2 for node n = 1..NNODE: six Single displacements in global axes (the
//     three translations and three 0.0 when NDOF is 3);
//   3 for element number e = 1..NELEM (elements, then couples): twelve
//     Single end forces (end 1, then end 2; twelve 0.0 for a continuum
//     element);
//   4 for each of the model's own restraint entries (RestCount of them, in
//     ascending node order, entries of one node in list order): six pairs of
//     (Integer node, Single reaction of freedom k);
//   5 Integer: the number of groups in block 6;
//   6 for each node that the case prescribes a displacement to and that has
//     reactions, in ascending node order: six pairs as in block 4;
//   7 the stress blocks of the continuum elements (STRESS);
//   8 Integer 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/driver/solver_run.h"

namespace solver {

// One record of the reaction file .~T3: a node and its NDOF values (the
// reactions of restrained freedoms, the prescribed values of the others).
struct ReactionRecord {
    std::int32_t Node = 0;
    std::array<float, 6> Value{};
};

// Every record of .~T3, from its start; leaves it rewound. Throws
// common::FormatError for a record of the wrong length or a node outside
// 1..NNODE.
std::vector<ReactionRecord> ReadReactionRecords(SolverRun& run);

// The file name of the result file of a case, and the temporary name it is
// written under until it is complete.
std::string ResultFileName(const SolverRun& run, const std::string& CASELBL);
std::string ResultTempName(const SolverRun& run, const std::string& CASELBL);

// Writes the result file of the case after MEMFOR: the header of a converged
// case or, with `converged` false, of one stopped at its iteration limit
// (common::ResultHeader); the solution vector at the
// start of FRONTA, the end forces behind NEQMAX, the reactions of .~T3 (open,
// rewound), MRESTND and PDNODE; reopens .~TT at its start for STRESS; then
// closes .~T3 and .~TT deleting them. The file is left whole under its
// temporary name ResultTempName (CommitCaseFiles puts it in place); a failure
// removes it. Throws common::FileError / common::FormatError and what STRESS
// throws.
void WriteResultFile(SolverRun& run, const std::string& CASELBL, bool converged);

}  // namespace solver
