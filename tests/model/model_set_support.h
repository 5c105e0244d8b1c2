// A model set written by the independent generator
// tests/model/fixtures/make_model_set.py into a fresh folder, a store to read
// it into, and the values the generator says the store must then hold.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/model/files/model_read.h"
#include "app/model/store/model_store.h"
#include "common/process.h"
#include "common/prompter.h"
#include "tests/common/temp_folder.h"

namespace testing_support {

inline constexpr const char* kSetName = "Rack1";

// Runs the generator into `folder`; extra arguments such as "--old-xel".
inline void MakeModelSet(const std::filesystem::path& folder, const std::vector<std::string>& extra = {})
{
    const std::string script = std::string(KESTRAV_SOURCE_DIR) + "/tests/model/fixtures/make_model_set.py";
    std::vector<std::string> args = {"python3", script, folder.string(), kSetName};
    args.insert(args.end(), extra.begin(), extra.end());
    common::ChildProcess child = common::ChildProcess::Start("/usr/bin/env", args);
    ASSERT_EQ(child.Wait(), 0) << "the model set generator failed";
}

// key -> value text, from <model>.expected (lines "key<TAB>value").
inline std::map<std::string, std::string> ReadExpected(const std::filesystem::path& file)
{
    std::map<std::string, std::string> out;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos) {
            out[line.substr(0, tab)] = line.substr(tab + 1);
        }
    }
    return out;
}

inline std::string ReadBytes(const std::filesystem::path& p)
{
    return TempFolder::Read(p);
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Capacities well above the generated set (5 elements, 8 nodes, 2 couples,
// 2 geometric codes).
inline model::Capacities SetCapacities()
{
    model::Capacities c;
    c.MaxElems = 40;
    c.MaxNodes = 30;
    c.MaxProps = 10;
    c.MaxCouples = 10;
    c.MaxNamedSets = 9;
    return c;
}

class ModelSetTest : public ::testing::Test {
protected:
    ModelSetTest() : store(SetCapacities())
    {
        store.InitModelStore();
        store.ModelPath = (folder / kSetName).string();
        store.ModelName = kSetName;
        store.ModelDir = folder.Path().string();
    }

    std::filesystem::path File(const std::string& ext) const
    {
        return folder / (std::string(kSetName) + ext);
    }

    model::ReadModelResult Read() { return model::ReadModel(store, model::kLockQuiet, prompter); }

    TempFolder folder;
    model::ModelStore store;
    common::ScriptedPrompter prompter;
};

}  // namespace testing_support
