// A small model store for the property table tests.
#pragma once

#include <memory>

#include "app/model/store/model_store.h"

namespace props_test {

inline std::unique_ptr<model::ModelStore> SmallStore(std::int16_t maxProps = 300)
{
    model::Capacities caps;
    caps.MaxLoadEntries = 10;
    caps.MaxElems = 10;
    caps.MaxNodes = 10;
    caps.MaxProps = maxProps;
    caps.MaxCouples = 10;
    caps.MaxNamedSets = 10;
    auto st = std::make_unique<model::ModelStore>(caps);
    st->InitModelStore();
    return st;
}

// Code 1 of each of the four property code lists: a tube, a steel, a couple
// property and an integer constant set.
inline void OneCodeInEachList(model::ModelStore& st)
{
    st.GeomCount = 1;
    st.GeomKind[1] = "CHS";
    st.GeomDesig[1] = 1683;
    st.GeomOD[1] = 168.3f;
    st.GeomWall[1] = 7.11f;
    st.GeomArea[1] = 3600;
    st.GeomIz[1] = 1.17E7f;
    st.GeomIy[1] = 1.17E7f;
    st.GeomJ[1] = 2.34E7f;
    st.MatCount = 1;
    st.MatName[1] = "STEEL";
    st.MatE[1] = 2.05E5f;
    st.MatNu[1] = 0.3f;
    st.MatG[1] = 7.9E4f;
    st.MatAlpha[1] = 1.2E-5f;
    st.MatDensity[1] = 7.85E-6f;
    st.MatYield[1] = 275;
    st.MatUltimate[1] = 430;
    st.CouplePropCount = 1;
    for (int j = 1; j <= 6; ++j) {
        st.StabStiff(j, 1) = float(j) * 1000;
    }
    st.StabFlag[1] = 2;
    st.StabCode[1] = 3;
    st.IntConstCount = 1;
    for (int j = 0; j <= 6; ++j) {
        st.IntConstTab(j, 1) = std::int16_t(j * 11);
    }
}

}  // namespace props_test
