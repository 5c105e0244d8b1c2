// The post-processing dialog: the post-processor for a solved case or
// combination with its stress options, started at once or appended to the
// model's batch file.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <array>

#include "app/run/run_commands.h"
#include "ui/field_kit.h"

namespace shell {
class Session;
}
namespace loads {
struct LoadContext;
}

namespace runforms {

class FrmPOST : public ui::KitDialog {
    Q_OBJECT
public:
    FrmPOST(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow);

    ui::NumberBox* txtCase = nullptr;
    QLabel* lblC = nullptr;
    QCheckBox* chkCOMB = nullptr;
    QPushButton* Command2 = nullptr;           // Browse for the case
    std::array<QCheckBox*, 2> chkAveStress{};  // average solids, shells to global
    std::array<QGroupBox*, 2> Frame1{};
    std::array<ui::NumberBox*, 4> Text1{};   // first group, last group, averaging SET, shell SET
    std::array<QPushButton*, 2> Command1{};  // Browse for the group SETs
    std::array<QPushButton*, 2> cmdCONT{};   // OK, Batch
    QPushButton* cmdQuit = nullptr;

    run::PostChoices Choices() const;
    void Run(int index);  // 0 OK, 1 Batch
    void BrowseCase();
    void BrowseGroupSet(int index);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    shell::Session& s_;
    loads::LoadContext& ctx_;
    QWidget* mainWindow_;
};

}  // namespace runforms
