#include "app/edit/fittings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/draw/graphics.h"
#include "app/edit/edit_context.h"
#include "app/edit/edit_labels.h"
#include "app/edit/element_picking.h"
#include "app/edit/label_carry.h"
#include "app/loads/load_maintenance.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/pipe_params.h"
#include "app/session/model_commands.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "common/text.h"

namespace edit {

namespace {

bool LineElement(const model::ModelStore& st, int e)
{
    return e >= 1 && e <= st.ElemNode1.Hi() && st.ElemType[e] < 30 && st.ElemNode1[e] != st.ElemNode2[e];
}

// Tells `text` once in a journal step (the step last told kept in `told`),
// so that a selection of many items does not repeat it item by item.
void TellOnceInStep(EditContext& c, std::pair<int, int>& told, const std::string& text)
{
    const std::pair<int, int> mark{c.journal.JournalStep(), c.journal.JournalTopStep()};
    if (told == mark) {
        return;
    }
    told = mark;
    c.s.prompter.Message(text, shell::kProduct, common::Icon::Exclamation);
}

void TellPipeFileFault(EditContext& c, const std::string& text)
{
    TellOnceInStep(c, c.PipeFileFault, text);
}

// The record the armed selection of `task` stores at element e: the one its
// dialog made for e when it made one, else FittingRecord. nullopt when the
// dialog refused e; the reason is told in the pass that changes the model.
std::optional<model::PipeParamRecord> ArmedRecord(EditContext& c, std::int16_t task, int e)
{
    shell::Session& s = c.s;
    if (!s.ArmedFitting || s.GenTask != task) {
        return s.FittingRecord;
    }
    std::string why;
    std::optional<model::PipeParamRecord> record = s.ArmedFitting(e, why);
    if (!record && s.AcceptFlag != 0) {
        TellOnceInStep(c, c.FittingRefusal, why);
    }
    return record;
}

// Opens the model's pipe parameter file afresh for a real pass; false, with
// the reason told, when it cannot be opened.
bool OpenPipeFile(EditContext& c)
{
    try {
        shell::ReopenPipeParamFile(c.s);
        return true;
    } catch (const std::exception& e) {
        TellPipeFileFault(c, std::string("The pipe parameter file could not be opened: ") + e.what());
        return false;
    }
}

void ClosePipeFile(EditContext& c)
{
    try {
        c.st.PipeParamFile.Close();
    } catch (const std::exception& e) {
        TellPipeFileFault(c, std::string("The pipe parameter file could not be closed: ") + e.what());
    }
}

// Writes `record` as element e's pipe parameters, the element journalled
// first (its journal record holds the old pipe record too). A file that ends
// before record e is first extended with an empty record, which reads as the
// missing one did, so that the journal has a record to put back. False, with
// the reason told, when the file refuses the write: the element is unchanged.
// A record the element holds already is not written: true, nothing marked.
bool StoreFitting(EditContext& c, int e, const model::PipeParamRecord& record)
{
    model::ModelStore& st = c.st;
    try {
        if (st.PipeParamFile.RecordCount() < e) {
            model::WritePipeParams(st.PipeParamFile, e, model::PipeParamRecord{});
        }
    } catch (const std::exception& ex) {
        TellPipeFileFault(c, std::string("The pipe parameter file could not be written: ") + ex.what());
        return false;
    }
    // The fitting the element holds already, to the bit, is not stored
    // again: nothing is journalled or marked.
    try {
        if (st.ElemHasPipeParams[e] == record.Type && model::ReadPipeParams(st.PipeParamFile, e) == record) {
            return true;
        }
    } catch (const std::exception& ex) {
        TellPipeFileFault(c, std::string("The pipe parameter file could not be read: ") + ex.what());
        return false;
    }
    c.journal.JournalElement(std::int16_t(e));
    try {
        model::WritePipeParams(st.PipeParamFile, e, record);
    } catch (const std::exception& ex) {
        TellPipeFileFault(c, std::string("The pipe parameter file could not be written: ") + ex.what());
        return false;
    }
    st.ElemHasPipeParams[e] = record.Type;
    st.ModelModified = 1;
    return true;
}

// A solid whose node count its type does not take (a hexahedron other
// than 8 nodes, a tetrahedron other than 4 or 10): no reversal rule fits its
// list, which turned by the rule of its type would name empty places.
bool MalformedSolid(int type, int count)
{
    return (type == 70 && count != 8) || (type == 71 && count != 4 && count != 10);
}

// The new node list of a finite element of `type` over the old list o
// (positions 1..10), and the old position of each new one in `from`; false
// when the element has no rule and stays.
bool ReversedList(int type, int count, const std::array<std::int16_t, 11>& o,
                  std::array<std::int16_t, 11>& out, std::array<int, 11>& from)
{
    out = o;
    for (std::size_t p = 0; p < from.size(); ++p) {
        from[p] = int(p);
    }
    if (MalformedSolid(type, count)) {
        return false;
    }
    auto set = [&out, &o, &from](std::initializer_list<int> order) {
        int p = 1;
        for (int old : order) {
            from[std::size_t(p)] = old;
            out[std::size_t(p++)] = o[std::size_t(old)];
        }
    };
    if (type == 70) {
        set({5, 6, 7, 8, 1, 2, 3, 4});
    } else if (type == 71) {
        set({3, 2, 1, 4, 6, 5, 7, 10, 9, 8});
    } else if (count == 3) {
        set({2, 1, 3});
    } else if (count == 4) {
        set({2, 1, 4, 3});
    } else if (count == 6) {
        set({3, 2, 1, 6, 5, 4});
    } else if (count == 8) {
        set({3, 2, 1, 8, 7, 6, 5, 4});
    } else {
        return false;
    }
    return true;
}

// Swaps the ends of line element e: how its loads lie on it now (none
// when they stand as they were).
// Finite element e with its node list reversed (`from`: the old position
// of each new one) as its face loads lie on it: one piece, the element
// itself, whose nodes lie in its old natural coordinates, so that a face
// pressure stays on the face it loaded. None for a family whose faces the
// carry does not place.
std::optional<shell::ElementReplacement> ReversedFaces(const model::ModelStore& st, std::int16_t e,
                                                       const std::array<int, 11>& from)
{
    shell::ElementReplacement r;
    r.parent = e;
    r.kind = st.ElemType[e] >= 70 ? shell::ReplacedKind::Solid : shell::ReplacedKind::Surface;
    r.parentType = st.ElemType[e];
    r.parentNodes = st.ElemNodeCount[e];
    r.reversal = true;
    shell::ElementPiece& piece = r.pieces.emplace_back();
    piece.label = e;
    piece.type = r.parentType;
    // A plate's normal turns over with it.
    piece.reversed = r.parentType >= 50 && r.parentType < 70;
    for (int k = 1; k <= r.parentNodes; ++k) {
        const std::optional<std::array<float, 3>> at =
            loads::NodeNatural(r.parentType, r.parentNodes, k < int(from.size()) ? from[std::size_t(k)] : 0);
        if (!at) {
            return std::nullopt;
        }
        piece.natural.push_back(*at);
    }
    return r;
}

// Swaps the nodes of couple k: the turn of its axes when they depend on the
// order of its nodes (none when they stand as they were). Axes that only
// one order gives turn by nothing a freedom can follow: all zeros.
std::optional<std::array<double, 9>> ReversedCouple(model::ModelStore& st, std::int16_t k)
{
    const std::optional<model::AxisMat> from = CoupleNodeAxes(st, k);
    std::swap(st.CoupleNode1[k], st.CoupleNode2[k]);
    const std::optional<model::AxisMat> to = CoupleNodeAxes(st, k);
    if (!from && !to) {
        return std::nullopt;
    }
    if (!from || !to) {
        return std::array<double, 9>{};
    }
    if (TurnBetween(*from, *to) == TurnBetween(*from, *from)) {
        return std::nullopt;
    }
    return TurnBetween(*from, *to);
}

// Item `item` of the offsets (element e, or couple k at ElementCount + k)
// about to run the other way: each end's rigid offset goes to the end that
// then stands at its node, so it stays where it acts. An end given in the
// axes of element `self` (the member reversed, whose axes turn with it) is
// put into global axes first. The caller journals the item.
void SwapOffsetEnds(model::ModelStore& st, std::int32_t item, std::int16_t self)
{
    if (!st.ElemOffsetCode.InRange(item) || st.ElemOffsetCode[item] == 0 || !st.OffsetFile.IsOpen() ||
        st.OffsetFile.RecordCount() < item) {
        return;
    }
    model::ElemOffsetRecord r = model::ReadOffsetRecord(st, item);
    if (self != 0 && (r.End1RefElem == self || r.End2RefElem == self)) {
        model::ElemOffsetRecord g = r;
        model::AxisWork work;
        model::ElemOffsetGeometry(st, work, 1, item, g);
        if (r.End1RefElem == self) {
            r.End1RefElem = 0, r.End1DX = g.End1DX, r.End1DY = g.End1DY, r.End1DZ = g.End1DZ;
        }
        if (r.End2RefElem == self) {
            r.End2RefElem = 0, r.End2DX = g.End2DX, r.End2DY = g.End2DY, r.End2DZ = g.End2DZ;
        }
    }
    const std::int16_t code = r.Code < 0 ? std::int16_t(3) : r.Code;
    model::ElemOffsetRecord swapped = r;
    swapped.Code = std::int16_t(((code & 1) != 0 ? 2 : 0) | ((code & 2) != 0 ? 1 : 0));
    swapped.End1RefElem = r.End2RefElem, swapped.End1DX = r.End2DX, swapped.End1DY = r.End2DY;
    swapped.End1DZ = r.End2DZ;
    swapped.End2RefElem = r.End1RefElem, swapped.End2DX = r.End1DX, swapped.End2DY = r.End1DY;
    swapped.End2DZ = r.End1DZ;
    model::WriteOffsetRecord(st, item, swapped);
    st.ElemOffsetCode[item] = swapped.Code;
}

// The couples that take their axes from line element e (no co-ordinate
// system of their own, and a second node): a reversal of e turns them.
std::vector<std::int16_t> CouplesOnAxesOf(const model::ModelStore& st, std::int16_t e)
{
    std::vector<std::int16_t> out;
    for (int k = 1; k <= st.CoupleCount && k <= st.CoupleF1.Hi(); ++k) {
        if (st.CoupleF1[k] == e && st.CoupleF2[k] == 0 && st.CoupleNode2[k] != 0) {
            out.push_back(std::int16_t(k));
        }
    }
    return out;
}

// Whether couple k acts in space as it did once its axes turn by `turn`
// (row i: the new axis i in the old axes): each new axis lies along an old
// one, either way, and the couple is a linear spring (type 0), whose
// stiffness along an axis is the same either way. Its displacements turn
// with the axes when the model is saved.
bool ActsAsBefore(const model::ModelStore& st, std::int16_t k, const std::array<double, 9>& turn)
{
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            const double v = turn[3 * i + j];
            if (i == j ? std::fabs(std::fabs(v) - 1) > 1E-9 : v != 0) {
                return false;
            }
        }
    }
    const int p = st.CoupleProp[k];
    return p < 1 || !st.StabFlag.InRange(p) || st.StabFlag[p] == 0;
}

std::optional<shell::ElementReplacement> ReversedMember(model::ModelStore& st, std::int16_t e)
{
    const std::optional<model::AxisMat> axes = MemberAxes(st, e);
    SwapOffsetEnds(st, e, e);
    std::swap(st.ElemNode1[e], st.ElemNode2[e]);
    std::optional<shell::ElementReplacement> onto = MemberOnto(st, e, axes, e, true);
    if (onto) {
        onto->reversal = true;
    }
    return onto;
}

}  // namespace

void PutElementFitting(EditContext& c)
{
    const int e = c.GenLoopI;
    if (!LineElement(c.st, e)) {
        return;
    }
    const std::optional<model::PipeParamRecord> record = ArmedRecord(c, 8, e);
    if (!record) {
        return;
    }
    c.DrawElement(1, std::int16_t(e));
    if (c.s.AcceptFlag == 0 || !OpenPipeFile(c)) {
        return;
    }
    StoreFitting(c, e, *record);
    ClosePipeFile(c);
}

void PutNodeFitting(EditContext& c)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    const int n = c.GenLoopI;
    if (!NodeLabel(st, n)) {
        return;
    }
    c.DrawNode(std::int16_t(n));
    const int last = std::min<int>(st.ElementCount, st.ElemNode1.Hi());
    if (s.AcceptFlag == 0) {
        for (int e = 1; e <= last; ++e) {
            if (LineElement(st, e) && (st.ElemNode1[e] == n || st.ElemNode2[e] == n)) {
                c.DrawElement(1, std::int16_t(e));
            }
        }
        return;
    }
    if (!OpenPipeFile(c)) {
        return;
    }
    // The end of a fitting the element has already (types above 5): when it
    // is at the other end, the new record serves both ends. A record left
    // behind by an element without a fitting does not count.
    auto place = [&](int e, std::int16_t end, std::int16_t otherEnd) {
        const std::int16_t has = st.ElemHasPipeParams[e];
        if (has >= 1 && has <= 5) {
            return true;
        }
        model::PipeParamRecord old;
        try {
            old = model::ReadPipeParams(st.PipeParamFile, e);
        } catch (const std::exception& ex) {
            TellPipeFileFault(c, std::string("The pipe parameter file could not be read: ") + ex.what());
            return false;
        }
        const std::int16_t at = has > 5 && old.End == otherEnd ? std::int16_t(3) : end;
        if (!s.ArmedFitting || s.GenTask != 9) {
            s.FittingRecord.End = at;
            return StoreFitting(c, e, s.FittingRecord);
        }
        std::optional<model::PipeParamRecord> record = ArmedRecord(c, 9, e);
        if (!record) {
            return true;
        }
        record->End = at;
        return StoreFitting(c, e, *record);
    };
    for (int e = 1; e <= last; ++e) {
        if (!LineElement(st, e)) {
            continue;
        }
        if (st.ElemNode1[e] == n && !place(e, 1, 2)) {
            break;
        }
        if (st.ElemNode2[e] == n && !place(e, 2, 1)) {
            break;
        }
    }
    ClosePipeFile(c);
}

void ReverseConnectivity(EditContext& c)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    const int i = c.GenLoopI;
    switch (s.ReverseKind) {
        case 1:
            if (!LineElement(st, i)) {
                return;
            }
            c.DrawElement(1, std::int16_t(i));
            if (s.AcceptFlag == 0) {
                // The preview names the loads the member cannot turn with it,
                // before the user accepts.
                const std::int16_t e = std::int16_t(i);
                const float rotation = st.ElemRot[e];  // a third node sets it
                const std::int16_t offsetCode = st.ElemOffsetCode[e];
                const std::optional<model::ElemOffsetRecord> offsets =
                    offsetCode != 0 && st.OffsetFile.IsOpen() && st.OffsetFile.RecordCount() >= e
                        ? std::optional(model::ReadOffsetRecord(st, e))
                        : std::nullopt;
                std::optional<shell::ElementReplacement> onto = ReversedMember(st, e);
                std::swap(st.ElemNode1[i], st.ElemNode2[i]);
                st.ElemRot[e] = rotation;
                if (offsets) {
                    model::WriteOffsetRecord(st, e, *offsets);
                }
                st.ElemOffsetCode[e] = offsetCode;
                // The couples on its axes turn with it: their displacements
                // that no one freedom gives are named, and those that act
                // as before in space are not.
                const std::optional<std::array<double, 9>> turn =
                    onto ? onto->pieces.front().turn : std::nullopt;
                for (const std::int16_t k : CouplesOnAxesOf(st, e)) {
                    if (turn && CoupleFileLabel(s, k) != 0) {
                        c.PreviewTurnedCouples.emplace_back(CoupleFileLabel(s, k), *turn);
                    }
                    if (turn && ActsAsBefore(st, k, *turn)) {
                        c.PreviewCouplesInPlace.push_back(model::CoupleAxesText(k, e));
                    }
                }
                if (onto) {
                    c.PreviewReversedLines.push_back(std::move(*onto));
                }
                c.PreviewReversed.push_back(e);
            } else {
                // The member runs the other way: its loads are mirrored
                // along it and turned with its axes when the model is saved.
                const std::int16_t e = std::int16_t(i);
                shell::LabelEdits::Replaced reversal;
                reversal.before = shell::ElementPrint(st, e);
                reversal.fileParent = FileLabel(s, false, e);
                c.journal.JournalElement(e);
                // The offsets of other items on its axes keep their place:
                // they go to global axes while the member still stands.
                ReleaseOffsetAxes(c, e);
                const std::vector<std::int16_t> couples = CouplesOnAxesOf(st, e);
                std::optional<shell::ElementReplacement> onto = ReversedMember(st, e);
                st.ModelModified = 1;
                // The couples on its axes stay as they are and turn with
                // them: a displacement given in them is turned when the
                // model is saved, while the member stands reversed.
                if (onto && onto->pieces.front().turn) {
                    for (const std::int16_t k : couples) {
                        shell::LabelEdits::CoupleTurned turned;
                        turned.label = k;
                        turned.fileLabel = CoupleFileLabel(s, k);
                        turned.before = turned.after = model::CouplePrint(st, k);
                        turned.turn = *onto->pieces.front().turn;
                        turned.member = e;
                        turned.memberAfter = shell::ElementPrint(st, e);
                        s.PendingLabelEdits.turnedCouples.push_back(std::move(turned));
                    }
                }
                if (onto) {
                    reversal.carry = std::move(*onto);
                    s.PendingLabelEdits.replaced.push_back(std::move(reversal));
                }
            }
            return;
        case 2:
            // A couple to ground (one node, or none at its far end) has no
            // direction to turn.
            if (i < 1 || i > st.CoupleNode1.Hi() || st.CoupleNode1[i] == 0 || st.CoupleNode2[i] == 0 ||
                st.CoupleNode1[i] == st.CoupleNode2[i]) {
                return;
            }
            // The couple dispatcher draws the couple itself.
            if (s.AcceptFlag == 0) {
                // The preview names the displacements that cannot be turned.
                const std::int16_t k = std::int16_t(i);
                const std::optional<std::array<double, 9>> turn = ReversedCouple(st, k);
                std::swap(st.CoupleNode1[i], st.CoupleNode2[i]);
                if (turn && CoupleFileLabel(s, k) != 0) {
                    c.PreviewTurnedCouples.emplace_back(CoupleFileLabel(s, k), *turn);
                }
            } else {
                // Axes that run along it turn with it: a load given in them
                // is turned when the model is saved.
                const std::int16_t k = std::int16_t(i);
                shell::LabelEdits::CoupleTurned turned;
                turned.label = k;
                turned.fileLabel = CoupleFileLabel(s, k);
                turned.before = model::CouplePrint(st, k);
                c.journal.JournalCouple(k);
                SwapOffsetEnds(st, std::int32_t(st.ElementCount) + k, 0);
                const std::optional<std::array<double, 9>> turn = ReversedCouple(st, k);
                st.ModelModified = 1;
                if (turn) {
                    turned.turn = *turn;
                    turned.after = model::CouplePrint(st, k);
                    s.PendingLabelEdits.turnedCouples.push_back(std::move(turned));
                }
            }
            return;
        case 0: {
            if (i < 1 || i > st.ElemNode1.Hi() || st.ElemType[i] < 30) {
                return;
            }
            c.DrawSolidElement(std::int16_t(i));
            if (MalformedSolid(st.ElemType[i], st.ElemNodeCount[i])) {
                // Left as it stands with its loads, and named before the
                // user accepts.
                if (s.AcceptFlag == 0) {
                    c.PreviewNotReversed.push_back("Element " + std::to_string(i) + ": type " +
                                                   std::to_string(st.ElemType[i]) + " with " +
                                                   std::to_string(st.ElemNodeCount[i]) + " nodes");
                }
                return;
            }
            const int slots = std::min(10, st.ElemNodes.Hi1());
            std::array<std::int16_t, 11> o{}, out{};
            std::array<int, 11> from{};
            for (int p = 1; p <= slots; ++p) {
                o[std::size_t(p)] = st.ElemNodes(p, i);
            }
            if (!ReversedList(st.ElemType[i], st.ElemNodeCount[i], o, out, from) || out == o) {
                return;
            }
            const std::int16_t e = std::int16_t(i);
            if (s.AcceptFlag == 0) {
                // The preview names what the faces' renumbering cannot carry,
                // and the lines of the case files the index does not list
                // that stand on the element, before the user accepts.
                if (std::optional<shell::ElementReplacement> faces = ReversedFaces(st, e, from)) {
                    c.PreviewReversedLines.push_back(std::move(*faces));
                }
                return;
            }
            // Its faces renumber: each face pressure is held on the face it
            // loaded, and placed there when the model is saved.
            shell::LabelEdits::Replaced reversal;
            reversal.before = shell::ElementPrint(st, e);
            reversal.fileParent = FileLabel(s, false, e);
            c.journal.JournalElement(e);
            for (int p = 1; p <= slots; ++p) {
                st.ElemNodes(p, i) = out[std::size_t(p)];
            }
            st.ModelModified = 1;
            if (std::optional<shell::ElementReplacement> faces = ReversedFaces(st, e, from)) {
                reversal.carry = std::move(*faces);
                reversal.after = shell::ElementPrint(st, e);
                s.PendingLabelEdits.replaced.push_back(std::move(reversal));
            }
            return;
        }
        default:
            return;
    }
}

bool SpringsAccepted(EditContext& c, const std::vector<int>& nodes)
{
    const model::ModelStore& st = c.st;
    const int from = c.NextCoupleNode2;
    std::vector<CoupleWritten> written;
    std::vector<std::int16_t> joining;
    // The labels SpringsOnNodes gives: one after another, a node without a
    // definition skipped; past the table nothing more is written.
    int k = c.pick.NextElemLabel;
    for (const int n : nodes) {
        if (!NodeLabel(st, n) || st.NodeDefined[n] == 0) {
            continue;
        }
        if (k < 1 || k > st.MaxCouples || k > st.CoupleNode1.Hi()) {
            break;
        }
        const auto n1 = std::int16_t(from != 0 ? from : n);
        written.push_back({std::int16_t(k), n1, std::int16_t(n)});
        joining.insert(joining.end(), {n1, std::int16_t(n)});
        ++k;
    }
    const std::vector<std::int16_t> standing = StandingCouples(st, written);
    return ReplacementAccepted(c, !standing.empty(), ReplacedNotice(c.s, {}, standing, joining));
}

void SpringsOnNodes(EditContext& c)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    const int n = c.GenLoopI;
    if (s.AcceptFlag == 0 || !NodeLabel(st, n)) {
        return;
    }
    if (st.NodeDefined[n] == 0) {
        ++c.SkippedLabels;
        return;
    }
    const int k = c.pick.NextElemLabel;
    // The common node comes from a dialog box: a label past the node arrays
    // is refused with the couple label.
    const int from = c.NextCoupleNode2;
    if (k < 1 || k > st.MaxCouples || k > st.CoupleNode1.Hi() || from < 0 || from > st.MaxNodes ||
        from > st.NodeDefined.Hi()) {
        // Told once for a walk over many nodes: nothing has changed since.
        const auto mark = std::make_tuple(c.journal.JournalStep(), c.journal.JournalTopStep(),
                                          c.journal.RecordCount(), std::int16_t(k));
        if (c.SpringRefusal != mark) {
            c.SpringRefusal = mark;
            s.prompter.Message(kCoupleLabelOutOfRange, shell::kProduct);
        }
        return;
    }
    c.journal.JournalCouple(std::int16_t(k));
    // A couple standing there on other nodes goes first, as an SC line over
    // its label takes it: the save drops and names its loads and group
    // entries.
    RemoveReplaced(
        c, {}, StandingCouples(st, {{std::int16_t(k), std::int16_t(from != 0 ? from : n), std::int16_t(n)}}));
    if (from != 0) {
        st.CoupleNode1[k] = std::int16_t(from);
        st.CoupleNode2[k] = std::int16_t(n);
    } else {
        st.CoupleNode1[k] = st.CoupleNode2[k] = std::int16_t(n);
    }
    GiveCoupleDefaults(c, std::int16_t(k));
    st.CoupleCount = std::max<std::int16_t>(st.CoupleCount, std::int16_t(k));
    if (s.CurView >= 0 && std::size_t(s.CurView) < s.views.size()) {
        std::int16_t& to = s.views[std::size_t(s.CurView)].CoupleTo;
        to = std::max<std::int16_t>(to, std::int16_t(k));
    }
    st.CoupleVisible[k] = 1;
    st.ModelModified = 1;
    c.pick.NextElemLabel = std::int16_t(k + 1);
    c.CoupleInputLabelText = common::Str(std::int32_t(k) + 1);
    if (c.CoupleInputLabelChanged) {
        c.CoupleInputLabelChanged();
    }
}

void CoordSysTriad(EditContext& c, std::int16_t system)
{
    if (system < 0 || system > model::kMaxCoordSys) {
        return;
    }
    try {
        model::CsysTriadAxes(c.st, c.g.axes, system);
    } catch (const std::exception&) {
        // A defining node outside the arrays: the axes stay as they were.
    }
}

void RegisterFittings(EditContext& c)
{
    c.Register(Target::Element, 8, PutElementFitting, "Pipe Fittings");
    c.Register(Target::Node, 9, PutNodeFitting, "Pipe Fittings");
    c.Register(Target::Element, 105, ReverseConnectivity, "Element Reverse Normal");
    c.Register(Target::Couple, 115, ReverseConnectivity, "Couple Reverse Conn");
    c.Register(Target::Node, 110, SpringsOnNodes, "Couple Element Definition");
}

}  // namespace edit
