// Reading the design data files of a model: the member design file .ELN
// ("ME" records) and the joint design file .ECI ("CN" records). The main
// program and the joint converter both read them with this reader.
//
// A file is read as one sequence of fields across its lines (the Input #
// rules of common::ListInput): a text field runs to the next comma or the end
// of its line; a number field also ends at a blank, and the blanks and one
// comma after it belong to it. A record is found by its key field; every
// other field (report headers, column titles) is passed over one by one, so
// the comma-separated report form "CN, 5 ,     17 ,       0.02500,    0.50000"
// and the blank-separated short form "CN, 5  17  .025  .5 " read alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/text.h"

namespace common {

// Why a design file could not be read on.
enum class DesignReadFault {
    EndOfData,   // the data ended inside a record
    NotANumber,  // a field where a number belongs is not one
    Overflow,    // a label beyond the 16-bit range
    Malformed,   // a record off its form: its key in other letters, more fields than it holds
};

class DesignReadError : public FormatError {
public:
    DesignReadError(DesignReadFault fault, const std::string& what, int line = 0)
        : FormatError(what), fault_(fault), line_(line)
    {
    }
    DesignReadFault Fault() const { return fault_; }
    // The line (from 1) where the reader stood; 0 when not known.
    int Line() const { return line_; }
    // "line N: " before the text when the line is known.
    std::string WithLine() const
    {
        return (line_ > 0 ? "line " + std::to_string(line_) + ": " : "") + what();
    }

private:
    DesignReadFault fault_;
    int line_;
};

class DesignFieldReader {
public:
    explicit DesignFieldReader(std::string text) : in_(std::move(text)) {}

    // Passes over text fields up to and including the next one that is
    // exactly key (letter case counts); false when the data end first.
    // `strict`: a record that a save would drop throws DesignReadError naming
    // its line, rather than being passed over: a field that is the key in
    // other letters ("me" for "ME"), and a line shaped as a record (a first
    // field and two numbers or more after it, nothing else) whose first field
    // is not the key ("ME2 4 1 4 1 4", "MF,4 ...").
    bool SeekKey(std::string_view key, bool strict = false);
    // Throws DesignReadError naming the line when the line of the field taken
    // last holds more after it: a record ends with its last field.
    void EndRecord();
    // The next number field as a 16-bit label: a whole number (a fraction is
    // refused), an empty field between two commas is 0. Throws DesignReadError.
    std::int16_t Label();
    // The next number field as a single value (empty field: 0). Throws
    // DesignReadError.
    float Real();
    // The next text field; throws DesignReadError at the end of data.
    std::string Field();
    // Passes over the rest of the current line, or the next line when the
    // current one is used up (Line Input); throws DesignReadError at the end
    // of data.
    void SkipLine();
    // The line (from 1) of the field taken last, for a refusal that names it.
    int Line() const { return in_.Line(); }

private:
    std::string NumberField();
    ListInput in_;
};

// The rest of a "CN" record after its element label: the node at the element
// end the can belongs to, the can's wall thickness and outside diameter.
struct CanRecordRest {
    std::int16_t node = 0;
    float wall = 0;
    float od = 0;
};
CanRecordRest ReadCanRecordRest(DesignFieldReader& in);

}  // namespace common
