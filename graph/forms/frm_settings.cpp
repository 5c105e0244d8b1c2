/*
 * Lets the user edit the scale, divisions, point limit and display switches of the current plot,
 * then draws it again. The constructor fills the boxes from the session's plot state, and nothing
 * is written back until Re-Plot is pressed. RePlot first has CheckSettings test the boxes, then
 * stores them, refits an axis whose scale type changed, and draws through the owner window.
 * LogChecked and RefitsToData serve both the check and the storing, so the two agree on which
 * limits will be used.
 */
#include "graph/forms/frm_settings.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/model/language/numeric_fields.h"
#include "common/text.h"
#include "graph/forms/frm_graph.h"
#include "graph/plot_engine.h"
#include "ui/cp1252.h"

namespace graph {

namespace {

// Largest maximum number of data points the plot store takes.
constexpr double kMaxDataPoints = 1000000;
// Most divisions of an axis: more would put ticks closer than the labels.
constexpr long kMaxDivisions = 100;

// Run when a limit box is left: the text is replaced by the plain form of the number read from it,
// and text that is no number becomes 0.
void RewriteSettingAsNumber(std::string& text)
{
    const std::optional<float> v = model::ParseRealText(text);
    text = v ? common::PlainFormSingle(*v) : "0";
}

QString NumberText(float v)
{
    return ui::FromWindows1252(common::StrSingle(v));
}

QString NumberText(std::int32_t v)
{
    return ui::FromWindows1252(common::Str(v));
}

// Makes a line of the axis sketch; the parent widget owns it.
QFrame* SketchLine(QWidget* parent, const char* name, bool horizontal)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    line->setLineWidth(2);
    return line;
}

}  // namespace

FrmSettings::FrmSettings(FrmGraph& owner)
    : ui::KitDialog(&owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), owner_(owner)
{
    setObjectName("frmSettings");
    setWindowTitle("Graph - Scale Settings");
    setModal(true);
    const PlotState& st = owner_.Session().plot;

    const char* limitLabels[] = {"X Max", "X Min", "Y Max", "Y Min"};
    // Maximum before minimum, X before Y: for axis 0 or 1 the maximum is at 2 * axis and the
    // minimum at 2 * axis + 1. Text1, CheckSettings and RePlot rely on this order.
    const float limits[] = {st.XMax, st.XMin, st.YMax, st.YMin};
    std::array<QLabel*, 4> limitCaptions{};
    for (int i = 0; i < 4; ++i) {
        Text1[i] = new ui::NumberBox(ui::BoxKind::Real, this);
        Text1[i]->setObjectName(QString("Text1(%1)").arg(i));
        Text1[i]->SetKeyFilter(model::KeyFilterReal);
        Text1[i]->SetLeaveCheck(RewriteSettingAsNumber);
        Text1[i]->setText(NumberText(limits[i]));
        limitCaptions[i] = new QLabel(limitLabels[i], this);
    }
    const char* countLabels[] = {"No X Div", "No Y Div", "Maximum No of Data Points"};
    // The store's capacity is one above the number of points, so 1001 is shown as 1000; RePlot
    // adds the one back.
    const std::int32_t counts[] = {st.XDivisions, st.YDivisions, st.PointCapacity - 1};
    std::array<QLabel*, 3> countCaptions{};
    for (int i = 0; i < 3; ++i) {
        Text2[i] = new ui::NumberBox(ui::BoxKind::Whole, this);
        Text2[i]->setObjectName(QString("Text2(%1)").arg(i));
        Text2[i]->SetKeyFilter(model::KeyFilterInteger);
        Text2[i]->setText(i < 2 ? NumberText(counts[i])
                                : ui::FromWindows1252(common::Trim(common::Str(counts[i]))));
        countCaptions[i] = new QLabel(countLabels[i], this);
    }
    const char* checkCaptions[] = {"Show Data Points",   "Histogram Plot",  "Log Scale",    "Log Scale",
                                   "Disable Auto-Scale", "Show Statistics", "Show Max Mins"};
    // The order must match the captions and the indexes used elsewhere. Entries 2 and 3 have the
    // same caption and differ only by axis, X then Y. The histogram box shows the mode of entry 0
    // alone.
    const bool checks[] = {st.ShowDataPoints == 1,   st.Histogram(0) == 1,   st.LogX == 1,       st.LogY == 1,
                           st.DisableAutoScale == 1, st.ShowStatistics == 1, st.ShowMaxMins == 1};
    for (int i = 0; i < 7; ++i) {
        Check1[i] = new QCheckBox(checkCaptions[i], this);
        Check1[i]->setObjectName(QString("Check1(%1)").arg(i));
        Check1[i]->setChecked(checks[i]);
    }
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setText(ui::FromWindows1252("Area =" + common::StrSingle(st.PlotArea)));
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("Command1(0)");
    RePlotButton = new QPushButton("Re-Plot", this);
    RePlotButton->setObjectName("Command1(1)");
    // QDialog makes its push buttons auto-default, so Enter typed in a box could otherwise press
    // one of them.
    RePlotButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    Connect(RePlotButton, [this] { RePlot(); });
    Connect(CancelButton, [this] { Cancel(); });

    // The axis sketch: Y limits and the Y log box up the vertical line, X
    // limits and the X log box along the horizontal one.
    auto* grid = new QGridLayout;
    grid->addWidget(limitCaptions[2], 0, 0);
    grid->addWidget(Text1[2], 0, 1);
    grid->addWidget(Check1[3], 1, 1);
    grid->addWidget(countCaptions[1], 2, 0);
    grid->addWidget(Text2[1], 2, 1);
    grid->addWidget(limitCaptions[3], 3, 0);
    grid->addWidget(Text1[3], 3, 1);
    grid->addWidget(SketchLine(this, "Line1", false), 0, 2, 4, 1);
    grid->addWidget(SketchLine(this, "Line2", true), 4, 2, 1, 4);
    grid->addWidget(limitCaptions[1], 5, 2);
    grid->addWidget(Text1[1], 6, 2);
    grid->addWidget(countCaptions[0], 5, 3);
    grid->addWidget(Text2[0], 6, 3);
    grid->addWidget(limitCaptions[0], 5, 4);
    grid->addWidget(Text1[0], 6, 4);
    grid->addWidget(Check1[2], 7, 4);

    auto* switches = new QVBoxLayout;
    // Boxes 2 and 3, the log switches, are left out because they already sit beside their axes in
    // the grid.
    for (int i : {0, 1, 4, 5, 6}) {
        switches->addWidget(Check1[i]);
    }
    switches->addWidget(countCaptions[2]);
    switches->addWidget(Text2[2]);
    switches->addWidget(Label2);
    switches->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(grid);
    top->addSpacing(12);
    top->addLayout(switches);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RePlotButton);
    buttons->addWidget(CancelButton);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttons);
    // The dialog is held at the size its layout asks for, so the user cannot stretch it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Left edge a quarter of the dialog's width right of the window's;
    // vertically centred on the screen.
    adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // height() is meaningful here because the size was adjusted just before. Without a screen the
    // dialog lines up with the top of the owner window.
    const int y = screen != nullptr ? screen->availableGeometry().center().y() - height() / 2 : owner_.y();
    move(owner_.x() + width() / 4, y);
}

// Tells the user, puts the focus on the box at fault, and always returns false so that
// CheckSettings can return the call directly.
bool FrmSettings::Refuse(QWidget* box, const std::string& text)
{
    owner_.Session().prompter.Message(text, "Graph - Scale Settings");
    box->setFocus();
    return false;
}

// Tests the boxes in turn and stops at the first refusal, so one message is shown at a time. It
// only reads the plot state, which lets RePlot give up with nothing half stored.
bool FrmSettings::CheckSettings()
{
    const char* limitNames[] = {"X Max", "X Min", "Y Max", "Y Min"};
    std::array<float, 4> limits{};
    for (int i = 0; i < 4; ++i) {
        const std::string text = common::Trim(Text1[i]->Bytes());
        const std::optional<float> v = model::ParseRealText(text);
        // Infinity is refused as well as unreadable text, since no axis can be scaled to it.
        if (!v || !std::isfinite(*v)) {
            return Refuse(Text1[i], std::string(limitNames[i]) + ": \"" + text + "\" is not a number");
        }
        limits[i] = *v;
    }
    for (int axis = 0; axis < 2; ++axis) {
        const float max = limits[2 * axis];
        const float min = limits[2 * axis + 1];
        // Equal limits are refused too, as the axis would have no length: 5 and 5 fail, 4 and 5
        // pass. The minimum's box gets the focus.
        if (!(min < max)) {
            return Refuse(Text1[2 * axis + 1], std::string(limitNames[2 * axis + 1]) + " (" +
                                                   common::Trim(common::StrSingle(min)) + ") must be below " +
                                                   limitNames[2 * axis] + " (" +
                                                   common::Trim(common::StrSingle(max)) + ")");
        }
    }
    // A log axis is drawn true or not at all: its limits must have a
    // logarithm (unless switching the scale fits them to the data), and the
    // curves must have a value it can show.
    const PlotState& st = owner_.Session().plot;
    for (int axis = 0; axis < 2; ++axis) {
        // On an axis about to be refitted the typed limits are thrown away, so a minimum of 0 must
        // not block the switch to a log scale.
        if (!LogChecked(axis) || RefitsToData(axis)) {
            continue;
        }
        // The minimum is looked at first, so it is the one named when both limits are 0 or below.
        for (int i : {2 * axis + 1, 2 * axis}) {
            if (!(limits[i] > 0)) {
                return Refuse(Text1[i], std::string(limitNames[i]) + " (" +
                                            common::Trim(common::StrSingle(limits[i])) +
                                            ") must be above 0 on a log scale");
            }
        }
    }
    // An empty text means the scales can be drawn. With both log boxes ticked the focus goes to
    // the X one.
    if (const std::string refusal = LogScaleRefusal(st, LogChecked(0), LogChecked(1)); !refusal.empty()) {
        return Refuse(Check1[LogChecked(0) ? 2 : 3], refusal);
    }
    const char* divisionNames[] = {"No X Div", "No Y Div"};
    for (int i = 0; i < 2; ++i) {
        const std::string t = common::Trim(Text2[i]->Bytes());
        if (t.empty()) {
            continue;  // keeps the value it had
        }
        // Read as the box reads its value ("+2", "2." and "1E1" are whole).
        const std::optional<double> read = Text2[i]->Value();
        // Anything unfit becomes 0 and is refused below: "2.5" is not whole, 0 is too small, 101
        // too large, while "1E1" gives 10. The range is tested before the cast, so a huge value is
        // never converted to long.
        const long v =
            read && *read == std::floor(*read) && *read >= 1 && *read <= kMaxDivisions ? long(*read) : 0;
        if (v < 1) {
            return Refuse(Text2[i], std::string(divisionNames[i]) + ": \"" + t +
                                        "\" cannot be drawn; give a whole number from 1 to " +
                                        std::to_string(kMaxDivisions));
        }
    }
    // No point at all would plot a file as one point (or none) without a word.
    if (const std::string t = common::Trim(Text2[2]->Bytes()); !t.empty()) {
        // There is no upper bound here: a count above 1000000 passes, and RePlot then keeps the
        // old capacity and says so.
        const std::optional<double> v = Text2[2]->Value();
        if (!v || *v < 1 || *v != std::floor(*v)) {
            return Refuse(Text2[2], "Maximum No of Data Points: \"" + t +
                                        "\" cannot be plotted; give a whole number from 1 to 1000000");
        }
    }
    return true;
}

// Stores the checked boxes in the plot state and draws again. The state must be complete before
// the drawing starts, and the dialog closes only after the picture is shown.
void FrmSettings::RePlot()
{
    // Settings that cannot be drawn are refused, naming the box; the plot
    // and the dialog stay as they are.
    if (!CheckSettings()) {
        return;
    }
    GraphSession& s = owner_.Session();
    PlotState& st = s.plot;
    // The same order as the boxes in Text1, so one index serves both.
    float* limits[] = {&st.XMax, &st.XMin, &st.YMax, &st.YMin};
    for (int i = 0; i < 4; ++i) {
        *limits[i] = model::ParseRealText(common::Trim(Text1[i]->Bytes())).value_or(0.0f);
    }
    // A division or point-count box left empty keeps the value it had.
    std::int32_t* divisions[] = {&st.XDivisions, &st.YDivisions};
    for (int i = 0; i < 2; ++i) {
        // An empty box gives no value here, and the old number of divisions stays.
        if (const std::optional<double> v = Text2[i]->Value()) {
            *divisions[i] = common::CLng(*v);
        }
    }
    if (const std::optional<double> points = Text2[2]->Value()) {
        const double v = *points;
        if (v > kMaxDataPoints) {
            // Only the point limit is left unchanged in this case; the other settings are still
            // stored and the plot is drawn.
            s.prompter.Message("The maximum number of data points is 1000000: the value " +
                               common::Trim(common::Str(st.PointCapacity - 1)) + " is kept");
        } else {
            // One more than the typed count, matching the subtraction in the constructor: 1000 is
            // stored as 1001.
            st.PointCapacity = common::CLng(v + 1);
        }
    }
    // Must be worked out before LogX and LogY are overwritten. RefitsToData compares the boxes
    // with the stored scales, and after the next two lines it would find no change.
    const bool refit[] = {RefitsToData(0), RefitsToData(1)};
    st.LogX = LogChecked(0) ? 1 : 0;
    st.LogY = LogChecked(1) ? 1 : 0;
    st.ShowDataPoints = Check1[0]->isChecked() ? 1 : 0;
    // Entry 0 is written next, so the list must exist first.
    if (st.HistogramMode.empty()) {
        st.ResetHistogram(5);
    }
    st.HistogramMode[0] = Check1[1]->isChecked() ? 1 : 0;
    st.DisableAutoScale = Check1[4]->isChecked() ? 1 : 0;
    st.ShowStatistics = Check1[5]->isChecked() ? 1 : 0;
    st.ShowMaxMins = Check1[6]->isChecked() ? 1 : 0;
    if (refit[0] || refit[1]) {
        // An axis whose scale changed is fitted to the data as at a plot
        // start; the other keeps the limits and divisions typed.
        const float typedX[] = {st.XMax, st.XMin};
        // The fitting calls below work on the whole plot state, so the typed values are saved for
        // an axis that is not to be refitted.
        const float typedY[] = {st.YMax, st.YMin};
        const std::int32_t typedDivisions[] = {st.XDivisions, st.YDivisions};
        AutoScaleLimits(st);
        FitAxisLimits(st, 0);
        // If only Y changed to a log scale, X gets back what was typed: limits of 100 and 0 with
        // 10 divisions return exactly, while Y keeps the fitted values.
        if (!refit[0]) {
            st.XMax = typedX[0];
            st.XMin = typedX[1];
            st.XDivisions = typedDivisions[0];
        }
        if (!refit[1]) {
            st.YMax = typedY[0];
            st.YMin = typedY[1];
            st.YDivisions = typedDivisions[1];
        }
    }

    TellOfDrawing(s, SettingsRePlotSequence(st, owner_.NewDrawing()));
    owner_.ShowDrawing();
    accept();
}

// Axis 0 is X, anything else is Y. It reads the box, not the stored scale, which may still differ.
bool FrmSettings::LogChecked(int axis) const
{
    return Check1[axis == 0 ? 2 : 3]->isChecked();
}

// True when the log box differs from the stored scale and auto-scaling is not disabled. With LogX
// at 0, ticking the X box gives true; ticking Disable Auto-Scale as well gives false, and the
// typed limits are then used. The switch is read from the dialog, so a change made in this same
// visit already counts.
bool FrmSettings::RefitsToData(int axis) const
{
    const PlotState& st = owner_.Session().plot;
    const bool was = (axis == 0 ? st.LogX : st.LogY) == 1;
    return LogChecked(axis) != was && !Check1[4]->isChecked();
}

// Nothing has to be undone, because the boxes reach the plot state only through RePlot.
void FrmSettings::Cancel()
{
    reject();
}

}  // namespace graph
