// The straight beam BEAM: axes, stiffness terms, offsets, soft springs, the
// tension/compression-only loss of EA and the P-delta terms with the
// member-force record.
#include <gtest/gtest.h>

#include <cmath>

#include "common/records.h"
#include "solver/elements/beam.h"
#include "solver/elements/element_frame.h"
#include "tests/common/temp_folder.h"

namespace {

using solver::ElementRecord;
using solver::ElementState;

// Checks the 12 x 12 global stiffness that solver::BEAM leaves in ESTIF against hand-worked beam
// values. A Member holds the properties in plain form, Xe1 and Xe2 pack it into the two
// byte-addressed element records, and OneBeam::Form clears ESTIF and runs BEAM on them. Rows and
// columns count from 1: 1-6 are the three displacements and three rotations of node 1, 7-12 those
// of node 2. Tests that need an earlier pass attach a StretchedPass to the state first, since the
// axial force comes from its stored displacements.
struct Member {
    float len = 2;
    std::array<float, 3> cos{1, 0, 0};
    float angle = 0;
    std::int16_t offsetCode = 0;
    std::array<float, 6> offsets{};
    std::int16_t kind = 0;
    float ea = 0, eiy = 0, eiz = 0, gj = 0;
};

ElementRecord Xe1(const Member& m)
{
    ElementRecord r;
    r.SetSingle(0, m.len);
    r.SetSingle(4, m.cos[0]);
    r.SetSingle(8, m.cos[1]);
    r.SetSingle(12, m.cos[2]);
    r.SetSingle(16, m.angle);
    r.SetInteger(22, m.offsetCode);
    // Six singles fill bytes 24 to 47. The first three are the offset vector of end 1, as the
    // end-offset test relies on.
    for (int i = 0; i < 6; ++i) {
        r.SetSingle(std::size_t(24 + 4 * i), m.offsets[std::size_t(i)]);
    }
    return r;
}

ElementRecord Xe2(const Member& m)
{
    ElementRecord r;
    r.SetInteger(0, 1);
    r.SetInteger(2, m.kind);
    r.SetSingle(4, m.ea);
    r.SetSingle(8, m.eiy);
    r.SetSingle(12, m.eiz);
    r.SetSingle(16, m.gj);
    return r;
}

// One beam between nodes 1 and 2 at position 1.
struct OneBeam {
    ElementState s;
    OneBeam()
    {
        s.NNODE = 2;
        s.NELEM = s.NE = 1;
        s.ELORD.Resize(1, 2);
        s.ELORD(1, 1) = s.ELORD(1, 2) = 1;
        s.ELNODE.Resize(1, 10);
        s.ELNODE(1, 1) = 1;
        s.ELNODE(1, 2) = -2;  // a last-appearance mark: the element uses the absolute value
        s.ELCASV.Resize(1, 3);
        s.ELUNST.Resize(1);
    }
    // The state outlives the call, so settings such as SOFTSP or XDAT10 carry over to the next
    // Form, while the stiffness starts again from zero. The records are packed anew each time, so
    // a test can change one property and form again.
    void Form(const Member& m, std::int32_t iter = 0, std::int32_t tconly = 0, std::int32_t pdelta = 0)
    {
        s.ESTIF.Clear(12);
        solver::BEAM(s, 1, Xe1(m), Xe2(m), iter, tconly, pdelta, 0);
    }
};

// Each row of the rotation is one member axis in global components. At angle 0 the local y of a
// horizontal member is global Y. A member along Y cannot use that direction, so its local z is
// global Z instead. An angle of 90 turns y to where z was, and z to minus y.
TEST(Beam, AxesOfHorizontalAndVerticalMembers)
{
    struct Row {
        std::array<float, 3> cos;
        float angle;
        std::array<std::array<float, 3>, 3> axes;
    };
    const float c45 = std::sqrt(0.5f);
    const Row rows[] = {
        {{1, 0, 0}, 0, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        {{0, 1, 0}, 0, {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}},
        {{0, -1, 0}, 0, {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}},
        {{1, 0, 0}, 90, {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}},
        {{c45, 0, c45}, 0, {{{c45, 0, c45}, {0, 1, 0}, {-c45, 0, c45}}}},
    };
    for (const Row& row : rows) {
        Member m;
        m.cos = row.cos;
        m.angle = row.angle;
        const auto r = solver::BeamRotation(Xe1(m));
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                EXPECT_NEAR(r[std::size_t(i)][std::size_t(j)], row.axes[std::size_t(i)][std::size_t(j)], 1e-6)
                    << "cos " << row.cos[0] << "," << row.cos[1] << "," << row.cos[2] << " angle "
                    << row.angle << " row " << i << " col " << j;
            }
        }
    }
}

TEST(Beam, AxialMemberAndSoftSprings)
{
    OneBeam b;
    Member m;
    m.ea = 12;
    b.Form(m);
    // EA / L = 12 / 2 = 6, exact in binary, so equality can be asked for.
    EXPECT_EQ(b.s.ESTIF(1, 1), 6.0);
    EXPECT_EQ(b.s.ESTIF(7, 7), 6.0);
    EXPECT_EQ(b.s.ESTIF(1, 7), -6.0);
    for (int i : {2, 3, 4, 5, 6, 8, 9, 10, 11, 12}) {
        EXPECT_EQ(b.s.ESTIF(i, i), 0.0) << i;
    }
    b.s.SOFTSP = 1;
    b.Form(m);
    // A double tells 6 + 1e-10 from 6, so this equality shows that a direction with stiffness of
    // its own gets no spring.
    EXPECT_EQ(b.s.ESTIF(1, 1), 6.0);
    for (int i : {2, 3, 4, 5, 6, 8, 9, 10, 11, 12}) {
        // The double value of the single-precision 1e-10.
        EXPECT_EQ(b.s.ESTIF(i, i), 1.000000013351432e-10) << i;
    }
}

TEST(Beam, BendingTermsAreThoseOfAClampedMember)
{
    OneBeam b;
    Member m;
    m.len = 1;
    m.eiz = 1;
    b.Form(m);
    // With EI = L = 1 the terms 12EI/L^3, 6EI/L^2, 4EI/L and 2EI/L are the bare coefficients.
    EXPECT_NEAR(b.s.ESTIF(2, 2), 12.0, 1e-9);
    EXPECT_NEAR(b.s.ESTIF(2, 6), 6.0, 1e-9);
    EXPECT_NEAR(b.s.ESTIF(6, 6), 4.0, 1e-9);
    EXPECT_NEAR(b.s.ESTIF(6, 12), 2.0, 1e-9);
    EXPECT_NEAR(b.s.ESTIF(8, 12), -6.0, 1e-9);
    // x-z plane: the rotation about y turns the other way.
    m.eiz = 0;
    m.eiy = 1;
    b.Form(m);
    EXPECT_NEAR(b.s.ESTIF(3, 3), 12.0, 1e-9);
    EXPECT_NEAR(b.s.ESTIF(3, 5), -6.0, 1e-9);
    EXPECT_NEAR(b.s.ESTIF(5, 11), 2.0, 1e-9);
}

TEST(Beam, StiffnessIsSymmetricInAnyOrientation)
{
    OneBeam b;
    Member m;
    const float d = std::sqrt(1.0f + 4.0f + 9.0f);
    // Divided by the root of 14 to give direction cosines of unit length.
    m.cos = {1 / d, -2 / d, 3 / d};
    m.len = 3.7f;
    m.angle = 33;
    m.ea = 1000;
    m.eiy = 70;
    m.eiz = 90;
    m.gj = 40;
    m.offsetCode = 3;
    m.offsets = {0.1f, -0.2f, 0.05f, 0, 0.3f, -0.1f};
    b.Form(m);
    double largest = 0;
    for (int i = 1; i <= 12; ++i) {
        // The largest diagonal term scales the tolerance, as rounding grows with the size of the
        // terms.
        largest = std::max(largest, std::fabs(b.s.ESTIF(i, i)));
    }
    for (int i = 1; i <= 12; ++i) {
        for (int j = 1; j < i; ++j) {
            EXPECT_NEAR(b.s.ESTIF(i, j), b.s.ESTIF(j, i), 1e-13 * largest) << i << "," << j;
        }
    }
}

TEST(Beam, EndOffsetCouplesTheAxialForceWithTheNodeRotation)
{
    // d1 = (0, 0.5, 0): u_end = u + 0.5 theta-z, so an axial end force F
    // reaches node 1 as F and the moment +0.5 F about z.
    OneBeam b;
    Member m;
    m.ea = 4;
    m.offsetCode = 1;
    m.offsets = {0, 0.5f, 0, 0, 0, 0};
    b.Form(m);
    // EA / L = 4 / 2 = 2. The arm of 0.5 enters once in (1, 6), giving 1, and twice in (6, 6),
    // giving 0.5.
    EXPECT_EQ(b.s.ESTIF(1, 1), 2.0);
    EXPECT_EQ(b.s.ESTIF(1, 6), 1.0);
    EXPECT_EQ(b.s.ESTIF(6, 6), 0.5);
    EXPECT_EQ(b.s.ESTIF(6, 7), -1.0);
    EXPECT_EQ(b.s.ESTIF(7, 7), 2.0);
}

// A previous-pass store with node 2 moved along x by `stretch`.
struct StretchedPass {
    // Declared before the files because members are built in order and destroyed in reverse: the
    // folder exists before they open and outlasts them.
    testing_support::TempFolder tmp;
    // 48 bytes hold the six doubles of one node, and the record number is the node number.
    common::RecordFile xdat10{tmp / "M.XDAT10", 48, common::OpenMode::ReadWrite};
    common::RecordFile raf{tmp / "M.RAF1", 24, common::OpenMode::ReadWrite};
    explicit StretchedPass(double stretch)
    {
        for (int n = 1; n <= 2; ++n) {
            std::vector<std::uint8_t> rec;
            common::RecordWriter w(rec);
            for (int k = 0; k < 6; ++k) {
                w.F64(n == 2 && k == 0 ? stretch : 0.0);
            }
            xdat10.Write(n, rec);
        }
    }
};

TEST(Beam, SlackMembersLoseTheirAxialStiffnessForThePass)
{
    struct Row {
        std::int16_t kind;
        double stretch;
        bool axial;
    };
    // 11 tension only, 10 compression only, other kinds ordinary.
    for (const Row& row : {Row{11, -0.01, false}, Row{11, 0.01, true}, Row{10, 0.01, false},
                           Row{10, -0.01, true}, Row{0, -0.01, true}}) {
        StretchedPass pass(row.stretch);
        OneBeam b;
        b.s.XDAT10 = &pass.xdat10;
        Member m;
        m.ea = 12;
        m.eiz = 1;
        m.kind = row.kind;
        b.Form(m, 2, 1, 0);
        EXPECT_EQ(b.s.ESTIF(1, 1), row.axial ? 6.0 : 0.0) << row.kind << " " << row.stretch;
        // Only EA is dropped: 12 EIz / L^3 = 12 / 8 = 1.5 remains.
        EXPECT_GT(b.s.ESTIF(2, 2), 0.0) << "bending stays";
        // In the first pass no displacement is known: EA stays.
        b.Form(m, 1, 1, 0);
        EXPECT_EQ(b.s.ESTIF(1, 1), 6.0);
    }
}

TEST(Beam, PDeltaTermsAndTheMemberForceRecord)
{
    // N = delta EA / L - EA eps0 = 0.01 x 100 / 2 - 100 x 0.001 = 0.4.
    StretchedPass pass(0.01);
    OneBeam b;
    b.s.XDAT10 = &pass.xdat10;
    b.s.RAF = &pass.raf;
    b.s.IFORCE = 1;
    b.s.ELCASV(1, 3) = 0.001f;
    Member m;
    m.ea = 100;
    m.eiz = 1;
    // The linear baseline: pdelta is 0, so the attached displacements add nothing to it.
    b.Form(m);
    const double linear22 = b.s.ESTIF(2, 2);
    const double linear55 = b.s.ESTIF(5, 5);
    b.Form(m, 2, 0, 1);
    // The strain product stays in single precision: 0.001f is off from 0.001 by about 5e-11, which
    // times 100 exceeds the 1e-12 tolerance.
    const double n = 0.01 * 100 / 2 - double(100 * 0.001f);
    // 6N / 5L = 2.4 / 10 = 0.24 on the shear term. The rotation term below gains 2NL / 15, about
    // 0.107.
    EXPECT_NEAR(b.s.ESTIF(2, 2) - linear22, 6 * n / (5 * 2), 1e-12);
    EXPECT_NEAR(b.s.ESTIF(5, 5) - linear55, 2 * n * 2 / 15, 1e-12);
    EXPECT_NEAR(b.s.ESTIF(2, 6), b.s.ESTIF(6, 2), 1e-15);

    const std::vector<std::uint8_t> rec = pass.raf.Read(1);
    common::RecordReader in(rec);
    for (int i = 0; i < 3; ++i) {
        // The record holds three doubles, each the axial force with its sign turned: a tension of
        // 0.4 is stored as -0.4.
        EXPECT_NEAR(in.F64(), -n, 1e-12);
    }

    // The first pass of a P-delta case knows no displacement: N = 0.
    b.Form(m, 1, 0, 1);
    // Exact equality, although the strain and the stretch are still set: neither enters N in the
    // first pass.
    EXPECT_EQ(b.s.ESTIF(2, 2), linear22);
    const std::vector<std::uint8_t> again = pass.raf.Read(1);
    common::RecordReader first(again);
    EXPECT_EQ(first.F64(), 0.0);
}

}  // namespace
