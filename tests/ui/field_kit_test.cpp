#include "ui/field_kit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <vector>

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
    ui::NumberBox box;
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
    auto* a = new ui::NumberBox;
    auto* b = new ui::NumberBox;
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
    auto* box = new ui::NumberBox;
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
    ui::NumberBox box;
    int changes = 0;
    QObject::connect(&box, &ui::NumberBox::Changed, [&] {
        ++changes;
        box.SetProgramText("rewritten");  // a handler that writes back
    });
    box.SetProgramText("5");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.text(), QString("rewritten"));
}

TEST_F(FieldKitTest, UpDownStepsWithinLimitsAndFollowsItsBuddy)
{
    ui::NumberBox box;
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
