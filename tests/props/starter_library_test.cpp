// The starter libraries an installation hands to a new user folder: the
// committed files are exactly what tools/starterlibs writes, and the
// sections read from them through the library reader agree with the
// published tables of their standards to the digits those tables print.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "app/props/mat_library.h"
#include "app/props/section_library.h"
#include "common/prompter.h"
#include "props_fixture.h"
#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kTemplates = fs::path(KESTRAV_SOURCE_DIR) / "templates";

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

TEST(StarterLibraries, TheCommittedFilesAreWhatTheGeneratorWrites)
{
    testing_support::TempFolder out;
    const std::string command = "'" + (fs::path(KESTRAV_PROGRAM_DIR) / "starterlibs").string() + "' '" +
                                out.Path().string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::set<std::string> made = Names(out.Path());
    EXPECT_EQ(made, Names(kTemplates));
    for (const std::string& name : made) {
        EXPECT_EQ(testing_support::TempFolder::Read(out / name),
                  testing_support::TempFolder::Read(kTemplates / name))
            << name << " differs from what starterlibs writes: run it into templates/";
    }
}

// A published value and the unit of its last printed digit.
struct Printed {
    double value, step;
};

// The computed value agrees when it rounds to the printed one.
void ExpectPrinted(double computed, Printed p, const std::string& what)
{
    EXPECT_EQ(std::round(computed / p.step), std::round(p.value / p.step))
        << what << ": computed " << computed << ", published " << p.value;
}

TEST(StarterLibraries, SectionsAgreeWithThePublishedTables)
{
    // EN 10365 (I-sections and channels) and EN 10056-1 (angles) table
    // values: area cm2, second moment about the major (the system's z) and
    // the minor axis (y), cm4. The computed values include the root fillets.
    struct Row {
        const char* file;
        std::int32_t designation;
        Printed area, major, minor;
    };
    const Row rows[] = {
        {"IPE.PRI", 200, {28.48, 0.01}, {1943, 1}, {142.4, 0.1}},
        {"IPE.PRI", 400, {84.46, 0.01}, {23130, 10}, {1318, 1}},
        {"HEA.PRI", 300, {112.5, 0.1}, {18260, 10}, {6310, 10}},
        {"HEB.PRI", 300, {149.1, 0.1}, {25170, 10}, {8563, 1}},
        {"UPE.PRC", 200, {29.0, 0.1}, {1910, 10}, {187, 1}},
        {"LEQ.PRL", 10010, {19.2, 0.1}, {177, 1}, {177, 1}},
    };
    for (const Row& r : rows) {
        const std::string what = std::string(r.file) + " " + std::to_string(r.designation);
        auto st = props_test::SmallStore();
        common::ScriptedPrompter prompter;
        ASSERT_TRUE(props::ReadLibrarySection(*st, 1, kTemplates / r.file, props::LibraryMode::UserLibrary,
                                              r.designation, prompter))
            << what;
        ExpectPrinted(st->GeomArea[1] * 1e4, r.area, what + " area");
        ExpectPrinted(st->GeomIz[1] * 1e8, r.major, what + " Iz");
        ExpectPrinted(st->GeomIy[1] * 1e8, r.minor, what + " Iy");
        EXPECT_EQ(st->GeomKind[1], std::string(r.file).substr(0, 3));
    }
}

TEST(StarterLibraries, EveryRecordReadsAndEveryMaterialLineIsWhole)
{
    for (const std::string& name : Names(kTemplates)) {
        if (name.size() < 4 || name.substr(name.size() - 4, 3) != ".PR") {
            continue;
        }
        const std::vector<std::string> lines = props::LibraryLines(kTemplates / name);
        ASSERT_GT(lines.size(), 2u) << name;
        EXPECT_NE(lines[0].substr(0, 4), "INCH") << name;
        for (std::size_t i = 2; i < lines.size(); ++i) {
            common::ScriptedPrompter prompter;
            const std::optional<std::int32_t> d = props::GetDesig(lines[i], prompter);
            ASSERT_TRUE(d && *d > 0) << name << " line " << i + 1;
            auto st = props_test::SmallStore();
            EXPECT_TRUE(props::ReadLibrarySection(*st, 1, kTemplates / name, props::LibraryMode::UserLibrary,
                                                  *d, prompter))
                << name << " " << *d;
            EXPECT_GT(st->GeomArea[1], 0.0f) << name << " " << *d;
        }
    }
    const std::vector<std::string> materials = props::MatLibraryLines(kTemplates / "Material.prm");
    EXPECT_EQ(materials.size(), 8u);
    for (const std::string& line : materials) {
        props::MatBoxes b;
        EXPECT_EQ(props::ReadMatLibraryLine(line, b), 7) << line;
    }
}

}  // namespace
