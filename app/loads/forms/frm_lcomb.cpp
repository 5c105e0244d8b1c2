/*
 * Composes a load case combination out of two lists, the existing cases and the lines of the
 * combination. A click in either list fills the boxes, LineFromBoxes turns the boxes into a line,
 * and AddLine or Replace puts that line into the combination. Saving hands over all lines at once,
 * while Open and Append pick a stored combination first and then let FillLists read it through the
 * session. The list widgets, the description box and the count label belong to the base dialog,
 * which calls back through the overridden methods.
 */
#include "app/loads/forms/frm_lcomb.h"

#include <QGridLayout>
#include <QSignalBlocker>

#include <exception>

#include "app/loads/case_selection.h"
#include "app/loads/combinations.h"
#include "app/model/files/named_sets.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "common/prompter.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace loadsforms {

namespace {

// The values go by position, so their order has to follow the members of CaseSetLayout.
const CaseSetLayout kLayout{"Load Case Combination",
                            "frmLCOMB",
                            "Existing Load Cases",
                            "No         Load Case Description",
                            58,
                            "Contents of Current Load Case Combination",
                            "LC    LF            Load Case Description",
                            67,
                            loads::kCombinationIndex,
                            5,
                            loads::CombinationFile,
                            loads::kCombinationTitle,
                            true};

}  // namespace

FrmLCOMB::FrmLCOMB(CaseSetEnv env, QWidget* mainWindow) : CaseSetDialog(std::move(env), mainWindow, kLayout)
{
    // The boxes of the case in hand and the list buttons.
    txtCase = new ui::NumberBox(ui::BoxKind::Whole, this);
    txtCase->setObjectName(QStringLiteral("txtCase"));
    txtCase->setAccessibleName(QStringLiteral("Load Case"));
    txtCase->setFixedWidth(60);
    txtCase->SetKeyFilter(model::KeyFilterInteger);
    // Only the upper limit is tested here, and a text that can't be read counts as 0 and passes.
    // Whether the number will do as a case is settled by CaseFromText when a line is made.
    txtCase->SetLeaveCheck([this](std::string& text) {
        if (ui::ReadBoxText(ui::BoxKind::Whole, text).value_or(0) > env_.ctx.store.MaxNamedSets) {
            env_.ctx.prompter.Message(loads::kCaseOutOfRange);
            text = "0";
        }
    });
    txtFACT = new ui::NumberBox(ui::BoxKind::Real, this);
    txtFACT->setObjectName(QStringLiteral("txtFACT"));
    txtFACT->setAccessibleName(QStringLiteral("Load Factor"));
    txtFACT->setFixedWidth(80);
    // A case added without touching this box enters the combination with its full value.
    txtFACT->setText(QStringLiteral("1"));
    // "e" becomes "E"; the keys above the digits other than "E" are dropped.
    txtFACT->SetKeyFilter([](std::int16_t& key) {
        // This has to come before the next test, which would otherwise drop a typed "e". The
        // point, the signs and Backspace have codes below "9" and pass.
        if (key == 'e') {
            key = 'E';
        }
        if (key > '9' && key != 'E') {
            key = 0;
        }
    });
    // The key filter sees one key at a time, so a malformed whole such as "1E-" is left to this
    // check.
    txtFACT->SetLeaveCheck(model::ValidateRealText);
    cmdADD[0] = MakeButton(this, "Add to Comb", "cmdADD0");
    cmdADD[1] = MakeButton(this, "Replace", "cmdADD1");
    cmdREM[0] = MakeButton(this, "Remove from Comb", "cmdREM0");
    cmdREM[1] = MakeButton(this, "Clear Comb", "cmdREM1");
    auto* boxes = new QGridLayout;
    boxes->addWidget(ui::HeadingsOver(this, QStringLiteral("Load Case   Load Factor "), {txtCase, txtFACT}),
                     0, 0, 1, 2);
    boxes->addWidget(txtCase, 1, 0);
    boxes->addWidget(txtFACT, 1, 1);
    boxes->addWidget(txtLDESC, 2, 0, 1, 2);
    boxes->addWidget(cmdADD[0], 3, 0, 1, 2);
    boxes->addWidget(cmdADD[1], 4, 0, 1, 2);
    boxes->addWidget(cmdREM[0], 5, 0, 1, 2);
    boxes->addWidget(cmdREM[1], 6, 0, 1, 2);
    boxes->addWidget(lblNCASE, 7, 0, 1, 2);
    boxes->setRowStretch(8, 1);
    Command1[0] = MakeButton(this, "Save", "Command1_0");
    Command1[1] = MakeButton(this, "Open", "Command1_1");
    Command1[2] = MakeButton(this, "Append", "Command1_2");

    Connect(cmdADD[0], [this] { AddToComb(); });
    Connect(cmdADD[1], [this] { Replace(); });
    Connect(cmdREM[0], [this] { RemoveSelected(lstLCOMB, [this] { ShowCount(); }); });
    Connect(cmdREM[1], [this] {
        lstLCOMB->clear();
        ShowCount();
    });
    Connect(Command1[0], [this] {
        // The saved state is shown only when the save went through.
        if (SaveThroughSelection(env_, AllLines(lstLCOMB), 6, loads::kCombinationTitle)) {
            ShowSaved();
        }
    });
    // The number serves twice, as the index of the button in Command1 and as the mode FillLists
    // receives. A pick that fails leaves both lists as they are.
    for (int mode : {1, 2}) {
        // Open replaces the combination list, Append adds to it.
        Connect(Command1[std::size_t(mode)], [this, mode] {
            if (PickThroughSelection(env_, 5)) {
                FillLists(mode);
            }
        });
    }
    Finish(boxes, {Command1[0], Command1[1], Command1[2]});
}

void FrmLCOMB::FillLists(int mode)
{
    // Clearing and filling move the current row, and the signals for that could overwrite the
    // boxes. The blockers let go when the method is left, also by the early return.
    const QSignalBlocker caseSignals(lstCASEREC);
    const QSignalBlocker lineSignals(lstLCOMB);
    lstCASEREC->clear();
    if (mode != 2) {
        lstLCOMB->clear();
    }
    // If reading the stored combination throws, the error is reported; by then mode 1 has emptied
    // the combination list, while mode 2 still has its earlier lines.
    try {
        FillList(lstCASEREC, loads::IndexLines(env_.ctx, loads::kLoadCaseIndex));
        if (env_.DialogMode != 5) {
            return;
        }
        txtComb->SetProgramText(ui::FromWindows1252(common::Trim(env_.ctx.session.CurComb)));
        Label3->setText(ui::FromWindows1252(env_.ctx.session.CurCombTitle));
        for (const loads::CaseLine& l : loads::StoredCombinationLines(env_.ctx)) {
            AppendLine(lstLCOMB, l);
        }
        ShowCount();
    } catch (const std::exception& e) {
        Report(e);
    }
}

// Leaves the factor box alone, so a factor typed once goes with each case picked after it.
void FrmLCOMB::CaseClicked(int row)
{
    // Qt gives -1 as the row when a list has no current item.
    if (row < 0 || row >= lstCASEREC->count()) {
        return;
    }
    const loads::CaseLine l = LineAt(lstCASEREC, row);
    txtLDESC->setText(ui::FromWindows1252(loads::FromColumn(l.text, 7)));
    // The number the line stands for: its column holds five characters only.
    txtCase->setText(QString::fromLatin1(common::Str(std::int32_t(l.caseNo))));
}

void FrmLCOMB::LineClicked(int row)
{
    if (row < 0 || row >= lstLCOMB->count()) {
        return;
    }
    const loads::CaseLine l = LineAt(lstLCOMB, row);
    txtCase->setText(ui::FromWindows1252(l.text.substr(0, 6)));
    // The factor as the line holds it, not cut to the four decimals shown.
    txtFACT->setText(QString::fromLatin1(common::ExactStrSingle(l.factor)));
    txtLDESC->setText(ui::FromWindows1252(loads::FromColumn(l.text, 16)));
}

// A case that can't be read gives a line with number -1, which AddLine and Replace must refuse; a
// factor that can't be read counts as 0. The description is taken from its box as it stands.
loads::CaseLine FrmLCOMB::LineFromBoxes() const
{
    const std::string caseText = txtCase->Bytes();
    const auto caseNo = loads::CaseFromText(caseText, env_.ctx.store.MaxNamedSets);
    const float factor = model::ParseRealText(txtFACT->Bytes()).value_or(0.0f);
    return loads::CombinationLine(caseText, caseNo.value_or(-1), factor, ui::ToWindows1252(txtLDESC->text()));
}

void FrmLCOMB::AddLine(const loads::CaseLine& line)
{
    if (line.caseNo < 0) {
        env_.ctx.prompter.Message(CaseRefusal(txtCase, txtCase->Bytes()));
        return;
    }
    AppendLine(lstLCOMB, line);
    ShowCount();
    // The new line becomes the current one and is read back into the boxes, so Replace can correct
    // it straight away.
    const int last = lstLCOMB->count() - 1;
    MakeCurrent(lstLCOMB, last);
    LineClicked(last);
}

void FrmLCOMB::AddToComb()
{
    // The rows are collected before the loop, because making a row current can change the
    // selection. With cases 1 and 3 selected and a factor of 1.5, two lines with 1.5 are added.
    const std::vector<int> rows = SelectedRows(lstCASEREC);
    for (int r : rows) {
        MakeCurrent(lstCASEREC, r);
        // Must run before LineFromBoxes, which knows the case only through the boxes filled here.
        CaseClicked(r);
        AddLine(LineFromBoxes());
    }
    // With nothing selected, the case typed in the boxes is added.
    if (rows.empty()) {
        AddLine(LineFromBoxes());
    }
    focusNextChild();
}

void FrmLCOMB::Replace()
{
    const int row = lstLCOMB->currentRow();
    if (row < 0) {
        return;
    }
    const loads::CaseLine line = LineFromBoxes();
    if (line.caseNo < 0) {
        env_.ctx.prompter.Message(CaseRefusal(txtCase, txtCase->Bytes()));
        return;
    }
    // The line changes in place, so the order and number of lines stay the same and the count
    // needs no refresh.
    SetLine(lstLCOMB, row, line);
    focusNextChild();
}

}  // namespace loadsforms
