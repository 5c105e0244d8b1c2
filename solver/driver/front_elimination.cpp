#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "common/errors.h"
#include "solver/driver/front_pass.h"
#include "solver/elements/solver_stop.h"

namespace solver {

namespace {

// a(l) -= w(l) x f for l = 0..n-1: the update of one front row by the pivot
// row, the hot loop of the solution. The rows are contiguous and never
// overlap, and the body is laid out in blocks of four so that the compiler
// turns it into vector operations at the optimisation level of the build.
inline void SubtractScaledRow(double* __restrict a, const double* __restrict w, double f, std::int32_t n)
{
    std::int32_t l = 0;
    for (; l + 4 <= n; l += 4) {
        for (int j = 0; j < 4; ++j) {
            a[l + j] -= w[l + j] * f;
        }
    }
    for (; l < n; ++l) {
        a[l] -= w[l] * f;
    }
}

}  // namespace

// Elimination of equation g, whose node has just occurred for the last time,
// while the element at position p is processed.
void FrontPass::Eliminate(std::int32_t g, std::int32_t p)
{
    const std::int32_t r = slotOf_[std::size_t(g)];
    if (r != 0) {
        if (full_) {
            // Move row r of the front matrix out, leaving zeros behind.
            const std::int64_t rowR = RowBase(r);
            for (std::int32_t k = 1; k <= nfront_; ++k) {
                const std::int64_t at = k <= r ? rowR + k - 1 : RowBase(k) + r - 1;
                eqrow_[k - 1] = a_[at];
                a_[at] = 0.0;
            }
        }
        ++nelim_;
        const double b = rhs_[r - 1];
        rhs_[r - 1] = 0.0;
        if (full_) {
            WriteReducedEquation(r, g, b);
        } else {
            ReplayReducedEquation(r, g, b);
        }

        const double piv = eqrow_[r - 1];
        if (run_.EQCODE(g) == 0) {
            eqrow_[r - 1] = 0.0;
            // A pivot that is zero, or not a finite number, leaves the
            // equation without stiffness of its own: a mechanism.
            if (piv == 0.0 || !std::isfinite(piv)) {
                Singular(p);
            }
            for (std::int32_t k = 1; k <= nfront_; ++k) {
                const double c = eqrow_[k - 1];
                rhs_[k - 1] = rhs_[k - 1] - (b * c) / piv;
                if (full_ && c != 0.0) {
                    SubtractScaledRow(a_ + RowBase(k), eqrow_, c / piv, k);
                }
            }
        } else {
            // A restrained equation moves its prescribed value to the right.
            const double value = double(run_.EQVAL(g));
            for (std::int32_t k = 1; k <= nfront_; ++k) {
                if (k != r) {
                    rhs_[k - 1] = rhs_[k - 1] - eqrow_[k - 1] * value;
                }
            }
        }
        frontEq_[r - 1] = 0;
        slotOf_[std::size_t(g)] = 0;
        freeHint_ = std::min(freeHint_, r);
    }
    while (nfront_ > 0 && frontEq_[nfront_ - 1] == 0) {
        --nfront_;
    }
}

void FrontPass::WriteReducedEquation(std::int32_t r, std::int32_t g, double b)
{
    run_.XF2.WriteRecord({RecordBytes(&nfront_), RecordBytes(eqrow_, std::size_t(nfront_)), RecordBytes(&b),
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

void FrontPass::Singular(std::int32_t p) const
{
    throw SolverStop(ErrorReport({ConsoleText("connected or correctly restrained: Check Restraints "),
                                  ConsoleText("Possibly El ", el_.ELORD(p, 2)), ConsoleText(" ")},
                                 "   Model not completly"),
                     "Singular equation at element " + std::to_string(el_.ELORD(p, 2)));
}

}  // namespace solver
