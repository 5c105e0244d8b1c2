#include "app/loads/forms/frm_shload.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <optional>

#include "app/loads/forms/load_entry_window.h"
#include "app/loads/forms/load_form_parts.h"
#include "app/loads/load_lists.h"
#include "app/model/language/numeric_fields.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "common/prompter.h"

namespace loadsforms {

namespace {

// A fixed tool window without a close box: the window ends by its button.
constexpr Qt::WindowFlags kShareFlags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

constexpr std::int16_t kShareTask = 85;

}  // namespace

FrmSHLoad::FrmSHLoad(shell::Session& s, std::function<void(loads::ShareKind, int)> draw, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kShareFlags),
      s_(s),
      draw_(std::move(draw)),
      mainWindow_(mainWindow),
      kind_(s.DialogMode == 2 ? loads::ShareKind::Elements : loads::ShareKind::Nodes)
{
    setObjectName(QStringLiteral("frmSHLoad"));
    setWindowTitle(QStringLiteral("Load Share"));
    auto* grid = new QGridLayout;
    const char* headers[] = {"Wx", "Wy", "Wz"};
    for (int i = 0; i < 3; ++i) {
        auto* box = new ui::NumberBox(ui::BoxKind::Real, this);
        NameControl(box, QStringLiteral("txtNODCORD(%1)").arg(i), QString::fromLatin1(headers[i]));
        box->setText(QStringLiteral("0"));
        box->setFixedWidth(90);
        box->SetKeyFilter(model::KeyFilterReal);
        box->SetLeaveCheck([](std::string& text) {
            model::ValidateRealText(text);
            const std::optional<float> v = model::ParseRealText(text);
            text = model::AllDigitsText(v.value_or(0.0f), loads::RealFieldText(v.value_or(0.0f)));
        });
        grid->addWidget(new QLabel(QString::fromLatin1(headers[i]), this), 0, i);
        grid->addWidget(box, 1, i);
        txtNODCORD[std::size_t(i)] = box;
    }
    const char* captions[] = {"Select", "End Select", "Close"};
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = PlainButton(captions[i], this);
        NameControl(b, QStringLiteral("Command3(%1)").arg(i), QString::fromLatin1(captions[i]));
        buttons->addWidget(b);
        Command3[std::size_t(i)] = b;
    }
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    top->addLayout(grid);
    top->addLayout(buttons);

    Connect(Command3[0], [this] { SelectPressed(); });
    Connect(Command3[1], [this] { EndSelectPressed(); });
    Connect(Command3[2], [this] { close(); });

    adjustSize();
    ui::PlaceModalDialog(this, mainWindow_, 250);
}

void FrmSHLoad::SelectPressed()
{
    loads::StartShare(s_.store);
    s_.SetStatus("Share Load");
    shell::ArmLoadCommand(s_, std::int16_t(kind_), kShareTask);
    if (s_.GenTask == kShareTask) {
        armed_.Took(s_);
    }
}

void FrmSHLoad::EndSelectPressed()
{
    const loads::ShareOutcome out = loads::EndShare(s_.store, kind_, FieldNumber(txtNODCORD[0]),
                                                    FieldNumber(txtNODCORD[1]), FieldNumber(txtNODCORD[2]));
    // The share's collection ends; a command armed since goes on.
    armed_.End(s_);
    if (!out.refusal.empty()) {
        s_.prompter.Message(out.refusal, "Load Share", common::Icon::Exclamation);
        return;
    }
    if (!out.entries.empty()) {
        s_.store.ModelModified = 1;
    }
    if (draw_) {
        for (int e : out.entries) {
            draw_(kind_, e);
        }
    }
}

void FrmSHLoad::closeEvent(QCloseEvent* e)
{
    ui::KitDialog::closeEvent(e);
    if (!e->isAccepted()) {
        return;
    }
    // A collection left armed would go on filling the pick list for a share
    // that can no longer be ended.
    loads::StartShare(s_.store);
    armed_.End(s_);
    BringForward(mainWindow_);
}

}  // namespace loadsforms
