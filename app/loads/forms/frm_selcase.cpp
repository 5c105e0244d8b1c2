#include "app/loads/forms/frm_selcase.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <exception>

#include "app/model/files/named_sets.h"
#include "app/model/store/model_store.h"
#include "common/prompter.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace loadsforms {

namespace {

// The description part of a listed line.
QString LineDescription(const std::string& line)
{
    return ui::FromWindows1252(line.size() > 6 ? line.substr(6) : std::string());
}

}  // namespace

FrmSELCASE::FrmSELCASE(loads::SelectionEnv& env, QWidget* mainWindow)
    : ui::KitDialog(mainWindow,
                    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      env_(env),
      mainWindow_(mainWindow),
      requester_(QApplication::activeWindow())
{
    setWindowTitle(QStringLiteral("SELCASE"));
    setObjectName(QStringLiteral("frmSELCASE"));
    auto* top = new QVBoxLayout(this);
    auto* boxes = new QHBoxLayout;
    txtCase = new ui::NumberBox(ui::BoxKind::Whole, this);
    txtCase->setObjectName(QStringLiteral("txtCase"));
    txtCase->setAccessibleName(QStringLiteral("Load case number"));
    txtCase->setText(QStringLiteral("0"));
    txtCase->setFixedWidth(60);
    // Digits and the characters below them only; the number is checked in
    // full before OK or Delete use it.
    txtCase->SetKeyFilter([](std::int16_t& key) {
        if (key > 57) {
            key = 0;
        }
    });
    txtCase->SetLeaveCheck([this](std::string& text) {
        if (ui::ReadBoxText(ui::BoxKind::Whole, text).value_or(0) > env_.ctx.store.MaxNamedSets) {
            env_.ctx.prompter.Message(loads::kCaseOutOfRange);
            text = "0";
        }
    });
    txtCASETIT = new ui::NumberBox(ui::BoxKind::Text, this);
    txtCASETIT->setObjectName(QStringLiteral("txtCASETIT"));
    txtCASETIT->setAccessibleName(QStringLiteral("Description"));
    txtCASETIT->setText(QStringLiteral("Description"));
    txtCASETIT->setMaxLength(int(loads::kNamedSetDescriptionLength));
    // Descriptions go into comma-separated files: a comma becomes a semicolon.
    txtCASETIT->SetKeyFilter([](std::int16_t& key) {
        if (key == 44) {
            key = 59;
        }
    });
    txtCASETIT->installEventFilter(this);
    boxes->addWidget(txtCase);
    boxes->addWidget(txtCASETIT, 1);
    top->addLayout(boxes);
    lstCASEREC = new QListWidget(this);
    lstCASEREC->setObjectName(QStringLiteral("lstCASEREC"));
    lstCASEREC->setFont(QFont(QStringLiteral("Liberation Mono"), 9));
    lstCASEREC->setMinimumWidth(lstCASEREC->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 58);
    lstCASEREC->setMinimumHeight(lstCASEREC->fontMetrics().height() * 12);
    // The number stands at the start of a line, the description from its
    // own column on; each heading over the start of its column.
    Label1 = new ui::HeadingRow(this);
    Label1->AddListColumn(QStringLiteral("No"), lstCASEREC, 0, 3);
    const int description = loads::kListNumberWidth;
    Label1->AddListColumn(QStringLiteral("Description"), lstCASEREC, description, description + 11);
    top->addWidget(Label1);
    top->addWidget(lstCASEREC);
    auto* buttons = new QHBoxLayout;
    cmdSELCASE = new QPushButton(QStringLiteral("OK"), this);
    cmdSELDEL = new QPushButton(QStringLiteral("&Delete"), this);
    cmdSELQUIT = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* b : {cmdSELCASE, cmdSELDEL, cmdSELQUIT}) {
        b->setAccessibleName(b->text().remove(QLatin1Char('&')));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);
    Connect(cmdSELCASE, [this] { Ok(); });
    Connect(cmdSELDEL, [this] { Delete(); });
    Connect(cmdSELQUIT, [this] { reject(); });
    // A line chosen by click or key fills the boxes. The current line the
    // list takes on when the focus merely passes into it (Tab from the
    // description) is not chosen: what the user typed stays.
    // A value refused as the click on the list took the focus from its box
    // stops the click, and the double click it begins, as it stops a button.
    const auto chosen = [this] {
        const int row = lstCASEREC->currentRow();
        if (row >= 0 && lstCASEREC->item(row)->isSelected()) {
            FillFromLine(row);
        }
    };
    ui::ConnectAction(this, lstCASEREC, &QListWidget::itemSelectionChanged, chosen);
    ui::ConnectAction(this, lstCASEREC, &QListWidget::itemClicked, chosen);
    ui::ConnectDoubleClickAction(this, lstCASEREC, &QListWidget::itemDoubleClicked, [this, chosen] {
        chosen();
        if (cmdSELCASE->isEnabled()) {
            Ok();
        } else if (cmdSELDEL->isEnabled() && !cmdSELDEL->isHidden()) {
            // A window whose one action is Delete (Delete Load Case) does it,
            // after its question, rather than nothing.
            Delete();
        }
    });
    // Where the description only shows the entry, a number typed shows its
    // entry's description, or none when the list holds no entry of it.
    connect(txtCase, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (!loads::DescriptionFollowsNumber(env_.DialogMode)) {
            return;
        }
        const int number = loads::SelectionLineNumber(ui::ToWindows1252(typed.trimmed()));
        QString shown;
        for (int row = 0; row < lstCASEREC->count(); ++row) {
            const std::string line = ui::ToWindows1252(lstCASEREC->item(row)->text());
            if (number >= 0 && loads::SelectionLineNumber(line) == number) {
                shown = LineDescription(line);
                break;
            }
        }
        txtCASETIT->setText(shown);
    });
    Timer1.setSingleShot(true);
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, [this] { QDialog::reject(); });
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
    UpDate(-1);
}

void FrmSELCASE::Waiting(bool on)
{
    if (env_.SetWaitCursor) {
        env_.SetWaitCursor(on);
    }
}

void FrmSELCASE::UpDate(int line)
{
    lstCASEREC->blockSignals(true);
    lstCASEREC->clear();
    lstCASEREC->blockSignals(false);
    loads::SelectionListing listing;
    try {
        listing = loads::ListSelection(env_, txtCase->Bytes());
    } catch (const std::exception& e) {
        env_.ctx.prompter.Message(e.what(), "Select", common::Icon::Exclamation);
        env_.DialogMode = -1;
        Timer1.start();
        return;
    }
    if (listing.validMode) {
        setWindowTitle(ui::FromWindows1252(listing.caption));
        // The number names the kind of set asked for, so that a refusal of
        // it says which.
        txtCase->setAccessibleName(ui::FromWindows1252(listing.what + " number"));
    }
    lstCASEREC->blockSignals(true);
    for (const std::string& l : listing.lines) {
        lstCASEREC->addItem(ui::FromWindows1252(l));
    }
    lstCASEREC->blockSignals(false);
    cmdSELCASE->setEnabled(listing.okEnabled);
    cmdSELDEL->setEnabled(listing.deleteEnabled);
    cmdSELDEL->setVisible(listing.deleteVisible);
    if (listing.numberText) {
        txtCase->setText(ui::FromWindows1252(*listing.numberText));
    }
    if (listing.descriptionText) {
        txtCASETIT->setText(ui::FromWindows1252(*listing.descriptionText));
    }
    if (!listing.found) {
        env_.ctx.prompter.Message(listing.notFoundText);
        Timer1.start();
        return;
    }
    if (line >= 0 && line < lstCASEREC->count()) {
        lstCASEREC->setCurrentRow(line);
        FillFromLine(line);
    }
}

void FrmSELCASE::FillFromLine(int row)
{
    if (row < 0 || row >= lstCASEREC->count()) {
        return;
    }
    const std::string line = ui::ToWindows1252(lstCASEREC->item(row)->text());
    const int number = loads::SelectionLineNumber(line);
    txtCASETIT->setText(LineDescription(line));
    txtCase->setText(QString::number(number < 0 ? 0 : number));
}

void FrmSELCASE::Ok()
{
    Waiting(true);
    const int selected = lstCASEREC->currentRow();
    env_.CloseDialog = [this] { hide(); };
    const loads::SelectionOutcome outcome =
        loads::SelectionOk(env_, txtCase->Bytes(), ui::ToWindows1252(txtCASETIT->text()));
    env_.CloseDialog = nullptr;
    Waiting(false);
    switch (outcome) {
        case loads::SelectionOutcome::Close:
            ReturnFocus();
            accept();
            QApplication::processEvents();
            break;
        case loads::SelectionOutcome::Refill:
            UpDate(selected);
            break;
        case loads::SelectionOutcome::StayOpen:
            break;
    }
}

void FrmSELCASE::ReturnFocus()
{
    // The window that asked (a report window, a dialog of its own) gets the
    // focus back; the main window only when no other one was active or the
    // requester has gone meanwhile.
    QWidget* back = requester_ != nullptr && requester_ != this && requester_->isVisible() ? requester_.data()
                                                                                           : mainWindow_;
    if (back != nullptr) {
        back->raise();
        back->activateWindow();
    }
}

void FrmSELCASE::Delete()
{
    const int remembered = lstCASEREC->currentRow();
    Waiting(true);
    const loads::SelectionOutcome outcome = loads::SelectionDelete(env_, txtCase->Bytes());
    Waiting(false);
    if (outcome != loads::SelectionOutcome::Refill) {
        return;
    }
    UpDate(-1);
    if (Timer1.isActive()) {
        return;
    }
    const int line = loads::LineAfterDelete(remembered, lstCASEREC->count());
    if (line >= 0) {
        lstCASEREC->setCurrentRow(line);
        FillFromLine(line);
    }
}

void FrmSELCASE::reject()
{
    env_.DialogMode = -1;
    ReturnFocus();
    ui::KitDialog::reject();
}

bool FrmSELCASE::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtCASETIT && e->type() == QEvent::KeyPress && env_.DialogMode == 14) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (cmdSELCASE->isEnabled()) {
                Ok();
            }
            return true;
        }
    }
    return ui::KitDialog::eventFilter(watched, e);
}

bool ShowSelection(loads::SelectionEnv& env, QWidget* mainWindow)
{
    FrmSELCASE dialog(env, mainWindow);
    dialog.exec();
    return env.DialogMode != -1;
}

}  // namespace loadsforms
