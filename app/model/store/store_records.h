// The two fixed-length records that the model store keeps a work copy of:
// the end offsets of an element or couple (scratch file .~OF and the offset
// section of .XEC) and the pipe parameters of an element (.XEP and .XEPS).
// Both are written packed and little-endian through these functions only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace model {

// End offsets of one element or couple; 30 bytes on file, fields in this order.
// Components are in model length units, from the node to the member's end.
struct ElemOffsetRecord {
    std::int16_t Code = 0;         // 0 none, 1 end 1, 2 end 2, 3 both ends
    std::int16_t End1RefElem = 0;  // axes of the end-1 components: 0 global, n > 0 element n
    float End1DX = 0, End1DY = 0, End1DZ = 0;
    std::int16_t End2RefElem = 0;  // as End1RefElem, for end 2
    float End2DX = 0, End2DY = 0, End2DZ = 0;

    bool operator==(const ElemOffsetRecord&) const = default;
};
inline constexpr std::size_t kElemOffsetRecordLength = 30;

// Pipe parameters of one element; 24 bytes on file, record number = element.
struct PipeParamRecord {
    std::int16_t Type = 0;  // fitting type 1..19, 0 none
    std::int16_t End = 0;   // element end of the fitting: 1, 2, or 3 for both
    float KFlex = 0;        // flexibility factor
    float SifIn = 0;        // in-plane stress intensification factor
    float SifOut = 0;       // out-of-plane stress intensification factor
    float BendRadius = 0;   // bend radius (model length units), or the fourth dialog value
    float MitreAngle = 0;   // mitre angle (degrees), or the fifth dialog value

    bool operator==(const PipeParamRecord&) const = default;
};
inline constexpr std::size_t kPipeParamRecordLength = 24;

// Packs a record into its file bytes.
std::array<std::uint8_t, kElemOffsetRecordLength> PackOffsetRecord(const ElemOffsetRecord& r);
std::array<std::uint8_t, kPipeParamRecordLength> PackPipeParamRecord(const PipeParamRecord& r);

// Unpacks a record from its file bytes; throws common::FormatError when fewer
// bytes than the record length are given (extra bytes are ignored).
ElemOffsetRecord UnpackOffsetRecord(std::span<const std::uint8_t> bytes);
PipeParamRecord UnpackPipeParamRecord(std::span<const std::uint8_t> bytes);

}  // namespace model
