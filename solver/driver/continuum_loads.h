// The loads of a case that act on continuum elements: the body forces of the
// case acceleration (ELLOAD), the face and edge pressures of the .1F<case>
// file (RDELOAD) and the nodal temperatures at its end (TTLOAD). Each adds
// its element vectors to the element load file .~T7; line elements and
// couples take none of these loads.
#pragma once

#include "common/records.h"
#include "solver/driver/solver_run.h"

namespace solver {

// ELLOAD: the body forces of the case acceleration ACCVEC(1..3) on every
// continuum element, added to its .~T7 record (run.T7 open) with single-
// precision sums. Line elements and couples are passed over, so a model
// without continuum elements is left unchanged. A failed Jacobian ends the
// run with the element report.
void ELLOAD(SolverRun& run);

// RDELOAD: reads the face-load records of the open .1F<case> stream (at its
// start: Integer count m, then m records of label, direction code, point
// count, point slots and values) and adds their nodal loads to the loaded
// elements' .~T7 records; leaves the stream after the last record. With m
// below 1 only the count is read. Throws common::FormatError naming the
// record and the element for a record whose element is outside the model or
// not a continuum element, with more than eight points, a point outside the
// element's node list or a count the element cannot take, and when the
// stream is short.
void RDELOAD(SolverRun& run, common::ByteFile& faceLoads);

// TTLOAD: reads the temperature section that follows the face records
// (Integer count nt; when nt is above 0, Single ambient temperature, then nt
// items of Integer node and Single temperature) into NODTEMP (every node the
// ambient value, then the listed ones) and sets ELCONT(e) to 1 for every
// continuum element, or -1 for a thermal element of the case: one with a
// node whose temperature differs from the ambient one. Each thermal element's
// loads, of the strain alpha (T - ambient), are added to its .~T7 record and
// its initial stresses written to `tt` in processing order, as the stress
// recovery reads them. Throws common::FormatError for a short stream or a
// node outside 1..NNODE.
void TTLOAD(SolverRun& run, common::ByteFile& faceLoads, SequentialFile& tt);

}  // namespace solver
