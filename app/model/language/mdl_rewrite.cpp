/*
 * Turns lines of a definition text into records that carry the model's present values.
 * RewriteMdlLine takes only the keyword and label from a line and hands the label to the routine
 * for that kind of item, which writes the record from the store behind the output. The store must
 * therefore hold the model before the first line is passed. Labels that name no stored item write
 * nothing. What has been written is noted in the store itself, so a pass over a text changes the
 * store as well as the output.
 */
#include "app/model/language/mdl_rewrite.h"

#include <cmath>

#include "app/model/language/mdl_writer.h"
#include "app/model/store/model_store.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/load_case_lines.h"
#include "common/text.h"

namespace model {

namespace {

// An index outside the mark table is passed over silently; the record is written all the same.
void SetMark(common::Array1<std::int16_t>& marks, int i)
{
    if (marks.InRange(i)) {
        marks[i] = 1;
    }
}

}  // namespace

// The label counts only when a second comma closes it: "N,12,0" gives "N" and 12, while "N,12"
// gives "N" and 0. Without a comma the keyword stays empty too. Label 0 is refused by each routine
// that takes one.
void SplitMdlKeyAndLabel(std::string_view line, std::string& keyword, std::int32_t& label)
{
    keyword.clear();
    label = 0;
    const std::size_t first = line.find(',');
    if (first == std::string_view::npos) {
        return;
    }
    keyword = std::string(line.substr(0, first));
    const std::size_t second = line.find(',', first + 1);
    if (second == std::string_view::npos) {
        return;
    }
    try {
        // The label as the interpreter read it: a field that is no number or
        // holds a fraction names no item.
        const std::string_view text = line.substr(first + 1, second - first - 1);
        const auto v = common::ReadNumberField(text);
        label = v && common::FractionRefusal(1, text, *v).empty() ? common::CInt(*v) : 0;
    } catch (const common::OverflowError&) {
        // A label beyond the 16-bit range names no item.
        label = 0;
    }
}

// The range test comes first, so NodeDefined is never indexed with a label beyond the node count.
void RewriteMdlNode(MdlOutput& out, std::int32_t n)
{
    ModelStore& s = out.store;
    if (n < 1 || n > s.NodeCount || s.NodeDefined[n] == 0) {
        return;
    }
    out.Line(MdlNodeRecord(s, n));
    SetMark(s.NodeMark, n);
}

// Writes every restraint entry of the node at its first REST line. Labels below 1 must be refused:
// -5 would match the entries of node 5 already written and turn their sign back.
void RewriteMdlRestraint(MdlOutput& out, std::int32_t n)
{
    ModelStore& s = out.store;
    if (n < 1) {
        return;
    }
    for (int i = 1; i <= s.RestCount; ++i) {
        if (s.RestNode[i] == n) {
            out.Line(MdlRestraintRecord(s, i));
            // The negative node number is the mark here: a later REST line for the same node finds
            // no match.
            s.RestNode[i] = std::int16_t(-s.RestNode[i]);
        }
    }
}

// Serves both E and S lines, since the stored element decides the record and not the keyword.
// Different end nodes give a line record, type 30 or above a list record; an element meeting both
// gets both, and one meeting neither is not marked.
void RewriteMdlElement(MdlOutput& out, std::int32_t e)
{
    ModelStore& s = out.store;
    if (e < 1 || e > s.ElementCount) {
        return;
    }
    const bool line = s.ElemNode1[e] != s.ElemNode2[e];
    const bool list = s.ElemType[e] >= 30;
    if (line) {
        out.Line(MdlElementRecord(s, e));
    }
    if (list) {
        out.Line(MdlListElementRecord(s, e, true));
    }
    if (line || list) {
        SetMark(s.ElemMark, e);
    }
}

// A couple whose first node is below 1 counts as absent.
void RewriteMdlCouple(MdlOutput& out, std::int32_t c)
{
    ModelStore& s = out.store;
    if (c < 1 || c > s.CoupleCount || s.CoupleNode1[c] < 1) {
        return;
    }
    out.Line(MdlCoupleRecord(s, c));
    SetMark(s.CoupleMark, c);
}

void RewriteMdlOffsets(MdlOutput& out, std::int32_t e)
{
    ModelStore& s = out.store;
    if (e < 1 || e > s.ElementCount || s.ElemOffsetCode[e] < 1) {
        return;
    }
    WriteMdlOffsets(out, e);
    SetMark(s.OffsetMark, e);
}

// Needs a line element, one with two different end nodes, as well as its parameter flag.
void RewriteMdlPipeParams(MdlOutput& out, std::int32_t e)
{
    ModelStore& s = out.store;
    if (e < 1 || e > s.ElementCount || s.ElemNode1[e] == s.ElemNode2[e] || s.ElemHasPipeParams[e] < 1) {
        return;
    }
    WriteMdlPipeParams(out, e);
    SetMark(s.PipeParamMark, e);
}

// GTAB1 to GTAB5 lines of one code all lead here. The first calls the writer and sets the mark,
// and the mark turns the others away.
void RewriteMdlGeomCode(MdlOutput& out, std::int32_t g)
{
    ModelStore& s = out.store;
    if (g < 1 || g > s.GeomCount || (s.GeomMark.InRange(g) && s.GeomMark[g] == 1)) {
        return;
    }
    // The rewrite's own user-section rule takes only a designation of
    // exactly 0; a negative one written earlier is kept.
    if (s.GeomDesig[g] == 0 && s.GeomOD[g] == 0) {
        s.GeomKind[g] = "USD";
        // The designation becomes the negated code, so code 7 gets -7. This is done before the
        // writer runs, so that it works from the changed values.
        s.GeomDesig[g] = std::int32_t(-g);
    }
    WriteMdlGeomCode(out, g, true);
    SetMark(s.GeomMark, g);
}

void RewriteMdlMaterial(MdlOutput& out, std::int32_t m)
{
    ModelStore& s = out.store;
    if (m < 1 || m > s.MatCount) {
        return;
    }
    WriteMdlMaterial(out, m);
    SetMark(s.MatMark, m);
}

void RewriteMdlCoupleProp(MdlOutput& out, std::int32_t p)
{
    ModelStore& s = out.store;
    if (p < 1 || p > s.CouplePropCount) {
        return;
    }
    out.Line(MdlCouplePropRecord(s, p));
    SetMark(s.CouplePropMark, p);
}

void RewriteMdlIntConst(MdlOutput& out, std::int32_t k)
{
    ModelStore& s = out.store;
    if (k < 1 || k > s.IntConstCount) {
        return;
    }
    out.Line(MdlIntConstRecord(s, k));
    SetMark(s.IntConstMark, k);
}

void RewriteMdlRealConst(MdlOutput& out, std::int32_t k)
{
    ModelStore& s = out.store;
    if (k < 1 || k > s.RealConstCount) {
        return;
    }
    out.Line(MdlRealConstRecord(s, k));
    SetMark(s.RealConstMark, k);
}

// The line is changed in place, so the caller gets it back in upper case. A keyword not listed
// below writes nothing.
void RewriteMdlLine(MdlOutput& out, std::string& line)
{
    line = common::BlankEmptyFields(common::UCase(line));
    std::string keyword;
    std::int32_t label = 0;
    SplitMdlKeyAndLabel(line, keyword, label);
    // Comments are the one kind copied from the line's text, as the store is not asked for them.
    if (keyword == "COM") {
        out.Line(line);
    } else if (keyword == "N") {
        RewriteMdlNode(out, label);
    } else if (keyword == "REST") {
        RewriteMdlRestraint(out, label);
    } else if (keyword == "E" || keyword == "S") {
        RewriteMdlElement(out, label);
    } else if (keyword == "SC") {
        RewriteMdlCouple(out, label);
    } else if (keyword == "EOF") {
        RewriteMdlOffsets(out, label);
    } else if (keyword == "PPARAM") {
        RewriteMdlPipeParams(out, label);
    } else if (keyword == "GTAB1" || keyword == "GTAB2" || keyword == "GTAB3" || keyword == "GTAB4" ||
               keyword == "GTAB5") {
        RewriteMdlGeomCode(out, label);
    } else if (keyword == "MTAB") {
        RewriteMdlMaterial(out, label);
    } else if (keyword == "STAB") {
        RewriteMdlCoupleProp(out, label);
    } else if (keyword == "IC") {
        RewriteMdlIntConst(out, label);
    } else if (keyword == "RC") {
        RewriteMdlRealConst(out, label);
    }
}

}  // namespace model
