// Keeps the view windows inside the working area of the main window: a view
// that filled the area keeps filling it when the area changes size (the main
// window is maximised or restored after the first view was made), and a view
// that would reach beyond the area is fitted into it, so that "Full" fits
// the model to what the user can see.
#pragma once

#include <QObject>
#include <QSize>

class QMdiArea;

namespace viewforms {

class ViewAreaFit : public QObject {
public:
    // Watches `area` (its parent) from now on.
    explicit ViewAreaFit(QMdiArea* area);

    // The working area's size in pixels.
    QSize AreaSize() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(const QSize& before, const QSize& now);

    QMdiArea* area_;
    QObject* viewport_;
};

}  // namespace viewforms
