#include "prep/forms/quenlap_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "ui/cp1252.h"

namespace prep {

namespace {

// The window was laid out in twips; 15 twips make a pixel at the usual 96 dpi.
int Px(int twips)
{
    return twips / 15;
}

// Space kept between a caption and the right edge of the window.
constexpr int kRightMargin = 8;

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
    l->setText(ui::FromShownText(caption));
    FitCaption(l);
    l->show();
    QCoreApplication::processEvents();
}

void QuenlapWindow::FitCaption(QLabel* l) const
{
    // The laid-out size holds " Preparing Load Case 5" in the usual font; a
    // longer case number or a larger font widens the caption to the right
    // (and makes it taller) rather than cutting the number off.
    const QSize need = l->sizeHint();
    const int w = std::clamp(need.width(), Px(2310), std::max(Px(2310), width() - l->x() - kRightMargin));
    const int h = std::max(Px(285), need.height());
    l->resize(w, h);
}

}  // namespace prep
