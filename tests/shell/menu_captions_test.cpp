// Captions of the main window's menus, items and buttons as the user reads
// them: "&" before a letter or digit marks the shortcut letter; any other
// "&" is shown as written.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <cstdlib>

#include "window_fixture.h"

namespace shelltest {
namespace {

using MenuCaptions = WindowFixture;

TEST_F(MenuCaptions, AnAmpersandThatMarksNoLetterIsShown)
{
    ASSERT_TRUE(mdi->StartUp("", Paths()));
    QStringList menus;
    for (const QMenu* m : mdi->findChildren<QMenu*>()) {
        // The text without its shortcut marks, as the menu shows it.
        menus << m->menuAction()->iconText();
    }
    EXPECT_TRUE(menus.contains(QStringLiteral("Reaction Forces & Moments"))) << menus.join('|').toStdString();
    EXPECT_TRUE(menus.contains(QStringLiteral("Couple Forces & Moments")));
    if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        // The menu that holds the two, as it opens.
        for (QMenu* m : mdi->findChildren<QMenu*>()) {
            if (m->menuAction()->iconText() == QStringLiteral("Reaction Forces & Moments")) {
                QMenu* plots = qobject_cast<QMenu*>(m->parentWidget());
                if (plots != nullptr) {
                    plots->popup(QPoint(0, 0));
                    QApplication::processEvents();
                    plots->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/plots_menu.png"));
                    plots->hide();
                }
            }
        }
    }

    // No caption anywhere in the window underlines a blank or a sign.
    auto letterOrNone = [](const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty()) {
            return true;
        }
        const int k = key[0].key();
        return (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
    };
    for (const QAction* a : mdi->findChildren<QAction*>()) {
        EXPECT_TRUE(letterOrNone(a->text())) << a->text().toStdString();
    }
    for (const QAbstractButton* b : mdi->findChildren<QAbstractButton*>()) {
        EXPECT_TRUE(letterOrNone(b->text())) << b->text().toStdString();
    }
}

}  // namespace
}  // namespace shelltest
