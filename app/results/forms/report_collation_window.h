// The report collation window "Collate Report  - Output  Selection": the
// result kinds and their cases, the print list with its sections, the list
// files, the contents list and the print of the whole report. The rules are
// in results::Collation; the window shows its state and asks the user.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/results/report_collation.h"

class QEventLoop;

namespace shell {
class Session;
}

namespace resultsforms {

class FrmPrintOut : public QDialog {
    Q_OBJECT
public:
    FrmPrintOut(shell::Session& s, QWidget* mainWindow);
    ~FrmPrintOut() override;

    results::Collation& Model() { return *c_; }

    std::array<QRadioButton*, 3> optRESTYPE{};
    std::array<QGroupBox*, 3> Frame2{};
    // One button per result kind, in the order of results::CollationKinds().
    std::vector<QRadioButton*> kindButtons;
    QListWidget* lstCASEREC = nullptr;
    QListWidget* lstLCOMB = nullptr;
    std::array<QPushButton*, 4> cmdADD{};    // Add to Print List, Add Def'n Data, Add Blank Sect, Add Comment
    std::array<QPushButton*, 2> Command4{};  // All Results to List, Add All
    QGroupBox* FrameFiles = nullptr;         // "Sub-Case Results"
    QListWidget* File1 = nullptr;
    std::array<QPushButton*, 2> Command6{};  // Select, Select All
    std::array<QPushButton*, 5> cmdREM{};    // Remove, Clear, Print Selected, View Selected, Sub
    std::array<QPushButton*, 2> cmdUpDwn{};
    std::array<QPushButton*, 5> Command2{};  // Save, Open, Create DC3, Print DC3, Delete List
    QPushButton* Command1 = nullptr;         // Print
    QPushButton* Command3 = nullptr;         // &Close
    QCheckBox* Check1 = nullptr;             // File Print
    QCheckBox* chkSubCase = nullptr;         // Secondary Lists
    QComboBox* Combo1 = nullptr;
    QCheckBox* chkSUB = nullptr;  // Sub-Section
    QLineEdit* txtHead = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;

    // True while the file chooser waits for Select, Select All or a close.
    bool Waiting() const { return loop_ != nullptr; }

    // The actions of the buttons.
    void SelectKind(int index);
    void SelectFrame(int frame);
    void AddSelectedCases();
    void AddDefinition();
    void AddBlank();
    void AddComment();
    void AddAll(bool withDefinition);
    void ChooseFiles(bool all);
    void Remove();
    void Clear();
    void PrintSelected();
    void ViewSelected();
    void ToggleSub();
    void Move(bool up);
    void SaveList();
    void OpenList();
    void CreateContents();
    void PrintContents();
    void DeleteList();
    void Print();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Window -> model before an action, model -> window after it.
    void Pull();
    void Push();
    bool Refused(bool header, bool listName);
    std::optional<std::vector<std::string>> Choose(const std::vector<std::string>& files, bool definition);
    template <class F>
    void Act(F&& f);

    shell::Session& s_;
    QWidget* mainWindow_;
    std::unique_ptr<results::Collation> c_;
    QEventLoop* loop_ = nullptr;
    std::optional<std::vector<std::string>> chosen_;
};

}  // namespace resultsforms
