// Polynomials of the distance along a line element, in double precision:
// between two neighbouring load points every internal force is one of
// degree three at most, and the squared stresses built from them of degree
// six at most. Their turns are found in closed form (a quadratic's roots)
// or, above degree two, by splitting the interval at the turns of the
// derivative and bisecting each piece on which the polynomial changes sign.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace results {

class Polynomial {
public:
    static constexpr std::size_t kTerms = 7;  // degree 6 at most

    Polynomial() = default;
    // c0 + c1 x + c2 x^2 + ...; terms beyond degree 6 are not kept.
    Polynomial(std::initializer_list<double> coefficients);

    double operator[](std::size_t k) const { return c_[k]; }
    double& operator[](std::size_t k) { return c_[k]; }
    // The highest power with a coefficient other than 0; -1 for the zero polynomial.
    int Degree() const;
    double At(double x) const;
    Polynomial Derivative() const;

    Polynomial& operator+=(const Polynomial& o);
    Polynomial& operator-=(const Polynomial& o);
    Polynomial& operator*=(double f);
    friend Polynomial operator+(Polynomial a, const Polynomial& b) { return a += b; }
    friend Polynomial operator-(Polynomial a, const Polynomial& b) { return a -= b; }
    friend Polynomial operator*(Polynomial a, double f) { return a *= f; }
    // The product; terms beyond degree 6 are dropped (no caller forms them).
    friend Polynomial operator*(const Polynomial& a, const Polynomial& b);

    // (x - a)^n for n = 0..6.
    static Polynomial ShiftedPower(double a, int n);

private:
    std::array<double, kTerms> c_{};
};

// The places strictly inside (lo, hi) where p is 0, in increasing order.
// The zero polynomial and a constant have none.
std::vector<double> RootsInside(const Polynomial& p, double lo, double hi);

}  // namespace results
