/*
 * Recovers the twelve end forces of each line element and couple by forming its matrix again and
 * multiplying it by the end displacements at the start of the front store. The results go behind
 * that solution vector, one block per processing position. The element routines hand over their
 * results through the shared state s (ESTIF, BENDRES), so each product must be taken before the
 * next element is formed.
 */
#include "solver/elements/member_forces.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "solver/elements/line_matrix.h"

namespace solver {

namespace {

// Dereferences s.RAF, so the caller must test it for null first.
void WriteBendMemberForce(ElementState& s, std::int32_t element)
{
    std::vector<std::uint8_t> rec;
    common::RecordWriter(rec).F32(0.0f).F32(0.0f).F32(0.0f);
    s.RAF->Write(element, rec);
}

}  // namespace

void MEMFOR(ElementState& s, const ElementRoutines& routines, const common::RecordFile& XE1,
            const common::RecordFile& XE2, std::span<double> FRONTA, std::int32_t NE, std::int32_t ITER,
            std::int32_t TCONLY, std::int32_t PDELTA, CaseVector& ACCVEC, std::int32_t NEQMAX)
{
    // With NEQMAX = 600 and 10 elements, 600 + 12 * 10 = 720 values are needed.
    const std::size_t needed = std::size_t(NEQMAX) + kEndForcesPerElement * std::size_t(s.NELEM);
    if (FRONTA.size() < needed) {
        throw std::length_error("The front store holds " + std::to_string(FRONTA.size()) +
                                " values; the member forces need " + std::to_string(needed));
    }
    for (std::int32_t p = 1; p <= s.NELEM; ++p) {
        double* force = FRONTA.data() + NEQMAX + kEndForcesPerElement * std::size_t(p - 1);
        // Zeroed before the skips below, so that a position passed over holds zeros and not what
        // the front store held before.
        std::fill_n(force, kEndForcesPerElement, 0.0);
        const std::int32_t e = s.ELORD(p, 2);
        if (s.ELCONT(e) != 0) {
            continue;
        }
        const std::int32_t a = std::abs(s.ELNODE(p, 1));
        const std::int32_t b = std::abs(s.ELNODE(p, 2));
        const bool couple = e > NE;
        // Must precede the reads of FRONTA, which index by node number. A couple may have both
        // ends on one node.
        if ((a == b && !couple) || a < 1 || a > s.NNODE || b < 1 || b > s.NNODE) {
            continue;
        }
        std::array<double, 12> u{};
        for (int k = 0; k < 6; ++k) {
            // Node 3, for example, takes FRONTA[12] to FRONTA[17].
            u[std::size_t(k)] = FRONTA[6 * std::size_t(a - 1) + std::size_t(k)];
            u[std::size_t(6 + k)] = FRONTA[6 * std::size_t(b - 1) + std::size_t(k)];
        }

        s.ESTIF.Clear(12);
        // ELEMNO names the element in the messages of the routines.
        s.ELEMNO = e;
        const ElementRecord xe1(XE1.Read(e));
        const ElementRecord xe2(XE2.Read(e));
        const std::int16_t type = xe2.Integer(0);
        bool bend = false;
        if (couple) {
            routines.LINEX(s, p, xe1, xe2, ITER, TCONLY);
        } else if (type == 2 || type == 3) {
            bend = true;
            ACCVEC(4) = s.ELCASV(e, 1);
            ACCVEC(5) = s.ELCASV(e, 2);
            s.BENDRES.fill(0.0);
            routines.BENDST(s, 3, p, xe1, xe2, ACCVEC);
            if (s.IFORCE == 1 && s.RAF != nullptr) {
                WriteBendMemberForce(s, e);
            }
        } else if (type == 1) {
            routines.BEAM(s, p, xe1, xe2, ITER, TCONLY, PDELTA, e);
        } else {
            routines.LINEL(s, p, xe1, xe2, ITER, TCONLY, PDELTA, e);
        }

        for (int i = 1; i <= 12; ++i) {
            double sum = 0.0;
            for (int j = 1; j <= 12; ++j) {
                sum += s.ESTIF(i, j) * u[std::size_t(j - 1)];
            }
            force[i - 1] = bend ? sum + s.BENDRES[std::size_t(i - 1)] : sum;
        }
        // ESTIF times u lacks the initial-strain part of the axial force, so it is added here,
        // after the product has set force.
        if (PDELTA != 0 && !couple && !bend) {
            AddInitialStrainForces(s, p, xe1, xe2, ITER, TCONLY, PDELTA, s.ELUNST(e), force);
        }
    }
}

}  // namespace solver
