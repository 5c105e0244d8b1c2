// frmSettings, "Graph - Scale Settings": the axis limits and divisions, the
// maximum number of data points and the display switches of the plot, edited
// in place and applied by "Re-Plot".
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <string>

#include "ui/field_kit.h"

namespace graph {

class FrmGraph;

class FrmSettings : public ui::KitDialog {
    Q_OBJECT

public:
    explicit FrmSettings(FrmGraph& owner);

    // Applies the boxes to the plot state, re-plots the owner and closes.
    void RePlot();
    void Cancel();

    // Limit boxes XMax, XMin, YMax, YMin.
    std::array<ui::NumberBox*, 4> Text1{};
    // X divisions, Y divisions, maximum number of data points.
    std::array<ui::NumberBox*, 3> Text2{};
    // Show Data Points, Histogram Plot, Log X, Log Y, Disable Auto-Scale,
    // Show Statistics, Show Max Mins.
    std::array<QCheckBox*, 7> Check1{};
    QLabel* Label2 = nullptr;
    QPushButton* CancelButton = nullptr;  // Command1(0)
    QPushButton* RePlotButton = nullptr;  // Command1(1)

private:
    // False, after a message naming the box, when a box holds a setting that
    // cannot be drawn: a limit that is not a number, a minimum not below its
    // maximum, a limit of a log axis of 0 or below, a log axis with no value
    // to show, a division count that is not a whole number from 1 to 100.
    bool CheckSettings();
    bool Refuse(QWidget* box, const std::string& text);
    // The Log Scale box of axis 0 (X) or 1 (Y) is ticked.
    bool LogChecked(int axis) const;
    // The axis's scale is switched with auto-scale on: its limits are then
    // fitted to the data, not taken from the boxes.
    bool RefitsToData(int axis) const;

    FrmGraph& owner_;
};

}  // namespace graph
