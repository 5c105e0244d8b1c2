// The recent-model list of the File menu: up to eight model paths in the
// per-user settings (section "LastModels", keys "Recent1" newest to
// "Recent8"), shown under the File menu's separator.
#pragma once

#include <string>
#include <vector>

#include "common/settings.h"

namespace shell {

class Session;

inline constexpr int kMaxRecentModels = 8;
inline constexpr const char* kLastModelsSection = "LastModels";

// The values of section "LastModels" in their stored order.
std::vector<std::string> RecentModels(const common::IniFile& settings);

// The list after `path` was opened: a path already in the list (found from the
// last entry backwards, letter case counting) moves to the front and the ones
// before it move down one place; a new path goes to the front and pushes the
// eighth one out.
std::vector<std::string> PutFirst(const std::vector<std::string>& list, const std::string& path);

// At start-up: when "Recent1" holds a model, the separator and one item per
// stored value (at most eight), captioned with the shortened path.
void GetRecentFiles(Session& s);

// Puts the current model path first in the settings and in the menu items;
// the settings are saved at once so a second program sees the list.
void WriteRecentFiles(Session& s);

// Shows the separator and the items that hold a model (entering Primary), or
// hides them all (leaving Primary).
void ShowRecentItems(Session& s, bool show);

}  // namespace shell
