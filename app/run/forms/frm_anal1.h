// The analysis dialog: the case to solve, the solution options, the
// resequencing choice and post-processing, then Solve (the solution chain,
// watched here once a second with its progress shown) or Batch (the same
// steps as lines of the model's batch file).
#pragma once

#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>

#include <array>
#include <memory>

#include "app/run/run_commands.h"
#include "app/run/solution_chain.h"
#include "ui/field_kit.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace shell {
class Session;
}
namespace loads {
struct LoadContext;
}

namespace runforms {

class FrmANAL1 : public ui::KitDialog {
    Q_OBJECT
public:
    // launcher: the programs' starter (the real processes when null).
    FrmANAL1(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow,
             run::Launcher* launcher = nullptr);
    ~FrmANAL1() override;

    ui::NumberBox* txtCASE = nullptr;
    QPushButton* Command2 = nullptr;         // Browse
    std::array<QRadioButton*, 3> optComb{};  // 0 Combination, 1 Pre-Combine, 2 Load Case
    QCheckBox* chkSOFT = nullptr;
    QPushButton* Command1 = nullptr;     // Matrix Options
    QPushButton* Command3 = nullptr;     // Non-Lin Options
    std::array<QGroupBox*, 2> Frame1{};  // wavefront, bandwidth optimiser
    std::array<QCheckBox*, 3> chkWAVD{};
    ui::NumberBox* txtNode = nullptr;
    std::array<QRadioButton*, 2> optPOST{};  // PostProcessing, No PostProcessing
    QLabel* Frame3 = nullptr;                // " Resequencing Model for Solution"
    std::array<QPushButton*, 2> cmdRUN{};    // Solve, Batch
    QPushButton* Command4 = nullptr;         // Close
    QLabel* lblStage = nullptr;              // the running stage and its seconds
    QPlainTextEdit* txtConsole = nullptr;    // the running program's console, as it grows
    QLabel* lblOutcome = nullptr;            // how the chain ended

    const run::SolutionChain& Chain() const { return *chain_; }
    QTimer& ChainTimer() { return timer_; }

    void Solve();
    void Batch();
    void Browse();

protected:
    void done(int r) override;

private:
    run::AnalysisChoices Choices() const;
    // The start node of the bandwidth types, refused when out of range.
    // False, with a message, when the case box holds no case.
    bool CheckCase(run::AnalysisChoices& c);
    bool CheckStartNode(std::int16_t& node);
    void Tick();
    void ShowProgress();

    shell::Session& s_;
    loads::LoadContext& ctx_;
    QWidget* mainWindow_;
    std::unique_ptr<run::Launcher> ownLauncher_;
    std::unique_ptr<run::SolutionChain> chain_;
    QTimer timer_;
};

}  // namespace runforms
