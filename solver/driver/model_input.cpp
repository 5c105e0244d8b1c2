/*
 * Loads a model from its files into the arrays of the run. The processing order comes first
 * because ELNODE rows are stored by processing position: ELORD(e, 1) is the position of element e,
 * ELORD(p, 2) the element at position p. Connectivity fills those rows, then the type file
 * overwrites the code and node list of continuum elements and marks them in ELCONT. That mark
 * decides which rows the line-element check looks at, so the check must follow both reads. A count
 * or node number out of range ends the load with a FormatError naming the file.
 */
#include "solver/driver/model_input.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "common/errors.h"
#include "common/files.h"
#include "common/model_set_records.h"
#include "common/records.h"
#include "common/text.h"

namespace solver {

namespace fs = std::filesystem;

namespace {

using common::kConnectivityRecordBytes;
using common::kNodeRecordBytes;

[[noreturn]] void Bad(const fs::path& file, const std::string& why)
{
    throw common::FormatError(file.string() + ": " + why);
}

std::string Num(std::int64_t v)
{
    return std::to_string(v);
}

// Node 0 fails here as well, so a caller that accepts 0 as an empty slot has to test for it before
// calling.
void NeedNode(const SolverRun& run, const fs::path& file, std::int32_t node, const std::string& owner)
{
    if (node < 1 || node > run.NNODE) {
        Bad(file, owner + " names node " + Num(node) + ", outside 1.." + Num(run.NNODE));
    }
}

// Step 2: .XEC records of elements, then couples, into the rows of their
// processing positions; a non-zero resolved node stands for node 1 or 2.
void ReadConnectivity(SolverRun& run, Console& con, const fs::path& xec)
{
    const std::vector<std::uint8_t> bytes = common::ReadAllBytes(xec);
    con.Line("READING CONNECTIVITY");
    // Checking the size before the loop keeps every subspan below inside the buffer. A longer file
    // is accepted, and the count in the message is rounded down to whole records.
    if (bytes.size() < kConnectivityRecordBytes * std::size_t(run.NELEM)) {
        Bad(xec, "holds " + Num(std::int64_t(bytes.size() / kConnectivityRecordBytes)) +
                     " connectivity records; " + Num(run.NELEM) + " elements and couples are counted");
    }
    ElementState& el = run.el;
    // The loop only appends, so pairs left from an earlier read would otherwise stay in the list.
    run.SlavedNodes.clear();
    for (std::int32_t j = 1; j <= run.NELEM; ++j) {
        // Nodes go by position, codes by element number: with ELORD(5, 1) = 2, record 5 fills row
        // 2 of ELNODE but sets ELCODE(5).
        const std::int32_t p = el.ELORD(j, 1);
        const std::span<const std::uint8_t> all(bytes);
        // Each record has a reader of its own, so what is left unread at its end cannot shift the
        // next record.
        common::RecordReader rec(
            all.subspan(kConnectivityRecordBytes * std::size_t(j - 1), kConnectivityRecordBytes),
            xec.string());
        for (int s = 1; s <= 3; ++s) {
            el.ELNODE(p, s) = rec.I16();
        }
        const std::int16_t a = rec.I16();
        const std::int16_t b = rec.I16();
        rec.Skip(4);  // angle
        const std::int16_t geom = rec.I16();
        rec.Skip(5 * 2);
        el.ELCODE(j) = rec.I16();
        // A rigid link (geometric code -1) slaves its own node 1 to the node
        // its node 2 stands for.
        const std::int32_t own1 = el.ELNODE(p, 1), master = b != 0 ? b : el.ELNODE(p, 2);
        // This must run before the resolved nodes are stored below, while row p still holds the
        // link's own node 1. Own nodes 7 and 4 with b = 2 give the pair {7, 2}; with b = 0 they
        // give {7, 4}. Couples (j above NE) are passed over, and so is a link whose node would be
        // its own master.
        if (j <= run.NE && geom == -1 && own1 > 0 && master > 0 && own1 != master) {
            run.SlavedNodes.push_back({own1, master});
        }
        if (a != 0) {
            el.ELNODE(p, 1) = a;
        }
        if (b != 0) {
            el.ELNODE(p, 2) = b;
        }
    }
}

// Step 3: type codes; continuum elements (codes above 29) with their node
// lists. Returns the smallest type code met (500 when there is none).
int ReadElementTypes(SolverRun& run, const fs::path& xen)
{
    const std::vector<std::uint8_t> bytes = common::ReadAllBytes(xen);
    // Entries differ in length: a code up to 29 stands alone, a higher one is followed by a node
    // count and that many nodes. They can only be read in sequence.
    common::RecordReader in(bytes, xen.string());
    ElementState& el = run.el;
    el.MAXNN = 2;
    int lowest = 500;
    for (std::int32_t e = 1; e <= run.NE; ++e) {
        const std::int16_t t = in.I16();
        // Taken before the early continue, so that line elements count too; RDMODEL relies on this
        // to detect a model made of solids only.
        lowest = std::min<int>(lowest, t);
        if (t <= 29) {
            continue;
        }
        el.ELCODE(e) = t;
        const std::int16_t n = in.I16();
        // The count bounds the writes into the ELNODE row below and feeds MAXNN, so it is checked
        // before either is touched.
        if (n < 1 || n > kMaxElementNodes) {
            Bad(xen, "element " + Num(e) + " lists " + Num(n) + " nodes; an element has 1 to " +
                         Num(kMaxElementNodes));
        }
        el.ELCONT(e) = 1;
        el.MAXNN = std::max<std::int32_t>(el.MAXNN, n);
        const std::int32_t p = el.ELORD(e, 1);
        for (int s = 1; s <= n; ++s) {
            const std::int16_t node = in.I16();
            NeedNode(run, xen, node, "element " + Num(e));
            el.ELNODE(p, s) = node;
        }
    }
    return lowest;
}

// Line elements and couples: their two ends and the orientation node must be
// nodes of the model; both ends 0 marks a label not in use.
void CheckLineElementNodes(const SolverRun& run, const fs::path& xec)
{
    const ElementState& el = run.el;
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        const std::int32_t e = el.ELORD(p, 2);
        if (el.ELCONT(e) != 0) {
            continue;
        }
        // Couples are numbered after the elements: with NE = 10, number 12 is reported as couple
        // 2.
        const std::string owner = (e > run.NE ? "couple " + Num(e - run.NE) : "element " + Num(e));
        for (int s = 1; s <= 3; ++s) {
            const std::int32_t node = el.ELNODE(p, s);
            if (node != 0) {
                NeedNode(run, xec, node, owner);
            }
        }
        if ((el.ELNODE(p, 1) == 0) != (el.ELNODE(p, 2) == 0)) {
            Bad(xec, owner + " has only one of its two end nodes");
        }
    }
}

// Steps 4 and 5: co-ordinates, then the restraint list, from one stream.
void ReadNodesAndRestraints(SolverRun& run, Console& con, const fs::path& xyz)
{
    const std::vector<std::uint8_t> bytes = common::ReadAllBytes(xyz);
    common::RecordReader in(bytes, xyz.string());
    // One record size serves both lists: a node is read as a 2-byte flag and three 4-byte reals, a
    // restraint as seven 2-byte integers, 14 bytes either way. The sum is formed in size_t so that
    // large counts do not overflow 32 bits.
    const std::size_t needed = kNodeRecordBytes * (std::size_t(run.NNODE) + std::size_t(run.RestCount));
    if (bytes.size() < needed) {
        Bad(xyz, "holds " + Num(std::int64_t(bytes.size())) + " bytes; " + Num(run.NNODE) + " nodes and " +
                     Num(run.RestCount) + " restraints need " + Num(std::int64_t(needed)));
    }
    ElementState& el = run.el;
    for (std::int32_t n = 1; n <= run.NNODE; ++n) {
        in.I16();  // the defined flag is not used
        for (int k = 1; k <= 3; ++k) {
            el.XYZ(n, k) = in.F32();
        }
    }
    con.Line("READING RESTRAINTS");
    run.NREST = run.RestCount;
    // A second copy of the restraint codes, as MRESTND is of the nodes. WriteResultFile goes by
    // MRESTND and RestCount, not by RESTND and NREST, to write one group per model entry.
    run.ModelRestraintCodes.assign(std::size_t(run.RestCount), {});
    for (std::int32_t i = 1; i <= run.NREST; ++i) {
        run.RESTND(i) = in.I16();
        NeedNode(run, xyz, run.RESTND(i), "restraint " + Num(i));
        for (int k = 1; k <= 6; ++k) {
            run.RESTCD(i, k) = in.I16();
            run.ModelRestraintCodes[std::size_t(i - 1)][std::size_t(k - 1)] = run.RESTCD(i, k);
        }
        run.MRESTND(i) = run.RESTND(i);
    }
}

}  // namespace

void ReadProcessingOrder(SolverRun& run)
{
    ElementState& el = run.el;
    const auto xre = common::FindFileNoCase(FILNAM(run.MODELPATH, ".XRE"));
    if (!xre) {
        for (std::int32_t j = 1; j <= run.NELEM; ++j) {
            el.ELORD(j, 1) = j;
            el.ELORD(j, 2) = j;
        }
        return;
    }
    const std::vector<std::uint8_t> bytes = common::ReadAllBytes(*xre);
    common::ListDirectedInput in(std::string(bytes.begin(), bytes.end()), xre->string());
    // Zero means "not placed yet" to the duplicate test below, so old positions must be wiped
    // first.
    el.ELORD.Fill(0);
    for (std::int32_t j = 1; j <= run.NELEM; ++j) {
        const std::vector<std::int32_t> v = in.ReadIntegers(3);
        const std::int32_t e = v[1];
        const std::int32_t q = v[2];
        if (e < 1 || e > run.NELEM) {
            Bad(*xre, "line " + Num(j) + " names element " + Num(e) + ", outside 1.." + Num(run.NELEM));
        }
        if (q != j) {
            Bad(*xre, "line " + Num(j) + " gives element " + Num(e) + " the position " + Num(q));
        }
        // With the range and position tests, this makes the order a full permutation: NELEM lines,
        // each naming a different element of 1..NELEM, leave none out.
        if (el.ELORD(e, 1) != 0) {
            Bad(*xre, "element " + Num(e) + " stands in the order twice");
        }
        el.ELORD(e, 1) = q;
        el.ELORD(j, 2) = e;
    }
}

void RDMODEL(SolverRun& run, Console& con)
{
    ElementState& el = run.el;
    const fs::path xec = common::ResolveNoCase(FILNAM(run.MODELPATH, ".XEC"));
    const fs::path xen = common::ResolveNoCase(FILNAM(run.MODELPATH, ".XEN"));
    const fs::path xyz = common::ResolveNoCase(FILNAM(run.MODELPATH, ".XYZ"));

    ReadConnectivity(run, con, xec);
    el.NDOF = 6;
    const int lowest = ReadElementTypes(run, xen);
    // Both tests are needed, since the type file covers elements only and a couple shows up just
    // in NELEM exceeding NE. Codes 70 and 75 without couples give 3 freedoms; adding one element
    // of code 5, or one couple, keeps 6.
    if (lowest > 69 && run.NE == run.NELEM) {
        el.NDOF = 3;  // every element a solid, no line element and no couple
    }
    CheckLineElementNodes(run, xec);
    ReadNodesAndRestraints(run, con, xyz);

    el.NDOFN = el.NDOF;
    // Valid only now that MAXNN and NDOF are final: line elements alone give 2 x 6 = 12, solids of
    // up to 8 nodes 8 x 3 = 24.
    el.NEVMAX = el.MAXNN * el.NDOF;
    con.Print(ConsoleText("NDOFN", el.NDOF));
}

void ReadModel(SolverRun& run, Console& con)
{
    ReadProcessingOrder(run);
    RDMODEL(run, con);
}

}  // namespace solver
