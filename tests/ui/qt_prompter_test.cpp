#include "ui/qt_prompter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include <cstdlib>
#include <functional>

#include "tests/ui/when_shown.h"
#include "ui/painter_canvas.h"

namespace {

using common::Answer;
using common::Buttons;

class QtPrompterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui::EnsureApplication(); }
};

// Runs act on the next modal box once it is up.
template <typename Box>
void WhenShown(std::function<void(Box*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* box = qobject_cast<Box*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(box);
        }
    });
    timer->start();
}

TEST_F(QtPrompterTest, AskOffersTheButtonsWithTheDefaultFocused)
{
    const struct {
        Buttons buttons;
        std::optional<Answer> deflt;
        QMessageBox::StandardButton expectedDefault;
        QMessageBox::StandardButton click;  // NoButton: close the box instead
        Answer expected;
    } cases[] = {
        {Buttons::YesNoCancel, Answer::No, QMessageBox::No, QMessageBox::Cancel, Answer::Cancel},
        {Buttons::YesNo, std::nullopt, QMessageBox::Yes, QMessageBox::No, Answer::No},
        {Buttons::RetryCancel, std::nullopt, QMessageBox::Retry, QMessageBox::Retry, Answer::Retry},
        {Buttons::OkCancel, Answer::Yes, QMessageBox::Ok, QMessageBox::Ok, Answer::Ok},  // Yes not offered
        {Buttons::YesNo, std::nullopt, QMessageBox::Yes, QMessageBox::NoButton, Answer::No},
        {Buttons::OkCancel, std::nullopt, QMessageBox::Ok, QMessageBox::NoButton, Answer::Cancel},
    };
    for (const auto& k : cases) {
        ui::QtPrompter p;
        QString shownText, shownTitle;
        bool defaultRight = false;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            shownText = box->text();
            shownTitle = box->windowTitle();
            defaultRight = box->defaultButton() == box->button(k.expectedDefault);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            if (k.click == QMessageBox::NoButton) {
                box->close();
            } else {
                box->button(k.click)->click();
            }
        });
        const Answer a = p.Ask("Save <changes>?\rNow \x93quoted\x94", "Purge Results", k.buttons,
                               common::Icon::Question, k.deflt);
        EXPECT_EQ(a, k.expected);
        EXPECT_TRUE(defaultRight);
        EXPECT_EQ(shownText, QString::fromUtf8("Save <changes>?\nNow \u201Cquoted\u201D"));
        EXPECT_EQ(shownTitle, "Purge Results");
    }
}

TEST_F(QtPrompterTest, MessageShowsItsTextAndIcon)
{
    ui::QtPrompter p;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        icon = box->icon();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    p.Message("Label Out of Range", "", common::Icon::Exclamation);
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(text, "Label Out of Range");
}

TEST_F(QtPrompterTest, InputTextConvertsBothWaysAndCancelGivesNothing)
{
    ui::QtPrompter p;
    QString offered, refusal, offeredAgain;
    // An answer holding a character the code page lacks is refused naming it
    // and offered again as typed; the mended answer is kept in the code page.
    WhenShown<QInputDialog>([&](QInputDialog* d) {
        offered = d->textValue();
        d->setTextValue(QString::fromUtf8("caf\u00E9 \u20AC5 \u03B1"));
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            refusal = box->text();
            WhenShown<QInputDialog>([&](QInputDialog* again) {
                offeredAgain = again->textValue();
                again->setTextValue(QString::fromUtf8("caf\u00E9 \u20AC5"));
                again->accept();
            });
            box->button(QMessageBox::Ok)->click();
        });
        d->accept();
    });
    const auto answer = p.InputText("Enter Printer Graphics Caption", "Caption", "Deck \x80");
    EXPECT_EQ(offered, QString::fromUtf8("Deck \u20AC"));
    EXPECT_EQ(refusal, QString::fromUtf8("The code page holds no \"\u03B1\": caf\u00E9 \u20AC5 \u03B1"));
    EXPECT_EQ(offeredAgain, QString::fromUtf8("caf\u00E9 \u20AC5 \u03B1"));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer,
              "caf\xE9 \x80"
              "5");

    WhenShown<QInputDialog>([](QInputDialog* d) { d->reject(); });
    EXPECT_FALSE(p.InputText("Prompt", "Title", "x").has_value());
}

TEST_F(QtPrompterTest, StatusGoesToTheSink)
{
    ui::QtPrompter p;
    p.Status("ignored without a sink");
    std::string seen;
    p.SetStatusSink([&](const std::string& s) { seen = s; });
    p.Status("Pick first node");
    EXPECT_EQ(seen, "Pick first node");
}

}  // namespace

namespace {

// A message naming many items (a save that removes the loads of forty
// beams, a sub-mesh refusing thousands of labels) and a question as long:
// the box fits on the screen with its buttons, the whole text scrolling
// inside it; a short message keeps the plain box.
TEST_F(QtPrompterTest, ALongTextScrollsInsideABoxThatFitsTheScreen)
{
    std::string many = "The loads below go with the elements removed:\n";
    for (int i = 1; i <= 400; ++i) {
        many += "UDL on element " + std::to_string(i) +
                " of Load Case 1, and its long description to the right\n";
    }
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool ask : {false, true}) {
        for (const std::string& text : {many, std::string("Short")}) {
            SCOPED_TRACE(std::to_string(ask) + " " + std::to_string(text.size()));
            ui::QtPrompter p;
            bool shown = false;
            const auto watch = when_shown::WhenModal<QMessageBox>([&](QMessageBox& box) {
                shown = true;
                const QRect frame = box.frameGeometry();
                EXPECT_LE(frame.height(), room.height());
                EXPECT_LE(frame.width(), room.width());
                const bool scrolls = box.findChild<QScrollArea*>(QStringLiteral("messageScroll")) != nullptr;
                EXPECT_EQ(scrolls, text.size() > 100);
                for (QAbstractButton* b : box.buttons()) {
                    EXPECT_TRUE(room.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
                        << b->text().toStdString();
                }
                // A picture for a look by eye where KESTRAV_SCREENSHOTS names a folder.
                if (const char* dir = std::getenv("KESTRAV_SCREENSHOTS");
                    dir != nullptr && text.size() > 100) {
                    // The box drawn where it stands on the screen.
                    const QRect screen = QGuiApplication::primaryScreen()->geometry();
                    QImage shot(screen.size(), QImage::Format_RGB32);
                    shot.fill(Qt::darkGray);
                    QPainter(&shot).drawPixmap(box.geometry().topLeft() - screen.topLeft(), box.grab());
                    shot.save(QString::fromLocal8Bit(dir) +
                              (ask ? "/long_question.png" : "/long_message.png"));
                }
                box.buttons().front()->click();
            });
            if (ask) {
                p.Ask(text, "Save", Buttons::YesNo);
            } else {
                p.Message(text, "Save");
            }
            EXPECT_TRUE(shown);
        }
    }
}

}  // namespace

namespace {

// A message wider than the box may grow (a line thousands of characters
// long, with many lines below it): on each screen the pane, the icon beside
// it and the margins fit in the width the box keeps to on that screen (800
// on a 1280x800 screen), so that the pane's scroll bars and its last line
// are not cut off at the box's right.
TEST_F(QtPrompterTest, AWideTextScrollsInAPaneInsideTheBoxWidth)
{
    std::string wide =
        "Data Error in Member Design Data File .ELN\n\nline 1: " + std::string(3000, 'X') + "\n";
    for (int i = 1; i <= 60; ++i) {
        wide += "line " + std::to_string(i) + "\n";
    }
    const struct {
        QRect room;
        int boxWidth;  // the widest the box makes itself there
    } screens[] = {
        {QRect(0, 0, 1280, 800), 800},  {QRect(0, 0, 1600, 1200), 1000}, {QRect(0, 0, 1920, 1040), 1000},
        {QRect(0, 0, 1024, 768), 1024}, {QRect(0, 0, 800, 600), 800},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.room.width()) + "x" + std::to_string(s.room.height()));
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Design Data"), QString::fromStdString(wide),
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        ui::FitInRoom(box, s.room);
        auto* scroll = box.findChild<QScrollArea*>(QStringLiteral("messageScroll"));
        ASSERT_NE(scroll, nullptr);
        EXPECT_LE(box.layout()->minimumSize().width(), s.boxWidth);
        EXPECT_LE(box.layout()->minimumSize().height(), s.room.height() - 100);
        EXPECT_GE(scroll->width(), 120);
    }
    // On the screen the tests run on, shown: the pane lies inside the box.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Design Data"), QString::fromStdString(wide),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    ui::FitOnScreen(box);
    box.show();
    QApplication::processEvents();
    auto* scroll = box.findChild<QScrollArea*>(QStringLiteral("messageScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(box.rect().contains(QRect(scroll->mapTo(&box, QPoint(0, 0)), scroll->size())))
        << box.width() << " wide box, pane " << scroll->width() << " wide at " << scroll->x();
    box.close();
}

}  // namespace
