#include "app/loads/load_maintenance.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/loads/batch_merge.h"
#include "common/text.h"
#include "load_fixture.h"
#include "tests/common/refused_fields.h"

namespace {

namespace fs = std::filesystem;
using loads_test::LoadFixture;

TEST(MergeCommandLine, FieldsCountOnlyWhenASlashEndsThem)
{
    struct Case {
        const char* line;
        const char* comb;
        const char* target;
        const char* desc;
    } cases[] = {
        {"L/3/12/Dead plus wind/", "3", "12", "Dead plus wind"},
        {"L/3/12/Dead plus wind", "3", "12", ""},
        {"l/2/5//", "2", "5", ""},
        {"Lxyz/ 3/ 12 /  Storm envelope /extra/", "3", "12 ", "Storm envelope "},
        {"L", "", "", ""},
    };
    for (const auto& c : cases) {
        const auto cmd = loads::SplitMergeCommandLine(c.line);
        EXPECT_EQ(cmd.Combination, c.comb) << c.line;
        EXPECT_EQ(cmd.TargetCase, c.target) << c.line;
        EXPECT_EQ(cmd.Description, c.desc) << c.line;
    }
}

class BatchMergeTest : public LoadFixture {
protected:
    BatchMergeTest()
    {
        WriteLines(".L1", {"REFORMAT", "LCASE,1", "LDESC,Dead", "ACCEL,0,-9.81,0", "NF,2,0,-10,0,0,0,0,0",
                           "UDL,2,0,-2,0,1", "END OF FILE"});
        WriteLines(".L2",
                   {"LCASE,2", "LDESC,Wind", "NF,3,4,0,0,0,0,0,0", "EP,4,1,2.5,1,0,0,0,0,0", "END OF FILE"});
        WriteLines(".C3", {" 2 ", "1              1.5", "2              .5", "Dead plus wind"});
        WriteLines(".C4", {" 2 ", "1              1", "9              1", "Needs case 9"});
        WriteLines(".C8", {" 0 ", "Nothing yet"});
        // Nothing of the model's own load tables is dimensioned before the run.
        store.EraseLoadTables();
        store.ElemLength[4] = 0;  // lengths come from the nodes
    }
};

TEST_F(BatchMergeTest, WritesTheMergedCaseAndItsIndexRecord)
{
    const auto out = loads::RunBatchMerge(store, session, "L/3/6/Dead plus wind/");
    EXPECT_EQ(out.ExitStatus, 0);
    EXPECT_TRUE(out.Messages.empty());
    EXPECT_EQ(Read(File(".L6")),
              "REFORMAT\r\n"
              "MODEL,frame\r\n"
              "TITLE,Test frame\r\n"
              "LCASE,6\r\n"
              "LDESC,Dead plus wind\r\n"
              "LDATE,25/03/2004\r\n"
              "LTIME,14:05:09\r\n"
              "ACCEL,0,-14.715,0\r\n"
              "NF,2,0,-15,0,0,0,0,0\r\n"
              "NF,3,2,0,0,0,0,0,0\r\n"
              "EP,4,1,2.5,0.5,0,0,0,0,0\r\n"
              "UDL,2,0,-3,0,1\r\n"
              "END OF FILE\r\n");
    const auto rec = loads::ReadNamedSet(store.ModelPath, ".NSL", 6);
    EXPECT_TRUE(rec.InUse());
    EXPECT_EQ(common::RTrim(rec.Description), "Dead plus wind");
    EXPECT_EQ(rec.DateTime, "25/03/2004 14:05:09 ");
    EXPECT_FLOAT_EQ(store.ElemLength[4], 5);

    // Without a description the case is named after the combination.
    EXPECT_EQ(loads::RunBatchMerge(store, session, "L/3/7/").ExitStatus, 0);
    EXPECT_EQ(common::RTrim(loads::ReadNamedSet(store.ModelPath, ".NSL", 7).Description),
              "Merged Load Case from Combination 3");
}

TEST_F(BatchMergeTest, MissingCombinationOrCaseFailsAndLeavesTheTargetAlone)
{
    WriteLines(".L6", {"LCASE,6", "LDESC,Keep me", "NF,2,1,0,0,0,0,0,0", "END OF FILE"});
    const std::string before = Read(File(".L6"));
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"L/5/6/x/", "Combination DOES not Exist"},
        {"L/4/6/x/", "Load Case 9 DOES not Exist"},
        {"L/8/6/x/", "Combination 8 holds no Load Cases"},
        {"L/3x/6/x/", "Combination number \"3x\" is not a whole number from 0 to 10"},
        {"L/3/60/x/", "Load case number \"60\" is not a whole number from 1 to 10"},
        {"L/3/0/x/", "Load case number \"0\" is not a whole number from 1 to 10"},
        {"L/3/", "Load case number \"\" is not a whole number from 1 to 10"},
    };
    for (const auto& c : cases) {
        const auto out = loads::RunBatchMerge(store, session, c.line);
        EXPECT_NE(out.ExitStatus, 0) << c.line;
        ASSERT_FALSE(out.Messages.empty()) << c.line;
        EXPECT_EQ(out.Messages.front(), c.message) << c.line;
    }
    EXPECT_EQ(Read(File(".L6")), before);
    EXPECT_FALSE(fs::exists(File(".BAK.L6")));
    EXPECT_FALSE(fs::exists(File(".NSL")));
}

// A wave-load or motion case takes its loads from files of its own number:
// merged into itself it keeps its SCASE marker (else the preparation would
// take it for an empty general case); merged with other cases or into
// another number it is refused before anything is written.
TEST_F(BatchMergeTest, WaveAndMotionCasesKeepTheirMarkerOrAreRefused)
{
    WriteLines(".L5", {"REFORMAT", "LCASE,5", "LDESC,Waves", "SCASE,WLOAD 100 year", "END OF FILE"});
    WriteLines(".L9", {"LCASE,9", "LDESC,Motions", "SCASE,MOTION", "END OF FILE"});
    WriteLines(".C5", {" 1 ", "5              1", "Waves"});
    WriteLines(".C9", {" 1 ", "9              1", "Motions"});
    WriteLines(".C10", {" 2 ", "1              1", "5              1", "Dead and waves"});
    // The files the wave and motion programs made for the cases stay with
    // them; the system's own results of the cases go.
    for (const char* name : {".W5", ".WN5", ".25", ".W9", ".29", ".19", ".#9", ".R5", ".R9"}) {
        WriteLines(name, {"made before"});
    }
    for (const char* line : {"L/5/5/Waves/", "L/9/9/Motions/"}) {
        const auto out = loads::RunBatchMerge(store, session, line);
        EXPECT_EQ(out.ExitStatus, 0) << line;
    }
    for (const char* name : {".W5", ".WN5", ".25", ".W9", ".29", ".19", ".#9"}) {
        EXPECT_TRUE(fs::exists(File(name))) << name;
    }
    EXPECT_FALSE(fs::exists(File(".R5")));
    EXPECT_FALSE(fs::exists(File(".R9")));
    EXPECT_NE(Read(File(".L5")).find("\r\nSCASE,WLOAD 100 year\r\n"), std::string::npos) << Read(File(".L5"));
    EXPECT_NE(Read(File(".L9")).find("\r\nSCASE,MOTION\r\n"), std::string::npos) << Read(File(".L9"));

    WriteLines(".L6", {"LCASE,6", "LDESC,Keep me", "NF,2,1,0,0,0,0,0,0", "END OF FILE"});
    const std::string before = Read(File(".L6"));
    const std::string five = Read(File(".L5"));
    for (const char* line : {"L/5/6/x/", "L/10/6/x/", "L/10/5/x/"}) {
        const auto out = loads::RunBatchMerge(store, session, line);
        EXPECT_NE(out.ExitStatus, 0) << line;
        ASSERT_FALSE(out.Messages.empty()) << line;
        EXPECT_EQ(out.Messages.front(),
                  "Load Case 5 is a wave-load case (SCASE,WLOAD 100 year): its loads lie in files of its own "
                  "number and cannot be merged with other cases or into another case")
            << line;
    }
    EXPECT_EQ(Read(File(".L6")), before);
    EXPECT_EQ(Read(File(".L5")), five);
}

class RenumberTest : public LoadFixture {
protected:
    RenumberTest()
    {
        loads::NamedSetRecord used = loads::FreeNamedSet();
        used.Flags[1] = 1;
        loads::WriteNamedSet(store.ModelPath, ".NSL", 2, used);
        loads::WriteNamedSet(store.ModelPath, ".NSL", 4, used);  // listed, but its file is gone
        // Written by another program in lower case: found, and rewritten in
        // the canonical spelling.
        WriteLines(".l2",
                   {"LCASE,2", "  ND,5,0,0,1,0,0,0  ", "nf,5,1,0,0,0,0,0,0", "NT,5, 20", "EP,5,1,1,0,-1",
                    "NF,6,1", "NF,40000,1", "COM, node 5 is the crown", "END OF FILE"});
        WriteLines(".L3", {"ND,5,0,0,1,0,0,0"});  // not in the index
        map.Resize(0, 6);
        for (int i = 1; i <= 6; ++i) {
            map[i] = std::int16_t(i);
        }
        map[5] = 12;
        map[6] = 0;  // deleted
    }
    common::Array1<std::int16_t> map;
};

TEST_F(RenumberTest, NodeMapChangesNodeRecordsOnly)
{
    EXPECT_TRUE(loads::RenumberLoadFiles(store, 2, map).empty());
    EXPECT_EQ(Read(File(".L2")),
              "LCASE,2\r\n"
              "ND,12,0,0,1,0,0,0\r\n"
              "nf,12,1,0,0,0,0,0,0\r\n"
              "NT,12, 20\r\n"
              "EP,5,1,1,0,-1\r\n"
              "NF,40000,1\r\n"
              "COM, node 5 is the crown\r\n"
              "END OF FILE\r\n");
    // The file under another spelling is not the one written: it stays.
    EXPECT_TRUE(fs::exists(File(".l2")));
    EXPECT_EQ(Read(File(".L3")), "ND,5,0,0,1,0,0,0\r\n");

    EXPECT_TRUE(loads::RenumberLoadFiles(store, 1, map).empty());
    EXPECT_NE(Read(File(".L2")).find("EP,12,1,1,0,-1\r\n"), std::string::npos);
    EXPECT_NE(Read(File(".L2")).find("ND,12,0,0,1"), std::string::npos);
    EXPECT_THROW(loads::RenumberLoadFiles(store, 4, map), std::invalid_argument);
}

// The loads on many freed nodes come from one reading of each case: each
// node gets what it alone deleted would name, a node twice gets it twice, a
// label no case names gets nothing, and 0 names nothing.
TEST_F(RenumberTest, NodeLoadsOfManyNodesAreEachNodesOwn)
{
    const std::vector<std::int16_t> nodes = {5, 0, 6, 7, 5};
    const std::vector<std::vector<std::string>> each = loads::NodeLoadsNotCarried(store, nodes);
    ASSERT_EQ(each.size(), nodes.size());
    const std::size_t expected[] = {3, 0, 1, 0, 3};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        loads::LabelCarry one;
        if (nodes[i] != 0) {
            one.deletedNodes.push_back(nodes[i]);
        }
        EXPECT_EQ(each[i], loads::LoadsNotCarried(store, one)) << nodes[i];
        EXPECT_EQ(each[i].size(), expected[i]) << nodes[i];
    }
    EXPECT_NE(each[0][1].find("nf,5,1,0,0,0,0,0,0"), std::string::npos);
    EXPECT_NE(each[2][0].find("NF,6,1"), std::string::npos);
}

// Every kind of load record against every edit that takes a label away: a
// deleted node or element drops the record, a merged one moves it to the
// item kept, a member sub-meshed into pieces (0-2, 2-3, 3-5 of its 5 m)
// hands each load to the pieces that hold it, a plate's or solid's face
// pressure goes to the pieces on the loaded surface, edge or face at the
// pressures there, a compaction of the couples (2 removed, 3 and 4 down one)
// moves the couple records, and what cannot be carried is dropped.
TEST(CarryLoadLine, EveryRecordAgainstEveryEdit)
{
    loads::LabelCarry carry;
    carry.deletedNodes = {4};
    carry.deletedElements = {3};
    carry.mergedNodes = {{6, 2}};
    carry.mergedElements = {{9, 8}};
    shell::ElementReplacement member;
    member.parent = 1;
    member.kind = shell::ReplacedKind::Line;
    member.length = 5;
    member.pieces = {{11, 0, 2}, {12, 2, 3}, {13, 3, 5}};
    // A four-node shell halved across xi, and a hexahedron halved across zeta:
    // the pieces' nodes in the parent's natural coordinates.
    const auto piece = [](std::int16_t label, std::int16_t type, std::vector<std::array<float, 3>> natural) {
        shell::ElementPiece p;
        p.label = label;
        p.type = type;
        p.natural = std::move(natural);
        return p;
    };
    const auto hexPiece = [&piece](std::int16_t label, float lo, float hi) {
        return piece(label, 70,
                     {{-1, -1, lo},
                      {1, -1, lo},
                      {1, 1, lo},
                      {-1, 1, lo},
                      {-1, -1, hi},
                      {1, -1, hi},
                      {1, 1, hi},
                      {-1, 1, hi}});
    };
    shell::ElementReplacement plate;
    plate.parent = 5;
    plate.kind = shell::ReplacedKind::Surface;
    plate.parentType = 50;
    plate.parentNodes = 4;
    plate.pieces = {piece(21, 50, {{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-1, 1, 0}}),
                    piece(22, 50, {{0, -1, 0}, {1, -1, 0}, {1, 1, 0}, {0, 1, 0}})};
    shell::ElementReplacement solid;
    solid.parent = 7;
    solid.kind = shell::ReplacedKind::Solid;
    solid.parentType = 70;
    solid.parentNodes = 8;
    solid.pieces = {hexPiece(31, -1, 0), hexPiece(32, 0, 1)};
    carry.replaced = {member, plate, solid};
    carry.couples = {0, 1, 0, 2, 3};

    struct Case {
        const char* line;
        std::vector<std::string> after;  // empty: dropped
    } cases[] = {
        {"NF,4,1000,0,0,0,0,0,0", {}},
        {"nd,4,0,0,1", {}},
        {"NT,6, 20", {"NT,2, 20"}},
        {"NF,5,1000", {"NF,5,1000"}},
        {"UDL,3,0,-3000,0,1", {}},
        {"UDL,9,0,-3000,0,1", {"UDL,8,0,-3000,0,1"}},
        {"UDL,1,0,-15000,0,1", {"UDL,11,0,-15000,0,1", "UDL,12,0,-15000,0,1", "UDL,13,0,-15000,0,1"}},
        // A full-length distributed load (end 0) rising from 0 to 5.
        {"ED,1,2,0,0,0,0,0,5,0,0",
         {"ED,11,2,0,2,0,0,0,2,0,0", "ED,12,2,0,1,0,0,2,3,0,0", "ED,13,2,0,2,0,0,3,5,0,0"}},
        // A partial one over 1-2.5 m: the first two pieces.
        {"ED,1,1,1,2.5,-4,-4,0,0,0,0", {"ED,11,1,1,2,-4,-4,0,0,0,0", "ED,12,1,0,.5,-4,-4,0,0,0,0"}},
        {"EP,1,1,4,0,-10000,0,0,0,0", {"EP,13,1,1,0,-10000,0,0,0,0"}},
        {"EP,1,1,2.5,0,-10000", {"EP,12,1,.5,0,-10000"}},
        {"TEPR,1,30,0,0", {"TEPR,11,30,0,0", "TEPR,12,30,0,0", "TEPR,13,30,0,0"}},
        {"FP,5,1,1,-2000,-2000,-2000,-2000",
         {"FP,21,1,1,-2000,-2000,-2000,-2000", "FP,22,1,1,-2000,-2000,-2000,-2000"}},
        {"FP,5,1,1,-2000", {"FP,21,1,1,-2000", "FP,22,1,1,-2000"}},
        // As the merge and Save Loads write it: a corner at 0 takes point 1's
        // pressure, as the preparation reads it.
        {"FP,5,1,1,-1000,0,0,0", {"FP,21,1,1,-1000,0,0,0", "FP,22,1,1,-1000,0,0,0"}},
        // An uneven pressure: each half takes the parent's at its corners.
        {"FP,5,1,1,-1000,0,-2000,0",
         {"FP,21,1,1,-1000,-1000,-1500,-1000", "FP,22,1,1,-1000,-1000,-2000,-1500"}},
        {"FP,5,1,1,0,-1000,-1000,-1000",
         {"FP,21,1,1,0,-500,-1000,-1000", "FP,22,1,1,-500,-1000,-1000,-1000"}},
        {"FP,5,1,1,-1000,-2000,-2000,-1000",
         {"FP,21,1,1,-1000,-1500,-1500,-1000", "FP,22,1,1,-1500,-2000,-2000,-1500"}},
        // A corner where the pressure falls to 0 is not written 0, which
        // would read as point 1's pressure.
        {"FP,5,2,,1000,-1000,-1000,1000", {"FP,21,2,1,1000,1E-30,1E-30,1000", "FP,22,2,1,0,-1000,-1000,0"}},
        // Edges: only the piece on the loaded edge takes it, on its own edge.
        {"FP,5,4,1,-100,-300", {"FP,22,4,1,-100,-300"}},
        {"FP,5,6,1,-500", {"FP,21,6,1,-500"}},
        {"UDL,5,0,-1000,0,1", {}},
        // A solid's face: the pieces on that face, at their corners.
        {"FP,7,2,1,-500", {"FP,32,2,1,-500"}},
        {"FP,7,1,1,-100,-200,-300,-400", {"FP,31,1,1,-100,-200,-300,-400"}},
        {"FP,7,3,1,-100,-200,-300,-400", {"FP,31,3,1,-100,-200,-250,-250", "FP,32,3,1,-250,-250,-300,-400"}},
        {"TEPR,7,30", {"TEPR,31,30", "TEPR,32,30"}},
        {"COM, element 3 carries the roof", {"COM, element 3 carries the roof"}},
        {"LCASE,1", {"LCASE,1"}},
        {"ED,40000,1", {"ED,40000,1"}},
        {"CDISP,3, 1, .5", {"CDISP,2, 1, .5"}},
        {"cfact,4,2", {"cfact,3,2"}},
        {"CFACT,2, 3", {}},
        {"CDISP,1, 6, 2", {"CDISP,1, 6, 2"}},
        {"CFACT,7, 1", {"CFACT,7, 1"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> dropped;
        const std::vector<std::string> after = loads::CarryLoadLine(c.line, carry, dropped);
        EXPECT_EQ(after, c.after) << c.line;
        EXPECT_EQ(dropped.size(), c.after.empty() ? 1u : 0u) << c.line;
    }
}

// A member load that lies partly or wholly off its 5 m member (as a node
// move leaves it) when the member is divided (0-2, 2-3, 3-5) or merged into
// another on the same nodes: what lies on it goes to the pieces, and what
// lay off it is named, never cut away unsaid; a point load the merged
// member takes whole stays as written, for the analysis to refuse.
TEST(CarryLoadLine, WhatLiesOffTheMemberIsNamed)
{
    shell::ElementReplacement divided;
    divided.parent = 1;
    divided.kind = shell::ReplacedKind::Line;
    divided.length = 5;
    divided.pieces = {{11, 0, 2}, {12, 2, 3}, {13, 3, 5}};
    shell::ElementReplacement merged = divided;
    merged.parent = 9;
    merged.pieces = {{8, 0, 5}};
    loads::LabelCarry carry;
    carry.replaced = {divided};
    carry.mergedElements = {{9, 8}};
    carry.mergedOnto = {merged};
    constexpr const char* kPartOff = " (its part off its member)";
    struct Case {
        const char* line;
        std::vector<std::string> after;
        const char* named = "";  // after the line in what is named; null: nothing
    } cases[] = {
        {"EP,1,1,6,0,-3000,0,0,0,0", {}},
        {"ED,1,1,4,6,0,0,-20,-40,0,0", {"ED,13,1,1,2,0,0,-20,-30,0,0"}, kPartOff},
        {"ED,1,1,5.5,6,0,0,-20,-40,0,0", {}},
        {"ED,9,1,4,6,0,0,-20,-40,0,0", {"ED,8,1,4,5,0,0,-20,-30,0,0"}, kPartOff},
        {"EP,9,1,6,0,-3000,0,0,0,0", {"EP,8,1,6,0,-3000,0,0,0,0"}, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<std::string> dropped;
        EXPECT_EQ(loads::CarryLoadLine(c.line, carry, dropped), c.after) << c.line;
        const std::vector<std::string> named = c.named == nullptr
                                                   ? std::vector<std::string>{}
                                                   : std::vector<std::string>{c.line + std::string(c.named)};
        EXPECT_EQ(dropped, named) << c.line;
    }
}

// A line the case's reader refuses is left as written by every edit that
// carries loads, for that reader to name when the case is read: a typo in its
// label is not read as the label it starts with (moved, dropped or written
// clean), nor one in a value as the number it starts with.
TEST_F(RenumberTest, ALineTheReaderRefusesIsLeftAsWritten)
{
    loads::LabelCarry carry;
    carry.deletedNodes = {3};
    carry.mergedNodes = {{6, 2}};
    shell::ElementReplacement member;
    member.parent = 1;
    member.kind = shell::ReplacedKind::Line;
    member.length = 5;
    member.pieces = {{11, 0, 2}, {12, 2, 5}};
    carry.replaced = {member};
    std::vector<std::string> lines, renumbered;
    for (const testing_support::RefusedField& f : testing_support::kRefusedFields) {
        const std::string text = f.text;
        for (const std::string& line : {"NT," + text + ", 20", "NF,6," + text + ",0", "TEPR,1," + text}) {
            std::vector<std::string> dropped;
            const bool taken = f.onlyAsLabel && line.rfind("NT", 0) != 0;
            const std::vector<std::string> after = loads::CarryLoadLine(line, carry, dropped);
            if (taken) {
                EXPECT_EQ(after.size(), line[0] == 'T' ? 2u : 1u) << line;
                EXPECT_NE(after.front(), line) << line;
            } else {
                EXPECT_EQ(after, std::vector<std::string>{line});
            }
            EXPECT_TRUE(dropped.empty()) << line;
        }
        lines.push_back("NF," + text + ",1");
        lines.push_back("ND,5," + text + ",0");
        renumbered.push_back(lines[lines.size() - 2]);
        // A fraction where a value stands is taken: that line is renumbered.
        renumbered.push_back(f.onlyAsLabel ? "ND,12," + text + ",0" : lines.back());
    }
    // Renumbering: node 3 keeps its label, 5 becomes 12 and 6 goes.
    map[3] = 3;
    std::string written, want;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        written += lines[i] + "\r\n";
        want += renumbered[i] + "\r\n";
    }
    fs::remove(File(".l2"));
    folder.Write("frame.L2", written);
    std::vector<std::string> dropped;
    EXPECT_TRUE(loads::RenumberLoadFiles(store, 2, map, &dropped).empty());
    EXPECT_TRUE(dropped.empty());
    EXPECT_EQ(Read(File(".L2")), want);
}

TEST_F(RenumberTest, ALabelTheMapTakesAwayDropsItsRecordAndNamesIt)
{
    std::vector<std::string> dropped;
    EXPECT_TRUE(loads::RenumberLoadFiles(store, 2, map, &dropped).empty());
    // Nothing lands on label 0, nor on a node that later takes label 6.
    EXPECT_EQ(Read(File(".L2")).find("NF,0"), std::string::npos);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_NE(dropped[0].find(".L2: NF,6,1"), std::string::npos) << dropped[0];
}

}  // namespace
