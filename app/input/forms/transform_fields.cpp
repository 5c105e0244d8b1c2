#include "app/input/forms/transform_fields.h"

#include "app/input/transform_input.h"
#include "app/model/language/numeric_fields.h"

namespace inputforms {

ui::NumberBox* TransformRealBox(QWidget* parent, const QString& name, const QString& accessible,
                                bool formatted)
{
    auto* box = new ui::NumberBox(ui::BoxKind::Real, parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    box->SetKeyFilter(model::KeyFilterReal);
    if (formatted) {
        box->SetLeaveCheck([](std::string& t) { t = input::LeaveRealText(t); });
    } else {
        box->SetLeaveCheck([](std::string& t) { model::ValidateRealText(t); });
    }
    return box;
}

ui::NumberBox* TransformLabelBox(QWidget* parent, const QString& name, const QString& accessible)
{
    auto* box = new ui::NumberBox(ui::BoxKind::Whole, parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    box->SetKeyFilter(model::KeyFilterInteger);
    return box;
}

QPushButton* TransformButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    b->setAutoDefault(false);
    return b;
}

}  // namespace inputforms
