// The field kit of the dialogs: number boxes with key filters and a check when
// they are left, the up-down control beside a box, clickable labels, the dialog
// that commits the box being edited before any button acts, and the placement
// of modal dialogs and tool windows. Every dialog of the programs builds on
// these; the rules live here once.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAbstractButton;
class QListWidget;
class QToolButton;

namespace ui {

// Twips (1/1440 inch) to pixels and back at the usual 96 dots per inch: 15
// twips a pixel, as the main window counts its geometry.
constexpr int kTwipsPerPixel = 15;
constexpr int TwipsToPixels(int twips)
{
    return twips / kTwipsPerPixel;
}
constexpr int PixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// Key filter of a box: key is the character code of the key pressed; the
// filter may rewrite it or set it to 0, which swallows the key. The filters of
// the numeric boxes (model::KeyFilterInteger, model::KeyFilterReal) have this
// form.
using KeyFilter = std::function<void(std::int16_t& key)>;

// Check of a box when it is left: the text (Windows-1252 bytes) may be
// rewritten, for instance to "0" when it is not a number or to the display
// pattern of the field.
using LeaveCheck = std::function<void(std::string& text)>;

// What a box holds. A box is made with its kind; nothing about it follows
// from its key filter (a text box may rewrite a comma and still take letters).
enum class BoxKind {
    Text,   // any text: a title, a description, a file name
    Whole,  // a whole number: digits with an optional sign
    Real,   // a real number (common::ParseSingleField: "1,5" is 1.5)
};

// The value of the text of a box of the kind: nothing when the text is blank
// or not a number of the kind. The one rule for what a box takes and what
// it reads. A text box read for a number takes it written whole, as the
// field reader of the typed texts reads one (common::ReadNumberField), with a
// decimal comma read as in a real box: a word, "6x" or "6;5" is no number.
std::optional<double> ReadBoxText(BoxKind kind, std::string_view text);

// A one-line text box for numbers and short texts. The whole text is selected
// when the box takes the focus; Enter and Return move on as Tab does; each
// typed character passes the key filter; the leave check runs when the focus
// leaves the box or when the box is committed. Text the program writes with
// SetProgramText raises the same Changed() as typing, once: a handler that
// writes into the box again does not recurse.
//
// The editing keys of any text box (select all, copy, cut, paste, undo, redo)
// and the context menu work whatever the key filter. A box of a number kind
// is never left holding typed text that is not a number of its kind: a
// character its filter does not take stays in the text (so that "2.5" or
// "1e3" in a whole-number box is not read as 25 or 13) and the value is
// refused whole when the box is committed, as is a real-number text such as
// "1.5.2" or "-"; blanks around and a plus sign are taken where the box's
// rule reads them (" 7.5 ", "+15"), a minus sign only where the filter takes
// it; an empty box passes to the leave check. A text box takes any text its filter lets through that the code
// page holds (typed, pasted, dropped or composed); a character beyond it is
// refused as a key the filter swallows is. A refused value
// gives the box's message (Refused(), shown beside the box) and the box keeps
// what was typed, tinted, with the message as its tip, until a new value is
// typed or written into it; meanwhile the box's value (text(), Bytes(),
// Value()) is the one it last took, so no reader of the box acts on the
// refused text, and no action of its window that takes values runs (see
// CommitFocusedBox). A paste holding a character the box
// does not take is refused whole, and a box with a filter takes no drop. Keys
// the filter of a text box swallows give the box's message too, and leave the
// text as it was.
class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberBox(BoxKind kind, QWidget* parent = nullptr);

    BoxKind Kind() const { return kind_; }
    void SetKeyFilter(KeyFilter filter);
    // A box whose text is read otherwise than by its kind's rule (the
    // editable list of a dialog whose entries start with their number): the
    // reader gives the value of a text, or nothing when the box does not take
    // it. It decides both what the box takes and what it reads.
    using Reader = std::function<std::optional<double>(const std::string& text)>;
    void SetReader(Reader reader) { reader_ = std::move(reader); }
    void SetLeaveCheck(LeaveCheck check) { leaveCheck_ = std::move(check); }
    // The box's message for a value it refuses; empty gives the default, which
    // names the box by its Caption() and says what it takes.
    void SetRefusalMessage(const QString& message) { refusal_ = message; }
    QString RefusalMessage() const;
    // The box's name in its messages: its accessible name, else the text of
    // the label whose buddy it is; empty when it has neither.
    QString Caption() const;

    // Writes text as if typed: Changed() follows (not while a Changed()
    // handler of this box is running).
    void SetProgramText(const QString& text);
    // The text of the box's value: what it shows, except while it holds a
    // typed text it refused, when it is the text it last took (a handler,
    // another control or a run reading the box sees what it saw before).
    // It hides QLineEdit::text(), which, as through a QLineEdit pointer,
    // gives the text shown.
    QString text() const;
    // What the box shows: the refused text while it holds one.
    QString ShownText() const { return QLineEdit::text(); }
    // Why the box refused the typed text it shows; empty when it holds none.
    QString HeldRefusal() const { return held_; }
    // A box holding a refused text stops an action that takes the values of
    // its window: it takes the focus, and its message stands at `at` (the
    // button clicked; the box itself when null). The message names the box,
    // the cause and the text typed. Refused() follows, with that message,
    // when the text was refused before this action (again).
    void ShowHeldRefusal(QWidget* at, bool again = true);
    // The text as Windows-1252 bytes, and its value as the box reads it
    // (ReadBoxText, or the box's reader): nothing when the text is blank or
    // not a number the box takes.
    std::string Bytes() const;
    std::optional<double> Value() const;
    // Value(), with 0 for a blank text or one that is not a number.
    double Number() const;

    // Runs the leave check now and emits Left() when the text was being
    // edited. Called when the focus leaves and before a button acts. False
    // when the value was refused, now or before (the box holds the refused
    // text, and its value is the earlier one).
    bool Commit();

    // Pastes text as if each character were typed through the key filter; a
    // text holding a character the box does not take (one its filter does
    // not take, in a number box) is refused whole, at once.
    void PasteText(const QString& text);

    // True after a refusal that happened while a mouse button was down (the
    // press on a button or a list took the focus from the box), until that
    // click's release has been handled or the next press or key comes: no
    // action the click starts (a list's selection and click alike) may act
    // on the box's earlier text.
    bool RefusedInClick() const;
    // True while a click that refused the box's value may still become a
    // double click (within the double-click interval of the refusal, and
    // no new value written since): the double click must not act either.
    bool RefusedForDoubleClick() const;

signals:
    // The text changed, by typing or by SetProgramText; not for a typed text
    // holding a key the filter does not take, which waits for its refusal.
    void Changed();
    // The box was left (or committed) after an edit; the leave check has run.
    void Left();
    // A double click of the left button (after the click's own selection).
    void DoubleClicked();
    // A key that types into the box went down (a character, Backspace, Enter
    // or Return), before the key filter sees it: for boxes where any key
    // typed means something (a section made user-defined by any edit).
    void KeyTyped();
    // A key, a paste or a value was refused; message is the box's message.
    void Refused(const QString& message);

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void OnEdited();
    void Refuse();
    // Keeps the refused typed text on show, tinted, the cause as its tip.
    void Hold(const QString& cause);
    // A new value typed or written: the refused text's tint and tip go.
    void Release();
    void ShowTip(const QString& message);
    // The click that refused the value is over: its actions have run.
    void EndRefusedClick();
    // The key the filter makes of c (0 when it swallows it), or nothing when
    // the code page lacks c.
    std::optional<std::int16_t> FilteredKey(QChar c) const;
    // The character as the box takes it when typed (the filter's rewrite), or
    // nothing when the box does not take it.
    std::optional<QChar> Takes(QChar c) const;
    // Whether the filter takes c as a key; with blankOrPlus a blank or a
    // plus sign passes, which the box's rule reads where it stands.
    bool PassesFilter(QChar c, bool blankOrPlus) const;
    // A number box (without a reader of its own) holding a typed character
    // its filter does not take (blankOrPlus as for PassesFilter).
    bool HoldsKeyNotTaken(bool blankOrPlus) const;
    bool HoldsNumberOfKind() const;

    BoxKind kind_;
    KeyFilter keyFilter_;
    LeaveCheck leaveCheck_;
    Reader reader_;
    QString refusal_;
    QString accepted_;  // the text before the edit being made
    QString tip_;       // the message of the last refusal
    bool inChanged_ = false;
    bool dirty_ = false;
    bool refusedInClick_ = false;
    bool clickReleased_ = false;  // the refusing click's release was seen
    QElapsedTimer refusedClock_;  // since a refusal made by a click
    bool typed_ = false;          // the text is the user's, not the program's
    QString held_;                // why the refused text on show was refused
    QString tipBefore_;           // the box's own tip, given back on Release
    QPalette paletteBefore_;      // the box's colours before the tint of a refusal
    bool ownPalette_ = false;     // the box had colours of its own
    QPointer<QWidget> tipAt_;     // where the refusal's message stands
};

// The property of a button that takes no value from its window (true) or one
// that does (false), where its caption alone does not say: a button captioned
// "Cancel", "Close", "Exit" or "Quit" takes none.
inline constexpr char kTakesNoValues[] = "takesNoValues";

// Commits the number box that has the focus inside window (or the whole
// application when window is null), so a button, a default key, a menu or a
// close acting now sees the checked value. False when that box refused its
// value, or when a box of window refused one as the click now acting took the
// focus from it: the action must not run. With a window, an action that takes
// its values does not run either while a box of the window that can be edited
// holds a refused text: that box takes the focus and says why at `by` (the
// control that was to act). An action that takes no value (`by` a button
// that takes none, kTakesNoValues) always runs: a window is always left by
// its Cancel or Close.
[[nodiscard]] bool CommitFocusedBox(QWidget* window = nullptr, QObject* by = nullptr);

// Runs action on each signal of sender (a button's click, a list's double
// click, a key handler's own signal), after the box being edited in window
// was committed, unless a box refused its value: the one way an action of a
// dialog or tool window starts, so that none runs past a refused box. The
// signal's arguments are not passed on.
template <typename Sender, typename Signal>
QMetaObject::Connection ConnectAction(QWidget* window, const Sender* sender, Signal signal,
                                      std::function<void()> action)
{
    auto* by = const_cast<Sender*>(sender);
    return QObject::connect(sender, signal, window, [window, by, action = std::move(action)] {
        if (CommitFocusedBox(window, by)) {
            action();
        }
    });
}

// True when a box of window refused its value in the click that a double
// click now completes (NumberBox::RefusedForDoubleClick).
bool RefusedByFirstClick(QWidget* window);

// ConnectAction for a double click (a list's line): it does not act when the
// first click of the double click refused a box's value either.
template <typename Sender, typename Signal>
QMetaObject::Connection ConnectDoubleClickAction(QWidget* window, const Sender* sender, Signal signal,
                                                 std::function<void()> action)
{
    auto* by = const_cast<Sender*>(sender);
    return QObject::connect(sender, signal, window, [window, by, action = std::move(action)] {
        if (!RefusedByFirstClick(window) && CommitFocusedBox(window, by)) {
            action();
        }
    });
}

// The follower box takes the text of the source box as it is typed (a first
// label proposed as the last one), and the source's text again when the
// source refuses a value: it never keeps a value the source refused.
void FollowTyping(NumberBox* source, QLineEdit* follower);

// The values a window's boxes hold while its label box is typed key by key.
// A label that names an item holding values shows them; the values the user
// had typed are kept aside the first time, and come back when the label, as
// it now stands, names an item holding nothing ("1" shows node 1, "12" with
// nothing stored gives back what was typed). Values the user changed after
// an item's were shown are the user's own from then on. The label box and
// the boxes outside `window` take no part.
class TypedLabelValues {
public:
    explicit TypedLabelValues(QWidget* window) : window_(window) {}

    // The label in `labelBox` as it now stands: `show` shows the stored values
    // of the item it names and says whether it holds any (false: it shows
    // nothing). True where the boxes were given back what the user typed.
    bool Show(const QWidget* labelBox, const std::function<bool()>& show);

private:
    struct Value {
        QPointer<QWidget> box;
        QString text;
        int index = 0;
    };
    std::vector<Value> State(const QWidget* labelBox) const;
    static bool Same(const std::vector<Value>& a, const std::vector<Value>& b);
    static void Restore(const std::vector<Value>& state);

    QWidget* window_;
    bool showing_ = false;      // the boxes show an item's stored values
    std::vector<Value> typed_;  // what the user had typed before
    std::vector<Value> shown_;  // the stored values as they were shown
};

// A dialog whose buttons act only after the box being edited was committed.
// Connect buttons through Connect(); done() and close commit as well. A box
// that refuses its value stops the button (and an accepting done()), and
// takes the focus back.
class KitDialog : public QDialog {
    Q_OBJECT
public:
    explicit KitDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Runs action on a click of button, after the box being edited is
    // committed, unless a box refused its value.
    void Connect(QAbstractButton* button, std::function<void()> action);

    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* e) override;
};

// The up-down control beside a box: two small arrow buttons stepping an
// integer value between its limits. With a buddy box the value is written into
// the box (as the program writes it, so the box's Changed() follows) and read
// back from it before each step. ValueChanged follows every step that changes
// the value or the number the box shows.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    void SetRange(int lo, int hi);
    void SetIncrement(int step) { step_ = step; }
    void SetValue(int v);
    int Value() const { return value_; }
    int Minimum() const { return lo_; }
    int Maximum() const { return hi_; }
    void SetBuddy(NumberBox* box) { buddy_ = box; }

    // One step up or down, as a click on an arrow.
    void StepUp();
    void StepDown();

signals:
    void ValueChanged(int value);
    void Up();
    void Down();

private:
    void Step(int by);

    QToolButton* up_;
    QToolButton* down_;
    NumberBox* buddy_ = nullptr;
    int lo_ = 0, hi_ = 32767, step_ = 1, value_ = 0;
};

// A label that reports a click of the left button.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text = {}, QWidget* parent = nullptr) : QLabel(text, parent) {}
signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// A row of column headings over the fields they name: one label a heading,
// each kept centred over its field (a box, a run of boxes, or a column of the
// rows of a fixed-pitch list) wherever the dialog's layout puts the fields, so
// a heading never drifts off its column. Put the row above the fields in the
// layout, as wide as they are; a heading whose field is hidden is hidden too.
class HeadingRow : public QWidget {
    Q_OBJECT
public:
    explicit HeadingRow(QWidget* parent);

    // The headings of a one-line header text: its words, split where two or
    // more blanks stand ("Local Rot" stays one heading).
    static QStringList Words(const QString& header);

    // A heading over one field (the field is made at least as wide as the
    // heading, so neighbouring headings never meet), or over the run of
    // fields first..last.
    QLabel* Add(const QString& heading, QWidget* field);
    QLabel* Add(const QString& heading, QWidget* first, QWidget* last);
    // A heading over characters [from, to) of the rows of a fixed-pitch list,
    // in the list's font.
    QLabel* AddListColumn(const QString& heading, QListWidget* list, int from, int to);

    // The left and right pixel (in this row's coordinates) of what the
    // heading stands over; nothing for a label that is not a heading of this row.
    std::optional<std::pair<int, int>> ExtentOf(const QLabel* heading) const;

    // Puts every heading over its field again (after a heading's text changed).
    void Arrange();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    struct Heading {
        QLabel* label;
        QPointer<QWidget> first, last;  // the fields, or the list
        int from = -1, to = -1;         // the characters of a list column
    };
    QLabel* Make(const QString& heading);
    void Watch(QWidget* w);

    std::vector<Heading> headings_;
    bool placing_ = false;
};

// A row of headings over fields: the words of header (HeadingRow::Words), the
// n-th over the n-th field. The counts must agree.
HeadingRow* HeadingsOver(QWidget* parent, const QString& header, std::initializer_list<QWidget*> fields);

// A fixed size for a dialog: its designed size, grown to what its layout
// needs so that every caption shows whole.
void SetFixedSizeAtLeast(QWidget* dialog, QSize designed);

// Places a modal dialog: its top topTwips below the top of the screen, its
// centre on the screen's centre, shifted by the main window's left edge.
// mainWindow may be null (no shift).
void PlaceModalDialog(QWidget* dialog, const QWidget* mainWindow, int topTwips = 1550);
// The same across; down, centred on the screen.
void PlaceCentredDialog(QWidget* dialog, const QWidget* mainWindow);

// Places a modeless tool window of the main window: a tool window that stays
// over its owner, at the same place rule as the modal dialogs.
void PlaceToolWindow(QWidget* window, QWidget* mainWindow);

// The warning beep.
void Beep();

}  // namespace ui
