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
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "app/session/controls.h"
#include "app/shell/model_menus.h"
#include "tests/model/mdl_test_support.h"
#include "tests/shell/window_fixture.h"
#include "ui/field_kit.h"

namespace shelltest {
namespace {

using shell::Indexed;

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

// A window: the task it belongs to, how it is opened, its control name.
struct Window {
    std::int16_t task;
    std::string item;  // a menu item, or empty for a form of the services
    const char* form;
};

std::vector<Window> Windows()
{
    const std::int16_t model = shell::kTaskModelDefinition, load = shell::kTaskLoadDefinition,
                       results = shell::kTaskOutputResults;
    return {
        {model, ModelItem("mnuNodes", "&Input"), "frmNODEIN"},
        {model, ModelItem("mnuNodes", "Align"), "frmAlign3"},
        {model, ModelItem("mnuNodes", "&Translate"), "frmTRANS"},
        {model, ModelItem("mnuNodes", "Coord Systems"), "frmCoord"},
        {model, ModelItem("mnuElems", "&Input/Modify"), "frmELEMIN"},
        {model, ModelItem("mnuElems", "&Offsets"), "frmOFFSETS"},
        {model, ModelItem("mnuSprings", "&Input/Modify - Node to Node"), "frmSPRGIN"},
        {model, ModelItem("mnuRests", "&Define/Edit"), "frmRESTRA"},
        {model, shell::kGeomProps, "frmGEOMPROP"},
        {model, shell::kMatProps, "frmMATPROP"},
        {model, shell::kCoupleProps, "frmSPRGPROP"},
        {model, shell::kModelCheckItem, "frmCheckMod"},
        {load, Indexed("mnuNLOADSI", 0), "frmNODELOAD"},
        {load, Indexed("mnuNODDISPI", 0), "frmNODEPRESC"},
        {load, Indexed("mnuPRTI", 4), "frmNoTemp"},
        {load, Indexed("mnuEPTLDI", 0), "frmPOINTLD"},
        {load, Indexed("mnuELDISTI", 0), "frmUDL"},
        {load, Indexed("mnuELDISTI", 1), "frmDISTLDS"},
        {load, Indexed("mnuPRTI", 0), "frmPRESS"},
        {load, Indexed("mnuFEPressMI", 0), "frmFEPress"},
        {load, Indexed("mnuFEPressMI", 1), "frmPressDist"},
        {load, "", "frmTempProf"},
        {load, "", "frmNL_LoadEFF"},
        {load, "", "frmPROPLOADS"},
        {results, "", "frmSCALE"},
        {results, "", "frmContour"},
    };
}

class WaysOutWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortalInView();
    }

    static QWidget* Shown(const char* form)
    {
        for (QWidget* w : QApplication::allWidgets()) {
            if (w->objectName() == QString::fromLatin1(form) && w->isVisible()) {
                return w;
            }
        }
        return nullptr;
    }

    // Runs body on the window once it is shown: inside its own event loop
    // for a modal window, after the menu item returns for another.
    void WithWindow(const Window& w, const std::function<void(QWidget*)>& body)
    {
        SwitchTask(w.task);
        bool ran = false;
        const auto run = [&] {
            QWidget* shown = Shown(w.form);
            if (ran || shown == nullptr) {
                return;
            }
            ran = true;
            QApplication::setActiveWindow(shown->window());
            body(shown);
            // A window the body could not leave is closed, so that a modal
            // one gives the menu item back.
            if (QWidget* left = Shown(w.form)) {
                left->close();
            }
        };
        QTimer::singleShot(0, mdi.get(), run);
        if (w.item.empty()) {
            mdi->session().ShowForm(w.form, w.form);
        } else {
            Trigger(w.item);
        }
        QApplication::processEvents();
        run();
        EXPECT_TRUE(ran) << w.form << " did not open";
    }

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
    for (const Window& window : Windows()) {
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
