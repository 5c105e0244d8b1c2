// Element routines whose families this build does not yet hold. Each stops
// the run with a message naming the element, so a model that needs one is
// never solved with a missing stiffness; a family that arrives replaces its
// routines here.
#include <string>

#include "solver/elements/element_routines.h"
#include "solver/elements/solver_stop.h"

namespace solver {

namespace {

[[noreturn]] void Unavailable(const ElementState& s, const char* routine)
{
    throw ElementUnavailable("Element " + std::to_string(s.ELEMNO) + " needs the routine " + routine +
                             ", which this build of the solver does not include");
}

}  // namespace

void PLATEQ(ElementState& s, int, ElementCoords&, int, const SurfaceProps&, double&)
{
    Unavailable(s, "PLATEQ");
}

void PLATET(ElementState& s, int, ElementCoords&, int, const SurfaceProps&, double&)
{
    Unavailable(s, "PLATET");
}

void SHELLQ(ElementState& s, ElementCoords&, const SurfaceProps&)
{
    Unavailable(s, "SHELLQ");
}

void SHELLT(ElementState& s, ElementCoords&, const SurfaceProps&, double&)
{
    Unavailable(s, "SHELLT");
}

void GEOSTQ(ElementState& s, ElementStresses&, ElementCoords&, int)
{
    Unavailable(s, "GEOSTQ");
}

void GEOSTT(ElementState& s, ElementStresses&, ElementCoords&, int)
{
    Unavailable(s, "GEOSTT");
}

}  // namespace solver
