// Section properties of a beam cross-section modelled as a mesh of 3-node
// finite elements in a plane parallel to global X-Y, and the report text
// with ready-made geometric property records for the definition language.
#pragma once

#include <string>

namespace model {
class ModelStore;
}

namespace edit {

// Results in model units (lengths, length^2, length^4, length^3); angle in
// radians. Stored single, summed in double.
struct SectionProps {
    int triangles = 0;  // displayed 3-node elements that took part
    float A = 0, Xc = 0, Yc = 0;
    float Ix = 0, Iy = 0, Iz = 0, Ixy = 0;
    float Imax = 0, Imin = 0, angle = 0;
    float yt = 0, yb = 0, xr = 0, xl = 0;  // extreme fibres from the centroid
    float Zex = 0, Zey = 0;                // elastic moduli about axes parallel to X, Y
    float Zpx = 0, Zpy = 0;                // plastic moduli about axes parallel to X, Y
};

// The properties of the elements that are displayed (ElemVisible), are finite
// elements (ElemType non-zero) and have exactly three nodes. Each triangle's
// moments come from its corners in global X and Y, so the numbering sense of
// its nodes does not matter. With no such element every value is 0 and
// `triangles` is 0.
SectionProps ComputeSectionProps(const model::ModelStore& st);

// The report of the element properties window: the values, the principal
// axes and the GTAB1..GTAB5 records (lines ended with CR, CR LF or CR LF LF
// as the report lays them out). With no displayed triangle, one line that
// says so and no records.
std::string SectionPropsListing(const model::ModelStore& st);
std::string SectionPropsListing(const SectionProps& p, int elementCount);

// The text of the report when the view shows no 3-node element.
inline constexpr const char* kNoTrianglesText = "The view shows no 3-node element: no section properties.";

}  // namespace edit
