#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "common/errors.h"
#include "solver/driver/front_pass.h"
#include "solver/driver/front_update.h"
#include "solver/elements/beam.h"
#include "solver/elements/line_element.h"
#include "solver/elements/line_matrix.h"
#include "solver/elements/solver_stop.h"

namespace solver {

namespace {

// A pivot of a free equation below this fraction of the equation's own
// assembled diagonal is taken as no stiffness at all. A mechanism leaves a
// pivot that is the round-off of cancelling terms, some 1e-16 to 1e-13 of
// the diagonal in double precision; a sound model whose members differ in
// stiffness by 1e8 still keeps its pivots near 1e-8 of their diagonals.
constexpr double kPivotTolerance = 1e-10;

// The rest of the front takes the block's pivots once it holds this many:
// enough for the update's tiles to work at the speed of the arithmetic rather
// than of the memory, few enough that the panels' own update by the block
// stays small beside it.
constexpr std::size_t kBlockPivots = 32;

const char* DirectionName(std::int32_t k)
{
    static const char* const names[] = {"X", "Y", "Z", "RX", "RY", "RZ"};
    return k >= 1 && k <= 6 ? names[k - 1] : "?";
}

}  // namespace

// Elimination of the equations in panelEq_ (at slots panelSlot_), whose
// nodes occur for the last time at position p, in their order. The result is
// that of eliminating them one after the other: each reduced equation is the
// equation's row after the pivots before it, as it goes to .XF2. The rows of
// the panel are taken out of the front together, take the pivots of the
// block that the rest of the front has not taken yet, and are reduced among
// themselves; the panel's free pivots then join the block, and the rest of
// the front takes the block's pivots in one update once it is full.
void FrontPass::EliminatePanel(std::int32_t p)
{
    const std::size_t count = panelEq_.size();
    const std::int32_t nf0 = nfront_;
    if (full_ && count > 0) {
        WidenBlock(nf0);
        ExtractPanelRows(nf0);
        UpdatePanelFromBlock(nf0);
    }
    panelPivots_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t g = panelEq_[i];
        const std::int32_t r = panelSlot_[i];
        double* row = full_ ? panelRows_.data() + i * panelStride_ : eqrow_;
        ++nelim_;
        const double b = rhs_[r - 1];
        rhs_[r - 1] = 0.0;
        if (full_) {
            WriteReducedEquation(row, r, g, b);
        } else {
            ReplayReducedEquation(r, g, b);
        }

        const double piv = row[r - 1];
        if (run_.EQCODE(g) == 0) {
            row[r - 1] = 0.0;
            // A pivot that is small beside the equation's own diagonal, or
            // not a finite number, leaves the equation without stiffness of
            // its own: a mechanism. A re-solution replays pivots that passed.
            const bool sound =
                std::isfinite(piv) &&
                (full_ ? std::fabs(piv) > kPivotTolerance * std::fabs(assembledDiagonal_[std::size_t(r)])
                       : piv != 0.0);
            if (el_.ElasticOnly) {
                // What the elastic stiffness alone holds: a translation
                // whose own diagonal is no more than a soft spring, or the
                // round-off of terms that cancel, beside the node's other
                // translations holds nothing either.
                const bool translation = (g - 1) % ndof_ < 3;
                if (!sound || piv < 0.0 ||
                    (translation && !(std::fabs(piv) > kPivotTolerance * NodeDiagonalScale(g)))) {
                    throw NoElasticStiffness((g - 1) / ndof_ + 1, (g - 1) % ndof_ + 1);
                }
            }
            // The first pass held every freedom: on a later tension-only pass
            // a freedom without stiffness is left by the members this pass
            // leaves slack under the case's loads. Under P-delta a freedom
            // the slack members leave to the softening of the pressed ones
            // alone turns negative: that too is named for them first, and
            // the passes (IterateCase) tell it from buckling.
            const bool lost = !sound || (pdelta_ != 0 && piv < 0.0);
            if (tconly_ != 0 && iter_ > 1 && std::isfinite(piv) && lost) {
                std::vector<std::int32_t> bySlackness;
                const std::vector<std::int32_t> slack = SlackMembers(&bySlackness);
                if (!slack.empty() || pdelta_ == 0) {
                    SlackMechanism m(LostStiffness(g), iter_, slack, bySlackness,
                                     pdelta_ != 0 ? PressedMembersAt(g) : std::vector<std::int32_t>());
                    m.SetLost((g - 1) / ndof_ + 1, (g - 1) % ndof_ + 1);
                    throw m;
                }
            }
            // Pass 1 is linear and finds a mechanism; on a later P-delta
            // pass the axial loads soften the stiffness, and a pivot that
            // turns negative (or vanishes) is the structure buckling.
            if (pdelta_ != 0 && iter_ > 1 && std::isfinite(piv) && (piv < 0.0 || !sound)) {
                Unstable(g);
            }
            if (!sound) {
                Singular(p, g);
            }
            const double t = b / piv;
            for (std::int32_t k = 0; k < nfront_; ++k) {
                rhs_[k] = rhs_[k] - row[k] * t;
            }
            if (full_) {
                UpdatePanelRows(i, piv, nf0);
                panelPivots_.emplace_back(i, piv);
            }
        } else {
            // A restrained equation moves its prescribed value to the right.
            const double value = double(run_.EQVAL(g));
            for (std::int32_t k = 1; k <= nfront_; ++k) {
                if (k != r) {
                    rhs_[k - 1] = rhs_[k - 1] - row[k - 1] * value;
                }
            }
        }
        if (full_) {
            // The equation has left the front: the later rows of the panel
            // hold nothing in its slot.
            for (std::size_t j = i + 1; j < count; ++j) {
                panelRows_[j * panelStride_ + std::size_t(r - 1)] = 0.0;
            }
        }
        frontEq_[r - 1] = 0;
        slotOf_[std::size_t(g)] = 0;
        freeHint_ = std::min(freeHint_, r);
        while (nfront_ > 0 && frontEq_[nfront_ - 1] == 0) {
            --nfront_;
        }
    }
    while (nfront_ > 0 && frontEq_[nfront_ - 1] == 0) {
        --nfront_;
    }
    if (full_ && count > 0) {
        AddPanelToBlock(nf0);
        if (blockPivots_.size() >= kBlockPivots) {
            UpdateRestOfFront();
        }
    }
    for (const std::int32_t r : panelSlot_) {
        inPanel_[std::size_t(r)] = 0;
    }
}

// The panel's rows over slots 1..nf, out of the front, which keeps zeros in
// their place. The front is swept row by row: the panel's columns of one row
// lie close together.
void FrontPass::ExtractPanelRows(std::int32_t nf)
{
    const std::size_t count = panelEq_.size();
    // Rows start on 64-byte boundaries for the vector loads of the update.
    panelStride_ = (std::size_t(nf) + 7) & ~std::size_t(7);
    if (panelRows_.size() < count * panelStride_) {
        panelRows_.resize(count * panelStride_);
    }
    for (std::size_t j = 0; j < count; ++j) {
        const std::int32_t r = panelSlot_[j];
        std::copy_n(a_ + RowBase(r), r, panelRows_.data() + j * panelStride_);
    }
    for (std::int32_t k = 1; k <= nf; ++k) {
        double* a = a_ + RowBase(k);
        for (std::size_t j = 0; j < count; ++j) {
            const std::int32_t r = panelSlot_[j];
            if (r < k) {
                panelRows_[j * panelStride_ + std::size_t(k - 1)] = a[r - 1];
                a[r - 1] = 0.0;
            }
        }
    }
    for (const std::int32_t r : panelSlot_) {
        std::fill_n(a_ + RowBase(r), r, 0.0);
    }
}

// The later rows of the panel take pivot i: row s loses w x w(s) / piv.
void FrontPass::UpdatePanelRows(std::size_t i, double piv, std::int32_t nf)
{
    const double* w = panelRows_.data() + i * panelStride_;
    for (std::size_t j = i + 1; j < panelEq_.size(); ++j) {
        const std::int32_t s = panelSlot_[j];
        const double c = w[s - 1];
        if (c == 0.0) {
            continue;
        }
        double* x = panelRows_.data() + j * panelStride_;
        const double f = c / piv;
        for (std::int32_t l = 0; l < nf; ++l) {
            x[l] = x[l] - w[l] * f;
        }
    }
}

// Makes the block's rows hold slots 1..nf, zeros where they had none. When
// the front has grown past their room, the rest of the front takes the block
// first and the rows are laid out again with room to grow.
void FrontPass::WidenBlock(std::int32_t nf)
{
    if (std::size_t(nf) > blockStride_) {
        UpdateRestOfFront();
        const std::size_t room = std::min(std::size_t(nf) + std::size_t(nf) / 4 + 64, std::size_t(maxfront_));
        blockStride_ = (std::max(room, std::size_t(nf)) + 7) & ~std::size_t(7);
    }
    if (nf > blockWidth_) {
        for (std::size_t i = 0; i < blockPivots_.size(); ++i) {
            double* row = blockRows_.data() + i * blockStride_;
            std::fill(row + blockWidth_, row + nf, 0.0);
        }
        blockWidth_ = nf;
    }
}

// The factors of the block's pivots for front rows `slots` (row j's at
// j x pivots): w_i(k) / piv_i, each pivot's reciprocal taken once.
void FrontPass::BlockFactors(const std::vector<std::int32_t>& slots)
{
    const std::size_t pivots = blockPivots_.size();
    blockInverse_.resize(pivots);
    for (std::size_t i = 0; i < pivots; ++i) {
        blockInverse_[i] = 1.0 / blockPivots_[i];
    }
    restFactors_.resize(slots.size() * pivots);
    double* f = restFactors_.data();
    for (const std::int32_t s : slots) {
        const double* w = blockRows_.data() + std::size_t(s - 1);
        for (std::size_t i = 0; i < pivots; ++i) {
            f[i] = w[i * blockStride_] * blockInverse_[i];
        }
        f += pivots;
    }
}

// The panel's rows over slots 1..nf take the pivots of the block: they are
// now the rows that eliminating every pivot so far one after the other would
// leave.
void FrontPass::UpdatePanelFromBlock(std::int32_t nf)
{
    const std::size_t pivots = blockPivots_.size();
    if (pivots == 0) {
        return;
    }
    BlockFactors(panelSlot_);
    RowsUpdate u;
    u.x = panelRows_.data();
    u.stride = panelStride_;
    u.rowCount = panelSlot_.size();
    u.width = nf;
    u.factors = restFactors_.data();
    u.block = {blockRows_.data(), blockStride_, int(pivots)};
    ApplyRowsUpdate(u);
}

// The panel's free pivots join the block. The panel's equations have left
// the front: no row of the block holds anything in their slots any more.
void FrontPass::AddPanelToBlock(std::int32_t nf)
{
    for (std::size_t i = 0; i < blockPivots_.size(); ++i) {
        double* row = blockRows_.data() + i * blockStride_;
        for (const std::int32_t s : panelSlot_) {
            row[s - 1] = 0.0;
        }
    }
    const std::size_t total = blockPivots_.size() + panelPivots_.size();
    if (blockRows_.size() < total * blockStride_) {
        blockRows_.resize(total * blockStride_);
    }
    for (const auto& [q, piv] : panelPivots_) {
        const double* w = panelRows_.data() + q * panelStride_;
        double* row = blockRows_.data() + blockPivots_.size() * blockStride_;
        std::copy_n(w, nf, row);
        std::fill(row + nf, row + blockWidth_, 0.0);
        for (const std::int32_t s : panelSlot_) {
            row[s - 1] = 0.0;
        }
        blockPivots_.push_back(piv);
    }
}

// Every row of the front that the block's pivots reach takes all of them in
// one update; the block is then empty.
void FrontPass::UpdateRestOfFront()
{
    const std::size_t pivots = blockPivots_.size();
    if (pivots == 0) {
        return;
    }
    blockReach_.assign(std::size_t(blockWidth_), 0);
    for (std::size_t i = 0; i < pivots; ++i) {
        const double* w = blockRows_.data() + i * blockStride_;
        for (std::int32_t k = 0; k < blockWidth_; ++k) {
            blockReach_[std::size_t(k)] |= std::uint8_t(w[k] != 0.0);
        }
    }
    restRows_.clear();
    for (std::int32_t k = 1; k <= blockWidth_; ++k) {
        if (blockReach_[std::size_t(k - 1)] != 0) {
            restRows_.push_back(k);
        }
    }
    BlockFactors(restRows_);
    FrontUpdate u;
    u.front = a_;
    u.rows = restRows_.data();
    u.rowCount = restRows_.size();
    u.factors = restFactors_.data();
    u.block = {blockRows_.data(), blockStride_, int(pivots)};
    ApplyFrontUpdate(u);
    blockPivots_.clear();
    blockWidth_ = 0;
}

void FrontPass::WriteReducedEquation(const double* row, std::int32_t r, std::int32_t g, double b)
{
    run_.XF2.WriteRecord({RecordBytes(&nfront_), RecordBytes(row, std::size_t(nfront_)), RecordBytes(&b),
                          RecordBytes(&r), RecordBytes(&g)});
}

// Re-solution: the case's right-hand side goes to .~T4 and the equation's
// coefficients come from .XF2, which must hold the same equation in the same
// slot at the same front extent as the full solution had.
void FrontPass::ReplayReducedEquation(std::int32_t r, std::int32_t g, double b)
{
    run_.T4.WriteRecord({RecordBytes(&b)});
    if (!run_.XF2.ReadRecord(rec_)) {
        throw common::FormatError(run_.XF2.Path().string() + ": the reduced equations end before equation " +
                                  std::to_string(g));
    }
    double stored = 0;
    std::int32_t slot = 0;
    std::int32_t eq = 0;
    const std::int32_t nf = ParseReducedEquation(stored, slot, eq);
    if (eq != g || slot != r || nf != nfront_) {
        throw common::FormatError(run_.XF2.Path().string() + ": the reduced equation of equation " +
                                  std::to_string(eq) + " stands where equation " + std::to_string(g) +
                                  " is eliminated");
    }
}

std::int32_t FrontPass::ParseReducedEquation(double& b, std::int32_t& r, std::int32_t& g) const
{
    std::int32_t nf = -1;
    if (rec_.size() >= 4) {
        std::memcpy(&nf, rec_.data(), 4);
    }
    if (nf < 0 || nf > maxfront_ || rec_.size() != 8 * std::size_t(nf) + 20) {
        throw common::FormatError(run_.XF2.Path().string() + ": a reduced equation is damaged");
    }
    const std::uint8_t* q = rec_.data() + 4;
    std::memcpy(eqrow_, q, 8 * std::size_t(nf));
    q += 8 * std::size_t(nf);
    std::memcpy(&b, q, 8);
    std::memcpy(&r, q + 8, 4);
    std::memcpy(&g, q + 12, 4);
    if (r < 1 || r > nf || g < 1 || g > neq_) {
        throw common::FormatError(run_.XF2.Path().string() + ": a reduced equation is damaged");
    }
    return nf;
}

// The equations are resolved from the last eliminated to the first, so
// FRONTSOL(k) always holds the value of the equation that occupied slot k
// when the equation in hand was eliminated.
void FrontPass::BackSubstitute()
{
    std::fill_n(a_, std::size_t(run_.NEQMAX), 0.0);
    std::vector<std::uint8_t> rhsRecord;
    for (std::int32_t n = 0; n < nelim_; ++n) {
        run_.XF2.Backspace();
        if (!run_.XF2.ReadRecord(rec_)) {
            throw common::FormatError(run_.XF2.Path().string() + ": the reduced equations are short");
        }
        run_.XF2.Backspace();
        double b = 0;
        std::int32_t r = 0;
        std::int32_t g = 0;
        const std::int32_t nf = ParseReducedEquation(b, r, g);
        if (!full_) {
            run_.T4.Backspace();
            if (!run_.T4.ReadRecord(rhsRecord) || rhsRecord.size() != 8) {
                throw common::FormatError(run_.T4.Path().string() + ": the right-hand sides are short");
            }
            run_.T4.Backspace();
            std::memcpy(&b, rhsRecord.data(), 8);
        }
        const double piv = eqrow_[r - 1];
        double x = 0;
        if (run_.EQCODE(g) == 0) {
            eqrow_[r - 1] = 0.0;
            double s = b;
            for (std::int32_t k = 0; k < nf; ++k) {
                s -= eqrow_[k] * sol_[k];
            }
            x = s / piv;
            sol_[r - 1] = x;
        } else {
            sol_[r - 1] = double(run_.EQVAL(g));
            double s = b;
            for (std::int32_t k = 0; k < nf; ++k) {
                s -= eqrow_[k] * sol_[k];
            }
            // The force the restraint must apply: K x - f.
            reactions_[std::size_t(g - 1)] = -s;
            run_.EQVAL(g) = float(-s);
            x = sol_[r - 1];
        }
        a_[g - 1] = x;
    }
}

void FrontPass::WriteReactions()
{
    std::vector<float> values(static_cast<std::size_t>(ndof_));
    for (std::int32_t n = 1; n <= run_.NNODE; ++n) {
        const std::int32_t b = (n - 1) * ndof_;
        bool restrained = false;
        for (int k = 1; k <= ndof_; ++k) {
            restrained = restrained || run_.EQCODE(b + k) > 0;
            values[std::size_t(k - 1)] = run_.EQVAL(b + k);
        }
        if (restrained) {
            run_.T3.WriteRecord({RecordBytes(&n), RecordBytes(values.data(), values.size())});
        }
    }
    run_.T3.Flush();
}

std::string FrontPass::LostStiffness(std::int32_t g) const
{
    return "the stiffness at Node " + std::to_string((g - 1) / ndof_ + 1) + " in direction " +
           DirectionName((g - 1) % ndof_ + 1) + " is lost on pass " + std::to_string(iter_);
}

std::vector<std::int32_t> FrontPass::PressedMembersAt(std::int32_t g) const
{
    const std::int32_t node = (g - 1) / ndof_ + 1;
    std::vector<std::int32_t> pressed;
    for (std::int32_t p = 1; p <= run_.NELEM; ++p) {
        ElementRecord xe1, xe2;
        if ((std::abs(el_.ELNODE(p, 1)) != node && std::abs(el_.ELNODE(p, 2)) != node) ||
            !StraightLine(p, xe1, xe2)) {
            continue;
        }
        const std::int32_t e = el_.ELORD(p, 2);
        const float len = xe1.Single(0);
        const LineAxial a = LineAxialState(el_, p, BeamRotation(xe1), xe2.Integer(2), xe2.Single(4), len,
                                           iter_, tconly_, pdelta_);
        if (AxialForce(el_, e, a, len, iter_) < 0.0) {
            pressed.push_back(e);
        }
    }
    std::sort(pressed.begin(), pressed.end());
    return pressed;
}

double FrontPass::NodeDiagonalScale(std::int32_t g) const
{
    const std::int32_t node = (g - 1) / ndof_, kind = (g - 1) % ndof_ < 3 ? 0 : 1;
    double scale = 0.0;
    if (!full_) {
        return scale;
    }
    for (std::size_t j = 0; j < panelEq_.size(); ++j) {
        const std::int32_t h = panelEq_[j];
        if ((h - 1) / ndof_ == node && ((h - 1) % ndof_ < 3 ? 0 : 1) == kind && run_.EQCODE(h) == 0) {
            scale = std::max(scale, std::fabs(assembledDiagonal_[std::size_t(panelSlot_[j])]));
        }
    }
    return scale;
}

std::vector<std::int32_t> FrontPass::SlackMembers(std::vector<std::int32_t>* bySlackness) const
{
    std::vector<std::pair<double, std::int32_t>> slack;
    for (std::int32_t p = 1; p <= run_.NELEM; ++p) {
        ElementRecord xe1, xe2;
        if (!StraightLine(p, xe1, xe2) || !SlackOnPass(el_, p, xe1, xe2, iter_, tconly_, pdelta_)) {
            continue;
        }
        slack.emplace_back(SlackForce(el_, p, xe1, xe2, iter_, tconly_, pdelta_), el_.ELORD(p, 2));
    }
    // The largest force of the wrong sign first; equal ones by element number.
    std::sort(slack.begin(), slack.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::int32_t> byNumber;
    for (const auto& [force, e] : slack) {
        byNumber.push_back(e);
    }
    if (bySlackness != nullptr) {
        *bySlackness = byNumber;
    }
    std::sort(byNumber.begin(), byNumber.end());
    return byNumber;
}

namespace {

// "element 4", "elements 2, 3", the first five and "..." after them.
std::string ElementList(const std::vector<std::int32_t>& elements)
{
    constexpr std::size_t kShown = 5;
    std::string t = elements.size() == 1 ? "element " : "elements ";
    for (std::size_t i = 0; i < elements.size() && i < kShown; ++i) {
        t += (i == 0 ? "" : ", ") + std::to_string(elements[i]);
    }
    return elements.size() > kShown ? t + ", ..." : t;
}

std::string SlackSaid(std::int32_t pass, const std::vector<std::int32_t>& slack)
{
    const std::string p = std::to_string(pass), before = std::to_string(pass - 1);
    const std::string left =
        slack.empty()
            ? " was not solved: the members and couples pass " + p +
                  " leaves slack or open carry no force, and without them the structure is a mechanism"
            : " was not solved: pass " + p + " leaves the tension-only or compression-only " +
                  ElementList(slack) + " slack (an axial force of the wrong sign on pass " + before +
                  "), and without them the structure is a mechanism";
    return left;
}

std::string PressedText(const std::vector<std::int32_t>& pressed)
{
    return pressed.empty() ? std::string() : " (" + ElementList(pressed) + " in compression at the node)";
}

std::string SlackShort(std::int32_t pass, const std::vector<std::int32_t>& slack)
{
    return "a mechanism once the members slack on pass " + std::to_string(pass) + " are left out" +
           (slack.empty() ? std::string() : " (" + ElementList(slack) + ")");
}

}  // namespace

SlackMechanism::SlackMechanism(const std::string& where, std::int32_t pass,
                               const std::vector<std::int32_t>& slack,
                               const std::vector<std::int32_t>& bySlackness,
                               std::vector<std::int32_t> pressed)
    : CaseWithoutSolution(where, SlackSaid(pass, slack), SlackShort(pass, slack)),
      slack_(slack),
      bySlackness_(bySlackness),
      pressed_(std::move(pressed))
{
}

PDeltaInstability::PDeltaInstability(const std::string& where, const std::vector<std::int32_t>& pressed)
    : CaseWithoutSolution(where,
                          " is unstable: its axial loads exceed the buckling load" + PressedText(pressed) +
                              " and no stable equilibrium exists",
                          "unstable, its axial loads exceed the buckling load")
{
}

NoElasticStiffness::NoElasticStiffness(std::int32_t node, std::int32_t direction)
    : std::runtime_error("No elastic stiffness at Node " + std::to_string(node) + " in direction " +
                         DirectionName(direction)),
      node_(node),
      direction_(direction)
{
}

PlaceNotUnique::PlaceNotUnique(const std::string& where, std::int32_t element)
    : CaseWithoutSolution(
          where,
          " was not solved: the tension-only or compression-only element " + std::to_string(element) +
              " carries no force (it is at its free length) and alone holds a node "
              "that no member carrying a force holds, so the node's place is not "
              "unique (a mechanism)",
          "a mechanism, a node held by element " + std::to_string(element) + " at its free length alone")
{
}

PlaceNotUnique::PlaceNotUnique(const std::string& where, const std::vector<std::int32_t>& elements)
    : CaseWithoutSolution(
          where,
          " was not solved: the tension-only or compression-only " + ElementList(elements) +
              " carry no force (they are at their free length) and together hold a node "
              "that no member carrying a force holds, so the node's place is not "
              "unique (a mechanism)",
          "a mechanism, a node held by " + ElementList(elements) + " at their free length alone")
{
}

void FrontPass::Unstable(std::int32_t g) const
{
    throw PDeltaInstability(LostStiffness(g), PressedMembersAt(g));
}

bool FrontPass::OnlyPinnedMembersAt(std::int32_t node) const
{
    bool any = false;
    for (std::int32_t p = 1; p <= run_.NELEM; ++p) {
        const std::int32_t e = el_.ELORD(p, 2);
        const bool line = e <= run_.NE && el_.ELCONT(e) == 0;
        for (int a = 1; a <= (line ? 2 : kMaxElementNodes); ++a) {
            if (std::abs(el_.ELNODE(p, a)) != node) {
                continue;
            }
            if (!line) {
                return false;  // a couple or an element with a node list
            }
            const ElementRecord xe2(run_.XE2.Read(e));
            const std::int16_t type = xe2.Integer(0);
            if (type == 2 || type == 3) {
                return false;  // a bend takes no releases
            }
            // Released at end a about both local axes: code a, or any code
            // but 0, 1 and 2 (both ends).
            const auto [relZ, relY] = LineReleases(el_, xe2);
            const auto pinnedHere = [a](std::int16_t code) {
                return code == a || (code != 0 && code != 1 && code != 2);
            };
            if (!pinnedHere(relZ) || !pinnedHere(relY)) {
                return false;
            }
            any = true;
        }
    }
    return any;
}

void FrontPass::Singular(std::int32_t p, std::int32_t g) const
{
    const std::int32_t node = (g - 1) / ndof_ + 1;
    const std::int32_t k = (g - 1) % ndof_ + 1;
    const std::string where =
        "No stiffness at Node " + std::to_string(node) + " in direction " + DirectionName(k);
    if (k >= 4 && OnlyPinnedMembersAt(node)) {
        // Nothing is wrongly connected: a pinned end turns free, and a node
        // that only pinned ends meet has no stiffness against turning but
        // the twist of each member about its own axis.
        const std::string n = std::to_string(node);
        throw SolverStop(
            ErrorReport(
                {ConsoleText(where + ": only members pinned at the node meet there"),
                 ConsoleText("(cables, or ends released about both local axes), which give its rotations "
                             "no stiffness"),
                 ConsoleText("but the twist of each member about its own axis: restrain the rotations "
                             "of Node " +
                             n + " (REST)"),
                 ConsoleText(" ")},
                "   Rotation of a pin-jointed node free"),
            where + ": only members pinned at Node " + n + " meet there; restrain its rotations");
    }
    std::vector<std::string> lines = {ConsoleText("connected or correctly restrained: Check Restraints "),
                                      ConsoleText("Possibly El ", el_.ELORD(p, 2)), ConsoleText(where)};
    // Pinning every member takes the rotational stiffness from the nodes and
    // the bending stiffness from an unbraced frame: say why the freedom has
    // none, which the model itself does not show.
    if (el_.PinJointed) {
        lines.push_back(ConsoleText(kPinJointedSingularText));
    }
    lines.push_back(ConsoleText(" "));
    throw SolverStop(ErrorReport(lines, "   Model not completly"),
                     "Singular equation at element " + std::to_string(el_.ELORD(p, 2)) + ": " + where);
}

}  // namespace solver
