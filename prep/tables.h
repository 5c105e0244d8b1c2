// Tables of the preparation program with inclusive bounds, checked on every
// access: an index outside the bounds throws IndexError, which the program
// reports as a load or model table too small for the data (error 9).
#pragma once

#include <cstddef>
#include <vector>

#include "prep/prep_errors.h"

namespace prep {

template <class T>
class Tab1 {
public:
    Tab1() = default;
    Tab1(int lo, int hi) { Resize(lo, hi); }

    // Discards the contents; every element starts at zero. hi < lo gives an
    // empty table.
    void Resize(int lo, int hi)
    {
        lo_ = lo;
        hi_ = hi;
        data_.assign(hi >= lo ? std::size_t(hi - lo + 1) : 0, T{});
    }
    void Fill(const T& v) { data_.assign(data_.size(), v); }

    T& operator[](int i)
    {
        Check(i);
        return data_[std::size_t(i - lo_)];
    }
    const T& operator[](int i) const
    {
        Check(i);
        return data_[std::size_t(i - lo_)];
    }
    bool InRange(int i) const { return i >= lo_ && i <= hi_; }
    int Lo() const { return lo_; }
    int Hi() const { return hi_; }

private:
    void Check(int i) const
    {
        if (!InRange(i)) {
            throw IndexError(i, lo_, hi_);
        }
    }
    int lo_ = 0, hi_ = -1;
    std::vector<T> data_;
};

// Two indexes, each with its own bounds: t(entry, component).
template <class T>
class Tab2 {
public:
    Tab2() = default;
    Tab2(int lo1, int hi1, int lo2, int hi2) { Resize(lo1, hi1, lo2, hi2); }

    void Resize(int lo1, int hi1, int lo2, int hi2)
    {
        lo1_ = lo1;
        hi1_ = hi1;
        lo2_ = lo2;
        hi2_ = hi2;
        n2_ = hi2 >= lo2 ? hi2 - lo2 + 1 : 0;
        const std::size_t n1 = hi1 >= lo1 ? std::size_t(hi1 - lo1 + 1) : 0;
        data_.assign(n1 * std::size_t(n2_), T{});
    }
    void Fill(const T& v) { data_.assign(data_.size(), v); }

    T& operator()(int i, int j)
    {
        Check(i, j);
        return data_[Index(i, j)];
    }
    const T& operator()(int i, int j) const
    {
        Check(i, j);
        return data_[Index(i, j)];
    }
    bool InRange(int i, int j) const { return i >= lo1_ && i <= hi1_ && j >= lo2_ && j <= hi2_; }
    int Hi1() const { return hi1_; }
    int Hi2() const { return hi2_; }

private:
    void Check(int i, int j) const
    {
        if (i < lo1_ || i > hi1_) {
            throw IndexError(i, lo1_, hi1_);
        }
        if (j < lo2_ || j > hi2_) {
            throw IndexError(j, lo2_, hi2_);
        }
    }
    // The values of one entry lie together.
    std::size_t Index(int i, int j) const
    {
        return std::size_t(i - lo1_) * std::size_t(n2_) + std::size_t(j - lo2_);
    }

    int lo1_ = 0, hi1_ = -1, lo2_ = 0, hi2_ = -1;
    int n2_ = 0;
    std::vector<T> data_;
};

}  // namespace prep
