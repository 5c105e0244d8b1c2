/*
 * Keeps a form in step with the text of its number box. A change of that text runs
 * NumberChanged(), which sets the buttons and fills the fields; Create(), Activate() and Delete()
 * read the number from the box again when they run. The systems live in the session's store and
 * are read from there when shown. Numbers 0 to 2 stand for fixed types that cannot be created
 * here, while table entries are read from 6 up to the store's limit. FillList() rebuilds the list
 * with signals blocked, so a rebuild does not count as an edit.
 */
#include "app/input/forms/frm_coord.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/input/coord_system_edit.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/coord_systems.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace inputforms {

using propsforms::Button;
using propsforms::Caption;
using propsforms::Put;
using propsforms::Text;

namespace {

// The position in this array is the stored kind number, so a kind serves directly as the combo
// index; the order must stay.
const char* const kTypes[] = {"0 Cartesian", "1 Cylindrical", "2 Spherical", "3 Conical"};

std::string BoxText(const QComboBox* box)
{
    // currentText is the text being edited, not necessarily a list entry. The input layer takes
    // Windows-1252 bytes, hence the conversion.
    return ui::ToWindows1252(box->currentText());
}

}  // namespace

FrmCoord::FrmCoord(shell::Session& s, std::function<void(std::int16_t)> activated, QWidget* mainWindow)
    : ui::KitDialog(mainWindow), s_(s), activated_(std::move(activated))
{
    setObjectName(QStringLiteral("frmCoord"));
    number_ = new QComboBox(this);
    number_->setObjectName(QStringLiteral("txtNode"));
    number_->setEditable(true);
    number_->setInsertPolicy(QComboBox::NoInsert);
    // Digits and Backspace only typed; an entry of the list ("1  Cylindrical")
    // is chosen or completed whole and reads as the number it starts with.
    auto* numberEdit = new ui::NumberBox(ui::BoxKind::Whole, number_);
    numberEdit->SetKeyFilter(model::KeyFilterInteger);
    numberEdit->SetReader([this](const std::string& text) -> std::optional<double> {
        if (number_->findText(ui::FromWindows1252(text), Qt::MatchExactly) >= 0) {
            return input::ListedSystemNumber(text);
        }
        return ui::ReadBoxText(ui::BoxKind::Whole, text);
    });
    // Replaces the plain edit that setEditable created; the combo deletes that one and owns this
    // one.
    number_->setLineEdit(numberEdit);
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("Combo1"));
    type_->setEditable(true);
    type_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* t : kTypes) {
        type_->addItem(QString::fromLatin1(t));
    }
    threeNode_ = new QCheckBox(QStringLiteral("3 Node Definition"), this);
    threeNode_->setObjectName(QStringLiteral("Check1"));
    threeNode_->setAccessibleName(threeNode_->text());
    for (int i = 0; i < 8; ++i) {
        auto* box = new ui::NumberBox(ui::BoxKind::Real, this);
        box->setObjectName(QStringLiteral("txtNODCORD(%1)").arg(i));
        box->SetKeyFilter(model::KeyFilterReal);
        box->SetLeaveCheck(model::ValidateRealText);
        box->setText(QStringLiteral("0"));
        if (i < 3) {
            // The last picked node, for a three-node definition.
            connect(box, &ui::NumberBox::DoubleClicked, this,
                    [this, box] { Put(box, std::to_string(s_.PickedNode)); });
        }
        value_[std::size_t(i)] = box;
    }
    create_ = Button(this, "Create", "Command2");
    active_ = Button(this, "Active", "Command3");
    active_->setEnabled(false);
    delete_ = Button(this, "Delete", "Command4");
    auto* close = Button(this, "Close", "Command1");

    auto* grid = new QGridLayout;
    grid->addWidget(Caption(this, "System No", numberEdit), 0, 0);
    grid->addWidget(number_, 0, 1);
    grid->addWidget(Caption(this, "Coord Type", type_->lineEdit()), 0, 2);
    grid->addWidget(type_, 0, 3);
    grid->addWidget(threeNode_, 0, 4);
    grid->addWidget(Caption(this, "Translation"), 1, 0);
    const char* heading = "X (N1)              Y (N2)               Z (N3) ";
    grid->addWidget(Caption(this, heading), 1, 1, 1, 3);
    // Each box of the two rows is named by its word of the heading; the
    // rotations by the row's caption and the axis.
    const QStringList axes = ui::HeadingRow::Words(QString::fromLatin1(heading));
    for (int i = 0; i < 3; ++i) {
        value_[std::size_t(i)]->setAccessibleName(axes[i]);
        // Only the first letter of the heading word is used, so the word starting with Y gives
        // "Rotation Y (Deg)".
        value_[std::size_t(3 + i)]->setAccessibleName(
            QStringLiteral("Rotation %1 (Deg)").arg(axes[i].front()));
    }
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(value_[std::size_t(i)], 2, 1 + i);
    }
    grid->addWidget(Caption(this, "Rotation (Deg)"), 3, 0);
    for (int i = 3; i < 6; ++i) {
        // Boxes 3 to 5 go to columns 1 to 3, straight below the translation of the same axis.
        grid->addWidget(value_[std::size_t(i)], 3, i - 2);
    }
    grid->addWidget(Caption(this, "Par1", value_[6]), 4, 0);
    grid->addWidget(value_[6], 4, 1);
    grid->addWidget(Caption(this, "Par2", value_[7]), 4, 2);
    grid->addWidget(value_[7], 4, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {create_, active_, delete_}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    // Connected before the loading below, so setting the active system's number there already runs
    // NumberChanged().
    connect(number_, &QComboBox::editTextChanged, this, [this] { NumberChanged(); });
    Connect(create_, [this] { Create(); });
    Connect(active_, [this] { Activate(); });
    Connect(delete_, [this] { Delete(); });
    Connect(close, [this, mainWindow] {
        // Takes back what loading set: SelectionActive was 1 while the window was open.
        s_.SelectionActive = 0;
        s_.prompter.Status({});
        propsforms::RaiseMainWindow(mainWindow);
        QWidget::close();
    });

    // Loading.
    s.SelectionActive = 1;
    const bool defining = s.TaskMode == shell::kTaskModelDefinition;
    create_->setEnabled(defining);
    const std::int16_t act = s.store.input.ActCsys;
    number_->setEditText(QString::number(act));
    SetCaption();
    SetCDef();
    FillList();
    const int kind = model::CsysKind(s.store, act);
    // A kind outside 0 to 3 is shown as Cartesian, so the index always names an entry.
    type_->setCurrentIndex(kind >= 0 && kind <= 3 ? kind : 0);
    if (!defining) {
        create_->setEnabled(false);
        type_->setEnabled(false);
    }
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
}

void FrmCoord::SetCaption()
{
    setWindowTitle(QStringLiteral("Coordinate Systems - Active System = %1").arg(s_.store.input.ActCsys));
}

// Fills the fields from the system table, where column 0 is the kind, columns 1 to 8 belong to the
// eight boxes in order and column 9 marks the definition. A number outside the table's range
// leaves the fields alone and "Active" disabled.
void FrmCoord::SetCDef()
{
    const std::int16_t n = input::ListedSystemNumber(BoxText(number_));
    active_->setEnabled(false);
    if (s_.TaskMode != shell::kTaskModelDefinition) {
        type_->setEnabled(false);
    }
    if (n < 6 || n > model::kMaxCoordSys) {
        return;
    }
    active_->setEnabled(true);
    const model::ModelStore& st = s_.store;
    for (int j = 1; j <= 8; ++j) {
        // Box j - 1 takes column j: Par1 is box 6 and comes from column 7.
        Put(value_[std::size_t(j - 1)], common::ExactStrSingle(st.CoordSysTable(n, j)));
    }
    const float kind = st.CoordSysTable(n, 0);
    // The kind is stored as a float. 2.0 selects "2 Spherical", while 2.5 or 7 leaves the type as
    // it is; testing the range first also keeps the cast to int within bounds.
    if (kind >= 0 && kind <= 3 && kind == float(int(kind))) {
        type_->setCurrentIndex(int(kind));
    }
    // Column 9 is -1 for a three-node definition; NumberChanged() takes 0 there as no system
    // defined.
    threeNode_->setChecked(st.CoordSysTable(n, 9) == -1.0f);
}

void FrmCoord::FillList()
{
    // clear() empties the edit text too, so it is saved here and put back at the end. Without the
    // blocker NumberChanged() would run on the emptied box and could overwrite the fields.
    const QString text = number_->currentText();
    const QSignalBlocker block(number_);
    number_->clear();
    for (const std::string& e : input::CsysListEntries(s_.store)) {
        number_->addItem(ui::FromWindows1252(e));
    }
    number_->setEditText(text);
}

void FrmCoord::NumberChanged()
{
    const std::int16_t n = input::ListedSystemNumber(BoxText(number_));
    // Start state for every number; the branches below change it. SetCDef() enables "Active" for a
    // stored system, and the last branch does so for 0 to 2.
    active_->setEnabled(false);
    create_->setEnabled(s_.TaskMode == shell::kTaskModelDefinition);
    // A number that names no system defined keeps (or gives back) what the
    // user typed, as the template of a new one.
    if (n > model::kMaxCoordSys || n < 0) {
        typed_.Show(number_, [] { return false; });
        return;
    }
    if (n >= 3) {
        type_->setEnabled(s_.TaskMode == shell::kTaskModelDefinition);
        typed_.Show(number_, [this, n] {
            // The test for n < 6 comes first, so the table is not read for 3 to 5. Returning false
            // says there is nothing stored to show.
            if (n < 6 || s_.store.CoordSysTable(n, 9) == 0.0f) {
                return false;
            }
            SetCDef();
            return true;
        });
        return;
    }
    typed_.Show(number_, [this, n] {
        // For 0 to 2 the number is the type itself: 1 selects "1 Cylindrical". Translation and
        // rotation become 0, while Par1 and Par2 keep their texts.
        type_->setCurrentIndex(n);
        for (int i = 0; i < 6; ++i) {
            Put(value_[std::size_t(i)], "0");
        }
        return true;
    });
    type_->setEnabled(false);
    active_->setEnabled(true);
    create_->setEnabled(false);
}

void FrmCoord::Create()
{
    input::CsysFields f;
    f.number = BoxText(number_);
    f.type = BoxText(type_);
    for (int i = 0; i < 8; ++i) {
        // Narrowed to float, the precision in which the table's values are read back.
        f.values[std::size_t(i)] = float(value_[std::size_t(i)]->Number());
    }
    f.threeNode = threeNode_->isChecked();
    const input::CreateResult r = input::CreateCoordSystem(s_, f);
    // With any other result the dialog stays untouched, so the user can correct the input and try
    // again.
    if (r != input::CreateResult::Created && r != input::CreateResult::Redefined) {
        return;
    }
    // Set by hand, because the blocked signals below keep NumberChanged() from doing it.
    active_->setEnabled(true);
    const QString n = QString::number(input::ListedSystemNumber(f.number));
    {
        // Reduces the box to the bare number, so "7  Conical" becomes "7", without reloading the
        // fields. This precedes FillList(), which keeps whatever text it finds.
        const QSignalBlocker block(number_);
        number_->clear();
        number_->setEditText(n);
    }
    FillList();
}

void FrmCoord::Activate()
{
    const std::int16_t n = input::ListedSystemNumber(BoxText(number_));
    input::ActivateCoordSystem(s_, n);
    // After the activation, since the title reads the active system from the store.
    SetCaption();
    // The callback is optional; calling an empty std::function would throw.
    if (activated_) {
        activated_(n);
    }
}

void FrmCoord::Delete()
{
    const std::int16_t n = input::ListedSystemNumber(BoxText(number_));
    if (!input::DeleteCoordSystem(s_, n)) {
        return;
    }
    // Signals are on here, so NumberChanged() shows system 0 in place of the deleted one. The
    // title is set again in case the active system changed, and the list is rebuilt last around
    // the new "0".
    number_->setEditText(QStringLiteral("0"));
    SetCaption();
    FillList();
}

}  // namespace inputforms
