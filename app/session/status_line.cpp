#include "app/session/status_line.h"

#include "common/text.h"

namespace shell {

std::string AbbreviatePath(int mode, std::string_view text)
{
    if (text.size() < 40) {
        return std::string(text);
    }
    const std::size_t cut = text.rfind('/');
    const std::string_view head = cut == std::string_view::npos ? std::string_view() : text.substr(0, cut);
    const std::string_view tail = cut == std::string_view::npos ? text : text.substr(cut + 1);
    auto left = [](std::string_view s, std::size_t n) {
        return std::string(s.substr(0, std::min(n, s.size())));
    };
    auto right = [](std::string_view s, std::size_t n) {
        return std::string(s.substr(s.size() - std::min(n, s.size())));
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
