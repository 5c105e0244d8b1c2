// A settings file that a window reads, shows and writes back: its lines
// with their ends as read, the lines the window would write for what it
// showed, and the write that merges the window's lines into the file as it
// stands when written, so that what the window did not change keeps its
// bytes and another program's change made meanwhile is kept or named.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace common {

class Prompter;

// The lines of a settings file, each with the end it had: "\r\n", "\n",
// "\r", or "" for a last line without one. A UTF-8 mark before the first
// line is no part of it, and is kept apart.
struct FileLines {
    std::vector<std::string> lines;
    std::vector<std::string> ends;
    std::string mark;
};
FileLines SplitFileLines(std::string_view text);
// The lines of a file (found in any letter case); empty when it is missing.
// Throws FileError when it cannot be read.
FileLines ReadFileLines(const std::filesystem::path& file);

// The lines of a settings file as a window read them, and the lines the
// window would write for what it showed from them: a line whose setting is
// written as it was shown (the user left it, or the window does not show
// it) goes back as the file holds it, so that a window passed through with
// OK changes no byte. A line not read (`unread`) is written as the window
// shows it, after the question that names it.
struct LinesAsRead {
    std::vector<std::string> read;
    std::vector<std::size_t> unread;
    std::vector<std::string> shown;
    std::vector<std::string> ends;  // of the lines read
    std::string mark;               // the UTF-8 mark read before them

    static LinesAsRead Of(const FileLines& f, std::vector<std::size_t> unread = {});
    // The bytes the window writes for its `lines` over the file as it
    // stands now (`now`, read again just before the write): a line left as
    // shown keeps what the file now holds there, text and end; a line past
    // the window's lines stays as it stands, so that a change another
    // program made there since the read stays; a line the window changed,
    // or one another program changed since the read to other than what
    // the window shows, is written as the window gives it, with the end its
    // place had (the file's own end for a new line, CR LF for a new file).
    // `replaced` (when given) gets the numbers of the lines changed in the
    // file since the read that the window's own lines would replace.
    std::string Merge(const std::vector<std::string>& lines, const FileLines& now,
                      std::vector<std::size_t>* replaced = nullptr) const;
    // After a write of `text` for the window's `lines`: what the window now
    // holds of the file.
    void Written(const std::string& text, std::vector<std::string> lines);
};

// The question before a write replaces lines another program changed since
// the window read the file: each line named with what it holds now and
// what the window would write in its place.
std::string ReplacedLinesText(const std::string& file, const FileLines& now,
                              const std::vector<std::string>& lines,
                              const std::vector<std::size_t>& replaced);

// Writes the window's `lines` to `file` (through a temporary name), merged
// by `asRead` into the file read again; lines another program changed since
// the read that the window's lines would replace are named first, and No
// (the default) writes nothing: false then. `agreed`: the user agreed to
// replace the file with the values shown, after a question over its refused
// read; nothing more is asked, and a file that cannot be read again is
// written whole. `asRead` then holds what was written. Throws FileError.
bool WriteLinesAsRead(const std::filesystem::path& file, LinesAsRead& asRead,
                      const std::vector<std::string>& lines, Prompter& prompter, const std::string& title,
                      bool agreed);

}  // namespace common
