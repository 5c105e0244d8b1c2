// Files of a dynamic run written byte by byte from their documented layouts,
// independently of the readers under test: the run's input file, the restart
// time, the element and couple history file and the node motion file.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/graph/graph_fixture.h"

namespace graph_test {

inline void PutI32(std::string& out, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int b = 0; b < 4; ++b) {
        out += static_cast<char>((u >> (8 * b)) & 0xFF);
    }
}

inline void PutF32(std::string& out, float v)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    PutI32(out, static_cast<std::int32_t>(u));
}

// The run's input file: 47 fields, one a line; field 4 N, 5 dt, 23 the
// restart flag, 47 the output interval K; the others texts or zeros.
inline std::string UnlText(int n, double dt, int restart, int k)
{
    std::string t;
    for (int f = 1; f <= 47; ++f) {
        if (f <= 3) {
            t += "Dynamic run field " + std::to_string(f);
        } else if (f == 4) {
            t += std::to_string(n);
        } else if (f == 5) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.17g", dt);
            t += buf;
        } else if (f == 23) {
            t += std::to_string(restart);
        } else if (f == 47) {
            t += std::to_string(k);
        } else {
            t += "0";
        }
        t += "\r\n";
    }
    return t;
}

// Element and couple history: for each step 1..steps, the records of items
// 1..items, value j (1..18) of item k at step m from the function.
inline std::string ElementHistoryBytes(int items, int steps, const std::function<float(int, int, int)>& value)
{
    std::string out;
    for (int m = 1; m <= steps; ++m) {
        for (int k = 1; k <= items; ++k) {
            for (int j = 1; j <= 18; ++j) {
                PutF32(out, value(k, j, m));
            }
        }
    }
    return out;
}

// Node motions: a header holding P (padded to 76 bytes), then per step the
// P records of the nodes the function lists (padded with label 0 records),
// each a label and 18 values c = 0..17 (6 displacements, 6 velocities,
// 6 accelerations).
inline std::string MotionHistoryBytes(int p, int steps,
                                      const std::function<std::vector<int>(int)>& nodesOfStep,
                                      const std::function<float(int, int, int)>& value)
{
    std::string out;
    PutI32(out, p);
    out.append(72, '\0');
    for (int m = 1; m <= steps; ++m) {
        std::vector<int> nodes = nodesOfStep(m);
        nodes.resize(static_cast<std::size_t>(p), 0);
        for (int node : nodes) {
            PutI32(out, node);
            for (int c = 0; c < 18; ++c) {
                PutF32(out, node == 0 ? 0.0f : value(node, c, m));
            }
        }
    }
    return out;
}

// Six line elements along X with tubes (code 1, and code 7 at the end 2 of
// the tapered element 4), an I-like section with four stress points (code 2),
// a rod of no wall (code 8, end 2 of element 6), a pipe parameter record with
// its factors at end 2 (element 3), and a material whose yield stress is 0
// (material 2, element 5).
inline const char* kBeamModel = R"(REFORMAT
NAME,frame
TITLE,Beam stresses of a dynamic run
UNIT,S.I. (m_kg_N_s)
N,1,0,0,0
N,2,1,0,0
N,3,2,0,0
N,4,3,0,0
N,5,4,0,0
N,6,5,0,0
N,7,6,0,0
GTAB1,1,1,TUB,1,O, 0, 0
GTAB2,1,.2,.01,.006,3E-05,3E-05,6E-05
GTAB3,1,.003,.003,.0003,.0003,.0006
GTAB4,1,.1,0,0,.1
GTAB5,1,0,0,0,0,.0006
GTAB1,2,1,IBS,2,I, 0, 0
GTAB2,2,0,0,.004,5E-05,6E-06,1E-07
GTAB3,2,.002,.0015,.0004,.00008,.0001
GTAB4,2,.13,.05,-.13,-.05
GTAB5,2,.13,-.05,-.13,.05,.0002
GTAB1,7,1,TUB,7,O, 0, 0
GTAB2,7,.3,.02,.018,1.8E-04,1.8E-04,3.6E-04
GTAB3,7,.009,.009,.0012,.0012,.0024
GTAB4,7,.15,0,0,.15
GTAB5,7,0,0,0,0,.0024
GTAB1,8,1,ROD,8,O, 0, 0
GTAB2,8,.3,0,.07,4E-04,4E-04,8E-04
GTAB3,8,.05,.05,.0027,.0027,.0054
GTAB4,8,.15,0,0,.15
GTAB5,8,0,0,0,0,.0054
MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.5E+08,S250,4.3E+08
MTAB,2,2.0E+11,,.3,7850,1.2E-05,0,NONE,4.3E+08
E,1,1,2,0,0,1,1,0,0,0,1
E,2,2,3,0,0,2,1,0,0,0,1
E,3,3,4,0,0,1,1,0,0,0,1
E,4,4,5,0,0,1,1,0,0,-7,1
E,5,5,6,0,0,1,2,0,0,0,1
E,6,6,7,0,0,1,1,0,0,-8,1
PPARAM,3,2,2,1,2,3,0,0
END OF DATA
)";

}  // namespace graph_test
