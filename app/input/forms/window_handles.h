// The one-instance dialogs of the input windows: closing and deleting one
// that is open, and bringing one forward.
#pragma once

#include <QPointer>

namespace inputforms {

// Closes and deletes the dialog when it is open.
template <class Form>
void Drop(QPointer<Form>& form)
{
    if (form) {
        form->close();
        delete form.data();
    }
}

// Brings an open dialog forward; false when it is not open.
template <class Form>
bool Raise(const QPointer<Form>& form)
{
    if (!form) {
        return false;
    }
    form->show();
    form->raise();
    form->activateWindow();
    return true;
}

}  // namespace inputforms
