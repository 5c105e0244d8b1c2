// The working store of the joint converter Marrowick: the model data that
// joint conversion needs, the members and chord of every node, and the joint
// definitions on their way between the element-based file .ECI and the
// node-based listing .ECN. Allocated afresh, zero-filled, at every run.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "common/array2.h"

namespace jointconv {

// Member slots per node (slots 1 to 15; slot 0 is never used).
inline constexpr int kMaxJointMembers = 15;

// Failure codes of a conversion run, shown in the run's data-error message.
inline constexpr int kErrNotFound = 53;    // a file to be read does not exist
inline constexpr int kErrIndex = 9;        // an index outside the working store
inline constexpr int kErrPastEnd = 62;     // a text file ended before a field to be read
inline constexpr int kErrOverflow = 6;     // a number beyond the 16-bit range
inline constexpr int kErrNotANumber = 13;  // a field where a number belongs is not one
inline constexpr int kErrFileAccess = 75;  // a file could not be read or written
inline constexpr int kErrOutOfMemory = 7;  // the store could not be allocated
inline constexpr int kErrUnexpected = 51;  // any other fault

// A failure that ends the conversion run; what() says what failed, for
// standard error.
class JointRunError : public std::runtime_error {
public:
    JointRunError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

struct JointStore {
    std::string UserFolder;        // per-user setting Files1
    std::string ModelPath;         // first line of MODEL.NAM
    std::int16_t ConvertMode = 0;  // 0 element to node (.ECI -> .ECN), 1 node to element

    // From .XSZ; 16-bit in the files.
    int ElementCount = 0;
    int NodeCount = 0;
    int GeomCount = 0;

    // Per element, 0..ElementCount.
    common::Array1<std::int16_t> ElemNode1, ElemNode2, ElemGeom;
    common::Array1<float> ElemCosX, ElemCosY, ElemCosZ;
    // Per geometric code, 0..GeomCount.
    common::Array1<float> GeomOD, GeomWall;
    // (element, 0..4): 1 wall end 1, 2 wall end 2, 3 OD end 1, 4 OD end 2.
    common::Array2<float> JointCanData;

    // Per node, 0..NodeCount.
    common::Array2<std::int16_t> JointMembers;  // (node, slot 0..15)
    common::Array1<std::int16_t> JointMemberCount, JointChord, JointChord2;
    common::Array1<float> JointChordOD, JointChordWall;
    common::Array2<float> JointBraceOD, JointBraceWall;  // (node, slot 0..15)
    common::Array1<std::int16_t> JointDefined;
    common::Array1<char> JointClass;
    common::Array1<std::int16_t> JointField;
    int JointCount = 0;
};

// Dimensions every array from ElementCount, NodeCount and GeomCount, all
// zero; JointClass starts blank. Throws JointRunError (7) when the memory is
// not there.
void AllocateJointStore(JointStore& s);

// Checked access: an index outside the array ends the run with code 9.
template <class T>
T& At(common::Array1<T>& a, int i)
{
    if (!a.InRange(i)) {
        throw JointRunError(kErrIndex, "index " + std::to_string(i) + " outside the working store");
    }
    return a[i];
}
template <class T>
T& At(common::Array2<T>& a, int i, int j)
{
    if (!a.InRange(i, j)) {
        throw JointRunError(kErrIndex, "index (" + std::to_string(i) + ", " + std::to_string(j) +
                                           ") outside the working store");
    }
    return a(i, j);
}

// The element end of element e at node n: 1 at ElemNode1, 2 at ElemNode2, 0
// at neither (checked: e outside the store ends the run).
int EndAtNode(JointStore& s, int e, int n);

}  // namespace jointconv
