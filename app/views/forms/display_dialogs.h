// The display settings dialogs of the active view: "Model Display Settings"
// (frmDISPLAYM), "Model Display Switches" / "Model View Settings"
// (frmDISPLAYE), "Loading Display" (frmDISPLAYL) and "Active Groups"
// (frmGROUPACT). Each is modal and binds its controls to the rules of
// app/views/display_settings.h; the controls carry their form names
// ("txtRANGE(0)", "chkDISPSW(3)", "cmdEXITDISPL(1)") for tests.
#pragma once

#include <array>
#include <cstdint>

#include "app/views/display_settings.h"
#include "ui/field_kit.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace draw {
class Graphics;
}

namespace viewforms {

class FrmDisplayM : public ui::KitDialog {
    Q_OBJECT
public:
    // mode: 1 elements, 2 nodes, 3 couples (DialogMode(0)).
    FrmDisplayM(shell::Session& s, std::int16_t mode, QWidget* mainWindow);

private:
    shell::Session& s_;
    std::int16_t mode_;
    std::array<ui::NumberBox*, 7> box_{};
    std::array<std::string, 7> opened_;
};

class FrmDisplayE : public ui::KitDialog {
    Q_OBJECT
public:
    // mode 1 the display switches, any other the view options.
    FrmDisplayE(shell::Session& s, draw::Graphics& g, std::int16_t mode, QWidget* mainWindow);

private:
    views::DisplaySwitchForm Form() const;
    void Close(bool save);

    shell::Session& s_;
    draw::Graphics& g_;
    views::DisplaySwitchForm opened_;
    std::array<QCheckBox*, 11> switch_{};
    std::array<QRadioButton*, 3> origin_{};
    std::array<ui::NumberBox*, 3> box_{};  // focal distance, origin node, arrow size
    QCheckBox* shrink_ = nullptr;
    QCheckBox* perspective_ = nullptr;
};

class FrmDisplayL : public ui::KitDialog {
    Q_OBJECT
public:
    FrmDisplayL(shell::Session& s, QWidget* mainWindow);

private:
    shell::Session& s_;
    std::array<QCheckBox*, 7> box_{};  // chkDISPSW(0..6)
};

class FrmGroupAct : public ui::KitDialog {
    Q_OBJECT
public:
    // mode 0 the node box first, 1 the element box first, other none.
    FrmGroupAct(shell::Session& s, std::int16_t mode, QWidget* mainWindow);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Ok();

    shell::Session& s_;
    std::int16_t mode_;
    std::array<ui::NumberBox*, 2> box_{};  // txtACTGRP(0) node, (1) element
    std::array<ui::UpDown*, 2> updown_{};
};

}  // namespace viewforms
