/*
 * Runs the lines typed into a small tool window as commands. An event filter on the text box turns
 * Enter into InterpretBox, which converts the text to the code page, hands it to the session's
 * interpreter and puts back what was not accepted. A callback then lets the owner refresh its
 * controls.
 */
#include "app/shell/forms/frm_interp.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/session/session.h"
#include "app/shell/interp_commands.h"
#include "common/prompter.h"
#include "ui/cp1252.h"
#include "ui/field_kit.h"

namespace shellforms {

FrmInterp::FrmInterp(shell::Session& session, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool), session_(session)
{
    setObjectName(QStringLiteral("frmINTERP"));
    setWindowTitle(QStringLiteral("Command Interpreter"));
    // Closing destroys the window, so a pointer kept elsewhere must be dropped or guarded.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    txtCommand_ = new QPlainTextEdit(this);
    txtCommand_->setObjectName(QStringLiteral("txtCommand"));
    txtCommand_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The keys go to the text box and not to this window, hence the filter.
    txtCommand_->installEventFilter(this);
    layout->addWidget(txtCommand_);
    auto* row = new QHBoxLayout;
    check1_ = new QCheckBox(QStringLiteral("Auto re-draw"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    command1_ = new QPushButton(QStringLiteral("Close"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    row->addWidget(check1_);
    row->addStretch();
    row->addWidget(command1_);
    layout->addLayout(row);
    connect(command1_, &QPushButton::clicked, this, &QWidget::close);

    resize(420, 220);
    // Top 250 and left 1000 twips inside the main window.
    if (mainWindow != nullptr) {
        const QPoint origin = mainWindow->mapToGlobal(QPoint(0, 0));
        move(origin.x() + ui::TwipsToPixels(1000), origin.y() + ui::TwipsToPixels(250));
    }
}

void FrmInterp::InterpretBox()
{
    // A line holding a character the code page lacks is refused whole and
    // named, never stored with a "?" in its place.
    const QStringList typed = txtCommand_->toPlainText().split(QLatin1Char('\n'));
    std::string text;
    QString kept;
    QString refusals;
    for (int i = 0; i < typed.size(); ++i) {
        if (const auto c = ui::CharacterOutsideCodePage(typed[i])) {
            kept += (kept.isEmpty() ? QString() : QStringLiteral("\n")) + typed[i];
            refusals += QStringLiteral("\nLine %1: the code page holds no \"%2\": %3")
                            .arg(i + 1)
                            .arg(QString::fromUcs4(&*c, 1), typed[i].trimmed());
            continue;
        }
        text += ui::ToWindows1252(typed[i]) + "\n";
    }
    // Emptied before the commands run; the box is filled again only from kept.
    txtCommand_->clear();
    // The lines refused stay in the box, to be mended and entered again.
    for (const std::string& line : shell::InterpretTypedLines(session_, text, check1_->isChecked())) {
        // These follow the lines refused above, so the box may show them in another order than
        // typed.
        kept += (kept.isEmpty() ? QString() : QStringLiteral("\n")) + ui::FromWindows1252(line);
    }
    txtCommand_->setPlainText(kept);
    if (!refusals.isEmpty()) {
        // The message shows the refused characters themselves (UTF-8 reads as
        // its characters in a message).
        session_.prompter.Message("Lines not read:" + refusals.toUtf8().toStdString(), "Command Interpreter",
                                  common::Icon::Exclamation);
    }
    if (AfterInterpretation) {
        AfterInterpretation();
    }
}

// Enter interprets the whole box, which can hold several lines after a paste. Returning true keeps
// the key from the box, so no line break is added.
bool FrmInterp::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtCommand_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            InterpretBox();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace shellforms
