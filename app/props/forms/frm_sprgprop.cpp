/*
 * Edits the couple property table one code at a time, and lets an entry be read and rewritten as a
 * gap element. The code panel settles which code is worked on, INSERT fills the boxes from the
 * store, and EnterAdd takes their texts back to it. The gap dialog opens over the constants dialog
 * and writes to the same table, so the boxes beneath are refilled when it ends. The code passes
 * from opener to dialog in the session's DialogResult, which has to be set before either dialog is
 * constructed.
 */
#include "app/props/forms/frm_sprgprop.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/model/language/numeric_fields.h"
#include "app/props/forms/code_panel.h"
#include "app/props/forms/form_support.h"
#include "app/props/forms/prop_dialogs.h"
#include "app/session/session.h"

namespace propsforms {

// The panel's Show callback leads to INSERT, which writes to the k_, ctype_ and co_ boxes. They
// are therefore created before the panel is opened on the session's code at the end.
FrmSPRGPROP::FrmSPRGPROP(shell::Session& s, QWidget* mainWindow)
    : ui::KitDialog(mainWindow), s_(s), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmSPRGPROP"));
    setWindowTitle(QStringLiteral("Couple Element Constants"));
    model::ModelStore& st = s.store;
    panel_ = new CodePanel(this, st.CouplePropCount, st.MaxProps, s.prompter, "txtCODE(0)", "txtCODE(1)");
    panel_->Show = [this](std::int16_t c) { INSERT(c); };
    panel_->modelModified = &st.ModelModified;
    for (int j = 0; j < 6; ++j) {
        k_[j] = RealBox(this, QStringLiteral("txtPROP(%1)").arg(j), props::KeyFilterBelowColon,
                        props::MagnitudeRule);
        // Wide enough for a constant in its exponent form, frame and margins included.
        k_[j]->setMinimumWidth(k_[j]->fontMetrics().horizontalAdvance(QStringLiteral("0.000E-00")) + 8);
    }
    ctype_ = WholeBox(this, QStringLiteral("txtCODE(2)"));
    co_ = WholeBox(this, QStringLiteral("txtCODE(3)"));

    auto* top = new QVBoxLayout(this);
    top->addLayout(panel_->Row(this, Caption(this, "Max No of Codes", panel_->count)));
    auto* grid = new QGridLayout;
    const char* captions[] = {"K1(x)", "K2(y)", "K3(z)", "K4(x)", "K5(y)", "K6(z)"};
    for (int j = 0; j < 6; ++j) {
        grid->addWidget(Caption(this, captions[j], k_[j]), 0, j);
        grid->addWidget(k_[j], 1, j);
    }
    grid->addWidget(Caption(this, "CType", ctype_), 0, 6);
    grid->addWidget(ctype_, 1, 6);
    grid->addWidget(Caption(this, "CO", co_), 0, 7);
    grid->addWidget(co_, 1, 7);
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* enter = Button(this, "Enter/Add to Table", "Command2");
    auto* gap = Button(this, "Gap Definition", "Command3");
    auto* close = Button(this, "&Close", "Command1(0)");
    buttons->addWidget(enter);
    buttons->addWidget(gap);
    buttons->addStretch();
    buttons->addWidget(close);
    top->addLayout(buttons);

    Connect(enter, [this] { EnterAdd(); });
    Connect(gap, [this] { GapDefinition(); });
    // Closing stores nothing: constants typed but not entered are dropped.
    Connect(close, [this] {
        RaiseMainWindow(mainWindow_);
        done(QDialog::Accepted);
    });

    panel_->Open(s.DialogResult);
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

// A code outside 0 to MaxProps leaves the boxes as they were: with MaxProps at 100, codes 0 and
// 100 are shown while -1 and 101 are ignored.
void FrmSPRGPROP::INSERT(std::int16_t code)
{
    if (code < 0 || code > s_.store.MaxProps) {
        return;
    }
    props::CoupleBoxes b;
    props::InsertCouple(s_.store, code, b);
    for (int j = 0; j < 6; ++j) {
        Put(k_[j], b.k[j]);
    }
    Put(ctype_, b.ctype);
    Put(co_, b.co);
}

// The panel gives the code, the box texts are gathered, and StoreCouple takes or refuses them. A
// refusal leaves the typed texts in place for correction, and the panel is told of the code only
// after a successful store.
void FrmSPRGPROP::EnterAdd()
{
    ui::Beep();
    const std::optional<std::int16_t> c = panel_->EntryCode();
    if (!c) {
        return;
    }
    props::CoupleBoxes b;
    for (int j = 0; j < 6; ++j) {
        b.k[j] = Text(k_[j]);
    }
    b.ctype = Text(ctype_);
    b.co = Text(co_);
    if (!props::StoreCouple(s_.store, *c, b, s_.prompter)) {
        return;
    }
    panel_->Stored(*c);
    focusNextChild();
}

void FrmSPRGPROP::GapDefinition()
{
    const std::optional<std::int16_t> c = panel_->StoreCode();
    if (!c) {
        return;
    }
    // FrmGAP copies the code from DialogResult in its constructor, so this has to come first.
    s_.DialogResult = *c;
    {
        FrmGAP gap(s_, mainWindow_);
        gap.exec();
    }
    // Runs after Cancel as well as Enter, so constants typed here but not stored give way to the
    // table's values.
    INSERT(s_.DialogResult);
}

// Keeps its own copy of the code, so a later change of DialogResult can't turn Enter to another
// entry.
FrmGAP::FrmGAP(shell::Session& s, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      s_(s),
      code_(s.DialogResult)
{
    setObjectName(QStringLiteral("frmGAP"));
    setWindowTitle(QStringLiteral("Gap El Definition"));
    auto box = [this](int i) {
        return RealBox(this, QStringLiteral("txtPROP(%1)").arg(i), model::KeyFilterReal);
    };
    normal_ = box(0);
    size_ = box(1);
    coulomb_ = box(2);
    frictionZ_ = box(3);
    sliding_ = box(4);

    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const std::pair<const char*, ui::NumberBox*> rows[] = {{"Gap Stiffness (Normal)", normal_},
                                                           {"Gap Stiffness (Sliding)", sliding_},
                                                           {"Gap Size", size_},
                                                           {"Friction (Coulomb)", coulomb_},
                                                           {"Friction (z)", frictionZ_}};
    int r = 0;
    for (auto [caption, b] : rows) {
        grid->addWidget(Caption(this, caption, b), r, 0);
        grid->addWidget(b, r, 1);
        ++r;
    }
    top->addLayout(grid);
    auto* options = new QHBoxLayout;
    // Radio buttons exclude each other within one parent. A frame for each pair keeps the gap type
    // and the initial status independent choices.
    auto* typeFrame = new QGroupBox(QStringLiteral("Gap Type"), this);
    auto* typeLayout = new QVBoxLayout(typeFrame);
    tension_ = new QRadioButton(QStringLiteral("Tension"), typeFrame);
    tension_->setObjectName(QStringLiteral("optTension"));
    compression_ = new QRadioButton(QStringLiteral("Compression"), typeFrame);
    compression_->setObjectName(QStringLiteral("optCompression"));
    typeLayout->addWidget(tension_);
    typeLayout->addWidget(compression_);
    auto* statusFrame = new QGroupBox(QStringLiteral("Initial Status"), this);
    auto* statusLayout = new QVBoxLayout(statusFrame);
    open_ = new QRadioButton(QStringLiteral("Open"), statusFrame);
    open_->setObjectName(QStringLiteral("optOpen"));
    closed_ = new QRadioButton(QStringLiteral("Closed"), statusFrame);
    closed_->setObjectName(QStringLiteral("optClosed"));
    statusLayout->addWidget(open_);
    statusLayout->addWidget(closed_);
    for (QRadioButton* b : {tension_, compression_, open_, closed_}) {
        b->setAccessibleName(b->text());
    }
    options->addWidget(typeFrame);
    options->addWidget(statusFrame);
    top->addLayout(options);
    conservative_ = new QCheckBox(QStringLiteral("Conservative  Friction"), this);
    conservative_->setObjectName(QStringLiteral("Check1"));
    // The caption holds a double space; simplified() makes it a single one in the accessible name.
    conservative_->setAccessibleName(conservative_->text().simplified());
    top->addWidget(conservative_);
    auto* buttons = new QHBoxLayout;
    auto* enter = Button(this, "Enter", "Command2");
    auto* cancel = Button(this, "&Cancel", "Command1");
    for (QPushButton* b : {enter, cancel}) {
        buttons->addWidget(b);
    }
    top->addLayout(buttons);
    Connect(enter, [this] { Enter(); });
    Connect(cancel, [this] { done(QDialog::Rejected); });

    // One button of each pair is checked from its flag, which settles the pair: tension false
    // picks Compression, and closed false picks Open.
    const props::GapBoxes g = props::OpenGap(s.store, code_);
    Put(normal_, g.normal);
    Put(size_, g.size);
    Put(coulomb_, g.coulomb);
    Put(frictionZ_, g.frictionZ);
    Put(sliding_, g.sliding);
    (g.tension ? tension_ : compression_)->setChecked(true);
    conservative_->setChecked(g.conservative);
    (g.closed ? closed_ : open_)->setChecked(true);
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

// Reads one button of each pair, the other being its opposite, and rewrites the entry the dialog
// was opened on.
void FrmGAP::Enter()
{
    props::GapBoxes g;
    g.normal = Text(normal_);
    g.size = Text(size_);
    g.coulomb = Text(coulomb_);
    g.frictionZ = Text(frictionZ_);
    g.sliding = Text(sliding_);
    g.tension = tension_->isChecked();
    g.conservative = conservative_->isChecked();
    g.closed = closed_->isChecked();
    props::StoreGap(s_.store, code_, g);
    done(QDialog::Accepted);
}

// DialogResult is set before the dialog is built because the constructor opens the panel on it. On
// return it may hold another code, since GapDefinition writes it too.
void ShowCoupleProp(shell::Session& s, QWidget* mainWindow, std::int16_t code)
{
    s.DialogResult = code;
    FrmSPRGPROP dialog(s, mainWindow);
    dialog.exec();
}

}  // namespace propsforms
