#include "solver/driver/case_loads.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/errors.h"
#include "common/load_case_lines.h"
#include "common/prepared_loads.h"
#include "common/records.h"
#include "common/text.h"
#include "solver/elements/solver_stop.h"

namespace solver {

namespace {

// A node label stored as a real, truncated toward zero; it must name a node.
std::int32_t NodeOf(const SolverRun& run, float stored, const std::string& file, const char* section)
{
    if (!std::isfinite(stored) || std::trunc(stored) < 1.0f || std::trunc(stored) > float(run.NNODE)) {
        throw common::FormatError(file + ": a " + section + " record names node " + std::to_string(stored) +
                                  ", outside 1.." + std::to_string(run.NNODE));
    }
    return std::int32_t(std::trunc(stored));
}

bool AllZero(const std::array<float, 6>& v)
{
    for (float x : v) {
        if (x != 0.0f) {
            return false;
        }
    }
    return true;
}

void AddEndLoad(Table2<float>& nodld, const SolverRun& run, std::int32_t element, std::int16_t node,
                const std::array<float, 6>& load, const std::string& file)
{
    if (node >= 1 && node <= run.NNODE) {
        for (int k = 1; k <= 6; ++k) {
            nodld(node, k) += load[std::size_t(k - 1)];
        }
    } else if (!AllZero(load)) {
        throw common::FormatError(file + ": the end loads of element " + std::to_string(element) +
                                  " name node " + std::to_string(node) + ", outside 1.." +
                                  std::to_string(run.NNODE));
    }
}

// Step 7: the position and slot that receive each node's loads.
struct Owner {
    std::int32_t position = 0;
    int slot = 0;
};

std::vector<Owner> NodeOwners(const SolverRun& run)
{
    const ElementState& el = run.el;
    std::vector<Owner> owner(std::size_t(run.NNODE) + 1);
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        if (!TakesPart(el, p)) {
            continue;
        }
        const std::int32_t e = el.ELORD(p, 2);
        // Every slot of a continuum element: a mid-edge node of a 10-node
        // tetrahedron may stand in slot 9 or 10 of every element holding it.
        const int slots = el.ELCONT(e) == 0 ? 2 : el.MAXNN;
        for (int s = 1; s <= slots; ++s) {
            const std::int32_t n = std::abs(el.ELNODE(p, s));
            if (n >= 1 && n <= run.NNODE && owner[std::size_t(n)].position == 0) {
                owner[std::size_t(n)] = {p, s};
            }
        }
    }
    return owner;
}

}  // namespace

void RDLOAD(SolverRun& run, std::int32_t& NLOADS, std::int32_t& NPRESC, const std::string& CASELBL,
            Console& con)
{
    ElementState& el = run.el;
    const std::int32_t ndof = el.NDOF;
    const std::int32_t neldof = el.NEVMAX;

    Table2<float> nodld(run.NNODE, 6);
    Table2<float> elmld(run.NELEM, neldof);

    run.T7.Close();
    run.T7 = common::RecordFile(FILNAM(run.MODELPATH, ".~T7"), 4 * std::size_t(neldof),
                                common::OpenMode::ReadWrite);

    // Files of another model or case, or changed by another run since they
    // were prepared, would be solved as this case's.
    if (const std::string fault = common::PreparedFilesFault(run.MODELPATH, common::Trim(CASELBL));
        !fault.empty()) {
        throw SolverStop(ErrorReport({ConsoleText(fault), ConsoleText(" ")}), fault);
    }
    const std::string file = FILNAM(run.MODELPATH, ".1" + CASELBL);
    const common::PreparedLoadFile loads =
        common::ReadPreparedLoadFile(file, run.NE, common::PreparedSections::Solver);

    // Section 1: element end loads.
    for (std::size_t i = 0; i < loads.EndLoads.size(); ++i) {
        const common::EndLoadRecord& r = loads.EndLoads[i];
        AddEndLoad(nodld, run, std::int32_t(i + 1), r.Node1, r.Load1, file);
        AddEndLoad(nodld, run, std::int32_t(i + 1), r.Node2, r.Load2, file);
    }

    // Section 2: the case acceleration.
    for (int k = 1; k <= 3; ++k) {
        run.ACCVEC(k) = loads.Acceleration[std::size_t(k - 1)];
    }
    for (int k = 4; k <= 6; ++k) {
        run.ACCVEC(k) = 0.0f;
    }

    // Section 3: nodal forces with their lumped masses.
    NLOADS = std::int32_t(loads.NodalForces.size());
    for (const common::NodalForceItem& f : loads.NodalForces) {
        const std::int32_t node = NodeOf(run, f.Node, file, "nodal load");
        for (int k = 1; k <= 6; ++k) {
            nodld(node, k) = run.ACCVEC(k) * f.Mass + f.Load[std::size_t(k - 1)] + nodld(node, k);
        }
    }

    // Steps 7 and 8: every node's loads to one element, then every record.
    const std::vector<Owner> owner = NodeOwners(run);
    run.UnheldLoadNodes = 0;
    for (std::int32_t n = 1; n <= run.NNODE; ++n) {
        const Owner& o = owner[std::size_t(n)];
        if (o.position == 0) {
            // No element holds the node: its loads reach no equation.
            bool loaded = false;
            for (int k = 1; k <= 6; ++k) {
                loaded = loaded || nodld(n, k) != 0.0f;
            }
            if (loaded) {
                ++run.UnheldLoadNodes;
                con.Line("LOAD ON NODE " + std::to_string(n) +
                         " NOT APPLIED: NO ELEMENT HOLDS THE NODE IN LOAD CASE " + common::Trim(CASELBL));
            }
            continue;
        }
        for (int k = 1; k <= ndof; ++k) {
            elmld(o.position, (o.slot - 1) * ndof + k) = nodld(n, k);
        }
    }
    std::vector<std::uint8_t> record;
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        record.clear();
        common::RecordWriter w(record);
        for (int i = 1; i <= neldof; ++i) {
            w.F32(elmld(p, i));
        }
        run.T7.Write(p, record);
    }

    // Section 4: prescribed displacements restrain the freedoms they hold
    // (common::HoldsFreedom: a value held at 0 is held at exactly 0) for
    // this case; the case loop puts the model's own restraints back before
    // the next case.
    NPRESC = std::int32_t(loads.PrescribedDisplacements.size());
    EnsureRestraintRows(run, NPRESC);
    for (std::int32_t k = 1; k <= NPRESC; ++k) {
        const common::NodalDisplacementItem& d = loads.PrescribedDisplacements[std::size_t(k - 1)];
        const std::int32_t node = NodeOf(run, d.Node, file, "prescribed displacement");
        run.PDNODE(k) = std::int16_t(node);
        std::int32_t j = 0;
        for (std::int32_t i = run.NREST; i >= 1; --i) {
            if (run.RESTND(i) == node) {
                j = i;
                break;
            }
        }
        if (j == 0) {
            EnsureRestraintRows(run, run.NREST + 1);
            j = ++run.NREST;
            run.RESTND(j) = std::int16_t(node);
        }
        for (int c = 1; c <= 6; ++c) {
            const float v = d.Value[std::size_t(c - 1)];
            run.RESTVL(j, c) = common::HeldAt(v);
            if (common::HoldsFreedom(v)) {  // a value that is not a number restrains too
                run.RESTCD(j, c) = 1;
            }
        }
    }

    // Section 5: per-element case values.
    for (std::size_t i = 0; i < loads.CaseTerms.size(); ++i) {
        const auto e = std::int32_t(i + 1);
        el.ELCASV(e, 3) = loads.CaseTerms[i].InitialStrain;
        el.ELCASV(e, 1) = loads.CaseTerms[i].ThermalStrain;
        el.ELCASV(e, 2) = loads.CaseTerms[i].PressureDifference;
        el.ELUNST(e) = 0.0f;
    }
    // Section 9: the initial strains no end load carries.
    for (const common::RecordStrainItem& t : loads.RecordStrains) {
        if (t.Element < 1 || t.Element > run.NE) {
            throw common::FormatError(file + ": section 9 names element " + std::to_string(t.Element) +
                                      "; the model has elements 1 to " + std::to_string(run.NE));
        }
        el.ELUNST(t.Element) = t.Strain;
    }
}

}  // namespace solver
