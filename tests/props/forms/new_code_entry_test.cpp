// Every property table dialog, offscreen: a new code is stored only from what
// the user typed, never as the empty entry (or the copy of the last one) that
// the window shows for it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/props/forms/frm_constprop.h"
#include "app/props/forms/frm_geomprop.h"
#include "app/props/forms/frm_matprop.h"
#include "app/props/forms/frm_sprgprop.h"
#include "forms_fixture.h"

namespace {

using namespace props_test;

struct Table {
    const char* name;
    std::function<std::unique_ptr<QDialog>(shell::Session&)> open;
    std::function<std::int16_t&(model::ModelStore&)> count;
    const char* box;  // a value box of the entry
    const char* value;
    const char* codeBox = "txtCODE(0)";
    const char* enter = "Command2";  // "Enter/Add to Table"
    const char* countBox = "txtCODE(1)";
};

std::string NothingTyped(int code)
{
    return "Nothing was typed for the new code " + std::to_string(code) +
           ": type its values first; nothing was stored";
}

// Every property table window, with the box of its count.
std::vector<Table> Tables()
{
    return {
        {"materials", [](shell::Session& s) { return std::make_unique<propsforms::FrmMATPROP>(s, nullptr); },
         [](model::ModelStore& st) -> std::int16_t& { return st.MatCount; }, "txtPROP(0)", "2E11"},
        {"geometric", [](shell::Session& s) { return std::make_unique<propsforms::FrmGEOMPROP>(s, nullptr); },
         [](model::ModelStore& st) -> std::int16_t& { return st.GeomCount; }, "txtPROP(0)", "0.01",
         "txtCODE(0)", "Command2", "txtCODE(2)"},
        {"couple", [](shell::Session& s) { return std::make_unique<propsforms::FrmSPRGPROP>(s, nullptr); },
         [](model::ModelStore& st) -> std::int16_t& { return st.CouplePropCount; }, "txtPROP(0)", "1E6"},
        {"integer constants",
         [](shell::Session& s) { return std::make_unique<propsforms::FrmCONSTPROP>(s, nullptr); },
         [](model::ModelStore& st) -> std::int16_t& { return st.IntConstCount; }, "txtCODE(3)", "42"},
        {"real constants",
         [](shell::Session& s) { return std::make_unique<propsforms::FrmGenCurve>(s, nullptr, false); },
         [](model::ModelStore& st) -> std::int16_t& { return st.RealConstCount; }, "txtRealIn(3)", "0.5",
         "txtIntIn(0)", "Command2(0)", "txtIntIn(1)"},
    };
}

TEST(NewCodeEntry, AnUntouchedNewCodeIsRefusedAndATypedOneStored)
{
    const std::vector<Table> tables = Tables();
    // With the pipework extension on, the window ticks its switch and shows
    // the extension boxes as it opens: that is not typing either.
    for (const bool pipework : {false, true})
        for (const Table& t : tables) {
            SCOPED_TRACE(std::string(t.name) + (pipework ? ", pipework tables" : ""));
            SessionFixture f;
            if (pipework) {
                f.store->AllocPipeTables(0);
            }
            std::int16_t& count = t.count(*f.store);
            f.s.DialogResult = 1;
            std::unique_ptr<QDialog> d = t.open(f.s);
            const auto code = [&d, &t] { return TextOf(d.get(), t.codeBox); };

            // The next free code as the window shows it: nothing stored.
            Press(d.get(), t.enter);
            EXPECT_EQ(count, 0);
            EXPECT_EQ(f.prompter.Messages(), std::vector<std::string>{NothingTyped(1)});

            // A value typed: stored, and the next code proposed with the same
            // values, which are not typed for it.
            TypeAndLeave(d.get(), t.box, t.value);
            Press(d.get(), t.enter);
            EXPECT_EQ(count, 1);
            EXPECT_EQ(code(), "2");
            Press(d.get(), t.enter);
            EXPECT_EQ(count, 1);
            EXPECT_EQ(f.prompter.Messages(), (std::vector<std::string>{NothingTyped(1), NothingTyped(2)}));

            // "N" shows the next free code and keeps the boxes: still nothing typed.
            TypeAndLeave(d.get(), t.codeBox, "1");
            Press(d.get(), "cmdNext");
            EXPECT_EQ(code(), "2");
            Press(d.get(), t.enter);
            EXPECT_EQ(count, 1);
            ASSERT_EQ(f.prompter.Messages().size(), 3u);
            EXPECT_EQ(f.prompter.Messages()[2], NothingTyped(2));

            // A code in use is entered again as it stands.
            TypeAndLeave(d.get(), t.codeBox, "1");
            Press(d.get(), t.enter);
            EXPECT_EQ(count, 1);
            EXPECT_EQ(f.prompter.Messages().size(), 3u);
        }
}

}  // namespace

namespace {

// Geometric reopened on the next free code of a model that holds codes, shown,
// and its boxes visited one after another: Enter/Add still stores nothing.
TEST(NewCodeEntry, AWindowReopenedOnTheNextCodeAndVisitedStoresNothing)
{
    for (const bool pipework : {false, true}) {
        SCOPED_TRACE(pipework ? "pipework tables" : "no pipework tables");
        SessionFixture f;
        if (pipework) {
            f.store->AllocPipeTables(0);
        }
        f.s.DialogResult = 1;
        {
            auto d = std::make_unique<propsforms::FrmGEOMPROP>(f.s, nullptr);
            for (const char* v : {"0.01", "0.02", "0.03"}) {
                TypeAndLeave(d.get(), "txtPROP(0)", v);
                Press(d.get(), "Command2");
            }
        }
        ASSERT_EQ(f.store->GeomCount, 3);
        f.s.DialogResult = 4;
        auto d = std::make_unique<propsforms::FrmGEOMPROP>(f.s, nullptr);
        d->show();
        QApplication::setActiveWindow(d.get());
        for (QLineEdit* box : d->findChildren<QLineEdit*>()) {
            if (box->isVisible() && box->isEnabled()) {
                box->setFocus();
                QApplication::processEvents();
            }
        }
        Press(d.get(), "Command2");
        EXPECT_EQ(f.store->GeomCount, 3);
        EXPECT_EQ(f.prompter.Messages(), std::vector<std::string>{NothingTyped(4)});
    }
}

}  // namespace

namespace {

// The window of a table, codes 1 to 10 entered through it (code c with
// the value c).
std::unique_ptr<QDialog> OpenOnTenCodes(const Table& t, SessionFixture& f)
{
    f.s.DialogResult = 1;
    std::unique_ptr<QDialog> d = t.open(f.s);
    for (int c = 1; c <= 10; ++c) {
        TypeAndLeave(d.get(), t.box, std::to_string(c).c_str());
        Press(d.get(), t.enter);
    }
    EXPECT_EQ(t.count(*f.store), 10);
    return d;
}

// A code typed key by key whose first digit names a stored code ("1", then
// "11" the next free code): "1" shows code 1, and "11" gives back what the
// boxes held before, so that Enter stores what the user typed for code 11;
// where the boxes held a code's values as shown, Enter still finds nothing
// typed for the new code.
TEST(NewCodeEntry, ACodeTypedKeyByKeyGivesBackWhatWasTypedForTheNewCode)
{
    for (const Table& t : Tables()) {
        SCOPED_TRACE(t.name);
        SessionFixture f;
        std::int16_t& count = t.count(*f.store);
        std::unique_ptr<QDialog> d = OpenOnTenCodes(t, f);
        TypeAndLeave(d.get(), t.box, "77");
        const std::string typed = TextOf(d.get(), t.box);
        ui::NumberBox* code = Box(d.get(), t.codeBox);
        code->setFocus();
        code->selectAll();
        QTest::keyClicks(code, QStringLiteral("1"));
        EXPECT_NE(TextOf(d.get(), t.box), typed) << "code 1 not shown";
        QTest::keyClicks(code, QStringLiteral("1"));
        EXPECT_EQ(TextOf(d.get(), t.box), typed) << "code 11 holds nothing: what was typed comes back";
        Press(d.get(), t.enter);
        EXPECT_EQ(count, 11);
        EXPECT_EQ(f.prompter.Messages(), std::vector<std::string>{});

        // Code 11's values as stored and shown, then "1" and "12": nothing
        // the user typed is in the boxes.
        code->selectAll();
        QTest::keyClicks(code, QStringLiteral("12"));
        EXPECT_EQ(TextOf(d.get(), t.box), typed);
        Press(d.get(), t.enter);
        EXPECT_EQ(count, 11);
        EXPECT_EQ(f.prompter.Messages(), std::vector<std::string>{NothingTyped(12)});
        // Code 11 holds what was typed for it.
        code->selectAll();
        QTest::keyClicks(code, QStringLiteral("11"));
        EXPECT_EQ(TextOf(d.get(), t.box), typed);
    }
}

// The count box retyped as it stands, key by key ("10" over 10, through 1),
// changes nothing and leaves the model unmarked; a count that ends otherwise
// marks it.
TEST(NewCodeEntry, ACountRetypedAsItStandsLeavesTheModelUnmarked)
{
    for (const Table& t : Tables()) {
        SessionFixture f;
        std::unique_ptr<QDialog> d = OpenOnTenCodes(t, f);
        SCOPED_TRACE(t.name);
        std::int16_t& count = t.count(*f.store);
        f.store->ModelModified = 0;
        TypeAndLeave(d.get(), t.countBox, "10");
        EXPECT_EQ(count, 10);
        EXPECT_EQ(f.store->ModelModified, 0);
        TypeAndLeave(d.get(), t.countBox, "9");
        EXPECT_EQ(count, 9);
        EXPECT_EQ(f.store->ModelModified, 1);
    }
}

}  // namespace
