// Stress routines whose families this build does not yet hold. Each stops the
// run with a message naming the element, so a model that needs one is never
// solved without it; a family that arrives replaces its routines here.
#include <string>

#include "solver/elements/solver_stop.h"
#include "solver/recovery/stress_routines.h"

namespace solver {

namespace {

[[noreturn]] void Unavailable(const ElementState& s, const char* routine)
{
    throw ElementUnavailable("Element " + std::to_string(s.ELEMNO) + " needs the routine " + routine +
                             ", which this build of the solver does not include");
}

}  // namespace

void ELDISP(ElementState& s, int, int, ElementCoords&, int, const ElementRecord&)
{
    Unavailable(s, "ELDISP");
}

void SHELL52(ElementState& s, int, int, ElementCoords&, int, const SurfaceProps&, double&, ElementStresses&)
{
    Unavailable(s, "SHELL52");
}

void SIGPLQ(ElementState& s, int, ElementCoords&, int, const SurfaceProps&, const ElementRecord&,
            ElementStresses&)
{
    Unavailable(s, "SIGPLQ");
}

void SIGBQ4(ElementState& s, int, ElementCoords&, int, const SurfaceProps&, const ElementRecord&,
            ElementStresses&)
{
    Unavailable(s, "SIGBQ4");
}

void SIGPLT(ElementState& s, int, ElementCoords&, int, const SurfaceProps&, const ElementRecord&,
            ElementStresses&)
{
    Unavailable(s, "SIGPLT");
}

void SIGST3(ElementState& s, ElementCoords&, const Elasticity&, Fixed2<3, 3>&)
{
    Unavailable(s, "SIGST3");
}

}  // namespace solver
