/*
 * Builds the main window and joins the session, the graphics and the view windows to Qt. The
 * constructor wires services and callbacks first, then makes the menus and bars, and ends with a
 * first SyncControls. A command given through Run is followed by SyncControls, which copies the
 * session's control model onto the actions, palettes and widgets registered by name. View windows
 * sit in viewWindows_ under their view number, and the nested Frame lets the view rules handle
 * them. Start-up opens view 0 and then a model; closing asks the session before anything is shut
 * down.
 */
#include "app/shell/forms/frm_mdi.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/edit/edit_context.h"
#include "app/edit/edit_services.h"
#include "app/input/forms/element_windows.h"
#include "app/input/forms/frm_desc.h"
#include "app/input/forms/generation_windows.h"
#include "app/input/forms/input_windows.h"
#include "app/input/forms/model_tool_windows.h"
#include "app/input/forms/support_windows.h"
#include "app/input/forms/transform_windows.h"
#include "app/loads/display/load_symbols.h"
#include "app/loads/forms/frm_selcase.h"
#include "app/loads/forms/load_windows.h"
#include "app/model/files/named_sets.h"
#include "app/props/forms/frm_proplist.h"
#include "app/props/forms/prop_dialogs.h"
#include "app/results/design_session.h"
#include "app/results/forms/design_dialogs.h"
#include "app/results/forms/inspection_windows.h"
#include "app/results/forms/report_windows.h"
#include "app/results/plot_motion.h"
#include "app/results/unity_ratios.h"
#include "app/session/companions.h"
#include "app/session/controls.h"
#include "app/session/model_commands.h"
#include "app/session/operations.h"
#include "app/shell/design_menus.h"
#include "app/shell/file_commands.h"
#include "app/shell/forms/frm_interp.h"
#include "app/shell/forms/splash_about.h"
#include "app/shell/forms/status_bar.h"
#include "app/shell/group_commands.h"
#include "app/shell/interp_commands.h"
#include "app/shell/load_commands.h"
#include "app/shell/load_menus.h"
#include "app/shell/main_session.h"
#include "app/shell/model_menus.h"
#include "app/shell/recent_models.h"
#include "app/shell/result_menus.h"
#include "app/shell/shell_settings.h"
#include "app/shell/tasks.h"
#include "app/shell/view_menus.h"
#include "app/views/entity_info.h"
#include "app/views/forms/display_dialogs.h"
#include "app/views/forms/frm_multipick.h"
#include "app/views/forms/group_forms.h"
#include "app/views/forms/plot_settings_forms.h"
#include "app/views/forms/saved_view_forms.h"
#include "app/views/forms/view_area_fit.h"
#include "app/views/forms/view_window.h"
#include "app/views/saved_views.h"
#include "app/views/select_by.h"
#include "app/views/selection.h"
#include "app/views/short_cut.h"
#include "common/errors.h"
#include "common/model_names.h"
#include "common/text.h"
#include "ui/cp1252.h"
#include "ui/printer_canvas.h"
#include "ui/qt_paths.h"

namespace shellforms {

using shell::Companion;
using shell::Indexed;

namespace {

// Twips to pixels and back, at the usual 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

QColor ToQColor(shell::Colour c)
{
    return QColor(shell::RedOf(c), shell::GreenOf(c), shell::BlueOf(c));
}

// "Standard Models |*.XYZ|Archive Models |*.MOD" as Qt filters; file names
// match in either letter case.
QString QtFilter(const std::string& filter)
{
    // The parts alternate between a description and a pattern. "Standard Models |*.XYZ" becomes
    // "Standard Models (*.XYZ *.xyz)", and several pairs are joined by ";;" as Qt expects.
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList out;
    // The test on i + 1 leaves out a last description that has no pattern.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString pattern = parts[i + 1].trimmed();
        out << parts[i].trimmed() + QStringLiteral(" (") + pattern + QLatin1Char(' ') + pattern.toLower() +
                   QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

}  // namespace

// The view windows as the rules of app/views see them.
class FrmMDI::Frame : public views::ViewFrame {
public:
    explicit Frame(FrmMDI& w) : w_(w) {}
    int WindowCount() const override { return int(w_.viewWindows_.size()); }
    void CreateWindow(int view) override { w_.AddViewWindow(view); }
    void UnloadWindow(int view) override { w_.UnloadViewWindow(view); }
    views::ViewWindowGeometry Geometry(int view) const override
    {
        views::ViewWindowGeometry g;
        const QMdiSubWindow* sub = Sub(view);
        // A view without a window gives the default geometry, so callers need not check first.
        if (sub == nullptr) {
            return g;
        }
        // State is 0 normal, 1 minimised, 2 maximised; AddViewWindow reads the same codes when it
        // shows a window.
        g.State = sub->isMinimized() ? 1 : sub->isMaximized() ? 2 : 0;
        const QRect r = sub->geometry();
        // The view rules count in twips, Qt in pixels: a top of 100 pixels is handed out as 1500.
        g.Top = r.top() * kTwipsPerPixel;
        g.Left = r.left() * kTwipsPerPixel;
        g.Height = r.height() * kTwipsPerPixel;
        g.Width = r.width() * kTwipsPerPixel;
        return g;
    }
    void SetGeometry(int view, const views::ViewWindowGeometry& g) override
    {
        if (QMdiSubWindow* sub = Sub(view)) {
            // A minimised or maximised window is first made normal, so that the geometry set next
            // is the one it shows.
            if (sub->isMinimized() || sub->isMaximized()) {
                sub->showNormal();
            }
            // Integer division drops the part of a pixel: 1510 twips give 100 pixels, which read
            // back as 1500.
            sub->setGeometry(g.Left / kTwipsPerPixel, g.Top / kTwipsPerPixel, g.Width / kTwipsPerPixel,
                             g.Height / kTwipsPerPixel);
        }
    }
    void SetWindowCaption(int view, const std::string& caption) override
    {
        if (QMdiSubWindow* sub = Sub(view)) {
            sub->setWindowTitle(ui::FromShownText(caption));
        }
    }
    void Focus(int view) override
    {
        if (QMdiSubWindow* sub = Sub(view)) {
            w_.mdi_->setActiveSubWindow(sub);
            if (sub->widget() != nullptr) {
                sub->widget()->setFocus();
            }
        }
        // The focus steps run once for a window that was not the active one.
        w_.viewRules_->GotFocus(view);
    }
    views::AreaSize WorkingArea() const override
    {
        // The view rules exist before the working area is built, so until then the size is the
        // default one.
        if (w_.areaFit_ == nullptr) {
            return {};
        }
        const QSize area = w_.areaFit_->AreaSize();
        return {area.width() * kTwipsPerPixel, area.height() * kTwipsPerPixel};
    }
    void ProcessEvents() override { QCoreApplication::processEvents(); }
    views::PageSize PrinterPage(int orientation) const override
    {
        const QPageLayout::Orientation o = orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape;
        // An A4 sheet stands in when there is no default printer. Upright, its 595 by 842 points
        // give 11900 by 16840 twips.
        QPageLayout layout(QPageSize(QPageSize::A4), o, QMarginsF());
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull()) {
            QPrinter printer(info);
            layout = printer.pageLayout();
            // The printer's own page layout may be turned the other way, so the orientation asked
            // for is set again.
            layout.setOrientation(o);
        }
        // Points are 20 twips.
        const QSizeF size = layout.fullRect(QPageLayout::Point).size();
        return {int(size.width() * 20), int(size.height() * 20)};
    }

private:
    // Gives the window of a view, or null for a number out of range or a window that has gone. The
    // methods above rely on it for their checks.
    QMdiSubWindow* Sub(int view) const
    {
        if (view < 0 || std::size_t(view) >= w_.viewWindows_.size()) {
            return nullptr;
        }
        return w_.viewWindows_[std::size_t(view)];
    }
    // A plain reference: the frame is owned by the main window and must not outlive it.
    FrmMDI& w_;
};

// The session is given prompter_, which forwards to qtPrompter_, and not qtPrompter_ itself.
// SetPrompter can therefore change the target later without touching the session.
FrmMDI::FrmMDI(model::ModelStore& store, QWidget* parent)
    : QMainWindow(parent),
      store_(store),
      qtPrompter_(this),
      prompter_(&qtPrompter_),
      session_(store, prompter_, *this),
      graphics_(session_, this)
{
    shell::PrepareMainSession(session_);
    draw::WireServices(session_, graphics_);
    // The redraw and the print of the Load Definition task draw the loads of the case.
    loads::WireLoadSymbols(graphics_);
    frame_ = std::make_unique<Frame>(*this);
    // The rules keep working through the frame, so the frame is made first.
    viewRules_ = std::make_unique<views::ViewWindows>(session_, graphics_, results_, *frame_);
    viewRules_->Wire();
    // Graphics are printed on landscape pages from start-up on, on the
    // program's printer or, on a machine without one, into a PDF file.
    graphics_.PrinterOrientation = 2;
    // Gives a page job on the system's printer or, without one, a PDF job under a name the user
    // chooses. The file name offered is the model's path with the ending .pdf.
    graphics_.OpenPrinter = [this](bool landscape, std::string& error) -> std::unique_ptr<gfx::PageJob> {
        if (ui::SystemHasPrinter()) {
            return ui::PrinterPageJob(landscape, error);
        }
        const std::optional<std::string> path = ui::SaveFileName(this, QStringLiteral("Print to File"),
                                                                 common::ModelFile(store_.ModelPath, ".pdf"),
                                                                 QStringLiteral("PDF files (*.pdf)"));
        // Cancelling the file dialog gives no job and leaves error as it was, so it can be told
        // from a job that failed with a text.
        if (!path) {
            return nullptr;
        }
        return ui::PdfPageJob(*path, landscape, 0, error);
    };
    // The pick objects are built in a chain, each taking the one before. The first also needs the
    // last, so that link is set afterwards through Picker.
    pickServices_ = std::make_unique<views::ViewPickServices>(session_, graphics_);
    pick_ = std::make_unique<views::PickMachine>(session_, graphics_, *pickServices_);
    entityPick_ = std::make_unique<views::EntityPick>(session_, graphics_, *pick_);
    entityPick_->ShowList = [this](const std::vector<std::string>& lines) {
        return viewforms::ShowMultiPick(session_, lines, this);
    };
    pickServices_->Picker = entityPick_.get();
    views::InstallEntityInfo(session_, graphics_, *pickServices_);
    // The action is looked up at each pop-up, because the menus do not exist yet when this
    // callback is set.
    pickServices_->OnPopup = [this](float px, float py) {
        QAction* label = Action("mnuLabel");
        ViewWindow* v = ActiveView();
        if (label != nullptr && label->menu() != nullptr && v != nullptr) {
            // The point comes in window pixels of the view, while popup wants screen coordinates.
            // popup returns at once and does not wait for a choice.
            label->menu()->popup(v->mapToGlobal(QPoint(int(px), int(py))));
        }
    };
    setWindowTitle(QStringLiteral("Kestrav - Advanced Structural Analysis"));
    qtPrompter_.SetStatusSink([this](const std::string& text) {
        // The label is made in BuildBars; a prompt sent before that is not shown.
        if (lab_ != nullptr) {
            lab_->setText(ui::FromWindows1252(text));
        }
    });
    store_.hooks.SetColourScheme = [this](std::int16_t scheme, std::int16_t device) {
        shell::SetColourScheme(session_.colours, scheme, device, &store_);
        // The session's colours are changed first, then read again here to paint the status label
        // and the view windows.
        ApplySchemeColours();
    };
    store_.hooks.SetSelectModeOption = [this](std::int16_t index) {
        // Exactly the option with this index is checked; an index outside 1 to 6 leaves all six
        // unchecked.
        for (int i = 1; i <= 6; ++i) {
            session_.controls.Check(Indexed("optGROUP", i), i == index);
        }
        SyncControls();
    };

    // A new model starts with empty named-set indexes (load cases, groups,
    // combinations, results, result sets, views).
    session_.services.ResetNamedSetIndexes = [this] {
        loads::NamedSetRecord current = loads::FreeNamedSet();
        try {
            // An index file that cannot be reset is reported and the exception ends here, so the
            // command that asked for the reset goes on.
            loads::ResetNamedSetIndexes(store_, current);
        } catch (const common::FileError& e) {
            prompter_.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        }
    };

    // The selection of load cases and named sets, for every requester; the
    // totals and gravity dialogs of the load case in memory.
    session_.services.SelectCase = [this](std::int16_t request) {
        // The request travels in the session's DialogMode, so it is set before the environment is
        // built and the dialog shown.
        session_.DialogMode = request;
        loads::SelectionEnv env = shell::SelectionEnvOf(session_);
        const bool ok = loadsforms::ShowSelection(env, this);
        // The selection can be asked for outside Run, so the controls are brought up to date here,
        // before the caller gets the answer.
        SyncControls();
        return ok;
    };
    session_.services.SaveLoadsWithComment = [this](const std::string& comment) {
        loads::SelectionEnv env = shell::SelectionEnvOf(session_);
        return loads::SaveCaseWithComment(env, comment);
    };
    // The load case in memory tells the window about its changes.
    session_.loads.hooks.UpdateStatusBar = [this] { session_.UpdateStatusBar(); };
    session_.loads.hooks.ShowCaseText = [this](const std::string& text) {
        // The text goes into the control model and not straight into the label; otherwise the next
        // SyncControls would put the old caption back.
        session_.controls.SetCaption(shell::kCaseLabel, text);
        SyncControls();
    };
    session_.loads.hooks.ViewCommand = [this](std::int32_t code) {
        // The view command is a service that may not be installed; the request is then dropped.
        if (session_.services.ViewCommand) {
            session_.services.ViewCommand(std::int16_t(code));
        }
    };

    // A results case brought into the active view has its header read there
    // and is scanned for the plot scales; the redraw's result hooks draw the
    // plot of the view.
    resultPlot_.Wire();

    mdi_ = new QMdiArea(this);
    mdi_->setBackground(QColor(128, 128, 128));
    setCentralWidget(mdi_);
    areaFit_ = new viewforms::ViewAreaFit(mdi_);
    // Qt also reports null when no view window is active any more; that changes nothing here.
    // Otherwise the position in viewWindows_ is the view number passed on.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        for (std::size_t v = 0; v < viewWindows_.size(); ++v) {
            if (w != nullptr && viewWindows_[v] == w) {
                Run([this, v] { viewRules_->GotFocus(int(v)); });
            }
        }
    });

    // The members a range selects are shown while "Accept Changes" asks.
    results::InstallDesignServices(session_, {}, [this](std::int16_t e) { graphics_.DrawElement(1, e, 0); });
    edit::InstallEditServices(session_);
    // Only a weak pointer is held here, so the forms that receive it do not keep the edit context
    // alive.
    const std::weak_ptr<edit::EditContext> editing = edit::InstallEditing(session_, graphics_, *pick_);
    // Node and element selection and the short-cut commands.
    {
        // The persistent plot of chosen items draws through the result plot.
        const std::shared_ptr<views::Selection> selection =
            views::InstallSelection(session_, graphics_, *pickServices_);
        selection->PlotElement = [this](std::int16_t e) { resultPlot_.DrawPlotOnElement(e); };
        selection->PlotCouple = [this](std::int16_t c) { resultPlot_.PlotCoupleAlone(c); };
    }
    {
        auto cuts = views::InstallShortCuts(session_, graphics_, *pickServices_);
        cuts->EntityScroll = [this](std::int16_t n) {
            // A scroll to the value already shown is left out.
            if (n != session_.EntityScrollValue) {
                viewRules_->EntityScrollChange(n);
            }
        };
        cuts->ShowNodeInputSystem = [this](std::int16_t) {
            // The node input window may not exist or may be hidden; only a visible one has its
            // coordinate system refreshed.
            if (inputforms::FrmNODEIN* f = inputs_->NodeInput(); f != nullptr && f->isVisible()) {
                f->ShowActiveSystem();
            }
        };
    }
    // Saved views, the dimension lines and the model rotation dialog.
    savedViews_ = views::InstallSavedViews(session_, graphics_);
    // The saved views reach the task switch, the unity ratios and the contour command through
    // these three callbacks.
    savedViews_->SwitchTask = [this](std::int16_t task) { return shell::SwitchTask(session_, task); };
    savedViews_->LoadUnityRatios = [this](std::int16_t mode) { resultPlot_.Ratios().LoadUnityRatios(mode); };
    savedViews_->FeContour = [this](int index) { shell::FeContourCommand(session_, index); };
    // The dialogs every subsystem opens by name (frm_mdi_forms.cpp).
    InstallForms(editing);
    BuildMenus();
    BuildBars();

    // Only the interval is set here. SetArchiveTimer starts the timer for an unpack and stops it
    // again.
    timer1_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this, [this] { Run([this] { shell::ArchiveTimerTick(session_); }); });
    // Four pictures a second while SetAnimationTimer has it running. The tick does not go through
    // Run, so the controls are not copied again for every picture.
    timer2_.setInterval(250);
    // The displacement animation shows its next picture on every tick; the
    // timed result runs wait between frames in an event loop of their own,
    // and "No" to the undeformed geometry chooses the second case.
    connect(&timer2_, &QTimer::timeout, this, [this] { resultPlot_.Motion().AnimationTick(); });
    resultPlot_.Motion().OpenResults = [this] { shell::FileOpen(session_); };
    resultPlot_.Motion().Pause = [](double ms) {
        QEventLoop wait;
        // The wait is held between 1 and 50 ms: 0.4 becomes 1 and 200 becomes 50, so a longer
        // pause takes several calls. Events are handled meanwhile, and a user command can run
        // inside the wait.
        QTimer::singleShot(std::clamp(int(ms), 1, 50), &wait, &QEventLoop::quit);
        wait.exec();
    };

    // The first full copy of the control model, done once the menus, bars and palettes are all
    // registered.
    SyncControls();
}

FrmMDI::~FrmMDI()
{
    // The view windows outlive the rules and the pick machine while the base
    // class deletes its children: their events reach neither any more.
    disconnect(mdi_, nullptr, this, nullptr);
    // Nor does the end of the command window, deleted with them.
    if (interp_ != nullptr) {
        // Only connections from the command window to this window are cut; its own ones stay.
        disconnect(interp_, nullptr, this, nullptr);
    }
    for (QMdiSubWindow* w : viewWindows_) {
        // A slot may be empty, as a view window that was closed clears it.
        if (auto* v = w != nullptr ? qobject_cast<ViewWindow*>(w->widget()) : nullptr) {
            v->OnMouse = nullptr;
            v->OnKey = nullptr;
            v->OnFocus = nullptr;
            v->OnFocusLost = nullptr;
            v->OnResized = nullptr;
            v->OnLegendMoved = nullptr;
            v->OnViewCommand = nullptr;
        }
    }
    // The tool windows are let go while the session and the graphics, declared as members, are
    // still whole.
    supports_.reset();
    elements_.reset();
    generations_.reset();
    modelTools_.reset();
    loadWindows_.reset();
    inputs_.reset();
    reports_.reset();
    inspection_.reset();
    // The store is only referenced and can outlive this window, while its hooks capture this; they
    // are cleared so that none is called afterwards.
    store_.hooks = {};
}

// ---- building --------------------------------------------------------------------

QMenu* FrmMDI::AddMenu(const char* name)
{
    // The caption comes from the control model, which holds the entry under the same name.
    const shell::ControlState& st = session_.controls.Get(name);
    QMenu* menu = menuBar()->addMenu(ui::CaptionText(st.Caption));
    menu->setObjectName(QString::fromLatin1(name));
    actions_[name] = menu->menuAction();
    // The chain lists the menus an item depends on. AddItem copies it to each item, and
    // SyncControls disables an item when a menu in its chain is disabled.
    menuChain_[menu] = {name};
    return menu;
}

// Makes a menu item with the caption of its control and registers it by name for SyncControls.
// With an empty handler the item is shown but runs nothing.
QAction* FrmMDI::AddItem(QMenu* menu, const std::string& name, std::function<void()> handler, bool checkable)
{
    QAction* a = menu->addAction(ui::CaptionText(session_.controls.Caption(name)));
    a->setObjectName(QString::fromStdString(name));
    a->setCheckable(checkable);
    actions_[name] = a;
    // The chain is copied as it stands now, so a submenu must be entered in menuChain_ before its
    // items are added.
    if (auto it = menuChain_.find(menu); it != menuChain_.end()) {
        actionChain_[name] = it->second;
    }
    if (handler) {
        // triggered comes from the user or a shortcut and not from setChecked, so SyncControls can
        // set check marks without starting commands.
        connect(a, &QAction::triggered, this, [this, handler = std::move(handler)] { Run(handler); });
    }
    return a;
}

// The way for commands into the session: run it, then show its effect on the controls. Calls may
// nest; an inner one only copies the controls once more. If the command throws, they are not
// copied.
void FrmMDI::Run(const std::function<void()>& command)
{
    command();
    SyncControls();
}

void FrmMDI::BuildMenus()
{
    // s names the member session_, so handlers that capture it by reference stay valid after this
    // method returns.
    shell::Session& s = session_;
    // Makes a handler that starts one companion program; the companion is copied into it.
    auto start = [&s](Companion c) { return [&s, c] { shell::StartCompanion(s, c); }; };

    std::map<std::string, QMenu*> menus;
    for (const char* name : shell::kMenuBar) {
        menus[name] = AddMenu(name);
    }
    InstallViewMenus();

    // File.
    QMenu* file = menus["mnuFILE"];
    AddItem(file, shell::kNew, [&s] { shell::FileNew(s); });
    AddItem(file, shell::kOpen, [&s] { shell::FileOpen(s); });
    AddItem(file, shell::kSave, [&s] { shell::FileSave(s); });
    AddItem(file, shell::kSaveAs, [&s] { shell::FileSaveAs(s, 1); });
    AddItem(file, shell::kSaveArchive, [&s] { shell::FileSaveAs(s, 2); });
    file->addSeparator();
    AddItem(file, shell::kPurge, [&s] { shell::PurgeResults(s); });
    AddItem(file, shell::kDeleteModel, [&s] { shell::DeleteModel(s); });
    file->addSeparator();
    AddItem(file, Indexed("mnuCUT", 0), [&s] { shell::CopySubModel(s); });
    AddItem(file, Indexed("mnuCUT", 1), [&s] { shell::CopyModelEntities(s); });
    AddItem(file, Indexed("mnuCUT", 2), [&s] { shell::Paste(s); });
    QMenu* merge = file->addMenu(ui::CaptionText(s.controls.Caption(shell::kMergeLoads)));
    // A submenu is not made by AddItem, so its action and chains are entered by hand. Its own
    // action depends on the File menu, its items on both the submenu and the File menu.
    actions_[shell::kMergeLoads] = merge->menuAction();
    actionChain_[shell::kMergeLoads] = {"mnuFILE"};
    menuChain_[merge] = {shell::kMergeLoads, "mnuFILE"};
    menus[shell::kMergeLoads] = merge;  // its items come with the load menus
    AddItem(file, Indexed("mnuINTERPC", 1), [&s] { shell::InterpretFile(s); });
    AddItem(file, Indexed("mnuINTERPC", 2), [&s] {
        shell::InterpretCommandWindow(s);
    })->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    AddViewMenuItems(menus, "mnuFILE");
    AddItem(file, shell::kPrintLoadCase, start(Companion::Keswal));
    file->addSeparator();
    AddItem(file, shell::kRunEditor, start(Companion::Pendral));
    AddItem(file, shell::kRunGraph, start(Companion::Vintrel));
    AddItem(file, shell::kRunAppl, [&s] { shell::RunApplication(s); });
    AddItem(file, shell::kRunArchiveUtility, start(Companion::Venneth));
    file->addSeparator();
    AddItem(file, shell::kExit, [this] { close(); });
    // The separator is registered as number 0 of the recent models, so it can be shown and hidden
    // by name like the items below it.
    actions_[Indexed("mnuRecent", 0)] = file->addSeparator();
    for (int k = 1; k <= shell::kMaxRecentModels; ++k) {
        AddItem(file, Indexed("mnuRecent", k), [&s, k] { shell::OpenRecent(s, k); });
    }

    // TASK.
    QMenu* task = menus["mnuTSK"];
    // The keys go by task number: task 0 has none, task 1 has F2, and so on to task 5 with F6.
    const char* keys[] = {nullptr, "F2", "F3", "F4", "F5", "F6"};
    for (int t = 0; t <= 5; ++t) {
        QAction* a = AddItem(
            task, Indexed("mnuTASK", t), [&s, t] { shell::SwitchTask(s, std::int16_t(t)); }, true);
        if (keys[t] != nullptr) {
            a->setShortcut(QKeySequence(QString::fromLatin1(keys[t])));
        }
    }
    task->addSeparator();
    // The model definition menus, with their sub-menus, and "Model Checking".
    // The load menus of the Load Definition task the same way.
    std::map<std::pair<std::string, std::string>, QMenu*> subMenus;
    // Turns a table of menu items into actions, one table per call. Each item names its menu,
    // perhaps a submenu, and is run by name through the function given with the table.
    auto addItems = [&](const std::vector<shell::MenuItem>& items,
                        bool (*run)(shell::Session&, const std::string&)) {
        for (const shell::MenuItem& item : items) {
            if (item.name == item.menu) {
                continue;  // the menu itself, below
            }
            // The menu must already be in menus: an unknown name would give a null pointer here.
            QMenu* menu = menus[item.menu];
            if (*item.submenu != '\0') {
                // A submenu is made when its first item comes and is found again by menu and
                // caption. The map is shared by all the calls, so items from different tables can
                // land in the same submenu.
                QMenu*& sub = subMenus[{item.menu, item.submenu}];
                if (sub == nullptr) {
                    sub = menu->addMenu(ui::CaptionText(item.submenu));
                    menuChain_[sub] = {item.menu};
                }
                menu = sub;
            }
            // The handler needs its own copy of the name, as it runs long after this loop.
            const std::string name = item.name;
            if (item.separatorBefore) {
                menu->addSeparator();
            }
            QAction* a = AddItem(
                menu, name, [&s, name, run] { run(s, name); }, item.checkable);
            if (item.shortcut != nullptr) {
                a->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            }
        }
    };
    addItems(shell::ModelMenuItems(), shell::RunModelMenuItem);
    addItems(shell::LoadMenuItems(), shell::RunLoadMenuItem);
    AddItem(task, shell::kFrameWizard, start(Companion::Marwick));
    QMenu* generators = task->addMenu(ui::CaptionText(s.controls.Caption(shell::kLoadGenerators)));
    actions_[shell::kLoadGenerators] = generators->menuAction();
    actionChain_[shell::kLoadGenerators] = {"mnuTSK"};
    menuChain_[generators] = {shell::kLoadGenerators, "mnuTSK"};
    // The order is that of the menu items: mnuLGen(0) starts the first of these, mnuLGen(3) the
    // last.
    const Companion gens[] = {Companion::Ockenby, Companion::Dralvin, Companion::Jorvek, Companion::Yesslar};
    for (int i = 0; i <= 3; ++i) {
        AddItem(generators, Indexed("mnuLGen", i), start(gens[i]));
    }

    // View: the view items, then the palettes.
    QMenu* view = menus["mnuView"];
    AddViewMenuItems(menus, "mnuView");
    view->addSeparator();
    QMenu* bars = view->addMenu(QStringLiteral("Tool Bars"));
    menuChain_[bars] = {"mnuView"};
    // These three numbers match the order of the names in TogglePalette and the order in which
    // BuildBars makes the palettes.
    for (int i = 0; i <= 2; ++i) {
        AddItem(
            bars, Indexed("mnuToolBars", i), [this, i] { TogglePalette(i); }, true);
    }
    AddItem(bars, Indexed("mnuToolBars", 3), nullptr);
    AddItem(
        view, "mnuMultiPick", [this] { viewRules_->ToggleMultiPick(); }, true);
    // These two switches can change without their check marks being told, so they are read again
    // each time the menu is about to open. The view update switch is on at -1.
    connect(view, &QMenu::aboutToShow, this, [this] {
        session_.controls.Check(shell::kNodesByElemAssoc, session_.NodesByElemAssoc != 0);
        session_.controls.Check(shell::kViewUpdateSwitch, store_.view.ViewUpdateSwitch == -1);
        SyncControls();
    });

    // Display, Group and the pop-up of the view windows.
    AddViewMenuItems(menus, "mnuDisplay");
    AddViewMenuItems(menus, "mnuGROUPs");
    AddViewMenuItems(menus, "mnuLabel");

    // Prop and Data: the property table dialogs.
    QMenu* prop = menus["mnuPROP"];
    AddItem(prop, shell::kGeomProps, [this, &s] { propsforms::MenuGeometric(s, this); });
    AddItem(prop, shell::kMatProps, [this, &s] { propsforms::MenuMaterial(s, this); });
    AddItem(prop, shell::kCoupleProps, [this, &s] { propsforms::MenuCoupleConstants(s, this); });
    AddItem(prop, shell::kIntConstProps, [this, &s] { propsforms::MenuIntConstants(s, this); });
    AddItem(prop, shell::kRealConstProps, [this, &s] { propsforms::MenuRealConstants(s, this); });
    AddViewMenuItems(menus, "mnuINSPECT");
    AddItem(menus["mnuINSPECT"], shell::kRealConstTable,
            [this, &s] { propsforms::MenuRealConstantTable(s, this); });
    // The report items of Data, and the design, analysis and output menus.
    addItems(shell::DesignMenuItems(), shell::RunDesignMenuItem);
    // The result plot menus.
    addItems(shell::ResultMenuItems(), shell::RunResultMenuItem);

    // Insp: the results inspection windows, not modal.
    for (int i = 1; i <= 7; ++i) {
        AddItem(menus["mnuRESULT"], Indexed("mnuRESHOW", i), [this, i] { inspection_->ShowItem(i); });
    }

    // A menu without items opens nothing when clicked: a plain action stands
    // in its place on the bar.
    auto menuAsItem = [this](const char* name, std::function<void()> handler) {
        // The new action takes the menu's text and its place on the bar: it is inserted before the
        // old one, which is then removed.
        QAction* menu = actions_[name];
        auto* item = new QAction(menu->text(), this);
        item->setObjectName(QString::fromLatin1(name));
        menuBar()->insertAction(menu, item);
        menuBar()->removeAction(menu);
        // The name now leads to the new action, so SyncControls drives the one that is visible.
        actions_[name] = item;
        connect(item, &QAction::triggered, this, [this, handler = std::move(handler)] { Run(handler); });
    };
    for (const auto* items : {&shell::LoadMenuItems(), &shell::DesignMenuItems()}) {
        for (const shell::MenuItem& item : *items) {
            if (item.name == item.menu) {
                // The item is copied into the handler, which therefore does not depend on the
                // table entry.
                menuAsItem(item.menu, [&s, item] { item.run(s); });
            }
        }
    }
    // Window: the arrangement, then the view windows.
    AddViewMenuItems(menus, "mnuWINDOW");
    menus["mnuWINDOW"]->addSeparator();
    for (int i = 0; i <= 3; ++i) {
        AddItem(menus["mnuWINDOW"], Indexed("mnuWIN", i), [this, i] { viewRules_->WindowMenu(i); });
    }
    AddViewMenuItems(menus, "mnuHELP");
    AddItem(menus["mnuHELP"], shell::kAbout, [this] {
        // Modal and on the stack: exec returns when the box is closed, and Run then copies the
        // controls.
        FrmAbout about(session_.UserFolder, session_.ProgramFolder, this);
        about.exec();
    });
}

// Lays out the tool bar, the side bar, the palettes and the status bar. Controls enter widgets_
// for their state and, when they sit directly on a bar, barActions_ for their visibility;
// SyncControls uses both.
void FrmMDI::BuildBars()
{
    shell::Session& s = session_;

    // Tool bar along the top: the status prompt, the coordinate system, the case.
    auto* top = new QToolBar(QStringLiteral("picTOOLBAR"), this);
    top->setObjectName(QStringLiteral("picTOOLBAR"));
    top->setMovable(false);
    addToolBar(Qt::TopToolBarArea, top);
    lab_ = new QLabel(QString::fromLatin1(shell::kStatusPromptDesign), top);
    lab_->setObjectName(QStringLiteral("LAB"));
    lab_->setToolTip(QStringLiteral("Activity Status"));
    lab_->setFrameShape(QFrame::Box);
    // The sizes come from twips: 3750 / 15 + 80 gives 330 pixels in width and 285 / 15 gives 19 in
    // height. The size is fixed, so a long prompt does not move the rest of the bar.
    lab_->setFixedSize(3750 / kTwipsPerPixel + 80, 285 / kTwipsPerPixel);
    QFont bold = lab_->font();
    bold.setBold(true);
    lab_->setFont(bold);
    // addWidget returns an action that stands for the label on the bar. Qt shows and hides such a
    // widget through that action, so it is kept next to the widget.
    barActions_[shell::kStatusPrompt] = top->addWidget(lab_);
    widgets_[shell::kStatusPrompt] = lab_;
    top->addSeparator();
    auto* csys = new ui::ClickLabel(QStringLiteral("CSys=0"), top);
    csys->setToolTip(QStringLiteral("Active Coord System"));
    barActions_[shell::kCsysLabel] = top->addWidget(csys);
    widgets_[shell::kCsysLabel] = csys;
    top->addSeparator();
    auto* scroll = new QWidget(top);
    auto* scrollLayout = new QHBoxLayout(scroll);
    scrollLayout->setContentsMargins(0, 0, 0, 0);
    scrollLayout->setSpacing(0);
    for (Qt::ArrowType arrow : {Qt::UpArrow, Qt::DownArrow}) {
        auto* b = new QToolButton(scroll);
        b->setArrowType(arrow);
        b->setAutoRaise(true);
        b->setObjectName(arrow == Qt::UpArrow ? QStringLiteral("UpDown4.Up")
                                              : QStringLiteral("UpDown4.Down"));
        scrollLayout->addWidget(b);
        // Up steps to the next case in use, down to the one before.
        const int direction = arrow == Qt::UpArrow ? 1 : 0;
        connect(b, &QToolButton::clicked, this,
                [this, &s, direction] { Run([&s, direction] { shell::StepCase(s, direction); }); });
    }
    scroll->setToolTip(QStringLiteral("Load Case/Results Case Scroll"));
    barActions_[shell::kCaseScroll] = top->addWidget(scroll);
    widgets_[shell::kCaseScroll] = scroll;
    auto* caseLabel = new QLabel(top);
    caseLabel->setMinimumWidth(40);
    barActions_[shell::kCaseLabel] = top->addWidget(caseLabel);
    widgets_[shell::kCaseLabel] = caseLabel;
    // With eventFilter, a click on the bar itself returns the keyboard to the active view.
    top->installEventFilter(this);

    // Side bar along the left edge: batch, the selection methods, undo and redo.
    auto* side = new QToolBar(QStringLiteral("SideBar"), this);
    side->setObjectName(QStringLiteral("SideBar"));
    side->setMovable(false);
    addToolBar(Qt::LeftToolBarArea, side);
    auto* batch = new QToolButton(side);
    batch->setText(QStringLiteral("Batch"));
    batch->setToolTip(QStringLiteral("Run Batch Process Control Application"));
    connect(batch, &QToolButton::clicked, this, [this, &s] {
        Run([this, &s] {
            // The focus goes back to the view first, before the other program starts.
            FocusActiveView();
            shell::StartCompanion(s, Companion::Roskel);
        });
    });
    barActions_[shell::kBatch] = side->addWidget(batch);
    widgets_[shell::kBatch] = batch;
    side->addSeparator();
    auto* select = new QWidget(side);
    auto* selectLayout = new QVBoxLayout(select);
    selectLayout->setContentsMargins(2, 2, 2, 2);
    selectLayout->addWidget(new QLabel(QStringLiteral("Select"), select));
    // The numbers are the control indexes in the order they appear from top to bottom; changing
    // the order moves the buttons but not their meaning.
    for (int i : {3, 4, 1, 2, 5, 6}) {
        const std::string name = Indexed("optGROUP", i);
        auto* option = new QRadioButton(ui::CaptionText(s.controls.Caption(name)), select);
        selectLayout->addWidget(option);
        widgets_[name] = option;
        // clicked is sent only for a click, so the check marks set by SyncControls do not choose a
        // method again.
        connect(option, &QRadioButton::clicked, this, [this, &s, i] {
            Run([this, &s, i] {
                // Choosing a method drops the armed operation (a design
                // removal starts again in the method chosen).
                shell::ChooseSelectMethod(s, std::int16_t(i));
                FocusActiveView();
            });
        });
    }
    side->addWidget(select);
    side->addSeparator();

    // The scrollers of the active view on the tool bar, before the coordinate
    // system: active groups, entity label, saved views (the tool buttons go
    // between them).
    auto onTop = [this, top](QWidget* w, const char* name) {
        // Each widget goes directly before the coordinate system label, so the order of the calls
        // below is the order from left to right: groups, entity, saved views.
        barActions_[name] = top->insertWidget(barActions_[shell::kCsysLabel], w);
    };
    // Makes an up and down button and enters it in widgets_. Placing it on the bar is left to the
    // code below, as two of the three share a box with labels.
    auto scroller = [this, top](const char* name, const char* tip) {
        auto* u = new ui::UpDown(top);
        u->setObjectName(QString::fromLatin1(name));
        u->setToolTip(QString::fromLatin1(tip));
        widgets_[name] = u;
        return u;
    };
    auto* entity = scroller("UpDown1", "Entity Label Scroll");
    auto* entityBox = new QWidget(top);
    auto* entityLabel = new QLabel(entityBox);
    entityLabel->setObjectName(QStringLiteral("labTOOL(4)"));
    entityLabel->setToolTip(QStringLiteral("Display Entity"));
    entityLabel->setStyleSheet(QStringLiteral("QLabel { background-color: white; color: black; }"));
    entityLabel->setMinimumWidth(40);
    widgets_[Indexed("labTOOL", 4)] = entityLabel;
    auto* row1 = new QHBoxLayout(entityBox);
    row1->setContentsMargins(2, 0, 2, 0);
    row1->addWidget(entity);
    row1->addWidget(entityLabel);
    auto stepEntity = [this, &s](int by) {
        Run([this, &s, by] {
            // The sum is made in int and held to 0 to 32767, so a step up from 32767 stays there
            // and does not wrap when it is narrowed to 16 bits.
            const int next = std::clamp(int(s.EntityScrollValue) + by, 0, 32767);
            // At either end of the range the value does not change, and the view is not asked to
            // scroll.
            if (next != s.EntityScrollValue) {
                viewRules_->EntityScrollChange(std::int16_t(next));
            }
            FocusActiveView();
        });
    };
    connect(entity, &ui::UpDown::Up, this, [stepEntity] { stepEntity(1); });
    connect(entity, &ui::UpDown::Down, this, [stepEntity] { stepEntity(-1); });

    auto* saved = scroller("UpDown2", "Saved View Scroll");
    // Index 1 goes up and 0 goes down. first and last are only needed for the call; their values
    // are not used here.
    auto scan = [this](std::int16_t index) {
        Run([this, index] {
            std::int16_t first = 0, last = 0;
            viewRules_->ViewScan(index, first, last);
        });
    };
    connect(saved, &ui::UpDown::Up, this, [scan] { scan(1); });
    connect(saved, &ui::UpDown::Down, this, [scan] { scan(0); });

    auto* groups = scroller("UpDown3", "Active Group Scroll");
    auto* groupBox = new QWidget(top);
    auto* row3 = new QHBoxLayout(groupBox);
    row3->setContentsMargins(2, 0, 2, 0);
    row3->addWidget(groups);
    auto* groupLabels = new QVBoxLayout;
    // Label 1 is placed above label 0. The number also goes to the group dialog, both in
    // DialogMode and as an argument.
    for (int i : {1, 0}) {
        const std::string name = Indexed("labTOOL", i);
        auto* label = new ui::ClickLabel(QString::fromStdString(s.controls.Caption(name)), groupBox);
        label->setObjectName(QString::fromStdString(name));
        label->setToolTip(QStringLiteral("Active Group"));
        widgets_[name] = label;
        groupLabels->addWidget(label);
        connect(label, &ui::ClickLabel::Clicked, this, [this, &s, i] {
            Run([this, &s, i] {
                s.DialogMode = std::int16_t(i);
                viewforms::FrmGroupAct dialog(s, std::int16_t(i), this);
                dialog.exec();
                FocusActiveView();
            });
        });
    }
    row3->addLayout(groupLabels);
    // These calls fix the left to right order of the three boxes on the tool bar.
    onTop(groupBox, "UpDown3");
    onTop(entityBox, "UpDown1");
    onTop(saved, "UpDown2");
    connect(groups, &ui::UpDown::Up, this, [this] { Run([this] { viewRules_->ActiveGroupStep(1); }); });
    connect(groups, &ui::UpDown::Down, this, [this] { Run([this] { viewRules_->ActiveGroupStep(-1); }); });
    for (int i : {1, 0}) {
        const std::string name = Indexed("cmdTOOLe", i);
        auto* b = new QToolButton(side);
        b->setText(ui::CaptionText(s.controls.Caption(name)));
        connect(b, &QToolButton::clicked, this, [this, &s, i] {
            Run([&s, i] {
                // Button 1 undoes and button 0 does again; both name the operation the session is
                // to run and the text for it.
                s.RunOperation(i == 1 ? "UndoStep" : "RedoStep", i == 1 ? "Undo" : "Re-do");
                // View command 0 draws the view again, so the model is shown as the operation left
                // it.
                s.ViewCommand(0);
            });
        });
        widgets_[name] = b;
        barActions_[name] = side->addWidget(b);
    }
    BuildBarButtons(top, side);
    side->installEventFilter(this);

    // The palettes, as tool bars on the right edge.
    for (const char* name : {shell::kGeneralPalette, shell::kPipePalette, shell::kResultsPalette}) {
        auto* bar = new QToolBar(QString::fromStdString(s.controls.Caption(name)), this);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setOrientation(Qt::Vertical);
        addToolBar(Qt::RightToolBarArea, bar);
        bar->hide();
        palettes_[name] = bar;
        // The map has just grown by this palette, so its size less one is 0, 1 and 2 in turn. This
        // holds only while palettes_ is empty before the loop and each name is new.
        const int index = int(palettes_.size()) - 1;
        // A palette closed by its own controls takes its check mark with it.
        connect(bar, &QToolBar::visibilityChanged, this, [this, name, index](bool visible) {
            // When SyncControls shows or hides the bar, the model already agrees and nothing is
            // done, which stops the two from calling each other in circles. After the shut-down
            // the hiding of the window must not change the model either.
            if (shutDown_ || session_.controls.Visible(name) == visible) {
                return;
            }
            session_.controls.Show(name, visible);
            session_.controls.Check(Indexed("mnuToolBars", index), visible);
            SyncControls();
        });
    }
    // The general palette: short glyphs, the commands' names as tooltips.
    QToolBar* general = palettes_[shell::kGeneralPalette];
    const char* tips[] = {"Node Query",
                          "Element Query",
                          "Model Display Switches",
                          "Entity Label Switches",
                          "Nodes-Only by Element Assoc",
                          "Set Centre of Rotation (N Pick)",
                          "Refresh",
                          "Element Display",
                          "Spring Couple Display"};
    // The tips are indexed by command number and not by position: the fifth button on the palette
    // is command 7, "Element Display".
    for (int i : {0, 1, 2, 3, 7, 8, 4, 5, 6}) {
        const std::string name = Indexed("frmTool.cmd", i);
        QAction* a = general->addAction(ui::CaptionText(s.controls.Caption(name)));
        a->setObjectName(QString::fromStdString(name));
        a->setToolTip(QString::fromLatin1(tips[i]));
        actions_[name] = a;
        connect(a, &QAction::triggered, this, [this, i] { GeneralPaletteClick(i); });
    }
    QToolBar* pipe = palettes_[shell::kPipePalette];
    // The order on the palette. PipePaletteClick gives commands 1 and 5 a meaning of their own and
    // passes the others to mnuPIPES_Click.
    for (int i : {3, 0, 2, 4, 1, 5}) {
        const std::string name = Indexed("frmToolP.cmd", i);
        QAction* a = pipe->addAction(ui::CaptionText(s.controls.Caption(name)));
        a->setObjectName(QString::fromStdString(name));
        if (i == 5) {
            a->setToolTip(QStringLiteral("Plot Elem Temp"));
        }
        actions_[name] = a;
        connect(a, &QAction::triggered, this, [this, i] { PipePaletteClick(i); });
    }
    // The palettes are in the map by now, so the results palette is found here by its name.
    BuildResultsPalette(palettes_[shell::kResultsPalette]);

    statusBar_ = new StatusBarWidget(this);
    statusBar_->installEventFilter(this);
    statusBar()->addWidget(statusBar_, 1);
    statusBar()->setSizeGripEnabled(false);
}

void FrmMDI::mnuElems2_Click(int index)
{
    Run([this, index] { shell::Elems2Click(session_, index); });
}

void FrmMDI::mnuPIPES_Click(int index)
{
    Run([this, index] { shell::PipesClick(session_, index); });
}

// Carries out a button of the general palette and then gives the keyboard back to the active view,
// whichever button it was.
void FrmMDI::GeneralPaletteClick(int index)
{
    shell::Session& s = session_;
    switch (index) {
        case 0:
        case 5:
            // The node query, or the pick of the centre of rotation.
            s.NodePickPurpose = index == 0 ? 0 : 1;
            // The purpose is set before the prompt starts, so a node picked afterwards is taken
            // for the right one of the two: 0 query, 1 centre of rotation.
            Run([&s] { shell::PickNodePrompt(s); });
            break;
        case 1:
            cmdTool_Click(1);
            break;
        case 2:
            Run([&s] { shell::DisplayOptionsClick(s, 2); });
            break;
        case 3:
            Run([&s] { s.ShowForm("frmEntLab", "Entity Label Options"); });
            break;
        case 4:
            Run([&s] { shell::NodesOnlyByElemAssoc(s); });
            break;
        case 7:
        case 8:
            Run([&s, index] {
                // One form serves both buttons; DialogMode 1 asks it for elements and 3 for
                // springs and couples.
                s.DialogMode = index == 7 ? 1 : 3;
                s.ShowForm("frmDISPLAYM", index == 7 ? "Element Display" : "Spring/Couple Display");
            });
            break;
        default:
            // Reached by button 6, "Refresh", which only draws the view again.
            Run([&s] { s.services.ViewCommand(0); });
            break;
    }
    FocusActiveView();
}

void FrmMDI::PipePaletteClick(int index)
{
    shell::Session& s = session_;
    if (index == 1) {
        mnuElems2_Click(1);
    } else if (index == 5) {
        // "TP": the element temperature plot on or off, scaled when on.
        Run([&s] {
            if (s.ToolPlotTemp == 1) {
                s.ToolPlotTemp = 0;
            } else {
                s.ToolPlotTemp = 1;
                if (s.services.ScaleForceVectors) {
                    s.services.ScaleForceVectors();
                }
            }
            // Drawn again in both cases, so that the plot appears or goes at once.
            s.services.ViewCommand(0);
        });
    } else {
        mnuPIPES_Click(index);
    }
    FocusActiveView();
}

// ---- start-up and shut-down --------------------------------------------------------

bool FrmMDI::StartUp(const std::string& commandLine, const shell::SettingsPaths& paths)
{
    shell::Session& s = session_;
    const shell::StartupStatus status = shell::StartupSettings(s, paths);
    // End gives false and Stop gives true, so the caller can tell them apart. In both cases the
    // method returns before the window is shown or a view is made.
    if (status == shell::StartupStatus::End) {
        return false;
    }
    if (status == shell::StartupStatus::Stop) {
        return true;
    }
    shell::StartupRecentAndFonts(s);

    // Maximised, with 90 % of the screen as the restored size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out the space taken by task bars. From 1920 by 1040 pixels the
        // restored size becomes 1728 by 936.
        const QRect r = screen->availableGeometry();
        resize(int(r.width() * 0.9), int(r.height() * 0.9));
        move(r.topLeft());
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    // The window is on the screen before the default model is offered, so
    // the question has the program behind it.
    show();

    // The first view must exist before the model is opened, as the model is drawn into it.
    AddViewWindow(0);
    shell::StartupPalettes(s);
    FocusActiveView();
    s.CurView = 0;
    // The view's own set-up runs when that service is installed, and before a model is opened.
    if (s.services.IniView) {
        s.services.IniView(0);
    }
    // The command line is passed on last, when the window, the view and the palettes are ready to
    // show a model.
    shell::OpenStartupModel(s, commandLine);
    SyncControls();
    return true;
}

shell::ViewWindowGeometry FrmMDI::ActiveViewGeometry() const
{
    return frame_->Geometry(session_.CurView);
}

// Every way of closing ends here, the Exit item too, as it calls close. The event is accepted only
// after QueryExit has agreed; a refusal leaves the window and the session running.
void FrmMDI::closeEvent(QCloseEvent* e)
{
    // The shut-down runs once: a second close event is accepted without asking again.
    if (shutDown_) {
        e->accept();
        return;
    }
    bool close = false;
    // Tiled view windows are not the layout a reopened model takes.
    std::optional<shell::ViewWindowGeometry> geometry;
    // With more than one view window no geometry is passed on, and QueryExit receives an empty
    // value.
    if (frame_->WindowCount() <= 1) {
        geometry = ActiveViewGeometry();
    }
    // The question goes through Run, so the controls are right if the user decides to stay.
    Run([this, &close, &geometry] { close = shell::QueryExit(session_, geometry); });
    if (!close) {
        e->ignore();
        return;
    }
    // The animation is stopped before the session shuts down, so that it draws no more pictures.
    if (session_.services.StopAnimation) {
        session_.services.StopAnimation();
    }
    shell::Shutdown(session_);
    // From here on SyncControls leaves the palettes alone and their visibility handler does
    // nothing, so hiding the window does not change their stored state.
    shutDown_ = true;
    timer1_.stop();
    timer2_.stop();
    e->accept();
}

// ---- widgets ------------------------------------------------------------------------

QAction* FrmMDI::Action(const std::string& name) const
{
    // An unknown name gives null, on which SyncControls goes on to the palettes and then to the
    // widgets.
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QWidget* FrmMDI::Control(const std::string& name) const
{
    auto it = widgets_.find(name);
    return it == widgets_.end() ? nullptr : it->second;
}

QToolBar* FrmMDI::Palette(const std::string& name) const
{
    auto it = palettes_.find(name);
    return it == palettes_.end() ? nullptr : it->second;
}

ViewWindow* FrmMDI::ActiveView() const
{
    // A negative view number turns into a very large one in this conversion and fails the range
    // test below, so it gives null too.
    const std::size_t v = std::size_t(session_.CurView);
    if (v >= viewWindows_.size() || viewWindows_[v].isNull()) {
        return nullptr;
    }
    return qobject_cast<ViewWindow*>(viewWindows_[v]->widget());
}

void FrmMDI::SyncControls()
{
    // The orientation button shows the orientation, whoever changed it.
    session_.controls.Check(shell::ToolName(28), graphics_.PrinterOrientation == 2);
    // The control model decides and the widgets follow. Each name is looked up among the actions,
    // then the palettes, then the widgets, and the first match is used; a name found nowhere is
    // passed over.
    const shell::ControlModel& c = session_.controls;
    for (const std::string& name : c.Names()) {
        const shell::ControlState& st = c.Get(name);
        if (QAction* a = Action(name)) {
            // An item of a disabled menu is disabled too, so that its shortcut
            // key does nothing either.
            bool enabled = st.Enabled;
            // An item on the Merge Loads submenu has the chain of that submenu and the File menu:
            // it is enabled only if it and both menus are. The item's own state in the model stays
            // as it is.
            if (auto chain = actionChain_.find(name); chain != actionChain_.end()) {
                for (const std::string& menu : chain->second) {
                    enabled = enabled && c.Enabled(menu);
                }
            }
            a->setVisible(st.Visible);
            a->setEnabled(enabled);
            if (a->isCheckable()) {
                a->setChecked(st.Checked);
            }
            // The separator above the recent models has a name too. It gets no text, since some
            // styles would draw a separator with text as a heading.
            if (!a->isSeparator()) {
                a->setText(ui::CaptionText(st.Caption));
            }
        } else if (QToolBar* bar = Palette(name)) {
            // isVisibleTo asks whether the bar would show if the main window did, so the
            // comparison also holds before the window is on the screen. A bar already in the right
            // state is not touched.
            if (!shutDown_ && bar->isVisibleTo(this) != st.Visible) {
                bar->setVisible(st.Visible);
            }
        } else if (QWidget* w = Control(name)) {
            w->setEnabled(st.Enabled);
            if (auto* label = qobject_cast<QLabel*>(w)) {
                label->setText(ui::FromShownText(st.Caption));
            } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
                // Setting the mark sends no clicked signal, so no selection method is chosen by
                // it.
                option->setChecked(st.Checked);
            } else if (auto* button = qobject_cast<QToolButton*>(w)) {
                button->setText(ui::CaptionText(st.Caption));
                button->setChecked(button->isCheckable() && st.Checked);
            }
            // A widget on a tool bar is shown and hidden through its bar's action.
            if (auto it = barActions_.find(name); it != barActions_.end()) {
                it->second->setVisible(st.Visible);
            } else {
                w->setVisible(st.Visible);
            }
        }
    }
    // The title is taken from the session each time, so a title set in another way lasts only
    // until the next copy.
    setWindowTitle(ui::FromShownText(session_.Caption));
    ApplySchemeColours();
}

void FrmMDI::ApplySchemeColours()
{
    const shell::ColourScheme& cs = session_.colours;
    if (lab_ != nullptr) {
        lab_->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; }")
                                .arg(ToQColor(cs.BackColour).name(), ToQColor(cs.TextColour).name()));
    }
    // A slot whose window has gone is empty and is passed over.
    for (QMdiSubWindow* w : viewWindows_) {
        if (auto* v = w != nullptr ? qobject_cast<ViewWindow*>(w->widget()) : nullptr) {
            v->SetBackColour(cs.BackColour);
        }
    }
}

// Changes only the control model. The tool bar itself follows when the Run around this call copies
// the controls.
void FrmMDI::TogglePalette(int index)
{
    const char* names[] = {shell::kGeneralPalette, shell::kPipePalette, shell::kResultsPalette};
    const std::string item = Indexed("mnuToolBars", index);
    // The state is read from the model and not from the action, since a click has already turned
    // the action's own check mark over.
    const bool show = !session_.controls.Checked(item);
    session_.controls.Show(names[index], show);
    session_.controls.Check(item, show);
}

// Makes the window of a view, connects its events to the rules and the pick machine, gives it a
// slot and a view record, and shows it last.
void FrmMDI::AddViewWindow(int view)
{
    auto* v = new ViewWindow(view);
    v->OnViewCommand = [this](int code) {
        if (session_.services.ViewCommand) {
            session_.services.ViewCommand(std::int16_t(code));
        }
    };
    // A new size is drawn again at once (the back buffer follows the window).
    v->OnResized = [this, view] {
        // View command 0 works on the active view, so a change of size in another view must not
        // start it.
        if (session_.CurView == view && session_.services.ViewCommand) {
            session_.services.ViewCommand(0);
        }
    };
    // A legend of the view's plot dropped elsewhere: the labels move out
    // from under it.
    v->OnLegendMoved = [this, view] {
        Run([this, view] {
            // The view becomes the active one first. The test below then keeps the redraw from
            // reaching another view if that did not succeed.
            viewRules_->GotFocus(view);
            if (session_.CurView == view && graphics_.ShowsContourLegend() && session_.services.ViewCommand) {
                session_.services.ViewCommand(0);
            }
        });
    };
    // Only UnloadViewWindow lets a view window close; an attempt by its own close button ends in
    // this message.
    v->OnCloseRefused = [this] { prompter_.Message("Use Window Menu to close Viewport", shell::kProduct); };
    v->OnFocus = [this, view] { Run([this, view] { viewRules_->GotFocus(view); }); };
    // The pick machine reads the events in plot pixels of the active view.
    v->OnMouse = [this, v](ViewWindow::Mouse kind, int button, int shift, QPointF pos) {
        const views::ViewRecord& rec = session_.views.at(std::size_t(session_.CurView));
        const views::PlotPoint p = views::PlotFromWindow(rec, float(pos.x()), float(pos.y()));
        if (kind == ViewWindow::Mouse::Move) {
            // Moves change no control: the menus are not brought up to date.
            pick_->MouseMove(button, shift, p.X, p.Y, v->Drag());
        } else if (kind == ViewWindow::Mouse::Down) {
            Run([this, v, button, shift, p] { pick_->MouseDown(button, shift, p.X, p.Y, v->Drag()); });
        } else {
            Run([this, button, shift, p] { pick_->MouseUp(button, shift, p.X, p.Y); });
        }
    };
    v->OnKey = [this](int key) { Run([this, key] { pick_->KeyPress(key); }); };
    v->OnFocusLost = [this] { pick_->LostFocus(); };
    QMdiSubWindow* w = mdi_->addSubWindow(v);
    // The sub-window is deleted once it closes, together with the view in it.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The slot number is the view number. A number past the end leaves empty slots between, which
    // the lookups treat as views without a window.
    if (std::size_t(view) >= viewWindows_.size()) {
        viewWindows_.resize(std::size_t(view) + 1);
    }
    // The record must exist before the window can receive the mouse, because OnMouse reads it with
    // at, which throws for a missing one. The list only grows here.
    if (std::size_t(view) >= session_.views.size()) {
        session_.views.resize(std::size_t(view) + 1);
    }
    // The slot empties itself when the window goes. No signal of the window
    // reaches the main window: the base class deletes the view windows after
    // this window's own members have gone.
    viewWindows_[std::size_t(view)] = w;
    // Load: the geometry of the last session's active view window fitted into
    // the working area, or the whole area.
    const QSize area = areaFit_->AreaSize();
    // The sizes go in as twips and the result comes back in twips, so it is divided again for Qt.
    const views::ViewWindowGeometry g = views::LoadWindowGeometry(
        session_.settings, area.width() * kTwipsPerPixel, area.height() * kTwipsPerPixel);
    w->setGeometry(g.Left / kTwipsPerPixel, g.Top / kTwipsPerPixel, g.Width / kTwipsPerPixel,
                   g.Height / kTwipsPerPixel);
    w->setWindowTitle(QStringLiteral("View ") + QString::number(view + 1));
    v->SetBackColour(session_.colours.BackColour);
    // A size of 0 or an empty name leaves the window with its default font.
    if (session_.LabelFontSize != 0 && !session_.LabelFontName.empty()) {
        QFont font(ui::FromWindows1252(session_.LabelFontName));
        font.setPointSizeF(session_.LabelFontSize);
        v->setFont(font);
    }
    // Shown only now: the geometry set above stays as the restored size of a maximised window, and
    // the events sent on showing find the slot and the record in place.
    if (g.State == 2) {
        w->showMaximized();
    } else if (g.State == 1) {
        w->showMinimized();
    } else {
        w->show();
    }
}

void FrmMDI::UnloadViewWindow(int view)
{
    if (view < 0 || std::size_t(view) >= viewWindows_.size()) {
        return;
    }
    if (QMdiSubWindow* w = viewWindows_[std::size_t(view)]) {
        // Leave to close is given first; without it the view would refuse the close below.
        if (auto* v = qobject_cast<ViewWindow*>(w->widget())) {
            v->AllowClose();
        }
        w->close();
    }
    // The list is cut at this view, which also drops the slots above it without closing their
    // windows. Views must therefore be unloaded from the highest number down: of three, view 2
    // goes first and leaves 0 and 1.
    viewWindows_.resize(std::size_t(view));
}

// ---- shell::ShellWindow ----------------------------------------------------------------

std::optional<std::string> FrmMDI::SaveFileDialog(const std::string& folder, const std::string& fileName,
                                                  const std::string& filter)
{
    // A hook takes the place of the dialog when one is set; true tells it that a file is to be
    // saved.
    if (fileDialogHook_) {
        return fileDialogHook_(true, folder, fileName, filter);
    }
    return ui::SaveFileName(this, QString(), folder.empty() ? fileName : folder + "/" + fileName,
                            QtFilter(filter), false);
}

std::optional<std::string> FrmMDI::OpenFileDialog(const std::string& folder, const std::string& fileName,
                                                  const std::string& filter)
{
    // The same hook as for saving, called with false for opening.
    if (fileDialogHook_) {
        return fileDialogHook_(false, folder, fileName, filter);
    }
    return ui::OpenFileName(this, QString(), folder.empty() ? fileName : folder + "/" + fileName,
                            QtFilter(filter));
}

void FrmMDI::ShowDescription(shell::Session& s)
{
    // The hook replaces the modal dialog, so no dialog opens and the call returns as soon as the
    // hook does.
    if (descriptionHook_) {
        descriptionHook_(s);
        return;
    }
    inputforms::FrmDesc dialog(s, this);
    dialog.exec();
}

void FrmMDI::SetPrompter(common::Prompter* prompter)
{
    // Null brings back the window's own prompter, so there is a target at all times.
    prompter_.SetTarget(prompter != nullptr ? prompter : &qtPrompter_);
}

void FrmMDI::ProcessEvents()
{
    QCoreApplication::processEvents();
}

// Calls are counted so that nested waits work: on, on, off, off sets the cursor once and restores
// it once, at the last off. An off without an on is ignored, as Qt's cursor stack must stay
// balanced.
void FrmMDI::SetWaitCursor(bool waiting)
{
    if (waiting) {
        if (waitDepth_++ == 0) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    } else if (waitDepth_ > 0 && --waitDepth_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

// SyncControls writes the title again from the session's Caption, so that must hold the same text
// for this one to last.
void FrmMDI::SetCaption(const std::string& caption)
{
    setWindowTitle(ui::FromShownText(caption));
}

// Refreshes only the status label and the status lines, without the cost of a full SyncControls.
// Both pointers are null until BuildBars has run, and calls before that do nothing.
void FrmMDI::StatusChanged()
{
    if (lab_ != nullptr) {
        lab_->setText(ui::FromWindows1252(session_.controls.Caption(shell::kStatusPrompt)));
    }
    if (statusBar_ != nullptr) {
        statusBar_->SetLines(session_.StatusBar);
    }
}

void FrmMDI::Beep()
{
    QApplication::beep();
}

void FrmMDI::SetClipboardText(const std::string& text)
{
    QApplication::clipboard()->setText(ui::FromShownText(text));
}

// The tick itself is connected in the constructor; this only lets it run or holds it. Starting a
// running timer begins its second anew.
void FrmMDI::SetArchiveTimer(bool on)
{
    if (on) {
        timer1_.start();
    } else {
        timer1_.stop();
    }
}

void FrmMDI::ResetViewWindows()
{
    viewRules_->SingleView();
}

void FrmMDI::ClearActiveView()
{
    if (ViewWindow* v = ActiveView()) {
        v->Clear();
    }
}

void FrmMDI::SetViewCaption(int view)
{
    viewRules_->ViewCaption(view);
}

void FrmMDI::FocusActiveView()
{
    if (ViewWindow* v = ActiveView()) {
        v->setFocus();
    }
}

int FrmMDI::ScreenWidth() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().width() : 1024;
}

// The lookup behind the drawing methods below: null for a number out of range or a window that has
// gone, so drawing to a closed view does nothing.
ViewWindow* FrmMDI::ViewAt(int view) const
{
    if (view < 0 || std::size_t(view) >= viewWindows_.size() || viewWindows_[std::size_t(view)].isNull()) {
        return nullptr;
    }
    return qobject_cast<ViewWindow*>(viewWindows_[std::size_t(view)]->widget());
}

// The canvas belongs to the view window, so it must not be kept past the life of that window. Null
// means there is no such view.
gfx::Canvas* FrmMDI::ViewCanvas(int view)
{
    ViewWindow* v = ViewAt(view);
    return v != nullptr ? v->Buffer() : nullptr;
}

gfx::Canvas* FrmMDI::OverlayCanvas(int view)
{
    ViewWindow* v = ViewAt(view);
    return v != nullptr ? v->Overlay() : nullptr;
}

void FrmMDI::ClearOverlay(int view)
{
    if (ViewWindow* v = ViewAt(view)) {
        v->ClearOverlay();
    }
}

// Copies the picture of a view into a plain array of 32-bit pixels, row after row without gaps. A
// missing view gives the default image.
draw::ViewImage FrmMDI::CaptureView(int view)
{
    draw::ViewImage out;
    ViewWindow* v = ViewAt(view);
    if (v == nullptr) {
        return out;
    }
    const QImage image = v->Capture();
    out.Width = image.width();
    out.Height = image.height();
    out.Pixels.resize(std::size_t(out.Width) * std::size_t(out.Height));
    for (int y = 0; y < out.Height; ++y) {
        // Each row is read as 32-bit values, so Capture must deliver an image with four bytes to a
        // pixel.
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        // Row y starts at y times the width: in a picture 800 pixels wide, row 2 begins at pixel
        // 1600.
        std::copy(row, row + out.Width, out.Pixels.begin() + std::ptrdiff_t(y) * out.Width);
    }
    return out;
}

void FrmMDI::ShowFrame(int view, const draw::ViewImage& image)
{
    ViewWindow* v = ViewAt(view);
    if (v == nullptr) {
        return;
    }
    // An image without pixels is passed on as a null QImage, before any pointer to its data is
    // taken.
    if (image.Empty()) {
        v->ShowFrame(QImage());
        return;
    }
    // This QImage only borrows the caller's pixels; it neither copies nor owns them.
    const QImage frame(reinterpret_cast<const uchar*>(image.Pixels.data()), image.Width, image.Height,
                       QImage::Format_ARGB32);
    // The copy gives the view pixels of its own, so the caller may change or free the image
    // afterwards.
    v->ShowFrame(frame.copy());
}

void FrmMDI::SetAnimationTimer(bool on)
{
    if (on) {
        timer2_.start();
    } else {
        timer2_.stop();
    }
}

void FrmMDI::SetViewCaptionText(int view, const std::string& caption)
{
    frame_->SetWindowCaption(view, caption);
}

// Called when a drawing is complete: it brings the finished picture of the view to the screen and,
// if the legend is in use, the legend with it.
void FrmMDI::ViewDrawn(int view)
{
    if (ViewWindow* v = ViewAt(view)) {
        v->Present();
        // isHidden asks about the legend's own state, so it is not mistaken for hidden because a
        // window around it is.
        if (!v->Legend()->isHidden()) {
            v->Legend()->Present();
        }
    }
}

void FrmMDI::HideContourLegend(int view)
{
    if (ViewWindow* v = ViewAt(view)) {
        v->Legend()->hide();
    }
}

gfx::Canvas* FrmMDI::ContourLegendCanvas(int view)
{
    // A least size of 0 by 0 makes no demand on the size. Asking for the canvas also shows the
    // legend.
    return FitContourLegend(view, {0, 0});
}

gfx::Point FrmMDI::ContourLegendAt(int view)
{
    ViewWindow* v = ViewAt(view);
    if (v == nullptr) {
        // Without a window the usual corner is given, so the caller has a usable place in any
        // case.
        return draw::kContourLegendCorner;
    }
    const QPoint at = v->Legend()->pos();
    return {at.x(), at.y()};
}

gfx::Canvas* FrmMDI::FitContourLegend(int view, gfx::Size least)
{
    ViewWindow* v = ViewAt(view);
    if (v == nullptr) {
        return nullptr;
    }
    // The legend is sized first, then shown and raised above the plot. Its canvas is asked for
    // last, so that it belongs to the new size.
    v->Legend()->Fit(QSize(least.cx, least.cy));
    v->Legend()->show();
    v->Legend()->raise();
    return v->Legend()->Canvas();
}

bool FrmMDI::eventFilter(QObject* watched, QEvent* e)
{
    // A click on the empty part of the tool bar, the side bar or the status
    // bar gives the keyboard back to the active view.
    if (e->type() == QEvent::MouseButtonPress) {
        FocusActiveView();
    }
    // The click is not used up here; it goes on to the bar, and only the focus has moved.
    return QMainWindow::eventFilter(watched, e);
}

}  // namespace shellforms
