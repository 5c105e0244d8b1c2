// A temporary user folder with MODEL.NAM naming a model in it, and the
// per-user settings pointing there, for the graph program's tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "common/model_names.h"
#include "common/settings.h"

namespace graph_test {

class UserFolder {
public:
    explicit UserFolder(const std::string& name)
    {
        root_ = std::filesystem::temp_directory_path() /
                ("kestrav-graph-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "config");
        std::filesystem::create_directories(root_ / "user");
        config_ = root_ / "config";
        ::setenv("KESTRAV_CONFIG_HOME", config_.c_str(), 1);
        Write(config_ / "user.ini", "[Setup]\nFiles1=" + User().string() + "\n");
        common::WriteNameFile(User() / common::kModelNameFile, common::SplitModelPath(ModelPath()));
    }
    ~UserFolder() { std::filesystem::remove_all(root_); }

    std::filesystem::path User() const { return root_ / "user"; }
    std::filesystem::path Config() const { return config_; }
    std::string ModelPath() const { return (User() / "frame").string(); }
    std::string File(const std::string& ext) const { return ModelPath() + ext; }

    static void Write(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path root_;
    std::filesystem::path config_;
};

}  // namespace graph_test
