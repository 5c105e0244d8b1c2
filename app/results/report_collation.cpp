/*
 * Builds an ordered list of output files to be printed as one report, with section numbers and a
 * contents list. SetFrame and SetKind choose a kind of output and fill its cases from a named-set
 * index; AddCases and GroupStep look for the files of those cases in the model folder and pass
 * them to AddToList. An entry is plain text (file name part, description, padding, type label,
 * perhaps a closing "Sub"), and the numbering, printing and saving work from that text. Adding
 * inserts below the selected entry and selects the new one, so repeated calls keep their order.
 */
#include "app/results/report_collation.h"

#include <filesystem>

#include "app/model/files/named_sets.h"
#include "app/results/output_files.h"
#include "app/session/companions.h"
#include "app/session/session.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/records.h"
#include "common/text.h"

namespace results {

namespace fs = std::filesystem;

namespace {

// The width of one blank in twips, by which padding is counted.
constexpr double kBlankTwips = 45.0;
// Measured in twips: the type label starts at the first position and the "Sub" mark at the second,
// so both line up in a proportional font.
constexpr int kLabelColumn = 6500;
constexpr int kEntryWidth = 8000;

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) {
        text += l + "\r\n";
    }
    return text;
}

// The number of a contents line, blank-filled so that its text starts in
// column 8.
std::string ContentsNumber(int section, int sub)
{
    std::string n = std::to_string(section) + "." + std::to_string(sub);
    if (n.size() < 7) {
        n.append(7 - n.size(), ' ');
    }
    return n;
}

// An entry as the contents list shows it: a padded entry keeps its text and,
// after "  ;", what stands in its last 30 characters.
std::string Shortened(const std::string& e)
{
    // Seven blanks mark the padding before the type label. The gap that CaseItem leaves after a
    // number is at most five blanks, so it is not taken for that padding.
    const std::size_t run = e.find("       ");
    if (run == std::string::npos) {
        return e;
    }
    const std::string tail = e.size() > 30 ? e.substr(e.size() - 30) : e;
    return common::RTrim(e.substr(0, run)) + "  ;" + common::Trim(tail);
}

}  // namespace

// The first row is the kind a new Collation starts with. SetFrame and AddAll look rows up by sets
// and flag without testing for null, so a row they name may not be removed.
const std::vector<CollationKind>& CollationKinds()
{
    static const std::vector<CollationKind> kinds = {
        {0, false, 2, "O", "Std Results", "Individual Output"},
        {0, false, 0, "7", "Std Ind UR", "Individual UR "},
        {0, true, 2, "M", "Std Multi Results", "Multiple Output "},
        {0, true, 3, "T", "Std Multi UR", "Multiple UR   "},
        {1, false, 4, "I", "Mem Des Summary", "Design Summary "},
        {1, false, 7, "S", "Mem Des Act/All", "Actual/Allowable"},
        {1, false, 11, "8", "Mem Des Ind UR", "Individual UR "},
        {1, true, 4, "9", "Mem Des Multi UR", "Multiple UR "},
        {2, false, 10, "K", "Jt Des Summary", "Design Summary "},
        {2, false, 9, "J", "Jt Des Act/All", "Actual/Allowable "},
        {2, false, 12, "{", "Jt Des Ind UR", "Individual UR "},
        {2, true, 5, "}", "Jt Des Multi UR", "Multiple UR  "},
    };
    return kinds;
}

// Both values are needed to find a kind, since a flag number occurs on both sides: flag 2 is "O"
// without sets and "M" with them. The result points into the static table and stays valid; it is
// null when no row matches.
const CollationKind* FindCollationKind(bool sets, int flag)
{
    for (const CollationKind& k : CollationKinds()) {
        if (k.sets == sets && k.flag == flag) {
            return &k;
        }
    }
    return nullptr;
}

// Case 12 gives " 12 _", four blanks and the description. The description starts at the tenth
// character for numbers of up to six digits; CaseNumberText relies on the leading blank and on the
// one after the number.
std::string CaseItem(int number, const std::string& description)
{
    const std::string head = " " + std::to_string(number);
    std::string item = head + " _";
    if (head.size() < 7) {
        item.append(7 - head.size(), ' ');
    }
    return item + description;
}

std::string CaseNumberText(std::string_view item)
{
    // The search starts at the second character because the item begins with a blank: " 12 _
    // Wind" is cut to " 12", then to "12".
    const std::size_t blank = item.size() > 1 ? item.find(' ', 1) : std::string_view::npos;
    std::string part(item.substr(0, blank));
    std::erase(part, ' ');
    return part;
}

// What stands between the model name and the case number: "FRAME.O3" gives "O" and "FRAME.-A.O3"
// gives "-A.O". With the trimmed case item behind it, the prefix forms an entry from which
// EntryFile gets the file name back. A name without a dot gives an empty prefix.
std::string FilePrefix(std::string_view fileName)
{
    const std::size_t dot = fileName.find('.');
    const std::string_view rest =
        dot == std::string_view::npos ? std::string_view{} : fileName.substr(dot + 1);
    const std::size_t dot2 = rest.find('.');
    if (dot2 == std::string_view::npos) {
        return std::string(rest.substr(0, 1));
    }
    return std::string(rest.substr(0, dot2 + 2));
}

bool IsCommentEntry(std::string_view entry)
{
    return entry.starts_with("COM");
}

bool IsSubEntry(std::string_view entry)
{
    return entry.ends_with("Sub");
}

std::string EntryFile(const std::string& modelPath, std::string_view entry)
{
    if (IsCommentEntry(entry)) {
        return {};
    }
    // The file name ends at the " _" that CaseItem wrote, so "O3 _     Dead" becomes the model
    // path and ".O3". An entry without that mark is taken whole.
    return modelPath + "." + common::Trim(entry.substr(0, entry.find(" _")));
}

void PadTo(std::string& text, int target, const TextWidth& width)
{
    for (;;) {
        // A text 6300 twips wide with target 6500 lacks 200 twips, 4.4 blanks, and gets 4. A text
        // that is too wide loses two characters and is measured again, until it fits or is empty.
        const double n = common::CInt((target - width(text)) / kBlankTwips);
        if (n >= 0) {
            text.append(std::size_t(n), ' ');
            return;
        }
        // Ends the loop when even the empty text measures wider than the target.
        if (text.empty()) {
            return;
        }
        text.resize(text.size() >= 2 ? text.size() - 2 : 0);
    }
}

// An entry that is neither a comment nor a Sub entry opens a section after an empty line and is
// its part 1; Sub entries count on from there. Two main entries with a Sub entry between them
// become 1.1, 1.2 and 2.1. A comment gets no number and leaves the count as it is.
std::vector<std::string> ContentsLines(const std::vector<std::string>& entries)
{
    std::vector<std::string> lines = {kContentsTitle, ""};
    int section = 0, sub = 0;
    for (const std::string& e : entries) {
        const std::string text = Shortened(e);
        if (IsCommentEntry(e)) {
            lines.push_back(text);
        } else if (IsSubEntry(e)) {
            ++sub;
            // Cuts the "Sub" mark and the three characters before it, which are padding when the
            // label ends that far ahead of the mark.
            lines.push_back(ContentsNumber(section, sub) +
                            text.substr(0, text.size() > 6 ? text.size() - 6 : 0));
        } else {
            ++section;
            sub = 1;
            lines.push_back("");
            lines.push_back(ContentsNumber(section, sub) + text);
        }
    }
    return lines;
}

// Numbers the entries as ContentsLines does, so the printed headers agree with the contents list.
// With header "Report" and filePrint 0, a main entry O3 in section 2 gives the model path, then
// ".O3/Report 2/1/1/1/I/0/". For a Sub entry the flag after the third number is -1.
std::vector<std::string> PrintListLines(const std::string& modelPath, const std::vector<std::string>& entries,
                                        const std::string& header, int filePrint)
{
    std::vector<std::string> lines;
    int section = 0, sub = 0;
    for (const std::string& e : entries) {
        if (IsCommentEntry(e)) {
            continue;
        }
        int flag = 1;
        if (IsSubEntry(e)) {
            ++sub;
            flag = -1;
        } else {
            ++section;
            sub = 1;
        }
        lines.push_back(EntryFile(modelPath, e) + "/" + header + " " + std::to_string(section) + "/" +
                        std::to_string(sub) + "/1/" + std::to_string(flag) + "/I/" +
                        std::to_string(filePrint) + "/");
    }
    return lines;
}

// The slash separates the fields of a print list line, so one inside the header would shift the
// fields behind it. Returns the message to show, or nullopt when the text may be used.
std::optional<std::string> SlashRefusal(std::string_view what, std::string_view text)
{
    if (text.find('/') == std::string_view::npos) {
        return std::nullopt;
    }
    return "The " + std::string(what) + " may not hold \"/\": " + std::string(text);
}

// ---- Collation -------------------------------------------------------------------

Collation::Collation(shell::Session& s, TextWidth width)
    : s_(s), width_(std::move(width)), kind_(&CollationKinds()[0]), typeLabel_(kind_->typeLabel)
{
}

// Keeps the address of k, not a copy, so k must outlive this object, as the rows of CollationKinds
// do. A kind without sets also turns subSection off.
void Collation::SetKind(const CollationKind& k)
{
    if (!k.sets) {
        subSection = false;
    }
    kind_ = &k;
    typeLabel_ = k.typeLabel;
    FillCases();
}

void Collation::SetFrame(int frame)
{
    subSection = false;
    const int firstFlag[] = {2, 4, 10};
    // A frame outside 0 to 2 is taken as 0.
    SetKind(*FindCollationKind(false, firstFlag[frame < 0 || frame > 2 ? 0 : frame]));
}

// An item carries the index of its record, not its place in the list: if records 2 and 5 have the
// flag set, cases_[0] is case 2 and cases_[1] is case 5. AddCases takes places in this list, which
// change when the kind does.
void Collation::FillCases()
{
    cases_.clear();
    if (s_.store.ModelPath.empty()) {
        return;
    }
    const auto records = loads::ReadNamedSetIndex(s_.store.ModelPath,
                                                  kind_->sets ? loads::kResultSetIndex : loads::kResultsIndex,
                                                  s_.store.MaxNamedSets + 1);
    for (std::size_t n = 0; n < records.size(); ++n) {
        if (records[n].Flags[std::size_t(kind_->flag)] == 1) {
            cases_.push_back(CaseItem(int(n), records[n].Description));
        }
    }
}

std::vector<std::string> Collation::FilesOf(const std::string& code, const std::string& number) const
{
    const std::string name = s_.store.ModelName;
    // Case 3 of kind "O" for model FRAME matches "FRAME.O3" as well as names with a part between,
    // such as "FRAME.-A.O3". One case can therefore have several files.
    return MatchingFiles(s_.store.ModelDir, {name + "." + code + number, name + ".*." + code + number});
}

bool Collation::AddChosen(const std::vector<std::string>& files, const std::string& item, bool definition)
{
    for (const std::string& f : files) {
        if (definition) {
            const std::size_t dot = f.find('.');
            AddToList((dot == std::string::npos ? f : f.substr(dot + 1)) + kDefinitionSuffix,
                      EntryKind::Definition);
        } else {
            AddToList(FilePrefix(f) + common::Trim(item), EntryKind::Result);
        }
    }
    return !files.empty();
}

bool Collation::AddCase(const std::string& item)
{
    // A single file is added without asking. With none or several, the chooser decides, and it is
    // called with an empty list too; during AddAll nobody is asked and the files found are taken
    // as they come.
    const std::vector<std::string> files = FilesOf(kind_->code, CaseNumberText(item));
    if (files.size() == 1) {
        AddToList(FilePrefix(files[0]) + common::Trim(item), EntryKind::Result);
        return true;
    }
    if (addAll_) {
        if (files.empty()) {
            return false;
        }
        AddChosen({files[0]}, item, false);
        // The first file stands as the subSection setting has it, and the others become its Sub
        // entries. The setting stays on afterwards; GroupStep resets it.
        subSection = true;
        AddChosen(std::vector<std::string>(files.begin() + 1, files.end()), item, false);
        return true;
    }
    if (!chooser) {
        return false;
    }
    const std::optional<std::vector<std::string>> chosen = chooser(files, false);
    return chosen && AddChosen(*chosen, item, false);
}

// Returns true when the selection is not empty and every case in it was added. A bad index or a
// failed case does not stop the others, except that a failed case ends the run during AddAll.
bool Collation::AddCases(const std::vector<int>& selected)
{
    headerEnabled = false;
    bool all = !selected.empty();
    for (int i : selected) {
        if (i < 0 || std::size_t(i) >= cases_.size()) {
            all = false;
            continue;
        }
        // The item is copied: adding may refill nothing, but keeps it safe.
        const std::string item = cases_[std::size_t(i)];
        if (!AddCase(item)) {
            all = false;
            if (addAll_) {
                return false;
            }
        }
    }
    return all;
}

bool Collation::AddDefinition()
{
    headerEnabled = false;
    // AddToList writes typeLabel_ into the entry, so the definition label is put in for the time
    // of the adding and the label of the current kind is restored at the end.
    typeLabel_ = kDefinitionTypeLabel;
    const std::string name = s_.store.ModelName;
    const std::vector<std::string> files =
        MatchingFiles(s_.store.ModelDir, {name + kDefinitionExt, name + ".*" + kDefinitionExt});
    bool added = false;
    if (files.size() == 1) {
        AddToList(kDefinitionEntry, EntryKind::Definition);
        added = true;
    } else if (files.size() > 1 && chooser) {
        if (const auto chosen = chooser(files, true)) {
            added = AddChosen(*chosen, {}, true);
        }
    }
    typeLabel_ = kind_->typeLabel;
    return added;
}

void Collation::AddBlank()
{
    headerEnabled = false;
    AddToList(kBlankEntry, EntryKind::Blank);
}

void Collation::AddComment(const std::string& comment)
{
    headerEnabled = false;
    if (!comment.empty()) {
        AddToList("COM " + comment, EntryKind::Comment);
    }
}

// Adds the cases of the current kind as one section: the first case as it stands, the rest as Sub
// entries, so three cases with one file each become 1.1, 1.2 and 1.3. If the first case fails the
// rest are left out, since they would have no main entry of their own to follow.
bool Collation::GroupStep()
{
    if (cases_.empty() || !AddCases({0})) {
        subSection = false;
        return false;
    }
    subSection = true;
    std::vector<int> rest;
    for (int i = 1; i < int(cases_.size()); ++i) {
        rest.push_back(i);
    }
    const bool ok = rest.empty() || AddCases(rest);
    subSection = false;
    return ok;
}

void Collation::AddAll(bool withDefinition)
{
    addAll_ = true;
    if (withDefinition) {
        AddDefinition();
    }
    struct Take {
        bool sets;
        int flag;
    };
    // The order of the sections in the report, frame by frame. Each pair must exist in
    // CollationKinds, because the lookup below is dereferenced at once.
    const std::vector<std::vector<Take>> frames = {
        {{true, 3}, {false, 0}, {true, 2}, {false, 2}},
        {{true, 4}, {false, 11}, {false, 4}, {false, 7}},
        {{true, 5}, {false, 12}, {false, 10}, {false, 9}},
    };
    for (int f = 0; f < 3; ++f) {
        SetFrame(f);
        for (const Take& t : frames[std::size_t(f)]) {
            SetKind(*FindCollationKind(t.sets, t.flag));
            // The result is not needed: a kind without cases or files adds nothing and the next
            // one follows.
            GroupStep();
        }
    }
    SetFrame(0);
    addAll_ = false;
}

void Collation::AddToList(std::string text, EntryKind kind)
{
    // The order matters: padding to the label column, cutting if need be, puts the label at a
    // fixed place, and the second padding does the same for "Sub". Blank and comment entries get
    // the padding but no label.
    PadTo(text, kLabelColumn, width_);
    if (kind == EntryKind::Result || kind == EntryKind::Definition) {
        text += typeLabel_;
    }
    PadTo(text, kEntryWidth, width_);
    if (subSection) {
        text += "Sub";
    }
    // With nothing selected (-1) the entry goes to the top; with entry 0 selected it goes to place
    // 1. selected must be below the number of entries, or the insertion point lies past the end.
    const int at = selected < 0 ? 0 : selected + 1;
    entries.insert(entries.begin() + at, std::move(text));
    selected = at;
}

void Collation::Remove()
{
    if (selected < 0 || selected >= int(entries.size())) {
        return;
    }
    entries.erase(entries.begin() + selected);
    // The index stays, so the entry that followed is now selected. After the last entry is removed
    // nothing is selected, and the next one added goes to the top.
    if (selected >= int(entries.size())) {
        selected = -1;
    }
}

void Collation::MoveUp()
{
    if (selected > 0 && selected < int(entries.size())) {
        std::swap(entries[std::size_t(selected)], entries[std::size_t(selected - 1)]);
        --selected;
    }
}

void Collation::MoveDown()
{
    if (selected >= 0 && selected + 1 < int(entries.size())) {
        std::swap(entries[std::size_t(selected)], entries[std::size_t(selected + 1)]);
        ++selected;
    }
}

void Collation::ToggleSub()
{
    if (selected < 0 || selected >= int(entries.size())) {
        return;
    }
    std::string& e = entries[std::size_t(selected)];
    if (IsSubEntry(e)) {
        // Trimming takes off the padding that stood before the mark; switching it on again pads
        // the text anew to the same width.
        e = common::Trim(e.substr(0, e.size() - 3));
    } else {
        PadTo(e, kEntryWidth, width_);
        e += "Sub";
    }
}

void Collation::Clear()
{
    entries.clear();
    selected = -1;
    headerEnabled = true;
}

// Counts from the top of the list up to and including index, since numbers are not stored with the
// entries and change when one is moved. A negative index gives 0 and 0.
std::pair<int, int> Collation::SectionOf(int index) const
{
    int section = 0, sub = 0;
    for (int i = 0; i <= index && i < int(entries.size()); ++i) {
        const std::string& e = entries[std::size_t(i)];
        if (IsSubEntry(e)) {
            ++sub;
        } else if (!IsCommentEntry(e)) {
            ++section;
            sub = 1;
        }
    }
    return {section, sub};
}

std::string Collation::SectionLabel() const
{
    if (selected < 0 || selected >= int(entries.size())) {
        return {};
    }
    if (IsCommentEntry(entries[std::size_t(selected)])) {
        return "Comment Line";
    }
    const auto [section, sub] = SectionOf(selected);
    return header + " " + std::to_string(section) + "." + std::to_string(sub);
}

std::string Collation::ListBase() const
{
    return secondary ? s_.store.ModelPath + "." + secondaryName : s_.store.ModelPath;
}

std::string Collation::ListName() const
{
    return secondary ? secondaryName + ".BPL" : "BPL";
}

void Collation::SaveList() const
{
    std::vector<std::string> lines = entries;
    // The header goes last, where OpenList expects it, and the entries are written with their
    // padding.
    lines.push_back(header);
    common::WriteFileAtomic(ListBase() + ".BPL", JoinLines(lines));
}

bool Collation::OpenList(const std::string& name)
{
    const std::optional<fs::path> file = common::FindFileNoCase(s_.store.ModelPath + "." + name);
    if (!file) {
        return false;
    }
    common::TextReader in(*file);
    std::vector<std::string> lines;
    // The file is read to its end before the present list is cleared, so an exception during
    // reading leaves that list as it was.
    while (auto line = in.ReadLine()) {
        lines.push_back(std::move(*line));
    }
    entries.clear();
    selected = -1;
    headerEnabled = false;
    // An empty file gives an empty list and leaves the header unchanged.
    if (!lines.empty()) {
        header = lines.back();
        lines.pop_back();
        entries = std::move(lines);
    }
    listOpened = name;
    return true;
}

bool Collation::DeleteList() const
{
    return common::DeleteFileExact(ListBase() + ".BPL");
}

void Collation::WriteContents() const
{
    // Written beside the list under the same base name. PrintContents passes on that base name and
    // does not call this method itself.
    common::WriteFileAtomic(ListBase() + ".DC3", JoinLines(ContentsLines(entries)));
}

bool Collation::PrintList() const
{
    // The list is written before the printer program is started, and filePrint goes into its lines
    // as well as into the argument.
    common::WriteFileAtomic(s_.UserFile(kPrintListFile),
                            JoinLines(PrintListLines(s_.store.ModelPath, entries, header, filePrint)));
    return shell::StartReportPrinter(s_, shell::PrintListArgument(filePrint));
}

bool Collation::PrintSelected()
{
    if (selected < 0 || selected >= int(entries.size()) || IsCommentEntry(entries[std::size_t(selected)])) {
        return false;
    }
    const std::string file = EntryFile(s_.store.ModelPath, entries[std::size_t(selected)]);
    const auto [section, sub] = SectionOf(selected);
    // The proposed header has the form used in the print list, such as "Report 2/1/1", and can be
    // edited in the prompt. Cancelling or clearing it prints nothing.
    const std::string deflt = header + " " + std::to_string(section) + "/" + std::to_string(sub) + "/1";
    const std::optional<std::string> answer =
        s_.prompter.InputText(shell::kSectionHeaderPrompt, shell::kPrintOutputTitle, deflt);
    if (!answer || answer->empty()) {
        return false;
    }
    return shell::StartReportPrinter(s_, shell::SelectedEntryPrintArgument(file, *answer, filePrint));
}

bool Collation::PrintContents() const
{
    return shell::StartReportPrinter(s_, shell::ContentsListPrintArgument(ListBase(), header));
}

std::vector<std::string> Collation::SecondaryLists() const
{
    std::vector<std::string> names;
    for (const std::string& f : MatchingFiles(s_.store.ModelDir, {s_.store.ModelName + ".*.BPL"})) {
        const std::size_t a = f.find('.');
        const std::size_t b = f.find('.', a + 1);
        if (a != std::string::npos && b != std::string::npos) {
            // The part between the first two dots: "FRAME.-A.BPL" gives "-A", the form that
            // SecondaryName produces.
            names.push_back(f.substr(a + 1, b - a - 1));
        }
    }
    return names;
}

// "A" and " -A " both give "-A"; a blank text gives "-" alone.
std::string Collation::SecondaryName(std::string_view typed)
{
    std::string t = common::Trim(typed);
    return t.starts_with('-') ? t : "-" + t;
}

}  // namespace results
