#include "ui/field_kit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/text.h"
#include "ui/cp1252.h"

namespace ui {

// ---------------------------------------------------------------------------
// NumberBox

NumberBox::NumberBox(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { OnEdited(); });
}

void NumberBox::OnEdited()
{
    dirty_ = true;
    if (inChanged_)
        return;
    inChanged_ = true;
    emit Changed();
    inChanged_ = false;
}

void NumberBox::SetProgramText(const QString& text)
{
    setText(text);
    OnEdited();
}

std::string NumberBox::Bytes() const
{
    return ToWindows1252(text());
}

double NumberBox::Number() const
{
    return common::Val(Bytes());
}

void NumberBox::Commit()
{
    if (!dirty_)
        return;
    dirty_ = false;
    if (leaveCheck_) {
        std::string t = Bytes();
        const std::string before = t;
        leaveCheck_(t);
        if (t != before) {
            // A rewrite by the check is the program's own: it raises the change
            // handling as typing does, but does not mark the box edited again.
            setText(FromWindows1252(t));
            if (!inChanged_) {
                inChanged_ = true;
                emit Changed();
                inChanged_ = false;
            }
        }
    }
    emit Left();
}

void NumberBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    emit DoubleClicked();
}

void NumberBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // Selecting at once would be undone by the mouse press that gave the
    // focus; select after it.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
}

void NumberBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    Commit();
}

void NumberBox::keyPressEvent(QKeyEvent* e)
{
    if (!e->text().isEmpty() || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit KeyTyped();
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter moves on as Tab does and never reaches a default button.
        focusNextChild();
        e->accept();
        return;
    }
    const QString t = e->text();
    if (keyFilter_ && t.size() == 1) {
        const QChar c = t.at(0);
        // Control characters other than the clipboard keys and Backspace
        // (arrows, Home, Delete) carry no text and pass unfiltered.
        const ushort u = c.unicode();
        if (u < 256) {
            std::int16_t key = static_cast<std::int16_t>(u);
            keyFilter_(key);
            if (key == 0) {
                e->accept();
                return;
            }
            if (key != static_cast<std::int16_t>(u)) {
                if (key == 8) {
                    backspace();
                } else {
                    insert(QString(QChar(static_cast<ushort>(key))));
                }
                e->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(e);
}

void CommitFocusedBox(QWidget* window)
{
    QWidget* f = QApplication::focusWidget();
    auto* box = qobject_cast<NumberBox*>(f);
    if (!box)
        return;
    if (window && box->window() != window->window())
        return;
    box->Commit();
}

// ---------------------------------------------------------------------------
// KitDialog

KitDialog::KitDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

void KitDialog::Connect(QAbstractButton* button, std::function<void()> action)
{
    connect(button, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        CommitFocusedBox(this);
        action();
    });
}

void KitDialog::done(int r)
{
    CommitFocusedBox(this);
    QDialog::done(r);
}

void KitDialog::closeEvent(QCloseEvent* e)
{
    CommitFocusedBox(this);
    QDialog::closeEvent(e);
}

// ---------------------------------------------------------------------------
// UpDown

UpDown::UpDown(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(17, 11);
        lay->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, &UpDown::StepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::StepDown);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void UpDown::SetRange(int lo, int hi)
{
    lo_ = std::min(lo, hi);
    hi_ = std::max(lo, hi);
    value_ = std::clamp(value_, lo_, hi_);
}

void UpDown::SetValue(int v)
{
    v = std::clamp(v, lo_, hi_);
    if (v == value_)
        return;
    value_ = v;
    emit ValueChanged(value_);
}

void UpDown::StepUp()
{
    Step(step_);
    emit Up();
}

void UpDown::StepDown()
{
    Step(-step_);
    emit Down();
}

void UpDown::Step(int by)
{
    if (buddy_) {
        // The box may have been typed into since the last step.
        const double typed = buddy_->Number();
        if (typed >= lo_ && typed <= hi_)
            value_ = static_cast<int>(typed);
    }
    const long next = std::clamp<long>(static_cast<long>(value_) + by, lo_, hi_);
    const bool moved = next != value_;
    value_ = static_cast<int>(next);
    if (buddy_)
        buddy_->SetProgramText(QString::number(value_));
    if (moved)
        emit ValueChanged(value_);
}

// ---------------------------------------------------------------------------
// ClickLabel

void ClickLabel::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        emit Clicked();
}

// ---------------------------------------------------------------------------
// Placement

namespace {

QRect ScreenRect(const QWidget* w)
{
    QScreen* s = w ? w->screen() : nullptr;
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

namespace {

// Across: centred on the screen, shifted by the main window's left edge.
// Down: `top` pixels below the screen's top, or centred when top is below 0.
void PlaceDialog(QWidget* dialog, const QWidget* mainWindow, int top)
{
    if (!dialog)
        return;
    const QRect scr = ScreenRect(mainWindow ? mainWindow : dialog);
    const QSize sz = dialog->frameGeometry().size().isValid() && dialog->isVisible()
                         ? dialog->frameGeometry().size()
                         : dialog->sizeHint().expandedTo(dialog->size());
    const int shift = mainWindow ? mainWindow->frameGeometry().left() - scr.left() : 0;
    const int left = scr.left() + (scr.width() - sz.width()) / 2 + shift;
    dialog->move(left, scr.top() + (top >= 0 ? top : (scr.height() - sz.height()) / 2));
}

}  // namespace

void PlaceModalDialog(QWidget* dialog, const QWidget* mainWindow, int topTwips)
{
    PlaceDialog(dialog, mainWindow, TwipsToPixels(topTwips));
}

void PlaceCentredDialog(QWidget* dialog, const QWidget* mainWindow)
{
    PlaceDialog(dialog, mainWindow, -1);
}

void PlaceToolWindow(QWidget* window, QWidget* mainWindow)
{
    if (!window)
        return;
    if (mainWindow && window->parentWidget() != mainWindow) {
        window->setParent(mainWindow, window->windowFlags());
    }
    window->setWindowFlag(Qt::Tool, true);
    PlaceModalDialog(window, mainWindow);
}

void Beep()
{
    QApplication::beep();
}

}  // namespace ui
