/*
 * Reads records out of a stream of fields and turns what does not fit into a DesignReadError with
 * its line. SeekKey moves just past a record key, then Label, Real and Field take the fields after
 * it, and EndRecord checks that nothing is left on the line. The position in in_ is the shared
 * state and each read moves it on, so calls must follow the order of the fields in the record.
 */
#include "common/design_files.h"

#include <cmath>
#include <vector>

namespace common {

namespace {

// Whether a line is shaped as a record: a first field (a key, or a number)
// and two numbers or more after it, and nothing else. Report headers and
// column titles never are.
bool RecordShaped(std::string_view line)
{
    std::vector<std::string_view> items;
    std::size_t p = 0;
    while (p < line.size()) {
        const std::size_t end = line.find_first_of(" \t,", p);
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        // Empty items are dropped, so a comma with blanks around it separates just as a single
        // blank does.
        if (stop > p) {
            items.push_back(line.substr(p, stop - p));
        }
        p = stop + 1;
    }
    if (items.size() < 3) {
        return false;
    }
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (!ParseDouble(items[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool DesignFieldReader::SeekKey(std::string_view key, bool strict)
{
    while (auto field = in_.Field()) {
        if (*field == key) {
            return true;
        }
        if (!strict) {
            continue;
        }
        // An exact match has returned above, so equality here means that only the letter case
        // differs.
        if (UCase(*field) == UCase(std::string(key))) {
            throw DesignReadError(DesignReadFault::Malformed,
                                  "\"" + *field + "\" is not the record key " + std::string(key) +
                                      " (a key is written in capitals)",
                                  in_.Line());
        }
        // The line is judged at its first field only, and after the letter-case test, so that "me
        // 4, 1, 4" is not reported here as a line without the key.
        if (in_.FieldInLine() == 1 && RecordShaped(in_.LineOfField())) {
            throw DesignReadError(DesignReadFault::Malformed,
                                  "\"" + Trim(std::string(in_.LineOfField())) +
                                      "\" holds a record's numbers but does not begin with the record key " +
                                      std::string(key),
                                  in_.Line());
        }
    }
    return false;
}

void DesignFieldReader::EndRecord()
{
    if (!in_.LineGoesOn()) {
        return;
    }
    // Taken before WholeLine reads on, so that the refusal names the record's own line.
    const int line = in_.Line();
    const std::string rest = Trim(in_.WholeLine().value_or(std::string()));
    throw DesignReadError(DesignReadFault::Malformed, "the line holds more than its record: \"" + rest + "\"",
                          line);
}

std::string DesignFieldReader::NumberField()
{
    std::optional<std::string> field = in_.NumberField();
    if (!field) {
        throw DesignReadError(DesignReadFault::EndOfData, "the data end inside a record", in_.Line());
    }
    return *field;
}

// A blank field gives 0 before any parsing. The fraction test precedes the range test, so 17.5 is
// refused as NotANumber and 40000 as Overflow.
std::int16_t DesignFieldReader::Label()
{
    const std::string field = NumberField();
    if (Trim(field).empty()) {
        return 0;
    }
    const std::optional<double> v = ParseDouble(field);
    if (!v) {
        throw DesignReadError(DesignReadFault::NotANumber, "\"" + field + "\" is not a label", in_.Line());
    }
    // A label is whole: a fraction is refused, never rounded onto another item.
    if (*v != std::floor(*v)) {
        throw DesignReadError(DesignReadFault::NotANumber, "the label \"" + field + "\" holds a fraction",
                              in_.Line());
    }
    const double r = *v;
    // Checked ahead of CInt, so that a label out of range is reported as a DesignReadError with
    // its line. An infinite value passes the fraction test and is stopped here.
    if (!(r >= -32768.0 && r <= 32767.0)) {
        throw DesignReadError(DesignReadFault::Overflow, "the label " + field + " is beyond the 16-bit range",
                              in_.Line());
    }
    return CInt(*v);
}

float DesignFieldReader::Real()
{
    const std::string field = NumberField();
    if (Trim(field).empty()) {
        return 0.0f;
    }
    const std::optional<float> v = ParseSingle(field);
    if (!v) {
        throw DesignReadError(DesignReadFault::NotANumber, "\"" + field + "\" is not a number", in_.Line());
    }
    return *v;
}

std::string DesignFieldReader::Field()
{
    std::optional<std::string> field = in_.Field();
    if (!field) {
        throw DesignReadError(DesignReadFault::EndOfData, "the data end inside a record", in_.Line());
    }
    return *field;
}

void DesignFieldReader::SkipLine()
{
    if (!in_.WholeLine()) {
        throw DesignReadError(DesignReadFault::EndOfData, "the data end before a line to be read",
                              in_.Line());
    }
}

// The caller must have taken the element label already: of "CN, 5, 17, 0.025, 0.5" this reads 17,
// 0.025 and 0.5. It does not call EndRecord.
CanRecordRest ReadCanRecordRest(DesignFieldReader& in)
{
    CanRecordRest r;
    r.node = in.Label();
    r.wall = in.Real();
    r.od = in.Real();
    return r;
}

}  // namespace common
