// Report collation: an ordered print list of result output files, formatted
// definition data, blank sections and comment lines, grouped into numbered
// sections and sub-sections under one header text; its list files (.BPL), its
// contents list (.DC3) and the print-list file plist.~lst that the report
// printer reads. The window over it only shows these entries and asks the
// user; every rule lives here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {
class Session;
}

namespace results {

// One result kind the case list offers: its frame (0 standard, 1 member
// design, 2 joint design), whether it lists results SETs (.NSS) rather than
// results cases (.NSP), the index flag that marks it, the code of its file
// names and the type label of its entries.
struct CollationKind {
    int frame;
    bool sets;
    int flag;
    const char* code;
    const char* typeLabel;
    const char* caption;
};
// The twelve kinds, frame by frame.
const std::vector<CollationKind>& CollationKinds();
// The kind of a frame and flag (sets: the multiple options); nullptr when none.
const CollationKind* FindCollationKind(bool sets, int flag);

inline constexpr const char* kDefinitionTypeLabel = "Defn Data";
inline constexpr const char* kDefaultCollationHeader = "Appendix  ";
inline constexpr const char* kBlankEntry = "Blank _ Section (for Graphics etc)";
inline constexpr const char* kDefinitionEntry = "MTM _ Formatted Definition Data";
inline constexpr const char* kDefinitionSuffix = " _     Formatted Definition Data";
inline constexpr const char* kContentsTitle = "C O N T E N T S  L I S T";
inline constexpr const char* kPrintListFile = "plist.~lst";

// A case list item: " 3 _     " and the description (the description starts
// at the tenth character for numbers below 100000).
std::string CaseItem(int number, const std::string& description);
// The number text of a case item: its part before the first blank after its
// first character, without blanks.
std::string CaseNumberText(std::string_view item);
// The prefix of an output file name: the part after its first point, up to
// one character past that part's own first point, or only its first
// character when it has none ("m.O3" gives "O", "m.A.O3" gives "A.O").
std::string FilePrefix(std::string_view fileName);

// Entry kinds of AddtoList.
enum class EntryKind { Result = 0, Definition = 1, Blank = 2, Comment = 3 };

bool IsCommentEntry(std::string_view entry);
bool IsSubEntry(std::string_view entry);
// The file an entry names: model path, ".", the entry's text before its first
// " _" without blanks around it. Empty for a comment line.
std::string EntryFile(const std::string& modelPath, std::string_view entry);

// Width of a text in twips in the window's font.
using TextWidth = std::function<int(const std::string&)>;

// Pads text with blanks to about target twips, (target - w) / 45 blanks
// rounded half to even; while the count comes out negative the text loses its
// last two characters first.
void PadTo(std::string& text, int target, const TextWidth& width);

// The lines a contents list holds, for a list and its header.
std::vector<std::string> ContentsLines(const std::vector<std::string>& entries);
// The lines of the print-list file: one per entry that is not a comment.
std::vector<std::string> PrintListLines(const std::string& modelPath, const std::vector<std::string>& entries,
                                        const std::string& header, int filePrint);

// A text that would become a field of the printer's argument strings or a
// part of a file name: a "/" is refused. The message then; nullopt when fine.
std::optional<std::string> SlashRefusal(std::string_view what, std::string_view text);

// The print list and its state, for one model.
class Collation {
public:
    // The files the user picks when a case has none or several output files
    // (definition: formatted definition data); nullopt when the choice was
    // abandoned (the window closed).
    using Chooser = std::function<std::optional<std::vector<std::string>>(
        const std::vector<std::string>& files, bool definition)>;

    Collation(shell::Session& s, TextWidth width);

    // ---- result kind and case list ----
    // Applies kind k (as the option buttons do): "Sub-Section" is turned off
    // for the results-case kinds; the case list is refilled.
    void SetKind(const CollationKind& k);
    // Shows frame i: "Sub-Section" off, the frame's first kind.
    void SetFrame(int frame);
    const CollationKind& Kind() const { return *kind_; }
    // UpDate: the case items of the current kind (a missing index gives none
    // and is not created).
    void FillCases();
    const std::vector<std::string>& Cases() const { return cases_; }

    // ---- adding ----
    // Adds the selected case items (indexes into Cases()). False when a case
    // had no file to add or the chooser was abandoned.
    bool AddCases(const std::vector<int>& selected);
    // "Add Def'n Data". False when there was nothing to add.
    bool AddDefinition();
    void AddBlank();
    // "Add Comment": an empty comment adds nothing.
    void AddComment(const std::string& comment);
    // "All Results to List" (withDefinition false) and "Add All" (true).
    void AddAll(bool withDefinition);
    // AddtoList: pads text and inserts it after the selected entry (at the top
    // when none), selecting it.
    void AddToList(std::string text, EntryKind kind);

    // ---- editing ----
    void Remove();
    void MoveUp();
    void MoveDown();
    void ToggleSub();
    void Clear();

    // The section and sub-section numbers of the selected entry, and the text
    // of Label3 for it ("Appendix   3.2", or "Comment Line").
    std::pair<int, int> SectionOf(int index) const;
    std::string SectionLabel() const;

    // ---- list files ----
    // The list base: the model path, or with secondary lists the model path,
    // "." and the secondary name.
    std::string ListBase() const;
    // Writes list base ".BPL": the entries, then the header. Throws
    // common::FileError.
    void SaveList() const;
    // Opens model path "." name; false (nothing changed) when it is missing.
    bool OpenList(const std::string& name);
    // The name OpenList takes for the current list: "BPL", or the secondary
    // name and ".BPL".
    std::string ListName() const;
    // Deletes list base ".BPL"; false when there was none.
    bool DeleteList() const;
    // Writes list base ".DC3". Throws common::FileError.
    void WriteContents() const;
    // Writes plist.~lst in the user folder and starts the printer with
    // "PLIST" or "PLIST2". Throws common::FileError when the file cannot be
    // written (the printer is then not started).
    bool PrintList() const;
    // "Print Selected Data": asks for the section header and starts the
    // printer for the selected entry's file. "Print DC3 Contents List".
    bool PrintSelected();
    bool PrintContents() const;
    // Secondary list names that exist: for each model path ".*.BPL", the part
    // of the file name between its first and second points.
    std::vector<std::string> SecondaryLists() const;
    // A secondary name as the combo box keeps it: trimmed, "-" in front.
    static std::string SecondaryName(std::string_view typed);

    // ---- state the window shows ----
    std::vector<std::string> entries;
    int selected = -1;  // index into entries, -1 none
    std::string header = kDefaultCollationHeader;
    bool headerEnabled = true;
    bool subSection = false;
    int filePrint = 0;
    bool secondary = false;
    std::string secondaryName = "-Second";
    std::string listOpened;  // Label4
    Chooser chooser;

private:
    std::vector<std::string> FilesOf(const std::string& code, const std::string& number) const;
    bool AddCase(const std::string& item);
    bool AddChosen(const std::vector<std::string>& files, const std::string& item, bool definition);
    bool GroupStep();

    shell::Session& s_;
    TextWidth width_;
    const CollationKind* kind_;
    std::string typeLabel_;
    std::vector<std::string> cases_;
    bool addAll_ = false;
};

}  // namespace results
