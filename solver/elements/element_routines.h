// The routines of the element families, by the names the frame's routine table
// gives them. Each family lives in its own file pair; the argument lists are
// those of ElementRoutines (element_frame.h).
#pragma once

#include <array>
#include <cstdint>

#include "solver/elements/beam.h"
#include "solver/elements/element_state.h"

namespace solver {

// Other line elements (type codes 0 and 4..29).
void LINEL(ElementState& s, int p, const ElementRecord& xe1, const ElementRecord& xe2, std::int32_t iter,
           std::int32_t tconly, std::int32_t pdelta, std::int32_t extra);
// Spring couple between two nodes (element numbers above NE).
void LINEX(ElementState& s, int p, const ElementRecord& xe1, const ElementRecord& xe2, std::int32_t iter,
           std::int32_t tconly);
// Pipe bend (type codes 2 and 3): mode 1 loads, 2 stiffness, 3 member forces.
void BENDST(ElementState& s, int mode, int p, const ElementRecord& xe1, const ElementRecord& xe2,
            CaseVector& work);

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
