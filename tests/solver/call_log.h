// The log of a recording routine table: each stand-in notes its name, and the
// test compares the names in order.
#pragma once

#include <string>

namespace call_log {

inline std::string& Calls()
{
    static std::string calls;
    return calls;
}

// Appends `what` to the log, one blank between names.
inline void Note(const std::string& what)
{
    std::string& c = Calls();
    c += c.empty() ? what : " " + what;
}

}  // namespace call_log
