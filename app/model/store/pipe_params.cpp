/*
 * Keeps the fittings data of pipe elements in fixed-length records, where the element number is
 * also the record number, counted from 1. On a save, WriteXepsFile gathers the marked records of
 * the working record file into one byte image. On a load, ReadXepsFile turns such an image into a
 * list of entries, and RestorePipeParams writes that list back into a working file. The flags and
 * types in the store decide which elements take part, so they must be filled in before either
 * direction runs.
 */
#include "app/model/store/pipe_params.h"

#include <algorithm>
#include <cmath>

#include "app/model/files/model_files_io.h"
#include "app/model/store/model_store.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text.h"

namespace model {

namespace fs = std::filesystem;

namespace {

constexpr std::int16_t kLastPipeLineType = 29;

// Guards the lower end only: record numbers start at 1, and no upper limit is tested here.
void CheckPipeElement(const common::RecordFile& file, std::int32_t element)
{
    if (element < 1) {
        throw common::FormatError("Pipe parameter record " + std::to_string(element) + " of " +
                                  file.Path().filename().string() + " does not exist");
    }
}

// The record of `element` as the fittings record file `file` holds it, checked.
PipeParamRecord CheckedRecord(const fs::path& file, std::span<const std::uint8_t> bytes, int element)
{
    const PipeParamRecord r = UnpackPipeParamRecord(bytes);
    if (const std::string problem = PipeParamProblem(r); !problem.empty()) {
        files_detail::Damaged(
            file, "the fittings record of " + files_detail::Item("element", element) + " holds " + problem);
    }
    return r;
}

}  // namespace

// Returns the first problem found, in the order type, end, real values, or an empty string when
// the record is acceptable. The type has no upper limit here, and the real values need only be
// finite, so negative ones pass.
std::string PipeParamProblem(const PipeParamRecord& r)
{
    if (r.Type < 0) {
        return "fitting type " + std::to_string(r.Type) + ", below 0";
    }
    if (r.End < 0 || r.End > 3) {
        return "end " + std::to_string(r.End) + ", outside 0..3";
    }
    const std::pair<const char*, float> reals[] = {{"flexibility factor", r.KFlex},
                                                   {"in-plane factor", r.SifIn},
                                                   {"out-of-plane factor", r.SifOut},
                                                   {"bend radius", r.BendRadius},
                                                   {"mitre angle", r.MitreAngle}};
    for (const auto& [name, value] : reals) {
        if (!std::isfinite(value)) {
            return std::string(name) + " " + common::PlainFormSingle(value) + ", which is not a number";
        }
    }
    return {};
}

common::RecordFile OpenPipeParamFile(const fs::path& path, common::OpenMode mode)
{
    return common::RecordFile(path, kPipeParamRecordLength, mode);
}

PipeParamRecord ReadPipeParams(const common::RecordFile& file, std::int32_t element)
{
    CheckPipeElement(file, element);
    return UnpackPipeParamRecord(file.Read(element));
}

void WritePipeParams(common::RecordFile& file, std::int32_t element, const PipeParamRecord& record)
{
    CheckPipeElement(file, element);
    file.Write(element, PackPipeParamRecord(record));
}

// An element outside either table counts as having no saved record, so callers may pass a number
// without checking it first. Types up to and including kLastPipeLineType qualify.
bool HasSavedPipeParams(const ModelStore& store, std::int32_t element)
{
    if (!store.ElemHasPipeParams.InRange(element) || !store.ElemType.InRange(element)) {
        return false;
    }
    return store.ElemHasPipeParams[element] > 0 && store.ElemType[element] <= kLastPipeLineType;
}

// Element e sits at byte (e - 1) * record length, so the image has gaps for elements without a
// record. With records for elements 2 and 5 only, it holds five records, of which 1, 3 and 4 are
// zero bytes. It ends with the last qualifying element, and is empty if there is none.
void WriteXepsFile(const fs::path& path, const ModelStore& store, const common::RecordFile& xep)
{
    std::vector<std::uint8_t> bytes;
    for (int e = 1; e <= store.ElementCount; ++e) {
        if (!HasSavedPipeParams(store, e)) {
            continue;
        }
        const std::size_t at = std::size_t(e - 1) * kPipeParamRecordLength;
        bytes.resize(at + kPipeParamRecordLength, 0);
        const std::vector<std::uint8_t> record = xep.Read(e);
        // Called for its check alone; the bytes are copied as they were read, not packed again
        // from the decoded record.
        CheckedRecord(xep.Path(), record, e);
        std::copy_n(record.begin(), kPipeParamRecordLength, bytes.begin() + std::ptrdiff_t(at));
    }
    common::WriteFileAtomic(path, bytes);
}

std::vector<PipeParamEntry> ReadXepsFile(const fs::path& path, const ModelStore& store)
{
    files_detail::BinaryIn in(path);
    // The size must be a whole number of records. A file of two and a half records is reported as
    // ending inside record 3.
    if (in.Size() % kPipeParamRecordLength != 0) {
        files_detail::Damaged(
            path,
            "it ends inside " + files_detail::Item("record", long(in.Size() / kPipeParamRecordLength) + 1));
    }
    const std::vector<std::uint8_t> bytes = in.Bytes(in.Size());
    const std::size_t records = bytes.size() / kPipeParamRecordLength;
    std::vector<PipeParamEntry> entries;
    // Bounded by the flag table as well as the element count, because the loop indexes the table
    // directly.
    const int last = std::min<int>(store.ElementCount, store.ElemHasPipeParams.Hi());
    for (int e = 1; e <= last; ++e) {
        // Wider than the test used for saving: the flag alone is enough and the element type is
        // not looked at. A flagged element of a type above kLastPipeLineType therefore gets an
        // entry too, though the save copies no record for it.
        if (store.ElemHasPipeParams[e] <= 0) {
            continue;
        }
        PipeParamEntry entry;
        entry.Element = std::int16_t(e);
        if (std::size_t(e) <= records) {
            const std::size_t at = std::size_t(e - 1) * kPipeParamRecordLength;
            entry.Record = CheckedRecord(
                path, std::span<const std::uint8_t>(bytes).subspan(at, kPipeParamRecordLength), e);
        } else if (HasSavedPipeParams(store, e)) {
            // The save copies the record of every such element, so a file
            // that stops before it has lost its end.
            files_detail::Damaged(path, "it ends before the record of " + files_detail::Item("element", e));
        }
        // If the file stops before a flagged element whose type is not saved, the entry keeps its
        // default record.
        entries.push_back(entry);
    }
    return entries;
}

// With no entries the working file is not even opened. Otherwise each record goes to its element's
// place, and store.PipeParams is left holding the record of the last entry.
void RestorePipeParams(const fs::path& xepPath, ModelStore& store, const std::vector<PipeParamEntry>& entries)
{
    if (entries.empty()) {
        return;
    }
    common::RecordFile xep = OpenPipeParamFile(xepPath, common::OpenMode::ReadWrite);
    for (const PipeParamEntry& entry : entries) {
        store.PipeParams = entry.Record;
        WritePipeParams(xep, entry.Element, entry.Record);
    }
    xep.Close();
}

}  // namespace model
