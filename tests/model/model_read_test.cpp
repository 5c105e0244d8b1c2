/*
 * Checks that a model set read from disk is accepted, refused or reported as damaged, with the
 * store, the user messages and the lock file left in the right state. The fixture keeps an
 * undamaged set in one folder. A test copies it into the model folder with FreshCopy, alters
 * bytes, text or files there, then reads it and inspects the result. Byte offsets in the tests
 * follow the record layout and the counts of the generated set, so a change to that set shifts
 * them. A successful read holds the model lock until the test releases it.
 */
#include "app/model/files/model_read.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "app/model/save/model_save.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/pipe_params.h"
#include "tests/model/model_set_support.h"

namespace {

namespace fs = std::filesystem;
using model::ReadStatus;
using testing_support::ModelSetTest;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

// The generated set is made once per test in a folder of its own; each case
// starts from a fresh copy of it in the model folder.
class ModelRead : public ModelSetTest {
protected:
    // The base class and the members are built before this body runs, so pristine already has its
    // folder when the set is written into it.
    ModelRead() { testing_support::MakeModelSet(pristine.Path()); }

    // Must run before a test alters any file: it empties the model folder, lock file included, and
    // discards earlier alterations. The name and the snap step are set after InitModelStore so
    // that the initialisation cannot overwrite them.
    void FreshCopy()
    {
        for (const auto& e : fs::directory_iterator(folder.Path())) {
            fs::remove(e.path());
        }
        for (const auto& e : fs::directory_iterator(pristine.Path())) {
            fs::copy_file(e.path(), folder / e.path().filename().string());
        }
        store.OffsetFile.Close();
        store.InitModelStore();
        store.ModelName = testing_support::kSetName;
        // A value belonging to the user rather than the model. Tests compare it after a failed or
        // refused read to show that clearing the model did not reset it.
        store.input.SnapSetting = kUserSnap;
    }
    static constexpr float kUserSnap = 0.001f;  // the user's snap step, no model value

    std::string Bytes(const std::string& ext) const { return ReadBytes(File(ext)); }
    void SetBytes(const std::string& ext, const std::string& bytes) const { WriteBytes(File(ext), bytes); }

    // Writes the value low byte first, as the set stores it, and leaves the file length unchanged.
    // For 30000 (0x7530) the bytes are 30 75, and for -4 (0xFFFC) they are FC FF. The cast to
    // unsigned keeps the shift of a negative value well defined. A failed ASSERT here leaves only
    // this helper, so the calling test runs on.
    void PatchInt16(const std::string& ext, std::size_t at, std::int16_t v) const
    {
        std::string b = Bytes(ext);
        ASSERT_LE(at + 2, b.size());
        b[at] = char(std::uint16_t(v) & 0xFF);
        b[at + 1] = char(std::uint16_t(v) >> 8);
        SetBytes(ext, b);
    }

    // Changes the first occurrence only, so the search text must be long enough to meet the wanted
    // place first. The new text may differ in length, which moves all bytes behind it; that suits
    // the text files but not the fixed records.
    void ReplaceText(const std::string& ext, const std::string& from, const std::string& to) const
    {
        std::string b = Bytes(ext);
        const std::size_t at = b.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        SetBytes(ext, b.replace(at, from.size(), to));
    }

    // A failed read tells the user once, naming the file, and leaves no model;
    // the user's own settings stay.
    void ExpectFailedNaming(const model::ReadModelResult& r, const std::string& file,
                            const std::string& detail, const std::string& trace)
    {
        // The trace text is added to any failure below, which is how a failing row of a
        // table-driven test can be told from the others.
        SCOPED_TRACE(trace);
        EXPECT_EQ(r.Status, ReadStatus::Failed);
        EXPECT_NE(r.Message.find(file), std::string::npos) << r.Message;
        // An empty detail is found at position 0 of any message, so a caller that passes "" checks
        // the file part alone.
        EXPECT_NE(r.Message.find(detail), std::string::npos) << r.Message;
        ASSERT_FALSE(prompter.Messages().empty());
        EXPECT_EQ(prompter.Messages().back(), r.Message);
        EXPECT_EQ(store.ElementCount, 0);
        EXPECT_EQ(store.NodeCount, 0);
        EXPECT_EQ(store.ModelTitle, "Model");
        // The name survives a failed read. A read refused for its version differs: there the name
        // becomes the version text.
        EXPECT_EQ(store.ModelName, testing_support::kSetName);
        EXPECT_FALSE(store.OffsetFile.IsOpen());
        // No lock may remain, since no model was opened. The helper therefore does not fit a case
        // where another session holds the lock.
        EXPECT_FALSE(fs::exists(File(".~US")));
        EXPECT_EQ(store.input.SnapSetting, kUserSnap);
    }

    // Source of the copies made by FreshCopy. Only the constructor writes here; tests alter the
    // copies in the model folder, so one row's damage cannot reach the next row.
    TempFolder pristine;
};

// A cut at any tested place must fail as damage, including one that falls exactly between two
// records, because the reader knows how much data should follow. An empty .XOP, .XDE, .XCO or
// .XEPS is damage as well, although the same file may be absent altogether.
TEST_F(ModelRead, FilesCutShortAreRefusedNamingTheFile)
{
    // Offset of the start of line n (from 1) of a text.
    auto lineStart = [](const std::string& text, int n) {
        std::size_t at = 0;
        for (int i = 1; i < n; ++i) {
            at = text.find("\r\n", at) + 2;
        }
        return at;
    };
    struct Cut {
        const char* ext;
        const char* where;
        std::function<std::size_t(const std::string&)> at;
    };
    auto half = [](const std::string& b) { return b.size() / 2; };
    auto lastByte = [](const std::string& b) { return b.size() - 1; };
    auto empty = [](const std::string&) { return std::size_t(0); };
    auto fixed = [](std::size_t n) { return [n](const std::string&) { return n; }; };
    // The fixed offsets come from record sizes. In .XEC five elements of 28 bytes come first, so
    // couple 1 starts at 140 and the cut at 150 falls inside it. In .XEL a geometric code takes 89
    // bytes, so 129 lies in the second one, while 214 is the end of two codes and 36 bytes of
    // materials. In .XEPS a record takes 24 bytes, so that cut leaves one whole record and still
    // has to fail.
    const std::vector<Cut> cuts = {
        {".XSZ", "empty", empty},
        {".XSZ", "half", half},
        {".XSZ", "inside line 15", [&](const std::string& b) { return lineStart(b, 15) + 1; }},
        {".XOP", "empty", empty},
        {".XOP", "inside line 2", fixed(8)},
        {".XDE", "empty", empty},
        {".XDE", "half", half},
        {".XYZ", "empty", empty},
        {".XYZ", "inside node 1", fixed(7)},
        {".XYZ", "half", half},
        {".XYZ", "inside the last restraint", lastByte},
        {".XZY", "empty", empty},
        {".XZY", "inside the system table", fixed(400)},
        {".XZY", "inside the last node", lastByte},
        {".XEC", "empty", empty},
        {".XEC", "half", half},
        {".XEC", "inside couple 1", fixed(5 * 28 + 10)},
        {".XEC", "inside the offset entry", lastByte},
        {".XCO", "empty", empty},
        {".XCO", "inside the integer count", fixed(1)},
        {".XCO", "half", half},
        {".XCO", "inside the couple property code", lastByte},
        {".XEN", "empty", empty},
        {".XEN", "inside the node list", half},
        {".XEN", "last byte", lastByte},
        {".XEL", "empty", empty},
        {".XEL", "inside geometric code 2", fixed(89 + 40)},
        {".XEL", "right after the materials", fixed(2 * 89 + 36)},
        {".XEL", "inside the couple property", lastByte},
        {".XPT", "empty", empty},
        {".XPT", "last byte", lastByte},
        {".XEPS", "empty", empty},
        {".XEPS", "after record 1", fixed(24)},
        {".XEPS", "inside record 2", lastByte},
    };
    for (const Cut& cut : cuts) {
        FreshCopy();
        const std::string bytes = Bytes(cut.ext);
        const std::size_t at = cut.at(bytes);
        // A cut at or beyond the end would leave the file whole and the row would test nothing, so
        // a changed set with shorter files is caught here.
        ASSERT_LT(at, bytes.size()) << cut.ext << " " << cut.where;
        SetBytes(cut.ext, bytes.substr(0, at));
        const model::ReadModelResult r = Read();
        ExpectFailedNaming(r, std::string(testing_support::kSetName) + cut.ext, "is damaged",
                           std::string(cut.ext) + " cut " + cut.where);
    }
}

// These files have their full length; only one value is wrong. The reader has to check a label or
// count before using it as an index into the store's tables, and the message must name the entry
// and the value found.
TEST_F(ModelRead, LabelsAndCountsOutsideTheTablesAreRefused)
{
    struct Patch {
        const char* ext;
        std::size_t at;
        std::int16_t value;
        const char* detail;
    };
    // The offsets are sums of whole records plus the place of the field. In .XEC the offset
    // entries follow five elements and two couples, at 7 * 28 = 196. In .XYZ eight nodes of 14
    // bytes precede the restraints, so restraint 1 starts at 112. In .XZY the system table fills
    // the first 800 bytes and node 1 follows. The two .XCO rows separate a negative count from one
    // that is merely too large.
    const std::vector<Patch> patches = {
        {".XEC", 0, 30000, "element 1 holds node 30000"},
        {".XEC", 4, -4, "element 1 holds node -4"},
        {".XEC", 14, -2, "element 1 holds geometric code -2"},
        {".XEC", 22, 11, "element 1 holds taper code 11"},
        {".XEC", 5 * 28 + 18, 21, "couple 1 holds coordinate system 21"},
        {".XEC", 7 * 28, 9, "offset entry 1 holds element 9"},
        {".XEC", 7 * 28, 0, "offset entry 1 holds element 0"},
        {".XEN", 6, 11, "element 3 holds node count 11"},
        {".XEN", 8, -1, "element 3 holds node -1"},
        {".XYZ", 0, 31000, "node 1 holds defined label 31000"},
        {".XYZ", 8 * 14, -3, "restraint 1 holds node -3"},
        {".XZY", 800, 25, "node 1 holds coordinate system 25"},
        {".XCO", 0, -1, "the integer constant set count is -1"},
        {".XCO", 0, 11, "cannot be held"},
    };
    for (const Patch& p : patches) {
        FreshCopy();
        PatchInt16(p.ext, p.at, p.value);
        const model::ReadModelResult r = Read();
        ExpectFailedNaming(r, std::string(testing_support::kSetName) + p.ext, p.detail, p.detail);
    }

    struct TextPatch {
        const char* from;
        const char* to;
        const char* detail;
    };
    const std::vector<TextPatch> header = {
        {" 2  1  1 ", " 2  11  1 ", "11 material entries"},
        {" 5  2  8  2 ", " 5  2  8  22 ", "22 restraint entries"},
        {" 5  2  8  2 ", " 5  -2  8  2 ", "line 7 holds -2"},
        {" 5  2  8  2 ", " 5  x  8  2 ", "line 7 holds \"x\""},
        {" 5  2  8  2 ", " 5  2  8 ", "line 7 holds 3 of its 4 numbers"},
    };
    for (const TextPatch& p : header) {
        FreshCopy();
        ReplaceText(".XSZ", p.from, p.to);
        const model::ReadModelResult r = Read();
        ExpectFailedNaming(r, "Rack1.XSZ", p.detail, p.detail);
    }
}

// The two loops together fix which files the set cannot do without. A missing required file gives
// a message of its own, not the one for damage, so the whole phrase is passed as the file part
// with no detail.
TEST_F(ModelRead, MissingRequiredFilesRefuseTheReadAndOptionalOnesMayBeMissing)
{
    for (const char* ext : {".XSZ", ".XYZ", ".XZY", ".XEC", ".XEN", ".XEL", ".XPT"}) {
        FreshCopy();
        fs::remove(File(ext));
        const model::ReadModelResult r = Read();
        ExpectFailedNaming(r, std::string("Model file Rack1") + ext + " is missing", "", ext);
    }
    for (const char* ext : {".XOP", ".XDE", ".XCO", ".XEPS", ".XPM", ".MDL"}) {
        SCOPED_TRACE(ext);
        FreshCopy();
        // The prompter collects messages over the whole test. Clearing it makes the check for no
        // messages speak of this read alone.
        prompter = {};
        fs::remove(File(ext));
        const model::ReadModelResult r = Read();
        ASSERT_TRUE(r.Ok()) << r.Message;
        EXPECT_TRUE(prompter.Messages().empty());
        EXPECT_EQ(store.ElementCount, 5);
        // In these five checks only the value that comes from the removed file may fall back; the
        // others must keep what the set holds. Without .MDL there is no text asking for a new
        // layout, so KeepMdlLayout becomes 1.
        EXPECT_EQ(r.Display.has_value(), std::string(ext) != ".XDE");
        EXPECT_EQ(store.input.ActType, std::string(ext) == ".XOP" ? 0 : 6);
        EXPECT_EQ(store.IntConstCount, std::string(ext) == ".XCO" ? 0 : 1);
        EXPECT_EQ(store.PipeTablesPresent, std::string(ext) == ".XPM" ? 0 : 1);
        EXPECT_EQ(store.KeepMdlLayout, std::string(ext) == ".MDL" ? 1 : 0);
        model::LockModel(store, model::kLockRelease, prompter);
    }
}

// The first header line decides, after blanks around it are dropped. The match is on the beginning
// and on case: " V8.1" is read, "v8.10.140" is not. After a refusal ModelName holds the trimmed
// text, so "  V7.2.3  " gives "V7.2.3" and an empty line gives an empty name.
TEST_F(ModelRead, OnlyVersionTextsBeginningWithV8AreRead)
{
    const std::string messageA =
        "This model is from an earlier Kestrav version\r\rRecover from the model from archive "
        "(Preferred)\ror\r"
        "Interpret the model MDL file (Initialise) and re-save";
    EXPECT_EQ(model::EarlierVersionMessage(), messageA);

    struct Case {
        const char* line1;
        bool read;
        const char* name;  // ModelName after a refusal
    };
    const std::vector<Case> cases = {
        {"V9.0.1", false, "V9.0.1"},       {"  V7.2.3  ", false, "V7.2.3"}, {"", false, ""},
        {"v8.10.140", false, "v8.10.140"}, {" V8.1", true, "Rack1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line1);
        FreshCopy();
        prompter = {};
        ReplaceText(".XSZ", "V8.10.140", c.line1);
        const model::ReadModelResult r = Read();
        EXPECT_EQ(store.ModelName, c.name);
        if (c.read) {
            EXPECT_TRUE(r.Ok()) << r.Message;
            model::LockModel(store, model::kLockRelease, prompter);
            continue;
        }
        EXPECT_EQ(r.Status, ReadStatus::Refused);
        // Comparing the whole list, not just the last entry, proves that the user is told exactly
        // once.
        EXPECT_EQ(prompter.Messages(), std::vector<std::string>{messageA});
        // The header stays, the counters go, the model is not locked.
        EXPECT_EQ(store.ModelTitle, "Pipe rack, level 2");
        EXPECT_EQ(store.ElementCount, 0);
        EXPECT_EQ(store.CouplePropCount, 0);
        EXPECT_FALSE(fs::exists(File(".~US")));
        EXPECT_EQ(store.input.SnapSetting, kUserSnap);
    }
}

// The version must be judged before the rest of the header and before .XDE and .XOP are parsed.
// Otherwise a count line such as "E=5,C=2" would be reported as damage to a user whose model
// simply belongs to another version.
TEST_F(ModelRead, OtherVersionsAreRefusedForTheirVersionWhateverTheirHeaderLayout)
{
    // Files of another version need not follow this version's layout; the
    // user is told about the version, not about a damaged file.
    auto keepLines = [this](int n) {
        const std::string b = Bytes(".XSZ");
        std::size_t at = 0;
        for (int i = 0; i < n; ++i) {
            at = b.find("\r\n", at) + 2;
        }
        SetBytes(".XSZ", b.substr(0, at));
    };
    struct Case {
        const char* what;
        const char* version;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"older header of eight lines", "V7.2.3", [&] { keepLines(8); }},
        {"newer header with other counts", "V9.0", [&] { ReplaceText(".XSZ", " 5  2  8  2 ", "E=5,C=2"); }},
        {"older display switches", "V6", [&] { SetBytes(".XDE", "1,1,on\r\n"); }},
        {"older active defaults", "V7", [&] { SetBytes(".XOP", ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshCopy();
        prompter = {};
        ReplaceText(".XSZ", "V8.10.140", c.version);
        c.change();
        const model::ReadModelResult r = Read();
        EXPECT_EQ(r.Status, ReadStatus::Refused);
        EXPECT_EQ(prompter.Messages(), std::vector<std::string>{model::EarlierVersionMessage()});
        EXPECT_EQ(store.ModelName, c.version);
        EXPECT_EQ(store.ElementCount, 0);
        EXPECT_FALSE(fs::exists(File(".~US")));
        EXPECT_EQ(store.input.SnapSetting, kUserSnap);
    }

    // The same damage in a header of this version is reported as damage.
    FreshCopy();
    // With the version left at V8 the eight-line header ends as Failed instead of Refused, which
    // shows that the rows above were decided by the version and not by the cut.
    prompter = {};
    keepLines(8);
    ExpectFailedNaming(Read(), "Rack1.XSZ", "it ends before line 11", "this version, eight lines");
}

// The set holds 5 elements, 8 nodes, 2 geometric codes and 2 couples. A limit equal to the count
// is accepted and a limit one lower is refused, so the comparison must let equality pass.
TEST_F(ModelRead, ModelsAboveTheCapacitiesAreRefusedWithTheirCounts)
{
    struct Case {
        const char* what;
        std::function<void(model::Capacities&)> set;
        bool read;
    };
    const std::vector<Case> cases = {
        {"exactly MaxElems elements", [](model::Capacities& c) { c.MaxElems = 5; }, true},
        {"one element more", [](model::Capacities& c) { c.MaxElems = 4; }, false},
        {"one couple more", [](model::Capacities& c) { c.MaxCouples = 1; }, false},
        {"one geometric code more", [](model::Capacities& c) { c.MaxProps = 1; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model::Capacities caps = testing_support::SetCapacities();
        c.set(caps);
        // The limits are changed before FreshCopy so that the store is initialised, named and
        // given its snap step under the new limits.
        store.SetCapacities(caps);
        FreshCopy();
        prompter = {};
        const model::ReadModelResult r = Read();
        if (c.read) {
            EXPECT_TRUE(r.Ok()) << r.Message;
            model::LockModel(store, model::kLockRelease, prompter);
            continue;
        }
        // The message lists the model's four counts and not the limits, which is why one text fits
        // all three refused rows, whichever limit was exceeded.
        EXPECT_EQ(r.Status, ReadStatus::Refused);
        EXPECT_EQ(
            r.Message,
            "Current Model Size Exceeds config.ini settings \rMax Elems  5\rMax Nodes  8\rMax Props  2\r"
            "Max Spr    2\rModify config.ini file (See config in Help) and restart Kestrav");
        EXPECT_EQ(prompter.Messages(), std::vector<std::string>{r.Message});
        EXPECT_EQ(store.ElementCount, 0);
        EXPECT_FALSE(fs::exists(File(".~US")));
        EXPECT_EQ(store.input.SnapSetting, kUserSnap);
    }

    // Stored models may hold twelve nodes more than config.ini names.
    model::Capacities caps = testing_support::SetCapacities();
    // With MaxNodes at 0 the twelve extra nodes are the whole allowance, so 13 is the smallest
    // count over it. Only the header is changed; the node files still hold eight nodes, so the
    // refusal rests on the header count.
    caps.MaxNodes = 0;
    store.SetCapacities(caps);
    FreshCopy();
    ReplaceText(".XSZ", " 5  2  8  2 ", " 5  2  13  2 ");
    const model::ReadModelResult r = Read();
    EXPECT_EQ(r.Status, ReadStatus::Refused);
    EXPECT_NE(r.Message.find("\rMax Nodes  13\r"), std::string::npos);
}

// A failed read clears up after itself, but it may only remove a lock it took. Here the lock
// belongs to a second store on the same model path, and the emptied .XEN makes the read fail.
// FreshCopy has to come before the lock is taken, because it deletes whatever is in the folder.
TEST_F(ModelRead, AFailedReadLeavesAnotherSessionsLockInPlace)
{
    FreshCopy();
    model::ModelStore other;
    other.ModelPath = store.ModelPath;
    common::ScriptedPrompter quiet;
    ASSERT_TRUE(model::LockModel(other, model::kLockQuiet, quiet));
    SetBytes(".XEN", "");
    const model::ReadModelResult r = Read();
    EXPECT_EQ(r.Status, ReadStatus::Failed);
    EXPECT_TRUE(fs::exists(File(".~US")));
    model::LockModel(other, model::kLockRelease, quiet);
}

TEST_F(ModelRead, FilesWrittenInAnotherLetterCaseAreFound)
{
    auto lower = [](std::string s) {
        for (char& c : s) {
            // The cast matters because tolower is undefined for a negative char other than EOF.
            c = char(std::tolower(static_cast<unsigned char>(c)));
        }
        return s;
    };
    FreshCopy();
    for (const auto& e : fs::directory_iterator(folder.Path())) {
        fs::rename(e.path(), folder / lower(e.path().filename().string()));
    }
    const model::ReadModelResult r = Read();
    ASSERT_TRUE(r.Ok()) << r.Message;
    // The optional files count as present.
    EXPECT_TRUE(r.Display.has_value());
    EXPECT_EQ(store.input.ActType, 6);
    EXPECT_EQ(store.IntConstCount, 1);
    EXPECT_EQ(store.KeepMdlLayout, 0);
    EXPECT_EQ(store.PipeTablesPresent, 1);
    EXPECT_EQ(store.ElementCount, 5);
    // .XEP is carried on under its own spelling; the file under the other
    // spelling is not one the program wrote, and stays beside it.
    int xepCopies = 0;
    for (const auto& e : fs::directory_iterator(folder.Path())) {
        xepCopies += lower(e.path().filename().string()) == "rack1.xep" ? 1 : 0;
    }
    // Two files are counted because names differing only in case stand side by side; this needs a
    // file system that tells them apart.
    EXPECT_EQ(xepCopies, 2);
    const common::RecordFile xep = model::OpenPipeParamFile(File(".XEP"), common::OpenMode::Read);
    // Reading record 2 back shows that the carried file has the content of the lower-case one and
    // is not just a new empty file.
    EXPECT_EQ(model::ReadPipeParams(xep, 2).KFlex, 4.25f);
    model::LockModel(store, model::kLockRelease, prompter);
}

// Equal nodes mean a couple to ground, which needs its ground node, stored 20 bytes into the
// record (5 * 28 + 20 = 160). With 0 there the reader empties the slot and hides it, without
// failing the read, and couple 2 keeps its own label and nodes.
TEST_F(ModelRead, CoupleWithEqualNodesAndNoGroundNodeIsNoCouple)
{
    FreshCopy();
    PatchInt16(".XEC", 5 * 28 + 20, 0);  // couple 1: nodes 7, 7, saved ground node 0
    ASSERT_TRUE(Read().Ok());
    EXPECT_EQ(store.CoupleNode1[1], 0);
    EXPECT_EQ(store.CoupleNode2[1], 0);
    EXPECT_EQ(store.CoupleVisible[1], 0);
    EXPECT_EQ(store.CoupleNode1[2], 3);
    EXPECT_EQ(store.CoupleVisible[2], 1);
}

// A restraint entry with no direction, as earlier saves wrote them,
// restrains nothing: the read leaves it out and names its node, and the next
// save writes the model without it (the save refuses such an entry held in
// the store, and the language and the restraint window refuse to enter one).
TEST_F(ModelRead, ARestraintHoldingNoDirectionIsLeftOutNamedAndNotSavedAgain)
{
    struct Row {
        std::vector<int> emptied;  // restraint entries (1, 2) given no direction
        std::vector<int> keptNodes;
        std::string told;
    };
    // A first read of the unaltered set supplies the two node labels, so the expected messages
    // follow the set instead of repeating its numbers.
    FreshCopy();
    ASSERT_TRUE(Read().Ok());
    ASSERT_EQ(store.RestCount, 2);
    const int first = store.RestNode[1], second = store.RestNode[2];
    model::LockModel(store, model::kLockRelease, prompter);
    const std::string one = std::to_string(first), two = std::to_string(second);
    const Row rows[] = {
        {{1}, {second}, "The restraint of node " + one + " holds no direction"},
        {{2}, {first}, "The restraint of node " + two + " holds no direction"},
        {{1, 2}, {}, "The restraints of nodes " + one + ", " + two + " hold no direction"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.told);
        FreshCopy();
        for (int entry : row.emptied) {
            for (int j = 1; j <= 6; ++j) {
                // Clears the six direction codes and leaves the node label in front of them. Entry
                // 1 starts at 8 * 14 = 112, so its codes are at 114 to 124; entry 2 starts at 126,
                // with codes at 128 to 138.
                PatchInt16(".XYZ", std::size_t(8 + entry - 1) * 14 + std::size_t(2 * j), 0);
            }
        }
        const std::size_t told = prompter.Messages().size();
        ASSERT_TRUE(Read().Ok());
        // The kept restraints must close up to the front: when entry 1 is dropped, the node of
        // entry 2 moves to slot 1.
        ASSERT_EQ(store.RestCount, int(row.keptNodes.size()));
        for (std::size_t i = 0; i < row.keptNodes.size(); ++i) {
            EXPECT_EQ(store.RestNode[int(i) + 1], row.keptNodes[i]);
        }
        // One message is expected even when both entries are dropped; it then names the two nodes
        // together.
        ASSERT_EQ(prompter.Messages().size(), told + 1);
        EXPECT_NE(prompter.Messages().back().find(row.told), std::string::npos) << prompter.Messages().back();

        model::PreparedModel prepared = model::PrepareModelForSave(store);
        ASSERT_TRUE(model::SaveModel(store, prepared, prompter, {}).Ok);
        model::LockModel(store, model::kLockRelease, prompter);
        // The store is reset by hand here because FreshCopy would replace the files just saved,
        // and the second read has to see those. It must then find the same restraints and have
        // nothing to tell.
        store.OffsetFile.Close();
        store.InitModelStore();
        store.ModelName = testing_support::kSetName;
        const std::size_t saved = prompter.Messages().size();
        ASSERT_TRUE(Read().Ok());
        EXPECT_EQ(store.RestCount, int(row.keptNodes.size()));
        EXPECT_EQ(prompter.Messages().size(), saved);
        model::LockModel(store, model::kLockRelease, prompter);
    }
}

// The local coordinates in .XZY count only for a node with a system of its own. Both nodes get a
// first local value of 99: node 1 at 800 + 2, node 3 two records of 14 bytes later. Node 1 has
// system 0 and takes its global X instead. Node 3 keeps 99 while its global X stays 3, so neither
// value is worked out from the other during the read.
TEST_F(ModelRead, NodesInTheGlobalSystemTakeTheirGlobalCoordinatesAsLocal)
{
    FreshCopy();
    // Node 1 (system 0) and node 3 (system 1) with a first local value of 99.
    std::string b = Bytes(".XZY");
    const float odd = 99.0f;
    std::memcpy(b.data() + 800 + 2, &odd, 4);
    std::memcpy(b.data() + 800 + 2 * 14 + 2, &odd, 4);
    SetBytes(".XZY", b);
    ASSERT_TRUE(Read().Ok());
    EXPECT_EQ(store.NodeLocal(1, 1), store.NodeX[1]);
    EXPECT_EQ(store.NodeLocal(1, 3), 99.0f);
    EXPECT_EQ(store.NodeX[3], 3.0f);
    model::LockModel(store, model::kLockRelease, prompter);
}

// The first field of the first line is compared as a whole word, with case, blanks and quotes
// ignored. "REFORMATTED" therefore keeps the layout, and so does the word in a second field. An
// empty line keeps it too.
TEST_F(ModelRead, DefinitionTextKeepsItsLayoutUnlessItsFirstFieldIsReformat)
{
    struct Case {
        const char* line;
        std::int32_t keep;
    };
    for (const Case& c : std::vector<Case>{{"reformat,1", 0},
                                           {"  REFORMAT  ", 0},
                                           {"\"Reformat\"", 0},
                                           {"REFORMATTED", 1},
                                           {"TITLE,reformat", 1},
                                           {"", 1}}) {
        SCOPED_TRACE(c.line);
        FreshCopy();
        SetBytes(".MDL", std::string(c.line) + "\r\nEND OF DATA\r\n");
        ASSERT_TRUE(Read().Ok());
        EXPECT_EQ(store.KeepMdlLayout, c.keep);
        model::LockModel(store, model::kLockRelease, prompter);
    }
}

// The recorded order is part of the contract. The caption, view and palette hooks wait until the
// model is accepted. The display switches and the group set are handled before the version is
// judged, so they also run for a refused model, and the wait cursor is put back either way. The
// entry "display 11" is the two switch values, 1 and 1, written side by side.
TEST_F(ModelRead, HooksRunOnlyForAModelThatIsRead)
{
    std::vector<std::string> calls;
    model::ReadModelHooks hooks;
    hooks.SetWaitCursor = [&](bool on) { calls.push_back(on ? "wait" : "normal"); };
    hooks.SetDisplaySwitches = [&](const model::DisplaySwitches& d) {
        calls.push_back("display " + std::to_string(d.ElementDisplay) + std::to_string(d.PipeCoeffDisplay));
    };
    hooks.ClearGroupSet = [&] { calls.push_back("groupset"); };
    hooks.ShowModelCaption = [&](const std::string& caption) { calls.push_back(caption); };
    hooks.ResetView0 = [&] { calls.push_back("view0"); };
    hooks.FitView = [&] { calls.push_back("fit"); };
    hooks.LoadUserPalette = [&] { calls.push_back("palette"); };

    FreshCopy();
    ASSERT_TRUE(model::ReadModel(store, model::kLockWarn, prompter, hooks).Ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"wait", "display 11", "groupset", "Kestrav  Model:Rack1",
                                               "view0", "fit", "palette", "normal"}));

    calls.clear();
    FreshCopy();
    ReplaceText(".XSZ", "V8.10.140", "V7.0.0");
    EXPECT_EQ(model::ReadModel(store, model::kLockWarn, prompter, hooks).Status, ReadStatus::Refused);
    EXPECT_EQ(calls, (std::vector<std::string>{"wait", "display 11", "groupset", "normal"}));
}

// Unlike the files whose cuts fail the read, a short .XPM keeps the values in front of the cut.
// The first 100 bytes reach GeomExt1[2], which is loaded, but not MatExt1[1], which stays 0. The
// full read beforehand gives the store the model these tables belong to.
TEST_F(ModelRead, PipeTablesFromAShortFileKeepWhatWasReadAndSaySo)
{
    FreshCopy();
    ASSERT_TRUE(Read().Ok());
    SetBytes(".XPM", Bytes(".XPM").substr(0, 100));
    store.AllocPipeTables(0);
    std::string problem;
    EXPECT_FALSE(model::ReadPipeTables(store, &problem));
    EXPECT_NE(problem.find("Rack1.XPM"), std::string::npos) << problem;
    EXPECT_EQ(store.GeomExt1[2], 1.5f);
    EXPECT_EQ(store.MatExt1[1], 0.0f);
}

// Values no editing command writes: a node at a place that is not a number,
// fittings records outside their ranges, fittings records lost. Each read is
// refused naming the file and what is wrong, and the set is left as it was.
TEST_F(ModelRead, ValuesNoEditorWritesAreRefusedAsDamage)
{
    // Overwrites four bytes with the raw float, which is the only way to place NaN or infinity in
    // the file. In .XYZ a node's X lies 2 bytes and its Z 10 bytes into its 14-byte record, so
    // node 2's X is at 16 and node 3's Z at 38.
    const auto real = [this](const char* ext, std::size_t at, float v) {
        std::string b = Bytes(ext);
        std::memcpy(b.data() + at, &v, 4);
        SetBytes(ext, b);
    };
    struct Row {
        const char* what;
        std::function<void()> damage;
        std::string file, detail;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Row rows[] = {
        {"a node X that is not a number", [&] { real(".XYZ", 14 + 2, std::nanf("")); }, "Rack1.XYZ",
         "node 2 holds X = NaN, which is not a coordinate"},
        {"an infinite Z", [&] { real(".XYZ", 2 * 14 + 10, -inf); }, "Rack1.XYZ",
         "node 3 holds Z = -Inf, which is not a coordinate"},
        {"a fitting type below 0", [&] { PatchInt16(".XEPS", 0, -1); }, "Rack1.XEPS",
         "the fittings record of element 1 holds fitting type -1, below 0"},
        {"a fitting end other than 1 to 3", [&] { PatchInt16(".XEPS", 24 + 2, 7); }, "Rack1.XEPS",
         "the fittings record of element 2 holds end 7, outside 0..3"},
        {"a flexibility factor that is not a number", [&] { real(".XEPS", 4, std::nanf("")); }, "Rack1.XEPS",
         "the fittings record of element 1 holds flexibility factor NaN, which is not a number"},
        {"both fittings files gone",
         [&] {
             // Both files have to go for this row: with .XEPS alone missing the model is still
             // read. With neither left, the reader must notice that element 1 should have a record
             // and refuse, rather than open the model without it.
             fs::remove(File(".XEPS"));
             fs::remove(File(".XEP"));
         },
         "Rack1.XEPS", "is missing: it holds the fittings records of element 1"},
    };
    for (const Row& row : rows) {
        FreshCopy();
        prompter = {};
        row.damage();
        // Taken after the damage and before the read, so the comparison shows what the read itself
        // did. Equal maps mean that no file was repaired, rewritten, added or removed, which also
        // rules out a leftover lock file.
        std::map<std::string, std::string> before;
        for (const auto& e : fs::directory_iterator(folder.Path())) {
            before[e.path().filename().string()] = ReadBytes(e.path());
        }
        const model::ReadModelResult r = Read();
        ExpectFailedNaming(r, row.file, row.detail, row.what);
        std::map<std::string, std::string> after;
        for (const auto& e : fs::directory_iterator(folder.Path())) {
            after[e.path().filename().string()] = ReadBytes(e.path());
        }
        EXPECT_EQ(after, before) << row.what;
    }
}

}  // namespace
