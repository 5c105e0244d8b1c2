// The temperature and pressure terms of a line element: a heated bar held at
// both ends, a temperature difference across the section, a closed pipe under
// pressure, and how bends, run option 5 and pipe parameters change them.
#include "prep/thermal_pressure.h"

#include <gtest/gtest.h>

#include "prep/prep_errors.h"
#include "prep_test_support.h"

namespace {

using prep::kFx;
using prep::kMz;
using prep_testing::Bytes;

constexpr float kE = 2.0e11f, kAlpha = 1.2e-5f, kNu = 0.3f;
constexpr float kArea = 0.005f, kIz = 1.0e-5f, kDepth = 0.2f, kOD = 0.2f, kWall = 0.01f;

class ThermalPressureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.ElementCount = 1;
        s.GeomCount = 2;
        s.MatCount = 1;
        prep::AllocateTables(s);
        prep::ModelTables& m = s.model;
        m.ElemGeom[1] = 1;
        m.ElemMat[1] = 1;
        m.GeomArea[1] = kArea;
        m.GeomIz[1] = kIz;
        m.GeomDepth[1] = kDepth;
        m.GeomOD[1] = kOD;
        m.GeomWall[1] = kWall;
        m.MatE[1] = kE;
        m.MatAlpha[1] = kAlpha;
        m.MatNu[1] = kNu;
        s.AmbientTemp = 20.0f;
        w.Member = {3.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0, {}};
    }
    prep::ElementMaterialValues Run(bool bend = false, const prep::PipeParamFile& params = {})
    {
        return prep::ThermalPressureLoads(s, 1, bend, w, nullptr, params);
    }

    prep::PrepState s;
    prep::MemberWork w;
};

TEST_F(ThermalPressureTest, HeatedBarHeldAtBothEnds)
{
    const float dT = 50.0f;
    s.loads.ElemTemp[1] = s.loads.ElemTempOpp[1] = 20.0f + dT;
    s.loads.ElemTempGiven[1] = 1;
    s.loads.ElemStrain[1] = 1.0e-4f;  // an initial strain of the case stays
    Run();
    const float f = dT * kAlpha * kArea * kE;
    EXPECT_FLOAT_EQ(w.EndLoad1[kFx], -f);
    EXPECT_FLOAT_EQ(w.EndLoad2[kFx], f);
    EXPECT_EQ(w.EndLoad1[kMz], 0.0f);
    EXPECT_FLOAT_EQ(s.loads.ElemStrain[1], 1.0e-4f + dT * kAlpha);
    EXPECT_EQ(s.loads.ElemPressForce[1], 0.0f);
}

TEST_F(ThermalPressureTest, TemperatureDifferenceBendsTheMember)
{
    const float d = 15.0f;
    s.loads.ElemTemp[1] = 20.0f + d;
    s.loads.ElemTempOpp[1] = 20.0f - d;
    s.loads.ElemTempGiven[1] = 1;
    Run();
    const float m = 2 * d * kAlpha * kE * kIz / kDepth;
    EXPECT_EQ(w.EndLoad1[kFx], 0.0f);
    EXPECT_FLOAT_EQ(w.EndLoad1[kMz], m);
    EXPECT_FLOAT_EQ(w.EndLoad2[kMz], -m);
}

TEST_F(ThermalPressureTest, ClosedPipeUnderInternalPressure)
{
    const float p = 2.0e6f;
    s.AmbientTemp = 0.0f;  // no temperature against it
    s.loads.ElemPressIn[1] = p;
    Run();
    const double di = kOD - 2 * kWall;
    const float force = float(di * di * p * 3.141592654 / 4);
    EXPECT_FLOAT_EQ(s.loads.ElemPressForce[1], force);
    EXPECT_FLOAT_EQ(s.loads.ElemStrain[1], (1 - 2 * kNu) * force / (kArea * kE));
    EXPECT_FLOAT_EQ(w.EndLoad1[kFx], -(1 - 2 * kNu) * force);
    EXPECT_FLOAT_EQ(w.EndLoad2[kFx], (1 - 2 * kNu) * force);
}

TEST_F(ThermalPressureTest, ASectionWithoutOutsideDiameterTakesNoPressure)
{
    // A wall alone gives no bore; nor does a wall beyond the radius (the
    // bore's diameter would be below 0) or below 0.
    struct Section {
        float outside, wall;
    };
    for (const Section& section : {Section{0.0f, kWall}, Section{kOD, 0.15f}, Section{kOD, -0.01f}}) {
        SCOPED_TRACE(section.wall);
        s.AmbientTemp = 0.0f;
        s.loads.ElemPressIn[1] = 2.0e6f;
        s.loads.ElemStrain[1] = 0.0f;
        s.model.GeomOD[1] = section.outside;
        s.model.GeomWall[1] = section.wall;
        Run();
        EXPECT_EQ(s.loads.ElemPressForce[1], 0.0f);
        EXPECT_EQ(s.loads.ElemStrain[1], 0.0f);
        EXPECT_EQ(w.EndLoad1, prep::Six{});
    }
}

TEST_F(ThermalPressureTest, BendsRunOptionFiveAndPipeParameters)
{
    s.loads.ElemTemp[1] = 60.0f;
    s.loads.ElemTempOpp[1] = 40.0f;
    s.loads.ElemTempGiven[1] = 1;
    s.loads.ElemPressIn[1] = 1.0e6f;

    // A bend takes the pressure force and the strain, no end loads.
    Run(true);
    EXPECT_NE(s.loads.ElemPressForce[1], 0.0f);
    EXPECT_NE(s.loads.ElemStrain[1], 0.0f);
    EXPECT_EQ(w.EndLoad1, prep::Six{});

    // Run option 5: no axial pair, the gradient moment stays.
    s.loads.ElemStrain[1] = 0;
    s.RunOption5 = 1;
    Run();
    EXPECT_EQ(w.EndLoad1[kFx], 0.0f);
    EXPECT_FLOAT_EQ(w.EndLoad1[kMz], 20.0f * kAlpha * kE * kIz / kDepth);
    s.RunOption5 = 0;

    // A flexibility factor below 1 softens the member (0.5 doubles the
    // modulus); 1 or more leaves it.
    s.model.ElemPipeFlag[1] = 1;
    auto params = [](float k) {
        const std::string b = Bytes().I16(1).I16(4).F32(k).F32(1).F32(1).F32(0).F32(0).Str();
        return prep::PipeParamFile(std::vector<std::uint8_t>(b.begin(), b.end()), "M.XEP");
    };
    EXPECT_FLOAT_EQ(Run(false, params(0.5f)).Modulus, 2 * kE);
    EXPECT_FLOAT_EQ(Run(false, params(2.5f)).Modulus, kE);
    EXPECT_THROW(Run(false, params(0.0f)), prep::PrepError);
    EXPECT_THROW(Run(false, prep::PipeParamFile()), prep::PrepError);  // no record of the element
}

TEST_F(ThermalPressureTest, NoSectionNoTermsAndNoModulusIsAnError)
{
    s.loads.ElemTemp[1] = s.loads.ElemTempOpp[1] = 70.0f;
    s.loads.ElemTempGiven[1] = 1;
    s.model.ElemGeom[1] = 0;
    Run();
    EXPECT_EQ(s.loads.ElemStrain[1], 0.0f);
    EXPECT_EQ(w.EndLoad1, prep::Six{});

    s.model.ElemGeom[1] = 1;
    s.model.MatE[1] = 0;
    try {
        Run();
        FAIL() << "a modulus of 0 must not divide";
    } catch (const prep::PrepError& e) {
        EXPECT_EQ(e.Number(), prep::kErrDivision);
    }
}

}  // namespace
