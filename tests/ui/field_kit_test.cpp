#include "ui/field_kit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "tests/common/refused_fields.h"
#include "ui/painter_canvas.h"

namespace {

class FieldKitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui::EnsureApplication(); }
};

// A whole-number filter with the real filter's rewrite of a small "e": digits
// and Backspace pass, "e" becomes "E", anything else is swallowed.
void DigitsAndE(std::int16_t& key)
{
    if (key == 'e')
        key = 'E';
    if (key == 8 || key == 'E' || (key >= '0' && key <= '9'))
        return;
    key = 0;
}

// Real-number check when left: anything that does not start with a digit or a
// sign becomes "0".
void ZeroIfNotNumber(std::string& t)
{
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-'))
        t = "0";
}

TEST_F(FieldKitTest, KeyFilterSwallowsAndRewritesTypedKeys)
{
    ui::NumberBox box(ui::BoxKind::Text);
    box.SetKeyFilter(DigitsAndE);
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, "1x2e-3");
    EXPECT_EQ(box.text(), QString("12E3"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QString("12E"));
}

TEST_F(FieldKitTest, EnterMovesOnAndTheLeftBoxIsChecked)
{
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* a = new ui::NumberBox(ui::BoxKind::Text);
    auto* b = new ui::NumberBox(ui::BoxKind::Text);
    lay->addWidget(a);
    lay->addWidget(b);
    a->SetLeaveCheck(ZeroIfNotNumber);
    int left = 0;
    QObject::connect(a, &ui::NumberBox::Left, [&] { ++left; });
    w.show();
    QApplication::setActiveWindow(&w);
    a->setFocus();
    QTest::keyClicks(a, "abc");
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(a->text(), QString("0"));
    EXPECT_EQ(left, 1);
    // Leaving again without an edit runs no check.
    a->setFocus();
    b->setFocus();
    EXPECT_EQ(left, 1);
}

TEST_F(FieldKitTest, ButtonSeesTheCommittedValueOfTheBoxBeingEdited)
{
    ui::KitDialog dlg;
    auto* lay = new QVBoxLayout(&dlg);
    auto* box = new ui::NumberBox(ui::BoxKind::Text);
    auto* ok = new QPushButton("OK");
    ok->setFocusPolicy(Qt::NoFocus);  // a click that takes no focus still commits
    lay->addWidget(box);
    lay->addWidget(ok);
    box->SetLeaveCheck(ZeroIfNotNumber);
    QString seen;
    dlg.Connect(ok, [&] { seen = box->text(); });
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    box->setFocus();
    QTest::keyClicks(box, "abc");
    ok->click();
    EXPECT_EQ(seen, QString("0"));
}

TEST_F(FieldKitTest, ProgramTextRaisesChangedOnceWithoutRecursion)
{
    ui::NumberBox box(ui::BoxKind::Text);
    int changes = 0;
    QObject::connect(&box, &ui::NumberBox::Changed, [&] {
        ++changes;
        box.SetProgramText("rewritten");  // a handler that writes back
    });
    box.SetProgramText("5");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.text(), QString("rewritten"));
}

// A key a number box's filter does not take waits in the text for the value's
// refusal: the dialog's change handling (which acts as each key is typed: a
// count that shortens a table, a node count put right at once) sees only the
// texts before it and the text the box holds again after it.
TEST_F(FieldKitTest, AKeyNotTakenIsNeverSeenByTheChangeHandling)
{
    ui::NumberBox box(ui::BoxKind::Whole);
    box.SetKeyFilter(DigitsAndE);
    box.setText("4");
    std::vector<std::string> seen;
    QObject::connect(&box, &ui::NumberBox::Changed, [&] { seen.push_back(box.text().toStdString()); });
    box.show();
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, "1x2");
    EXPECT_EQ(box.text(), QString("1x2"));
    EXPECT_EQ(seen, std::vector<std::string>{"1"});
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "1"}));
    QTest::keyClicks(&box, "-");
    EXPECT_FALSE(box.Commit());
    EXPECT_EQ(box.text(), QString("4"));
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "1", "4"}));
    // A blank or a plus sign is seen only where the box takes the text.
    seen.clear();
    box.selectAll();
    QTest::keyClicks(&box, "+1 2");
    EXPECT_EQ(seen, (std::vector<std::string>{"+1", "+1 "}));  // not "+", nor "+1 2"
    EXPECT_FALSE(box.Commit());
    box.selectAll();
    QTest::keyClicks(&box, " 7 ");
    EXPECT_EQ(seen, (std::vector<std::string>{"+1", "+1 ", "4", " ", " 7", " 7 "}));
    EXPECT_TRUE(box.Commit());
}

TEST_F(FieldKitTest, UpDownStepsWithinLimitsAndFollowsItsBuddy)
{
    ui::NumberBox box(ui::BoxKind::Whole);
    ui::UpDown ud;
    ud.SetRange(1, 3);
    ud.SetValue(1);
    ud.SetBuddy(&box);
    std::vector<int> values;
    QObject::connect(&ud, &ui::UpDown::ValueChanged, [&](int v) { values.push_back(v); });
    ud.StepUp();
    ud.StepUp();
    ud.StepUp();  // at the limit: no change
    EXPECT_EQ(values, (std::vector<int>{2, 3}));
    EXPECT_EQ(box.text(), QString("3"));
    box.SetProgramText("1");  // typed since the last step
    ud.StepUp();
    EXPECT_EQ(ud.Value(), 2);
    ud.StepDown();
    ud.StepDown();
    EXPECT_EQ(ud.Value(), 1);
    // A label typed beyond the range: the step writes the box, and its owner
    // is told, although the value itself stays at the limit.
    values.clear();
    box.SetProgramText("7");
    ud.StepDown();
    EXPECT_EQ(box.text(), QString("1"));
    EXPECT_EQ(values, (std::vector<int>{1}));
}

// A description's filter: every character, a comma made a semicolon.
void CommaToSemicolon(std::int16_t& key)
{
    if (key == ',')
        key = ';';
}

// A signed whole-number filter: digits, Backspace and the minus sign.
void SignedDigits(std::int16_t& key)
{
    if (key != 8 && key != '-' && (key < '0' || key > '9'))
        key = 0;
}

// A real-number filter: digits, the point, the comma, the minus sign and "E".
void RealKeys(std::int16_t& key)
{
    if (key == 'e')
        key = 'E';
    if (key != 8 && key != '.' && key != ',' && key != '-' && key != 'E' && (key < '0' || key > '9'))
        key = 0;
}

// What a box takes and what it reads follow from its kind alone, by one
// rule: a text box whose filter takes every character is no number box, a
// real box reads "1,5" as it takes it, a whole box refuses a lone sign.
// Ctrl+A selects what a box of any kind holds, so the keys typed replace it.
TEST_F(FieldKitTest, EachKindTakesAndReadsByOneRule)
{
    struct Row {
        ui::BoxKind kind;
        ui::KeyFilter filter;
        const char* start;
        const char* typed;      // after Ctrl+A
        bool accepted;          // when the box is committed
        const char* committed;  // the text then
        double number;          // Number() then
    };
    using K = ui::BoxKind;
    const Row rows[] = {
        {K::Text, CommaToSemicolon, "Old", "Bridge deck, span 2", true, "Bridge deck; span 2", 0},
        {K::Text, CommaToSemicolon, "Old", "123", true, "123", 123},
        {K::Text, nullptr, "Sub", "Dead load", true, "Dead load", 0},
        // A text box read for a number reads it whole, a decimal comma too.
        {K::Text, nullptr, "Sub", "6x", true, "6x", 0},
        {K::Text, nullptr, "Sub", "20,5", true, "20,5", 20.5},
        {K::Whole, SignedDigits, " 1", "4", true, "4", 4},
        {K::Whole, SignedDigits, "10", "-5", true, "-5", -5},
        {K::Whole, SignedDigits, "10", "-", false, "10", 10},
        {K::Whole, SignedDigits, "10", "5-3", false, "10", 10},
        {K::Whole, SignedDigits, "10", "2.5", false, "10", 10},
        // A whole number written as the files' readers take it, shown plainly.
        {K::Whole, SignedDigits, "10", "1.", true, "1", 1},
        {K::Whole, SignedDigits, "10", "1.E3", true, "1000", 1000},
        {K::Whole, SignedDigits, "10", "5.0e-1", false, "10", 10},
        {K::Whole, SignedDigits, "10", "1.E", false, "10", 10},
        {K::Real, RealKeys, "0", "1,5", true, "1,5", 1.5},
        {K::Real, RealKeys, "0", "-1.25E-3", true, "-1.25E-3", double(-1.25E-3f)},
        {K::Real, RealKeys, "7", "1.5.2", false, "7", 7},
        {K::Real, RealKeys, "7", "-", false, "7", 7},
        {K::Real, RealKeys, "7", "", true, "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.start) + " | " + r.typed);
        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        auto* box = new ui::NumberBox(r.kind);
        lay->addWidget(box);
        box->SetKeyFilter(r.filter);
        box->setText(QString::fromLatin1(r.start));
        int refusals = 0;
        QObject::connect(box, &ui::NumberBox::Refused, [&refusals] { ++refusals; });
        w.show();
        QApplication::setActiveWindow(&w);
        box->setFocus();
        box->end(false);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (*r.typed == '\0') {
            QTest::keyClick(box, Qt::Key_Backspace);
        }
        QTest::keyClicks(box, QString::fromLatin1(r.typed));
        // Only a refused value is refused, once, when the box is committed:
        // no key of a value the box takes gives its message.
        EXPECT_EQ(refusals, 0);
        EXPECT_EQ(box->Commit(), r.accepted);
        EXPECT_EQ(box->text().toStdString(), r.committed);
        EXPECT_EQ(box->Number(), r.number);
        EXPECT_EQ(refusals, r.accepted ? 0 : 1);
    }
}

// The typos and words no typed text may pass as a number are no number of
// any kind of box; a fraction is no whole number. A decimal comma is read.
TEST_F(FieldKitTest, EveryKindRefusesTheRefusedFields)
{
    using K = ui::BoxKind;
    for (const testing_support::RefusedField& f : testing_support::kRefusedFields) {
        SCOPED_TRACE(f.text);
        EXPECT_FALSE(ui::ReadBoxText(K::Whole, f.text).has_value());
        EXPECT_EQ(ui::ReadBoxText(K::Real, f.text).has_value(), f.onlyAsLabel);
        EXPECT_EQ(ui::ReadBoxText(K::Text, f.text).has_value(), f.onlyAsLabel);
    }
    EXPECT_EQ(ui::ReadBoxText(K::Real, "0,01"), double(0.01f));
    EXPECT_EQ(ui::ReadBoxText(K::Text, " 0,01 "), 0.01);
    EXPECT_FALSE(ui::ReadBoxText(K::Text, "1,5,2").has_value());
    EXPECT_FALSE(ui::ReadBoxText(K::Whole, "1,5").has_value());
}

// A text box keeps every character the code page holds (the euro sign and the
// dashes beyond Latin-1 too) and refuses, with its message, one it lacks,
// typed or pasted, whatever its filter.
TEST_F(FieldKitTest, TextBoxesTakeWhatTheCodePageHoldsAndRefuseTheRest)
{
    for (const ui::KeyFilter& filter : {ui::KeyFilter(CommaToSemicolon), ui::KeyFilter()}) {
        SCOPED_TRACE(filter ? "with a filter" : "without a filter");
        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        auto* box = new ui::NumberBox(ui::BoxKind::Text);
        lay->addWidget(box);
        box->SetKeyFilter(filter);
        box->setAccessibleName(QStringLiteral("Model Description"));
        w.show();
        box->setFocus();
        QStringList refused;
        QObject::connect(box, &ui::NumberBox::Refused, [&](const QString& m) { refused << m; });
        auto type = [box](const QString& text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
            QApplication::sendEvent(box, &press);
        };
        for (const char* kept : {"Br\u00FCcke ", "\u20AC", "\u2013", "\u00C9"}) {
            type(QString::fromUtf8(kept));
        }
        EXPECT_TRUE(refused.isEmpty());
        for (const char* lacked : {"\u0141", "\u4E2D", "\U0001F600"}) {
            type(QString::fromUtf8(lacked));
        }
        QApplication::clipboard()->setText(QString::fromUtf8("Most \u0141\u00F3d\u017A"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        const QString held = QString::fromUtf8("Br\u00FCcke \u20AC\u2013\u00C9");
        EXPECT_EQ(box->text(), held);
        EXPECT_EQ(box->Bytes(),
                  "Br\xFC"
                  "cke \x80\x96\xC9");
        ASSERT_EQ(refused.size(), 4);
        EXPECT_EQ(refused.front(), QStringLiteral("\"Model Description\" does not take that character"));
        EXPECT_TRUE(box->Commit());
        EXPECT_EQ(box->text(), held);
    }
}

// A box without a name of its own is named by the label whose buddy it is,
// without the label's mnemonic mark; one with neither is "This box".
TEST_F(FieldKitTest, ARefusalNamesTheBoxByItsLabel)
{
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* label = new QLabel(QStringLiteral("&Maximum No of Iterations"));
    auto* named = new ui::NumberBox(ui::BoxKind::Whole);
    auto* bare = new ui::NumberBox(ui::BoxKind::Real);
    label->setBuddy(named);
    lay->addWidget(label);
    lay->addWidget(named);
    lay->addWidget(bare);
    EXPECT_EQ(named->RefusalMessage(), QStringLiteral("\"Maximum No of Iterations\" must be a whole number"));
    EXPECT_EQ(bare->RefusalMessage(), QStringLiteral("This box must be a number"));
    named->setAccessibleName(QStringLiteral("Iterations"));
    EXPECT_EQ(named->RefusalMessage(), QStringLiteral("\"Iterations\" must be a whole number"));
}

// A value refused as the press on a button took the focus is said once the
// click is over, however long the button was held: its tip is not lost to
// the release. Neither the click nor the button acts.
TEST_F(FieldKitTest, ARefusalByAClickIsShownOnceTheClickIsOver)
{
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* box = new ui::NumberBox(ui::BoxKind::Real);
    box->setAccessibleName("K1(x)");
    box->SetKeyFilter(RealKeys);
    auto* button = new QPushButton("Enter/Add to Table");
    lay->addWidget(box);
    lay->addWidget(button);
    int acted = 0;
    ui::ConnectAction(&w, button, &QPushButton::clicked, [&] { ++acted; });
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    box->setFocus();
    QTest::keyClicks(box, "1.5.2");
    // The pointer on the button, just below the box.
    const QPoint pointer = button->mapToGlobal(QPoint(button->width() / 2, button->height() - 4));
    QCursor::setPos(pointer);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    // The events the release left behind, not a timer's tick.
    QCoreApplication::processEvents();
    EXPECT_EQ(acted, 0);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(QToolTip::isVisible());
    // The message stands at the button that did not act, quoting the text.
    EXPECT_EQ(QToolTip::text(), QString("\"K1(x)\" must be a number: \"1.5.2\""));
    EXPECT_EQ(box->ShownText(), QString("1.5.2"));
    // The tip does not come up under the pointer, which would hide it as soon
    // as the pointer's widget saw it leave.
    ASSERT_EQ(QCursor::pos(), pointer);
    for (QWidget* tip : QApplication::topLevelWidgets()) {
        if (tip->inherits("QTipLabel") && tip->isVisible()) {
            EXPECT_FALSE(tip->geometry().contains(QCursor::pos()));
        }
    }
}

// No action of a dialog runs past a refused box, whatever starts it: a
// button's click or a list's double click.
TEST_F(FieldKitTest, NoActionRunsPastARefusedBox)
{
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* box = new ui::NumberBox(ui::BoxKind::Whole);
    auto* button = new QPushButton("Add to List");
    auto* list = new QListWidget;
    list->addItem("1");
    lay->addWidget(box);
    lay->addWidget(button);
    lay->addWidget(list);
    box->setText("3");
    int acted = 0;
    ui::ConnectAction(&w, button, &QPushButton::clicked, [&] { ++acted; });
    ui::ConnectAction(&w, list, &QListWidget::itemDoubleClicked, [&] { ++acted; });
    w.show();
    QApplication::setActiveWindow(&w);
    for (const bool fromList : {false, true}) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "12.5");
        if (fromList) {
            emit list->itemDoubleClicked(list->item(0));
        } else {
            button->click();
        }
        EXPECT_EQ(acted, 0);
        EXPECT_EQ(box->text(), QString("3"));
    }
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "12");
    emit list->itemDoubleClicked(list->item(0));
    EXPECT_EQ(acted, 1);
}

// Two boxes holding refused texts: the focus passes between them without a
// refusal more, and the button names one box at a time until both are mended.
TEST_F(FieldKitTest, RefusedBoxesHoldTheirTextsUntilMended)
{
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* a = new ui::NumberBox(ui::BoxKind::Whole);
    auto* b = new ui::NumberBox(ui::BoxKind::Real);
    a->setAccessibleName("Points");
    b->setAccessibleName("Limit");
    a->setToolTip("Points along a span");
    auto* button = new QPushButton("OK");
    lay->addWidget(a);
    lay->addWidget(b);
    lay->addWidget(button);
    a->setText("3");
    b->setText("0.4");
    int acted = 0;
    int refusals = 0;
    QString told;
    ui::ConnectAction(&w, button, &QPushButton::clicked, [&] { ++acted; });
    for (ui::NumberBox* box : {a, b}) {
        QObject::connect(box, &ui::NumberBox::Refused, [&](const QString& m) {
            ++refusals;
            told = m;
        });
    }
    w.show();
    QApplication::setActiveWindow(&w);
    a->setFocus();
    a->selectAll();
    QTest::keyClicks(a, "2.5");
    b->setFocus();
    b->selectAll();
    QTest::keyClicks(b, "1.5.2");
    a->setFocus();
    EXPECT_EQ(refusals, 2);
    for (int i = 0; i < 4; ++i) {
        (i % 2 == 0 ? b : a)->setFocus();
    }
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(a->ShownText(), QString("2.5"));
    EXPECT_EQ(a->text(), QString("3"));
    EXPECT_EQ(a->Value(), 3.0);
    EXPECT_EQ(a->toolTip(), QString("\"Points\" must be a whole number"));
    // The box is tinted while it holds the refused text.
    const QColor base = button->palette().color(QPalette::Base);
    EXPECT_NE(a->palette().color(QPalette::Base), base);
    EXPECT_EQ(b->ShownText(), QString("1.5.2"));
    EXPECT_EQ(b->Number(), double(0.4f));
    button->click();
    EXPECT_EQ(acted, 0);
    EXPECT_EQ(told.toStdString(), "\"Points\" must be a whole number: \"2.5\"");
    EXPECT_TRUE(a->hasFocus());
    QTest::keyClicks(a, "4");
    EXPECT_EQ(a->toolTip(), QString("Points along a span"));
    EXPECT_EQ(a->palette().color(QPalette::Base), base);
    button->click();
    EXPECT_EQ(acted, 0);
    EXPECT_EQ(told.toStdString(), "\"Limit\" must be a number: \"1.5.2\"");
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClicks(b, "0,5");
    button->click();
    EXPECT_EQ(acted, 1);
    EXPECT_EQ(a->Value(), 4.0);
    EXPECT_EQ(b->Value(), double(0.5f));
    // The program writing a value over a refused text takes its place.
    a->setFocus();
    a->selectAll();
    QTest::keyClicks(a, "x");
    b->setFocus();
    ASSERT_FALSE(a->HeldRefusal().isEmpty());
    a->setText("6");
    EXPECT_TRUE(a->HeldRefusal().isEmpty());
    button->click();
    EXPECT_EQ(acted, 2);
    EXPECT_EQ(a->Value(), 6.0);
}

// A refused box says what its text is (a negative number where the box takes
// no sign is not called "no whole number"), shows the text as typed and
// quotes it so: a letter keeps its case ("ten", not "tEn"), as does a number
// the box takes ("1e3").
TEST_F(FieldKitTest, ARefusalSaysWhatTheTextIsAndQuotesItAsTyped)
{
    // The real-number filter's own rewrite of a small "e" to "E", without a sign.
    const auto digitsPointE = [](std::int16_t& key) {
        if (key == 'e')
            key = 'E';
        if (key == 8 || key == 'E' || key == '.' || (key >= '0' && key <= '9'))
            return;
        key = 0;
    };
    struct Row {
        ui::BoxKind kind;
        const char* typed;
        const char* refusal;  // empty: taken
        double value;
    };
    const Row rows[] = {
        {ui::BoxKind::Whole, "-3", "\"Count\" must not be negative: \"-3\"", 0},
        {ui::BoxKind::Real, "-2.5", "\"Count\" must not be negative: \"-2.5\"", 0},
        {ui::BoxKind::Whole, "-2.5", "\"Count\" must be a whole number: \"-2.5\"", 0},
        {ui::BoxKind::Real, "ten", "\"Count\" must be a number: \"ten\"", 0},
        {ui::BoxKind::Whole, "ten", "\"Count\" must be a whole number: \"ten\"", 0},
        {ui::BoxKind::Real, "1e3", "", 1000},
        {ui::BoxKind::Whole, "2e1", "", 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        auto* box = new ui::NumberBox(row.kind);
        box->setAccessibleName("Count");
        box->SetKeyFilter(digitsPointE);
        lay->addWidget(box);
        w.show();
        box->setFocus();
        QTest::keyClicks(box, row.typed);
        QString told;
        QObject::connect(box, &ui::NumberBox::Refused, [&told](const QString& m) { told = m; });
        const bool taken = box->Commit();
        EXPECT_EQ(taken, std::string(row.refusal).empty());
        if (taken) {
            EXPECT_EQ(box->Value(), row.value);
            continue;
        }
        EXPECT_EQ(box->ShownText(), QString(row.typed));
        box->ShowHeldRefusal(nullptr);
        EXPECT_EQ(told.toStdString(), row.refusal);
    }
}

TEST_F(FieldKitTest, AWindowHiddenOrDestroyedTakesNothingFromTheBoxBeingEdited)
{
    // Closing a window, or destroying one that is shown, takes the focus
    // from the box being edited; the box must not run its leave check then:
    // a closed dialog keeps nothing typed, and a dialog being destroyed has
    // no handler left to call.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        int checks = 0;
        int left = 0;
        auto* w = new QDialog;
        auto* lay = new QVBoxLayout(w);
        auto* box = new ui::NumberBox(ui::BoxKind::Whole);
        lay->addWidget(box);
        lay->addWidget(new QPushButton("Close"));
        box->setText("1");
        box->SetLeaveCheck([&checks](std::string&) { ++checks; });
        QObject::connect(box, &ui::NumberBox::Left, [&left] { ++left; });
        w->show();
        QApplication::setActiveWindow(w);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "4");
        if (destroy) {
            delete w;
        } else {
            w->hide();
        }
        EXPECT_EQ(checks, 0);
        EXPECT_EQ(left, 0);
        if (!destroy) {
            delete w;
        }
    }
}

TEST_F(FieldKitTest, ModalDialogSitsBelowTheTopCentredAndShiftedByTheMainWindow)
{
    QWidget main;
    main.setGeometry(200, 100, 400, 300);
    QDialog dlg;
    dlg.resize(300, 200);
    ui::PlaceModalDialog(&dlg, &main);
    const QRect scr = main.screen()->geometry();
    EXPECT_EQ(dlg.pos().y(), scr.top() + 1550 / 15);
    const int centred = scr.left() + (scr.width() - dlg.sizeHint().expandedTo(dlg.size()).width()) / 2;
    EXPECT_EQ(dlg.pos().x(), centred + main.frameGeometry().left() - scr.left());
}

}  // namespace
