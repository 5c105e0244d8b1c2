// The report windows of the main window: the output file viewer, the element
// properties window, report collation and the print settings, registered as
// the session's forms "frmOUTVIEW", "frmEQ", "frmPrintOut" and "frmPRINTSET"
// so that every dialog that hands over to them reaches the one instance.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

#include "app/results/forms/element_props.h"
#include "app/results/forms/output_viewer.h"
#include "app/results/forms/print_settings_window.h"

namespace shell {
class Session;
}

namespace resultsforms {

class ReportWindows {
public:
    // orientation: the graphics print orientation the print settings set.
    ReportWindows(shell::Session& s, QWidget* mainWindow, std::uint8_t& orientation);
    ~ReportWindows();

    // The viewer with the hand-over values set: modal in "Data View"
    // (DialogMode 100), otherwise over the main window, replacing one open.
    void ShowViewer();
    void ShowElementProperties();
    void ShowCollation();
    // DialogMode 0: modal; 1: over the main window.
    void ShowPrintSettings(int mode);

    FrmOUTVIEW* Viewer() const { return viewer_; }
    FrmEQ* ElementProperties() const { return eq_; }
    FrmPRINTSET* PrintSettings() const { return printSet_; }

    // The element query's listing into the element properties window.
    void SetQueryText(const std::string& text);
    // Closes every window (UNLFRMS).
    void CloseAll();

private:
    shell::Session& s_;
    QWidget* mainWindow_;
    std::uint8_t& orientation_;
    QPointer<FrmOUTVIEW> viewer_;
    QPointer<FrmEQ> eq_;
    QPointer<FrmPRINTSET> printSet_;
    // Windows closed when a new one took their place: they delete themselves
    // on the next event loop pass, which may come after the session is gone.
    std::vector<QPointer<QWidget>> replaced_;
};

}  // namespace resultsforms
