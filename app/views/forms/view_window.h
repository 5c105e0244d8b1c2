// A view window of the main window (an MDI child): the drawing surface of one
// view of the model. The drawing subsystem draws into its back buffer, an
// image the size of the client area that the window copies to the screen; a
// resize asks for a redraw at the new size, a wheel turn for a zoom. Its own
// close box does not close it (the Window menu does), and it carries the
// contour legend box, which the user can drag to another place in the view.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/views/pick_machine.h"

namespace gfx {
class Canvas;
}
namespace ui {
class ImageCanvas;
}

namespace viewforms {

// The contour legend box: a picture of its own, black, hidden until a legend
// is drawn. Dragged with the left button, it is dropped where the button is
// released; its keys go to the view.
class LegendBox : public QWidget {
    Q_OBJECT
public:
    explicit LegendBox(QWidget* parent);
    ~LegendBox() override;
    // The picture of the legend as shown.
    QImage& Picture() { return picture_; }
    // The surface the contour legend draws on, the size of the picture (made
    // on first use); Present shows what was drawn on it.
    gfx::Canvas* Canvas();
    void Present();
    // The box made `size` (at least the standard width, 1155 twips; the
    // standard height, 2805 twips, for a height of 0), its picture and surface
    // cleared when the size changes; its top left corner stays where it
    // stands unless the box would run past the bottom of the view: it then
    // stands higher.
    void Fit(QSize size);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    QImage picture_;
    std::unique_ptr<ui::ImageCanvas> canvas_;
    bool dragging_ = false;
};

class ViewWindow : public QWidget {
    Q_OBJECT
public:
    // view: the view number (0 for "View  1").
    ViewWindow(int view, QWidget* parent = nullptr);
    ~ViewWindow() override;

    int View() const { return view_; }
    // Background colour of the scheme (red + 256 green + 65536 blue).
    void SetBackColour(int colour);
    // Runs a view command of the wheel: 3 zoom in, 4 zoom out.
    std::function<void(int code)> OnViewCommand;
    // The client area changed size: the picture must be drawn again.
    std::function<void()> OnResized;
    // Clears the drawing to the background.
    void Clear();
    // The back buffer at the size of the client area: kept while that size
    // holds, made anew (cleared) when it changed.
    gfx::Canvas* Buffer();
    // Copies the back buffer to the screen.
    void Present() { update(); }
    // The overlay above the picture, for the rubber figures of a pick; made
    // on first use at the size of the client area.
    gfx::Canvas* Overlay();
    // Clears the overlay: the picture shows as it was, without a redraw.
    void ClearOverlay();
    // The back buffer as it stands (nullptr before the first drawing).
    const ui::ImageCanvas* BufferImage() const { return buffer_.get(); }
    // The picture as it shows now (the back buffer, or the background
    // before the first drawing), and a picture shown in place of the back
    // buffer until a null image gives the live picture back.
    QImage Capture() const;
    void ShowFrame(const QImage& frame);
    const QImage& Frame() const { return frame_; }

    // The close box is refused with this message (through the prompter of
    // the main window) unless AllowClose was called: only the Window menu
    // and the program close a view window.
    std::function<void()> OnCloseRefused;
    void AllowClose() { closeAllowed_ = true; }
    // The window got the focus (also through its legend box).
    std::function<void()> OnFocus;

    // Mouse, key and focus events for the pick machine: buttons 1 left, 2
    // right, 4 middle (summed while moving), shift keys 1 Shift, 2 Ctrl,
    // 4 Alt; positions in pixels of the window.
    enum class Mouse { Down, Up, Move };
    std::function<void(Mouse kind, int button, int shift, QPointF pos)> OnMouse;
    std::function<void(int key)> OnKey;
    std::function<void()> OnFocusLost;
    // The drag values of this window's middle-button drag.
    views::DragState& Drag() { return drag_; }

    LegendBox* Legend() const { return legend_; }
    // Places a dropped control: its left edge half its width left of the
    // drop point, its top edge half its height below it (pixels of the view).
    void DropLegend(const QPoint& at);
    // The legend box was dropped at another place: the picture is drawn
    // again so that no label stays under it.
    std::function<void()> OnLegendMoved;

protected:
    void paintEvent(QPaintEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Feed(Mouse kind, int button, QMouseEvent* e);

    int view_;
    views::DragState drag_;
    QColor back_{Qt::black};
    std::unique_ptr<ui::ImageCanvas> buffer_;
    std::unique_ptr<ui::ImageCanvas> overlay_;
    QImage frame_;
    LegendBox* legend_ = nullptr;
    bool closeAllowed_ = false;
};

}  // namespace viewforms
