// The pipe parameter files of a model: .XEP holds one PipeParamRecord
// (store_records.h, 24 bytes) per element, record number = element number,
// written record by record while the model is edited; .XEPS is its copy
// taken at each save, from which reading a model restores .XEP, so fitting
// changes made after the last save are discarded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/model/store/store_records.h"
#include "common/records.h"

namespace model {

class ModelStore;

inline constexpr const char* kPipeParamExt = ".XEP";
inline constexpr const char* kSavedPipeParamExt = ".XEPS";

// Opens a pipe parameter file as a file of 24-byte records (Read: found in
// any letter case; ReadWrite: created when missing). Throws common::FileError.
common::RecordFile OpenPipeParamFile(const std::filesystem::path& path, common::OpenMode mode);

// Record `element` (1 or more); a record never written reads as zeros.
// Throws common::FormatError for an element below 1, common::FileError when
// the file cannot be read.
PipeParamRecord ReadPipeParams(const common::RecordFile& file, std::int32_t element);
// Writes record `element` (1 or more). Throws as ReadPipeParams.
void WritePipeParams(common::RecordFile& file, std::int32_t element, const PipeParamRecord& record);

// True for an element whose record the save copies into .XEPS: a line element
// (ElemType 29 or below) with ElemHasPipeParams above 0.
bool HasSavedPipeParams(const ModelStore& store, std::int32_t element);

// What is wrong with a fittings record read from a file, or "" when nothing
// is: a type below 0, an end other than 0 (none given) to 3, or a factor,
// radius or angle that is not a finite number.
std::string PipeParamProblem(const PipeParamRecord& r);

// Writes .XEPS whole: for every element 1..ElementCount that
// HasSavedPipeParams, its record from `xep` under its number; the records
// between them are zeros and the file ends after the last one copied.
// Throws common::FileError, and common::FormatError naming `xep` and the
// element when a record copied holds a PipeParamProblem.
void WriteXepsFile(const std::filesystem::path& path, const ModelStore& store, const common::RecordFile& xep);

// One record of .XEPS with its element number.
struct PipeParamEntry {
    std::int16_t Element = 0;
    PipeParamRecord Record;
};

// The records of .XEPS for every element 1..ElementCount whose
// ElemHasPipeParams is above 0, in element order. Throws common::FileError
// when the file cannot be read, and common::FormatError naming it when its
// length is not a whole number of records or it ends before the record of an
// element that HasSavedPipeParams or a record holds a PipeParamProblem.
std::vector<PipeParamEntry> ReadXepsFile(const std::filesystem::path& path, const ModelStore& store);

// Writes the entries into .XEP (created when missing) under their element
// numbers; store.PipeParams keeps the last one written. Throws
// common::FileError.
void RestorePipeParams(const std::filesystem::path& xepPath, ModelStore& store,
                       const std::vector<PipeParamEntry>& entries);

}  // namespace model
