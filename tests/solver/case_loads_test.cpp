// The case load reader RDLOAD: nodal loads attached to elements in .~T7, the
// acceleration, prescribed displacements and per-element case values.
#include <gtest/gtest.h>

#include <fstream>

#include "common/errors.h"
#include "solver_test_model.h"

namespace {

using namespace solver_testing;

// Beams 1-2 and 2-3, a beam 4-4 of coincident ends, a ground couple 3-3 and a
// couple 3-5; node 1 fixed.
TestModel Frame()
{
    // Three beams hold positions 1 to 3 and the couples follow at 4 and 5. The tests below address
    // .~T7 records and file offsets by these positions, so adding or reordering elements shifts
    // their expected values.
    TestModel m;
    m.nodes = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}};
    m.restraints = {{1}};
    for (auto [a, b] : {std::pair<std::int16_t, std::int16_t>{1, 2}, {2, 3}, {4, 4}}) {
        TestLine l;
        l.n1 = a;
        l.n2 = b;
        m.lines.push_back(l);
    }
    m.couples = {{3, 3, 0, 0, {}}, {3, 5, 0, 0, {}}};
    return m;
}

// Writes the model on construction but starts the run only at the first Read, so a test can still
// write or damage its case files in between.
struct Reader {
    SolverFolder folder;
    InProcessRun r;
    // -1 is no possible count, so a count left unset fails a comparison with 0 as well.
    std::int32_t nloads = -1, npresc = -1;
    explicit Reader(const TestModel& m, const std::vector<std::string>& cases = {"1"})
    {
        folder.WriteModel(m);
        folder.WriteRunControl(cases);
    }
    void Read(const std::string& label)
    {
        // Later calls keep the same run, so a test can see what one case leaves behind for the
        // next.
        if (r.run->NELEM == 0 && r.run->NNODE == 0) {
            r.Start(folder);
        }
        solver::RDLOAD(*r.run, nloads, npresc, label, r.con);
    }
    // Record p of .~T7.
    std::vector<float> T7(std::int32_t p) const
    {
        const std::vector<std::uint8_t> rec = r.run->T7.Read(p);
        common::RecordReader in(rec);
        std::vector<float> v;
        // Reading to the end makes the vector's size the record's length, which the tests check as
        // well.
        while (!in.AtEnd()) {
            v.push_back(in.F32());
        }
        return v;
    }
};

TEST(CaseLoads, EachNodesLoadGoesToTheFirstElementHoldingIt)
{
    Reader rd(Frame());
    TestCase c;
    c.accel = {1, 0, -10};
    // Node 2 is listed twice, so its X loads must add up: 1 + 10 = 11. The trailing 2.0 is node
    // 3's mass.
    c.loads = {{2, {1, 2, 3, 4, 5, 6}}, {4, {7, 0, 0, 0, 0, 0}}, {3, {0, 0, 0, 0, 0, 9}, 2.0f}, {2, {10}}};
    c.endLoads = {{0.5f, 0, 0, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0}};
    rd.folder.WriteCase("1", c);
    rd.Read("1");
    // Counts the records of the case: the repeated node and the lost load of node 4 are both
    // included.
    EXPECT_EQ(rd.nloads, 4);
    EXPECT_EQ(rd.npresc, 0);
    EXPECT_EQ(rd.r.run->ACCVEC(1), 1.0f);
    EXPECT_EQ(rd.r.run->ACCVEC(3), -10.0f);

    // Node 1 (end load 0.5) and node 2 (both nodal loads plus the end load
    // 0.25 on Fy) belong to position 1.
    const std::vector<float> first = rd.T7(1);
    // Six values per end: freedom k of end 2 is at index 6 + k - 1, so Fy there is index 7, with 2
    // + 0.25 = 2.25.
    ASSERT_EQ(first.size(), 12u);
    EXPECT_EQ(first[0], 0.5f);
    EXPECT_EQ(first[6], 11.0f);
    EXPECT_EQ(first[7], 2.25f);
    EXPECT_EQ(first[11], 6.0f);
    // Node 3: the mass times the acceleration on the forces, none on the
    // moments; position 2 holds it, the couples nothing.
    const std::vector<float> second = rd.T7(2);
    // Mass 2 times the acceleration (1, 0, -10) gives 2 along X and -20 along Z, while the moment
    // 9 stays as read.
    EXPECT_EQ(second[6], 2.0f);
    EXPECT_EQ(second[8], -20.0f);
    EXPECT_EQ(second[11], 9.0f);
    EXPECT_EQ(second[0], 0.0f) << "node 2 went to position 1 only";
    // Node 4 stands only in an element of coincident ends: its load is lost.
    for (std::int32_t p : {3, 4, 5}) {
        for (float v : rd.T7(p)) {
            EXPECT_EQ(v, 0.0f) << p;
        }
    }
}

TEST(CaseLoads, PrescribedDisplacementsRestrainTheirFreedomsForTheRun)
{
    Reader rd(Frame(), {"1", "2"});
    TestCase c;
    // Node 3 is free: an entry is added. Node 1 is fixed: a zero value
    // neither frees nor restrains.
    c.prescribed = {{3, {0, 0.5f, 0, 0, 0, 0}}, {1, {0, 0, 0, 0, 0, 0.125f}}};
    rd.folder.WriteCase("1", c);
    rd.folder.WriteCase("2", {});
    rd.Read("1");
    solver::SolverRun& run = *rd.r.run;
    EXPECT_EQ(rd.npresc, 2);
    // Node 1 reuses its own entry and only node 3 adds one, though npresc counts both.
    ASSERT_EQ(run.NREST, 2);
    EXPECT_EQ(run.RESTND(2), 3);
    EXPECT_EQ(run.RESTCD(2, 2), 1);
    EXPECT_EQ(run.RESTCD(2, 1), 0);
    EXPECT_EQ(run.RESTVL(2, 2), 0.5f);
    EXPECT_EQ(run.MRESTND(2), 0) << "not a restraint of the model";
    EXPECT_EQ(run.RESTCD(1, 1), 1);
    EXPECT_EQ(run.RESTVL(1, 6), 0.125f);
    EXPECT_EQ(run.PDNODE(1), 3);
    EXPECT_EQ(run.PDNODE(2), 1);

    rd.Read("2");
    EXPECT_EQ(rd.npresc, 0);
    // Reading a case does not take back the restraints an earlier one added. A caller that solves
    // several cases has to restore the model's own itself.
    EXPECT_EQ(run.NREST, 2);
    EXPECT_EQ(run.RESTCD(2, 2), 1);
    EXPECT_EQ(run.PDNODE(1), 3) << "entries beyond the case's count keep their values";
}

TEST(CaseLoads, ManyPrescribedNodesGrowTheRestraintList)
{
    TestModel m;
    for (int i = 0; i < 600; ++i) {
        m.nodes.push_back({float(i), 0, 0});
    }
    TestLine l;
    l.n1 = 1;
    l.n2 = 2;
    m.lines = {l};
    Reader rd(m);
    TestCase c;
    // The model restrains nothing, so each of the 600 nodes needs a new entry.
    for (int n = 1; n <= 600; ++n) {
        c.prescribed.push_back({float(n), {0.001f * float(n)}});
    }
    rd.folder.WriteCase("1", c);
    rd.Read("1");
    EXPECT_EQ(rd.r.run->NREST, 600);
    EXPECT_GE(rd.r.run->R, 600);
    EXPECT_EQ(rd.r.run->RESTND(600), 600);
    EXPECT_EQ(rd.r.run->PDNODE(600), 600);
}

TEST(CaseLoads, CaseValuesAndCountsStoredAsReals)
{
    TestModel m = Frame();
    Reader rd(m);
    // Counts of 2.9 read two items; a node of 2.7 is node 2.
    Bytes b = PreparedLoadBytes(m, {});
    // Three beams of 54 bytes each, then three 4-byte acceleration values.
    const std::size_t section3 = 3 * 54 + 12;
    Bytes items;
    common::RecordWriter w(items);
    w.F32(2.9f);
    for (float node : {2.7f, 3.0f}) {
        w.F32(node).F32(1).F32(0).F32(0).F32(0).F32(0).F32(0).F32(0);
    }
    // The empty case holds a 4-byte zero count here, which gives way to the new count and its
    // items.
    b.erase(b.begin() + std::ptrdiff_t(section3), b.begin() + std::ptrdiff_t(section3 + 4));
    b.insert(b.begin() + std::ptrdiff_t(section3), items.begin(), items.end());
    // Section 5 of element 2: initial strain, thermal strain, pressure difference.
    const std::size_t section5 = section3 + items.size() + 4;
    Bytes terms;
    common::RecordWriter(terms).F32(0.001f).F32(0.002f).F32(3.5f).F32(1).F32(2);
    // Each element has five 4-byte values, so element 2 starts 20 bytes in.
    std::copy(terms.begin(), terms.end(), b.begin() + std::ptrdiff_t(section5 + 20));
    std::ofstream(rd.folder.ModelPath() + ".1A", std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));

    rd.Read("A");
    EXPECT_EQ(rd.nloads, 2);
    // Were 2.7 rounded to 3, both loads would land at position 2 and this value would be 0.
    EXPECT_EQ(rd.T7(1)[6], 1.0f);
    EXPECT_EQ(rd.T7(2)[6], 1.0f);
    // The run stores the terms in another order than the file: thermal strain, pressure
    // difference, initial strain.
    EXPECT_EQ(rd.r.run->el.ELCASV(2, 3), 0.001f);
    EXPECT_EQ(rd.r.run->el.ELCASV(2, 1), 0.002f);
    EXPECT_EQ(rd.r.run->el.ELCASV(2, 2), 3.5f);
}

TEST(CaseLoads, SolidsTakeForcesOnlyAndModelsWithoutElementsStartAtTheAcceleration)
{
    {
        TestModel m;
        for (int i = 0; i < 8; ++i) {
            m.nodes.push_back({float(i & 1), float((i >> 1) & 1), float(i >> 2)});
        }
        // Nodes 3 and 4, and 7 and 8, are swapped against the numbering above so that each face is
        // listed around its edge.
        m.continua = {{70, {1, 2, 4, 3, 5, 6, 8, 7}}};
        Reader rd(m);
        TestCase c;
        c.loads = {{6, {1, 2, 3, 4, 5, 6}}};
        rd.folder.WriteCase("1", c);
        rd.Read("1");
        const std::vector<float> rec = rd.T7(1);
        ASSERT_EQ(rec.size(), 24u);
        // Node 6 is sixth in the element's list, so its three forces start at 5 x 3 = 15. The 0
        // after them shows that its moments do not spill into the next node.
        EXPECT_EQ(std::vector<float>(rec.begin() + 15, rec.begin() + 18), (std::vector<float>{1, 2, 3}));
        EXPECT_EQ(rec[18], 0.0f);
    }
    {
        TestModel m;
        m.nodes = {{0, 0, 0}, {1, 0, 0}};
        m.couples = {{1, 2, 0, 0, {}}};
        Reader rd(m);
        TestCase c;
        c.accel = {0, -9.81f, 0};
        c.loads = {{2, {0, 0, 5}}};
        rd.folder.WriteCase("1", c);
        rd.Read("1");
        EXPECT_EQ(rd.r.run->ACCVEC(2), -9.81f);
        // Here the couple is the first element to hold node 2, so it does take the load.
        EXPECT_EQ(rd.T7(1)[8], 5.0f);
    }
}

TEST(CaseLoads, NodesOutsideTheModelAndShortFilesAreRefused)
{
    // The model has nodes 1 to 5, so 0 and 6 lie just outside either end.
    for (float node : {0.0f, 6.0f, -1.0f}) {
        Reader rd(Frame());
        TestCase c;
        c.loads = {{node, {1}}};
        rd.folder.WriteCase("1", c);
        EXPECT_THROW(rd.Read("1"), common::FormatError) << node;
    }
    {
        Reader rd(Frame());
        TestCase c;
        c.prescribed = {{9, {1}}};
        rd.folder.WriteCase("1", c);
        EXPECT_THROW(rd.Read("1"), common::FormatError);
    }
    {
        Reader rd(Frame());
        rd.folder.WriteCase("1", {});
        // 100 bytes end inside the beams' section, which alone takes 3 x 54 = 162.
        std::filesystem::resize_file(rd.folder.ModelFile(".11"), 100);
        EXPECT_THROW(rd.Read("1"), common::FormatError);
    }
    {
        Reader rd(Frame());
        // A case file that does not exist is a FileError, kept apart from the FormatError of bad
        // contents.
        EXPECT_THROW(rd.Read("7"), common::FileError);
    }
}

}  // namespace
