// The group set files after a renumbering: the item numbers of their node or
// element lines follow the map. (The rest of the group set files' handling
// lives with the group commands.)
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/model/model_store.h"
#include "common/array2.h"

namespace loads {

// Rewrites every group set 1..MaxNamedSets flagged in use in <model>.NSG.
// kind 2 maps the node of each kind 2 line; kind 1 maps the element of each
// kind 1 (group) and kind 4 (colour) line, so an element keeps its colour.
// Items outside the map stay; an item the map deletes becomes 0. Rewritten
// lines put the three numbers at the starts of the print zones (columns 1,
// 15, 29); the title line and lines of other kinds stay as they were. Each
// set is written whole through a temporary name. A set file for which
// `alreadyCurrent` answers true (one saved after the renumbering) is left as
// it is, its path added to `leftAlone`. The texts returned name each set file
// that could not be read or written (that file is left as it was). Any other
// kind throws std::invalid_argument.
std::vector<std::string> RenumberGroupFiles(
    const model::ModelStore& store, int kind, const common::Array1<std::int16_t>& map,
    const std::function<bool(const std::filesystem::path&)>& alreadyCurrent = {},
    std::vector<std::string>* leftAlone = nullptr);

}  // namespace loads
