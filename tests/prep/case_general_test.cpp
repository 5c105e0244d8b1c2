// The general case path run through PrepMain on the RACK model (see
// fixtures/make_prep_model.py): element end loads in the load file, the
// totals with the weight of the bends, the element load listing and the mass
// lines, temperatures, pipework tables, and the labels that take no loads.
#include "prep/case_general.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "common/prepared_loads.h"
#include "common/records.h"
#include "prep/element_listing.h"
#include "prep/pipe_material.h"
#include "prep_test_support.h"

namespace {

using prep_testing::Bytes;

constexpr int kElements = 7;
constexpr double kPi = 3.141592654;
constexpr float kDensity = 8000.0f, kE = 2.0e11f, kAlpha = 1.2e-5f;
constexpr float kArea1 = 0.01f, kArea2 = 0.005f;

class RackTest : public prep_testing::PrepFixture {
protected:
    RackTest() : PrepFixture("rack", "RACK") {}

    common::PreparedLoadFile Load(const std::string& n) const
    {
        return common::ReadPreparedLoadFile(ModelFile(".1" + n), kElements, common::PreparedSections::All);
    }
    std::array<float, 3> Totals(const std::string& n) const
    {
        return common::ReadCaseTotals(ModelFile(".#" + n)).Total;
    }

    // The listing's blocks by element label (index 0 unused).
    std::vector<prep::ElementLoadBlock> Listing(const std::string& n) const
    {
        const std::string bytes = ReadModelFile(".2" + n);
        common::RecordReader r(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        const prep::ListingHeader h = prep::GetListingHeader(r);
        EXPECT_EQ(h.ElementCount, float(kElements));
        std::vector<prep::ElementLoadBlock> blocks(kElements + 1);
        EXPECT_EQ(r.I16(), 1);
        for (int e = 1; e <= kElements; ++e) {
            const bool more = prep::ReadElementLoadBlock(r, 1.0f, 100, blocks[std::size_t(e)]);
            EXPECT_EQ(more, e < kElements) << e;
        }
        return blocks;
    }
    std::vector<float> MassLines(const std::string& n) const
    {
        const std::string bytes = ReadModelFile(".4" + n);
        EXPECT_EQ(bytes.size(), std::size_t(12 * kElements));
        std::vector<float> out(kElements + 1);
        for (int e = 1; e <= kElements; ++e) {
            std::memcpy(&out[std::size_t(e)], bytes.data() + 12 * (e - 1), 4);
        }
        return out;
    }
    void ExpectSix(const std::array<float, 6>& a, const std::array<double, 6>& b, const char* what) const
    {
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(a[i], b[i], 1e-5 * std::max(1.0, std::fabs(b[i]))) << what << " component " << i;
        }
    }
};

TEST_F(RackTest, UniformAndPointLoadOnABeam)
{
    // Element 1: length 4 along X, both ends fixed; a UDL of -1000 in Y and
    // -10000 in Y at 1.0 from end 1.
    WriteModelText(".L1", {"LDESC,Beam loads", "UDL,1,0,-1000,0", "EP,1,1,1.0,0,-10000"});
    ASSERT_EQ(Run("M1/0/0/"), 0);
    const auto f = Load("1");
    const double q = -1000, L = 4, P = -10000, a = 1, b = 3;
    ExpectSix(f.EndLoads[0].Load1,
              {0, q * L / 2 + P * b * b * (2 * a + L) / (L * L * L), 0, 0, 0,
               q * L * L / 12 + P * a * b * b / (L * L)},
              "node 1");
    ExpectSix(f.EndLoads[0].Load2,
              {0, q * L / 2 + P * a * a * (3 * L - 2 * a) / (L * L * L), 0, 0, 0,
               -q * L * L / 12 - P * a * a * b / (L * L)},
              "node 2");
    EXPECT_EQ(f.EndLoads[0].Node1, 1);
    EXPECT_EQ(f.EndLoads[0].Node2, 2);
    for (int e = 2; e <= kElements; ++e) {
        EXPECT_EQ(f.EndLoads[std::size_t(e - 1)].Load1, (std::array<float, 6>{})) << e;
    }
    EXPECT_NEAR(Totals("1")[1], -14000.0f, 1e-2);

    const auto blocks = Listing("1");
    ASSERT_TRUE(blocks[1].HasBody);
    EXPECT_EQ(blocks[1].Body, (std::array<float, 6>{0, 0, -1000, -1000, 0, 0}));
    ASSERT_EQ(blocks[1].Points.size(), 1u);
    EXPECT_EQ(blocks[1].Points[0].Entry, 1);
    EXPECT_EQ(blocks[1].Points[0].Position, 1.0f);
    EXPECT_EQ(blocks[1].Points[0].Value, (std::array<float, 6>{0, -10000, 0, 0, 0, 0}));
    // A uniform load somewhere makes every member list its (zero) body load;
    // the label not in use has only its label.
    EXPECT_TRUE(blocks[4].HasBody);
    EXPECT_FALSE(blocks[5].HasBody);
    EXPECT_FLOAT_EQ(MassLines("1")[1], 1000.0f + 10000.0f / 4);
}

TEST_F(RackTest, SelfWeightWithBendsAndOffsets)
{
    WriteModelText(".L2", {"LDESC,Self weight", "ACCEL,0,-9.81,0"});
    ASSERT_EQ(Run("M2/0/0/"), 0);
    const auto f = Load("2");
    const double g = -9.81;
    const double w1 = kDensity * kArea1 * g, w2 = kDensity * kArea2 * g;

    // The column (element 2, length 3 along Y) carries its weight axially.
    ExpectSix(f.EndLoads[1].Load1, {0, w1 * 3 / 2, 0, 0, 0, 0}, "column end 1");
    // Element 7, along Z from node 1, length 4.5 between its end points, with
    // an offset of 0.5 at end 1: the end moment moves to the node with the
    // shear's lever. Local z is global -X.
    const double L7 = 4.5;
    ExpectSix(f.EndLoads[6].Load1, {0, w1 * L7 / 2, 0, -(w1 * L7 * L7 / 12 - 0.5 * w1 * L7 / 2), 0, 0},
              "offset member node 1");
    ExpectSix(f.EndLoads[6].Load2, {0, w1 * L7 / 2, 0, w1 * L7 * L7 / 12, 0, 0}, "offset member node 2");
    // Bends have no self weight in their end loads...
    EXPECT_EQ(f.EndLoads[3].Load1, (std::array<float, 6>{}));
    EXPECT_EQ(f.EndLoads[5].Load1, (std::array<float, 6>{}));
    // ...but their weight is in the totals: a quarter circle and a half
    // circle of radius 1.
    const double members = w1 * (4 + 3 + L7) + w2 * 2;
    const double bends = w2 * (kPi / 2 + kPi);
    EXPECT_NEAR(Totals("2")[1], members + bends, 1e-2);
    EXPECT_EQ(Totals("2")[0], 0.0f);

    const auto mass = MassLines("2");
    EXPECT_FLOAT_EQ(mass[1], -float(w1));
    EXPECT_FLOAT_EQ(mass[4], -float(w2));  // bends have a mass line
    EXPECT_EQ(mass[5], 0.0f);
    const auto blocks = Listing("2");
    EXPECT_TRUE(blocks[4].HasBody);
    EXPECT_EQ(blocks[4].Body, (std::array<float, 6>{}));  // listed, all zero
}

TEST_F(RackTest, ListedPositionsIncludeTheEndOneOffset)
{
    WriteModelText(".L3", {"ED,7,1,1.0,3.0,0,0,-100,-100,0,0", "ED,7,2,0,0,0,0,5,5,0,0", "EP,7,2,1.0,0,0,7"});
    ASSERT_EQ(Run("M3/0/0/"), 0);
    const auto blocks = Listing("3");
    ASSERT_EQ(blocks[7].Dist.size(), 2u);
    EXPECT_EQ(blocks[7].Dist[0].Entry, 1);
    EXPECT_FLOAT_EQ(blocks[7].Dist[0].Start, 1.5f);
    EXPECT_FLOAT_EQ(blocks[7].Dist[0].End, 3.5f);
    EXPECT_EQ(blocks[7].Dist[0].Intensity, (std::array<float, 6>{0, 0, -100, -100, 0, 0}));
    // From 0 to 0: the whole member, in member axes (code 2).
    EXPECT_EQ(blocks[7].Dist[1].Start, 0.0f);
    EXPECT_FLOAT_EQ(blocks[7].Dist[1].End, 4.5f);
    EXPECT_EQ(blocks[7].Dist[1].Intensity, (std::array<float, 6>{0, 0, 5, 5, 0, 0}));
    ASSERT_EQ(blocks[7].Points.size(), 1u);
    EXPECT_FLOAT_EQ(blocks[7].Points[0].Position, 1.5f);
    EXPECT_EQ(blocks[7].Points[0].Value, (std::array<float, 6>{0, 0, 7, 0, 0, 0}));
    EXPECT_EQ(blocks[1].Dist.size(), 0u);
    // Element 7 runs along Z: member y is global Y, member z global -X.
    EXPECT_NEAR(Totals("3")[1], -100.0f * 2 + 5 * 4.5f, 1e-3);
    EXPECT_NEAR(Totals("3")[0], -7.0f, 1e-5);

    // Every place is measured from node 1: on the clear length once
    // shifted, a place acts there (1.5 to 4.5, and 4.4); one that lies on it
    // only if read from the clear start is refused naming its field, and the
    // case is not prepared.
    WriteModelText(".L8", {"ED,7,1,1.0,4.0,0,0,-100,-100,0,0", "EP,7,1,3.9,0,-50"});
    ASSERT_EQ(Run("M8/0/0/"), 0);
    const auto written = Listing("8");
    ASSERT_EQ(written[7].Dist.size(), 1u);
    EXPECT_FLOAT_EQ(written[7].Dist[0].Start, 1.5f);
    EXPECT_FLOAT_EQ(written[7].Dist[0].End, 4.5f);
    ASSERT_EQ(written[7].Points.size(), 1u);
    EXPECT_FLOAT_EQ(written[7].Points[0].Position, 4.4f);
    EXPECT_NEAR(Totals("8")[1], -100.0f * 3 - 50, 1e-3);
    const std::pair<const char*, const char*> offMember[] = {
        {"ED,7,1,1.0,4.3,0,0,-100,-100,0,0", "field 4 (end 4.3) lies beyond the element's length of 4.5"},
        {"ED,7,1,0,4.2,0,0,-10,-10,0,0", "field 4 (end 4.2) lies beyond the element's length of 4.5"},
        {"EP,7,1,4.2,0,-50", "field 3 (distance 4.2) lies beyond the element's length of 4.5"},
    };
    for (const auto& [line, why] : offMember) {
        SCOPED_TRACE(line);
        std::filesystem::remove(ModelFile(".LOG"));
        WriteModelText(".L8", {line});
        EXPECT_NE(Run("M8/0/0/"), 0);
        const std::string log = ReadModelFile(".LOG");
        EXPECT_NE(log.find(std::string(line) + ": " + why), std::string::npos) << log;
    }

    // A load system no reader knows: the line is named as not applied, with
    // the field, and the rest of the case is prepared.
    WriteModelText(".L6", {"ED,7,1,1.0,3.0,0,0,-100,-100,0,0", "ED,1,9,0,2,1,1,1,1,1,1"});
    Run("M6/0/0/");
    const std::string log = ReadModelFile(".LOG");
    EXPECT_NE(log.find("Line 2 Not Applied: ED,1,9,0,2,1,1,1,1,1,1 - field 2 is outside 1 to 3: \"9\""),
              std::string::npos)
        << log;
    EXPECT_EQ(Listing("6")[1].Dist.size(), 0u);
    EXPECT_NEAR(Totals("6")[1], -100.0f * 2, 1e-3);
}

TEST_F(RackTest, CaseWithoutLoads)
{
    WriteModelText(".L4", {"LDESC,Nothing"});
    ASSERT_EQ(Run("M4/0/0/"), common::kCaseWithoutLoadStatus);
    EXPECT_EQ(ReadModelFile(".14").size(),
              std::size_t(54 * kElements + 12 + 4 + 4 + 20 * kElements + 2 + 4 + 4));
    EXPECT_EQ(ReadModelFile(".24").size(), std::size_t(189 + 2 * kElements));
    EXPECT_EQ(ReadModelFile(".44"), std::string(12 * kElements, '\0'));
    EXPECT_EQ(ReadModelFile(".#4").substr(0, 10), " 0  0  0\r\n");
    EXPECT_FALSE(ModelFileExists(".34"));  // no pipework tables
    EXPECT_EQ(ReadModelFile(".LOG"), "QUENLAP  Load Case 4  Applies No Load: its results are all zero\r\n");
}

TEST_F(RackTest, TemperaturesOfMembers)
{
    // Element 1 heated by 50 over the ambient; element 3 (the tube) 80 on one
    // face and 40 on the other.
    WriteModelText(".L5", {"AMBT,20", "TEPR,1,70", "TEPR,3,80,,40"});
    ASSERT_EQ(Run("M5/0/0/"), 0);
    const auto f = Load("5");
    const double heat = 50 * kAlpha * kArea1 * kE;
    ExpectSix(f.EndLoads[0].Load1, {-heat, 0, 0, 0, 0, 0}, "heated bar node 1");
    ExpectSix(f.EndLoads[0].Load2, {heat, 0, 0, 0, 0, 0}, "heated bar node 2");
    EXPECT_NEAR(f.CaseTerms[0].InitialStrain, 50 * kAlpha, 1e-9);
    EXPECT_NEAR(f.CaseTerms[0].ThermalStrain, 50 * kAlpha, 1e-9);
    const double gradient = 40 * kAlpha * kE * 1.0e-5 / 0.2;
    const double mean = 40 * kAlpha * kArea2 * kE;
    ExpectSix(f.EndLoads[2].Load1, {-mean, 0, 0, 0, 0, gradient}, "tube node 1");
    ExpectSix(f.EndLoads[2].Load2, {mean, 0, 0, 0, 0, -gradient}, "tube node 2");
}

// A TEPR line whose difference or pressures its element cannot take, and a
// PPRESS line on a section without an outside diameter, are named by their
// own lines, each as the common verdict names it (differences that cancel
// across two lines included), and the run ends not complete; what else the
// case gives acts.
TEST_F(RackTest, TemperatureLinesThatDoNotActAreNamedEachByItsLine)
{
    struct Row {
        std::vector<std::string> lines;
        std::vector<std::string> named;  // each "<line> - <why>"
        float strain1 = 0;               // element 1's thermal strain over alpha
    };
    const std::string bend = "a bend takes no temperature difference across it";
    const std::string bore = "gives no outside diameter for the pressures on it";
    const Row rows[] = {
        // Differences across bend 4 that cancel: each line is named.
        {{"AMBT,20", "TEPR,4,30,0,10", "TEPR,4,10,0,30"},
         {"TEPR,4,30,0,10 - " + bend, "TEPR,4,10,0,30 - " + bend}},
        // The line that gives the difference, not the element's last line.
        {{"AMBT,20", "TEPR,4,30,0,10", "TEPR,4,20"}, {"TEPR,4,30,0,10 - " + bend}},
        // Section 1 gives no outside diameter: its pressures act on nothing.
        {{"AMBT,20", "TEPR,1,70,1E6"}, {"TEPR,1,70,1E6 - its section " + bore}, 50},
        {{"AMBT,20", "PPRESS,1,1E6", "TEPR,1,70"},
         {"PPRESS,1,1E6 - the section of property code 1 " + bore},
         50},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lines[1]);
        std::filesystem::remove(ModelFile(".LOG"));
        WriteModelText(".L5", r.lines);
        EXPECT_EQ(Run("M5/0/0/"), common::kLoadsNotAppliedStatus);
        const std::string log = ReadModelFile(".LOG");
        for (const std::string& n : r.named) {
            EXPECT_NE(log.find("Not Applied: " + n + "\r\n"), std::string::npos) << log;
        }
        std::size_t count = 0;
        for (std::size_t at = log.find(" Line "); at != std::string::npos; at = log.find(" Line ", at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, r.named.size()) << log;
        // Element 1 takes its temperature alone: no force from a pressure.
        const auto f = Load("5");
        EXPECT_NEAR(f.CaseTerms[0].ThermalStrain, r.strain1 * kAlpha, 1e-9);
        EXPECT_NEAR(f.EndLoads[0].Load1[0], -r.strain1 * kAlpha * kArea1 * kE, 1e-2);
    }
}

TEST_F(RackTest, PipeworkTablesGiveBendWeightsAndMaterialRecords)
{
    // Pipework tables: two sections of 28 bytes, then material 1 with its
    // temperature table; the pipe weight factor of bend 4 is 1.5.
    Bytes xpm;
    xpm.Zeros(2 * 28 + 16);
    xpm.F32(20).F32(1.0e-5f).F32(2.0e11f).F32(0);
    xpm.F32(100).F32(1.2e-5f).F32(1.9e11f).F32(0);
    xpm.F32(200).F32(1.4e-5f).F32(1.8e11f).F32(0);
    xpm.Zeros(12 * 16);
    tmp.Write("models/RACK.XPM", xpm.Str());
    Bytes xpl;
    for (int e = 1; e <= kElements; ++e) {
        xpl.F32(e == 4 ? 1.5f : 1.0f);
    }
    tmp.Write("models/RACK.XPL", xpl.Str());
    WriteModelText(".L6", {"AMBT,20", "TEPR,4,150", "ACCEL,0,-9.81,0"});
    ASSERT_EQ(Run("M6/0/0/"), 0);

    const double g = -9.81;
    const double w1 = kDensity * kArea1 * g, w2 = kDensity * kArea2 * g;
    EXPECT_NEAR(Totals("6")[1], w1 * (4 + 3 + 4.5) + w2 * 2 + w2 * (1.5 * kPi / 2 + kPi), 1e-2);

    // Bend 4 with a temperature: a record from the element steps, one from its
    // temperature terms and one from the load file's element values; bend 6
    // without: two; at 150 and at the ambient 20.
    const std::string three = ReadModelFile(".36");
    ASSERT_EQ(three.size(), 5 * prep::kPipeMaterialRecordBytes);
    common::RecordReader r(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(three.data()), three.size()));
    const int order[] = {4, 4, 6, 4, 6};
    for (int label : order) {
        SCOPED_TRACE(label);
        EXPECT_EQ(r.I16(), label);
        const bool hot = label == 4;
        EXPECT_NEAR(r.F32(), hot ? 1.3 / 1.2 : 1.0 / 1.2, 1e-6);
        EXPECT_NEAR(r.F32(), hot ? 0.925 : 1.0, 1e-6);
        EXPECT_EQ(r.F32(), 0.0f);
        EXPECT_EQ(r.F32(), 20.0f);
        EXPECT_EQ(r.F32(), hot ? 150.0f : 20.0f);
    }
    // The bend's strain and thermal strain take the coefficient at 150.
    const auto f = Load("6");
    EXPECT_NEAR(f.CaseTerms[3].ThermalStrain, 130 * 1.3e-5, 1e-8);
    EXPECT_NEAR(f.CaseTerms[3].InitialStrain, 130 * 1.3e-5, 1e-8);
    EXPECT_EQ(f.EndLoads[3].Load1, (std::array<float, 6>{}));
}

TEST_F(RackTest, LabelsNotInUseAndEmptyPiecesTakeNoLoad)
{
    WriteModelText(".L7", {"EP,5,1,1.0,0,-10", "UDL,5,0,-3,0", "ED,1,1,2.0,2.0,0,0,-50,-50,0,0"});
    ASSERT_EQ(Run("M7/0/0/"), common::kCaseWithoutLoadStatus);
    const auto f = Load("7");
    for (const auto& r : f.EndLoads) {
        EXPECT_EQ(r.Load1, (std::array<float, 6>{})) << r.Label;
        EXPECT_EQ(r.Load2, (std::array<float, 6>{})) << r.Label;
    }
    EXPECT_EQ(ReadModelFile(".#7").substr(0, 10), " 0  0  0\r\n");
    // The piece of no length is named by its line, as every reader names it.
    EXPECT_EQ(
        ReadModelFile(".LOG"),
        "QUENLAP  Load Case 7 1 Record(s) Dropped: 1 Not Applied\r\n"
        "QUENLAP  Load Case 7 Line 3 Not Applied: ED,1,1,2.0,2.0,0,0,-50,-50,0,0 - its piece ends where it "
        "starts: a piece of no length loads nothing\r\n"
        "QUENLAP  Load Case 7  Loads on Element 5 Not Applied: the element label is not in use\r\n"
        "QUENLAP  Load Case 7  3 Load(s) Not Applied: ED 1, Element 5\r\n"
        "QUENLAP  Load Case 7  Applies No Load: its results are all zero\r\n");
    const auto blocks = Listing("7");
    EXPECT_FALSE(blocks[5].HasBody);
    EXPECT_TRUE(blocks[5].Points.empty());
    ASSERT_EQ(blocks[1].Dist.size(), 1u);  // the empty piece is still listed
    EXPECT_EQ(blocks[1].Dist[0].Start, 2.0f);
    EXPECT_EQ(MassLines("7")[1], 0.0f);
}

// A piece from a member's far end has no length: its load, q (b - a) for a
// piece from a to b, is 0. It is named by its line as every reader names it,
// a start typed at the end matching the length within the slack of a place,
// measured from node 1 (element 7: its clear length 4.5, a place p at
// p + 0.5 on it; a start of 4.5 lies beyond it).
TEST_F(RackTest, APieceFromTheFarEndIsNamedAndTakesNoLoad)
{
    struct Row {
        const char* line;
        bool empty;
        bool refused = false;
    };
    const Row rows[] = {
        {"ED,1,1,4,0,0,0,-50,-50", true},          {"ED,1,1,4,,0,0,-50,-50", true},
        {"ED,1,1,4.00002,0,0,0,-50,-50", true},    {"ED,1,1,3.99998,4,0,0,-50,-50", true},
        {"ED,7,1,4.5,0,0,0,-50,-50", false, true}, {"ED,7,1,4,0,0,0,-50,-50", true},
        {"ED,1,1,3,0,0,0,-50,-50", false},         {"ED,1,1,3,4,0,0,-50,-50", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        WriteModelText(".L7", {r.line});
        std::filesystem::remove(ModelFile(".LOG"));
        const int status = Run("M7/0/0/");
        const std::string log = ReadModelFile(".LOG");
        if (r.refused) {
            EXPECT_NE(status, 0);
            EXPECT_NE(log.find(std::string(r.line) +
                               ": field 3 (start 4.5) lies beyond the element's length of 4.5"),
                      std::string::npos)
                << log;
            continue;
        }
        const bool named =
            log.find("Line 1 Not Applied: " + std::string(r.line) +
                     " - its piece ends where it starts: a piece of no length loads nothing") !=
            std::string::npos;
        EXPECT_EQ(named, r.empty) << log;
        float fy = 0;
        for (const auto& e : Load("7").EndLoads) {
            fy += e.Load1[1] + e.Load2[1];
        }
        if (r.empty) {
            EXPECT_EQ(status, common::kCaseWithoutLoadStatus) << log;
            EXPECT_EQ(fy, 0.0f);
        } else {
            EXPECT_EQ(status, 0) << log;
            EXPECT_NEAR(std::fabs(fy), 50.0f, 1e-3f);
        }
    }
}

TEST_F(RackTest, ModelWithoutItsElementFileIsReported)
{
    std::filesystem::remove(ModelFile(".XE1"));
    WriteModelText(".L3", {"UDL,1,0,-1000,0"});
    EXPECT_EQ(Run("3/0/0/"), 1);
    EXPECT_EQ(ReadModelFile(".LOG"),
              "QUENLAP  Load Case 3  " + ModelPath() +
                  ".XE1: the model's element file is missing; save the model again\r\n"
                  "QUENLAP  C 3 L3 Er 13  Li 305   Model or Data Error - Check Model & Re-Run\r\n");
    EXPECT_FALSE(ModelFileExists(".13"));
    EXPECT_FALSE(ModelFileExists(".23"));
}

// A wave-load case: .W holds the segment loads of elements 2 and 3, .WN a
// nodal force and the pipe pressures of element 3.
void WriteWaveCase(const testing_support::TempFolder& tmp, const std::string& n)
{
    Bytes wave;
    wave.F32(float(kElements)).I16(2);
    // Column 2 (pointing up): the first segment starts at a negative distance
    // and is dropped; the second runs from 1.5 to 3 with 50 in member z.
    wave.I16(2).F32(-1.0f).F32(0).F32(0).F32(0).F32(1.5f).F32(0).F32(0).F32(50);
    wave.F32(3.0f).F32(0).F32(0).F32(50);
    // Tube 3: -100 in member y over its whole length, in two segments.
    wave.I16(3).F32(0).F32(0).F32(-100).F32(0).F32(1.0f).F32(0).F32(-100).F32(0);
    wave.F32(2.0f).F32(0).F32(-100).F32(0);
    wave.I16(kElements + 1);
    tmp.Write("models/RACK.W" + n, wave.Str());
    Bytes nodes;
    nodes.I16(1).I16(3).F32(0).F32(-500).F32(0);
    nodes.I16(3).F32(0).F32(0).F32(0).F32(0).F32(0).F32(0).F32(1.0e6f).F32(2.0e5f).F32(1000);
    tmp.Write("models/RACK.WN" + n, nodes.Str());
    // The wave program's listing: its header and the labels.
    Bytes listing;
    listing.Text("Waves", 55).Text("", 55).Text("", 55).F32(float(kElements)).F32(8).Zeros(16);
    for (int e = 1; e <= kElements; ++e) {
        listing.I16(std::int16_t(e));
    }
    tmp.Write("models/RACK.2" + n, listing.Str());
    const std::string text = "LDESC,Waves\r\nSCASE,WLOAD 100 year\r\n";
    tmp.Write("models/RACK.L" + n, text);
}

TEST_F(RackTest, WaveLoadCase)
{
    WriteWaveCase(tmp, "8");
    const std::string listing = ReadModelFile(".28");
    ASSERT_EQ(Run("M8/0/0/"), 0);
    const auto f = Load("8");
    const double pair = (1 - 2 * 0.3) * 1000;
    ExpectSix(f.EndLoads[2].Load1, {-pair, -100, 0, 0, 0, -100.0 * 4 / 12}, "tube node 1");
    ExpectSix(f.EndLoads[2].Load2, {pair, -100, 0, 0, 0, 100.0 * 4 / 12}, "tube node 2");
    EXPECT_NEAR(f.EndLoads[1].Load1[2] + f.EndLoads[1].Load2[2], 75.0f, 1e-4);
    EXPECT_EQ(f.EndLoads[0].Load1, (std::array<float, 6>{}));
    EXPECT_EQ(f.EndLoads[6].Node2, 8);
    ASSERT_EQ(f.NodalForces.size(), 1u);
    EXPECT_EQ(f.NodalForces[0], (common::NodalForceItem{3, {0, -500, 0, 0, 0, 0}, 0}));
    EXPECT_TRUE(f.PrescribedDisplacements.empty());
    EXPECT_EQ(f.CaseTerms[2], (common::ElementCaseTerms{0, 0, 8.0e5f, 2.0e5f, 1000}));
    const auto totals = Totals("8");
    EXPECT_NEAR(totals[0], 0.0f, 1e-3);
    EXPECT_NEAR(totals[1], -700.0f, 1e-3);
    EXPECT_NEAR(totals[2], 75.0f, 1e-3);
    EXPECT_EQ(ReadModelFile(".28"), listing);  // the wave program's listing stays
    EXPECT_FALSE(ModelFileExists(".~SCF"));
}

// A pre-combination of a case of element loads and a wave-load case: the
// wave case is prepared on its own and added with its factor. What the other
// component brought (its element forces, its ambient temperature) is not
// added a second time with the wave case.
TEST_F(RackTest, PreCombinationWithAWaveComponent)
{
    WriteWaveCase(tmp, "8");
    WriteModelText(".L1", {"UDL,1,0,-1000,0", "SEFO,1,5", "AMBT,20", "TEPR,1,70"});
    WriteModelText(".C10", {" 2 ", "1             1 ", "8             2 ", "Beam and waves"});
    // The SEFO line is named as not applied: the solver reads no element force.
    ASSERT_EQ(Run("MP10/0/0/"), common::kLoadsNotAppliedStatus);
    const auto f = Load("10");
    EXPECT_NEAR(f.EndLoads[0].Load1[1], -2000.0f, 1e-2);
    EXPECT_NEAR(f.EndLoads[2].Load1[1], -200.0f, 1e-3);
    EXPECT_NEAR(f.EndLoads[2].Load1[0], -2 * 400.0f, 1e-3);
    ASSERT_EQ(f.NodalForces.size(), 1u);
    EXPECT_EQ(f.NodalForces[0].Load[1], -1000.0f);
    const auto totals = Totals("10");
    EXPECT_NEAR(totals[1], -4000.0f + 2 * -700.0f, 1e-2);
    EXPECT_NEAR(totals[2], 2 * 75.0f, 1e-3);

    ASSERT_EQ(f.ElementForces.size(), 1u);
    EXPECT_EQ(f.ElementForces[0], (common::ElementForceItem{1, 5.0f}));
    EXPECT_NEAR(f.CaseTerms[0].ThermalStrain, 50 * kAlpha, 1e-9);
    EXPECT_NEAR(f.CaseTerms[0].InitialStrain, 50 * kAlpha, 1e-9);
    // The wave case's own file holds its own loads alone.
    const auto wave = Load("8");
    EXPECT_TRUE(wave.ElementForces.empty());
    EXPECT_EQ(wave.CaseTerms[0], common::ElementCaseTerms{});
}

// A line the wave component of a pre-combination drops is named once, and
// counted once among the loads the combination leaves not applied.
TEST_F(RackTest, PreCombinationNamesALineItsWaveComponentDropsOnce)
{
    WriteWaveCase(tmp, "8");
    tmp.Write("models/RACK.L8", "LDESC,Waves\r\nSCASE,WLOAD 100 year\r\nACCEL,0,-9.81,0\r\n");
    WriteModelText(".L1", {"UDL,1,0,-1000,0"});
    WriteModelText(".C10", {" 2 ", "1             1 ", "8             2 ", "Beam and waves"});
    EXPECT_EQ(Run("MP10/0/0/"), common::kLoadsNotAppliedStatus);
    const std::string log = ReadModelFile(".LOG");
    const std::string dropped =
        "QUENLAP  Load Case 8 Line 3 Not Applied by a Wave-Load or Motion Case: ACCEL,0,-9.81,0\r\n";
    const std::size_t first = log.find(dropped);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(dropped, first + 1), std::string::npos) << log;
    EXPECT_NE(log.find("QUENLAP  Load Case 10  1 Load(s) Not Applied: ACCEL 0\r\n"), std::string::npos)
        << log;
}

// A wave-load case applies the loads of its own files, the initial strains
// and the element forces and couple records of its text; a motion case comes
// prepared. Every other load its text holds is named in the log with its
// line, never dropped without a word; the line of zero accelerations every
// written case holds is no load.
TEST_F(RackTest, WaveAndMotionCasesNameTheLoadsOfTheirTextTheyDoNotApply)
{
    struct Row {
        const char* line;
        bool appliedByWave;
        const char* own = nullptr;  // why it acts in no case of this model, named in its place
    };
    const Row rows[] = {
        {"NF,3,0,-10,0,0,0,0,0", false},
        {"ND,3,0.001,0,0,0,0,0", false},
        {"UDL,1,0,-1000,0", false},
        {"EP,1,1,1.0,0,-10000", false},
        {"ED,1,1,0,2,0,0,-5,-5,0,0", false},
        {"ACCEL,0,-9.81,0", false},
        {"TEPR,1,70", false},
        {"NT,1,50", false, "node 1 is on no finite element"},
        {"PUDL,1,-2,-100", false},
        {"PTEMP,1,60", false},
        {"PPRESS,1,1E6,0", false,
         "the section of property code 1 gives no outside diameter for the pressures on it"},
        {"ESTR,1,0.001", true},
        {"SEFO,1,5", true, "SEFO is not read by the solver: an element's initial force is not applied"},
    };
    // A record no case of this model applies (a node temperature on line
    // elements) is named with its own reason, wave or motion case or not. An
    // initial strain is applied by a wave case, its element named in the
    // totals file for the solver, which judges it by the options it solves
    // with.
    auto named = [this](const std::string& caseText, const Row& row) {
        const std::string head = "QUENLAP  Load Case " + caseText + " Line 3 Not Applied";
        const std::string said = row.own == nullptr ? head + " by a Wave-Load or Motion Case: " + row.line
                                                    : head + ": " + row.line + " - " + row.own;
        return ReadModelFile(".LOG").find(said) != std::string::npos;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        std::filesystem::remove(ModelFile(".LOG"));
        WriteWaveCase(tmp, "8");
        tmp.Write("models/RACK.L8",
                  std::string("LDESC,Waves\r\nSCASE,WLOAD 100 year\r\n") + row.line + "\r\n");
        // A line named leaves the preparation not complete.
        const bool namedByWave = !row.appliedByWave || row.own != nullptr;
        EXPECT_EQ(Run("M8/0/0/"), namedByWave ? common::kLoadsNotAppliedStatus : 0);
        EXPECT_EQ(named("8", row), namedByWave) << ReadModelFile(".LOG");
        EXPECT_EQ(ReadModelFile(".#8").find("ESTR elements 1\r\n") != std::string::npos,
                  std::string(row.line).starts_with("ESTR"))
            << ReadModelFile(".#8");
        const auto f = Load("8");
        ASSERT_EQ(f.NodalForces.size(), 1u);  // the wave program's force alone
        EXPECT_EQ(f.Acceleration, (std::array<float, 3>{}));
        // The text's temperatures and pressures are named, and act on no
        // element: the pressures are the wave program's (tube 3 alone).
        ASSERT_EQ(f.CaseTerms.size(), std::size_t(kElements));
        for (int e = 1; e <= kElements; ++e) {
            SCOPED_TRACE(e);
            EXPECT_EQ(f.CaseTerms[std::size_t(e - 1)].ThermalStrain, 0.0f);
            EXPECT_EQ(f.CaseTerms[std::size_t(e - 1)].PressureDifference, e == 3 ? 8.0e5f : 0.0f);
            EXPECT_EQ(f.CaseTerms[std::size_t(e - 1)].ExternalPressure, e == 3 ? 2.0e5f : 0.0f);
        }

        std::filesystem::remove(ModelFile(".LOG"));
        tmp.Write("models/RACK.W9", Bytes().F32(float(kElements)).Str());
        tmp.Write("models/RACK.29", "listing");
        tmp.Write("models/RACK.19", "prepared by the motion program");
        tmp.Write("models/RACK.L9", std::string("LDESC,Motion\r\nSCASE,MOTION\r\n") + row.line + "\r\n");
        EXPECT_EQ(Run("M9/0/0/"), common::kLoadsNotAppliedStatus);
        EXPECT_TRUE(named("9", row)) << ReadModelFile(".LOG");
        EXPECT_EQ(ReadModelFile(".19"), "prepared by the motion program");
    }
    // The zero accelerations of a written case are no load.
    std::filesystem::remove(ModelFile(".LOG"));
    WriteWaveCase(tmp, "8");
    tmp.Write("models/RACK.L8", "LDESC,Waves\r\nSCASE,WLOAD 100 year\r\nACCEL,0,0,0\r\n");
    EXPECT_EQ(Run("M8/0/0/"), 0);
    EXPECT_EQ(ReadModelFile(".LOG").find("Not Applied"), std::string::npos) << ReadModelFile(".LOG");
}

TEST_F(RackTest, MotionCaseIsOnlyChecked)
{
    tmp.Write("models/RACK.W9", Bytes().F32(6).Str());  // made for a model of 6 elements
    tmp.Write("models/RACK.29", "listing");
    tmp.Write("models/RACK.19", "prepared by the motion program");
    WriteModelText(".L9", {"SCASE,MOTION"});
    EXPECT_EQ(Run("M9/0/0/"), 1);
    ASSERT_EQ(prompter.Log().size(), 1u);
    EXPECT_EQ(prompter.Log()[0].text, "Data has changed - Regenerate Load Case 9");
    EXPECT_EQ(prompter.Log()[0].title, "Load Case Preperation " + ModelPath());
    EXPECT_FALSE(std::filesystem::exists(User() / "ANAL.CNT"));

    tmp.Write("models/RACK.W9", Bytes().F32(float(kElements)).Str());
    EXPECT_EQ(Run("M9/0/0/"), 0);
    EXPECT_EQ(ReadModelFile(".19"), "prepared by the motion program");
    EXPECT_TRUE(ModelFileExists(".1F9"));
}

}  // namespace
