/*
 * Feeds single definition lines for geometric properties, materials, couple properties and
 * constant sets to an interpreter and checks what they leave in the model store. The fixture gives
 * each test a freshly initialised store; RunAll expects its lines to be accepted, while Run is
 * used where a refusal is wanted. Lines build on the state left by earlier ones, because an
 * omitted code is resolved from the current counters, so their order matters. Refused lines are
 * checked by comparing a fingerprint of the store taken before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "app/model/language/mdl_interpreter.h"
#include "common/text.h"
#include "tests/common/temp_folder.h"
#include "tests/model/mdl_test_support.h"

namespace {

using testing_support::Fingerprint;
using testing_support::MdlTest;

class MdlPropertyRecordsTest : public MdlTest {};

// The tolerance is relative, 2e-6 of the wanted value, because the store holds floats while the
// wanted values are worked out in double. The added 1e-12 keeps the tolerance above zero when the
// wanted value is 0.
void ExpectClose(double got, double want, const char* what)
{
    EXPECT_NEAR(got, want, std::fabs(want) * 2e-6 + 1e-12) << what;
}

// ---- GTAB2 ------------------------------------------------------------------------

TEST_F(MdlPropertyRecordsTest, Gtab2DerivesATubeFromDiameterAndWall)
{
    RunAll({"GTAB2,1,0.2,0.01"});
    const double pi = 3.1415927;
    // The bore is 0.2 - 2 x 0.01 = 0.18, so the constants in this test are powers of 0.2 and 0.18:
    // squares 0.04 and 0.0324, cubes 0.008 and 0.005832, fourth powers 0.0016 and 0.00104976.
    const double area = pi / 4 * (0.04 - 0.0324);
    const double iz = pi / 64 * (0.0016 - 0.00104976);
    ExpectClose(store.GeomOD[1], 0.2, "OD");
    ExpectClose(store.GeomWall[1], 0.01, "wall");
    ExpectClose(store.GeomArea[1], area, "area");
    ExpectClose(store.GeomIz[1], iz, "Iz");
    ExpectClose(store.GeomIy[1], iz, "Iy");
    ExpectClose(store.GeomJ[1], 2 * iz, "J");
    ExpectClose(store.GeomShearAreaY[1], area / 2, "shear area Y");
    ExpectClose(store.GeomShearAreaZ[1], area / 2, "shear area Z");
    ExpectClose(store.GeomStressModY[1], (0.008 - 0.005832) / 6, "stress modulus Y");
    ExpectClose(store.GeomStressModZ[1], (0.008 - 0.005832) / 6, "stress modulus Z");
    ExpectClose(store.GeomTorsionMod[1], pi / 12 * (0.008 - 0.005832), "plastic torsion modulus");
    // This is J over the outer radius: 2 Iz / 0.1, the same as 4 Iz / 0.2.
    ExpectClose(store.GeomTorsionStressMod[1], 4 * iz / 0.2, "torsional stress modulus");
    // Stress points lie on the outer surface, at half the diameter from the centre. Exact
    // comparison works because halving a float loses no bits.
    EXPECT_EQ(store.GeomStressPtY(1, 1), 0.1f);
    EXPECT_EQ(store.GeomStressPtZ(1, 1), 0.0f);
    EXPECT_EQ(store.GeomStressPtZ(2, 1), 0.1f);
    EXPECT_EQ(store.GeomStressPtY(3, 1), 0.0f);
    EXPECT_EQ(store.GeomKind[1], "PIP");
    EXPECT_EQ(store.GeomDesig[1], 0);
    EXPECT_EQ(store.GeomCount, 1);
    EXPECT_EQ(store.PiValue, 3.1415927f);
}

TEST_F(MdlPropertyRecordsTest, Gtab2VariantsTable)
{
    struct Case {
        const char* setup;  // run first, may be empty
        const char* line;
        float od, wall, area, iz, iy, j;
        const char* kind;
    };
    const float tubeArea = float(3.1415927 / 4 * (0.04 - 0.0324));
    // A bar is stored as a tube whose wall is just under half the diameter: 0.099998 for 0.2,
    // which leaves a bore of about 0.000004. The wanted area therefore still subtracts that tiny
    // bore.
    const float barWall = 0.2f * 0.49999f;
    const double bore = 0.2 - 2.0 * double(barWall);
    const float barArea = float(3.1415927 / 4 * (0.04 - bore * bore));
    // A value of -1 for iz, iy and j marks derived values that this table does not check. The kind
    // column shows the rule for the text: a diameter with a wall gives PIP unless the kind is
    // already USD, and without a diameter a kind set earlier is kept, while a missing one becomes
    // USD.
    const Case cases[] = {
        // No wall: a solid bar.
        {"", "GTAB2,1,0.2", 0.2f, barWall, barArea, -1, -1, -1, "PIP"},
        // A given area replaces the derived one; the shear areas stay half the tube's.
        {"", "GTAB2,1,0.2,0.01,0.01", 0.2f, 0.01f, 0.01f, -1, -1, -1, "PIP"},
        // No diameter: the given values, negative ones as 0.
        {"", "GTAB2,1,0,0,0.5,-1,2,3", 0, 0, 0.5f, 0, 2, 3, "USD"},
        {"GTAB1,1,0,ABC", "GTAB2,1,0,0,0.5", 0, 0, 0.5f, 0, 0, 0, "ABC"},
        {"GTAB1,1,0,USD", "GTAB2,1,0.2,0.01", 0.2f, 0.01f, tubeArea, -1, -1, -1, "USD"},
        // A diameter with a wall of 0 changes only those two.
        {"GTAB2,1,0,0,7,7,7,7", "GTAB2,1,0.3,0", 0.3f, 0, 7, 7, 7, 7, "USD"},
    };
    for (const Case& c : cases) {
        // The store is emptied for each case, since the kind and values left by the case before
        // would change the outcome.
        store.InitModelStore();
        if (*c.setup) {
            RunAll({c.setup});
        }
        RunAll({c.line});
        const std::string what = std::string(c.setup) + " / " + c.line;
        EXPECT_EQ(store.GeomOD[1], c.od) << what;
        EXPECT_EQ(store.GeomWall[1], c.wall) << what;
        EXPECT_FLOAT_EQ(store.GeomArea[1], c.area) << what;
        if (c.iz >= 0) {
            EXPECT_EQ(store.GeomIz[1], c.iz) << what;
            EXPECT_EQ(store.GeomIy[1], c.iy) << what;
            EXPECT_EQ(store.GeomJ[1], c.j) << what;
        }
        // Kinds are stored padded to three characters, so they are trimmed before the comparison.
        EXPECT_EQ(common::Trim(store.GeomKind[1]), c.kind) << what;
    }
    // The case with a given area: shear areas of the derived tube.
    store.InitModelStore();
    RunAll({"GTAB2,1,0.2,0.01,0.01"});
    // The shear area is half of the derived 0.005969, about 0.002985, and not half of the given
    // 0.01.
    EXPECT_FLOAT_EQ(store.GeomShearAreaY[1], tubeArea / 2);
}

// ---- GTAB1, GTAB3 to GTAB5 ----------------------------------------------------------

TEST_F(MdlPropertyRecordsTest, Gtab1TextsAndTheLaterRecordsOfTheSameCode)
{
    // An empty code takes the next free one, so the three lines fill codes 1, 2 and 3. Lower case
    // texts are stored in upper case.
    RunAll({"GTAB1,,2,ubx,254146,i,0.5,0.25", "GTAB1,,1,,12,", "GTAB1,,1,HE, , "});
    EXPECT_EQ(store.GeomCount, 3);
    EXPECT_EQ(store.GeomType[1], 2);
    EXPECT_EQ(store.GeomKind[1], "UBX");
    EXPECT_EQ(store.GeomDesig[1], 254146);
    EXPECT_EQ(store.GeomShape[1], 'I');
    EXPECT_EQ(store.GeomSectionPair(0, 1), 0.5f);
    EXPECT_EQ(store.GeomSectionPair(1, 1), 0.25f);
    // Empty texts stay empty: no "-10" kind, "?" for a missing shape.
    EXPECT_EQ(store.GeomKind[2], "   ");
    EXPECT_EQ(store.GeomShape[2], '?');
    EXPECT_EQ(store.GeomKind[3], "HE ");
    EXPECT_EQ(store.GeomDesig[3], 0);
    EXPECT_EQ(store.GeomShape[3], '?');

    // Without a code the later records fill the highest code.
    RunAll({"GTAB3,,1,2,-3,4,5", "GTAB4,,0.1,-0.05,-0.1", "GTAB5,,1,2,3,4,5"});
    // The GTAB3 values go in order to the two shear areas, the two stress moduli and the torsion
    // modulus. The third value, -3, therefore meets the rule that a negative modulus is stored as
    // 0.
    EXPECT_EQ(store.GeomShearAreaY[3], 1.0f);
    EXPECT_EQ(store.GeomStressModY[3], 0.0f);  // negative: 0
    EXPECT_EQ(store.GeomTorsionMod[3], 5.0f);
    // GTAB4 and GTAB5 give the stress points as Y, Z pairs: GTAB4 starts at point 1, GTAB5 at
    // point 3 and ends with the torsional stress modulus. Coordinates keep their sign, unlike the
    // moduli.
    EXPECT_EQ(store.GeomStressPtZ(1, 3), -0.05f);
    EXPECT_EQ(store.GeomStressPtY(2, 3), -0.1f);
    EXPECT_EQ(store.GeomStressPtZ(2, 3), 0.0f);  // not given
    EXPECT_EQ(store.GeomStressPtZ(4, 3), 4.0f);
    EXPECT_EQ(store.GeomTorsionStressMod[3], 5.0f);
    // Code 1 stays untouched, which shows that the later records went to the highest code and not
    // to the first.
    EXPECT_EQ(store.GeomShearAreaY[1], 0.0f);
}

// ---- PIPE -------------------------------------------------------------------------

TEST_F(MdlPropertyRecordsTest, PipeFindsOrAddsATubeAndMakesItActive)
{
    // The second PIPE matches the diameter and wall of code 1, so it adds nothing and makes that
    // code active again, although code 2 was defined in between.
    RunAll({"PIPE,0.2,0.01", "GTAB1,2,0,UB", "PIPE,0.2,0.01"});
    EXPECT_EQ(store.GeomCount, 2);
    EXPECT_EQ(store.input.ActGeom, 1);
    // The wall is the same but the diameter differs, so there is no match and the tube goes to the
    // next free code, 3.
    RunAll({"PIPE,0.3,0.01"});
    EXPECT_EQ(store.GeomCount, 3);
    EXPECT_EQ(store.input.ActGeom, 3);
    EXPECT_EQ(store.GeomKind[3], "PIP");
    RunAll({"PIPE,0.3,0.02,7"});
    EXPECT_EQ(store.input.ActGeom, 7);
    EXPECT_EQ(store.GeomWall[7], 0.02f);
    // GeomCount is the highest code in use and not the number of properties: defining code 7 moves
    // it from 3 to 7, with 4 to 6 left empty.
    EXPECT_EQ(store.GeomCount, 7);
}

// The plastic torsion modulus of a tube, (pi/12)(D^3 - d^3) with d = D - 2t,
// from both records that derive a tube: the value the geometric property
// dialog stores, not (D^3 - d^3) x 2/3, which is 8/pi times larger.
TEST_F(MdlPropertyRecordsTest, TubePlasticTorsionModulusIsTheHandValue)
{
    struct Case {
        const char* line;
        int code;
        double D, t;
    };
    // The code column is needed because PIPE without a code takes code 1 in the emptied store,
    // whereas the other lines name theirs.
    const Case cases[] = {
        {"PIPE,0.273,0.00927,6", 6, 0.273, 0.00927},
        {"GTAB2,2,0.273,0.00927", 2, 0.273, 0.00927},
        {"PIPE,0.1683,0.00711", 1, 0.1683, 0.00711},
        {"GTAB2,3,0.2,0.01,0.01,1E-5,1E-5,2E-5", 3, 0.2, 0.01},  // given values leave it alone
    };
    for (const Case& c : cases) {
        store.InitModelStore();
        RunAll({c.line});
        const double d = c.D - 2 * c.t;
        ExpectClose(store.GeomTorsionMod[c.code], std::numbers::pi / 12 * (c.D * c.D * c.D - d * d * d),
                    c.line);
    }
    // A 273 mm pipe with a 9.27 mm wall: 0.00101, not 0.00258.
    store.InitModelStore();
    RunAll({"PIPE,0.273,0.00927,6"});
    // The bore is 0.25446, the cubes are 0.0203464 and 0.0164763, and their difference times pi/12
    // gives 0.0010132.
    EXPECT_NEAR(store.GeomTorsionMod[6], 0.0010132, 1e-7);
}

// ---- materials ----------------------------------------------------------------------

TEST_F(MdlPropertyRecordsTest, MtabDefaultsTable)
{
    struct Case {
        const char* line;
        float e, g, nu, density, alpha, yield, ultimate;
    };
    // Without a G, it is derived as E / (2 (1 + nu)): 2E11 / 2 / 1.25 = 8E10 in the second case. A
    // given E of 0 is kept and does not fall back to the default, but a negative nu does become
    // 0.3.
    const Case cases[] = {
        {"MTAB,1", 2.05E+11f, 2.05E+11f / 2 / 1.3f, 0.3f, 7850, 1.1E-05f, 2.5E+08f, 0},
        {"MTAB,1,2E11,,0.25", 2E11f, 8E10f, 0.25f, 7850, 1.1E-05f, 2.5E+08f, 0},
        {"MTAB,1,0,-1,-1", 0, 0, 0.3f, 7850, 1.1E-05f, 2.5E+08f, 0},
        {"MTAB,1,2E11,7E10,0.3,7800,1.2E-5,3.55E8,S355,5E8", 2E11f, 7E10f, 0.3f, 7800, 1.2E-05f, 3.55E+08f,
         5E+08f},
    };
    for (const Case& c : cases) {
        // The store is not reset between cases, so a default has to overwrite what the previous
        // line stored: the third case must bring nu back from 0.25 to 0.3.
        RunAll({c.line});
        EXPECT_EQ(store.MatE[1], c.e) << c.line;
        EXPECT_FLOAT_EQ(store.MatG[1], c.g) << c.line;
        EXPECT_EQ(store.MatNu[1], c.nu) << c.line;
        EXPECT_EQ(store.MatDensity[1], c.density) << c.line;
        EXPECT_EQ(store.MatAlpha[1], c.alpha) << c.line;
        EXPECT_EQ(store.MatYield[1], c.yield) << c.line;
        EXPECT_EQ(store.MatUltimate[1], c.ultimate) << c.line;
    }
    // The name comes from the last case, padded with blanks to eight characters.
    EXPECT_EQ(store.MatName[1], "S355    ");
}

TEST_F(MdlPropertyRecordsTest, MtabNamesAndAutomaticCodes)
{
    RunAll({"MTAB,,7E10,,0.33,2700,,,aluminium", "MTAB,,,,,,,,,", "MTAB,, , , , , , , , "});
    EXPECT_EQ(store.MatCount, 3);
    // Names are cut to eight characters after being put in upper case.
    EXPECT_EQ(store.MatName[1], "ALUMINIU");
    EXPECT_EQ(store.MatE[1], 7E10f);
    EXPECT_EQ(store.MatName[2], "        ");  // an empty name stays empty
    EXPECT_EQ(store.MatName[3], "        ");
    EXPECT_EQ(store.MatE[3], 2.05E+11f);
}

TEST_F(MdlPropertyRecordsTest, PipeworkRecordsMakeTheirTablesAndChangeNoCounter)
{
    // The pipework tables must be absent at the start, or the later check could not show that the
    // records create them.
    ASSERT_EQ(store.PipeTablesPresent, 0);
    RunAll({"GTAB2,1,0.2,0.01", "GTABP,,1,2,3,4,5,6,7", "MTAB,1", "MTABP,1,5E8,1.4E8,,0.4",
            "MTABT,1,12,150,1.2E-5,1.9E11,1.3E8", "MTABT,,1,20"});
    EXPECT_EQ(store.PipeTablesPresent, 1);
    EXPECT_EQ(store.GeomCount, 1);
    // The array lists the tables in the order in which GTABP gives its values, which is not the
    // order of their names: the first value goes to GeomExt7 and the last to GeomExt2.
    const float ext[] = {store.GeomExt7[1], store.GeomExt6[1], store.GeomExt1[1], store.GeomExt4[1],
                         store.GeomExt3[1], store.GeomExt5[1], store.GeomExt2[1]};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(ext[k], float(k + 1)) << "GTABP field " << k + 2;
    }
    EXPECT_EQ(store.MatExt4[1], 5E8f);
    EXPECT_EQ(store.MatExt1[1], 1.4E8f);
    EXPECT_EQ(store.MatExt2[1], 0.0f);
    EXPECT_EQ(store.MatExt3[1], 0.4f);
    // The second MTABT field picks the row, here 12, and the values after it fill the four tables
    // from MatTempTab4 down to MatTempTab.
    EXPECT_EQ(store.MatTempTab4(12, 1), 150.0f);
    EXPECT_EQ(store.MatTempTab3(12, 1), 1.2E-5f);
    EXPECT_EQ(store.MatTempTab2(12, 1), 1.9E11f);
    EXPECT_EQ(store.MatTempTab(12, 1), 1.3E8f);
    EXPECT_EQ(store.MatTempTab4(1, 2), 20.0f);  // the next free code, counter unchanged
    EXPECT_EQ(store.MatCount, 1);
}

// ---- couple properties and constant sets ------------------------------------------

TEST_F(MdlPropertyRecordsTest, StabIcRcStoreTheirRules)
{
    RunAll({"STAB,,1,2,3,4,5,6,-1,2", "IC,,3,0,-2,2", "RC,,-1,2,3,4,5,6,7,8,9,10,11,12,13,14"});
    // STAB, IC and RC without a code take the next free one, which is 1 in an empty store.
    EXPECT_EQ(store.CouplePropCount, 1);
    EXPECT_EQ(store.StabStiff(6, 1), 6.0f);
    EXPECT_EQ(store.StabFlag[1], 0);  // -1 is below 1
    EXPECT_EQ(store.StabCode[1], 2);
    EXPECT_EQ(store.IntConstCount, 1);
    // The -2 is stored as 0, and fields missing at the end of the line are 0 too.
    const int ic[] = {3, 0, 0, 2, 0, 0, 0};
    for (int j = 0; j <= 6; ++j) {
        EXPECT_EQ(store.IntConstTab(j, 1), ic[j]) << j;
    }
    EXPECT_EQ(store.RealConstCount, 1);
    // RC keeps negative values. Its fourteen values alternate between the two tables, so values 1
    // and 2 go to position 0 and values 13 and 14 to position 6.
    EXPECT_EQ(store.RealConstTab(0, 1), -1.0f);
    EXPECT_EQ(store.RealConstTab2(0, 1), 2.0f);
    EXPECT_EQ(store.RealConstTab(6, 1), 13.0f);
    EXPECT_EQ(store.RealConstTab2(6, 1), 14.0f);
}

TEST_F(MdlPropertyRecordsTest, MergeModeShiftsEveryPropertyCode)
{
    // The offsets all differ, so a record shifted by the wrong one would land on another code and
    // fail its check.
    in.MergeMode = 1;
    in.MergeGeomOffset = 2;
    in.MergeMatOffset = 3;
    in.MergeStabOffset = 4;
    in.MergeICOffset = 5;
    in.MergeRCOffset = 6;
    RunAll({"GTAB1,1,0,UB", "GTAB2,1,0.2,0.01", "GTABP,1,1", "MTAB,1", "MTABP,1,1", "MTABT,1,1,20",
            "STAB,1,1", "IC,1,1", "RC,1,1"});
    // Code 1 + 2 = 3. The diameter on the GTAB2 line also turns the kind UB into PIP.
    EXPECT_EQ(store.GeomKind[3], "PIP");
    EXPECT_EQ(store.GeomExt7[3], 1.0f);
    EXPECT_EQ(store.MatE[4], 2.05E+11f);
    EXPECT_EQ(store.MatExt4[4], 1.0f);
    // Only the material code is shifted, 1 + 3 = 4; the row number stays 1.
    EXPECT_EQ(store.MatTempTab4(1, 4), 20.0f);
    EXPECT_EQ(store.StabStiff(1, 5), 1.0f);
    EXPECT_EQ(store.IntConstTab(0, 6), 1);
    EXPECT_EQ(store.RealConstTab(0, 7), 1.0f);
}

TEST_F(MdlPropertyRecordsTest, PastedAutomaticCodesFollowThePastedProperties)
{
    RunAll({"GTAB1,1,0,UB", "GTAB1,2,0,HE", "MTAB,1", "MTAB,2,7E10"});
    in.MergeMode = 1;
    in.MergeGeomOffset = 2;
    in.MergeMatOffset = 2;
    RunAll({"GTAB1,1,0,RHS", "GTAB1,0,0,CHS", "GTAB3,0,5", "GTAB2,,0,0,3", "MTAB,0,1E11"});
    // A code below 1 is the next free one (GTAB1, MTAB) or the last pasted
    // one (GTAB2 to GTAB5), never the shifted 0, which is the open model's own.
    EXPECT_EQ(store.GeomKind[3], "RHS");
    // With codes 1 and 2 in the open model, the first pasted line takes 1 + 2 = 3 and the second,
    // with code 0, the next free code 4. GTAB3 and GTAB2 then continue with 4.
    EXPECT_EQ(store.GeomKind[4], "CHS");
    EXPECT_EQ(store.GeomShearAreaY[4], 5.0f);
    EXPECT_EQ(store.GeomArea[4], 3.0f);
    // Code 2 is where a shifted 0 would land (0 + 2), so its kind, shear area and area must be as
    // they were before the paste.
    EXPECT_EQ(store.GeomKind[2], "HE ");
    EXPECT_EQ(store.GeomShearAreaY[2], 0.0f);
    EXPECT_EQ(store.GeomArea[2], 0.0f);
    EXPECT_EQ(store.MatE[3], 1E11f);
    EXPECT_EQ(store.MatE[2], 7E10f);
    EXPECT_EQ(store.GeomCount, 4);
    EXPECT_EQ(store.MatCount, 3);
}

TEST_F(MdlPropertyRecordsTest, RecordsThatGoOnWithAPropertyNeedOne)
{
    // Without a code and before any property these would fill slot 0, which
    // holds no property and is never saved.
    for (const char* line : {"GTAB2,,0.2,0.01", "GTAB3,0,1", "GTAB4,,1", "GTAB5,,1", "GTABP,,1"}) {
        // The fingerprint includes PipeTablesPresent, so a refused GTABP that had already created
        // the pipework tables would show up as well.
        const std::string before = Fingerprint(store);
        EXPECT_FALSE(Run(line)) << line;
        EXPECT_NE(LastReason().find("no geometric property"), std::string::npos) << line;
        EXPECT_EQ(Fingerprint(store), before) << line;
    }
    RunAll({"GTAB2,1,0.2,0.01", "GTAB3,,1"});
    EXPECT_EQ(store.GeomShearAreaY[1], 1.0f);
}

// ---- SECT -------------------------------------------------------------------------

TEST_F(MdlPropertyRecordsTest, SectReadsTheFirstLibraryFileOfItsKind)
{
    testing_support::TempFolder folder;
    folder.Write("ub.prc", "library");
    folder.Write("UB.PRT", "library");
    folder.Write("RHS.PRD", "library");
    in.UserFolder = folder.Path();
    struct Call {
        std::int16_t code;
        std::string file;
        std::int32_t section;
    };
    std::vector<Call> calls;
    in.ReadLibrarySection = [&](std::int16_t code, const std::filesystem::path& file, std::int32_t section) {
        calls.push_back({code, file.filename().string(), section});
        store.GeomDesig[code] = section;
        return true;
    };

    RunAll({"GTAB1,1,0,UB", "SECT,UB,17,0", "SECT,RHS ,4,1"});
    ASSERT_EQ(calls.size(), 2u);
    // The last field of SECT is the code: 0 takes the next free one, here 2, after the GTAB1 line
    // used 1.
    EXPECT_EQ(calls[0].code, 2);
    EXPECT_EQ(calls[0].file, "ub.prc");  // C comes before T
    EXPECT_EQ(calls[0].section, 17);
    EXPECT_EQ(store.GeomShape[2], 'C');
    EXPECT_EQ(store.GeomCount, 2);
    // The blank after RHS does not prevent the match with the file name.
    EXPECT_EQ(calls[1].file, "RHS.PRD");
    EXPECT_EQ(store.GeomShape[1], 'T');  // the D library gives T
    EXPECT_EQ(store.input.ActGeom, 1);

    // No library of the kind, or a section the reader cannot find: nothing changes.
    const std::string before = Fingerprint(store);
    EXPECT_FALSE(Run("SECT,XX,1,3"));
    EXPECT_NE(LastReason().find("no section library"), std::string::npos);
    // This reader changes the property before it reports failure, so an unchanged fingerprint
    // shows that the interpreter undoes what a failed read left behind.
    in.ReadLibrarySection = [&](std::int16_t code, const std::filesystem::path&, std::int32_t) {
        store.GeomArea[code] = 99;
        return false;
    };
    EXPECT_FALSE(Run("SECT,UB,99,3"));
    EXPECT_EQ(Fingerprint(store), before);
    // The active property is not part of the fingerprint and needs its own check.
    EXPECT_EQ(store.input.ActGeom, 1);
}

}  // namespace
