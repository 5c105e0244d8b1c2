// A picture of the main window with some of its child windows drawn over it,
// for looking at the windows by eye.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <initializer_list>

namespace results_testing {

// Saves the picture as `name` in `folder`.
inline void SaveWindowShot(QWidget* main, std::initializer_list<QWidget*> windows, const char* folder,
                           const char* name)
{
    QPixmap picture = main->grab();
    QPainter p(&picture);
    for (QWidget* x : windows) {
        p.drawPixmap(x->geometry().topLeft() - main->geometry().topLeft(), x->grab());
    }
    p.end();
    picture.save(QString::fromLocal8Bit(folder) + QStringLiteral("/") + QString::fromLatin1(name));
}

}  // namespace results_testing
