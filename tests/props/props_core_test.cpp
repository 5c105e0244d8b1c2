// The property table rules without widgets: display rules, the code entry
// pattern, the tube and plate derivations, the material, couple, non-linear
// and constant tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "app/model/language/mdl_writer.h"
#include "app/props/code_entry.h"
#include "app/props/const_props.h"
#include "app/props/couple_props.h"
#include "app/props/geom_props.h"
#include "app/props/mat_props.h"
#include "app/props/plastic_props.h"
#include "app/props/props_text.h"
#include "common/prompter.h"
#include "props_fixture.h"

namespace {

using props_test::SmallStore;

TEST(PropsText, DisplayRules)
{
    struct Row {
        float v;
        const char *a, *b, *magnitude;
    };
    // The rows sit on both sides of the limits. Rule A is fixed at 998.5 but already exponential
    // at 0.1, at 999.0 and for the negative rows. The magnitude rule differs from it only in the
    // sign: -12.5 stays fixed. Rule B keeps 10000.0 fixed and turns at 20000 to an exponent
    // written with a sign, E+04.
    const Row rows[] = {
        {0.05f, "5.000E-02", "0.05", "5.000E-02"},
        {0.1f, "1.000E-01", "0.1", "1.000E-01"},
        {0.5f, "0.5", "0.5", "0.5"},
        {12.5f, "12.5", "12.5", "12.5"},
        {-12.5f, "-1.250E01", "-12.5", "-12.5"},
        {998.5f, "998.5", "998.5", "998.5"},
        {999.0f, "9.990E02", "999.0", "9.990E02"},
        {1000.0f, "1.000E03", "1000.0", "1.000E03"},
        {10000.0f, "1.000E04", "10000.0", "1.000E04"},
        {20000.0f, "2.000E04", "2.000E+04", "2.000E04"},
        {0.0f, "0.000E00", "0.0", "0.000E00"},
        {-5.0f, "-5.000E00", "-5.0", "-5.0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.v);
        EXPECT_EQ(props::DisplayRuleA(r.v), r.a);
        // The curve rule has no column of its own, as it has to agree with rule A on each row.
        EXPECT_EQ(props::CurveRule(r.v), r.a);
        EXPECT_EQ(props::DisplayRuleB(r.v), r.b);
        EXPECT_EQ(props::MagnitudeRule(r.v), r.magnitude);
    }
    // Text that is no number counts as zero, written by the rule passed in, or as a bare 0 without
    // one. A readable number keeps the text the user typed.
    EXPECT_EQ(props::LeaveRealBox("abc", props::DisplayRuleA), "0.000E00");
    EXPECT_EQ(props::LeaveRealBox("abc"), "0");
    EXPECT_EQ(props::LeaveRealBox("0.25", props::DisplayRuleA), "0.25");
}

TEST(PropsText, KeyFilters)
{
    struct Row {
        std::int16_t key, belowColon, digitsAndSigns;
    };
    // A filter returns 0 to swallow a key. Only the first filter takes an exponent letter, and it
    // turns 'e' into 'E'; the codes 8 and 13 pass through both.
    const Row rows[] = {{'e', 'E', 0}, {'E', 'E', 0}, {'-', '-', '-'}, {'5', '5', '5'},
                        {'a', 0, 0},   {8, 8, 8},     {13, 13, 13},    {'+', '+', '+'}};
    for (const Row& r : rows) {
        // The filters change the key in place, so each one gets its own copy.
        std::int16_t k1 = r.key, k2 = r.key;
        props::KeyFilterBelowColon(k1);
        props::KeyFilterDigitsAndSigns(k2);
        EXPECT_EQ(k1, r.belowColon) << r.key;
        EXPECT_EQ(k2, r.digitsAndSigns) << r.key;
    }
}

TEST(PropsText, WholeBoxRefusesEmptyAndOutOfRangeNamingTheBox)
{
    common::ScriptedPrompter p;
    EXPECT_EQ(props::WholeBox("12", "CType", -32768, 32767, p), 12);
    // A fraction is accepted and gives 2 here. This value alone does not tell cutting off from
    // rounding half to even.
    EXPECT_EQ(props::WholeBox("2.5", "CType", -32768, 32767, p), 2);
    EXPECT_FALSE(props::WholeBox("", "CType", -32768, 32767, p));
    EXPECT_FALSE(props::WholeBox("99999", "CType", -32768, 32767, p));
    EXPECT_FALSE(props::WholeBox("-1", "IC3", 0, 32767, p));
    // One message per refusal, in the order of the calls: the empty box, 99999 and -1. The two
    // accepted texts add none.
    ASSERT_EQ(p.Messages().size(), 3u);
    EXPECT_EQ(p.Messages()[1], "CType: enter a whole number from -32768 to 32767");
    EXPECT_NE(p.Messages()[2].find("IC3"), std::string::npos);
}

TEST(CodeEntry, PagingAndTheCountBox)
{
    std::int16_t count = 10;
    common::ScriptedPrompter p;
    // The entry works on the caller's count, not on a copy: the checks of count below see what
    // CountChanged and Stored did to it.
    props::CodeEntry e(count, 300, p);
    // Only codes in use, 1 to count, can be shown. Anything else gives no value and, as the
    // message count further down proves, no message.
    EXPECT_EQ(e.CodeToShow("4"), 4);
    EXPECT_FALSE(e.CodeToShow("11"));
    EXPECT_FALSE(e.CodeToShow("0"));
    EXPECT_FALSE(e.CodeToShow(""));
    // Up stops at count + 1, down at 1.
    EXPECT_EQ(e.Step("10", true), 11);
    EXPECT_FALSE(e.Step("11", true));
    EXPECT_FALSE(e.Step("1", false));
    EXPECT_EQ(e.Step("11", false), 10);
    // With the third argument true the step up stops at the count itself: from 10 there is no way
    // to 11, which the same call without it allows.
    EXPECT_FALSE(e.Step("10", true, true));
    EXPECT_EQ(e.Step("11", true, true), std::nullopt);
    EXPECT_EQ(e.NextFree(), 11);
    // The count box: lowered and raised, refused above MaxProps.
    EXPECT_EQ(e.CountChanged("3"), props::CodeEntry::CountResult::Taken);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(e.CodeToShow("4"));
    // An empty count box leaves the count alone without a message, so a user can clear the box
    // before typing the new number.
    EXPECT_EQ(e.CountChanged(""), props::CodeEntry::CountResult::Ignored);
    EXPECT_EQ(e.CountChanged("301"), props::CodeEntry::CountResult::Refused);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(e.CountChanged("10"), props::CodeEntry::CountResult::Taken);
    // Code 4 was hidden while the count was 3 and can be shown again now that the count is back at
    // 10.
    EXPECT_EQ(e.CodeToShow("4"), 4);
    // The refused 301 is the only call so far that spoke; steps and codes out of reach are turned
    // down silently.
    ASSERT_EQ(p.Messages().size(), 1u);
    EXPECT_EQ(p.Messages()[0], "Code Out of Range");
    // Leaving the code box above its limit.
    EXPECT_EQ(e.CodeLeft("301"), "0");
    EXPECT_FALSE(e.CodeLeft("300"));
    EXPECT_EQ(e.CodeLeft("12", 11), "0");
    EXPECT_EQ(e.CodeLeft("99999"), "0");
    // Storing raises the count and proposes the next code.
    EXPECT_EQ(e.Stored(11), 12);
    EXPECT_EQ(count, 11);
    // Storing a code already in use proposes the one after it and leaves the count at 11.
    EXPECT_EQ(e.Stored(5), 6);
    EXPECT_EQ(count, 11);
}

TEST(CodeEntry, StoreActionsNeverAddressACodeAboveTheTable)
{
    // The table is full from the start, so there is no next free code to offer.
    std::int16_t count = 300;
    common::ScriptedPrompter p;
    props::CodeEntry e(count, 300, p);
    EXPECT_FALSE(e.NextFree());
    EXPECT_EQ(e.Step("300", true), 301);  // reachable without leaving the box ...
    EXPECT_FALSE(e.StoreCode("301"));     // ... but never stored
    EXPECT_FALSE(e.StoreCode(""));
    EXPECT_FALSE(e.StoreCode("40000"));
    // Code 0 passes as a value of its own, so callers must tell it from the empty result of a
    // refusal.
    EXPECT_EQ(e.StoreCode("0"), 0);
    EXPECT_EQ(e.StoreCode("300"), 300);
    // The whole list is compared, so the wording and the order of the refusals both count. A
    // number just past the table gets the short text, while an empty box or one beyond 16 bits
    // gets the one with the permitted range.
    const std::vector<std::string> expected = {"Code Out of Range", "Code Out of Range",
                                               "Code: enter a whole number from 0 to 300",
                                               "Code: enter a whole number from 0 to 300"};
    EXPECT_EQ(p.Messages(), expected);
}

// A code typed past the next free one stores nothing: no empty codes fill the
// gap. The next free code and those in use are stored.
TEST(CodeEntry, ACodeBeyondTheNextFreeStoresNoEmptyCodes)
{
    std::int16_t count = 3;
    common::ScriptedPrompter p;
    props::CodeEntry e(count, 300, p);
    EXPECT_FALSE(e.StoreCode("7"));
    // The refusal must leave the count alone, otherwise codes 4 to 7 would come into use without
    // content.
    EXPECT_EQ(count, 3);
    ASSERT_EQ(p.Messages().size(), 1u);
    EXPECT_EQ(p.Messages()[0], "Code 7 is beyond the next free code 4: codes are added in turn");
    EXPECT_EQ(e.StoreCode("2"), 2);
    EXPECT_EQ(e.StoreCode("4"), 4);
    // Stored is the step after a successful store: it returns the next code to propose, 5, and the
    // count then includes code 4.
    EXPECT_EQ(e.Stored(4), 5);
    EXPECT_EQ(count, 4);
}

// Tube values worked from the closed forms of a hollow circle.
struct TubeExpect {
    double area, inertia, plastic, plasticTorsion;
};
// Gives area, second moment of area, plastic modulus and plastic torsion modulus for outside
// diameter D and wall t. When t is half of D the bore d is 0 and the formulas describe a solid
// bar: D = 0.2 and t = 0.1 give a plastic modulus of 0.008 / 6 = 0.0013333.
TubeExpect Worked(double D, double t)
{
    const double pi = 3.14159265358979;
    const double d = D - 2 * t;
    return {pi * (D * D - d * d) / 4, pi * (D * D * D * D - d * d * d * d) / 64, (D * D * D - d * d * d) / 6,
            (2 * pi / 3) * (std::pow(D / 2, 3) - std::pow(d / 2, 3))};
}

TEST(GeomProps, TubeDerivation)
{
    auto st = SmallStore();
    props::GeomBoxes b;
    b.pipe[props::kOD] = "0.2";
    // A wall of 0 under a real diameter means a solid bar: the derivation sets the wall to half
    // the diameter, 0.1, and the kind to RND. The area typed as 5 is overwritten.
    b.pipe[props::kWall] = "0";
    b.prop[props::kArea] = "5";
    props::DeriveTube(*st, 4, b);
    const TubeExpect bar = Worked(0.2, 0.1);
    EXPECT_EQ(b.kind, "RND");
    EXPECT_EQ(b.pipe[props::kWall], "0.1");
    EXPECT_EQ(b.prop[props::kArea], "0.03141593");  // every digit of the derived value
    EXPECT_NEAR(std::stod(b.prop[props::kArea]), bar.area, 5e-6);
    EXPECT_EQ(b.prop[props::kIz], "7.853982E-05");
    EXPECT_EQ(b.prop[props::kIy], "7.853982E-05");
    // For a circle J is twice the bending inertia: 2 x 7.853982E-05.
    EXPECT_EQ(b.prop[props::kJ], "0.000157079645");
    // Each shear area is half of the full area, 0.0314159 / 2.
    EXPECT_EQ(b.prop[props::kShearY], "0.0157079641");
    EXPECT_EQ(b.prop[props::kShearZ], "0.0157079641");
    // J divided by the outer radius: 0.000157079645 / 0.1.
    EXPECT_EQ(b.prop[props::kTorsionStressMod], "0.00157079648");
    // The stress points lie on the outer surface, half the diameter from the centre. Y and Z
    // alternate in the boxes, so point 2 Z is three places after point 1 Y.
    EXPECT_EQ(b.pipe[props::kPoint1Y], "0.1");      // point 1 Y
    EXPECT_EQ(b.pipe[props::kPoint1Y + 1], "0");    // point 1 Z
    EXPECT_EQ(b.pipe[props::kPoint1Y + 3], "0.1");  // point 2 Z
    EXPECT_EQ(b.desig, "0");
    EXPECT_FALSE(b.desigEnabled);
    // The plastic moduli and the type go into the store at once, while the section values stay in
    // the boxes until AssignGeom. A caller that derives and then gives up has therefore already
    // changed the store.
    EXPECT_NEAR(st->GeomStressModY[4], bar.plastic, 1e-9);
    // The literal is a second check that does not depend on Worked.
    EXPECT_NEAR(st->GeomStressModZ[4], 0.0013333, 1e-7);
    EXPECT_NEAR(st->GeomTorsionMod[4], bar.plasticTorsion, 1e-8);
    EXPECT_NEAR(st->GeomTorsionMod[4], 0.0020944, 1e-7);
    EXPECT_EQ(st->GeomType[4], 3);
    EXPECT_EQ(st->GeomArea[4], 0.0f);  // the section values wait for the store

    // The same boxes are used again with a wall of their own, so everything left by the bar must
    // be replaced. The bore is 0.1683 - 2 x 0.00711 = 0.15408.
    b.pipe[props::kOD] = "0.1683";
    b.pipe[props::kWall] = "0.00711";
    props::DeriveTube(*st, 4, b);
    const TubeExpect pipe = Worked(0.1683, 0.00711);
    EXPECT_EQ(b.kind, "PIP");
    EXPECT_EQ(b.prop[props::kArea], "0.00360045652");
    EXPECT_NEAR(std::stod(b.prop[props::kArea]), pipe.area, 5e-7);
    EXPECT_EQ(b.prop[props::kIz], "1.17162317E-05");
    EXPECT_NEAR(std::stod(b.prop[props::kIz]), pipe.inertia, 5e-9);
    EXPECT_NEAR(st->GeomStressModY[4], pipe.plastic, 1e-9);
    EXPECT_NEAR(st->GeomStressModY[4], 1.8485E-04, 1e-8);
    EXPECT_NEAR(st->GeomTorsionMod[4], pipe.plasticTorsion, 1e-9);
    EXPECT_NEAR(st->GeomTorsionMod[4], 2.9037E-04, 1e-8);

    // A diameter of zero or less is no tube: the diameter and wall boxes go to 0, the designation
    // can be typed again and the type in the store returns to 0.
    for (const char* od : {"0", "-1"}) {
        // Each run starts from a copy of the pipe's boxes, so the second one does not see what the
        // first cleared.
        props::GeomBoxes u = b;
        u.pipe[props::kOD] = od;
        props::DeriveTube(*st, 4, u);
        EXPECT_EQ(u.kind, "USD");
        EXPECT_EQ(u.pipe[props::kOD], "0");
        EXPECT_EQ(u.pipe[props::kWall], "0");
        EXPECT_TRUE(u.desigEnabled);
        EXPECT_EQ(st->GeomType[4], 0);
        // The derived section values stay in the boxes; only the tube's own entries are reset.
        EXPECT_EQ(u.prop, b.prop);
    }
}

TEST(GeomProps, PlateRuleWarningsAndInsert)
{
    auto st = SmallStore();
    common::ScriptedPrompter p;
    props::GeomBoxes b;
    // Inserting first puts readable text in all the boxes; AssignGeom refuses boxes it cannot
    // read, as the empty designation below shows.
    props::InsertGeom(*st, 1, b);
    b.shape = "s";
    b.prop[props::kArea] = "0.012";
    ASSERT_TRUE(props::AssignGeom(*st, 1, b, p));
    EXPECT_EQ(st->GeomShape[1], 'S');
    EXPECT_EQ(st->GeomKind[1], "PLT");
    // A shape of S gets the kind PLT and a designation made from its area: 0.012 gives 12. The
    // lower-case letter is stored as a capital.
    EXPECT_EQ(st->GeomDesig[1], 12);
    EXPECT_TRUE(p.Messages().empty());

    // Corrosion above the wall, the wall above half the diameter and above 1.
    st->AllocPipeTables(0);
    props::InsertGeom(*st, 2, b);
    b.shape = "?";
    // These values set off all three warnings: the allowance 3 exceeds the wall 1.5, the wall
    // exceeds the radius 1, and it is also above 1.
    b.pipe[props::kOD] = "2";
    b.pipe[props::kWall] = "1.5";
    b.ext[0] = "3";
    b.ext[6] = "7850";
    // The three findings are warnings only: the call still succeeds and the values are stored,
    // unlike the refusals further down.
    ASSERT_TRUE(props::AssignGeom(*st, 2, b, p));
    const std::vector<std::string> warnings = {"Corr thickness invalid in Code 2",
                                               "Wall thickness invalid in Code 2",
                                               "Are your Pipe units correct"};
    EXPECT_EQ(p.Messages(), warnings);
    EXPECT_EQ(st->GeomWall[2], 1.5f);
    // The boxes and the store's arrays are numbered differently: ext[0] goes to GeomExt7 and
    // ext[6] to GeomExt2.
    EXPECT_EQ(st->GeomExt7[2], 3.0f);
    EXPECT_EQ(st->GeomExt2[2], 7850.0f);

    // A designation that is no whole number stores nothing.
    b.shape = "I";
    b.desig = "";
    b.pipe[props::kOD] = "9";
    EXPECT_FALSE(props::AssignGeom(*st, 2, b, p));
    // The diameter typed as 9 did not arrive, so the designation is checked before anything is
    // written.
    EXPECT_EQ(st->GeomOD[2], 2.0f);

    // Insert shows rule A, the points in "0.00000", "Desig" disabled.
    st->GeomIz[3] = 0.5f;
    st->GeomStressPtZ(4, 3) = 0.25f;
    st->GeomDesig[3] = 305;
    st->GeomKind[3] = "UB ";
    b.desigEnabled = true;
    props::InsertGeom(*st, 3, b);
    EXPECT_EQ(b.prop[props::kIz], "0.5");
    EXPECT_EQ(b.prop[props::kArea], "0.000E00");
    // Index 9 is Z of point 4. Two boxes per point follow the diameter and the wall, so point 1
    // starts at 2 and point 4 at 8.
    EXPECT_EQ(b.pipe[9], "0.25000");
    EXPECT_EQ(b.desig, "305");
    EXPECT_EQ(b.kind, "UB ");
    EXPECT_FALSE(b.desigEnabled);
}

// A corrosion allowance needs a tube to corrode: on a section without an
// outside diameter it is refused and nothing of the code is stored; a tube
// takes it, and a section without an allowance is stored as before.
TEST(GeomProps, ACorrosionAllowanceNeedsATube)
{
    struct Row {
        const char* od;
        const char* corr;
        bool stored;
    };
    // An empty diameter counts as no tube, just like 0. The last row shows that a zero allowance
    // is no allowance and does not block a section without a diameter.
    const Row rows[] = {{"0", "5.", false}, {"", "0.5", false}, {"0.2", "0.002", true}, {"0", "0", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.od) + " " + row.corr);
        auto st = SmallStore();
        st->AllocPipeTables(0);
        common::ScriptedPrompter p;
        props::GeomBoxes b;
        props::InsertGeom(*st, 7, b);
        b.prop[props::kArea] = "0.01";
        b.pipe[props::kOD] = row.od;
        // The tube's wall of 0.01 lies above the allowance 0.002 and below the radius 0.1, so none
        // of the thickness warnings can appear and the message list has to stay empty.
        b.pipe[props::kWall] = std::string(row.od) == "0.2" ? "0.01" : "0";
        b.ext[0] = row.corr;
        EXPECT_EQ(props::AssignGeom(*st, 7, b, p), row.stored);
        // The area is valid in every row, so finding it still 0 shows that a refusal comes before
        // the first write.
        EXPECT_EQ(st->GeomArea[7], row.stored ? 0.01f : 0.0f);
        EXPECT_EQ(st->GeomExt7[7], row.stored ? std::stof(row.corr) : 0.0f);
        if (!row.stored) {
            // The message quotes the box as typed, "5." with its point, not a reformatted number.
            EXPECT_EQ(p.Messages(), std::vector<std::string>{"Corr thickness invalid in Code 7: Corr Allow " +
                                                             std::string(row.corr) +
                                                             " is given for a section without an outside "
                                                             "diameter; nothing was stored"});
        } else {
            EXPECT_TRUE(p.Messages().empty());
        }
    }
}

// Every other pipework value is refused the same way on a section without an
// outside diameter (the saved text carries them for tubes alone), naming its
// box; a tube takes each.
TEST(GeomProps, EveryPipeworkValueNeedsATube)
{
    const char* boxes[7] = {"Corr Allow",   "Mill Toler.%", "Contents Den", "Insul 'n T",
                            "Insul'n Dens", "Lining T",     "Lining Dens"};
    // Starts at 1 because box 0, the corrosion allowance, has its own wording and is covered by
    // the test above.
    for (int i = 1; i < 7; ++i) {
        for (const bool tube : {false, true}) {
            SCOPED_TRACE(std::string(boxes[i]) + (tube ? " tube" : " no tube"));
            auto st = SmallStore();
            st->AllocPipeTables(0);
            common::ScriptedPrompter p;
            props::GeomBoxes b;
            props::InsertGeom(*st, 7, b);
            b.prop[props::kArea] = "0.01";
            b.pipe[props::kOD] = tube ? "0.2" : "0";
            b.pipe[props::kWall] = tube ? "0.01" : "0";
            // Just one box is filled per pass, so the message has to name exactly that one.
            b.ext[std::size_t(i)] = "3.5";
            EXPECT_EQ(props::AssignGeom(*st, 7, b, p), tube);
            EXPECT_EQ(st->GeomArea[7], tube ? 0.01f : 0.0f);
            // Lists the store's arrays in the order of the boxes, which is not the order of their
            // numbers: box 1 is kept in GeomExt6, box 2 in GeomExt1. Whoever adds or moves a box
            // must keep this mapping in step with AssignGeom.
            const float stored[7] = {st->GeomExt7[7], st->GeomExt6[7], st->GeomExt1[7], st->GeomExt4[7],
                                     st->GeomExt3[7], st->GeomExt5[7], st->GeomExt2[7]};
            EXPECT_EQ(stored[i], tube ? 3.5f : 0.0f);
            if (!tube) {
                EXPECT_EQ(p.Messages(), std::vector<std::string>{
                                            "Pipework value invalid in Code 7: " + std::string(boxes[i]) +
                                            " 3.5 is given for a section without an "
                                            "outside diameter; nothing was stored"});
            }
        }
    }
}

TEST(GeomProps, ColoursAndLibraryShapes)
{
    auto st = SmallStore();
    st->GeomCount = 20;
    props::AssignGeomColours(*st);
    // Colours 3 to 17 repeat every 15 codes: code 15 gets 17, and code 16 starts over with 16 - 13
    // = 3, the colour of code 1.
    for (int i = 1; i <= 15; ++i) {
        EXPECT_EQ(st->GeomColour[i], 2 + i);
    }
    for (int i = 16; i <= 20; ++i) {
        EXPECT_EQ(st->GeomColour[i], i - 13);
    }
    // Some library letters stand for another shape letter here, and a digit gives I; C stays as it
    // is.
    EXPECT_EQ(props::ShapeOfLibraryKind('L'), 'A');
    EXPECT_EQ(props::ShapeOfLibraryKind('R'), 'B');
    EXPECT_EQ(props::ShapeOfLibraryKind('2'), 'I');
    EXPECT_EQ(props::ShapeOfLibraryKind('C'), 'C');
}

TEST(MatProps, ShearModulusFollowsNu)
{
    props::MatBoxes b;
    b.values[props::kE] = "2.05E11";
    // G = E / (2 (1 + nu)): 2.05E11 / 2.6 = 7.885E10 and 2.05E11 / 2.5 = 8.200E10.
    for (auto [nu, g] : {std::pair{"0.3", "7.885E10"}, std::pair{"0.25", "8.200E10"}}) {
        b.values[props::kNu] = nu;
        props::DeriveShear(b);
        EXPECT_EQ(b.values[props::kG], g);
    }
    // With nu at -1 the divisor 2 (1 + nu) is zero, so the G box keeps the value of the previous
    // pass.
    b.values[props::kNu] = "-1";
    props::DeriveShear(b);
    EXPECT_EQ(b.values[props::kG], "8.200E10");  // no division by zero

    // A G the user gave apart from E and nu is shown and stored as it is; a
    // derived one is proposed only where none was given. The name shows
    // without its field's padding and is stored padded again.
    auto st = SmallStore();
    // Codes 2 and 3 share E, nu and name, so only the stored G can make the difference between
    // them.
    for (std::int16_t c : {2, 3}) {
        st->MatE[c] = 2.0594E11f;
        st->MatNu[c] = 0.29876543f;
        st->MatName[c] = "SUSER 9 ";
    }
    st->MatG[2] = 7.9208123E10f;
    props::InsertMat(*st, 2, b);
    // Deriving from E and nu would give about 7.928E10, so an exact match with 7.9208123E10 proves
    // the stored G was shown. BoxValue reads the text back to the same float, which means the box
    // holds enough digits.
    EXPECT_EQ(props::BoxValue(b.values[props::kG]), 7.9208123E10f) << b.values[props::kG];
    EXPECT_EQ(b.name, "SUSER 9");
    props::StoreMat(*st, 4, b);
    EXPECT_EQ(st->MatG[4], 7.9208123E10f);
    EXPECT_EQ(st->MatName[4], "SUSER 9 ");
    st->MatG[3] = 0.0f;
    props::InsertMat(*st, 3, b);
    // A stored G of 0 counts as not given, and the box proposes 2.0594E11 / (2 x 1.29876543).
    EXPECT_EQ(b.values[props::kG], "7.928E10");
}

// Every box filled from the store shows the stored value with each digit it
// has: its main button pressed without a change stores what was stored, bit
// for bit, and the definition text the save writes is the same byte for byte
// (pressed twice: the second press finds what the first stored).
TEST(StoredBoxes, AcceptedUnchangedStoreWhatWasStored)
{
    // One row per dialog. values prepares the code and returns pointers to the floats its boxes
    // show, press fills the boxes and stores them again, and saved gives the text written for the
    // code.
    struct Row {
        const char* what;
        // The store's values the boxes show; the press of the main button.
        std::function<std::vector<float*>(model::ModelStore&)> values;
        // Returns void because ASSERT_TRUE needs that. A failing assertion leaves only this
        // function, so the loop goes on to its own checks afterwards.
        std::function<void(model::ModelStore&, common::Prompter&)> press;
        std::function<std::string(model::ModelStore&)> saved;
    };
    constexpr std::int16_t c = 4;
    const auto geomText = [](model::ModelStore& st) {
        model::MdlOutput out(st);
        model::WriteMdlGeomCode(out, c);
        return out.text;
    };
    const std::vector<Row> rows = {
        {"Prop > Geometric: section values and stress points",
         [](model::ModelStore& st) {
             st.GeomShape[c] = 'I';
             std::vector<float*> v = {&st.GeomArea[c],
                                      &st.GeomIz[c],
                                      &st.GeomIy[c],
                                      &st.GeomJ[c],
                                      &st.GeomShearAreaY[c],
                                      &st.GeomShearAreaZ[c],
                                      &st.GeomTorsionStressMod[c]};
             for (int k = 1; k <= 4; ++k) {
                 v.push_back(&st.GeomStressPtY(k, c));
                 v.push_back(&st.GeomStressPtZ(k, c));
             }
             return v;
         },
         [](model::ModelStore& st, common::Prompter& p) {
             props::GeomBoxes b;
             props::InsertGeom(st, c, b);
             ASSERT_TRUE(props::AssignGeom(st, c, b, p));
         },
         geomText},
        {"Prop > Material: G typed apart from E and nu, a name shorter than its field",
         [](model::ModelStore& st) {
             // The field is eight characters wide. The box drops the last blank and the store has
             // to put it back, or the saved text would differ.
             st.MatName[c] = "SUSER 9 ";
             return std::vector<float*>{&st.MatE[c],       &st.MatNu[c],      &st.MatG[c],
                                        &st.MatAlpha[c],   &st.MatDensity[c], &st.MatYield[c],
                                        &st.MatUltimate[c]};
         },
         [](model::ModelStore& st, common::Prompter&) {
             props::MatBoxes b;
             props::InsertMat(st, c, b);
             props::StoreMat(st, c, b);
         },
         [](model::ModelStore& st) {
             model::MdlOutput out(st);
             model::WriteMdlMaterial(out, c);
             return out.text;
         }},
        {"couple constants",
         [](model::ModelStore& st) {
             std::vector<float*> v;
             for (int j = 1; j <= 6; ++j) {
                 v.push_back(&st.StabStiff(j, c));
             }
             return v;
         },
         [](model::ModelStore& st, common::Prompter& p) {
             props::CoupleBoxes b;
             props::InsertCouple(st, c, b);
             ASSERT_TRUE(props::StoreCouple(st, c, b, p));
         },
         [](model::ModelStore& st) { return model::MdlCouplePropRecord(st, c); }},
        {"gap",
         [](model::ModelStore& st) {
             // StoreGap works out the type from the tick boxes, so the code must already hold a
             // gap type for the text to stay the same. The sixth stiffness is left out because it
             // holds the open or closed status, 0 or 1, and no free value.
             st.StabFlag[c] = props::kGapConservative;
             return std::vector<float*>{&st.StabStiff(1, c), &st.StabStiff(2, c), &st.StabStiff(3, c),
                                        &st.StabStiff(4, c), &st.StabStiff(5, c)};
         },
         [](model::ModelStore& st, common::Prompter&) { props::StoreGap(st, c, props::OpenGap(st, c)); },
         [](model::ModelStore& st) { return model::MdlCouplePropRecord(st, c); }},
        {"plastic moduli",
         [](model::ModelStore& st) {
             st.GeomShape[c] = 'I';
             return std::vector<float*>{&st.GeomStressModY[c], &st.GeomStressModZ[c], &st.GeomTorsionMod[c]};
         },
         [](model::ModelStore& st, common::Prompter& p) {
             props::PlasticBoxes b;
             props::InsertPlastic(st, c, b);
             ASSERT_TRUE(props::StorePlastic(st, c, b, p));
         },
         geomText},
        {"real constants",
         [](model::ModelStore& st) {
             std::vector<float*> v;
             // The rows of these two tables count from 0, while stiffnesses and stress points
             // count from 1.
             for (int j = 0; j < 7; ++j) {
                 v.push_back(&st.RealConstTab(j, c));
                 v.push_back(&st.RealConstTab2(j, c));
             }
             return v;
         },
         [](model::ModelStore& st, common::Prompter&) {
             props::CurveBoxes b;
             props::InsertCurve(st, c, b);
             props::StoreCurve(st, c, b);
         },
         [](model::ModelStore& st) { return model::MdlRealConstRecord(st, c); }},
    };
    // Values whose last digits every fixed pattern of the boxes drops.
    const float awkward[] = {1234567.8f,  2.8484E-3f,  1.2345678f, 2.0594E11f, 7852.5f,
                             1.9432E-05f, 0.30000001f, 123.45678f, 12345.678f, 0.123456789f};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto st = SmallStore();
        // Cleared after the store is built, so that a mark found later can only come from the
        // press.
        st->ModelModified = 0;
        st->GeomCount = c;
        st->MatCount = c;
        st->CouplePropCount = c;
        st->RealConstCount = c;
        // The pointers lead into the store's own tables. They hold only while st lives and none of
        // its tables is allocated again, so a press must not do that.
        const std::vector<float*> values = r.values(*st);
        for (std::size_t i = 0; i < values.size(); ++i) {
            *values[i] = awkward[i % std::size(awkward)];
        }
        common::ScriptedPrompter prompter;
        // Taken after the awkward values are in and before the first press; both presses are
        // compared with this same text.
        const std::string savedBefore = r.saved(*st);
        r.press(*st, prompter);
        EXPECT_EQ(r.saved(*st), savedBefore) << "press 1";
        EXPECT_EQ(st->ModelModified, 0) << "the same bytes stored change nothing";
        // The copy is made after the first press, so the bit comparison below sets the second
        // press against the first. The first press is held to the saved text and the modified
        // mark.
        std::vector<float> before;
        for (const float* v : values) {
            before.push_back(*v);
        }
        r.press(*st, prompter);
        EXPECT_EQ(r.saved(*st), savedBefore) << "press 2";
        for (std::size_t i = 0; i < values.size(); ++i) {
            // memcmp compares the bits, so it would also catch a zero that changed its sign, which
            // == lets through.
            EXPECT_EQ(std::memcmp(values[i], &before[i], sizeof(float)), 0)
                << "value " << i << ": " << before[i] << " became " << *values[i];
        }
        EXPECT_TRUE(prompter.Messages().empty());
    }
}

// A box typed other than it was marks the model changed when it is stored:
// a value, a name, a whole number.
TEST(StoredBoxes, AChangedBoxStoredMarksTheModel)
{
    auto st = SmallStore();
    // Each change fills all boxes from the store and alters a single one, so the mark can only
    // come from that box.
    const std::function<void(model::ModelStore&)> changes[] = {
        [](model::ModelStore& s) {
            props::MatBoxes b;
            props::InsertMat(s, 1, b);
            b.values[props::kDensity] = "7850";
            props::StoreMat(s, 1, b);
        },
        [](model::ModelStore& s) {
            props::MatBoxes b;
            props::InsertMat(s, 1, b);
            b.name = "S355";
            props::StoreMat(s, 1, b);
        },
        [](model::ModelStore& s) {
            std::array<std::string, 7> ic;
            props::InsertIntConst(s, 1, ic);
            ic[3] = "12";
            common::ScriptedPrompter p;
            // A failed assertion ends only this lambda; the check of the mark in the loop still
            // runs.
            ASSERT_TRUE(props::StoreIntConst(s, 1, ic, p));
        },
    };
    for (const auto& change : changes) {
        // All changes work on the same store, so the mark must be cleared before each one or the
        // first would hide a missing mark in the others.
        st->ModelModified = 0;
        change(*st);
        EXPECT_EQ(st->ModelModified, 1);
    }
}

// A name is stored as the definition text writes it, so that it reads back
// as itself: a comma would split the record.
TEST(MatProps, NameIsStoredWithoutAComma)
{
    auto st = SmallStore();
    props::MatBoxes b;
    props::InsertMat(*st, 1, b);
    b.name = "C30,37";
    props::StoreMat(*st, 2, b);
    // The comma becomes a semicolon, and two blanks fill the six characters up to the field's
    // eight.
    EXPECT_EQ(st->MatName[2], "C30;37  ");
}

TEST(MatProps, TemperaturePointsGoThroughTheBuffer)
{
    auto st = SmallStore();
    st->AllocPipeTables(0);
    st->MatTempTab4(1, 1) = 20.0f;
    props::MatBoxes b;
    // Inserting also loads the code's temperature points into the buffer and shows point 1, here
    // with the 20 set above.
    props::InsertMat(*st, 1, b);
    EXPECT_EQ(b.point[0], "20");
    EXPECT_EQ(b.pipe[1], "0");
    // Point 15 is stored and the selector stays there.
    props::ShowPoint(*st, 15, b);
    // The four texts are one temperature point: the first is the temperature and goes to
    // MatTempTab4, the third goes to MatTempTab2.
    b.point = {"300", "1.2E-5", "1.9E11", "1.1E8"};
    props::EnterPoint(*st, b);
    // 15 is the last point, so there is nothing to advance to.
    EXPECT_EQ(b.pointNo, 15);
    EXPECT_EQ(st->MatTempBufT[15], 300.0f);
    EXPECT_EQ(st->MatTempTab4(15, 1), 0.0f);  // not in the table yet
    // Point 1 advances to 2.
    props::ShowPoint(*st, 1, b);
    b.point[0] = "25";
    props::EnterPoint(*st, b);
    EXPECT_EQ(b.pointNo, 2);
    b.pipe = {"1.3E8", "1", "0.4", "4E8"};
    // StoreMat copies the buffer into the tables, so both edited points arrive together. Without
    // this call the entries made by EnterPoint would stay in the buffer.
    props::StoreMat(*st, 1, b);
    EXPECT_EQ(st->MatTempTab4(1, 1), 25.0f);
    EXPECT_EQ(st->MatTempTab4(15, 1), 300.0f);
    EXPECT_EQ(st->MatTempTab2(15, 1), 1.9E11f);
    // As with the section boxes, the array numbers matter: pipe[0] goes to MatExt1, pipe[2] to
    // MatExt3 and pipe[3] to MatExt4.
    EXPECT_EQ(st->MatExt1[1], 1.3E8f);
    EXPECT_EQ(st->MatExt3[1], 0.4f);
    EXPECT_EQ(st->MatExt4[1], 4E8f);
}

TEST(CoupleProps, GapDefaultsTypesAndStatus)
{
    auto st = SmallStore();
    // A code without values opens with a proposed normal stiffness of 1E7 and as a conservative,
    // open gap.
    props::GapBoxes g = props::OpenGap(*st, 1);
    EXPECT_EQ(g.normal, "1E7");
    EXPECT_FALSE(g.tension);
    EXPECT_TRUE(g.conservative);
    EXPECT_FALSE(g.closed);
    EXPECT_EQ(g.size, "0.0");

    struct Row {
        bool tension, conservative, closed;
        std::int16_t type;
        float k6;
    };
    // Tension decides first: it gives type 11 whether conservative is ticked or not. Without
    // tension the type is 12 for conservative and 10 otherwise. The sixth stiffness holds 1 for
    // closed and 0 for open.
    for (const Row& r : {Row{false, true, false, 12, 0}, Row{false, false, true, 10, 1},
                         Row{true, true, false, 11, 0}, Row{true, false, true, 11, 1}}) {
        // Set again in each pass to show that storing a gap leaves StabCode alone.
        st->StabCode[1] = 7;
        g.tension = r.tension;
        g.conservative = r.conservative;
        g.closed = r.closed;
        g.normal = "2E8";
        props::StoreGap(*st, 1, g);
        EXPECT_EQ(st->StabFlag[1], r.type);
        EXPECT_EQ(st->StabStiff(6, 1), r.k6);
        EXPECT_EQ(st->StabStiff(1, 1), 2E8f);
        EXPECT_EQ(st->StabCode[1], 7);
        const props::GapBoxes back = props::OpenGap(*st, 1);
        // The conservative tick is not compared, because type 11 stands for both of its settings
        // and cannot bring it back.
        EXPECT_EQ(back.tension, r.tension);
        EXPECT_EQ(back.closed, r.closed);
        EXPECT_EQ(back.normal, "2.000E08");
    }
}

TEST(CoupleProps, StoreRefusesBadTypeAndKeepsTheEntry)
{
    auto st = SmallStore();
    common::ScriptedPrompter p;
    props::CoupleBoxes b;
    props::InsertCouple(*st, 1, b);
    EXPECT_EQ(b.k[0], "0.000E00");
    EXPECT_EQ(b.ctype, "0");
    b.k = {"1000", "12.5", "-12.5", "0.05", "0", "1"};
    // The stiffnesses are valid and only the type does not fit 16 bits, so the zero found
    // afterwards shows that the whole numbers are checked before the first value is written.
    b.ctype = "99999";
    EXPECT_FALSE(props::StoreCouple(*st, 1, b, p));
    EXPECT_EQ(st->StabStiff(1, 1), 0.0f);
    b.ctype = "3";
    // The type is now good and CO is empty, so this refusal comes from the second whole number
    // box.
    b.co = "";
    EXPECT_FALSE(props::StoreCouple(*st, 1, b, p));
    b.co = "2";
    EXPECT_TRUE(props::StoreCouple(*st, 1, b, p));
    props::InsertCouple(*st, 1, b);
    // The magnitude rule is at work here: -12.5 stays fixed where rule A would give an exponent,
    // and 0.05 turns into 5.000E-02.
    const std::array<std::string, 6> shown = {"1.000E03", "12.5", "-12.5", "5.000E-02", "0.000E00", "1.0"};
    EXPECT_EQ(b.k, shown);
    EXPECT_EQ(b.ctype, "3");
    EXPECT_EQ(b.co, "2");
    // One message for each of the two refusals and none for the store that succeeded.
    EXPECT_EQ(p.Messages().size(), 2u);
}

TEST(PlasticProps, InsertStoreAndLeave)
{
    auto st = SmallStore();
    common::ScriptedPrompter p;
    st->GeomSectionPair(0, 2) = 0.25f;
    st->GeomStressModY[2] = 1.8485E-04f;
    props::PlasticBoxes b;
    props::InsertPlastic(*st, 2, b);
    EXPECT_EQ(b.offsets[0], "0.25");
    EXPECT_EQ(b.moduli[0], "0.00018485");  // every digit stored
    // Leaving the box gives an exponent even for 0.25, which rule A would show fixed. The result
    // is only compared here; the box keeps 0.25 for the store.
    EXPECT_EQ(props::LeavePlasticValue(b.offsets[0]), "2.500E-01");
    b.type = "9";
    ASSERT_TRUE(props::StorePlastic(*st, 2, b, p));
    EXPECT_EQ(st->GeomType[2], 9);
    EXPECT_EQ(st->GeomSectionPair(0, 2), 0.25f);
    // An empty type refuses the store, and the 9 stored before remains.
    b.type = "";
    EXPECT_FALSE(props::StorePlastic(*st, 2, b, p));
    EXPECT_EQ(st->GeomType[2], 9);
}

TEST(ConstProps, IntegerSetsAndTheCurvePlotText)
{
    auto st = SmallStore();
    common::ScriptedPrompter p;
    // Only the last number is out of range. Entry 0 still being 0 afterwards shows that all seven
    // are checked before any is stored.
    std::array<std::string, 7> ic = {"1", "2", "3", "4", "5", "6", "40000"};
    EXPECT_FALSE(props::StoreIntConst(*st, 1, ic, p));
    EXPECT_EQ(st->IntConstTab(0, 1), 0);
    ic[6] = "7";
    EXPECT_TRUE(props::StoreIntConst(*st, 1, ic, p));
    EXPECT_EQ(st->IntConstTab(6, 1), 7);

    // The first seven boxes are the X values and the next seven the Y values, so box i belongs
    // with box i + 7.
    props::CurveBoxes v;
    for (auto& s : v) {
        s = "0";
    }
    v[0] = props::CurveRule(0.0f);
    v[1] = "1.5";
    v[3] = "3";
    v[7] = "5";
    v[8] = "6";
    v[9] = "7";
    v[10] = "8";
    EXPECT_EQ(
        props::RealConstPlotText(3, "PIPE1", v),
        "Real Constant Table 3 \r\nX Value\r\nY Value\r\nPIPE1\r\n0,0\r\n0.000E00,5\r\n1.5,6\r\n3,8\r\n");
    props::StoreCurve(*st, 3, v);
    EXPECT_EQ(st->RealConstTab(1, 3), 1.5f);
    // Box 10 is the Y value of row 3, since 10 - 7 = 3.
    EXPECT_EQ(st->RealConstTab2(3, 3), 8.0f);
    props::CurveBoxes back;
    props::InsertCurve(*st, 3, back);
    // The boxes come back through the curve rule rather than as typed: 5 returns as 5.0 and a
    // plain 0 as 0.000E00.
    EXPECT_EQ(back[1], "1.5");
    EXPECT_EQ(back[7], "5.0");
    EXPECT_EQ(back[2], "0.000E00");
}

}  // namespace
