#include "ui/qt_prompter.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <vector>

#include "ui/cp1252.h"

namespace ui {

namespace {

// Message texts break lines with CR, CR LF or LF; Qt wants LF.
QString BoxText(const std::string& bytes)
{
    QString s = FromShownText(bytes);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QString BoxTitle(const std::string& title)
{
    return title.empty() ? QGuiApplication::applicationDisplayName() : FromShownText(title);
}

QMessageBox::Icon QtIcon(common::Icon icon)
{
    switch (icon) {
        case common::Icon::Critical:
            return QMessageBox::Critical;
        case common::Icon::Question:
            return QMessageBox::Question;
        case common::Icon::Exclamation:
            return QMessageBox::Warning;
        case common::Icon::Information:
            return QMessageBox::Information;
        case common::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton QtButton(common::Answer a)
{
    switch (a) {
        case common::Answer::Ok:
            return QMessageBox::Ok;
        case common::Answer::Cancel:
            return QMessageBox::Cancel;
        case common::Answer::Yes:
            return QMessageBox::Yes;
        case common::Answer::No:
            return QMessageBox::No;
        case common::Answer::Retry:
            return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

// The buttons of a box, in the order they are offered.
std::vector<common::Answer> Offered(common::Buttons b)
{
    using common::Answer;
    switch (b) {
        case common::Buttons::Ok:
            return {Answer::Ok};
        case common::Buttons::OkCancel:
            return {Answer::Ok, Answer::Cancel};
        case common::Buttons::YesNo:
            return {Answer::Yes, Answer::No};
        case common::Buttons::YesNoCancel:
            return {Answer::Yes, Answer::No, Answer::Cancel};
        case common::Buttons::RetryCancel:
            return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

bool Has(const std::vector<common::Answer>& v, common::Answer a)
{
    return std::find(v.begin(), v.end(), a) != v.end();
}

}  // namespace

namespace {

// The widest a message box makes itself on a screen of this room, whatever
// its contents ask: the whole room up to 1024 wide, else 480 less, at most
// 1000. A pane wider than the box leaves would be cut off at its right.
int BoxWidthLimit(const QRect& room)
{
    return room.width() <= 1024 ? room.width() : std::min(room.width() - 480, 1000);
}

}  // namespace

void FitOnScreen(QMessageBox& box)
{
    const QWidget* over = box.parentWidget();
    const QScreen* screen =
        over != nullptr && over->screen() != nullptr ? over->screen() : QGuiApplication::primaryScreen();
    FitInRoom(box, screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 800));
}

void FitInRoom(QMessageBox& box, const QRect& room)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (label == nullptr || grid == nullptr || grid->indexOf(label) < 0) {
        return;
    }
    // The title bar, the icon's margins and the buttons keep the rest.
    const int height = std::max(room.height() - 240, 120);
    const int width = std::max(std::min(room.width() - 160, BoxWidthLimit(room)), 240);
    label->setWordWrap(false);
    const QSize text = label->sizeHint();
    if (text.height() <= height && text.width() <= width) {
        label->setWordWrap(true);
        return;
    }
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(&box);
    scroll->setObjectName(QStringLiteral("messageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(label);
    scroll->setWidgetResizable(true);
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    scroll->setFixedSize(std::min(text.width() + bar + 4, width), std::min(text.height() + bar + 4, height));
    grid->addWidget(scroll, row, column, rows, columns);
    // The icon, its indent and the margins beside the pane: the pane gives
    // up what the box's width cannot hold, scroll bar and all.
    grid->invalidate();
    const int excess = grid->minimumSize().width() - BoxWidthLimit(room);
    if (excess > 0) {
        scroll->setFixedWidth(std::max(scroll->width() - excess, 120));
    }
}

void QtPrompter::Message(const std::string& text, const std::string& title, common::Icon icon)
{
    QMessageBox box(QtIcon(icon), BoxTitle(title), BoxText(text), QMessageBox::Ok, parent_.data());
    // The system's texts are never markup ("Elem < 5" must show as it is).
    box.setTextFormat(Qt::PlainText);
    FitOnScreen(box);
    box.exec();
}

common::Answer QtPrompter::Ask(const std::string& text, const std::string& title, common::Buttons buttons,
                               common::Icon icon, std::optional<common::Answer> defaultAnswer)
{
    const std::vector<common::Answer> offered = Offered(buttons);
    QMessageBox::StandardButtons set;
    for (common::Answer a : offered) {
        set |= QtButton(a);
    }
    QMessageBox box(QtIcon(icon), BoxTitle(title), BoxText(text), set, parent_.data());
    box.setTextFormat(Qt::PlainText);
    FitOnScreen(box);
    const common::Answer focus =
        defaultAnswer && Has(offered, *defaultAnswer) ? *defaultAnswer : offered.front();
    box.setDefaultButton(QtButton(focus));

    const int result = box.exec();
    for (common::Answer a : offered) {
        if (result == QtButton(a)) {
            return a;
        }
    }
    // Closed without a button.
    if (Has(offered, common::Answer::Cancel)) {
        return common::Answer::Cancel;
    }
    if (Has(offered, common::Answer::No)) {
        return common::Answer::No;
    }
    return common::Answer::Ok;
}

std::optional<std::string> QtPrompter::InputText(const std::string& prompt, const std::string& title,
                                                 const std::string& deflt)
{
    QInputDialog dialog(parent_.data());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(BoxTitle(title));
    dialog.setLabelText(BoxText(prompt));
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
    }
    dialog.setTextValue(FromWindows1252(deflt));
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        // The answer is kept in the code page: a character it lacks is named
        // and the answer offered again to be mended, never kept as a "?".
        const QString text = dialog.textValue();
        const std::optional<char32_t> c = CharacterOutsideCodePage(text);
        if (!c) {
            return ToWindows1252(text);
        }
        Message((QStringLiteral("The code page holds no \"%1\": %2").arg(QString::fromUcs4(&*c, 1), text))
                    .toUtf8()
                    .toStdString(),
                title, common::Icon::Exclamation);
    }
}

void QtPrompter::Status(const std::string& text)
{
    if (statusSink_) {
        statusSink_(text);
    }
}

}  // namespace ui
