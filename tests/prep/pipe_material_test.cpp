// Pipe material values at temperature: the table interpolation, the table
// position in .XPM for every material code, and the .3 records.
#include "prep/pipe_material.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/records.h"
#include "prep/prep_errors.h"
#include "prep_test_support.h"

namespace {

using prep_testing::Bytes;

// Rows fill the table from the front and the rest stay zero, so a test also shows how the lookup
// treats unused rows. The caller must give no more rows than the table holds.
prep::PipeTempTable Table(std::initializer_list<prep::PipeTableRow> rows)
{
    prep::PipeTempTable t{};
    std::size_t i = 0;
    for (const auto& r : rows) {
        t[i++] = r;
    }
    return t;
}

TEST(PipeMaterialTest, InterpolationInsideAboveAndBelowTheTable)
{
    const auto t = Table({{20, 1.0e-5f, 2.0e11f, 1}, {100, 1.2e-5f, 1.9e11f, 2}, {200, 1.4e-5f, 1.8e11f, 3}});
    struct Case {
        float x;
        float alpha, modulus;
    };
    // 150 lies halfway between rows 100 and 200, so alpha is 1.2e-5 + 0.5 * 0.2e-5 = 1.3e-5. 300
    // must hold the values of row 200 and not run on into the zero rows behind it; 10 and -40 hold
    // those of the first row.
    for (const Case c :
         {Case{150, 1.3e-5f, 1.85e11f}, Case{300, 1.4e-5f, 1.8e11f}, Case{10, 1.0e-5f, 2.0e11f},
          Case{20, 1.0e-5f, 2.0e11f}, Case{60, 1.1e-5f, 1.95e11f}, Case{-40, 1.0e-5f, 2.0e11f}}) {
        SCOPED_TRACE(c.x);
        int jmax = 0;
        // The fallback 9.0 is far from any expected value, so a result taken from it would fail
        // the check.
        EXPECT_NEAR(prep::InterpolatePipeColumn(t, prep::PipeColumn::Alpha, c.x, 9.0f, jmax), c.alpha, 1e-10);
        EXPECT_NEAR(prep::InterpolatePipeColumn(t, prep::PipeColumn::Modulus, c.x, 9.0f, jmax), c.modulus,
                    1e5);
    }

    // A table of zeros gives 0, except at exactly 0 where the fallback stays.
    const prep::PipeTempTable zeros{};
    int jmax = 0;
    EXPECT_EQ(prep::InterpolatePipeColumn(zeros, prep::PipeColumn::Alpha, 50.0f, 7.0f, jmax), 0.0f);
    EXPECT_EQ(prep::InterpolatePipeColumn(zeros, prep::PipeColumn::Alpha, 0.0f, 7.0f, jmax), 7.0f);
}

// Tables of 256 bytes per material after 28 per geometric code: material
// codes above 137 lie beyond 32767 bytes.
TEST(PipeMaterialTest, TablesOfEveryMaterialCodeAreFound)
{
    EXPECT_EQ(prep::PipeTablePosition(2, 1), 56 + 16);
    // 56 + 35072 + 16 = 35144, a position that a signed 16-bit integer cannot hold.
    EXPECT_EQ(prep::PipeTablePosition(2, 138), 56 + 256 * 137 + 16);
    EXPECT_EQ(prep::PipeTablePosition(300, 3000), 28 * 300 + 256 * 2999 + 16);

    const int materials = 140;
    Bytes xpm;
    xpm.Zeros(28 * 2);
    for (int m = 1; m <= materials; ++m) {
        xpm.Zeros(16);
        // With the code stored as the temperature, a position that is one table out returns a
        // neighbour's code and is caught.
        xpm.F32(float(m)).F32(1e-6f * float(m)).F32(0).F32(0);  // row 1: the code as its temperature
        xpm.Zeros(14 * 16);
    }
    const std::string& b = xpm.Str();
    prep::PipeMaterialFile file(std::vector<std::uint8_t>(b.begin(), b.end()), {}, 2, "M.XPM");
    for (int m : {1, 137, 138, 140}) {
        EXPECT_EQ(file.Table(m)[0].Temperature, float(m)) << m;
    }
    // Table 141 would begin just past the last byte of the file, a format error; code 0 is refused
    // as a code, with the other error type.
    EXPECT_THROW(file.Table(141), common::FormatError);
    EXPECT_THROW(file.Table(0), prep::PrepError);
    EXPECT_EQ(file.WeightFactor(3), 1.0f);  // no .XPL: no extra weight
}

TEST(PipeMaterialTest, RecordsOfTheCaseFile)
{
    prep::PrepState s;
    // The counts are set before AllocateTables, and the entries are filled in after it.
    s.ElementCount = 2;
    s.GeomCount = 1;
    s.MatCount = 2;
    prep::AllocateTables(s);
    s.model.ElemMat[1] = 1;
    s.model.ElemMat[2] = 2;
    s.model.MatAlpha[1] = 1.0e-5f;
    s.model.MatE[1] = 2.0e11f;
    s.model.MatAlpha[2] = 0.0f;  // ratio 1 whatever the table says
    s.model.MatE[2] = 1.0e11f;
    s.AmbientTemp = 20.0f;

    Bytes xpm;
    xpm.Zeros(28);
    // Both materials get the same table, so the two records differ only through the model's own
    // values and the element temperatures.
    for (int m = 1; m <= 2; ++m) {
        xpm.Zeros(16);
        xpm.F32(20).F32(1.0e-5f).F32(2.0e11f).F32(0);
        xpm.F32(100).F32(1.2e-5f).F32(1.9e11f).F32(0);
        xpm.F32(200).F32(1.4e-5f).F32(1.8e11f).F32(0);
        xpm.Zeros(12 * 16);
    }
    const std::string& b = xpm.Str();
    prep::PipeMaterialFile file(std::vector<std::uint8_t>(b.begin(), b.end()), {}, 1, "M.XPM");

    // Element 1 without temperatures: read at the ambient 20.
    const prep::PipeValues v1 = file.MaterialAtTemp(s, 1);
    EXPECT_FLOAT_EQ(v1.Alpha, 1.0e-5f);
    // Element 2 at a mean of 150.
    s.loads.ElemTemp[2] = 140.0f;
    // The two temperatures average (140 + 160) / 2 = 150, halfway between rows 100 and 200.
    s.loads.ElemTempOpp[2] = 160.0f;
    s.loads.ElemTempGiven[2] = 1;
    const prep::PipeValues v2 = file.MaterialAtTemp(s, 2);
    EXPECT_NEAR(v2.Alpha, 1.3e-5f, 1e-11);
    EXPECT_NEAR(v2.Modulus, 1.85e11f, 1e5);

    Bytes expected;
    expected.I16(1).F32(1.0f).F32(1.0f).F32(0.0f).F32(20).F32(20);
    // The modulus ratio is the table value over the model's, 1.85; the alpha ratio stays 1 because
    // the model's alpha is zero and cannot divide. The last two values are the ambient and the
    // mean temperature.
    expected.I16(2).F32(1.0f).F32(1.85e11f / 1.0e11f).F32(0.0f).F32(20).F32(150);
    // Each MaterialAtTemp call has added one record, in call order. A wrong size stops the test
    // here, before the loop reads both buffers in step.
    ASSERT_EQ(file.Records().size(), 2 * prep::kPipeMaterialRecordBytes);
    common::RecordReader r(file.Records());
    common::RecordReader e(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(expected.Str().data()), expected.Str().size()));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(r.I16(), e.I16());
        for (int k = 0; k < 5; ++k) {
            EXPECT_NEAR(r.F32(), e.F32(), 1e-5) << "record " << i << " value " << k;
        }
    }
}

}  // namespace
