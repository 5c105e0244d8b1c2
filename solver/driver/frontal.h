// The frontal solution: the elements are taken in processing order, each
// element matrix is added into a symmetric front kept in memory with the
// element's loads, every freedom whose node occurs for the last time is
// eliminated at once and its reduced equation written to <model>.XF2, and a
// backward pass over that file gives the displacements and the reactions.
// A re-solution replays .XF2 for a new load vector without forming any matrix.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "solver/driver/solver_run.h"

namespace solver {

// What one call of FRONT leaves besides FRONTA, EQVAL and .~T3.
struct FrontOutcome {
    std::int32_t NFMAX = 0;   // largest front width reached
    std::int32_t NELIM = 0;   // equations eliminated
    bool Refactored = false;  // a re-solution whose .XF2 did not fit the model formed the matrix again
    // EQVAL in double precision, per equation g = 1..NNODE x NDOF (index
    // g - 1): the reaction K x - f of each restrained equation that was
    // eliminated (EQVAL keeps it in single), elsewhere the value EQVAL holds.
    std::vector<double> Reactions;
};

// A case of a non-linear run that has no solution of its own, found on a
// pass after the first: what() names the node and the direction whose
// stiffness is lost and the pass. Said() is how the case loop names the
// case ("Load case 2" + Said()), Short() how the run's last line says why it
// was not solved. The other cases of the run are solved all the same.
class CaseWithoutSolution : public std::runtime_error {
public:
    CaseWithoutSolution(const std::string& where, std::string said, std::string shortText)
        : std::runtime_error(where), said_(std::move(said)), short_(std::move(shortText))
    {
    }
    const std::string& Said() const { return said_; }
    const std::string& Short() const { return short_; }

private:
    std::string said_;
    std::string short_;
};

// A P-delta pass whose stiffness, softened by the axial loads, has lost a
// freedom's stiffness (a negative or vanishing pivot): the loads exceed the
// buckling load and no stable equilibrium exists. `pressed` are the line
// members in compression at the node whose stiffness is lost (element
// numbers), which the text names.
class PDeltaInstability : public CaseWithoutSolution {
public:
    explicit PDeltaInstability(const std::string& where, const std::vector<std::int32_t>& pressed = {});
};

// A pass formed without the geometric stiffness (ElementState::ElasticOnly)
// on which freedom `direction` (1..6) of `node` has no stiffness of its own:
// its elastic stiffness alone leaves a mechanism there.
class NoElasticStiffness : public std::runtime_error {
public:
    NoElasticStiffness(std::int32_t node, std::int32_t direction);
    std::int32_t Node() const { return node_; }
    std::int32_t Direction() const { return direction_; }

private:
    std::int32_t node_;
    std::int32_t direction_;
};

// A tension-only (or compression-only) pass after the first on which a
// freedom has no stiffness left without the members the pass leaves slack
// (their axial force on the pass before of the wrong sign; `slack`, element
// numbers, empty when none is a straight member, such as open gap couples;
// `bySlackness` the same members ordered by their force of the wrong sign,
// the largest first). Each pass leaves out every member slack on the pass
// before, and takes a member back once its elongation turns; the passes
// (IterateCase) solve such a pass again leaving out the most slack members
// alone, and the text says what the pass left out.
class SlackMechanism : public CaseWithoutSolution {
public:
    SlackMechanism(const std::string& where, std::int32_t pass, const std::vector<std::int32_t>& slack,
                   const std::vector<std::int32_t>& bySlackness, std::vector<std::int32_t> pressed = {});
    const std::vector<std::int32_t>& Slack() const { return slack_; }
    const std::vector<std::int32_t>& BySlackness() const { return bySlackness_; }
    // Under P-delta, the line members in compression at the node whose
    // stiffness was lost: those a buckling load would name.
    const std::vector<std::int32_t>& PressedAtNode() const { return pressed_; }
    // The node and the direction (1..6) whose stiffness was lost.
    void SetLost(std::int32_t node, std::int32_t direction)
    {
        lostNode_ = node;
        lostDirection_ = direction;
    }
    std::int32_t LostNode() const { return lostNode_; }
    std::int32_t LostDirection() const { return lostDirection_; }

private:
    std::int32_t lostNode_ = 0;
    std::int32_t lostDirection_ = 0;
    std::vector<std::int32_t> slack_;
    std::vector<std::int32_t> bySlackness_;
    std::vector<std::int32_t> pressed_;
};

// A tension-only (or compression-only) case whose passes agree, but in which
// a member at its free length (no force) holds a node that no member carrying
// a force holds: with it left out as well, the node has no stiffness (`where`
// names the node and the direction), so the node may move along that
// direction, slackening the member, and stay in equilibrium: its place is
// not unique. The forces are, but a displacement the run picked among many
// is no solution of the case.
class PlaceNotUnique : public CaseWithoutSolution {
public:
    PlaceNotUnique(const std::string& where, std::int32_t element);
    // Several such members at their free length that hold the node together,
    // none of them alone.
    PlaceNotUnique(const std::string& where, const std::vector<std::int32_t>& elements);
};

// FRONT: one pass of the frontal solution.
// MODE 1 (or below) forms, assembles and eliminates (full solution); MODE 2
// or more re-solves with the reduced equations of an earlier full solution,
// provided the stamp in .XF2 shows they were formed for this model, this
// processing order and this restraint pattern, and not from the displacements
// of an earlier pass (a non-linear pass after the first); otherwise the pass
// becomes a full solution (a console line says so) and rewrites .XF2.
// ITER, TCONLY and PDELTA go to the element routines.
// Needs open: run.XF2, run.T3, run.T4 (sequential; rewound here), run.T7
// (element loads by position), run.XE1 and run.XE2 (element records), and
// what the element routines use (run.el.XDAT10, run.el.T9).
// Leaves the displacement of equation g in FRONTA(g) (0 for equations never
// eliminated), the reactions in EQVAL of the restrained equations, and one
// .~T3 record per node with a positive restraint code: Long node, NDOF
// singles of EQVAL. ELNODE holds no negative entry afterwards, also when the
// pass stops.
// Throws SolverStop for a front wider than MAXFRONT - 1 slots and for a zero
// or non-finite pivot of a free equation (a mechanism), SlackMechanism for a
// vanishing pivot of a tension-only pass after the first that leaves members
// slack (with P-delta off, also when it leaves none), PDeltaInstability for
// any other negative or vanishing pivot of a P-delta pass after the first, common::FileError /
// common::FormatError for the files, ElementUnavailable for an element the
// build cannot form.
FrontOutcome FRONT(SolverRun& run, Console& con, std::int32_t MODE, std::int32_t ITER, std::int32_t TCONLY,
                   std::int32_t PDELTA);

// ---- one case, as the case loop runs it -----------------------------------------

// Reactions of one node as .~T3 holds them, in double precision: freedom k of
// the node in Value[k - 1] (NDOF values).
struct NodeReactions {
    std::int32_t Node = 0;
    std::array<double, 6> Value{};
};

struct CaseSolution {
    std::vector<double> Displacements;     // NNODE x NDOF; freedom k of node n at (n - 1) x NDOF + k - 1
    std::vector<NodeReactions> Reactions;  // one per node with a positive restraint code, in node order
    std::int32_t MaxFrontWidth = 0;
    std::int32_t Eliminated = 0;
    bool Refactored = false;
};

// Opens the element records .XE1 and .XE2 (48-byte records by element
// number) when they are not open. Throws common::FileError when one is
// missing and common::FormatError when it holds fewer than NELEM records.
void OpenElementRecords(SolverRun& run);

// Opens the files of the matrix stage that are not open: .XF2, .~T3, .~T4
// (sequential, new or existing), .~T7 (4 x NELDOF bytes by position), .~T9
// (sequential), .XDAT10 (8 x NDOF bytes by node), and the element records;
// hands .XDAT10 and .~T9 to the element routines.
void OpenMatrixStage(SolverRun& run);

// One pass of the frontal solution as the case loop runs it: opens what the
// matrix stage needs, runs FRONT, then rewinds .XF2, .~T3, .~T4 and .~T9.
// Leaves the displacements in FRONTA(1..NNODE x NDOF).
FrontOutcome SolvePass(SolverRun& run, Console& con, std::int32_t MODE, std::int32_t ITER);

// The frontal solution of one case or one pass of a case: opens what the
// matrix stage needs, runs FRONT, rewinds .XF2, .~T3, .~T4 and .~T9 (as the
// case loop does after each pass), and returns the displacements and the
// reactions. The scratch files stay open for the caller.
CaseSolution SolveCase(SolverRun& run, Console& con, std::int32_t MODE, std::int32_t ITER = 0);

// Closes the case's scratch files at the end of a case: .~T7 and .~T4 deleted,
// .~T3 deleted (after the result file has read it).
void EndCaseScratch(SolverRun& run);

// Closes the run's files at its end: .XF2 deleted when FACMODE < 1 and kept
// otherwise; .XE1, .XE2 and .RAF kept; .~T9 and .XDAT10 left on disk.
void EndRunFiles(SolverRun& run);

// After a fatal error: closes the run's files and removes the scratch files
// of the case, .~T3, .~T4, .~T7 and .~TT, and the reduced equations .XF2
// unless they are complete and kept for re-solution (FACMODE 1 or more); a
// kept .XF2 that this run never opened is not touched. .~T9 and .XDAT10 stay
// on disk, as at the end of a run. Reports nothing and throws nothing.
void RemoveScratchAfterStop(SolverRun& run) noexcept;

}  // namespace solver
