#include "app/input/forms/frm_sprcpl.h"

#include <QPushButton>

#include "app/input/couple_input.h"
#include "app/input/node_list.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace inputforms {

namespace {

// A model without couples lists its label 1 alone, CoupleCount unchanged.
LabelTable CoupleTable(shell::Session& s)
{
    model::ModelStore& st = s.store;
    return {"frmSPRCPL",
            "Couple Lists",
            // Each heading over the characters of its column in a row.
            {{"Elem", 0, 5},
             {"Group", 6, 10},
             {"Node1", 12, 16},
             {"Node2", 18, 22},
             {"Local Rot", 24, 32},
             {"RefElem", 33, 40},
             {"CSys", 40, 46},
             {"PropCode", 46, 56}},
            56,
            input::kCoupleListPage,
            [&st](int label) { return input::CoupleRow(st, label); },
            [&st] { return input::ListPages(st.CoupleCount, input::kCoupleListPage); },
            [&st](bool afterUpdate) { return input::CoupleCountText(st, afterUpdate); },
            [&st] { return int(st.CoupleCount); }};
}

}  // namespace

FrmSPRCPL::FrmSPRCPL(shell::Session& s, std::function<void(int label)> edit, QWidget* mainWindow)
    : LabelListDialog(s, CoupleTable(s), std::move(edit), mainWindow)
{
    if (auto* update = findChild<QPushButton*>(QStringLiteral("Command1(0)"))) {
        update->setText(QStringLiteral("Update"));
        update->setAccessibleName(update->text());
    }
    // A double click on a row does nothing here.
    disconnect(List(), &ui::PagedList::RowDoubleClicked, this, nullptr);
}

}  // namespace inputforms
