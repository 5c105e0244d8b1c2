/*
 * Builds the line plot, contour and entity label dialogs and registers them in the session's form
 * table by name. The two plot dialogs load a plain form struct from the session and results, show
 * it in their controls, and at "OK(Refresh)" read the controls back into such a struct for the
 * views rules to apply. A refusal comes back as text and stops the refresh before the redraw;
 * otherwise boxes without a number are refilled and ViewCommand(0) redraws. The label dialog
 * instead writes its flags at each click and only redraws at OK. PlotSettingsWindows keeps at most
 * one of each plot dialog open and passes scale changes made elsewhere on to them.
 */
#include "app/views/forms/plot_settings_forms.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/draw/graphics.h"
#include "app/model/language/numeric_fields.h"
#include "app/session/controls.h"
#include "app/session/session.h"
#include "ui/cp1252.h"

namespace viewforms {

namespace {

// Texts from the rules are Windows-1252 bytes, so they are decoded here before a control shows
// them; Bytes is the way back from a box.
QString Q(const std::string& s)
{
    return ui::FromWindows1252(s);
}

std::string Bytes(const ui::NumberBox* b)
{
    return b->Bytes();
}

// The key filter of the scale and limit boxes: "e" becomes "E"; any other
// character above "9" is swallowed.
void ScaleKeys(std::int16_t& key)
{
    if (key == 'e') {
        key = 'E';
    } else if (key != 'E' && key > '9') {
        // Zeroing the key drops it. Codes up to "9" (57) pass, which lets through digits, signs,
        // the point and control keys such as backspace (8), while ":" (58) and letters other than
        // E are lost.
        key = 0;
    }
}

// The kind and the key filter work at different times: the filter sees single keys as they are
// typed, while text set by the program does not come from keys at all. Callers therefore still
// parse the text before using it.
ui::NumberBox* NewBox(QWidget* parent, ui::BoxKind kind, const QString& name, ui::KeyFilter filter)
{
    auto* b = new ui::NumberBox(kind, parent);
    b->setObjectName(name);
    b->SetKeyFilter(std::move(filter));
    b->setMaximumWidth(ui::TwipsToPixels(1300));
    return b;
}

QCheckBox* NewCheck(QWidget* parent, const char* caption, const QString& name)
{
    auto* c = new QCheckBox(QString::fromLatin1(caption), parent);
    c->setObjectName(name);
    return c;
}

QPushButton* NewButton(QWidget* parent, const char* caption, const QString& name)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed in a
    // number box would then click one of them.
    b->setAutoDefault(false);
    return b;
}

// A refusal of the settings told to the user; true when there is none.
bool Tell(shell::Session& s, const std::string& refusal)
{
    // An empty string means success throughout the SetDef and Apply chain, so the callers can go
    // on exactly when this returns true.
    if (refusal.empty()) {
        return true;
    }
    s.prompter.Message(refusal);
    return false;
}

// A control name of a control array, "txtSCALE(3)".
QString IndexedSetting(const char* name, int i)
{
    return QString::fromStdString(shell::Indexed(name, i));
}

}  // namespace

// ---- Line Plot Settings ------------------------------------------------------------

FrmSCALE::FrmSCALE(shell::Session& s, draw::Graphics& g, QWidget* mainWindow)
    : ui::KitDialog(mainWindow), s_(s), g_(g)
{
    setObjectName(QStringLiteral("frmSCALE"));
    setWindowTitle(QStringLiteral("Line Plot Settings"));
    auto* grid = new QGridLayout(this);
    // The position here is the index into scale_, and it also picks the visible label and the
    // accessible name. Entries 0 to 5 match PlotScaleFactors; 6 and 7 are handled apart everywhere
    // below.
    const char* names[] = {"Displacements", "Axial Force", "Torsion",          "Shear Force",
                           "Moments",       "Stress",      "Number of Points", "ETable X"};
    for (int i = 0; i < 8; ++i) {
        // "Number of Points" counts and "ETable X" names a column of the
        // element table: whole-number boxes.
        scale_[std::size_t(i)] =
            i == 6 || i == 7
                ? NewBox(this, ui::BoxKind::Whole, IndexedSetting("txtSCALE", i), model::KeyFilterInteger)
                : NewBox(this, ui::BoxKind::Real, IndexedSetting("txtSCALE", i), ScaleKeys);
        scale_[std::size_t(i)]->setAccessibleName(QString::fromLatin1(names[i]));
    }
    // A count typed with a fraction is refused saying the range, as a count
    // out of it is.
    scale_[6]->SetRefusalMessage(Q(views::DiagramPointsRefusal()));
    geom_ = NewCheck(this, "Geom", QStringLiteral("chkGEOM"));
    auto* dnf = NewButton(this, "DNF", QStringLiteral("Command2"));
    // A caption's place fixes its check_ index, which Form, Show and the grid below use as bare
    // numbers. Moving a caption means changing those too.
    const char* checks[] = {"Auto-Scale",      "Show Disp Geom Only", "True scale deflections",
                            "Show Magnitudes", "Shear = Axial",       "Engineer's Units ",
                            "Torsion = Mom't"};
    for (int i = 0; i < 7; ++i) {
        check_[std::size_t(i)] = NewCheck(this, checks[i], IndexedSetting("Check1", i));
    }
    node_ = NewBox(this, ui::BoxKind::Whole, QStringLiteral("txtRelN"), model::KeyFilterInteger);
    node_->setAccessibleName(QStringLiteral("Relative Deflections Node"));
    auto* axes = new QGroupBox(this);
    auto* axesLayout = new QVBoxLayout(axes);
    const char* axisNames[] = {"Both", "Major", "Minor"};
    for (int i = 0; i < 3; ++i) {
        // The group box as parent makes the three buttons exclusive among themselves, so checking
        // one clears the others without a button group.
        axis_[std::size_t(i)] = new QRadioButton(QString::fromLatin1(axisNames[i]), axes);
        axis_[std::size_t(i)]->setObjectName(IndexedSetting("Option1", i));
        axesLayout->addWidget(axis_[std::size_t(i)]);
    }
    auto* close = NewButton(this, "Close", IndexedSetting("Command1", 0));
    auto* ok = NewButton(this, "OK(Refresh)", IndexedSetting("Command1", 1));

    // In the grid calls "++row" opens a new line and plain "row" stays on the current one, so the
    // order of these statements is the layout.
    int row = 0;
    grid->addWidget(new QLabel(QString::fromLatin1(names[0]), this), row, 0);
    grid->addWidget(scale_[0], row, 1);
    grid->addWidget(geom_, row, 2);
    grid->addWidget(dnf, ++row, 2);
    grid->addWidget(check_[2], row, 0, 1, 2);
    grid->addWidget(check_[1], ++row, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Relative Deflections"), this), ++row, 0);
    grid->addWidget(new QLabel(QStringLiteral("Node"), this), row, 2);
    grid->addWidget(node_, row, 1);
    for (int i = 1; i <= 5; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(names[i]), this), ++row, 0);
        grid->addWidget(scale_[std::size_t(i)], row, 1);
        if (i == 3) {
            grid->addWidget(check_[4], row, 2);
        } else if (i == 2) {
            grid->addWidget(check_[6], row, 2);
        }
    }
    grid->addWidget(new QLabel(QString::fromLatin1(names[6]), this), ++row, 0);
    grid->addWidget(scale_[6], row, 1);
    grid->addWidget(axes, ++row, 0, 1, 3);
    grid->addWidget(check_[5], ++row, 0, 1, 2);
    grid->addWidget(check_[3], ++row, 0, 1, 2);
    grid->addWidget(check_[0], ++row, 0, 1, 2);
    grid->addWidget(new QLabel(QString::fromLatin1(names[7]), this), ++row, 0);
    grid->addWidget(scale_[7], row, 1);
    grid->addWidget(ok, ++row, 0);
    grid->addWidget(close, row, 1);

    // Leaving a scale box shows its value in the leave pattern; the settings
    // take the boxes at "OK(Refresh)" only, so Close leaves them as they were.
    for (int i = 0; i < 6; ++i) {
        ui::NumberBox* b = scale_[std::size_t(i)];
        // Text that does not parse is replaced by the factor the plot now uses, so an emptied box
        // never stays blank after it is left. Only the text changes here, not the factor.
        b->SetLeaveCheck([this, i](std::string& text) {
            const std::optional<float> v = model::ParseRealText(text);
            text = views::ScaleLeaveText(v ? *v : s_.plot.PlotScaleFactors[std::size_t(i)]);
        });
    }
    // Double-clicking fills in the first entry of EditNode, sparing the user from typing the node
    // label.
    connect(node_, &ui::NumberBox::DoubleClicked, this,
            [this] { node_->SetProgramText(QString::number(s_.EditNode[0])); });
    // Empty or unreadable text returns to the reference node in use. With 40 nodes, 40 is kept,
    // while 41 brings the message and becomes "0".
    node_->SetLeaveCheck([this](std::string& text) {
        const std::optional<float> v = model::ParseRealText(text);
        if (!v) {
            text = std::to_string(s_.DeflRefNode);
        } else if (*v > s_.store.NodeCount) {
            s_.prompter.Message("Label Out of Range");
            text = "0";
        }
    });
    // Listens to clicked, not toggled, so that Show can set the box without running this.
    // Switching off keeps the present deflection scale as the base that Form later hands to the
    // rules; switching on clears it. The base is read before TrueScaleClicked is given the same
    // results.
    connect(check_[2], &QCheckBox::clicked, this, [this](bool on) {
        deflectionBase_ = on ? std::nullopt : std::optional<float>(g_.results.DeflectionScale);
        scale_[0]->setText(Q(views::TrueScaleClicked(g_.results, on)));
    });
    // Ticking puts the fewest points and a displacement scale of 1 into the boxes. Unticking does
    // not bring the former texts back, and the settings are untouched until OK.
    connect(geom_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) {
            scale_[6]->setText(QString::number(views::kFewestDiagramPoints));
            scale_[0]->setText(QStringLiteral("1"));
        }
    });
    connect(dnf, &QPushButton::clicked, this, [this] {
        // The writer is an optional hook of the session's services; calling an empty std::function
        // would throw, hence the test.
        if (s_.services.WriteDisplacedGeometry) {
            s_.services.WriteDisplacedGeometry();
        } else {
            s_.NotAvailable("DNF");
        }
    });
    Connect(ok, [this] { Refresh(); });
    Connect(close, [this] { QWidget::close(); });

    // Loading comes after the connections. That is harmless because setChecked emits toggled but
    // not clicked, so the click handlers above stay quiet.
    Show(views::LoadLineSettings(s, g.results));
    ui::PlaceToolWindow(this, mainWindow);
}

// Copies the controls as they stand, with box texts unparsed, so the rules decide what counts as a
// number and SetDef can tell afterwards which boxes held none.
views::LineSettingsForm FrmSCALE::Form() const
{
    views::LineSettingsForm f;
    for (std::size_t i = 0; i < 6; ++i) {
        f.scale[i] = Bytes(scale_[i]);
    }
    f.points = Bytes(scale_[6]);
    f.eTable = Bytes(scale_[7]);
    f.node = Bytes(node_);
    f.autoScale = check_[0]->isChecked();
    f.dispGeomOnly = check_[1]->isChecked();
    f.trueScale = check_[2]->isChecked();
    f.magnitudes = check_[3]->isChecked();
    f.shearAsAxial = check_[4]->isChecked();
    f.engineers = check_[5]->isChecked();
    f.torsionAsMoment = check_[6]->isChecked();
    f.geom = geom_->isChecked();
    // Neither Major nor Minor checked reads as 0, which is "Both".
    f.axis = axis_[1]->isChecked() ? 1 : axis_[2]->isChecked() ? 2 : 0;
    f.deflectionBase = deflectionBase_;
    return f;
}

// The inverse of Form, with the same index for each field; a field added to one needs its line in
// the other, or a value would be lost between load and OK.
void FrmSCALE::Show(const views::LineSettingsForm& f)
{
    for (std::size_t i = 0; i < 6; ++i) {
        scale_[i]->setText(Q(f.scale[i]));
    }
    scale_[6]->setText(Q(f.points));
    scale_[7]->setText(Q(f.eTable));
    node_->setText(Q(f.node));
    check_[0]->setChecked(f.autoScale);
    check_[1]->setChecked(f.dispGeomOnly);
    check_[2]->setChecked(f.trueScale);
    check_[3]->setChecked(f.magnitudes);
    check_[4]->setChecked(f.shearAsAxial);
    check_[5]->setChecked(f.engineers);
    check_[6]->setChecked(f.torsionAsMoment);
    geom_->setChecked(f.geom);
    // The clamp keeps a stored axis outside 0 to 2 from indexing past the array: 5 checks "Minor",
    // -1 checks "Both".
    axis_[std::size_t(std::clamp<int>(f.axis, 0, 2))]->setChecked(true);
    deflectionBase_ = f.deflectionBase;
}

// Applies the boxes to the session and results and returns the refusal text, empty when accepted.
// It neither redraws nor shows a message; Refresh does both.
std::string FrmSCALE::SetDef()
{
    const views::LineSettingsForm f = Form();
    // A box left half-way through an edit writes nothing while a value is
    // out of range; a switch clicked or "OK(Refresh)" tells why.
    if (std::string refusal = views::ApplyLineSettings(s_, g_.results, f); !refusal.empty()) {
        return refusal;
    }
    // A box that held no number shows the value kept.
    for (std::size_t i = 0; i < 6; ++i) {
        // The test uses the texts taken before applying, so boxes with a readable number keep what
        // the user typed.
        if (!model::ParseRealText(f.scale[i])) {
            scale_[i]->setText(Q(views::ScaleLeaveText(s_.plot.PlotScaleFactors[i])));
        }
    }
    if (!model::ParseRealText(f.points)) {
        // The setting is one less than the number shown: DiagramPoints of 10 appears as 11.
        scale_[6]->setText(QString::number(s_.plot.DiagramPoints + 1));
    }
    if (!model::ParseRealText(f.eTable)) {
        scale_[7]->setText(QString::number(s_.store.view.ETableNumber));
    }
    return {};
}

// Replaces the six scale texts only. Point count, table column, node and switches keep what the
// user has entered but not yet applied.
void FrmSCALE::ShowScales()
{
    const views::LineSettingsForm f = views::LoadLineSettings(s_, g_.results);
    for (std::size_t i = 0; i < 6; ++i) {
        scale_[i]->setText(Q(f.scale[i]));
    }
}

// Applies, redraws, then compares what was typed with what is in use. A refusal ends it before the
// redraw.
void FrmSCALE::Refresh()
{
    // Taken before SetDef, which may rewrite boxes; read later, it could no longer show what the
    // user had entered.
    const views::LineSettingsForm typed = Form();
    if (!Tell(s_, SetDef())) {
        return;
    }
    s_.services.ViewCommand(0);
    // A value the switches set in place of the one typed is named, and the
    // boxes show what the plot uses.
    const views::LineSettingsForm inUse = views::LoadLineSettings(s_, g_.results);
    // The values in use are loaded after the redraw, so the comparison also sees anything the
    // redraw changed. With no override the boxes keep the user's own spelling of the numbers.
    if (const std::string overridden = views::LineSettingsOverrides(typed, inUse); !overridden.empty()) {
        for (std::size_t i = 0; i < 6; ++i) {
            scale_[i]->setText(Q(inUse.scale[i]));
        }
        scale_[6]->setText(Q(inUse.points));
        s_.prompter.Message(overridden);
    }
}

// ---- Contour Settings --------------------------------------------------------------

FrmContour::FrmContour(shell::Session& s, draw::Graphics& g, std::function<void(std::int16_t)> refresh,
                       QWidget* mainWindow)
    : ui::KitDialog(mainWindow), s_(s), g_(g), refresh_(std::move(refresh))
{
    setObjectName(QStringLiteral("frmContour"));
    setWindowTitle(QStringLiteral("Contour Settings"));
    const char* boxNames[] = {"Upper Limit", "Lower Limit", "No of Contours"};
    for (int i = 0; i < 3; ++i) {
        box_[std::size_t(i)] = NewBox(this, ui::BoxKind::Real, IndexedSetting("txtSCALE", i), ScaleKeys);
        box_[std::size_t(i)]->setAccessibleName(QString::fromLatin1(boxNames[i]));
    }
    // As in the line dialog, the order gives the check_ index that Form, Show, Clicked and the
    // grid rely on.
    const char* checks[] = {"Auto-Scale",
                            "Deflection Contours",
                            "Filled Contours",
                            "Central Interpolation",
                            "On Deformed Geometry (FE Plots)",
                            "Engineer's Units (1/1E6)",
                            "Offset Limits",
                            "Shell Force Contours"};
    for (int i = 0; i < 8; ++i) {
        check_[std::size_t(i)] = NewCheck(this, checks[i], IndexedSetting("Check1", i));
    }
    // Stays disabled until Show or Clicked finds filled contours on.
    check_[4]->setEnabled(false);
    beam_ = NewCheck(this, "Beam Stress Contours", QStringLiteral("Check2"));
    unity_ = NewCheck(this, "Unity Ratio Contours", QStringLiteral("Check3"));
    auto* reset = NewButton(this, "Reset Beam Limits", QStringLiteral("Command2"));
    // This local does not hide the namespace in "shell::" further down, since a name before "::"
    // is looked up among namespaces and types only.
    auto* shell = new QGroupBox(QStringLiteral("Shell Stresses"), this);
    shell->setObjectName(QStringLiteral("Frame1"));
    auto* shellLayout = new QVBoxLayout(shell);
    const char* surfaces[] = {"Top", "Bottom", "Mid"};
    for (int i = 0; i < 3; ++i) {
        surface_[std::size_t(i)] = new QRadioButton(QString::fromLatin1(surfaces[i]), shell);
        surface_[std::size_t(i)]->setObjectName(IndexedSetting("Option1", i));
        shellLayout->addWidget(surface_[std::size_t(i)]);
    }
    auto* close = NewButton(this, "Close", IndexedSetting("Command1", 0));
    auto* ok = NewButton(this, "OK(Refresh)", IndexedSetting("Command1", 1));

    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(check_[0], row, 0);
    grid->addWidget(check_[6], row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Upper Limit"), this), ++row, 0);
    grid->addWidget(box_[0], row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Lower Limit"), this), ++row, 0);
    grid->addWidget(box_[1], row, 1);
    grid->addWidget(new QLabel(QStringLiteral("No of Contours"), this), ++row, 0);
    grid->addWidget(box_[2], row, 1);
    for (int i : {5, 2, 3}) {
        grid->addWidget(check_[std::size_t(i)], ++row, 0, 1, 2);
    }
    grid->addWidget(shell, ++row, 0, 1, 2);
    for (int i : {4, 1, 7}) {
        grid->addWidget(check_[std::size_t(i)], ++row, 0, 1, 2);
    }
    grid->addWidget(beam_, ++row, 0);
    grid->addWidget(reset, row, 1);
    grid->addWidget(unity_, ++row, 0, 1, 2);
    grid->addWidget(ok, ++row, 0);
    grid->addWidget(close, row, 1);

    for (int i = 0; i < 3; ++i) {
        ui::NumberBox* b = box_[std::size_t(i)];
        // The index picks the fallback: upper limit, lower limit, or contour count, the last
        // widened to float so that one formatter serves the three boxes.
        b->SetLeaveCheck([this, i](std::string& text) {
            std::optional<float> v = model::ParseRealText(text);
            if (!v) {
                // Not a number: the value in use again.
                v = i == 0 ? s_.plot.LegendMax : i == 1 ? s_.plot.LegendMin : float(s_.colours.ContourCount);
            }
            text = views::ContourLeaveText(*v);
        });
    }
    // The boxes and switches reach the settings at "OK(Refresh)" only: a
    // limit left, then Close or an OK refused for another box, changes
    // nothing.
    for (int i = 0; i < 8; ++i) {
        // Each click passes its index to Clicked, which settles the switches that depend on one
        // another.
        connect(check_[std::size_t(i)], &QCheckBox::clicked, this, [this, i] { Clicked(i); });
    }
    // Unlike the numbered switches, this one writes to the results at once, so Close does not undo
    // it. The main window's matching switch is kept in step when that control exists.
    connect(beam_, &QCheckBox::clicked, this, [this](bool on) {
        g_.results.BeamStressContours = on ? 1 : 0;
        if (s_.controls.Has(shell::kStressContourSwitch)) {
            s_.controls.Check(shell::kStressContourSwitch, on);
        }
    });
    // Also takes effect at the click, without waiting for OK, though nothing is redrawn here.
    connect(unity_, &QCheckBox::clicked, this, [this](bool on) { g_.results.URContours = on ? 1 : 0; });
    for (QRadioButton* r : surface_) {
        // Changing surface toggles two buttons, one off and one on; testing "on" counts the change
        // once. It asks for a rescale, since the limits belong to the surface shown before.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !loading_) {
                rescale_ = 1;
            }
        });
    }
    connect(reset, &QPushButton::clicked, this, [this] { ResetBeamLimits(); });
    Connect(ok, [this] { Refresh(); });
    Connect(close, [this] { QWidget::close(); });

    // Show checks a surface button, which emits toggled. The flag keeps that from passing for a
    // choice by the user, and rescale_ then starts at 0.
    loading_ = true;
    Show(views::LoadContourSettings(s, g.results));
    beam_->setChecked(g.results.BeamStressContours == 1);
    unity_->setChecked(g.results.URContours == 1);
    loading_ = false;
    rescale_ = 0;
    ui::PlaceToolWindow(this, mainWindow);
}

views::ContourSettingsForm FrmContour::Form() const
{
    views::ContourSettingsForm f;
    f.upper = Bytes(box_[0]);
    f.lower = Bytes(box_[1]);
    f.count = Bytes(box_[2]);
    f.autoScale = check_[0]->isChecked();
    f.deflection = check_[1]->isChecked();
    f.filled = check_[2]->isChecked();
    f.central = check_[3]->isChecked();
    f.onDeformed = check_[4]->isChecked();
    f.engineers = check_[5]->isChecked();
    f.offsetLimits = check_[6]->isChecked();
    f.shellForce = check_[7]->isChecked();
    // With neither "Bottom" nor "Mid" checked the surface is 0, "Top".
    f.surface = surface_[1]->isChecked() ? 1 : surface_[2]->isChecked() ? 2 : 0;
    return f;
}

void FrmContour::Show(const views::ContourSettingsForm& f)
{
    box_[0]->setText(Q(f.upper));
    box_[1]->setText(Q(f.lower));
    box_[2]->setText(Q(f.count));
    check_[0]->setChecked(f.autoScale);
    check_[1]->setChecked(f.deflection);
    check_[2]->setChecked(f.filled);
    check_[3]->setChecked(f.central);
    check_[4]->setChecked(f.onDeformed);
    check_[5]->setChecked(f.engineers);
    check_[6]->setChecked(f.offsetLimits);
    check_[7]->setChecked(f.shellForce);
    // Filled contours enable the two boxes that only they use.
    check_[3]->setEnabled(f.filled);
    check_[4]->setEnabled(f.filled);
    // Clamped like the axis of the line dialog, so a stray stored value still selects a real
    // button.
    surface_[std::size_t(std::clamp<int>(f.surface, 0, 2))]->setChecked(true);
}

// The form already holds the new state of the clicked box, because clicked is emitted after the
// change. The rule adjusts the form, and only the boxes it may affect are written back; setChecked
// emits no clicked, so this does not call itself.
void FrmContour::Clicked(int index)
{
    views::ContourSettingsForm f = Form();
    views::ContourBoxClicked(f, index);
    check_[1]->setChecked(f.deflection);
    check_[7]->setChecked(f.shellForce);
    check_[5]->setChecked(f.engineers);
    check_[4]->setEnabled(f.filled);
}

// Shows the legend limits now in use, overwriting limits typed but not applied.
// PlotSettingsWindows calls it when the scale changes outside the dialog.
void FrmContour::UpdateScale()
{
    box_[0]->setText(Q(views::ContourLeaveText(s_.plot.LegendMax)));
    box_[1]->setText(Q(views::ContourLeaveText(s_.plot.LegendMin)));
}

// Takes the limits from the results, not from the plot settings as UpdateScale does. Only the
// texts change; the plot follows at OK.
void FrmContour::ResetBeamLimits()
{
    box_[0]->setText(Q(views::ContourLeaveText(g_.results.ContourMax)));
    box_[1]->setText(Q(views::ContourLeaveText(g_.results.ContourMin)));
}

// Applies the form together with the rescale request and returns the refusal, or empty text on
// success. On refusal the boxes stay as typed so the user can correct them.
std::string FrmContour::SetDef()
{
    const views::ContourSettingsForm f = Form();
    if (std::string refusal = views::ApplyContourSettings(s_, f, rescale_); !refusal.empty()) {
        return refusal;
    }
    // What was not applied, or was forced into range, shows as it stands.
    if (!model::ParseRealText(f.upper)) {
        box_[0]->setText(Q(views::ContourLeaveText(s_.plot.LegendMax)));
    }
    if (!model::ParseRealText(f.lower)) {
        box_[1]->setText(Q(views::ContourLeaveText(s_.plot.LegendMin)));
    }
    const std::optional<float> count = model::ParseRealText(f.count);
    // Comparing with the count kept catches both unreadable and adjusted input: if 50 was typed
    // and 20 is in use, the box turns to 20.
    if (!count || *count != float(s_.colours.ContourCount)) {
        box_[2]->setText(Q(views::ContourLeaveText(float(s_.colours.ContourCount))));
    }
    // Drawing on deformed geometry goes with filled contours, so its tick is cleared once they are
    // off.
    if (!f.filled) {
        check_[4]->setChecked(false);
    }
    return {};
}

// The order matters: settings first, then the refresh callback with the rescale request, then the
// view coefficients, and the redraw last so that it uses the new values.
void FrmContour::Refresh()
{
    if (!Tell(s_, SetDef())) {
        return;
    }
    // The callback may be empty, and calling an empty std::function throws.
    if (refresh_) {
        refresh_(rescale_);
    }
    g_.ViewCoefficients();
    s_.services.ViewCommand(0);
}

// ---- Entity Labels -----------------------------------------------------------------

FrmEntLab::FrmEntLab(shell::Session& s, QWidget* mainWindow)
    : ui::KitDialog(mainWindow), s_(s), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmEntLab"));
    setWindowTitle(QStringLiteral("Entity Labels"));
    auto* layout = new QVBoxLayout(this);
    // These captions are only starting values. SetOpt passes them to the rules and shows what
    // comes back, hiding later boxes whose caption is empty.
    const char* design[] = {"Ly ", "Ky", "Lz", "Kz", "Llb", "", ""};
    for (int i = 0; i < 7; ++i) {
        QCheckBox* b = NewCheck(this, design[i], IndexedSetting("Check1", i));
        box_[std::size_t(i)] = b;
        if (i == 3) {
            // "Prefix Property Code" stands indented under "Property Desig.".
            auto* indented = new QHBoxLayout;
            indented->addSpacing(ui::TwipsToPixels(300) - 10);
            indented->addWidget(b);
            layout->addLayout(indented);
        } else {
            layout->addWidget(b);
        }
        // A flag outside the array's range shows as unticked, and the same test guards the write
        // below.
        b->setChecked(s.store.view.EntityLabelFlags.InRange(i) && s.store.view.EntityLabelFlags[i] != 0);
        // Flags are stored at the click, so closing the dialog without OK keeps them; OK adds only
        // the redraw.
        connect(b, &QCheckBox::clicked, this, [this, i](bool on) {
            if (s_.store.view.EntityLabelFlags.InRange(i)) {
                s_.store.view.EntityLabelFlags[i] = on ? 1 : 0;
            }
        });
    }
    loadSwitches_ = NewButton(this, "Load Display Switches", QStringLiteral("cmdLDisp"));
    loadSwitches_->setVisible(false);
    auto* ok = NewButton(this, "OK", QStringLiteral("Command1"));
    layout->addWidget(loadSwitches_);
    layout->addWidget(ok);
    connect(loadSwitches_, &QPushButton::clicked, this, [this] {
        // SetOpt runs after ShowForm returns, because the captions or the need for this button may
        // have changed by then.
        s_.ShowForm("frmDISPLAYL", "Load Display Switches");
        SetOpt();
    });
    // The main window is raised while the dialog is still open, and the redraw comes after the
    // dialog has been accepted.
    Connect(ok, [this] {
        RaiseMainWindow();
        accept();
        s_.services.ViewCommand(0);
    });
    // Captions and visibility must be settled before adjustSize, which then fits the dialog to the
    // boxes really shown, and before it is placed.
    SetOpt();
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

void FrmEntLab::RaiseMainWindow()
{
    if (mainWindow_ != nullptr) {
        mainWindow_->raise();
        mainWindow_->activateWindow();
    }
}

// Sends the current captions to the rules and takes new ones back. It runs at construction and
// again after the display switches form, so each pass starts from the captions the last one left.
void FrmEntLab::SetOpt()
{
    std::array<std::string, 7> current;
    for (std::size_t i = 0; i < 7; ++i) {
        current[i] = box_[i]->text().toStdString();
    }
    const views::EntityLabelOptions o = views::EntityLabelSet(s_, current);
    for (std::size_t i = 0; i < 7; ++i) {
        box_[i]->setText(Q(o.captions[i]));
        // The first box stays visible even without a caption; the others vanish with theirs.
        box_[i]->setVisible(i == 0 || !o.captions[i].empty());
    }
    // This only ever reveals the button; a later pass without the option leaves it visible.
    if (o.loadSwitches) {
        loadSwitches_->setVisible(true);
    }
}

// ---- the windows -----------------------------------------------------------------------

PlotSettingsWindows::PlotSettingsWindows(shell::Session& s, draw::Graphics& g,
                                         std::function<void(std::int16_t)> refreshContour,
                                         QWidget* mainWindow)
    : s_(s), g_(g), refreshContour_(std::move(refreshContour)), mainWindow_(mainWindow)
{
    // The stored callbacks capture this object, so they must not outlive it; the destructor takes
    // them out again.
    s.services.Forms["frmSCALE"] = [this] { ShowScale(); };
    s.services.Forms["frmContour"] = [this] { ShowContour(); };
    s.services.Forms["frmEntLab"] = [this] {
        // The label dialog lives on the stack and exec blocks until it closes, so it needs no
        // pointer and CloseAll has nothing to do for it.
        FrmEntLab dialog(s_, mainWindow_);
        dialog.exec();
    };
}

// The names go first, so no form can be opened through the session while the windows are being
// closed.
PlotSettingsWindows::~PlotSettingsWindows()
{
    s_.services.Forms.erase("frmSCALE");
    s_.services.Forms.erase("frmContour");
    s_.services.Forms.erase("frmEntLab");
    CloseAll();
}

// An open dialog is brought forward with its unsaved entries intact. Closing destroys it through
// WA_DeleteOnClose, so the next call finds no dialog and builds one from the current settings.
void PlotSettingsWindows::ShowScale()
{
    if (!scale_) {
        scale_ = new FrmSCALE(s_, g_, mainWindow_);
        scale_->setAttribute(Qt::WA_DeleteOnClose);
    }
    scale_->show();
    scale_->raise();
}

void PlotSettingsWindows::ShowContour()
{
    if (!contour_) {
        contour_ = new FrmContour(s_, g_, refreshContour_, mainWindow_);
        contour_->setAttribute(Qt::WA_DeleteOnClose);
    }
    contour_->show();
    contour_->raise();
}

// Does nothing while the dialog is closed, as it reads the limits afresh when next opened.
void PlotSettingsWindows::UpdateContourScale()
{
    if (contour_) {
        contour_->UpdateScale();
    }
}

// The same for the line dialog, limited to its scale boxes.
void PlotSettingsWindows::UpdateLineScales()
{
    if (scale_) {
        scale_->ShowScales();
    }
}

void PlotSettingsWindows::CloseAll()
{
    for (QWidget* w : {static_cast<QWidget*>(scale_.data()), static_cast<QWidget*>(contour_.data())}) {
        if (w != nullptr) {
            w->close();
            // With WA_DeleteOnClose, close only schedules the deletion for the event loop.
            // Deleting here makes the dialog go at once, while the session it refers to still
            // exists, and Qt drops the pending request along with the object.
            delete w;
        }
    }
}

}  // namespace viewforms
