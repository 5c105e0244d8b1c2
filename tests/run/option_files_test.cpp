// The non-linear option files: their bytes, the read-back rules and the
// checks before the solver meets a value it cannot read.
#include "app/run/option_files.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/text.h"
#include "common/whole_number.h"
#include "tests/common/temp_folder.h"

namespace {

using namespace run;
using testing_support::TempFolder;

TEST(OptionFiles, DefaultFilesOfEachType)
{
    EXPECT_EQ(OptionFileText(DefaultNonLinOptions(5)),
              " 0 \r\n 0 \r\n0.005\r\n20\r\n5\r\n 3 \r\n 0 \r\n1E-6\r\n0\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(OptionFileText(DefaultNonLinOptions(3)),
              " 0 \r\n 0 \r\n0.005\r\n100\r\n5\r\n 3 \r\n 0 \r\n1E-6\r\n0\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(OptionFileExtension(5), ".UPT");
    EXPECT_EQ(OptionFileExtension(3), ".UPI");
    NonLinOptions ticked;
    ticked.pDelta = true;
    ticked.tolerance = ".001";
    EXPECT_EQ(OptionFileText(ticked).substr(0, 16), " 1 \r\n 0 \r\n.001\r\n");
}

TEST(OptionFiles, ReadBack)
{
    TempFolder dir;
    // What the dialog writes reads back as it was; the stiffness in its
    // display form.
    NonLinOptions written = DefaultNonLinOptions(3);
    written.tensionOnly = true;
    written.loadSteps = "8";
    written.method = 2;
    written.criterion = 1;
    written.softSpring = "2.5E-3";
    dir.Write("m.UPI", OptionFileText(written));
    NonLinOptions read = DefaultNonLinOptions(3);
    EXPECT_EQ(ReadOptionFile((dir / "m.UPI").string(), 3, read), "");
    EXPECT_TRUE(read.tensionOnly);
    EXPECT_EQ(read.iterations, "100");
    EXPECT_EQ(read.loadSteps, "8");
    EXPECT_EQ(read.method, 2);
    EXPECT_EQ(read.criterion, 1);
    EXPECT_EQ(read.softSpring, "2.5E-3");

    struct Case {
        const char* text;
        std::int32_t type;
        const char* refused;  // what the reader names; empty when read whole
        bool pDelta;
        const char* tolerance;
        const char* iterations;
        std::int16_t method;
        const char* softSpring;
    };
    const Case cases[] = {
        // Line 8 "0" shows 1.0E-6; line 6 "0" selects "Initial St".
        {" 0 \r\n 0 \r\n.01\r\n20\r\n5\r\n 0 \r\n 0 \r\n0\r\n0\r\n0\r\n0\r\n0\r\n", 3, "", false, ".01", "20",
         1, "1.0E-6"},
        // The other types read four lines only.
        {" 1 \r\n 1 \r\n.02\r\n30\r\n", 5, "", true, ".02", "30", 3, "1E-6"},
        // A short file keeps what it had, and says so.
        {" 0 \r\n 0 \r\n.03\r\n", 5, "c.UPT holds 3 lines of the 4 read", false, ".03", "20", 3, "1E-6"},
        // A refused line is named and keeps its default; the others are read.
        {" 1 \r\n x \r\n.02\r\n30\r\n", 5, "c.UPT line 2: a switch is 0 or 1: \"x\"", true, ".02", "30", 3,
         "1E-6"},
        {" 1 \r\n 0 \r\n.02\r\n 2.5 \r\n", 5, "c.UPT line 4: not a whole number from 1 to 32767: \"2.5\"",
         true, ".02", "20", 3, "1E-6"},
        // "1,5" is two items to the solver: its tolerance is 1, shown so,
        // and the line is named, as a save keeps no ",5".
        {" 2 \r\n 0 \r\n1,5\r\n30\r\n", 5,
         "c.UPT line 1: a switch is 0 or 1: \"2\"\nc.UPT line 3: text after the number is not kept: \"1,5\"",
         false, "1", "30", 3, "1E-6"},
        {" 0 \r\n 0 \r\n.5x\r\n30\r\n", 5, "c.UPT line 3: not a number: \".5x\"", false, "0.005", "30", 3,
         "1E-6"},
        {" 0 \r\n 0 \r\n.04\r\n20\r\n5\r\n 7 \r\n 0 \r\n2E-3\r\n", 3,
         "c.UPT line 6: a solution method is 0 to 3: \"7\"", false, ".04", "20", 3, "2.0E-3"},
        // A method with a fraction is no method: never rounded to one.
        {" 0 \r\n 0 \r\n.05\r\n20\r\n5\r\n 1.5 \r\n 0 \r\n0\r\n", 3,
         "c.UPT line 6: a solution method is 0 to 3: \"1.5\"", false, ".05", "20", 3, "1.0E-6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dir.Write("c.UPT", c.text);
        NonLinOptions o = DefaultNonLinOptions(c.type);
        EXPECT_EQ(ReadOptionFile((dir / "c.UPT").string(), c.type, o), c.refused);
        EXPECT_EQ(o.pDelta, c.pDelta);
        EXPECT_EQ(o.tolerance, c.tolerance);
        EXPECT_EQ(o.iterations, c.iterations);
        EXPECT_EQ(o.method, c.method);
        EXPECT_EQ(o.softSpring, c.softSpring);
    }
    NonLinOptions missing = DefaultNonLinOptions(5);
    EXPECT_EQ(ReadOptionFile((dir / "none.UPT").string(), 5, missing), "");
    EXPECT_EQ(missing.tolerance, "0.005");
}

TEST(OptionFiles, ValuesTheSolverCannotReadAreNamed)
{
    struct Case {
        std::int32_t type;
        const char* tolerance;
        const char* iterations;
        const char* steps;
        const char* soft;
        std::optional<std::string> refused;
    };
    const Case cases[] = {
        {5, "0.005", "20", "5", "1E-6", std::nullopt},
        {5, ".5E-2", "32767", "x", "x", std::nullopt},  // hidden boxes of type 5 do not count
        {5, "1,5", "20", "5", "1E-6", "Convergence Tolerance"},
        {5, "", "20", "5", "1E-6", "Convergence Tolerance"},
        {5, "0.005", "0", "5", "1E-6", "Maximum No of Iterations"},
        {5, "0.005", "32768", "5", "1E-6", "Maximum No of Iterations"},
        {5, "0.005", "2.5", "5", "1E-6", "Maximum No of Iterations"},
        {3, "0.005", "100", "", "1E-6", "Number of Load Steps"},
        {3, "0.005", "100", "5", "1E-", "Soft Spring Stiffness"},
    };
    for (const Case& c : cases) {
        NonLinOptions o;
        o.tolerance = c.tolerance;
        o.iterations = c.iterations;
        o.loadSteps = c.steps;
        o.softSpring = c.soft;
        EXPECT_EQ(InvalidOption(o, c.type), c.refused) << c.tolerance << " " << c.iterations;
    }
}

// A line of an option file holds the same whole number, or none, for the
// solver (its list-directed reader), the shared line reader, the dialog's
// read-back of a switch (line 1) and of a count (line 4), and the dialog's
// check of a typed count.
TEST(OptionFiles, EveryLineIsReadAsTheSolverReadsIt)
{
    struct Row {
        const char* line;
        std::optional<std::int32_t> value;
    };
    const Row rows[] = {
        {"1", 1},  {" +1 ", 1},      {"+10", 10}, {"-0", 0},  {" 0 ", 0},          {"1 2", 1},  {"1,0", 1},
        {",", 0},  {"32767", 32767}, {"2", 2},    {"1.", {}}, {"1E0", {}},         {"1.0", {}}, {"&H1", {}},
        {"x", {}}, {"+-1", {}},      {"", {}},    {"  ", {}}, {"99999999999", {}}, {"1x", {}},
    };
    TempFolder dir;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("\"") + r.line + "\"");
        EXPECT_EQ(common::WholeNumberOfLine(r.line), r.value);
        // The solver.
        std::optional<std::int32_t> solver;
        try {
            solver = common::ListDirectedInput(r.line).ReadIntegers(1).front();
        } catch (const common::FormatError&) {
        }
        EXPECT_EQ(solver, r.value);
        // The dialog's read-back: a switch is 0 or 1, a count 1 to 32767.
        dir.Write("w.UPT", std::string(r.line) + "\r\n 0 \r\n.01\r\n" + r.line + "\r\n");
        NonLinOptions o = DefaultNonLinOptions(5);
        o.pDelta = true;
        const std::string refused = ReadOptionFile((dir / "w.UPT").string(), 5, o);
        const bool isSwitch = r.value && (*r.value == 0 || *r.value == 1);
        const bool isCount = r.value && *r.value >= 1 && *r.value <= 32767;
        // A switch with more after it is taken, and named: a save drops the rest.
        const bool alone = common::ReadWholeNumber(common::Trim(r.line)).has_value();
        EXPECT_EQ(refused.find("line 1:") == std::string::npos, isSwitch && alone) << refused;
        EXPECT_EQ(o.pDelta, isSwitch ? *r.value == 1 : true);
        EXPECT_EQ(refused.find("line 4:") == std::string::npos, isCount) << refused;
        // The dialog's check of a typed count.
        NonLinOptions typed;
        typed.iterations = r.line;
        EXPECT_EQ(InvalidOption(typed, 5).has_value(), !isCount);
    }
}

// The tolerance line holds the same Single, or none, for the solver, the
// shared line reader and the dialog's read-back; a typed tolerance is taken
// only when it is that number alone.
TEST(OptionFiles, TheToleranceLineIsReadAsTheSolverReadsIt)
{
    struct Row {
        const char* line;
        std::optional<float> value;
        bool typed;  // taken as typed in the box
    };
    const Row rows[] = {
        {"0.005", 0.005f, true}, {" .5E-2 ", 0.005f, true}, {"1D-3", 0.001f, true},      {"+.5", 0.5f, true},
        {"-0", 0.0f, true},      {"1-3", 0.001f, false},    {"0.01 0.02", 0.01f, false}, {"1,5", 1.0f, false},
        {",", 0.0f, false},      {"2*0.5", 0.5f, false},    {"1E39", {}, false},         {"x", {}, false},
        {"1.5x", {}, false},     {"&H1", {}, false},
    };
    TempFolder dir;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("\"") + r.line + "\"");
        EXPECT_EQ(common::SingleNumberOfLine(r.line), r.value);
        // The solver, on a whole file.
        const std::string text = std::string(" 0\r\n 0\r\n") + r.line + "\r\n 10\r\n";
        std::optional<float> solver;
        try {
            solver = common::ReadSolverOptions(text, "w.UPT").tolerance;
        } catch (const common::FormatError&) {
        }
        EXPECT_EQ(solver, r.value);
        // The dialog's read-back shows a text that reads to the same number,
        // or names the line and keeps the tolerance it had.
        dir.Write("w.UPT", text);
        NonLinOptions o = DefaultNonLinOptions(5);
        o.tolerance = "0.25";
        const std::string refused = ReadOptionFile((dir / "w.UPT").string(), 5, o);
        // A number with more after it is taken, and named: a save drops the rest.
        const bool alone = common::ReadSingleNumber(common::Trim(r.line)).has_value();
        EXPECT_EQ(refused.find("line 3:") == std::string::npos, r.value.has_value() && alone) << refused;
        EXPECT_EQ(common::ParseSingle(o.tolerance), r.value ? *r.value : 0.25f) << o.tolerance;
        EXPECT_EQ(InvalidOption(o, 5), std::nullopt);
        // The dialog's check of a typed tolerance.
        NonLinOptions typed;
        typed.tolerance = r.line;
        EXPECT_EQ(!InvalidOption(typed, 5).has_value(), r.typed);
    }
}

}  // namespace
