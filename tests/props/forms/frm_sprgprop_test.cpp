// The couple constants and gap dialogs, offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>

#include "app/props/forms/frm_sprgprop.h"
#include "forms_fixture.h"
#include "tests/ui/layout_check.h"

namespace {

using namespace props_test;
using propsforms::FrmGAP;
using propsforms::FrmSPRGPROP;

QRadioButton* Option(QWidget* w, const char* name)
{
    return w->findChild<QRadioButton*>(QString::fromLatin1(name));
}

TEST(FrmSprgProp, ConstantsAreReformattedWhenLeft)
{
    SessionFixture f;
    f.s.DialogResult = 1;
    FrmSPRGPROP d(f.s, nullptr);
    EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});
    const std::pair<const char*, const char*> rows[] = {{"0.05", "5.000E-02"},
                                                        {"12.5", "12.5"},
                                                        {"-12.5", "-12.5"},
                                                        {"1000", "1.000E03"},
                                                        {"1-2", "1.000E03"}};
    for (auto [typed, shown] : rows) {
        TypeAndLeave(&d, "txtPROP(0)", typed);
        EXPECT_EQ(TextOf(&d, "txtPROP(0)"), shown) << typed;
    }
    // The refusal of "1-2" names the box by its caption.
    EXPECT_EQ(Box(&d, "txtPROP(0)")->RefusalMessage(), "\"K1(x)\" must be a number");
    // It stays on show to be mended; the dialog acts once it is.
    EXPECT_EQ(Box(&d, "txtPROP(0)")->ShownText(), "1-2");
    TypeAndLeave(&d, "txtPROP(0)", "1000");
    // "CType" beyond its range is refused by name; nothing is stored.
    TypeAndLeave(&d, "txtPROP(1)", "5");
    Type(Box(&d, "txtCODE(2)"), "99999");
    Press(&d, "Command2");
    EXPECT_EQ(f.store->StabStiff(2, 1), 0.0f);
    EXPECT_EQ(f.store->CouplePropCount, 0);
    ASSERT_EQ(f.prompter.Messages().size(), 1u);
    EXPECT_EQ(f.prompter.Messages()[0], "CType: enter a whole number from -32768 to 32767");
    Type(Box(&d, "txtCODE(2)"), "3");
    Press(&d, "Command2");
    EXPECT_EQ(f.store->StabStiff(2, 1), 5.0f);
    EXPECT_EQ(f.store->StabFlag[1], 3);
    EXPECT_EQ(f.store->CouplePropCount, 1);
}

// "Max No of Codes" takes its count as it is typed; a letter typed there is
// refused with the value when the box is left, and meanwhile neither shortens
// the table nor says the count is out of range.
TEST(FrmSprgProp, ALetterInTheCountWaitsForItsRefusal)
{
    SessionFixture f;
    f.store->CouplePropCount = 2;
    f.s.DialogResult = 1;
    FrmSPRGPROP d(f.s, nullptr);
    ASSERT_EQ(TextOf(&d, "txtCODE(1)"), "2");
    Type(Box(&d, "txtCODE(1)"), "1e");
    EXPECT_EQ(f.store->CouplePropCount, 1);  // the "1", taken at once
    EXPECT_TRUE(f.prompter.Messages().empty());
    EXPECT_FALSE(Box(&d, "txtCODE(1)")->Commit());
    EXPECT_EQ(TextOf(&d, "txtCODE(1)"), "2");
    EXPECT_EQ(f.store->CouplePropCount, 2);
    EXPECT_TRUE(f.prompter.Messages().empty());
}

TEST(FrmSprgProp, GapDialogDefaultsTypesAndCount)
{
    SessionFixture f;
    f.store->CouplePropCount = 1;
    f.s.DialogResult = 2;
    FrmSPRGPROP d(f.s, nullptr);
    struct Row {
        bool tension, conservative, closed;
        std::int16_t type;
        float k6;
    };
    const Row rows[] = {{false, true, false, 12, 0}, {false, false, true, 10, 1}, {true, true, false, 11, 0}};
    bool first = true;
    for (const Row& r : rows) {
        const auto answer = WhenModal<FrmGAP>([&, r](FrmGAP& g) {
            if (first) {
                EXPECT_EQ(TextOf(&g, "txtPROP(0)"), "1E7");
                EXPECT_TRUE(Option(&g, "optCompression")->isChecked());
                EXPECT_TRUE(g.findChild<QCheckBox*>("Check1")->isChecked());
                EXPECT_TRUE(Option(&g, "optOpen")->isChecked());
                EXPECT_EQ(layout_check::UnnamedControls(g), std::vector<std::string>{});

                first = false;
            }
            Option(&g, r.tension ? "optTension" : "optCompression")->setChecked(true);
            Option(&g, r.closed ? "optClosed" : "optOpen")->setChecked(true);
            g.findChild<QCheckBox*>("Check1")->setChecked(r.conservative);
            Press(&g, "Command2");
        });
        Press(&d, "Command3");
        EXPECT_EQ(f.store->StabFlag[2], r.type);
        EXPECT_EQ(f.store->StabStiff(6, 2), r.k6);
        EXPECT_EQ(f.store->StabStiff(1, 2), 1E7f);
        EXPECT_EQ(f.store->CouplePropCount, 1);  // not raised by the gap dialog
        EXPECT_EQ(TextOf(&d, "txtPROP(0)"), "1.000E07");
    }
    // Cancel stores nothing.
    const auto answer2 = WhenModal<FrmGAP>([](FrmGAP& g) {
        TypeAndLeave(&g, "txtPROP(1)", "0.5");
        Press(&g, "Command1");
    });
    Press(&d, "Command3");
    EXPECT_EQ(f.store->StabStiff(5, 2), 0.0f);
}

}  // namespace
