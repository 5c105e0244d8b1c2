/*
 * Edits and lists the loads stored under geometric property codes. In FrmPROPLOADS, shown_ holds
 * the loads last read, including the kind the fields do not show, and text snapshots tell values
 * the user typed from values the program put there. The arrows and Store move through StepTo,
 * which makes CodeChanged load the new code outright, while a typed code first checks what may be
 * overwritten. FrmPRPLDSList shows a page of codes at its scroll position, deletes by storing
 * empty loads, and opens FrmPROPLOADS for an edit before it fills itself again.
 */
#include "app/loads/forms/frm_proploads.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/loads/forms/load_form_parts.h"
#include "app/loads/property_load_lines.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "common/errors.h"
#include "common/prompter.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace loadsforms {

namespace {

constexpr const char* kCaption = "Loading by Geometric Property Code (Beams & Pipes)";

// The code typed in a code field as a 16-bit whole number; 0 when the text
// is empty, not a number or too large.
int TypedCode(const ui::NumberBox* box)
{
    try {
        return common::CInt(box->Number());
    } catch (const common::OverflowError&) {
        return 0;
    }
}

QLabel* Notice(QWidget* parent)
{
    auto* l = new QLabel(QString::fromLatin1(loads::kNoPropertyCodes), parent);
    l->setObjectName(QStringLiteral("lblNoCodes"));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QFont PropListFont()
{
    QFont f(QStringLiteral("Liberation Mono"), 9);
    // The header label and the list rows line up by character position, so where the named font is
    // absent another fixed-width one must stand in.
    f.setStyleHint(QFont::Monospace);
    return f;
}

}  // namespace

// ---------------------------------------------------------------------------
// FrmPROPLOADS

FrmPROPLOADS::FrmPROPLOADS(loads::LoadContext ctx, std::int16_t code, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kLoadToolFlags), ctx_(ctx)
{
    setWindowTitle(QString::fromLatin1(kCaption));
    setObjectName(QStringLiteral("frmPROPLOADS"));
    const int codes = loads::PropCodeSlots(ctx_.store);

    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    lblNoCodes = Notice(this);
    lblNoCodes->setVisible(codes == 0);
    top->addWidget(lblNoCodes);

    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("Geometric Property Code"), this));
    txtCODE = new ui::NumberBox(ui::BoxKind::Whole, this);
    txtCODE->setObjectName(QStringLiteral("txtCODE(0)"));
    txtCODE->setAccessibleName(QStringLiteral("Geometric Property Code"));
    txtCODE->setFixedWidth(60);
    txtCODE->SetKeyFilter(model::KeyFilterInteger);
    txtCODE->SetLeaveCheck([this](std::string& t) { CodeLeaveCheck(t); });
    codeRow->addWidget(txtCODE);
    UpDown2 = new ui::UpDown(this);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    // Keeps the upper limit from falling below the lower one when the store has no codes.
    UpDown2->SetRange(1, std::max(codes, 1));
    codeRow->addWidget(UpDown2);
    codeRow->addSpacing(24);
    // Index 0 is the projected kind and index 1 the plain one; the tests on optCOORD elsewhere
    // rely on this order.
    optCOORD[1] = new QRadioButton(QStringLiteral("UDL"), this);
    optCOORD[0] = new QRadioButton(QStringLiteral("Projected UDL"), this);
    optCOORD[1]->setObjectName(QStringLiteral("optCOORD(1)"));
    optCOORD[0]->setObjectName(QStringLiteral("optCOORD(0)"));
    for (QRadioButton* b : optCOORD) {
        b->setAccessibleName(b->text());
    }
    // Checked before toggled is connected, so KindSwitched does not run on a half-built window.
    optCOORD[1]->setChecked(true);
    codeRow->addWidget(optCOORD[1]);
    codeRow->addWidget(optCOORD[0]);
    codeRow->addStretch(1);
    top->addLayout(codeRow);

    auto* grid = new QGridLayout;
    auto* global = new QLabel(QStringLiteral("Global"), this);
    global->setAlignment(Qt::AlignCenter);
    grid->addWidget(global, 0, 0, 1, 3);
    const char* heads[] = {"X - UDL", "Y - UDL", "Z - UD", "Temperature", "Press Pi", "Press Po"};
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(heads[i]), this), 1, i);
        auto* box = new ui::NumberBox(ui::BoxKind::Real, this);
        box->setObjectName(QStringLiteral("txtPROP(%1)").arg(i));
        box->setAccessibleName(QString::fromLatin1(heads[i]));
        box->setFixedWidth(90);
        box->setAlignment(Qt::AlignRight);
        box->SetKeyFilter(loads::KeyFilterPropValue);
        box->SetLeaveCheck(loads::PropValueLeaveCheck);
        grid->addWidget(box, 2, i);
        txtPROP[std::size_t(i)] = box;
    }
    top->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    Command2[0] = PlainButton("Enter/Add to Table", this);
    Command2[1] = PlainButton("Delete Loads", this);
    Command1 = PlainButton("&Close", this);
    buttons->addWidget(Command2[0]);
    buttons->addWidget(Command2[1]);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    top->addLayout(buttons);

    connect(txtCODE, &ui::NumberBox::Changed, this, [this] { CodeChanged(); });
    // One button is enough to watch: the two exclude each other, so this one toggles at every
    // switch and KindSwitched runs once for it.
    connect(optCOORD[0], &QRadioButton::toggled, this, [this] { KindSwitched(); });
    connect(UpDown2, &ui::UpDown::Up, this, [this] { Step(1); });
    connect(UpDown2, &ui::UpDown::Down, this, [this] { Step(-1); });
    Connect(Command2[0], [this] { Store(false); });
    Connect(Command2[1], [this] { Store(true); });
    Connect(Command1, [this, mainWindow] {
        BringForward(mainWindow);
        accept();
    });

    if (codes == 0) {
        // Nothing can be stored without a code: only Close stays.
        for (QWidget* w : std::initializer_list<QWidget*>{txtCODE, UpDown2, optCOORD[0], optCOORD[1],
                                                          Command2[0], Command2[1]}) {
            w->setEnabled(false);
        }
        for (ui::NumberBox* box : txtPROP) {
            box->setEnabled(false);
        }
    } else {
        txtCODE->setText(QString::number(code));
        // A starting code outside the store's range stays in the code field, but no loads are read
        // for it.
        if (loads::IsPropCode(ctx_.store, code)) {
            INSERT(code);
        }
        // Marks the starting values as the program's own, so a code typed next that holds no loads
        // may replace them with zeros.
        stepShown_ = Boxes();
    }
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

void FrmPROPLOADS::INSERT(int code)
{
    // shown_ and shownCode_ change together: Store relies on the pair to know whose unseen kind it
    // holds.
    shown_ = loads::ReadPropLoads(ctx_.store, code);
    shownCode_ = code;
    for (std::size_t i = 0; i < txtPROP.size(); ++i) {
        std::string text = common::ExactPlainFormSingle(shown_.Values[i]);
        // Passed through the same check as a typed value, so that shown and typed values take the
        // same form.
        loads::PropValueLeaveCheck(text);
        txtPROP[i]->setText(ui::FromWindows1252(text));
    }
    // shown_ names the kind already: the switch's change swaps nothing.
    optCOORD[shown_.Projected ? 0 : 1]->setChecked(true);
}

// Writes only the three UDL fields, the ones that depend on the kind; temperature and the two
// pressures stay as they are.
void FrmPROPLOADS::ShowUDL()
{
    for (std::size_t i = 0; i < 3; ++i) {
        std::string text = common::ExactPlainFormSingle(shown_.Values[i]);
        loads::PropValueLeaveCheck(text);
        txtPROP[i]->setText(ui::FromWindows1252(text));
    }
}

void FrmPROPLOADS::KindSwitched()
{
    const bool projected = optCOORD[0]->isChecked();
    // shown_ already describes the checked kind, so reading the fields back or swapping again
    // would mix the two kinds.
    if (projected == shown_.Projected) {
        return;
    }
    // The values in the fields belong to the kind the switch leaves.
    for (std::size_t i = 0; i < 3; ++i) {
        shown_.Values[i] = loads::PropFieldValue(txtPROP[i]->Bytes());
    }
    const loads::PropLoads before = shown_;
    shown_ = loads::SwitchPropKind(shown_, projected);
    // Equal numbers under both kinds leave the texts exactly as typed instead of writing them
    // anew.
    if (shown_.Values != before.Values) {
        ShowUDL();
    }
}

void FrmPROPLOADS::CodeChanged()
{
    const int code = TypedCode(txtCODE);
    // Set only by StepTo, around its change of the code text.
    if (stepping_) {
        // The arrows and Enter move to a code: its loads, zeros included.
        showing_ = false;
        if (loads::IsPropCode(ctx_.store, code)) {
            INSERT(code);
        }
        return;
    }
    // A code typed that holds loads shows them; one that holds none keeps
    // (or gives back) the values as typed. The loads of a code the program
    // showed were not typed: a code holding none shows its zeros over them.
    const QStringList before = Boxes();
    // The boxes were read before Show, which may rewrite them. untouched means they still stand as
    // the last typed code showed them, with no edit since.
    const bool wasShowing = showing_, untouched = before == typedShown_;
    showing_ = false;
    typed_.Show(txtCODE, [this, code] {
        // The result tells Show whether this code supplied the values or the typed ones are to
        // stand.
        showing_ = loads::PropCodeHoldsLoads(ctx_.store, code);
        if (showing_) {
            INSERT(code);
        }
        return showing_;
    });
    if (showing_) {
        typedShown_ = Boxes();
        // keptStep_ remembers whether the program's own values lay under the loads now shown.
        // Going from one shown code straight to another keeps the answer, because before then
        // holds only the first code's loads.
        if (!wasShowing || !untouched) {
            keptStep_ = before == stepShown_;
        }
        return;
    }
    // Say a step showed code 3 and 2 is typed, which holds loads: keptStep_ becomes true. Typing
    // on to 25, which also holds loads, leaves it true; at 250, which holds none, the zeros are
    // shown. Had a value been typed by hand before the 2, keptStep_ would be false and that value
    // would be kept.
    const bool programs = wasShowing && untouched ? keptStep_ : before == stepShown_;
    // A code field that is empty or only partly typed may give no valid code; the boxes then wait
    // for the next change.
    if (programs && loads::IsPropCode(ctx_.store, code)) {
        INSERT(code);
        stepShown_ = Boxes();
    }
}

QStringList FrmPROPLOADS::Boxes() const
{
    QStringList texts;
    for (const ui::NumberBox* box : txtPROP) {
        texts << box->QLineEdit::text();
    }
    // The kind counts as a seventh text, so switching it alone already makes the boxes differ from
    // a snapshot.
    texts << (optCOORD[0]->isChecked() ? QStringLiteral("P") : QString());
    return texts;
}

void FrmPROPLOADS::StepTo(int code)
{
    // The flag must be up while the text is set, because the Changed signal runs CodeChanged
    // inside that call.
    stepping_ = true;
    txtCODE->SetProgramText(QString::number(code));
    stepping_ = false;
    // Taken after the change, when the boxes hold the new code's loads.
    stepShown_ = Boxes();
}

void FrmPROPLOADS::CodeLeaveCheck(std::string& text)
{
    // A blank box, like a text that is no whole number, holds no code.
    const double typed = ui::ReadBoxText(ui::BoxKind::Whole, text).value_or(0);
    // With 10 codes, 0 and 11 are both refused. The text is replaced through the reference, so the
    // field ends up with 0.
    if (typed < 1 || typed > loads::PropCodeSlots(ctx_.store)) {
        ctx_.prompter.Message(loads::kCodeOutOfRange);
        text = "0";
        // A button pressed while leaving the field acts on the refused code
        // now: it says nothing more of it.
        refusedOnLeave_ = true;
        QTimer::singleShot(0, this, [this] { refusedOnLeave_ = false; });
    }
}

void FrmPROPLOADS::Step(int by)
{
    const int codes = loads::PropCodeSlots(ctx_.store);
    const int code = TypedCode(txtCODE);
    int next = code;
    // Brings a code outside the range back in. With 10 codes, up from -3 gives 1 and down from 50
    // gives 10, while up from 10 and down from 1 do nothing.
    if (by > 0 && code < codes) {
        next = std::max(code + 1, 1);
    } else if (by < 0 && code > 1) {
        next = std::min(code - 1, codes);
    }
    if (next != code && next >= 1) {
        StepTo(next);
    }
}

void FrmPROPLOADS::Store(bool clear)
{
    const int code = TypedCode(txtCODE);
    // Checked before the beep and before the clearing, so a refused code alters neither the fields
    // nor the store.
    if (!loads::IsPropCode(ctx_.store, code)) {
        if (!refusedOnLeave_) {
            ctx_.prompter.Message(loads::kCodeOutOfRange);
        }
        return;
    }
    ui::Beep();
    if (clear) {
        // Every load of the code goes, of both kinds.
        shown_ = loads::PropLoads{};
        // Makes the test further down take the empty shown_.Other; otherwise the other kind's
        // stored loads would be read back and survive the delete.
        shownCode_ = code;
        for (ui::NumberBox* box : txtPROP) {
            box->setText(QStringLiteral("0"));
        }
        optCOORD[1]->setChecked(true);
    }
    // Filled from the fields as they stand; only Other comes from elsewhere. If code 4 was shown
    // and 7 is then typed with the values kept, shownCode_ is still 4, so the other kind is read
    // from the store for 7 and code 4's is not carried over.
    loads::PropLoads p;
    for (std::size_t i = 0; i < txtPROP.size(); ++i) {
        p.Values[i] = loads::PropFieldValue(txtPROP[i]->Bytes());
    }
    p.Projected = optCOORD[0]->isChecked();
    // The kind the fields do not show is stored as it stands.
    p.Other = shownCode_ == code && shown_.Projected == p.Projected
                  ? shown_.Other
                  : loads::ReadPropLoads(ctx_.store, code, p.Projected).Other;
    // Must come before StepTo, which replaces the fields and shown_ with the next code's loads.
    loads::StorePropLoads(ctx_.store, code, p);
    // The next code's stored loads show through the code field's change.
    StepTo(loads::NextPropCode(code, loads::PropCodeSlots(ctx_.store)));
    focusNextChild();
}

// ---------------------------------------------------------------------------
// FrmPRPLDSList

FrmPRPLDSList::FrmPRPLDSList(loads::LoadContext ctx, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kLoadToolFlags), ctx_(ctx), mainWindow_(mainWindow)
{
    setWindowTitle(QString::fromLatin1(kCaption));
    setObjectName(QStringLiteral("frmPRPLDSList"));
    const bool noCodes = loads::PropCodeSlots(ctx_.store) == 0;

    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    lblNoCodes = Notice(this);
    lblNoCodes->setVisible(noCodes);
    top->addWidget(lblNoCodes);
    Label1 = new QLabel(ui::FromWindows1252(loads::PropListHeader()), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(PropListFont());
    Label1->setIndent(4);
    top->addWidget(Label1);

    auto* listRow = new QHBoxLayout;
    lstVLIST = new QListWidget(this);
    lstVLIST->setObjectName(QStringLiteral("lstVLIST"));
    lstVLIST->setFont(PropListFont());
    // The list holds just the page on view, so its own bars stay off and VScroll1 moves through
    // the codes instead.
    lstVLIST->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstVLIST->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics fm(PropListFont());
    // Room for 80 characters and 8 rows in the list's font, with a few pixels for the frame.
    lstVLIST->setFixedSize(fm.horizontalAdvance(QString(80, QLatin1Char('0'))) + 12, fm.height() * 8 + 16);
    listRow->addWidget(lstVLIST);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setFixedHeight(lstVLIST->height());
    listRow->addWidget(VScroll1);
    top->addLayout(listRow);

    auto* buttons = new QHBoxLayout;
    Command1[0] = PlainButton("&Close", this);
    Command1[1] = PlainButton("Delete", this);
    Command1[2] = PlainButton("Edit", this);
    buttons->addWidget(Command1[1]);
    buttons->addWidget(Command1[2]);
    buttons->addStretch(1);
    buttons->addWidget(Command1[0]);
    top->addLayout(buttons);

    Connect(Command1[0], [this] {
        BringForward(mainWindow_);
        accept();
    });
    Connect(Command1[1], [this] {
        const int code = SelectedCode();
        if (code != 0) {
            // Empty loads take the place of the stored ones; the code itself stays, and so does
            // the scroll position.
            loads::StorePropLoads(ctx_.store, code, loads::PropLoads{});
            Fill_List();
        }
    });
    Connect(Command1[2], [this] {
        const int code = SelectedCode();
        if (code == 0) {
            return;
        }
        {
            // Lives in a block of its own, so the entry dialog is gone before the list is filled
            // again.
            FrmPROPLOADS entry(ctx_, std::int16_t(code), mainWindow_);
            entry.exec();
        }
        lstVLIST->clear();
        SetScrollRange();
        Fill_List();
    });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { Fill_List(); });

    if (noCodes) {
        for (QWidget* w : std::initializer_list<QWidget*>{VScroll1, Command1[1], Command1[2]}) {
            w->setEnabled(false);
        }
    }
    // The range and page step must be set before the first fill, which reads both the value and
    // the step from the scroll bar.
    SetScrollRange();
    Fill_List();
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

void FrmPRPLDSList::SetScrollRange()
{
    const loads::PropListScroll r = loads::PropListScrollRange(loads::PropCodeSlots(ctx_.store));
    // A new range can move the value and fire valueChanged, which would fill the list before the
    // page step is set. With the signal held back, the caller has to call Fill_List itself.
    const QSignalBlocker block(VScroll1);
    VScroll1->setRange(r.Minimum, r.Maximum);
    VScroll1->setPageStep(r.Page);
}

void FrmPRPLDSList::Fill_List()
{
    // The scroll value is the code on the first row, which SelectedCode counts on to turn a row
    // into a code.
    const int first = VScroll1->value();
    const auto lines = loads::PropLoadPage(ctx_.store, first, VScroll1->pageStep());
    lstVLIST->clear();
    for (const std::string& line : lines) {
        lstVLIST->addItem(ui::FromWindows1252(line));
    }
}

int FrmPRPLDSList::SelectedCode() const
{
    const int row = lstVLIST->currentRow();
    // A list can have a current row that is not selected, so both are tested before Delete or Edit
    // may act on it.
    if (row < 0 || !lstVLIST->item(row)->isSelected()) {
        return 0;
    }
    // Rows follow the codes one by one: at scroll value 9 the third row, row 2, is code 11.
    const int code = VScroll1->value() + row;
    // A result that is no code of the store becomes 0, which Delete and Edit take as nothing
    // selected.
    return loads::IsPropCode(ctx_.store, code) ? code : 0;
}

}  // namespace loadsforms
