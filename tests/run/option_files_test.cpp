// The non-linear option files: their bytes, the read-back rules and the
// checks before the solver meets a value it cannot read.
#include "app/run/option_files.h"

#include <gtest/gtest.h>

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
    WriteOptionFile((dir / "m.UPI").string(), written);
    NonLinOptions read = DefaultNonLinOptions(3);
    EXPECT_TRUE(ReadOptionFile((dir / "m.UPI").string(), 3, read));
    EXPECT_TRUE(read.tensionOnly);
    EXPECT_EQ(read.iterations, "100");
    EXPECT_EQ(read.loadSteps, "8");
    EXPECT_EQ(read.method, 2);
    EXPECT_EQ(read.criterion, 1);
    EXPECT_EQ(read.softSpring, "2.5E-3");

    struct Case {
        const char* text;
        std::int32_t type;
        bool whole;
        std::int16_t method;
        const char* softSpring;
        const char* tolerance;
    };
    const Case cases[] = {
        // Line 8 "0" shows 1.0E-6; line 6 "0" selects "Initial St".
        {" 0 \r\n 0 \r\n.01\r\n20\r\n5\r\n 0 \r\n 0 \r\n0\r\n0\r\n0\r\n0\r\n0\r\n", 3, true, 1, "1.0E-6",
         ".01"},
        // The other types read four lines only.
        {" 1 \r\n 1 \r\n.02\r\n30\r\n", 5, true, 3, "1E-6", ".02"},
        // A short file keeps what it had; a method out of range stops the reading there.
        {" 0 \r\n 0 \r\n.03\r\n", 5, false, 3, "1E-6", ".03"},
        {" 0 \r\n 0 \r\n.04\r\n20\r\n5\r\n 7 \r\n 0 \r\n0\r\n", 3, false, 3, "1E-6", ".04"},
        {"junk\r\n", 5, false, 3, "1E-6", "0.005"},
        // A method with a fraction is no method: never rounded to one.
        {" 0 \r\n 0 \r\n.05\r\n20\r\n5\r\n 1.5 \r\n 0 \r\n0\r\n", 3, false, 3, "1E-6", ".05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dir.Write("c.UPT", c.text);
        NonLinOptions o = DefaultNonLinOptions(c.type);
        EXPECT_EQ(ReadOptionFile((dir / "c.UPT").string(), c.type, o), c.whole);
        EXPECT_EQ(o.method, c.method);
        EXPECT_EQ(o.softSpring, c.softSpring);
        EXPECT_EQ(o.tolerance, c.tolerance);
    }
    NonLinOptions missing = DefaultNonLinOptions(5);
    EXPECT_TRUE(ReadOptionFile((dir / "none.UPT").string(), 5, missing));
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
        {5, "1,5", "20", "5", "1E-6", "Convegence Tolerance"},
        {5, "", "20", "5", "1E-6", "Convegence Tolerance"},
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

}  // namespace
