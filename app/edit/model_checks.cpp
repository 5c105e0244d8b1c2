/*
 * Runs the chosen model checks over the elements, couples, nodes and restraints of the session's
 * store and hands each finding to a sink as a line of text. RunModelChecks makes one ModelChecker
 * and calls its checks in option order. Several checks also draw the offending items and, when the
 * group number is above 0, move them into that group. Each such move is journalled before the
 * store is written, under one undo step opened at the first change. A table index out of range
 * throws, which ends the run with a message, except while CheckConnected collects its nodes.
 */
#include "app/edit/model_checks.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <utility>

#include "app/draw/graphics.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "app/model/store/pipe_params.h"
#include "app/session/model_commands.h"
#include "app/session/session.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/text.h"

namespace edit {

// The position of a caption is its option index: RunModelChecks switches on the same numbers, so a
// reordering here needs the same reordering there.
const std::array<const char*, kCheckOptionCount> kCheckCaptions = {
    "Element Properties",    "Zero Length Line Elements",  "Restraints",
    "Coincident Elements",   "Connected Model (See Help)", "Free Edge Check (FE)",
    "Element Numbering (FE)"};

namespace {

// A value beyond the store's tables: the run stops.
struct DataError : std::out_of_range {
    // Being a std::exception by way of out_of_range, it is taken by the same catch clauses as
    // library errors, in CheckConnected and in RunModelChecks.
    DataError() : std::out_of_range("check data out of range") {}
};

// Tests the index before the table is touched and returns the entry by reference. Code further on
// that indexes a table plainly with the same label leans on an earlier test like this one.
template <class A>
auto& CheckAt(A& a, int i)
{
    if (!a.InRange(i)) {
        throw DataError();
    }
    return a[i];
}

// The same for tables of two indices, where the position, direction or stiffness number comes
// first and the item or property code second.
template <class A>
auto& CheckAt(A& a, int i, int j)
{
    if (!a.InRange(i, j)) {
        throw DataError();
    }
    return a(i, j);
}

// Marks over codes or labels 0..hi, read and written with checked access.
class Marks {
public:
    // One slot more than `hi`, so that `hi` itself is a valid index: 5 gives slots 0 to 5. A
    // negative `hi` still leaves slot 0.
    explicit Marks(int hi) : m_(std::size_t(std::max(hi, 0) + 1), 0) {}
    std::uint8_t& operator[](int i)
    {
        if (i < 0 || std::size_t(i) >= m_.size()) {
            throw DataError();
        }
        return m_[std::size_t(i)];
    }

private:
    std::vector<std::uint8_t> m_;
};

// Two different end nodes make a line element. With equal ends, an element is either an FE
// element, told by a family above 29, or a slot that the line tests pass over; CheckPropAssignment
// treats a reference to an element with equal ends as a reference to nothing.
bool IsLine(const model::ModelStore& st, int e)
{
    return CheckAt(st.ElemNode1, e) != CheckAt(st.ElemNode2, e);
}

std::string Signed(int v)
{
    return common::Str(std::int32_t(v));
}

// to_string puts nothing ahead of a positive number, so label 12 reads "E12 is coincident".
std::string Plain(int v)
{
    return std::to_string(v);
}

// The magnitude of node position k of element e's list.
int ListNode(const model::ModelStore& st, int k, int e)
{
    // List entries can carry a sign; the magnitude is what indexes the node tables.
    return std::abs(int(CheckAt(st.ElemNodes, k, e)));
}

}  // namespace

// Returns false and leaves `groupNo` as it was when the text is no usable number. For example "12"
// gives 12, while "2.5" and "40000" are refused. A negative number is not refused by the range
// test, but the Group methods act on numbers above 0, so it groups nothing.
bool ReadCheckGroupNo(std::string_view text, std::int16_t& groupNo)
{
    // The box's text, read whole (blank is group 0): a word, a typo or a
    // fraction is no group.
    const std::string t = common::Trim(text);
    const std::optional<double> read = t.empty() ? std::optional<double>(0) : common::ReadNumberField(t);
    // The test for a missing value has to come first, as the second half reads it. A fraction
    // differs from its floor: 2.5 against 2.
    if (!read || *read != std::floor(*read)) {
        return false;
    }
    const double v = *read;
    // The value is whole by now, so the largest magnitude let through is 32767, which fits 16
    // bits. Infinity equals its own floor and gets past the test above; it is stopped here.
    if (!(std::fabs(v) < 32767.5)) {
        return false;
    }
    try {
        groupNo = common::CInt(v);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// The sink comes by value and is moved in, so the checker has its own copy. A `groupNo` of 0 or
// less switches grouping off, and drawing and findings go on as usual.
ModelChecker::ModelChecker(shell::Session& s, draw::Graphics& g, std::int16_t groupNo, FindingSink sink)
    : s_(s), g_(g), groupNo_(groupNo), sink_(std::move(sink))
{
}

// With no sink set the line is dropped, since calling an empty one would throw; the checks still
// draw and group.
void ModelChecker::Write(std::string line)
{
    if (sink_) {
        sink_(line);
    }
}

// Journals an item ahead of its first group change; `kind` is 0 for a node, 1 for an element and 2
// for a couple. Callers must run it before they write the new group, or the journal would meet the
// item already changed.
void ModelChecker::BeforeChange(int kind, int label)
{
    std::vector<std::uint8_t>& seen = recorded_[kind];
    // The table of each kind grows on demand, with new slots at 0: label 40 on an empty table
    // makes 41 slots. An item already marked is not journalled a second time.
    if (std::size_t(label) >= seen.size()) {
        seen.resize(std::size_t(label) + 1, 0);
    }
    if (seen[std::size_t(label)] != 0) {
        return;
    }
    seen[std::size_t(label)] = 1;
    shell::Neighbours& n = s_.services;
    // The step is opened at the first real change, so a run that regroups nothing opens none. The
    // flag belongs to the checker, and all checks of a run share one checker, so their changes
    // fall into a single undo step. The service may be unset, hence the test.
    if (!stepOpen_) {
        stepOpen_ = true;
        if (n.OpenUndoStep) {
            n.OpenUndoStep();
        }
    }
    shell::JournalGroupItem(s_,
                            kind == 0   ? shell::GroupItem::Node
                            : kind == 1 ? shell::GroupItem::Element
                                        : shell::GroupItem::Couple,
                            std::int16_t(label));
}

// Does nothing without a group number or when the element is in the group already, so a repeated
// finding adds nothing to the journal. The checked read in the condition also covers the plain
// write below.
void ModelChecker::GroupElement(int e)
{
    if (groupNo_ > 0 && CheckAt(s_.store.ElemGroup, e) != groupNo_) {
        BeforeChange(1, e);
        s_.store.ElemGroup[e] = groupNo_;
    }
}

// As GroupElement, for couples: the journal call comes before the write.
void ModelChecker::GroupCouple(int c)
{
    if (groupNo_ > 0 && CheckAt(s_.store.CoupleGroup, c) != groupNo_) {
        BeforeChange(2, c);
        s_.store.CoupleGroup[c] = groupNo_;
    }
}

// As GroupElement, for nodes. CheckConnected may call it several times for one node, and the calls
// after the first find the group already set.
void ModelChecker::GroupNode(int n)
{
    if (groupNo_ > 0 && CheckAt(s_.store.NodeGroup, n) != groupNo_) {
        BeforeChange(0, n);
        s_.store.NodeGroup[n] = groupNo_;
    }
}

// ---- option 0: property tables ----------------------------------------------------

void ModelChecker::CheckGeomProps()
{
    // Findings are gathered as flags and marks during the walk and written after it, so a property
    // code used by a hundred elements gives one line.
    model::ModelStore& st = s_.store;
    Write("Element Geometric Properties Check");
    // Sized by the table's capacity and not by the number of defined codes, because an element may
    // carry a code above GeomCount and still has to be marked without running out of range.
    Marks zeroProps(st.MaxProps), noThickness(st.MaxProps);
    bool taper = false, notDefined = false, solidRigid = false;
    for (int e = 1; e <= st.ElementCount; ++e) {
        const int g = CheckAt(st.ElemGeom, e);
        const int family = CheckAt(st.ElemType, e);
        // A negative code stands for a rigid link and is no table index, so the element must leave
        // the loop before the property tables are read. On an FE element it is itself a finding.
        if (g < 0) {
            if (family > 29) {
                solidRigid = true;
                GroupElement(e);
            }
            continue;
        }
        if (IsLine(st, e)) {
            // Summed in single precision, in this order.
            float sum = CheckAt(st.GeomArea, g) + CheckAt(st.GeomIy, g);
            sum = sum + CheckAt(st.GeomIz, g);
            sum = sum + CheckAt(st.GeomJ, g);
            if (sum == 0) {
                zeroProps[g] = 1;
            }
            // The magnitude of the taper entry is the property code of the second section, and 0
            // means no taper. Both codes must have the same section kind: code 3 of kind 1
            // tapering to code 5 of kind 2 is reported.
            const int other = std::abs(int(CheckAt(st.ElemTaper, e)));
            if (other != 0 && CheckAt(st.GeomKind, g) != CheckAt(st.GeomKind, other)) {
                taper = true;
                GroupElement(e);
            }
            if (g > st.GeomCount) {
                notDefined = true;
            }
        }
        // For families 50 to 69 the area column holds the plate thickness. The negated comparison
        // also catches negative values and NaN, which a test for 0 would let through.
        if (family >= 50 && family <= 69 && !(CheckAt(st.GeomArea, g) > 0)) {
            noThickness[g] = 1;
        }
    }
    if (taper) {
        Write("** Taper beams defined with different section types");
    }
    if (notDefined) {
        Write("** Assigned Properties not defined in Table");
    }
    if (solidRigid) {
        Write("** Solid element assigned as rigid link");
    }
    // Starts at 1, so an element with code 0 gives no line here; CheckPropAssignment reports
    // those.
    for (int c = 1; c <= st.GeomCount; ++c) {
        if (zeroProps[c] == 1) {
            Write("** Zero properties in Geom Table    " + Signed(c));
        }
        if (noThickness[c] == 1) {
            Write("** No plate thickness in Geom Table " + Signed(c));
        }
    }
    Write("Element Geometric Properties Check Completed");
    Write(" ");
}

// Works like CheckGeomProps: marks during the walk, one line per code afterwards. Elements that
// are neither lines nor of a family above 29 are passed over.
void ModelChecker::CheckMatProps()
{
    model::ModelStore& st = s_.store;
    Write("Element Material Properties Check");
    Marks zeroProps(st.MaxProps);
    bool notDefined = false;
    for (int e = 1; e <= st.ElementCount; ++e) {
        const int m = CheckAt(st.ElemMat, e);
        const bool line = IsLine(st, e);
        if (line || CheckAt(st.ElemType, e) > 29) {
            if (line && m > st.MatCount) {
                notDefined = true;
            }
            // The sum is 0 when both constants are 0, so a material with one of them set, say E
            // 200 and G 0, is not reported.
            const float sum = CheckAt(st.MatG, m) + CheckAt(st.MatE, m);
            if (sum == 0) {
                zeroProps[m] = 1;
            }
        }
    }
    if (notDefined) {
        Write("** Assigned Properties not defined in Table");
    }
    for (int c = 1; c <= st.MatCount; ++c) {
        if (zeroProps[c] == 1) {
            Write("** Zero properties in Mat Table    " + Signed(c));
        }
    }
    Write("Element Material Properties Check Completed");
    Write(" ");
}

void ModelChecker::CheckCoupleProps()
{
    model::ModelStore& st = s_.store;
    // A model without couples gets no heading and no closing line either.
    if (st.CoupleCount == 0) {
        return;
    }
    Write("Couple Properties Check");
    Marks zeroProps(st.MaxProps);
    bool notDefined = false;
    for (int c = 1; c <= st.CoupleCount; ++c) {
        // A couple whose first node is 0 or less is an unused slot; the other checks skip it by
        // the same test.
        if (CheckAt(st.CoupleNode1, c) <= 0) {
            continue;
        }
        const int p = CheckAt(st.CoupleProp, c);
        if (p > st.CouplePropCount) {
            notDefined = true;
        }
        // The six stiffnesses are tested one by one and not summed, so 5 and -5 cannot cancel to a
        // false zero. One value other than 0 clears the code.
        bool allZero = true;
        for (int k = 1; k <= 6; ++k) {
            allZero = allZero && CheckAt(st.StabStiff, k, p) == 0;
        }
        if (allZero) {
            zeroProps[p] = 1;
        }
    }
    if (notDefined) {
        Write("** Assigned Properties not defined in Table");
    }
    for (int p = 1; p <= st.CouplePropCount; ++p) {
        if (zeroProps[p] == 1) {
            Write("** Zero properties in Couple Table    " + Signed(p));
        }
    }
    Write("Couple Properties Check Completed");
    Write(" ");
}

// Gives the KFlex value of element `e`, or 0 when there is no file or no record for it. The caller
// reports whatever is not above 0, so a missing file shows up as zero flexibility. The file is
// looked for once per CheckPropAssignment, at the first element that needs it.
float ModelChecker::PipeFlexibility(int e)
{
    model::ModelStore& st = s_.store;
    if (!pipeLooked_) {
        pipeLooked_ = true;
        if (!st.PipeParamFile.IsOpen()) {
            // A missing file is not created here: its elements count as
            // having no flexibility.
            if (st.ModelPath.empty() || !common::FileExistsNoCase(common::ModelFile(st.ModelPath, ".XEP"))) {
                pipeMissing_ = true;
            } else {
                shell::ReopenPipeParamFile(s_);
                // Remembers that the check opened the file itself, so that Restore closes it then
                // and leaves alone a file that was open beforehand.
                pipeOpened_ = true;
            }
        }
    }
    // The open state is tested again because the reopening above may not have succeeded. Records
    // are numbered by element label, so a label past the last record has no parameters.
    if (pipeMissing_ || !st.PipeParamFile.IsOpen() || e > st.PipeParamFile.RecordCount()) {
        return 0;
    }
    return model::ReadPipeParams(st.PipeParamFile, e).KFlex;
}

void ModelChecker::CheckPropAssignment()
{
    model::ModelStore& st = s_.store;
    Write("Element Property Assignment");

    // The labels drawn here are item numbers; the view's label kind and the
    // pipe parameter file are as before on every way out.
    struct Restore {
        ModelChecker& c;
        std::int16_t& kind;
        std::int16_t saved;
        ~Restore()
        {
            // Runs on a throw from a checked read as well. Clearing the three flags makes the next
            // call look for the pipe file afresh.
            kind = saved;
            if (c.pipeOpened_) {
                c.s_.store.PipeParamFile.Close();
            }
            c.pipeLooked_ = c.pipeOpened_ = c.pipeMissing_ = false;
        }
    };
    // `kind` is a reference into the current view and `saved` a copy of its value, taken before
    // the line below changes it. A view index out of range throws here, before anything has been
    // altered.
    Restore restore{*this, s_.views.at(std::size_t(s_.CurView)).ElementLabelKind,
                    s_.views.at(std::size_t(s_.CurView)).ElementLabelKind};
    restore.kind = 1;

    bool zeroGeom = false, zeroMat = false, thirdNode = false, offsetRef = false, offsetBend = false,
         restraintRigid = false, zeroFlex = false;
    for (int e = 1; e <= st.ElementCount; ++e) {
        bool offending = false;
        const int family = CheckAt(st.ElemType, e);
        if (IsLine(st, e)) {
            const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
            if (CheckAt(st.ElemGeom, e) == 0) {
                zeroGeom = offending = true;
            }
            if (CheckAt(st.ElemMat, e) == 0) {
                zeroMat = offending = true;
            }
            // The third node may not lie past the last node nor coincide with either end, as it
            // could then give no direction of its own.
            const int n3 = CheckAt(st.ElemNode3, e);
            if (n3 > st.NodeCount || n3 == n2 || n3 == n1) {
                thirdNode = offending = true;
            }
            // A code of -1 marks the line as rigid. Its start node is looked up in all restraints;
            // the end node is not part of this test.
            if (st.ElemGeom[e] == -1) {
                for (int r = 1; r <= st.RestCount; ++r) {
                    if (CheckAt(st.RestNode, r) == n1) {
                        restraintRigid = offending = true;
                    }
                }
            }
            // The offset record is read just for elements whose offset code is set. Each end may
            // name a reference element, with 0 for none.
            if (CheckAt(st.ElemOffsetCode, e) != 0) {
                const model::ElemOffsetRecord rec = model::AccessElemOffsets(st, 0, e);
                for (const int k : {int(rec.End1RefElem), int(rec.End2RefElem)}) {
                    // The count is compared before the end nodes are read, so a label past the
                    // last element is a finding and not a range error that stops the run.
                    if (k != 0 &&
                        (k > st.ElementCount || CheckAt(st.ElemNode1, k) == CheckAt(st.ElemNode2, k))) {
                        offsetRef = offending = true;
                    }
                }
                const int type = CheckAt(st.BeamType, e);
                if (type == 2 || type == 3) {
                    offsetBend = true;
                }
            }
            // The flexibility is asked for last, so a model without pipe elements never looks for
            // the file. The negated test takes the 0 returned for a missing record along with
            // negative values.
            if (CheckAt(st.ElemHasPipeParams, e) > 0 && !(PipeFlexibility(e) > 0)) {
                zeroFlex = offending = true;
            }
        }
        if (family >= 50 && family <= 69 && CheckAt(st.ElemGeom, e) == 0) {
            zeroGeom = offending = true;
        }
        // Tests for exactly 0, so a negative geometry code passes here; CheckGeomProps deals with
        // rigid codes on FE elements.
        if (family > 29) {
            if (CheckAt(st.ElemMat, e) == 0) {
                zeroMat = offending = true;
            }
            if (st.ElemGeom[e] == 0) {
                zeroGeom = offending = true;
            }
        }
        if (offending) {
            // The first argument tells the item kind, 1 for an element and 2 for the couples
            // below. An element with several findings is drawn and grouped once, while each kind
            // of finding sets its own flag.
            g_.DrawElement(1, e, 0);
            GroupElement(e);
            g_.DrawElementLabels(1, std::int16_t(e), std::int16_t(e), 1, 1);
        }
    }
    // One flag per kind: a later couple of the other kind loses neither.
    bool zeroProp = false, missingRef = false;
    for (int c = 1; c <= st.CoupleCount; ++c) {
        if (CheckAt(st.CoupleNode1, c) <= 0) {
            continue;
        }
        bool offending = false;
        if (CheckAt(st.CoupleProp, c) == 0) {
            zeroProp = offending = true;
        }
        // The couple's reference element; 0 or less means none. An element with equal end nodes
        // counts as not existing.
        const int ref = CheckAt(st.CoupleF1, c);
        if (ref > 0 && CheckAt(st.ElemNode1, ref) == CheckAt(st.ElemNode2, ref)) {
            missingRef = offending = true;
        }
        if (offending) {
            g_.DrawElement(2, c, 0);
            GroupCouple(c);
            g_.DrawCoupleLabels(std::int16_t(c), std::int16_t(c), 1, 1);
        }
    }
    // Put back ahead of the messages, so the sink is called with the view's own label kind in
    // place. The destructor then writes the same value once more.
    restore.kind = restore.saved;

    if (zeroGeom) {
        Write("** Elements are defined with zero Geom Prop Code");
    }
    if (zeroMat) {
        Write("** Elements are defined with zero Mat Prop Code");
    }
    if (thirdNode) {
        Write("** Element 3rd Node does not exist or incorrect");
    }
    if (offsetRef) {
        Write("** Element offset ref ele does not exist");
    }
    if (offsetBend) {
        Write("** Element offset defined on a bend element");
    }
    if (restraintRigid) {
        Write("** Restraint applied to rigid element start node");
    }
    if (zeroFlex) {
        Write("** Zero Pipe flexibility coefficients detected");
    }
    if (zeroProp) {
        Write("** Couples are defined with zero Prop Code");
    }
    if (missingRef) {
        Write("** Reference element for Couple does not exist");
    }
    Write("Element Property Assignment Check Completed");
    Write(" ");
}

// ---- options 1 to 5: geometry and connectivity ---------------------------------------

void ModelChecker::CheckZeroLength()
{
    // Also looks for bends without a radius, under the same heading. Both findings name the
    // element, and nothing is drawn or grouped.
    model::ModelStore& st = s_.store;
    Write("Element Zero Length Check");
    for (int e = 1; e <= st.ElementCount; ++e) {
        if (!IsLine(st, e)) {
            continue;
        }
        const int type = CheckAt(st.BeamType, e);
        // Beam types 2 and 3 are the bends, here as in CheckPropAssignment and CheckConnected.
        if ((type == 2 || type == 3) && CheckAt(st.ElemBendRadius, e) == 0) {
            Write("** E" + Signed(e) + " bend radius is zero");
        }
        // IsLine has shown that the two labels differ, so a zero length means two separate nodes
        // at one place.
        const int a = st.ElemNode1[e], b = st.ElemNode2[e];
        // Exact comparison of the stored coordinates: no tolerance.
        if (CheckAt(st.NodeX, a) == CheckAt(st.NodeX, b) && CheckAt(st.NodeY, a) == CheckAt(st.NodeY, b) &&
            CheckAt(st.NodeZ, a) == CheckAt(st.NodeZ, b)) {
            Write("** E" + Signed(e) + " has zero length");
        }
    }
    Write("Element Zero Length Check Completed");
    Write(" ");
}

// Adds up the six restraint codes over the whole model and reports each direction whose sum is 0.
// Two restraints with codes 1 1 1 0 0 0 and 0 0 1 0 0 0 give sums 1 1 2 0 0 0, hence three
// rotation lines. A model without restraints gets all six lines. The sums show whether a direction
// is restrained somewhere, not whether the model is stable.
void ModelChecker::CheckRestraints()
{
    static const char* const kLines[6] = {
        "** Not Restrained in X Direction", "** Not Restrained in Y Direction",
        "** Not Restrained in Z Direction", "** Not Restrained in X Rotation",
        "** Not Restrained in Y Rotation",  "** Not Restrained in Z Rotation"};
    model::ModelStore& st = s_.store;
    Write("Restraint Check");
    std::array<long, 6> sums{};
    for (int r = 1; r <= st.RestCount; ++r) {
        for (int d = 1; d <= 6; ++d) {
            sums[std::size_t(d - 1)] += CheckAt(st.RestCodes, d, r);
        }
    }
    for (std::size_t d = 0; d < 6; ++d) {
        if (sums[d] == 0) {
            Write(kLines[d]);
        }
    }
    Write("Restraint Check Completed");
    Write(" ");
}

// Three passes over line elements, FE elements and couples. Each compares every ordered pair, so
// both partners get their own line, and an item that matches two others is written twice. The time
// grows with the square of the count.
void ModelChecker::CheckCoincident()
{
    model::ModelStore& st = s_.store;
    Write("Coincident Element Check");
    const int count = st.ElementCount;
    // 1 = put into the group as one of a pair, so its partner is not.
    Marks marks(count);

    // Line elements, same direction and reversed. The end nodes are read
    // once, not for every pair.
    std::vector<std::pair<std::int16_t, std::int16_t>> ends(std::size_t(count) + 1);
    for (int e = 1; e <= count; ++e) {
        ends[std::size_t(e)] = {CheckAt(st.ElemNode1, e), CheckAt(st.ElemNode2, e)};
    }
    for (int i = 1; i <= count; ++i) {
        const auto [a, b] = ends[std::size_t(i)];
        // Passing over equal ends here covers the partner as well: with `a` and `b` different, an
        // element whose own ends are equal cannot match.
        if (a == b || CheckAt(st.ElemType, i) >= 30) {
            continue;
        }
        for (int j = 1; j <= count; ++j) {
            if (j == i) {
                continue;
            }
            const auto [c, d] = ends[std::size_t(j)];
            if (c == a && d == b) {
                g_.DrawElement(1, i, 0);
                GroupElement(i);
                Write("** E" + Plain(i) + " is coincident");
            }
            if (c == b && d == a) {
                g_.DrawElement(1, i, 0);
                // Of a reversed pair just one goes into the group. With E3 from 1 to 2 and E7 from
                // 2 to 1, E3 finds E7 unmarked, is grouped and marked; E7 then finds E3 marked and
                // stays out. Both are still drawn and written.
                if (marks[j] == 0 && groupNo_ > 0) {
                    GroupElement(i);
                    marks[i] = 1;
                }
                Write("** E" + Plain(i) + " is coincident");
            }
        }
    }

    // FE elements: coincident when the sums of their node coordinates agree
    // exactly. Each element's sums are formed once.
    struct Sums {
        int e;
        float x, y, z;
    };
    std::vector<Sums> fe;
    for (int e = 1; e <= count; ++e) {
        if (CheckAt(st.ElemType, e) <= 29) {
            continue;
        }
        // Coordinates are summed and not node labels compared, so two elements on separate nodes
        // at the same places, listed in the same order, are found as well.
        Sums sm{e, 0, 0, 0};
        const int n = CheckAt(st.ElemNodeCount, e);
        for (int k = 1; k <= n; ++k) {
            const int node = ListNode(st, k, e);
            sm.x = sm.x + CheckAt(st.NodeX, node);
            sm.y = sm.y + CheckAt(st.NodeY, node);
            sm.z = sm.z + CheckAt(st.NodeZ, node);
        }
        fe.push_back(sm);
    }
    for (const Sums& i : fe) {
        for (const Sums& j : fe) {
            if (j.e == i.e || i.x != j.x || i.y != j.y || i.z != j.z) {
                continue;
            }
            Write("** E" + Plain(i.e) + " is coincident");
            g_.DrawSolidElement(std::int16_t(j.e));
            // Here the partner is grouped and the current element marked. For E4 and E9, E4 puts
            // E9 into the group and marks itself, so E9 does not add E4. The line pass marks
            // families below 30, so none of its marks reach this one.
            if (marks[j.e] == 0 && groupNo_ > 0) {
                GroupElement(j.e);
                marks[i.e] = 1;
            }
        }
    }

    // Couples, reversed and same direction, both tests for every pair.
    const int couples = st.CoupleCount;
    std::vector<std::pair<std::int16_t, std::int16_t>> nodes(std::size_t(couples) + 1);
    for (int c = 1; c <= couples; ++c) {
        nodes[std::size_t(c)] = {CheckAt(st.CoupleNode1, c), CheckAt(st.CoupleNode2, c)};
    }
    // Draws, groups and reports one couple. No marks are used, so all members of a coincident set
    // end up in the group, unlike the reversed line elements above.
    auto flag = [this](int c) {
        g_.DrawElement(2, c, 0);
        GroupCouple(c);
        Write("** S" + Plain(c) + " is coincident");
    };
    for (int i = 1; i <= couples; ++i) {
        const auto [a, b] = nodes[std::size_t(i)];
        if (a <= 0) {
            continue;
        }
        for (int j = 1; j <= couples; ++j) {
            if (j == i) {
                continue;
            }
            const auto [c, d] = nodes[std::size_t(j)];
            if (d == a && c == b) {
                flag(i);
            }
            if (d == b && c == a) {
                flag(i);
            }
        }
    }
    Write("Coincident Element Check Completed");
    Write(" ");
}

void ModelChecker::CheckConnected()
{
    // Spreads out from one node over the items that share nodes, then draws and groups the nodes
    // of items that were not reached. The heading is written after the search, so a search that
    // fails leaves no lines behind.
    model::ModelStore& st = s_.store;
    const int nodeCount = st.NodeCount;
    // Declared outside the try block because the second half, after the search, reads it.
    std::vector<std::uint8_t> reached;
    try {
        // The items and their nodes: elements (end nodes, or the node list),
        // then couples. A node label beyond the node table ends the check
        // without a word.
        std::vector<int> itemStart{0}, itemNodes, bendThird;
        auto node = [&](int n) {
            if (n < 1 || n > nodeCount) {
                throw DataError();
            }
            itemNodes.push_back(n);
        };
        for (int e = 1; e <= st.ElementCount; ++e) {
            int third = 0;
            if (IsLine(st, e)) {
                node(st.ElemNode1[e]);
                node(st.ElemNode2[e]);
                const int type = CheckAt(st.BeamType, e);
                if (type == 2 || type == 3) {
                    third = CheckAt(st.ElemNode3, e);
                }
            } else if (CheckAt(st.ElemType, e) > 29) {
                const int n = CheckAt(st.ElemNodeCount, e);
                for (int k = 1; k <= n; ++k) {
                    node(ListNode(st, k, e));
                }
            } else {
                continue;
            }
            itemStart.push_back(int(itemNodes.size()));
            bendThird.push_back(third);
        }
        for (int c = 1; c <= st.CoupleCount; ++c) {
            if (CheckAt(st.CoupleNode1, c) > 0) {
                node(st.CoupleNode1[c]);
                const int other = CheckAt(st.CoupleNode2, c);
                // A couple without a second node stands on its first alone. Entering that node
                // twice keeps it an ordinary item of two entries.
                node(other != 0 ? other : st.CoupleNode1[c]);
                itemStart.push_back(int(itemNodes.size()));
                bendThird.push_back(0);
            }
        }

        // The items at each node.
        const std::size_t items = bendThird.size();
        // Counting by node: the count of node n is first put at n + 1, and the running sum then
        // turns the counts into start positions. Nodes 1 2 2 3 give 0 0 1 3 4, so the items of
        // node 2 are at positions 1 and 2. The two extra slots are for node 0 and for the end of
        // the last node.
        std::vector<int> atStart(std::size_t(nodeCount) + 2, 0), atItems(itemNodes.size());
        for (int n : itemNodes) {
            ++atStart[std::size_t(n) + 1];
        }
        for (std::size_t n = 1; n < atStart.size(); ++n) {
            atStart[n] += atStart[n - 1];
        }
        {
            // A copy of the start positions that moves on as items are filed; atStart itself must
            // stay unchanged for the search.
            std::vector<int> fill(atStart.begin(), atStart.end() - 1);
            for (std::size_t it = 0; it < items; ++it) {
                for (int k = itemStart[it]; k < itemStart[it + 1]; ++k) {
                    atItems[std::size_t(fill[std::size_t(itemNodes[std::size_t(k)])]++)] = int(it);
                }
            }
        }

        // Breadth first from the lowest node in use.
        reached.assign(std::size_t(nodeCount) + 1, 0);
        std::vector<std::uint8_t> itemDone(items, 0);
        std::vector<int> queue;
        // The condition on the queue ends the loop after the first node found. A model without
        // items leaves the queue empty, and as there is then nothing to test either, it passes as
        // connected.
        for (int n = 1; n <= nodeCount && queue.empty(); ++n) {
            if (atStart[std::size_t(n) + 1] > atStart[std::size_t(n)]) {
                reached[std::size_t(n)] = 1;
                queue.push_back(n);
            }
        }
        // Walks by index because push_back may move the queue's storage while it is being read.
        // Marking a node when it is queued, and an item when it is opened, lets each be handled
        // once, so closed loops in the model come to an end.
        for (std::size_t q = 0; q < queue.size(); ++q) {
            const int n = queue[q];
            for (int a = atStart[std::size_t(n)]; a < atStart[std::size_t(n) + 1]; ++a) {
                const auto it = std::size_t(atItems[std::size_t(a)]);
                if (itemDone[it] != 0) {
                    continue;
                }
                itemDone[it] = 1;
                for (int k = itemStart[it]; k < itemStart[it + 1]; ++k) {
                    const int m = itemNodes[std::size_t(k)];
                    if (reached[std::size_t(m)] == 0) {
                        reached[std::size_t(m)] = 1;
                        queue.push_back(m);
                    }
                }
                // The third node of a bend is placed with the bend.
                const int third = bendThird[it];
                // The third node did not go through the `node` test, so its range is checked here;
                // a bend with 0 or a label past the table simply marks nothing.
                if (third >= 1 && third <= nodeCount) {
                    reached[std::size_t(third)] = 1;
                }
            }
        }
    } catch (const std::exception&) {
        return;
    }

    Write("Connected Model Check");
    bool noted = false;
    // The labels passed in went through `node` during the collection, so they are valid indices
    // into `reached`. A node shared by several unreached items is drawn for each of them but
    // grouped once.
    auto test = [&](int n) {
        if (reached[std::size_t(n)] == 0) {
            g_.DrawNode(std::int16_t(n));
            GroupNode(n);
            noted = true;
        }
    };
    for (int e = 1; e <= st.ElementCount; ++e) {
        if (IsLine(st, e)) {
            test(st.ElemNode1[e]);
            test(st.ElemNode2[e]);
        } else if (st.ElemType[e] > 29) {
            for (int k = 1; k <= st.ElemNodeCount[e]; ++k) {
                test(ListNode(st, k, e));
            }
        }
    }
    for (int c = 1; c <= st.CoupleCount; ++c) {
        if (st.CoupleNode1[c] > 0) {
            test(st.CoupleNode1[c]);
            test(st.CoupleNode2[c] != 0 ? st.CoupleNode2[c] : st.CoupleNode1[c]);
        }
    }
    if (noted) {
        Write("** Model is not completly connected");
    }
    Write("Connected Model Check Completed");
    Write(" ");
}

void ModelChecker::FreeEdgeSwitch()
{
    // As the free-edge tool button: off with a redraw, or on.
    std::int16_t& freeEdges = g_.results.FreeEdgeCheck;
    // A switch and no check: it writes no finding and groups nothing, and what it does depends on
    // the flag's value on entry.
    if (freeEdges != 0) {
        freeEdges = 0;
        s_.ViewCommand(0);
    } else {
        s_.window.SetWaitCursor(true);
        g_.DrawSolidFreeEdges();
        s_.window.SetWaitCursor(false);
    }
}

// ---- option 6: node numbering of FE elements -------------------------------------------

namespace {

// The polar angle of (x, y) from the local x axis, counter-clockwise, with
// the check's own constants for pi and two pi.
float PolarAngle(float lx, float ly)
{
    // The result runs from 0 up to T and is meant for comparing angles with each other. The point
    // (0, -1) gives 6.28318 - 1.57079 = 4.71239, and (-1, 1) gives 3.14158 - 0.7854 = 2.35618.
    constexpr double P = 3.14158;
    constexpr double T = 6.28318;
    const double x = lx, y = ly;
    // Points on the y axis are settled first, as the quotient below would divide by 0. The origin
    // also lands here and gets P / 2.
    if (x == 0) {
        return float(y < 0 ? T - P / 2 : P / 2);
    }
    const double a = std::atan(std::fabs(y / x));
    if (x > 0) {
        return float(y < 0 ? T - a : a);
    }
    // For the left half plane the acute angle is taken off P above the axis and added to P below
    // it: (-1, -1) gives 0.7854 + 3.14158 = 3.92698.
    return float(y >= 0 ? P - a : a + P);
}

}  // namespace

void ModelChecker::CheckSolidNumbering()
{
    model::ModelStore& st = s_.store;
    Write("Solid Element Connectivity Check");
    // Holds the code of the last offending element, and the closing message carries that one
    // alone. If E4 fails with 2 and E9 with 7, the line ends in 7, while both are drawn and
    // grouped.
    int lastCode = 0;
    // Local coordinates of node positions 2..10, kept from element to element.
    float L[4][11] = {};
    for (int i = 1; i <= st.ElementCount; ++i) {
        const int family = CheckAt(st.ElemType, i);
        if (family < 30) {
            continue;
        }
        // One code per element: a later test overwrites an earlier one, so the order of the tests
        // below decides which is kept.
        int code = 0;
        const int n = CheckAt(st.ElemNodeCount, i);
        // The tests for family 70 read positions up to 8 and those for family 71 position 4.
        // Refusing shorter lists keeps them from reading coordinates left by an earlier element.
        // The axes are then not formed at all.
        const bool misfit = (family == 70 && n < 8) || (family == 71 && n < 4);
        const model::AxesStatus status =
            misfit ? model::AxesStatus::Coincident : model::FEElementAxes(st, axes_, std::int16_t(i), 0);
        if (misfit || status != model::AxesStatus::Ok) {
            // Axes that cannot be formed, or too few nodes for the family.
            code = 9;
        } else {
            const model::AxisMat& m = axes_.AxisMatrix;
            const int p = ListNode(st, 1, i);
            for (int k = 2; k <= n; ++k) {
                const int q = ListNode(st, k, i);
                // The offset from the element's first node, with slot 0 unused to match the
                // 1-based matrix. Multiplying by the axis rows turns it into local coordinates, so
                // node 1 is the local origin and needs no entry in L.
                const float d[4] = {0, CheckAt(st.NodeX, q) - CheckAt(st.NodeX, p),
                                    CheckAt(st.NodeY, q) - CheckAt(st.NodeY, p),
                                    CheckAt(st.NodeZ, q) - CheckAt(st.NodeZ, p)};
                for (int r = 1; r <= 3; ++r) {
                    float sum = 0;
                    for (int c = 1; c <= 3; ++c) {
                        sum = sum + m(r, c) * d[c];
                    }
                    L[r][k] = sum;
                }
            }
            // m(3, 3) is the share of global Z in the local z axis. For families 30 to 40 it must
            // be exactly 1, so the element has to face along positive Z; numbering it the other
            // way round turns the axis over.
            if (family < 41 && m(3, 3) != 1) {
                code = 1;
            }
            auto angle = [&](int k) { return PolarAngle(L[1][k], L[2][k]); };
            // Seen from node 1, node 4 must not come before node 3 counter-clockwise. A unit
            // square numbered (0,0) (1,0) (1,1) (0,1) gives 0.785 and 1.571 and passes; with the
            // last two swapped it gets code 2.
            if (n == 4 && family != 71 && angle(3) > angle(4)) {
                code = 2;
            }
            if (family == 70 && angle(3) > angle(4)) {
                code = 2;
            }
            // Lists of eight nodes below family 70 are compared at positions 5 and 7 in place of 3
            // and 4.
            if (n == 8 && family < 70 && angle(5) > angle(7)) {
                code = 2;
            }
            // Nodes 5 to 8 may not lie below the local plane through node 1, so the second face
            // must be on the positive side. Family 71 has the same rule for its node 4.
            if (family == 70) {
                for (int k = 5; k <= 8; ++k) {
                    if (L[3][k] < 0) {
                        code = 5;
                    }
                }
            }
            if (family == 71 && L[3][4] < 0) {
                code = 5;
            }
        }
        // Looks at each pair of positions once for a repeated entry. It also runs when the axes
        // could not be formed, and its 7 then replaces the 9, naming the likelier cause.
        for (int a = 1; a <= n - 1; ++a) {
            for (int b = n; b >= a + 1; --b) {
                if (CheckAt(st.ElemNodes, a, i) == CheckAt(st.ElemNodes, b, i)) {
                    code = 7;
                }
            }
        }
        if (code >= 1) {
            lastCode = code;
            g_.DrawSolidElement(std::int16_t(i));
            GroupElement(i);
        }
    }
    if (lastCode > 0) {
        Write("** Some Elements have incorrect node numbering-Chk" + Signed(lastCode));
    }
    Write("Solid Element Connectivity Completed");
    Write(" ");
}

// ---- the driver -----------------------------------------------------------------------

bool RunModelChecks(shell::Session& s, draw::Graphics& g, const CheckRun& run, const FindingSink& sink)
{
    // One checker for the whole run, so the record of journalled items and the open undo step
    // carry over from check to check.
    ModelChecker c(s, g, run.CheckGroupNo, sink);
    try {
        for (int index = 0; index < kCheckOptionCount; ++index) {
            // An option is on at exactly 1; any other value leaves its check out.
            if (run.CheckOptions[std::size_t(index)] != 1) {
                continue;
            }
            switch (index) {
                case 0:
                    c.CheckGeomProps();
                    c.CheckMatProps();
                    c.CheckCoupleProps();
                    c.CheckPropAssignment();
                    break;
                case 1:
                    c.CheckZeroLength();
                    break;
                case 2:
                    c.CheckRestraints();
                    break;
                case 3:
                    c.CheckCoincident();
                    break;
                case 4:
                    c.CheckConnected();
                    break;
                case 5:
                    c.FreeEdgeSwitch();
                    break;
                default:
                    c.CheckSolidNumbering();
                    break;
            }
        }
    } catch (const std::exception&) {
        // Stops at the first failure: later options are not run, while lines already written and
        // group changes already made stay. The false result tells the caller that the findings are
        // incomplete.
        s.prompter.Message(kCheckDataError, shell::kProduct);
        return false;
    }
    return true;
}

}  // namespace edit
