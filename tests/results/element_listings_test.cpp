// The element listings on the generator's listing model (a simply supported
// beam under a UDL, four shells sharing node 5, a hexahedron and a
// membrane), read as the main program reads it, and on the station values'
// case for the pressure end force. Expected values come from the generator:
// the beam's internal forces by statics, the shells' plate moments as given
// per node (top = N + 6M/t^2, bottom = N - 6M/t^2).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/model/files/model_read.h"
#include "app/model/store/capacities.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/model_store.h"
#include "app/results/element_listings.h"
#include "app/results/results_file.h"
#include "app/results/wood_armer.h"
#include "app/session/session.h"
#include "app/shell/batch.h"
#include "app/shell/main_session.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "results_fixture.h"

namespace {

using namespace results;
using results_testing::Key;
using Lines = std::vector<std::string>;

// Field k (0 first) of n-character value columns starting at `from`.
double Column(const std::string& line, std::size_t from, int k, std::size_t width = 11)
{
    return std::stod(line.substr(from + width * std::size_t(k), width));
}

// The blank-separated fields of a line.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> f;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t j = line.find(' ', i);
        if (j != i) {
            f.push_back(line.substr(i, j == std::string::npos ? std::string::npos : j - i));
        }
        if (j == std::string::npos) {
            break;
        }
        i = j + 1;
    }
    return f;
}

// ---- Wood-Armer, by hand ----------------------------------------------------------------

TEST(WoodArmer, MomentStatesWorkedByHand)
{
    struct Row {
        const char* what;
        float mx, my, mxy;
        int surface;
        float wx, wy;
    };
    const Row rows[] = {
        {"top, x sagging, y hogging: Mx + Mxy^2/|My|", 10, -20, 5, 0, 11.25f, 0},
        {"top, sum of exactly 0 falls into the both-positive case", 0, 50, 0, 0, 0, 50},
        {"top, both positive", 10, 20, 5, 0, 15, 25},
        {"top, both negative", -10, -20, 5, 0, 0, 0},
        {"top, x hogging, y sagging: My + Mxy^2/|Mx|", -20, 10, 5, 0, 0, 11.25f},
        {"top, the clamp", -3, -100, 4, 0, 0, 0},
        {"bottom, both negative", -10, -20, 5, 1, -15, -25},
        {"bottom, both positive", 10, 20, 5, 1, 0, 0},
        {"bottom, x sagging, y hogging: My - Mxy^2/Mx", 20, -10, 5, 1, 0, -11.25f},
        {"bottom, x hogging, y sagging: Mx - Mxy^2/My", -10, 20, 5, 1, -11.25f, 0},
        {"bottom, difference of exactly 0", 0, -50, 0, 1, 0, -50},
        {"bottom, the clamp", 3, 100, 4, 1, 0, 0},
        {"mid surface", 10, -20, 5, 2, 0, 0},
        {"no moment at all", 0, 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        const DesignMoments d = WoodArmerNode({r.mx, r.my, r.mxy}, r.surface);
        EXPECT_FLOAT_EQ(d.Mx, r.wx) << r.what;
        EXPECT_FLOAT_EQ(d.My, r.wy) << r.what;
        // No design moment prints as -0.
        EXPECT_FALSE((d.Mx == 0 && std::signbit(d.Mx)) || (d.My == 0 && std::signbit(d.My))) << r.what;
    }
}

TEST(ProfileSortAxis, TheLargestOfThreeSpreads)
{
    EXPECT_EQ(ProfileSortAxis(100, 1, 5), 1);  // along X, not along Z
    EXPECT_EQ(ProfileSortAxis(1, 100, 5), 2);
    EXPECT_EQ(ProfileSortAxis(5, 1, 100), 3);
    EXPECT_EQ(ProfileSortAxis(2, 2, 0), 1);
    EXPECT_EQ(ProfileSortAxis(0, 3, 3), 2);
}

TEST(ProfilePlotFile, BytesOfASmallList)
{
    EXPECT_EQ(ProfilePlotText({"1", "2  5  x", "Elem"}), "1\r2  5  x\rElem\r\r\r\n");
    EXPECT_EQ(ProfilePlotText({}), "\r\r\n");
    testing_support::TempFolder tmp;
    const std::string model = (tmp.Path() / "m").string();
    WriteProfilePlotFile(model, {"1", "a"});
    EXPECT_EQ(testing_support::TempFolder::Read(tmp.Path() / "m.~LProf"), "1\ra\r\r\r\n");
}

// ---- the listing model ------------------------------------------------------------------

class Listing : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gen = new results_testing::Generated({{1, "--listing"}});
        model::Capacities caps;
        caps.MaxElems = caps.MaxNodes = 20;
        store = new model::ModelStore(caps);
        store->InitModelStore();
        common::ScriptedPrompter prompter;
        shell::NoWindow window;
        {
            shell::Session s(*store, prompter, window);
            shell::PrepareMainSession(s);
            s.UserFolder = gen->folder_.string();
            common::WriteNameFile(gen->folder_ / "BATCH.NAM", {gen->ModelPath(), "m", gen->folder_.string()});
            built = shell::RunBatchInterpretation(s);
        }
        store->InitModelStore();
        const common::ModelNames names = common::SplitModelPath(gen->ModelPath());
        store->ModelPath = gen->ModelPath();
        store->ModelName = names.ModelName;
        store->ModelDir = names.ModelDir;
        read = model::ReadModel(*store, model::kLockQuiet, prompter).Ok();
        if (read) {
            model::LockModel(*store, model::kLockRelease, prompter);
        }
        // The groups of the profile: the shells and their nodes in 1, the
        // solid, the membrane and their own nodes in 2.
        for (int e = 2; e <= 7; ++e) {
            store->ElemGroup[e] = e <= 5 ? 1 : 2;
        }
        for (int n = 1; n <= 13; ++n) {
            store->NodeGroup[n] = n <= 9 ? 1 : 2;
        }
        store->AllocResultTables();
        file = new ResultsFile;
        header = file->ReadHeader(gen->ModelPath() + ".F1", CountsOf(*store)) == ResultsFile::Header::Read;
    }
    static void TearDownTestSuite()
    {
        delete file;
        delete store;
        delete gen;
    }
    void SetUp() override
    {
        ASSERT_EQ(gen->status, 0);
        ASSERT_EQ(built, 0);
        ASSERT_TRUE(read);
        ASSERT_TRUE(header);
        store->InchUnits = 0;
        store->BeamType[1] = 0;
    }
    static ListingInput In(bool eng = true, std::int16_t resultCase = 1)
    {
        return ListingInput{*store, *file, resultCase, eng};
    }
    static const results_testing::Expected& X() { return gen->Of(1); }

    static inline results_testing::Generated* gen = nullptr;
    static inline model::ModelStore* store = nullptr;
    static inline ResultsFile* file = nullptr;
    static inline int built = -1;
    static inline bool read = false, header = false;
};

TEST_F(Listing, StationForcesOfTheUdlBeam)
{
    const Lines three = ListStationForces(*store, In(), 1, 3);
    ASSERT_EQ(three.size(), 4u);
    EXPECT_EQ(three[0].substr(0, 11), "1        14");
    EXPECT_EQ(three[0].substr(77), "  1");
    EXPECT_EQ(three[1].substr(0, 11), "        .50");
    EXPECT_EQ(three[2].substr(0, 11), "         15");
    EXPECT_EQ(three[3], " ");
    // Mid-span: the moment w L^2 / 8 in kN m, no shear; the ends hold the
    // reactions w L / 2.
    EXPECT_NEAR(Column(three[1], 11, 5), -X().Real("UdlMoment[1]") * 0.001, 0.005);
    EXPECT_NEAR(Column(three[1], 11, 1), 0.0, 0.005);
    EXPECT_NEAR(Column(three[0], 11, 1), -X().Real("Force[1,8]") * 0.001, 0.005);
    EXPECT_NEAR(std::fabs(Column(three[0], 11, 1)), 10.0, 0.005);

    // Five locations: quarter points from the statics of the generator.
    const Lines five = ListStationForces(*store, In(), 1, 5);
    ASSERT_EQ(five.size(), 6u);
    const char* at[] = {".25", ".50", ".75"};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(five[std::size_t(k)].substr(6, 5), std::string("  ") + at[k - 1]);
        for (int j = 1; j <= 6; ++j) {
            EXPECT_NEAR(Column(five[std::size_t(k)], 11, j - 1),
                        -X().Real(Key("Station", 1, 2 * k, j)) * 0.001, 0.005)
                << k << " " << j;
        }
    }

    // Without "Engineers Units": as stored, in exponent form.
    const Lines raw = ListStationForces(*store, In(false), 1, 3);
    EXPECT_EQ(raw[1].substr(11 + 55, 11), "  1.000E+04");

    // An inch model divides the moments by 12, not the forces.
    store->InchUnits = 1;
    const Lines inch = ListStationForces(*store, In(), 1, 3);
    EXPECT_NEAR(Column(inch[1], 11, 5), 10.0 / 12.0, 0.005);
    EXPECT_EQ(inch[0].substr(11, 33), three[0].substr(11, 33));

    // A bend has its two ends only.
    store->BeamType[1] = 2;
    const Lines bend = ListStationForces(*store, In(), 1, 10);
    ASSERT_EQ(bend.size(), 3u);
    EXPECT_EQ(bend[1].substr(0, 11), "         15");

    // No line element: nothing.
    EXPECT_TRUE(ListStationForces(*store, In(), 2, 3).empty());
    EXPECT_TRUE(ListStationForces(*store, In(), 0, 3).empty());
}

TEST_F(Listing, BeamStressLayouts)
{
    const Lines max = ListBeamStresses(*store, In(), 1, 3, false);
    ASSERT_EQ(max.size(), 7u);
    EXPECT_EQ(max[0].substr(0, 10), "1       14");
    EXPECT_EQ(max[0].substr(max[0].size() - 8), "       1");
    EXPECT_EQ(max[2].substr(0, 14), "       .50    ");
    EXPECT_EQ(max[4].substr(0, 14), "        15    ");
    EXPECT_EQ(max[6], " ");
    for (std::size_t i : {1u, 3u, 5u}) {
        EXPECT_EQ(max[i].substr(0, 10), std::string(10, ' '));
        EXPECT_EQ(max[i].size(), 14u + 22 + 22 + 22) << max[i];
    }
    const Lines all = ListBeamStresses(*store, In(), 1, 3, true);
    ASSERT_EQ(all.size(), 16u);
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(all[std::size_t(j)].substr(10, 4), "   " + std::to_string(j));
    }
    // The unity ratio carries no unit factor; the stresses do (N/m^2 to N/mm^2).
    const Lines raw = ListBeamStresses(*store, In(false), 1, 3, true);
    ASSERT_EQ(raw.size(), 16u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].size() > 58 && all[i].substr(0, 10) == std::string(10, ' ')) {
            EXPECT_EQ(all[i].substr(58), raw[i].substr(58)) << i;
            EXPECT_NEAR(Column(all[i], 14, 0), Column(raw[i], 14, 0) * 1e-6, 0.006) << i;
        }
    }
    // The mid-span combined stress of the worst point is M / (I / y) = 10 kN m
    // over the section's modulus, and its ratio is that over the yield stress.
    const double combined = Column(max[3], 36, 0, 22);
    EXPECT_NEAR(combined, 10000.0 * 0.1274 / 5.54e-5 * 1e-6, 0.02);
    EXPECT_NEAR(Column(max[3], 58, 0, 22), combined / 275.0, 1e-4);
}

TEST_F(Listing, TubeLinesAndBend)
{
    const float od = store->GeomOD[1], wall = store->GeomWall[1];
    store->GeomOD[1] = 0.2f;
    store->GeomWall[1] = 0.01f;
    const Lines tube = ListBeamStresses(*store, In(), 1, 2, false);
    store->GeomOD[1] = od;
    store->GeomWall[1] = wall;
    ASSERT_EQ(tube.size(), 5u);
    for (std::size_t i : {1u, 3u}) {
        EXPECT_EQ(tube[i].substr(0, 14), std::string(14, ' '));
        const double bz = Column(tube[i], 14, 0), by = Column(tube[i], 14, 1);
        EXPECT_NEAR(Column(tube[i], 14, 2), std::sqrt(bz * bz + by * by), 0.006) << tube[i];
        // The unity ratio is the combined stress (N/mm^2) over the yield stress.
        EXPECT_NEAR(Column(tube[i], 14, 5), Column(tube[i], 14, 3) / 275.0, 1e-4) << tube[i];
    }
    store->BeamType[1] = 3;
    EXPECT_EQ(ListBeamStresses(*store, In(), 1, 10, true).size(),
              11u);  // two stations of five lines, a blank
}

TEST_F(Listing, FeStressesOfEachFamily)
{
    const Lines shell = ListFeStresses(In(false), 2, 0, false);
    ASSERT_EQ(shell.size(), 12u);
    EXPECT_EQ(shell[0].substr(0, 12), "2          1");
    EXPECT_EQ(shell[3].substr(0, 12), "           2");
    for (std::size_t g = 0; g < 4; ++g) {
        EXPECT_EQ(shell[3 * g + 1].substr(0, 12), "          T ");
        EXPECT_EQ(shell[3 * g + 2].substr(0, 12), "          B ");
        EXPECT_EQ(shell[3 * g].substr(78), "  1");
        // The mean line is the mean of the two surfaces.
        EXPECT_NEAR(Column(shell[3 * g], 12, 0),
                    (Column(shell[3 * g + 1], 12, 0) + Column(shell[3 * g + 2], 12, 0)) / 2, 1e3);
    }
    // Node 1 of element 2: Sx top = 1e6 + 6 Mx / t^2 with Mx = 100.
    EXPECT_NEAR(Column(shell[1], 12, 0), 1e6 + 6.0 * 100 / 1e-4, 1e3);

    const Lines derived = ListFeStresses(In(), 2, 0, true);
    ASSERT_EQ(derived.size(), 12u);
    EXPECT_EQ(derived[0].size(), 12u + 55 + 4 + 2);
    EXPECT_EQ(derived[0].substr(67), "     1");
    EXPECT_EQ(derived[1].size(), 12u + 55);

    const Lines membrane = ListFeStresses(In(), 7, 0, true);
    ASSERT_EQ(membrane.size(), 4u);
    EXPECT_EQ(membrane[1].substr(0, 12), "          11");
    EXPECT_EQ(membrane[0].substr(67), "     1");

    // The solid with a picked node: one line, for that node; a node not on it: none.
    const Lines solid = ListFeStresses(In(), 6, 5, false);
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_EQ(solid[0].substr(0, 12), "6          5");
    EXPECT_TRUE(ListFeStresses(In(), 6, 9, false).empty());
    EXPECT_TRUE(ListFeStresses(In(), 1, 0, false).empty());  // a line element
}

TEST_F(Listing, PlateMomentsGiveBackTheMoments)
{
    const Lines forces = ListPlateForces(In(), 5, 0);
    ASSERT_EQ(forces.size(), 8u);
    const int nodes[] = {5, 6, 9, 8};
    for (int i = 0; i < 4; ++i) {
        const std::string& top = forces[std::size_t(2 * i)];
        const std::string& bottom = forces[std::size_t(2 * i + 1)];
        EXPECT_EQ(top.substr(22, 2), "T ");
        EXPECT_EQ(bottom.substr(0, 24), std::string(22, ' ') + "B ");
        EXPECT_EQ(top.substr(24, 33), bottom.substr(24, 33));
        for (int j = 1; j <= 3; ++j) {
            EXPECT_NEAR(Column(top, 24, j - 1), X().Real(Key("PlateM", nodes[i], j)), 1e-3) << nodes[i];
        }
        const DesignMoments t = WoodArmerNode(
            {float(Column(top, 24, 0)), float(Column(top, 24, 1)), float(Column(top, 24, 2))}, 0);
        EXPECT_NEAR(Column(top, 24, 3), t.Mx, 1e-2);
        EXPECT_NEAR(Column(top, 24, 4), t.My, 1e-2);
    }
    EXPECT_EQ(forces[0].substr(0, 6), "5     ");
    EXPECT_EQ(forces[2].substr(0, 6), "      ");

    // One profile line: 13 fields, the last design moment twice.
    const auto line = PlateMomentLine(In(), 5, 5, 0);
    ASSERT_TRUE(line);
    const std::vector<std::string> f = Fields(*line);
    ASSERT_EQ(f.size(), 13u);
    EXPECT_EQ(f[0], "5");
    EXPECT_EQ(f[1], "5");
    EXPECT_EQ(f[9], f[10]);
    EXPECT_EQ(f[11], "0");
    EXPECT_NEAR(std::stod(f[5]), 150.0, 1e-3);
    // The mid surface has no design moments.
    const std::vector<std::string> mid = Fields(*PlateMomentLine(In(), 5, 5, 2));
    EXPECT_EQ(std::stod(mid[8]), 0.0);
    EXPECT_EQ(mid[11], "2");
    EXPECT_FALSE(PlateMomentLine(In(), 6, 5, 0));  // not a shell
}

TEST_F(Listing, ProfileOfTheShellGroup)
{
    ProfileSettings p;
    p.elementGroup = 1;
    p.nodeGroup = 1;
    const Lines once = ListPlateMoments(*store, In(), p);
    ASSERT_EQ(once.size(), 11u);
    EXPECT_EQ(once[0], "9");
    EXPECT_EQ(once.back().substr(0, 30), "Elem     Node     x       y   ");
    std::vector<int> nodes;
    double lastX = -1;
    for (std::size_t i = 1; i <= 9; ++i) {
        const std::vector<std::string> f = Fields(once[i]);
        ASSERT_EQ(f.size(), 13u) << once[i];
        nodes.push_back(std::stoi(f[1]));
        EXPECT_GE(std::stod(f[2]), lastX);  // along X (X and Y spread alike)
        lastX = std::stod(f[2]);
        // The lowest element of the group that holds the node.
        const int n = nodes.back();
        const int lowest =
            n == 1 || n == 2 || n == 4 || n == 5 ? 2 : (n == 3 || n == 6 ? 3 : (n == 7 || n == 8 ? 4 : 5));
        EXPECT_EQ(std::stoi(f[0]), lowest) << n;
    }
    std::sort(nodes.begin(), nodes.end());
    EXPECT_EQ(nodes, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(store->NodeMark.InRange(1));  // the work arrays are released
    EXPECT_FALSE(store->ElemMark.InRange(1));

    p.allPairs = true;
    const Lines pairs = ListPlateMoments(*store, In(), p);
    ASSERT_EQ(pairs.size(), 18u);
    EXPECT_EQ(pairs[0], "16");
    std::vector<std::size_t> of5;
    for (std::size_t i = 1; i <= 16; ++i) {
        if (Fields(pairs[i])[1] == "5") {
            of5.push_back(i);
        }
    }
    ASSERT_EQ(of5.size(), 4u);
    EXPECT_EQ(of5[3] - of5[0], 3u);  // four consecutive lines, elements ascending
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(Fields(pairs[of5[k]])[0], std::to_string(2 + k));
    }

    // Plate moments of the bottom surface under their own header.
    p.contourKind = 2;
    p.shellSurface = 1;
    p.allPairs = false;
    const Lines moments = ListPlateMoments(*store, In(), p);
    ASSERT_EQ(moments.size(), 11u);
    EXPECT_NE(moments.back().find("Mxb-WA     Myb-WA"), std::string::npos);
    EXPECT_EQ(Fields(moments[1])[11], "1");

    // A group with no node: the header only; no case in the view: nothing.
    p.nodeGroup = 3;
    EXPECT_EQ(ListPlateMoments(*store, In(), p).size(), 1u);
    p.nodeGroup = 1;
    EXPECT_TRUE(ListPlateMoments(*store, In(true, -1), p).empty());
}

TEST_F(Listing, ProfileFollowsTheLargestSpread)
{
    // Spread 100 along X, 1 along Y and 5 along Z: X rises with the label,
    // Z falls with it, so the order along X is 1..9.
    common::Array2<float> keep = store->NodeLocal;
    for (int n = 1; n <= 9; ++n) {
        store->NodeLocal(1, n) = 100.0f * float(n - 1) / 8.0f;
        store->NodeLocal(2, n) = float(n % 2);
        store->NodeLocal(3, n) = 5.0f * float(9 - n) / 8.0f;
    }
    ProfileSettings p;
    p.elementGroup = 1;
    p.nodeGroup = 1;
    const Lines l = ListPlateMoments(*store, In(), p);
    store->NodeLocal = keep;
    ASSERT_EQ(l.size(), 11u);
    for (std::size_t i = 1; i <= 9; ++i) {
        EXPECT_EQ(Fields(l[i])[1], std::to_string(i));
    }
}

TEST_F(Listing, FeStressProfileLinesApplyTheFactorOnce)
{
    // Node 5 of element 2, mid surface: the mean of both surfaces, Sx = 1e6 Pa.
    const std::vector<std::string> si = Fields(*FeStressLine(In(), 2, 5, 2));
    ASSERT_EQ(si.size(), 13u);
    EXPECT_EQ(si[5], "1.00");
    EXPECT_EQ(si[11], "2");
    store->InchUnits = 1;
    const std::vector<std::string> inch = Fields(*FeStressLine(In(), 2, 5, 2));
    EXPECT_EQ(inch[5], "1000.00");  // psi to ksi
    const std::vector<std::string> raw = Fields(*FeStressLine(In(false), 2, 5, 0));
    EXPECT_NEAR(std::stod(raw[5]), 1e6 + 6.0 * 150 / 1e-4, 1e3);  // the top surface
}

// ---- the pressure end force, on the station values' case --------------------------------

TEST(StationForceListing, PressureEndForce)
{
    results_testing::Generated& gen = results_testing::Shared({{1, "--stations"}});
    ASSERT_EQ(gen.status, 0);
    model::Capacities caps;
    caps.MaxElems = 20;
    caps.MaxNodes = 10;
    model::ModelStore store(caps);
    store.InitModelStore();
    store.ElementCount = 10;
    store.NodeCount = 2;
    for (int e = 1; e <= 10; ++e) {
        store.ElemNode1[e] = 1;
        store.ElemNode2[e] = 2;
        store.ElemGeom[e] = 1;
    }
    store.AllocResultTables();
    ResultsFile file;
    ASSERT_EQ(file.ReadHeader(gen.ModelPath() + ".F1", ModelCounts{10, 2, 0, 0}), ResultsFile::Header::Read);
    const results_testing::Expected& x = gen.Of(1);
    const Lines l = ListStationForces(store, ListingInput{store, file, 1, false}, 6, 2);
    ASSERT_EQ(l.size(), 3u);
    const double p = x.Real("PressureEndForce[6]");
    ASSERT_NE(p, 0.0);
    EXPECT_NEAR(Column(l[0], 11, 0), -(x.Real("Force[6,7]") + p), 1e-3 * std::fabs(p));
    EXPECT_NEAR(Column(l[1], 11, 0), x.Real("Force[6,13]") - p, 1e-3 * std::fabs(p));
}

}  // namespace
