/*
 * Parses an INI text into entries whose lines carry both the parsed key and value and the exact
 * bytes read, so that an unchanged line can be written back byte for byte. Set, Delete and
 * DeleteSection build a Change, run it through Apply on the entries in memory and queue it. Save
 * runs the queue through Apply again, on a freshly read copy, writes that copy's Text and takes
 * over its entries. The free functions after the class work out where the settings files lie and
 * turn a folder named in one into a full path.
 */
#include "common/settings.h"

#include <pwd.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "common/errors.h"
#include "common/files.h"
#include "common/lines_as_read.h"
#include "common/records.h"

namespace common {

namespace {

// The result is a view into s and must not outlive it; callers that keep it copy it into a string.
std::string_view TrimBlanks(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Whole decimal number at the start of s; nullopt when it does not fit an int.
std::optional<int> LeadingInt(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Stopping here keeps v from overflowing however many digits follow. The extra 1 lets
        // -2147483648 through, whose digits exceed INT_MAX by one before the sign is applied; a
        // positive 2147483648 is refused after the loop.
        if (v > static_cast<long long>(INT_MAX) + 1) {
            return std::nullopt;
        }
    }
    v = negative ? -v : v;
    if (v > INT_MAX || v < INT_MIN) {
        return std::nullopt;
    }
    return int(v);
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path))
{
    const FileLines file = ReadFileLines(path_);
    mark_ = file.mark;
    // The first line end found counts as the file's own, even where ends are mixed. A last line
    // without an end is passed over, and a file with no end at all keeps the default.
    if (const auto found =
            std::find_if(file.ends.begin(), file.ends.end(), [](const std::string& e) { return !e.empty(); });
        found != file.ends.end()) {
        lineEnd_ = *found;
    }
    Entry* current = nullptr;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const std::string& raw = file.lines[i];
        std::string asRead = raw + file.ends[i];
        const std::string_view line = TrimBlanks(raw);
        if (!line.empty() && line.front() == '[' && line.back() == ']') {
            const std::string name(TrimBlanks(line.substr(1, line.size() - 2)));
            // A header met again, in whatever case, leads back to the first entry, so the lines
            // below it are added there and written under the first header.
            current = Find(name);
            if (!current) {
                entries_.push_back({name, true, {}, std::move(asRead)});
                // push_back may move the entries, so the pointer is taken anew after it.
                current = &entries_.back();
            }
            continue;
        }
        if (!current) {
            // Lines before the first header belong to an unnamed section, which
            // is written back without a header.
            entries_.push_back({"", false, {}, std::nullopt});
            current = &entries_.back();
        }
        const auto eq = line.find('=');
        const bool comment = !line.empty() && (line.front() == ';' || line.front() == '#');
        // A line such as "=5" has no key and is kept raw, like a comment, where Get does not see
        // it.
        if (line.empty() || comment || eq == std::string_view::npos ||
            TrimBlanks(line.substr(0, eq)).empty()) {
            current->lines.push_back({false, {}, raw, std::move(asRead)});
        } else {
            current->lines.push_back({true, std::string(TrimBlanks(line.substr(0, eq))),
                                      std::string(TrimBlanks(line.substr(eq + 1))), std::move(asRead)});
        }
    }
}

// The pointer holds only until entries_ grows or loses an element.
IniFile::Entry* IniFile::Find(std::string_view section)
{
    for (auto& e : entries_) {
        if (SameNameNoCase(e.section, section)) {
            return &e;
        }
    }
    return nullptr;
}

const IniFile::Entry* IniFile::Find(std::string_view section) const
{
    for (const auto& e : entries_) {
        if (SameNameNoCase(e.section, section)) {
            return &e;
        }
    }
    return nullptr;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const
{
    if (const Entry* e = Find(section)) {
        for (const auto& l : e->lines) {
            // Where a key stands twice the first one counts, which is also the one Apply replaces.
            if (l.isKey && SameNameNoCase(l.key, key)) {
                return l.value;
            }
        }
    }
    return std::nullopt;
}

std::string IniFile::Get(std::string_view section, std::string_view key, std::string_view deflt) const
{
    auto v = Get(section, key);
    return v ? *v : std::string(deflt);
}

int IniFile::GetInt(std::string_view section, std::string_view key, int deflt) const
{
    const auto v = Get(section, key);
    if (!v) {
        return deflt;
    }
    return LeadingInt(*v).value_or(deflt);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string where = "setting [" + std::string(section) + "] " + std::string(key);
    // The empty name belongs to the lines before the first header, which have no header to be
    // written. Blanks around a name would be trimmed at the next read, and the section would no
    // longer match.
    if (section.empty() || section.find(']') != std::string_view::npos || HasLineBreak(section) ||
        TrimBlanks(section) != section) {
        throw std::invalid_argument(where + ": not a valid section name");
    }
    // The line is written as key=value and has to read back the same: key "a=b" with value "1"
    // would come back as key "a", and key "[x" with value "1]" as a section header.
    if (key.empty() || TrimBlanks(key) != key || key.find('=') != std::string_view::npos ||
        HasLineBreak(key) || key.front() == '[' || key.front() == ';' || key.front() == '#') {
        throw std::invalid_argument(where + ": not a valid key");
    }
    if (HasLineBreak(value)) {
        throw std::invalid_argument(where + ": a value cannot hold a line break");
    }
    Change change{Change::Kind::Set, std::string(section), std::string(key), std::string(TrimBlanks(value))};
    Apply(change);
    changes_.push_back(std::move(change));
}

void IniFile::SetInt(std::string_view section, std::string_view key, int value)
{
    Set(section, key, std::to_string(value));
}

// The change is queued even when nothing matches now, so a key that another program adds before
// the save is deleted too.
void IniFile::Delete(std::string_view section, std::string_view key)
{
    Change change{Change::Kind::Delete, std::string(section), std::string(key), {}};
    Apply(change);
    changes_.push_back(std::move(change));
}

void IniFile::DeleteSection(std::string_view section)
{
    Change change{Change::Kind::DeleteSection, std::string(section), {}, {}};
    Apply(change);
    changes_.push_back(std::move(change));
}

void IniFile::Apply(const Change& change)
{
    const std::string& section = change.section;
    switch (change.kind) {
        case Change::Kind::Set: {
            Entry* e = Find(section);
            if (!e) {
                entries_.push_back({section, true, {}, std::nullopt});
                e = &entries_.back();
            }
            for (auto& l : e->lines) {
                if (l.isKey && SameNameNoCase(l.key, change.key)) {
                    // An equal value keeps asRead and with it the line's spacing: "Size = 5" set
                    // to 5 is written as it stood, set to 6 it becomes "Size=6".
                    if (l.value != change.value) {
                        l.value = change.value;
                        l.asRead.reset();
                    }
                    return;
                }
            }
            // A new key goes after the section's last line that is not blank.
            auto at = e->lines.end();
            // Testing isKey first keeps a key with an empty value from passing as a blank line.
            // After "a=1" and two blank lines, at moves back two places and the new key lands
            // right under "a=1".
            while (at != e->lines.begin() && !std::prev(at)->isKey &&
                   TrimBlanks(std::prev(at)->value).empty()) {
                --at;
            }
            e->lines.insert(at, {true, change.key, change.value, std::nullopt});
            break;
        }
        case Change::Kind::Delete:
            if (Entry* e = Find(section)) {
                // Duplicates go as well, or the next one would become the value Get returns.
                std::erase_if(e->lines,
                              [&](const Line& l) { return l.isKey && SameNameNoCase(l.key, change.key); });
            }
            break;
        case Change::Kind::DeleteSection:
            // Testing headed spares the lines before the first header, whose section name is
            // empty, when an empty name is passed.
            std::erase_if(entries_,
                          [&](const Entry& e) { return e.headed && SameNameNoCase(e.section, section); });
            break;
    }
}

std::vector<std::pair<std::string, std::string>> IniFile::Section(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> out;
    if (const Entry* e = Find(section)) {
        // A key stored twice gives two pairs here, though Get returns only the first.
        for (const auto& l : e->lines) {
            if (l.isKey) {
                out.emplace_back(l.key, l.value);
            }
        }
    }
    return out;
}

std::string IniFile::Text() const
{
    std::string text = mark_;
    // A line read last without an end gets one when a line follows it.
    const auto put = [&](const std::string& line) {
        // The size is compared with that of the mark, so that a mark alone is not taken for an
        // unfinished line.
        if (text.size() > mark_.size() && text.back() != '\n' && text.back() != '\r') {
            text += lineEnd_;
        }
        text += line;
    };
    for (const auto& e : entries_) {
        if (e.header) {
            put(*e.header);
        } else if (e.headed) {
            // With "a=1" read without an end and a new section S, the first put closes the line
            // and adds the blank one, giving "a=1", an empty line, then "[S]". A file still empty
            // gets no blank line.
            if (text.size() > mark_.size()) {
                put(lineEnd_);  // a blank line before a new section
            }
            put("[" + e.section + "]" + lineEnd_);
        }
        for (const auto& l : e.lines) {
            put(l.asRead ? *l.asRead : (l.isKey ? l.key + "=" + l.value : l.value) + lineEnd_);
        }
    }
    return text;
}

void IniFile::Save()
{
    if (path_.empty()) {
        throw FileError("Cannot write the settings: no file name");
    }
    // Another program (the registration utility, a second copy of this one)
    // may have written the file since it was read: its keys are kept.
    IniFile now(path_);
    // The order matters: a section deleted and then given a key ends with that key alone, while
    // the reverse order would leave no section.
    for (const Change& change : changes_) {
        now.Apply(change);
    }
    const auto folder = path_.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            throw FileError("Cannot write " + path_.string() + ": " + ec.message());
        }
    }
    // Text runs on the fresh copy, so the mark and line end are those of the file as just read.
    // This object changes only after the write has returned, so a throw leaves the queue for
    // another Save.
    WriteFileAtomic(path_, std::string_view(now.Text()));
    entries_ = std::move(now.entries_);
    changes_.clear();
}

std::filesystem::path UserSettingsFolder()
{
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? std::string(v) : std::string();
    };
    // Taken as given: no "Kestrav" folder is added, and a relative path is accepted, unlike the
    // one below.
    if (auto own = env("KESTRAV_CONFIG_HOME"); !own.empty()) {
        return own;
    }
    // A relative XDG_CONFIG_HOME is to be ignored, as the base-directory rules say.
    if (auto xdg = env("XDG_CONFIG_HOME"); !xdg.empty() && xdg.front() == '/') {
        return std::filesystem::path(xdg) / "Kestrav";
    }
    std::string home = env("HOME");
    // An unset and an empty HOME both arrive here as an empty text, and both fall back to the
    // user's password entry.
    if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
            home = pw->pw_dir;
        }
    }
    if (home.empty()) {
        throw FileError("Cannot find the per-user settings folder: no home folder is set");
    }
    return std::filesystem::path(home) / ".config" / "Kestrav";
}

std::filesystem::path UserSettingsFile()
{
    return UserSettingsFolder() / "user.ini";
}

std::filesystem::path InstallSettingsFile(const std::filesystem::path& programFolder)
{
    return programFolder / "install.ini";
}

std::filesystem::path ProgramFolderOfSelf()
{
    std::error_code ec;
    // The link names the executable itself, so the result does not depend on the current folder or
    // on how the program was started.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        throw FileError("Cannot find the program folder: " + ec.message());
    }
    return self.parent_path();
}

namespace {

namespace fs = std::filesystem;

bool IsSlash(char c)
{
    return c == '/' || c == '\\';
}

}  // namespace

// `why` is written only where nullopt is returned; otherwise it keeps what the caller had in it.
std::optional<std::string> InstallationFolder(const fs::path& installFile, const std::string& text,
                                              std::string& why)
{
    if (text.empty()) {
        return text;
    }
    fs::path path(text);
    if (text.front() == '~') {
        if (text.size() > 1 && !IsSlash(text[1])) {
            why = "\"" + text + "\" names the home folder of another user, which is not looked up here";
            return std::nullopt;
        }
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') {
            why = "\"" + text + "\" starts at the home folder, but HOME names none";
            return std::nullopt;
        }
        // Skips the "~" and the slash after it, as appending "/data" would replace the home folder
        // instead of extending it. For "~" alone the rest is empty.
        path = fs::path(home) / text.substr(std::min<std::size_t>(text.size(), 2));
    } else if (path.is_relative()) {
        std::error_code ec;
        // With the installation file /opt/app/install.ini, "../data" becomes /opt/app/../data here
        // and /opt/data once normalized.
        path = fs::absolute(installFile, ec).parent_path() / path;
    }
    std::string full = path.lexically_normal().string();
    // Normalizing keeps a trailing slash, so it is cut here to give "/opt/data/" and "/opt/data"
    // one spelling. The size test leaves the root "/" whole.
    while (full.size() > 1 && IsSlash(full.back())) {
        full.pop_back();
    }
    return full;
}

}  // namespace common
