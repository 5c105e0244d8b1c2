/*
 * Adds, multiplies, differentiates and evaluates polynomials held as seven coefficients from the
 * constant upwards, and finds their roots in an open interval. Roots up to degree two come from
 * formulas; above that RootsInside calls itself on the derivative, whose roots split the interval,
 * and bisects the pieces. Each level lowers the degree by one, so the recursion ends at the
 * quadratic.
 */
#include "app/results/station_polynomials.h"

#include <algorithm>
#include <cmath>

namespace results {

Polynomial::Polynomial(std::initializer_list<double> coefficients)
{
    std::size_t k = 0;
    for (const double c : coefficients) {
        if (k < kTerms) {
            c_[k++] = c;
        }
    }
}

int Polynomial::Degree() const
{
    for (int k = int(kTerms) - 1; k >= 0; --k) {
        if (c_[std::size_t(k)] != 0) {
            return k;
        }
    }
    return -1;
}

double Polynomial::At(double x) const
{
    double v = 0;
    for (int k = int(kTerms) - 1; k >= 0; --k) {
        // Horner's scheme: 4 - 4x + x^2 at x = 3 runs through 1 and -1 to 1.
        v = v * x + c_[std::size_t(k)];
    }
    return v;
}

Polynomial Polynomial::Derivative() const
{
    Polynomial d;
    for (std::size_t k = 1; k < kTerms; ++k) {
        d.c_[k - 1] = double(k) * c_[k];
    }
    return d;
}

Polynomial& Polynomial::operator+=(const Polynomial& o)
{
    for (std::size_t k = 0; k < kTerms; ++k) {
        c_[k] += o.c_[k];
    }
    return *this;
}

Polynomial& Polynomial::operator-=(const Polynomial& o)
{
    for (std::size_t k = 0; k < kTerms; ++k) {
        c_[k] -= o.c_[k];
    }
    return *this;
}

Polynomial& Polynomial::operator*=(double f)
{
    for (double& c : c_) {
        c *= f;
    }
    return *this;
}

Polynomial operator*(const Polynomial& a, const Polynomial& b)
{
    Polynomial p;
    for (std::size_t i = 0; i < Polynomial::kTerms; ++i) {
        if (a.c_[i] == 0) {
            continue;
        }
        for (std::size_t j = 0; i + j < Polynomial::kTerms; ++j) {
            p.c_[i + j] += a.c_[i] * b.c_[j];
        }
    }
    return p;
}

Polynomial Polynomial::ShiftedPower(double a, int n)
{
    // (x - 2)^2 grows from 1 through -2 + x to 4 - 4x + x^2; n = 0 leaves the constant 1.
    Polynomial p{1.0};
    const Polynomial factor{-a, 1.0};
    for (int k = 0; k < n; ++k) {
        p = p * factor;
    }
    return p;
}

std::vector<double> RootsInside(const Polynomial& p, double lo, double hi)
{
    std::vector<double> out;
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) {
        return out;
    }
    const int degree = p.Degree();
    auto keep = [&](double x) {
        // Strict comparisons leave out roots at lo and hi, and drop the very large or infinite
        // quotients that a tiny leading coefficient brings.
        if (x > lo && x < hi && std::isfinite(x)) {
            out.push_back(x);
        }
    };
    if (degree < 1) {
        return out;
    }
    if (degree == 1) {
        keep(-p[0] / p[1]);
        return out;
    }
    if (degree == 2) {
        // The stable form: no root is lost to cancellation.
        const double a = p[2], b = p[1], c = p[0];
        const double disc = b * b - 4 * a * c;
        if (disc < 0) {
            return out;
        }
        // b and the root of disc are added with the same sign, so they never cancel. For x^2 - 5x
        // + 6, disc is 1 and q is 3, which gives the roots 3 / 1 = 3 and 6 / 3 = 2.
        const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
        if (q != 0) {
            keep(q / a);
            keep(c / q);
        } else {
            keep(0.0);  // b = 0 and c = 0: the double root at 0
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Above degree two: between the turns of p it is monotonic, and each
    // piece over which it changes sign holds one root, found by bisection.
    std::vector<double> edges = {lo};
    const std::vector<double> turns = RootsInside(p.Derivative(), lo, hi);
    edges.insert(edges.end(), turns.begin(), turns.end());
    edges.push_back(hi);
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        double a = edges[k], b = edges[k + 1];
        double fa = p.At(a), fb = p.At(b);
        if (fa == 0) {
            keep(a);
            continue;
        }
        if ((fa < 0) == (fb < 0) || fb == 0) {
            continue;  // no change of sign; a root at b is the next piece's start
        }
        for (int it = 0; it < 200 && b - a > 0; ++it) {
            const double m = a + (b - a) / 2;
            // When a and b are neighbouring doubles the middle falls on one of them, and halving
            // can go no further.
            if (m <= a || m >= b) {
                break;
            }
            const double fm = p.At(m);
            if ((fm < 0) == (fa < 0)) {
                a = m;
                fa = fm;
            } else {
                b = m;
            }
        }
        keep(a + (b - a) / 2);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace results
