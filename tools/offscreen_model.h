// What the offscreen picture programs share: their number arguments, and
// what they do around the model they draw (refuse a model that is open in the
// main program, leave no offset scratch file behind that was not there before).
#pragma once

#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "common/field_reader.h"
#include "common/files.h"
#include "common/model_names.h"

namespace dumptools {

// Why text is not a whole number lo..hi, or an empty text when it is (out then
// holds it). The text is read by the field reader of every text a user edits:
// a word, a typo or a fraction is refused with its cause.
inline std::string WholeRefusal(std::string_view text, int lo, int hi, int& out)
{
    if (std::string cause = common::FieldRefusal(1, text, true); !cause.empty()) {
        return cause;
    }
    const double v = *common::ReadNumberField(text);
    if (v < lo || v > hi) {
        return "not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ": \"" +
               std::string(text) + "\"";
    }
    out = int(v);
    return {};
}

// A whole number lo..hi written alone in text.
inline bool ParseInt(std::string_view text, int lo, int hi, int& out)
{
    return WholeRefusal(text, lo, hi, out).empty();
}

// Argument i of the program's command line as a whole number lo..hi; one that
// is not is told on the error stream naming the argument and why.
inline bool ArgumentInt(const char* program, char** argv, int i, int lo, int hi, int& out)
{
    const std::string why = WholeRefusal(argv[i], lo, hi, out);
    if (!why.empty()) {
        std::cerr << program << ": argument " << i << " refused: " << why << "\n";
    }
    return why.empty();
}

// Argument i as a number (a real); one that is no number is told as above.
inline bool ArgumentReal(const char* program, char** argv, int i, float& out)
{
    const std::optional<double> v = common::ReadNumberField(argv[i]);
    if (!v || !(std::abs(*v) <= double(std::numeric_limits<float>::max()))) {
        std::cerr << program << ": argument " << i << " refused: "
                  << (v ? "beyond the single-precision range: \"" + std::string(argv[i]) + "\""
                        : common::FieldRefusal(1, argv[i], false))
                  << "\n";
        return false;
    }
    out = float(*v);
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
