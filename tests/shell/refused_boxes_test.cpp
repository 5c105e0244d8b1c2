// Number boxes that refuse what was typed, in the dialogs where users met
// them, offscreen: the box keeps the typed text, marked, with the cause as its
// tip; the dialog's main button does not act, however often it is pressed,
// and says why at the button; the dialog reads the earlier value meanwhile;
// a value the box takes is stored once typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/draw/graphics.h"
#include "app/run/forms/output_dialogs.h"
#include "app/session/load_session.h"
#include "app/views/forms/frm_selrange.h"
#include "app/views/forms/plot_settings_forms.h"
#include "app/views/plot_settings.h"
#include "app/views/select_by.h"
#include "gfx/recorder.h"
#include "tests/shell/shell_fixture.h"
#include "ui/field_kit.h"
#include "ui/painter_canvas.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;

class RefusedBoxes : public ShellFixture {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        ShellFixture::SetUp();
        Start();
        store.ModelPath = (user / "frame").string();
        store.MaxNamedSets = 20;
        store.NodeCount = 12;
        WriteProgram("Ferrix", "#!/bin/sh\nexit 0\n");
        session->services.ViewCommand = [this](std::int16_t code) {
            redraws.push_back(code);
            if (redraw) {
                redraw();
            }
        };
    }

    // Types text over the box's text as a user does, the dialog active.
    static void TypeInto(QWidget* dialog, ui::NumberBox* box, const char* text)
    {
        QApplication::setActiveWindow(dialog);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(text));
    }

    loads::LoadSession loadSession;
    loads::LoadContext ctx{store, loadSession, prompter};
    gfx::Recorder canvas{{640, 480}, 96};
    draw::SurfaceHost host{&canvas};
    std::unique_ptr<draw::Graphics> g;
    std::vector<std::int16_t> redraws;
    std::function<void()> redraw;  // what the plot's redraw changes, if anything
};

// A dialog of the table: made fresh for each row, its box by caption, its
// main button, and what the dialog did (empty while it did nothing).
struct BoxDialog {
    std::unique_ptr<QWidget> window;
    std::function<ui::NumberBox*(const char*)> box;
    QPushButton* button = nullptr;
    std::function<std::string()> acted;
};

TEST_F(RefusedBoxes, ARefusedBoxKeepsItsTextAndStopsTheMainButtonAValueTakenIsStored)
{
    g = std::make_unique<draw::Graphics>(*session, &host);
    const auto output = [this] {
        session->DialogMode = 8;
        fs::remove(user / "OUT.CNT");
        auto d = std::make_unique<runforms::FrmFERRIXF>(*session, ctx, nullptr);
        d->txtRESULTS->setText(QStringLiteral("2"));
        auto* raw = d.get();
        return BoxDialog{
            std::move(d),
            [raw](const char* caption) {
                const std::string c = caption;
                return c == "Forces" ? raw->AFORCELOC : c == "Stresses" ? raw->ASTRESLOC : raw->ASTRESLIM;
            },
            raw->EXE[0],
            [this, raw]() -> std::string {
                if (!fs::exists(user / "OUT.CNT")) {
                    return {};
                }
                const run::OutSettings o = raw->Settings();
                return o.forceLocs + " " + o.stressLocs + " " + o.stressLimit;
            }};
    };
    const auto lines = [this] {
        // The settings of a first start, whatever the row before stored.
        session->plot.PlotScaleFactors[0] = 1;
        session->plot.DiagramPoints = 0;
        auto d = std::make_unique<viewforms::FrmSCALE>(*session, *g, nullptr);
        auto* raw = d.get();
        redraws.clear();
        return BoxDialog{std::move(d),
                         [raw](const char* caption) {
                             return std::string(caption) == "Number of Points" ? raw->Scale(6)
                                                                               : raw->Scale(0);
                         },
                         raw->findChild<QPushButton*>(QStringLiteral("Command1(1)")),
                         [this]() -> std::string {
                             if (redraws.empty()) {
                                 return {};
                             }
                             return views::ScaleLeaveText(session->plot.PlotScaleFactors[0]) + " " +
                                    std::to_string(session->plot.DiagramPoints + 1);
                         }};
    };
    auto answer = std::make_shared<viewforms::RangeAnswer>();
    const auto range = [this, answer] {
        auto d = std::make_unique<viewforms::FrmSelRange>(viewforms::RangeRequest{3, 1, 200, 9}, prompter,
                                                          nullptr);
        auto* raw = d.get();
        *answer = {};
        QObject::connect(raw, &QDialog::accepted, raw, [raw, answer] { *answer = raw->Answer(); });
        return BoxDialog{std::move(d), [raw](const char*) { return raw->Box(1); }, raw->OkButton(),
                         [answer]() -> std::string {
                             return answer->Ok
                                        ? std::to_string(answer->First) + " " + std::to_string(answer->Last)
                                        : std::string();
                         }};
    };

    struct Row {
        const char* dialog;
        std::function<BoxDialog()> open;
        const char* box;
        const char* typed;
        const char* stored;  // what the dialog did with the value; nullptr: refused
        const char* cause;   // the refusal names the box and why
        const char* mended;  // a value the box takes, typed over the refused one
    };
    const Row rows[] = {
        {"Results Output Options", output, "Stresses", "2.5", nullptr,
         "\"Stresses No of Locations on Span\" must be a whole number", "5"},
        {"Results Output Options", output, "Forces", "7.5", nullptr,
         "\"Forces No of Locations on Span\" must be a whole number", "5"},
        {"Results Output Options", output, "Limit", "1.5.2", nullptr,
         "\"Stress Ratio Limit\" must be a number", "0.5"},
        {"Results Output Options", output, "Stresses", "4", "3 4 0.4", nullptr, "5"},
        {"Results Output Options", output, "Forces", "7", "7 3 0.4", nullptr, "5"},
        {"Results Output Options", output, "Limit", "0.65", "3 3 0.65", nullptr, "0.5"},
        {"Line Plot Settings", lines, "Number of Points", "2.5", nullptr,
         "Number of Points must be a whole number from 3 to 100", "5"},
        {"Line Plot Settings", lines, "Displacements", "1.5.2", nullptr, "\"Displacements\" must be a number",
         "5"},
        {"Line Plot Settings", lines, "Number of Points", "7", "1 7", nullptr, "5"},
        {"Line Plot Settings", lines, "Displacements", "2.5", "2.5 11", nullptr, "5"},
        {"Select By", range, "Last", "104.5", nullptr, "\"Last\" must be a whole number", "15"},
        {"Select By", range, "Last", "104", "1 104", nullptr, "15"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.dialog) + " | " + r.box + " | " + r.typed);
        BoxDialog d = r.open();
        d.window->show();
        ui::NumberBox* box = d.box(r.box);
        const QString earlier = box->text();
        QString told;
        QObject::connect(box, &ui::NumberBox::Refused, d.window.get(),
                         [&told](const QString& m) { told = m; });
        TypeInto(d.window.get(), box, r.typed);
        if (r.stored != nullptr) {
            QTest::mouseClick(d.button, Qt::LeftButton);
            EXPECT_EQ(d.acted(), r.stored);
            EXPECT_TRUE(box->HeldRefusal().isEmpty());
            continue;
        }
        // However often the main button is pressed, it does not act on the
        // earlier value; each press says why at the button.
        for (int press = 0; press < 2; ++press) {
            told.clear();
            QTest::mouseClick(d.button, Qt::LeftButton);
            EXPECT_EQ(d.acted(), "") << press;
            EXPECT_TRUE(d.window->isVisible());
            EXPECT_EQ(box->ShownText(), QString::fromLatin1(r.typed)) << press;
            EXPECT_EQ(box->HeldRefusal(), QString::fromLatin1(r.cause)) << press;
            EXPECT_EQ(box->toolTip(), QString::fromLatin1(r.cause));
            const QString message =
                QString::fromLatin1(r.cause) + ": \"" + QString::fromLatin1(r.typed) + '"';
            // The refusal as the box is left tells the cause; a later press
            // tells it with the text again.
            EXPECT_EQ(told, press == 0 ? QString::fromLatin1(r.cause) : message) << press;
            EXPECT_TRUE(QToolTip::isVisible()) << press;
            EXPECT_EQ(QToolTip::text(), message) << press;
            // Meanwhile the dialog reads the value the box last took.
            EXPECT_EQ(box->text(), earlier);
            EXPECT_TRUE(box->hasFocus());
        }
        // A value the box takes, typed over the refused text: the mark and
        // the tip go, and the button acts.
        TypeInto(d.window.get(), box, r.mended);
        EXPECT_TRUE(box->HeldRefusal().isEmpty());
        EXPECT_TRUE(box->toolTip().isEmpty());
        QTest::mouseClick(d.button, Qt::LeftButton);
        EXPECT_NE(d.acted(), "");
    }
    // A fraction where a label stands is refused by the dialog's own reader
    // as well, never taken as the label below or above.
    EXPECT_FALSE(views::ReadRangeBox("104.5", views::RangeBox::Last).Value);
    EXPECT_EQ(views::ReadRangeBox("104", views::RangeBox::Last).Value, 104);
}

// A Cancel goes on past a box holding a refused text, and so does closing the
// window: nothing typed is taken.
TEST_F(RefusedBoxes, CancelGoesOnPastARefusedBox)
{
    viewforms::FrmSelRange d(viewforms::RangeRequest{3, 1, 200, 9}, prompter, nullptr);
    d.show();
    TypeInto(&d, d.Box(1), "104.5");
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    ASSERT_TRUE(d.isVisible());
    auto* cancel = d.findChild<QPushButton*>();
    for (QPushButton* b : d.findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("&Cancel")) {
            cancel = b;
        }
    }
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.Answer().Ok);
}

// Line Plot Settings with Geom and Auto-Scale ticked: the values the switches
// set in place of those typed are named at OK, and the boxes show them.
TEST_F(RefusedBoxes, ValuesASwitchOverridesAreNamedAtOk)
{
    g = std::make_unique<draw::Graphics>(*session, &host);
    // The redraw fits the scales to the view, as Auto-Scale does.
    redraw = [this] { session->plot.PlotScaleFactors = {1, 1, 1, 1, 1, 1}; };
    viewforms::FrmSCALE d(*session, *g, nullptr);
    d.show();
    d.Check(0)->setChecked(true);
    d.Geom()->click();
    TypeInto(&d, d.Scale(0), "2.5");
    TypeInto(&d, d.Scale(6), "11");
    const std::size_t before = prompter.Messages().size();
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Command1(1)")), Qt::LeftButton);
    ASSERT_EQ(prompter.Messages().size(), before + 1);
    EXPECT_EQ(prompter.Messages().back(),
              "Not used as typed: Displacements 2.5 is 1, Number of Points 11 is 3 "
              "(set by Auto-Scale and Geom)");
    EXPECT_EQ(d.Scale(0)->text(), "1");
    EXPECT_EQ(d.Scale(6)->text(), "3");
    // The plot draws with what the message and the boxes say.
    EXPECT_EQ(session->plot.DiagramPoints + 1, 3);
    EXPECT_FLOAT_EQ(session->plot.PlotScaleFactors[0], 1);
    // Nothing overridden, nothing said.
    redraw = nullptr;
    d.Geom()->click();
    TypeInto(&d, d.Scale(4), "7");
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Command1(1)")), Qt::LeftButton);
    EXPECT_EQ(prompter.Messages().size(), before + 1);
    EXPECT_FLOAT_EQ(session->plot.PlotScaleFactors[4], 7);
}

}  // namespace
}  // namespace shelltest
