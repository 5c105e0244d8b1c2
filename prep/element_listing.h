// The element load listing .2<case>: what the load preparation put on each
// element, in member axes, for the companion programs that draw and check
// members. A 189-byte header, then per element label 1..NE an Integer label
// followed by tagged load records (a negative Integer tag each):
//   -1 whole-member body load: 6 Single (start X, end X, start Y, end Y, start Z, end Z)
//   -2 distributed-load entry: Integer entry, Single start, Single end, 6 Single intensities
//   -3 point-load entry: Integer entry, Single position, 6 Single (Fx..Mz)
//   -4 pressure: Single end force, Single internal, Single external pressure
// The merge of combination components reads and writes it with these helpers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/records.h"

namespace prep {

inline constexpr std::size_t kListingTextLength = 55;
inline constexpr std::size_t kListingHeaderBytes = 189;

struct ListingHeader {
    std::string Description;  // LoadDesc
    std::string Date;
    std::string Time;
    float ElementCount = 0;
    float NodeCount = 0;
    float NodeForceCount = 0;
    float NodeDispCount = 0;
    float PointLoadCount = 0;
    float DistLoadCount = 0;
};

void PutListingHeader(common::RecordWriter& w, const ListingHeader& h);
ListingHeader GetListingHeader(common::RecordReader& r);

struct ListingDistItem {
    std::int16_t Entry = 0;
    float Start = 0, End = 0;
    std::array<float, 6> Intensity{};
};
struct ListingPointItem {
    std::int16_t Entry = 0;
    float Position = 0;
    std::array<float, 6> Value{};
};

// The load records of one element.
struct ElementLoadBlock {
    bool HasBody = false;
    std::array<float, 6> Body{};
    std::vector<ListingDistItem> Dist;
    std::vector<ListingPointItem> Points;
    bool HasPressure = false;
    std::array<float, 3> Pressure{};  // end force, internal, external
};

// Writes the records of a block (not its label) in the order -1, -2..., -3...,
// -4, each only where the block has one.
void PutElementLoadBlock(common::RecordWriter& w, const ElementLoadBlock& b);

// ReadElementLoadBlock: reads tagged records up to the next element's label
// (a non-negative Integer, consumed) or the end of the data, and adds them,
// multiplied by factor, to acc: -1 and -4 values are summed, -2 and -3 items
// appended. Returns false at the end of the data. More than maxItems -2 or -3
// items throw IndexError.
bool ReadElementLoadBlock(common::RecordReader& r, float factor, int maxItems, ElementLoadBlock& acc);

}  // namespace prep
