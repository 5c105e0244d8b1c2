// The result plot settings dialogs beside the views: "Line Plot Settings"
// (frmSCALE) and "Contour Settings" (frmContour). Both are modeless tool
// windows of the main window; their boxes are bound to the rules of
// app/views/plot_settings.h, and their controls carry their form names
// ("txtSCALE(0)", "Check1(2)", "Command1(1)") for tests.
#pragma once

#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/views/plot_settings.h"
#include "ui/field_kit.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace draw {
class Graphics;
}

namespace viewforms {

class FrmSCALE : public ui::KitDialog {
    Q_OBJECT
public:
    FrmSCALE(shell::Session& s, draw::Graphics& g, QWidget* mainWindow);

    // Reads every control into the result plot settings. A value out of its
    // range writes nothing: its refusal is returned (empty when written).
    std::string SetDef();
    // "OK(Refresh)": SetDef and a redraw of the active view; a refusal is
    // told instead.
    void Refresh();
    // The six scale factors as the plot now holds them into their boxes (the
    // palette's ">>" and "<<" change them while the dialog is open).
    void ShowScales();

    ui::NumberBox* Scale(int i) const { return scale_[std::size_t(i)]; }
    ui::NumberBox* Node() const { return node_; }
    QCheckBox* Check(int i) const { return check_[std::size_t(i)]; }
    QCheckBox* Geom() const { return geom_; }
    QRadioButton* Axis(int i) const { return axis_[std::size_t(i)]; }

private:
    views::LineSettingsForm Form() const;
    void Show(const views::LineSettingsForm& f);

    shell::Session& s_;
    draw::Graphics& g_;
    std::array<ui::NumberBox*, 8> scale_{};
    ui::NumberBox* node_ = nullptr;
    std::array<QCheckBox*, 7> check_{};
    QCheckBox* geom_ = nullptr;
    std::array<QRadioButton*, 3> axis_{};
    // The drawn scale kept when "True scale deflections" was cleared here.
    std::optional<float> deflectionBase_;
};

class FrmContour : public ui::KitDialog {
    Q_OBJECT
public:
    // refresh redraws the contour plot with the rescale flag (a rescan when 1).
    FrmContour(shell::Session& s, draw::Graphics& g, std::function<void(std::int16_t rescale)> refresh,
               QWidget* mainWindow);

    // LegendMax and LegendMin into the limit boxes.
    void UpdateScale();
    // As FrmSCALE::SetDef.
    std::string SetDef();
    // "OK(Refresh)"; a refusal is told instead.
    void Refresh();
    // "Reset Beam Limits": the scanned range into the limit boxes.
    void ResetBeamLimits();

    ui::NumberBox* Box(int i) const { return box_[std::size_t(i)]; }
    QCheckBox* Check(int i) const { return check_[std::size_t(i)]; }
    QCheckBox* BeamStress() const { return beam_; }
    QCheckBox* UnityRatio() const { return unity_; }
    QRadioButton* Surface(int i) const { return surface_[std::size_t(i)]; }
    std::int16_t RescaleFlag() const { return rescale_; }

private:
    views::ContourSettingsForm Form() const;
    void Show(const views::ContourSettingsForm& f);
    void Clicked(int index);

    shell::Session& s_;
    draw::Graphics& g_;
    std::function<void(std::int16_t)> refresh_;
    std::array<ui::NumberBox*, 3> box_{};  // upper, lower, count
    std::array<QCheckBox*, 8> check_{};
    QCheckBox* beam_ = nullptr;
    QCheckBox* unity_ = nullptr;
    std::array<QRadioButton*, 3> surface_{};
    std::int16_t rescale_ = 0;
    bool loading_ = false;
};

// "Entity Labels": the seven entity label switches of the current task.
class FrmEntLab : public ui::KitDialog {
    Q_OBJECT
public:
    FrmEntLab(shell::Session& s, QWidget* mainWindow);

    // The option set of the current task and the labelled load kind.
    void SetOpt();
    QCheckBox* Box(int i) const { return box_[std::size_t(i)]; }
    QPushButton* LoadSwitches() const { return loadSwitches_; }

private:
    void RaiseMainWindow();

    shell::Session& s_;
    QWidget* mainWindow_;
    std::array<QCheckBox*, 7> box_{};
    QPushButton* loadSwitches_ = nullptr;
};

// The dialogs of the main window, registered as the session's forms
// "frmSCALE" and "frmContour" (one window each) and "frmEntLab" (modal).
class PlotSettingsWindows {
public:
    PlotSettingsWindows(shell::Session& s, draw::Graphics& g,
                        std::function<void(std::int16_t)> refreshContour, QWidget* mainWindow);
    ~PlotSettingsWindows();

    void ShowScale();
    void ShowContour();
    // The contour dialog's UpdateScale when it is open.
    void UpdateContourScale();
    // The line plot dialog's ShowScales when it is open.
    void UpdateLineScales();
    FrmSCALE* Scale() const { return scale_; }
    FrmContour* Contour() const { return contour_; }
    void CloseAll();

private:
    shell::Session& s_;
    draw::Graphics& g_;
    std::function<void(std::int16_t)> refreshContour_;
    QWidget* mainWindow_;
    QPointer<FrmSCALE> scale_;
    QPointer<FrmContour> contour_;
};

}  // namespace viewforms
