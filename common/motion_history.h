// The node motion file of a dynamic time-history run, written outside the
// system (model path + ".~HPLOT" + case): a sequence of 76-byte records.
// Record 0 is the header: a Long N (items, that is nodes, per time step) and
// a Single S (the number of time steps); the rest of it is not read. Item i
// (1..N) of time step s (1..S) is record (s - 1) x N + i: a Long node label,
// then Singles: the three displacements X, Y, Z, the three rotations, the
// six velocities and the six accelerations.
//
// The main program replays the displacements in a view; the graph program
// plots one component of one node against time. Both read it here.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/records.h"

namespace common {

inline constexpr std::size_t kMotionRecordLength = 76;

// One item record of a time step.
struct MotionRecord {
    std::int32_t Node = 0;
    // [0..2] displacements X, Y, Z, [3..5] rotations, [6..11] velocities,
    // [12..17] accelerations: component c (1..6) of motion type t (0
    // displacement, 1 velocity, 2 acceleration) is Values[6 t + c - 1].
    std::array<float, 18> Values{};
    std::array<float, 3> Displacement() const { return {Values[0], Values[1], Values[2]}; }
};

class MotionHistoryFile {
public:
    // Opens the file and reads its header. Throws FileError when the file is
    // missing or cannot be opened, FormatError when it holds no header.
    explicit MotionHistoryFile(const std::string& path);

    std::int32_t ItemsPerStep() const { return n_; }  // N of the header
    float StepCount() const { return s_; }            // S of the header, as stored
    const std::string& Path() const { return path_; }
    // Records after the header (a short last record is not counted).
    std::int64_t ItemRecords() const;
    // Whole time steps the file holds after its header (0 when N < 1).
    std::int32_t WholeSteps() const;

    // Item `item` (1..N) of time step `step` (from 1). Throws FormatError for
    // an item or step outside the file: nothing is read past its end.
    MotionRecord Item(std::int32_t step, std::int32_t item) const;

private:
    RecordFile file_;
    std::string path_;
    std::int32_t n_ = 0;
    float s_ = 0;
};

}  // namespace common
