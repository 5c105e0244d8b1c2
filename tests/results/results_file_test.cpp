// The results file reader against files generated from the documented layout:
// every value of every block equals the generator's list.
#include "app/results/results_file.h"

#include "app/results/results_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>

#include "results_fixture.h"

namespace {

using namespace results;
using results_testing::Generated;
using results_testing::Key;
namespace fs = std::filesystem;

// Checks every record the generator listed.
void CheckAll(const results_testing::Expected& g, const ResultsFile& f, const ModelCounts& c)
{
    // The generator numbers its keys from 1, while the reader keeps titles from 0, so Titles[0] is
    // checked against Title[1].
    EXPECT_EQ(f.Titles[0], g.Text("Title[1]"));
    EXPECT_EQ(f.LoadComment(), g.Text("LoadComment"));
    EXPECT_EQ(f.CombTitle(), g.Text("Title[6]"));
    // An ASSERT, because the loop below takes its bound from the reader: a wrong entry count ends
    // this check instead of asking for keys the generator never listed. Being in a helper, it
    // leaves CheckAll only, and the calling test goes on.
    ASSERT_EQ(std::int64_t(f.Entries.size()), g.Whole("K"));
    for (int k = 1; k <= int(f.Entries.size()); ++k) {
        const CaseEntry& e = f.Entries[std::size_t(k - 1)];
        EXPECT_EQ(e.Case, g.Text(Key("EntryCase", k)));
        EXPECT_EQ(e.Name, g.Text(Key("EntryName", k)));
        EXPECT_EQ(e.LoadCase, g.Whole(Key("EntryLoadCase", k)));
        EXPECT_EQ(e.Factor, g.Real(Key("EntryFactor", k)));
        EXPECT_EQ(e.Title, g.Text(Key("EntryTitle", k)));
    }
    EXPECT_EQ(f.D, g.Whole("D"));
    EXPECT_EQ(f.P, g.Whole("P"));
    EXPECT_EQ(f.T, g.Whole("T"));
    // H() and A3() are byte offsets from 0, and the generator lists positions from 1, hence the +
    // 1. With K = 2, H() is 358 + 2 * 171 = 700 and LengthsAt is 701.
    EXPECT_EQ(f.H() + 1, g.Whole("LengthsAt"));
    EXPECT_EQ(f.A3() + 1, g.Whole("DispAt"));
    EXPECT_EQ(f.FeTablePosition, g.Whole("FeTablePosition"));
    for (int e = 1; e <= c.elements; ++e) {
        // ElemLength is indexed by the element number itself, so element 1 is at index 1. The same
        // holds for DistLoadElem and PointLoadElems below, unlike Entries, which starts at 0.
        EXPECT_EQ(f.ElemLength[std::size_t(e)], g.Real(Key("ElemLength", e)));
        const ElementForces ef = f.GetElementForces(e);
        // The force record holds 18 values: the distributed loads as pairs for X, Y and Z are
        // values 1 to 6, and the end forces are values 7 to 18. Flattening the pairs in this order
        // lets one loop compare them with the generator's numbering.
        const float dist[6] = {ef.DistLoadX[0], ef.DistLoadX[1], ef.DistLoadY[0],
                               ef.DistLoadY[1], ef.DistLoadZ[0], ef.DistLoadZ[1]};
        for (int j = 1; j <= 6; ++j) {
            EXPECT_EQ(dist[j - 1], g.Real(Key("Force", e, j)));
        }
        for (int j = 1; j <= 12; ++j) {
            EXPECT_EQ(ef.EndForces[std::size_t(j - 1)], g.Real(Key("Force", e, j + 6)));
        }
        const Pressures p = f.GetElementPressures(e);
        EXPECT_EQ(p.EndForce, g.Real(Key("PressureEndForce", e)));
        EXPECT_EQ(p.Internal, g.Real(Key("Internal", e)));
        EXPECT_EQ(p.External, g.Real(Key("External", e)));
        // Only elements given in the fixture's --fe option have FE stresses. The reader is told
        // the node count and the type by its caller, so they are taken from the generator here.
        if (g.Has(Key("FeType", e))) {
            const FeStresses s =
                f.GetFeElementStresses(e, int(g.Whole(Key("FeNodes", e))), int(g.Whole(Key("FeType", e))));
            // Positions are stored from index 1 and the six components from index 0, which is why
            // only j is shifted.
            for (int i = 1; i <= s.Positions; ++i) {
                for (int j = 1; j <= 6; ++j) {
                    EXPECT_EQ(s.Surface1[std::size_t(i)][std::size_t(j - 1)], g.Real(Key("Fe1", e, i, j)));
                    if (s.TwoSurfaces) {
                        EXPECT_EQ(s.Surface2[std::size_t(i)][std::size_t(j - 1)],
                                  g.Real(Key("Fe2", e, i, j)));
                    }
                }
            }
            // The loop looks at the second surface only when the reader reports one, so a reader
            // that missed it would pass unnoticed. Comparing the flag with the presence of the
            // generator's first Fe2 value catches a mistake in either direction.
            EXPECT_EQ(s.TwoSurfaces, g.Has(Key("Fe2", e, 1, 1)));
        }
    }
    for (int k = 1; k <= f.P; ++k) {
        EXPECT_EQ(f.DistLoadElem[std::size_t(k)], g.Whole(Key("DistLoadElem", k)));
        const PartialLoad l = f.GetPartialLoad(k);
        // Value order of a partial load record: start, end, then a pair each for X, Y and Z.
        const float v[8] = {l.Start, l.End, l.X[0], l.X[1], l.Y[0], l.Y[1], l.Z[0], l.Z[1]};
        for (int j = 1; j <= 8; ++j) {
            EXPECT_EQ(v[j - 1], g.Real(Key("Partial", k, j)));
        }
    }
    for (int k = 1; k <= f.T; ++k) {
        EXPECT_EQ(f.PointLoadElems[std::size_t(k)], g.Whole(Key("PointLoadElems", k)));
        const PointLoad l = f.GetPointLoad(k);
        EXPECT_EQ(l.Pos, g.Real(Key("Point", k, 1)));
        // Value 1 of a point load is its position, so components 2 to 7 land at indices 0 to 5.
        for (int j = 2; j <= 7; ++j) {
            EXPECT_EQ(l.Comp[std::size_t(j - 2)], g.Real(Key("Point", k, j)));
        }
    }
    for (int n = 1; n <= c.nodes; ++n) {
        const auto d = f.GetNodeDisplacement(n);
        for (int j = 1; j <= 6; ++j) {
            EXPECT_EQ(d[std::size_t(j - 1)], g.Real(Key("Disp", n, j)));
        }
    }
    for (int k = 1; k <= c.restraints; ++k) {
        // Reactions are fetched by record number, not by node number; the record itself tells
        // which node it belongs to. Prescribed displacements below work the same way.
        const NodeRecord r = f.GetReaction(k);
        EXPECT_EQ(r.Node, g.Whole(Key("ReactionNode", k)));
        for (int j = 1; j <= 6; ++j) {
            EXPECT_EQ(r.Values[std::size_t(j - 1)], g.Real(Key("Reaction", k, j)));
        }
    }
    for (int k = 1; k <= f.D; ++k) {
        const NodeRecord r = f.GetPrescribedDisplacement(k);
        EXPECT_EQ(r.Node, g.Whole(Key("PrescNode", k)));
        for (int j = 1; j <= 6; ++j) {
            EXPECT_EQ(r.Values[std::size_t(j - 1)], g.Real(Key("Presc", k, j)));
        }
    }
    for (int cp = 1; cp <= c.couples; ++cp) {
        const auto v = f.GetCoupleForces(cp);
        for (int j = 1; j <= 12; ++j) {
            EXPECT_EQ(v[std::size_t(j - 1)], g.Real(Key("Couple", cp, j)));
        }
    }
    EXPECT_EQ(f.Marker, g.Whole("Marker"));
}

// Every fixture of this program, in one run of the generator.
const Generated& ReaderFiles()
{
    // Built on the first call and shared by every test after it, so a test that changes one of
    // these files must put it back. The number before each option string is the result case, which
    // ends the file name, as in .F2. In --fe the parts are element, type and nodes, so 2:55:4 is
    // element 2 of type 55 with four nodes; in --partial-elem and --point-elem they are the load
    // record and the element it names.
    static const Generated g({
        {1, "--elements 3 --nodes 4 --restraints 1"},
        {2,
         "--elements 6 --nodes 5 --restraints 2 --couples 2 --entries 2 --presc 2 --partial 3 --point 2 "
         "--fe 2:55:4,5:60:4,6:50:3"},
        {3, "--elements 2 --nodes 2 --restraints 1 --entries 190"},
        {4, "--elements 2 --nodes 2 --couples 1 --marker 7"},
        {5, "--elements 10 --nodes 20 --restraints 2 --couples 5 --sizes 10.4,20.6,0.5,5.0"},
        {6, "--elements 11 --nodes 20 --restraints 2 --couples 5 --sizes 10.4,20.6,0.5,5.0"},
        {7, "--elements 3 --nodes 3 --restraints 1 --fe 1:60:3 --fe-beyond 2"},
        {8, "--elements 3 --nodes 3 --restraints 1 --truncate 600"},
        {9, "--elements 2 --nodes 2 --entries 2"},
        {10, "--elements 3 --nodes 3 --restraints 1 --partial 2 --point 1 --partial-elem 2:32767"},
        {11, "--elements 3 --nodes 3 --restraints 1 --partial 2 --point 1 --partial-elem 1:0"},
        {12, "--elements 3 --nodes 3 --restraints 1 --partial 2 --point 2 --point-elem 2:4"},
        {13, "--elements 3 --nodes 3 --restraints 1 --partial 2 --point 2 --point-elem 1:-1"},
        {14,
         "--elements 3 --nodes 3 --restraints 1 --partial 2 --point 2 --partial-elem 1:3 --point-elem 2:1"},
    });
    return g;
}

// Reads four cases with a new reader each and compares every block, then looks at the trailer,
// which is taken from the file only under marker 123.
TEST(ResultsFileTest, EveryBlockOfGeneratedFiles)
{
    struct Case {
        int resultCase;
        const char* what;
        // In the order elements, nodes, restraints, couples. The counts must agree with the
        // options the case was generated with, as the reader gets them from the caller.
        ModelCounts counts;
    };
    const Case cases[] = {
        {1, "K = 0, no loads", {3, 4, 1, 0}},
        {2, "K = 2, loads of every kind, couples, FE records of both families", {6, 5, 2, 2}},
        {3, "K = 190", {2, 2, 1, 0}},
        {4, "another marker", {2, 2, 0, 1}},
    };
    ASSERT_EQ(ReaderFiles().status, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& g = ReaderFiles().Of(c.resultCase);
        ResultsFile f;
        // Recognisable values set before the read, so that a trailer left alone can be told from
        // one that was overwritten or zeroed.
        f.Trailer = {1, 2, 3, 4, 5, 6};
        ASSERT_EQ(f.ReadHeader(ResultsFile::PathOf(ReaderFiles().ModelPath(), std::int16_t(c.resultCase)),
                               c.counts),
                  ResultsFile::Header::Read);
        CheckAll(g, f, c.counts);
        // Case 4 is generated with marker 7 and so takes the other branch, where the values set
        // above must survive the read.
        if (f.Marker == 123) {
            for (int j = 1; j <= 6; ++j) {
                EXPECT_EQ(f.Trailer[std::size_t(j - 1)], g.Whole(Key("Trailer", j)));
            }
        } else {
            EXPECT_EQ(f.Trailer, (std::array<std::int16_t, 6>{1, 2, 3, 4, 5, 6}));  // kept
        }
    }
}

// The element forces, node displacements, pressure end forces and element
// pressures are each read from the file once, as a block, while the file
// is the same: a plot that asks for every element's record many times over
// asks the system no more; every record reads as it does alone.
TEST(ResultsFileTest, EachBlockIsReadOnceWhileTheFileIsTheSame)
{
    ASSERT_EQ(ReaderFiles().status, 0);
    const ModelCounts counts{10, 20, 2, 5};
    const std::string path = ResultsFile::PathOf(ReaderFiles().ModelPath(), 5);
    ResultsFile f, alone;
    ASSERT_EQ(f.ReadHeader(path, counts), ResultsFile::Header::Read);
    ASSERT_EQ(alone.ReadHeader(path, counts), ResultsFile::Header::Read);
    // Taken after the header is read, so that only the record requests below are counted.
    const std::uint64_t before = f.RecordsRead();
    for (int pass = 0; pass < 3; ++pass) {
        for (int e = 1; e <= 10; ++e) {
            EXPECT_EQ(f.GetElementForces(e).EndForces, alone.GetElementForces(e).EndForces) << e;
            const Pressures p = f.GetElementPressures(e), q = alone.GetElementPressures(e);
            EXPECT_EQ(std::tie(p.EndForce, p.Internal, p.External),
                      std::tie(q.EndForce, q.Internal, q.External))
                << e;
        }
        for (int n = 1; n <= 20; ++n) {
            EXPECT_EQ(f.GetNodeDisplacement(n), alone.GetNodeDisplacement(n)) << n;
        }
    }
    // The three passes make 120 requests on f: 30 for forces, 30 for pressures and 60 for
    // displacements. One read for each of the four blocks is the limit; reading record by record
    // would go far beyond it.
    EXPECT_LE(f.RecordsRead() - before, 4u);
}

TEST(ResultsFileTest, LayoutPositionsOfTheEdgeCases)
{
    // With no entries the lengths start at 358 + 1 = 359. Case 9 has two entries, which add 171
    // bytes each and give 701.
    EXPECT_EQ(ReaderFiles().Of(1).Whole("LengthsAt"), 359);
    EXPECT_EQ(ReaderFiles().Of(9).Whole("SizesAt"), 675);
    EXPECT_EQ(ReaderFiles().Of(9).Whole("LengthsAt"), 701);
    // Element 2 has four nodes and two stress surfaces, element 5 four nodes and one. One surface
    // takes 4 nodes * 6 values * 4 bytes = 96 bytes, and two take 192.
    EXPECT_EQ(ReaderFiles().Of(2).Whole("FeBytes[2]"), 192);
    EXPECT_EQ(ReaderFiles().Of(2).Whole("FeBytes[5]"), 96);
    // Each view keeps the header of its own case, views above 10 too.
    ResultsState views;
    ASSERT_EQ(views.OfView(12).ReadHeader(ResultsFile::PathOf(ReaderFiles().ModelPath(), 2), {6, 5, 2, 2}),
              ResultsFile::Header::Read);
    EXPECT_EQ(views.OfView(12).FeTablePosition, ReaderFiles().Of(2).Whole("FeTablePosition"));
    // Reading a header for view 12 must not give one to a view that has read nothing.
    EXPECT_FALSE(views.OfView(3).HasHeader());

    // Without partial or point loads the displacements follow the force records.
    ResultsFile f;
    ASSERT_EQ(f.ReadHeader(ResultsFile::PathOf(ReaderFiles().ModelPath(), 1), {3, 4, 1, 0}),
              ResultsFile::Header::Read);
    // A1() is where the load blocks begin and A3() where the displacements begin, so with P and T
    // both 0 the two offsets coincide.
    EXPECT_EQ(f.A3(), f.A1());
}

TEST(ResultsFileTest, SizeCheckRoundsAfterEachAddition)
{
    // 10.4, 20.6, 0.5 and 5.0 sum to 10, 31, 32 (31.5 to even), 37.
    ResultsFile f;
    const std::string path = ResultsFile::PathOf(ReaderFiles().ModelPath(), 5);
    // The counts 10, 20, 2 and 5 also sum to 37, so the file is accepted. Adding first and
    // rounding once would give 36.5, which goes to the even 36, and this good file would be
    // refused.
    ASSERT_EQ(f.ReadHeader(path, {10, 20, 2, 5}), ResultsFile::Header::Read);
    // A copy, not a reference, so that it still holds the old lengths if the next read were to
    // change the reader's own.
    const auto lengths = f.ElemLength;

    // A model one larger: refused, nothing of the file taken, no record read.
    EXPECT_EQ(f.ReadHeader(ResultsFile::PathOf(ReaderFiles().ModelPath(), 6), {11, 20, 2, 5}),
              ResultsFile::Header::SizeChanged);
    EXPECT_EQ(f.Path(), path);
    EXPECT_EQ(f.ElemLength, lengths);
    EXPECT_EQ(f.Counts().elements, 10);
}

TEST(ResultsFileTest, DamagedFilesAreReportedNotListed)
{
    ResultsFile f;
    const std::string path = ResultsFile::PathOf(ReaderFiles().ModelPath(), 7);
    ASSERT_EQ(f.ReadHeader(path, {3, 3, 1, 0}), ResultsFile::Header::Read);
    // Element 1 has a proper FE record in the same file, which shows that a bad position of
    // element 2 does not spoil its neighbours.
    EXPECT_NO_THROW(f.GetFeElementStresses(1, 3, 60));
    EXPECT_THROW(f.GetFeElementStresses(2, 3, 60), ResultsError);  // its position lies past the end
    EXPECT_THROW(f.GetNodeDisplacement(4), ResultsError);          // beyond the model's nodes
    // Records are numbered from 1, so 0 is refused just like a number past the end. The model has
    // one restraint and the file no partial loads, which makes reaction 2 and partial load 1 out
    // of range too.
    EXPECT_THROW(f.GetNodeDisplacement(0), ResultsError);
    EXPECT_THROW(f.GetReaction(2), ResultsError);
    EXPECT_THROW(f.GetPartialLoad(1), ResultsError);

    // A truncated file: its header cannot be read; the object stays as it was.
    try {
        f.ReadHeader(ResultsFile::PathOf(ReaderFiles().ModelPath(), 8), {3, 3, 1, 0});
        // Reached only if nothing was thrown. It records the failure without leaving the test, so
        // the checks that follow still run.
        ADD_FAILURE() << "read";
    } catch (const ResultsError& e) {
        EXPECT_NE(std::string(e.what()).find("damaged or incomplete"), std::string::npos) << e.what();
    }
    EXPECT_EQ(f.Path(), path);
    // No case 99 was generated: a file that does not exist is reported by the same exception type
    // as a damaged one.
    EXPECT_THROW(f.ReadHeader(ReaderFiles().ModelPath() + ".F99", {3, 3, 1, 0}), ResultsError);

    // A file removed after its header was read: named when reopened.
    testing_support::TempFolder keep;
    // The file belongs to the fixture set shared by all tests, so it is copied away before it is
    // removed and put back at the end.
    fs::copy_file(path, keep / "copy");
    fs::remove(path);
    try {
        f.Reopen();
        ADD_FAILURE() << "reopened";
    } catch (const ResultsError& e) {
        // EXPECT rather than ASSERT, since leaving the test here would skip the restoring copy
        // below.
        EXPECT_NE(std::string(e.what()).find(".F7"), std::string::npos);
    }
    // Without this, a later test that reads case 7 from the shared set would find no file.
    fs::copy_file(keep / "copy", path);
}

TEST(ResultsFileTest, LoadRecordsNamingNoElementOfTheModelAreRefused)
{
    struct Case {
        int resultCase;
        const char* what;
        const char* named;  // the record and element the message names; empty: read
    };
    const Case cases[] = {
        {10, "a partial load on element 32767", "partial load record 2 names element 32767"},
        {11, "a partial load on element 0", "partial load record 1 names element 0"},
        {12, "a point load on element E + 1", "point load record 2 names element 4"},
        {13, "a point load on element -1", "point load record 1 names element -1"},
        {14, "loads on elements 1 and E", ""},
    };
    const ModelCounts counts{3, 3, 1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultsFile f;
        const std::string first = ResultsFile::PathOf(ReaderFiles().ModelPath(), 1);
        // A good case is read first, so that the refusals below can be shown to leave it in place.
        // It has four nodes, one more than the other cases here, and therefore its own counts.
        ASSERT_EQ(f.ReadHeader(first, {3, 4, 1, 0}), ResultsFile::Header::Read);
        const std::string path = ResultsFile::PathOf(ReaderFiles().ModelPath(), std::int16_t(c.resultCase));
        if (*c.named == 0) {
            // Case 14 puts its loads on elements 3 and 1, the two ends of the range allowed for
            // three elements. The same reader object is used again, so this also shows a second
            // header replacing the first.
            ASSERT_EQ(f.ReadHeader(path, counts), ResultsFile::Header::Read);
            CheckAll(ReaderFiles().Of(c.resultCase), f, counts);
            continue;
        }
        try {
            f.ReadHeader(path, counts);
            ADD_FAILURE() << "read";
        } catch (const ResultsError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("The results file " + path + " is damaged or incomplete: "),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find(c.named), std::string::npos) << text;
        }
        // The case read before stays.
        EXPECT_EQ(f.Path(), first);
        // Case 1 has no partial loads and the refused files have two, so a P of 2 here would mean
        // that counts were taken over before the element numbers were checked.
        EXPECT_EQ(f.P, 0);
    }
}

// Values no writer of the file gives, in a copy of case 2 (K = 2, six
// elements, five nodes, three partial loads): refused with the damaged-file
// message naming the file and the value, and the file left as it was.
TEST(ResultsFileTest, ValuesNoWriterGivesAreDamage)
{
    ASSERT_EQ(ReaderFiles().status, 0);
    const ModelCounts counts{6, 5, 2, 2};
    // Lengths are four bytes each, so element e is at kLengths + 4 * (e - 1): element 3 at + 8 and
    // element 6 at + 20, as used in the rows below.
    constexpr std::size_t kLengths = 700;    // H = 358 + 171 K, from 0
    // After the lengths at 700 come 6 * 4 = 24 bytes of them and 6 * 18 * 4 = 432 bytes of forces,
    // which puts A1 at 1156. The element numbers of the three partial loads take 2 bytes each, so
    // the first load record is at 1162, with its start first and its end 4 bytes on.
    constexpr std::size_t kPartials = 1162;  // A1 + 2 P
    // The listed position counts from 1; one less gives the offset into the bytes.
    const std::size_t feTable = std::size_t(ReaderFiles().Of(2).Whole("FeTablePosition") - 1);
    // One patch to the file and the message it must cause. The value is written at byte offset
    // `at`, as a four-byte float when `real` is set and as a two-byte integer otherwise.
    struct Row {
        const char* what;
        std::size_t at;
        bool real;
        float value;
        const char* told;
        std::function<void(const ResultsFile&)> use;  // none: the header is refused
    };
    // Bad lengths are refused as the header is read, but load extents and FE positions only when
    // the record is asked for. A length of 0 therefore passes the header, and it is the partial
    // load on element 6 that is refused.
    const Row rows[] = {
        {"a length that is not a number", kLengths, true, std::nanf(""), "element 1 has the length NaN", {}},
        {"a negative length", kLengths + 8, true, -2, "element 3 has the length -2", {}},
        {"a partial load starting before its element", kPartials, true, -1,
         "partial load record 1 runs from -1 to 1 along element 6 of length 1.75",
         [](const ResultsFile& f) { f.GetPartialLoad(1); }},
        {"a partial load ending beyond its element", kPartials + 4, true, 99,
         "partial load record 1 runs from 0.0625 to 99 along element 6 of length 1.75",
         [](const ResultsFile& f) { f.GetPartialLoad(1); }},
        {"a partial load on an element of no length", kLengths + 20, true, 0, "along element 6 of length 0",
         [](const ResultsFile& f) { f.GetPartialLoad(1); }},
        {"an FE record inside the header", feTable + 4, false, 40,
         "the FE stress record of element 2 is placed at byte 40, inside its header",
         [](const ResultsFile& f) { f.GetFeElementStresses(2, 4, 55); }},
    };
    const std::string source = ResultsFile::PathOf(ReaderFiles().ModelPath(), 2);
    testing_support::TempFolder folder;
    const std::string path = (folder / "m.F2").string();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Read afresh for each row, so that one row's patch does not carry over into the next.
        std::string bytes = testing_support::TempFolder::Read(source);
        if (row.real) {
            std::memcpy(bytes.data() + row.at, &row.value, 4);
        } else {
            const auto v = std::int16_t(row.value);
            std::memcpy(bytes.data() + row.at, &v, 2);
        }
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before the reader opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        // Stays empty if nothing is thrown, and then both searches below fail, so no separate
        // failure call is needed in the try block.
        std::string told;
        try {
            ResultsFile f;
            f.ReadHeader(path, counts);
            if (row.use) {
                row.use(f);
            }
        } catch (const ResultsError& e) {
            told = e.what();
        }
        EXPECT_NE(told.find("The results file " + path + " is damaged or incomplete: "), std::string::npos)
            << told;
        EXPECT_NE(told.find(row.told), std::string::npos) << told;
        // Compared with the patched bytes rather than the source, since what matters is that the
        // reader itself wrote nothing.
        EXPECT_EQ(testing_support::TempFolder::Read(path), bytes);
    }
}

}  // namespace
