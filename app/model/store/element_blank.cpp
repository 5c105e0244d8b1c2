/*
 * Resets one element label in the store's arrays to zero and, where the label has an offset code
 * and the open offset file holds its record, overwrites that record with an empty one.
 */
#include "app/model/store/element_blank.h"

#include <stdexcept>

#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"

namespace model {

void BlankElement(ModelStore& st, std::int16_t e)
{
    if (!st.ElemType.InRange(e) || !st.ElemOffsetCode.InRange(e)) {
        throw std::out_of_range("element label outside the element arrays");
    }
    st.ElemNode1[e] = 0;
    st.ElemNode2[e] = 0;
    st.ElemNode3[e] = 0;
    st.ElemType[e] = 0;
    st.BeamType[e] = 0;
    st.ElemNodeCount[e] = 0;
    for (int j = st.ElemNodes.Lo1(); j <= st.ElemNodes.Hi1(); ++j) {
        st.ElemNodes(j, e) = 0;
    }
    st.ElemGeom[e] = 0;
    st.ElemMat[e] = 0;
    st.ElemRot[e] = 0;
    st.ElemRelY[e] = 0;
    st.ElemRelZ[e] = 0;
    st.ElemTaper[e] = 0;
    st.ElemCon[e] = 0;
    st.ElemBendRadius[e] = 0;
    st.ElemF14[e] = 0;
    st.ElemHasPipeParams[e] = 0;
    st.ElemGroup[e] = 0;
    st.ElemCosX[e] = 0;
    st.ElemCosY[e] = 0;
    st.ElemCosZ[e] = 0;
    st.ElemLength[e] = 0;
    st.ElemVisible[e] = 0;
    if (st.ElemCleared.InRange(e)) {
        st.ElemCleared[e] = 0;
    }
    // The offset code is tested here, so it must be cleared after this block and not with the
    // arrays above. Label 0 is left out because WriteOffsetRecord throws for items below 1.
    if (st.ElemOffsetCode[e] != 0 && e >= 1 && st.OffsetFile.IsOpen() && st.OffsetFile.RecordCount() >= e) {
        WriteOffsetRecord(st, e, ElemOffsetRecord{});
    }
    st.ElemOffsetCode[e] = 0;
}

}  // namespace model
