// A temporary user folder with MODEL.NAM naming a model in it, and the
// per-user settings pointing there, for the graph program's tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "common/model_names.h"
#include "common/settings.h"

namespace graph_test {

// A report line with each number replaced by "#", and the numbers in order.
inline std::pair<std::string, std::vector<double>> Split(const std::string& text)
{
    static const std::regex number(R"(-?\d*\.?\d+(E[-+]?\d+)?)");
    std::vector<double> values;
    for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it) {
        values.push_back(std::stod(it->str()));
    }
    return {std::regex_replace(text, number, "#"), values};
}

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

    // Saves the model of a definition text as the main program saves it: its
    // batch interpretation ("Pelgrave I"), from a program folder of its own.
    // True when the model set was written.
    bool SaveModel(const std::string& definition)
    {
        const std::filesystem::path bin = root_ / "bin";
        std::filesystem::create_directories(bin);
        const std::filesystem::path pelgrave = std::filesystem::path(KESTRAV_PROGRAM_DIR) / "Pelgrave";
        std::error_code ec;
        std::filesystem::create_hard_link(pelgrave, bin / "Pelgrave", ec);
        if (ec) {
            std::filesystem::copy_file(pelgrave, bin / "Pelgrave", ec);
        }
        const std::string setup = "[Setup]\nFiles1=" + User().string() + "\nFiles2=" + bin.string() + "\n";
        Write(bin / "install.ini", setup);
        Write(config_ / "user.ini", setup);
        Write(User() / "frame.mdl", definition);
        Write(User() / "BATCH.NAM", ModelPath() + "\r\nframe\r\n" + User().string() + "\r\n");
        const std::string command = "cd '" + User().string() + "' && QT_QPA_PLATFORM=offscreen '" +
                                    (bin / "Pelgrave").string() + "' I >/dev/null 2>&1 </dev/null";
        return std::system(command.c_str()) == 0 && std::filesystem::exists(File(".XEC"));
    }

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
