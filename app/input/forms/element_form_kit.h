// The pieces the element dialogs share: named integer and real fields with
// their key filters and leave rules, named buttons, the family and type
// lists that "Browse" shows, and the plain display of numbers.
#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QString>

#include <QLineEdit>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/field_kit.h"

namespace inputforms {

// An integer field named `name` (the control name), with the screen readers'
// name `accessible`; `minus` lets the minus sign through the key filter.
ui::NumberBox* IntField(QWidget* parent, const QString& name, const QString& accessible, bool minus = false);
// A real field: a text that is not a number becomes 0, then the display
// pattern of the element dialogs ("####0.0###", beyond 10000 "0.000E-00").
ui::NumberBox* RealField(QWidget* parent, const QString& name, const QString& accessible);
// A push button that never acts as the dialog's default, named by its caption.
QPushButton* NamedButton(QWidget* parent, const char* caption, const char* name);
// A hidden list of type entries, shown by "Browse".
QListWidget* TypeList(QWidget* parent, const std::array<const char*, 8>& entries);
// The first two characters of the list's current entry.
std::string TypeOfEntry(const QListWidget* list);

// Numbers as the fields show them: whole numbers plainly, reals in the
// short default form without a leading blank.
std::string Whole(int v);
std::string Plain(float v);

// The boxes of a window that feed active defaults, and which of them show a
// stored item's value untouched. Storing reads the defaults, so an entry
// copies every box into them first; a value read off a stored item is not
// the user's default, and the entry gives the defaults those boxes fed back
// afterwards. A box the user typed into (or that a list filled) is the
// user's, and its default stays.
class ShownDefaults {
public:
    using Default = std::variant<std::int16_t*, float*>;
    using Values = std::vector<std::variant<std::int16_t, float>>;

    // `box` feeds the default that `target` names (looked up at each use).
    void Feeds(const QLineEdit* box, std::function<Default()> target);
    // `box` feeds member `member` of `owner`.
    template <class Owner, class T>
    void Feeds(const QLineEdit* box, Owner* owner, T Owner::*member)
    {
        Feeds(box, [owner, member] { return Default(&(owner->*member)); });
    }
    // The boxes now show a stored item's values.
    void MarkShown();
    // The boxes show no stored item.
    void Forget();
    // The fed defaults as they stand.
    Values Held() const;
    // The defaults of the boxes that still show the stored item's value go
    // back to `before` (as Held gave them).
    void GiveBack(const Values& before) const;
    // `act` (which copies the boxes into the defaults), then GiveBack.
    void Keeping(const std::function<void()>& act) const;

private:
    struct Fed {
        const QLineEdit* box;
        std::function<Default()> target;
        std::optional<QString> shown;
    };
    std::vector<Fed> fed_;
};

}  // namespace inputforms
