// Which item each element record of a load case may load: one rule for
// every program that applies a case (the main program's reader and merge,
// the preparation), so that a record one of them applies is never one the
// other refuses as naming an item the model does not hold.
#pragma once

#include <string_view>

namespace common {

enum class LoadTarget {
    Other,        // not an element record
    LineElement,  // an element whose end nodes differ (ED, EP, UDL)
    ListElement,  // an element with a node list, type 30 or more (FP)
    AnyElement,   // either: a temperature and pressure reach both (TEPR)
};

// The target of the record named by `keyword` (upper case).
inline LoadTarget LoadTargetOf(std::string_view keyword)
{
    if (keyword == "ED" || keyword == "EP" || keyword == "UDL") {
        return LoadTarget::LineElement;
    }
    if (keyword == "FP") {
        return LoadTarget::ListElement;
    }
    if (keyword == "TEPR") {
        return LoadTarget::AnyElement;
    }
    return LoadTarget::Other;
}

// True when an element of `type` whose end nodes differ (`endsDiffer`) or
// not may take a record of `target`.
inline bool ElementTakes(LoadTarget target, int type, bool endsDiffer)
{
    const bool list = type >= 30;
    const bool line = !list && endsDiffer;
    switch (target) {
        case LoadTarget::LineElement:
            return line;
        case LoadTarget::ListElement:
            return list;
        case LoadTarget::AnyElement:
            return line || list;
        case LoadTarget::Other:
            break;
    }
    return false;
}

}  // namespace common
