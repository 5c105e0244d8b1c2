// The converter's dialog: the direction of the conversion, OK to run it,
// Cancel, and Help. One run per start: the dialog closes after it.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <memory>

#include "common/prompter.h"
#include "jointconv/conversion_run.h"

namespace jointforms {

class FrmMarrowick : public QDialog {
    Q_OBJECT
public:
    // env: where the run finds the user's settings; its prompter and busy
    // pointer are the dialog's own unless set.
    explicit FrmMarrowick(jointconv::RunEnvironment env, QWidget* parent = nullptr);
    ~FrmMarrowick() override;

    // Controls by their names and indexes.
    std::array<QRadioButton*, 2> Option1{};
    std::array<QPushButton*, 2> Command1{};  // 0 Cancel, 1 OK
    QPushButton* Command2 = nullptr;         // Help

    // 0 after Cancel, a run that wrote its file or had nothing to write, 1
    // after a failure message.
    int ExitStatus() const { return exitStatus_; }
    // Whether the run was made (OK was pressed).
    bool RunMade() const { return runMade_; }

private:
    void Command1Click(int index);
    void Command2Click();

    jointconv::RunEnvironment env_;
    std::unique_ptr<common::Prompter> ownPrompter_;
    int exitStatus_ = 0;
    bool runMade_ = false;
};

}  // namespace jointforms
