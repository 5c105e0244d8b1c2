// The group colours and group attach dialogs offscreen, and their palette
// files byte for byte against texts written here from the file layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/loads/case_selection.h"
#include "app/shell/group_commands.h"
#include "app/views/forms/group_forms.h"
#include "app/views/group_attach.h"
#include "common/text.h"
#include "tests/views/quiet_pick_services.h"
#include "tests/views/views_fixture.h"
#include "ui/painter_canvas.h"

namespace viewstest {
namespace {

// Calls of the pick services, kept.
class KeptCalls : public QuietPickServices {
public:
    std::vector<std::string> log;
    void Call(std::string_view name, std::initializer_list<int> args) override
    {
        std::string line(name);
        for (int a : args) {
            line += " " + std::to_string(a);
        }
        log.push_back(line);
    }
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A palette line as the files hold it: blank, slot, two blanks, colour, blank.
std::string Line(int a, int b)
{
    return " " + std::to_string(a) + "  " + std::to_string(b) + " \r\n";
}

class GroupForms : public ViewsFixture {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        session.UserFolder = folder.Path().string();
        for (int i = 0; i < shell::kPaletteSize; ++i) {
            session.colours.PaletteColours[std::size_t(i)] = 1000 * i + 7;
        }
    }
    template <class W>
    static W* Find(QWidget* d, const QString& name)
    {
        W* w = d->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    static void Press(QWidget* d, const QString& button) { Find<QPushButton>(d, button)->click(); }
    // Group g described in the current group set.
    void Describe(int g, const std::string& text, std::uint8_t otherFlag = 0)
    {
        loads::GroupDescRecord r;
        r.Flags[1] = 1;
        r.Flags[5] = otherFlag;
        r.Description = text;
        r.Description.resize(50, ' ');
        loads::WriteGroupDescription(store.ModelPath, session.CurGroupSet, g, r);
    }
    // Group g's record as the dialogs show it: the set's, with what was
    // typed since over it.
    loads::GroupDescRecord Record(int g) const
    {
        return loads::ShownGroupDescriptions(session.loads, store.ModelPath, session.CurGroupSet,
                                             g + 1)[std::size_t(g)];
    }
    std::string SavedDescription(int set, int g) const
    {
        return common::RTrim(
            loads::ReadGroupDescriptions(store.ModelPath, set, g + 1)[std::size_t(g)].Description);
    }
    void SetGroup(QWidget* d, const QString& g)
    {
        Find<ui::NumberBox>(d, QStringLiteral("txtGrp"))->SetProgramText(g);
    }
    void Swatch(QWidget* d, int i)
    {
        QTest::mouseClick(Find<QLabel>(d, QStringLiteral("Label2(%1)").arg(i)), Qt::LeftButton);
    }

    KeptCalls x;
};

TEST_F(GroupForms, PaletteFilesAreWrittenAndReadBackByteForByte)
{
    store.GroupColour[2] = 5;
    store.GroupColour[7] = 17;
    views::GroupColours rules(session, x);
    rules.SavePalette(2);
    std::string palette;
    for (int i = 0; i < 18; ++i) {
        palette += Line(i, 1000 * i + 7);
    }
    EXPECT_EQ(palette.substr(0, 19), " 0  7 \r\n 1  1007 \r\n");
    EXPECT_EQ(ReadAll(folder.Path() / "Pallet2.GCO"), palette + Line(2, 5) + Line(7, 17));
    EXPECT_EQ(ReadAll(store.ModelPath + ".UCOP"), palette);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Pallet1.GCO"));

    // Read back: the palette and the group slots come from the file again.
    session.colours.PaletteColours.fill(0);
    store.GroupColour[2] = 0;
    store.GroupColour[7] = 0;
    rules.GetPalette(2);
    EXPECT_EQ(session.colours.PaletteColours[17], 17007);
    EXPECT_EQ(store.GroupColour[2], 5);
    EXPECT_EQ(store.GroupColour[7], 17);
    // The model palette file is what LoadUserPalette reads.
    session.colours.PaletteColours.fill(0);
    shell::LoadUserPalette(session.colours, store);
    EXPECT_EQ(session.colours.PaletteColours[9], 9007);
    // A missing user palette reads as nothing, silently.
    rules.GetPalette(1);
    EXPECT_TRUE(prompter.Messages().empty());
}

// A user palette line that is not two whole numbers, or whose slot, colour
// or group is none, is refused naming it and nothing of the file is taken; a
// group this model does not have is passed over and named, the rest taken.
TEST_F(GroupForms, UserPaletteReaderRefusesABadLineNamingIt)
{
    std::string good;
    for (int i = 0; i < 18; ++i) {
        good += Line(i, 50 + i);
    }
    const struct {
        const char* bad;
        bool inPalette;  // in place of palette line 5, else after the palette
        bool refused;
    } rows[] = {
        {" 18  99 ", true, true},       // no slot
        {" 4  abc ", true, true},       // not a number
        {" 4  16777216 ", true, true},  // no RGB colour
        {" 4  99  1 ", true, true},     // a third number
        {" 4 ", true, true},            // one number
        {" 3  18 ", false, true},       // no slot for the group
        {" 0  2 ", false, true},        // no group
        {" 12  x ", false, true},       // not a number
        {" 9999  3 ", false, false},    // a group this model does not have
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bad);
        std::array<shell::Colour, shell::kPaletteSize> palette{};
        palette.fill(1);
        store.GroupColour[12] = 0;
        std::string text;
        int badLine = 0;
        for (int i = 0; i < 18; ++i) {
            if (row.inPalette && i == 4) {
                text += std::string(row.bad) + "\r\n";
                badLine = i + 2;  // after the blank line
            } else {
                text += Line(i, 50 + i);
            }
            if (i == 0) {
                text += "\r\n";  // a blank line is no line of the palette
            }
        }
        if (!row.inPalette) {
            text += std::string(row.bad) + "\r\n";
            badLine = 20;
        }
        text += Line(12, 9);
        const auto left = views::ReadUserPaletteText(text, palette, store);
        ASSERT_TRUE(left.has_value());
        EXPECT_EQ(left->number, badLine);
        EXPECT_EQ(left->text, row.bad);
        EXPECT_EQ(left->refused, row.refused);
        if (row.refused) {
            EXPECT_EQ(palette[3], 1) << "nothing is taken";
            EXPECT_EQ(store.GroupColour[12], 0);
        } else {
            EXPECT_EQ(palette[3], 53);
            EXPECT_EQ(store.GroupColour[12], 9);
        }
    }
    // A file as Save writes it is read whole.
    std::array<shell::Colour, shell::kPaletteSize> palette{};
    EXPECT_EQ(views::ReadUserPaletteText(good + Line(12, 4), palette, store), std::nullopt);
    EXPECT_EQ(palette[17], 67);
    EXPECT_EQ(store.GroupColour[12], 4);
}

// Get refuses a user palette holding a bad line, naming it, and takes nothing;
// a palette file holding lines its reader refused or passed over is written
// anew only after a Yes (No keeps it byte for byte), and one read whole is
// written without a question.
TEST_F(GroupForms, APaletteFileReadInPartIsRewrittenOnlyAfterAYes)
{
    views::GroupColours rules(session, x);
    std::string palette;
    for (int i = 0; i < 18; ++i) {
        palette += Line(i, 1000 * i + 7);
    }
    const std::string user = (folder.Path() / "Pallet1.GCO").string();
    const std::string model = store.ModelPath + ".UCOP";

    std::string bad = palette;
    bad.replace(bad.find(Line(5, 5007)), Line(5, 5007).size(), " 5  red \r\n");
    std::ofstream(user, std::ios::binary) << bad;
    session.colours.PaletteColours.fill(0);
    rules.GetPalette(1);
    EXPECT_EQ(session.colours.PaletteColours[0], 0) << "nothing is taken";
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0],
              "Line 6 of " + user +
                  " is not a palette line (a slot 0 to 17 and a colour 0 to 16777215): "
                  "\" 5  red \"\nThe palette is not read.");
    for (int i = 0; i < shell::kPaletteSize; ++i) {
        session.colours.PaletteColours[std::size_t(i)] = 1000 * i + 7;
    }

    const struct {
        const char* name;
        std::string file, text;  // the file and what it holds before
        std::function<void()> write;
        int line;  // the first line the question names
    } rows[] = {
        {"user palette, bad line", user, bad, [&] { rules.SavePalette(1); }, 6},
        {"user palette, group beyond the model", user, palette + Line(2, 5) + Line(9999, 3) + Line(7, 17),
         [&] { rules.SavePalette(1); }, 20},
        {"model palette, bad line", model, " 0  7 \r\n 1  1007 \r\nnonsense\r\n",
         [&] { rules.SetElementColours(); }, 3},
        {"model palette, lines past its entries", model, palette + Line(18, 1) + "\r\n",
         [&] { rules.SetElementColours(); }, 19},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(user);
        std::filesystem::remove(model);
        std::ofstream(row.file, std::ios::binary) << row.text;
        const std::size_t asked = prompter.Log().size();
        prompter.QueueAnswer(common::Answer::No);
        row.write();
        const std::string question = prompter.Log().size() > asked && prompter.Log()[asked].kind == "ask"
                                         ? prompter.Log()[asked].text
                                         : std::string("(no question)");
        EXPECT_EQ(question.rfind(row.file + " holds lines that were not read, from line " +
                                     std::to_string(row.line) + ": ",
                                 0),
                  0u)
            << question;
        prompter.Forget();
        EXPECT_EQ(ReadAll(row.file), row.text) << "No keeps the file";
        EXPECT_FALSE(std::filesystem::exists(row.file == user ? model : user)) << "No writes nothing";

        prompter.QueueAnswer(common::Answer::Yes);
        row.write();
        prompter.Forget();
        EXPECT_EQ(ReadAll(model), palette);
        if (row.file == user) {
            EXPECT_EQ(ReadAll(user).substr(0, palette.size()), palette);
        }
    }
    // Written whole before, written again without a question.
    const std::size_t asked = prompter.Log().size();
    rules.SavePalette(1);
    rules.SetElementColours();
    for (std::size_t k = asked; k < prompter.Log().size(); ++k) {
        EXPECT_NE(prompter.Log()[k].kind, "ask") << prompter.Log()[k].text;
    }
}

// The rewrite check finds a palette file in any letter case, as its readers
// do, and refuses a read-only one before it asks anything.
TEST_F(GroupForms, APaletteFileIsFoundInAnyCaseAndARefusalComesBeforeTheQuestion)
{
    views::GroupColours rules(session, x);
    const std::string bad = " 0  7 \r\n 5  red \r\n";
    const struct {
        const char* name;
        const char* file;
        bool readOnly;
        const char* kind;  // the first thing the user is shown
    } rows[] = {{"another letter case", "PALLET1.gco", false, "ask"},
                {"read-only", "Pallet1.GCO", true, "message"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto file = folder.Path() / row.file;
        std::filesystem::remove(file);
        std::ofstream(file, std::ios::binary) << bad;
        if (row.readOnly) {
            std::filesystem::permissions(file, std::filesystem::perms::owner_read);
        }
        const std::size_t shown = prompter.Log().size();
        prompter.QueueAnswer(common::Answer::No);
        rules.SavePalette(1);
        const std::string first = prompter.Log().size() > shown
                                      ? prompter.Log()[shown].kind + ": " + prompter.Log()[shown].text
                                      : std::string("(nothing shown)");
        EXPECT_EQ(first.rfind(std::string(row.kind) + ": ", 0), 0u) << first;
        EXPECT_NE(first.find(file.string()), std::string::npos) << first;
        prompter.Forget();
        EXPECT_EQ(ReadAll(file.string()), bad);
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        std::filesystem::remove(file);
    }
}

TEST_F(GroupForms, EnterStoresTheDescriptionAndOnlyAnAssignableSlot)
{
    Describe(2, "Old", 9);
    viewforms::FrmGColor d(session, x, nullptr);
    EXPECT_EQ(store.GroupColour[1], 0);  // loading resets group 1 to the default slot
    ASSERT_EQ(Find<QListWidget>(&d, QStringLiteral("List1"))->count(), 1);
    // Swatch 0 is marked at load; 1 or none leave the slot as well; 5 sets it.
    const struct {
        int swatch;  // clicks before Enter: -1 none, -2 click 0 again to unmark
        int slot;
    } rows[] = {{-1, 2}, {1, 2}, {-2, 2}, {5, 5}};
    for (const auto& row : rows) {
        store.GroupColour[2] = 2;
        if (row.swatch >= 0) {
            Swatch(&d, row.swatch);
        } else if (row.swatch == -2) {
            Swatch(&d, 0);
            Swatch(&d, 0);
            EXPECT_EQ(d.Rules().Selected(), -1);
            EXPECT_EQ(Find<QLabel>(&d, QStringLiteral("Label2(0)"))->text(), QString());
        }
        SetGroup(&d, QStringLiteral("2"));
        Find<ui::NumberBox>(&d, QStringLiteral("txtDesc"))->setText(QStringLiteral("  Columns"));
        Press(&d, QStringLiteral("Command2(1)"));
        EXPECT_EQ(store.GroupColour[2], row.slot) << row.swatch;
    }
    const loads::GroupDescRecord r = Record(2);
    EXPECT_EQ(r.Description, "Columns" + std::string(43, ' '));
    EXPECT_EQ(r.Flags[1], 1);
    EXPECT_EQ(r.Flags[5], 9);  // the group's other flags stay
    EXPECT_EQ(Find<QLabel>(&d, QStringLiteral("Label2(5)"))->text(), QStringLiteral("  X"));

    // An empty group, or one above the highest, is refused.
    SetGroup(&d, QString());
    Press(&d, QStringLiteral("Command2(1)"));
    EXPECT_EQ(prompter.Messages().back(), "Group Out of Range");
    SetGroup(&d, QStringLiteral("21"));
    EXPECT_EQ(Find<ui::NumberBox>(&d, QStringLiteral("txtGrp"))->text(), QStringLiteral("1"));
    EXPECT_EQ(prompter.Messages().size(), 2u);

    // Delete marks the record and keeps its flags.
    QListWidget* list = Find<QListWidget>(&d, QStringLiteral("List1"));
    list->item(0)->setSelected(true);
    Press(&d, QStringLiteral("Command2(3)"));
    EXPECT_EQ(Record(2).Flags[1], 0);
    EXPECT_EQ(Record(2).Description.substr(0, 8), "Deleted ");
    EXPECT_EQ(Record(2).Flags[5], 9);
    EXPECT_EQ(list->count(), 0);

    // Typed, not yet saved: the set's file still holds its own record, and
    // the set saved next takes the typed one with the record's other flags.
    EXPECT_EQ(SavedDescription(session.CurGroupSet, 2), "Old");
    ASSERT_TRUE(shell::GroupSetFile(session, 1));
    const auto saved = loads::ReadGroupDescriptions(store.ModelPath, session.CurGroupSet, 3)[2];
    EXPECT_EQ(saved.Flags[1], 0);
    EXPECT_EQ(saved.Flags[5], 9);
    EXPECT_EQ(common::RTrim(saved.Description), "Deleted");
}

// A group typed key by key: "1" shows group 1's description; "12", with no
// entry, gives back the description the user had typed, never group 1's.
TEST_F(GroupForms, AGroupTypedKeyByKeyGivesBackTheDescriptionTyped)
{
    Describe(1, "Beams");
    viewforms::FrmGColor d(session, x, nullptr);
    auto* desc = Find<ui::NumberBox>(&d, QStringLiteral("txtDesc"));
    desc->setText(QStringLiteral("Columns"));
    auto* group = Find<ui::NumberBox>(&d, QStringLiteral("txtGrp"));
    group->setFocus();
    group->selectAll();
    QTest::keyClicks(group, QStringLiteral("1"));
    EXPECT_EQ(desc->text().trimmed(), QStringLiteral("Beams"));
    QTest::keyClicks(group, QStringLiteral("2"));
    EXPECT_EQ(desc->text(), QStringLiteral("Columns"));
}

TEST_F(GroupForms, ADescriptionTypedGoesIntoTheSetSavedNextAndNoOther)
{
    store.ElementCount = 1;
    store.ElemNode1[1] = 1;
    store.ElemNode2[1] = 2;
    store.ElemGroup[1] = 1;
    auto saveSet = [&](int set) {
        session.CurGroupSet = std::int16_t(set);
        session.CurGroupSetTitle = "Set " + std::to_string(set);
        ASSERT_TRUE(shell::GroupSetFile(session, 1)) << set;
    };
    saveSet(1);
    saveSet(2);
    session.CurGroupSet = 1;
    ASSERT_TRUE(shell::GroupSetFile(session, 0));
    saveSet(3);
    const std::string before = SavedDescription(3, 1);

    viewforms::FrmGColor d(session, x, nullptr);
    SetGroup(&d, QStringLiteral("1"));
    Find<ui::NumberBox>(&d, QStringLiteral("txtDesc"))->setText(QStringLiteral("Solid pair"));
    Press(&d, QStringLiteral("Command2(1)"));
    QListWidget* list = Find<QListWidget>(&d, QStringLiteral("List1"));
    ASSERT_EQ(list->count(), 1);
    EXPECT_NE(list->item(0)->text().indexOf(QStringLiteral("Solid pair")), -1);

    saveSet(5);
    EXPECT_EQ(SavedDescription(5, 1), "Solid pair");
    EXPECT_EQ(SavedDescription(3, 1), before);
    EXPECT_NE(SavedDescription(1, 1), "Solid pair");
    // Saved: the next set saved starts from the set's own descriptions.
    EXPECT_TRUE(session.loads.TypedGroupDescriptions.empty());
}

TEST_F(GroupForms, AutoAssignAndCopyColour)
{
    for (int g = 1; g <= 16; ++g) {
        Describe(g, "Group " + std::to_string(g));
    }
    viewforms::FrmGColor d(session, x, nullptr);
    Press(&d, QStringLiteral("Command2(7)"));
    std::vector<int> assigned;
    for (int g = 1; g <= 16; ++g) {
        assigned.push_back(store.GroupColour[g]);
    }
    EXPECT_EQ(assigned, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 3}));

    // Copy the marked slot (1 included) to the selected entries; with no
    // swatch marked nothing changes.
    QListWidget* list = Find<QListWidget>(&d, QStringLiteral("List1"));
    list->item(0)->setSelected(true);
    list->item(4)->setSelected(true);
    Swatch(&d, 1);
    Press(&d, QStringLiteral("Command2(2)"));
    EXPECT_EQ(store.GroupColour[1], 1);
    EXPECT_EQ(store.GroupColour[5], 1);
    Swatch(&d, 1);
    store.GroupColour[1] = 6;
    Press(&d, QStringLiteral("Command2(2)"));
    EXPECT_EQ(store.GroupColour[1], 6);

    // Active and displayed group through the short-cut commands.
    list->setCurrentRow(2);
    Press(&d, QStringLiteral("Command2(5)"));
    Press(&d, QStringLiteral("Command2(6)"));
    EXPECT_EQ(x.log, (std::vector<std::string>{"ShortCutMenu 7 -3", "ShortCutMenu 6 -3"}));
}

TEST_F(GroupForms, SetElementColoursByGroupsOrGeometricCodes)
{
    store.GeomCount = 5;
    store.ElemGroup[1] = 4;
    store.GroupColour[4] = 9;
    store.view.ColourByGeomCode[0] = 0;
    viewforms::FrmGColor d(session, x, nullptr);
    EXPECT_FALSE(Find<QCheckBox>(&d, QStringLiteral("Check1"))->isChecked());
    Press(&d, QStringLiteral("Command2(4)"));
    EXPECT_EQ(store.ElemColour[1], 9);
    EXPECT_TRUE(std::filesystem::exists(store.ModelPath + ".UCOP"));

    store.GroupColour[4] = 11;
    store.GeomColour[2] = 0;
    Find<QCheckBox>(&d, QStringLiteral("Check1"))->click();
    EXPECT_EQ(store.view.ColourByGeomCode[0], 1);
    Press(&d, QStringLiteral("Command2(4)"));
    EXPECT_EQ(store.ElemColour[1], 9);
    EXPECT_EQ(store.GeomColour[2], 4);
    EXPECT_EQ(store.GeomColour[5], 7);
}

TEST_F(GroupForms, ChangeColourStartsFromTheLastChoice)
{
    viewforms::FrmGColor d(session, x, nullptr);
    std::vector<QColor> starts;
    std::optional<QColor> answer = QColor(10, 20, 30);
    d.ChooseColour = [&](const QColor& start) {
        starts.push_back(start);
        return answer;
    };
    Swatch(&d, 7);
    Press(&d, QStringLiteral("Command1"));
    EXPECT_EQ(session.colours.PaletteColours[7], shell::Rgb(10, 20, 30));
    answer.reset();
    Press(&d, QStringLiteral("Command1"));
    EXPECT_EQ(session.colours.PaletteColours[7], shell::Rgb(10, 20, 30));
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1], QColor(10, 20, 30));
}

// ---- group attach ---------------------------------------------------------------------------

class GroupAttach : public GroupForms {
protected:
    void SetUp() override
    {
        GroupForms::SetUp();
        session.viewShared.ActEGroup[0] = 6;
        store.ElementCount = 4;
        store.CoupleCount = 3;
        store.ElemType[1] = 0;
        store.BeamType[1] = 2;
        store.ElemType[2] = 0;
        store.ElemType[3] = 40;
        store.BeamType[3] = 5;
        store.ElemType[4] = 0;
        store.BeamType[4] = 3;
        store.ElemGeom[1] = 3;
        store.ElemGeom[4] = -1;
        store.CoupleProp[1] = 3;
        store.CoupleProp[2] = 1;
        store.CoupleProp[3] = 3;
        store.StabFlag[3] = 0;
        store.StabFlag[1] = 2;
    }
    std::string Groups() const
    {
        std::string out;
        for (int e = 1; e <= 4; ++e) {
            out += std::to_string(store.ElemGroup[e]);
        }
        out += "/";
        for (int c = 1; c <= 3; ++c) {
            out += std::to_string(store.CoupleGroup[c]);
        }
        return out;
    }
    void Clear()
    {
        for (int e = 1; e <= 4; ++e) {
            store.ElemGroup[e] = 0;
        }
        for (int c = 1; c <= 3; ++c) {
            store.CoupleGroup[c] = 0;
        }
    }
};

TEST_F(GroupAttach, MatchingTable)
{
    const struct {
        int attribute;
        std::int32_t value;
        bool elements, couples;
        const char* groups;
    } rows[] = {
        {4, 3, false, true, "0000/606"},  // couples of stiffness code 3 only
        {4, 3, true, false, "6000/000"},
        {0, 0, true, true, "6606/606"},    // every line element, and couples of type 0
        {0, 2, true, false, "6000/000"},   // line type 2
        {9, 77, true, false, "0006/000"},  // rigid links ignore the value
    };
    for (const auto& row : rows) {
        Clear();
        views::AddToActiveGroup(session, {row.attribute, row.value, row.elements, row.couples});
        EXPECT_EQ(Groups(), row.groups) << row.attribute << " " << row.value;
    }
}

TEST_F(GroupAttach, DialogRefusesAnEmptyValueWhereOneIsNeeded)
{
    viewforms::FrmGroupAtt d(session, nullptr);
    ui::NumberBox* value = Find<ui::NumberBox>(&d, QStringLiteral("txtNODE(0)"));
    EXPECT_EQ(value->text(), QStringLiteral("0"));
    EXPECT_TRUE(Find<QCheckBox>(&d, QStringLiteral("Check1(0)"))->isChecked());
    value->setText(QString());
    Press(&d, QStringLiteral("Command1(0)"));
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{views::kAttributeValueNeeded});
    EXPECT_EQ(Groups(), "0000/000");

    // "Rigid Links" disables the box and needs no value.
    Find<QRadioButton>(&d, QStringLiteral("Option1(9)"))->click();
    EXPECT_FALSE(value->isEnabled());
    Press(&d, QStringLiteral("Command1(0)"));
    EXPECT_EQ(Groups(), "0006/000");

    // "Geometric Prop/Stiff Prop" 3 over couples only.
    Clear();
    Find<QRadioButton>(&d, QStringLiteral("Option1(4)"))->click();
    EXPECT_TRUE(value->isEnabled());
    value->setText(QStringLiteral("3"));
    Find<QCheckBox>(&d, QStringLiteral("Check1(0)"))->click();
    Find<QCheckBox>(&d, QStringLiteral("Check1(1)"))->click();
    Press(&d, QStringLiteral("Command1(0)"));
    EXPECT_EQ(Groups(), "0000/606");
}

}  // namespace
}  // namespace viewstest
