// The dump program run as a person runs it, on a definition text: the
// example is listed and exits 0; a text with a bad line names it and exits 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/model/store/model_lock.h"
#include "common/file_hold.h"
#include "common/process.h"
#include "common/prompter.h"
#include "common/records.h"
#include "tests/common/temp_folder.h"
#include "tests/model/save_support.h"

namespace {

namespace fs = std::filesystem;

struct Output {
    int status;
    std::string out, err;
};

Output Dump(const testing_support::TempFolder& folder, const fs::path& mdl)
{
    const fs::path out = folder.Path() / "out.txt";
    const fs::path err = folder.Path() / "err.txt";
    const std::string command = "'" + (fs::path(KESTRAV_PROGRAM_DIR) / "modeldump").string() + "' '" +
                                mdl.string() + "' > '" + out.string() + "' 2> '" + err.string() + "'";
    const int status = common::ChildProcess::Start("/bin/sh", {"-c", command}, folder.Path()).Wait();
    auto text = [](const fs::path& p) {
        const auto bytes = common::ReadAllBytes(p);
        return std::string(bytes.begin(), bytes.end());
    };
    return {status, text(out), text(err)};
}

TEST(ModelDumpProgram, ListsADefinitionText)
{
    testing_support::TempFolder folder;
    const Output r = Dump(folder, fs::path(KESTRAV_SOURCE_DIR) / "examples" / "frame.mdl");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Name \"frame\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Node 13:"), std::string::npos) << r.out;
}

TEST(ModelDumpProgram, NamesTheLinesItCannotInterpret)
{
    testing_support::TempFolder folder;
    const fs::path mdl = folder.Write("bad.mdl", "N,1,0,0,0\r\nXYZZY,1\r\nN,3,six,4,0\r\n");
    const Output r = Dump(folder, mdl);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("XYZZY"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 3: field 2 is not a number: \"six\""), std::string::npos) << r.err;
    // Only the definition text and the captured output are left in its folder.
    EXPECT_FALSE(fs::exists(folder.Path() / "bad.~OF"));
    EXPECT_FALSE(fs::exists(folder.Path() / "bad.XEP"));
}

// A lock file that nobody holds was left by a session that has ended: the
// dump takes it over and says so; one that a live session holds is refused.
TEST(ModelDumpProgram, TellsALockLeftByAnEndedSessionFromALiveOne)
{
    testing_support::TempFolder folder;
    save_support::SaveDefinitionText(fs::path(KESTRAV_SOURCE_DIR) / "examples" / "frame.mdl", folder.Path(),
                                     "frame");
    folder.Write("frame.~US", "");
    const Output left = Dump(folder, folder / "frame");
    EXPECT_EQ(left.status, 0) << left.err;
    EXPECT_NE(left.err.find(model::kModelLeftLockedMessage), std::string::npos) << left.err;
    EXPECT_NE(left.out.find("Node 13:"), std::string::npos);

    common::FileHold live;
    live.Take(folder / "frame.~US");
    const Output held = Dump(folder, folder / "frame");
    EXPECT_EQ(held.status, 1);
    EXPECT_NE(held.err.find("is open in a running Kestrav"), std::string::npos) << held.err;
}

}  // namespace
