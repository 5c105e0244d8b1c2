// The solver and derived files of a save, checked against values worked out
// by hand from the documented record layouts.
#include "app/model/files/derived_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/model/save/model_prepare.h"
#include "app/model/save/model_save.h"
#include "app/model/store/element_axes.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/pipe_params.h"
#include "common/prompter.h"
#include "tests/model/save_support.h"

namespace {

using save_support::Record;

// A portal with an offset beam, a rigid link, a pipe bend after it, a straight
// member after the bend, a couple to ground and a couple onto the slaved node.
//
//   1 (0,0,0)   2 (0,3,0)   3 (4,3,0)   4 (4,0,0)
//   5 (4,3,1)   6 (6,3,1)   7 (5,4,1) bend's third node   8 (6,0,1)
//
//   E1 column 1-2, section 1       E2 beam 2-3, end-1 offset (0.5, 0, 0) global
//   E3 rigid link 3-5 (geom -1)    E4 bend 5-6, section 2 (a pipe), radius 1.5
//   E5 straight pipe 6-8, section 3 (a pipe)
//   C1 node 4 to ground            C2 node 2 to node 3
class DerivedFilesGolden : public save_support::StoreFixture {
protected:
    DerivedFilesGolden()
    {
        Node(1, 0, 0, 0);
        Node(2, 0, 3, 0);
        Node(3, 4, 3, 0);
        Node(4, 4, 0, 0);
        Node(5, 4, 3, 1);
        Node(6, 6, 3, 1);
        Node(7, 5, 4, 1);
        Node(8, 6, 0, 1);
        Line(1, 1, 2);
        store.ElemRelZ[1] = 1;
        store.ElemRelY[1] = 2;
        Line(2, 2, 3);
        Line(3, 3, 5, -1, 1);
        Line(4, 5, 6, 2, 1);
        store.BeamType[4] = 2;
        store.ElemNode3[4] = 7;
        store.ElemBendRadius[4] = 1.5f;
        Line(5, 6, 8, 3, 1);
        Couple(1, 4, 4);
        Couple(2, 2, 3);

        store.GeomCount = 3;
        // Section 1: a rolled section (no outside diameter).
        store.GeomArea[1] = 0.004f;
        store.GeomIy[1] = 1e-5f;
        store.GeomIz[1] = 5e-5f;
        store.GeomJ[1] = 1e-7f;
        store.GeomShearAreaY[1] = 0.002f;
        store.GeomShearAreaZ[1] = 0.0015f;
        store.GeomStressModY[1] = 4e-4f;
        store.GeomStressModZ[1] = 8e-5f;
        store.GeomTorsionMod[1] = 1e-5f;
        // Section 2: a pipe 0.2 x 0.01 filled with water.
        store.GeomOD[2] = 0.2f;
        store.GeomWall[2] = 0.01f;
        store.GeomArea[2] = 0.006f;
        store.GeomIy[2] = 2.8e-5f;
        store.GeomIz[2] = 2.8e-5f;
        store.GeomJ[2] = 5.6e-5f;
        store.GeomShearAreaY[2] = 0.003f;
        store.GeomShearAreaZ[2] = 0.003f;
        store.GeomStressModY[2] = 2.8e-4f;
        store.GeomStressModZ[2] = 2.8e-4f;
        store.GeomTorsionMod[2] = 5.6e-4f;
        // Section 3: a pipe 0.1 x 0.005 with contents of density 500.
        store.GeomOD[3] = 0.1f;
        store.GeomWall[3] = 0.005f;
        store.GeomArea[3] = 0.0015f;
        store.AllocPipeTables(0);
        store.GeomExt1[2] = 1000;
        store.GeomExt1[3] = 500;

        store.MatCount = 1;
        store.MatE[1] = 2e11f;
        store.MatG[1] = 8e10f;
        store.MatNu[1] = 0.3f;
        store.MatDensity[1] = 7850;
        store.MatAlpha[1] = 1.2e-5f;
        store.MatYield[1] = 2.5e8f;

        store.CouplePropCount = 1;
        store.StabStiff(1, 1) = store.StabStiff(2, 1) = store.StabStiff(3, 1) = 1e6f;

        model::ElemOffsetRecord beam;
        beam.Code = 1;
        beam.End1DX = 0.5f;
        model::WriteOffsetRecord(store, 2, beam);
        store.ElemOffsetCode[2] = 1;

        store.ElemHasPipeParams[4] = 1;
        common::RecordFile xep = model::OpenPipeParamFile(folder / "frame.XEP", common::OpenMode::ReadWrite);
        model::PipeParamRecord bend;
        bend.Type = 1;
        bend.End = 3;
        bend.KFlex = 2.0f;
        bend.SifIn = bend.SifOut = 1.0f;
        bend.BendRadius = 1.5f;
        model::WritePipeParams(xep, 4, bend);

        model::SaveOptions options;
        options.hooks.Now = save_support::FixedTime;
        model::PreparedModel prepared = model::PrepareModelForSave(store);
        result = model::SaveModel(store, prepared, prompter, options);
    }

    common::ScriptedPrompter prompter;
    model::SaveResult result;
};

TEST_F(DerivedFilesGolden, Xe1RecordsOfElementsAndCouples)
{
    ASSERT_TRUE(result.Ok) << (result.Failed.empty() ? "" : result.Failed[0]);
    const std::string xe1 = Read(".XE1");
    ASSERT_EQ(xe1.size(), 7u * 48);

    // E1: vertical column, no offsets: L 3, cosines (0, 1, 0); field 8 the
    // bend radius (0), then OD 0, nu .3, wall 0, A rho w = .004 x 7850 x 1
    // (no outside diameter: weight factor 1), E.
    Record e1(xe1, 1);
    EXPECT_EQ(e1.F32(0), 3.0f);
    EXPECT_EQ(e1.F32(4), 0.0f);
    EXPECT_EQ(e1.F32(8), 1.0f);
    EXPECT_EQ(e1.F32(12), 0.0f);
    EXPECT_EQ(e1.I16(22), 0);
    EXPECT_EQ(e1.F32(24), 0.0f);
    EXPECT_EQ(e1.F32(32), 0.3f);
    EXPECT_FLOAT_EQ(e1.F32(40), 0.004f * 7850);
    EXPECT_EQ(e1.F32(44), 2e11f);

    // E2: end 1 offset 0.5 along X by the user, end 2 at node 3 which the
    // rigid link slaves to node 5 with the vector 3 - 5 = (0, 0, -1). End
    // points (0.5, 3, 0) and 5 + (0, 0, -1) = (4, 3, 0): L 3.5 along X. Local
    // axes are the global ones, offsets reversed: (-0.5, 0, 0) and (0, 0, 1).
    // The code is -3, the rigid link's label.
    Record e2(xe1, 2);
    EXPECT_EQ(e2.F32(0), 3.5f);
    EXPECT_EQ(e2.F32(4), 1.0f);
    EXPECT_EQ(e2.F32(8), 0.0f);
    EXPECT_EQ(e2.I16(22), -3);
    EXPECT_EQ(e2.F32(24), -0.5f);
    EXPECT_EQ(e2.F32(28), 0.0f);
    EXPECT_EQ(e2.F32(32), 0.0f);
    EXPECT_EQ(e2.F32(36), 0.0f);
    EXPECT_EQ(e2.F32(40), 0.0f);
    EXPECT_EQ(e2.F32(44), 1.0f);

    // E3, the link itself: end 1 at node 5 plus its own link vector (0, 0, -1)
    // = node 3; L 1 along +Z. Its axes: x = Z, y = Y, z = -X, so the reversed
    // end-1 offset -(0, 0, -1) is (1, 0, 0) locally.
    Record e3(xe1, 3);
    EXPECT_EQ(e3.F32(0), 1.0f);
    EXPECT_EQ(e3.F32(12), 1.0f);
    EXPECT_EQ(e3.I16(22), -3);
    EXPECT_EQ(e3.F32(24), 1.0f);
    EXPECT_EQ(e3.F32(28), 0.0f);
    EXPECT_EQ(e3.F32(32), 0.0f);

    // E4, the bend: L 2 along X, radius 1.5 in field 8, OD .2, wall .01;
    // weight factor with water: bore .18, pipe (.2^2 - .18^2) 7850 = 59.66,
    // contents .18^2 x 1000 = 32.4, w = 92.06 / 59.66; field 12 .006 x 7850 x w.
    Record e4(xe1, 4);
    EXPECT_EQ(e4.F32(0), 2.0f);
    EXPECT_EQ(e4.F32(4), 1.0f);
    EXPECT_EQ(e4.F32(16), 0.0f);  // third node 7 lies on local +y: angle 0
    EXPECT_EQ(e4.I16(22), 0);
    EXPECT_EQ(e4.F32(24), 1.5f);
    EXPECT_EQ(e4.F32(28), 0.2f);
    EXPECT_EQ(e4.F32(36), 0.01f);
    EXPECT_NEAR(e4.F32(40), 0.006 * 7850 * (92.06 / 59.66), 1e-3);

    // E5, a straight pipe after the bend, takes its own factor, not the
    // bend's: bore .09, pipe (.1^2 - .09^2) 7850 = 14.915, contents
    // .09^2 x 500 = 4.05, w = 18.965 / 14.915; field 12 .0015 x 7850 x w.
    Record e5(xe1, 5);
    EXPECT_EQ(e5.F32(8), -1.0f);
    EXPECT_EQ(e5.F32(24), 0.0f);
    EXPECT_EQ(e5.F32(28), 0.1f);
    EXPECT_NEAR(e5.F32(40), 0.0015 * 7850 * (18.965 / 14.915), 1e-3);

    // C1, node 4 to ground, plain couple type 0: offset code 2, nothing to span.
    Record c1(xe1, 6);
    EXPECT_EQ(c1.F32(0), 0.0f);
    EXPECT_EQ(c1.F32(4), 1.0f);
    EXPECT_EQ(c1.I16(22), 2);
    for (int k = 24; k < 48; k += 4) {
        EXPECT_EQ(c1.F32(k), 0.0f) << "offset at byte " << k;
    }

    // C2, node 2 to slaved node 3: end 2 gets the link vector alone, seen
    // from the end point back to the node (0, 0, 1) locally; the plain
    // couple then spans its nodes: end-2 x plus |2 - 3| = 4.
    Record c2(xe1, 7);
    EXPECT_EQ(c2.F32(4), 1.0f);
    EXPECT_EQ(c2.I16(22), 2);
    EXPECT_EQ(c2.F32(36), 4.0f);
    EXPECT_EQ(c2.F32(40), 0.0f);
    EXPECT_EQ(c2.F32(44), 1.0f);
}

TEST_F(DerivedFilesGolden, Xe2RecordsOfElementsAndCouples)
{
    ASSERT_TRUE(result.Ok);
    const std::string xe2 = Read(".XE2");
    ASSERT_EQ(xe2.size(), 7u * 48);

    // E1: E A, E Iy, E Iz, G J, releases, G AsY, G AsZ, then yield times
    // A, SmY, SmZ and the torsion modulus (plastic type 0).
    Record e1(xe2, 1);
    EXPECT_EQ(e1.I16(0), 0);
    EXPECT_EQ(e1.I16(2), 0);
    EXPECT_FLOAT_EQ(e1.F32(4), 8e8f);
    EXPECT_FLOAT_EQ(e1.F32(8), 2e6f);
    EXPECT_FLOAT_EQ(e1.F32(12), 1e7f);
    EXPECT_FLOAT_EQ(e1.F32(16), 8e3f);
    EXPECT_EQ(e1.I16(20), 1);
    EXPECT_EQ(e1.I16(22), 2);
    EXPECT_FLOAT_EQ(e1.F32(24), 1.6e8f);
    EXPECT_FLOAT_EQ(e1.F32(28), 1.2e8f);
    EXPECT_FLOAT_EQ(e1.F32(32), 1e6f);
    EXPECT_FLOAT_EQ(e1.F32(36), 1e5f);
    EXPECT_FLOAT_EQ(e1.F32(40), 2e4f);
    EXPECT_FLOAT_EQ(e1.F32(44), 2500.0f);

    // E3, the rigid link, has geometric code -1, taken as 0: no stiffness.
    Record e3(xe2, 3);
    for (int k = 4; k < 48; k += 4) {
        if (k != 20) {
            EXPECT_EQ(e3.F32(k), 0.0f) << "byte " << k;
        }
    }

    // E4, the bend with flexibility factor 2: the bending stiffnesses are
    // halved, the axial one is not (fitting type 1).
    Record e4(xe2, 4);
    EXPECT_EQ(e4.I16(0), 2);
    EXPECT_FLOAT_EQ(e4.F32(4), 1.2e9f);
    EXPECT_FLOAT_EQ(e4.F32(8), 2.8e6f);
    EXPECT_FLOAT_EQ(e4.F32(12), 2.8e6f);
    EXPECT_FLOAT_EQ(e4.F32(16), 4.48e6f);

    // C1: couple type 0, ground node 4, stiffnesses 1E6 x 3.
    Record c1(xe2, 6);
    EXPECT_EQ(c1.I16(0), 0);
    EXPECT_EQ(c1.I16(2), 4);
    EXPECT_EQ(c1.F32(4), 1e6f);
    EXPECT_EQ(c1.F32(16), 0.0f);
    EXPECT_EQ(c1.F32(28), 0.0f);
    Record c2(xe2, 7);
    EXPECT_EQ(c2.I16(2), 0);
}

TEST_F(DerivedFilesGolden, SmallerFilesAndWhatTheSaveLeaves)
{
    ASSERT_TRUE(result.Ok);
    // No constant sets: every .XE5 record is zeros; .XE4 holds the count 0;
    // no non-linear member: .XFN is the terminator alone.
    EXPECT_EQ(Read(".XE5"), std::string(5 * 48, '\0'));
    EXPECT_EQ(Read(".XE4"), std::string(2, '\0'));
    EXPECT_EQ(Read(".XFN"), std::string("\xFF\xFF", 2));
    // The slaved node reads 0, the bend's third node is connected.
    EXPECT_EQ(Read(".XRN"),
              " 1  1  1 \r\n 2  2  2 \r\n 3  0  3 \r\n 4  4  4 \r\n 5  5  5 \r\n 6  6  6 \r\n 7  7  7 \r\n"
              " 8  8  8 \r\n");
    // The weight factors: 1 where a section has no diameter (E1, E2, the
    // link), then the bend's and the straight pipe's of the .XE1 checks.
    const std::string xpl = Read(".XPL");
    ASSERT_EQ(xpl.size(), 5u * 4);
    common::RecordReader pl(std::span(reinterpret_cast<const std::uint8_t*>(xpl.data()), xpl.size()));
    for (int e = 1; e <= 3; ++e) {
        EXPECT_EQ(pl.F32(), 1.0f) << "element " << e;
    }
    EXPECT_NEAR(pl.F32(), 92.06 / 59.66, 1e-5);
    EXPECT_NEAR(pl.F32(), 18.965 / 14.915, 1e-5);
    // Undefined user systems get the identity from their zero angles.
    const std::string xct = Read(".XCT");
    ASSERT_EQ(xct.size(), 720u);
    EXPECT_EQ(Record(xct + std::string(48, '\0'), 1).F32(0), 1.0f);

    // The slaving stays until the next preparation; the user's offsets are
    // untouched: code 1 and the .~OF record as entered.
    EXPECT_EQ(store.NodeDefined[3], -5);
    EXPECT_EQ(store.ElemOffsetCode[2], 1);
    EXPECT_EQ(store.ElemOffsetCode[3], 0);
    const model::ElemOffsetRecord beam = model::ReadOffsetRecord(store, 2);
    EXPECT_EQ(beam.Code, 1);
    EXPECT_EQ(beam.End1DX, 0.5f);
    EXPECT_EQ(beam.End2DZ, 0.0f);
    EXPECT_EQ(model::ReadOffsetRecord(store, 3).Code, 0);
}

// Node-list elements: field 13 is Z E / (E - Z), which has no value when the
// two are equal; field 14 is not carried over from the line element before.
TEST(DerivedFilesXe2, NodeListElementFieldsThirteenAndFourteen)
{
    model::ModelStore store(save_support::SmallCapacities());
    store.InitModelStore();
    testing_support::TempFolder folder;
    store.ElementCount = 3;
    store.GeomCount = 2;
    store.MatCount = 1;
    store.ElemNode1[1] = 1;
    store.ElemNode2[1] = 2;
    store.ElemGeom[1] = 1;
    store.ElemMat[1] = 1;
    store.GeomType[1] = 6;  // strain-based: out10 is the material code
    for (int e : {2, 3}) {
        store.ElemType[e] = 50;
        store.ElemNodeCount[e] = 4;
        store.ElemGeom[e] = e == 2 ? 1 : 2;
        store.ElemMat[e] = 1;
    }
    store.MatE[1] = 2e11f;
    store.GeomStressModZ[1] = 1e11f;  // H = 1E11 x 2E11 / 1E11
    store.GeomStressModZ[2] = 2e11f;  // equal to E: no hardening value
    const common::Array1<std::int16_t> ground(0, 0);
    model::WriteXe2File(folder / "m.XE2", store, ground, {});
    const std::string xe2 = testing_support::TempFolder::Read(folder / "m.XE2");
    ASSERT_EQ(xe2.size(), 3u * 48);
    EXPECT_EQ(Record(xe2, 1).F32(32), 0.0f);  // no seventh value for type 6
    EXPECT_EQ(Record(xe2, 1).F32(44), 1.0f);
    EXPECT_FLOAT_EQ(Record(xe2, 2).F32(40), 2e11f);
    EXPECT_EQ(Record(xe2, 2).F32(44), 0.0f);
    EXPECT_EQ(Record(xe2, 3).F32(40), 0.0f);
}

TEST(DerivedFilesXe4, SetLengthStopsAtTheFirstZero)
{
    model::ModelStore store(save_support::SmallCapacities());
    store.InitModelStore();
    testing_support::TempFolder folder;
    store.RealConstCount = 2;
    // Set 1: value 1 is 0, so only value 0 is written whatever 2..6 hold.
    store.RealConstTab(0, 1) = 5;
    store.RealConstTab(2, 1) = 7;
    // Set 2: values 1 and 2 non-zero, then 0: three pairs.
    for (int j = 0; j <= 2; ++j) {
        store.RealConstTab(j, 2) = float(j + 1);
        store.RealConstTab2(j, 2) = float(10 * (j + 1));
    }
    store.RealConstTab(4, 2) = 9;
    model::WriteXe4File(folder / "m.XE4", store);
    const std::string b = testing_support::TempFolder::Read(folder / "m.XE4");
    common::RecordReader r(std::span(reinterpret_cast<const std::uint8_t*>(b.data()), b.size()));
    EXPECT_EQ(r.I16(), 2);
    EXPECT_EQ(r.I16(), 1);
    EXPECT_EQ(r.F32(), 5.0f);
    EXPECT_EQ(r.F32(), 0.0f);
    EXPECT_EQ(r.I16(), 3);
    for (int j = 0; j <= 2; ++j) {
        EXPECT_EQ(r.F32(), float(j + 1));
        EXPECT_EQ(r.F32(), float(10 * (j + 1)));
    }
    EXPECT_TRUE(r.AtEnd());
}

// Orientation points are written for line elements of beam type above 5
// only: not for a type-5 member, a node-list element or a removed element.
TEST(DerivedFilesXfn, OnlyNonLinearLineElements)
{
    model::ModelStore store(save_support::SmallCapacities());
    store.InitModelStore();
    testing_support::TempFolder folder;
    store.NodeCount = 2;
    store.NodeX[2] = 2;
    store.ElementCount = 4;
    const std::int16_t beamTypes[] = {6, 5, 7, 6};
    for (int e = 1; e <= 4; ++e) {
        store.ElemNode1[e] = 1;
        store.ElemNode2[e] = std::int16_t(e == 4 ? 1 : 2);
        store.BeamType[e] = beamTypes[e - 1];
    }
    store.ElemType[3] = 50;
    model::AxisWork work;
    model::WriteXfnFile(folder / "m.XFN", store, work);
    const std::string b = testing_support::TempFolder::Read(folder / "m.XFN");
    common::RecordReader r(std::span(reinterpret_cast<const std::uint8_t*>(b.data()), b.size()));
    // Element 1 along X at rotation 0: local y is global Y, one length (2) up.
    EXPECT_EQ(r.I16(), 1);
    EXPECT_NEAR(r.F32(), 0.0f, 1e-6);
    EXPECT_NEAR(r.F32(), 2.0f, 1e-6);
    EXPECT_NEAR(r.F32(), 0.0f, 1e-6);
    EXPECT_EQ(r.I16(), -1);
    EXPECT_TRUE(r.AtEnd());
}

// Constant-driven records: a type-8 member takes its integer set and the
// direction of the system its set names; another member takes the couple
// property its set names and its own direction.
TEST(DerivedFilesXe5, RecordsFromTheConstantSets)
{
    model::ModelStore store(save_support::SmallCapacities());
    store.InitModelStore();
    testing_support::TempFolder folder;
    store.ElementCount = 3;
    store.BeamType[1] = 8;
    store.ElemCon[1] = 1;
    store.ElemCon[2] = 2;
    store.ElemCosX[2] = 0.6f;
    store.ElemCosY[2] = 0.8f;
    store.IntConstCount = 2;
    store.IntConstTab(0, 1) = 6;
    for (int j = 1; j <= 6; ++j) {
        store.IntConstTab(j, 1) = std::int16_t(10 * j);
        store.StabStiff(j, 1) = float(j);
    }
    store.IntConstTab(1, 2) = 1;  // couple property 1
    store.StabFlag[1] = 10;
    store.StabCode[1] = 1;
    store.RealConstTab(0, 1) = 0.75f;
    store.CoordSysTable(6, 5) = 90;  // turned a quarter about global Y
    store.CoordSysTable(6, 9) = 1;

    model::AxisWork work;
    model::WriteXe5File(folder / "m.XE5", store, work);
    model::WriteXctFile(folder / "m.XCT", store);
    const std::string xe5 = testing_support::TempFolder::Read(folder / "m.XE5");
    ASSERT_EQ(xe5.size(), 3u * 48);
    float cx = 0, cy = 0, cz = 0, angle = 0;
    model::CsysBeamAngle(store, work, 6, cx, cy, cz, angle);
    EXPECT_NEAR(cz, -1.0f, 1e-6);  // local x of system 6 points along -Z

    Record r1(xe5, 1);
    EXPECT_EQ(r1.I16(0), -1);
    EXPECT_EQ(r1.I16(2), 6);
    EXPECT_EQ(r1.F32(4), 10.0f);
    EXPECT_EQ(r1.F32(24), 60.0f);
    EXPECT_EQ(r1.F32(28), 0.0f);
    EXPECT_EQ(r1.F32(32), cx);
    EXPECT_EQ(r1.F32(36), cy);
    EXPECT_EQ(r1.F32(40), cz);
    EXPECT_EQ(r1.F32(44), angle);

    Record r2(xe5, 2);
    EXPECT_EQ(r2.I16(0), 10);
    EXPECT_EQ(r2.I16(2), 0);
    EXPECT_EQ(r2.F32(4), 1.0f);
    EXPECT_EQ(r2.F32(24), 6.0f);
    EXPECT_EQ(r2.F32(28), 0.75f);
    EXPECT_EQ(r2.F32(32), 0.6f);
    EXPECT_EQ(r2.F32(36), 0.8f);
    EXPECT_EQ(r2.F32(44), 0.0f);
    EXPECT_EQ(xe5.substr(96), std::string(48, '\0'));

    // .XCT: system 6 is the sixth block of nine, local x axis first.
    const std::string xct = testing_support::TempFolder::Read(folder / "m.XCT") + std::string(12, '\0');
    Record sys6(xct.substr(5 * 36), 1);
    EXPECT_EQ(sys6.F32(0), cx);
    EXPECT_EQ(sys6.F32(8), cz);
}

}  // namespace
