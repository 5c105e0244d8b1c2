/*
 * Shows one view from off-screen images and passes its input on. Drawing code takes a canvas from
 * Buffer or Overlay and paints on it; paintEvent only copies the finished images, the overlay
 * last. Mouse, keys, wheel, focus, resizing and refused closing leave through the On... callbacks,
 * each of which may be unset. The legend is a child widget with a picture of its own: it is sized
 * with Fit, drawn through Canvas and made visible by Present, in that order, since a change of
 * size discards the canvas.
 */
#include "app/views/forms/view_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>

#include "app/session/status_line.h"
#include "ui/image_canvas.h"

namespace viewforms {

namespace {

// Twips to pixels at the usual 96 dots per inch.
constexpr int kTwips = 15;

}  // namespace

// The standard legend is 77 by 187 pixels (1155 / 15 and 2805 / 15) and stands 2 pixels below the
// top of the view. It starts hidden.
LegendBox::LegendBox(QWidget* parent)
    : QWidget(parent), picture_(1155 / kTwips, 2805 / kTwips, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("picConTLegend"));
    picture_.fill(Qt::black);
    setGeometry(0, 30 / kTwips, picture_.width(), picture_.height());
    setFocusPolicy(Qt::ClickFocus);
    hide();
}

LegendBox::~LegendBox() = default;

// Made on first use and owned by the box. The pointer is good only until Fit changes the size, so
// it should be fetched again after each Fit.
gfx::Canvas* LegendBox::Canvas()
{
    if (!canvas_) {
        canvas_ = std::make_unique<ui::ImageCanvas>(picture_.width(), picture_.height(), gfx::kBlack,
                                                    logicalDpiY());
    }
    return canvas_.get();
}

void LegendBox::Fit(QSize size)
{
    // No size given: the standard one.
    const QSize standard(1155 / kTwips, 2805 / kTwips);
    // The width never falls below the standard, but any positive height is taken as given: 50 by
    // 300 becomes 77 by 300, and an invalid size becomes 77 by 187.
    size = QSize(std::max(size.width(), standard.width()),
                 size.height() > 0 ? size.height() : standard.height());
    if (size != picture_.size()) {
        picture_ = QImage(size, QImage::Format_RGB32);
        picture_.fill(Qt::black);
        canvas_.reset();
        resize(size);
    }
    // A box that would run past the bottom of the view stands higher.
    if (parentWidget() != nullptr && y() + height() > parentWidget()->height()) {
        // With a view 300 high, a legend 187 high at y = 150 would end at 337, so it moves up to
        // 113. One taller than the view stands at 0 and is cut at the bottom.
        move(x(), std::max(0, parentWidget()->height() - height()));
    }
}

// Takes a copy, so later drawing on the canvas stays unseen until the next Present.
void LegendBox::Present()
{
    if (canvas_) {
        picture_ = canvas_->Image().copy();
    }
    update();
}

void LegendBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

// Only the left button starts a drag; pressing another one meanwhile cancels it. The box does not
// follow the mouse but is placed on release. Accepting the event keeps it from reaching the view
// underneath.
void LegendBox::mousePressEvent(QMouseEvent* e)
{
    dragging_ = e->button() == Qt::LeftButton;
    e->accept();
}

void LegendBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (dragging_ && e->button() == Qt::LeftButton) {
        dragging_ = false;
        if (auto* view = qobject_cast<ViewWindow*>(parentWidget())) {
            view->DropLegend(mapToParent(e->position().toPoint()));
        }
    }
    e->accept();
}

// A click gives the legend the focus, so keys are handed to the view, which would otherwise miss
// them.
void LegendBox::keyPressEvent(QKeyEvent* e)
{
    if (parentWidget() != nullptr) {
        QCoreApplication::sendEvent(parentWidget(), e);
    }
}

// Focus on the legend counts as focus on its view.
void LegendBox::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (auto* view = qobject_cast<ViewWindow*>(parentWidget()); view != nullptr && view->OnFocus) {
        view->OnFocus();
    }
}

ViewWindow::ViewWindow(int view, QWidget* parent) : QWidget(parent), view_(view)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the surface before painting, so paintEvent has to supply the background
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // No least size of its own: a minimum larger than the MDI child that
    // holds it (four views tiled one above the other) would leave a surface
    // taller or wider than what is seen, its caption and fitted picture cut.
    // The view is drawn and fitted at the size it is shown at.
    // Moves without a button held draw the rubber figures.
    setMouseTracking(true);
    legend_ = new LegendBox(this);
}

ViewWindow::~ViewWindow() = default;

// Red is in the lowest byte and blue in the third: 255 is pure red. An existing buffer keeps the
// colour it was made with; the new one shows there after Clear or a change of size.
void ViewWindow::SetBackColour(int colour)
{
    back_ = QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    update();
}

// Pointers got from Buffer are dead after this. A frame set by ShowFrame stays and is still
// painted.
void ViewWindow::Clear()
{
    buffer_.reset();
    update();
}

// Returns the same canvas, with its contents, while the size stays the same. After a resize a new
// one in the background colour replaces it, so the view must be drawn again and old pointers
// dropped. The size is at least 1 by 1, even for a collapsed view.
gfx::Canvas* ViewWindow::Buffer()
{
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

void ViewWindow::DropLegend(const QPoint& at)
{
    const QPoint before = legend_->pos();
    legend_->move(at.x() - legend_->width() / 2, at.y() + legend_->height() / 2);
    // A drop that leaves the legend where it was is not reported.
    if (legend_->pos() != before && OnLegendMoved) {
        OnLegendMoved();
    }
}

// Closing is refused unless closeAllowed_ is set, and the refusal is reported so that the owner
// can react.
void ViewWindow::closeEvent(QCloseEvent* e)
{
    if (closeAllowed_) {
        e->accept();
        return;
    }
    e->ignore();
    if (OnCloseRefused) {
        OnCloseRefused();
    }
}

void ViewWindow::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (OnFocus) {
        OnFocus();
    }
}

namespace {

// Codes are joined by OR: a press or release passes its one button, a move passes all the buttons
// held, or 0 when there are none.
int ButtonCode(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? views::kButtonLeft : 0) | (b & Qt::RightButton ? views::kButtonRight : 0) |
           (b & Qt::MiddleButton ? views::kButtonMiddle : 0);
}

int ShiftCode(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? views::kShiftKey : 0) | (m & Qt::ControlModifier ? views::kCtrlKey : 0) |
           (m & Qt::AltModifier ? views::kAltKey : 0);
}

}  // namespace

void ViewWindow::Feed(Mouse kind, int button, QMouseEvent* e)
{
    if (OnMouse) {
        OnMouse(kind, button, ShiftCode(e->modifiers()), e->position());
    }
    e->accept();
}

void ViewWindow::mousePressEvent(QMouseEvent* e)
{
    // Focus is taken first, so that OnFocus runs ahead of the press when the focus moves here.
    setFocus();
    Feed(Mouse::Down, ButtonCode(e->button()), e);
}

void ViewWindow::mouseReleaseEvent(QMouseEvent* e)
{
    Feed(Mouse::Up, ButtonCode(e->button()), e);
}

void ViewWindow::mouseMoveEvent(QMouseEvent* e)
{
    // A move event has no button of its own, so the held buttons are read instead.
    Feed(Mouse::Move, ButtonCode(e->buttons()), e);
}

// Passes the first character of the key's text, so A gives 97, or 65 with Shift, and Escape is
// fixed at 27. Keys without text, such as the arrows, go to the base class.
void ViewWindow::keyPressEvent(QKeyEvent* e)
{
    int key = 0;
    if (e->key() == Qt::Key_Escape) {
        key = 27;
    } else if (!e->text().isEmpty()) {
        key = e->text().at(0).unicode();
    }
    if (key != 0 && OnKey) {
        OnKey(key);
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ViewWindow::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    if (OnFocusLost) {
        OnFocusLost();
    }
}

// Gives the drawn buffer alone, without overlay or frame, or a blank image in the background
// colour when nothing has been drawn.
QImage ViewWindow::Capture() const
{
    if (buffer_) {
        return buffer_->Image().convertToFormat(QImage::Format_ARGB32);
    }
    QImage blank(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32);
    blank.fill(back_);
    return blank;
}

// The frame hides the buffer, not the overlay, until a null image is passed.
void ViewWindow::ShowFrame(const QImage& frame)
{
    frame_ = frame;
    update();
}

void ViewWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!frame_.isNull()) {
        p.drawImage(0, 0, frame_);
    } else if (buffer_) {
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
    // A purely sideways turn has no vertical part and gives no command, yet the event is still
    // accepted.
    if (delta != 0 && OnViewCommand) {
        OnViewCommand(shell::WheelViewCommand(delta));
    }
    e->accept();
}

void ViewWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The buffer is not replaced here; until Buffer is next called, the old picture is painted
    // from the top left corner.
    if (e->size() != e->oldSize() && OnResized) {
        OnResized();
    }
}

}  // namespace viewforms
