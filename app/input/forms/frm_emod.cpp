/*
 * Asks which properties of the selected elements or couples are to be modified. The mode and
 * GenTask choose the captions when the dialog is built; Ok turns the ticks into ModifyFlags,
 * switches selection on and arms the matching operation. Cancel leaves the flags untouched.
 */
#include "app/input/forms/frm_emod.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/edit/edit_context.h"
#include "app/input/forms/element_form_kit.h"
#include "app/session/operations.h"
#include "app/session/session.h"

namespace inputforms {

namespace {

constexpr std::int16_t kSolidModify = 100;

// The captions of the boxes: line elements, node-list elements, couples
// (couples have three boxes).
const char* const kLine[7] = {
    "Local Rotation/Node3", "Geometric Prop/Taper", "Material Prop", "Moment Releases", "Offsets",
    "CO - Constant",        "Element Type"};
// A flag's meaning depends on the caption list: index 3 is Moment Releases for line elements but
// Element Type here. Code reading ModifyFlags has to use the same order.
const char* const kSolid[7] = {"LocalRot",        "Geometric Prop", "Material Prop", "Element Type",
                               "Number of Nodes", "CO - Constant",  "Offsets"};
const char* const kCouple[3] = {"LocalRot/RefElem", "Stiffness Prop", "Coordinate System"};

}  // namespace

FrmEMOD::FrmEMOD(edit::EditContext& c, QWidget* mainWindow) : ui::KitDialog(mainWindow), c_(c)
{
    setObjectName(QStringLiteral("frmEMOD"));
    setWindowTitle(QStringLiteral("Element Modification"));
    const shell::Session& s = c.s;
    auto* frame = new QGroupBox(this);
    auto* inner = new QVBoxLayout(frame);
    for (int i = 0; i < 7; ++i) {
        // The i < 3 test keeps the index inside the three couple captions. In couple mode boxes 3
        // to 6 take a caption from another list but are hidden below.
        const char* caption = s.CoupleMode && i < 3       ? kCouple[i]
                              : s.GenTask == kSolidModify ? kSolid[i]
                                                          : kLine[i];
        auto* box = new QCheckBox(QString::fromLatin1(caption), frame);
        box->setObjectName(QStringLiteral("chkAMOD(%1)").arg(i));
        box->setAccessibleName(box->text());
        box->setVisible(!(s.CoupleMode && i >= 3));
        inner->addWidget(box);
        boxes_[std::size_t(i)] = box;
    }
    auto* ok = NamedButton(this, "OK", "Command1(0)");
    auto* cancel = NamedButton(this, "&Cancel", "Command1(1)");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(frame);
    top->addLayout(buttons);
    Connect(ok, [this] { Ok(); });
    Connect(cancel, [this] { reject(); });
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

void FrmEMOD::Ok()
{
    shell::Session& s = c_.s;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // Visibility is asked relative to the dialog, so the answer does not depend on the dialog
        // itself being on screen. Hidden boxes give 0.
        c_.ModifyFlags[i] = boxes_[i]->isVisibleTo(this) && boxes_[i]->isChecked() ? 1 : 0;
    }
    s.SelectionActive = 1;
    s.SelectEntity = 2;
    accept();
    // Armed after accept, when the flags and selection state are already in place.
    shell::ArmModelOperation(s, s.CoupleMode ? "RunCoupleTask" : "RunElementTask", "Element Modification");
}

}  // namespace inputforms
