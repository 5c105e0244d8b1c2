/*
 * Collects the cable data as text and runs one of four commands on it. All four buttons lead to
 * Run(), which passes the current texts and the button's index to the input layer and shows the
 * lines that come back. A command may also return a new length; it replaces the text in the length
 * box, so the next command starts from it. Between runs the window keeps no state beyond its
 * widgets.
 */
#include "app/input/forms/frm_cables.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/edit/edit_context.h"
#include "app/input/forms/transform_fields.h"
#include "app/model/language/numeric_fields.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"
#include "common/value_range.h"
#include "ui/cp1252.h"

namespace inputforms {

using propsforms::Put;
using propsforms::Text;

namespace {

// The whole-number boxes of this dialog take a minus sign as well: a typed
// negative count reaches the command's check and its message.
ui::NumberBox* SignedBox(QWidget* parent, const QString& name, const QString& accessible)
{
    ui::NumberBox* box = TransformLabelBox(parent, name, accessible);
    box->SetKeyFilter([](std::int16_t& key) {
        // The filter looks at single keys, not at their position, so a minus gets through anywhere
        // in the text, as in "5-3"; every other key goes to the integer filter.
        if (key != '-') {
            model::KeyFilterInteger(key);
        }
    });
    return box;
}

}  // namespace

FrmCables::FrmCables(edit::EditContext& c, QWidget* mainWindow) : ui::KitDialog(mainWindow, Qt::Tool), c_(c)
{
    setObjectName(QStringLiteral("frmCables"));
    setWindowTitle(QStringLiteral("Cables/Catenary Definition"));
    element_ = SignedBox(this, QStringLiteral("txtNODE(0)"), QStringLiteral("Elem No"));
    length_ =
        TransformRealBox(this, QStringLiteral("txtNODCORD(0)"), QStringLiteral("Unstreched Length"), false);
    mass_ = TransformRealBox(this, QStringLiteral("txtNODCORD(1)"), QStringLiteral("w (kg/m)"), false);
    subs_ = SignedBox(this, QStringLiteral("txtNODE(1)"), QStringLiteral("No of Sub Elems"));
    subs_->SetRefusalMessage(QString::fromStdString("\"No of Sub Elems\" must be a whole number " +
                                                    common::RangeText(common::Between(1, 32766)) +
                                                    " (2 or more to generate)"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setAccessibleName(QStringLiteral("Cable results"));
    list_->setMinimumWidth(460);
    const QString captions[4] = {QStringLiteral("Show Catenary"), QStringLiteral("Generate Catenary"),
                                 QStringLiteral("Evalute Stiffness"), QStringLiteral("Lay Parameters")};
    // The position of a caption is the command number that Run() passes on: "Generate Catenary" is
    // 1. Reordering the captions would change what the buttons do.
    for (int k = 0; k < 4; ++k) {
        buttons_[std::size_t(k)] = TransformButton(this, captions[k], QStringLiteral("Command1(%1)").arg(k));
        // k is captured by value, so each button keeps its own number after the loop has ended.
        Connect(buttons_[std::size_t(k)], [this, k] { Run(k); });
    }

    auto* fields = new QGridLayout;
    fields->addWidget(
        ui::HeadingsOver(this, QStringLiteral("Elem No    Unstreched Length   + w(kg/m)   No of Sub Elems"),
                         {element_, length_, mass_, subs_}),
        0, 0, 1, 4);
    fields->addWidget(element_, 1, 0);
    fields->addWidget(length_, 1, 1);
    fields->addWidget(mass_, 1, 2);
    fields->addWidget(subs_, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : buttons_) {
        buttons->addWidget(b);
    }
    // A tool window's close box is small and far from the buttons; Escape
    // closes it as well (the dialog's own key).
    QPushButton* close = TransformButton(this, QStringLiteral("&Close"), QStringLiteral("cmdClose"));
    // Plain connect, unlike the command buttons: closing reads no field, so no edit has to be
    // completed first.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addLayout(fields);
    top->addWidget(list_);
    top->addLayout(buttons);

    connect(element_, &ui::NumberBox::DoubleClicked, this,
            [this] { element_->SetProgramText(QString::number(c_.s.PickedElem)); });

    const input::CableFields defaults;
    Put(element_, defaults.element);
    Put(length_, defaults.length);
    Put(mass_, defaults.mass);
    Put(subs_, defaults.subs);
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow, 250);
}

input::CableFields FrmCables::Fields() const
{
    input::CableFields f;
    // Texts are passed unparsed, which leaves the judging and the messages to the input layer.
    f.element = Text(element_);
    f.length = Text(length_);
    f.mass = Text(mass_);
    f.subs = Text(subs_);
    return f;
}

void FrmCables::Run(int button)
{
    // Cleared before the command runs, so lines of an earlier command never stand beside an
    // outcome they do not belong to.
    list_->clear();
    const edit::CableOutcome out = input::RunCableButton(c_, Fields(), button);
    for (const std::string& line : out.list) {
        // Result lines are Windows-1252 bytes and need converting for Qt's Unicode strings.
        list_->addItem(ui::FromWindows1252(line));
    }
    // An empty newLength means the command computed none, and the user's text stays.
    if (!out.newLength.empty()) {
        Put(length_, out.newLength);
    }
}

}  // namespace inputforms
