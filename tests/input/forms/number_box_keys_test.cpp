// The editing keys of the number boxes as a user meets them: select all,
// copy, cut, paste and undo work whatever the key filter; a value that is not
// a number of the box's kind is refused with the box's message and the box
// keeps the typed text to be mended, never read as another number.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "app/model/language/numeric_fields.h"
#include "ui/field_kit.h"
#include "ui/painter_canvas.h"

namespace {

enum class Filter { Whole, Signed, Real };

// The filters of the dialogs: a count or label, a count that takes a sign
// (the cable dialog's), a real number.
void SetFilter(ui::NumberBox& box, Filter f)
{
    switch (f) {
        case Filter::Whole:
            box.SetKeyFilter(model::KeyFilterInteger);
            box.SetLeaveCheck([](std::string&) {});
            break;
        case Filter::Signed:
            box.SetKeyFilter([](std::int16_t& key) {
                if (key != '-') {
                    model::KeyFilterInteger(key);
                }
            });
            break;
        case Filter::Real:
            box.SetKeyFilter(model::KeyFilterReal);
            box.SetLeaveCheck(model::ValidateRealText);
            break;
    }
}

ui::BoxKind KindOf(Filter f)
{
    return f == Filter::Real ? ui::BoxKind::Real : ui::BoxKind::Whole;
}

// Plays keys into the focused box: "^A" and the like are Ctrl with that
// letter, "<" is Backspace, anything else a character typed.
void Play(ui::NumberBox* box, const QString& keys)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i] == u'^' && i + 1 < keys.size()) {
            const auto key = Qt::Key(Qt::Key_A + (keys[++i].unicode() - 'A'));
            QTest::keyClick(box, key, Qt::ControlModifier);
        } else if (keys[i] == u'<') {
            QTest::keyClick(box, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(box, QString(keys[i]));
        }
    }
}

TEST(NumberBoxKeys, EditingKeysWorkAndOnlyNumbersOfTheKindAreTaken)
{
    ui::EnsureApplication();
    struct Row {
        Filter filter;
        const char* start;
        const char* clipboard;  // before the keys; nullptr leaves it
        const char* keys;
        const char* typed;      // the text once the keys are in
        int refusedKeys;        // refusals while typing and pasting
        const char* committed;  // the text once the box is left
        bool accepted;          // the value was taken when left
        const char* copied;     // the clipboard afterwards; nullptr: not checked
    };
    const Row rows[] = {
        // Select all, then a digit replaces the whole text.
        {Filter::Whole, "1", nullptr, "^A2", "2", 0, "2", true, nullptr},
        {Filter::Real, "1.5", nullptr, "^A3", "3", 0, "3", true, nullptr},
        {Filter::Signed, "10", nullptr, "^A4", "4", 0, "4", true, nullptr},
        // Paste, into every kind; blanks and a line end around a copied value go.
        {Filter::Whole, "1", "25", "^A^V", "25", 0, "25", true, nullptr},
        {Filter::Whole, "1", " 25\n", "^V", "125", 0, "125", true, nullptr},
        {Filter::Real, "0", "1e-3", "^A^V", "1e-3", 0, "1E-3", true, nullptr},
        {Filter::Signed, "10", "-3", "^A^V", "-3", 0, "-3", true, nullptr},
        // Copy and cut put the selection on the clipboard; undo takes the cut back.
        {Filter::Whole, "123", "x", "^A^C", "123", 0, "123", true, "123"},
        {Filter::Real, "2.5", "x", "^A^X", "", 0, "0", true, "2.5"},
        {Filter::Whole, "123", "x", "^A^X^Z", "123", 0, "123", true, "123"},
        // A paste that is not a number of the kind is refused whole, at once.
        {Filter::Whole, "1", "abc", "^A^V", "1", 1, "1", true, nullptr},
        {Filter::Real, "1", "2 m", "^A^V", "1", 1, "1", true, nullptr},
        {Filter::Whole, "1", "-3", "^A^V", "1", 1, "1", true, nullptr},
        // A point in a whole-number box stays, so that 2.5 is refused when
        // the box is left, not read as 25; so is a pasted one.
        {Filter::Whole, "1", nullptr, "^A2.5", "2.5", 0, "1", false, nullptr},
        {Filter::Signed, "10", nullptr, "^A2.5", "2.5", 0, "10", false, nullptr},
        {Filter::Whole, "1", "2,5", "^A^V", "1", 1, "1", true, nullptr},
        // A real-number box refuses what is not a number instead of making it 0;
        // an empty box is still 0.
        {Filter::Real, "1", nullptr, "^A1.5.2", "1.5.2", 0, "1", false, nullptr},
        {Filter::Real, "7", nullptr, "^A-", "-", 0, "7", false, nullptr},
        {Filter::Real, "7", nullptr, "^A<", "", 0, "0", true, nullptr},
        // A typed key the filter does not take stays too, and the value is
        // refused whole: never another number made of the keys taken.
        {Filter::Whole, "7", nullptr, "^A1a2", "1a2", 0, "7", false, nullptr},
        {Filter::Whole, "7", nullptr, "^A-5", "-5", 0, "7", false, nullptr},
        // A whole number with an exponent is the number every file reader takes.
        {Filter::Whole, "7", nullptr, "^A1e3", "1e3", 0, "1000", true, nullptr},
        {Filter::Whole, "7", nullptr, "^A5-3", "5-3", 0, "7", false, nullptr},
        {Filter::Real, "7", nullptr, "^A1d3", "1d3", 0, "7", false, nullptr},
        {Filter::Real, "7", nullptr, "^A1 5", "1 5", 0, "7", false, nullptr},
        {Filter::Real, "", nullptr, "1e-5", "1e-5", 0, "1E-5", true, nullptr},
        // Blanks around and a plus sign are read as the box reads them, with no message.
        {Filter::Real, "7", nullptr, "^A 7.5 ", " 7.5 ", 0, " 7.5 ", true, nullptr},
        {Filter::Real, "7", nullptr, "^A+15", "+15", 0, "+15", true, nullptr},
        {Filter::Real, "7", nullptr, "^A1E+03", "1E+03", 0, "1E+03", true, nullptr},
        // A whole number taken with its plus sign is shown as the number it is.
        {Filter::Whole, "7", nullptr, "^A+15", "+15", 0, "15", true, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.start) + " | " + r.keys);
        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        auto* box = new ui::NumberBox(KindOf(r.filter));
        auto* other = new ui::NumberBox(ui::BoxKind::Text);
        lay->addWidget(box);
        lay->addWidget(other);
        box->setAccessibleName(QStringLiteral("Count"));
        SetFilter(*box, r.filter);
        box->setText(QString::fromLatin1(r.start));
        QSignalSpy refused(box, &ui::NumberBox::Refused);
        w.show();
        QApplication::setActiveWindow(&w);
        box->setFocus();
        QCoreApplication::processEvents();  // the selection the focus makes
        box->end(false);
        if (r.clipboard != nullptr) {
            QGuiApplication::clipboard()->setText(QString::fromLatin1(r.clipboard));
        }
        Play(box, QString::fromLatin1(r.keys));
        EXPECT_EQ(box->text().toStdString(), r.typed);
        EXPECT_EQ(refused.count(), r.refusedKeys);
        EXPECT_EQ(box->Commit(), r.accepted);
        EXPECT_EQ(box->text().toStdString(), r.committed);
        EXPECT_EQ(refused.count(), r.refusedKeys + (r.accepted ? 0 : 1));
        if (r.copied != nullptr) {
            EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), r.copied);
        }
    }
}

// The message names the box and what it takes.
TEST(NumberBoxKeys, TheRefusalNamesTheBoxAndItsKind)
{
    ui::EnsureApplication();
    for (const auto& [filter, message] : {std::pair{Filter::Whole, "\"Count\" must be a whole number"},
                                          std::pair{Filter::Real, "\"Count\" must be a number"}}) {
        ui::NumberBox box(KindOf(filter));
        box.setAccessibleName(QStringLiteral("Count"));
        SetFilter(box, filter);
        QSignalSpy refused(&box, &ui::NumberBox::Refused);
        box.PasteText(QStringLiteral("abc"));
        ASSERT_EQ(refused.count(), 1);
        EXPECT_EQ(refused.at(0).at(0).toString().toStdString(), message);
    }
}

// A button clicked while the box holds a refused value does not act: the
// press that takes the focus refuses the value, the click that ends it does
// nothing, and the box has the focus again.
TEST(NumberBoxKeys, AButtonDoesNotActOnARefusedValue)
{
    ui::EnsureApplication();
    ui::KitDialog dlg;
    auto* lay = new QVBoxLayout(&dlg);
    auto* box = new ui::NumberBox(ui::BoxKind::Whole);
    auto* go = new QPushButton(QStringLiteral("Go"));
    lay->addWidget(box);
    lay->addWidget(go);
    SetFilter(*box, Filter::Whole);
    box->setText(QStringLiteral("10"));
    int acted = 0;
    dlg.Connect(go, [&] { ++acted; });
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("2.5"));
    QTest::mouseClick(go, Qt::LeftButton);
    EXPECT_EQ(acted, 0);
    EXPECT_EQ(box->text(), QStringLiteral("10"));
    QTest::qWait(10);
    EXPECT_TRUE(box->hasFocus());
    // The refused text stays on show, and no click acts on the earlier
    // value until it is mended.
    EXPECT_EQ(box->ShownText(), QStringLiteral("2.5"));
    QTest::mouseClick(go, Qt::LeftButton);
    EXPECT_EQ(acted, 0);
    QTest::keyClicks(box, QStringLiteral("10"));
    QTest::mouseClick(go, Qt::LeftButton);
    EXPECT_EQ(acted, 1);
    // A button that takes no focus commits the box first, with the same rule.
    go->setFocusPolicy(Qt::NoFocus);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("3.5"));
    go->click();
    EXPECT_EQ(acted, 1);
    QTest::keyClicks(box, QStringLiteral("3"));
    go->click();
    EXPECT_EQ(acted, 2);
    EXPECT_EQ(box->text(), QStringLiteral("3"));
}

}  // namespace
