// The generation dialogs: "Element Generation", "Node Generation" and "Node
// Between - Remote Ref" (modal, shown by the generation routines), "Define
// Between Nodes" and "Nodes on Elements" (modeless, from the Nodes menu).
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <functional>

#include "app/input/generation_input.h"
#include "ui/field_kit.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class FrmELEGEN : public ui::KitDialog {
    Q_OBJECT
public:
    FrmELEGEN(edit::EditContext& c, QWidget* mainWindow);
    input::ElementGenFields Fields() const;
    void reject() override;

private:
    edit::EditContext& c_;
    input::ElementGenFields loaded_;
    std::array<ui::NumberBox*, 7> boxes_{};
};

class FrmNODEGEN : public ui::KitDialog {
    Q_OBJECT
public:
    FrmNODEGEN(edit::EditContext& c, QWidget* mainWindow);
    input::NodeGenFields Fields() const;
    void reject() override;
    bool ArcStripShown() const;

private:
    void Ok(bool useDefaults);
    edit::EditContext& c_;
    input::NodeGenFields loaded_;
    std::array<ui::NumberBox*, 4> labels_{};  // Start, NoOff, Increment, Alignment Node
    std::array<ui::NumberBox*, 3> reals_{};   // distance, rotation, radius
    QCheckBox* arc_;
    QWidget* strip_;
};

class FrmNODON : public ui::KitDialog {
    Q_OBJECT
public:
    FrmNODON(edit::EditContext& c, QWidget* mainWindow);
    void reject() override;
    const input::RemoteRefState& State() const { return state_; }

private:
    void Ok(bool useDefaults);
    edit::EditContext& c_;
    input::RemoteRefState state_;
    std::array<QRadioButton*, 3> dirs_{};
    ui::NumberBox* distance_;
    ui::NumberBox* node_;
};

class FrmBETWEEN : public ui::KitDialog {
    Q_OBJECT
public:
    // changed tells the owner the reference the picked pairs are to use.
    FrmBETWEEN(edit::EditContext& c, std::function<void(float)> changed, QWidget* mainWindow);
    // "Pick Nodes": the public entry after each generated pair.
    void Command3_Click();
    // The reference node the dialog hands over: 0 when "Remote Ref" is off.
    float RemoteReference() const;

private:
    edit::EditContext& c_;
    std::function<void(float)> changed_;
    std::array<ui::NumberBox*, 3> nodes_{};
    QCheckBox* remote_;
};

class FrmEANDN : public ui::KitDialog {
    Q_OBJECT
public:
    FrmEANDN(edit::EditContext& c, QWidget* mainWindow);

private:
    void CheckBoth();
    edit::EditContext& c_;
    ui::NumberBox* element_;
    ui::NumberBox* reference_;
};

}  // namespace inputforms
