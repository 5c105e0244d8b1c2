// Face pressures as the saved files hold them: the model's nodes and finite
// elements, the FP records of a case, and the force they put on a face, read
// and integrated here (2 x 2 Gauss points over a quadrilateral), never by the
// code under test.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/text.h"

namespace shelltest {

using Corner = std::array<double, 3>;

inline std::vector<std::string> CommaFields(const std::string& line)
{
    std::vector<std::string> f;
    std::size_t start = 0;
    for (std::size_t c = line.find(',');; c = line.find(',', start)) {
        f.push_back(common::Trim(line.substr(start, c == std::string::npos ? std::string::npos : c - start)));
        if (c == std::string::npos) {
            return f;
        }
        start = c + 1;
    }
}

inline double FieldOf(const std::vector<std::string>& f, std::size_t k)
{
    return k < f.size() && !f[k].empty() ? std::stod(f[k]) : 0.0;
}

// The lines of a saved file, without their line ends.
inline std::vector<std::string> SavedLines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        out.push_back(line);
    }
    return out;
}

// The saved model's nodes and the node lists of its finite elements.
struct SavedMesh {
    std::map<int, Corner> nodes;
    std::map<int, std::vector<int>> elements;
};

inline SavedMesh ReadSavedMesh(const std::string& mdl)
{
    SavedMesh m;
    for (const std::string& line : SavedLines(mdl)) {
        const std::vector<std::string> f = CommaFields(line);
        if (f[0] == "N" && f.size() >= 5) {
            m.nodes[int(FieldOf(f, 1))] = {FieldOf(f, 2), FieldOf(f, 3), FieldOf(f, 4)};
        } else if (f[0] == "S" && f.size() >= 4) {
            std::vector<int>& n = m.elements[int(FieldOf(f, 1))];
            for (int k = 0; k < int(FieldOf(f, 3)); ++k) {
                n.push_back(int(FieldOf(f, 4 + std::size_t(k))));
            }
        }
    }
    return m;
}

// An FP record as saved: the element, face and pressures P1..P4 (a point
// left 0 takes point 1's, as the preparation reads it).
struct SavedPressure {
    int element = 0, face = 1;
    std::array<double, 4> p{};
};

inline std::vector<SavedPressure> ReadSavedPressures(const std::string& lcase)
{
    std::vector<SavedPressure> out;
    std::size_t at = 0;
    while ((at = lcase.find("FP,", at)) != std::string::npos) {
        const std::string line = lcase.substr(at, lcase.find('\r', at) - at);
        at += line.size();
        const std::vector<std::string> f = CommaFields(line);
        SavedPressure s;
        s.element = int(FieldOf(f, 1));
        s.face = f.size() > 2 && !f[2].empty() ? int(FieldOf(f, 2)) : 1;
        for (std::size_t j = 0; j < 4; ++j) {
            s.p[j] = FieldOf(f, 4 + j);
            if (s.p[j] == 0) {
                s.p[j] = s.p[0];
            }
        }
        out.push_back(s);
    }
    return out;
}

// The force of pressures p at the corners of a flat face (3 or 4 corners),
// linear over a triangle, bilinear over a quadrilateral (2 x 2 Gauss points).
inline double FaceForce(const std::vector<Corner>& c, const std::array<double, 4>& p)
{
    const auto sub = [](const Corner& a, const Corner& b) {
        return Corner{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    };
    const auto cross = [](const Corner& a, const Corner& b) {
        const Corner n{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    };
    if (c.size() == 3) {
        return cross(sub(c[1], c[0]), sub(c[2], c[0])) / 2 * (p[0] + p[1] + p[2]) / 3;
    }
    const double g = 1 / std::sqrt(3.0);
    double force = 0;
    for (double xi : {-g, g}) {
        for (double eta : {-g, g}) {
            const double n[4] = {(1 - xi) * (1 - eta) / 4, (1 + xi) * (1 - eta) / 4, (1 + xi) * (1 + eta) / 4,
                                 (1 - xi) * (1 + eta) / 4};
            const double dxi[4] = {-(1 - eta) / 4, (1 - eta) / 4, (1 + eta) / 4, -(1 + eta) / 4};
            const double deta[4] = {-(1 - xi) / 4, -(1 + xi) / 4, (1 + xi) / 4, (1 - xi) / 4};
            Corner a{}, b{};
            double value = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                for (std::size_t d = 0; d < 3; ++d) {
                    a[d] += dxi[k] * c[k][d];
                    b[d] += deta[k] * c[k][d];
                }
                value += n[k] * p[k];
            }
            force += value * cross(a, b);
        }
    }
    return force;
}

// The corners of face `face` of an element as the preparation loads it:
// a shell's surface (faces 0 to 2), a hexahedron's faces 1 to 6.
inline std::vector<int> LoadedCorners(const std::vector<int>& nodes, int face)
{
    if (nodes.size() == 8) {
        static const int kFaces[6][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {4, 1, 5, 8},
                                         {2, 3, 7, 6}, {5, 1, 2, 6}, {4, 8, 7, 3}};
        std::vector<int> c;
        for (int k : kFaces[face - 1]) {
            c.push_back(nodes[std::size_t(k) - 1]);
        }
        return c;
    }
    return nodes;
}

// The pressure a parent face carried at a point: bilinear over its corners
// q (in the order of P1..P4) by the point's place between them.
inline double PressureAt(const std::array<Corner, 4>& q, const std::array<double, 4>& p, const Corner& x)
{
    // The faces tested are rectangles: u along q1-q2, v along q1-q4.
    const auto along = [&](const Corner& to) {
        double num = 0, den = 0;
        for (std::size_t d = 0; d < 3; ++d) {
            num += (x[d] - q[0][d]) * (to[d] - q[0][d]);
            den += (to[d] - q[0][d]) * (to[d] - q[0][d]);
        }
        return num / den;
    };
    const double u = along(q[1]), v = along(q[3]);
    return (1 - u) * (1 - v) * p[0] + u * (1 - v) * p[1] + u * v * p[2] + (1 - u) * v * p[3];
}

// The force of a pressure field (its value at each point) over a flat piece
// with corners c: three Gauss points over a triangle, three by three over a
// quadrilateral.
template <class Field>
double ForceOver(const std::vector<Corner>& c, const Field& pressure)
{
    const auto at = [&c](const double* n, std::size_t k) {
        Corner x{};
        for (std::size_t i = 0; i < k; ++i) {
            for (std::size_t d = 0; d < 3; ++d) {
                x[d] += n[i] * c[i][d];
            }
        }
        return x;
    };
    if (c.size() == 3) {
        const double area = std::sqrt(std::pow((c[1][1] - c[0][1]) * (c[2][2] - c[0][2]) -
                                                   (c[1][2] - c[0][2]) * (c[2][1] - c[0][1]),
                                               2) +
                                      std::pow((c[1][2] - c[0][2]) * (c[2][0] - c[0][0]) -
                                                   (c[1][0] - c[0][0]) * (c[2][2] - c[0][2]),
                                               2) +
                                      std::pow((c[1][0] - c[0][0]) * (c[2][1] - c[0][1]) -
                                                   (c[1][1] - c[0][1]) * (c[2][0] - c[0][0]),
                                               2)) /
                            2;
        double force = 0;
        for (const auto& g : {std::array<double, 3>{2.0 / 3, 1.0 / 6, 1.0 / 6},
                              std::array<double, 3>{1.0 / 6, 2.0 / 3, 1.0 / 6},
                              std::array<double, 3>{1.0 / 6, 1.0 / 6, 2.0 / 3}}) {
            force += pressure(at(g.data(), 3)) * area / 3;
        }
        return force;
    }
    const double g[3] = {-std::sqrt(0.6), 0, std::sqrt(0.6)}, w[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    double force = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double xi = g[i], eta = g[j];
            const double n[4] = {(1 - xi) * (1 - eta) / 4, (1 + xi) * (1 - eta) / 4, (1 + xi) * (1 + eta) / 4,
                                 (1 - xi) * (1 + eta) / 4};
            const double dxi[4] = {-(1 - eta) / 4, (1 - eta) / 4, (1 + eta) / 4, -(1 + eta) / 4};
            const double deta[4] = {-(1 - xi) / 4, -(1 + xi) / 4, (1 + xi) / 4, (1 - xi) / 4};
            Corner a{}, b{};
            for (std::size_t k = 0; k < 4; ++k) {
                for (std::size_t d = 0; d < 3; ++d) {
                    a[d] += dxi[k] * c[k][d];
                    b[d] += deta[k] * c[k][d];
                }
            }
            const Corner nrm{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
            const double jac = std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
            force += w[i] * w[j] * jac * pressure(at(n, 4));
        }
    }
    return force;
}

// The force of the parent's pressure (corners q, pressures p) over a flat
// piece with corners c, each point's pressure the parent's there.
inline double ParentForceOver(const std::vector<Corner>& c, const std::array<Corner, 4>& q,
                              const std::array<double, 4>& p)
{
    return ForceOver(c, [&](const Corner& x) { return PressureAt(q, p, x); });
}

// A flat face with a pressure field over it, as a saved record loads it: its
// corners and the pressures at them, linear over a triangle, bilinear over a
// quadrilateral through its own coordinates.
struct PressedFace {
    std::vector<Corner> corners;
    std::array<double, 4> p{};

    // The face's own coordinates of point x (on its plane): the area
    // coordinates L2, L3 of a triangle, xi and eta of a quadrilateral (by
    // Newton's method from its centre).
    std::array<double, 2> Natural(const Corner& x) const
    {
        const auto dot = [](const Corner& a, const Corner& b) {
            return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        };
        const auto solve = [&dot](const Corner& a, const Corner& b, const Corner& r) {
            const double aa = dot(a, a), ab = dot(a, b), bb = dot(b, b), ra = dot(r, a), rb = dot(r, b);
            const double det = aa * bb - ab * ab;
            return std::array<double, 2>{(bb * ra - ab * rb) / det, (aa * rb - ab * ra) / det};
        };
        const auto minus = [](const Corner& a, const Corner& b) {
            return Corner{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
        };
        const std::vector<Corner>& c = corners;
        if (c.size() == 3) {
            return solve(minus(c[1], c[0]), minus(c[2], c[0]), minus(x, c[0]));
        }
        std::array<double, 2> q{0, 0};
        for (int it = 0; it < 30; ++it) {
            const double xi = q[0], eta = q[1];
            const double n[4] = {(1 - xi) * (1 - eta) / 4, (1 + xi) * (1 - eta) / 4, (1 + xi) * (1 + eta) / 4,
                                 (1 - xi) * (1 + eta) / 4};
            const double dxi[4] = {-(1 - eta) / 4, (1 - eta) / 4, (1 + eta) / 4, -(1 + eta) / 4};
            const double deta[4] = {-(1 - xi) / 4, -(1 + xi) / 4, (1 + xi) / 4, (1 - xi) / 4};
            Corner at{}, a{}, b{};
            for (std::size_t k = 0; k < 4; ++k) {
                for (std::size_t d = 0; d < 3; ++d) {
                    at[d] += n[k] * c[k][d];
                    a[d] += dxi[k] * c[k][d];
                    b[d] += deta[k] * c[k][d];
                }
            }
            const std::array<double, 2> step = solve(a, b, minus(x, at));
            q[0] += step[0];
            q[1] += step[1];
        }
        return q;
    }
    // Whether every point of `piece` lies on the face (within the places
    // the saved model's co-ordinates give).
    bool Holds(const std::vector<Corner>& piece) const
    {
        constexpr double kSlack = 1E-3;
        return std::all_of(piece.begin(), piece.end(), [this](const Corner& x) {
            const std::array<double, 2> q = Natural(x);
            return corners.size() == 3 ? q[0] >= -kSlack && q[1] >= -kSlack && q[0] + q[1] <= 1 + kSlack
                                       : std::fabs(q[0]) <= 1 + kSlack && std::fabs(q[1]) <= 1 + kSlack;
        });
    }
    double At(const Corner& x) const
    {
        const std::array<double, 2> q = Natural(x);
        if (corners.size() == 3) {
            return (1 - q[0] - q[1]) * p[0] + q[0] * p[1] + q[1] * p[2];
        }
        const double xi = q[0], eta = q[1];
        return ((1 - xi) * (1 - eta) * p[0] + (1 + xi) * (1 - eta) * p[1] + (1 + xi) * (1 + eta) * p[2] +
                (1 - xi) * (1 + eta) * p[3]) /
               4;
    }
};

// The corners of the face a saved record loads, or what is wrong with it: a
// record on no saved element or node.
inline std::string LoadedPlaces(const SavedMesh& m, const SavedPressure& s, std::vector<Corner>& corners)
{
    if (m.elements.count(s.element) == 0) {
        return "FP on element " + std::to_string(s.element) + ", which the model does not hold";
    }
    for (int n : LoadedCorners(m.elements.at(s.element), s.face)) {
        if (m.nodes.count(n) == 0) {
            return "FP on element " + std::to_string(s.element) + ", whose node " + std::to_string(n) +
                   " the model does not hold";
        }
        corners.push_back(m.nodes.at(n));
    }
    return {};
}

// What is wrong with the saved FP records against the pressure a parent's
// face carried (its corners q in the order of P1..P4, pressures p): a record
// on no saved element, or a corner whose pressure is not the parent's there;
// empty when nothing. `force` takes the records' whole force. `byTotals`:
// a pressure with a twist, which pieces that cannot follow it carry by their
// totals: each record's force must be the parent's over its element (within
// `share` of it: pieces of pieces that could not follow it follow their
// own parent's field, which has the parent's total only).
inline std::string PressureWrong(const SavedMesh& m, const std::vector<SavedPressure>& saved,
                                 const std::array<Corner, 4>& q, const std::array<double, 4>& p,
                                 double& force, bool byTotals = false, double share = 0)
{
    force = 0;
    for (const SavedPressure& s : saved) {
        std::vector<Corner> corners;
        if (const std::string why = LoadedPlaces(m, s, corners); !why.empty()) {
            return why;
        }
        const double own = FaceForce(corners, s.p);
        if (byTotals) {
            const double want = ParentForceOver(corners, q, p);
            if (std::fabs(own - want) > std::max(0.5, share * std::fabs(want))) {
                return "FP on element " + std::to_string(s.element) + " carries " + std::to_string(own) +
                       " N where the parent carried " + std::to_string(want) + " N";
            }
            force += own;
            continue;
        }
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const double want = PressureAt(q, p, corners[k]);
            if (std::fabs(s.p[k] - want) > 0.5) {
                return "FP on element " + std::to_string(s.element) + ": " + std::to_string(s.p[k]) +
                       " at corner " + std::to_string(k + 1) + " where the parent carried " +
                       std::to_string(want);
            }
        }
        force += own;
    }
    return {};
}

// The faces the saved FP records load, each with its field.
inline std::vector<PressedFace> PressedFaces(const SavedMesh& m, const std::vector<SavedPressure>& saved)
{
    std::vector<PressedFace> faces;
    for (const SavedPressure& s : saved) {
        PressedFace f;
        if (LoadedPlaces(m, s, f.corners).empty() && (f.corners.size() == 3 || f.corners.size() == 4)) {
            f.p = s.p;
            faces.push_back(f);
        }
    }
    return faces;
}

// What is wrong with the saved FP records of the pieces of a face whose
// pressure has a twist (pieces that cannot follow it carry it by their
// totals): each record's force must be, within 0.1 %, that of one of
// `fields` over its element: the field of the record first written, or
// that of a record saved since for an element the piece lies in (a piece
// divided after a save follows its record, which is the field there now).
// `force` takes the records' whole force.
inline std::string TwistedPressureWrong(const SavedMesh& m, const std::vector<SavedPressure>& saved,
                                        const std::vector<PressedFace>& fields, double& force)
{
    force = 0;
    const std::vector<PressedFace> pieces = PressedFaces(m, saved);
    if (pieces.size() != saved.size()) {
        for (const SavedPressure& s : saved) {
            std::vector<Corner> corners;
            if (const std::string why = LoadedPlaces(m, s, corners); !why.empty()) {
                return why;
            }
        }
        return "an FP record loads a face of neither three nor four corners";
    }
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const std::vector<Corner>& c = pieces[k].corners;
        const double own = FaceForce(c, pieces[k].p);
        force += own;
        const auto over = [&c](const PressedFace& f) {
            return ForceOver(c, [&f](const Corner& x) { return f.At(x); });
        };
        const bool follows = std::any_of(fields.begin(), fields.end(), [&](const PressedFace& f) {
            return f.Holds(c) && std::fabs(own - over(f)) <= std::max(0.01, 1E-3 * std::fabs(over(f)));
        });
        if (!follows) {
            return "FP on element " + std::to_string(saved[k].element) + " carries " + std::to_string(own) +
                   " N where the parent carried " + std::to_string(over(fields.front())) +
                   " N, nor what a record saved since carried there";
        }
    }
    return {};
}

}  // namespace shelltest
