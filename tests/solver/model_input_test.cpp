// Model input of the solver: processing order, connectivity, element types,
// freedoms per node, co-ordinates and restraints, and the checks on values
// that would fall outside the model.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "common/errors.h"
#include "solver_test_model.h"

namespace {

using namespace solver_testing;

// Eight beams in a row over nine nodes; element 5 is a type-4 line element.
TestModel Row()
{
    TestModel m;
    for (int i = 0; i < 9; ++i) {
        m.nodes.push_back({float(i), 0, 0});
    }
    for (std::int16_t e = 1; e <= 8; ++e) {
        TestLine l;
        l.n1 = e;
        l.n2 = std::int16_t(e + 1);
        l.type = e == 5 ? 4 : 1;
        m.lines.push_back(l);
    }
    m.restraints = {{1}};
    return m;
}

// A hexahedron of type 70 on nodes 1..8.
TestModel Brick()
{
    TestModel m;
    // The bits of i give the corner: bit 0 is x, bit 1 is y and bit 2 is z, so i = 5 puts node 6
    // at (1, 0, 1).
    for (int i = 0; i < 8; ++i) {
        m.nodes.push_back({float(i & 1), float((i >> 1) & 1), float(i >> 2)});
    }
    // Nodes 4 and 3 change places, as do 8 and 7, so that the list walks round each face: 1, 2, 4,
    // 3 is (0,0), (1,0), (1,1), (0,1) at z = 0.
    m.continua = {{70, {1, 2, 4, 3, 5, 6, 8, 7}}};
    return m;
}

// A model written to its own folder but not yet read. Construction only writes the files; Read
// starts the run, so a test can damage the files in between. folder is declared before r and so
// outlives it on destruction.
struct Loaded {
    SolverFolder folder;
    InProcessRun r;
    explicit Loaded(const TestModel& m)
    {
        folder.WriteModel(m);
        folder.WriteRunControl({"1"});
    }
    void Read() { r.Start(folder); }
};

TEST(SolverModelInput, ProcessingOrder)
{
    {
        Loaded l(Row());
        l.Read();
        const solver::ElementState& el = l.r.run->el;
        EXPECT_EQ(el.ELORD(7, 1), 7);
        EXPECT_EQ(el.ELORD(7, 2), 7);
        EXPECT_EQ(el.ELNODE(7, 1), 7);
        EXPECT_EQ(el.ELNODE(7, 2), 8);
        EXPECT_TRUE(Contains(l.r.out.str(), " READING CONNECTIVITY\n"));
        EXPECT_TRUE(Contains(l.r.out.str(), " READING RESTRAINTS\n"));
        EXPECT_TRUE(Contains(l.r.out.str(), solver::ConsoleText("NDOFN", 6) + "\n"));
    }
    {
        // Elements 1 and 5 swapped.
        TestModel m = Row();
        m.order = {5, 2, 3, 4, 1, 6, 7, 8};
        Loaded l(m);
        l.Read();
        const solver::ElementState& el = l.r.run->el;
        // Exchanging 1 and 5 is its own inverse, so both columns of ELORD read 5 in row 1 and 1 in
        // row 5.
        EXPECT_EQ(el.ELORD(1, 2), 5);
        EXPECT_EQ(el.ELORD(5, 1), 1);
        EXPECT_EQ(el.ELORD(5, 2), 1);
        EXPECT_EQ(el.ELORD(1, 1), 5);
        EXPECT_EQ(el.ELNODE(1, 1), 5);  // element 5's nodes in row 1
        EXPECT_EQ(el.ELNODE(1, 2), 6);
        EXPECT_EQ(el.ELNODE(5, 1), 1);
        EXPECT_EQ(el.ELCODE(5), 4);  // by element number
        EXPECT_EQ(el.ELCODE(1), 1);
    }
}

TEST(SolverModelInput, FreedomsPerNodeAndElementOrder)
{
    struct Case {
        const char* what;
        TestModel model;
        int ndof, maxnn, nevmax;
    };
    TestModel brickAndBeam = Brick();
    TestLine beam;
    beam.n1 = 1;
    beam.n2 = 8;
    brickAndBeam.lines = {beam};
    TestModel brickAndCouple = Brick();
    brickAndCouple.couples = {{1, 8, 0, 0, {}}};
    // NEVMAX is the freedoms per node times the largest node count: 6 x 2 = 12 for beams, 3 x 8 =
    // 24 for the solid. A beam or a couple on the solid raises the freedoms per node to six, hence
    // 6 x 8 = 48.
    for (const Case& c : {Case{"beams", Row(), 6, 2, 12}, Case{"solids", Brick(), 3, 8, 24},
                          Case{"solid and beam", brickAndBeam, 6, 8, 48},
                          Case{"solid and couple", brickAndCouple, 6, 8, 48}}) {
        Loaded l(c.model);
        l.Read();
        const solver::ElementState& el = l.r.run->el;
        EXPECT_EQ(el.NDOF, c.ndof) << c.what;
        EXPECT_EQ(el.NDOFN, c.ndof) << c.what;
        EXPECT_EQ(el.MAXNN, c.maxnn) << c.what;
        EXPECT_EQ(el.NEVMAX, c.nevmax) << c.what;
    }
    Loaded l(brickAndBeam);
    l.Read();
    const solver::ElementState& el = l.r.run->el;
    // The line element comes first and the solid second, so row 2 holds the brick. Its third and
    // eighth entries are 4 and 7, following the brick's own node list and not ascending numbers.
    EXPECT_EQ(el.ELCONT(1), 0);
    EXPECT_EQ(el.ELCONT(2), 1);
    EXPECT_EQ(el.ELCODE(2), 70);
    EXPECT_EQ(el.ELNODE(2, 3), 4);
    EXPECT_EQ(el.ELNODE(2, 8), 7);
}

TEST(SolverModelInput, ResolvedNodesRestraintsAndCoordinates)
{
    TestModel m = Row();
    m.lines[1].resolved1 = 9;  // element 2 joins node 9 in place of node 2
    m.restraints = {{4, {1, 0, 1, 0, 0, 1}}};
    Loaded l(m);
    l.Read();
    const solver::SolverRun& run = *l.r.run;
    EXPECT_EQ(run.el.ELNODE(2, 1), 9);
    EXPECT_EQ(run.el.ELNODE(2, 2), 3);
    EXPECT_EQ(run.NREST, 1);
    EXPECT_EQ(run.RESTND(1), 4);
    EXPECT_EQ(run.MRESTND(1), 4);
    EXPECT_EQ(run.RESTCD(1, 3), 1);
    EXPECT_EQ(run.RESTCD(1, 4), 0);
    EXPECT_EQ(run.el.XYZ(9, 1), 8.0f);

    TestModel free = Row();
    free.restraints.clear();
    Loaded none(free);
    none.Read();
    EXPECT_EQ(none.r.run->NREST, 0);
}

// Overwrites an Integer of a model file.
void Patch(const SolverFolder& f, const std::string& ext, std::size_t offset, std::int16_t value)
{
    // Opening for both reading and writing keeps the existing contents; output mode alone would
    // empty the file.
    std::fstream file(f.ModelFile(ext), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff(offset));
    // Low byte first, whatever the host's order: 10 becomes 0A 00 and -3 becomes FD FF.
    const char bytes[2] = {char(value & 0xff), char((value >> 8) & 0xff)};
    file.write(bytes, 2);
}

TEST(SolverModelInput, ValuesOutsideTheModelAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(Loaded&)> spoil;
    };
    // Offsets count bytes from the start of the file. In .XYZ, 9 * 14 = 126 passes the nine nodes
    // and lands on the node number of the restraint; a cut at 130 leaves those nodes whole and
    // ends inside the restraint.
    const Case cases[] = {
        {"end node beyond the nodes", [](Loaded& l) { Patch(l.folder, ".XEC", 2, 10); }},
        {"resolved node beyond the nodes", [](Loaded& l) { Patch(l.folder, ".XEC", 28 + 6, 99); }},
        {"negative orientation node", [](Loaded& l) { Patch(l.folder, ".XEC", 4, -3); }},
        {"one end missing", [](Loaded& l) { Patch(l.folder, ".XEC", 0, 0); }},
        {"restraint of node 0", [](Loaded& l) { Patch(l.folder, ".XYZ", 9 * 14, 0); }},
        {"order names element 9", [](Loaded& l) { l.folder.WriteText("FRAME.XRE", " 1 9 1\r\n"); }},
        {"order names element 2 twice",
         [](Loaded& l) {
             // The third line reads 3 2 3, so element 2 has two places and element 3 none, while
             // each number on its own is in range.
             std::string xre;
             for (int j = 1; j <= 8; ++j) {
                 xre += " " + std::to_string(j) + " " + std::to_string(j == 3 ? 2 : j) + " " +
                        std::to_string(j) + "\r\n";
             }
             l.folder.WriteText("FRAME.XRE", xre);
         }},
        {"order position not its line",
         [](Loaded& l) {
             std::string xre;
             for (int j = 1; j <= 8; ++j) {
                 xre += " " + std::to_string(j) + " " + std::to_string(j) + " 1\r\n";
             }
             l.folder.WriteText("FRAME.XRE", xre);
         }},
        {"short connectivity",
         [](Loaded& l) { std::filesystem::resize_file(l.folder.ModelFile(".XEC"), 100); }},
        {"short co-ordinates",
         [](Loaded& l) { std::filesystem::resize_file(l.folder.ModelFile(".XYZ"), 130); }},
        {"short element types",
         [](Loaded& l) { std::filesystem::resize_file(l.folder.ModelFile(".XEN"), 7); }},
    };
    for (const Case& c : cases) {
        Loaded l(Row());
        c.spoil(l);
        EXPECT_THROW(l.Read(), common::FormatError) << c.what;
    }
    {
        TestModel m = Brick();
        // The repeated nodes all exist in the brick, so no node number is out of range; only the
        // count of eleven is wrong.
        m.continua[0].nodes = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3};
        Loaded l(m);
        EXPECT_THROW(l.Read(), common::FormatError) << "eleven nodes";
    }
    {
        Loaded l(Row());
        // A missing file is a FileError, unlike the FormatError of a file whose contents do not
        // fit.
        std::filesystem::remove(l.folder.ModelFile(".XEN"));
        EXPECT_THROW(l.Read(), common::FileError);
    }
}

}  // namespace
