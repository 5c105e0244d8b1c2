/*
 * Loads two values per element from a text or binary element table into the store, and reads an
 * element's local axes from the deformed-axes file. LoadElementTable checks that the store's array
 * is large enough, finds the file and then either passes it to LoadTextTable or walks the binary
 * records itself. Table errors reach the user through the prompter, while DeformedAxesFile reports
 * only by its return values. Its Open must succeed before Axes can give a result.
 */
#include "app/results/element_tables.h"

#include <cmath>
#include <sstream>

#include "app/model/store/model_store.h"
#include "app/results/results_file.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/prompter.h"
#include "common/text.h"

namespace results {

namespace {

constexpr const char* kTableError = "Error in ETable";

// The table must hold a slot for every element label.
bool TableReady(const model::ModelStore& store)
{
    const auto& t = store.ETableValues;
    // Both value rows 0 and 1 are needed. The second index must reach down to 0 because the text
    // table accepts label 0.
    return t.Lo1() <= 0 && t.Hi1() >= 1 && t.Lo2() <= 0 && t.Hi2() >= store.ElementCount;
}

bool LoadTextTable(model::ModelStore& store, common::Prompter& prompter, const std::string& path)
{
    std::string text;
    try {
        const auto bytes = common::ReadAllBytes(path);
        text.assign(bytes.begin(), bytes.end());
    } catch (const common::FileError&) {
        prompter.Message(kTableError);
        return false;
    }
    // With all separators turned into blanks, line ends lose their meaning: "12,1.5,2.5" reads as
    // label 12 with two values, and a group may run over several lines.
    for (char& c : text) {
        if (c == ',' || c == '\r' || c == '\n' || c == '\t') {
            c = ' ';
        }
    }
    std::istringstream in(text);
    std::string a, b, c;
    // The text may end only before a label. If it ends inside a group, that is an error.
    while (in >> a) {
        const auto label = common::ParseDouble(a);
        // The label must be a whole number within 0..ElementCount, so 7.5 is refused. This is
        // settled before it becomes an index.
        if (!(in >> b) || !(in >> c) || !label || *label != std::floor(*label) || *label < 0 ||
            *label > store.ElementCount) {
            prompter.Message(kTableError);
            return false;
        }
        const auto v0 = common::ParseSingle(b), v1 = common::ParseSingle(c);
        if (!v0 || !v1) {
            prompter.Message(kTableError);
            return false;
        }
        const int e = int(*label);
        // Values are stored as they are read, so a label that occurs twice keeps its last pair.
        store.ETableValues(0, e) = *v0;
        store.ETableValues(1, e) = *v1;
    }
    return true;
}

}  // namespace

bool LoadElementTable(model::ModelStore& store, common::Prompter& prompter, std::int16_t caseNumber,
                      std::int16_t kind, std::int16_t etableNumber, std::int16_t diagramAxis)
{
    const std::string caseText = std::to_string(caseNumber);
    if (!TableReady(store)) {
        prompter.Message(kTableError);
        return false;
    }
    if (kind == 5) {
        const std::string n = std::to_string(etableNumber);
        const auto found = common::FindFileNoCase(store.ModelPath + ".~ETAB." + n + "." + caseText);
        if (!found) {
            prompter.Message("ETable " + n + " does not exists");
            return false;
        }
        return LoadTextTable(store, prompter, found->string());
    }
    // Other kinds return false without a message.
    if (kind != 3 && kind != 4) {
        return false;
    }
    const auto found = common::FindFileNoCase(store.ModelPath + ".~ETAB.1." + caseText);
    if (!found) {
        prompter.Message("ETable does not exists");
        return false;
    }
    // Fields (from 1) of each element's two values.
    const bool major = diagramAxis == 1;
    const int f0 = kind == 3 ? (major ? 5 : 3) : (major ? 6 : 4);
    // The second value lies four fields after the first. As f0 is 3 to 6, f1 is 7 to 10 and stays
    // within the record.
    const int f1 = f0 + 4;
    try {
        const auto bytes = common::ReadAllBytes(*found);
        common::RecordReader in(bytes, found->string());
        for (int e = 1; e <= store.ElementCount; ++e) {
            std::array<float, 11> field{};
            // All ten fields are read though two are kept, because the reader moves forward only
            // by reading; this brings it to the next element's record.
            for (int k = 1; k <= 10; ++k) {
                field[std::size_t(k)] = in.F32();
            }
            store.ETableValues(0, e) = field[std::size_t(f0)];
            store.ETableValues(1, e) = field[std::size_t(f1)];
        }
    } catch (const std::exception&) {
        prompter.Message(kTableError);
        return false;
    }
    return true;
}

bool DeformedAxesFile::Open(const std::string& modelPath, std::int16_t caseNumber,
                            bool plotOnDeformedGeometry)
{
    // Closing comes first, so when Open returns false no file of an earlier case stays open.
    file_.Close();
    if (!plotOnDeformedGeometry) {
        return false;
    }
    const auto found = common::FindFileNoCase(modelPath + ".FR" + std::to_string(caseNumber));
    if (!found) {
        return false;
    }
    try {
        file_ = common::ByteFile(*found, common::OpenMode::Read);
    } catch (const common::FileError&) {
        return false;
    }
    return true;
}

std::optional<std::array<std::array<float, 3>, 3>> DeformedAxesFile::Axes(std::int32_t element) const
{
    // The record must lie wholly inside the file. The product is taken in 64 bits so that a large
    // label cannot overflow it.
    if (!file_.IsOpen() || element < 1 || 36 * std::int64_t(element) > file_.Size()) {
        return std::nullopt;
    }
    // Element 1 starts at byte 0 and element 3 at byte 72.
    file_.Seek(36 * std::int64_t(element - 1));
    const auto b = file_.Read(36);
    common::RecordReader in(b);
    std::array<std::array<float, 3>, 3> m{};
    // Grouped by global component on file; local axis first in the matrix.
    for (int global = 0; global < 3; ++global) {
        for (int local = 0; local < 3; ++local) {
            // The file order runs through the local axes fastest, so the second value read, the X
            // component of local y, goes to m[1][0].
            m[std::size_t(local)][std::size_t(global)] = in.F32();
        }
    }
    return m;
}

}  // namespace results
