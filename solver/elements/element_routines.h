// The routines of the element families, by the names the frame's routine table
// gives them. Each family lives in its own file pair; the argument lists are
// those of ElementRoutines (element_frame.h).
#pragma once

#include <array>
#include <cstdint>

#include "solver/elements/beam.h"
#include "solver/elements/couple.h"
#include "solver/elements/element_state.h"
#include "solver/elements/line_element.h"
#include "solver/elements/pipe_bend.h"

namespace solver {

// Element plane axes: mode 1 local node co-ordinates, mode 2 ESTIF to global axes.
void ELAXES(ElementState& s, int p, ElementCoords& c, int n, const ElementRecord& xe1, int mode,
            std::int32_t nevmax);
// Area integrals of the foundation springs.
void AREAQ(ElementState& s, int p, ElementCoords& c, int n, double value,
           std::array<double, kMaxElementNodes>& shares, double& result);
void AREAT(ElementState& s, int p, ElementCoords& c, int n, double value,
           std::array<double, kMaxElementNodes>& shares, double& result);

// In-plane elements.
void MEMBQ(ElementState& s, int p, int option, ElementCoords& c, int n, const SurfaceProps& props, int mode,
           double& scalar);
void QM6(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, int mode,
         double& scalar);
void MEMBQ3(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, int mode,
            double& scalar);
void MEMBT(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, int mode,
           double& scalar);
void MEMBT2(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, int mode,
            double& scalar);

// Plate and shell bending.
void PLATEQ(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, double& scalar);
void PLATET(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, double& scalar);
void SHELLQ(ElementState& s, ElementCoords& c, const SurfaceProps& props);
void SHELLT(ElementState& s, ElementCoords& c, const SurfaceProps& props, double& scalar);

// Geometric stiffness of shells.
void GEOSTQ(ElementState& s, ElementStresses& stresses, ElementCoords& c, int mode);
void GEOSTT(ElementState& s, ElementStresses& stresses, ElementCoords& c, int mode);

// Solids.
void CKQM(ElementState& s, int p, int n, float modulus, float poisson);
void HEXA(ElementState& s, int p, int option, int n, float modulus, float poisson);
void TETRA(ElementState& s, int p, int option, int n, float modulus, float poisson);

}  // namespace solver
