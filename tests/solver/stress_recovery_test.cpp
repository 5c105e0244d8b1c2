// The stress recovery driver STRESS: which surface routines an element
// receives (watched through a recording routine table), the surface stresses,
// foundation term and membrane forces it forms from their results, the
// solids' initial-stress records, the elements it passes over, and the
// condensation groups of .~T9 that every reader checks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/records.h"
#include "solver/elements/condensation_records.h"
#include "solver/elements/sequential_file.h"
#include "solver/recovery/stress_recovery.h"
#include "tests/common/temp_folder.h"
#include "tests/solver/call_log.h"

namespace {

using namespace solver;

using call_log::Note;

// Recording stand-ins that leave known numbers: STPREP gives node k the
// local w = 0.001 k; the in-plane routines S(k, c) = 10 k + c for columns
// 1..6 (and 999 in columns 9, 11, 12, which a thin triangle must clear); the
// bending routines S(k, c) = 100 k + c for columns 7..12; SIGST3 the moments
// M(r, k) = 1000 r + k.
StressRoutines Recorder()
{
    // The numbers left by these routines encode node and column, so a value in the output file
    // shows which entry of S it came from. The routines also log their calls in order, which lets
    // one string describe the whole path through STRESS.
    StressRoutines r;
    r.STPREP = [](ElementState& s, int, int mode, ElementCoords&, int n, const ElementRecord&) {
        Note("STPREP" + std::to_string(mode));
        for (int k = 1; k <= n; ++k) {
            // The third displacement component is what the foundation term uses. With modulus
            // 2000, node 3 gets a contact pressure of 2000 x 0.003 = 6.
            s.ELDISPL(3, k) = 0.001 * k;
        }
    };
    // It logs the mode and leaves the stresses alone, so a thermal element keeps the numbers of
    // the surface routines.
    r.STTEMP = [](ElementState&, SequentialFile&, ElementStresses&, int, int mode, double) {
        Note("STTEMP" + std::to_string(mode));
    };
// These five routines share one signature and differ here by the logged name alone. The state
// digit is appended without a separator, so "SIGMT20" in the expected strings is SIGMT2 with state
// 0, and "SIGQM61" is SIGQM6 with state 1.
#define KESTRAV_IN_PLANE(NAME)                                                                          \
    [](ElementState&, int, ElementCoords&, int n, const SurfaceProps&, const ElementRecord&, int state, \
       ElementStresses& S) {                                                                            \
        Note(std::string(NAME) + std::to_string(state));                                                \
        for (int k = 1; k <= n; ++k) {                                                                  \
            for (int c = 1; c <= 6; ++c) {                                                              \
                S(k, c) = 10 * k + c;                                                                   \
            }                                                                                           \
            S(k, 9) = S(k, 11) = S(k, 12) = 999;                                                        \
        }                                                                                               \
    }
    r.SIGMBQ = KESTRAV_IN_PLANE("SIGMBQ");
    r.SIGQM6 = KESTRAV_IN_PLANE("SIGQM6");
    r.SIGMQ3 = KESTRAV_IN_PLANE("SIGMQ3");
    r.SIGMT2 = KESTRAV_IN_PLANE("SIGMT2");
    r.SIGMBT = KESTRAV_IN_PLANE("SIGMBT");
#undef KESTRAV_IN_PLANE
// The bending routines run after the in-plane ones and write columns 7 to 12, which replaces the
// 999 left in columns 9, 11 and 12. Columns 1 to 6 stay untouched.
#define KESTRAV_BENDING(NAME)                                                                \
    [](ElementState&, int, ElementCoords&, int n, const SurfaceProps&, const ElementRecord&, \
       ElementStresses& S) {                                                                 \
        Note(NAME);                                                                          \
        for (int k = 1; k <= n; ++k) {                                                       \
            for (int c = 7; c <= 12; ++c) {                                                  \
                S(k, c) = 100 * k + c;                                                       \
            }                                                                                \
        }                                                                                    \
    }
    r.SIGPLQ = KESTRAV_BENDING("SIGPLQ");
    r.SIGBQ4 = KESTRAV_BENDING("SIGBQ4");
    r.SIGPLT = KESTRAV_BENDING("SIGPLT");
#undef KESTRAV_BENDING
    r.SIGST3 = [](ElementState&, ElementCoords&, const Elasticity& D, Fixed2<3, 3>& M) {
        Note(D(1, 1) > 0 && D(4, 4) > 0 ? "SIGST3" : "SIGST3 without the plate D");
        for (int row = 1; row <= 3; ++row) {
            // This routine returns moments by row and node in M and not in S, so the driver itself
            // must move them into the stress columns. M(2, 3) = 2003 is row 2 at node 3.
            for (int k = 1; k <= 3; ++k) {
                M(row, k) = 1000 * row + k;
            }
        }
    };
    r.SHELL52 = [](ElementState&, int mode, int, ElementCoords&, int n, const SurfaceProps&, double&,
                   ElementStresses& S) {
        Note("SHELL52-" + std::to_string(mode));
        for (int k = 1; k <= n; ++k) {
            for (int c = 7; c <= 12; ++c) {
                S(k, c) = 100 * k + c;
            }
        }
    };
    return r;
}

// One element per processing position; nodes on a unit grid.
struct Element {
    int type = 50;
    int nodes = 4;
    int option = 0;
    float thickness = 0.3f;
    std::int16_t cont = 1;  // ELCONT: 1, or -1 for a thermal element
    float foundation = 0;
    bool passedOver = false;  // first two node slots one node (a repeated node)
};

// Holds everything STRESS reads: an element state filled by hand, the record files and the two
// sequential files. The state points at the member t9, so an object of this type must stay where
// it was built. The folder is declared first and is therefore destroyed last, after the files
// inside it are closed.
struct Recovery {
    testing_support::TempFolder tmp;
    ElementState s;
    common::RecordFile xe1, xe2, raf;
    SequentialFile tt, t9;
    std::vector<double> solution;

    explicit Recovery(const std::vector<Element>& elements, int nodes = 10)
    {
        const int n = int(elements.size());
        s.NNODE = nodes;
        s.NELEM = s.NE = n;
        s.NDOF = s.NDOFN = 6;
        s.MAXNN = 10;
        // Ten nodes with six freedoms each give the 60 element variables.
        s.NEVMAX = 60;
        s.ELORD.Resize(n, 2);
        s.ELNODE.Resize(n, 10);
        s.ELCODE.Resize(n);
        s.ELCONT.Resize(n);
        s.XYZ.Resize(nodes, 3);
        for (int k = 1; k <= nodes; ++k) {
            // Node 4 lands on (1, 1, 0) and node 5 on (2, 1, 1). The recording routines do not
            // look at coordinates; the tests that run the real solid routines put a proper shape
            // in place first.
            s.XYZ(k, 1) = float(k % 3);
            s.XYZ(k, 2) = float(k / 3);
            s.XYZ(k, 3) = float(k % 2);
        }
        xe1 = common::RecordFile(tmp.Path() / "m.XE1", 48, common::OpenMode::Truncate);
        xe2 = common::RecordFile(tmp.Path() / "m.XE2", 48, common::OpenMode::Truncate);
        raf = common::RecordFile(tmp.Path() / "m.RAF1", 24, common::OpenMode::Truncate);
        for (int e = 1; e <= n; ++e) {
            const Element& el = elements[std::size_t(e - 1)];
            // Both columns of the processing order are the identity, so position e is element e
            // and the records can be written in the same loop.
            s.ELORD(e, 1) = e;
            s.ELORD(e, 2) = e;
            s.ELCODE(e) = std::int16_t(el.type);
            s.ELCONT(e) = el.cont;
            for (int k = 1; k <= el.nodes; ++k) {
                // With passedOver the slots read 1, 1, 3, 4 and so on: the second node is lost and
                // the node count stays the same.
                s.ELNODE(e, k) = el.passedOver && k == 2 ? 1 : k;
            }
            ElementRecord r1, r2;
            // The ones at bytes 4, 20 and 36 are the diagonal of a 3 x 3 direction matrix that
            // starts at byte 4, so local and global axes coincide. The foundation modulus follows
            // the matrix at byte 40.
            r1.SetSingle(4, 1.0f);
            r1.SetSingle(20, 1.0f);
            r1.SetSingle(36, 1.0f);
            r1.SetSingle(40, el.foundation);
            r2.SetInteger(0, std::int16_t(el.type));
            r2.SetInteger(2, std::int16_t(el.nodes));
            r2.SetSingle(4, el.thickness);
            r2.SetSingle(8, 2e5f);
            r2.SetSingle(12, 0.3f);
            r2.SetInteger(20, std::int16_t(el.option));
            xe1.Write(e, r1.Bytes());
            xe2.Write(e, r2.Bytes());
            // A zero record is written for each element beforehand, so an element that receives no
            // membrane forces reads back as zeros and not as a missing record.
            raf.Write(e, std::vector<std::uint8_t>(24, 0));
        }
        solution.assign(std::size_t(nodes) * 6, 0.0);
        s.SOLN = solution;
        tt.OpenFile(tmp.Path() / "m.~TT", SequentialFile::Open::Truncate);
        t9.OpenFile(tmp.Path() / "m.~T9", SequentialFile::Open::Truncate);
        s.T9 = &t9;
    }

    // Runs STRESS; returns the bytes of the stress blocks.
    std::string Run(const StressRoutines& routines)
    {
        // The call log is shared by all the tests of the program, so it is emptied before each
        // run.
        call_log::Calls().clear();
        // Tests write their initial-stress records and condensation groups before calling Run.
        // Without the rewinds STRESS would start reading behind the last one.
        tt.Rewind();
        t9.Rewind();
        const std::filesystem::path out = tmp.Path() / "m.R1";
        {
            ResultStream stream(out, tmp.Path() / "m.~R1");
            STRESS(s, routines, stream, tt, xe1, xe2, s.NELEM, s.NEVMAX);
            stream.Commit();
        }
        return testing_support::TempFolder::Read(out);
    }
};

float SingleAt(const std::string& b, std::size_t offset)
{
    float v;
    // The bytes are copied because a cast pointer into a character buffer would break the aliasing
    // rules and need not be aligned for a float.
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}

std::int16_t IntegerAt(const std::string& b, std::size_t offset)
{
    std::int16_t v;
    std::memcpy(&v, b.data() + offset, 2);
    return v;
}

TEST(StressRecovery, SelectionByTypeNodeCountAndOption)
{
    struct Case {
        int type, nodes, option;
        float thickness;
        std::int16_t cont;
        const char* calls;
    };
    // For types 50 to 53 and 60, four-node elements take SIGQM6 at option 0, SIGMBQ at 1 and 2,
    // and SIGMQ3 from 3 on; three-node ones change from SIGMBT to SIGMT2 at option 3. Eight-node
    // and six-node elements ignore the option. Types 30 and 40 have no drilling routines and stay
    // with SIGMBQ or SIGMBT at option 3. A cont of -1 adds STTEMP at the end, with mode 2 instead
    // of 1 for type 30 of zero thickness.
    const Case cases[] = {
        {50, 8, 0, 0.3f, 1, "STPREP0 SIGMBQ0 SIGPLQ"},
        {53, 8, 3, 0.3f, 1, "STPREP0 SIGMBQ0 SIGPLQ"},
        {50, 4, 0, 0.3f, 1, "STPREP0 SIGQM60 SIGBQ4"},
        {50, 4, 3, 0.3f, 1, "STPREP0 SIGMQ30 SIGBQ4"},
        {53, 4, 2, 0.3f, 1, "STPREP0 SIGMBQ0 SIGBQ4"},
        {50, 3, 0, 0.3f, 1, "STPREP0 SIGMBT0 SIGST3"},
        {50, 3, 3, 0.3f, 1, "STPREP0 SIGMT20 SIGST3"},
        {53, 3, 4, 0.3f, 1, "STPREP0 SIGMT20 SIGST3"},  // drilling triangle from option 3 on
        {50, 6, 3, 0.3f, 1, "STPREP0 SIGMBT0 SIGPLT"},
        {52, 4, 0, 0.3f, 1, "STPREP0 SIGQM60 SHELL52-2"},
        {52, 4, 3, 0.3f, 1, "STPREP0 SIGMQ30 SHELL52-2"},
        {52, 4, 1, 0.3f, -1, "STPREP0 SIGMBQ0 SHELL52-2 STTEMP1"},
        {52, 8, 0, 0.3f, 1, "STPREP0"},
        {51, 8, 1, 0.3f, 1, "STPREP0 SIGMBQ0 SIGPLQ"},
        {51, 4, 0, 0.3f, 1, "STPREP0 SIGQM60 SIGPLQ"},
        {51, 4, 3, 0.3f, 1, "STPREP0 SIGMQ30 SIGPLQ"},
        {51, 3, 3, 0.3f, 1, "STPREP0 SIGMT20 SIGPLT"},
        {51, 3, 1, 0.3f, 1, "STPREP0 SIGMBT0 SIGPLT"},
        {51, 6, 3, 0.3f, -1, "STPREP0 SIGMBT0 SIGPLT STTEMP1"},
        {60, 8, 3, 0.3f, 1, "STPREP0 SIGMBQ0"},
        {60, 4, 0, 0.3f, 1, "STPREP0 SIGQM60"},
        {60, 4, 3, 0.3f, 1, "STPREP0 SIGMQ30"},
        {60, 4, 2, 0.3f, -1, "STPREP0 SIGMBQ0 STTEMP1"},
        {60, 3, 2, 0.3f, 1, "STPREP0 SIGMBT0"},
        {60, 3, 4, 0.3f, 1, "STPREP0 SIGMT20"},
        {60, 6, 3, 0.3f, 1, "STPREP0 SIGMBT0"},
        {30, 8, 0, 0.3f, 1, "STPREP1 SIGMBQ1"},
        {30, 4, 0, 0.3f, 1, "STPREP1 SIGQM61"},
        {30, 4, 3, 0.3f, -1, "STPREP1 SIGMBQ1 STTEMP1"},
        {30, 4, 3, 0.0f, -1, "STPREP1 SIGMBQ1 STTEMP2"},
        {30, 3, 3, 0.3f, 1, "STPREP1 SIGMBT1"},
        {30, 6, 0, 0.3f, 1, "STPREP1 SIGMBT1"},
        {40, 4, 0, 0.3f, -1, "STPREP2 SIGQM62 STTEMP5"},
        {40, 8, 3, 0.3f, 1, "STPREP2 SIGMBQ2"},
        {40, 3, 4, 0.3f, 1, "STPREP2 SIGMBT2"},
        {45, 4, 0, 0.3f, 1, ""},
    };
    for (const Case& c : cases) {
        Element el;
        el.type = c.type;
        el.nodes = c.nodes;
        el.option = c.option;
        el.thickness = c.thickness;
        el.cont = c.cont;
        Recovery rec({el});
        const std::string bytes = rec.Run(Recorder());
        EXPECT_EQ(call_log::Calls(), c.calls)
            << "type " << c.type << " nodes " << c.nodes << " option " << c.option;
        // Types 50 to 53 write six singles for the top and six for the bottom at each node, 48
        // bytes; the others write one set of 24. An eight-node type 50 therefore takes 4 + 8 x 48
        // = 388 bytes. Type 52 with eight nodes calls no surface routine but still writes its
        // block; type 45 writes nothing.
        const std::size_t group = c.type >= 50 && c.type <= 53 ? 48 : 24;
        const std::size_t expected = c.type == 45 ? 0 : 4 + group * std::size_t(c.nodes);
        EXPECT_EQ(bytes.size(), expected) << "type " << c.type << " nodes " << c.nodes;
        if (expected > 0) {
            // A block opens with two 16-bit integers, the element number and the node count.
            EXPECT_EQ(IntegerAt(bytes, 0), 1);
            EXPECT_EQ(IntegerAt(bytes, 2), c.nodes);
        }
    }
}

TEST(StressRecovery, SurfaceStressesFoundationAndMembraneForces)
{
    // Element 1: a 4-node shell on a foundation of modulus -2000 (used in
    // absolute value); element 2: a 3-node thin shell without foundation;
    // element 3: a plate shell, which writes no membrane forces.
    Element quad;
    quad.foundation = -2000;
    Element tri;
    tri.nodes = 3;
    Element plate;
    plate.type = 51;
    Recovery rec({quad, tri, plate});
    // Membrane forces are asked for through IFORCE and need a record file to go to.
    rec.s.IFORCE = 1;
    rec.s.RAF = &rec.raf;
    const std::string b = rec.Run(Recorder());
    // Three blocks of 196, 148 and 196 bytes; the offsets below rest on these sizes.
    ASSERT_EQ(b.size(), std::size_t((4 + 4 * 48) + (4 + 3 * 48) + (4 + 4 * 48)));

    // The thickness is a single in its record, and the exact comparisons need the same rounding.
    // It is widened here from 0.3f, and the bending factor 6/t² is formed in single precision
    // before widening.
    const double t = double(0.3f);
    const double bf = double(6.0f / (0.3f * 0.3f));
    for (int k = 1; k <= 4; ++k) {
        const std::size_t at = 4 + std::size_t(k - 1) * 48;
        auto S = [k](int c) { return c <= 6 ? 10.0 * k + c : 100.0 * k + c; };
        const double sz = 2000 * 0.001 * k;  // the contact pressure replaces column 3
        // Bending terms change sign between the faces, while the transverse shears S(11)/t and
        // S(12)/t are added alike on both. At node 1 the normal stress is 2 + 109 = 111 on top and
        // 2 - 109 = -107 below; the membrane value 13 of column 3 no longer appears.
        const double top[6] = {S(1) + bf * S(7),  S(2) + bf * S(8), sz + S(9),
                               S(4) + bf * S(10), S(5) + S(11) / t, S(6) + S(12) / t};
        const double bottom[6] = {S(1) - bf * S(7),  S(2) - bf * S(8), sz - S(9),
                                  S(4) - bf * S(10), S(5) + S(11) / t, S(6) + S(12) / t};
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(SingleAt(b, at + 4 * std::size_t(c)), float(top[c]))
                << "node " << k << " top " << c + 1;
            EXPECT_EQ(SingleAt(b, at + 24 + 4 * std::size_t(c)), float(bottom[c]))
                << "node " << k << " bottom " << c + 1;
        }
    }
    // The triangle: moments of SIGST3 in columns 7, 8, 10; 9, 11 and 12 zero,
    // so that tau-yz, tau-zx and sigma-z are the membrane values.
    const std::size_t tri0 = 4 + 4 * 48;
    for (int k = 1; k <= 3; ++k) {
        const std::size_t at = tri0 + 4 + std::size_t(k - 1) * 48;
        EXPECT_EQ(SingleAt(b, at), float(10 * k + 1 + bf * (1000 + k)));
        EXPECT_EQ(SingleAt(b, at + 4), float(10 * k + 2 + bf * (2000 + k)));
        // If the 999 in column 9 were not cleared, node 1 would show 13 + 999 = 1012 here instead
        // of 13. The next two shears guard columns 11 and 12 in the same way.
        EXPECT_EQ(SingleAt(b, at + 8), float(10 * k + 3));
        EXPECT_EQ(SingleAt(b, at + 12), float(10 * k + 4 + bf * (3000 + k)));
        EXPECT_EQ(SingleAt(b, at + 16), float(10 * k + 5));
        EXPECT_EQ(SingleAt(b, at + 20), float(10 * k + 6));
        EXPECT_EQ(SingleAt(b, at + 24 + 12), float(10 * k + 4 - bf * (3000 + k)));
    }
    // Membrane forces: t times the means of columns 1, 2 and 4.
    auto raf = [&](int e) {
        const std::vector<std::uint8_t> r = rec.raf.Read(e);
        std::array<double, 3> v;
        std::memcpy(v.data(), r.data(), 24);
        return v;
    };
    // Column 1 holds 11, 21, 31 and 41 at the four nodes, with mean 26; columns 2 and 4 give 27
    // and 29. The triangle has three nodes, so its mean is (11 + 21 + 31)/3 = 21.
    EXPECT_DOUBLE_EQ(raf(1)[0], t * 26.0);
    EXPECT_DOUBLE_EQ(raf(1)[1], t * 27.0);
    EXPECT_DOUBLE_EQ(raf(1)[2], t * 29.0);
    EXPECT_DOUBLE_EQ(raf(2)[0], t * 21.0);
    // The plate shell's record still holds the zeros written when the files were set up.
    EXPECT_EQ(raf(3)[0], 0.0);
    EXPECT_EQ(raf(3)[2], 0.0);
}

TEST(StressRecovery, SolidsTakeTheirInitialStressRecords)
{
    // Zero displacements: the nodal stresses are the records themselves.
    struct Case {
        const char* name;
        int type, nodes, records;
    };
    // The last number is how many initial-stress records the element reads: one for the whole
    // small tetrahedron, four for the ten-node one and eight for the hexahedron.
    const Case cases[] = {
        {"4-node tetrahedron", 71, 4, 1}, {"10-node tetrahedron", 71, 10, 4}, {"hexahedron", 70, 8, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Element el;
        el.type = c.type;
        el.nodes = c.nodes;
        el.option = 2;
        // The value -1 marks a thermal element, which is what makes the driver read the
        // initial-stress records.
        el.cont = -1;
        Recovery rec({el}, 10);
        // Straight-sided unit shapes: the cube in the hexahedron's order, the
        // unit tetrahedron with mid-edge nodes.
        const float hex[8][3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0},
                                 {0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}};
        const float tet[10][3] = {{0, 0, 0},   {1, 0, 0},  {0, 1, 0},  {0, 0, 1},   {.5, 0, 0},
                                  {.5, .5, 0}, {0, .5, 0}, {0, 0, .5}, {.5, 0, .5}, {0, .5, .5}};
        for (int k = 1; k <= c.nodes; ++k) {
            for (int i = 1; i <= 3; ++i) {
                rec.s.XYZ(k, i) = c.type == 70 ? hex[k - 1][i - 1] : tet[k - 1][i - 1];
            }
        }
        for (int r = 1; r <= c.records; ++r) {
            double v[6];
            for (int i = 0; i < 6; ++i) {
                // Each value names its record and component: record 3, component 2 is 32. A swap
                // of either shows up in the result.
                v[i] = 10 * r + i + 1;
            }
            rec.tt.WriteRecord({RecordBytes(v, 6)});
        }
        // The real routines run here, since the values they produce are under test and not the
        // choice between them.
        const std::string b = rec.Run(StandardStressRoutines());
        ASSERT_EQ(b.size(), 4 + 24 * std::size_t(c.nodes));
        auto at = [&](int k, int comp) {
            return double(SingleAt(b, 4 + 24 * std::size_t(k - 1) + 4 * std::size_t(comp - 1)));
        };
        // Records and nodes differ in order: nodes 3 and 4 take records 4 and 3, and nodes 7 and 8
        // take records 8 and 7. Entry 0 is unused because nodes count from 1.
        static constexpr int kHexRecordOfNode[9] = {0, 1, 2, 4, 3, 5, 6, 8, 7};
        static constexpr int kEdge[6][2] = {{1, 2}, {2, 3}, {1, 3}, {1, 4}, {2, 4}, {3, 4}};
        for (int comp = 1; comp <= 6; ++comp) {
            auto rec_of = [&](int r) { return double(10 * r + comp); };
            for (int k = 1; k <= c.nodes; ++k) {
                double expected;
                if (c.records == 1) {
                    expected = rec_of(1);
                } else if (c.type == 70) {
                    expected = rec_of(kHexRecordOfNode[k]);
                } else if (k <= 4) {
                    expected = rec_of(k);
                } else {
                    // A mid-edge node gets the mean of its two corners. Node 5 lies between
                    // corners 1 and 2, so its first component is (11 + 21)/2 = 16.
                    expected = (rec_of(kEdge[k - 5][0]) + rec_of(kEdge[k - 5][1])) / 2;
                }
                EXPECT_NEAR(at(k, comp), expected, 1e-12) << "node " << k << " component " << comp;
            }
        }
        // The element must use up exactly its own records. One left over would be taken by the
        // next thermal element as its first.
        std::vector<std::uint8_t> left;
        EXPECT_FALSE(rec.tt.ReadRecord(left)) << "records left unread";
    }
}

TEST(StressRecovery, AnElementThatRepeatsANodeIsRecoveredInItsPlace)
{
    // Two incompatible-mode hexahedra; the first has its first two slots on
    // one node (a wedge given as an eight-node solid). A continuum element
    // takes part whatever nodes it repeats, so both condensation groups are
    // in .~T9, in processing order, and both elements get their stresses.
    Element hex;
    hex.type = 70;
    hex.nodes = 8;
    hex.option = 0;
    Element wedge = hex;
    wedge.passedOver = true;
    // The wedge comes first on purpose: if it were skipped, its group would stay in the file and
    // the second element would meet it in place of its own.
    Recovery rec({wedge, hex});
    const float cube[8][3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0},
                              {0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}};
    for (int k = 1; k <= 8; ++k) {
        for (int i = 1; i <= 3; ++i) {
            rec.s.XYZ(k, i) = cube[k - 1][i - 1];
        }
    }
    // The group is nine rows of 33 values, 24 for the nodal displacements and 9 for the internal
    // modes, 297 in all. The pivot of row k is at 33k + 24 + k: 24 for the first row, 58 for the
    // second and 296, the last entry, for the ninth.
    std::vector<double> rows(297, 0.0);
    for (int k = 0; k < 9; ++k) {
        rows[std::size_t(k * 33 + 24 + k)] = 1.0;  // unit pivots: the modes at rest
    }
    for (int e = 1; e <= 2; ++e) {
        // The group is labelled with the current ELEMNO, which a reader later compares with its
        // own, so it must be set before each write.
        rec.s.ELEMNO = e;
        WriteCondensation(rec.s, CondensationKind::IncompatibleHexa, rows);
    }
    const std::string b = rec.Run(StandardStressRoutines());
    ASSERT_EQ(b.size(), 2 * (4 + 8 * 24u));
    EXPECT_EQ(IntegerAt(b, 0), 1);
    // The second block starts after the 196 bytes of the first, and its header must name element
    // 2.
    EXPECT_EQ(IntegerAt(b, 4 + 8 * 24), 2);
}

TEST(CondensationRecords, EveryReaderChecksKindElementAndLength)
{
    testing_support::TempFolder tmp;
    SequentialFile t9(tmp.Path() / "m.~T9", SequentialFile::Open::Truncate);
    ElementState s;
    s.T9 = &t9;
    std::vector<double> shell(45), hexa(297);
    for (std::size_t i = 0; i < hexa.size(); ++i) {
        // Most sevenths have no exact binary form, so the comparison below shows that the doubles
        // return bit for bit and not through a shorter format.
        hexa[i] = double(i) / 7;
    }
    s.ELEMNO = 7;
    WriteCondensation(s, CondensationKind::ShellQuad, shell);
    s.ELEMNO = 8;
    WriteCondensation(s, CondensationKind::IncompatibleHexa, hexa);
    s.ELEMNO = 9;
    WriteCondensation(s, CondensationKind::IncompatibleHexa, hexa);
    // A length that does not fit the kind is the caller's mistake and is reported as an invalid
    // argument, while a group that does not match on reading is a format error of the file.
    EXPECT_THROW(WriteCondensation(s, CondensationKind::IncompatibleHexa, shell), std::invalid_argument);

    t9.Rewind();
    std::vector<double> back(297);
    // A hexahedron handed the shell's group stops, naming itself.
    s.ELEMNO = 7;
    try {
        // The element number 7 matches, so it is the kind that makes this read fail. The refused
        // group is used up all the same, and the next read starts at element 8.
        ReadCondensation(s, CondensationKind::IncompatibleHexa, back);
        FAIL() << "another kind's group was read";
    } catch (const common::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("Element 7 (incompatible-mode hexahedron)"), std::string::npos)
            << e.what();
    }
    // Its own group reads back whole.
    s.ELEMNO = 8;
    ReadCondensation(s, CondensationKind::IncompatibleHexa, back);
    EXPECT_EQ(back, hexa);
    // Element 10 meets element 9's group, then the end of the file.
    s.ELEMNO = 10;
    try {
        // Here the kind and length match and the element number alone differs. The message must
        // name the group that was found, which shows where the order went wrong.
        ReadCondensation(s, CondensationKind::IncompatibleHexa, back);
        FAIL() << "another element's group was read";
    } catch (const common::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("group of element 9"), std::string::npos) << e.what();
    }
    EXPECT_THROW(ReadCondensation(s, CondensationKind::IncompatibleHexa, back), common::FormatError);
    // These two kinds are not written above, so their lengths are checked directly.
    EXPECT_EQ(CondensationValues(CondensationKind::IncompatibleQuad), 48);
    EXPECT_EQ(CondensationValues(CondensationKind::MindlinPlate8), 81);
}

}  // namespace
