/*
 * Runs the entry window for three kinds of nodal load from one table row per kind, which gives the
 * window its name, caption, value fields and task numbers. Enter reads the fields through Reals
 * and either rewrites the entry under edit or adds one at the typed node; the model is marked
 * modified and the entry drawn only when something really changed. Select and List/Edit arm a task
 * with the row's number instead, and while one is armed, leaving a value field hands the current
 * values over again. Stored loads come back into the fields through ShowEntry.
 */
#include "app/loads/forms/frm_node_loads.h"

#include <QGridLayout>

#include <optional>

#include "app/loads/forms/load_form_parts.h"
#include "app/loads/load_entries.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "common/prompter.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace loadsforms {

using loads::NodeLoadKind;

namespace {

// The length of fields decides how many value boxes the window builds, and their order fixes where
// each value lands in EntryReals, so a caption cannot be moved without moving its value.
struct NodeKindRow {
    NodeLoadKind kind;
    const char* form;
    const char* caption;
    int topTwips;
    std::vector<const char*> fields;
    std::int16_t selectTask, listTask;
    const char* listStatus;
};

const std::vector<NodeKindRow>& NodeKinds()
{
    // Built at the first call and kept for the life of the program, so the references handed out
    // stay valid.
    static const std::vector<NodeKindRow> rows = {
        {NodeLoadKind::Force,
         "frmNODELOAD",
         "Nodal Loads",
         250,
         {"Fx", "Fy", "Fz", "Mx", "My", "Mz", "ConcMass"},
         50,
         52,
         "Nodal Load Edit/List - Pick Node"},
        {NodeLoadKind::Temp,
         "frmNoTemp",
         "Nodal Temperature - Solid Elements",
         250,
         {"Temperature"},
         531,
         551,
         "Nodal Temp Edit/List - Pick Node"},
        {NodeLoadKind::Disp,
         "frmNODEPRESC",
         "Prescribed Displacements",
         350,
         {"Tx", "Ty", "Tz", "Rx", "Ry", "Rz"},
         53,
         55,
         "Prescribed Disp Edit/List - Pick Node"},
    };
    return rows;
}

const NodeKindRow& NodeRowOf(NodeLoadKind kind)
{
    return RowOfKind(NodeKinds(), kind);
}

}  // namespace

const char* FrmNodeLoad::FormName(NodeLoadKind kind)
{
    return NodeRowOf(kind).form;
}

// The base arguments look the row up from the parameter, because kind_ is not set until the base
// has been built.
FrmNodeLoad::FrmNodeLoad(shell::Session& s, NodeLoadKind kind, NodeLoadDraw draw, QWidget* mainWindow)
    : LoadEntryWindow(s, NodeRowOf(kind).form, NodeRowOf(kind).caption, NodeRowOf(kind).topTwips, "Node",
                      mainWindow),
      kind_(kind),
      draw_(std::move(draw))
{
    const NodeKindRow& row = NodeRowOf(kind);
    QGridLayout* grid = Fields();
    for (std::size_t i = 0; i < row.fields.size(); ++i) {
        ui::NumberBox* box = ValueBox(
            int(i), row.fields[i], [kind](float v) { return loads::NodeFieldText(kind, v); },
            loads::NodeFieldMayBeBlank(kind));
        // A value changed after Select was pressed still reaches the armed task: the whole set is
        // sent, not just this field.
        connect(box, &ui::NumberBox::Left, this, [this] { HandOverWhileArmed(Reals()); });
        grid->addWidget(new QLabel(QString::fromLatin1(row.fields[i]), this), 0, int(i) + 1);
        grid->addWidget(box, 1, int(i) + 1);
        txtNODCORD.push_back(box);
    }
    // The header row: the label caption over the label field, the value
    // captions over theirs.
    Label1 = qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget());
    if (Label1 != nullptr) {
        Label1->setObjectName(QStringLiteral("Label1(0)"));
    }
    Finish("Command4");
}

int FrmNodeLoad::LabelLimit() const
{
    return s_.store.NodeCount;
}

loads::EntryReals FrmNodeLoad::Reals() const
{
    loads::EntryReals reals{};
    for (std::size_t i = 0; i < txtNODCORD.size(); ++i) {
        // Index 0 stays unused: for a force, Fx goes to 1 and ConcMass to 7. A text that gives no
        // number is passed on as an empty optional, and NodeFieldStored settles by kind what it
        // becomes.
        reals[i + 1] = loads::NodeFieldStored(kind_, model::ParseRealText(txtNODCORD[i]->Bytes()));
    }
    return reals;
}

void FrmNodeLoad::Defaults()
{
    ShowEntry(s_.DialogResult);
}

bool FrmNodeLoad::ShowStoredOf(int node)
{
    // A node may hold several forces; the first one found is shown.
    return ShowEntry(loads::ScanEntries(s_.store, loads::NodeLoadListOf(kind_), node).first);
}

bool FrmNodeLoad::ShowEntry(int entry)
{
    const std::optional<loads::NodeLoadFields> f = loads::StoredNodeLoad(s_.store, kind_, entry);
    // Without a stored load of that number the fields keep their texts, and false tells the caller
    // so.
    if (!f) {
        return false;
    }
    for (std::size_t i = 0; i < txtNODCORD.size() && i < f->values.size(); ++i) {
        txtNODCORD[i]->setText(ui::FromWindows1252(loads::NodeFieldShown(kind_, f->values[i])));
    }
    return true;
}

bool FrmNodeLoad::OpenEntry(int entry)
{
    const std::optional<loads::NodeLoadFields> f = loads::StoredNodeLoad(s_.store, kind_, entry);
    if (!f) {
        return false;
    }
    txtNODE->setText(QString::number(f->node));
    // Defaults takes the entry number from DialogResult, not from the argument, so both must name
    // the same entry by now.
    Defaults();
    return true;
}

void FrmNodeLoad::EnterPressed()
{
    model::ModelStore& st = s_.store;
    const int node = TypedLabel();
    const loads::EntryReals reals = Reals();
    if (editEntry_ > 0) {
        const int k = editEntry_;
        const loads::NodeEditStatus status = loads::WriteNodeLoad(st, kind_, k, node, reals);
        // Returns before the edit is ended, so the label can be corrected and Enter pressed again
        // on the same entry.
        if (status == loads::NodeEditStatus::UndefinedNode) {
            s_.prompter.Message("Label Out of Range", shell::kProduct);
            return;
        }
        if (status == loads::NodeEditStatus::Written) {
            st.ModelModified = 1;
            if (draw_) {
                draw_(kind_, k);
            }
        }
        // The edit ends here even when nothing was written; only the modified mark and the drawing
        // depend on Written.
        BackToNewEntry();
        txtNODE->setText(QStringLiteral("0"));
        MoveOn();
        return;
    }
    if (node > 0) {
        const loads::LoadList list = loads::NodeLoadListOf(kind_);
        // Scanned before the add: the count decides whether to ask, and the first entry is the one
        // compared afterwards.
        const loads::EntryScan held = loads::ScanEntries(st, list, node);
        // A force is added beside the node's others; a displacement or a
        // temperature takes the place of the node's one.
        if (kind_ == NodeLoadKind::Force && held.count > 0 &&
            !AddBesideHeld("Node " + std::to_string(node), held.count)) {
            MoveOn();
            return;
        }
        // Copied before the add, because a replacement overwrites these values in place.
        const std::optional<loads::NodeLoadFields> before = loads::StoredNodeLoad(st, kind_, held.first);
        loads::EntryOutcome out;
        switch (kind_) {
            case NodeLoadKind::Force:
                out = loads::AddNodeForce(st, node, reals);
                break;
            case NodeLoadKind::Temp:
                out = loads::AddNodeTemp(st, node, reals);
                break;
            case NodeLoadKind::Disp:
                out = loads::AddNodeDisp(st, node, reals);
                break;
        }
        if (out.status == loads::EntryStatus::Full) {
            s_.prompter.Message(loads::ListFullMessage(st, loads::NodeLoadListOf(kind_)), shell::kProduct,
                                common::Icon::Exclamation);
        } else if (out.entry > 0 && (out.status != loads::EntryStatus::Replaced || !before ||
                                     before->values != loads::StoredNodeLoad(st, kind_, out.entry)->values)) {
            // Reached for a new entry or a replacement that differs. Entering temperature 20 at a
            // node that already holds 20 leaves the model unmarked and draws nothing.
            st.ModelModified = 1;
            if (draw_) {
                draw_(kind_, out.entry);
            }
        }
    }
    MoveOn();
}

void FrmNodeLoad::SelectPressed()
{
    ArmSelect(1, NodeRowOf(kind_).selectTask, Reals());
    // The label is cleared because the nodes now come from the selection, not from this field.
    txtNODE->setText(QStringLiteral("0"));
}

void FrmNodeLoad::ListEditPressed()
{
    const NodeKindRow& row = NodeRowOf(kind_);
    ArmListEdit(1, row.listTask, shell::kPickNode, row.listStatus);
}

}  // namespace loadsforms
