#include "app/input/forms/frm_vlist.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/input/node_list.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"
#include "ui/cp1252.h"

namespace inputforms {

FrmVLIST::FrmVLIST(shell::Session& s, std::function<void(int label)> edit, QWidget* mainWindow)
    : ui::KitDialog(mainWindow), s_(s), edit_(std::move(edit))
{
    setObjectName(QStringLiteral("frmVLIST"));
    setWindowTitle(QStringLiteral("Node List"));
    list_ = new ui::PagedList(this);
    list_->setObjectName(QStringLiteral("lstVLIST"));
    list_->SetLineBuilder([this](int label) { return input::NodeListRows(s_.store, label, 1).front(); });
    auto* heading = propsforms::Caption(
        this, "Node   Group   CSys                X                      Y                      Z");
    heading->setFont(list_->List()->font());
    maxLabel_ = new QLabel(this);
    maxLabel_->setObjectName(QStringLiteral("Label2"));
    auto* update = propsforms::Button(this, "UpDate", "Command1(0)");
    auto* editButton = propsforms::Button(this, "Edit", "Command1(1)");
    auto* close = propsforms::Button(this, "&Close", "Command2");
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
    maxLabel_->setText(ui::FromWindows1252(input::MaxLabelText(s.store, false)));
    // Fourteen rows of the fixed-pitch font.
    const int rowHeight = list_->List()->fontMetrics().height() + 2;
    list_->setMinimumSize(list_->List()->fontMetrics().horizontalAdvance(QString(48, QLatin1Char('0'))),
                          rowHeight * (input::kNodeListPage + 1));
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
}

void FrmVLIST::SetPages()
{
    const input::NodeListPaging p = input::NodeListPages(s_.store);
    list_->SetRange(1, p.Max, p.LargeChange);
}

void FrmVLIST::UpDate()
{
    s_.store.ModelModified = 1;
    SetPages();
    maxLabel_->setText(ui::FromWindows1252(input::MaxLabelText(s_.store, true)));
}

void FrmVLIST::Edit()
{
    s_.store.ModelModified = 1;
    const int label = list_->SelectedLabel();
    if (label > 0 && label <= s_.store.MaxNodes && edit_) {
        edit_(label);
    }
}

}  // namespace inputforms
