// The output file viewer "File View/Print/Delete": the formatted output files
// of one kind for a results case or SET, one of them shown read-only, found
// in, copied, printed, sent to the report printer and deleted with its mark in
// the case index. In "Data View" it shows one given file for report
// collation, modally.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/field_kit.h"
#include "ui/line_printer.h"

class QSizeGrip;

namespace shell {
class Session;
}

namespace resultsforms {

inline constexpr std::int16_t kDataViewMode = 100;

class FrmOUTVIEW : public QDialog {
    Q_OBJECT
public:
    // Reads the hand-over values (DialogFileName, DialogMode, OutSelKind,
    // OutSelNumber) as the window loads.
    FrmOUTVIEW(shell::Session& s, QWidget* mainWindow);
    ~FrmOUTVIEW() override;

    bool DataView() const { return dataView_; }
    const std::string& Kind() const { return kind_; }
    const std::string& CurrentFile() const { return current_; }

    std::array<QRadioButton*, 4> optRES{};
    ui::NumberBox* txtRESULTS = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* Command2 = nullptr;  // Load/View
    QGroupBox* FrameFiles = nullptr;  // "Sub-Case Results"
    QListWidget* File1 = nullptr;
    std::array<QPushButton*, 2> Command6{};  // Select, Cancel
    QPlainTextEdit* lstEVLIST = nullptr;
    std::array<QPushButton*, 2> Command5{};  // Find, Find Next
    std::array<QPushButton*, 2> Command4{};  // Copy Sel Text, Print Sel Text
    std::array<QPushButton*, 2> Command1{};  // Close, Print
    QPushButton* Command3 = nullptr;         // Delete Output
    QPushButton* Command7 = nullptr;         // Report Collation
    QLabel* Label1 = nullptr;                // the file's path
    QLabel* lblDefn = nullptr;               // "Formatted Definition Data:"
    QSizeGrip* Grip = nullptr;

    void UpDate();
    void Browse();
    void LoadView();
    void Select(bool cancel);
    void LoadFile();
    void Find();
    void FindNext();
    void CopySelection();
    void PrintSelection();
    void PrintFile();
    void DeleteOutput();
    void ReportCollation();

    // In place of the printer (tests): a function that gives the printer.
    void SetPrinterFactory(std::function<std::unique_ptr<ui::LinePrinter>()> f) { printer_ = std::move(f); }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    int Option() const;
    void SearchS();
    void Remember(bool onlyFile);

    shell::Session& s_;
    QWidget* mainWindow_;
    bool dataView_ = false;
    std::string kind_;
    std::string ext_ = ".O";
    std::string current_;
    std::string search_;
    std::optional<std::size_t> searchPos_;
    std::size_t fileCount_ = 0;
    std::string listedNumber_;  // the case or SET number of the last listing
    int freeHeight_ = 1900;     // twips
    // The file loaded and the index mark of its output (the only file of its
    // case or SET), cleared when it is deleted.
    struct Loaded {
        std::string file;
        std::string indexExt;
        int item = -1;
        int flag = -1;
        bool onlyFile = false;
    };
    std::optional<Loaded> loaded_;
    std::function<std::unique_ptr<ui::LinePrinter>()> printer_;
};

}  // namespace resultsforms
