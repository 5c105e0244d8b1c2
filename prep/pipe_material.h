// Pipe material values at temperature: the temperature tables of the model's
// pipework tables (.XPM), the pipe weight factors (.XPL) and the pipe material
// file .3<case> of a prepared case, one 22-byte record per evaluation, left
// for the companion programs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/records.h"
#include "prep/prep_state.h"

namespace prep {

// One row of a material's temperature table.
struct PipeTableRow {
    float Temperature = 0;
    float Alpha = 0;    // coefficient of thermal expansion
    float Modulus = 0;  // elastic modulus
    float Fourth = 0;   // the table's fourth value
};
inline constexpr int kPipeTableRows = 15;
using PipeTempTable = std::array<PipeTableRow, kPipeTableRows>;

// Bytes of .XPM: per geometric code, then per material (16 bytes of other
// values before each table of 15 rows of four Singles).
inline constexpr std::int64_t kPipeGeomBytes = 28;
inline constexpr std::int64_t kPipeMaterialBytes = 256;
inline constexpr std::int64_t kPipeTableOffset = 16;
// The 0-based byte position of the table of material m (1 or more) in a file
// with geomCount geometric codes, in 64 bits for every material code.
std::int64_t PipeTablePosition(std::int64_t geomCount, std::int64_t m);

// The columns of the table that can be interpolated.
enum class PipeColumn { Alpha, Modulus, Fourth };

// Interpolation of one column at temperature x: linear between the two rows
// that enclose x, the value of the highest filled row above the table, that
// of the first row below it, fallback where the table gives nothing (x on a
// pair of equal temperatures before any enclosing pair). jmax is the row of
// the highest temperature seen: it carries from one column to the next of the
// same evaluation (0 at the first).
float InterpolatePipeColumn(const PipeTempTable& t, PipeColumn c, float x, float fallback, int& jmax);

// One record of .3<case> (22 bytes).
inline constexpr std::size_t kPipeMaterialRecordBytes = 22;
struct PipeMaterialRecord {
    std::int16_t Element = 0;
    float AlphaRatio = 0;    // interpolated coefficient / MatAlpha (1 when MatAlpha is not positive)
    float ModulusRatio = 0;  // interpolated modulus / MatE (1 when MatE is not positive)
    float Fourth = 0;        // interpolated fourth value (1.0E-6 where the table gives none)
    float Ambient = 0;       // ambient temperature of the case
    float Temperature = 0;   // mean temperature of the element at which the table was read
};
void PutPipeMaterialRecord(common::RecordWriter& w, const PipeMaterialRecord& r);

// The interpolated coefficient and modulus of an element at its temperature.
struct PipeValues {
    float Alpha = 0;
    float Modulus = 0;
};

// The pipework tables of a model and the pipe material records of one case.
class PipeMaterialFile {
public:
    // The model's .XPM and .XPL (found in any letter case); none when the
    // model has no .XPM. A missing .XPL gives every element the factor 1.
    static std::optional<PipeMaterialFile> Open(const PrepState& s);
    PipeMaterialFile(std::vector<std::uint8_t> xpm, std::vector<std::uint8_t> xpl, int geomCount,
                     std::string xpmPath);

    // The temperature table of material m. Throws PrepError(kErrBadData) for a
    // material code below 1 and common::FormatError when the file ends before
    // the table.
    PipeTempTable Table(int m) const;
    // The pipe weight factor of element e from .XPL; 1 where the file holds
    // none (see WeightFactorsComplete).
    float WeightFactor(int e) const;
    bool WeightFactorsComplete(int elementCount) const;

    // PipeMaterialAtTemp: reads the table of e's material at the element's
    // mean temperature (the ambient temperature when the mean is exactly 0),
    // appends the .3 record and returns the interpolated coefficient and
    // modulus.
    PipeValues MaterialAtTemp(const PrepState& s, int e);

    const std::vector<std::uint8_t>& Records() const { return records_; }

private:
    std::vector<std::uint8_t> xpm_, xpl_;
    int geomCount_ = 0;
    std::string xpmPath_;
    std::vector<std::uint8_t> records_;
};

}  // namespace prep
