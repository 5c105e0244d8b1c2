#include "app/shell/forms/splash_about.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/shell/startup.h"
#include "ui/cp1252.h"

namespace shellforms {

namespace {

// Twips to pixels at the usual 96 dots per inch.
int Px(int twips)
{
    return twips / 15;
}

QLabel* StyledLabel(const QString& text, double points, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSizeF(points);
    f.setBold(true);
    f.setItalic(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

FrmSplash::FrmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setFixedSize(Px(4905), Px(1365));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(StyledLabel(QStringLiteral("Loading     Kestrav"), 18, frame));
    version = new QLabel(QString::fromStdString(shell::SplashVersionText()), frame);
    version->setAlignment(Qt::AlignCenter);
    inner->addWidget(version);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(frame);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }
}

FrmAbout::FrmAbout(const std::string& userFolderText, const std::string& programFolderText, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("About Kestrav"));
    setModal(true);
    setFixedSize(Px(5820), Px(3645));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(StyledLabel(QStringLiteral("Kestrav"), 13.5, frame));
    inner->addWidget(StyledLabel(QStringLiteral("Structural Analysis System"), 8.25, frame));
    version = new QLabel(QString::fromStdString(shell::AboutVersionText()), frame);
    version->setAlignment(Qt::AlignCenter);
    inner->addWidget(version);

    userFolder = new QLabel(ui::FromShownText(userFolderText), this);
    programFolder = new QLabel(ui::FromShownText(programFolderText), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(userFolder);
    layout->addWidget(programFolder);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    if (parent != nullptr) {
        const QRect r = parent->geometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + Px(2000));
    }
}

}  // namespace shellforms
