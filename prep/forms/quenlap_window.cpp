#include "prep/forms/quenlap_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "ui/cp1252.h"

namespace prep {

namespace {

// The window was laid out in twips; 15 twips make a pixel at the usual 96 dpi.
int Px(int twips)
{
    return twips / 15;
}

}  // namespace

QuenlapWindow::QuenlapWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Kestrav - Analysis Preparation"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint | Qt::Tool);
    setFixedSize(Px(4545), Px(2130));
    const int tops[2] = {585, 1170};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(QStringLiteral(" Preparing Load Case"), this);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setGeometry(Px(990), Px(tops[i]), Px(2310), Px(285));
        labels_[i] = l;
    }
    labels_[1]->hide();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - rect().center());
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursorSet_ = true;
}

QuenlapWindow::~QuenlapWindow()
{
    if (cursorSet_) {
        QApplication::restoreOverrideCursor();
    }
}

void QuenlapWindow::ShowLabel(int index, const std::string& caption)
{
    QLabel* l = Label1(index);
    l->setText(ui::FromWindows1252(caption));
    l->show();
    QCoreApplication::processEvents();
}

}  // namespace prep
