// The whole analysis chain as a user's run makes it, each program started as
// its own process: the definition text becomes a model set ("Pelgrave I"),
// a load-case text becomes a case of the model (written through the main
// program's batch merge "L", which also flags the case in use in .NSL), the
// preparation program prepares it ("Quenlap M<case>/0/<matrix option>/", the
// analysis dialog's command line) and the solver Brevost solves it.
//
// Every chain runs in a fresh temporary folder with its own program folder
// (the built programs linked in, beside an install.ini), user folder and
// per-user settings (KESTRAV_CONFIG_HOME), with no display and standard
// input from /dev/null.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/process.h"
#include "common/records.h"
#include "common/text.h"
#include "tests/common/temp_folder.h"
#include "tests/solver/result_file_reader.h"

namespace chain_testing {

namespace fs = std::filesystem;

struct ProgramOutput {
    int status = -1;
    std::string out;
    std::string err;
};

// Sets (or, with nullopt, removes) an environment variable for the life of
// the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Points this process's standard input at /dev/null and its output and error
// at files for the life of the object, so that a started program inherits
// them; everything is put back afterwards.
class ScopedStdio {
public:
    ScopedStdio(const fs::path& out, const fs::path& err)
    {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        Redirect(0, "/dev/null", O_RDONLY);
        Redirect(1, out, O_WRONLY | O_CREAT | O_TRUNC);
        Redirect(2, err, O_WRONLY | O_CREAT | O_TRUNC);
    }
    ~ScopedStdio()
    {
        std::fflush(nullptr);
        for (int i = 2; i >= 0; --i) {
            if (saved_[i] >= 0) {
                ::dup2(saved_[i], i);
                ::close(saved_[i]);
            }
        }
    }
    ScopedStdio(const ScopedStdio&) = delete;
    ScopedStdio& operator=(const ScopedStdio&) = delete;

private:
    void Redirect(int fd, const fs::path& path, int flags)
    {
        saved_[fd] = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        const int f = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
        if (f >= 0) {
            ::dup2(f, fd);
            ::close(f);
        }
    }
    int saved_[3] = {-1, -1, -1};
};

class Chain {
public:
    explicit Chain(std::string name) : name_(std::move(name))
    {
        fs::create_directories(Program());
        fs::create_directories(User());
        fs::create_directories(Config());
        for (const char* p : {"Pelgrave", "Quenlap", "Brevost"}) {
            const fs::path built = fs::path(KESTRAV_PROGRAM_DIR) / p;
            std::error_code ec;
            fs::create_hard_link(built, Program() / p, ec);
            if (ec) {
                fs::copy_file(built, Program() / p, ec);
            }
        }
        const std::string setup =
            "[Setup]\nFiles1=" + User().string() + "\nFiles2=" + Program().string() + "\n";
        std::ofstream(Program() / "install.ini") << setup;
        std::ofstream(Config() / "user.ini") << setup;
    }

    fs::path Program() const { return tmp_.Path() / "prog"; }
    fs::path User() const { return tmp_.Path() / "user"; }
    fs::path Config() const { return tmp_.Path() / "config"; }
    std::string ModelPath() const { return (User() / name_).string(); }
    fs::path ModelFile(const std::string& ext) const { return ModelPath() + ext; }

    // Runs one program of the chain in the user folder.
    ProgramOutput Run(const std::string& program, const std::vector<std::string>& args)
    {
        const fs::path out = tmp_.Path() / "stdout.txt";
        const fs::path err = tmp_.Path() / "stderr.txt";
        ProgramOutput r;
        {
            ScopedEnv config("KESTRAV_CONFIG_HOME", Config().string());
            ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
            ScopedEnv display("DISPLAY", std::nullopt);
            ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
            ScopedStdio stdio(out, err);
            try {
                common::ChildProcess child = common::ChildProcess::Start(Program() / program, args, User());
                r.status = child.Wait();
            } catch (const std::exception& e) {
                r.status = -1;
                r.err = e.what();
            }
        }
        r.out = testing_support::TempFolder::Read(out);
        r.err += testing_support::TempFolder::Read(err);
        return r;
    }

    // The definition text as <model>.MDL, named in BATCH.NAM, through
    // "Pelgrave I" into the model set.
    ProgramOutput Define(const std::string& mdl) { return DefineModel(name_, mdl); }
    // Define for another model of the user folder, named `name`.
    ProgramOutput DefineModel(const std::string& name, const std::string& mdl)
    {
        WriteText(User() / (name + ".MDL"), mdl);
        WriteText(User() / "BATCH.NAM",
                  (User() / name).string() + "\r\n" + name + "\r\n" + User().string() + "\r\n\r\n\r\n\r\n");
        return Run("Pelgrave", {"I"});
    }

    // A load-case text as case n of the model: written as <model>.L<n>, then
    // merged into itself by the batch merge "L/<n>/<n>/<desc>/" through a
    // one-case combination file, which rewrites the case as the main program
    // writes it and flags it in use in the case index .NSL; the combination
    // file is removed again.
    ProgramOutput AddCase(int n, const std::string& text, const std::string& desc)
    {
        return AddCaseOf(name_, n, text, desc);
    }
    // AddCase for the model `name` of the user folder (DefineModel), which
    // BATCH.NAM names from then on.
    ProgramOutput AddCaseOf(const std::string& name, int n, const std::string& text, const std::string& desc)
    {
        const std::string model = (User() / name).string();
        const std::string c = std::to_string(n);
        WriteText(User() / "BATCH.NAM",
                  model + "\r\n" + name + "\r\n" + User().string() + "\r\n\r\n\r\n\r\n");
        WriteText(model + ".L" + c, text);
        WriteText(model + ".C" + c,
                  " 1 \r\n" + c + std::string(14 - c.size(), ' ') + "1 \r\n" + desc + "\r\n");
        ProgramOutput r = Run("Pelgrave", {"L/" + c + "/" + c + "/" + desc + "/"});
        fs::remove(model + ".C" + c);
        return r;
    }

    // "Quenlap M<cases>/0/<matrix option>/" as the analysis dialog starts it.
    ProgramOutput Prepare(const std::string& caseSpec, int matrixOption = 0)
    {
        return Run("Quenlap", {"M" + caseSpec + "/0/" + std::to_string(matrixOption) + "/"});
    }

    ProgramOutput Solve() { return Run("Brevost", {}); }

    // The editing driver modeledit run on the model with the script `lines`
    // (one command a line: "case open N", "interp LINE", "case save", ...),
    // as the main program's commands act without a window.
    ProgramOutput Edit(const std::string& lines)
    {
        const fs::path program = Program() / "modeledit";
        if (!fs::exists(program)) {
            std::error_code ec;
            fs::create_hard_link(fs::path(KESTRAV_PROGRAM_DIR) / "modeledit", program, ec);
            if (ec) {
                fs::copy_file(fs::path(KESTRAV_PROGRAM_DIR) / "modeledit", program);
            }
        }
        const fs::path script = User() / "edit.txt";
        WriteText(script, lines);
        return Run("modeledit", {ModelPath(), script.string()});
    }

    // The definition text and its load case 1 through the definition, the
    // batch merge and the preparation, each of which must succeed (a failure
    // is a test failure), then the solver, whose output is returned.
    // With `options`, the non-linear options <model>.UPT are written before
    // the preparation.
    ProgramOutput RunModel(const std::string& mdl, const std::string& loads, const std::string& options = {})
    {
        const ProgramOutput defined = Define(mdl);
        EXPECT_EQ(defined.status, 0) << defined.err;
        const ProgramOutput added = AddCase(1, loads, "Verification load");
        EXPECT_EQ(added.status, 0) << added.err;
        if (!options.empty()) {
            WriteText(ModelFile(".UPT"), options);
        }
        const ProgramOutput prepared = Prepare("1");
        EXPECT_EQ(prepared.status, 0) << prepared.out << prepared.err;
        return Solve();
    }

    // The counts of .XSZ line 7: elements, couples, nodes, restraints.
    std::vector<std::int32_t> Counts() const
    {
        common::TextReader in(ModelFile(".XSZ"));
        std::string text;
        int line = 0;
        while (auto l = in.ReadLine()) {
            if (++line >= 7) {
                text += *l + "\n";
            }
        }
        return common::ListDirectedInput(text).ReadIntegers(4);
    }

    // The result file of a case; `shells` are the labels of shell elements,
    // whose stress groups hold twelve values.
    result_testing::ResultFile Result(const std::string& label, const std::set<int>& shells = {}) const
    {
        const std::vector<std::int32_t> c = Counts();
        return result_testing::ReadResultFile(ModelFile(".R" + label), c[2], c[0] + c[1], c[3], shells);
    }

    static void WriteText(const fs::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    std::string name_;
    testing_support::TempFolder tmp_;
};

// Lines joined with CR LF, as the definition and load-case texts are written.
inline std::string Text(std::initializer_list<const char*> lines)
{
    std::string s;
    for (const char* l : lines) {
        s += l;
        s += "\r\n";
    }
    return s;
}

// The cantilever of the chain tests: four beams along +X from node 1 (fixed)
// to node 5 at x = 4 m, E = 2E+11 N/m2 and Iz = 1E-05 m4, so EI = 2E+06 N m2
// for bending in the X-Y plane and EA = 2E+09 N.
inline std::string CantileverDefinition()
{
    return Text({"REFORMAT", "NAME,cantilever", "TITLE,Cantilever of four beams", "UNIT,S.I. (m_kg_N_s)",
                 "N,1,0,0,0", "N,2,1,0,0", "N,3,2,0,0", "N,4,3,0,0", "N,5,4,0,0", "REST,1,1,1,1,1,1,1",
                 "GTAB1,1,1,USD,-1,I, 0, 0", "GTAB2,1,0,0,.01,1E-05,2E-05,3E-05",
                 "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08", "E,1,1,2,0,0,1,1,0,0,0,1",
                 "E,2,2,3", "E,3,3,4", "E,4,4,5", "END OF DATA"});
}

// The wave program's files of case n of the cantilever: one segment over
// each of its four members carrying -1000 N/m in Y, and the program's
// listing.
inline void WriteCantileverWaveFiles(Chain& chain, const std::string& n)
{
    std::vector<std::uint8_t> wave;
    common::RecordWriter w(wave);
    w.F32(4).I16(1);
    for (std::int16_t e = 1; e <= 4; ++e) {
        w.I16(e).F32(0).F32(0).F32(-1000).F32(0).F32(1).F32(0).F32(-1000).F32(0);
    }
    w.I16(5);
    Chain::WriteText(chain.ModelFile(".W" + n), std::string(wave.begin(), wave.end()));
    Chain::WriteText(chain.ModelFile(".2" + n), "listing of the wave program");
}

// Lines joined with CR LF, from a list built at run time.
inline std::string TextOf(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines) {
        s += l + "\r\n";
    }
    return s;
}

// A number for a definition or load-case text, to nine significant digits.
inline std::string Decimal(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// A load case file: LCASE, the records, END OF FILE.
inline std::string CaseText(int n, const std::vector<std::string>& records)
{
    std::vector<std::string> lines = {"LCASE," + std::to_string(n)};
    lines.insert(lines.end(), records.begin(), records.end());
    lines.push_back("END OF FILE");
    return TextOf(lines);
}

// A combination file of (case, factor) terms.
inline std::string CombinationText(const std::vector<std::pair<int, double>>& terms)
{
    std::string t = " " + std::to_string(terms.size()) + " \r\n";
    for (const auto& [c, f] : terms) {
        const std::string n = std::to_string(c);
        t += n + std::string(14 - n.size(), ' ') + Decimal(f) + " \r\n";
    }
    return t + "Combination\r\n";
}

inline std::string ReadSource(const std::string& relative)
{
    return testing_support::TempFolder::Read(fs::path(KESTRAV_SOURCE_DIR) / relative);
}

// RunModel for a run that must succeed and reach the result stage: stops the
// test (call it through ASSERT_NO_FATAL_FAILURE) when a program fails; the
// solver's output goes to `solved` when given.
inline void Analyse(Chain& chain, const std::string& mdl, const std::string& loads,
                    const std::string& options = {}, ProgramOutput* solved = nullptr)
{
    const ProgramOutput run = chain.RunModel(mdl, loads, options);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find(" WRITING RESULTS FILES"), std::string::npos) << run.out;
    if (solved != nullptr) {
        *solved = run;
    }
}

}  // namespace chain_testing
