// The processed results dump run as a developer runs it: the stresses of
// every FE record are listed by node position and surface, for a shell with
// two surfaces and an element of type 60 with one, after the record position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/model/files/model_files.h"
#include "app/model/store/model_store.h"
#include "common/field_reader.h"
#include "common/process.h"
#include "results_fixture.h"
#include "tests/common/refused_fields.h"
#include "tests/results/program_run.h"

namespace {

namespace fs = std::filesystem;
using results_testing::Key;

std::string Number(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%14.6E", double(v));
    return buf;
}

TEST(ResdumpProgram, ListsTheStressesOfEveryFeRecord)
{
    // Element 1 a line element, 2 a four-node shell (type 50), 3 a
    // three-node element of type 60.
    const results_testing::Generated files({{1, "--elements 3 --nodes 4 --restraints 1 --fe 2:50:4,3:60:3"}});
    ASSERT_EQ(files.status, 0);
    {
        model::ModelStore store;
        store.InitModelStore();
        store.ModelPath = files.ModelPath();
        store.ModelName = "m";
        store.ElementCount = 3;
        store.NodeCount = 4;
        store.RestCount = 1;
        store.ElemType[2] = 50;
        store.ElemNodeCount[2] = 4;
        store.ElemType[3] = 60;
        store.ElemNodeCount[3] = 3;
        for (int j = 1; j <= 4; ++j) {
            store.ElemNodes(j, 2) = std::int16_t(j);
            store.ElemNodes(j, 3) = j < 4 ? std::int16_t(j) : std::int16_t(0);
        }
        model::WriteXszFile(model::ModelFilePath(store, ".XSZ"), store);
        model::WriteXenFile(model::ModelFilePath(store, ".XEN"), store);
    }
    const fs::path out = files.tmp / "out.txt";
    const fs::path err = files.tmp / "err.txt";
    const std::string command = "'" + (fs::path(KESTRAV_PROGRAM_DIR) / "resdump").string() + "' '" +
                                files.ModelPath() + "' 1 > '" + out.string() + "' 2> '" + err.string() + "'";
    ASSERT_EQ(common::ChildProcess::Start("/bin/sh", {"-c", command}, files.tmp.Path()).Wait(), 0)
        << testing_support::TempFolder::Read(err);
    const std::string text = testing_support::TempFolder::Read(out);

    // The lines of element e, from its own to the next element's or the
    // blank line after the last.
    const auto elementLines = [&text](int e) {
        const std::size_t at = text.find("\nE" + std::to_string(e) + " ");
        if (at == std::string::npos) {
            return std::string();
        }
        std::size_t end = text.find("\nE", at + 1);
        end = std::min(end, text.find("\n\n", at + 1));
        return text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at);
    };
    const results_testing::Expected& g = files.Of(1);
    struct Record {
        int element, positions, surfaces;
    };
    for (const Record r : {Record{2, 4, 2}, Record{3, 3, 1}}) {
        SCOPED_TRACE(r.element);
        std::string stresses;
        for (int i = 1; i <= r.positions; ++i) {
            for (int surface = 1; surface <= r.surfaces; ++surface) {
                stresses += "  s" + std::to_string(surface) + " " + std::to_string(i);
                for (int j = 1; j <= 6; ++j) {
                    stresses += Number(g.Real(Key(surface == 1 ? "Fe1" : "Fe2", r.element, i, j)));
                }
                stresses += "\n";
            }
        }
        const std::string lines = elementLines(r.element);
        ASSERT_GE(lines.size(), stresses.size()) << text;
        EXPECT_EQ(lines.substr(lines.size() - stresses.size()), stresses) << text;
        EXPECT_NE(lines.find("  FE record at "), std::string::npos) << lines;
    }
    // The line element lists its record position and no stresses.
    const std::string line = elementLines(1);
    EXPECT_NE(line.find("  FE record at 0\n"), std::string::npos) << text;
    EXPECT_EQ(line.find("  s1"), std::string::npos) << line;
}

// The result and model tools read their number arguments as every text a user edits is
// read: each row of the shared table is refused naming the argument and the
// cause, the status is not 0, and nothing is drawn or listed.
TEST(ResultTools, NumberArgumentsRefuseTheSharedRows)
{
    testing_support::TempFolder tmp;
    for (const testing_support::RefusedField& f : testing_support::kRefusedFields) {
        SCOPED_TRACE(f.text);
        const std::string text = f.text;
        // The case is a label: every row is refused.
        const struct {
            std::string tool, args;
            int argument;
        } runs[] = {{"resdump", "model '" + text + "'", 2},
                    {"resplot", "model '" + text + "'", 2},
                    {"rdump", "model '" + text + "'", 2},
                    {"resequence", "model band '" + text + "' 0", 3},
                    {"resequence", "model wave 1 '" + text + "'", 4}};
        for (const auto& r : runs) {
            const results_testing::ProgramOutput o = results_testing::RunProgram(r.tool, r.args, tmp.Path());
            EXPECT_NE(o.status, 0) << r.args;
            EXPECT_TRUE(
                results_testing::ToldOnce(o.err, r.tool + ": argument " + std::to_string(r.argument) +
                                                     " refused: " + common::FieldRefusal(1, text, true)))
                << o.err;
            EXPECT_TRUE(o.out.empty()) << o.out;
        }
        // A limit is a real: a number with a fraction is taken.
        const results_testing::ProgramOutput o =
            results_testing::RunProgram("resplot", "model 1 --limits '" + text + "' 5 --bogus", tmp.Path());
        EXPECT_NE(o.status, 0);
        EXPECT_EQ(o.err.find("resplot: argument 4 refused: " + common::FieldRefusal(1, text, false)) !=
                      std::string::npos,
                  !f.onlyAsLabel)
            << o.err;
    }
}

}  // namespace
