#include "common/refused_files.h"

#include <cctype>
#include <exception>
#include <fstream>
#include <iterator>

#include "common/files.h"
#include "common/prompter.h"

namespace common {

namespace {

// The file's bytes, found in any letter case; nullopt when it is missing or
// cannot be read.
std::optional<std::string> BytesNow(const std::filesystem::path& file)
{
    const auto found = FindFileNoCase(file);
    if (!found) {
        return std::nullopt;
    }
    std::ifstream in(*found, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::string RefusedFiles::Key(const std::filesystem::path& file)
{
    // The folder as it stands, the name without regard to case.
    const std::filesystem::path normal = file.lexically_normal();
    std::string name = normal.filename().string();
    for (char& c : name) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return (normal.parent_path() / name).string();
}

void RefusedFiles::Note(const std::filesystem::path& file, const std::string& why, Held held)
{
    refused_[Key(file)] = Entry{BytesNow(file), why, held};
}

void RefusedFiles::Forget(const std::filesystem::path& file)
{
    refused_.erase(Key(file));
}

RefusedFiles::State RefusedFiles::Check(const std::filesystem::path& file) const
{
    const auto it = refused_.find(Key(file));
    if (it == refused_.end()) {
        return State::NotRefused;
    }
    return BytesNow(file) == it->second.bytes ? State::Unchanged : State::Mended;
}

std::string RefusedFiles::Why(const std::filesystem::path& file) const
{
    const auto it = refused_.find(Key(file));
    return it == refused_.end() ? std::string() : it->second.why;
}

Held RefusedFiles::HeldOf(const std::filesystem::path& file) const
{
    const auto it = refused_.find(Key(file));
    return it == refused_.end() ? Held::Nothing : it->second.held;
}

bool AgreedToWriteOver(RefusedFiles& refused, Prompter& prompter, const std::filesystem::path& file,
                       const std::string& shown, const std::string& title,
                       const std::function<std::string()>& readAgain)
{
    const RefusedFiles::State state = refused.Check(file);
    if (state == RefusedFiles::State::NotRefused) {
        return true;
    }
    if (!FileExistsNoCase(file)) {
        refused.Forget(file);  // gone since: nothing of the user's is written over
        return true;
    }
    const std::string name = ResolveNoCase(file).string();
    std::string said;
    if (state == RefusedFiles::State::Mended) {
        try {
            said = name + " was changed since its read was refused, and is read again: it holds " +
                   readAgain() + ".";
        } catch (const ReadInPart& e) {
            refused.Note(file, e.what(), Held::AllButNamed);
        } catch (const std::exception& e) {
            refused.Note(file, e.what());
        }
    }
    if (said.empty()) {
        said = refused.HeldOf(file) == Held::AllButNamed
                   ? name +
                         " was read only in part: the lines named below are not held here, and will be "
                         "lost if it is written over:\n\n" +
                         refused.Why(file)
                   : name + " could not be read, so nothing of it is held here:\n\n" + refused.Why(file);
    }
    return prompter.Ask(said + "\n\nReplace it with " + shown + "?\n\nNo keeps the file as it is.", title,
                        Buttons::YesNo, Icon::Exclamation, Answer::No) == Answer::Yes;
}

}  // namespace common
