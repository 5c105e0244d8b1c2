// The load-case directory <model>.NSL: a random-access file of 86-byte
// records, record n + 1 describing case n: sixteen flag bytes (Flags(1) = 1
// an entry in use; Flags(2) = 1 the case has been prepared; Flags(3) set for a
// generated case), a 50-character description and a 20-character date and
// time, both blank-padded.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace prep {

inline constexpr std::size_t kCaseRecordLength = 86;

struct CaseDirectoryRecord {
    std::array<std::uint8_t, 16> Flags{};
    std::string Description;  // 50 characters as stored
    std::string DateTime;     // 20 characters as stored
};

// The record of case n (n >= 0); beyond the end of the file (or with no file)
// a free record. Throws PrepError(63) for a case below 0, common::FileError
// when the file cannot be read.
CaseDirectoryRecord ReadCaseRecord(const std::string& modelPath, int caseNumber);
// Writes the record of case n, creating or extending the file. Texts are cut
// or blank-padded to their fields. Throws as ReadCaseRecord.
void WriteCaseRecord(const std::string& modelPath, int caseNumber, const CaseDirectoryRecord& r);

// Sets Flags(2) of case n to `prepared` and leaves the rest of the record as
// it is.
void SetCasePrepared(const std::string& modelPath, int caseNumber, bool prepared);

}  // namespace prep
