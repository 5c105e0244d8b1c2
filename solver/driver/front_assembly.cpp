/*
 * Solves the equilibrium equations by the frontal method. Elements are taken in processing order,
 * their stiffness and loads are added to a packed lower triangle of active slots, and a freedom is
 * eliminated as soon as its node has occurred for the last time. The sign of ELNODE carries that
 * event: it is set before the element loop, copied into eleq_, and read by Run to pick the panel
 * to eliminate. slotOf_ and frontEq_ are inverse maps between equations and slots and must change
 * together. A re-solution assembles loads alone and replays the coefficients stored in .XF2.
 */
#include <algorithm>
#include <cstdlib>

#include "common/errors.h"
#include "common/records.h"
#include "solver/driver/front_pass.h"
#include "solver/elements/line_matrix.h"
#include "solver/elements/solver_stop.h"

namespace solver {

// MODE 0 or 1 asks for a full solution, a higher one for a re-solution, though
// PrepareReducedEquations may still turn that into a full one. The raw pointers are taken once
// here, so the arrays of run must not be reallocated while the pass lives.
FrontPass::FrontPass(SolverRun& run, Console& con, std::int32_t MODE, std::int32_t ITER, std::int32_t TCONLY,
                     std::int32_t PDELTA)
    : run_(run),
      con_(con),
      el_(run.el),
      mode_(MODE),
      iter_(ITER),
      tconly_(TCONLY),
      pdelta_(PDELTA),
      full_(MODE <= 1),
      ndof_(run.el.NDOF),
      neldof_(run.el.NEVMAX),
      nelnod_(run.el.MAXNN),
      maxfront_(run.MAXFRONT),
      neq_(run.NNODE * run.el.NDOF),
      a_(run.FRONTA.Data()),
      eqrow_(run.EQROW.Data()),
      rhs_(run.FRONTRHS.Data()),
      sol_(run.FRONTSOL.Data()),
      frontEq_(run.FRONTEQ.Data())
{
}

FrontOutcome FrontPass::Run()
{
    SetRestraints();
    PrepareReducedEquations();
    MarkLastAppearances();
    // The marks come off whatever way the pass ends.
    struct Unmark {
        FrontPass* pass;
        ~Unmark() { pass->RestoreMarks(); }
    } unmark{this};
    // The guard above already exists here, so an exception from the front's set-up or from an
    // elimination still restores ELNODE.
    ClearFront();

    for (std::int32_t p = 1; p <= run_.NELEM; ++p) {
        if (!TakesPart(p)) {
            continue;
        }
        if (full_) {
            FormElement(p);
        }
        BuildFreedomList(p);
        AllocateSlots();
        ReadElementLoads(p);
        Assemble();
        // Both strain loads need the slots and must reach rhs_ before EliminatePanel, which takes
        // the right-hand side of each leaving slot for good.
        ReleaseSlackStrainLoads(p);
        AddInitialStrainLoads(p);
        // The freedoms whose node occurs here for the last time are fully
        // summed: they leave the front together, in freedom order.
        panelEq_.clear();
        panelSlot_.clear();
        for (int i = 1; i <= neldof_; ++i) {
            if (eleq_[std::size_t(i)] < 0) {
                const std::int32_t g = -eleq_[std::size_t(i)];
                const std::int32_t r = slotOf_[std::size_t(g)];
                // inPanel_ lets a slot into the panel once; EliminatePanel clears the flag when
                // the panel is done.
                if (r != 0 && inPanel_[std::size_t(r)] == 0) {
                    inPanel_[std::size_t(r)] = 1;
                    panelEq_.push_back(g);
                    panelSlot_.push_back(r);
                }
            }
        }
        EliminatePanel(p);
    }

    // The stamp is marked complete only after the last elimination. A pass that ends in an
    // exception leaves it incomplete, and a later re-solution then refuses the file.
    if (full_) {
        ReducedHeader done = header_;
        done.Complete = true;
        done.Eliminated = nelim_;
        CompleteReducedHeader(run_.XF2, done);
        if (iter_ < 2) {
            con_.Print(ConsoleText("MAXIMUM MODEL FRONT WIDTH=", nfmax_));
        }
    }
    // Back substitution replaces EQVAL of the restrained equations by their reactions, which
    // WriteReactions then reads, so the order is fixed.
    BackSubstitute();
    WriteReactions();

    FrontOutcome out;
    out.NFMAX = nfmax_;
    out.NELIM = nelim_;
    out.Refactored = refactored_;
    out.Reactions = std::move(reactions_);
    return out;
}

// ---- entry ---------------------------------------------------------------------

void FrontPass::SetRestraints()
{
    // An earlier pass leaves reactions in EQVAL, so codes and prescribed values are set afresh
    // each time. With six freedoms per node, direction 2 of node 3 is equation (3 - 1) x 6 + 2 =
    // 14.
    std::fill_n(run_.EQCODE.Data(), std::size_t(neq_), 0);
    std::fill_n(run_.EQVAL.Data(), std::size_t(neq_), 0.0f);
    for (std::int32_t j = 1; j <= run_.NREST; ++j) {
        const std::int32_t b = (run_.RESTND(j) - 1) * ndof_;
        for (int k = 1; k <= ndof_; ++k) {
            run_.EQCODE(b + k) = run_.RESTCD(j, k);
            run_.EQVAL(b + k) = run_.RESTVL(j, k);
        }
    }
}

// The stamp of .XF2 decides whether a re-solution may replay it; a full
// solution writes a fresh stamp, marked complete once every equation is in.
void FrontPass::PrepareReducedEquations()
{
    run_.XF2.Rewind();
    run_.T3.Rewind();
    run_.T4.Rewind();
    header_ = {ModelStamp(run_), false, 0};
    if (!full_) {
        const auto kept = ReadReducedHeader(run_.XF2);
        // Equations that depend on the displacements of an earlier pass are refused even when the
        // stamp agrees, since their coefficients belong to that pass alone.
        if (kept && kept->Complete && !kept->PassDependent && kept->Stamp == header_.Stamp) {
            header_.Eliminated = kept->Eliminated;
            return;
        }
        con_.Line("REDUCED EQUATIONS DO NOT MATCH THIS MODEL: FULL SOLUTION");
        // From here on the pass forms and writes its matrices like any full solution; refactored_
        // tells the caller so.
        full_ = true;
        refactored_ = true;
    }
    // From the second pass on, P-delta and tension/compression-only members
    // form their matrices from the displacements of the pass before.
    header_.PassDependent = iter_ > 1 && (pdelta_ != 0 || tconly_ != 0);
    WriteReducedHeader(run_.XF2, header_);
}

bool FrontPass::TakesPart(std::int32_t p) const
{
    return solver::TakesPart(el_, p);
}

int FrontPass::FrontSlotsOf(std::int32_t p) const
{
    // The orientation node of a line element (slot 3) carries no stiffness
    // and is never eliminated through it: it stays out of the front.
    return el_.ELCONT(el_.ELORD(p, 2)) == 0 ? 2 : nelnod_;
}

// The last appearance of each node, in processing order and within the
// element the last slot, is stored negated; it marks where the node's
// freedoms leave the front.
void FrontPass::MarkLastAppearances()
{
    // Walking backwards makes the first sight of a node its last appearance. If node 7 occurs at
    // positions 2 and 5, position 5 gets -7 and position 2 keeps 7. Elements that take no part are
    // skipped, because Run passes over them and a mark there would never release the node.
    std::vector<std::uint8_t> seen(std::size_t(run_.NNODE) + 1, 0);
    for (std::int32_t p = run_.NELEM; p >= 1; --p) {
        if (!TakesPart(p)) {
            continue;
        }
        for (int s = FrontSlotsOf(p); s >= 1; --s) {
            const std::int32_t n = el_.ELNODE(p, s);
            if (n > 0 && !seen[std::size_t(n)]) {
                seen[std::size_t(n)] = 1;
                el_.ELNODE(p, s) = -n;
            }
        }
    }
}

void FrontPass::RestoreMarks()
{
    // Taking absolute values over the whole table needs no record of which slots were marked, and
    // entries that are positive or zero stay as they are.
    for (std::int32_t p = 1; p <= run_.NELEM; ++p) {
        for (int s = 1; s <= nelnod_; ++s) {
            el_.ELNODE(p, s) = std::abs(el_.ELNODE(p, s));
        }
    }
}

void FrontPass::ClearFront()
{
    std::fill_n(a_, std::size_t(run_.NFRONTA), 0.0);
    std::fill_n(frontEq_, std::size_t(maxfront_), 0);
    std::fill_n(rhs_, std::size_t(maxfront_), 0.0);
    std::fill_n(eqrow_, std::size_t(maxfront_), 0.0);
    std::fill_n(sol_, std::size_t(maxfront_), 0.0);
    slotOf_.assign(std::size_t(neq_) + 1, 0);
    inPanel_.assign(std::size_t(maxfront_) + 1, 0);
    assembledDiagonal_.assign(std::size_t(maxfront_) + 1, 0.0);
    reactions_.resize(std::size_t(neq_));
    // Back substitution overwrites the entries of restrained equations only; those of free
    // equations keep this starting value.
    for (std::int32_t g = 1; g <= neq_; ++g) {
        reactions_[std::size_t(g - 1)] = double(run_.EQVAL(g));
    }
    nfront_ = nfmax_ = nelim_ = 0;
    // No slot below freeHint_ is free: allocation moves it up past the slot just taken, and
    // elimination pulls it back to the lowest slot released.
    freeHint_ = 1;
    blockPivots_.clear();
    blockWidth_ = 0;
}

// ---- element loop ----------------------------------------------------------------

void FrontPass::FormElement(std::int32_t p)
{
    const std::int32_t e = el_.ELORD(p, 2);
    el_.ELEMNO = e;
    const ElementRecord xe1(run_.XE1.Read(e));
    const ElementRecord xe2(run_.XE2.Read(e));
    el_.ESTIF.Clear(neldof_);
    FormElementStiffness(el_, *run_.Routines, p, xe1, xe2, iter_, tconly_, pdelta_);
}

void FrontPass::BuildFreedomList(std::int32_t p)
{
    // Zero marks a local freedom without an equation, and the later steps skip it. With six
    // freedoms per node, a last appearance of node 5 in slot 2 stores -25 at index 7 for its first
    // direction.
    std::fill(eleq_.begin(), eleq_.end(), 0);
    const int slots = FrontSlotsOf(p);
    for (int s = 1; s <= slots; ++s) {
        const std::int32_t m = el_.ELNODE(p, s);
        if (m == 0) {
            continue;
        }
        const std::int32_t base = (std::abs(m) - 1) * ndof_;
        for (int k = 1; k <= ndof_; ++k) {
            const std::int32_t g = base + k;
            eleq_[std::size_t((s - 1) * ndof_ + k)] = m > 0 ? g : -g;
        }
    }
}

void FrontPass::AllocateSlots()
{
    for (int i = 1; i <= neldof_; ++i) {
        const std::int32_t g = std::abs(eleq_[std::size_t(i)]);
        if (g == 0) {
            continue;
        }
        std::int32_t r = slotOf_[std::size_t(g)];
        if (r == 0) {
            // Released slots are used again before the front grows. With slots 1 to 4 taken and
            // slot 2 released, the next new freedom gets 2 and the one after it 5.
            r = freeHint_;
            while (frontEq_[r - 1] != 0) {
                ++r;
            }
            frontEq_[r - 1] = g;
            slotOf_[std::size_t(g)] = r;
            // The slot may have served an earlier equation, whose diagonal would distort the scale
            // of the pivot test.
            assembledDiagonal_[std::size_t(r)] = 0.0;
            freeHint_ = r + 1;
        }
        elslot_[std::size_t(i)] = r;
        // nfront_ is the highest slot in use, not the number of active equations, so gaps below it
        // count towards the width.
        nfront_ = std::max(nfront_, r);
        nfmax_ = std::max(nfmax_, nfront_);
        // Reaching maxfront_ already ends the run. The last slot is therefore free whenever a
        // search starts, which keeps the search above inside frontEq_.
        if (nfmax_ >= maxfront_) {
            FrontTooWide();
        }
    }
}

void FrontPass::ReadElementLoads(std::int32_t p)
{
    // The load record is found by processing position p, not by element number.
    const std::vector<std::uint8_t> rec = run_.T7.Read(p);
    common::RecordReader in(rec, run_.T7.Path().string());
    for (int i = 1; i <= neldof_; ++i) {
        elload_[std::size_t(i)] = in.F32();
    }
}

void FrontPass::Assemble()
{
    for (int i = 1; i <= neldof_; ++i) {
        if (eleq_[std::size_t(i)] == 0) {
            continue;
        }
        const std::int32_t r = elslot_[std::size_t(i)];
        // Loads are added in a re-solution too; the stiffness is not, as its reduced coefficients
        // come from .XF2.
        rhs_[r - 1] += double(elload_[std::size_t(i)]);
        if (!full_) {
            continue;
        }
        for (int m = 1; m <= i; ++m) {
            if (eleq_[std::size_t(m)] == 0) {
                continue;
            }
            const std::int32_t c = elslot_[std::size_t(m)];
            const std::int32_t hi = std::max(r, c);
            const std::int32_t lo = std::min(r, c);
            // Only the lower triangle of the element matrix is walked. Where
            // two local freedoms are one freedom of the model (an element that
            // repeats a node: a wedge given as an eight-node solid, a triangle
            // as a four-node element) the term and its mirror both land on
            // the diagonal, so the mirror is added here as well.
            const double term = (r == c && m != i) ? 2.0 * el_.ESTIF(i, m) : el_.ESTIF(i, m);
            // The front may still owe the updates of pivots waiting in the block. Adding new terms
            // first does no harm, because those updates are only subtracted from the same entries
            // later.
            a_[RowBase(hi) + lo - 1] += term;
            if (hi == lo) {
                // This sum takes no part in elimination, so it keeps the size of the diagonal
                // before terms cancel, against which EliminatePanel judges the pivot.
                assembledDiagonal_[std::size_t(hi)] += term;
            }
        }
    }
}

// On true, xe1 and xe2 hold the element's records for the caller; on false their contents must not
// be relied on.
bool FrontPass::StraightLine(std::int32_t p, ElementRecord& xe1, ElementRecord& xe2) const
{
    const std::int32_t e = el_.ELORD(p, 2);
    if (e > run_.NE || !TakesPart(p) || el_.ELCONT(e) != 0) {
        return false;
    }
    xe1 = ElementRecord(run_.XE1.Read(e));
    xe2 = ElementRecord(run_.XE2.Read(e));
    const std::int16_t type = xe2.Integer(0);
    return type != 2 && type != 3 && type < 30;  // bends take their strains as loads
}

void FrontPass::AddInitialStrainLoads(std::int32_t p)
{
    const std::int32_t e = el_.ELORD(p, 2);
    if (pdelta_ == 0 || iter_ <= 1 || e > run_.NE || el_.ELUNST(e) == 0.0f) {
        return;  // the strain acts in the geometric stiffness of these passes alone
    }
    ElementRecord xe1, xe2;
    if (!StraightLine(p, xe1, xe2)) {
        return;
    }
    double force[12] = {};
    AddInitialStrainForces(el_, p, xe1, xe2, iter_, tconly_, pdelta_, el_.ELUNST(e), force);
    for (int end = 0; end < 2; ++end) {
        for (int k = 1; k <= std::min(6, ndof_); ++k) {
            // force holds six values per end whatever ndof_ is. With three freedoms per node,
            // direction 2 of the second end is local freedom 5 but force[7].
            const int i = end * ndof_ + k;
            // elslot_ is not cleared between elements, so without this test a freedom with no
            // equation would load a slot left by an earlier element.
            if (eleq_[std::size_t(i)] != 0) {
                rhs_[elslot_[std::size_t(i)] - 1] -= force[6 * end + k - 1];
            }
        }
    }
}

void FrontPass::ReleaseSlackStrainLoads(std::int32_t p)
{
    const std::int32_t e = el_.ELORD(p, 2);
    if (tconly_ == 0 || iter_ <= 1 || e > run_.NE) {
        return;
    }
    // Only the part of the case strain beyond ELUNST is handled here. Pass 1 is left out because
    // slackness is judged from the pass before.
    const float loaded = el_.ELCASV(e, 3) - el_.ELUNST(e);
    ElementRecord xe1, xe2;
    if (loaded == 0.0f || !StraightLine(p, xe1, xe2)) {
        return;
    }
    double force[12] = {};
    if (!AddSlackStrainLoads(el_, p, xe1, xe2, iter_, tconly_, pdelta_, loaded, force)) {
        return;
    }
    for (int end = 0; end < 2; ++end) {
        for (int k = 1; k <= std::min(6, ndof_); ++k) {
            const int i = end * ndof_ + k;
            if (eleq_[std::size_t(i)] != 0) {
                rhs_[elslot_[std::size_t(i)] - 1] += force[6 * end + k - 1];
            }
        }
    }
}

void FrontPass::FrontTooWide() const
{
    throw SolverStop(ErrorReport({ConsoleText("Model wavefront too large: Try Wavefront Optimiser"),
                                  ConsoleText("Maximum width is ", maxfront_)}),
                     "Model wavefront too large");
}

// ---- entry point -------------------------------------------------------------------

FrontOutcome FRONT(SolverRun& run, Console& con, std::int32_t MODE, std::int32_t ITER, std::int32_t TCONLY,
                   std::int32_t PDELTA)
{
    // The pass object lives for this call alone. What lasts is in run: FRONTA ends up holding the
    // solution by equation number, and EQVAL the reactions of the restrained equations.
    return FrontPass(run, con, MODE, ITER, TCONLY, PDELTA).Run();
}

}  // namespace solver
