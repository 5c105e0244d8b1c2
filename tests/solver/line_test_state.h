// One two-node line element, couple or bend at processing position 1 for the
// direct tests of the element routines, with a previous-pass store and a
// member-force file in a temporary folder.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/records.h"
#include "solver/elements/element_state.h"
#include "tests/common/temp_folder.h"

namespace line_testing {

using solver::ElementRecord;
using solver::ElementState;

// Node positions 1..3; the element at position 1 joins nodes 1 and 2 with
// node 3 in its third slot. `element` is its number (above NE: a couple).
inline ElementState OneElement(const std::vector<std::array<float, 3>>& nodes, std::int32_t element = 1,
                               std::int32_t ne = 1)
{
    ElementState s;
    s.NNODE = std::int32_t(nodes.size());
    s.NE = ne;
    s.NELEM = std::max(element, ne);
    s.ELORD.Resize(s.NELEM, 2);
    s.ELORD(1, 2) = element;
    s.ELORD(element, 1) = 1;
    s.ELNODE.Resize(s.NELEM, 10);
    s.ELNODE(1, 1) = 1;
    s.ELNODE(1, 2) = -2;  // a last-appearance mark: the routines use the absolute value
    s.ELNODE(1, 3) = nodes.size() > 2 ? 3 : 0;
    s.ELCASV.Resize(s.NELEM, 3);
    s.ELUNST.Resize(s.NELEM);
    s.XYZ.Resize(s.NNODE, 3);
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        for (int k = 0; k < 3; ++k) {
            s.XYZ(int(n + 1), k + 1) = nodes[n][std::size_t(k)];
        }
    }
    s.ELEMNO = element;
    return s;
}

// The .XDAT10 store of a previous pass with the given displacements of nodes
// 1 and 2, and an empty member-force file.
struct PreviousPass {
    testing_support::TempFolder tmp;
    common::RecordFile xdat10{tmp / "M.XDAT10", 48, common::OpenMode::ReadWrite};
    common::RecordFile raf{tmp / "M.RAF1", 24, common::OpenMode::ReadWrite};
    PreviousPass(const std::array<double, 6>& u1, const std::array<double, 6>& u2)
    {
        for (int n = 1; n <= 2; ++n) {
            std::vector<std::uint8_t> rec;
            common::RecordWriter w(rec);
            for (double v : n == 1 ? u1 : u2) {
                w.F64(v);
            }
            xdat10.Write(n, rec);
        }
    }
    void Attach(ElementState& s)
    {
        s.XDAT10 = &xdat10;
        s.RAF = &raf;
        s.IFORCE = 1;
    }
    std::array<double, 3> Raf(int element) const
    {
        const std::vector<std::uint8_t> rec = raf.Read(element);
        common::RecordReader in(rec);
        return {in.F64(), in.F64(), in.F64()};
    }
};

// The 12 x 12 of ESTIF as rows.
inline std::array<std::array<double, 12>, 12> Matrix(const ElementState& s)
{
    std::array<std::array<double, 12>, 12> m{};
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) {
            m[std::size_t(i)][std::size_t(j)] = s.ESTIF(i + 1, j + 1);
        }
    }
    return m;
}

}  // namespace line_testing
