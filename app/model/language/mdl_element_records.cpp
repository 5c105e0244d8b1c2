// Element, couple, offset and pipe parameter records of the model definition
// language: E, EN, ENR, S, SC, EDEL, SCDEL, EMOD, SCMOD, EOF, PDATA, PPARAM.
//
// A field that an E, S or SC line leaves out takes the active default of the
// interpreter, and what an E or S line stores becomes the new default, so a
// file can give section, material and orientation once and then list
// elements by their nodes. Each handler works out and checks every value
// before it changes the store.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/model/language/mdl_interpreter.h"
#include "app/model/language/mdl_record_checks.h"
#include "app/model/language/mdl_records.h"
#include "app/model/store/element_constant_set.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/element_types.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/line_release_codes.h"
#include "app/model/store/model_store.h"
#include "app/model/store/pipe_params.h"

namespace model {

using mdlcheck::NeedCode;
using mdlcheck::NeedConstantSet;
using mdlcheck::NeedDefinedForEntry;
using mdlcheck::NeedNodeRef;
using mdlcheck::NeedRefElem;
using mdlcheck::NeedReleaseCodes;

namespace {

// Element types of elements with a node list, and their longest node list.
constexpr std::int16_t kFirstListType = 30;
constexpr std::int16_t kLastListType = 71;
constexpr int kMaxElementListNodes = 10;

// A typed line, or a line of a text read into the model in hand, names what
// the model holds: a node that is not there would be made at the origin, a
// code beyond those defined an empty property record. Each gives the reason
// to refuse the line, or an empty text.
std::string MissingNode(const ModelStore& s, std::int32_t n)
{
    if (n >= 1 && (!s.NodeDefined.InRange(n) || s.NodeDefined[n] == 0)) {
        return "node " + std::to_string(n) + " does not exist";
    }
    return {};
}

std::string UndefinedCode(std::int32_t code, std::int32_t count, const char* what)
{
    if (code > count) {
        return std::string(what) + " " + std::to_string(code) + " is not defined: the model has " +
               (count < 1 ? std::string("none") : "codes 1 to " + std::to_string(count));
    }
    return {};
}

bool EntryChecked(const MdlInterpreter& in)
{
    return in.TypedEntry || in.TextEntry;
}

bool Merging(const MdlInterpreter& in)
{
    return in.MergeMode == 1;
}

// The label of a new element or couple from field 1. A written label of 1 or
// more takes the paste's merge offset; a label below 1 (or none) takes the
// next free one, counter + 1. The counter already counts what the paste has
// added so far, so the offset is not added to a free label a second time.
std::int32_t NewLabel(const MdlInterpreter& in, std::int16_t counter, std::int16_t mergeOffset)
{
    const std::int32_t written = in.LabelField(1);
    if (written < 1) {
        return std::int32_t(counter) + 1;
    }
    return Merging(in) ? in.AddOffset(std::int16_t(written), mergeOffset) : written;
}

// A typed label below 0 is a slip, never the next free label (0 is).
void NeedTypedLabel(const MdlInterpreter& in)
{
    if (EntryChecked(in) && in.Given(1) && in.Field(1) < 0) {
        in.Fail("label " + in.WrittenFieldText(1) + " is below 0");
    }
}

std::int16_t NewElementLabel(const MdlInterpreter& in)
{
    const std::int32_t e = NewLabel(in, in.store.ElementCount, in.MergeElemOffset);
    in.NeedNewElem(e);
    return std::int16_t(e);
}

// Adds a merge offset to a label or code that is above 0; 0 (none) and the
// negative geometric code of a rigid link keep their meaning.
std::int32_t OffsetWhenAbove0(const MdlInterpreter& in, std::int32_t v, std::int16_t offset)
{
    return v > 0 ? in.AddOffset(std::int16_t(v), offset) : v;
}

std::int32_t MergedNode(const MdlInterpreter& in, std::int32_t node)
{
    if (node < -32768 || node > 32767) {
        in.Fail("node " + std::to_string(node) + " is outside the node table");
    }
    return in.AddOffset(std::int16_t(node), in.MergeNodeOffset);
}

// The selection of EDEL, SCDEL, EMOD and SCMOD: labels first, first + step,
// ... up to last; or, with first below 1, every item 1..counter of group
// -first. A range that reaches beyond the item arrays is refused.
std::vector<std::int16_t> SelectedLabels(const MdlInterpreter& in, bool couples)
{
    const ModelStore& s = in.store;
    // A pasted line acts on the items of the paste: its labels take the
    // paste's offset, and a group takes only the pasted items in it.
    const std::int16_t offset =
        Merging(in) ? (couples ? in.MergeCoupleOffset : in.MergeElemOffset) : std::int16_t(0);
    std::int32_t first = in.Whole(1);
    std::int32_t last = in.Whole(2);
    if (last < 1) {
        last = first;
    }
    if (first >= 1) {
        first = in.AddOffset(std::int16_t(first), offset);
        last = in.AddOffset(std::int16_t(last), offset);
    }
    std::int32_t step = in.Whole(3);
    if (step < 1) {
        step = 1;
    }

    std::vector<std::int16_t> labels;
    if (first >= 1) {
        if (last >= first) {
            if (couples) {
                in.NeedNewCouple(last);
            } else {
                in.NeedNewElem(last);
            }
        }
        for (std::int32_t i = first; i <= last; i += step) {
            labels.push_back(std::int16_t(i));
        }
        return labels;
    }

    const std::int32_t group = -first;
    const auto& groups = couples ? s.CoupleGroup : s.ElemGroup;
    const int count = couples ? s.CoupleCount : s.ElementCount;
    for (int i = offset + 1; i <= count && groups.InRange(i); ++i) {
        if (groups[i] == group) {
            labels.push_back(std::int16_t(i));
        }
    }
    return labels;
}

// A line element's type that the element library forms, or the record is refused.
void NeedLineType(const MdlInterpreter& in, std::int16_t type)
{
    if (!KnownLineType(type)) {
        in.Fail("element type " + std::to_string(type) + " is no line element type: give 0 to " +
                std::to_string(kLastLineType));
    }
}

// One attribute of an element as EMOD sets it: 1 geometric code, 2 material,
// 3 line element type, 4 CO value.
void SetElemAttribute(ModelStore& s, std::int16_t e, int attribute, std::int16_t value)
{
    switch (attribute) {
        case 1:
            s.ElemGeom[e] = value;
            break;
        case 2:
            s.ElemMat[e] = value;
            break;
        case 3:
            s.BeamType[e] = value;
            break;
        case 4:
            s.ElemCon[e] = value;
            break;
        default:
            break;
    }
}

// One attribute of a couple as SCMOD sets it: 1 property code, 2 reference
// element, 3 coordinate system. A couple is oriented either by a reference
// element or by a system, so setting one clears the other.
void SetCoupleAttribute(ModelStore& s, std::int16_t c, int attribute, std::int16_t value)
{
    switch (attribute) {
        case 1:
            s.CoupleProp[c] = value;
            break;
        case 2:
            s.CoupleF1[c] = value;
            s.CoupleF2[c] = 0;
            break;
        case 3:
            s.CoupleF2[c] = value;
            s.CoupleF1[c] = 0;
            break;
        default:
            break;
    }
}

// The pipe parameter record of PDATA and PPARAM from fields 1 to 8; `endIsNode`
// converts field 3 from a node of the element to its end code.
void PipeParamLine(MdlInterpreter& in, bool endIsNode)
{
    ModelStore& s = in.store;
    const std::int32_t written = in.Whole(1);
    if (written < 1) {
        in.Fail("no element is given");
    }
    const std::int32_t e = Merging(in) ? in.AddOffset(std::int16_t(written), in.MergeElemOffset) : written;
    in.NeedNewElem(e);

    PipeParamRecord r;
    r.Type = in.Given(2) ? in.Whole(2) : std::int16_t(0);
    r.End = in.Given(3) ? in.Whole(3) : std::int16_t(0);
    r.KFlex = in.Given(4) ? in.Field(4) : 1.0f;
    r.SifIn = in.Given(5) ? in.Field(5) : 1.0f;
    r.SifOut = in.Given(6) ? in.Field(6) : 1.0f;
    r.BendRadius = in.Given(7) ? in.Field(7) : 0.0f;
    r.MitreAngle = in.Given(8) ? in.Field(8) : 0.0f;
    if (endIsNode) {
        // The fitting lies at the end the node names; node 0 means both ends.
        if (r.End == s.ElemNode1[e]) {
            r.End = 1;
        } else if (r.End == s.ElemNode2[e]) {
            r.End = 2;
        } else if (r.End == 0) {
            r.End = 3;
        }
    }

    WritePipeParams(s.PipeParamFile, e, r);
    s.PipeParams = r;
    s.ElemHasPipeParams[e] = r.Type;
}

}  // namespace

void mdlcheck::NeedDefinedForEntry(MdlInterpreter& in, std::function<std::string()> reason)
{
    if (!EntryChecked(in)) {
        return;
    }
    if (in.TypedEntry) {
        if (const std::string why = reason(); !why.empty()) {
            in.Fail(why);
        }
        return;
    }
    in.CheckAtTextEnd(std::move(reason));
}

void mdlcheck::NeedConstantSet(MdlInterpreter& in, std::int16_t con)
{
    const ModelStore& s = in.store;
    NeedDefinedForEntry(in, [&s, con] { return ElementConstantSetMisfit(s, 0, con); });
}

void CmdE(MdlInterpreter& in)
{
    ModelStore& s = in.store;
    InputState& a = s.input;

    const std::int16_t e = NewElementLabel(in);
    std::int32_t node1 = in.LabelField(2);
    if (node1 < 1) {
        node1 = in.CurNode;
    }
    std::int32_t node2 = in.LabelField(3);
    if (node2 < 1) {
        node2 = std::int32_t(in.CurNode) + 1;
    }
    const std::int16_t node3 = in.Given(4) ? in.LabelField(4) : a.ActN3;
    const float rot = in.Given(5) ? in.Field(5) : a.ActRot;
    std::int16_t geom = in.Given(6) ? in.LabelField(6) : std::int16_t(0);
    if (geom == 0) {
        geom = a.ActGeom;
    }
    std::int16_t mat = in.LabelField(7);
    if (mat < 1) {
        mat = a.ActMat;
    }
    std::int16_t relZ = in.Whole(8);
    if (relZ < 0) {
        relZ = a.ActRelZ;
    }
    std::int16_t relY = in.Whole(9);
    if (relY < 0) {
        relY = a.ActRelY;
    }
    std::int16_t type = in.Whole(11);
    if (type < 0) {
        type = a.ActType;
    }
    NeedLineType(in, type);
    NeedReleaseCodes(in, e, type, geom, relZ, relY);
    std::int16_t con = in.Whole(12);
    if (con < 0) {
        con = a.ActCon;
    }
    const float bendRadius = in.Field(13) < 0 ? a.ActF13 : in.Field(13);
    const std::int16_t taper = in.Given(10) ? in.Whole(10) : std::int16_t(0);

    // A pasted element is shifted onto the labels and codes of the paste;
    // the current node and the defaults keep the buffer's own numbers.
    std::int32_t n1 = node1, n2 = node2, n3 = node3, g = geom, t = taper, m = mat;
    if (Merging(in)) {
        n1 = MergedNode(in, node1);
        n2 = MergedNode(in, node2);
        n3 = OffsetWhenAbove0(in, n3, in.MergeNodeOffset);
        g = OffsetWhenAbove0(in, g, in.MergeGeomOffset);
        t = OffsetWhenAbove0(in, t, in.MergeGeomOffset);
        m = in.AddOffset(mat, in.MergeMatOffset);
    }
    NeedNodeRef(in, n1, "first node");
    NeedNodeRef(in, n2, "second node");
    NeedNodeRef(in, n3, "third node");
    NeedNodeRef(in, node2, "second node");
    // The nodes and codes the line names, checked at once for a typed line
    // and once the text has been read for a line of a text. Only the codes
    // the line writes: the active ones are the model's.
    std::vector<std::function<std::string()>> named;
    if (EntryChecked(in)) {
        NeedTypedLabel(in);
        for (const std::int32_t n : {n1, n2, n3}) {
            named.emplace_back([&s, n] { return MissingNode(s, n); });
        }
        if (in.Given(6)) {
            named.emplace_back([&s, g] { return UndefinedCode(g, s.GeomCount, "geometric code"); });
        }
        if (in.Given(10)) {
            named.emplace_back([&s, t] { return UndefinedCode(t < 0 ? -t : t, s.GeomCount, "taper code"); });
        }
        if (in.Given(7) && in.Field(7) >= 1) {
            named.emplace_back([&s, m] { return UndefinedCode(m, s.MatCount, "material code"); });
        }
        // The CO value taken when the line gives none is the default ACTCON
        // set: it names a set as a written one does.
        if (con >= 1) {
            named.emplace_back([&s, con] { return model::ElementConstantSetMisfit(s, 0, con); });
        }
    }
    if (in.TypedEntry) {
        for (const auto& reason : named) {
            if (const std::string why = reason(); !why.empty()) {
                in.Fail(why);
            }
        }
        named.clear();
    }
    NeedCode(in, g, -1, "geometric code");
    NeedCode(in, t < 0 ? -t : t, 0, "taper code");
    NeedCode(in, m, 0, "material code");
    NeedCode(in, con, 0, "CO value");
    if (!named.empty()) {
        // One check for the line: the first of its causes is named.
        in.CheckAtTextEnd([named = std::move(named)] {
            for (const auto& reason : named) {
                if (std::string why = reason(); !why.empty()) {
                    return why;
                }
            }
            return std::string();
        });
    }

    // Another element standing on the label goes first, as a deletion
    // takes it: nothing of it stays for the new one.
    in.TakeReplaced(LabelKind::Element, e, ElementPrintOf(0, n1, n2), false);
    s.ElemNode1[e] = std::int16_t(n1);
    s.ElemNode2[e] = std::int16_t(n2);
    s.ElemCleared[e] = 0;
    s.ElemNode3[e] = std::int16_t(n3);
    s.ElemRot[e] = rot;
    s.ElemGeom[e] = std::int16_t(g);
    s.ElemMat[e] = std::int16_t(m);
    s.ElemRelZ[e] = relZ;
    s.ElemRelY[e] = relY;
    s.ElemTaper[e] = std::int16_t(t);
    s.BeamType[e] = type;
    s.ElemCon[e] = con;
    s.ElemBendRadius[e] = bendRadius;
    s.ElemType[e] = 0;
    s.ElemVisible[e] = 1;
    s.ElemGroup[e] = in.ActEGroup;

    in.CurNode = std::int16_t(node2);
    a.ActN3 = node3;
    a.ActRot = rot;
    a.ActGeom = geom;
    a.ActMat = mat;
    a.ActRelZ = relZ;
    a.ActRelY = relY;
    a.ActType = type;
    a.ActCon = con;
    a.ActF13 = bendRadius;
    in.RaiseElemCount(e);
}

void CmdEN(MdlInterpreter& in, int mode)
{
    ModelStore& s = in.store;
    InputState& a = s.input;

    std::int32_t e = in.Whole(1);
    if (e < 1) {
        e = std::int32_t(s.ElementCount) + 1;
    }
    in.NeedNewElem(e);
    std::int32_t node = in.Whole(5);
    if (node < 1) {
        node = std::int32_t(s.NodeCount) + 1;
    }
    in.NeedNewNode(node);
    NeedNodeRef(in, in.CurNode, "current node");
    NeedNodeRef(in, a.ActN3, "third node");
    NeedCode(in, a.ActGeom, -1, "geometric code");
    NeedCode(in, a.ActMat, 0, "material code");
    NeedReleaseCodes(in, e, s.BeamType[e], a.ActGeom, a.ActRelZ, a.ActRelY);

    // EN gives the new node's coordinates (the current point's where a field
    // is left out); ENR gives increments from the current point.
    const float current[3] = {a.CmdInputX, a.CmdInputY, a.CmdInputZ};
    float c[3];
    for (int k = 0; k < 3; ++k) {
        const bool given = in.Given(k + 2);
        if (mode == 2) {
            c[k] = current[k] + (given ? in.Field(k + 2) : 0.0f);
        } else {
            c[k] = given ? in.Field(k + 2) : current[k];
        }
    }
    const MdlInterpreter::NodePlace place = in.PlaceNode(a.ActCsys, c[0], c[1], c[2]);

    // The element keeps the line type, CO value and bend radius its label held.
    in.TakeReplaced(LabelKind::Element, e, ElementPrintOf(0, in.CurNode, node), true);
    s.ElemNode1[e] = in.CurNode;
    s.ElemNode2[e] = std::int16_t(node);
    s.ElemCleared[e] = 0;
    s.ElemNode3[e] = a.ActN3;
    s.ElemRot[e] = a.ActRot;
    s.ElemGeom[e] = a.ActGeom;
    s.ElemTaper[e] = 0;
    s.ElemMat[e] = a.ActMat;
    s.ElemRelY[e] = a.ActRelY;
    s.ElemRelZ[e] = a.ActRelZ;
    s.ElemGroup[e] = in.ActEGroup;
    s.ElemVisible[e] = 1;
    s.ElemType[e] = 0;
    in.RaiseElemCount(std::int16_t(e));

    in.StoreNode(std::int16_t(node), place, in.ActNGroup);
    a.CmdInputX = place.Local[0];
    a.CmdInputY = place.Local[1];
    a.CmdInputZ = place.Local[2];
    in.CurNode = std::int16_t(node);
}

void CmdS(MdlInterpreter& in)
{
    ModelStore& s = in.store;
    InputState& a = s.input;

    const std::int16_t e = NewElementLabel(in);
    std::int16_t type = in.Whole(2);
    if (type < 1) {
        type = a.ActFEType;
    }
    if (type < kFirstListType || type > kLastListType) {
        in.Fail("element type " + std::to_string(type) + " is outside " + std::to_string(kFirstListType) +
                " to " + std::to_string(kLastListType));
    }
    if (!KnownListType(type)) {
        in.Fail("element type " + std::to_string(type) + " is not one the element library forms: give " +
                kListTypesText);
    }
    const std::int16_t n = in.Whole(3);
    if (n < 1 || n > kMaxElementListNodes) {
        in.Fail("node count " + std::to_string(n) + " is outside 1 to " +
                std::to_string(kMaxElementListNodes));
    }
    if (!TakesNodeCount(type, n)) {
        in.Fail("element " + std::to_string(e) + " of type " + std::to_string(type) + " has " +
                std::to_string(n) + " nodes: type " + std::to_string(type) + " takes " +
                FixedNodeCountsText(type));
    }
    std::array<std::int32_t, kMaxElementListNodes + 1> nodes{};
    for (int i = 1; i <= n; ++i) {
        const std::int16_t v = in.Whole(i + 3);
        nodes[std::size_t(i)] = v < 1 ? 0 : v;
    }

    std::int16_t geom = in.Whole(n + 4);
    if (geom < 1) {
        geom = a.ActGeom;
    }
    std::int16_t mat = in.Whole(n + 5);
    if (mat < 1) {
        mat = a.ActMat;
    }
    // A written 0, fraction or negative value is a value: only a field left
    // out takes the default, so that what the writer puts here reads back.
    const float rot = in.Given(n + 6) ? in.Field(n + 6) : a.ActRot;
    const std::int16_t intValue = in.Given(n + 7) ? in.Whole(n + 7) : a.ActFENodeVal;
    const float realValue = in.Given(n + 8) ? in.Field(n + 8) : a.ActFEVal2;
    const std::int16_t con = in.Given(n + 9) ? in.Whole(n + 9) : a.ActCon;

    std::int32_t g = geom, m = mat;
    if (Merging(in)) {
        for (int i = 1; i <= n; ++i) {
            nodes[std::size_t(i)] = OffsetWhenAbove0(in, nodes[std::size_t(i)], in.MergeNodeOffset);
        }
        g = OffsetWhenAbove0(in, g, in.MergeGeomOffset);
        m = in.AddOffset(mat, in.MergeMatOffset);
    }
    for (int i = 1; i <= n; ++i) {
        NeedNodeRef(in, nodes[std::size_t(i)]);
    }
    NeedCode(in, g, -1, "geometric code");
    NeedCode(in, m, 0, "material code");
    NeedCode(in, con, 0, "CO value");
    NeedConstantSet(in, con);

    in.TakeReplaced(LabelKind::Element, e,
                    ElementPrintOf(type, 0, 0, std::vector<int>(nodes.begin() + 1, nodes.begin() + 1 + n)),
                    false);
    s.ElemVisible[e] = 1;
    s.ElemNode1[e] = 0;
    s.ElemNode2[e] = 0;
    s.ElemCleared[e] = 0;
    s.ElemType[e] = type;
    s.ElemNodeCount[e] = n;
    for (int i = 1; i <= kMaxElementListNodes; ++i) {
        s.ElemNodes(i, e) = i <= n ? std::int16_t(nodes[std::size_t(i)]) : std::int16_t(0);
    }
    s.ElemGeom[e] = std::int16_t(g);
    s.ElemMat[e] = std::int16_t(m);
    s.ElemRot[e] = rot;
    s.ElemRelZ[e] = intValue;
    s.ElemF14[e] = realValue;
    s.ElemCon[e] = con;
    s.ElemGroup[e] = in.ActEGroup;

    a.ActFEType = type;
    a.ActGeom = geom;
    a.ActMat = mat;
    a.ActRot = rot;
    a.ActFENodeVal = intValue;
    a.ActFEVal2 = realValue;
    a.ActCon = con;
    in.RaiseElemCount(e);
}

void CmdSC(MdlInterpreter& in)
{
    ModelStore& s = in.store;
    const InputState& a = s.input;

    const std::int32_t c = NewLabel(in, s.CoupleCount, in.MergeCoupleOffset);
    in.NeedNewCouple(c);
    if (!s.CoupleGroup.InRange(c)) {
        in.Fail("couple " + std::to_string(c) + " is beyond the couple group table");
    }
    std::int32_t node1 = in.Whole(2);
    if (node1 < 1) {
        node1 = in.CurNode;
    }
    std::int32_t node2 = in.Whole(3);
    if (node2 < 1) {
        node2 = std::int32_t(in.CurNode) + 1;
    }
    // Only a rotation left out takes the active one; a couple without a
    // reference element has none (0).
    const float rot = in.Given(4) ? in.Field(4) : a.ActRot;
    const std::int16_t refElem = in.Given(5) ? in.Whole(5) : std::int16_t(0);
    std::int16_t prop = in.Whole(6);
    if (prop < 0) {
        prop = a.ActMat;
    }
    std::int16_t csys = in.Whole(7);
    if (csys < 0) {
        csys = 0;
    }

    std::int32_t n1 = node1, n2 = node2, ref = refElem, p = prop;
    if (Merging(in)) {
        n1 = MergedNode(in, node1);
        n2 = MergedNode(in, node2);
        ref = OffsetWhenAbove0(in, ref, in.MergeElemOffset);
        p = in.AddOffset(prop, in.MergeStabOffset);
    }
    NeedNodeRef(in, n1, "first node");
    NeedNodeRef(in, n2, "second node");
    NeedNodeRef(in, node2, "second node");
    NeedRefElem(in, ref);
    NeedCode(in, p, 0, "couple property code");
    in.NeedCsys(csys);

    in.TakeReplaced(LabelKind::Couple, c,
                    n1 == 0 && n2 == 0 ? ItemPrint{0} : ItemPrint{1.0f, float(n1), float(n2)}, false);
    s.CoupleNode1[c] = std::int16_t(n1);
    s.CoupleNode2[c] = std::int16_t(n2);
    s.CoupleRot[c] = rot;
    s.CoupleF1[c] = std::int16_t(ref);
    s.CoupleProp[c] = std::int16_t(p);
    s.CoupleF2[c] = csys;
    s.CoupleVisible[c] = 1;
    s.CoupleGroup[c] = in.ActEGroup;
    in.CurNode = std::int16_t(node2);
    in.RaiseCoupleCount(std::int16_t(c));
}

void CmdEDEL(MdlInterpreter& in, int couples)
{
    ModelStore& s = in.store;
    const std::vector<std::int16_t> labels = SelectedLabels(in, couples == 1);
    // The counters stay: a deleted label is free for the next record that
    // names it. The offsets and couples on a deleted element's axes are put
    // into global axes, as the menu's Delete puts them.
    // The nodes a deleted element or couple leaves free stay, with what
    // names them (the removal keeps them).
    for (const std::int16_t i : labels) {
        in.NoteTaken(couples == 1 ? LabelKind::Couple : LabelKind::Element, i, true);
        for (const int n : NodesOf(s, couples == 1 ? LabelKind::Couple : LabelKind::Element, i)) {
            if (n > 0) {
                in.DeletedItemNodes.emplace_back(couples == 1, std::int16_t(n));
            }
        }
        if (couples == 1) {
            RemoveCouple(s, i);
            continue;
        }
        const AxesReleased r = RemoveElement(s, i);
        if (!r.failed.empty()) {
            in.Fail(r.failed.front());
        }
        in.ReleasedAxes.insert(in.ReleasedAxes.end(), r.released.begin(), r.released.end());
    }
}

void CmdEMOD(MdlInterpreter& in, int couples)
{
    const bool forCouples = couples == 1;
    const std::vector<std::int16_t> labels = SelectedLabels(in, forCouples);

    const float field4 = in.Field(4);
    int attribute = 0;
    for (int k = 1; k <= (forCouples ? 3 : 4); ++k) {
        if (field4 == float(k)) {
            attribute = k;
        }
    }
    if (attribute == 0) {
        in.Skip(forCouples ? "the attribute is not 1, 2 or 3" : "the attribute is not 1, 2, 3 or 4");
    }
    if (!in.Given(5)) {
        in.Fail("no new value is given");
    }
    const std::int16_t value = in.Whole(5);
    if (forCouples) {
        if (attribute == 1) {
            NeedCode(in, value, 0, "couple property code");
        } else if (attribute == 2) {
            NeedRefElem(in, value);
        } else {
            in.NeedCsys(value);
        }
    } else if (attribute == 1) {
        NeedCode(in, value, -1, "geometric code");
        NeedDefinedForEntry(
            in, [&in, value] { return UndefinedCode(value, in.store.GeomCount, "geometric code"); });
    } else if (attribute == 2) {
        NeedCode(in, value, 0, "material code");
        NeedDefinedForEntry(
            in, [&in, value] { return UndefinedCode(value, in.store.MatCount, "material code"); });
    } else if (attribute == 3) {
        NeedLineType(in, value);
    } else if (attribute == 4) {
        NeedCode(in, value, 0, "CO value");
        NeedConstantSet(in, value);
    }
    // A new geometric code or type may leave an element's release codes
    // ones its member cannot be formed with (a rigid link or a cable made a
    // plain member): the line is refused before any label changes.
    if (!forCouples && (attribute == 1 || attribute == 3)) {
        for (const std::int16_t i : labels) {
            LineCodes codes = StoredLineCodes(in.store, i);
            (attribute == 1 ? codes.geom : codes.type) = value;
            if (const std::string why = LineElementReleaseMisfit(in.store, i, codes); !why.empty()) {
                in.Fail(why);
            }
        }
    }

    // Labels that hold no item are changed all the same.
    for (const std::int16_t i : labels) {
        if (forCouples) {
            SetCoupleAttribute(in.store, i, attribute, value);
        } else {
            SetElemAttribute(in.store, i, attribute, value);
        }
    }
}

void CmdEOF(MdlInterpreter& in)
{
    ModelStore& s = in.store;
    // Without an element number the offsets belong to the highest element.
    std::int32_t e = s.ElementCount;
    if (in.Given(1)) {
        // A written 0 is refused below, not shifted onto an element of the open model.
        e = in.MergeLabel(in.Whole(1), in.MergeElemOffset);
    }
    if (e < 1) {
        in.Fail("no element is given for the offsets");
    }
    in.NeedNewElem(e);

    auto whole = [&](int k) { return in.Given(k) ? in.Whole(k) : std::int16_t(0); };
    auto real = [&](int k) { return in.Given(k) ? in.Field(k) : 0.0f; };
    ElemOffsetRecord r;
    r.Code = whole(2);
    // A negative code is the save's own mark for a rigid link's temporary
    // offsets; a definition line may only say which ends carry offsets.
    if (r.Code < 0 || r.Code > 3) {
        in.Fail("offset code " + std::to_string(r.Code) + " is not 0, 1, 2 or 3");
    }
    std::int32_t ref1 = whole(3);
    std::int32_t ref2 = whole(7);
    if (Merging(in)) {
        ref1 = OffsetWhenAbove0(in, ref1, in.MergeElemOffset);
        ref2 = OffsetWhenAbove0(in, ref2, in.MergeElemOffset);
    }
    NeedRefElem(in, ref1, "end-1 reference element");
    NeedRefElem(in, ref2, "end-2 reference element");
    r.End1RefElem = std::int16_t(ref1);
    r.End1DX = real(4);
    r.End1DY = real(5);
    r.End1DZ = real(6);
    r.End2RefElem = std::int16_t(ref2);
    r.End2DX = real(8);
    r.End2DY = real(9);
    r.End2DZ = real(10);

    WriteOffsetRecord(s, e, r);
    s.ElemOffsetCode[e] = r.Code;
}

void CmdPDATA(MdlInterpreter& in)
{
    PipeParamLine(in, true);
}

void CmdPPARAM(MdlInterpreter& in)
{
    PipeParamLine(in, false);
}

}  // namespace model
