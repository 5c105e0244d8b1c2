// The command window "Command Interpreter": lines typed into its text box are
// interpreted at each Enter in the language of the task (model definition or
// load commands), the box is emptied and, with "Auto re-draw" ticked, the
// model is fitted into the active view. Not modal; it stays over the main
// window.
#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace shell {
class Session;
}

namespace shellforms {

class FrmInterp : public QWidget {
    Q_OBJECT
public:
    FrmInterp(shell::Session& session, QWidget* mainWindow);

    QPlainTextEdit* CommandBox() const { return txtCommand_; }
    QCheckBox* AutoRedraw() const { return check1_; }
    QPushButton* CloseButton() const { return command1_; }

    // What Enter does: every line of the box interpreted, the box emptied.
    void InterpretBox();

    // Called after each interpretation, so the main window can bring its
    // controls up to date.
    std::function<void()> AfterInterpretation;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    shell::Session& session_;
    QPlainTextEdit* txtCommand_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QPushButton* command1_ = nullptr;
};

}  // namespace shellforms
