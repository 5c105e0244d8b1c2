// The node list's rows and pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace model {
class ModelStore;
}

namespace input {

inline constexpr std::int16_t kNodeListPage = 14;  // rows of a full page

// The row of label i: label, group, system and the three local coordinates
// of a node; the label alone for an undefined label up to NodeCount; empty
// above NodeCount.
std::string NodeListRow(const model::ModelStore& store, std::int32_t i);

// The scroll bar of the list: Value runs from 1 to Max, and a page holds
// LargeChange rows. An empty model lists the single label 1 without its
// NodeCount being raised.
struct NodeListPaging {
    std::int32_t Max = 1;
    std::int32_t LargeChange = 1;
};
NodeListPaging NodeListPages(const model::ModelStore& store);
// The same rule for any list of `count` rows (at least 1) in pages of
// `page`: the whole list on one page when it is shorter than a page.
NodeListPaging ListPages(std::int32_t count, std::int32_t page);

// Appends blanks until the row is `width` characters long.
void PadTo(std::string& row, std::size_t width);

// The rows of the page that starts at label first.
std::vector<std::string> NodeListRows(const model::ModelStore& store, std::int32_t first, std::int32_t count);

// The text of the highest label in use: " Max Label = " when the list
// opens, "Max Label =" after UpDate, followed by NodeCount as Str writes it.
std::string MaxLabelText(const model::ModelStore& store, bool afterUpdate);

}  // namespace input
