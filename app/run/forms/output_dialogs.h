// The control dialogs of the companion programs that format results
// ("Results Output Options"), sort unity ratios ("Unity Ratio Sort Utility")
// and list the definition data ("Definition Data - Formatted Output File").
// Each writes its control file into the user folder, then starts its program
// from the program folder without arguments and without waiting, or appends
// its batch line to the model's batch file; "View" hands over to the output
// file viewer. The files and lines are made in run/output_controls.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/run/output_controls.h"
#include "ui/field_kit.h"

namespace shell {
class Session;
}
namespace loads {
struct LoadContext;
}

namespace runforms {

// The "Output Sort" frame: the group SET with its Browse, the four sort
// options and the group limit or restriction.
class SortFrame : public QGroupBox {
    Q_OBJECT
public:
    SortFrame(shell::Session& s, const char* groupOnly, const char* groupThenLabel, QWidget* parent);

    ui::NumberBox* txtGRFILE = nullptr;
    QPushButton* cmdBrowse = nullptr;
    std::array<QRadioButton*, 4> optALLGRP{};
    ui::NumberBox* txtGRNO = nullptr;

    int Option() const;
    // A user's click: "By Label (All)" puts "0" in the limit box, the two
    // "to Limit" options the highest named-set number.
    void Click(int option);
    // Restores what a file says: the option first, then its limit.
    void Restore(const run::OutputSort& sort, const std::string& groupSet);
    run::OutputSort Sort() const;

private:
    shell::Session& s_;
};

// What the three dialogs share: placement, the program start, the control
// file write, the batch line, the hand-over to the viewer and the Browse of a
// case, SET or group SET.
class OutputControlDialog : public ui::KitDialog {
    Q_OBJECT
public:
    OutputControlDialog(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow);

protected:
    // The refusal of a check, shown; true when refused.
    bool Refused(const std::optional<std::string>& why);
    // The case or SET number typed in box, into OutSelNumber; false (told,
    // naming the box by caption) for a word, a typo or a fraction.
    bool TakeSelNumber(const ui::NumberBox* box, const char* caption);
    // Reads the control file with `read` (a Read...Lines) over `start`: the
    // lines it could not take, and a file that could not be read, are said,
    // naming the file and line; what is not read keeps the value of `start`.
    template <class Settings, class Reader>
    Settings ReadControl(const char* file, Settings start, Reader read)
    {
        run::FileLines got;
        if (!ReadControlText(file, got)) {
            return start;
        }
        std::vector<std::size_t> unread;
        Settings settings = read(got.lines, start, &unread);
        SayUnread(file, got.lines, unread);
        asRead_ = run::LinesAsRead::Of(got, unread);
        return settings;
    }
    // The lines the window writes for what it shows once the file is read:
    // a line still so at a run is written back as it stands in the file.
    void NoteShown(std::vector<std::string> lines) { asRead_.shown = std::move(lines); }
    bool ReadControlText(const char* file, run::FileLines& got);
    void SayUnread(const char* file, const std::vector<std::string>& lines,
                   const std::vector<std::size_t>& unread);
    // Writes the control file, each line the window leaves as it showed it
    // as the file holds it when written (read again first), and every line
    // past the window's lines as it stands; false when the user keeps a
    // file whose read was refused or was read in part, or one whose lines
    // another program changed since the read where the window writes its
    // own (asked first, naming them), or (told) when it could not be
    // written.
    // With a batch line, that line is asked about first, and the file is
    // written and the line appended only after its OK: a Cancel leaves both
    // files as they stand.
    bool WriteControl(const char* file, const std::vector<std::string>& lines,
                      const std::string* batchLine = nullptr);
    // Starts the program of the program folder; "Application NOT Found" and
    // its file when it is not there.
    void StartProgram(const char* name);
    // Closes the dialog and shows the output file viewer.
    void View();
    // The chooser under request (8 cases, 9 SETs, 0 group SETs): the box gets
    // CurComb (or CurGroupSet for 0) after OK and keeps its text otherwise.
    void Browse(ui::NumberBox* box, std::int16_t request);
    // A whole-number box (keys above "9" dropped) and the limit box ("e"
    // becomes "E").
    static ui::NumberBox* WholeBox(QWidget* parent);
    static ui::NumberBox* RealBox(QWidget* parent);

    shell::Session& s_;
    loads::LoadContext& ctx_;
    QWidget* mainWindow_;
    run::LinesAsRead asRead_;
};

// "Results Output Options": mode 8 the single-case formatter, 9 the
// multiple-case one.
class FrmFERRIXF : public OutputControlDialog {
    Q_OBJECT
public:
    FrmFERRIXF(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow);

    bool Multiple() const { return multiple_; }
    QLabel* LBLRESULTS = nullptr;
    ui::NumberBox* txtRESULTS = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QCheckBox* chkUNITS = nullptr;
    QCheckBox* chkSubCase = nullptr;
    QLineEdit* txtSubCase = nullptr;
    QCheckBox* DISP = nullptr;
    std::array<QRadioButton*, 2> Option1{};  // All Nodes, Maximums Only
    QCheckBox* FORCES = nullptr;
    QGroupBox* FORCEFRAME = nullptr;
    ui::NumberBox* AFORCELOC = nullptr;
    std::array<QCheckBox*, 2> Check1{};  // max and mins of forces, of stresses
    QCheckBox* SPRING = nullptr;
    QCheckBox* REACT = nullptr;
    QCheckBox* STRESS = nullptr;
    QGroupBox* STRESSFRAME = nullptr;
    QRadioButton* MAXPTS = nullptr;
    QRadioButton* ALLPTS = nullptr;
    ui::NumberBox* ASTRESLOC = nullptr;
    ui::NumberBox* ASTRESLIM = nullptr;
    SortFrame* Sort = nullptr;
    std::array<QPushButton*, 2> EXE{};  // Create Output, View
    QPushButton* Command1 = nullptr;    // Batch
    QPushButton* cmdQUIT = nullptr;

    run::OutSettings Settings() const;
    void Apply(const run::OutSettings& s);
    // 1 "&Create Output", 2 "&Batch": false when nothing was written.
    bool Run(int index);

private:
    bool multiple_;
};

// "Unity Ratio Sort Utility": mode 4 stress ratios, 5 design ratios.
class FrmCLAVENT : public OutputControlDialog {
    Q_OBJECT
public:
    FrmCLAVENT(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow);
    ~FrmCLAVENT() override;

    ui::NumberBox* txtGU = nullptr;
    std::array<QPushButton*, 2> cmdBrowse{};
    std::array<QRadioButton*, 2> optCASE{};  // Single Results Case, Results SET
    QRadioButton* optVM = nullptr;
    QRadioButton* optMR = nullptr;
    QRadioButton* optJR = nullptr;
    std::array<QRadioButton*, 3> optUSORT{};
    QCheckBox* Check1 = nullptr;  // Show Maximums Only
    ui::NumberBox* txtLIMIT = nullptr;
    ui::NumberBox* txtGROUP = nullptr;
    std::array<QCheckBox*, 2> chkSubCase{};
    std::array<QLineEdit*, 2> txtSubCase{};
    std::array<QPushButton*, 2> cndCONT{};  // Create Output, Batch
    QPushButton* Command1 = nullptr;        // View
    QPushButton* cmdQUIT = nullptr;

    // SelOpt: the ratio kind code and the viewer's output kind.
    void SelOpt();
    // The ratio kind of the option ticked ("VM", "MR", "JR").
    std::string Kind() const;
    run::ClaventSettings Settings() const;
    void Apply(const run::ClaventSettings& s);
    bool Run(int index);  // 0 Create Output, 1 Batch

protected:
    void done(int r) override;
};

// "Definition Data - Formatted Output File".
class FrmINPUT : public OutputControlDialog {
    Q_OBJECT
public:
    FrmINPUT(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow);

    // The section boxes in the order of the file.
    std::array<QCheckBox*, run::kPravelSections> DISP{};
    std::array<QLineEdit*, 2> Text1{};       // under "Comb" and "SET"
    std::array<QPushButton*, 2> Command1{};  // De-Select All, Select All
    QCheckBox* Check1 = nullptr;             // Excl Nodes & Elems Lists
    QCheckBox* chkSubCase = nullptr;
    QLineEdit* txtSubCase = nullptr;
    SortFrame* Sort = nullptr;
    QCheckBox* chkUNITS = nullptr;
    std::array<QPushButton*, 3> EXE{};  // Format Data, View, Batch
    QPushButton* cmdQUIT = nullptr;

    run::PravelSettings Settings() const;
    void Apply(const run::PravelSettings& s);
    bool Run(int index);  // 0 Format Data, 2 Batch
};

// "CodeChecker": the member checks (request 0..5) and the tubular joint
// checks (10..15).
class FrmCODECHK : public OutputControlDialog {
    Q_OBJECT
public:
    FrmCODECHK(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow);

    int CheckMode() const { return mode_; }
    ui::NumberBox* txtRESULTS = nullptr;
    std::array<QPushButton*, 2> cmdBrowse{};
    QGroupBox* FORCEFRAME = nullptr;
    ui::NumberBox* AFORCELOC = nullptr;
    QCheckBox* Check2 = nullptr;  // MaxUR Span Chk
    std::array<QLabel*, 3> STRESLIM{};
    std::array<ui::NumberBox*, 3> ASTRESLIM{};  // output limit, factor, water depth
    QCheckBox* Check3 = nullptr;                // second order amplification B1
    QCheckBox* Check5 = nullptr;                // DAM Design
    QCheckBox* Check1 = nullptr;                // Nominal Load Method
    QGroupBox* Frame3 = nullptr;
    std::array<QRadioButton*, 2> optOPERAT{};  // Operating, Extreme
    std::array<QRadioButton*, 2> Option1{};    // Summary Output, Full Output
    QCheckBox* chkSubCase = nullptr;
    QLineEdit* txtSubCase = nullptr;
    SortFrame* Sort = nullptr;
    std::array<QPushButton*, 3> EXE{};  // Create Output, Interactive, View
    QPushButton* Command1 = nullptr;    // Batch
    QPushButton* cmdQUIT = nullptr;

    run::CodeCheckSettings Settings() const;
    void Apply(const run::CodeCheckSettings& c);
    // Create Output (interactive false) or Interactive; Batch.
    bool Run(bool interactive);
    bool Batch();

private:
    int mode_;
    // What the window showed of the file when it read it, or wrote last,
    // and the output kind the file held then.
    run::CodeCheckSettings shown_;
    int shownKind_ = 0;
};

}  // namespace runforms
