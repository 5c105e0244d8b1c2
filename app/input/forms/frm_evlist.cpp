#include "app/input/forms/frm_evlist.h"

#include "app/input/element_input.h"
#include "app/session/session.h"

namespace inputforms {

namespace {

LabelTable ElementTable(shell::Session& s)
{
    model::ModelStore& st = s.store;
    return {"frmEVLIST",
            "Element Lists",
            // Each heading over the characters of its column in a row.
            {{"Elem", 0, 5},
             {"Group", 6, 10},
             {"Node1", 12, 16},
             {"Node2", 18, 22},
             {"Node3", 24, 28},
             {"Local Rot", 30, 38},
             {"Geom", 40, 44},
             {"Mat", 44, 48},
             {"Taper", 48, 53},
             {"RelZ", 53, 58},
             {"RelY", 58, 62},
             {"Type", 62, 66},
             {"CO", 66, 70}},
            74,
            input::kElementListPage,
            [&st](int label) { return input::ElementListRow(st, label); },
            [&st] { return input::ElementListPages(st); },
            [&st](bool afterUpdate) { return input::ElementMaxLabelText(st, afterUpdate); },
            [&st] { return int(st.MaxElems); }};
}

}  // namespace

FrmEVLIST::FrmEVLIST(shell::Session& s, std::function<void(int label)> edit, QWidget* mainWindow)
    : LabelListDialog(s, ElementTable(s), std::move(edit), mainWindow)
{
}

}  // namespace inputforms
