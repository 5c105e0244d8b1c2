#include "app/session/status_line.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/code_page.h"
#include "common/text.h"

namespace shell {

namespace {

// The byte offsets at which the characters of s start, and its size last: a
// well-formed UTF-8 sequence (a letter of a folder's name beyond ASCII) is
// one character, any other byte one, so that no cut falls inside a letter.
std::vector<std::size_t> CharacterBounds(std::string_view s)
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < s.size();) {
        at.push_back(i);
        const std::optional<common::Utf8Char> c = common::Utf8At(s, i);
        i += c ? c->Length : 1;
    }
    at.push_back(s.size());
    return at;
}

}  // namespace

std::string AbbreviatePath(int mode, std::string_view text)
{
    if (CharacterBounds(text).size() - 1 < 40) {
        return std::string(text);
    }
    const std::size_t cut = text.rfind('/');
    const std::string_view head = cut == std::string_view::npos ? std::string_view() : text.substr(0, cut);
    const std::string_view tail = cut == std::string_view::npos ? text : text.substr(cut + 1);
    auto left = [](std::string_view s, std::size_t n) {
        const std::vector<std::size_t> at = CharacterBounds(s);
        return std::string(s.substr(0, at[std::min(n, at.size() - 1)]));
    };
    auto right = [](std::string_view s, std::size_t n) {
        const std::vector<std::size_t> at = CharacterBounds(s);
        const std::size_t count = at.size() - 1;
        return std::string(s.substr(at[count - std::min(n, count)]));
    };
    if (mode != 0) {
        return left(head, 7) + " ..." + right(text, 40);
    }
    return left(head, 2) + "/..." + right(head, 8) + "/" + std::string(tail);
}

std::vector<StatusLine> StatusBarLines(const StatusBarInput& in)
{
    std::vector<StatusLine> lines(2);
    StatusLine& first = lines[0];
    first.push_back({0, " Model:  " + in.ModelName});
    int column = 80;
    if (in.ModelName.size() >= 61) {
        column = int(in.ModelName.size()) + 10;
    }
    if (in.CurGroupSet != 0) {
        // A number on the status bar carries its sign blank and one blank after it.
        first.push_back({column, "Group SET :" + common::Str(std::int32_t(in.CurGroupSet)) + " " + " - " +
                                     common::Trim(in.CurGroupSetTitle)});
    } else {
        first.push_back({column, "Description:  " + in.ModelTitle});
    }

    StatusLine& second = lines[1];
    second.push_back({0, " Dir : " + AbbreviatePath(1, in.ModelDir)});
    if (in.LoadCaseText != "-1" && !in.LoadCaseText.empty()) {
        second.push_back({80, "Load Case : " + in.LoadCaseText + " - " + in.LoadDesc});
    }
    return lines;
}

int WheelViewCommand(int delta)
{
    // Towards the user (delta below 1) zooms out: view command 3 widens the
    // extents; away zooms in with command 4.
    return delta < 1 ? 3 : 4;
}

std::string CsysLabelText(int system)
{
    return "CSys= " + std::to_string(system);
}

}  // namespace shell
