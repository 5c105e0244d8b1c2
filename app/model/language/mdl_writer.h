// The model definition writer: the text form of the model (<model>.MDL) as
// the definition-language interpreter reads it back, the record texts shared
// with the layout-keeping rewrite (mdl_rewrite.h) and the sub-model copy, and
// the regions file of the sub-mesh generators.
//
// Number styles of the records:
// - list: values joined by commas, no blanks; whole numbers as digits with a
//   minus sign when negative; floats in their short form (no zero before the
//   point, exponent form from 1E7 and below 1E-4) with seven significant
//   digits, or with eight or nine where seven would not read back as the
//   same float, so that a saved model reads back exactly;
// - signed: as list, with one blank in front of a value that is not negative;
// - bare: as list;
// - printed: a blank, the digits, a blank (a minus sign in place of the first
//   blank).
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/model/files/derived_files.h"

namespace model {

class ModelStore;

// ---- number styles -----------------------------------------------------------

// A float in the list style (see above).
std::string MdlFloat(float x);
// One list value: a whole number or a float.
using MdlValue = std::variant<std::int32_t, float>;
// Values in the list style, joined by commas.
std::string MdlList(const std::vector<MdlValue>& values);
// The signed style: " 5", "-5", " 2.5E+11".
std::string MdlSigned(float x);
std::string MdlSigned(std::int32_t x);
// The printed style: " 5 ", "-5 ".
std::string MdlPrinted(std::int32_t x);
// A name as a field of a record: `width` characters, blank-padded or cut, a
// comma (which would end the field and split the record) turned into a
// semicolon.
std::string MdlNameField(std::string name, std::size_t width);

// ---- the open definition output ------------------------------------------------

// The text being written and what the record writers read besides the store.
struct MdlOutput {
    explicit MdlOutput(ModelStore& s) : store(s) {}
    ModelStore& store;
    std::string text;  // lines ended by CR LF
    // The pipe parameter record of an element (PPARAM records); zeros when empty.
    PipeParamSource PipeParams;
    void Line(std::string_view s)
    {
        text.append(s);
        text.append("\r\n");
    }
};

// ---- record texts ---------------------------------------------------------------

std::string MdlVersionLine();
std::string MdlCsysRecord(const ModelStore& store, int s);
// N with the node's local coordinates and its system.
std::string MdlNodeRecord(const ModelStore& store, int n);
// E of a line element.
std::string MdlElementRecord(const ModelStore& store, int e);
// S of a node-list element; `full` adds ElemF14 and ElemCon after ElemRelZ.
std::string MdlListElementRecord(const ModelStore& store, int e, bool full);
std::string MdlCoupleRecord(const ModelStore& store, int c);
std::string MdlOffsetRecord(int e, const ElemOffsetRecord& rec);
std::string MdlPipeParamRecord(int e, std::int16_t type, const PipeParamRecord& rec);
std::string MdlRestraintRecord(const ModelStore& store, int i);
std::string MdlCouplePropRecord(const ModelStore& store, int s);
std::string MdlIntConstRecord(const ModelStore& store, int k);
std::string MdlRealConstRecord(const ModelStore& store, int k);
// GTAB1 to GTAB5 and, when due, GTABP of geometric code g (no user-section
// rule). GTABP is due with the pipework tables when its seven values do not
// add up to 0 and, unless `anyDiameter`, the code has an outside diameter
// (the layout-keeping rewrite keeps the values of a code without one).
void WriteMdlGeomCode(MdlOutput& out, int g, bool anyDiameter = false);
// MTAB and, with the pipework tables, MTABP and the MTABT points of material m.
void WriteMdlMaterial(MdlOutput& out, int m);
// Writes the EOF record of element e from its .~OF record. Throws
// common::FileError when .~OF cannot be read.
void WriteMdlOffsets(MdlOutput& out, int e);
// Writes the PPARAM record of element e.
void WriteMdlPipeParams(MdlOutput& out, int e);

// The user-section rule applied to every geometric code 1..GeomCount: a code
// without outside diameter whose designation is 0 (with `standardOrder`, 0
// or below) becomes kind "USD" with designation -g. The writers apply it to
// each code they write; the save applies it before the property file .XEL
// is written, so that file and the definition text agree.
void ApplyUserSectionRule(ModelStore& store, bool standardOrder);

// ---- the writers ------------------------------------------------------------------

// The CSYS records of the user systems 6..20 that are defined, then the
// defining nodes of the three-node systems as N records in global
// coordinates (system 0); their NodeMark becomes 1. NodeMark must cover the
// node labels.
void WriteMdlCoordSystemsAndNodes(MdlOutput& out);

// The ten mark arrays dimensioned to the capacities and cleared, and
// released again.
void ClearMdlMarks(ModelStore& store);
void ReleaseMdlMarks(ModelStore& store);

// Every item whose mark is 0, in the standard record order (nodes, elements,
// pipe parameters, offsets, couples, geometric codes, materials, couple
// properties, integer and real constant sets, restraints); a restraint entry
// counts as written while its RestNode is negative, and every RestNode is
// positive afterwards. The ten mark arrays must cover the counts. Throws
// common::FileError when .~OF cannot be read.
void WriteMdlStandardOrder(MdlOutput& out);

// The model clipboard, "Buffer.mdl" in the user folder (found in any letter
// case), shared by every model of the user.
std::filesystem::path ClipboardFile(const std::string& userFolder);

// The clipboard's records after the systems: every item whose mark is 0 in
// the standard order, every property record (geometric, material, couple
// property) with `properties` or none without, the integer and real
// constant sets always, and never a restraint; no header and no end record.
// The marks must be dimensioned (ClearMdlMarks). Throws as
// WriteMdlStandardOrder.
void WriteMdlClipboardItems(MdlOutput& out, bool properties);

// What the two copies to the model clipboard ("Copy Model Entities" and
// "Copy Sub Model") choose while the clipboard is written.
struct ClipboardChoice {
    // After the systems and their defining nodes: sets the marks of the
    // items left out to 1 (empty: every item goes).
    std::function<void()> MarkItems;
    // Asks whether the property records go along ("Copy Property Code
    // Data") and readies the model for the writing; the marks set so far
    // must stand after it. Empty: they go.
    std::function<bool()> ChooseProperties;
    PipeParamSource PipeParams;  // the pipe parameter record of an element
};

// What the copies say when the active groups hold no node, element or couple.
inline constexpr const char* kClipboardNothingToCopy =
    "The active group holds no node, element or couple: nothing was copied, and the clipboard is left as "
    "it was.";

// Writes `file` anew (whole or not at all) with the model clipboard: the
// systems and their defining nodes, then the items chosen by WriteMdlClipboardItems.
// When no node, element or couple is left to write, `file` is left as it
// was and ChooseProperties is not called. The mark arrays are dimensioned
// for the writing and released after it. Empty when written, else the
// message that tells why not.
std::string WriteMdlClipboard(ModelStore& store, const std::filesystem::path& file,
                              const ClipboardChoice& choice);

// The whole definition text of a save, as SaveModel writes it to <model>.MDL:
// "REFORMAT" in the standard layout, the version line and the header records,
// the systems, then in the layout-keeping mode (KeepMdlLayout 1) the lines of
// `oldText` rewritten and the dated Model Amendments line, then the standard
// order and "END OF DATA". The mark arrays are dimensioned for the writing
// and released after it; ElemCosX/Y/Z are all 0 afterwards (the next
// preparation computes them). `now` dates the amendments line. Throws
// common::FileError when .~OF cannot be read.
std::string WriteModelDefinition(ModelStore& store, const std::vector<std::string>& oldText,
                                 const std::tm& now, const PipeParamSource& pipeParams);

// Appends the nodes (N records in their own systems) and the S record (ending
// after ElemRelZ) of node-list element `element` to <model>.UMRegions,
// creating it when missing. Throws common::FileError, std::out_of_range for an
// element outside the arrays.
void WriteRegionsFile(const ModelStore& store, std::int16_t element);

}  // namespace model
