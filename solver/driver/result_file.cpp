#include "solver/driver/result_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "common/errors.h"
#include "common/result_header.h"
#include "solver/elements/member_forces.h"
#include "solver/recovery/result_stream.h"
#include "solver/recovery/stress_recovery.h"

namespace solver {

namespace {

void WriteGroup(ResultStream& out, const ReactionRecord& r)
{
    for (float v : r.Value) {
        out.Integer(std::int16_t(r.Node));
        out.Single(v);
    }
}

}  // namespace

std::string ResultFileName(const SolverRun& run, const std::string& CASELBL)
{
    return FILNAM(run.MODELPATH, ".R" + CASELBL);
}

std::string ResultTempName(const SolverRun& run, const std::string& CASELBL)
{
    return FILNAM(run.MODELPATH, ".~R" + CASELBL);
}

std::vector<ReactionRecord> ReadReactionRecords(SolverRun& run)
{
    const std::int32_t ndof = run.el.NDOF;
    const std::size_t length = 4 + 4 * std::size_t(ndof);
    std::vector<ReactionRecord> records;
    std::vector<std::uint8_t> payload;
    run.T3.Rewind();
    while (run.T3.ReadRecord(payload)) {
        const std::string what = run.T3.Path().string();
        if (payload.size() != length) {
            throw common::FormatError(what + ": a reaction record holds " + std::to_string(payload.size()) +
                                      " bytes; " + std::to_string(length) + " are expected");
        }
        ReactionRecord r;
        std::memcpy(&r.Node, payload.data(), 4);
        if (r.Node < 1 || r.Node > run.NNODE) {
            throw common::FormatError(what + ": a reaction record names node " + std::to_string(r.Node));
        }
        for (std::int32_t k = 0; k < ndof; ++k) {
            std::memcpy(&r.Value[std::size_t(k)], payload.data() + 4 + 4 * std::size_t(k), 4);
        }
        records.push_back(r);
    }
    run.T3.Rewind();
    return records;
}

void WriteResultFile(SolverRun& run, const std::string& CASELBL, bool converged)
{
    ElementState& el = run.el;
    const std::int32_t ndof = el.NDOF;
    const double* a = run.FRONTA.Data();
    ResultStream out(ResultFileName(run, CASELBL), ResultTempName(run, CASELBL));

    // 1 and 2.
    for (float h : common::ResultHeader(converged)) {
        out.Single(h);
    }
    std::vector<std::array<double, 6>> disp(std::size_t(run.NNODE) + 1);
    for (std::int32_t n = 1; n <= run.NNODE; ++n) {
        for (std::int32_t k = 1; k <= ndof; ++k) {
            disp[std::size_t(n)][std::size_t(k - 1)] =
                a[std::size_t(n - 1) * std::size_t(ndof) + std::size_t(k - 1)];
        }
    }
    // A node a rigid link slaves has no freedom of its own: it moves with its
    // master as one body, u = u_m + theta_m x r (r from the master to it).
    // A node an element still joins keeps the displacement it solved to.
    std::vector<bool> joined(std::size_t(run.NNODE) + 1, false);
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        const std::int32_t e = el.ELORD(p, 2);
        // A line element's or couple's slot 3 is its orientation node.
        const std::int32_t slots = el.ELCONT(e) != 0 ? el.MAXNN : 2;
        for (std::int32_t k = 1; k <= slots; ++k) {
            const std::int32_t node = std::abs(el.ELNODE(p, k));
            if (node >= 1 && node <= run.NNODE) {
                joined[std::size_t(node)] = true;
            }
        }
    }
    for (const SolverRun::SlavedNode& s : run.SlavedNodes) {
        if (s.Node < 1 || s.Node > run.NNODE || s.Master < 1 || s.Master > run.NNODE ||
            joined[std::size_t(s.Node)]) {
            continue;
        }
        const std::array<double, 6>& m = disp[std::size_t(s.Master)];
        std::array<double, 3> r{};
        for (int k = 1; k <= 3; ++k) {
            r[std::size_t(k - 1)] = double(el.XYZ(s.Node, k)) - double(el.XYZ(s.Master, k));
        }
        std::array<double, 6>& u = disp[std::size_t(s.Node)];
        u = m;
        u[0] += m[4] * r[2] - m[5] * r[1];
        u[1] += m[5] * r[0] - m[3] * r[2];
        u[2] += m[3] * r[1] - m[4] * r[0];
    }
    for (std::int32_t n = 1; n <= run.NNODE; ++n) {
        for (std::size_t k = 0; k < 6; ++k) {
            out.Single(float(disp[std::size_t(n)][k]));
        }
    }

    // 3: by element number, from the force block of its processing position.
    for (std::int32_t e = 1; e <= run.NELEM; ++e) {
        const double* f = a + run.NEQMAX +
                          kEndForcesPerElement * std::size_t(std::max(el.ELORD(e, 1), std::int32_t(1)) - 1);
        for (int i = 0; i < kEndForcesPerElement; ++i) {
            out.Single(el.ELCONT(e) != 0 ? 0.0f : float(f[i]));
        }
    }

    // 4: one group per model restraint entry, so that a reader finds exactly
    // as many groups as the model has entries; entries of one node take its
    // reactions each (a node listed twice gives two equal groups), an entry
    // that restrains nothing gives zeros.
    const std::vector<ReactionRecord> records = ReadReactionRecords(run);
    std::vector<std::int32_t> entries(std::size_t(run.RestCount));
    for (std::int32_t i = 1; i <= run.RestCount; ++i) {
        entries[std::size_t(i - 1)] = i;
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [&](std::int32_t x, std::int32_t y) { return run.MRESTND(x) < run.MRESTND(y); });
    std::vector<const ReactionRecord*> ofNode(std::size_t(run.NNODE) + 1, nullptr);
    for (const ReactionRecord& r : records) {
        ofNode[std::size_t(r.Node)] = &r;
    }
    for (std::int32_t i : entries) {
        ReactionRecord group;
        group.Node = run.MRESTND(i);
        if (group.Node >= 1 && group.Node <= run.NNODE && ofNode[std::size_t(group.Node)] != nullptr) {
            group = *ofNode[std::size_t(group.Node)];
        }
        WriteGroup(out, group);
    }

    // 5 and 6: the count is that of the groups written, one per node. PDNODE
    // holds this case's nodes only (cleared before each case), however many
    // records named one node.
    std::set<std::int32_t> prescribed;
    for (std::int32_t i = 1; i <= run.PDNODE.Size(); ++i) {
        if (run.PDNODE(i) != 0) {
            prescribed.insert(run.PDNODE(i));
        }
    }
    std::vector<const ReactionRecord*> pdGroups;
    for (const ReactionRecord& r : records) {
        if (prescribed.count(r.Node) != 0) {
            pdGroups.push_back(&r);
        }
    }
    out.Integer(std::int16_t(pdGroups.size()));
    for (const ReactionRecord* r : pdGroups) {
        WriteGroup(out, *r);
    }

    // 7 and 8.
    run.TT.OpenFile(FILNAM(run.MODELPATH, ".~TT"), SequentialFile::Open::Keep);
    run.TT.Rewind();
    STRESS(el, StandardStressRoutines(), out, run.TT, run.XE1, run.XE2, run.NELEM, el.NEVMAX);
    out.Integer(0);
    out.Finish();  // put in place with the member-force file by the case loop

    run.T3.Close(true);
    run.TT.Close(true);
}

}  // namespace solver
