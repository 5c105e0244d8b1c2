/*
 * Builds four modal dialogs that edit what a view shows: label ranges and filters, item switches
 * with view options, load types, and the active groups. Each constructor reads the present
 * settings from the session and fills its boxes from them; OK hands the contents to a views::Apply
 * function and then accepts. Limits, defaults and parsing are left to the views functions, so the
 * code here mostly moves text and check marks between widgets and plain forms. The item switches
 * are the exception, being written on each click. The handlers use the session reference until the
 * dialog closes, so the session must outlive it.
 */
#include "app/views/forms/display_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/model/language/numeric_fields.h"
#include "app/session/controls.h"
#include "ui/cp1252.h"

namespace viewforms {

namespace {

// Qt::CustomizeWindowHint drops the default title bar buttons, so with only the title hint added
// back the bar shows a caption and no close button.
constexpr Qt::WindowFlags kFixedDialog = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Room around and inside the frames of the small dialogs, pixels.
constexpr int kFrameMargin = 4;

// Digits, the minus sign, the point and the control keys pass; letters do not.
void DigitsAndBelow(std::int16_t& key)
{
    // 57 is the code of '9', so the test is one upper bound: 'A' (65) and ':' (58) become 0, while
    // '+' (43) and '/' (47) pass along with the digits. The text can therefore still be something
    // other than a number when it is read.
    if (key > 57) {
        key = 0;
    }
}

// Session and form strings are Windows-1252 bytes, whereas Qt reads plain char data as UTF-8. A
// byte such as 0xB0, the degree sign, is not valid UTF-8 on its own, so captions and box texts go
// through this conversion; Bytes() is the way back.
QString Text(const std::string& bytes)
{
    return ui::FromWindows1252(bytes);
}

// Every box of these dialogs holds a whole number (a label, a group, a size);
// caption names it (its accessible name, which a refusal names).
ui::NumberBox* Box(QWidget* parent, const QString& name, const QString& caption, const std::string& text,
                   ui::KeyFilter filter)
{
    auto* b = new ui::NumberBox(ui::BoxKind::Whole, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setText(Text(text));
    b->SetKeyFilter(std::move(filter));
    return b;
}

// The '&' in a caption marks the shortcut letter and is dropped from the accessible name, so
// "&Cancel" is announced as "Cancel". Qt makes push buttons in a dialog auto-default; turning that
// off keeps Enter in a number box from pressing whichever button comes next.
QPushButton* Button(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    b->setAutoDefault(false);
    return b;
}

// Fixed size from twips (grown where the captions need more), then the
// placement of the small dialogs.
void Finish(QDialog* d, int widthTwips, int heightTwips, QWidget* mainWindow)
{
    d->setModal(true);
    // Must run after the layouts are filled, because the minimum size depends on the captions in
    // them; the constructors call Finish as their last step. At 96 dpi a pixel is 15 twips, so a
    // width of 3405 twips is 227 pixels.
    ui::SetFixedSizeAtLeast(d, QSize(ui::TwipsToPixels(widthTwips), ui::TwipsToPixels(heightTwips)));
    ui::PlaceModalDialog(d, mainWindow);
}

}  // namespace

// ---- frmDISPLAYM -----------------------------------------------------------------------

FrmDisplayM::FrmDisplayM(shell::Session& s, std::int16_t mode, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kFixedDialog), s_(s), mode_(mode)
{
    const views::DisplayRangeForm form = views::LoadDisplayRange(s, mode);
    // Kept unchanged while the dialog is open, so that OK can hand over the texts as loaded beside
    // the edited ones.
    opened_ = form.Text;
    setWindowTitle(Text(form.Caption));
    // The three frames share the small fixed height of the dialog: each
    // holds its heading over one row of boxes that ends in its Reset button,
    // with little room around.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kFrameMargin, kFrameMargin, kFrameMargin, kFrameMargin);
    layout->setSpacing(kFrameMargin);
    // Lays out one frame: an optional heading, then the listed boxes and the Reset button in a
    // row. It reads box_ by index, so the boxes named in the list must have been created before
    // the call.
    auto frame = [this, layout](QGroupBox* f, QLabel* heading, std::initializer_list<int> boxes,
                                QPushButton* reset) {
        auto* column = new QVBoxLayout(f);
        column->setContentsMargins(kFrameMargin, kFrameMargin / 2, kFrameMargin, kFrameMargin);
        column->setSpacing(1);
        if (heading != nullptr) {
            column->addWidget(heading);
        }
        auto* row = new QHBoxLayout;
        row->setSpacing(kFrameMargin + 2);
        for (int i : boxes) {
            ui::NumberBox* b = box_[std::size_t(i)];
            // Wide enough for the largest label.
            b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("32767")) + 10);
            row->addWidget(b);
        }
        // The stretch takes up the spare width, so the Reset buttons line up at the right edge
        // whether a frame has one box or three.
        row->addStretch();
        reset->setFixedWidth(reset->fontMetrics().horizontalAdvance(reset->text()) + 12);
        row->addWidget(reset);
        column->addLayout(row);
        layout->addWidget(f);
    };

    // Each box under a heading of column words is named by its own word.
    auto* range = new QGroupBox(QStringLiteral("By Label Range"), this);
    auto* rangeHeading = new QLabel(QStringLiteral("First         Last        Increment"), range);
    // The heading is split into words and word i names box i, so the heading must keep at least
    // three words, in the order of the boxes.
    const QStringList rangeWords = ui::HeadingRow::Words(rangeHeading->text());
    for (int i = 0; i < 3; ++i) {
        box_[std::size_t(i)] = Box(range, QStringLiteral("txtRANGE(%1)").arg(i), rangeWords[i],
                                   form.Text[std::size_t(i)], DigitsAndBelow);
    }
    auto* reset0 = Button(range, QStringLiteral("Reset"), QStringLiteral("Command1(0)"));
    frame(range, rangeHeading, {0, 1, 2}, reset0);

    auto* group = new QGroupBox(QStringLiteral("By Group"), this);
    box_[3] =
        Box(group, QStringLiteral("txtRANGE(3)"), QStringLiteral("Group"), form.Text[3], DigitsAndBelow);
    auto* reset1 = Button(group, QStringLiteral("Reset"), QStringLiteral("Command1(1)"));
    frame(group, nullptr, {3}, reset1);

    auto* property = new QGroupBox(QStringLiteral("By Property Codes"), this);
    property->setObjectName(QStringLiteral("Frame3(0)"));
    auto* propLabel = new QLabel(Text(form.PropertyLabel), property);
    propLabel->setObjectName(QStringLiteral("Label3(0)"));
    // A box the heading has no word for is hidden (the element display
    // filters by two codes); it is named by its frame.
    const QStringList propWords = ui::HeadingRow::Words(propLabel->text());
    for (int i = 4; i < 7; ++i) {
        // Boxes 4 to 6 take words 0 to 2 of the heading. With a two-word heading, box 6 asks for
        // word 2, finds none and is named "Property Code 3".
        const QString caption =
            i - 4 < propWords.size() ? propWords[i - 4] : QStringLiteral("Property Code %1").arg(i - 3);
        box_[std::size_t(i)] = Box(property, QStringLiteral("txtRANGE(%1)").arg(i), caption,
                                   form.Text[std::size_t(i)], DigitsAndBelow);
    }
    // The box is hidden, not left out: Reset and OK read the seven boxes without a test, so each
    // entry of box_ must point to a widget. The same holds for the whole property frame below.
    box_[6]->setVisible(form.ThirdProperty);
    auto* reset2 = Button(property, QStringLiteral("Reset"), QStringLiteral("Command1(2)"));
    frame(property, propLabel, {4, 5, 6}, reset2);
    property->setVisible(form.PropertyFrame);
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    auto* ok = Button(this, QStringLiteral("OK"), QStringLiteral("cmdEXITDISPL(1)"));
    auto* cancel = Button(this, QStringLiteral("&Cancel"), QStringLiteral("cmdEXITDISPL(0)"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // The seven texts go through the rule together and come back into the boxes, so edits not yet
    // confirmed take part in a reset. The closure is copied into each connection below, since the
    // local variable is gone once the constructor returns.
    auto reset = [this](int button) {
        std::array<std::string, 7> text;
        for (int i = 0; i < 7; ++i) {
            text[std::size_t(i)] = box_[std::size_t(i)]->Bytes();
        }
        views::ResetDisplayRange(s_, mode_, button, text);
        for (int i = 0; i < 7; ++i) {
            box_[std::size_t(i)]->setText(Text(text[std::size_t(i)]));
        }
    };
    Connect(reset0, [reset] { reset(0); });
    Connect(reset1, [reset] { reset(1); });
    Connect(reset2, [reset] { reset(2); });
    Connect(ok, [this] {
        std::array<std::string, 7> text;
        for (int i = 0; i < 7; ++i) {
            text[std::size_t(i)] = box_[std::size_t(i)]->Bytes();
        }
        views::ApplyDisplayRange(s_, mode_, text, opened_);
        accept();
    });
    // Leaves without calling ApplyDisplayRange, so the edited texts are dropped with the dialog.
    Connect(cancel, [this] { reject(); });
    Finish(this, 3405, 3645, mainWindow);
}

// ---- frmDISPLAYE -----------------------------------------------------------------------

FrmDisplayE::FrmDisplayE(shell::Session& s, draw::Graphics& g, std::int16_t mode, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kFixedDialog), s_(s), g_(g)
{
    // The loaded form stays for the life of the dialog: it decides which of the two frames is
    // shown, is the starting point of Form(), and is passed on at closing as the state before the
    // edits.
    opened_ = views::LoadDisplaySwitches(s, g, mode);
    setWindowTitle(Text(opened_.Caption));
    auto* layout = new QVBoxLayout(this);

    auto* disp = new QGroupBox(this);
    disp->setObjectName(QStringLiteral("fraDISP"));
    auto* dispLayout = new QVBoxLayout(disp);
    const char* captions[] = {"Elements",
                              "Nodes",
                              "Sp/Couples",
                              "Restraints",
                              "Orientation Triad",
                              "Active Coord System Triad",
                              "Element Local Rotation",
                              "Element Offsets",
                              "Moment Releases",
                              "Pipe Coefficients",
                              "Don't Label"};
    for (int i = 0; i < 11; ++i) {
        auto* c = new QCheckBox(QString::fromLatin1(captions[i]), disp);
        c->setObjectName(QStringLiteral("chkDISPSW(%1)").arg(i));
        c->setAccessibleName(c->text());
        // setChecked does not emit clicked, the signal connected below, so filling the boxes
        // writes nothing to the session. The order of the captions must match the switch numbers,
        // because i serves for both.
        c->setChecked(opened_.Switch[std::size_t(i)] != 0);
        dispLayout->addWidget(c);
        switch_[std::size_t(i)] = c;
        // A switch goes to the view at once; nothing is drawn until OK.
        connect(c, &QCheckBox::clicked, this,
                [this, i](bool on) { views::SetDisplaySwitch(s_, i, std::int16_t(on ? 1 : 0)); });
    }
    auto* save = Button(disp, QStringLiteral("Save Setting"), QStringLiteral("cmdEXITDISPL(0)"));
    dispLayout->addWidget(save);
    layout->addWidget(disp);

    auto* view = new QGroupBox(QStringLiteral("View Options"), this);
    view->setObjectName(QStringLiteral("fraView"));
    auto* viewLayout = new QGridLayout(view);
    const char* origins[] = {"Graphics Origin - Visible Model Centre", "Graphics Origin - Model Origin",
                             "Graphics Origin -          Node"};
    for (int i = 0; i < 3; ++i) {
        origin_[std::size_t(i)] = new QRadioButton(QString::fromLatin1(origins[i]), view);
        origin_[std::size_t(i)]->setObjectName(QStringLiteral("optViewCent(%1)").arg(i));
        // simplified() reduces the run of blanks left in the caption for the layout, giving
        // "Graphics Origin - Node".
        origin_[std::size_t(i)]->setAccessibleName(origin_[std::size_t(i)]->text().simplified());
        viewLayout->addWidget(origin_[std::size_t(i)], i, 0);
    }
    // Origin is used as an index and must be 0, 1 or 2. The three buttons share one parent, so Qt
    // unchecks the others when one is chosen.
    origin_[std::size_t(opened_.Origin)]->setChecked(true);
    auto integer = [](std::int16_t& key) { model::KeyFilterInteger(key); };
    // The node box completes the caption of the option beside it.
    box_[1] = Box(view, QStringLiteral("txtRANGE(1)"), QStringLiteral("Node"), opened_.NodeText, integer);
    viewLayout->addWidget(box_[1], 2, 1);
    perspective_ = new QCheckBox(QStringLiteral("Perspective -  Focal Distance"), view);
    perspective_->setObjectName(QStringLiteral("Check1(1)"));
    perspective_->setAccessibleName(perspective_->text().simplified());
    perspective_->setChecked(opened_.Perspective != 0);
    viewLayout->addWidget(perspective_, 3, 0);
    // The box numbers do not follow the rows: the node is box 1 in row 2, the focal distance box 0
    // in row 3, the arrow size box 2 in row 5. Form() reads them by these numbers.
    box_[0] = Box(view, QStringLiteral("txtRANGE(0)"), QStringLiteral("Focal Distance"), opened_.FocalText,
                  integer);
    viewLayout->addWidget(box_[0], 3, 1);
    shrink_ = new QCheckBox(QStringLiteral("Shrink Solid Elements"), view);
    shrink_->setObjectName(QStringLiteral("Check1(0)"));
    shrink_->setAccessibleName(shrink_->text());
    shrink_->setChecked(opened_.Shrink != 0);
    viewLayout->addWidget(shrink_, 4, 0);
    auto* arrowLabel = new QLabel(QStringLiteral("Arrow Size Factor (%)"), view);
    viewLayout->addWidget(arrowLabel, 5, 0);
    box_[2] = Box(view, QStringLiteral("txtRANGE(2)"), arrowLabel->text(), opened_.ArrowText, integer);
    viewLayout->addWidget(box_[2], 5, 1);
    // Beside the long captions each box keeps room for its number.
    for (ui::NumberBox* b : box_) {
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8);
    }
    layout->addWidget(view);

    // Only one frame is shown, but the widgets of both exist and are filled. Form() can thus read
    // them regardless of the mode, and the hidden frame returns the values it was loaded with.
    disp->setVisible(!opened_.ViewOptions);
    view->setVisible(opened_.ViewOptions);
    save->setVisible(!opened_.ViewOptions);

    auto* ok = Button(this, QStringLiteral("OK"), QStringLiteral("cmdEXITDISPL(1)"));
    layout->addWidget(ok);

    connect(perspective_, &QCheckBox::clicked, this, [this](bool on) {
        views::DisplaySwitchForm f = Form();
        // clicked arrives after the box has changed, so f already holds the new state and !on is
        // the state before the click. Only the focal text is taken back from f; any other change
        // to it is discarded.
        views::PerspectiveClicked(s_, f, !on);
        box_[0]->setText(Text(f.FocalText));
    });
    // A double click on the node box takes the last node picked in a view.
    connect(box_[1], &ui::NumberBox::DoubleClicked, this,
            [this] { box_[1]->setText(QString::number(s_.PickedNode)); });
    Connect(ok, [this] { Close(false); });
    Connect(save, [this] { Close(true); });
    Finish(this, 3405, 4365, mainWindow);
}

views::DisplaySwitchForm FrmDisplayE::Form() const
{
    // Starting from the loaded form keeps the fields that have no widget to read, such as the
    // caption and the ViewOptions flag.
    views::DisplaySwitchForm f = opened_;
    for (int i = 0; i < 11; ++i) {
        f.Switch[std::size_t(i)] = switch_[std::size_t(i)]->isChecked() ? 1 : 0;
    }
    f.FocalText = box_[0]->Bytes();
    f.NodeText = box_[1]->Bytes();
    f.ArrowText = box_[2]->Bytes();
    f.Shrink = shrink_->isChecked() ? 1 : 0;
    f.Perspective = perspective_->isChecked() ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        if (origin_[std::size_t(i)]->isChecked()) {
            f.Origin = i;
        }
    }
    return f;
}

void FrmDisplayE::Close(bool save)
{
    // OK and Save Setting both end here and differ only in the save flag. The present and the
    // opening state are passed together, in that order.
    views::ApplyDisplaySwitches(s_, g_, Form(), opened_, save);
    accept();
}

// ---- frmDISPLAYL -----------------------------------------------------------------------

FrmDisplayL::FrmDisplayL(shell::Session& s, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kFixedDialog), s_(s)
{
    setWindowTitle(QStringLiteral("Loading Display"));
    const views::LoadDisplayForm form = views::LoadLoadDisplay(s);
    auto* layout = new QVBoxLayout(this);
    // Top to bottom; the index is the box's form index, the slot its place
    // in the rules' form.
    struct Item {
        int index;
        int slot;
        const char* caption;
    };
    const Item items[] = {
        {0, 0, "Nodal Loads"},     {1, 1, "Prescribed Displacements"}, {2, 2, "Element Distribute Loads"},
        {6, 6, "Show as Totals"},  {3, 3, "Element Point Loads"},      {4, 4, "Thermal/Pressure"},
        {5, 5, "Engineer's Units"}};
    for (const Item& it : items) {
        auto* c = new QCheckBox(QString::fromLatin1(it.caption), this);
        c->setObjectName(QStringLiteral("chkDISPSW(%1)").arg(it.index));
        c->setAccessibleName(c->text());
        c->setChecked(form.Box[std::size_t(it.slot)] != 0);
        layout->addWidget(c);
        // Stored by slot, not by row: "Show as Totals" is the fourth row but goes to box_[6]. The
        // OK handler walks the slots in number order, so each slot of the form needs exactly one
        // entry in the table above.
        box_[std::size_t(it.slot)] = c;
    }
    auto* ok = Button(this, QStringLiteral("OK"), QStringLiteral("cmdEXITDISPL(1)"));
    layout->addWidget(ok);
    Connect(ok, [this] {
        // Unlike the item switches, these boxes have no click handler; the session is touched only
        // here, with a form built afresh from the check marks.
        views::LoadDisplayForm f;
        for (std::size_t i = 0; i < f.Box.size(); ++i) {
            f.Box[i] = box_[i]->isChecked() ? 1 : 0;
        }
        views::ApplyLoadDisplay(s_, f);
        accept();
    });
    Finish(this, 3030, 2835, mainWindow);
}

// ---- frmGROUPACT -----------------------------------------------------------------------

FrmGroupAct::FrmGroupAct(shell::Session& s, std::int16_t mode, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kFixedDialog), s_(s), mode_(mode)
{
    setWindowTitle(QStringLiteral("Active Groups"));
    auto* layout = new QGridLayout(this);
    // The box numbers run opposite to the stored order: box 0 is the node group, held in
    // ActEGroup[1], and box 1 the element group, held in ActEGroup[0]. Swapping either side alone
    // would exchange the two groups.
    const std::int16_t values[2] = {s.viewShared.ActEGroup[1], s.viewShared.ActEGroup[0]};
    const char* captions[2] = {"Active  Node Group", "Active  Element Group"};
    // The element group above the node group, as designed.
    for (int i : {1, 0}) {
        const int row = i == 1 ? 0 : 1;
        auto* label = new QLabel(QString::fromLatin1(captions[i]), this);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        layout->addWidget(label, row, 0);
        auto* box = Box(this, QStringLiteral("txtACTGRP(%1)").arg(i), label->text().simplified(),
                        std::to_string(values[i]), [](std::int16_t& key) { model::KeyFilterInteger(key); });
        layout->addWidget(box, row, 1);
        auto* updown = new ui::UpDown(this);
        updown->setObjectName(QStringLiteral("UpDown1(%1)").arg(i));
        updown->SetRange(0, 1000);
        updown->SetValue(values[i]);
        updown->SetBuddy(box);
        layout->addWidget(updown, row, 2);
        box_[std::size_t(i)] = box;
        updown_[std::size_t(i)] = updown;
        // The value is kept within 0..1000 while typing.
        connect(box, &ui::NumberBox::Changed, this, [box, updown] {
            const std::string text = box->Bytes();
            const std::string clamped = views::ClampGroupText(text);
            // The text is replaced only when clamping altered it, so ordinary typing is left
            // alone. The up-down control is then set from the clamped text, which keeps its next
            // step starting from the typed number.
            if (clamped != text) {
                box->SetProgramText(Text(clamped));
            }
            updown->SetValue(views::BoxInteger(clamped, std::int16_t(updown->Value())));
        });
    }
    auto* ok = Button(this, QStringLiteral("OK"), QStringLiteral("Command1(0)"));
    auto* clear = Button(this, QStringLiteral("Clear"), QStringLiteral("Command1(1)"));
    auto* cancel = Button(this, QStringLiteral("Cancel"), QStringLiteral("Command2"));
    layout->addWidget(ok, 2, 0);
    layout->addWidget(clear, 2, 1);
    layout->addWidget(cancel, 2, 2);
    Connect(ok, [this] { Ok(); });
    // Clear does not wait for OK: it puts 0 in both boxes and takes the same path, applying the
    // groups and closing the dialog.
    Connect(clear, [this] {
        box_[0]->setText(QStringLiteral("0"));
        box_[1]->setText(QStringLiteral("0"));
        Ok();
    });
    Connect(cancel, [this] { reject(); });
    setModal(true);
    ui::SetFixedSizeAtLeast(this, QSize(ui::TwipsToPixels(2940), ui::TwipsToPixels(1845)));
    if (mainWindow != nullptr) {
        // Only the horizontal position follows the main window; the vertical one is counted from
        // the top of the screen area. At 96 dpi, a main window with its left edge at 50 puts the
        // dialog at 250, 100.
        move(mainWindow->frameGeometry().left() + ui::TwipsToPixels(3000), ui::TwipsToPixels(1500));
    }
}

void FrmGroupAct::showEvent(QShowEvent* e)
{
    ui::KitDialog::showEvent(e);
    // The mode is the number of the box to start in, 0 node group or 1 element group. Any other
    // value leaves the focus as the base class set it, and the test also keeps the index within
    // the two boxes.
    if (mode_ == 0 || mode_ == 1) {
        box_[std::size_t(mode_)]->setFocus();
    }
}

void FrmGroupAct::Ok()
{
    // The node group text goes first and the element group text second, following the box numbers
    // and not the order on screen.
    views::ApplyActiveGroups(s_, box_[0]->Bytes(), box_[1]->Bytes());
    accept();
}

}  // namespace viewforms
