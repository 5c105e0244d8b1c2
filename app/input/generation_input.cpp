/*
 * Turns the typed texts of the generation dialogs into numbers in the session, the edit context
 * and the store, where the generation operations find them. A Load function builds the opening
 * texts from the store and the picked nodes; an Accept or Enter function converts the fields
 * strictly and stores the results. DialogInts, DialogInts2, DialogReal and GenDistance are shared
 * between dialogs and change meaning from one to the next, so the order in which they are read and
 * overwritten matters. The cancel functions signal through a zero in DialogInts[0].
 */
#include "app/input/generation_input.h"

#include <cmath>
#include <limits>

#include "app/edit/edit_context.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/element_axes.h"
#include "app/model/store/model_store.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "common/field_reader.h"
#include "common/text.h"
#include "common/value_range.h"

namespace input {

namespace {

void Tell(shell::Session& s, const std::string& text)
{
    s.prompter.Message(text);
}

// An armed pick keeps its prompt in the status line, so the text is cleared only while
// PickState[0] is 0.
void ClearStatusWhenIdle(shell::Session& s)
{
    if (s.PickState[0] == 0) {
        s.SetStatus("");
    }
}

// The first operand of each difference is widened, so the subtraction and the sum of squares run
// in double. The labels are not checked here: callers test both with NodeSlot first.
double NodeDistance(const model::ModelStore& st, int a, int b)
{
    const model::Vec3 p = model::NodePoint(st, a), q = model::NodePoint(st, b);
    const double dx = double(q.X) - p.X, dy = double(q.Y) - p.Y, dz = double(q.Z) - p.Z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Direction 0 reads X and 1 reads Y, while every other value falls through to Z. AcceptRemoteRef
// therefore limits the direction to 0..2 before it calls this.
float Coordinate(const model::ModelStore& st, int node, int direction)
{
    return direction == 0 ? st.NodeX[node] : direction == 1 ? st.NodeY[node] : st.NodeZ[node];
}

// Asks the coordinate array for its own bounds and does not compare with NodeCount, so passing
// this test does not prove that the label belongs to a node already defined.
bool NodeSlot(const model::ModelStore& st, int node)
{
    return st.NodeX.InRange(node);
}

}  // namespace

std::optional<double> StrictNumber(std::string_view text)
{
    return common::ParseDouble(text);
}

// Rounding comes before the range test and sends halves to the even neighbour: 2.5 gives 2,
// 32767.4 is taken as 32767, and 32767.5 becomes 32768 and is refused. The test is made on the
// double because the narrowing at the end could not keep a larger value.
std::optional<std::int16_t> StrictWhole(shell::Session& s, std::string_view caption, std::string_view text)
{
    const std::optional<double> v = StrictNumber(text);
    if (!v) {
        Tell(s, "\"" + std::string(caption) + "\" holds no number");
        return std::nullopt;
    }
    const double r = common::RoundHalfEven(*v);
    if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max()) {
        Tell(s, "\"" + std::string(caption) + "\" must be a whole number from -32768 to 32767");
        return std::nullopt;
    }
    return std::int16_t(r);
}

// Sets no range limit of its own; rules such as "not zero" are left to the callers.
std::optional<float> StrictReal(shell::Session& s, std::string_view caption, std::string_view text)
{
    const std::optional<float> v = model::ParseRealText(text);
    if (!v) {
        Tell(s, "\"" + std::string(caption) + "\" holds no number");
    }
    return v;
}

// Only the upper bound is tested. With hi = 100, "101" is replaced, while "-5" stays as typed, and
// so does a text without a number, which counts as 0. Such texts are left for the strict
// conversion on OK.
std::string LabelLeft(shell::Session& s, std::string text, int hi, const std::string& replacement)
{
    if (common::ReadNumberField(text).value_or(0) > hi) {
        Tell(s, kLabelOutOfRangeText);
        return replacement;
    }
    return text;
}

// ---- "Element Generation" ------------------------------------------------------

ElementGenFields LoadElementGeneration(edit::EditContext& c)
{
    shell::Session& s = c.s;
    const model::ModelStore& st = c.st;
    ElementGenFields f;
    f.couple = s.CoupleMode;
    // Couple mode returns before DialogResult is looked at, so the first three texts keep their
    // default of 1 and both groups of fields stay enabled.
    if (f.couple) {
        f.texts[3] = common::Str(std::int32_t(st.CoupleCount) + 1);
        f.texts[5] = common::Str(std::int32_t(c.ActCoupleProp));
        f.texts[6] = common::Str(std::int32_t(c.ActCoupleRefElem));
        return f;
    }
    // The new elements are offered the label after the current count: with 120 elements, Start
    // opens at 121.
    f.texts[3] = common::Str(std::int32_t(st.ElementCount) + 1);
    f.texts[5] = common::Str(std::int32_t(st.input.ActGeom));
    f.texts[6] = common::Str(std::int32_t(st.input.ActMat));
    const int mode = s.DialogResult;
    // A split takes over the codes of element ItemNo and locks them, so the pieces keep its
    // properties. When ItemNo has no slot, the active codes set above stay and can be edited.
    if (mode == 1 && st.ElemGeom.InRange(s.ItemNo)) {
        f.texts[5] = common::Str(std::int32_t(st.ElemGeom[s.ItemNo]));
        f.texts[6] = common::Str(std::int32_t(st.ElemMat[s.ItemNo]));
        f.codesEnabled = false;
    }
    // In these modes the caller must have filled DialogInts and DialogInts2 before the dialog
    // opens; the pattern is shown from them and locked.
    if (mode == 1 || mode == 3) {
        f.texts[0] = common::Str(std::int32_t(s.DialogInts[0]));
        f.texts[1] = common::Str(std::int32_t(s.DialogInts[1]));
        f.texts[2] = common::Str(std::int32_t(s.DialogInts2));
        f.patternEnabled = false;
    }
    return f;
}

std::string ElementGenerationLeft(edit::EditContext& c, bool couple, int index, std::string text)
{
    const model::ModelStore& st = c.st;
    // The first three fields are tested against the nodes in use. The next two concern elements or
    // couples still to be made, so their limit is the capacity of the table and not its current
    // count.
    if (index < 3) {
        return LabelLeft(c.s, std::move(text), st.NodeCount);
    }
    if (index < 5) {
        return LabelLeft(c.s, std::move(text), couple ? st.MaxCouples : st.MaxElems);
    }
    // A code that is too high becomes the highest slot instead of 0: with 50 slots, 60 turns into
    // 50.
    return LabelLeft(c.s, std::move(text), st.MaxProps, common::Str(std::int32_t(st.MaxProps)));
}

bool AcceptElementGeneration(edit::EditContext& c, const ElementGenFields& f)
{
    static const char* const kCaptions[] = {"First", "Last",       "Inc",          "Start",
                                            "Incre", "Geom. Code", "Material Code"};
    static const char* const kCoupleCaptions[] = {"Stiff Code", "Ref Element"};
    shell::Session& s = c.s;
    std::array<std::int16_t, 7> v{};
    // The loop ends at the first field refused, so the user gets one message at a time. Values
    // gather in the local array v, which leaves the session untouched on every early return.
    for (std::size_t k = 0; k < v.size(); ++k) {
        // Couple mode renames just the last two fields, so k = 5 and 6 pick entries 0 and 1 of the
        // couple captions.
        const char* caption = f.couple && k >= 5 ? kCoupleCaptions[k - 5] : kCaptions[k];
        const std::optional<std::int16_t> w = StrictWhole(s, caption, f.texts[k]);
        if (!w) {
            return false;
        }
        v[k] = *w;
    }
    // New elements take these codes, and they become the active ones: a code
    // that names no property slot is refused before anything is kept.
    if (!f.couple && f.codesEnabled) {
        const common::ValueRange codes = common::Between(1, c.st.MaxProps);
        for (std::size_t k = 5; k < 7; ++k) {
            if (!common::InRange(v[k], codes)) {
                Tell(s, "\"" + std::string(kCaptions[k]) + "\" must be a whole number " +
                            common::RangeText(codes));
                return false;
            }
        }
        // A code beyond the model's table would make elements with an empty
        // property (area 0): refused, naming the codes the model holds.
        const std::int16_t defined[] = {c.st.GeomCount, c.st.MatCount};
        const char* const tables[] = {"geometric", "material"};
        for (std::size_t k = 5; k < 7; ++k) {
            const std::int16_t count = defined[k - 5];
            // A count of 0 switches this test off, so codes can be given before any property is
            // defined. With 3 materials defined, code 4 is refused and the message names 1 to 3.
            if (count > 0 && v[k] > count) {
                Tell(s, "\"" + std::string(kCaptions[k]) + "\" " + std::to_string(v[k]) +
                            " has no property: the " + tables[k - 5] + " codes defined are " +
                            (count == 1 ? std::string("1") : "1 to " + std::to_string(count)));
                return false;
            }
        }
    }
    // Every field has passed by now, so the hand-over is complete or does not happen. Start and
    // Incre travel apart from the node pattern, in DialogInts2Start and DialogInts3[1].
    s.DialogInts = {v[0], v[1]};
    s.DialogInts2 = v[2];
    s.DialogInts2Start = v[3];
    c.DialogInts3[1] = v[4];
    if (f.couple) {
        c.ActCoupleProp = v[5];
        c.ActCoupleRefElem = v[6];
    } else {
        // These are also the codes LoadElementGeneration offers the next time it opens in free
        // mode.
        c.st.input.ActGeom = v[5];
        c.st.input.ActMat = v[6];
    }
    return true;
}

void CancelElementGeneration(shell::Session& s)
{
    // Only the first entry is zeroed; the other values of the dialog stay as they were.
    s.DialogInts[0] = 0;
    s.SetStatus("");
}

// ---- "Node Generation" ---------------------------------------------------------

std::string HalfNodeDistanceText(edit::EditContext& c)
{
    const int a = c.pick.GenNode1, b = c.pick.GenNode2;
    if (!NodeSlot(c.st, a) || !NodeSlot(c.st, b)) {
        return "0.0";
    }
    // The distance is narrowed to float before it is halved, so the text agrees with the value
    // LoadNodeGeneration puts in DialogReal. Nodes 5 apart give "2.5".
    return common::Format(double(float(NodeDistance(c.st, a, b))) / 2, "#0.0###");
}

NodeGenFields LoadNodeGeneration(edit::EditContext& c)
{
    shell::Session& s = c.s;
    NodeGenFields f;
    f.onElement = s.ItemNo > 0;
    const int a = c.pick.GenNode1, b = c.pick.GenNode2;
    // DialogReal takes the whole distance, while the two fields below offer half of it. It is 0
    // unless both picked labels have a slot.
    s.DialogReal = NodeSlot(c.st, a) && NodeSlot(c.st, b) ? float(NodeDistance(c.st, a, b)) : 0.0f;
    f.start = common::Str(std::int32_t(c.st.NodeCount) + 1);
    // Both defaults belong to the pair picked: half its distance. No value
    // of an earlier pair, nor one a plot or a drawing left behind, is offered.
    const std::string half = HalfNodeDistanceText(c);
    f.distance = half;
    f.radius = half;
    return f;
}

bool AcceptNodeGeneration(edit::EditContext& c, const NodeGenFields& f, bool useDefaults)
{
    shell::Session& s = c.s;
    // Each conversion runs only if the one before it succeeded, so at most one field is reported,
    // and rotation holds a value only when all seven do. The dereferences further down rely on
    // that single test.
    const auto start = StrictWhole(s, "Start", f.start);
    const auto count = start ? StrictWhole(s, "NoOff", f.count) : std::nullopt;
    const auto step = count ? StrictWhole(s, "Increment", f.increment) : std::nullopt;
    const auto align = step ? StrictWhole(s, "Alignment Node", f.align) : std::nullopt;
    const auto distance = align ? StrictReal(s, "Distance from 1st Node", f.distance) : std::nullopt;
    const auto radius = distance ? StrictReal(s, "Arc Radius", f.radius) : std::nullopt;
    const auto rotation = radius ? StrictReal(s, "Local Rotation", f.rotation) : std::nullopt;
    if (!rotation) {
        return false;
    }
    if (*count < 1) {
        Tell(s, "\"NoOff\" must be at least 1");
        return false;
    }
    // The first label counts as one of the nodes, hence count - 1 steps: 5 nodes from 101 in steps
    // of 2 end at 101 + 4 * 2 = 109. A negative step counts downwards, which is why the lower
    // bound is tested too.
    const std::int64_t last = std::int64_t(*start) + (std::int64_t(*count) - 1) * *step;
    if (last < 1 || last > c.st.MaxNodes) {
        Tell(s, "The last node label " + std::to_string(last) + " lies outside the node table (1 to " +
                    std::to_string(c.st.MaxNodes) + ")");
        return false;
    }
    c.UseElemDefaults = useDefaults;
    s.DialogInts[0] = *start;
    s.DialogInts2 = *step;
    s.DialogInts[1] = std::int16_t(last);
    c.ArcGeneration = f.arc ? 1 : 0;
    c.GenDistance = *distance;
    model::MdlSharedParams& sh = s.Interpreter().shared;
    sh.ArcRadius = *radius;
    sh.GenRotation = *rotation;
    sh.GenAlignNode = *align;
    // This must follow the assignment of the start label above, because it overwrites it with the
    // cancel signal. The result is still true, as no field was refused.
    if (c.GenDistance == 0) {
        s.DialogInts[0] = 0;
    }
    ClearStatusWhenIdle(s);
    return true;
}

void CancelNodeGeneration(shell::Session& s)
{
    s.DialogInts[0] = 0;
    s.SetStatus("");
}

// ---- "Node Between - Remote Ref" -------------------------------------------------

std::optional<double> RemoteDistance(double dA, double dB, double dR, double d, double length)
{
    // Example: A at 2, B at 12, the reference at 4 and d = 3 put the target at 7, halfway along
    // the extent of 10, so a line of length 20 gives 5 * 20 / 10 = 10. The result is not clamped:
    // a target before A is negative, one past B exceeds the length.
    const double extent = dB - dA;
    if (extent == 0) {
        return std::nullopt;
    }
    return (d + dR - dA) * length / extent;
}

RemoteRefState LoadRemoteRef(edit::EditContext& c)
{
    shell::Session& s = c.s;
    const model::ModelStore& st = c.st;
    RemoteRefState r;
    r.onElement = s.ItemNo > 0;
    r.pointLoad = s.DialogInts[0] == -1;
    // DialogReal arrives holding the reference node label, as PickBetweenNodes and
    // EnterBetweenNodes store it. AcceptRemoteRef later puts the node distance there, so the label
    // has to be kept in the returned state.
    r.reference = std::int16_t(common::CInt(s.DialogReal));
    const int a = c.pick.GenNode1, b = c.pick.GenNode2, ref = r.reference;
    static const char* const kAxes[] = {"X Range ", "Y Range ", "Z Range "};
    for (int k = 0; k < 3; ++k) {
        if (NodeSlot(st, a) && NodeSlot(st, b) && NodeSlot(st, ref)) {
            // The ranges are measured from the reference node, like the distance the user types: A
            // at 2 and B at 12 with the reference at 4 read as -2 to 8.
            const float from = Coordinate(st, a, k) - Coordinate(st, ref, k);
            const float to = Coordinate(st, b, k) - Coordinate(st, ref, k);
            r.ranges[std::size_t(k)] =
                std::string(kAxes[k]) + common::StrSingle(from) + " to " + common::StrSingle(to);
        } else {
            r.ranges[std::size_t(k)] = kAxes[k];
        }
    }
    r.node = common::Str(std::int32_t(st.NodeCount) + 1);
    return r;
}

RemoteOutcome AcceptRemoteRef(edit::EditContext& c, const RemoteRefState& r, int direction,
                              std::string_view distance, std::string_view node, bool useDefaults)
{
    shell::Session& s = c.s;
    const model::ModelStore& st = c.st;
    // Cleared before any check, so that an answer of StayOpen leaves no distance from an earlier
    // generation behind.
    c.GenDistance = 0;
    if (direction < 0 || direction > 2) {
        Tell(s, "Choose the direction of the reference distance: \"X Dir\", \"Y Dir\" or \"Z Dir\"");
        return RemoteOutcome::StayOpen;
    }
    const auto d = StrictReal(s, "Ref Distance", distance);
    const auto label = d ? StrictWhole(s, "Node", node) : std::nullopt;
    if (!label) {
        return RemoteOutcome::StayOpen;
    }
    // The label has to fit the node table only when a node is to be made; for a point load any
    // whole number passes.
    if (!r.pointLoad && (*label < 1 || *label > st.MaxNodes)) {
        Tell(s, kLabelOutOfRangeText);
        return RemoteOutcome::StayOpen;
    }
    const int a = c.pick.GenNode1, b = c.pick.GenNode2;
    if (!NodeSlot(st, a) || !NodeSlot(st, b) || !NodeSlot(st, r.reference)) {
        Tell(s, kLabelOutOfRangeText);
        return RemoteOutcome::StayOpen;
    }
    const std::optional<double> along =
        RemoteDistance(Coordinate(st, a, direction), Coordinate(st, b, direction),
                       Coordinate(st, r.reference, direction), *d, float(NodeDistance(st, a, b)));
    if (!along) {
        // The line has no extent this way: another direction may be chosen.
        return RemoteOutcome::StayOpen;
    }
    c.UseElemDefaults = useDefaults;
    // One node is made, so the first and last labels are the same and the step is 1.
    s.DialogInts = {*label, *label};
    s.DialogInts2 = 1;
    c.ArcGeneration = 0;
    s.DialogReal = float(NodeDistance(st, a, b));
    c.GenDistance = float(*along);
    ClearStatusWhenIdle(s);
    return RemoteOutcome::Close;
}

void CancelRemoteRef(edit::EditContext& c)
{
    c.GenDistance = 0;
    c.s.DialogInts[0] = 0;
    c.s.SetStatus("");
}

// ---- "Define Between Nodes" -------------------------------------------------------

void PickBetweenNodes(edit::EditContext& c, float remoteReference)
{
    shell::Session& s = c.s;
    shell::SelectMethod(s, shell::kSelectPick);
    // Zero here makes both node dialogs load with onElement false, and the zero in DialogResult
    // below stands for a free element generation.
    s.ItemNo = 0;
    s.DialogResult = 0;
    s.BetweenFromMenu = 0;
    s.ScratchSingle = 0;
    s.PickState[0] = shell::kPickNode;
    s.GenTask = 7;
    s.store.input.SelectMode = shell::kSelectPick;
    // The pair starts empty, so labels from an earlier generation cannot count as picked.
    c.pick.GenNode1 = 0;
    c.pick.GenNode2 = 0;
    s.DialogReal = remoteReference;
    s.SetStatus(kBetweenPickStatus);
}

bool EnterBetweenNodes(edit::EditContext& c, std::string_view first, std::string_view second,
                       float remoteReference)
{
    shell::Session& s = c.s;
    s.ItemNo = 0;
    const auto a = StrictWhole(s, "First Node", first);
    const auto b = a ? StrictWhole(s, "Second Node", second) : std::nullopt;
    if (!b) {
        return false;
    }
    // Equal labels would span a line of no length, along which nothing can be placed.
    if (*a == *b) {
        Tell(s, "The first and the second node must differ");
        return false;
    }
    c.pick.GenNode1 = *a;
    c.pick.GenNode2 = *b;
    s.DialogReal = remoteReference;
    s.store.input.SelectMode = shell::kSelectLabel;
    // No elements along the new nodes unless a command asks for them.
    s.DialogResult = 0;
    // The operation comes last because the node pair, the reference and DialogResult must be in
    // place when it starts.
    s.RunOperation("GenerateNodesBetween", "Generate Between");
    return true;
}

// ---- "Nodes on Elements" ----------------------------------------------------------

bool EnterNodesOnElement(edit::EditContext& c, std::string_view element, std::string_view reference)
{
    shell::Session& s = c.s;
    const auto ref = StrictReal(s, "Reference Node", reference);
    const auto e = ref ? StrictWhole(s, "Element", element) : std::nullopt;
    if (!e) {
        return false;
    }
    s.DialogReal = *ref;
    s.ItemNo = *e;
    // A zero in either field starts nothing and shows no message; it ends the selection instead.
    // Both values have already been stored by then.
    if (s.DialogReal == 0 || s.ItemNo == 0) {
        s.SelectionActive = 0;
        return false;
    }
    s.RunOperation("GenerateNodeOnElement", "On Element");
    return true;
}

void PickNodesOnElement(shell::Session& s)
{
    shell::SelectMethod(s, shell::kSelectPick);
    // The element is picked first, and the task number tells the pick handling what the picks are
    // for.
    s.PickState[0] = shell::kPickElem;
    s.GenTask = 17;
    s.store.input.SelectMode = shell::kSelectPick;
    s.SetStatus(kElementPickStatus);
}

}  // namespace input
