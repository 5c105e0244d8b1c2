// "Select By": the label range or group of an armed node or element
// operation when the selection method is "Label" or "Group", and the label
// range of a node or element renumbering. Shown modally; it hands its values
// back in a RangeAnswer, which the command that showed it stores.
#pragma once

#include <cstdint>

#include "ui/field_kit.h"

class QGroupBox;
class QPushButton;

namespace common {
class Prompter;
}

namespace viewforms {

// What the dialog needs of the armed command.
struct RangeRequest {
    std::int16_t SelectMode = 3;    // 3 label range, 4 group
    std::int16_t SelectEntity = 1;  // 1 nodes, 2 / 0 elements, 3 / 4 nodes / elements for renumbering
    std::int16_t NodeCount = 0;
    std::int16_t ElementCount = 0;
    // The armed command acts on couples: element labels run to CoupleCount.
    bool Couples = false;
    std::int16_t CoupleCount = 0;
};

// What it hands back: on OK the four boxes as whole numbers (the last label
// raised to the first when lower); on Cancel 0, 0, 1, 0. OK is refused, with
// a message and the dialog left open, while a box holds no whole number of
// 16 bits, a label is below 1 or the increment is 0.
struct RangeAnswer {
    bool Ok = false;
    std::int16_t First = 0, Last = 0, Increment = 1, Group = 0;
};

// The message of a label above the highest label of the entity kind.
inline constexpr const char* kLabelOutOfRange = "Label Out of Range Max is";

class FrmSelRange : public ui::KitDialog {
    Q_OBJECT
public:
    FrmSelRange(const RangeRequest& request, common::Prompter& prompter, QWidget* mainWindow);

    const RangeAnswer& Answer() const { return answer_; }
    // The highest label a box may hold.
    std::int16_t MaximumLabel() const { return maximum_; }

    // The controls, for tests: boxes 0 first, 1 last, 2 increment, 3 group.
    ui::NumberBox* Box(int index) const { return boxes_[index]; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QGroupBox* RangeFrame() const { return rangeFrame_; }
    QGroupBox* GroupFrame() const { return groupFrame_; }

private:
    void CheckLabel(std::string& text);
    void Accept();

    common::Prompter& prompter_;
    QWidget* mainWindow_;
    bool leaveRefused_ = false;  // the leave check of the box committed by OK refused it
    std::int16_t maximum_ = 0;
    ui::NumberBox* boxes_[4] = {};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QGroupBox* rangeFrame_ = nullptr;
    QGroupBox* groupFrame_ = nullptr;
    RangeAnswer answer_;
};

// Shows the dialog modally and returns its answer.
RangeAnswer AskRange(const RangeRequest& request, common::Prompter& prompter, QWidget* mainWindow);

}  // namespace viewforms
