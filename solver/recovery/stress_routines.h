// The routines of the stress recovery that the assembly calls while it forms
// shells: the element displacements of the previous pass, the membrane
// stresses behind the geometric stiffness, and the bending part of the type-52
// shell, which serves the assembly (mode 1) and the stress recovery (mode 2).
// Argument lists as in ElementRoutines (solver/elements/element_frame.h).
#pragma once

#include "solver/elements/element_state.h"

namespace solver {

// Nodal displacements of the element at position p: mode 0 from .XDAT10,
// other modes from the solution vector.
void ELDISP(ElementState& s, int p, int mode, ElementCoords& c, int n, const ElementRecord& xe1);
// Membrane stresses of a 4-node quadrilateral (SIGQ2 for option 0) or of a
// 3-node triangle, for the geometric stiffness.
void SIGQ1(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props,
           const ElementRecord& xe1, int mode, double& scalar, ElementStresses& out);
void SIGQ2(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props,
           const ElementRecord& xe1, int mode, double& scalar, ElementStresses& out);
void SIGTRI(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props,
            const ElementRecord& xe1, int mode, double& scalar, ElementStresses& out);
// Bending of the type-52 shell.
void SHELL52(ElementState& s, int mode, int p, ElementCoords& c, int n, const SurfaceProps& props,
             double& scalar, ElementStresses& result);

}  // namespace solver
