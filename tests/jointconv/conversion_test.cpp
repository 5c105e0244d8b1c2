// Conversion runs in both directions on a K-joint model: the can data read
// from either form of .ECI, which nodes become joints, the listing .ECN
// against a text written here, the way back to .ECI, and the failures.
#include <gtest/gtest.h>

#include <functional>

#include "common/prompter.h"
#include "joint_fixture.h"
#include "jointconv/conversion_run.h"
#include "jointconv/joint_conversion.h"
#include "jointconv/joint_listing.h"

namespace {

using jointconv::JointStore;
using jointconv::RunOutcome;

// Chord along X through node 2 (elements 1 and 2), braces 3 (from node 4
// into node 2) and 4 (from node 2 to node 5).
jointtest::TubeModel KJoint()
{
    jointtest::TubeModel m;
    const int n1 = m.Node(0, 0, 0), n2 = m.Node(5, 0, 0), n3 = m.Node(10, 0, 0);
    const int n4 = m.Node(2, 4, 0), n5 = m.Node(8, 4, 0);
    const int chord = m.Geom(0.5f, 0.02f), brace = m.Geom(0.3f, 0.01f);
    m.Add(n1, n2, chord);
    m.Add(n2, n3, chord);
    m.Add(n4, n2, brace);
    m.Add(n2, n5, brace);
    return m;
}

// The main program's report form of .ECI: header, titles, comma records.
const char* kMainProgramEci =
    "=============================================================================\r\n"
    "Kestrav Structural/Pipework Analyisis System  Ver 8            Dunmorrow Ltd\r\n"
    "\r\n"
    "Date:01/02/2026  Time:10:00:00\r\n"
    "\r\n"
    "     Tubular Joint Design - CHS Parameters  \r\n"
    "File:job\r\n"
    "*** Tubular Joint Design - CHS Parameters\r\n"
    "\r\n"
    "       Elem     Node    Wall         OD  \r\n"
    "\r\n"
    "CN, 1 ,      2 ,       0.02500,    0.60000\r\n"
    "CN, 3 ,      2 ,       0.01500,    0.35000\r\n";

// The converter's own short form of the same records.
const char* kShortEci = "CN, 1  2  .025  .6 \r\nCN, 3  2  .015  .35 \r\n";

std::tm FixedTime()
{
    std::tm t{};
    t.tm_mday = 1;
    t.tm_mon = 1;
    t.tm_year = 126;
    t.tm_hour = 10;
    return t;
}

class ConversionRun : public ::testing::Test {
protected:
    jointtest::UserSetup user;
    common::ScriptedPrompter prompter;
    JointStore store;

    jointconv::RunEnvironment Env(bool decimalComma = false)
    {
        jointconv::RunEnvironment env;
        env.userSettingsFile = user.settings;
        env.prompter = &prompter;
        env.clock = FixedTime;
        env.decimalComma = decimalComma;
        return env;
    }
    RunOutcome Run(int mode, bool decimalComma = false)
    {
        return jointconv::RunJointConversion(mode, Env(decimalComma), &store);
    }
    std::string Read(const std::string& ext) const
    {
        return testing_support::TempFolder::Read(user.File(ext));
    }
    void Write(const std::string& ext, const std::string& text) const
    {
        jointtest::TubeModel::Save(user.File(ext), text);
    }
};

TEST_F(ConversionRun, BothFormsOfTheElementFileGiveTheSameCanData)
{
    KJoint().Write(user.model);
    for (const char* eci : {kMainProgramEci, kShortEci}) {
        Write(".ECI", eci);
        ASSERT_EQ(Run(0), RunOutcome::Written);
        EXPECT_FLOAT_EQ(store.JointCanData(1, 2), 0.025f);
        EXPECT_FLOAT_EQ(store.JointCanData(1, 4), 0.6f);
        EXPECT_FLOAT_EQ(store.JointCanData(3, 2), 0.015f);
        EXPECT_FLOAT_EQ(store.JointCanData(3, 4), 0.35f);
        EXPECT_EQ(store.JointCanData(1, 1), 0.0f);
        EXPECT_EQ(store.JointCount, 1);
    }
    EXPECT_TRUE(prompter.Log().empty());
}

// The listing of the K-joint, column by column: node at 1, chord at 10, the
// chord sizes at 30 and 41, the class 3 blanks after; joint field at 1, the
// brace count at 13, slot at 16, brace at 21, its sizes at 55 and 66.
TEST_F(ConversionRun, ListingOfAKJoint)
{
    KJoint().Write(user.model);
    Write(".ECI", kShortEci);
    ASSERT_EQ(Run(0), RunOutcome::Written);
    auto blanks = [](int n) { return std::string(std::size_t(n), ' '); };
    const std::string expected =
        "\r\n" + std::string(77, '*') + "\r\n\r\n" +                                  //
        "Tubular Joint CodeCheck" + blanks(14) + "Dunmorrow Ltd\r\n\r\n" +            //
        "Kestrav  V8                       Date:01/02/2026  Time:10:00:00\r\n\r\n" +  //
        "***********************  CODECHECK  MODEL  DATA  ****************************\r\n\r\n" +
        "File:" + user.model + "\r\n" +  //
        "*** \r\n" +                     //
        " 1 \r\n" +                      //
        "Node      Chord     Brace          OD         t             OD         t   \r\n" + "\r\n" +
        // columns 1, 10, 30, 41, then the class
        " 2 " + blanks(6) + " 1 " + blanks(17) + "    0.60000" + "    0.02500" + "   D\r\n" +
        // columns 1, 13, 16, 21, 55, 66
        " 0 " + blanks(9) + " 2 " + " 3 " + blanks(2) + " 3 " + blanks(31) + "    0.35000" +
        "    0.01500\r\n" + blanks(15) + " 4 " + blanks(2) + " 4 " + blanks(31) + "    0.30000" +
        "    0.01000\r\n";
    EXPECT_EQ(Read(".ECN"), expected);
}

TEST_F(ConversionRun, TenBracesStartOnTheLineAfterTheCount)
{
    jointtest::TubeModel m;
    const int a = m.Node(0, 0, 0), hub = m.Node(5, 0, 0), b = m.Node(10, 0, 0);
    const int chord = m.Geom(0.5f, 0.02f), brace = m.Geom(0.2f, 0.01f);
    m.Add(a, hub, chord);
    m.Add(hub, b, chord);
    for (int k = 0; k < 10; ++k) {
        m.Add(hub, m.Node(5.0f + float(k), 3.0f, float(k + 1)), brace);
    }
    m.Write(user.model);
    Write(".ECI", "CN, 1  2  .03  .7 \r\n");
    ASSERT_EQ(Run(0), RunOutcome::Written);
    const std::string ecn = Read(".ECN");
    const std::string countLine = " 0 " + std::string(9, ' ') + " 10 \r\n";  // count at column 13
    const std::size_t at = ecn.find(countLine);
    ASSERT_NE(at, std::string::npos) << ecn;
    // Slot 3 at column 16, element 3 at column 21.
    EXPECT_EQ(ecn.substr(at + countLine.size(), 23), std::string(15, ' ') + " 3 " + "  " + " 3 ");
}

TEST_F(ConversionRun, DecimalCommaFormUsesShortRealsAt35And60)
{
    KJoint().Write(user.model);
    Write(".ECI", kShortEci);
    ASSERT_EQ(Run(0, true), RunOutcome::Written);
    const std::string ecn = Read(".ECN");
    auto blanks = [](int n) { return std::string(std::size_t(n), ' '); };
    // Chord sizes from column 35, 8 blanks apart; brace sizes from 60, 9 apart.
    const std::string a = " 2 " + blanks(6) + " 1 " + blanks(22) + " .6" + blanks(8) + " .025" + "   D";
    const std::string b =
        " 0 " + blanks(9) + " 2 " + " 3 " + blanks(2) + " 3 " + blanks(36) + " .35" + blanks(9) + " .015";
    EXPECT_NE(ecn.find("\r\n" + a + "\r\n" + b + "\r\n"), std::string::npos) << ecn;
}

TEST_F(ConversionRun, WhichNodesBecomeJoints)
{
    struct Case {
        const char* what;
        std::string eci;
        int joints;
        int node;  // a node to look at
        float chordOD, chordWall;
    };
    const Case cases[] = {
        // Element 2 continues the chord through node 2: its can makes no joint.
        {"can only on the chord continuation", "CN, 2  2  .03  .7 \r\n", 0, 2, 0, 0},
        // Node 3 holds element 2 alone; a can at that end makes it a joint
        // with element 2 as chord and no braces.
        {"one tube with a can at its end", "CN, 2  3  .03  .7 \r\n", 1, 3, 0.7f, 0.03f},
        // Only a can diameter: the chord section's wall is listed with it.
        {"chord with only a can diameter", "CN, 1  2  0  .8 \r\n", 1, 2, 0.8f, 0.02f},
    };
    KJoint().Write(user.model);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(user.File(".ECN"));
        Write(".ECI", c.eci);
        const RunOutcome out = Run(0);
        EXPECT_EQ(store.JointCount, c.joints);
        if (c.joints == 0) {
            EXPECT_EQ(out, RunOutcome::NothingWritten);
            EXPECT_FALSE(std::filesystem::exists(user.File(".ECN")));
            continue;
        }
        EXPECT_EQ(out, RunOutcome::Written);
        EXPECT_EQ(store.JointDefined[c.node], 1);
        EXPECT_FLOAT_EQ(store.JointChordOD[c.node], c.chordOD);
        EXPECT_FLOAT_EQ(store.JointChordWall[c.node], c.chordWall);
    }
    // The one-tube joint lists no brace.
    Write(".ECI", cases[1].eci);
    Run(0);
    EXPECT_NE(Read(".ECN").find("\r\n 0 " + std::string(9, ' ') + " 0 \r\n"), std::string::npos);
}

TEST_F(ConversionRun, StraightRunOfTwoTubesWithCansIsNoJoint)
{
    jointtest::TubeModel m;
    const int a = m.Node(0, 0, 0), b = m.Node(1, 0, 0), c = m.Node(2, 0, 0);
    const int g = m.Geom(0.5f, 0.02f);
    m.Add(a, b, g);
    m.Add(b, c, g);
    m.Write(user.model);
    Write(".ECI", "CN, 1  2  .03  .7 \r\nCN, 2  2  .03  .7 \r\n");
    EXPECT_EQ(Run(0), RunOutcome::NothingWritten);
    EXPECT_EQ(store.JointDefined[b], 0);
}

TEST_F(ConversionRun, ListingConvertsBackToCanRecordsOfEveryChordAndBraceEnd)
{
    KJoint().Write(user.model);
    Write(".ECI", kShortEci);
    ASSERT_EQ(Run(0), RunOutcome::Written);
    std::filesystem::remove(user.File(".ECI"));
    ASSERT_EQ(Run(1), RunOutcome::Written);
    // Brace 4 had no can: it takes its listed section sizes.
    EXPECT_EQ(Read(".ECI"), "CN, 1  2  .025  .6 \r\nCN, 3  2  .015  .35 \r\nCN, 4  2  .01  .3 \r\n");
    EXPECT_TRUE(prompter.Log().empty());
}

// The element file the listing converts back to replaces the user's only
// after a copy of it is kept, and the run says where; never over a copy kept
// before.
TEST_F(ConversionRun, ConvertingBackKeepsTheUsersElementFile)
{
    KJoint().Write(user.model);
    Write(".ECI", kShortEci);
    ASSERT_EQ(Run(0), RunOutcome::Written);
    const std::string users = std::string("COM, cans checked by the client\r\n") + kShortEci;
    Write(".ECI", users);
    ASSERT_EQ(Run(1), RunOutcome::Written);
    EXPECT_EQ(Read(".BAK.ECI"), users);
    EXPECT_EQ(Read(".ECI"), "CN, 1  2  .025  .6 \r\nCN, 3  2  .015  .35 \r\nCN, 4  2  .01  .3 \r\n");
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0], user.File(".ECI") + " is written from the joint listing " +
                                          user.File(".ECN") + "; the file it replaces is kept as " +
                                          user.File(".BAK.ECI"));

    // Converted back again: its own output is not copied over the user's
    // file kept; a file the user changed again is kept beside it.
    const std::string generated = Read(".ECI");
    ASSERT_EQ(Run(1), RunOutcome::Written);
    EXPECT_EQ(Read(".BAK.ECI"), users);
    EXPECT_EQ(Read(".ECI"), generated);
    EXPECT_FALSE(std::filesystem::exists(user.File(".BAK2.ECI")));
    const std::string second = "COM, second check\r\n" + generated;
    Write(".ECI", second);
    ASSERT_EQ(Run(1), RunOutcome::Written);
    EXPECT_EQ(Read(".BAK.ECI"), users);
    EXPECT_EQ(Read(".BAK2.ECI"), second);
    EXPECT_EQ(Read(".ECI"), generated);
}

// The joint listing a user edited is kept before a second conversion replaces
// it, and the run says where; a listing the program wrote and nobody changed
// is replaced without a copy.
TEST_F(ConversionRun, ConvertingAgainKeepsTheListingTheUserEdited)
{
    KJoint().Write(user.model);
    Write(".ECI", kShortEci);
    ASSERT_EQ(Run(0), RunOutcome::Written);
    const std::string generated = Read(".ECN");
    ASSERT_EQ(Run(0), RunOutcome::Written);
    EXPECT_FALSE(std::filesystem::exists(user.File(".BAK.ECN")));
    EXPECT_TRUE(prompter.Messages().empty());

    std::string edited = generated;
    const std::size_t at = edited.find("0.60000");
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, 7, "0.61000");
    Write(".ECN", edited);
    ASSERT_EQ(Run(0), RunOutcome::Written);
    EXPECT_EQ(Read(".BAK.ECN"), edited);
    EXPECT_EQ(Read(".ECN"), generated);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0], user.File(".ECN") + " is written from the joint definitions " +
                                          user.File(".ECI") + "; the listing it replaces is kept as " +
                                          user.File(".BAK.ECN"));
    ASSERT_EQ(Run(0), RunOutcome::Written);
    EXPECT_FALSE(std::filesystem::exists(user.File(".BAK2.ECN")));
    EXPECT_EQ(Read(".BAK.ECN"), edited);
}

TEST_F(ConversionRun, RecordForm)
{
    JointStore s;
    s.ElementCount = 12;
    s.NodeCount = 5;
    jointconv::AllocateJointStore(s);
    s.ElemNode1[12] = 5;
    s.ElemNode2[12] = 3;
    s.JointCanData(12, 1) = 0.5f;
    s.JointCanData(12, 3) = 10.0f;
    s.ElemNode1[7] = 1;
    s.ElemNode2[7] = 2;
    s.JointCanData(7, 2) = -0.25f;  // a sign takes the blank's place
    s.JointCanData(7, 4) = 1.5e7f;
    EXPECT_EQ(jointconv::ElementDefnText(s), "CN, 7  2 -.25  1.5E+07 \r\nCN, 12  5  .5  10 \r\n");
}

TEST_F(ConversionRun, ChangedChordGivesOneWarningAndNoCanData)
{
    KJoint().Write(user.model);
    // A listing written for another model: the chord of node 2 was element 2
    // there, and one of the braces differs too.
    Write(".ECN",
          "\r\n*\r\n\r\nTubular\r\n\r\nKestrav\r\n\r\n***\r\n\r\nFile:job\r\n*** \r\n 2 \r\nNode\r\n\r\n"
          " 2       2                    0.60000    0.02500   D\r\n"
          " 0          1  3    1                                 0.35000    0.01500\r\n"
          " 5       4                    0.40000    0.01200   D\r\n"
          " 0          0 \r\n");
    ASSERT_EQ(Run(1), RunOutcome::Written);
    ASSERT_EQ(prompter.Log().size(), 1u);
    EXPECT_EQ(prompter.Log()[0].text, "Chord Element 2 on Node 2 has changed\nMember sizes will be used");
    EXPECT_EQ(prompter.Log()[0].title, "Joint Data ");
    // Node 5 is unchanged (element 4's end 2); node 2 contributes nothing.
    EXPECT_EQ(Read(".ECI"), "CN, 4  5  .012  .4 \r\n");
}

TEST_F(ConversionRun, ChangedBraceGivesTheBraceWarning)
{
    KJoint().Write(user.model);
    Write(".ECN",
          "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n 1 \r\n\r\n\r\n"
          " 2       1                    0.60000    0.02500   D\r\n"
          " 0          1  3    4                                 0.35000    0.01500\r\n");
    // Nothing is left to write: the user's element file stays, and the run
    // says why (an empty file in its place would hold no CN record).
    Write(".ECI", kShortEci);
    ASSERT_EQ(Run(1), RunOutcome::NothingWritten);
    ASSERT_EQ(prompter.Messages().size(), 2u);
    EXPECT_EQ(prompter.Messages()[0], "Brace Element 4 on Node 2 has changed\nMember sizes will be used");
    EXPECT_EQ(prompter.Messages()[1], "No can data of " + user.File(".ECN") +
                                          " applies to the model (a joint whose chord or braces have changed "
                                          "gives none): " +
                                          user.File(".ECI") +
                                          " is not written; the one there is kept as it was");
    EXPECT_EQ(Read(".ECI"), kShortEci);
    EXPECT_FALSE(std::filesystem::exists(user.File(".BAK.ECI")));
}

TEST_F(ConversionRun, ZeroSizesWriteNothingForThatEnd)
{
    KJoint().Write(user.model);
    Write(".ECN",
          "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n 1 \r\n\r\n\r\n"
          " 2       1                    0.00000    0.00000   D\r\n"
          " 0          1  3    3                                 0.35000    0.01500\r\n");
    ASSERT_EQ(Run(1), RunOutcome::Written);
    EXPECT_EQ(Read(".ECI"), "CN, 3  2  .015  .35 \r\n");
}

TEST(ConversionFailures, MessageAndNothingWritten)
{
    struct Case {
        const char* what;
        int mode;
        std::function<void(const jointtest::UserSetup&)> prepare;
        std::string text;
        bool namesModel;
        std::string cause = {};  // named in the line under the text
    };
    auto write = [](const jointtest::UserSetup& u, const std::string& ext, const std::string& text) {
        jointtest::TubeModel::Save(u.File(ext), text);
    };
    const std::string notFound = "Definition Data not Found";
    auto dataError = [](int code) {
        return " E " + std::to_string(code) + " L 0 Unidentifiable Model/Data Error - Check Model & Re-Run";
    };
    const std::string header = "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
    const Case cases[] = {
        {"no MODEL.NAM", 0, [](const auto& u) { std::filesystem::remove(u.user / "MODEL.NAM"); }, notFound,
         false, "MODEL.NAM does not exist"},
        {"no .ECI", 0, [](const auto& u) { std::filesystem::remove(u.File(".ECI")); }, notFound, true,
         ".ECI does not exist"},
        {"no .ECN", 1, [](const auto& u) { std::filesystem::remove(u.File(".ECN")); }, notFound, true,
         ".ECN does not exist"},
        {"no .XSZ", 0, [](const auto& u) { std::filesystem::remove(u.File(".XSZ")); }, notFound, true,
         ".XSZ does not exist"},
        {"listing shorter than its counts", 1,
         [&](const auto& u) {
             write(u, ".ECN", header + " 2 \r\n\r\n\r\n 2       1       0.6  0.025   D\r\n 0   0 \r\n");
         },
         dataError(62), true},
        {"element beyond the store", 0, [&](const auto& u) { write(u, ".ECI", "CN, 9  2  .1  .5 \r\n"); },
         dataError(9), true},
        {"slot beyond 15", 1,
         [&](const auto& u) {
             write(u, ".ECN", header + " 1 \r\n\r\n\r\n 2  1  .6  .025   D\r\n 0  1  16  3  .35  .015\r\n");
         },
         dataError(9), true},
        {"label beyond 16 bits", 0, [&](const auto& u) { write(u, ".ECI", "CN, 40000  2  .1  .5 \r\n"); },
         dataError(6), true},
        {"a size that is no number", 0, [&](const auto& u) { write(u, ".ECI", "CN, 1  2  wall  .5 \r\n"); },
         dataError(13), true},
        {"an empty .ECI", 0, [&](const auto& u) { write(u, ".ECI", ""); }, dataError(62), true,
         ".ECI holds no CN record"},
        {"a binary .ECI", 0,
         [&](const auto& u) {
             std::string bytes;
             for (int i = 0; i < 1024; ++i) {
                 bytes += char(128 + i % 128);
             }
             write(u, ".ECI", bytes);
         },
         dataError(62), true, ".ECI holds no CN record"},
        {"a CN record of zeros", 0, [&](const auto& u) { write(u, ".ECI", "CN, 0  0  0  0 \r\n"); },
         dataError(9), true, "a CN record names element 0"},
        {"a can at a node its element does not reach", 0,
         [&](const auto& u) { write(u, ".ECI", "CN, 1  5  .1  .5 \r\n"); }, dataError(13), true,
         "the CN record of element 1 names node 5, which is no end of that element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jointtest::UserSetup u;
        KJoint().Write(u.model);
        // The files the run would write are there from before; a failed run
        // leaves them as they were.
        write(u, ".ECI", kShortEci);
        write(u, ".ECN", "old listing\r\n");
        c.prepare(u);
        const std::string eciBefore = testing_support::TempFolder::Read(u.File(".ECI"));
        const std::string ecnBefore = testing_support::TempFolder::Read(u.File(".ECN"));

        common::ScriptedPrompter prompter;
        jointconv::RunEnvironment env;
        env.userSettingsFile = u.settings;
        env.prompter = &prompter;
        EXPECT_EQ(jointconv::RunJointConversion(c.mode, env), RunOutcome::Failed);
        ASSERT_EQ(prompter.Log().size(), 1u);
        // The program's own message, and under it the cause.
        const std::string& text = prompter.Log()[0].text;
        EXPECT_EQ(text.substr(0, text.find('\n')), c.text);
        ASSERT_NE(text.find('\n'), std::string::npos);
        EXPECT_NE(text.find(c.cause, text.find('\n')), std::string::npos) << text;
        EXPECT_EQ(prompter.Log()[0].title, c.namesModel ? "Joint Data " + u.model : "Joint Data ");
        EXPECT_EQ(testing_support::TempFolder::Read(u.File(".ECI")), eciBefore);
        EXPECT_EQ(testing_support::TempFolder::Read(u.File(".ECN")), ecnBefore);
    }
}

TEST(ConversionFailures, SixteenthTubeAtANode)
{
    jointtest::UserSetup u;
    jointtest::TubeModel m;
    const int hub = m.Node(0, 0, 0);
    const int g = m.Geom(0.5f, 0.02f);
    for (int k = 0; k < 16; ++k) {
        m.Add(hub, m.Node(float(k + 1), 1.0f, float(k)), g);
    }
    m.Write(u.model);
    jointtest::TubeModel::Save(u.File(".ECI"), "CN, 1  1  .03  .7 \r\n");
    common::ScriptedPrompter prompter;
    jointconv::RunEnvironment env;
    env.userSettingsFile = u.settings;
    env.prompter = &prompter;
    EXPECT_EQ(jointconv::RunJointConversion(0, env), RunOutcome::Failed);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(
        prompter.Messages()[0].rfind(" E 9 L 0 Unidentifiable Model/Data Error - Check Model & Re-Run\n", 0),
        0u)
        << prompter.Messages()[0];
    EXPECT_FALSE(std::filesystem::exists(u.File(".ECN")));
}

}  // namespace

namespace {

// A size that fills or overflows its 11 characters keeps one blank before
// it, so that two sizes never run together in the listing.
TEST(JointListing, SizeFields)
{
    const std::pair<float, const char*> cases[] = {
        {0.5f, "    0.50000"},        {-9999.0f, " -9999.00000"},
        {99999.0f, " 99999.00000"},  // a full field too
        {123456.7f, " 123456.70000"}, {-12345.0f, " -12345.00000"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(jointconv::SizeField(value), text) << value;
    }
}

}  // namespace
