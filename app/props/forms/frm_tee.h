// "Tee/Connection/Flanges  Definition & Coefficients": the coefficients of a
// tee written to its two run pipes and its branch, of a connection or flange
// written to one element or by a node selection, and of valves by an element
// selection.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/model/store/store_records.h"
#include "ui/field_kit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace shell {
class Session;
}

namespace propsforms {

class FrmTee : public ui::KitDialog {
public:
    FrmTee(shell::Session& s, QWidget* mainWindow);

    // The three modes: 0 tee, 1 flanges and connections, 2 valves.
    void SetMode(int mode);
    bool Evaluate();
    bool Enter();
    bool Select();

private:
    void KindChosen(int index);
    void SetActive(bool on);
    bool Refuse(const std::string& text);
    bool Coefficients(float (&v)[3]);
    bool WriteRecords(const std::vector<std::pair<std::int32_t, model::PipeParamRecord>>& records,
                      const std::vector<std::pair<std::int32_t, std::int16_t>>& orientation);

    shell::Session& s_;
    QWidget* mainWindow_;
    int mode_ = 0;
    int kind_ = 4;
    QRadioButton* modes_[3] = {};
    QComboBox* kinds_ = nullptr;
    ui::NumberBox* elems_[3] = {};  // Text2(0) first run pipe, Text2(1) branch, Text2(2) second run pipe
    QLabel* elemLabels_[3] = {};
    QCheckBox* ends_[2] = {};
    ui::NumberBox* extra_ = nullptr;
    QLabel* extraLabel_ = nullptr;
    ui::NumberBox* coeffs_[3] = {};
    QCheckBox* active_ = nullptr;
    QPushButton* evaluate_ = nullptr;
    QPushButton* enter_ = nullptr;
    QPushButton* select_ = nullptr;
    // The last successful tee evaluation.
    std::int32_t p1_ = 0, p2_ = 0, b_ = 0;
    std::int16_t end_ = 0;
    float tr_ = 0, rx_ = 0;
};

// Opens the dialog modeless (one instance) and returns it; CloseTee closes it.
FrmTee* ShowTee(shell::Session& s, QWidget* mainWindow);
void CloseTee();

}  // namespace propsforms
