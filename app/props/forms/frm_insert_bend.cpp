#include "app/props/forms/frm_insert_bend.h"

#include <cmath>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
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

constexpr const char* kTitle = "Insert  Bend";

// A box with its caption as accessible name and its first text.
ui::NumberBox* Named(ui::NumberBox* b, const char* caption, const std::string& text)
{
    b->setAccessibleName(QString::fromLatin1(caption));
    b->setText(QString::fromStdString(text));
    return b;
}

// A whole number from lo to 32767 in the box, or nullopt.
std::optional<std::int16_t> Whole(const ui::NumberBox* box, int lo)
{
    const auto v = box->Value();
    if (!v || *v != std::floor(*v) || *v < lo || *v > 32767) {
        return std::nullopt;
    }
    return std::int16_t(*v);
}

}  // namespace

bool HoldsBendCoefficients(const shell::Session& s)
{
    const model::PipeParamRecord& r = s.FittingRecord;
    return r.Type >= 1 && r.Type <= 5 && r.BendRadius > 0;
}

FrmInsertBend::FrmInsertBend(shell::Session& s, QWidget* mainWindow) : ui::KitDialog(mainWindow), s_(s)
{
    setObjectName(QStringLiteral("frmInsertBend"));
    setWindowTitle(QString::fromLatin1(kTitle));
    // The radius keeps every digit typed ("1,5" is 1.5, 12345.6 stays). It
    // proposes the radius of this model's last bend insertion only: no value
    // another command or model left behind.
    const float radius = s.store.input.InsertBendRadius;
    radius_ = Named(RealBox(this, QStringLiteral("Text1"), model::KeyFilterReal, props::BendBoxText),
                    "Bend Radius", radius > 0 ? common::ExactPlainFormSingle(radius) : std::string());
    segments_ = Named(WholeBox(this, QStringLiteral("Text2(0)")), "Number of Segments (Elements)", "1");
    startNode_ = Named(WholeBox(this, QStringLiteral("Text2(1)")), "Start Node",
                       std::to_string(s.store.NodeCount + 1));
    const char* captions[] = {"Standard Beam Elements", "Use Bend Elements (Type 2 TanInt)",
                              "Use Bend Elements (Type 3 CeofCu)"};
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        options_[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
    }
    apply_ = new QCheckBox(QStringLiteral("Apply Active Bend Coefficients"), this);
    apply_->setObjectName(QStringLiteral("Check1(0)"));
    apply_->setEnabled(HoldsBendCoefficients(s));
    const float values[] = {s.FittingRecord.KFlex, s.FittingRecord.SifIn, s.FittingRecord.SifOut};
    for (int i = 0; i < 3; ++i) {
        coeffs_[i] = new QLabel(QString::fromStdString(props::CoefficientText(values[i])), this);
        coeffs_[i]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
    }
    auto* pick = Button(this, "Pick Elements", "Command1(0)");
    auto* cancel = Button(this, "&Cancel", "Command1(1)");

    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(Caption(this, "Bend Radius"), 0, 0);
    grid->addWidget(radius_, 0, 1);
    grid->addWidget(Caption(this, "Number of Segments (Elements)"), 1, 0);
    grid->addWidget(segments_, 1, 1);
    grid->addWidget(Caption(this, "Start Node"), 2, 0);
    grid->addWidget(startNode_, 2, 1);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(options_[i], 3 + i, 0, 1, 2);
    }
    grid->addWidget(apply_, 6, 0, 1, 2);
    auto* labels = new QHBoxLayout;
    for (auto* l : coeffs_) {
        labels->addWidget(l);
    }
    top->addLayout(grid);
    top->addLayout(labels);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pick);
    buttons->addStretch();
    buttons->addWidget(cancel);
    top->addLayout(buttons);

    for (int i = 0; i < 3; ++i) {
        connect(options_[i], &QRadioButton::clicked, this, [this, i] { ChooseOption(i); });
    }
    Connect(pick, [this] { PickElements(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    const int mode = s.store.input.InsertBendMode;
    options_[mode >= 0 && mode <= 2 ? mode : 1]->setChecked(true);
    segments_->setEnabled(!options_[1]->isChecked());
    s.ApplyBendCoeffs = 0;
    adjustSize();
    if (mainWindow != nullptr) {
        move(mainWindow->geometry().x() + (mainWindow->geometry().width() - width()) / 2,
             mainWindow->geometry().y() + 1550 / 15);
    }
}

void FrmInsertBend::ChooseOption(int i)
{
    options_[i]->setChecked(true);
    segments_->setText(i == 0 ? QStringLiteral("4") : QStringLiteral("1"));
    segments_->setEnabled(i != 1);
}

bool FrmInsertBend::PickElements()
{
    const auto refuse = [this](const char* text) {
        s_.prompter.Message(text, kTitle, common::Icon::Exclamation);
        return false;
    };
    if (s_.store.input.ActCsys != 0) {
        return refuse("Global Coord System must be active");
    }
    const auto radius = radius_->Value();
    if (!radius || !(*radius > 0)) {
        return refuse("No Radius defined");
    }
    const auto typed = segments_->Value();
    if (typed && *typed < 1) {
        return refuse("Number of segments cannot be < 1");
    }
    const auto segments = Whole(segments_, 1);
    if (!segments) {
        return refuse("Number of segments: enter a whole number from 1 to 32767");
    }
    const auto start = Whole(startNode_, 1);
    if (!start) {
        return refuse("Start Node: enter a whole number from 1 to 32767");
    }
    int mode = 0;
    for (int i = 0; i < 3; ++i) {
        if (options_[i]->isChecked()) {
            mode = i;
        }
    }
    s_.ApplyBendCoeffs = std::int16_t(apply_->isChecked() && HoldsBendCoefficients(s_) ? 1 : 0);
    s_.store.input.InsertBendMode = std::int16_t(mode);
    s_.BendStartNode = *start;
    s_.store.input.InsertBendRadius = float(*radius);
    s_.BendSegments = *segments;
    s_.PickState[0] = shell::kPickElem;
    s_.GenTask = 76;
    s_.SelectEntity = 1;
    s_.FirstPickedElem = 0;
    s_.SetStatus("Insert Bend - Pick first Element");
    accept();
    return true;
}

void ShowInsertBend(shell::Session& s, QWidget* mainWindow)
{
    FrmInsertBend dialog(s, mainWindow);
    dialog.exec();
}

}  // namespace propsforms
