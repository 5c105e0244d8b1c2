/*
 * Asks which time history to plot and writes the answer into the session. The constructor builds
 * the controls while designing_ holds the click handlers off, then replays the kept choices
 * through those same handlers. The handlers store option choices at once and keep the component
 * number in step with the buttons, numbers for the aft end lying 6 above those of the fore end.
 * Labels, cases and the component number reach the session in Ok, which checks them first and
 * leaves the dialog open when one is refused.
 */
#include "graph/forms/frm_force_hist.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdlib>

#include "app/model/language/numeric_fields.h"
#include "common/text.h"
#include "graph/beam_scan.h"
#include "graph/forms/frm_graph.h"
#include "ui/cp1252.h"

namespace graph {

namespace {

constexpr int kComponentOptions[] = {1, 2, 3, 4, 5, 6, 13, 14, 15, 16};

QString Text(const std::string& s)
{
    return ui::FromWindows1252(s);
}

std::string Whole(std::int32_t v)
{
    return common::Trim(common::Str(v));
}

// Used when a pressure box is left: a readable number is rewritten in plain form, and text that
// cannot be read as a number becomes "0".
void RewriteAsNumber(std::string& text)
{
    const std::optional<float> v = model::ParseRealText(text);
    text = v ? common::PlainFormSingle(*v) : "0";
}

// The value of a whole-number box; nullopt when it is empty.
std::optional<std::int32_t> BoxValue(const ui::NumberBox* box)
{
    const std::optional<double> v = box->Value();
    if (!v) {
        return std::nullopt;
    }
    // The limit is applied before the conversion because a value such as 3000000000 does not fit
    // 32 bits; it becomes 2147483647.
    return *v > 2147483647.0 ? 2147483647 : common::CLng(*v);
}

}  // namespace

FrmForceHist::FrmForceHist(FrmGraph& owner)
    : ui::KitDialog(&owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), s_(owner.Session())
{
    setObjectName("frmForceHist");
    setWindowTitle("Time History  Plots");
    setModal(true);

    // Plot type.
    auto* typeFrame = new QGroupBox("Plot Type", this);
    auto* typeLayout = new QVBoxLayout(typeFrame);
    auto* typeGroup = new QButtonGroup(this);
    const char* types[] = {"Global Motion", "Element Forces", "Element Stresses", "Couple Forces"};
    for (int i = 0; i < 4; ++i) {
        Option1[i] = new QRadioButton(types[i], typeFrame);
        Option1[i]->setObjectName(QString("Option1(%1)").arg(i));
        typeGroup->addButton(Option1[i], i);
        typeLayout->addWidget(Option1[i]);
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // The toggled signal comes from the button going off as well as from the one going on;
            // testing `on` makes a change of choice act once. The designing_ test keeps the
            // constructor's own setup from reaching the session.
            if (on && !designing_) {
                PlotTypeClick(i);
            }
        });
    }
    // Motion type.
    MotionFrame = new QGroupBox("Motion Type", this);
    auto* motionLayout = new QVBoxLayout(MotionFrame);
    auto* motionGroup = new QButtonGroup(this);
    const char* motions[] = {"Displacement", "Velocity", "Acceleration"};
    for (int i = 0; i < 3; ++i) {
        Option4[i] = new QRadioButton(motions[i], MotionFrame);
        Option4[i]->setObjectName(QString("Option4(%1)").arg(i));
        motionGroup->addButton(Option4[i], i);
        motionLayout->addWidget(Option4[i]);
        connect(Option4[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !designing_) {
                s_.history.MotionType = static_cast<std::int16_t>(i);
            }
        });
    }
    // Component.
    auto* compFrame = new QGroupBox("Component", this);
    auto* compLayout = new QGridLayout(compFrame);
    auto* compGroup = new QButtonGroup(this);
    // The keys are component numbers of the fore end, and 7 to 12 are left out because the aft end
    // reaches them by adding 6. The map is walked in key order, which fixes the layout below.
    const std::map<int, const char*> comps = {
        {1, "Dx (Fx, Sx)"},         {2, "Dy (Fy, Sy)"},           {3, "Dz (Fz, Sz)"},
        {4, "Rx (Mx, St)"},         {5, "Ry (My, Sby)"},          {6, "Rz (Mz, Sbz)"},
        {13, "VM Combined Stress"}, {14, "VM Utiilsation Ratio"}, {15, "Comb Bending Stress    (for CHS)"},
        {16, "Hoop Stress"}};
    int row = 0;
    for (const auto& [index, caption] : comps) {
        auto* b = new QRadioButton(caption, compFrame);
        b->setObjectName(QString("Option3(%1)").arg(index));
        compGroup->addButton(b, index);
        // Fills six rows, then a second column: the seventh button, number 13, lands in row 0 of
        // column 1. Ten buttons leave rows 4 and 5 of that column free for the two check boxes.
        compLayout->addWidget(b, row % 6, row / 6);
        ++row;
        Option3[index] = b;
        b->setEnabled(index < 13);
        connect(b, &QRadioButton::toggled, this, [this, index](bool on) {
            if (on && !designing_) {
                ComponentClick(index);
            }
        });
    }
    VMScan = new QCheckBox("VM Stress Scan  (All elems)", compFrame);
    VMScan->setObjectName("VMScan");
    chkURPlot = new QCheckBox("Create Ele UR Plot File", compFrame);
    chkURPlot->setObjectName("chkURPlot");
    compLayout->addWidget(VMScan, 4, 1);
    compLayout->addWidget(chkURPlot, 5, 1);
    connect(chkURPlot, &QCheckBox::toggled, this, [this](bool on) {
        if (!designing_) {
            s_.history.WriteUnityFile = on ? 1 : 0;
        }
    });

    // End.
    auto* endGroup = new QButtonGroup(this);
    const char* ends[] = {"Fore", "Aft"};
    for (int i = 0; i < 2; ++i) {
        Option2[i] = new QRadioButton(ends[i], this);
        Option2[i]->setObjectName(QString("Option2(%1)").arg(i));
        endGroup->addButton(Option2[i], i);
        connect(Option2[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !designing_) {
                EndClick(i);
            }
        });
    }

    // Boxes and their labels.
    const char* labels[] = {"Wendrath Result Case No",
                            "Element Label",
                            "Couple Label",
                            "Component Number",
                            "",
                            "Wendrath Analysis Option Case ID",
                            "Node Label",
                            "Internal Pressure (N/m2)",
                            "External Pressure (N/m2)"};
    for (int i = 0; i < 9; ++i) {
        Label2[i] = new QLabel(labels[i], this);
        Label2[i]->setObjectName(QString("Label2(%1)").arg(i));
    }
    for (int i = 0; i < 6; ++i) {
        Text2[i] = new ui::NumberBox(ui::BoxKind::Whole, this);
        Text2[i]->setObjectName(QString("Text2(%1)").arg(i));
        Text2[i]->SetKeyFilter(model::KeyFilterInteger);
        // Lets eventFilter see double clicks on these boxes, which fetch a label from the
        // clipboard.
        Text2[i]->installEventFilter(this);
    }
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new ui::NumberBox(ui::BoxKind::Real, this);
        Text1[i]->setObjectName(QString("Text1(%1)").arg(i));
        Text1[i]->SetKeyFilter(model::KeyFilterReal);
        Text1[i]->SetLeaveCheck(RewriteAsNumber);
        Text1[i]->setText("0");
    }
    // The option case follows the result case while it is typed.
    ui::FollowTyping(Text2[0], Text2[4]);
    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1(0)");
    // Qt lets Enter press an auto-default button of a dialog; without this, Enter in a box could
    // close the dialog before the entries are complete.
    Command1->setAutoDefault(false);
    Connect(Command1, [this] { Ok(); });

    // Design states: the motion plot type.
    for (QWidget* w : std::initializer_list<QWidget*>{VMScan, chkURPlot, Text2[3], Option2[0], Option2[1],
                                                      Text2[1], Label2[1], Text2[2], Label2[2], Text1[0],
                                                      Text1[1], Label2[7], Label2[8]}) {
        // These states must agree with what PlotTypeClick(0) sets. When the kept plot type is 0
        // its button is already checked, no signal comes and PlotTypeClick does not run. The
        // component number box Text2[3] is not enabled again by the clicks, so its number follows
        // the option buttons.
        w->setEnabled(false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Text1[0], Text1[1], Label2[7], Label2[8]}) {
        // Though hidden, the pressure boxes are still filled from the kept values and read back by
        // Ok, so the pressures survive from one opening to the next.
        w->setVisible(false);
    }
    Option1[0]->setChecked(true);
    Option4[0]->setChecked(true);
    Option3[1]->setChecked(true);
    Option2[0]->setChecked(true);
    Text2[3]->setText("1");

    auto* boxes = new QGridLayout;
    const int order[][2] = {{0, 0}, {5, 4}, {6, 5}, {1, 1}, {2, 2}, {3, 3}, {7, 0}, {8, 1}};
    int r = 0;
    for (const auto& pair : order) {
        boxes->addWidget(Label2[pair[0]], r, 0);
        // Each pair is a label index and a box index; labels 7 and 8 go with the real-number boxes
        // of Text1, the others with Text2. Label 4 is not in the list because it shows the model
        // name above the grid.
        boxes->addWidget(pair[0] >= 7 ? static_cast<QWidget*>(Text1[pair[1]]) : Text2[pair[1]], r, 1);
        ++r;
    }
    auto* endRow = new QHBoxLayout;
    endRow->addWidget(Option2[0]);
    endRow->addWidget(Option2[1]);
    boxes->addLayout(endRow, r, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(typeFrame);
    left->addWidget(MotionFrame);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(Label2[4]);
    right->addLayout(boxes);
    right->addWidget(compFrame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    right->addLayout(buttons);
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(left);
    outer->addLayout(right);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Load: the selection and the kept values; from here the clicks act.
    designing_ = false;
    HistorySelection& h = s_.history;
    HistoryDialogState& d = s_.historyDialog;
    Text2[0]->setText(Text(Whole(h.HistoryCase)));
    Text2[4]->setText(Text(Whole(h.OptionCase)));
    if (h.MotionType >= 0 && h.MotionType <= 2) {
        Option4[h.MotionType]->setChecked(true);
    }
    Text2[1]->setText(Text(Whole(std::abs(d.ElementLabel))));
    Text2[2]->setText(Text(Whole(d.CoupleLabel)));
    Text2[5]->setText(Text(Whole(d.NodeLabel)));
    if (h.HistoryComponent == 0) {
        h.HistoryComponent = 1;
    }
    SetComponentText(h.HistoryComponent);
    Text1[0]->setText(Text(common::PlainFormSingle(d.InternalPressure)));
    Text1[1]->setText(Text(common::PlainFormSingle(d.ExternalPressure)));
    if (d.ComponentOption == 0) {
        d.ComponentOption = 1;
    }
    // The kept choices, each through its click, then the kept component again.
    const std::int16_t type = d.PlotType, end = d.End, option = d.ComponentOption;
    // The plot type goes first, because a couple plot resets the component to 1 and the end to
    // Fore and would wipe out choices made before it. The clicks also write into `d`, which is why
    // the kept values were copied beforehand.
    Option1[std::clamp<int>(type, 0, 3)]->setChecked(true);
    Option2[std::clamp<int>(end, 0, 1)]->setChecked(true);
    // Looking up an unknown number with [] would insert an empty entry and call through a null
    // pointer, so a kept option without a button is passed over.
    if (Option3.count(option) != 0) {
        Option3[option]->setChecked(true);
    }
    // Replaying an aft end shifts the number: a kept 9 becomes 15 in EndClick. Writing the kept
    // component last undoes what the clicks made of it.
    SetComponentText(h.HistoryComponent);
    Label2[4]->setText(Text("Model:" + s_.ModelName));

    if (!d.ModelRead) {
        // Set before the attempt, so a model that cannot be read is reported once and not at each
        // opening. LoadBeamSections leaves the tables untouched on failure, and Ok then tries the
        // header counts alone.
        d.ModelRead = true;
        try {
            LoadBeamSections(s_.beams, s_.ModelPath);
        } catch (const std::exception& e) {
            s_.prompter.Message(std::string("The model files cannot be read: ") + e.what());
        }
    }

    // The size must be settled here because height() and width() are used to place the dialog
    // below.
    adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int y = screen != nullptr ? screen->availableGeometry().center().y() - height() / 2 : owner.y();
    move(owner.x() + width() / 4, y);
}

void FrmForceHist::SetComponentText(int value)
{
    Text2[3]->setText(QString::number(value));
}

int FrmForceHist::ComponentText() const
{
    return static_cast<int>(Text2[3]->Number());
}

void FrmForceHist::PlotTypeClick(int index)
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             Option3[13], Option3[14], Option3[15], Option3[16], VMScan, chkURPlot, Option2[0], Option2[1],
             Label2[2], Text2[2], Label2[6], Text2[5], Label2[1], Text2[1], Label2[7], Label2[8], Text1[0],
             Text1[1], MotionFrame}) {
        // All controls that depend on the plot type are switched off first and each branch
        // switches on its own, so nothing stays enabled from the type before.
        w->setEnabled(false);
    }
    s_.historyDialog.PlotType = static_cast<std::int16_t>(index);
    if (index == 1 || index == 2) {
        for (QWidget* w : std::initializer_list<QWidget*>{Label2[1], Text2[1], Option2[0], Option2[1]}) {
            w->setEnabled(true);
        }
        if (index == 2) {
            for (QWidget* w :
                 std::initializer_list<QWidget*>{Option3[13], Option3[14], Option3[15], Option3[16], VMScan,
                                                 chkURPlot, Label2[7], Label2[8], Text1[0], Text1[1]}) {
                w->setEnabled(true);
            }
        }
        return;
    }
    if (index == 0) {
        Label2[6]->setEnabled(true);
        Text2[5]->setEnabled(true);
        MotionFrame->setEnabled(true);
    } else {
        Label2[2]->setEnabled(true);
        Text2[2]->setEnabled(true);
    }
    Option3[1]->setChecked(true);
    // Checking a button that is already on sends no signal, so the number is also written
    // directly.
    SetComponentText(1);
    Option2[0]->setChecked(true);
    // Written a second time on purpose: if Aft was on, the line above ran EndClick(0), which took
    // 6 off the 1 and left -5.
    SetComponentText(1);
}

void FrmForceHist::ComponentClick(int index)
{
    int value = index;
    // The aft end adds 6: option 3 gives 9 and option 13 gives 19. An enabled element box stands
    // for a force or stress plot, as PlotTypeClick enables it for those two types alone.
    if (Text2[1]->isEnabled() && Option2[1]->isChecked()) {
        value = index + 6;
    }
    SetComponentText(value);
    // Kept without the shift for the end, so that it still names a button when the dialog opens
    // again.
    s_.historyDialog.ComponentOption = static_cast<std::int16_t>(index);
}

void FrmForceHist::EndClick(int index)
{
    // The number is shifted from its present value, not worked out from the option, so this must
    // run once per change of end, as the toggled signal provides: 3 goes to 9 and back to 3.
    s_.historyDialog.End = static_cast<std::int16_t>(index);
    if (index == 1) {
        SetComponentText(ComponentText() + 6);
        s_.history.AftEnd = 1;
    } else {
        SetComponentText(ComponentText() - 6);
        s_.history.AftEnd = 0;
    }
}

std::string FrmForceHist::GetClip(int kind)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const std::string text = clipboard != nullptr ? ui::ToWindows1252(clipboard->text()) : std::string();
    const char* tag = kind == 1 ? "ZKE" : "ZKN";
    // Searching backwards from position 0 tests for a prefix: "ZKE125" gives "125" for kind 1.
    // Other clipboard text gives an empty string, so a double click then empties the box.
    return text.rfind(tag, 0) == 0 ? text.substr(3) : std::string();
}

bool FrmForceHist::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 6; ++i) {
            if (watched == Text2[i]) {
                Text2[i]->setText(Text(GetClip(i == 5 ? 2 : 1)));
                // Ends the event here, so the box does not also act on the double click, for
                // instance by selecting a word.
                return true;
            }
        }
    }
    return ui::KitDialog::eventFilter(watched, event);
}

void FrmForceHist::Ok()
{
    const std::optional<std::int32_t> resultCase = BoxValue(Text2[0]);
    const std::optional<std::int32_t> optionCase = BoxValue(Text2[4]);
    const std::optional<std::int32_t> component = BoxValue(Text2[3]);
    if (!resultCase) {
        s_.prompter.Message("Enter the Wendrath result case number");
        return;
    }
    if (!optionCase) {
        s_.prompter.Message("Enter the Wendrath analysis option case ID");
        return;
    }
    if (!component) {
        s_.prompter.Message("Choose a component");
        return;
    }
    HistorySelection& h = s_.history;
    HistoryDialogState& d = s_.historyDialog;
    // A blank label counts as 0, which the range test below refuses for the label the plot uses
    // once the model counts are known.
    std::int32_t element = BoxValue(Text2[1]).value_or(0);
    std::int32_t couple = BoxValue(Text2[2]).value_or(0);
    std::int32_t node = BoxValue(Text2[5]).value_or(0);
    const int plot = d.PlotType;
    const bool byElement = plot == 1 || plot == 2;
    // A plot of another kind keeps element 1 in the dialog for a blank box.
    if (element == 0 && !byElement) {
        element = 1;
    }
    // The label the plot type uses must be an item of the model: any other
    // would be plotted as another item's history. Nothing of the history
    // chosen changes before the labels are taken.
    const char* kind = plot == 0 ? "Node" : byElement ? "Element" : "Couple";
    const std::int32_t label = plot == 0 ? node : byElement ? element : couple;
    std::optional<ModelCounts> counts;
    // The loaded tables serve first. Otherwise the header file is tried alone, since it may be
    // readable even when the element or section file is missing or short.
    if (s_.beams.Loaded) {
        counts = s_.beams.counts;
    } else {
        try {
            counts = ReadModelCounts(s_.ModelPath);
        } catch (const std::exception&) {
            // No counts: the labels stand as entered.
        }
    }
    if (counts) {
        const char* kinds = plot == 0 ? "nodes" : byElement ? "elements" : "couples";
        const std::int32_t count = plot == 0   ? counts->NodeCount
                                   : byElement ? counts->ElementCount
                                               : counts->CoupleCount;
        if (label < 1 || label > count) {
            s_.prompter.Message(std::string(kind) + " " + std::to_string(label) + " is not in the model (" +
                                std::to_string(count) + " " + kinds + "): nothing is plotted");
            return;
        }
    }
    // Without counts an upper limit is unknown, so just an element label below 1 is refused; node
    // and couple labels pass as entered.
    if (!counts && byElement && label < 1) {
        s_.prompter.Message("Element " + std::to_string(label) + " is no element label: nothing is plotted");
        return;
    }
    h.HistoryCase = *resultCase;
    h.OptionCase = *optionCase;
    h.HistoryComponent = *component;
    h.ScanAllElements = VMScan->isChecked() ? 1 : 0;
    d.ElementLabel = element;
    d.CoupleLabel = couple;
    d.NodeLabel = node;
    // Text that cannot be read as a number is stored as a pressure of 0 and does not hold up the
    // dialog.
    d.InternalPressure = model::ParseRealText(Text1[0]->Bytes()).value_or(0.0f);
    d.ExternalPressure = model::ParseRealText(Text1[1]->Bytes()).value_or(0.0f);
    if (d.PlotType == 2) {
        // The sign tells the two element plots apart: element 12 is stored as -12 for stresses and
        // 12 for forces. ElementLabel was set before this change, so the dialog shows 12 again
        // next time.
        element = -element;
    }
    // All three are cleared first, so a label from an earlier plot of another kind cannot stay
    // beside the new one.
    h.HistoryElement = 0;
    h.HistoryCouple = 0;
    h.HistoryNode = 0;
    if (d.PlotType == 0) {
        h.HistoryNode = node;
    } else if (d.PlotType == 1 || d.PlotType == 2) {
        h.HistoryElement = element;
        const std::int32_t e = std::abs(element);
        // The size test guards the index, and the whole check is passed over when no tables are
        // loaded. The message does not stop the choice: the selection stands and the dialog still
        // closes as accepted.
        if (s_.beams.Loaded && e < static_cast<std::int32_t>(s_.beams.BeamType.size()) &&
            s_.beams.BeamType[e] == 0) {
            s_.prompter.Message("Linear elements or couples (Type 0) cannot be plotted");
        }
    } else {
        h.HistoryCouple = couple;
    }
    // Both display switches are cleared with each accepted choice, so those of the plot before do
    // not carry over to the new one.
    s_.plot.ShowStatistics = 0;
    s_.plot.ShowMaxMins = 0;
    accept();
}

}  // namespace graph
