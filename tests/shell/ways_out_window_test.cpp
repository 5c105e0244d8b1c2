// Every way out of a window while one of its boxes holds a text it refused,
// in the real main window, offscreen, on the portal frame: each button that
// takes no value (Close, Cancel), Escape and the close box leave the window,
// whether the refused box was left first or the button's own click refused
// it, and the model is as it was. One table: windows x ways out.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "app/session/controls.h"
#include "app/shell/model_menus.h"
#include "tests/model/mdl_test_support.h"
#include "tests/shell/kit_windows.h"
#include "ui/field_kit.h"

namespace shelltest {
namespace {

enum class Way { ButtonAfterTab, ButtonAtOnce, Escape, CloseBox };

const char* WayName(Way w)
{
    switch (w) {
        case Way::ButtonAfterTab:
            return "button after Tab";
        case Way::ButtonAtOnce:
            return "button at once";
        case Way::Escape:
            return "Escape";
        case Way::CloseBox:
            return "close box";
    }
    return "";
}

class WaysOutWindow : public KitWindowFixture {
protected:
    // The first box of the window that refuses "1x" as it is left, holding
    // that text; null when no box refuses it.
    static ui::NumberBox* RefusingBox(QWidget* w)
    {
        for (ui::NumberBox* box : w->findChildren<ui::NumberBox*>()) {
            if (!box->isVisible() || !box->isEnabled() || box->isReadOnly()) {
                continue;
            }
            Type(box);
            box->Commit();
            if (!box->HeldRefusal().isEmpty()) {
                return box;
            }
        }
        return nullptr;
    }

    static void Type(ui::NumberBox* box)
    {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("1x"));
    }

    // The buttons of the window that take no value.
    static std::vector<QAbstractButton*> NoValueButtons(QWidget* w)
    {
        std::vector<QAbstractButton*> out;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            const QString caption = b->text().remove(QLatin1Char('&')).trimmed();
            if (b->isVisible() && b->isEnabled() &&
                (caption == QStringLiteral("Close") || caption == QStringLiteral("Cancel"))) {
                out.push_back(b);
            }
        }
        return out;
    }
};

TEST_F(WaysOutWindow, EveryWayOutLeavesTheWindowPastARefusedBoxStoringNothing)
{
    for (const KitWindow& window : KitWindows()) {
        for (const Way way : {Way::ButtonAfterTab, Way::ButtonAtOnce, Way::Escape, Way::CloseBox}) {
            // Each button that takes no value is a way out of its own.
            for (std::size_t button = 0;; ++button) {
                SCOPED_TRACE(std::string(window.form) + " | " + WayName(way) + " " + std::to_string(button));
                const bool byButton = way == Way::ButtonAfterTab || way == Way::ButtonAtOnce;
                bool noMore = false;
                WithWindow(window, [&](QWidget* opened) {
                    // A window may delete itself once closed.
                    QPointer<QWidget> w = opened;
                    ui::NumberBox* box = RefusingBox(w);
                    ASSERT_NE(box, nullptr) << "no box refuses \"1x\"";
                    const std::vector<QAbstractButton*> buttons = NoValueButtons(w);
                    if (byButton && button >= buttons.size()) {
                        EXPECT_GT(button, 0u) << "no Close or Cancel button";
                        noMore = true;
                        return;
                    }
                    const std::string before = testing_support::Fingerprint(mdiStore);
                    switch (way) {
                        case Way::ButtonAfterTab:
                            box->setFocus(Qt::TabFocusReason);
                            QTest::keyClick(box, Qt::Key_Tab);
                            QTest::mouseClick(buttons[button], Qt::LeftButton);
                            break;
                        case Way::ButtonAtOnce:
                            // The click itself takes the focus from the box,
                            // which refuses the text again as it is left.
                            Type(box);
                            QTest::mouseClick(buttons[button], Qt::LeftButton);
                            break;
                        case Way::Escape:
                            box->setFocus(Qt::TabFocusReason);
                            QTest::keyClick(box, Qt::Key_Escape);
                            break;
                        case Way::CloseBox:
                            w->close();
                            break;
                    }
                    QApplication::processEvents();
                    EXPECT_TRUE(w.isNull() || !w->isVisible());
                    EXPECT_EQ(testing_support::Fingerprint(mdiStore), before);
                });
                QApplication::processEvents();
                if (!byButton || noMore || HasFatalFailure()) {
                    break;
                }
            }
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

}  // namespace
}  // namespace shelltest
