// The control files and batch lines of the results formatters, the unity
// ratio sort and the definition listing: golden bytes of the documented
// examples and of combinations worked by hand, the field rules, the checks,
// and round trips through the file.
#include "app/run/output_controls.h"

#include <gtest/gtest.h>

#include "tests/common/refused_fields.h"
#include "tests/common/temp_folder.h"

namespace {

using namespace run;
using Lines = std::vector<std::string>;

// The golden forms differ in their padding: a control file integer has a place for the sign in
// front and a space behind, while a batch number has neither. A value below one loses its leading
// zero, so 0.4 becomes ".4", and ShortNumeric puts the sign place before it but no space after.
TEST(OutputControls, NumberFormsAndFieldRules)
{
    EXPECT_EQ(IntegerLine(1), " 1 ");
    EXPECT_EQ(IntegerLine(-3), "-3 ");
    EXPECT_EQ(BatchNumber(-3), "-3");
    EXPECT_EQ(RealBatchNumber(0.4f), ".4");
    EXPECT_EQ(RealBatchNumber(1.5f), "1.5");
    EXPECT_EQ(ShortNumeric(0.4f), " .4");
    EXPECT_EQ(ShortNumeric(1.0f), " 1");
    EXPECT_EQ(IntegerValue(" 12 "), 12);
    // Blank text counts as zero, whereas text that is no whole number gives nullopt. A caller must
    // keep the two apart.
    EXPECT_EQ(IntegerValue(""), 0);
    EXPECT_EQ(IntegerValue("-3"), -3);
    // A case or SET number is a label: every row of the shared table is refused.
    for (const testing_support::RefusedField& f : testing_support::kRefusedFields) {
        EXPECT_EQ(IntegerValue(f.text), std::nullopt) << f.text;
    }
    EXPECT_EQ(IntegerValue("3.5x"), std::nullopt);
    const struct {
        const char* typed;
        int low;
        // The low bound depends on the box and the high one does not: 0 becomes 2 or 1 according
        // to low, 30 becomes 21 with either, and 7 passes unchanged.
        const char* kept;
    } locations[] = {{"0", 2, "2"}, {"0", 1, "1"}, {"30", 2, "21"}, {"30", 1, "21"}, {"7", 2, "7"}};
    for (const auto& r : locations) {
        EXPECT_EQ(ClampLocations(r.typed, r.low), r.kept) << r.typed;
    }
    // The text keeps its digits instead of being rounded. A comma turns into a point, a whole
    // number gains ".0" and trailing zeros go.
    EXPECT_EQ(LimitDisplay("0.45678"), "0.45678");
    EXPECT_EQ(LimitDisplay("0,5"), "0.5");
    EXPECT_EQ(LimitDisplay("1"), "1.0");
    EXPECT_EQ(LimitDisplay("0.400"), "0.4");
}

TEST(OutputControls, FormatterFileAndLines)
{
    OutSettings s;
    s.results = "12";
    EXPECT_EQ(OutLines(s),
              (Lines{"-12", "None", " 1 ", " 1 ", " 3 ", " 1 ", " 1 ", " 1 ", " 3 ", ".4", "0", "0", " 0 "}));
    EXPECT_EQ(FormatterBatchLine(s, false), "FERRIX -12/1/1/3/1/1/1/3/.4/0/0/0/");
    s.forceMaxMin = true;
    EXPECT_EQ(OutLines(s)[4], "-3 ");
    EXPECT_TRUE(FormatterBatchLine(s, true).starts_with("GALDOR -12/1/1/-3/"));
    // Worked by hand: the multiple-case formatter with all stress points,
    // max-and-min stresses at 5 locations, limit 1.5, no units, a tag.
    s = {};
    s.results = " 4";
    // The units choice travels as the sign of the results number, so without units the first line
    // is " 4" where the default settings gave "-12".
    s.units = false;
    s.allPoints = true;
    s.stressLocs = "5";
    s.stressMaxMin = true;
    s.stressLimit = "1.5";
    s.subCase = true;
    // The control file keeps the tag's blanks on its second line. The batch line trims it and puts
    // it last, after the sort fields.
    s.subCaseTag = " A1 ";
    // Option 2 writes the limit negative with a flag of 0, here "-40" and " 0 ". Option 1 also
    // writes a negative limit but sets the flag to 1, so a reader needs both lines to tell them
    // apart.
    s.sort = {2, "40"};
    EXPECT_EQ(OutLines(s), (Lines{" 4", " A1 ", " 1 ", " 1 ", " 3 ", " 1 ", " 1 ", " 2 ", "-5 ", "1.5", "0",
                                  "-40", " 0 "}));
    EXPECT_EQ(FormatterBatchLine(s, true), "GALDOR 4/1/1/3/1/1/2/-5/1.5/0/-40/0/A1/");
}

TEST(OutputControls, SortRatiosFileAndLines)
{
    ClaventSettings s;
    s.number = "3";
    // The S before the number marks a results SET; a single case is written bare, as "12" below.
    EXPECT_EQ(ClaventLines(s), (Lines{"VM", "S3", " 1 ", " .4", "", "", ""}));
    EXPECT_EQ(ClaventBatchLine(s), "CLAVENT VM/S3/1/.4///");
    s = {};
    s.kind = "JR";
    s.set = false;
    s.number = "12";
    s.sort = 2;
    // Sort 2 together with maxOnly goes out as the one number 3, and reading 3 back must restore
    // both.
    s.maxOnly = true;
    s.group = "2";
    s.outTag = s.inTag = true;
    EXPECT_EQ(ClaventLines(s), (Lines{"JR", "12", " 3 ", " .4", "2", "Grp", "EC3"}));
    EXPECT_EQ(ClaventBatchLine(s), "CLAVENT JR/12/3/.4/2/Grp/EC3/");
    s.outTag = false;
    // The unticked output tag still leaves its empty field between two slashes. Without it EC3
    // would move up into the output tag's place.
    EXPECT_TRUE(ClaventBatchLine(s).ends_with("/2//EC3/"));
    s.limit = LimitDisplay("0.45678");
    EXPECT_EQ(ClaventLines(s)[3], " .45678");
}

TEST(OutputControls, DefinitionListingFileAndLines)
{
    PravelSettings s;
    Lines expected = {"None", "-1"};
    expected.insert(expected.end(), 10, " 1 ");
    expected.insert(expected.end(), {"0", "0", " 0 ", "", ""});
    EXPECT_EQ(PravelLines(s), expected);
    EXPECT_EQ(PravelBatchLine(s), "PRAVEL -1/1/1/1/1/1/1/1/1/1/1/0/0/0////");
    s.sections.fill(false);
    // The sign is kept even before a zero, so this line has to be handled as text; as an integer,
    // -0 would lose its minus.
    EXPECT_EQ(PravelLines(s)[1], "-0");
    s = {};
    s.sections[10] = false;  // Batch Control Files
    s.subCase = true;
    s.comb = "3";
    // Line index 11 belongs to section 10, because the tag line comes before the sections.
    EXPECT_EQ(PravelLines(s)[11], " 0 ");
    // Setting subCase alone brings in the default tag Defn. It is the first line of the control
    // file but follows the sort fields here.
    EXPECT_EQ(PravelBatchLine(s), "PRAVEL -1/1/1/1/1/1/1/1/1/1/0/0/0/0/Defn/3//");
}

TEST(OutputControls, ReadingBackGivesTheSameBytes)
{
    // Each row: settings as a dialog leaves them; written, read over the
    // designed values and written again.
    std::vector<OutSettings> outs(5);
    outs[0].results = "12";
    outs[1].sort = {1, "40"};  // the limit survives "By Group Only"
    outs[2].sort = {3, "5"};   // comes back as "Restrict to One Group Only"
    outs[3].units = false;     // an unticked box stays unticked
    outs[3].disp = false;
    outs[3].dispMaxOnly = true;
    outs[4].subCase = true;
    outs[4].forceMaxMin = true;
    outs[4].allPoints = true;
    outs[4].stressLimit = "1.25";
    for (const OutSettings& s : outs) {
        const Lines first = OutLines(s);
        // Written lines are compared instead of settings, so a setting that leaves no trace in the
        // file cannot fail the row. A reader and a writer that mixed up options in the same way
        // could still agree, hence the direct checks after the loop.
        EXPECT_EQ(OutLines(ReadOutLines(first, {})), first);
    }
    const OutSettings groupOnly = ReadOutLines(OutLines(outs[1]), {});
    EXPECT_EQ(groupOnly.sort.option, 1);
    EXPECT_EQ(groupOnly.sort.limit, "40");
    EXPECT_EQ(ReadOutLines(OutLines(outs[2]), {}).sort.option, 3);
    EXPECT_FALSE(ReadOutLines(OutLines(outs[3]), {}).units);

    std::vector<ClaventSettings> claventRows(3);
    claventRows[1].set = false;
    claventRows[1].sort = 2;
    claventRows[1].maxOnly = true;
    claventRows[2].outTag = true;
    claventRows[2].group = "7";
    for (const ClaventSettings& s : claventRows) {
        const Lines first = ClaventLines(s);
        EXPECT_EQ(ClaventLines(ReadClaventLines(first, {})), first);
    }

    std::vector<PravelSettings> pravelRows(3);
    pravelRows[1].sort = {1, "40"};
    pravelRows[1].units = false;
    pravelRows[2].groupSet = "-";
    pravelRows[2].sections[0] = false;
    pravelRows[2].comb = "3";
    for (const PravelSettings& s : pravelRows) {
        const Lines first = PravelLines(s);
        EXPECT_EQ(PravelLines(ReadPravelLines(first, {})), first);
    }
    EXPECT_EQ(ReadPravelLines(PravelLines(pravelRows[1]), {}).sort.option, 1);
}

TEST(OutputControls, ShortAndMalformedFilesKeepWhatTheyCannotGive)
{
    const OutSettings s = ReadOutLines({"-7", "None", "x", " 1 "}, {});
    EXPECT_TRUE(s.units);
    EXPECT_EQ(s.results, "7");
    EXPECT_TRUE(s.disp);
    EXPECT_EQ(s.forceLocs, "3");
    EXPECT_EQ(s.sort.option, 0);
    // The limit would be the fourth line, so it stays at the default 0.4.
    const ClaventSettings c = ReadClaventLines({"MR", "S2", "3"}, {});
    EXPECT_EQ(c.sort, 2);
    EXPECT_TRUE(c.maxOnly);
    EXPECT_EQ(c.limit, "0.4");
}

TEST(OutputControls, ChecksRefuseWhatWouldWriteAWrongFile)
{
    OutSettings out;
    // A check returns the complaint, and an empty result means the settings may be written. The
    // second argument is the highest SET or group number accepted, which is why 21 and 99 are
    // refused below.
    EXPECT_FALSE(CheckOut(out, 20));
    const struct {
        // The lambdas capture nothing, so they convert to plain function pointers and the table
        // needs no std::function.
        void (*change)(OutSettings&);
        const char* field;
    } bad[] = {
        {[](OutSettings& s) { s.stressLimit = "abc"; }, "Stress Ratio Limit"},
        {[](OutSettings& s) { s.forceLocs = "x"; }, "No of Locations on Span (Forces)"},
        {[](OutSettings& s) { s.groupSet = "21"; }, "Group SET"},
        {[](OutSettings& s) {
             s.sort = {3, "99"};
         },
         "Group Limit/Restriction"},
        {[](OutSettings& s) { s.results = "1/2"; }, "Results Case/SET"},
        {[](OutSettings& s) {
             s.subCase = true;
             // The slash separates the fields of a batch line, so this tag would be read as two
             // fields and push whatever follows out of place.
             s.subCaseTag = "A/B";
         },
         "Sub-Case Output"},
    };
    for (const auto& b : bad) {
        OutSettings s;
        b.change(s);
        const auto why = CheckOut(s, 20);
        // ASSERT leaves the test at an empty result, because the next line dereferences it.
        ASSERT_TRUE(why) << b.field;
        EXPECT_TRUE(why->starts_with(b.field)) << *why;
    }
    // The results case or SET goes into the run line as typed: it is a label,
    // so every row of the shared table is refused by each formatter, naming
    // the box, before anything is written.
    for (const testing_support::RefusedField& f : testing_support::kRefusedFields) {
        SCOPED_TRACE(f.text);
        OutSettings o;
        o.results = f.text;
        ClaventSettings v;
        v.number = f.text;
        CodeCheckSettings k;
        k.results = f.text;
        const std::string tail = std::string(": \"") + f.text + "\" is not a whole number";
        // std::pair deduces const char* from the literals, so the three entries have one type
        // although the box names differ in length. The code checkers name their box without
        // "/SET".
        for (const auto& [why, box] : {std::pair{CheckOut(o, 20), "Results Case/SET"},
                                       std::pair{CheckClavent(v, 20), "Results Case/SET"},
                                       std::pair{CheckCodeCheck(k, 20), "Results Case"}}) {
            ASSERT_TRUE(why) << box;
            EXPECT_EQ(*why, box + tail);
        }
    }
    ClaventSettings c;
    // Unlike an integer field, the limit may not be left blank.
    c.limit = "";
    EXPECT_TRUE(CheckClavent(c, 20));
    c = {};
    c.inTag = true;
    c.inTagText = "E/C";
    EXPECT_TRUE(CheckClavent(c, 20));
    PravelSettings p;
    // A lone "-" is an accepted group SET although it is no number.
    p.groupSet = "-";
    EXPECT_FALSE(CheckPravel(p, 20));
    p.set = "1/";
    EXPECT_TRUE(CheckPravel(p, 20));
}

TEST(OutputControls, CodeCheckFilesAndLines)
{
    struct Row {
        const char* name;
        CodeCheckSettings s;
        bool interactive;
        Lines lines;
        const char* batch;
    };
    auto make = [](int mode, auto change) {
        CodeCheckSettings s;
        s.mode = mode;
        s.results = "3";
        s.factor = CodeCheckOf(mode)->factorText;
        // The row's change runs last, so it can override the factor that was just taken from the
        // mode's table.
        change(s);
        return s;
    };
    // The output kind is numbered differently by family. For members the file has 1 for summary, 2
    // for full and 3 for interactive, and the batch line has one more, so " 1 " goes with 2. For
    // joints summary is 2 and full is 1, with the same number in both places.
    const Row rows[] = {
        {"API/AISC defaults", make(1, [](CodeCheckSettings&) {}), false,
         {"3", " 1 ", "3", " 1", " .4", "0", "0", " 0 ", "None", "0"}, "ZEMBRA 3/2/3/1/.4/0/0/0/None/0/"},
        {"API joints, full output", make(10, [](CodeCheckSettings& s) { s.summary = false; }), false,
         {"3", "Spare", " 1 ", " .4", " 1", "API", "O", "0", "0", " 0 ", "None"}, "DORRENT 3/1/.4/1/API/O/0/0/0/"},
        // Worked by hand: the span check forces 3 locations, DAM design on.
        {"AISC 360 span check and DAM", make(3,
                                              [](CodeCheckSettings& s) {
                                                  s.maxUR = true;
                                                  // The 7 is discarded: maxUR fixes the locations at 3
                                                  // and adds the minus, giving "-3".
                                                  s.locs = "7";
                                                  s.dam = true;
                                                  s.summary = false;
                                              }),
         false, {"3", " 2 ", "-3", " 1", " .4", "0", "0", " 0 ", "None", "1", "1"},
         "ZEMBRA5 3/3/-3/1/.4/0/0/0/None/1/1/"},
        {"DEn extreme", make(11, [](CodeCheckSettings& s) { s.operating = false; }), false,
         {"3", "Spare", " 2 ", " .4", " 1", "DOE", "E", "0", "0", " 0 ", "None"}, "DORRENT 3/2/.4/1/DOE/E/0/0/0/"},
        {"EC3 hidden water depth", make(4, [](CodeCheckSettings& s) { s.water = "12.5"; }), false,
         {"3", " 1 ", "3", " 1", " .4", "0", "0", " 0 ", "None", "12.5"}, "YORVAK 3/2/3/1/.4/0/0/0/None/12.5/"},
        {"BS 5950 interactive, no tag", make(0, [](CodeCheckSettings&) {}), true,
         {"3", " 3 ", "3", " 1.2", " .4", "0", "0", " 0 ", "None", "0"}, "ULMIX 3/4/3/1.2/.4/0/0/0/"},
        {"API joints nominal, tag, factor 1.0",
         make(10,
              [](CodeCheckSettings& s) {
                  // Nominal changes the code name from API to APIL.
                  s.nominal = true;
                  s.factor = "1.0";
                  s.limit = "0.4";
                  s.subCase = true;
                  // A limit of 20 equals the maximum passed to the check below, so this row also
                  // shows that the bound itself is accepted.
                  s.sort = {2, "20"};
              }),
         false, {"3", "Spare", " 2 ", " .4", " 1", "APIL", "O", "0", "-20", " 0 ", "Grp"},
         "DORRENT 3/2/.4/1/APIL/O/0/-20/0/Grp/"},
    };
    for (const Row& r : rows) {
        const int kind = CodeOutputKind(r.s, r.interactive);
        EXPECT_EQ(CodeCheckLines(r.s, kind), r.lines) << r.name;
        EXPECT_EQ(CodeCheckBatchLine(r.s, kind), r.batch) << r.name;
        // Read back over the designed values of its mode and written again.
        CodeCheckSettings start;
        // The mode must be set before reading, since the layout depends on it: joint files have
        // "Spare" as their second line, where member files have the output kind.
        start.mode = r.s.mode;
        const CodeCheckSettings back = ReadCodeCheckLines(r.lines, start);
        // The interactive flag is passed in again because reading does not restore it; a kind of 3
        // comes back as summary.
        EXPECT_EQ(CodeCheckLines(back, CodeOutputKind(back, r.interactive)), r.lines) << r.name;
        EXPECT_FALSE(CheckCodeCheck(r.s, 20)) << r.name;
    }
    EXPECT_EQ(std::string(CodeControlFile(3)), "codes.CNT");
    EXPECT_EQ(std::string(CodeControlFile(12)), "Dorrent.CNT");
    // A file of an interactive run reloads as "Summary Output".
    CodeCheckSettings start;
    // Starting from false means that a true result can come only from the file's " 3 ".
    start.summary = false;
    EXPECT_TRUE(ReadCodeCheckLines({"3", " 3 "}, start).summary);
    CodeCheckSettings bad;
    bad.water = "1/2";
    EXPECT_TRUE(CheckCodeCheck(bad, 20));
}

TEST(OutputControls, FilesAreWrittenWholeWithCrLf)
{
    testing_support::TempFolder t;
    const auto file = t.Path() / "OUT.CNT";
    // A missing file reads as no lines, not as an error.
    EXPECT_TRUE(ReadControlLines(file).empty());
    WriteControlLines(file, {"a", " 1 "});
    // The last line is ended with CR LF too. Reading strips the line ends but leaves the blanks
    // around a number, which are part of its form.
    EXPECT_EQ(testing_support::TempFolder::Read(file), "a\r\n 1 \r\n");
    EXPECT_EQ(ReadControlLines(file), (Lines{"a", " 1 "}));
}

}  // namespace
