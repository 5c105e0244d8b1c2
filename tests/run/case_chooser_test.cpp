// The case chooser of the Browse buttons: which entries each request lists,
// what OK hands over, and the dialog's empty list and Cancel.
#include "app/run/case_chooser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "app/loads/load_session.h"
#include "app/loads/named_sets.h"
#include "app/run/forms/case_chooser_dialog.h"
#include "tests/shell/shell_fixture.h"
#include "ui/painter_canvas.h"

namespace {

namespace fs = std::filesystem;
using namespace run;

// Runs the chooser against real index files: Entry writes records under the model path "frame" in
// the user folder, and ListCases, AcceptCase and the dialog work from that same store and session.
class CaseChooser : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        store.ModelPath = (user / "frame").string();
        store.MaxNamedSets = 20;
    }
    void Entry(const char* index, int n, const std::string& description, int flag = 1)
    {
        // Each record carries Flags[1], and `flag` adds a second mark. Entry 4 below thus has
        // flags 1 and 5, while entry 6 has flag 1 alone.
        loads::NamedSetRecord r = loads::FreeNamedSet();
        r.Flags[1] = 1;
        r.Flags[std::size_t(flag)] = 1;
        r.Description = description;
        loads::WriteNamedSet(store.ModelPath, index, n, r);
    }
    std::vector<std::int16_t> Numbers(std::int16_t request)
    {
        std::vector<std::int16_t> n;
        // The listing is used unchecked, so call this only for a request that ListCases serves; an
        // unserved one gives nullopt.
        const auto listing = ListCases(*session, request);
        for (const CaseEntry& e : listing->entries) {
            n.push_back(e.number);
        }
        return n;
    }

    loads::LoadSession loadSession;
    // Declared after loadSession because members are built in order and ctx is made from it; what
    // AcceptCase does through ctx is read back from loadSession.
    loads::LoadContext ctx{store, loadSession, prompter};
};

TEST_F(CaseChooser, ListingsOfEachRequest)
{
    Entry(loads::kLoadCaseIndex, 1, "One");
    Entry(loads::kLoadCaseIndex, 2, "Two");
    Entry(loads::kGroupSetIndex, 3, "Groups");
    Entry(loads::kResultsIndex, 4, "Processed", 5);
    Entry(loads::kResultsIndex, 6, "Plain");
    // An empty file is enough, as its presence alone lets case 2 into request 7.
    WriteText(user / "frame.R2", "");

    EXPECT_EQ(Numbers(2), (std::vector<std::int16_t>{1, 2}));
    EXPECT_EQ(Numbers(7), (std::vector<std::int16_t>{2}));  // the raw result file exists for 2 alone
    EXPECT_EQ(Numbers(0), (std::vector<std::int16_t>{3}));
    EXPECT_TRUE(Numbers(5).empty());
    store.view.CurResults = 5;  // processed results filtered by their kind
    EXPECT_EQ(Numbers(8), (std::vector<std::int16_t>{4}));
    // The order matters: this call resets the filter that the line above the last one set to 5.
    EXPECT_EQ(Numbers(0), (std::vector<std::int16_t>{3}));  // group SETs set the filter back to 1
    EXPECT_EQ(store.view.CurResults, 1);
    EXPECT_EQ(Numbers(15), (std::vector<std::int16_t>{4, 6}));
    EXPECT_EQ(ListCases(*session, 7)->caption, "Select Load Case (Raw Data) Results");
    // Five blanks and two digits, then the description with no gap.
    EXPECT_EQ(CaseLine({12, "Twelve"}), "     12Twelve");

    // Requests not served here, and mode 2 where its OK would read the case.
    EXPECT_EQ(ListCases(*session, 3), std::nullopt);
    session->TaskMode = shell::kTaskLoadDefinition;
    EXPECT_EQ(ListCases(*session, 2), std::nullopt);

    // Mode 15 puts the case and its description into the active view.
    AcceptCase(*session, ctx, 15,
               {6, loads::ReadNamedSet(store.ModelPath, loads::kResultsIndex, 6).Description});
    EXPECT_EQ(session->views[0].ViewResultCase, 6);
    EXPECT_EQ(common::RTrim(session->views[0].ViewCaseTitle), "Plain");
    EXPECT_EQ(loadSession.CurComb, "6");
    EXPECT_EQ(session->DialogMode, 15);
}

TEST_F(CaseChooser, DialogOffersNothingOrIsCancelled)
{
    ui::EnsureApplication();
    // Starts at 7 so that the -1 below can only come from the call. No click is queued, so an
    // empty list must return without waiting for the user.
    session->DialogMode = 7;
    EXPECT_FALSE(runforms::ShowCaseChooser(nullptr, *session, ctx, 7));
    EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{"No Files Exist"}));
    EXPECT_EQ(session->DialogMode, -1);

    Entry(loads::kLoadCaseIndex, 5, "Five");
    // Differs from the listed 5, which tells a cancel from an OK. Cancel runs first, since OK
    // replaces the "3" it expects to find.
    store.LoadCaseText = "3";
    for (bool ok : {false, true}) {
        // Queued before the call because ShowCaseChooser blocks while its modal dialog is open;
        // the timer fires inside that wait and presses the button.
        QTimer::singleShot(0, [ok] {
            auto* d = qobject_cast<runforms::FrmSELCASE*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->lstCASEREC->item(0)->text().trimmed().left(1), "5");
            (ok ? d->cmdSELCASE : d->cmdSELQUIT)->click();
        });
        EXPECT_EQ(runforms::ShowCaseChooser(nullptr, *session, ctx, 2), ok);
        EXPECT_EQ(session->DialogMode, ok ? 2 : -1);
        EXPECT_EQ(store.LoadCaseText, ok ? "5" : "3");
    }
}

}  // namespace
