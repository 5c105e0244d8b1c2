/*
 * Registers the report windows in the session's form table, so that other code opens them by name
 * and hands over values in session fields such as DialogMode. Windows that stay open are held in
 * guarded pointers; a replaced one moves to replaced_, so the destructor can still delete it.
 */
#include "app/results/forms/report_windows.h"

#include "app/results/forms/report_collation_window.h"
#include "app/results/output_files.h"
#include "app/session/session.h"

namespace resultsforms {

ReportWindows::ReportWindows(shell::Session& s, QWidget* mainWindow, std::uint8_t& orientation)
    : s_(s), mainWindow_(mainWindow), orientation_(orientation)
{
    s.services.Forms["frmOUTVIEW"] = [this] { ShowViewer(); };
    s.services.Forms["frmEQ"] = [this] { ShowElementProperties(); };
    s.services.Forms["frmPrintOut"] = [this] { ShowCollation(); };
    s.services.Forms["frmPRINTSET"] = [this] { ShowPrintSettings(s_.DialogMode); };
}

ReportWindows::~ReportWindows()
{
    // The handlers capture this, so they must not outlive the object.
    for (const char* f : {"frmOUTVIEW", "frmEQ", "frmPrintOut", "frmPRINTSET"}) {
        s_.services.Forms.erase(f);
    }
    // Deleted here, while the session they work on still exists.
    delete viewer_.data();
    delete eq_.data();
    delete printSet_.data();
    for (const QPointer<QWidget>& w : replaced_) {
        // A QPointer is null once its window has been deleted, and deleting null does nothing.
        delete w.data();
    }
}

void ReportWindows::ShowViewer()
{
    if (s_.DialogMode == kDataViewMode) {
        auto* v = new FrmOUTVIEW(s_, mainWindow_);
        v->exec();
        // exec() has returned, but the window's own deletion may still be pending.
        replaced_.emplace_back(v);
        return;
    }
    if (viewer_) {
        viewer_->close();
        // Recorded before viewer_ is overwritten, which would lose the old window.
        replaced_.emplace_back(viewer_.data());
    }
    viewer_ = new FrmOUTVIEW(s_, mainWindow_);
    viewer_->show();
}

void ReportWindows::ShowElementProperties()
{
    if (!eq_) {
        eq_ = new FrmEQ(s_, mainWindow_);
    }
    eq_->show();
    eq_->raise();
}

void ReportWindows::ShowCollation()
{
    FrmPrintOut dialog(s_, mainWindow_);
    dialog.exec();
}

void ReportWindows::ShowPrintSettings(int mode)
{
    if (printSet_) {
        printSet_->close();
        replaced_.emplace_back(printSet_.data());
    }
    printSet_ = new FrmPRINTSET(s_, mode, orientation_, mainWindow_);
    if (mode == 1) {
        printSet_->show();
    } else {
        printSet_->exec();
    }
}

void ReportWindows::SetQueryText(const std::string& text)
{
    // Creates the window if needed, so eq_ is set on the next line.
    ShowElementProperties();
    eq_->SetText(text);
}

void ReportWindows::CloseAll()
{
    for (QWidget* w : std::initializer_list<QWidget*>{viewer_, eq_, printSet_}) {
        if (w != nullptr) {
            w->close();
        }
    }
}

}  // namespace resultsforms
