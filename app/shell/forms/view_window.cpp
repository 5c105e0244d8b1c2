/*
 * Drawing is kept off screen: callers draw into a back buffer and a transparent overlay, both made
 * when first asked for, and paintEvent copies them to the widget with the overlay on top. A
 * request after a size change replaces the image. Wheel turns and resizes go out through
 * callbacks, which may be left unset.
 */
#include "app/shell/forms/view_window.h"

#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include "app/shell/status_line.h"
#include "ui/image_canvas.h"

namespace shellforms {

ViewWindow::ViewWindow(int view, QWidget* parent) : QWidget(parent), view_(view)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

ViewWindow::~ViewWindow() = default;

void ViewWindow::SetBackColour(int colour)
{
    // Red is the low byte: 33023 (255 + 256 * 128) gives red 255, green 128, blue 0. A buffer
    // already made keeps its old background until Buffer() makes a new one.
    back_ = QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    update();
}

void ViewWindow::Clear()
{
    buffer_.reset();
    update();
}

gfx::Canvas* ViewWindow::Buffer()
{
    // At least one pixel each way, so that a collapsed window still gets a valid image.
    const int w = std::max(width(), 1);
    const int h = std::max(height(), 1);
    if (!buffer_ || buffer_->Image().width() != w || buffer_->Image().height() != h) {
        const gfx::Colour back =
            gfx::Rgb(unsigned(back_.red()), unsigned(back_.green()), unsigned(back_.blue()));
        buffer_ = std::make_unique<ui::ImageCanvas>(w, h, back, logicalDpiY());
    }
    return buffer_.get();
}

gfx::Canvas* ViewWindow::Overlay()
{
    const int w = std::max(width(), 1);
    const int h = std::max(height(), 1);
    if (!overlay_ || overlay_->Image().width() != w || overlay_->Image().height() != h) {
        overlay_ = std::make_unique<ui::ImageCanvas>(ui::ImageCanvas::Transparent{}, w, h, logicalDpiY());
    }
    return overlay_.get();
}

void ViewWindow::ClearOverlay()
{
    if (overlay_) {
        overlay_.reset();
        update();
    }
}

void ViewWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (buffer_) {
        p.drawImage(0, 0, buffer_->Image());
    } else {
        p.fillRect(rect(), back_);
    }
    if (overlay_) {
        p.drawImage(0, 0, overlay_->Image());
    }
}

void ViewWindow::wheelEvent(QWheelEvent* e)
{
    // One notch is 120 units either way; a turn towards the user zooms out.
    const int delta = e->angleDelta().y();
    if (delta != 0 && OnViewCommand) {
        OnViewCommand(shell::WheelViewCommand(delta));
    }
    // Accepted even when no command ran, so the turn does not pass on to the parent widget.
    e->accept();
}

void ViewWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (e->size() != e->oldSize() && OnResized) {
        OnResized();
    }
}

}  // namespace shellforms
