// Station forces, section stresses and diagram station values of line
// elements, on the generator's --stations case: ten elements whose end forces
// and internal forces at x = k L / 8 the generator works out by statics from
// each load's resultant and centroid (an independent route from the load
// terms tested here). Sections are set in the store; each check names its
// closed form and tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/model/store/capacities.h"
#include "app/model/store/model_store.h"
#include "app/results/results_file.h"
#include "app/results/station_values.h"
#include "app/session/result_plot_state.h"
#include "results_fixture.h"

namespace {

using namespace results;
using results_testing::Key;

constexpr int kElements = 10;

// Sections by code: area, Iz, Iy, shear areas y and z, torsional stress
// modulus, OD, wall and the stress points (y, z).
struct SectionData {
    float A, Iz, Iy, SAy, SAz, TM, OD, Wall;
    std::array<float, 4> y, z;
};
const SectionData kSections[] = {
    {},
    // 1, 2: I-beams, the second larger; its shear areas grow otherwise than its area.
    {0.004f,
     5e-5f,
     7e-6f,
     0.0016f,
     0.0019f,
     4.3e-4f,
     0,
     0,
     {0.12f, -0.12f, 0.12f, -0.12f},
     {0.05f, -0.05f, -0.05f, 0.05f}},
    {0.009f,
     2e-4f,
     1.5e-5f,
     0.0025f,
     0.0060f,
     9e-4f,
     0,
     0,
     {0.2f, -0.2f, 0.2f, -0.2f},
     {0.08f, -0.08f, -0.08f, 0.08f}},
    // 3, 4: tubes (point 1 on local y, point 2 on local z).
    {0.00597f, 2.7e-5f, 2.7e-5f, 0.003f, 0.003f, 5.4e-4f, 0.2f, 0.01f, {0.1f, 0, 0, 0}, {0, 0.1f, 0, 0}},
    {0.0109f, 1.1e-4f, 1.1e-4f, 0.0055f, 0.0055f, 1.5e-3f, 0.3f, 0.012f, {0.15f, 0, 0, 0}, {0, 0.15f, 0, 0}},
    // 5: a tube given without a wall; 6: a beam without area.
    {0.00597f, 2.7e-5f, 2.7e-5f, 0.003f, 0.003f, 5.4e-4f, 0.2f, 0, {0.1f, 0, 0, 0}, {0, 0.1f, 0, 0}},
    {0,
     5e-5f,
     7e-6f,
     0.0016f,
     0.0019f,
     4.3e-4f,
     0,
     0,
     {0.12f, -0.12f, 0.12f, -0.12f},
     {0.05f, -0.05f, -0.05f, 0.05f}},
};

model::Capacities Caps()
{
    model::Capacities c;
    c.MaxElems = 20;
    c.MaxNodes = 10;
    c.MaxProps = 10;
    c.MaxCouples = 2;
    return c;
}

bool AllFinite(const model::ModelStore& st)
{
    for (const common::Array1<float>* a :
         {&st.StationAxial, &st.StationShearY, &st.StationShearZ, &st.StationTorsion, &st.StationHoop,
          &st.StationPos, &st.StationMaxPoint}) {
        for (int i = a->Lo(); i <= a->Hi(); ++i) {
            if (!std::isfinite((*a)[i])) {
                return false;
            }
        }
    }
    for (const common::Array2<float>* a : {&st.StationBendY, &st.StationBendZ, &st.StationCombined}) {
        for (int i = a->Lo1(); i <= a->Hi1(); ++i) {
            for (int j = 0; j <= 4; ++j) {
                if (!std::isfinite((*a)(i, j))) {
                    return false;
                }
            }
        }
    }
    return true;
}

class Stations : public ::testing::Test {
protected:
    Stations() : gen(results_testing::Shared({{1, "--stations"}}))
    {
        store.InitModelStore();
        store.ElementCount = kElements;
        store.NodeCount = 2;
        store.GeomCount = 6;
        for (int e = 1; e <= kElements; ++e) {
            store.ElemNode1[e] = 1;
            store.ElemNode2[e] = 2;
            store.ElemGeom[e] = 1;
        }
        for (int g = 1; g <= 6; ++g) {
            const SectionData& s = kSections[g];
            store.GeomArea[g] = s.A;
            store.GeomIz[g] = s.Iz;
            store.GeomIy[g] = s.Iy;
            store.GeomShearAreaY[g] = s.SAy;
            store.GeomShearAreaZ[g] = s.SAz;
            store.GeomTorsionStressMod[g] = s.TM;
            store.GeomOD[g] = s.OD;
            store.GeomWall[g] = s.Wall;
            for (int j = 1; j <= 4; ++j) {
                store.GeomStressPtY(j, g) = s.y[std::size_t(j - 1)];
                store.GeomStressPtZ(j, g) = s.z[std::size_t(j - 1)];
            }
        }
        store.AllocResultTables();
        EXPECT_EQ(gen.status, 0);
        EXPECT_EQ(file.ReadHeader(gen.ModelPath() + ".F1", ModelCounts{kElements, 2, 0, 0}),
                  ResultsFile::Header::Read);
        sv.PipeParams = [this](std::int32_t) { return pipe; };
        // The stress divisors as the range scan forms them.
        plot.DimensionStressDivisors(6);
        for (int g = 1; g <= 6; ++g) {
            const SectionData& s = kSections[g];
            const std::size_t c = std::size_t(g);
            auto orBig = [](float v) { return v == 0 ? 1E15f : v; };
            plot.StressDivAxial[c] = orBig(s.A);
            plot.StressDivFy[c] = orBig(s.SAy);
            plot.StressDivFz[c] = orBig(s.SAz);
            plot.StressDivMx[c] = orBig(s.TM);
            plot.StressDivMz[c] = -s.Iz / s.y[0];  // the extreme fibres are points 1
            plot.StressDivMy[c] = s.z[0] != 0 ? -s.Iy / s.z[0] : -s.Iy / s.z[1];
        }
    }
    const results_testing::Expected& X() const { return gen.Of(1); }
    float Expected(int e, int k, int j) const { return X().Real(Key("Station", e, k, j)); }
    float End2(int e, int j) const { return X().Real(Key("Force", e, 12 + j)); }  // E7..E12
    float End1(int e, int j) const { return X().Real(Key("Force", e, 6 + j)); }   // E1..E6
    float Length(int e) const { return X().Real(Key("ElemLength", e)); }

    // StationForces of element e at x.
    std::array<float, 7> At(int e, float x)
    {
        sv.GetElementForces(e);
        sv.StationX = x;
        sv.StationForces(e);
        return sv.StationResult;
    }
    // The diagram's value at station i of n at x (set-up made before).
    float Diagram(int e, int kind, int item, int axis, int i, int n, float x)
    {
        sv.StationX = x;
        int calls = 0;
        const std::optional<float> v =
            sv.DiagramStationValue(plot, e, kind, item, axis, i, n, [&calls](float) { ++calls; });
        EXPECT_EQ(calls, v ? 1 : 0);
        return v.value_or(NAN);
    }

    results_testing::Generated& gen;
    model::ModelStore store{Caps()};
    ResultsFile file;
    StationValues sv{store, file};
    ResultPlotState plot;
    std::optional<model::PipeParamRecord> pipe;
};

// ---- station forces ----------------------------------------------------------------------

TEST_F(Stations, ForcesAgreeWithTheStaticsOfEveryElement)
{
    // Tolerance: single precision against the generator's double statics,
    // 1E-5 of the element's largest end force or moment.
    for (int e = 1; e <= kElements; ++e) {
        float scale = 1;
        for (int j = 1; j <= 6; ++j) {
            scale = std::max({scale, std::fabs(End1(e, j)), std::fabs(End2(e, j))});
        }
        for (int k = 0; k <= 9; ++k) {
            if (!X().Has(Key("StationX", e, k))) {
                continue;
            }
            const std::array<float, 7> r = At(e, X().Real(Key("StationX", e, k)));
            for (int j = 1; j <= 6; ++j) {
                EXPECT_NEAR(r[std::size_t(j)], Expected(e, k, j), 1e-5 * scale)
                    << "element " << e << " station " << k << " R" << j;
            }
        }
    }
}

TEST_F(Stations, ClosedFormsOfLoadedBeams)
{
    // Simply supported beam under a UDL: Mz = w L^2 / 8 at mid-span (6 digits),
    // no shear there.
    std::array<float, 7> r = At(1, 2.0f);
    EXPECT_NEAR(r[6], X().Real("UdlMoment[1]"), 1e-6 * 10000);
    EXPECT_NEAR(r[2], 0.0f, 1e-3f);

    // Triangular load 0..w: the largest moment w L^2 / (9 sqrt 3) at L / sqrt 3.
    const float atMax = std::fabs(At(2, X().Real("StationX[2,9]"))[6]);
    EXPECT_NEAR(atMax, std::fabs(X().Real("TriangleMoment[2]")), 1e-5 * atMax);
    for (int k = 0; k <= 8; ++k) {
        EXPECT_LE(std::fabs(At(2, X().Real(Key("StationX", 2, k)))[6]), atMax * (1 + 1e-6));
    }

    // A partial load from a = 1 to b = 2.5 ending before L: beyond b the
    // values differ from the unloaded beam by exactly its resultant and the
    // moment of its resultant about the station.
    const float a = 1.0f, b = 2.5f;
    auto resultant = [&](float wa, float wb) { return (wa + wb) / 2 * (b - a); };
    auto centroid = [&](float wa, float wb) { return a + (b - a) * (wa + 2 * wb) / (3 * (wa + wb)); };
    const float Wx = resultant(200, 400), Wy = resultant(-1000, -3000), Wz = resultant(500, 1500);
    const float cy = centroid(-1000, -3000), cz = centroid(500, 1500);
    for (const float x : {2.75f, 3.0f, 3.5f, 4.0f}) {
        SCOPED_TRACE(x);
        r = At(3, x);
        // Single precision on forces of some thousands: 0.02 and 0.05.
        EXPECT_NEAR(r[1] - End1(3, 1), Wx, 0.02);
        EXPECT_NEAR(r[2] - End1(3, 2), Wy, 0.02);
        EXPECT_NEAR(r[3] - End1(3, 3), Wz, 0.02);
        EXPECT_NEAR(r[6] - (End1(3, 6) - x * End1(3, 2)), -Wy * (x - cy), 0.05);
        EXPECT_NEAR(r[5] - (End1(3, 5) + x * End1(3, 3)), Wz * (x - cz), 0.05);
    }

    // Point loads at x = 1 (fy -500) and x = 2 (fy -2000) on element 4: a
    // load exactly at the station counts only from the next station on.
    const float e2 = End1(4, 2);
    EXPECT_FLOAT_EQ(At(4, 1.0f)[2], e2);
    EXPECT_FLOAT_EQ(At(4, 2.0f)[2], e2 - 500);
    EXPECT_FLOAT_EQ(At(4, 2.5f)[2], e2 - 2500);

    // Torsion is constant between point torques (200 from end 1, +300 at 1,
    // -500 at 3), and carries a torque at a station from the next on.
    for (int k = 0; k <= 8; ++k) {
        const float x = X().Real(Key("StationX", 5, k));
        const float want = x <= 1.0f ? 200.0f : (x <= 3.0f ? 500.0f : 0.0f);
        EXPECT_EQ(At(5, x)[4], want) << "x " << x;
    }
}

TEST_F(Stations, LastStationShowsTheEndTwoForceWithoutAJump)
{
    // Every consistent element: StationForces at L is minus the end-2 force,
    // and the diagram's last station (the end-2 force) equals the value that
    // the station forces give at L, in each kind and axis.
    struct Plot {
        int kind, axis;
    };
    for (int e : {1, 2, 3, 4, 5, 8, 9}) {
        SCOPED_TRACE(e);
        const float L = Length(e);
        const std::array<float, 7> r = At(e, L);
        for (int j = 1; j <= 6; ++j) {
            EXPECT_NEAR(r[std::size_t(j)], -End2(e, j), 1e-5 * (1 + std::fabs(End2(e, j))) + 1e-3) << j;
        }
        for (const Plot p : {Plot{1, 1}, Plot{2, 1}, Plot{2, 2}, Plot{3, 1}, Plot{3, 2}, Plot{4, 1}}) {
            ASSERT_EQ(sv.DiagramSetUp(plot, e, p.kind, 1, 4), 4);
            const float short_ = Diagram(e, p.kind, 1, p.axis, 4, 5, L);
            const float last = Diagram(e, p.kind, 1, p.axis, 5, 5, L);
            EXPECT_NEAR(short_, last, 1e-5 * (1 + std::fabs(last)) + 1e-3) << p.kind << " axis " << p.axis;
        }
    }
    // The major moment diagram is -Mz: at mid-span of the UDL beam, -w L^2 / 8.
    ASSERT_EQ(sv.DiagramSetUp(plot, 1, 3, 1, 2), 2);
    EXPECT_NEAR(Diagram(1, 3, 1, 1, 2, 3, 2.0f), -X().Real("UdlMoment[1]"), 1e-2);
}

// Whatever the number of points, the stations of every diagram kind whose
// value varies between them pass through its largest and smallest value
// along the element: those of 4,001 places sampled along it (to 2E-5 of
// the largest, single precision; the governing stress its largest), on
// uniform and tapered I-beams and on a tube, under a UDL, a triangular load, partial loads, point loads and
// point torques.
TEST_F(Stations, EveryDiagramKindMeetsItsExtremesWhateverThePoints)
{
    struct Plot {
        int kind, item, axis;
    };
    const Plot plots[] = {{1, 1, 1}, {2, 1, 1}, {2, 1, 2}, {3, 1, 1}, {3, 1, 2}, {4, 1, 1}, {1, 2, 1},
                          {2, 2, 1}, {2, 2, 2}, {3, 2, 1}, {3, 2, 2}, {4, 2, 1}, {6, 2, 1}};
    struct Section {
        std::int16_t geom, taper;
    };
    const Section sections[] = {{1, 0}, {3, 0}, {1, 2}, {1, -2}};
    auto value = [&](int e, const Plot& p, int i, int n, float x) {
        sv.StationX = x;
        return sv.DiagramStationValue(plot, e, p.kind, p.item, p.axis, i, n, nullptr).value_or(0.0f);
    };
    for (const int e : {1, 2, 3, 4, 5, 8, 9}) {
        for (const Section& section : sections) {
            store.ElemGeom[e] = section.geom;
            store.ElemTaper[e] = section.taper;
            for (const Plot& p : plots) {
                for (const int points : {3, 4, 6}) {
                    const std::string what =
                        "element " + std::to_string(e) + " section " + std::to_string(section.geom) + "/" +
                        std::to_string(section.taper) + " kind " + std::to_string(p.kind) + " item " +
                        std::to_string(p.item) + " axis " + std::to_string(p.axis) + " points " +
                        std::to_string(points);
                    const int n = sv.DiagramSetUp(plot, e, p.kind, p.item, points - 1);
                    if (n != points - 1) {
                        continue;  // drawn as one segment: its ends alone
                    }
                    const std::vector<float> places =
                        sv.DiagramStationPlaces(plot, e, p.kind, p.item, p.axis, n);
                    const int stations = int(places.size());
                    float hi = -1E30f, lo = 1E30f;
                    for (int i = 1; i <= stations; ++i) {
                        const float v = value(e, p, i, stations, places[std::size_t(i - 1)]);
                        hi = std::max(hi, v);
                        lo = std::min(lo, v);
                    }
                    const float L = Length(e);
                    float denseHi = std::max(value(e, p, 1, 3, 0), value(e, p, 3, 3, L));
                    float denseLo = std::min(value(e, p, 1, 3, 0), value(e, p, 3, 3, L));
                    std::vector<float> samples;
                    for (int k = 1; k < 4000; ++k) {
                        samples.push_back(L * float(k) / 4000);
                    }
                    // And at each point load and just past it, where a jump peaks.
                    for (int r = 1; r <= file.T; ++r) {
                        if (file.PointLoadElems[std::size_t(r)] == e) {
                            const float c = file.GetPointLoad(r).Pos;
                            samples.push_back(c);
                            samples.push_back(std::nextafter(c, L));
                        }
                    }
                    for (const float x : samples) {
                        const float v = value(e, p, 2, 3, x);
                        denseHi = std::max(denseHi, v);
                        denseLo = std::min(denseLo, v);
                    }

                    const float tol = 2E-5f * std::max({std::fabs(denseHi), std::fabs(denseLo), 1E-3f});
                    EXPECT_GE(hi, denseHi - tol) << what;
                    EXPECT_LE(hi, denseHi + tol) << what;
                    if (p.kind != 6) {
                        // The governing stress is never below 0: its caption
                        // names the largest; on a tapered element the values
                        // between the ends run to a limit that end 2's own
                        // section does not take.
                        EXPECT_LE(lo, denseLo + tol) << what;
                        EXPECT_GE(lo, denseLo - tol) << what;
                    }
                }
            }
        }
        store.ElemGeom[e] = 1;
        store.ElemTaper[e] = 0;
    }
}

// ---- section stresses --------------------------------------------------------------------

TEST_F(Stations, SignedSectionModulusAndCombinedStress)
{
    // Element 9, uniform beam, three stations: x = 0, L/2 (the generator's
    // k = 4) and end 2.
    sv.StationCount = 3;
    ASSERT_EQ(sv.StationStresses(9), 3);
    const SectionData& s = kSections[1];
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        std::array<float, 6> in{};
        for (int j = 1; j <= 6; ++j) {
            in[std::size_t(j - 1)] = i < 3 ? -Expected(9, (i - 1) * 4, j) : End2(9, j);
        }
        const float sa = in[0] / s.A, sy = in[1] / s.SAy, sz = in[2] / s.SAz, st = in[3] / s.TM;
        EXPECT_NEAR(store.StationAxial[i], sa, 1e-5 * std::fabs(sa));
        EXPECT_NEAR(store.StationShearY[i], sy, 1e-5 * std::fabs(sy));
        EXPECT_NEAR(store.StationShearZ[i], sz, 1e-5 * std::fabs(sz));
        EXPECT_NEAR(store.StationTorsion[i], st, 1e-5 * std::fabs(st));
        float best = 0;
        int bestPoint = 0;
        for (int j = 1; j <= 4; ++j) {
            // Bending about z: -Mz y / Iz, with the sign of the point's y.
            const float bz = -in[5] * s.y[std::size_t(j - 1)] / s.Iz;
            const float by = in[4] * s.z[std::size_t(j - 1)] / s.Iy;
            EXPECT_NEAR(store.StationBendZ(i, j), bz, 1e-5 * std::fabs(bz)) << j;
            EXPECT_NEAR(store.StationBendY(i, j), by, 1e-5 * std::fabs(by)) << j;
            const double c = std::sqrt(std::pow(double(bz) + by + sa, 2) +
                                       3.0 * (double(sy) * sy + double(sz) * sz + double(st) * st));
            EXPECT_NEAR(store.StationCombined(i, j), c, 1e-5 * c) << j;
            if (c > best) {
                best = float(c);
                bestPoint = j;
            }
        }
        EXPECT_EQ(store.StationMaxPoint[i], float(bestPoint));
    }
    EXPECT_FLOAT_EQ(store.StationPos[2], 0.5f);
}

TEST_F(Stations, TaperLawsAtBothEndsAndMidLength)
{
    // Element 9 from section 1 to section 2, three stations; each property at
    // mid-length against its law in closed form: a positive code takes the
    // area and shear areas linear, Iz as the cube and Iy as the square of a
    // linear function; a negative code the areas as the square and both
    // second moments as the fourth power. Tolerance 1E-5 relative.
    const SectionData& s1 = kSections[1];
    const SectionData& s2 = kSections[2];
    auto mean = [](float v1, float v2, double p) {
        return float(std::pow((std::pow(double(v1), 1 / p) + std::pow(double(v2), 1 / p)) / 2, p));
    };
    struct Law {
        std::int16_t code;
        double area, iz, iy;  // the powers of the laws
    };
    for (const Law law : {Law{2, 1, 3, 2}, Law{-2, 2, 4, 4}}) {
        SCOPED_TRACE(law.code);
        store.ElemTaper[9] = law.code;
        sv.StationCount = 3;
        ASSERT_EQ(sv.StationStresses(9), 3);
        const float ka = float(std::pow(double(s2.A) / s1.A, 1 / law.area) - 1);
        struct Section {
            float A, SAy, SAz, Iz, Iy, TM, y1, z1;
        };
        const Section sections[] = {
            {s1.A, s1.SAy, s1.SAz, s1.Iz, s1.Iy, s1.TM, s1.y[0], s1.z[0]},
            {mean(s1.A, s2.A, law.area), mean(s1.SAy, s2.SAy, law.area), mean(s1.SAz, s2.SAz, law.area),
             mean(s1.Iz, s2.Iz, law.iz), mean(s1.Iy, s2.Iy, law.iy),
             // the torsional stress modulus follows the area factor
             float(std::pow(1 + ka / 2.0, law.area + 1) * s1.TM), (s1.y[0] + s2.y[0]) / 2,
             (s1.z[0] + s2.z[0]) / 2},
            {s2.A, s2.SAy, s2.SAz, s2.Iz, s2.Iy, s2.TM, s2.y[0], s2.z[0]},
        };
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            std::array<float, 6> in{};
            for (int j = 1; j <= 6; ++j) {
                in[std::size_t(j - 1)] = i < 3 ? -Expected(9, (i - 1) * 4, j) : End2(9, j);
            }
            const Section& x = sections[i - 1];
            auto near = [](float got, double want) { EXPECT_NEAR(got, want, 1e-5 * std::fabs(want)); };
            near(store.StationAxial[i], in[0] / x.A);
            near(store.StationShearY[i], in[1] / x.SAy);
            near(store.StationShearZ[i], in[2] / x.SAz);
            near(store.StationTorsion[i], in[3] / x.TM);
            near(store.StationBendY(i, 1), in[4] * x.z1 / x.Iy);
            near(store.StationBendZ(i, 1), -in[5] * x.y1 / x.Iz);
        }

        // The diagram's divisors (stress plots): the area and shear divisors
        // follow the area law, the major modulus (and torsion) one power
        // more, the minor modulus linear for a positive code and as the
        // cube for a negative one; end 2 reaches the g2 divisor.
        const double n = law.area, m = law.code > 0 ? 0 : 2;
        struct Kind {
            int kind, axis;
            const std::vector<float>& div;
            double power;
            int r;  // the station force of the quantity (negative: -R5)
        };
        const Kind kinds[] = {{1, 1, plot.StressDivAxial, n, 1},
                              {2, 1, plot.StressDivFy, n, 2},
                              {2, 2, plot.StressDivFz, n, 3},
                              {3, 1, plot.StressDivMz, n + 1, 6},
                              {3, 2, plot.StressDivMy, m + 1, -5}};
        for (const Kind& k : kinds) {
            SCOPED_TRACE(k.kind * 10 + k.axis);
            ASSERT_EQ(sv.DiagramSetUp(plot, 9, k.kind, 2, 2), 2);
            const float x1 = k.div[1], x2 = k.div[2];
            const double mid = x1 * std::pow((1 + std::pow(double(x2) / x1, 1 / k.power)) / 2, k.power);
            const float q = k.r > 0 ? Expected(9, 4, k.r) : -Expected(9, 4, -k.r);
            EXPECT_NEAR(Diagram(9, k.kind, 2, k.axis, 2, 3, Length(9) / 2), -q / mid,
                        1e-5 * std::fabs(q / mid));
            const float endQ = k.kind == 1   ? -End2(9, 1)
                               : k.kind == 2 ? -End2(9, k.axis == 1 ? 2 : 3)
                               : k.axis == 1 ? -End2(9, 6)
                                             : End2(9, 5);
            EXPECT_NEAR(Diagram(9, k.kind, 2, k.axis, 3, 3, Length(9)), -endQ / x2,
                        1e-5 * std::fabs(endQ / x2));
        }
    }
}

TEST_F(Stations, StressIntensificationByFittingEnd)
{
    // SIFI 2 on the bending about z, SIFO 3 about y. The listing and the
    // governing stress apply code 1 at the first station, code 2 at the last
    // and code 3 at both; the moment diagram applies code 3 at every station.
    store.ElemHasPipeParams[9] = 1;
    const int n = 4;
    struct Row {
        std::int16_t code;
        std::set<int> listing, diagram;
    };
    const Row rows[] = {{1, {1}, {1}}, {2, {4}, {4}}, {3, {1, 4}, {1, 2, 3, 4}}};
    // The values without a fitting.
    sv.StationCount = n;
    sv.StationStresses(9);
    std::vector<float> plainZ(n + 1), plainY(n + 1), plainDiagram(n + 1);
    for (int i = 1; i <= n; ++i) {
        plainZ[std::size_t(i)] = store.StationBendZ(i, 1);
        plainY[std::size_t(i)] = store.StationBendY(i, 1);
    }
    const float L = Length(9);
    ASSERT_EQ(sv.DiagramSetUp(plot, 9, 3, 2, n - 1), n - 1);
    for (int i = 1; i <= n; ++i) {
        plainDiagram[std::size_t(i)] = Diagram(9, 3, 2, 1, i, n, L * float(i - 1) / float(n - 1));
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        pipe = model::PipeParamRecord{1, row.code, 0, 2.0f, 3.0f, 0, 0};
        sv.StationStresses(9);
        for (int i = 1; i <= n; ++i) {
            const float f = row.listing.count(i) ? 1.0f : 0.0f;
            EXPECT_FLOAT_EQ(store.StationBendZ(i, 1), plainZ[std::size_t(i)] * (1 + f)) << i;
            EXPECT_FLOAT_EQ(store.StationBendY(i, 1), plainY[std::size_t(i)] * (1 + 2 * f)) << i;
        }
        for (int i = 1; i <= n; ++i) {
            sv.StationX = L * float(i - 1) / float(n - 1);
            ASSERT_TRUE(sv.StationGoverningStress(9, n, i));
            const float f = row.listing.count(i) ? 1.0f : 0.0f;
            EXPECT_FLOAT_EQ(store.StationBendZ(i, 1), plainZ[std::size_t(i)] * (1 + f)) << i;
        }
        ASSERT_EQ(sv.DiagramSetUp(plot, 9, 3, 2, n - 1), n - 1);
        for (int i = 1; i <= n; ++i) {
            const float f = row.diagram.count(i) ? 2.0f : 1.0f;
            EXPECT_FLOAT_EQ(Diagram(9, 3, 2, 1, i, n, L * float(i - 1) / float(n - 1)),
                            plainDiagram[std::size_t(i)] * f)
                << i;
        }
    }
}

TEST_F(Stations, ZeroStressesBendsAndGrownArrays)
{
    // All forces 0 (element 10): every stress becomes 1E-10, the combined
    // stress sqrt((3E-10)^2 + 3 (3 1E-20)) and the maximum point 1.
    sv.StationCount = 3;
    ASSERT_EQ(sv.StationStresses(10), 3);
    for (int i = 1; i <= 3; ++i) {
        for (const float v : {store.StationAxial[i], store.StationShearY[i], store.StationShearZ[i],
                              store.StationTorsion[i], store.StationBendZ(i, 3), store.StationBendY(i, 4)}) {
            EXPECT_EQ(v, 1E-10f);
        }
        EXPECT_NEAR(store.StationCombined(i, 2), std::sqrt(18.0) * 1e-10, 1e-15);
        EXPECT_EQ(store.StationMaxPoint[i], 1.0f);
    }
    store.StationMaxPoint[2] = 0;
    sv.StationX = 1.0f;
    ASSERT_TRUE(sv.StationGoverningStress(10, 3, 2));
    EXPECT_GT(sv.StationStress, 0.0f);
    EXPECT_LT(sv.StationStress, 1e-9f);
    EXPECT_EQ(store.StationMaxPoint[2], 1.0f);

    // A bend has its two ends only, whatever the count asks; a count below 2
    // counts as 2.
    store.BeamType[9] = 2;
    sv.StationCount = 9;
    EXPECT_EQ(sv.StationStresses(9), 2);
    EXPECT_EQ(store.StationPos[1], 0.0f);
    EXPECT_NEAR(store.StationAxial[2], End2(9, 1) / kSections[1].A,
                1e-5 * std::fabs(End2(9, 1) / kSections[1].A));
    store.BeamType[9] = 0;
    sv.StationCount = 0;
    EXPECT_EQ(sv.StationStresses(9), 2);

    // More stations than the arrays were made for: they grow.
    sv.StationCount = 30;
    EXPECT_EQ(sv.StationStresses(9), 30);
    EXPECT_GE(store.StationAxial.Hi(), 30);
    EXPECT_FLOAT_EQ(store.StationPos[29], 28.0f / 29.0f);
    for (int k = 1; k <= 41; ++k) {
        sv.StationX = Length(9) * float(k - 1) / 40.0f;
        ASSERT_TRUE(sv.StationGoverningStress(9, 41, k));
    }
    EXPECT_GE(store.StationCombined.Hi1(), 41);
    EXPECT_GT(store.StationCombined(41, 1), 0.0f);
    EXPECT_TRUE(AllFinite(store));
}

// ---- the tube wall ---------------------------------------------------------------------

TEST(TubeMaxVonMises, SampledAroundTheWall)
{
    struct Row {
        float axial, bendZ, bendY, shearY, shearZ, torsion, hoop, want;
    };
    const Row rows[] = {{0, 0, 0, 0, 0, 0, 0, 0},
                        {100, 0, 0, 0, 0, 0, 0, 100},
                        {0, 0, 0, 0, 0, 10, 0, std::sqrt(300.0f)},
                        {0, 50, 0, 0, 0, 0, 0, 50}};
    for (const Row& r : rows) {
        EXPECT_NEAR(TubeMaxVonMises(r.axial, r.bendZ, r.bendY, r.shearY, r.shearZ, r.torsion, r.hoop), r.want,
                    1e-4f * (1 + r.want));
    }
    // Random walls whose resultant bending and shear both point at sample
    // angle k (so the analytic maximum over the circle, at that angle, is
    // sampled): sigma = axial + sb, tau = torsion + ts with every term >= 0.
    std::mt19937 rng(75);
    std::uniform_real_distribution<float> pos(0, 200), any(-100, 100);
    std::uniform_int_distribution<int> angle(0, 47);
    const double step = double(float(6.283184 / 48.0));
    for (int n = 0; n < 200; ++n) {
        const double t = step * angle(rng);
        const float sb = pos(rng), ts = pos(rng), axial = pos(rng), torsion = pos(rng), hoop = any(rng);
        const float bendZ = float(sb * std::cos(t)), bendY = float(sb * std::sin(t));
        const float shearY = float(ts * std::sin(t)), shearZ = float(-ts * std::cos(t));
        const double s = axial + sb, tau = torsion + ts;
        // Around the wall sigma = axial + sb c and tau = torsion + ts c, c the
        // cosine from angle k; the wall value is convex in c and, with
        // 2 axial >= hoop, largest at c = 1.
        if (!(2.0 * axial >= hoop)) {
            continue;
        }
        const double want = std::sqrt(s * s - s * hoop + double(hoop) * hoop + 3 * tau * tau);
        EXPECT_NEAR(TubeMaxVonMises(axial, bendZ, bendY, shearY, shearZ, torsion, hoop), want, 2e-5 * want)
            << "sample " << n;
    }
}

// ---- the documented differences of the three rules ---------------------------------------

TEST_F(Stations, TaperedRulesDifferAsDocumented)
{
    // Shear of a tapered beam at an intermediate station: the listing tapers
    // each shear area with a factor of its own, the governing stress of the
    // von Mises diagram with the area factor.
    store.ElemTaper[9] = 2;
    sv.StationCount = 3;
    sv.StationStresses(9);
    const float listing = store.StationShearY[2];
    sv.StationX = 0;
    sv.StationGoverningStress(9, 3, 1);
    sv.StationX = Length(9) / 2;
    sv.StationGoverningStress(9, 3, 2);
    const float governing = store.StationShearY[2];
    const SectionData& s1 = kSections[1];
    const SectionData& s2 = kSections[2];
    const float vy = -Expected(9, 4, 2);
    EXPECT_NEAR(listing, vy / ((s1.SAy + s2.SAy) / 2), 1e-5 * std::fabs(listing));
    EXPECT_NEAR(governing, vy / (s1.SAy * (s1.A + s2.A) / 2 / s1.A), 1e-5 * std::fabs(governing));
    EXPECT_GT(std::fabs(listing - governing), 0.01f * std::fabs(listing));

    // A tapered pipe (tube 3 to tube 4) under internal pressure only: the
    // listing adds the bore force Pi Ai to what the governing stress and the
    // stress diagram subtract. Element 6: p = 35000, Pi = 2 MPa, Pe = 0.
    store.ElemGeom[6] = 3;
    store.ElemTaper[6] = 4;
    const float pi = 3.1415927f, p = 35000, Pi = 2e6f;
    auto bore = [pi](const SectionData& s) { return pi / 4 * (s.OD - 2 * s.Wall) * (s.OD - 2 * s.Wall); };
    const float ai1 = bore(kSections[3]), ai2 = bore(kSections[4]);
    const float e1 = End1(6, 1), e7 = End2(6, 1);
    const float a1 = kSections[3].A, a2 = kSections[4].A;
    sv.StationCount = 2;
    sv.StationStresses(6);
    EXPECT_NEAR(store.StationAxial[1] * a1, -e1 - p - Pi * ai1, 1.0);
    EXPECT_NEAR(store.StationAxial[2] * a2, e7 - p - Pi * ai2, 1.0);
    // Hoop stress Pi OD / 2t at both ends.
    EXPECT_NEAR(store.StationHoop[1], 2e7, 20);
    EXPECT_NEAR(store.StationHoop[2], 2.5e7, 25);
    sv.StationX = 0;
    sv.StationGoverningStress(6, 2, 1);
    EXPECT_NEAR(store.StationAxial[1] * a1, -e1 - p + Pi * ai1, 1.0);
    sv.StationX = Length(6);
    sv.StationGoverningStress(6, 2, 2);
    EXPECT_NEAR(store.StationAxial[2] * a2, e7 - p + Pi * ai2, 1.0);
    // The stress diagram: p plus the end thrust, drawn as one segment.
    ASSERT_EQ(sv.DiagramSetUp(plot, 6, 1, 2, 8), 1);
    EXPECT_NEAR(Diagram(6, 1, 2, 1, 1, 2, 0) * a1, -e1 - p + Pi * ai1, 1.0);
    EXPECT_NEAR(Diagram(6, 1, 2, 1, 2, 2, Length(6)) * a2, e7 - p + Pi * ai2, 1.0);

    // Uniform elements take no pressure correction in stress plots; force
    // plots shift the axial force by p at both ends.
    store.ElemTaper[6] = 0;
    ASSERT_EQ(sv.DiagramSetUp(plot, 6, 1, 2, 8), 8);
    EXPECT_NEAR(Diagram(6, 1, 2, 1, 1, 9, 0) * a1, -e1, 1e-2);
    ASSERT_EQ(sv.DiagramSetUp(plot, 6, 1, 1, 8), 8);
    EXPECT_FLOAT_EQ(Diagram(6, 1, 1, 1, 1, 9, 0), -(e1 + p));
    EXPECT_FLOAT_EQ(Diagram(6, 1, 1, 1, 9, 9, Length(6)), e7 - p);
}

// ---- degenerate input ----------------------------------------------------------------------

TEST_F(Stations, DegenerateElementsGiveFiniteValuesOrNone)
{
    // No length (element 7): no stations, nothing written, no diagram; the
    // station forces at x = 0 are the end-1 forces.
    store.StationAxial[1] = 123;
    sv.StationCount = 3;
    EXPECT_EQ(sv.StationStresses(7), 0);
    EXPECT_EQ(store.StationAxial[1], 123.0f);
    sv.StationX = 0;
    EXPECT_FALSE(sv.StationGoverningStress(7, 3, 1));
    EXPECT_EQ(sv.DiagramSetUp(plot, 7, 1, 1, 4), 0);
    const std::array<float, 7> r = At(7, 0);
    for (int j = 1; j <= 6; ++j) {
        EXPECT_EQ(r[std::size_t(j)], End1(7, j));
    }

    // A partial load with b = a (element 8) carries nothing: only the UDL
    // in x acts.
    for (const float x : {0.5f, 1.0f, 1.5f, 2.0f}) {
        const std::array<float, 7> q = At(8, x);
        EXPECT_FLOAT_EQ(q[1], End1(8, 1) + 100 * x);
        EXPECT_FLOAT_EQ(q[2], End1(8, 2));
        EXPECT_FLOAT_EQ(q[3], End1(8, 3));
    }

    // A tapered section whose end-1 area is 0: the area keeps the uniform
    // law (0, so no axial stress but the 1E-10 stand-in) and end 2 its own.
    store.ElemGeom[9] = 6;
    store.ElemTaper[9] = -2;
    sv.StationCount = 5;
    ASSERT_EQ(sv.StationStresses(9), 5);
    EXPECT_EQ(store.StationAxial[3], 1E-10f);
    EXPECT_NEAR(store.StationAxial[5], End2(9, 1) / kSections[2].A, 1.0);
    for (int k = 1; k <= 5; ++k) {
        sv.StationX = Length(9) * float(k - 1) / 4;
        ASSERT_TRUE(sv.StationGoverningStress(9, 5, k));
        EXPECT_TRUE(std::isfinite(sv.StationStress));
    }
    ASSERT_EQ(sv.DiagramSetUp(plot, 9, 1, 2, 4), 4);
    EXPECT_TRUE(std::isfinite(Diagram(9, 1, 2, 1, 3, 5, 1.0f)));

    // A tube without a wall after a pipe under pressure: hoop 0, not the
    // pipe's value; and no bore means no hoop diagram.
    store.ElemGeom[6] = 3;
    sv.StationCount = 3;
    sv.StationStresses(6);
    EXPECT_GT(store.StationHoop[2], 0.0f);
    store.ElemGeom[6] = 5;
    sv.StationStresses(6);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(store.StationHoop[i], 0.0f);
    }
    store.ElemGeom[6] = 1;
    ASSERT_EQ(sv.DiagramSetUp(plot, 6, 5, 2, 2), 2);
    sv.StationX = 0;
    EXPECT_FALSE(sv.DiagramStationValue(plot, 6, 5, 2, 1, 1, 3, [](float) { ADD_FAILURE() << "tracked"; }));
    EXPECT_TRUE(AllFinite(store));
}

// ---- the other diagram values ------------------------------------------------------------

TEST_F(Stations, DisplacementAndElementTableValues)
{
    // X displacement: the axial displacement runs linearly from node 1's
    // value at end 1 to node 2's at end 2, not a step after the first station.
    const float d1 = X().Real("Disp[1,1]"), d2 = X().Real("Disp[2,1]"), L = Length(9);
    ASSERT_NE(d1, d2);
    const float tolerance = 1e-6f * std::max(std::fabs(d1), std::fabs(d2));
    ASSERT_EQ(sv.DiagramSetUp(plot, 9, 5, 1, 4), 4);
    EXPECT_EQ(Diagram(9, 5, 1, 1, 1, 5, 0), d1);
    EXPECT_NEAR(Diagram(9, 5, 1, 1, 2, 5, L / 4), d1 + (d2 - d1) / 4, tolerance);
    EXPECT_NEAR(Diagram(9, 5, 1, 1, 3, 5, L / 2), (d1 + d2) / 2, tolerance);
    EXPECT_NEAR(Diagram(9, 5, 1, 1, 4, 5, 3 * L / 4), d1 + 3 * (d2 - d1) / 4, tolerance);
    EXPECT_EQ(Diagram(9, 5, 1, 1, 5, 5, L), d2);
    // Element tables: linear between the end values; strains in per cent.
    store.ETableValues(0, 9) = 0.001f;
    store.ETableValues(1, 9) = 0.003f;
    store.view.LabelUnitDivisor = 1;
    EXPECT_FLOAT_EQ(Diagram(9, 5, 3, 1, 2, 3, 1), 0.002f);
    EXPECT_FLOAT_EQ(Diagram(9, 5, 4, 1, 2, 3, 1), 0.2f);
    // The hoop stress of a pipe: (Pi - Pe) OD / 2t.
    store.ElemGeom[6] = 3;
    ASSERT_EQ(sv.DiagramSetUp(plot, 6, 5, 2, 2), 2);
    EXPECT_NEAR(Diagram(6, 5, 2, 1, 2, 3, 1), 2e7, 20);
    // Kinds and items without a diagram give no value.
    EXPECT_TRUE(std::isnan(Diagram(9, 7, 1, 1, 1, 3, 0)));
}

}  // namespace
