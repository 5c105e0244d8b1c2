/*
 * Finds section libraries, lists them for a choice, and copies one record of a library into the
 * geometric tables of the model. LibraryEntries builds the names offered and ResolveLibraryEntry
 * turns a chosen name back into a path and a mode; GetDesig takes the designation from a listed
 * line. ReadLibrarySection then looks up that designation, passes its slots through DeriveSection
 * and ConvertSection, and stores the result. The mode decides the kind text stored with the code
 * and whether the file is deleted after reading.
 */
#include "app/props/section_library.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/props/props_text.h"
#include "app/props/section_kinds.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text.h"

namespace props {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // CR LF, LF and a lone CR each end a line. Empty lines are kept, which matters because
        // records are looked for from a fixed line index; "a", CR LF, CR LF, "b" gives three
        // lines.
        if (ch == '\r' || ch == '\n') {
            lines.push_back(cur);
            cur.clear();
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            cur += ch;
        }
    }
    // Keeps a last line that has no line end, without adding an empty one after a closing line
    // end.
    if (!cur.empty()) {
        lines.push_back(cur);
    }
    return lines;
}

std::optional<std::string> ReadWhole(const fs::path& file)
{
    std::ifstream in(common::ResolveNoCase(file), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // An empty file is not an error here: it gives an empty text, which the caller refuses because
    // it holds no lines.
    if (in.bad()) {
        return std::nullopt;
    }
    return ss.str();
}

// The library code of a user library: the last three letters of the file
// name before its extension, in capitals, blank-padded.
std::string LibraryCode(const fs::path& file)
{
    // A stem "sections" gives "ONS" and a stem "ab" gives "AB" with one blank.
    std::string stem = file.stem().string();
    if (stem.size() > 3) {
        stem = stem.substr(stem.size() - 3);
    }
    stem = common::UCase(stem);
    stem.resize(3, ' ');
    return stem;
}

}  // namespace

// The store is not touched until the record has been found, checked and derived, so each failure
// leaves the old section of the code in place and shows the same message. The code is used as an
// index as it comes, so the caller must pass one that the geometric tables hold.
bool ReadLibrarySection(model::ModelStore& st, std::int16_t code, const fs::path& file, LibraryMode mode,
                        std::int32_t designation, common::Prompter& prompter)
{
    auto fail = [&] {
        prompter.Message(kLibraryReadError);
        return false;
    };
    const std::string name = common::RTrim(file.filename().string());
    if (name.empty()) {
        return fail();
    }
    // The kind is the last character of the file name, which is why trailing blanks are trimmed
    // first and an empty name is refused before the subtraction.
    const char letter = common::UCase(name.substr(name.size() - 1))[0];
    const SectionLayout* layout = LayoutOf(letter);
    const std::optional<std::string> text = ReadWhole(file);
    if (layout == nullptr || !text) {
        return fail();
    }
    const std::vector<std::string> lines = SplitLines(*text);
    if (lines.empty()) {
        return fail();
    }
    // Only capitals at the very start of the first line mark an inch library; a first line shorter
    // than four characters compares unequal and counts as metric.
    const bool inch = lines[0].compare(0, 4, "INCH") == 0;
    const double wanted = double(designation);

    std::optional<SectionSlots> found;
    // The first two lines are not searched for records. The search stops at the first match, so a
    // later line with the same designation has no effect.
    for (std::size_t i = 2; i < lines.size() && !found; ++i) {
        const std::vector<std::string> items = LineItems(lines[i]);
        if (items.empty()) {
            continue;
        }
        const std::optional<double> desig = common::ParseDouble(items[0]);
        // A line whose first item is no number is passed over as text, not treated as an error.
        // The sign counts in this comparison, although the designation is stored without it
        // further down.
        if (!desig || *desig != wanted) {
            continue;
        }
        // The wanted designation: the line must be a whole record of the kind.
        if (int(items.size()) - 1 != layout->count) {
            return fail();
        }
        SectionSlots p{};
        for (int k = 0; k < layout->count; ++k) {
            const std::optional<float> v = common::ParseSingle(items[1 + k]);
            if (!v) {
                return fail();
            }
            // Item 0 is the designation, so item 1 goes to the first slot of the run: for kind I,
            // items 1 to 12 fill p[2] to p[13].
            p[layout->first + k] = *v;
        }
        found = p;
    }
    if (!found) {
        return fail();
    }
    std::optional<SectionValues> v = DeriveSection(letter, *found, inch ? 1.0 : 10.0);
    if (!v) {
        return fail();
    }
    ConvertSection(*v, letter, inch, st.InchUnits == 1);
    // The buffer goes only after its section has been derived, so a failed read leaves the file
    // there for another attempt.
    if (mode == LibraryMode::Buffer) {
        try {
            common::DeleteFileExact(file);
        } catch (const common::FileError&) {
            // The section is read; a buffer that stays is read again next time.
        }
    }

    st.ModelModified = 1;
    // Diameter and wall are cleared because the code may have held a pipe before, whose sizes
    // would otherwise stay beside the new section.
    st.GeomOD[code] = 0;
    st.GeomWall[code] = 0;
    st.GeomType[code] = v->type;
    st.GeomDesig[code] = designation < 0 ? -designation : designation;
    st.GeomArea[code] = v->area;
    st.GeomIz[code] = v->iz;
    st.GeomIy[code] = v->iy;
    st.GeomJ[code] = v->j;
    st.GeomShearAreaY[code] = v->shearY;
    st.GeomShearAreaZ[code] = v->shearZ;
    st.GeomStressModY[code] = v->modY;
    st.GeomStressModZ[code] = v->modZ;
    st.GeomTorsionStressMod[code] = v->torsionStressMod;
    for (int k = 1; k <= 4; ++k) {
        st.GeomStressPtY(k, code) = v->ptY[k];
        st.GeomStressPtZ(k, code) = v->ptZ[k];
    }
    switch (mode) {
        case LibraryMode::Buffer:
            st.GeomKind[code] = "USD";
            break;
        case LibraryMode::ModelLibrary:
            st.GeomKind[code] = std::string(1, letter) + "MD";
            break;
        case LibraryMode::UserLibrary:
            st.GeomKind[code] = LibraryCode(file);
            break;
    }
    return true;
}

std::vector<std::string> LibraryEntries(const model::ModelStore& st, const fs::path& userFolder,
                                        const std::string& extension)
{
    std::vector<std::string> entries;
    if (!st.ModelPath.empty()) {
        if (const auto own = common::FindFileNoCase(fs::path(st.ModelPath + extension))) {
            entries.push_back(common::UCase(own->filename().string()));
        }
    }
    std::error_code ec;
    // With the error code given, a user folder that cannot be opened yields an empty range instead
    // of an exception, and the list still holds the other entries.
    for (const auto& e : fs::directory_iterator(userFolder, ec)) {
        if (!e.is_regular_file(ec)) {
            continue;
        }
        const std::string name = e.path().filename().string();
        if (common::WildcardMatch("*" + extension, name)) {
            entries.push_back(common::UCase(name));
        }
    }
    // Added without a look at the disk, so the list is never empty. NoLibraryText therefore
    // searches for some other entry instead of testing for an empty list.
    entries.emplace_back(kBufferEntry);
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string NoLibraryText(const std::vector<std::string>& entries, const LibraryKind& kind,
                          const fs::path& userFolder)
{
    for (const std::string& e : entries) {
        if (e != kBufferEntry) {
            // One real library is enough for an empty text, which means there is nothing to tell
            // the user.
            return {};
        }
    }
    return std::string("No ") + kind.caption + " library. Section libraries are the files *" +
           kind.extension + " of the user folder " + userFolder.string() +
           ", and the model's own file of its name and " + kind.extension + " beside the model.";
}

std::string EmptyLibraryText(const fs::path& file)
{
    return "Nothing to list: " + file.string() + " does not exist or holds no line.";
}

LibraryFile ResolveLibraryEntry(const model::ModelStore& st, const fs::path& userFolder,
                                const std::string& extension, const std::string& entry)
{
    if (entry == kBufferEntry) {
        return {userFolder / ("USD" + extension), LibraryMode::Buffer};
    }
    // The listed names are in capitals, so the comparison ignores case. It comes before the user
    // folder, so a user file with the model's name leads to the model's own file.
    if (!st.ModelName.empty() && common::SameNameNoCase(st.ModelName + extension, entry)) {
        return {fs::path(st.ModelPath + extension), LibraryMode::ModelLibrary};
    }
    return {userFolder / entry, LibraryMode::UserLibrary};
}

std::optional<std::int32_t> GetDesig(const std::string& line, common::Prompter& prompter)
{
    std::string s = common::LTrim(line.substr(0, std::min<std::size_t>(20, line.size())));
    for (std::size_t i = 0; i < 11 && i < s.size(); ++i) {
        // The blanks in front are gone by now, so the first blank ends the designation: "   203
        // 5.5" is cut to "203". If there is no blank among the first 11 characters, the text stays
        // as long as it is.
        if (s[i] == ' ') {
            s.resize(i);
            break;
        }
    }
    try {
        return common::CLng(common::Val(s));
    } catch (const common::OverflowError&) {
        // A number too large for the result is reported and gives nullopt, so the caller can tell
        // it from a designation of 0.
        prompter.Message("Error reading property library");
        return std::nullopt;
    }
}

std::vector<std::string> LibraryLines(const fs::path& file)
{
    return FileLines(file);
}

}  // namespace props
