// The property stores write each table entry through Keep: the model is
// marked changed only where an entry takes bytes other than those it holds,
// so that a store of what was shown unchanged marks nothing.
#pragma once

#include <cstring>
#include <type_traits>

#include "app/model/store/model_store.h"

namespace props {

template <class T>
void Keep(model::ModelStore& st, T& entry, const std::type_identity_t<T>& value)
{
    if constexpr (std::is_arithmetic_v<T>) {
        if (std::memcmp(&entry, &value, sizeof(T)) == 0) {
            return;
        }
    } else if (entry == value) {
        return;
    }
    entry = value;
    st.ModelModified = 1;
}

}  // namespace props
