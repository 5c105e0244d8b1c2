/*
 * Defines tees, flanges and other connections, and valves, and writes their flexibility and stress
 * factors to the pipe parameter records of elements. SetMode lays the window out for one of the
 * three modes and KindChosen settles the kind within it. A tee has to pass Evaluate, which keeps
 * its elements and results in members, before Enter can write it. A connection can be entered
 * directly on one element, while Select arms a pick operation that applies a connection or valve
 * to what is picked next. Enter's writes go through WriteRecords, which compares first and handles
 * the undo journal. The window is modeless and at most one is tracked at a time.
 */
#include "app/props/forms/frm_tee.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/model/store/pipe_params.h"
#include "app/props/forms/form_support.h"
#include "app/props/pipe_fittings.h"
#include "app/session/model_commands.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "common/text.h"

namespace propsforms {

namespace {

// Becomes null by itself when the window is deleted, so it can be tested without any bookkeeping
// on close.
QPointer<FrmTee> g_tee;
constexpr const char* kTeeTitle = "Tee/Connection/Flanges  Definition & Coefficients";

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// A value box: "e" typed becomes "E"; a number is written with three decimals
// when the box is left.
ui::NumberBox* TeeValueBox(QWidget* parent, const QString& name, const QString& caption, const char* text)
{
    auto* b = new ui::NumberBox(ui::BoxKind::Real, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setText(QString::fromLatin1(text));
    b->SetKeyFilter(props::KeyFilterCapitalE);
    // The check rewrites the text in place through its reference; t is moved out but assigned
    // again in the same statement.
    b->SetLeaveCheck([](std::string& t) { t = props::TeeBoxLeft(std::move(t)); });
    return b;
}

// The extra value box takes the caption of its label, which changes with the kind.
void Recaption(QLabel* label, ui::NumberBox* box, const QString& caption)
{
    label->setText(caption);
    box->setAccessibleName(caption);
}

}  // namespace

FrmTee::FrmTee(shell::Session& s, QWidget* mainWindow)
    : ui::KitDialog(mainWindow), s_(s), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmTee"));
    setWindowTitle(QString::fromLatin1(kTeeTitle));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const char* modeCaptions[] = {"Tee/Branch", "Flanges/Conn's", "Valves"};
    for (int i = 0; i < 3; ++i) {
        modes_[i] = new QRadioButton(QString::fromLatin1(modeCaptions[i]), this);
        modes_[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        modes_[i]->setAccessibleName(modes_[i]->text());
    }
    modes_[0]->setChecked(true);
    kinds_ = new QComboBox(this);
    kinds_->setObjectName(QStringLiteral("cmbTee"));
    const char* elemCaptions[] = {"Pipe Elem", "Branch Elem", "Pipe Elem"};
    const char* elemNames[] = {"Pipe Elem 1", "Branch Elem", "Pipe Elem 2"};
    for (int i = 0; i < 3; ++i) {
        // The label is fetched through the session when the box asks for it, so it's the one
        // picked at that time and not at construction.
        elems_[i] =
            ElementLabelBox(this, QStringLiteral("Text2(%1)").arg(i), s_, [&s] { return s.PickedLabel; });
        elems_[i]->setAccessibleName(QString::fromLatin1(elemNames[i]));
        elems_[i]->setText(QStringLiteral("1"));
        elemLabels_[i] = Caption(this, elemCaptions[i]);
    }
    for (int i = 0; i < 2; ++i) {
        ends_[i] = new QCheckBox(QStringLiteral("Node%1").arg(i + 1), this);
        ends_[i]->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        ends_[i]->setAccessibleName(ends_[i]->text());
        ends_[i]->setChecked(true);
    }
    extra_ =
        TeeValueBox(this, QStringLiteral("Text1(0)"), QStringLiteral("Reinforcement Thickness"), "0.000");
    extraLabel_ = Caption(this, "Reinforcement Thickness");
    extraLabel_->setObjectName(QStringLiteral("Label1(0)"));
    for (int i = 0; i < 3; ++i) {
        const char* names[] = {"KFlex", "SIFi", "SIFo"};
        coeffs_[i] =
            TeeValueBox(this, QStringLiteral("Text1(%1)").arg(i + 1), QString::fromLatin1(names[i]), "");
    }
    active_ = new QCheckBox(QStringLiteral("Active"), this);
    active_->setObjectName(QStringLiteral("Check2"));
    active_->setAccessibleName(active_->text());
    evaluate_ = Button(this, "Evaluate", "Command1");
    enter_ = Button(this, "Enter", "Command2(0)");
    auto* closeButton = Button(this, "&Close", "Command2(1)");
    select_ = Button(this, "Select", "Command3");

    auto* top = new QVBoxLayout(this);
    auto* modeRow = new QHBoxLayout;
    for (auto* m : modes_) {
        modeRow->addWidget(m);
    }
    top->addLayout(modeRow);
    top->addWidget(kinds_);
    auto* grid = new QGridLayout;
    // Index 1 is the branch, but it's shown in the last column: the two run pipes stand side by
    // side, then the branch.
    const int order[] = {0, 2, 1};
    for (int c = 0; c < 3; ++c) {
        grid->addWidget(elemLabels_[order[c]], 0, c);
        grid->addWidget(elems_[order[c]], 1, c);
    }
    grid->addWidget(ends_[0], 2, 0);
    grid->addWidget(ends_[1], 2, 1);
    grid->addWidget(extraLabel_, 3, 0);
    grid->addWidget(extra_, 3, 1);
    // Each heading stands over its own box.
    grid->addWidget(ui::HeadingsOver(this, QStringLiteral("KFlex           SIFi            SIFo"),
                                     {coeffs_[0], coeffs_[1], coeffs_[2]}),
                    4, 0, 1, 3);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(coeffs_[i], 5, i);
    }
    grid->addWidget(active_, 6, 0);
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(evaluate_);
    buttons->addWidget(enter_);
    buttons->addWidget(select_);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    top->addLayout(buttons);

    for (int i = 0; i < 3; ++i) {
        // clicked comes from the user alone, so the setChecked call inside SetMode doesn't lead
        // back here.
        connect(modes_[i], &QRadioButton::clicked, this, [this, i] { SetMode(i); });
        // A tee evaluation belongs to the elements it was made on.
        connect(elems_[i], &ui::NumberBox::Changed, this, [this] {
            if (mode_ == 0) {
                enter_->setEnabled(false);
            }
        });
    }
    connect(kinds_, &QComboBox::activated, this, [this](int index) { KindChosen(index); });
    connect(active_, &QCheckBox::toggled, this, [this](bool on) { SetActive(on); });
    Connect(evaluate_, [this] { Evaluate(); });
    Connect(enter_, [this] { Enter(); });
    Connect(select_, [this] { Select(); });
    Connect(closeButton, [this] {
        RaiseMainWindow(mainWindow_);
        close();
    });

    SetMode(0);
    adjustSize();
    if (mainWindow != nullptr) {
        const QRect g = mainWindow->geometry();
        // Centred across the main window and 16 pixels below its top, as the integer division 250
        // / 15 gives 16. A main window 1000 wide at x 100 puts a dialog 400 wide at 100 + 300 =
        // 400.
        move(g.x() + (g.width() - width()) / 2, g.y() + 250 / 15);
    }
}

void FrmTee::SetActive(bool on)
{
    for (auto* c : coeffs_) {
        c->setEnabled(on);
    }
}

// Hides and disables everything that depends on the mode, then brings back what the new one needs.
// Mode 0 is tees with three element boxes, mode 1 connections with the first element box and the
// node ticks, and mode 2 valves with neither, as a valve is applied only by picking.
void FrmTee::SetMode(int mode)
{
    mode_ = mode;
    modes_[mode]->setChecked(true);
    active_->setChecked(false);
    extra_->hide();
    extraLabel_->hide();
    enter_->setEnabled(false);
    select_->hide();
    evaluate_->hide();
    SetActive(false);
    kinds_->clear();
    const bool tee = mode == 0;
    for (int i = 0; i < 3; ++i) {
        elems_[i]->setVisible(mode != 2 && (i == 0 || tee));
        elemLabels_[i]->setVisible(mode != 2 && (i == 0 || tee));
    }
    for (auto* e : ends_) {
        e->setVisible(mode == 1);
    }
    if (tee) {
        kind_ = props::kFirstTeeKind;
        evaluate_->show();
        for (const auto& e : props::TeeEntries()) {
            kinds_->addItem(Q(e));
        }
    } else if (mode == 1) {
        kind_ = props::kFirstConnKind;
        enter_->setEnabled(true);
        select_->show();
        for (auto* c : coeffs_) {
            c->setText(QStringLiteral("1"));
        }
        for (const auto& e : props::ConnEntries()) {
            kinds_->addItem(Q(e));
        }
        extra_->show();
        Recaption(extraLabel_, extra_, QStringLiteral("Flange Table"));
        extraLabel_->show();
    } else {
        kind_ = props::kValveKind;
        select_->show();
        for (auto* c : coeffs_) {
            c->setText(QStringLiteral("0.1"));
        }
        kinds_->addItem(Q(props::ValveEntry()));
        // Active was unticked above, so this is a real change and its toggled signal opens the
        // coefficient boxes. KindChosen leaves valves alone, so the 0.1 values stay.
        active_->setChecked(true);
    }
    kinds_->setCurrentIndex(0);
    // Setting the index from code doesn't emit activated, so the first kind has to be applied by
    // hand.
    KindChosen(0);
}

// The kind is the first kind of the mode plus the list position, so the entries have to be listed
// in the order of their kind numbers. Tee kinds 5 and 7 alone use the extra box, as a thickness or
// a radius; connections use it for the flange table.
void FrmTee::KindChosen(int index)
{
    if (mode_ == 2) {
        return;
    }
    extra_->hide();
    extraLabel_->hide();
    if (mode_ == 0) {
        kind_ = props::kFirstTeeKind + index;
        if (kind_ == 5 || kind_ == 7) {
            Recaption(extraLabel_, extra_,
                      kind_ == 5 ? QStringLiteral("Reinforcement Thickness") : QStringLiteral("Tee Radius"));
            extra_->show();
            extraLabel_->show();
        }
        return;
    }
    extra_->show();
    Recaption(extraLabel_, extra_, QStringLiteral("Flange Table"));
    extraLabel_->show();
    kind_ = props::kFirstConnKind + index;
    const auto c = props::ConnectionCoefficients(kind_);
    for (int i = 0; i < 3; ++i) {
        coeffs_[i]->setText(Q(common::ExactPlainFormSingle(c[i])));
    }
    // Kind 16 opens its coefficients for typing at once. The other connections show theirs locked
    // until Active is ticked.
    SetActive(kind_ == 16);
}

// Returns false so that a caller can show the message and fail in one statement.
bool FrmTee::Refuse(const std::string& text)
{
    s_.prompter.Message(text, kTeeTitle, common::Icon::Exclamation);
    return false;
}

// Stops at the first bad box, with v possibly filled in part, so callers use v only when this
// returns true.
bool FrmTee::Coefficients(float (&v)[3])
{
    const char* names[] = {"KFlex", "SIFi", "SIFo"};
    for (int i = 0; i < 3; ++i) {
        const auto x = props::NumberBox(Text(coeffs_[i]));
        if (!x) {
            return Refuse(std::string(names[i]) + ": enter a number");
        }
        if (const std::string problem = props::CoefficientProblem(names[i], *x); !problem.empty()) {
            return Refuse(problem);
        }
        v[i] = float(*x);
    }
    return true;
}

namespace {

// An element box: a whole number from 0 to ElementCount, or nullopt.
std::optional<std::int32_t> ElementBox(const ui::NumberBox* box, const model::ModelStore& st)
{
    const auto v = props::NumberBox(Text(box));
    // Comparing with the floor turns away fractions: 12 passes, 12.5 doesn't. Zero passes too and
    // is left to the caller to deal with.
    if (!v || *v != std::floor(*v) || *v < 0 || *v > st.ElementCount) {
        return std::nullopt;
    }
    return std::int32_t(*v);
}

}  // namespace

// Enter is disabled before any check and enabled again only at the end, so a failed evaluation
// can't leave an earlier result ready to be written. The coefficient boxes are locked meanwhile
// and then follow the Active tick.
bool FrmTee::Evaluate()
{
    if (mode_ != 0) {
        return false;
    }
    enter_->setEnabled(false);
    SetActive(false);
    std::int32_t e[3] = {};
    const char* names[] = {"first run pipe", "branch", "second run pipe"};
    for (int i = 0; i < 3; ++i) {
        const auto v = ElementBox(elems_[i], s_.store);
        if (!v) {
            return Refuse(std::string("The ") + names[i] + " must be an element label from 1 to " +
                          std::to_string(s_.store.ElementCount));
        }
        e[i] = *v;
    }
    const std::int32_t p1 = e[0], b = e[1], p2 = e[2];
    const std::string problem = props::TeeGeometryProblem(s_.store, p1, p2, b);
    if (!problem.empty()) {
        return Refuse(problem);
    }
    float extra = 0;
    if (kind_ == 5 || kind_ == 7) {
        const auto x = props::NumberBox(Text(extra_));
        if (!x) {
            return Refuse(extraLabel_->text().toStdString() + ": enter a number");
        }
        if (const std::string problem = props::TeeExtraProblem(extraLabel_->text().toStdString(), *x);
            !problem.empty()) {
            return Refuse(problem);
        }
        extra = float(*x);
    }
    // Diameter and wall come from the first run pipe alone. A geometry code outside the table
    // gives 0 for them instead of an invalid read.
    const int g = s_.store.ElemGeom[p1];
    const float od = s_.store.GeomOD.InRange(g) ? s_.store.GeomOD[g] : 0.0f;
    const float wall = s_.store.GeomWall.InRange(g) ? s_.store.GeomWall[g] : 0.0f;
    const auto c = props::EvaluateTee(kind_, od, wall, extra);
    if (!c) {
        return Refuse("Ensure diameter and wall of the first run pipe are defined");
    }
    // The shared record takes the tee's pad or radius only once checked here:
    // Insert Bend reads that field as a bend radius.
    if (kind_ == 5 || kind_ == 7) {
        s_.FittingRecord.BendRadius = extra;
    }
    // Enter writes to these elements without reading the boxes again. That holds because a change
    // in an element box disables Enter while in tee mode.
    p1_ = p1;
    p2_ = p2;
    b_ = b;
    end_ = props::TeeEndCode(s_.store, p1, b);
    // The extra value goes to one of two fields: 0.5 typed for kind 5 gives tr_ 0.5 and rx_ 0, for
    // kind 7 the reverse. Other kinds leave both 0.
    tr_ = kind_ == 5 ? extra : 0.0f;
    rx_ = kind_ == 7 ? extra : 0.0f;
    coeffs_[0]->setText(Q(common::ExactPlainFormSingle(c->KFlex)));
    coeffs_[1]->setText(Q(common::PlainForm(c->SifIn)));
    coeffs_[2]->setText(Q(common::ExactPlainFormSingle(c->SifOut)));
    SetActive(active_->isChecked());
    enter_->setEnabled(true);
    return true;
}

// Opens the file, looks for any difference, and only then touches the undo journal, file and
// store. Returns true when nothing differs as well, since the model already holds what was asked
// for.
bool FrmTee::WriteRecords(const std::vector<std::pair<std::int32_t, model::PipeParamRecord>>& records,
                          const std::vector<std::pair<std::int32_t, std::int16_t>>& orientation)
{
    model::ModelStore& st = s_.store;
    try {
        shell::ReopenPipeParamFile(s_);
    } catch (const std::exception& e) {
        return Refuse(std::string("The pipe parameter file could not be opened: ") + e.what());
    }
    // Fittings entered again as they stand store and mark nothing.
    bool changed = false;
    try {
        for (const auto& [e, rec] : records) {
            // The type held in the store and the record in the file both have to match. After the
            // first difference no further record is read.
            changed = changed || st.ElemHasPipeParams[e] != rec.Type ||
                      !(model::ReadPipeParams(st.PipeParamFile, e) == rec);
        }
    } catch (const std::exception&) {
        changed = true;  // a record the file lacks is written
    }
    for (const auto& [e, node] : orientation) {
        changed = changed || st.ElemNode3[e] != node;
    }
    if (!changed) {
        // The shared record ends up as it would after a real write: the last record of the list.
        if (!records.empty()) {
            s_.FittingRecord = records.back().second;
        }
        return true;
    }
    if (s_.services.OpenUndoStep) {
        s_.services.OpenUndoStep();
    }
    for (const auto& [e, rec] : records) {
        // Journalled ahead of the writes, while the element still has its old values. The single
        // undo step opened above covers the whole list.
        if (s_.services.JournalElement) {
            s_.services.JournalElement(std::int16_t(e));
        }
        model::WritePipeParams(st.PipeParamFile, e, rec);
        st.ElemHasPipeParams[e] = rec.Type;
        s_.FittingRecord = rec;
    }
    // For a tee both lists name the same elements, so each one here was journalled in the loop
    // above.
    for (const auto& [e, node] : orientation) {
        st.ElemNode3[e] = node;
    }
    st.ModelModified = 1;
    return true;
}

// A connection is built from the boxes as they stand now, a tee from the members Evaluate left
// plus the coefficient boxes, which may have been edited since. Valves are turned away.
bool FrmTee::Enter()
{
    if (mode_ == 2 || !enter_->isEnabled()) {
        return false;
    }
    float v[3] = {};
    if (!Coefficients(v)) {
        return false;
    }
    model::PipeParamRecord rec;
    rec.Type = props::FittingTypeOfKind(kind_);
    rec.KFlex = v[0];
    rec.SifIn = v[1];
    rec.SifOut = v[2];
    if (mode_ == 1) {
        const auto p1 = ElementBox(elems_[0], s_.store);
        const auto table = props::NumberBox(Text(extra_));
        if (!p1) {
            return Refuse("The pipe element must be an element label from 0 to " +
                          std::to_string(s_.store.ElementCount));
        }
        if (!table) {
            return Refuse("Flange Table: enter a number");
        }
        // Label 0 is within the range of the box but gives no element to write, so Enter ends
        // without a message.
        if (*p1 == 0) {
            return false;
        }
        const bool n1 = ends_[0]->isChecked();
        const bool n2 = ends_[1]->isChecked();
        if (n1 || n2) {
            // Node1 alone gives 1, Node2 alone 2, and both 3.
            end_ = std::int16_t(n1 && n2 ? 3 : n1 ? 1 : 2);
        }
        if (end_ == 0) {
            return Refuse("Tick the element end the connection is at");
        }
        rec.End = end_;
        // For a connection the BendRadius field carries the flange table number.
        rec.BendRadius = float(*table);
        return WriteRecords({{*p1, rec}}, {});
    }
    rec.BendRadius = tr_;
    rec.MitreAngle = rx_;
    std::vector<std::pair<std::int32_t, model::PipeParamRecord>> records;
    std::vector<std::pair<std::int32_t, std::int16_t>> orientation;
    for (const auto& w : props::TeeWrites(s_.store, p1_, end_, p2_, b_, rec)) {
        records.emplace_back(w.Element, w.Record);
        orientation.emplace_back(w.Element, w.OrientationNode);
    }
    // Every tee needs its own evaluation.
    enter_->setEnabled(false);
    // Enter is already disabled here, so a failed write needs a new evaluation too.
    return WriteRecords(records, orientation);
}

// Writes no element itself: it builds a record, shares it through the session and arms the
// operation that runs on the pick. Tees are excluded because their values depend on the elements
// evaluated.
bool FrmTee::Select()
{
    if (mode_ == 0) {
        return false;
    }
    float v[3] = {};
    if (!Coefficients(v)) {
        return false;
    }
    model::PipeParamRecord rec;
    // The same code Enter gives for both nodes ticked; the node ticks aren't read here.
    rec.End = 3;
    rec.KFlex = v[0];
    rec.SifIn = v[1];
    rec.SifOut = v[2];
    rec.Type = props::FittingTypeOfKind(kind_);
    if (mode_ == 1) {
        const auto table = props::NumberBox(Text(extra_));
        if (!table) {
            return Refuse("Flange Table: enter a number");
        }
        rec.BendRadius = float(*table);
    }
    s_.FittingRecord = rec;
    // The elements chosen get these values, whatever fills the shared record
    // before the pick.
    s_.ArmedFitting = [rec](std::int32_t, std::string&) {
        return std::optional<model::PipeParamRecord>(rec);
    };
    // The picks store, and mark the model, each fitting that changes.
    s_.SelectEntity = std::int16_t(mode_ == 1 ? 1 : 2);
    // Entity, task and operation name go together: 1, 9 and RunNodeTask for connections, 2, 8 and
    // RunElementTask for valves.
    s_.GenTask = std::int16_t(mode_ == 1 ? 9 : 8);
    shell::ArmModelOperation(s_, mode_ == 1 ? "RunNodeTask" : "RunElementTask", "Tee/Flanges/Conn's");
    return true;
}

// Brings an open window forward with its entries untouched. A new one deletes itself on closing,
// which clears g_tee and lets the next call build another.
FrmTee* ShowTee(shell::Session& s, QWidget* mainWindow)
{
    if (g_tee) {
        g_tee->raise();
        g_tee->activateWindow();
        return g_tee;
    }
    auto* w = new FrmTee(s, mainWindow);
    w->setAttribute(Qt::WA_DeleteOnClose);
    g_tee = w;
    w->show();
    return w;
}

// Does nothing when no window is open.
void CloseTee()
{
    if (g_tee) {
        g_tee->close();
    }
}

}  // namespace propsforms
