// Error types shared by every program.
#pragma once

#include <stdexcept>
#include <string>

namespace common {

// A file could not be opened, read or written; what() names the file.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file was read but its contents do not fit its layout (short, corrupt,
// out-of-range values); what() names the file and the fault.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A numeric conversion overflowed its type (CInt of 40000, say).
class OverflowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A child program could not be started.
class ProcessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace common
