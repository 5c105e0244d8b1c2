/*
 * Drives one selection dialog that lists, retrieves, saves, merges and deletes numbered items of a
 * model: load cases, combinations, group sets, results and views. DialogMode picks a row of a mode
 * table; ListSelection fills the dialog from that row, then SelectionOk or SelectionDelete checks
 * the number typed and carries the request out. Numbers, titles and index records travel to the
 * file routines through the shared store, session and environment rather than as arguments, so
 * they are set before each call and, in several modes, put back when the call is declined or
 * refused. Group descriptions are typed into the session first and reach their file in a separate
 * step.
 */
#include "app/loads/case_selection.h"

#include <algorithm>
#include <exception>

#include "app/loads/combinations.h"
#include "app/loads/group_sets.h"
#include "app/loads/load_case_file.h"
#include "app/loads/load_interpreter.h"
#include "app/loads/load_totals.h"
#include "app/model/files/named_sets.h"
#include "app/model/save/model_save.h"
#include "app/model/save/save_stage.h"
#include "app/model/store/model_store.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "common/records.h"
#include "common/refused_files.h"
#include "common/text.h"

namespace loads {

namespace {

// The combination or SET in hand as it stood, put back when it goes out of
// scope unless released: a read refused or a save declined leaves it.
class KeptCombination {
public:
    // The three values are copied here, so the guard must be built before the first of them is
    // overwritten; built later, it would put the new value back.
    explicit KeptCombination(LoadSession& ses)
        : ses_(ses), comb_(ses.CurComb), title_(ses.CurCombTitle), record_(ses.CurNamedSet)
    {
    }
    // A copy would put the old values back a second time when it went out of scope, perhaps over a
    // change made since.
    KeptCombination(const KeptCombination&) = delete;
    KeptCombination& operator=(const KeptCombination&) = delete;
    ~KeptCombination()
    {
        // This runs on an early return and when an exception unwinds as well, so a caller needs no
        // restoring code of its own on its failure paths.
        if (!released_) {
            ses_.CurComb = comb_;
            ses_.CurCombTitle = title_;
            ses_.CurNamedSet = record_;
        }
    }
    // Const, with a mutable flag behind it, because the guards are declared as const locals.
    void Release() const { released_ = true; }

private:
    LoadSession& ses_;
    std::string comb_, title_;
    NamedSetRecord record_;
    mutable bool released_ = false;
};

// What the dialog shows and allows in one mode. A row's place in kModes is its mode number, so
// rows can't be reordered or inserted without changing the mode numbers tested in the switches
// below.
struct ModeRow {
    const char* caption;
    const char* index;  // nullptr: the group description file
    bool anyFlag;       // flag 1 tested (and CurResults set to 1 first) instead of CurResults
    bool okEnabled, deleteEnabled, deleteVisible;
    bool alwaysFound;  // stays open with an empty list
    const char* what;  // the kind named in a refusal
};

// Modes 0..15.
constexpr ModeRow kModes[] = {
    {"Retrieve Group SET", kGroupSetIndex, true, true, true, true, false, "Group SET"},
    {"Save Group SET", kGroupSetIndex, false, true, true, true, true, "Group SET"},
    {"Retrieve Load Case", kLoadCaseIndex, false, true, false, true, true, "Load case"},
    {"Save Load Case", kLoadCaseIndex, false, true, false, true, true, "Load case"},
    {"Delete Load Case", kLoadCaseIndex, false, false, true, true, false, "Load case"},
    {"Edit/Delete Load Case Combination", kCombinationIndex, false, true, true, true, false, "Combination"},
    {"Save Load Case Combination", kCombinationIndex, false, true, false, true, true, "Combination"},
    {"Select Load Case (Raw Data) Results", kLoadCaseIndex, false, true, false, true, false, "Load case"},
    {"Retrieve Processed Results", kResultsIndex, false, true, false, false, false, "Results"},
    {"Retrieve Results SET", kResultSetIndex, false, true, true, true, false, "Results SET"},
    {"Save Results SET", kResultSetIndex, false, true, false, true, true, "Results SET"},
    {"Merge Load Cases by Comb - Select Comb", kCombinationIndex, false, true, false, true, false,
     "Combination"},
    {"Retrieve VIEW", kSavedViewIndex, true, true, true, true, false, "View"},
    {"Save VIEW", kSavedViewIndex, false, true, true, true, true, "View"},
    {"Group Descriptions for Group SET ", nullptr, false, true, true, true, true, "Group"},
    {"Retrieve Processed Results", kResultsIndex, false, true, false, false, false, "Results"},
};

// Gives nullptr for a number outside the table, such as the -1 that ListSelection leaves when
// there is nothing to choose; OK then closes without acting and Delete does nothing.
const ModeRow* RowOf(std::int16_t mode)
{
    return mode >= 0 && mode <= 15 ? &kModes[mode] : nullptr;
}

std::string Trimmed(const std::string& s)
{
    return common::Trim(s);
}

std::string LeftTrimmed(const std::string& s)
{
    return common::LTrim(s);
}

// "Now" as an index record holds it: the date and time text, cut at 20.
std::string NowText(const LoadSession& session)
{
    std::string t = DateTimeText(LocalNow(session));
    if (t.size() > kNamedSetDateTimeLength) {
        t.resize(kNamedSetDateTimeLength);
    }
    return t;
}

std::string GroupDescPath(const std::string& modelPath, int groupSet)
{
    return common::CaseFile(modelPath, ".BG", groupSet);
}

// The number of a box's text for the mode, or a refusal with a message.
// The modes that write a load case or a combination: these start at 1, since
// the preparation runs no case 0.
bool WritesCase(std::int16_t mode)
{
    // Saving a results SET (mode 10) is not among these, so number 0 stays within its limits. The
    // listing uses the same test to decide whether to propose a free number.
    return mode == 3 || mode == 6;
}

// The lower limit comes from env.DialogMode and not from the row: mode 3 passes 1, mode 10 passes
// 0. The user has already been told when this returns nullopt, so callers just keep the dialog
// open.
std::optional<std::int16_t> CheckedNumber(SelectionEnv& env, const ModeRow& row, const std::string& text)
{
    const int max = env.ctx.store.MaxNamedSets;
    const int low = WritesCase(env.DialogMode) ? 1 : 0;
    auto n = ItemNumberFromText(text, max, low);
    if (!n) {
        env.ctx.prompter.Message(BadItemNumberText(row.what, text, max, low), "Select",
                                 common::Icon::Exclamation);
    }
    return n;
}

// The lowest number from 1 that the index does not hold in use: what a save
// proposes when the case or combination in hand has no number yet.
int NextFreeNumber(const std::string& modelPath, const char* index, int maxNumber)
{
    std::vector<NamedSetRecord> recs;
    try {
        // Record n of the result belongs to number n, with 0 included, so reaching maxNumber takes
        // maxNumber + 1 records.
        recs = ReadNamedSetIndex(modelPath, index, maxNumber + 1);
    } catch (const std::exception&) {
        return 1;  // an index that cannot be read holds nothing to skip
    }
    for (int n = 1; n <= maxNumber; ++n) {
        // A number past the end of the records counts as free. With 1, 2 and 4 in use the answer
        // is 3; with 1 and 2 in use and no further record it is also 3.
        if (std::size_t(n) >= recs.size() || !recs[std::size_t(n)].InUse()) {
            return n;
        }
    }
    // With every number taken the highest is returned although it is in use, so a caller can't
    // take the result as proof of a free number.
    return maxNumber;
}

void Report(SelectionEnv& env, const std::exception& e)
{
    env.ctx.prompter.Message(e.what(), "Select", common::Icon::Exclamation);
}

// Up to four items joined as "a, b and c" ("a, b, c, d, ..." past four).
std::string Named(const std::vector<std::string>& items)
{
    constexpr std::size_t kNamed = 4;
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < kNamed; ++i) {
        // " and " goes before the last item of the whole list only. Three items give "a, b and c";
        // with five the loop ends at the fourth, which is not the last, so the commas run on into
        // ", ...".
        out += (i == 0 ? "" : (i + 1 == items.size() ? " and " : ", ")) + items[i];
    }
    return items.size() > kNamed ? out + ", ..." : out;
}

// Why no processed results can be chosen, from what the model folder holds:
// processed results files that the index does not list; solved cases (their
// result file <model>.R<case>) without processed results, which nothing here
// makes, and how their solver results are read; or no case solved at all.
std::string NoProcessedResultsText(const std::string& modelPath, int maxCase,
                                   const std::string& programFolder)
{
    // Without a program folder the bare command name is shown, which leaves it to the shell's
    // search path to find it.
    const std::string rdump = programFolder.empty() ? "rdump" : programFolder + "/rdump";
    std::vector<int> solved, unlisted;
    for (int n = 0; n <= maxCase; ++n) {
        const bool processed = common::FileExistsNoCase(common::CaseFile(modelPath, ".F", n));
        // A case that has a processed file is put under unlisted even when its solver result is
        // there too, so no case is named in both paragraphs. The index is not read here:
        // ListSelection asks for this text only after its listing came out empty.
        if (processed) {
            unlisted.push_back(n);
        } else if (common::FileExistsNoCase(common::CaseFile(modelPath, ".R", n))) {
            solved.push_back(n);
        }
    }
    const auto files = [&](const std::vector<int>& cases, const char* ext) {
        std::vector<std::string> names;
        for (int n : cases) {
            names.push_back(common::CaseFile(modelPath, ext, n));
        }
        return Named(names);
    };
    const auto numbers = [](const std::vector<int>& cases) {
        std::vector<std::string> names;
        for (int n : cases) {
            names.push_back(std::to_string(n));
        }
        return Named(names);
    };
    if (solved.empty() && unlisted.empty()) {
        return "No case of this model has been solved yet: run the analysis first.";
    }
    std::string text;
    if (!unlisted.empty()) {
        const bool one = unlisted.size() == 1;
        text = std::string(one ? "The processed results file " : "The processed results files ") +
               files(unlisted, ".F") +
               (one ? " is there, but its case is" : " are there, but their cases are") +
               " not listed in the results index " + common::ModelFile(modelPath, kResultsIndex) + ".";
    }
    // With cases 2 and 5 solved, the text names both files, says that the results of cases 2 and 5
    // are read one case at a time, and ends with the command for the first: rdump, the model path,
    // then "2 for case 2". With one case solved the closing words are left out.
    if (!solved.empty()) {
        const bool one = solved.size() == 1;
        text += std::string(text.empty() ? "" : "\n") +
                (one ? "The processed results file " : "The processed results files ") + files(solved, ".F") +
                (one ? " does not exist: the post-processor that makes it"
                     : " do not exist: the post-processor that makes them") +
                " from the solver's results is not part of this installation.\nThe solver's own results of " +
                (one ? "case " : "cases ") + numbers(solved) +
                (one ? " are read with rdump: " : " are read with rdump, one case at a time: ") + rdump +
                " " + modelPath + " " + std::to_string(solved.front()) +
                (one ? "" : " for case " + std::to_string(solved.front()));
    }
    return text;
}

// Hands back present, so a caller can test for an optional hook and tell the user in one step.
// NotAvailable is itself optional; without it the request is dropped silently.
bool Available(SelectionEnv& env, bool present, const std::string& what)
{
    if (!present && env.NotAvailable) {
        env.NotAvailable(what);
    }
    return present;
}

// The case file of the case in memory is written; a failure is reported and
// the model stays marked modified.
bool WriteCaseReported(SelectionEnv& env)
{
    // The outer try also covers the second write, made inside the inner handler: a handler's own
    // exception is not caught by its sibling handlers, so without the outer level a failed
    // overwrite would leave this function as an exception.
    try {
        try {
            WriteLoadCase(env.ctx.store, env.ctx.session);
        } catch (const CaseChangedElsewhere& e) {
            // The case another window changed is written over only on Yes.
            if (!e.MayWriteOver ||
                env.ctx.prompter.Ask(e.what(), "Save Load Case", common::Buttons::YesNo,
                                     common::Icon::Exclamation, common::Answer::No) != common::Answer::Yes) {
                // Two refusals end here. When writing over is not allowed, no question was asked
                // and the reason still has to be told; after a No the user already knows, so
                // nothing more is shown.
                if (!e.MayWriteOver) {
                    Report(env, e);
                }
                return false;
            }
            WriteLoadCase(env.ctx.store, env.ctx.session, true);
        }
        return true;
    } catch (const std::exception& e) {
        Report(env, e);
        return false;
    }
}

// The totals of all loads and the totals dialog, which decides whether the
// save writes them; without either the case is saved without totals lines.
void TotalsBeforeSave(SelectionEnv& env, bool closeDialog)
{
    // A failed sum is reported but doesn't stop the save: it only skips the totals dialog, and the
    // case is then written without totals lines.
    bool totals = true;
    try {
        SumVisibleLoads(env.ctx, 0);
    } catch (const std::exception& e) {
        Report(env, e);
        totals = false;
    }
    if (closeDialog && env.CloseDialog) {
        env.CloseDialog();
    }
    if (totals && env.ShowTotals) {
        env.ShowTotals();
    } else {
        // DialogResult is the case writer's totals switch and other operations leave values in it,
        // so it has to be cleared here when no totals dialog sets it.
        env.ctx.session.DialogResult = 0;
    }
}

// Saving over another case than the one in memory asks first: the loads in
// memory would replace that case's loads. Its own number, or a number that
// holds no case, goes ahead at once.
bool ReplaceCaseAgreed(SelectionEnv& env, std::int16_t number)
{
    model::ModelStore& st = env.ctx.store;
    // A case whose read was cut short holds little of its file: the save
    // asks before it writes that over the file.
    const std::string file = common::CaseFile(st.ModelPath, ".L", number);
    // This is tested before the shortcut for the case's own number, because the case in memory may
    // be the very one whose read was cut short. The line count is handed over as a function that
    // opens the file, giving the question a size such as "1 line" or "12 lines".
    if (st.RefusedReads.Check(file) != common::RefusedFiles::State::NotRefused) {
        return common::AgreedToWriteOver(st.RefusedReads, env.ctx.prompter, file, "the load case in hand",
                                         "Save Load Case", [&file] {
                                             common::TextReader in(file);
                                             int lines = 0;
                                             while (in.ReadLine()) {
                                                 ++lines;
                                             }
                                             return std::to_string(lines) + (lines == 1 ? " line" : " lines");
                                         });
    }
    if (number == st.LoadCaseNo) {
        return true;
    }
    // Either sign is enough: a case file that the index doesn't list still holds loads that the
    // save would replace.
    const bool exists = ReadNamedSet(st.ModelPath, kLoadCaseIndex, number).InUse() ||
                        common::FileExistsNoCase(common::CaseFile(st.ModelPath, ".L", number));
    return !exists || env.ctx.prompter.Ask(kLoadCaseExists, "Save Load Case", common::Buttons::YesNo,
                                           common::Icon::Question) == common::Answer::Yes;
}

void SaveLoadCase(SelectionEnv& env, std::int16_t number, const std::string& description)
{
    model::ModelStore& st = env.ctx.store;
    LoadSession& ses = env.ctx.session;
    // The case writer is given only the store and the session, so number, text and description
    // must be in place before the write. ReplaceCaseAgreed has to be asked before this point,
    // since it compares the new number with the LoadCaseNo that is replaced here.
    st.LoadCaseText = std::to_string(number);
    st.LoadCaseNo = number;
    st.LoadDesc = description;
    env.SavedStatusText = description;
    ses.CurNamedSet.DateTime = NowText(ses);
    TotalsBeforeSave(env, true);
    WriteCaseReported(env);
}

void MergeByCombination(SelectionEnv& env, std::int16_t number)
{
    model::ModelStore& st = env.ctx.store;
    LoadSession& ses = env.ctx.session;
    {
        // The guard covers only the reading of the combination. A refused or failed read brings
        // the former one back, while after Release the chosen combination stays in hand whatever
        // happens to its cases.
        const KeptCombination kept(ses);
        ses.CurComb = std::to_string(number);
        try {
            if (!CombinationFile(env.ctx, 1)) {
                return;
            }
        } catch (const std::exception& e) {
            Report(env, e);
            return;
        }
        kept.Release();
    }
    // The merge counts its cases in DialogResult, which the case writer also
    // reads as its totals switch: the writes go without totals lines, and the
    // switch is left as it was found.
    const std::int16_t echo = ses.DialogResult;
    const std::int16_t count = ses.CombCount;
    std::vector<int> merged;
    // CombCases is counted from 1. A missing case is told and the loop goes on, so one gap in the
    // combination doesn't stop the rest from being merged.
    for (std::int16_t k = 1; k <= count; ++k) {
        ses.DialogResult = k;
        st.LoadCaseText = std::to_string(st.CombCases[k]);
        const OpenResult r = OpenLoadCase(env.ctx, 2);
        if (r == OpenResult::Missing) {
            env.ctx.prompter.Message("Load case " + st.LoadCaseText + " DOES not Exist", "Merge Loads",
                                     common::Icon::Exclamation);
        }
        if (r == OpenResult::Opened) {
            // Positions within the combination are collected, not case numbers: for cases 7 and 9
            // with 7 missing, merged holds just 2.
            merged.push_back(k);
        }
        // Under this method the case in hand is written on every pass instead of being left in
        // memory only. LoadCaseText was used for the case being read, so it is set from LoadCaseNo
        // again before the write.
        if (ses.MergeLoadsMethod == 2) {
            ses.MergeWriteMode = 1;
            st.LoadCaseText = Trimmed(std::to_string(st.LoadCaseNo));
            // Still holding the counter k, the switch would ask the writer for totals lines. The
            // next pass sets the counter anew.
            ses.DialogResult = 0;
            WriteCaseReported(env);
            ses.MergeWriteMode = 0;
        }
    }
    // Put back only after the last pass, since the loop uses the same field both as its counter
    // and as the writer's switch.
    ses.DialogResult = echo;
    ses.LoadComment = "Combination C" + ses.CurComb;
    if (env.ViewCommand) {
        env.ViewCommand(0);
    }
    // The merge stands as the user asked for it; where the cases merged
    // cannot add up to the factored sum of their own solutions, it says so.
    const std::vector<std::string> items = CombinationNotSumItems(env.ctx, merged);
    if (!items.empty()) {
        env.ctx.prompter.Message(
            NotFactoredSumMessage("Combination " + ses.CurComb + " was merged into the loads in hand", items),
            "Merge Loads", common::Icon::Exclamation);
    }
}

// The number a case or set text of the session holds ("-1" or any text that
// is no whole number: none).
double StoredNumber(const std::string& text)
{
    // A text out of the 16-bit range gives -1 as well. The listing then turns a negative number
    // into "0", or into a free number in the modes that write a case or combination.
    return common::ReadWholeField(text, -32768, 32767).value_or(-1);
}

}  // namespace

std::vector<GroupDescRecord> ReadGroupDescriptions(const std::string& modelPath, int groupSet, int count)
{
    return ReadGroupDescriptionFile(GroupDescPath(modelPath, groupSet), count);
}

std::vector<GroupDescRecord> ReadGroupDescriptionFile(const std::filesystem::path& file, int count)
{
    GroupDescRecord free;
    free.Description.assign(kNamedSetDescriptionLength, ' ');
    // The result has count entries whatever the file holds, none for a negative count. A missing
    // or shorter file leaves the remaining entries blank, so callers can index by group number
    // without asking how long the file is.
    std::vector<GroupDescRecord> out(std::size_t(std::max(count, 0)), free);
    const auto found = common::FindFileNoCase(file);
    if (!found) {
        return out;
    }
    common::RecordFile f(*found, kGroupDescRecordLength, common::OpenMode::Read);
    // Records in the file count from 1 and groups from 0: record 1 is group 0 and lands at index
    // 0.
    for (int n = 1; n <= count && n <= f.RecordCount(); ++n) {
        const auto bytes = f.Read(n);
        common::RecordReader rd(bytes);
        GroupDescRecord& r = out[std::size_t(n - 1)];
        for (auto& b : r.Flags) {
            b = rd.U8();
        }
        r.Description = rd.Text(kNamedSetDescriptionLength);
    }
    return out;
}

std::vector<GroupDescRecord> ShownGroupDescriptions(const LoadSession& session, const std::string& modelPath,
                                                    int groupSet, int count)
{
    std::vector<GroupDescRecord> out = ReadGroupDescriptions(modelPath, groupSet, count);
    for (const auto& [group, typed] : session.TypedGroupDescriptions) {
        // A typed group beyond the asked count is left out of this list only; it stays in the
        // session and is still written later.
        if (group >= 0 && group < int(out.size())) {
            out[std::size_t(group)].Flags[1] = typed.first ? 1 : 0;
            out[std::size_t(group)].Description = typed.second;
        }
    }
    return out;
}

// Keeps the entry in memory and touches no file. Typing the same group again replaces its entry,
// and a deletion is the same call with inUse false and an empty text, which becomes all blanks.
void TypeGroupDescription(LoadSession& session, int group, bool inUse, const std::string& text)
{
    std::string fixed = text;
    // Cuts a long text as well as padding a short one, so the entry already has the width of the
    // file's field.
    fixed.resize(kNamedSetDescriptionLength, ' ');
    session.TypedGroupDescriptions[group] = {inUse, fixed};
}

void WriteTypedGroupDescriptions(LoadSession& session, const std::string& modelPath, int groupSet)
{
    WriteTypedGroupDescriptionsTo(session, GroupDescPath(modelPath, groupSet));
}

void WriteTypedGroupDescriptionsTo(LoadSession& session, const std::filesystem::path& file)
{
    auto& typed = session.TypedGroupDescriptions;
    if (typed.empty()) {
        return;
    }
    // The entries run in order of group, so the last one has the highest number. With groups 2 and
    // 7 typed, count is 8 and records[7] is there to be changed.
    const int count = typed.rbegin()->first + 1;
    const std::vector<GroupDescRecord> records = ReadGroupDescriptionFile(file, count);
    for (const auto& [group, value] : typed) {
        if (group < 0) {
            continue;
        }
        // Starting from the record on file keeps its other flags; only the in-use flag and the
        // description are replaced.
        GroupDescRecord r = records[std::size_t(group)];
        r.Flags[1] = value.first ? 1 : 0;
        r.Description = value.second;
        WriteGroupDescriptionTo(file, group, r);
    }
    // Reached only when every record was written. After an exception the typed entries are still
    // there, so a later call writes them all again.
    typed.clear();
}

void WriteGroupDescription(const std::string& modelPath, int groupSet, int group, const GroupDescRecord& r)
{
    WriteGroupDescriptionTo(GroupDescPath(modelPath, groupSet), group, r);
}

void WriteGroupDescriptionTo(const std::filesystem::path& file, int group, const GroupDescRecord& r)
{
    std::vector<std::uint8_t> buf;
    common::RecordWriter w(buf);
    // The flags come first and the text after them, in the order ReadGroupDescriptionFile takes
    // them apart; the two must be changed together.
    for (std::uint8_t b : r.Flags) {
        w.U8(b);
    }
    w.Text(r.Description, kNamedSetDescriptionLength);
    common::RecordFile f(file, kGroupDescRecordLength, common::OpenMode::ReadWrite);
    // Group 0 is stored in record 1, the counterpart of the n - 1 used when reading.
    f.Write(group + 1, buf);
    f.Close();
}

std::string SelectionLine(int number, const std::string& description)
{
    std::string line = std::to_string(number);
    // The number is padded on the right to a fixed column, and one that is already wider is not
    // cut, so its digits can still be read back by SelectionLineNumber.
    if (line.size() < std::size_t(kListNumberWidth)) {
        line.append(std::size_t(kListNumberWidth) - line.size(), ' ');
    }
    return line + description;
}

int SelectionLineNumber(const std::string& line)
{
    std::size_t i = 0;
    int value = 0;
    // Stopping after five digits keeps the value at 99999 or below, so it can't overflow. "12
    // Wind" gives 12, and a line that starts with a blank or a letter gives -1.
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && i < 5) {
        value = value * 10 + (line[i] - '0');
        ++i;
    }
    return i == 0 ? -1 : value;
}

// Gathers all that the dialog shows when it opens or is refilled. It is not a pure query:
// depending on the mode it clears DialogResult, sets CurResults, replaces CurNamedSet and, with
// nothing to choose, sets DialogMode to -1.
SelectionListing ListSelection(SelectionEnv& env, const std::string& numberBox)
{
    model::ModelStore& st = env.ctx.store;
    LoadSession& ses = env.ctx.session;
    SelectionListing out;
    const std::int16_t mode = env.DialogMode;
    const ModeRow* row = RowOf(mode);
    std::string number = numberBox;
    if (row != nullptr) {
        out.validMode = true;
        out.caption = row->caption;
        out.what = row->what;
        if (mode == 14) {
            out.caption += common::Str(std::int32_t(env.CurGroupSet));
        }
        out.okEnabled = row->okEnabled;
        out.deleteEnabled = row->deleteEnabled;
        out.deleteVisible = row->deleteVisible;
        out.found = row->alwaysFound;
        if (mode != 7 && mode != 14) {
            ses.DialogResult = 0;
        }
        // Numbers run from 0 to MaxNamedSets, both included.
        const int count = int(st.MaxNamedSets) + 1;
        if (mode == 14) {
            // Typed entries are laid over the file's, so a description just added or deleted shows
            // at once although nothing has been written yet.
            const auto recs = ShownGroupDescriptions(env.ctx.session, st.ModelPath, env.CurGroupSet, count);
            for (int n = 0; n < count; ++n) {
                if (recs[std::size_t(n)].Flags[1] == 1) {
                    out.lines.push_back(SelectionLine(n, recs[std::size_t(n)].Description));
                }
            }
        } else {
            if (row->anyFlag) {
                st.view.CurResults = 1;
            }
            // This is the index of the flag an entry must have set to be listed. Modes 0, 7 and 12
            // test flag 1; the others go by CurResults, so with CurResults at 3 only entries whose
            // flag 3 is 1 appear.
            const int flag = (row->anyFlag || mode == 7) ? 1 : st.view.CurResults;
            // A missing index file lists nothing; it is written when an
            // entry is saved, never by a listing that may be cancelled.
            if (mode == 7) {
                // The cases with results are listed after a filing of
                // results killed inside its commit is finished.
                try {
                    if (const std::string done = model::FinishUnfinishedSave(st.ModelPath); !done.empty()) {
                        env.ctx.prompter.Message(done, "Select");
                    }
                } catch (const std::exception& e) {
                    env.ctx.prompter.Message(e.what(), "Select", common::Icon::Exclamation);
                }
            }
            const auto recs = ReadNamedSetIndex(st.ModelPath, row->index, count);
            for (int n = 0; n < count; ++n) {
                const NamedSetRecord& r = recs[std::size_t(n)];
                // CurResults comes from the view state, so it is checked against the size of the
                // flags before use; outside it, no entry is listed.
                if (flag < 0 || flag >= int(r.Flags.size()) || r.Flags[std::size_t(flag)] != 1) {
                    continue;
                }
                // An index entry alone is not enough in this mode: the solver's result file of the
                // case must exist too.
                if (mode == 7 && !common::FileExistsNoCase(common::CaseFile(st.ModelPath, ".R", n))) {
                    continue;
                }
                out.lines.push_back(SelectionLine(n, r.Description));
            }
            // The record buffer holds the last record read.
            if (!recs.empty()) {
                ses.CurNamedSet = recs.back();
            }
        }
        if (!out.lines.empty()) {
            out.found = true;
        }

        // Proposes the first line of the list. With the parameter true the description is set in
        // every case, to an empty text if need be; with false, as for group descriptions, a blank
        // one leaves descriptionText without a value.
        const auto firstEntry = [&](bool descriptionWhenEmpty) {
            if (out.lines.empty()) {
                number = "0";
                if (descriptionWhenEmpty) {
                    out.descriptionText = "";
                }
                return;
            }
            const std::string& first = out.lines.front();
            number = std::to_string(SelectionLineNumber(first));
            // The description is taken from the seventh character on, which fits the lines
            // SelectionLine builds only while kListNumberWidth is 6.
            const std::string desc = first.size() > 6 ? first.substr(6) : std::string();
            if (descriptionWhenEmpty || !Trimmed(desc).empty()) {
                out.descriptionText = desc;
            }
        };
        // The save modes show the set in hand: its number and its title.
        const auto own = [&](double value, const std::string& title) {
            number = common::Str(std::int32_t(value));
            // An empty title leaves descriptionText without a value, which is different from
            // setting it to an empty text; mode 3 turns the one into the other below.
            if (!title.empty()) {
                out.descriptionText = title;
            }
        };
        switch (mode) {
            case 1:
                own(env.CurGroupSet, env.CurGroupSetTitle);
                break;
            case 3:
                own(StoredNumber(st.LoadCaseText), st.LoadDesc);
                // Without a description of its own the case is saved with
                // what the user types, never with the box's placeholder.
                if (!out.descriptionText) {
                    out.descriptionText = "";
                }
                break;
            case 6:
            case 10:
                own(StoredNumber(ses.CurComb), ses.CurCombTitle);
                break;
            case 13:
                // The saved view's title comes with the saved views; the
                // number alone is known here.
                if (st.view.CurSavedView >= 0) {
                    number = std::to_string(st.view.CurSavedView);
                }
                break;
            case 14:
                firstEntry(false);
                break;
            default:
                firstEntry(true);
                break;
        }
        number = LeftTrimmed(number);
        // A number box's text that is no number stays as typed, for OK to
        // refuse naming it; a blank, 0 or a negative number is no set.
        const std::optional<double> shown = common::ReadNumberField(number);
        if (shown && *shown < 0) {
            number = "0";
        }
        // The test uses the value read before the text was changed to "0". A case text of "-1"
        // with cases 1 and 2 in use thus goes from "-1" to "0" and then to "3".
        if (WritesCase(mode) && (shown ? *shown < 1 : Trimmed(number).empty())) {
            number = std::to_string(NextFreeNumber(st.ModelPath, row->index, st.MaxNamedSets));
        }
        out.numberText = number;
    }
    // Setting the mode to -1 makes a later OK or Delete harmless, since RowOf then finds no row.
    // The save modes have alwaysFound set and so stay open over an empty list.
    if (!out.found) {
        env.DialogMode = -1;
        out.notFoundText = kNoFilesExist;
        if (mode == 8 || mode == 15) {
            out.notFoundText +=
                "\n\n" + NoProcessedResultsText(st.ModelPath, st.MaxNamedSets, env.ProgramFolder);
        }
    }
    return out;
}

// Carries out the mode's request once the number is accepted. StayOpen means that the user refused
// or must correct something, Refill that the list has changed, and Close that the dialog is
// finished, which includes most requests that failed and were reported.
SelectionOutcome SelectionOk(SelectionEnv& env, const std::string& numberText,
                             const std::string& descriptionBox)
{
    model::ModelStore& st = env.ctx.store;
    LoadSession& ses = env.ctx.session;
    const std::int16_t mode = env.DialogMode;
    const ModeRow* row = RowOf(mode);
    // The delete mode has no OK action: its work is done by SelectionDelete.
    if (row == nullptr || mode == 4) {
        return SelectionOutcome::Close;
    }
    const auto number = CheckedNumber(env, *row, numberText);
    if (!number) {
        return SelectionOutcome::StayOpen;
    }
    const std::int16_t n = *number;
    const std::string text = std::to_string(n);
    const std::string description = LeftTrimmed(descriptionBox);
    try {
        switch (mode) {
            case 0:
                if (Available(env, bool(env.GroupSetFile), "Group SET files")) {
                    // A set that is not read does not become the current one.
                    const std::int16_t before = env.CurGroupSet;
                    // GroupSetFile takes an action code only and finds the number in CurGroupSet,
                    // so that has to be set first. Its codes are 0 read, 1 save and 2 delete,
                    // whereas CombinationFile and ResultSetFile use 0 to save and 1 to read.
                    env.CurGroupSet = n;
                    if (!env.GroupSetFile(0)) {
                        env.CurGroupSet = before;
                    }
                }
                break;
            case 1: {
                if (!Available(env, bool(env.GroupSetFile), "Group SET files")) {
                    break;
                }
                // The current set, its title and the index record change only
                // once the set is saved: a No or a failed save leaves them.
                const NamedSetRecord existing = ReadNamedSet(st.ModelPath, kGroupSetIndex, n);
                // The question comes before anything is changed, so a No can return without
                // restoring.
                if (existing.InUse() &&
                    env.ctx.prompter.Ask(GroupSetName(n, existing) + " exists - Are you sure",
                                         "Save Group SET", common::Buttons::YesNo,
                                         common::Icon::Question) != common::Answer::Yes) {
                    return SelectionOutcome::StayOpen;
                }
                const std::int16_t before = env.CurGroupSet;
                const std::string beforeTitle = env.CurGroupSetTitle;
                const NamedSetRecord beforeRecord = ses.CurNamedSet;
                env.CurGroupSet = n;
                env.CurGroupSetTitle = description;
                // Starting from the record on file keeps the flags other than flag 1 as they were
                // when an existing set is replaced.
                ses.CurNamedSet = existing;
                ses.CurNamedSet.Flags[1] = 1;
                ses.CurNamedSet.Description = description;
                ses.CurNamedSet.DateTime = NowText(ses);
                if (!env.GroupSetFile(1)) {
                    env.CurGroupSet = before;
                    env.CurGroupSetTitle = beforeTitle;
                    ses.CurNamedSet = beforeRecord;
                }
                break;
            }
            case 2:
                st.LoadCaseText = text;
                // Outside this task mode only the number is left in LoadCaseText, and no case is
                // opened here.
                if (env.TaskMode == 2) {
                    if (OpenLoadCase(env.ctx) == OpenResult::Missing) {
                        env.ctx.prompter.Message("Load case " + text + " DOES not Exist", "Load Case",
                                                 common::Icon::Exclamation);
                    }
                    if (env.ViewCommand) {
                        env.ViewCommand(0);
                    }
                }
                break;
            case 3:
                if (!ReplaceCaseAgreed(env, n)) {
                    return SelectionOutcome::StayOpen;
                }
                SaveLoadCase(env, n, description);
                break;
            case 5:
            case 9: {
                // A set that is not read does not become the one in hand: a
                // later Save would write what the window holds over it.
                const KeptCombination kept(ses);
                ses.CurComb = text;
                if (mode == 9) {
                    env.DialogFileName = descriptionBox;
                    // With another kind of results current, the number and file name are taken
                    // over without reading a set; the guard is released so that the number
                    // survives the break.
                    if (st.view.CurResults != 1) {
                        kept.Release();
                        break;
                    }
                }
                // A false result skips Release, and an exception passes it by, so both bring the
                // former set back.
                if (mode == 5 ? CombinationFile(env.ctx, 1) : ResultSetFile(env.ctx, 1)) {
                    kept.Release();
                }
                break;
            }
            case 6:
            case 10: {
                // Covers the title and the index record too, all of which are changed before the
                // save is known to have gone through.
                const KeptCombination kept(ses);
                ses.CurComb = text;
                ses.CurCombTitle = description;
                ses.CurNamedSet.Flags[1] = 1;
                ses.CurNamedSet.Description = description;
                ses.CurNamedSet.DateTime = NowText(ses);
                if (mode == 6 ? CombinationFile(env.ctx, 0) : ResultSetFile(env.ctx, 0)) {
                    kept.Release();
                }
                break;
            }
            case 7:
                st.LoadCaseText = text;
                break;
            case 8:
            case 15:
                ses.CurComb = text;
                env.DialogFileName = descriptionBox;
                if (mode == 15 && env.ViewResultCase != nullptr) {
                    *env.ViewResultCase = n;
                    if (env.ViewTitle != nullptr) {
                        // Blanks the title in place and keeps its length.
                        env.ViewTitle->assign(env.ViewTitle->size(), ' ');
                    }
                }
                ses.CurNamedSet = ReadNamedSet(st.ModelPath, kResultsIndex, n);
                if (mode == 15 && env.ViewCaseTitle != nullptr) {
                    *env.ViewCaseTitle = ses.CurNamedSet.Description;
                }
                break;
            case 11:
                MergeByCombination(env, n);
                break;
            case 12:
            case 13: {
                if (!Available(env, bool(env.SavedView), "Saved views")) {
                    break;
                }
                if (mode == 13) {
                    // The question names the view it would replace; under a
                    // new title it offers to retitle the saved view alone.
                    const NamedSetRecord existing = ReadNamedSet(st.ModelPath, kSavedViewIndex, n);
                    if (existing.InUse()) {
                        const std::string old = common::Trim(existing.Description);
                        const std::string named =
                            "Saved VIEW " + text + (old.empty() ? std::string() : " (" + old + ")");
                        // Both sides are trimmed, so padding blanks alone don't count as a new
                        // title.
                        const bool retitled = common::Trim(description) != old;
                        const common::Answer a =
                            retitled
                                ? env.ctx.prompter.Ask(
                                      named + " exists.\n\nYes: replace it with the view shown, titled \"" +
                                          common::Trim(description) +
                                          "\"\nNo: keep the saved view and "
                                          "only give it this title\nCancel: change nothing",
                                      "Save VIEW", common::Buttons::YesNoCancel, common::Icon::Question)
                                : env.ctx.prompter.Ask(named + " exists - Are you sure", "Save VIEW",
                                                       common::Buttons::YesNo, common::Icon::Question);
                        // A No means two things. Under a new title it passes this test and reaches
                        // the retitling below; under the same title it is a plain refusal and
                        // keeps the dialog open.
                        if (a == common::Answer::Cancel || (!retitled && a != common::Answer::Yes)) {
                            return SelectionOutcome::StayOpen;
                        }
                        if (a == common::Answer::No) {
                            // The codes of SavedView are 0 retrieve, 1 save and 2 change the title
                            // only. The break leaves CurSavedView and CurNamedSet alone, as the
                            // view shown was not saved.
                            env.SavedView(2, n, description);
                            break;
                        }
                    }
                    ses.CurNamedSet = existing;
                } else if (env.CloseDialog) {
                    env.CloseDialog();
                }
                st.view.CurSavedView = n;
                env.SavedView(mode == 12 ? 0 : 1, n, description);
                break;
            }
            case 14: {
                TypeGroupDescription(env.ctx.session, n, true, descriptionBox);
                // The dialog stays in use for further groups. The entry reaches the file only
                // through WriteTypedGroupDescriptions.
                return SelectionOutcome::Refill;
            }
            default:
                break;
        }
    } catch (const std::exception& e) {
        Report(env, e);
        // In the other modes a reported failure falls through to the end, so the dialog still
        // closes.
        if (mode == 14) {
            return SelectionOutcome::StayOpen;
        }
    }
    // A merge, done or refused, leaves no mode for a later open.
    if (mode == 2 || mode == 11) {
        ses.LoadMergeMode = 0;
    }
    return SelectionOutcome::Close;
}

// Gives "Group SET 3 (Roof)", or just "Group SET 3" when the title is blank; the save and delete
// questions share it.
std::string GroupSetName(int n, const NamedSetRecord& record)
{
    const std::string title = common::Trim(record.Description);
    return "Group SET " + std::to_string(n) + (title.empty() ? std::string() : " (" + title + ")");
}

// Checks, asks, then deletes. Everything up to the user's Yes returns StayOpen with nothing
// written; after it the list is refilled, even when the deletion failed.
SelectionOutcome SelectionDelete(SelectionEnv& env, const std::string& numberText)
{
    model::ModelStore& st = env.ctx.store;
    LoadSession& ses = env.ctx.session;
    const std::int16_t mode = env.DialogMode;
    const ModeRow* row = RowOf(mode);
    // The button can be visible yet disabled, as in mode 3, so both flags are tested. A mode given
    // both in kModes also needs a branch in the switch below, or Delete would ask and then do
    // nothing.
    if (row == nullptr || !row->deleteEnabled || !row->deleteVisible) {
        return SelectionOutcome::StayOpen;
    }
    const auto number = CheckedNumber(env, *row, numberText);
    if (!number) {
        return SelectionOutcome::StayOpen;
    }
    const std::int16_t n = *number;
    const std::string text = std::to_string(n);
    std::string question = "Are you SURE";
    if (mode == 0 || mode == 1) {
        // A set that is not there is said so, and nothing is written.
        const NamedSetRecord existing = ReadNamedSet(st.ModelPath, kGroupSetIndex, n);
        // An index entry or a file is enough, so a set that has lost one of the two can still be
        // removed. Mode 4 applies the same rule to load cases.
        if (!existing.InUse() && !GroupSetFileExists(st.ModelPath, n)) {
            env.ctx.prompter.Message("Group SET " + text + " does not exist: nothing was deleted", "DELETE",
                                     common::Icon::Exclamation);
            return SelectionOutcome::StayOpen;
        }
        question = "Delete " + GroupSetName(n, existing) + " - " + question;
    } else if (mode == 4) {
        const NamedSetRecord existing = ReadNamedSet(st.ModelPath, kLoadCaseIndex, n);
        if (!existing.InUse() && !common::FindFileNoCase(common::CaseFile(st.ModelPath, ".L", n))) {
            env.ctx.prompter.Message("Load case " + text + " does not exist: nothing was deleted", "DELETE",
                                     common::Icon::Exclamation);
            return SelectionOutcome::StayOpen;
        }
        // The question names the case and every combination and results SET
        // that lists it: they keep its number after it has gone.
        const std::string title = common::Trim(existing.Description);
        // Case 4 titled Wind, used nowhere, gives "Delete Load case 4 (Wind) - Are you SURE"; with
        // users, their names follow one to a line before the same closing words.
        question = "Delete Load case " + text + (title.empty() ? std::string() : " (" + title + ")");
        const std::vector<std::string> users = EntriesUsingCase(st.ModelPath, st.MaxNamedSets, n);
        if (!users.empty()) {
            question += ", which is used by:";
            for (const std::string& u : users) {
                question += "\n" + u;
            }
            question += "\n\nThey will list a case that does not exist.\n";
        } else {
            question += " - ";
        }
        question += "Are you SURE";
    } else if (mode == 12 || mode == 13) {
        const NamedSetRecord existing = ReadNamedSet(st.ModelPath, kSavedViewIndex, n);
        if (!existing.InUse()) {
            env.ctx.prompter.Message("Saved VIEW " + text + " does not exist: nothing was deleted", "DELETE",
                                     common::Icon::Exclamation);
            return SelectionOutcome::StayOpen;
        }
    }
    // Group descriptions are not asked about, because their deletion only marks the typed entry in
    // the session and no file changes yet.
    if (mode != 14 && env.ctx.prompter.Ask(question, "DELETE", common::Buttons::YesNo,
                                           common::Icon::Question) != common::Answer::Yes) {
        return SelectionOutcome::StayOpen;
    }
    try {
        switch (mode) {
            case 0:
            case 1:
                if (!Available(env, bool(env.GroupSetFile), "Group SET files")) {
                    return SelectionOutcome::StayOpen;
                }
                {
                    // The set deleted is named for the deletion only: the current
                    // set, and the groups in force, stay as they were.
                    const std::int16_t before = env.CurGroupSet;
                    // Saving sets flag 1 of the record and deleting clears it; that flag is what
                    // marks an index entry as in use.
                    ses.CurNamedSet.Flags[1] = 0;
                    env.CurGroupSet = n;
                    env.GroupSetFile(2);
                    env.CurGroupSet = before;
                    break;
                }
            case 4: {
                // DeleteLoadCase gets no number of its own, so the case to delete is named through
                // the store first.
                st.LoadCaseText = text;
                ses.CurNamedSet.Flags[1] = 0;
                const std::vector<std::filesystem::path> removed = DeleteLoadCase(st, ses);
                env.ctx.prompter.Message(
                    "Load case " + text + " was deleted" +
                        (removed.empty() ? std::string(".")
                                         : ": " + model::FileNamesText(removed) +
                                               (removed.size() == 1 ? " was" : " were") + " removed."),
                    "DELETE");
                break;
            }

            case 5:
                ses.CurComb = text;
                ses.CurNamedSet.Flags[1] = 0;
                // Code 2 deletes, here as in ResultSetFile.
                CombinationFile(env.ctx, 2);
                break;
            case 9:
                ses.CurComb = text;
                ses.CurNamedSet.Flags[1] = 0;
                ResultSetFile(env.ctx, 2);
                break;
            case 12:
            case 13:
                ses.CurNamedSet.Flags[1] = 0;
                WriteNamedSet(st.ModelPath, kSavedViewIndex, n, ses.CurNamedSet);
                break;
            case 14: {
                TypeGroupDescription(env.ctx.session, n, false, std::string());
                break;
            }
            default:
                break;
        }
    } catch (const std::exception& e) {
        // Reported; the list is still refilled, so it shows what the index
        // holds now.
        Report(env, e);
    }
    return SelectionOutcome::Refill;
}

// Saves the case in memory under its own number, with no question about replacing it. The result
// is false when the write failed or the user declined to write over a case changed elsewhere.
bool SaveCaseWithComment(SelectionEnv& env, const std::string& comment)
{
    model::ModelStore& st = env.ctx.store;
    LoadSession& ses = env.ctx.session;
    ses.LoadComment = comment;
    // The false keeps the environment's dialog from being closed, as the save was not started from
    // the selection list.
    TotalsBeforeSave(env, false);
    ses.MergeWriteMode = 1;
    st.LoadCaseText = std::to_string(st.LoadCaseNo);
    const bool written = WriteCaseReported(env);
    // WriteCaseReported turns a failed write into a false result instead of an exception, so the
    // mode is switched off after a failure too.
    ses.MergeWriteMode = 0;
    return written;
}

// The modes are listed here and not in kModes, so a new mode answers false until it is added. None
// of the save modes is among them.
bool DescriptionFollowsNumber(std::int16_t mode)
{
    return mode == 0 || mode == 2 || mode == 4 || mode == 5 || mode == 7 || mode == 11;
}

int LineAfterDelete(int remembered, int lineCount)
{
    if (remembered < 0 || lineCount == 0) {
        return -1;
    }
    // Keeps the same position, which now holds the entry after the deleted one. Deleting the last
    // of five lines (remembered 4, four left) gives 3, the new last line.
    return std::min(remembered, lineCount - 1);
}

}  // namespace loads
