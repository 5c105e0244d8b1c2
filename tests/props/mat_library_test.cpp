// The material library files: lines and blocks written as the golden texts
// below (written by hand), read back by name, deleted from.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/props/mat_library.h"
#include "common/field_reader.h"
#include "common/prompter.h"
#include "props_fixture.h"
#include "tests/common/refused_fields.h"
#include "tests/common/temp_folder.h"

namespace {

using props_test::SmallStore;

// Binary mode keeps the CR LF line ends, which the golden texts include. A missing file reads as
// an empty string, so tests that care about existence ask the file system.
std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The seven values are text, as typed in the boxes and in the order of a library line. Tests
// change single entries by index: 0 is the 2.050E11, 1 the 0.3, and 4 to 6 are the last three.
props::MatBoxes Steel()
{
    props::MatBoxes b;
    b.name = "STEEL";
    b.values = {"2.050E11", "0.3", "7.885E10", "1.200E-05", "7.850E03", "2.750E08", "4.300E08"};
    return b;
}

// The values stand in the line exactly as typed, each after five spaces. Tests that need the bare
// line cut the last two characters, the CR LF.
const char* kSteelLine =
    "STEEL,     2.050E11     0.3     7.885E10     1.200E-05     7.850E03     2.750E08     4.300E08\r\n";
// The numbers here come from the model store and are formatted anew, hence 4.3E+08 where the line
// above has 4.300E08. The 3 points counted include the closing row of zeros.
const char* kSteelBlock =
    "MATNAM,STEEL\r\n"
    "Spare Data Field , 0 \r\n"
    "Ultimate Tensile Strength , 4.3E+08 \r\n"
    "Cold Allowable Stress , 1.38E+08 \r\n"
    "Number of Temperature Definition Pts , 3 \r\n"
    " Temp        Coeff of Exp   Mod of Elast    Allow Stress\r\n"
    " 20            1.2E-05  2.05E+11  1.38E+08 \r\n"
    " 100           1.25E-05  2E+11  1.3E+08 \r\n"
    " 0             0  0  0 \r\n";

TEST(MatLibrary, AddTwiceGivesTwoLinesAndTwoBlocks)
{
    testing_support::TempFolder user;
    auto st = SmallStore();
    st->AllocPipeTables(0);
    st->MatExt4[2] = 4.3E8f;
    st->MatExt1[2] = 1.38E8f;
    // Row 0 is a filler, since points count from 1. Row 3 is all zeros and ends the table, so the
    // 300 degree point behind it must not reach the block: two real points and the zero row make
    // the count of 3.
    const float rows[5][4] = {{},
                              {20, 1.2E-5f, 2.05E11f, 1.38E8f},
                              {100, 1.25E-5f, 2E11f, 1.3E8f},
                              {},
                              {300, 1.3E-5f, 1.9E11f, 1.1E8f}};
    // Each column goes to a table of its own: temperature to MatTempTab4, expansion to
    // MatTempTab3, modulus to MatTempTab2 and allowable stress to MatTempTab. The second index is
    // the material code, 2.
    for (int k = 1; k <= 4; ++k) {
        st->MatTempTab4(k, 2) = rows[k][0];
        st->MatTempTab3(k, 2) = rows[k][1];
        st->MatTempTab2(k, 2) = rows[k][2];
        st->MatTempTab(k, 2) = rows[k][3];
    }
    common::ScriptedPrompter p;
    // Adding the same name again appends and does not replace, in both files.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(props::AddToMatLibrary(*st, user.Path(), "Material", Steel(), true, 2, p));
    }
    EXPECT_EQ(ReadAll(user / "Material.prm"), std::string(kSteelLine) + kSteelLine);
    EXPECT_EQ(ReadAll(user / "Material.pre"), std::string(kSteelBlock) + kSteelBlock);
    // Without points the block ends with its header line; without the panel no block.
    const std::string empty = props::MatExtensionBlock(*st, 3, "BARE");
    EXPECT_NE(empty.find("Pts , 0 \r\n Temp        Coeff of Exp   Mod of Elast    Allow Stress\r\n"),
              std::string::npos);
    // "Stress" and CR LF are eight characters, so the check proves that no row follows the header.
    EXPECT_EQ(empty.substr(empty.size() - 8), "Stress\r\n");
    // With the flag false only the .prm line is written, although material 2 still has its points
    // in the store.
    ASSERT_TRUE(props::AddToMatLibrary(*st, user.Path(), "Other", Steel(), false, 2, p));
    EXPECT_FALSE(std::filesystem::exists(user / "Other.pre"));
    EXPECT_TRUE(p.Messages().empty());
}

TEST(MatLibrary, WritesThatCannotBeDoneAreRefusedOrReported)
{
    testing_support::TempFolder user;
    auto st = SmallStore();
    common::ScriptedPrompter p;
    props::MatBoxes b = Steel();
    // The comma ends the name in a library line, so a name that holds one could not be read back.
    b.name = "ST,EEL";
    EXPECT_FALSE(props::AddToMatLibrary(*st, user.Path(), "Material", b, false, 1, p));
    // The name is refused before the file is opened, so not even an empty library appears.
    EXPECT_FALSE(std::filesystem::exists(user / "Material.prm"));
    // A library that cannot be opened for writing (here a folder of that name).
    std::filesystem::create_directory(user / "Locked.prm");
    EXPECT_FALSE(props::AddToMatLibrary(*st, user.Path(), "Locked", Steel(), false, 1, p));
    ASSERT_EQ(p.Messages().size(), 2u);
    EXPECT_NE(p.Messages()[0].find("comma"), std::string::npos);
    EXPECT_EQ(p.Messages()[1], "Cannot write to Property Lib. Read Only File ?");
    // A library the user made read-only: refused the same way, kept byte for byte.
    const std::string held = "held\r\n";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the permissions change.
    std::ofstream(user / "Held.prm", std::ios::binary) << held;
    std::filesystem::permissions(user / "Held.prm", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::others_read);
    EXPECT_FALSE(props::AddToMatLibrary(*st, user.Path(), "Held", Steel(), false, 1, p));
    ASSERT_EQ(p.Messages().size(), 3u);
    EXPECT_EQ(p.Messages()[2], "Cannot write to Property Lib. Read Only File ?");
    std::ifstream in(user / "Held.prm", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), held);
}

TEST(MatLibrary, AMaterialThatEnterRefusesIsRefusedAndNothingIsWritten)
{
    testing_support::TempFolder user;
    auto st = SmallStore();
    // Each row spoils one value by its index. The 0.5 row shows that the limit itself is refused,
    // not just values above it.
    const std::pair<std::size_t, const char*> rows[] = {{1, "0.7"},   {1, "0.5"}, {0, "-2E11"},
                                                        {4, "-7850"}, {5, "-1"},  {6, "-4E8"}};
    for (const auto& [box, value] : rows) {
        // A fresh prompter for each row, so a count of one message belongs to that row alone.
        common::ScriptedPrompter p;
        props::MatBoxes b = Steel();
        b.values[box] = value;
        EXPECT_FALSE(props::AddToMatLibrary(*st, user.Path(), "Material", b, false, 1, p)) << value;
        ASSERT_EQ(p.Messages().size(), 1u) << value;
        // The message is the very text that MatRefusal gives for the same boxes, so the two cannot
        // drift apart.
        EXPECT_EQ(p.Messages()[0], props::MatRefusal(b));
        EXPECT_NE(p.Messages()[0].find(" must be "), std::string::npos) << p.Messages()[0];
    }
    EXPECT_FALSE(std::filesystem::exists(user / "Material.prm"));
}

TEST(MatLibrary, LinesReadBackAndDeleted)
{
    testing_support::TempFolder user;
    props::MatBoxes b;
    // The reader gets the line without its CR LF and returns how many values it read, here all
    // seven.
    EXPECT_EQ(props::ReadMatLibraryLine(std::string(kSteelLine).substr(0, std::strlen(kSteelLine) - 2), b),
              7);
    EXPECT_EQ(b.name, "STEEL");
    // Reading formats the number again: 2.050E11 in the file becomes 2.05E+11 in the box, the same
    // value in other text.
    EXPECT_EQ(b.values[0], "2.05E+11");
    EXPECT_EQ(b.values[1], "0.3");
    EXPECT_EQ(b.values[6], "4.3E+08");
    props::MatBoxes part;
    // A line may hold fewer than seven values; two are read here, and the blanks before the name
    // are dropped.
    EXPECT_EQ(props::ReadMatLibraryLine("  ALU,     7E10     0.33", part), 2);
    EXPECT_EQ(part.name, "ALU");

    user.Write("Material.prm", "A,     1\r\n");
    common::ScriptedPrompter p;
    // Rewriting with no lines empties the library but keeps the file, so it is still listed below.
    ASSERT_TRUE(props::RewriteMatLibrary(user / "Material.prm", {}, p));
    EXPECT_EQ(ReadAll(user / "Material.prm"), "");
    user.Write("b.PRM", "");
    user.Write("a.prm", "");
    // The extension matches in either case and is left off the names. The order goes by character
    // code, which puts the capital M before a and b.
    EXPECT_EQ(props::MaterialLibraries(user.Path()), (std::vector<std::string>{"Material", "a", "b"}));
}

TEST(MatLibrary, GetMatLibFindsTheFirstBlockOfTheName)
{
    testing_support::TempFolder user;
    auto st = SmallStore();
    st->AllocPipeTables(0);
    common::ScriptedPrompter p;
    props::MatBoxes b;
    // The name is in lower case while the block says STEEL, so the search must ignore case. The
    // values 5 to 8 are markers that show whether the boxes were touched.
    b.name = "steel";
    b.pipe = {"5", "6", "7", "8"};
    // No extension file.
    EXPECT_FALSE(props::GetMatLib(*st, user.Path(), "Material", b, p));
    EXPECT_EQ(b.pipe[0], "5");
    std::string second = kSteelBlock;
    // The second STEEL block differs only in its tensile strength, so finding 4.3E+08 below proves
    // that the first block was taken.
    second.replace(second.find("4.3E+08"), 7, "9.9E+08");
    // A complete block of another material comes first; its own data row has to be skipped without
    // being taken for part of STEEL.
    user.Write("Material.pre",
               std::string("MATNAM,ALU\r\nSpare Data Field , 0 \r\nUltimate Tensile Strength , 1 \r\n"
                           "Cold Allowable Stress , 2 \r\nNumber of Temperature Definition Pts , 1 \r\n"
                           " Temp        Coeff of Exp   Mod of Elast    Allow Stress\r\n"
                           " 5            6  7  8 \r\n") +
                   kSteelBlock + second);
    // A leftover in a slot beyond the three points of the block; reading must clear the rest of
    // the buffer, or old points would join the new ones.
    st->MatTempBufT[9] = 99;
    ASSERT_TRUE(props::GetMatLib(*st, user.Path(), "Material", b, p));
    // The first and last values come from the block. The "1" and "0.4" stand in none of its fields
    // and replace the markers 6 and 7.
    EXPECT_EQ(b.pipe, (std::array<std::string, 4>{"1.38E+08", "1", "0.4", "4.3E+08"}));
    EXPECT_EQ(b.point[0], "20");
    EXPECT_EQ(st->MatTempBufT[2], 100.0f);
    EXPECT_EQ(st->MatTempBufE[2], 2E11f);
    EXPECT_EQ(st->MatTempBufT[3], 0.0f);
    EXPECT_EQ(st->MatTempBufT[9], 0.0f);

    // A block of 16 points: the message, and the boxes and buffer as they were.
    std::string big =
        "MATNAM,BIG\r\nSpare Data Field , 0 \r\nUltimate Tensile Strength , 1 \r\n"
        "Cold Allowable Stress , 2 \r\nNumber of Temperature Definition Pts , 16 \r\nheader\r\n";
    for (int k = 0; k < 16; ++k) {
        big += " 1  2  3  4 \r\n";
    }
    user.Write("Big.pre", big);
    // The file holds only a block named BIG, yet asking for STEEL reports a reading error: the
    // point count is checked in blocks passed on the way as well.
    b.name = "STEEL";
    EXPECT_FALSE(props::GetMatLib(*st, user.Path(), "Big", b, p));
    // Boxes and buffer still hold the last good read, so a block that fails does not leave them
    // half filled.
    EXPECT_EQ(b.pipe[0], "1.38E+08");
    EXPECT_EQ(st->MatTempBufT[1], 20.0f);
    EXPECT_EQ(p.Messages(), (std::vector<std::string>{"Pipe Material Libray does not Exist",
                                                      "Error reading extended material library - Big.pre"}));
}

}  // namespace

namespace {

// A library is a text the user may edit: a line or block with a field that is
// no number is not read as its leading number; it is refused naming the field.
TEST(MatLibrary, AFieldThatIsNoNumberIsRefusedNamingIt)
{
    // The shared table lists texts that must not pass as numbers; rows that apply only to labels
    // have no meaning for these value fields.
    for (const testing_support::RefusedField& row : testing_support::kRefusedFields) {
        if (row.onlyAsLabel) {
            continue;
        }
        std::string line(kSteelLine, std::strlen(kSteelLine) - 2);
        // The first "0.3" in the line is its second value, which is why the refusal names field 2.
        line.replace(line.find("0.3"), 3, row.text);
        props::MatBoxes b = Steel();
        EXPECT_EQ(props::ReadMatLibraryLine(line, b), -1) << row.text;
        // The box keeps its old value when the line is refused, even though the field before it
        // reads well.
        EXPECT_EQ(b.values[1], "0.3") << row.text;
        EXPECT_EQ(props::MatLibraryLineRefusal(line), common::FieldRefusal(2, row.text, false));

        testing_support::TempFolder user;
        auto st = SmallStore();
        st->AllocPipeTables(0);
        std::string block = kSteelBlock;
        block.replace(block.find("1.25E-05"), 8, row.text);
        user.Write("Material.pre", block);
        user.Write("Material.prm", "");
        common::ScriptedPrompter p;
        props::MatBoxes steel;
        steel.name = "STEEL";
        steel.pipe = {"5", "6", "7", "8"};
        EXPECT_FALSE(props::GetMatLib(*st, user.Path(), "Material", steel, p)) << row.text;
        // The strength and stress lines before the bad row are readable, yet nothing of them
        // reaches the boxes: a block is taken whole or not at all.
        EXPECT_EQ(steel.pipe[0], "5");
        ASSERT_EQ(p.Messages().size(), 1u);
        EXPECT_EQ(p.Messages()[0], "Error reading extended material library - Material.pre: line 8: " +
                                       common::FieldRefusal(2, row.text, false));
    }
}

}  // namespace
