// The record handlers of the model definition language. The dispatcher of
// MdlInterpreter calls one handler per line after the tokenizer has filled
// CmdField; each handler reads the line only through the interpreter's field
// helpers and writes the model store.
//
// Rules every handler keeps:
// - Fields are numbered from 1 after the keyword; a field not given holds
//   NotGiven, which also passes every "below 1" and "below 0" test.
// - Whole numbers are the rounded field value, halves to even (Whole()).
// - A label or code below 1 means the next free one (counter + 1) unless the
//   record says otherwise; counters and the view's ranges are raised, never
//   lowered (Raise*Count()).
// - Everything is checked before the first change: a handler that refuses a
//   line (Fail() and the Need* helpers) leaves the store as it was.
// - In merge mode (MergeMode 1) the records that take merge offsets add them
//   to the labels and codes written 1 or above (MergeLabel()); a label below 1
//   is the next free one, unshifted. The others take labels as written.
#pragma once

#include <cstdint>

namespace model {

class MdlInterpreter;

// ---- nodes, coordinate systems and restraints (mdl_node_records.cpp) --------

// N, node, c1, c2, c3, system: a node in the given (else the active) system,
// which becomes active; the node becomes the current node and point.
void CmdN(MdlInterpreter& in);
// NR, node, d1, d2, d3: a node at the current point plus increments, in the
// active system.
void CmdNR(MdlInterpreter& in);
// NGEN, node 1, node 2, first, last, step: nodes evenly between two nodes.
void CmdNGEN(MdlInterpreter& in);
// NCOPY, first, last, step, copies, first new, d1, d2, d3: copies of the
// existing nodes of a label range, each copy shifted by the increments.
void CmdNCOPY(MdlInterpreter& in);
// NTRANS, first, last, step, tx, ty, tz, rx, ry, rz, centre: moves, rotates
// and scales the local coordinates of a range or (first below 0) a node group.
void CmdNTRANS(MdlInterpreter& in);
// NCORDCON, first, last, step: re-describes nodes in the active system.
void CmdNCORDCON(MdlInterpreter& in);
// CSYS, system, value 0 .. value 9: one row of the coordinate-system table.
void CmdCSYS(MdlInterpreter& in);
// REST, node, six codes: the node's restraint (1 fixed, 0 free).
void CmdREST(MdlInterpreter& in);
// RESTCOPY, source, first, last, step: appends copies of a node's restraint.
void CmdRESTCOPY(MdlInterpreter& in);

// ---- elements, couples, offsets, pipe parameters (mdl_element_records.cpp) --

// E, element, node 1, node 2, node 3, rotation, geometric code, material,
// RelZ, RelY, taper, line type, CO, bend radius.
void CmdE(MdlInterpreter& in);
// EN (mode 1) and ENR (mode 2): a line element from the current node to a new
// node given by coordinates or by increments.
void CmdEN(MdlInterpreter& in, int mode);
// S, element, type, node count n, n nodes, geometric code, material,
// rotation, integer value, real value, CO.
void CmdS(MdlInterpreter& in);
// SC, couple, node 1, node 2, rotation, reference element, property, system.
void CmdSC(MdlInterpreter& in);
// EDEL / SCDEL (couples 1): first, last, step.
void CmdEDEL(MdlInterpreter& in, int couples);
// EMOD / SCMOD (couples 1): first, last, step, attribute, value.
void CmdEMOD(MdlInterpreter& in, int couples);
// EOF, element, code, end-1 reference and dx dy dz, end-2 reference and dx dy dz.
void CmdEOF(MdlInterpreter& in);
// PDATA (field 3 a node) and PPARAM (field 3 an end code): element, type,
// end, KFlex, SifIn, SifOut, bend radius, mitre angle.
void CmdPDATA(MdlInterpreter& in);
void CmdPPARAM(MdlInterpreter& in);

// ---- generation and copy records (mdl_generation_records.cpp) ---------------

// NARC, node 1, node 2, first, last, increment, radius, alignment node, rotation.
void CmdNARC(MdlInterpreter& in);
// EGEN, node 1, node 2, node step, first element, element step.
void CmdEGEN(MdlInterpreter& in);
// ECOPY (0, 0), ENCOPY (0, 1), SCCOPY (1, 0): first, last, step, copies,
// first new, node offset or first new node, dX, dY, dZ.
void CmdECOPY(MdlInterpreter& in, int couples, int newNodes);
// SCOPY (0) and SNCOPY (1): as ECOPY for elements with a node list.
void CmdSCOPY(MdlInterpreter& in, int newNodes);

// ---- property tables (mdl_property_records.cpp) -----------------------------

// GTAB1 .. GTAB5 (record 1..5): one group of values of a geometric property;
// GTAB2 derives a tube from its diameter and wall.
void CmdGTAB(MdlInterpreter& in, int record);
// PIPE, outside diameter, wall, code: a tube property, found or added, made active.
void CmdPIPE(MdlInterpreter& in);
// SECT, kind, section number, code: a geometric property from a section library.
void CmdSECT(MdlInterpreter& in);
// GTABP, code, seven pipework values.
void CmdGTABP(MdlInterpreter& in);
// MTAB, code, E, G, Poisson's ratio, density, expansion, yield, name, ultimate.
void CmdMTAB(MdlInterpreter& in);
// MTABP, code, ultimate, cold allowable, quality factor, pressure coefficient.
void CmdMTABP(MdlInterpreter& in);
// MTABT, code, point 1..15, temperature, expansion, elastic modulus, allowable.
void CmdMTABT(MdlInterpreter& in);
// STAB, code, six stiffnesses, couple type, CO.
void CmdSTAB(MdlInterpreter& in);
// IC, set, seven whole values; RC, set, seven pairs of real values.
void CmdIC(MdlInterpreter& in);
void CmdRC(MdlInterpreter& in);

}  // namespace model
