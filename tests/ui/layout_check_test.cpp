// The layout check that the window tests use: a window laid out by its
// layouts passes, and each kind of fault it is there to catch is named.
#include "tests/ui/layout_check.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QVBoxLayout>

#include <functional>

#include "ui/painter_canvas.h"

namespace {

class LayoutCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui::EnsureApplication(); }
};

// A small dialog: a frame holding a caption, a box and an option, and a button.
struct Dialog {
    QDialog d;
    QGroupBox* frame = new QGroupBox(QStringLiteral("By Label Range"), &d);
    QLabel* caption = new QLabel(QStringLiteral("First         Last"), frame);
    QLineEdit* box = new QLineEdit(QStringLiteral("1250"), frame);
    QRadioButton* option = new QRadioButton(QStringLiteral("Display"), frame);
    QPushButton* ok = new QPushButton(QStringLiteral("&Cancel"), &d);

    Dialog()
    {
        box->setObjectName(QStringLiteral("txtRANGE(0)"));
        auto* grid = new QGridLayout(frame);
        grid->addWidget(caption, 0, 0);
        grid->addWidget(box, 1, 0);
        grid->addWidget(option, 2, 0);
        auto* layout = new QVBoxLayout(&d);
        layout->addWidget(frame);
        layout->addWidget(ok);
    }
    void Show()
    {
        d.show();
        QApplication::processEvents();
    }
};

TEST_F(LayoutCheck, ALaidOutWindowPassesAndEachFaultIsNamed)
{
    struct Case {
        const char* what;
        std::function<void(Dialog&)> spoil;
        std::string fault;  // the start of the one fault expected; "" none
    };
    const Case cases[] = {
        {"laid out by its layouts", [](Dialog&) {}, ""},
        {"a box squashed to a few pixels", [](Dialog& t) { t.box->setFixedHeight(4); }, "txtRANGE(0): "},
        {"a box too narrow for its number", [](Dialog& t) { t.box->setFixedWidth(12); }, "txtRANGE(0): "},
        {"a caption cut short", [](Dialog& t) { t.caption->setFixedWidth(20); }, "QLabel \"First"},
        {"an option whose caption loses letters", [](Dialog& t) { t.option->setFixedWidth(30); },
         "QRadioButton \"Display\": caption"},
        {"a button cut off by the window",
         [](Dialog& t) {
             t.d.layout()->removeWidget(t.ok);
             t.ok->move(10, 2000);
         },
         "QPushButton \"&Cancel\": cut off by the window"},
        {"a frame title too long for the frame",
         [](Dialog& t) {
             t.frame->setTitle(QStringLiteral("By Label Range and Group and Property"));
             t.d.setFixedWidth(120);
         },
         "QGroupBox \"By Label Range and Group and Property\": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog t;
        c.spoil(t);
        t.Show();
        const std::vector<std::string> faults = layout_check::LayoutFaults(t.d);
        if (c.fault.empty()) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        ASSERT_FALSE(faults.empty());
        EXPECT_EQ(faults.front().rfind(c.fault, 0), 0u) << faults.front();
    }
}

TEST_F(LayoutCheck, ControlsOverEachOtherAreNamed)
{
    QDialog d;
    d.resize(200, 100);
    auto* a = new QLabel(QStringLiteral("Geom"), &d);
    auto* b = new QLineEdit(QStringLiteral("0"), &d);
    b->setObjectName(QStringLiteral("txtRANGE(4)"));
    a->setGeometry(10, 10, 60, 20);
    b->setGeometry(50, 12, 40, 22);
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(layout_check::LayoutFaults(d),
              std::vector<std::string>{"QLabel \"Geom\": overlaps txtRANGE(4)"});
    b->move(80, 12);
    EXPECT_TRUE(layout_check::LayoutFaults(d).empty());
}

TEST_F(LayoutCheck, EachHeadingStandsOverItsField)
{
    // One heading a column word, each kept over its box by the layout.
    EXPECT_EQ(ui::HeadingRow::Words(QStringLiteral("Elem     Local Rot        Geom   Offset Modify ")),
              (QStringList{QStringLiteral("Elem"), QStringLiteral("Local Rot"), QStringLiteral("Geom"),
                           QStringLiteral("Offset Modify")}));
    QDialog d;
    auto* a = new QLineEdit(QStringLiteral("1"), &d);
    auto* b = new QLineEdit(QStringLiteral("2"), &d);
    auto* c = new QLineEdit(QStringLiteral("3"), &d);
    a->setObjectName(QStringLiteral("txtNODE(0)"));
    auto* grid = new QGridLayout(&d);
    ui::HeadingRow* row =
        ui::HeadingsOver(&d, QStringLiteral("Elem                 Node1    Local Rot"), {a, b, c});
    grid->addWidget(row, 0, 0, 1, 3);
    grid->addWidget(a, 1, 0);
    grid->addWidget(b, 1, 1);
    grid->addWidget(c, 1, 2);
    d.show();
    QApplication::processEvents();
    EXPECT_TRUE(layout_check::LayoutFaults(d).empty()) << layout_check::LayoutFaults(d).front();
    // Each box at least as wide as its heading.
    EXPECT_GE(c->width(), c->fontMetrics().horizontalAdvance(QStringLiteral("Local Rot")));
    // Wider, the boxes move and the headings follow.
    d.resize(d.width() + 200, d.height());
    QApplication::processEvents();
    EXPECT_TRUE(layout_check::LayoutFaults(d).empty()) << layout_check::LayoutFaults(d).front();
    // A heading off its box is named.
    auto* elem = row->findChild<QLabel*>(QStringLiteral("Heading Elem"));
    ASSERT_NE(elem, nullptr);
    elem->move(row->width() - elem->width(), 0);
    const std::vector<std::string> faults = layout_check::LayoutFaults(d);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults.front().rfind("Heading Elem: heading centre at", 0), 0u) << faults.front();
}

}  // namespace
