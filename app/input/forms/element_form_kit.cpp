#include "app/input/forms/element_form_kit.h"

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

}  // namespace inputforms
