// Test models for the solver, written from the documented file layouts with
// the packing helpers of common/ only: the model header .XSZ, the nodes and
// restraints .XYZ, the connectivity .XEC, the element types .XEN, the element
// records .XE1 and .XE2, the processing order .XRE, the prepared load files
// .1<case>, .1F<case> and .#<case>, the run control ANAL.CNT, the run list
// .CR and the module-limits file, all in a fresh user folder.
//
// Element records follow the layouts: .XE1 of a line element holds its length,
// direction cosines (cx and cz stored as 0 below 0.0001), angle, offset code
// and offsets; .XE2 of a beam its type, section kind, EA, EIy, EIz and GJ; of
// a couple its type, ground flag and six spring constants; of a continuum
// element its type, node count, thickness, modulus, Poisson's ratio, option.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/records.h"
#include "solver/driver/case_loads.h"
#include "solver/driver/case_loop.h"
#include "solver/driver/frontal.h"
#include "solver/driver/model_input.h"
#include "solver/driver/solver_run.h"
#include "solver/driver/startup.h"
#include "tests/common/temp_folder.h"

namespace solver_testing {

namespace fs = std::filesystem;

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
using Bytes = std::vector<std::uint8_t>;

struct TestNode {
    float x = 0, y = 0, z = 0;
};

struct TestRestraint {
    std::int16_t node = 0;
    std::array<std::int16_t, 6> code{1, 1, 1, 1, 1, 1};
};

// A line element (type 1 beam unless said otherwise) or, with `couple`, a
// spring couple; couples are numbered after the elements whatever their place
// in the list.
struct TestLine {
    std::int16_t n1 = 0, n2 = 0, n3 = 0;
    float ea = 100, eiy = 30, eiz = 40, gj = 20;
    float angle = 0;
    std::int16_t type = 1;
    std::int16_t kind = 0;
    std::int16_t offsetCode = 0;
    std::array<float, 6> offsets{};
    std::int16_t resolved1 = 0, resolved2 = 0;
    std::int16_t geom = 1;  // -1: a rigid link, which slaves node n1 to n2
};

struct TestCouple {
    std::int16_t n1 = 0, n2 = 0, n3 = 0;
    std::int16_t type = 0;
    std::array<float, 6> k{};
};

struct TestContinuum {
    std::int16_t type = 0;
    std::vector<std::int16_t> nodes;
    float thickness = 0.1f, modulus = 1000, poisson = 0.3f;
    std::int16_t option = 1;
};

struct TestModel {
    std::vector<TestNode> nodes;
    std::vector<TestRestraint> restraints;
    std::vector<TestLine> lines;          // element labels 1..
    std::vector<TestContinuum> continua;  // labels after the line elements
    std::vector<TestCouple> couples;      // numbers after all elements
    std::vector<std::int32_t> order;      // .XRE: element processed at each position; empty: no file

    std::int32_t NE() const { return std::int32_t(lines.size() + continua.size()); }
    std::int32_t NC() const { return std::int32_t(couples.size()); }
};

struct TestLoad {
    float node = 0;
    std::array<float, 6> f{};
    float mass = 0;
};

struct TestPrescribed {
    float node = 0;
    std::array<float, 6> d{};
};

struct TestCase {
    std::array<float, 3> accel{};
    std::vector<TestLoad> loads;
    std::vector<TestPrescribed> prescribed;
    // Per element label 1..NE (missing ones zero): initial strain, thermal
    // strain, pressure difference, external pressure, pressure end force.
    std::vector<std::array<float, 5>> terms;
    // Per element label 1..NE (missing ones zero): loads at end 1, then end 2.
    std::vector<std::array<float, 12>> endLoads;
};

// A cantilever along +X on nodes at 0, 2 and 4 m, fixed at node 1, of two
// default beams (EIz = 40, so a tip load along -Y bends it in the X-Y plane).
inline TestModel Cantilever()
{
    TestModel m;
    m.nodes = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
    m.restraints = {{1}};
    for (auto [a, b] : {std::pair<std::int16_t, std::int16_t>{1, 2}, {2, 3}}) {
        TestLine l;
        l.n1 = a;
        l.n2 = b;
        m.lines.push_back(l);
    }
    return m;
}

inline Bytes Xe1Line(const TestModel& m, const TestLine& l)
{
    const TestNode& a = m.nodes.at(std::size_t(l.n1 - 1));
    const TestNode& b = m.nodes.at(std::size_t(l.n2 - 1));
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    float cx = dx / len, cy = dy / len, cz = dz / len;
    if (std::fabs(cx) < 0.0001f) {
        cx = 0;
    }
    if (std::fabs(cz) < 0.0001f) {
        cz = 0;
    }
    Bytes r;
    common::RecordWriter w(r);
    w.F32(len).F32(cx).F32(cy).F32(cz).F32(l.angle).I16(0).I16(l.offsetCode);
    for (float d : l.offsets) {
        w.F32(d);
    }
    return r;
}

inline Bytes Xe2Line(const TestLine& l)
{
    Bytes r;
    common::RecordWriter w(r);
    w.I16(l.type).I16(l.kind).F32(l.ea).F32(l.eiy).F32(l.eiz).F32(l.gj).I16(0).I16(0).F32(0).F32(0);
    r.resize(48, 0);
    return r;
}

// The files of the model, in folder/<name>.*
inline void WriteModelFiles(const fs::path& folder, const std::string& name, const TestModel& m)
{
    const std::string base = (folder / name).string();
    const auto write = [&](const std::string& ext, const Bytes& b) {
        std::ofstream(base + ext, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    };
    const auto text = [&](const std::string& ext, const std::string& t) {
        std::ofstream(base + ext, std::ios::binary) << t;
    };
    const std::int32_t ne = m.NE();
    const std::int32_t nc = m.NC();

    std::ostringstream xsz;
    xsz << "V8\r\n"
        << name << "\r\nTitle\r\nSI\r\n01/02/2024\r\n10:11:12\r\n"
        << " " << ne << "  " << nc << "  " << m.nodes.size() << "  " << m.restraints.size() << " \r\n"
        << " 1  1  0 \r\n";
    text(".XSZ", xsz.str());

    Bytes xyz;
    common::RecordWriter wx(xyz);
    for (const TestNode& n : m.nodes) {
        wx.I16(1).F32(n.x).F32(n.y).F32(n.z);
    }
    for (const TestRestraint& r : m.restraints) {
        wx.I16(r.node);
        for (std::int16_t c : r.code) {
            wx.I16(c);
        }
    }
    write(".XYZ", xyz);

    Bytes xec, xen, xe1, xe2;
    common::RecordWriter wc(xec), wn(xen);
    for (const TestLine& l : m.lines) {
        wc.I16(l.n1).I16(l.n2).I16(l.n3).I16(l.resolved1).I16(l.resolved2).F32(l.angle);
        wc.I16(l.geom).I16(1).I16(0).I16(0).I16(0).I16(0).I16(l.type);
        wn.I16(l.type);
        const std::int16_t e1 = l.resolved1 != 0 ? l.resolved1 : l.n1;
        const std::int16_t e2 = l.resolved2 != 0 ? l.resolved2 : l.n2;
        TestLine ends = l;
        ends.n1 = e1;
        ends.n2 = e2;
        const Bytes r1 = Xe1Line(m, ends), r2 = Xe2Line(l);
        xe1.insert(xe1.end(), r1.begin(), r1.end());
        xe2.insert(xe2.end(), r2.begin(), r2.end());
    }
    for (const TestContinuum& c : m.continua) {
        wc.I16(c.nodes.at(0))
            .I16(c.nodes.at(1))
            .I16(c.nodes.size() > 2 ? c.nodes[2] : 0)
            .I16(0)
            .I16(0)
            .F32(0);
        wc.I16(1).I16(1).I16(0).I16(0).I16(0).I16(0).I16(0);
        wn.I16(c.type).I16(std::int16_t(c.nodes.size()));
        for (std::int16_t n : c.nodes) {
            wn.I16(n);
        }
        Bytes r1;
        common::RecordWriter w1(r1);
        w1.F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0);
        Bytes r2;
        common::RecordWriter w2(r2);
        w2.I16(c.type).I16(std::int16_t(c.nodes.size())).F32(c.thickness).F32(c.modulus).F32(c.poisson);
        w2.F32(0).I16(c.option);
        r2.resize(48, 0);
        xe1.insert(xe1.end(), r1.begin(), r1.end());
        xe2.insert(xe2.end(), r2.begin(), r2.end());
    }
    for (const TestCouple& c : m.couples) {
        wc.I16(c.n1).I16(c.n2).I16(c.n3).I16(0).I16(0).F32(0);
        wc.I16(1).I16(1).I16(0).I16(0).I16(0).I16(0).I16(c.type);
        Bytes r1(48, 0);
        Bytes r2;
        common::RecordWriter w2(r2);
        w2.I16(c.type).I16(c.n1 == c.n2 ? c.n1 : std::int16_t(0));
        for (float k : c.k) {
            w2.F32(k);
        }
        r2.resize(48, 0);
        xe1.insert(xe1.end(), r1.begin(), r1.end());
        xe2.insert(xe2.end(), r2.begin(), r2.end());
    }
    write(".XEC", xec);
    write(".XEN", xen);
    write(".XE1", xe1);
    write(".XE2", xe2);

    if (!m.order.empty()) {
        std::ostringstream xre;
        for (std::size_t j = 0; j < m.order.size(); ++j) {
            xre << " " << j + 1 << "  " << m.order[j] << "  " << j + 1 << " \r\n";
        }
        text(".XRE", xre.str());
    }
}

// The end nodes of element label e (1-based) as .1 section 1 gives them.
inline std::array<std::int16_t, 2> EndNodes(const TestModel& m, std::int32_t e)
{
    if (e <= std::int32_t(m.lines.size())) {
        const TestLine& l = m.lines[std::size_t(e - 1)];
        return {l.resolved1 != 0 ? l.resolved1 : l.n1, l.resolved2 != 0 ? l.resolved2 : l.n2};
    }
    const TestContinuum& c = m.continua.at(std::size_t(e - 1) - m.lines.size());
    return {c.nodes.at(0), c.nodes.at(1)};
}

inline Bytes PreparedLoadBytes(const TestModel& m, const TestCase& c)
{
    Bytes b;
    common::RecordWriter w(b);
    for (std::int32_t e = 1; e <= m.NE(); ++e) {
        const auto ends = EndNodes(m, e);
        std::array<float, 12> loads{};
        if (std::size_t(e) <= c.endLoads.size()) {
            loads = c.endLoads[std::size_t(e - 1)];
        }
        w.I16(std::int16_t(e)).I16(ends[0]);
        for (int k = 0; k < 6; ++k) {
            w.F32(loads[std::size_t(k)]);
        }
        w.I16(ends[1]);
        for (int k = 6; k < 12; ++k) {
            w.F32(loads[std::size_t(k)]);
        }
    }
    for (float a : c.accel) {
        w.F32(a);
    }
    w.F32(float(c.loads.size()));
    for (const TestLoad& l : c.loads) {
        w.F32(l.node);
        for (float f : l.f) {
            w.F32(f);
        }
        w.F32(l.mass);
    }
    w.F32(float(c.prescribed.size()));
    for (const TestPrescribed& p : c.prescribed) {
        w.F32(p.node);
        for (float d : p.d) {
            w.F32(d);
        }
    }
    for (std::int32_t e = 1; e <= m.NE(); ++e) {
        std::array<float, 5> t{};
        if (std::size_t(e) <= c.terms.size()) {
            t = c.terms[std::size_t(e - 1)];
        }
        for (float v : t) {
            w.F32(v);
        }
    }
    w.I16(0).I32(0).I32(0);
    return b;
}

// A user folder holding one model "FRAME" and its run files.
class SolverFolder {
public:
    fs::path User() const { return tmp_.Path(); }
    std::string ModelPath() const { return (tmp_.Path() / "FRAME").string(); }
    fs::path ModelFile(const std::string& ext) const { return ModelPath() + ext; }

    void WriteModel(const TestModel& m)
    {
        model_ = m;
        WriteModelFiles(tmp_.Path(), "FRAME", m);
    }
    void WriteCase(const std::string& label, const TestCase& c)
    {
        const Bytes b = PreparedLoadBytes(model_, c);
        std::ofstream(ModelPath() + ".1" + label, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        Bytes f;
        common::RecordWriter(f).I16(0).I16(0).F32(0);
        std::ofstream(ModelPath() + ".1F" + label, std::ios::binary)
            .write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
        std::ofstream(ModelPath() + ".#" + label, std::ios::binary)
            << " 0  0  0\r\n01/02/2024\r\n10:11:12\r\n";
    }
    // ANAL.CNT and the run list .CR naming the cases.
    void WriteRunControl(const std::vector<std::string>& cases, int incsol = 0, int facmode = 0)
    {
        std::ostringstream cnt;
        cnt << ModelPath() << "\r\n"
            << ModelPath() << ".CR\r\n " << incsol << " \r\n " << facmode << " \r\n 0 \r\n0\r\n";
        tmp_.Write("ANAL.CNT", cnt.str());
        std::ostringstream cr;
        cr << " " << cases.size() << " \r\n";
        for (const std::string& c : cases) {
            cr << c << std::string(14 - c.size(), ' ') << " 1 \r\n";
        }
        cr << "Temporary Run Comb\r\n";
        tmp_.Write("FRAME.CR", cr.str());
    }
    void WriteModuleLimits(int width) { tmp_.Write("Pellfront.INI", " " + std::to_string(width) + "\r\n"); }
    void WriteText(const std::string& name, const std::string& text) { tmp_.Write(name, text); }

private:
    testing_support::TempFolder tmp_;
    TestModel model_;
};

// A run of the solver's steps in this process, with the console captured.
struct InProcessRun {
    std::ostringstream out, err;
    std::istringstream in;
    solver::Console con{out, err, in, false};
    std::unique_ptr<solver::SolverRun> run = std::make_unique<solver::SolverRun>();

    // Start-up and model input from the folder's files.
    void Start(const SolverFolder& f)
    {
        solver::SolverEnvironment env;
        env.userFolder = f.User().string();
        if (solver::StartUp(*run, con, env) != solver::StartOutcome::Ready) {
            throw std::runtime_error("no case");
        }
        solver::ReadModel(*run, con);
    }
    // The case loads of the next case of the run list, then the frontal
    // solution with the given mode.
    solver::CaseSolution Solve(std::int32_t mode)
    {
        const std::string label = run->runList.NextCaseLabel();
        std::int32_t nloads = 0, npresc = 0;
        solver::RDLOAD(*run, nloads, npresc, label, con);
        return solver::SolveCase(*run, con, mode, 0);
    }
    // Start-up, model input and every case of the run list, as the program
    // runs them; returns whether the non-convergence warning was given.
    bool RunAll(const SolverFolder& f)
    {
        Start(f);
        return solver::RunCaseLoop(*run, con).NotConverged;
    }
};

}  // namespace solver_testing
