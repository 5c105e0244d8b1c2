#include "app/props/forms/frm_geomprop.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/model/language/numeric_fields.h"
#include "app/props/forms/code_panel.h"
#include "app/props/forms/form_support.h"
#include "app/props/forms/frm_graddon.h"
#include "app/props/forms/prop_dialogs.h"
#include "app/props/section_library.h"
#include "app/session/session.h"
#include "ui/cp1252.h"

namespace propsforms {

namespace {

constexpr const char* kCaption = "Geometric Properties";

}  // namespace

FrmGEOMPROP::FrmGEOMPROP(shell::Session& s, QWidget* mainWindow)
    : ui::KitDialog(mainWindow), s_(s), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmGEOMPROP"));
    setWindowTitle(QString::fromLatin1(kCaption));
    model::ModelStore& st = s.store;
    panel_ = new CodePanel(this, st.GeomCount, st.MaxProps, s.prompter, "txtCODE(0)", "txtCODE(2)");
    panel_->Show = [this](std::int16_t c) { INSERT(c); };
    panel_->modelModified = &st.ModelModified;

    kind_ = new ui::NumberBox(ui::BoxKind::Text, this);
    kind_->setObjectName(QStringLiteral("txtPROP(7)"));
    kind_->setEnabled(false);
    kind_->setMaximumWidth(50);
    desig_ = WholeBox(this, QStringLiteral("txtCODE(1)"));
    desig_->SetLeaveCheck([](std::string& t) {
        if (t.empty()) {
            t = "0";
        }
    });
    shape_ = new ui::NumberBox(ui::BoxKind::Text, this);
    shape_->setObjectName(QStringLiteral("txtGraphType"));
    shape_->setMaxLength(1);
    shape_->setMaximumWidth(30);
    shape_->SetLeaveCheck([](std::string& t) {
        if (t.empty()) {
            t = "?";
        }
    });
    for (int i = 0; i < 7; ++i) {
        prop_[i] = RealBox(this, QStringLiteral("txtPROP(%1)").arg(i), props::KeyFilterBelowColon,
                           props::DisplayRuleA);
        connect(prop_[i], &ui::NumberBox::KeyTyped, this, &FrmGEOMPROP::MakeUserDefined);
    }
    for (int i = 0; i < 10; ++i) {
        pipe_[i] = RealBox(this, QStringLiteral("txtPROPD(%1)").arg(i), props::KeyFilterBelowColon);
        connect(pipe_[i], &ui::NumberBox::KeyTyped, this, [this, i] {
            MakeUserDefined();
            // Tab from the OD box goes to the wall; from the stress points it passes over it.
            if (i != props::kWall) {
                pipe_[props::kWall]->setFocusPolicy(i == props::kOD ? Qt::StrongFocus : Qt::ClickFocus);
            }
        });
    }
    connect(pipe_[props::kOD], &ui::NumberBox::Left, this, &FrmGEOMPROP::DeriveTube);
    connect(pipe_[props::kWall], &ui::NumberBox::Left, this, &FrmGEOMPROP::DeriveTube);
    for (int i = 0; i < 7; ++i) {
        ext_[i] =
            RealBox(this, QStringLiteral("txtRealIn(%1)").arg(i), model::KeyFilterReal, props::DisplayRuleB);
    }

    // Layout: code row, section values, pipe and stress points, buttons, extension row.
    auto* top = new QVBoxLayout(this);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(Caption(this, "Code"));
    codeRow->addWidget(panel_->code);
    codeRow->addWidget(panel_->upDown);
    codeRow->addWidget(panel_->next);
    codeRow->addSpacing(10);
    codeRow->addWidget(Caption(this, "Nam", kind_));
    codeRow->addWidget(kind_);
    codeRow->addWidget(Caption(this, "Desig", desig_));
    codeRow->addWidget(desig_);
    codeRow->addWidget(Caption(this, "GT", shape_));
    codeRow->addWidget(shape_);
    codeRow->addStretch();
    top->addLayout(codeRow);

    auto* values = new QGridLayout;
    const char* captions[] = {"Area (t)", "Iz", "Iy", "Ix(J)"};
    for (int i = 0; i < 4; ++i) {
        values->addWidget(Caption(this, captions[i], prop_[i]), 0, i);
        values->addWidget(prop_[i], 1, i);
    }
    auto* shear = new QGroupBox(QStringLiteral("Shear Area"), this);
    auto* shearGrid = new QGridLayout(shear);
    shearGrid->addWidget(Caption(shear, "Y Direct", prop_[props::kShearY]), 0, 0);
    shearGrid->addWidget(prop_[props::kShearY], 0, 1);
    shearGrid->addWidget(Caption(shear, "Z Direct", prop_[props::kShearZ]), 1, 0);
    shearGrid->addWidget(prop_[props::kShearZ], 1, 1);
    values->addWidget(shear, 0, 4, 2, 1);
    values->addWidget(Caption(this, "Torsional\nStressMod", prop_[props::kTorsionStressMod]), 0, 5);
    values->addWidget(prop_[props::kTorsionStressMod], 1, 5);
    top->addLayout(values);

    auto* pipes = new QGridLayout;
    pipes->addWidget(Caption(this, "Pipe"), 0, 0);
    pipes->addWidget(Caption(this, "OD", pipe_[props::kOD]), 0, 1);
    pipes->addWidget(pipe_[props::kOD], 1, 1);
    pipes->addWidget(Caption(this, "t", pipe_[props::kWall]), 0, 2);
    pipes->addWidget(pipe_[props::kWall], 1, 2);
    pipes->addWidget(Caption(this, "Stress Pts"), 0, 3);
    pipes->addWidget(Caption(this, "Y Coord"), 1, 3);
    pipes->addWidget(Caption(this, "Z Coord"), 2, 3);
    for (int k = 0; k < 4; ++k) {
        pipes->addWidget(new QLabel(QString::number(k + 1), this), 0, 4 + k, Qt::AlignHCenter);
        // Each stress point's boxes: the row's caption and the point's number.
        pipe_[props::kPoint1Y + 2 * k]->setAccessibleName(QStringLiteral("Y Coord %1").arg(k + 1));
        pipe_[props::kPoint1Y + 2 * k + 1]->setAccessibleName(QStringLiteral("Z Coord %1").arg(k + 1));
        pipes->addWidget(pipe_[props::kPoint1Y + 2 * k], 1, 4 + k);
        pipes->addWidget(pipe_[props::kPoint1Y + 2 * k + 1], 2, 4 + k);
    }
    top->addLayout(pipes);

    auto* buttons = new QHBoxLayout;
    auto* enter = Button(this, "Enter/Add to Table", "Command2");
    auto* library = Button(this, "Library - Props", "Command4");
    auto* nonLinear = Button(this, "Non-Linear", "Command3(0)");
    auto* offsets = Button(this, "Off", "Command3(2)");
    auto* close = Button(this, "&Close", "Command1");
    extn_ = new QCheckBox(QStringLiteral("Extn"), this);
    extn_->setObjectName(QStringLiteral("Check1"));
    extn_->setAccessibleName(extn_->text());
    buttons->addWidget(enter);
    buttons->addWidget(library);
    buttons->addWidget(nonLinear);
    buttons->addWidget(offsets);
    buttons->addWidget(extn_);
    buttons->addStretch();
    buttons->addWidget(Caption(this, "Maximum No of  Codes", panel_->count));
    buttons->addWidget(panel_->count);
    buttons->addWidget(close);
    top->addLayout(buttons);

    extRow_ = new QWidget(this);
    auto* ext = new QGridLayout(extRow_);
    ext->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 7; ++i) {
        ext->addWidget(Caption(extRow_, props::kGeomExtCaptions[i], ext_[i]), 0, i);
        ext->addWidget(ext_[i], 1, i);
    }
    auto* remove = Button(extRow_, "Remove Ext Properties", "Command6");
    ext->addWidget(remove, 1, 7);
    extRow_->hide();
    top->addWidget(extRow_);

    Connect(enter, [this] { EnterAdd(); });
    Connect(library, [this] { LibraryProps(); });
    Connect(nonLinear, [this] { OpenPlastic(false); });
    Connect(offsets, [this] { OpenPlastic(true); });
    Connect(close, [this] { CloseDialog(); });
    Connect(remove, [this] { RemoveExtension(); });
    connect(extn_, &QCheckBox::toggled, this, &FrmGEOMPROP::Extension);

    // Opening.
    // The extension switch first, so that the entry shown for the code is
    // the whole of what the window shows before anything is typed.
    if (st.PipeTablesPresent == 1) {
        extn_->setChecked(true);
        setWindowTitle(QString::fromLatin1(kCaption) + QStringLiteral("        Extended Properties Active"));
    }
    panel_->Open(s.DialogResult);
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

std::optional<std::int16_t> FrmGEOMPROP::CurrentCode() const
{
    const std::optional<std::int16_t> c = props::CodeOf(Text(panel_->code));
    if (c && *c >= 0 && *c <= s_.store.MaxProps) {
        return c;
    }
    return std::nullopt;
}

props::GeomBoxes FrmGEOMPROP::Boxes() const
{
    props::GeomBoxes b;
    b.kind = Text(kind_);
    b.desig = Text(desig_);
    b.desigEnabled = desig_->isEnabled();
    for (int i = 0; i < 7; ++i) {
        b.prop[i] = Text(prop_[i]);
        b.ext[i] = Text(ext_[i]);
    }
    for (int i = 0; i < 10; ++i) {
        b.pipe[i] = Text(pipe_[i]);
    }
    b.shape = Text(shape_);
    return b;
}

void FrmGEOMPROP::SetBoxes(const props::GeomBoxes& b)
{
    Put(kind_, b.kind);
    Put(desig_, b.desig);
    desig_->setEnabled(b.desigEnabled);
    for (int i = 0; i < 7; ++i) {
        Put(prop_[i], b.prop[i]);
        Put(ext_[i], b.ext[i]);
    }
    for (int i = 0; i < 10; ++i) {
        Put(pipe_[i], b.pipe[i]);
    }
    Put(shape_, b.shape);
}

void FrmGEOMPROP::INSERT(std::int16_t code)
{
    if (code < 0 || code > s_.store.MaxProps) {
        return;
    }
    props::GeomBoxes b = Boxes();
    props::InsertGeom(s_.store, code, b);
    SetBoxes(b);
}

bool FrmGEOMPROP::ASSIGN(std::int16_t code)
{
    props::GeomBoxes b = Boxes();
    const bool stored = props::AssignGeom(s_.store, code, b, s_.prompter);
    SetBoxes(b);
    return stored;
}

void FrmGEOMPROP::EnterAdd()
{
    ui::Beep();
    const std::optional<std::int16_t> c = panel_->EntryCode();
    if (!c) {
        return;
    }
    desig_->setEnabled(false);
    if (!ASSIGN(*c)) {
        return;
    }
    panel_->Stored(*c);
    focusNextChild();
}

void FrmGEOMPROP::LibraryProps()
{
    desig_->setEnabled(false);
    const std::optional<SectionChoice> choice = ChooseLibrarySection(s_, mainWindow_);
    if (!choice) {
        return;
    }
    const std::optional<std::int16_t> c = panel_->StoreCode();
    if (!c) {
        return;
    }
    // The read stores nothing when it fails; the shape letter goes with it.
    if (!props::ReadLibrarySection(s_.store, *c, choice->file, choice->mode, choice->designation,
                                   s_.prompter)) {
        return;
    }
    s_.store.GeomShape[*c] = std::uint8_t(props::ShapeOfLibraryKind(choice->kind));
    INSERT(*c);
}

void FrmGEOMPROP::DeriveTube()
{
    const std::optional<std::int16_t> c = CurrentCode();
    if (!c) {
        s_.prompter.Message(props::kCodeOutOfRange);
        return;
    }
    props::GeomBoxes b = Boxes();
    props::DeriveTube(s_.store, *c, b);
    SetBoxes(b);
}

void FrmGEOMPROP::MakeUserDefined()
{
    Put(kind_, "USD");
    desig_->setEnabled(true);
}

void FrmGEOMPROP::OpenPlastic(bool offsets)
{
    const std::optional<std::int16_t> c = panel_->StoreCode();
    if (!c) {
        return;
    }
    s_.DialogResult = *c;
    if (offsets) {
        s_.DialogReal = -85.0f;
    }
    ShowPlastic(s_, mainWindow_);
    s_.DialogReal = 0;
    Put(panel_->code, std::to_string(s_.DialogResult));
    INSERT(s_.DialogResult);
}

void FrmGEOMPROP::Extension(bool on)
{
    if (!on) {
        extRow_->hide();
        adjustSize();
        return;
    }
    extRow_->show();
    if (s_.store.PipeTablesPresent == 0) {
        s_.store.AllocPipeTables(0);
        s_.store.ModelModified = 1;
    }
    if (auto c = CurrentCode()) {
        INSERT(*c);
    }
    adjustSize();
}

void FrmGEOMPROP::RemoveExtension()
{
    if (!RemoveExtendedTables(s_)) {
        return;
    }
    RaiseMainWindow(mainWindow_);
    done(QDialog::Accepted);
}

void FrmGEOMPROP::CloseDialog()
{
    props::AssignGeomColours(s_.store);
    RaiseMainWindow(mainWindow_);
    done(QDialog::Accepted);
}

void ShowGeomProp(shell::Session& s, QWidget* mainWindow, std::int16_t code)
{
    s.DialogResult = code;
    FrmGEOMPROP dialog(s, mainWindow);
    dialog.exec();
}

}  // namespace propsforms
