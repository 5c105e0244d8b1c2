/*
 * Turns the property codes held in the model store into fixed-column text rows, and works out the
 * column ranges and scroll pages that go with them. FieldEnds is the shared table: PropListLine
 * pads a row by it and PropListColumns turns the same numbers into character ranges, so a change
 * there moves both together. The heading texts are separate literals, and their headings must stay
 * equal in number to the entries of FieldEnds. PropListCount bounds the codes for which
 * PropListLine gives a row.
 */
#include "app/props/property_lists.h"

#include <vector>

#include "common/text.h"

namespace props {

namespace {

// Appends text, then blanks up to column `col` (counted from 1); col 0 for the
// last field.
void Field(std::string& line, const std::string& text, std::size_t col = 0)
{
    // On an empty line, "12" with col 5 gets three blanks, so the next field begins at index 5. If
    // the line already has 7 characters, one blank makes it 8, and later fields sit to the right
    // until one of them is short enough to meet its column again.
    line += text;
    if (col == 0) {
        return;
    }
    // A field that fills or passes its column still keeps one blank before the next.
    line.append(col > line.size() ? col - line.size() : 1, ' ');
}

std::string Fixed(const std::string& s, std::size_t n)
{
    // substr gives at most n characters, so the subtraction below cannot wrap round. Longer names
    // are cut here, unlike the numbers, which widen the row instead.
    std::string t = s.substr(0, n);
    t.append(n - t.size(), ' ');
    return t;
}

std::string Sci(float v)
{
    return common::FormatSingle(v, "0.000E-00");
}

// The column (counted from 1) up to which each field of a line is followed
// by blanks; 0 for the last field, which has none. The line and the
// headings over it both come from these.
std::vector<std::size_t> FieldEnds(PropList list)
{
    switch (list) {
        case PropList::Geometric:
            return {5, 9, 19, 28, 36, 46, 56, 66, 0};
        case PropList::Material:
            return {6, 16, 26, 32, 42, 52, 62, 72, 0};
        case PropList::Couple:
            return {6, 16, 26, 36, 46, 56, 66, 69, 0};
        case PropList::IntConst:
            return {6, 12, 18, 24, 30, 36, 42, 0};
    }
    // Reached only for a value outside the enumeration; PropListColumns then returns no columns.
    return {};
}

// The characters the last field of a line usually takes.
int LastFieldWidth(PropList list)
{
    // Used only for the range that PropListColumns reports. PropListLine does not cut or pad the
    // last field to this width.
    switch (list) {
        case PropList::Geometric:
        case PropList::Material:
            return 9;  // "0.000E-00"
        case PropList::Couple:
            return 3;
        case PropList::IntConst:
            return 5;
    }
    return 1;
}

}  // namespace

// For the geometric list the ends 5, 9, 19 give {0, 4}, {5, 8} and {9, 18}. The closing 0 takes
// the other branch: from is then 66 and the width 9, which gives {66, 75}.
std::vector<PropListColumn> PropListColumns(PropList list)
{
    std::vector<PropListColumn> columns;
    int from = 0;
    for (const std::size_t end : FieldEnds(list)) {
        // A field's own characters, without the blank that parts it from the next.
        const int to = end == 0 ? from + LastFieldWidth(list) : int(end) - 1;
        columns.push_back({from, to});
        // Each end is also the index where the next field starts. The closing 0 would send from
        // back to the line start, so it has to stay the last entry.
        from = int(end);
    }
    return columns;
}

const char* PropListHeader(PropList list)
{
    switch (list) {
        case PropList::Geometric:
            return "Code  Name  Desig'n            OD                 Wall t             Area             "
                   "Iz-Inertia    "
                   "     Iy-Inertia          Ix-Inertia (J)";
        case PropList::Material:
            return "Code       Name                EMod             Poiss        GMod            ExpCoef     "
                   "      Densit  "
                   "           Yield             Ultimate";
        case PropList::Couple:
            return "Code        K1                 K2                   K3                   K4              "
                   "     K5       "
                   "           K6               Type    CO";
        case PropList::IntConst:
            return "Code    IC0          IC1          IC2        IC3         IC4         IC5         IC6";
    }
    return "";
}

std::int16_t PropListCount(const model::ModelStore& st, PropList list)
{
    switch (list) {
        case PropList::Geometric:
            return st.GeomCount;
        case PropList::Material:
            return st.MatCount;
        case PropList::Couple:
            return st.CouplePropCount;
        case PropList::IntConst:
            return st.IntConstCount;
    }
    return 0;
}

// The code is tested against the count before a table is read, and a refused code gives an empty
// string rather than a row of blanks. Fields must be added left to right, because the padding
// depends on the length reached so far.
std::string PropListLine(const model::ModelStore& st, PropList list, int c)
{
    std::string line;
    if (c < 1 || c > PropListCount(st, list)) {
        return line;
    }
    const std::vector<std::size_t> end = FieldEnds(list);
    switch (list) {
        case PropList::Geometric:
            // One array is tested for the whole row; the other geometric arrays are read with the
            // same index and must reach as far.
            if (!st.GeomOD.InRange(c)) {
                return line;
            }
            Field(line, common::Format(double(c), "####"), end[0]);
            // The name field runs from index 5 to 9, so three characters leave one parting blank.
            Field(line, Fixed(st.GeomKind[c], 3), end[1]);
            Field(line, common::Format(double(st.GeomDesig[c]), "#########"), end[2]);
            Field(line, common::FormatSingle(st.GeomOD[c], "###0.0####"), end[3]);
            Field(line, common::FormatSingle(st.GeomWall[c], "###0.0####"), end[4]);
            Field(line, Sci(st.GeomArea[c]), end[5]);
            Field(line, Sci(st.GeomIz[c]), end[6]);
            Field(line, Sci(st.GeomIy[c]), end[7]);
            Field(line, Sci(st.GeomJ[c]), end[8]);
            break;
        case PropList::Material:
            if (!st.MatE.InRange(c)) {
                return line;
            }
            Field(line, common::Format(double(c), "####"), end[0]);
            Field(line, Fixed(st.MatName[c], 8), end[1]);
            Field(line, Sci(st.MatE[c]), end[2]);
            Field(line, common::FormatSingle(st.MatNu[c], "#0.0##"), end[3]);
            Field(line, Sci(st.MatG[c]), end[4]);
            Field(line, Sci(st.MatAlpha[c]), end[5]);
            Field(line, Sci(st.MatDensity[c]), end[6]);
            Field(line, Sci(st.MatYield[c]), end[7]);
            Field(line, Sci(st.MatUltimate[c]), end[8]);
            break;
        case PropList::Couple:
            if (!st.StabFlag.InRange(c)) {
                return line;
            }
            Field(line, common::Format(double(c), "####"), end[0]);
            for (int j = 1; j <= 6; ++j) {
                // The code took end[0], so constant j lands on end[j]: 1 to 6 here, then 7 and 8
                // for the two whole numbers below.
                Field(line, Sci(st.StabStiff(j, c)), end[std::size_t(j)]);
            }
            Field(line, std::to_string(st.StabFlag[c]), end[7]);
            Field(line, std::to_string(st.StabCode[c]), end[8]);
            break;
        case PropList::IntConst:
            Field(line, common::Format(double(c), "####"), end[0]);
            for (int j = 0; j <= 6; ++j) {
                // These constants count from 0, one behind their column entries. The last, j = 6,
                // takes end[7], which is 0, and so gets no trailing blanks.
                Field(line, std::to_string(st.IntConstTab(j, c)), end[std::size_t(j + 1)]);
            }
            break;
    }
    return line;
}

PropListPage PropListPaging(int count)
{
    // The last scroll position is the one that shows the final eight rows: 20 codes give Last 13,
    // which shows rows 13 to 20, and 8 codes give Last 1.
    if (count - 7 >= 1) {
        return {count - 7, 8};
    }
    // With 7 codes both numbers are 7. An empty list gives 1 and 1, which keeps the range 1..Last
    // from being empty.
    const int n = count > 0 ? count : 1;
    return {n, n};
}

}  // namespace props
