// The files that a save derives from the model store for the solver and the
// other programs, which the main program never reads back: the solver
// element records .XE1 and .XE2 (48 bytes per element, then per couple), the
// coordinate-system axes .XCT, the constant-driven element records .XE5, the
// packed real constants .XE4, the orientation points .XFN, the node
// renumbering identity .XRN and the pipe weight factors .XPL.
//
// Each writer assembles its file in memory and writes it whole through a
// temporary name (common::WriteFileAtomic), so a file never keeps a tail of
// an older, longer one. Writers throw common::FileError.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/model/save/solver_values.h"
#include "app/model/store/element_axes.h"
#include "app/model/store/store_records.h"
#include "common/array2.h"

namespace model {

class ModelStore;

inline constexpr std::size_t kSolverRecordLength = 48;

// The pipe parameter record of an element (from .XEP during a save).
using PipeParamSource = std::function<PipeParamRecord(std::int32_t element)>;

// .XE1. Element records need ElemLength and the direction cosines of the
// preparation; an element or couple with offsets (its own, or a rigid link's
// in `links`) gets its offset-adjusted length and cosines (kept in the store)
// and its six local offsets. Field 12 of a line element without offsets is
// GeomArea x MatDensity x the element's pipe weight factor (1.0 without
// pipework tables). Returns the bends (BeamType 2, 3) without offsets whose
// length / 1.42 exceeds the bend radius. Throws common::FileError also when
// .~OF cannot be read.
std::vector<std::int16_t> WriteXe1File(const std::filesystem::path& path, ModelStore& store, AxisWork& work,
                                       const RigidLinks& links);

// .XE2. `groundNodes` is the couple-to-ground table of the preparation;
// `pipeParams` gives the records of elements with pipe parameters (their
// flexibility factor divides the bending stiffnesses; a factor of 0 is taken
// as 1). Field 13 of a node-list element is Z.E/(E - Z) (0 when E equals Z),
// field 14 is 0. Returns the line elements whose taper code, without sign, is
// above GeomCount.
std::vector<std::int16_t> WriteXe2File(const std::filesystem::path& path, ModelStore& store,
                                       const common::Array1<std::int16_t>& groundNodes,
                                       const PipeParamSource& pipeParams);

// .XCT: the axes of user systems 1..20, 9 floats each, row by row.
void WriteXctFile(const std::filesystem::path& path, const ModelStore& store);

// .XE5: one 48-byte record per element from its integer constant set.
void WriteXe5File(const std::filesystem::path& path, const ModelStore& store, AxisWork& work);

// .XE4: RealConstCount, then per set its leading non-zero values with their
// second values.
void WriteXe4File(const std::filesystem::path& path, const ModelStore& store);

// .XFN: element number and y-axis point of every non-linear line element
// (BeamType above 5), ended by -1. May recompute ElemRot from a third node.
void WriteXfnFile(const std::filesystem::path& path, ModelStore& store, AxisWork& work);

// .XRN: per node 1..NodeCount the line " n  d  n " with d = NodeDefined (0
// when negative).
void WriteXrnFile(const std::filesystem::path& path, const ModelStore& store);

// .XPL, the pipe weight factors that scale the self weight of pipe elements
// for contents, lining and insulation (PipeWeightFactor): writes those of
// elements first..last at byte 4 (element - 1) of the file at path (found in
// any letter case), keeping the rest of the file; a write that reaches the
// model's last element ends the file there, so no factor of an element that
// no longer exists stays behind. factor receives the factor of the last
// element written. Throws std::out_of_range for elements outside the model
// and common::FileError when the file cannot be read or written.
void WritePipeWeights(const std::filesystem::path& path, const ModelStore& store, int first, int last,
                      float& factor);

// .XPL of the whole model: the pipe weight factor of every element
// 1..ElementCount.
void WriteXplFile(const std::filesystem::path& path, const ModelStore& store);

}  // namespace model
