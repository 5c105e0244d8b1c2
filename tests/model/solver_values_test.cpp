#include "app/model/save/solver_values.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "tests/model/save_support.h"

namespace {

using model::AxisWork;
using model::ElemOffsetRecord;
using model::RigidLinkOffsets;

// ---- section values ----------------------------------------------------------------

class SectionStiffnessTest : public save_support::StoreFixture {
protected:
    SectionStiffnessTest()
    {
        Node(1, 0, 0, 0);
        Node(2, 5, 0, 0);
        Line(1, 1, 2);
        store.MatE[1] = 2e11f;
        store.MatG[1] = 8e10f;
        store.MatYield[1] = 3e8f;
        Section(1, 0.01f, 2e-5f, 8e-5f);
        Section(2, 0.01f, 2e-5f, 8e-5f);
        store.GeomCount = 2;
    }

    void Section(int g, float a, float iy, float iz)
    {
        store.GeomArea[g] = a;
        store.GeomIy[g] = iy;
        store.GeomIz[g] = iz;
        store.GeomJ[g] = 3e-7f;
        store.GeomShearAreaY[g] = 0.004f;
        store.GeomShearAreaZ[g] = 0.005f;
        store.GeomStressModY[g] = 6e-4f;
        store.GeomStressModZ[g] = 2e-4f;
        store.GeomTorsionMod[g] = 1e-5f;
        store.GeomOD[g] = 0.3f;
        store.GeomWall[g] = 0.02f;
    }
};

TEST_F(SectionStiffnessTest, EqualEndsGiveTheSectionBackThroughEveryMean)
{
    const auto plain = model::SectionStiffness(store, 1, 1);
    for (int taper : {2, -2}) {
        store.ElemTaper[1] = std::int16_t(taper);
        const auto tapered = model::SectionStiffness(store, 1, 1);
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(tapered[std::size_t(k)], plain[std::size_t(k)])
                << "taper " << taper << " value " << k + 1;
        }
    }
    EXPECT_EQ(plain[0], 2e11f * 0.01f);
    EXPECT_EQ(plain[2], 2e11f * 8e-5f);
    EXPECT_EQ(plain[5], 8e10f * 0.005f);
    EXPECT_EQ(plain[6], 3e8f * 0.01f);
    for (float a : {0.1f, 7.3e-5f, 1234.5f, 3.0f}) {
        EXPECT_EQ(model::CubeRootMean(a, a), a) << a;
    }
}

TEST_F(SectionStiffnessTest, DepthTaperMeans)
{
    Section(2, 0.02f, 4e-5f, 6.4e-4f);  // Iz eight times that of code 1
    store.GeomJ[2] = 2.4e-6f;
    store.ElemTaper[1] = 2;
    const auto v = model::SectionStiffness(store, 1, 1);
    EXPECT_FLOAT_EQ(v[0], 2e11f * 0.015f);  // arithmetic mean of A
    EXPECT_FLOAT_EQ(v[1], 2e11f * 3e-5f);   // and of Iy
    // Iz: (a + 8a + 3 (8 a^3)^(1/3) + 3 (64 a^3)^(1/3)) / 8 = (9 + 6 + 12) a / 8.
    EXPECT_FLOAT_EQ(v[2], 2e11f * 8e-5f * 27 / 8);
    EXPECT_FLOAT_EQ(v[5], 8e10f * 0.005f);  // AsZ of the first end alone
    EXPECT_EQ(store.ElemTaper[1], 2);
}

TEST_F(SectionStiffnessTest, TubeWithDepthTaperIsScaledUniformly)
{
    Section(1, 0.01f, 5e-5f, 5e-5f);
    Section(2, 0.04f, 8e-4f, 8e-4f);
    store.ElemTaper[1] = 2;
    const auto v = model::SectionStiffness(store, 1, 1);
    EXPECT_EQ(store.ElemTaper[1], -2);
    // Square-root mean of A: (.01 + .04 + 2 x .02) / 4; fourth-root mean of
    // Iz with b = 16 a: (1 + 16 + 4 x 2 + 6 x 4 + 4 x 8) a / 16 = 81 a / 16.
    EXPECT_FLOAT_EQ(v[0], 2e11f * 0.0225f);
    EXPECT_FLOAT_EQ(v[2], 2e11f * 5e-5f * 81 / 16);
}

TEST_F(SectionStiffnessTest, PlasticTypesChooseTheLastFourValues)
{
    struct Case {
        std::int16_t type;
        float v7, v8, v9, v10;
    };
    const Case cases[] = {
        {8, 2e-4f, 0.3f, 0.02f, 6e-4f},  // "Plastic Sy" seventh, "Plastic Sz" tenth
        {10, 2e-4f, 0.3f, 0.02f, 6e-4f},
        {6, 0.0f, 0.3f, 0.02f, 1.0f},  // no seventh value; tenth the material code
        {11, 0.0f, 0.3f, 0.02f, 1.0f},
        {2, 3e8f * 0.01f, 3e8f * 6e-4f, 3e8f * 2e-4f, 3e8f * 1e-5f},
    };
    for (const Case& c : cases) {
        store.GeomType[1] = c.type;
        const auto v = model::SectionStiffness(store, 1, 1);
        EXPECT_FLOAT_EQ(v[6], c.v7) << "type " << c.type;
        EXPECT_FLOAT_EQ(v[7], c.v8) << "type " << c.type;
        EXPECT_FLOAT_EQ(v[8], c.v9) << "type " << c.type;
        EXPECT_FLOAT_EQ(v[9], c.v10) << "type " << c.type;
    }
}

// ---- rigid links ---------------------------------------------------------------------

class RigidLinkTest : public save_support::StoreFixture {
protected:
    RigidLinkTest()
    {
        Node(1, 0, 0, 0);
        Node(2, 2, 0, 0);
        Node(3, 2, 1, 0);
        Node(4, 2, 1, 3);
        Node(5, 9, 9, 9);
        for (int n = 1; n <= 5; ++n) {
            store.NodeDefined[n] = std::int16_t(n);
        }
    }

    ElemOffsetRecord Rec(int item) const
    {
        const auto* r = links.Find(item);
        return r ? r->Record : ElemOffsetRecord{};
    }
    std::int16_t Code(int item) const
    {
        const auto* r = links.Find(item);
        return r ? r->Code : std::int16_t(0);
    }

    AxisWork work;
    model::RigidLinks links;
};

TEST_F(RigidLinkTest, ModelWithoutLinksChangesNothing)
{
    Line(1, 1, 2);
    links = RigidLinkOffsets(store, work);
    EXPECT_FALSE(links.Found);
    EXPECT_TRUE(links.Offsets.empty());
    EXPECT_EQ(store.NodeDefined[1], 1);
}

TEST_F(RigidLinkTest, OneLinkOffsetsEveryEndAtTheSlavedNode)
{
    Line(1, 1, 2);      // beam onto node 2, with its own end-2 offset
    Line(2, 2, 3, -1);  // rigid link: node 2 slaved to node 3
    Line(3, 3, 4);      // along +Z: local x is global Z
    Couple(1, 2, 5);    // couple at the slaved end 1
    // The beam's own offset: 0.25 along the local x of element 3, global Z.
    ElemOffsetRecord own;
    own.Code = 2;
    own.End2RefElem = 3;
    own.End2DX = 0.25f;
    model::WriteOffsetRecord(store, 1, own);
    store.ElemOffsetCode[1] = 2;

    links = RigidLinkOffsets(store, work);
    ASSERT_TRUE(links.Found);
    EXPECT_EQ(store.NodeDefined[2], -3);
    // v = P2 - P3 = (0, -1, 0).
    // The beam's offset goes to global components before the vector is added.
    EXPECT_EQ(Code(1), -2);
    EXPECT_EQ(Rec(1).Code, 2);
    EXPECT_EQ(Rec(1).End2RefElem, 0);
    EXPECT_NEAR(Rec(1).End2DX, 0.0f, 1e-7);
    EXPECT_EQ(Rec(1).End2DY, -1.0f);
    EXPECT_NEAR(Rec(1).End2DZ, 0.25f, 1e-7);
    // The link carries its own vector at end 1.
    EXPECT_EQ(Code(2), -2);
    EXPECT_EQ(Rec(2).Code, 1);
    EXPECT_EQ(Rec(2).End1DY, -1.0f);
    // The couple gets the vector alone.
    EXPECT_EQ(Code(store.ElementCount + 1), -2);
    EXPECT_EQ(Rec(store.ElementCount + 1).End1DY, -1.0f);
    // The user's offsets stay as entered.
    EXPECT_EQ(store.ElemOffsetCode[1], 2);
    EXPECT_EQ(model::ReadOffsetRecord(store, 1), own);
}

TEST_F(RigidLinkTest, ChainIsFollowedToTheFinalMaster)
{
    Line(1, 1, 2);
    Line(2, 2, 3, -1);  // 2 -> 3
    Line(3, 3, 4, -1);  // 3 -> 4
    links = RigidLinkOffsets(store, work);
    EXPECT_EQ(store.NodeDefined[2], -4);
    EXPECT_EQ(store.NodeDefined[3], -4);
    // Beam 1's end 2 sits at 4 + (P2 - P4) = 4 + (0, -1, -3) = P2.
    EXPECT_EQ(Rec(1).End2DY, -1.0f);
    EXPECT_EQ(Rec(1).End2DZ, -3.0f);
    EXPECT_TRUE(links.Problems.empty());
}

TEST_F(RigidLinkTest, ClosedLoopIsReportedAndNotApplied)
{
    Line(1, 1, 2);
    Line(2, 2, 3, -1);
    Line(3, 3, 2, -1);
    links = RigidLinkOffsets(store, work);
    ASSERT_EQ(links.Problems.size(), 1u);
    EXPECT_NE(links.Problems[0].find("nodes 2, 3"), std::string::npos) << links.Problems[0];
    EXPECT_EQ(store.NodeDefined[2], 2);
    EXPECT_EQ(store.NodeDefined[3], 3);
    EXPECT_EQ(links.Find(1), nullptr);
}

// ---- the y-axis point and the weight factor ----------------------------------------------

TEST_F(RigidLinkTest, YAxisPointLiesOneLengthAlongLocalY)
{
    Line(1, 1, 2);          // along X: local y is global Y at rotation 0
    store.ElemRot[1] = 90;  // turned a quarter: y becomes global Z
    const model::Vec3 q = model::YAxisPoint(store, work, 1);
    EXPECT_NEAR(q.X, 0, 1e-6);
    EXPECT_NEAR(q.Y, 0, 1e-6);
    EXPECT_NEAR(q.Z, 2, 1e-6);
    store.ElemNode3[1] = 3;  // a third node on local y puts the angle back to 0
    const model::Vec3 r = model::YAxisPoint(store, work, 1);
    EXPECT_EQ(store.ElemRot[1], 0.0f);
    EXPECT_NEAR(r.Y, 2, 1e-6);
}

TEST_F(RigidLinkTest, PipeWeightFactor)
{
    Line(1, 1, 2, 1, 1);
    store.AllocPipeTables(0);
    store.MatDensity[1] = 8000;
    store.GeomOD[1] = 0.1f;
    EXPECT_EQ(model::PipeWeightFactor(store, 1), 1.0f);  // no wall: pipe 0
    store.GeomWall[1] = 0.01f;
    EXPECT_EQ(model::PipeWeightFactor(store, 1), 1.0f);  // nothing added
    // Lining .005 of density 2000 and insulation .02 of density 100:
    // bore .08, lining bore .07, outer .14; pipe (.01 - .0064) 8000 = 28.8,
    // added (.0064 - .0049) 2000 + (.0196 - .01) 100 = 3 + .96.
    store.GeomExt5[1] = 0.005f;
    store.GeomExt2[1] = 2000;
    store.GeomExt4[1] = 0.02f;
    store.GeomExt3[1] = 100;
    EXPECT_NEAR(model::PipeWeightFactor(store, 1), (28.8 + 3.96) / 28.8, 1e-5);
    store.ElemHasPipeParams[1] = 19;
    EXPECT_EQ(model::PipeWeightFactor(store, 1), 0.0f);
}

}  // namespace
