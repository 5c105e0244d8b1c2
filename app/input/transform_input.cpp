/*
 * Checks the typed fields of the node translation, reflection and copy dialogs and of the element
 * copy, and hands their values to the shared parameters and the edit context. WholeValue and
 * RangeRefusal carry the whole-number rules; a refusal is a text, and an empty one means the field
 * passed. The Select and Accept functions check before they write, so a refused dialog leaves the
 * earlier values standing. SelectTranslation and SelectNodeCopy also arm a command, while the
 * others only leave their values in place.
 */
#include "app/input/transform_input.h"

#include <algorithm>
#include <cmath>

#include "app/edit/edit_context.h"
#include "app/edit/element_copy.h"
#include "app/input/node_input.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "common/field_reader.h"
#include "common/text.h"

namespace input {

namespace {

constexpr const char* kNodeLabelOutOfRange = "Node Label Out of Range";
constexpr const char* kPickOrderMessage =
    "Multiple Selection- Node Increment\nEnsure that the node with the lowest labal is selected first";

// The value of a field that passed its check.
std::int16_t WholeTransform(std::string_view text)
{
    // The fallback 0 matters to SelectReflection, which reads the start field unchecked when no
    // new nodes are made.
    return WholeValue(text).value_or(0);
}

// Tells the first refusal; true when there was none.
bool Accepted(shell::Session& s, const std::string& refusal)
{
    if (refusal.empty()) {
        return true;
    }
    s.prompter.Message(refusal);
    return false;
}

std::string CountRefusal(std::string_view text)
{
    return RangeRefusal("No of Copies", text, 1, 32767);
}

}  // namespace

// ---- field rules -------------------------------------------------------------

std::optional<std::int16_t> WholeValue(std::string_view text)
{
    // Read whole by the reader of typed texts: a word or a typo is no number
    // (blank is 0, as an empty box has always been).
    const std::string t = common::Trim(text);
    const std::optional<double> read = t.empty() ? std::optional<double>(0) : common::ReadNumberField(t);
    if (!read) {
        return std::nullopt;
    }
    const double v = *read;
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    const double r = common::RoundHalfEven(v);
    // Tested after rounding, so 32767.4 passes as 32767 while 32767.5 becomes 32768 and is
    // refused. The negated form also turns away a NaN, which fails both comparisons, and so keeps
    // the cast below in range.
    if (!(r >= -32768.0 && r <= 32767.0)) {
        return std::nullopt;
    }
    return std::int16_t(r);
}

std::string RangeRefusal(std::string_view caption, std::string_view text, int lo, int hi)
{
    const std::optional<std::int16_t> v = WholeValue(text);
    // A blank field counts as 0 here: it is refused where lo is 1 and passes where lo is 0.
    if (v && *v >= lo && *v <= hi) {
        return {};
    }
    return std::string(caption) + " must be a whole number from " + std::to_string(lo) + " to " +
           std::to_string(hi);
}

std::string LeaveRealText(std::string text)
{
    model::ValidateRealText(text);
    return EFormat(text);
}

float RealValue(std::string_view text)
{
    return model::ParseRealText(text).value_or(0.0f);
}

// ---- "Node Translation" ------------------------------------------------------

void SetTranslation(shell::Session& s, const TranslationFields& f)
{
    model::MdlSharedParams& sh = s.Interpreter().shared;
    sh.TranslateX = RealValue(f.reals[0]);
    sh.TranslateY = RealValue(f.reals[1]);
    sh.TranslateZ = RealValue(f.reals[2]);
    sh.RotateX = RealValue(f.reals[3]);
    sh.RotateY = RealValue(f.reals[4]);
    sh.RotateZ = RealValue(f.reals[5]);
    // The origin label travels as a single, which holds each 16-bit whole number exactly.
    sh.ScratchSingle = float(WholeTransform(f.origin));
    sh.DialogReal = RealValue(f.reals[6]);
    for (int k = 1; k <= 3; ++k) {
        // An axis that is not chosen gets 1 and keeps its size: a factor of 2 with the first and
        // third axes chosen gives 2, 1, 2.
        s.store.input.ScaleFactors[k] = f.axes[std::size_t(k - 1)] ? sh.DialogReal : 1.0f;
    }
}

bool CheckOriginNode(shell::Session& s, std::string_view text)
{
    const std::optional<std::int16_t> n = WholeValue(text);
    // A blank field reads as 0 and passes, so an origin node need not be named.
    if (n && *n <= s.store.NodeCount) {
        return true;
    }
    s.prompter.Message(kNodeLabelOutOfRange);
    return false;
}

std::array<std::string, 6> LastTranslationTexts(shell::Session& s)
{
    const model::MdlSharedParams& sh = s.Interpreter().shared;
    const float v[6] = {sh.TranslateX, sh.TranslateY, sh.TranslateZ, sh.RotateX, sh.RotateY, sh.RotateZ};
    std::array<std::string, 6> out;
    for (std::size_t i = 0; i < 6; ++i) {
        // The exact text goes through the same steps as a field being left, so the last values
        // look as they would if typed.
        out[i] = LeaveRealText(common::ExactPlainFormSingle(v[i]));
    }
    return out;
}

bool SelectTranslation(shell::Session& s, const TranslationFields& f)
{
    // Nodes may have gone since the origin was typed.
    if (!CheckOriginNode(s, f.origin)) {
        return false;
    }
    SetTranslation(s, f);
    s.SelectEntity = 1;
    s.GenTask = 4;
    shell::ArmModelOperation(s, "RunNodeTask", "Node Translation");
    return true;
}

void CloseNodeTool(shell::Session& s, shell::WindowCommand& armed)
{
    // SelectionActive is cleared only when End reports true; otherwise the selection stays as it
    // is.
    if (armed.End(s)) {
        s.SelectionActive = 0;
    }
}

// ---- "Node Reflect" ------------------------------------------------------------

std::optional<std::int16_t> PivotNode(const model::ModelStore& st, std::string_view text)
{
    const std::optional<std::int16_t> n = WholeValue(text);
    // The bounds come first because the label then indexes NodeDefined. A blank text reads as 0
    // and so gives no pivot.
    if (!n || *n < 1 || *n > st.NodeCount || st.NodeDefined[*n] == 0) {
        return std::nullopt;
    }
    return n;
}

std::array<std::string, 3> PivotTranslation(const model::ModelStore& st, std::int16_t n)
{
    // A mirror at p takes x to 2p - x, so the translation is twice the pivot's coordinate: with
    // the pivot at X = 3 it is 6, and a node at 1 lands at 5.
    return {common::ExactPlainFormSingle(2.0f * st.NodeX[n]),
            common::ExactPlainFormSingle(2.0f * st.NodeY[n]),
            common::ExactPlainFormSingle(2.0f * st.NodeZ[n])};
}

bool CheckPivotNode(shell::Session& s, std::string_view text)
{
    // Blank is let through before PivotNode is asked, since a reflection may be given by its
    // translation alone.
    if (common::LTrim(text).empty() || PivotNode(s.store, text)) {
        return true;
    }
    s.prompter.Message(kNodeLabelOutOfRange);
    return false;
}

bool SelectReflection(edit::EditContext& c, ReflectionFields& f)
{
    shell::Session& s = c.s;
    if (!CheckPivotNode(s, f.pivot)) {
        return false;
    }
    // The start label counts only when new nodes are made, so otherwise whatever stands in its
    // field refuses nothing.
    if (f.createNew && !Accepted(s, RangeRefusal("Start Node", f.start, 1, s.store.MaxNodes))) {
        return false;
    }
    for (std::string& t : f.translation) {
        model::ValidateRealText(t);
    }
    c.PreserveSequence = 0;
    c.ReflectGlobalAxes = f.global ? 1 : 0;
    if (f.global && s.services.CoordSysTriad) {
        s.services.CoordSysTriad(0);
    }
    c.CopyStartLabel = WholeTransform(f.start);
    if (f.createNew) {
        if (f.preserve) {
            c.PreserveSequence = 1;
        } else {
            c.PreserveSequence = 2;
            // Without a kept sequence CopyStartLabel is the running label, one below the first new
            // node: a start of 101 is held as 100. With one it stays 101.
            c.CopyStartLabel = std::int16_t(c.CopyStartLabel - 1);
        }
        if (c.PreserveSequence == 1 && s.store.input.SelectMode == shell::kSelectPick) {
            s.prompter.Message(kPickOrderMessage);
        }
    }
    // CopyCount carries the mirror direction here, not a number of copies; a value outside 1 to 3
    // becomes 1.
    c.CopyCount = f.direction >= 1 && f.direction <= 3 ? f.direction : std::int16_t(1);
    model::MdlSharedParams& sh = s.Interpreter().shared;
    sh.TranslateX = RealValue(f.translation[0]);
    sh.TranslateY = RealValue(f.translation[1]);
    sh.TranslateZ = RealValue(f.translation[2]);
    c.ReflectLabelOffset = 0;
    return true;
}

void CancelReflection(shell::Session& s)
{
    // The dialog armed nothing: the status line is that of any command armed
    // before it, which goes on.
    s.SelectionActive = 0;
}

// ---- "Node Copy" / "Node Definition" ------------------------------------------

NodeCopyFields LoadNodeCopy(edit::EditContext& c, bool definitionMode)
{
    NodeCopyFields f;
    const model::MdlSharedParams& sh = c.s.Interpreter().shared;
    if (definitionMode) {
        // Only the definition dialog takes up the count in the context; the copy dialog keeps the
        // default of its fields.
        f.count = std::to_string(c.CopyCount);
    }
    f.start = std::to_string(c.st.NodeCount + 1);
    f.increments = {common::ExactPlainFormSingle(sh.CopyIncX), common::ExactPlainFormSingle(sh.CopyIncY),
                    common::ExactPlainFormSingle(sh.CopyIncZ)};
    c.s.SelectionActive = 1;
    // SetNodeCopy sets CopyAttach but does not clear it, so a choice left from an earlier dialog
    // must go here.
    c.CopyAttach = 0;
    return f;
}

void AttachClicked(edit::EditContext& c, const NodeCopyFields& f)
{
    // Starts from 0, nothing attached, so that an unticked box takes effect. The element is tested
    // last and wins when both are ticked.
    c.CopyAttach = 0;
    if (f.attachCouple) {
        c.CopyAttach = 2;
    }
    if (f.attachElement) {
        c.CopyAttach = 1;
    }
}

std::string NodeCopyRefusal(const edit::EditContext& c, const NodeCopyFields& f, bool definitionMode)
{
    // The definition dialog's count is not checked, which is why SetNodeCopy tests it again before
    // use.
    if (!definitionMode) {
        if (std::string r = CountRefusal(f.count); !r.empty()) {
            return r;
        }
    }
    if (std::string r = RangeRefusal("Start Label", f.start, 1, c.st.MaxNodes); !r.empty()) {
        return r;
    }
    // An extrusion over no distance would make solids of no volume on
    // nodes doubled in place.
    if (definitionMode && c.s.GenTask == edit::kExtrudeCode &&
        std::all_of(f.increments.begin(), f.increments.end(),
                    [](const std::string& t) { return RealValue(t) == 0; })) {
        return edit::kNoThickness;
    }
    return {};
}

void SetNodeCopy(edit::EditContext& c, NodeCopyFields& f)
{
    model::MdlSharedParams& sh = c.s.Interpreter().shared;
    sh.CopyIncX = RealValue(f.increments[0]);
    sh.CopyIncY = RealValue(f.increments[1]);
    sh.CopyIncZ = RealValue(f.increments[2]);
    // A count that fails the check leaves CopyCount as it was.
    if (CountRefusal(f.count).empty()) {
        c.CopyCount = WholeTransform(f.count);
    }
    if (f.attachCouple) {
        c.CopyAttach = 2;
    }
    if (f.attachElement) {
        c.CopyAttach = 1;
    }
    // Several copies with elements attached need the kept sequence; the choice is written back
    // into f, so the caller's fields change too.
    if (c.CopyAttach == 1 && c.CopyCount > 1) {
        f.preserve = true;
    }
    // With an unusable start label the sequence choice is still taken, but CopyStartLabel keeps
    // its earlier value.
    if (!RangeRefusal("Start Label", f.start, 1, c.st.MaxNodes).empty()) {
        c.PreserveSequence = f.preserve ? 1 : 0;
        return;
    }
    // A start of 101 ends as 100, the running label, without a kept sequence, and as 101 with one.
    c.CopyStartLabel = std::int16_t(WholeTransform(f.start) - 1);
    if (f.preserve) {
        c.PreserveSequence = 1;
        c.CopyStartLabel = std::int16_t(c.CopyStartLabel + 1);
    } else {
        c.PreserveSequence = 0;
    }
}

namespace {

// The fields checked (told when refused) and taken, with the node copy
// armed as the entity and code of the command.
bool TakeNodeCopy(edit::EditContext& c, NodeCopyFields& f, bool definitionMode)
{
    shell::Session& s = c.s;
    if (!Accepted(s, NodeCopyRefusal(c, f, definitionMode))) {
        return false;
    }
    SetNodeCopy(c, f);
    s.SelectEntity = 1;
    s.GenTask = 3;
    return true;
}

}  // namespace

bool SelectNodeCopy(edit::EditContext& c, NodeCopyFields& f)
{
    if (!TakeNodeCopy(c, f, false)) {
        return false;
    }
    shell::ArmModelOperation(c.s, "RunNodeCopy", "Node Copy");
    return true;
}

bool AcceptNodeDefinition(edit::EditContext& c, NodeCopyFields& f)
{
    if (!TakeNodeCopy(c, f, true)) {
        return false;
    }
    // The first new node takes the start label typed: one above the running
    // label without a kept sequence, the label itself with one.
    if (c.PreserveSequence != 1) {
        // Undoes the step down made by SetNodeCopy: a start of 101 was held as 100 and is 101
        // again. No command is armed on this path.
        c.CopyStartLabel = std::int16_t(c.CopyStartLabel + 1);
    }
    return true;
}

// ---- "Element Copy" ------------------------------------------------------------

ElementCopyFields LoadElementCopy(shell::Session& s)
{
    ElementCopyFields f;
    const model::ModelStore& st = s.store;
    // CoupleMode decides which table the labels belong to; ElementCopyRefusal takes its upper
    // limit by the same flag.
    f.start = std::to_string((s.CoupleMode ? st.CoupleCount : st.ElementCount) + 1);
    s.SelectionActive = 1;
    return f;
}

std::string ElementCopyRefusal(const shell::Session& s, const ElementCopyFields& f)
{
    const model::ModelStore& st = s.store;
    if (std::string r = CountRefusal(f.count); !r.empty()) {
        return r;
    }
    if (std::string r = RangeRefusal("Start Label", f.start, 1, s.CoupleMode ? st.MaxCouples : st.MaxElems);
        !r.empty()) {
        return r;
    }
    // The increment matters only when the copies use existing nodes, and 0 is allowed.
    if (!f.newNodes) {
        return RangeRefusal("Increment for Existing Nodes", f.increment, 0, 32767);
    }
    return {};
}

namespace {

void WriteElementCopy(edit::EditContext& c, const ElementCopyFields& f)
{
    // Each field is taken on its own, and one that cannot be read leaves its old value.
    // CancelElementCopy depends on this, as it comes here without a check.
    if (const auto v = WholeValue(f.start)) {
        c.s.ItemNo = *v;
    }
    if (const auto v = WholeValue(f.increment)) {
        c.CopyNodeInc = *v;
    }
    if (const auto v = WholeValue(f.count)) {
        c.CopyCount = *v;
    }
    c.CopyNewNodes = f.newNodes ? 1 : 0;
}

}  // namespace

bool AcceptElementCopy(edit::EditContext& c, const ElementCopyFields& f)
{
    if (!Accepted(c.s, ElementCopyRefusal(c.s, f))) {
        return false;
    }
    WriteElementCopy(c, f);
    return true;
}

void CancelElementCopy(edit::EditContext& c, const ElementCopyFields& f)
{
    c.s.SelectionActive = 0;
    // Cancelling still keeps what was typed, with no range check: a count of 0 would be stored,
    // which AcceptElementCopy refuses.
    WriteElementCopy(c, f);
}

}  // namespace input
