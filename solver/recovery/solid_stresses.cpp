#include "solver/recovery/solid_stresses.h"

#include <cstdlib>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/errors.h"
#include "solver/elements/condensation_records.h"
#include "solver/elements/continuum_kernels.h"
#include "solver/elements/solids.h"
#include "solver/recovery/stress_routines.h"

namespace solver {

namespace {

struct SolidStressWork : PointWork {
    ElementCoords X;
    Fixed1<33> x;  // element freedoms: node translations, then internal modes
};

SolidStressWork& SolidStressW()
{
    static SolidStressWork w;
    return w;
}

// The three translations of each of the n nodes of position p, node-major,
// from the case's solution.
void Translations(const ElementState& s, int p, int n, Fixed1<33>& x)
{
    const std::size_t need = std::size_t(s.NNODE) * std::size_t(s.NDOF);
    if (s.SOLN.size() < need) {
        throw std::logic_error("the stress recovery has no solution of the case");
    }
    for (int k = 1; k <= n; ++k) {
        const std::size_t base = std::size_t(std::abs(s.ELNODE(p, k)) - 1) * std::size_t(s.NDOF);
        for (int i = 1; i <= 3; ++i) {
            x(3 * (k - 1) + i) = s.SOLN[base + std::size_t(i - 1)];
        }
    }
}

// Row `row` of S: the stresses D B x over the m element freedoms, B as the
// last evaluation left it.
void StressesAt(SolidStressWork& w, int m, int row, ElementStresses& S)
{
    DBMULT(1, 6, m, w.DB, w.B, w.D);
    for (int i = 1; i <= 6; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= m; ++j) {
            sum += w.DB(i, j) * w.x(j);
        }
        S(row, i) = sum;
    }
}

// Row `row` of S: the stresses at the centroid of a hexahedron over m
// freedoms (24, or 33 with the incompatible modes, which have no strain
// there), for a node whose own Jacobian vanishes.
void CentroidAt(const ElementState& s, int p, SolidStressWork& w, int m, int row, ElementStresses& S)
{
    SHPHEX(0.0, 0.0, 0.0, w.dN, w.N, 8);
    for (int i = 1; i <= 3; ++i) {
        for (int mode = 1; mode <= 3; ++mode) {
            w.dN(i, 8 + mode) = 0.0;
        }
    }
    double det = 0.0;
    Jac3(s, p, row, 8, w.P, w.X, w.C, w.dN, w.N, det, m / 3);
    w.B.Clear();
    BMAT3D(m / 3, w.B, w.C);
    StressesAt(w, m, row, S);
}

// The mid-edge nodes of the 10-node tetrahedron: the means of their corners.
void MidEdgeMeans(ElementStresses& S)
{
    static constexpr int kEdge[6][2] = {{1, 2}, {2, 3}, {1, 3}, {1, 4}, {2, 4}, {3, 4}};
    for (int m = 0; m < 6; ++m) {
        for (int c = 1; c <= 6; ++c) {
            S(5 + m, c) = (S(kEdge[m][0], c) + S(kEdge[m][1], c)) / 2.0;
        }
    }
}

}  // namespace

void HexahedronStresses(ElementState& s, int p, int option, double E, double nu, ElementStresses& S)
{
    SolidStressWork& w = SolidStressW();
    SolidCoords(s, p, 8, w.X);
    Translations(s, p, 8, w.x);
    DMAT(s, 4, 6, w.D, E, nu, 0.0);

    if (option == 0) {
        // The internal modes, each from the nodes and the modes found before.
        double R[9][33];
        ReadCondensation(s, CondensationKind::IncompatibleHexa, std::span<double>(&R[0][0], 297));
        for (int k = 1; k <= 9; ++k) {
            double sum = 0.0;
            for (int j = 1; j <= 23 + k; ++j) {
                sum += R[k - 1][j - 1] * w.x(j);
            }
            w.x(24 + k) = -sum / R[k - 1][24 + k - 1];
        }
        for (int n = 1; n <= 8; ++n) {
            double r = 0, t1 = 0, t2 = 0;
            HexNode(n, r, t1, t2);
            SHPHEX(r, t1, t2, w.dN, w.N, 8);
            const double xi[4] = {0.0, r, t1, t2};
            for (int mode = 1; mode <= 3; ++mode) {
                for (int i = 1; i <= 3; ++i) {
                    w.dN(i, 8 + mode) = i == mode ? -2.0 * xi[mode] : 0.0;
                }
            }
            double det = 0.0;
            if (!NodalJac3(n, 8, w.P, w.X, w.C, w.dN, w.N, det, 11)) {
                CentroidAt(s, p, w, 33, n, S);
                continue;
            }
            w.B.Clear();
            BMAT3D(11, w.B, w.C);
            StressesAt(w, 33, n, S);
        }
        return;
    }

    // The centroid, whose shears serve every node.
    SHPHEX(0.0, 0.0, 0.0, w.dN, w.N, 8);
    double det = 0.0;
    Jac3(s, p, 1, 8, w.P, w.X, w.C, w.dN, w.N, det, 8);
    w.B.Clear();
    BMAT3D(8, w.B, w.C);
    StressesAt(w, 24, 1, S);
    double centre[7];
    for (int i = 1; i <= 6; ++i) {
        centre[i] = S(1, i);
    }
    if (std::abs(s.ELNODE(p, 7)) == std::abs(s.ELNODE(p, 8))) {
        // A collapsed face has no Jacobian at its nodes.
        for (int n = 2; n <= 8; ++n) {
            for (int i = 1; i <= 6; ++i) {
                S(n, i) = centre[i];
            }
        }
        return;
    }
    for (int n = 1; n <= 8; ++n) {
        double r = 0, t1 = 0, t2 = 0;
        HexNode(n, r, t1, t2);
        SHPHEX(r, t1, t2, w.dN, w.N, 8);
        if (NodalJac3(n, 8, w.P, w.X, w.C, w.dN, w.N, det, 8)) {
            w.B.Clear();
            BMAT3D(8, w.B, w.C);
            StressesAt(w, 24, n, S);
        } else {
            for (int i = 1; i <= 3; ++i) {
                S(n, i) = centre[i];
            }
        }
        for (int i = 4; i <= 6; ++i) {
            S(n, i) = centre[i];
        }
    }
}

void TetrahedronStresses(ElementState& s, int p, int n, double E, double nu, ElementStresses& S)
{
    SolidStressWork& w = SolidStressW();
    SolidCoords(s, p, n, w.X);
    Translations(s, p, n, w.x);
    DMAT(s, 4, 6, w.D, E, nu, 0.0);
    double det = 0.0;
    if (n == 4) {
        SHPTET(0.25, 0.25, 0.25, w.dN, w.N, 4);
        Jac3(s, p, 1, 4, w.P, w.X, w.C, w.dN, w.N, det, 4);
        w.B.Clear();
        BMAT3D(4, w.B, w.C);
        StressesAt(w, 12, 1, S);
        for (int k = 2; k <= 4; ++k) {
            for (int i = 1; i <= 6; ++i) {
                S(k, i) = S(1, i);
            }
        }
        return;
    }
    static constexpr double kCorner[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (int k = 1; k <= 4; ++k) {
        // Curved edges may turn a corner's Jacobian while the element is
        // sound; only a vanishing one falls back to the centroid.
        SHPTET(kCorner[k - 1][0], kCorner[k - 1][1], kCorner[k - 1][2], w.dN, w.N, n);
        if (!NodalJac3(k, n, w.P, w.X, w.C, w.dN, w.N, det, n)) {
            SHPTET(0.25, 0.25, 0.25, w.dN, w.N, n);
            Jac3(s, p, k, n, w.P, w.X, w.C, w.dN, w.N, det, n);
        }
        w.B.Clear();
        BMAT3D(n, w.B, w.C);
        StressesAt(w, 3 * n, k, S);
    }
    MidEdgeMeans(S);
}

void AddSolidThermalStresses(ElementState& s, SequentialFile& TT, int type, int n, ElementStresses& S)
{
    auto next = [&](double v[6]) { ReadInitialStresses(s, TT, v, 6); };
    double v[6];
    if (type == 71 && n == 4) {
        next(v);
        for (int k = 1; k <= 4; ++k) {
            for (int i = 1; i <= 6; ++i) {
                S(k, i) += v[i - 1];
            }
        }
    } else if (type == 71) {
        ElementStresses T;
        for (int k = 1; k <= 4; ++k) {
            next(v);
            for (int i = 1; i <= 6; ++i) {
                T(k, i) = v[i - 1];
            }
        }
        MidEdgeMeans(T);
        for (int k = 1; k <= 10; ++k) {
            for (int i = 1; i <= 6; ++i) {
                S(k, i) += T(k, i);
            }
        }
    } else {
        static constexpr int kNodeOfRecord[8] = {1, 2, 4, 3, 5, 6, 8, 7};
        for (int r = 0; r < 8; ++r) {
            next(v);
            for (int i = 1; i <= 6; ++i) {
                S(kNodeOfRecord[r], i) += v[i - 1];
            }
        }
    }
}

}  // namespace solver
