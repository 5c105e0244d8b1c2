/*
 * Sizes the joint store for one run and finds which end of an element sits at a node. The three
 * counts must be set before AllocateJointStore, whose element arrays EndAtNode then searches.
 */
#include "jointconv/joint_store.h"

#include <new>

namespace jointconv {

void AllocateJointStore(JointStore& s)
{
    const int ne = s.ElementCount, nn = s.NodeCount, ng = s.GeomCount;
    try {
        for (auto* a : {&s.ElemNode1, &s.ElemNode2, &s.ElemGeom}) {
            a->Resize(0, ne);
        }
        for (auto* a : {&s.ElemCosX, &s.ElemCosY, &s.ElemCosZ}) {
            a->Resize(0, ne);
        }
        s.GeomOD.Resize(0, ng);
        s.GeomWall.Resize(0, ng);
        s.JointCanData.Resize(0, ne, 0, 4);
        s.JointMembers.Resize(0, nn, 0, kMaxJointMembers);
        for (auto* a : {&s.JointMemberCount, &s.JointChord, &s.JointChord2, &s.JointDefined, &s.JointField}) {
            a->Resize(0, nn);
        }
        s.JointChordOD.Resize(0, nn);
        s.JointChordWall.Resize(0, nn);
        s.JointBraceOD.Resize(0, nn, 0, kMaxJointMembers);
        s.JointBraceWall.Resize(0, nn, 0, kMaxJointMembers);
        s.JointClass.Resize(0, nn);
        for (int n = 0; n <= nn; ++n) {
            s.JointClass[n] = ' ';
        }
    } catch (const std::bad_alloc&) {
        // Arrays resized before the failure keep their new size, so the store is not usable after
        // this throw.
        throw JointRunError(kErrOutOfMemory, "the working store does not fit in memory");
    }
    s.JointCount = 0;
}

// End 1 is tested first, so an element with both ends at n gives 1.
int EndAtNode(JointStore& s, int e, int n)
{
    if (At(s.ElemNode1, e) == n) {
        return 1;
    }
    if (At(s.ElemNode2, e) == n) {
        return 2;
    }
    return 0;
}

}  // namespace jointconv
