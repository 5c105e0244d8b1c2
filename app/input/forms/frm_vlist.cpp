#include "app/input/forms/frm_vlist.h"

#include "app/input/node_list.h"
#include "app/session/session.h"

namespace inputforms {

namespace {

LabelTable NodeTable(shell::Session& s)
{
    model::ModelStore& st = s.store;
    return {"frmVLIST",
            "Node List",
            // Each heading over the characters of its column in a row.
            {{"Node", 0, 5}, {"Group", 6, 10}, {"CSys", 10, 16}, {"X", 16, 26}, {"Y", 26, 36}, {"Z", 36, 46}},
            48,
            input::kNodeListPage,
            [&st](int label) { return input::NodeListRows(st, label, 1).front(); },
            [&st] { return input::NodeListPages(st); },
            [&st](bool afterUpdate) { return input::MaxLabelText(st, afterUpdate); },
            [&st] { return int(st.MaxNodes); }};
}

}  // namespace

FrmVLIST::FrmVLIST(shell::Session& s, std::function<void(int label)> edit, QWidget* mainWindow)
    : LabelListDialog(s, NodeTable(s), std::move(edit), mainWindow)
{
}

}  // namespace inputforms
