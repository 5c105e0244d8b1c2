#include "app/props/const_props.h"

#include "app/props/props_text.h"
#include "app/props/stored_change.h"
#include "common/text.h"

namespace props {

void InsertIntConst(const model::ModelStore& st, std::int16_t code, std::array<std::string, 7>& ic)
{
    for (int j = 0; j < 7; ++j) {
        ic[j] = PlainText(std::int32_t(st.IntConstTab(j, code)));
    }
}

bool StoreIntConst(model::ModelStore& st, std::int16_t code, const std::array<std::string, 7>& ic,
                   common::Prompter& prompter)
{
    std::array<std::int16_t, 7> values{};
    for (int j = 0; j < 7; ++j) {
        const auto v = WholeBox(ic[j], "IC" + std::to_string(j), 0, 32767, prompter);
        if (!v) {
            return false;
        }
        values[j] = std::int16_t(*v);
    }
    for (int j = 0; j < 7; ++j) {
        Keep(st, st.IntConstTab(j, code), values[j]);
    }
    return true;
}

std::string CurveRule(float v)
{
    return DisplayRuleA(v);
}

void InsertCurve(const model::ModelStore& st, std::int16_t code, CurveBoxes& v)
{
    for (int j = 0; j < 7; ++j) {
        v[j] = CurveRule(st.RealConstTab(j, code));
        v[7 + j] = CurveRule(st.RealConstTab2(j, code));
    }
}

void StoreCurve(model::ModelStore& st, std::int16_t code, const CurveBoxes& v)
{
    for (int j = 0; j < 7; ++j) {
        Keep(st, st.RealConstTab(j, code), BoxValue(v[j]));
        Keep(st, st.RealConstTab2(j, code), BoxValue(v[7 + j]));
    }
}

std::string RealConstPlotText(std::int16_t code, const std::string& modelName, const CurveBoxes& v)
{
    const std::string eol = "\r\n";
    std::string t = "Real Constant Table" + common::Str(std::int32_t(code)) + " " + eol;
    t += "X Value" + eol;
    t += "Y Value" + eol;
    t += modelName + eol;
    t += "0,0" + eol;
    t += v[0] + "," + v[7] + eol;
    for (int j = 1; j < 7; ++j) {
        if (BoxValue(v[j]) != 0.0f) {
            t += v[j] + "," + v[7 + j] + eol;
        }
    }
    return t;
}

std::filesystem::path RealConstPlotPath(const model::ModelStore& st)
{
    return std::filesystem::path(st.ModelPath + ".~URCPlot");
}

}  // namespace props
