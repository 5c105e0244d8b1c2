// Group SETs in the real main window, offscreen: every command that opens,
// saves, deletes or replaces a set (Group > Open, Merge and Save Group SET
// through the selection dialog's OK, Delete and Cancel, File > Save with
// "SaveCurrent Group SET", a saved view naming a set) changes only what the
// user agreed to. Each row starts from set 5 open; it is checked from the
// set files and the index, from the current set, and from the groups that
// opening the set again gives. Undo after an open gives back the groups and
// the set that stood.
#include <gtest/gtest.h>

#include <QApplication>

#include <map>
#include <set>

#include "app/input/forms/frm_desc.h"
#include "app/loads/forms/frm_selcase.h"
#include "app/loads/group_sets.h"
#include "app/model/files/named_sets.h"
#include "app/shell/file_commands.h"
#include "app/shell/view_menus.h"
#include "app/views/saved_views.h"
#include "common/records.h"
#include "common/text.h"
#include "tests/ui/when_shown.h"
#include "window_fixture.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;
using common::Answer;
using shell::Indexed;

// Set 2 "Set two" puts element 3 in group 2; set 5 "Check five" element 1 in
// group 4 and node 2 in group 1; set 6 "Check six" element 2 in group 6.
struct SetFile {
    int number;
    const char* title;
    const char* lines;
};
const SetFile kSets[] = {
    {2, "Set two", " 1  3  2 \r\n"},
    {5, "Check five", " 1  1  4 \r\n 2  2  1 \r\n"},
    {6, "Check six", " 1  2  6 \r\n"},
};
// The groups in force as "element groups | node groups".
const char* const kFive = "4 0 0 | 0 1 0 0";
const char* const kSix = "0 6 0 | 0 0 0 0";
const char* const kTwo = "0 0 2 | 0 0 0 0";
const char* const kWork = "4 9 0 | 0 1 0 0";  // set 5 with element 2 put in group 9

class GroupSetsWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortalDefining();
    }
    shell::Session& S() { return mdi->session(); }
    std::string Model() const { return mdiStore.ModelPath; }

    // Sets 2, 5 and 6 on disc, no other; set 5 open with nothing to undo.
    void Begin(bool unsavedWork)
    {
        for (const auto& [name, bytes] : SetFiles()) {
            fs::remove(Model() + name);
        }
        for (const SetFile& f : kSets) {
            WriteText(Model() + ".G" + std::to_string(f.number), std::string(f.title) + "\r\n" + f.lines);
            loads::NamedSetRecord r = loads::FreeNamedSet();
            r.Flags[1] = 1;
            r.Description = f.title;
            loads::WriteNamedSet(Model(), loads::kGroupSetIndex, f.number, r);
        }
        for (int e = 1; e <= mdiStore.ElementCount; ++e) {
            mdiStore.ElemGroup[e] = 0;
        }
        for (int n = 1; n <= mdiStore.NodeCount; ++n) {
            mdiStore.NodeGroup[n] = 0;
        }
        S().CurGroupSet = 5;
        ASSERT_TRUE(S().services.GroupSetFile(0));
        S().services.ResetUndoJournal();
        if (unsavedWork) {
            mdiStore.ElemGroup[2] = 9;
        }
        ASSERT_EQ(Groups(), unsavedWork ? kWork : kFive);
        logStart = prompter.Log().size();
    }
    std::string Groups() const
    {
        std::string t;
        for (int e = 1; e <= mdiStore.ElementCount; ++e) {
            t += std::to_string(mdiStore.ElemGroup[e]) + " ";
        }
        t += "|";
        for (int n = 1; n <= mdiStore.NodeCount; ++n) {
            t += " " + std::to_string(mdiStore.NodeGroup[n]);
        }
        return t;
    }
    // The group set files and the index with their bytes.
    std::map<std::string, std::string> SetFiles() const
    {
        std::map<std::string, std::string> out;
        const std::string stem = fs::path(Model()).filename().string();
        for (const auto& e : fs::directory_iterator(fs::path(Model()).parent_path())) {
            const std::string name = e.path().filename().string();
            if (name.rfind(stem + ".", 0) != 0) {
                continue;
            }
            const std::string rest = name.substr(stem.size());
            for (const char* kind : {".G", ".BG", ".BAK.G", ".NSG"}) {
                if (rest.rfind(kind, 0) == 0) {
                    out[rest] = ReadText(e.path());
                    break;
                }
            }
        }
        return out;
    }
    // The names of the files that differ between two listings.
    static std::string Changed(const std::map<std::string, std::string>& a,
                               const std::map<std::string, std::string>& b)
    {
        std::set<std::string> names;
        for (const auto& [name, bytes] : a) {
            if (!b.contains(name) || b.at(name) != bytes) {
                names.insert(name);
            }
        }
        for (const auto& [name, bytes] : b) {
            if (!a.contains(name)) {
                names.insert(name);
            }
        }
        std::string t;
        for (const std::string& name : names) {
            t += name + " ";
        }
        return t;
    }
    // Group > item `which` (0 Open, 1 Merge, 2 Save), number typed, the
    // title typed when given, then `button` (0 OK, 1 Delete, 2 Cancel); a
    // dialog left open is then cancelled.
    void Choose(int which, int number, const char* title, int button)
    {
        const auto watch = when_shown::WhenModal<loadsforms::FrmSELCASE>([=](loadsforms::FrmSELCASE& d) {
            d.txtCase->setText(QString::number(number));
            if (title != nullptr) {
                d.txtCASETIT->setText(QString::fromLatin1(title));
            }
            (button == 0 ? d.cmdSELCASE : button == 1 ? d.cmdSELDEL : d.cmdSELQUIT)->click();
            QApplication::processEvents();
            if (d.isVisible()) {
                d.cmdSELQUIT->click();
            }
        });
        Trigger(Indexed(shell::kGroupSet, which));
    }
    // File > Save with "SaveCurrent Group SET" ticked.
    void SaveWithCurrentSet()
    {
        mdi->SetDescriptionHook([](shell::Session& s) {
            inputforms::FrmDesc d(s);
            d.saveGroupSet->setChecked(true);
            d.SaveClicked();
        });
        shell::FileSave(S());
    }
    // The questions asked since Begin, joined.
    std::string Questions() const
    {
        std::string t;
        for (std::size_t i = logStart; i < prompter.Log().size(); ++i) {
            if (prompter.Log()[i].kind == "ask") {
                t += prompter.Log()[i].text + "|";
            }
        }
        return t;
    }
    // What opening set n in place of every group gives.
    std::string Reopened(int n)
    {
        const std::int16_t current = S().CurGroupSet;
        for (int e = 1; e <= mdiStore.ElementCount; ++e) {
            mdiStore.ElemGroup[e] = 0;
        }
        for (int k = 1; k <= mdiStore.NodeCount; ++k) {
            mdiStore.NodeGroup[k] = 0;
        }
        S().CurGroupSet = std::int16_t(n);
        const std::string t = S().services.GroupSetFile(0) ? Groups() : "missing";
        S().CurGroupSet = current;
        return t;
    }
    std::size_t logStart = 0;
};

TEST_F(GroupSetsWindow, EveryCommandChangesOnlyWhatTheUserAgreedTo)
{
    ASSERT_FALSE(HasFatalFailure());
    struct Row {
        const char* what;
        bool work;                    // element 2 put in group 9 before the command
        std::vector<Answer> answers;  // to the questions, in order
        std::function<void()> act;
        const char* asked;     // the questions asked, each ending in "|"
        int current;           // the current set afterwards
        const char* title;     // its title
        const char* groups;    // the groups in force afterwards
        const char* changed;   // the set files and index that changed
        int reopen;            // a set opened again afterwards ...
        const char* reopened;  // ... gives these groups ("missing": it is gone)
    };
    const Row rows[] = {
        // Open: another set, the current one, a missing one; over work no set keeps.
        {"open other", false, {}, [&] { Choose(0, 6, nullptr, 0); }, "", 6, "Check six", kSix, "", 5, kFive},
        {"open other over work, Yes",
         true,
         {Answer::Yes},
         [&] { Choose(0, 6, nullptr, 0); },
         "The groups in force differ from Group SET 5 and are not saved.\n\nOpen Group SET 6 in their "
         "place?|",
         6,
         "Check six",
         kSix,
         "",
         6,
         kSix},
        {"open other over work, No",
         true,
         {Answer::No},
         [&] { Choose(0, 6, nullptr, 0); },
         "The groups in force differ from Group SET 5 and are not saved.\n\nOpen Group SET 6 in their "
         "place?|",
         5,
         "Check five",
         kWork,
         "",
         5,
         kFive},
        {"open current over work, Yes",
         true,
         {Answer::Yes},
         [&] { Choose(0, 5, nullptr, 0); },
         "The groups in force differ from Group SET 5 and are not saved.\n\nOpen Group SET 5 in their "
         "place?|",
         5,
         "Check five",
         kFive,
         "",
         5,
         kFive},
        {"open missing",
         true,
         {},
         [&] { Choose(0, 7, nullptr, 0); },
         "",
         5,
         "Check five",
         kWork,
         "",
         7,
         "missing"},
        {"open, Cancel",
         true,
         {},
         [&] { Choose(0, 6, nullptr, 2); },
         "",
         5,
         "Check five",
         kWork,
         "",
         5,
         kFive},
        {"merge other",
         false,
         {},
         [&] { Choose(1, 6, nullptr, 0); },
         "",
         6,
         "Check six",
         "4 6 0 | 0 1 0 0",
         "",
         6,
         kSix},
        {"merge missing",
         false,
         {},
         [&] { Choose(1, 7, nullptr, 0); },
         "",
         5,
         "Check five",
         kFive,
         "",
         5,
         kFive},
        // Save: over another set, new, over the current one, cancelled.
        {"save over other, Yes",
         true,
         {Answer::Yes},
         [&] { Choose(2, 2, "Two again", 0); },
         "Group SET 2 (Set two) exists - Are you sure|",
         2,
         "Two again",
         kWork,
         ".BAK.G2 .BG2 .G2 .NSG ",
         2,
         kWork},
        {"save over other, No",
         true,
         {Answer::No},
         [&] { Choose(2, 2, "Two again", 0); },
         "Group SET 2 (Set two) exists - Are you sure|",
         5,
         "Check five",
         kWork,
         "",
         2,
         kTwo},
        {"save as new",
         true,
         {},
         [&] { Choose(2, 7, "Seven", 0); },
         "",
         7,
         "Seven",
         kWork,
         ".BG7 .G7 .NSG ",
         7,
         kWork},
        {"save over current, Yes",
         true,
         {Answer::Yes},
         [&] { Choose(2, 5, "Check five", 0); },
         "Group SET 5 (Check five) exists - Are you sure|",
         5,
         "Check five",
         kWork,
         ".BAK.G5 .BG5 .G5 .NSG ",
         5,
         kWork},
        {"save, Cancel",
         true,
         {},
         [&] { Choose(2, 2, "Two again", 2); },
         "",
         5,
         "Check five",
         kWork,
         "",
         2,
         kTwo},
        // Delete: another set, the current one, a missing one.
        {"delete other, Yes",
         false,
         {Answer::Yes},
         [&] { Choose(0, 6, nullptr, 1); },
         "Delete Group SET 6 (Check six) - Are you SURE|",
         5,
         "Check five",
         kFive,
         ".G6 .NSG ",
         6,
         "missing"},
        {"delete other, No",
         false,
         {Answer::No},
         [&] { Choose(0, 6, nullptr, 1); },
         "Delete Group SET 6 (Check six) - Are you SURE|",
         5,
         "Check five",
         kFive,
         "",
         6,
         kSix},
        {"delete current, Yes",
         true,
         {Answer::Yes},
         [&] { Choose(2, 5, nullptr, 1); },
         "Delete Group SET 5 (Check five) - Are you SURE|",
         5,
         "Check five",
         kWork,
         ".G5 .NSG ",
         5,
         "missing"},
        {"delete missing",
         false,
         {},
         [&] { Choose(0, 7, nullptr, 1); },
         "",
         5,
         "Check five",
         kFive,
         "",
         5,
         kFive},
        // File > Save with the current set ticked.
        {"file save, Yes",
         true,
         {Answer::Yes},
         [&] { SaveWithCurrentSet(); },
         "Group SET 5 (Check five) exists - Are you sure|",
         5,
         "Check five",
         kWork,
         ".BAK.G5 .BG5 .G5 .NSG ",
         5,
         kWork},
        {"file save after a declined save as 2, No",
         true,
         {Answer::No, Answer::No},
         [&] {
             Choose(2, 2, "Two again", 0);
             SaveWithCurrentSet();
         },
         "Group SET 2 (Set two) exists - Are you sure|Group SET 5 (Check five) exists - Are you sure|",
         5,
         "Check five",
         kWork,
         "",
         2,
         kTwo},
        // A saved view naming set 6: with the set there, and after it was deleted.
        {"view naming a set",
         false,
         {},
         [&] {
             S().CurGroupSet = 6;
             ASSERT_TRUE(S().services.SavedView(1, 3, "Six view"));
             S().CurGroupSet = 5;
             ASSERT_TRUE(S().services.SavedView(0, 3, ""));
         },
         "",
         6,
         "Check six",
         kSix,
         "",
         6,
         kSix},
        // Over group work no set keeps, the view's set replaces it only after
        // the question Open asks.
        {"view naming a set over work, Yes",
         true,
         {Answer::Yes},
         [&] {
             S().CurGroupSet = 6;
             ASSERT_TRUE(S().services.SavedView(1, 3, "Six view"));
             S().CurGroupSet = 5;
             ASSERT_TRUE(S().services.SavedView(0, 3, ""));
         },
         "The groups in force differ from Group SET 5 and are not saved.\n\nOpen Group SET 6 in their "
         "place?|",
         6,
         "Check six",
         kSix,
         "",
         6,
         kSix},
        {"view naming a set over work, No",
         true,
         {Answer::No},
         [&] {
             S().CurGroupSet = 6;
             ASSERT_TRUE(S().services.SavedView(1, 3, "Six view"));
             S().CurGroupSet = 5;
             S().services.SavedView(0, 3, "");
         },
         "The groups in force differ from Group SET 5 and are not saved.\n\nOpen Group SET 6 in their "
         "place?|",
         5,
         "Check five",
         kWork,
         "",
         5,
         kFive},
        {"view naming a deleted set",
         true,
         {},
         [&] {
             S().CurGroupSet = 6;
             ASSERT_TRUE(S().services.SavedView(1, 3, "Six view"));
             S().CurGroupSet = 5;
             fs::remove(Model() + ".G6");
             S().services.SavedView(0, 3, "");
             EXPECT_EQ(prompter.Messages().back(),
                       "Group SET 6 of this view no longer exists: the groups in force are kept");
         },
         "",
         5,
         "Check five",
         kWork,
         ".G6 ",
         5,
         kFive},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Begin(r.work);
        for (Answer a : r.answers) {
            prompter.QueueAnswer(a);
        }
        const auto before = SetFiles();
        r.act();
        QApplication::processEvents();
        EXPECT_EQ(Questions(), r.asked);
        EXPECT_EQ(S().CurGroupSet, r.current);
        EXPECT_EQ(S().CurGroupSetTitle, r.title);
        EXPECT_EQ(Groups(), r.groups);
        EXPECT_EQ(Changed(before, SetFiles()), r.changed);
        EXPECT_EQ(Reopened(r.reopen), r.reopened);
    }
}

// Elements 1-3 added to group 9 (the group command's label range), then set
// 5 opened: Undo gives back the groups after the addition and the set that
// was current, a second Undo the groups before it; Re-do replays both, and a
// set saved then holds what the window shows.
TEST_F(GroupSetsWindow, UndoAfterAnOpenGivesBackTheGroupsAndTheSetThatStood)
{
    ASSERT_FALSE(HasFatalFailure());
    Begin(false);
    shell::Session& s = S();
    s.PickAction = 0;
    s.viewShared.ActEGroup[0] = 9;
    s.DialogInts[0] = 1;
    s.DialogInts[1] = 3;
    s.DialogInts2 = 1;
    s.services.SelectElements(1);
    const std::string added = "9 9 9 | 0 1 0 0";
    ASSERT_EQ(Groups(), added);

    prompter.QueueAnswer(Answer::Yes);
    Choose(0, 6, nullptr, 0);
    ASSERT_EQ(Groups(), kSix);
    ASSERT_EQ(s.CurGroupSet, 6);

    PressToolButton(Indexed("cmdTOOLe", 1));  // Undo
    EXPECT_EQ(Groups(), added);
    EXPECT_EQ(s.CurGroupSet, 5);
    EXPECT_EQ(s.CurGroupSetTitle, "Check five");
    EXPECT_EQ(s.views[0].ViewGroupSet, 5);
    PressToolButton(Indexed("cmdTOOLe", 1));
    EXPECT_EQ(Groups(), kFive);
    PressToolButton(Indexed("cmdTOOLe", 0));  // Re-do
    PressToolButton(Indexed("cmdTOOLe", 0));
    EXPECT_EQ(Groups(), kSix);
    EXPECT_EQ(s.CurGroupSet, 6);
    PressToolButton(Indexed("cmdTOOLe", 1));

    // A merge is taken back whole too.
    Choose(1, 2, nullptr, 0);
    ASSERT_EQ(Groups(), "9 9 2 | 0 1 0 0");
    ASSERT_EQ(s.CurGroupSet, 2);
    PressToolButton(Indexed("cmdTOOLe", 1));
    EXPECT_EQ(Groups(), added);
    EXPECT_EQ(s.CurGroupSet, 5);

    // Saved as a new set, the set holds the groups after the addition.
    Choose(2, 8, "Eight", 0);
    EXPECT_EQ(ReadText(Model() + ".G8"),
              "Eight\r\n 1  1  9 \r\n 1  2  9 \r\n 1  3  9 \r\n 5  1  1 \r\n 2  2  1 \r\n");
}

// Set 6 opened with Yes over unsaved group work, then Undo: the groups come
// back and are marked, the model is not (no model data changed), so leaving
// the task asks nothing of the model and keeps the groups given back.
TEST_F(GroupSetsWindow, UndoOfAnOpenMarksTheGroupsNotTheModel)
{
    ASSERT_FALSE(HasFatalFailure());
    Begin(true);
    prompter.QueueAnswer(Answer::Yes);
    Choose(0, 6, nullptr, 0);
    ASSERT_EQ(Groups(), kSix);
    mdiStore.ModelModified = 0;
    mdiStore.GroupsModified = 0;

    PressToolButton(Indexed("cmdTOOLe", 1));  // Undo
    EXPECT_EQ(Groups(), kWork);
    EXPECT_EQ(mdiStore.GroupsModified, 1);
    EXPECT_EQ(mdiStore.ModelModified, 0);

    const std::size_t asked = prompter.Log().size();
    Trigger(Indexed("mnuTASK", 0));
    QApplication::processEvents();
    for (std::size_t i = asked; i < prompter.Log().size(); ++i) {
        EXPECT_EQ(prompter.Log()[i].text.find("Changes to the model"), std::string::npos);
    }
    EXPECT_EQ(Groups(), kWork);
}

// Unsaved group work with model edits: the question on leaving the task
// names the groups that No gives up along with the edits.
TEST_F(GroupSetsWindow, LeavingTheTaskNamesUnsavedGroupsWithTheModel)
{
    ASSERT_FALSE(HasFatalFailure());
    Begin(true);
    mdiStore.ModelModified = 1;
    mdiStore.GroupsModified = 1;
    prompter.QueueAnswer(Answer::No);
    Trigger(Indexed("mnuTASK", 0));
    QApplication::processEvents();
    EXPECT_TRUE(
        Asked("Changes to the model require to be SAVED\nThe groups in force differ from Group SET 5 and "
              "are not saved: No gives them up with the model edits"));
}

// No over model edits alone, where the view's group set was deleted since:
// the groups held stay (the question named no group work), and the user is
// told the set is gone rather than "Group DOES not Exist" over no groups.
TEST_F(GroupSetsWindow, NoOverModelEditsKeepsTheGroupsOfASetDeletedSince)
{
    ASSERT_FALSE(HasFatalFailure());
    Begin(false);
    fs::remove(Model() + ".G5");
    mdiStore.ModelModified = 1;
    mdiStore.GroupsModified = 0;
    prompter.QueueAnswer(Answer::No);
    Trigger(Indexed("mnuTASK", 0));
    QApplication::processEvents();
    EXPECT_EQ(Groups(), kFive);
    EXPECT_TRUE(Asked("Group SET 5 no longer exists: the groups in force are kept as they were"));
    EXPECT_FALSE(Asked("Group DOES not Exist"));
}

// Saving a view as a number in use: under its own title the question names
// the view; under a new title Yes replaces the saved view with the one shown,
// No only retitles it (the zoomed view stays as saved), Cancel changes nothing.
TEST_F(GroupSetsWindow, SavingAViewOverAnotherAsksToReplaceOrRetitleIt)
{
    ASSERT_FALSE(HasFatalFailure());
    Begin(false);
    shell::Session& s = S();
    views::ViewRecord& v = s.views[0];
    v.ViewScale = 40;
    ASSERT_TRUE(s.services.SavedView(1, 3, "Zoomed"));
    v.ViewScale = 10;
    const auto stored = [&] {
        common::RecordFile f(Model() + ".BVU", views::kSavedViewRecordLength, common::OpenMode::Read);
        const views::SavedViewRecord r = views::UnpackSavedView(f.Read(4));
        return common::Trim(r.Title) + " " + std::to_string(int(r.ViewScale)) + " " +
               common::Trim(loads::ReadNamedSet(Model(), loads::kSavedViewIndex, 3).Description);
    };
    const auto save = [&](const char* title, Answer a) {
        prompter.QueueAnswer(a);
        logStart = prompter.Log().size();
        const auto watch = when_shown::WhenModal<loadsforms::FrmSELCASE>([title](loadsforms::FrmSELCASE& d) {
            d.txtCase->setText(QStringLiteral("3"));
            d.txtCASETIT->setText(QString::fromLatin1(title));
            d.cmdSELCASE->click();
            QApplication::processEvents();
            if (d.isVisible()) {
                d.cmdSELQUIT->click();
            }
        });
        s.DialogMode = 13;
        s.services.SelectCase(13);
    };
    const std::string replaceOrRetitle =
        "Saved VIEW 3 (Zoomed) exists.\n\nYes: replace it with the view shown, titled \"Zoomed XY\"\nNo: "
        "keep "
        "the saved view and only give it this title\nCancel: change nothing|";
    save("Zoomed XY", Answer::Cancel);
    EXPECT_EQ(Questions(), replaceOrRetitle);
    EXPECT_EQ(stored(), "Zoomed 40 Zoomed");
    save("Zoomed XY", Answer::No);
    EXPECT_EQ(Questions(), replaceOrRetitle);
    EXPECT_EQ(stored(), "Zoomed XY 40 Zoomed XY");
    save("Zoomed XY", Answer::No);
    EXPECT_EQ(Questions(), "Saved VIEW 3 (Zoomed XY) exists - Are you sure|");
    EXPECT_EQ(stored(), "Zoomed XY 40 Zoomed XY");
    save("Iso", Answer::Yes);
    EXPECT_EQ(stored(), "Iso 10 Iso");
}

}  // namespace
}  // namespace shelltest
