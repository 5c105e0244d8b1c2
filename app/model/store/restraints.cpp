#include "app/model/store/restraints.h"

#include <algorithm>

#include "app/model/store/model_store.h"

namespace model {

std::int16_t RestraintBound(const ModelStore& store)
{
    if (store.RestNode.Empty()) {
        return 0;
    }
    return std::int16_t(
        std::min<int>({int(store.RestraintCapacity()), store.RestNode.Hi(), store.RestCodes.Hi2()}));
}

std::int16_t FindRestraintEntry(const ModelStore& store, std::int16_t node)
{
    const int last = std::min<int>(store.RestCount, RestraintBound(store));
    for (int r = 1; r <= last; ++r) {
        if (store.RestNode[r] == node) {
            return std::int16_t(r);
        }
    }
    return 0;
}

bool HoldsADirection(const std::array<std::int16_t, 7>& codes)
{
    for (int k = 1; k <= 6; ++k) {
        if (codes[std::size_t(k)] != 0) {
            return true;
        }
    }
    return false;
}

std::string RestraintsLeftOutText(const std::vector<std::int16_t>& nodes)
{
    std::string list;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        list += (i > 0 ? ", " : "") + std::to_string(nodes[i]);
    }
    const bool one = nodes.size() == 1;
    return std::string(one ? "The restraint of node " : "The restraints of nodes ") + list +
           (one ? " holds no direction: it restrains nothing and is"
                : " hold no direction: they restrain "
                  "nothing and are") +
           " left out of the model. The next save writes the model without " + (one ? "it." : "them.");
}

std::int16_t SetRestraintEntry(ModelStore& store, std::int16_t node, const std::array<std::int16_t, 7>& codes)
{
    std::int16_t entry = FindRestraintEntry(store, node);
    if (entry == 0) {
        if (store.RestCount >= RestraintBound(store)) {
            return 0;
        }
        entry = std::int16_t(store.RestCount + 1);
        store.RestCount = entry;
        store.RestNode[entry] = node;
    }
    for (int k = 1; k <= 6; ++k) {
        store.RestCodes(k, entry) = codes[std::size_t(k)];
    }
    return entry;
}

bool RestraintHolds(const ModelStore& store, std::int16_t node, const std::array<std::int16_t, 7>& codes)
{
    const std::int16_t entry = FindRestraintEntry(store, node);
    if (entry == 0) {
        return false;
    }
    for (int k = 1; k <= 6; ++k) {
        if (store.RestCodes(k, entry) != codes[std::size_t(k)]) {
            return false;
        }
    }
    return true;
}

std::int16_t RemoveRestraintEntry(ModelStore& store, std::int16_t node)
{
    const std::int16_t entry = FindRestraintEntry(store, node);
    if (entry == 0) {
        return 0;
    }
    for (int i = entry; i < store.RestCount; ++i) {
        store.RestNode[i] = store.RestNode[i + 1];
        for (int k = 1; k <= 6; ++k) {
            store.RestCodes(k, i) = store.RestCodes(k, i + 1);
        }
    }
    store.RestCount = std::int16_t(store.RestCount - 1);
    return entry;
}

}  // namespace model
