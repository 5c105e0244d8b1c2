// Routines of the drawing that later work fills: rendered sections,
// pipework, faces, labels and free edges.
// Their callers are in place; until then they draw nothing.
#include "app/draw/graphics.h"

namespace draw {

void Graphics::RenderBeamSection(std::int16_t) {}
void Graphics::DrawBendArcs(std::int16_t, const shell::Pen&) {}
void Graphics::DrawConnectionStubs(std::int16_t) {}
void Graphics::DrawPipeFittings(std::int16_t, std::int16_t, std::int16_t) {}
void Graphics::DrawSolid(std::int16_t) {}
void Graphics::DrawNodeLabels(std::int16_t, std::int16_t, std::int16_t, std::int32_t) {}
void Graphics::DrawElementLabels(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int32_t) {}
void Graphics::DrawCoupleLabels(std::int16_t, std::int16_t, std::int16_t, std::int32_t) {}
void Graphics::EngUnitFormat(std::int16_t, std::int16_t) {}
void Graphics::DrawSolidFreeEdges() {}

}  // namespace draw
