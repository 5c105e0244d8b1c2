// The property dialogs as they open, offscreen: every caption shows whole and
// every box at a size that shows what it holds, inside the dialog.
#include <gtest/gtest.h>

#include <QCheckBox>

#include <functional>

#include "app/props/forms/frm_bend.h"
#include "app/props/forms/frm_constprop.h"
#include "app/props/forms/frm_geomprop.h"
#include "app/props/forms/frm_insert_bend.h"
#include "app/props/forms/frm_matprop.h"
#include "app/props/forms/frm_plastic.h"
#include "app/props/forms/frm_sprgprop.h"
#include "app/props/forms/frm_tee.h"
#include "forms_fixture.h"
#include "tests/ui/layout_check.h"

namespace {

using namespace props_test;

TEST(PropDialogLayouts, EveryCaptionAndBoxShowsWhole)
{
    SessionFixture f;
    f.store->GeomCount = 1;
    f.store->GeomArea[1] = 0.012f;
    f.s.DialogResult = 1;
    // The table holds factories instead of widgets, so each dialog is built in its own turn of the
    // loop and is gone before the next one. The lambdas refer to the fixture, which therefore has
    // to outlive the table.
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> dialogs[] = {
        {"geometric properties", [&] { return std::make_unique<propsforms::FrmGEOMPROP>(f.s, nullptr); }},
        {"geometric properties, extended",
         [&] {
             // The box is ticked before the dialog is shown, so the layout measured is the
             // extended one.
             auto d = std::make_unique<propsforms::FrmGEOMPROP>(f.s, nullptr);
             d->findChild<QCheckBox*>("Check1")->setChecked(true);
             return d;
         }},
        {"material properties", [&] { return std::make_unique<propsforms::FrmMATPROP>(f.s, nullptr); }},
        {"spring properties", [&] { return std::make_unique<propsforms::FrmSPRGPROP>(f.s, nullptr); }},
        {"gap", [&] { return std::make_unique<propsforms::FrmGAP>(f.s, nullptr); }},
        {"plastic",
         [&] {
             // Set right before the constructor runs, so the plastic dialog opens with this value
             // and the dialogs earlier in the table do not see it.
             f.s.DialogReal = -85;
             return std::make_unique<propsforms::FrmPLASTIC>(f.s, nullptr);
         }},
        {"constant properties", [&] { return std::make_unique<propsforms::FrmCONSTPROP>(f.s, nullptr); }},
        {"general curve", [&] { return std::make_unique<propsforms::FrmGenCurve>(f.s, nullptr, false); }},
        {"bend coefficients", [&] { return std::make_unique<propsforms::FrmBEND>(f.s, nullptr); }},
        {"tee coefficients", [&] { return std::make_unique<propsforms::FrmTee>(f.s, nullptr); }},
        {"insert bend", [&] { return std::make_unique<propsforms::FrmInsertBend>(f.s, nullptr); }},
    };
    for (const auto& [what, make] : dialogs) {
        SCOPED_TRACE(what);
        const std::unique_ptr<QWidget> d = make();
        // Qt settles sizes when a window is shown and its pending events have run; measuring
        // before that would judge unfinished geometry.
        d->show();
        QApplication::processEvents();
        // Comparing with an empty list makes a failure print the faults themselves, and the
        // non-fatal check lets the remaining dialogs still be measured.
        EXPECT_EQ(layout_check::LayoutFaults(*d), std::vector<std::string>{});
        d->close();
    }
}

}  // namespace
