// Settings files in place of the registry and the per-user settings store:
// the installation file install.ini in the program folder and the per-user
// file user.ini in the per-user settings folder. Sections and keys compare
// without regard to case; keys keep the order in which they were stored.
//
// The file: "[Section]" header lines and "key=value" lines; the key is the text
// before the first "=" and the value the text after it, each without the blanks
// and tabs around it. Lines starting with ";" or "#" are comments and are kept
// where they stand when the file is saved; blank lines are ignored, and any
// other line is kept as it is. A section that appears twice is read as one.
//
// Several programs share the per-user file, so a save never writes back a
// whole picture read earlier: it reads the file again and applies to it, in
// order, the changes made through this object since it was read or last
// saved. Keys and sections this object did not change keep what the file
// holds now; a key it set keeps its value; a key or section it deleted stays
// deleted.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {

class IniFile {
public:
    IniFile() = default;
    // Reads path when it exists; a missing file gives an empty set. Throws
    // FileError when the file exists but cannot be read.
    explicit IniFile(std::filesystem::path path);

    // The value of key in section; nullopt when either is missing.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    std::string Get(std::string_view section, std::string_view key, std::string_view deflt) const;
    // The leading whole decimal number of the value (optional blanks and sign,
    // then digits: "12.7" gives 12; a value with no digits, the empty one
    // included, gives 0); deflt when the key is missing or the number does not
    // fit an int.
    int GetInt(std::string_view section, std::string_view key, int deflt) const;
    // Stores a value: an existing key is replaced where it stands (keeping its
    // stored spelling), a new key goes to the end of its section, a new section
    // to the end of the file. Blanks around the value are not kept. An empty
    // section or key, a key with "=" or blanks around it or starting with "[",
    // ";" or "#", a section with "]", or a line break anywhere throws
    // std::invalid_argument.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void SetInt(std::string_view section, std::string_view key, int value);
    void Delete(std::string_view section, std::string_view key);
    void DeleteSection(std::string_view section);
    // Every key and value of a section in stored order.
    std::vector<std::pair<std::string, std::string>> Section(std::string_view section) const;

    // Merges the changes made since the file was read (or last saved) into
    // the file as it is now and writes it whole (through a temporary name),
    // creating its folder when missing: a line no change touched keeps its
    // bytes and its end; a line written anew takes the file's own line end
    // (LF for a new file). Afterwards this object holds what was written.
    // Throws FileError, keeping the changes.
    void Save();
    const std::filesystem::path& Path() const { return path_; }

private:
    struct Line {
        bool isKey = false;
        std::string key;                    // isKey: the key as stored
        std::string value;                  // isKey: the value; otherwise the whole line as read
        std::optional<std::string> asRead;  // the line and its end as read, while unchanged
    };
    struct Entry {
        std::string section;
        bool headed = true;  // false for the lines before the first header
        std::vector<Line> lines;
        std::optional<std::string> header;  // the header line and its end as read
    };
    // A change made through Set, Delete or DeleteSection, kept until a save
    // has applied it to the file as it is then.
    struct Change {
        enum class Kind { Set, Delete, DeleteSection } kind;
        std::string section, key, value;
    };
    Entry* Find(std::string_view section);
    const Entry* Find(std::string_view section) const;
    void Apply(const Change& change);
    std::string Text() const;
    std::filesystem::path path_;
    std::string mark_;            // a UTF-8 mark read before the first line
    std::string lineEnd_ = "\n";  // the file's own line end
    std::vector<Entry> entries_;
    std::vector<Change> changes_;
};

// The folder of the per-user settings: $KESTRAV_CONFIG_HOME, else
// $XDG_CONFIG_HOME/Kestrav, else ~/.config/Kestrav.
// Throws FileError when none of these can be found.
std::filesystem::path UserSettingsFolder();
std::filesystem::path UserSettingsFile();  // UserSettingsFolder() / "user.ini"
std::filesystem::path InstallSettingsFile(
    const std::filesystem::path& programFolder);  // programFolder / "install.ini"

// The folder of the running program (where install.ini and the other programs
// lie), from /proc/self/exe; throws FileError when it cannot be read.
std::filesystem::path ProgramFolderOfSelf();

// A folder named in the installation file (install.ini) as a full path, so
// that every program takes it the same way: "~" and "~/..." start at the home
// folder ($HOME); another relative folder is taken from the folder of the
// installation file. nullopt, with `why` set, for "~" without a home folder
// or "~name" (another user's home, which is not looked up). An empty text
// stays empty.
std::optional<std::string> InstallationFolder(const std::filesystem::path& installFile,
                                              const std::string& text, std::string& why);

}  // namespace common
