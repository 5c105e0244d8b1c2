/*
 * Shows the model check dialog and passes its settings to the checks. Opening goes through a form
 * entry registered on the session, which builds the dialog on first use and afterwards brings the
 * same one forward. A run turns the group box and the ticks into one CheckRun, and the checks hand
 * their findings back line by line to the list. The file-level pointer ties opening, lookup and
 * unloading to the same instance.
 */
#include "app/edit/forms/frm_checkmod.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "app/draw/graphics.h"
#include "app/model/language/numeric_fields.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"
#include "ui/cp1252.h"

namespace editforms {

namespace {

// QPointer goes null by itself when the form is destroyed, so the next opening builds a new form
// instead of touching a dead one.
QPointer<FrmCheckMod> g_checkForm;

// A box's tick as the check options hold it: 0 not ticked, 1 ticked, 2 greyed.
std::int32_t TickValue(const QCheckBox* box)
{
    switch (box->checkState()) {
        case Qt::Checked:
            return 1;
        // The constructor leaves the boxes two-state, so a user's click yields only 0 or 1 unless
        // other code makes a box tristate.
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

FrmCheckMod::FrmCheckMod(shell::Session& s, draw::Graphics& g, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::MSWindowsFixedSizeDialogHint),
      s_(s),
      g_(g),
      mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmCheckMod"));
    setWindowTitle(QStringLiteral("Model Checks"));

    auto* boxes = new QVBoxLayout;
    // The index ties everything together: caption i labels box i, and RunCheck writes its tick to
    // CheckOptions[i], so reordering the captions alone would mislabel the checks.
    for (int i = 0; i < edit::kCheckOptionCount; ++i) {
        const QString caption = QString::fromLatin1(edit::kCheckCaptions[std::size_t(i)]);
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        c->setAccessibleName(caption);
        Check1[std::size_t(i)] = c;
        boxes->addWidget(c);
    }

    auto* groupLabel = new QLabel(QStringLiteral("Add to Group No"), this);
    groupLabel->setObjectName(QStringLiteral("Label1"));
    txtNODE = new ui::NumberBox(ui::BoxKind::Whole, this);
    txtNODE->setObjectName(QStringLiteral("txtNODE(0)"));
    txtNODE->setAccessibleName(groupLabel->text());
    txtNODE->SetKeyFilter(model::KeyFilterInteger);
    txtNODE->setText(QStringLiteral("0"));
    txtNODE->setMaximumWidth(80);
    groupLabel->setBuddy(txtNODE);
    auto* group = new QHBoxLayout;
    group->addWidget(groupLabel);
    group->addWidget(txtNODE);
    group->addStretch(1);
    boxes->addLayout(group);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("Findings"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setMinimumSize(420, 260);

    runButton = propsforms::Button(this, "Run Check", "Command1(0)");
    closeButton = propsforms::Button(this, "Close", "Command1(1)");
    runButton->setAccessibleName(QStringLiteral("Run Check"));
    closeButton->setAccessibleName(QStringLiteral("Close"));
    Connect(runButton, [this] { RunCheck(); });
    Connect(closeButton, [this] { CloseClicked(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(runButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);

    auto* top = new QHBoxLayout;
    top->addLayout(boxes);
    top->addWidget(List1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    adjustSize();
    // The size is frozen only after the layouts are filled, because sizeHint is worked out from
    // their contents.
    setFixedSize(sizeHint());
    ui::PlaceToolWindow(this, mainWindow);
}

void FrmCheckMod::RunCheck()
{
    edit::CheckRun run;
    // Read before anything else changes: a refused number returns with the earlier findings still
    // listed and the wait cursor never set.
    if (!edit::ReadCheckGroupNo(txtNODE->Bytes(), run.CheckGroupNo)) {
        s_.prompter.Message(edit::kCheckGroupRange, shell::kProduct);
        return;
    }
    s_.window.SetWaitCursor(true);
    for (int i = 0; i < edit::kCheckOptionCount; ++i) {
        run.CheckOptions[std::size_t(i)] = TickValue(Check1[std::size_t(i)]);
    }
    // Findings are appended as they arrive, so the previous run's lines must go first.
    List1->clear();
    edit::RunModelChecks(s_, g_, run,
                         [this](const std::string& line) { List1->addItem(ui::FromShownText(line)); });
    s_.window.SetWaitCursor(false);
}

void FrmCheckMod::CloseClicked()
{
    propsforms::RaiseMainWindow(mainWindow_);
    QWidget::close();
}

void InstallCheckForm(shell::Session& s, draw::Graphics& g, QWidget* mainWindow)
{
    // The session and graphics are captured by reference, so both must outlive this entry.
    s.services.Forms["frmCheckMod"] = [&s, &g, mainWindow] {
        if (!g_checkForm) {
            auto* form = new FrmCheckMod(s, g, mainWindow);
            // Closing therefore destroys the form, and ticks, group number and findings start
            // afresh at the next opening.
            form->setAttribute(Qt::WA_DeleteOnClose);
            g_checkForm = form;
        }
        g_checkForm->show();
        g_checkForm->raise();
        g_checkForm->activateWindow();
    };
}

FrmCheckMod* CheckForm()
{
    return g_checkForm.data();
}

void CloseCheckForm()
{
    if (g_checkForm) {
        FrmCheckMod* form = g_checkForm.data();
        // Under WA_DeleteOnClose, close() only queues the deletion, so the form is still valid for
        // the delete below, which destroys it at once and drops the queued event.
        form->close();
        delete form;
    }
}

}  // namespace editforms
