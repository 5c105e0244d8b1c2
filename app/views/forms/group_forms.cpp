/*
 * Shows two tool windows for groups: one edits group descriptions and palette colours, the other
 * adds items to the active group by attribute. GroupForms registers an opener for each in the
 * session's form table, builds the window on demand and reuses it while it is open. The colour
 * window passes its clicks to rules_, then repaints its swatches from the session's palette and
 * refills its list from rules_.Entries(). List rows are plain text lines, so a row's group and
 * description are parsed back out of it whenever they are needed. The attach window gathers its
 * controls into one request and hands it to views::AddToActiveGroup.
 */
#include "app/views/forms/group_forms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/views/group_attach.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace viewforms {

namespace {

// CustomizeWindowHint drops the default decorations, leaving just the title and the close box
// named here.
constexpr Qt::WindowFlags kToolFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QColor ToQColor(shell::Colour c)
{
    return QColor(shell::RedOf(c), shell::GreenOf(c), shell::BlueOf(c));
}

// The fill goes through a style sheet; name() gives the colour as "#rrggbb", so red 255 with no
// green or blue is written "#ff0000".
void Paint(QLabel* label, shell::Colour c)
{
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; }").arg(ToQColor(c).name()));
}

// Builds the name of one control of an array: Indexed("Label2", 3) gives "Label2(3)".
QString Indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

QPushButton* GroupButton(QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAccessibleName(caption);
    // Without this a dialog makes its push buttons candidates for Enter, and Enter in a text box
    // could press one.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// ---- group colours --------------------------------------------------------------------

FrmGColor::FrmGColor(shell::Session& s, views::PickServices& x, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kToolFlags), s_(s), rules_(s, x)
{
    setObjectName(QStringLiteral("frmGColor"));
    setWindowTitle(QStringLiteral("Group Descriptions  and Colors "));
    // "Change Pallet Color" asks through this member, so another chooser can be put in its place.
    // A cancelled colour dialog returns an invalid colour, which becomes an empty result.
    ChooseColour = [this](const QColor& start) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(start, this);
        if (!c.isValid()) {
            return std::nullopt;
        }
        return c;
    };

    auto* top = new QVBoxLayout(this);
    auto* swatches = new QGridLayout;
    for (int i = 0; i < shell::kPaletteSize; ++i) {
        auto* label = new ui::ClickLabel(QString(), this);
        label->setObjectName(Indexed("Label2", i));
        label->setAccessibleName(QStringLiteral("Palette Slot %1").arg(i));
        label->setFixedSize(30, 22);
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignCenter);
        swatch_[std::size_t(i)] = label;
        // A click can move the mark from one slot to another, so the whole palette is redrawn and
        // not just the slot clicked.
        connect(label, &ui::ClickLabel::Clicked, this, [this, i] {
            rules_.ClickSwatch(i);
            ShowSwatches();
        });
    }
    // Slots 0 and 1 get a captioned row of their own below; the rest fill rows of eight. Slot 9
    // lands in row 0, column 7 and slot 10 in row 1, column 0.
    for (int i = 2; i < shell::kPaletteSize; ++i) {
        swatches->addWidget(swatch_[std::size_t(i)], (i - 2) / 8, (i - 2) % 8);
    }
    top->addLayout(swatches);
    auto* fixed = new QHBoxLayout;
    const char* const fixedCaptions[] = {"Group Default", "Non-Active Groups"};
    for (int i = 0; i < 2; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(fixedCaptions[i]), this);
        caption->setObjectName(Indexed("Label4", i));
        fixed->addWidget(swatch_[std::size_t(i)]);
        fixed->addWidget(caption);
        // The caption replaces the "Palette Slot" name given above, so these two are announced by
        // their role.
        swatch_[std::size_t(i)]->setAccessibleName(caption->text());
    }
    fixed->addStretch();
    top->addLayout(fixed);

    auto* paletteRow = new QHBoxLayout;
    const char* const paletteCaptions[] = {"Def Pallet 1", "Def Pallet 2"};
    for (int i = 0; i < 2; ++i) {
        palette_[std::size_t(i)] = new QRadioButton(QString::fromLatin1(paletteCaptions[i]), this);
        palette_[std::size_t(i)]->setObjectName(Indexed("Option1", i));
        palette_[std::size_t(i)]->setAccessibleName(palette_[std::size_t(i)]->text());
        paletteRow->addWidget(palette_[std::size_t(i)]);
    }
    palette_[0]->setChecked(true);
    QPushButton* get = GroupButton(this, QStringLiteral("Command3(0)"), QStringLiteral("Get Pallete"));
    QPushButton* save = GroupButton(this, QStringLiteral("Command3(1)"), QStringLiteral("Save Pallete"));
    QPushButton* change =
        GroupButton(this, QStringLiteral("Command1"), QStringLiteral("Change Pallet Color"));
    paletteRow->addWidget(get);
    paletteRow->addWidget(save);
    paletteRow->addWidget(change);
    top->addLayout(paletteRow);
    // The rules number the default palettes from 1, so the second radio button gives 2 and
    // otherwise the answer is 1.
    auto which = [this] { return palette_[1]->isChecked() ? 2 : 1; };
    // Loading a palette can change the colour of the group in the box too, so its swatch is
    // repainted along with the palette.
    Connect(get, [this, which] {
        rules_.GetPalette(which());
        ShowSwatches();
        ShowGroupSwatch();
    });
    Connect(save, [this, which] { rules_.SavePalette(which()); });
    Connect(change, [this] {
        // A negative selection means no slot is chosen; leaving here avoids asking for a colour
        // that has nowhere to go.
        if (rules_.Selected() < 0) {
            return;
        }
        const std::optional<QColor> c = ChooseColour(lastColour_);
        if (!c) {
            return;
        }
        // Kept as the starting colour of the next choice; a cancelled dialog has already returned
        // and leaves it as it was.
        lastColour_ = *c;
        rules_.ChangeColour(shell::Rgb(c->red(), c->green(), c->blue()));
        ShowSwatches();
    });

    auto* entry = new QHBoxLayout;
    group_ = new ui::NumberBox(ui::BoxKind::Whole, this);
    group_->setObjectName(QStringLiteral("txtGrp"));
    group_->setAccessibleName(QStringLiteral("Group"));
    group_->SetKeyFilter(model::KeyFilterInteger);
    group_->setMaximumWidth(60);
    auto* updown = new ui::UpDown(this);
    updown->setObjectName(QStringLiteral("UpDown1"));
    updown->setAccessibleName(QStringLiteral("Group"));
    desc_ = new ui::NumberBox(ui::BoxKind::Text, this);
    desc_->setObjectName(QStringLiteral("txtDesc"));
    desc_->setAccessibleName(QStringLiteral("Description"));
    desc_->setMaxLength(50);
    groupSwatch_ = new QLabel(this);
    groupSwatch_->setObjectName(QStringLiteral("label3"));
    groupSwatch_->setAccessibleName(QStringLiteral("Color"));
    groupSwatch_->setFixedSize(30, 22);
    groupSwatch_->setFrameShape(QFrame::Box);
    entry->addWidget(group_);
    entry->addWidget(updown);
    entry->addWidget(desc_, 1);
    entry->addWidget(groupSwatch_);
    auto* heading =
        ui::HeadingsOver(this,
                         QStringLiteral("Group      Description                                              "
                                        "                            Color"),
                         {group_, desc_, groupSwatch_});
    heading->setObjectName(QStringLiteral("Label1"));
    top->addWidget(heading);
    top->addLayout(entry);

    auto* middle = new QHBoxLayout;
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setAccessibleName(QStringLiteral("Groups"));
    // Several rows can be selected because Delete and Copy Color to Selection work on the set that
    // SelectedGroups collects.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setFont(QFont(QStringLiteral("Liberation Mono"), 9));
    middle->addWidget(list_, 1);
    auto* buttons = new QVBoxLayout;
    // The order here is the order on screen; the number is the control's index and the case that
    // ButtonAction runs, so rows can be moved but not renumbered on their own.
    const std::pair<int, const char*> kButtons[] = {{1, "Enter"},
                                                    {3, "Delete"},
                                                    {7, "Auto Assign"},
                                                    {2, "Copy Color to Selection"},
                                                    {4, "Set Element Colors"},
                                                    {5, "Active Grp"},
                                                    {6, "Display Grp"},
                                                    {0, "Close"}};
    for (const auto& [index, caption] : kButtons) {
        QPushButton* b = GroupButton(this, Indexed("Command2", index), QString::fromLatin1(caption));
        buttons->addWidget(b);
        // The check box belongs right under "Set Element Colors", so it is made inside the loop.
        // The connect and setChecked calls further down rely on the loop having met index 4.
        if (index == 4) {
            geomCodes_ = new QCheckBox(QStringLiteral("Use Geom Codes"), this);
            geomCodes_->setObjectName(QStringLiteral("Check1"));
            geomCodes_->setAccessibleName(geomCodes_->text());
            buttons->addWidget(geomCodes_);
        }
        // A lambda cannot capture a structured binding before C++20, hence the plain copy.
        const int i = index;
        Connect(b, [this, i] { ButtonAction(i); });
    }
    middle->addLayout(buttons);
    top->addLayout(middle);

    connect(geomCodes_, &QCheckBox::clicked, this, [this](bool on) { rules_.UseGeomCodes(on); });
    connect(group_, &ui::NumberBox::Changed, this, [this] { GroupChanged(); });
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Rows hold Unicode text, while the entry parsers take the Windows-1252 bytes that
        // Entries() supplied, so the line is converted back first.
        const std::string line = ui::ToWindows1252(item->text());
        desc_->setText(ui::FromWindows1252(views::GroupColours::EntryDescription(line)));
        group_->SetProgramText(QString::number(views::GroupColours::EntryGroup(line)));
    });

    // Load.
    rules_.Load();
    // setChecked does not emit clicked, so showing the stored setting does not call UseGeomCodes.
    geomCodes_->setChecked(s_.store.view.ColourByGeomCode[0] != 0);
    ShowSwatches();
    // These values stand when there are no entries; otherwise FillList below replaces them with
    // those of the first entry.
    group_->setText(QStringLiteral("1"));
    desc_->setText(QStringLiteral("Group 1"));
    ShowGroupSwatch();
    FillList();
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
}

// Redraws each palette slot from the session's colours. The marked slot shows an X and loses its
// frame; the others get the frame back, so an earlier mark disappears.
void FrmGColor::ShowSwatches()
{
    for (int i = 0; i < shell::kPaletteSize; ++i) {
        ui::ClickLabel* label = swatch_[std::size_t(i)];
        Paint(label, s_.colours.PaletteColours[std::size_t(i)]);
        const bool marked = rules_.Marked() == i;
        label->setText(marked ? QStringLiteral("  X") : QString());
        label->setFrameShape(marked ? QFrame::NoFrame : QFrame::Box);
    }
}

// Appends the entries to the list without clearing it, so a caller that refills must clear first.
// It then loads the first entry into the boxes, which overwrites the group typed there; a blank
// description leaves the description box alone.
void FrmGColor::FillList()
{
    for (const std::string& line : rules_.Entries()) {
        list_->addItem(ui::FromWindows1252(line));
    }
    if (!rules_.Entries().empty()) {
        const std::string& first = rules_.Entries().front();
        const std::string desc = views::GroupColours::EntryDescription(first);
        if (desc.find_first_not_of(' ') != std::string::npos) {
            desc_->setText(ui::FromWindows1252(desc));
        }
        group_->SetProgramText(QString::number(views::GroupColours::EntryGroup(first)));
    }
}

void FrmGColor::UpDate()
{
    list_->clear();
    rules_.Update();
    FillList();
}

void FrmGColor::ShowGroupSwatch()
{
    Paint(groupSwatch_, rules_.GroupSwatch(int(group_->Number())));
}

void FrmGColor::GroupChanged()
{
    const int group = int(group_->Number());
    // A number beyond the store's limit is reported and the box goes back to 1, before any swatch
    // or entry is looked up for it.
    if (group > s_.store.MaxNamedSets) {
        s_.prompter.Message(views::kGroupOutOfRange);
        group_->SetProgramText(QStringLiteral("1"));
        return;
    }
    ShowGroupSwatch();
    const std::string text = group_->Bytes();
    // A box left blank during typing stops here, so no row is searched for and the description
    // stays.
    if (text.find_first_not_of(' ') == std::string::npos) {
        return;
    }
    // A group with an entry shows its description; one without keeps (or
    // gives back) the description as typed.
    typed_.Show(group_, [this, group] {
        // The search runs on after a match, so if two rows had the same group the later one would
        // supply the current row and the description. The result tells typed_ whether an entry was
        // found.
        bool found = false;
        for (int r = 0; r < list_->count(); ++r) {
            const std::string line = ui::ToWindows1252(list_->item(r)->text());
            if (views::GroupColours::EntryGroup(line) == group) {
                list_->setCurrentRow(r);
                desc_->setText(ui::FromWindows1252(views::GroupColours::EntryDescription(line)));
                found = true;
            }
        }
        return found;
    });
}

// Returns the group numbers of the selected rows, from top to bottom; with nothing selected the
// result is empty.
std::vector<int> FrmGColor::SelectedGroups() const
{
    std::vector<int> out;
    for (int r = 0; r < list_->count(); ++r) {
        if (list_->item(r)->isSelected()) {
            out.push_back(views::GroupColours::EntryGroup(ui::ToWindows1252(list_->item(r)->text())));
        }
    }
    return out;
}

// Runs the button with the given control index. The cases that change entries rebuild the list
// afterwards, since the rows are copies of the rules' lines and do not follow them.
void FrmGColor::ButtonAction(int index)
{
    switch (index) {
        case 0:
            if (parentWidget() != nullptr) {
                parentWidget()->activateWindow();
            }
            // Comes last because ShowColours sets WA_DeleteOnClose, so closing also ends the life
            // of this window.
            close();
            return;
        case 1: {
            const std::string groupText = group_->Bytes();
            // When the rules refuse the entry, the boxes and the list stay as they are so the
            // input can be corrected.
            if (!rules_.Enter(groupText, desc_->Bytes())) {
                return;
            }
            // FillList puts the first entry's group into the box. With groups 1 and 5 listed,
            // entering 5 would leave the box at 1 unless the text were kept here and put back
            // after the refill.
            const QString keep = group_->text();
            list_->clear();
            FillList();
            group_->SetProgramText(keep);
            ShowGroupSwatch();
            return;
        }
        case 2:
            rules_.CopyColour(SelectedGroups());
            // With no slot selected the index is negative and would fall outside the palette once
            // cast to size_t.
            if (rules_.Selected() >= 0) {
                Paint(groupSwatch_, s_.colours.PaletteColours[std::size_t(rules_.Selected())]);
            }
            return;
        case 3:
            // The group numbers are read from the rows, so they must be gathered before the list
            // is cleared.
            rules_.Delete(SelectedGroups());
            list_->clear();
            FillList();
            return;
        case 4:
            rules_.SetElementColours();
            return;
        case 5:
        case 6: {
            // These two act on the current row, not on the selection; with no current row they
            // pass group 0.
            QListWidgetItem* current = list_->currentItem();
            const int group =
                current != nullptr ? views::GroupColours::EntryGroup(ui::ToWindows1252(current->text())) : 0;
            // Button indexes are not the shortcut numbers: 5 is sent as 7, while 6 stays 6.
            rules_.ShortCut(index == 5 ? 7 : 6, group);
            return;
        }
        case 7:
            rules_.AutoAssign();
            ShowGroupSwatch();
            return;
        default:
            return;
    }
}

// ---- group attach -------------------------------------------------------------------------

FrmGroupAtt::FrmGroupAtt(shell::Session& s, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kToolFlags), s_(s)
{
    setObjectName(QStringLiteral("frmGroupAtt"));
    setWindowTitle(QString());
    auto* top = new QVBoxLayout(this);
    auto* group = new QButtonGroup(this);
    // The position of a button is its attribute number, used alike for the caption, for
    // AttributeNeedsValue and for the request.
    for (int i = 0; i < 10; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(views::GroupAttributeCaption(i)), this);
        b->setObjectName(Indexed("Option1", i));
        b->setAccessibleName(b->text());
        group->addButton(b, i);
        top->addWidget(b);
        option_[std::size_t(i)] = b;
        // clicked comes from the user's choice and not from setChecked, so a button checked by
        // code would not update the value box.
        connect(b, &QRadioButton::clicked, this, [this, i] { AttributeClicked(i); });
    }
    label_ = new QLabel(QStringLiteral("Attribute Identification"), this);
    label_->setObjectName(QStringLiteral("Label1"));
    QFont bold = label_->font();
    bold.setBold(true);
    label_->setFont(bold);
    top->addWidget(label_);
    value_ = new ui::NumberBox(ui::BoxKind::Whole, this);
    value_->setObjectName(QStringLiteral("txtNODE(0)"));
    value_->setAccessibleName(label_->text());
    value_->SetKeyFilter(model::KeyFilterInteger);
    value_->setText(QStringLiteral("0"));
    top->addWidget(value_);
    const char* const kinds[] = {"Elements", "Couples"};
    for (int i = 0; i < 2; ++i) {
        kinds_[std::size_t(i)] = new QCheckBox(QString::fromLatin1(kinds[i]), this);
        kinds_[std::size_t(i)]->setObjectName(Indexed("Check1", i));
        kinds_[std::size_t(i)]->setAccessibleName(kinds_[std::size_t(i)]->text());
        top->addWidget(kinds_[std::size_t(i)]);
    }
    kinds_[0]->setChecked(true);
    QPushButton* add = GroupButton(this, QStringLiteral("Command1(0)"), QStringLiteral("Add to Act Group"));
    QPushButton* close = GroupButton(this, QStringLiteral("Command1(1)"), QStringLiteral("Close"));
    top->addWidget(add);
    top->addWidget(close);
    Connect(add, [this] { AddToGroup(); });
    // The local button named close hides the member function, so the call has to go through this.
    Connect(close, [this] { this->close(); });
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
}

// Enables the value box and its heading just for attributes that take a value; AddToGroup applies
// the same test, so a greyed value is not checked or sent.
void FrmGroupAtt::AttributeClicked(int index)
{
    const bool needs = views::AttributeNeedsValue(index);
    label_->setEnabled(needs);
    value_->setEnabled(needs);
}

void FrmGroupAtt::AddToGroup()
{
    views::GroupAttachRequest r;
    // Stays 0 while no option is checked, as when the window has just opened.
    r.Attribute = 0;
    for (int i = 0; i < 10; ++i) {
        if (option_[std::size_t(i)]->isChecked()) {
            r.Attribute = i;
            break;
        }
    }
    r.Elements = kinds_[0]->isChecked();
    r.Couples = kinds_[1]->isChecked();
    if (views::AttributeNeedsValue(r.Attribute)) {
        // An empty box would read as 0 and match every line element by type.
        const std::string text = value_->Bytes();
        // Blanks in front are skipped; then a digit, or a minus directly followed by a digit, must
        // come. " 12" and "-3" pass, while an empty box, "-" and "- 3" are refused.
        const std::size_t first = text.find_first_not_of(' ');
        const bool number =
            first != std::string::npos && (std::isdigit(static_cast<unsigned char>(text[first])) != 0 ||
                                           (text[first] == '-' && first + 1 < text.size() &&
                                            std::isdigit(static_cast<unsigned char>(text[first + 1])) != 0));
        if (!number) {
            s_.prompter.Message(views::kAttributeValueNeeded);
            return;
        }
        const double v = value_->Number();
        // Converting a double outside the 32-bit range is undefined in C++, so the value is
        // limited first: 3000000000 becomes 2147483647.
        r.Value = std::int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
    }
    views::AddToActiveGroup(s_, r);
}

// ---- registration ------------------------------------------------------------------------

GroupForms::GroupForms(shell::Session& s, views::PickServices& x, QWidget* mainWindow)
    : s_(s), x_(x), mainWindow_(mainWindow)
{
    // Both openers capture this, so they must leave the table before the object dies; the
    // destructor erases them.
    s.services.Forms["frmGColor"] = [this] { ShowColours(); };
    s.services.Forms["frmGroupAtt"] = [this] { ShowAttach(); };
}

GroupForms::~GroupForms()
{
    // The openers go first, so the table holds no way to reopen a window that is being deleted.
    // Deleting a null pointer does nothing, so a window that was never opened needs no test.
    s_.services.Forms.erase("frmGColor");
    s_.services.Forms.erase("frmGroupAtt");
    delete colours_.data();
    delete attach_.data();
}

void GroupForms::CloseAll()
{
    if (colours_) {
        colours_->close();
    }
    if (attach_) {
        attach_->close();
    }
}

// Builds the window when there is none, otherwise brings the open one forward with its contents
// kept. Closing deletes it, so the next call starts afresh and loads the rules again.
void GroupForms::ShowColours()
{
    if (!colours_) {
        colours_ = new FrmGColor(s_, x_, mainWindow_);
        colours_->setAttribute(Qt::WA_DeleteOnClose);
    }
    colours_->show();
    colours_->raise();
}

// Same life cycle as the colour window: after a close, the new one starts with Elements checked
// and the value 0.
void GroupForms::ShowAttach()
{
    if (!attach_) {
        attach_ = new FrmGroupAtt(s_, mainWindow_);
        attach_->setAttribute(Qt::WA_DeleteOnClose);
    }
    attach_->show();
    attach_->raise();
}

}  // namespace viewforms
