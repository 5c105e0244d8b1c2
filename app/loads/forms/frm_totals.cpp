/*
 * Shows two dialogs over the load case in memory: an editor for three acceleration components, and
 * a read-only sheet of load totals with their lines of action. The editor copies the store into
 * its boxes when built and writes back only on OK. The totals sheet computes no totals:
 * TotalsTexts formats the figures already in the session once, while the dialog is built. Its
 * check boxes feed back by two routes, the units box into the store at once and the echo box into
 * the session when OK is pressed.
 */
#include "app/loads/forms/frm_totals.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace loadsforms {

FrmGRAV::FrmGRAV(model::ModelStore& store, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), store_(store)
{
    setWindowTitle(QStringLiteral("Gravitational Constants"));
    setObjectName(QStringLiteral("frmGRAV"));
    auto* top = new QVBoxLayout(this);
    auto* fields = new QHBoxLayout;
    const float values[] = {store.AccelX, store.AccelY, store.AccelZ};
    for (int i = 0; i < 3; ++i) {
        auto* box = new ui::NumberBox(ui::BoxKind::Real, this);
        box->setObjectName(QStringLiteral("txtNODCORD(%1)").arg(i));
        // OK compares each box with the store, so an untouched box counts as unchanged only if its
        // text reads back as the same float. A shortened format here could mark the model modified
        // without any edit.
        box->setText(ui::FromWindows1252(common::LTrim(common::ExactStrSingle(values[i]))));
        box->SetKeyFilter(model::KeyFilterReal);
        box->SetLeaveCheck(model::ValidateRealText);
        // For i of 0, 1 and 2 the sum 'X' + i gives the letters X, Y and Z.
        box->setAccessibleName(QString(QLatin1Char(char('X' + i))));
        fields->addWidget(box);
        txtNODCORD[std::size_t(i)] = box;
    }
    top->addWidget(ui::HeadingsOver(this,
                                    QStringLiteral("X                       Y                          Z "),
                                    {txtNODCORD[0], txtNODCORD[1], txtNODCORD[2]}));
    top->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a box would
    // then press one of them.
    cmdOK->setAutoDefault(false);
    cmdClose->setAutoDefault(false);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdClose);
    top->addLayout(buttons);
    Connect(cmdOK, [this] {
        float* targets[] = {&store_.AccelX, &store_.AccelY, &store_.AccelZ};
        for (int i = 0; i < 3; ++i) {
            // Narrowed to float before the comparison because the stored values are floats: 0.1 as
            // a double is not equal to 0.1f and would look like an edit at every OK.
            const float v = float(txtNODCORD[std::size_t(i)]->Number());
            if (v != *targets[i]) {
                *targets[i] = v;
                store_.ModelModified = 1;
            }
        }
        accept();
    });
    Connect(cmdClose, [this] { reject(); });
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

// The keys are the index numbers of the dialog's labels. Numbers 3 and 7 are not filled, so a
// caller may ask only for 0 to 2, 4 to 6 and 8 to 10.
std::map<int, std::string> TotalsTexts(const loads::LoadTotals& t, std::int16_t engUnits,
                                       std::int32_t inchUnits)
{
    std::map<int, std::string> out;
    // The order sets the fields: ScratchSingle goes to field 0, which the dialog shows under Fx,
    // and the other two go to fields 1 and 2.
    const float totals[] = {t.ScratchSingle, t.LoadSumFy, t.LoadSumFz};
    for (int i = 0; i < 3; ++i) {
        // With engUnits 1 a total of 12500 is divided to 12.5 and labelled kN, or kips when
        // inchUnits is not 0. With any other engUnits it is written undivided, in exponent form
        // and without a unit.
        if (engUnits == 1) {
            out[i] = common::FormatSingle(totals[i] / 1000.0f,
                                          inchUnits != 0 ? "#####0.0## kips" : "#####0.0## kN");
        } else {
            out[i] = common::FormatSingle(totals[i], "0.000E-00");
        }
    }
    // A line of action has no fixed place along its own direction, so each direction has two
    // coordinates, not three: the X loads give Y and Z (4, 5), the Y loads X and Z (6, 8), the Z
    // loads X and Y (9, 10).
    const std::pair<int, float> centres[] = {{4, t.LoadCentreFxY}, {5, t.LoadCentreFxZ},
                                             {6, t.LoadCentreFyX}, {8, t.LoadCentreFyZ},
                                             {9, t.LoadCentreFzX}, {10, t.LoadCentreFzY}};
    for (const auto& [field, value] : centres) {
        out[field] = common::FormatSingle(value, "#####0.0##");
    }
    return out;
}

FrmTEMP::FrmTEMP(model::ModelStore& store, loads::LoadSession& session, QWidget* mainWindow)
    : ui::KitDialog(mainWindow,
                    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Total Loads & Center of Force Location"));
    setObjectName(QStringLiteral("frmTEMP"));
    // Qt stacks override cursors: this takes off one level, and does nothing when none is set.
    QApplication::restoreOverrideCursor();
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Total Load"), this), 1, 0);
    const auto texts = TotalsTexts(session.Totals, store.view.LoadEngUnits, store.InchUnits);
    // Makes one numbered label, places it and records it in lblFORCE. texts.at throws for a number
    // that TotalsTexts does not fill, so the calls below and that function must agree.
    auto field = [&](int index, int row, int column) {
        auto* l = new QLabel(ui::FromWindows1252(texts.at(index)), this);
        l->setObjectName(QStringLiteral("lblFORCE(%1)").arg(index));
        l->setFrameShape(QFrame::Box);
        l->setMinimumWidth(110);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, column);
        lblFORCE[index] = l;
    };
    field(0, 1, 1);
    field(1, 1, 2);
    field(2, 1, 3);
    // The headings take the label pointers, so the three fields must exist first although the
    // headings sit in the row above them.
    grid->addWidget(
        ui::HeadingsOver(this, QStringLiteral("Fx                        Fy                      Fz"),
                         {lblFORCE[0], lblFORCE[1], lblFORCE[2]}),
        0, 0, 1, 4);
    auto* note = new QLabel(QStringLiteral("Loads on Finite (Solid) Elements NOT Included"), this);
    QFont f = note->font();
    f.setBold(true);
    f.setItalic(true);
    note->setFont(f);
    grid->addWidget(note, 2, 0, 1, 4);
    auto* xLoads = new QLabel(QStringLiteral("X  Dir Loads"), this);
    grid->addWidget(xLoads, 4, 0);
    field(4, 4, 2);
    field(5, 4, 3);
    grid->addWidget(new QLabel(QStringLiteral("Y Dir Loads"), this), 5, 0);
    field(6, 5, 1);
    field(8, 5, 3);
    grid->addWidget(new QLabel(QStringLiteral("Z Dir Loads"), this), 6, 0);
    field(9, 6, 1);
    field(10, 6, 2);
    // The centroid's coordinates: X is found from the Y and Z loads, and so on.
    grid->addWidget(
        ui::HeadingsOver(this,
                         QStringLiteral("Centroid Position               X                        Y     "
                                        "                    Z"),
                         {xLoads, lblFORCE[6], lblFORCE[4], lblFORCE[5]}),
        3, 0, 1, 4);
    top->addLayout(grid);
    chkDISPSW = new QCheckBox(QStringLiteral("Engineer's Units"), this);
    chkDISPSW->setChecked(store.view.LoadEngUnits == 1);
    Check1 = new QCheckBox(QStringLiteral("Echo this data in Load Definition File"), this);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(chkDISPSW);
    row->addWidget(Check1);
    row->addStretch(1);
    row->addWidget(Command1);
    top->addLayout(row);
    // The handler holds the store by reference, so the store must outlive the dialog. The clicked
    // signal is not sent by setChecked, so the initial tick cannot write LoadEngUnits back.
    connect(chkDISPSW, &QCheckBox::clicked, this,
            [&store](bool on) { store.view.LoadEngUnits = on ? std::int16_t(1) : std::int16_t(0); });
    Connect(Command1, [this, &session] {
        // Written before accept(), so the answer is in place when the caller resumes.
        session.DialogResult = Check1->isChecked() ? 1 : 0;
        accept();
    });
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

}  // namespace loadsforms
