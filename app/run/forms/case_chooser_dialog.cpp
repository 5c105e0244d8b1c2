/*
 * Shows a case listing as a modal list and passes the picked row on. ShowCaseChooser gets the
 * listing, runs the dialog and gives the chosen entry to AcceptCase; the dialog itself changes
 * nothing in the session. The two are joined by the row index, which is also the index into the
 * listing's entries.
 */
#include "app/run/forms/case_chooser_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/shell/session.h"
#include "common/errors.h"
#include "ui/cp1252.h"

namespace runforms {

FrmSELCASE::FrmSELCASE(const run::CaseListing& listing, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(ui::FromWindows1252(listing.caption));
    auto* top = new QVBoxLayout(this);
    lstCASEREC = new QListWidget(this);
    lstCASEREC->setObjectName(QStringLiteral("lstCASEREC"));
    // A fixed-pitch font keeps the padded numbers of CaseLine in line.
    lstCASEREC->setFont(QFont(QStringLiteral("Liberation Mono"), 9));
    for (const run::CaseEntry& e : listing.entries) {
        lstCASEREC->addItem(ui::FromWindows1252(run::CaseLine(e)));
    }
    // A line is 7 characters of number and 50 of description, so 60 leaves a little room.
    lstCASEREC->setMinimumWidth(lstCASEREC->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 60);
    if (lstCASEREC->count() > 0) {
        lstCASEREC->setCurrentRow(0);
    }
    top->addWidget(lstCASEREC);
    auto* buttons = new QHBoxLayout;
    cmdSELCASE = new QPushButton(QStringLiteral("OK"), this);
    cmdSELQUIT = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(cmdSELCASE);
    buttons->addWidget(cmdSELQUIT);
    top->addLayout(buttons);
    Connect(cmdSELCASE, [this] { Ok(); });
    Connect(cmdSELQUIT, [this] { reject(); });
    connect(lstCASEREC, &QListWidget::itemDoubleClicked, this, [this] { Ok(); });
    ui::PlaceModalDialog(this, mainWindow);
}

void FrmSELCASE::Ok()
{
    // currentRow is -1 when no row is current; the dialog then stays open.
    chosen_ = lstCASEREC->currentRow();
    if (chosen_ >= 0) {
        accept();
    }
}

bool ShowCaseChooser(QWidget* mainWindow, shell::Session& s, loads::LoadContext& ctx, std::int16_t request)
{
    // Set first, so that each early return below leaves -1; only AcceptCase puts the request in.
    s.DialogMode = -1;
    try {
        const auto listing = run::ListCases(s, request);
        if (!listing) {
            s.NotAvailable("This selection");
            return false;
        }
        if (listing->entries.empty()) {
            s.prompter.Message(run::kNoFilesExist);
            return false;
        }
        FrmSELCASE dialog(*listing, mainWindow);
        if (dialog.exec() != QDialog::Accepted || dialog.Chosen() < 0) {
            return false;
        }
        run::AcceptCase(s, ctx, request, listing->entries[std::size_t(dialog.Chosen())]);
        return true;
    } catch (const std::exception& e) {
        s.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        // AcceptCase may have stored the request before its reader threw, so the mode is put back.
        // Other fields it had already set keep their new values.
        s.DialogMode = -1;
        return false;
    }
}

}  // namespace runforms
