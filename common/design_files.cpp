#include "common/design_files.h"

#include <cmath>

namespace common {

bool DesignFieldReader::SeekKey(std::string_view key, bool refuseOtherCase)
{
    while (auto field = in_.Field()) {
        if (*field == key) {
            return true;
        }
        if (refuseOtherCase && UCase(*field) == UCase(std::string(key))) {
            throw DesignReadError(DesignReadFault::Malformed,
                                  "\"" + *field + "\" is not the record key " + std::string(key) +
                                      " (a key is written in capitals)",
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

CanRecordRest ReadCanRecordRest(DesignFieldReader& in)
{
    CanRecordRest r;
    r.node = in.Label();
    r.wall = in.Real();
    r.od = in.Real();
    return r;
}

}  // namespace common
