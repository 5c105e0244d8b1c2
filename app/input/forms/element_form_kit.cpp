/*
 * Makes the fields, buttons and type list of the element dialogs, formats their numbers, and
 * protects active defaults from values that were merely displayed. For the last part, a window
 * registers its boxes with Feeds and calls MarkShown after filling them from a stored item. It
 * then runs its storing step inside Keeping, which saves the defaults, lets the step overwrite
 * them, and restores those whose box text has not changed since MarkShown.
 */
#include "app/input/forms/element_form_kit.h"

#include <type_traits>

#include "app/input/node_input.h"
#include "app/model/language/numeric_fields.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace inputforms {

ui::NumberBox* IntField(QWidget* parent, const QString& name, const QString& accessible, bool minus)
{
    auto* box = new ui::NumberBox(ui::BoxKind::Whole, parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    if (minus) {
        box->SetKeyFilter([](std::int16_t& key) {
            // The minus sign bypasses the integer filter; every other key still goes through it.
            if (key != '-') {
                model::KeyFilterInteger(key);
            }
        });
    } else {
        box->SetKeyFilter(model::KeyFilterInteger);
    }
    return box;
}

ui::NumberBox* RealField(QWidget* parent, const QString& name, const QString& accessible)
{
    auto* box = new ui::NumberBox(ui::BoxKind::Real, parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    box->SetKeyFilter(model::KeyFilterReal);
    box->SetLeaveCheck([](std::string& t) {
        // Validation comes first so that EFormat works on text already made into a number.
        model::ValidateRealText(t);
        t = input::EFormat(t);
    });
    return box;
}

QPushButton* NamedButton(QWidget* parent, const char* caption, const char* name)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(QString::fromLatin1(caption).remove(QLatin1Char('&')).trimmed());
    b->setAutoDefault(false);
    return b;
}

QListWidget* TypeList(QWidget* parent, const std::array<const char*, 8>& entries)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("cmbfe"));
    list->setAccessibleName(QStringLiteral("Type List"));
    for (const char* e : entries) {
        list->addItem(ui::FromWindows1252(e));
    }
    list->setCurrentRow(0);
    list->hide();
    return list;
}

std::string TypeOfEntry(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    // An empty string stands for no current entry; an entry shorter than two characters is
    // returned whole.
    return item == nullptr ? std::string() : ui::ToWindows1252(item->text().left(2));
}

std::string Whole(int v)
{
    return std::to_string(v);
}

std::string Plain(float v)
{
    // The leading zero that the short form leaves out (0.25, -0.5), and
    // every digit the float needs, so that Enter stores what is shown.
    return common::ExactPlainFormSingle(v);
}

void ShownDefaults::Feeds(const QLineEdit* box, std::function<Default()> target)
{
    // The box is not owned and must outlive the use of this object. It counts as not shown until
    // MarkShown runs.
    fed_.push_back({box, std::move(target), std::nullopt});
}

void ShownDefaults::MarkShown()
{
    for (Fed& f : fed_) {
        f.shown = f.box->text();
    }
}

void ShownDefaults::Forget()
{
    for (Fed& f : fed_) {
        f.shown.reset();
    }
}

ShownDefaults::Values ShownDefaults::Held() const
{
    Values v;
    for (const Fed& f : fed_) {
        // Values are copied out in registration order, and GiveBack pairs them by that index, so
        // no box should be registered between the two calls.
        std::visit([&v](auto* d) { v.emplace_back(*d); }, f.target());
    }
    return v;
}

void ShownDefaults::GiveBack(const Values& before) const
{
    for (std::size_t i = 0; i < fed_.size() && i < before.size(); ++i) {
        const Fed& f = fed_[i];
        // Say the default is 0.3 and the box shows a stored 0.25. Storing copies 0.25 into the
        // default; if the text is still the same, 0.3 returns, but after the user types 0.4 the
        // default stays 0.4.
        if (!f.shown || *f.shown != f.box->text()) {
            continue;
        }
        // The target is looked up afresh and must still have the type it had in Held; otherwise
        // std::get throws.
        std::visit([&](auto* d) { *d = std::get<std::remove_pointer_t<decltype(d)>>(before[i]); },
                   f.target());
    }
}

void ShownDefaults::Keeping(const std::function<void()>& act) const
{
    const Values before = Held();
    act();
    GiveBack(before);
}

}  // namespace inputforms
