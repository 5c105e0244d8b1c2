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

}  // namespace props_test
