// The modal results file <model>.H<case> of vibration and buckling modes:
// the node count Nh (Long at byte 1), the mode count M (Long at byte 9), the
// eigenvalues (Doubles from byte 41), then per mode and node a 48-byte record
// of six 8-byte slots Tx, Ty, Tz, Rx, Ry, Rz whose component is the Single in
// bytes 5-8 of the slot.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/records.h"

namespace results {

class ModalResultsFile {
public:
    // <model path>.H<case text without leading blanks>.
    static std::string PathOf(const std::string& modelPath, const std::string& caseText);

    // Opens the file and reads its header. Throws ResultsError for a missing,
    // short or damaged file.
    explicit ModalResultsFile(const std::string& path);

    std::int32_t NodeCount() const { return nodes_; }
    std::int32_t ModeCount() const { return modes_; }
    const std::vector<double>& Eigenvalues() const { return eigen_; }

    // GetModalDisplacement: the six components of node 1..Nh in mode 1..M.
    // Throws ResultsError for a node or mode outside the file.
    std::array<float, 6> GetModalDisplacement(std::int32_t node, std::int32_t mode) const;

private:
    std::string path_;
    std::int32_t nodes_ = 0, modes_ = 0;
    std::vector<double> eigen_;
    mutable common::ByteFile file_;
};

}  // namespace results
