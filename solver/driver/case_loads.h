// The case load reader: the prepared load file .1<case> of one load case
// becomes the nodal loads attached to elements in the element load file
// <model>.~T7, the case acceleration, the prescribed displacements and the
// per-element case values.
#pragma once

#include <cstdint>
#include <string>

#include "solver/driver/solver_run.h"

namespace solver {

// RDLOAD: reads sections 1 to 5 of FILNAM(MODELPATH, ".1" + CASELBL) and
//   - sets ACCVEC(1..3) to the case acceleration and ACCVEC(4..6) to 0;
//   - gives each node's loads (end loads, then nodal forces with their mass
//     times the acceleration) to the first processing position that holds
//     the node among its end nodes (line elements and couples) or any of its
//     node slots (continuum elements), skipping the positions the assembly
//     passes over (TakesPart); a node that no position holds passes nothing
//     on, and when it carries a load the console names it and the case;
//   - writes every record of <model>.~T7 (NELEM records of NELDOF singles,
//     record p = processing position p, in global axes) and leaves it open in
//     run.T7;
//   - restrains every freedom with a non-zero prescribed value at that value
//     (appending a restraint entry for a node the list does not hold; the
//     restraint list grows as needed) and lists the nodes in PDNODE;
//   - fills ELCASV(e, 1..3) with the thermal strain, the pressure difference
//     and the initial strain of element e.
// run.UnheldLoadNodes counts the loaded nodes that no element holds (their
// loads are reported and dropped). NLOADS and NPRESC return the numbers of nodal-force and prescribed-
// displacement records. Throws common::FileError when a file cannot be opened
// or written, common::FormatError when .1<case> is short or names a node
// outside 1..NNODE (an end-load record of node 0 carrying no load, an unused
// element label, is passed over).
void RDLOAD(SolverRun& run, std::int32_t& NLOADS, std::int32_t& NPRESC, const std::string& CASELBL,
            Console& con);

}  // namespace solver
