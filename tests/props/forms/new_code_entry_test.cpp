// Every property table dialog, offscreen: a new code is stored only from what
// the user typed, never as the empty entry (or the copy of the last one) that
// the window shows for it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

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
};

std::string NothingTyped(int code)
{
    return "Nothing was typed for the new code " + std::to_string(code) +
           ": type its values first; nothing was stored";
}

TEST(NewCodeEntry, AnUntouchedNewCodeIsRefusedAndATypedOneStored)
{
    const Table tables[] = {
        {"materials", [](shell::Session& s) { return std::make_unique<propsforms::FrmMATPROP>(s, nullptr); },
         [](model::ModelStore& st) -> std::int16_t& { return st.MatCount; }, "txtPROP(0)", "2E11"},
        {"geometric", [](shell::Session& s) { return std::make_unique<propsforms::FrmGEOMPROP>(s, nullptr); },
         [](model::ModelStore& st) -> std::int16_t& { return st.GeomCount; }, "txtPROP(0)", "0.01"},
        {"couple", [](shell::Session& s) { return std::make_unique<propsforms::FrmSPRGPROP>(s, nullptr); },
         [](model::ModelStore& st) -> std::int16_t& { return st.CouplePropCount; }, "txtPROP(0)", "1E6"},
        {"integer constants",
         [](shell::Session& s) { return std::make_unique<propsforms::FrmCONSTPROP>(s, nullptr); },
         [](model::ModelStore& st) -> std::int16_t& { return st.IntConstCount; }, "txtCODE(3)", "42"},
        {"real constants",
         [](shell::Session& s) { return std::make_unique<propsforms::FrmGenCurve>(s, nullptr, false); },
         [](model::ModelStore& st) -> std::int16_t& { return st.RealConstCount; }, "txtRealIn(3)", "0.5",
         "txtIntIn(0)", "Command2(0)"},
    };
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
