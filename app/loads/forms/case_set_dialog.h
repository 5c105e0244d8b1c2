// The frame that the combination and results SET dialogs share: the number
// of the current combination or SET with its up-down control stepping through
// the index, the monospace multi-select lists whose items carry the case
// number and factor of their line, the move buttons, the count, and what both
// hand to the selection dialog.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/loads/combination_lines.h"
#include "ui/field_kit.h"

namespace loadsforms {

// What the combination and SET dialogs work on: the load context, the
// request code of the selection dialog, and the selection dialog itself,
// shown afresh with DialogMode = request (false when cancelled).
struct CaseSetEnv {
    loads::LoadContext ctx;
    std::int16_t& DialogMode;
    std::function<bool(std::int16_t request)> SelectCase;
};

// A multi-select list in Liberation Mono, `columns` characters wide and `rows` high.
QListWidget* MakeCaseList(QWidget* parent, const char* name, int columns, int rows);
// A column-head label in the list's font.
QLabel* MakeColumnHead(QWidget* parent, const QString& text);

void AppendLine(QListWidget* list, const loads::CaseLine& line);
void SetLine(QListWidget* list, int row, const loads::CaseLine& line);
loads::CaseLine LineAt(const QListWidget* list, int row);
std::vector<loads::CaseLine> AllLines(const QListWidget* list);
// Replaces the whole list.
void FillList(QListWidget* list, const std::vector<loads::CaseLine>& lines);
// Rows of the selected lines, in list order.
std::vector<int> SelectedRows(const QListWidget* list);
// Makes row the current line without touching the selection.
void MakeCurrent(QListWidget* list, int row);

// The message for a case number box whose text names no case: the box's own
// message, naming it, and the text for one that is no whole number ("2.5",
// "ten"); "Case Out of Range" for a whole number beyond the index.
std::string CaseRefusal(const ui::NumberBox* box, const std::string& text);

// A push button that is not a default button, and an arrow button for moving lines.
QPushButton* MakeButton(QWidget* parent, const char* caption, const char* name);
QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType type, const char* name);
// "No of Cases =" and the count, as the count label shows it.
QString CountText(int count);

// The number box of the current combination or SET and its up-down control:
// a number beyond MaxNamedSets is brought back to it and the control follows
// the box. Returns the control's value.
int FollowNumberBox(ui::NumberBox* box, ui::UpDown* upDown, int maxSets);

// A step of the up-down control through an index: the first entry in use from
// the control's new value on (up or down) becomes CurComb and is read with
// `read` (a combination or SET file routine in its read mode) under request
// code `request`; a file that cannot be read leaves an empty current
// combination (reported). When no entry is found the control returns to
// `shown`. Returns the entry found; the caller fills its lists.
std::optional<std::int16_t> StepThroughIndex(CaseSetEnv& env, ui::UpDown* upDown, bool up, int shown,
                                             std::string_view indexExt, std::int16_t request,
                                             bool (*read)(loads::LoadContext&, std::int16_t),
                                             const char* title);
// Open through the selection dialog (request 5 a combination, 9 a SET): true
// when a pick was confirmed. A pick whose file cannot be read leaves an empty
// current combination; a cancelled one leaves it as it was.
bool PickThroughSelection(CaseSetEnv& env, std::int16_t request);
// Save through the selection dialog (request 6 a combination, 10 a SET): the
// lines become the current combination or SET, then the dialog asks for the
// number and description and writes it. False when the lines could not be
// handed over (reported under title).
bool SaveThroughSelection(CaseSetEnv& env, const std::vector<loads::CaseLine>& lines, std::int16_t request,
                          const char* title);

// A failure shown to the user under title.
void ReportFailure(const CaseSetEnv& env, const std::exception& e, const char* title);

// Removes every selected line; afterEach runs after each removal.
void RemoveSelected(QListWidget* list, const std::function<void()>& afterEach);
// Swaps the lines of two rows (texts and numbers; the selection stays by row).
void SwapLines(QListWidget* list, int a, int b);

// What differs between the frames of the two dialogs.
struct CaseSetLayout {
    const char* caption;
    const char* formName;
    const char* caseBoxTitle;  // the list of cases to choose from
    const char* caseHead;
    int caseColumns;
    const char* listBoxTitle;  // the combination or SET list
    const char* listHead;
    int listColumns;
    const char* indexExt;  // the index the up-down control steps through
    std::int16_t request;  // the selection request of a pick (5 or 9)
    bool (*read)(loads::LoadContext&, std::int16_t);
    const char* title;  // of the failure messages
    bool selectMoved;   // a moved line becomes the only selected one
};

class CaseSetDialog : public ui::KitDialog {
    Q_OBJECT
public:
    ui::NumberBox* txtComb = nullptr;
    ui::UpDown* UpDown1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* txtLDESC = nullptr;
    QLabel* lblNCASE = nullptr;
    QListWidget* lstLCOMB = nullptr;
    std::array<QToolButton*, 2> cmdUPDWN{};  // up, down
    QListWidget* lstCASEREC = nullptr;
    QPushButton* Command3 = nullptr;  // Close

protected:
    CaseSetDialog(CaseSetEnv env, QWidget* mainWindow, const CaseSetLayout& layout);

    // Lays the window out around the dialog's own boxes (between the two
    // lists) and its file buttons (before Close), wires the lists, the
    // up-down control and Close, places the window and fills the lists (mode 0).
    void Finish(QLayout* boxes, const std::vector<QPushButton*>& fileButtons);

    // A click on a line of either list; the double click of the case list;
    // the filling of the lists (0 at load, 1 Open and stepping, 2 Append).
    virtual void CaseClicked(int row) = 0;
    virtual void LineClicked(int row) = 0;
    virtual void AddFromList() = 0;
    virtual void FillLists(int mode) = 0;

    void ShowCount();
    // The number and description of the current combination or SET after a save.
    void ShowSaved();
    void Report(const std::exception& e);

    CaseSetEnv env_;

private:
    void ShowCurrent();
    void Step(bool up);
    void MoveLine(int by);

    QWidget* mainWindow_;
    CaseSetLayout layout_;
    int shown_ = 0;  // the up-down value before a step
};

}  // namespace loadsforms
