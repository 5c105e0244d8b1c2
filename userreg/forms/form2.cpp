/*
 * Shows the registration window and passes what it holds to the userreg functions, which do the
 * reading, checking and writing. The constructor builds the widgets and fills in a prompter and a
 * busy pointer where the caller gave none. Load must run next, since it puts the settings into the
 * boxes and remembers the template folder. A click on Command1 gathers the boxes through Values,
 * runs Create and closes the window only on success. The outcome stays in exitStatus_ for the
 * caller to read after the dialog ends.
 */
#include "userreg/forms/form2.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/cp1252.h"
#include "ui/qt_prompter.h"

namespace userforms {

Form2::Form2(userreg::RegistrationEnv env, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      env_(std::move(env))
{
    setWindowTitle(QStringLiteral("Kestrav - Local User Registration Utility"));

    const char* labels[4] = {"New Kestrav User Folder (HKCU)", "Kestrav System Folder (HKLM)",
                             "Existing Kestrav User Folder (HKCU) ",
                             "Existing Kestrav System Folder (HKCU) "};
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < 4; ++i) {
        Label1[std::size_t(i)] = new QLabel(QString::fromLatin1(labels[i]), this);
        QLineEdit* box = new QLineEdit(this);
        box->setFont(bold);
        box->setMinimumWidth(420);
        Text1[std::size_t(i)] = box;
    }
    Text1[1]->setEnabled(false);
    Text1[2]->setEnabled(false);
    Text1[3]->setEnabled(false);
    Check2 = new QCheckBox(QStringLiteral("Enable for re-registration of System Folder (HKCU)"), this);
    Check1 = new QCheckBox(
        QStringLiteral("Copy Existing User Properties etc to New Kestrav User Folder (will not overwrite)"),
        this);
    Check1->setChecked(true);
    Command1 = new QPushButton(QStringLiteral("Create and Register New Kestrav Folder (HKCU)"), this);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);

    auto* layout = new QVBoxLayout(this);
    auto addBox = [&](int i) {
        layout->addWidget(Label1[std::size_t(i)]);
        layout->addWidget(Text1[std::size_t(i)]);
    };
    addBox(3);
    addBox(2);
    layout->addSpacing(8);
    addBox(1);
    layout->addWidget(Check2);
    layout->addSpacing(8);
    addBox(0);
    layout->addWidget(Check1);
    layout->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Unticking only greys the box: its text stays, and Values reads it whether enabled or not.
    connect(Check2, &QCheckBox::toggled, Text1[1], &QLineEdit::setEnabled);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    // env_.prompter is a plain pointer, so a prompter made here is owned by ownPrompter_ and lives
    // as long as the window; one from the caller is not owned.
    if (env_.prompter == nullptr) {
        ownPrompter_ = std::make_unique<ui::QtPrompter>(this);
        env_.prompter = ownPrompter_.get();
    }
    if (!env_.busy) {
        env_.busy = [this](bool on) {
            if (on) {
                // Override cursors stack, so each call with true needs one with false. The repaint
                // draws at once, because the copy runs in this thread and holds up the event loop.
                QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
                repaint();
            } else {
                QApplication::restoreOverrideCursor();
            }
        };
    }
}

Form2::~Form2() = default;

bool Form2::Load()
{
    // Centred on the screen.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // rect() must already have its final size here, hence adjustSize first.
        move(area.center() - rect().center());
    }
    userreg::RegistrationForm form;
    const bool loaded = userreg::LoadRegistration(env_, form);
    // The boxes are filled even after a failed load, with whatever was read before it.
    Text1[0]->setText(ui::PathText(form.newUserFolder));
    Text1[1]->setText(ui::PathText(form.programFolder));
    Text1[2]->setText(ui::PathText(form.userFolder));
    Text1[3]->setText(ui::PathText(form.userProgramFolder));
    // No box shows this folder, so it is kept aside for Values. With a program folder /opt/k/bin
    // it is /opt/k, and later edits of that box do not change it.
    copySource_ = form.copySource;
    exitStatus_ = loaded ? 0 : 1;
    return loaded;
}

userreg::RegistrationForm Form2::Values() const
{
    userreg::RegistrationForm form;
    form.newUserFolder = ui::PathBytes(Text1[0]->text());
    form.programFolder = ui::PathBytes(Text1[1]->text());
    form.userFolder = ui::PathBytes(Text1[2]->text());
    form.userProgramFolder = ui::PathBytes(Text1[3]->text());
    form.copyFiles = Check1->isChecked();
    form.copySource = copySource_;
    return form;
}

void Form2::Command1Click()
{
    // A failure leaves the window open for a correction.
    exitStatus_ = userreg::Create(env_, Values());
    // Cancel leaves exitStatus_ alone, so cancelling after a failed attempt still reports 1.
    if (exitStatus_ == 0) {
        accept();
    }
}

}  // namespace userforms
