/*
 * Builds the text rows and the scroll range of the node list from the store, which it only reads.
 * NodeListRows walks a run of labels and takes its rows from NodeListRow, which pads the text so
 * far to a column before the next field goes on. ListPages holds the paging rule, and
 * NodeListPages feeds it NodeCount.
 */
#include "app/input/node_list.h"

#include <algorithm>

#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "common/text.h"

namespace input {

void PadTo(std::string& row, std::size_t width)
{
    // A row already past the width is left alone, so a wide field pushes the later ones right and
    // is not cut.
    if (row.size() < width) {
        row.append(width - row.size(), ' ');
    }
}

std::string NodeListRow(const model::ModelStore& store, std::int32_t i)
{
    if (i < 0 || i > store.NodeCount) {
        return {};
    }
    std::string row = common::FormatSingle(float(i), " ####");
    if (store.NodeDefined[i] == 0) {
        return row;
    }
    PadTo(row, 6);
    row += common::FormatSingle(float(store.NodeGroup[i]), "####");
    PadTo(row, 9);
    row += common::FormatSingle(float(store.NodeCsys[i]), "   ###");
    PadTo(row, 14);
    for (int k = 1; k <= 3; ++k) {
        row += model::FormatRight(store.NodeLocal(k, i), "###0.0000", 10);
    }
    return row;
}

NodeListPaging ListPages(std::int32_t count, std::int32_t page)
{
    count = std::max<std::int32_t>(count, 1);
    // 40 rows in pages of 14 give Max 27, the last page showing rows 27 to 40. With 5 rows Max
    // would be -8, so Max and LargeChange both become 5.
    NodeListPaging p{count - (page - 1), page};
    if (p.Max < 1) {
        p.Max = count;
        p.LargeChange = count;
    }
    return p;
}

NodeListPaging NodeListPages(const model::ModelStore& store)
{
    return ListPages(store.NodeCount, kNodeListPage);
}

std::vector<std::string> NodeListRows(const model::ModelStore& store, std::int32_t first, std::int32_t count)
{
    std::vector<std::string> rows;
    for (std::int32_t i = first; i < first + count; ++i) {
        // An empty model shows its first label as an undefined one.
        if (store.NodeCount == 0 && i == 1) {
            rows.push_back(common::FormatSingle(1.0f, " ####"));
            continue;
        }
        rows.push_back(NodeListRow(store, i));
    }
    return rows;
}

std::string MaxLabelText(const model::ModelStore& store, bool afterUpdate)
{
    return std::string(afterUpdate ? "Max Label =" : " Max Label = ") +
           common::Str(std::int32_t(store.NodeCount));
}

}  // namespace input
