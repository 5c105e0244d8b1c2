/*
 * Builds the number boxes, captions and buttons that the property dialogs share, and moves text
 * between them and the core, which uses Windows-1252 strings while the widgets hold Unicode. The
 * rules run when a box is left are attached here as callbacks that rewrite the text they are
 * given. Put and Write differ in that only Write sets off the box's change handling, so a caller
 * picks between them by whether dependent boxes must follow.
 */
#include "app/props/forms/form_support.h"

#include "app/model/language/numeric_fields.h"
#include "app/session/session.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace propsforms {

ui::NumberBox* RealBox(QWidget* parent, const QString& name, ui::KeyFilter filter, props::DisplayRule rule)
{
    auto* box = new ui::NumberBox(ui::BoxKind::Real, parent);
    box->setObjectName(name);
    box->SetKeyFilter(std::move(filter));
    box->SetLeaveCheck([rule](std::string& t) { t = props::LeaveRealBox(t, rule); });
    return box;
}

ui::NumberBox* WholeBox(QWidget* parent, const QString& name)
{
    auto* box = new ui::NumberBox(ui::BoxKind::Whole, parent);
    box->setObjectName(name);
    box->SetKeyFilter(model::KeyFilterInteger);
    return box;
}

ui::NumberBox* ElementLabelBox(QWidget* parent, const QString& name, shell::Session& s,
                               std::function<std::int16_t()> picked)
{
    auto* box = new ui::NumberBox(ui::BoxKind::Whole, parent);
    box->setObjectName(name);
    box->SetKeyFilter(model::KeyFilterNoLetters);
    // The session is held by reference, so it must outlive the box, and ElementCount is read on
    // each leave: with 50 elements 50 stays, 51 becomes 0, and a blank text counts as 0 and stays.
    box->SetLeaveCheck([&s](std::string& t) {
        // A run of digits too long for any number is beyond the model too.
        const double v = common::Trim(t).empty() ? 0 : ui::ReadBoxText(ui::BoxKind::Whole, t).value_or(1e99);
        if (v > s.store.ElementCount) {
            s.prompter.Message(props::kLabelOutOfRange);
            t = "0";
        }
    });
    QObject::connect(box, &ui::NumberBox::DoubleClicked, box,
                     [box, picked = std::move(picked)] { Write(box, std::to_string(picked())); });
    return box;
}

QLabel* Caption(QWidget* parent, const char* text)
{
    return new QLabel(ui::FromWindows1252(text), parent);
}

namespace {

// A caption as a name: one line, blanks folded, no closing colon.
QString CaptionName(const char* text)
{
    QString name = ui::FromWindows1252(text).simplified();
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    // Trimmed again because a blank may stand before the colon: "Code :" becomes "Code " and then
    // "Code".
    return name.trimmed();
}

}  // namespace

QLabel* Caption(QWidget* parent, const char* text, QWidget* field)
{
    field->setAccessibleName(CaptionName(text));
    return Caption(parent, text);
}

QLabel* NoteLabel(QWidget* parent)
{
    auto* note = new QLabel(parent);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note->hide();
    return note;
}

void ShowNote(QLabel* note, const std::string& text)
{
    note->setText(ui::FromWindows1252(text));
    note->setVisible(!text.empty());
}

QPushButton* Button(QWidget* parent, const char* caption, const char* name)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Qt reads the ampersand as the shortcut mark, so "&Close" is named "Close".
    b->setAccessibleName(QString::fromLatin1(caption).remove(QLatin1Char('&')));
    b->setAutoDefault(false);
    return b;
}

bool RemoveExtendedTables(shell::Session& s)
{
    // Any answer but Yes returns before the store is touched; after Yes the model is marked
    // changed even if it had no such tables.
    if (s.prompter.Ask("Are you sure", "Remove Extended Pipe Properties", common::Buttons::YesNo) !=
        common::Answer::Yes) {
        return false;
    }
    s.store.PipeTablesPresent = 0;
    s.store.AllocPipeTables(1);
    s.store.ModelModified = 1;
    return true;
}

std::string Text(const ui::NumberBox* box)
{
    return box->Bytes();
}

void Put(ui::NumberBox* box, const std::string& text)
{
    box->setText(ui::FromWindows1252(text));
}

void Write(ui::NumberBox* box, const std::string& text)
{
    box->SetProgramText(ui::FromWindows1252(text));
}

void RaiseMainWindow(QWidget* mainWindow)
{
    if (mainWindow != nullptr) {
        mainWindow->raise();
        mainWindow->activateWindow();
    }
}

}  // namespace propsforms
