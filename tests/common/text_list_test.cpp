// List-form files (Write #, Input #), print zones and list-directed files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "common/text.h"

namespace {

using common::ListDirectedInput;
using common::ListDirectedOutput;
using common::ListInput;
using common::PrintLine;
using Items = std::vector<std::optional<std::string>>;

// Texts are quoted and numbers are not, and numbers take their short form without a sign place.
// Items are joined by commas alone, and the line comes back without a line end.
TEST(TextListForm, WriteLineQuotesTextsAndShortensNumbers)
{
    // The item 0.1f has to stay a single: widened to a double it would show as .100000001490116.
    EXPECT_EQ(common::WriteListLine({std::string("abc"), 0.5, -3, 1.5f, 0.1f, 0.0}),
              "\"abc\",.5,-3,1.5,.1,0");
    EXPECT_EQ(common::WriteListLine({}), "");
    EXPECT_EQ(common::WriteListLine({std::string("say \"hi\", then go")}), "\"say \"\"hi\"\", then go\"");
}

TEST(TextListForm, TextsWithCommasAndQuotesReadBackWhole)
{
    const std::string text = "And \"so\", on";
    std::string line = common::WriteListLine({text, 12.5f, std::string()});
    // WriteListLine adds no line end, so the test supplies the one a file would have.
    ListInput in(line + "\r\n");
    EXPECT_EQ(in.Field(), text);
    EXPECT_EQ(in.Number(), 12.5);
    // An empty text is written as a pair of quotes and reads back as a field that is present but
    // empty. Only the end of the input gives nullopt, as the last check shows.
    EXPECT_EQ(in.Field(), "");
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(in.Field(), std::nullopt);
}

TEST(TextListForm, TextFieldsEndAtCommasAndLineEnds)
{
    // Anything between a closing quote and the next comma is dropped, blanks around an unquoted
    // field are trimmed, and a doubled quote inside quotes stands for one.
    ListInput in("\"a, b\" junk,  c  ,,d\r\n\"x\"\"y\"\r\n\r\nlast line, whole\nx,\r\n");
    EXPECT_EQ(in.Field(), "a, b");
    EXPECT_EQ(in.Field(), "c");
    EXPECT_EQ(in.Field(), "");  // two commas in a row
    EXPECT_EQ(in.Field(), "d");
    EXPECT_EQ(in.Field(), "x\"y");
    EXPECT_EQ(in.Field(), "");  // an empty line
    // WholeLine does not split at commas; Field would have stopped after "last line".
    EXPECT_EQ(in.WholeLine(), "last line, whole");
    EXPECT_EQ(in.Field(), "x");
    EXPECT_EQ(in.Field(), "");  // the comma that ends its line
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(in.WholeLine(), std::nullopt);
}

// A blank ends a number, but a comma after that blank still belongs to it, so "4 , 5" is two
// numbers and not three. Empty lines are passed over, unlike in Field, which returns an empty text
// for them.
TEST(TextListForm, NumberFieldsAlsoEndAtBlanksAndCrossLines)
{
    ListInput in("1 2,3\r\n  4 , 5\r\n\r\n6,,7,\r\n-1.5E1\r\n\"8\"\r\n");
    std::vector<double> got;
    // The loop tests the optional and not its value, so the 0 read between two commas does not
    // stop it.
    while (auto v = in.Number()) {
        got.push_back(*v);
    }
    // The two commas after 6 give the 0. The comma after 7 ends its line and adds no further 0,
    // whereas Field does return an empty text in that position.
    EXPECT_EQ(got, (std::vector<double>{1, 2, 3, 4, 5, 6, 0, 7, -15, 8}));
}

TEST(TextListForm, MixedFieldsAndLineInput)
{
    // A capacity line of config.ini and a model name line.
    ListInput in("Elements, 15000\r\nNodes,14000 \r\nC:\\jobs\\deck,deck,more\r\nrest\r\n");
    EXPECT_EQ(in.Field(), "Elements");
    EXPECT_EQ(in.Number(), 15000);
    // The blank and line end after 14000 or 15000 have to be consumed with the number; otherwise
    // this Field would return an empty text instead of the next name.
    EXPECT_EQ(in.Field(), "Nodes");
    EXPECT_EQ(in.Number(), 14000);
    EXPECT_EQ(in.Field(), "C:\\jobs\\deck");
    EXPECT_EQ(in.WholeLine(), "deck,more");  // the rest of the current line
    EXPECT_EQ(in.WholeLine(), "rest");
    EXPECT_EQ(in.Number(), std::nullopt);
}

// Each field taken says where it stands: its line (CR LF, CR and LF each end
// one) and its place on that line, for a reader that names a field it refuses.
TEST(TextListForm, FieldsKnowTheirLineAndPlace)
{
    ListInput in(" 2 \r\n4             1.5 \r\n\r\n7,\"a, b\"\r9\nTitle, more\r\n");
    const std::vector<std::pair<std::string, std::pair<int, int>>> expected = {
        {"2", {1, 1}},    {"4", {2, 1}}, {"1.5", {2, 2}},         {"7", {4, 1}},
        {"a, b", {4, 2}}, {"9", {5, 1}}, {"Title, more", {6, 1}},
    };
    std::vector<std::pair<std::string, std::pair<int, int>>> got;
    // Zero means that no field has been taken yet; lines and places count from 1.
    EXPECT_EQ(in.Line(), 0);
    for (int i = 0; i < 7; ++i) {
        // A text field in quotes, and the title line whole, among the numbers.
        const std::optional<std::string> f = i == 4 ? in.Field() : i == 6 ? in.WholeLine() : in.NumberField();
        ASSERT_TRUE(f);
        // Line and FieldInLine have to be asked before the next read, since they describe the
        // field taken last, even when its line end is already consumed.
        got.push_back({*f, {in.Line(), in.FieldInLine()}});
    }
    EXPECT_EQ(got, expected);
}

TEST(TextListForm, SplitListFields)
{
    struct Case {
        const char* line;
        std::vector<std::string> fields;
    };
    // The result has one field more than there are separating commas, so an empty line gives one
    // empty field and a comma at the end adds one. Splitting stops at the first line end.
    const Case cases[] = {
        {"a,b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {" a , b ,", {"a", "b", ""}},
        {"", {""}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"q\" junk, r", {"q", "r"}},
        {"N,1, ,2", {"N", "1", "", "2"}},
        {"a,b\r\nc", {"a", "b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(common::SplitListFields(c.line), c.fields) << '"' << c.line << '"';
    }
}

// Each number brings its own sign place and trailing blank, so a 12 followed by a 3 has two blanks
// between them. Text adds neither.
TEST(TextPrintLine, NumbersTakeASignPlaceAndATrailingBlank)
{
    EXPECT_EQ(PrintLine().Integer(1).Str(), " 1 ");
    EXPECT_EQ(PrintLine().Integer(12).Integer(3).Str(), " 12  3 ");
    EXPECT_EQ(PrintLine().Integer(-4).Single(0.5f).Number(-0.25).Str(), "-4  .5 -.25 ");
    EXPECT_EQ(PrintLine().Text("T").Single(0.1f).Text("x").Str(), "T .1 x");
}

// A zone move pads to the next of columns 1, 15, 29 and so on: " 1 " fills three columns and gets
// 11 blanks.
TEST(TextPrintLine, ZonesStartEveryFourteenColumns)
{
    // Element, group and set each at the start of its zone: columns 1, 15, 29.
    EXPECT_EQ(PrintLine().Integer(1).Zone().Integer(12).Zone().Integer(-3).Str(),
              " 1 " + std::string(11, ' ') + " 12 " + std::string(10, ' ') + "-3 ");
    // A case number without blanks, then the factor from column 15.
    EXPECT_EQ(PrintLine().Text("12").Zone().Single(-0.25f).Str(), "12" + std::string(12, ' ') + "-.25 ");
    EXPECT_EQ(PrintLine().Zone().Text("x").Str(), std::string(14, ' ') + "x");
    // An item that filled its zone moves the next one a whole zone on.
    EXPECT_EQ(PrintLine().Text("12345678901234").Zone().Text("x").Str(),
              "12345678901234" + std::string(14, ' ') + "x");
    // Fifteen characters reach into the second zone, so 13 blanks lead to column 29.
    EXPECT_EQ(PrintLine().Text("123456789012345").Zone().Text("x").Str(),
              "123456789012345" + std::string(13, ' ') + "x");
}

// Columns count from 1, and a tab to the column already reached adds nothing. After "abcdef" the
// next column is 7, so Tab(3) starts a new line and puts x in column 3. Tab(0) acts as column 1.
TEST(TextPrintLine, TabMovesToAColumnOrOntoTheNextLine)
{
    EXPECT_EQ(PrintLine().Text("abc").Tab(10).Text("x").Str(), "abc      x");
    EXPECT_EQ(PrintLine().Text("abc").Tab(4).Text("x").Str(), "abcx");
    EXPECT_EQ(PrintLine().Text("abcdef").Tab(3).Text("x").Tab(5).Text("y").Str(), "abcdef\r\n  x y");
    EXPECT_EQ(PrintLine().Tab(0).Text("x").Str(), "x");
}

TEST(TextListDirected, EachReadStartsAtTheNextLine)
{
    ListDirectedInput in("1 2 3 4\n5,6\n7\n 8 9\r\n");
    EXPECT_EQ(in.Read(2), (Items{"1", "2"}));       // 3 and 4 are skipped
    EXPECT_EQ(in.Read(3), (Items{"5", "6", "7"}));  // goes on to the next line
    // The 9 left on this line is dropped with it, so the input is at its end straight afterwards.
    EXPECT_EQ(in.ReadNumbers(1), (std::vector<double>{8}));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_THROW(in.Read(1), common::FormatError);
}

TEST(TextListDirected, NullsRepeatsAndSlash)
{
    struct Case {
        const char* text;
        int n;
        Items items;
    };
    // An item left out is nullopt, not an empty text. A count with a star repeats its value, or
    // gives that many nulls when no value follows. A slash ends the read and leaves the remaining
    // items null, so the 2 in "1/2" is not taken.
    const Case cases[] = {
        {"1,,3", 3, {"1", std::nullopt, "3"}},
        {",2", 2, {std::nullopt, "2"}},
        {"1 , 2", 2, {"1", "2"}},
        {"1,\n2", 2, {"1", "2"}},  // a line end after a comma is no value
        {"3*1.5 2*", 5, {"1.5", "1.5", "1.5", std::nullopt, std::nullopt}},
        {"2*,4", 3, {std::nullopt, std::nullopt, "4"}},
        {"5*7", 2, {"7", "7"}},
        {"1 2 /", 4, {"1", "2", std::nullopt, std::nullopt}},
        {"1/2", 2, {"1", std::nullopt}},
        {"'a b', \"c,d\" e 'it''s'", 4, {"a b", "c,d", "e", "it's"}},
        {"\n\n\t 4", 1, {"4"}},
    };
    for (const Case& c : cases) {
        // Each row needs its own reader, since "5*7" with two items asked leaves repeats over.
        ListDirectedInput in(c.text);
        EXPECT_EQ(in.Read(c.n), c.items) << c.text;
    }
}

TEST(TextListDirected, ShortDataAndBadNumbersFailNamingTheFile)
{
    ListDirectedInput shortData("1\n", "ANAL.CNT");
    try {
        shortData.Read(2);
        FAIL() << "no error";
    } catch (const common::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("ANAL.CNT"), std::string::npos);
    }
    EXPECT_THROW(ListDirectedInput("abc").ReadNumbers(1), common::FormatError);
    // ReadIntegers refuses a fraction instead of rounding it, and the next row a value beyond 32
    // bits. A repeat count of zero is refused by Read itself.
    EXPECT_THROW(ListDirectedInput("1.5").ReadIntegers(1), common::FormatError);
    EXPECT_THROW(ListDirectedInput("99999999999").ReadIntegers(1), common::FormatError);
    EXPECT_THROW(ListDirectedInput("0*1").Read(1), common::FormatError);
}

TEST(TextListDirected, NumberForms)
{
    // An exponent may follow D, E or only its sign, so 1.5+3 is 1500. The first comma after 2.5e-1
    // ends that item and the second leaves a null, which ReadNumbers returns as 0; 2* gives two
    // such zeros in ReadIntegers.
    ListDirectedInput in("1.5D2 -3 .5E1 1.5+3 2.5e-1 ,,\n12 -7 +3 2*\nskipped\n1\n");
    EXPECT_EQ(in.ReadNumbers(6), (std::vector<double>{150, -3, 5, 1500, 0.25, 0}));
    EXPECT_EQ(in.ReadIntegers(5), (std::vector<std::int32_t>{12, -7, 3, 0, 0}));
    EXPECT_EQ(in.Read(0), Items{});  // passes over a line
    EXPECT_EQ(in.ReadIntegers(1), (std::vector<std::int32_t>{1}));
}

// An integer is set right in 12 columns. A real takes 17 and a double 26, and a value without an
// exponent has blanks in the exponent's place, so columns line up either way. Reals show nine
// digits, hence 123456792 for 123456789.0f.
TEST(TextListDirected, WriteLayout)
{
    EXPECT_EQ(ListDirectedOutput().Integer(7).Str(), "           7");
    EXPECT_EQ(ListDirectedOutput().Integer(1).Integer(-2).Str(), "           1          -2");
    EXPECT_EQ(ListDirectedOutput().Real(1.0f).Str(), "   1.00000000    ");
    EXPECT_EQ(ListDirectedOutput().Real(-1.0f).Str(), "  -1.00000000    ");
    EXPECT_EQ(ListDirectedOutput().Real(0.1f).Str(), "  0.100000001    ");
    EXPECT_EQ(ListDirectedOutput().Real(0.0f).Str(), "   0.00000000    ");
    EXPECT_EQ(ListDirectedOutput().Real(123456789.0f).Str(), "   123456792.    ");
    EXPECT_EQ(ListDirectedOutput().Real(1e10f).Str(), "   1.00000000E+10");
    EXPECT_EQ(ListDirectedOutput().Real(0.01f).Str(), "   9.99999978E-03");
    EXPECT_EQ(ListDirectedOutput().Double(1.0).Str(), "   1.0000000000000000     ");
    EXPECT_EQ(ListDirectedOutput().Double(1e20).Str(), "   1.0000000000000000E+020");
    EXPECT_EQ(ListDirectedOutput().Text("ERROR IN BEND TRANS").Str(), " ERROR IN BEND TRANS");
    // Only a text at the start of the line gets a blank in front; the one before "Fatal" is part
    // of the text passed in.
    EXPECT_EQ(ListDirectedOutput().Text("Elem").Integer(5).Text(" Fatal Error").Str(),
              " Elem           5 Fatal Error");
}

// Nine significant digits are enough to tell any two floats apart, so the values are compared
// exactly, without a tolerance.
TEST(TextListDirected, WrittenRealsReadBackExactly)
{
    const float values[] = {0.1f, -123.456f, 3.4028235e38f, 1.17549435e-38f, 0.0f, 7.0f};
    ListDirectedOutput out;
    for (float v : values) {
        out.Real(v);
    }
    ListDirectedInput in(out.Str() + "\r\n");
    // The count has to equal the length of the values array: a larger one throws for lack of data,
    // a smaller one leaves values unchecked.
    auto back = in.ReadNumbers(6);
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(static_cast<float>(back[i]), values[i]) << i;
    }
}

}  // namespace
