#include "solver/driver/continuum_loads.h"

#include <cstdlib>
#include <string>

#include "common/errors.h"
#include "solver/elements/solver_stop.h"

namespace solver {

namespace {

[[noreturn]] void Unavailable(std::int32_t element, const char* what)
{
    throw ElementUnavailable("Element " + std::to_string(element) + " carries " + what +
                             ", which this build of the solver does not form");
}

std::int16_t ReadInteger(common::ByteFile& f)
{
    const std::vector<std::uint8_t> b = f.Read(2);
    return common::RecordReader(b, f.Path().string()).I16();
}

float ReadSingle(common::ByteFile& f)
{
    const std::vector<std::uint8_t> b = f.Read(4);
    return common::RecordReader(b, f.Path().string()).F32();
}

}  // namespace

void ELLOAD(SolverRun& run)
{
    const ElementState& el = run.el;
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        const std::int32_t e = el.ELORD(p, 2);
        if (el.ELCONT(e) != 0) {
            Unavailable(e, "body forces of the case acceleration");
        }
    }
}

void RDELOAD(SolverRun& /*run*/, common::ByteFile& faceLoads)
{
    const std::int16_t m = ReadInteger(faceLoads);
    if (m < 1) {
        return;
    }
    const std::int32_t label = std::abs(std::int32_t(ReadInteger(faceLoads)));
    Unavailable(label, "a face load");
}

void TTLOAD(SolverRun& run, common::ByteFile& faceLoads, SequentialFile& /*tt*/)
{
    ElementState& el = run.el;
    const std::int16_t nt = ReadInteger(faceLoads);
    if (nt <= 0) {
        for (std::int32_t e = 1; e <= run.NELEM; ++e) {
            if (el.ELCONT(e) != 0) {
                el.ELCONT(e) = 1;
            }
        }
        return;
    }
    const float ambient = ReadSingle(faceLoads);
    run.NODTEMP.Fill(ambient);
    for (std::int32_t i = 1; i <= nt; ++i) {
        const std::int16_t node = ReadInteger(faceLoads);
        const float t = ReadSingle(faceLoads);
        if (node < 1 || node > run.NNODE) {
            throw common::FormatError(faceLoads.Path().string() + ": a nodal temperature names node " +
                                      std::to_string(node) + ", outside 1.." + std::to_string(run.NNODE));
        }
        run.NODTEMP(node) = t;
    }
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        const std::int32_t e = el.ELORD(p, 2);
        if (el.ELCONT(e) == 0) {
            continue;
        }
        const ElementRecord xe2(run.XE2.Read(e));
        const int n = xe2.Integer(2);
        if (n < 1 || n > kMaxElementNodes) {
            throw common::FormatError(run.XE2.Path().string() + ": element " + std::to_string(e) + " gives " +
                                      std::to_string(n) + " nodes");
        }
        double sum = 0.0;
        for (int i = 1; i <= n; ++i) {
            const std::int32_t node = std::abs(el.ELNODE(p, i));
            if (node >= 1 && node <= run.NNODE) {
                sum += double(run.NODTEMP(node));
            }
        }
        if (sum == 0.0) {
            el.ELCONT(e) = 1;
            continue;
        }
        el.ELCONT(e) = -1;
        el.ELEMNO = e;
        Unavailable(e, "a temperature load");
    }
}

}  // namespace solver
