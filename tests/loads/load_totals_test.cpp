// Load totals: hand cases with their values worked here, an independent
// quadrature check of the end forces, the caption, the off-element messages,
// and the totals lines the case writer puts into the file.
#include "app/loads/load_totals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "app/loads/load_case_file.h"
#include "app/model/files/derived_files.h"
#include "app/model/store/element_offsets.h"
#include "common/records.h"
#include "load_fixture.h"

namespace {

using loads_test::LoadFixture;

constexpr float kPi = 3.1415927f;

class LoadTotals : public LoadFixture {
protected:
    LoadTotals()
    {
        for (int e = 1; e <= 4; ++e) {
            store.ElemVisible[e] = 1;
        }
        for (int n = 1; n <= 6; ++n) {
            store.NodeVisible[n] = 1;
        }
    }
    // Element 2 runs from node 2 (0,3,0) to node 3 (4,3,0): a horizontal span of 4.
    void Dist(int e, int code, float a, float b, std::array<float, 6> u)
    {
        const int j = ++store.DistLoadCount;
        store.DistLoadElem[j] = std::int16_t(e);
        store.DistLoadCode[j] = std::int16_t(code);
        store.DistLoadStartEnd(1, j) = a;
        store.DistLoadStartEnd(2, j) = b;
        for (int k = 1; k <= 6; ++k) {
            store.DistLoadValue(k, j) = u[std::size_t(k - 1)];
        }
    }
    void Point(int e, int code, float x, float c1, float c2, float c3)
    {
        const int j = ++store.PointLoadCount;
        store.PointLoadElems[j] = std::int16_t(e);
        store.PointLoadCode[j] = std::int16_t(code);
        store.PointLoadDist[j] = x;
        store.PointLoadComp(1, j) = c1;
        store.PointLoadComp(2, j) = c2;
        store.PointLoadComp(3, j) = c3;
    }
    void NodeForce(int n, float fy, float mass = 0)
    {
        const int j = ++store.NodeForceCount;
        store.NodeForceNode[j] = std::int16_t(n);
        store.NodeForceValue(2, j) = fy;
        store.NodeForceValue(7, j) = mass;
    }
    // Only element e carries self weight: density 2, area 0.5 (code 1), 0.25 (code 2).
    void SelfWeightOn(int e)
    {
        for (int k = 1; k <= 4; ++k) {
            store.ElemGeom[k] = k == e ? 1 : -1;
        }
        store.MatDensity[1] = 2;
        store.GeomArea[1] = 0.5f;
        store.GeomArea[2] = 0.25f;
        store.AccelY = -10;
    }
    const loads::LoadTotals& Sum(std::int16_t mode = 0)
    {
        auto ctx = Ctx();
        loads::SumVisibleLoads(ctx, mode);
        return session.Totals;
    }
};

TEST_F(LoadTotals, HandCases)
{
    struct Case {
        const char* name;
        std::function<void()> setup;
        float fy, fyX;  // total Fy and x of its line of action
        float fx = 0;
    };
    const float sq2 = std::sqrt(2.0f);
    const Case cases[] = {
        {"uniform load wL at mid-span",
         [this] {
             Dist(2, 1, 0, 0, {0, 0, -2, -2, 0, 0});
         },
         -8, 2},
        {"load rising 0 to w: line of action at 2L/3",
         [this] {
             Dist(2, 1, 0, 0, {0, 0, 0, -3, 0, 0});
         },
         -6, 8.0f / 3},
        {"point load at L/3", [this] { Point(2, 1, 4.0f / 3, 0, -9, 0); }, -9, 4.0f / 3},
        {"nodal mass under gravity",
         [this] {
             store.AccelY = -9.81f;
             NodeForce(3, 0, 2);
         },
         -19.62f, 4},
        {"self weight times the pipe factor of .XPL",
         [this] {
             SelfWeightOn(2);
             std::vector<std::uint8_t> b;
             common::RecordWriter(b).F32(7).F32(1.5f);  // elements 1 and 2
             folder.Write("frame.XPL", std::string(b.begin(), b.end()));
         },
         -1.5f * 2 * 0.5f * 10 * 4, 2},
        {"self weight times the factor the model's writer put in .XPL",
         [this] {
             // Contents of density 1 fill the bore of a pipe whose wall
             // has density 2: factor 1 + 0.6^2 / ((1 - 0.6^2) 2) = 1.28125.
             SelfWeightOn(2);
             store.AllocPipeTables(0);
             store.GeomOD[1] = 1;
             store.GeomWall[1] = 0.2f;
             store.GeomExt1[1] = 1;
             float factor = 0;
             model::WritePipeWeights(File(".XPL"), store, 1, store.ElementCount, factor);
         },
         -1.28125f * 2 * 0.5f * 10 * 4, 2},
        {"quarter bend: arc over chord",
         [this, sq2] {
             SelfWeightOn(2);
             store.BeamType[2] = 3;
             store.ElemBendRadius[2] = 4 / sq2;
         },
         -2 * 0.5f * 10 * 4 * (kPi / 2) / sq2, 2},
        {"bend whose chord is twice its radius: no weight",
         [this] {
             SelfWeightOn(2);
             store.BeamType[2] = 2;
             store.ElemBendRadius[2] = 2;
         },
         0, 0},
        {"bend of radius 0: no weight (mended)",
         [this] {
             SelfWeightOn(2);
             store.BeamType[2] = 2;
         },
         0, 0},
        {"taper: weight from area 0.5 to 0.25, property load of code 1 only",
         [this] {
             SelfWeightOn(2);
             store.ElemTaper[2] = 2;
             store.PropUDL(1, 1) = -1;
             store.PropUDL(1, 2) = -100;
         },
         // weights 10 and 5 per length plus 1 of PUDL: 11 -> 6 over 4
         -(11 + 6) / 2.0f * 4, 4.0f * (11 + 2 * 6) / (3 * (11 + 6))},
        {"negative property code: nothing",
         [this] {
             SelfWeightOn(2);
             store.ElemGeom[2] = -1;
             Dist(2, 1, 0, 0, {0, 0, -2, -2, 0, 0});
         },
         0, 0},
        {"projected load on the 45-degree brace: pY = cos 45",
         [this] {
             // node 2 (0,3,0) to a node at (3,0,0): length 3 sqrt 2
             store.NodeX[5] = 3;
             store.NodeY[5] = 0;
             Dist(4, 3, 0, 0, {0, 0, -1, -1, 0, 0});
         },
         -3, 1.5f},
        {"property loads of both kinds on the brace: as given over 3 sqrt 2, projected over 3",
         [this] {
             store.NodeX[5] = 3;
             store.NodeY[5] = 0;
             for (int e = 1; e <= 3; ++e) {
                 store.ElemGeom[e] = -1;
             }
             store.PropUDL(0, 1) = 1;   // X as given
             store.PropUDL(3, 1) = 2;   // X projected
             store.PropUDL(1, 1) = -1;  // Y as given
             store.PropUDL(4, 1) = -2;  // Y projected
         },
         -3 * sq2 - 2 * 3, 1.5f, 3 * sq2 + 2 * 3},
        {"local load on the brace: local y is perpendicular",
         [this] {
             store.NodeX[5] = 3;
             store.NodeY[5] = 0;
             Dist(4, 2, 0, 0, {0, 0, -1, -1, 0, 0});
         },
         -3, 1.5f, -3},
        {"code 0 adds nothing",
         [this] {
             Dist(2, 0, 0, 0, {0, 0, -2, -2, 0, 0});
         },
         0, 0},
        {"coinciding positions add nothing (mended)",
         [this] {
             Dist(2, 1, 2, 2, {0, 0, -2, -2, 0, 0});
         },
         0, 0},
        {"force at an undefined node left out",
         [this] {
             store.NodeDefined[6] = 0;
             NodeForce(6, -5);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.EraseLoadTables();
        store.AllocLoadTables();
        store.AccelX = store.AccelY = store.AccelZ = 0;
        // Each case starts on the fixture's own model.
        for (int e = 1; e <= 4; ++e) {
            store.ElemGeom[e] = 1;
            store.ElemTaper[e] = 0;
            store.BeamType[e] = 0;
            store.ElemBendRadius[e] = 0;
        }
        store.NodeX[5] = 3;
        store.NodeY[5] = -1;
        store.NodeDefined[6] = 6;
        store.MatDensity[1] = 0;
        store.GeomArea[1] = store.GeomArea[2] = 0;
        std::filesystem::remove(File(".XPL"));
        c.setup();
        // Every element and node is shown: mode 1 gives the same totals.
        const float shown = Sum(1).LoadSumFy;
        const loads::LoadTotals& t = Sum();
        EXPECT_EQ(shown, t.LoadSumFy);
        EXPECT_NEAR(t.LoadSumFy, c.fy, 2e-5 * (1 + std::fabs(c.fy)));
        EXPECT_NEAR(t.ScratchSingle, c.fx, 2e-5 * (1 + std::fabs(c.fx)));
        EXPECT_NEAR(t.LoadCentreFyX, c.fyX, 2e-5 * (1 + std::fabs(c.fyX)));
        EXPECT_EQ(t.LoadSumFz, 0);
        EXPECT_TRUE(std::isfinite(t.LoadCentreFyX) && std::isfinite(t.LoadCentreFyZ));
    }
}

// The one writer of the pipe weight file: the factors of pipe wall,
// contents, lining and insulation; a write of the whole model ends the file
// at its last element, one of a single element keeps the rest.
TEST_F(LoadTotals, PipeWeightFile)
{
    store.AllocPipeTables(0);
    store.GeomOD[2] = 0.2f;
    store.GeomWall[2] = 0.01f;
    store.GeomExt1[2] = 1000;  // water
    store.MatDensity[1] = 7850;
    store.ElemGeom[2] = 2;
    store.ElemGeom[3] = 2;
    store.ElemHasPipeParams[3] = 19;
    store.ElemGeom[4] = -1;
    auto at = [](const std::string& bytes, int element) {
        float v;
        std::memcpy(&v, bytes.data() + 4 * (element - 1), 4);
        return v;
    };

    // A file left from a model of eight elements.
    folder.Write("frame.XPL", std::string(32, '\x7f'));
    float factor = 0;
    model::WritePipeWeights(File(".XPL"), store, 1, store.ElementCount, factor);
    const std::string bytes = Read(File(".XPL"));
    ASSERT_EQ(bytes.size(), 20u);  // shortened to the five elements
    EXPECT_EQ(at(bytes, 1), 1);    // geometric code 1 has no pipe section
    const float water = 1 + 0.18f * 0.18f * 1000 / ((0.2f * 0.2f - 0.18f * 0.18f) * 7850);
    EXPECT_NEAR(at(bytes, 2), water, 1e-5);
    EXPECT_NEAR(water, 1.54, 0.01);
    EXPECT_EQ(at(bytes, 3), 0);  // fitting type 19
    EXPECT_EQ(at(bytes, 4), 1);
    EXPECT_EQ(factor, 1);  // element 5

    // One element by itself lands at its own place and keeps the rest.
    folder.Write("frame.XPL", bytes + std::string(8, '\x7f'));
    model::WritePipeWeights(File(".XPL"), store, 2, 2, factor);
    EXPECT_NEAR(factor, water, 1e-5);
    EXPECT_EQ(Read(File(".XPL")), bytes + std::string(8, '\x7f'));
    EXPECT_THROW(model::WritePipeWeights(File(".XPL"), store, 0, 2, factor), std::out_of_range);
    EXPECT_THROW(model::WritePipeWeights(File(".XPL"), store, 1, 6, factor), std::out_of_range);

    // The totals read the factors back: self weight of element 2 (area 0.5,
    // density 7850, g 10, length 4) times its factor.
    model::WriteXplFile(File(".XPL"), store);
    EXPECT_EQ(Read(File(".XPL")), bytes);
    store.GeomArea[2] = 0.5f;
    store.AccelY = -10;
    for (int e : {1, 3, 4}) {
        store.ElemGeom[e] = -1;
    }
    EXPECT_NEAR(Sum().LoadSumFy, -water * 0.5f * 7850 * 10 * 4, 1);
}

TEST_F(LoadTotals, VisibilityOffsetsAndSideEffects)
{
    Dist(2, 1, 0, 0, {0, 0, -2, -2, 0, 0});
    NodeForce(1, -5);
    store.ElemVisible[2] = 0;
    EXPECT_FLOAT_EQ(Sum(1).LoadSumFy, -5);  // mode 1 leaves the hidden element out
    store.NodeVisible[1] = 0;
    EXPECT_FLOAT_EQ(Sum(1).LoadSumFy, 0);
    EXPECT_FLOAT_EQ(Sum(0).LoadSumFy, -13);  // mode 0 counts both

    // Offsets of 0.5 at each end of element 2 along its axis: the clear span
    // is 3 from x = 0.5; a load from 1 (measured from node 1, so 0.5 from the
    // clear end) to the end 0 acts on x = 1..3.5 globally.
    store.OffsetFile = common::RecordFile(folder.Path() / "frame.~OF", model::kElemOffsetRecordLength,
                                          common::OpenMode::Truncate);
    model::ElemOffsetRecord rec;
    rec.Code = 3;
    rec.End1DX = 0.5f;
    rec.End2DX = -0.5f;
    model::WriteOffsetRecord(store, 2, rec);
    store.ElemOffsetCode[2] = 3;
    store.ElemVisible[2] = 1;
    store.NodeForceCount = 0;
    store.DistLoadCount = 0;
    Dist(2, 1, 1, 0, {0, 0, -2, -2, 0, 0});
    const loads::LoadTotals& t = Sum(0);
    EXPECT_NEAR(t.LoadSumFy, -5, 1e-5);
    EXPECT_NEAR(t.LoadCentreFyX, 2.25f, 1e-5);
    EXPECT_FLOAT_EQ(store.ElemLength[2], 4);  // node to node, not the clear length
    // A start of exactly 0 is never shifted: the whole clear span.
    store.DistLoadStartEnd(1, 1) = 0;
    EXPECT_NEAR(Sum(0).LoadSumFy, -6, 1e-5);
    EXPECT_NEAR(session.Totals.LoadCentreFyX, 2, 1e-5);
    store.OffsetFile.Close();
}

// Random linear loads between random positions: F1 + F2 is the integral of w
// and F2 Lc the integral of x w, by Simpson's rule (exact for the linear w).
TEST_F(LoadTotals, EndForcesKeepResultantAndMoment)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(0.01f, 3.99f), val(-5, 5);
    for (int trial = 0; trial < 200; ++trial) {
        store.DistLoadCount = 0;
        float a = pos(rng), b = pos(rng);
        if (std::fabs(a - b) < 0.05f) {
            continue;
        }
        const float wa = val(rng), wb = val(rng);
        Dist(2, 1, a, b, {0, 0, wa, wb, 0, 0});
        const loads::LoadTotals& t = Sum();
        const double lo = std::min(a, b), hi = std::max(a, b);
        auto w = [&](double x) { return wa + (wb - wa) * (x - a) / double(b - a); };
        const double mid = (lo + hi) / 2, h = hi - lo;
        double load = h / 6 * (w(lo) + 4 * w(mid) + w(hi));
        double moment = h / 6 * (lo * w(lo) + 4 * mid * w(mid) + hi * w(hi));
        if (b < a) {  // a load given from its end back to its start counts negatively
            load = -load;
            moment = -moment;
        }
        SCOPED_TRACE(trial);
        EXPECT_NEAR(t.LoadSumFy, load, 1e-4 * (1 + std::fabs(load)));
        EXPECT_NEAR(t.LoadSumFy * t.LoadCentreFyX, moment, 2e-4 * (1 + std::fabs(moment)));
    }
}

TEST_F(LoadTotals, CaptionAndOffElementMessages)
{
    loads::LoadTotals t;
    t.LoadSumFy = -123.4f;
    t.LoadCentreFyX = 2.5f;
    t.LoadCentreFyZ = -1;
    EXPECT_EQ(loads::VisibleLoadsCaption(t),
              "Total Visible Loads Fx=0.00E00  Fy=-1.23E02  Fz=0.00E00  COGx=2.5  GOGz=-1.0");

    store.EntityLabelTitle = "kept";
    Dist(2, 1, 0, 0, {0, 0, -2, -2, 0, 0});
    Sum(0);
    EXPECT_EQ(store.EntityLabelTitle, "kept");
    Sum(1);
    EXPECT_EQ(store.EntityLabelTitle,
              "Total Visible Loads Fx=0.00E00  Fy=-8.00E00  Fz=0.00E00  COGx=2.0  GOGz=0.0");

    // Loads off their element are reported and still counted.
    store.DistLoadCount = 0;
    Dist(2, 1, -1, 5, {0, 0, -1, -1, 0, 0});
    Point(2, 1, 6, 0, -2, 0);
    EXPECT_NEAR(Sum(0).LoadSumFy, -6 - 2, 1e-5);
    EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{"Distributed Loading not on element 2",
                                                             "Distributed Loading not on element 2",
                                                             "Point Load not on element 2"}));
}

TEST_F(LoadTotals, EchoedTotalsInTheCaseFile)
{
    Dist(2, 1, 0, 0, {0, 0, -2, -2, 0, 0});
    Sum(0);
    store.LoadCaseText = "3";
    session.DialogResult = 1;
    loads::WriteLoadCase(store, session);
    const std::string text = Read(File(".L3"));
    EXPECT_NE(text.find("LSUM, 0,-8, 0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("COF,0, 0, 0, 2,0, 0, 0, 0,0\r\n"), std::string::npos) << text;
}

}  // namespace
