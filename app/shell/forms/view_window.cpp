#include "app/shell/forms/view_window.h"

#include <QPainter>
#include <QWheelEvent>

#include "app/shell/status_line.h"

namespace shellforms {

ViewWindow::ViewWindow(int view, QWidget* parent) : QWidget(parent), view_(view)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

void ViewWindow::SetBackColour(int colour)
{
    back_ = QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    update();
}

void ViewWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), back_);
}

void ViewWindow::wheelEvent(QWheelEvent* e)
{
    // One notch is 120 units either way; a turn towards the user zooms out.
    const int delta = e->angleDelta().y();
    if (delta != 0 && OnViewCommand) {
        OnViewCommand(shell::WheelViewCommand(delta));
    }
    e->accept();
}

}  // namespace shellforms
