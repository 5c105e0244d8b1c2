// The counts of a saved model that the result dumps lay their blocks out by:
// line 7 of <model>.XSZ, elements, couples, nodes and restraints.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/records.h"
#include "common/text.h"

namespace dumptools {

namespace fs = std::filesystem;

struct ModelCounts {
    std::int32_t Elements = 0;
    std::int32_t Couples = 0;
    std::int32_t Nodes = 0;
    std::int32_t Restraints = 0;
};

inline ModelCounts ReadCounts(const std::string& model)
{
    const fs::path xsz = model + ".XSZ";
    common::TextReader in(xsz);
    std::string text;
    int line = 0;
    while (auto l = in.ReadLine()) {
        if (++line >= 7) {
            text += *l + "\n";
        }
    }
    if (line < 7) {
        throw common::FormatError(xsz.string() + ": the model header holds no counts on line 7");
    }
    const std::vector<std::int32_t> v = common::ListDirectedInput(text, xsz.string()).ReadIntegers(4);
    ModelCounts c{v[0], v[1], v[2], v[3]};
    if (c.Elements < 0 || c.Couples < 0 || c.Nodes < 0 || c.Restraints < 0) {
        throw common::FormatError(xsz.string() + ": a count on line 7 is negative");
    }
    return c;
}

}  // namespace dumptools
