// The one reader of a whole number in a list-directed file (the solver's
// option and data files), and of one line of an option file, for every
// program that reads or writes such a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace common {

// A whole number as every reader of a list-directed file takes one: an
// optional sign and decimal digits only, within 32 bits ("+10" is 10; "1.",
// "1E0", "&H1" and "" are none). ListDirectedInput::ReadIntegers reads by it.
std::optional<std::int32_t> ReadWholeNumber(std::string_view item);

// The whole number one line of an option file gives, read as the solver
// reads it (ListDirectedInput::ReadIntegers(1) of that line: its first item,
// the rest of the line passed over, a null first item 0); nothing when the
// line holds no whole number first, or nothing at all. The dialogs that show
// and write these files, the preparation and the solver all read them by it.
std::optional<std::int32_t> WholeNumberOfLine(std::string_view line);

}  // namespace common
