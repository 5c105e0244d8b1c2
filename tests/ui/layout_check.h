// What a window laid out on the screen must show, as a test sees it: every
// caption whole (labels, buttons, check and option boxes, frame titles),
// every entry box and list tall enough for a line of its text and wide
// enough for what it holds (a number whole), nothing cut off by the window
// or the frame it sits in, no two controls over each other, and each column
// heading centred over the field it names. The window must be shown.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/field_kit.h"

namespace layout_check {

// A control's name in a fault: its object name, else its accessible name,
// else its kind and text.
inline QString Name(const QWidget* w)
{
    if (!w->objectName().isEmpty()) {
        return w->objectName();
    }
    if (!w->accessibleName().isEmpty()) {
        return w->accessibleName();
    }
    QString text;
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        text = l->text();
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        text = b->text();
    } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        text = g->title();
    }
    return QString::fromLatin1(w->metaObject()->className()) + " \"" + text + "\"";
}

// The width of a caption's widest line as drawn: "&" marks the mnemonic and
// "&&" stands for one "&"; blanks at the end of a line show nothing (unless
// `blanks` counts them).
inline int CaptionWidth(const QFontMetrics& fm, QString text, bool mnemonics, bool blanks = false)
{
    if (mnemonics) {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    }
    int widest = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (!blanks && line.endsWith(QLatin1Char(' '))) {
            line.chop(1);
        }
        widest = std::max(widest, fm.horizontalAdvance(line));
    }
    return widest;
}

// Parts of compound controls (the edit line of a spin box or combo box, the
// contents of a scrolled area) are laid out by their owner and not checked.
inline bool PartOfCompound(const QWidget* w, const QWidget* top)
{
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != top; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractScrollArea*>(p)) {
            return true;
        }
    }
    return false;
}

// The faults of a control's own size: "" when it shows what it holds.
inline QString SizeFault(const QWidget* w)
{
    const QFontMetrics fm = w->fontMetrics();
    const int line = fm.height();
    const auto tooSmall = [&](int needW, int needH) {
        if (w->width() >= needW && w->height() >= needH) {
            return QString();
        }
        return QStringLiteral("%1 x %2 shown, %3 x %4 needed")
            .arg(w->width())
            .arg(w->height())
            .arg(needW)
            .arg(needH);
    };
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty()) {
            return {};
        }
        const int frame = 2 * l->frameWidth() + 2 * l->margin();
        if (l->wordWrap()) {
            return tooSmall(0, l->heightForWidth(l->width()));
        }
        // What the label asks for, less the blanks that end its lines.
        const bool plain = l->textFormat() == Qt::PlainText ||
                           (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(l->text()));
        const int blanks =
            plain ? CaptionWidth(fm, l->text(), false, true) - CaptionWidth(fm, l->text(), false) : 0;
        return tooSmall(l->sizeHint().width() - blanks, line + frame);
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        const auto* tool = qobject_cast<const QToolButton*>(w);
        const bool textShown =
            !b->text().isEmpty() && !(tool && (tool->toolButtonStyle() == Qt::ToolButtonIconOnly ||
                                               tool->arrowType() != Qt::NoArrow));
        const int text = textShown ? CaptionWidth(fm, b->text(), !tool) : 0;
        if ((qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) && text == 0) {
            // A mark alone (its caption is a heading over it): the mark shows whole.
            return tooSmall(
                std::min(w->sizeHint().width(), w->style()->pixelMetric(QStyle::PM_IndicatorWidth)), line);
        }
        if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
            // The caption goes beside the mark, in the contents the style gives it.
            QStyleOptionButton opt;
            opt.initFrom(w);
            opt.text = b->text();
            opt.icon = b->icon();
            opt.iconSize = b->iconSize();
            const QStyle::SubElement contents = qobject_cast<const QCheckBox*>(w)
                                                    ? QStyle::SE_CheckBoxContents
                                                    : QStyle::SE_RadioButtonContents;
            const QRect r = w->style()->subElementRect(contents, &opt, w);
            if (r.width() < text || r.right() >= w->width()) {
                return QStringLiteral("caption %1 wide in %2").arg(text).arg(r.width());
            }
            return tooSmall(0, line);
        }
        if (!textShown) {
            // An arrow or a symbol: big enough to make out.
            return tooSmall(8, 8);
        }
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 2;
        return tooSmall(text + icon + 4, std::max(line, icon) + 2);
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        return g->title().isEmpty() ? QString() : tooSmall(CaptionWidth(fm, g->title(), true) + 16, line + 4);
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        // The text goes inside the frame and the box's own margins (2 pixels
        // a side); a longer text is scrolled and its start cut off. A number
        // shows whole; of a free text (a title, a description) the first 16
        // characters at least.
        const int frame =
            e->hasFrame() ? w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) : 0;
        const QMargins margins = e->textMargins();
        const int text = std::max(CaptionWidth(fm, e->displayText().left(16), false),
                                  fm.horizontalAdvance(QLatin1Char('0')));
        return tooSmall(text + 2 * frame + 4 + margins.left() + margins.right(), line + 2);
    }
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        return tooSmall(fm.horizontalAdvance(c->currentText()) + 20, line + 2);
    }
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
        return tooSmall(fm.horizontalAdvance(s->text()) + 20, line + 2);
    }
    if (qobject_cast<const QAbstractScrollArea*>(w)) {
        return tooSmall(3 * fm.averageCharWidth(), line + 4);
    }
    return {};
}

// The fault of a column heading: "" when its centre lies over the field (or
// the list column) it names, or when the control is no heading.
inline QString HeadingFault(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    const auto* row = w->parentWidget() ? qobject_cast<const ui::HeadingRow*>(w->parentWidget()) : nullptr;
    if (label == nullptr || row == nullptr) {
        return {};
    }
    const std::optional<std::pair<int, int>> field = row->ExtentOf(label);
    if (!field) {
        return {};
    }
    const int centre = w->geometry().center().x();
    if (centre >= field->first && centre <= field->second) {
        return {};
    }
    return QStringLiteral("heading centre at %1, its field from %2 to %3")
        .arg(centre)
        .arg(field->first)
        .arg(field->second);
}

// What heading stands over in row `row` of the fixed-pitch list it heads:
// the word (blank to blank) of the row's text at the character under the
// heading's centre, or the word before it when a blank lies there, since a
// value stands at the left of its column. Empty when the row has none there.
inline std::string ValueUnder(const QLabel* heading, const QListWidget* list, int row)
{
    const QListWidgetItem* item = list->item(row);
    if (item == nullptr) {
        return {};
    }
    const QWidget* top = list->window();
    const int x = list->viewport()->mapFrom(top, heading->mapTo(top, QPoint(heading->width() / 2, 0))).x();
    // The rows start past the item's own margin, at the left of the viewport,
    // their characters at the font's true (fractional) advance.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const qreal pitch = QFontMetricsF(list->font()).horizontalAdvance(QLatin1Char('0'));
    const QString text = item->text();
    qsizetype i = std::min<qsizetype>(qsizetype((x - margin + list->horizontalScrollBar()->value()) / pitch),
                                      text.size() - 1);
    while (i >= 0 && text[i] == QLatin1Char(' ')) {
        --i;
    }
    if (i < 0) {
        return {};
    }
    qsizetype start = i, end = i;
    while (start > 0 && text[start - 1] != QLatin1Char(' ')) {
        --start;
    }
    while (end + 1 < text.size() && text[end + 1] != QLatin1Char(' ')) {
        ++end;
    }
    return text.mid(start, end - start + 1).toStdString();
}

// The headings of a heading row over a list, left to right, each as
// "heading > value" with the value it stands over in row `row`.
inline std::vector<std::string> HeadingsOverRow(const ui::HeadingRow* headings, const QListWidget* list,
                                                int row)
{
    std::vector<const QLabel*> labels;
    for (const QLabel* l : headings->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (l->isVisibleTo(headings->window())) {
            labels.push_back(l);
        }
    }
    std::sort(labels.begin(), labels.end(), [](const QLabel* a, const QLabel* b) { return a->x() < b->x(); });
    std::vector<std::string> out;
    for (const QLabel* l : labels) {
        out.push_back(l->text().toStdString() + " > " + ValueUnder(l, list, row));
    }
    return out;
}

// Every fault of the shown window `top`, one line each, naming the control:
// an empty list when every control shows whole.
inline std::vector<std::string> LayoutFaults(const QWidget& top)
{
    std::vector<std::string> faults;
    const auto fault = [&](const QWidget* w, const QString& what) {
        faults.push_back((Name(w) + ": " + what).toStdString());
    };
    std::vector<const QWidget*> checked;
    for (const QWidget* w : top.findChildren<QWidget*>()) {
        const bool kind = qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
                          qobject_cast<const QGroupBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
                          qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
                          qobject_cast<const QAbstractScrollArea*>(w);
        if (!kind || !w->isVisibleTo(&top) || PartOfCompound(w, &top)) {
            continue;
        }
        checked.push_back(w);
        if (const QString off = HeadingFault(w); !off.isEmpty()) {
            fault(w, off);
        }
        if (const QString size = SizeFault(w); !size.isEmpty()) {
            fault(w, size);
        }
        // Whole inside every frame around it, up to the window.
        for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
            const QRect inside(w->mapTo(p, QPoint(0, 0)), w->size());
            if (!p->rect().contains(inside)) {
                fault(w,
                      QStringLiteral("cut off by ") + (p == &top ? QStringLiteral("the window") : Name(p)));
                break;
            }
            if (p == &top) {
                break;
            }
        }
    }
    for (std::size_t i = 0; i < checked.size(); ++i) {
        for (std::size_t j = i + 1; j < checked.size(); ++j) {
            const QWidget* a = checked[i];
            const QWidget* b = checked[j];
            if (a->parentWidget() == b->parentWidget() && a->geometry().intersects(b->geometry())) {
                fault(a, QStringLiteral("overlaps ") + Name(b));
            }
        }
    }
    return faults;
}

// The widgets Tab reaches in top, from the first, in their order.
inline std::vector<std::string> TabChain(QWidget& top)
{
    std::vector<std::string> chain;
    QWidget* first = nullptr;
    for (QWidget* w = top.nextInFocusChain(); w != &top; w = w->nextInFocusChain()) {
        if (w->isVisibleTo(&top) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0) {
            if (w == first) {
                break;
            }
            if (first == nullptr) {
                first = w;
            }
            chain.push_back(Name(w).toStdString());
        }
    }
    return chain;
}

// The entry boxes and buttons of top that a screen reader could not name.
inline std::vector<std::string> UnnamedControls(const QWidget& top)
{
    std::vector<std::string> unnamed;
    for (const QWidget* w : top.findChildren<QWidget*>()) {
        if ((qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractButton*>(w)) &&
            w->accessibleName().isEmpty()) {
            unnamed.push_back(Name(w).toStdString());
        }
    }
    return unnamed;
}

}  // namespace layout_check
