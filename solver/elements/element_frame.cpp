#include "solver/elements/element_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/errors.h"
#include "common/text.h"
#include "solver/elements/continuum_kernels.h"
#include "solver/elements/element_routines.h"
#include "solver/recovery/stress_routines.h"

namespace solver {

namespace {

SurfaceProps PropsOf(const ElementRecord& xe2)
{
    return {xe2.Single(4), xe2.Single(8), xe2.Single(12)};
}

// The node count of a continuum element's .XE2 record must fit the element
// matrix of the run, or the routines would write past it.
void NeedNodeCount(const ElementState& s, int n)
{
    if (n < 1 || n > s.MAXNN) {
        throw common::FormatError(".XE2 record of element " + std::to_string(s.ELEMNO) + " gives " +
                                  std::to_string(n) + " nodes; the elements of this model have 1 to " +
                                  std::to_string(s.MAXNN));
    }
}

// The 4-node quadrilateral membranes: option 0 the incompatible-mode element,
// 3 the drilling element, any other the shear rule order of MEMBQ.
void QuadMembrane(ElementState& s, const ElementRoutines& r, int p, int option, ElementCoords& c, int n,
                  const SurfaceProps& props, int mode, double& scalar)
{
    if (option == 0) {
        r.QM6(s, p, c, n, props, mode, scalar);
    } else if (option == 3) {
        r.MEMBQ3(s, p, c, n, props, mode, scalar);
    } else {
        r.MEMBQ(s, p, option, c, n, props, mode, scalar);
    }
}

// Triangles of 3 nodes: options 3 and above the drilling triangle.
void TriangleMembrane(ElementState& s, const ElementRoutines& r, int p, int option, ElementCoords& c, int n,
                      const SurfaceProps& props, double& scalar)
{
    if (option < 3) {
        r.MEMBT(s, p, c, n, props, 0, scalar);
    } else {
        r.MEMBT2(s, p, c, n, props, 0, scalar);
    }
}

// Drilling springs on the rotations about the element normal, which the
// in-plane and bending routines leave empty: assigned, not added.
void DrillingSprings(ElementState& s, double d)
{
    for (int j = 1; j <= s.NEVMAX / 6; ++j) {
        s.ESTIF(6 * j, 6 * j) = d;
    }
}

// Shells, plates and membranes (type codes 50 to 53 and 60), worked in their
// own plane and turned to global axes at the end.
void ShellFamily(ElementState& s, const ElementRoutines& r, int p, int type, const ElementRecord& xe1,
                 const ElementRecord& xe2, std::int32_t ITER, std::int32_t PDELTA)
{
    const int n = xe2.Integer(2);
    const int option = xe2.Integer(20);
    const SurfaceProps props = PropsOf(xe2);
    NeedNodeCount(s, n);
    ElementCoords& c = s.ELCOORD;
    double scalar = 0.0;

    if (type >= 50 && type <= 53 && !(props.Thickness > 0.0f)) {
        // The bending stiffness vanishes with t^3 and the surface stresses
        // divide by t^2.
        ElementFatal(s, common::ListDirectedOutput()
                            .Text(" Fatal Error Shell:Thickness not positive")
                            .Real(props.Thickness)
                            .Str()
                            .substr(1));
    }
    if (type >= 50 && type <= 53 && n == 4 && s.ELNODE.Rows() >= p && s.ELNODE.Cols() >= 4) {
        // The four-node bending forms need four distinct corners; a shell or
        // plate that repeats one is a triangle and is refused naming it.
        for (int a = 1; a <= 4; ++a) {
            for (int b = a + 1; b <= 4; ++b) {
                if (std::abs(s.ELNODE(p, a)) == std::abs(s.ELNODE(p, b))) {
                    ElementFatal(s,
                                 " Fatal Error Shell:Node " + std::to_string(std::abs(s.ELNODE(p, a))) +
                                     " repeated (a 4-node shell or plate that repeats a node is a triangle: "
                                     "give it as a 3-node element)");
                }
            }
        }
    }
    if (type == 52 && n != 4) {
        ElementFatal(s, common::ListDirectedOutput()
                            .Text(" Fatal Error SHELL52:Node Count")
                            .Integer(n)
                            .Text(" (the type-52 shell has 4 nodes)")
                            .Str()
                            .substr(1));
    }
    r.ELAXES(s, p, c, n, xe1, 1, s.NEVMAX);
    switch (type) {
        case 50:
        case 53:
            if (n == 8) {
                r.MEMBQ(s, p, option, c, n, props, 0, scalar);
                r.PLATEQ(s, p, c, n, props, scalar);
            } else if (n == 4) {
                QuadMembrane(s, r, p, option, c, n, props, 0, scalar);
                r.SHELLQ(s, c, props);
            } else if (n == 3) {
                TriangleMembrane(s, r, p, option, c, n, props, scalar);
                r.SHELLT(s, c, props, scalar);
            } else if (n == 6) {
                r.MEMBT(s, p, c, n, props, 0, scalar);
                r.PLATET(s, p, c, n, props, scalar);
            }
            break;
        case 52:
            if (n == 4) {
                QuadMembrane(s, r, p, option, c, n, props, 0, scalar);
                r.SHELL52(s, 1, p, c, n, props, scalar, s.ELSTRS);
            }
            break;
        case 51:
            if (n == 8) {
                r.MEMBQ(s, p, option, c, n, props, 0, scalar);
                r.PLATEQ(s, p, c, n, props, scalar);
            } else if (n == 4) {
                QuadMembrane(s, r, p, option, c, n, props, 0, scalar);
                r.PLATEQ(s, p, c, n, props, scalar);
            } else if (n == 3) {
                TriangleMembrane(s, r, p, option, c, n, props, scalar);
                r.PLATET(s, p, c, n, props, scalar);
            } else if (n == 6) {
                // The drilling triangle takes only the first three columns of
                // the co-ordinates, a corner, a mid-side node and a corner of
                // one straight side, and would meet a zero Jacobian: every
                // 6-node plate is given the isoparametric triangle.
                r.MEMBT(s, p, c, n, props, 0, scalar);
                r.PLATET(s, p, c, n, props, scalar);
            }
            break;
        case 60:
            if (n == 8) {
                r.MEMBQ(s, p, option, c, n, props, 0, scalar);
            } else if (n == 4) {
                QuadMembrane(s, r, p, option, c, n, props, 0, scalar);
            } else if (n == 3) {
                TriangleMembrane(s, r, p, option, c, n, props, scalar);
            } else if (n == 6) {
                r.MEMBT(s, p, c, n, props, 0, scalar);
            }
            break;
        default:
            break;
    }

    // The drilling elements (the quadrilateral of option 3, the triangle of
    // option 3 and above) form their own theta-z terms, which a spring set
    // over their diagonal would leave indefinite.
    const bool drilling = (n == 4 && option == 3) || (n == 3 && option >= 3);
    if ((type == 50 || type == 52 || type == 53) && option != 3 && !drilling) {
        DrillingSprings(s, 1e-5 * std::min(s.ESTIF(1, 1), s.ESTIF(4, 4)));
    } else if (type == 51 && option < 3) {
        DrillingSprings(s, s.ESTIF(4, 4) / 10000.0);
    }

    if (FormsGeometricStiffness(type, n) && ITER > 1 && PDELTA == 1 && !s.ElasticOnly) {
        r.ELDISP(s, p, 0, c, n, xe1);
        if (n == 4) {
            (option == 0 ? r.SIGQ2 : r.SIGQ1)(s, p, c, n, props, xe1, 0, scalar, s.ELSTRS);
            r.GEOSTQ(s, s.ELSTRS, c, 1);
        } else {
            r.SIGTRI(s, p, c, n, props, xe1, 0, scalar, s.ELSTRS);
            r.GEOSTT(s, s.ELSTRS, c, 1);
        }
    }

    const float support = xe1.Single(40);
    if (type >= 50 && type <= 53 && support != 0.0f) {
        double area = 0.0;
        (n == 3 || n == 6 ? r.AREAT : r.AREAQ)(s, p, c, n, std::fabs(double(support)), s.AREASHR, area);
        for (int j = 1; j <= n; ++j) {
            s.ESTIF(6 * (j - 1) + 3, 6 * (j - 1) + 3) += s.AREASHR[std::size_t(j - 1)];
        }
    }

    r.ELAXES(s, p, c, n, xe1, 2, s.NEVMAX);
    if (type == 60) {
        ZeroDiagonalFill(s);
    }
}

// Plane (type 30) and axisymmetric (type 40) elements on the nodes' global X
// and Y, which the routines take themselves.
void PlaneFamily(ElementState& s, const ElementRoutines& r, int p, int type, const ElementRecord& xe2)
{
    const int n = xe2.Integer(2);
    const int option = xe2.Integer(20);
    const SurfaceProps props = PropsOf(xe2);
    NeedNodeCount(s, n);
    const int mode = type == 30 ? 1 : 2;
    double scalar = 0.0;
    ElementCoords& c = s.ELCOORD;
    if (n == 8) {
        r.MEMBQ(s, p, option, c, n, props, mode, scalar);
    } else if (n == 4) {
        if (option == 0) {
            r.QM6(s, p, c, n, props, mode, scalar);
        } else {
            r.MEMBQ(s, p, option, c, n, props, mode, scalar);
        }
    } else if (n == 3 || n == 6) {
        r.MEMBT(s, p, c, n, props, mode, scalar);
    }
    ZeroDiagonalFill(s);
}

}  // namespace

bool FormsGeometricStiffness(int type, int nodes)
{
    if (type < 30) {
        return type != 2 && type != 3;
    }
    return ((type == 50 || type == 53) && (nodes == 3 || nodes == 4)) || (type == 52 && nodes == 4);
}

void SoftSpringDiagonals(ElementState& s, int n)
{
    if (s.SOFTSP == 0) {
        return;
    }
    for (int i = 1; i <= n; ++i) {
        if (s.ESTIF(i, i) == 0.0) {
            s.ESTIF(i, i) = double(1e-10f);
        }
    }
}

void ZeroDiagonalFill(ElementState& s)
{
    for (int i = 1; i <= s.NEVMAX; ++i) {
        if (s.ESTIF(i, i) == 0.0) {
            s.ESTIF(i, i) = 1e-15;
        }
    }
}

void FormElementStiffness(ElementState& s, const ElementRoutines& r, int p, const ElementRecord& xe1,
                          const ElementRecord& xe2, std::int32_t ITER, std::int32_t TCONLY,
                          std::int32_t PDELTA)
{
    if (s.ELORD(p, 2) > s.NE) {
        r.LINEX(s, p, xe1, xe2, ITER, TCONLY);
        return;
    }
    const int type = xe2.Integer(0);
    if (type < 30) {
        if (type == 2 || type == 3) {
            CaseVector work;
            r.BENDST(s, 2, p, xe1, xe2, work);
        } else if (type == 1) {
            r.BEAM(s, p, xe1, xe2, ITER, TCONLY, PDELTA, 0);
        } else {
            r.LINEL(s, p, xe1, xe2, ITER, TCONLY, PDELTA, 0);
        }
        return;
    }
    switch (type) {
        case 50:
        case 51:
        case 52:
        case 53:
        case 60:
            ShellFamily(s, r, p, type, xe1, xe2, ITER, PDELTA);
            break;
        case 30:
        case 40:
            PlaneFamily(s, r, p, type, xe2);
            break;
        case 70: {
            const int n = xe2.Integer(2);
            const int option = xe2.Integer(20);
            NeedNodeCount(s, n);
            if (option == 0) {
                r.CKQM(s, p, n, xe2.Single(8), xe2.Single(12));
            } else {
                r.HEXA(s, p, option, n, xe2.Single(8), xe2.Single(12));
            }
            ZeroDiagonalFill(s);
            break;
        }
        case 71: {
            const int n = xe2.Integer(2);
            NeedNodeCount(s, n);
            r.TETRA(s, p, xe2.Integer(20), n, xe2.Single(8), xe2.Single(12));
            ZeroDiagonalFill(s);
            break;
        }
        default:
            break;  // a type the library does not know: no stiffness
    }
}

const ElementRoutines& StandardRoutines()
{
    static const ElementRoutines routines = [] {
        ElementRoutines r;
        r.BEAM = BEAM;
        r.LINEL = LINEL;
        r.LINEX = LINEX;
        r.BENDST = BENDST;
        r.ELAXES = ELAXES;
        r.MEMBQ = MEMBQ;
        r.QM6 = QM6;
        r.MEMBQ3 = MEMBQ3;
        r.MEMBT = MEMBT;
        r.MEMBT2 = MEMBT2;
        r.PLATEQ = PLATEQ;
        r.PLATET = PLATET;
        r.SHELLQ = SHELLQ;
        r.SHELLT = SHELLT;
        r.SHELL52 = SHELL52;
        r.CKQM = CKQM;
        r.HEXA = HEXA;
        r.TETRA = TETRA;
        r.AREAQ = AREAQ;
        r.AREAT = AREAT;
        r.ELDISP = ELDISP;
        r.SIGQ1 = SIGQ1;
        r.SIGQ2 = SIGQ2;
        r.SIGTRI = SIGTRI;
        r.GEOSTQ = GEOSTQ;
        r.GEOSTT = GEOSTT;
        return r;
    }();
    return routines;
}

}  // namespace solver
