// The results file of a load case, <model>.F<case>, written after the solver
// by the post-processor (a program outside the system) and only read here.
//
// One ResultsFile holds the header of one case: its titles, combination
// entries, the counts D, P and T, the element lengths, the two load element
// lists, the FE record positions, the marker and the trailer. Every record
// is reached with one seek from these and from the model counts the header
// was read with; nothing else of the case is held. Positions are 64-bit and
// every record number, FE record position and record end is checked against
// the counts and the file's length, and every load record's element against
// 1..E, so a short or damaged file is reported as such and never listed as
// values.
//
// Layout (bytes from 1): six 55-character titles; K at 331; K entries of
// 171 bytes from 333; four Single size counts; D (Integer); P and T
// (Singles); H = 358 + 171 K. Then the element lengths (4E), the element
// force records (72E), the partial-load elements (2P) and records (32P), the
// point-load elements (2T) and records (28T), the node displacements (24N),
// the reactions (26R), the prescribed displacements (26D), 12 unused bytes,
// the couple end forces (48C), the pressure end forces (4E), the FE record
// positions (4E Longs), the marker (Integer; the six trailer Integers follow
// when it is 123) and at +14 the internal and external pressures (8E).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/records.h"

namespace model {
class ModelStore;
}

namespace results {

// A results file that is missing, short or damaged, or a record that lies
// outside it; the text names the file.
class ResultsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The counts of the model a results file must fit: E, N, R and C.
struct ModelCounts {
    std::int32_t elements = 0, nodes = 0, restraints = 0, couples = 0;
};
ModelCounts CountsOf(const model::ModelStore& store);

struct CaseEntry {
    std::string Case;  // the first 10 characters of its first field
    std::string Name;  // the first 8 characters of its second field
    std::int16_t LoadCase = 0;
    float Factor = 0;
    std::string Title;  // the 55-character description in an 80-character field
};

struct ElementForces {
    std::array<float, 2> DistLoadX{}, DistLoadY{}, DistLoadZ{};  // end 1, end 2
    std::array<float, 12> EndForces{};                           // end 1 then end 2: Fx, Fy, Fz, Mx, My, Mz
};

struct PartialLoad {
    float Start = 0, End = 0;
    std::array<float, 2> X{}, Y{}, Z{};  // at start, at end
};

struct PointLoad {
    float Pos = 0;
    std::array<float, 6> Comp{};
};

// A reaction or prescribed-displacement record: its node and six values.
struct NodeRecord {
    std::int16_t Node = 0;
    std::array<float, 6> Values{};
};

// Six components Sx, Sy, Sz, Sxy, Syz, Sxz per node position 1..10 (index 0
// unused); the second surface for element types 50 to 59.
using StressSet = std::array<std::array<float, 6>, 11>;
struct FeStresses {
    int Positions = 0;
    bool TwoSurfaces = false;
    StressSet Surface1{}, Surface2{};
};

struct Pressures {
    float EndForce = 0, Internal = 0, External = 0;
};

// Said by a command that shows results when the view has no case open.
inline constexpr const char* kNoResultCase =
    "No result case is open: open one with File > Open Proc. Results first";

inline constexpr const char* kModelSizeChanged =
    "Model size has changed since solution.\nInvalid results may be obtained.\n"
    "(not applicable to fatigue life plots)\n\nRe-run this case.";

class ResultsFile {
public:
    // <model path>.F<case>, the case in digits.
    static std::string PathOf(const std::string& modelPath, std::int16_t caseNumber);

    enum class Header { Read, SizeChanged };
    // Reads the header of the file at path for a model of these counts. With
    // SizeChanged (the four size counts do not sum to C + E + N + R) nothing
    // of this object changes and no record can be read from the new file.
    // Throws ResultsError for a missing, short or damaged file (a partial or
    // point load record naming an element outside 1..E among them); this
    // object then stays as it was.
    Header ReadHeader(const std::string& path, const ModelCounts& counts);
    bool HasHeader() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    const ModelCounts& Counts() const { return counts_; }

    // ---- the header ---------------------------------------------------------------
    std::array<std::string, 6> Titles;  // 55 characters each, as stored
    std::string ModelTitle() const { return Titles[0]; }
    std::string ModelUnits() const { return Titles[1]; }
    std::string LoadComment() const;  // title 3 without blanks around it
    std::string CombTitle() const { return Titles[5]; }
    std::vector<CaseEntry> Entries;
    std::int16_t D = 0;                        // prescribed-displacement records (NodeDispCount)
    std::int16_t P = 0;                        // partial distributed load records
    std::int16_t T = 0;                        // element point-load records
    std::vector<float> ElemLength;             // 1..E (index 0 unused)
    std::vector<std::int16_t> DistLoadElem;    // 1..P
    std::vector<std::int16_t> PointLoadElems;  // 1..T
    std::vector<std::int32_t> FeRecordOffset;  // 1..E
    std::int64_t FeTablePosition = 0;          // byte (from 1) of the FE record position table
    std::int16_t Marker = 0;
    // ResultAve, ResultAS, ResultAS2, ResultAS3, ResultGSh, ResultCS; kept from
    // an earlier file when the marker is not 123.
    std::array<std::int16_t, 6> Trailer{};

    // ---- the records ----------------------------------------------------------------
    // Each throws ResultsError for a record number outside its block or a
    // record beyond the end of the file.
    std::array<float, 6> GetNodeDisplacement(std::int32_t node) const;
    // The displacements of nodes 1..N of the file, read in one go (index 0
    // unused).
    std::vector<std::array<float, 6>> GetNodeDisplacements() const;
    ElementForces GetElementForces(std::int32_t element) const;
    PartialLoad GetPartialLoad(std::int32_t k) const;
    PointLoad GetPointLoad(std::int32_t k) const;
    NodeRecord GetReaction(std::int32_t k) const;
    // Reaction record k, which belongs to restraint entry k of the model:
    // a record that names another node than the entry's is damage.
    NodeRecord GetReactionAt(std::int32_t k, std::int32_t restrainedNode) const;
    NodeRecord GetPrescribedDisplacement(std::int32_t k) const;
    std::array<float, 12> GetCoupleForces(std::int32_t couple) const;
    Pressures GetElementPressures(std::int32_t element) const;
    // The FE record of an element with nodePositions nodes (1..10) and its
    // element type (two surfaces for 50..59).
    FeStresses GetFeElementStresses(std::int32_t element, int nodePositions, int elementType) const;

    // Opens the file again for the records (the listings do this before each
    // listing); a file changed on disc since (its size or time) has its
    // header read again. Throws ResultsError naming the file when it is no
    // longer there or is damaged, and with kModelSizeChanged when the new
    // file is of a model of other counts.
    void Reopen();

    // Changes with every header read and whenever Reopen finds the file
    // changed on disc (its size or time): what was worked out from the
    // records of one generation holds for it alone. Never 0 once a header
    // is read; no two headers share one.
    std::uint64_t Generation() const { return generation_; }
    // How many reads of records the file has answered since it was opened
    // (a redraw that only draws what was kept asks for none).
    std::uint64_t RecordsRead() const { return recordsRead_; }

    // The byte positions (from 1) of the blocks, from the header's counts.
    std::int64_t H() const { return 358 + 171 * std::int64_t(Entries.size()); }
    std::int64_t A1() const { return H() + 76 * std::int64_t(counts_.elements); }
    std::int64_t A2() const { return A1() + 34 * std::int64_t(P); }
    std::int64_t A3() const { return A2() + 30 * std::int64_t(T); }
    std::int64_t A4() const { return A3() + 24 * std::int64_t(counts_.nodes); }
    std::int64_t A5() const { return A4() + 26 * std::int64_t(counts_.restraints); }
    std::int64_t B() const { return A5() + 26 * std::int64_t(D); }

private:
    // n bytes from byte `first` (from 1), checked against the file's length.
    std::vector<std::uint8_t> Bytes(std::int64_t first, std::size_t n, const char* what) const;
    void CheckRecord(std::int32_t k, std::int32_t count, const char* what) const;

    // The file's size and modification time as last opened.
    std::pair<std::int64_t, std::int64_t> Stamp() const;
    std::string path_;
    ModelCounts counts_;
    std::uint64_t generation_ = 0;
    // A block of records as last read whole, and the generation it was read
    // in (0: none yet): the element forces, the node displacements, the
    // pressure end forces and the element pressures.
    struct Block {
        std::vector<std::uint8_t> bytes;
        std::uint64_t generation = 0;
    };
    mutable Block forceBlock_, nodeBlock_, thrustBlock_, pressureBlock_;
    // Record k (from 1) of `size` bytes of the block of `count` starting at
    // byte `first` (from 1), through the kept block.
    std::vector<std::uint8_t> Record(Block& block, std::int64_t first, std::int32_t count, std::size_t size,
                                     std::int32_t k, const char* what) const;
    mutable std::uint64_t recordsRead_ = 0;
    std::pair<std::int64_t, std::int64_t> stamp_{-1, -1};
    mutable common::ByteFile file_;
};

}  // namespace results
