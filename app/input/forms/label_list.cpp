#include "app/input/forms/label_list.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/props/forms/form_support.h"
#include "app/session/session.h"
#include "ui/cp1252.h"

namespace inputforms {

LabelListDialog::LabelListDialog(shell::Session& s, LabelTable table, std::function<void(int label)> edit,
                                 QWidget* mainWindow)
    : ui::KitDialog(mainWindow), s_(s), table_(std::move(table)), edit_(std::move(edit))
{
    setObjectName(QString::fromLatin1(table_.name));
    setWindowTitle(QString::fromLatin1(table_.title));
    list_ = new ui::PagedList(this);
    list_->setObjectName(QStringLiteral("lstVLIST"));
    list_->setAccessibleName(QString::fromLatin1(table_.title));
    list_->SetLineBuilder(table_.row);
    auto* heading = new ui::HeadingRow(this);
    heading->setObjectName(QStringLiteral("Label1"));
    for (const ListColumn& col : table_.columns) {
        heading->AddListColumn(QString::fromLatin1(col.heading), list_->List(), col.from, col.to);
    }
    maxLabel_ = new QLabel(this);
    maxLabel_->setObjectName(QStringLiteral("Label2"));
    auto* update = propsforms::Button(this, "UpDate", "Command1(0)");
    auto* editButton = propsforms::Button(this, "Edit", "Command1(1)");
    auto* close = propsforms::Button(this, "&Close", "Command2");
    update->setAccessibleName(QStringLiteral("UpDate"));
    editButton->setAccessibleName(QStringLiteral("Edit"));
    close->setAccessibleName(QStringLiteral("Close"));
    const bool defining = s.TaskMode == shell::kTaskModelDefinition;
    update->setEnabled(defining);
    editButton->setEnabled(defining);

    auto* top = new QVBoxLayout(this);
    top->addWidget(heading);
    top->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(maxLabel_);
    buttons->addStretch();
    buttons->addWidget(update);
    buttons->addWidget(editButton);
    buttons->addWidget(close);
    top->addLayout(buttons);

    Connect(update, [this] { UpDate(); });
    Connect(editButton, [this] { Edit(); });
    connect(list_, &ui::PagedList::RowDoubleClicked, this, [this] {
        if (s_.TaskMode == shell::kTaskModelDefinition) {
            Edit();
        }
    });
    Connect(close, [this, mainWindow] {
        propsforms::RaiseMainWindow(mainWindow);
        QWidget::close();
    });

    SetPages();
    maxLabel_->setText(ui::FromWindows1252(table_.maxLabel(false)));
    const int rowHeight = list_->List()->fontMetrics().height() + 2;
    list_->setMinimumSize(
        list_->List()->fontMetrics().horizontalAdvance(QString(table_.width, QLatin1Char('0'))),
        rowHeight * (table_.pageRows + 1));
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
}

void LabelListDialog::SetPages()
{
    const input::NodeListPaging p = table_.pages();
    list_->SetRange(1, p.Max, p.LargeChange);
}

// Neither button stores anything: the model is marked by the window that
// stores an edit, when it stores one.
void LabelListDialog::UpDate()
{
    SetPages();
    maxLabel_->setText(ui::FromWindows1252(table_.maxLabel(true)));
}

void LabelListDialog::Edit()
{
    const int label = list_->SelectedLabel();
    if (label > 0 && label <= table_.lastLabel() && edit_) {
        edit_(label);
    }
}

}  // namespace inputforms
