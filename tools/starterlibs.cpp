// starterlibs FOLDER: writes the starter section and material libraries that
// an installation hands to every new user folder (the files of templates/).
//
// Each section is described by the dimensions of its published standard
// table (EN 10365 rolled I-sections and channels, EN 10056-1 equal angles,
// EN 10210-2 hot-finished hollow sections), root fillets, toe radii and
// corner radii included. Its outline is meshed with triangles and the
// properties come from the system's own meshed-section routine, so the area,
// second moments, plastic moduli and centroid are the system's figures for
// the true rolled shape. The torsion constants, which that routine does not
// give, come from the published approximations named beside them.
//
// The materials are written as the material dialog's "Add to Library"
// writes them. The committed files must equal this program's output: a test
// runs it and compares.
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/edit/section_props.h"
#include "app/model/store/model_store.h"
#include "app/props/mat_library.h"
#include "app/props/mat_props.h"
#include "app/props/props_text.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kEol = "\r\n";

// ---- meshing the outline ----------------------------------------------------

struct Point {
    double x, y;
};

// Triangles of a section in millimetres: x across the width (the library's
// z), y along the depth (the library's y).
class Mesh {
public:
    explicit Mesh(double cell) : cell_(cell) {}

    // The rectangle [x0, x1] x [y0, y1] in cells of about the mesh size, an
    // even number each way, so a symmetric section has a row and a column
    // boundary on its axes of symmetry (the plastic neutral axis search then
    // splits it exactly in two).
    void Rect(double x0, double y0, double x1, double y1)
    {
        const int nx = Even((x1 - x0) / cell_), ny = Even((y1 - y0) / cell_);
        for (int j = 0; j < ny; ++j) {
            std::vector<Point> a, b;
            for (int i = 0; i <= nx; ++i) {
                const double x = x0 + (x1 - x0) * i / nx;
                a.push_back({x, y0 + (y1 - y0) * j / ny});
                b.push_back({x, y0 + (y1 - y0) * (j + 1) / ny});
            }
            Strip(a, b, 1);
        }
    }

    // The region between two polylines of equal length, cut across into
    // quadrilaterals and along into layers of about the mesh size. A
    // polyline of one repeated point makes a fan (a fillet seen from its
    // corner, a quarter disc seen from its centre).
    void Ruled(const std::vector<Point>& a, const std::vector<Point>& b)
    {
        double longest = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            longest = std::max(longest, std::hypot(a[i].x - b[i].x, a[i].y - b[i].y));
        }
        Strip(a, b, std::max(1, int(std::ceil(longest / cell_))));
    }

    const std::vector<std::array<Point, 3>>& Triangles() const { return tris_; }

private:
    static int Even(double n)
    {
        const int k = std::max(2, int(std::ceil(n)));
        return k % 2 == 0 ? k : k + 1;
    }

    void Strip(const std::vector<Point>& a, const std::vector<Point>& b, int layers)
    {
        auto at = [&](std::size_t i, int k) {
            const double f = double(k) / layers;
            return Point{a[i].x + (b[i].x - a[i].x) * f, a[i].y + (b[i].y - a[i].y) * f};
        };
        for (std::size_t i = 0; i + 1 < a.size(); ++i) {
            for (int k = 0; k < layers; ++k) {
                const Point p = at(i, k), q = at(i + 1, k), r = at(i + 1, k + 1), s = at(i, k + 1);
                tris_.push_back({p, q, r});
                tris_.push_back({p, r, s});
            }
        }
    }

    double cell_;
    std::vector<std::array<Point, 3>> tris_;
};

// Points of the arc of centre c and radius r from angle a0 to a1 (degrees).
// The end points lie on the arc; the points between lie a little outside it,
// so that the polygon's sector from the centre has the area of the circular
// sector and a fillet or a rounded corner has its true area (chords through
// points on the arc would add some 0.2 mm2 to an I-section of 12 mm radii).
std::vector<Point> Arc(Point c, double r, double a0, double a1)
{
    constexpr int kSegments = 32;
    const double step = std::fabs(a1 - a0) / kSegments * kPi / 180.0;
    // Sector area with the two end chords from radius r: sin(step) / 2 *
    // (2 r r' + (n - 2) r'^2) = r^2 n step / 2, solved for r'.
    const double n = kSegments;
    const double inner = r * (std::sqrt(1 + (n - 2) * n * step / std::sin(step)) - 1) / (n - 2);
    std::vector<Point> p;
    for (int i = 0; i <= kSegments; ++i) {
        const double a = (a0 + (a1 - a0) * i / kSegments) * kPi / 180.0;
        const double radius = i == 0 || i == kSegments ? r : inner;
        p.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
    return p;
}

// The fillet of radius r in the corner c between two faces, the arc centre
// lying at c + (sx r, sy r): the region between the corner and the arc.
void Fillet(Mesh& m, Point c, double r, int sx, int sy)
{
    const Point centre{c.x + sx * r, c.y + sy * r};
    // The arc runs from the face along x to the face along y.
    const double from = std::atan2(-sy, 0.0) * 180.0 / kPi;
    const double to = std::atan2(0.0, -sx) * 180.0 / kPi;
    double a1 = to;
    if (a1 - from > 180) {
        a1 -= 360;
    } else if (from - a1 > 180) {
        a1 += 360;
    }
    const std::vector<Point> arc = Arc(centre, r, from, a1);
    m.Ruled(arc, std::vector<Point>(arc.size(), c));
}

// The section values of the mesh, by the system's meshed-section routine.
edit::SectionProps Properties(const Mesh& m)
{
    const auto& tris = m.Triangles();
    model::Capacities caps;
    caps.MaxElems = 32000;
    caps.MaxNodes = 32000;
    caps.MaxProps = 10;
    caps.MaxCouples = 10;
    if (tris.size() > std::size_t(caps.MaxElems) || 3 * tris.size() > std::size_t(caps.MaxNodes)) {
        throw std::runtime_error("a section mesh is larger than a model holds");
    }
    model::ModelStore st(caps);
    st.InitModelStore();
    for (const auto& t : tris) {
        const int e = ++st.ElementCount;
        st.ElemType[e] = 30;
        st.ElemNodeCount[e] = 3;
        st.ElemVisible[e] = 1;
        for (int k = 0; k < 3; ++k) {
            const int n = ++st.NodeCount;
            st.NodeX[n] = float(t[std::size_t(k)].x);
            st.NodeY[n] = float(t[std::size_t(k)].y);
            st.NodeZ[n] = 0;
            st.NodeDefined[n] = 1;
            st.ElemNodes(k + 1, e) = std::int16_t(n);
        }
        st.ElemNode1[e] = st.ElemNodes(1, e);
        st.ElemNode2[e] = st.ElemNodes(2, e);
    }
    return edit::ComputeSectionProps(st);
}

// ---- the shapes ---------------------------------------------------------------

// A rolled I-section (parallel flanges) of depth h, width b, web tw, flanges
// tf and root radius r.
Mesh ISection(double h, double b, double tw, double tf, double r)
{
    Mesh m(std::min(tw / 2, h / 100));
    const double w0 = (b - tw) / 2, w1 = w0 + tw;
    m.Rect(0, 0, b, tf);
    m.Rect(0, h - tf, b, h);
    m.Rect(w0, tf, w1, h - tf);
    Fillet(m, {w0, tf}, r, -1, 1);
    Fillet(m, {w1, tf}, r, 1, 1);
    Fillet(m, {w0, h - tf}, r, -1, -1);
    Fillet(m, {w1, h - tf}, r, 1, -1);
    return m;
}

// A channel with parallel flanges, the back of its web on x = 0.
Mesh Channel(double h, double b, double tw, double tf, double r)
{
    Mesh m(std::min(tw / 2, h / 100));
    m.Rect(0, 0, b, tf);
    m.Rect(0, h - tf, b, h);
    m.Rect(0, tf, tw, h - tf);
    Fillet(m, {tw, tf}, r, 1, 1);
    Fillet(m, {tw, h - tf}, r, 1, -1);
    return m;
}

// An equal angle of leg a and thickness t, root radius r1 and toe radius r2,
// its heel at the origin.
Mesh Angle(double a, double t, double r1, double r2)
{
    Mesh m(t / 4);
    m.Rect(0, 0, t, t);
    // The leg along y, its tip rounded on the inner face.
    m.Rect(0, t, t, a - r2);
    m.Rect(0, a - r2, t - r2, a);
    const std::vector<Point> tipY = Arc({t - r2, a - r2}, r2, 0, 90);
    m.Ruled(tipY, std::vector<Point>(tipY.size(), Point{t - r2, a - r2}));
    // The leg along x, likewise.
    m.Rect(t, 0, a - r2, t);
    m.Rect(a - r2, 0, a, t - r2);
    const std::vector<Point> tipX = Arc({a - r2, t - r2}, r2, 0, 90);
    m.Ruled(tipX, std::vector<Point>(tipX.size(), Point{a - r2, t - r2}));
    Fillet(m, {t, t}, r1, 1, 1);
    return m;
}

// A hot-finished rectangular hollow section of depth h, width b and wall t,
// with the corner radii of the standard's property tables: 1.5 t outside and
// t inside.
Mesh Hollow(double h, double b, double t)
{
    Mesh m(t / 2);
    const double ro = 1.5 * t, ri = t, straight = t + ri;
    m.Rect(0, straight, t, h - straight);
    m.Rect(b - t, straight, b, h - straight);
    m.Rect(straight, 0, b - straight, t);
    m.Rect(straight, h - t, b - straight, h);
    // One corner, between the outer and the inner face, mirrored into the
    // four corners.
    std::vector<Point> outer{{0, straight}}, inner{{t, straight}};
    for (const Point& p : Arc({ro, ro}, ro, 180, 270)) {
        outer.push_back(p);
    }
    for (const Point& p : Arc({straight, straight}, ri, 180, 270)) {
        inner.push_back(p);
    }
    outer.push_back({straight, 0});
    inner.push_back({straight, t});
    for (int sx : {0, 1}) {
        for (int sy : {0, 1}) {
            std::vector<Point> o, i;
            for (std::size_t k = 0; k < outer.size(); ++k) {
                o.push_back({sx ? b - outer[k].x : outer[k].x, sy ? h - outer[k].y : outer[k].y});
                i.push_back({sx ? b - inner[k].x : inner[k].x, sy ? h - inner[k].y : inner[k].y});
            }
            m.Ruled(o, i);
        }
    }
    return m;
}

// ---- torsion constants (mm^4), from published approximations -----------------

// A rolled I-section with root fillets: flanges and web as thin plates with
// the end corrections of the flanges, and the web-flange junction by the
// approximation of El Darwish and Johnston.
double TorsionI(double h, double b, double tw, double tf, double r)
{
    const double flange = b * tf * tf * tf * (1.0 / 3.0 - 0.21 * tf / b * (1 - std::pow(tf / b, 4) / 12));
    const double web = (h - 2 * tf) * tw * tw * tw / 3;
    const double t1 = std::min(tw, tf), t2 = std::max(tw, tf);
    const double alpha = t1 / t2 * (0.15 + 0.1 * r / tf);
    const double d = ((tf + r) * (tf + r) + tw * (r + tw / 4)) / (2 * r + tf);
    return 2 * flange + web + 2 * alpha * std::pow(d, 4);
}

// A channel: its flanges and web as thin plates.
double TorsionChannel(double h, double b, double tw, double tf)
{
    return (2 * b * tf * tf * tf + (h - 2 * tf) * tw * tw * tw) / 3;
}

// A hollow section: the thin-walled closed-section formula of the hollow
// section standard, with the mean corner radius.
double TorsionHollow(double h, double b, double t)
{
    const double rc = (1.5 * t + t) / 2;
    const double perimeter = 2 * ((b - t) + (h - t)) - 2 * rc * (4 - kPi);
    const double enclosed = (b - t) * (h - t) - rc * rc * (4 - kPi);
    const double k = 2 * enclosed * t / perimeter;
    return t * t * t * perimeter / 3 + 2 * k * enclosed;
}

// ---- the library files ------------------------------------------------------

// A value to five significant figures, in the shortest plain form.
std::string Sig(double v)
{
    if (v == 0) {
        return "0";
    }
    const int decimals = 4 - int(std::floor(std::log10(std::fabs(v))));
    char buf[64];
    if (decimals <= 0) {
        const double unit = std::pow(10.0, -decimals);
        std::snprintf(buf, sizeof buf, "%.0f", std::round(v / unit) * unit);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

// A dimension as the table prints it.
std::string Dim(double v)
{
    return Sig(v);
}

std::string Row(long designation, const std::vector<std::string>& values)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%-11ld", designation);
    std::string line = buf;
    for (const std::string& v : values) {
        char cell[32];
        std::snprintf(cell, sizeof cell, "%10s", v.c_str());
        line += cell;
    }
    return line;
}

std::string Titles(const std::vector<const char*>& names)
{
    std::vector<std::string> v(names.begin(), names.end());
    std::string t = Row(0, v);
    t.replace(0, 11, "Designation");
    return t;
}

struct LibraryFile {
    std::string name;
    std::vector<std::string> lines;
};

void Write(const fs::path& folder, const LibraryFile& f)
{
    std::ofstream out(folder / f.name, std::ios::binary);
    for (const std::string& l : f.lines) {
        out << l << kEol;
    }
    if (!out) {
        throw std::runtime_error("cannot write " + (folder / f.name).string());
    }
}

// Properties in library units: cm^2, cm^4, cm^3 from mm.
std::string Cm2(double mm2)
{
    return Sig(mm2 / 100);
}
std::string Cm3(double mm3)
{
    return Sig(mm3 / 1000);
}
std::string Cm4(double mm4)
{
    return Sig(mm4 / 10000);
}

struct Rolled {
    int size;
    double h, b, tw, tf, r;
};

const char* const kUnits = "metric: mm, cm2, cm3, cm4; properties computed from the dimensions";

LibraryFile ILibrary(const std::string& family, const std::vector<Rolled>& rows)
{
    LibraryFile f{family + ".PRI", {}};
    f.lines.push_back(family + " rolled I-sections, EN 10365 dimensions with root radius; " + kUnits +
                      "; Iz, Wplz about the major axis");
    f.lines.push_back(Titles({"h", "b", "tw", "tf", "-", "Iz", "Iy", "Wplz", "Wply", "It", "A", "-"}));
    for (const Rolled& s : rows) {
        const edit::SectionProps p = Properties(ISection(s.h, s.b, s.tw, s.tf, s.r));
        f.lines.push_back(
            Row(s.size, {Dim(s.h), Dim(s.b), Dim(s.tw), Dim(s.tf), "0", Cm4(p.Ix), Cm4(p.Iy), Cm3(p.Zpx),
                         Cm3(p.Zpy), Cm4(TorsionI(s.h, s.b, s.tw, s.tf, s.r)), Cm2(p.A), "0"}));
    }
    return f;
}

LibraryFile ChannelLibrary(const std::string& family, const std::vector<Rolled>& rows)
{
    LibraryFile f{family + ".PRC", {}};
    f.lines.push_back(family + " channels with parallel flanges, EN 10365 dimensions with root radius; " +
                      kUnits + "; e from the back of the web, cm");
    f.lines.push_back(Titles({"h", "b", "tw", "tf", "-", "Iz", "Iy", "Wplz", "Wply", "It", "A", "-", "e"}));
    for (const Rolled& s : rows) {
        const edit::SectionProps p = Properties(Channel(s.h, s.b, s.tw, s.tf, s.r));
        f.lines.push_back(Row(
            s.size, {Dim(s.h), Dim(s.b), Dim(s.tw), Dim(s.tf), "0", Cm4(p.Ix), Cm4(p.Iy), Cm3(p.Zpx),
                     Cm3(p.Zpy), Cm4(TorsionChannel(s.h, s.b, s.tw, s.tf)), Cm2(p.A), "0", Sig(p.Xc / 10)}));
    }
    return f;
}

struct EqualAngle {
    double a, t, r1;
};

LibraryFile AngleLibrary(const std::vector<EqualAngle>& rows)
{
    LibraryFile f{"LEQ.PRL", {}};
    f.lines.push_back(
        std::string("LEQ equal angles, EN 10056-1 dimensions with root radius r1 and toe radius "
                    "r1/2; ") +
        kUnits + "; designation a x 100 + t: 10010 is L 100 x 100 x 10");
    f.lines.push_back(Titles({"a", "a", "t", "t", "A", "ez", "ey", "Iz", "Iy", "i", "-", "tan a"}));
    for (const EqualAngle& s : rows) {
        const edit::SectionProps p = Properties(Angle(s.a, s.t, s.r1, s.r1 / 2));
        const std::string area = Cm2(p.A), iz = Cm4(p.Ix);
        // The radius of gyration from the values as written, so that the
        // reader recognises the principal axes (at 45 degrees) from them.
        const double gyration = std::sqrt(std::stod(iz) / std::stod(area));
        f.lines.push_back(
            Row(long(s.a) * 100 + long(s.t), {Dim(s.a), Dim(s.a), Dim(s.t), Dim(s.t), area, Sig(p.Xc / 10),
                                              Sig(p.Yc / 10), iz, Cm4(p.Iy), Sig(gyration), "0", "1"}));
    }
    return f;
}

struct HollowSize {
    double h, b, t;
};

LibraryFile HollowLibrary(const std::string& family, const std::string& what,
                          const std::vector<HollowSize>& rows)
{
    LibraryFile f{family + ".PRB", {}};
    f.lines.push_back(family + " " + what +
                      ", hot-finished, EN 10210-2 dimensions with corner radii 1.5 t outside and t inside; " +
                      kUnits + "; designation h b 10t: 200100063 is 200 x 100 x 6.3");
    f.lines.push_back(Titles({"h", "b", "t", "t", "Iz", "Iy", "Wplz", "Wply", "It", "A"}));
    for (const HollowSize& s : rows) {
        const edit::SectionProps p = Properties(Hollow(s.h, s.b, s.t));
        const long desig = long(s.h) * 1000000 + long(s.b) * 1000 + std::lround(s.t * 10);
        f.lines.push_back(Row(desig, {Dim(s.h), Dim(s.b), Dim(s.t), Dim(s.t), Cm4(p.Ix), Cm4(p.Iy),
                                      Cm3(p.Zpx), Cm3(p.Zpy), Cm4(TorsionHollow(s.h, s.b, s.t)), Cm2(p.A)}));
    }
    return f;
}

// ---- the material library -------------------------------------------------------

struct Material {
    const char* name;                               // up to 8 characters
    double e, nu, alpha, density, yield, ultimate;  // N/m2, -, 1/K, kg/m3, N/m2, N/m2
};

LibraryFile MaterialLibrary()
{
    // Structural steels (EN 1993-1-1 values, thickness up to 40 mm);
    // concretes (EN 1992-1-1: E the secant modulus Ecm, yield the
    // characteristic strength fck, ultimate the mean strength fcm, density of
    // reinforced concrete); aluminium alloys (EN 1999-1-1 for 6082 T6
    // extrusions of 5 to 25 mm, the common handbook values for 6061 T6).
    const Material materials[] = {
        {"S235", 2.1e11, 0.3, 1.2e-5, 7850, 2.35e8, 3.6e8},
        {"S275", 2.1e11, 0.3, 1.2e-5, 7850, 2.75e8, 4.3e8},
        {"S355", 2.1e11, 0.3, 1.2e-5, 7850, 3.55e8, 4.9e8},
        {"C25/30", 3.1e10, 0.2, 1.0e-5, 2500, 2.5e7, 3.3e7},
        {"C30/37", 3.3e10, 0.2, 1.0e-5, 2500, 3.0e7, 3.8e7},
        {"C40/50", 3.5e10, 0.2, 1.0e-5, 2500, 4.0e7, 4.8e7},
        {"6082-T6", 7.0e10, 0.3, 2.3e-5, 2700, 2.6e8, 3.1e8},
        {"6061-T6", 6.89e10, 0.33, 2.36e-5, 2700, 2.76e8, 3.1e8},
    };
    LibraryFile f{"Material.prm", {}};
    for (const Material& m : materials) {
        props::MatBoxes b;
        b.name = m.name;
        b.values[props::kE] = props::DisplayRuleA(float(m.e));
        b.values[props::kNu] = props::DisplayRuleA(float(m.nu));
        props::DeriveShear(b);
        b.values[props::kAlpha] = props::DisplayRuleA(float(m.alpha));
        b.values[props::kDensity] = props::DisplayRuleA(float(m.density));
        b.values[props::kYield] = props::DisplayRuleA(float(m.yield));
        b.values[props::kUltimate] = props::DisplayRuleA(float(m.ultimate));
        f.lines.push_back(*props::MatLibraryLine(b));
    }
    return f;
}

std::vector<LibraryFile> Libraries()
{
    // Dimensions h, b, tw, tf, r in mm from the standard's tables.
    const std::vector<Rolled> ipe = {
        {100, 100, 55, 4.1, 5.7, 7},     {120, 120, 64, 4.4, 6.3, 7},    {140, 140, 73, 4.7, 6.9, 7},
        {160, 160, 82, 5.0, 7.4, 9},     {180, 180, 91, 5.3, 8.0, 9},    {200, 200, 100, 5.6, 8.5, 12},
        {220, 220, 110, 5.9, 9.2, 12},   {240, 240, 120, 6.2, 9.8, 15},  {270, 270, 135, 6.6, 10.2, 15},
        {300, 300, 150, 7.1, 10.7, 15},  {330, 330, 160, 7.5, 11.5, 18}, {360, 360, 170, 8.0, 12.7, 18},
        {400, 400, 180, 8.6, 13.5, 21},  {450, 450, 190, 9.4, 14.6, 21}, {500, 500, 200, 10.2, 16.0, 21},
        {600, 600, 220, 12.0, 19.0, 24},
    };
    const std::vector<Rolled> hea = {
        {100, 96, 100, 5.0, 8.0, 12},   {120, 114, 120, 5.0, 8.0, 12},  {140, 133, 140, 5.5, 8.5, 12},
        {160, 152, 160, 6.0, 9.0, 15},  {180, 171, 180, 6.0, 9.5, 15},  {200, 190, 200, 6.5, 10.0, 18},
        {220, 210, 220, 7.0, 11.0, 18}, {240, 230, 240, 7.5, 12.0, 21}, {260, 250, 260, 7.5, 12.5, 24},
        {280, 270, 280, 8.0, 13.0, 24}, {300, 290, 300, 8.5, 14.0, 27},
    };
    const std::vector<Rolled> heb = {
        {100, 100, 100, 6.0, 10.0, 12},  {120, 120, 120, 6.5, 11.0, 12},  {140, 140, 140, 7.0, 12.0, 12},
        {160, 160, 160, 8.0, 13.0, 15},  {180, 180, 180, 8.5, 14.0, 15},  {200, 200, 200, 9.0, 15.0, 18},
        {220, 220, 220, 9.5, 16.0, 18},  {240, 240, 240, 10.0, 17.0, 21}, {260, 260, 260, 10.0, 17.5, 24},
        {280, 280, 280, 10.5, 18.0, 24}, {300, 300, 300, 11.0, 19.0, 27},
    };
    const std::vector<Rolled> upe = {
        {80, 80, 50, 4.0, 7.0, 10},    {100, 100, 55, 4.5, 7.5, 10},   {120, 120, 60, 5.0, 8.0, 12},
        {140, 140, 65, 5.0, 9.0, 12},  {160, 160, 70, 5.5, 9.5, 12},   {180, 180, 75, 5.5, 10.5, 12},
        {200, 200, 80, 6.0, 11.0, 13}, {220, 220, 85, 6.5, 12.0, 13},  {240, 240, 90, 7.0, 12.5, 15},
        {270, 270, 95, 7.5, 13.5, 15}, {300, 300, 100, 9.5, 15.0, 15},
    };
    // Leg, thickness and root radius in mm.
    const std::vector<EqualAngle> angles = {
        {50, 5, 7},  {60, 6, 8},    {70, 7, 9},    {80, 8, 10},
        {90, 9, 11}, {100, 10, 12}, {120, 12, 13}, {150, 15, 16},
    };
    const std::vector<HollowSize> shs = {
        {60, 60, 4},     {80, 80, 5},   {100, 100, 5},  {100, 100, 8},
        {120, 120, 6.3}, {150, 150, 8}, {200, 200, 10}, {250, 250, 12.5},
    };
    const std::vector<HollowSize> rhs = {
        {100, 50, 5}, {120, 60, 6.3}, {150, 100, 6.3}, {200, 100, 8}, {250, 150, 10}, {300, 200, 12.5},
    };
    return {ILibrary("IPE", ipe),
            ILibrary("HEA", hea),
            ILibrary("HEB", heb),
            ChannelLibrary("UPE", upe),
            AngleLibrary(angles),
            HollowLibrary("SHS", "square hollow sections", shs),
            HollowLibrary("RHS", "rectangular hollow sections", rhs),
            MaterialLibrary()};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: starterlibs FOLDER\n"
                     "writes the starter section and material libraries into FOLDER\n";
        return 2;
    }
    try {
        const fs::path folder = argv[1];
        fs::create_directories(folder);
        for (const LibraryFile& f : Libraries()) {
            Write(folder, f);
            std::cout << "written " << (folder / f.name).string() << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "starterlibs: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
