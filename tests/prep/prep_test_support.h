// A user folder and a copy of a model set (FRAME from fixtures/frame unless a
// test names another; written by fixtures/make_prep_model.py from the file
// layouts) for the preparation program's tests, with a fixed clock and a
// scripted prompter.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/prompter.h"
#include "prep/prep_main.h"
#include "tests/common/temp_folder.h"

namespace prep_testing {

namespace fs = std::filesystem;

// Little-endian bytes built by hand, for golden files.
class Bytes {
public:
    Bytes& I16(std::int16_t v) { return Raw(&v, 2); }
    Bytes& I32(std::int32_t v) { return Raw(&v, 4); }
    Bytes& F32(float v) { return Raw(&v, 4); }
    Bytes& Zeros(std::size_t n)
    {
        s_.append(n, '\0');
        return *this;
    }
    Bytes& Text(const std::string& t, std::size_t n)
    {
        std::string f = t.substr(0, n);
        f.resize(n, ' ');
        s_ += f;
        return *this;
    }
    const std::string& Str() const { return s_; }

private:
    Bytes& Raw(const void* p, std::size_t n)
    {
        s_.append(static_cast<const char*>(p), n);
        return *this;
    }
    std::string s_;
};

inline std::tm FixedTime()
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    return t;
}
inline constexpr const char* kFixedDate = "05/03/2024";
inline constexpr const char* kFixedTime = "14:07:09";

class PrepFixture : public ::testing::Test {
protected:
    // fixtureFolder: the folder under tests/prep/fixtures; modelName: the
    // name of its model set.
    explicit PrepFixture(std::string fixtureFolder = "frame", std::string modelName = "FRAME")
        : fixture_(std::move(fixtureFolder)), model_(std::move(modelName))
    {
    }

    void SetUp() override
    {
        fs::create_directories(User());
        fs::create_directories(Models());
        for (const auto& e :
             fs::directory_iterator(fs::path(KESTRAV_SOURCE_DIR) / "tests/prep/fixtures" / fixture_)) {
            fs::copy_file(e.path(), Models() / e.path().filename());
        }
        WriteNameFile("MODEL.NAM", ModelPath(), model_);
        WriteNameFile("BATCH.NAM", ModelPath(), model_);
        env.userFolder = User().string();
        env.programFolder = "";
        env.clock = FixedTime;
        env.prompter = &prompter;
    }

    fs::path User() const { return tmp.Path() / "user"; }
    fs::path Models() const { return tmp.Path() / "models"; }
    std::string ModelPath() const { return (Models() / model_).string(); }
    std::string ModelFile(const std::string& ext) const { return ModelPath() + ext; }

    void WriteNameFile(const std::string& name, const std::string& path, const std::string& model) const
    {
        tmp.Write("user/" + name, path + "\r\n" + model + "\r\n" + Models().string() + "\r\n\r\n\r\n\r\n");
    }
    // Writes a text file of the model (lines joined with CR LF).
    void WriteModelText(const std::string& ext, const std::vector<std::string>& lines) const
    {
        std::string t;
        for (const auto& l : lines) {
            t += l + "\r\n";
        }
        tmp.Write("models/" + model_ + ext, t);
    }
    static std::string Read(const fs::path& p) { return testing_support::TempFolder::Read(p); }
    std::string ReadModelFile(const std::string& ext) const { return Read(ModelFile(ext)); }
    bool ModelFileExists(const std::string& ext) const { return fs::exists(ModelFile(ext)); }
    std::string AnalCnt() const { return Read(User() / "ANAL.CNT"); }

    int Run(const std::string& commandLine) { return prep::PrepMain(commandLine, env); }

    std::string fixture_;
    std::string model_;
    testing_support::TempFolder tmp;
    common::ScriptedPrompter prompter;
    prep::PrepEnvironment env;
};

}  // namespace prep_testing
