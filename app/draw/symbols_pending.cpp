// Routines of the drawing that later work fills: the labels.
// Their callers are in place; until then they draw nothing.
#include "app/draw/graphics.h"

namespace draw {

void Graphics::DrawNodeLabels(std::int16_t, std::int16_t, std::int16_t, std::int32_t) {}
void Graphics::DrawElementLabels(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int32_t) {}
void Graphics::DrawCoupleLabels(std::int16_t, std::int16_t, std::int16_t, std::int32_t) {}
void Graphics::EngUnitFormat(std::int16_t, std::int16_t) {}

}  // namespace draw
