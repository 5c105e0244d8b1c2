/*
 * Moves one material's values between the model store and the texts of its entry boxes. InsertMat
 * fills the boxes and, while the pipework tables exist, copies the code's temperature rows into an
 * edit buffer held in the store. ShowPoint and EnterPoint then work on that buffer one row at a
 * time. StoreMat checks no ranges itself, so MatRefusal has to be asked first. Because the buffer
 * belongs to the whole model, inserting another code overwrites points that were entered but not
 * stored.
 */
#include "app/props/mat_props.h"

#include "app/model/language/mdl_writer.h"
#include "app/props/props_text.h"
#include "app/props/stored_change.h"
#include "common/text.h"
#include "common/value_range.h"

namespace props {

namespace {

// kUltimate is the default case, so an index past the enum would also read the ultimate stress.
float MatValueOf(const model::ModelStore& st, int i, std::int16_t code)
{
    switch (i) {
        case kE:
            return st.MatE[code];
        case kNu:
            return st.MatNu[code];
        case kG:
            return st.MatG[code];
        case kAlpha:
            return st.MatAlpha[code];
        case kDensity:
            return st.MatDensity[code];
        case kYield:
            return st.MatYield[code];
        default:
            return st.MatUltimate[code];
    }
}

}  // namespace

// Works from the box texts, not the stored numbers, so edits not yet stored count. E of 200000 and
// nu of 0.3 give 200000 / 2 / 1.3, about 76923.
void DeriveShear(MatBoxes& b)
{
    const float e = BoxValue(b.values[kE]);
    const float nu = BoxValue(b.values[kNu]);
    if (nu + 1.0f == 0.0f) {
        return;
    }
    b.values[kG] = common::FormatSingle(e / 2.0f / (nu + 1.0f), "0.000E-00");
}

void InsertMat(model::ModelStore& st, std::int16_t code, MatBoxes& b)
{
    // The name's field is blank-padded; the store pads it again.
    b.name = common::RTrim(st.MatName[code]);
    for (int i = 0; i < 7; ++i) {
        b.values[i] = DisplayRuleA(MatValueOf(st, i, code));
    }
    // The G the user gave is shown as it is stored; one derived from E and nu
    // is proposed only where none was given.
    if (st.MatG[code] == 0.0f) {
        // Reads the E and nu texts that the loop above has just written, so it must come after it.
        DeriveShear(b);
    }
    if (st.PipeTablesPresent == 1) {
        b.pipe = {PlainText(st.MatExt1[code]), PlainText(st.MatExt2[code]), PlainText(st.MatExt3[code]),
                  PlainText(st.MatExt4[code])};
        // Rows count from 1. Which table feeds which buffer column must match the pairing in
        // StoreMat, or a load and store would swap columns.
        for (int r = 1; r <= kTempPoints; ++r) {
            st.MatTempBufT[r] = st.MatTempTab4(r, code);
            st.MatTempBufAlpha[r] = st.MatTempTab3(r, code);
            st.MatTempBufE[r] = st.MatTempTab2(r, code);
            st.MatTempBufAllow[r] = st.MatTempTab(r, code);
        }
        ShowPoint(st, 1, b);
    }
}

std::string MatRefusal(const MatBoxes& b)
{
    struct Rule {
        MatValue box;
        const char* field;
        common::ValueRange range;
    };
    // The order decides which fault is reported: with E at -5 and nu at 0.7 the message names E.
    const Rule rules[] = {
        {kE, "Elast Mod (E)", common::AtLeast(0)},    {kNu, "PoissRatio", common::Inside(-1, 0.5)},
        {kG, "RigidMod(G)", common::AtLeast(0)},      {kDensity, "Density", common::AtLeast(0)},
        {kYield, "Yield Stress", common::AtLeast(0)}, {kUltimate, "Ult Stress", common::AtLeast(0)},
    };
    for (const Rule& r : rules) {
        std::string refusal = common::RangeRefusal(r.field, BoxValue(b.values[r.box]), r.range);
        if (!refusal.empty()) {
            return refusal;
        }
    }
    return {};
}

void StoreMat(model::ModelStore& st, std::int16_t code, const MatBoxes& b)
{
    // The name goes into the comma-separated records of the definition text,
    // where it is stored as it is written (a name never given reads as blanks).
    if (model::MdlNameField(st.MatName[code], 8) != model::MdlNameField(b.name, 8)) {
        Keep(st, st.MatName[code], model::MdlNameField(b.name, 8));
    }
    Keep(st, st.MatE[code], BoxValue(b.values[kE]));
    Keep(st, st.MatNu[code], BoxValue(b.values[kNu]));
    Keep(st, st.MatG[code], BoxValue(b.values[kG]));
    Keep(st, st.MatAlpha[code], BoxValue(b.values[kAlpha]));
    Keep(st, st.MatDensity[code], BoxValue(b.values[kDensity]));
    Keep(st, st.MatYield[code], BoxValue(b.values[kYield]));
    Keep(st, st.MatUltimate[code], BoxValue(b.values[kUltimate]));
    if (st.PipeTablesPresent == 1) {
        // Takes the rows from the buffer, not from b.point, so a point still being typed is stored
        // only after EnterPoint has put it there.
        for (int r = 1; r <= kTempPoints; ++r) {
            Keep(st, st.MatTempTab4(r, code), st.MatTempBufT[r]);
            Keep(st, st.MatTempTab3(r, code), st.MatTempBufAlpha[r]);
            Keep(st, st.MatTempTab2(r, code), st.MatTempBufE[r]);
            Keep(st, st.MatTempTab(r, code), st.MatTempBufAllow[r]);
        }
        Keep(st, st.MatExt1[code], BoxValue(b.pipe[0]));
        Keep(st, st.MatExt2[code], BoxValue(b.pipe[1]));
        Keep(st, st.MatExt3[code], BoxValue(b.pipe[2]));
        Keep(st, st.MatExt4[code], BoxValue(b.pipe[3]));
    }
}

void ShowPoint(const model::ModelStore& st, int k, MatBoxes& b)
{
    // Set before the test below, so the selector moves even without pipework tables.
    b.pointNo = k;
    if (st.PipeTablesPresent != 1) {
        return;
    }
    b.point = {PlainText(st.MatTempBufT[k]), PlainText(st.MatTempBufAlpha[k]), PlainText(st.MatTempBufE[k]),
               PlainText(st.MatTempBufAllow[k])};
}

void EnterPoint(model::ModelStore& st, MatBoxes& b)
{
    if (st.PipeTablesPresent != 1) {
        return;
    }
    // Used as an index without a check, so pointNo must lie in 1..15.
    const int k = b.pointNo;
    st.MatTempBufT[k] = BoxValue(b.point[0]);
    st.MatTempBufAlpha[k] = BoxValue(b.point[1]);
    st.MatTempBufE[k] = BoxValue(b.point[2]);
    st.MatTempBufAllow[k] = BoxValue(b.point[3]);
    if (k < kTempPoints) {
        ShowPoint(st, k + 1, b);
    }
}

}  // namespace props
