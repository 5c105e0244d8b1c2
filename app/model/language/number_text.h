// Whether a field of a definition or load text holds a number as the
// language reads one: the field reader of every user's text
// (common/field_reader.h) decides.
#pragma once

#include <string_view>

#include "common/field_reader.h"

namespace model {

inline bool IsNumberText(std::string_view field)
{
    return common::ReadNumberField(field).has_value();
}

}  // namespace model
