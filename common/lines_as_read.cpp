/*
 * Splits a settings file into lines and ends, and merges a window's lines back into the file by
 * line position. LinesAsRead carries the state from one write to the next: Of fills it from a
 * read, Merge compares it with the window's lines and the file as it stands, and Written renews
 * it. WriteLinesAsRead runs the whole sequence: read again, merge, ask if foreign changes would be
 * lost, write, renew. The caller has to fill `shown` after Of, or no line counts as left alone.
 */
#include "common/lines_as_read.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "common/code_page.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/prompter.h"
#include "common/records.h"
#include "common/text.h"

namespace common {

FileLines SplitFileLines(std::string_view text)
{
    FileLines f;
    // The mark is whatever WithoutUtf8Mark drops from the front, so the two sizes differ by its
    // length, 0 without one.
    f.mark = std::string(text.substr(0, text.size() - WithoutUtf8Mark(text).size()));
    std::size_t pos = f.mark.size();
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            f.lines.emplace_back(text.substr(pos));
            f.ends.emplace_back();
            break;
        }
        // CR LF is taken as one end; a lone CR or LF ends a line by itself. A text that stops
        // after an end gets no extra empty line: "a\n" gives one line, "a\nb" two, the second with
        // an empty end.
        const std::size_t next = text.substr(end, 2) == "\r\n" ? end + 2 : end + 1;
        f.lines.emplace_back(text.substr(pos, end - pos));
        f.ends.emplace_back(text.substr(end, next - end));
        pos = next;
    }
    return f;
}

std::string LinesAsRead::Merge(const std::vector<std::string>& lines, const FileLines& now,
                               std::vector<std::size_t>* replaced) const
{
    // The end a line takes where its place has none: the file's own.
    std::string style = "\r\n";
    for (const std::vector<std::string>* e : {&now.ends, &ends}) {
        if (const auto found =
                std::find_if(e->begin(), e->end(), [](const std::string& x) { return !x.empty(); });
            found != e->end()) {
            style = *found;
            break;
        }
    }
    // An empty end can come back for a last line that had none; the loop replaces it when another
    // line follows. With "a\nb" in the file and a third line c from the window, the result is
    // "a\nb\nc\n".
    const auto endOf = [&](std::size_t i) {
        if (i < now.ends.size()) {
            return now.ends[i];
        }
        return i < ends.size() ? ends[i] : style;
    };
    std::string text = now.lines.empty() ? mark : now.mark;
    const std::size_t count = std::max(lines.size(), now.lines.size());
    for (std::size_t i = 0; i < count; ++i) {
        // A line not read is written as the window shows it: the question
        // before the write named it.
        const bool notRead = std::find(unread.begin(), unread.end(), i) != unread.end();
        const bool asShown = i < lines.size() && i < shown.size() && lines[i] == shown[i] && !notRead;
        // A line past those read counts as changed too: it was added since.
        const bool changedSince = i < now.lines.size() && (i >= read.size() || now.lines[i] != read[i]);
        // A line the window shows that another program changed since the
        // read is named like a line both changed: what is stored and what
        // the window runs must be one thing.
        const bool differs = changedSince && i < lines.size() && now.lines[i] != lines[i];
        std::string line;
        // Past the window's lines, `i` is within `now.lines`, as `count` is the larger of the two
        // sizes. Read, shown and given as "x=1" but now "x=2", a line differs, so "x=1" is written
        // and its index reported.
        if (i >= lines.size() || (asShown && i < now.lines.size() && !differs)) {
            line = now.lines[i];
        } else if (asShown && i >= now.lines.size() && i < read.size()) {
            line = read[i];  // gone from the file since: as it was read
        } else {
            line = lines[i];
            if (replaced != nullptr && differs && !notRead) {
                replaced->push_back(i);
            }
        }
        std::string end = endOf(i);
        if (end.empty() && i + 1 < count) {
            end = style;
        }
        text += line + end;
    }
    return text;
}

void LinesAsRead::Written(const std::string& text, std::vector<std::string> lines)
{
    FileLines f = SplitFileLines(text);
    read = std::move(f.lines);
    ends = std::move(f.ends);
    mark = std::move(f.mark);
    unread.clear();
    shown = std::move(lines);
}

std::string ReplacedLinesText(const std::string& file, const FileLines& now,
                              const std::vector<std::string>& lines, const std::vector<std::size_t>& replaced)
{
    std::string text = file + " was changed since this window read it. The values shown would replace:\n";
    for (std::size_t i : replaced) {
        // Indexes count from 0, the user's line numbers from 1.
        text += "\nline " + std::to_string(i + 1) + ": \"" + Trim(now.lines.at(i)) + "\" by \"" +
                Trim(lines.at(i)) + "\"";
    }
    return text + "\n\nWrite the values shown over them?\n\nNo keeps the file as it is.";
}

FileLines ReadFileLines(const std::filesystem::path& file)
{
    const std::optional<std::filesystem::path> found = FindFileNoCase(file);
    if (!found) {
        return {};
    }
    const std::vector<std::uint8_t> bytes = ReadAllBytes(*found);
    return SplitFileLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

LinesAsRead LinesAsRead::Of(const FileLines& f, std::vector<std::size_t> unread)
{
    return {f.lines, std::move(unread), {}, f.ends, f.mark};
}

bool WriteLinesAsRead(const std::filesystem::path& file, LinesAsRead& asRead,
                      const std::vector<std::string>& lines, Prompter& prompter, const std::string& title,
                      bool agreed)
{
    FileLines now;
    try {
        now = ReadFileLines(file);
    } catch (const FileError&) {
        // When agreed, `now` stays empty, and Merge builds the text from the lines as read and the
        // window's.
        if (!agreed) {
            throw;
        }
    }
    std::vector<std::size_t> replaced;
    const std::string text = asRead.Merge(lines, now, &replaced);
    if (!agreed && !replaced.empty() &&
        prompter.Ask(ReplacedLinesText(ResolveNoCase(file).string(), now, lines, replaced), title,
                     Buttons::YesNo, Icon::Exclamation, Answer::No) != Answer::Yes) {
        return false;
    }
    WriteFileAtomic(file, text);
    // Reached only after the write succeeded; if it throws, `asRead` still describes the earlier
    // read.
    asRead.Written(text, lines);
    return true;
}

}  // namespace common
