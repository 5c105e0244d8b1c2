// The windows of the main window whose boxes are number boxes of the field
// kit, and how a test opens one: by its menu item in its task, or as a form
// of the services, on the portal frame in view.
#pragma once

#include <QApplication>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/session/controls.h"
#include "app/shell/model_menus.h"
#include "window_fixture.h"

namespace shelltest {

// A window: the task it belongs to, how it is opened, its control name.
struct KitWindow {
    std::int16_t task;
    std::string item;  // a menu item, or empty for a form of the services
    const char* form;
};

inline std::vector<KitWindow> KitWindows()
{
    using shell::Indexed;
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

// The main window on the portal frame in view, opening the windows above.
class KitWindowFixture : public WindowFixture {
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
    void WithWindow(const KitWindow& w, const std::function<void(QWidget*)>& body)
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
};

}  // namespace shelltest
