// The prepared load files that the solver reads: their bytes against the
// layouts, the reader's truncated counts and its checks of damaged files.
#include "common/prepared_loads.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "prep_test_support.h"

namespace {

using common::PreparedLoadFile;
using prep_testing::Bytes;

// The codec works on byte vectors while expected contents are built as strings. This pair of
// helpers converts one byte for one byte, so embedded zeros survive and a failed comparison covers
// the whole file.
std::vector<std::uint8_t> ToVector(const std::string& s)
{
    return {s.begin(), s.end()};
}
std::string ToString(const std::vector<std::uint8_t>& v)
{
    return {v.begin(), v.end()};
}

// One end load gives one element. The packer demands a CaseTerms entry for each end load, so a
// test that adds to one list must add to the other.
PreparedLoadFile Sample()
{
    PreparedLoadFile f;
    f.EndLoads.push_back({1, 3, {1, 2, 3, 4, 5, 6}, 4, {-1, -2, -3, -4, -5, -6}});
    f.CaseTerms.push_back({0.5f, 1.5f, 2.5f, 3.5f, 4.5f});
    f.Acceleration = {0, -9.81f, 0};
    // The third record has no force but a nonzero last field. It still has to be written, which
    // makes the count 3.
    f.NodalForces = {{12, {1, 0, 0, 0, 0, 7}, 2.5f}, {3, {0, 5, 0, 0, 0, 0}, 0}, {4, {}, 1}};
    f.PrescribedDisplacements = {{9, {0, 0, 0.01f, 0, 0, 0}}};
    f.ElementForces = {{1, 100}};
    // The all-zero second record must survive a round trip and be counted, not be dropped as
    // empty.
    f.CoupleDisplacements = {{2, 9, 3}, {0, 0, 0}};
    f.CoupleSettings = {{3, 7}};
    return f;
}

TEST(PreparedLoadFileTest, BytesFollowTheLayout)
{
    Bytes b;
    // An element record takes 2 + 2 + 24 + 2 + 24 = 54 bytes. No element count precedes it, which
    // is why the unpacker has to be given one.
    b.I16(1).I16(3).F32(1).F32(2).F32(3).F32(4).F32(5).F32(6).I16(4);
    b.F32(-1).F32(-2).F32(-3).F32(-4).F32(-5).F32(-6);
    b.F32(0).F32(-9.81f).F32(0);
    b.F32(3);  // the count 3 as a Single: 00 00 40 40
    b.F32(12).F32(1).F32(0).F32(0).F32(0).F32(0).F32(7).F32(2.5f);
    b.F32(3).F32(0).F32(5).F32(0).F32(0).F32(0).F32(0).F32(0);
    b.F32(4).F32(0).F32(0).F32(0).F32(0).F32(0).F32(0).F32(1);
    b.F32(1).F32(9).F32(0).F32(0).F32(0.01f).F32(0).F32(0).F32(0);
    // The case terms come after the prescribed displacements, away from the end loads of the same
    // element, and they too carry no count.
    b.F32(0.5f).F32(1.5f).F32(2.5f).F32(3.5f).F32(4.5f);
    // Count types differ by section: Single for nodal forces and prescribed displacements, 16-bit
    // here, 32-bit for the two couple sections.
    b.I16(1).I16(1).F32(100);
    b.I32(2).I32(2).F32(9).F32(3).I32(0).F32(0).F32(0);
    b.I32(1).I32(3).I32(7);
    const auto packed = common::PackPreparedLoadFile(Sample());
    EXPECT_EQ(ToString(packed), b.Str());
    // The count sits behind one 54-byte element record and 12 bytes of accelerations. The explicit
    // length 4 is needed because the literal starts with a zero byte, at which a plain C string
    // would end.
    EXPECT_EQ(ToString(packed).substr(54 + 12, 4), std::string("\x00\x00\x40\x40", 4));

    EXPECT_EQ(common::UnpackPreparedLoadFile(packed, 1, common::PreparedSections::All), Sample());
    // The solver's reading stops after section 5.
    PreparedLoadFile solver = Sample();
    solver.ElementForces.clear();
    solver.CoupleDisplacements.clear();
    solver.CoupleSettings.clear();
    EXPECT_EQ(common::UnpackPreparedLoadFile(packed, 1, common::PreparedSections::Solver), solver);
}

// The initial strains no end load carries follow section 8 when there are
// any: a file without them keeps the eight sections byte for byte, and the
// solver, which reads nothing else after section 5, finds them.
TEST(PreparedLoadFileTest, InitialStrainsFollowSectionEight)
{
    PreparedLoadFile f = Sample();
    f.RecordStrains = {{1, 1e-4f}};
    const auto packed = common::PackPreparedLoadFile(f);
    const std::string eight = ToString(common::PackPreparedLoadFile(Sample()));
    // The new section is a 32-bit count and then 8 bytes per record, here 12 bytes appended to an
    // otherwise unchanged file.
    EXPECT_EQ(ToString(packed), eight + Bytes().I32(1).I32(1).F32(1e-4f).Str());
    EXPECT_EQ(common::UnpackPreparedLoadFile(packed, 1, common::PreparedSections::All), f);
    // RecordStrains stays filled in the expected value, unlike the three sections cleared below,
    // because the solver's reading returns it too.
    PreparedLoadFile solver = f;
    solver.ElementForces.clear();
    solver.CoupleDisplacements.clear();
    solver.CoupleSettings.clear();
    EXPECT_EQ(common::UnpackPreparedLoadFile(packed, 1, common::PreparedSections::Solver), solver);

    // A file that ends after section 5 has none.
    const std::string five = eight.substr(0, 54 + 12 + 4 + 3 * 32 + 4 + 28 + 20);
    EXPECT_TRUE(common::UnpackPreparedLoadFile(ToVector(five), 1, common::PreparedSections::Solver)
                    .RecordStrains.empty());
    // Section 9 cut short, or followed by more, is damaged for every reader.
    const std::string packedText = ToString(packed);
    // The first text loses the last byte of the strain value, the second has one byte too many.
    // The solver's reading must notice both although it returns nothing from sections 6 to 8.
    for (const std::string& bad : {packedText.substr(0, packedText.size() - 1), packedText + "x"}) {
        for (const auto which : {common::PreparedSections::All, common::PreparedSections::Solver}) {
            EXPECT_THROW(common::UnpackPreparedLoadFile(ToVector(bad), 1, which, "X.15"),
                         common::FormatError);
        }
    }
}

TEST(PreparedLoadFileTest, EmptyCaseSizeAndNoElements)
{
    PreparedLoadFile f;
    for (std::int16_t e = 1; e <= 7; ++e) {
        f.EndLoads.push_back({e, 1, {}, 2, {}});
        f.CaseTerms.emplace_back();
    }
    // Each element costs 54 bytes of end loads and 20 of case terms, so 74. The fixed 30 are 12
    // for the accelerations, 4 + 4 for the Single counts, 2 for the 16-bit count and 4 + 4 for the
    // 32-bit ones.
    EXPECT_EQ(common::PackPreparedLoadFile(f).size(), 74u * 7 + 30);
    // With no element the file starts with the accelerations.
    const PreparedLoadFile none;
    EXPECT_EQ(ToString(common::PackPreparedLoadFile(none)),
              Bytes().Zeros(12).F32(0).F32(0).I16(0).I32(0).I32(0).Str());
}

TEST(PreparedLoadFileTest, RealCountsAreTruncated)
{
    Bytes b;
    // A count of 2.9 must mean two records. Rounded to 3 it would ask for another 32 bytes where
    // only the 4 of the next count remain.
    b.Zeros(12).F32(2.9f);
    b.F32(12.7f).Zeros(28).F32(5).Zeros(28);
    b.F32(0);
    const auto f = common::UnpackPreparedLoadFile(ToVector(b.Str()), 0, common::PreparedSections::Solver);
    ASSERT_EQ(f.NodalForces.size(), 2u);
    // Only counts are truncated; the node number comes back as the Single that was stored.
    EXPECT_EQ(f.NodalForces[0].Node, 12.7f);
}

TEST(PreparedLoadFileTest, DamagedFilesAreRefused)
{
    const std::string good = ToString(common::PackPreparedLoadFile(Sample()));
    // The count occupies bytes 66 to 69, so the last two cases replace just those four and leave
    // the file's length as it was.
    const std::string cases[] = {
        good.substr(0, good.size() - 1),                                           // cut short
        good + "x",                                                                // bytes after section 8
        good.substr(0, 54 + 12) + Bytes().F32(-1).Str() + good.substr(54 + 16),    // negative count
        good.substr(0, 54 + 12) + Bytes().F32(1e9f).Str() + good.substr(54 + 16),  // count beyond the file
    };
    for (const std::string& bad : cases) {
        EXPECT_THROW(common::UnpackPreparedLoadFile(ToVector(bad), 1, common::PreparedSections::All, "X.15"),
                     common::FormatError);
    }
    // One end load without case terms cannot be laid out. The packer reports this as the caller's
    // mistake, with a different exception from the one for damaged files.
    PreparedLoadFile mismatch = Sample();
    mismatch.CaseTerms.clear();
    EXPECT_THROW(common::PackPreparedLoadFile(mismatch), std::invalid_argument);
}

TEST(FaceLoadFileTest, BytesAndChecks)
{
    common::FaceLoadFile f;
    // Even an empty file has 8 bytes: the face count, the temperature count and the ambient
    // temperature.
    EXPECT_EQ(ToString(common::PackFaceLoadFile(f)), Bytes().I16(0).I16(0).F32(0).Str());
    f.Faces.push_back({9, 1, {1, 2, 3, 4}, {-10, -10, -10, -10}});
    f.AmbientTemperature = 20;
    f.Temperatures = {{6, 50}};
    // The number of load points, 4 here, is stored once and governs both the node list and the
    // values after it. The ambient temperature stands between the temperature count and the
    // records.
    const Bytes b = Bytes()
                        .I16(1)
                        .I16(9)
                        .I16(1)
                        .I16(4)
                        .I16(1)
                        .I16(2)
                        .I16(3)
                        .I16(4)
                        .F32(-10)
                        .F32(-10)
                        .F32(-10)
                        .F32(-10)
                        .I16(1)
                        .F32(20)
                        .I16(6)
                        .F32(50);
    const auto packed = common::PackFaceLoadFile(f);
    EXPECT_EQ(ToString(packed), b.Str());
    EXPECT_EQ(common::UnpackFaceLoadFile(packed), f);

    std::string bad = b.Str();
    // Bytes 0 to 5 hold the face count and the first two fields of the face, so byte 6 is the low
    // byte of the point count.
    bad[6] = 9;  // nine load points
    EXPECT_THROW(common::UnpackFaceLoadFile(ToVector(bad)), common::FormatError);
    // Four nodes with three values cannot share the single stored point count, so packing must
    // refuse the face.
    f.Faces[0].Values.pop_back();
    EXPECT_THROW(common::PackFaceLoadFile(f), std::invalid_argument);
}

TEST(CaseTotalsTest, TextFormAndBothReadForms)
{
    EXPECT_EQ(common::FormatCaseTotals({{0, 0, 0}, "05/03/2024", "14:07:09"}),
              " 0  0  0\r\n05/03/2024\r\n14:07:09\r\n");
    // A number has a sign place, blank or minus, and a blank separates it from the next. That
    // gives two blanks before .25 and one before -3. A fraction loses its leading zero.
    EXPECT_EQ(common::FormatCaseTotals({{12.5f, -3, 0.25f}, "d", "t"}), " 12.5 -3  .25\r\nd\r\nt\r\n");
    struct Case {
        const char* text;
        std::array<float, 3> totals;
    };
    // The reader accepts more than the writer produces: padded columns with trailing blanks, bare
    // LF line ends, commas between the totals, and a last line without a line end.
    const Case cases[] = {
        {" 12.5 -3  .25\r\nd\r\nt\r\n", {12.5f, -3, 0.25f}},
        {"   1.00000000       2.50000000     -3.00000000    \nd\nt\n", {1, 2.5f, -3}},
        {"1,2,3\r\nd\r\nt", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const common::CaseTotals t = common::ParseCaseTotals(c.text);
        EXPECT_EQ(t.Total, c.totals) << c.text;
        EXPECT_EQ(t.Date, "d");
        EXPECT_EQ(t.Time, "t");
    }
    // Two totals instead of three, then a missing time line: neither may be filled in with a
    // default.
    EXPECT_THROW(common::ParseCaseTotals(" 1  2\r\nd\r\nt\r\n"), common::FormatError);
    EXPECT_THROW(common::ParseCaseTotals(" 1  2  3\r\nd\r\n"), common::FormatError);
}

}  // namespace
