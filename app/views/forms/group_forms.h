// The group dialogs of the main window's Group menu, both modeless tool
// windows: "Group Descriptions  and Colors " (frmGColor) over the rules of
// app/views/group_colours.h, and the group attach dialog (frmGroupAtt) over
// app/views/group_attach.h. GroupForms registers them as the session's forms
// of those names. Controls carry their form names ("Label2(3)",
// "Command2(1)", "Option1(4)") for tests.
#pragma once

#include <QColor>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>

#include "app/views/group_colours.h"
#include "ui/field_kit.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace viewforms {

class FrmGColor : public ui::KitDialog {
    Q_OBJECT
public:
    FrmGColor(shell::Session& s, views::PickServices& x, QWidget* mainWindow);

    // Rebuilds the group list and makes its first entry current.
    void UpDate();
    // The system colour dialog, starting from a colour; nullopt when
    // cancelled. Tests replace it.
    std::function<std::optional<QColor>(const QColor& start)> ChooseColour;

    views::GroupColours& Rules() { return rules_; }

private:
    void ShowSwatches();
    void FillList();
    void GroupChanged();
    void ShowGroupSwatch();
    std::vector<int> SelectedGroups() const;
    void ButtonAction(int index);

    shell::Session& s_;
    views::GroupColours rules_;
    std::array<ui::ClickLabel*, shell::kPaletteSize> swatch_{};
    std::array<QRadioButton*, 2> palette_{};
    ui::NumberBox* group_ = nullptr;
    ui::NumberBox* desc_ = nullptr;
    ui::TypedLabelValues typed_{this};
    QLabel* groupSwatch_ = nullptr;
    QListWidget* list_ = nullptr;
    QCheckBox* geomCodes_ = nullptr;
    QColor lastColour_ = Qt::white;
};

class FrmGroupAtt : public ui::KitDialog {
    Q_OBJECT
public:
    FrmGroupAtt(shell::Session& s, QWidget* mainWindow);

    // "Add to Act Group".
    void AddToGroup();

private:
    void AttributeClicked(int index);

    shell::Session& s_;
    std::array<QRadioButton*, 10> option_{};
    QLabel* label_ = nullptr;
    ui::NumberBox* value_ = nullptr;
    std::array<QCheckBox*, 2> kinds_{};
};

// Registers "frmGColor" and "frmGroupAtt" in the session's forms: each
// showing brings up the one open dialog or loads it afresh.
class GroupForms {
public:
    GroupForms(shell::Session& s, views::PickServices& x, QWidget* mainWindow);
    ~GroupForms();

    void ShowColours();
    void ShowAttach();
    // The main window's unloading of all dialogs: both close.
    void CloseAll();
    FrmGColor* Colours() const { return colours_; }
    FrmGroupAtt* Attach() const { return attach_; }

private:
    shell::Session& s_;
    views::PickServices& x_;
    QWidget* mainWindow_;
    QPointer<FrmGColor> colours_;
    QPointer<FrmGroupAtt> attach_;
};

}  // namespace viewforms
