// The element library frame: which routines an element receives, in which
// order, and the work of the frame around them (drilling and foundation
// springs, geometric stiffness, zero-diagonal guards), watched through a
// routine table that records its calls.
#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"
#include "solver/elements/element_frame.h"
#include "solver/elements/solver_stop.h"
#include "tests/solver/call_log.h"

namespace {

using namespace solver;

using call_log::Note;

// Recording stand-ins: each notes its name (with a mode where it has one);
// the membrane puts 5 and 3 on ESTIF(1, 1) and ESTIF(4, 4), and the area
// integral gives node j the share j.
ElementRoutines Recorder()
{
    ElementRoutines r;
    r.BEAM = [](ElementState&, int, const ElementRecord&, const ElementRecord&, std::int32_t, std::int32_t,
                std::int32_t, std::int32_t) { Note("BEAM"); };
    r.LINEL = [](ElementState&, int, const ElementRecord&, const ElementRecord&, std::int32_t, std::int32_t,
                 std::int32_t, std::int32_t) { Note("LINEL"); };
    r.LINEX = [](ElementState&, int, const ElementRecord&, const ElementRecord&, std::int32_t, std::int32_t) {
        Note("LINEX");
    };
    r.BENDST = [](ElementState&, int mode, int, const ElementRecord&, const ElementRecord&, CaseVector&) {
        Note("BENDST" + std::to_string(mode));
    };
    r.ELAXES = [](ElementState&, int, ElementCoords&, int, const ElementRecord&, int mode, std::int32_t) {
        Note("ELAXES" + std::to_string(mode));
    };
    r.MEMBQ = [](ElementState& s, int, int, ElementCoords&, int, const SurfaceProps&, int mode, double&) {
        Note("MEMBQ" + std::to_string(mode));
        s.ESTIF(1, 1) = 5;
        s.ESTIF(4, 4) = 3;
    };
    const ElementRoutines::MembraneFn membrane[] = {
        [](ElementState&, int, ElementCoords&, int, const SurfaceProps&, int mode, double&) {
            Note("QM6" + std::to_string(mode));
        },
        [](ElementState&, int, ElementCoords&, int, const SurfaceProps&, int mode, double&) {
            Note("MEMBQ3" + std::to_string(mode));
        },
        [](ElementState&, int, ElementCoords&, int, const SurfaceProps&, int mode, double&) {
            Note("MEMBT" + std::to_string(mode));
        },
        [](ElementState& s, int, ElementCoords&, int, const SurfaceProps&, int mode, double&) {
            Note("MEMBT2" + std::to_string(mode));
            for (int k = 1; k <= 3; ++k) {
                s.ESTIF(6 * k, 6 * k) = 7;  // its own theta-z terms
            }
        }};
    r.QM6 = membrane[0];
    r.MEMBQ3 = membrane[1];
    r.MEMBT = membrane[2];
    r.MEMBT2 = membrane[3];
    r.PLATEQ = [](ElementState&, int, ElementCoords&, int, const SurfaceProps&, double&) { Note("PLATEQ"); };
    r.PLATET = [](ElementState&, int, ElementCoords&, int, const SurfaceProps&, double&) { Note("PLATET"); };
    r.SHELLQ = [](ElementState&, ElementCoords&, const SurfaceProps&) { Note("SHELLQ"); };
    r.SHELLT = [](ElementState&, ElementCoords&, const SurfaceProps&, double&) { Note("SHELLT"); };
    r.SHELL52 = [](ElementState&, int mode, int, ElementCoords&, int, const SurfaceProps&, double&,
                   ElementStresses&) { Note("SHELL52-" + std::to_string(mode)); };
    r.CKQM = [](ElementState&, int, int, float, float) { Note("CKQM"); };
    r.HEXA = [](ElementState&, int, int, int, float, float) { Note("HEXA"); };
    r.TETRA = [](ElementState&, int, int, int, float, float) { Note("TETRA"); };
    r.AREAQ = [](ElementState&, int, ElementCoords&, int n, double,
                 std::array<double, kMaxElementNodes>& shares, double&) {
        Note("AREAQ");
        for (int j = 0; j < n; ++j) {
            shares[std::size_t(j)] = j + 1;
        }
    };
    r.AREAT = [](ElementState&, int, ElementCoords&, int n, double,
                 std::array<double, kMaxElementNodes>& shares, double&) {
        Note("AREAT");
        for (int j = 0; j < n; ++j) {
            shares[std::size_t(j)] = j + 1;
        }
    };
    r.ELDISP = [](ElementState&, int, int mode, ElementCoords&, int, const ElementRecord&) {
        Note("ELDISP" + std::to_string(mode));
    };
    const ElementRoutines::StressFn stress[] = {
        [](ElementState&, int, ElementCoords&, int, const SurfaceProps&, const ElementRecord&, int, double&,
           ElementStresses&) { Note("SIGQ1"); },
        [](ElementState&, int, ElementCoords&, int, const SurfaceProps&, const ElementRecord&, int, double&,
           ElementStresses&) { Note("SIGQ2"); },
        [](ElementState&, int, ElementCoords&, int, const SurfaceProps&, const ElementRecord&, int, double&,
           ElementStresses&) { Note("SIGTRI"); }};
    r.SIGQ1 = stress[0];
    r.SIGQ2 = stress[1];
    r.SIGTRI = stress[2];
    r.GEOSTQ = [](ElementState&, ElementStresses&, ElementCoords&, int) { Note("GEOSTQ"); };
    r.GEOSTT = [](ElementState&, ElementStresses&, ElementCoords&, int) { Note("GEOSTT"); };
    return r;
}

struct Case {
    int type;
    int nodes;
    int option;
    std::int32_t iter = 0;
    std::int32_t pdelta = 0;
    float support = 0;
    bool couple = false;
};

// Forms one element of the given kind in a model of 8-node elements with 6
// freedoms per node (NEVMAX 48) and returns the calls.
std::string Calls(const Case& c, ElementState& s)
{
    s = ElementState{};
    s.NELEM = 2;
    s.NE = 1;
    s.NDOF = 6;
    s.MAXNN = 8;
    s.NEVMAX = 48;
    s.ELORD.Resize(2, 2);
    s.ELORD(1, 2) = c.couple ? 2 : 1;
    ElementRecord xe1, xe2;
    xe1.SetSingle(40, c.support);
    xe2.SetInteger(0, std::int16_t(c.type));
    xe2.SetInteger(2, std::int16_t(c.nodes));
    xe2.SetInteger(20, std::int16_t(c.option));
    xe2.SetSingle(4, 0.1f);
    call_log::Calls().clear();
    FormElementStiffness(s, Recorder(), 1, xe1, xe2, c.iter, 0, c.pdelta);
    return call_log::Calls();
}

TEST(ElementFrame, RoutinesByTypeNodeCountAndOption)
{
    struct Row {
        Case c;
        const char* calls;
    };
    const Row rows[] = {
        {{1, 2, 0, 0, 0, 0, true}, "LINEX"},
        {{2, 2, 0}, "BENDST2"},
        {{3, 2, 0}, "BENDST2"},
        {{1, 2, 0}, "BEAM"},
        {{0, 2, 0}, "LINEL"},
        {{15, 2, 0}, "LINEL"},
        {{50, 4, 0}, "ELAXES1 QM60 SHELLQ ELAXES2"},
        {{53, 4, 3}, "ELAXES1 MEMBQ30 SHELLQ ELAXES2"},
        {{50, 4, 2}, "ELAXES1 MEMBQ0 SHELLQ ELAXES2"},
        {{50, 3, 2}, "ELAXES1 MEMBT0 SHELLT ELAXES2"},
        {{50, 3, 3}, "ELAXES1 MEMBT20 SHELLT ELAXES2"},
        {{50, 8, 1}, "ELAXES1 MEMBQ0 PLATEQ ELAXES2"},
        {{50, 6, 4}, "ELAXES1 MEMBT0 PLATET ELAXES2"},
        {{52, 4, 1}, "ELAXES1 MEMBQ0 SHELL52-1 ELAXES2"},
        {{51, 4, 0}, "ELAXES1 QM60 PLATEQ ELAXES2"},
        {{51, 3, 3}, "ELAXES1 MEMBT20 PLATET ELAXES2"},
        {{51, 6, 3}, "ELAXES1 MEMBT0 PLATET ELAXES2"},
        {{60, 4, 3}, "ELAXES1 MEMBQ30 ELAXES2"},
        {{60, 6, 0}, "ELAXES1 MEMBT0 ELAXES2"},
        {{30, 4, 0}, "QM61"},
        {{30, 4, 2}, "MEMBQ1"},
        {{40, 8, 0}, "MEMBQ2"},
        {{40, 6, 0}, "MEMBT2"},
        {{70, 8, 0}, "CKQM"},
        {{70, 8, 2}, "HEXA"},
        {{71, 4, 0}, "TETRA"},
        {{55, 4, 0}, ""},
        {{35, 3, 0}, ""},
        // Geometric stiffness from the second pass of a P-delta run.
        {{50, 4, 0, 2, 1}, "ELAXES1 QM60 SHELLQ ELDISP0 SIGQ2 GEOSTQ ELAXES2"},
        {{53, 3, 1, 2, 1}, "ELAXES1 MEMBT0 SHELLT ELDISP0 SIGTRI GEOSTT ELAXES2"},
        {{52, 4, 2, 3, 1}, "ELAXES1 MEMBQ0 SHELL52-1 ELDISP0 SIGQ1 GEOSTQ ELAXES2"},
        {{50, 4, 0, 1, 1}, "ELAXES1 QM60 SHELLQ ELAXES2"},
        {{51, 4, 0, 2, 1}, "ELAXES1 QM60 PLATEQ ELAXES2"},
        // Foundation springs.
        {{50, 4, 1, 0, 0, -2.5f}, "ELAXES1 MEMBQ0 SHELLQ AREAQ ELAXES2"},
        {{51, 6, 1, 0, 0, 1}, "ELAXES1 MEMBT0 PLATET AREAT ELAXES2"},
        {{60, 4, 1, 0, 0, 1}, "ELAXES1 MEMBQ0 ELAXES2"},
    };
    ElementState s;
    for (const Row& row : rows) {
        EXPECT_EQ(Calls(row.c, s), row.calls)
            << "type " << row.c.type << " nodes " << row.c.nodes << " option " << row.c.option;
    }
}

TEST(ElementFrame, DrillingFoundationAndZeroDiagonalTerms)
{
    ElementState s;
    // Type 50, option not 3: 1e-5 x min(5, 3) on every theta-z diagonal.
    Calls({50, 8, 1}, s);
    for (int j = 1; j <= 8; ++j) {
        EXPECT_EQ(s.ESTIF(6 * j, 6 * j), 1e-5 * 3) << j;
    }
    // Type 51, option below 3: ESTIF(4, 4) / 10000; option 3: none.
    Calls({51, 8, 1}, s);
    EXPECT_EQ(s.ESTIF(12, 12), 3.0 / 10000);
    Calls({51, 8, 3}, s);
    EXPECT_EQ(s.ESTIF(12, 12), 0.0);
    // Foundation: node j's share on its normal translation.
    Calls({50, 4, 1, 0, 0, 7}, s);
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(s.ESTIF(6 * (j - 1) + 3, 6 * (j - 1) + 3), double(j)) << j;
    }
    EXPECT_EQ(s.ESTIF(27, 27), 0.0);
    // Membranes, plane and solid elements: empty diagonals get 1e-15.
    for (int type : {60, 30, 70}) {
        Calls({type, 8, 1}, s);
        EXPECT_EQ(s.ESTIF(1, 1), type == 70 ? 1e-15 : 5.0) << type;
        EXPECT_EQ(s.ESTIF(2, 2), 1e-15) << type;
        EXPECT_EQ(s.ESTIF(48, 48), 1e-15) << type;
    }
    // Shells keep theirs.
    Calls({53, 4, 3}, s);
    EXPECT_EQ(s.ESTIF(2, 2), 0.0);
    // A drilling triangle of option 4 keeps the theta-z terms of MEMBT2: no
    // spring is set over them.
    EXPECT_EQ(Calls({50, 3, 4}, s), "ELAXES1 MEMBT20 SHELLT ELAXES2");
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(s.ESTIF(6 * k, 6 * k), 7.0) << k;
    }
    Calls({50, 3, 2}, s);
    EXPECT_EQ(s.ESTIF(6, 6), 0.0);  // 1e-5 x min(ESTIF(1, 1), ESTIF(4, 4)), both 0 here
}

TEST(ElementFrame, NodeCountBeyondTheElementMatrixIsRefused)
{
    ElementState s;
    for (int nodes : {9, 0, -1}) {
        EXPECT_THROW(Calls({50, nodes, 1}, s), common::FormatError) << nodes;
    }
    EXPECT_THROW(Calls({71, 10, 0}, s), common::FormatError);
}

// A shell or plate without thickness, whose bending stiffness vanishes with
// t^3 and whose surface stresses divide by t^2, and a type-52 shell of other
// than four nodes, for which no routine forms anything, stop the run with a
// report naming the element before any routine runs.
TEST(ElementFrame, ShellsWithoutThicknessAndType52OfOtherNodeCountsAreRefused)
{
    struct Refusal {
        int type, nodes;
        float thickness;
        const char* text;
    };
    const Refusal cases[] = {
        {50, 4, 0.0f, "Fatal Error Shell:Thickness not positive"},
        {51, 8, -0.1f, "Fatal Error Shell:Thickness not positive"},
        {53, 3, 0.0f, "Fatal Error Shell:Thickness not positive"},
        {52, 8, 0.1f, "Fatal Error SHELL52:Node Count"},
        {52, 3, 0.1f, "Fatal Error SHELL52:Node Count"},
    };
    for (const Refusal& c : cases) {
        ElementState s;
        s.NELEM = s.NE = 1;
        s.MAXNN = 8;
        s.NEVMAX = 48;
        s.ELORD.Resize(1, 2);
        s.ELORD(1, 2) = 1;
        s.ELEMNO = 7;
        ElementRecord xe1, xe2;
        xe2.SetInteger(0, std::int16_t(c.type));
        xe2.SetInteger(2, std::int16_t(c.nodes));
        xe2.SetSingle(4, c.thickness);
        xe2.SetSingle(8, 2e5f);
        xe2.SetSingle(12, 0.3f);
        call_log::Calls().clear();
        try {
            FormElementStiffness(s, Recorder(), 1, xe1, xe2, 0, 0, 0);
            ADD_FAILURE() << c.type << " formed";
        } catch (const SolverStop& stop) {
            ASSERT_FALSE(stop.Lines().empty());
            EXPECT_NE(stop.Lines()[0].find("Elem"), std::string::npos);
            EXPECT_NE(stop.Lines()[0].find(" 7 "), std::string::npos) << stop.Lines()[0];
            EXPECT_NE(stop.Lines()[0].find(c.text), std::string::npos) << stop.Lines()[0];
        }
        EXPECT_EQ(call_log::Calls(), "");
    }
}

}  // namespace
