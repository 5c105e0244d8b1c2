// Which item each element record of a load case may load: one rule for
// every program that applies a case (the main program's reader and merge,
// the preparation), so that a record one of them applies is never one the
// other refuses as naming an item the model does not hold.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"

namespace common {

enum class LoadTarget {
    Other,         // not an element record
    LineElement,   // an element whose end nodes differ (ED, EP, UDL, TEPR)
    ListElement,   // an element with a node list, type 30 or more (FP)
    StraightLine,  // a line element other than a pipe bend (ESTR)
};

// Pipe bends (types 2 and 3) form their stiffness from the bend's own
// flexibility: they read no initial strain, nor does a finite element.
inline bool IsPipeBendType(int type)
{
    return type == 2 || type == 3;
}

// The type of an element as the solver's element library takes it: a list
// element's own (30 and above), else the type of the line element (1 beam,
// 2 and 3 pipe bends, ...), which the model keeps apart from it.
inline int LibraryType(int listType, int lineType)
{
    return listType >= 30 ? listType : lineType;
}

// The target of the record named by `keyword` (upper case).
inline LoadTarget LoadTargetOf(std::string_view keyword)
{
    // Only line elements read an element temperature and pressure: a shell
    // or solid takes its temperature from its nodes (NT).
    if (keyword == "ED" || keyword == "EP" || keyword == "UDL" || keyword == "TEPR") {
        return LoadTarget::LineElement;
    }
    if (keyword == "FP") {
        return LoadTarget::ListElement;
    }
    // An initial strain enters the axial force of a straight member's
    // geometric stiffness; no other element reads one.
    if (keyword == "ESTR") {
        return LoadTarget::StraightLine;
    }
    return LoadTarget::Other;
}

// True when an element of `type` whose end nodes differ (`endsDiffer`) or
// not may take a record of `target`.
inline bool ElementTakes(LoadTarget target, int type, bool endsDiffer)
{
    const bool list = type >= 30;
    const bool line = !list && endsDiffer;
    switch (target) {
        case LoadTarget::LineElement:
            return line;
        case LoadTarget::ListElement:
            return list;
        case LoadTarget::StraightLine:
            return line && !IsPipeBendType(type);
        case LoadTarget::Other:
            break;
    }
    return false;
}

// Why element `e` of `type` cannot take the record named by `keyword`, as
// every reader names it, or an empty text when it can (or the record loads
// no element).
inline std::string ElementMisfit(std::string_view keyword, int e, int type, bool endsDiffer)
{
    const LoadTarget target = LoadTargetOf(keyword);
    if (target == LoadTarget::Other || ElementTakes(target, type, endsDiffer)) {
        return {};
    }
    const std::string head = "element " + std::to_string(e);
    if (target == LoadTarget::LineElement && type >= 30) {
        return head + " is a finite element (type " + std::to_string(type) + "): " + std::string(keyword) +
               " loads line elements only";
    }
    if (target == LoadTarget::StraightLine) {
        const std::string kind = type >= 30 ? "a finite element" : IsPipeBendType(type) ? "a pipe bend" : "";
        if (kind.empty()) {
            return {};
        }
        return head + " is " + kind + " (type " + std::to_string(type) + "): " + std::string(keyword) +
               " loads straight line elements only";
    }
    if (target == LoadTarget::ListElement && endsDiffer) {
        return head + " is a line element: " + std::string(keyword) +
               " loads finite elements (type 30 and above) only";
    }
    return {};
}

// The property codes the line elements among elements 1..count use: mask[g]
// is 1 for a code g of an element that takes a line element's loads
// (ElementTakes, LoadTarget::LineElement). `type(e)` gives element e's
// library type (0 for none), `endsDiffer(e)` whether its end nodes differ and
// `codeOf(e)` its property code. A code's loads (PUDL, PTEMP, PPRESS) act on
// these elements alone (CodeLoadMisfit); a reader of many lines builds the
// mask once.
template <class Type, class Ends, class Code>
std::vector<char> LineElementCodes(int count, Type type, Ends endsDiffer, Code codeOf)
{
    std::vector<char> mask;
    for (int e = 1; e <= count; ++e) {
        const int g = codeOf(e);
        if (g < 1 || !ElementTakes(LoadTarget::LineElement, type(e), endsDiffer(e))) {
            continue;
        }
        mask.resize(std::max(mask.size(), std::size_t(g) + 1), 0);
        mask[std::size_t(g)] = 1;
    }
    return mask;
}

// Why a load of property code `code` (PUDL, PTEMP, PPRESS) acts on nothing,
// as every reader names it, given the mask of LineElementCodes; empty when a
// line element uses the code.
inline std::string CodeLoadMisfit(std::string_view keyword, int code, const std::vector<char>& lineCodes)
{
    if (code >= 0 && std::size_t(code) < lineCodes.size() && lineCodes[std::size_t(code)] != 0) {
        return {};
    }
    return "property code " + std::to_string(code) + " is used by no line element: " + std::string(keyword) +
           " loads the line elements of its code only";
}

// The depth a section gives a temperature difference across it: a tube's
// outside diameter, else the distance its stress points 1 and 2 span across
// local y; 0 for a section that gives none.
inline float SectionDepth(float outside, float stressY1, float stressY2)
{
    return outside > 0.0f ? outside : std::abs(stressY1) + std::abs(stressY2);
}

// Why the temperature difference across a line element acts on nothing, as
// every reader names it: a bend takes none, a straight member turns one
// into a curvature through its section's depth (SectionDepth), and a member
// that turns free about its local z at both ends (`pinned`: a cable, or both
// ends released) takes that curvature free, with no moment and no movement of
// its nodes; `byRun`: the run pins it so (a pin-jointed run), which is named
// as the cause. Empty when it acts.
inline std::string TemperatureDifferenceMisfit(bool bend, float depth, bool pinned, bool byRun = false)
{
    if (bend) {
        return "a bend takes no temperature difference across it";
    }
    if (depth == 0.0f) {
        return "its section gives no depth (no outside diameter or stress points) for the temperature "
               "difference across it";
    }
    if (pinned && byRun) {
        return "the run is pin-jointed (preparation option 4), which pins every member at both ends: the "
               "temperature difference across it bows it free and moves no node";
    }
    if (pinned) {
        return "the member is pinned at both ends about its local z (a cable, or both ends released): the "
               "temperature difference across it bows it free and moves no node";
    }
    return {};
}

// Why the pressures a line gives act on nothing, as every reader names it:
// a pressure loads a member through its section's outside diameter and its
// bore (the outside diameter less twice the wall), which `whose` ("its
// section") does not give when `outside` is 0, or when its `wall` is more
// than half the outside diameter or below 0. Empty when they act.
inline std::string PressureMisfit(std::string_view whose, float outside, float wall = 0.0f)
{
    if (!(outside > 0.0f)) {
        return std::string(whose) + " gives no outside diameter for the pressures on it";
    }
    if (wall > outside / 2.0f || wall < 0.0f) {
        return std::string(whose) + " has a wall of " + PlainFormSingle(wall) +
               " to an outside diameter of " + PlainFormSingle(outside) +
               ", which leaves no bore for the pressures on it";
    }
    return {};
}

// The nodes of the shells and solids (type 30 or more) among elements
// 1..count: mask[n] is 1 for such a node n. `type(e)` gives element e's type
// (0 for none), `nodeCount(e)` the length of its node list and
// `nodeOf(e, j)` its node j (1-based, at most 10 read). The one rule by which
// every reader judges a node's temperature (NodeTemperatureMisfit); a reader
// of many lines builds it once.
template <class Type, class Count, class Node>
std::vector<char> FiniteElementNodes(int count, Type type, Count nodeCount, Node nodeOf)
{
    std::vector<char> mask;
    for (int e = 1; e <= count; ++e) {
        if (type(e) < 30) {
            continue;
        }
        for (int j = 1; j <= nodeCount(e) && j <= 10; ++j) {
            const int n = nodeOf(e, j);
            if (n >= 0) {
                mask.resize(std::max(mask.size(), std::size_t(n) + 1), 0);
                mask[std::size_t(n)] = 1;
            }
        }
    }
    return mask;
}

// Whether `node` is marked in a mask of nodes (FiniteElementNodes, HeldNodes).
inline bool NodeMarked(const std::vector<char>& mask, int node)
{
    return node >= 0 && std::size_t(node) < mask.size() && mask[std::size_t(node)] != 0;
}

// Whether `node` is marked in a mask of FiniteElementNodes.
inline bool OnFiniteElement(const std::vector<char>& mask, int node)
{
    return NodeMarked(mask, node);
}

// The nodes the solver's elements and couples hold, as a mask: mask[n] is 1
// for such a node n. Each holder gives its nodes as the solver's files name
// them (a node a rigid link slaves stands as the link's master, to which it
// moves): a shell or solid holds every node of its list, a couple both its
// ends (to the ground: its one node), a line element both its ends when they
// differ. A line element whose ends stand for one node holds neither (a rigid
// link, both of whose ends stand as its master; a label not in use). A load or
// displacement at a node nothing holds reaches no equation (UnheldNodeMisfit).
class HeldNodes {
public:
    void ListNode(int n) { Hold(n); }
    void CoupleEnds(int end1, int end2)
    {
        Hold(end1);
        Hold(end2);
    }
    void LineEnds(int end1, int end2)
    {
        if (std::abs(end1) != std::abs(end2)) {
            Hold(end1);
            Hold(end2);
        }
    }
    const std::vector<char>& Mask() const { return mask_; }

private:
    void Hold(int n)
    {
        n = std::abs(n);
        if (n >= 1) {
            mask_.resize(std::max(mask_.size(), std::size_t(n) + 1), 0);
            mask_[std::size_t(n)] = 1;
        }
    }
    std::vector<char> mask_;
};

// Why a nodal force or displacement (NF, ND) on node `node`, which no element
// or couple holds (HeldNodes), acts on nothing, as every reader names it. A
// node temperature there is on no finite element (NodeTemperatureMisfit).
inline std::string UnheldNodeMisfit(int node)
{
    return "node " + std::to_string(node) +
           " is held by no element or couple (as an orientation node, or the fore end of a rigid link, which "
           "moves with the link's other end): nothing acts there";
}

// Why a node's temperature (NT) on node `node` acts on nothing, as every
// reader names it: only shells and solids read their nodes' temperatures (a
// line element reads its own, TEPR).
inline std::string NodeTemperatureMisfit(int node)
{
    return "node " + std::to_string(node) +
           " is on no finite element: NT loads the nodes of finite elements " + "(type 30 and above) only";
}

}  // namespace common
