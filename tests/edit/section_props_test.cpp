// Section properties of cross-sections meshed with triangles: closed forms
// for a rectangle and an L (worked below), the numbering sense, a shift of
// the whole section, the elements left out, the report text and its GTAB
// records read back by the definition language.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/edit/section_props.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/model_store.h"
#include "common/prompter.h"

namespace {

model::Capacities Room()
{
    model::Capacities c;
    c.MaxElems = 1000;
    c.MaxNodes = 1000;
    c.MaxProps = 10;
    c.MaxCouples = 10;
    return c;
}

class SectionPropsTest : public ::testing::Test {
protected:
    SectionPropsTest() : st(Room()) { st.InitModelStore(); }

    int Node(float x, float y)
    {
        const int n = ++st.NodeCount;
        st.NodeX[n] = x;
        st.NodeY[n] = y;
        st.NodeZ[n] = 0;
        st.NodeDefined[n] = 1;
        return n;
    }
    int Fe(std::initializer_list<int> nodes)
    {
        const int e = ++st.ElementCount;
        st.ElemType[e] = 30;
        st.ElemNodeCount[e] = std::int16_t(nodes.size());
        int k = 1;
        for (int n : nodes) {
            st.ElemNodes(k++, e) = std::int16_t(n);
        }
        st.ElemNode1[e] = st.ElemNode2[e] = st.ElemNodes(1, e);
        st.ElemVisible[e] = 1;
        return e;
    }
    // The rectangle [x0, x0 + b] x [y0, y0 + d] in nx x ny cells, each cut
    // into two triangles numbered counter-clockwise (or clockwise), or kept
    // as one quadrilateral.
    enum class Cut { Ccw, Cw, Quad };
    void Rect(float x0, float y0, float b, float d, int nx, int ny, Cut cut = Cut::Ccw)
    {
        const int first = st.NodeCount + 1;
        for (int j = 0; j <= ny; ++j) {
            for (int i = 0; i <= nx; ++i) {
                Node(x0 + b * float(i) / float(nx), y0 + d * float(j) / float(ny));
            }
        }
        auto at = [&](int i, int j) { return first + j * (nx + 1) + i; };
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                const int a = at(i, j), b2 = at(i + 1, j), c = at(i + 1, j + 1), d2 = at(i, j + 1);
                if (cut == Cut::Quad) {
                    Fe({a, b2, c, d2});
                } else if (cut == Cut::Ccw) {
                    Fe({a, b2, c});
                    Fe({a, c, d2});
                } else {
                    Fe({a, c, b2});
                    Fe({a, d2, c});
                }
            }
        }
    }
    // The L of a 4 x 1 flange along X and a 1 x 3 leg above its left end.
    void L(float x0 = 0, float y0 = 0, Cut cut = Cut::Ccw)
    {
        Rect(x0, y0, 4, 1, 4, 1, cut);
        Rect(x0, y0 + 1, 1, 3, 1, 3, cut);
    }

    model::ModelStore st;
};

// Rectangle b x d (Roark, table of section properties): A = bd,
// Ix = bd^3/12, Iy = db^3/12, Ixy = 0, Zex = bd^2/6, Zey = db^2/6; the
// plastic moduli bd^2/4 and db^2/4 within 1 % on a 20 x 20 mesh.
TEST_F(SectionPropsTest, RectangleMatchesClosedForms)
{
    const double b = 2, d = 3;
    Rect(1, 1, float(b), float(d), 20, 20);
    const edit::SectionProps p = edit::ComputeSectionProps(st);
    EXPECT_EQ(p.triangles, 800);
    const double ix = b * d * d * d / 12, iy = d * b * b * b / 12;
    EXPECT_NEAR(p.A, b * d, 1e-5);
    EXPECT_NEAR(p.Xc, 2.0, 1e-5);
    EXPECT_NEAR(p.Yc, 2.5, 1e-5);
    EXPECT_NEAR(p.Ix, ix, 1e-5 * ix);
    EXPECT_NEAR(p.Iy, iy, 1e-5 * iy);
    EXPECT_NEAR(p.Iz, ix + iy, 1e-5 * (ix + iy));
    EXPECT_NEAR(p.Ixy, 0, 1e-5);
    EXPECT_NEAR(p.Zex, b * d * d / 6, 1e-5 * b * d * d);
    EXPECT_NEAR(p.Zey, d * b * b / 6, 1e-5 * b * d * d);
    EXPECT_NEAR(p.Zpx, b * d * d / 4, 0.01 * b * d * d / 4);
    EXPECT_NEAR(p.Zpy, d * b * b / 4, 0.01 * d * b * b / 4);
    EXPECT_FLOAT_EQ(p.Imax, p.Ix);
    EXPECT_FLOAT_EQ(p.Imin, p.Iy);
    EXPECT_NEAR(p.angle, 0, 1e-6);
    EXPECT_NEAR(p.yt, 1.5, 1e-5);
    EXPECT_NEAR(p.yb, -1.5, 1e-5);
    EXPECT_NEAR(p.xr, 1.0, 1e-5);
    EXPECT_NEAR(p.xl, -1.0, 1e-5);
}

// The L, worked by parts (flange 4 at (2, 0.5), leg 3 at (0.5, 2.5)):
// Xc = Yc = 9.5 / 7 = 1.357; Ix = 1/3 + 4 (0.857)^2 + 9/4 + 3 (1.143)^2 =
// 9.440 = Iy; Ixy = 4 (0.643)(-0.857) + 3 (-0.857)(1.143) = -5.143; so
// Imax, Imin = 9.440 +- 5.143 at 45 degrees, turned by the sign of Ixy.
TEST_F(SectionPropsTest, EqualLegAngleHasPrincipalAxesAt45Degrees)
{
    L();
    const edit::SectionProps p = edit::ComputeSectionProps(st);
    EXPECT_NEAR(p.A, 7, 1e-5);
    EXPECT_NEAR(p.Xc, 9.5 / 7, 1e-5);
    EXPECT_NEAR(p.Yc, 9.5 / 7, 1e-5);
    EXPECT_NEAR(p.Ix, 9.440, 5e-4);
    EXPECT_NEAR(p.Iy, 9.440, 5e-4);
    EXPECT_NEAR(p.Ixy, -5.143, 5e-4);
    EXPECT_NEAR(p.Imax, 14.583, 5e-4);
    EXPECT_NEAR(p.Imin, 4.298, 5e-4);
    EXPECT_NEAR(p.angle, -std::atan(1.0), 1e-6);
}

// The principal axes of unequal angles: Imax + Imin = Ix + Iy, and the axes
// turned clockwise by the angle carry no product of area.
TEST_F(SectionPropsTest, PrincipalValuesKeepTheSumAndDiagonalise)
{
    struct Case {
        const char* what;
        float b, d, legB, legD;
    };
    const Case cases[] = {{"wide flange, tall leg", 4, 1, 1, 5}, {"nearly equal", 4, 1, 1.0f, 3.01f}};
    for (const Case& c : cases) {
        st.InitModelStore();
        Rect(0, 0, c.b, c.d, 8, 2);
        Rect(0, c.d, c.legB, c.legD, 2, 8);
        const edit::SectionProps p = edit::ComputeSectionProps(st);
        const double t = p.angle;
        const double cross = -(double(p.Ix) - p.Iy) / 2 * std::sin(2 * t) + p.Ixy * std::cos(2 * t);
        EXPECT_NEAR(double(p.Imax) + p.Imin, double(p.Ix) + p.Iy, 1e-4) << c.what;
        EXPECT_NEAR(cross, 0, 1e-4) << c.what;
        EXPECT_GT(p.Imax, p.Imin) << c.what;
    }
}

// Shifted into negative coordinates, numbered clockwise, or with quads and
// a hidden leg beside it: only what must change changes.
TEST_F(SectionPropsTest, ShiftSenseAndSelection)
{
    L();
    const edit::SectionProps base = edit::ComputeSectionProps(st);
    const std::string listing = edit::SectionPropsListing(st);

    st.InitModelStore();
    L(-10, -7);
    const edit::SectionProps moved = edit::ComputeSectionProps(st);
    EXPECT_NEAR(moved.Xc, base.Xc - 10, 1e-5);
    EXPECT_NEAR(moved.Yc, base.Yc - 7, 1e-5);
    for (auto [a, b] : {std::pair{moved.A, base.A},
                        {moved.Ix, base.Ix},
                        {moved.Iy, base.Iy},
                        {moved.Iz, base.Iz},
                        {moved.Ixy, base.Ixy},
                        {moved.Zex, base.Zex},
                        {moved.Zey, base.Zey},
                        {moved.Zpx, base.Zpx},
                        {moved.Zpy, base.Zpy},
                        {moved.yt, base.yt},
                        {moved.xl, base.xl}}) {
        EXPECT_NEAR(a, b, 1e-4 * std::fabs(b) + 1e-5);
    }

    st.InitModelStore();
    L(0, 0, Cut::Cw);
    EXPECT_EQ(edit::SectionPropsListing(st), listing);

    // Quadrilaterals and line elements beside the triangles count for nothing.
    Rect(20, 20, 5, 5, 2, 2, Cut::Quad);
    const int a = Node(30, 30), b = Node(40, 40);
    const int line = ++st.ElementCount;
    st.ElemNode1[line] = std::int16_t(a);
    st.ElemNode2[line] = std::int16_t(b);
    st.ElemVisible[line] = 1;
    const edit::SectionProps mixed = edit::ComputeSectionProps(st);
    EXPECT_EQ(mixed.triangles, 14);
    EXPECT_FLOAT_EQ(mixed.Ix, base.Ix);

    // The leg hidden: the flange alone, 4 x 1.
    st.InitModelStore();
    L();
    for (int e = 9; e <= 14; ++e) {
        st.ElemVisible[e] = 0;
    }
    const edit::SectionProps flange = edit::ComputeSectionProps(st);
    EXPECT_NEAR(flange.A, 4, 1e-5);
    EXPECT_NEAR(flange.Ix, 4.0 / 12, 1e-5);
    EXPECT_NEAR(flange.Iy, 64.0 / 12, 1e-4);
    EXPECT_NE(edit::SectionPropsListing(st), listing);
}

TEST_F(SectionPropsTest, NoDisplayedTriangleSaysSo)
{
    Rect(0, 0, 2, 2, 2, 2, Cut::Quad);
    EXPECT_EQ(edit::SectionPropsListing(st), edit::kNoTrianglesText);
    st.InitModelStore();
    EXPECT_EQ(edit::SectionPropsListing(st), edit::kNoTrianglesText);
    L();
    for (int e = 1; e <= st.ElementCount; ++e) {
        st.ElemVisible[e] = 0;
    }
    const std::string text = edit::SectionPropsListing(st);
    EXPECT_EQ(text, edit::kNoTrianglesText);
    EXPECT_EQ(text.find("GTAB"), std::string::npos);
}

// The report of the L, laid out in full; its records read back give a
// geometric property with the listed values.
TEST_F(SectionPropsTest, ListingAndItsRecords)
{
    L();
    const edit::SectionProps p = edit::ComputeSectionProps(st);
    const std::string text = edit::SectionPropsListing(st);
    // Zpx: the scan stops just above the flange's upper triangles (y = 2/3),
    // flange 4 at 0.5 and leg 3 at 2.5: 4 (0.168) + 3 (1.832) = 6.168.
    const std::string expected =
        "Geometric Axis\r\n"
        "A=7.000E00 Ix=9.440E00  Iy=9.440E00 Iz=1.888E01 Ixy=-5.143E00\r"
        " Xc=1.357E00 Yc=1.357E00\r"
        " Zex=3.572E00 Zey=3.572E00\r"
        " Zpx=6.168E00 Zpy=6.168E00\r\n\n"
        "Principle Axis\r\n"
        "Imax=1.458E01  Imin=4.298E00  Angle=-45.000\r\n\n"
        "Model Geometric Axis Properties\r\n"
        "GTAB1,, 2,USD,14,B\r\n"
        "GTAB2,, 0, 0 , 7, 9.440476, 9.440476, 1E-8\r\n"
        "GTAB3,, 0, 0, 6.168,6.168\r\n"
        "GTAB4,, 2.642857, 2.642857, -1.357143, 2.642857\r\n"
        "GTAB5,, -1.357143, -1.357143, 2.642857, -1.357143";
    EXPECT_EQ(text, expected);

    model::ModelStore target(Room());
    target.InitModelStore();
    common::ScriptedPrompter prompter;
    model::MdlInterpreter in(target, prompter);
    std::size_t at = text.find("GTAB1");
    ASSERT_NE(at, std::string::npos);
    const std::string records = text.substr(at);
    std::size_t from = 0;
    while (from < records.size()) {
        std::size_t end = records.find("\r\n", from);
        if (end == std::string::npos) {
            end = records.size();
        }
        const std::string line = records.substr(from, end - from);
        EXPECT_TRUE(in.InterpretModelCommand(line)) << line;
        from = end + 2;
    }
    ASSERT_EQ(target.GeomCount, 1);
    EXPECT_EQ(target.GeomType[1], 2);
    EXPECT_EQ(target.GeomKind[1], "USD");
    EXPECT_EQ(target.GeomDesig[1], 14);
    EXPECT_EQ(target.GeomShape[1], 'B');
    EXPECT_FLOAT_EQ(target.GeomArea[1], p.A);
    EXPECT_FLOAT_EQ(target.GeomIz[1], p.Ix);
    EXPECT_FLOAT_EQ(target.GeomIy[1], p.Iy);
    EXPECT_NEAR(target.GeomJ[1], 1e-8, 1e-12);
    EXPECT_FLOAT_EQ(target.GeomStressModY[1], p.Zpx);
    EXPECT_FLOAT_EQ(target.GeomStressModZ[1], p.Zpy);
    const float ys[] = {p.yt, p.yb, p.yb, p.yt}, zs[] = {p.xr, p.xr, p.xl, p.xl};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_FLOAT_EQ(target.GeomStressPtY(k, 1), ys[k - 1]) << k;
        EXPECT_FLOAT_EQ(target.GeomStressPtZ(k, 1), zs[k - 1]) << k;
    }
}

}  // namespace
