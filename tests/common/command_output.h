// What a shell command writes on its standard output, for the tests that
// read a document back with the command-line tools of its format.
#pragma once

#include <cstdio>
#include <string>

namespace testing_support {

// Empty when the command cannot be started.
inline std::string CommandOutput(const std::string& command)
{
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) {
        return out;
    }
    char buf[512];
    while (std::fgets(buf, sizeof buf, p) != nullptr) {
        out += buf;
    }
    ::pclose(p);
    return out;
}

}  // namespace testing_support
