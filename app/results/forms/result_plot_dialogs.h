// The result plot dialogs: the unity ratio plot dialog (frmURPLOT), which sets
// up a unity ratio plot of the active view's case or of a results SET, and the
// time plot settings (frmTimePlot) of the time-history animation and the
// result case scan. Both are modal; their settings outlive them in the
// session's ResultPlotState.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/session/session.h"
#include "ui/field_kit.h"

class QEventLoop;

namespace resultsforms {

// What the unity ratio dialog asks of the rest of the program.
struct URPlotHooks {
    std::function<void()> OpenResults;                       // File Open for a results case of the view
    std::function<void(std::int16_t mode)> LoadUnityRatios;  // 0 case, 1 SET, 2 SET sub-case
    std::function<void()> PromptGroupPick;                   // starts the element pick of the plot
    std::int16_t* URContours = nullptr;                      // the drawing's contour switch
};

class FrmURPLOT : public ui::KitDialog {
    Q_OBJECT
public:
    FrmURPLOT(shell::Session& s, URPlotHooks hooks, QWidget* mainWindow);

    // Plot button i: 0 current case, 1 results SET, 2 re-plot, 3 designed elements.
    void Plot(int i);
    // The file list is shown and waiting for a click.
    bool Waiting() const { return wait_ != nullptr; }

    std::array<QRadioButton*, 3> Option1{};
    std::array<ui::NumberBox*, 2> txtLIMIT{};
    std::array<QCheckBox*, 5> chkURLIST{};
    ui::NumberBox* txtSubCase = nullptr;
    ui::NumberBox* txtURGroup = nullptr;
    QCheckBox* Check1 = nullptr;
    QListWidget* File1 = nullptr;
    std::array<QPushButton*, 4> Command1{};
    QPushButton* cmdCANCEL = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void KindClicked(int k);
    void GeoPropRule();
    void FileClicked(QListWidgetItem* item);
    bool GroupNumber(std::int16_t& group);
    void EndWait();

    shell::Session& s_;
    URPlotHooks hooks_;
    QWidget* main_;
    QEventLoop* wait_ = nullptr;
    bool closed_ = false;
};

// Shows frmURPLOT modally; closed without a plot, it reports itself cancelled
// (Session::FormCancelled).
void ShowURPlot(shell::Session& s, const URPlotHooks& hooks, QWidget* mainWindow);

class FrmTimePlot : public ui::KitDialog {
    Q_OBJECT
public:
    // The layout follows s.DialogMode: 2 the result case scan, else the time history.
    FrmTimePlot(shell::Session& s, QWidget* mainWindow);

    // "Continue": the settings stored, the window closed.
    void Continue();

    std::array<QLabel*, 2> Label1{};
    std::array<ui::NumberBox*, 2> txtCase{};
    std::array<QLabel*, 3> sliderLabel{};  // start, speed, end
    std::array<QSlider*, 3> Slider1{};     // start, speed, end
    QPushButton* Command1 = nullptr;

private:
    void CheckRange(int box, std::string& text);

    shell::Session& s_;
    std::array<QString, 2> good_;  // last accepted text of each box
};

// Shows frmTimePlot modally; closed without "Continue", it reports itself
// cancelled (Session::FormCancelled).
void ShowTimePlot(shell::Session& s, QWidget* mainWindow);

}  // namespace resultsforms
