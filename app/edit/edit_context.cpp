/*
 * Binds the editing context to the session, its store, the graphics and the pick machine, and
 * keeps the table of operation routines. Register fills that table under a pair of target and
 * code; Find and OperationName read it with the same pair, so code 3 stands for three separate
 * entries on nodes, elements and couples. The drawing and window calls pass straight on to the
 * graphics module.
 */
#include "app/edit/edit_context.h"

#include "app/draw/graphics.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "common/text.h"

namespace edit {

namespace {

// Names of the operations whose routines belong to other work, for the
// message that says they are not available.
std::string DefaultName(Target target, std::int16_t code, std::int16_t alignOperation)
{
    if (target == Target::Node) {
        switch (code) {
            case 3:
                return "Node Copy";
            case 4:
                return "Node Translation";
            case 5:
                return "Node Reflect";
            case 9:
                return "Pipe Fitting at Node";
            // Code 16 covers four operations, told apart by alignOperation: 2 gives "Roll Out",
            // while a value outside 0..3, such as 4 or -1, gives "Align Nodes" instead of reading
            // past the table.
            case 16: {
                static const char* const kAlign[] = {"Align Nodes", "Move to Surface", "Roll Out", "Roll Up"};
                return alignOperation >= 0 && alignOperation <= 3 ? kAlign[alignOperation] : "Align Nodes";
            }
            case 29:
                return "Convert to Active System";
            case 38:
                return "Connect Coincident Nodes";
            case 110:
                return "Springs on Nodes";
            default:
                break;
        }
    } else if (target == Target::Element) {
        switch (code) {
            case 1:
                return "Element Modification";
            case 100:
                return "Solid Element Modification";
            case 3:
                return "Element Copy";
            case 103:
                return "Solid Element Copy";
            case 8:
                return "Pipe Fitting";
            case 105:
                return "Reverse Connectivity";
            case 117:
                return "Sub Mesh";
            case 70:
                return "Member Design Parameters";
            case 72:
                return "Joint Can Data";
            case 74:
                return "Merge Coincident Nodes";
            case 174:
                return "Merge Solid Nodes";
            default:
                break;
        }
    } else {
        switch (code) {
            case 3:
                return "Couple Copy";
            case 115:
                return "Reverse Connectivity";
            default:
                break;
        }
    }
    // Reached by every code without a name above, for any target: node code 12 gives "Operation
    // 12".
    return "Operation " + std::to_string(code);
}

}  // namespace

// The context holds references, not copies, so the session, graphics and pick machine must outlive
// it. ApplyBendCoeffs and StressElem are bound to session fields too: a write through either side
// is seen by the other.
EditContext::EditContext(shell::Session& session, draw::Graphics& graphics, views::PickMachine& pickMachine)
    : s(session),
      st(session.store),
      g(graphics),
      pick(pickMachine),
      journal(session.store, session.ElemOrigin),
      ApplyBendCoeffs(session.ApplyBendCoeffs),
      StressElem(session.BendSegments)
{
    // The journal is handed the addresses of these session members.
    journal.AttachLabelState(&session.PendingLabelEdits, &session.PendingFileRestores,
                             &session.PendingGeomCodes);
}

void EditContext::LeaveElemInputLabel(std::int32_t next)
{
    // The text is set before the call, so a listener that reads it finds the new label. The test
    // is needed because calling an empty std::function throws.
    ElemInputLabelText = common::Str(next);
    if (ElemInputLabelChanged) {
        ElemInputLabelChanged();
    }
}

void EditContext::ForgetModelLabels()
{
    // The boxes' texts are emptied without calling the Changed listeners.
    NodeInputLabelText.clear();
    CopyStartLabelText.clear();
    ElemInputLabelText.clear();
    CoupleInputLabelText.clear();
    NextElemNode1 = NextElemNode2 = 0;
    NextCoupleNode1 = NextCoupleNode2 = 0;
    ActCoupleRefElem = 0;
    ModifyOffsetSource = 0;
    CopyLabelOffset = ReflectLabelOffset = 0;
    pick.GenNode1 = pick.GenNode2 = 0;
}

void EditContext::Register(Target target, std::int16_t code, Routine routine, std::string name)
{
    // A second registration under the same target and code replaces both the routine and the name.
    routines_[{int(target), code}] = {std::move(routine), std::move(name)};
}

const Routine* EditContext::Find(Target target, std::int16_t code) const
{
    const auto it = routines_.find({int(target), code});
    // An entry holding an empty routine counts as not registered, so a non-null result can be
    // called. It points into the map: adding other codes leaves it valid, but registering the same
    // code again changes the routine behind it.
    return it != routines_.end() && it->second.first ? &it->second.first : nullptr;
}

std::string EditContext::OperationName(Target target, std::int16_t code) const
{
    const auto it = routines_.find({int(target), code});
    // A registered name wins even if its routine is empty; an entry without a name falls through
    // to the default.
    if (it != routines_.end() && !it->second.second.empty()) {
        return it->second.second;
    }
    return DefaultName(target, code, s.AlignOperation);
}

void EditContext::DrawNode(std::int16_t node)
{
    g.DrawNode(node);
}

void EditContext::DrawElement(std::int32_t kind, std::int16_t label)
{
    g.DrawElement(kind, label, 0);
}

void EditContext::DrawSolidElement(std::int16_t element)
{
    g.DrawSolidElement(element);
}

bool EditContext::InsideWindow(float x, float y, float z)
{
    return g.InsideWindow(x, y, z);
}

}  // namespace edit
