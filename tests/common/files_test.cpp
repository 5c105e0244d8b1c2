#include "common/files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/records.h"
#include "common/settings.h"
#include "tests/common/temp_folder.h"

namespace {

using testing_support::TempFolder;
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

TEST(FindNoCase, ExactSpellingFirstThenAnyCase)
{
    TempFolder dir;
    dir.Write("beam.xep", "lower");
    EXPECT_EQ(common::FindFileNoCase(dir / "BEAM.XEP"), dir / "beam.xep");
    EXPECT_TRUE(common::FileExistsNoCase(dir / "Beam.Xep"));
    EXPECT_EQ(common::ResolveNoCase(dir / "BEAM.XEP"), dir / "beam.xep");

    dir.Write("BEAM.XEP", "upper");
    EXPECT_EQ(common::FindFileNoCase(dir / "BEAM.XEP"), dir / "BEAM.XEP");
    EXPECT_EQ(common::FindFileNoCase(dir / "beam.xep"), dir / "beam.xep");

    EXPECT_EQ(common::FindFileNoCase(dir / "BEAM.XYZ"), std::nullopt);
    EXPECT_EQ(common::ResolveNoCase(dir / "BEAM.XYZ"), dir / "BEAM.XYZ");
    EXPECT_EQ(common::FindFileNoCase(dir / "no-folder" / "BEAM.XEP"), std::nullopt);

    fs::create_directory(dir / "sub");
    EXPECT_FALSE(common::FileExistsNoCase(dir / "SUB"));  // folders are not files
    EXPECT_FALSE(common::FileExistsNoCase(dir / "sub"));
}

// Beside a model set of the exact stem of a name, only the extension's
// letters may differ: pf and PF are two models of one folder, and FRAME.MDL
// beside frame's set is a copy, not frame's text. A name under whose stem no
// set stands is found in any letter case.
TEST(FindNoCase, AFileOfAnotherStemBesideTheModelsIsNotItsFile)
{
    TempFolder dir;
    for (const char* name : {"pf.MDL", "pf.xep", "pf.XSZ", "PF.MDL", "PF.mdl", "PF.XYZ", "FRAME.MDL",
                             "frame.XYZ", "model.nam", "ub.prc", "UB.PRT"}) {
        dir.Write(name, name);
    }
    struct Row {
        const char* asked;
        std::optional<std::string> found;
        Names all;
    };
    const Row rows[] = {
        {"PF.MDL", "PF.MDL", {"PF.MDL", "PF.mdl"}},
        {"pf.MDL", "pf.MDL", {"pf.MDL"}},
        {"pf.XEP", "pf.xep", {"pf.xep"}},
        {"PF.XEP", std::nullopt, {}},
        {"PF.Mdl", "PF.MDL", {"PF.MDL", "PF.mdl"}},
        {"frame.MDL", std::nullopt, {}},
        // No set stands under FRAME: frame's node file is found.
        {"FRAME.XYZ", "frame.XYZ", {"frame.XYZ"}},
        {"MODEL.NAM", "model.nam", {"model.nam"}},
        // No set stands under UB: a library file is found in any case.
        {"UB.PRC", "ub.prc", {"ub.prc"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.asked);
        const std::optional<fs::path> found = common::FindFileNoCase(dir / row.asked);
        EXPECT_EQ(found ? std::optional<std::string>(found->filename().string()) : std::nullopt, row.found);
        Names all;
        for (const fs::path& p : common::AllSpellings(dir / row.asked)) {
            all.push_back(p.filename().string());
        }
        EXPECT_EQ(all, row.all);
    }
}

TEST(FindNoCase, SameNameNoCaseFoldsAsciiOnly)
{
    EXPECT_TRUE(common::SameNameNoCase("Model.Xyz", "MODEL.XYZ"));
    EXPECT_FALSE(common::SameNameNoCase("MODEL.XY", "MODEL.XYZ"));
    EXPECT_FALSE(common::SameNameNoCase("\xE9", "\xC9"));  // bytes above 127 compare as they are
}

// A write replaces the file of its exact name: PF.R1 and pf.R1 are two files
// on this system, and the one under another spelling is not the writer's.
TEST(WriteFileAtomicTest, WritesAndReplacesOneSpelling)
{
    TempFolder dir;
    const auto target = dir / "MODEL.NAM";
    common::WriteFileAtomic(target, std::string_view("first"));
    EXPECT_EQ(TempFolder::Read(target), "first");

    dir.Write("model.nam", "stale copy");
    dir.Write("Model.Nam", "another");
    const std::vector<std::uint8_t> bytes{'s', 0, 'c'};
    common::WriteFileAtomic(target, bytes);
    EXPECT_EQ(TempFolder::Read(target), std::string("s\0c", 3));
    EXPECT_EQ(dir.Names(), (Names{"MODEL.NAM", "Model.Nam", "model.nam"}));
    EXPECT_EQ(TempFolder::Read(dir / "model.nam"), "stale copy");
    EXPECT_EQ(TempFolder::Read(dir / "Model.Nam"), "another");

    common::WriteFileAtomic(target, std::string_view(""));
    EXPECT_EQ(fs::file_size(target), 0u);
}

TEST(WriteFileAtomicTest, KeepsThePermissionsOfTheReplacedFile)
{
    TempFolder dir;
    const auto target = dir.Write("run.sh", "old");
    fs::permissions(target, fs::perms::owner_all | fs::perms::group_read);
    common::WriteFileAtomic(target, std::string_view("new"));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read);
}

void ExpectFailureNamesTarget(const fs::path& target, const std::string& text)
{
    try {
        common::WriteFileAtomic(target, std::string_view(text));
        FAIL() << "write reported as done";
    } catch (const common::FileError& e) {
        EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
    }
}

TEST(WriteFileAtomicTest, FailuresLeaveTheOldStateAndNoTemporaryFile)
{
    TempFolder dir;
    ExpectFailureNamesTarget(dir / "no-folder" / "A.XSZ", "x");

    // The target is a folder: the rename fails after the data were written.
    fs::create_directory(dir / "A.XSZ");
    dir.Write("A.XSZ.keep", "");
    ExpectFailureNamesTarget(dir / "A.XSZ", "new data");
    EXPECT_TRUE(fs::is_directory(dir / "A.XSZ"));
    EXPECT_EQ(dir.Names(), (Names{"A.XSZ", "A.XSZ.keep"}));
}

// Made read-only, `file` is refused by `write` with the one message of every
// writer and keeps its name, bytes, identity and permissions.
void ExpectReadOnlyRefused(const fs::path& file, const std::function<void(const fs::path&)>& write)
{
    const std::string old = TempFolder::Read(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    try {
        write(file);
        ADD_FAILURE() << "a read-only file was written";
    } catch (const common::FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write " + file.string() + ": Permission denied");
    }
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0) << "kept under its own name";
    EXPECT_EQ(after.st_ino, before.st_ino) << "replaced by another file";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(TempFolder::Read(file), old);
}

// Every whole-file writer goes through one rule: a file this process may not
// write (no write permission for this user, or none for anyone, which even
// the super-user is refused) is not replaced; it is refused by name and left
// as it was. A symbolic link is written through to its file and stays a link.
TEST(WriteFileAtomicTest, EveryWriterRefusesAReadOnlyFileAndWritesThroughALink)
{
    using Writer = std::function<void(const fs::path&)>;
    const std::string old = "[Setup]\nFiles1=old\n";
    const struct {
        const char* name;
        Writer write;
    } writers[] = {
        {"bytes",
         [](const fs::path& p) {
             common::WriteFileAtomic(p, std::vector<std::uint8_t>{'n', 0, 'w'});
         }},
        {"text", [](const fs::path& p) { common::WriteFileAtomic(p, std::string_view("new text")); }},
        {"copy",
         [](const fs::path& p) {
             const fs::path from = p.parent_path().parent_path() / "source";
             std::ofstream(from, std::ios::binary) << "copied";
             common::CopyFileReplace(from, p);
         }},
        {"text writer", [](const fs::path& p) { common::TextWriter(p).Line("a line").Commit(); }},
        {"settings",
         [](const fs::path& p) {
             common::IniFile ini(p);
             ini.Set("Setup", "Files1", "new");
             ini.Save();
         }},
        {"snapshot",
         [](const fs::path& p) {
             common::FileSnapshot{p, std::string("restored")}.Restore();
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        TempFolder dir;
        fs::create_directory(dir / "own");
        fs::create_directory(dir / "shared");
        // What the writer writes over a plain file.
        const fs::path plain = dir.Write("own/plain.ini", old);
        w.write(plain);
        const std::string written = TempFolder::Read(plain);
        ASSERT_NE(written, old);

        // A read-only file: refused, untouched.
        ExpectReadOnlyRefused(dir.Write("own/locked.ini", old), w.write);

        // A link (relative, through a second link) to a file of another
        // folder: the file is written, the links stay.
        const fs::path target = dir.Write("shared/target.ini", old);
        fs::create_symlink("target.ini", dir / "shared" / "hop.ini");
        const fs::path link = dir / "own" / "link.ini";
        fs::create_symlink("../shared/hop.ini", link);
        w.write(link);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_TRUE(fs::is_symlink(dir / "shared" / "hop.ini"));
        EXPECT_EQ(fs::read_symlink(link), fs::path("../shared/hop.ini"));
        EXPECT_EQ(TempFolder::Read(target), written);

        // A link to a read-only file: refused by the link's name.
        fs::permissions(target, fs::perms::owner_read);
        try {
            w.write(link);
            ADD_FAILURE() << "a read-only file was written through a link";
        } catch (const common::FileError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot write " + link.string() + ": Permission denied");
        }
        EXPECT_EQ(TempFolder::Read(target), written);
        EXPECT_TRUE(fs::is_symlink(link));

        std::vector<std::string> names;
        for (const char* sub : {"own", "shared"}) {
            for (const auto& e : fs::directory_iterator(dir / sub)) {
                names.push_back(e.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (Names{"hop.ini", "link.ini", "locked.ini", "plain.ini", "target.ini"}))
            << "no temporary file is left";
    }

    // A link whose file is missing: the file is made where the link leads.
    TempFolder dir;
    fs::create_symlink("made.txt", dir / "link.txt");
    common::WriteFileAtomic(dir / "link.txt", std::string_view("made"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(TempFolder::Read(dir / "made.txt"), "made");
}

// The writers that change a file in place or move another over it follow the
// rule of the whole-file writes: a read-only file is refused with the same
// message and keeps its bytes, its identity and its permissions; a writable
// one is written.
TEST(WriteFileAtomicTest, AppendsRecordWritesAndRenamesRefuseAReadOnlyFile)
{
    using Writer = std::function<void(const fs::path&)>;
    const std::vector<std::uint8_t> record{'r', 'e', 'c'};
    const struct {
        const char* name;
        const char* file;  // written as given; the writer is passed its upper-case spelling when other
        Writer write;
    } writers[] = {
        {"text writer append", "case.L1",
         [](const fs::path& p) {
             common::TextWriter(p, common::TextWriter::Mode::Append).Line("NF,7,0,-10").Commit();
         }},
        {"append to another spelling", "batch.bat",
         [](const fs::path& p) {
             common::TextWriter(p.parent_path() / "BATCH.BAT", common::TextWriter::Mode::Append)
                 .Line("run")
                 .Commit();
         }},
        {"record file", "model.XEP",
         [&record](const fs::path& p) {
             common::RecordFile(p, 4, common::OpenMode::ReadWrite).Write(1, record);
         }},
        {"record file emptied", "model.XEP",
         [](const fs::path& p) { common::RecordFile(p, 4, common::OpenMode::Truncate); }},
        {"byte file", "model.R1",
         [&record](const fs::path& p) { common::ByteFile(p, common::OpenMode::ReadWrite).Write(record); }},
        {"rename over", "model.XSZ",
         [](const fs::path& p) {
             const fs::path from = p.parent_path() / "scratch";
             std::ofstream(from, std::ios::binary) << "moved";
             common::RenameReplace(from, p);
         }},
    };
    const std::string old = "old contents\r\n";
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        TempFolder dir;
        const fs::path plain = dir.Write(w.file, old);
        w.write(plain);
        EXPECT_NE(TempFolder::Read(common::ResolveNoCase(plain)), old) << "a writable file is written";
        fs::remove(common::ResolveNoCase(plain));
        fs::remove(dir / "scratch");

        ExpectReadOnlyRefused(dir.Write(w.file, old), w.write);
    }
}

// A write that fails part-way (here: the file-size limit of the process is
// reached) must leave the old file whole.
TEST(WriteFileAtomicTest, WriteFailingPartWayKeepsTheOldFile)
{
    TempFolder dir;
    const auto target = dir.Write("B.XYZ", "old contents");

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        common::WriteFileAtomic(target, std::string_view(std::string(4096, 'n')));
    } catch (const common::FileError&) {
        threw = true;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(TempFolder::Read(target), "old contents");
    EXPECT_EQ(dir.Names(), Names{"B.XYZ"});
}

TEST(WildcardMatchTest, Patterns)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.cnt", "OUT.CNT", true},
        {"*.cnt", "OUT.CNTX", false},
        {"BEAM.R*", "BEAM.R12", true},
        {"BEAM.R*", "beam.r", true},
        {"BEAM.R*", "BEAM2.R1", false},
        {"BEAM.*.O*", "BEAM.3.O1", true},
        {"BEAM.*.O*", "BEAM.O1", false},
        {"?EAM.X?Z", "beam.xyz", true},
        {"?EAM", "EAM", false},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"a*b*c", "aXXbYYbc", true},
        {"a*b*c", "aXXbYYbcd", false},
        {"**x", "x", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
    }
}

TEST(DeleteMatchingTest, DeletesMatchingFilesOnly)
{
    TempFolder dir;
    for (const char* n : {"BEAM.R1", "beam.r12", "BEAM.RAF1", "BEAM.XYZ", "BEAM2.R1"}) {
        dir.Write(n, "x");
    }
    fs::create_directory(dir / "BEAM.RDIR");
    std::vector<fs::path> failed;
    const auto gone = common::DeleteMatching(dir.Path(), "BEAM.R*", &failed);
    EXPECT_EQ(gone, (std::vector<fs::path>{dir / "BEAM.R1", dir / "BEAM.RAF1", dir / "beam.r12"}));
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(dir.Names(), (Names{"BEAM.RDIR", "BEAM.XYZ", "BEAM2.R1"}));

    EXPECT_TRUE(common::DeleteMatching(dir.Path(), "*.cnt").empty());
    EXPECT_TRUE(common::DeleteMatching(dir / "no-folder", "*").empty());
    EXPECT_THROW(common::DeleteMatching(dir.Path(), "sub/*"), common::FileError);
}

TEST(CopyAndRename, CopyReplacesThroughATemporaryName)
{
    TempFolder dir;
    dir.Write("default.dc1", "colours");
    dir.Write("M.dc1", "old spelling");
    common::CopyFileReplace(dir / "DEFAULT.DC1", dir / "M.DC1");
    EXPECT_EQ(TempFolder::Read(dir / "M.DC1"), "colours");
    EXPECT_EQ(dir.Names(), (Names{"M.DC1", "M.dc1", "default.dc1"}));
    EXPECT_EQ(TempFolder::Read(dir / "M.dc1"), "old spelling");
    fs::remove(dir / "M.dc1");

    try {
        common::CopyFileReplace(dir / "NONE.DC2", dir / "M.DC2");
        FAIL() << "copied a missing file";
    } catch (const common::FileError& e) {
        EXPECT_NE(std::string(e.what()).find("NONE.DC2"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(dir / "M.DC2"));
    EXPECT_THROW(common::CopyFileReplace(dir / "M.DC1", dir / "no-folder" / "x"), common::FileError);
    EXPECT_EQ(TempFolder::Read(dir / "M.DC1"), "colours");
}

TEST(CopyAndRename, RenameReplaces)
{
    TempFolder dir;
    dir.Write("m.mdl", "definition");
    dir.Write("m.XX1", "in the way");
    common::RenameReplace(dir / "M.MDL", dir / "m.XX1");
    EXPECT_EQ(dir.Names(), Names{"m.XX1"});
    EXPECT_EQ(TempFolder::Read(dir / "m.XX1"), "definition");

    common::RenameReplace(dir / "m.xx1", dir / "m.MDL");  // another spelling of the source
    EXPECT_EQ(dir.Names(), Names{"m.MDL"});
    EXPECT_THROW(common::RenameReplace(dir / "gone.MDL", dir / "x.MDL"), common::FileError);
    EXPECT_THROW(common::RenameReplace(dir / "m.MDL", dir / "no-folder" / "m.MDL"), common::FileError);
    EXPECT_EQ(dir.Names(), Names{"m.MDL"});
}

// A removal takes the file of the exact name and no other spelling of it.
TEST(CopyAndRename, DeleteFileExactRemovesThatSpellingAlone)
{
    TempFolder dir;
    dir.Write("model.nam", "a");
    dir.Write("MODEL.NAM", "b");
    dir.Write("other", "c");
    EXPECT_FALSE(common::DeleteFileExact(dir / "Model.Nam"));
    EXPECT_EQ(dir.Names(), (Names{"MODEL.NAM", "model.nam", "other"}));
    EXPECT_TRUE(common::DeleteFileExact(dir / "MODEL.NAM"));
    EXPECT_EQ(dir.Names(), (Names{"model.nam", "other"}));
    EXPECT_FALSE(common::DeleteFileExact(dir / "MODEL.NAM"));
    fs::create_directory(dir / "SUB");
    EXPECT_FALSE(common::DeleteFileExact(dir / "SUB"));
    EXPECT_TRUE(fs::is_directory(dir / "SUB"));
}

}  // namespace
