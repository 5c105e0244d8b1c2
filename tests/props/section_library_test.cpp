// The section libraries: small library files written here, one per kind,
// whose catalogue values are worked from plate dimensions; every record read
// into S.I. and US models, the angle's principal-axis rotation, and the
// reader's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "app/props/section_library.h"
#include "common/prompter.h"
#include "props_fixture.h"
#include "tests/common/temp_folder.h"

namespace {

using props_test::SmallStore;

constexpr double kInch = 0.0254;

// One section in the length unit of its library (mm, or inches): the values
// of its record, and what the store must hold, in that length unit and its
// powers (a metric library's catalogue is in cm; the expected values are in mm).
struct Section {
    std::vector<double> slots;  // p1..p15 (index 0 unused), as written
    double area = 0, iz = 0, iy = 0, j = 0, modY = 0, modZ = 0;
    double shearY = 0, shearZ = 0, tsm = 0;
    double ptY[5] = {}, ptZ[5] = {};
    int type = 2;
};

// Catalogue values go into the record in the library's units: cm-based for a
// metric library (lengths in mm), inch-based for an inch library.
struct Units {
    bool inch;
    double cm() const { return inch ? 1 : 10; }  // length unit per catalogue unit
};

void Catalogue(Section& s, const Units& u, int slot, double value, int power)
{
    s.slots[slot] = value / std::pow(u.cm(), power);
}

// The plate formulas of an I, channel, tee or double angle: depth h, width b,
// web tw, flange tf.
Section Flanged(char kind, const Units& u)
{
    const double h = u.inch ? 12 : 300, b = u.inch ? 6 : 150, tw = u.inch ? 0.3 : 7, tf = u.inch ? 0.5 : 11;
    const double gap = u.inch ? 0.375 : 10;
    Section s;
    s.slots.assign(16, 0);
    s.slots[2] = h, s.slots[3] = b, s.slots[4] = tw, s.slots[5] = tf;
    double area, iz, iy, j, e = 0;
    if (kind == 'T') {
        const double web = h - tf;
        area = b * tf + web * tw;
        e = (b * tf * tf / 2 + web * tw * (tf + web / 2)) / area;  // centroid from the flange face
        iz = b * tf * tf * tf / 12 + b * tf * std::pow(e - tf / 2, 2) + tw * web * web * web / 12 +
             tw * web * std::pow(tf + web / 2 - e, 2);
        iy = tf * b * b * b / 12 + web * tw * tw * tw / 12;
        j = (b * tf * tf * tf + web * tw * tw * tw) / 3;
    } else {
        const double web = h - 2 * tf;
        area = 2 * b * tf + web * tw;
        iz = b * h * h * h / 12 - (b - tw) * web * web * web / 12;
        iy = 2 * tf * b * b * b / 12 + web * tw * tw * tw / 12;
        j = (2 * b * tf * tf * tf + web * tw * tw * tw) / 3;
        if (kind == 'C') {
            e = (2 * b * tf * b / 2 + web * tw * tw / 2) / area;  // centroid from the back of the web
        }
        if (kind == 'D') {
            e = h / 3;
        }
    }
    Catalogue(s, u, 7, iz, 4);
    Catalogue(s, u, 8, iy, 4);
    Catalogue(s, u, 9, iz / (h / 2), 3);
    Catalogue(s, u, 10, iy / (b / 2), 3);
    Catalogue(s, u, 11, j, 4);
    Catalogue(s, u, 12, area, 2);
    if (kind != 'I') {
        Catalogue(s, u, 14, e, 1);
    }
    if (kind == 'D') {
        s.slots[6] = gap;
    }
    s.area = area, s.iz = iz, s.iy = iy, s.j = j, s.modY = iz / (h / 2), s.modZ = iy / (b / 2);
    s.shearY = (kind == 'D' ? 2 : 1) * tw * h;
    s.shearZ = (kind == 'T' ? 1 : 2) * tf * b;
    s.tsm = j / std::max(tw, tf);
    s.type = kind == 'I' ? 4 : 2;
    const double pts[4][4][2] = {
        {{h / 2, b / 2}, {-h / 2, b / 2}, {-h / 2, -b / 2}, {h / 2, -b / 2}},
        {{h / 2, b - e}, {-h / 2, b - e}, {-h / 2, -e}, {h / 2, -e}},
        {{e, b / 2}, {-(h - e), 0}, {e, -b / 2}, {0, 0}},
        {{e, gap / 2 + b}, {-(h - e), 0}, {e, -(gap / 2 + b)}, {0, 0}},
    };
    const int row = kind == 'I' ? 0 : kind == 'C' ? 1 : kind == 'T' ? 2 : 3;
    for (int k = 1; k <= 4; ++k) {
        s.ptY[k] = pts[row][k - 1][0];
        s.ptZ[k] = pts[row][k - 1][1];
    }
    return s;
}

Section Box(const Units& u)
{
    const double h = u.inch ? 8 : 200, b = u.inch ? 4 : 100, tw = u.inch ? 0.25 : 6, tf = u.inch ? 0.375 : 8;
    Section s;
    s.slots.assign(12, 0);
    s.slots[2] = h, s.slots[3] = b, s.slots[4] = tw, s.slots[5] = tf;
    const double area = 2 * b * tf + 2 * (h - 2 * tf) * tw;
    const double iz = b * h * h * h / 12 - (b - 2 * tw) * std::pow(h - 2 * tf, 3) / 12;
    const double iy = h * b * b * b / 12 - (h - 2 * tf) * std::pow(b - 2 * tw, 3) / 12;
    const double am = (h - tf) * (b - tw);                                   // area inside the mid-line
    const double j = 4 * am * am / (2 * (h - tf) / tw + 2 * (b - tw) / tf);  // 4 Am^2 / (s/t)
    Catalogue(s, u, 6, iz, 4);
    Catalogue(s, u, 7, iy, 4);
    Catalogue(s, u, 8, iz / (h / 2), 3);
    Catalogue(s, u, 9, iy / (b / 2), 3);
    Catalogue(s, u, 10, j, 4);
    Catalogue(s, u, 11, area, 2);
    s.area = area, s.iz = iz, s.iy = iy, s.j = j, s.modY = iz / (h / 2), s.modZ = iy / (b / 2);
    s.shearY = 2 * tw * h, s.shearZ = 2 * tf * b;
    s.tsm = 2 * am * std::min(tw, tf);  // 2 Am t
    const double pts[4][2] = {{h / 2, b / 2}, {-h / 2, b / 2}, {-h / 2, -b / 2}, {h / 2, -b / 2}};
    for (int k = 1; k <= 4; ++k) {
        s.ptY[k] = pts[k - 1][0], s.ptZ[k] = pts[k - 1][1];
    }
    return s;
}

Section Bar(const Units& u)
{
    const double h = u.inch ? 4 : 100, b = u.inch ? 1 : 25;
    const double a = h / 2, c = b / 2;
    Section s;
    s.slots.assign(10, 0);
    s.slots[2] = h, s.slots[3] = b;
    const double j = a * c * c * c * (16.0 / 3 - 3.36 * c / a * (1 - std::pow(c, 4) / (12 * std::pow(a, 4))));
    Catalogue(s, u, 4, b * h * h * h / 12, 4);
    Catalogue(s, u, 5, h * b * b * b / 12, 4);
    Catalogue(s, u, 6, b * h * h / 6, 3);
    Catalogue(s, u, 7, h * b * b / 6, 3);
    Catalogue(s, u, 8, j, 4);
    Catalogue(s, u, 9, h * b, 2);
    s.area = h * b, s.iz = b * h * h * h / 12, s.iy = h * b * b * b / 12, s.j = j;
    s.modY = b * h * h / 6, s.modZ = h * b * b / 6;
    s.shearY = s.shearZ = 0.75 * h * b;
    s.tsm = 8 * a * a * c * c / (3 * a + 1.8 * c);
    const double pts[4][2] = {{h / 2, b / 2}, {-h / 2, b / 2}, {-h / 2, -b / 2}, {h / 2, -b / 2}};
    for (int k = 1; k <= 4; ++k) {
        s.ptY[k] = pts[k - 1][0], s.ptZ[k] = pts[k - 1][1];
    }
    return s;
}

// An equal-leg angle of leg a and thickness t: centroid, second moments about
// the leg axes.
struct AngleFigures {
    double a, t, area, c, i;
};
AngleFigures Angle(const Units& u)
{
    const double a = u.inch ? 4 : 100, t = u.inch ? 0.375 : 10;
    const double area = (2 * a - t) * t;
    const double c = (a * t * a / 2 + (a - t) * t * t / 2) / area;
    const double i = t * a * a * a / 3 + (a - t) * t * t * t / 3 - area * c * c;
    return {a, t, area, c, i};
}

Section TieAngle(const Units& u)
{
    const AngleFigures f = Angle(u);
    Section s;
    s.slots.assign(10, 0);
    s.slots[2] = f.a, s.slots[3] = f.a;
    Catalogue(s, u, 9, f.area, 2);
    s.area = f.area;
    s.iz = s.iy = s.j = 1e-20;  // placeholders of an angle without bending stiffness
    const double pts[4][2] = {
        {-0.25 * f.a, 0.75 * f.a}, {-0.25 * f.a, -0.25 * f.a}, {0.75 * f.a, -0.25 * f.a}, {0, 0}};
    for (int k = 1; k <= 4; ++k) {
        s.ptY[k] = pts[k - 1][0], s.ptZ[k] = pts[k - 1][1];
    }
    return s;
}

Section LegAngle(const Units& u, double radiusFactor = 2.0, double tanAlpha = 0.4)
{
    const AngleFigures f = Angle(u);
    Section s;
    s.slots.assign(14, 0);
    s.slots[2] = f.a, s.slots[3] = f.a, s.slots[4] = f.t, s.slots[5] = f.t;
    Catalogue(s, u, 6, f.area, 2);
    Catalogue(s, u, 7, f.c, 1);
    Catalogue(s, u, 8, f.c, 1);
    Catalogue(s, u, 9, f.i, 4);
    Catalogue(s, u, 10, f.i, 4);
    // A radius of gyration that fails the axis test unless a factor of 1 is given.
    Catalogue(s, u, 11, std::sqrt(f.i / f.area) * radiusFactor, 1);
    s.slots[13] = tanAlpha;
    s.area = f.area, s.iz = f.i, s.iy = f.i;
    s.j = (f.t * f.t * f.t * f.a + f.t * f.t * f.t * (f.a - f.t)) / 3;  // the two legs, sum of b t^3 / 3
    s.shearY = f.t * f.a, s.shearZ = f.t * f.a;
    s.tsm = s.j / f.t;
    const double pts[4][2] = {{-f.c, f.a - f.c}, {-f.c, -f.c}, {f.a - f.c, -f.c}, {0, 0}};
    for (int k = 1; k <= 4; ++k) {
        s.ptY[k] = pts[k - 1][0], s.ptZ[k] = pts[k - 1][1];
    }
    return s;
}

// A beam of unequal flanges (kinds 1 and 2): depth d, top flange b1 x t1,
// bottom flange b2 x t2, web tw.
Section Unequal(char kind, const Units& u)
{
    const double d = u.inch ? 16 : 400, b1 = u.inch ? 8 : 200, b2 = u.inch ? 6 : 150;
    const double tw = u.inch ? 0.375 : 8, t1 = u.inch ? 0.5 : 12, t2 = u.inch ? 0.625 : 16;
    Section s;
    s.slots.assign(16, 0);
    s.slots[1] = d, s.slots[2] = b1, s.slots[3] = b2, s.slots[4] = tw, s.slots[5] = t1, s.slots[6] = t2;
    const double web = d - t1 - t2;
    const double area = b1 * t1 + b2 * t2 + web * tw;
    const double f =
        (b1 * t1 * t1 / 2 + web * tw * (t1 + web / 2) + b2 * t2 * (d - t2 / 2)) / area;  // from the top
    const double e = b1 / 2;  // centroid along z of a symmetric section about y
    const double iz = b1 * t1 * t1 * t1 / 12 + b1 * t1 * std::pow(f - t1 / 2, 2) + tw * web * web * web / 12 +
                      tw * web * std::pow(t1 + web / 2 - f, 2) + b2 * t2 * t2 * t2 / 12 +
                      b2 * t2 * std::pow(d - t2 / 2 - f, 2);
    const double iy = t1 * b1 * b1 * b1 / 12 + t2 * b2 * b2 * b2 / 12 + web * tw * tw * tw / 12;
    const double j = (b1 * t1 * t1 * t1 + b2 * t2 * t2 * t2 + web * tw * tw * tw) / 3;
    Catalogue(s, u, 7, iz, 4);
    Catalogue(s, u, 8, iy, 4);
    Catalogue(s, u, 9, iz / f, 3);
    Catalogue(s, u, 10, iy / (b1 / 2), 3);
    Catalogue(s, u, 11, j, 4);
    Catalogue(s, u, 12, area, 2);
    Catalogue(s, u, 14, e, 1);
    Catalogue(s, u, 15, f, 1);
    s.area = area, s.iz = iz, s.iy = iy, s.j = j, s.modY = iz / f, s.modZ = iy / (b1 / 2);
    s.shearY = (d - t1 - t2) * tw;
    s.shearZ = t2 * b2 + t1 * b1;
    s.tsm = j / std::max(tw, t1);
    s.type = 4;
    const double g = e - b1 / 2 + tw / 2;
    if (kind == '1') {
        const double pts[4][2] = {{f, b1 - e}, {-(d - f), b2 - g}, {-(d - f), -g}, {f, -e}};
        for (int k = 1; k <= 4; ++k) {
            s.ptY[k] = pts[k - 1][0], s.ptZ[k] = pts[k - 1][1];
        }
    } else {
        const double pts[4][2] = {{f, b1 / 2}, {-(d - f), b2 / 2}, {-(d - f), -b2 / 2}, {f, -b1 / 2}};
        for (int k = 1; k <= 4; ++k) {
            s.ptY[k] = pts[k - 1][0], s.ptZ[k] = pts[k - 1][1];
        }
    }
    return s;
}

Section Of(char kind, const Units& u)
{
    switch (kind) {
        case 'B':
            return Box(u);
        case 'R':
            return Bar(u);
        case 'A':
            return TieAngle(u);
        case 'L':
            return LegAngle(u);
        case '1':
        case '2':
            return Unequal(kind, u);
        default:
            return Flanged(kind, u);
    }
}

// The slots a record of each kind carries.
std::pair<int, int> Run(char kind)
{
    switch (kind) {
        case 'A':
        case 'R':
            return {2, 8};
        case 'L':
        case 'I':
            return {2, 12};
        case 'B':
            return {2, 10};
        case '1':
        case '2':
            return {1, 15};
        default:
            return {2, 13};
    }
}

std::string Record(const std::string& designation, char kind, const Section& s)
{
    std::ostringstream line;
    line.precision(9);
    line << "  " << designation;
    const auto [first, count] = Run(kind);
    for (int k = first; k < first + count; ++k) {
        line << ", " << (std::size_t(k) < s.slots.size() ? s.slots[k] : 0.0);
    }
    return line.str();
}

std::string Library(bool inch, const std::vector<std::string>& records)
{
    std::string t = inch ? "INCH sections\r\n" : "Metric sections\r\n";
    t += "Desig   dimensions and properties\r\n";
    for (const std::string& r : records) {
        t += r + "\r\n";
    }
    return t;
}

void ExpectNear(double got, double want, const char* what)
{
    EXPECT_NEAR(got, want, std::max(1e-5 * std::fabs(want), 1e-24)) << what;
}

TEST(SectionLibrary, EveryKindInEveryUnitCase)
{
    testing_support::TempFolder folder;
    for (char kind : std::string("ICBTALR12D")) {
        for (bool inchLibrary : {false, true}) {
            const Units u{inchLibrary};
            const Section s = Of(kind, u);
            // A neighbour record before and after the wanted one.
            const std::string file = std::string("LIB") + (inchLibrary ? "IN" : "MM") + ".PR" + kind;
            folder.Write(file, Library(inchLibrary, {Record("101", kind, Of(kind, u)), Record("202", kind, s),
                                                     Record("303", kind, Of(kind, u))}));
            for (bool inchModel : {false, true}) {
                SCOPED_TRACE(std::string("kind ") + kind +
                             (inchLibrary ? " inch library" : " metric library") +
                             (inchModel ? ", US model" : ", S.I. model"));
                auto st = SmallStore();
                st->InchUnits = inchModel ? 1 : 0;
                common::ScriptedPrompter p;
                ASSERT_TRUE(props::ReadLibrarySection(*st, 5, folder / file, props::LibraryMode::UserLibrary,
                                                      202, p));
                // Lengths of the library (mm or inches) to those of the model.
                const double len =
                    inchLibrary ? (inchModel ? 1 : kInch) : (inchModel ? 0.001 / kInch : 0.001);
                auto L = [len](double v, int power) { return v * std::pow(len, power); };
                const bool placeholder = kind == 'A';
                ExpectNear(st->GeomArea[5], L(s.area, 2), "area");
                ExpectNear(st->GeomIz[5],
                           placeholder ? 1e-20 * std::pow(len * (inchLibrary ? 100 : 1000), 4) : L(s.iz, 4),
                           "Iz");
                ExpectNear(st->GeomIy[5], placeholder ? st->GeomIz[5] : L(s.iy, 4), "Iy");
                if (!placeholder) {
                    ExpectNear(st->GeomJ[5], L(s.j, 4), "J");
                }
                ExpectNear(st->GeomStressModY[5], L(s.modY, 3), "modulus y");
                ExpectNear(st->GeomStressModZ[5], L(s.modZ, 3), "modulus z");
                ExpectNear(st->GeomShearAreaY[5], L(s.shearY, 2), "shear y");
                ExpectNear(st->GeomShearAreaZ[5], L(s.shearZ, 2), "shear z");
                ExpectNear(st->GeomTorsionStressMod[5], L(s.tsm, 3), "torsional stress modulus");
                for (int k = 1; k <= 4; ++k) {
                    EXPECT_NEAR(st->GeomStressPtY(k, 5), L(s.ptY[k], 1), 1e-5 * L(400, 1)) << "point Y " << k;
                    EXPECT_NEAR(st->GeomStressPtZ(k, 5), L(s.ptZ[k], 1), 1e-5 * L(400, 1)) << "point Z " << k;
                }
                EXPECT_EQ(st->GeomType[5], s.type);
                EXPECT_EQ(st->GeomDesig[5], 202);
                EXPECT_EQ(st->GeomKind[5], inchLibrary ? "BIN" : "BMM");
                EXPECT_TRUE(p.Messages().empty());
            }
        }
    }
}

TEST(SectionLibrary, AnglePrincipalAxes)
{
    testing_support::TempFolder folder;
    for (bool inch : {false, true}) {
        const Units u{inch};
        struct Row {
            double radiusFactor, tanAlpha;
            bool rotated;
        };
        for (const Row& r : {Row{1.0, 0.4, true}, Row{1.0009, 0.4, true}, Row{1.0011, 0.4, false},
                             Row{2.0, 0.4, false}, Row{1.0, 0.0, false}}) {
            SCOPED_TRACE(r.radiusFactor);
            const Section s = LegAngle(u, r.radiusFactor, r.tanAlpha);
            folder.Write("ANG.PRL", Library(inch, {Record("7", 'L', s)}));
            auto st = SmallStore();
            st->InchUnits = inch ? 1 : 0;
            common::ScriptedPrompter p;
            ASSERT_TRUE(
                props::ReadLibrarySection(*st, 1, folder / "ANG.PRL", props::LibraryMode::UserLibrary, 7, p));
            const double scale = inch ? 1 : 0.001;
            const double a = r.rotated ? std::atan(r.tanAlpha) : 0;
            for (int k = 1; k <= 3; ++k) {
                const double y = s.ptY[k], z = s.ptZ[k];
                EXPECT_NEAR(st->GeomStressPtY(k, 1), (y * std::cos(a) - z * std::sin(a)) * scale,
                            1e-5 * 100 * scale);
                EXPECT_NEAR(st->GeomStressPtZ(k, 1), (z * std::cos(a) + y * std::sin(a)) * scale,
                            1e-5 * 100 * scale);
            }
            EXPECT_EQ(st->GeomStressPtY(4, 1), 0.0f);
            EXPECT_EQ(st->GeomStressPtZ(4, 1), 0.0f);
        }
    }
}

TEST(SectionLibrary, ReaderEdges)
{
    testing_support::TempFolder folder;
    const Units metric{false};
    const Section s = Of('I', metric);
    const std::string r12 = Record("12.0", 'I', s);
    // Header spelling: only "INCH" in capitals at the very start marks inches.
    struct Header {
        const char* line1;
        bool inch;
    };
    for (const Header& h : {Header{"INCH", true}, Header{"Inch", false}, Header{" INCH", false}}) {
        folder.Write("HDR.PRI", std::string(h.line1) + "\r\nheader\r\n" + r12 + "\r\n");
        auto st = SmallStore();
        common::ScriptedPrompter p;
        ASSERT_TRUE(
            props::ReadLibrarySection(*st, 1, folder / "HDR.PRI", props::LibraryMode::UserLibrary, 12, p));
        EXPECT_NEAR(st->GeomArea[1], s.area * (h.inch ? 1e-2 * 0.00064516 : 1e-6), 1e-9) << h.line1;
    }

    // 12.0 matches 12; 12.5 never matches; -7 is found and stored as 7; an I
    // line with 13 values is not a record and does not disturb the next.
    std::string bad = Record("55", 'I', s) + ", 9";
    folder.Write("UB.PRI", Library(false, {Record("12.5", 'I', s), bad, r12, Record("-7", 'I', s)}));
    auto st = SmallStore();
    common::ScriptedPrompter p;
    EXPECT_TRUE(props::ReadLibrarySection(*st, 1, folder / "UB.PRI", props::LibraryMode::UserLibrary, 12, p));
    EXPECT_EQ(st->GeomDesig[1], 12);
    EXPECT_EQ(st->GeomKind[1], "UB ");
    EXPECT_TRUE(props::ReadLibrarySection(*st, 2, folder / "UB.PRI", props::LibraryMode::UserLibrary, -7, p));
    EXPECT_EQ(st->GeomDesig[2], 7);
    EXPECT_TRUE(p.Messages().empty());

    // Not found, or found on a line of the wrong length: one message, nothing changed.
    for (std::int32_t wanted : {13, 55}) {
        st->GeomOD[3] = 0.3f;
        st->GeomType[3] = 3;
        st->GeomKind[3] = "PIP";
        EXPECT_FALSE(
            props::ReadLibrarySection(*st, 3, folder / "UB.PRI", props::LibraryMode::UserLibrary, wanted, p));
        EXPECT_EQ(st->GeomOD[3], 0.3f);
        EXPECT_EQ(st->GeomType[3], 3);
        EXPECT_EQ(st->GeomKind[3], "PIP");
    }
    EXPECT_EQ(p.Messages(),
              (std::vector<std::string>{"Error Reading Property Library", "Error Reading Property Library"}));

    // The library code by mode and file name.
    folder.Write("hea.pri", Library(false, {r12}));
    folder.Write("USD.PRI", Library(false, {r12}));
    folder.Write("frame.PRT", Library(false, {Record("12", 'T', Of('T', metric))}));
    EXPECT_TRUE(
        props::ReadLibrarySection(*st, 4, folder / "hea.pri", props::LibraryMode::UserLibrary, 12, p));
    EXPECT_EQ(st->GeomKind[4], "HEA");
    EXPECT_TRUE(
        props::ReadLibrarySection(*st, 4, folder / "frame.PRT", props::LibraryMode::ModelLibrary, 12, p));
    EXPECT_EQ(st->GeomKind[4], "TMD");
    // A failed buffer read keeps the buffer; a successful one deletes it.
    EXPECT_FALSE(props::ReadLibrarySection(*st, 4, folder / "USD.PRI", props::LibraryMode::Buffer, 99, p));
    EXPECT_TRUE(std::filesystem::exists(folder / "USD.PRI"));
    EXPECT_TRUE(props::ReadLibrarySection(*st, 4, folder / "USD.PRI", props::LibraryMode::Buffer, 12, p));
    EXPECT_EQ(st->GeomKind[4], "USD");
    EXPECT_FALSE(std::filesystem::exists(folder / "USD.PRI"));
    // A zero thickness that the rule divides by is a failed read.
    Section thin = s;
    thin.slots[4] = thin.slots[5] = 0;
    folder.Write("THIN.PRI", Library(false, {Record("1", 'I', thin)}));
    EXPECT_FALSE(
        props::ReadLibrarySection(*st, 4, folder / "THIN.PRI", props::LibraryMode::UserLibrary, 1, p));
    EXPECT_EQ(st->GeomKind[4], "USD");
}

TEST(SectionLibrary, DesignationOfALine)
{
    common::ScriptedPrompter p;
    EXPECT_EQ(props::GetDesig("  305  UB 305x165x40", p), 305);
    EXPECT_EQ(props::GetDesig("INCH", p), 0);
    EXPECT_EQ(props::GetDesig("", p), 0);
    EXPECT_EQ(props::GetDesig("  12.5, 3", p), 12);
    EXPECT_EQ(props::GetDesig("123456789012 x", p), std::nullopt);
    EXPECT_EQ(p.Messages(), std::vector<std::string>{"Error reading property library"});
}

}  // namespace
