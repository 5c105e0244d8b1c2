// The main window of Pelgrave: an MDI frame with the menu bar, the tool bar
// carrying the status prompt, the side bar, the palettes, the view windows
// and the status bar. The window holds no rules of its own: every command
// runs the core of app/shell on the session, and the window then copies the
// session's control model onto its widgets.
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/draw/graphics.h"
#include "app/results/result_plot.h"
#include "app/results/results_state.h"
#include "app/session/load_session.h"
#include "app/session/session.h"
#include "app/shell/startup.h"
#include "app/shell/tool_buttons.h"
#include "app/shell/view_menus.h"
#include "app/views/entity_pick.h"
#include "app/views/pick_machine.h"
#include "app/views/pick_services.h"
#include "app/views/view_windows.h"
#include "common/prompter.h"
#include "ui/qt_prompter.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace resultsforms {
class DesignWindows;
class InspectionWindows;
class ReportWindows;
}  // namespace resultsforms

namespace viewforms {
class PlotSettingsWindows;
class ViewWindow;
class GroupForms;
class SavedViewForms;
class ViewAreaFit;
}  // namespace viewforms

namespace views {
class SavedViews;
}

namespace edit {
class EditContext;
}

namespace inputforms {
class InputWindows;
class TransformWindows;
class SupportWindows;
class ElementWindows;
class GenerationWindows;
class ModelToolWindows;
}  // namespace inputforms

namespace propsforms {
class PropListWindows;
}

namespace loadsforms {
class LoadWindows;
}

namespace shellforms {

class FrmInterp;
class StatusBarWidget;
using viewforms::ViewWindow;

// Passes every question to the prompter set now: the Qt boxes of the main
// window, or one that a test puts in so that no modal box waits for a hand.
class ForwardingPrompter : public common::Prompter {
public:
    explicit ForwardingPrompter(common::Prompter* target) : target_(target) {}
    void SetTarget(common::Prompter* target) { target_ = target; }
    void Message(const std::string& text, const std::string& title = {},
                 common::Icon icon = common::Icon::None) override
    {
        target_->Message(text, title, icon);
    }
    common::Answer Ask(const std::string& text, const std::string& title, common::Buttons buttons,
                       common::Icon icon = common::Icon::None,
                       std::optional<common::Answer> defaultAnswer = {}) override
    {
        return target_->Ask(text, title, buttons, icon, defaultAnswer);
    }
    std::optional<std::string> InputText(const std::string& prompt, const std::string& title,
                                         const std::string& deflt = {}) override
    {
        return target_->InputText(prompt, title, deflt);
    }
    void Status(const std::string& text) override { target_->Status(text); }

private:
    common::Prompter* target_;
};

class FrmMDI : public QMainWindow, public shell::ShellWindow, public draw::ViewHost {
    Q_OBJECT
public:
    explicit FrmMDI(model::ModelStore& store, QWidget* parent = nullptr);
    ~FrmMDI() override;

    // The start-up of the window: settings, folders and capacities, recent
    // models, view window 1, the palettes, then the model of the command line
    // or the default model. False when the program must end (a message has
    // been shown).
    bool StartUp(const std::string& commandLine, const shell::SettingsPaths& paths);

    shell::Session& session() { return session_; }
    // The load-case values of the program's run, and the context of the
    // routines that use them.
    loads::LoadSession& loadSession() { return session_.loads; }
    loads::LoadContext& loadContext() { return loadContext_; }
    draw::Graphics& graphics() { return graphics_; }
    // The results of the cases shown in the views, and their inspection windows.
    results::ResultsState& results() { return results_; }
    resultsforms::InspectionWindows& inspection() { return *inspection_; }
    // The result graphics of the views (plot commands, animation, time histories).
    results::ResultPlot& resultPlot() { return resultPlot_; }
    // The output file viewer, element properties, report collation and print settings.
    resultsforms::ReportWindows& reports() { return *reports_; }
    // Node input, node list and coordinate systems.
    inputforms::InputWindows& inputs() { return *inputs_; }
    // Node translation, reflection and copy, element copy.
    inputforms::TransformWindows& transforms() { return *transforms_; }
    // Beam and solid element input, element modification and list, releases, offsets.
    inputforms::ElementWindows& elements() { return *elements_; }
    // Restraints and couples: their dialogs and lists.
    inputforms::SupportWindows& supports() { return *supports_; }
    // Element, node and remote reference generation; nodes between nodes and on elements.
    inputforms::GenerationWindows& generations() { return *generations_; }
    // The plane, align, surface and cable dialogs.
    inputforms::ModelToolWindows& modelTools() { return *modelTools_; }
    propsforms::PropListWindows& propLists() { return *propLists_; }
    // The load entry and load list windows of the Load Definition task.
    loadsforms::LoadWindows& loadWindows() { return *loadWindows_; }
    viewforms::PlotSettingsWindows& plotSettings() { return *plotSettings_; }

    // ---- seams for tests -------------------------------------------------------

    // The prompter of every message and question; nullptr gives back the Qt boxes.
    void SetPrompter(common::Prompter* prompter);
    // In place of the common file dialogs: (save?, folder, file name, filter)
    // -> chosen path, nullopt for Cancel.
    using FileDialogHook = std::function<std::optional<std::string>(
        bool save, const std::string& folder, const std::string& fileName, const std::string& filter)>;
    void SetFileDialogHook(FileDialogHook hook) { fileDialogHook_ = std::move(hook); }
    // In place of the description dialog.
    void SetDescriptionHook(std::function<void(shell::Session&)> hook) { descriptionHook_ = std::move(hook); }

    // The widgets by their control names ("mnuNode", "mnuRecent(2)", "LAB").
    QAction* Action(const std::string& name) const;
    QWidget* Control(const std::string& name) const;
    QToolBar* Palette(const std::string& name) const;
    QMdiArea* MdiArea() const { return mdi_; }
    ViewWindow* ActiveView() const;
    int ViewWindowCount() const { return int(viewWindows_.size()); }
    StatusBarWidget* StatusBar() const { return statusBar_; }
    QTimer& ArchiveTimer() { return timer1_; }
    QTimer& AnimationTimer() { return timer2_; }
    // The results palette's buttons 0..7, the active view taking the focus after each.
    void ResultPaletteClick(int index);
    // The rules of the view windows (Window menu, focus, scrollers).
    views::ViewWindows& viewWindows() { return *viewRules_; }
    // The pick machine of the view windows and its services.
    views::PickMachine& pickMachine() { return *pick_; }
    views::ViewPickServices& pickServices() { return *pickServices_; }
    // The saved views with the dimension and model rotation dialogs.
    views::SavedViews& savedViews() { return *savedViews_; }
    viewforms::SavedViewForms& savedViewForms() { return *savedViewForms_; }

    // Copies the session's control model onto the widgets.
    void SyncControls();

    // Items of the Beam-Elem menu and its pipework sub-menu that the pipework
    // palette reaches by index (0 "Connect Intersecting", 1 "Insert Bend",
    // 2 "Insert End Spring/Couple"; 0 "Bends", 2 "Tee/Flanges/Conn's", 3 "List
    // Pipe Coeff", 4 "Delete Coefficients").
    void mnuElems2_Click(int index);
    void mnuPIPES_Click(int index);
    // The tool buttons of the side bar and the tool bar by index, for the
    // palettes too.
    void cmdTool_Click(int index);
    // The buttons of the general and pipework palettes (their control
    // indexes); the active view takes the focus after each.
    void GeneralPaletteClick(int index);
    void PipePaletteClick(int index);

    // The command window while it is open.
    FrmInterp* CommandWindow() const { return interp_; }

    // What the view, display, group and window items ask of the window and
    // the drawing (tests put their own font dialog in).
    shell::ViewMenuHost& viewMenuHost() { return *viewMenuHost_; }

    // ---- shell::ShellWindow ------------------------------------------------------

    std::optional<std::string> SaveFileDialog(const std::string& folder, const std::string& fileName,
                                              const std::string& filter) override;
    std::optional<std::string> OpenFileDialog(const std::string& folder, const std::string& fileName,
                                              const std::string& filter) override;
    void ShowDescription(shell::Session& s) override;
    void ProcessEvents() override;
    void SetWaitCursor(bool waiting) override;
    void SetCaption(const std::string& caption) override;
    void ControlsChanged() override { SyncControls(); }
    void StatusChanged() override;
    void Beep() override;
    void SetClipboardText(const std::string& text) override;
    void SetArchiveTimer(bool on) override;
    void SetAnimationTimer(bool on) override;
    void SetViewCaptionText(int view, const std::string& caption) override;
    void ResetViewWindows() override;
    void ClearActiveView() override;
    void SetViewCaption(int view) override;
    void UnloadForms() override;
    void FocusActiveView() override;
    int ScreenWidth() const override;

    // ---- draw::ViewHost ------------------------------------------------------------

    gfx::Canvas* ViewCanvas(int view) override;
    void ViewDrawn(int view) override;
    // The contour legend box of the view window: shown with the surface it
    // draws on, hidden by every redraw until a plot draws its legend again.
    void HideContourLegend(int view) override;
    gfx::Canvas* ContourLegendCanvas(int view) override;
    gfx::Canvas* FitContourLegend(int view, gfx::Size least) override;
    gfx::Point ContourLegendAt(int view) override;
    gfx::Canvas* OverlayCanvas(int view) override;
    void ClearOverlay(int view) override;
    draw::ViewImage CaptureView(int view) override;
    void ShowFrame(int view, const draw::ViewImage& image) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Registers the dialogs of every subsystem as the session's forms and
    // makes their windows (frm_mdi_forms.cpp).
    void InstallForms(const std::weak_ptr<edit::EditContext>& editing);
    void BuildMenus();
    void BuildBars();
    // The view and tool buttons around the controls BuildBars made.
    void BuildBarButtons(QToolBar* top, QToolBar* side);
    class BarHost;
    // The view, display, group, data-list, window, printer and help items
    // (view_menus_qt.cpp): their host and forms, the items of one menu, and
    // the arrangement of the view windows.
    void InstallViewMenus();
    void AddViewMenuItems(std::map<std::string, QMenu*>& menus, const char* menuName);
    void ArrangeViewWindows(shell::Arrangement how);
    QMenu* AddMenu(const char* name);
    QAction* AddItem(QMenu* menu, const std::string& name, std::function<void()> handler,
                     bool checkable = false);
    // Runs a command of the core and brings the widgets up to date.
    void Run(const std::function<void()>& command);
    void TogglePalette(int index);
    // The buttons of the results palette (results_palette.cpp).
    void BuildResultsPalette(QToolBar* bar);
    void AddViewWindow(int view);
    // Closes view window `view` and every one above it (the program's own close).
    void UnloadViewWindow(int view);
    class Frame;
    // The view window of view `view`, nullptr when it has none.
    ViewWindow* ViewAt(int view) const;
    void ApplySchemeColours();
    shell::ViewWindowGeometry ActiveViewGeometry() const;

    model::ModelStore& store_;
    ui::QtPrompter qtPrompter_;
    ForwardingPrompter prompter_;
    shell::Session session_;
    loads::LoadContext loadContext_{store_, session_.loads, prompter_};
    draw::Graphics graphics_;
    results::ResultsState results_;
    results::ResultPlot resultPlot_{session_, graphics_, results_};
    std::unique_ptr<resultsforms::InspectionWindows> inspection_;
    std::unique_ptr<resultsforms::ReportWindows> reports_;
    std::unique_ptr<inputforms::InputWindows> inputs_;
    std::unique_ptr<inputforms::TransformWindows> transforms_;
    std::unique_ptr<inputforms::SupportWindows> supports_;
    // Beam and solid element input, element modification and list, releases, offsets.
    std::unique_ptr<inputforms::ElementWindows> elements_;
    std::unique_ptr<inputforms::GenerationWindows> generations_;
    std::unique_ptr<inputforms::ModelToolWindows> modelTools_;
    std::unique_ptr<propsforms::PropListWindows> propLists_;
    std::unique_ptr<viewforms::PlotSettingsWindows> plotSettings_;
    std::unique_ptr<loadsforms::LoadWindows> loadWindows_;

    std::map<std::string, QAction*> actions_;
    std::map<std::string, QWidget*> widgets_;
    std::map<std::string, QAction*> barActions_;  // tool-bar actions of the widgets on bars
    // The menus (by control name) that hold each menu and each item, innermost first.
    std::map<QMenu*, std::vector<std::string>> menuChain_;
    std::map<std::string, std::vector<std::string>> actionChain_;
    std::map<std::string, QToolBar*> palettes_;
    QMdiArea* mdi_ = nullptr;
    viewforms::ViewAreaFit* areaFit_ = nullptr;  // keeps the views inside mdi_
    // View window of each view; empty once the window is gone.
    std::vector<QPointer<QMdiSubWindow>> viewWindows_;
    QLabel* lab_ = nullptr;
    StatusBarWidget* statusBar_ = nullptr;
    QTimer timer1_;  // the wait for the archive program, 1000 ms
    QTimer timer2_;  // result animation, 250 ms
    int waitDepth_ = 0;
    bool shutDown_ = false;
    FileDialogHook fileDialogHook_;
    FrmInterp* interp_ = nullptr;
    std::function<void(shell::Session&)> descriptionHook_;
    std::unique_ptr<resultsforms::DesignWindows> designWindows_;
    std::unique_ptr<views::ViewFrame> frame_;
    std::unique_ptr<views::ViewWindows> viewRules_;
    std::unique_ptr<views::ViewPickServices> pickServices_;
    std::unique_ptr<views::PickMachine> pick_;
    std::unique_ptr<shell::ToolHost> toolHost_;
    std::unique_ptr<views::EntityPick> entityPick_;
    std::shared_ptr<shell::ViewMenuHost> viewMenuHost_;
    std::unique_ptr<viewforms::GroupForms> groupForms_;
    std::shared_ptr<views::SavedViews> savedViews_;
    std::unique_ptr<viewforms::SavedViewForms> savedViewForms_;
};

}  // namespace shellforms
