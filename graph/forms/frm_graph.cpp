/*
 * Connects the menu items of the plot window to the plotting functions and owns the picture they
 * draw on. A drawing command takes a new surface from NewDrawing, hands it with the session to a
 * plot function, then calls ShowDrawing so that the view repaints from the back buffer. Session
 * state is shared by reference with the dialogs and the plot functions, while plotted_ remembers
 * whether there is a plot that may be drawn again. The orientation kept in the session fixes both
 * the window's proportions and the printed page.
 */
#include "graph/forms/frm_graph.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>
#include <QScreen>

#include "common/files.h"
#include "common/records.h"
#include "graph/forms/frm_force_hist.h"
#include "graph/forms/frm_settings.h"
#include "graph/graph_program.h"
#include "graph/linearisation.h"
#include "graph/plot_engine.h"
#include "graph/plot_files.h"
#include "graph/time_history.h"
#include "ui/cp1252.h"
#include "ui/printer_canvas.h"
#include "ui/qt_paths.h"

namespace graph {

namespace {

// 9300 twips at 15 twips a pixel.
constexpr int kWindowHeight = 620;
constexpr int kScreenDpi = 96;

// Lets PrintPlot draw on a printer canvas through the PrintedDocument interface. It keeps only a
// reference, so the canvas must be declared before it and outlive it, as in PrintTo.
class PrinterDocument : public PrintedDocument {
public:
    explicit PrinterDocument(ui::PrinterCanvas& canvas) : canvas_(canvas) {}
    gfx::Canvas& Page() override { return canvas_; }
    bool NewPage() override { return canvas_.NewPage(); }

private:
    ui::PrinterCanvas& canvas_;
};

}  // namespace

// The drawing area: paints the back buffer, white where it has none.
class FrmGraph::View : public QWidget {
public:
    // The opaque attribute tells Qt not to clear the background before a paint, which avoids
    // flicker but obliges paintEvent to cover the whole widget itself.
    explicit View(FrmGraph& owner) : QWidget(&owner), owner_(owner) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The buffer keeps its size when the window is resized, so it may be smaller than the
        // view; without this fill the rest would show stale pixels.
        p.fillRect(rect(), Qt::white);
        if (owner_.buffer_) {
            p.drawImage(0, 0, owner_.buffer_->Image());
        }
    }

private:
    FrmGraph& owner_;
};

// Builds the menus, then sets the start-up geometry and plot defaults. Nothing is drawn here; the
// first drawing surface is made by Start or by a menu command.
FrmGraph::FrmGraph(GraphSession& session, QWidget* parent) : QMainWindow(parent), s_(session)
{
    setObjectName("frmGraph1");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    view_ = new View(*this);
    setCentralWidget(view_);

    QMenuBar* bar = menuBar();
    QMenu* files = bar->addMenu("File");
    files->setObjectName("mnuFiles");
    AddAction(files, "mnuFile(0)", "Data Plot", [this] { DataPlot(0); });
    AddAction(files, "mnuFile(1)", "Stress Linearisation", [this] { StressLinearisation(); });
    AddAction(files, "mnuFile(2)", "Time History - Solution Monitor", [this] { DataPlot(2); });
    AddAction(bar, "mnuHist", "Time History", [this] { TimeHistory(); });
    QMenu* plots = bar->addMenu("Re-Plot");
    plots->setObjectName("mnuPlot");
    AddAction(plots, "mnuPlots(0)", "Re-Plot", [this] { RePlot(0); });
    const char* components[] = {"Stress Dist Comp't 1", "Stress Dist Comp't 2", "Stress Dist Compt' 3",
                                "Stress Dist Comp't 4", "Stress Dist Comp't 5", "Stress Dist Comp't 6"};
    for (int i = 1; i <= 6; ++i) {
        QAction* a = AddAction(plots, "mnuPlots(" + std::to_string(i) + ")", components[i - 1],
                               [this, i] { RePlot(i); });
        // The component items stay hidden until a linearisation has been run, by Start or by
        // StressLinearisation; nothing here hides them again.
        a->setVisible(false);
    }
    AddAction(bar, "mnuOrient", "Orient", [this] { Orient(); });
    AddAction(bar, "mnuPrint", "Print", [this] { Print(); });
    AddAction(bar, "MnuCopy", "Copy Data", [this] { CopyData(); });
    AddAction(bar, "mnuSettings", "Settings", [this] { Settings(); });
    QMenu* titles = bar->addMenu("Titles");
    titles->setObjectName("mnuTiles");
    const char* titleItems[] = {"Head Title", "X-Axis", "Y-Axis", "Bottom Title"};
    for (int i = 0; i < 4; ++i) {
        AddAction(titles, "mnuTilesM(" + std::to_string(i) + ")", titleItems[i], [this, i] { EditTitle(i); });
    }

    // Start-up geometry: 9300 twips high, the page's proportions, centred.
    if (s_.plot.PrintOrientation == 0) {
        // 0 means no orientation was chosen yet, and 1 is portrait. If it stayed 0, the first
        // Orient would only turn it into 1 and the page would remain portrait.
        s_.plot.PrintOrientation = 1;
    }
    resize(WidthForHeight(kWindowHeight), kWindowHeight);
    CentreOnScreen();
    ApplyCaption();
    // The capacity is one more than the number of points offered to the user: 1001 appears as 1000
    // in the settings dialog.
    s_.plot.PointCapacity = 1001;
    s_.plot.ResetHistogram(5);
}

FrmGraph::~FrmGraph() = default;

// Creates an item, adds it to a menu or directly to the menu bar, and files it under its control
// name so that Action can find it. The names must be unique, since a repeated one would replace
// the earlier entry in the map.
QAction* FrmGraph::AddAction(QWidget* menuOrBar, const std::string& name, const char* caption,
                             std::function<void()> command)
{
    auto* action = new QAction(caption, menuOrBar);
    action->setObjectName(QString::fromStdString(name));
    // With this window as the context object, Qt drops the connection when the window is
    // destroyed, so the captured command cannot run afterwards.
    connect(action, &QAction::triggered, this, [command = std::move(command)] { command(); });
    menuOrBar->addAction(action);
    actions_[name] = action;
    return action;
}

// Gives null for an unknown name. The menus themselves are not registered, so "mnuPlot" is not
// found while "mnuPlots(0)" is.
QAction* FrmGraph::Action(const std::string& name) const
{
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

int FrmGraph::WidthForHeight(int height) const
{
    const gfx::Size page = ui::DefaultPageTwips(s_.plot.PrintOrientation == 2);
    // Multiplies before dividing to keep the fraction, in long long so the product cannot
    // overflow. For a page of 12240 by 15840 twips, a height of 620 gives 479. A page without
    // height falls back to a square window.
    return page.cy > 0 ? static_cast<int>(static_cast<long long>(height) * page.cx / page.cy) : height;
}

void FrmGraph::CentreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // The available area may not begin at 0, 0, for instance beside a task bar, so its origin is
    // added to the centring offset.
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void FrmGraph::ApplyCaption()
{
    setWindowTitle(ui::FromShownText(s_.Caption));
}

void FrmGraph::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // In the normal state the width follows the height; the drawing keeps its
    // size until the next plot.
    if (resizing_ || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        return;
    }
    const int wanted = WidthForHeight(height());
    // One pixel of difference is tolerated, so rounding in WidthForHeight does not cause endless
    // corrections.
    if (std::abs(width() - wanted) > 1) {
        // The resize below can bring control back into this handler; the flag makes that nested
        // call return at once.
        resizing_ = true;
        resize(wanted, height());
        resizing_ = false;
    }
}

// Replaces the back buffer and returns a surface on it. The reference is good only until the next
// call, which destroys both objects; ShowDrawing must follow once the drawing is done.
PlotSurface& FrmGraph::NewDrawing()
{
    QSize size = view_->size();
    if (!view_->isVisible() || size.width() < 2 || size.height() < 2) {
        // Not laid out yet: the window's area below the menu bar.
        size = QSize(width(), height() - menuBar()->sizeHint().height());
    }
    // The old surface was built on the old buffer, so it has to go before that buffer is replaced.
    surface_.reset();
    buffer_ = std::make_unique<ui::ImageCanvas>(size.width(), size.height(), gfx::kWhite, kScreenDpi);
    surface_ = std::make_unique<PlotSurface>(*buffer_);
    return *surface_;
}

void FrmGraph::ShowDrawing()
{
    view_->update();
}

const QImage& FrmGraph::Picture() const
{
    // A shared empty image, so that a reference can be returned even before the first drawing.
    static const QImage none;
    return buffer_ ? buffer_->Image() : none;
}

bool FrmGraph::Start(const std::string& commandLine)
{
    const StartOutcome outcome = StartFromCommandLine(s_, commandLine, &NewDrawing());
    ShowDrawing();
    if (ClassifyCommandLine(commandLine) == CommandKind::Linearise) {
        // Shown even when the profile was refused, as after the File menu.
        for (int i = 1; i <= 6; ++i) {
            Action("mnuPlots(" + std::to_string(i) + ")")->setVisible(true);
        }
    }
    // A failed start that still left points in the store counts as plotted, so Re-Plot can draw
    // them again.
    plotted_ =
        outcome == StartOutcome::Plotted || (outcome == StartOutcome::Failed && s_.plot.PointCount > 0);
    return outcome != StartOutcome::EndProgram;
}

// Reads a file and plots it, or falls back on the plot already there. Nothing read and nothing
// loaded leaves an existing plot to be drawn again, while a file that loaded with nothing in it
// blanks the window.
void FrmGraph::DataPlot(int kind)
{
    s_.LinearisationMode = 0;
    s_.plot.ShowStatistics = 0;
    s_.plot.ShowMaxMins = 0;
    bool loaded = false;
    const int read = OpenPlotFile(s_, kind, &loaded);
    ApplyCaption();
    // Taken only after the file question, so the previous picture stays on the buffer while the
    // user is choosing.
    PlotSurface& surface = NewDrawing();
    if (read == 0 && (loaded || !plotted_)) {
        // A refused or missing file plots nothing, nor does a cancelled
        // question with nothing plotted before: the window is left blank.
        plotted_ = false;
        ShowDrawing();
        return;
    }
    if (loaded || !plotted_) {
        TellOfDrawing(s_, PlotStartSequence(s_.plot, surface));
    } else {
        // Nothing new was read: the previous plot again, its limits kept.
        TellOfDrawing(s_, RePlotSequence(s_.plot, surface));
    }
    plotted_ = true;
    ShowDrawing();
}

void FrmGraph::StressLinearisation()
{
    // The linearisation mode is set after this call, and from then on RePlot(0) and printing are
    // allowed even with no ordinary curve plotted.
    WriteLinearReport(s_, 0, &NewDrawing());
    ShowDrawing();
    s_.LinearisationMode = 1;
    for (int i = 1; i <= 6; ++i) {
        Action("mnuPlots(" + std::to_string(i) + ")")->setVisible(true);
    }
}

void FrmGraph::RePlot(int item)
{
    // Taken before the cases are told apart, so the branch that draws nothing still leaves a white
    // window.
    PlotSurface& surface = NewDrawing();
    if (item == 0 && !plotted_ && s_.LinearisationMode != 1) {
        // Nothing plotted (or the last file refused): the window stays blank.
    } else if (item == 0) {
        TellOfDrawing(s_, RePlotSequence(s_.plot, surface));
    } else {
        PlotLinearisedComponent(s_, item, surface);
    }
    ShowDrawing();
}

void FrmGraph::Orient()
{
    s_.plot.PrintOrientation = s_.plot.PrintOrientation == 1 ? 2 : 1;
    // The width is already computed for the new orientation, so resizeEvent is kept from acting on
    // this change.
    resizing_ = true;
    resize(WidthForHeight(height()), height());
    resizing_ = false;
    CentreOnScreen();
    // The old picture has the old proportions; drawing again gives a buffer of the new size.
    RePlot(0);
}

namespace {

// A page with nothing plotted would come out blank: the user is told instead.
bool NothingToPrint(GraphSession& s)
{
    // In linearisation mode the curve counters are not consulted; otherwise both a curve and a
    // point are needed.
    if (s.LinearisationMode == 1 || (s.plot.CurveCount > 0 && s.plot.PointCount > 0)) {
        return false;
    }
    s.prompter.Message("Nothing is plotted: there is nothing to print");
    return true;
}

}  // namespace

void FrmGraph::Print()
{
    // Asked before a printer is opened or a file name requested, so the user is not led through a
    // dialog for nothing.
    if (NothingToPrint(s_)) {
        return;
    }
    const bool landscape = s_.plot.PrintOrientation == 2;
    std::unique_ptr<QPrinter> printer;
    if (ui::SystemHasPrinter()) {
        printer = ui::DefaultPrinter(landscape);
    } else {
        const std::optional<std::string> file = ui::SaveFileName(
            this, QStringLiteral("Print to PDF File"),
            s_.ModelPath.empty() ? "plot.pdf" : s_.ModelPath + ".pdf", QStringLiteral("PDF files (*.pdf)"));
        // Cancelling the file dialog ends the command without a message.
        if (!file) {
            return;
        }
        printer = ui::PdfPrinter(*file, landscape);
    }
    PrintTo(*printer);
}

bool FrmGraph::PrintTo(QPrinter& printer)
{
    // Checked again because PrintTo is public and can be called without going through Print.
    if (NothingToPrint(s_)) {
        return false;
    }
    ui::PrinterCanvas canvas(printer);
    if (!canvas.Active()) {
        s_.prompter.Message("The printer could not be started");
        return false;
    }
    PrinterDocument doc(canvas);
    PrintPlot(s_, doc);
    // Finishing can fail even though the canvas started, so success is reported only after this
    // step.
    if (!canvas.Finish()) {
        s_.prompter.Message("The printer could not complete the document");
        return false;
    }
    return true;
}

// Copies the text file that lies beside the model, not the points in memory. The file is read
// before the clipboard is cleared, so a failed read leaves the user's clipboard as it was.
void FrmGraph::CopyData()
{
    try {
        if (s_.ModelPath.empty()) {
            return;
        }
        const std::vector<std::uint8_t> bytes = common::ReadAllBytes(s_.ModelPath + kCopyFileExt);
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr) {
            return;
        }
        clipboard->clear();
        clipboard->setText(ui::FromShownText(std::string(bytes.begin(), bytes.end())));
        s_.prompter.Message("Plot data copied to Windows Clipboard");
    } catch (const std::exception&) {
        // Nothing to copy: the command ends without a word.
    }
}

void FrmGraph::EditTitle(int item)
{
    const char* prompts[] = {"Enter Graph Title", "Enter X Axis Title", "Enter Y Axis Title",
                             "Enter Bottom Title"};
    std::string* titles[] = {&s_.plot.HeadTitle, &s_.plot.XTitle, &s_.plot.YTitle, &s_.plot.BottomTitle};
    if (item < 0 || item > 3) {
        return;
    }
    // The present title is offered as the default. Cancel and an empty answer both keep it, and a
    // new title shows only at the next drawing, since nothing is redrawn here.
    const std::optional<std::string> answer =
        s_.prompter.InputText(prompts[item], "Graph Titles", *titles[item]);
    if (answer && !answer->empty()) {
        *titles[item] = *answer;
    }
}

void FrmGraph::Settings()
{
    FrmSettings dialog(*this);
    dialog.exec();
}

// Hands StartTimeHistory two callbacks: one shows the selection dialog and tells whether it was
// accepted, the other supplies the drawing surface. When nothing was plotted, plotted_ keeps its
// earlier value.
void FrmGraph::TimeHistory()
{
    bool busy = false;
    const bool plotted = StartTimeHistory(
        s_,
        [this] {
            FrmForceHist dialog(*this);
            return dialog.exec() == QDialog::Accepted;
        },
        [this, &busy] {
            // The scan of every element can take a while.
            if (s_.history.ScanAllElements == 1 && s_.history.HistoryNode == 0) {
                // Qt stacks override cursors, so each one set needs one restore; busy records that
                // it was set here.
                QApplication::setOverrideCursor(Qt::WaitCursor);
                busy = true;
            }
            return &NewDrawing();
        });
    if (busy) {
        QApplication::restoreOverrideCursor();
    }
    ApplyCaption();
    if (plotted) {
        plotted_ = true;
        ShowDrawing();
    }
}

}  // namespace graph
