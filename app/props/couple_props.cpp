#include "app/props/couple_props.h"

#include "app/props/props_text.h"
#include "app/props/stored_change.h"
#include "common/text.h"

namespace props {

void InsertCouple(const model::ModelStore& st, std::int16_t code, CoupleBoxes& b)
{
    for (int j = 0; j < 6; ++j) {
        b.k[j] = MagnitudeRule(st.StabStiff(j + 1, code));
    }
    b.ctype = PlainText(std::int32_t(st.StabFlag[code]));
    b.co = PlainText(std::int32_t(st.StabCode[code]));
}

bool StoreCouple(model::ModelStore& st, std::int16_t code, const CoupleBoxes& b, common::Prompter& prompter)
{
    const auto ctype = WholeBox(b.ctype, "CType", -32768, 32767, prompter);
    if (!ctype) {
        return false;
    }
    const auto co = WholeBox(b.co, "CO", -32768, 32767, prompter);
    if (!co) {
        return false;
    }
    for (int j = 0; j < 6; ++j) {
        Keep(st, st.StabStiff(j + 1, code), BoxValue(b.k[j]));
    }
    Keep(st, st.StabFlag[code], std::int16_t(*ctype));
    Keep(st, st.StabCode[code], std::int16_t(*co));
    return true;
}

GapBoxes OpenGap(const model::ModelStore& st, std::int16_t code)
{
    GapBoxes g;
    const float k1 = st.StabStiff(1, code);
    g.normal = k1 == 0.0f ? std::string("1E7") : StoredValueText(k1, "0.000E-00");
    g.size = StoredValueText(st.StabStiff(5, code), "##0.0###");
    g.coulomb = StoredValueText(st.StabStiff(3, code), "##0.0###");
    g.frictionZ = StoredValueText(st.StabStiff(4, code), "##0.0###");
    g.sliding = StoredValueText(st.StabStiff(2, code), "0.000E-00");
    const std::int16_t type = st.StabFlag[code];
    g.tension = type == kGapTension;
    g.conservative = type != kGapCompression;
    g.closed = st.StabStiff(6, code) == 1.0f;
    return g;
}

void StoreGap(model::ModelStore& st, std::int16_t code, const GapBoxes& g)
{
    Keep(st, st.StabStiff(1, code), BoxValue(g.normal));
    Keep(st, st.StabStiff(2, code), BoxValue(g.sliding));
    Keep(st, st.StabStiff(5, code), BoxValue(g.size));
    Keep(st, st.StabStiff(3, code), BoxValue(g.coulomb));
    Keep(st, st.StabStiff(4, code), BoxValue(g.frictionZ));
    if (g.tension) {
        Keep(st, st.StabFlag[code], kGapTension);
    } else {
        Keep(st, st.StabFlag[code], g.conservative ? kGapConservative : kGapCompression);
    }
    Keep(st, st.StabStiff(6, code), g.closed ? 1.0f : 0.0f);
}

}  // namespace props
