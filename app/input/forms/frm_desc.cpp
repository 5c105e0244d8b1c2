/*
 * Lets the user describe a model before it is written and leaves the choice in the session for the
 * caller. The constructor fills the boxes from the model store and the session, and an InchUnits
 * of -1 decides which check boxes appear. Until Save, edits live only in the widgets; SaveClicked
 * copies them back and then accepts. The caller reads the outcome from DialogMode and
 * DialogResult, which start at 0 so that a dialog dismissed in some other way reads as cancelled.
 */
#include "app/input/forms/frm_desc.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/session/session.h"
#include "ui/cp1252.h"

namespace inputforms {

namespace {

constexpr const char* kSiUnits = "S.I. (m_kg_N_s)";
constexpr const char* kInchUnits = "USA-Units (inch_lbf_s)";

}  // namespace

FrmDesc::FrmDesc(shell::Session& s, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::MSWindowsFixedSizeDialogHint),
      s_(s)
{
    setObjectName(QStringLiteral("frmDESC"));
    setWindowTitle(QStringLiteral("Save Model  -  Description"));
    setModal(true);
    const model::ModelStore& st = s.store;
    auto* grid = new QGridLayout;
    // The boxes in their order on the form. Typing stops at a box's limit, but
    // a longer text the model already holds (a definition text may give one)
    // is shown whole and saved as it is unless it is edited.
    auto box = [this, grid](int index, const char* label, const std::string& text, int maxLength) {
        auto* e = new ui::NumberBox(ui::BoxKind::Text, this);
        e->setObjectName(QStringLiteral("txtDESC(%1)").arg(index));
        const QString shown = ui::FromWindows1252(text);
        // The limit is raised before the text is set, since a shorter limit would cut it. A stored
        // title of 60 characters lifts the limit of 45 to 60, while one of 20 leaves it at 45.
        e->setMaxLength(std::max(maxLength, int(shown.size())));
        e->setMinimumWidth(320);
        e->setText(shown);
        // A comma would split the text where the model files list it.
        e->SetKeyFilter([](std::int16_t& key) {
            if (key == ',') {
                key = ';';
            }
        });
        e->setAccessibleName(QString::fromLatin1(label));
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
        grid->addWidget(e, row, 1);
        return e;
    };
    // The index only names the widget; the row follows the order of these calls, so box 4 comes
    // first. The company name belongs to the session, not to the model.
    company = box(4, "Company Name", s.UserName, 40);
    title = box(0, "Model Description", st.ModelTitle, 45);
    // An empty units text is shown as the S.I. text, but the model receives it only on Save.
    units = box(1, "Units Description", st.ModelUnits.empty() ? kSiUnits : st.ModelUnits, 40);
    by = box(2, "Created By", st.ModelBy, 50);
    ref = box(3, "Ref No", st.ModelRef, 50);
    desc = box(5, "Add'l Description", st.ModelDesc, 50);

    auto check = [this](int index, const char* caption) {
        auto* c = new QCheckBox(QString::fromLatin1(caption), this);
        c->setObjectName(QStringLiteral("Check1(%1)").arg(index));
        c->setAccessibleName(QString::fromLatin1(caption));
        return c;
    };
    purge = check(0, "Purge Results");
    purge->setChecked(true);
    saveGroupSet = check(1, "SaveCurrent Group SET");
    keepLayout = check(2, "Log Model Changes (in MDL)");
    // Any value other than 1 shows as unticked, and Save then stores 0.
    keepLayout->setChecked(st.KeepMdlLayout == 1);
    inchUnits = check(3, "Inch Units (USA-Units)");
    // Toggling replaces whatever the units box holds, including text the user typed.
    connect(inchUnits, &QCheckBox::toggled, this,
            [this](bool on) { units->SetProgramText(QString::fromLatin1(on ? kInchUnits : kSiUnits)); });
    // A model just created chooses its units; the save choices come later.
    fresh_ = st.InchUnits == -1;
    // Save writes 0 or 1 over the -1, so the next opening for this model offers the save choices
    // instead of the units.
    purge->setVisible(!fresh_);
    saveGroupSet->setVisible(!fresh_);
    keepLayout->setVisible(!fresh_);
    inchUnits->setVisible(fresh_);

    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("Command1(0)"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command1(1)"));
    save->setAccessibleName(QStringLiteral("Save"));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    // Qt makes dialog buttons auto-default, which would let Enter in a text box press one of them.
    for (QPushButton* b : {save, cancel}) {
        b->setAutoDefault(false);
    }
    Connect(save, [this] { SaveClicked(); });
    Connect(cancel, [this] { CancelClicked(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    for (QCheckBox* c : {purge, saveGroupSet, keepLayout, inchUnits}) {
        layout->addWidget(c);
    }
    layout->addLayout(buttons);

    // Closing the box otherwise is a Cancel.
    s_.DialogMode = 0;
    s_.DialogResult = 0;
    adjustSize();
    // The size is fixed only after the check boxes are shown or hidden, because hidden widgets
    // take no room in the layout.
    setFixedSize(sizeHint());
    ui::PlaceModalDialog(this, mainWindow, 2000);
}

void FrmDesc::SaveClicked()
{
    model::ModelStore& st = s_.store;
    // The purge box starts ticked even when it is hidden, so fresh_ has to be tested too;
    // otherwise a new model would give 2 instead of 1.
    s_.DialogMode = !fresh_ && purge->isChecked() ? 2 : 1;
    st.ModelTitle = title->Bytes();
    st.ModelUnits = units->Bytes();
    st.ModelBy = by->Bytes();
    st.ModelRef = ref->Bytes();
    st.ModelDesc = desc->Bytes();
    s_.UserName = company->Bytes();
    // Only the choices the user could see are stored. A new model keeps its KeepMdlLayout, and an
    // existing one keeps its InchUnits.
    if (!fresh_) {
        st.KeepMdlLayout = keepLayout->isChecked() ? 1 : 0;
        s_.DialogResult = saveGroupSet->isChecked() ? 1 : 0;
    } else {
        st.InchUnits = inchUnits->isChecked() ? 1 : 0;
        s_.DialogResult = 0;
    }
    accept();
}

void FrmDesc::CancelClicked()
{
    s_.DialogMode = 0;
    s_.DialogResult = 0;
    reject();
}

}  // namespace inputforms
