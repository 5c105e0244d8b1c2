// The property files of the model set: property tables .XEL, section shapes
// .XPT and the pipework tables .XPM.
#include <stdexcept>

#include "app/model/files/model_files.h"
#include "app/model/files/model_files_io.h"

namespace model {

using namespace files_detail;

namespace {

// The sizes must equal what the read loops take, since Need() is called once per record. Here that
// is 3 text bytes, an I32, six F32, four stress point pairs, three F32, an I16 and three F32: 3 +
// 4 + 24 + 32 + 12 + 2 + 12 = 89.
constexpr std::size_t kGeomRecord = 89;
// Seven F32 and a name of 8 bytes: 28 + 8.
constexpr std::size_t kMatRecord = 36;
// An I16 flag and six F32 stiffnesses: 2 + 24.
constexpr std::size_t kStabRecord = 26;
constexpr std::size_t kOldStabRecord = 24;  // the older layout, without the flag
constexpr std::size_t kShapeRecord = 9;
constexpr std::size_t kPipeGeomRecord = 28;
// Four F32, then 15 rows of four F32: 16 + 240. A change of kTempRows changes this size too.
constexpr std::size_t kPipeMatRecord = 256;
constexpr int kTempRows = 15;
constexpr std::uint8_t kUnknownShape = '?';

// The pipework tables walk the geometric and material codes; they must be
// dimensioned for the counts before a file is read into them or written.
void RequirePipeTables(const fs::path& path, const ModelStore& store)
{
    // A failure here is a std::logic_error and not a FormatError: dimensioning the tables is the
    // caller's duty and says nothing about the file.
    const common::Array1<float>* perCode[] = {&store.GeomExt1, &store.GeomExt2, &store.GeomExt3,
                                              &store.GeomExt4, &store.GeomExt5, &store.GeomExt6,
                                              &store.GeomExt7};
    for (const auto* a : perCode) {
        if (a->Empty() || a->Hi() < store.GeomCount) {
            throw std::logic_error("The pipework tables are not dimensioned for " + path.filename().string());
        }
    }
    const common::Array1<float>* perMat[] = {&store.MatExt1, &store.MatExt2, &store.MatExt3, &store.MatExt4};
    for (const auto* a : perMat) {
        if (a->Empty() || a->Hi() < store.MatCount) {
            throw std::logic_error("The pipework tables are not dimensioned for " + path.filename().string());
        }
    }
    const common::Array2<float>* tables[] = {&store.MatTempTab, &store.MatTempTab2, &store.MatTempTab3,
                                             &store.MatTempTab4};
    for (const auto* t : tables) {
        // The first index is the temperature row and the second the material, so the two limits
        // are checked separately.
        if (t->Empty() || t->Hi1() < kTempRows || t->Hi2() < store.MatCount) {
            throw std::logic_error("The pipework tables are not dimensioned for " + path.filename().string());
        }
    }
}

}  // namespace

// ---- .XEL -------------------------------------------------------------------

void ReadXelFile(const fs::path& path, ModelStore& store)
{
    // The counts come from the .XSZ file, which must be read first. The file holds three runs
    // without separators: geometric codes, materials, couple properties. A wrong count in one run
    // therefore shifts the start of the next.
    BinaryIn in(path);
    // One table stands for its group in each of these checks. The loops index the other tables of
    // the group with the same number, so they must be dimensioned alike.
    CheckFits(path, store.GeomCount, store.GeomArea.Hi(), "geometric code");
    CheckFits(path, store.MatCount, store.MatE.Hi(), "material");
    CheckFits(path, store.CouplePropCount, store.StabFlag.Hi(), "couple property");

    for (int g = 1; g <= store.GeomCount; ++g) {
        in.Need(kGeomRecord, Item("geometric code", g));
        store.GeomKind[g] = in.Text(3);
        store.GeomDesig[g] = in.I32();
        store.GeomArea[g] = in.F32();
        store.GeomIy[g] = in.F32();
        store.GeomIz[g] = in.F32();
        store.GeomJ[g] = in.F32();
        store.GeomOD[g] = in.F32();
        store.GeomWall[g] = in.F32();
        // The Z value of a stress point comes before its Y value, as in WriteXelFile.
        for (int k = 1; k <= 4; ++k) {
            store.GeomStressPtZ(k, g) = in.F32();
            store.GeomStressPtY(k, g) = in.F32();
        }
        store.GeomShearAreaZ[g] = in.F32();
        store.GeomShearAreaY[g] = in.F32();
        store.GeomTorsionStressMod[g] = in.F32();
        store.GeomType[g] = in.I16();
        store.GeomStressModY[g] = in.F32();
        store.GeomStressModZ[g] = in.F32();
        store.GeomTorsionMod[g] = in.F32();
    }
    for (int m = 1; m <= store.MatCount; ++m) {
        in.Need(kMatRecord, Item("material", m));
        store.MatE[m] = in.F32();
        store.MatG[m] = in.F32();
        store.MatDensity[m] = in.F32();
        store.MatNu[m] = in.F32();
        store.MatAlpha[m] = in.F32();
        store.MatYield[m] = in.F32();
        store.MatUltimate[m] = in.F32();
        store.MatName[m] = in.Text(8);
    }
    if (store.CouplePropCount == 0) {
        return;  // the marker, if any, announces nothing
    }

    // Four bytes are asked for first because the layout is not known until they are read: they are
    // either the marker or a stiffness.
    in.Need(4, Item("couple property", 1));
    const float v = in.F32();
    // An exact comparison with the same constant that WriteXelFile puts in front of the records.
    // For two couple properties this layout takes 4 + 2 * 26 = 56 bytes, the older one 2 * 24 =
    // 48.
    if (v == kCouplePropMarker) {
        for (int p = 1; p <= store.CouplePropCount; ++p) {
            in.Need(kStabRecord, Item("couple property", p));
            store.StabFlag[p] = in.I16();
            for (int j = 1; j <= 6; ++j) {
                store.StabStiff(j, p) = in.F32();
            }
        }
        return;
    }
    // The older layout has no marker and no flags: the value read is the
    // first stiffness of couple property 1.
    in.Need(kOldStabRecord - 4, Item("couple property", 1));
    // The loop starts at 2 because v already holds the first stiffness, which also leaves 24 - 4 =
    // 20 bytes to ask for. This layout brings no flags, so StabFlag keeps what the store held.
    store.StabStiff(1, 1) = v;
    for (int j = 2; j <= 6; ++j) {
        store.StabStiff(j, 1) = in.F32();
    }
    // From the second property on the records are whole again, 24 bytes with all six stiffnesses.
    for (int p = 2; p <= store.CouplePropCount; ++p) {
        in.Need(kOldStabRecord, Item("couple property", p));
        for (int j = 1; j <= 6; ++j) {
            store.StabStiff(j, p) = in.F32();
        }
    }
}

void WriteXelFile(const fs::path& path, const ModelStore& store)
{
    // All three counts are checked before the first table access, and the file is not touched
    // until Commit, so a refused count leaves an existing file as it was.
    RequireCount(path, store.GeomCount, store.GeomArea.Hi(), "geometric code");
    RequireCount(path, store.MatCount, store.MatE.Hi(), "material");
    RequireCount(path, store.CouplePropCount, store.StabFlag.Hi(), "couple property");
    BinaryOut out;
    auto& w = out.W();
    for (int g = 1; g <= store.GeomCount; ++g) {
        // The kind takes a fixed 3 bytes and the material name below 8; the reader asks for the
        // same widths.
        w.Text(store.GeomKind[g], 3).I32(store.GeomDesig[g]);
        w.F32(store.GeomArea[g]).F32(store.GeomIy[g]).F32(store.GeomIz[g]).F32(store.GeomJ[g]);
        w.F32(store.GeomOD[g]).F32(store.GeomWall[g]);
        for (int k = 1; k <= 4; ++k) {
            w.F32(store.GeomStressPtZ(k, g)).F32(store.GeomStressPtY(k, g));
        }
        w.F32(store.GeomShearAreaZ[g]).F32(store.GeomShearAreaY[g]).F32(store.GeomTorsionStressMod[g]);
        w.I16(store.GeomType[g]);
        w.F32(store.GeomStressModY[g]).F32(store.GeomStressModZ[g]).F32(store.GeomTorsionMod[g]);
    }
    for (int m = 1; m <= store.MatCount; ++m) {
        w.F32(store.MatE[m]).F32(store.MatG[m]).F32(store.MatDensity[m]).F32(store.MatNu[m]);
        w.F32(store.MatAlpha[m]).F32(store.MatYield[m]).F32(store.MatUltimate[m]);
        w.Text(store.MatName[m], 8);
    }
    // The marker is written even when there are no couple properties; ReadXelFile returns before
    // reaching it in that case. The older layout is read but not written.
    w.F32(kCouplePropMarker);
    for (int p = 1; p <= store.CouplePropCount; ++p) {
        w.I16(store.StabFlag[p]);
        for (int j = 1; j <= 6; ++j) {
            w.F32(store.StabStiff(j, p));
        }
    }
    out.Commit(path);
}

// ---- .XPT -------------------------------------------------------------------

void ReadXptFile(const fs::path& path, ModelStore& store)
{
    // Records are 9 bytes: one shape byte and two F32. The shape byte is stored as it stands,
    // without a check of its value.
    BinaryIn in(path);
    CheckFits(path, store.GeomCount, store.GeomShape.Hi(), "geometric code");
    for (int g = 1; g <= store.GeomCount; ++g) {
        in.Need(kShapeRecord, Item("geometric code", g));
        store.GeomShape[g] = in.U8();
        store.GeomSectionPair(0, g) = in.F32();
        store.GeomSectionPair(1, g) = in.F32();
    }
}

void WriteXptFile(const fs::path& path, ModelStore& store)
{
    RequireCount(path, store.GeomCount, store.GeomShape.Hi(), "geometric code");
    BinaryOut out;
    auto& w = out.W();
    for (int g = 1; g <= store.GeomCount; ++g) {
        // A shape of 0 is replaced in the store as well as in the file, which is why the store is
        // not const. After a save the session therefore holds the same '?' that a later read would
        // bring back.
        if (store.GeomShape[g] == 0) {
            store.GeomShape[g] = kUnknownShape;
        }
        w.U8(store.GeomShape[g]).F32(store.GeomSectionPair(0, g)).F32(store.GeomSectionPair(1, g));
    }
    out.Commit(path);
}

// ---- .XPM -------------------------------------------------------------------

void ReadXpmFile(const fs::path& path, ModelStore& store)
{
    // Counts and table dimensions are checked before the file is opened, so a table that is too
    // small is reported even when the file is missing. MaxProps is the limit for both counts;
    // RequirePipeTables then compares them with the real dimensions.
    CheckFits(path, store.GeomCount, store.MaxProps, "geometric code");
    CheckFits(path, store.MatCount, store.MaxProps, "material");
    RequirePipeTables(path, store);
    BinaryIn in(path);
    for (int g = 1; g <= store.GeomCount; ++g) {
        in.Need(kPipeGeomRecord, Item("geometric code", g));
        // The file order is 7, 6, 1, 4, 3, 2, 5 and not the order of the names. WriteXpmFile
        // repeats it. As all seven are F32, a swap on one side would exchange values without any
        // error.
        store.GeomExt7[g] = in.F32();
        store.GeomExt6[g] = in.F32();
        store.GeomExt1[g] = in.F32();
        store.GeomExt4[g] = in.F32();
        store.GeomExt3[g] = in.F32();
        store.GeomExt2[g] = in.F32();
        store.GeomExt5[g] = in.F32();
    }
    for (int m = 1; m <= store.MatCount; ++m) {
        in.Need(kPipeMatRecord, Item("material", m));
        // Here too the order differs from the names: 3, 2, 1, 4.
        store.MatExt3[m] = in.F32();
        store.MatExt2[m] = in.F32();
        store.MatExt1[m] = in.F32();
        store.MatExt4[m] = in.F32();
        // The four tables are interleaved by row, from MatTempTab4 down to MatTempTab, so a row
        // takes 16 bytes. Row 1 of all four comes before row 2 of any.
        for (int t = 1; t <= kTempRows; ++t) {
            store.MatTempTab4(t, m) = in.F32();
            store.MatTempTab3(t, m) = in.F32();
            store.MatTempTab2(t, m) = in.F32();
            store.MatTempTab(t, m) = in.F32();
        }
    }
}

void WriteXpmFile(const fs::path& path, const ModelStore& store)
{
    RequireCount(path, store.GeomCount, store.MaxProps, "geometric code");
    RequireCount(path, store.MatCount, store.MaxProps, "material");
    RequirePipeTables(path, store);
    BinaryOut out;
    auto& w = out.W();
    for (int g = 1; g <= store.GeomCount; ++g) {
        // Pipework values mean nothing for a section that is not a pipe.
        if (store.GeomOD[g] == 0) {
            for (int i = 0; i < 7; ++i) {
                w.F32(0.0f);
            }
            continue;
        }
        w.F32(store.GeomExt7[g]).F32(store.GeomExt6[g]).F32(store.GeomExt1[g]).F32(store.GeomExt4[g]);
        w.F32(store.GeomExt3[g]).F32(store.GeomExt2[g]).F32(store.GeomExt5[g]);
    }
    // Materials have no such exception; each is written in full, in the order ReadXpmFile takes
    // it.
    for (int m = 1; m <= store.MatCount; ++m) {
        w.F32(store.MatExt3[m]).F32(store.MatExt2[m]).F32(store.MatExt1[m]).F32(store.MatExt4[m]);
        for (int t = 1; t <= kTempRows; ++t) {
            w.F32(store.MatTempTab4(t, m)).F32(store.MatTempTab3(t, m));
            w.F32(store.MatTempTab2(t, m)).F32(store.MatTempTab(t, m));
        }
    }
    out.Commit(path);
}

}  // namespace model
