// What the load symbol routines share: their pass, the symbol length, the
// direction signs, the value texts and the label column.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/draw/graphics.h"
#include "app/model/store/element_axes.h"

namespace loads::symbols {

// Mode 1 opens a screen pass on the active view for the life of the object
// and closes it (showing the picture) at the end; any other mode uses the
// caller's pass. False when there is nothing to draw on.
class Pass {
public:
    Pass(draw::Graphics& g, std::int32_t mode);
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    explicit operator bool() const { return ready_; }

private:
    draw::Graphics& g_;
    bool own_ = false;
    bool ready_ = false;
};

// The direction sign of a value: 0 for exactly 0, else its sign.
inline int Sign(float v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// L = 8u / ViewScale: the model length that projects to 8 symbol units.
float SymbolLength(draw::Graphics& g);

// True while the active view shows entity labels (label kind 5).
bool Labelled(draw::Graphics& g);

// Values in "0.000E-00", and in engineer's units ("0.0#").
std::string ExpText(float v);
std::string EngText(float v);

// Label lines written downwards from (x, y) in the label text colour, one
// text height apart.
class LabelColumn {
public:
    LabelColumn(draw::Graphics& g, std::int32_t x, std::int32_t y);
    void Line(const std::string& text);

private:
    draw::Graphics& g_;
    std::int32_t x_, y_;
};

// Values 1..7 of a force-like entry (index 0 unused).
using Components = std::array<float, 8>;

// The arrows of a force-like load whose tips lie on model point p: values 1
// to 3 with one head in `translation`, 4 to 6 with two heads in `rotation`,
// each with its shaft, along the global axes or (rotate) the local axes of
// the drawing's DirCosMatrix, pointing the way the value acts.
void ComponentArrows(draw::Graphics& g, const model::Vec3& p, const Components& v,
                     const shell::Pen& translation, const shell::Pen& rotation, bool rotate);

// Value labels of a nodal force, displacement or point load with values
// v[1..count] (count up to 7) at pixel (px, py): the first line one text height
// above it, 2u to the right; for each value k whose entity label flag k - 1 is
// on and which is not 0 a line of the prefix (`low` for k 1 to 3, `high`
// above), the axis letter and the value text, with no blank. `units`: the
// engineer's units switch applies (forces), else the exponent form always.
void LabelComponents(draw::Graphics& g, std::int32_t px, std::int32_t py, const float* v, int count, char low,
                     char high, bool units);

// A node or element displayed in the active view (and inside the tables).
bool NodeShown(const model::ModelStore& st, int node);
bool ElemShown(const model::ModelStore& st, int element);

// Node n's position (the label must be inside the node arrays).
model::Vec3 NodeAt(const model::ModelStore& st, int node);

// The pixel of a model point; false when it cannot be drawn.
bool Pixel(draw::Graphics& g, const model::Vec3& p, std::int32_t& x, std::int32_t& y);

}  // namespace loads::symbols
