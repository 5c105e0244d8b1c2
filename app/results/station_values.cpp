/*
 * Finds internal forces, stresses and diagram values at stations along a line element from the
 * case's results file and the model's sections. Forces are summed from end 1 up to StationX,
 * divided by section properties, which for a tapered element run by power laws between two
 * geometries, and combined into one stress. The methods work through shared state: Forces,
 * StationX, StationResult, the store's station arrays and, for diagrams, what DiagramSetUp leaves,
 * so an element's forces have to be loaded before they are summed. Places where a value turns come
 * from the same forces written as polynomials, or from sampling.
 */
#include "app/results/station_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/model/store/model_store.h"
#include "app/model/store/pipe_params.h"
#include "app/session/result_plot_state.h"
#include "common/model_names.h"

namespace results {

namespace {

// A value as it may be stored: single precision, and 0 where the arithmetic
// left no number (a division by zero, a root of a negative value).
float Finite(double v)
{
    // The test comes after the narrowing, so a double beyond the range of single precision, such
    // as 1E39, gives 0 as well.
    const float f = float(v);
    return std::isfinite(f) ? f : 0.0f;
}

// a / b in single precision; 0 when b is 0.
float Div(float a, float b)
{
    return b == 0 ? 0.0f : Finite(a / b);
}

// Powers in double, stored as single.
float Pow(float base, double exponent)
{
    return Finite(std::pow(double(base), exponent));
}
float Sq(float v)
{
    return Finite(double(v) * double(v));
}

// The taper factor (x2 / x1)^e - 1 of a property; 0 (the uniform law) when
// the end-1 value is 0 or the ratio has no such root.
float TaperFactor(float x2, float x1, double exponent)
{
    const float ratio = x1 == 0 ? 0.0f : x2 / x1;
    if (x1 == 0 || !std::isfinite(ratio)) {
        return 0.0f;
    }
    // A property growing from 1 to 16 with exponent 1/4 has the root 2 and the factor 1, and (1 +
    // 1 u)^4 then gives 1 at end 1 and 16 at end 2. A negative ratio under a fractional exponent
    // makes pow return NaN, which falls to the uniform law.
    const double p = std::pow(double(ratio), exponent);
    if (!std::isfinite(p) || !std::isfinite(float(p))) {
        return 0.0f;
    }
    return Finite(float(p) - 1.0f);
}

// The stress divisor of a geometric code; the value of an undefined
// property (1E15) for a code outside the table.
float Divisor(const std::vector<float>& d, int code)
{
    return code >= 0 && std::size_t(code) < d.size() ? d[std::size_t(code)] : kNoStress;
}

bool IsStationBend(const model::ModelStore& st, std::int32_t e)
{
    const std::int16_t t = st.BeamType.At(e);
    return t == 2 || t == 3;
}

}  // namespace

// Changes the forces in place by opposite amounts, so that the pair stays in balance: 5 and -5
// with a pressure end force of 2 become 7 and -7. A second call on the same array would add the
// force again.
void CorrectedEndForces(std::array<float, 12>& endForces, float pressureEndForce)
{
    if (pressureEndForce != 0) {
        endForces[0] = endForces[0] + pressureEndForce;
        endForces[6] = endForces[6] - pressureEndForce;
    }
}

// Steps round the wall in 48 points of 7.5 degrees and keeps the largest von Mises stress found. A
// peak between two points is at most 3.75 degrees from one of them, so for bending alone the
// result is at least cos 3.75 = 0.9979 of the true peak.
float TubeMaxVonMises(float axial, float bendZ, float bendY, float shearY, float shearZ, float torsion,
                      float hoop)
{
    float result = 0;
    const float step = float(6.283184 / 48.0);
    for (int k = 1; k <= 48; ++k) {
        const float theta = step * float(k - 1);
        const float c = float(std::cos(double(theta)));
        const float s = float(std::sin(double(theta)));
        const float sl = bendZ * c + bendY * s + axial;
        const float tau = shearY * s - shearZ * c + torsion;
        const float v = Finite(std::sqrt(double(Sq(sl) - sl * hoop + Sq(hoop) + 3.0f * Sq(tau))));
        if (v > result) {
            result = v;
        }
    }
    return result;
}

// The axial force that pressure adds to a tapered element at distance x. The rules give different
// forces for the same input, so a caller has to keep to one rule for its stations and for end 2
// alike.
float TaperedPressureForce(TaperRule rule, const Pressures& pr, float od1, float wall1, float od2,
                           float wall2, float x, float length)
{
    const float pi = 3.1415927f;
    const float id1 = od1 - 2.0f * wall1;
    const float id2 = od2 - 2.0f * wall2;
    const float p = pr.EndForce;
    // Written as negations, so that an x that is not a number counts as end 1. The end values are
    // used without any division by the length.
    const bool end1 = !(x > 0);
    const bool end2 = !end1 && !(x < length);
    switch (rule) {
        case TaperRule::StressListing: {
            // p less the end thrusts interpolated along the element.
            const float t1 = pi / 4.0f * (Sq(od1) * pr.External - Sq(id1) * pr.Internal);
            const float t2 = pi / 4.0f * (Sq(od2) * pr.External - Sq(id2) * pr.Internal);
            const float t = end1 ? t1 : (end2 ? t2 : t1 + Div((t2 - t1) * x, length));
            return Finite(p - t);
        }
        case TaperRule::Diagram: {
            // p plus the thrust of the end section.
            const float t = end2 ? (Sq(od2) * pr.External - Sq(id2) * pr.Internal) * pi / 4.0f
                                 : (Sq(od1) * pr.External - Sq(id1) * pr.Internal) * pi / 4.0f;
            return Finite(p + t);
        }
        case TaperRule::GoverningStress: {
            // p less the pressure difference on the interpolated bore area.
            const float a1 = pi / 4.0f * Sq(id1);
            const float a2 = pi / 4.0f * Sq(id2);
            const float dp = pr.Internal - pr.External;
            // It is the areas that are interpolated, not the diameters. Bores of 8 and 4 have
            // areas of 50.27 and 12.57 and so give 31.42 at mid-length, where a mean bore of 6
            // would give 28.27; with a pressure difference of 100 the result is p - 3142.
            const float bore = end1 ? a1 : (end2 ? a2 : a1 + (a2 - a1) * Div(x, length));
            return Finite(p - dp * bore);
        }
    }
    return 0.0f;
}

// The taper factor of a shear area. For the governing stress shear areas follow the area factor
// passed in; the other rules take the root of their own two values. A b of 0 would make the
// exponent infinite, so it gives the uniform law.
float ShearAreaTaper(TaperRule rule, float shearArea1, float shearArea2, int b, float areaFactor)
{
    if (rule == TaperRule::GoverningStress) {
        return areaFactor;
    }
    return b == 0 ? 0.0f : TaperFactor(shearArea2, shearArea1, 1.0 / b);
}

namespace {

// v x / L, the share of v at distance x along an element of length L; 0 for
// an element without length.
float Along(float v, float x, float length)
{
    return Div(v * x, length);
}

}  // namespace

StationValues::StationValues(model::ModelStore& st, const ResultsFile& f) : store(st), file(f)
{
    // The default source of an element's pipe parameters: the store's file if it is open, or one
    // opened just for this read. A failure becomes an empty result, and no stress factors are then
    // taken from a record. The lambda holds this object's address, so a copy of the object would
    // still read through the old one.
    PipeParams = [this](std::int32_t e) -> std::optional<model::PipeParamRecord> {
        try {
            if (store.PipeParamFile.IsOpen()) {
                return model::ReadPipeParams(store.PipeParamFile, e);
            }
            const common::RecordFile xep = model::OpenPipeParamFile(
                common::ModelFile(store.ModelPath, model::kPipeParamExt), common::OpenMode::Read);
            return model::ReadPipeParams(xep, e);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
}

// Forces is overwritten on each call, so corrections made to it earlier are gone. If the read
// throws, the element number and generation are not advanced, and the kept copy still matches
// them.
void StationValues::GetElementForces(std::int32_t e)
{
    // The stations of one element read its record many times over: the
    // record as read is kept for the file's generation (the caller may
    // correct Forces, never the kept copy).
    if (e != forcesOf_ || file.Generation() != forcesGeneration_ || file.Generation() == 0) {
        forcesRead_ = file.GetElementForces(e);
        forcesOf_ = e;
        forcesGeneration_ = file.Generation();
    }
    Forces = forcesRead_;
}

void StationValues::GetElementPressures(std::int32_t e)
{
    if (e != pressuresOf_ || file.Generation() != pressuresGeneration_ || file.Generation() == 0) {
        pressuresRead_ = file.GetElementPressures(e);
        pressuresOf_ = e;
        pressuresGeneration_ = file.Generation();
    }
    ElementPressures = pressuresRead_;
}

// Gives 0 for an element outside the file's list. Callers test !(L > 0), which also turns away a
// negative length, before they divide or place stations.
float StationValues::Length(std::int32_t e) const
{
    if (e < 1 || std::size_t(e) >= file.ElemLength.size()) {
        return 0.0f;
    }
    const float l = file.ElemLength[std::size_t(e)];
    return std::isfinite(l) ? l : 0.0f;
}

// Makes room for stations 0..n, and never less than 0..21. An array that already starts at 0 and
// reaches far enough is left untouched; another is replaced, keeping the values both ranges share.
// StoreStresses and Combine do not check their station number, so this has to run first.
void StationValues::GrowStationArrays(int n)
{
    const int hi = std::max(21, n);
    auto grow1 = [hi](common::Array1<float>& a) {
        if (a.Lo() == 0 && a.Hi() >= hi) {
            return;
        }
        common::Array1<float> b(0, hi);
        for (int i = std::max(0, a.Lo()); i <= std::min(hi, a.Hi()); ++i) {
            b[i] = a[i];
        }
        a = std::move(b);
    };
    auto grow2 = [hi](common::Array2<float>& a) {
        if (a.Lo1() == 0 && a.Hi1() >= hi && a.Lo2() == 0 && a.Hi2() >= 4) {
            return;
        }
        common::Array2<float> b(0, hi, 0, 4);
        for (int i = 0; i <= hi; ++i) {
            for (int j = 0; j <= 4; ++j) {
                if (a.InRange(i, j)) {
                    b(i, j) = a(i, j);
                }
            }
        }
        a = std::move(b);
    };
    for (common::Array1<float>* a :
         {&store.StationAxial, &store.StationShearY, &store.StationShearZ, &store.StationTorsion,
          &store.StationHoop, &store.StationMaxPoint, &store.StationPos}) {
        grow1(*a);
    }
    for (common::Array2<float>* a : {&store.StationBendY, &store.StationBendZ, &store.StationCombined}) {
        grow2(*a);
    }
}

// ---- station forces ----------------------------------------------------------------------

void StationValues::StationForces(std::int32_t e)
{
    // Sums what acts on the element between end 1 and StationX: entries 1 to 3 are the forces
    // along x, y and z, 4 the torsion, 5 and 6 the moments about y and z. Forces and StationX have
    // to be set beforehand, and corrections made to Forces are included.
    const float x = StationX;
    const float L = Length(e);
    const std::array<float, 12>& E = Forces.EndForces;
    const float wx1 = Forces.DistLoadX[0], wx2 = Forces.DistLoadX[1];
    const float wy1 = Forces.DistLoadY[0], wy2 = Forces.DistLoadY[1];
    const float wz1 = Forces.DistLoadZ[0], wz2 = Forces.DistLoadZ[1];
    const float x2 = Sq(x);
    const float x3 = Pow(x, 3);
    std::array<float, 7>& R = StationResult;

    // A load running from w1 to w2 adds w1 x + (w2 - w1) x^2 / (2 L). With an end force of -10, a
    // load from 0 to 6 and L = 10, the force at x = 5 is 7.5 - 10 = -2.5.
    R[1] = Div(x2 * (wx2 - wx1) / 2.0f, L) + (wx1 * x + E[0]);
    R[2] = Div(x2 * (wy2 - wy1) / 2.0f, L) + (wy1 * x + E[1]);
    R[3] = Div(x2 * (wz2 - wz1) / 2.0f, L) + (wz1 * x + E[2]);
    R[4] = E[3];
    R[5] = Div(x3 * (wz2 - wz1) / 6.0f, L) + (x2 * wz1 / 2.0f + (x * E[2] + E[4]));
    // Shear enters the moment about y with a plus sign and the moment about z with a minus sign.
    // For an end shear of 10, no end moment and a uniform load of -2, entry 6 at x = 5 is 0 - 50 +
    // 25 = -25.
    R[6] = ((E[5] - x * E[1]) - x2 * wy1 / 2.0f) - Div(x3 * (wy2 - wy1) / 6.0f, L);

    const ElementLoads& loads = LoadsOf(e);
    for (const PartialLoad& pl : loads.Partial) {
        const float a = pl.Start, b = pl.End;
        // A load whose end does not lie beyond its start carries nothing.
        if (!(b > a) || !(x > a)) {
            continue;
        }
        const float xa = x - a, xb = x - b;
        const bool beyond = x > b;
        // Intensities at a and b, and the load line carried on to end 2.
        auto carried = [&](const std::array<float, 2>& w) {
            return w[0] + Div(w[1] - w[0], b - a) * (L - a);
        };
        // The load line is extended to end 2 and counted from a; past b the same line counted from
        // b is taken off again, which leaves the load between a and b. With a = 2, b = 4,
        // intensities 0 and 4 and L = 10 the line reaches 16 at end 2. At x = 6 the first part is
        // 16 and the second 4 + 8 = 12, so 4 remains, the area of the triangle.
        auto force = [&](float& r, const std::array<float, 2>& w) {
            const float B = carried(w);
            r = r + Div(Sq(xa) * (B - w[0]) / 2.0f, L - a) + xa * w[0];
            if (beyond) {
                r = r - (Div(Sq(xb) * (B - w[1]) / 2.0f, L - b) + xb * w[1]);
            }
        };
        force(R[1], pl.X);
        force(R[2], pl.Y);
        force(R[3], pl.Z);
        const float bz = carried(pl.Z);
        R[5] = R[5] + Sq(xa) * pl.Z[0] / 2.0f + Div(Pow(xa, 3) * (bz - pl.Z[0]) / 6.0f, L - a);
        if (beyond) {
            R[5] = R[5] - (Sq(xb) * pl.Z[1] / 2.0f + Div(Pow(xb, 3) * (bz - pl.Z[1]) / 6.0f, L - b));
        }
        const float by = carried(pl.Y);
        R[6] = R[6] - Sq(xa) * pl.Y[0] / 2.0f - Div(Pow(xa, 3) * (by - pl.Y[0]) / 6.0f, L - a);
        if (beyond) {
            R[6] = R[6] - (-Sq(xb) * pl.Y[1] / 2.0f - Div(Pow(xb, 3) * (by - pl.Y[1]) / 6.0f, L - b));
        }
    }

    for (const PointLoad& pt : loads.Point) {
        const float c = pt.Pos;
        // A load at the station itself counts from the next station on.
        if (!(x > c)) {
            continue;
        }
        const std::array<float, 6>& P = pt.Comp;
        for (int j = 1; j <= 4; ++j) {
            R[std::size_t(j)] = R[std::size_t(j)] + P[std::size_t(j - 1)];
        }
        // A force adds itself times its lever arm x - c, an applied moment adds itself whole. A
        // load of 4 along z at c = 3 adds 8 to entry 5 at x = 5.
        R[5] = (x - c) * P[2] + R[5] + P[4];
        R[6] = R[6] - (x - c) * P[1] + P[5];
    }
    for (float& v : R) {
        v = Finite(v);
    }
}

// Returns the partial and point loads of element e, read once for each generation of the file. The
// reference points into loads_, so it lasts only until a call finds a new generation and rebuilds
// the lists. An element outside the range gets an empty set.
const StationValues::ElementLoads& StationValues::LoadsOf(std::int32_t e)
{
    if (loadsGeneration_ != file.Generation() || loads_.empty()) {
        // The header's two load lists name the records of each element; the
        // records themselves are read when the element is first asked for,
        // so that a damaged one fails only its own element.
        loadsGeneration_ = file.Generation();
        const std::size_t n = file.ElemLength.size() + 1;
        loads_.assign(n, ElementLoads{});
        partialOf_.assign(n, {});
        pointOf_.assign(n, {});
        for (int r = 1; r <= file.P && std::size_t(r) < file.DistLoadElem.size(); ++r) {
            const std::int16_t at = file.DistLoadElem[std::size_t(r)];
            if (at >= 1 && std::size_t(at) < n) {
                partialOf_[std::size_t(at)].push_back(r);
            }
        }
        for (int r = 1; r <= file.T && std::size_t(r) < file.PointLoadElems.size(); ++r) {
            const std::int16_t at = file.PointLoadElems[std::size_t(r)];
            if (at >= 1 && std::size_t(at) < n) {
                pointOf_[std::size_t(at)].push_back(r);
            }
        }
    }
    static const ElementLoads kNone{true, {}, {}};
    if (e < 1 || std::size_t(e) >= loads_.size()) {
        return kNone;
    }
    ElementLoads& l = loads_[std::size_t(e)];
    if (!l.read) {
        // The set is built aside and moved in only when all its records have been read. If one
        // throws, read stays false, so no half-filled set is kept and the next request tries
        // again.
        ElementLoads got;
        for (const int r : partialOf_[std::size_t(e)]) {
            got.Partial.push_back(file.GetPartialLoad(r));
        }
        for (const int r : pointOf_[std::size_t(e)]) {
            got.Point.push_back(file.GetPointLoad(r));
        }
        got.read = true;
        l = std::move(got);
    }
    return l;
}

// Gives the six forces as polynomials of x, valid between two neighbouring load points lo and hi.
// No load starts or ends inside such a piece, so the tests StationForces makes at each station
// come out alike throughout it. Both methods work from Forces as they stand and have to be changed
// together.
std::array<Polynomial, 7> StationValues::StationPolynomials(std::int32_t e, float lo, float hi)
{
    // The terms of StationForces, multiplied out: a load counts in the piece
    // when it counts at the piece's stations, which lie beyond its start.
    const double L = Length(e);
    // The middle stands for the whole piece: a load starting at lo counts and one starting at hi
    // does not, without comparing a place with a load point equal to it.
    const double mid = (double(lo) + double(hi)) / 2;
    const std::array<float, 12>& E = Forces.EndForces;
    auto over = [](double a, double b) { return b == 0 ? 0.0 : a / b; };
    const double wx1 = Forces.DistLoadX[0], wx2 = Forces.DistLoadX[1];
    const double wy1 = Forces.DistLoadY[0], wy2 = Forces.DistLoadY[1];
    const double wz1 = Forces.DistLoadZ[0], wz2 = Forces.DistLoadZ[1];
    std::array<Polynomial, 7> R;
    // Coefficients run from the constant upwards. An end force of -10 with a load from 0 to 6 over
    // L = 10 gives -10 + 0 x + 0.3 x^2, which is -2.5 at x = 5 as in StationForces.
    R[1] = {E[0], wx1, over(wx2 - wx1, 2 * L)};
    R[2] = {E[1], wy1, over(wy2 - wy1, 2 * L)};
    R[3] = {E[2], wz1, over(wz2 - wz1, 2 * L)};
    R[4] = {E[3]};
    R[5] = {E[4], E[2], wz1 / 2, over(wz2 - wz1, 6 * L)};
    R[6] = {E[5], -double(E[1]), -wy1 / 2, -over(wy2 - wy1, 6 * L)};
    const ElementLoads& loads = LoadsOf(e);
    for (const PartialLoad& pl : loads.Partial) {
        const double a = pl.Start, b = pl.End;
        if (!(b > a) || !(mid > a)) {
            continue;
        }
        const bool beyond = mid > b;
        const Polynomial xa1 = Polynomial::ShiftedPower(a, 1), xa2 = Polynomial::ShiftedPower(a, 2),
                         xa3 = Polynomial::ShiftedPower(a, 3);
        const Polynomial xb1 = Polynomial::ShiftedPower(b, 1), xb2 = Polynomial::ShiftedPower(b, 2),
                         xb3 = Polynomial::ShiftedPower(b, 3);
        auto carried = [&](const std::array<float, 2>& w) {
            return double(w[0]) + over(double(w[1]) - w[0], b - a) * (L - a);
        };
        auto force = [&](Polynomial& r, const std::array<float, 2>& w) {
            const double B = carried(w);
            r += xa2 * over(B - w[0], 2 * (L - a)) + xa1 * double(w[0]);
            if (beyond) {
                r -= xb2 * over(B - w[1], 2 * (L - b)) + xb1 * double(w[1]);
            }
        };
        force(R[1], pl.X);
        force(R[2], pl.Y);
        force(R[3], pl.Z);
        const double bz = carried(pl.Z);
        R[5] += xa2 * (pl.Z[0] / 2.0) + xa3 * over(bz - pl.Z[0], 6 * (L - a));
        if (beyond) {
            R[5] -= xb2 * (pl.Z[1] / 2.0) + xb3 * over(bz - pl.Z[1], 6 * (L - b));
        }
        const double by = carried(pl.Y);
        R[6] -= xa2 * (pl.Y[0] / 2.0) + xa3 * over(by - pl.Y[0], 6 * (L - a));
        if (beyond) {
            R[6] += xb2 * (pl.Y[1] / 2.0) + xb3 * over(by - pl.Y[1], 6 * (L - b));
        }
    }
    for (const PointLoad& pt : loads.Point) {
        const double c = pt.Pos;
        if (!(mid > c)) {
            continue;
        }
        const std::array<float, 6>& P = pt.Comp;
        for (std::size_t j = 1; j <= 4; ++j) {
            R[j] += Polynomial{P[j - 1]};
        }
        R[5] += Polynomial::ShiftedPower(c, 1) * double(P[2]) + Polynomial{P[4]};
        R[6] += Polynomial{P[5]} - Polynomial::ShiftedPower(c, 1) * double(P[1]);
    }
    return R;
}

// ---- sections ---------------------------------------------------------------------------------

StationValues::Taper StationValues::TaperOf(std::int32_t e) const
{
    // The sign of the taper code chooses the law and its size names the geometry at end 2. Code 7
    // gives geometry 7 with b = 1 and c = 0, code -7 the same geometry with b = 2 and c = 2. With
    // code 0 both ends share one geometry.
    Taper t;
    t.g1 = store.ElemGeom.At(e);
    const std::int16_t code = store.ElemTaper.At(e);
    t.g2 = t.g1;
    if (code > 0) {
        t.g2 = code;
        t.b = 1;
        t.c = 0;
        t.tapered = true;
    } else if (code < 0) {
        t.g2 = std::int16_t(-code);
        t.b = 2;
        t.c = 2;
        t.tapered = true;
    }
    return t;
}

StationValues::Section StationValues::SectionOf(std::int16_t g) const
{
    Section s;
    s.A = store.GeomArea.At(g);
    s.Iz = store.GeomIz.At(g);
    s.Iy = store.GeomIy.At(g);
    s.SAy = store.GeomShearAreaY.At(g);
    s.SAz = store.GeomShearAreaZ.At(g);
    s.TM = store.GeomTorsionStressMod.At(g);
    s.OD = store.GeomOD.At(g);
    s.Wall = store.GeomWall.At(g);
    for (int j = 1; j <= 4; ++j) {
        s.Y[std::size_t(j)] = store.GeomStressPtY.At(j, g);
        s.Z[std::size_t(j)] = store.GeomStressPtZ.At(j, g);
    }
    return s;
}

// The factor k of each property's law (1 + k u)^p, with p = b + 2 for Iz, c + 2 for Iy and b for
// the areas. A uniform element returns before any exponent is formed and keeps the initial
// factors.
StationValues::Factors StationValues::TaperFactors(TaperRule rule, const Taper& t) const
{
    Factors k;
    if (!t.tapered) {
        return k;
    }
    const Section s1 = SectionOf(t.g1), s2 = SectionOf(t.g2);
    k.kz = TaperFactor(s2.Iz, s1.Iz, 1.0 / (t.b + 2));
    k.ky = TaperFactor(s2.Iy, s1.Iy, 1.0 / (t.c + 2));
    k.ka = TaperFactor(s2.A, s1.A, 1.0 / t.b);
    k.kvy = ShearAreaTaper(rule, s1.SAy, s2.SAy, t.b, k.ka);
    k.kvz = ShearAreaTaper(rule, s1.SAz, s2.SAz, t.b, k.ka);
    return k;
}

StationValues::Section StationValues::SectionAt(const Taper& t, const Factors& k, float u) const
{
    const Section s1 = SectionOf(t.g1);
    if (!t.tapered) {
        return s1;
    }
    const Section s2 = SectionOf(t.g2);
    auto law = [u](float factor, int exponent, float value) {
        return Pow(1.0f + factor * u, exponent) * value;
    };
    auto linear = [u](float v1, float v2) { return v1 + (v2 - v1) * u; };
    Section s;
    s.Iz = law(k.kz, t.b + 2, s1.Iz);
    s.Iy = law(k.ky, t.c + 2, s1.Iy);
    s.A = law(k.ka, t.b, s1.A);
    s.SAy = law(k.kvy, t.b, s1.SAy);
    s.SAz = law(k.kvz, t.b, s1.SAz);
    // The torsional stress modulus follows the area factor.
    s.TM = law(k.ka, t.b + 1, s1.TM);
    s.OD = linear(s1.OD, s2.OD);
    s.Wall = linear(s1.Wall, s2.Wall);
    for (std::size_t j = 1; j <= 4; ++j) {
        s.Y[j] = linear(s1.Y[j], s2.Y[j]);
        s.Z[j] = linear(s1.Z[j], s2.Z[j]);
    }
    return s;
}

// The stress factors for bending at the two ends: z takes the record's SifIn, y its SifOut. An
// element without a record, or whose record cannot be read, gets the initial factors.
StationValues::Sifs StationValues::SifsOf(std::int32_t e) const
{
    Sifs f;
    if (store.ElemHasPipeParams.At(e) <= 0 || !PipeParams) {
        return f;
    }
    const std::optional<model::PipeParamRecord> rec = PipeParams(e);
    if (!rec) {
        return f;
    }
    // A factor the record leaves at 0 was never given: it stays 1.
    const float in = rec->SifIn != 0 && std::isfinite(rec->SifIn) ? rec->SifIn : 1.0f;
    const float out = rec->SifOut != 0 && std::isfinite(rec->SifOut) ? rec->SifOut : 1.0f;
    if (rec->End == 3 || rec->End == 1) {
        f.f1z = in;
        f.f1y = out;
    }
    if (rec->End == 3 || rec->End == 2) {
        f.f2z = in;
        f.f2y = out;
    }
    return f;
}

// ---- section stresses ------------------------------------------------------------------------

void StationValues::StoreStresses(int i, const std::array<float, 6>& in, const Section& s, float fz, float fy,
                                  float dp, bool wall, int points)
{
    model::ModelStore& st = store;
    // Callers pass the negated sums of StationForces for the stations before the last, and the
    // end-2 forces as they are for the last one. By equilibrium the sum at end 2 is the negative
    // of the end-2 force, so both ways give stresses of one sign.
    const float N = in[0], Vy = in[1], Vz = in[2], T = in[3], My = in[4], Mz = in[5];
    st.StationAxial[i] = Div(N, s.A);
    st.StationShearY[i] = Div(Vy, s.SAy);
    st.StationShearZ[i] = Div(Vz, s.SAz);
    st.StationTorsion[i] = Div(T, s.TM);
    // An element whose section has no wall has no hoop stress: 0, not the
    // value that the element before it left.
    st.StationHoop[i] = wall ? Div(s.OD * dp / 2.0f, s.Wall) : 0.0f;
    for (int j = 1; j <= points; ++j) {
        const std::size_t p = std::size_t(j);
        st.StationBendZ(i, j) = Div(-Mz * s.Y[p] * fz, s.Iz);
        st.StationBendY(i, j) = Div(My * s.Z[p] * fy, s.Iy);
    }
}

// Turns the stresses that StoreStresses has just written for station i into combined ones. A
// section with four points gets one value per point and its largest point in StationMaxPoint; a
// tube gets a single value at point 1 and leaves StationMaxPoint alone.
void StationValues::Combine(int i, bool tube, int points)
{
    model::ModelStore& st = store;
    // Zeros are replaced in the arrays themselves. For a section without any stress each point
    // then gives sqrt(9E-20 + 9E-20) = 4.2E-10, which exceeds the starting value 0, so a point is
    // still recorded and the entry of an earlier element does not remain.
    constexpr float kTiny = 1E-10f;
    for (common::Array1<float>* a :
         {&st.StationShearY, &st.StationShearZ, &st.StationAxial, &st.StationTorsion}) {
        if ((*a)[i] == 0) {
            (*a)[i] = kTiny;
        }
    }
    const float S = Sq(st.StationShearZ[i]) + Sq(st.StationShearY[i]) + Sq(st.StationTorsion[i]);
    float largest = 0;
    for (int j = 1; j <= points; ++j) {
        if (st.StationBendZ(i, j) == 0) {
            st.StationBendZ(i, j) = kTiny;
        }
        if (st.StationBendY(i, j) == 0) {
            st.StationBendY(i, j) = kTiny;
        }
        if (!tube) {
            const float c = Finite(std::sqrt(
                double(Sq(st.StationBendY(i, j) + st.StationBendZ(i, j) + st.StationAxial[i]) + 3.0f * S)));
            st.StationCombined(i, j) = c;
            if (c > largest) {
                largest = c;
                st.StationMaxPoint[i] = float(j);
            }
        }
    }
    if (tube) {
        const float tau = Finite(std::sqrt(double(Sq(st.StationShearZ[i]) + Sq(st.StationShearY[i])))) +
                          std::fabs(st.StationTorsion[i]);
        const float sb = Finite(std::sqrt(double(Sq(st.StationBendY(i, 2)) + Sq(st.StationBendZ(i, 1)))));
        const float H = st.StationHoop[i];
        auto wall = [&](float s) {
            return Finite(std::sqrt(double(Sq(s) - s * H + Sq(H) + 3.0f * Sq(tau))));
        };
        // Either side of the bending can govern once there is a hoop stress. With H = 50, no shear
        // and stresses of 100 and -100 on the two sides, the sums are 7500 and 17500, so the
        // compressed side gives 132.3 against 86.6.
        const float sp = wall(st.StationAxial[i] + sb);
        const float sm = wall(st.StationAxial[i] - sb);
        st.StationCombined(i, 1) = sp > sm ? sp : sm;
    }
}

// Fills the store's station arrays for one element and returns the number of stations, or 0 for an
// element without length. With StationCount = 5 and L = 8 the stations lie at 0, 2, 4, 6 and end
// 2. StationX serves as the running place and is not restored.
int StationValues::StationStresses(std::int32_t e)
{
    const float L = Length(e);
    if (!(L > 0)) {
        return 0;
    }
    int n = std::max<int>(2, StationCount);
    if (IsStationBend(store, e)) {
        n = 2;
    }
    GrowStationArrays(n);
    const float h = L / float(n - 1);
    StationX = 0;
    Sifs f = SifsOf(e);
    GetElementForces(e);
    GetElementPressures(e);
    const Pressures& pr = ElementPressures;
    const float dp = pr.Internal - pr.External;
    const Taper t = TaperOf(e);
    const Section s1 = SectionOf(t.g1), s2 = SectionOf(t.g2);
    const bool tube = s1.OD != 0;
    const bool wall = s1.Wall != 0;
    const int points = tube ? 2 : 4;
    const bool thrust = t.tapered && dp != 0;
    Factors k;
    for (int i = 1; i <= n - 1; ++i) {
        const float x = StationX;
        StationForces(e);
        std::array<float, 7> R = StationResult;
        if (thrust) {
            R[1] = Finite(
                TaperedPressureForce(TaperRule::StressListing, pr, s1.OD, s1.Wall, s2.OD, s2.Wall, x, L) +
                R[1]);
        }
        if (i == 1) {
            k = TaperFactors(TaperRule::StressListing, t);
        }
        const float u = Div(x, L);
        StoreStresses(i, {-R[1], -R[2], -R[3], -R[4], -R[5], -R[6]}, SectionAt(t, k, u), f.f1z, f.f1y, dp,
                      wall, points);
        Combine(i, tube, points);
        store.StationPos[i] = u;
        StationX = StationX + h;
        // The factors of end 1 hold at the first station alone; those of end 2 wait in f2z and f2y
        // for the last one.
        f.f1z = f.f1y = 1.0f;
    }
    // End 2 from its own forces and section, without interpolation.
    std::array<float, 12>& E = Forces.EndForces;
    // The sign is opposite to that at the other stations because the end-2 force is passed on
    // without negation. Only Forces is changed: the next GetElementForces restores the record as
    // read, so the correction cannot build up.
    if (thrust) {
        E[6] = Finite(
            E[6] - TaperedPressureForce(TaperRule::StressListing, pr, s1.OD, s1.Wall, s2.OD, s2.Wall, L, L));
    }
    StoreStresses(n, {E[6], E[7], E[8], E[9], E[10], E[11]}, s2, f.f2z, f.f2y, dp, wall, points);
    Combine(n, tube, points);
    return n;
}

// Leaves the governing stress of station k of n in StationStress. It returns false, with
// StationStress at 0, for an element without length or a k outside 1..n. The caller has to set
// StationX even when atStationX is false, as the forces are summed there.
bool StationValues::StationGoverningStress(std::int32_t e, int n, int k, bool atStationX)
{
    StationStress = 0;
    n = std::max(2, n);
    const float L = Length(e);
    if (!(L > 0) || k < 1 || k > n) {
        return false;
    }
    GrowStationArrays(n);
    // The section laws take the station's place from its number; the forces
    // come from StationX, which the caller set.
    const float h = L / float(n - 1);
    // A place between the even stations needs atStationX: asked for as station 2 of 3, the section
    // would otherwise be taken at L / 2 whatever StationX holds.
    const float x = atStationX ? StationX : float(k - 1) * h;
    const float u = Div(x, L);
    Sifs f;
    if (k == 1 || k == n) {
        f = SifsOf(e);
    }
    GetElementForces(e);
    GetElementPressures(e);
    const Pressures& pr = ElementPressures;
    const float dp = pr.Internal - pr.External;
    StationForces(e);
    std::array<float, 7> R = StationResult;
    const Taper t = TaperOf(e);
    const Section s1 = SectionOf(t.g1), s2 = SectionOf(t.g2);
    const bool thrust = t.tapered && dp != 0;
    if (thrust) {
        R[1] = Finite(
            TaperedPressureForce(TaperRule::GoverningStress, pr, s1.OD, s1.Wall, s2.OD, s2.Wall, x, L) +
            R[1]);
    }
    const bool tube = s1.OD != 0;
    const bool wall = s1.Wall != 0;
    const int points = tube ? 2 : 4;
    if (k < n) {
        // The factors worked out at station 1 are kept for the stations that follow. An element
        // has to begin with k = 1 unless DiagramSetUp has already filled them; otherwise those of
        // an earlier element would be used.
        if (k == 1) {
            const Factors all = TaperFactors(TaperRule::GoverningStress, t);
            DiagramTaperFactors = {all.kz, all.ka, all.ky};
        }
        Factors kk;
        kk.kz = DiagramTaperFactors[0];
        kk.ka = DiagramTaperFactors[1];
        kk.ky = DiagramTaperFactors[2];
        kk.kvy = ShearAreaTaper(TaperRule::GoverningStress, s1.SAy, s2.SAy, t.b, kk.ka);
        kk.kvz = ShearAreaTaper(TaperRule::GoverningStress, s1.SAz, s2.SAz, t.b, kk.ka);
        StoreStresses(k, {-R[1], -R[2], -R[3], -R[4], -R[5], -R[6]}, SectionAt(t, kk, u), f.f1z, f.f1y, dp,
                      wall, points);
    } else {
        std::array<float, 12>& E = Forces.EndForces;
        if (thrust) {
            E[6] = Finite(E[6] - TaperedPressureForce(TaperRule::GoverningStress, pr, s1.OD, s1.Wall, s2.OD,
                                                      s2.Wall, L, L));
        }
        StoreStresses(n, {E[6], E[7], E[8], E[9], E[10], E[11]}, s2, f.f2z, f.f2y, dp, wall, points);
    }
    Combine(k, tube, points);
    if (!tube) {
        for (int j = 1; j <= points; ++j) {
            if (store.StationCombined(k, j) > StationStress) {
                StationStress = store.StationCombined(k, j);
                store.StationMaxPoint[k] = float(j);
            }
        }
    } else if (store.StationCombined(k, 1) > 0) {
        StationStress = store.StationCombined(k, 1);
    }
    return true;
}

// ---- diagram station values ---------------------------------------------------------------

int StationValues::DiagramSetUp(const ResultPlotState& plot, std::int32_t e, int kind, int item, int segments)
{
    // Prepares one element for a diagram and returns its number of segments; 0 means that it has
    // nothing to show. For kinds 1 to 4, item 1 is the force and item 2 the stress.
    // DiagramStationValue works from the corrected Forces and diagram_ left here, so no other
    // element may be loaded in between.
    diagram_ = Diagram{};
    const float L = Length(e);
    if (!(L > 0)) {
        return 0;
    }
    const std::int16_t g1 = store.ElemGeom.At(e);
    if (item == 2 && g1 == -1) {
        return 0;
    }
    if (kind == 6 && (g1 == -1 || store.ElemNode1.At(e) == store.ElemNode2.At(e))) {
        return 0;
    }
    int count = std::max(1, segments);
    if (IsStationBend(store, e)) {
        count = 1;
    }
    Diagram& d = diagram_;
    GetElementForces(e);
    if (item == 1) {
        GetElementPressures(e);
        CorrectedEndForces(Forces.EndForces, ElementPressures.EndForce);
    }
    d.taper = TaperOf(e);
    if (d.taper.tapered) {
        d.n = d.taper.b == 1 ? 1 : 2;
        d.m = d.taper.b == 1 ? 0 : 2;
        if (item == 2) {
            // Stress plots of a tapered pipe take the end thrusts into the
            // axial end forces and draw the element as one segment.
            GetElementPressures(e);
            if (ElementPressures.EndForce != 0) {
                const Section s1 = SectionOf(d.taper.g1), s2 = SectionOf(d.taper.g2);
                std::array<float, 12>& E = Forces.EndForces;
                E[0] = Finite(TaperedPressureForce(TaperRule::Diagram, ElementPressures, s1.OD, s1.Wall,
                                                   s2.OD, s2.Wall, 0, L) +
                              E[0]);
                E[6] = Finite(E[6] - TaperedPressureForce(TaperRule::Diagram, ElementPressures, s1.OD,
                                                          s1.Wall, s2.OD, s2.Wall, L, L));
                count = 1;
            }
        }
        // Each divisor runs from its value at end 1 to that at end 2; the
        // torsion divisor grows with the major-axis section modulus.
        const std::int16_t g2 = d.taper.g2;
        // The exponent is the power to which DiagramStationValue later raises the law, so the
        // divisor meets its end-2 value: 10 to 40 with power 2 has the factor 1, and 10 (1 + 1)^2
        // = 40.
        auto factor = [&](const std::vector<float>& div, int exponent) {
            return TaperFactor(Divisor(div, g2), Divisor(div, g1), 1.0 / exponent);
        };
        d.k[0] = factor(plot.StressDivAxial, d.n);
        d.k[1] = ShearAreaTaper(TaperRule::Diagram, Divisor(plot.StressDivFy, g1),
                                Divisor(plot.StressDivFy, g2), d.n, d.k[0]);
        d.k[2] = ShearAreaTaper(TaperRule::Diagram, Divisor(plot.StressDivFz, g1),
                                Divisor(plot.StressDivFz, g2), d.n, d.k[0]);
        d.k[3] = factor(plot.StressDivMz, d.n + 1);
        d.k[4] = factor(plot.StressDivMy, d.m + 1);
        d.k[5] = d.k[3];
    }
    if (kind == 3 && store.ElemHasPipeParams.At(e) > 0 && PipeParams) {
        if (const std::optional<model::PipeParamRecord> rec = PipeParams(e)) {
            d.fittingEnd = rec->End;
            d.sifIn = rec->SifIn != 0 && std::isfinite(rec->SifIn) ? rec->SifIn : 1.0f;
            d.sifOut = rec->SifOut != 0 && std::isfinite(rec->SifOut) ? rec->SifOut : 1.0f;
        }
    }
    if (kind == 6) {
        GrowStationArrays(count + 1);
        // Stations between the even ones may be asked for before station 1.
        const Factors all = TaperFactors(TaperRule::GoverningStress, d.taper);
        DiagramTaperFactors = {all.kz, all.ka, all.ky};
    }
    // A bend, and an element drawn in fewer steps than were asked for, keep
    // their even stations alone.
    d.between = count == std::max(1, segments) && !IsStationBend(store, e);
    return count;
}

// Sets edges to the ends and the load points between them, in order, and adds places to out, some
// of them twice. With L = 10, a partial load from 2 to 6 and a point load at 4, edges are 0, 2, 4,
// 6, 10 and out gains 4, the next float after 4, then 2, 4 and 6.
bool StationValues::LoadPlaces(std::int32_t e, std::vector<float>& edges, std::vector<float>& out)
{
    const float L = Length(e);
    edges = {0.0f, L};
    if (!(L > 0)) {
        return false;
    }
    // Between the element's load points a value is a polynomial of low
    // degree; without loads along it, a straight line between its ends.
    auto inside = [&](float x) { return x > 0 && x < L && std::isfinite(x); };
    const auto nonZero = [](float w) { return w != 0; };
    bool loaded = std::any_of(Forces.DistLoadX.begin(), Forces.DistLoadX.end(), nonZero) ||
                  std::any_of(Forces.DistLoadY.begin(), Forces.DistLoadY.end(), nonZero) ||
                  std::any_of(Forces.DistLoadZ.begin(), Forces.DistLoadZ.end(), nonZero);
    const ElementLoads& loads = LoadsOf(e);
    for (const PartialLoad& pl : loads.Partial) {
        if (!(pl.End > pl.Start)) {
            continue;  // a load whose end does not lie beyond its start carries nothing
        }
        for (const float x : {pl.Start, pl.End}) {
            if (inside(x)) {
                edges.push_back(x);
            }
        }
        loaded = true;
    }
    for (const PointLoad& pt : loads.Point) {
        const float c = pt.Pos;
        if (inside(c)) {
            // The value at the load and just past it, where the load
            // counts: a jump is drawn upright.
            edges.push_back(c);
            out.push_back(c);
            out.push_back(std::nextafter(c, L));
        }
        loaded = true;
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    out.insert(out.end(), edges.begin() + 1, edges.end() - 1);
    return loaded;
}

// Solves, piece by piece, the equations that turns makes from the forces, and returns their roots
// along with the load places. RootsInside leaves out a piece's own limits, but LoadPlaces has
// added those already. The list is not sorted.
std::vector<float> StationValues::PolynomialTurningPlaces(std::int32_t e, const TurnEquations& turns)
{
    std::vector<float> out, edges;
    LoadPlaces(e, edges, out);
    const float L = Length(e);
    if (!(L > 0)) {
        return out;
    }
    // Without loads along the element the forces run straight, but a
    // stress over a tapered section, or a sum of their squares, may still
    // turn between its ends: the whole length is one piece.
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        const std::array<Polynomial, 7> R = StationPolynomials(e, edges[k], edges[k + 1]);
        for (const Polynomial& p : turns(R)) {
            for (const double x : RootsInside(p, edges[k], edges[k + 1])) {
                // A root just inside the element can round to 0 or L in single precision, so it is
                // tested again.
                const float at = float(x);
                if (at > 0 && at < L) {
                    out.push_back(at);
                }
            }
        }
    }
    return out;
}

// The same search for a value known only through a function. Each piece between load points is
// sampled at 17 places, and a sample that stands above or below its neighbours is narrowed down by
// refine. The function may move StationX, so the caller has to restore it.
std::vector<float> StationValues::TurningPlaces(std::int32_t e, const std::function<float(float)>& value)
{
    std::vector<float> out, edges;
    LoadPlaces(e, edges, out);
    const float L = Length(e);
    if (!(L > 0)) {
        return out;
    }
    auto inside = [&](float x) { return x > 0 && x < L && std::isfinite(x); };
    // The largest or smallest value of `sign` x value in [lo, hi], by golden
    // section: the extreme lies between two samples, in one smooth piece.
    auto refine = [&](double lo, double hi, double sign) {
        constexpr double kGolden = 0.6180339887498949;
        double c = hi - kGolden * (hi - lo), d = lo + kGolden * (hi - lo);
        double fc = sign * value(float(c)), fd = sign * value(float(d));
        // Stops at 1E-7 of the length. For a piece as long as the element the bracket starts at
        // two sample steps, L / 8, and needs about 30 steps, well inside the limit of 60.
        for (int k = 0; k < 60 && hi - lo > 1E-7 * double(L); ++k) {
            if (fc > fd) {
                hi = d;
                d = c;
                fd = fc;
                c = hi - kGolden * (hi - lo);
                fc = sign * value(float(c));
            } else {
                lo = c;
                c = d;
                fc = fd;
                d = lo + kGolden * (hi - lo);
                fd = sign * value(float(d));
            }
        }
        return float((lo + hi) / 2);
    };
    constexpr int kSamples = 16;
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        // Just past the start, where a point load there already counts.
        const float a = std::nextafter(edges[k], L), b = edges[k + 1];
        std::array<float, kSamples + 1> x{}, f{};
        for (int j = 0; j <= kSamples; ++j) {
            x[std::size_t(j)] = j == 0 ? a : (j == kSamples ? b : a + (b - a) * float(j) / kSamples);
            f[std::size_t(j)] = value(x[std::size_t(j)]);
        }
        for (std::size_t j = 0; j <= kSamples; ++j) {
            // A piece's first and last samples have one neighbour: a value
            // that falls from the start may turn before the next sample.
            const std::size_t l0 = j == 0 ? 0 : j - 1, r0 = j == kSamples ? j : j + 1;
            const float before = f[l0], here = f[j], after = f[r0];
            for (const double sign : {1.0, -1.0}) {
                const double h = sign * here, l = sign * before, r = sign * after;
                if (h >= l && h >= r && (h > l || h > r)) {
                    const float at = refine(x[l0], x[r0], sign);
                    if (inside(at)) {
                        out.push_back(at);
                    }
                }
            }
        }
    }
    return out;
}

// Finds turning places in closed form where the value is built from polynomials, for the element
// that DiagramSetUp prepared. An empty optional means that there is no such form and the caller
// has to sample; an empty list means that nothing turns and no load point lies inside.
std::optional<std::vector<float>> StationValues::DiagramTurns(const ResultPlotState& plot, std::int32_t e,
                                                              int kind, int item, int axis)
{
    const Diagram& d = diagram_;
    if (kind >= 1 && kind <= 4) {
        // The force of the diagram, and for a tapered section its divisor
        // law (1 + k x / L)^p: the stress q / D turns where q' D - q D' is 0.
        const bool minor = axis == 2 && (kind == 2 || kind == 3);
        // c picks the force polynomial and k below the taper factor in diagram_.k. Both follow the
        // pairings in DiagramStationValue, so a change there has to be made here too.
        const std::size_t c =
            kind == 1 ? 1 : (kind == 2 ? (minor ? 3 : 2) : (kind == 3 ? (minor ? 5 : 6) : 4));
        std::optional<Polynomial> divisor;
        if (item == 2 && d.taper.tapered) {
            const int k = kind == 1 ? 0 : (kind == 2 ? (minor ? 2 : 1) : (kind == 3 ? (minor ? 4 : 3) : 5));
            const int power = kind == 1 || kind == 2 ? d.n : (kind == 3 && minor ? d.m + 1 : d.n + 1);
            const double L = Length(e);
            // Only the shape of the divisor matters: a constant factor, such as the end-1 divisor,
            // does not move a turn and is left out.
            const Polynomial base{1.0, L > 0 ? double(d.k[std::size_t(k)]) / L : 0.0};
            Polynomial D{1.0};
            for (int j = 0; j < power; ++j) {
                D = D * base;
            }
            divisor = D;
        }
        return PolynomialTurningPlaces(e, [c, divisor](const std::array<Polynomial, 7>& R) {
            if (!divisor) {
                return std::vector<Polynomial>{R[c].Derivative()};
            }
            return std::vector<Polynomial>{R[c].Derivative() * *divisor - R[c] * divisor->Derivative()};
        });
    }
    if (kind != 6 || item != 2 || d.taper.tapered) {
        return std::nullopt;
    }
    const Section s = SectionOf(d.taper.g1);
    if (s.OD != 0) {
        return std::nullopt;  // a tube's governing stress is sampled around its wall
    }
    // At each stress point j the governing stress is the root of
    // S_j = (bendY + bendZ + axial)^2 + 3 (shearY^2 + shearZ^2 + torsion^2),
    // each a force over its section property; the largest of the four is
    // drawn, and turns where one S_j does or where two cross.
    auto per = [](double v, double by) { return by == 0 ? 0.0 : v / by; };
    return PolynomialTurningPlaces(e, [&](const std::array<Polynomial, 7>& R) {
        const Polynomial shear = R[2] * R[2] * (3 * per(1, double(s.SAy) * s.SAy)) +
                                 R[3] * R[3] * (3 * per(1, double(s.SAz) * s.SAz)) +
                                 R[4] * R[4] * (3 * per(1, double(s.TM) * s.TM));
        std::array<Polynomial, 4> S;
        for (std::size_t j = 1; j <= 4; ++j) {
            // The stress that StoreStresses and Combine form from the negated sums, so entry 6
            // enters with plus and entries 5 and 1 with minus. Squaring a sum of degree 3 gives
            // degree 6, the highest a Polynomial holds.
            const Polynomial sigma = R[6] * per(s.Y[j], s.Iz) - R[5] * per(s.Z[j], s.Iy) - R[1] * per(1, s.A);
            S[j - 1] = sigma * sigma + shear;
        }
        std::vector<Polynomial> eq;
        // Four points give 4 derivatives and 6 differences. Where the largest stress passes from
        // one point to another the drawn curve has a corner, which no derivative shows but a
        // difference does.
        for (std::size_t j = 0; j < 4; ++j) {
            eq.push_back(S[j].Derivative());
            for (std::size_t i = j + 1; i < 4; ++i) {
                eq.push_back(S[j] - S[i]);
            }
        }
        return eq;
    });
}

// Gives the places at which a diagram is drawn: the even steps and, where wanted, the turns and
// load points between them, sorted and without repeats. With L = 10 and 4 steps the even ones are
// 0, 2.5, 5, 7.5 and 10. DiagramSetUp has to have run for the same element, kind and item.
std::vector<float> StationValues::DiagramStationPlaces(const ResultPlotState& plot, std::int32_t e, int kind,
                                                       int item, int axis, int steps, bool between)
{
    const float L = Length(e);
    const float seg = L / float(std::max(1, steps));
    std::vector<float> places;
    float x = 0;
    for (int i = 0; i <= std::max(1, steps); ++i) {
        places.push_back(x);
        x = x + seg;
    }
    const bool forces = kind >= 1 && kind <= 4 && (item == 1 || item == 2);
    const bool governing = kind == 6 && item == 2;
    if (!between || !diagram_.between || (!forces && !governing)) {
        return places;
    }
    // The function below moves StationX, which is put back at the end. For the governing stress it
    // also overwrites station 2 of the store's arrays, so values meant to last there are filled
    // after this call.
    const float keep = StationX;
    const auto noTracking = [](float) {};
    const auto value = [&](float at) {
        StationX = at;
        // A station between the ends: neither end's own rules apply.
        const std::optional<float> v = DiagramStationValue(plot, e, kind, item, axis, 2, 3, noTracking);
        return v ? *v : std::numeric_limits<float>::quiet_NaN();
    };
    const std::optional<std::vector<float>> closed = DiagramTurns(plot, e, kind, item, axis);
    const std::vector<float> turning = closed ? *closed : TurningPlaces(e, value);
    // A turn next to an even step with the same value (a mid-span peak
    // found to the precision the flat top allows) is that step.
    const float end = places.back();
    const std::vector<float> even = places;
    for (const float t : turning) {
        if (!(t > 0 && t < end)) {
            continue;
        }
        const float vt = value(t);
        // Place and value both have to agree. For L = 1000 a turn at 500.4 merges with the step at
        // 500 when their values match, while the place just past a point load stays if the value
        // has jumped there.
        const bool onStep = std::any_of(even.begin(), even.end(), [&](float x) {
            return std::fabs(x - t) <= 1E-3f * L &&
                   std::fabs(value(x) - vt) <= 1E-5f * std::max(1.0f, std::fabs(vt));
        });
        if (!onStep) {
            places.push_back(t);
        }
    }
    StationX = keep;
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

// Returns the diagram's value at StationX, or nothing where the kind and item have none. For
// forces and their stresses i only decides which end's rules hold: 1 takes the stress factors of
// end 1, stations the end-2 forces, and a number between them neither.
std::optional<float> StationValues::DiagramStationValue(const ResultPlotState& plot, std::int32_t e, int kind,
                                                        int item, int axis, int i, int stations,
                                                        const std::function<void(float)>& track)
{
    const float L = Length(e);
    const float x = StationX;
    const bool last = i >= stations;
    const Diagram& d = diagram_;
    std::optional<float> v;
    if (kind >= 1 && kind <= 4 && (item == 1 || item == 2)) {
        const std::array<float, 12>& E = Forces.EndForces;
        const bool minor = axis == 2 && (kind == 2 || kind == 3);
        float q = 0;
        if (last) {
            // The last station shows the end-2 force, whatever the load terms give.
            switch (kind) {
                case 1:
                    q = -E[6];
                    break;
                case 2:
                    q = minor ? -E[8] : -E[7];
                    break;
                case 3:
                    q = minor ? E[10] : -E[11];
                    break;
                default:
                    q = -E[9];
                    break;
            }
        } else {
            // A partial load that ends at end 2 has no term beyond its end at
            // any station short of it, as the diagram wants.
            StationForces(e);
            const std::array<float, 7>& R = StationResult;
            switch (kind) {
                case 1:
                    q = R[1];
                    break;
                case 2:
                    q = minor ? R[3] : R[2];
                    break;
                case 3:
                    q = minor ? -R[5] : R[6];
                    break;
                default:
                    q = R[4];
                    break;
            }
        }
        if (item == 2) {
            const std::int16_t g1 = d.taper.g1;
            auto law = [&](float x1, float k, int exponent) {
                return Finite(double(x1) * std::pow(double(1.0f + Along(k, x, L)), exponent));
            };
            // The end-1 divisor is kept apart because the taper law and the stress factor change
            // divisor, which could then no longer be compared with kNoStress.
            float divisor = 0, given = 0;  // given: the section's own divisor at end 1
            switch (kind) {
                case 1:
                    given = Divisor(plot.StressDivAxial, g1);
                    divisor = law(given, d.k[0], d.n);
                    break;
                case 2:
                    given = Divisor(minor ? plot.StressDivFz : plot.StressDivFy, g1);
                    divisor = law(given, d.k[minor ? 2 : 1], d.n);
                    break;
                case 3: {
                    // Code 3 takes the factors at every station, code 1 at
                    // the first and code 2 at the last.
                    const bool sif =
                        d.fittingEnd == 3 || (d.fittingEnd == 1 && i == 1) || (d.fittingEnd == 2 && last);
                    given = Divisor(minor ? plot.StressDivMy : plot.StressDivMz, g1);
                    divisor = minor ? law(given, d.k[4], d.m + 1) : law(given, d.k[3], d.n + 1);
                    if (sif) {
                        // Dividing the divisor by the factor multiplies the stress by it: a
                        // divisor of 50 with a factor of 2 becomes 25, and the stress doubles.
                        divisor = Div(divisor, minor ? d.sifOut : d.sifIn);
                    }
                    break;
                }
                default:
                    given = Divisor(plot.StressDivMx, g1);
                    divisor = law(given, d.k[5], d.n + 1);
                    break;
            }
            // A section without the property forms no stress: 0, as the
            // stress of a zero divisor is.
            q = given == kNoStress ? 0.0f : Div(q, divisor);
        }
        // For the axial force this shows -R[1] at a station and E[6] at the last one, which
        // equilibrium makes meet when no correction parts them. The moment about y had its sign
        // turned in both branches, so it appears as R[5] and -E[10].
        v = Finite(-q);
    } else if (kind == 5 && item == 2) {
        const Section s1 = SectionOf(d.taper.g1), s2 = SectionOf(d.taper.g2);
        const float bore = ((s1.OD - 2.0f * s1.Wall) + (s2.OD - 2.0f * s2.Wall)) / 2.0f;
        if (!(3.1415927f * Sq(bore) / 4.0f > 0)) {
            return std::nullopt;
        }
        const float od = s1.OD + Along(s2.OD - s1.OD, x, L);
        const float t = s1.Wall + Along(s2.Wall - s1.Wall, x, L);
        GetElementPressures(e);
        // Diameters of 10 and 6 with walls of 1 and 0.5 give 8 and 0.75 at mid-length; a pressure
        // difference of 90 then gives 720 / 1.5 = 480.
        v = Div((ElementPressures.Internal - ElementPressures.External) * od, 2.0f * t);
    } else if (kind == 5 && item == 1) {
        // The axial displacement runs linearly from end 1's value to end 2's.
        const float d1 = file.GetNodeDisplacement(store.ElemNode1.At(e))[0];
        const float d2 = file.GetNodeDisplacement(store.ElemNode2.At(e))[0];
        v = Finite(last ? d2 : d1 + Along(d2 - d1, x, L));
    } else if (kind == 5 && item >= 3 && item <= 5) {
        const float t1 = store.ETableValues.At(0, e), t2 = store.ETableValues.At(1, e);
        float value = t1 + Along(t2 - t1, x, L);
        if (item == 4) {
            // Strains, labelled in per cent.
            value = value * (store.view.LabelUnitDivisor * 100.0f);
        }
        v = Finite(value);
    } else if (kind == 6 && item == 2) {
        // The section where the station stands: places between the even
        // ones take the numbers between them.
        StationGoverningStress(e, stations, i, true);
        v = StationStress;
    }
    // track may be an empty function, which must not be called, and a station without a value is
    // not reported to it.
    if (v && track) {
        track(*v);
    }
    return v;
}

}  // namespace results
