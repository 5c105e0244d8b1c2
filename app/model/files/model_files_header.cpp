// The text files of the model set: header .XSZ, active defaults .XOP and the
// display switches .XDE.
#include <limits>

#include "app/model/files/model_files.h"
#include "app/model/files/model_files_io.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/text.h"

namespace model {

using namespace files_detail;

namespace {

// These limits go to LineIntegers as its range, so a number is refused before a cast to the
// narrower store type could wrap it: 40000 in a 16-bit field ends in Damaged() and does not turn
// into -25536.
constexpr long kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr long kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr long kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr long kInt32Max = std::numeric_limits<std::int32_t>::max();

// The last line gets its CR LF too, so the text ends in a line break; an empty list gives an empty
// text.
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace

fs::path ModelFilePath(const ModelStore& store, std::string_view ext)
{
    return fs::path(common::ModelFile(store.ModelPath, ext));
}

// ---- .XSZ -------------------------------------------------------------------

XszHeader ReadXszFile(const fs::path& path, ModelStore& store)
{
    const std::vector<std::string> lines = ReadLines(path);
    XszHeader header;
    header.Version = TextValue(LineAt(path, lines, 1));
    store.ModelName = TextValue(LineAt(path, lines, 2));
    store.ModelTitle = TextValue(LineAt(path, lines, 3));
    store.ModelUnits = TextValue(LineAt(path, lines, 4));
    header.SaveDate = TextValue(LineAt(path, lines, 5));
    header.SaveTime = TextValue(LineAt(path, lines, 6));

    // Counters are labels: a negative one cannot come from a save.
    const std::vector<long> line7 = LineIntegers(path, LineAt(path, lines, 7), 7, 4, 0, kInt16Max);
    // These counters must be in the store before the node and property files are read:
    // ReadXyzFile, ReadXelFile and the like take their loop ends from them, since those files hold
    // no counts.
    store.ElementCount = std::int16_t(line7[0]);
    store.CoupleCount = std::int16_t(line7[1]);
    store.NodeCount = std::int16_t(line7[2]);
    store.RestCount = std::int16_t(line7[3]);
    const std::vector<long> line8 = LineIntegers(path, LineAt(path, lines, 8), 8, 3, 0, kInt16Max);
    store.GeomCount = std::int16_t(line8[0]);
    store.MatCount = std::int16_t(line8[1]);
    store.CouplePropCount = std::int16_t(line8[2]);

    store.ModelDesc = TextValue(LineAt(path, lines, 11));
    store.ModelBy = TextValue(LineAt(path, lines, 12));
    store.ModelRef = TextValue(LineAt(path, lines, 13));
    store.InchUnits =
        std::int32_t(LineIntegers(path, LineAt(path, lines, 15), 15, 1, kInt32Min, kInt32Max)[0]);
    return header;
}

void WriteXszFile(const fs::path& path, const ModelStore& store)
{
    const std::vector<std::string> lines = {
        kModelFileVersion,
        TextLine(store.ModelName),
        TextLine(store.ModelTitle),
        TextLine(store.ModelUnits),
        TextLine(store.SaveDate),
        TextLine(store.SaveTime),
        IntegerLine({store.ElementCount, store.CoupleCount, store.NodeCount, store.RestCount}),
        IntegerLine({store.GeomCount, store.MatCount, store.CouplePropCount}),
        "0",  // reserved
        "0",  // reserved
        TextLine(store.ModelDesc),
        TextLine(store.ModelBy),
        TextLine(store.ModelRef),
        "0",  // reserved
        IntegerLine({store.InchUnits}),
        "0",
        "0",
    };
    common::WriteFileAtomic(path, JoinLines(lines));
}

// ---- .XOP -------------------------------------------------------------------

void ReadXopFile(const fs::path& path, ModelStore& store)
{
    const std::vector<std::string> lines = ReadLines(path);
    // Both lines are parsed before the store is touched, so a damaged file leaves the active
    // defaults as they were.
    const long actType = LineIntegers(path, LineAt(path, lines, 1), 1, 1, kInt16Min, kInt16Max)[0];
    const std::vector<long> fe = LineIntegers(path, LineAt(path, lines, 2), 2, 3, kInt16Min, kInt16Max);
    store.input.ActType = std::int16_t(actType);
    store.input.ActFEType = std::int16_t(fe[0]);
    store.input.ActFENodeVal = std::int16_t(fe[1]);
    store.input.ActFENodes = std::int16_t(fe[2]);
}

// The store is not const because the reset below changes the running session as well as the file:
// an ActType of 3 is 0 in both after the call, while 6 stays.
void WriteXopFile(const fs::path& path, ModelStore& store)
{
    // Only the cable type is kept as the active line element type from one
    // session to the next.
    if (store.input.ActType != 6) {
        store.input.ActType = 0;
    }
    std::vector<std::string> lines = {
        IntegerLine({store.input.ActType}),
        IntegerLine({store.input.ActFEType, store.input.ActFENodeVal, store.input.ActFENodes}),
    };
    // Zeros fill the file up to nine lines; ReadXopFile needs just the first two.
    for (int i = 3; i <= 9; ++i) {
        lines.emplace_back("0");
    }
    common::WriteFileAtomic(path, JoinLines(lines));
}

// ---- .XDE -------------------------------------------------------------------

DisplaySwitches ReadXdeFile(const fs::path& path)
{
    const std::vector<std::string> lines = ReadLines(path);
    const std::vector<long> v = LineIntegers(path, LineAt(path, lines, 1), 1, 10, kInt16Min, kInt16Max);
    DisplaySwitches s;
    // The order of these pointers is the file order, from v[0] for ElementDisplay to v[9] for
    // PipeCoeffDisplay. It must stay in step with the list in WriteXdeFile, or switches would
    // trade values without an error.
    std::int16_t* fields[] = {&s.ElementDisplay,       &s.NodeDisplay,        &s.CoupleDisplay,
                              &s.RestraintDisplay,     &s.OrientTriadDisplay, &s.CsysTriadDisplay,
                              &s.LocalRotationDisplay, &s.OffsetDisplay,      &s.ReleaseDisplay,
                              &s.PipeCoeffDisplay};
    for (std::size_t i = 0; i < 10; ++i) {
        *fields[i] = std::int16_t(v[i]);
    }
    return s;
}

void WriteXdeFile(const fs::path& path, const DisplaySwitches& s)
{
    const std::string line = IntegerLine(
        {s.ElementDisplay, s.NodeDisplay, s.CoupleDisplay, s.RestraintDisplay, s.OrientTriadDisplay,
         s.CsysTriadDisplay, s.LocalRotationDisplay, s.OffsetDisplay, s.ReleaseDisplay, s.PipeCoeffDisplay});
    common::WriteFileAtomic(path, line + "\r\n");
}

}  // namespace model
