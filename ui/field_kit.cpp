#include "ui/field_kit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/code_page.h"
#include "common/field_reader.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace ui {

// ---------------------------------------------------------------------------
// NumberBox

std::optional<double> ReadBoxText(BoxKind kind, std::string_view text)
{
    // Blanks around are the program's own (" 0") or a copied value's.
    const std::string t = common::Trim(text);
    if (t.empty()) {
        return std::nullopt;
    }
    switch (kind) {
        case BoxKind::Whole:
            // A whole number in every form the readers of the files take it
            // ("1.", "1.E3"); "-", "5-3" and "2.5" are no whole numbers, and a
            // blank inside a typed value is taken for a typo, not joined.
            if (t.find(' ') != std::string::npos || !common::FieldRefusal(1, t, true).empty()) {
                return std::nullopt;
            }
            return common::ReadNumberField(t);
        case BoxKind::Real:
            if (const std::optional<float> v = common::ParseSingleField(t)) {
                return double(*v);
            }
            return std::nullopt;
        case BoxKind::Text:
            break;
    }
    // A text box read for a number takes one written whole, with a decimal
    // comma as a real box takes it ("20,5"): "six" or "6x" is no number, never
    // 0 or 6.
    std::string field = t;
    if (const std::size_t comma = field.find(','); comma != std::string::npos &&
                                                   field.find(',', comma + 1) == std::string::npos &&
                                                   field.find('.') == std::string::npos) {
        field[comma] = '.';
    }
    return common::ReadNumberField(field);
}

NumberBox::NumberBox(BoxKind kind, QWidget* parent) : QLineEdit(parent), kind_(kind)
{
    // textEdited comes before textChanged: a text the program writes is the
    // one a refused value gives way to.
    connect(this, &QLineEdit::textEdited, this, [this] {
        typed_ = true;
        // A new value typed over a refused one: the box shows its value again.
        Release();
        // A new value typed: the click that refused the old one is over.
        refusedClock_.invalidate();
        if (HoldsKeyNotTaken(false) && !HoldsNumberOfKind()) {
            // A key the filter does not take only waits for the value's
            // refusal: the dialog's change handling never sees such a text
            // (" 7.5 " and "+15", which the box takes, it sees).
            dirty_ = true;
            return;
        }
        OnEdited();
    });
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!typed_) {
            // The program wrote a value: it takes the place of a refused one.
            Release();
            accepted_ = ShownText();
        }
    });
}

void NumberBox::SetKeyFilter(KeyFilter filter)
{
    keyFilter_ = std::move(filter);
    // A drop would bring in text past the filter.
    setAcceptDrops(!keyFilter_);
}

QString NumberBox::Caption() const
{
    if (!accessibleName().isEmpty()) {
        return accessibleName();
    }
    // A box whose caption is a label beside it: the label's text (without
    // its mnemonic marks), as a screen reader names it.
    for (const QLabel* label : window()->findChildren<QLabel*>()) {
        if (label->buddy() == this) {
            QString text = label->text();
            text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
            text.remove(QLatin1Char('&'));
            text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
            return text.trimmed();
        }
    }
    return {};
}

QString NumberBox::RefusalMessage() const
{
    if (!refusal_.isEmpty()) {
        return refusal_;
    }
    const QString caption = Caption();
    const QString name = caption.isEmpty() ? QStringLiteral("This box") : '"' + caption + '"';
    // A number of the box's kind but for its sign: the box takes no minus.
    if (kind_ != BoxKind::Text && !reader_ && !PassesFilter(u'-', false)) {
        const std::string shown = ToWindows1252(ShownText());
        if (const std::optional<double> v = ReadBoxText(kind_, shown); v && *v < 0) {
            return name + QStringLiteral(" must not be negative");
        }
    }
    switch (kind_) {
        case BoxKind::Whole:
            return name + QStringLiteral(" must be a whole number");
        case BoxKind::Real:
            return name + QStringLiteral(" must be a number");
        case BoxKind::Text:
            break;
    }
    return name + QStringLiteral(" does not take that character");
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
    refusedClock_.invalidate();
    Release();
    setText(text);
    typed_ = false;
    accepted_ = text;
    OnEdited();
}

QString NumberBox::text() const
{
    return held_.isEmpty() ? ShownText() : accepted_;
}

std::string NumberBox::Bytes() const
{
    return ToWindows1252(text());
}

std::optional<double> NumberBox::Value() const
{
    return reader_ ? reader_(Bytes()) : ReadBoxText(kind_, Bytes());
}

double NumberBox::Number() const
{
    return Value().value_or(0.0);
}

std::optional<std::int16_t> NumberBox::FilteredKey(QChar c) const
{
    // The text is kept in the code page: a character it lacks has no byte to
    // be kept as, and one it holds passes the filter as that byte.
    const std::optional<char> byte = common::Windows1252Byte(c.unicode());
    if (!byte) {
        return std::nullopt;
    }
    std::int16_t key = static_cast<unsigned char>(*byte);
    if (keyFilter_) {
        keyFilter_(key);
    }
    return key;
}

std::optional<QChar> NumberBox::Takes(QChar c) const
{
    const std::optional<std::int16_t> key = FilteredKey(c);
    if (!key) {
        return std::nullopt;
    }
    if (!keyFilter_) {
        return c;
    }
    if (*key == 0) {
        // A number box keeps a character its filter does not take, so that the
        // value is refused whole when the box is left rather than read as
        // another number ("2.5" as 25, "1e3" as 13, "5-3" as 53); blanks
        // around and a plus sign are taken as the box's rule reads them.
        if (kind_ != BoxKind::Text) {
            return c;
        }
        return std::nullopt;
    }
    if (kind_ != BoxKind::Text && *key > 0 && *key < 0x80 && c.unicode() < 0x80 &&
        QChar(char16_t(*key)).toUpper() == c.toUpper()) {
        // A number box shows a letter as typed ("1e3", "ten"), so that a
        // refusal quotes what the user typed; a value taken is written in the
        // filter's case when the box is committed.
        return c;
    }
    if (*key > 0 && *key <= 0xFF) {
        return QChar(char16_t(common::Windows1252CodePoint(static_cast<unsigned char>(*key))));
    }
    return QChar(static_cast<ushort>(*key));
}

bool NumberBox::PassesFilter(QChar c, bool blankOrPlus) const
{
    if (!keyFilter_ || (blankOrPlus && (c == u' ' || c == u'+'))) {
        return true;
    }
    // A whole number written with a point or an exponent ("1.", "1.E3") is
    // one the box takes, as the readers of the files do.
    if (blankOrPlus && kind_ == BoxKind::Whole && (c == u'.' || c == u'E' || c == u'e')) {
        return true;
    }
    const std::optional<std::int16_t> key = FilteredKey(c);
    return key && *key != 0;
}

bool NumberBox::HoldsKeyNotTaken(bool blankOrPlus) const
{
    if (kind_ == BoxKind::Text || reader_) {
        return false;
    }
    const QString t = ShownText();
    return !std::all_of(t.begin(), t.end(),
                        [this, blankOrPlus](QChar c) { return PassesFilter(c, blankOrPlus); });
}

bool NumberBox::HoldsNumberOfKind() const
{
    if (kind_ == BoxKind::Text && !reader_) {
        return true;
    }
    // An empty box is the leave check's to rule on.
    if (common::Trim(Bytes()).empty()) {
        return true;
    }
    // A character the filter does not take is no part of a number the box
    // takes, even where the box's rule would read one ("1d3"); a box with
    // its own reader rules alone on what it takes.
    if (HoldsKeyNotTaken(true)) {
        return false;
    }
    return Value().has_value();
}

void NumberBox::ShowTip(const QString& message)
{
    if (!isVisible()) {
        return;
    }
    if (tipAt_ && tipAt_->isVisible()) {
        // The message of a refused text stands at the button that did not act.
        const QPoint below = tipAt_->mapToGlobal(QPoint(0, tipAt_->height()));
        QToolTip::showText(below, message, tipAt_);
        return;
    }
    // The tip stands below the box, unless the mouse pointer is there (on
    // the button just clicked, say): a tip that comes up under the pointer
    // takes it from the widget below, which hides the tip at once. It then
    // stands above the box, or else to its right.
    const QFontMetrics metrics(QToolTip::font());
    const QSize size(metrics.horizontalAdvance(message) + 16, metrics.height() + 12);
    const QPoint offset(2, 16);  // where the tip stands from the point it is given
    const QPoint pointer = QCursor::pos();
    const QPoint places[] = {mapToGlobal(QPoint(0, height())),
                             mapToGlobal(QPoint(0, -size.height() - offset.y() - 2)),
                             mapToGlobal(QPoint(width() + 4, -offset.y()))};
    QPoint at = places[0];
    for (const QPoint& p : places) {
        if (!QRect(p + offset, size).adjusted(-4, -4, 4, 4).contains(pointer)) {
            at = p;
            break;
        }
    }
    QToolTip::showText(at, message, this);
}

void NumberBox::Hold(const QString& cause)
{
    if (held_.isEmpty()) {
        tipBefore_ = toolTip();
        // A tinted box rather than a sign inside it: the narrow boxes keep
        // their whole width for the text to be mended.
        ownPalette_ = testAttribute(Qt::WA_SetPalette);
        paletteBefore_ = palette();
        QPalette tinted = palette();
        tinted.setColor(QPalette::Base, QColor(255, 221, 221));
        setPalette(tinted);
    }
    held_ = cause;
    setToolTip(cause);
}

void NumberBox::Release()
{
    tipAt_ = nullptr;
    if (held_.isEmpty()) {
        return;
    }
    held_.clear();
    setToolTip(tipBefore_);
    setPalette(ownPalette_ ? paletteBefore_ : QPalette());
}

void NumberBox::ShowHeldRefusal(QWidget* at, bool again)
{
    const QString message = held_ + QStringLiteral(": \"") + ShownText() + QLatin1Char('"');
    tipAt_ = at;
    setFocus(Qt::OtherFocusReason);
    selectAll();
    ShowTip(message);
    tip_ = message;
    // The release of the click that pressed the button hides a tip shown
    // now: it is shown again once that has passed.
    QTimer::singleShot(300, this, [this, message] { ShowTip(message); });
    // A text refused by this very action was told of as it was refused.
    if (again) {
        Beep();
        emit Refused(message);
    }
}

void NumberBox::Refuse()
{
    const QString message = RefusalMessage();
    Beep();
    if (isVisible()) {
        ShowTip(message);
        // A value refused as the box is left: the focus moving on, and the
        // release of the click that moved it, hide a tip shown now; it is
        // shown again once both have passed (for a click, once its release
        // has been handled, however long the button was held), and stays
        // until the next key or click.
        tip_ = message;
        QTimer::singleShot(300, this, [this, message] { ShowTip(message); });
    }
    emit Refused(message);
}

bool NumberBox::Commit()
{
    if (!dirty_)
        return held_.isEmpty();
    dirty_ = false;
    if (typed_ && !HoldsNumberOfKind()) {
        // Nothing of the refused value reaches the dialog, and nothing of
        // what was typed is lost: the box shows it, marked, to be mended,
        // while its value is its earlier text, which the change handling
        // sees again.
        typed_ = false;
        Hold(RefusalMessage());
        if (!inChanged_) {
            inChanged_ = true;
            emit Changed();
            inChanged_ = false;
        }
        Refuse();
        return false;
    }
    typed_ = false;
    std::string t = Bytes();
    const std::string before = t;
    if (kind_ != BoxKind::Text && keyFilter_) {
        // A value taken is written as the filter writes its letters ("1e3"
        // becomes "1E3", as the files hold it); a refused one kept them as typed.
        for (char& ch : t) {
            std::int16_t key = static_cast<unsigned char>(ch);
            keyFilter_(key);
            if (std::isalpha(static_cast<unsigned char>(ch)) && key > 0 && key < 0x80 && key != ch &&
                std::toupper(key) == std::toupper(static_cast<unsigned char>(ch))) {
                ch = char(key);
            }
        }
    }
    // A whole number taken in another form ("1.", "1E3", "+30") is shown as
    // the number it is, so that whatever reads the box reads it plainly.
    if (const std::optional<double> v = Value(); kind_ == BoxKind::Whole && !reader_ && v &&
                                                 std::fabs(*v) < 1e15 &&
                                                 t.find_first_of(".Ee+") != std::string::npos) {
        t = std::to_string(static_cast<long long>(*v));
    }
    if (leaveCheck_) {
        leaveCheck_(t);
    }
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
    accepted_ = text();
    emit Left();
    return true;
}

void NumberBox::PasteText(const QString& text)
{
    // A value copied from a list or a sheet comes with blanks or a line end.
    const QString pasted = keyFilter_ ? text.trimmed() : text;
    QString taken;
    for (const QChar c : pasted) {
        const std::optional<QChar> t = Takes(c);
        // A pasted value comes whole: one the box cannot take is refused at
        // once, where a typed one is refused as the box is left.
        if (!t || !PassesFilter(c, true)) {
            Refuse();
            return;
        }
        taken += *t;
    }
    insert(taken);
}

bool NumberBox::RefusedInClick() const
{
    return refusedInClick_;
}

bool NumberBox::RefusedForDoubleClick() const
{
    return refusedClock_.isValid() && refusedClock_.elapsed() <= QApplication::doubleClickInterval();
}

void NumberBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    emit DoubleClicked();
}

void NumberBox::mouseReleaseEvent(QMouseEvent* e)
{
    // The middle button pastes the selection of the desktop; it passes the
    // same check as any paste.
    if (e->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        PasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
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
    // A window being closed or destroyed takes the focus from its box: what
    // was typed is neither taken nor refused then. A closed dialog keeps
    // nothing typed, and one being destroyed has no handler left to call.
    if (window()->isHidden()) {
        return;
    }
    // A refused text left as it was is not refused again each time the focus
    // passes: the actions of the window stop at it.
    if (!dirty_) {
        return;
    }
    if (!Commit() && QGuiApplication::mouseButtons() != Qt::NoButton) {
        // The press took the focus; the click it ends must not act on the
        // earlier text. Remembered until that release has been handled.
        refusedInClick_ = true;
        clickReleased_ = false;
        refusedClock_.start();
        qApp->installEventFilter(this);
    }
}

bool NumberBox::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != this && refusedInClick_) {
        if (e->type() == QEvent::MouseButtonRelease && !clickReleased_) {
            clickReleased_ = true;
            QTimer::singleShot(0, this, [this] {
                ShowTip(tip_);
                EndRefusedClick();
            });
        } else if (clickReleased_ &&
                   (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress)) {
            // The next click or key begins before the release was followed
            // up: the refused click is over all the same.
            EndRefusedClick();
        }
    }
    return QLineEdit::eventFilter(watched, e);
}

void NumberBox::EndRefusedClick()
{
    if (refusedInClick_) {
        qApp->removeEventFilter(this);
        refusedInClick_ = false;
        clickReleased_ = false;
    }
}

void NumberBox::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* a : menu->actions()) {
        if (a->objectName() == QLatin1String("edit-paste")) {
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this,
                    [this] { PasteText(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->popup(e->globalPos());
}

void NumberBox::dropEvent(QDropEvent* e)
{
    if (e->mimeData()->hasText() && CharacterOutsideCodePage(e->mimeData()->text())) {
        e->ignore();
        Refuse();
        return;
    }
    QLineEdit::dropEvent(e);
}

void NumberBox::inputMethodEvent(QInputMethodEvent* e)
{
    if (CharacterOutsideCodePage(e->commitString())) {
        // The composition ends without its character.
        QInputMethodEvent cleared;
        QLineEdit::inputMethodEvent(&cleared);
        e->accept();
        Refuse();
        return;
    }
    QLineEdit::inputMethodEvent(e);
}

void NumberBox::keyPressEvent(QKeyEvent* e)
{
    // Selecting or copying the text types nothing: a window that shows the
    // item of a typed label must not show it again over the user's values.
    const bool typesNothing = e->matches(QKeySequence::SelectAll) || e->matches(QKeySequence::Copy);
    if ((!e->text().isEmpty() && !typesNothing) || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit KeyTyped();
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter moves on as Tab does and never reaches a default button.
        focusNextChild();
        e->accept();
        return;
    }
    // A paste is checked as typing is.
    if (e->matches(QKeySequence::Paste)) {
        PasteText(QGuiApplication::clipboard()->text());
        e->accept();
        return;
    }
    if (keyFilter_) {
        // The editing keys of any text box pass the filter by.
        for (const auto key : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                               QKeySequence::Undo, QKeySequence::Redo}) {
            if (e->matches(key)) {
                QLineEdit::keyPressEvent(e);
                return;
            }
        }
    }
    const QString t = e->text();
    // Whatever the filter, a character the code page lacks is never taken
    // (a character beyond the first plane comes as two halves).
    if (CharacterOutsideCodePage(t)) {
        Refuse();
        e->accept();
        return;
    }
    // Only a character that types passes the filter; the control keys
    // (arrows, Home, Delete, Escape) keep their own meaning.
    if (keyFilter_ && t.size() == 1 && (t.at(0).isPrint() || t.at(0) == u'\b')) {
        const QChar c = t.at(0);
        const std::optional<QChar> taken = Takes(c);
        if (!taken) {
            Refuse();
            e->accept();
            return;
        }
        if (*taken != c) {
            if (taken->unicode() == 8) {
                backspace();
            } else {
                insert(QString(*taken));
            }
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

namespace {

// Set on a window while an action that takes no value runs in it.
constexpr char kLeavingByNoValue[] = "leavingByNoValue";

// An action that takes nothing from the boxes of its window: a button that
// leaves it as it stands ("Cancel", "Close", "Exit", "Quit"), or one its
// window marks so (TakesNoValues property).
bool TakesNoValues(const QObject* by)
{
    const auto* button = qobject_cast<const QAbstractButton*>(by);
    if (button == nullptr) {
        return false;
    }
    if (const QVariant marked = button->property(kTakesNoValues); marked.isValid()) {
        return marked.toBool();
    }
    QString caption = button->text();
    caption.remove(QLatin1Char('&'));
    caption = caption.trimmed();
    for (const char* leave : {"Cancel", "Close", "Exit", "Quit"}) {
        if (caption.compare(QLatin1String(leave), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// CommitFocusedBox; with takes, held refusals of the window stop the action.
bool CommitBoxes(QWidget* window, QObject* by, bool takes)
{
    if (!takes) {
        // An action that takes no value goes on whatever the boxes hold: a
        // text refused now or before stops it no more than it stops a close.
        // The box being edited is still left, so that whatever reads it meanwhile
        // reads its last taken value, never the refused text.
        auto* box = qobject_cast<NumberBox*>(QApplication::focusWidget());
        if (box && (!window || box->window() == window->window()) && box->HeldRefusal().isEmpty()) {
            (void)box->Commit();
        }
        // The action now running (a Close that ends its dialog as accepted,
        // say) leaves the window whatever its boxes hold.
        if (window && by) {
            QWidget* top = window->window();
            top->setProperty(kLeavingByNoValue, true);
            QTimer::singleShot(0, top, [top] { top->setProperty(kLeavingByNoValue, QVariant()); });
        }
        return true;
    }
    NumberBox* refused = nullptr;
    if (window) {
        for (NumberBox* b : window->window()->findChildren<NumberBox*>()) {
            if (b->RefusedInClick() && refused == nullptr) {
                refused = b;
            }
        }
    }
    auto* box = qobject_cast<NumberBox*>(QApplication::focusWidget());
    if (refused == nullptr && box && (!window || box->window() == window->window()) &&
        box->HeldRefusal().isEmpty() && !box->Commit()) {
        refused = box;
    }
    if (refused != nullptr) {
        if (takes && window && !refused->HeldRefusal().isEmpty()) {
            refused->ShowHeldRefusal(qobject_cast<QWidget*>(by), false);
        } else {
            // The box keeps the focus, the refused text selected to be mended.
            refused->setFocus(Qt::OtherFocusReason);
            refused->selectAll();
        }
        return false;
    }
    if (!window || !takes) {
        return true;
    }
    // A refused text left in a box stops every action that takes the
    // window's values until a value the box takes is typed: the box says why
    // at the control that did not act. A box that cannot be edited now (a
    // switch has disabled or hidden it) is not read, and stops nothing.
    QWidget* top = window->window();
    for (NumberBox* b : top->findChildren<NumberBox*>()) {
        if (!b->HeldRefusal().isEmpty() && b->isEnabled() && b->isVisibleTo(top) && !b->isReadOnly()) {
            b->ShowHeldRefusal(qobject_cast<QWidget*>(by));
            return false;
        }
    }
    return true;
}

}  // namespace

bool CommitFocusedBox(QWidget* window, QObject* by)
{
    return CommitBoxes(window, by, !TakesNoValues(by));
}

bool RefusedByFirstClick(QWidget* window)
{
    for (NumberBox* b : window->window()->findChildren<NumberBox*>()) {
        if (b->RefusedForDoubleClick()) {
            b->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

void FollowTyping(NumberBox* source, QLineEdit* follower)
{
    QObject::connect(source, &QLineEdit::textEdited, follower,
                     [follower](const QString& t) { follower->setText(t); });
    QObject::connect(source, &NumberBox::Refused, follower,
                     [source, follower] { follower->setText(source->text()); });
}

// ---------------------------------------------------------------------------
// KitDialog

KitDialog::KitDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

void KitDialog::Connect(QAbstractButton* button, std::function<void()> action)
{
    ConnectAction(this, button, &QAbstractButton::clicked, std::move(action));
}

void KitDialog::done(int r)
{
    // A refused value keeps an accepting dialog open; a cancel goes on, and
    // so does a Close that ends the dialog as accepted.
    const bool takes = r == QDialog::Accepted && !property(kLeavingByNoValue).toBool();
    if (!CommitBoxes(this, nullptr, takes) && takes) {
        return;
    }
    QDialog::done(r);
}

void KitDialog::closeEvent(QCloseEvent* e)
{
    // A close goes on as a cancel does; a refused box has its earlier text.
    (void)CommitBoxes(this, nullptr, false);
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
    up_->setAccessibleName(QStringLiteral("Step up"));
    down_->setAccessibleName(QStringLiteral("Step down"));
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
    double shown = value_;
    if (buddy_) {
        // The box may have been typed into since the last step.
        shown = buddy_->Number();
        if (shown >= lo_ && shown <= hi_)
            value_ = static_cast<int>(shown);
    }
    const long next = std::clamp<long>(static_cast<long>(value_) + by, lo_, hi_);
    // A box that showed another value than the step leaves in it has changed
    // too (a label typed beyond the range), so the owner loads what it shows.
    const bool moved = next != value_ || shown != static_cast<double>(next);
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
// HeadingRow

HeadingRow::HeadingRow(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QStringList HeadingRow::Words(const QString& header)
{
    static const QRegularExpression gap(QStringLiteral(" {2,}"));
    QStringList words;
    for (const QString& w : header.split(gap)) {
        if (!w.trimmed().isEmpty()) {
            words.push_back(w.trimmed());
        }
    }
    return words;
}

QLabel* HeadingRow::Make(const QString& heading)
{
    auto* label = new QLabel(heading, this);
    label->setObjectName(QStringLiteral("Heading ") + heading);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    return label;
}

void HeadingRow::Watch(QWidget* w)
{
    // The field moves when it or any frame around it moves.
    for (QWidget* p = w; p != nullptr; p = p->parentWidget()) {
        p->installEventFilter(this);
        if (p->isWindow()) {
            break;
        }
    }
}

QLabel* HeadingRow::Add(const QString& heading, QWidget* field)
{
    QLabel* label = Add(heading, field, field);
    // A box at least as wide as its heading keeps the headings apart.
    if (qobject_cast<QLineEdit*>(field) != nullptr) {
        field->setMinimumWidth(std::max(field->minimumWidth(), label->sizeHint().width()));
    }
    return label;
}

QLabel* HeadingRow::Add(const QString& heading, QWidget* first, QWidget* last)
{
    QLabel* label = Make(heading);
    headings_.push_back({label, first, last});
    Watch(first);
    Watch(last);
    updateGeometry();
    Arrange();
    return label;
}

QLabel* HeadingRow::AddListColumn(const QString& heading, QListWidget* list, int from, int to)
{
    QLabel* label = Make(heading);
    // In the rows' own pitch, a heading is as wide as the characters it names.
    label->setFont(list->font());
    headings_.push_back({label, list, list, from, to});
    Watch(list->viewport());
    connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Arrange(); });
    updateGeometry();
    Arrange();
    return label;
}

namespace {

// Pixel x of a point of `w` in the coordinates of `row` (both in one window).
int XIn(const QWidget* row, const QWidget* w, int x)
{
    const QWidget* top = row->window();
    return row->mapFrom(top, w->mapTo(top, QPoint(x, 0))).x();
}

}  // namespace

std::optional<std::pair<int, int>> HeadingRow::ExtentOf(const QLabel* heading) const
{
    for (const Heading& h : headings_) {
        if (h.label != heading || h.first.isNull() || h.last.isNull() || !window()->isAncestorOf(h.first) ||
            !window()->isAncestorOf(h.last)) {
            continue;
        }
        if (const auto* list = qobject_cast<const QListWidget*>(h.first.data());
            list != nullptr && h.from >= 0) {
            // The rows start past the item's own margin, at the left of the
            // viewport, and lay their characters out at the font's true
            // advance, mostly a fraction of a pixel off a whole one: column
            // 70 of a row stands where 70 such advances end.
            const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
            const int start = margin - list->horizontalScrollBar()->value();
            const qreal pitch = QFontMetricsF(list->font()).horizontalAdvance(QLatin1Char('0'));
            return std::pair{XIn(this, list->viewport(), start + qRound(h.from * pitch)),
                             XIn(this, list->viewport(), start + qRound(h.to * pitch))};
        }
        return std::pair{XIn(this, h.first, 0), XIn(this, h.last, h.last->width())};
    }
    return std::nullopt;
}

QSize HeadingRow::sizeHint() const
{
    int height = fontMetrics().height();
    for (const Heading& h : headings_) {
        height = std::max(height, h.label->sizeHint().height());
    }
    return {0, height};
}

void HeadingRow::Arrange()
{
    if (placing_) {
        return;
    }
    placing_ = true;
    // Each heading centred over its field, left to right.
    std::vector<std::pair<QLabel*, std::pair<int, int>>> shown;
    for (const Heading& h : headings_) {
        const std::optional<std::pair<int, int>> extent = ExtentOf(h.label);
        const QWidget* top = window();
        const bool visible = extent && h.first->isVisibleTo(top) && h.last->isVisibleTo(top);
        h.label->setVisible(visible);
        if (!visible) {
            continue;
        }
        const int w = h.label->sizeHint().width();
        const int centre = (extent->first + extent->second) / 2;
        const int x = std::clamp(centre - w / 2, 0, std::max(0, width() - w));
        h.label->setGeometry(x, 0, w, height());
        shown.push_back({h.label, *extent});
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a.first->x() < b.first->x(); });
    // Headings of narrow columns side by side that would meet: the right one
    // moves right, half a blank clear of its neighbour, as far as its centre
    // stays over its field.
    for (std::size_t i = 1; i < shown.size(); ++i) {
        QLabel* label = shown[i].first;
        const int least = shown[i - 1].first->geometry().right() + 2;
        const int wanted = least - 1 + label->fontMetrics().horizontalAdvance(QLatin1Char(' ')) / 2;
        if (label->x() < wanted) {
            const int furthest = shown[i].second.second - label->width() / 2;
            const int x = std::max(least, std::min(wanted, furthest));
            label->move(std::min(x, std::max(0, width() - label->width())), 0);
        }
    }
    placing_ = false;
}

bool HeadingRow::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::LayoutRequest:
            // Once the events of this change are through, never while a
            // watched field is being taken down.
            QMetaObject::invokeMethod(this, &HeadingRow::Arrange, Qt::QueuedConnection);
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, e);
}

void HeadingRow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Arrange();
}

void HeadingRow::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    Arrange();
}

void HeadingRow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    Arrange();
}

HeadingRow* HeadingsOver(QWidget* parent, const QString& header, std::initializer_list<QWidget*> fields)
{
    auto* row = new HeadingRow(parent);
    const QStringList words = HeadingRow::Words(header);
    Q_ASSERT(words.size() == qsizetype(fields.size()));
    qsizetype i = 0;
    for (QWidget* field : fields) {
        if (i < words.size()) {
            row->Add(words[i++], field);
        }
    }
    return row;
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

void SetFixedSizeAtLeast(QWidget* dialog, QSize designed)
{
    dialog->setFixedSize(designed.expandedTo(dialog->minimumSizeHint()));
}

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

std::vector<TypedLabelValues::Value> TypedLabelValues::State(const QWidget* labelBox) const
{
    std::vector<Value> state;
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        if (w == labelBox) {
            continue;
        }
        if (auto* line = qobject_cast<QLineEdit*>(w); line != nullptr && !line->isReadOnly()) {
            if (qobject_cast<QComboBox*>(line->parentWidget()) == nullptr) {
                state.push_back({w, line->QLineEdit::text(), 0});
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(w);
                   button != nullptr && button->isCheckable()) {
            state.push_back({w, {}, button->isChecked() ? 1 : 0});
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            state.push_back({w, combo->currentText(), combo->currentIndex()});
        }
    }
    return state;
}

bool TypedLabelValues::Same(const std::vector<Value>& a, const std::vector<Value>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Value& x, const Value& y) {
        return x.box == y.box && x.text == y.text && x.index == y.index;
    });
}

void TypedLabelValues::Restore(const std::vector<Value>& state)
{
    // The ticked buttons first: an option ticked unticks the others of its
    // group, which then stay as they were kept.
    for (const bool ticked : {true, false}) {
        for (const Value& v : state) {
            auto* button = qobject_cast<QAbstractButton*>(v.box.data());
            if (button != nullptr && (v.index == 1) == ticked && button->isChecked() != ticked) {
                button->setChecked(ticked);
            }
        }
    }
    for (const Value& v : state) {
        if (auto* combo = qobject_cast<QComboBox*>(v.box.data())) {
            combo->setCurrentIndex(v.index);
            if (combo->isEditable()) {
                combo->setEditText(v.text);
            }
        } else if (auto* line = qobject_cast<QLineEdit*>(v.box.data());
                   line != nullptr && line->QLineEdit::text() != v.text) {
            line->setText(v.text);
        }
    }
}

bool TypedLabelValues::Show(const QWidget* labelBox, const std::function<bool()>& show)
{
    std::vector<Value> before = State(labelBox);
    // Changed since an item's values were shown: the user's own.
    const bool own = !showing_ || !Same(before, shown_);
    if (show()) {
        if (own) {
            typed_ = std::move(before);
        }
        shown_ = State(labelBox);
        showing_ = true;
        return false;
    }
    if (!own) {
        Restore(typed_);
    }
    showing_ = false;
    return !own;
}

}  // namespace ui
