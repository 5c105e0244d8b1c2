/*
 * Builds the small tool window that gathers three whole numbers and hands them to the line
 * temperature profile command. Everything happens in the constructor: it makes the fields,
 * preloads the group number, and wires the two buttons and the double-click. The handlers read the
 * fields afresh at each press, so the same window can serve one line after another.
 */
#include "app/loads/forms/frm_tempprof.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/loads/forms/load_form_parts.h"
#include "app/loads/load_command_entry.h"
#include "app/model/language/numeric_fields.h"
#include "common/text.h"

namespace loadsforms {

FrmTempProf::FrmTempProf(loads::LoadContext ctx, std::int16_t activeGroup,
                         std::function<std::int16_t()> pickedNode, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kLoadToolFlags), ctx_(ctx)
{
    setWindowTitle(QStringLiteral("Temperature Profile on Line Elements (ETPR Command)"));
    setObjectName(QStringLiteral("frmTempProf"));
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto* grid = new QGridLayout;
    const char* labels[] = {"Start Node", "Element Group (Line ID)", "Profile No (.UPT(n) file)"};
    for (int i = 0; i < 3; ++i) {
        auto* box = new ui::NumberBox(ui::BoxKind::Whole, this);
        box->setObjectName(QStringLiteral("txtINTEG(%1)").arg(i));
        box->setAccessibleName(QString::fromLatin1(labels[i]));
        box->setFixedWidth(70);
        box->setText(QStringLiteral("1"));
        box->SetKeyFilter(model::KeyFilterInteger);
        grid->addWidget(box, i, 0);
        grid->addWidget(new QLabel(QString::fromLatin1(labels[i]), this), i, 1);
        txtINTEG[std::size_t(i)] = box;
    }
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    OKButton = PlainButton("Generate", this);
    CancelButton = PlainButton("Close", this);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    top->addLayout(buttons);

    // Replaces the starting 1 of the group field, so it has to follow the loop that creates the
    // boxes.
    txtINTEG[1]->setText(QString::fromStdString(common::Trim(std::to_string(activeGroup))));
    connect(txtINTEG[0], &ui::NumberBox::DoubleClicked, this, [this, pickedNode = std::move(pickedNode)] {
        // Calling an empty std::function throws, so without a callback the double-click leaves the
        // field as typed.
        if (pickedNode) {
            txtINTEG[0]->setText(QString::number(pickedNode()));
        }
    });
    // The window stays open for the next line.
    Connect(OKButton, [this] {
        // FieldNumber gives HUGE_VAL on overflow, so digits pasted without end do not throw out of
        // the click handler.
        loads::GenerateLineTempProfile(ctx_, FieldNumber(txtINTEG[0]), FieldNumber(txtINTEG[1]),
                                       FieldNumber(txtINTEG[2]));
    });
    Connect(CancelButton, [this, mainWindow] {
        BringForward(mainWindow);
        reject();
    });
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

}  // namespace loadsforms
