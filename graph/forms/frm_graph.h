// frmGraph1, the window of the graph program ("X-Y Plots"): its menus, its
// geometry with the proportions of the printed page, and a back buffer that
// keeps the drawing while the window is covered. The commands are public so
// that tests can run them as the menus do.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "graph/graph_session.h"
#include "graph/plot_surface.h"
#include "ui/image_canvas.h"

class QAction;
class QPrinter;

namespace graph {

class FrmGraph : public QMainWindow {
    Q_OBJECT

public:
    explicit FrmGraph(GraphSession& session, QWidget* parent = nullptr);
    ~FrmGraph() override;

    // The start-up steps after the geometry: the command line's linearisation
    // or plot. False when the program must end (plot file or MODEL.NAM
    // missing).
    bool Start(const std::string& commandLine);

    // The menu commands.
    void DataPlot(int kind);  // File > Data Plot (0), Solution Monitor (2)
    void StressLinearisation();
    void RePlot(int item);  // 0 re-plot, 1..6 stress distribution components
    void Orient();
    // Prints on the system's printer, or to a PDF file named by the user when
    // the system has none.
    void Print();
    // Prints on printer; false (and the user told) when it cannot print.
    bool PrintTo(QPrinter& printer);
    void CopyData();
    void EditTitle(int item);
    void Settings();
    // Time History: the selection dialog, then the extraction and its plot.
    void TimeHistory();

    // A fresh white back buffer of the drawing area's size, for a new drawing.
    PlotSurface& NewDrawing();
    // Shows what was drawn on the back buffer.
    void ShowDrawing();
    const QImage& Picture() const;

    // A menu item by its control name ("mnuFile(0)", "mnuPlots(3)", "mnuOrient").
    QAction* Action(const std::string& name) const;
    GraphSession& Session() { return s_; }

    // Width of the window for its height by the proportions of the page.
    int WidthForHeight(int height) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class View;
    QAction* AddAction(QWidget* menuOrBar, const std::string& name, const char* caption,
                       std::function<void()> command);
    void CentreOnScreen();
    void ApplyCaption();

    GraphSession& s_;
    View* view_ = nullptr;
    std::unique_ptr<ui::ImageCanvas> buffer_;
    std::unique_ptr<PlotSurface> surface_;
    std::map<std::string, QAction*> actions_;
    bool plotted_ = false;
    bool resizing_ = false;
};

}  // namespace graph
