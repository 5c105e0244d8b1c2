// What a paste of a definition text would do to the properties the target
// model holds already.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/model/store/model_store.h"

namespace model {

// The property codes that interpreting the property records of `text` (a
// paste buffer) with the codes as written would give other values than the
// target holds now: "Geom g", "Material m", "Couple property s",
// "Integer constant k" and "Real constant k", in that order. Codes above the
// target's counts are new to it and are not named. The target is not changed.
// Throws common::FileError when the text cannot be read.
std::vector<std::string> PropertiesReplacedByPaste(ModelStore& target, const std::filesystem::path& text);

}  // namespace model
