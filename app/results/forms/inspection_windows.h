// The results inspection windows: tool windows floating over the main window
// that list results of the active view's case, one text line per item, in a
// fixed-pitch list: element forces and FE stresses (frmRESULT1), nodal
// displacements, reactions and prescribed displacements (frmRESULT2), couple
// forces (frmRESULT3) and beam section stresses (frmSTRESS). Each exists once;
// the "&Insp" menu shows them.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/field_kit.h"
#include "ui/line_printer.h"

class QSizeGrip;

namespace shell {
class Session;
}

namespace results {
class ResultsState;
}

namespace resultsforms {

enum class InspectionKind { Result1, Result2, Result3, Stress };

class InspectionWindow : public QWidget {
    Q_OBJECT
public:
    // mode: frmRESULT1 1 element forces, 3 FE stresses; frmRESULT2 1
    // displacements, 2 reactions, 3 prescribed displacements.
    InspectionWindow(InspectionKind kind, int mode, shell::Session& s, results::ResultsState& r,
                     QWidget* mainWindow);

    InspectionKind Kind() const { return kind_; }
    int Mode() const { return mode_; }

    ui::NumberBox* txtNODE = nullptr;  // the label
    QLabel* Label2 = nullptr;
    QPushButton* UsePick = nullptr;          // Command3 / Command3(0)
    QPushButton* AddToList = nullptr;        // Command2
    QPushButton* AddToPlotList = nullptr;    // Command3(1), frmRESULT1
    std::array<QPushButton*, 5> Command1{};  // Close, Print, Copy, Clear, Plot List
    QCheckBox* chkEXP = nullptr;             // Engineers Units
    QCheckBox* Check1 = nullptr;             // Derived Stresses (frmRESULT1)
    std::array<QCheckBox*, 2> Check3{};      // Grp Prof, All Elem (frmRESULT1)
    ui::NumberBox* ASTRESLOC = nullptr;      // stations on the span
    QRadioButton* MAXPTS = nullptr;
    QRadioButton* ALLPTS = nullptr;
    std::vector<ui::HeadingRow*> Headers;  // the column headings over the list (alternatives share a line)
    QListWidget* List1 = nullptr;
    QSizeGrip* Grip = nullptr;

    // The list's lines, the print header and the copy text.
    std::vector<std::string> Lines() const;
    std::string PrintHeader() const;
    // What a printed listing says above its columns: the model, the date and
    // time of printing, the result case shown in the active view and the
    // units of the figures listed (as the "Engineers Units" box was when
    // each was added; an empty list: as the box is now), then a blank line.
    std::string PrintTitle() const;
    std::string CopyText() const;

    void AddLines();    // "Add to List"
    void Pick();        // "Use Pick", and "Add to Plot List" of frmRESULT1
    void AddProfile();  // the profile plot list of the active groups (frmRESULT1, "Grp Prof")
    void PlotList();    // "Plot List": writes the profile plot file and starts the graph program
    void Print();
    void Copy();

    // In place of the printer (tests): a function that gives the printer.
    void SetPrinterFactory(std::function<std::unique_ptr<ui::LinePrinter>()> f) { printer_ = std::move(f); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    int Limit() const;
    int Locations() const;  // "No of Locations on Span", 2..21
    bool CaseOpen() const;  // the active view shows a case; else it is said
    void CheckLabel(std::string& text);
    // The headings of the components or of the derived values, as the box says.
    void ShowDerivedHeadings();
    // The units of the figures the window adds with the box as it is now.
    std::string UnitsNow() const;
    // The case of the active view ("Case 2 Second"); empty without a view.
    std::string CaseNow() const;
    // Notes the units and the case of lines just added.
    void NoteUnits();

    InspectionKind kind_;
    int mode_;
    bool derived_ = false;
    shell::Session& s_;
    results::ResultsState& r_;
    QWidget* mainWindow_;
    int listTop_ = 0;                       // pixels
    std::vector<std::string> listedUnits_;  // the units of the lines listed, each once
    std::vector<std::string> listedCases_;  // the cases of the lines listed, each once
    std::function<std::unique_ptr<ui::LinePrinter>()> printer_;
};

// The four windows of the main window and the "&Insp" menu items 1 to 7
// (1 Deflections, 2 Forces, 3 Beam-Stresses, 4 FE-Stresses, 5 Couples,
// 6 Reactions, 7 Presc Disp).
class InspectionWindows {
public:
    InspectionWindows(shell::Session& s, results::ResultsState& r, QWidget* mainWindow)
        : s_(s), r_(r), mainWindow_(mainWindow)
    {
    }
    ~InspectionWindows();
    // Shows the window of a menu item, unloading it first where the item
    // asks for a fresh one; the window shown.
    InspectionWindow* ShowItem(int item);
    InspectionWindow* Window(InspectionKind kind) const;
    // Closes every window (UNLFRMS).
    void CloseAll();

private:
    shell::Session& s_;
    results::ResultsState& r_;
    QWidget* mainWindow_;
    std::array<QPointer<InspectionWindow>, 4> windows_;
};

// The menu items' captions, by item 1..7.
extern const char* const kInspectionItems[8];

}  // namespace resultsforms
