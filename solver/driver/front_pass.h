// One call of FRONT, split between the assembly (front_assembly.cpp: entry,
// element loop, freedom lists, front slots, assembly) and the elimination
// (front_elimination.cpp: elimination, reduced equations, back-substitution,
// reactions). Internal to the driver.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "solver/driver/frontal.h"
#include "solver/driver/reduced_equations.h"
#include "solver/driver/solver_run.h"

namespace solver {

class FrontPass {
public:
    FrontPass(SolverRun& run, Console& con, std::int32_t MODE, std::int32_t ITER, std::int32_t TCONLY,
              std::int32_t PDELTA);
    FrontOutcome Run();

private:
    // ---- assembly (front_assembly.cpp) ----
    void SetRestraints();
    void MarkLastAppearances();
    void RestoreMarks();
    void ClearFront();
    void PrepareReducedEquations();
    bool TakesPart(std::int32_t p) const;
    // Freedoms that node slots bring into the front: the two ends of line
    // elements and couples, every slot of continuum elements.
    int FrontSlotsOf(std::int32_t p) const;
    void FormElement(std::int32_t p);
    void BuildFreedomList(std::int32_t p);
    void AllocateSlots();
    void ReadElementLoads(std::int32_t p);
    void Assemble();
    // The end loads of the preparation that restrain the strain of a
    // tension-only or compression-only member slack on this pass leave the
    // right-hand side (AddSlackStrainLoads).
    void ReleaseSlackStrainLoads(std::int32_t p);
    // The end forces that the initial strain no end load carries (ELUNST)
    // gives a line element of a P-delta pass act on its nodes: they leave the
    // right-hand side at every freedom, so that a free end moves under them
    // and a held one carries them in its reaction.
    void AddInitialStrainLoads(std::int32_t p);
    // The element at position p is a straight line element of the model
    // (not a couple, a bend or an element with a node list); xe1 and xe2 are
    // its records then.
    bool StraightLine(std::int32_t p, ElementRecord& xe1, ElementRecord& xe2) const;
    [[noreturn]] void FrontTooWide() const;

    // ---- elimination (front_elimination.cpp) ----
    // Eliminates the equations of panelEq_, whose nodes have just occurred
    // for the last time at position p, in their order.
    void EliminatePanel(std::int32_t p);
    void ExtractPanelRows(std::int32_t nf);
    void UpdatePanelRows(std::size_t i, double piv, std::int32_t nf);
    // The pivots of the block that the rest of the front has not taken yet.
    void WidenBlock(std::int32_t nf);
    void BlockFactors(const std::vector<std::int32_t>& slots);
    void UpdatePanelFromBlock(std::int32_t nf);
    void AddPanelToBlock(std::int32_t nf);
    void UpdateRestOfFront();
    void WriteReducedEquation(const double* row, std::int32_t r, std::int32_t g, double b);
    void ReplayReducedEquation(std::int32_t r, std::int32_t g, double b);
    // Parses a .XF2 record in rec_ into EQROW; returns NF, and b, r, g.
    std::int32_t ParseReducedEquation(double& b, std::int32_t& r, std::int32_t& g) const;
    void BackSubstitute();
    void WriteReactions();
    [[noreturn]] void Singular(std::int32_t p, std::int32_t g) const;
    // Whether line elements alone meet at the node, each pinned there about
    // both of its local axes (a cable, or an end whose release codes free
    // both bending rotations): the node's rotations then have no stiffness
    // but the members' twist.
    bool OnlyPinnedMembersAt(std::int32_t node) const;
    [[noreturn]] void Unstable(std::int32_t g) const;
    // The straight members this tension-only pass leaves slack (SlackOnPass),
    // by element number; `bySlackness`, when given, receives them ordered by
    // their axial force of the wrong sign, the largest first.
    std::vector<std::int32_t> SlackMembers(std::vector<std::int32_t>* bySlackness = nullptr) const;
    // "the stiffness at Node n in direction X is lost on pass i" of equation g.
    std::string LostStiffness(std::int32_t g) const;
    // The straight members meeting at the node of equation g whose axial
    // force on this pass is a compression, by element number.
    std::vector<std::int32_t> PressedMembersAt(std::int32_t g) const;
    // The largest assembled diagonal of the panel's freedoms (slots of
    // panelSlot_) of the node of equation g of the same kind as g (the
    // translations, or the rotations).
    double NodeDiagonalScale(std::int32_t g) const;

    // Packed lower triangle by rows: slots (r, c), c <= r, 1-based.
    std::int64_t RowBase(std::int32_t r) const { return std::int64_t(r) * (r - 1) / 2; }

    SolverRun& run_;
    Console& con_;
    ElementState& el_;
    std::int32_t mode_;
    std::int32_t iter_;
    std::int32_t tconly_;
    std::int32_t pdelta_;
    bool full_;  // forms and eliminates the matrix (MODE 1, or a re-solution that refactors)
    bool refactored_ = false;

    std::int32_t ndof_;
    std::int32_t neldof_;
    std::int32_t nelnod_;
    std::int32_t maxfront_;
    std::int32_t neq_;  // NNODE x NDOF

    std::int32_t nfront_ = 0;
    std::int32_t nfmax_ = 0;
    std::int32_t nelim_ = 0;
    std::int32_t freeHint_ = 1;  // every slot below it is in use
    ReducedHeader header_;

    std::vector<std::int32_t> slotOf_;  // front slot of each equation (index g), 0 when not in the front
    std::vector<double> reactions_;     // index g - 1
    std::array<std::int32_t, kMaxElementFreedoms + 1> eleq_{};    // ELEQ, 1-based
    std::array<std::int32_t, kMaxElementFreedoms + 1> elslot_{};  // ELSLOT, 1-based
    std::array<float, kMaxElementFreedoms + 1> elload_{};         // ELLOADV, 1-based
    std::vector<std::uint8_t> rec_;

    // The panel: the equations eliminated after one element, their slots,
    // and their rows over the front (one after the other, panelStride_
    // apart).
    std::vector<std::int32_t> panelEq_;
    std::vector<std::int32_t> panelSlot_;
    std::vector<double> panelRows_;
    std::size_t panelStride_ = 0;
    std::vector<std::pair<std::size_t, double>> panelPivots_;  // the free pivots: index in the panel, pivot
    // The block: the rows of the free pivots of the panels since the rest of
    // the front was last updated (blockStride_ apart, zeros from blockWidth_
    // on and in the slots of every equation eliminated since), their pivots,
    // and the factors of an update.
    std::vector<double> blockRows_;
    std::size_t blockStride_ = 0;
    std::int32_t blockWidth_ = 0;
    std::vector<double> blockPivots_;
    std::vector<double> blockInverse_;
    std::vector<std::uint8_t> blockReach_;
    std::vector<std::int32_t> restRows_;
    std::vector<double> restFactors_;
    std::vector<std::uint8_t> inPanel_;  // per slot, 1-based
    // Per slot: the equation's own diagonal as the elements assembled it,
    // before any elimination changed it; the pivot test compares with it.
    std::vector<double> assembledDiagonal_;

    // 0-based views of the front arrays.
    double* a_;              // FRONTA
    double* eqrow_;          // EQROW
    double* rhs_;            // FRONTRHS
    double* sol_;            // FRONTSOL
    std::int32_t* frontEq_;  // FRONTEQ
};

}  // namespace solver
