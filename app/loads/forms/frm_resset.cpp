#include "app/loads/forms/frm_resset.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

#include "app/loads/case_selection.h"
#include "app/loads/combinations.h"
#include "app/model/files/named_sets.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "common/field_reader.h"
#include "common/prompter.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace loadsforms {

namespace {

const CaseSetLayout kResSetLayout{"Processed Results SETs",
                                  "frmRESSET",
                                  "",
                                  "No         Processed Results Description",
                                  57,
                                  "",
                                  "PR           Contents of Results SET",
                                  64,
                                  loads::kResultSetIndex,
                                  9,
                                  loads::ResultSetFile,
                                  loads::kResultSetTitle,
                                  false};

}  // namespace

FrmRESSET::FrmRESSET(CaseSetEnv env, QWidget* mainWindow)
    : CaseSetDialog(std::move(env), mainWindow, kResSetLayout)
{
    // From here on the selection dialog reads a SET's members when it opens one.
    env_.ctx.store.view.CurResults = 1;

    auto* caseLabel = new QLabel(QStringLiteral("Processed Results"), this);
    txtCASE = new ui::NumberBox(ui::BoxKind::Whole, this);
    txtCASE->setObjectName(QStringLiteral("txtCASE"));
    txtCASE->setAccessibleName(caseLabel->text());
    txtCASE->setFixedWidth(60);
    txtCASE->SetKeyFilter([](std::int16_t& key) {
        if (key > '9') {
            key = 0;
        }
    });
    cmdADD[0] = MakeButton(this, "Add to SET", "cmdADD0");
    cmdADD[1] = MakeButton(this, "All to SET", "cmdADD1");
    cmdREM = MakeButton(this, "Remove from SET", "cmdREM");
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(caseLabel);
    boxes->addWidget(txtCASE);
    boxes->addWidget(txtLDESC);
    for (QPushButton* b : {cmdADD[0], cmdADD[1], cmdREM}) {
        boxes->addWidget(b);
    }
    boxes->addWidget(Label2);
    boxes->addWidget(lblNCASE);
    boxes->addStretch(1);
    Command1[0] = MakeButton(this, "Save", "Command1_0");
    Command1[1] = MakeButton(this, "Open", "Command1_1");

    Connect(cmdADD[0], [this] { AddToSet(); });
    Connect(cmdADD[1], [this] { AllToSet(); });
    Connect(cmdREM, [this] { RemoveSelected(lstLCOMB, [this] { ShowCount(); }); });
    Connect(Command1[0], [this] {
        if (SaveThroughSelection(env_, AllLines(lstLCOMB), 10, loads::kResultSetTitle)) {
            ShowSaved();
        }
    });
    Connect(Command1[1], [this] {
        if (PickThroughSelection(env_, 9)) {
            FillLists(1);
        }
    });
    Finish(boxes, {Command1[0], Command1[1]});
}

void FrmRESSET::FillLists(int /*mode*/)
{
    // Both modes start both lists afresh.
    const QSignalBlocker caseSignals(lstCASEREC);
    const QSignalBlocker lineSignals(lstLCOMB);
    lstCASEREC->clear();
    lstLCOMB->clear();
    try {
        FillList(lstCASEREC, loads::IndexLines(env_.ctx, loads::kResultsIndex));
        if (env_.DialogMode == 9) {
            const loads::LoadSession& ses = env_.ctx.session;
            txtComb->SetProgramText(ui::FromWindows1252(common::Trim(ses.CurComb)));
            Label3->setText(ui::FromWindows1252(
                common::Str(common::ReadWholeField(ses.CurComb, -32768, 32767).value_or(0)) + "  " +
                ses.CurCombTitle));
            FillList(lstLCOMB, loads::StoredSetLines(env_.ctx));
            lblNCASE->setText(CountText(ses.CombCount));
        }
    } catch (const std::exception& e) {
        Report(e);
    }
}

void FrmRESSET::CaseClicked(int row)
{
    if (row < 0 || row >= lstCASEREC->count()) {
        return;
    }
    const loads::CaseLine l = LineAt(lstCASEREC, row);
    txtLDESC->setText(ui::FromWindows1252(loads::FromColumn(l.text, 7)));
    // The number the line stands for, whatever its width.
    txtCASE->setText(QString::fromLatin1(common::Str(std::int32_t(l.caseNo))));
}

void FrmRESSET::LineClicked(int row)
{
    if (row < 0 || row >= lstLCOMB->count()) {
        return;
    }
    const loads::CaseLine l = LineAt(lstLCOMB, row);
    txtCASE->setText(QString::fromLatin1(common::Str(std::int32_t(l.caseNo))));
    txtLDESC->setText(ui::FromWindows1252(loads::FromColumn(l.text, 13)));
    Label2->setText(QString::number(row + 1));
}

void FrmRESSET::AddToSet()
{
    const int current = lstCASEREC->currentRow();
    const int held = current >= 0 ? LineAt(lstCASEREC, current).caseNo : 0;
    const std::string typed = txtCASE->Bytes();
    const auto caseNo = loads::CaseFromText(typed, env_.ctx.store.MaxNamedSets);
    if (!typed.empty() && caseNo != std::optional<std::int16_t>(std::int16_t(held))) {
        // A number typed by itself is added as typed.
        if (!caseNo) {
            env_.ctx.prompter.Message(CaseRefusal(txtCASE, typed));
            return;
        }
        AppendLine(lstLCOMB, loads::CaseLine{typed, *caseNo, 1.0f});
    } else {
        for (int r : SelectedRows(lstCASEREC)) {
            MakeCurrent(lstCASEREC, r);
            CaseClicked(r);
            const loads::CaseLine l = LineAt(lstCASEREC, r);
            AppendLine(lstLCOMB, loads::SelectedSetLine(txtCASE->Bytes(), l.caseNo,
                                                        ui::ToWindows1252(txtLDESC->text())));
        }
    }
    ShowCount();
    focusNextChild();
}

void FrmRESSET::AllToSet()
{
    for (const loads::CaseLine& l : AllLines(lstCASEREC)) {
        AppendLine(lstLCOMB, l);
    }
    ShowCount();
    focusNextChild();
}

}  // namespace loadsforms
