// Offscreen pictures of the property dialogs: each is laid out with its
// captions visible. With KESTRAV_GRAB_DIR set the pictures are written there
// as PNG files to be looked at.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPixmap>

#include "app/props/forms/frm_constprop.h"
#include "app/props/forms/frm_geomprop.h"
#include "app/props/forms/frm_matprop.h"
#include "app/props/forms/frm_plastic.h"
#include "app/props/forms/frm_sprgprop.h"
#include "forms_fixture.h"

namespace {

using namespace props_test;

void Grab(QWidget& w, const char* file)
{
    w.show();
    QApplication::processEvents();
    const QPixmap p = w.grab();
    EXPECT_FALSE(p.isNull());
    EXPECT_GT(p.width(), 200) << file;
    if (const char* dir = std::getenv("KESTRAV_GRAB_DIR")) {
        p.save(QString::fromLocal8Bit(dir) + "/" + file);
    }
    w.close();
}

TEST(PropDialogPictures, EveryDialogLaysOut)
{
    SessionFixture f;
    f.store->GeomCount = 1;
    f.store->GeomArea[1] = 0.012f;
    f.s.DialogResult = 1;
    {
        propsforms::FrmGEOMPROP d(f.s, nullptr);
        Grab(d, "geomprop.png");
    }
    {
        propsforms::FrmGEOMPROP d(f.s, nullptr);
        d.findChild<QCheckBox*>("Check1")->setChecked(true);
        Grab(d, "geomprop_extn.png");
    }
    {
        propsforms::FrmMATPROP d(f.s, nullptr);
        Grab(d, "matprop.png");
    }
    {
        propsforms::FrmSPRGPROP d(f.s, nullptr);
        Grab(d, "sprgprop.png");
    }
    {
        propsforms::FrmGAP d(f.s, nullptr);
        Grab(d, "gap.png");
    }
    {
        f.s.DialogReal = -85;
        propsforms::FrmPLASTIC d(f.s, nullptr);
        Grab(d, "plastic.png");
    }
    {
        propsforms::FrmCONSTPROP d(f.s, nullptr);
        Grab(d, "constprop.png");
    }
    {
        propsforms::FrmGenCurve d(f.s, nullptr, false);
        Grab(d, "gencurve.png");
    }
}

}  // namespace
