// Checks shared by the element, couple and generation records: every label or
// code that a record stores for later use must lie inside the table it will
// index, so that a bad line is refused with its reason before anything changes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/element_types.h"

namespace model::mdlcheck {

// Refuses the line unless `node` may be referred to by an element or couple:
// 0 (no node) to MaxNodes. Nodes that do not exist yet are accepted.
inline void NeedNodeRef(const MdlInterpreter& in, std::int32_t node, const char* what = "node")
{
    if (node < 0 || node > in.store.MaxNodes || !in.store.NodeDefined.InRange(node)) {
        in.Fail(std::string(what) + " " + std::to_string(node) + " is outside 0 to the node capacity " +
                std::to_string(in.store.MaxNodes));
    }
}

// Refuses the line unless `code` lies in lowest..MaxProps, the range of the
// property and constant tables (geometric code -1 marks a rigid link).
inline void NeedCode(const MdlInterpreter& in, std::int32_t code, std::int32_t lowest, const char* what)
{
    if (code < lowest || code > in.store.MaxProps) {
        in.Fail(std::string(what) + " " + std::to_string(code) + " is outside " + std::to_string(lowest) +
                " to the property capacity " + std::to_string(in.store.MaxProps));
    }
}

// Refuses the line unless `element` may serve as a reference element: 0
// (none, global axes) to MaxElems.
inline void NeedRefElem(const MdlInterpreter& in, std::int32_t element,
                        const char* what = "reference element")
{
    if (element < 0 || element > in.store.MaxElems || !in.store.ElemNode1.InRange(element)) {
        in.Fail(std::string(what) + " " + std::to_string(element) + " is outside 0 to the element capacity " +
                std::to_string(in.store.MaxElems));
    }
}

// Refuses the line unless line element `e` of line type `type` and
// geometric code `geom` can be formed with release codes `relZ` and `relY`
// (ReleaseCodeMisfit), as the preparation takes them.
inline void NeedReleaseCodes(const MdlInterpreter& in, int e, int type, int geom, int relZ, int relY)
{
    if (const std::string why = ReleaseCodeMisfit(e, type, geom, relZ, relY); !why.empty()) {
        in.Fail(why);
    }
}

// Refuses a line of a typed entry or of a text whose `reason` gives one: a
// typed line at once, a line of a text once the text is read, so that what
// the text defines further on counts. A stored model being read is not judged.
void NeedDefinedForEntry(MdlInterpreter& in, std::function<std::string()> reason);

// The same for a CO value a line writes or takes by default: it names a set
// the model defines (ElementConstantSetMisfit).
void NeedConstantSet(MdlInterpreter& in, std::int16_t con);

}  // namespace model::mdlcheck
