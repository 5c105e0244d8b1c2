// A view that shows a result case reads its case's results file again when it
// gets the focus, and a view added from it reads its own; the files come from
// the result reader's independent generator. A file that has gone is named
// to the user, nothing is created and the view shows no case.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/results/results_fixture.h"
#include "tests/views/views_fixture.h"

namespace viewstest {
namespace {

using results_testing::Generated;
using results_testing::Key;
namespace fs = std::filesystem;

const Generated& Files()
{
    static const Generated g({
        {3, "--elements 6 --nodes 5 --restraints 2 --couples 2 --entries 2 --partial 3 --point 1"},
        {4, "--elements 6 --nodes 5 --restraints 2 --couples 2 --entries 2 --partial 3 --point 1 --marker 0"},
    });
    return g;
}

class FocusResults : public ViewsFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Files().status, 0);
        store.ModelPath = Files().ModelPath();
        store.ElementCount = 6;
        store.NodeCount = 5;
        store.RestCount = 2;
        store.CoupleCount = 2;
    }
    // View 1 shows case c; view 0 is active.
    void ShowInViewOne(std::int16_t c)
    {
        rules.AddView();
        View(1).ViewResultCase = c;
        session.CurView = 0;
    }
};

TEST_F(FocusResults, TheFocusReadsTheListsOffsetsAndTrailerOfTheCase)
{
    for (std::int16_t c : {3, 4}) {
        ShowInViewOne(c);
        rules.GotFocus(1);
        const results_testing::Expected& want = Files().Of(c);
        const results::ResultsFile& f = results.OfView(1);
        ASSERT_TRUE(f.HasHeader()) << c;
        EXPECT_EQ(f.Entries.size(), 2u);
        EXPECT_EQ(f.P, 3);
        EXPECT_EQ(f.T, 1);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(f.DistLoadElem[std::size_t(k)], want.Whole(Key("DistLoadElem", k))) << k;
        }
        EXPECT_EQ(f.PointLoadElems[1], want.Whole(Key("PointLoadElems", 1)));
        EXPECT_EQ(View(1).ViewResultPos, want.Whole("FeTablePosition"));
        EXPECT_EQ(f.Marker, want.Whole("Marker"));
        if (c == 3) {
            for (int j = 1; j <= 6; ++j) {
                EXPECT_EQ(f.Trailer[std::size_t(j - 1)], want.Whole(Key("Trailer", j))) << j;
            }
        }
        EXPECT_TRUE(prompter.Messages().empty());
        rules.RemoveLastView();
    }
}

TEST_F(FocusResults, AViewAddedFromACaseReadsItAndCarriesItInItsCaption)
{
    View(0).ViewResultCase = 3;
    View(0).ViewCaseTitle = "Wind   ";
    rules.AddView();
    EXPECT_EQ(frame.captions[1], "View  2  3 Wind");
    EXPECT_EQ(View(1).ViewResultCase, 3);
    EXPECT_TRUE(results.OfView(1).HasHeader());
}

TEST_F(FocusResults, AResultsFileThatHasGoneIsNamedAndNotCreated)
{
    ShowInViewOne(9);
    View(1).ViewCaseTitle = "Gone";
    const fs::path missing = store.ModelPath + ".F9";
    rules.GotFocus(1);
    EXPECT_FALSE(fs::exists(missing));
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find(missing.string()), std::string::npos);
    EXPECT_EQ(View(1).ViewResultCase, -1);
    EXPECT_EQ(frame.captions[1], "View  2");
    EXPECT_FALSE(results.OfView(1).HasHeader());
}

}  // namespace
}  // namespace viewstest
