/*
 * Loads, saves, deletes, compares and renumbers the numbered group set files of a model.
 * GroupSetFile works on one set: a load puts the file's entries straight into the store's arrays,
 * while a save or deletion takes the model lock, finishes any commit left over, stages every file
 * and then commits them together, in that order. A load that refuses a file or skips lines leaves
 * a note in RefusedReads, which the next save of that set consults before writing over it. The
 * functions for generated and renumbered items instead walk the saved sets through ForEachSavedSet
 * and change the files, never the groups in the store.
 */
#include "app/loads/group_sets.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "app/model/save/save_stage.h"
#include "app/model/store/model_lock.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "common/records.h"
#include "common/refused_files.h"
#include "common/text.h"

namespace loads {

namespace {

constexpr const char* kGroupsTitle = "Groups";
constexpr const char* kRenumberCopy = ".~TREN";

std::string SetFile(const std::string& modelPath, int set)
{
    return common::CaseFile(modelPath, ".G", set);
}
std::string DescFile(const std::string& modelPath, int set)
{
    return common::CaseFile(modelPath, ".BG", set);
}
std::string BackupFile(const std::string& modelPath, int set)
{
    return common::CaseFile(modelPath, ".BAK.G", set);
}

// The descriptions of one set: read once, each one given written at once.
class Descriptions {
public:
    // The whole file is read here, so anything that must count as already described has to be in
    // it before this object is made. WriteSet therefore writes the typed descriptions first.
    Descriptions(const std::filesystem::path& file, int maxNamedSets)
        : file_(file), records_(ReadGroupDescriptionFile(file, maxNamedSets + 1))
    {
    }
    // Groups 1..MaxNamedSets - 1 have a record; a free one takes `text`.
    void DescribeWhenFree(int group, const std::function<std::string()>& text)
    {
        // A group number without a record is passed over silently: its lines still go into the set
        // file, and it just gets no automatic description. The upper test keeps the last record
        // read out of use, as well as guarding the index.
        if (group < 1 || group + 1 >= int(records_.size())) {
            return;
        }
        GroupDescRecord& r = records_[std::size_t(group)];
        // Flag 1 marks a group that has its description, whether from the file or from an earlier
        // call, so the first caller for a group wins and later ones change nothing.
        if (r.Flags[1] == 1) {
            return;
        }
        r.Flags[1] = 1;
        // The text is built only once the record is known to be free, so callers can ask for every
        // item they meet without composing a description each time.
        r.Description = text();
        WriteGroupDescriptionTo(file_, group, r);
    }

private:
    std::filesystem::path file_;
    std::vector<GroupDescRecord> records_;
};

// A new description file: MaxNamedSets + 1 free records (flags 0, text blank).
void CreateFreeDescriptions(const std::string& path, int maxNamedSets)
{
    std::vector<std::uint8_t> bytes;
    // The bound is inclusive to give maxNamedSets + 1 records, the same count that Descriptions
    // asks for when it reads the file back. With a maximum of 50 that is 51 records.
    for (int i = 0; i <= maxNamedSets; ++i) {
        bytes.insert(bytes.end(), 16, 0);
        bytes.insert(bytes.end(), kNamedSetDescriptionLength, ' ');
    }
    common::WriteFileAtomic(path, bytes);
}

// The automatic description of a group first met through element e.
std::string ElementGroupDescription(const GroupSetContext& c, int e, int g)
{
    const model::ModelStore& s = c.store;
    const int p = s.ElemGeom[e];
    // The range test comes before any use of p as an index, so an element whose geometry number
    // lies outside the table gets the plain group text, as does every element when the groups were
    // not made from geometric codes.
    if (c.GroupsFromGeomCodes == 0 || p < s.GeomKind.Lo() || p > s.GeomKind.Hi()) {
        return "Group" + common::Str(std::int32_t(g));
    }
    const std::string& kind = s.GeomKind[p];
    // A pipe is described by its diameter and wall, any other kind by its designation number.
    if (kind == "PIP") {
        return kind + "   OD =" + common::StrSingle(s.GeomOD[p]) + " t =" + common::StrSingle(s.GeomWall[p]);
    }
    return kind + common::Str(s.GeomDesig[p]);
}

// Whether `item` names one of the model's `count` items held in table a: a
// label inside the table but beyond the count names nothing of this model.
template <class T>
bool Within(const common::Array1<T>& a, long item, long count)
{
    // Both upper limits are needed: the table may be longer than the model's count, and the count
    // alone would not keep the index inside the table.
    return item >= 1 && item <= a.Hi() && item <= count;
}

// The last group whose colour a set file holds: groups from 1 to
// MaxNamedSets, below 1000, get a colour line. A colour line for any other
// group would not be written back, so it is not read either.
int LastColouredGroup(const model::ModelStore& s)
{
    // The smallest limit rules: with MaxNamedSets 2000 and a colour table up to 1500 the answer is
    // 999, with MaxNamedSets 50 it is 50. ReadSet and WriteSet both use it, which keeps what is
    // read equal to what can be written back.
    return std::min({int(s.MaxNamedSets), 999, s.GroupColour.Hi()});
}

// A save the user declined at its question: nothing is written, and nothing
// more is said.
struct SaveDeclined {};

// What a set file holds, in a few words ("12 lines"); throws
// common::FileError when it cannot be read.
std::string LinesText(const std::string& path)
{
    common::TextReader in(path);
    // The title line is read past, and blank lines are not counted, so the number is that of the
    // entries a save would replace.
    in.ReadLine();
    int lines = 0;
    while (const std::optional<std::string> line = in.ReadLine()) {
        lines += common::Trim(*line).empty() ? 0 : 1;
    }
    return std::to_string(lines) + (lines == 1 ? " line" : " lines");
}

// Applies the file to the store line by line, so entries before a skipped line are already in
// force when the next one is judged. A line that cannot be used is only counted; it neither stops
// the read nor undoes anything.
bool ReadSet(GroupSetContext& c)
{
    model::ModelStore& s = c.store;
    const std::string path = SetFile(s.ModelPath, c.CurGroupSet);
    if (!common::FileExistsNoCase(path)) {
        c.prompter.Message("Group DOES not Exist", kGroupsTitle, common::Icon::None);
        return false;
    }
    // The optional lets the opening alone sit in the try block while the reader lives on for the
    // loop below.
    std::optional<common::TextReader> in;
    try {
        in.emplace(path);
    } catch (const common::FileError& e) {
        // The file exists but could not be opened, so the groups in force do not contain it. The
        // note makes a later save of this set ask first, and returning here leaves title, view and
        // groups as they were.
        s.RefusedReads.Note(path, e.what());
        c.prompter.Message(e.what(), kGroupsTitle, common::Icon::Exclamation);
        return false;
    }
    // An empty file gives an empty title and no entries, and still counts as read.
    c.CurGroupSetTitle = in->ReadLine().value_or("");
    int skipped = 0;
    while (const std::optional<std::string> line = in->ReadLine()) {
        if (common::Trim(*line).empty()) {
            continue;
        }
        // A line repeated for the same item is simply applied again, so the last one in the file
        // holds.
        const std::optional<std::array<long, 3>> v = ParseGroupLine(*line);
        if (!v) {
            ++skipped;
            continue;
        }
        const auto [kind, item, value] = *v;
        const bool colour = kind == kGroupElementColour || kind == kGroupColourLine;
        // A kind of no meaning here, or item 0, names nothing the groups hold.
        if (kind < kGroupElement || kind > kGroupColourLine || item == 0 ||
            (colour ? (value < 0 || value > 255) : (value < 0 || value > 32767))) {
            // The value limits are those of the arrays written below, a byte for colours and a
            // 16-bit integer for groups. Without them the casts would wrap: a colour of 300 would
            // be stored as 44 and a group of 40000 as -25536.
            ++skipped;
            continue;
        }
        // An element, node or couple is announced before its value changes,
        // so that the read can be journalled.
        const auto put = [&c, item = int(item)](auto& array, auto v, int owner) {
            // The call must come before the assignment, since the caller journals the value the
            // item still has. The owner for a colour is the element kind, because an element's
            // group and colour belong to one item.
            if (array[item] != v && c.BeforeItemChange) {
                c.BeforeItemChange(owner, item);
            }
            array[item] = v;
            return true;
        };
        // The lambda runs at once and gives one answer for all kinds. In each case the range test
        // stands left of the &&, so put never indexes an array with an item that failed it. The
        // three numbers are copied in under their own names because C++17 does not let a lambda
        // capture structured bindings.
        const bool stored = [&, kind = kind, item = item, value = value] {
            switch (kind) {
                case kGroupElement:
                    return Within(s.ElemGroup, item, s.ElementCount) &&
                           put(s.ElemGroup, std::int16_t(value), kGroupElement);
                case kGroupNode:
                    return Within(s.NodeGroup, item, s.NodeCount) &&
                           put(s.NodeGroup, std::int16_t(value), kGroupNode);
                case kGroupCouple:
                    return Within(s.CoupleGroup, item, s.CoupleCount) &&
                           put(s.CoupleGroup, std::int16_t(value), kGroupCouple);
                case kGroupElementColour:
                    return Within(s.ElemColour, item, s.ElementCount) &&
                           put(s.ElemColour, std::uint8_t(value), kGroupElement);
                default:
                    // A group's colour belongs to no element, node or couple, so it is stored
                    // without an announcement. The comma expression only turns the assignment into
                    // true.
                    return item >= 1 && item <= LastColouredGroup(s) &&
                           (s.GroupColour[int(item)] = std::uint8_t(value), true);
            }
        }();
        if (!stored) {
            ++skipped;
        }
    }
    if (skipped > 0) {
        // The lines skipped are no part of the groups in force: a save of
        // this set asks before it writes the set without them.
        const std::string said =
            in->Path().string() + ": " + std::to_string(skipped) + (skipped == 1 ? " line" : " lines") +
            " naming no item of this model, of a kind outside 1 to 5, with a negative group, "
            "with a colour outside 0 to 255 or colouring a group outside 1 to " +
            std::to_string(LastColouredGroup(s)) + " skipped";
        s.RefusedReads.Note(path, said, common::Held::AllButNamed);
        c.prompter.Message(said, kGroupsTitle, common::Icon::Exclamation);
    } else {
        // A read that used every line withdraws a note left by an earlier read of this file, as
        // the groups in force now include all it holds.
        s.RefusedReads.Forget(path);
    }
    // Reached only when the file was opened and read through, so a failed load leaves both the
    // view's set and the typed descriptions alone.
    c.ViewGroupSet = c.CurGroupSet;
    // Descriptions typed for the groups in force before do not describe these.
    if (c.Loads != nullptr) {
        c.Loads->TypedGroupDescriptions.clear();
    }
    return true;
}

// Saves the groups in force as set CurGroupSet. Any failure leaves by an exception, which
// GroupSetFile turns into a message; SaveDeclined is the one that stays silent.
void WriteSet(GroupSetContext& c)
{
    model::ModelStore& s = c.store;
    const int max = s.MaxNamedSets;
    const std::string path = SetFile(s.ModelPath, c.CurGroupSet);
    const std::string desc = DescFile(s.ModelPath, c.CurGroupSet);
    // The set, its descriptions, the backup of the set before and the index
    // that lists the set are one commit of the model's staged commit: a save
    // killed on the way never pairs descriptions of one save with the set of
    // another, nor a set with the index entry of another.
    if (!common::AgreedToWriteOver(s.RefusedReads, c.prompter, path, "the groups in force", "Save Group SET",
                                   [&path] { return LinesText(path); })) {
        // The question is put before the lock is taken and before anything is staged, so a refusal
        // has nothing to undo.
        throw SaveDeclined();
    }
    // Declared before the stage, so that it is destroyed after it: the lock covers recovery,
    // staging and commit to the very end.
    const model::ModelWriteLock writing(s.ModelPath);
    // A commit a killed program left (a run's filing of results) is finished
    // first: this commit's journal would otherwise take the place of its own.
    if (const std::string done = model::RecoveryText(model::RecoverCommit(s.ModelPath), s.ModelPath);
        !done.empty()) {
        c.prompter.Message(done, "Save Group SET");
    }
    model::SaveStage stage;
    // The journal must be set before the commit, as it is what lets RecoverCommit finish a commit
    // that was cut short.
    stage.SetJournal(common::ModelFile(s.ModelPath, model::kCommitJournalExt));
    stage.AfterMove = c.AfterCommitMove;
    const std::filesystem::path stagedDesc = stage.Stage(desc);
    std::optional<std::filesystem::path> descFrom = common::FindFileNoCase(desc);
    // When the view shows another set, its descriptions belong to the groups being saved and take
    // precedence over those of the set written over. If that set has no description file, the
    // target's own is used; if neither exists, a new one is made.
    if (c.ViewGroupSet != c.CurGroupSet && c.ViewGroupSet >= 0) {
        if (const auto viewDesc = common::FindFileNoCase(DescFile(s.ModelPath, c.ViewGroupSet))) {
            descFrom = viewDesc;
        }
    }
    if (descFrom) {
        common::CopyFileReplace(*descFrom, stagedDesc);
    } else {
        CreateFreeDescriptions(stagedDesc, max);
    }
    if (c.Loads != nullptr) {
        // Typed texts go over the copied ones, and before the file is read for the automatic
        // descriptions, which would otherwise be working from records without them.
        WriteTypedGroupDescriptionsTo(*c.Loads, stagedDesc);
    }
    // The first save of a set has no file to back up, so no backup is staged then.
    if (common::FileExistsNoCase(path)) {
        common::CopyFileReplace(common::ResolveNoCase(path),
                                stage.Stage(BackupFile(s.ModelPath, c.CurGroupSet)));
    }
    Descriptions descriptions(stagedDesc, max);
    // The set is written under its staged name, so the file in place stays readable until the
    // stage commits.
    common::TextWriter out(stage.Stage(path));
    out.Line(c.CurGroupSetTitle);
    for (int e = 1; e <= s.ElementCount; ++e) {
        // A deleted element keeps neither group nor colour; any other keeps
        // its colour whatever its group.
        if (s.ElemNode1[e] == 0 && s.ElemNode2[e] == 0 && s.ElemType[e] < 30) {
            // The group is cleared in the store itself, not just left out of the file. An element
            // of type 30 or above counts as present even with both nodes 0.
            s.ElemGroup[e] = 0;
            continue;
        }
        const int g = s.ElemGroup[e];
        if (g != 0) {
            out.Line(GroupLine(kGroupElement, e, g));
        }
        if (s.ElemColour[e] != 0) {
            out.Line(GroupLine(kGroupElementColour, e, s.ElemColour[e]));
        }
        if (g != 0) {
            // Elements come first, then couples, then nodes, and the first item met names the
            // group. If group 5 holds element 3 and node 7, it gets the element's text and the
            // node's call finds the record taken.
            descriptions.DescribeWhenFree(g, [&] { return ElementGroupDescription(c, e, g); });
        }
    }
    for (int k = 1; k <= s.CoupleCount; ++k) {
        if (s.CoupleNode1[k] == 0 && s.CoupleNode2[k] == 0) {
            // As with elements, a couple with neither node loses its group in the store too; the
            // zero then makes the test below skip it.
            s.CoupleGroup[k] = 0;
        }
        const int g = s.CoupleGroup[k];
        if (g == 0) {
            continue;
        }
        out.Line(GroupLine(kGroupCouple, k, g));
        descriptions.DescribeWhenFree(g, [g] { return "SC-Group" + common::Str(std::int32_t(g)); });
    }
    for (int g = 1; g <= LastColouredGroup(s); ++g) {
        if (s.GroupColour[g] != 0) {
            out.Line(GroupLine(kGroupColourLine, g, s.GroupColour[g]));
        }
    }
    for (int n = 1; n <= s.NodeCount; ++n) {
        const int g = s.NodeGroup[n];
        if (g == 0) {
            continue;
        }
        out.Line(GroupLine(kGroupNode, n, g));
        descriptions.DescribeWhenFree(g, [g] { return "Group" + common::Str(std::int32_t(g)); });
    }
    // This finishes only the staged text. The set takes its real place with the stage's commit,
    // after the index is staged as well.
    out.Commit();
    const std::filesystem::path stagedIndex = stage.Stage(common::ModelFile(s.ModelPath, kGroupSetIndex));
    if (const auto index = common::FindFileNoCase(common::ModelFile(s.ModelPath, kGroupSetIndex))) {
        // The record is written into a full copy of the index, so the entries of the other sets
        // survive when the staged file replaces it.
        common::CopyFileReplace(*index, stagedIndex);
    }
    WriteNamedSetRecord(stagedIndex, c.CurGroupSet, c.CurNamedSet);
    stage.Commit();
    // The note is dropped only after the commit has succeeded; if anything before throws, it stays
    // and the next attempt asks again.
    s.RefusedReads.Forget(path);
}

void DeleteSet(GroupSetContext& c)
{
    // The set, its descriptions and its index record go in one commit, as
    // they are written: a deletion killed on the way leaves the set listed
    // with its files or gone with them.
    const std::string& modelPath = c.store.ModelPath;
    const model::ModelWriteLock writing(modelPath);
    if (const std::string done = model::RecoveryText(model::RecoverCommit(modelPath), modelPath);
        !done.empty()) {
        c.prompter.Message(done, "Delete Group SET");
    }
    model::SaveStage stage;
    stage.SetJournal(common::ModelFile(modelPath, model::kCommitJournalExt));
    stage.AfterMove = c.AfterCommitMove;
    const std::filesystem::path stagedIndex = stage.Stage(common::ModelFile(modelPath, kGroupSetIndex));
    if (const auto index = common::FindFileNoCase(common::ModelFile(modelPath, kGroupSetIndex))) {
        // The index is copied whole and then changed in one record, so the other sets stay listed.
        common::CopyFileReplace(*index, stagedIndex);
    }
    WriteNamedSetRecord(stagedIndex, c.CurGroupSet, c.CurNamedSet);
    // The files are only marked for deletion here and go with the commit, together with the index
    // change.
    stage.Delete(SetFile(modelPath, c.CurGroupSet));
    stage.Delete(DescFile(modelPath, c.CurGroupSet));
    stage.Commit();
}

// Calls `each` with every set 1..MaxNamedSets flagged in use; the texts of the
// sets it throws for (and of an index that cannot be read) are returned.
std::vector<std::string> ForEachSavedSet(const model::ModelStore& s, const std::function<void(int set)>& each)
{
    std::vector<std::string> problems;
    std::vector<NamedSetRecord> index;
    try {
        index = ReadNamedSetIndex(s.ModelPath, kGroupSetIndex, int(s.MaxNamedSets) + 1);
    } catch (const common::FileError& e) {
        problems.push_back(e.what());
        // Without the index it is not known which sets are in use, so none is visited and this
        // text is the only one returned.
        return problems;
    }
    // Slot 0 of the index is no set. The second test covers an index holding fewer records than
    // MaxNamedSets asks for.
    for (int set = 1; set <= s.MaxNamedSets && set < int(index.size()); ++set) {
        if (!index[std::size_t(set)].InUse()) {
            continue;
        }
        try {
            each(set);
        } catch (const std::exception& e) {
            // Each set is caught on its own, so one bad file does not keep the sets after it from
            // being handled.
            problems.push_back(e.what());
        }
    }
    return problems;
}

}  // namespace

std::optional<std::array<long, 3>> ParseGroupLine(std::string_view line)
{
    std::array<long, 3> v{};
    std::size_t pos = 0;
    auto separator = [&line](std::size_t i) { return line[i] == ' ' || line[i] == ',' || line[i] == '\t'; };
    for (long& x : v) {
        // Runs of separators count as one, so "1,,12 3" gives 1, 12 and 3.
        while (pos < line.size() && separator(pos)) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < line.size() && !separator(pos)) {
            ++pos;
        }
        const std::string item(line.substr(start, pos - start));
        std::size_t used = 0;
        try {
            // An empty item, which is what a line of fewer than three numbers leads to, makes stol
            // throw, as does a number too large for a long. Both end as nullopt.
            x = std::stol(item, &used);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        // stol stops at the first character it cannot use, so "12x" would pass as 12 without this
        // test: 2 characters used out of 3.
        if (used != item.size()) {
            return std::nullopt;
        }
    }
    while (pos < line.size() && separator(pos)) {
        ++pos;
    }
    // Separators may trail, as in the number form, but a fourth item makes the line invalid.
    if (pos != line.size()) {
        return std::nullopt;
    }
    return v;
}

std::string GroupLine(int kind, int item, int value)
{
    return common::PrintLine().Integer(kind).Integer(item).Integer(value).Str();
}

// Turns the outcome of each mode into a bool, so exceptions from a save or deletion end here.
bool GroupSetFile(GroupSetContext& c, int mode)
{
    if (mode == 0) {
        return ReadSet(c);
    }
    if (mode != 1 && mode != 2) {
        return false;
    }
    try {
        if (mode == 1) {
            WriteSet(c);
        } else {
            DeleteSet(c);
        }
    } catch (const SaveDeclined&) {
        return false;
    } catch (const std::exception& e) {
        c.prompter.Message(e.what(), kGroupsTitle, common::Icon::Exclamation);
        return false;
    }
    return true;
}

bool GroupSetFileExists(const std::string& modelPath, int set)
{
    return common::FileExistsNoCase(SetFile(modelPath, set));
}

bool GroupsDifferFromSet(const model::ModelStore& s, int set)
{
    const int elements = std::min<int>(s.ElementCount, s.ElemGroup.Hi());
    const int nodes = std::min<int>(s.NodeCount, s.NodeGroup.Hi());
    const int couples = std::min<int>(s.CoupleCount, s.CoupleGroup.Hi());
    // Index 0 stays unused so that labels serve as indexes. The zeros stand for items the file
    // does not name, and for all of them when there is no file to read.
    std::vector<std::int16_t> elem(std::size_t(std::max(elements, 0) + 1), 0);
    std::vector<std::int16_t> node(std::size_t(std::max(nodes, 0) + 1), 0);
    std::vector<std::int16_t> couple(std::size_t(std::max(couples, 0) + 1), 0);
    if (set >= 1 && GroupSetFileExists(s.ModelPath, set)) {
        try {
            common::TextReader in(SetFile(s.ModelPath, set));
            in.ReadLine();
            while (const std::optional<std::string> line = in.ReadLine()) {
                const std::optional<std::array<long, 3>> v = ParseGroupLine(*line);
                if (!v) {
                    continue;
                }
                const auto [kind, item, value] = *v;
                // Colour lines lead to no array and are passed over, so a change of colour alone
                // does not count as a difference.
                std::vector<std::int16_t>* to = kind == kGroupElement  ? &elem
                                                : kind == kGroupNode   ? &node
                                                : kind == kGroupCouple ? &couple
                                                                       : nullptr;
                // The same limits as in ReadSet, so a line that a load would skip does not affect
                // the comparison either; later lines replace earlier ones here too.
                if (to != nullptr && item >= 1 && item < long(to->size()) && value >= 0 && value <= 32767) {
                    (*to)[std::size_t(item)] = std::int16_t(value);
                }
            }
        } catch (const common::FileError&) {
            return true;
        }
    }
    for (int e = 1; e <= elements; ++e) {
        if (s.ElemGroup[e] != elem[std::size_t(e)]) {
            return true;
        }
    }
    for (int n = 1; n <= nodes; ++n) {
        if (s.NodeGroup[n] != node[std::size_t(n)]) {
            return true;
        }
    }
    for (int k = 1; k <= couples; ++k) {
        if (s.CoupleGroup[k] != couple[std::size_t(k)]) {
            return true;
        }
    }
    return false;
}

namespace {

// Whether `passOver` leaves the set file at `path` as it is.
bool PassedOver(const std::string& path, const std::function<bool(const std::filesystem::path&)>& passOver)
{
    // An empty function passes nothing over. A missing file is not passed over either: it goes on
    // to be opened, and the failure is reported through ForEachSavedSet.
    return passOver && common::FileExistsNoCase(path) && passOver(common::ResolveNoCase(path));
}

// The value of the first line of `kind` for `item` in a set file opened at
// its start.
std::optional<long> FirstGroup(common::TextReader& in, int kind, int item)
{
    // The title is read past first, since a title such as "1 2 3" would otherwise parse as an
    // entry.
    in.ReadLine();
    while (const std::optional<std::string> line = in.ReadLine()) {
        const std::optional<std::array<long, 3>> v = ParseGroupLine(*line);
        if (v && (*v)[0] == kind && (*v)[1] == item) {
            return (*v)[2];
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::pair<int, int>> ItemGroups(const model::ModelStore& s, int item, int kind,
                                            const std::function<bool(const std::filesystem::path&)>& passOver,
                                            std::vector<std::string>* problems)
{
    // One pair per set that names the item, in ascending set order. With node 12 in group 3 of set
    // 1 and in group 7 of set 4, the result is (1, 3) and (4, 7).
    std::vector<std::pair<int, int>> groups;
    std::vector<std::string> failed = ForEachSavedSet(s, [&](int set) {
        const std::string path = SetFile(s.ModelPath, set);
        if (PassedOver(path, passOver)) {
            return;
        }
        common::TextReader in(path);
        if (const std::optional<long> value = FirstGroup(in, kind, item)) {
            groups.emplace_back(set, int(*value));
        }
    });
    if (problems != nullptr) {
        problems->insert(problems->end(), failed.begin(), failed.end());
    }
    return groups;
}

std::vector<std::string> FindItemGroupSet(const model::ModelStore& s,
                                          const std::vector<std::pair<int, int>>& groups, int kind,
                                          int newItem,
                                          const std::function<bool(const std::filesystem::path&)>& passOver)
{
    return ForEachSavedSet(s, [&](int set) {
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [set](const std::pair<int, int>& g) { return g.first == set; });
        const std::string path = SetFile(s.ModelPath, set);
        // A set without a pair did not name the original item, so its file is not even opened.
        if (group == groups.end() || PassedOver(path, passOver)) {
            return;
        }
        common::TextReader in(path);
        // A line already there for newItem wins, which also makes a second call with the same
        // arguments append nothing.
        if (FirstGroup(in, kind, newItem)) {
            return;
        }
        // The reader's own path is used, as it is the name the file was opened under whatever the
        // letter case. Appending leaves the lines before untouched.
        common::TextWriter out(in.Path(), common::TextWriter::Mode::Append);
        out.Line(GroupLine(kind, newItem, group->second));
        out.Commit();
    });
}

std::vector<std::string> FindItemGroupSet(const model::ModelStore& s, int item, int kind, int newItem,
                                          const std::function<bool(const std::filesystem::path&)>& passOver)
{
    std::vector<std::string> problems;
    // A set that fails in this first pass gets no pair, so the second pass skips it and does not
    // report it twice; an unreadable index can be reported by both.
    const std::vector<std::pair<int, int>> groups = ItemGroups(s, item, kind, passOver, &problems);
    std::vector<std::string> more = FindItemGroupSet(s, groups, kind, newItem, passOver);
    problems.insert(problems.end(), more.begin(), more.end());
    return problems;
}

std::string GroupEntryWords(long kind, long item, long value)
{
    const std::string i = std::to_string(item), v = std::to_string(value);
    // Kinds 2, 3 and 4 have their own wording and the rest reads as an element's group.
    // RenumberGroupFiles passes only kinds 1 to 4, as a group colour line is never dropped.
    switch (kind) {
        case kGroupNode:
            return "node " + i + " in group " + v;
        case kGroupCouple:
            return "couple " + i + " in group " + v;
        case kGroupElementColour:
            return "colour " + v + " of element " + i;
        default:
            return "element " + i + " in group " + v;
    }
}

std::string GroupEntryText(const std::string& file, long kind, long item, long value)
{
    return file + ": " + GroupEntryWords(kind, item, value);
}

std::vector<std::string> RenumberGroupFiles(
    const model::ModelStore& s, int kind, const common::Array1<std::int16_t>& map,
    const std::function<bool(const std::filesystem::path&)>& alreadyCurrent,
    std::vector<std::string>* leftAlone, std::vector<std::string>* dropped)
{
    // Checked before any file is touched, so a wrong kind throws to the caller instead of being
    // gathered among the returned texts.
    if (kind != kGroupElement && kind != kGroupNode && kind != kGroupCouple) {
        throw std::invalid_argument("Group renumbering kind " + std::to_string(kind) + " is not 1, 2 or 3");
    }
    // All sets share this one copy name, which works because they are rewritten one after another.
    const std::string copy = common::ModelFile(s.ModelPath, kRenumberCopy);
    return ForEachSavedSet(s, [&](int set) {
        const std::string path = SetFile(s.ModelPath, set);
        if (!common::FileExistsNoCase(path)) {
            // A set listed in the index but without a file has nothing to renumber and is not
            // reported as a problem.
            return;
        }
        const std::filesystem::path found = common::ResolveNoCase(path);
        if (alreadyCurrent && alreadyCurrent(found)) {
            if (leftAlone != nullptr) {
                leftAlone->push_back(found.string());
            }
            return;
        }
        common::CopyFileReplace(found, copy);
        struct RemoveCopy {
            const std::string& file;
            ~RemoveCopy()
            {
                // A destructor must not let an exception out, least of all while another one is
                // unwinding.
                try {
                    common::DeleteFileExact(file);
                } catch (const common::FileError&) {
                    // a copy left behind is replaced by the next set
                }
            }
        } removeCopy{copy};
        // Declared after removeCopy, so the reader is destroyed first and the copy is closed by
        // the time it is deleted.
        common::TextReader in(copy);
        common::TextWriter out(found);
        out.Line(in.ReadLine().value_or(""));
        while (const std::optional<std::string> line = in.ReadLine()) {
            if (common::Trim(*line).empty()) {
                out.Line(*line);
                continue;
            }
            std::optional<std::array<long, 3>> v = ParseGroupLine(*line);
            if (!v) {
                // Loading skips such a line, but a rewrite stops at it: the writer is never
                // committed, and the set stays as it was with the line still in it.
                throw common::FormatError(found.string() + ": line " + std::to_string(in.LineNumber()) +
                                          " is not a group line");
            }
            // With kind 1 the colour lines are mapped as well. Lines of other kinds fall through
            // and are only rewritten in the new form.
            const bool follows = (*v)[0] == kind || (kind == kGroupElement && (*v)[0] == kGroupElementColour);
            long& item = (*v)[1];
            if (follows && item >= 0 && item <= map.Hi()) {
                // An entry of an item the map takes away goes with it: kept as
                // a line on item 0 it would still be counted in the set.
                if (item > 0 && map[int(item)] == 0) {
                    if (dropped != nullptr) {
                        // The entry is recorded with its old number, since it has no new one.
                        dropped->push_back(GroupEntryText(found.filename().string(), (*v)[0], item, (*v)[2]));
                    }
                    continue;
                }
                // If the map turns 5 into 4 and 6 into 0 and ends at 10, the line "1 5 2" becomes
                // 1 4 2, a line on item 6 is dropped and one on item 12 keeps its number.
                item = map[int(item)];
            }
            out.Line(common::PrintLine()
                         .Integer(std::int32_t((*v)[0]))
                         .Zone()
                         .Integer(std::int32_t(item))
                         .Zone()
                         .Integer(std::int32_t((*v)[2]))
                         .Str());
        }
        // Reached only when every line was parsed, so a set is replaced as a whole or not at all.
        out.Commit();
    });
}

}  // namespace loads
