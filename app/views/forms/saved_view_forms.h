// The two modeless tool windows of the saved views: " Add Dimensions"
// (frmDim), which makes the node queries add dimension lines, and "Model &
// ViewPort Rotation" (frmRotateMod), which turns the model and the view with
// five sliders. Both act through views::SavedViews; SavedViewForms registers
// them as the session's forms of those names and closes them when a form of
// that name is unloaded. Controls carry their form names ("optDim(1)",
// "Slider1(4)", "Command2(0)") for tests.
#pragma once

#include <QPointer>

#include <array>
#include <memory>

#include "app/views/saved_views.h"
#include "ui/field_kit.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;

namespace viewforms {

class FrmDim : public ui::KitDialog {
    Q_OBJECT
public:
    FrmDim(shell::Session& s, views::SavedViews& rules, QWidget* mainWindow);

    QRadioButton* Axis(int i) const { return axis_[std::size_t(i)]; }
    ui::NumberBox* Box(int i) const { return box_[std::size_t(i)]; }
    QCheckBox* Check(int i) const { return check_[std::size_t(i)]; }

private:
    void AxisClicked(int i);
    void BoxChanged(int i);
    // The check boxes as the dimension state holds them.
    void Sync();

    shell::Session& s_;
    views::SavedViews& rules_;
    QButtonGroup* axes_ = nullptr;
    std::array<QRadioButton*, 3> axis_{};
    std::array<ui::NumberBox*, 3> box_{};
    std::array<QCheckBox*, 3> check_{};
};

class FrmRotateMod : public ui::KitDialog {
    Q_OBJECT
public:
    FrmRotateMod(shell::Session& s, views::SavedViews& rules, QWidget* mainWindow);

    // Slider, value label of row k (0 X, 1 Z, 2 Y, 3 V, 4 H; the form's
    // Slider1(k) and Label2(k)).
    QSlider* Slider(int k) const { return slider_[std::size_t(k)]; }
    QLabel* ValueLabel(int k) const { return label_[std::size_t(k)]; }
    QScrollBar* StepBar() const { return step_; }
    QLabel* StepLabel() const { return stepLabel_; }
    // The activation: false, with the dialog closing, when there is no model.
    bool Activate();

protected:
    bool event(QEvent* e) override;

private:
    void ShowRows(const views::SavedViews::RotationRows& rows, int first, int last);
    void Scrolled(int k, int value);
    void Changed(int k, int value);

    shell::Session& s_;
    views::SavedViews& rules_;
    std::array<QSlider*, 5> slider_{};
    std::array<QLabel*, 5> label_{};
    QScrollBar* step_ = nullptr;
    QLabel* stepLabel_ = nullptr;
    QCheckBox* outline_ = nullptr;
    bool setting_ = false;
};

// Registers "frmDim" and "frmRotateMod": each showing brings up the one open
// dialog or loads it afresh; UnloadForm of either name closes it.
class SavedViewForms {
public:
    SavedViewForms(shell::Session& s, views::SavedViews& rules, QWidget* mainWindow);
    ~SavedViewForms();

    void ShowDimensions();
    void ShowRotation();
    // The main window's unloading of all dialogs: both close (no question).
    void CloseAll();
    FrmDim* Dimensions() const { return dim_; }
    FrmRotateMod* Rotation() const { return rotate_; }

private:
    shell::Session& s_;
    views::SavedViews& rules_;
    QWidget* mainWindow_;
    QPointer<FrmDim> dim_;
    QPointer<FrmRotateMod> rotate_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace viewforms
