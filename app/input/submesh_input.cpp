/*
 * Carries the fields of the sub-mesh dialog into the edit context and arms the element task.
 * LoadSubMesh sets TransitionMesh, which SetSubMeshDef reads later, so the dialog must be loaded
 * in its mode before its values are taken. SelectSubMesh checks the division counts first, and a
 * refusal leaves the context and the active element type as they were.
 */
#include "app/input/submesh_input.h"

#include <vector>

#include "app/edit/edit_context.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "common/field_reader.h"
#include "common/text.h"

namespace input {

namespace {

constexpr std::int16_t kSubMeshTask = 117;
constexpr int kMaxFEDivisions = 50;
constexpr int kMaxLineDivisions = 500;

// A field of a whole-number box, read by the reader of typed texts (its box
// refuses what is no whole number; blank is 0).
double WholeOf(const std::string& text)
{
    return common::ReadNumberField(text).value_or(0);
}

float IntValue(const std::string& text)
{
    // The pass through an integer drops a fraction toward zero, so 4.7 would become 4.
    return float(std::int32_t(WholeOf(text)));
}

}  // namespace

SubMeshFields LoadSubMesh(edit::EditContext& c, int mode)
{
    const model::ModelStore& st = c.st;
    SubMeshFields f;
    f.ints[kStartNode] = std::to_string(st.NodeCount + 1);
    f.ints[kStartElem] = std::to_string(st.ElementCount + 1);
    f.ints[kFEType] = std::to_string(st.input.ActFEType);
    f.ints[kFENodes] = std::to_string(st.input.ActFENodes);
    if (st.input.ActFEType == kHexFamily) {
        f.ints[kFENodes] = "8";
    }
    // Tested after the family, so a line mesh gets 2 nodes even while family 70 is active.
    if (mode == kSubMeshLine) {
        f.ints[kFENodes] = "2";
    }
    c.TransitionMesh = mode == kSubMeshTransition ? 1 : 0;
    c.s.SelectionActive = 1;
    return f;
}

std::string SubMeshIntLeft(int field, const std::string& text)
{
    if (WholeOf(text) != 0) {
        return text;
    }
    return field == kFEType ? "50" : field == kFENodes ? "4" : "1";
}

std::string NodesForFamily(const std::string& type)
{
    return WholeOf(type) == kHexFamily ? "8" : "4";
}

void SetSubMeshDef(edit::EditContext& c, const SubMeshFields& f)
{
    // The fields count from 0 and the record from 1: kDivX goes to slot 1 and kStartElem to slot
    // 6.
    for (int k = 0; k < 6; ++k) {
        c.SubMeshReals[std::size_t(k + 1)] = IntValue(f.ints[std::size_t(k)]);
        c.EndForces[std::size_t(k + 1)] = model::ParseRealText(f.reals[std::size_t(k)]).value_or(0.0f);
    }
    c.SubMeshDivZ = std::int16_t(IntValue(f.ints[kDivZ]));
    if (c.TransitionMesh == 1) {
        // Must follow the loop above: slot 1 already holds the X divisions, and the orientation
        // takes their place.
        c.SubMeshReals[0] = IntValue(f.ints[kPattern]);
        c.SubMeshReals[1] = IntValue(f.ints[kOrientation]);
    }
    c.st.input.ActFEType = std::int16_t(IntValue(f.ints[kFEType]));
    c.st.input.ActFENodes = std::int16_t(IntValue(f.ints[kFENodes]));
}

bool SelectSubMesh(edit::EditContext& c, const SubMeshFields& f, int mode)
{
    if (mode != kSubMeshTransition) {
        const int limit = mode == kSubMeshLine ? kMaxLineDivisions : kMaxFEDivisions;
        // Holds field indexes, not values. The braces make a list of the one element kDivX;
        // parentheses would make an empty list, as kDivX is 0.
        std::vector<int> counts{kDivX};
        if (mode == kSubMeshFE) {
            counts.push_back(kDivY);
            if (WholeOf(f.ints[kFEType]) == kHexFamily) {
                counts.push_back(kDivZ);
            }
        }
        for (int k : counts) {
            // Compared as a double, before any narrowing to 16 bits; for finite elements 50 passes
            // and 51 is refused.
            if (WholeOf(f.ints[std::size_t(k)]) > limit) {
                c.s.prompter.Message("The number of divisions must not exceed " + std::to_string(limit) + ".",
                                     shell::kProduct);
                return false;
            }
        }
    }
    SetSubMeshDef(c, f);
    c.s.SelectEntity = 2;
    c.s.GenTask = kSubMeshTask;
    shell::ArmModelOperation(c.s, "RunElementTask", "Sub Mesh");
    return true;
}

void CloseSubMesh(shell::Session& s, shell::WindowCommand& armed)
{
    armed.End(s);
}

}  // namespace input
