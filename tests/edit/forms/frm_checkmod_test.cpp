// The model check dialog offscreen: tick the boxes, type the group number,
// press "Run Check" and read the list, the groups and the messages.
#include <QAbstractButton>
#include <QTest>

#include <string>
#include <vector>

#include "app/edit/forms/frm_checkmod.h"
#include "tests/edit/edit_fixture.h"
#include "ui/cp1252.h"
#include "ui/painter_canvas.h"

namespace {

using List = std::vector<std::string>;

class CheckDialog : public edittest::EditFixture {
protected:
    CheckDialog()
    {
        store.GeomCount = 1;
        store.GeomArea[1] = 1;
        store.MatCount = 1;
        store.MatE[1] = 2e11f;
        // Element 3 has zero length; elements 1 and 2 lie on one another.
        Node(1, 0, 0, 0), Node(2, 1, 0, 0), Node(3, 1, 0, 0);
        Element(1, 1, 2), Element(2, 1, 2), Element(3, 2, 3);
    }

    List Listed() const
    {
        List out;
        for (int i = 0; i < d.List1->count(); ++i) {
            out.push_back(ui::ToWindows1252(d.List1->item(i)->text()));
        }
        return out;
    }
    void Tick(std::initializer_list<int> options)
    {
        for (QCheckBox* c : d.Check1) {
            c->setChecked(false);
        }
        for (int o : options) {
            d.Check1[std::size_t(o)]->setChecked(true);
        }
    }
    void Group(const char* typed)
    {
        d.txtNODE->selectAll();
        QTest::keyClick(d.txtNODE, Qt::Key_Backspace);
        QTest::keyClicks(d.txtNODE, QString::fromLatin1(typed));
    }

    int app = (ui::EnsureApplication(), 0);
    editforms::FrmCheckMod d{session, g, nullptr};
};

TEST_F(CheckDialog, LoadsWithTheCaptionsUntickedAndGroupZero)
{
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Model Checks"));
    const List captions = {"Element Properties",    "Zero Length Line Elements",  "Restraints",
                           "Coincident Elements",   "Connected Model (See Help)", "Free Edge Check (FE)",
                           "Element Numbering (FE)"};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(d.Check1[i]->text().toStdString(), captions[i]);
        EXPECT_EQ(d.Check1[i]->accessibleName().toStdString(), captions[i]);
        EXPECT_FALSE(d.Check1[i]->isChecked());
    }
    EXPECT_EQ(d.txtNODE->text(), QStringLiteral("0"));
    EXPECT_EQ(d.txtNODE->accessibleName(), QStringLiteral("Add to Group No"));
    EXPECT_EQ(d.runButton->text(), QStringLiteral("Run Check"));
    EXPECT_EQ(d.closeButton->text(), QStringLiteral("Close"));
    // Digits only: a letter or a sign refuses the value whole, never read as 12.
    Group("1a-2");
    EXPECT_EQ(d.txtNODE->text(), QStringLiteral("1a-2"));
    EXPECT_FALSE(d.txtNODE->Commit());
    EXPECT_EQ(d.txtNODE->text(), QStringLiteral("0"));
}

TEST_F(CheckDialog, RunListsTheFindingsAndGroupsThem)
{
    Tick({1, 3});
    Group("7");
    d.runButton->click();
    EXPECT_EQ(Listed(), (List{"Element Zero Length Check", "** E 3 has zero length",
                              "Element Zero Length Check Completed", " ", "Coincident Element Check",
                              "** E1 is coincident", "** E2 is coincident",
                              "Coincident Element Check Completed", " "}));
    EXPECT_EQ(store.ElemGroup[1], 7);
    EXPECT_EQ(store.ElemGroup[2], 7);
    EXPECT_EQ(store.ElemGroup[3], 0);

    // A second run lists only its own findings; no box ticked only clears the list.
    Tick({2});
    d.runButton->click();
    EXPECT_EQ(Listed().front(), "Restraint Check");
    EXPECT_EQ(Listed().size(), 9u);
    Tick({});
    d.runButton->click();
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(CheckDialog, GroupBeyondSixteenBitsRefusesTheRun)
{
    Tick({3});
    d.runButton->click();
    const List before = Listed();
    Group("70000");
    store.ElemGroup[1] = store.ElemGroup[2] = 0;
    d.runButton->click();
    EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{edit::kCheckGroupRange}));
    EXPECT_EQ(Listed(), before);
    EXPECT_EQ(store.ElemGroup[1], 0);
    EXPECT_EQ(store.ElemGroup[2], 0);
}

TEST(CheckForm, OneInstanceShownByTheMenuAndUnloadedWithTheForms)
{
    ui::EnsureApplication();
    model::ModelStore store(drawtest::SmallCapacities());
    store.InitModelStore();
    common::ScriptedPrompter prompter;
    shell::NoWindow window;
    shell::Session s(store, prompter, window);
    draw::Graphics g(s, nullptr);
    editforms::InstallCheckForm(s, g, nullptr);
    ASSERT_TRUE(s.ShowForm("frmCheckMod", "Model Checking"));
    editforms::FrmCheckMod* first = editforms::CheckForm();
    ASSERT_NE(first, nullptr);
    first->Check1[2]->setChecked(true);
    ASSERT_TRUE(s.ShowForm("frmCheckMod", "Model Checking"));
    EXPECT_EQ(editforms::CheckForm(), first);
    EXPECT_TRUE(first->Check1[2]->isChecked());
    editforms::CloseCheckForm();
    EXPECT_EQ(editforms::CheckForm(), nullptr);
    EXPECT_TRUE(prompter.Messages().empty());
}

}  // namespace
