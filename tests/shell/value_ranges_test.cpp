// Values out of their range in the property, member design and result plot
// settings dialogs: typed into the real widgets offscreen, refused by Enter,
// Select or OK(Refresh) with a message naming the field and its range, and
// nothing stored; the values an engineer means (zeros that say "not given"
// among them) are stored as before.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <limits>
#include <string>
#include <vector>

#include "app/props/forms/frm_geomprop.h"
#include "app/props/forms/frm_matprop.h"
#include "app/results/design_session.h"
#include "app/results/forms/design_dialogs.h"
#include "app/views/forms/plot_settings_forms.h"
#include "common/value_range.h"
#include "tests/draw/draw_fixture.h"
#include "ui/painter_canvas.h"

namespace {

struct Row {
    const char* dialog;
    const char* field;    // the box, as the dialog names it
    const char* value;    // typed
    const char* refusal;  // the message; empty: stored
};

// Baseline values that every dialog takes; each row types one box over them.
const Row kRows[] = {
    // Material Properties, "Enter/Add to Table".
    {"Material", "txtPROP(0)", "-2E11", "Elast Mod (E) must be 0 or more"},
    {"Material", "txtPROP(1)", "0.7", "PoissRatio must be above -1 and below 0.5"},
    {"Material", "txtPROP(1)", "0.5", "PoissRatio must be above -1 and below 0.5"},
    {"Material", "txtPROP(1)", "-1", "PoissRatio must be above -1 and below 0.5"},
    {"Material", "txtPROP(4)", "-7850", "Density must be 0 or more"},
    {"Material", "txtPROP(5)", "-1", "Yield Stress must be 0 or more"},
    {"Material", "txtPROP(2)", "-5E10", "RigidMod(G) must be 0 or more"},
    {"Material", "txtPROP(15)", "-4E8", "Ult Stress must be 0 or more"},
    {"Material", "txtPROP(1)", "0.3", ""},
    {"Material", "txtPROP(1)", "-0.2", ""},
    {"Material", "txtPROP(4)", "0", ""},  // no self-weight
    {"Material", "txtPROP(5)", "0", ""},  // no yield stress given
    // Geometric Properties, "Enter/Add to Table".
    {"Geometric", "txtPROP(0)", "-0.01", "Area (t) must be 0 or more"},
    {"Geometric", "txtPROP(2)", "-1E-05", "Iy must be 0 or more"},
    {"Geometric", "txtPROP(4)", "-0.002", "Shear Area Y Direct must be 0 or more"},
    {"Geometric", "txtPROP(0)", "0.01", ""},
    {"Geometric", "txtPROP(2)", "0", ""},  // a plate has no second moments
    {"Geometric", "txtPROP(4)", "0", ""},  // shear deformation left out
    // Member Design Parameters, "Enter" and "Select": Lz, Kz, Ly, Ky, Llb.
    {"Member Enter", "Lz", "-5", "Lz must be 0 (keeps the element's value) or from 0.001 to 99999"},
    {"Member Enter", "Kz", "-1", "Kz must be 0 (keeps the element's value) or from 0.001 to 99"},
    {"Member Enter", "Llb", "1E30", "Llb must be 0 (keeps the element's value) or from 0.001 to 99999"},
    {"Member Enter", "Ly", "0.0004", "Ly must be 0 (keeps the element's value) or from 0.001 to 99999"},
    {"Member Select", "Lz", "-5", "Lz must be 0 (keeps the element's value) or from 0.001 to 99999"},
    {"Member Enter", "Lz", "0", ""},
    {"Member Enter", "Lz", "23456", ""},
    {"Member Enter", "Ky", "0.7", ""},
    {"Member Select", "Lz", "3", ""},
    // Contour Settings, "OK(Refresh)"; the baseline limits are -5 to 20.
    {"Contour", "Upper Limit", "-10", "Upper Limit must be -5 or more (the Lower Limit)"},
    {"Contour", "Lower Limit", "30", "Upper Limit must be 30 or more (the Lower Limit)"},
    {"Contour", "No of Contours", "0", "No of Contours must be a whole number from 1 to 10"},
    {"Contour", "No of Contours", "-3", "No of Contours must be a whole number from 1 to 10"},
    // Beyond the bands there are pens for: said, not cut back to 11 or 10.
    // The dialog opens with filled contours (the store's default), which
    // take ten bands at most; without them 11 is taken (PlotSettings tests).
    {"Contour", "No of Contours", "12", "No of Contours must be a whole number from 1 to 10"},
    {"Contour", "No of Contours", "20", "No of Contours must be a whole number from 1 to 10"},
    {"Contour", "No of Contours", "2.5", "No of Contours must be a whole number from 1 to 10"},
    {"Contour", "Upper Limit", "-5", ""},  // a uniform result's range
    {"Contour", "No of Contours", "11", "No of Contours must be a whole number from 1 to 10"},
    {"Contour", "No of Contours", "10", ""},
    // The refusal names the limit as typed, not as a rounded display.
    {"Contour", "Lower Limit", "1234567.8", "Upper Limit must be 1234568 or more (the Lower Limit)"},
    // Line Plot Settings ("Line Diagram Settings"), "OK(Refresh)".
    {"Line", "Moments", "0", "Moments must be a number other than 0"},
    {"Line", "Displacements", "0", "Displacements must be a number other than 0"},
    {"Line", "Number of Points", "0", "Number of Points must be a whole number from 3 to 100"},
    // A whole-number box takes no minus sign: just above the range instead.
    {"Line", "Number of Points", "101", "Number of Points must be a whole number from 3 to 100"},
    {"Line", "Number of Points", "100000", "Number of Points must be a whole number from 3 to 100"},
    // The two ends alone would draw a span's moment as a flat line.
    {"Line", "Number of Points", "1", "Number of Points must be a whole number from 3 to 100"},
    {"Line", "Number of Points", "2", "Number of Points must be a whole number from 3 to 100"},
    {"Line", "Moments", "-2", ""},
    {"Line", "Number of Points", "3", ""},
    {"Line", "Number of Points", "100", ""},
};

class ValueRanges : public drawtest::DrawFixture {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        session.TaskMode = shell::kTaskModelDefinition;
        Node(1, 0, 0, 0);
        Node(2, 3, 0, 0);
        Element(1, 1, 2);
        session.services.ViewCommand = [this](std::int16_t) { ++redraws; };
    }

    static void Type(ui::NumberBox* box, const char* text)
    {
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        box->del();
        QTest::keyClicks(box, QString::fromLatin1(text));
        box->Commit();
    }
    static ui::NumberBox* Named(QWidget& w, const char* name)
    {
        return w.findChild<ui::NumberBox*>(QString::fromLatin1(name));
    }
    static void Press(QWidget& w, const char* name)
    {
        auto* b = w.findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    // Types the row into its dialog and presses its button; true when the
    // values reached the store or the settings.
    bool Run(const Row& r)
    {
        const std::string d = r.dialog;
        if (d == "Material") {
            store.MatCount = 0;
            store.MatE[1] = 0;
            session.DialogResult = 1;
            propsforms::FrmMATPROP dlg(session, nullptr);
            const char* base[][2] = {{"txtPROP(0)", "2.05E11"},
                                     {"txtPROP(1)", "0.3"},
                                     {"txtPROP(4)", "7850"},
                                     {"txtPROP(5)", "2.5E8"}};
            for (const auto& [box, text] : base) {
                Type(Named(dlg, box), text);
            }
            Type(Named(dlg, r.field), r.value);
            Press(dlg, "Command2");
            return store.MatCount == 1 && store.MatE[1] != 0;
        }
        if (d == "Geometric") {
            store.GeomCount = 0;
            store.GeomArea[1] = 0;
            session.DialogResult = 1;
            propsforms::FrmGEOMPROP dlg(session, nullptr);
            const char* base[][2] = {{"txtPROP(0)", "0.02"}, {"txtPROP(1)", "1E-4"}, {"txtPROP(2)", "2E-5"}};
            for (const auto& [box, text] : base) {
                Type(Named(dlg, box), text);
            }
            Type(Named(dlg, r.field), r.value);
            Press(dlg, "Command2");
            return store.GeomCount == 1 && store.GeomArea[1] != 0;
        }
        if (d == "Member Enter" || d == "Member Select") {
            store.AllocDesignArrays();
            session.MemberDesignDirty = 0;
            session.GenTask = 0;
            session.DialogResult = 0;
            resultsforms::FrmDesignParams dlg(session, resultsforms::DesignKind::Member, nullptr);
            dlg.show();
            const std::vector<std::string> fields = {"Lz", "Kz", "Ly", "Ky", "Llb"};
            const char* base[] = {"3", "1", "3", "1", "2.5"};
            for (std::size_t i = 0; i < 5; ++i) {
                Type(dlg.txtNODCORD[i], fields[i] == r.field ? r.value : base[i]);
            }
            if (d == "Member Select") {
                QTest::mouseClick(dlg.Command3, Qt::LeftButton);
                return session.GenTask == results::kTaskStoreMemberDesign;
            }
            dlg.txtNODE->setText(QStringLiteral("1"));
            QTest::mouseClick(dlg.Command2, Qt::LeftButton);
            return store.MemberDesignFlag[1] == 1 && session.MemberDesignDirty == 1;
        }
        if (d == "Contour") {
            session.plot.LegendMin = -5;
            session.plot.LegendMax = 20;
            session.colours.ContourCount = 9;
            int refreshed = 0;
            viewforms::FrmContour dlg(
                session, g, [&](std::int16_t) { ++refreshed; }, nullptr);
            const char* boxes[] = {"Upper Limit", "Lower Limit", "No of Contours"};
            for (int i = 0; i < 3; ++i) {
                if (std::string(boxes[i]) == r.field) {
                    Type(dlg.Box(i), r.value);
                }
            }
            const int before = redraws;
            Press(dlg, "Command1(1)");
            const bool applied = refreshed == 1 && redraws == before + 1;
            const bool unchanged = session.plot.LegendMin == -5 && session.plot.LegendMax == 20 &&
                                   session.colours.ContourCount == 9;
            EXPECT_NE(applied, unchanged) << r.field << " " << r.value;
            return applied;
        }
        // Line
        session.plot.PlotScaleFactors = {1, 1, 1, 1, 1, 1};
        session.plot.DiagramPoints = 4;
        viewforms::FrmSCALE dlg(session, g, nullptr);
        const char* boxes[] = {"Displacements", "Axial Force", "Torsion",         "Shear Force",
                               "Moments",       "Stress",      "Number of Points"};
        for (int i = 0; i < 7; ++i) {
            if (std::string(boxes[i]) == r.field) {
                Type(dlg.Scale(i), r.value);
            }
        }
        const int before = redraws;
        Press(dlg, "Command1(1)");
        const bool unchanged = session.plot.DiagramPoints == 4 && session.plot.PlotScaleFactors[4] == 1 &&
                               session.plot.PlotScaleFactors[0] == 1;
        const bool applied = redraws == before + 1;
        EXPECT_NE(applied, unchanged) << r.field << " " << r.value;
        return applied;
    }

    int redraws = 0;
};

TEST_F(ValueRanges, EachOutOfRangeValueIsRefusedAndNothingIsStored)
{
    for (const Row& r : kRows) {
        const std::size_t told = prompter.Messages().size();
        const bool stored = Run(r);
        const std::vector<std::string> all = prompter.Messages();
        const std::vector<std::string> messages(all.begin() + std::ptrdiff_t(told), all.end());
        const std::string what = std::string(r.dialog) + " " + r.field + " " + r.value;
        if (*r.refusal != 0) {
            EXPECT_EQ(messages, std::vector<std::string>{r.refusal}) << what;
            EXPECT_FALSE(stored) << what;
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{}) << what;
            EXPECT_TRUE(stored) << what;
        }
    }
}

// The settings dialogs keep what they show at OK(Refresh) only: a switch
// clicked while a box is out of range writes nothing, and OK says why and
// keeps nothing; put right, OK keeps it all without a word.
TEST_F(ValueRanges, AnOutOfRangeBoxIsToldAtOkAndNothingIsKept)
{
    session.plot.LegendMin = -5;
    session.plot.LegendMax = 20;
    session.colours.ContourCount = 9;
    session.plot.DiagramPoints = 4;
    viewforms::FrmContour contour(
        session, g, [](std::int16_t) {}, nullptr);
    viewforms::FrmSCALE line(session, g, nullptr);
    struct Case {
        ui::NumberBox* box;
        const char* value;
        QAbstractButton* clicked;
        const char* refusal;
    };
    const Case cases[] = {
        {contour.Box(2), "0", contour.Check(2), "No of Contours must be a whole number from 1 to 11"},
        {contour.Box(0), "-10", contour.Surface(1), "Upper Limit must be -5 or more (the Lower Limit)"},
        {line.Scale(6), "0", line.Check(5), "Number of Points must be a whole number from 3 to 100"},
        {line.Scale(4), "0", line.Axis(2), "Moments must be a number other than 0"},
        {line.Scale(1), "0", line.Check(3), "Axial Force must be a number other than 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        QWidget* dialog = c.box->window();
        auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("Command1(1)"));
        ASSERT_NE(ok, nullptr);
        Type(c.box, c.value);
        const std::size_t told = prompter.Messages().size();
        c.clicked->click();
        EXPECT_EQ(prompter.Messages().size(), told);
        ok->click();
        ASSERT_EQ(prompter.Messages().size(), told + 1);
        EXPECT_EQ(prompter.Messages().back(), c.refusal);
        EXPECT_EQ(session.colours.ContourCount, 9);
        EXPECT_EQ(session.plot.LegendMax, 20);
        EXPECT_EQ(session.plot.DiagramPoints, 4);
        // Put right, OK keeps it without a word.
        Type(c.box, c.box == contour.Box(0) ? "20" : c.box == contour.Box(2) ? "9" : "5");
        ok->click();
        EXPECT_EQ(prompter.Messages().size(), told + 1);
    }
}

// What a box shows once left, and what the dialog stores from it, is what
// was typed: a decimal comma is a decimal point, and no digit is rounded
// away by the box's display pattern.
TEST_F(ValueRanges, ALeftBoxShowsAndStoresWhatWasTyped)
{
    store.AllocDesignArrays();
    struct Typed {
        const char* dialog;
        int box;  // the value box, left to right
        const char *typed, *shown;
        float stored;
    };
    const Typed rows[] = {
        {"Member", 3, "1,5", "1.5", 1.5f},              // Ky
        {"Member", 0, "23456.7", "23456.7", 23456.7f},  // Lz in millimetres
        {"Joint", 2, "1,5E-2", "0.015", 0.015f},        // Wall N2
        {"Joint", 1, "0,5", "0.5", 0.5f},               // OD N1
        {"Joint", 0, "0.0125", "0.0125", 0.0125f},      // Wall N1
        {"Contour", 0, "0.0625", "0.0625", 0.0625f},    // Upper Limit
        {"Contour", 0, "1234567.8", "1234567.75", 1234567.8f},
    };
    for (const Typed& r : rows) {
        const std::string what = std::string(r.dialog) + " " + r.typed;
        const std::string d = r.dialog;
        if (d == "Contour") {
            session.plot.LegendMin = -5;
            session.plot.LegendMax = 20;
            session.colours.ContourCount = 9;
            viewforms::FrmContour dlg(
                session, g, [](std::int16_t) {}, nullptr);
            Type(dlg.Box(r.box), r.typed);
            EXPECT_EQ(dlg.Box(r.box)->text().toStdString(), r.shown) << what;
            Press(dlg, "Command1(1)");
            EXPECT_EQ(session.plot.LegendMax, r.stored) << what;
            continue;
        }
        const bool member = d == "Member";
        resultsforms::FrmDesignParams dlg(
            session, member ? resultsforms::DesignKind::Member : resultsforms::DesignKind::Joint, nullptr);
        dlg.show();
        for (std::size_t i = 0; i < dlg.txtNODCORD.size(); ++i) {
            Type(dlg.txtNODCORD[i], int(i) == r.box ? r.typed : "1");
        }
        EXPECT_EQ(dlg.txtNODCORD[std::size_t(r.box)]->text().toStdString(), r.shown) << what;
        dlg.txtNODE->setText(QStringLiteral("1"));
        QTest::mouseClick(dlg.Command2, Qt::LeftButton);
        EXPECT_EQ(dlg.txtNODCORD[std::size_t(r.box)]->text().toStdString(), r.shown) << what;
        if (member) {
            const float v[] = {store.MemEffLx[1], store.MemKx[1], store.MemEffLy[1], store.MemKy[1],
                               store.MemLlb[1]};
            EXPECT_EQ(v[r.box], r.stored) << what;
        } else {
            const int slot[] = {1, 3, 2, 4};
            EXPECT_EQ(store.JointCanData(slot[r.box], 1), r.stored) << what;
        }
    }
}

TEST_F(ValueRanges, AnArmedMemberOperationIsDisarmedByAValueOutOfRange)
{
    store.AllocDesignArrays();
    resultsforms::FrmDesignParams dlg(session, resultsforms::DesignKind::Member, nullptr);
    dlg.show();
    Type(dlg.txtNODCORD[0], "3");
    QTest::mouseClick(dlg.Command3, Qt::LeftButton);
    ASSERT_EQ(session.GenTask, results::kTaskStoreMemberDesign);
    EXPECT_FLOAT_EQ(session.ArmedReals[1], 3);
    // Leaving a box with a length out of range: a pick now stores nothing, the
    // values handed over stay those last accepted, and the status line says why.
    Type(dlg.txtNODCORD[0], "-5");
    EXPECT_EQ(session.GenTask, 0);
    EXPECT_FLOAT_EQ(session.ArmedReals[1], 3);
    EXPECT_EQ(session.StatusPrompt, "Lz must be 0 (keeps the element's value) or from 0.001 to 99999");
}

TEST(ValueRangeWords, RangesAndTheirRefusals)
{
    using namespace common;
    struct Case {
        double v;
        ValueRange r;
        const char* refusal;
    };
    const Case cases[] = {
        {-1, AtLeast(0), "F must be 0 or more"},
        {0, AtLeast(0), ""},
        {0, Above(0), "F must be above 0"},
        {0.5, Inside(-1, 0.5), "F must be above -1 and below 0.5"},
        {0.4999, Inside(-1, 0.5), ""},
        {101, Between(1, 100), "F must be from 1 to 100"},
        {0, OrZero(Between(0.001, 10), "not given"), ""},
        {0.0005, OrZero(Between(0.001, 10), "not given"), "F must be 0 (not given) or from 0.001 to 10"},
        {0, NotZero(), "F must be a number other than 0"},
        {-3, NotZero(), ""},
        {std::numeric_limits<double>::infinity(), AtLeast(0), "F must be 0 or more"},
        {std::numeric_limits<double>::quiet_NaN(), NotZero(), "F must be a number other than 0"},
        // A field's single-precision value at a bound the message names lies
        // on that bound, not beside it.
        {double(0.3f), Between(0, 0.3), ""},
        {double(0.3f), Inside(0.3, 1), "F must be above 0.3 and below 1"},
        {double(0.001f), OrZero(Between(0.001, 10), "not given"), ""},
        {double(1.1f), AtLeast(1.1), ""},
        {double(0.30000004f), Between(0, 0.3), "F must be from 0 to 0.3"},
        {1E39, AtLeast(0), "F must be 0 or more"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RangeRefusal("F", c.v, c.r), c.refusal) << c.v;
    }
}

}  // namespace
