// The print settings window "Kestrav - Print": in mode 0 (modal) the report
// printer's settings in printer.set and the font of result lists; in mode 1
// (over the main window, not blocking it) the graphics print switches and the
// print of the current view or a range of saved views. Both choose the
// printer of the printouts.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/results/print_settings.h"
#include "ui/field_kit.h"

class QFont;

namespace shell {
class Session;
}

namespace resultsforms {

class FrmPRINTSET : public ui::KitDialog {
    Q_OBJECT
public:
    // mode 0 report printer settings, 1 graphics print; orientation is the
    // graphics print orientation (1 portrait, 2 landscape) it sets.
    FrmPRINTSET(shell::Session& s, int mode, std::uint8_t& orientation, QWidget* mainWindow);

    QLabel* Label3 = nullptr;                // the printer's name
    QLabel* Label2 = nullptr;                // " Font - " and the name
    std::array<QPushButton*, 3> Command1{};  // [1] Printer Selection, [2] Fonts
    std::array<QGroupBox*, 4>
        Frame1{};  // [1] Graphics Print, [2] Report Printer Settings, [3] Print Saved Views
    std::array<ui::NumberBox*, 3> txtVAL{};   // margins
    std::array<QRadioButton*, 2> Option1{};   // report orientation
    std::array<QRadioButton*, 2> Option2{};   // graphics orientation
    QCheckBox* Check1 = nullptr;              // Colour Fill
    QCheckBox* Check3 = nullptr;              // Black Boundary
    QCheckBox* Check2 = nullptr;              // Print Saved Views
    QCheckBox* Check4 = nullptr;              // Autoprint-Scrolling
    std::array<ui::NumberBox*, 2> txtNode{};  // lowest, highest saved view
    std::array<QPushButton*, 3> Command2{};   // Save Printer Setting, Close, Print

    const results::PrinterSettings& Settings() const { return p_; }

    // The font chosen as the font dialog returns it (tests call it directly).
    void TakeFont(const QFont& font);
    void ChoosePrinter();
    void ChooseFont();
    void Save();
    void Close();
    void PrintViews();

    // In place of the system dialogs (tests): the printer name chosen, the
    // font chosen; nullopt = cancelled.
    std::function<std::optional<std::string>()> printerDialog;
    std::function<std::optional<QFont>()> fontDialog;

private:
    void Common();
    void CheckHighest();

    shell::Session& s_;
    int mode_;
    std::uint8_t& orientation_;
    QWidget* mainWindow_;
    results::PrinterSettings p_;
    common::LinesAsRead asRead_;
};

}  // namespace resultsforms
