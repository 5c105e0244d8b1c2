// Fixed record lengths of the model set's binary files that more than one
// program reads.
#pragma once

#include <cstddef>

namespace common {

// .XEC: one record per element, then one per couple, each of this length.
inline constexpr std::size_t kConnectivityRecordBytes = 28;

// .XYZ: one record per node (defined flag, X, Y, Z), then one per restraint
// (the node and its six codes), both of this length.
inline constexpr std::size_t kNodeRecordBytes = 14;

}  // namespace common
