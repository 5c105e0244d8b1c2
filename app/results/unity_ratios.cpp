/*
 * Loads the unity ratio files of a case, or of every case in a results SET, into per-element
 * tables that keep the largest ratio at each end with the case it came from, then draws elements
 * from those tables. A load sizes and clears the tables first, reads each file completely before
 * storing anything from it, and refreshes the contour scale only when it runs to the end. The
 * drawing routines take one element per call and share the running maximum PlotMaxValue, where 0
 * marks the start of a new plot. Joint plots (design code type 6) treat the two ends separately;
 * other line plots use the end-1 table alone.
 */
#include "app/results/unity_ratios.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <variant>
#include <vector>

#include "app/draw/graphics.h"
#include "app/model/files/named_sets.h"
#include "app/model/store/model_store.h"
#include "app/results/line_diagrams.h"
#include "app/results/result_plot.h"
#include "app/session/session.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/prompter.h"
#include "common/text.h"

namespace results {

namespace {

namespace fs = std::filesystem;

// The busy pointer for the length of a load, whichever way it ends.
class BusyPointer {
public:
    explicit BusyPointer(shell::Session& s) : s_(s) { s_.window.SetWaitCursor(true); }
    ~BusyPointer() { s_.window.SetWaitCursor(false); }
    // A copy would switch the wait pointer off when it was destroyed, while the load was still
    // running.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    shell::Session& s_;
};

// A field that reads as a number: an optional sign, digits with at most one
// point, and an optional exponent. Anything else stops the file.
bool IsNumberText(std::string_view t)
{
    // Blanks around the number are dropped first, so " 1.5 " passes while "1 5" fails at its inner
    // blank.
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) {
        t.remove_prefix(1);
    }
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) {
        t.remove_suffix(1);
    }
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        ++i;
    }
    bool digits = false, point = false;
    // The scan stops at the first character that cannot belong to the mantissa. In "1.2.3" that is
    // the second point, and the final length test then refuses the text.
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // At least one digit is required, so a lone sign or point is no number, while "5." and ".5"
    // both are.
    if (!digits) {
        return false;
    }
    // D is accepted as an exponent letter as well as E. The letter must be followed by digits:
    // "1D+03" passes, "1E+" does not.
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
            ++i;
        }
        if (i == start) {
            return false;
        }
    }
    return i == t.size();
}

std::string ReadWholeFile(const fs::path& path, bool& ok)
{
    // Binary mode keeps the bytes as they are in the file. `ok` separates a file that cannot be
    // opened from one that is merely empty, since both give an empty string.
    std::ifstream f(path, std::ios::binary);
    ok = bool(f);
    if (!ok) {
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Names in the model folder that satisfy `take`, in name order.
template <class F>
std::vector<std::string> FolderNames(const std::string& folder, F&& take)
{
    // Errors are collected in `ec` instead of thrown, so a folder that cannot be listed gives no
    // names. The result is sorted because directory iteration has no defined order, and the order
    // decides which of several equal ratios keeps its case.
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
         !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        const std::string name = it->path().filename().string();
        if (take(name)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// An index outside the table gives zero, so the drawing code can ask for an element before
// anything has been loaded.
template <class T>
T RatioAt(const std::vector<T>& v, int i)
{
    return i >= 0 && std::size_t(i) < v.size() ? v[std::size_t(i)] : T{};
}

}  // namespace

std::string UnityRatioExtension(int designCodeType)
{
    // The empty string for any other type is a signal: LoadUnityRatios clears the tables and then
    // stops on it.
    switch (designCodeType) {
        case 3:
            return ".V";
        case 5:
            return ".5";
        case 6:
            return ".6";
        default:
            return {};
    }
}

std::string SubCaseTagOf(std::string_view modelName, std::string_view fileName)
{
    // The model name is matched as a whole first because it may contain points itself. For model
    // "FRAME.2" the file "FRAME.2.A1.V3" leaves "A1.V3" and gives ".A1"; cutting at the first
    // point would have given ".2". A name that does not start with the model name is cut at its
    // first point.
    std::string_view rest;
    if (!modelName.empty() && fileName.size() > modelName.size() &&
        common::SameNameNoCase(fileName.substr(0, modelName.size()), modelName) &&
        fileName[modelName.size()] == '.') {
        rest = fileName.substr(modelName.size() + 1);
    } else {
        const std::size_t first = fileName.find('.');
        if (first == std::string_view::npos) {
            return {};
        }
        rest = fileName.substr(first + 1);
    }
    // Without a second point there is no tag: "FRAME.V3" leaves "V3", and the result is empty.
    const std::size_t second = rest.find('.');
    if (second == std::string_view::npos) {
        return {};
    }
    return "." + std::string(rest.substr(0, second));
}

bool SubCaseTagValid(std::string_view tag)
{
    if (tag.empty()) {
        return false;
    }
    // A point is refused because SubCaseTagOf cuts the tag at the next point. A tag "A.B" would
    // come back as ".A" and lead to another file name.
    return std::all_of(tag.begin(), tag.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
    });
}

// ---- tables ---------------------------------------------------------------------------------

float UnityRatios::Ratio(int element) const
{
    return RatioAt(plot_.p.UnityRatio, element);
}
float UnityRatios::RatioEnd2(int element) const
{
    return RatioAt(plot_.p.UnityRatioEnd2, element);
}
std::int16_t UnityRatios::Case(int element) const
{
    return RatioAt(plot_.p.URCase, element);
}
std::int16_t UnityRatios::CaseEnd2(int element) const
{
    return RatioAt(plot_.p.URCaseEnd2, element);
}

// ---- loading ----------------------------------------------------------------------------------

std::string UnityRatios::ReadRatios(const std::string& path, std::int16_t caseNumber)
{
    // Returns an empty string on success and otherwise the reason, worded to follow "is damaged: "
    // in ReadOneFile's message. The tables must already be sized by LoadUnityRatios.
    ResultPlotState& p = plot_.p;
    const model::ModelStore& st = plot_.s.store;
    draw::ResultState& rs = plot_.g.results;
    bool ok = false;
    common::ListInput in(ReadWholeFile(path, ok));
    if (!ok) {
        return {};  // a file that cannot be opened is passed over
    }
    const std::optional<std::string> title = in.Field();
    if (!title) {
        return "it is empty";
    }
    const std::optional<std::string> second = in.Field();
    const std::optional<std::string> third = second ? in.Field() : std::nullopt;
    if (!third) {
        return "it ends inside its first line";
    }
    // The third header field decides the layout of the data: with JOINTS an entry is node,
    // element, ratio; otherwise it is element, ratio.
    const bool joints = *third == "JOINTS";
    // Labels are limited by the table size as well as by the model, so an accepted element label
    // can index the tables directly.
    const int count = std::min<int>(st.ElementCount, int(p.UnityRatio.size()) - 1);
    // Every entry is read and checked before any is taken.
    struct Entry {
        std::int16_t node = 0, element = 0;
        float ratio = 0;
    };
    std::vector<Entry> entries;
    // The next label, or what is wrong with it; nothing at the end of the
    // data when `first` (the first field of a line).
    const auto label = [&](const char* kind, int last,
                           bool first) -> std::variant<std::monostate, std::int16_t, std::string> {
        const std::optional<std::string> f = in.NumberField();
        // The number counts the entries accepted so far plus one, so it refers to the data after
        // the header and not to a line of the whole file.
        const std::string where = "data line " + std::to_string(entries.size() + 1);
        if (!f) {
            if (first) {
                return std::monostate{};
            }
            return where + " ends before its " + kind;
        }
        if (!IsNumberText(*f)) {
            return where + " holds \"" + *f + "\" where " + (kind[0] == 'e' ? "an " : "a ") + kind +
                   " belongs";
        }
        // Text that passes as a number but yields no value becomes 0, which the range test below
        // then refuses.
        const double v = common::ReadNumberField(*f).value_or(0);
        if (v != std::floor(v)) {
            return where + " names " + kind + " " + *f + ", which is no whole number";
        }
        if (!(v >= 1 && v <= last)) {
            return where + " names " + kind + " " + *f + ", outside 1.." + std::to_string(last);
        }
        return std::int16_t(v);
    };
    while (!in.AtEnd()) {
        Entry e;
        if (joints) {
            const auto n = label("node label", st.NodeCount, true);
            if (const auto* why = std::get_if<std::string>(&n)) {
                return *why;
            }
            if (std::holds_alternative<std::monostate>(n)) {
                break;
            }
            e.node = std::get<std::int16_t>(n);
        }
        // In a joint file the element label is the second field, so running out of data here is an
        // error. In the other layout it is the first field, and running out is the normal end.
        const auto el = label("element label", count, !joints);
        if (const auto* why = std::get_if<std::string>(&el)) {
            return *why;
        }
        if (std::holds_alternative<std::monostate>(el)) {
            break;
        }
        e.element = std::get<std::int16_t>(el);
        const std::optional<std::string> r = in.NumberField();
        const std::string where = "data line " + std::to_string(entries.size() + 1);
        if (!r || !IsNumberText(*r)) {
            return where + " holds " + (r ? "\"" + *r + "\"" : std::string("nothing")) +
                   " where the ratio of element " + std::to_string(e.element) + " belongs";
        }
        // A ratio beyond single precision would wreck the legend range.
        const std::optional<double> ratio = common::ReadNumberField(*r);
        // A ratio that cannot be read as a double is turned into infinity, so that one finiteness
        // test catches it together with values too large for a float.
        e.ratio = ratio ? float(*ratio) : std::numeric_limits<float>::infinity();
        if (!std::isfinite(e.ratio)) {
            return where + " holds the ratio " + *r + " for element " + std::to_string(e.element) +
                   ", beyond single precision";
        }
        entries.push_back(e);
    }
    // The title is taken only after the whole file has passed. Each switch to a title unlike the
    // current one is counted: files titled A, A, B after another heading give 2, and
    // LoadUnityRatios then replaces the heading by a common one.
    if (*title != plot_.s.DialogFileName) {
        ++titleChanges_;
        plot_.s.DialogFileName = *title;
    }
    auto store = [&](std::vector<float>& ratio, std::vector<std::int16_t>& cases, int e, float r) {
        // The strict comparison leaves a tie with the case read first: 0.8 from case 1 stays with
        // case 1 when case 2 also gives 0.8. As the tables start at 0, a zero or negative ratio is
        // never stored and its case stays 0.
        if (r > ratio[std::size_t(e)]) {
            ratio[std::size_t(e)] = r;
            cases[std::size_t(e)] = caseNumber;
        }
        if (r > rs.ContourMax) {
            rs.ContourMax = r;
        }
    };
    for (const Entry& e : entries) {
        // The entry's node is compared with the element's first node to choose the table. Files
        // without nodes fill the end-1 table only, which is why the member plots read nothing
        // else.
        if (joints && !(st.ElemNode1.InRange(e.element) && e.node == st.ElemNode1[e.element])) {
            store(p.UnityRatioEnd2, p.URCaseEnd2, e.element, e.ratio);
        } else {
            store(p.UnityRatio, p.URCase, e.element, e.ratio);
        }
    }
    return {};
}

UnityRatios::FileRead UnityRatios::ReadOneFile(const std::string& caseText, std::int16_t caseNumber,
                                               std::int16_t mode)
{
    shell::Session& s = plot_.s;
    ResultPlotState& p = plot_.p;
    const model::ModelStore& st = s.store;
    // A file name left by the caller is used once, to derive the tag, and then cleared. Without
    // one, ResultCodeText stays as it was, so a caller wanting the untagged file must clear it
    // first.
    if (!p.URFileName.empty()) {
        p.ResultCodeText = SubCaseTagOf(st.ModelName, p.URFileName);
        p.URFileName.clear();
    }
    // The path is put together from its parts: model path, tag, extension and case, for example
    // "FRAME" + ".A1" + ".V" + "3".
    const std::string path =
        st.ModelPath + p.ResultCodeText + UnityRatioExtension(p.DesignCodeType) + caseText;
    const std::string message =
        "UR File Does NOT Exist for the Case " + caseText + "\rRun Reports-Results to Create";
    const loads::NamedSetRecord rec = loads::ReadNamedSet(st.ModelPath, loads::kResultsIndex, caseNumber);
    // The case's index record holds a flag per design code type. Unless it is 1 the load ends
    // here, even if a file of that name exists. A negative type turns into a huge index and fails
    // the size test.
    const std::size_t flag = std::size_t(p.DesignCodeType);
    if (flag >= rec.Flags.size() || rec.Flags[flag] != 1) {
        s.prompter.Message(message, {}, common::Icon::Exclamation);
        return FileRead::EndLoad;
    }
    const std::optional<fs::path> found = common::FindFileNoCase(path);
    // A missing file ends the load only when a single case was asked for. In modes 1 and 2 it is
    // passed over and the next file is tried.
    if (mode == 0 && !found) {
        s.prompter.Message(message, {}, common::Icon::None);
        return FileRead::EndLoad;
    }
    if (found) {
        if (const std::string problem = ReadRatios(found->string(), caseNumber); !problem.empty()) {
            // Nothing of a damaged file is plotted, nor of the files before it.
            std::fill(p.UnityRatio.begin(), p.UnityRatio.end(), 0.0f);
            std::fill(p.UnityRatioEnd2.begin(), p.UnityRatioEnd2.end(), 0.0f);
            std::fill(p.URCase.begin(), p.URCase.end(), std::int16_t(0));
            std::fill(p.URCaseEnd2.begin(), p.URCaseEnd2.end(), std::int16_t(0));
            plot_.g.results.ContourMax = 0;
            s.prompter.Message(
                "The unity ratio file " + found->filename().string() + " is damaged: " + problem, {},
                common::Icon::Exclamation);
            return FileRead::EndLoad;
        }
    }
    return FileRead::Done;
}

void UnityRatios::LoadUnityRatios(std::int16_t mode)
{
    shell::Session& s = plot_.s;
    ResultPlotState& p = plot_.p;
    const model::ModelStore& st = s.store;
    draw::ResultState& rs = plot_.g.results;
    BusyPointer busy(s);

    // Element labels start at 1, so the tables have one more place than there are elements. They
    // are cleared before any of the early returns, so a load that stops there leaves zeros and not
    // the ratios of the previous plot.
    const std::size_t n = std::size_t(std::max<int>(st.ElementCount, 0)) + 1;
    p.UnityRatio.assign(n, 0.0f);
    p.UnityRatioEnd2.assign(n, 0.0f);
    p.URCase.assign(n, 0);
    p.URCaseEnd2.assign(n, 0);
    rs.ContourMin = 0;
    rs.ContourMax = 0;
    titleChanges_ = 0;
    const std::string ext = UnityRatioExtension(p.DesignCodeType);
    if (ext.empty()) {
        return;
    }
    try {
        // Modes 1 and 2 go through the cases of the current results SET: mode 1 takes the untagged
        // file and all tagged files of each case, mode 2 only the files with the typed tag. Any
        // other mode reads the one case of the current view.
        if (mode == 1 || mode == 2) {
            const std::string setText = common::Trim(s.loads.CurComb);
            const std::optional<std::int16_t> set = loads::ItemNumberFromText(setText, 32767);
            if (!set) {
                return;
            }
            const std::optional<fs::path> list = common::FindFileNoCase(st.ModelPath + ".Q" + setText);
            if (!list) {
                return;
            }
            bool ok = false;
            common::ListInput in(ReadWholeFile(*list, ok));
            if (!ok) {
                return;
            }
            // The list is a user's text: every case is read by the field
            // reader before any file is, and a case that is no whole number
            // ends the load naming the list, its line and the field.
            in.Field();  // the SET title
            const std::string listName = list->filename().string();
            // Both forms of a case are kept: the text is needed to build and match file names, the
            // number is stored beside the ratios and used to look up the index record.
            std::vector<std::pair<std::string, std::int16_t>> cases;
            try {
                while (std::optional<std::string> field = in.Field()) {
                    if (!field->empty()) {
                        cases.emplace_back(*field,
                                           common::CInt(common::ListFieldValue(in, listName, *field, true)));
                    }
                }
            } catch (const common::FormatError& e) {
                s.prompter.Message("Results SET " + setText + " not read - mend its list:\n" + e.what(), {},
                                   common::Icon::Exclamation);
                return;
            }
            // A source above 0 makes ValueLabel add the governing case to each ratio, which
            // matters once several cases are mixed.
            s.URPlotSource = *set;
            const std::string modelName = st.ModelName;
            const bool tagOk = SubCaseTagValid(p.URSubCase);
            for (const auto& listed : cases) {
                const std::string& caseText = listed.first;
                const std::int16_t caseNumber = listed.second;
                // Tagged files of the case: "<model>.<tag><ext><case>", any letter case.
                auto tagged = [&](const std::string& name) {
                    // The name must be longer than its fixed parts, so that at least one character
                    // is left for the tag. For model "FRAME" and case 3 these take 5 + 1 + 2 + 1 =
                    // 9 characters: "FRAME.A.V3" has 10 and passes, "FRAME.V3" has 8 and fails, so
                    // mode 1 does not read the untagged file twice. The test also keeps the substr
                    // positions below in range.
                    if (name.size() <= modelName.size() + 1 + ext.size() + caseText.size() ||
                        !common::SameNameNoCase(name.substr(0, modelName.size()), modelName) ||
                        name[modelName.size()] != '.') {
                        return false;
                    }
                    // The tail includes the point of the extension, so case 3 looks for ".V3" and
                    // does not pick up a file ending in ".V13".
                    const std::string tail = ext + caseText;
                    if (!common::SameNameNoCase(name.substr(name.size() - tail.size()), tail)) {
                        return false;
                    }
                    const std::string tag =
                        name.substr(modelName.size() + 1, name.size() - tail.size() - modelName.size() - 1);
                    if (mode == 2) {
                        return tagOk && common::SameNameNoCase(tag, p.URSubCase);
                    }
                    return SubCaseTagValid(tag);
                };
                if (mode == 1) {
                    // The tag is cleared so that the first read of each case goes to the untagged
                    // file; a tag left by the previous case would otherwise be used again.
                    p.ResultCodeText.clear();
                    if (ReadOneFile(caseText, caseNumber, mode) == FileRead::EndLoad) {
                        return;
                    }
                }
                if (mode == 2 && !tagOk) {
                    continue;  // a typed tag that is not a plain name matches no file
                }
                for (const std::string& name : FolderNames(st.ModelDir, tagged)) {
                    // The name is handed over through URFileName. ReadOneFile takes only its tag
                    // and builds the path afresh.
                    p.URFileName = name;
                    if (ReadOneFile(caseText, caseNumber, mode) == FileRead::EndLoad) {
                        return;
                    }
                }
            }
            if (titleChanges_ > 1) {
                s.DialogFileName = mode == 1 ? std::string("Mixed Design Codes") : "SubCase-" + p.URSubCase;
            }
        } else {
            // A view number outside the list makes at() throw, and the handler below ends the load
            // without a message.
            const std::int16_t caseNumber = s.views.at(std::size_t(s.CurView)).ViewResultCase;
            if (caseNumber < 0) {
                return;
            }
            s.URPlotSource = 0;
            if (ReadOneFile(std::to_string(caseNumber), caseNumber, 0) == FileRead::EndLoad) {
                return;
            }
        }
    } catch (const std::exception&) {
        return;  // a case beyond the 16-bit range, an unreadable index: the load ends silently
    }
    // Reached only when no read has ended the load, since the early returns above skip it.
    plot_.UpdateContourScale();
}

// ---- drawing ----------------------------------------------------------------------------------

std::string UnityRatios::ValueLabel(float ratio, std::int16_t ratioCase) const
{
    // The life is the reciprocal of the ratio, so 0.8 shows as 1.25. The case number is added to
    // ratios only, as in "0.85(3)".
    if (plot_.p.URLifeOption == 1) {
        // A ratio of 0 (below a lower limit of 0 or less) has no life to show.
        return ratio > 0 ? common::FormatSingle(1.0f / ratio, "######0.0##") : std::string("n/a");
    }
    std::string t = common::FormatSingle(ratio, "#0.0##");
    if (plot_.s.URPlotSource > 0) {
        t += "(" + std::to_string(ratioCase) + ")";
    }
    return t;
}

void UnityRatios::Label(gfx::Point at, const std::string& text, bool must, std::optional<std::int32_t> colour)
{
    plot_.Diagrams().PlaceLabel(at.x, at.y, text, must, colour.value_or(plot_.s.colours.TextColour));
}

void UnityRatios::MemberLabel(std::int16_t element, gfx::Point from, gfx::Point at, gfx::Point to,
                              const std::string& text, bool ratio, float value)
{
    const std::array<gfx::Point, 3> path = {from, at, to};
    plot_.Diagrams().QueueLabel(text, element, path, 1, ratio ? 0 : 2, value, ratio,
                                plot_.s.colours.TextColour);
}

void UnityRatios::MemberLine(std::int16_t element, gfx::Point a, gfx::Point b)
{
    const ResultPlotState& p = plot_.p;
    // Lines are noted only when labels are wanted. The width comes from the pen now in DrawDC, so
    // the pen must be selected before this call and DrawDC must not be null; a pen of width 0
    // counts as 1.
    if (p.URLabelOption == 1 || p.URElemLabelOption == 1) {
        plot_.Diagrams().NoteLine(a, b, std::max(1, plot_.g.DrawDC->Current().pen.width), element);
    }
}

std::string UnityRatios::ElementLabel(std::int16_t element) const
{
    const model::ModelStore& st = plot_.s.store;
    // With this option the label describes the section: kind, diameter and wall for a kind
    // starting with PIP, such as "PIP4.5 0.237", and kind and designation for others. An element
    // without a valid section falls back to its number, as in "E12".
    if (plot_.p.URPlotOptions[1] == 1 && st.ElemGeom.InRange(element)) {
        const int g = st.ElemGeom[element];
        if (st.GeomKind.InRange(g)) {
            const std::string kind = st.GeomKind[g];
            if (kind.substr(0, 3) == "PIP") {
                return kind + common::FormatSingle(st.GeomOD[g], "#0.0### ") +
                       common::FormatSingle(st.GeomWall[g], "0.####");
            }
            return kind + std::to_string(st.GeomDesig[g]);
        }
    }
    return "E" + common::Format(double(element), "####");
}

void UnityRatios::MaxOf(float ratio, std::int16_t element, std::int16_t ratioCase, bool band)
{
    draw::ResultState& rs = plot_.g.results;
    // The values are stored without a test, so callers compare with PlotMaxValue first. In band
    // mode ContourMax follows the largest ratio drawn so far.
    rs.PlotMaxValue = ratio;
    rs.PlotMaxLabel = element;
    plot_.p.PlotMaxCase = ratioCase;
    if (band) {
        rs.ContourMax = ratio;
    }
}

namespace {

// Pixel positions along a line element: its ends p1 and p2, its middle m, and q1 and q2 halfway
// between the middle and each end.
struct LinePoints {
    gfx::Point p1, p2, m, q1, q2;
};

// Returns false when a node is out of range or cannot be projected; lp may then be partly filled
// and must not be used.
bool LineElementPoints(draw::Graphics& g, const model::ModelStore& st, std::int16_t e, LinePoints& lp)
{
    if (!st.ElemNode1.InRange(e)) {
        return false;
    }
    const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
    if (!st.NodeX.InRange(n1) || !st.NodeX.InRange(n2) ||
        !g.ProjectToPixel(st.NodeX[n1], st.NodeY[n1], st.NodeZ[n1], lp.p1.x, lp.p1.y) ||
        !g.ProjectToPixel(st.NodeX[n2], st.NodeY[n2], st.NodeZ[n2], lp.p2.x, lp.p2.y)) {
        return false;
    }
    // The sum is formed in double so that it cannot overflow 32 bits, and halves go to the even
    // pixel. With ends at 0 and 10 the middle is 5, and the quarter points 2.5 and 7.5 become 2
    // and 8.
    auto half = [](std::int32_t a, std::int32_t b) {
        return draw::RoundHalfEven((double(a) + double(b)) / 2);
    };
    lp.m = {half(lp.p1.x, lp.p2.x), half(lp.p1.y, lp.p2.y)};
    lp.q1 = {half(lp.m.x, lp.p1.x), half(lp.m.y, lp.p1.y)};
    lp.q2 = {half(lp.m.x, lp.p2.x), half(lp.m.y, lp.p2.y)};
    return true;
}

}  // namespace

void UnityRatios::DrawUnityRatioBands(std::int16_t element)
{
    if (plot_.g.results.PlotMaxValue == 0) {
        // No ratio met yet: a new plot, whose labels start afresh.
        plot_.Diagrams().ClearLabels();
    }
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    ResultPlotState& p = plot_.p;
    model::ModelStore& st = s.store;
    draw::ResultState& rs = g.results;
    if (g.DrawDC == nullptr) {
        return;
    }
    gfx::Canvas& dc = *g.DrawDC;
    const float r = Ratio(element);
    rs.ContourMin = 0;
    LinePoints lp;
    if (!LineElementPoints(g, st, element, lp)) {
        return;
    }
    // The running maximum is updated before the line is drawn, and in band mode without regard to
    // the drawing limits.
    if (r > rs.PlotMaxValue) {
        MaxOf(r, element, Case(element), true);
    }
    auto bandPen = [&](float v) {
        g.SelectPen(
            s.colours
                .ColourPens[std::size_t(ColourIndex(PenBand(v, p.ContourLevels, s.colours.ContourCount)))]);
    };
    bandPen(r);
    const bool joints = p.DesignCodeType == 6;
    // For joint plots the member is not drawn in one colour; DrawJointEnd draws each half in the
    // band of its own end.
    if (!joints) {
        dc.MoveTo(lp.p1.x, lp.p1.y);
        dc.LineTo(lp.p2.x, lp.p2.y);
        MemberLine(element, lp.p1, lp.p2);
    }
    // Every element that gets this far joins the group here, whereas the limit plot assigns only
    // elements whose ratio lies between the limits.
    if (p.URGroupNumber > 0 && st.ElemGroup.InRange(element)) {
        st.ElemGroup[element] = p.URGroupNumber;
    }
    if (p.URLabelOption == 1 && p.URDrawLowerLimit < r && r < p.URDrawUpperLimit) {
        if (!joints) {
            MemberLabel(element, lp.p1, lp.m, lp.p2, ValueLabel(r, Case(element)), true, r);
        }
        if (p.URElemLabelOption == 1) {
            MemberLabel(element, lp.p1, lp.m, lp.p2, ElementLabel(element), false);
        }
    }
    if (joints) {
        // DrawJointEnd expects the points in this order: middle, end, then the quarter point where
        // the ratio label goes.
        DrawJointEnd(element, 1, {lp.m.x, lp.m.y, lp.p1.x, lp.p1.y, lp.q1.x, lp.q1.y}, true);
        DrawJointEnd(element, 2, {lp.m.x, lp.m.y, lp.p2.x, lp.p2.y, lp.q2.x, lp.q2.y}, true);
    }
}

void UnityRatios::DrawJointEnd(std::int16_t element, int end, const std::int32_t (&pts)[6], bool band)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    ResultPlotState& p = plot_.p;
    model::ModelStore& st = s.store;
    draw::ResultState& rs = g.results;
    gfx::Canvas& dc = *g.DrawDC;
    const float e = end == 1 ? Ratio(element) : RatioEnd2(element);
    const std::int16_t c = end == 1 ? Case(element) : CaseEnd2(element);
    const int node = end == 1 ? st.ElemNode1[element] : st.ElemNode2[element];
    // An end without a positive ratio draws nothing and cannot become the maximum.
    if (!(e > 0)) {
        return;
    }
    const std::int32_t mx = pts[0], my = pts[1], px = pts[2], py = pts[3], qx = pts[4], qy = pts[5];
    bool drawn = true;
    if (band) {
        if (e > rs.PlotMaxValue) {
            MaxOf(e, element, c, true);
        }
        g.SelectPen(
            s.colours
                .ColourPens[std::size_t(ColourIndex(PenBand(e, p.ContourLevels, s.colours.ContourCount)))]);
    } else {
        // The lower limit plays no part in the maximum. With limits 0.5 and 1.0, an end at 0.3 is
        // not drawn but may still be reported as the largest ratio.
        if (e > rs.PlotMaxValue && e < p.URDrawUpperLimit) {
            MaxOf(e, element, c, false);
        }
        drawn = p.URDrawLowerLimit < e && e < p.URDrawUpperLimit;
        if (!drawn) {
            return;
        }
        g.SelectPen(s.colours.AltPen);
    }
    dc.MoveTo(mx, my);
    dc.LineTo(px, py);
    MemberLine(element, {mx, my}, {px, py});
    // The joint is marked by a circle of radius 1.5 symbol units: a unit of 4 pixels gives 6
    // pixels to each side of the node.
    const double h = 1.5 * double(g.SymbolUnit);
    dc.Ellipse(draw::RoundHalfEven(px - h), draw::RoundHalfEven(py - h), draw::RoundHalfEven(px + h),
               draw::RoundHalfEven(py + h));
    // Band mode labels an end from the lower limit on; limit mode labels every end it draws.
    const bool label = p.URLabelOption == 1 && (!band || (p.URDrawLowerLimit <= e && e < p.URDrawUpperLimit));
    if (!label) {
        return;
    }
    MemberLabel(element, {mx, my}, {qx, qy}, {px, py}, ValueLabel(e, c), true, e);
    if (p.URGroupNumber == 1 && st.NodeGroup.InRange(node)) {
        st.NodeGroup[node] = 1;
    }
    if (p.URElemLabelOption == 1) {
        // The element's label sits at the middle of the member, where the half drawn here starts,
        // and leaves the quarter point to the ratio.
        MemberLabel(element, {px, py}, {mx, my}, {mx, my}, ElementLabel(element), false);
        // The node's name, a joint's (no member's), after the members' own.
        const std::array<gfx::Point, 1> at = {gfx::Point{px, py}};
        plot_.Diagrams().QueueLabel("N" + std::to_string(node), 0, at, 0, 3, 0.0f, false,
                                    s.colours.NodeColour);
    }
}

void UnityRatios::DrawUnityRatioLimits(std::int16_t element)
{
    if (plot_.g.results.PlotMaxValue == 0) {
        // No ratio met yet: a new plot, whose labels start afresh.
        plot_.Diagrams().ClearLabels();
    }
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    ResultPlotState& p = plot_.p;
    model::ModelStore& st = s.store;
    draw::ResultState& rs = g.results;
    if (g.DrawDC == nullptr) {
        return;
    }
    gfx::Canvas& dc = *g.DrawDC;
    const float r = Ratio(element);
    LinePoints lp;
    if (!LineElementPoints(g, st, element, lp)) {
        return;
    }
    if (r > rs.PlotMaxValue && r < p.URDrawUpperLimit) {
        MaxOf(r, element, Case(element), false);
    }
    const bool joints = p.DesignCodeType == 6;
    // Both limits are exclusive, so a ratio equal to either is not drawn. One pen serves all
    // elements, since this plot only shows which ones lie between the limits.
    if (p.URDrawLowerLimit < r && r < p.URDrawUpperLimit) {
        g.SelectPen(s.colours.AltPen);
        if (!joints) {
            dc.MoveTo(lp.p1.x, lp.p1.y);
            dc.LineTo(lp.p2.x, lp.p2.y);
            MemberLine(element, lp.p1, lp.p2);
        }
        if (p.URGroupNumber > 0 && st.ElemGroup.InRange(element)) {
            st.ElemGroup[element] = p.URGroupNumber;
        }
        if (p.URLabelOption == 1) {
            if (!joints) {
                MemberLabel(element, lp.p1, lp.m, lp.p2, ValueLabel(r, Case(element)), true, r);
            }
            if (p.URElemLabelOption == 1) {
                MemberLabel(element, lp.p1, lp.m, lp.p2, ElementLabel(element), false);
            }
        }
    }
    // This stands outside the limit test because r is the ratio of end 1 only. DrawJointEnd tests
    // each end by itself, so end 2 can be drawn when end 1 is not.
    if (joints) {
        DrawJointEnd(element, 1, {lp.m.x, lp.m.y, lp.p1.x, lp.p1.y, lp.q1.x, lp.q1.y}, false);
        DrawJointEnd(element, 2, {lp.m.x, lp.m.y, lp.p2.x, lp.p2.y, lp.q2.x, lp.q2.y}, false);
    }
}

void UnityRatios::DrawFEUnityRatio(std::int16_t element)
{
    if (plot_.g.results.PlotMaxValue == 0) {
        // No ratio met yet: a new plot, whose labels start afresh.
        plot_.Diagrams().ClearLabels();
    }
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    ResultPlotState& p = plot_.p;
    model::ModelStore& st = s.store;
    draw::ResultState& rs = g.results;
    if (g.DrawDC == nullptr || !st.ElemVisible.InRange(element) || st.ElemVisible[element] == 0) {
        return;
    }
    gfx::Canvas& dc = *g.DrawDC;
    const float r = Ratio(element);
    // Finite elements are tested against the URPlot limits, not the URDraw limits of the line
    // elements. Here too the maximum ignores the lower limit.
    if (r > rs.PlotMaxValue && r < p.URPlotUpperLimit) {
        MaxOf(r, element, Case(element), false);
    }
    if (!(p.URPlotLowerLimit < r && r < p.URPlotUpperLimit)) {
        return;
    }
    if (p.URGroupNumber > 0 && st.ElemGroup.InRange(element)) {
        st.ElemGroup[element] = p.URGroupNumber;
    }
    // Corner nodes 1..8 at most; the centroid is the mean of every node of the element.
    const int count = std::clamp<int>(st.ElemNodeCount[element], 0, 10);
    if (count < 1) {
        return;
    }
    float cx = 0, cy = 0, cz = 0;
    std::vector<int> nodes;
    // All nodes are gathered first because the centroid must be complete before a corner can be
    // moved towards it. A single node out of range leaves the element undrawn.
    for (int k = 1; k <= count; ++k) {
        const int n = st.ElemNodes(k, element);
        if (!st.NodeX.InRange(n)) {
            return;
        }
        nodes.push_back(n);
        cx += st.NodeX[n];
        cy += st.NodeY[n];
        cz += st.NodeZ[n];
    }
    cx /= float(count);
    cy /= float(count);
    cz /= float(count);
    const int corners = std::min(count, 8);
    // Place 0 stays unused so that the corner numbers 1..8 of the edge table index the points
    // directly.
    std::vector<gfx::Point> pt(std::size_t(corners) + 1);
    for (int k = 1; k <= corners; ++k) {
        const int n = nodes[std::size_t(k - 1)];
        // Each corner is drawn at three quarters of its distance from the centroid, which keeps
        // the outlines of neighbouring elements apart. With the centroid at 2, a corner at 4 moves
        // to 3.5.
        const float x = cx + 0.75f * (st.NodeX[n] - cx);
        const float y = cy + 0.75f * (st.NodeY[n] - cy);
        const float z = cz + 0.75f * (st.NodeZ[n] - cz);
        // Every corner is projected before the first line is drawn, so a failure here leaves no
        // partial outline.
        if (!g.ProjectToPixel(x, y, z, pt[std::size_t(k)].x, pt[std::size_t(k)].y)) {
            return;
        }
    }
    g.SelectPen(s.colours.PenRed);
    auto edge = [&](int a, int b) {
        // Edges to corners the element does not have are left out, so the table of 12 edges also
        // serves elements with fewer than 8 nodes.
        if (a <= corners && b <= corners) {
            dc.MoveTo(pt[std::size_t(a)].x, pt[std::size_t(a)].y);
            dc.LineTo(pt[std::size_t(b)].x, pt[std::size_t(b)].y);
        }
    };
    // Types below 70 are drawn as one closed outline through the corners in order; the last edge
    // joins the last corner to the first. Other types are drawn as a solid: two faces of four
    // edges and the four edges between them.
    if (st.ElemType[element] < 70) {
        for (int i = 1; i < corners; ++i) {
            edge(i + 1, i);
        }
        edge(corners, 1);
    } else {
        static constexpr int kEdges[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7},
                                              {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
        for (const auto& e : kEdges) {
            edge(e[0], e[1]);
        }
    }
    // Labels depend on URPlotOptions[0] here, not on URLabelOption as for line elements. They are
    // placed at the projected centroid at once instead of being queued.
    if (p.URPlotOptions[0] == 1) {
        gfx::Point c{};
        if (!g.ProjectToPixel(cx, cy, cz, c.x, c.y)) {
            return;
        }
        Label(c, ValueLabel(r, Case(element)), true);
        if (p.URElemLabelOption == 1) {
            Label(c, "E" + common::Format(double(element), "####"));
        }
    }
}

}  // namespace results
