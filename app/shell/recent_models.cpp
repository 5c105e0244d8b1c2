/*
 * Keeps the list of last opened model paths in the settings and mirrors it in numbered menu items.
 * Opening a model reads the stored list, reorders it in memory, writes it back key by key, saves,
 * then refreshes the menu. The menu is rebuilt from the settings each time, so the settings must
 * be updated before a refresh.
 */
#include "app/shell/recent_models.h"

#include <stdexcept>

#include "app/session/controls.h"
#include "app/session/session.h"
#include "app/session/status_line.h"

namespace shell {

std::vector<std::string> RecentModels(const common::IniFile& settings)
{
    std::vector<std::string> out;
    // The key is ignored: an entry's place in the section decides its rank, not the number in its
    // key.
    for (auto& [key, value] : settings.Section(kLastModelsSection)) {
        out.push_back(value);
    }
    return out;
}

std::vector<std::string> PutFirst(const std::vector<std::string>& list, const std::string& path)
{
    std::vector<std::string> out{path};
    int found = -1;
    for (int i = int(list.size()) - 1; i >= 0; --i) {
        if (list[std::size_t(i)] == path) {
            found = i;
            break;
        }
    }
    for (int i = 0; i < int(list.size()); ++i) {
        // Only the match nearest the end is dropped. With A, B, C stored, opening C gives C, A, B.
        if (i == found) {
            continue;
        }
        if (int(out.size()) >= kMaxRecentModels) {
            break;
        }
        out.push_back(list[std::size_t(i)]);
    }
    return out;
}

namespace {

std::string RecentKey(int k)
{
    return "Recent" + std::to_string(k);
}

// Captions of items 1..8 from the stored values; items without a value are
// emptied. Shown only while `show` (the Primary task shows them).
void RefreshItems(Session& s, bool show)
{
    const std::vector<std::string> list = RecentModels(s.settings);
    bool any = false;
    for (int k = 1; k <= kMaxRecentModels; ++k) {
        const std::string item = Indexed("mnuRecent", k);
        // Items count from 1 and the list from 0; an empty stored value counts as no model.
        const bool has = k <= int(list.size()) && !list[std::size_t(k - 1)].empty();
        s.controls.SetCaption(item, has ? AbbreviatePath(0, list[std::size_t(k - 1)]) : std::string());
        s.controls.Show(item, show && has);
        any = any || has;
    }
    // Item 0 is the separator, hidden when no item holds a model.
    s.controls.Show(Indexed("mnuRecent", 0), show && any);
}

}  // namespace

void GetRecentFiles(Session& s)
{
    if (s.settings.Get(kLastModelsSection, "Recent1", "").empty()) {
        return;
    }
    RefreshItems(s, true);
    s.ControlsChanged();
}

void WriteRecentFiles(Session& s)
{
    const std::vector<std::string> old = RecentModels(s.settings);
    try {
        if (!s.settings.Get(kLastModelsSection, "Recent1", "").empty()) {
            const std::vector<std::string> list = PutFirst(old, s.store.ModelPath);
            // Starts at 2 because the new path goes under Recent1 below. With A, B stored, opening
            // C writes A to Recent2 and B to Recent3.
            for (int k = 2; k <= int(list.size()); ++k) {
                s.settings.Set(kLastModelsSection, RecentKey(k), list[std::size_t(k - 1)]);
            }
        }
        s.settings.Set(kLastModelsSection, RecentKey(1), s.store.ModelPath);
    } catch (const std::invalid_argument&) {
        return;  // a path with a line break cannot be listed
    }
    s.SaveSettings();
    RefreshItems(s, s.TaskMode == kTaskPrimary);
    s.ControlsChanged();
}

void ShowRecentItems(Session& s, bool show)
{
    RefreshItems(s, show);
}

}  // namespace shell
