// The registration window: the installation's and the user's folders, the
// new user folder to make and register, and whether to copy the template
// files into it.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <memory>

#include "userreg/registration.h"

namespace userforms {

class Form2 : public QDialog {
    Q_OBJECT
public:
    // env: the settings files; its prompter and busy pointer are the
    // window's own unless set.
    explicit Form2(userreg::RegistrationEnv env, QWidget* parent = nullptr);
    ~Form2() override;

    // Fills the boxes from the settings; false after the re-install message.
    bool Load();

    // 0: new user folder, 1: system folder (editable while Check2 is ticked),
    // 2 and 3: the user's current user and system folders (read only).
    std::array<QLineEdit*, 4> Text1{};
    std::array<QLabel*, 4> Label1{};
    QCheckBox* Check1 = nullptr;  // copy the template files
    QCheckBox* Check2 = nullptr;  // re-register the system folder
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    // 0 after a registration or a Cancel with no failure; 1 when the last
    // attempt failed or the window could not load.
    int ExitStatus() const { return exitStatus_; }

private:
    void Command1Click();
    userreg::RegistrationForm Values() const;

    userreg::RegistrationEnv env_;
    std::unique_ptr<common::Prompter> ownPrompter_;
    std::string copySource_;
    int exitStatus_ = 0;
};

}  // namespace userforms
