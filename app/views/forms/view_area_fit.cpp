#include "app/views/forms/view_area_fit.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>

#include "app/views/view_windows.h"

namespace viewforms {

ViewAreaFit::ViewAreaFit(QMdiArea* area) : QObject(area), area_(area), viewport_(area->viewport())
{
    viewport_->installEventFilter(this);
}

QSize ViewAreaFit::AreaSize() const
{
    return area_->viewport()->size();
}

bool ViewAreaFit::eventFilter(QObject* watched, QEvent* event)
{
    // Compared with the viewport kept at the start: the filter also sees the
    // events of the area's own destruction, when the area may no longer be
    // asked for anything.
    if (watched == viewport_ && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        Follow(resize->oldSize(), resize->size());
    }
    return QObject::eventFilter(watched, event);
}

void ViewAreaFit::Follow(const QSize& before, const QSize& now)
{
    for (QMdiSubWindow* w : area_->subWindowList()) {
        if (w->isMaximized() || w->isMinimized()) {
            continue;
        }
        const QRect r = w->geometry();
        if (before.isValid() && r == QRect(QPoint(0, 0), before)) {
            w->setGeometry(QRect(QPoint(0, 0), now));
            continue;
        }
        const views::ViewWindowGeometry fitted =
            views::FitIntoArea({r.top(), r.left(), r.height(), r.width(), 0}, now.width(), now.height());
        const QRect inside(fitted.Left, fitted.Top, fitted.Width, fitted.Height);
        if (inside != r) {
            w->setGeometry(inside);
        }
    }
}

}  // namespace viewforms
