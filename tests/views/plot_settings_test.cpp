// The result plot settings dialogs: the scale rules of "Line Plot Settings"
// and the contour rules of "Contour Settings", set through the real widgets
// offscreen and read back from the plot settings.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/model/language/numeric_fields.h"
#include "app/session/controls.h"
#include "app/views/forms/plot_settings_forms.h"
#include "app/views/plot_settings.h"
#include "tests/draw/draw_fixture.h"
#include "ui/painter_canvas.h"

namespace {

using viewforms::FrmContour;
using viewforms::FrmSCALE;

class PlotSettings : public drawtest::DrawFixture {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        session.services.ViewCommand = [this](std::int16_t code) { commands.push_back(code); };
        store.NodeCount = 12;
    }
    // Typing replaces the whole text, through the key filter; then the box is left.
    static void Type(ui::NumberBox* b, const char* text)
    {
        b->selectAll();
        b->del();
        QTest::keyClicks(b, QString::fromLatin1(text));
        b->Commit();
    }
    static std::string Text(const ui::NumberBox* b) { return b->Bytes(); }
    // A picture of the dialog when pictures are asked for.
    static void Grab(QWidget& w, const char* name)
    {
        if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
            w.adjustSize();
            w.grab().save(QString::fromLocal8Bit(out) + QLatin1Char('/') + QString::fromLatin1(name));
        }
    }
    results::ResultPlotState& plot() { return session.plot; }

    std::vector<std::int16_t> commands;
};

TEST(PlotSettingsTexts, Patterns)
{
    // Scale factors keep their significant digits, however small or large.
    EXPECT_EQ(views::ScaleLeaveText(25000), "25000");
    EXPECT_EQ(views::ScaleLeaveText(12.5f), "12.5");
    EXPECT_EQ(views::ScaleLeaveText(0.0001f), "0.0001");
    EXPECT_EQ(views::ScaleLeaveText(1.5E-05f), "1.5E-05");
    for (const float f : {1234567.8f, 0.123456789f, 2.0594E11f}) {
        EXPECT_EQ(model::ParseRealText(views::ScaleLeaveText(f)), f) << views::ScaleLeaveText(f);
        EXPECT_EQ(model::ParseRealText(views::ScaleLoadText(f)), f) << views::ScaleLoadText(f);
    }
    EXPECT_EQ(views::ScaleLoadText(0.00037f), "0.00037");
    EXPECT_EQ(views::ContourLeaveText(0.005f), "5.00E-03");
    EXPECT_EQ(views::ContourLeaveText(250), "250.00");
    EXPECT_EQ(views::ContourLeaveText(10), "10.00");
}

TEST_F(PlotSettings, ScaleDialogWritesTheDrawnScales)
{
    plot().PlotScales = {2, 10, 20, 30, 40, 50};
    FrmSCALE d(session, g, nullptr);
    Grab(d, "line_plot_settings.png");
    EXPECT_EQ(Text(d.Scale(0)), "1");
    // No case opened: the points the range scan would choose.
    EXPECT_EQ(Text(d.Scale(6)), "11");

    // Factors times the base scales; "Shear = Axial" and "Torsion = Mom't".
    Type(d.Scale(1), "3");
    EXPECT_EQ(Text(d.Scale(1)), "3");
    d.Check(4)->click();
    d.Check(6)->click();
    d.SetDef();
    EXPECT_FLOAT_EQ(plot().AxialForceScale, 30);
    EXPECT_FLOAT_EQ(plot().ShearForceScale, 30);
    EXPECT_FLOAT_EQ(plot().TorsionScale, 40);
    EXPECT_FLOAT_EQ(g.results.DeflectionScale, 2);

    // True scale: the box is the scale itself, base 0 ignored; cleared, the
    // box shows 1.00 and the drawn scale stays.
    d.Check(2)->click();
    Type(d.Scale(0), "7");
    d.SetDef();
    EXPECT_FLOAT_EQ(g.results.DeflectionScale, 7);
    EXPECT_EQ(plot().TrueScaleDeflections, 1);
    d.Check(2)->click();
    EXPECT_EQ(Text(d.Scale(0)), "1.00");
    d.SetDef();
    EXPECT_FLOAT_EQ(g.results.DeflectionScale, 7);
    EXPECT_EQ(plot().TrueScaleDeflections, 0);

    // Points: 5 gives 4, 3 gives 2; fewer than 3 (the two ends alone draw
    // no shape between them) and 2.5 are refused and write nothing; an empty
    // or non-numeric box keeps the value in use and shows it again.
    struct Row {
        const char* typed;
        std::int16_t points;
        const char* shown;
        bool refused;
    };
    for (const Row& r : {Row{"3", 2, "3", false}, Row{"1", 2, "1", true}, Row{"2", 2, "2", true},
                         Row{"0", 2, "0", true}, Row{"5", 4, "5", false}, Row{"2.5", 4, "2.5", true},
                         Row{"", 4, "5", false}, Row{"-", 4, "5", false}}) {
        d.Scale(6)->setText(QString::fromLatin1(r.typed));
        EXPECT_EQ(d.SetDef().empty(), !r.refused) << r.typed;
        EXPECT_EQ(plot().DiagramPoints, r.points) << r.typed;
        EXPECT_EQ(Text(d.Scale(6)), r.shown) << r.typed;
    }
    // The box counts whole points: "2.5" typed is refused as the box is left;
    // it stays on show to be mended, and the settings read the value kept.
    Type(d.Scale(6), "2.5");
    EXPECT_EQ(Text(d.Scale(6)), "5");
    EXPECT_EQ(d.Scale(6)->ShownText(), "2.5");
    d.SetDef();
    EXPECT_EQ(plot().DiagramPoints, 4);
    Type(d.Scale(3), "-");
    EXPECT_EQ(Text(d.Scale(3)), "1");
    EXPECT_FLOAT_EQ(plot().PlotScaleFactors[3], 1);
    // A small factor is taken as typed, and shown again when the dialog reopens.
    Type(d.Scale(4), "0.00002");
    EXPECT_EQ(Text(d.Scale(4)), "2E-05");
    d.SetDef();
    EXPECT_FLOAT_EQ(plot().PlotScaleFactors[4], 2E-05f);
    EXPECT_FLOAT_EQ(plot().MomentScale, 2E-05f * 40);
    EXPECT_EQ(views::LoadLineSettings(session, g.results).scale[4], "2E-05");

    // A relative node above NodeCount: the message and "0".
    Type(d.Node(), "13");
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Label Out of Range"});
    EXPECT_EQ(Text(d.Node()), "0");
    Type(d.Node(), "12");
    d.Axis(2)->click();
    d.SetDef();
    EXPECT_EQ(session.DeflRefNode, 12);
    EXPECT_EQ(plot().DiagramAxis, 2);

    // "OK(Refresh)" waits while a box holds a refused text; once they are
    // mended it applies and redraws.
    d.findChild<QPushButton*>(QStringLiteral("Command1(1)"))->click();
    EXPECT_EQ(commands, std::vector<std::int16_t>{});
    Type(d.Scale(6), "5");
    Type(d.Scale(3), "1");
    d.findChild<QPushButton*>(QStringLiteral("Command1(1)"))->click();
    EXPECT_EQ(commands, std::vector<std::int16_t>{0});
}

TEST_F(PlotSettings, GeomSetsTheFewestPointsAndCloseDiscardsWhatWasTyped)
{
    {
        FrmSCALE d(session, g, nullptr);
        d.Geom()->click();
        EXPECT_EQ(Text(d.Scale(6)), "3");
        EXPECT_EQ(Text(d.Scale(0)), "1");
        d.findChild<QPushButton*>(QStringLiteral("Command1(1)"))->click();
        EXPECT_EQ(g.results.PlotOnDeformedGeom, 1);
        EXPECT_EQ(session.DeformedGeomActive, 1);
        // Boxes left and switches clicked, then Close: nothing of them is kept.
        Type(d.Scale(7), "5");
        Type(d.Scale(4), "7");
        d.Check(4)->click();
        d.findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
    }
    EXPECT_EQ(store.view.ETableNumber, 2);
    EXPECT_FLOAT_EQ(plot().PlotScaleFactors[4], 1);
    // True scale cleared, then Close: the displacement base and factor stay.
    plot().TrueScaleDeflections = 1;
    plot().PlotScales[0] = 2;
    plot().PlotScaleFactors[0] = 3;
    g.results.DeflectionScale = 7;
    {
        FrmSCALE d(session, g, nullptr);
        d.Check(2)->click();
        EXPECT_EQ(Text(d.Scale(0)), "1.00");
        d.findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
    }
    EXPECT_FLOAT_EQ(plot().PlotScales[0], 2);
    EXPECT_FLOAT_EQ(plot().PlotScaleFactors[0], 3);
    EXPECT_EQ(plot().TrueScaleDeflections, 1);
    plot().TrueScaleDeflections = 0;
    FrmSCALE again(session, g, nullptr);
    EXPECT_EQ(Text(again.Scale(6)), "3");
    EXPECT_TRUE(again.Geom()->isChecked());
    EXPECT_FALSE(again.Check(4)->isChecked());
}

TEST_F(PlotSettings, ContourCountsAndExclusiveKinds)
{
    session.colours.ContourCount = 9;
    FrmContour d(session, g, nullptr, nullptr);
    Grab(d, "contour_settings.png");
    EXPECT_EQ(Text(d.Box(2)), "9");
    struct Row {
        const char* typed;
        bool filled, offset;
        std::int16_t count;
    };
    // A count outside 1 to 11 (1 to 10 with filled contours) is refused and
    // keeps the count in use; offset limits take at least three.
    for (const Row& r : {Row{"0", false, false, 9}, Row{"-3", false, false, 9}, Row{"12", false, false, 9},
                         Row{"11", false, false, 11}, Row{"11", true, false, 11}, Row{"10", true, false, 10},
                         Row{"2", false, true, 3}, Row{"", false, false, 3}}) {
        d.Check(2)->setChecked(r.filled);
        d.Check(6)->setChecked(r.offset);
        d.Box(2)->setText(QString::fromLatin1(r.typed));
        const bool refused = *r.typed == '0' || *r.typed == '-' || std::string(r.typed) == "12" ||
                             (r.filled && std::string(r.typed) == "11");
        EXPECT_EQ(d.SetDef().empty(), !refused) << r.typed;
        EXPECT_EQ(session.colours.ContourCount, r.count) << r.typed;
    }

    // Shell force contours: a click on deflection contours leaves it
    // unchecked, and engineer's units go off with any click.
    d.Check(7)->click();
    EXPECT_TRUE(d.Check(7)->isChecked());
    EXPECT_FALSE(d.Check(5)->isChecked());
    d.Check(1)->click();
    EXPECT_FALSE(d.Check(1)->isChecked());
    d.Check(5)->click();
    EXPECT_FALSE(d.Check(5)->isChecked());
    EXPECT_EQ(d.SetDef(), "");
    EXPECT_EQ(plot().ContourKind, 2);

    // Filled contours enable "On Deformed Geometry"; unfilled, it is
    // disabled at once and cleared at the next SetDef.
    d.Check(2)->click();
    EXPECT_TRUE(d.Check(4)->isEnabled());
    d.Check(4)->click();
    EXPECT_EQ(d.SetDef(), "");
    EXPECT_EQ(session.ContourOnDeformed, 1);
    EXPECT_EQ(store.view.SolidFill, 0);
    d.Check(2)->click();
    EXPECT_FALSE(d.Check(4)->isEnabled());
    EXPECT_EQ(d.SetDef(), "");
    EXPECT_EQ(session.ContourOnDeformed, 0);

    // Beam stress contours mirror the menu switch.
    session.controls.Declare(shell::kStressContourSwitch, "Stress Contour Plot Switch");
    d.BeamStress()->click();
    EXPECT_EQ(g.results.BeamStressContours, 1);
    EXPECT_TRUE(session.controls.Checked(shell::kStressContourSwitch));
}

TEST_F(PlotSettings, ContourLimitsAndRescale)
{
    std::vector<std::int16_t> refreshed;
    plot().LegendMax = 0.005f;
    plot().LegendMin = -250;
    FrmContour d(
        session, g, [&](std::int16_t r) { refreshed.push_back(r); }, nullptr);
    EXPECT_EQ(Text(d.Box(0)), "5.00E-03");
    EXPECT_EQ(Text(d.Box(1)), "-250.00");
    Type(d.Box(0), "0.005");
    EXPECT_EQ(Text(d.Box(0)), "5.00E-03");
    Type(d.Box(1), "-");
    EXPECT_EQ(Text(d.Box(1)), "-250.00");
    EXPECT_FLOAT_EQ(plot().LegendMin, -250);
    EXPECT_EQ(d.RescaleFlag(), 0);
    // The refused "-" stays on show, and OK(Refresh) waits until it is mended.
    EXPECT_EQ(d.Box(1)->ShownText(), "-");
    d.findChild<QPushButton*>(QStringLiteral("Command1(1)"))->click();
    EXPECT_EQ(commands, std::vector<std::int16_t>{});
    Type(d.Box(1), "-250");

    // Another surface with automatic scaling rescans at OK(Refresh).
    d.Surface(1)->click();
    d.findChild<QPushButton*>(QStringLiteral("Command1(1)"))->click();
    EXPECT_EQ(plot().ShellSurface, 1);
    EXPECT_EQ(refreshed, std::vector<std::int16_t>{1});
    EXPECT_EQ(commands, std::vector<std::int16_t>{0});
    // Without it the typed limits stay.
    d.Check(0)->click();
    d.Surface(2)->click();
    d.findChild<QPushButton*>(QStringLiteral("Command1(1)"))->click();
    EXPECT_EQ(refreshed, (std::vector<std::int16_t>{1, 0}));

    // UpdateScale shows the range the plot set; "Reset Beam Limits" the
    // range scanned.
    plot().LegendMax = 12345;
    d.UpdateScale();
    EXPECT_EQ(Text(d.Box(0)), "12345");
    g.results.ContourMax = 3, g.results.ContourMin = -3;
    d.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    EXPECT_EQ(Text(d.Box(0)), "3.00");
    EXPECT_EQ(Text(d.Box(1)), "-3.00");
}

TEST_F(PlotSettings, EntityLabelBoxesFollowTheTaskAndTheLoadSwitches)
{
    session.TaskMode = shell::kTaskModelDefinition;
    {
        viewforms::FrmEntLab d(session, nullptr);
        int shown = 0;
        for (int i = 0; i < 7; ++i) {
            shown += d.Box(i)->isVisibleTo(&d) ? 1 : 0;
        }
        EXPECT_EQ(shown, 6);
        EXPECT_EQ(d.Box(0)->text().toStdString(), "Group Number");
        Grab(d, "entity_labels_model.png");
        EXPECT_FALSE(d.LoadSwitches()->isVisibleTo(&d));
        d.Box(2)->click();
        EXPECT_EQ(store.view.EntityLabelFlags[2], 1);
    }
    session.TaskMode = shell::kTaskLoadDefinition;
    views::ViewRecord& v = View();
    struct Row {
        std::int16_t nodal, dist, point, thermal;
        const char* title;
    };
    for (const Row& r : {Row{0, 0, 0, 1, "Temp/Pressure"}, Row{1, 0, 1, 0, "Load Magnitudes"},
                         Row{0, -1, 0, 0, "Elem Dist Loads"}}) {
        v.NodalLoadDisplay = r.nodal, v.DistLoadDisplay = r.dist, v.PointLoadDisplay = r.point;
        v.ThermalLoadDisplay = r.thermal;
        viewforms::FrmEntLab d(session, nullptr);
        EXPECT_EQ(d.Box(0)->text().toStdString(), "X Loads (Temp)");
        EXPECT_EQ(d.Box(1)->text().toStdString(), "Y Loads (Pressure)");
        EXPECT_TRUE(d.Box(6)->isVisibleTo(&d));
        EXPECT_TRUE(d.LoadSwitches()->isVisibleTo(&d));
        EXPECT_EQ(store.EntityLabelTitle, r.title);
        Grab(d, "entity_labels_load.png");
        // The boxes keep the flags as they were left.
        EXPECT_TRUE(d.Box(2)->isChecked());
    }
}

}  // namespace

namespace {

// A limit typed is kept by "OK(Refresh)" alone, with every digit, and the
// reopened dialog shows it as it is in use; a limit left and then Close, or
// an OK refused for another box, changes no setting.
TEST_F(PlotSettings, ContourLimitsAreKeptByOkAloneWithTheirDigits)
{
    plot().LegendMax = 20, plot().LegendMin = -5;
    {
        FrmContour d(session, g, nullptr, nullptr);
        Type(d.Box(0), "0.0625");
        EXPECT_EQ(Text(d.Box(0)), "0.0625");
        d.findChild<QPushButton*>(QStringLiteral("Command1(1)"))->click();
        EXPECT_FLOAT_EQ(plot().LegendMax, 0.0625f);
    }
    {
        FrmContour d(session, g, nullptr, nullptr);
        EXPECT_EQ(Text(d.Box(0)), "0.0625");
        // A lower limit equal to the upper one is taken.
        Type(d.Box(1), "0.0625");
        d.findChild<QPushButton*>(QStringLiteral("Command1(1)"))->click();
        EXPECT_EQ(prompter.Messages(), std::vector<std::string>{});
        EXPECT_FLOAT_EQ(plot().LegendMin, 0.0625f);
    }
    plot().LegendMax = 20, plot().LegendMin = -5;
    session.colours.ContourCount = 9;
    const std::int16_t filled = store.view.ContourFilled;
    struct Case {
        const char* what;
        int box;
        const char* typed;
        const char* button;  // Close, or OK refused by the count
    };
    for (const Case& k : {Case{"left, then Close", 0, "7", "Command1(0)"},
                          Case{"left, then a refused OK", 1, "3", "Command1(1)"}}) {
        SCOPED_TRACE(k.what);
        FrmContour d(session, g, nullptr, nullptr);
        Type(d.Box(k.box), k.typed);
        d.Check(2)->click();
        d.Box(2)->setText(QStringLiteral("12"));
        d.findChild<QPushButton*>(QString::fromLatin1(k.button))->click();
        EXPECT_FLOAT_EQ(plot().LegendMax, 20);
        EXPECT_FLOAT_EQ(plot().LegendMin, -5);
        EXPECT_EQ(session.colours.ContourCount, 9);
        EXPECT_EQ(store.view.ContourFilled, filled);
    }
}

// Every box of both dialogs carries its caption, so a refusal names it: a
// fraction typed into "Number of Points" is refused saying its range.
TEST_F(PlotSettings, RefusalsNameTheirBox)
{
    FrmSCALE line(session, g, nullptr);
    line.show();
    std::vector<QString> refusals;
    const char* lineNames[] = {"Displacements", "Axial Force", "Torsion",          "Shear Force",
                               "Moments",       "Stress",      "Number of Points", "ETable X"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(line.Scale(i)->accessibleName(), QString::fromLatin1(lineNames[i]));
    }
    EXPECT_FALSE(line.Node()->accessibleName().isEmpty());
    QObject::connect(line.Scale(6), &ui::NumberBox::Refused,
                     [&](const QString& m) { refusals.push_back(m); });
    Type(line.Scale(6), "2.5");
    EXPECT_EQ(Text(line.Scale(6)), "11");
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0], QStringLiteral("Number of Points must be a whole number from 3 to 100"));

    FrmContour contour(session, g, nullptr, nullptr);
    contour.show();
    const char* contourNames[] = {"Upper Limit", "Lower Limit", "No of Contours"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(contour.Box(i)->accessibleName(), QString::fromLatin1(contourNames[i]));
    }
    refusals.clear();
    QObject::connect(contour.Box(0), &ui::NumberBox::Refused,
                     [&](const QString& m) { refusals.push_back(m); });
    Type(contour.Box(0), "1.5.2");
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0], QStringLiteral("\"Upper Limit\" must be a number"));
}

// What a dialog shows, control by control: the texts of its boxes and the
// states of its switches and options, by control name.
std::map<std::string, std::string> Shown(const QWidget& d)
{
    std::map<std::string, std::string> out;
    for (const ui::NumberBox* b : d.findChildren<ui::NumberBox*>()) {
        // A number is compared as a number: "7.00" left in a box is the 7 shown on reopening.
        bool number = false;
        const double v = b->text().toDouble(&number);
        out[b->objectName().toStdString()] = number ? std::to_string(v) : b->Bytes();
    }
    for (const QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
        if (b->isCheckable()) {
            out[b->objectName().toStdString()] = b->isChecked() ? "on" : "off";
        }
    }
    return out;
}

// The switches both dialogs show of one setting: the engineer's units and
// the deformed geometry of contour plots.
std::map<std::string, std::string> OwnOnly(const QWidget& d, std::map<std::string, std::string> shown)
{
    for (const QCheckBox* c : d.findChildren<QCheckBox*>()) {
        const QString caption = c->text();
        if (caption.contains(QStringLiteral("Engineer")) || caption.contains(QStringLiteral("Deformed")) ||
            caption.contains(QStringLiteral("Disp Geom"))) {
            shown.erase(c->objectName().toStdString());
        }
    }
    return shown;
}

// Each settings dialog keeps its own switches and boxes: every one of them
// set, OK(Refresh), the dialog reopened shows them as set (the scale links
// "Shear = Axial" and "Torsion = Mom't" and the fixed contour limits
// included), and the other dialog shows its own settings as before.
TEST_F(PlotSettings, EachDialogShowsItsOwnSettingsInUseAndNoOther)
{
    plot().PlotScales = {2, 10, 20, 30, 40, 50};
    plot().LegendMax = 20, plot().LegendMin = -5;
    const auto makeScale = [this] { return std::make_unique<FrmSCALE>(session, g, nullptr); };
    const auto makeContour = [this] { return std::make_unique<FrmContour>(session, g, nullptr, nullptr); };
    struct Row {
        const char* dialog;
        std::function<std::unique_ptr<QWidget>()> make, other;
        std::vector<std::pair<const char*, const char*>> typed;  // box name, text
    };
    const Row rows[] = {
        {"Contour Settings",
         makeContour,
         makeScale,
         {{"txtSCALE(0)", "0.0625"}, {"txtSCALE(1)", "-0.03125"}, {"txtSCALE(2)", "7"}}},
        {"Line Plot Settings",
         makeScale,
         makeContour,
         {{"txtSCALE(1)", "0.5"},
          {"txtSCALE(2)", "3"},
          {"txtSCALE(3)", "4"},
          {"txtSCALE(4)", "0.0625"},
          {"txtSCALE(5)", "6"},
          {"txtSCALE(6)", "7"},
          {"txtSCALE(7)", "3"},
          {"txtRelN", "2"}}},
        // Back to the first: the second left it as it was set.
        {"Contour Settings again", makeContour, makeScale, {{"txtSCALE(2)", "5"}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dialog);
        std::map<std::string, std::string> otherBefore;
        {
            const std::unique_ptr<QWidget> o = r.other();
            otherBefore = OwnOnly(*o, Shown(*o));
        }
        std::map<std::string, std::string> set;
        {
            const std::unique_ptr<QWidget> d = r.make();
            for (const auto& [name, text] : r.typed) {
                auto* box = d->findChild<ui::NumberBox*>(QString::fromLatin1(name));
                ASSERT_NE(box, nullptr) << name;
                Type(box, text);
            }
            // Every switch turned over, and the last option chosen.
            for (QCheckBox* c : d->findChildren<QCheckBox*>()) {
                // Not the switches that rewrite the boxes, nor the unity
                // ratio plot, which loads a result file.
                if (c->isEnabled() && !c->text().contains(QStringLiteral("Geom")) &&
                    !c->text().contains(QStringLiteral("True scale")) &&
                    !c->text().contains(QStringLiteral("Unity"))) {
                    c->click();
                }
            }
            const QList<QRadioButton*> options = d->findChildren<QRadioButton*>();
            if (!options.isEmpty()) {
                options.back()->click();
            }
            set = Shown(*d);
            d->findChild<QPushButton*>(QStringLiteral("Command1(1)"))->click();
            EXPECT_EQ(prompter.Messages(), std::vector<std::string>{});
        }
        {
            const std::unique_ptr<QWidget> d = r.make();
            EXPECT_EQ(Shown(*d), set) << "reopened";
        }
        const std::unique_ptr<QWidget> o = r.other();
        EXPECT_EQ(OwnOnly(*o, Shown(*o)), otherBefore) << "the other dialog";
    }
    // The scale links stay in use with the scales they follow.
    EXPECT_EQ(plot().ShearAsAxial, 1);
    EXPECT_EQ(plot().TorsionAsMoment, 1);
    EXPECT_FLOAT_EQ(plot().ShearForceScale, plot().AxialForceScale);
    EXPECT_FLOAT_EQ(plot().TorsionScale, plot().MomentScale);
}

}  // namespace
