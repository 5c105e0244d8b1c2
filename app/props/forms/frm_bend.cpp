/*
 * Evaluates a bend's coefficients from the dialog's boxes and arms their storing at elements
 * picked later. Inputs turns the boxes into a BendSelection; Evaluate computes from it, fills the
 * session's fitting record and the result labels, and keeps the selection in shown_. Select reads
 * the boxes afresh and goes ahead only when they equal shown_, so Evaluate has to succeed first
 * and the boxes must stay as they were. The armed callback works on its own copy of the selection.
 * ShowBend keeps one modeless instance, tracked by g_bend.
 */
#include "app/props/forms/frm_bend.h"

#include <cmath>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/model/language/numeric_fields.h"
#include "app/props/forms/form_support.h"
#include "app/props/pipe_fittings.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "common/text.h"

namespace propsforms {

namespace {

// Becomes null by itself when the dialog, which is deleted on closing, is gone.
QPointer<FrmBEND> g_bend;

std::string Std(const ui::NumberBox* box)
{
    return box->Bytes();
}

// A real-number box with its caption as accessible name and its first text.
ui::NumberBox* ValueBox(QWidget* parent, const char* name, const char* caption, props::DisplayRule rule)
{
    ui::NumberBox* b = RealBox(parent, QString::fromLatin1(name), model::KeyFilterReal, rule);
    b->setAccessibleName(QString::fromLatin1(caption));
    // A first text that reads as a number lets Inputs accept a box the user never touched, such as
    // Mitre Angle for an elbow.
    b->setText(QStringLiteral("0.0"));
    return b;
}

}  // namespace

FrmBEND::FrmBEND(shell::Session& s, QWidget* mainWindow)
    : ui::KitDialog(mainWindow), s_(s), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmBEND"));
    setWindowTitle(QStringLiteral("Bend Coefficients"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    elem_ = ElementLabelBox(this, QStringLiteral("Text2"), s_, [&s] { return s.PickedElem; });
    elem_->setAccessibleName(QStringLiteral("Elem Number"));
    elem_->setText(QStringLiteral("1"));
    const char* kindCaptions[] = {"Welded Elbow or Pipe bend", "Mitre Bend", "Socket Welded Elbow"};
    const char* kindNames[] = {"Option1(0)", "Option1(3)", "Option1(4)"};
    // The positions matter: KindChanged and Inputs take 0 as elbow, 1 as mitre and 2 as socket
    // welded, whatever number stands in the object name.
    for (int i = 0; i < 3; ++i) {
        kinds_[i] = new QRadioButton(QString::fromLatin1(kindCaptions[i]), this);
        kinds_[i]->setObjectName(QString::fromLatin1(kindNames[i]));
        kinds_[i]->setAccessibleName(kinds_[i]->text());
    }
    // The two ends of the element, named as the element's nodes are.
    for (int i = 0; i < 2; ++i) {
        flanges_[i] = new QCheckBox(QStringLiteral("Flange at Node%1").arg(i + 1), this);
        flanges_[i]->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        flanges_[i]->setAccessibleName(flanges_[i]->text());
    }
    longRadius_ = new QRadioButton(QStringLiteral("Long Radius"), this);
    longRadius_->setObjectName(QStringLiteral("Option2(0)"));
    longRadius_->setAccessibleName(longRadius_->text());
    shortRadius_ = new QRadioButton(QStringLiteral("Short Radius"), this);
    shortRadius_->setObjectName(QStringLiteral("Option2(1)"));
    shortRadius_->setAccessibleName(shortRadius_->text());
    // The kind and the default radius are two choices of their own.
    auto* kindGroup = new QButtonGroup(this);
    for (auto* k : kinds_) {
        kindGroup->addButton(k);
    }
    auto* radiusGroup = new QButtonGroup(this);
    radiusGroup->addButton(longRadius_);
    radiusGroup->addButton(shortRadius_);
    kinds_[0]->setChecked(true);
    longRadius_->setChecked(true);
    // Leaving either box writes its value again in the boxes' format.
    radius_ = ValueBox(this, "Text1(0)", "Bend Radius", props::BendBoxText);
    angle_ = ValueBox(this, "Text1(1)", "Mitre Angle", props::BendBoxText);
    angle_->setEnabled(false);
    pressure_ = ValueBox(this, "txtNODCORD", "Pressure", props::PressureBoxText);
    for (int i = 0; i < 3; ++i) {
        results_[i] = new QLabel(this);
        results_[i]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
    }
    ClearResults();

    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(Caption(this, "Elem Number"), 0, 0);
    grid->addWidget(elem_, 0, 1);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(kinds_[i], 1 + i, 0, 1, 2);
    }
    grid->addWidget(flanges_[0], 1, 2);
    grid->addWidget(flanges_[1], 1, 3);
    grid->addWidget(longRadius_, 4, 0);
    grid->addWidget(shortRadius_, 4, 1);
    grid->addWidget(Caption(this, "Bend Radius"), 5, 0);
    grid->addWidget(radius_, 5, 1);
    grid->addWidget(Caption(this, "Mitre Angle"), 6, 0);
    grid->addWidget(angle_, 6, 1);
    grid->addWidget(Caption(this, "Pressure"), 7, 0);
    grid->addWidget(pressure_, 7, 1);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(results_[i], 8, i);
    }
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* evaluate = Button(this, "Evaluate", "Command1(2)");
    auto* select = Button(this, "Select", "Command1(0)");
    auto* closeButton = Button(this, "&Close", "Command1(1)");
    buttons->addWidget(evaluate);
    buttons->addWidget(select);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    top->addLayout(buttons);

    // A choice toggles two buttons, the one switched on and the one switched off, so KindChanged
    // runs twice; it reads all three states afresh each time and can be repeated freely.
    for (auto* k : kinds_) {
        connect(k, &QRadioButton::toggled, this, [this] { KindChanged(); });
    }
    // clicked, unlike toggled, also comes when the button already chosen is clicked again, which
    // puts back a default radius the user had overwritten.
    connect(longRadius_, &QRadioButton::clicked, this, [this] { DefaultRadius(); });
    connect(shortRadius_, &QRadioButton::clicked, this, [this] { DefaultRadius(); });
    // Any change of the element, typed or written by the program, sets the
    // default radius.
    // An element with a pipe section shows its default radius; a label that
    // names none keeps (or gives back) the radius the user typed.
    connect(elem_, &QLineEdit::textChanged, this, [this] {
        typed_.Show(elem_, [this] {
            bool ok = false;
            const std::int32_t e = Element(&ok);
            // Written as not greater than 0 so that a NaN radius is turned away along with 0 and
            // negative ones.
            if (!ok || !(props::DefaultBendRadius(s_.store, e, longRadius_->isChecked()) > 0)) {
                return false;
            }
            DefaultRadius();
            return true;
        });
    });
    Connect(evaluate, [this] { Evaluate(); });
    Connect(select, [this] { Select(); });
    Connect(closeButton, [this] {
        RaiseMainWindow(mainWindow_);
        close();
    });

    s_.SelectionActive = 1;
    // The boxes got their first states before the signals were connected, so both handlers are
    // called once by hand.
    KindChanged();
    DefaultRadius();
    adjustSize();
    if (mainWindow != nullptr) {
        // adjustSize has to come first, since width() enters the position: a main window at 100
        // that is 1000 wide puts a dialog 400 wide at 100 + 300 = 400. In whole numbers 250 / 15
        // gives 16 pixels.
        const QRect g = mainWindow->geometry();
        // 250 twips below the main window's top, centred.
        move(g.x() + (g.width() - width()) / 2, g.y() + 250 / 15);
    }
}

std::int32_t FrmBEND::Element(bool* ok) const
{
    // With 20 elements "7" gives 7, while "0", "21", "2.5" and text that is no number clear ok and
    // give 0. The range is checked before the cast, so the value fits.
    const auto v = props::NumberBox(Std(elem_));
    *ok = v && *v == std::floor(*v) && *v >= 1 && *v <= s_.store.ElementCount;
    return *ok ? std::int32_t(*v) : 0;
}

void FrmBEND::DefaultRadius()
{
    bool ok = false;
    const std::int32_t e = Element(&ok);
    if (!ok) {
        return;
    }
    Put(radius_, props::BendBoxText(props::DefaultBendRadius(s_.store, e, longRadius_->isChecked())));
    const auto angle = props::NumberBox(Std(angle_));
    if (angle) {
        Put(angle_, props::BendBoxText(float(*angle)));
    }
}

void FrmBEND::KindChanged()
{
    const bool elbow = kinds_[0]->isChecked();
    const bool mitre = kinds_[1]->isChecked();
    const bool socket = kinds_[2]->isChecked();
    // Disabling a box keeps its text: Inputs still reads Mitre Angle for every kind and refuses
    // when it is no number.
    angle_->setEnabled(mitre);
    // Only a welded elbow or pipe bend has flanged ends, and a socket welded
    // elbow has no long or short radius to choose.
    for (auto* f : flanges_) {
        f->setEnabled(elbow);
    }
    longRadius_->setEnabled(!socket);
    shortRadius_->setEnabled(!socket);
}

void FrmBEND::ClearResults()
{
    const char* captions[] = {"FlexCoeff", "SIFi", "SIFo"};
    for (int i = 0; i < 3; ++i) {
        results_[i]->setText(QString::fromLatin1(captions[i]));
    }
    // shown_ goes with the labels, so Select cannot arm coefficients that are no longer on view.
    shown_.reset();
}

std::optional<props::BendSelection> FrmBEND::Inputs(std::string& why) const
{
    bool ok = false;
    const std::int32_t e = Element(&ok);
    if (!ok) {
        why = "Elem Number must be an element label from 1 to " + std::to_string(s_.store.ElementCount);
        return std::nullopt;
    }
    const std::pair<const ui::NumberBox*, const char*> boxes[] = {
        {radius_, "Bend Radius"}, {angle_, "Mitre Angle"}, {pressure_, "Pressure"}};
    double values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto v = props::NumberBox(Std(boxes[i].first));
        if (!v) {
            why = std::string(boxes[i].second) + " must be a number";
            return std::nullopt;
        }
        values[i] = *v;
    }
    // The element supplies the starting record; the lines below overwrite kind, flanges, radius,
    // angle and pressure with what the boxes say.
    std::optional<props::BendInput> in = props::ElementBendInput(s_.store, e);
    if (!in) {
        why = props::kBendFailure;
        return std::nullopt;
    }
    in->Kind = kinds_[1]->isChecked()   ? props::BendKind::Mitre
               : kinds_[2]->isChecked() ? props::BendKind::SocketWelded
                                        : props::BendKind::Elbow;
    in->Flange1 = flanges_[0]->isChecked();
    in->Flange2 = flanges_[1]->isChecked();
    in->Radius = float(values[0]);
    in->MitreAngle = float(values[1]);
    in->Pressure = values[2];
    props::BendSelection sel;
    sel.Shown = *in;
    sel.DialogElem = e;
    sel.LongRadius = longRadius_->isChecked();
    // The comparison is of texts, with the default put into the boxes' format, so a default radius
    // typed by hand counts as following the element too once it has that form.
    sel.RadiusFollows =
        Std(radius_) == props::BendBoxText(props::DefaultBendRadius(s_.store, e, sel.LongRadius));
    return sel;
}

bool FrmBEND::Evaluate()
{
    std::string why;
    std::optional<props::BendSelection> sel = Inputs(why);
    std::optional<model::PipeParamRecord> rec;
    if (sel) {
        rec = props::EvaluateBend(sel->Shown, &why);
    }
    if (!rec) {
        // Results left from other boxes would be taken for these.
        ClearResults();
        s_.prompter.Message(why, "Bend Coefficients", common::Icon::Exclamation);
        return false;
    }
    // Reached only with a computed record, so a refusal leaves the former FittingRecord in place
    // although the labels are cleared.
    s_.FittingRecord = *rec;
    results_[0]->setText(QString::fromStdString(props::CoefficientText(rec->KFlex)));
    results_[1]->setText(QString::fromStdString(props::CoefficientText(rec->SifIn)));
    results_[2]->setText(QString::fromStdString(props::CoefficientText(rec->SifOut)));
    shown_ = sel;
    return true;
}

bool FrmBEND::Select()
{
    // The boxes as they stand must make a bend, and the one shown.
    std::string why;
    std::optional<props::BendSelection> now = Inputs(why);
    // The trial evaluation is made for its refusal alone; its coefficients are dropped, and why
    // gets the reason.
    if (now && !props::EvaluateBend(now->Shown, &why)) {
        now.reset();
    }
    if (now && !shown_) {
        why = "Press Evaluate first: Select stores the coefficients that Evaluate shows";
    } else if (now && !(*now == *shown_)) {
        why =
            "The boxes have changed since Evaluate: press Evaluate to show the coefficients that Select "
            "stores";
    }
    if (!now || !why.empty()) {
        s_.prompter.Message(why, "Bend Coefficients", common::Icon::Exclamation);
        return false;
    }
    const props::BendSelection sel = *shown_;
    const model::ModelStore& st = s_.store;
    // sel is captured by value, so later edits or closing the dialog do not alter what is stored;
    // the store is captured by reference and has to live as long as the armed callback.
    s_.ArmedFitting = [&st, sel](std::int32_t e, std::string& reason) {
        return props::BendForElement(st, sel, e, reason);
    };
    s_.SelectEntity = 2;
    s_.GenTask = 8;
    shell::ArmModelOperation(s_, "RunElementTask", "Bends");
    return true;
}

FrmBEND* ShowBend(shell::Session& s, QWidget* mainWindow)
{
    // An open dialog is reused with the session and main window it was made with; the arguments
    // are not looked at.
    if (g_bend) {
        g_bend->raise();
        g_bend->activateWindow();
        return g_bend;
    }
    auto* w = new FrmBEND(s, mainWindow);
    w->setAttribute(Qt::WA_DeleteOnClose);
    g_bend = w;
    w->show();
    return w;
}

void CloseBend()
{
    if (g_bend) {
        g_bend->close();
    }
}

}  // namespace propsforms
