// The design data windows of the Design Parameters task: the member design
// parameter dialog (frmDesPara), its twin for joint can data (frmJTPara), and
// the design data list (frmDesMElst). All three float over the main window.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/session/operations.h"
#include "app/session/session.h"
#include "ui/field_kit.h"

namespace resultsforms {

enum class DesignKind { Member, Joint };

class FrmDesignParams : public ui::KitDialog {
    Q_OBJECT
public:
    FrmDesignParams(shell::Session& s, DesignKind kind, QWidget* mainWindow);

    // Shows element DialogResult: its label and its stored values.
    void Defaults();
    // Rewrites each value box in its display form and gives the values in
    // reals[1..]; a value keeps what was typed, the box shows it rounded.
    // Member values out of their range are not given: the refusal
    // (results::MemberDesignRefusal) is returned, empty when they were.
    std::string SetDef(std::array<float, 11>& reals);
    // The operation code that stores this dialog's values (70 or 72).
    std::int16_t ArmedTask() const;

    DesignKind Kind() const { return kind_; }
    // The preview drawing of an element operation.
    std::function<void(std::int16_t)> highlight;

    ui::HeadingRow* Label1 = nullptr;  // the column headings
    ui::NumberBox* txtNODE = nullptr;
    ui::TypedLabelValues typed_{this};
    std::vector<ui::NumberBox*> txtNODCORD;
    QPushButton* Command2 = nullptr;  // Enter
    QPushButton* Command3 = nullptr;  // Select
    QPushButton* Command4 = nullptr;  // Edit/List
    QPushButton* Command1 = nullptr;  // &Cancel

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ValueLeft();
    void LabelKeyUp();
    void LabelLeft(std::string& text);
    void Enter();
    void Select();
    void EditList();
    float StoredValue(int element, int field) const;
    // Whether element e holds parameters of the dialog's kind.
    bool HoldsStored(int element) const;

    shell::WindowCommand armed_;  // the command this dialog armed
    shell::Session& s_;
    DesignKind kind_;
    std::vector<float> values_;   // what each box holds, as typed
    std::vector<QString> shown_;  // the text last written into each box
};

class FrmDesignList : public ui::KitDialog {
    Q_OBJECT
public:
    // open: shows the dialog of the list's kind on element DialogResult.
    FrmDesignList(shell::Session& s, QWidget* mainWindow, std::function<void()> open);

    void Fill_List();

    ui::HeadingRow* Label1 = nullptr;  // the column headings
    QListWidget* lstVLIST = nullptr;
    QScrollBar* VScroll1 = nullptr;
    std::array<QPushButton*, 2> Command1{};  // UpDate, Edit
    QPushButton* Command2 = nullptr;         // &Cancel

private:
    void Edit();

    shell::Session& s_;
    bool member_;
    std::function<void()> open_;
};

// The three windows of one main window, made when first shown.
class DesignWindows {
public:
    DesignWindows(shell::Session& s, QWidget* mainWindow) : s_(s), main_(mainWindow) {}

    // "Define/Edit" (DialogResult 0) and the list's "Edit": the dialog of the
    // kind, shown modeless on element DialogResult.
    FrmDesignParams* ShowParams(DesignKind kind);
    // "Display List": a fresh list for DialogMode (1 members, other can data).
    FrmDesignList* ShowList();

    std::function<void(std::int16_t)> highlight;

private:
    shell::Session& s_;
    QWidget* main_;
    QPointer<FrmDesignParams> member_, joint_;
    QPointer<FrmDesignList> list_;
};

}  // namespace resultsforms
