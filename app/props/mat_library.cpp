#include "app/props/mat_library.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/props/mat_props.h"
#include "app/props/props_text.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/file_handle.h"
#include "common/files.h"
#include "common/text.h"

namespace props {

namespace fs = std::filesystem;

namespace {

constexpr const char* kEol = "\r\n";

bool Append(const fs::path& file, const std::string& text, common::Prompter& prompter)
{
    // A library the user made read-only is refused as one that cannot be
    // opened, whoever runs the program.
    bool readOnly = false;
    try {
        common::RefuseReadOnlyFile(file);
    } catch (const common::FileError&) {
        readOnly = true;
    }
    std::ofstream out;
    if (!readOnly) {
        out.open(file, std::ios::binary | std::ios::app);
    }
    if (readOnly || !out) {
        prompter.Message(kLibraryReadOnly);
        return false;
    }
    out << text;
    out.close();
    if (!out) {
        prompter.Message("The material library could not be written:\n" + file.string());
        return false;
    }
    return true;
}

std::string AfterComma(const std::string& line)
{
    const std::size_t comma = line.find(',');
    return comma == std::string::npos ? std::string() : line.substr(comma + 1);
}

}  // namespace

fs::path MatLibraryFile(const fs::path& userFolder, const std::string& name)
{
    return common::ResolveNoCase(userFolder / (name + ".prm"));
}

fs::path MatExtensionFile(const fs::path& userFolder, const std::string& name)
{
    return common::ResolveNoCase(userFolder / (name + ".pre"));
}

std::optional<std::string> MatLibraryLine(const MatBoxes& b)
{
    if (b.name.find(',') != std::string::npos) {
        return std::nullopt;
    }
    std::string line = b.name + ",";
    for (const std::string& v : b.values) {
        line += "     " + v;
    }
    return line;
}

std::string MatExtensionBlock(const model::ModelStore& st, std::int16_t code, const std::string& name)
{
    int n = 0;
    for (int k = 1; k <= kTempPoints; ++k) {
        if (st.MatTempTab2(k, code) + st.MatTempTab3(k, code) + st.MatTempTab(k, code) > 0.0f) {
            ++n;
        }
    }
    std::string t = "MATNAM," + name + kEol;
    t += common::PrintLine().Text("Spare Data Field ,").Integer(0).Str() + kEol;
    t += common::PrintLine().Text("Ultimate Tensile Strength ,").Single(st.MatExt4[code]).Str() + kEol;
    t += common::PrintLine().Text("Cold Allowable Stress ,").Single(st.MatExt1[code]).Str() + kEol;
    t += common::PrintLine().Text("Number of Temperature Definition Pts ,").Integer(n).Str() + kEol;
    t += std::string(" Temp        Coeff of Exp   Mod of Elast    Allow Stress") + kEol;
    for (int k = 1; k <= n; ++k) {
        common::PrintLine row;
        row.Single(st.MatTempTab4(k, code)).Tab(15);
        row.Single(st.MatTempTab3(k, code)).Single(st.MatTempTab2(k, code)).Single(st.MatTempTab(k, code));
        t += row.Str() + kEol;
    }
    return t;
}

bool AddToMatLibrary(const model::ModelStore& st, const fs::path& userFolder, const std::string& libName,
                     const MatBoxes& b, bool withExtension, std::int16_t code, common::Prompter& prompter)
{
    // The library takes only what Enter/Add takes: a material refused there
    // would come back from "Get Library" as the same fault.
    if (const std::string refusal = MatRefusal(b); !refusal.empty()) {
        prompter.Message(refusal);
        return false;
    }
    const std::optional<std::string> line = MatLibraryLine(b);
    if (!line) {
        prompter.Message("A material name in the library cannot hold a comma:\n" + b.name);
        return false;
    }
    if (!Append(MatLibraryFile(userFolder, libName), *line + kEol, prompter)) {
        return false;
    }
    if (withExtension && st.PipeTablesPresent == 1) {
        return Append(MatExtensionFile(userFolder, libName), MatExtensionBlock(st, code, b.name), prompter);
    }
    return true;
}

std::vector<std::string> MaterialLibraries(const fs::path& userFolder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(userFolder, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && name.size() > 4 && common::WildcardMatch("*.prm", name)) {
            names.push_back(name.substr(0, name.size() - 4));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string NoMaterialsText(const fs::path& userFolder, const std::string& name)
{
    std::string text = "No material in the library \"" + name +
                       "\". Material libraries are the files *.prm of the " + "user folder " +
                       userFolder.string() + "; ";
    const std::vector<std::string> there = MaterialLibraries(userFolder);
    if (there.empty()) {
        return text + "it holds none.";
    }
    text += "it holds:";
    for (const std::string& n : there) {
        text += " " + n;
    }
    return text + ".";
}

std::vector<std::string> MatLibraryLines(const fs::path& file)
{
    return FileLines(file);
}

std::string MatLibraryLineRefusal(const std::string& line)
{
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) {
        return {};
    }
    const std::vector<std::string> items = LineItems(std::string_view(line).substr(comma + 1));
    for (std::size_t k = 0; k < items.size() && k < 7; ++k) {
        if (std::string why = common::FieldRefusal(int(k + 1), items[k], false); !why.empty()) {
            return why;
        }
    }
    return {};
}

int ReadMatLibraryLine(const std::string& line, MatBoxes& b)
{
    if (!MatLibraryLineRefusal(line).empty()) {
        return -1;
    }
    const std::size_t comma = line.find(',');
    b.name = common::Trim(line.substr(0, comma));
    if (comma == std::string::npos) {
        return 0;
    }
    const std::vector<std::string> items = LineItems(std::string_view(line).substr(comma + 1));
    int n = 0;
    for (const std::string& item : items) {
        if (n == 7) {
            break;
        }
        b.values[n++] = PlainText(float(common::ReadNumberField(item).value_or(0.0)));
    }
    return n;
}

bool RewriteMatLibrary(const fs::path& file, const std::vector<std::string>& lines,
                       common::Prompter& prompter)
{
    std::string text;
    for (const std::string& l : lines) {
        text += l + kEol;
    }
    try {
        common::WriteFileAtomic(file, text);
    } catch (const common::FileError& e) {
        prompter.Message(std::string(kLibraryReadOnly) + "\n" + e.what());
        return false;
    }
    return true;
}

bool GetMatLib(model::ModelStore& st, const fs::path& userFolder, const std::string& libName, MatBoxes& b,
               common::Prompter& prompter)
{
    const fs::path file = MatExtensionFile(userFolder, libName);
    if (!fs::exists(file)) {
        prompter.Message("Pipe Material Libray does not Exist");
        return false;
    }
    const std::vector<std::string> lines = MatLibraryLines(file);
    const std::string wanted = common::UCase(common::Trim(b.name));
    float ultimate = 0, cold = 0;
    std::array<std::array<float, 4>, kTempPoints + 1> rows{};
    bool readError = false;
    std::string cause;  // the field that is no number, with its line
    // A field of the library is read only when it is a number.
    auto number = [&](const std::string& item, std::size_t line, int k) -> double {
        if (item.empty()) {
            return 0.0;  // a blank field reads as 0, as it always has
        }
        const std::optional<double> v = common::ReadNumberField(item);
        if (!v && cause.empty()) {
            readError = true;
            cause = "line " + std::to_string(line + 1) + ": " + common::FieldRefusal(k, item, false);
        }
        return v.value_or(0.0);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string first = lines[i].substr(0, lines[i].find(','));
        if (common::UCase(common::Trim(first)) != "MATNAM") {
            continue;
        }
        // A block: name, spare field, two stresses, the point count, a header, the rows.
        if (i + 5 >= lines.size()) {
            readError = true;
            break;
        }
        const std::string name = common::UCase(common::Trim(AfterComma(lines[i])));
        const float u = float(number(common::Trim(AfterComma(lines[i + 2])), i + 2, 1));
        const float c = float(number(common::Trim(AfterComma(lines[i + 3])), i + 3, 1));
        const double n = number(common::Trim(AfterComma(lines[i + 4])), i + 4, 1);
        if (readError || n < 0 || n > kTempPoints || n != std::floor(n)) {
            readError = true;
            break;
        }
        std::vector<float> numbers;
        std::size_t j = i + 6;
        while (numbers.size() < std::size_t(4 * n) && j < lines.size()) {
            int k = 0;
            for (const std::string& item : LineItems(lines[j])) {
                numbers.push_back(float(number(item, j, ++k)));
            }
            ++j;
        }
        if (readError || numbers.size() < std::size_t(4 * n)) {
            readError = true;
            break;
        }
        if (name == wanted) {
            ultimate = u;
            cold = c;
            for (int k = 1; k <= int(n); ++k) {
                for (int col = 0; col < 4; ++col) {
                    rows[k][col] = numbers[4 * (k - 1) + col];
                }
            }
            break;
        }
        i = j - 1;
    }
    if (readError) {
        prompter.Message("Error reading extended material library - " + libName + ".pre" +
                         (cause.empty() ? std::string() : ": " + cause));
        return false;
    }
    for (int k = 1; k <= kTempPoints; ++k) {
        st.MatTempBufT[k] = rows[k][0];
        st.MatTempBufAlpha[k] = rows[k][1];
        st.MatTempBufE[k] = rows[k][2];
        st.MatTempBufAllow[k] = rows[k][3];
    }
    b.pipe = {PlainText(cold), PlainText(1.0f), PlainText(0.4f), PlainText(ultimate)};
    ShowPoint(st, 1, b);
    return true;
}

}  // namespace props
