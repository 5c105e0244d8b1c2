/*
 * Evaluates a pipe element's expansion coefficient and modulus at its temperature and keeps a
 * record of each evaluation. Open loads the files into memory, and later lookups work on those
 * bytes. MaterialAtTemp takes the element's material code, has Table decode the rows, interpolates
 * three columns and appends one record to records_, so the model tables and the case's element
 * temperatures must be filled beforehand. Weight factors are a separate lookup that uses neither
 * the temperature tables nor the records.
 */
#include "prep/pipe_material.h"

#include "common/errors.h"
#include "common/files.h"
#include "prep/prep_errors.h"

namespace prep {

namespace {

float Column(const PipeTableRow& r, PipeColumn c)
{
    switch (c) {
        case PipeColumn::Alpha:
            return r.Alpha;
        case PipeColumn::Modulus:
            return r.Modulus;
        case PipeColumn::Fourth:
            return r.Fourth;
    }
    return 0.0f;
}

std::vector<std::uint8_t> ReadIfPresent(const std::string& path)
{
    if (!common::FileExistsNoCase(path)) {
        return {};
    }
    return common::ReadAllBytes(path);
}

}  // namespace

std::int64_t PipeTablePosition(std::int64_t geomCount, std::int64_t m)
{
    // With 2 geometric codes, the table of material 3 starts at 28 * 2 + 256 * 2 + 16 = 584.
    return kPipeGeomBytes * geomCount + kPipeMaterialBytes * (m - 1) + kPipeTableOffset;
}

float InterpolatePipeColumn(const PipeTempTable& t, PipeColumn c, float x, float fallback, int& jmax)
{
    // Row j of the table, 1-based; row 0 is no row and holds nothing.
    auto value = [&](int j) { return j >= 1 ? Column(t[std::size_t(j - 1)], c) : 0.0f; };
    float result = fallback;
    float tmax = -1000.0f;
    // Stops at row 14, because each pass reads row i and row i + 1.
    for (int i = 1; i <= kPipeTableRows - 1; ++i) {
        const float ti = t[std::size_t(i - 1)].Temperature;
        const float tn = t[std::size_t(i)].Temperature;
        if (ti > tmax) {
            tmax = ti;
            jmax = i;
        }
        // A falling pair encloses no x, so zero rows after the filled ones are not interpolated
        // against. With temperatures 20, 100, 200, 0, 0 and so on, x = 250 keeps the value of row
        // 3, since the zeros never raise tmax.
        if (x < ti || x > tn) {
            if (x > tmax) {
                result = value(jmax);
            }
            if (x < t[0].Temperature) {
                result = value(1);
            }
            continue;
        }
        // Equal temperatures would divide by zero, so result stays as it was. For x = 60 between
        // 20 (value 200) and 100 (value 180) the result is 200 + 40 * (-20) / 80 = 190.
        if (tn != ti) {
            result = value(i) + (x - ti) * (value(i + 1) - value(i)) / (tn - ti);
        }
        break;
    }
    return result;
}

void PutPipeMaterialRecord(common::RecordWriter& w, const PipeMaterialRecord& r)
{
    // The order of the calls is the record's layout: 2 + 5 * 4 = 22 bytes.
    w.I16(r.Element).F32(r.AlphaRatio).F32(r.ModulusRatio).F32(r.Fourth).F32(r.Ambient).F32(r.Temperature);
}

std::optional<PipeMaterialFile> PipeMaterialFile::Open(const PrepState& s)
{
    const std::string xpm = s.ModelPath + ".XPM";
    if (!common::FileExistsNoCase(xpm)) {
        return std::nullopt;
    }
    return PipeMaterialFile(common::ReadAllBytes(xpm), ReadIfPresent(s.ModelPath + ".XPL"), s.GC(), xpm);
}

PipeMaterialFile::PipeMaterialFile(std::vector<std::uint8_t> xpm, std::vector<std::uint8_t> xpl,
                                   int geomCount, std::string xpmPath)
    : xpm_(std::move(xpm)), xpl_(std::move(xpl)), geomCount_(geomCount), xpmPath_(std::move(xpmPath))
{
}

PipeTempTable PipeMaterialFile::Table(int m) const
{
    if (m < 1) {
        throw PrepError(kErrBadData, xpmPath_ + ": an element without a material has no temperature table");
    }
    const std::int64_t pos = PipeTablePosition(geomCount_, m);
    const std::int64_t bytes = std::int64_t(kPipeTableRows) * 16;
    // All 240 bytes of the table must lie inside the file before the reader seeks to it.
    if (pos < 0 || pos + bytes > std::int64_t(xpm_.size())) {
        throw common::FormatError(xpmPath_ + ": the file ends before the temperature table of material " +
                                  std::to_string(m));
    }
    common::RecordReader r(xpm_, xpmPath_);
    r.Seek(std::size_t(pos));
    PipeTempTable t;
    for (PipeTableRow& row : t) {
        row.Temperature = r.F32();
        row.Alpha = r.F32();
        row.Modulus = r.F32();
        row.Fourth = r.F32();
    }
    return t;
}

float PipeMaterialFile::WeightFactor(int e) const
{
    // Element 3 reads bytes 8 to 11. For e below 1 the unsigned product wraps, so the next test
    // checks e before it looks at pos.
    const std::size_t pos = std::size_t(e - 1) * 4;
    if (e < 1 || pos + 4 > xpl_.size()) {
        return 1.0f;
    }
    common::RecordReader r(xpl_);
    r.Seek(pos);
    return r.F32();
}

bool PipeMaterialFile::WeightFactorsComplete(int elementCount) const
{
    // A negative count is taken as 0; converted to size_t it would become a huge number.
    return xpl_.size() >= std::size_t(elementCount < 0 ? 0 : elementCount) * 4;
}

PipeValues PipeMaterialFile::MaterialAtTemp(const PrepState& s, int e)
{
    const ModelTables& m = s.model;
    const int mat = m.ElemMat[e];
    // Read before anything is written, so a bad material code or a short file throws with records_
    // unchanged.
    const PipeTempTable table = Table(mat);
    // An element whose temperature no record gives stands at the ambient.
    const float t =
        s.loads.ElemTempGiven[e] != 0 ? (s.loads.ElemTemp[e] + s.loads.ElemTempOpp[e]) / 2.0f : s.AmbientTemp;
    const float matAlpha = m.MatAlpha[mat];
    const float matE = m.MatE[mat];
    int jmax = 0;
    PipeValues v;
    v.Alpha = InterpolatePipeColumn(table, PipeColumn::Alpha, t, matAlpha, jmax);
    v.Modulus = InterpolatePipeColumn(table, PipeColumn::Modulus, t, matE, jmax);
    PipeMaterialRecord r;
    r.Element = std::int16_t(e);
    r.AlphaRatio = matAlpha > 0.0f ? v.Alpha / matAlpha : 1.0f;
    r.ModulusRatio = matE > 0.0f ? v.Modulus / matE : 1.0f;
    r.Fourth = InterpolatePipeColumn(table, PipeColumn::Fourth, t, 1.0e-6f, jmax);
    r.Ambient = s.AmbientTemp;
    r.Temperature = t;
    common::RecordWriter w(records_);
    PutPipeMaterialRecord(w, r);
    return v;
}

}  // namespace prep
