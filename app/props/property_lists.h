// The lines and pages of the four property code lists: geometric properties,
// materials, couple constants and integer constant sets, one code per line
// in fixed columns under a header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/model/store/model_store.h"

namespace props {

enum class PropList { Geometric, Material, Couple, IntConst };

// The header label of a list: its column headings, parted by two or more
// blanks.
const char* PropListHeader(PropList list);

// The characters [from, to) of a line (counted from 0) that one field takes
// when no field before it is wider than its room: a column of the list, one
// per heading of the header, left to right.
struct PropListColumn {
    int from = 0;
    int to = 0;
};
std::vector<PropListColumn> PropListColumns(PropList list);

// The highest code of the list's table.
std::int16_t PropListCount(const model::ModelStore& st, PropList list);

// The line of code c: empty above the count (or below 1); otherwise the fields
// in their patterns, each followed by blanks up to its column. A field wider
// than its room widens the line; no digit is cut.
std::string PropListLine(const model::ModelStore& st, PropList list, int c);

// The page of a list of `count` codes: the scroll range 1..Last with pages of
// Length lines (8; when count - 7 is below 1, both the count, or 1 for none).
struct PropListPage {
    int Last = 1;
    int Length = 1;
};
PropListPage PropListPaging(int count);

}  // namespace props
