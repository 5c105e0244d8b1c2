/*
 * Maps the three kinds of nodal load entry onto their tables in the model store, converts stored
 * values to field text and back, and reads or writes one entry at a time. Reading and writing pass
 * the same index check; writing also checks the node label before it touches the entry. The writer
 * reads the entry back through the reader before and after its assignments, so rewriting equal
 * data is told apart from a real change. Nothing here sets the store's modified flag; the caller
 * has to act on the returned status.
 */
#include "app/loads/node_load_fields.h"

#include <cmath>
#include <cstring>

#include "app/model/store/model_store.h"
#include "common/load_case_lines.h"
#include "common/text.h"

namespace loads {

namespace {

int NodeLoadCount(const model::ModelStore& s, NodeLoadKind kind)
{
    switch (kind) {
        case NodeLoadKind::Force:
            return s.NodeForceCount;
        case NodeLoadKind::Temp:
            return s.NodeTempCount;
        case NodeLoadKind::Disp:
            return s.NodeDispCount;
    }
    return 0;
}

// Entries count from 1, and k must lie within both the count and the bounds of the node array. The
// value tables are not tested, so they must reach as far as the node array.
bool IsEntry(const model::ModelStore& s, NodeLoadKind kind, int k)
{
    if (k < 1 || k > NodeLoadCount(s, kind)) {
        return false;
    }
    switch (kind) {
        case NodeLoadKind::Force:
            return s.NodeForceNode.InRange(k);
        case NodeLoadKind::Temp:
            return s.NodeTempNode.InRange(k);
        case NodeLoadKind::Disp:
            return s.NodeDispNode.InRange(k);
    }
    return false;
}

// A label within NodeCount can still be a gap in the numbering, which its flag of 0 shows. A
// negative flag counts as defined here.
bool DefinedNode(const model::ModelStore& s, int n)
{
    return n >= 1 && n <= s.NodeCount && s.NodeDefined.InRange(n) && s.NodeDefined[n] != 0;
}

}  // namespace

int NodeLoadFieldCount(NodeLoadKind kind)
{
    switch (kind) {
        case NodeLoadKind::Force:
            return 7;
        case NodeLoadKind::Temp:
            return 1;
        case NodeLoadKind::Disp:
            return 6;
    }
    return 0;
}

LoadList NodeLoadListOf(NodeLoadKind kind)
{
    switch (kind) {
        case NodeLoadKind::Force:
            return LoadList::NodeForce;
        case NodeLoadKind::Temp:
            return LoadList::NodeTemp;
        case NodeLoadKind::Disp:
            return LoadList::NodeDisp;
    }
    return LoadList::NodeForce;
}

std::string NodeFieldText(NodeLoadKind kind, float value)
{
    const float a = std::fabs(value);
    if (kind == NodeLoadKind::Force) {
        // Zero falls below the lower limit and takes the exponent form too. Exactly 10000 stays
        // plain, 10000.5 does not.
        return common::FormatSingle(value, a < 0.001f || a > 10000 ? "0.000E-00" : "#####0.0##");
    }
    // There is no upper limit here, so 250000 still takes the plain pattern.
    return common::FormatSingle(value, a < 0.0001f ? "0.000E-00" : "###0.0#####");
}

bool NodeFieldMayBeBlank(NodeLoadKind kind)
{
    return kind == NodeLoadKind::Disp;
}

std::string NodeFieldShown(NodeLoadKind kind, float stored)
{
    if (!NodeFieldMayBeBlank(kind)) {
        return common::ExactPlainFormSingle(stored);
    }
    // The stored number of a displacement tells free from held as well as giving the value, so it
    // goes through HeldAt before it is shown and is never printed raw.
    return common::HoldsFreedom(stored) ? common::ExactPlainFormSingle(common::HeldAt(stored))
                                        : std::string();
}

float NodeFieldStored(NodeLoadKind kind, std::optional<float> typed)
{
    if (!NodeFieldMayBeBlank(kind)) {
        return typed.value_or(0.0f);
    }
    // The blank is passed on as nullopt instead of 0, because a free freedom and one held at 0
    // must be stored differently.
    return common::PrescribedValue(typed ? std::optional<double>(*typed) : std::nullopt, 1.0f);
}

std::optional<NodeLoadFields> StoredNodeLoad(const model::ModelStore& s, NodeLoadKind kind, int k)
{
    if (!IsEntry(s, kind, k)) {
        return std::nullopt;
    }
    NodeLoadFields f;
    const int n = NodeLoadFieldCount(kind);
    for (int i = 1; i <= n; ++i) {
        switch (kind) {
            case NodeLoadKind::Force:
                f.values.push_back(s.NodeForceValue(i, k));
                break;
            case NodeLoadKind::Temp:
                f.values.push_back(s.NodeTempValue[k]);
                break;
            case NodeLoadKind::Disp:
                f.values.push_back(s.NodeDispValue(i, k));
                break;
        }
    }
    f.node = kind == NodeLoadKind::Force  ? s.NodeForceNode[k]
             : kind == NodeLoadKind::Temp ? s.NodeTempNode[k]
                                          : s.NodeDispNode[k];
    return f;
}

// Both refusals come before the first assignment, so a refused entry keeps its node and values.
// The values are read from r[1] up to the field count, 7 for a force, and r[0] is not used.
NodeEditStatus WriteNodeLoad(model::ModelStore& s, NodeLoadKind kind, int k, int node, const EntryReals& r)
{
    if (!IsEntry(s, kind, k)) {
        return NodeEditStatus::NoEntry;
    }
    // An entry moved onto a label that is no node would be written into the
    // case as a load the analysis cannot place.
    if (!DefinedNode(s, node)) {
        return NodeEditStatus::UndefinedNode;
    }
    // This copy has to be taken before the switch, which overwrites the entry in place.
    const std::optional<NodeLoadFields> before = StoredNodeLoad(s, kind, k);
    const int n = NodeLoadFieldCount(kind);
    switch (kind) {
        case NodeLoadKind::Force:
            s.NodeForceNode[k] = std::int16_t(node);
            for (int i = 1; i <= n; ++i) {
                s.NodeForceValue(i, k) = r[std::size_t(i)];
            }
            break;
        case NodeLoadKind::Temp:
            s.NodeTempNode[k] = std::int16_t(node);
            s.NodeTempValue[k] = r[1];
            break;
        case NodeLoadKind::Disp:
            s.NodeDispNode[k] = std::int16_t(node);
            for (int i = 1; i <= n; ++i) {
                s.NodeDispValue(i, k) = r[std::size_t(i)];
            }
            break;
    }
    const std::optional<NodeLoadFields> after = StoredNodeLoad(s, kind, k);
    // The bits are compared, so 0 replaced by -0 counts as a change and a NaN with the same bits
    // does not. The sizes are compared first to keep memcmp inside both vectors.
    if (before && after && before->node == after->node && before->values.size() == after->values.size() &&
        std::memcmp(before->values.data(), after->values.data(), sizeof(float) * after->values.size()) == 0) {
        return NodeEditStatus::Unchanged;
    }
    return NodeEditStatus::Written;
}

}  // namespace loads
