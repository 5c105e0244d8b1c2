// The editing driver's cable command on a saved model: values no cable can
// take and a catenary that does not close are refused with a message, and
// every file of the model set stays as it was, saved or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "tests/common/refused_fields.h"
#include "tests/edit/modeledit_run.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

// A cable (element 1, type 15) of chord 100 m between nodes 1 and 2, level,
// of steel without density, and a beam off it.
constexpr const char* kModel =
    "REFORMAT\r\nNAME,cab\r\nTITLE,Cable\r\nUNIT,S.I. (m_kg_N_s)\r\n"
    "N,1,0,50,0\r\nN,2,100,50,0\r\nN,3,0,0,0\r\nN,40,1,0,0\r\n"
    "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,1E-4,1E-05,1E-05,2E-05\r\n"
    "MTAB,1,2.0E+11,,.3,0,1.2E-05,2.75E+08,S275,4.3E+08\r\n"
    "E,1,1,2,0,0,1,1,0,0,0,15\r\nE,60,3,40\r\nEND OF DATA\r\n";

class CableScript : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        WriteText(root / "cab.mdl", kModel);
    }
    // Every file of the model set by name; the time of day a save stamps into
    // its text files is left out, since an unchanged model saved again
    // differs there alone.
    static std::map<std::string, std::string> Files(const std::string& model)
    {
        const fs::path base(model);
        std::map<std::string, std::string> files;
        for (const auto& f : fs::directory_iterator(base.parent_path())) {
            const std::string name = f.path().filename().string();
            if (name.rfind(base.filename().string() + ".", 0) == 0) {
                files[name] = std::regex_replace(testing_support::TempFolder::Read(f.path()),
                                                 std::regex("\\d\\d:\\d\\d:\\d\\d"), "hh:mm:ss");
            }
        }
        return files;
    }
};

// The script's cable values are read by the field reader of every text a
// user edits: a word or a typo ends the script naming the value, never read
// as the number it starts with; a number with a fraction is a length.
TEST_F(CableScript, AValueThatIsNoNumberIsRefused)
{
    const std::string model = BuildModel((root / "cab.mdl").string(), "cabwords");
    for (const testing_support::RefusedField& f : testing_support::kRefusedFields) {
        SCOPED_TRACE(f.text);
        const edittest::ProgramRun r = edittest::RunModeledit(
            root.Path(), model, std::string("cable 1 length=") + f.text + " mass=1.019368 subs=4 show\n");
        if (f.onlyAsLabel) {
            EXPECT_EQ(r.status, 0) << r.err;
            continue;
        }
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(std::string("not a number: ") + f.text + " (field 1 is not a number"),
                  std::string::npos)
            << r.err;
    }
}

TEST_F(CableScript, RefusedValuesLeaveTheSetAsItWas)
{
    struct Case {
        const char* what;
        const char* command;
        const char* message;
    };
    const char* const kChord =
        " is not longer than the chord of cable element 1 (100.0 m): the unstretched length must be a finite "
        "number longer than the chord.";
    const std::string shorter = std::string("\"Unstreched Length\" 50") + kChord;
    const std::string negative = std::string("\"Unstreched Length\" -5") + kChord;
    const std::string zero = std::string("\"Unstreched Length\" 0") + kChord;
    const std::string infinite = std::string("\"Unstreched Length\" Inf") + kChord;
    const Case cases[] = {
        {"shorter than the chord", "length=50 mass=1.019368 subs=4 generate", shorter.c_str()},
        {"shorter, shown", "length=50 mass=1.019368 subs=4 show", shorter.c_str()},
        {"negative", "length=-5 mass=1.019368 subs=4 generate", negative.c_str()},
        {"negative, shown", "length=-5 mass=1.019368 subs=4 show", negative.c_str()},
        {"negative, stiffness", "length=-5 mass=1.019368 subs=4 stiffness", negative.c_str()},
        {"zero", "length=0 mass=1.019368 subs=4 generate", zero.c_str()},
        {"beyond a single", "length=1e39 mass=1.019368 subs=4 generate", infinite.c_str()},
        {"no mass at all", "length=110 mass=0 subs=4 show",
         "\"+ w(kg/m)\" 0 leaves cable element 1 no weight (its section and material give 0 kg/m): it must "
         "be "
         "a finite number above 0."},
        {"a lift", "length=110 mass=-2 subs=4 lay tension=5",
         "\"+ w(kg/m)\" -2 leaves cable element 1 no weight (its section and material give 0 kg/m): it must "
         "be a finite number above 0."},
        {"a negative bottom tension", "length=110 mass=1 subs=4 lay tension=-5",
         "The bottom tension \"-5\" kN is not a finite number of 0 or more."},
        {"a bottom tension beyond any number", "length=110 mass=1 subs=4 lay tension=1e999",
         "The bottom tension \"1e999\" kN is not a finite number of 0 or more."},
        {"a bottom tension that is no number", "length=110 mass=1 subs=4 lay tension=5x",
         "The bottom tension \"5x\" kN is not a finite number of 0 or more."},
        {"a catenary that does not close", "length=1e30 mass=1.019368 subs=4 generate",
         "The catenary of cable element 1 did not converge to a curve: nothing was generated."},
    };
    int set = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string model = BuildModel((root / "cab.mdl").string(), "cab" + std::to_string(++set));
        // The set as a save of the unchanged model leaves it.
        ASSERT_EQ(edittest::RunModeledit(root.Path(), model, "save\n").status, 0);
        const auto before = Files(model);
        ASSERT_GT(before.size(), 5u);
        const edittest::ProgramRun r =
            edittest::RunModeledit(root.Path(), model, std::string("cable 1 ") + k.command + "\nsave\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("message ") + k.message + "\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Generate"), std::string::npos) << r.out;
        const auto after = Files(model);
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [name, bytes] : before) {
            EXPECT_TRUE(after.count(name) != 0 && after.at(name) == bytes) << name << " changed";
        }
    }
}

TEST_F(CableScript, ACableLongerThanItsChordIsGenerated)
{
    const std::string model = BuildModel((root / "cab.mdl").string(), "cab");
    const edittest::ProgramRun r = edittest::RunModeledit(
        root.Path(), model, "cable 1 length=110 mass=1.019368 subs=4 generate\nsave\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("message "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Tension at Node1 =8.553E+02"), std::string::npos) << r.out;
    // One mean tension a sub-element.
    const std::string xis = testing_support::TempFolder::Read(fs::path(model).parent_path() / "cab.XIS");
    EXPECT_EQ(std::count(xis.begin(), xis.end(), '\n'), 4) << xis;
}

}  // namespace
