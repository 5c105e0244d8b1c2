// Load commands given from the screen instead of a load file: the line
// temperature profile (ETPR) and the non-linear loading effects (ESTR, SEFO,
// CDISP, CFACT). The windows fill the command's fields and call its handler
// as the load-file interpreter does for a file line, and query what the
// current case holds for an element or a couple.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/session/load_session.h"

namespace loads {

inline constexpr const char* kNodeLabelTooHigh = "Node label too high";

// ETPR from the window: start node, element group and profile number as
// typed. A start node above NodeCount shows "Node label too high" and
// nothing else happens; otherwise the handler runs (a record it cannot take
// is reported). False when the handler did not run.
bool GenerateLineTempProfile(LoadContext& ctx, double startNode, double group, double profile);

// The non-linear command kinds, in menu order.
enum class NonLinearKind { ESTR = 1, SEFO = 2, CDISP = 3, CFACT = 4 };

// How the window looks for a command kind: the caption's suffix, the label of
// the element or couple field, the real field's label (empty: the field is
// hidden) and the integer field's label (empty: hidden).
struct NonLinearLayout {
    const char* CaptionSuffix;
    const char* LabelText;
    const char* RealText;
    const char* IntegerText;
};
// The layout of kind 1..4 (ESTR for any other value).
const NonLinearLayout& NonLinearLayoutOf(int kind);

// Define: label 0 does nothing; otherwise LoadFactor becomes 1, the fields
// are filled for the kind (ESTR and SEFO: label, value; CDISP: couple,
// freedom, displacement; CFACT: couple, time curve) and the handler runs.
// The handlers ignore labels, freedoms and time curves out of range; a record
// that cannot be taken is reported. True when a record was stored: false for
// one passed over or refused, and for one the store holds already, to the
// bit (an element's value, a couple's displacement of that freedom, a
// couple's time curve), which is not stored again.
bool DefineNonLinear(LoadContext& ctx, int kind, double label, double integerValue, float realValue);

// What Query shows for a label: the real field's text and the integer
// field's text, each only when the query gives one. ESTR and SEFO show the
// element's strain or force; CDISP the freedom and displacement, and CFACT
// the time curve, of the couple's last entry. A label outside the tables, or
// a couple without entries, gives nothing. Held: the label holds an entry
// of the kind (a couple entry, or an element's strain or force not 0).
struct NonLinearQuery {
    std::optional<std::string> RealText, IntegerText;
    bool Held = false;
};
NonLinearQuery QueryNonLinear(const model::ModelStore& s, int kind, double label);

// The real field's check when it is left: the text becomes the plain text of
// its single-precision value ("1E3" is "1000", "1.50" is "1.5"); a text that
// is not a number becomes "0".
void ValidNum(std::string& text);

}  // namespace loads
