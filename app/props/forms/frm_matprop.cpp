#include "app/props/forms/frm_matprop.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/model/language/numeric_fields.h"
#include "app/props/forms/code_panel.h"
#include "app/props/forms/form_support.h"
#include "app/props/forms/frm_matlib.h"
#include "app/props/forms/prop_dialogs.h"
#include "app/session/session.h"
#include "ui/cp1252.h"

namespace propsforms {

namespace {

constexpr const char* kMatCaption = "Material Properties";
// Control indexes of the seven values: E, nu, G, alpha, density, yield, ultimate.
constexpr int kValueControl[7] = {0, 1, 2, 3, 4, 5, 15};

}  // namespace

FrmMATPROP::FrmMATPROP(shell::Session& s, QWidget* mainWindow)
    : ui::KitDialog(mainWindow), s_(s), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmMATPROP"));
    setWindowTitle(QString::fromLatin1(kMatCaption));
    model::ModelStore& st = s.store;
    panel_ = new CodePanel(this, st.MatCount, st.MaxProps, s.prompter, "txtCODE(0)", "txtCODE(1)");
    panel_->Show = [this](std::int16_t c) { INSERT(c); };
    panel_->modelModified = &st.ModelModified;

    name_ = new ui::NumberBox(ui::BoxKind::Text, this);
    name_->setObjectName(QStringLiteral("txtPROP(6)"));
    name_->setMaxLength(8);
    name_->setText(QStringLiteral("MATNAMES"));
    for (int i = 0; i < 7; ++i) {
        values_[i] = RealBox(this, QStringLiteral("txtPROP(%1)").arg(kValueControl[i]),
                             props::KeyFilterBelowColon, props::DisplayRuleA);
    }
    connect(values_[props::kNu], &ui::NumberBox::Changed, this, [this] {
        // The ratio the G shown goes with, typed again, gives that G back: a
        // user's own G is replaced only by a new ratio.
        if (values_[props::kNu]->Value() == keptNu_) {
            values_[props::kG]->setText(keptG_);
            return;
        }
        props::MatBoxes b = Boxes();
        props::DeriveShear(b);
        Put(values_[props::kG], b.values[props::kG]);
    });
    connect(values_[props::kG], &ui::NumberBox::Changed, this, [this] { KeepShear(); });
    const char* pipeDefaults[] = {"", "1.0", "0.4", ""};
    for (int i = 0; i < 4; ++i) {
        pipe_[i] = RealBox(this, QStringLiteral("txtPROP(%1)").arg(7 + i), props::KeyFilterBelowColon,
                           props::DisplayRuleA);
        pipe_[i]->setText(QString::fromLatin1(pipeDefaults[i]));
        point_[i] = RealBox(this, QStringLiteral("txtPROP(%1)").arg(11 + i), props::KeyFilterBelowColon,
                            props::DisplayRuleA);
    }

    auto* top = new QVBoxLayout(this);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(Caption(this, "Code"));
    codeRow->addWidget(panel_->code);
    codeRow->addWidget(panel_->upDown);
    codeRow->addWidget(panel_->next);
    codeRow->addWidget(Caption(this, "Name", name_));
    codeRow->addWidget(name_);
    codeRow->addStretch();
    top->addLayout(codeRow);
    auto* grid = new QGridLayout;
    const char* captions[] = {"Elast Mod (E)", "PoissRatio",   "RigidMod(G)", "Exp Coeff",
                              "Density",       "Yield Stress", "Ult Stress"};
    for (int i = 0; i < 7; ++i) {
        grid->addWidget(Caption(this, captions[i], values_[i]), 0, i);
        grid->addWidget(values_[i], 1, i);
    }
    top->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    auto* enter = Button(this, "Enter/Add to Table", "Command2");
    auto* add = Button(this, "Add to Library", "Command3(0)");
    auto* get = Button(this, "Get Library", "Command3(1)");
    auto* close = Button(this, "&Close", "Command1");
    extn_ = new QCheckBox(QStringLiteral("Extn"), this);
    extn_->setObjectName(QStringLiteral("Check1"));
    extn_->setAccessibleName(extn_->text());
    buttons->addWidget(enter);
    buttons->addWidget(add);
    buttons->addWidget(get);
    buttons->addWidget(extn_);
    buttons->addStretch();
    buttons->addWidget(Caption(this, "Max No of Material Codes", panel_->count));
    buttons->addWidget(panel_->count);
    buttons->addWidget(close);
    top->addLayout(buttons);

    panelRow_ = new QWidget(this);
    auto* pipes = new QGridLayout(panelRow_);
    pipes->setContentsMargins(0, 0, 0, 0);
    const char* pipeCaptions[] = {"Cold All Stress", "Pipe Quality Factor", "Pressure Coefficient",
                                  "Ultimate Stress"};
    const int pipeColumn[] = {0, 2, 3, 1};  // cold allowable, ultimate, quality, pressure
    for (int i = 0; i < 4; ++i) {
        pipes->addWidget(Caption(panelRow_, pipeCaptions[i], pipe_[i]), 0, pipeColumn[i]);
        pipes->addWidget(pipe_[i], 1, pipeColumn[i]);
        pipe_[i]->setParent(panelRow_);
    }
    pointLabel_ = new QLabel(QStringLiteral("1"), panelRow_);
    pointLabel_->setObjectName(QStringLiteral("labPt"));
    pointUpDown_ = new ui::UpDown(panelRow_);
    pointUpDown_->setObjectName(QStringLiteral("UpDown1"));
    pointUpDown_->SetRange(1, props::kTempPoints);
    pointUpDown_->SetValue(1);
    auto* ptRow = new QHBoxLayout;
    ptRow->addWidget(Caption(panelRow_, "Pt"));
    ptRow->addWidget(pointLabel_);
    ptRow->addWidget(pointUpDown_);
    pipes->addLayout(ptRow, 2, 0);
    const char* pointCaptions[] = {"Temp", "ExpCoeff", "Elast Mod", "Allow Stress"};
    for (int i = 0; i < 4; ++i) {
        pipes->addWidget(Caption(panelRow_, pointCaptions[i], point_[i]), 2, 1 + i);
        pipes->addWidget(point_[i], 3, 1 + i);
        point_[i]->setParent(panelRow_);
    }
    auto* tdata = Button(panelRow_, "Enter T-Data", "Command4");
    auto* remove = Button(panelRow_, "Remove Ext Properties", "Command6");
    pipes->addWidget(tdata, 3, 5);
    pipes->addWidget(remove, 1, 5);
    panelRow_->hide();
    top->addWidget(panelRow_);

    Connect(enter, [this] { EnterAdd(); });
    Connect(add, [this] { AddMaterialToLibrary(s_, *this); });
    Connect(get, [this] { ShowMaterialLibrary(s_, *this, mainWindow_); });
    Connect(close, [this] {
        RaiseMainWindow(mainWindow_);
        done(QDialog::Accepted);
    });
    Connect(tdata, [this] { EnterPoint(); });
    Connect(remove, [this] { RemoveExtension(); });
    connect(pointUpDown_, &ui::UpDown::ValueChanged, this, &FrmMATPROP::ShowPoint);
    connect(extn_, &QCheckBox::toggled, this, &FrmMATPROP::Extension);

    // The extension switch first, so that the entry shown for the code is
    // the whole of what the window shows before anything is typed.
    if (st.PipeTablesPresent == 1) {
        extn_->setChecked(true);
        setWindowTitle(QString::fromLatin1(kMatCaption) +
                       QStringLiteral("        Extended Properties Active"));
    }
    panel_->Open(s.DialogResult);
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

bool FrmMATPROP::ExtensionOpen() const
{
    return extn_->isChecked();
}

props::MatBoxes FrmMATPROP::Boxes() const
{
    props::MatBoxes b;
    b.name = Text(name_);
    for (int i = 0; i < 7; ++i) {
        b.values[i] = Text(values_[i]);
    }
    for (int i = 0; i < 4; ++i) {
        b.pipe[i] = Text(pipe_[i]);
        b.point[i] = Text(point_[i]);
    }
    b.pointNo = pointUpDown_->Value();
    return b;
}

void FrmMATPROP::SetBoxes(const props::MatBoxes& b)
{
    Put(name_, b.name);
    for (int i = 0; i < 7; ++i) {
        Put(values_[i], b.values[i]);
    }
    for (int i = 0; i < 4; ++i) {
        Put(pipe_[i], b.pipe[i]);
        Put(point_[i], b.point[i]);
    }
    pointUpDown_->SetValue(b.pointNo);
    pointLabel_->setText(QString::number(b.pointNo));
    KeepShear();
}

void FrmMATPROP::KeepShear()
{
    keptNu_ = values_[props::kNu]->Value();
    keptG_ = values_[props::kG]->text();
}

void FrmMATPROP::INSERT(std::int16_t code)
{
    if (code < 0 || code > s_.store.MaxProps) {
        return;
    }
    props::MatBoxes b = Boxes();
    props::InsertMat(s_.store, code, b);
    SetBoxes(b);
}

void FrmMATPROP::ShowPoint(int k)
{
    props::MatBoxes b = Boxes();
    props::ShowPoint(s_.store, k, b);
    for (int i = 0; i < 4; ++i) {
        Put(point_[i], b.point[i]);
    }
    pointLabel_->setText(QString::number(k));
}

void FrmMATPROP::EnterPoint()
{
    props::MatBoxes b = Boxes();
    props::EnterPoint(s_.store, b);
    if (b.pointNo != pointUpDown_->Value()) {
        pointUpDown_->SetValue(b.pointNo);
    }
}

void FrmMATPROP::EnterAdd()
{
    ui::Beep();
    const std::optional<std::int16_t> c = panel_->EntryCode();
    if (!c) {
        return;
    }
    if (const std::string refusal = props::MatRefusal(Boxes()); !refusal.empty()) {
        s_.prompter.Message(refusal);
        return;
    }
    props::StoreMat(s_.store, *c, Boxes());
    panel_->Stored(*c);
    focusNextChild();
}

void FrmMATPROP::Extension(bool on)
{
    if (!on) {
        panelRow_->hide();
        adjustSize();
        return;
    }
    panelRow_->show();
    if (s_.store.PipeTablesPresent == 0) {
        s_.store.AllocPipeTables(0);
        s_.store.ModelModified = 1;
    }
    const auto c = props::CodeOf(Text(panel_->code));
    if (c && *c >= 0 && *c <= s_.store.MaxProps) {
        INSERT(*c);
    }
    adjustSize();
}

void FrmMATPROP::RemoveExtension()
{
    if (!RemoveExtendedTables(s_)) {
        return;
    }
    done(QDialog::Accepted);
}

void ShowMatProp(shell::Session& s, QWidget* mainWindow, std::int16_t code)
{
    s.DialogResult = code;
    FrmMATPROP dialog(s, mainWindow);
    dialog.exec();
}

}  // namespace propsforms
