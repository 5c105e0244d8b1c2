// The solution option dialogs of the analysis dialog: the matrix option of
// the standard 3-D solution and the non-linear options with their option file.
#pragma once

#include <QRadioButton>

#include <array>

#include "app/run/option_files.h"
#include "ui/field_kit.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace shell {
class Session;
}

namespace runforms {

// "Matrix Solution Options": OK stores the chosen button's index (0 Delete, 1
// Save, 2 Restart) as the matrix option; every opening starts at "Delete".
class FrmMATRIX : public ui::KitDialog {
    Q_OBJECT
public:
    FrmMATRIX(shell::Session& s, QWidget* mainWindow);
    std::array<QRadioButton*, 3> optMATRIX{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    shell::Session& s_;
};

// "Non-Linear  Options ": the options of the analysis type, read from its
// option file when it opens and written to it by OK after the values are
// checked.
class FrmNONLIN1 : public ui::KitDialog {
    Q_OBJECT
public:
    FrmNONLIN1(shell::Session& s, QWidget* mainWindow);

    QCheckBox* chkPDELTA = nullptr;
    QCheckBox* chkONLY = nullptr;
    std::array<ui::NumberBox*, 2> txtCONVERGE{};  // tolerance, soft spring stiffness
    std::array<ui::NumberBox*, 2> txtITER{};      // iteration limit, load steps
    std::array<QRadioButton*, 4> Option1{};       // [1..3] method
    std::array<QRadioButton*, 2> Option2{};       // criterion
    QPushButton* cmdACCEPT = nullptr;
    QPushButton* cmdQUIT = nullptr;

    // The options as the controls hold them.
    run::NonLinOptions Options() const;
    const std::string& FilePath() const { return path_; }

private:
    void Accept();

    shell::Session& s_;
    std::string path_;
    run::LinesAsRead asRead_;
};

}  // namespace runforms
