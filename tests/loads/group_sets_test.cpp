/*
 * Exercises the numbered group sets of a model: saving, reading, deleting and renumbering them on
 * disk. Most tests fill the fixture's store, call GroupSetFile through Run (mode 1 writes, 0
 * reads, 2 deletes) and compare the store or the raw bytes of the files. A set file holds a title
 * line, then lines of kind, label and value: kinds 1, 2 and 3 give the group of an element, node
 * or couple, 4 an element's colour, 5 a group's colour. The last two tests change saved files
 * without loading a set, so they first mark the sets as used in the index.
 */
#include "app/loads/group_sets.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <filesystem>

#include "app/model/save/save_stage.h"
#include "common/errors.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/text.h"
#include "load_fixture.h"

namespace {

namespace fs = std::filesystem;
using loads::GroupSetContext;
using loads_test::LoadFixture;

// The context refers to the members below instead of copying them: after a read the tests find the
// new title and view set in the fixture itself. A test therefore sets set, viewSet, fromGeom or
// record before it calls Run.
class GroupSets : public LoadFixture {
protected:
    // The context of the session's current set.
    GroupSetContext Ctx() { return GroupSetContext{store, prompter, set, title, viewSet, fromGeom, record}; }
    bool Run(int mode)
    {
        GroupSetContext c = Ctx();
        return loads::GroupSetFile(c, mode);
    }
    loads::GroupDescRecord Desc(int s, int group) const
    {
        // Asks for group + 1 records because the file starts with a record for group 0; the last
        // one read is then the group wanted.
        return loads::ReadGroupDescriptions(store.ModelPath, s, group + 1).back();
    }
    void Describe(int s, int group, const std::string& text) const
    {
        loads::GroupDescRecord d;
        // This flag marks the group as described. A save that meets it keeps the text instead of
        // making up a description of its own.
        d.Flags[1] = 1;
        d.Description = text;
        loads::WriteGroupDescription(store.ModelPath, s, group, d);
    }
    // Descriptions fill a fixed field of 50 characters. The text must not be longer than that, as
    // the unsigned subtraction would wrap round.
    static std::string Padded(const std::string& text) { return text + std::string(50 - text.size(), ' '); }
    // Runs over the whole arrays, past the model's counts too, so that no stale group hides what a
    // read does. Colours are left as they are.
    void ClearGroups()
    {
        for (auto* a : {&store.ElemGroup, &store.NodeGroup, &store.CoupleGroup}) {
            for (int i = a->Lo(); i <= a->Hi(); ++i) {
                (*a)[i] = 0;
            }
        }
    }
    // Marks set s as used in the index without writing a set file, so a test can also list a set
    // that has no file.
    void Saved(int s)
    {
        loads::NamedSetRecord used = loads::FreeNamedSet();
        used.Flags[1] = 1;
        loads::WriteNamedSet(store.ModelPath, loads::kGroupSetIndex, s, used);
    }

    std::int16_t set = 1;
    std::string title = "Frame groups";
    std::int16_t viewSet = -1;
    std::int16_t fromGeom = 0;
    loads::NamedSetRecord record = [] {
        loads::NamedSetRecord r = loads::FreeNamedSet();
        r.Flags[1] = 1;
        r.Description = "Frame groups";
        r.DateTime = "25/03/2004 14:05:09";
        return r;
    }();
};

// Fixes the exact bytes of the three files a save touches. The lines come out as element 12's
// group and colour, then the colour of group 3, then node 7; items in no group and without a
// colour leave no line.
TEST_F(GroupSets, SavedSetMatchesTheFileLayoutByteForByte)
{
    store.ElementCount = 12;
    store.ElemNode1[12] = 1;
    store.ElemNode2[12] = 2;
    store.ElemGroup[12] = 3;
    store.ElemColour[12] = 5;
    store.CoupleCount = 0;
    store.GroupColour[3] = 2;
    store.NodeCount = 7;
    store.NodeGroup[7] = 3;
    set = 3;
    ASSERT_TRUE(Run(1));

    EXPECT_EQ(Read(File(".G3")), "Frame groups\r\n 1  12  3 \r\n 4  12  5 \r\n 5  3  2 \r\n 2  7  3 \r\n");
    const std::string desc = Read(File(".BG3"));
    // With MaxNamedSets 10 there is a record for each group from 0 to 10, hence 11. Each takes 66
    // bytes, 16 of flags and 50 of text, so group 3 starts at byte 198.
    ASSERT_EQ(desc.size(), 11u * loads::kGroupDescRecordLength);
    std::string group3(16, '\0');
    group3[1] = 1;
    group3 += Padded("Group 3");
    EXPECT_EQ(desc.substr(3 * 66, 66), group3);  // record 4
    // Group 2 has no members: its record is there to keep the positions, but blank.
    EXPECT_EQ(Desc(3, 2).Description, Padded(""));
    const loads::NamedSetRecord entry = loads::ReadNamedSet(store.ModelPath, loads::kGroupSetIndex, 3);
    EXPECT_TRUE(entry.InUse());
    EXPECT_EQ(common::RTrim(entry.Description), "Frame groups");
    EXPECT_EQ(common::RTrim(entry.DateTime), "25/03/2004 14:05:09");
    // A save leaves the view set alone; a successful read is what sets it, as the next test shows.
    EXPECT_EQ(viewSet, -1);
}

TEST_F(GroupSets, ReadBackRestoresGroupsTitleAndViewSet)
{
    // The commas check that the title is read as a whole line and not split into fields.
    title = "Columns, beams, and braces";
    store.ElemGroup[1] = 2;
    store.ElemGroup[5] = 4;  // the shell element keeps its group
    store.ElemColour[5] = 200;
    store.NodeGroup[6] = 9;
    store.CoupleGroup[2] = 7;
    // 255 is the largest colour tried here; the reader refuses 256 in the damaged lines test
    // below.
    store.GroupColour[4] = 255;
    ASSERT_TRUE(Run(1));
    const auto elems = store.ElemGroup;
    ClearGroups();
    store.ElemColour[5] = 0;
    store.GroupColour[4] = 0;
    title.clear();

    ASSERT_TRUE(Run(0));
    EXPECT_EQ(title, "Columns, beams, and braces");
    EXPECT_EQ(store.ElemGroup[1], 2);
    EXPECT_EQ(store.ElemGroup[5], 4);
    EXPECT_EQ(store.ElemColour[5], 200);
    EXPECT_EQ(store.NodeGroup[6], 9);
    EXPECT_EQ(store.CoupleGroup[2], 7);
    EXPECT_EQ(store.GroupColour[4], 255);
    EXPECT_EQ(viewSet, 1);
    EXPECT_TRUE(prompter.Messages().empty());
}

// A save clears the group of a deleted item in the store as well as leaving it out of the file.
// Both end nodes at 0 mean deleted, except for a face element, which has no end nodes to begin
// with.
TEST_F(GroupSets, DeletedElementsAndCouplesLoseTheirGroups)
{
    store.ElemGroup[2] = 5;
    store.ElemNode1[2] = store.ElemNode2[2] = 0;
    store.ElemGroup[5] = 6;  // face element: both end nodes 0, type 50
    store.CoupleGroup[1] = 8;
    store.CoupleNode1[1] = store.CoupleNode2[1] = 0;
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(store.ElemGroup[2], 0);
    EXPECT_EQ(store.CoupleGroup[1], 0);
    EXPECT_EQ(Read(File(".G1")), "Frame groups\r\n 1  5  6 \r\n");
}

// With fromGeom set, an element's group is described from its section. Elements come first, then
// couples, then nodes, and the first item met names the group: group 3 holds couple 1 and node 1
// and becomes "SC-Group 3".
TEST_F(GroupSets, AutomaticDescriptionsComeFromTheFirstItemMet)
{
    store.GeomKind[1] = "PIP";
    store.GeomOD[1] = 9.5f;
    store.GeomWall[1] = 0.5f;
    store.GeomKind[2] = "UB ";
    store.GeomDesig[2] = 254146;
    store.ElemGroup[1] = 1;  // pipe section
    store.ElemGeom[2] = 2;
    store.ElemGroup[2] = 2;  // designation
    store.CoupleGroup[1] = 3;
    store.NodeGroup[1] = 3;  // the couple came first
    store.NodeGroup[2] = 4;
    store.NodeGroup[3] = 5;  // described already: kept
    Describe(1, 5, "Bracing");
    fromGeom = -1;
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(Desc(1, 1).Description, Padded("PIP   OD = 9.5 t = .5"));
    EXPECT_EQ(Desc(1, 2).Description, Padded("UB  254146"));
    EXPECT_EQ(Desc(1, 3).Description, Padded("SC-Group 3"));
    EXPECT_EQ(Desc(1, 4).Description, Padded("Group 4"));
    EXPECT_EQ(Desc(1, 5).Description, Padded("Bracing"));
}

// Groups above the description limit may still hold items. With MaxNamedSets 500 the nodes in
// groups 500 and 1000 are written, but the last group described is 499, and the colours of groups
// 999 and 1000 give no line.
TEST_F(GroupSets, GroupsAtTheDescriptionAndColourLimits)
{
    model::Capacities caps = loads_test::SmallCapacities();
    caps.MaxNamedSets = 500;
    caps.MaxElems = 1100;
    model::ModelStore big(caps);
    big.InitModelStore();
    big.ModelPath = store.ModelPath;
    big.NodeCount = 3;
    big.NodeGroup[1] = 499;
    big.NodeGroup[2] = 500;
    big.NodeGroup[3] = 1000;
    big.GroupColour[999] = 4;
    big.GroupColour[1000] = 6;
    // Built by hand because Ctx would bind the fixture's small store. The model path is shared, so
    // File and Desc still find what this save writes.
    GroupSetContext c{big, prompter, set, title, viewSet, fromGeom, record};
    ASSERT_TRUE(loads::GroupSetFile(c, 1));
    EXPECT_EQ(Read(File(".G1")), "Frame groups\r\n 2  1  499 \r\n 2  2  500 \r\n 2  3  1000 \r\n");
    EXPECT_EQ(Read(File(".BG1")).size(), 501u * 66);
    EXPECT_EQ(Desc(1, 499).Flags[1], 1);
    EXPECT_EQ(Desc(1, 500).Flags[1], 0);
}

// When another set is in view, its descriptions go along with the save: group 2 gets "Legs" from
// set 4 and not the automatic "Group 2". The replaced file lives on as the backup.
TEST_F(GroupSets, RewriteKeepsBackupAndCopiesTheViewsDescriptions)
{
    WriteLines(".G1", {"Old", " 2  1  1 "});
    Describe(4, 2, "Legs");
    viewSet = 4;
    store.NodeGroup[1] = 2;
    ASSERT_TRUE(Run(1));
    EXPECT_EQ(Read(File(".BAK.G1")), "Old\r\n 2  1  1 \r\n");
    EXPECT_EQ(Desc(1, 2).Description, Padded("Legs"));
}

TEST_F(GroupSets, FailedRewriteLeavesTheSetAsItWas)
{
    WriteLines(".G1", {"Old", " 2  1  1 "});
    // A directory under the file's name makes the open fail whatever the user's permissions are.
    fs::create_directory(File(".BG1"));  // the descriptions cannot be opened
    store.NodeGroup[1] = 2;
    EXPECT_FALSE(Run(1));
    EXPECT_EQ(Read(File(".G1")), "Old\r\n 2  1  1 \r\n");
    EXPECT_EQ(prompter.Log().size(), 1u);
    EXPECT_FALSE(loads::ReadNamedSet(store.ModelPath, loads::kGroupSetIndex, 1).InUse());
}

// The set, its descriptions, its backup and the index that lists it are
// saved as one commit: killed at any move, the next recovery leaves the four
// files of one save, and no staged file of it behind.
TEST_F(GroupSets, ASaveKilledAtAnyMoveLeavesTheFourFilesOfOneSave)
{
    // The old index entry has its own description, so the checks can tell which save the index
    // belongs to.
    loads::NamedSetRecord listed = loads::FreeNamedSet();
    listed.Flags[1] = 1;
    listed.Description = "Old set";
    const auto setOld = [&] {
        WriteLines(".G1", {"Old", " 2  1  1 "});
        WriteLines(".BAK.G1", {"Older"});
        // Removed first because Describe writes a single record: the one a finished save gave
        // group 3 would otherwise survive into the next round.
        fs::remove(File(".BG1"));
        Describe(1, 2, "Old legs");
        loads::WriteNamedSet(store.ModelPath, loads::kGroupSetIndex, 1, listed);
    };
    setOld();
    // Joins the four files into one string, so a single comparison shows whether any of them
    // changed.
    auto files = [&] {
        std::string out;
        for (const char* ext : {".G1", ".BG1", ".BAK.G1", ".NSG"}) {
            out += Read(File(ext)) + "|";
        }
        return out;
    };
    auto leftOver = [&] {
        std::string out;
        for (const auto& e : fs::directory_iterator(fs::path(store.ModelPath).parent_path())) {
            const std::string name = e.path().filename().string();
            // Staged, set-aside and journal files.
            if (name.find("~SV") != std::string::npos || name.find("~BK") != std::string::npos ||
                name.find("~CM") != std::string::npos) {
                out += name + " ";
            }
        }
        return out;
    };
    const std::string old = files();
    store.NodeGroup[1] = 3;
    // Each round kills the save one move later. The loop ends with the first child that exits by
    // itself, when kill exceeds the number of moves: were there five, rounds 1 to 5 would be
    // killed and round 6 would run through.
    for (int kill = 1;; ++kill) {
        SCOPED_TRACE("killed at move " + std::to_string(kill));
        // The save runs in a child process so that SIGKILL, which cannot be caught, ends it with
        // no cleanup at all, while the test and its store live on. The child leaves by _exit,
        // which skips the destructors and exit handlers it inherited from the test.
        const pid_t pid = ::fork();
        if (pid == 0) {
            GroupSetContext c = Ctx();
            int moves = 0;
            c.AfterCommitMove = [&] {
                if (++moves == kill) {
                    ::raise(SIGKILL);
                }
            };
            loads::GroupSetFile(c, 1);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Recovery runs in the parent, as it would at the next start, and must also cope with a
        // save that finished and left nothing to do.
        EXPECT_NO_THROW(model::FinishUnfinishedSave(store.ModelPath));
        const std::string now = files();
        const loads::NamedSetRecord index = loads::ReadNamedSet(store.ModelPath, loads::kGroupSetIndex, 1);
        // Any difference from the old files must mean the whole new save. A mix, such as a new set
        // beside the old index entry, fails one of the checks below.
        if (now != old) {
            // The new set with the backup of the old one, the descriptions
            // the save gave group 3 and the set's own index entry.
            EXPECT_EQ(Read(File(".BAK.G1")), "Old\r\n 2  1  1 \r\n");
            // The new line " 2  1  3 " contains this text, while the old " 2  1  1 " does not.
            EXPECT_NE(Read(File(".G1")).find(" 3 "), std::string::npos);
            EXPECT_EQ(Desc(1, 3).Flags[1], 1);
            EXPECT_EQ(common::RTrim(index.Description), "Frame groups");
        } else {
            EXPECT_EQ(common::RTrim(index.Description), "Old set");
        }
        EXPECT_EQ(leftOver(), "");
        // A save that was not killed must have taken effect; without this check a save that did
        // nothing would pass every round.
        if (!WIFSIGNALED(status)) {
            EXPECT_NE(now, old);
            break;
        }
        EXPECT_FALSE(model::CommitLeftOver(store.ModelPath));
        // The next kill starts from the old files again.
        setOld();
        ASSERT_EQ(files(), old);
    }
}

TEST_F(GroupSets, DeleteRemovesSetAndDescriptionsButNotTheBackup)
{
    store.NodeGroup[1] = 2;
    ASSERT_TRUE(Run(1));
    // The second save is what makes the backup, as the first had no file to replace.
    ASSERT_TRUE(Run(1));
    // The free record stands for an unused index entry, which is what the index must show once the
    // set is deleted.
    record = loads::FreeNamedSet();
    ASSERT_TRUE(Run(2));
    EXPECT_FALSE(fs::exists(File(".G1")));
    EXPECT_FALSE(fs::exists(File(".BG1")));
    EXPECT_TRUE(fs::exists(File(".BAK.G1")));
    EXPECT_FALSE(loads::ReadNamedSet(store.ModelPath, loads::kGroupSetIndex, 1).InUse());
    // A mode other than 0, 1 and 2 gives false.
    EXPECT_FALSE(Run(3));
}

TEST_F(GroupSets, MissingSetIsToldAndChangesNothing)
{
    store.NodeGroup[2] = 4;
    EXPECT_FALSE(Run(0));
    ASSERT_EQ(prompter.Log().size(), 1u);
    EXPECT_EQ(prompter.Log()[0].text, "Group DOES not Exist");
    EXPECT_EQ(prompter.Log()[0].title, "Groups");
    EXPECT_EQ(store.NodeGroup[2], 4);
    EXPECT_EQ(title, "Frame groups");
    EXPECT_EQ(viewSet, -1);
}

// Three ways of writing a line are accepted: blanks between the numbers, wide columns, and commas.
// The six bad lines are skipped one by one, the good line after them still counts, and the user
// gets one message for all. The read itself succeeds.
TEST_F(GroupSets, ReaderTakesBothFormsAndSkipsDamagedLinesOnce)
{
    store.NodeGroup[3] = 8;  // not named by the file: kept
    WriteLines(".G1", {"Mixed", " 1  2  3 ", "2             4             5 ", "1,4,6", " 9  1  1 ",
                       " 1  99  3 ",   // beyond the element arrays
                       " 2  1  -2 ",   // negative group
                       " 4  1  256 ",  // colour out of range
                       "garbage", " 2  5  70000 ", " 5  2  17 "});
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(store.ElemGroup[2], 3);
    EXPECT_EQ(store.NodeGroup[4], 5);
    EXPECT_EQ(store.ElemGroup[4], 6);
    EXPECT_EQ(store.NodeGroup[1], 0);
    EXPECT_EQ(store.ElemColour[1], 0);
    EXPECT_EQ(store.NodeGroup[3], 8);
    EXPECT_EQ(store.GroupColour[2], 17);
    const std::vector<std::string> m = prompter.Messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].find("frame.G1"), std::string::npos);
    EXPECT_NE(m[0].find(": 6 lines"), std::string::npos) << "kind 9 is skipped and counted";

    // The length is passed because the text contains zero bytes, at which a plain C string would
    // end. Even such a file must be read without an error.
    folder.Write("frame.G2", std::string("\xff\x00\x01\r\n\x00\x00\x00", 9));
    set = 2;
    EXPECT_TRUE(Run(0));
}

// An element, node or couple past the model's counts but inside the tables
// names nothing of this model: skipped and told, as other bad lines are.
TEST_F(GroupSets, LabelsPastTheModelsCountsAreSkipped)
{
    ClearGroups();
    const int e = store.ElementCount + 1, n = store.NodeCount + 1, c = store.CoupleCount + 1;
    // The labels must lie inside the arrays; otherwise the array bounds and not the model's counts
    // would be what turns the lines away.
    ASSERT_LE(e, store.ElemGroup.Hi());
    ASSERT_LE(n, store.NodeGroup.Hi());
    ASSERT_LE(c, store.CoupleGroup.Hi());
    const std::string lines[] = {" 1  " + std::to_string(e) + "  3 ", " 2  " + std::to_string(n) + "  4 ",
                                 " 3  " + std::to_string(c) + "  5 ", " 4  " + std::to_string(e) + "  6 "};
    WriteLines(".G1", {"Past the counts", " 1  1  2 ", lines[0].c_str(), lines[1].c_str(), lines[2].c_str(),
                       lines[3].c_str()});
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(store.ElemGroup[1], 2);
    EXPECT_EQ(store.ElemGroup[e], 0);
    EXPECT_EQ(store.NodeGroup[n], 0);
    EXPECT_EQ(store.CoupleGroup[c], 0);
    EXPECT_EQ(store.ElemColour[e], 0);
    const std::vector<std::string> m = prompter.Messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].find("frame.G1: 4 lines naming no item of this model"), std::string::npos) << m[0];
}

// Every line a read takes is written back by a save of the set, byte for
// byte; a line a save could not write back is not taken: the read names it,
// and the save asks before it writes the set without it (No keeps the file).
TEST_F(GroupSets, ASaveWritesBackEveryLineTheReadTook)
{
    struct Row {
        const char* what;
        std::vector<std::string> lines;  // in the order a save writes them
        bool taken;
    };
    // The fixture's store: MaxNamedSets 10, group colours held up to 12.
    const Row rows[] = {
        {"the colour of an element in no group", {" 4  2  200 "}, true},
        {"an element's group and colour", {" 1  2  3 ", " 4  2  200 "}, true},
        {"a coloured element between grouped ones", {" 1  1  3 ", " 4  2  9 ", " 1  3  3 "}, true},
        {"the colour of the last group a save colours", {" 5  10  12 "}, true},
        {"the colour of a group past MaxNamedSets", {" 1  1  11 ", " 5  11  12 "}, false},
        {"the colour of the last group the store holds", {" 5  12  4 "}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row gets a set number of its own, from 2 up, so no file or backup of an earlier
        // row is in the way.
        ++set;
        ClearGroups();
        for (auto* a : {&store.ElemColour, &store.GroupColour}) {
            for (int i = a->Lo(); i <= a->Hi(); ++i) {
                (*a)[i] = 0;
            }
        }
        std::string text = "Set " + std::to_string(set) + "\r\n";
        for (const std::string& l : row.lines) {
            text += l + "\r\n";
        }
        const std::string name = "frame.G" + std::to_string(set);
        folder.Write(name, text);
        // Log size before the read: the entry at this index is then the first message the read
        // itself causes.
        const std::size_t shown = prompter.Log().size();

        ASSERT_TRUE(Run(0));
        const std::size_t read = prompter.Log().size();
        if (row.taken) {
            EXPECT_EQ(read, shown) << "nothing is named at the read";
            EXPECT_TRUE(Run(1));
            EXPECT_EQ(prompter.Log().size(), read) << "the save asks nothing";
        } else {
            ASSERT_EQ(read, shown + 1);
            // One line is named even in the row with two. Group 11 may hold element 1, so " 1  1
            // 11 " is taken, and just the colour of group 11 is refused.
            EXPECT_NE(prompter.Log()[shown].text.find(name + ": 1 line naming"), std::string::npos)
                << prompter.Log()[shown].text;
            EXPECT_NE(prompter.Log()[shown].text.find("colouring a group outside 1 to 10"),
                      std::string::npos);
            EXPECT_EQ(store.GroupColour[11] + store.GroupColour[12], 0);
            // Queued before the save, which asks because writing now would lose the refused line.
            // No makes it return false.
            prompter.QueueAnswer(common::Answer::No);
            EXPECT_FALSE(Run(1));
            ASSERT_GT(prompter.Log().size(), read);
            EXPECT_EQ(prompter.Log()[read].kind, "ask");
        }
        // Holds for both outcomes: a taken set was written again with the same bytes, a refused
        // one was not touched.
        EXPECT_EQ(Read(File(".G" + std::to_string(set))), text);
    }
}

// Node 90 is made from node 4 and takes over its group in each set in use that names node 4. Set 2
// names it twice, and the first group, 1, counts; its line for element 4 does not matter. Set 3
// has no line for node 4 and stays as it was.
TEST_F(GroupSets, GeneratedItemJoinsEverySetHoldingItsSource)
{
    WriteLines(".G2", {"Two", " 1  4  3 ", " 2  4  1 ", " 2  4  2 "});
    WriteLines(".G3", {"Three", " 2  5  1 "});
    WriteLines(".G5", {"Five", "2             4             6 "});
    WriteLines(".G6", {"Six (not in use)", " 2  4  9 "});
    WriteLines(".G0", {"Zero", " 2  4  9 "});
    for (int s : {2, 3, 5, 7}) {
        Saved(s);  // 7 has no file: passed over
    }
    // One problem comes back for the four sets in use, one of which has no file; the others are
    // still brought up to date.
    const auto problems = loads::FindItemGroupSet(store, 4, loads::kGroupNode, 90);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(Read(File(".G2")), "Two\r\n 1  4  3 \r\n 2  4  1 \r\n 2  4  2 \r\n 2  90  1 \r\n");
    EXPECT_EQ(Read(File(".G3")), "Three\r\n 2  5  1 \r\n");
    // The new line is added in the narrow form, while the wide line before it keeps its bytes.
    EXPECT_EQ(Read(File(".G5")), "Five\r\n2             4             6 \r\n 2  90  6 \r\n");
    EXPECT_EQ(Read(File(".G6")), "Six (not in use)\r\n 2  4  9 \r\n");
    EXPECT_EQ(Read(File(".G0")), "Zero\r\n 2  4  9 \r\n");
}

TEST_F(GroupSets, ElementRenumberingMapsGroupAndColourLinesOnly)
{
    WriteLines(".G1", {"Title, kept", " 1  3  2 ", " 4  3  7 ", " 2  3  5 ", " 3  3  1 ", " 1  2  4 "});
    WriteLines(".G2", {"Broken", " 1  3  2 ", "not a line"});
    WriteLines(".G0", {"Zero", " 1  3  2 "});
    Saved(1);
    Saved(2);
    common::Array1<std::int16_t> map(0, 5);
    // Indexed by old number, giving the new one: element 2 goes to 0, which means deleted, and 3,
    // 4 and 5 move down to 2, 3 and 4.
    const std::int16_t to[] = {0, 1, 0, 2, 3, 4};
    for (int i = 0; i <= 5; ++i) {
        map[i] = to[i];
    }
    const auto problems = loads::RenumberGroupFiles(store, 1, map);
    // Builds a line as the renumbering writes it: the first two numbers each in a field of 14
    // characters, the third with a blank on either side. Lines whose numbers do not change get
    // this form too.
    auto zones = [](int a, int b, int c) {
        auto field = [](int v) {
            std::string f = " " + std::to_string(v) + " ";
            f.resize(14, ' ');
            return f;
        };
        return field(a) + field(b) + " " + std::to_string(c) + " \r\n";
    };
    EXPECT_EQ(Read(File(".G1")), "Title, kept\r\n" + zones(1, 2, 2) + zones(4, 2, 7) + zones(2, 3, 5) +
                                     zones(3, 3, 1));  // element 2's line went with it
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("frame.G2"), std::string::npos);
    // One unreadable line keeps the whole file from being rewritten, so its good line still has
    // the old number 3.
    EXPECT_EQ(Read(File(".G2")), "Broken\r\n 1  3  2 \r\nnot a line\r\n");
    EXPECT_EQ(Read(File(".G0")), "Zero\r\n 1  3  2 \r\n");
    EXPECT_FALSE(fs::exists(File(".~TREN")));
    // Couple lines follow a couple map alone.
    loads::RenumberGroupFiles(store, 3, map);
    EXPECT_EQ(Read(File(".G1")),
              "Title, kept\r\n" + zones(1, 2, 2) + zones(4, 2, 7) + zones(2, 3, 5) + zones(3, 2, 1));
    // Kind 5 lines are labelled by group, not by an item that can be renumbered, so a map for them
    // is refused.
    EXPECT_THROW(loads::RenumberGroupFiles(store, 5, map), std::invalid_argument);
}

}  // namespace
