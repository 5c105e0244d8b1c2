// The files of a saved model set, one reader and one writer per file. Each
// reader fills the model store from its file; each writer assembles its file
// in memory from the store and writes it whole through a temporary name.
//
// Byte-stream files are packed little-endian (int16, int32, float32, byte,
// text(n) blank-padded). The counts that walk them are the store's counters,
// which the caller takes from .XSZ first (ReadXszFile) and checks against the
// capacities. The text files end their lines with CR LF; numbers are written
// in the list form (" 12  3 ").
//
// Readers throw common::FileError when their file is missing or cannot be
// read, and common::FormatError when it is short, corrupt, or holds a label
// or count outside the tables of the store; both name the file. A reader that
// throws may have filled part of the store: the caller resets it. Writers
// throw common::FileError, or std::out_of_range when a counter is beyond its
// table, and then leave any old file intact.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/store/model_store.h"
#include "app/model/store/store_records.h"

namespace model {

namespace fs = std::filesystem;

// The version text written on line 1 of .XSZ; a reader requires "V8".
inline constexpr const char* kModelFileVersion = "V8.10.140";
inline constexpr const char* kRequiredVersionPrefix = "V8";
// The marker between the material and couple property sections of .XEL.
inline constexpr float kCouplePropMarker = 19191.0f;

// The file of the model with the given extension (".XSZ"): the model path
// followed by the extension in its canonical spelling.
fs::path ModelFilePath(const ModelStore& store, std::string_view ext);

// ---- .XSZ: header, 17 text lines ------------------------------------------

// What .XSZ holds beyond the store values it fills.
struct XszHeader {
    std::string Version;             // line 1, without surrounding blanks
    std::string SaveDate, SaveTime;  // lines 5 and 6 as they stand (trimmed)
};

// Fills ModelName, ModelTitle, ModelUnits (lines 2-4), the seven counters of
// lines 7 and 8, ModelDesc, ModelBy, ModelRef (lines 11-13) and InchUnits
// (line 15). Lines 16 and 17 are not read. A counter that is negative is
// corrupt; counters are not checked against the capacities here.
XszHeader ReadXszFile(const fs::path& path, ModelStore& store);
// Writes the 17 lines: kModelFileVersion, the header texts (a text holding a
// comma, or starting with a double quote, is quoted), store.SaveDate and
// store.SaveTime, the counters, "0" on the reserved lines 9, 10 and 14 and on
// lines 16 and 17.
void WriteXszFile(const fs::path& path, const ModelStore& store);

// ---- .XOP: active element defaults, 9 text lines ----------------------------

// Line 1 into store.input.ActType, line 2 into ActFEType, ActFENodeVal,
// ActFENodes (int16 each); the rest is not read.
void ReadXopFile(const fs::path& path, ModelStore& store);
// Sets store.input.ActType to 0 unless it is 6, then writes it, the three
// node-list defaults and "0" on lines 3-9.
void WriteXopFile(const fs::path& path, ModelStore& store);

// ---- .XDE: display switches of view 0, 1 text line ----------------------------

// The ten display switches of view 0. The per-view state belongs to the view
// windows, so these values travel in this struct between the file and them.
struct DisplaySwitches {
    std::int16_t ElementDisplay = 0;
    std::int16_t NodeDisplay = 0;
    std::int16_t CoupleDisplay = 0;
    std::int16_t RestraintDisplay = 0;
    std::int16_t OrientTriadDisplay = 0;
    std::int16_t CsysTriadDisplay = 0;
    std::int16_t LocalRotationDisplay = 0;
    std::int16_t OffsetDisplay = 0;
    std::int16_t ReleaseDisplay = 0;
    std::int16_t PipeCoeffDisplay = 0;

    bool operator==(const DisplaySwitches&) const = default;
};

DisplaySwitches ReadXdeFile(const fs::path& path);
void WriteXdeFile(const fs::path& path, const DisplaySwitches& switches);

// ---- .XYZ: nodes 1..NodeCount (14 bytes), restraints 1..RestCount (14 bytes) ----

// Fills NodeDefined, NodeX/Y/Z, NodeVisible (1 when NodeDefined > 0),
// RestNode and RestCodes. A restrained node or a NodeDefined label beyond the
// node tables is corrupt. A restraint entry holding no direction (an earlier
// save wrote such entries) restrains nothing: it is left out, RestCount
// counting the entries kept, and its node is returned for the read to name.
std::vector<std::int16_t> ReadXyzFile(const fs::path& path, ModelStore& store);
// Writes the restraints in the order of the store (the save sorts them first).
void WriteXyzFile(const fs::path& path, const ModelStore& store);

// ---- .XZY: coordinate systems 1..20 (800 bytes), node definitions ----------------

// Fills CoordSysTable systems 1..20 (systems 0, 1, 2 keep kinds 0, 1, 2 and
// flag 1 whatever the file holds), then NodeCsys and NodeLocal(1..3) of every
// node 1..NodeCount whose NodeDefined is not 0 (read from .XYZ first); nodes
// with NodeCsys 0 take their global coordinates as local ones. A system
// number outside 0..20 is corrupt.
void ReadXzyFile(const fs::path& path, ModelStore& store);
void WriteXzyFile(const fs::path& path, const ModelStore& store);

// ---- .XEC: elements and couples (28 bytes each), then offset entries ------------

// One entry of the offset section: element number and its offset record.
struct XecOffsetEntry {
    std::int16_t Element = 0;
    ElemOffsetRecord Record;

    bool operator==(const XecOffsetEntry&) const = default;
};

// Fills the element fields ElemNode1/2/3, ElemRot, ElemGeom, ElemMat,
// ElemRelZ, ElemRelY, ElemTaper, ElemHasPipeParams, ElemVisible (1 when the
// end nodes differ), the couple fields CoupleNode1/2, CoupleRot, CoupleF1,
// CoupleProp, CoupleF2, CoupleVisible (a couple with equal nodes and no saved
// ground node becomes no couple), and ElemOffsetCode of every element named
// in the offset section. Returns the offset entries in file order; writing
// them to .~OF is the caller's (the scratch file belongs to the lock).
// Node labels beyond the node tables, property codes beyond the property
// tables, a coordinate system outside 0..20, an offset entry for an element
// outside 1..ElementCount or an entry cut short are corrupt.
std::vector<XecOffsetEntry> ReadXecFile(const fs::path& path, ModelStore& store);
// The offset section alone, from byte (elementCount + coupleCount) * 28;
// entries outside 1..elementCount or cut short are corrupt.
std::vector<XecOffsetEntry> ReadXecOffsets(const fs::path& path, std::int16_t elementCount,
                                           std::int16_t coupleCount);
// The offset entries of the store: every element 1..ElementCount whose
// ElemOffsetCode is above 0, with its record from .~OF (store.OffsetFile).
// Throws common::FileError when .~OF cannot be read.
std::vector<XecOffsetEntry> CollectOffsetEntries(ModelStore& store);
// Writes the element and couple sections from the store and then `offsets`.
// Fields 4 and 5 are the absolute NodeDefined of the end nodes (0 for a node
// outside the tables). `groundNodes`, indexed by couple, gives field 10 of
// each couple (the node of a couple to ground, else 0); without it a couple
// whose two nodes are equal and positive is taken as a couple to ground.
void WriteXecFile(const fs::path& path, const ModelStore& store, const std::vector<XecOffsetEntry>& offsets,
                  const common::Array1<std::int16_t>* groundNodes = nullptr);

// ---- .XCO: constant sets, per-element extras, couple property references --------

// Fills IntConstCount, IntConstTab, RealConstCount, RealConstTab,
// RealConstTab2, then BeamType, ElemCon, ElemBendRadius, ElemF14 of elements
// 1..ElementCount and StabCode of couple properties 1..CouplePropCount. A set
// count beyond the property tables is refused.
void ReadXcoFile(const fs::path& path, ModelStore& store);
void WriteXcoFile(const fs::path& path, const ModelStore& store);

// ---- .XEN: element types and node lists -------------------------------------------

// Fills ElemType of elements 1..ElementCount and, for types above 29,
// ElemVisible = 1, ElemNodeCount and ElemNodes. A node count outside 0..10
// or a node beyond the node tables is corrupt.
void ReadXenFile(const fs::path& path, ModelStore& store);
// Throws std::out_of_range for an element whose ElemNodeCount is outside
// 0..10 (the file could not be read back).
void WriteXenFile(const fs::path& path, const ModelStore& store);

// ---- .XEL: geometric (89 bytes), material (36 bytes), marker, couple properties (26 bytes) ----

// Fills the geometric table of codes 1..GeomCount, the material table of codes
// 1..MatCount and, after the marker 19191.0, StabFlag and StabStiff of couple
// properties 1..CouplePropCount. A file without the marker has the older
// layout: its couple properties are StabStiff(1..6) alone and every StabFlag
// stays 0.
void ReadXelFile(const fs::path& path, ModelStore& store);
void WriteXelFile(const fs::path& path, const ModelStore& store);

// ---- .XPT: section shapes, 9 bytes per geometric code --------------------------

// Fills GeomShape and GeomSectionPair(0..1) of codes 1..GeomCount.
void ReadXptFile(const fs::path& path, ModelStore& store);
// Gives every code whose GeomShape is 0 the shape "?" (63) in the store, then
// writes the file.
void WriteXptFile(const fs::path& path, ModelStore& store);

// ---- .XPM: pipework tables ----------------------------------------------------------

// Fills GeomExt1..7 of codes 1..GeomCount and MatExt1..4 and the temperature
// tables (rows 1..15) of materials 1..MatCount. The pipework tables must be
// dimensioned (AllocPipeTables(0)); a short file is refused after the values
// before its end have been filled.
void ReadXpmFile(const fs::path& path, ModelStore& store);
// Writes the tables; a geometric code whose GeomOD is 0 gets seven zeros.
// Throws std::logic_error when the pipework tables are not dimensioned.
void WriteXpmFile(const fs::path& path, const ModelStore& store);

}  // namespace model
