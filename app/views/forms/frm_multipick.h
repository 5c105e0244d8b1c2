// "Multiple Selection": the modal list of the items under the pointer when a
// click hits more than one. The chosen line goes back in PickedLabel (its
// position from 1; 0 for Cancel or the close box); whichever way the list
// closes, MultiPickOff takes its "Disable Multiple Selection" box.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace shell {
class Session;
}

namespace viewforms {

class FrmMultiPick : public QDialog {
    Q_OBJECT
public:
    // lines: one per item, in the order the pick met them (Windows-1252).
    FrmMultiPick(shell::Session& s, const std::vector<std::string>& lines, QWidget* mainWindow);

    // The controls, for tests.
    QListWidget* List() const { return list_; }
    QPushButton* SelectButton() const { return select_; }
    QPushButton* CancelButton() const { return cancel_; }
    QCheckBox* DisableBox() const { return disable_; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Select();

    shell::Session& s_;
    QListWidget* list_ = nullptr;
    QPushButton* select_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QCheckBox* disable_ = nullptr;
};

// Shows the list modally and returns the chosen position from 1 (0 none).
std::int16_t ShowMultiPick(shell::Session& s, const std::vector<std::string>& lines, QWidget* mainWindow);

}  // namespace viewforms
