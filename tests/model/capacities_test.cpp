/*
 * Checks that six capacities are read by position from the first six lines of config.ini, or that
 * all six fall back to defaults when one of those lines is unusable. Each case of the table writes
 * its text to a folder, reads it back and compares both the capacities and whether a problem was
 * reported. The remaining tests cover the wording of the problem, a missing file and the case of
 * the file name.
 */
#include "app/model/store/capacities.h"

#include <gtest/gtest.h>

#include "tests/common/temp_folder.h"

namespace {

using model::Capacities;
using model::ReadCapacities;

// The order is that of the lines in the file: load entries, elements, nodes, property codes,
// couples, named sets.
const Capacities kDefaults{5000, 15000, 15000, 300, 5000, 500};

// The name becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores.
struct CapacityCase {
    const char* name;
    std::string text;  // config.ini as written
    Capacities expected;
    bool defaulted;  // the defaults were taken because the file was not usable
};

// GoogleTest finds this overload through the namespace of CapacityCase and prints the name in
// place of the bytes of the struct.
void PrintTo(const CapacityCase& c, std::ostream* os)
{
    *os << c.name;
}

class CapacityFile : public ::testing::TestWithParam<CapacityCase> {};

TEST_P(CapacityFile, GivesTheCapacitiesOrAllDefaults)
{
    const CapacityCase& c = GetParam();
    testing_support::TempFolder folder;
    folder.Write("config.ini", c.text);
    // A non-empty start value shows that a successful read clears the text rather than leaving it
    // as it was.
    std::string problem = "unset";
    const Capacities caps = ReadCapacities(folder / "config.ini", &problem);
    EXPECT_EQ(caps, c.expected);
    EXPECT_EQ(!problem.empty(), c.defaulted) << problem;
}

// The six values differ from one another and from the defaults, so a swapped line or an unwanted
// fallback shows in the comparison.
const std::string kValid =
    "Load Entries,6000\r\nElements,20000\r\nNodes,21000\r\nProperties,400\r\nSprings,700\r\nNamed "
    "Sets,80\r\n";

// A value may run from 0 to 32767. One step more, 32768 on the sixth line, discards the five good
// values before it too.
INSTANTIATE_TEST_SUITE_P(
    Cases, CapacityFile,
    ::testing::Values(
        CapacityCase{"valid", kValid, {6000, 20000, 21000, 400, 700, 80}, false},
        CapacityCase{
            "lf_endings_and_blanks", "a, 1\nb , 2 \nc,3\nd,4\ne,5\nf,6\n", {1, 2, 3, 4, 5, 6}, false},
        // The label is ignored, whatever it says; a quoted label may hold commas.
        CapacityCase{"label_ignored",
                     "x,5000\r\n\"Max Nodes, really\",20000\r\nq,15000\r\nq,300\r\nq,5000\r\nq,500\r\n",
                     {5000, 20000, 15000, 300, 5000, 500},
                     false},
        CapacityCase{"lines_after_sixth_unread",
                     kValid + "garbage\r\nmore,abc\r\n",
                     {6000, 20000, 21000, 400, 700, 80},
                     false},
        // A capacity is a whole number in any form the field reader takes;
        // a fraction is refused, never rounded.
        CapacityCase{"whole_numbers_in_every_form",
                     "a,20000.\r\nb,2E4\r\nc,+20002\r\nd,3.0E2\r\ne,0\r\nf,32767\r\n",
                     {20000, 20000, 20002, 300, 0, 32767},
                     false},
        CapacityCase{"fraction_refused", "a,20000.4\r\nb,1\r\nc,1\r\nd,1\r\ne,1\r\nf,1\r\n", kDefaults, true},
        CapacityCase{"value_beyond_int16", "a,5000\r\nb,40000\r\nc,1\r\nd,1\r\ne,1\r\nf,1\r\n", kDefaults,
                     true},
        CapacityCase{"value_just_beyond_int16", "a,1\r\nb,1\r\nc,1\r\nd,1\r\ne,1\r\nf,32768\r\n", kDefaults,
                     true},
        CapacityCase{"negative_value", "a,1\r\nb,-5\r\nc,1\r\nd,1\r\ne,1\r\nf,1\r\n", kDefaults, true},
        // Three good lines do not count: all six take the defaults.
        CapacityCase{"three_lines", "a,1000\r\nb,2000\r\nc,3000\r\n", kDefaults, true},
        CapacityCase{"empty_file", "", kDefaults, true},
        CapacityCase{"no_comma", "a,1\r\nb 2\r\nc,1\r\nd,1\r\ne,1\r\nf,1\r\n", kDefaults, true},
        CapacityCase{"empty_value", "a,1\r\nb,\r\nc,1\r\nd,1\r\ne,1\r\nf,1\r\n", kDefaults, true},
        CapacityCase{"not_a_number", "a,1\r\nb,abc\r\nc,1\r\nd,1\r\ne,1\r\nf,1\r\n", kDefaults, true},
        CapacityCase{"trailing_letters", "a,1\r\nb,12x\r\nc,1\r\nd,1\r\ne,1\r\nf,1\r\n", kDefaults, true},
        CapacityCase{"blank_line_inside", "a,1\r\n\r\nc,1\r\nd,1\r\ne,1\r\nf,1\r\n", kDefaults, true}),
    [](const ::testing::TestParamInfo<CapacityCase>& info) { return std::string(info.param.name); });

TEST(CapacityFileProblem, NamesTheLineAndTheDefaultsTaken)
{
    testing_support::TempFolder folder;
    folder.Write("config.ini", "a,1\r\nb,20000.5\r\nc,1\r\nd,1\r\ne,1\r\nf,1\r\n");
    std::string problem;
    EXPECT_EQ(ReadCapacities(folder / "config.ini", &problem), kDefaults);
    EXPECT_EQ(problem, "line 2: \"20000.5\" is not a whole number");
    // CapacityDefaultsText puts the file name before the problem and lists the default values
    // after it.
    EXPECT_EQ(model::CapacityDefaultsText(problem),
              "config.ini line 2: \"20000.5\" is not a whole number: every capacity takes its default (5000 "
              "load entries, 15000 elements, 15000 nodes, 300 property codes, 5000 couples, 500 named sets)");
}

TEST(CapacityFileMissing, GivesDefaultsAndSaysWhy)
{
    testing_support::TempFolder folder;
    std::string problem;
    EXPECT_EQ(ReadCapacities(folder / "config.ini", &problem), kDefaults);
    EXPECT_FALSE(problem.empty());
    // The problem argument may be left out, and a missing folder gives the same defaults as a
    // missing file.
    EXPECT_EQ(ReadCapacities(folder / "no-such-folder" / "config.ini"), kDefaults);
}

TEST(CapacityFileName, IsFoundWithoutRegardToCase)
{
    testing_support::TempFolder folder;
    folder.Write("CONFIG.INI", kValid);
    // 20000 shows that the file was read, since the default for elements is 15000.
    EXPECT_EQ(ReadCapacities(folder / "config.ini").MaxElems, 20000);
}

}  // namespace
