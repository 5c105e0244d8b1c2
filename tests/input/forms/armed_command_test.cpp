// A command armed by a menu (Nodes > Delete waiting for its pick) outlives
// every model tool window opened and closed meanwhile: each window ends only
// the command it armed itself. One table: arm, open the window, close it (its
// Close button, Escape, the title bar's close), then complete the pick.
#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/edit/dispatchers.h"
#include "app/input/forms/element_windows.h"
#include "app/input/forms/frm_align.h"
#include "app/input/forms/frm_align_nodes.h"
#include "app/input/forms/frm_copy.h"
#include "app/input/forms/frm_mesh.h"
#include "app/input/forms/frm_sprgin.h"
#include "app/input/forms/frm_trans.h"
#include "app/session/operations.h"
#include "tests/edit/edit_fixture.h"
#include "ui/painter_canvas.h"

namespace {

constexpr const char* kDeletePrompt = "Node Delete - Pick Node";

enum class Leave { CloseButton, Escape, CloseBox };

class ArmedCommand : public edittest::EditFixture {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        session.TaskMode = shell::kTaskModelDefinition;
        session.services.Operations["RunNodeTask"] = [this] { edit::RunNodeTask(ctx); };
        for (int n = 1; n <= 6; ++n) {
            Node(n, float(n), 0, 0);
        }
        ShowAll();
    }

    // Nodes > Delete as its menu arms it, with the pick method.
    void ArmDelete()
    {
        store.input.SelectMode = shell::kSelectPick;
        session.SelectEntity = 1;
        session.GenTask = 6;
        shell::ArmModelOperation(session, "RunNodeTask", "Node Delete");
    }

    // The pick of node n as the views hand it to the armed command.
    void PickNode(int n)
    {
        session.PickedLabel = std::int16_t(n);
        session.PickedNode = std::int16_t(n);
        session.RunOperation("RunNodeTask", "");
    }

    static void LeaveWindow(QWidget* w, Leave how)
    {
        switch (how) {
            case Leave::CloseButton:
                for (auto* b : w->findChildren<QAbstractButton*>()) {
                    const QString caption = b->text().remove(QLatin1Char('&'));
                    if (caption == QStringLiteral("Close") || caption == QStringLiteral("Cancel")) {
                        b->click();
                        return;
                    }
                }
                ADD_FAILURE() << "no Close button";
                return;
            case Leave::Escape:
                QTest::keyClick(w, Qt::Key_Escape);
                return;
            case Leave::CloseBox:
                w->close();
                return;
        }
    }

    // True when the view was drawn again whole since the recorder was
    // cleared (its background is filled first), not only the item changed.
    bool Redrawn() const { return !canvas.OfKind("fillrect").empty(); }
};

TEST_F(ArmedCommand, WindowsOpenedAndClosedLeaveADeleteArmed)
{
    using Make = std::function<QWidget*()>;
    struct Row {
        const char* window;
        Make make;
        Leave leave;
    };
    const std::vector<Row> rows = {
        {"Couple Input/Modify - Node to Node",
         [this] {
             session.DialogMode = 0;
             session.DialogResult = 1;
             return new inputforms::FrmSPRGIN(ctx, nullptr);
         },
         Leave::CloseButton},
        {"Couple Input/Modify, closed by its box", [this] { return new inputforms::FrmSPRGIN(ctx, nullptr); },
         Leave::CloseBox},
        {"Nodes > Align", [this] { return new inputforms::FrmAlign3(ctx, nullptr); }, Leave::CloseButton},
        {"Nodes > Move to Surface", [this] { return new inputforms::FrmAlign2(ctx, nullptr); },
         Leave::CloseButton},
        {"Nodes > Translate", [this] { return new inputforms::FrmTRANS(session, nullptr); },
         Leave::CloseButton},
        {"Nodes > Translate, Escape", [this] { return new inputforms::FrmTRANS(session, nullptr); },
         Leave::Escape},
        {"Nodes > Copy, Escape", [this] { return new inputforms::FrmCOPY(ctx, false, nullptr); },
         Leave::Escape},
        {"Nodes > Copy", [this] { return new inputforms::FrmCOPY(ctx, false, nullptr); }, Leave::CloseButton},
        {"Create/Move on plane, Escape", [this] { return new inputforms::FrmAlign(ctx, nullptr); },
         Leave::Escape},
        {"Create/Move on plane", [this] { return new inputforms::FrmAlign(ctx, nullptr); },
         Leave::CloseButton},
        {"Sub Mesh", [this] { return new inputforms::FrmMESH(ctx, 0, nullptr); }, Leave::CloseButton},
    };
    int node = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        ArmDelete();
        ASSERT_EQ(session.StatusPrompt, kDeletePrompt);
        QWidget* w = row.make();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        EXPECT_EQ(session.StatusPrompt, kDeletePrompt) << "opened";
        LeaveWindow(w, row.leave);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(session.GenTask, 6);
        EXPECT_EQ(session.PickState[0], shell::kPickNode);
        EXPECT_EQ(session.StatusPrompt, kDeletePrompt);
        // The pick still deletes.
        PickNode(node);
        EXPECT_EQ(store.NodeDefined[node], 0);
        if (++node > 6) {
            node = 1;
            for (int n = 1; n <= 6; ++n) {
                Node(n, float(n), 0, 0);
            }
        }
    }
}

// A window's own pick ends with the window, and the plane dialog's grid goes
// with it at once; a query from the tool bar, which holds no operation code,
// is no window's to end.
TEST_F(ArmedCommand, AWindowEndsItsOwnCommandOnly)
{
    {
        auto* d = new inputforms::FrmSPRGIN(ctx, nullptr);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->show();
        d->PickNodes();
        EXPECT_NE(session.PickState[0], 0);
        LeaveWindow(d, Leave::CloseButton);
        EXPECT_EQ(session.PickState[0], 0);
        EXPECT_EQ(session.StatusPrompt, "");
    }
    {
        auto* d = new inputforms::FrmAlign(ctx, nullptr);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->show();
        ctx.GridOn = 1;
        canvas.Clear();
        QTest::keyClick(d, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ctx.GridOn, 0);
        EXPECT_TRUE(Redrawn());
    }
    // The node query of the tool bar goes on after a window that armed a
    // pick of its own is closed.
    {
        auto* d = new inputforms::FrmSPRGIN(ctx, nullptr);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->show();
        d->PickNodes();
        shell::PickNodePrompt(session);
        LeaveWindow(d, Leave::CloseButton);
        EXPECT_EQ(session.PickState[0], shell::kPickNodeQuery);
        EXPECT_NE(session.StatusPrompt, "");
    }
}

// An element or a couple entered by typing ends only the dialog's own pick:
// the Delete armed before goes on and its pick still deletes.
TEST_F(ArmedCommand, EntriesTypedLeaveADeleteArmed)
{
    inputforms::ElementWindows elements(std::shared_ptr<edit::EditContext>(&ctx, [](edit::EditContext*) {}),
                                        nullptr);
    const auto type = [](QWidget* d, const char* box, const char* text) {
        auto* b = d->findChild<ui::NumberBox*>(QString::fromLatin1(box));
        ASSERT_NE(b, nullptr) << box;
        b->selectAll();
        QTest::keyClicks(b, QString::fromLatin1(text));
        b->Commit();
    };
    const auto press = [](QWidget* d, const char* name) {
        auto* b = d->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    };
    struct Row {
        const char* what;
        std::function<void()> enter;
        std::function<bool()> stored;
    };
    const std::vector<Row> rows = {
        {"Elements > Input/Modify, Enter",
         [&] {
             session.DialogResult = 1;
             session.ShowForm("frmELEMIN", "");
             QWidget* d = elements.BeamInput();
             ASSERT_NE(d, nullptr);
             type(d, "txtNODE(1)", "1");
             type(d, "txtNODE(2)", "2");
             press(d, "Command2(0)");
             d->close();
         },
         [&] { return store.ElemNode1[1] == 1 && store.ElemNode2[1] == 2; }},
        {"Couple > Input/Modify - Node to Node, Enter",
         [&] {
             session.DialogMode = 0;
             session.DialogResult = 1;
             auto* d = new inputforms::FrmSPRGIN(ctx, nullptr);
             d->setAttribute(Qt::WA_DeleteOnClose);
             d->show();
             type(d, "txtNODE(1)", "3");
             type(d, "txtNODE(2)", "4");
             press(d, "Command2(0)");
             d->close();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         },
         [&] { return store.CoupleNode1[1] == 3 && store.CoupleNode2[1] == 4; }},
    };
    int node = 5;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ArmDelete();
        row.enter();
        EXPECT_TRUE(row.stored());
        EXPECT_EQ(session.GenTask, 6);
        EXPECT_EQ(session.PickState[0], shell::kPickNode);
        EXPECT_EQ(session.StatusPrompt, kDeletePrompt);
        PickNode(node);
        EXPECT_EQ(store.NodeDefined[node], 0);
        ++node;
    }
}

// A node deleted by a single pick goes from the views at once.
TEST_F(ArmedCommand, ANodeDeletedByAPickIsDrawnAway)
{
    ArmDelete();
    canvas.Clear();
    PickNode(3);
    EXPECT_EQ(store.NodeDefined[3], 0);
    EXPECT_TRUE(Redrawn());
}

}  // namespace
