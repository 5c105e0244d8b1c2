// A view window of the main window (an MDI child): the drawing surface of one
// view of the model. The drawing subsystem draws into its back buffer, an
// image the size of the client area that the window copies to the screen; a
// resize asks for a redraw at the new size, a wheel turn for a zoom.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace gfx {
class Canvas;
}
namespace ui {
class ImageCanvas;
}

namespace shellforms {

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

protected:
    void paintEvent(QPaintEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int view_;
    QColor back_{Qt::black};
    std::unique_ptr<ui::ImageCanvas> buffer_;
    std::unique_ptr<ui::ImageCanvas> overlay_;
};

}  // namespace shellforms
