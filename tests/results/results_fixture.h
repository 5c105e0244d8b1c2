// Result files of one case written by fixtures/make_results.py into a fresh
// folder, and the values it lists for them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/process.h"
#include "tests/common/temp_folder.h"

namespace results_testing {

namespace fs = std::filesystem;

// The values the generator lists for one case.
struct Expected {
    std::map<std::string, std::string> values;
    const std::string& Text(const std::string& key) const
    {
        static const std::string none = "<missing>";
        const auto it = values.find(key);
        return it == values.end() ? none : it->second;
    }
    float Real(const std::string& key) const { return std::stof(Text(key)); }
    long long Whole(const std::string& key) const { return std::stoll(Text(key)); }
    bool Has(const std::string& key) const { return values.count(key) != 0; }
};

// The files of several cases of model "m", written by one run of the
// generator (its start is slow on a busy machine): each case with its options.
class Generated {
public:
    // folder and name: where the files go (a fresh folder and "m" when empty).
    explicit Generated(const std::vector<std::pair<int, std::string>>& cases, fs::path folder = {},
                       std::string name = "m")
        : folder_(folder.empty() ? tmp.Path() : folder), name_(std::move(name))
    {
        std::string batch;
        for (const auto& [c, options] : cases) {
            batch += std::to_string(c) + " " + options + "\n";
        }
        std::ofstream(tmp / "batch.txt") << batch;
        const std::string script =
            std::string(KESTRAV_SOURCE_DIR) + "/tests/results/fixtures/make_results.py";
        status = common::ChildProcess::Start("/usr/bin/env", {"python3", script, folder_.string(), name_,
                                                              "--batch", (tmp / "batch.txt").string()})
                     .Wait();
        for (const auto& [c, options] : cases) {
            std::ifstream in(folder_ / (name_ + ".expected." + std::to_string(c)), std::ios::binary);
            std::string line;
            while (std::getline(in, line)) {
                const std::size_t tab = line.find('\t');
                if (tab != std::string::npos) {
                    expected[c].values[line.substr(0, tab)] = line.substr(tab + 1);
                }
            }
        }
    }
    std::string ModelPath() const { return (folder_ / name_).string(); }
    const Expected& Of(int c) const { return expected.at(c); }

    testing_support::TempFolder tmp;
    fs::path folder_;
    std::string name_;
    int status = -1;
    std::map<int, Expected> expected;
};

// One generator run per set of cases for the whole test program, for
// fixtures that several tests read; a test that changes the files puts them
// back (MovedAway).
inline Generated& Shared(const std::vector<std::pair<int, std::string>>& cases)
{
    static std::map<std::string, std::unique_ptr<Generated>> runs;
    std::string key;
    for (const auto& [c, options] : cases) {
        key += std::to_string(c) + " " + options + "\n";
    }
    std::unique_ptr<Generated>& run = runs[key];
    if (!run) {
        run = std::make_unique<Generated>(cases);
    }
    return *run;
}

// A file moved aside for the length of a scope.
class MovedAway {
public:
    explicit MovedAway(fs::path file) : file_(std::move(file)), aside_(file_.string() + ".aside")
    {
        fs::rename(file_, aside_);
    }
    MovedAway(const MovedAway&) = delete;
    MovedAway& operator=(const MovedAway&) = delete;
    ~MovedAway()
    {
        std::error_code ec;
        fs::rename(aside_, file_, ec);
    }

private:
    fs::path file_, aside_;
};

inline std::string Key(const char* name, int a)
{
    return std::string(name) + "[" + std::to_string(a) + "]";
}
inline std::string Key(const char* name, int a, int b)
{
    return std::string(name) + "[" + std::to_string(a) + "," + std::to_string(b) + "]";
}
inline std::string Key(const char* name, int a, int b, int c)
{
    return std::string(name) + "[" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) +
           "]";
}

}  // namespace results_testing
