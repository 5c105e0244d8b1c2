// The files whose read a session refused, each with what it held then, so
// that no later save writes over a file the session could not read with the
// little it holds of it, and a file the user mends after the refusal is read
// again before anything is written to it. A file read but for some lines
// (named, the rest held) is noted as read in part. Files are named without
// regard to letter case, as they are found.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace common {

// What the session holds of a file whose read was refused.
enum class Held {
    Nothing,      // the read was refused whole
    AllButNamed,  // read in part: all but the lines the refusal names
};

// Thrown by a reader that reads a file only in part: its message names the
// lines not read.
class ReadInPart : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RefusedFiles {
public:
    // What a file is now, against the refusal noted for it.
    enum class State {
        NotRefused,  // no refusal is noted (or the file was read since)
        Unchanged,   // refused, and it holds what it held then
        Mended,      // refused, and it was changed (or removed) since
    };

    // Notes that the read of `file` was refused, with `why` (the message the
    // user was given), what the file holds now and what the session holds of
    // it.
    void Note(const std::filesystem::path& file, const std::string& why, Held held = Held::Nothing);
    // The file was read (or written) whole: no refusal stands for it.
    void Forget(const std::filesystem::path& file);
    State Check(const std::filesystem::path& file) const;
    // Why the read was refused, as noted; empty when no refusal stands.
    std::string Why(const std::filesystem::path& file) const;
    // What the session holds of the file, as noted (Nothing when no refusal
    // stands).
    Held HeldOf(const std::filesystem::path& file) const;

private:
    struct Entry {
        std::optional<std::string> bytes;  // nullopt: the file could not be read at all
        std::string why;
        Held held = Held::Nothing;
    };
    static std::string Key(const std::filesystem::path& file);
    std::map<std::string, Entry> refused_;
};

class Prompter;

// Before a save writes `file` whole with `shown` ("the 2 cases shown"): true
// at once when no refusal stands for it. Otherwise the user is asked, No
// (the default) keeping the file as it is: an unchanged file is named with
// why its read was refused (a file read in part with the lines not held,
// which the save would lose); a file changed since is read again first by
// `readAgain`, which returns what it now holds in a few words ("3 cases") or
// throws when it still cannot be read, ReadInPart when it reads but for some
// lines (the refusal is then noted anew and named). The caller forgets the
// refusal once the file is written.
bool AgreedToWriteOver(RefusedFiles& refused, Prompter& prompter, const std::filesystem::path& file,
                       const std::string& shown, const std::string& title,
                       const std::function<std::string()>& readAgain);

}  // namespace common
