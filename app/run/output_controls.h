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
// The integer value of a text box: the number at the start of the text (0
// when none), rounded half to even.
std::int32_t IntegerValue(std::string_view text);
// A location count as its box keeps it when left: below 1 becomes low ("2"
// for forces, "1" for stresses), above 21 becomes "21"; else unchanged.
std::string ClampLocations(const std::string& text, int low);
// A limit as the ratio sort shows it when its box is left: "####0.0##".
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
// missing or unreadable value leaves its setting.
OutSettings ReadOutLines(const std::vector<std::string>& lines, OutSettings start);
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
ClaventSettings ReadClaventLines(const std::vector<std::string>& lines, ClaventSettings start);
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
PravelSettings ReadPravelLines(const std::vector<std::string>& lines, PravelSettings start);
std::string PravelBatchLine(const PravelSettings& s);

// ---- checks and files ---------------------------------------------------------------

// The message refusing settings that would write a wrong control file or
// batch line: a value that is not a number, a group number beyond
// 0..maxNamedSets, a "/" in a text that becomes a batch field. nullopt when
// the settings can be written.
std::optional<std::string> CheckOut(const OutSettings& s, int maxNamedSets);
std::optional<std::string> CheckClavent(const ClaventSettings& s, int maxNamedSets);
std::optional<std::string> CheckPravel(const PravelSettings& s, int maxNamedSets);

// The lines of a control file (CR LF or LF); empty when it is missing.
std::vector<std::string> ReadControlLines(const std::filesystem::path& file);
// Writes the lines whole, with CR LF, through a temporary name. Throws
// common::FileError.
void WriteControlLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace run
