/*
 * Builds the two tool windows and turns what the user does in them into calls on
 * views::SavedViews, which holds the rules; the dialogs keep little state of their own. After a
 * call that may change the dimension state, FrmDim reads it back through Sync, while FrmRotateMod
 * copies the rows it is given into its sliders and labels. Program changes to the controls are
 * kept from acting as input, by QSignalBlocker or, for the sliders, by the setting_ flag.
 * SavedViewForms creates a dialog when it is first asked for, lets Qt delete it on closing, and
 * sees through its QPointers that it is gone.
 */
#include "app/views/forms/saved_view_forms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace viewforms {

namespace {

// A tool window with a small title bar and no window buttons.
constexpr Qt::WindowFlags kBareToolFlags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
// FrmDim goes without the close button, since its own Close command first asks DimRemoveAll(true)
// whether it may close.
constexpr Qt::WindowFlags kClosableToolFlags = kBareToolFlags | Qt::WindowCloseButtonHint;

// Gives the indexed control name: "optDim" and 1 become "optDim(1)".
QString FormIndex(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// Returns the widget with its own type, so that a control can be created, named and stored in one
// expression.
template <class W>
W* Named(W* widget, const QString& objectName, const QString& accessible)
{
    widget->setObjectName(objectName);
    widget->setAccessibleName(accessible);
    return widget;
}

// Auto-default is switched off because Enter typed in a box of a QDialog would otherwise press
// such a button.
QPushButton* PlainButton(QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* b = Named(new QPushButton(caption, parent), objectName, caption);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// ---- " Add Dimensions" ---------------------------------------------------------------------

FrmDim::FrmDim(shell::Session& s, views::SavedViews& rules, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kBareToolFlags), s_(s), rules_(rules)
{
    setObjectName(QStringLiteral("frmDim"));
    setWindowTitle(QString::fromLatin1(views::kDimensionCaption));
    auto* top = new QHBoxLayout(this);
    auto* axes = new QGridLayout;
    // The group makes the three axes exclusive, whatever other radio buttons the dialog may hold.
    axes_ = new QButtonGroup(this);
    static const char* const captions[3] = {"X Dimension", "Y Dimension", "Z Dimension"};
    for (int i = 0; i < 3; ++i) {
        const QString caption = QString::fromLatin1(captions[i]);
        axis_[std::size_t(i)] = Named(new QRadioButton(caption, this), FormIndex("optDim", i), caption);
        axes_->addButton(axis_[std::size_t(i)], i);
        auto* box = Named(new ui::NumberBox(ui::BoxKind::Real, this), FormIndex("txtDim", i),
                          caption + QStringLiteral(" Offset"));
        box->setFixedWidth(60);
        box->SetKeyFilter(model::KeyFilterReal);
        box->SetLeaveCheck(model::ValidateRealText);
        box_[std::size_t(i)] = box;
        axes->addWidget(axis_[std::size_t(i)], i, 0);
        axes->addWidget(box, i, 1);
        // clicked comes from the user only, not from setChecked. Code that checks an axis itself
        // must therefore call AxisClicked too, as the load below does.
        connect(axis_[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { AxisClicked(i); });
        connect(box, &ui::NumberBox::Changed, this, [this, i] { BoxChanged(i); });
    }
    top->addLayout(axes);
    auto* checks = new QVBoxLayout;
    static const char* const checkCaptions[3] = {"Align to Last", "Active", "Link"};
    for (int i = 0; i < 3; ++i) {
        const QString caption = QString::fromLatin1(checkCaptions[i]);
        check_[std::size_t(i)] = Named(new QCheckBox(caption, this), FormIndex("chkOff", i), caption);
        checks->addWidget(check_[std::size_t(i)]);
    }
    top->addLayout(checks);
    // toggled also fires on setChecked, so Sync has to block the signals of these boxes or it
    // would run the switches again.
    connect(check_[0], &QCheckBox::toggled, this, [this](bool on) { rules_.DimAlign(on); });
    connect(check_[1], &QCheckBox::toggled, this, [this](bool on) { rules_.DimActiveSwitch(on); });
    connect(check_[2], &QCheckBox::toggled, this, [this](bool on) { rules_.DimLinkSwitch(on); });

    auto* commands = new QVBoxLayout;
    QPushButton* undo = PlainButton(this, FormIndex("Command1", 2), QStringLiteral("Undo Last"));
    QPushButton* removeAll = PlainButton(this, FormIndex("Command1", 1), QStringLiteral("Remove All"));
    QPushButton* closeButton = PlainButton(this, FormIndex("Command1", 0), QStringLiteral("Close"));
    commands->addWidget(undo);
    commands->addWidget(removeAll);
    commands->addWidget(closeButton);
    top->addLayout(commands);
    auto* file = new QVBoxLayout;
    QPushButton* save = PlainButton(this, FormIndex("Command2", 1), QStringLiteral("S"));
    QPushButton* restore = PlainButton(this, FormIndex("Command2", 0), QStringLiteral("R"));
    save->setFixedWidth(28);
    restore->setFixedWidth(28);
    file->addWidget(save);
    file->addWidget(restore);
    top->addLayout(file);

    Connect(undo, [this] {
        rules_.DimUndo();
        Sync();
    });
    Connect(removeAll, [this] {
        rules_.DimRemoveAll(false);
        Sync();
    });
    // The answer of DimRemoveAll(true) decides whether the window closes. Sync runs either way, so
    // a window that stays open shows the state as the call left it.
    Connect(closeButton, [this] {
        const bool closing = rules_.DimRemoveAll(true);
        Sync();
        if (closing) {
            close();
        }
    });
    Connect(save, [this] { rules_.DimSaveScratch(); });
    Connect(restore, [this] {
        // No axis is chosen and the boxes show 0; the hidden box stays hidden.
        axes_->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, so the loop works only
        // while exclusivity is off.
        for (QRadioButton* b : axis_) {
            b->setChecked(false);
        }
        axes_->setExclusive(true);
        for (ui::NumberBox* b : box_) {
            // Blocked so that BoxChanged does not run and send these zeros on to SetDimBox.
            const QSignalBlocker block(b);
            b->setText(QStringLiteral("0"));
        }
        rules_.DimRestoreScratch();
    });

    // Load: creation on, the Y axis chosen.
    check_[1]->setChecked(true);
    rules_.DimActiveSwitch(true);
    axis_[1]->setChecked(true);
    // setChecked emits no clicked, so the axis is passed on by hand; this also fills the boxes and
    // hides the Y box.
    AxisClicked(1);
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
}

// Choosing an axis resets all three boxes. With i = 1 the Y box takes "0.2" and is hidden, while
// the X and Z boxes take "0" and are shown. The texts are set with signals blocked, so they do not
// reach SetDimBox; the rules learn of the choice through DimAxis alone.
void FrmDim::AxisClicked(int i)
{
    rules_.DimAxis(i);
    Sync();
    for (int k = 0; k < 3; ++k) {
        ui::NumberBox* b = box_[std::size_t(k)];
        const QSignalBlocker block(b);
        b->setText(k == i ? QStringLiteral("0.2") : QStringLiteral("0"));
        b->setVisible(k != i);
    }
}

// Text that does not parse as a number, such as a box emptied while typing, counts as an offset of
// 0.
void FrmDim::BoxChanged(int i)
{
    const std::optional<float> v = model::ParseRealText(box_[std::size_t(i)]->Bytes());
    rules_.SetDimBox(i, v.value_or(0.0f));
}

// Copies the state one way, from the drawing to the boxes. A flag counts as on only when it equals
// 1, and the blocked signals keep setChecked from calling the Dim switches back.
void FrmDim::Sync()
{
    const draw::Graphics& g = rules_.Drawing();
    const std::array<bool, 3> on = {g.DimAlignToLast == 1, g.DimActive == 1, g.DimLink == 1};
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker block(check_[std::size_t(i)]);
        check_[std::size_t(i)]->setChecked(on[std::size_t(i)]);
    }
}

// ---- "Model & ViewPort Rotation" -----------------------------------------------------------

FrmRotateMod::FrmRotateMod(shell::Session& s, views::SavedViews& rules, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kClosableToolFlags), s_(s), rules_(rules)
{
    setObjectName(QStringLiteral("frmRotateMod"));
    setWindowTitle(QString::fromLatin1(views::kRotationCaption));
    auto* top = new QHBoxLayout(this);
    auto* rows = new QGridLayout;
    // Rows from the top: X, Y, Z, V, H (sliders 0, 2, 1, 3, 4).
    static const int order[5] = {0, 2, 1, 3, 4};
    // Indexed by slider number, not by row: row 1 takes slider 2, whose name is "Y".
    static const char* const names[5] = {"X", "Z", "Y", "V", "H"};
    for (int r = 0; r < 5; ++r) {
        const int k = order[r];
        const QString name = QString::fromLatin1(names[k]);
        rows->addWidget(new QLabel(name, this), r, 0);
        auto* slider = Named(new QSlider(Qt::Horizontal, this), FormIndex("Slider1", k), name);
        slider->setRange(-180, 180);
        slider->setSingleStep(1);
        slider->setPageStep(5);
        slider->setTickInterval(10);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setMinimumWidth(260);
        auto* value = Named(new QLabel(QStringLiteral("0"), this), FormIndex("Label2", k),
                            name + QStringLiteral(" value"));
        value->setMinimumWidth(32);
        slider_[std::size_t(k)] = slider;
        label_[std::size_t(k)] = value;
        rows->addWidget(slider, r, 1);
        rows->addWidget(value, r, 2);
        // sliderMoved comes only during a drag, valueChanged on every change of value. Both are
        // connected, and Changed drops what belongs to a drag so that a movement is not handled
        // twice.
        connect(slider, &QSlider::sliderMoved, this, [this, k](int v) { Scrolled(k, v); });
        connect(slider, &QSlider::valueChanged, this, [this, k](int v) { Changed(k, v); });
        connect(slider, &QSlider::sliderReleased, this, [this] {
            s_.window.FocusActiveView();
            rules_.RotationRefresh();
        });
    }
    top->addLayout(rows);

    auto* side = new QGridLayout;
    QPushButton* in = PlainButton(this, QStringLiteral("Command1"), QStringLiteral("In"));
    QPushButton* si = PlainButton(this, FormIndex("Command2", 0), QStringLiteral("SI"));
    QPushButton* ri = PlainButton(this, FormIndex("Command2", 1), QStringLiteral("RI"));
    QPushButton* refresh = PlainButton(this, QStringLiteral("Command3"), QStringLiteral("Re- fresh"));
    auto* matrix = Named(new QCheckBox(this), QStringLiteral("Check1"), QStringLiteral("Model Rotation"));
    auto* cosys = Named(new QCheckBox(QStringLiteral("Co-Sys"), this), QStringLiteral("Check2"),
                        QStringLiteral("Co-Sys"));
    outline_ = Named(new QCheckBox(QStringLiteral("Outline"), this), QStringLiteral("Check3"),
                     QStringLiteral("Outline"));
    step_ = Named(new QScrollBar(Qt::Vertical, this), QStringLiteral("FlatScrollBar2"),
                  QStringLiteral("Rotation Step"));
    // The bar counts quarters, so 1 to 60 reads as 0.25 to 15. The range is set before
    // valueChanged is connected; the rise from the initial 0 to 1 therefore does not reach
    // RotationStep.
    step_->setRange(1, 60);
    stepLabel_ = Named(new QLabel(this), QStringLiteral("Label3"), QStringLiteral("Rotation Step value"));
    side->addWidget(in, 0, 0);
    side->addWidget(si, 1, 0);
    side->addWidget(ri, 2, 0);
    side->addWidget(refresh, 3, 0);
    side->addWidget(matrix, 0, 1);
    side->addWidget(cosys, 1, 1);
    side->addWidget(outline_, 2, 1);
    side->addWidget(step_, 0, 2, 4, 1);
    side->addWidget(stepLabel_, 4, 2);
    top->addLayout(side);

    // Zeroes the X, Z and Y sliders and leaves V and H alone. setting_ keeps Changed from drawing
    // for each slider in turn; RotationIn is called once, after all three are at 0.
    Connect(in, [this] {
        setting_ = true;
        for (int k = 0; k < 3; ++k) {
            slider_[std::size_t(k)]->setValue(0);
            label_[std::size_t(k)]->setText(QStringLiteral("0"));
        }
        setting_ = false;
        s_.window.FocusActiveView();
        rules_.RotationIn();
    });
    Connect(si, [this] { rules_.SetIso(); });
    // Only the V and H rows are taken from the result; the model rows keep their values.
    Connect(ri, [this] { ShowRows(rules_.ResetIso(), 3, 4); });
    Connect(refresh, [this] {
        s_.window.FocusActiveView();
        rules_.RotationRefresh();
    });
    connect(matrix, &QCheckBox::toggled, this, [this](bool on) { rules_.RotationMatrixSwitch(on); });
    connect(cosys, &QCheckBox::toggled, this, [this](bool on) { rules_.CoSys = on; });
    connect(step_, &QScrollBar::valueChanged, this, [this](int v) {
        rules_.RotationStep(v);
        stepLabel_->setText(QString::number(double(v) / 4));
    });

    // Load: the model rows from the model angles, the view's rotation on.
    const views::SavedViews::RotationRows loaded = rules_.RotationLoad();
    ShowRows(loaded, 0, 2);
    {
        // Blocked so that showing the check mark does not call RotationMatrixSwitch during
        // loading.
        const QSignalBlocker block(matrix);
        matrix->setChecked(true);
    }
    adjustSize();
    if (mainWindow != nullptr) {
        // Centred across the screen, with the vertical position left as it is.
        move((s_.window.ScreenWidth() - width()) / 2, y());
    }
}

// Fills rows first to last, both included: 0 to 2 are the model rows, 3 and 4 the view rows. The
// label has its own value in rows because the slider holds its value within -180 to 180. setting_
// is false on return, so a caller that needs it raised must not count on it after this call.
void FrmRotateMod::ShowRows(const views::SavedViews::RotationRows& rows, int first, int last)
{
    setting_ = true;
    for (int k = first; k <= last; ++k) {
        slider_[std::size_t(k)]->setValue(rows.Slider[std::size_t(k)]);
        label_[std::size_t(k)]->setText(QString::number(rows.Label[std::size_t(k)]));
    }
    setting_ = false;
}

// Brings the view rows and the step bar up to date each time the dialog is shown or becomes
// active. While RotationActivate runs, setting_ is up, so a slider change in that time draws
// nothing.
bool FrmRotateMod::Activate()
{
    views::SavedViews::RotationRows rows;
    setting_ = true;
    const bool ready = rules_.RotationActivate(rows);
    setting_ = false;
    if (!ready) {
        // This can run inside the dialog's own Show or WindowActivate event, so the closing waits
        // for the event loop. With the dialog as context, the call is dropped if the dialog is
        // destroyed first.
        QTimer::singleShot(0, this, [this] { close(); });
        return false;
    }
    ShowRows(rows, 3, 4);
    step_->setValue(rows.StepBar);
    // Set here as well, because setValue emits no valueChanged when the bar already stands at that
    // value; the label would then stay empty after loading.
    stepLabel_->setText(QString::number(double(rows.StepBar) / 4));
    return true;
}

// A single opening can bring both events, so Activate must bear being run twice in a row. The
// event still goes on to the base class, whatever Activate returns.
bool FrmRotateMod::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) {
        Activate();
    }
    return ui::KitDialog::event(e);
}

// Takes the steps of a drag. The rules are told whether Outline is on, and the label follows the
// slider only in that case.
void FrmRotateMod::Scrolled(int k, int value)
{
    rules_.RotationScroll(k, value, outline_->isChecked());
    if (outline_->isChecked()) {
        label_[std::size_t(k)]->setText(QString::number(value));
    }
}

void FrmRotateMod::Changed(int k, int value)
{
    // A drag is taken by Scrolled; here a click, a key or the program.
    if (setting_ || slider_[std::size_t(k)]->isSliderDown()) {
        // setting_ is up while In, ShowRows and Activate work, so values they put into the sliders
        // are not drawn as if the user had chosen them.
        return;
    }
    int shown = 0;
    rules_.DrawBox(k, value, &shown);
    label_[std::size_t(k)]->setText(QString::number(value));
}

// ---- registration ----------------------------------------------------------------------------

SavedViewForms::SavedViewForms(shell::Session& s, views::SavedViews& rules, QWidget* mainWindow)
    : s_(s), rules_(rules), mainWindow_(mainWindow)
{
    s.services.Forms["frmDim"] = [this] { ShowDimensions(); };
    s.services.Forms["frmRotateMod"] = [this] { ShowRotation(); };
    // Wraps the handler that was there before and passes every form name on to it, including the
    // two handled here. The destructor does not take this wrapper out, so it can outlive the
    // object: alive expires with alive_, and from then on only the prior handler is called and
    // this is not touched.
    s.services.UnloadForm = [this, alive = std::weak_ptr<bool>(alive_),
                             prior = s.services.UnloadForm](std::string_view form) {
        if (alive.lock()) {
            if (form == "frmDim" && dim_) {
                dim_->close();
            } else if (form == "frmRotateMod" && rotate_) {
                rotate_->close();
            }
        }
        if (prior) {
            prior(form);
        }
    };
}

// The two openers capture this and must go with it. The dialogs hold a reference to rules_ and are
// deleted here; one that is already gone has left its QPointer null, and deleting null does
// nothing.
SavedViewForms::~SavedViewForms()
{
    s_.services.Forms.erase("frmDim");
    s_.services.Forms.erase("frmRotateMod");
    delete dim_.data();
    delete rotate_.data();
}

void SavedViewForms::CloseAll()
{
    // close() is called directly, so the DimRemoveAll(true) step of the Close button is not run.
    if (dim_) {
        dim_->close();
    }
    if (rotate_) {
        rotate_->close();
    }
}

// An open dialog is reused with its state. Closing deletes it and clears dim_, so the next call
// builds a new one that starts again with the Y axis and creation on.
void SavedViewForms::ShowDimensions()
{
    if (!dim_) {
        dim_ = new FrmDim(s_, rules_, mainWindow_);
        dim_->setAttribute(Qt::WA_DeleteOnClose);
    }
    dim_->show();
    dim_->raise();
}

void SavedViewForms::ShowRotation()
{
    if (!rotate_) {
        rotate_ = new FrmRotateMod(s_, rules_, mainWindow_);
        rotate_->setAttribute(Qt::WA_DeleteOnClose);
    }
    rotate_->show();
    rotate_->raise();
    // Activation leads to FrmRotateMod::event and so to Activate, which refreshes the rows of a
    // dialog that was already open.
    rotate_->activateWindow();
}

}  // namespace viewforms
