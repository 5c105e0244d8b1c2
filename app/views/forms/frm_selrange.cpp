#include "app/views/forms/frm_selrange.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/views/select_by.h"
#include "common/prompter.h"
#include "common/text.h"

namespace viewforms {

namespace {

// Letters are refused: a character above "9" is swallowed, while digits,
// Backspace and the punctuation below "0" (blank, minus, point) pass.
void RangeKeyFilter(std::int16_t& key)
{
    if (key > 57) {
        key = 0;
    }
}

}  // namespace

FrmSelRange::FrmSelRange(const RangeRequest& request, common::Prompter& prompter, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      prompter_(prompter),
      mainWindow_(mainWindow)
{
    setWindowTitle(QStringLiteral("Select By"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    rangeFrame_ = new QGroupBox(QStringLiteral("By Label Range"), this);
    auto* rangeLayout = new QVBoxLayout(rangeFrame_);
    rangeLayout->addWidget(new QLabel(QStringLiteral("First       Last     Increment"), rangeFrame_));
    auto* row = new QHBoxLayout;
    rangeLayout->addLayout(row);
    groupFrame_ = new QGroupBox(QStringLiteral("By Group"), this);
    auto* groupLayout = new QHBoxLayout(groupFrame_);
    for (int i = 0; i < 4; ++i) {
        auto* box =
            new ui::NumberBox(ui::BoxKind::Whole, i < 3 ? static_cast<QWidget*>(rangeFrame_) : groupFrame_);
        box->setObjectName(QStringLiteral("txtRANGE(%1)").arg(i));
        // Each box of the range under its own heading; the group box by its frame.
        static const char* const kNames[] = {"First", "Last", "Increment", "Group"};
        box->setAccessibleName(QString::fromLatin1(kNames[i]));
        box->setText(i < 3 ? QStringLiteral(" 1") : QStringLiteral(" 0"));
        box->SetKeyFilter(RangeKeyFilter);
        if (i < 3) {
            box->SetLeaveCheck([this](std::string& text) { CheckLabel(text); });
            row->addWidget(box);
        } else {
            groupLayout->addWidget(box);
        }
        boxes_[i] = box;
    }
    boxes_[2]->setEnabled(false);
    layout->addWidget(rangeFrame_);
    layout->addWidget(groupFrame_);
    groupFrame_->hide();

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    // The box being edited is checked first; when its leave check refused
    // it, the user was told and the dialog stays open on it.
    connect(ok_, &QPushButton::clicked, this, [this] {
        leaveRefused_ = false;
        if (ui::CommitFocusedBox(this, ok_) && !leaveRefused_) {
            Accept();
        }
    });
    Connect(cancel_, [this] {
        answer_ = RangeAnswer{};
        reject();
    });

    // Typing a first label proposes it as the last one too.
    ui::FollowTyping(boxes_[0], boxes_[1]);

    if (request.SelectMode == 3) {
        boxes_[2]->setEnabled(true);
    } else if (request.SelectMode == 4) {
        groupFrame_->show();
        rangeFrame_->hide();
    }
    maximum_ = request.SelectEntity == 1 ? request.NodeCount
               : request.Couples         ? request.CoupleCount
                                         : request.ElementCount;
    if (request.SelectEntity == 3) {
        boxes_[1]->setText(QString::number(request.NodeCount));
        maximum_ = request.NodeCount;
    } else if (request.SelectEntity == 4) {
        boxes_[1]->setText(QString::number(request.ElementCount));
        maximum_ = request.ElementCount;
    }
    resize(ui::TwipsToPixels(3435), sizeHint().height());
    ui::PlaceModalDialog(this, mainWindow);
}

void FrmSelRange::CheckLabel(std::string& text)
{
    if (ui::ReadBoxText(ui::BoxKind::Whole, text).value_or(0) > double(maximum_)) {
        prompter_.Message(std::string(kLabelOutOfRange) + " " + std::to_string(maximum_), "Select By");
        text = "0";
        leaveRefused_ = true;
    }
}

void FrmSelRange::Accept()
{
    static constexpr views::RangeBox kinds[4] = {views::RangeBox::First, views::RangeBox::Last,
                                                 views::RangeBox::Increment, views::RangeBox::Group};
    std::int16_t values[4] = {};
    for (int i = 0; i < 4; ++i) {
        // A label or increment above the maximum is refused as on leaving
        // its box, whether or not the box was left; a box the user cannot
        // reach (hidden, or the increment of a plain range) is not held
        // against the maximum.
        if (i < 3 && boxes_[i]->isEnabled() && boxes_[i]->isVisibleTo(this)) {
            std::string text = boxes_[i]->Bytes();
            CheckLabel(text);
            if (leaveRefused_) {
                boxes_[i]->setText(QStringLiteral("0"));
                return;
            }
        }
        const views::RangeValue v = views::ReadRangeBox(boxes_[i]->Bytes(), kinds[i]);
        if (!v.Value) {
            prompter_.Message(v.Error, "Select By", common::Icon::Exclamation);
            if (boxes_[i]->isEnabled() && boxes_[i]->isVisibleTo(this)) {
                boxes_[i]->setFocus();
            }
            return;
        }
        values[i] = *v.Value;
    }
    answer_.Ok = true;
    answer_.First = values[0];
    answer_.Last = values[1] < values[0] ? values[0] : values[1];
    answer_.Increment = values[2];
    answer_.Group = values[3];
    accept();
}

RangeAnswer AskRange(const RangeRequest& request, common::Prompter& prompter, QWidget* mainWindow)
{
    FrmSelRange dialog(request, prompter, mainWindow);
    dialog.exec();
    if (mainWindow != nullptr) {
        mainWindow->activateWindow();
    }
    return dialog.Answer();
}

}  // namespace viewforms
