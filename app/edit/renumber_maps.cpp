/*
 * Turns label maps into text files and back, and updates such a file when labels change. Reading
 * goes from the whole file as one text through a tokenizer into an array indexed by base label;
 * writing formats the entire array again and replaces the file. A renumbering takes its base from
 * StartingMap and hands it to WriteComposedMap, so successive steps collapse into one map from the
 * first labels to the present ones. The two functions that edit an existing file do nothing when
 * it is absent.
 */
#include "app/edit/renumber_maps.h"

#include <algorithm>
#include <optional>

#include "common/errors.h"
#include "common/files.h"
#include "common/records.h"
#include "common/text.h"

namespace edit {

namespace {

// The numbers of a text separated by blanks, tabs, commas and line ends.
class Numbers {
public:
    explicit Numbers(std::string text) : text_(std::move(text)) {}
    // Gives an empty result both at the end of the text and for an item that is not wholly a
    // number: for "12x" stol uses 2 of 3 characters, so it is rejected. The position has already
    // moved past the bad item, so a further call goes on with the one after it.
    std::optional<long> Next()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == ',' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\n')) {
            ++pos_;
        }
        if (pos_ >= text_.size()) {
            return std::nullopt;
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != ',' && text_[pos_] != '\t' &&
               text_[pos_] != '\r' && text_[pos_] != '\n') {
            ++pos_;
        }
        const std::string item = text_.substr(start, pos_ - start);
        std::size_t used = 0;
        long v = 0;
        try {
            v = std::stol(item, &used);
        } catch (const std::exception&) {
            // stol throws on text without a number and on overflow; an item is never empty here,
            // so 0 cannot equal its size and the item is rejected below.
            used = 0;
        }
        if (used != item.size()) {
            return std::nullopt;
        }
        return v;
    }

private:
    std::string text_;
    std::size_t pos_ = 0;
};

std::string ReadWhole(const std::string& path)
{
    common::TextReader in(path);
    std::string text;
    while (const std::optional<std::string> line = in.ReadLine()) {
        text += *line;
        // The line end must go back in, or the last number of one line would join the first of the
        // next.
        text += '\n';
    }
    return text;
}

// The count of labels after the renumbering, as the first line of map file
// `file` holds it.
std::int32_t MapCount(const std::string& file)
{
    Numbers head(ReadWhole(file));
    // Skips n, the first number; the count is the second.
    head.Next();
    return std::int32_t(head.Next().value_or(0));
}

}  // namespace

std::string MapFileText(const LabelMap& map, std::int32_t count)
{
    const int n = map.Hi();
    std::string text = common::PrintLine().Integer(n).Zone().Integer(count).Str() + "\r\n";
    for (int l = 1; l <= n; ++l) {
        text += common::PrintLine().Integer(l).Zone().Integer(map[l]).Str() + "\r\n";
    }
    return text;
}

LabelMap ReadMapFile(const std::string& path)
{
    Numbers in(ReadWhole(path));
    auto fail = [&](const std::string& why) { return common::FormatError(path + ": " + why); };
    const std::optional<long> n = in.Next();
    const std::optional<long> count = in.Next();
    if (!n || !count || *n < 0 || *n > 32767) {
        throw fail("the first line does not hold the size of a renumbering map");
    }
    LabelMap map(0, int(*n));
    for (long expect = 1; expect <= *n; ++expect) {
        const std::optional<long> l = in.Next();
        const std::optional<long> c = in.Next();
        if (!l || !c) {
            throw fail("the map ends before label " + std::to_string(expect));
        }
        // Checked before the cast below, so a label can neither index outside the map nor wrap in
        // 16 bits.
        if (*l != expect || *c < 0 || *c > 32767) {
            throw fail("the line of label " + std::to_string(expect) + " is not a map entry");
        }
        map[int(*l)] = std::int16_t(*c);
    }
    return map;
}

LabelMap WithHeldParents(LabelMap map, const std::vector<std::pair<std::int16_t, std::int16_t>>& holds)
{
    for (const auto& [file, hold] : holds) {
        // Only a label mapped to 0 takes its hold; one that still has a label keeps it. With two
        // holds for one label, the first non-zero one stays.
        if (file >= 1 && file <= map.Hi() && map[file] == 0) {
            map[file] = hold;
        }
    }
    return map;
}

LabelMap StartingMap(const std::string& path, std::int32_t highest)
{
    if (common::FileExistsNoCase(path)) {
        return ReadMapFile(path);
    }
    LabelMap map(0, std::max(highest, 0));
    for (int l = 1; l <= map.Hi(); ++l) {
        map[l] = std::int16_t(l);
    }
    return map;
}

void WriteComposedMap(const std::string& path, const LabelMap& base, const std::function<int(int)>& step,
                      std::int32_t count)
{
    LabelMap next(0, base.Hi());
    for (int l = 1; l <= base.Hi(); ++l) {
        // With base[5] = 3 and step(3) = 2, entry 5 becomes 2. An item already gone stays 0
        // without calling step.
        next[l] = std::int16_t(base[l] == 0 ? 0 : step(base[l]));
    }
    common::WriteFileAtomic(path, MapFileText(next, count));
}

void DropFromMapFile(const std::string& path, const std::vector<std::int16_t>& gone)
{
    if (gone.empty() || !common::FileExistsNoCase(path)) {
        return;
    }
    const std::string file = common::ResolveNoCase(path).string();
    LabelMap map = ReadMapFile(file);
    // LabelMap has no place for the count, so it is read separately and written back as it was.
    const std::int32_t count = MapCount(file);
    bool changed = false;
    for (int l = 1; l <= map.Hi(); ++l) {
        // Compares current labels, not base labels: with map[7] = 4 and 4 in gone, entry 7 becomes
        // 0.
        if (map[l] != 0 && std::find(gone.begin(), gone.end(), map[l]) != gone.end()) {
            map[l] = 0;
            changed = true;
        }
    }
    if (changed) {
        common::WriteFileAtomic(file, MapFileText(map, count));
    }
}

void SetMapEntries(const std::string& path, const std::vector<std::pair<std::int16_t, std::int16_t>>& entries)
{
    if (entries.empty() || !common::FileExistsNoCase(path)) {
        return;
    }
    const std::string file = common::ResolveNoCase(path).string();
    LabelMap map = ReadMapFile(file);
    // Pairs outside 1..n are skipped, as the map is never extended; of two pairs for one base
    // label the later wins.
    for (const auto& [from, to] : entries) {
        if (from >= 1 && from <= map.Hi()) {
            map[from] = to;
        }
    }
    common::WriteFileAtomic(file, MapFileText(map, MapCount(file)));
}

}  // namespace edit
