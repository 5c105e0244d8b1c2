#include "app/model/store/store_records.h"

#include <algorithm>
#include <vector>

#include "common/errors.h"
#include "common/records.h"

namespace model {

namespace {

template <std::size_t N>
std::array<std::uint8_t, N> ToArray(const std::vector<std::uint8_t>& bytes)
{
    std::array<std::uint8_t, N> out{};
    std::copy_n(bytes.begin(), std::min(N, bytes.size()), out.begin());
    return out;
}

void NeedBytes(std::span<const std::uint8_t> bytes, std::size_t n, const char* what)
{
    if (bytes.size() < n) {
        throw common::FormatError(std::string(what) + ": record of " + std::to_string(bytes.size()) +
                                  " bytes, " + std::to_string(n) + " needed");
    }
}

}  // namespace

std::array<std::uint8_t, kElemOffsetRecordLength> PackOffsetRecord(const ElemOffsetRecord& r)
{
    std::vector<std::uint8_t> bytes;
    common::RecordWriter w(bytes);
    w.I16(r.Code).I16(r.End1RefElem).F32(r.End1DX).F32(r.End1DY).F32(r.End1DZ);
    w.I16(r.End2RefElem).F32(r.End2DX).F32(r.End2DY).F32(r.End2DZ);
    return ToArray<kElemOffsetRecordLength>(bytes);
}

std::array<std::uint8_t, kPipeParamRecordLength> PackPipeParamRecord(const PipeParamRecord& r)
{
    std::vector<std::uint8_t> bytes;
    common::RecordWriter w(bytes);
    w.I16(r.Type).I16(r.End).F32(r.KFlex).F32(r.SifIn).F32(r.SifOut).F32(r.BendRadius).F32(r.MitreAngle);
    return ToArray<kPipeParamRecordLength>(bytes);
}

ElemOffsetRecord UnpackOffsetRecord(std::span<const std::uint8_t> bytes)
{
    NeedBytes(bytes, kElemOffsetRecordLength, "offset record");
    common::RecordReader rd(bytes.first(kElemOffsetRecordLength), "offset record");
    ElemOffsetRecord r;
    r.Code = rd.I16();
    r.End1RefElem = rd.I16();
    r.End1DX = rd.F32();
    r.End1DY = rd.F32();
    r.End1DZ = rd.F32();
    r.End2RefElem = rd.I16();
    r.End2DX = rd.F32();
    r.End2DY = rd.F32();
    r.End2DZ = rd.F32();
    return r;
}

PipeParamRecord UnpackPipeParamRecord(std::span<const std::uint8_t> bytes)
{
    NeedBytes(bytes, kPipeParamRecordLength, "pipe parameter record");
    common::RecordReader rd(bytes.first(kPipeParamRecordLength), "pipe parameter record");
    PipeParamRecord r;
    r.Type = rd.I16();
    r.End = rd.I16();
    r.KFlex = rd.F32();
    r.SifIn = rd.F32();
    r.SifOut = rd.F32();
    r.BendRadius = rd.F32();
    r.MitreAngle = rd.F32();
    return r;
}

}  // namespace model
