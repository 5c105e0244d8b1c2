/*
 * Converts named-set records to and from fixed 86-byte images and moves them between memory and a
 * model's index files. Callers count items from 0 while the record files count from 1, so each
 * access by item adds one. Reads resolve the file name without regard to case and fall back to a
 * free record where nothing is stored, so a missing or short index is no error. Writes pack the
 * record first and replace it whole. The remaining functions check typed item numbers and compare
 * the load case index with the case files on disk.
 */
#include "app/model/files/named_sets.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "app/model/store/model_store.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"

namespace loads {

namespace {

// The upper bound matches the largest value ItemNumberFromText can return, and the lower one keeps
// item + 1 at 1 or above, the first record number.
void CheckItem(int item)
{
    if (item < 0 || item > 32767) {
        throw std::out_of_range("Index item " + std::to_string(item) + " is outside 0..32767");
    }
}

}  // namespace

std::array<std::uint8_t, kNamedSetRecordLength> PackNamedSet(const NamedSetRecord& r)
{
    std::vector<std::uint8_t> buf;
    buf.reserve(kNamedSetRecordLength);
    common::RecordWriter w(buf);
    for (std::uint8_t f : r.Flags) {
        w.U8(f);
    }
    w.Text(r.Description, kNamedSetDescriptionLength).Text(r.DateTime, kNamedSetDateTimeLength);
    std::array<std::uint8_t, kNamedSetRecordLength> out{};
    // The copy has no bound of its own: 16 flags + 50 + 20 characters fill the 86 bytes exactly,
    // so a changed field width must change kNamedSetRecordLength too.
    std::copy(buf.begin(), buf.end(), out.begin());
    return out;
}

NamedSetRecord UnpackNamedSet(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kNamedSetRecordLength) {
        throw common::FormatError("Named-set record of " + std::to_string(bytes.size()) +
                                  " bytes is shorter than 86 bytes");
    }
    // Bytes beyond the first 86 are ignored; the fields are then taken in the order PackNamedSet
    // writes them.
    common::RecordReader rd(bytes.first(kNamedSetRecordLength));
    NamedSetRecord r;
    for (auto& f : r.Flags) {
        f = rd.U8();
    }
    r.Description = rd.Text(kNamedSetDescriptionLength);
    r.DateTime = rd.Text(kNamedSetDateTimeLength);
    return r;
}

NamedSetRecord FreeNamedSet()
{
    NamedSetRecord r;
    // Full-width blanks rather than empty strings let a free record compare equal to one read back
    // from file.
    r.Description.assign(kNamedSetDescriptionLength, ' ');
    r.DateTime.assign(kNamedSetDateTimeLength, ' ');
    return r;
}

NamedSetRecord ReadNamedSet(const std::string& modelPath, std::string_view ext, int item)
{
    CheckItem(item);
    const auto found = common::FindFileNoCase(common::ModelFile(modelPath, ext));
    if (!found) {
        return FreeNamedSet();
    }
    common::RecordFile f(*found, kNamedSetRecordLength, common::OpenMode::Read);
    // An index written before the capacity was raised is shorter than the
    // capacity says; its missing records are free entries.
    if (item + 1 > f.RecordCount()) {
        return FreeNamedSet();
    }
    return UnpackNamedSet(f.Read(item + 1));
}

std::vector<NamedSetRecord> ReadNamedSetIndex(const std::string& modelPath, std::string_view ext, int count)
{
    if (count < 1) {
        return {};
    }
    std::vector<NamedSetRecord> out(std::size_t(count), FreeNamedSet());
    const auto found = common::FindFileNoCase(common::ModelFile(modelPath, ext));
    if (!found) {
        return out;
    }
    common::RecordFile f(*found, kNamedSetRecordLength, common::OpenMode::Read);
    const std::int64_t have = f.RecordCount();
    // Stops at the shorter of the two: with count 100 and 60 records on file, items 60 to 99 keep
    // the free records set above.
    for (int n = 1; n <= count && n <= have; ++n) {
        out[std::size_t(n - 1)] = UnpackNamedSet(f.Read(n));
    }
    return out;
}

void WriteNamedSet(const std::string& modelPath, std::string_view ext, int item, const NamedSetRecord& r)
{
    WriteNamedSetRecord(common::ModelFile(modelPath, ext), item, r);
}

void WriteNamedSetRecord(const std::filesystem::path& indexFile, int item, const NamedSetRecord& r)
{
    CheckItem(item);
    common::RecordFile f(indexFile, kNamedSetRecordLength, common::OpenMode::ReadWrite);
    const auto bytes = PackNamedSet(r);
    f.Write(item + 1, bytes);
    f.Close();
}

void ResetNamedSetIndexes(const model::ModelStore& store, NamedSetRecord& current)
{
    // Cleared before any file is opened, so the caller's record is free even when a write below
    // throws.
    current = FreeNamedSet();
    const auto bytes = PackNamedSet(current);
    for (const char* ext : {kLoadCaseIndex, kGroupSetIndex, kCombinationIndex, kResultsIndex, kResultSetIndex,
                            kSavedViewIndex}) {
        common::RecordFile f(common::ModelFile(store.ModelPath, ext), kNamedSetRecordLength,
                             common::OpenMode::ReadWrite);
        // One more than MaxNamedSets because item 0 has a record too: a maximum of 99 gives
        // records 1 to 100.
        for (int n = 1; n <= int(store.MaxNamedSets) + 1; ++n) {
            f.Write(n, bytes);
        }
        f.Close();
    }
}

std::optional<std::int16_t> ItemNumberFromText(std::string_view text, int maxNumber, int minNumber)
{
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') {
        ++b;
    }
    while (e > b && text[e - 1] == ' ') {
        --e;
    }
    // Five characters at most keep the sum below within 99999, so it cannot overflow. Leading
    // zeros count: "00012" gives 12, but "000012" is refused.
    if (b == e || e - b > 5) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    // The fixed 32767 limit protects the narrowing cast when maxNumber is larger.
    if (value > maxNumber || value > 32767 || value < minNumber) {
        return std::nullopt;
    }
    return std::int16_t(value);
}

std::string BadItemNumberText(std::string_view what, std::string_view text, int maxNumber, int minNumber)
{
    return std::string(what) + " number \"" + std::string(text) + "\" is not a whole number from " +
           std::to_string(minNumber) + " to " + std::to_string(maxNumber);
}

std::string DateTimeText(const std::tm& t)
{
    return ShortDateText(t) + " " + LongTimeText(t);
}

std::vector<std::string> UnlistedCaseFiles(const std::string& modelPath, int maxNamedSets)
{
    std::vector<std::string> files;
    std::vector<NamedSetRecord> index;
    try {
        index = ReadNamedSetIndex(modelPath, kLoadCaseIndex, maxNamedSets + 1);
    } catch (const std::exception&) {
        // An index that cannot be read lists none.
    }
    for (int n = 0; n <= maxNamedSets; ++n) {
        const std::string file = common::CaseFile(modelPath, ".L", n);
        // The size test covers an index left empty by a failed read; every case file found is then
        // returned as unlisted.
        const bool listed = std::size_t(n) < index.size() && index[std::size_t(n)].InUse();
        if (!listed && common::FileExistsNoCase(file)) {
            files.push_back(common::ResolveNoCase(file).string());
        }
    }
    return files;
}

}  // namespace loads
