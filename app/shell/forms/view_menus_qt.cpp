// The main window's side of the view, display, group, data-list, window,
// printer and help items: the menus built from the rules of
// app/shell/view_menus, the display dialogs as the session's forms, and what
// those rules ask of the drawing and the window (clip, fonts, side bar,
// arrangement of the view windows).
#include <QFontDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

#include <set>

#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/view_menus.h"
#include "app/views/forms/display_dialogs.h"
#include "app/views/forms/view_window.h"
#include "ui/cp1252.h"

namespace shellforms {

void FrmMDI::InstallViewMenus()
{
    shell::Session& s = session_;
    viewMenuHost_ = std::make_shared<shell::ViewMenuHost>();
    shell::ViewMenuHost& h = *viewMenuHost_;
    h.ClipReset = [this](std::int16_t mode) { graphics_.ClipReset(mode); };
    h.SetWindowClipMode = [this](std::int16_t mode) { graphics_.WindowClipMode = mode; };
    h.ClearContourKeepRange = [this] { graphics_.results.ContourKeepRange = 0; };
    h.ViewWindowCount = [this] { return ViewWindowCount(); };
    h.ArrangeWindows = [this](shell::Arrangement how) { ArrangeViewWindows(how); };
    h.FocusView = [this](int view) { frame_->Focus(view); };
    h.SideBarVisible = [this] {
        const auto* bar = findChild<QToolBar*>(QStringLiteral("SideBar"));
        return bar != nullptr && bar->isVisibleTo(this);
    };
    h.ShowSideBar = [this](bool visible) {
        if (auto* bar = findChild<QToolBar*>(QStringLiteral("SideBar"))) {
            bar->setVisible(visible);
        }
    };
    h.ChooseFont = [this](const shell::FontChoice& start, bool printer) -> std::optional<shell::FontChoice> {
        QFont font = this->font();
        if (!start.Name.empty()) {
            font.setFamily(ui::FromWindows1252(start.Name));
        }
        if (start.Size > 0) {
            font.setPointSizeF(start.Size);
        }
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(
            &ok, font, this,
            printer ? QStringLiteral("Printer Label Font") : QStringLiteral("Screen Label Font"));
        if (!ok) {
            return std::nullopt;
        }
        // Kept in the code page by the settings file: a name it cannot hold
        // whole is refused, never kept with a "?" in its place.
        if (const std::string refusal = ui::CodePageRefusal(chosen.family()); !refusal.empty()) {
            session_.prompter.Message(refusal, shell::kProduct, common::Icon::Exclamation);
            return std::nullopt;
        }
        return shell::FontChoice{ui::ToWindows1252(chosen.family()), float(chosen.pointSizeF())};
    };
    h.SetActiveViewFont = [this](const shell::FontChoice& f) {
        if (ViewWindow* v = ActiveView()) {
            QFont font(ui::FromWindows1252(f.Name));
            if (f.Size > 0) {
                font.setPointSizeF(f.Size);
            }
            v->setFont(font);
        }
    };
    // The view windows take the new background with the scheme colours.
    h.ReloadActiveView = [this] { ApplySchemeColours(); };

    // Short-cut commands: the same service the keys of the view windows reach.
    s.services.ShortCutMenu = [this](std::int16_t n) {
        if (pickServices_->Calls.count("ShortCutMenu") != 0) {
            pickServices_->Call("ShortCutMenu", {n, 0});
        } else {
            session_.NotAvailable("Short-cut commands");
        }
    };

    // The display dialogs of the active view, with the request codes the
    // commands set.
    s.services.Forms["frmDISPLAYE"] = [this, &s] {
        viewforms::FrmDisplayE dialog(s, graphics_, s.DialogMode, this);
        dialog.exec();
    };
    s.services.Forms["frmDISPLAYM"] = [this, &s] {
        viewforms::FrmDisplayM dialog(s, s.DialogMode, this);
        dialog.exec();
    };
    s.services.Forms["frmDISPLAYL"] = [this, &s] {
        viewforms::FrmDisplayL dialog(s, this);
        dialog.exec();
    };
    s.services.Forms["frmGROUPACT"] = [this, &s] {
        viewforms::FrmGroupAct dialog(s, s.DialogMode, this);
        dialog.exec();
    };
}

void FrmMDI::AddViewMenuItems(std::map<std::string, QMenu*>& menus, const char* menuName)
{
    // Items that start a group of their own in their menu.
    static const std::set<std::string> separated = {
        shell::kEntityLabelOptions,
        shell::kScreenFont,
        shell::kViewSelectControls,
        shell::Indexed(shell::kDisplaySet, 0),
        shell::kWindowClipIso,
        shell::Indexed(shell::kGroupInitialise, 0),
        shell::Indexed(shell::kGroupItem, 0),
        shell::Indexed(shell::kGroupItem, 6),
        shell::kGeomCodesAll,
        shell::Indexed(shell::kGroupSet, 0),
        shell::kGroupColours,
        shell::kCoupleList,
        shell::Indexed(shell::kPropertyList, 0),
        shell::Indexed(shell::kLabelItem, 4),
        shell::Indexed(shell::kLabelItem, 7),
    };
    shell::Session& s = session_;
    QMenu* menu = menus.at(menuName);
    for (const shell::ViewMenuItem& item : shell::ViewMenuItems()) {
        if (std::string_view(item.menu) != menuName) {
            continue;
        }
        if (separated.count(item.name) != 0) {
            menu->addSeparator();
        }
        const std::string name = item.name;
        AddItem(
            menu, name, [this, &s, name] { shell::RunViewMenuItem(s, *viewMenuHost_, name); },
            item.checkable);
    }
}

void FrmMDI::ArrangeViewWindows(shell::Arrangement how)
{
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : viewWindows_) {
        if (w != nullptr) {
            windows.push_back(w);
        }
    }
    const int n = int(windows.size());
    if (n == 0) {
        return;
    }
    const QRect area = mdi_->viewport()->rect();
    const int step = 30;  // cascade offset, pixels
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows[std::size_t(i)];
        if (w->isMinimized() || w->isMaximized()) {
            w->showNormal();
        }
        QRect r;
        switch (how) {
            case shell::Arrangement::Cascade:
                r = QRect(i * step, i * step, std::max(area.width() - (n - 1) * step, 100),
                          std::max(area.height() - (n - 1) * step, 80));
                break;
            // Every tile the same size (the pixels left over stay at the
            // far edge): one plot tiled reads the same in every view.
            case shell::Arrangement::SideBySide: {
                const int wide = area.width() / n;
                r = QRect(wide * i, 0, wide, area.height());
                break;
            }
            case shell::Arrangement::OneAboveTheOther: {
                const int high = area.height() / n;
                r = QRect(0, high * i, area.width(), high);
                break;
            }
        }
        w->setGeometry(r);
        w->raise();
    }
}

}  // namespace shellforms
