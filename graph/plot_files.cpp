#include "graph/plot_files.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/code_page.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/records.h"
#include "common/text.h"

namespace graph {

namespace {

// The value of a number field as a single; nullopt when the field is not a
// number (an empty field between commas reads 0).
std::optional<float> NumberOf(const std::string& field)
{
    if (common::Trim(field).empty()) {
        return 0.0f;
    }
    const std::optional<double> v = common::ParseDouble(field);
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(*v);
}

// Whether a line shows nothing: only blanks, tabs and no-break spaces (the
// single code-page byte, or its two UTF-8 bytes).
bool ShowsNothing(const std::string& line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) == 0xA0) {
            ++i;
        } else if (c != ' ' && c != '\t' && c != '\r' && c != 0xA0) {
            return false;
        }
    }
    return true;
}

// The values a line of pairs holds: its comma-separated fields, each split
// further at blanks and tabs (an empty field between commas is one value of
// 0; a comma that ends the line ends it and adds no value); none for a line
// that shows nothing.
std::vector<std::string> LineValues(std::string line)
{
    std::vector<std::string> out;
    if (ShowsNothing(line)) {
        return out;
    }
    line = common::Trim(line);
    if (!line.empty() && line.back() == ',') {
        line.pop_back();
    }
    if (common::Trim(line).empty()) {
        return out;
    }
    for (const std::string& field : common::SplitListFields(line)) {
        std::size_t at = 0;
        const std::size_t before = out.size();
        while (at < field.size()) {
            const std::size_t start = field.find_first_not_of(" \t", at);
            if (start == std::string::npos) {
                break;
            }
            const std::size_t end = std::min(field.find_first_of(" \t", start), field.size());
            out.push_back(field.substr(start, end - start));
            at = end;
        }
        if (out.size() == before) {
            out.emplace_back();
        }
    }
    return out;
}

// Whether a line holds X, Y pairs and nothing else: an even count of values,
// every one read as a number the way the pairs are read (an empty field
// between commas is 0), so that a line the pairs would take is never a title.
bool HoldsPairs(const std::vector<std::string>& values)
{
    return !values.empty() && values.size() % 2 == 0 &&
           std::all_of(values.begin(), values.end(),
                       [](const std::string& v) { return NumberOf(v).has_value(); });
}

void ClearTitles(PlotState& st)
{
    for (std::string* title : {&st.HeadTitle, &st.XTitle, &st.YTitle, &st.BottomTitle}) {
        title->clear();
    }
}

void CapMessage(GraphSession& s)
{
    s.prompter.Message("Data points > " + common::Trim(common::Str(s.plot.PointCapacity - 1)) +
                       "\nGo to Settings and increase the\nMaximum Number of Data Points");
}

}  // namespace

CopyFile CopyFileText(const PlotState& st)
{
    CopyFile file;
    const std::pair<const std::string*, const char*> titles[] = {
        {&st.HeadTitle, "head"}, {&st.XTitle, "X-axis"}, {&st.YTitle, "Y-axis"}, {&st.BottomTitle, "bottom"}};
    for (const auto& [title, name] : titles) {
        const common::CodePageText cp = common::InCodePage(*title);
        if (!cp.Missing.empty()) {
            return CopyFile{{}, std::string("the ") + name + " title: " + common::CodePageLacks(cp.Missing)};
        }
        file.Text += cp.Text + "\r\n";
    }
    for (int j = 1; j <= st.PointCount && st.PlotData.Holds(j, 0); ++j) {
        common::PrintLine line;
        line.Single(st.PlotData.X(j, 0)).Zone().Single(st.PlotData.Y(j, 0));
        file.Text += line.Str() + "\r\n";
    }
    return file;
}

void ClearCopyFile(const GraphSession& s)
{
    if (s.ModelPath.empty()) {
        return;
    }
    try {
        common::DeleteFileExact(s.ModelPath + kCopyFileExt);
    } catch (const std::exception&) {
        // A copy file that cannot be removed is written over by the next plot.
    }
}

PlotReadResult ReadPlotData(GraphSession& s, const std::string& path)
{
    PlotState& st = s.plot;
    PlotReadResult result;
    const int capacity = std::max<std::int32_t>(st.PointCapacity, 1);
    st.PlotData.Resize(capacity, 5);
    st.ResetHistogram(5);

    const std::optional<std::filesystem::path> file = common::FindFileNoCase(path);
    if (!file) {
        // No curve is made up for a file that is not there: the plot fails,
        // naming the file, and leaves nothing to plot or copy.
        result.failed = true;
        ClearTitles(st);
        st.CurveCount = 1;
        st.PointCount = 0;
        st.PlotArea = 0;
        ClearCopyFile(s);
        s.prompter.Message(std::string(kPlotFileMissing) + "\n" + path);
        return result;
    } else {
        result.found = true;
        std::int32_t n = 0;
        std::string cause;
        bool placed = false;  // the cause names the line itself
        try {
            const std::vector<std::uint8_t> bytes = common::ReadAllBytes(*file);
            // A UTF-16 text holds a NUL in every other byte of its values:
            // it is refused whole, before a field of it is read.
            if (bytes.size() >= 2 &&
                ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
                throw common::FormatError("a UTF-16 file: save it in the code page or UTF-8");
            }
            // Byte-order marks show nothing: the one an editor puts first and
            // those of files joined end to end are passed over where they
            // stand at the edge of a title or value. One inside a value joins
            // nothing: the value is refused, the mark shown.
            std::string text = common::WithoutLooseUtf8Marks(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            // A DOS end-of-file mark (Ctrl-Z) ends the text.
            if (const std::size_t eof = text.find('\x1a'); eof != std::string::npos) {
                text.erase(eof);
            }
            common::ListInput in(std::move(text));
            const std::pair<std::string*, const char*> titles[] = {{&st.HeadTitle, "head"},
                                                                   {&st.XTitle, "X-axis"},
                                                                   {&st.YTitle, "Y-axis"},
                                                                   {&st.BottomTitle, "bottom"}};
            // The titles are read as four text items, so a title holding a
            // comma gives its parts as titles of their own; what stands after
            // the fourth on its line is title text, never data. A line of
            // X, Y pairs where a title stands is a file of fewer than four
            // title lines: it is refused, as its pairs would be read shifted.
            ClearTitles(st);  // no title of an earlier plot stays
            for (const auto& [title, name] : titles) {
                const std::optional<std::string> field = in.Field();
                if (!field) {
                    throw common::FormatError("the titles end early");
                }
                if (in.FieldInLine() == 1 && HoldsPairs(LineValues(std::string(in.LineOfField())))) {
                    placed = true;
                    throw common::FormatError(
                        "line " + std::to_string(in.Line()) + " holds X, Y pairs (\"" +
                        common::ShownUtf8Marks(common::Trim(std::string(in.LineOfField()))) +
                        "\") where the " + name + " title stands: the file has fewer than four title lines");
                }
                *title = common::WithoutUtf8Marks(*field);  // a mark inside a title shows nothing
            }
            if (in.LineGoesOn()) {
                in.WholeLine();
            }
            st.PlotArea = 0;
            // Line by line: a line holds an X and a Y value, or several such
            // pairs; a line of another count is refused whole, so that no
            // point is made of values from two lines.
            while (!in.AtEnd() && n < capacity) {
                const std::optional<std::string> line = in.WholeLine();
                if (!line) {
                    break;
                }
                const std::vector<std::string> fields = LineValues(*line);
                if (fields.empty()) {
                    continue;  // a blank line
                }
                if (fields.size() % 2 != 0) {
                    placed = true;
                    throw common::FormatError(
                        "line " + std::to_string(in.Line()) + " holds " + std::to_string(fields.size()) +
                        (fields.size() == 1 ? " value" : " values") + " (\"" +
                        common::ShownUtf8Marks(common::Trim(*line)) + "\"), not X, Y pairs");
                }
                for (std::size_t k = 0; k < fields.size() && n < capacity; k += 2) {
                    const std::optional<float> x = NumberOf(fields[k]);
                    const std::optional<float> y = NumberOf(fields[k + 1]);
                    if (!x || !y) {
                        placed = true;
                        const std::size_t bad = x ? k + 1 : k;
                        const bool number = common::ParseDouble(fields[bad]).has_value();
                        throw common::FormatError(
                            "line " + std::to_string(in.Line()) + ": field " + std::to_string(bad + 1) +
                            (number ? " is beyond the single range" : " is not a number") + ": \"" +
                            common::ShownUtf8Marks(fields[bad]) + "\"");
                    }
                    ++n;
                    st.PlotData.X(n, 0) = *x;
                    st.PlotData.Y(n, 0) = *y;
                    st.PlotArea += (st.PlotData.X(n - 1, 0) + st.PlotData.X(n, 0)) / 2.0f *
                                   (st.PlotData.Y(n, 0) - st.PlotData.Y(n - 1, 0));
                }
            }
        } catch (const std::exception& e) {
            result.failed = true;
            cause = e.what();
        }
        st.CurveCount = 1;
        if (result.failed) {
            // A refused file plots nothing: the pairs before the refused line
            // are no plot of the file, and its titles are none either.
            ClearTitles(st);
            st.PointCount = 0;
            st.PlotArea = 0;
            ClearCopyFile(s);
            s.prompter.Message(
                std::string(kDataErrorMessage) + "\n" + file->string() + ": " + cause +
                (n > 0 && !placed ? " after " + std::to_string(n) + " points" : std::string()));
            return result;
        }
        st.PointCount = n;
        if (n == capacity) {
            result.capReached = true;
            CapMessage(s);
        }
    }

    if (!s.ModelPath.empty()) {
        try {
            const CopyFile copy = CopyFileText(st);
            if (!copy.Refusal.empty()) {
                // The plot stands; Copy Data finds no copy rather than one
                // with a character written in another encoding.
                ClearCopyFile(s);
                s.prompter.Message(std::string(kCopyFileRefused) + "\n" + copy.Refusal);
                return result;
            }
            common::WriteFileAtomic(s.ModelPath + kCopyFileExt, copy.Text);
        } catch (const std::exception& e) {
            result.failed = true;
            ClearCopyFile(s);
            s.prompter.Message(std::string(kDataErrorMessage) + "\n" + e.what());
        }
    }
    return result;
}

int OpenPlotFile(GraphSession& s, int kind, bool* loaded)
{
    if (loaded != nullptr) {
        *loaded = false;
    }
    std::string file;
    try {
        if (kind == 2) {
            if (s.ModelPath.empty()) {
                ReadModelNames(s);
                s.Caption += ": " + s.ModelName;
            }
            const std::string deflt =
                s.LastCaseNumber > 0 ? common::Trim(common::Str(std::int32_t{s.LastCaseNumber})) : "";
            const std::optional<std::string> answer = s.prompter.InputText("Enter Case Number", "", deflt);
            // The answer is read by the field reader: nothing typed is case 0,
            // and a word, a typo or a fraction is refused naming the box.
            const std::string typed = common::Trim(answer.value_or(""));
            if (const std::string refusal = common::FieldRefusal(1, typed, true);
                !typed.empty() && !refusal.empty()) {
                s.prompter.Message(std::string(kDataErrorMessage) + "\nCase Number: " + refusal);
                return 0;
            }
            s.LastCaseNumber = typed.empty() ? 0 : common::CInt(*common::ReadNumberField(typed));
            file = s.ModelPath + ".~plot" + common::Trim(common::Str(std::int32_t{s.LastCaseNumber}));
        } else {
            ReadModelNames(s);
            if (s.LastPlotFile.empty()) {
                s.LastPlotFile = s.ModelPath;
            }
            file = s.prompter.InputText("Enter Plot Data File", "", s.LastPlotFile).value_or("");
        }
    } catch (const std::exception&) {
        s.prompter.Message(kDataErrorMessage);
        return 0;
    }
    if (file.empty()) {
        return 0;
    }
    s.LastPlotFile = file;
    if (loaded != nullptr) {
        *loaded = true;
    }
    return ReadPlotData(s, file).failed ? 0 : 1;
}

}  // namespace graph
