// "General IC Constants Table" and "General RC Constants Table": the integer
// constant sets and the real constant curves one code at a time; the curve
// dialog also plots the curve shown through the graph program.
#pragma once

#include <array>

#include "app/props/const_props.h"
#include "ui/field_kit.h"

class QPushButton;
class QLabel;

namespace shell {
class Session;
}

namespace propsforms {

class CodePanel;

class FrmCONSTPROP : public ui::KitDialog {
    Q_OBJECT
public:
    // Opens on s.DialogResult.
    FrmCONSTPROP(shell::Session& s, QWidget* mainWindow);
    void INSERT(std::int16_t code);
    CodePanel& panel() { return *panel_; }

private:
    void EnterAdd();

    shell::Session& s_;
    CodePanel* panel_;
    std::array<ui::NumberBox*, 7> ic_{};
};

class FrmGenCurve : public ui::KitDialog {
    Q_OBJECT
public:
    // Edit mode opens on s.DialogResult; view mode (viewOnly) on the highest
    // code, read-only, as a tool window of mainWindow.
    FrmGenCurve(shell::Session& s, QWidget* mainWindow, bool viewOnly);
    void INSERT(std::int16_t code);
    CodePanel& panel() { return *panel_; }
    bool ViewOnly() const { return viewOnly_; }

private:
    void EnterAdd();
    void Plot();
    props::CurveBoxes Boxes() const;

    shell::Session& s_;
    bool viewOnly_;
    CodePanel* panel_;
    std::array<ui::NumberBox*, 14> v_{};
};

}  // namespace propsforms
