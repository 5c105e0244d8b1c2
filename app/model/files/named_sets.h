// The named-set index files of a model (.NSL load cases, .NSC combinations,
// .NSG group sets, .NSP processed results, .NSS result sets, .NSV saved
// views). Each is a random-access file of 86-byte records; the record of item
// n is record n + 1. The index only describes an item; its data lives in the
// item's own file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include "common/text.h"

namespace model {
class ModelStore;
}

namespace loads {

inline constexpr std::size_t kNamedSetRecordLength = 86;
inline constexpr std::size_t kNamedSetDescriptionLength = 50;
inline constexpr std::size_t kNamedSetDateTimeLength = 20;

// Index file extensions, in canonical spelling.
inline constexpr const char* kLoadCaseIndex = ".NSL";
inline constexpr const char* kCombinationIndex = ".NSC";
inline constexpr const char* kGroupSetIndex = ".NSG";
inline constexpr const char* kResultsIndex = ".NSP";
inline constexpr const char* kResultSetIndex = ".NSS";
inline constexpr const char* kSavedViewIndex = ".NSV";

// One index record: 16 flag bytes (0 or 1; flag 1 = the item exists), a
// 50-character description and a 20-character date-and-time text, both
// blank-padded on file. Texts longer than their field are cut when packed.
struct NamedSetRecord {
    std::array<std::uint8_t, 16> Flags{};
    std::string Description;  // as stored: read records keep their trailing blanks
    std::string DateTime;

    bool InUse() const { return Flags[1] == 1; }
    bool operator==(const NamedSetRecord&) const = default;
};

// The record as its 86 file bytes.
std::array<std::uint8_t, kNamedSetRecordLength> PackNamedSet(const NamedSetRecord& r);
// A record from its file bytes; fewer than 86 bytes throw common::FormatError.
NamedSetRecord UnpackNamedSet(std::span<const std::uint8_t> bytes);
// A free record: every flag 0, both texts blank to their field length.
NamedSetRecord FreeNamedSet();

// The record of item n (0..32767) of an index file (the model path followed by
// the extension). A missing file, or a record beyond the end of the file,
// reads as a free record. Throws common::FileError when the file exists but
// cannot be read, std::out_of_range for an item below 0.
NamedSetRecord ReadNamedSet(const std::string& modelPath, std::string_view ext, int item);

// The records of items 0..count - 1 of an index file in one pass (vector
// index = item); the part beyond the end of the file reads as free records.
std::vector<NamedSetRecord> ReadNamedSetIndex(const std::string& modelPath, std::string_view ext, int count);

// The load case files of the model at `modelPath` (with `maxNamedSets` the
// last case number) its case index does not list: the user's own files
// beside the model, which no save brings to new labels or takes loads out
// of. Their paths as they are spelled on disk, in case order; an index that
// cannot be read lists none.
std::vector<std::string> UnlistedCaseFiles(const std::string& modelPath, int maxNamedSets);

// Writes the record of item n (0..32767), creating the file when it is
// missing and extending it when shorter. Throws common::FileError.
void WriteNamedSet(const std::string& modelPath, std::string_view ext, int item, const NamedSetRecord& r);
// The same into the index file given (a staged copy of one).
void WriteNamedSetRecord(const std::filesystem::path& indexFile, int item, const NamedSetRecord& r);

// Makes `current` free and writes it as every record 1..MaxNamedSets + 1 of
// the six index files of store.ModelPath, in the order .NSL, .NSG, .NSC, .NSP,
// .NSS, .NSV. Records beyond that count are kept. Throws common::FileError at
// the first file that cannot be written.
void ResetNamedSetIndexes(const model::ModelStore& store, NamedSetRecord& current);

// Item numbers typed by a user or read from a command line become file names
// only through this check: the text, blanks around it allowed, must be digits
// alone, and the number must lie in minNumber..maxNumber. nullopt otherwise.
// Load cases and combinations are written from 1 (the preparation runs no
// case 0); an existing 0 can still be read or deleted.
std::optional<std::int16_t> ItemNumberFromText(std::string_view text, int maxNumber, int minNumber = 0);
// The message for a number that failed ItemNumberFromText: what ("Load case",
// "Combination"), the text as typed and the range.
std::string BadItemNumberText(std::string_view what, std::string_view text, int maxNumber, int minNumber = 0);

// Date and time texts of index records and load-case files: the short date
// dd/mm/yyyy, the long time hh:mm:ss (24-hour), and both joined by a blank.
using common::LongTimeText;
using common::ShortDateText;
std::string DateTimeText(const std::tm& t);

}  // namespace loads
