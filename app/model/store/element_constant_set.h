// The CO value of an element names a set of the integer constant table. Every
// place that gives an element a CO value (the E and S records, EMOD, the
// element windows and the element modification) takes it by this one rule.
#pragma once

#include <string>

#include "app/model/store/element_types.h"
#include "app/model/store/model_store.h"

namespace model {

// Why element `e` (0: a new element, or none in particular) cannot be given
// CO value `con`: a set the model does not define (UndefinedConstantSet).
// The value e holds already is left to it, so that an element read with such
// a value is still changed in its other values. Empty when it can.
inline std::string ElementConstantSetMisfit(const ModelStore& st, int e, int con)
{
    if (e > 0 && st.ElemCon.InRange(e) && st.ElemCon[e] == con) {
        return {};
    }
    return UndefinedConstantSet(con, st.IntConstCount);
}

}  // namespace model
