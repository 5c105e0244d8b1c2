#include "app/edit/section_props.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "app/model/store/model_store.h"
#include "common/text.h"

namespace edit {

namespace {

struct Tri {
    double area;
    float x, y;  // centroid, kept single as the scans compare it
};

// A node reference of an element that names a defined node.
bool IsPropsNode(const model::ModelStore& st, int n)
{
    return n >= 1 && n <= st.NodeCount && st.NodeDefined[n] != 0;
}

// The plastic modulus about a line parallel to one axis: the first of 1000
// trial lines from `lo` that leaves more than half the area on the low side
// (or the last line), then each side's area times the distance of its own
// centroid from that line. `pos` gives a triangle's centroid across the line.
template <class Pos>
float PlasticModulus(const std::vector<Tri>& tris, float lo, float hi, double area, Pos pos)
{
    const float step = (hi - lo) / 1000.0f;
    float line = lo;
    for (int i = 1; i <= 1000; ++i) {
        line = lo + float(i) * step;
        double low = 0;
        for (const Tri& t : tris) {
            if (pos(t) < line) {
                low += t.area;
            }
        }
        if (low > area / 2) {
            break;
        }
    }
    double aLow = 1e-20, aHigh = 1e-20, mLow = 0, mHigh = 0;
    for (const Tri& t : tris) {
        if (pos(t) < line) {
            aLow += t.area;
            mLow += t.area * pos(t);
        } else {
            aHigh += t.area;
            mHigh += t.area * pos(t);
        }
    }
    return float(aLow * std::fabs(mLow / aLow - line) + aHigh * std::fabs(mHigh / aHigh - line));
}

std::string V(float x)
{
    return common::FormatSingle(x, "0.000E-00");
}

std::string T(float x)
{
    return common::PlainFormSingle(x);
}

}  // namespace

SectionProps ComputeSectionProps(const model::ModelStore& st)
{
    SectionProps p;
    std::vector<Tri> tris;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    double sumA = 1e-20, sumAx = 0, sumAy = 0, sumJ = 0, sumIX = 0, sumIY = 0, sumIXY = 0;
    for (int e = 1; e <= st.ElementCount; ++e) {
        if (st.ElemVisible[e] == 0 || st.ElemType[e] == 0 || st.ElemNodeCount[e] != 3) {
            continue;
        }
        int n[3];
        bool ok = true;
        for (int k = 0; k < 3; ++k) {
            n[k] = st.ElemNodes(k + 1, e);
            ok = ok && IsPropsNode(st, n[k]);
        }
        if (!ok) {
            continue;
        }
        double x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            x[k] = st.NodeX[n[k]];
            y[k] = st.NodeY[n[k]];
            if (tris.empty() && k == 0) {
                xMin = xMax = float(x[0]);
                yMin = yMax = float(y[0]);
            }
            xMin = std::min(xMin, float(x[k]));
            xMax = std::max(xMax, float(x[k]));
            yMin = std::min(yMin, float(y[k]));
            yMax = std::max(yMax, float(y[k]));
        }
        const double area = std::fabs(x[0] * (y[1] - y[2]) + x[1] * (y[2] - y[0]) + x[2] * (y[0] - y[1])) / 2;
        const double cx = (x[0] + x[1] + x[2]) / 3;
        const double cy = (y[0] + y[1] + y[2]) / 3;
        // Second moments about the triangle's own centroid: area / 12 times
        // the sums over the corners' offsets from it (exact for a triangle).
        double ixx = 0, iyy = 0, ixy = 0;
        for (int k = 0; k < 3; ++k) {
            const double dx = x[k] - cx, dy = y[k] - cy;
            ixx += dy * dy;
            iyy += dx * dx;
            ixy += dx * dy;
        }
        ixx *= area / 12;
        iyy *= area / 12;
        ixy *= area / 12;
        sumA += area;
        sumAx += area * cx;
        sumAy += area * cy;
        sumJ += ixx + iyy;
        sumIX += ixx;
        sumIY += iyy;
        sumIXY += ixy;
        tris.push_back({area, float(cx), float(cy)});
    }
    p.triangles = int(tris.size());
    if (tris.empty()) {
        return p;
    }

    const double xc = sumAx / sumA, yc = sumAy / sumA;
    double pIx = 0, pIy = 0, pIxy = 0;
    for (const Tri& t : tris) {
        const double dx = double(t.x) - xc, dy = double(t.y) - yc;
        pIx += t.area * dy * dy;
        pIy += t.area * dx * dx;
        pIxy += t.area * dx * dy;
    }
    p.A = float(sumA);
    p.Xc = float(xc);
    p.Yc = float(yc);
    p.Ix = float(pIx + sumIX);
    p.Iy = float(pIy + sumIY);
    p.Iz = float(pIx + pIy + sumJ);
    p.Ixy = float(pIxy + sumIXY);

    // Principal values from the mean and radius of Mohr's circle. When Ix
    // and Iy are equal the principal axes lie at 45 degrees (taken with the
    // sign atan gives as Ix - Iy goes to 0 from above), unless Ixy is 0 too
    // and every axis is principal.
    const double ix = p.Ix, iy = p.Iy, pxy = p.Ixy;
    const double m = (ix + iy) / 2;
    const double r = std::sqrt((ix - iy) / 2 * ((ix - iy) / 2) + pxy * pxy);
    p.Imax = float(m + r);
    p.Imin = float(m - r);
    const double quarterPi = std::atan(1.0);
    if (std::fabs(ix - iy) <= 1e-6 * std::max(std::fabs(ix), std::fabs(iy))) {
        p.angle = pxy == 0 ? 0.0f : float(pxy > 0 ? quarterPi : -quarterPi);
    } else {
        p.angle = float(std::atan(2 * pxy / (ix - iy)) / 2);
    }

    p.yt = yMax - p.Yc;
    p.yb = yMin - p.Yc;
    p.xr = xMax - p.Xc;
    p.xl = xMin - p.Xc;
    // A section with no depth across an axis has no modulus about it.
    const float yFar = std::max(std::fabs(p.yb), std::fabs(p.yt));
    const float xFar = std::max(std::fabs(p.xl), std::fabs(p.xr));
    p.Zex = yFar > 0 ? p.Ix / yFar : 0.0f;
    p.Zey = xFar > 0 ? p.Iy / xFar : 0.0f;

    p.Zpx = PlasticModulus(tris, yMin, yMax, sumA, [](const Tri& t) { return t.y; });
    p.Zpy = PlasticModulus(tris, xMin, xMax, sumA, [](const Tri& t) { return t.x; });
    return p;
}

std::string SectionPropsListing(const SectionProps& p, int elementCount)
{
    if (p.triangles == 0) {
        return kNoTrianglesText;
    }
    std::string s = "Geometric Axis\r\n";
    s += "A=" + V(p.A) + " Ix=" + V(p.Ix) + "  Iy=" + V(p.Iy) + " Iz=" + V(p.Iz) + " Ixy=" + V(p.Ixy) + "\r";
    s += " Xc=" + V(p.Xc) + " Yc=" + V(p.Yc) + "\r";
    s += " Zex=" + V(p.Zex) + " Zey=" + V(p.Zey) + "\r";
    s += " Zpx=" + V(p.Zpx) + " Zpy=" + V(p.Zpy);
    s += "\r\n\nPrinciple Axis";
    s += "\r\nImax=" + V(p.Imax) + "  Imin=" + V(p.Imin) +
         "  Angle=" + common::FormatSingle(p.angle * 57.295778f, "0.000");
    s += "\r\n\nModel Geometric Axis Properties";
    s += "\r\nGTAB1,, 2,USD," + std::to_string(elementCount) + ",B";
    s += "\r\nGTAB2,, 0, 0 , " + T(p.A) + ", " + T(p.Ix) + ", " + T(p.Iy) + ", 1E-8";
    s += "\r\nGTAB3,, 0, 0, " + T(p.Zpx) + "," + T(p.Zpy);
    s += "\r\nGTAB4,, " + T(p.yt) + ", " + T(p.xr) + ", " + T(p.yb) + ", " + T(p.xr);
    s += "\r\nGTAB5,, " + T(p.yb) + ", " + T(p.xl) + ", " + T(p.yt) + ", " + T(p.xl);
    return s;
}

std::string SectionPropsListing(const model::ModelStore& st)
{
    return SectionPropsListing(ComputeSectionProps(st), st.ElementCount);
}

}  // namespace edit
