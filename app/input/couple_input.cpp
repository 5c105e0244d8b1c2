/*
 * Checks and stores a couple entered by its fields, and formats stored couples as rows with fixed
 * columns. EnterCouple works in a strict order: it takes the defaults, checks the fields and
 * nodes, passes over an unchanged couple, gets any replacement agreed, and only then opens a
 * journal step and writes the store. Rotation, reference element, property and system travel
 * through the edit context's defaults, so TakeCoupleDefaults has to run first. Those defaults stay
 * changed even when the entry is later refused.
 */
#include "app/input/couple_input.h"

#include <algorithm>
#include <vector>

#include "app/edit/edit_context.h"
#include "app/edit/element_picking.h"
#include "app/edit/entry_checks.h"
#include "app/edit/label_carry.h"
#include "app/input/node_list.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "common/text.h"

namespace input {

namespace {

std::string Whole(std::int32_t v, const char* pattern)
{
    return common::FormatSingle(float(v), pattern);
}

// Zero passes, which lets optional fields such as the reference element mean "none". A NaN fails
// both comparisons and is refused.
bool Fits(double v, double hi)
{
    return v >= 0 && v <= hi;
}

}  // namespace

// The bounds are tested before the array is read, so any label may be passed in.
bool CoupleExists(const model::ModelStore& store, std::int32_t k)
{
    return k >= 0 && k <= store.CoupleNode1.Hi() && store.CoupleNode1[k] != 0;
}

std::string CoupleRow(const model::ModelStore& store, std::int32_t k)
{
    // With no couples stored, label 1 still gets a row, so an empty model shows a first line;
    // other labels past the count give an empty text.
    const bool emptyModel = store.CoupleCount == 0 && k == 1;
    if (k < 1 || (k > store.CoupleCount && !emptyModel) || k > store.CoupleNode1.Hi()) {
        return {};
    }
    std::string row = Whole(k, " ####");
    // A slot without a first node shows its label alone.
    if (store.CoupleNode1[k] < 1) {
        return row;
    }
    PadTo(row, 6);
    row += Whole(store.CoupleGroup[k], "####");
    PadTo(row, 12);
    row += Whole(store.CoupleNode1[k], "###0");
    PadTo(row, 18);
    row += Whole(store.CoupleNode2[k], "###0");
    PadTo(row, 24);
    row += model::FormatRight(store.CoupleRot[k], "###0.0##", 8);
    // Reference element, system and property code, each at its column.
    const std::int16_t tail[] = {store.CoupleF1[k], store.CoupleF2[k], store.CoupleProp[k]};
    for (std::size_t i = 0; i < 3; ++i) {
        // The three values start at columns 36, 42 and 48.
        PadTo(row, 36 + 6 * i);
        row += Whole(tail[i], "###0");
    }
    return row;
}

std::string CoupleCountText(const model::ModelStore& store, bool afterUpdate)
{
    return std::string(afterUpdate ? "Max Label =" : " Max Label = ") +
           common::Str(std::int32_t(store.CoupleCount));
}

// Each whole-number field is judged separately, and one out of range leaves its earlier default
// standing. The rotation is taken without a check.
void TakeCoupleDefaults(edit::EditContext& c, const CoupleFields& f)
{
    constexpr double kMax = 32767;
    if (Fits(f.label, kMax)) {
        c.pick.NextElemLabel = std::int16_t(f.label);
    }
    if (Fits(f.refElem, kMax)) {
        c.ActCoupleRefElem = std::int16_t(f.refElem);
    }
    c.ActCoupleRot = f.rotation;
    // The two names are crossed: ActCoupleCsys carries the property code and ActCoupleProp carries
    // the system number. EnterCouple compares them with CoupleProp and CoupleF2 in the same
    // crossed way, so a change here must be matched there.
    if (Fits(f.prop, kMax)) {
        c.st.input.ActCoupleCsys = std::int16_t(f.prop);
    }
    if (Fits(f.csys, kHighestCoordSys)) {
        c.ActCoupleProp = std::int16_t(f.csys);
    }
}

// An empty text means the rotation is acceptable. Rotation 30 with Ref Elem 5 is refused, while 30
// with Ref Elem 0 and CSys 0 passes, as does any rotation on a couple to ground.
std::string CoupleRotationRefusal(const CoupleFields& f)
{
    if (f.kind == CoupleKind::NodeToGround || f.rotation == 0.0f || (f.refElem <= 0 && f.csys <= 0)) {
        return {};
    }
    return "Rotation " + common::LTrim(common::StrSingle(f.rotation)) +
           " is not used: a couple with a Ref Elem takes its rotation from that element, one with a CSys "
           "from that system.\r\rEnter Rotation 0, or Ref Elem 0 and CSys 0.";
}

CoupleEnterResult EnterCouple(edit::EditContext& c, const CoupleFields& f)
{
    model::ModelStore& st = c.st;
    shell::Session& s = c.s;
    TakeCoupleDefaults(c, f);
    const bool ground = f.kind == CoupleKind::NodeToGround;
    if (f.node1 < 1 || (!ground && f.node2 < 1)) {
        s.prompter.Message(f.node1 < 1 ? "Node1 is not given: enter the label of the couple's first node"
                                       : "Node2 is not given: enter the label of the couple's second node");
        return CoupleEnterResult::MissingNode;
    }
    // The label must fit both the model's limit and the array's upper bound, because it is used as
    // an index below.
    if (f.label < 1 || f.label > st.MaxCouples || f.label > st.CoupleNode1.Hi()) {
        s.prompter.Message(kLabelOutOfRange);
        return CoupleEnterResult::LabelRefused;
    }
    // The smaller of the two limits is used, so a node number that passes lies within NodeDefined.
    const double nodeHi = std::min<double>(st.MaxNodes, st.NodeDefined.Hi());
    if (!Fits(f.node1, nodeHi) || (!ground && !Fits(f.node2, nodeHi)) || !Fits(f.refElem, st.MaxElems) ||
        !Fits(f.prop, st.MaxProps) || !Fits(f.csys, kHighestCoordSys)) {
        s.prompter.Message(kLabelOutOfRange);
        return CoupleEnterResult::ValueRefused;
    }
    if (const std::string refusal = CoupleRotationRefusal(f); !refusal.empty()) {
        s.prompter.Message(refusal);
        return CoupleEnterResult::ValueRefused;
    }
    const auto k = std::int16_t(f.label);
    const auto n1 = std::int16_t(f.node1);
    // A couple to ground is stored with the same node at both ends; the node check below gets 0 as
    // its second node.
    const auto n2 = ground ? n1 : std::int16_t(f.node2);
    if (!edit::NamedNodesDefined(c, {n1, ground ? std::int16_t(0) : n2})) {
        return CoupleEnterResult::NodeRefused;
    }
    // A couple without a group counts as unchanged only while no group is active, and a hidden
    // couple never does. Both otherwise go on to be stored.
    if (k <= st.CoupleCount && st.CoupleNode1[k] == n1 && st.CoupleNode2[k] == n2 &&
        edit::SameStored(st.CoupleRot[k], c.ActCoupleRot) && st.CoupleProp[k] == st.input.ActCoupleCsys &&
        st.CoupleF1[k] == c.ActCoupleRefElem && st.CoupleF2[k] == c.ActCoupleProp &&
        (st.CoupleGroup[k] != 0 || s.viewShared.ActEGroup[0] == 0) && st.CoupleVisible[k] == 1) {
        // The couple as it stands, entered again: nothing is stored or
        // marked; the entry goes on to the next label as after a store.
        if (ground) {
            c.NextCoupleNode1 = c.NextCoupleNode2 = n1;
        } else {
            c.NextCoupleNode1 = n2;
            c.NextCoupleNode2 = std::int16_t(std::min<int>(n2 + 1, 32767));
        }
        c.pick.NextElemLabel = std::int16_t(k + 1);
        return CoupleEnterResult::Stored;
    }
    // A couple standing there on other nodes goes first, as an SC line over
    // its label takes it: what goes with it (its loads, group entries and
    // own offsets) and the nodes it leaves with loads are named first, and
    // declined, nothing changes. The save drops and names them.
    const std::vector<std::int16_t> standing = edit::StandingCouples(st, {{k, n1, n2}});
    // Asked before the journal step is opened, so declining leaves no empty step behind.
    if (!edit::ReplacementAccepted(c, !standing.empty(), edit::ReplacedNotice(s, {}, standing, {n1, n2}))) {
        return CoupleEnterResult::Declined;
    }
    c.journal.OpenStep();
    // Journalled while the slot still holds the old couple, before RemoveReplaced and the node
    // writes change it.
    c.journal.JournalCouple(k);
    edit::RemoveReplaced(c, {}, standing);
    st.CoupleNode1[k] = n1;
    st.CoupleNode2[k] = n2;
    if (ground) {
        c.NextCoupleNode1 = c.NextCoupleNode2 = n1;
    } else {
        // The next couple is offered as a chain: after nodes 3 and 4 come 4 and 5. The cap keeps
        // the second within 16 bits.
        c.NextCoupleNode1 = n2;
        c.NextCoupleNode2 = std::int16_t(std::min<int>(n2 + 1, 32767));
    }
    // Completed as a picked couple is: the defaults, the count, the view's
    // range, the next label.
    s.CoupleMode = true;
    // Only the two nodes have been written so far, and PickCouple fills in the rest for this
    // label.
    c.pick.NextElemLabel = k;
    edit::PickCouple(c, 1);
    return CoupleEnterResult::Stored;
}

}  // namespace input
