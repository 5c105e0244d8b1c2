// A stand-in for every program of the solution chain. Copied under the name
// of the program it stands for, it appends one line to chain.log in its
// working folder: its name, its arguments joined by "|", its working folder
// and its start and end on the monotonic clock (nanoseconds). It writes two
// console lines and then the lines of <name>.say when that file exists,
// waits for <name>.sleep milliseconds when that file exists and ends with
// the status that <name>.status holds (0 without one).
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

long long Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int NumberIn(const std::string& file, int otherwise)
{
    std::ifstream in(file);
    int n = otherwise;
    if (in >> n) {
        return n;
    }
    return otherwise;
}

}  // namespace

int main(int argc, char** argv)
{
    const long long start = Now();
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    std::cout << name << " console line 1" << std::endl;
    std::cerr << name << " console line 2" << std::endl;
    {
        std::ifstream say(name + ".say");
        for (std::string line; std::getline(say, line);) {
            std::cout << line << std::endl;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(NumberIn(name + ".sleep", 0)));
    std::string args;
    for (int i = 1; i < argc; ++i) {
        args += (i > 1 ? "|" : "") + std::string(argv[i]);
    }
    std::ofstream("chain.log", std::ios::app)
        << name << " " << args << " " << std::filesystem::current_path().string() << " " << start << " "
        << Now() << "\n";
    return NumberIn(name + ".status", 0);
}
