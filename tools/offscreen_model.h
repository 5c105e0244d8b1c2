// What the offscreen picture programs share: their number arguments, and
// what they do around the model they draw (refuse a model that is open in the
// main program, leave no offset scratch file behind that was not there before).
#pragma once

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "common/files.h"
#include "common/model_names.h"

namespace dumptools {

// A whole number lo..hi written alone in text.
inline bool ParseInt(std::string_view text, int lo, int hi, int& out)
{
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) {
        return false;
    }
    out = v;
    return true;
}

// True, after telling the user, when the model's lock file exists.
inline bool ModelLocked(const std::string& program, const std::string& modelPath)
{
    if (!common::FileExistsNoCase(common::ModelFile(modelPath, ".~US"))) {
        return false;
    }
    std::cerr << program << ": " << modelPath
              << " is locked (its .~US file exists): it may be open in Kestrav. Close it there, or delete "
                 "the lock file if no session has it open.\n";
    return true;
}

// Removes the model's offset scratch file at the end of its scope unless it
// existed at the start.
class ScratchGuard {
public:
    explicit ScratchGuard(const std::string& modelPath)
        : scratch_(common::ModelFile(modelPath, ".~OF")), before_(common::FileExistsNoCase(scratch_))
    {
    }
    ScratchGuard(const ScratchGuard&) = delete;
    ScratchGuard& operator=(const ScratchGuard&) = delete;
    ~ScratchGuard()
    {
        if (!before_) {
            std::error_code ec;
            std::filesystem::remove(scratch_, ec);
        }
    }

private:
    std::filesystem::path scratch_;
    bool before_;
};

}  // namespace dumptools
