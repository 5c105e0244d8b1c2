/*
 * Runs a small modal dialog over a list of picked items and reports the chosen one through the
 * session. ShowMultiPick builds the dialog, blocks in exec() and then reads PickedLabel, which
 * Select and the Cancel button write before they end the dialog. Keys typed in the list come
 * through eventFilter, so a line can be taken without touching the buttons. Closing passes through
 * done, where the check box state is handed on.
 */
#include "app/views/forms/frm_multipick.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/session/session.h"
#include "app/views/entity_pick.h"
#include "ui/cp1252.h"
#include "ui/field_kit.h"

namespace viewforms {

FrmMultiPick::FrmMultiPick(shell::Session& s, const std::vector<std::string>& lines, QWidget* mainWindow)
    : QDialog(mainWindow,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      s_(s)
{
    setWindowTitle(QStringLiteral("Multiple Selection"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(9);
    list_->setFont(mono);
    for (const std::string& line : lines) {
        list_->addItem(ui::FromWindows1252(line));
    }
    // The filter sees key presses before the list does, so letters choose a line instead of
    // starting the list's own search by typing.
    list_->installEventFilter(this);
    layout->addWidget(list_);

    auto* row = new QHBoxLayout;
    select_ = new QPushButton(QStringLiteral("Select"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    disable_ = new QCheckBox(QStringLiteral("Disable Multiple Selection"), this);
    for (QPushButton* b : {select_, cancel_}) {
        b->setAutoDefault(false);
        b->setFixedWidth(56);
    }
    row->addWidget(select_);
    row->addWidget(cancel_);
    row->addWidget(disable_, 1);
    layout->addLayout(row);
    connect(select_, &QPushButton::clicked, this, [this] { Select(); });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        s_.PickedLabel = 0;
        reject();
    });

    setFixedSize(ui::TwipsToPixels(4815), ui::TwipsToPixels(1590));
    ui::PlaceCentredDialog(this, mainWindow);
}

void FrmMultiPick::Select()
{
    // Rows count from 0 and labels from 1: row 2 gives 3. With no current row currentRow() is -1,
    // which gives 0, the same as Cancel.
    s_.PickedLabel = std::int16_t(list_->currentRow() + 1);
    accept();
}

void FrmMultiPick::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Highlighting the first row gives a key press a line to take straight away.
    if (list_->count() > 0) {
        list_->setCurrentRow(0);
    }
    list_->setFocus();
}

bool FrmMultiPick::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == list_ && e->type() == QEvent::KeyPress) {
        // Any character, Enter and Escape included, takes the highlighted
        // line; the arrow and paging keys only move the highlight and Tab
        // moves on to the buttons.
        const auto* key = static_cast<QKeyEvent*>(e);
        if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
            Select();
            // Reporting the key as handled keeps the list from acting on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void FrmMultiPick::done(int r)
{
    // accept() and reject() both end here, so the box is read in one place for either outcome.
    views::CloseMultiPick(s_, disable_->isChecked() ? 1 : 0);
    QDialog::done(r);
}

std::int16_t ShowMultiPick(shell::Session& s, const std::vector<std::string>& lines, QWidget* mainWindow)
{
    FrmMultiPick list(s, lines, mainWindow);
    list.exec();
    if (mainWindow != nullptr) {
        mainWindow->activateWindow();
    }
    return s.PickedLabel;
}

}  // namespace viewforms
