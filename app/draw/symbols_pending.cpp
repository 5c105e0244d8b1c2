// Routines of the drawing that later work fills: axes and offsets, couple
// symbols and ground supports, rendered sections, pipework, faces, labels,
// restraints and triads, free edges, dimension lines and the rubber band.
// Their callers are in place; until then they draw nothing.
#include "app/draw/graphics.h"

namespace draw {

void Graphics::DrawElementAxes(std::int16_t) {}
void Graphics::DrawOffsets(std::int16_t) {}
void Graphics::DrawCoupleAxes(std::int16_t) {}
void Graphics::DrawMidpointMarks(std::int16_t, std::int16_t) {}
void Graphics::DrawCoupleSymbol(std::int16_t, std::int16_t&) {}
void Graphics::DrawGroundSupportSymbol(std::int16_t) {}
void Graphics::RenderBeamSection(std::int16_t) {}
void Graphics::DrawBendArcs(std::int16_t, const shell::Pen&) {}
void Graphics::DrawConnectionStubs(std::int16_t) {}
void Graphics::DrawPipeFittings(std::int16_t, std::int16_t, std::int16_t) {}
void Graphics::DrawSolid(std::int16_t) {}
void Graphics::DrawNodeLabels(std::int16_t, std::int16_t, std::int16_t, std::int32_t) {}
void Graphics::DrawElementLabels(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int32_t) {}
void Graphics::DrawCoupleLabels(std::int16_t, std::int16_t, std::int16_t, std::int32_t) {}
void Graphics::EngUnitFormat(std::int16_t, std::int16_t) {}
void Graphics::DrawRestraints(std::int16_t) {}
void Graphics::DrawAxesTriad(std::int16_t, std::int16_t) {}
void Graphics::DrawSolidFreeEdges() {}
void Graphics::DrawDimensions(std::int16_t, std::int16_t, std::int32_t) {}

}  // namespace draw
