// The general constant tables: seven whole numbers per integer constant set,
// a curve of seven points per real constant set, and the plot file of a
// curve that the graph program reads.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/model/store/model_store.h"
#include "common/prompter.h"

namespace props {

// IC0..IC6 of set code into the boxes, as whole numbers.
void InsertIntConst(const model::ModelStore& st, std::int16_t code, std::array<std::string, 7>& ic);
// The boxes into set code. A box without a whole number from 0 to 32767 is
// refused with a message naming it, and nothing is stored (false).
bool StoreIntConst(model::ModelStore& st, std::int16_t code, const std::array<std::string, 7>& ic,
                   common::Prompter& prompter);

// The curve boxes: X1..X7 at 0..6, Y1..Y7 at 7..13.
using CurveBoxes = std::array<std::string, 14>;

// The value rule of the curve boxes: above 0.1 and below 999 in "####0.0###",
// otherwise (0 and every negative value) in "0.000E-00".
std::string CurveRule(float v);
// Set code into the boxes: the general form, then the rule.
void InsertCurve(const model::ModelStore& st, std::int16_t code, CurveBoxes& v);
void StoreCurve(model::ModelStore& st, std::int16_t code, const CurveBoxes& v);

// The text of the real constant plot file (CR LF lines): the title with the
// code, the axis titles, the model name, the origin, point 1, and points 2 to
// 7 whose X box is not 0, each from the box texts as they stand.
std::string RealConstPlotText(std::int16_t code, const std::string& modelName, const CurveBoxes& v);
// ModelPath + ".~URCPlot".
std::filesystem::path RealConstPlotPath(const model::ModelStore& st);

}  // namespace props
