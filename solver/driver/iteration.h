// The solution passes of one case: a single pass for a linear run; for the
// non-linear options of .UPT (P-delta, tension/compression-only members)
// repeated passes, each forming the elements with the displacements of the
// pass before (kept in .XDAT10), until two passes agree within the tolerance
// or the iteration limit is reached.
#pragma once

#include <cstdint>
#include <string>

#include "solver/driver/frontal.h"
#include "solver/driver/solver_run.h"

namespace solver {

// Whether the options of .UPT make the run non-linear (either flag not 0).
bool NonLinearRun(const SolverRun& run);

// The outcome of the convergence test of one pass.
struct ConvergenceCheck {
    float MaxDisp = 0;  // largest absolute displacement of the previous pass
    float ConTol = 0;   // largest change of a displacement, relative to MaxDisp
    bool Converged = false;
};

// The convergence test of a pass after the first: copies the previous pass's
// displacements from .XDAT10 to FRONTA(NEQMAX + 1 ...), finds MaxDisp and
// compares every displacement of this pass (FRONTA(1 ...)) with it. Converged
// when every change |new - old| / MaxDisp is at most CONTOL; a ratio that is
// not a number is not converged. When MaxDisp is 0 an unchanged displacement
// counts as no change (ratio 0) and a changed one as an infinite ratio.
// Throws common::FileError when .XDAT10 cannot be read.
ConvergenceCheck ConvergenceTest(SolverRun& run);

// The console line of a convergence test: "  Iteration No =", ITER in 3
// columns, "  MaxDisp=", MaxDisp as E10.3, "   ConTol=", ConTol as E8.3,
// "   ", then 1 (converged) or 0.
std::string IterationLine(std::int32_t ITER, const ConvergenceCheck& c);

// A real in the Fortran edit form Ew.d: right-aligned in w columns, a
// mantissa 0.ddd (d digits, rounded) and the exponent "E+nn" ("+nnn" without
// the letter beyond 99); the zero before the point is dropped when the field
// is too narrow for it, and w asterisks stand for a number that still does
// not fit. "NaN", "Infinity" (or "Inf" in fewer than 8 columns) for the
// special values.
std::string FortranE(double x, int w, int d);

// Writes the displacements of the pass (FRONTA(1 ...)) to .XDAT10, record n
// holding the NDOF doubles of node n, for the element routines of the next
// pass. Throws common::FileError.
void WritePreviousDisplacements(SolverRun& run);

struct IterationOutcome {
    std::int32_t ITER = 0;  // the last pass: 0 in a linear run
    bool Converged = true;  // a linear run counts as converged
    // The passes reached the limit without converging. The run warns.
    bool LimitReached = false;
    // A converged P-delta case in which a freedom has no elastic stiffness
    // and the axial forces of its members alone hold it, their turn small:
    // what the run says of it ("Node 2 in direction Y ..."); empty otherwise.
    std::string HeldByAxialForces;
};

// A converged P-delta case in which a freedom has no elastic stiffness and
// the axial forces of its members alone hold it (`alone`), or they hold most
// of it, while a member there turns by more than small displacements allow
// (kSmallTurn): the figures of the
// linearised stiffness have no meaning, as where a force near zero holds
// the node. `where` names the node, the direction and the member's turn.
class HeldByAxialForcesAlone : public CaseWithoutSolution {
public:
    HeldByAxialForcesAlone(const std::string& where, const std::string& node, bool alone = true);
};

// The turn of a member's chord (radians) up to which the geometric
// stiffness of its axial force alone may hold a node: beyond it the
// member's own geometry has moved too far for a stiffness formed on its
// first one.
inline constexpr double kSmallTurn = 0.1;

// The passes of one case with MODE for FRONT (the case loop gives 1 for a
// non-linear run). Linear: one pass with ITER 0, converged.
// Non-linear: passes ITER = 1,
// 2, ... up to MAXIT (a limit below 2 is taken as 2); from the second pass
// on, the convergence test and its console line; between passes the
// displacements go to .XDAT10. A tension-only pass whose slack members, all
// left out, leave a mechanism is solved again leaving out only the most
// slack of them (the others kept taut for that pass, ElementState::KeptTaut);
// when that too is a mechanism, or is unstable under P-delta (the members
// kept taut carry forces of the wrong sign, which no state of the case
// holds), the first attempt's SlackMechanism is thrown.
// Passes that repeat while a member kept taut carries a force of the wrong
// sign (beyond CONTOL times the largest displacement) have not converged:
// the passes after them leave out the next most slack member as well, and
// where none is left to keep taut, or the limit is reached so, that
// SlackMechanism is thrown.
// Without P-delta, a case that would end so, or whose passes reach the
// limit, has its set of taut members sought one member at a time instead
// (an active-set search on the potential energy: the most pressed taut
// member left slack, the first slack one stretched taken back); the set
// found is solved with its slack members left out and taken only when every
// taut member carries its own sign of force and no slack one is stretched,
// otherwise the case ends on a SlackMechanism naming the slack members.
// With P-delta, such a case has its set of taut members sought so without
// the geometric terms, and its passes go on with P-delta from that set's
// solution, each judging every member anew, as many as the limit allows.
// Where no set is found, the case ends as its first passes did; where the
// passes from the set do not converge, a case whose first passes left a
// mechanism ends on it, and one whose first passes reached the limit ends
// at the limit of the passes from the set, or, where these leave a
// mechanism, at that of its first passes, solved again from the first so
// that the solution left is their last pass's.
// A converged tension-only case whose members at their free length hold a
// node, alone or several together, throws PlaceNotUnique. A converged
// P-delta case in which a translation has no elastic stiffness, only the
// axial forces of the members there, says so in HeldByAxialForces, or throws
// HeldByAxialForcesAlone where a member there turns beyond kSmallTurn.
// Under P-delta, a pass that loses its stiffness with members slack, and
// whose elastic stiffness holds without them, throws PDeltaInstability
// naming the members pressed at the node rather than SlackMechanism.
// Leaves the last pass's solution in FRONTA and its reactions on .~T3
// (rewound). Throws as FRONT does.
IterationOutcome IterateCase(SolverRun& run, Console& con, std::int32_t MODE);

}  // namespace solver
