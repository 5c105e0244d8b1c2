#include "app/input/forms/frm_release.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/edit/edit_context.h"
#include "app/input/element_input.h"
#include "app/input/forms/element_form_kit.h"
#include "app/model/store/model_store.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "common/text.h"

namespace inputforms {

namespace {

QString Code(std::int16_t v)
{
    return QString::fromStdString(common::Str(std::int32_t(v)));
}

}  // namespace

FrmRELEASE::FrmRELEASE(edit::EditContext& c, QWidget* mainWindow) : ui::KitDialog(mainWindow), c_(c)
{
    setObjectName(QStringLiteral("frmRELEASE"));
    setWindowTitle(QStringLiteral("End Moment Releases"));
    const model::ModelStore& st = c.st;
    element_ = st.ElemRelZ.InRange(c.s.ItemNo) ? c.s.ItemNo : std::int16_t(0);
    const std::int16_t z = st.ElemRelZ[element_], y = st.ElemRelY[element_];

    framedEnd_ = c.pick.GenNode1 == st.ElemNode1[element_] ? 1 : 2;
    auto* columns = new QHBoxLayout;
    QFrame* ends[2] = {};
    for (int end = 1; end <= 2; ++end) {
        auto* frame = new QFrame(this);
        frame->setObjectName(end == framedEnd_ ? QStringLiteral("Shape1")
                                               : QStringLiteral("Column%1").arg(end));
        if (end == framedEnd_) {
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
            frame->setLineWidth(2);
        }
        auto* column = new QVBoxLayout(frame);
        for (int axis = 0; axis < 2; ++axis) {
            const int i = (end - 1) * 2 + axis;
            auto* box =
                new QCheckBox(axis == 0 ? QStringLiteral("Major Axis") : QStringLiteral("Minor Axis"), frame);
            box->setObjectName(QStringLiteral("chkRELEASE(%1)").arg(i));
            box->setAccessibleName(QStringLiteral("Node%1 End %2").arg(end).arg(box->text()));
            box->setChecked(input::Releases(axis == 0 ? z : y, end));
            box->installEventFilter(this);
            connect(box, &QCheckBox::clicked, this, [this] { BoxClicked(); });
            column->addWidget(box);
            boxes_[std::size_t(i)] = box;
        }
        columns->addWidget(frame);
        ends[end - 1] = frame;
    }
    auto* header =
        ui::HeadingsOver(this, QStringLiteral("Node1 End              Node2 End"), {ends[0], ends[1]});
    header->setObjectName(QStringLiteral("Label3"));
    auto* codes = new QGridLayout;
    const char* const names[2] = {"Rel Z Code", "Rel Y Code"};
    for (int k = 0; k < 2; ++k) {
        auto* caption = propsforms::Caption(this, names[k]);
        caption->setObjectName(QStringLiteral("Label2(%1)").arg(k));
        codes_[std::size_t(k)] = new QLabel(Code(k == 0 ? z : y), this);
        codes_[std::size_t(k)]->setObjectName(QStringLiteral("Label1(%1)").arg(k));
        codes_[std::size_t(k)]->setAccessibleName(caption->text());
        codes->addWidget(caption, k, 0);
        codes->addWidget(codes_[std::size_t(k)], k, 1);
    }
    ok_ = NamedButton(this, "OK", "Command2(0)");
    ok_->setEnabled(false);
    auto* close = NamedButton(this, "&Close", "Command2(1)");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addWidget(header);
    auto* middle = new QHBoxLayout;
    middle->addLayout(columns);
    middle->addLayout(codes);
    top->addLayout(middle);
    top->addLayout(buttons);
    Connect(ok_, [this] { Ok(); });
    Connect(close, [this] { reject(); });
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

bool FrmRELEASE::eventFilter(QObject* watched, QEvent* e)
{
    // Only a click of the mouse counts; a box toggled from the keyboard
    // leaves OK as it was.
    if (e->type() == QEvent::MouseButtonRelease) {
        mouseRelease_ = true;
    } else if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        mouseRelease_ = false;
    }
    return ui::KitDialog::eventFilter(watched, e);
}

void FrmRELEASE::BoxClicked()
{
    if (!mouseRelease_) {
        return;
    }
    mouseRelease_ = false;
    ok_->setEnabled(true);
    relZ_ = input::ReleaseCode(boxes_[0]->isChecked(), boxes_[2]->isChecked());
    relY_ = input::ReleaseCode(boxes_[1]->isChecked(), boxes_[3]->isChecked());
    codes_[0]->setText(Code(relZ_));
    codes_[1]->setText(Code(relY_));
}

void FrmRELEASE::Ok()
{
    if (element_ >= 1) {
        input::StoreReleases(c_, element_, relZ_, relY_);
    }
    accept();
}

}  // namespace inputforms
