#include "app/input/forms/frm_reslist.h"

#include <QBoxLayout>
#include <QEvent>
#include <QTimer>

#include "app/edit/edit_context.h"
#include "app/input/node_list.h"
#include "app/input/restraint_input.h"
#include "app/model/store/model_store.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"
#include "ui/cp1252.h"

namespace inputforms {

namespace {

// The entry number is the row's label; the count text stands in the place
// of the highest label.
LabelTable RestraintTable(edit::EditContext& c)
{
    model::ModelStore& st = c.st;
    return {"frmRESList",
            "Restrained Nodes",
            // Each heading over the characters of its column in a row.
            {{"Node", 0, 5},
             {"Tx", 6, 7},
             {"Ty", 12, 13},
             {"Tz", 18, 19},
             {"Rx", 24, 25},
             {"Ry", 30, 31},
             {"Rz", 36, 37}},
            40,
            input::kRestListPage,
            [&st](int r) { return input::RestraintRow(st, r); },
            [&st] { return input::ListPages(st.RestCount, input::kRestListPage); },
            [&st](bool) { return input::RestraintCountText(st); },
            [&st] { return int(st.RestCount); }};
}

}  // namespace

FrmRESList::FrmRESList(edit::EditContext& c, std::function<void()> edit, QWidget* mainWindow)
    : LabelListDialog(
          c.s, RestraintTable(c),
          [&c, edit = std::move(edit)](int r) {
              c.s.DialogResult = std::int16_t(r);
              if (edit) {
                  edit();
              }
          },
          mainWindow),
      c_(c)
{
    auto* del = propsforms::Button(this, "Delete", "Command1(2)");
    del->setAccessibleName(QStringLiteral("Delete"));
    del->setEnabled(c.s.TaskMode == shell::kTaskModelDefinition);
    // Beside "Edit", in the row of buttons under the list.
    if (auto* top = qobject_cast<QBoxLayout*>(layout()); top != nullptr && top->count() > 0) {
        if (auto* row = qobject_cast<QBoxLayout*>(top->itemAt(top->count() - 1)->layout())) {
            row->insertWidget(row->count() - 1, del);
        }
    }
    Connect(del, [this] {
        Delete();
        MaxLabel()->setText(ui::FromWindows1252(input::RestraintCountText(c_.st)));
    });
}

void FrmRESList::Delete()
{
    const int r = List()->SelectedLabel();
    if (r < 1 || r > c_.st.RestCount) {
        return;
    }
    c_.s.DialogResult = std::int16_t(r);
    input::RemoveRestraintRecord(c_, r);
    // Marked only when a row went: Delete with none chosen stores nothing.
    c_.st.ModelModified = 1;
    UpDate();
}

void FrmRESList::Activated()
{
    if (c_.st.RestCount == 0) {
        // Closed once the activation is over, not inside it.
        QTimer::singleShot(0, this, [this] { QWidget::close(); });
    }
}

void FrmRESList::changeEvent(QEvent* e)
{
    LabelListDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        Activated();
    }
}

}  // namespace inputforms
