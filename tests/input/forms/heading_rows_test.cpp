// The input dialogs with a row of column headings, offscreen: each heading is
// a label of its own standing over the box (or list column) it names, and the
// window shows whole at its size with every heading over its field.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/input/forms/frm_cables.h"
#include "app/input/forms/frm_elemin.h"
#include "app/input/forms/frm_evlist.h"
#include "app/input/forms/frm_offsets.h"
#include "app/input/forms/frm_release.h"
#include "app/input/forms/frm_reslist.h"
#include "app/input/forms/frm_restra.h"
#include "app/input/forms/frm_sprcpl.h"
#include "app/input/forms/frm_sprgin.h"
#include "app/input/forms/frm_vlist.h"
#include "app/input/forms/generation_forms.h"
#include "tests/input/element_fixture.h"
#include "tests/ui/layout_check.h"
#include "ui/painter_canvas.h"

namespace inputtest {
namespace {

// The headings of a shown window, row by row and left to right, each as
// "heading > name":
// the name of the control right under the heading's centre (its accessible
// name, else its object name); for a heading over a list, the list's.
std::vector<std::string> HeadingsAndFields(QWidget& w)
{
    struct Found {
        int y, x;
        std::string text;
    };
    std::vector<Found> found;
    for (const QLabel* heading : w.findChildren<QLabel*>()) {
        if (qobject_cast<const ui::HeadingRow*>(heading->parentWidget()) == nullptr ||
            !heading->isVisibleTo(&w)) {
            continue;
        }
        const QPoint centre = heading->mapTo(&w, QPoint(heading->width() / 2, heading->height()));
        const QWidget* under = nullptr;
        int top = 0;
        for (const QWidget* c : w.findChildren<QWidget*>()) {
            if (qobject_cast<const QLabel*>(c) || qobject_cast<const ui::HeadingRow*>(c) ||
                !c->isVisibleTo(&w) || layout_check::PartOfCompound(c, &w) ||
                c->objectName().startsWith(QLatin1String("qt_"))) {
                continue;
            }
            const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
            if (r.left() <= centre.x() && centre.x() <= r.right() && r.top() >= centre.y() &&
                (under == nullptr || r.top() < top)) {
                under = c;
                top = r.top();
            }
        }
        const QString name = under == nullptr                     ? QStringLiteral("nothing")
                             : !under->accessibleName().isEmpty() ? under->accessibleName()
                                                                  : under->objectName();
        found.push_back({centre.y(), centre.x(), (heading->text() + " > " + name).toStdString()});
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    std::vector<std::string> out;
    for (const Found& f : found) {
        out.push_back(f.text);
    }
    return out;
}

// The window's picture into the folder KESTRAV_GRAB_DIR names, when set, to
// be looked at.
void Grab(QWidget& w, const char* what)
{
    if (const char* dir = std::getenv("KESTRAV_GRAB_DIR")) {
        w.grab().save(QString::fromLocal8Bit(dir) + "/" + QString::fromLatin1(what).replace(' ', '_') +
                      ".png");
    }
}

// A window to open and the headings it is to show.
struct Case {
    const char* what;
    std::function<std::unique_ptr<QWidget>()> open;
    std::vector<std::string> headings;
};

class HeadingRows : public ElementFixture {
protected:
    HeadingRows()
    {
        ui::EnsureApplication();
        Element(1, 1, 2);
        Element(2, 2, 3);
    }
};

TEST_F(HeadingRows, EachHeadingStandsOverTheBoxItNames)
{
    const Case cases[] = {
        {"beam element",
         [&] { return std::make_unique<inputforms::FrmELEMIN>(ctx, nullptr); },
         {"Elem > Elem", "Node1 > Node1", "Node2 > Node2", "Node3 > Node3", "Local Rot > Local Rot",
          "Geom > Geom", "Mat > Mat", "Taper > Taper", "RelZ > RelZ", "RelY > RelY", "Type > Type", "CO > CO",
          "Offset Modify > Offset"}},
        {"offsets",
         [&] { return std::make_unique<inputforms::FrmOFFSETS>(ctx, nullptr); },
         {"Elem > Elem", "NodeEnd > NodeEnd", "Ref El > Ref El", "X > X", "Y > Y", "Z > Z"}},
        {"restraints",
         [&] { return std::make_unique<inputforms::FrmRESTRA>(ctx, nullptr); },
         {"Translation > Translation Y", "Rotation > Rotation Y", "Node > Node", "X > Translation X",
          "Y > Translation Y", "Z > Translation Z", "X > Rotation X", "Y > Rotation Y", "Z > Rotation Z"}},
        {"couple",
         [&] { return std::make_unique<inputforms::FrmSPRGIN>(ctx, nullptr); },
         {"Sp/Cp > Sp/Cp", "Node1 > Node1", "Node2 > Node2", "Rotation > Rotation", "Ref Elem > Ref Elem",
          "CSys > CSys", "Stiff Code > Stiff Code"}},
        {"cable",
         [&] { return std::make_unique<inputforms::FrmCables>(ctx, nullptr); },
         {"Elem No > Elem No", "Unstreched Length > Unstreched Length", "+ w(kg/m) > w (kg/m)",
          "No of Sub Elems > No of Sub Elems"}},
        {"element generation",
         [&] { return std::make_unique<inputforms::FrmELEGEN>(ctx, nullptr); },
         {"First > First", "Last > Last", "Inc > Inc", "Start > Start", "Incre > Incre"}},
        {"node generation",
         [&] { return std::make_unique<inputforms::FrmNODEGEN>(ctx, nullptr); },
         {"Start > Start", "NoOff > NoOff", "Increment > Increment"}},
        {"moment releases",
         [&] {
             session.ItemNo = 1;
             return std::make_unique<inputforms::FrmRELEASE>(ctx, nullptr);
         },
         {"Node1 End > Column1", "Node2 End > Shape1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> w = c.open();
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(HeadingsAndFields(*w), c.headings);
        EXPECT_EQ(layout_check::LayoutFaults(*w), std::vector<std::string>{});
        Grab(*w, c.what);
        // Wider, the headings follow their boxes.
        w->resize(w->width() + 300, w->height());
        QApplication::processEvents();
        EXPECT_EQ(HeadingsAndFields(*w), c.headings);
        EXPECT_EQ(layout_check::LayoutFaults(*w), std::vector<std::string>{});
    }
}

TEST_F(HeadingRows, ACoupleToGroundHeadsItsOneNode)
{
    inputforms::FrmSPRGIN d(ctx, nullptr);
    d.show();
    d.SetKind(1);
    QApplication::processEvents();
    EXPECT_EQ(HeadingsAndFields(d),
              (std::vector<std::string>{"Sp/Cp > Sp/Cp", "Node > Node1", "Ref Elem > Ref Elem", "CSys > CSys",
                                        "Stiff Code > Stiff Code"}));
    EXPECT_EQ(layout_check::LayoutFaults(d), std::vector<std::string>{});
}

TEST_F(HeadingRows, EachListHeadingStandsOverItsColumn)
{
    store.RestCount = 1;
    store.RestNode[1] = 1;
    store.CoupleCount = 1;
    store.CoupleNode1[1] = 1;
    store.CoupleNode2[1] = 2;
    const Case cases[] = {
        {"node list",
         [&] { return std::make_unique<inputforms::FrmVLIST>(session, nullptr, nullptr); },
         {"Node", "Group", "CSys", "X", "Y", "Z"}},
        {"element list",
         [&] { return std::make_unique<inputforms::FrmEVLIST>(session, nullptr, nullptr); },
         {"Elem", "Group", "Node1", "Node2", "Node3", "Local Rot", "Geom", "Mat", "Taper", "RelZ", "RelY",
          "Type", "CO"}},
        {"restrained nodes",
         [&] { return std::make_unique<inputforms::FrmRESList>(ctx, nullptr, nullptr); },
         {"Node", "Tx", "Ty", "Tz", "Rx", "Ry", "Rz"}},
        {"couple list",
         [&] { return std::make_unique<inputforms::FrmSPRCPL>(session, nullptr, nullptr); },
         {"Elem", "Group", "Node1", "Node2", "Local Rot", "RefElem", "CSys", "PropCode"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> w = c.open();
        w->show();
        QApplication::processEvents();
        std::vector<std::string> headings;
        for (const std::string& h : HeadingsAndFields(*w)) {
            EXPECT_EQ(h.find(" > nothing"), std::string::npos) << h;
            headings.push_back(h.substr(0, h.find(" > ")));
        }
        EXPECT_EQ(headings, c.headings);
        EXPECT_EQ(layout_check::LayoutFaults(*w), std::vector<std::string>{});
        Grab(*w, c.what);
    }
}

}  // namespace
}  // namespace inputtest
