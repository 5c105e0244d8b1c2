// The control files and batch lines of the companion programs that format
// results (OUT.CNT: the single-case and multiple-case formatters), sort unity
// ratios (Clavent.CNT) and list the definition data (PRAVEL.CNT). Each file
// is a pure pair: settings -> lines and lines -> settings, so that reading a
// file and writing it back gives the same bytes; each batch line is a function
// of the settings. The settings hold what the dialog's controls hold, texts as
// typed.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/lines_as_read.h"

namespace run {

inline constexpr const char* kOutControlFile = "OUT.CNT";
inline constexpr const char* kClaventControlFile = "Clavent.CNT";
inline constexpr const char* kPravelControlFile = "PRAVEL.CNT";

// ---- number forms ---------------------------------------------------------------

// An integer line: " 1 ", "-3 ".
std::string IntegerLine(std::int32_t v);
// A batch number: "1", "-3".
std::string BatchNumber(std::int32_t v);
// A real batch number: ".4", "1.5", "-2".
std::string RealBatchNumber(float v);
// The short numeric form with a blank for the sign: " .4", " 1".
std::string ShortNumeric(float v);
// The whole number a box's text names, read by the field reader of every
// text a user edits (a blank box is 0); nothing for a word, a typo or a
// fraction ("3.5x", "2.5").
std::optional<std::int32_t> IntegerValue(std::string_view text);
// The message for a box (by its caption) whose text IntegerValue refuses.
std::string WholeNumberRefusal(std::string_view caption, std::string_view text);
// A location count as its box keeps it when left: below 1 becomes low ("2"
// for forces, "1" for stresses), above 21 becomes "21"; else unchanged.
std::string ClampLocations(const std::string& text, int low);
// A limit as the ratio sort shows it when its box is left: "####0.0##", with
// every digit the value has ("0,5" is "0.5"; what is not a number is "0").
std::string LimitDisplay(const std::string& text);

// ---- the Output Sort frame --------------------------------------------------------

// 0 "By Label (All)", 1 "By Group Only (to Limit)", 2 "By Group (to Limit)
// then Label", 3 "Restrict to One Group Only".
struct OutputSort {
    int option = 0;
    std::string limit = "0";  // "Group Limit/Restriction" as typed
};
// The restriction text and flag of the control file: "-" and the limit for
// options 1 and 2, the limit text otherwise; flag 1 for option 1.
std::string RestrictionText(const OutputSort& s);
int RestrictionFlag(const OutputSort& s);
// The option and limit a restriction text and flag stand for.
OutputSort SortFromLines(const std::string& text, int flag);

// ---- OUT.CNT ----------------------------------------------------------------------

struct OutSettings {
    std::string results;  // case or SET number as typed
    bool units = true;
    bool subCase = false;
    std::string subCaseTag = "Grp";
    bool disp = true, dispMaxOnly = false;
    bool forces = true;
    std::string forceLocs = "3";
    bool forceMaxMin = false;  // multiple-case formatter only
    bool spring = true, react = true;
    bool stress = true, allPoints = false;
    std::string stressLocs = "3";
    std::string stressLimit = "0.4";
    bool stressMaxMin = false;  // multiple-case formatter only
    std::string groupSet = "0";
    OutputSort sort;
};
std::vector<std::string> OutLines(const OutSettings& s);
// Reads as many of the 13 lines as there are over the start values; a
// missing or unreadable value leaves its setting. Each reader below notes in
// `unread` the lines it does not take: a value that is no number, a value
// outside the ones its line stands for (a switch of 2), a count that is no
// whole number. A line past the file's layout is no setting of the window:
// it is not read, and a write keeps it as it stands.
OutSettings ReadOutLines(const std::vector<std::string>& lines, OutSettings start,
                         std::vector<std::size_t>* unread = nullptr);
// "FERRIX " (multiple false) or "GALDOR " and the fields.
std::string FormatterBatchLine(const OutSettings& s, bool multiple);

// ---- Clavent.CNT ------------------------------------------------------------------

struct ClaventSettings {
    std::string kind = "VM";  // "VM", "MR", "JR"
    std::string number = " 0";
    bool set = true;
    int sort = 1;  // 0 element label, 1 unity ratio, 2 group then ratio
    bool maxOnly = false;
    std::string limit = "0.4";
    std::string group;
    bool outTag = false;
    std::string outTagText = "Grp";
    bool inTag = false;
    std::string inTagText = "EC3";
};
std::vector<std::string> ClaventLines(const ClaventSettings& s);
ClaventSettings ReadClaventLines(const std::vector<std::string>& lines, ClaventSettings start,
                                 std::vector<std::size_t>* unread = nullptr);
std::string ClaventBatchLine(const ClaventSettings& s);

// ---- PRAVEL.CNT -------------------------------------------------------------------

// The sections in the order of the file: Model Data, Load Data Details, Load
// Case Summary, Load Combination Summary, Command Defn Files, Groups SET
// Summary, Results SET Summary, Load Combination Details, Group Set
// Descriptions, Secondary Defn, Batch Control Files.
inline constexpr int kPravelSections = 11;
struct PravelSettings {
    std::array<bool, kPravelSections> sections{true, true, true, true, true, true,
                                               true, true, true, true, true};
    bool units = true;
    bool subCase = false;
    std::string subCaseTag = "Defn";
    std::string groupSet = "0";  // "-" excludes the node and element lists
    OutputSort sort;
    std::string comb, set;  // the entries under "Comb" and "SET"
};
std::vector<std::string> PravelLines(const PravelSettings& s);
PravelSettings ReadPravelLines(const std::vector<std::string>& lines, PravelSettings start,
                               std::vector<std::size_t>* unread = nullptr);
std::string PravelBatchLine(const PravelSettings& s);

// ---- codes.CNT and Dorrent.CNT -----------------------------------------------------

inline constexpr const char* kCodesControlFile = "codes.CNT";
inline constexpr const char* kJointControlFile = "Dorrent.CNT";

// A code check by its request code: 0..5 the member checks, 10..15 the joint
// checks.
struct CodeCheckInfo {
    const char* caption;
    const char* program;
    const char* keyword;  // without its blank
    const char* tag;      // joint checks: the code tag ("API" for 10, "APIL" with the nominal loads)
    // The factor box: shown, enabled, its label and its text at load.
    bool factorShown, factorEnabled;
    const char* factorLabel;
    const char* factorText;
    bool waterShown, spanShown;
};
// nullptr for a request that is no code check.
const CodeCheckInfo* CodeCheckOf(int mode);
inline bool IsJointCheck(int mode)
{
    return mode >= 10;
}

struct CodeCheckSettings {
    int mode = 1;
    std::string results;
    bool summary = true;
    std::string locs = "3";
    bool maxUR = false;  // "MaxUR Span Chk": 3 locations, written "-3"
    std::string factor = "1";
    std::string limit = "0.4";
    std::string water = "0";
    bool amplify = true, dam = false;  // the AISC 360 member options
    bool nominal = false;              // the API joint tag "APIL"
    bool operating = true;             // "O", else "E" (extreme)
    bool subCase = false;
    std::string subCaseTag = "Grp";
    std::string groupSet = "0";
    OutputSort sort;
};
// The output kind the file carries: members 1 summary, 2 full; joints 2
// summary, 1 full; interactive 3 for both.
int CodeOutputKind(const CodeCheckSettings& s, bool interactive);
std::string CodeTag(const CodeCheckSettings& s);
// The control file of the check (codes.CNT or Dorrent.CNT) and its lines.
const char* CodeControlFile(int mode);
std::vector<std::string> CodeCheckLines(const CodeCheckSettings& s, int outputKind);
CodeCheckSettings ReadCodeCheckLines(const std::vector<std::string>& lines, CodeCheckSettings start,
                                     std::vector<std::size_t>* unread = nullptr);
std::string CodeCheckBatchLine(const CodeCheckSettings& s, int outputKind);
std::optional<std::string> CheckCodeCheck(const CodeCheckSettings& s, int maxNamedSets);

// ---- checks and files ---------------------------------------------------------------

// The message refusing settings that would write a wrong control file or
// batch line: a value that is not a number, a group number beyond
// 0..maxNamedSets, a "/" in a text that becomes a batch field. nullopt when
// the settings can be written.
std::optional<std::string> CheckOut(const OutSettings& s, int maxNamedSets);
std::optional<std::string> CheckClavent(const ClaventSettings& s, int maxNamedSets);
std::optional<std::string> CheckPravel(const PravelSettings& s, int maxNamedSets);

// The lines a reader above could not take (their 0-based numbers in
// `unread`), named: "OUT.CNT line 3: not read: \"x\"", one a line; empty
// when every line was read.
std::string UnreadLines(std::string_view file, const std::vector<std::string>& lines,
                        const std::vector<std::size_t>& unread);
// The same for the user, with what stands in their place.
std::string UnreadLinesText(std::string_view file, const std::vector<std::string>& lines,
                            const std::vector<std::size_t>& unread);

using common::FileLines;
using common::LinesAsRead;

// The lines of a control file (CR LF, LF or CR); empty when it is missing.
std::vector<std::string> ReadControlLines(const std::filesystem::path& file);
// Writes the lines whole, with CR LF, through a temporary name. Throws
// common::FileError.
void WriteControlLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace run
