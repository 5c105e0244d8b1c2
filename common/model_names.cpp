#include "common/model_names.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/records.h"
#include "common/text.h"

namespace common {

namespace {

// A name-file field as the list-input reader gives it back: unquoted as a rule,
// in double quotes when it holds a comma or blanks at either end (which the
// reader would split at or drop) or starts with a quote.
std::string NameField(const std::filesystem::path& file, const std::string& value)
{
    const bool edgeBlank = !value.empty() && (value.front() == ' ' || value.front() == '\t' ||
                                              value.back() == ' ' || value.back() == '\t');
    const bool quoteFirst = !value.empty() && value.front() == '"';
    const bool needsQuotes = value.find(',') != std::string::npos || edgeBlank || quoteFirst;
    if (!needsQuotes) {
        return value;
    }
    if (value.find('"') != std::string::npos) {
        // A quoted field ends at the next quote: there is no way to write it.
        throw FileError("Cannot write " + file.string() + ": the name " + value +
                        " holds a double quote that its readers cannot take back");
    }
    return "\"" + value + "\"";
}

}  // namespace

std::string StripExt(std::string_view text)
{
    const auto dot = text.rfind('.');
    return std::string(dot == std::string_view::npos ? text : text.substr(0, dot));
}

ModelNames SplitModelPath(std::string_view modelPath, const ModelNames& previous)
{
    ModelNames n = previous;
    n.ModelPath = std::string(modelPath);
    const auto slash = modelPath.rfind('/');
    if (slash != std::string_view::npos) {
        n.ModelDir = std::string(modelPath.substr(0, slash));
        n.ModelName = std::string(modelPath.substr(slash + 1));
    }
    return n;
}

std::string ModelFile(std::string_view modelPath, std::string_view ext)
{
    return std::string(modelPath) + std::string(ext);
}

std::string CaseFile(std::string_view modelPath, std::string_view ext, int caseNumber)
{
    return ModelFile(modelPath, ext) + std::to_string(caseNumber);
}

void WriteNameFile(const std::filesystem::path& file, const ModelNames& names)
{
    // A start killed while it wrote this file left its temporary file.
    RemoveEndedWriteTemporaries(file.parent_path(), file.filename().string() + ".");
    TextWriter out(file);
    out.Line(NameField(file, names.ModelPath));
    out.Line(NameField(file, names.ModelName));
    out.Line(NameField(file, names.ModelDir));
    out.Line().Line().Line();
    out.Commit();
}

ModelNames ReadNameFile(const std::filesystem::path& file)
{
    TextReader in(file);
    std::string values[3];
    for (auto& v : values) {
        const auto line = in.ReadLine();
        if (!line) {
            throw FileError("Cannot read " + file.string() + ": fewer than three lines");
        }
        const auto fields = SplitListFields(*line);
        v = fields.empty() ? std::string() : fields.front();
    }
    return ModelNames{values[0], values[1], values[2]};
}

std::string FullPath(std::string_view path)
{
    if (path.empty()) {
        return std::string();
    }
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), ec);
    return ec ? std::string(path) : full.lexically_normal().string();
}

bool SameModelPath(std::string_view a, std::string_view b)
{
    return std::filesystem::path(FullPath(a)) == std::filesystem::path(FullPath(b));
}

}  // namespace common
