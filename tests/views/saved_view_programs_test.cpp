// Saved views and dimension lines through the developer programs, as a
// developer checks them from the command line: the editing driver adds lines
// by node queries, saves and opens views; the picture program draws a saved
// view with its lines, and refuses a view number that is not in use.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>

#include "common/process.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

class SavedViewPrograms : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        model = BuildPortal();
    }
    // Runs `program` with `args` offscreen; standard output (standard error
    // in `err`) and the exit status.
    std::string Run(const std::string& program, const std::string& args, int& status,
                    std::string* err = nullptr)
    {
        const fs::path out = root / "out.txt", errors = root / "err.txt";
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen '" +
                                    (fs::path(KESTRAV_PROGRAM_DIR) / program).string() + "' " + args +
                                    " > '" + out.string() + "' 2> '" + errors.string() + "'";
        status = common::ChildProcess::Start("/bin/sh", {"-c", command}, root.Path()).Wait();
        if (err != nullptr) {
            *err = ReadText(errors);
        }
        return ReadText(out);
    }
    std::string Edit(const std::string& script, int& status)
    {
        WriteText(root / "script.txt", script);
        return Run("modeledit", "'" + model + "' '" + (root / "script.txt").string() + "'", status);
    }
    std::string model;
};

TEST_F(SavedViewPrograms, NodeQueriesMakeLinesAsLinkAndTheAxisButtonsSay)
{
    struct Row {
        const char* script;
        const char* lines;  // the "dim" lines printed by the last command
    };
    const Row rows[] = {
        // Without "Link": A, B, C give A-B, and C starts the next line.
        {"query node 1\nquery node 2\nquery node 3\n", "dimensions 1\ndim 1 1 2 2 0.600 0.200 0.600\n"},
        // With "Link": A-B and B-C.
        {"dim link\nquery node 1\nquery node 2\nquery node 3\n",
         "dimensions 2\ndim 1 1 2 2 0.600 0.200 0.600\ndim 2 2 3 2 4.000 0.200 0.000\n"},
        // An axis button between the queries drops the first node.
        {"query node 1\ndim x\nquery node 2\nquery node 3\n",
         "dimensions 1\ndim 1 2 3 1 0.200 3.800 0.800\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.script);
        int status = -1;
        const std::string out = Edit(std::string("dim y\n") + row.script + "dim save\n", status);
        EXPECT_EQ(status, 0) << out;
        const std::size_t at = out.rfind("dimensions ");
        ASSERT_NE(at, std::string::npos) << out;
        const std::string tail = out.substr(at, out.find("Counts", at) - at);
        EXPECT_EQ(tail, row.lines) << out;
    }
}

TEST_F(SavedViewPrograms, ASavedViewWithDimensionLinesIsDrawnAndAnUnusedOneRefused)
{
    int status = -1;
    const std::string out = Edit(
        "view 15\n"
        "dim y\n"
        "query node 1\nquery node 2\n"
        "dim x\n"
        "query node 2\nquery node 3\n"
        "view save 4 Portal with dimensions\n"
        "view 14\n"
        "view open 4\n",
        status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("title V4-Portal with dimensions"), std::string::npos) << out;
    EXPECT_EQ(fs::file_size(model + ".dm4"), 2u + 2u * 18u);
    EXPECT_TRUE(fs::exists(model + ".BVU"));

    const std::string withLines = (root / "view4.png").string();
    std::string err;
    Run("modelview", "'" + model + "' '" + withLines + "' --saved-view 4", status, &err);
    ASSERT_EQ(status, 0) << err;
    const std::string plain = (root / "plain.png").string();
    Run("modelview", "'" + model + "' '" + plain + "' 1200 800 15", status, &err);
    ASSERT_EQ(status, 0) << err;
    const QImage a(QString::fromStdString(withLines)), b(QString::fromStdString(plain));
    ASSERT_FALSE(a.isNull());
    EXPECT_NE(a, b) << "the lines and their distances show";
    if (const char* dir = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        fs::copy_file(withLines, fs::path(dir) / "saved_view_4.png", fs::copy_options::overwrite_existing);
    }

    const std::string missing = (root / "missing.png").string();
    Run("modelview", "'" + model + "' '" + missing + "' --saved-view 5", status, &err);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("View 5 has not been saved"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
