// The selection of cases and named sets without its window: the listing of
// each request, OK and Delete per request, the merge of a combination and
// the refusals of numbers that are not set numbers.
#include "app/loads/case_selection.h"

#include <gtest/gtest.h>

#include "app/loads/combinations.h"
#include "app/loads/load_case_file.h"
#include "app/loads/load_interpreter.h"
#include "app/model/files/named_sets.h"
#include "app/model/save/save_stage.h"
#include "common/records.h"
#include "load_fixture.h"

namespace {

using loads_test::LoadFixture;

std::string Padded(const std::string& s)
{
    return s + std::string(50 - s.size(), ' ');
}

class CaseSelection : public loads_test::SelectionFixture {
protected:
    CaseSelection()
    {
        env.ShowTotals = [this] {
            ++totalsShown;
            session.DialogResult = echo;
        };
        env.NotAvailable = [this](const std::string& what) { notAvailable.push_back(what); };
        env.ViewCommand = [this](std::int16_t) { ++redraws; };
        env.TaskMode = 2;
        env.ProgramFolder = "/opt/kestrav/bin";
    }
    void Entry(const char* index, int n, const std::string& description, int flag = 1)
    {
        loads::NamedSetRecord r = loads::FreeNamedSet();
        r.Flags[std::size_t(flag)] = 1;
        r.Description = description;
        loads::WriteNamedSet(store.ModelPath, index, n, r);
    }
    // A case file of one nodal force Fy = fy at node 2, with its index entry.
    void Case(int n, float fy)
    {
        WriteLines(".L" + std::to_string(n), {"LDESC,Case", ("NF,2,0," + std::to_string(fy)).c_str()});
        Entry(loads::kLoadCaseIndex, n, "Case " + std::to_string(n));
    }
    loads::SelectionListing List(std::int16_t mode)
    {
        dialogMode = mode;
        return loads::ListSelection(env, "0");
    }
    // Every file of the model folder with its bytes.
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path())) {
            out[e.path().filename().string()] = Read(e.path().string());
        }
        return out;
    }

    int totalsShown = 0, redraws = 0;
    std::int16_t echo = 0;
    std::vector<std::string> notAvailable;
};

TEST_F(CaseSelection, ListingPerRequest)
{
    store.MaxNamedSets = 20;
    Entry(loads::kLoadCaseIndex, 3, "Dead load");
    Entry(loads::kLoadCaseIndex, 12, "Wind");
    EXPECT_EQ(loads::SelectionLine(3, Padded("Dead load")), "3     " + Padded("Dead load"));
    EXPECT_EQ(loads::SelectionLine(12, Padded("Wind")), "12    " + Padded("Wind"));
    // A number is read back whole, beyond four digits too.
    EXPECT_EQ(loads::SelectionLineNumber("12345 x"), 12345);

    const auto l = List(2);
    EXPECT_EQ(l.caption, "Retrieve Load Case");
    EXPECT_EQ(l.lines, (std::vector<std::string>{"3     " + Padded("Dead load"), "12    " + Padded("Wind")}));
    EXPECT_EQ(*l.numberText, "3");
    EXPECT_EQ(*l.descriptionText, Padded("Dead load"));
    EXPECT_TRUE(l.okEnabled);
    EXPECT_FALSE(l.deleteEnabled);

    // Mode 7 lists a case only with its result file.
    EXPECT_TRUE(List(7).lines.empty());
    folder.Write("frame.R12", "x");
    EXPECT_EQ(List(7).lines.size(), 1u);
    EXPECT_EQ(List(7).lines[0].substr(0, 2), "12");

    // Save modes fill their own values.
    store.LoadCaseText = "12";
    store.LoadDesc = "Wind again";
    const auto save = List(3);
    EXPECT_EQ(*save.numberText, "12");
    EXPECT_EQ(*save.descriptionText, "Wind again");
    EXPECT_EQ(dialogMode, 3);
}

TEST_F(CaseSelection, NoProcessedResultsNameTheFilesOfTheSolvedCases)
{
    const std::string tail = ": the post-processor that makes ";
    struct Row {
        std::vector<std::string> files;  // in the model folder
        std::string said;                // after "No Files Exist", two line breaks
    };
    const Row rows[] = {
        // One solved case: its file, and the command that reads its solver results.
        {{".R1"},
         "The processed results file " + File(".F1") + " does not exist" + tail +
             "it from the solver's results is not part of this installation.\nThe solver's own results of "
             "case 1 are read with rdump: /opt/kestrav/bin/rdump " +
             store.ModelPath + " 1"},
        // Case 2 has its processed results file, which the index does not
        // list: cases 1 and 3 lack theirs.
        {{".R1", ".R2", ".F2", ".r3"},
         "The processed results file " + File(".F2") +
             " is there, but its case is not listed in the results "
             "index " +
             File(".NSP") + ".\nThe processed results files " + File(".F1") + " and " + File(".F3") +
             " do not exist" + tail +
             "them from the solver's results is not part of this installation.\nThe solver's own results of "
             "cases 1 and 3 are read with rdump, one case at a time: /opt/kestrav/bin/rdump " +
             store.ModelPath + " 1 for case 1"},
        // Processed results files alone, none of them listed.
        {{".F1", ".F4"},
         "The processed results files " + File(".F1") + " and " + File(".F4") +
             " are there, but their cases are not listed in the results index " + File(".NSP") + "."},
    };
    for (const Row& r : rows) {
        for (const std::string& f : r.files) {
            WriteLines(f, {"x"});
        }
        for (std::int16_t mode : {8, 15}) {
            SCOPED_TRACE(mode);
            const auto l = List(mode);
            EXPECT_FALSE(l.found);
            EXPECT_EQ(l.notFoundText, "No Files Exist\n\n" + r.said);
        }
        for (const std::string& f : r.files) {
            std::filesystem::remove(File(f));
        }
    }
}

TEST_F(CaseSelection, EmptyListings)
{
    // Without index files: these close with "No Files Exist" ...
    for (std::int16_t mode : {0, 4, 5, 7, 8, 9, 11, 12, 15}) {
        SCOPED_TRACE(mode);
        const auto l = List(mode);
        EXPECT_FALSE(l.found);
        EXPECT_EQ(dialogMode, -1);
        if (mode == 8 || mode == 15) {
            // No case solved: nothing to post-process, and no placeholder.
            EXPECT_EQ(l.notFoundText,
                      "No Files Exist\n\nNo case of this model has been solved yet: run the analysis first.");
        } else {
            EXPECT_EQ(l.notFoundText, "No Files Exist");
        }
    }
    // ... these stay open with their own boxes.
    session.CurComb = "4";
    for (std::int16_t mode : {1, 2, 3, 6, 10, 13, 14}) {
        SCOPED_TRACE(mode);
        const auto l = List(mode);
        EXPECT_TRUE(l.found);
        EXPECT_EQ(dialogMode, mode);
    }
    EXPECT_EQ(*List(2).numberText, "0");
    EXPECT_EQ(*List(2).descriptionText, "");
    EXPECT_FALSE(List(14).descriptionText.has_value());  // keeps "Description"
    EXPECT_EQ(*List(6).numberText, "4");
    EXPECT_EQ(*List(3).numberText, "1");  // no case in memory: the first free case
    const auto other = List(16);
    EXPECT_FALSE(other.validMode);
    EXPECT_FALSE(other.found);
    // A listing writes no index file: one is written when an entry is saved.
    EXPECT_FALSE(std::filesystem::exists(File(".NSL")));
}

TEST_F(CaseSelection, SaveCaseWithAndWithoutTotals)
{
    store.NodeForceCount = 1;
    store.NodeForceNode[1] = 2;
    store.NodeForceValue(2, 1) = -5;
    for (std::int16_t e : {1, 0}) {
        SCOPED_TRACE(e);
        echo = e;
        List(3);
        EXPECT_EQ(loads::SelectionOk(env, "3", "  Dead, load"), loads::SelectionOutcome::Close);
        EXPECT_EQ(store.LoadCaseNo, 3);
        EXPECT_EQ(store.LoadDesc, "Dead, load");
        const std::string text = Read(File(".L3"));
        EXPECT_EQ(text.find("LSUM, 0,-5, 0") != std::string::npos, e == 1) << text;
        EXPECT_EQ(text.find("COF,") != std::string::npos, e == 1);
    }
    EXPECT_EQ(totalsShown, 2);
    loads::NamedSetRecord expect = loads::FreeNamedSet();
    expect.Flags[1] = 1;
    expect.Description = "Dead, load";
    expect.DateTime = "25/03/2004 14:05:09";
    const auto packed = loads::PackNamedSet(expect);
    const std::string nsl = Read(File(".NSL"));
    ASSERT_GE(nsl.size(), 4u * 86);
    EXPECT_EQ(nsl.substr(3 * 86, 86), std::string(packed.begin(), packed.end()));
}

// The preparation runs no case 0: a save without a case in hand proposes the
// next free number from 1, and a case or combination typed as 0 is refused
// naming the range, writing nothing.
TEST_F(CaseSelection, SavesProposeAndTakeNumbersFromOne)
{
    Case(1, -5);
    store.AllocLoadTables();
    session.CurComb = "0";
    EXPECT_EQ(*List(3).numberText, "2");
    EXPECT_EQ(*List(6).numberText, "1");
    for (std::int16_t mode : {3, 6}) {
        SCOPED_TRACE(mode);
        List(mode);
        const auto before = Files();
        EXPECT_EQ(loads::SelectionOk(env, " 0", "Zero"), loads::SelectionOutcome::StayOpen);
        ASSERT_FALSE(prompter.Log().empty());
        EXPECT_EQ(prompter.Log().back().text, std::string(mode == 3 ? "Load case" : "Combination") +
                                                  " number \" 0\" is not a whole number from 1 to " +
                                                  std::to_string(store.MaxNamedSets));
        EXPECT_EQ(Files(), before);
    }
}

// The save dialogs propose the case or combination in hand only when its
// text is a whole number: any other text is none, and the next free number
// is proposed; a number is never taken from the start of a text nor rounded.
TEST_F(CaseSelection, SavesProposeTheNumberInHandOnlyWhenItIsWhole)
{
    Case(1, -5);
    store.AllocLoadTables();
    const struct {
        const char* text;
        const char* caseProposed;  // Save Loads (the next free case is 2)
        const char* combProposed;  // Save Combination (the next free is 1)
    } rows[] = {
        {"4", "4", "4"},   {"4.", "4", "4"}, {"+4", "4", "4"},
        {"3.5", "2", "1"}, {"3x", "2", "1"}, {"-1", "2", "1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        store.LoadCaseText = r.text;
        session.CurComb = r.text;
        EXPECT_EQ(*List(3).numberText, r.caseProposed);
        EXPECT_EQ(*List(6).numberText, r.combProposed);
    }
}

TEST_F(CaseSelection, SavingOverAnotherCaseAsksFirst)
{
    // The load task entered with no case opened: the tables are empty.
    Case(1, -5);
    store.AllocLoadTables();
    // The box is cleared: its placeholder never becomes a description.
    const std::string box = List(3).descriptionText.value_or("Description");
    EXPECT_EQ(box, "");
    const auto before = Files();
    prompter.QueueAnswer(common::Answer::No);
    EXPECT_EQ(loads::SelectionOk(env, "1", box), loads::SelectionOutcome::StayOpen);
    ASSERT_FALSE(prompter.Log().empty());
    EXPECT_EQ(prompter.Log().back().text, "Load case exists - Are you sure");
    EXPECT_EQ(prompter.Log().back().title, "Save Load Case");
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(totalsShown, 0);
    EXPECT_EQ(store.LoadCaseNo, -1);

    // Yes replaces it; saving the case in memory again asks nothing.
    prompter.QueueAnswer(common::Answer::Yes);
    EXPECT_EQ(loads::SelectionOk(env, "1", ""), loads::SelectionOutcome::Close);
    EXPECT_NE(Read(File(".L1")), before.at("frame.L1"));
    EXPECT_EQ(store.LoadCaseNo, 1);
    const std::size_t shown = prompter.Log().size();
    EXPECT_EQ(loads::SelectionOk(env, "1", ""), loads::SelectionOutcome::Close);
    EXPECT_EQ(prompter.Log().size(), shown);
}

// Window A opens case 1; another window (the files written behind A's back)
// then saves or deletes the case, with or without a new save of the model
// (its header file written anew, as a renumbering or a deletion of a loaded
// member leaves it). A's Save Loads, by each way in and each answer, judged
// from the folder alone.
TEST_F(CaseSelection, CaseSaveChecksWhatAnotherWindowDidToTheCase)
{
    enum class Other { Nothing, SavesCase, DeletesCase };
    struct Row {
        Other other;
        bool modelSaved;
        bool withComment;  // Save Loads and Add Comment, else Save Load Case
        common::Answer answer;
        const char* asked;  // the question's start; nullptr: none
        bool refused;       // the refusal is shown
        bool written;       // A's loads are in frame.L1 after
    };
    using common::Answer;
    // The answer is taken only where a question is asked.
    const char* changed = "Load case 1 (";
    const Row rows[] = {
        {Other::Nothing, false, false, Answer::No, nullptr, false, true},
        // The model saved anew elsewhere, the case file untouched: the loads
        // here may stand on labels that save renumbered or deleted.
        {Other::Nothing, true, true, Answer::No, nullptr, true, false},
        {Other::Nothing, true, false, Answer::No, nullptr, true, false},
        {Other::SavesCase, false, false, Answer::No, changed, false, false},
        {Other::SavesCase, false, true, Answer::Yes, changed, false, true},
        {Other::DeletesCase, false, true, Answer::No, changed, false, false},
        {Other::DeletesCase, false, false, Answer::Yes, changed, false, true},
        {Other::SavesCase, true, false, Answer::Yes, nullptr, true, false},
        {Other::SavesCase, true, true, Answer::Yes, nullptr, true, false},
        {Other::DeletesCase, true, false, Answer::Yes, nullptr, true, false},
        {Other::DeletesCase, true, true, Answer::Yes, nullptr, true, false},
    };
    int i = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(i++);
        for (const auto& e : std::filesystem::directory_iterator(folder.Path())) {
            std::filesystem::remove(e.path());
        }
        WriteLines(".XSZ", {"set read by A"});
        store.SetOnDisc = model::SetFingerprint(store.ModelPath);
        Case(1, -5);
        store.EraseLoadTables();
        store.AllocLoadTables();
        store.LoadCaseText = "1";
        ASSERT_EQ(loads::OpenLoadCase(env.ctx, 0), loads::OpenResult::Opened);
        // A's own save leaves nothing to ask the next one.
        if (r.other == Other::Nothing && !r.modelSaved) {
            ASSERT_TRUE(loads::SaveCaseWithComment(env, "first"));
        }
        if (r.modelSaved) {
            WriteLines(".XSZ", {"set saved by the other window"});
        }
        if (r.other == Other::SavesCase) {
            WriteLines(".L1", {"LDESC,Renumbered there", "NF,5,0,-10", "NF,3,0,-3"});
        } else if (r.other == Other::DeletesCase) {
            std::filesystem::remove(File(".L1"));
        }
        const auto before = Files();
        const std::size_t shown = prompter.Log().size();
        if (r.asked != nullptr) {
            prompter.QueueAnswer(r.answer);
        }
        if (r.withComment) {
            EXPECT_EQ(loads::SaveCaseWithComment(env, "Added by A"), r.written);
        } else {
            dialogMode = 3;
            EXPECT_EQ(loads::SelectionOk(env, "1", "Case 1"), loads::SelectionOutcome::Close);
        }
        std::vector<common::ScriptedPrompter::Shown> said(prompter.Log().begin() + long(shown),
                                                          prompter.Log().end());
        std::string asked, refusal;
        for (const auto& x : said) {
            if (x.kind == "ask") {
                asked = x.text;
            } else if (x.kind == "message" && x.text.find("has not been saved") != std::string::npos) {
                refusal = x.text;
            }
        }
        if (r.asked != nullptr) {
            EXPECT_EQ(asked.rfind(r.asked, 0), 0u) << asked;
            EXPECT_NE(asked.find(File(".L1")), std::string::npos) << asked;
            EXPECT_NE(asked.find(r.other == Other::DeletesCase ? "was deleted by another window"
                                                               : "was changed by another window"),
                      std::string::npos)
                << asked;
        } else {
            EXPECT_EQ(asked, "");
        }
        EXPECT_EQ(!refusal.empty(), r.refused) << refusal;
        if (r.refused) {
            EXPECT_NE(refusal.find("renumbered"), std::string::npos) << refusal;
            EXPECT_NE(refusal.find("open the model again, then load case 1"), std::string::npos) << refusal;
        }
        if (r.written) {
            EXPECT_NE(Read(File(".L1")).find("NF,2,"), std::string::npos);
        } else {
            EXPECT_EQ(Files(), before);
        }
    }
}

TEST_F(CaseSelection, RetrieveAndMergeBySelection)
{
    Case(2, -7);
    List(2);
    EXPECT_EQ(loads::SelectionOk(env, "2", "Case 2"), loads::SelectionOutcome::Close);
    EXPECT_EQ(store.NodeForceCount, 1);
    EXPECT_EQ(redraws, 1);
    // A merge by selection asks its factor.
    session.LoadMergeMode = 1;
    prompter.QueueText("2");
    loads::SelectionOk(env, "2", "Case 2");
    EXPECT_EQ(store.NodeForceCount, 2);
    EXPECT_FLOAT_EQ(store.NodeForceValue(2, 2), -14);
    // Outside Load Definition mode 2 only hands the number back.
    env.TaskMode = 5;
    store.LoadCaseText = "-1";
    loads::SelectionOk(env, "2", "Case 2");
    EXPECT_EQ(store.LoadCaseText, "2");
    EXPECT_EQ(store.NodeForceCount, 2);
}

TEST_F(CaseSelection, DeleteKeepsTheListTrue)
{
    Case(1, -1);
    Case(2, -2);
    EXPECT_EQ(List(4).lines.size(), 2u);
    prompter.QueueAnswer(common::Answer::Yes);
    EXPECT_EQ(loads::SelectionDelete(env, "2"), loads::SelectionOutcome::Refill);
    EXPECT_FALSE(std::filesystem::exists(File(".L2")));
    const auto after = List(4);
    EXPECT_EQ(after.lines.size(), 1u);
    EXPECT_EQ(loads::LineAfterDelete(1, int(after.lines.size())), 0);  // the new last line
    // No leaves everything.
    prompter.QueueAnswer(common::Answer::No);
    EXPECT_EQ(loads::SelectionDelete(env, "1"), loads::SelectionOutcome::StayOpen);
    EXPECT_TRUE(std::filesystem::exists(File(".L1")));
    // A case whose file is already gone still leaves the list.
    std::filesystem::remove(File(".L1"));
    prompter.QueueAnswer(common::Answer::Yes);
    EXPECT_EQ(loads::SelectionDelete(env, "1"), loads::SelectionOutcome::Refill);
    EXPECT_FALSE(List(4).found);
    // Each deletion names what it removed.
    EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{"Load case 2 was deleted: frame.L2 was removed.",
                                                             "Load case 1 was deleted."}));
}

TEST_F(CaseSelection, MergeCombinationWithSaveAndComment)
{
    Case(1, -1);
    Case(2, -2);
    Case(3, -3);
    WriteLines(".C7", {" 3 ", "1             1.5", "2             2", "3             -1", "Comb seven"});
    Entry(loads::kCombinationIndex, 7, "Comb seven");
    // The case in memory is case 9, saved once without loads.
    store.LoadCaseText = "9";
    store.LoadCaseNo = 9;
    session.SavedLoadDesc = "Nine";
    loads::WriteLoadCase(store, session);
    session.Totals.LoadSumFy = 99;
    session.LoadMergeMode = 2;
    session.MergeLoadsMethod = 2;
    List(11);
    session.DialogResult = 1;  // as an echo ticked before would leave it
    EXPECT_EQ(loads::SelectionOk(env, "7", "Comb seven"), loads::SelectionOutcome::Close);
    const std::string text = Read(File(".L9"));
    EXPECT_EQ(session.LoadComment, "Combination C7");
    EXPECT_EQ(session.DialogResult, 1);  // as found
    EXPECT_EQ(text.find("LSUM"), std::string::npos) << text;
    EXPECT_EQ(text.find("COF"), std::string::npos);
    EXPECT_EQ(store.NodeForceCount, 3);
    EXPECT_FLOAT_EQ(store.NodeForceValue(2, 1), -1.5f);
    EXPECT_FLOAT_EQ(store.NodeForceValue(2, 2), -4);
    EXPECT_FLOAT_EQ(store.NodeForceValue(2, 3), 3);
    // One amendment after each merged case: three comment lines.
    std::size_t comments = 0;
    for (std::size_t p = text.find("COM, L"); p != std::string::npos; p = text.find("COM, L", p + 1)) {
        ++comments;
    }
    EXPECT_EQ(comments, 3u) << text;
}

// A merge by combination refused for its file (a factor with a decimal
// comma, a word for a case) changes nothing and leaves no merge behind: the
// next selection opens the case whole, and a case read by no merge is never
// proposed for a save.
TEST_F(CaseSelection, ARefusedMergeLeavesNoModeAndProposesNoCaseNotRead)
{
    Case(1, -1);
    Case(2, -2);
    WriteLines(".C2", {" 1 ", "1  1,5 ", "c two"});
    Entry(loads::kCombinationIndex, 2, "c two");
    struct Row {
        const char* what;
        std::int16_t request;
        std::int16_t mode;
    };
    const Row rows[] = {{"by combination", 11, 2}, {"by selection", 2, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        store.EraseLoadTables();
        store.AllocLoadTables();
        store.LoadCaseNo = -1;
        store.LoadCaseText = "-1";
        session.LoadMergeMode = r.mode;
        session.MergeLoadsMethod = r.mode == 2 ? 1 : 0;
        const auto files = Files();
        List(r.request);
        // The merge by selection is refused by its factor.
        prompter.QueueText("two");
        loads::SelectionOk(env, r.request == 11 ? "2" : "1", "");
        EXPECT_EQ(store.NodeForceCount, 0);
        EXPECT_EQ(store.LoadCaseText, "-1");
        EXPECT_EQ(Files(), files);
        EXPECT_EQ(session.LoadMergeMode, 0);
        // The next selection opens case 1 as it stands.
        List(2);
        EXPECT_EQ(loads::SelectionOk(env, "1", "Case 1"), loads::SelectionOutcome::Close);
        EXPECT_EQ(store.LoadCaseNo, 1);
        ASSERT_EQ(store.NodeForceCount, 1);
        EXPECT_FLOAT_EQ(store.NodeForceValue(2, 1), -1);
    }
}

TEST_F(CaseSelection, RefusedNumbersChangeNothing)
{
    Case(1, -1);
    WriteLines(".C1", {" 1 ", "1             1", "One"});
    Entry(loads::kCombinationIndex, 1, "One");
    store.MaxNamedSets = 10;
    const auto before = Files();
    struct Refusal {
        std::int16_t mode;
        const char* number;
        bool del;
    };
    const Refusal refusals[] = {{3, "-3", false}, {3, "1.5", false}, {3, "1 2", false}, {3, "11", false},
                                {4, "-1", true},  {5, "1.0", true},  {6, "abc", false}, {14, "-2", false},
                                {14, "99", true}, {2, "", false}};
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(std::string(r.number) + " in mode " + std::to_string(r.mode));
        List(r.mode);
        prompter.QueueAnswer(common::Answer::Yes);
        const auto outcome =
            r.del ? loads::SelectionDelete(env, r.number) : loads::SelectionOk(env, r.number, "x");
        EXPECT_EQ(outcome, loads::SelectionOutcome::StayOpen);
        ASSERT_FALSE(prompter.Messages().empty());
        // The saves of a case or a combination start at 1.
        const bool save = r.mode == 3 || r.mode == 6;
        EXPECT_NE(prompter.Messages().back().find(save ? "is not a whole number from 1 to 10"
                                                       : "is not a whole number from 0 to 10"),
                  std::string::npos);
    }
    EXPECT_EQ(totalsShown, 0);
    // Listing created the missing indexes; nothing else changed.
    auto after = Files();
    for (const auto& [name, bytes] : before) {
        EXPECT_EQ(after[name], bytes) << name;
    }
}

TEST_F(CaseSelection, GroupDescriptionsAndServicesNotYetThere)
{
    curGroupSet = 2;
    const auto l = List(14);
    EXPECT_EQ(l.caption, "Group Descriptions for Group SET  2");
    EXPECT_EQ(loads::SelectionOk(env, "4", "Columns"), loads::SelectionOutcome::Refill);
    const auto again = List(14);
    ASSERT_EQ(again.lines.size(), 1u);
    EXPECT_EQ(again.lines[0], "4     " + Padded("Columns"));
    // Held for the set saved next: the saved set's file is not written.
    EXPECT_TRUE(Read(File(".BG2")).empty());
    EXPECT_EQ(env.ctx.session.TypedGroupDescriptions.at(4).second, Padded("Columns"));
    // Delete in mode 14 does not ask.
    EXPECT_EQ(loads::SelectionDelete(env, "4"), loads::SelectionOutcome::Refill);
    EXPECT_TRUE(List(14).lines.empty());

    // Group SET files and saved views say they are not available.
    List(0);
    dialogMode = 0;
    EXPECT_EQ(loads::SelectionOk(env, "1", "x"), loads::SelectionOutcome::Close);
    dialogMode = 13;
    EXPECT_EQ(loads::SelectionOk(env, "1", "x"), loads::SelectionOutcome::Close);
    EXPECT_EQ(notAvailable, (std::vector<std::string>{"Group SET files", "Saved views"}));
}

}  // namespace
