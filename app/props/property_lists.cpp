#include "app/props/property_lists.h"

#include "common/text.h"

namespace props {

namespace {

// Appends text, then blanks up to column `col` (counted from 1); col 0 for the
// last field.
void Field(std::string& line, const std::string& text, std::size_t col = 0)
{
    line += text;
    if (col == 0) {
        return;
    }
    // A field that fills or passes its column still keeps one blank before the next.
    line.append(col > line.size() ? col - line.size() : 1, ' ');
}

std::string Fixed(const std::string& s, std::size_t n)
{
    std::string t = s.substr(0, n);
    t.append(n - t.size(), ' ');
    return t;
}

std::string Sci(float v)
{
    return common::FormatSingle(v, "0.000E-00");
}

}  // namespace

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

std::string PropListLine(const model::ModelStore& st, PropList list, int c)
{
    std::string line;
    if (c < 1 || c > PropListCount(st, list)) {
        return line;
    }
    switch (list) {
        case PropList::Geometric:
            if (!st.GeomOD.InRange(c)) {
                return line;
            }
            Field(line, common::Format(double(c), "####"), 5);
            Field(line, Fixed(st.GeomKind[c], 3), 9);
            Field(line, common::Format(double(st.GeomDesig[c]), "#########"), 19);
            Field(line, common::FormatSingle(st.GeomOD[c], "###0.0####"), 28);
            Field(line, common::FormatSingle(st.GeomWall[c], "###0.0####"), 36);
            Field(line, Sci(st.GeomArea[c]), 46);
            Field(line, Sci(st.GeomIz[c]), 56);
            Field(line, Sci(st.GeomIy[c]), 66);
            Field(line, Sci(st.GeomJ[c]));
            break;
        case PropList::Material:
            if (!st.MatE.InRange(c)) {
                return line;
            }
            Field(line, common::Format(double(c), "####"), 6);
            Field(line, Fixed(st.MatName[c], 8), 16);
            Field(line, Sci(st.MatE[c]), 26);
            Field(line, common::FormatSingle(st.MatNu[c], "#0.0##"), 32);
            Field(line, Sci(st.MatG[c]), 42);
            Field(line, Sci(st.MatAlpha[c]), 52);
            Field(line, Sci(st.MatDensity[c]), 62);
            Field(line, Sci(st.MatYield[c]), 72);
            Field(line, Sci(st.MatUltimate[c]));
            break;
        case PropList::Couple:
            if (!st.StabFlag.InRange(c)) {
                return line;
            }
            Field(line, common::Format(double(c), "####"), 6);
            for (int j = 1; j <= 6; ++j) {
                Field(line, Sci(st.StabStiff(j, c)), std::size_t(6 + 10 * j));
            }
            Field(line, std::to_string(st.StabFlag[c]), 69);
            Field(line, std::to_string(st.StabCode[c]));
            break;
        case PropList::IntConst:
            Field(line, common::Format(double(c), "####"), 6);
            for (int j = 0; j <= 6; ++j) {
                Field(line, std::to_string(st.IntConstTab(j, c)), j < 6 ? std::size_t(6 * (j + 2)) : 0);
            }
            break;
    }
    return line;
}

PropListPage PropListPaging(int count)
{
    if (count - 7 >= 1) {
        return {count - 7, 8};
    }
    const int n = count > 0 ? count : 1;
    return {n, n};
}

}  // namespace props
