#include "app/input/node_input.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/model/language/numeric_fields.h"
#include "app/model/store/coord_systems.h"
#include "app/session/session.h"
#include "common/text.h"

namespace input {

std::string EFormat(std::string_view text)
{
    return model::ScaledRealText(model::ParseRealText(text).value_or(0.0f));
}

EnterResult EnterNode(shell::Session& s, const NodeEntry& entry)
{
    model::ModelStore& store = s.store;
    // Slot 0 is the scratch node of previews; the slots above MaxNodes are
    // the picks' and the conversions' own.
    if (entry.label < 1 || entry.label > store.MaxNodes) {
        s.prompter.Message("Label Out of Range");
        return EnterResult::OutOfRange;
    }
    const auto n = std::int16_t(entry.label);
    // A node moved is told of the member loads it leaves off their members.
    const shell::NodeMovesTold told(s);
    const std::int16_t active = store.input.ActCsys;
    if (entry.asStored && store.NodeDefined[n] != 0) {
        // The node entered again as shown: the datum and the attach node
        // move on as after a store; the node and its system stay.
        store.input.NodeInputX = entry.coords[0];
        store.input.NodeInputY = entry.coords[1];
        store.input.NodeInputZ = entry.coords[2];
        s.EditNode[0] = n;
        return EnterResult::Stored;
    }
    if (store.NodeDefined[n] != 0 && store.NodeCsys[n] != active) {
        if (s.prompter.Ask("Node Coord Sys is different to Active Sys", {}, common::Buttons::OkCancel) !=
            common::Answer::Ok) {
            return EnterResult::Cancelled;
        }
    }
    s.EditNode[0] = std::int16_t(std::clamp<std::int32_t>(entry.attachFrom, 0, 32767));

    float c1 = entry.coords[0], c2 = entry.coords[1], c3 = entry.coords[2];
    if (entry.relative) {
        c1 = float(double(c1) + double(store.input.NodeInputX));
        c2 = float(double(c2) + double(store.input.NodeInputY));
        c3 = float(double(c3) + double(store.input.NodeInputZ));
    }
    store.input.NodeInputX = c1;
    store.input.NodeInputY = c2;
    store.input.NodeInputZ = c3;

    float X = 0, Y = 0, Z = 0;
    model::CoordToGlobal(store, active, c1, c2, c3, X, Y, Z);
    // The same to the bit, but for a zero: the coordinates worked out from
    // a -0 typed are +0, and a -0 stored entered again as shown is no change.
    const auto same = [](float a, float b) { return common::SameSingle(a, b) || (a == 0 && b == 0); };
    if (store.NodeDefined[n] != 0 && store.NodeVisible[n] == 1 && store.NodeCsys[n] == active &&
        store.NodeGroup[n] == s.viewShared.ActEGroup[1] && same(store.NodeLocal(1, n), c1) &&
        same(store.NodeLocal(2, n), c2) && same(store.NodeLocal(3, n), c3) && same(store.NodeX[n], X) &&
        same(store.NodeY[n], Y) && same(store.NodeZ[n], Z)) {
        // The node as it stands, entered again: nothing is stored or marked.
        s.EditNode[0] = n;
        return EnterResult::Stored;
    }
    if (s.services.OpenUndoStep) {
        s.services.OpenUndoStep();
    }
    if (s.services.JournalNode) {
        s.services.JournalNode(n);
    }
    store.NodeLocal(1, n) = c1;
    store.NodeLocal(2, n) = c2;
    store.NodeLocal(3, n) = c3;
    store.NodeCsys[n] = active;
    store.NodeX[n] = X;
    store.NodeY[n] = Y;
    store.NodeZ[n] = Z;
    store.NodeCount = std::max(store.NodeCount, n);
    store.NodeGroup[n] = s.viewShared.ActEGroup[1];
    s.EditNode[0] = n;
    store.NodeVisible[n] = 1;
    store.NodeDefined[n] = -1;
    if (s.CurView >= 0 && std::size_t(s.CurView) < s.views.size()) {
        auto& view = s.views[std::size_t(s.CurView)];
        view.NodeTo = std::max(view.NodeTo, store.NodeCount);
    }
    store.ModelModified = 1;
    return EnterResult::Stored;
}

}  // namespace input
