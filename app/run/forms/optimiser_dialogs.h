// The renumbering optimiser dialogs of the "ReSeq" menu: the wavefront sort
// along an axis and the bandwidth renumbering from a start node, each with its
// evaluation, its resequence file and its batch line.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>

#include "ui/field_kit.h"

namespace shell {
class Session;
}
namespace loads {
struct LoadContext;
}

namespace runforms {

class FrmWAVEFRONT : public ui::KitDialog {
    Q_OBJECT
public:
    FrmWAVEFRONT(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow);

    std::array<QRadioButton*, 3> Option1{};  // X, Y, Z
    QCheckBox* Check1 = nullptr;             // Create File
    std::array<QPushButton*, 3> Command1{};  // 0 Close, 1 Evaluate, 2 Batch
    QLabel* Label1 = nullptr;

private:
    void Button(int index);

    shell::Session& s_;
    loads::LoadContext& ctx_;
};

class FrmBAND : public ui::KitDialog {
    Q_OBJECT
public:
    FrmBAND(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow);

    ui::NumberBox* txtNode = nullptr;
    QCheckBox* Check2 = nullptr;             // Wavefront
    QCheckBox* Check1 = nullptr;             // Create File
    std::array<QPushButton*, 3> Command1{};  // 0 Close, 1 Evaluate, 2 Batch
    std::array<QLabel*, 2> Label1{};

private:
    void Button(int index);
    // The start node, or nullopt after "Label Out of Range" (the box then reads "1").
    std::optional<std::int16_t> StartNode();

    shell::Session& s_;
    loads::LoadContext& ctx_;
    // Set while the event that left the box with a refused node is handled,
    // so that the button pressed with it does nothing more.
    bool refused_ = false;
};

}  // namespace runforms
