/*
 * Checks the definition text written from a model store, from the number formats up to whole
 * files. The standard layout writes the records in a fixed order after the header. With
 * KeepMdlLayout set, the old lines passed to the writer are refreshed in place, and items they do
 * not name follow after an amendments comment line; the rewrite fixture splits the output at that
 * line. One test reads a written record back through the interpreter, and the last covers the
 * separate regions file.
 */
#include "app/model/language/mdl_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/model/language/mdl_interpreter.h"
#include "app/model/language/mdl_rewrite.h"
#include "app/model/store/element_offsets.h"
#include "common/prompter.h"
#include "tests/model/save_support.h"

namespace {

using model::MdlFloat;

// Splits at CR LF and drops the separators. A text that ends in CR LF gives no empty last entry,
// so back() is the last written line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        out.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

// Compares whole lines, so blanks inside a record and the number of its fields count too.
bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// rfind with start 0 can only match at the beginning of a line. A prefix such as "N,1," needs its
// closing comma, or it would also count nodes 10 and above.
std::size_t Count(const std::vector<std::string>& lines, const std::string& prefix)
{
    return std::size_t(std::count_if(lines.begin(), lines.end(),
                                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST(MdlNumberStyles, Table)
{
    struct Case {
        float x;
        const char* list;
    };
    // The zero before the decimal point is dropped. Seven digits are tried first: .3333333 already
    // gives back its own float, whereas 1.0f / 3 needs the eighth digit.
    const Case cases[] = {
        {0.0f, "0"},
        {3.0f, "3"},
        {-2.5f, "-2.5"},
        {0.5f, ".5"},
        {0.1f, ".1"},
        {2.05e11f, "2.05E+11"},
        {1.1e-5f, "1.1E-05"},
        {1e7f, "1E+07"},
        {0.3333333f, ".3333333"},
        // Seven digits would read back as another float: more are written.
        {1.0f / 3, ".33333334"},
        {12345.6789f, "12345.679"},
        {1234567.8f, "1234567.8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MdlFloat(c.x), c.list) << c.x;
    }
    // MdlSigned puts a blank where a minus would stand, and MdlPrinted adds a blank after the
    // number as well. Records use both these styles and the plain list, which is why the wanted
    // lines below differ in their blanks.
    EXPECT_EQ(model::MdlSigned(2.0f), " 2");
    EXPECT_EQ(model::MdlSigned(-2.0f), "-2");
    EXPECT_EQ(model::MdlSigned(std::int32_t(0)), " 0");
    EXPECT_EQ(model::MdlPrinted(5), " 5 ");
    EXPECT_EQ(model::MdlPrinted(-5), "-5 ");
    EXPECT_EQ(model::MdlList({std::int32_t(4), 1.5f, std::int32_t(-2)}), "4,1.5,-2");
}

TEST(MdlNumberStyles, EveryFloatReadsBack)
{
    // The comparison is exact on purpose: a value that came back one bit off would change the
    // model on each save and reload.
    for (float x : {1e-30f, 3.4e38f, 123456.79f, 0.1f + 0.2f, 9.999999e-5f, 7.0000005f}) {
        EXPECT_EQ(std::stof(MdlFloat(x)), x) << MdlFloat(x);
    }
}

class MdlWriterTest : public save_support::StoreFixture {
protected:
    std::string Write(const std::vector<std::string>& old = {})
    {
        // The fixed time keeps the time stamp in the amendments line predictable.
        return model::WriteModelDefinition(store, old, save_support::FixedTime(), {});
    }
};

TEST_F(MdlWriterTest, EmptyModelHasTheHeaderAndTheEnd)
{
    store.ModelTitle = "Rack";
    store.ModelUnits = store.ModelBy = store.ModelRef = store.ModelDesc = "";
    store.SaveDate = "05/03/2024";
    EXPECT_EQ(Write(),
              "REFORMAT\r\nKestrav VERSION Rev  8 - 10 - 140\r\nNAME,frame\r\nTITLE,Rack\r\nUNIT,\r\n"
              "DATE,05/03/2024\r\nTIME,\r\nBY,\r\nREF,\r\nDESC,\r\nEND OF DATA\r\n");
    // With the layout kept, the REFORMAT line is left out, so the version line moves up to index
    // 0. UDEF then stands at index 4, directly after UNIT.
    store.KeepMdlLayout = 1;
    store.InchUnits = 1;
    const auto lines = Lines(Write());
    EXPECT_EQ(lines[0], "Kestrav VERSION Rev  8 - 10 - 140");
    EXPECT_EQ(lines[4], "UDEF, 1 ");
    EXPECT_EQ(lines.back(), "END OF DATA");
    EXPECT_TRUE(Has(lines, "COM, -------------------------  Model Amendments  05/03/2024  14:07:09"));
}

TEST_F(MdlWriterTest, StandardRecords)
{
    Node(1, 0, 0, 0);
    Node(2, 2.5f, 0, 0);
    Node(3, 0, 3, 0);
    Node(4, 2.5f, 3, 0);
    store.NodeDefined[4] = 4;
    Line(1, 1, 2, 1, 1);
    store.ElemRot[1] = 90;
    store.ElemTaper[1] = -2;
    store.BeamType[1] = 2;
    store.ElemBendRadius[1] = 0.75f;
    // Type 50 is written as an S record with its own node list and not as an E record. Labels 2 to
    // 4 stay empty.
    store.ElemType[5] = 50;
    store.ElemNodeCount[5] = 4;
    for (int k = 1; k <= 4; ++k) {
        store.ElemNodes(k, 5) = std::int16_t(k);
    }
    store.ElemGeom[5] = 2;
    store.ElemMat[5] = 1;
    store.ElemRelZ[5] = 3;
    store.ElemF14[5] = 0.5f;
    // ElementCount is the highest label and not the number of elements: two are defined, but the
    // count has to reach 5 for the second to be written.
    store.ElementCount = 5;
    Couple(1, 3, 3, 1);
    store.CoupleRot[1] = 45;
    store.RestCount = 1;
    store.RestNode[1] = 1;
    store.RestCodes(1, 1) = store.RestCodes(2, 1) = 1;

    const auto lines = Lines(Write());
    EXPECT_TRUE(Has(lines, "N,2,2.5,0,0,0"));
    // After the three nodes come the rotation 90, the geometry and material codes, two zeros, the
    // taper -2, the beam type 2, another zero and the bend radius. Fields without a value are
    // written as 0 to keep the later ones in place.
    EXPECT_TRUE(Has(lines, "E,1,1,2,0,90,1,1,0,0,-2,2,0,.75"));
    EXPECT_TRUE(Has(lines, "S, 5 ,50,4,1,2,3,4,2,1,0,3,.5,0"));
    EXPECT_TRUE(Has(lines, "SC,1,3,3,45,0,1,0"));
    EXPECT_TRUE(Has(lines, "REST,1,1,1,0,0,0,0"));
    // E and S interleave by label; nodes come first, restraints last.
    EXPECT_LT(std::find(lines.begin(), lines.end(), "N,4,2.5,3,0,0"),
              std::find(lines.begin(), lines.end(), "E,1,1,2,0,90,1,1,0,0,-2,2,0,.75"));
    // The last line is END OF DATA, so the restraint is looked for one before it.
    EXPECT_EQ(lines[lines.size() - 2], "REST,1,1,1,0,0,0,0");
}

TEST_F(MdlWriterTest, PropertyRecordsAndTheirRules)
{
    store.GeomCount = 2;
    store.GeomShape[1] = 'I';
    store.GeomKind[1] = "UB";
    store.GeomDesig[1] = 254146;
    store.GeomArea[1] = 0.004f;
    // Code 2: no designation, no diameter: the user's own section. It has
    // pipework values but no diameter, so no GTABP.
    store.GeomShape[2] = '?';
    // The tables have to be allocated before the values below are stored, since a fresh store
    // starts without them.
    store.AllocPipeTables(0);
    store.GeomExt1[2] = 1000;
    store.MatCount = 1;
    store.MatE[1] = 2.05e11f;
    store.MatNu[1] = 0.3f;
    store.MatName[1] = "S275";
    store.MatTempTab4(1, 1) = 20;  // temperature only: not written
    store.MatTempTab4(2, 1) = 150;
    store.MatTempTab2(2, 1) = 1.95e11f;
    store.CouplePropCount = 1;
    store.StabStiff(1, 1) = 1e6f;
    store.StabFlag[1] = 7;
    store.StabCode[1] = 2;
    store.IntConstCount = 1;
    store.IntConstTab(0, 1) = 6;
    store.RealConstCount = 1;
    store.RealConstTab(0, 1) = 0.5f;
    store.RealConstTab2(0, 1) = 0.25f;

    const auto lines = Lines(Write());
    // The kind is padded to three characters, and GTAB1 writes its numbers with a sign column,
    // unlike GTAB2.
    EXPECT_TRUE(Has(lines, "GTAB1,1,0,UB , 254146,I, 0, 0"));
    EXPECT_TRUE(Has(lines, "GTAB2,1,0,0,.004,0,0,0"));
    EXPECT_TRUE(Has(lines, "GTAB1,2,0,USD,-2,?, 0, 0"));
    // Writing also fills the gaps in the store itself: the missing kind becomes USD and the
    // missing designation -2 for code 2, the same values as in the record.
    EXPECT_EQ(store.GeomKind[2], "USD");
    EXPECT_EQ(store.GeomDesig[2], -2);
    EXPECT_EQ(Count(lines, "GTABP"), 0u);
    // The name stands between yield and ultimate strength and is padded to eight characters.
    EXPECT_TRUE(Has(lines, "MTAB, 1, 2.05E+11, 0, .3, 0, 0, 0,S275    , 0"));
    // Material 1 has two temperature rows, but only row 2 has a value besides its temperature.
    EXPECT_EQ(Count(lines, "MTABT"), 1u);
    EXPECT_TRUE(Has(lines, "MTABT,1,2,150,0,1.95E+11,0"));
    // 1e6 fits in seven digits and is written out in full; 1e7 would take the exponent form.
    EXPECT_TRUE(Has(lines, "STAB,1,1000000,0,0,0,0,0,7,2"));
    EXPECT_TRUE(Has(lines, "IC,1,6,0,0,0,0,0,0"));
    // The two tables alternate in the record, so .5 and .25 are both from position 0.
    EXPECT_TRUE(Has(lines, "RC,1,.5,.25,0,0,0,0,0,0,0,0,0,0,0,0"));
}

// A material name never splits its record: it reads back as written, with
// the values after it.
TEST_F(MdlWriterTest, MaterialNameReadsBackAsWritten)
{
    // A comma in a name is written as a semicolon, because a comma would start a new field. A
    // semicolon already in the name stays, so the first two rows read back alike.
    const struct {
        const char* name;
        const char* back;
    } rows[] = {{"C30;37", "C30;37  "}, {"C30,37", "C30;37  "}, {",", ";       "}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        store.MatCount = 1;
        store.MatE[1] = 3.3e10f;
        store.MatYield[1] = 2.5e8f;
        store.MatUltimate[1] = 4e8f;
        store.MatName[1] = r.name;
        const auto lines = Lines(Write());
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.rfind("MTAB,", 0) == 0; });
        ASSERT_NE(line, lines.end());
        // Ten fields make nine commas. One more would mean that the name had split and pushed the
        // ultimate strength out of its place.
        EXPECT_EQ(std::count(line->begin(), line->end(), ','), 9);

        // A second, empty store takes the line, so the values checked below can only come from the
        // written text.
        model::ModelStore back(save_support::SmallCapacities());
        back.InitModelStore();
        common::ScriptedPrompter said;
        model::MdlInterpreter in(back, said);
        ASSERT_TRUE(in.InterpretModelCommand(*line)) << *line;
        EXPECT_EQ(back.MatName[1], r.back);
        EXPECT_EQ(back.MatYield[1], 2.5e8f);
        EXPECT_EQ(back.MatUltimate[1], 4e8f);
    }
}

TEST_F(MdlWriterTest, ThreeNodeSystemNodesComeFirstInGlobalAxes)
{
    Node(1, 0, 0, 0);
    Node(2, 1, 0, 0);
    Node(3, 1, 1, 0);
    Node(4, 5, 5, 5);
    // Columns 1 to 3 of the table hold the nodes that define the system; the record writes columns
    // 0 to 9 in order after its label.
    store.CoordSysTable(7, 1) = 1;
    store.CoordSysTable(7, 2) = 2;
    store.CoordSysTable(7, 3) = 3;
    store.CoordSysTable(7, 9) = -1;
    const auto lines = Lines(Write());
    ASSERT_GE(lines.size(), 15u);
    // The standard header takes indexes 0 to 9, so the system is the first record after it.
    EXPECT_EQ(lines[10], "CSYS,7,0,1,2,3,0,0,0,0,0,-1");
    EXPECT_EQ(lines[11], "N,1,0,0,0,0");
    EXPECT_EQ(lines[13], "N,3,1,1,0,0");
    EXPECT_EQ(lines[14], "N,4,5,5,5,0");
    // Node 1 is written ahead with the system and must not appear again in the ordinary node list.
    EXPECT_EQ(Count(lines, "N,1,"), 1u);
    // A system naming no node there writes no "N,0" (the next free label).
    store.CoordSysTable(7, 1) = 0;
    EXPECT_EQ(Count(Lines(Write()), "N,0,"), 0u);
}

// ---- the layout-keeping rewrite ---------------------------------------------------------------

class MdlRewriteTest : public MdlWriterTest {
protected:
    MdlRewriteTest()
    {
        store.KeepMdlLayout = 1;
        Node(1, 0, 0, 0);
        Node(2, 4, 0, 0);
        // Node 3 entered in the global cylindrical system: radius 2 at 90 degrees.
        store.NodeCsys[3] = 1;
        store.NodeLocal(1, 3) = 2;
        store.NodeLocal(2, 3) = 90;
        store.NodeX[3] = 0;
        store.NodeY[3] = 2;
        store.NodeDefined[3] = -1;
        store.NodeCount = 3;
        Line(1, 1, 2);
        store.ElemType[2] = 50;  // label 2 was a line element, now a plate
        store.ElemNodeCount[2] = 3;
        store.ElemNodes(1, 2) = 1;
        store.ElemNodes(2, 2) = 2;
        store.ElemNodes(3, 2) = 3;
        store.ElemF14[2] = 0.25f;
        store.ElemCon[2] = 1;
        store.ElementCount = 3;  // label 3 was removed
        store.GeomCount = 1;
        store.GeomShape[1] = 'I';
        store.MatCount = 1;
        store.MatName[1] = "S275";
        // Both restraint entries belong to node 1 with different codes, so an old REST line for
        // that node stands for two records.
        store.RestCount = 2;
        store.RestNode[1] = 1;
        store.RestNode[2] = 1;
        store.RestCodes(1, 1) = 1;
        store.RestCodes(6, 2) = 1;
    }

    // The rewritten part: the lines between the header and the amendments line.
    std::vector<std::string> Kept(const std::vector<std::string>& old)
    {
        const auto lines = Lines(Write(old));
        std::vector<std::string> out;
        // The header without a UDEF line has nine lines, from the version line to DESC, so the
        // rewritten part begins at index 9.
        for (std::size_t i = 9; i < lines.size() && lines[i].rfind("COM, ----", 0) != 0; ++i) {
            out.push_back(lines[i]);
        }
        return out;
    }
    // Returns what follows the amendments line: the items that no old line named, and then END OF
    // DATA.
    std::vector<std::string> After(const std::vector<std::string>& old)
    {
        const auto lines = Lines(Write(old));
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.rfind("COM, ----", 0) == 0; });
        return {at + 1, lines.end()};
    }
};

TEST_F(MdlRewriteTest, CommentsComeBackUpperCasedAndFilled)
{
    // Only the comment with text survives. The bare COM, the generation line and the line for
    // system 6, which the store does not hold, are dropped, and the empty field in the comment
    // becomes a blank.
    const auto kept = Kept({"com, a note,, here", "COM", "ngen,1,2,5,6", "csys,6,0,0,0,0,0,0,0,0,0,1"});
    EXPECT_EQ(kept, std::vector<std::string>{"COM, A NOTE, , HERE"});
}

TEST_F(MdlRewriteTest, RecordsAreRefreshedWithEveryField)
{
    const auto kept = Kept(
        {"N,3,0,2,0", "n,9,1,1,1", "E,1,1,2", "E,2,1,2", "e,3,1,2", "N,,5,5,5", "END OF DATA", "N,2,4,0,0"});
    // Node 3 keeps its cylindrical description; node 9 and element 3 are
    // gone; label 2 is now a plate, written in full at the place of its E line.
    const std::vector<std::string> want{"N,3,2,90,0,1", "E,1,1,2,0,0,1,1,0,0,0,0,0,0",
                                        "S, 2 ,50,3,1,2,3,0,0,0,0,.25,1", "N,2,4,0,0,0"};
    // The line without a label names no item and is dropped. The END OF DATA in the middle does
    // not stop the rewrite, since node 2 after it is still refreshed.
    EXPECT_EQ(kept, want);
    const auto after = After({"N,3,0,2,0", "E,1,1,2", "E,2,1,2", "N,2,4,0,0"});
    // Node 1 had no old line, so it comes after the amendments line. The items already refreshed
    // in place must not be written a second time.
    EXPECT_TRUE(Has(after, "N,1,0,0,0,0"));
    EXPECT_EQ(Count(after, "N,3"), 0u);
    EXPECT_EQ(Count(after, "E,"), 0u);
    EXPECT_EQ(Count(after, "S,"), 0u);
}

TEST_F(MdlRewriteTest, PropertiesAndRestraints)
{
    // Pipework values on a code without outside diameter: the standard order
    // leaves them out, the rewrite of the code's own lines keeps them.
    store.AllocPipeTables(0);
    store.GeomExt1[1] = 1000;
    const auto kept = Kept({"GTAB1,1,0,UB,1,I", "GTAB3,1,0", "GTAB2,1,0", "MTAB,1,2E11", "MTAB,1,",
                            "REST,1,1,0,0,0,0,0", "REST,1,1,0,0,0,0,0"});
    // The first line of code 1 brings out all its records, GTAB1 to GTAB5 and GTABP, at indexes 0
    // to 5. The later GTAB3 and GTAB2 lines then add nothing.
    EXPECT_EQ(Count(kept, "GTAB1,1,"), 1u);
    EXPECT_EQ(Count(kept, "GTAB5,1,"), 1u);
    EXPECT_EQ(kept[1], "GTAB2,1,0,0,0,0,0,0");  // the code's records stay together
    EXPECT_EQ(kept[5], "GTABP,1,0,0,1000,0,0,0,0");
    // Materials behave differently from geometric properties: both old MTAB lines of the same code
    // are kept.
    EXPECT_EQ(Count(kept, "MTAB,"), 2u);
    EXPECT_EQ(Count(kept, "REST,1,"), 2u);  // both entries of node 1, once
    EXPECT_EQ(kept.back(), "REST,1,0,0,0,0,0,1");
    const auto after = After({"GTAB1,1,0,UB,1,I", "MTAB,1,0", "REST,1,1,0,0,0,0,0"});
    EXPECT_EQ(Count(after, "REST"), 0u);
    EXPECT_EQ(Count(after, "GTAB"), 0u);
    // Writing must leave the restraint table as it was, although its entries were already used up
    // for the old lines.
    EXPECT_EQ(store.RestNode[1], 1);
    EXPECT_EQ(store.RestNode[2], 1);
}

TEST(MdlRewriteSplit, KeywordAndLabel)
{
    struct Case {
        const char* line;
        const char* key;
        std::int32_t label;
    };
    // A label with a fraction is refused by the interpreter: it names no item.
    const Case cases[] = {{"N,12,1,2", "N", 12},  {"N, ,1", "N", 0},   {"COM", "", 0},
                          {"E,2.5,1", "E", 0},    {"E,3.5,1", "E", 0}, {"N,99999,1", "N", 0},
                          {"GTAB1,7", "GTAB1", 0}};
    for (const Case& c : cases) {
        std::string key;
        // Starting at -1 shows that the function sets the label to 0 itself and does not just
        // leave it alone.
        std::int32_t label = -1;
        model::SplitMdlKeyAndLabel(c.line, key, label);
        EXPECT_EQ(key, c.key) << c.line;
        EXPECT_EQ(label, c.label) << c.line;
    }
}

TEST_F(MdlWriterTest, RegionsFileCollectsReplacedElements)
{
    Node(1, 0, 0, 0);
    Node(2, 1, 0, 0);
    store.NodeCsys[2] = 1;  // kept in its own system
    store.NodeLocal(2, 2) = 0;
    store.ElemType[3] = 30;
    store.ElemNodeCount[3] = 2;
    store.ElemNodes(1, 3) = 1;
    store.ElemNodes(2, 3) = 2;
    store.ElemGeom[3] = 4;
    store.ElemMat[3] = 1;
    // This value must not appear in the file: the S record there ends with two zeros after the
    // material and is shorter than the one in the model definition.
    store.ElemF14[3] = 9;
    model::WriteRegionsFile(store, 3);
    // The second call appends to the file and writes the nodes again, so the wanted text is the
    // same block twice.
    model::WriteRegionsFile(store, 3);
    const std::string one = "N,1,0,0,0,0\r\nN,2,1,0,0,1\r\nS, 3 ,30,2,1,2,4,1,0,0\r\n";
    EXPECT_EQ(Read(".UMRegions"), one + one);
}

}  // namespace
