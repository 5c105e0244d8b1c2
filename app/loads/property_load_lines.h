// Loads by geometric property code: the per-code tables of the current case
// as the entry window and the list window see them. One code carries a
// uniformly distributed load in global X, Y and Z (plain or projected), a
// temperature and an internal and an external pressure; the case writer turns
// them into PUDL, PTEMP and PPRESS lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace model {
class ModelStore;
}

namespace loads {

// The message for a code that has no slot in the per-code tables.
inline constexpr const char* kCodeOutOfRange = "Code Out of Range";
// The notice of both windows when the model has no geometric property code.
inline constexpr const char* kNoPropertyCodes = "No Geometric Property Codes in Model";

// The highest code that has a slot in every per-code table: GeomCount, or
// less when the tables were made for fewer codes; 0 when there is none.
int PropCodeSlots(const model::ModelStore& s);
// True when code lies in 1..PropCodeSlots.
bool IsPropCode(const model::ModelStore& s, int code);

// The loads of one code in the order of the entry window's fields: X, Y, Z
// distributed load of the kind `Projected` names (per unit projected length,
// as a negative PUDL direction reads, or per unit length as given),
// temperature, Pi, Po; and the code's X, Y, Z distributed load of the other
// kind, which the window does not show and keeps as it stands. A case may
// give one code loads of both kinds.
struct PropLoads {
    std::array<float, 6> Values{};
    bool Projected = false;
    std::array<float, 3> Other{};
};

// The stored loads of a code (zeros for a code without a slot), showing its
// projected loads when it holds those and none as given, otherwise those as
// given.
PropLoads ReadPropLoads(const model::ModelStore& s, int code);
// The same, showing the kind `projected` names.
PropLoads ReadPropLoads(const model::ModelStore& s, int code, bool projected);
// True when a code holds a load of either kind (a value not 0, or a
// temperature given).
bool PropCodeHoldsLoads(const model::ModelStore& s, int code);
// Stores the loads of a code, both kinds, and marks the model modified; the
// loads the code holds already (to the bit, the temperature given or not)
// store and mark nothing. False, and nothing stored, for a code without a
// slot.
bool StorePropLoads(model::ModelStore& s, int code, const PropLoads& loads);

// The loads the entry window holds once its switch is turned to `projected`
// from `shown`. When the code holds nothing of that kind, the values shown
// are taken as that kind (the window's switch says of which kind the typed
// values are); otherwise the window shows that kind's values and keeps the
// ones shown for the kind it leaves, so that neither kind is lost or turned
// into the other.
PropLoads SwitchPropKind(const PropLoads& shown, bool projected);

// The code the entry window moves to after storing code: the next one, or
// the last code when code is the last (or beyond it).
int NextPropCode(int code, int codeCount);

// Key filter of a value field of the entry window: "e" becomes "E"; every
// other key above "9" is dropped, so digits, signs, the point, the comma,
// the blank and the control keys pass.
void KeyFilterPropValue(std::int16_t& key);
// Check of a value field when it is left: a text that is not a number
// becomes "0"; the value is then shown in "0.000E-00" when its magnitude
// exceeds 10000, otherwise in "####0.0###".
void PropValueLeaveCheck(std::string& text);
// The value of a value field's text (0 when it is not a number).
float PropFieldValue(const std::string& text);

// The list window's scroll bar: codes Minimum..Maximum at the top of a page
// of Page lines. Maximum is codeCount - 7 with pages of 8; with fewer than 8
// codes Maximum and Page are the code count (1 when there is none).
struct PropListScroll {
    int Minimum = 1, Maximum = 1, Page = 1;
};
PropListScroll PropListScrollRange(int codeCount);

// One line of the list for a code: the code padded to 6 characters, "P" for
// a projected load ("+" for a code that holds projected loads besides the
// loads as given shown), X, Y and Z of the kind ReadPropLoads shows
// right-aligned in 10 characters ending at columns 18, 31 and 44, the temperature ending at 57, Pi and Po,
// blanks to 80 characters. Values above 10000 in magnitude are shown in "0.000E+00", others in "####0.0##";
// Pi decides the pattern of both pressures. A code without a slot gives an empty line.
std::string PropLoadLine(const model::ModelStore& s, int code);
// The page of the list from code first: page lines.
std::vector<std::string> PropLoadPage(const model::ModelStore& s, int first, int page);
// The column heads of the list, each name ending where its column ends.
std::string PropListHeader();

}  // namespace loads
