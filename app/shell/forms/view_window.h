// A view window of the main window (an MDI child): the drawing surface of one
// view of the model. It keeps its view number, paints its background in the
// scheme's colour and turns mouse-wheel turns into zoom view commands; the
// model drawing itself is done by the drawing subsystem through ViewCommand.
#pragma once

#include <QWidget>

#include <functional>

namespace shellforms {

class ViewWindow : public QWidget {
    Q_OBJECT
public:
    // view: the view number (0 for "View  1").
    ViewWindow(int view, QWidget* parent = nullptr);

    int View() const { return view_; }
    // Background colour of the scheme (red + 256 green + 65536 blue).
    void SetBackColour(int colour);
    // Runs a view command of the wheel: 3 zoom in, 4 zoom out.
    std::function<void(int code)> OnViewCommand;
    // Clears the drawing to the background.
    void Clear() { update(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    int view_;
    QColor back_{Qt::black};
};

}  // namespace shellforms
