// The layout-keeping rewrite of the definition text: in the layout-keeping
// mode (KeepMdlLayout 1) every line of the previous text passes through
// RewriteMdlLine in file order, so the user's own arrangement survives a
// save. A comment comes back (upper-cased), a record of an item that still
// exists comes back re-written from the store with the fields of the
// standard order, and everything else is dropped: the header, the systems
// (written at the top), generation, copy, delete and setting records, and
// records of items that no longer exist. Every item written is marked, so
// the standard order that follows writes only what is new.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace model {

struct MdlOutput;

// Keyword and label of a normalised line: the text before the first comma
// and the number between the first and the second comma rounded to a whole
// number (0 when there is no such field or it does not fit 16 bits). A line
// without a comma has an empty keyword.
void SplitMdlKeyAndLabel(std::string_view line, std::string& keyword, std::int32_t& label);

// Rewrites one old line into `out`. `line` holds the upper-cased line with
// every empty field filled with a blank afterwards. Labels below 1 write
// nothing (the item follows in the standard order). Throws common::FileError
// when an offset record cannot be read from .~OF.
void RewriteMdlLine(MdlOutput& out, std::string& line);

// One rewriter per record family; each takes the label of the old line.
void RewriteMdlNode(MdlOutput& out, std::int32_t n);
void RewriteMdlElement(MdlOutput& out, std::int32_t e);
void RewriteMdlCouple(MdlOutput& out, std::int32_t c);
void RewriteMdlOffsets(MdlOutput& out, std::int32_t e);
void RewriteMdlPipeParams(MdlOutput& out, std::int32_t e);
void RewriteMdlGeomCode(MdlOutput& out, std::int32_t g);
void RewriteMdlMaterial(MdlOutput& out, std::int32_t m);
void RewriteMdlCoupleProp(MdlOutput& out, std::int32_t s);
void RewriteMdlIntConst(MdlOutput& out, std::int32_t k);
void RewriteMdlRealConst(MdlOutput& out, std::int32_t k);
void RewriteMdlRestraint(MdlOutput& out, std::int32_t n);

}  // namespace model
