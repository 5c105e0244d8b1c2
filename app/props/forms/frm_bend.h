// "Bend Coefficients": the flexibility and stress intensification factors of
// a bend, mitre or socket welded elbow from a pipe element's section and
// material, into the shared fitting record, and the element selection that
// stores the record at the elements chosen.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace shell {
class Session;
}

namespace propsforms {

class FrmBEND : public QDialog {
public:
    FrmBEND(shell::Session& s, QWidget* mainWindow);

    // Evaluate; false (with the message) when it failed.
    bool Evaluate();
    void Select();
    // The default bend radius of the element in the box.
    void DefaultRadius();

private:
    std::int32_t Element(bool* ok) const;

    shell::Session& s_;
    QWidget* mainWindow_;
    QLineEdit* elem_ = nullptr;
    QRadioButton* kinds_[3] = {};
    QCheckBox* flanges_[2] = {};
    QRadioButton* longRadius_ = nullptr;
    QRadioButton* shortRadius_ = nullptr;
    QLineEdit* radius_ = nullptr;
    QLineEdit* angle_ = nullptr;
    QLineEdit* pressure_ = nullptr;
    QLabel* results_[3] = {};
};

// Opens the dialog modeless (one instance) and returns it; CloseBend closes it.
FrmBEND* ShowBend(shell::Session& s, QWidget* mainWindow);
void CloseBend();

}  // namespace propsforms
