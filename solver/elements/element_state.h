// The state that the element routines of the solver share with the frontal
// assembly: the element matrix ESTIF, the element tables that the driver fills
// from the model files, the run switches, the two 48-byte element records and
// the work areas that the routines of one element hand to each other.
//
// One ElementState lives for the whole run inside the driver's state; the
// routines take it by reference and are not re-entrant.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/records.h"

namespace solver {

class SequentialFile;

// A one-dimensional table with indices 1..n.
template <class T>
class Table1 {
public:
    Table1() = default;
    explicit Table1(int n) { Resize(n); }
    // Discards the contents; every entry starts at zero.
    void Resize(int n) { data_.assign(n > 0 ? std::size_t(n) : 0, T{}); }
    // Adds zero entries up to n, keeping the contents.
    void Grow(int n)
    {
        if (n > Size()) {
            data_.resize(std::size_t(n), T{});
        }
    }
    T& operator()(int i) { return data_[std::size_t(i - 1)]; }
    const T& operator()(int i) const { return data_[std::size_t(i - 1)]; }
    int Size() const { return int(data_.size()); }
    T* Data() { return data_.data(); }
    const T* Data() const { return data_.data(); }
    void Fill(T v) { std::fill(data_.begin(), data_.end(), v); }

private:
    std::vector<T> data_;
};

// A two-dimensional table with indices (1..rows, 1..cols); the values of one
// row (one element, node or restraint entry) lie side by side.
template <class T>
class Table2 {
public:
    Table2() = default;
    Table2(int rows, int cols) { Resize(rows, cols); }
    // Discards the contents; every entry starts at zero.
    void Resize(int rows, int cols)
    {
        rows_ = rows > 0 ? rows : 0;
        cols_ = cols > 0 ? cols : 0;
        data_.assign(std::size_t(rows_) * std::size_t(cols_), T{});
    }
    // Adds zero rows up to `rows`, keeping the contents.
    void GrowRows(int rows)
    {
        if (rows > rows_) {
            rows_ = rows;
            data_.resize(std::size_t(rows_) * std::size_t(cols_), T{});
        }
    }
    T& operator()(int r, int c) { return data_[Index(r, c)]; }
    const T& operator()(int r, int c) const { return data_[Index(r, c)]; }
    T* Row(int r) { return data_.data() + Index(r, 1); }
    const T* Row(int r) const { return data_.data() + Index(r, 1); }
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    void Fill(T v) { std::fill(data_.begin(), data_.end(), v); }

private:
    std::size_t Index(int r, int c) const
    {
        return std::size_t(r - 1) * std::size_t(cols_) + std::size_t(c - 1);
    }
    int rows_ = 0;
    int cols_ = 0;
    std::vector<T> data_;
};

// Largest order of an element matrix: 10 node slots of 6 freedoms.
inline constexpr int kMaxElementFreedoms = 60;
// Node slots of an element in ELNODE.
inline constexpr int kMaxElementNodes = 10;

// ESTIF: the element matrix, 60 x 60 doubles stored column by column; entry
// (i, j) with 1-based i, j. Element freedom (a - 1) x NDOF + k belongs to node
// slot a and freedom k.
class ElementMatrix {
public:
    double& operator()(int i, int j) { return a_[Index(i, j)]; }
    double operator()(int i, int j) const { return a_[Index(i, j)]; }
    // Zeroes rows and columns 1..n.
    void Clear(int n);
    const double* Data() const { return a_.data(); }

private:
    static std::size_t Index(int i, int j)
    {
        return std::size_t(j - 1) * kMaxElementFreedoms + std::size_t(i - 1);
    }
    std::array<double, kMaxElementFreedoms * kMaxElementFreedoms> a_{};
};

// One 48-byte record of .XE1 or .XE2 (packed little-endian). Offsets are
// byte offsets from 0, as the record layouts give them.
inline constexpr std::size_t kElementRecordBytes = 48;

class ElementRecord {
public:
    ElementRecord() = default;
    // The first 48 bytes of `bytes`; a shorter span is padded with zeros.
    explicit ElementRecord(std::span<const std::uint8_t> bytes);
    float Single(std::size_t offset) const;
    std::int16_t Integer(std::size_t offset) const;
    void SetSingle(std::size_t offset, float v);
    void SetInteger(std::size_t offset, std::int16_t v);
    const std::array<std::uint8_t, kElementRecordBytes>& Bytes() const { return b_; }

private:
    static void NeedField(std::size_t offset, std::size_t size);
    std::array<std::uint8_t, kElementRecordBytes> b_{};
};

// T(i, j) of a continuum element's axis record (.XE1 words 2-10): component
// j, in global axes, of local axis i (word 1 + i + 3 (j - 1)).
inline double ElementAxis(const ElementRecord& xe1, int i, int j)
{
    return double(xe1.Single(std::size_t(4 * (i + 3 * (j - 1)))));
}

// ACCVEC, the case vector of seven singles with indices 1..7: 1-3 the case
// acceleration, 4-5 a pipe bend's two case values, 5-7 the load totals.
class CaseVector {
public:
    float& operator()(int i) { return v_[std::size_t(i - 1)]; }
    float operator()(int i) const { return v_[std::size_t(i - 1)]; }

private:
    std::array<float, 7> v_{};
};

// Node co-ordinates of one element in its own plane or in global axes: three
// doubles per node, node n in column n (1..10).
class ElementCoords {
public:
    double& operator()(int k, int n) { return c_[std::size_t(n - 1) * 3 + std::size_t(k - 1)]; }
    double operator()(int k, int n) const { return c_[std::size_t(n - 1) * 3 + std::size_t(k - 1)]; }

private:
    std::array<double, 3 * kMaxElementNodes> c_{};
};

// The element stress table: 10 node rows by 24 columns of doubles.
class ElementStresses {
public:
    double& operator()(int row, int col) { return s_[std::size_t(col - 1) * 10 + std::size_t(row - 1)]; }
    double operator()(int row, int col) const { return s_[std::size_t(col - 1) * 10 + std::size_t(row - 1)]; }

private:
    std::array<double, 10 * 24> s_{};
};

// The element displacement array of the stress recovery: six values per
// node slot (u, v, w, theta-x, theta-y, theta-z), in element axes for
// shells and membranes; slot 9 serves a centre node of the bending routines.
inline constexpr int kDisplacementSlots = 9;

class ElementDisplacements {
public:
    double& operator()(int k, int slot) { return u_[std::size_t(slot - 1) * 6 + std::size_t(k - 1)]; }
    double operator()(int k, int slot) const { return u_[std::size_t(slot - 1) * 6 + std::size_t(k - 1)]; }
    void Clear() { u_.fill(0.0); }

private:
    std::array<double, 6 * kDisplacementSlots> u_{};
};

// "props" of the surface routines: thickness, modulus and Poisson's ratio of
// the element's .XE2 record (bytes 4, 8 and 12).
struct SurfaceProps {
    float Thickness = 0;
    float Modulus = 0;
    float Poisson = 0;
};

struct ElementState {
    // ---- counts of the run (set once by the model input) ----
    std::int32_t NNODE = 0;    // nodes
    std::int32_t NELEM = 0;    // elements and couples
    std::int32_t NE = 0;       // elements without couples; numbers above NE are couples
    std::int32_t NDOF = 6;     // freedoms per node: 6, or 3 in an all-solid model
    std::int32_t NDOFN = 6;    // copy of NDOF
    std::int32_t MAXNN = 2;    // largest node count of any element, at least 2 (the driver's NELNOD)
    std::int32_t NEVMAX = 12;  // MAXNN x NDOF, at most 60: order of every element matrix (NELDOF)

    // ---- element tables ----
    Table2<std::int32_t> ELORD;   // (NELEM, 2): (p, 2) element at position p; (e, 1) position of e
    Table2<std::int32_t> ELNODE;  // (NELEM, 10) by position; last appearances negated during a pass
    Table1<std::int16_t> ELCODE;  // (NELEM) type code by element number
    Table1<std::int16_t> ELCONT;  // (NELEM) 0 line element or couple, 1 or -1 continuum element
    Table2<float> ELCASV;         // (NELEM, 3) case values by element number
    // (NELEM) the share of ELCASV(e, 3) that no end load of the case carries
    // (its ESTR records): the reactions take the force it gives the member
    Table1<float> ELUNST;
    // The tension-only or compression-only members (element numbers, sorted)
    // that this pass takes as taut although their axial force of the pass
    // before has the wrong sign: set by the driver when leaving out every
    // slack member at once would leave a mechanism.
    std::vector<std::int32_t> KeptTaut;
    // The taut members (element numbers, sorted) that a pass leaves out as
    // if slack: set by the driver to find whether a node of a solved case is
    // held by members that carry no force alone.
    std::vector<std::int32_t> HeldOut;
    // The share of its EA that a member in HeldOut keeps for the pass: 0,
    // but for the passes that search the set of taut members one member at
    // a time, which give the members they leave slack a small share so that
    // none of them is a mechanism.
    float HeldOutShare = 0.0f;
    Table2<float> XYZ;  // (NNODE, 3) global node co-ordinates

    // ---- element being formed ----
    ElementMatrix ESTIF;
    std::int32_t ELEMNO = 0;  // number of the element whose routines run

    // ---- run switches ----
    std::int16_t SOFTSP = 0;  // soft springs on zero line-element diagonals (ANAL.CNT line 3)
    bool PinJointed = false;  // a pin-jointed run: every member pinned at both ends (ANAL.CNT line 7)
    std::int16_t IFORCE = 0;  // 1 while the member-force file of a P-delta case is written
    // A pass of a P-delta run formed without the geometric stiffness of the
    // axial forces (the members slack, kept taut or held out as set): set by
    // the driver to find what the elastic stiffness alone holds.
    bool ElasticOnly = false;

    // ---- files the routines use (owned by the driver; null when not open) ----
    common::RecordFile* XDAT10 = nullptr;  // previous-pass displacements, NDOF doubles per node
    common::RecordFile* RAF = nullptr;     // member-force file, 24-byte records by element number
    SequentialFile* T9 = nullptr;          // condensation records of the continuum routines

    // ---- the solution of the case (set by the case loop for the member-force
    // and result stage): NDOF values per node, node n's freedom k at
    // SOLN[NDOF (n - 1) + k - 1]; empty before the first solution ----
    std::span<const double> SOLN;

    // ---- work areas the routines of one element hand to each other ----
    ElementCoords ELCOORD;
    ElementDisplacements ELDISPL;
    std::array<double, kMaxElementNodes> AREASHR{};
    ElementStresses ELSTRS;
    // The result area of BENDST: mode 1 leaves the bend's twelve equivalent
    // nodal loads here, mode 3 its end-load vector (end 1 freedoms 1-6, then
    // end 2), in the units of the element's forces.
    std::array<double, 12> BENDRES{};
};

// Whether the assembly forms and assembles processing position p: every
// couple, every continuum element, and every line element whose two end
// slots hold two different nodes. The stress recovery and the load steps
// pass over the same positions.
bool TakesPart(const ElementState& s, int p);

// The first six displacements of node n from the previous-pass store .XDAT10
// (record n of NDOF doubles); zeros when the store is not open.
std::array<double, 6> PreviousDisplacements(const ElementState& s, int node);

}  // namespace solver
