// Arrays with inclusive bounds, as the model tables use them:
// Array1<float> a(0, n) has a[i] for 0<=i<=n; Array2<float> t(0, 6, 0, n) has
// t(j, e) for 0<=j<=6, 0<=e<=n. Resizing always discards the contents.
#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

namespace common {

template <class T>
class Array1 {
public:
    Array1() = default;
    Array1(int lo, int hi) { Resize(lo, hi); }

    // Discards the contents: every element starts value-initialised (zero).
    void Resize(int lo, int hi)
    {
        lo_ = lo;
        hi_ = hi;
        data_.assign(hi >= lo ? std::size_t(hi - lo + 1) : 0, T{});
    }
    void Clear() { Resize(0, -1); }

    T& operator[](int i)
    {
        assert(InRange(i));
        return data_[std::size_t(i - lo_)];
    }
    const T& operator[](int i) const
    {
        assert(InRange(i));
        return data_[std::size_t(i - lo_)];
    }
    bool InRange(int i) const { return i >= lo_ && i <= hi_; }
    // The value at i, or `outside` for an index beyond the bounds (a code
    // outside a table reads as never set).
    T At(int i, T outside = T{}) const { return InRange(i) ? (*this)[i] : outside; }
    int Lo() const { return lo_; }
    int Hi() const { return hi_; }
    bool Empty() const { return data_.empty(); }
    std::size_t Size() const { return data_.size(); }
    bool operator==(const Array1&) const = default;

private:
    int lo_ = 0, hi_ = -1;
    std::vector<T> data_;
};

template <class T>
class Array2 {
public:
    Array2() = default;
    Array2(int lo1, int hi1, int lo2, int hi2) { Resize(lo1, hi1, lo2, hi2); }

    // Discards the contents: every element starts value-initialised (zero).
    void Resize(int lo1, int hi1, int lo2, int hi2)
    {
        lo1_ = lo1;
        hi1_ = hi1;
        lo2_ = lo2;
        hi2_ = hi2;
        n1_ = hi1 >= lo1 ? hi1 - lo1 + 1 : 0;
        const std::size_t n2 = hi2 >= lo2 ? std::size_t(hi2 - lo2 + 1) : 0;
        data_.assign(std::size_t(n1_) * n2, T{});
    }
    void Clear() { Resize(0, -1, 0, -1); }

    T& operator()(int i, int j)
    {
        assert(InRange(i, j));
        return data_[Index(i, j)];
    }
    const T& operator()(int i, int j) const
    {
        assert(InRange(i, j));
        return data_[Index(i, j)];
    }
    bool InRange(int i, int j) const { return i >= lo1_ && i <= hi1_ && j >= lo2_ && j <= hi2_; }
    // The value at (i, j), or `outside` for indices beyond the bounds.
    T At(int i, int j, T outside = T{}) const { return InRange(i, j) ? (*this)(i, j) : outside; }

    int Lo1() const { return lo1_; }
    int Hi1() const { return hi1_; }
    int Lo2() const { return lo2_; }
    int Hi2() const { return hi2_; }
    bool Empty() const { return data_.empty(); }

private:
    // The second index is the outer one, so the values of one item (j = 0..6
    // of element e) lie together.
    std::size_t Index(int i, int j) const { return std::size_t(j - lo2_) * n1_ + std::size_t(i - lo1_); }

    int lo1_ = 0, hi1_ = -1, lo2_ = 0, hi2_ = -1;
    int n1_ = 0;
    std::vector<T> data_;
};

}  // namespace common
