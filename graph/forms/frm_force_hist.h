// frmForceHist, "Time History  Plots": the result case and option case of a
// dynamic run, the plot type, the node, element or couple, the component and
// end, and the all-element scan. OK stores the choice in the session's
// selection; the dialog's own choices are kept between openings.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <map>
#include <string>

#include "ui/field_kit.h"

namespace graph {

class FrmGraph;
struct GraphSession;

class FrmForceHist : public ui::KitDialog {
    Q_OBJECT

public:
    // Loads the dialog from the session (and reads the beam model at the
    // first opening in the run).
    explicit FrmForceHist(FrmGraph& owner);

    // The label behind the clipboard's tag: kind 1 "ZKE" (element), kind 2
    // "ZKN" (node); empty when the clipboard holds no such tag.
    static std::string GetClip(int kind);

    // Stores the choice and closes; refused with a message (the dialog stays)
    // when the case, option or component box is empty.
    void Ok();

    std::array<QRadioButton*, 4> Option1{};  // plot type
    std::array<QRadioButton*, 3> Option4{};  // motion type
    std::map<int, QRadioButton*> Option3;    // component 1..6, 13..16
    std::array<QRadioButton*, 2> Option2{};  // Fore, Aft
    QCheckBox* VMScan = nullptr;
    QCheckBox* chkURPlot = nullptr;
    // 0 result case, 1 element, 2 couple, 3 component, 4 option case, 5 node.
    std::array<ui::NumberBox*, 6> Text2{};
    std::array<ui::NumberBox*, 2> Text1{};  // internal and external pressure (hidden)
    std::array<QLabel*, 9> Label2{};
    QGroupBox* MotionFrame = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlotTypeClick(int index);
    void ComponentClick(int index);
    void EndClick(int index);
    void SetComponentText(int value);
    int ComponentText() const;

    GraphSession& s_;
    // While the design states are set the option clicks do nothing.
    bool designing_ = true;
};

}  // namespace graph
