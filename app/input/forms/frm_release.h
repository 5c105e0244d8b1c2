// "End Moment Releases": the release codes of one picked line element
// about its major (Rel Z) and minor (Rel Y) axes, one box per end and axis.
// The column of the end that was picked is framed.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <array>

#include "ui/field_kit.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class FrmRELEASE : public ui::KitDialog {
    Q_OBJECT
public:
    // The element is the session's ItemNo, the picked end node the pick
    // machine's GenNode1.
    FrmRELEASE(edit::EditContext& c, QWidget* mainWindow);

    void Ok();
    // The end (1 or 2) whose column is framed.
    int FramedEnd() const { return framedEnd_; }
    QCheckBox* Box(int i) const { return boxes_[std::size_t(i)]; }
    QPushButton* OkButton() const { return ok_; }
    std::int16_t RelZCode() const { return relZ_; }
    std::int16_t RelYCode() const { return relY_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BoxClicked();

    edit::EditContext& c_;
    std::int16_t element_ = 0;
    std::array<QCheckBox*, 4> boxes_{};
    std::array<QLabel*, 2> codes_{};
    QPushButton* ok_;
    int framedEnd_ = 1;
    std::int16_t relZ_ = 0, relY_ = 0;
    bool mouseRelease_ = false;
};

}  // namespace inputforms
