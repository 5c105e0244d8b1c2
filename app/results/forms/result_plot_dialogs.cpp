/*
 * Implements two modal dialogs, one that starts unity ratio plots and one that sets up time
 * history plots or a scan of result cases. Both load their widgets from the session's plot state,
 * and their Show functions record in FormCancelled whether they were accepted. FrmURPLOT::Plot
 * writes the choices to that state, may wait in a nested event loop for a sub-case file, loads
 * ratios through a hook and then draws or starts picking; a refused plot restores the earlier
 * state. FrmTimePlot stores its settings only on Continue.
 */
#include "app/results/forms/result_plot_dialogs.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QListWidgetItem>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "app/model/files/named_sets.h"
#include "app/model/language/numeric_fields.h"
#include "app/results/output_files.h"
#include "app/results/unity_ratios.h"
#include "app/session/operations.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace resultsforms {

namespace {

QString PlotQ(const std::string& t)
{
    return QString::fromStdString(t);
}

bool Ticked(const QCheckBox* c)
{
    return c->isChecked();
}

std::int16_t Flag(const QCheckBox* c)
{
    return c->isChecked() ? 1 : 0;
}

// Text that cannot be read as a number, such as an empty box, counts as 0.
float RealOf(const ui::NumberBox* box)
{
    return model::ParseRealText(box->text().toStdString()).value_or(0.0f);
}

constexpr std::array<const char*, 3> kKindCaptions = {"Von-Mises Stress Ratio", "Member Design UR",
                                                      "Joint Design UR"};
// Same order as kKindCaptions, so the second button gives code 5. The code selects the file
// extension and is also the index into the result record's Flags in Plot.
constexpr std::array<std::int16_t, 3> kKindCodes = {3, 5, 6};
constexpr std::array<const char*, 5> kCheckCaptions = {"Show UR Value", "Show Labels", "Show Geo.Prop",
                                                       "Life", "Sub-Cases Only in SET"};
// The position is the argument of Plot: 0 and 3 work on the current case, 1 on a results SET, and
// 2 draws again.
constexpr std::array<const char*, 4> kPlotCaptions = {"Plot Current Case", "Plot Results SET", "Re-Plot",
                                                      "Show Designed Ele."};

}  // namespace

// ---- unity ratio plots ------------------------------------------------------------------

FrmURPLOT::FrmURPLOT(shell::Session& s, URPlotHooks hooks, QWidget* mainWindow)
    : ui::KitDialog(mainWindow), s_(s), hooks_(std::move(hooks)), main_(mainWindow)
{
    setWindowTitle("Unity Ratio Plots");
    setAccessibleName("Unity Ratio Plots");
    auto* grid = new QGridLayout(this);
    for (int k = 0; k < 3; ++k) {
        Option1[k] = new QRadioButton(kKindCaptions[k], this);
        Option1[k]->setAccessibleName(kKindCaptions[k]);
        grid->addWidget(Option1[k], k, 0, 1, 2);
        connect(Option1[k], &QRadioButton::clicked, this, [this, k] { KindClicked(k); });
    }
    const std::array<const char*, 2> limitLabels = {"Lower UR Plot Limit", "Upper UR Plot Limit"};
    const std::array<const char*, 2> limitDesign = {"0.6", "900"};
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(new QLabel(limitLabels[i], this), 3 + i, 0);
        txtLIMIT[i] = new ui::NumberBox(ui::BoxKind::Real, this);
        txtLIMIT[i]->setAccessibleName(limitLabels[i]);
        // This text stays only if the stored limit is not above 0; otherwise the load step below
        // replaces it.
        txtLIMIT[i]->setText(limitDesign[i]);
        txtLIMIT[i]->SetKeyFilter(model::KeyFilterReal);
        // Leaving the box rewrites its text in one number format; what cannot be read becomes 0.
        txtLIMIT[i]->SetLeaveCheck([](std::string& text) {
            model::ValidateRealText(text);
            text = common::FormatSingle(model::ParseRealText(text).value_or(0.0f), "####0.0####");
        });
        grid->addWidget(txtLIMIT[i], 3 + i, 1);
    }
    for (int i = 0; i < 5; ++i) {
        chkURLIST[i] = new QCheckBox(kCheckCaptions[i], this);
        chkURLIST[i]->setAccessibleName(kCheckCaptions[i]);
        grid->addWidget(chkURLIST[i], 5 + i, 0);
        connect(chkURLIST[i], &QCheckBox::clicked, this, [this] { GeoPropRule(); });
    }
    chkURLIST[0]->setChecked(true);
    chkURLIST[2]->setEnabled(false);
    chkURLIST[3]->setVisible(false);
    txtSubCase = new ui::NumberBox(ui::BoxKind::Text, this);
    txtSubCase->setAccessibleName("Sub-case");
    txtSubCase->setText("Sub");
    grid->addWidget(txtSubCase, 9, 1);
    grid->addWidget(new QLabel("Add to Group ", this), 10, 0);
    txtURGroup = new ui::NumberBox(ui::BoxKind::Whole, this);
    txtURGroup->setAccessibleName("Add to Group");
    txtURGroup->setText("0");
    grid->addWidget(txtURGroup, 10, 1);
    Check1 = new QCheckBox("Contour Plot", this);
    Check1->setAccessibleName("Contour Plot");
    grid->addWidget(Check1, 11, 0);
    // Takes effect at the click, not in Plot, so Cancel does not undo it.
    connect(Check1, &QCheckBox::clicked, this, [this] {
        if (hooks_.URContours != nullptr) {
            *hooks_.URContours = Flag(Check1);
        }
    });
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(kPlotCaptions[i], this);
        Command1[i]->setAccessibleName(kPlotCaptions[i]);
        // Two buttons to a row: i = 3 goes to row 13, column 1.
        grid->addWidget(Command1[i], 12 + i / 2, i % 2);
        Connect(Command1[i], [this, i] { Plot(i); });
    }
    cmdCANCEL = new QPushButton("&Cancel", this);
    cmdCANCEL->setAccessibleName("Cancel");
    grid->addWidget(cmdCANCEL, 14, 1);
    Connect(cmdCANCEL, [this] {
        if (main_ != nullptr) {
            main_->raise();
        }
        reject();
    });
    // The file list covers the whole dialog while it waits for a sub-case.
    File1 = new QListWidget(this);
    File1->setAccessibleName("Unity ratio files");
    // The list is in no layout; Plot and resizeEvent give it its size.
    File1->setVisible(false);
    connect(File1, &QListWidget::itemClicked, this, &FrmURPLOT::FileClicked);

    // Load: the choices kept for the run.
    results::ResultPlotState& p = s_.plot;
    // A stored kind outside the table is brought into range, for example 7 to 2, before it is used
    // as an index.
    const int kind = std::clamp<int>(p.URRatioKind, 0, 2);
    Option1[kind]->setChecked(true);
    chkURLIST[3]->setVisible(kind != 0);
    // With no results shown, the limits of earlier plots are replaced in the plot state itself,
    // and the boxes below take the new values.
    if (s_.store.view.ResultsShown == 0) {
        p.URPlotLowerLimit = 0.001f;
        p.URPlotUpperLimit = 10;
    }
    if (p.URPlotLowerLimit > 0) {
        txtLIMIT[0]->setText(PlotQ(common::FormatSingle(p.URPlotLowerLimit, "#0.0##")));
    }
    if (p.URPlotUpperLimit > 0) {
        txtLIMIT[1]->setText(PlotQ(common::FormatSingle(p.URPlotUpperLimit, "#0.0##")));
    }
    chkURLIST[0]->setChecked(p.URPlotOptions[0] != 0);
    chkURLIST[1]->setChecked(p.URShowLabels != 0);
    chkURLIST[3]->setChecked(p.URLifeOption != 0);
    // Clears the stored option while labels are off, so the geometry property box does not come up
    // ticked and disabled.
    if (!Ticked(chkURLIST[1])) {
        p.URPlotOptions[1] = 0;
    }
    GeoPropRule();
    chkURLIST[2]->setChecked(p.URPlotOptions[1] != 0);
    txtSubCase->setText(ui::PathText(p.URSubCase));
    chkURLIST[4]->setChecked(p.SubCasesOnly != 0);
    // Without the hook there is no contour switch to read, and the box stays unticked.
    Check1->setChecked(hooks_.URContours != nullptr && *hooks_.URContours == 1);
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

// Stores the kind at once, so it is remembered even if the dialog is cancelled. The Life tick is
// dropped with every change of kind, but URLifeOption changes only in Plot.
void FrmURPLOT::KindClicked(int k)
{
    s_.plot.URRatioKind = std::int16_t(k);
    chkURLIST[3]->setVisible(k == 2);
    chkURLIST[3]->setChecked(false);
}

void FrmURPLOT::GeoPropRule()
{
    chkURLIST[2]->setEnabled(Ticked(chkURLIST[1]));
}

void FrmURPLOT::FileClicked(QListWidgetItem* item)
{
    if (item == nullptr) {
        return;
    }
    results::ResultPlotState& p = s_.plot;
    // Taken from the item's data, which holds the name's bytes; the shown text may differ from
    // them for a name that is not UTF-8.
    p.URFileName = item->data(Qt::UserRole).toByteArray().toStdString();
    std::string tag = results::SubCaseTagOf(s_.store.ModelName, p.URFileName);
    // The tag is kept without its leading dot: ".A" is stored and shown as "A".
    if (!tag.empty() && tag.front() == '.') {
        tag.erase(0, 1);
    }
    p.URSubCase = tag;
    txtSubCase->setText(ui::PathText(tag));
    EndWait();
}

// Does nothing when no wait is running, so closeEvent can call it at any time.
void FrmURPLOT::EndWait()
{
    if (wait_ != nullptr) {
        wait_->quit();
    }
}

void FrmURPLOT::closeEvent(QCloseEvent* e)
{
    // Set before the wait ends, because Plot tests it as soon as its event loop returns.
    closed_ = true;
    EndWait();
    ui::KitDialog::closeEvent(e);
}

void FrmURPLOT::resizeEvent(QResizeEvent* e)
{
    ui::KitDialog::resizeEvent(e);
    File1->setGeometry(rect());
}

// A group number the drawing can give: a whole number from 0 to the number
// of groups the model can hold. Anything else is told before a plot starts.
bool FrmURPLOT::GroupNumber(std::int16_t& group)
{
    // Read as every whole box reads its text: "+2", "2." and "2E1" are whole.
    const std::string text = common::Trim(txtURGroup->text().toStdString());
    const int capacity = std::max<int>(0, s_.store.MaxElems);
    const std::optional<double> read = ui::ReadBoxText(ui::BoxKind::Whole, text);
    // The range is tested on the double, so a huge number is never converted to int. With a
    // capacity of 500, "2E1" gives 20, while "501" and unreadable text give -1 and the message.
    const int value = read && *read >= 0 && *read <= capacity ? int(*read) : -1;
    if (value < 0) {
        s_.prompter.Message("Add to Group must be a whole number from 0 to " + std::to_string(capacity),
                            shell::kProduct);
        return false;
    }
    group = std::int16_t(value);
    return true;
}

// Runs the button at position i. The checks come in an order that lets each refusal after the copy
// of the state call giveUp, which leaves the dialog without an accepted result. Success ends in
// accept().
void FrmURPLOT::Plot(int i)
{
    if (Waiting()) {
        return;  // one wait for a sub-case at a time
    }
    std::int16_t group = 0;
    if (!GroupNumber(group)) {
        return;
    }
    results::ResultPlotState& p = s_.plot;
    // A plot refused below leaves the view and the plot state as they were:
    // no caption of a plot that was not made.
    const results::ResultPlotState plotBefore = p;
    const std::int16_t sourceBefore = s_.URPlotSource;
    const std::int16_t kindBefore = s_.views.at(std::size_t(s_.CurView)).ViewPlotKind;
    // Restores what is changed before the last possible refusal. The view's set name and title are
    // written only after that point, so they need no copy. A result case opened through the hook
    // stays.
    const auto giveUp = [&] {
        p = plotBefore;
        s_.URPlotSource = sourceBefore;
        s_.views.at(std::size_t(s_.CurView)).ViewPlotKind = kindBefore;
    };
    s_.URPlotSource = std::int16_t(i);
    p.URPlotButton = std::int16_t(i);
    p.ResultCodeText.clear();
    p.PlotCaption = "UR Plot";
    const bool current = i == 0 || i == 3;
    // The view has no result case yet, so the hook gets the chance to supply one. The case is
    // tested again afterwards, as the hook may be absent or may have brought none.
    if (current && s_.views.at(std::size_t(s_.CurView)).ViewResultCase == -1) {
        if (hooks_.OpenResults) {
            hooks_.OpenResults();
        }
        if (s_.views.at(std::size_t(s_.CurView)).ViewResultCase < 0) {
            giveUp();
            return;
        }
    }
    views::ViewRecord& v = s_.views.at(std::size_t(s_.CurView));
    v.ViewPlotKind = 9;
    int kind = 0;
    // Stops at 2 without testing the last button, so kind is a valid index even if none is
    // checked.
    while (kind < 2 && !Option1[kind]->isChecked()) {
        ++kind;
    }
    p.DesignCodeType = kKindCodes[std::size_t(kind)];
    const std::string ext = results::UnityRatioExtension(p.DesignCodeType);
    p.URPlotOptions[0] = Flag(chkURLIST[0]);
    p.URPlotLowerLimit = RealOf(txtLIMIT[0]);
    p.URPlotUpperLimit = RealOf(txtLIMIT[1]);
    p.URGroupNumber = group;
    p.URShowLabels = Flag(chkURLIST[1]);
    p.URPlotOptions[1] = Flag(chkURLIST[2]);
    p.URLifeOption = Flag(chkURLIST[3]);
    // This button draws with the fixed range 0 to 900 and no labels. The user's own limits and
    // label choices stay in the fields set above, ready for the next time the dialog opens.
    if (i == 3) {
        p.URLabelOption = 0;
        p.URDrawLowerLimit = 0;
        p.URDrawUpperLimit = 900;
        p.URElemLabelOption = 0;
    } else {
        p.URLabelOption = p.URPlotOptions[0];
        p.URDrawLowerLimit = p.URPlotLowerLimit;
        p.URDrawUpperLimit = p.URPlotUpperLimit;
        p.URElemLabelOption = p.URShowLabels;
    }
    p.URFileName.clear();

    // The plain ratio file of the case and its sub-case files, names
    // matched without regard to case.
    const std::string c = std::to_string(v.ViewResultCase);
    const std::string plain = s_.store.ModelName + ext + c;
    // For model M, extension E and case 3, plain is "ME3" and the sub-case pattern is "M.*E3".
    const std::string subPattern = s_.store.ModelName + ".*" + ext + c;
    File1->clear();
    int subFiles = 0;
    // Listed by the file system's bytes, so that a folder or a name not in
    // UTF-8 is listed too; each item keeps its name's bytes.
    for (const std::string& name : results::MatchingFiles(s_.store.ModelDir, {plain, subPattern})) {
        // The plain file is listed but not counted, so if it is the only one no choice is asked
        // for.
        if (common::WildcardMatch(subPattern, name)) {
            ++subFiles;
        }
        auto* item = new QListWidgetItem(ui::FromShownText(name), File1);
        item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    }
    if (current && subFiles > 0) {
        const QString caption = windowTitle();
        setWindowTitle(caption + "     Click on Sub Case");
        File1->setGeometry(rect());
        File1->raise();
        File1->setVisible(true);
        // The wait ends when FileClicked has stored the file name and sub-case, or when the dialog
        // is closed. The dialog keeps handling events meanwhile, which is why Plot first tests
        // Waiting().
        QEventLoop wait;
        wait_ = &wait;
        wait.exec();
        wait_ = nullptr;
        File1->setVisible(false);
        setWindowTitle(caption);
        if (closed_) {
            giveUp();
            return;  // the dialog was closed while it waited: no plot
        }
    }
    if (hooks_.URContours != nullptr && *hooks_.URContours == 1) {
        p.LegendView = s_.CurView;
    }

    if (i == 1) {
        const bool chosen = s_.services.SelectCase && s_.services.SelectCase(9);
        const std::string& set = s_.loads.CurComb;
        // Without a new choice, the standing set still serves if its name is not blank and its
        // file exists: set "4" needs the model path followed by ".Q4".
        if (!chosen && (common::Trim(set).empty() ||
                        !common::FindFileNoCase(s_.store.ModelPath + ".Q" + common::Trim(set)))) {
            // No results SET was chosen ("No Files Exist", or the choice
            // given up) and none stands: nothing is plotted.
            giveUp();
            return;
        }
        p.URCaseText = "Results SET " + set;
        // A fresh choice leaves its description in DialogFileName. For a standing set it is read
        // from the index; a set name that is not a number, or an index that cannot be read, costs
        // only the description and not the plot.
        if (chosen) {
            p.URCaseDescription = common::Trim(s_.DialogFileName);
        } else {
            const std::optional<std::int32_t> number = common::ReadWholeField(set, 0, s_.store.MaxNamedSets);
            try {
                p.URCaseDescription = number
                                          ? common::Trim(loads::ReadNamedSet(s_.store.ModelPath,
                                                                             loads::kResultSetIndex, *number)
                                                             .Description)
                                          : std::string();
            } catch (const std::exception&) {
                p.URCaseDescription.clear();
            }
        }
        v.ViewResultsSet = common::Trim(set);
        v.ViewSetTitle = p.URCaseDescription;
        p.URSubCase = common::Trim(ui::PathBytes(txtSubCase->text()));
        p.SubCasesOnly = Flag(chkURLIST[4]);
        if (hooks_.LoadUnityRatios) {
            // The argument is 1 for the set, or 2 with "Sub-Cases Only in SET" ticked; the current
            // case passes 0 below.
            hooks_.LoadUnityRatios(std::int16_t(p.SubCasesOnly + 1));
        }
    } else if (i == 2) {
        // Drawing again loads no ratios and skips the picking step below; it uses the options and
        // limits just stored.
        s_.ViewCommand(0);
        if (main_ != nullptr) {
            main_->raise();
        }
        accept();
        return;
    } else {
        loads::NamedSetRecord record;
        try {
            record = loads::ReadNamedSet(s_.store.ModelPath, loads::kResultsIndex, v.ViewResultCase);
        } catch (const std::exception& e) {
            s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
            giveUp();
            return;
        }
        // The flag at the position of the design code must be 1: Member Design UR looks at
        // Flags[5].
        if (record.Flags[std::size_t(p.DesignCodeType)] != 1) {
            s_.prompter.Message(
                "UR File Does NOT Exist for the Current Case\nRun Individual Results or Design to Create",
                shell::kProduct);
            giveUp();
            return;
        }
        p.URCaseText = "Result Case " + common::Str(std::int32_t(v.ViewResultCase));
        p.URCaseDescription = common::Trim(v.ViewCaseTitle);
        v.ViewResultsSet.clear();
        v.ViewSetTitle.clear();
        if (hooks_.LoadUnityRatios) {
            hooks_.LoadUnityRatios(0);
        }
    }

    // With PersistPlot set, the user picks what to plot; otherwise the view is drawn at once and
    // any pick action is ended.
    if (p.PersistPlot != 0) {
        s_.PickAction = 70;
        s_.SelectEntity = 2;
        const std::int16_t method = s_.store.input.SelectMode;
        bool picking = true;
        // Selection by label or group needs a range first, and picking goes on only if that form
        // leaves a selection active. Other methods go straight to the prompt.
        if (method == shell::kSelectLabel || method == shell::kSelectGroup) {
            s_.ShowForm("frmSELRANGE", "The range selection dialog");
            picking = s_.SelectionActive == 1;
        }
        if (picking && hooks_.PromptGroupPick) {
            hooks_.PromptGroupPick();
        }
    } else {
        s_.ViewCommand(0);
        s_.PickAction = 0;
        s_.SetStatus("");
    }
    if (main_ != nullptr) {
        main_->raise();
    }
    accept();
}

void ShowURPlot(shell::Session& s, const URPlotHooks& hooks, QWidget* mainWindow)
{
    FrmURPLOT dialog(s, hooks, mainWindow);
    // Anything but accept() counts as cancelled, including closing the window.
    s.FormCancelled = dialog.exec() != QDialog::Accepted;
}

// ---- time plot settings ------------------------------------------------------------------

FrmTimePlot::FrmTimePlot(shell::Session& s, QWidget* mainWindow) : ui::KitDialog(mainWindow), s_(s)
{
    // DialogMode must be set before the dialog is built. It changes only the captions and the
    // visible sliders; both uses share the same settings.
    const bool scan = s.DialogMode == 2;
    setWindowTitle(scan ? "Animate Results" : "Wendrath Time Hist Plots");
    setAccessibleName(windowTitle());
    auto* grid = new QGridLayout(this);
    const std::array<const char*, 2> boxLabels = {"Time History Case Number", "Frame/Time Step  Increment"};
    const std::array<const char*, 2> scanLabels = {"Result Case Scan Range", "No of Scan Passes"};
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(scan ? scanLabels[i] : boxLabels[i], this);
        txtCase[i] = new ui::NumberBox(ui::BoxKind::Whole, this);
        txtCase[i]->setAccessibleName(Label1[i]->text());
        txtCase[i]->SetKeyFilter(model::KeyFilterInteger);
        txtCase[i]->SetLeaveCheck([this, i](std::string& text) { CheckRange(i, text); });
        grid->addWidget(Label1[i], i, 0);
        grid->addWidget(txtCase[i], i, 1);
    }
    const std::array<const char*, 3> sliderLabels = {"Start Point %", "Speed", "End Point %"};
    for (int i = 0; i < 3; ++i) {
        sliderLabel[i] = new QLabel(sliderLabels[i], this);
        Slider1[i] = new QSlider(Qt::Horizontal, this);
        Slider1[i]->setAccessibleName(sliderLabels[i]);
        const bool speed = i == 1;
        Slider1[i]->setRange(speed ? -100 : 0, 100);
        Slider1[i]->setSingleStep(1);
        Slider1[i]->setPageStep(speed ? 10 : 5);
        Slider1[i]->setTickInterval(speed ? 20 : 10);
        Slider1[i]->setTickPosition(QSlider::TicksBelow);
        grid->addWidget(sliderLabel[i], 2 + i, 0);
        grid->addWidget(Slider1[i], 2 + i, 1);
    }
    if (scan) {
        // The hidden sliders still hold their values, and Continue writes them back.
        for (int i : {0, 2}) {
            sliderLabel[i]->setVisible(false);
            Slider1[i]->setVisible(false);
        }
    }
    Command1 = new QPushButton("Continue", this);
    Command1->setAccessibleName("Continue");
    grid->addWidget(Command1, 5, 1);
    Connect(Command1, [this] { Continue(); });

    // What is shown; the settings change only on "Continue".
    const std::array<std::int16_t, 5>& t = s.plot.TimePlotSettings;
    // good_ is the text CheckRange falls back to, so it starts with the loaded values. An
    // increment below 1 is shown as 10.
    good_[0] = QString::number(t[0]);
    good_[1] = QString::number(t[1] < 1 ? 10 : t[1]);
    txtCase[0]->setText(good_[0]);
    txtCase[1]->setText(good_[1]);
    Slider1[0]->setValue(t[2]);
    Slider1[1]->setValue(t[3]);
    // The end must lie above the start: a stored start of 40 with an end of 30 shows 100.
    Slider1[2]->setValue(t[4] > t[2] ? t[4] : 100);
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

// A box holds a whole number as every whole box reads one ("+2", "2."), and
// it must fit a setting: a negative number or one above 32767 is refused and
// the box gets back its last good text.
void FrmTimePlot::CheckRange(int box, std::string& text)
{
    const std::optional<double> v = ui::ReadBoxText(ui::BoxKind::Whole, text);
    // Empty text passes and becomes the last good text; the range matches what a 16-bit setting
    // can hold.
    if (!common::Trim(text).empty() && (!v || *v < 0 || *v > 32767)) {
        s_.prompter.Message("Enter a whole number from 0 to 32767", shell::kProduct);
        text = good_[std::size_t(box)].toStdString();
        return;
    }
    good_[std::size_t(box)] = QString::fromStdString(text);
}

void FrmTimePlot::Continue()
{
    std::array<std::int16_t, 5>& t = s_.plot.TimePlotSettings;
    for (int i = 0; i < 2; ++i) {
        const double value = std::round(txtCase[i]->Number());
        // The clamp keeps the conversion within 16 bits whatever the box holds: 40000 would be
        // stored as 32767.
        t[std::size_t(i)] = std::int16_t(std::clamp(value, 0.0, 32767.0));
    }
    // The sliders fill places 2 to 4 in their own order, so the speed is at 3, as the constructor
    // reads it.
    t[2] = std::int16_t(Slider1[0]->value());
    t[3] = std::int16_t(Slider1[1]->value());
    t[4] = std::int16_t(Slider1[2]->value());
    accept();
}

void ShowTimePlot(shell::Session& s, QWidget* mainWindow)
{
    FrmTimePlot dialog(s, mainWindow);
    s.FormCancelled = dialog.exec() != QDialog::Accepted;
}

}  // namespace resultsforms
