// Settings files in place of the registry and the per-user settings store:
// the installation file install.ini in the program folder and the per-user
// file user.ini in the per-user settings folder. Sections and keys compare
// without regard to case; keys keep the order in which they were stored.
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

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    std::string Get(std::string_view section, std::string_view key, std::string_view deflt) const;
    int GetInt(std::string_view section, std::string_view key, int deflt) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void SetInt(std::string_view section, std::string_view key, int value);
    void Delete(std::string_view section, std::string_view key);
    void DeleteSection(std::string_view section);
    // Every key and value of a section in stored order.
    std::vector<std::pair<std::string, std::string>> Section(std::string_view section) const;

    // Writes the file whole (through a temporary name); throws FileError.
    void Save() const;
    const std::filesystem::path& Path() const { return path_; }

private:
    struct Entry {
        std::string section;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    Entry* Find(std::string_view section);
    const Entry* Find(std::string_view section) const;
    std::filesystem::path path_;
    std::vector<Entry> entries_;
};

// The folder of the per-user settings: $KESTRAV_CONFIG_HOME, else
// $XDG_CONFIG_HOME/Kestrav, else ~/.config/Kestrav.
std::filesystem::path UserSettingsFolder();
std::filesystem::path UserSettingsFile();  // UserSettingsFolder() / "user.ini"
std::filesystem::path InstallSettingsFile(const std::filesystem::path& programFolder);  // programFolder / "install.ini"

// The folder of the running program (where install.ini and the other programs lie).
std::filesystem::path ProgramFolderOfSelf();

}  // namespace common
