// The failures of the preparation program. Each carries the error number that
// the error report shows and by which it picks its message: 53 file not found,
// 61 disk full, 70 file in use or access denied, 9 a table too small for the
// data; the others are only shown by their number.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace prep {

// Error numbers of the report.
inline constexpr int kErrIndex = 9;             // index outside the bounds of a table
inline constexpr int kErrOverflow = 6;          // a number too large for its type
inline constexpr int kErrNoMemory = 7;          // a table could not be allocated
inline constexpr int kErrDivision = 11;         // division by zero
inline constexpr int kErrBadData = 13;          // a file's contents do not fit its layout
inline constexpr int kErrNotFound = 53;         // file not found
inline constexpr int kErrIo = 57;               // another input/output failure
inline constexpr int kErrDiskFull = 61;         // disk full
inline constexpr int kErrPastEnd = 62;          // a file ended before its data
inline constexpr int kErrInUse = 70;            // file in use: another run of the model
inline constexpr int kErrNoAccess = 75;         // a file or folder that cannot be written
inline constexpr int kErrPathNotFound = 76;     // a folder that does not exist
inline constexpr int kErrBadRecordNumber = 63;  // a record number below 1
inline constexpr int kErrNotAvailable = 5;      // the case needs a step this program lacks

// A failure with its error number; what() gives the detail (usually the file).
class PrepError : public std::runtime_error {
public:
    PrepError(int number, const std::string& detail) : std::runtime_error(detail), number_(number) {}
    int Number() const { return number_; }

private:
    int number_;
};

// An index outside the bounds of a table (error 9).
class IndexError : public PrepError {
public:
    IndexError(int index, int lo, int hi);
};

// A message has been shown (or logged) and the run must end at once, as a
// failure, without a further report.
class PrepAbort : public std::runtime_error {
public:
    explicit PrepAbort(const std::string& why) : std::runtime_error(why) {}
};

// The error number of any exception the preparation can raise: a PrepError
// keeps its own; file errors are told apart by their system reason (missing
// 53, disk full 61, access denied or busy 70, other 57); format errors 13;
// overflow 6; out-of-range 9; bad_alloc 7; anything else 5.
int ErrorNumberOf(const std::exception& e);

// Throws PrepError(53) naming path when no file of that name exists (found
// without regard to letter case).
void RequireFile(const std::string& path);

}  // namespace prep
