#include "app/loads/load_command_entry.h"

#include <algorithm>
#include <vector>

#include "app/loads/load_interpreter.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "common/prompter.h"
#include "common/text.h"

namespace loads {

namespace {

// Runs a handler; a record it cannot take is reported as a file line would be.
// `took`, when given, says whether the handler stored the record (it passes
// over a label, freedom or time curve out of range).
bool RunHandler(LoadContext& ctx, bool (*handler)(LoadContext&), bool* took = nullptr)
{
    try {
        const bool stored = handler(ctx);
        if (took != nullptr) {
            *took = stored;
        }
    } catch (const LoadRecordError& e) {
        ctx.prompter.Message(e.what());
        return false;
    }
    return true;
}

void ClearFields(LoadSession& ses)
{
    ses.LoadField.fill(NotGiven);
}

std::string TrimmedValue(float v)
{
    return common::Trim(common::ExactStrSingle(v));
}

}  // namespace

bool GenerateLineTempProfile(LoadContext& ctx, double startNode, double group, double profile)
{
    if (startNode > ctx.store.NodeCount) {
        ctx.prompter.Message(kNodeLabelTooHigh);
        return false;
    }
    LoadSession& ses = ctx.session;
    ClearFields(ses);
    ses.LoadField[1] = float(startNode);
    ses.LoadField[2] = float(group);
    ses.LoadField[3] = float(profile);
    // The loads are marked changed when an element's temperature changed (a
    // missing profile file stores nothing).
    model::ModelStore& st = ctx.store;
    const auto temperatures = [&st] {
        std::vector<float> t;
        for (int e = st.ElemTemp.Lo(); e <= st.ElemTemp.Hi(); ++e) {
            t.push_back(st.ElemTemp[e]);
            t.push_back(st.ElemTempOpp.InRange(e) ? st.ElemTempOpp[e] : 0.0f);
        }
        return t;
    };
    const std::vector<float> before = temperatures();
    const bool taken = RunHandler(ctx, LoadCmdETPR);
    if (temperatures() != before) {
        st.ModelModified = 1;
    }
    return taken;
}

const NonLinearLayout& NonLinearLayoutOf(int kind)
{
    static const NonLinearLayout layouts[] = {
        {" ESTR Command", "Element Label", "Strain Magnitude", ""},
        {" SEFO Command", "Element Label", "Axial Force", ""},
        {" CDISP Command", "Couple Label", "Displacement", "Freedom (1-6)"},
        {" CFACT Command", "Couple Label", "", "Time Curve"},
    };
    return layouts[kind >= 1 && kind <= 4 ? kind - 1 : 0];
}

namespace {

// Whether the store holds the record Define would store, to the bit: an
// element's strain or force, a couple's displacement of that freedom, a
// couple's time curve.
bool HoldsNonLinear(const model::ModelStore& s, int kind, double label, double integerValue, float realValue)
{
    switch (kind) {
        case int(NonLinearKind::CDISP): {
            const int top = std::min({int(s.HPlotItemCount), s.CDispNode.Hi(), s.CDispValue.Hi2()});
            for (int i = 1; i <= top; ++i) {
                if (s.CDispNode[i] == label && s.CDispValue(0, i) == float(integerValue) &&
                    common::SameSingle(s.CDispValue(1, i), realValue)) {
                    return true;
                }
            }
            return false;
        }
        case int(NonLinearKind::CFACT): {
            const int top = std::min(int(s.CFactCount), s.CFactValue.Hi2());
            for (int i = 1; i <= top; ++i) {
                if (s.CFactValue(0, i) == float(label) && s.CFactValue(1, i) == float(integerValue)) {
                    return true;
                }
            }
            return false;
        }
        default: {
            // A 0 a case file gave is held as given: a 0 typed over it
            // clears it, and is no repeat.
            const bool sefo = kind == int(NonLinearKind::SEFO);
            const auto& table = sefo ? s.ElemForce : s.ElemStrain;
            const auto& given = sefo ? s.ElemForceGiven : s.ElemStrainGiven;
            const int e = int(label);
            return label >= 1 && label <= s.ElementCount && table.InRange(e) &&
                   common::SameSingle(table[e], realValue) &&
                   !(realValue == 0 && given.InRange(e) && given[e] != 0);
        }
    }
}

}  // namespace

bool DefineNonLinear(LoadContext& ctx, int kind, double label, double integerValue, float realValue)
{
    if (label == 0 || HoldsNonLinear(ctx.store, kind, label, integerValue, realValue)) {
        return false;
    }
    LoadSession& ses = ctx.session;
    ClearFields(ses);
    ses.LoadFactor = 1.0f;
    ses.LoadField[1] = float(label);
    bool took = false;
    // The dialog's 0 clears the element's value: its line is no longer
    // written (a typed line of 0 is a value, and is).
    const auto cleared = [label, realValue](common::Array1<std::int16_t>& given) {
        if (realValue == 0 && given.InRange(int(label))) {
            given[int(label)] = 0;
        }
        return true;
    };
    switch (kind) {
        case int(NonLinearKind::SEFO):
            ses.LoadField[2] = realValue;
            return RunHandler(ctx, LoadCmdSEFO, &took) && took && cleared(ctx.store.ElemForceGiven);
        case int(NonLinearKind::CDISP):
            ses.LoadField[2] = float(integerValue);
            ses.LoadField[3] = realValue;
            return RunHandler(ctx, LoadCmdCDISP, &took) && took;
        case int(NonLinearKind::CFACT):
            ses.LoadField[2] = float(integerValue);
            return RunHandler(ctx, LoadCmdCFACT, &took) && took;
        default:
            ses.LoadField[2] = realValue;
            return RunHandler(ctx, LoadCmdESTR, &took) && took && cleared(ctx.store.ElemStrainGiven);
    }
}

NonLinearQuery QueryNonLinear(const model::ModelStore& s, int kind, double typed)
{
    NonLinearQuery q;
    const double label = common::RoundHalfEven(typed);
    switch (kind) {
        case int(NonLinearKind::CDISP): {
            const int top = std::min({int(s.HPlotItemCount), s.CDispNode.Hi(), s.CDispValue.Hi2()});
            for (int i = 1; i <= top; ++i) {
                if (s.CDispNode[i] == label) {
                    q.IntegerText = TrimmedValue(s.CDispValue(0, i));
                    q.RealText = TrimmedValue(s.CDispValue(1, i));
                    q.Held = true;
                }
            }
            return q;
        }
        case int(NonLinearKind::CFACT): {
            const int top = std::min(int(s.CFactCount), s.CFactValue.Hi2());
            for (int i = 1; i <= top; ++i) {
                if (s.CFactValue(0, i) == label) {
                    q.IntegerText = TrimmedValue(s.CFactValue(1, i));
                    q.Held = true;
                }
            }
            return q;
        }
        default: {
            // Element tables run 0..ElementCount; a label beyond them shows nothing.
            const auto& table = kind == int(NonLinearKind::SEFO) ? s.ElemForce : s.ElemStrain;
            if (label >= 0 && label <= s.ElementCount && table.InRange(int(label))) {
                q.RealText = TrimmedValue(table[int(label)]);
                q.Held = table[int(label)] != 0;
            }
            return q;
        }
    }
}

void ValidNum(std::string& text)
{
    const auto v = model::ParseRealText(text);
    text = v ? common::ExactPlainFormSingle(*v) : "0";
}

}  // namespace loads
