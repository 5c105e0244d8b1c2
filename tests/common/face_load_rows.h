// Face pressures (FP) on a four-node shell that every reader of a case gives
// one verdict: acts as written, or not applied naming why.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct FaceLoadRow {
    const char* fields;  // after "FP,<element>,"
    const char* why;     // a part of the reason it is not applied; null when it acts
};

inline const std::vector<FaceLoadRow>& FaceLoadRows()
{
    static const std::vector<FaceLoadRow> rows = {
        {"1,1,100", nullptr},                      // the surface, normal
        {",,100", nullptr},                        // face and direction 1 when blank
        {"3,2,100", nullptr},                      // a traction along edge 3
        {"-2,1,100", nullptr},                     // a face's size is read
        {"0,1,100", "has no face 0"},              // no element has a face 0
        {"9,1,100", "has no face 9"},              // beyond the shell's faces
        {"1,2,100", "direction 2 is a traction"},  // along an edge, on the surface
        {"2,2,100", "direction 2 is a traction"},
    };
    return rows;
}

inline std::string FaceLoadLine(int element, const FaceLoadRow& row)
{
    return "FP," + std::to_string(element) + "," + row.fields;
}

}  // namespace testing_support
