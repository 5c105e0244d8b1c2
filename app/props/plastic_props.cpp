/*
 * Carries a section's plastic moduli, type and offset pair between the store's geometry tables and
 * their text boxes, with one shared number format for the moduli.
 */
#include "app/props/plastic_props.h"

#include "app/props/props_text.h"
#include "app/props/stored_change.h"
#include "common/text.h"

namespace props {

namespace {

// Used both when the boxes are filled and when a box is left, so a typed modulus ends up looking
// like a loaded one.
std::string Scientific(float v)
{
    return StoredValueText(v, "0.000E-00");
}

}  // namespace

void InsertPlastic(const model::ModelStore& st, std::int16_t code, PlasticBoxes& b)
{
    b.moduli = {Scientific(st.GeomStressModY[code]), Scientific(st.GeomStressModZ[code]),
                Scientific(st.GeomTorsionMod[code])};
    b.type = PlainText(std::int32_t(st.GeomType[code]));
    b.offsets = {PlainText(st.GeomSectionPair(0, code)), PlainText(st.GeomSectionPair(1, code))};
}

bool StorePlastic(model::ModelStore& st, std::int16_t code, const PlasticBoxes& b, common::Prompter& prompter)
{
    // Read before the first Keep, so a refused type leaves the whole entry unchanged.
    const auto type = WholeBox(b.type, "Geom Type", -32768, 32767, prompter);
    if (!type) {
        return false;
    }
    Keep(st, st.GeomStressModY[code], BoxValue(b.moduli[0]));
    Keep(st, st.GeomStressModZ[code], BoxValue(b.moduli[1]));
    Keep(st, st.GeomTorsionMod[code], BoxValue(b.moduli[2]));
    // The narrowing loses nothing, as WholeBox was given the full 16-bit range as its limits.
    Keep(st, st.GeomType[code], std::int16_t(*type));
    Keep(st, st.GeomSectionPair(0, code), BoxValue(b.offsets[0]));
    Keep(st, st.GeomSectionPair(1, code), BoxValue(b.offsets[1]));
    return true;
}

std::string LeavePlasticValue(std::string text)
{
    return LeaveRealBox(std::move(text), Scientific);
}

}  // namespace props
