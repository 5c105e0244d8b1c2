// Stress routines whose families this build does not yet hold. Each stops the
// run with a message naming the element, so a model that needs one is never
// solved without it; a family that arrives replaces its routines here.
#include <string>

#include "solver/elements/solver_stop.h"
#include "solver/recovery/stress_recovery.h"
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

void SIGQ1(ElementState& s, int, ElementCoords&, int, const SurfaceProps&, const ElementRecord&, int, double&,
           ElementStresses&)
{
    Unavailable(s, "SIGQ1");
}

void SIGQ2(ElementState& s, int, ElementCoords&, int, const SurfaceProps&, const ElementRecord&, int, double&,
           ElementStresses&)
{
    Unavailable(s, "SIGQ2");
}

void SIGTRI(ElementState& s, int, ElementCoords&, int, const SurfaceProps&, const ElementRecord&, int,
            double&, ElementStresses&)
{
    Unavailable(s, "SIGTRI");
}

void SHELL52(ElementState& s, int, int, ElementCoords&, int, const SurfaceProps&, double&, ElementStresses&)
{
    Unavailable(s, "SHELL52");
}

// The stress recovery driver: a model without continuum elements has no
// stresses to recover; one with them needs the element stress routines.
void STRESS(ElementState& s, const ElementRoutines&, ResultStream&, SequentialFile&,
            const common::RecordFile&, const common::RecordFile&, std::int32_t NELEM, std::int32_t)
{
    for (std::int32_t p = 1; p <= NELEM; ++p) {
        const std::int32_t e = s.ELORD(p, 2);
        if (s.ELCONT(e) != 0) {
            s.ELEMNO = e;
            Unavailable(s, "STRESS");
        }
    }
}

}  // namespace solver
